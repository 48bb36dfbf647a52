#pragma once

#include "MinGWBuildGraph.h"
#include "MinGWBuildPlan.h"
#include "ToolchainDriver.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <memory>
#include <vector>

class QLockFile;
class SpawnedTool;
class ObjectCache;
class ToolchainOutputParser;
struct MinGWTools;

// Builds a program with the MinGW-w64 tool chain: finds the tools of the job's platform, writes
// the resource script, makes the build's graph (MinGWBuildGraph.h), answering what it asks of the
// object cache, and runs the graph's nodes with windres and g++ directly (no shell), feeding their
// output to the message mapping. The intermediate files live in the user's private build folder of
// the project.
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
    // What a build works from, once its tools and folders are known.
    struct Setup
    {
        ToolchainJob job;     // as built: static where the tools' DLLs are not beside the program
        QString compiler;
        QString resourceCompiler;
        QString buildFolder;
        const ObjectCache *cache = nullptr;  // the build's one object cache
        ProgramVersionInfo info;
        QStringList libraries;
        MinGWBuildPlan plan;
    };
    // A node of the graph as it runs.
    struct Task
    {
        MinGWNode node;
        BuildStep step;       // as started: the header forced ahead, missing optional inputs left out
        int header = -1;      // the node making the header it reads (the lean unit's retry: another)
        QString forced;
        QString leanUnit;
        bool retried = false;
        bool quick = false;   // the link, run by ld.lld: what it says is not the build's
        bool announced = false;  // its step's line was said
        bool finished = false;
        bool reported = false;
        std::unique_ptr<SpawnedTool> process;
        QString output;
        int exitCode = 0;
    };
    struct Run;

    Setup setUp(const ToolchainJob &job, const MinGWTools &tools, const QString &buildFolder) const;
    // The build's graph and runs it; the exit code of the build.
    int buildGraph(const Setup &setup, ToolchainOutputParser &parser, ToolchainReporter &reporter, bool *timedOut);
    // The graph, the questions it asks answered from the cache (its locks kept in making); false
    // when the build was stopped or ran out of time waiting for a lock.
    bool planGraph(const Setup &setup, ToolchainReporter &reporter, MinGWBuildGraph *graph,
                   std::vector<std::unique_ptr<QLockFile>> *making, bool *timedOut);
    bool answer(const Setup &setup, const MinGWCacheQuestion &question, ToolchainReporter &reporter,
                MinGWCacheAnswers *answers, std::vector<std::unique_ptr<QLockFile>> *making, bool *timedOut);
    QString resourceKey(const Setup &setup) const;
    // What a build learns from a failed lean unit, read from the run's results.
    void learnFromLeanUnits(const Setup &setup, const MinGWBuildGraph &graph, const std::vector<Task> &tasks,
                            bool timedOut) const;
    // The output check and what the build leaves; false when it failed.
    bool finishBuild(const Setup &setup, int exitCode, bool timedOut, ToolchainOutputParser &parser,
                     ToolchainReporter &reporter);
    // LLVM's linker, when there is one and GNU ld is not asked for.
    static QString quickLinker();
    // The link run by LLVM's linker (empty program when it cannot).
    BuildStep quickLinkStep(const Setup &setup, const Task &link) const;
    // Starts the linker of a split build ahead of its objects (m_waitingLinker): loading LLVM
    // takes it some 70 ms before it reads an argument, which it then spends while the units
    // compile, and it waits for the rest of its line on its input.
    void startWaitingLinker(const ToolchainJob &job);
    void dropWaitingLinker();
    ProgramVersionInfo versionInfo(const ToolchainJob &job) const;
    // How many parts a link-once unit's optimization is cut into (minGWSummaryStep) by compiler
    // with flags; 0 when it is compiled whole: not optimized, or no whole-program pass with GCC.
    int runtimeParts(const QString &compiler, const QStringList &flags) const;
    // The one runner: every tool of a build starts here, in the order the graph's edges allow.
    int runTasks(const Setup &setup, const MinGWBuildGraph &graph, std::vector<Task> &tasks,
                 ToolchainOutputParser &parser, ToolchainReporter &reporter, bool *timedOut);
    // Starts the task when the nodes it waits for allow, or settles it without a tool; true when
    // it started or settled.
    bool startTask(Run &run, size_t index);
    bool waiting(const Run &run, size_t index) const;
    void launch(Run &run, Task &task);
    void finishTask(Run &run, Task &task);
    static void retry(Task &task, const BuildStep &step, const QString &forced, int header);
    static void keepResult(Run &run, Task &task);
    // Reports the tasks of each stage whose tasks all finished, in their order.
    void reportStages(Run &run);
    void reportTask(Run &run, Task &task);
    // The exit code of the tasks given (their indexes below end, or those a gate waits for).
    static int exitOf(const std::vector<Task> &tasks, const std::vector<size_t> &indexes);
    // The lock of the cache entry at path for this build to make it, once no other build makes
    // it (waited for meanwhile, within the build's time limit); null when the build was stopped
    // or ran out of time waiting.
    std::unique_ptr<QLockFile> claimEntry(const QString &path, ToolchainReporter &reporter, bool *timedOut);

    QString m_configuredPrefix;
    int m_timeLimit = TimeLimitSeconds;
    int m_seconds = 0;  // the seconds waited for tools in this build
    QMutex m_processesLock;  // stop() may come from another thread
    QList<SpawnedTool *> m_processes;
    std::vector<std::unique_ptr<QLockFile>> *m_making = nullptr;  // the locks of the entries this build makes
    std::unique_ptr<SpawnedTool> m_waitingLinker;  // under m_processesLock; ld.lld (quickLinker)
    bool m_stopped = false;
    bool m_timedOut = false;
    QStringList m_objectsOfFailedLink;  // the cache's objects the last build's failed link read
    QStringList m_wholeOnly;  // compilers whose parts failed once: their link-once units are compiled whole
};
