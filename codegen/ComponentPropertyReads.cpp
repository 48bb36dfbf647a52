/*
 * Turns a property name into the code that reads it, going by the name alone and not by the kind
 * of control. componentPropertyRead asks findPropertyReadRow for a row index and puts the handle
 * text into that row's getter. The search tries an exact name through a hash built on first use,
 * then scans the table for Latin names and mangled words. A separate test judges by spelling
 * whether a piece of code text is a window handle.
 */
#include "CallSite.h"
#include "CodeText.h"
#include "ComponentTables.h"

// Reading the state of a window or control by a property name: one table of getters. A name
// that a row names exactly takes that row; any other name takes the row whose mangled word it
// contains, the longest such word deciding, so that 选中项 is not read as 选中 and 最大值 not as 值.

namespace {

// The columns are exact names, mangled words, Latin names and the getter. A mangled word may cover
// only the start of a name, as for 选中状态, so longer or cut forms match too.
const std::vector<PropertyReadRow> kReadRows = {
    {"选中状态", "_u9009_u4e2d_u72b6", "", "NQ_GetCheckState(%H)"},
    {"三态", "_u4e09_u6001", "", "NQ_IsCheckBoxThreeState(%H)"},
    {"选中", "_u9009_u4e2d", "", "NQ_IsChecked(%H)"},
    {"项目数 取项目数", "_u9879_u76ee_u6570", "", "NQ_GetItemCount(%H)"},
    {"确保可见", "_u786e_u4fdd_u53ef_u89c1", "", "NQ_ListView_GetEnsureVisible(%H)"},
    {"文本", "_u6587_u672c", "", "NQ_GetText(%H)"},
    {"标题", "_u6807_u9898", "", "NQ_GetText(%H)"},
    {"内容", "_u5185_u5bb9", "", "NQ_GetText(%H)"},
    {"左边", "_u5de6_u8fb9", "X x", "NQ_GetX(%H)"},
    {"顶边", "_u9876_u8fb9", "Y y", "NQ_GetY(%H)"},
    {"宽度", "_u5bbd_u5ea6", "", "NQ_GetWidth(%H)"},
    {"高度", "_u9ad8_u5ea6", "", "NQ_GetHeight(%H)"},
    {"可见", "_u53ef_u89c1", "", "NQ_IsVisible(%H)"},
    {"启用", "_u542f_u7528", "", "NQ_IsEnabled(%H)"},
    {"是否最大化", "_u662f_u5426_u6700_u5927_u5316", "", "(bool)IsZoomed(%H)"},
    {"是否最小化", "_u662f_u5426_u6700_u5c0f_u5316", "", "(bool)IsIconic(%H)"},
    {"是否全屏", "_u662f_u5426_u5168_u5c4f", "", "(bool)(GetWindowLongW(%H, GWL_STYLE) == WS_POPUP && IsZoomed(%H))"},
    {"是否置顶", "_u662f_u5426_u7f6e_u9876", "", "(bool)(GetWindowLongW(%H, GWL_EXSTYLE) & WS_EX_TOPMOST)"},
    {"是否可见", "_u662f_u5426_u53ef_u89c1", "", "(bool)IsWindowVisible(%H)"},
    {"值 当前值", "_u503c", "", "NQ_GetValue(%H)"},
    {"选中项索引 选中索引", "_u9009_u4e2d_u9879_u7d22_u5f15 _u9009_u4e2d_u7d22_u5f15", "", "NQ_GetSelectedIndex(%H)"},
    {"当前索引", "_u5f53_u524d_u7d22_u5f15", "", "NQ_GetSelectedIndex(%H)"},
    {"当前文本", "_u5f53_u524d_u6587_u672c", "", "NQ_GetComboOrListItemText(%H, NQ_GetSelectedIndex(%H))"},
    {"选中项 当前选中项", "_u9009_u4e2d_u9879 _u5f53_u524d_u9009", "", "NQ_GetSelectedIndex(%H)"},
    {"行数", "_u884c_u6570", "", "NQ_GetLineCount(%H)"},
    {"最小值", "_u6700_u5c0f_u503c", "", "NQ_GetMinValue(%H)"},
    {"最大值", "_u6700_u5927_u503c", "", "NQ_GetMaxValue(%H)"},
    {"步长", "_u6b65_u957f", "", "NQ_GetStep(%H)"},
};

// The exact names of every row, in NFKC, by name.
const QHash<QString, int> &rowsByName()
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> result;
        for (int i = 0; i < int(kReadRows.size()); ++i) {
            // Inserting replaces an existing key, so a name listed in two rows would go to the
            // later one.
            for (const QString &name : tableWords(kReadRows.at(i).names))
                result.insert(nfkcForm(name), i);
        }
        return result;
    }();
    return index;
}

} // namespace

bool isHandleExpression(const QString &text)
{
    // The tests are case-sensitive. Text such as hwnd2 passes by its start, while g_hWndMain must
    // be the whole text.
    return text.contains(QLatin1String("g_hWnd_")) || text.contains(QLatin1String("hWnd_"))
           || text.contains(QLatin1String("hwnd_")) || text.startsWith(QLatin1String("hwnd"))
           || text == QLatin1String("g_hWndMain");
}

const std::vector<PropertyReadRow> &propertyReadRows()
{
    return kReadRows;
}

int findPropertyReadRow(const QString &member)
{
    const QString trimmed = member.trimmed();
    const QString name = nfkcForm(trimmed);
    const auto exact = rowsByName().constFind(name);
    if (exact != rowsByName().constEnd())
        return exact.value();
    const QString mangled = mangleIdentifier(trimmed);
    int best = -1;
    int bestLength = 0;
    for (int i = 0; i < int(kReadRows.size()); ++i) {
        const PropertyReadRow &row = kReadRows.at(i);
        // A Latin name must equal the whole trimmed member and ends the scan at once, whatever
        // word was found before; X gives the row of 左边.
        if (tableWords(row.latinNames).contains(trimmed))
            return i;
        for (const QString &part : tableWords(row.mangledParts)) {
            // For 取最大值, the word of 值 matches first with 6 characters, then that of 最大值 replaces
            // it with 18. The strict comparison leaves a tie with the earlier row.
            if (part.size() > bestLength && mangled.contains(part)) {
                best = i;
                bestLength = part.size();
            }
        }
    }
    return best;
}

QString componentPropertyRead(const QString &handle, const QString &member)
{
    const int row = findPropertyReadRow(member);
    // An empty result tells the caller that no row matched.
    if (row < 0)
        return QString();
    // Every %H is replaced: 当前文本 with hWnd_1 gives NQ_GetComboOrListItemText(hWnd_1,
    // NQ_GetSelectedIndex(hWnd_1)). A handle expression with side effects would therefore run
    // twice there.
    return QString::fromUtf8(kReadRows.at(row).getter).replace(QLatin1String("%H"), handle);
}
