#pragma once

#include "ProcessRunner.h"
#include "ToolchainDriver.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Runs the tool steps of a build one at a time, in one environment and folder, and writes each
// step's framed log (its command and what the tool printed) to the output panel.
class MsvcStepRunner
{
public:
    MsvcStepRunner(ProcessRunner &runner, const QProcessEnvironment &environment, const QString &workingFolder,
                   ToolchainReporter &reporter, QString &buildOutput, const ProcessWatch &watch, int timeLimitMs);

    // True when the tool finished within the limit, normally, with exit code 0. A step that runs
    // too long or cannot start adds "%1 超时（%2 秒）" to the errors.
    bool runStep(const QString &program, const QStringList &arguments, const QString &label);
    // Compiles one source: switches, "/c", source, "/Fo" + object.
    bool compileUnit(const QString &compiler, const QStringList &switches, const QString &source,
                     const QString &object, const QString &label);
    // Runs a step with its own limit and no failure text of its own; the result for the caller.
    ProcessResult runLogged(const QString &program, const QStringList &arguments, const QString &label, int limitMs);
    void logStep(const QString &label, const QString &program, const QStringList &arguments, const QByteArray &output);

private:
    ProcessRunner &m_runner;
    const QProcessEnvironment &m_environment;
    const QString &m_workingFolder;
    ToolchainReporter &m_reporter;
    QString &m_buildOutput;
    const ProcessWatch &m_watch;
    int m_timeLimitMs;
};

// Small files of the build folder: hash files, copies, cached objects.
namespace BuildFiles {

// The file's text, UTF-8, trimmed; empty when it cannot be read.
QString readHashFile(const QString &path);
void writeHashFile(const QString &path, const QString &value);
// Decimal qHash (seed 0) of the file's bytes; empty when it cannot be read.
QString hashFileContents(const QString &path);
// folder + "/" + prefix + "_" + key + ".obj"; empty for an empty key.
QString cachedObjectPath(const QString &cacheFolder, const QString &prefix, const QString &key);
// Puts the cached object in place when it exists and the target does not; true when the target
// is there afterwards.
bool restoreCachedObject(const QString &target, const QString &cached);
// Replaces target with a copy of source, both in folder; nothing when source is missing.
void copyBuildFile(const QString &folder, const QString &source, const QString &target);

} // namespace BuildFiles
