#include "MinGWDriver.h"

#include "ErrorLog.h"
#include "JsEngineFiles.h"
#include "LinkLineCache.h"
#include "ObjectCache.h"
#include "PrivateBuildFolder.h"
#include "Processors.h"
#include "SafeFiles.h"
#include "SettingsKeys.h"
#include "ShortImportCache.h"
#include "SpawnedTool.h"
#include "TextFile.h"
#include "ToolchainLocator.h"
#include "ToolchainOutput.h"
#include "WindowKind.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Takes what a tool says and shows none of it.
class SilentReporter : public ToolchainReporter
{
public:
    void output(const QString &) override {}
    void progress(int, const QString &) override {}
    void error(const QString &, int) override {}
};

QString decodeOutput(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    return text.contains(QChar::ReplacementCharacter) ? QString::fromLocal8Bit(bytes) : text;
}

// A compiled header of the cache beside its header, linked, else copied.
bool placeCompiledHeader(const QString &cached, const QString &compiled)
{
    return QFile::link(cached, compiled) || QFile::copy(cached, compiled);
}

// The environment of the build's tools.
QProcessEnvironment toolEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // GCC then quotes names with ASCII quotes, which the message mapping reads.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    return environment;
}

// The assembly a compile wrote, rewritten in place with its sections link-once.
bool makeLinkOnce(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const QByteArray rewritten = linkOnceSections(file.readAll());
    return file.seek(0) && file.write(rewritten) == rewritten.size() && file.resize(rewritten.size());
}

// The header forced ahead of a compile's source (-include before its -c or -S).
void forceHeader(QStringList *arguments, const QString &header)
{
    int source = arguments->indexOf(QStringLiteral("-c"));
    if (source < 0)
        source = arguments->indexOf(QStringLiteral("-S"));
    arguments->insert(source, header);
    arguments->insert(source, QStringLiteral("-include"));
}

// The units of a build folder that did not compile against the lean header.
QString fullHeaderList(const ToolchainJob &job)
{
    return job.buildFolder + QStringLiteral("/.nq_full_header_units");
}

} // namespace

MinGWDriver::MinGWDriver(const QString &configuredPrefix) : m_configuredPrefix(configuredPrefix)
{
    // A machine that builds many programs at once (a test run) may give its builds more time.
    bool ok = false;
    const int configured = qEnvironmentVariableIntValue("NARVO_MINGW_TIME_LIMIT", &ok);
    if (ok && configured > 0)
        m_timeLimit = configured;
}

MinGWDriver::~MinGWDriver() = default;

ProgramVersionInfo MinGWDriver::versionInfo(const ToolchainJob &job) const
{
    QString projectName = job.projectName;
    if (projectName.isEmpty())
        projectName = QFileInfo(job.projectPath).baseName();
    if (projectName.isEmpty())
        projectName = QStringLiteral("NQProgram");
    QSettings settings(NQ::Settings::organisation(), NQ::Settings::application());
    settings.beginGroup(NQ::Settings::programInformationGroup(projectName));
    ProgramVersionInfo info;
    info.productName = settings.value(NQ::Settings::productName(), projectName).toString();
    info.fileDescription = settings.value(NQ::Settings::fileDescription()).toString();
    info.companyName = settings.value(NQ::Settings::companyName()).toString();
    info.copyright = settings.value(NQ::Settings::copyright()).toString();
    info.version = settings.value(NQ::Settings::programVersion(), QStringLiteral("1.0.0.0")).toString();
    info.internalName = projectName;
    info.originalFilename = QFileInfo(job.executablePath).fileName();
    if (!job.windowIcon.isEmpty() && QFileInfo::exists(job.windowIcon))
        info.iconPath = QFileInfo(job.windowIcon).absoluteFilePath();
    return info;
}

