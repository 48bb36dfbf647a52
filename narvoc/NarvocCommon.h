#pragma once

#include "BuiltinCommandTable.h"
#include "CompilerWindowBuildSpec.h"
#include "DesignComponent.h"

class CodeGenerator;

#include <QString>
#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>

// Exit statuses of every narvoc command.
enum NarvocExit { ExitOk = 0, ExitInputErrors = 1, ExitUsage = 2 };

// Reads a regular file as UTF-8 (TextFile::read). When it cannot be read, or holds a NUL or bytes
// that are no UTF-8, writes the messages to stderr and returns false.
bool readSourceFile(const QString &path, QString *text);

// For commands that take exactly one FILE: reads it, or writes the usage line or the read error
// to stderr and returns false (the command then exits with ExitUsage).
bool readOnlyFileArgument(const QStringList &args, const char *usage, QString *text);

// The checks' table of the shipped built-in command list, as the build compiled it in; without
// that, read from the list, and a list that cannot be read is reported on stderr and gives an
// empty table.
BuiltinCommandTable shippedBuiltinCommandTable();

// For commands that take [--json] FILE: tells whether --json was given, and reads the file as
// readOnlyFileArgument does.
bool readJsonFileArguments(const QStringList &args, const char *usage, bool *json, QString *path, QString *text);

// The designed main window of FILE: the ".nui" file of the same base name beside it, when there is
// one (`uiFile` names it). False, with the message written, when that file cannot be read.
bool readMainWindow(const QString &sourcePath, QList<NQ::DesignComponent> *components, QString *uiFile);
// Gives the generator FILE's designed main window (readMainWindow), or none; false as there.
bool addMainWindow(const QString &sourcePath, CodeGenerator &generator);
// The names the checks know of FILE's designed main window, as a build gives them (empty without
// one); false as readMainWindow.
bool designedWindowNames(const QString &sourcePath, QMap<QString, QSet<QString>> *windowComponentNames,
                         QMap<QString, QString> *componentTypeNames);
// The designed windows of a project folder: every ".nui" file in it and in its "ui" folder, the
// main window first ("主窗口.nui", else "ui/主窗口.nui", else "main.nui", else the first by name),
// the others by name.
// False, with the message written, when one cannot be read.
bool readFolderWindows(const QString &folderPath, QList<CompilerWindowBuildSpec> *windows);

// Writes text to stdout as UTF-8.
void writeOut(const QString &text);
// Writes a line to stderr as UTF-8.
void writeError(const QString &line);

// Ends the process at once with status, its output flushed. A command whose last act is to free a
// large tree and token list node by node leaves that to the system, which takes the memory back
// at no cost.
[[noreturn]] void exitWithoutTeardown(int status);

// One command: its name, a one-line usage text and the function that runs it with the
// arguments after the command name.
struct NarvocCommand
{
    const char *name;
    const char *usage;
    int (*run)(const QStringList &args);
};

// The registered commands, in the order of their names.
QList<NarvocCommand> &narvocCommands();

// A command file registers its command with one static object:
//     static NarvocRegistration tokensRegistration{{"tokens", "narvoc tokens FILE   ...", runTokens}};
struct NarvocRegistration
{
    explicit NarvocRegistration(const NarvocCommand &command);
};
