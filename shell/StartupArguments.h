#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the program's command line asks for. Pure functions of the argument list (program name
// first), so that every case can be tried without starting anything.

// The update runner's three arguments after "--apply-update".
struct UpdateRunnerArguments
{
    QString archive;
    QString installDir;
    QString exePath;
    // The environment's process id, when a fourth argument gives one: the runner waits for it.
    qint64 waitForProcess = 0;
};

// The runner's arguments when the first "--apply-update" is followed by three more arguments;
// with fewer the program starts normally. A fourth that is a positive number is the process id to
// wait for.
std::optional<UpdateRunnerArguments> applyUpdateArguments(const QStringList &arguments);

// The folder the update runner takes its libraries and plug-ins from: the folder of the
// executable-path argument of "--apply-update", native form, but only when that argument names an
// existing file (the runner is a lone copy beside the executable it replaces). Empty otherwise.
QString updateEnvironmentFolder(const QStringList &arguments);

// Windows: puts updateEnvironmentFolder in front of PATH and makes it QT_PLUGIN_PATH, before Qt
// loads any plug-in. Other hosts find their libraries and plug-ins without help: nothing changes.
void prepareUpdateEnvironment(int argc, char *argv[]);

// The file named on the command line that the window opens once it shows: the absolute path of
// the first argument after the program that, trimmed, names an existing ".nqproj", ".nc" or
// ".nui" file (suffix in any case). Empty when there is none.
QString startupFilePath(const QStringList &arguments);

// Whether a run is to be expected soon, so that the host of built programs is started ahead as
// the environment starts: a file is named on the command line (startupPath), or the recent list
// holds a project (a user who builds and runs). A new user, and one who only edits lone files,
// start it when a project opens.
bool runExpectedAtStart(const QStringList &recentFiles, const QString &startupPath);