bool MinGWDriver::build(const ToolchainJob &job, ToolchainReporter &reporter)
{
    m_stopped = false;
    m_timedOut = false;
    m_objectsOfFailedLink.clear();
    // Back ends whose programs need a library this build takes no inputs for stop before any
    // tool runs.
    if (const char *refusal = job.windowKind->mingwRefusal) {
        reporter.error(QString::fromUtf8(refusal), 0);
        return false;
    }
    m_seconds = 0;
    const QString pathVariable = QProcessEnvironment::systemEnvironment().value(QStringLiteral("PATH"));
    const MinGWTools tools = findMinGWTools(job.platform, m_configuredPrefix, pathVariable);
    reporter.output(QStringLiteral("MinGW 路径: %1").arg(tools.found() ? tools.compiler : QStringLiteral("未找到")));
    if (!tools.found()) {
        reporter.error(QStringLiteral("未找到 MinGW 编译器。\n\n请运行 tools/copy_mingw.bat 复制编译器，\n或确保 MinGW 已添加到系统 PATH。"), 0);
        return false;
    }

    QString folderProblem;
    const QString buildFolder = privateBuildFolder(job.buildFolder, &folderProblem);
    if (!folderProblem.isEmpty())
        reporter.output(folderProblem);
    ToolchainOutputParser parser(ToolchainOutputParser::Dialect::Gcc, job.commandBindings, job.mainSourcePath,
                                 job.lineMap, reporter);
    const auto fail = [&](int code, const QString &line) {
        reporter.output(line);
        parser.processFinished(code);
        reporter.error(QStringLiteral("MinGW 编译失败，退出代码: %1").arg(code), 0);
        return false;
    };
    if (!QFileInfo(tools.compiler).isExecutable())
        return fail(MinGWCompilerMissing, QStringLiteral("[FATAL ERROR] g++.exe not found at: %1").arg(tools.compiler));
    if (buildFolder.isEmpty() || !QDir().mkpath(QFileInfo(job.executablePath).absolutePath()))
        return fail(MinGWBuildFolderUnreachable,
                    QStringLiteral("[ERROR] Cannot change to build directory: %1")
                        .arg(buildFolder.isEmpty() ? folderProblem : QFileInfo(job.executablePath).absolutePath()));
    reporter.output(QStringLiteral("编译目录: %1").arg(buildFolder));
    for (const QString &name : QDir(buildFolder).entryList({QStringLiteral("*.o"), QStringLiteral("*.res")}, QDir::Files))
        QFile::remove(buildFolder + QLatin1Char('/') + name);

    Setup setup = setUp(job, tools, buildFolder);
    // One cache for the build: its folders and its seed found once, what it met of the seed its own.
    const ObjectCache cache(ObjectCache::folderFor(buildFolder));
    setup.cache = &cache;
    reporter.progress(70, QStringLiteral("正在调用 MinGW 编译器..."));
    const auto linkerDropped = qScopeGuard([this] { dropWaitingLinker(); });
    bool timedOut = false;
    const int exitCode = buildGraph(setup, parser, reporter, &timedOut);
    // Said once a build, whichever of its takes met the refused set.
    if (!cache.seedRefusal().isEmpty())
        reporter.output(cache.seedRefusal());
    return finishBuild(setup, exitCode, timedOut, parser, reporter);
}

MinGWDriver::Setup MinGWDriver::setUp(const ToolchainJob &job, const MinGWTools &tools, const QString &buildFolder) const
{
    Setup setup;
    setup.compiler = tools.compiler;
    setup.resourceCompiler = tools.resourceCompiler;
    setup.buildFolder = buildFolder;
    setup.info = versionInfo(job);
    const QString manifest = buildFolder + QStringLiteral("/app.manifest");
    if (writeFile(manifest, programManifest()))
        setup.info.manifestPath = manifest;
    QString resourceScript = buildFolder + QStringLiteral("/app_resource.rc");
    if (tools.resourceCompiler.isEmpty() || !writeFile(resourceScript, minGWResourceScript(setup.info).toUtf8()))
        resourceScript.clear();

    // The libraries a program asks for by pragma: in a split build they sit in the units (the
    // runtime's zlib in the framework unit), not in the main file.
    QString runtimeText;
    for (const QString &path : QStringList{job.mainSourcePath} + job.units) {
        QFile source(path);
        if (source.open(QIODevice::ReadOnly))
            runtimeText += QString::fromUtf8(source.readAll());
    }
    setup.job = job;
#ifndef Q_OS_WIN
    // Without -static the program needs the MinGW runtime DLLs beside it, which are not there.
    setup.job.staticLink = true;
#endif
    setup.libraries = minGWLibraries(runtimeText, job.linkLibraries);
    setup.plan = makeMinGWBuildPlan(setup.job, tools.compiler, tools.resourceCompiler, buildFolder, resourceScript,
                                    setup.libraries);
    return setup;
}

bool MinGWDriver::finishBuild(const Setup &setup, int exitCode, bool timedOut, ToolchainOutputParser &parser,
                              ToolchainReporter &reporter)
{
    m_timedOut = timedOut;
    if (timedOut) {
        reporter.error(QStringLiteral("MinGW 编译超时（%1秒）").arg(m_timeLimit), 0);
        return false;
    }
    setup.cache->prune();
    const QStringList leftOver{QStringLiteral("*.o"), QStringLiteral("*.rc"), QStringLiteral("*.manifest")};
    for (const QString &name : QDir(setup.buildFolder).entryList(leftOver, QDir::Files))
        QFile::remove(setup.buildFolder + QLatin1Char('/') + name);
    parser.processFinished(exitCode);
    if (exitCode != 0) {
        reporter.error(QStringLiteral("MinGW 编译失败，退出代码: %1").arg(exitCode), 0);
        return false;
    }
    const QString &output = setup.plan.outputPath;
    const bool produced = QFileInfo(output).isFile();
    reporter.output(QStringLiteral("输出文件路径: %1").arg(output));
    reporter.output(QStringLiteral("文件存在检查: %1").arg(produced ? QStringLiteral("是") : QStringLiteral("否")));
    if (!produced) {
        reporter.error(QStringLiteral("编译器返回成功但输出文件未生成：%1").arg(output), 0);
        return false;
    }
    const ToolchainJob &job = setup.job;
    if (job.usesJsEngine && !job.jsEngineRoot.isEmpty() && !job.jsEngineFromSources) {
        const QString folder = QFileInfo(output).absolutePath();
        const int copied = copyJsEngineDlls(job.jsEngineRoot, folder);
        if (copied == 0)
            reporter.output(QStringLiteral("★ 未在 QuickJS 目录找到 .dll（可放在 lib/、runtime/ 或根目录）"));
        else
            reporter.output(QStringLiteral("★ QuickJS 运行库已从 %1 复制到 Narvo 项目 build 目录（%2 个 DLL）：%3")
                                .arg(job.jsEngineRoot)
                                .arg(copied)
                                .arg(QFileInfo(folder).canonicalFilePath()));
    }
    return true;
}

