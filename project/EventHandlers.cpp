/*
 * Composes the text of event handlers, finds handlers again in code text and works out which code
 * file they belong in. eventHandlerText joins the parameter text, header and comment into one
 * block, and eventHandlerBodyPosition relies on the tab-only line that block contains. The
 * searches return character offsets into the text they were given, so an offset is stale once that
 * text changes. Nothing is remembered between calls.
 */
#include "EventHandlers.h"

#include "DesignComponent.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace NQ {

namespace {

bool isOneOf(const QString &event, std::initializer_list<const char *> events)
{
    for (const char *candidate : events) {
        if (event == QString::fromUtf8(candidate))
            return true;
    }
    return false;
}

// Gives first again when neither path exists, so a caller about to create the file gets the
// preferred place.
QString existingPath(const QString &first, const QString &second)
{
    if (QFileInfo::exists(first))
        return first;
    if (QFileInfo::exists(second))
        return second;
    return first;
}

} // namespace

// An event that the kind's case does not list breaks out of the switch to the range test below it;
// what that does not know either gives an empty text.
QString eventParameterText(int kind, const QString &event)
{
    const QString mouse = QStringLiteral("整数 横坐标 整数 纵坐标 整数 按钮");
    const QString keyCode = QStringLiteral("整数 键码");
    switch (kind) {
    case ListView:
        if (isOneOf(event, {"双击", "单击", "选择改变"}))
            return QStringLiteral("整数 行索引 整数 列索引");
        if (event == QStringLiteral("表头单击"))
            return QStringLiteral("整数 列索引");
        break;
    case TreeView:
        if (isOneOf(event, {"双击", "项目双击", "单击", "选择改变", "即将展开", "即将折叠", "即将收起", "已展开", "已折叠",
                            "展开", "折叠"}))
            return QStringLiteral("整数 节点");
        break;
    case ComboBox:
        if (isOneOf(event, {"项目改变", "选择改变"}))
            return QStringLiteral("整数 当前索引, 文本 当前文本");
        break;
    case ListBox:
        if (event == QStringLiteral("选择改变"))
            return QStringLiteral("整数 当前索引");
        break;
    case ProgressBar:
    case Slider:
        if (event == QStringLiteral("值改变"))
            return QStringLiteral("整数 当前值");
        break;
    case Window:
        if (event == QStringLiteral("尺寸改变"))
            return QStringLiteral("整数 宽度, 整数 高度");
        if (event == QStringLiteral("位置改变"))
            return QStringLiteral("整数 左边, 整数 顶边");
        if (isOneOf(event, {"按键按下", "按键释放"}))
            return keyCode;
        if (isOneOf(event, {"鼠标按下", "鼠标释放", "鼠标移动"}))
            return mouse;
        if (event == QStringLiteral("滚轮滚动"))
            return QStringLiteral("整数 横坐标 整数 纵坐标 整数 滚动量");
        break;
    default:
        break;
    }
    // Button to VirtualTextBox are the codes 4 to 9. The kinds with a case above lie outside that
    // range, so this block adds nothing for them: a ListView (19) with 鼠标按下 gets an empty text.
    if (kind >= Button && kind <= VirtualTextBox) {
        if (isOneOf(event, {"鼠标按下", "鼠标释放", "鼠标弹起", "鼠标移动"}))
            return mouse;
        if (isOneOf(event, {"键盘按下", "键盘弹起"}))
            return keyCode;
        // TextBox is 6, so a Button (4) or a Label (5) gets no key code for these two events.
        if (kind >= TextBox && isOneOf(event, {"按键按下", "按键释放"}))
            return keyCode;
    }
    return QString();
}

