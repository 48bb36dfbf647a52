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

// Back ends whose programs need a library this build takes no inputs for: their build stops
// before any tool runs.
const struct
{
    const char *backend;
    const char *message;
} unsupportedBackends[] = {
    {"nqui", "NQ窗口（duilib）程序需要 duilib 库，MinGW 构建不支持，请使用 MSVC 与 duilib 构建。"},
    {"wxwidgets", "WX窗口(wxWidgets)程序需要 wxWidgets 库，MinGW 构建不支持，请使用 MSVC 与 wxWidgets 构建。"},
};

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
    for (const auto &unsupported : unsupportedBackends) {
        if (job.uiBackend == QLatin1String(unsupported.backend)) {
            reporter.error(QString::fromUtf8(unsupported.message), 0);
            return false;
        }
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

    ProgramVersionInfo info = versionInfo(job);
    const QString manifest = buildFolder + QStringLiteral("/app.manifest");
    if (writeFile(manifest, programManifest()))
        info.manifestPath = manifest;
    QString resourceScript = buildFolder + QStringLiteral("/app_resource.rc");
    if (tools.resourceCompiler.isEmpty() || !writeFile(resourceScript, minGWResourceScript(info).toUtf8()))
        resourceScript.clear();

    // The libraries a program asks for by pragma: in a split build they sit in the units (the
    // runtime's zlib in the framework unit), not in the main file.
    QString runtimeText;
    for (const QString &path : QStringList{job.mainSourcePath} + job.units) {
        QFile source(path);
        if (source.open(QIODevice::ReadOnly))
            runtimeText += QString::fromUtf8(source.readAll());
    }
    ToolchainJob effective = job;
#ifndef Q_OS_WIN
    // Without -static the program needs the MinGW runtime DLLs beside it, which are not there.
    effective.staticLink = true;
#endif
    const QStringList libraries = minGWLibraries(runtimeText, job.linkLibraries);
    const MinGWBuildPlan plan = makeMinGWBuildPlan(effective, tools.compiler, tools.resourceCompiler, buildFolder,
                                                   resourceScript, libraries);

    reporter.progress(70, QStringLiteral("正在调用 MinGW 编译器..."));
    startWaitingLinker(effective);
    const auto linkerDropped = qScopeGuard([this] { dropWaitingLinker(); });
    bool timedOut = false;
    int exitCode = 0;
    const QString cacheFolder = ObjectCache::folderFor(buildFolder);
    // A split build compiles its resource beside its units, which do not read it: only the link
    // waits for both. The one-file build's compile links, and so waits for it.
    Task resource;
    QString resourceEntry;
    if (!plan.resourceScript.isEmpty()) {
        // The script names the icon and the manifest by path: their bytes are part of the key. The
        // object is the tool's, of the platform's machine.
        QStringList inputs{QStringLiteral("windres"), tools.resourceCompiler, effective.platform};
        for (const QString &path : {info.iconPath, info.manifestPath}) {
            // The icon is the project's: read bounded, a FIFO or a device not at all.
            QByteArray bytes;
            QString error;
            if (!path.isEmpty() && TextFile::readBytes(path, &bytes, &error))
                inputs << QString::number(qHash(bytes, 0));
        }
        const ObjectCache cache(cacheFolder);
        const QString key = ObjectCache::unitKey(inputs, plan.resourceScript);
        if (cache.take(key) && QFile::copy(cache.objectPath(key), plan.resourceObject)) {
            reporter.output(plan.resourceStep.before);
            reporter.output(QStringLiteral("[WINDRES] resource unchanged, object reused"));
        } else if (!job.units.isEmpty()) {
            resource.step = plan.resourceStep;
            resourceEntry = cache.objectPath(key);
        } else {
            reporter.output(plan.resourceStep.before);
            exitCode = runStep(plan.resourceStep, parser, reporter, &timedOut);
            resourceEntry = cache.objectPath(key);
        }
    }
    // What the resource's compile says, and its object kept in the cache, once it ran.
    const auto resourceDone = [&](int resourceCode) {
        if (resourceCode != 0 && !timedOut) {
            reporter.output(plan.resourceStep.onFailure);
            return plan.resourceStep.failureCode;
        }
        if (resourceCode == 0) {
            reporter.output(plan.resourceStep.onSuccess);
            const QString part = ObjectCache::partPath(resourceEntry);
            if (QFile::copy(plan.resourceObject, part))
                ObjectCache::store(part, resourceEntry);
        }
        return resourceCode;
    };
    if (!resourceEntry.isEmpty() && resource.step.program.isEmpty())
        exitCode = resourceDone(exitCode);
    for (const EngineObject &engineObject : plan.engineObjects) {
        if (exitCode != 0 || m_stopped)
            break;
        if (engineObject.current) {
            reporter.output(QStringLiteral("[G++] JavaScript engine object is up to date: %1").arg(engineObject.object));
            continue;
        }
        // A compile that stops half-way must not leave a stamp that vouches for its object.
        QFile::remove(engineObject.object + QStringLiteral(".stamp"));
        QDir().mkpath(QFileInfo(engineObject.object).absolutePath());
        reporter.output(engineObject.step.before);
        exitCode = runStep(engineObject.step, parser, reporter, &timedOut);
        if (exitCode == 0 && !writeEngineStamp(engineObject))
            reporter.output(QStringLiteral("[G++] The JavaScript engine object will be compiled again next time: "
                                           "cannot write %1.stamp").arg(engineObject.object));
    }
    if (exitCode == 0 && !m_stopped) {
        QStringList objects;
        const bool besideUnits = !resource.step.program.isEmpty();
        exitCode = compileAll(effective, tools.compiler, plan, cacheFolder, parser, reporter, &timedOut, &objects,
                              besideUnits ? &resource : nullptr);
        // compileAll runs every task it is given unless it fails first.
        if (besideUnits && resource.finished) {
            const int resourceCode = resourceDone(resource.exitCode);
            if (resourceCode != 0)
                exitCode = resourceCode;
        }
        if (exitCode == 0 && !m_stopped && !job.units.isEmpty()) {
            exitCode = linkUnits(effective, tools.compiler, plan, objects, libraries, cacheFolder, parser, reporter,
                                 &timedOut);
            if (exitCode != 0 && !timedOut && !m_stopped)
                m_objectsOfFailedLink = objects;
        }
        reporter.output(QStringLiteral("[COMPILE_EXIT_CODE] %1").arg(exitCode));
    }
    // Said once a build, whichever of its takes met the refused set.
    const QString refusedSeed = ObjectCache::takeSeedRefusal();
    if (!refusedSeed.isEmpty())
        reporter.output(refusedSeed);
    m_timedOut = timedOut;
    if (timedOut) {
        reporter.error(QStringLiteral("MinGW 编译超时（%1秒）").arg(m_timeLimit), 0);
        return false;
    }
    ObjectCache(cacheFolder).prune();
    for (const QString &name : QDir(buildFolder).entryList({QStringLiteral("*.o"), QStringLiteral("*.rc"), QStringLiteral("*.manifest")}, QDir::Files))
        QFile::remove(buildFolder + QLatin1Char('/') + name);
    parser.processFinished(exitCode);
    if (exitCode != 0) {
        reporter.error(QStringLiteral("MinGW 编译失败，退出代码: %1").arg(exitCode), 0);
        return false;
    }
    const bool produced = QFileInfo(plan.outputPath).isFile();
    reporter.output(QStringLiteral("输出文件路径: %1").arg(plan.outputPath));
    reporter.output(QStringLiteral("文件存在检查: %1").arg(produced ? QStringLiteral("是") : QStringLiteral("否")));
    if (!produced) {
        reporter.error(QStringLiteral("编译器返回成功但输出文件未生成：%1").arg(plan.outputPath), 0);
        return false;
    }
    if (job.usesJsEngine && !job.jsEngineRoot.isEmpty() && !job.jsEngineFromSources) {
        const QString folder = QFileInfo(plan.outputPath).absolutePath();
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

// The compiles of a build, run side by side: the units not in the object cache, each into it. A
// header in the cache precompiled is linked beside its header in the build folder ("pch.h.gch";
// a stale link is removed first, so one can never stand in for another). One that is not is
// precompiled ahead of the units that include it once a second build needs it for a unit to
// compile, or at once for HeaderAtOnceUnits units; until then, or when that fails, the units read
// it as text.
int MinGWDriver::compileAll(const ToolchainJob &job, const QString &compiler, const MinGWBuildPlan &plan,
                            const QString &cacheFolder, ToolchainOutputParser &parser, ToolchainReporter &reporter,
                            bool *timedOut, QStringList *objects, Task *resource)
{
    const QStringList flags = minGWCompileFlags(job);
    // Objects and headers are the compiler's, made for the platform's machine: an x86 build must
    // not link what an x64 build of the same text left.
    const QStringList keyFlags = QStringList{compiler, job.platform} + flags;
    // A link-once unit (the runtime) is compiled without jump tables: GCC puts a switch's table
    // in the one ".rdata" section that every link keeps, and the table kept the function with it
    // (a control's window procedure, and every library it calls) in programs that never reach it.
    const QStringList linkOnceFlags = flags + QStringList{QStringLiteral("-fno-jump-tables")};
    const QStringList linkOnceKeyFlags =
        QStringList{compiler, job.platform} + linkOnceFlags + QStringList{QStringLiteral(".linkonce-symbols")};
    const ObjectCache cache(cacheFolder);
    std::vector<Task> tasks;
    struct Unit
    {
        QString path;
        QString object;
        int head;        // the header it reads forced ahead, when that is there or made
        bool linkOnce;   // compiled to assembly, made link-once, then assembled
    };
    // The header a unit reads first: none ("pch.h" as it stands), the framework header or the
    // lean one; as the headers' indexes.
    enum Head { Pch = 0, Full = 1, Lean = 2 };
    QList<Unit> toCompile;
    // Asked only of a build that compiles a link-once unit.
    int parts = -1;
    const auto partsFor = [&] { return parts < 0 ? (parts = runtimeParts(compiler, flags)) : parts; };
    // A unit compiled in parts: the index of its front end's task and of its join's, and the start
    // of the names of the files between.
    struct Chain
    {
        int front;
        int join;
        Unit unit;
        QString work;
    };
    std::vector<Chain> chains;
    // The units that did not compile against the lean header read the framework header.
    const QString fullHeaderList = job.buildFolder + QStringLiteral("/.nq_full_header_units");
    QStringList needFull;
    {
        QFile list(fullHeaderList);
        if (!job.leanFrameworkHeader.isEmpty() && list.open(QIODevice::ReadOnly))
            needFull = QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    struct Found
    {
        QString key;
        bool linkOnce;
        bool taken;
    };
    QList<Found> found;
    for (const QString &unit : job.units) {
        const bool linkOnce = job.linkOnceUnits.contains(unit);
        // A link-once object is not the object of the same flags and text, nor one made link-once
        // by an older rule.
        const QString key = ObjectCache::unitKey(linkOnce ? linkOnceKeyFlags : keyFlags, unit);
        found.append({key, linkOnce, cache.take(key)});
    }
    // What another build is making (the runtime's object, when two first builds start together)
    // is waited for and then taken, never made twice; what this build makes stays locked until it
    // is in the cache. Locked in the order of the keys, so two builds never wait for each other.
    std::vector<std::unique_ptr<QLockFile>> making;
    QList<int> missing;
    for (int i = 0; i < found.size(); ++i) {
        if (!found.at(i).taken)
            missing.append(i);
    }
    std::sort(missing.begin(), missing.end(), [&](int a, int b) { return found.at(a).key < found.at(b).key; });
    QSet<QString> claimed;
    for (const int i : qAsConst(missing)) {
        Found &unit = found[i];
        if (claimed.contains(unit.key))
            continue;
        claimed.insert(unit.key);
        std::unique_ptr<QLockFile> lock = claimEntry(cache.objectPath(unit.key), reporter, timedOut);
        if (!lock)
            return 1;
        unit.taken = cache.take(unit.key);
        if (!unit.taken)
            making.push_back(std::move(lock));
    }
    // Linked last unit first: MinGW's start-up runs the constructors of the objects in the reverse
    // of their link order, and so they run in the order of the program text, as in one file.
    for (int i = 0; i < job.units.size(); ++i) {
        const QString &unit = job.units.at(i);
        const bool linkOnce = found.at(i).linkOnce;
        const QString object = cache.objectPath(found.at(i).key);
        objects->prepend(object);
        if (found.at(i).taken) {
            reporter.output(QStringLiteral("[G++] %1 unchanged, object reused").arg(QFileInfo(unit).fileName()));
            continue;
        }
        Head head = Pch;
        if (!job.frameworkHeader.isEmpty() && job.frameworkHeaderUnits.contains(unit)) {
            const bool lean = !job.leanFrameworkHeader.isEmpty() && job.leanHeaderUnits.contains(unit);
            head = lean && !needFull.contains(QFileInfo(unit).fileName()) ? Lean : Full;
        }
        toCompile.append({unit, object, head, linkOnce});
    }
    if (job.units.isEmpty())
        toCompile.append({job.mainSourcePath, QString(), Pch, false});

    // Each header is ready when its compiled form is there, else maker holds the index of the task
    // that makes it. The headers are decided in the order units fall back through them.
    const QStringList headers{job.precompiledHeader, job.frameworkHeader, job.leanFrameworkHeader};
    bool ready[3] = {false, false, false};
    int maker[3] = {-1, -1, -1};
    const auto served = [&](int head) { return head != Pch && (ready[head] || maker[head] >= 0); };
    // A unit whose header is not there falls back to the next: the lean header to the framework
    // header, that to "pch.h". Whether it reaches header h, once the headers before h are decided.
    const auto fallsTo = [&](const Unit &unit, int h) {
        for (int head = unit.head;; head = head == Lean ? Full : Pch) {
            if (head == h)
                return true;
            if (head == Pch || served(head))
                return false;
        }
    };
    const auto reads = [&](const Unit &unit) {
        int head = unit.head;
        while (head != Pch && !served(head))
            head = head == Lean ? Full : Pch;
        return head;
    };
    const auto headerKey = [&](int h) { return ObjectCache::unitKey(keyFlags, headers.at(h)); };
    for (const int h : {Lean, Full, Pch}) {
        const QString &header = headers.at(h);
        if (header.isEmpty())
            continue;
        QFile::remove(header + QStringLiteral(".gch"));
        int needed = 0;
        for (const Unit &unit : qAsConst(toCompile))
            needed += fallsTo(unit, h) ? 1 : 0;
        const QString key = headerKey(h);
        const QString cached = cache.headerPath(key);
        // A header no unit reads is not taken: taking one from the prepared set checks all of its
        // hundreds of megabytes, and a lean unit that fails reads the headers as text instead.
        bool taken = needed > 0 && cache.takeHeader(key);
        const bool make = !taken && ((needed > 0 && cache.sightedBefore(key)) || needed >= HeaderAtOnceUnits);
        // A header another build is precompiling is waited for, as an object is.
        if (make) {
            std::unique_ptr<QLockFile> lock = claimEntry(cached, reporter, timedOut);
            if (!lock)
                return 1;
            taken = cache.takeHeader(key);
            if (!taken)
                making.push_back(std::move(lock));
        }
        if (taken) {
            ready[h] = placeCompiledHeader(cached, header + QStringLiteral(".gch"));
            if (ready[h])
                reporter.output(QStringLiteral("[G++] %1 unchanged, precompiled header reused").arg(QFileInfo(header).fileName()));
        } else if (make) {
            Task task;
            task.entry = cached;
            task.part = ObjectCache::partPath(cached);
            task.compiled = header + QStringLiteral(".gch");
            task.step = minGWHeaderStep(compiler, flags, header, task.part);
            task.header = true;
            maker[h] = int(tasks.size());
            tasks.push_back(std::move(task));
        }
    }
    for (const Unit &unit : qAsConst(toCompile)) {
        Task task;
        const int head = reads(unit);
        task.after = maker[head];
        if (head != Pch)
            task.forced = headers.at(head);
        if (unit.object.isEmpty()) {
            task.step = plan.compileStep;
            QFile::remove(plan.outputPath);
        } else if (unit.linkOnce && partsFor() > 0) {
            const int front = int(tasks.size());
            const int join = front + 2 + 2 * parts;
            const QString work = ObjectCache::partPath(unit.object);
            const QString summary = work + QStringLiteral(".lto.o");
            const QString list = work + QStringLiteral(".parts");
            chains.push_back({front, join, unit, work});
            task.step = minGWSummaryStep(compiler, linkOnceFlags, unit.path, summary);
            tasks.push_back(std::move(task));
            Task divide;
            divide.step = minGWPartitionStep(compiler, linkOnceFlags, unit.path, summary, list, parts);
            divide.after = front;
            divide.needsAfter = true;
            divide.chainEnd = join;
            tasks.push_back(std::move(divide));
            Task joined;
            joined.entry = unit.object;
            joined.part = ObjectCache::partPath(unit.object);
            QStringList partObjects;
            for (int i = 0; i < parts; ++i) {
                Task optimize;
                optimize.assembly = work + QStringLiteral(".%1.s").arg(i);
                optimize.step = minGWPartStep(compiler, linkOnceFlags, unit.path, list + QString::number(i) + QStringLiteral(".o"),
                                              optimize.assembly, i, parts);
                // A unit too small for every part asked for has fewer.
                optimize.optionalInputs = QStringList{list + QString::number(i) + QStringLiteral(".o")};
                optimize.after = front + 1;
                optimize.needsAfter = true;
                optimize.chainEnd = join;
                Task assemble;
                partObjects << work + QStringLiteral(".%1.o").arg(i);
                assemble.step = minGWAssembleStep(compiler, unit.path, optimize.assembly, partObjects.last());
                assemble.optionalInputs = QStringList{optimize.assembly};
                assemble.after = int(tasks.size());
                assemble.needsAfter = true;
                assemble.chainEnd = join;
                joined.alsoAfter.push_back(int(tasks.size()) + 1);
                tasks.push_back(std::move(optimize));
                tasks.push_back(std::move(assemble));
            }
            joined.step = minGWJoinStep(compiler, unit.path, partObjects, joined.part);
            joined.optionalInputs = partObjects;
            joined.after = joined.alsoAfter.back();
            joined.needsAfter = true;
            joined.chainEnd = join;
            tasks.push_back(std::move(joined));
            continue;
        } else if (unit.linkOnce) {
            Task assemble;
            assemble.entry = unit.object;
            assemble.part = ObjectCache::partPath(unit.object);
            task.assembly = assemble.part + QStringLiteral(".s");
            task.step = minGWUnitStep(compiler, linkOnceFlags, unit.path, task.assembly, true);
            assemble.step = minGWAssembleStep(compiler, unit.path, task.assembly, assemble.part);
            assemble.after = int(tasks.size());
            assemble.needsAfter = true;
            tasks.push_back(std::move(task));
            tasks.push_back(std::move(assemble));
            continue;
        } else {
            task.entry = unit.object;
            task.part = ObjectCache::partPath(unit.object);
            task.step = minGWUnitStep(compiler, flags, unit.path, task.part);
        }
        if (head == Lean) {
            task.leanUnit = QFileInfo(unit.path).fileName();
            task.retryStep = task.step;
            if (served(Full)) {
                task.retryForced = job.frameworkHeader;
                task.retryAfter = maker[Full];
            } else {
                task.retryAfter = maker[Pch];
            }
        }
        tasks.push_back(std::move(task));
    }
    // Last: it starts once the units have, and the link waits for it.
    const size_t resourceTask = tasks.size();
    if (resource)
        tasks.push_back(std::move(*resource));
    int exitCode = runTasks(tasks, parser, reporter, timedOut);
    if (resource)
        *resource = std::move(tasks[resourceTask]);
    for (const Chain &chain : chains) {
        const QFileInfo work(chain.work);
        for (const QString &name : work.dir().entryList({work.fileName() + QStringLiteral(".*")}, QDir::Files))
            QFile::remove(work.dir().filePath(name));
        if (exitCode != 0 || *timedOut || m_stopped || tasks[size_t(chain.front)].exitCode != 0
            || tasks[size_t(chain.join)].exitCode == 0)
            continue;
        // The front end took the unit, a later step failed: the unit is compiled whole, as it is
        // from now on with this compiler.
        m_wholeOnly.append(compiler);
        reporter.output(QStringLiteral("[G++] %1 compiled whole").arg(QFileInfo(chain.unit.path).fileName()));
        std::vector<Task> whole(2);
        whole[0].assembly = ObjectCache::partPath(chain.unit.object) + QStringLiteral(".s");
        whole[0].step = minGWUnitStep(compiler, linkOnceFlags, chain.unit.path, whole[0].assembly, true);
        const int head = reads(chain.unit);
        if (head != Pch && QFileInfo::exists(headers.at(head) + QStringLiteral(".gch")))
            whole[0].forced = headers.at(head);
        whole[1].entry = chain.unit.object;
        whole[1].part = ObjectCache::partPath(chain.unit.object);
        whole[1].step = minGWAssembleStep(compiler, chain.unit.path, whole[0].assembly, whole[1].part);
        whole[1].after = 0;
        whole[1].needsAfter = true;
        exitCode = runTasks(whole, parser, reporter, timedOut);
    }
    QStringList learnt;
    for (const Task &task : tasks) {
        if (task.retried && task.exitCode == 0 && !needFull.contains(task.leanUnit))
            learnt.append(task.leanUnit);
    }
    // A lean header that GCC cannot make (a header of "pch.h" needs one it leaves out) would be
    // tried again on every build: its units read the framework header instead.
    const Task *leanMaker = maker[Lean] >= 0 ? &tasks[size_t(maker[Lean])] : nullptr;
    if (leanMaker && leanMaker->finished && leanMaker->exitCode != 0 && !*timedOut && !m_stopped) {
        for (const Unit &unit : qAsConst(toCompile)) {
            const QString name = QFileInfo(unit.path).fileName();
            if (unit.head == Lean && !learnt.contains(name))
                learnt.append(name);
        }
    }
    if (!learnt.isEmpty()) {
        SafeFiles::write(fullHeaderList, (needFull + learnt).join(QLatin1Char('\n')).toUtf8() + '\n');
        // The framework header is made on the next build that needs it, not the one after.
        if (!served(Full))
            cache.sightedBefore(headerKey(Full));
    }
    return exitCode;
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

// At most one tool per processor at a time, each started once the header it waits for is made.
// What each unit's tool printed goes to the message mapping in the order of the units, whatever
// order they finished in; a precompiled header's tool's output is not shown, and its failure
// fails nothing (its units read the header as text). The time limit is the build's: when it runs
// out, or the build is stopped, every tool ends at once.
int MinGWDriver::runTasks(std::vector<Task> &tasks, ToolchainOutputParser &parser, ToolchainReporter &reporter,
                          bool *timedOut)
{
    const int parallel = usableProcessors();
    const QProcessEnvironment environment = toolEnvironment();
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(100);
    QObject::connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
    tick.start();
    QElapsedTimer clock;
    clock.start();
    qint64 counted = 0;
    int running = 0;
    const auto finish = [&](Task &task) {
        SpawnedTool &process = *task.process;
        task.output = decodeOutput(process.readAllStandardOutput());
        process.killGroup();
        task.exitCode = process.exitCode();
        if (process.error() == QProcess::FailedToStart) {
            task.output += QStringLiteral("%1: %2\n").arg(task.step.program, process.errorString());
            task.exitCode = 255;
        } else if ((m_stopped || *timedOut || process.exitStatus() == QProcess::CrashExit) && task.exitCode == 0) {
            task.exitCode = 1;
        }
        if (task.exitCode != 0 && !task.leanUnit.isEmpty() && !task.retried && !m_stopped && !*timedOut) {
            // The unit names what the lean header leaves out: compiled again against the framework
            // header, and what it said against the lean one is not the build's.
            {
                QMutexLocker lock(&m_processesLock);
                m_processes.removeOne(task.process.get());
            }
            task.process.reset();
            QFile::remove(task.part);
            task.output.clear();
            task.exitCode = 0;
            task.step = task.retryStep;
            task.forced = task.retryForced;
            task.after = task.retryAfter;
            task.retried = true;
            const QString header = task.forced.isEmpty() ? QStringLiteral("pch.h") : QFileInfo(task.forced).fileName();
            reporter.output(QStringLiteral("[G++] %1 compiled again against %2").arg(task.leanUnit, header));

            return;
        }
        task.finished = true;
        if (!task.part.isEmpty()) {
            if (task.exitCode != 0)
                QFile::remove(task.part);
            else if (!ObjectCache::store(task.part, task.entry))
                task.exitCode = 1;
            if (task.header && task.exitCode == 0 && !placeCompiledHeader(task.entry, task.compiled))
                task.exitCode = 1;
        }
        // The assembly of a link-once unit lives until it is assembled, or its compile failed.
        if (!task.assembly.isEmpty()) {
            if (task.exitCode == 0 && !makeLinkOnce(task.assembly)) {
                task.output += QStringLiteral("%1: cannot be rewritten\n").arg(task.assembly);
                task.exitCode = 1;
            }
            if (task.exitCode != 0)
                QFile::remove(task.assembly);
        }
        if (task.needsAfter && !tasks[size_t(task.after)].assembly.isEmpty())
            QFile::remove(tasks[size_t(task.after)].assembly);
        if (task.exitCode != 0 && !task.output.isEmpty() && !task.header)
            logToolchainSession(QStringLiteral("mingw"), task.output);
    };
    while (true) {
        for (size_t i = 0; i < tasks.size() && running < parallel && !m_stopped && !*timedOut; ++i) {
            Task &task = tasks[i];
            if (task.process || task.finished || (task.after >= 0 && !tasks[size_t(task.after)].finished)
                || std::any_of(task.alsoAfter.begin(), task.alsoAfter.end(), [&](int other) { return !tasks[size_t(other)].finished; }))
                continue;
            if (task.needsAfter) {
                int failed = tasks[size_t(task.after)].exitCode;
                for (const int other : task.alsoAfter)
                    failed = failed != 0 ? failed : tasks[size_t(other)].exitCode;
                if (failed != 0) {
                    task.exitCode = failed;
                    task.finished = true;
                    continue;
                }
            }
            if (!task.optionalInputs.isEmpty()) {
                // What is not there is left out; a task with none of them has nothing to do, which
                // fails it when it is to make an entry.
                int there = 0;
                for (const QString &input : qAsConst(task.optionalInputs)) {
                    if (QFileInfo::exists(input))
                        ++there;
                    else
                        task.step.arguments.removeAll(input);
                }
                if (there == 0) {
                    task.exitCode = task.part.isEmpty() ? 0 : 1;
                    task.finished = true;
                    continue;
                }
            }
            // A unit whose lean header could not be made reads every header as it stands: a failure
            // then is the unit's own.
            if (!task.forced.isEmpty() && task.after >= 0 && tasks[size_t(task.after)].exitCode != 0 && !task.retried)
                task.leanUnit.clear();
            if (!task.forced.isEmpty() && (task.after < 0 || tasks[size_t(task.after)].exitCode == 0)) {
                int source = task.step.arguments.indexOf(QStringLiteral("-c"));
                if (source < 0)
                    source = task.step.arguments.indexOf(QStringLiteral("-S"));
                task.step.arguments.insert(source, task.forced);
                task.step.arguments.insert(source, QStringLiteral("-include"));
            }
            task.process = std::make_unique<SpawnedTool>();
            task.process->setProcessEnvironment(environment);
            task.process->setFinishedHandler([&loop] { loop.quit(); });
            reporter.output(task.step.before);
            {
                QMutexLocker lock(&m_processesLock);
                m_processes.append(task.process.get());
            }
            task.process->start(task.step.program, task.step.arguments);
            ++running;
        }
        if (running == 0)
            break;
        loop.exec();
        for (Task &task : tasks) {
            if (task.process && !task.finished && task.process->state() == QProcess::NotRunning) {
                finish(task);
                --running;
            }
        }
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
    int exitCode = 0;
    for (const Task &task : tasks) {
        if (task.header)
            continue;
        if (task.chainEnd >= 0) {
            if (tasks[size_t(task.chainEnd)].exitCode == 0)
                parser.feed(task.output);
            continue;
        }
        parser.feed(task.output);
        if (exitCode == 0)
            exitCode = task.exitCode;
    }
    return exitCode;
}

// The objects and the resources linked.
int MinGWDriver::linkUnits(const ToolchainJob &job, const QString &compiler, const MinGWBuildPlan &plan,
                           QStringList objects, const QStringList &libraries, const QString &cacheFolder,
                           ToolchainOutputParser &parser, ToolchainReporter &reporter, bool *timedOut)
{
    if (!plan.resourceObject.isEmpty())
        objects << plan.resourceObject;
    const BuildStep link = minGWLinkStep(job, compiler, objects, libraries);
    reporter.output(link.before);
    QFile::remove(job.executablePath);
    if (quickLink(link, objects, job.executablePath, cacheFolder, reporter, timedOut) || *timedOut || m_stopped)
        return *timedOut || m_stopped ? 1 : 0;
    return runStep(link, parser, reporter, timedOut);
}

// The link run by LLVM's linker when there is one: it takes half the time of GNU ld and drops the
// unused runtime that GNU ld keeps for its unwind tables, and, reading the import libraries in
// their short form, the imports (and DLLs) that only dropped code names. Whatever it says stays
// out of the build's messages: when it fails, GNU ld links as before, with the libraries as they are.
bool MinGWDriver::quickLink(const BuildStep &link, const QStringList &objects, const QString &executable,
                            const QString &cacheFolder, ToolchainReporter &reporter, bool *timedOut)
{
    const QString lld = quickLinker();
    if (lld.isEmpty())
        return false;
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
    BuildStep step = LinkLineCache(cacheFolder).lldStep(link, objects, executable, lld, runDriver);
    if (step.program.isEmpty())
        return false;
    step.arguments = ShortImportCache(cacheFolder).apply(step.arguments);
    SilentReporter silent;
    ToolchainOutputParser quiet(ToolchainOutputParser::Dialect::Gcc, CppBindingTable(), QString(), SourceLineMap(), silent);
    std::unique_ptr<SpawnedTool> waiting;
    {
        QMutexLocker lock(&m_processesLock);
        waiting = std::move(m_waitingLinker);
    }
    if (runStep(step, quiet, reporter, timedOut, std::move(waiting)) == 0 && QFileInfo(executable).isFile()) {
        reporter.output(QStringLiteral("[G++] Linked with ld.lld"));
        return true;
    }
    QFile::remove(executable);
    return false;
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

int MinGWDriver::runStep(const BuildStep &step, ToolchainOutputParser &parser, ToolchainReporter &reporter, bool *timedOut,
                         std::unique_ptr<SpawnedTool> waiting)
{
    std::unique_ptr<SpawnedTool> started = std::move(waiting);
    if (started && (started->state() != QProcess::Running || !started->writeInput(gnuResponseFileText(step.arguments))))
        started.reset();
    const bool handedOver = started != nullptr;
    if (handedOver)
        started->closeInput();
    else
        started = std::make_unique<SpawnedTool>();
    SpawnedTool &process = *started;
    QString collected;
    const auto read = [&] {
        const QString text = decodeOutput(process.readAllStandardOutput());
        if (text.isEmpty())
            return;
        collected += text;
        parser.feed(text);
    };
    {
        QMutexLocker lock(&m_processesLock);
        m_process = &process;
    }
    if (!handedOver) {
        process.setProcessEnvironment(toolEnvironment());
        process.start(step.program, step.arguments);
    }
    while (!process.waitForFinished(1000) && process.state() != QProcess::NotRunning) {
        read();
        ++m_seconds;
        reporter.progress(qMin(90, 70 + m_seconds / 6), QStringLiteral("MinGW 编译中... (%1秒)").arg(m_seconds));
        // A queued stop() arrives here.
        QCoreApplication::sendPostedEvents();
        if (m_seconds >= m_timeLimit) {
            process.killGroup();
            process.waitForFinished();
            *timedOut = true;
        }
    }
    read();
    // Whatever the tool left running goes with it.
    process.killGroup();
    {
        QMutexLocker lock(&m_processesLock);
        m_process = nullptr;
    }
    int exitCode = process.exitCode();
    if (process.error() == QProcess::FailedToStart) {
        reporter.output(QStringLiteral("%1: %2").arg(step.program, process.errorString()));
        exitCode = 255;
    } else if ((m_stopped || process.exitStatus() == QProcess::CrashExit) && exitCode == 0) {
        exitCode = 1;
    }
    if (exitCode != 0 && !collected.isEmpty())
        logToolchainSession(QStringLiteral("mingw"), collected);
    return exitCode;
}

void MinGWDriver::stop()
{
    m_stopped = true;
    QMutexLocker lock(&m_processesLock);
    if (m_process)
        m_process->killGroup();
    if (m_waitingLinker)
        m_waitingLinker->killGroup();
    for (SpawnedTool *process : qAsConst(m_processes))
        process->killGroup();
}
