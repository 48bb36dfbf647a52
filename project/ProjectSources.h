#pragma once

#include "ProjectFiles.h"
#include "ProjectInfo.h"
#include "SourceLineMap.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QString>

namespace NQ {

// All source files of a project as one program text, as a build compiles it.
struct MergedProjectSources
{
    QString sourceText;
    // The file diagnostics name when a line has no origin: the main file "main.nc", else the first
    // of the other files; empty when the project has no source file.
    QString mainSourcePath;
    SourceLineMap lineMap;
    // The files the merge refused (an entry outside the project folder, a file that is no regular
    // file, too large, or no UTF-8): a build with any of them must fail with their messages.
    QList<FileProblem> problems;
    // Lines for the build's output: the source files left out of the merge on purpose (a second
    // main.nc), one line each.
    QStringList warnings;
};

// Merges the project's sources in a fixed order: the main file "main.nc" (of several, the one named
// in that case, then the first by path; the others are left out and named in warnings) first, without a boundary
// line, then the other source files (*.nc), then the class files (*.npp), each group sorted by
// name (case-sensitive), each file after the line "// [FILE_BOUNDARY] ========== <file name>
// ==========" with two empty lines before and after it. The files are those of the "source" folder
// when it exists, else the record's source files and the class files of the project folder.
// Files that are missing or hold only blanks are left out; refused ones are left out and named in
// problems. The code file of a window
// (the window file's base name + ".nc") is merged with its component references qualified, and
// with its handlers of the window's components named in windowComponents (window name to the
// names of its components, the window itself left out) given the window's name, whatever the
// components are called.
MergedProjectSources mergeProjectSources(const ProjectInfo &project,
                                         const QMap<QString, QSet<QString>> &windowComponents = {});

// A lone source file as a check of it sees it: its text, then the class files (*.npp) of its
// project's source folder (the folder the class pre-scan reads), each after a merge's boundary
// line. The line map holds the class files' lines; the file's own lines, which keep their numbers,
// are left out of it. A class file that is the file itself is not appended.
MergedProjectSources withClassFiles(const QString &path, const QString &text);

// One window of a project build.
struct ProjectWindow
{
    // The window file's base name ("主窗口").
    QString windowName;
    // Project-relative ("ui/主窗口.nui").
    QString windowFile;
    // Absolute.
    QString path;
    bool isMainWindow = false;
    // The startup window file, or the main window file when the record names none.
    bool isStartupWindow = false;
};

// The project's windows in the order of ProjectInfo::windowFileList (the main window first). A
// window entry that leaves the project folder is left out and named in problems, when given.
QList<ProjectWindow> projectWindows(const ProjectInfo &project, QList<FileProblem> *problems = nullptr);

} // namespace NQ
