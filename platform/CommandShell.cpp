#include "CommandShell.h"

#include <QDir>

namespace {

ProcessRequest shellRequest(const QStringList &arguments)
{
    ProcessRequest request;
#ifdef Q_OS_WIN
    request.program = QStringLiteral("cmd.exe");
    request.arguments = arguments;
#else
    // Windows tools run under Wine on other hosts.
    request.program = QStringLiteral("wine");
    request.arguments = QStringList{QStringLiteral("cmd.exe")} + arguments;
#endif
    return request;
}

} // namespace

namespace CommandShell {

ProcessRequest batchFile(const QString &path)
{
    return shellRequest({QStringLiteral("/V:OFF"), QStringLiteral("/c"), QDir::toNativeSeparators(path)});
}

ProcessRequest commandLine(const QString &command)
{
    return shellRequest({QStringLiteral("/V:OFF"), QStringLiteral("/c"), command});
}

} // namespace CommandShell
