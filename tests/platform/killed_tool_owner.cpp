// Starts a tool that starts a process of its own, then dies by SIGKILL while a child forked from
// it, which never reaches an exec, holds every descriptor it had: what a process killed in the
// middle of starting another tool leaves behind. Arguments: the file the tool writes its own
// child's number to, the file this writes the stand-in child's number to, and "spawned" to start
// the tool as a SpawnedTool (a ToolProcess otherwise).

#include "SpawnedTool.h"
#include "ToolProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <csignal>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3 && arguments.size() != 4)
        return 2;
    const QStringList toolArguments{QStringLiteral("-c"), QStringLiteral("sleep 300 & echo $! > '%1'; wait").arg(arguments.at(1))};
    ToolProcess tool;
    SpawnedTool spawned;
    if (arguments.value(3) == QLatin1String("spawned")) {
        spawned.start(QStringLiteral("/bin/sh"), toolArguments);
        if (spawned.state() != QProcess::Running)
            return 1;
    } else {
        tool.start(QStringLiteral("/bin/sh"), toolArguments);
        if (!tool.waitForStarted(10000))
            return 1;
    }
    while (QFileInfo(arguments.at(1)).size() == 0)
        QThread::msleep(20);
    const pid_t held = ::fork();
    if (held == 0) {
        ::pause();
        ::_exit(0);
    }
    QFile heldFile(arguments.at(2));
    if (!heldFile.open(QIODevice::WriteOnly) || heldFile.write(QByteArray::number(held)) <= 0)
        return 1;
    heldFile.close();
    ::raise(SIGKILL);
    return 1;
}
