/*
 * Keeps the property panel's knowledge as constant tables and gives access to them through small
 * lookup functions. One table describes the editor rows, others give the order for filling editors
 * and for committing them, and the last holds default values. A kind mask is what ties them
 * together: entries carry a set of control kinds, and matchesKind decides whether a given kind
 * belongs to it. Callers walk a table with its count and index functions, or go from a property
 * key to its row through rowIndex. Nothing here changes after initialisation, so the returned
 * references stay valid for the life of the program.
 */
#include "NQWinPanelRows.h"

#include "NQWinKinds.h"

#include <QHash>

namespace NQWinPanel {

namespace {

// Short names for the kind masks, so that a table cell can join several with a bitwise or. The
// backColor row uses W | B | L | TB | TA, for example, which leaves out check boxes and radio
// buttons. These are masks and not kind numbers: pass them as the first argument of matchesKind,
// never as the second.
constexpr unsigned W = kind(NQWin::Window);
constexpr unsigned B = kind(NQWin::Button);
constexpr unsigned L = kind(NQWin::Label);
constexpr unsigned TB = kind(NQWin::TextBox);
constexpr unsigned CB = kind(NQWin::CheckBox);
constexpr unsigned RB = kind(NQWin::RadioButton);
constexpr unsigned TA = kind(NQWin::TextArea);

using E = Editor;
using X = Box;
using R = Rule;

// In panel order. Columns: label, key, editor, options, placeholder, container, slot, shown for,
// group, commit rule, minimum, maximum, commit kinds, empty-value substitute, flags, reset tip.
const Row kRows[] = {
    {"类型", "_type", E::Value, nullptr, nullptr, X::None, nullptr, AnyKind, Main, R::None, 0, 0, 0, nullptr, NeverSwitched, nullptr},
    {"ID", "_id", E::Line, nullptr, nullptr, X::None, "onIdEditingFinished()", AnyKind, Main, R::Identity, 0, 0, AnyKind, nullptr, NeverSwitched, nullptr},
    {"名称", "_name", E::Line, nullptr, nullptr, X::None, "onNameEditingFinished()", AnyKind, Main, R::Identity, 0, 0, AnyKind, nullptr, NeverSwitched, nullptr},
    {"X", "x", E::Line, nullptr, nullptr, X::Position, "onGeomLineFinished()", AnyKind, Main, R::Geometry, -100000, 100000, AnyKind, nullptr, NeverSwitched, "X 置 0"},
    {"Y", "y", E::Line, nullptr, nullptr, X::Position, "onGeomLineFinished()", AnyKind, Main, R::Geometry, -100000, 100000, AnyKind, nullptr, NeverSwitched, "Y 置 0"},
    {"宽度", "width", E::Line, nullptr, nullptr, X::Reset, "onGeomLineFinished()", AnyKind, Main, R::Geometry, 10, 100000, AnyKind, nullptr, NeverSwitched, "恢复默认值"},
    {"高度", "height", E::Line, nullptr, nullptr, X::Reset, "onGeomLineFinished()", AnyKind, Main, R::Geometry, 10, 100000, AnyKind, nullptr, NeverSwitched, "恢复默认值"},
    {"文本 / 标题", "text", E::Line, nullptr, nullptr, X::None, "onTextEditingFinished()", AllKinds, Main, R::Text, 0, 0, AnyKind, nullptr, 0, nullptr},
    {"背景色", "backColor", E::Line, nullptr, "#202020", X::Colour, "onColorLineFinished()", W | B | L | TB | TA, Main, R::Text, 0, 0, AnyKind, nullptr, 0, "恢复默认值"},
    {"前景色", "foreColor", E::Line, nullptr, "#FFFFFF", X::Colour, "onColorLineFinished()", NotWindow, Main, R::Text, 0, 0, AnyKind, nullptr, 0, "恢复默认值"},
    {"标题栏色", "titleBarColor", E::Line, nullptr, "#2D2D30", X::Colour, "onColorLineFinished()", W, Main, R::Text, 0, 0, AnyKind, nullptr, 0, "恢复默认值"},
    {"圆角", "cornerRadius", E::Line, nullptr, nullptr, X::Reset, "onCornerLineFinished()", B | TB | TA, Main, R::Integer, 0, 64, AnyKind, nullptr, BlankIgnored, "恢复默认值"},
    {"字号", "fontSize", E::Line, nullptr, nullptr, X::Reset, "onFontSizeLineFinished()", NotWindow, Main, R::Integer, 6, 96, AnyKind, nullptr, BlankIgnored, "恢复默认值"},
    {"对齐", "alignment", E::Combo, "左对齐|居中|右对齐", nullptr, X::Inline, "onAlignmentChanged(int)", L, Main, R::Choice, 0, 0, AnyKind, nullptr, 0, nullptr},
    {"垂直对齐", "verticalAlign", E::Combo, "上|居中|下", nullptr, X::Inline, "onVerticalAlignChanged(int)", L | TB, Main, R::Choice, 0, 0, AnyKind, "", 0, nullptr},
    {"占位符", "placeholder", E::Line, nullptr, nullptr, X::Inline, "onPlaceholderEditingFinished()", TB | TA, Main, R::Text, 0, 0, TB | TA, nullptr, 0, nullptr},
    {"密码", "password", E::Check, nullptr, nullptr, X::None, "onPasswordToggled(bool)", TB, Main, R::Check, 0, 0, AnyKind, nullptr, 0, nullptr},
    {"文字对齐", "textAlign", E::Combo, "左|居中|右", nullptr, X::Inline, "onBtnTextAlignChanged(int)", B, Main, R::Choice, 0, 0, AnyKind, nullptr, 0, nullptr},
    {"按钮类型", "buttonType", E::Combo, "普通|命令链接|分割按钮", nullptr, X::Inline, "onButtonTypeChanged(int)", B, ButtonGroup, R::Choice, 0, 0, B, "普通", 0, nullptr},
    {"默认按钮", "isDefault", E::Check, nullptr, nullptr, X::Inline, "onIsDefaultToggled(bool)", B, ButtonGroup, R::Check, 0, 0, B, nullptr, 0, nullptr},
    {"副标题 (Note)", "note", E::Line, nullptr, "命令链接用，可选", X::Inline, "onButtonNoteFinished()", B, ButtonGroup, R::Text, 0, 0, B, nullptr, 0, nullptr},
    {"下拉菜单项", "dropDownMenu", E::Line, nullptr, "分割按钮：项1;项2;项3", X::Inline, "onDropDownMenuFinished()", B, ButtonGroup, R::Text, 0, 0, B, nullptr, 0, nullptr},
    {"图标路径", "icon", E::Line, nullptr, "相对或绝对路径，可选", X::Inline, "onButtonIconFinished()", B, ButtonGroup, R::Text, 0, 0, B, nullptr, 0, nullptr},
    {"Tab 顺序", "tabOrder", E::Line, nullptr, "空 = 不指定", X::Reset, "onTabOrderFinished()", B, ButtonGroup, R::TabOrder, 0, 10000, B, nullptr, 0, "恢复默认值"},
    {"可见", "visible", E::Check, nullptr, nullptr, X::None, "onVisibleToggled(bool)", NotWindow, Main, R::Check, 0, 0, AnyKind, nullptr, MissingTrue, nullptr},
    {"启用", "enabled", E::Check, nullptr, nullptr, X::None, "onEnabledToggled(bool)", NotWindow, Main, R::Check, 0, 0, AnyKind, nullptr, MissingTrue, nullptr},
    {"工具提示", "tooltip", E::Line, nullptr, "鼠标悬停说明，可选", X::Inline, "onTooltipFinished()", NotWindow, Main, R::Text, 0, 0, NotWindow, nullptr, 0, nullptr},
    {"选中", "checked", E::Check, nullptr, nullptr, X::None, "onCtlCheckedToggled(bool)", CB | RB, CheckGroup, R::Check, 0, 0, CB | RB, nullptr, 0, nullptr},
    {"框位置", "checkAlign", E::Combo, "左侧|右侧", nullptr, X::Inline, "onChkAlignChanged(int)", CB | RB, CheckGroup, R::Choice, 0, 0, CB | RB, "左侧", 0, nullptr},
    {"三态", "threeState", E::Check, nullptr, nullptr, X::None, "onThreeStateCtlToggled(bool)", CB, CheckGroup, R::Check, 0, 0, CB, nullptr, 0, nullptr},
    {"三态取值", "checkState", E::Combo, "未选中|选中|不确定", nullptr, X::Inline, "onChkStateChanged(int)", CB, CheckGroup, R::Choice, 0, 0, CB, "未选中", 0, nullptr},
    {"组名", "groupName", E::Line, nullptr, "单选分组，可选", X::Inline, "onRadioGroupFinished()", RB, CheckGroup, R::Text, 0, 0, RB, nullptr, 0, nullptr},
    {"边框样式", "borderStyle", E::Combo, "无|单线|3D凹陷|3D凸起|虚线|点线|点虚线", nullptr, X::Inline, "onBorderStyleChanged(int)", L, Main, R::Choice, 0, 0, AnyKind, nullptr, 0, nullptr},
    {"自动换行", "wordWrap", E::Check, nullptr, nullptr, X::None, "onWordWrapToggled(bool)", L | TA, Main, R::Check, 0, 0, AnyKind, nullptr, MissingTrueForTextArea, nullptr},
    {"省略号", "ellipsis", E::Check, nullptr, nullptr, X::None, "onEllipsisToggled(bool)", L, Main, R::Check, 0, 0, AnyKind, nullptr, 0, nullptr},
    {"边框颜色", "borderColor", E::Line, nullptr, "#666666", X::Colour, "onLabelBorderColorLineFinished()", L, Main, R::Text, 0, 0, AnyKind, nullptr, 0, "恢复默认值"},
    {"边框宽度", "borderWidth", E::Line, nullptr, nullptr, X::Reset, "onBorderWidthLineFinished()", L, Main, R::Integer, 0, 32, AnyKind, nullptr, 0, "恢复默认值"},
    {"标签圆角", "borderRadius", E::Line, nullptr, nullptr, X::Reset, "onBorderRadiusLineFinished()", L, Main, R::Integer, 0, 64, AnyKind, nullptr, 0, "恢复默认值"},
    {"内边距", "padding", E::Line, nullptr, nullptr, X::Reset, "onPaddingLineFinished()", L, Main, R::Integer, 0, 64, AnyKind, nullptr, 0, "恢复默认值"},
    {"字体", "fontName", E::Font, nullptr, nullptr, X::Inline, "onFontNameChanged()", NotWindow, Main, R::FontName, 0, 0, AnyKind, nullptr, 0, nullptr},
    {"粗体", "fontBold", E::Check, nullptr, nullptr, X::None, "onFontBoldToggled(bool)", B | L, Main, R::Check, 0, 0, AnyKind, nullptr, 0, nullptr},
    {"斜体", "fontItalic", E::Check, nullptr, nullptr, X::None, "onFontItalicToggled(bool)", B | L, Main, R::Check, 0, 0, AnyKind, nullptr, 0, nullptr},
    {"最大长度", "maxLength", E::Line, nullptr, "0 表示不限制", X::Reset, "onMaxLengthLineFinished()", TB | TA, Main, R::MaxLength, 0, 32767, TB | TA, nullptr, 0, "恢复默认值"},
    {"只读", "readOnly", E::Check, nullptr, nullptr, X::None, "onReadOnlyToggled(bool)", TB | TA, Main, R::Check, 0, 0, TB | TA, nullptr, 0, nullptr},
    {"滚动条", "scrollBars", E::Combo, "默认（需要时自动显示）|纵向|横向|两者", nullptr, X::Inline, "onScrollBarsChanged(int)", TA, Main, R::Choice, 0, 0, TA, "默认（需要时自动显示）", Repaint, "恢复为「默认（需要时自动显示）」"},
    {"聚焦显示占位", "cueBannerFocused", E::Check, nullptr, nullptr, X::None, "onCueBannerFocusedToggled(bool)", TB, Main, R::Check, 0, 0, AnyKind, nullptr, 0, nullptr},
    {"密码字符", "passwordChar", E::Line, nullptr, "*", X::Inline, "onPasswordCharFinished()", TB, TextBoxGroup, R::Text, 0, 0, TB, nullptr, 0, nullptr},
    {"Cue 提示", "cueBanner", E::Line, nullptr, "优先于占位符，与 EM_SETCUEBANNER 一致", X::Inline, "onCueBannerFinished()", TB, TextBoxGroup, R::Text, 0, 0, TB, nullptr, 0, nullptr},
    {"渐变预设", "gradientPreset", E::Combo, "无|蓝白渐变（水平）|蓝白渐变（垂直）|红橙渐变（水平）|红橙渐变（垂直）|绿青渐变（水平）|绿青渐变（垂直）|紫粉渐变（水平）|紫粉渐变（垂直）|灰白渐变（水平）|灰白渐变（垂直）", nullptr, X::Inline, "onGradientPresetChanged(int)", L, LabelGroup, R::Choice, 0, 0, AnyKind, "无", 0, nullptr},
    {"背景色2（渐变）", "backColor2", E::Line, nullptr, "#404040", X::Colour, "onBackColor2LineFinished()", L, LabelGroup, R::Text, 0, 0, AnyKind, nullptr, 0, "恢复默认值"},
    {"渐变方向", "gradientDirection", E::Combo, "水平|垂直", nullptr, X::Inline, "onGradientDirChanged(int)", L, LabelGroup, R::Choice, 0, 0, AnyKind, "水平", 0, nullptr},
    {"背景图片路径", "backImage", E::Line, nullptr, nullptr, X::Inline, "onBackImageFinished()", L, LabelGroup, R::Text, 0, 0, AnyKind, nullptr, 0, nullptr},
    {"边框边", "borderSides", E::Combo, "全部|上|下|左|右|上下|左右", nullptr, X::Inline, "onBorderSidesChanged(int)", L, LabelGroup, R::Choice, 0, 0, AnyKind, "全部", 0, nullptr},
    {"下划线", "fontUnderline", E::Check, nullptr, nullptr, X::None, "onFontUnderlineToggled(bool)", L, LabelGroup, R::Check, 0, 0, AnyKind, nullptr, 0, nullptr},
    {"删除线", "fontStrikeout", E::Check, nullptr, nullptr, X::None, "onFontStrikeoutToggled(bool)", L, LabelGroup, R::Check, 0, 0, AnyKind, nullptr, 0, nullptr},
    {"文字阴影", "textShadow", E::Check, nullptr, nullptr, X::None, "onTextShadowToggled(bool)", L, LabelGroup, R::Check, 0, 0, AnyKind, nullptr, 0, nullptr},
    {"阴影颜色", "textShadowColor", E::Line, nullptr, "#000000", X::Colour, "onTextShadowColorLineFinished()", L, LabelGroup, R::Text, 0, 0, AnyKind, nullptr, 0, "恢复默认值"},
    {"阴影偏移 X", "textShadowOffsetX", E::Line, nullptr, nullptr, X::Reset, "onShadowOffXLineFinished()", L, LabelGroup, R::Integer, -64, 64, AnyKind, nullptr, 0, "恢复默认值"},
    {"阴影偏移 Y", "textShadowOffsetY", E::Line, nullptr, nullptr, X::Reset, "onShadowOffYLineFinished()", L, LabelGroup, R::Integer, -64, 64, AnyKind, nullptr, 0, "恢复默认值"},
    {"阴影模糊", "textShadowBlur", E::Line, nullptr, nullptr, X::Reset, "onShadowBlurLineFinished()", L, LabelGroup, R::Integer, 0, 32, AnyKind, nullptr, 0, "恢复默认值"},
    {"文字描边", "textStroke", E::Check, nullptr, nullptr, X::None, "onTextStrokeToggled(bool)", L, LabelGroup, R::Check, 0, 0, AnyKind, nullptr, 0, nullptr},
    {"描边颜色", "textStrokeColor", E::Line, nullptr, nullptr, X::Colour, "onStrokeColorLineFinished()", L, LabelGroup, R::Text, 0, 0, AnyKind, nullptr, 0, "恢复默认值"},
    {"描边宽度", "textStrokeWidth", E::Line, nullptr, nullptr, X::Reset, "onStrokeWidthLineFinished()", L, LabelGroup, R::Integer, 0, 8, AnyKind, nullptr, 0, "恢复默认值"},
    {"发光", "textGlow", E::Check, nullptr, nullptr, X::None, "onTextGlowToggled(bool)", L, LabelGroup, R::Check, 0, 0, AnyKind, nullptr, 0, nullptr},
    {"发光颜色", "textGlowColor", E::Line, nullptr, nullptr, X::Colour, "onGlowColorLineFinished()", L, LabelGroup, R::Text, 0, 0, AnyKind, nullptr, 0, "恢复默认值"},
    {"发光大小", "textGlowSize", E::Line, nullptr, nullptr, X::Reset, "onGlowSizeLineFinished()", L, LabelGroup, R::Integer, 0, 32, AnyKind, nullptr, 0, "恢复默认值"},
    {"3D 文字", "text3D", E::Check, nullptr, nullptr, X::None, "onText3DToggled(bool)", L, LabelGroup, R::Check, 0, 0, AnyKind, nullptr, 0, nullptr},
    {"3D 深度", "text3DDepth", E::Line, nullptr, nullptr, X::Reset, "onText3DDepthLineFinished()", L, LabelGroup, R::Integer, 0, 16, AnyKind, nullptr, 0, "恢复默认值"},
};

// Indexed directly by the Group value, so the order here must follow that enumeration. The array
// size is fixed by GroupCount: an extra entry fails to compile, but a forgotten one is silently
// zero-filled, giving a null title and an empty mask. The first entry has a null title on purpose
// of the table's layout, so test the title before using it. A group's mask can be wider than that
// of its rows: the check and radio group covers CB | RB, while threeState is for CB alone and
// groupName for RB alone.
const GroupInfo kGroups[GroupCount] = {
    {nullptr, AnyKind},
    {"按钮扩展（与生成代码一致）", B},
    {"复选 / 单选（与生成代码一致）", CB | RB},
    {"文本框扩展（与生成代码一致）", TB},
    {"标签扩展（与生成代码一致）", L},
};

// The order in which a refresh fills the editors; steps with kinds only for those kinds.
const RefreshStep kRefresh[] = {
    {"_type", AnyKind, Read::Type, nullptr},
    {"_id", AnyKind, Read::Id, nullptr},
    {"_name", AnyKind, Read::Name, nullptr},
    {"x", AnyKind, Read::Position, nullptr},
    {"width", AnyKind, Read::Size, nullptr},
    {"text", AnyKind, Read::Text, nullptr},
    {"backColor", AnyKind, Read::Text, nullptr},
    {"foreColor", AnyKind, Read::Text, nullptr},
    {"titleBarColor", AnyKind, Read::Text, nullptr},
    {"cornerRadius", AnyKind, Read::Integer, nullptr},
    {"fontSize", AnyKind, Read::Integer, nullptr},
    {"alignment", AnyKind, Read::Choice, nullptr},
    {"verticalAlign", AnyKind, Read::Choice, ""},
    {"placeholder", AnyKind, Read::Text, nullptr},
    {"password", AnyKind, Read::Bool, nullptr},
    {"textAlign", AnyKind, Read::Choice, "左"},
    {"visible", AnyKind, Read::BoolMissingTrue, nullptr},
    {"enabled", AnyKind, Read::BoolMissingTrue, nullptr},
    {"borderStyle", AnyKind, Read::Choice, "无"},
    {"wordWrap", AnyKind, Read::WordWrap, nullptr},
    {"scrollBars", AnyKind, Read::ScrollBars, "默认（需要时自动显示）"},
    {"ellipsis", AnyKind, Read::Bool, nullptr},
    {"borderColor", AnyKind, Read::Text, nullptr},
    {"borderWidth", AnyKind, Read::Integer, nullptr},
    {"borderRadius", AnyKind, Read::Integer, nullptr},
    {"padding", AnyKind, Read::Integer, nullptr},
    {"fontName", AnyKind, Read::Font, nullptr},
    {"fontBold", AnyKind, Read::Bool, nullptr},
    {"fontItalic", AnyKind, Read::Bool, nullptr},
    {"maxLength", AnyKind, Read::Positive, nullptr},
    {"readOnly", AnyKind, Read::Bool, nullptr},
    {"cueBannerFocused", AnyKind, Read::Bool, nullptr},
    {"tooltip", AnyKind, Read::Text, nullptr},
    {"buttonType", B, Read::Choice, "普通"},
    {"isDefault", B, Read::Bool, nullptr},
    {"note", B, Read::Text, nullptr},
    {"dropDownMenu", B, Read::Text, nullptr},
    {"icon", B, Read::Text, nullptr},
    {"tabOrder", B, Read::TabOrder, nullptr},
    {"passwordChar", TB, Read::PasswordChar, nullptr},
    {"cueBanner", TB, Read::Text, nullptr},
    {"checked", CB | RB, Read::Bool, nullptr},
    {"checkAlign", CB | RB, Read::Choice, "左侧"},
    {"threeState", CB, Read::Bool, nullptr},
    {"checkState", CB, Read::Choice, "未选中"},
    {"groupName", RB, Read::Text, nullptr},
    {"gradientPreset", L, Read::Choice, "无"},
    {"backColor2", L, Read::Text, nullptr},
    {"gradientDirection", L, Read::Choice, "水平"},
    {"backImage", L, Read::Text, nullptr},
    {"borderSides", L, Read::Choice, "全部"},
    {"fontUnderline", L, Read::Bool, nullptr},
    {"fontStrikeout", L, Read::Bool, nullptr},
    {"textShadow", L, Read::Bool, nullptr},
    {"textShadowColor", L, Read::Text, nullptr},
    {"textShadowOffsetX", L, Read::Integer, nullptr},
    {"textShadowOffsetY", L, Read::Integer, nullptr},
    {"textShadowBlur", L, Read::Integer, nullptr},
    {"textStroke", L, Read::Bool, nullptr},
    {"textStrokeColor", L, Read::Text, nullptr},
    {"textStrokeWidth", L, Read::Integer, nullptr},
    {"textGlow", L, Read::Bool, nullptr},
    {"textGlowColor", L, Read::Text, nullptr},
    {"textGlowSize", L, Read::Integer, nullptr},
    {"text3D", L, Read::Bool, nullptr},
    {"text3DDepth", L, Read::Integer, nullptr},
};

// The editors a save commits, in order; the rows whose slots commit every change are not here.
const SyncStep kSync[] = {
    {"geometry", AnyKind},
    {"text", AnyKind},
    {"_id", AnyKind},
    {"_name", AnyKind},
    {"backColor", AnyKind},
    {"foreColor", AnyKind},
    {"titleBarColor", AnyKind},
    {"cornerRadius", AnyKind},
    {"fontSize", AnyKind},
    {"placeholder", TB | TA},
    {"borderColor", AnyKind},
    {"borderWidth", AnyKind},
    {"borderRadius", AnyKind},
    {"padding", AnyKind},
    {"fontName", AnyKind},
    {"maxLength", AnyKind},
    {"tabOrder", AnyKind},
    {"fontBold", B | L},
    {"fontItalic", B | L},
    {"buttonType", B},
    {"isDefault", B},
    {"note", B},
    {"dropDownMenu", B},
    {"icon", B},
    {"passwordChar", TB},
    {"cueBanner", TB},
    {"tooltip", NotWindow},
    {"checked", CB | RB},
    {"checkAlign", CB | RB},
    {"threeState", CB},
    {"checkState", CB},
    {"groupName", RB},
    {"gradientPreset", L},
    {"backColor2", L},
    {"backImage", L},
    {"gradientDirection", L},
    {"borderSides", L},
    {"fontUnderline", L},
    {"fontStrikeout", L},
    {"textShadow", L},
    {"textShadowColor", L},
    {"textShadowOffsetX", L},
    {"textShadowOffsetY", L},
    {"textShadowBlur", L},
    {"textStroke", L},
    {"textStrokeColor", L},
    {"textStrokeWidth", L},
    {"textGlow", L},
    {"textGlowColor", L},
    {"textGlowSize", L},
    {"text3D", L},
    {"text3DDepth", L},
};

// A default value: a text, an integer or a boolean.
struct Value
{
    char type;  // 's', 'i', 'b'
    // Set only for 's' and null for the other types. The pointer is borrowed, and the bytes are
    // decoded as UTF-8 when the value is read.
    const char *text;
    // Holds the integer for 'i', and 1 or 0 for 'b'. It is 0 and unused for 's'.
    int number;
};
// Stores the pointer without copying the characters, so the argument must outlive the table;
// string literals do.
constexpr Value S(const char *text) { return {'s', text, 0}; }
constexpr Value I(int number) { return {'i', nullptr, number}; }
// Shares the number member with integers but has its own tag, so that defaultValue can hand back a
// real boolean: Bool(true) is stored as 1 and read back as true, not as the integer 1.
constexpr Value Bool(bool value) { return {'b', nullptr, value ? 1 : 0}; }

// First match wins: a key with one value for some kinds and another for the rest lists the
// particular kinds first.
struct DefaultRow
{
    // Property key, matched exactly and with regard to case. Keep it plain ASCII, because
    // defaultValue compares it as Latin-1.
    const char *key;
    // Mask of the kinds this value applies to. AnyKind serves as the catch-all, and is also the
    // only mask that matches a kind number outside the known range.
    unsigned kinds;
    Value value;
};

// For cornerRadius a button gets 4, a text box or text area gets 3, and the remaining kinds reach
// the AnyKind entry and get 0; with that entry first, they would all get 0. Integer defaults lie
// within the limits of the matching row, as a button's width of 100 does within 10 to 100000,
// except tabOrder, whose -1 lies below the row's minimum of 0. Default texts for choices repeat an
// item from the row's option list, so change both together.
const DefaultRow kDefaults[] = {
    {"backColor", W, S("#202020")},
    {"backColor", B, S("#007ACC")},
    {"foreColor", B, S("#FFFFFF")},
    {"foreColor", L, S("#cccccc")},
    {"foreColor", TB | CB | RB | TA, S("#CCCCCC")},
    {"titleBarColor", W, S("#2d2d30")},
    {"cornerRadius", B, I(4)},
    {"cornerRadius", TB | TA, I(3)},
    {"cornerRadius", AnyKind, I(0)},
    {"fontSize", W, I(10)},
    {"fontSize", AnyKind, I(12)},
    {"fontName", AnyKind, S("Microsoft YaHei UI")},
    {"width", W, I(640)},
    {"width", B, I(100)},
    {"width", L, I(80)},
    {"width", TB, I(160)},
    {"width", CB | RB, I(120)},
    {"width", TA, I(200)},
    {"height", W, I(480)},
    {"height", B, I(32)},
    {"height", L, I(24)},
    {"height", TB, I(28)},
    {"height", CB | RB, I(22)},
    {"height", TA, I(80)},
    {"textAlign", B, S("左")},
    {"alignment", L, S("左对齐")},
    {"verticalAlign", L, S("居中")},
    {"verticalAlign", TB, S("上")},
    {"borderStyle", L, S("无")},
    {"borderWidth", L, I(0)},
    {"borderRadius", L, I(0)},
    {"padding", L, I(0)},
    {"borderColor", L, S("")},
    {"maxLength", TB | TA, I(0)},
    {"placeholder", TB, S("请输入文本...")},
    {"placeholder", TA, S("多行文本…")},
    {"passwordChar", TB, S("*")},
    {"cueBanner", TB, S("")},
    {"readOnly", TA, Bool(false)},
    {"scrollBars", TA, S("默认（需要时自动显示）")},
    {"wordWrap", TA, Bool(true)},
    {"checked", CB | RB, Bool(false)},
    {"threeState", CB, Bool(false)},
    {"checkState", CB, S("未选中")},
    {"checkAlign", CB | RB, S("左侧")},
    {"groupName", RB, S("")},
    {"buttonType", B, S("普通")},
    {"isDefault", B, Bool(false)},
    {"note", B, S("")},
    {"dropDownMenu", B, S("")},
    {"icon", B, S("")},
    {"tabOrder", B, I(-1)},
    {"fontBold", B | L, Bool(false)},
    {"fontItalic", B | L, Bool(false)},
    {"tooltip", NotWindow, S("")},
    {"gradientPreset", L, S("无")},
    {"gradientDirection", L, S("水平")},
    {"borderSides", L, S("全部")},
    {"backColor2", L, S("")},
    {"textShadowOffsetX", L, I(2)},
    {"textShadowOffsetY", L, I(2)},
    {"textShadowBlur", L, I(2)},
    {"textStrokeWidth", L, I(1)},
    {"textGlowSize", L, I(3)},
    {"text3DDepth", L, I(2)},
    {"textShadowColor", L, S("#000000")},
    {"textStrokeColor", L, S("#000000")},
    {"textGlowColor", L, S("#88AAFF")},
    {"backImage", L, S("")},
};

} // namespace

// Tells whether control kind k belongs to the mask. The tables share this one test, so a change
// here affects default lookup as well as any caller filtering rows or steps by kind.
bool matchesKind(unsigned kinds, int k)
{
    // A kind outside 0 to 6 has no bit to test, so it matches only entries that are open to any
    // kind. With k = 9, the fontName default still applies, but an entry marked B | L does not.
    // The check must come before kind(k) is evaluated. A new kind numbered above 6 is treated as
    // unknown until this limit is raised.
    if (k < 0 || k > 6)
        return kinds == AnyKind;
    // The result is the shared bit converted to bool: B | L against a button leaves B's bit and
    // gives true, against a text box it leaves 0 and gives false.
    return kinds & kind(k);
}

// Number of panel rows; valid indexes for row run from 0 to one less than this.
int rowCount()
{
    // Computed from the array itself, so adding or removing a row needs no separate count to be
    // updated.
    return int(sizeof kRows / sizeof kRows[0]);
}

// Returns the row at a position in panel order. The index is not checked, so it must be from 0 to
// rowCount() - 1; a result of rowIndex has to be tested for -1 first. Because the index is simply
// the position in the table, inserting a row shifts those after it, and indexes should not be
// stored beyond a run of the program.
const Row &row(int index)
{
    return kRows[index];
}

// Maps a property key to its position in the row table, or -1 when no row has that key. Use it
// with row to reach the editor description for a key taken from a refresh or sync step.
int rowIndex(const QString &key)
{
    // Built by the lambda on the first call and reused afterwards, so later lookups do not scan
    // the table. Initialisation of a local static happens once even if several threads arrive
    // together, and the hash is only read from then on.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> byKey;
        // The keys must stay unique across the table, whatever kinds the rows are for. Inserting a
        // key twice replaces the earlier index, so the first of two such rows could no longer be
        // found by key.
        for (int i = 0; i < rowCount(); ++i)
            byKey.insert(QString::fromUtf8(kRows[i].key), i);
        return byKey;
    }();
    // The explicit -1 matters: without it a missing key would yield 0, which is the valid index of
    // the first row.
    return index.value(key, -1);
}