// The script names the icon and the manifest by path: their bytes are part of the key. The object
// is the tool's, of the platform's machine.
QString MinGWDriver::resourceKey(const Setup &setup) const
{
    QStringList inputs{QStringLiteral("windres"), setup.resourceCompiler, setup.job.platform};
    for (const QString &path : {setup.info.iconPath, setup.info.manifestPath}) {
        // The icon is the project's: read bounded, a FIFO or a device not at all.
        QByteArray bytes;
        QString error;
        if (!path.isEmpty() && TextFile::readBytes(path, &bytes, &error))
            inputs << QString::number(qHash(bytes, 0));
    }
    return ObjectCache::unitKey(inputs, setup.plan.resourceScript);
}

int MinGWDriver::buildGraph(const Setup &setup, ToolchainOutputParser &parser, ToolchainReporter &reporter,
                            bool *timedOut)
{
    MinGWBuildGraph graph;
    std::vector<std::unique_ptr<QLockFile>> making;
    if (!planGraph(setup, reporter, &graph, &making, timedOut)) {
        reporter.output(QStringLiteral("[COMPILE_EXIT_CODE] 1"));
        return 1;
    }
    std::vector<Task> tasks(graph.nodes.size());
    for (size_t i = 0; i < tasks.size(); ++i) {
        tasks[i].node = graph.nodes[i];
        tasks[i].step = tasks[i].node.step;
        tasks[i].header = tasks[i].node.header;
        tasks[i].forced = tasks[i].node.forced;
        tasks[i].leanUnit = tasks[i].node.leanUnit;
    }
    m_making = &making;
    const int exitCode = runTasks(setup, graph, tasks, parser, reporter, timedOut);
    m_making = nullptr;
    for (const QString &work : qAsConst(graph.chainWork)) {
        const QFileInfo file(work);
        for (const QString &name : file.dir().entryList({file.fileName() + QStringLiteral(".*")}, QDir::Files))
            QFile::remove(file.dir().filePath(name));
    }
    learnFromLeanUnits(setup, graph, tasks, *timedOut);
    bool compiled = true;
    for (const Task &task : tasks) {
        if (task.node.stage < graph.compileStage && (!task.finished || task.exitCode != 0))
            compiled = false;
        if (task.node.kind == MinGWNodeKind::Link && task.announced && task.exitCode != 0 && !*timedOut && !m_stopped)
            m_objectsOfFailedLink = graph.cachedObjects;
    }
    if (compiled)
        reporter.output(QStringLiteral("[COMPILE_EXIT_CODE] %1").arg(exitCode));
    return exitCode;
}

bool MinGWDriver::planGraph(const Setup &setup, ToolchainReporter &reporter, MinGWBuildGraph *graph,
                            std::vector<std::unique_ptr<QLockFile>> *making, bool *timedOut)
{
    const ToolchainJob &job = setup.job;
    MinGWGraphInput input;
    input.job = job;
    input.plan = setup.plan;
    input.libraries = setup.libraries;
    input.cacheFolder = setup.cache->folder();
    input.partSuffix = ObjectCache::partPath(QString());
    input.headerAtOnceUnits = HeaderAtOnceUnits;
    input.keys = minGWEntryKeys(job, setup.compiler);
    if (!setup.plan.resourceScript.isEmpty())
        input.keys.insert(setup.plan.resourceScript, resourceKey(setup));
    // The units that did not compile against the lean header read the framework header.
    QFile list(fullHeaderList(job));
    if (!job.leanFrameworkHeader.isEmpty() && list.open(QIODevice::ReadOnly))
        input.fullHeaderUnits = QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A compiled header is linked beside its header only when taken from the cache: a stale link
    // is removed first, so one can never stand in for another.
    for (const QString &header : {job.leanFrameworkHeader, job.frameworkHeader, job.precompiledHeader}) {
        if (!header.isEmpty())
            QFile::remove(header + QStringLiteral(".gch"));
    }
    MinGWCacheAnswers answers;
    bool enginesTold = false;
    bool objectsTold = false;
    for (;;) {
        *graph = makeMinGWBuildGraph(input, answers);
        const MinGWCacheQuestion &question = graph->question;
        if (!enginesTold && question.kind != MinGWCacheQuestion::Resource) {
            enginesTold = true;
            for (const MinGWNode &node : graph->nodes) {
                if (node.kind == MinGWNodeKind::Engine && node.state == MinGWEntryState::Taken)
                    reporter.output(QStringLiteral("[G++] JavaScript engine object is up to date: %1")
                                        .arg(setup.plan.engineObjects.at(node.engine).object));
            }
        }
        if (!objectsTold && (graph->complete() || question.kind >= MinGWCacheQuestion::Header)) {
            objectsTold = true;
            for (const MinGWNode &node : graph->nodes) {
                if (node.kind == MinGWNodeKind::Unit && node.state == MinGWEntryState::Taken)
                    reporter.output(QStringLiteral("[G++] %1 unchanged, object reused").arg(node.name));
            }
        }
        if (graph->complete())
            return true;
        if (!answer(setup, question, reporter, &answers, making, timedOut))
            return false;
    }
}

