#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

// One child process to run: stdout and stderr are merged.
struct ProcessRequest
{
    QString program;
    QStringList arguments;
    QString workingFolder;
    // Used only when hasEnvironment is set; otherwise the child inherits ours.
    QProcessEnvironment environment;
    bool hasEnvironment = false;
    // On Windows the last argument reaches the program exactly as written, unquoted by us (a
    // command line for the command interpreter, which has quoting rules of its own).
    bool lastArgumentVerbatim = false;
    int startLimitMs = 15000;
    int timeLimitMs = 0;   // 0: no limit
};

struct ProcessResult
{
    enum class Status { Finished, Crashed, FailedToStart, TimedOut, Aborted };
    Status status = Status::FailedToStart;
    int exitCode = -1;
    QByteArray output;

    bool succeeded() const { return status == Status::Finished && exitCode == 0; }
};

// What a waiting run consults: a reason to end the child at once (read from any thread), and a
// call about once per second of waiting (with the seconds waited so far).
struct ProcessWatch
{
    std::function<bool()> abortRequested;
    std::function<void(int seconds)> tick;
};

// Starts child processes and waits for them. Every tool a build runs goes through one runner, so
// a stop or a shutdown reaches all of them.
class ProcessRunner
{
public:
    virtual ~ProcessRunner() = default;
    virtual ProcessResult run(const ProcessRequest &request, const ProcessWatch &watch) = 0;
};

// Runs processes on this host. The wait is cut into short slices so that an abort ends the
// child within one slice, whether or not the waiting thread serves events.
class LocalProcessRunner : public ProcessRunner
{
public:
    static constexpr int SliceMs = 50;
    ProcessResult run(const ProcessRequest &request, const ProcessWatch &watch) override;
};