// Returns the title and kind mask of a row group. The argument must be a real group, below
// GroupCount, since it is used as an array index without a check.
const GroupInfo &group(Group group)
{
    return kGroups[group];
}

// Number of refresh steps, for walking refreshStep from 0 upwards in table order.
int refreshStepCount()
{
    return int(sizeof kRefresh / sizeof kRefresh[0]);
}

// Returns one refresh step; the index must be from 0 to refreshStepCount() - 1. Steps and rows do
// not pair up one to one: x and width have steps with the Position and Size readers, while y and
// height have none of their own. A step's mask can also be wider than its row's: the cornerRadius
// step is open to any kind, though its row is only for buttons, text boxes and text areas. Choice
// texts such as "普通" for buttonType repeat an option of the row and must be renamed with it.
const RefreshStep &refreshStep(int index)
{
    return kRefresh[index];
}

// Number of steps in a save. It is independent of rowCount and refreshStepCount, as the three
// tables differ in content.
int syncStepCount()
{
    return int(sizeof kSync / sizeof kSync[0]);
}

// Returns one save step; the index must be from 0 to syncStepCount() - 1. The key is usually that
// of a row, but "geometry" is not, so rowIndex gives -1 for it and it needs handling of its own.
// It stands for no single row, and x, y, width and height have no steps under their own keys. The
// step's kinds are separate from the row's: a window matches the foreColor step although that row
// excludes windows.
const SyncStep &syncStep(int index)
{
    return kSync[index];
}