bool MinGWDriver::answer(const Setup &setup, const MinGWCacheQuestion &question, ToolchainReporter &reporter,
                         MinGWCacheAnswers *answers, std::vector<std::unique_ptr<QLockFile>> *making, bool *timedOut)
{
    const ObjectCache &cache = *setup.cache;
    // A header taken is linked beside its header in the build folder ("pch.h.gch").
    const auto takeHeader = [&] {
        if (!cache.takeHeader(question.key))
            return MinGWHeaderAnswer::Missing;
        if (!placeCompiledHeader(question.entry, question.file + QStringLiteral(".gch")))
            return MinGWHeaderAnswer::Unplaced;
        reporter.output(QStringLiteral("[G++] %1 unchanged, precompiled header reused").arg(QFileInfo(question.file).fileName()));
        return MinGWHeaderAnswer::Placed;
    };
    switch (question.kind) {
    case MinGWCacheQuestion::Resource: {
        const bool taken = cache.take(question.key) && QFile::copy(question.entry, setup.plan.resourceObject);
        if (taken) {
            reporter.output(setup.plan.resourceStep.before);
            reporter.output(QStringLiteral("[WINDRES] resource unchanged, object reused"));
        }
        answers->resource = taken ? 1 : 0;
        return true;
    }
    case MinGWCacheQuestion::Object:
        answers->objects.insert(question.key, cache.take(question.key));
        return true;
    case MinGWCacheQuestion::Header:
        answers->headers.insert(question.key, takeHeader());
        return true;
    case MinGWCacheQuestion::Sighting:
        answers->sightings.insert(question.key, cache.sightedBefore(question.key));
        return true;
    case MinGWCacheQuestion::RuntimeParts:
        answers->runtimeParts = runtimeParts(setup.compiler, minGWCompileFlags(setup.job));
        return true;
    case MinGWCacheQuestion::ClaimObject:
    case MinGWCacheQuestion::ClaimHeader:
    case MinGWCacheQuestion::None:
        break;
    }
    // What another build is making is waited for and then taken; what this build makes stays
    // locked until it is in the cache.
    std::unique_ptr<QLockFile> lock = claimEntry(question.entry, reporter, timedOut);
    if (!lock)
        return false;
    bool taken = false;
    if (question.kind == MinGWCacheQuestion::ClaimObject) {
        taken = cache.take(question.key);
        answers->claimedObjects.insert(question.key, taken);
    } else {
        const MinGWHeaderAnswer held = takeHeader();
        taken = held != MinGWHeaderAnswer::Missing;
        answers->claimedHeaders.insert(question.key, held);
    }
    if (!taken)
        making->push_back(std::move(lock));
    return true;
}

// A lean header that GCC cannot make (a header of "pch.h" needs one it leaves out) would be tried
// again on every build, and a unit that named what the lean header leaves out would fail against
// it every time: their units read the framework header from the next build on.
void MinGWDriver::learnFromLeanUnits(const Setup &setup, const MinGWBuildGraph &graph, const std::vector<Task> &tasks,
                                     bool timedOut) const
{
    const QStringList &needFull = graph.fullHeaderUnits;
    QStringList learnt;
    for (const Task &task : tasks) {
        if (task.retried && task.node.kind != MinGWNodeKind::Link && task.exitCode == 0 && !needFull.contains(task.leanUnit))
            learnt.append(task.leanUnit);
    }
    const Task *leanMaker = graph.leanHeaderMaker >= 0 ? &tasks[size_t(graph.leanHeaderMaker)] : nullptr;
    if (leanMaker && leanMaker->finished && leanMaker->exitCode != 0 && !timedOut && !m_stopped) {
        for (const QString &name : graph.leanUnits) {
            if (!learnt.contains(name))
                learnt.append(name);
        }
    }
    if (learnt.isEmpty())
        return;
    SafeFiles::write(fullHeaderList(setup.job), (needFull + learnt).join(QLatin1Char('\n')).toUtf8() + '\n');
    // The framework header is made on the next build that needs it, not the one after.
    if (!graph.fullHeaderServed)
        setup.cache->sightedBefore(graph.fullHeaderKey);
}

