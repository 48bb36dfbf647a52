#include "ToolProcess.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// A pipe whose writing end only this process holds (both ends close on exec). Its reading end
// sees the end of the file when this process is gone, however it ended, unless a child forked
// from it has not reached its exec yet: one that was waiting for this process to let it go on
// when this process was killed waits forever, holding every descriptor, so the process itself is
// watched too.
struct LifePipe
{
    int fds[2] = {-1, -1};
    pid_t owner = ::getpid();
    LifePipe()
    {
        if (::pipe2(fds, O_CLOEXEC) != 0)
            fds[0] = fds[1] = -1;
    }
};

// Waits until the owner is gone: its pipe's end, or, where the kernel can watch a process, the
// owner's own end.
void waitForOwnerEnd(const LifePipe &pipe)
{
    int ownerFd = -1;
#ifdef SYS_pidfd_open
    ownerFd = int(::syscall(SYS_pidfd_open, pipe.owner, 0));
    if (ownerFd < 0 && errno == ESRCH)
        return;
#endif
    struct pollfd watched[2] = {{0, POLLIN, 0}, {ownerFd, POLLIN, 0}};
    while (::poll(watched, ownerFd < 0 ? 1 : 2, -1) < 0 && errno == EINTR) {
    }
}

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
    waitForOwnerEnd(pipe);
    ::kill(0, SIGKILL);
    ::_exit(0);
#endif
}