// Gives the text that stands in for an empty choice, or a null string when the row defines none.
// The kind matters for verticalAlign alone; for other rows k is ignored, so checkState gives "未选中"
// whatever the kind.
QString choiceSubstitute(const Row &row, int k)
{
    // Tests the pointer and not the text. The verticalAlign row therefore needs a non-null
    // substitute to get past this line, even though its own text is never returned.
    if (!row.substitute)
        return QString();
    // One table cell cannot hold two answers, so this key is resolved in code: a label is centred
    // and other kinds are aligned to the top. These texts equal the verticalAlign entries in the
    // defaults table and must be changed along with them. Wrapping both sides in QLatin1String
    // compares characters; comparing the bare pointers would depend on where the literals are
    // stored.
    if (QLatin1String(row.key) == QLatin1String("verticalAlign"))
        return k == NQWin::Label ? QStringLiteral("居中") : QStringLiteral("上");
    return QString::fromUtf8(row.substitute);
}

// Looks up the default for a key on a control of kind k, returned as a string, an integer or a
// boolean according to the entry's tag. The same key can have a default for one kind and none for
// another: wordWrap gives true for a text area and an invalid variant for a label.
QVariant defaultValue(int k, const QString &key)
{
    // Scans in table order and returns from inside the loop at the first entry that fits, which is
    // what gives the order of the entries its meaning. For fontSize a window stops at 10, while a
    // button passes that entry and stops at 12.
    for (const DefaultRow &entry : kDefaults) {
        // Both the key and the kind must fit. An entry with the right key but the wrong kind is
        // skipped rather than ending the search, since a later one may still apply.
        if (key != QLatin1String(entry.key) || !matchesKind(entry.kinds, k))
            continue;
        switch (entry.value.type) {
        case 's':
            return QString::fromUtf8(entry.value.text);
        case 'i':
            return entry.value.number;
        // Handles 'b', and would also take any tag not listed above, so a new value type needs its
        // own case. The comparison makes the variant hold a bool instead of an int.
        default:
            return entry.value.number != 0;
        }
    }
    // An invalid variant means that no default is defined, as for text or for backColor on a text
    // box. Callers can tell this from a default of 0 or false with isValid().
    return QVariant();
}

} // namespace NQWinPanel
