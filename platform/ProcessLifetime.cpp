#include "ProcessLifetime.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#endif

namespace ProcessLifetime {

#ifdef Q_OS_WIN

bool waitForEnd(qint64 processId, int timeoutMs)
{
    if (processId <= 0)
        return true;
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, DWORD(processId));
    if (!process)
        return GetLastError() == ERROR_INVALID_PARAMETER; // no such process
    const DWORD waited = WaitForSingleObject(process, DWORD(timeoutMs));
    CloseHandle(process);
    return waited == WAIT_OBJECT_0;
}

#else

namespace {

bool hasEnded(qint64 processId)
{
    if (::kill(pid_t(processId), 0) != 0)
        return errno == ESRCH;
    // A process that ended but was not yet reaped by its parent counts as ended.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(processId));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.readAll();
        const int close = line.lastIndexOf(')');
        if (close >= 0 && close + 2 < line.size())
            return line.at(close + 2) == 'Z' || line.at(close + 2) == 'X';
    }
    return false;
}

} // namespace

bool waitForEnd(qint64 processId, int timeoutMs)
{
    if (processId <= 0)
        return true;
    QDeadlineTimer deadline(timeoutMs);
    while (!hasEnded(processId)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

#endif

} // namespace ProcessLifetime
