/*
 * Waits for a process that need not be a child, and turns end signals into an orderly quit. The
 * handler records the signal and writes a byte, a notifier on the pipe quits the event loop, and
 * endAsRequested raises the recorded signal again. So quitOnEndRequests needs the application
 * object to exist, and endAsRequested belongs after the loop and the clean-up.
 */
#include "ProcessLifetime.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace ProcessLifetime {

#ifdef Q_OS_WIN

bool waitForEnd(qint64 processId, int timeoutMs)
{
    if (processId <= 0)
        return true;
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, DWORD(processId));
    // Any other failure, such as denied access, leaves the process possibly alive, so the answer
    // is false at once, without waiting.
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
    // Signal 0 only probes. EPERM means the process exists under another user, so only ESRCH
    // counts as ended.
    if (::kill(pid_t(processId), 0) != 0)
        return errno == ESRCH;
    // A process that ended but was not yet reaped by its parent counts as ended.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(processId));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.readAll();
        // The program name may itself contain ")", so the last one counts: in "42 (a) b) Z 1" the
        // state Z stands two characters after it.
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

#ifdef Q_OS_WIN

void quitOnEndRequests(int requests)
{
    Q_UNUSED(requests)
}

void endAsRequested()
{
}

#else

namespace {

// The handler may only write: the signal reaches the event loop through a pipe.
int requestPipe[2] = {-1, -1};
std::atomic<int> requested{0};

void noteRequest(int signal)
{
    int expected = 0;
    // Only 0 is replaced, so the first request stays: SIGTERM followed by SIGHUP still ends the
    // process as SIGTERM.
    requested.compare_exchange_strong(expected, signal);
    const char byte = char(signal);
    const int saved = errno;
    // When the pipe is full the byte is dropped without harm, since the unread ones already wake
    // the loop.
    [[maybe_unused]] const ssize_t written = ::write(requestPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void quitOnEndRequests(int requests)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || requestPipe[0] >= 0 || ::pipe2(requestPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(requestPipe[0], QSocketNotifier::Read, application);
    QObject::connect(notifier, &QSocketNotifier::activated, application, [] {
        char bytes[16];
        // Emptied completely, or the notifier would fire again; O_NONBLOCK lets the last read
        // return instead of hanging.
        while (::read(requestPipe[0], bytes, sizeof bytes) > 0) {
        }
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = noteRequest;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const auto &named : {std::pair<int, int>{Interrupt, SIGINT}, {Terminate, SIGTERM}, {HangUp, SIGHUP}}) {
        if (requests & named.first)
            ::sigaction(named.second, &action, nullptr);
    }
}

void endAsRequested()
{
    const int signal = requested.load();
    if (signal == 0)
        return;
    // Without the default action back in place, raise would only run noteRequest again and the
    // process would go on.
    std::signal(signal, SIG_DFL);
    ::raise(signal);
}

#endif

} // namespace ProcessLifetime