int MinGWDriver::runtimeParts(const QString &compiler, const QStringList &flags) const
{
    if (!flags.contains(QStringLiteral("-O2")) || m_wholeOnly.contains(compiler))
        return 0;
    // Whether GCC has its whole-program compiler, asked once per compiler (as it stands on disk)
    // in a process.
    static QMutex lock;
    static QHash<QString, bool> known;
    const QFileInfo file(compiler);
    const QString key = QStringLiteral("%1|%2|%3").arg(file.canonicalFilePath()).arg(file.size()).arg(ObjectCache::modifiedTime(compiler));
    QMutexLocker locker(&lock);
    auto found = known.find(key);
    if (found == known.end()) {
        SpawnedTool query;
        query.start(compiler, {QStringLiteral("-print-prog-name=lto1")});
        bool has = false;
        if (query.waitForFinished(10000) && query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0) {
            const QFileInfo program(QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed());
            has = program.isAbsolute() && program.isFile();
        }
        query.killGroup();
        found = known.insert(key, has);
    }
    if (!found.value())
        return 0;
    // A part for each processor, and at least two: the parts together take about as long as the
    // whole, and the front end runs beside the other units' compiles.
    return qBound(2, usableProcessors(), 8);
}

std::unique_ptr<QLockFile> MinGWDriver::claimEntry(const QString &path, ToolchainReporter &reporter, bool *timedOut)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    // A compile outlasts any age a lock could be given: one is stale only when its build is gone.
    lock->setStaleLockTime(0);
    if (!SafeFiles::clearLockPath(path + QStringLiteral(".lock"))) {
        reporter.output(QStringLiteral("[G++] %1.lock is no file and cannot be removed: made without a lock")
                            .arg(QFileInfo(path).fileName()));
        return lock;
    }
    if (lock->tryLock(0))
        return lock;
    // No lock can be had there (a cache folder the user cannot write): made here, as without one.
    if (lock->error() != QLockFile::LockFailedError)
        return lock;
    reporter.output(QStringLiteral("[G++] %1 is being made by another build: waiting for it").arg(QFileInfo(path).fileName()));
    QElapsedTimer clock;
    clock.start();
    const qint64 start = m_seconds;
    while (!m_stopped) {
        if (lock->tryLock(100) || lock->error() != QLockFile::LockFailedError)
            return lock;
        m_seconds = int(start + clock.elapsed() / 1000);
        if (m_seconds >= m_timeLimit) {
            *timedOut = true;
            return nullptr;
        }
        // A queued stop() arrives here.
        QCoreApplication::sendPostedEvents();
    }
    return nullptr;
}

// A run of the graph's tasks.
struct MinGWDriver::Run
{
    Run(const Setup &setup, const MinGWBuildGraph &graph, std::vector<Task> &tasks, ToolchainOutputParser &parser,
        ToolchainReporter &reporter, bool *timedOut)
        : setup(setup), graph(graph), tasks(tasks), parser(parser), reporter(reporter), timedOut(timedOut)
    {
    }

    const Setup &setup;
    const MinGWBuildGraph &graph;
    std::vector<Task> &tasks;
    ToolchainOutputParser &parser;
    ToolchainReporter &reporter;
    bool *timedOut;
    const int parallel = usableProcessors();
    const QProcessEnvironment environment = toolEnvironment();
    QEventLoop loop;
    int running = 0;
};

// At most one tool per processor at a time, each started once the nodes it waits for allow. What
// each tool printed goes to the message mapping stage by stage, in the order of the nodes, whatever
// order they finished in; a precompiled header's tool's output is not shown, and its failure fails
// nothing (its units read the header as text). The time limit is the build's: when it runs out,
// or the build is stopped, every tool ends at once.
int MinGWDriver::runTasks(const Setup &setup, const MinGWBuildGraph &graph, std::vector<Task> &tasks,
                          ToolchainOutputParser &parser, ToolchainReporter &reporter, bool *timedOut)
{
    Run run(setup, graph, tasks, parser, reporter, timedOut);
    if (std::any_of(tasks.begin(), tasks.end(), [](const Task &task) { return task.node.kind == MinGWNodeKind::Link; }))
        startWaitingLinker(setup.job);
    QTimer tick;
    tick.setInterval(100);
    QObject::connect(&tick, &QTimer::timeout, &run.loop, &QEventLoop::quit);
    tick.start();
    QElapsedTimer clock;
    clock.start();
    qint64 counted = 0;
    while (true) {
        bool moved = false;
        for (size_t i = 0; i < tasks.size() && run.running < run.parallel && !m_stopped && !*timedOut; ++i)
            moved = startTask(run, i) || moved;
        if (run.running == 0) {
            if (!moved || m_stopped || *timedOut)
                break;
            reportStages(run);
            continue;
        }
        run.loop.exec();
        for (Task &task : tasks) {
            if (task.process && !task.finished && task.process->state() == QProcess::NotRunning)
                finishTask(run, task);
        }
        reportStages(run);
        while (clock.elapsed() - counted >= 1000) {
            counted += 1000;
            ++m_seconds;
            reporter.progress(qMin(90, 70 + m_seconds / 6), QStringLiteral("MinGW 编译中... (%1秒)").arg(m_seconds));
        }
        // A queued stop() arrives here.
        QCoreApplication::sendPostedEvents();
        if (m_seconds >= m_timeLimit && !*timedOut) {
            *timedOut = true;
            for (Task &task : tasks) {
                if (task.process && !task.finished)
                    task.process->killGroup();
            }
        }
    }
    {
        QMutexLocker lock(&m_processesLock);
        m_processes.clear();
    }
    if (*timedOut || m_stopped)
        return 1;
    reportStages(run);
    std::vector<size_t> all(tasks.size());
    std::iota(all.begin(), all.end(), size_t(0));
    return exitOf(tasks, all);
}

