#pragma once

#include <QList>
#include <QSize>
#include <QString>

// Where a project keeps its files, and the reading of the files a build needs. A project is a
// folder: the sources lie in its "source" folder (or in the project folder itself when there is
// none), the designed main window in "ui/主窗口.xml". Every file is read as UTF-8.
namespace NQ {

// One file of a project with its text.
struct ProjectFile
{
    QString path;
    QString text;
};

// Reads a file as UTF-8 text; false when it cannot be opened.
bool readProjectText(const QString &path, QString *text);

// A file a build needs and refuses: where, and why in the system's words.
struct FileProblem
{
    QString path;
    int line = 0;
    QString text;
};

// Reads a file a build compiles in, through the one reader every check uses (regular files only,
// at most TextFile::MaxBytes, no NUL, UTF-8 only). False with the reason in problems (with the
// line of a NUL or of bytes that are no UTF-8) when the file is refused.
bool readBuildText(const QString &path, QString *text, QList<FileProblem> *problems);

// Reads a window file (a ".nui" or ".nqwin" window, a DuiLib skin) for a designer through the
// reader a build uses. False with the build's reason in error (several lines when there are
// several), and an empty text, when the file is refused.
bool readWindowText(const QString &path, QString *text, QString *error);

// Whether a save may put a whole new file at path: nothing is there yet, or a regular file that
// is no link. A link or a device at a file's name was put there by someone else: the save is
// refused so that the user hears of it (the writer itself would only replace it, never follow
// it). When not, error (if given) says why in the system's words.
bool isReplaceableFile(const QString &path, QString *error = nullptr);

// The absolute path of an entry of a project file (relative to the project folder), when it
// names something inside that folder: not absolute, no way up out of it, and no link out of it.
// Otherwise false with a problem that names the entry as written.
bool projectEntryPath(const QString &projectDir, const QString &entry, QString *path, QList<FileProblem> *problems);

// The folder that holds the sources: the project's "source" folder (absolute) when it is a
// folder, else the project folder itself; empty when neither is a folder or the path is empty
// (an empty path would name the working folder of the process, which is no project).
QString projectSourceFolder(const QString &projectPath);

// The files the class pre-scan reads, in its order: the class files (*.npp), then the source
// files (*.nc) of the source folder, each group sorted by name ignoring case, so that source files
// see every class the class files declare. Patterns ignore case; a file that cannot be opened is
// left out.
QList<ProjectFile> classScanFiles(const QString &projectPath);

// The name of the main window's UI file, which is also the skin file a DuiLib program loads.
QString mainWindowUiFileName();
// "<project>/ui/主窗口.xml".
QString mainWindowUiPath(const QString &projectPath);

// What the main window's UI file says about the window. Both come from the first "<Window" tag
// (case matters; a longer tag name such as "<WindowBox" counts too) that has the attribute, read
// as plain text: no entity is decoded.
struct MainWindowUi
{
    // The size attribute "W,H" (the last one in the tag); invalid unless both are positive.
    QSize size;
    // The text attribute exactly as written; empty when there is none.
    QString title;
};

// An empty record when the file is missing or cannot be read.
MainWindowUi readMainWindowUi(const QString &projectPath);

} // namespace NQ