// Each comment line starts with a tab and ends with a line break, because eventHandlerText puts
// the result straight between the header line and the blank body line.
QString eventHandlerComment(int kind, const QString &event)
{
    switch (kind) {
    case ListView:
        if (event == QStringLiteral("双击"))
            return QStringLiteral("\t// 参数说明: 行索引 = 被双击的行索引 列索引 = 被双击的列索引\n"
                                  "\t// 示例: 输出(\"双击了第\" + 到文本(行索引) + \"行第\" + 到文本(列索引) + \"列\")\n");
        if (event == QStringLiteral("单击"))
            return QStringLiteral("\t// 参数说明: 行索引 = 被点击的行索引 列索引 = 被点击的列索引\n"
                                  "\t// 示例: 输出(\"点击了第\" + 到文本(行索引) + \"行第\" + 到文本(列索引) + \"列\")\n");
        if (event == QStringLiteral("选择改变"))
            return QStringLiteral("\t// 参数说明: 行索引 = 当前选中的行索引, 列索引 = 当前选中的列索引\n");
        break;
    case TreeView:
        if (isOneOf(event, {"双击", "单击"}))
            return QStringLiteral("\t// 参数说明: 节点 = 被操作的节点句柄\n"
                                  "\t// 可以使用 树形视图.取节点文本(节点) 获取节点文本\n");
        if (event == QStringLiteral("选择改变"))
            return QStringLiteral("\t// 参数说明: 节点 = 当前选中的节点句柄\n");
        if (isOneOf(event, {"即将展开", "即将折叠"}))
            return QStringLiteral("\t// 参数说明: 节点 = 即将操作的节点句柄\n");
        break;
    case ComboBox:
        if (isOneOf(event, {"项目改变", "选择改变"}))
            return QStringLiteral("\t// 参数说明: 当前索引 = 选中项索引 当前文本 = 选中项文本\n"
                                  "\t// 示例: 输出(\"选择了索引\" + 到文本(当前索引) + \": \" + 当前文本)\n");
        break;
    case Slider:
        if (event == QStringLiteral("值改变"))
            return QStringLiteral("\t// 参数说明: 当前值 = 滑块当前的数值\n");
        break;
    default:
        break;
    }
    return QString();
}

QString eventHandlerHeader(const QString &component, const QString &event, const QString &parameters)
{
    if (parameters.isEmpty())
        return QStringLiteral("函数 %1.%2()").arg(component, event);
    // Passing the strings to one arg call fills all places in a single pass, so a "%1" inside a
    // component name is not replaced in turn.
    return QStringLiteral("函数 %1.%2(%3)").arg(component, event, parameters);
}

QString eventHandlerText(const QString &component, const QString &event, int kind, bool withComments)
{
    QString text = withComments ? QStringLiteral("\n// %1 的 %2 事件处理函数\n").arg(component, event) : QStringLiteral("\n");
    text += eventHandlerHeader(component, event, eventParameterText(kind, event)) + QStringLiteral(" {\n");
    if (withComments) {
        const QString comment = eventHandlerComment(kind, event);
        // Kinds and events that have parameters but no comment of their own, such as 值改变 of a
        // ProgressBar, get the general line.
        text += comment.isEmpty() ? QStringLiteral("\t// 在此处编写 %1 %2 事件的代码\n").arg(component, event) : comment;
    }
    // eventHandlerBodyPosition searches for this line with its single tab, so the two must change
    // together.
    return text + QStringLiteral("\t\n}\n");
}

