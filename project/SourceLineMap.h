#pragma once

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
