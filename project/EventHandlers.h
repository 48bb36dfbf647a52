#pragma once

#include "ProjectInfo.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace NQ {

// The text of an event handler the designers ask for: its header, parameters and optional comments,
// where in a code file it already is, and which code file a window's handlers go into. Handlers are
// written without the window name; the build qualifies default-named components.

// The parameters a handler of event gets for a component of kind (a ComponentType code); empty for
// events the kind passes nothing to.
QString eventParameterText(int kind, const QString &event);

// The comment lines put at the top of a new handler's body when comments are asked for; empty
// when the kind and event have none of their own.
QString eventHandlerComment(int kind, const QString &event);

// "函数 按钮1.单击()", with the parameter text inside the parentheses when it is not empty.
QString eventHandlerHeader(const QString &component, const QString &event, const QString &parameters);

// A new handler as it is appended to a code file: a blank line (or a comment line naming it), the
// header, the body comment when withComments is set, and a blank body line holding one tab.
QString eventHandlerText(const QString &component, const QString &event, int kind, bool withComments);

// An event function's header as the code reads it: "函数" or "子程序" at the start of its line (blanks
// before it allowed), two or three dotted names (blanks around the dots allowed), then "(". Lines
// inside a block comment or a string (a raw string spans lines) are not headers.
struct EventHandlerHeader
{
    int lineStart = 0;     // the start of the header's line
    QStringList names;     // 窗口.事件, 组件.事件 or 窗口.组件.事件
    QList<int> nameStarts; // where each name starts in the text
};
QList<EventHandlerHeader> eventHandlerHeaders(const QString &text);

// Where in text the handler of component.event starts (the start of its line), or -1: its header
// names the component bare or with windowName, the window whose code text is; a header naming the
// component of another window is not it.
int findEventHandler(const QString &text, const QString &windowName, const QString &component, const QString &event);

// Where the event functions of window windowName name it: the start of the window name in each
// header (above), in text order. Other uses of the name (calls, comments, strings, longer names)
// are not among them.
QList<int> windowNameInEventFunctions(const QString &text, const QString &windowName);

// The code text of window windowName with each header "函数 组件.事件(" whose component is one of
// componentNames (the window's components, whatever the user named them) given the window's name:
// "函数 窗口.组件.事件(". A header that already names a window stays, as does everything else.
QString qualifyWindowHandlers(const QString &text, const QString &windowName, const QSet<QString> &componentNames);

// text with the window name of every event function of window oldName (the places above) made
// newName; the rest of the text is left as it was.
QString renameWindowInEventFunctions(const QString &text, const QString &oldName, const QString &newName);

// Where a new handler's blank body line holds its cursor: just past the tab of the last handler
// with this header in text, or -1.
int eventHandlerBodyPosition(const QString &text, const QString &header);

// The code file a window's handlers go into: the first source file named like the window (case
// ignored), else source/<window>.nc when it exists, else src/<window>.nc when it exists, else
// source/<window>.nc. The main window (named like the main window file, case ignored, or "主窗口")
// and an empty name have none: empty.
QString windowCodeFilePath(const ProjectInfo &project, const QString &windowName);

// The project's main code file: the first source file ending in "main.nc" (case ignored) when it
// exists, else source/main.nc or src/main.nc when one exists, else the listed one even if missing
// (empty when none is listed).
QString mainCodeFilePath(const ProjectInfo &project);

// Makes a window's new code file with its two header lines (its folder first). False when it
// cannot be written; an existing file is left alone.
bool createWindowCodeFile(const QString &path, const QString &windowName);

} // namespace NQ
