#include "NQWinKinds.h"

#include <QFont>
#include <QStringList>

namespace {

const NQWinKindInfo kKinds[] = {
    {"窗口", "创建完毕", {200, 100}, {640, 480}},
    {"按钮", "单击", {40, 24}, {100, 32}},
    {"标签", "单击", {30, 20}, {80, 24}},
    {"文本框", "文本改变", {60, 22}, {160, 28}},
    {"复选框", "值改变", {72, 20}, {120, 22}},
    {"单选框", "值改变", {72, 20}, {120, 22}},
    {"多行文本框", "文本改变", {80, 48}, {200, 80}},
};
const NQWinKindInfo kUnknownKind = {"未知", "单击", {30, 20}, {100, 32}};

} // namespace

bool isNqwinKind(int kind)
{
    return kind >= 0 && kind < int(sizeof kKinds / sizeof kKinds[0]);
}

const NQWinKindInfo &nqwinKindInfo(int kind)
{
    return isNqwinKind(kind) ? kKinds[kind] : kUnknownKind;
}

void registerNqwinFontSubstitutes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    QFont::insertSubstitutions(QStringLiteral("Microsoft YaHei UI"),
                               {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
    QFont::insertSubstitutions(QStringLiteral("Consolas"),
                               {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Sans Mono CJK SC")});
}
