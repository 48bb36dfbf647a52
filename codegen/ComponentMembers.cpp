/*
 * Maps a control kind and a property name to two code templates, one that reads the property and
 * one that sets it. The rows sit in one constant table, each with a mask of the kinds it serves;
 * findComponentMember walks them in order and returns the first whose mask and name both fit. In a
 * template, %H stands for the handle expression and %V for the value being set. The result points
 * into the table, so it stays valid for the whole run. Lookups belong after static initialisation,
 * because the table is built then.
 */
#include "CallSite.h"
#include "ComponentTables.h"
#include "DesignComponent.h"

// Properties read and set on a control whose kind the designer gave: the getter and setter by
// kind and name. The common rows of property reads and setters go by the name alone and guess
// from the words a name contains; for a designed control these rows come first, so that 最小值
// reads the minimum, 选中文本 the selected text and 对齐 the text alignment of a label.

namespace {

// Has to stay usable in constant expressions, since the masks below are built from it at compile
// time.
constexpr unsigned bit(int kind)
{
    return componentKindBit(kind);
}

// With each bit set, a row carrying this mask fits any kind that passes the range check in
// findComponentMember.
constexpr unsigned kAll = ~0u;
constexpr unsigned kWindow = bit(NQ::Window);
constexpr unsigned kLabel = bit(NQ::Label);
constexpr unsigned kTextBox = bit(NQ::TextBox);
// Progress bars and sliders share the value, range and step rows; the rows that fit just one of
// them name its bit directly.
constexpr unsigned kValues = bit(NQ::ProgressBar) | bit(NQ::Slider);
constexpr unsigned kTabWidget = bit(NQ::TabWidget);

// A label draws itself from window properties: an integer, a flag, a colour with its flag.
#define LABEL_INT(names, property) \
    {kLabel, names, "NQ_GetLabelProp(%H, L\"" property "\")", "NQ_SetLabelProp(%H, L\"" property "\", %V)"}
// The stored property is an integer, so the getter compares it with 0 to yield a bool, and the
// setter stores exactly 1 or 0. The parentheses around %V keep a pasted expression such as a = b
// or a ? b : c from binding to the outer conditional.
#define LABEL_FLAG(names, property) \
    {kLabel, names, "(NQ_GetLabelProp(%H, L\"" property "\") != 0)", "NQ_SetLabelProp(%H, L\"" property "\", (%V) ? 1 : 0)"}
// The flag name comes before the colour name. Both are plain strings, so a swap still compiles,
// but the getter would then read the flag instead of the colour. The setter passes both names in a
// single call.
#define LABEL_COLOUR(names, flag, property) \
    {kLabel, names, "NQ_GetLabelProp(%H, L\"" property "\")", "NQ_SetLabelColor(%H, L\"" flag "\", L\"" property "\", %V)"}

// Names within a row are separated by spaces and are equal aliases. An empty getter or setter
// means the row has no template for that direction, as with 图标, which can be set but not read. A
// name may recur where the kinds differ: 状态 has one row for windows and another for progress bars.
// If two rows shared both a name and a kind, the earlier would win. Some templates use %H more
// than once, so each occurrence must be replaced. A doubled backslash leaves a single one in the
// emitted code.
const std::vector<ComponentMemberRow> kMemberRows = {
    {kAll, "句柄", "(intptr_t)(%H)", ""},
    {kAll, "提示文本", "NQ_GetTooltip(%H)", "NQ_SetTooltip(%H, %V)"},

    // Windows.
    // The member reads and writes an alpha value 0 .. 255, as the command list documents it; the
    // designer's opacity, set once at creation, is a percent.
    {kWindow, "透明度", "NQ_GetWindowAlpha(%H)", "NQ_Window_SetOpacity(%H, %V)"},
    {kWindow, "置顶", "NQ_GetWindowStyleBit(%H, WS_EX_TOPMOST, true)", "NQ_SetWindowTopmost(%H, %V)"},
    {kWindow, "图标", "", "NQ_SetWindowIcon(%H, %V)"},
    {kWindow, "状态", "NQ_GetWindowState(%H)", "NQ_SetWindowState(%H, %V)"},
    {kWindow, "可调整大小", "NQ_GetWindowStyleBit(%H, WS_THICKFRAME, false)", "NQ_SetWindowStyleBit(%H, WS_THICKFRAME, false, %V)"},
    {kWindow, "最小化按钮", "NQ_GetWindowStyleBit(%H, WS_MINIMIZEBOX, false)", "NQ_SetWindowStyleBit(%H, WS_MINIMIZEBOX, false, %V)"},
    {kWindow, "最大化按钮", "NQ_GetWindowStyleBit(%H, WS_MAXIMIZEBOX, false)", "NQ_SetWindowStyleBit(%H, WS_MAXIMIZEBOX, false, %V)"},
    {kWindow, "任务栏显示", "!NQ_GetWindowStyleBit(%H, WS_EX_TOOLWINDOW, true)", "NQ_SetShowInTaskbar(%H, %V)"},
    {kWindow, "背景图片", "", "NQ_SetWindowBackground(%H, %V, L\"\\u62C9\\u4F38\")"},
    {kWindow, "无边框", "NQ_IsWindowBorderless(%H)", "NQ_SetWindowBorderless(%H, %V, false)"},
    {kWindow, "无边框可调整", "NQ_IsWindowBorderlessResizable(%H)", "NQ_SetWindowBorderless(%H, %V, true)"},
    {kWindow | bit(NQ::Button) | kTabWidget | kTextBox, "背景色 背景颜色", "NQ_GetBgColor(%H)", "NQ_SetBgColor(%H, %V)"},
    {bit(NQ::Button) | kTextBox | bit(NQ::CheckBox), "文字颜色", "NQ_GetTextColor(%H)", "NQ_SetTextColor(%H, %V)"},

    // Labels.
    {kLabel | kTextBox | bit(NQ::CheckBox), "字体名称", "NQ_GetFontName(%H)", "NQ_SetFontName(%H, %V)"},
    {kLabel | kTextBox | bit(NQ::CheckBox), "字体大小", "NQ_GetFontSize(%H)", "NQ_SetFontSize(%H, %V)"},
    {kLabel, "粗体", "NQ_IsFontBold(%H)", "NQ_SetFontBold(%H, %V)"},
    {kLabel | kTextBox, "对齐", "NQ_GetTextAlign(%H)", "NQ_SetTextAlign(%H, %V)"},
    {kLabel, "自动大小", "(NQ_GetLabelProp(%H, L\"NQ_AutoSize\") != 0)", "NQ_SetLabelAutoSize(%H, %V)"},
    LABEL_COLOUR("文字颜色", "NQ_HasTextColor", "NQ_TextColor"),
    LABEL_COLOUR("背景色", "NQ_HasBgColor", "NQ_BgColor"),
    LABEL_FLAG("自动换行", "NQ_WordWrap"),
    LABEL_FLAG("边框", "NQ_BorderStyle"),
    LABEL_COLOUR("边框颜色", "NQ_HasBorderColor", "NQ_BorderColor"),
    LABEL_INT("边框宽度", "NQ_BorderWidth"),
    LABEL_INT("圆角半径", "NQ_BorderRadius"),
    LABEL_INT("边框边", "NQ_BorderSides"),
    LABEL_COLOUR("背景颜色2", "NQ_HasBgColor2", "NQ_BgColor2"),
    LABEL_INT("渐变方向", "NQ_BgGradientDir"),
    LABEL_INT("垂直对齐", "NQ_VerticalAlign"),
    LABEL_FLAG("文本省略号", "NQ_Ellipsis"),
    LABEL_INT("内边距", "NQ_Padding"),
    LABEL_FLAG("文本阴影", "NQ_TextShadow"),
    LABEL_INT("阴影颜色", "NQ_TextShadowColor"),
    LABEL_INT("阴影X偏移", "NQ_TextShadowOffsetX"),
    LABEL_INT("阴影Y偏移", "NQ_TextShadowOffsetY"),
    LABEL_INT("阴影模糊", "NQ_TextShadowBlur"),
    LABEL_FLAG("文本描边", "NQ_TextStroke"),
    LABEL_INT("描边颜色", "NQ_TextStrokeColor"),
    LABEL_INT("描边宽度", "NQ_TextStrokeWidth"),
    LABEL_FLAG("3D文字", "NQ_Text3D"),
    LABEL_INT("3D深度", "NQ_Text3DDepth"),
    LABEL_FLAG("发光效果", "NQ_TextGlow"),
    LABEL_INT("发光颜色", "NQ_TextGlowColor"),
    LABEL_INT("发光大小", "NQ_TextGlowSize"),

    // Text boxes.
    {kTextBox, "只读", "NQ_GetWindowStyleBit(%H, ES_READONLY, false)", "NQ_SetReadOnly(%H, %V)"},
    {kTextBox, "密码模式", "NQ_GetPasswordMode(%H)", "NQ_SetPasswordMode(%H, %V)"},
    {kTextBox, "密码字符", "NQ_GetPasswordChar(%H)", "NQ_SetPasswordChar(%H, %V)"},
    {kTextBox, "最大长度", "(int)SendMessageW(%H, EM_GETLIMITTEXT, 0, 0)", "SendMessageW(%H, EM_LIMITTEXT, (WPARAM)(%V), 0)"},
    {kTextBox, "提示横幅 占位文本", "NQ_Edit_GetCueBanner(%H)", "NQ_Edit_SetCueBanner(%H, %V, false)"},
    {kTextBox, "横幅始终显示", "", "NQ_Edit_SetCueBanner(%H, NQ_Edit_GetCueBanner(%H), %V)"},
    {kTextBox, "选择起始", "NQ_Edit_GetSelectionStart(%H)", "NQ_Edit_SetSelectionStart(%H, %V)"},
    {kTextBox, "选择长度", "NQ_Edit_GetSelectionLength(%H)", "NQ_Edit_SetSelectionLength(%H, %V)"},
    {kTextBox, "选中文本", "NQ_Edit_GetSelectedText(%H)", ""},
    {kTextBox, "大小写", "NQ_Edit_GetCase(%H)", "NQ_Edit_SetCase(%H, %V)"},

    // Check boxes, combo boxes.
    {bit(NQ::CheckBox), "复选框位置", "NQ_GetCheckAlign(%H)", "NQ_SetCheckAlign(%H, %V)"},
    {bit(NQ::ComboBox), "选中文本", "NQ_GetComboOrListItemText(%H, NQ_GetSelectedIndex(%H))", ""},
    {bit(NQ::ComboBox), "可编辑", "((GetWindowLongPtrW(%H, GWL_STYLE) & 3) == CBS_DROPDOWN)", ""},

    // Progress bars and sliders.
    {kValues, "当前值 值", "NQ_GetValue(%H)", "NQ_SetValue(%H, %V)"},
    {kValues, "最小值", "NQ_GetMinValue(%H)", "NQ_SetMinValue(%H, %V)"},
    {kValues, "最大值", "NQ_GetMaxValue(%H)", "NQ_SetMaxValue(%H, %V)"},
    {kValues, "步进值 步长", "NQ_GetStep(%H)", "NQ_SetStep(%H, %V)"},
    {bit(NQ::Slider), "大步长", "(int)SendMessageW(%H, TBM_GETPAGESIZE, 0, 0)", "SendMessageW(%H, TBM_SETPAGESIZE, 0, (LPARAM)(%V))"},
    {bit(NQ::ProgressBar), "状态", "NQ_ProgressBar_GetState(%H)", "NQ_ProgressBar_SetState(%H, %V)"},

    // Virtual text boxes.
    {bit(NQ::VirtualTextBox), "显示行号", "", "NQ_VTB_ShowLineNumbers(%H, %V)"},

    // Tabs.
    {kTabWidget, "当前页索引 当前页", "NQ_Tab_GetCurrentTab(%H)", "NQ_Tab_SetCurrentTab(%H, %V)"},
    {kTabWidget, "标签总数 页数", "NQ_Tab_GetTabCount(%H)", ""},
    {kTabWidget, "标签最小宽度", "", "NQ_Tab_SetMinTabWidth(%H, %V)"},
};

#undef LABEL_INT
#undef LABEL_FLAG
#undef LABEL_COLOUR

} // namespace

