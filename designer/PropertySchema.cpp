/*
 * Turns a component code into the ordered list of property descriptors that describe its rows.
 * propertySchemaForType picks the key string for the code, splits it, looks up a row for each key
 * with findRow and converts it with toDescriptor. The tables are constant and hold plain C strings
 * and ints; Qt strings and lists come into being only during the conversion, so the result does
 * not share state with the tables. A property therefore needs two entries to appear: a row in kOwn
 * or kShared, and its key in the order string of the kind.
 */
#include "DesignComponent.h"
#include "PropertyDescriptor.h"

#include <climits>

// The property rows of every component kind, as data: the shared rows once, the rows a kind has
// of its own (or its own variant of a shared key), and each kind's row order.

namespace {

using namespace PropertyType;

// A default value in a form that a constant table can hold. The kind says which field counts:
// number for Number and Truth, text for Text, and neither for None.
struct Default
{
    // None is not the same as zero: it leaves the descriptor's value as constructed, while
    // number(0) assigns a real 0. The shared row x has no default, whereas min has the default 0.
    enum Kind { None, Number, Truth, Text };
    Kind kind;
    int number;
    const char *text;
};

constexpr Default none{Default::None, 0, nullptr};
constexpr Default number(int value) { return {Default::Number, value, nullptr}; }
// Stored as 1 or 0 in the number field; the Truth kind is what lets toDescriptor turn it back into
// a bool.
constexpr Default truth(bool value) { return {Default::Truth, value ? 1 : 0, nullptr}; }
constexpr Default text(const char *value) { return {Default::Text, 0, value}; }

// Stands for "no limit" in both bounds, so INT_MIN cannot itself be used as a limit. Zero and
// negative numbers can: selectedIndex has the minimum -1, and opacity the minimum 0.
constexpr int kNoBound = INT_MIN;

// The pointers refer to string literals or to the constant arrays below, which live as long as the
// program, so a row owns nothing and can be copied freely.
struct Row
{
    // Matched byte for byte against the words of the order strings. It must not contain a blank,
    // since a blank ends a word there.
    const char *key;
    const char *label;
    int type;
    // For an Enum row this is the text of one of the options, not an index.
    Default value;
    int minimum;
    int maximum;
    const char *options;  // choices of an Enum row, separated by '|'
    const char *tooltip;
    bool readOnly;
    const char *description;
};

// The arguments are positional, so a row that needs a late one must spell out those before it: a
// tooltip is reachable only after the default, both bounds and the options. The three helpers
// below spare the common cases that padding. Leaving the tail out gives a writable row without
// default, bounds, options or tooltip.
constexpr Row row(const char *key, const char *label, int type, Default value = none, int minimum = kNoBound,
                  int maximum = kNoBound, const char *options = nullptr, const char *tooltip = nullptr,
                  bool readOnly = false, const char *description = nullptr)
{
    return {key, label, type, value, minimum, maximum, options, tooltip, readOnly, description};
}

// The default has to be spelled exactly like one of the options, as nothing here checks it against
// them. For orientation the options are 水平|垂直 and the default is 水平.
constexpr Row choice(const char *key, const char *label, const char *options, Default value = none,
                     const char *tooltip = nullptr)
{
    return row(key, label, Enum, value, kNoBound, kNoBound, options, tooltip);
}

// Puts the tooltip ahead of the default and the bounds, so a row with nothing but a tooltip needs
// no filler arguments.
constexpr Row hinted(const char *key, const char *label, int type, const char *tooltip, Default value = none,
                     int minimum = kNoBound, int maximum = kNoBound)
{
    return row(key, label, type, value, minimum, maximum, nullptr, tooltip);
}

// Takes neither a default nor a tooltip. A read-only row that needs a tooltip, like the name of a
// window, has to go through row() with its full argument list.
constexpr Row readOnly(const char *key, const char *label, int type)
{
    return row(key, label, type, none, kNoBound, kNoBound, nullptr, nullptr, true);
}

// Rows that read the same in every kind that has the key (unless the kind has its own variant).
const Row kShared[] = {
    row("name", "名称", String),
    row("x", "左边", Int),
    row("y", "顶边", Int),
    row("width", "宽度", Int),
    row("height", "高度", Int),
    row("visible", "可见", Bool),
    row("enabled", "启用", Bool),
    row("text", "文本", String),
    row("tooltip", "提示文本", String),
    row("fontName", "字体名称", FontName, text("宋体")),
    row("fontSize", "字体大小", FontSize, number(9), 6, 72),
    row("foreColor", "文字颜色", Color),
    row("backColor", "背景颜色", Color),
    row("icon", "图标", File),
    row("fontBold", "粗体", Bool),
    row("autoSize", "自动大小", Bool),
    row("wordWrap", "自动换行", Bool),
    row("readOnly", "只读", Bool),
    row("placeholder", "占位文本", String),
    row("checked", "选中", Bool),
    row("items", "列表项", String),
    row("selectedIndex", "选中索引", Int, none, -1),
    row("sorted", "自动排序", Bool),
    row("value", "当前值", Int, number(50)),
    row("min", "最小值", Int, number(0)),
    row("max", "最大值", Int, number(100)),
    choice("orientation", "方向", "水平|垂直", text("水平")),
    row("checkBoxes", "显示复选框", Bool, truth(false)),
    row("editLabels", "可编辑标签", Bool, truth(false)),
    choice("borderStyle", "边框样式", "3D凹陷|单线|无"),
    choice("textAlign", "对齐", "左对齐|居中|右对齐"),
};

// Ties a row to one component code. The same key may appear under several codes with different
// contents: step defaults to 10 for a progress bar and to 1 for a slider.
struct KindRow
{
    int kind;
    Row row;
};

const char kStartupTooltip[] = "设为启动窗口后，程序运行时首先显示此窗口。\n"
                               "适用于登录窗口等需要先于主窗口显示的场景。\n"
                               "非启动窗口默认隐藏，需通过代码控制显示。";
// A window's name is its file's name in the project: the explorer renames the window, its files
// and its handlers together.
const char kWindowNameTooltip[] = "窗口的名称就是它在项目中的文件名。\n"
                                  "要改名，请在项目资源管理器中右击窗口，选择“重命名...”。";
// Has one line per option of backgroundMode, in the order of the options, so a new option needs a
// line here too.
const char kBackgroundModeTooltip[] = "拉伸：填满窗口\n平铺：重复显示\n居中：原始大小居中\n缩放：保持比例缩放";
// The menu items are separated by semicolons inside one String value, unlike the choices of an
// Enum row, which are split at '|' while the schema is built.
const char kDropDownMenuHelp[] = "分割按钮的下拉菜单项，用分号(;)分隔多个菜单项，例如：\"选项1;选项2;选项3\"";

// Rows a kind has of its own, and its own variants of shared keys.
const KindRow kOwn[] = {
    {NQ::Window, row("name", "名称", String, none, kNoBound, kNoBound, nullptr, kWindowNameTooltip, true)},
    {NQ::Window, row("text", "标题", String)},
    {NQ::Window, readOnly("isMainWindow", "主窗口", Bool)},
    {NQ::Window, hinted("isStartupWindow", "启动窗口", Bool, kStartupTooltip)},
    {NQ::Window, readOnly("x", "左边", Int)},
    {NQ::Window, readOnly("y", "顶边", Int)},
    {NQ::Window, row("minWidth", "最小宽度", Int)},
    {NQ::Window, row("minHeight", "最小高度", Int)},
    {NQ::Window, row("maxWidth", "最大宽度", Int)},
    {NQ::Window, row("maxHeight", "最大高度", Int)},
    {NQ::Window, row("resizable", "可调整大小", Bool)},
    {NQ::Window, row("minimizeBox", "最小化按钮", Bool)},
    {NQ::Window, row("maximizeBox", "最大化按钮", Bool)},
    {NQ::Window, row("showInTaskbar", "任务栏显示", Bool)},
    {NQ::Window, row("topMost", "置顶", Bool)},
    {NQ::Window, hinted("borderless", "无边框", Bool, "无边框窗口，可通过代码实现自定义标题栏")},
    {NQ::Window, hinted("borderResizable", "无边框可调整", Bool, "无边框窗口仍可通过边缘调整大小")},
    {NQ::Window, hinted("opacity", "透明度", Int,
                        "设置窗口透明度(0-100)。注意：透明度会影响整个窗口包括背景色，如需纯色背景请设为100。", none, 0,
                        100)},
    {NQ::Window, choice("startPosition", "启动位置", "居中|默认|手动")},
    {NQ::Window, choice("windowState", "窗口状态", "正常|最小化|最大化")},
    {NQ::Window, row("backColor", "背景色", Color)},
    {NQ::Window, row("backgroundImage", "背景图片", File)},
    {NQ::Window, choice("backgroundMode", "背景显示", "拉伸|平铺|居中|缩放", none, kBackgroundModeTooltip)},

    {NQ::GroupBox, row("text", "标题", String)},
    {NQ::GroupBox, choice("flatStyle", "边框样式", "标准|系统|扁平")},

    {NQ::TabWidget, choice("tabPosition", "选项卡位置", "上方|下方|左侧|右侧", text("上方"))},
    {NQ::TabWidget, choice("tabStyle", "选项卡样式", "标签页|按钮|平面按钮", text("标签页"))},
    {NQ::TabWidget, row("hotTrack", "鼠标悬停高亮", Bool, truth(false))},
    {NQ::TabWidget, row("multiLine", "多行显示", Bool, truth(false))},
    {NQ::TabWidget, row("fixedWidth", "固定宽度", Bool, truth(false))},
    {NQ::TabWidget, row("rightJustify", "行两端对齐", Bool, truth(false))},
    {NQ::TabWidget, row("showTooltips", "显示悬停提示", Bool, truth(false))},
    {NQ::TabWidget, row("tabCount", "选项卡数量", Int, number(2), 1, 20)},
    {NQ::TabWidget, row("tabTitles", "标签页标题", String, text("页面1;页面2"))},
    {NQ::TabWidget, row("currentIndex", "当前选项卡", Int, number(0), 0)},

    {NQ::Button, choice("textAlign", "文字对齐", "居中|左对齐|右对齐")},
    {NQ::Button, row("backColor", "背景色", Color)},
    {NQ::Button, row("isDefault", "默认按钮", Bool)},
    {NQ::Button, row("isCancel", "取消按钮", Bool)},
    {NQ::Button, row("flatStyle", "扁平样式", Bool)},
    {NQ::Button, choice("cursor", "鼠标样式", "默认|手型|等待|禁止")},
    {NQ::Button, choice("buttonType", "按钮类型", "普通|命令链接|分割按钮", text("普通"))},
    {NQ::Button, row("note", "注释文本", String)},
    // The help text is the row's tooltip too, so the format of the menu items is discoverable.
    {NQ::Button,
     row("dropDownMenu", "下拉菜单", String, none, kNoBound, kNoBound, nullptr, kDropDownMenuHelp, false, kDropDownMenuHelp)},
    {NQ::Button, row("tabOrder", "Tab顺序", Int, none, 0, 32767)},

    {NQ::Label, choice("gradientPreset", "渐变预设",
                       "无|蓝白渐变（水平）|蓝白渐变（垂直）|红橙渐变（水平）|红橙渐变（垂直）|绿青渐变（水平）|"
                       "绿青渐变（垂直）|紫粉渐变（水平）|紫粉渐变（垂直）|灰白渐变（水平）|灰白渐变（垂直）")},
    {NQ::Label, row("backColor2", "背景颜色2（渐变）", Color)},
    {NQ::Label, choice("gradientDirection", "渐变方向", "水平|垂直")},
    {NQ::Label, row("backImage", "背景图片", String)},
    {NQ::Label, choice("verticalAlign", "垂直对齐", "上|居中|下")},
    {NQ::Label, choice("borderStyle", "边框样式", "无|单线|3D凹陷|3D凸起|虚线|点线|点虚线")},
    {NQ::Label, row("borderColor", "边框颜色", Color)},
    {NQ::Label, row("borderWidth", "边框宽度", Int)},
    {NQ::Label, row("borderRadius", "圆角半径", Int)},
    {NQ::Label, choice("borderSides", "边框边", "全部|上|下|左|右|上下|左右")},
    {NQ::Label, row("ellipsis", "文本省略号", Bool)},
    {NQ::Label, row("padding", "内边距", Int)},
    {NQ::Label, row("textShadow", "文本阴影", Bool)},
    {NQ::Label, row("textShadowColor", "阴影颜色", Color)},
    {NQ::Label, row("textShadowOffsetX", "阴影X偏移", Int)},
    {NQ::Label, row("textShadowOffsetY", "阴影Y偏移", Int)},
    {NQ::Label, row("textShadowBlur", "阴影模糊", Int)},
    {NQ::Label, row("textStroke", "文本描边", Bool)},
    {NQ::Label, row("textStrokeColor", "描边颜色", Color)},
    {NQ::Label, row("textStrokeWidth", "描边宽度", Int)},
    {NQ::Label, row("text3D", "3D文字", Bool)},
    {NQ::Label, row("text3DDepth", "3D深度", Int)},
    {NQ::Label, row("textGlow", "发光效果", Bool)},
    {NQ::Label, row("textGlowColor", "发光颜色", Color)},
    {NQ::Label, row("textGlowSize", "发光大小", Int)},

    {NQ::TextBox, hinted("cueBanner", "提示横幅", String, "无焦点时显示的灰色提示文本 (Vista+ EM_SETCUEBANNER)")},
    {NQ::TextBox, hinted("cueBannerFocused", "横幅始终显示", Bool, "是否在有焦点时也显示提示横幅", truth(false))},
    {NQ::TextBox, row("passwordMode", "密码模式", Bool)},
    {NQ::TextBox, row("passwordChar", "密码字符", String, text("*"))},
    {NQ::TextBox, row("maxLength", "最大长度", Int)},
    {NQ::TextBox, choice("charCase", "大小写", "正常|全大写|全小写")},

    {NQ::TextArea, choice("scrollBars", "滚动条", "默认（需要时自动显示）|纵向|横向|两者", text("默认（需要时自动显示）"))},
    {NQ::TextArea, row("maxLength", "最大长度", Int, number(0))},
    {NQ::TextArea, row("acceptTab", "接受Tab", Bool)},
    {NQ::TextArea, row("acceptReturn", "接受回车", Bool, truth(true))},

    {NQ::VirtualTextBox, row("showLineNumbers", "显示行号", Bool)},
    {NQ::VirtualTextBox, row("syntaxHighlight", "语法高亮", Bool)},
    {NQ::VirtualTextBox, row("tabWidth", "Tab宽度", Int, number(4))},

    {NQ::CheckBox, row("threeState", "三态", Bool)},
    {NQ::CheckBox, choice("checkAlign", "复选框位置", "左侧|右侧")},
    {NQ::CheckBox, choice("checkState", "选中状态", "未选中|选中|不确定")},

    {NQ::RadioButton, row("groupName", "组名", String)},
    {NQ::RadioButton, choice("checkAlign", "单选按钮位置", "左侧|右侧")},

    {NQ::ComboBox, row("selectedText", "选中文本", String)},
    {NQ::ComboBox, row("editable", "可编辑", Bool)},
    {NQ::ComboBox, choice("dropDownStyle", "下拉样式", "下拉列表|下拉组合|简单")},
    {NQ::ComboBox, row("maxDropDownItems", "下拉显示数", Int, number(8), 1, 100)},

    {NQ::ListBox, choice("selectionMode", "选择模式", "单选|多选|扩展选择|无")},
    {NQ::ListBox, row("horizontalScroll", "水平滚动条", Bool)},
    {NQ::ListBox, row("itemHeight", "项高度", Int, number(0))},
    {NQ::ListBox, row("columnWidth", "列宽", Int, number(0))},

    {NQ::ProgressBar, row("foreColor", "进度颜色", Color)},
    {NQ::ProgressBar, row("step", "步进值", Int, number(10), 1)},
    {NQ::ProgressBar, choice("style", "进度样式", "连续|块状|滚动", text("连续"))},
    {NQ::ProgressBar, row("showText", "显示文本", Bool, truth(false))},
    {NQ::ProgressBar, row("textFormat", "文本格式", String, text("%p%"))},
    {NQ::ProgressBar, row("marquee", "跑马灯模式", Bool, truth(false))},
    {NQ::ProgressBar, row("marqueeSpeed", "跑马灯速度", Int, number(30), 1, 1000)},
    {NQ::ProgressBar, choice("state", "状态", "正常|错误|暂停", text("正常"), "Vista+ 进度条状态：正常(绿)、错误(红)、暂停(黄)")},

    {NQ::Slider, row("step", "步长", Int, number(1), 1)},
    {NQ::Slider, row("largeChange", "大步长", Int, number(10), 1)},
    {NQ::Slider, choice("tickStyle", "刻度样式", "无|上方/左侧|下方/右侧|两侧", text("无"))},
    {NQ::Slider, row("tickFrequency", "刻度间隔", Int, number(10), 1)},
    {NQ::Slider, row("showValue", "显示当前值", Bool, truth(false))},
    {NQ::Slider, row("inverted", "反向", Bool, truth(false))},
    {NQ::Slider, row("tracking", "实时跟踪", Bool, truth(true))},

    {NQ::TreeView, row("fontSize", "字体大小", FontSize, number(9))},
    {NQ::TreeView, row("showLines", "显示连线", Bool, truth(true))},
    {NQ::TreeView, row("showButtons", "显示按钮", Bool, truth(true))},
    {NQ::TreeView, row("rootLines", "根节点连线", Bool, truth(true))},
    {NQ::TreeView, hinted("autoSyncCheckbox", "自动同步复选框", Bool, "自动同步父子节点的复选框状态", truth(false))},
    {NQ::TreeView, row("fullRowSelect", "整行选择", Bool, truth(false))},

    {NQ::ListView, row("fontSize", "字体大小", FontSize, number(9))},
    {NQ::ListView, choice("viewMode", "视图模式", "图标|小图标|列表|详细", text("图标"))},
    {NQ::ListView, row("iconWidth", "图标宽度", Int, number(32), 16, 256)},
    {NQ::ListView, row("iconHeight", "图标高度", Int, number(32), 16, 256)},
    {NQ::ListView, row("gridLines", "显示网格线", Bool, truth(false))},
    {NQ::ListView, row("fullRowSelect", "整行选择", Bool, truth(true))},
    {NQ::ListView, row("headerVisible", "显示列头", Bool, truth(true))},
    {NQ::ListView, row("multiSelect", "多选", Bool, truth(false))},
};

// The string decides both which rows a kind shows and in what sequence; a row whose key is not in
// it stays out of the schema. Where a string runs over several literals, each piece but the last
// must end with a blank, or the neighbouring keys join into one word: "maxHeight" and "visible"
// would become "maxHeightvisible", which matches no row.
struct KindOrder
{
    int kind;
    const char *keys;  // separated by blanks
};

// Codes not listed (layouts, spacers, the panel, unknown codes) get kFallbackOrder.
const KindOrder kOrders[] = {
    {NQ::Window, "name text isMainWindow isStartupWindow x y width height minWidth minHeight maxWidth maxHeight "
                 "visible enabled resizable minimizeBox maximizeBox showInTaskbar topMost borderless borderResizable "
                 "opacity startPosition windowState backColor backgroundImage backgroundMode icon"},
    {NQ::GroupBox, "name text tooltip x y width height fontName fontSize foreColor backColor visible enabled flatStyle"},
    {NQ::TabWidget, "name tooltip x y width height fontName fontSize visible enabled tabPosition tabStyle hotTrack "
                    "multiLine fixedWidth rightJustify showTooltips tabCount tabTitles currentIndex"},
    {NQ::Button, "name text tooltip icon x y width height fontName fontSize fontBold textAlign foreColor backColor "
                 "visible enabled isDefault isCancel flatStyle cursor buttonType note dropDownMenu tabOrder"},
    {NQ::Label, "name text tooltip x y width height fontName fontSize fontBold foreColor backColor gradientPreset "
                "backColor2 gradientDirection backImage visible enabled autoSize wordWrap textAlign verticalAlign "
                "borderStyle borderColor borderWidth borderRadius borderSides ellipsis padding textShadow "
                "textShadowColor textShadowOffsetX textShadowOffsetY textShadowBlur textStroke textStrokeColor "
                "textStrokeWidth text3D text3DDepth textGlow textGlowColor textGlowSize"},
    {NQ::TextBox, "name text placeholder cueBanner cueBannerFocused tooltip x y width height fontName fontSize "
                  "foreColor backColor visible enabled readOnly passwordMode passwordChar maxLength textAlign "
                  "charCase borderStyle"},
    {NQ::TextArea, "name text placeholder tooltip x y width height fontName fontSize foreColor backColor visible "
                   "enabled readOnly wordWrap scrollBars maxLength acceptTab acceptReturn borderStyle"},
    {NQ::RichEdit, "name text x y width height visible enabled readOnly wordWrap"},
    {NQ::VirtualTextBox, "name text x y width height visible enabled showLineNumbers readOnly syntaxHighlight "
                         "wordWrap tabWidth"},
    {NQ::CheckBox, "name text tooltip x y width height fontName fontSize foreColor visible enabled checked "
                   "threeState checkAlign checkState autoSize"},
    {NQ::RadioButton, "name text tooltip x y width height fontName fontSize foreColor visible enabled checked "
                      "groupName checkAlign autoSize"},
    {NQ::ComboBox, "name items selectedText tooltip x y width fontName fontSize foreColor backColor visible enabled "
                   "selectedIndex editable sorted dropDownStyle maxDropDownItems"},
    {NQ::ListBox, "name items tooltip x y width height fontName fontSize foreColor backColor visible enabled "
                  "selectedIndex selectionMode sorted horizontalScroll itemHeight columnWidth borderStyle"},
    {NQ::ProgressBar, "name tooltip x y width height foreColor backColor visible enabled value min max step style "
                      "orientation showText textFormat marquee marqueeSpeed state"},
    {NQ::Slider, "name tooltip x y width height visible enabled value min max step largeChange orientation "
                 "tickStyle tickFrequency showValue inverted tracking"},
    {NQ::TreeView, "name tooltip x y width height fontName fontSize foreColor backColor visible enabled showLines "
                   "showButtons rootLines checkBoxes autoSyncCheckbox editLabels fullRowSelect"},
    {NQ::ListView, "name tooltip x y width height fontName fontSize foreColor backColor visible enabled viewMode "
                   "iconWidth iconHeight gridLines fullRowSelect checkBoxes headerVisible multiSelect editLabels"},
};

// Uses keys from kShared alone, so a code without rows of its own still gets a complete list of
// eight rows.
const char kFallbackOrder[] = "name text x y width height visible enabled";

// The fields a row leaves out are null pointers and become null strings here. The bytes are
// decoded as UTF-8, so the literals in the tables must be compiled as UTF-8, or the Chinese labels
// would come out garbled.
QString utf8(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// Builds an independent descriptor from a table row. Optional parts are assigned only when the row
// has them, so for the others the descriptor keeps the state its constructor gave it.
PropertyDescriptor toDescriptor(const Row &source)
{
    PropertyDescriptor descriptor;
    descriptor.name = utf8(source.key);
    descriptor.label = utf8(source.label);
    descriptor.type = source.type;
    // The value's type follows from the kind: an int, a bool or a string is assigned. An editor or
    // a later comparison can thus tell a true from the number 1.
    switch (source.value.kind) {
    case Default::None:
        break;
    case Default::Number:
        descriptor.value = source.value.number;
        break;
    case Default::Truth:
        // The comparison makes this a bool again; assigning the number itself would store the int
        // 1 or 0.
        descriptor.value = source.value.number != 0;
        break;
    case Default::Text:
        descriptor.value = utf8(source.value.text);
        break;
    }
    // The two limits are tested separately because a row may have just one. The step of a slider
    // has the minimum 1 and no maximum, while its tabOrder counterpart on a button runs from 0 to
    // 32767.
    if (source.minimum != kNoBound)
        descriptor.minimum = source.minimum;
    if (source.maximum != kNoBound)
        descriptor.maximum = source.maximum;
    // The test matters because splitting an empty string yields a list with one empty entry, not
    // an empty list. With it, a row without options keeps its list untouched, and 水平|垂直 becomes
    // two entries.
    if (source.options)
        descriptor.options = utf8(source.options).split(QLatin1Char('|'));
    descriptor.tooltip = utf8(source.tooltip);
    descriptor.description = utf8(source.description);
    descriptor.readOnly = source.readOnly;
    return descriptor;
}

// Looks among the rows of the kind first and among the shared ones second, so a kind overrides a
// shared key just by having its own row. For a window, x finds the read-only row in kOwn; for a
// button, it falls through to the editable one in kShared. The first match wins, so a second row
// with the same kind and key would not be reached. The pointer leads into a constant table and
// stays valid.
const Row *findRow(int kind, const QByteArray &key)
{
    for (const KindRow &own : kOwn) {
        // Both parts must match, since keys recur across kinds. QByteArray compares the characters
        // with the C string, not the addresses.
        if (own.kind == kind && key == own.row.key)
            return &own.row;
    }
    for (const Row &shared : kShared) {
        if (key == shared.key)
            return &shared;
    }
    // A key known to neither table is no error here; the caller leaves it out.
    return nullptr;
}

} // namespace

// Example: for a slider the order string yields name, tooltip, x and so on; step comes from the
// slider's own row, min from the shared ones. A rich edit has no rows of its own, so its whole
// list comes from kShared.
QList<PropertyDescriptor> propertySchemaForType(int componentType)
{
    // Set before the search, so a code that matches no entry keeps the fallback and the pointer is
    // not null when it is split.
    const char *order = kFallbackOrder;
    for (const KindOrder &kind : kOrders) {
        if (kind.kind == componentType)
            order = kind.keys;
    }
    QList<PropertyDescriptor> schema;
    // Splitting keeps the sequence of the string, which becomes the sequence of the rows. Two
    // blanks in a row would give an empty key, which matches no row.
    const QList<QByteArray> keys = QByteArray(order).split(' ');
    for (const QByteArray &key : keys) {
        // A key without a row is passed over silently, so a misspelled key shows up as an absent
        // row, not as a failure.
        if (const Row *source = findRow(componentType, key))
            schema.append(toDescriptor(*source));
    }
    return schema;
}
