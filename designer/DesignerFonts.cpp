#include "DesignerFonts.h"

#include <QFont>
#include <QStringList>

namespace {

// Windows family to the installed families that stand in for it, best first. Serif faces stand in
// for the Song faces, sans faces for the Hei faces.
struct FontSubstitute
{
    const char *family;
    const char *substitutes;
};

const FontSubstitute kSubstitutes[] = {
    {"宋体", "Noto Serif CJK SC;Noto Sans CJK SC;WenQuanYi Micro Hei"},
    {"SimSun", "Noto Serif CJK SC;Noto Sans CJK SC;WenQuanYi Micro Hei"},
    {"新宋体", "Noto Serif CJK SC;Noto Sans CJK SC;WenQuanYi Micro Hei"},
    {"NSimSun", "Noto Serif CJK SC;Noto Sans CJK SC;WenQuanYi Micro Hei"},
    {"黑体", "Noto Sans CJK SC;WenQuanYi Micro Hei"},
    {"SimHei", "Noto Sans CJK SC;WenQuanYi Micro Hei"},
    {"微软雅黑", "Noto Sans CJK SC;WenQuanYi Micro Hei"},
    {"Microsoft YaHei", "Noto Sans CJK SC;WenQuanYi Micro Hei"},
    {"Microsoft YaHei UI", "Noto Sans CJK SC;WenQuanYi Micro Hei"},
};

} // namespace

void registerDesignerFontSubstitutes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    for (const FontSubstitute &row : kSubstitutes)
        QFont::insertSubstitutions(QString::fromUtf8(row.family), QString::fromUtf8(row.substitutes).split(QLatin1Char(';')));
}
