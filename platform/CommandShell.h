#pragma once

#include "ProcessRunner.h"

// How this host hands a batch file or a command line to the Windows command interpreter.
// Delayed expansion is always off, so "!" in a path or value is plain text.
namespace CommandShell {

// Runs the batch file at path, from its own folder and by its file name only, so that no
// character of the folder's path is read by the interpreter.
ProcessRequest batchFile(const QString &path);
// Runs one command line, as "cmd /c" would.
ProcessRequest commandLine(const QString &command);

} // namespace CommandShell
