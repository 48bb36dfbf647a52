#include "ToolProcess.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A pipe whose writing end only this process holds (both ends close on exec). Its reading end
// sees the end of the file when this process is gone, however it ended.
struct LifePipe
{
    int fds[2] = {-1, -1};
    LifePipe()
    {
        if (::pipe2(fds, O_CLOEXEC) != 0)
            fds[0] = fds[1] = -1;
    }
};

const LifePipe &lifePipe()
{
    static const LifePipe pipe;
    return pipe;
}

} // namespace
#endif

ToolProcess::ToolProcess(QObject *parent) : QProcess(parent)
{
#ifdef Q_OS_UNIX
    // Made before any child is started, so the forked children find it.
    lifePipe();
    connect(this, &QProcess::started, this, [this] { m_group = processId(); });
#endif
}

ToolProcess::~ToolProcess()
{
    killGroup();
    if (state() != QProcess::NotRunning)
        waitForFinished(5000);
}

void ToolProcess::killGroup()
{
#ifdef Q_OS_UNIX
    // The watcher keeps the group (and so its number) alive until it is killed here.
    if (m_group > 0)
        ::kill(-pid_t(m_group), SIGKILL);
    m_group = 0;
#endif
    if (state() != QProcess::NotRunning)
        QProcess::kill();
}

// Runs in the forked child before the tool is executed: only calls that are safe after a fork.
void ToolProcess::setupChildProcess()
{
#ifdef Q_OS_UNIX
    ::setpgid(0, 0);
    const LifePipe &pipe = lifePipe();
    if (pipe.fds[0] < 0)
        return;
    const pid_t watcher = ::fork();
    if (watcher != 0)
        return;
    // The watcher holds the reading end (as its input) and nothing else: an inherited descriptor
    // would keep a pipe of ours open (QProcess waits for the end of the one that reports the start).
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(pipe.fds[0], 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    if (::close_range(3, ~0U, 0) != 0) {
        const long limit = qMin(::sysconf(_SC_OPEN_MAX), 65536L);
        for (int fd = 3; fd < limit; ++fd)
            ::close(fd);
    }
    char byte;
    while (::read(0, &byte, 1) < 0 && errno == EINTR) {
    }
    ::kill(0, SIGKILL);
    ::_exit(0);
#endif
}
