/*
 * Works out what this host should open or start and returns it as a Request, without starting
 * anything itself. On Windows the file manager and the console are program starts; elsewhere a
 * folder goes to the desktop services and the console is a terminal looked up on the host. Two
 * private helpers fill the requests.
 */
#include "DesktopShell.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace DesktopShell {

namespace {

// An empty program gives Kind::None, which is how openConsoleIn reports that no terminal was
// found.
Request startProgram(const QString &program, const QStringList &arguments, const QString &workingDirectory = {})
{
    Request request;
    request.kind = program.isEmpty() ? Request::Kind::None : Request::Kind::StartProgram;
    request.program = program;
    request.arguments = arguments;
    request.workingDirectory = workingDirectory;
    return request;
}

Request openLocalPath(const QString &path)
{
    Request request;
    request.kind = Request::Kind::OpenLocalPath;
    request.path = path;
    return request;
}

} // namespace

Request revealInFileManager(const QString &path)
{
    const QFileInfo info(path);
#ifdef Q_OS_WIN
    // A path that does not exist is no folder either, so it is handled like a file.
    if (info.isDir())
        return startProgram(QStringLiteral("explorer.exe"), {QDir::toNativeSeparators(path)});
    return startProgram(QStringLiteral("explorer.exe"), {QStringLiteral("/select,"), QDir::toNativeSeparators(path)});
#else
    // The desktop's file manager opens folders only; a file shows as its folder.
    return openLocalPath(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
#endif
}

Request openConsoleIn(const QString &folder)
{
    const QString absolute = QFileInfo(folder).absoluteFilePath();
#ifdef Q_OS_WIN
    // The console starts in the folder; "/K" keeps it open and runs nothing else.
    return startProgram(QStringLiteral("cmd.exe"), {QStringLiteral("/K")}, absolute);
#else
    QString terminal = QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator"));
    // TERMINAL is consulted only when the generic command is missing.
    if (terminal.isEmpty())
        terminal = QStandardPaths::findExecutable(qEnvironmentVariable("TERMINAL"));
    return startProgram(terminal, {}, absolute);
#endif
}

Request openWithSystem(const QString &path)
{
    return openLocalPath(QFileInfo(path).absoluteFilePath());
}

Qt::CaseSensitivity pathCaseSensitivity()
{
#ifdef Q_OS_WIN
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

} // namespace DesktopShell
