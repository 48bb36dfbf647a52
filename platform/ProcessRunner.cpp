/*
 * Runs one child to its end on the calling thread, waiting in slices of SliceMs and looking at the
 * watch and the limits between them. Starting and running are two phases, each timed from zero. An
 * abort or an exceeded limit kills the child's group, followed by a bounded wait; exitCode is set
 * only when the child ended without being stopped here.
 */
#include "ProcessRunner.h"

#include "ToolProcess.h"

#include <QElapsedTimer>
#include <QProcess>

namespace {

bool aborted(const ProcessWatch &watch)
{
    return watch.abortRequested && watch.abortRequested();
}

} // namespace

ProcessResult LocalProcessRunner::run(const ProcessRequest &request, const ProcessWatch &watch)
{
    ProcessResult result;
    if (aborted(watch)) {
        result.status = ProcessResult::Status::Aborted;
        return result;
    }
    ToolProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!request.workingFolder.isEmpty())
        process.setWorkingDirectory(request.workingFolder);
    if (request.hasEnvironment)
        process.setProcessEnvironment(request.environment);
    QStringList arguments = request.arguments;
#ifdef Q_OS_WIN
    // takeLast also removes the argument from the list, so it is not passed a second time in
    // quoted form.
    if (request.lastArgumentVerbatim && !arguments.isEmpty())
        process.setNativeArguments(arguments.takeLast());
#endif
    process.start(request.program, arguments, QIODevice::ReadWrite);

    QElapsedTimer clock;
    clock.start();
    // waitForStarted also returns false when just the slice ran out, so the state and the error
    // decide whether to go on.
    while (process.state() == QProcess::Starting && !process.waitForStarted(SliceMs)) {
        if (process.error() == QProcess::FailedToStart || clock.elapsed() >= request.startLimitMs || aborted(watch))
            break;
    }
    if (process.state() != QProcess::Running) {
        process.killGroup();
        process.waitForFinished(1000);
        result.status = aborted(watch) ? ProcessResult::Status::Aborted : ProcessResult::Status::FailedToStart;
        return result;
    }

    clock.restart();
    int secondsReported = 0;
    while (!process.waitForFinished(SliceMs)) {
        // waitForFinished returns false for a child that is already gone, too; without this check
        // the loop could spin with no limit set.
        if (process.state() == QProcess::NotRunning)
            break;
        const qint64 elapsed = clock.elapsed();
        const int seconds = int(elapsed / 1000);
        // A slow tick can make the count jump, say from 1 to 4; skipped seconds are not reported
        // later.
        if (seconds > secondsReported && watch.tick) {
            secondsReported = seconds;
            watch.tick(seconds);
        }
        const bool stop = aborted(watch);
        const bool late = request.timeLimitMs > 0 && elapsed >= request.timeLimitMs;
        if (stop || late) {
            process.killGroup();
            process.waitForFinished(5000);
            // When both hold in the same slice, the abort wins over the time limit.
            result.status = stop ? ProcessResult::Status::Aborted : ProcessResult::Status::TimedOut;
            result.output = process.readAll();
            return result;
        }
    }
    result.output = process.readAll();
    result.exitCode = process.exitCode();
    result.status = process.exitStatus() == QProcess::NormalExit ? ProcessResult::Status::Finished
                                                                  : ProcessResult::Status::Crashed;
    return result;
}
