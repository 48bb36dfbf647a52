#include "CommandShell.h"

#include <QFileInfo>

namespace {

// "/V:OFF" turns delayed expansion off; on Windows "/S" makes the interpreter drop exactly the
// outer pair of quotes around the command, so quotes and "&" inside it stay as written.
ProcessRequest shellRequest(const QString &command)
{
    ProcessRequest request;
#ifdef Q_OS_WIN
    request.program = QStringLiteral("cmd.exe");
    request.arguments = QStringList{QStringLiteral("/V:OFF"), QStringLiteral("/S"), QStringLiteral("/c"),
                                    QLatin1Char('"') + command + QLatin1Char('"')};
    request.lastArgumentVerbatim = true;
#else
    // Windows tools run under Wine on other hosts.
    request.program = QStringLiteral("wine");
    request.arguments = QStringList{QStringLiteral("cmd.exe"), QStringLiteral("/V:OFF"), QStringLiteral("/c"), command};
#endif
    return request;
}

} // namespace

namespace CommandShell {

ProcessRequest batchFile(const QString &path)
{
    const QFileInfo file(path);
    ProcessRequest request = shellRequest(file.fileName());
    request.workingFolder = file.absolutePath();
    return request;
}

ProcessRequest commandLine(const QString &command)
{
    return shellRequest(command);
}

} // namespace CommandShell
