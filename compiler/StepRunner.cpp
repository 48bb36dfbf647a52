/*
 * Runs the command-line tools of a build and keeps their output, with small helpers for hash files
 * and cached object files beside it. compileUnit builds a compiler command line and hands it to
 * runStep, which reports progress, runs the tool through runLogged and turns the outcome into a
 * bool and messages. runLogged passes every result to logStep, so a failed step is logged before
 * its failure is reported. The BuildFiles functions keep no state and work on paths alone.
 */
#include "StepRunner.h"

#include "MsvcText.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

// The environment, folder, output text, reporter and watch are held by reference, so they must
// outlive the runner.
MsvcStepRunner::MsvcStepRunner(ProcessRunner &runner, const QProcessEnvironment &environment,
                               const QString &workingFolder, ToolchainReporter &reporter, QString &buildOutput,
                               const ProcessWatch &watch, int timeLimitMs)
    : m_runner(runner), m_environment(environment), m_workingFolder(workingFolder), m_reporter(reporter),
      m_buildOutput(buildOutput), m_watch(watch), m_timeLimitMs(timeLimitMs)
{
}

ProcessResult MsvcStepRunner::runLogged(const QString &program, const QStringList &arguments, const QString &label,
                                        int limitMs)
{
    ProcessRequest request;
    request.program = program;
    request.arguments = arguments;
    request.workingFolder = m_workingFolder;
    request.environment = m_environment;
    request.hasEnvironment = true;
    request.timeLimitMs = limitMs;
    const ProcessResult result = m_runner.run(request, m_watch);
    // The log label tells how the step ended; a tool that could not start gets the same mark as
    // one that ran out of time.
    QString shown = label;
    if (result.status == ProcessResult::Status::Aborted)
        shown += QStringLiteral("（已停止）");
    else if (result.status == ProcessResult::Status::TimedOut || result.status == ProcessResult::Status::FailedToStart)
        shown += QStringLiteral("（已超时）");
    logStep(shown, program, arguments, result.output);
    return result;
}

bool MsvcStepRunner::runStep(const QString &program, const QStringList &arguments, const QString &label)
{
    m_reporter.progress(72, QStringLiteral("MSVC: %1").arg(label));
    const ProcessResult result = runLogged(program, arguments, label, m_timeLimitMs);
    switch (result.status) {
    case ProcessResult::Status::Finished:
    case ProcessResult::Status::Crashed:
        if (result.succeeded())
            return true;
        m_reporter.output(QStringLiteral("[框架拆分] ✖ 步骤失败（退出码 %1）: %2").arg(result.exitCode).arg(label));
        return false;
    case ProcessResult::Status::Aborted:
        m_reporter.output(QStringLiteral("[框架拆分] ✖ 已停止: %1").arg(label));
        return false;
    case ProcessResult::Status::TimedOut:
    case ProcessResult::Status::FailedToStart:
        break;
    }
    // runStep runs with m_timeLimitMs, so that is the limit named; the division drops fractions,
    // and 90500 ms shows as 90.
    const QString text = QStringLiteral("%1 超时（%2 秒）").arg(label).arg(m_timeLimitMs / 1000);
    m_reporter.error(text, 0);
    m_reporter.output(QStringLiteral("[框架拆分] ") + text);
    return false;
}

bool MsvcStepRunner::compileUnit(const QString &compiler, const QStringList &switches, const QString &source,
                                 const QString &object, const QString &label)
{
    return runStep(compiler, switches + QStringList{QStringLiteral("/c"), source, QStringLiteral("/Fo") + object},
                   label);
}

void MsvcStepRunner::logStep(const QString &label, const QString &program, const QStringList &arguments,
                             const QByteArray &output)
{
    const QString text = MsvcText::decodeToolOutput(output);
    // Blank output adds nothing to the collected text; other text is closed with a line feed so
    // the next step's output starts on its own line.
    if (!text.trimmed().isEmpty()) {
        m_buildOutput += text;
        if (!text.endsWith(QLatin1Char('\n')))
            m_buildOutput += QLatin1Char('\n');
    }
    for (const QString &line : MsvcText::stepLogLines(label, program, arguments, text))
        m_reporter.output(line);
}

namespace BuildFiles {

QString readHashFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll()).trimmed();
}

void writeHashFile(const QString &path, const QString &value)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        file.write(value.toUtf8());
}

QString hashFileContents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // The fixed seed gives equal bytes the same number in a later run, which a stored hash needs.
    return QString::number(qHash(file.readAll(), 0));
}

QString cachedObjectPath(const QString &cacheFolder, const QString &prefix, const QString &key)
{
    if (key.isEmpty())
        return QString();
    // For example, folder "cache", prefix "fw" and key "12" give "cache/fw_12.obj".
    return cacheFolder + QLatin1Char('/') + prefix + QLatin1Char('_') + key + QStringLiteral(".obj");
}

bool restoreCachedObject(const QString &target, const QString &cached)
{
    // An empty path, as cachedObjectPath gives for an empty key, counts as a miss, even when the
    // target exists.
    if (cached.isEmpty() || !QFileInfo::exists(cached))
        return false;
    if (QFileInfo::exists(target))
        return true;
    return QFile::copy(cached, target);
}

void copyBuildFile(const QString &folder, const QString &source, const QString &target)
{
    const QString from = folder + QLatin1Char('/') + source;
    if (!QFileInfo::exists(from))
        return;
    const QString to = folder + QLatin1Char('/') + target;
    // QFile::copy does not overwrite, so the old target has to go first. A missing source returned
    // earlier, leaving the old target untouched.
    QFile::remove(to);
    QFile::copy(from, to);
}

} // namespace BuildFiles
