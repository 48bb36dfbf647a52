#include "SpawnedTool.h"

#include "ToolProcess.h"

#ifdef Q_OS_UNIX
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <vector>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// The pipe whose writing end only this process holds (both ends close on exec): a watcher reads
// its end when this process is gone, however it ended.
struct SpawnLifePipe
{
    int fds[2] = {-1, -1};
    SpawnLifePipe()
    {
        if (::pipe2(fds, O_CLOEXEC) != 0)
            fds[0] = fds[1] = -1;
    }
};

const SpawnLifePipe &spawnLifePipe()
{
    static const SpawnLifePipe pipe;
    return pipe;
}

// The watcher: it reads the life pipe (as descriptor 3) in a sub-shell, which ends the group at
// the pipe's end, and looks for this process once a second, for a child forked from it that
// holds the pipe and never reaches an exec.
const char watcherScript[] = "(read _ <&3; kill -KILL 0) & exec 3<&-\n"
                             "while kill -0 \"$1\" 2>/dev/null; do sleep 1; done\n"
                             "kill -KILL 0\n";

// The C strings of a list, for the exec, kept alive while they are used.
class CStrings
{
public:
    explicit CStrings(const QStringList &list)
    {
        for (const QString &item : list)
            m_bytes.push_back(QFile::encodeName(item));
        for (QByteArray &bytes : m_bytes)
            m_pointers.push_back(bytes.data());
        m_pointers.push_back(nullptr);
    }
    char *const *data() { return m_pointers.data(); }

private:
    std::vector<QByteArray> m_bytes;
    std::vector<char *> m_pointers;
};

// Attributes of a spawned child: joins the group given (0: a group of its own), every signal
// unblocked and the usual ones at their default.
struct SpawnAttributes
{
    posix_spawnattr_t attributes;
    explicit SpawnAttributes(pid_t group)
    {
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        sigset_t usual;
        sigemptyset(&usual);
        for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD, SIGALRM, SIGUSR1, SIGUSR2})
            sigaddset(&usual, signal);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &usual);
        posix_spawnattr_setpgroup(&attributes, group);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }
};

