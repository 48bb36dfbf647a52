/*
 * Holds the tables that tie the events of a generated window to their C++ stub names, the stubs'
 * parameter lists, the values passed on to a handler and the words a handler's name may end with.
 * Three small builders fill the entries and set their flags, and shared constants hold the
 * parameter lists that several events use. The main window has one list, built once, while a
 * control's events are put together on each call from its kind. WindowProcedure.cpp spells out the
 * stub names and argument types itself, so a change on one side needs the same change on the
 * other.
 */
#include "WindowEvents.h"

#include "DesignComponent.h"

namespace {

// signature() appends this text straight after the stub's name, so even a stub without parameters
// needs its parentheses here.
const QString kNoParameters = QStringLiteral("()");
// A parameter list and its argument list are a pair: the second repeats the names of the first in
// the same order, so a rename has to be made in both.
const QString kMouse = QStringLiteral("(int _NQ_x, int _NQ_y, int _NQ_button)");
const QStringList kMouseArguments = {QStringLiteral("_NQ_x"), QStringLiteral("_NQ_y"), QStringLiteral("_NQ_button")};
const QString kKey = QStringLiteral("(int _NQ_keyCode)");
const QStringList kKeyArguments = {QStringLiteral("_NQ_keyCode")};
// The text is only borrowed: the window procedure passes a local string that ends with the block
// around the call.
const QString kSelection = QStringLiteral("(int _currentIndex, const std::wstring& _currentText)");
const QStringList kSelectionArguments = {QStringLiteral("_currentIndex"), QStringLiteral("_currentText")};

// Starts from the defaults of the struct and leaves decides false, so a stub built here returns
// void. The stub name is read as Latin-1, which does for ASCII names only; the Chinese words come
// as QStringLiteral.
WindowEvent event(const char *stub, const QString &parameters, const QStringList &arguments,
                  const QStringList &words, bool comment = true, bool braces = false)
{
    WindowEvent result;
    result.stub = QLatin1String(stub);
    result.parameters = parameters;
    result.arguments = arguments;
    result.words = words;
    result.commentWhenUnhandled = comment;
    result.braces = braces;
    return result;
}

// For events that often have no handler: the false is the comment flag, so the unhandled stub
// holds no comment, and braces keeps its default.
WindowEvent quiet(const char *stub, const QString &parameters, const QStringList &arguments, const QStringList &words)
{
    return event(stub, parameters, arguments, words, false);
}

// Without a handler such a stub lets the event go on, and holds no comment.
WindowEvent deciding(const char *stub, const QStringList &words)
{
    // event() has no argument for decides, so the flag is set afterwards; signature() then gives
    // "bool On_<object>_CloseQuery()" instead of a void stub.
    WindowEvent result = event(stub, kNoParameters, {}, words, false);
    result.decides = true;
    return result;
}

} // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const QList<WindowEvent> &mainWindowEvents()
{
    static const QList<WindowEvent> events = {
        event("Create", kNoParameters, {}, {QStringLiteral("创建完毕")}),
        event("Close", kNoParameters, {}, {QStringLiteral("关闭"), QStringLiteral("被关闭")}),
        deciding("CloseQuery", {QStringLiteral("关闭询问")}),
        event("Resize", QStringLiteral("(int _NQ_width, int _NQ_height)"),
              {QStringLiteral("_NQ_width"), QStringLiteral("_NQ_height")},
              {QStringLiteral("尺寸改变"), QStringLiteral("大小改变")}),
        event("Move", QStringLiteral("(int _NQ_x, int _NQ_y)"), {QStringLiteral("_NQ_x"), QStringLiteral("_NQ_y")},
              {QStringLiteral("位置改变")}),
        event("KeyDown", kKey, kKeyArguments, {QStringLiteral("按键按下")}),
        event("KeyUp", kKey, kKeyArguments, {QStringLiteral("按键释放")}),
        event("MouseDown", kMouse, kMouseArguments, {QStringLiteral("鼠标按下")}),
        event("MouseUp", kMouse, kMouseArguments, {QStringLiteral("鼠标释放")}),
        event("MouseMove", kMouse, kMouseArguments, {QStringLiteral("鼠标移动")}),
        event("MouseWheel", QStringLiteral("(int _NQ_x, int _NQ_y, int _NQ_delta)"),
              {QStringLiteral("_NQ_x"), QStringLiteral("_NQ_y"), QStringLiteral("_NQ_delta")},
              {QStringLiteral("滚轮滚动")}),
        event("Timer", kNoParameters, {}, {QStringLiteral("定时器"), QStringLiteral("定时器事件")}),
        event("GotFocus", kNoParameters, {}, {QStringLiteral("获得焦点")}),
        event("LostFocus", kNoParameters, {}, {QStringLiteral("失去焦点")}),
        event("Activate", kNoParameters, {}, {QStringLiteral("激活")}),
        event("Deactivate", kNoParameters, {}, {QStringLiteral("失活")}),
        event("CustomEvent", QStringLiteral("(int _NQ_eventId, int _NQ_param1, int _NQ_param2)"),
              {QStringLiteral("_NQ_eventId"), QStringLiteral("_NQ_param1"), QStringLiteral("_NQ_param2")},
              {QStringLiteral("自定义事件")}),
        event("ReceiveText", QStringLiteral("(const std::wstring& _NQ_text)"), {QStringLiteral("_NQ_text")},
              {QStringLiteral("接收文本")}),
    };
    return events;
}