const std::vector<ComponentMemberRow> &componentMemberRows()
{
    return kMemberRows;
}

const ComponentMemberRow *findComponentMember(int kind, const QString &member)
{
    // The mask is tested as 32 bits, so only kinds 0 to 31 have a place in it. Any other number,
    // negatives included, ends here and never reaches componentKindBit.
    if (kind < 0 || kind >= 32)
        return nullptr;
    // The names of every row in NFKC, split once.
    static const std::vector<QStringList> names = [] {
        // Entry i holds the names of row i. The search below uses one index for both lists, so
        // each row must add exactly one entry, in table order.
        std::vector<QStringList> result;
        for (const ComponentMemberRow &row : kMemberRows) {
            QStringList forms;
            for (const QString &name : tableWords(row.names))
                forms.append(nfkcForm(name));
            result.push_back(forms);
        }
        return result;
    }();
    // The asked name gets the same normalisation as the table names, or equal-looking text could
    // fail to match: a full-width ２ in 背景颜色２ becomes the plain 2 of 背景颜色2.
    const QString form = nfkcForm(member.trimmed());
    for (std::size_t i = 0; i < kMemberRows.size(); ++i) {
        // Both tests are needed. For a label, 背景色 also stands in the row for windows, buttons,
        // tabs and text boxes, but that mask lacks the label bit, so the search goes on to the
        // label's own row. Names must match whole: 背景颜色 on a label finds nothing, although 背景颜色2
        // is there.
        if ((kMemberRows.at(i).kinds & componentKindBit(kind)) && names.at(i).contains(form))
            return &kMemberRows.at(i);
    }
    // Null means that no row fits this kind and name, so a caller has to test the result before
    // using a template.
    return nullptr;
}