struct SpawnActions
{
    posix_spawn_file_actions_t actions;
    SpawnActions() { posix_spawn_file_actions_init(&actions); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
};

// The watcher of a new group, which it leads; 0 when it cannot be started.
pid_t startWatcher()
{
    const SpawnLifePipe &pipe = spawnLifePipe();
    if (pipe.fds[0] < 0)
        return 0;
    SpawnActions actions;
    posix_spawn_file_actions_addopen(&actions.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions.actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions.actions, 1, 2);
    posix_spawn_file_actions_adddup2(&actions.actions, pipe.fds[0], 3);
    SpawnAttributes attributes(0);
    CStrings arguments({QStringLiteral("sh"), QStringLiteral("-c"), QString::fromLatin1(watcherScript),
                        QStringLiteral("nq-tool-watcher"), QString::number(::getpid())});
    pid_t watcher = 0;
    if (posix_spawn(&watcher, "/bin/sh", &actions.actions, &attributes.attributes, arguments.data(), environ) != 0)
        return 0;
    return watcher;
}

// write() to a pipe whose reader may have ended: the SIGPIPE that would end this process is
// taken back, and only EPIPE tells.
ssize_t writeWithoutBrokenPipeSignal(int fd, const char *data, size_t size)
{
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    const bool pendingBefore = sigismember(&pending, SIGPIPE) == 1;
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &brokenPipe, &previous);
    const ssize_t written = ::write(fd, data, size);
    const int error = errno;
    if (written < 0 && error == EPIPE && !pendingBefore) {
        const timespec none{0, 0};
        while (sigtimedwait(&brokenPipe, nullptr, &none) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return written;
}

int openExitWatch(pid_t pid)
{
#ifdef SYS_pidfd_open
    return int(::syscall(SYS_pidfd_open, pid, 0));
#else
    Q_UNUSED(pid)
    return -1;
#endif
}

} // namespace

SpawnedTool::SpawnedTool()
{
    // Made before any child is started, so no child started before it holds its writing end.
    spawnLifePipe();
}

SpawnedTool::~SpawnedTool()
{
    m_outputNotifier.reset();
    m_exitNotifier.reset();
    killGroup();
    if (m_pid > 0 && !m_reaped)
        reap(true);
    if (m_output >= 0)
        ::close(m_output);
    closeInput();
    if (m_exitWatch >= 0)
        ::close(m_exitWatch);
}

void SpawnedTool::setProcessEnvironment(const QProcessEnvironment &environment)
{
    m_environment = environment;
    m_hasEnvironment = true;
}

void SpawnedTool::setFinishedHandler(std::function<void()> handler)
{
    m_finished = std::move(handler);
}

void SpawnedTool::keepInputOpen()
{
    m_keepInput = true;
}

void SpawnedTool::start(const QString &program, const QStringList &arguments)
{
    const QString path = program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    const auto failed = [this](const QString &why) {
        m_state = QProcess::NotRunning;
        m_error = QProcess::FailedToStart;
        m_errorString = QStringLiteral("Process failed to start: %1").arg(why);
        m_exitCode = 255;
    };
    if (path.isEmpty()) {
        failed(QStringLiteral("No such file or directory"));
        return;
    }
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0) {
        failed(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    int input[2] = {-1, -1};
    if (m_keepInput && ::pipe2(input, O_CLOEXEC) != 0) {
        ::close(output[0]);
        ::close(output[1]);
        failed(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    const pid_t watcher = startWatcher();
    SpawnActions actions;
    if (m_keepInput)
        posix_spawn_file_actions_adddup2(&actions.actions, input[0], 0);
    else
        posix_spawn_file_actions_addopen(&actions.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions.actions, output[1], 1);
    posix_spawn_file_actions_adddup2(&actions.actions, output[1], 2);
    SpawnAttributes attributes(watcher);
    CStrings argv(QStringList{program} + arguments);
    std::unique_ptr<CStrings> envp;
    if (m_hasEnvironment)
        envp = std::make_unique<CStrings>(m_environment.toStringList());
    pid_t pid = 0;
    const int result = posix_spawn(&pid, QFile::encodeName(path).constData(), &actions.actions, &attributes.attributes,
                                   argv.data(), envp ? envp->data() : environ);
    ::close(output[1]);
    if (m_keepInput) {
        ::close(input[0]);
        m_input = input[1];
        ::fcntl(m_input, F_SETFL, ::fcntl(m_input, F_GETFL) | O_NONBLOCK);
    }
    if (result != 0) {
        ::close(output[0]);
        closeInput();
        if (watcher > 0) {
            ::kill(-watcher, SIGKILL);
            ::waitpid(watcher, nullptr, 0);
        }
        failed(QString::fromLocal8Bit(std::strerror(result)));
        return;
    }
    m_pid = pid;
    m_watcher = watcher;
    // The watcher keeps the group (and so its number) alive until killGroup ends it.
    m_group = watcher > 0 ? watcher : pid;
    m_output = output[0];
    ::fcntl(m_output, F_SETFL, ::fcntl(m_output, F_GETFL) | O_NONBLOCK);
    m_exitWatch = openExitWatch(pid);
    m_state = QProcess::Running;
    if (!m_finished)
        return;
    // Within an event loop: the output read as it comes, the end seen when the tool ends (or
    // looked for a few times a second where the kernel cannot watch a process).
    m_outputNotifier = std::make_unique<QSocketNotifier>(m_output, QSocketNotifier::Read);
    QObject::connect(m_outputNotifier.get(), &QSocketNotifier::activated, [this] { readOutput(); });
    if (m_exitWatch >= 0) {
        m_exitNotifier = std::make_unique<QSocketNotifier>(m_exitWatch, QSocketNotifier::Read);
        QObject::connect(m_exitNotifier.get(), &QSocketNotifier::activated, [this] {
            if (reap(false))
                finish();
        });
    }
}

bool SpawnedTool::writeInput(const QByteArray &bytes, int msecs)
{
    QElapsedTimer clock;
    clock.start();
    qint64 done = 0;
    while (m_input >= 0 && done < bytes.size()) {
        const ssize_t written = writeWithoutBrokenPipeSignal(m_input, bytes.constData() + done, size_t(bytes.size() - done));
        if (written > 0) {
            done += written;
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno != EAGAIN)
            return false;
        // The pipe is full: the tool has not read yet.
        const qint64 left = msecs - clock.elapsed();
        if (left <= 0)
            return false;
        struct pollfd writable = {m_input, POLLOUT, 0};
        ::poll(&writable, 1, int(qMin<qint64>(left, 1000)));
    }
    return m_input >= 0;
}

void SpawnedTool::closeInput()
{
    if (m_input >= 0)
        ::close(m_input);
    m_input = -1;
}

QString SpawnedTool::inputFileName()
{
    return QStringLiteral("/dev/stdin");
}

void SpawnedTool::readOutput()
{
    if (m_output < 0)
        return;
    char chunk[16384];
    for (;;) {
        const ssize_t got = ::read(m_output, chunk, sizeof chunk);
        if (got > 0) {
            m_buffer.append(chunk, int(got));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got == 0) {
            // Everything that held the pipe is gone. The notifier may be the caller: disabled, not
            // deleted.
            if (m_outputNotifier)
                m_outputNotifier->setEnabled(false);
            ::close(m_output);
            m_output = -1;
        }
        return;
    }
}

bool SpawnedTool::reap(bool block)
{
    if (m_pid <= 0 || m_reaped)
        return m_reaped;
    int status = 0;
    pid_t done = 0;
    do {
        done = ::waitpid(pid_t(m_pid), &status, block ? 0 : WNOHANG);
    } while (done < 0 && errno == EINTR);
    if (done != pid_t(m_pid))
        return false;
    m_reaped = true;
    if (WIFSIGNALED(status)) {
        m_exitStatus = QProcess::CrashExit;
        m_exitCode = WTERMSIG(status);
    } else {
        m_exitStatus = QProcess::NormalExit;
        m_exitCode = WEXITSTATUS(status);
    }
    return true;
}

void SpawnedTool::finish()
{
    if (m_state == QProcess::NotRunning)
        return;
    // What the tool wrote before it ended; a process it left behind holding the pipe is not
    // waited for.
    readOutput();
    for (QSocketNotifier *notifier : {m_outputNotifier.get(), m_exitNotifier.get()}) {
        if (notifier)
            notifier->setEnabled(false);
    }
    m_state = QProcess::NotRunning;
    if (m_finished)
        m_finished();
}

bool SpawnedTool::waitForFinished(int msecs)
{
    if (m_state != QProcess::Running)
        return false;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (reap(false)) {
            finish();
            return true;
        }
        const qint64 left = msecs < 0 ? -1 : msecs - clock.elapsed();
        if (msecs >= 0 && left <= 0)
            return false;
        struct pollfd watched[2];
        nfds_t count = 0;
        if (m_output >= 0)
            watched[count++] = {m_output, POLLIN, 0};
        if (m_exitWatch >= 0)
            watched[count++] = {m_exitWatch, POLLIN, 0};
        // Without a descriptor of its end, the tool is looked for every 10 ms.
        const qint64 most = m_exitWatch >= 0 ? 1000 : 10;
        const int slice = int(left < 0 ? most : qMin(left, most));
        if (::poll(watched, count, slice) > 0 && m_output >= 0 && (watched[0].revents & (POLLIN | POLLHUP)))
            readOutput();
    }
}

QProcess::ProcessState SpawnedTool::state()
{
    // Where the kernel cannot watch a process, its end is seen here.
    if (m_state == QProcess::Running && reap(false))
        finish();
    return m_state;
}

QByteArray SpawnedTool::readAllStandardOutput()
{
    readOutput();
    QByteArray taken;
    taken.swap(m_buffer);
    return taken;
}

int SpawnedTool::exitCode() const
{
    return m_exitCode;
}

QProcess::ExitStatus SpawnedTool::exitStatus() const
{
    return m_exitStatus;
}

QProcess::ProcessError SpawnedTool::error() const
{
    return m_error;
}

QString SpawnedTool::errorString() const
{
    return m_errorString;
}

void SpawnedTool::killGroup()
{
    const qint64 group = m_group.fetchAndStoreOrdered(0);
    if (group > 0)
        ::kill(-pid_t(group), SIGKILL);
    const qint64 watcher = m_watcher.fetchAndStoreOrdered(0);
    // The watcher is a child of this process: collected once the group is gone.
    if (watcher > 0 && group > 0)
        ::waitpid(pid_t(watcher), nullptr, 0);
}

#else

SpawnedTool::SpawnedTool() : m_process(std::make_unique<ToolProcess>())
{
    m_process->setProcessChannelMode(QProcess::MergedChannels);
}

SpawnedTool::~SpawnedTool() = default;

void SpawnedTool::setProcessEnvironment(const QProcessEnvironment &environment)
{
    m_process->setProcessEnvironment(environment);
}

void SpawnedTool::setFinishedHandler(std::function<void()> handler)
{
    QObject::connect(m_process.get(), QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
                     [handler](int, QProcess::ExitStatus) { handler(); });
}

void SpawnedTool::keepInputOpen()
{
    // QProcess always gives the tool a pipe for its input.
}

void SpawnedTool::start(const QString &program, const QStringList &arguments)
{
    m_process->start(program, arguments);
}

bool SpawnedTool::writeInput(const QByteArray &bytes, int msecs)
{
    if (m_process->write(bytes) != bytes.size())
        return false;
    while (m_process->bytesToWrite() > 0) {
        if (!m_process->waitForBytesWritten(msecs))
            return false;
    }
    return true;
}

void SpawnedTool::closeInput()
{
    m_process->closeWriteChannel();
}

QString SpawnedTool::inputFileName()
{
    return QString();
}

bool SpawnedTool::waitForFinished(int msecs)
{
    return m_process->waitForFinished(msecs);
}

QProcess::ProcessState SpawnedTool::state()
{
    return m_process->state();
}

QByteArray SpawnedTool::readAllStandardOutput()
{
    return m_process->readAllStandardOutput();
}

int SpawnedTool::exitCode() const
{
    return m_process->exitCode();
}

QProcess::ExitStatus SpawnedTool::exitStatus() const
{
    return m_process->exitStatus();
}

QProcess::ProcessError SpawnedTool::error() const
{
    return m_process->error();
}

QString SpawnedTool::errorString() const
{
    return m_process->errorString();
}

void SpawnedTool::killGroup()
{
    m_process->killGroup();
}

#endif
