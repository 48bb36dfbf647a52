#pragma once

#include "ProcessRunner.h"
#include "StartupArguments.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The update runner: a copy of the environment started with "--apply-update". It waits for the
// environment to end, checks the archive against the signature record beside it, unpacks it
// in-process, finds the folder that holds the new executable and puts the new files in place of
// the installed ones: here file by file (written beside, then renamed over), on Windows through
// the finish batch, which copies once the runner has ended. Then the new environment starts and
// the update folder is removed.

// What the runner does outside itself; tests record it instead.
struct UpdateRunnerHooks
{
    std::function<void(const QString &status)> progress;
    std::function<bool(const ProcessRequest &request)> startDetached;
    int waitLimitMs = 60000;
    // Without the environment's process id the runner gives it this long to end.
    int blindWaitMs = 3500;
};

struct UpdateRunnerResult
{
    bool ok = false;
    QString message; // the refusal or failure, for the user
};

UpdateRunnerResult applyUpdate(const UpdateRunnerArguments &arguments, const UpdateRunnerHooks &hooks);

// Runs applyUpdate with a progress window and a critical box on failure; the process's exit code
// (0 success, 1 failure).
int runApplyUpdateMode(const UpdateRunnerArguments &arguments);

// Unpacks an archive (zip or any format libarchive reads) into destination. Entries with an
// absolute name or a ".." part, and links that lead out of the destination, refuse the whole
// archive. False with the reason otherwise.
bool extractArchive(const QString &archive, const QString &destination, QString *error);

// The folder below unpack that holds exeName: unpack's only subfolder (or unpack itself) when it
// holds it directly, else the folder of the first such file found below; empty when none.
QString findDirContainingExe(const QString &unpack, const QString &exeName);

// Puts every file below source in the same place below installDir: written beside the installed
// file and renamed over it, so no file is ever half-written. Refuses to write through links.
bool installFiles(const QString &source, const QString &installDir, QString *error);

// The Windows finish batch: UTF-8 with byte-order mark, CR LF. Paths with a double quote are
// refused (empty result and error); "%" is doubled, and the characters the command interpreter
// reads in an unquoted echo are escaped there.
QByteArray finishUpdateScript(const QString &sourceDir, const QString &installDir, const QString &logPath,
                              const QString &exePath, QString *error);