// Returns a fresh list by value. The same event can have other words here than on the main window:
// a key press is 按键按下 there but 键盘按下 on a button, so a word has to be looked up in the list of its
// own object.
QList<WindowEvent> controlKindEvents(int kind)
{
    const QStringList click = {QStringLiteral("单击"), QStringLiteral("点击")};
    const QStringList doubleClick = {QStringLiteral("双击"), QStringLiteral("项目双击")};
    const QStringList mouseUp = {QStringLiteral("鼠标弹起"), QStringLiteral("鼠标释放")};
    const QStringList textChange = {QStringLiteral("文本改变"), QStringLiteral("内容改变")};
    switch (kind) {
    case NQ::TabWidget:
        // The trailing values are comment and braces; the first only repeats its default, but has
        // to be written to reach the second.
        return {event("TabChange", QStringLiteral("(int _NQ_tabIndex)"), {QStringLiteral("_NQ_tabIndex")},
                      {QStringLiteral("选项改变"), QStringLiteral("页改变"), QStringLiteral("切换")}, true, true)};
    case NQ::Button:
        // Click alone leaves a comment when unhandled, so an untouched button adds one such
        // comment to the program, not eleven.
        return {event("Click", kNoParameters, {}, click),
                quiet("DoubleClick", kNoParameters, {}, {QStringLiteral("双击")}),
                quiet("MouseEnter", kNoParameters, {}, {QStringLiteral("鼠标进入")}),
                quiet("MouseLeave", kNoParameters, {}, {QStringLiteral("鼠标离开")}),
                quiet("GotFocus", kNoParameters, {}, {QStringLiteral("获得焦点")}),
                quiet("LostFocus", kNoParameters, {}, {QStringLiteral("失去焦点")}),
                quiet("MouseDown", kMouse, kMouseArguments, {QStringLiteral("鼠标按下")}),
                quiet("MouseUp", kMouse, kMouseArguments, mouseUp),
                quiet("MouseMove", kMouse, kMouseArguments, {QStringLiteral("鼠标移动")}),
                quiet("KeyDown", kKey, kKeyArguments, {QStringLiteral("键盘按下")}),
                quiet("KeyUp", kKey, kKeyArguments, {QStringLiteral("键盘弹起")})};
    case NQ::Label:
        return {quiet("Click", kNoParameters, {}, click),
                quiet("DoubleClick", kNoParameters, {}, {QStringLiteral("双击")}),
                quiet("MouseEnter", kNoParameters, {}, {QStringLiteral("鼠标进入")}),
                quiet("MouseLeave", kNoParameters, {}, {QStringLiteral("鼠标离开")})};
    case NQ::TextBox:
    case NQ::TextArea:
    case NQ::RichEdit:
    case NQ::VirtualTextBox:
        return {event("TextChange", kNoParameters, {}, textChange),
                quiet("GotFocus", kNoParameters, {}, {QStringLiteral("获得焦点")}),
                quiet("LostFocus", kNoParameters, {}, {QStringLiteral("失去焦点")}),
                quiet("MouseDown", kMouse, kMouseArguments, {QStringLiteral("鼠标按下")}),
                quiet("MouseUp", kMouse, kMouseArguments, mouseUp),
                quiet("KeyDown", kKey, kKeyArguments, {QStringLiteral("键盘按下")}),
                quiet("KeyUp", kKey, kKeyArguments, {QStringLiteral("键盘弹起")}),
                quiet("Enter", kNoParameters, {}, {QStringLiteral("回车")})};
    case NQ::CheckBox:
    case NQ::RadioButton:
        // The words stand the other way round than in click: 点击 is tried before 单击 for these two
        // kinds, so putting click here would change which of two handlers is found first.
        return {event("Click", kNoParameters, {}, {QStringLiteral("点击"), QStringLiteral("单击")}),
                event("ValueChange", kNoParameters, {}, {QStringLiteral("值改变")})};
    case NQ::ComboBox:
        return {event("SelectChange", kSelection, kSelectionArguments, {QStringLiteral("选择改变")}),
                event("DropDown", kNoParameters, {}, {QStringLiteral("下拉展开"), QStringLiteral("展开下拉")}),
                event("CloseUp", kNoParameters, {}, {QStringLiteral("收起"), QStringLiteral("收起下拉")}),
                event("TextChange", kNoParameters, {}, textChange)};
    case NQ::ListBox:
        return {event("SelectChange", kSelection, kSelectionArguments, {QStringLiteral("选择改变")})};
    case NQ::ProgressBar:
    case NQ::Slider:
        return {event("ValueChange", QStringLiteral("(int _value)"), {QStringLiteral("_value")},
                      {QStringLiteral("值改变")}, true, true)};
    case NQ::TreeView: {
        // The stub takes the item as an HTREEITEM, but the handler receives it as an intptr_t,
        // which is wide enough for a handle on 32 and 64 bits. The argument is thus an expression,
        // so code that uses arguments can't take them for bare parameter names.
        const QString item = QStringLiteral("(HTREEITEM _NQ_hItem)");
        const QStringList node = {QStringLiteral("(intptr_t)_NQ_hItem")};
        return {event("SelectChange", item, node, {QStringLiteral("选择改变")}),
                event("Click", item, node, click),
                event("DoubleClick", item, node, doubleClick),
                event("Expanding", item, node, {QStringLiteral("即将展开")}),
                event("Collapsing", item, node, {QStringLiteral("即将折叠"), QStringLiteral("即将收起")}),
                event("Expand", item, node, {QStringLiteral("已展开")}),
                event("Collapse", item, node, {QStringLiteral("已折叠")})};
    }
    case NQ::ListView: {
        // Both numbers count from zero. The window procedure calls these stubs only for a row of 0
        // or more, so a click on empty space doesn't reach a handler.
        const QString cell = QStringLiteral("(int _NQ_row, int _NQ_col)");
        const QStringList values = {QStringLiteral("_NQ_row"), QStringLiteral("_NQ_col")};
        return {event("SelectChange", cell, values, {QStringLiteral("选择改变")}, true, true),
                event("Click", cell, values, click, true, true),
                event("DoubleClick", cell, values, doubleClick, true, true)};
    }
    default:
        // An empty list is a valid answer and not an error: the kind simply has no events.
        return {};
    }
}

QStringList mainWindowHandlerNames()
{
    // 主窗口 stands before 主窗, which is its own beginning, so a prefix test in this order meets the
    // longer name first.
    return {QStringLiteral("主窗口"), QStringLiteral("主窗"), QStringLiteral("主1")};
}