bool MinGWDriver::waiting(const Run &run, size_t index) const
{
    const Task &task = run.tasks[index];
    const auto unfinished = [&](size_t other) { return !run.tasks[other].finished; };
    if (task.node.gate) {
        const std::vector<size_t> waits = minGWGateWaits(run.graph.nodes, index);
        if (std::any_of(waits.begin(), waits.end(), unfinished))
            return true;
    }
    if (std::any_of(task.node.after.begin(), task.node.after.end(), [&](int other) { return unfinished(size_t(other)); }))
        return true;
    return task.header >= 0 && unfinished(size_t(task.header));
}

bool MinGWDriver::startTask(Run &run, size_t index)
{
    Task &task = run.tasks[index];
    if (task.process || task.finished || waiting(run, index))
        return false;
    const MinGWNode &node = task.node;
    const auto settle = [&](int code) {
        task.exitCode = code;
        task.finished = true;
        return true;
    };
    if (node.gate) {
        const int before = exitOf(run.tasks, minGWGateWaits(run.graph.nodes, index));
        if (before != 0)
            return settle(before);
        // Compiled whole only when its chain failed after the front end.
        if (node.wholeAfterFront >= 0
            && (run.tasks[size_t(node.wholeAfterFront)].exitCode != 0 || run.tasks[size_t(node.wholeAfterEnd)].exitCode == 0))
            return settle(0);
    }
    for (const int other : node.after) {
        if (run.tasks[size_t(other)].exitCode != 0)
            return settle(run.tasks[size_t(other)].exitCode);
    }
    if (task.step.program.isEmpty())
        return settle(0);
    if (!node.optionalInputs.isEmpty()) {
        // What is not there is left out; a task with none of them has nothing to do, which fails
        // it when it is to make an entry.
        int there = 0;
        for (const QString &input : node.optionalInputs) {
            if (QFileInfo::exists(input))
                ++there;
            else
                task.step.arguments.removeAll(input);
        }
        if (there == 0)
            return settle(node.part.isEmpty() ? 0 : 1);
    }
    // A unit whose lean header could not be made reads every header as it stands: a failure then
    // is the unit's own.
    const bool headerFailed = task.header >= 0 && run.tasks[size_t(task.header)].exitCode != 0;
    if (!task.forced.isEmpty() && headerFailed && !task.retried)
        task.leanUnit.clear();
    const bool forcedThere = node.wholeAfterFront >= 0 ? QFileInfo::exists(task.forced + QStringLiteral(".gch")) : !headerFailed;
    if (!task.forced.isEmpty() && forcedThere)
        forceHeader(&task.step.arguments, task.forced);
    launch(run, task);
    return true;
}

void MinGWDriver::launch(Run &run, Task &task)
{
    const MinGWNode &node = task.node;
    if (node.engine >= 0) {
        // A compile that stops half-way must not leave a stamp that vouches for its object.
        const QString &object = run.setup.plan.engineObjects.at(node.engine).object;
        QFile::remove(object + QStringLiteral(".stamp"));
        QDir().mkpath(QFileInfo(object).absolutePath());
    }
    if (node.wholeAfterFront >= 0 && !node.assembly.isEmpty()) {
        // As it is from now on with this compiler.
        m_wholeOnly.append(run.setup.compiler);
        run.reporter.output(QStringLiteral("[G++] %1 compiled whole").arg(QFileInfo(node.source).fileName()));
    }
    if (!task.announced)
        run.reporter.output(task.step.before);
    task.announced = true;
    if (!node.removedFirst.isEmpty())
        QFile::remove(node.removedFirst);
    std::unique_ptr<SpawnedTool> waiting;
    if (node.kind == MinGWNodeKind::Link && !task.retried) {
        // The objects are in the cache: no other build waits for this one's locks any more.
        if (m_making)
            m_making->clear();
        const BuildStep quick = quickLinkStep(run.setup, task);
        if (!quick.program.isEmpty()) {
            task.step = quick;
            task.quick = true;
            QMutexLocker lock(&m_processesLock);
            waiting = std::move(m_waitingLinker);
        }
    }
    // A tool started ahead for the step is handed its arguments; one that does not take them is
    // replaced by a fresh start.
    if (waiting && (waiting->state() != QProcess::Running || !waiting->writeInput(gnuResponseFileText(task.step.arguments))))
        waiting.reset();
    const bool handedOver = waiting != nullptr;
    task.process = handedOver ? std::move(waiting) : std::make_unique<SpawnedTool>();
    task.process->setFinishedHandler([&run] { run.loop.quit(); });
    {
        QMutexLocker lock(&m_processesLock);
        m_processes.append(task.process.get());
    }
    if (handedOver) {
        task.process->closeInput();
    } else {
        task.process->setProcessEnvironment(run.environment);
        task.process->start(task.step.program, task.step.arguments);
    }
    ++run.running;
}

