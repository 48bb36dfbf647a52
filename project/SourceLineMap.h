#pragma once

#include "Diagnostic.h"

#include <QMap>
#include <QString>

// Where a line of a merged program text comes from: the file and the line in that file, from 1.
struct SourceLineOrigin
{
    QString fileName;
    int line = 0;
};

// Line of the merged text (from 1) to its origin. Lines that come from no file (the boundary lines
// between files) have no entry.
using SourceLineMap = QMap<int, SourceLineOrigin>;

// A record about a line of the merged text, told where that line comes from: the origin's file and
// line, its text naming that line. A record whose line the map does not know keeps its line and
// text and is told at fallbackFile (the build's main source, or empty).
inline Diagnostic placedInItsFile(const Diagnostic &diagnostic, const SourceLineMap &lineMap, const QString &fallbackFile)
{
    const auto origin = diagnostic.line > 0 ? lineMap.constFind(diagnostic.line) : lineMap.constEnd();
    if (origin == lineMap.constEnd()) {
        Diagnostic unmapped = diagnostic;
        unmapped.file = fallbackFile;
        return unmapped;
    }
    return diagnostic.placedAt(origin->fileName, origin->line);
}
