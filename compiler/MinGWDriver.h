#pragma once

#include "MinGWBuildPlan.h"
#include "ToolchainDriver.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <memory>
#include <vector>

class QLockFile;
class SpawnedTool;
class ToolchainOutputParser;

// Builds a program with the MinGW-w64 tool chain: finds the tools of the job's platform, writes
// the resource script, and runs windres and g++ directly (no shell), feeding their output to the
// message mapping. The intermediate files live in the user's private build folder of the project.
class MinGWDriver : public ToolchainDriver
{
public:
    // configuredPrefix: a tool prefix to use instead of searching PATH (see findMinGWTools).
    explicit MinGWDriver(const QString &configuredPrefix = QString());
    ~MinGWDriver() override;

    bool build(const ToolchainJob &job, ToolchainReporter &reporter) override;
    void stop() override;
    bool timedOut() const override { return m_timedOut; }
    QStringList cachedObjectsOfFailedLink() const override { return m_objectsOfFailedLink; }

    // Seconds the tools of one build may run together before the build gives up.
    static constexpr int TimeLimitSeconds = 120;
    // A header is precompiled once a second build needs it, or at once when this many units of a
    // build would read it as text: each would spend about as long reading it as making it takes.
    static constexpr int HeaderAtOnceUnits = 3;
    void setTimeLimit(int seconds) { m_timeLimit = seconds; }

private:
    bool quickLink(const BuildStep &link, const QStringList &objects, const QString &executable,
                   const QString &cacheFolder, ToolchainReporter &reporter, bool *timedOut);
    // LLVM's linker, when there is one and GNU ld is not asked for.
    static QString quickLinker();
    // Starts the linker of a split build ahead of its objects (m_waitingLinker): loading LLVM
    // takes it some 70 ms before it reads an argument, which it then spends while the units
    // compile, and it waits for the rest of its line on its input.
    void startWaitingLinker(const ToolchainJob &job);
    void dropWaitingLinker();
    // Runs step; a tool already started for it (waiting) is handed its arguments instead, and one
    // that does not take them is replaced by a fresh start.
    int runStep(const BuildStep &step, ToolchainOutputParser &parser, ToolchainReporter &reporter, bool *timedOut,
                std::unique_ptr<SpawnedTool> waiting = nullptr);
    ProgramVersionInfo versionInfo(const ToolchainJob &job) const;
    // A tool run of the compiles that run side by side.
    struct Task
    {
        BuildStep step;
        QString part;   // what the tool writes, stored as entry in the object cache when it succeeds
        QString entry;
        bool header = false;  // a header precompiled, linked as compiled when made
        QString compiled;
        int after = -1;       // the index of the task it waits for (a header's, or the assembly's)
        QString forced;       // the framework header, forced ahead unless its task failed
        // A unit read against the lean header (its file name): when that fails, it runs once more
        // as retryStep, against retryForced after the task retryAfter.
        QString leanUnit;
        BuildStep retryStep;
        QString retryForced;
        int retryAfter = -1;
        bool retried = false;
        QString assembly;     // the assembly the tool writes, made link-once (linkOnceSections) when it succeeds
        bool needsAfter = false;  // runs only when the task it waits for succeeded
        std::vector<int> alsoAfter;  // more tasks it waits for, each of which must succeed
        QStringList optionalInputs;  // arguments left out when no such file is there at its start
        // In the chain of a unit compiled in parts (minGWSummaryStep), the index of the chain's last
        // task: what the task says is the build's only when that succeeded, and its failure is not
        // the build's (the unit is compiled again whole).
        int chainEnd = -1;
        std::unique_ptr<SpawnedTool> process;
        QString output;
        int exitCode = 0;
        bool finished = false;
    };
    // How many parts a link-once unit's optimization is cut into (minGWSummaryStep) by compiler
    // with flags; 0 when it is compiled whole: not optimized, or no whole-program pass with GCC.
    int runtimeParts(const QString &compiler, const QStringList &flags) const;
    // resource, when given, is compiled beside the units (a split build links it afterwards).
    int compileAll(const ToolchainJob &job, const QString &compiler, const MinGWBuildPlan &plan, const QString &cacheFolder,
                   ToolchainOutputParser &parser, ToolchainReporter &reporter, bool *timedOut, QStringList *objects,
                   Task *resource = nullptr);
    int runTasks(std::vector<Task> &tasks, ToolchainOutputParser &parser, ToolchainReporter &reporter, bool *timedOut);
    // The lock of the cache entry at path for this build to make it, once no other build makes
    // it (waited for meanwhile, within the build's time limit); null when the build was stopped
    // or ran out of time waiting.
    std::unique_ptr<QLockFile> claimEntry(const QString &path, ToolchainReporter &reporter, bool *timedOut);
    int linkUnits(const ToolchainJob &job, const QString &compiler, const MinGWBuildPlan &plan, QStringList objects,
                  const QStringList &libraries, const QString &cacheFolder, ToolchainOutputParser &parser,
                  ToolchainReporter &reporter, bool *timedOut);

    QString m_configuredPrefix;
    int m_timeLimit = TimeLimitSeconds;
    int m_seconds = 0;  // the seconds waited for tools in this build
    SpawnedTool *m_process = nullptr;
    QMutex m_processesLock;  // stop() may come from another thread
    QList<SpawnedTool *> m_processes;
    std::unique_ptr<SpawnedTool> m_waitingLinker;  // under m_processesLock; ld.lld (quickLinker)
    bool m_stopped = false;
    bool m_timedOut = false;
    QStringList m_objectsOfFailedLink;  // the cache's objects the last build's failed link read
    QStringList m_wholeOnly;  // compilers whose parts failed once: their link-once units are compiled whole
};
