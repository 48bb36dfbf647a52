#pragma once

#include <QString>
#include <QStringList>

// How this host shows a file in its file manager, opens a console in a folder and opens a file
// with the program the system associates with it. Each answer is a request the GUI carries out:
// a local path for the desktop services, or a program started detached with its arguments as a
// list and its working folder. No command text is ever built from a path, so a name holding "&",
// "|" or "%" stays a name.
namespace DesktopShell {

struct Request
{
    enum class Kind {
        None,          // nothing this host can do
        OpenLocalPath, // hand `path` (a file or folder) to the desktop services
        StartProgram,  // start `program` detached
    };
    Kind kind = Kind::None;
    QString path;
    QString program;
    QStringList arguments;
    QString workingDirectory;
};

// A folder opens as itself; a file opens its folder, with the file selected where the host's file
// manager can select one.
Request revealInFileManager(const QString &path);
// A console whose working folder is `folder`.
Request openConsoleIn(const QString &folder);
// The file with its associated program.
Request openWithSystem(const QString &path);

// How this host compares file paths: Windows ignores letter case, here a.nc and A.nc are two
// files.
Qt::CaseSensitivity pathCaseSensitivity();

} // namespace DesktopShell