void MinGWDriver::finishTask(Run &run, Task &task)
{
    SpawnedTool &process = *task.process;
    task.output = decodeOutput(process.readAllStandardOutput());
    process.killGroup();
    task.exitCode = process.exitCode();
    const bool alone = task.node.kind == MinGWNodeKind::Engine || task.node.kind == MinGWNodeKind::Link
        || (task.node.kind == MinGWNodeKind::Resource && task.node.stage < run.graph.compileStage);
    if (process.error() == QProcess::FailedToStart) {
        const QString line = QStringLiteral("%1: %2").arg(task.step.program, process.errorString());
        if (alone)
            run.reporter.output(line);
        else
            task.output += line + QLatin1Char('\n');
        task.exitCode = 255;
    } else if ((m_stopped || *run.timedOut || process.exitStatus() == QProcess::CrashExit) && task.exitCode == 0) {
        task.exitCode = 1;
    }
    --run.running;
    {
        QMutexLocker lock(&m_processesLock);
        m_processes.removeOne(task.process.get());
    }
    if (task.quick && (task.exitCode != 0 || !QFileInfo(run.setup.job.executablePath).isFile())) {
        // Whatever ld.lld says stays out of the build's messages: GNU ld links as before, with the
        // libraries as they are.
        if (task.exitCode != 0 && !task.output.isEmpty())
            logToolchainSession(QStringLiteral("mingw"), task.output);
        QFile::remove(run.setup.job.executablePath);
        if (m_stopped || *run.timedOut) {
            task.exitCode = 1;
        } else {
            retry(task, task.node.step, QString(), -1);
            return;
        }
    } else if (task.exitCode != 0 && !task.leanUnit.isEmpty() && !task.retried && !m_stopped && !*run.timedOut) {
        // The unit names what the lean header leaves out: compiled again against the framework
        // header, and what it said against the lean one is not the build's.
        QFile::remove(task.node.part);
        retry(task, task.node.step, task.node.retryForced, task.node.retryHeader);
        task.announced = false;
        const QString header = task.forced.isEmpty() ? QStringLiteral("pch.h") : QFileInfo(task.forced).fileName();
        run.reporter.output(QStringLiteral("[G++] %1 compiled again against %2").arg(task.leanUnit, header));
        return;
    }
    task.finished = true;
    keepResult(run, task);
    if (task.exitCode != 0 && !task.output.isEmpty() && task.node.kind != MinGWNodeKind::Header)
        logToolchainSession(QStringLiteral("mingw"), task.output);
}

void MinGWDriver::retry(Task &task, const BuildStep &step, const QString &forced, int header)
{
    task.process.reset();
    task.output.clear();
    task.exitCode = 0;
    task.quick = false;
    task.step = step;
    task.forced = forced;
    task.header = header;
    task.retried = true;
}

// What a finished tool made: an entry stored in the cache, a header's compiled form placed beside
// it, an assembly made link-once.
void MinGWDriver::keepResult(Run &run, Task &task)
{
    const MinGWNode &node = task.node;
    if (!node.part.isEmpty()) {
        if (task.exitCode != 0)
            QFile::remove(node.part);
        else if (!ObjectCache::store(node.part, node.entry))
            task.exitCode = 1;
        if (node.kind == MinGWNodeKind::Header && task.exitCode == 0 && !placeCompiledHeader(node.entry, node.compiled))
            task.exitCode = 1;
    }
    // The assembly of a link-once unit lives until it is assembled, or its compile failed.
    if (!node.assembly.isEmpty()) {
        if (task.exitCode == 0 && !makeLinkOnce(node.assembly)) {
            task.output += QStringLiteral("%1: cannot be rewritten\n").arg(node.assembly);
            task.exitCode = 1;
        }
        if (task.exitCode != 0)
            QFile::remove(node.assembly);
    }
    for (const int other : node.after) {
        if (!run.tasks[size_t(other)].node.assembly.isEmpty())
            QFile::remove(run.tasks[size_t(other)].node.assembly);
    }
}

void MinGWDriver::reportStages(Run &run)
{
    while (true) {
        int stage = std::numeric_limits<int>::max();
        for (const Task &task : run.tasks) {
            if (!task.reported)
                stage = qMin(stage, task.node.stage);
        }
        if (stage == std::numeric_limits<int>::max())
            return;
        for (const Task &task : run.tasks) {
            if (task.node.stage <= stage && !task.finished)
                return;
        }
        for (Task &task : run.tasks) {
            if (task.node.stage == stage)
                reportTask(run, task);
        }
    }
}

