#pragma once

#include "CompilerRecords.h"

#include <QMap>
#include <QSet>
#include <QString>

// Debug builds stop at breakpoints without a debugger: a support function that shows a message
// box, and a call of it before every generated line whose "// NQ_LINE:" marker names a merged
// source line with a breakpoint.

// The merged-source lines that hold a breakpoint, each with the name its message box shows (the
// base name of the line's own file). A breakpoint is mapped through the line map; a file the map
// does not know (a single-file build has no map) counts its lines as merged lines.
QMap<int, QString> breakpointLines(const CompilerDebugBreakpointsMap &breakpoints, const SourceLineMap &lineMap);

// The generated program with the support block before its entry point and a breakpoint call
// before every marked line of `lines`. sourceText is the merged source whose lines the calls show.
// A stop inside an event handler (a function named in handlerFunctions, the C++ names of the
// program's handlers, or one of the fixed handler names "On__..." and "NQ_OnCreate...") also shows
// the handler's simple variables that are in scope there: declared above it, in its block or an
// enclosing one.
QString insertDebugBreakpoints(const QString &code, const QString &sourceText, const QMap<int, QString> &lines,
                               const QSet<QString> &handlerFunctions = {});
