#pragma once

#include "ProjectInfo.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace NQ {

// The words a code editor cannot find in its own document: the components of the designed windows,
// and the functions and globals the project's other source files define. Read from the files each
// time; nothing is cached and no message is shown for a file that is missing or not JSON.

// Adds to functions the names of the 函数 headers in text (handlers such as 按钮1.单击 never count,
// comment lines do), and to globals the names declared by a type word at the top level, outside
// every function and brace. Names already in a list are not added again.
void scanProjectSymbols(const QString &text, QStringList &functions, QStringList &globals);

// The "id" of each entry of a window file's "components" array, in file order, duplicates kept;
// the window record (type 0, or no type) only when withWindowRecord is set. Empty ids are left
// out; a file that is missing, unreadable or not a JSON object gives nothing.
QStringList windowFileComponentIds(const QString &path, bool withWindowRecord);

// The ids of every component of the project's windows, the window records included, except those
// of excludedWindowFile (project-relative; none excluded when it is empty). New default names skip
// the numbers these use, so they stay unique across the project's windows.
QSet<QString> scanWindowComponents(const ProjectInfo &project, const QString &excludedWindowFile);

// What the form canvas shows: every component in list order, and those in the canvas's own scene.
struct CanvasComponentNames
{
    QStringList all;
    QStringList inOwnScene;
};

// The component names the code editor of editorFilePath completes. project is null when no project
// is open. A window's code file (its base name and ".nc") gets the window's own components bare,
// the window names, and the other windows' components qualified with their window's name; main.nc
// gets the canvas's components and every window's components qualified; any other file, and any
// file without a project, only the canvas's.
QStringList editorComponentNames(const ProjectInfo *project, const QString &editorFilePath,
                                 const CanvasComponentNames &canvas);

} // namespace NQ
