#pragma once

#include <QAtomicInteger>
#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QSocketNotifier;
class ToolProcess;

// A tool of a build (the compiler, the linker) with its output and error merged, started as
// ToolProcess starts one, in a process group of its own that a watcher ends when this process
// ends in any way. On Unix it is started by posix_spawn instead of QProcess's fork: a fork copies
// the page tables of this process (hundreds of megabytes in the environment) and then every page
// this process writes faults once more, some 10 ms of each tool's start in a one-line build. The
// watcher is a small shell that joins the group first and ends it when the pipe only this process
// writes to reaches its end, or when this process is gone (looked at once a second).
class SpawnedTool
{
public:
    SpawnedTool();
    // Ends what is left of the group.
    ~SpawnedTool();
    SpawnedTool(const SpawnedTool &) = delete;
    SpawnedTool &operator=(const SpawnedTool &) = delete;

    void setProcessEnvironment(const QProcessEnvironment &environment);
    // Called (on this thread, from its event loop) once the tool has ended and its output is read.
    void setFinishedHandler(std::function<void()> handler);
    // Asked for before start: the tool's standard input is a pipe that writeInput fills and
    // closeInput ends, instead of nothing.
    void keepInputOpen();
    void start(const QString &program, const QStringList &arguments);
    // Writes bytes to the tool's input, waiting at most msecs for a tool that does not read: false
    // when it did not take them all (it ended, or never read).
    bool writeInput(const QByteArray &bytes, int msecs = 30000);
    void closeInput();
    // The name by which a tool opens its standard input as a file (a response file "@name", say);
    // empty where there is none.
    static QString inputFileName();
    // Waits until the tool ended (false when msecs passed first or it never started).
    bool waitForFinished(int msecs = 30000);
    QProcess::ProcessState state();
    // What the tool printed since the last call.
    QByteArray readAllStandardOutput();
    int exitCode() const;
    QProcess::ExitStatus exitStatus() const;
    QProcess::ProcessError error() const;
    QString errorString() const;
    // Kills the tool and every process of its group (nothing when it never started). Safe to call
    // from another thread.
    void killGroup();

private:
#ifdef Q_OS_UNIX
    void readOutput();
    // Collects the ended tool: true when it had ended.
    bool reap(bool block);
    void finish();

    QProcessEnvironment m_environment;
    bool m_hasEnvironment = false;
    std::function<void()> m_finished;
    qint64 m_pid = 0;
    QAtomicInteger<qint64> m_group = 0;
    QAtomicInteger<qint64> m_watcher = 0;
    int m_output = -1;
    bool m_keepInput = false;
    int m_input = -1;        // the writing end of the tool's input, while kept open
    int m_exitWatch = -1;   // a descriptor that becomes readable when the tool ends (pidfd)
    std::unique_ptr<QSocketNotifier> m_outputNotifier;
    std::unique_ptr<QSocketNotifier> m_exitNotifier;
    QByteArray m_buffer;
    QProcess::ProcessState m_state = QProcess::NotRunning;
    QProcess::ProcessError m_error = QProcess::UnknownError;
    QString m_errorString;
    int m_exitCode = 0;
    QProcess::ExitStatus m_exitStatus = QProcess::NormalExit;
    bool m_reaped = false;
#else
    std::unique_ptr<ToolProcess> m_process;
#endif
};