// Tries the tight spelling first, then one that allows blanks around the dot, so a tight match
// wins even when a loosely spaced header stands earlier in the text.
int findEventHandler(const QString &text, const QString &component, const QString &event)
{
    const QString escapedEvent = QRegularExpression::escape(event);
    const QRegularExpression exact(
        QStringLiteral("(?m)^\\s*(函数|子程序)\\s+(%2)\\.%1\\s*\\([^)]*\\)").arg(escapedEvent, QRegularExpression::escape(component)),
        QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = exact.match(text);
    if (match.hasMatch())
        return match.capturedStart();

    // The component is captured here instead of being built into the pattern; each hit is compared
    // with the trimmed name until one fits.
    const QRegularExpression spaced(QStringLiteral("(?m)^\\s*(函数|子程序)\\s+([^\\s.]+)\\s*\\.\\s*%1\\s*\\([^)]*\\)").arg(escapedEvent),
                                    QRegularExpression::UseUnicodePropertiesOption);
    const QString wanted = component.trimmed();
    for (auto matches = spaced.globalMatch(text); matches.hasNext();) {
        const QRegularExpressionMatch candidate = matches.next();
        if (candidate.captured(2).trimmed() == wanted)
            return candidate.capturedStart();
    }
    return -1;
}

QList<int> windowNameInEventFunctions(const QString &text, const QString &windowName)
{
    QList<int> places;
    if (windowName.isEmpty())
        return places;
    // The name stands whole between the keyword and a dot, and one or two names and "(" follow.
    const QRegularExpression header(
        QStringLiteral("(?m)^[ \\t]*(?:函数|子程序)[ \\t]+(%1)(?=[ \\t]*\\.[ \\t]*[^\\s.()]+(?:[ \\t]*\\.[ \\t]*[^\\s.()]+)?[ \\t]*\\()")
            .arg(QRegularExpression::escape(windowName)),
        QRegularExpression::UseUnicodePropertiesOption);
    // Only the name is captured and what follows it is a lookahead, so capturedStart(1) is the
    // name's own place: 3 for 窗口1 in "函数 窗口1.按钮1.单击(". A dot has to come next, so 窗口10 does not
    // match.
    for (auto matches = header.globalMatch(text); matches.hasNext();)
        places.append(matches.next().capturedStart(1));
    return places;
}

QString renameWindowInEventFunctions(const QString &text, const QString &oldName, const QString &newName)
{
    QString renamed = text;
    const QList<int> places = windowNameInEventFunctions(text, oldName);
    // Works from the last place to the first: a new name of another length shifts all text after
    // it, which would spoil the later offsets.
    for (auto place = places.crbegin(); place != places.crend(); ++place)
        renamed.replace(*place, oldName.size(), newName);
    return renamed;
}

int eventHandlerBodyPosition(const QString &text, const QString &header)
{
    // The last header is taken because a new handler is appended after the existing code.
    const int headerAt = text.lastIndexOf(header);
    if (headerAt < 0)
        return -1;
    const int bodyAt = text.indexOf(QStringLiteral("\n\t\n"), headerAt);
    // Steps over the line break and the tab. In the uncommented text for 按钮1.单击 the line break is
    // at 14 and the tab at 15, so the result is 16.
    return bodyAt < 0 ? -1 : bodyAt + 2;
}

QString windowCodeFilePath(const ProjectInfo &project, const QString &windowName)
{
    if (windowName.isEmpty() || windowName == QStringLiteral("主窗口")
        || windowName.compare(QFileInfo(project.mainWindowFile).baseName(), Qt::CaseInsensitive) == 0)
        return QString();
    // A listed file is returned without a look at the disk, so the path may name a file that does
    // not exist yet.
    for (const QString &entry : project.sourceFiles) {
        if (QFileInfo(entry).baseName().compare(windowName, Qt::CaseInsensitive) == 0)
            return project.projectDir + QLatin1Char('/') + entry;
    }
    const QString fileName = windowName + QStringLiteral(".nc");
    return existingPath(project.projectDir + QStringLiteral("/source/") + fileName,
                        project.projectDir + QStringLiteral("/src/") + fileName);
}

QString mainCodeFilePath(const ProjectInfo &project)
{
    QString listed;
    for (const QString &entry : project.sourceFiles) {
        if (entry.endsWith(QStringLiteral("main.nc"), Qt::CaseInsensitive)) {
            listed = project.projectDir + QLatin1Char('/') + entry;
            // Only the first matching entry counts; when its file is missing, the fixed places
            // below are tried, not a later entry.
            break;
        }
    }
    if (!listed.isEmpty() && QFileInfo::exists(listed))
        return listed;
    const QString source = project.projectDir + QStringLiteral("/source/main.nc");
    const QString src = project.projectDir + QStringLiteral("/src/main.nc");
    return QFileInfo::exists(source) ? source : QFileInfo::exists(src) ? src : listed;
}

bool createWindowCodeFile(const QString &path, const QString &windowName)
{
    if (QFileInfo::exists(path))
        return true;
    const QFileInfo info(path);
    QDir().mkpath(info.absolutePath());
    const QByteArray header = QStringLiteral("// 窗口 \"%1\" 的代码文件\n// 此文件在编译时会与主代码文件合并\n\n").arg(windowName).toUtf8();
    // No error text is asked for, so the caller learns only whether the write worked.
    return writeNewWholeFile(path, header, nullptr, QIODevice::Text);
}

} // namespace NQ