// What a task said goes to the message mapping, but a header's and ld.lld's, and a step of a
// chain's only when the chain succeeded; the resource's and the engine's lines follow.
void MinGWDriver::reportTask(Run &run, Task &task)
{
    task.reported = true;
    const MinGWNode &node = task.node;
    const int chainEnd = node.chainEnd;
    if (node.kind != MinGWNodeKind::Header && !task.quick && (chainEnd < 0 || run.tasks[size_t(chainEnd)].exitCode == 0))
        run.parser.feed(task.output);
    if (!task.announced)
        return;
    if (node.kind == MinGWNodeKind::Resource) {
        const BuildStep &step = node.step;
        if (task.exitCode != 0 && !*run.timedOut)
            run.reporter.output(step.onFailure);
        if (task.exitCode == 0) {
            run.reporter.output(step.onSuccess);
            const QString part = ObjectCache::partPath(node.entry);
            if (QFile::copy(run.setup.plan.resourceObject, part))
                ObjectCache::store(part, node.entry);
        }
    } else if (node.kind == MinGWNodeKind::Engine && task.exitCode == 0) {
        const EngineObject &engine = run.setup.plan.engineObjects.at(node.engine);
        if (!writeEngineStamp(engine))
            run.reporter.output(QStringLiteral("[G++] The JavaScript engine object will be compiled again next time: "
                                               "cannot write %1.stamp").arg(engine.object));
    } else if (task.quick && task.exitCode == 0) {
        run.reporter.output(QStringLiteral("[G++] Linked with ld.lld"));
    }
}

// The build's exit code from the tasks given: the first failure's, but a header's (its units read
// it as text) and a chain's step's (the unit is compiled whole), and a failed resource's code
// before any.
int MinGWDriver::exitOf(const std::vector<Task> &tasks, const std::vector<size_t> &indexes)
{
    int first = 0;
    for (const size_t i : indexes) {
        const Task &task = tasks[i];
        if (task.node.kind == MinGWNodeKind::Header || task.node.chainEnd >= 0)
            continue;
        if (task.node.kind == MinGWNodeKind::Resource && task.announced && task.exitCode != 0)
            return task.node.step.failureCode;
        if (first == 0)
            first = task.exitCode;
    }
    return first;
}

// The link run by LLVM's linker when there is one: it takes half the time of GNU ld and drops the
// unused runtime that GNU ld keeps for its unwind tables, and, reading the import libraries in
// their short form, the imports (and DLLs) that only dropped code names.
BuildStep MinGWDriver::quickLinkStep(const Setup &setup, const Task &link) const
{
    const QString lld = quickLinker();
    if (lld.isEmpty())
        return BuildStep();
    const auto runDriver = [](const QString &program, const QStringList &arguments) {
        // A tool like every other of the build: a driver that hangs is ended with what it started.
        SpawnedTool driver;
        driver.start(program, arguments);
        if (!driver.waitForFinished(30000) || driver.exitStatus() != QProcess::NormalExit || driver.exitCode() != 0) {
            driver.killGroup();
            driver.waitForFinished();
            return QString();
        }
        return QString::fromLocal8Bit(driver.readAllStandardOutput());
    };
    QStringList objects = link.node.linkObjects;
    if (!setup.plan.resourceObject.isEmpty())
        objects << setup.plan.resourceObject;
    BuildStep step = LinkLineCache(*setup.cache).lldStep(link.node.step, objects, setup.job.executablePath, lld, runDriver);
    if (!step.program.isEmpty())
        step.arguments = ShortImportCache(*setup.cache).apply(step.arguments);
    return step;
}

QString MinGWDriver::quickLinker()
{
    if (qEnvironmentVariableIntValue("NARVO_MINGW_GNU_LD") == 1)
        return QString();
    return QStandardPaths::findExecutable(QStringLiteral("ld.lld"));
}

void MinGWDriver::startWaitingLinker(const ToolchainJob &job)
{
    dropWaitingLinker();
    const QString input = SpawnedTool::inputFileName();
    const QString lld = quickLinker();
    if (job.units.isEmpty() || input.isEmpty() || lld.isEmpty())
        return;
    auto linker = std::make_unique<SpawnedTool>();
    linker->setProcessEnvironment(toolEnvironment());
    linker->keepInputOpen();
    // ld.lld picks its MinGW driver by the emulation before it reads a response file: it stands
    // on the command line, and the line read later names the link's own after it.
    const QString emulation = job.platform == QLatin1String("x86") ? QStringLiteral("i386pe") : QStringLiteral("i386pep");
    linker->start(lld, {QStringLiteral("-m"), emulation, QLatin1Char('@') + input});
    if (linker->state() != QProcess::Running)
        return;
    QMutexLocker lock(&m_processesLock);
    m_waitingLinker = std::move(linker);
}

void MinGWDriver::dropWaitingLinker()
{
    std::unique_ptr<SpawnedTool> linker;
    {
        QMutexLocker lock(&m_processesLock);
        linker = std::move(m_waitingLinker);
    }
    // Ends its group.
    linker.reset();
}

void MinGWDriver::stop()
{
    m_stopped = true;
    QMutexLocker lock(&m_processesLock);
    if (m_waitingLinker)
        m_waitingLinker->killGroup();
    for (SpawnedTool *process : qAsConst(m_processes))
        process->killGroup();
}
