/*
 * Carries one build from request to executable: applyBuildAndCompile copies the request into
 * members, compile brackets the build with its signals and locks, and runBuild passes the source
 * through parsing, checks, C++ generation and a tool chain driver. The stages share their state
 * through members; m_errors is the common stop sign, tested after each group of checks. Two cheap
 * exits compare fingerprints, one before parsing and one after generating, and both need the
 * folder lock taken first. With a split build the program goes out as several units, and when
 * these fail to build for a reason other than a stop or a time-out it is written and built again
 * as one file.
 */
#include "Compiler.h"
#include "BuildCache.h"
#include "BuildFolderPruning.h"
#include "ObjectCache.h"
#include "WindowKind.h"

#include "ProjectBuildRequest.h"
#include "ProjectFiles.h"
#include "ProjectSources.h"
#include "TextFile.h"

#include "BuiltinCommandCatalogue.h"
#include "CodeGenerator.h"
#include "CodeText.h"
#include "DebugBreakpoints.h"
#include "ParseHelper.h"
#include "PrivateBuildFolder.h"
#include "ProgramLayout.h"
#include "ProgramSkeletons.h"
#include "ProgramText.h"
#include "SafeFiles.h"
#include "SourceCheck.h"
#include "SplitUnits.h"
#include "FrameworkGuaranteeHeader.h"
#include "StdlibLoader.h"
#include "ToolchainOutput.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

#include <future>

namespace {


// Removes those of names the folder holds: the folder is read once, which costs less than a
// removal attempt for each of the hundreds of names of older layouts on every build.
void removeFiles(const QString &folder, const QStringList &names)
{
#ifdef Q_OS_WIN
    // Windows file names ignore case, so the listing and the wanted names are compared in lower
    // case there; elsewhere the exact spelling decides.
    const auto key = [](const QString &name) { return name.toLower(); };
#else
    const auto key = [](const QString &name) { return name; };
#endif
    QSet<QString> present;
    // Hidden and system entries are listed too, so that a leftover such as ".pch_hash", hidden by
    // its dot on Unix, is found.
    for (const QString &name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        present.insert(key(name));
    for (const QString &name : names) {
        if (present.contains(key(name)))
            QFile::remove(folder + QLatin1Char('/') + name);
    }
}

// Removes the chunk units of a pattern (the user's functions, the windows) numbered beyond kept.
void removeChunks(const QString &folder, const char *chunkPattern, int kept)
{
    const QString pattern = QLatin1String(chunkPattern);
    // The number stands where the pattern has its star, and suffix counts the characters behind
    // it. With a pattern "part_*.cpp", numberAt is 5 and suffix 4, so "part_12.cpp" gives "12.cpp"
    // and then "12".
    const int numberAt = pattern.indexOf(QLatin1Char('*'));
    const int suffix = pattern.size() - numberAt - 1;
    for (const QString &name : QDir(folder).entryList({pattern}, QDir::Files)) {
        bool number = false;
        // toInt runs before number is read, so the flag belongs to this name. A name whose middle
        // is no number is removed as well, whatever kept is.
        if (name.mid(numberAt).chopped(suffix).toInt(&number) > kept || !number)
            QFile::remove(folder + QLatin1Char('/') + name);
    }
}

// The chunk units of every kind, for a build that is not split (any more).
void removeAllChunks(const QString &folder)
{
    // Chunks are numbered from 1, so keeping 0 removes each numbered one.
    for (const char *pattern : {userChunkPattern, windowChunkPattern, handlerChunkPattern})
        removeChunks(folder, pattern, 0);
}

} // namespace

// Turns a driver's reports into the Compiler's signals and error list.
class Compiler::DriverReporter : public ToolchainReporter
{
public:
    explicit DriverReporter(Compiler &compiler) : m_compiler(compiler) {}
    void output(const QString &line) override { emit m_compiler.compileOutput(line); }
    void progress(int percent, const QString &message) override { emit m_compiler.compileProgress(percent, message); }
    void error(const QString &text, int mergedLine) override
    {
        // While the split units are built, errors are only collected: a one-file build may follow
        // and make them meaningless. The merged line is not kept with them, so runDriver later
        // reports held errors without a line.
        if (m_compiler.m_holdDriverErrors)
            m_compiler.m_heldDriverErrors.append(text);
        else
            m_compiler.addError(text, mergedLine);
    }
    // Reads the flag afresh at each call, so an abort that arrives while the driver works is seen
    // at its next question.
    bool abortRequested() const override { return m_compiler.m_abortRequested; }
    void warning(const QString &text, int mergedLine) override
    {
        // Warnings are not held: one from a split build is told at once, even when the one-file
        // build follows.
        m_compiler.report(Diagnostic::plain(text, mergedLine, Diagnostic::Warning));
    }

private:
    Compiler &m_compiler;
};

// Registered types can travel by value in queued signals and slots and in calls made by name. Each
// name must be spelled as the signatures spell it, since Qt looks the type up by that text.
void registerCompilerMetaTypes()
{
    qRegisterMetaType<CompilerBuildRequest>("CompilerBuildRequest");
    qRegisterMetaType<CompilerFastSkipSnapshot>("CompilerFastSkipSnapshot");
    qRegisterMetaType<CompilerWindowBuildSpec>("CompilerWindowBuildSpec");
    NQ::registerDesignComponentMetaTypes();
    qRegisterMetaType<CompilerDebugBreakpointsMap>("CompilerDebugBreakpointsMap");
    qRegisterMetaType<Diagnostic>("Diagnostic");
}

// Works with the caller's loader or, without one, with a loader of its own. m_loader is valid in
// both cases but owns nothing: a loader passed in must outlive this object, because the build code
// here reads it through the bare pointer.
Compiler::Compiler(StdlibLoader *loader)
    : m_lexer(new Lexer), m_generator(new CodeGenerator)
{
    if (!loader) {
        m_ownLoader = std::make_unique<StdlibLoader>();
        loader = m_ownLoader.get();
    }
    m_loader = loader;
    m_generator->setStdlibLoader(*m_loader);
    // A static local is set up once per process, by the first Compiler made, so the registration
    // is not repeated for later ones.
    static const bool registered = (registerCompilerMetaTypes(), true);
    Q_UNUSED(registered)
}

Compiler::~Compiler()
{
    // A driver still at work is stopped before the parser, the lexer and the generator go.
    // m_activeDriver is set only during the driver's build call and is null otherwise.
    if (m_activeDriver)
        m_activeDriver->stop();
    delete m_lexer;
    delete m_parser;
    m_parser = nullptr;
    delete m_generator;
}

void Compiler::setBuiltinCommands(const BuiltinCommandTable &table)
{
    // The table is copied, and the generator is given the address of the copy. Replacing the table
    // destroys the former copy, so the generator must be given the new address each time, as the
    // next line does.
    m_builtins = std::make_unique<BuiltinCommandTable>(table);
    m_generator->setBuiltinCommands(m_builtins.get());
}

void Compiler::setMinGWDriver(std::unique_ptr<ToolchainDriver> driver)
{
    m_minGWDriver = std::move(driver);
}

void Compiler::setMsvcDriver(std::unique_ptr<ToolchainDriver> driver)
{
    // Whether this driver is present also decides the tool chain: applyBuildAndCompile falls back
    // to MinGW when it is null, even for a project that asks for MSVC.
    m_msvcDriver = std::move(driver);
}

QString Compiler::buildConfig() const
{
    return m_buildConfig.isEmpty() ? QStringLiteral("release") : m_buildConfig;
}

void Compiler::setUiBackend(const QString &backend)
{
    // The traits come first because an empty back end name takes its text from them; m_windowKind
    // and m_uiBackend then describe the same kind.
    m_windowKind = &NQ::windowKindTraits(backend);
    m_uiBackend = backend.isEmpty() ? QString::fromUtf8(m_windowKind->text) : backend;
}

QString Compiler::buildPlatform() const
{
    // Only "x86", in any case, gives x86; an empty or unknown platform becomes x64. The result
    // names a folder and goes into the inputs key, so "X86" and "x86" share both.
    return m_targetPlatform.toLower() == QLatin1String("x86") ? QStringLiteral("x86") : QStringLiteral("x64");
}

QString Compiler::buildConfiguration() const
{
    // Folds the free text to one of two values: "Debug" becomes debug, and anything else, an empty
    // setting included, becomes release.
    return buildConfig().toLower() == QLatin1String("debug") ? QStringLiteral("debug") : QStringLiteral("release");
}

QString Compiler::buildFolder() const
{
    // A project at "/work/demo" with default settings gets "/work/demo/build/x64/release". Nothing
    // is created here. Without a private root a lone file gets an empty path, which
    // checkBuildFolder turns into an error before the path is used for a build.
    const QString tail = buildPlatform() + QLatin1Char('/') + buildConfiguration();
    if (!m_projectPath.isEmpty())
        return m_projectPath + QStringLiteral("/build/") + tail;
    // Not the shared temporary folder, where another user could plant the program a later build
    // would take as its own.
    const QString root = loneFileBuildRoot(loneSource());
    return root.isEmpty() ? QString() : root + QLatin1Char('/') + tail;
}

QString loneFileBuildRoot(const QString &sourceFile)
{
    const QString root = privateBuildRoot();
    if (root.isEmpty())
        return QString();
    // Each file its own folder, so that its program, its skip record and its units are its own:
    // a readable stem beside a short hash of the full path.
    const QString path = sourceFile.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(sourceFile).absoluteFilePath());
    // Letters of any script count as letters, so a Chinese file name stays readable, while blanks
    // and dots become underscores: "/home/u/my prog.v2.nc" gives the stem "my_prog_v2". At most 40
    // characters are kept, which bounds the folder name.
    QString stem = QFileInfo(path).completeBaseName().left(40);
    for (QChar &c : stem) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    }
    if (stem.isEmpty())
        stem = QStringLiteral("program");
    // Different files can have one stem ("a b.nc" and "a_b.nc" both give "a_b"); the first ten hex
    // digits of the hash of the full path tell them apart. The hash only names a folder, and the
    // same path gives the same folder in every run.
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(10);
    return root + QStringLiteral("/NQ_IDE_Build/") + stem + QLatin1Char('-') + QString::fromLatin1(hash);
}

// The build folder of a project must be a folder of the project, a lone file's one of the user's
// private build root: one that is a link (or lies behind one) would have the build write, and
// clean delete, wherever it points.
bool Compiler::checkBuildFolder()
{
    // Called before the lock is taken and before anything is written or deleted in the folder. The
    // empty path is tested first, so the two link checks get a real folder. A refusal appears in
    // the output and as an error without a line, and runBuild ends as failed.
    const QString folder = buildFolder();
    QString problem;
    if (folder.isEmpty())
        problem = QStringLiteral("无法取得私有构建目录");
    else if (!m_projectPath.isEmpty() && !SafeFiles::isPlainFolderInside(m_projectPath, folder))
        problem = QStringLiteral("构建目录是链接或不在工程文件夹内，已拒绝编译：%1").arg(QDir::toNativeSeparators(folder));
    else if (m_projectPath.isEmpty() && !SafeFiles::isPlainFolderInside(privateBuildRoot(), folder))
        problem = QStringLiteral("构建目录是链接或不在私有构建目录内，已拒绝编译：%1").arg(QDir::toNativeSeparators(folder));
    if (problem.isEmpty())
        return true;
    emit compileOutput(problem);
    addError(problem, 0);
    return false;
}

// One build at a time per build folder: a second one, of this process or another, waits for the
// first and says so once.
bool Compiler::lockBuildFolder()
{
    // A lock kept for a run that never came: this process would otherwise wait for itself.
    m_programLock.reset();
    QString problem;
    // m_buildLock is held until compile has its outcome, so reading the stored keys, writing the
    // units and recording the new keys happen with no other build in the folder.
    m_buildLock = waitForFolderLock(buildFolder(), &problem);
    if (!m_buildLock) {
        addError(problem, 0);
        return false;
    }
    // The private folders of builds and windows nobody has used for as long as the object cache
    // keeps an entry would otherwise pile up for ever.
    const QString privateFolder = privateBuildFolder(buildFolder());
    // The root to clean is the parent of this build's private folder, and that folder is named as
    // in use, so it stays. This runs at each build that gets its lock; how many folders went is of
    // no interest here.
    pruneStalePrivateFolders(QFileInfo(privateFolder).absolutePath(), privateFolder, ObjectCache::MaxAgeDays);
    return true;
}

// Returns the lock to the caller, who releases it by destroying it; a null result comes with the
// reason in *problem. The lock file lies in the private folder that belongs to the build folder,
// not in the build folder itself.
std::unique_ptr<QLockFile> Compiler::waitForFolderLock(const QString &folder, QString *problem)
{
    const QString privateFolder = privateBuildFolder(folder);
    if (privateFolder.isEmpty()) {
        *problem = QStringLiteral("无法取得私有构建目录");
        return nullptr;
    }
    const QString lockPath = privateFolder + QStringLiteral("/build.lock");
    if (!SafeFiles::clearLockPath(lockPath)) {
        *problem = QStringLiteral("无法锁定构建目录：%1 不是文件且无法移除").arg(QDir::toNativeSeparators(lockPath));
        return nullptr;
    }
    auto lock = std::make_unique<QLockFile>(lockPath);
    // A build that was killed leaves its lock behind; its process is gone, so the lock is stale.
    lock->setStaleLockTime(0);
    bool told = false;
    // Each try waits up to 200 milliseconds, which is also about how long a request to stop can go
    // unnoticed.
    while (!lock->tryLock(200)) {
        // LockFailedError means somebody else holds the lock, which waiting can cure. Other
        // errors, such as a folder that may not be written, would keep the loop going without end.
        if (lock->error() != QLockFile::LockFailedError) {
            *problem = QStringLiteral("无法锁定构建目录：%1").arg(QDir::toNativeSeparators(privateFolder));
            return nullptr;
        }
        if (!told) {
            emit compileOutput(QStringLiteral("同一构建目录正在编译，等待其结束..."));
            told = true;
        }
        // This thread's event loop does not turn while it waits here. Delivering the posted events
        // lets a queued stop or shutdown request run, so that the flags tested next can change.
        QCoreApplication::sendPostedEvents();
        if (m_abortRequested || m_shutdownRequested || m_lockWaitStopped) {
            *problem = QStringLiteral("已停止等待");
            return nullptr;
        }
    }
    return lock;
}

QString Compiler::executablePath() const
{
    // A project at "/work/demo" builds "demo.exe", a lone file "program.exe" in its own folder.
    // The name ends in ".exe" on each platform, and the skip checks and the driver job rely on the
    // same path.
    const QString name = m_projectPath.isEmpty() ? QStringLiteral("program.exe")
                                                 : QDir(m_projectPath).dirName() + QStringLiteral(".exe");
    return buildFolder() + QLatin1Char('/') + name;
}

QString Compiler::mainCppFileName() const
{
    // The name depends on the window kind alone, so a project that changes its kind leaves another
    // main file behind; cleanUpBuildFolder removes that one.
    return QString::fromUtf8(m_windowKind->mainSourceFile);
}

// ---- Slots ----

bool Compiler::refusedDuringBuild(const QString &what)
{
    // True means that a build is running and the caller must leave its setting alone. The settings
    // are read at several stages of a build, so a change halfway would give a program made of two
    // settings and recorded under the wrong key.
    if (!m_building)
        return false;
    emit compileOutput(QStringLiteral("正在编译，已忽略：%1").arg(what));
    return true;
}

// Copies the whole request into members and then builds in the same call. Old and new values are
// compared before the members are overwritten, because a changed target has other keys: these are
// cleared here and read again from the new folder by skipUnchangedSource.
void Compiler::applyBuildAndCompile(const CompilerBuildRequest &request)
{
    // A request that arrives while a build waits for its tool chain must not change that build.
    if (m_building)
        return;
    if (m_parseHelper)
        m_parseHelper->setChineseErrors(request.chineseError);
    m_chineseError = request.chineseError;

    m_generator->beginBuild();
    m_mainWindowComponents.clear();
    // A lone file leaves m_windows empty and puts its components into m_mainWindowComponents
    // alone. Later code, such as currentInputsKey, takes an empty m_windows as the sign of the
    // single-window case.
    m_windows = request.hasProject ? request.windows : QList<CompilerWindowBuildSpec>();
    if (request.hasProject) {
        for (const CompilerWindowBuildSpec &window : request.windows) {
            m_generator->addWindow(window.windowName, window.windowFile, window.components, window.isMainWindow,
                                   window.isStartupWindow);
            if (window.isMainWindow)
                m_mainWindowComponents += window.components;
        }
    } else {
        m_mainWindowComponents = request.components;
        m_generator->setMainWindowComponents(request.components);
    }

    m_lineMap = request.lineMap;
    m_refusedFiles = request.refusedFiles;
    m_sourceText = request.sourceText;
    m_generator->setSourceText(request.sourceText);
    // Must be read before m_mainSourcePath and m_sourceFile change below, or the comparison would
    // hold the new file against itself and keep the keys of the former one.
    const QString lastLoneSource = loneSource();
    m_mainSourcePath = request.mainSourcePath;
    m_sourceFile = request.sourceFile;
    m_runAfterBuild = request.runAfterBuild;
    // Another lone file has its own folder: the keys and the program of this one are not its.
    if (request.projectPath.isEmpty() && loneSource() != lastLoneSource) {
        m_lastExePath.clear();
        clearBuildKeys();
    }
    // The raw texts are compared, so going from an empty setting to "release" clears the keys
    // although the folder is the same. That costs only another reading of the stored keys.
    if (request.buildConfig != m_buildConfig) {
        m_buildConfig = request.buildConfig;
        m_lastExePath.clear();
        clearBuildKeys();
    }
    if (request.projectPath != m_projectPath)
        clearBuildKeys();
    m_projectPath = request.projectPath;
    m_projectName = request.projectName;
    // The project's own choice goes before the general default. "msvc" in any case selects MSVC
    // when that driver exists; an empty or other name gives MinGW.
    const QString chosen = request.projectCompiler.isEmpty() ? request.defaultCompiler : request.projectCompiler;
    // MSVC builds only where its driver is installed (Windows); elsewhere, and by default, MinGW.
    m_toolchainNotice.clear();
    m_useMinGW = chosen.compare(QLatin1String("MSVC"), Qt::CaseInsensitive) != 0 || !m_msvcDriver;
    if (m_useMinGW && chosen.compare(QLatin1String("MSVC"), Qt::CaseInsensitive) == 0)
        m_toolchainNotice = QStringLiteral("本机没有 MSVC，此工程改用 MinGW 编译。");
    if (request.targetPlatform != m_targetPlatform) {
        m_targetPlatform = request.targetPlatform;
        m_lastExePath.clear();
        clearBuildKeys();
    }
    setUiBackend(request.uiBackend);
    m_useBeautification = request.useBeautification;
    m_beautificationScheme = request.beautificationScheme;
    m_staticLink = request.staticLink;
    m_quickjsRoot = request.quickjsRoot;

    compile(request.sourceFile);
}

CompilerFastSkipSnapshot Compiler::slotPeekFastSkipSnapshot()
{
    // A copy of the three values at this moment; later builds do not change it.
    return CompilerFastSkipSnapshot{m_lastExePath, m_debugMode, m_lastBuiltDebugMode};
}

void Compiler::slotSetTargetPlatform(const QString &platform)
{
    if (refusedDuringBuild(QStringLiteral("切换目标平台")) || platform == m_targetPlatform)
        return;
    // The folder depends on the platform, so the path and the keys in memory belong to another
    // folder from here on. The new folder's stored keys are read at the next build.
    m_targetPlatform = platform;
    m_lastExePath.clear();
    clearBuildKeys();
}

void Compiler::slotSetBuildConfig(const QString &cfg)
{
    if (refusedDuringBuild(QStringLiteral("切换编译配置")) || cfg == m_buildConfig)
        return;
    m_buildConfig = cfg;
    m_lastExePath.clear();
    clearBuildKeys();
}

void Compiler::slotSetDebugMode(bool on)
{
    // The keys need no clearing: the debug mode is part of the inputs key, and skipUnchangedSource
    // also compares it with the mode of the last build.
    if (!refusedDuringBuild(QStringLiteral("切换调试模式")))
        m_debugMode = on;
}

void Compiler::slotSetDebugBreakpoints(const CompilerDebugBreakpointsMap &breakpoints)
{
    // Breakpoints are part of the inputs key too, so a changed set is enough to prevent a skip at
    // the next build.
    if (!refusedDuringBuild(QStringLiteral("设置断点")))
        m_debugBreakpoints = breakpoints;
}

void Compiler::slotShutdownDestroy()
{
    if (m_building || m_runWaiting) {
        // Served from inside a driver's wait or a run's: compile or run is still on the stack.
        // End the tool processes and the wait; they delete the object when they have unwound.
        m_shutdownRequested = true;
        stop();
        return;
    }
    destroyNow();
}

void Compiler::destroyNow()
{
    // The parse helper is deleted here because the destructor does not do it. After "delete this"
    // no member may be touched, so callers return at once and use nothing but locals.
    delete m_parseHelper;
    m_parseHelper = nullptr;
    delete this;
}

// ---- Reports ----

void Compiler::addError(const QString &text, int mergedLine)
{
    // mergedLine counts in the merged source of all files; 0 stands for an error that belongs to
    // no line.
    report(Diagnostic::plain(text, mergedLine));
}

void Compiler::report(const Diagnostic &found)
{
    // Turns a merged line into a file and a line of that file through m_lineMap. A diagnostic that
    // already names its file goes to reportPlaced directly, since its line must not be mapped a
    // second time.
    reportPlaced(placedInItsFile(found, m_lineMap, m_mainSourcePath));
}

void Compiler::reportPlaced(const Diagnostic &told)
{
    // Each diagnostic gives one signal by its kind and then compileDiagnostic as well. Errors
    // added here steer the build, because runBuild stops when m_errors is not empty; warnings only
    // go on record.
    if (told.severity == Diagnostic::Warning) {
        m_warnings.append(told.text);
        emit compileWarning(told.file, told.line, told.text);
    } else {
        m_errors.append(told.text);
        if (!told.file.isEmpty())
            emit compileErrorWithFile(told.file, told.line, told.text);
        else
            emit compileError(told.line, told.text);
    }
    emit compileDiagnostic(told);
}

// ---- The build ----

bool Compiler::compile(const QString &sourceFile)
{
    if (m_building)
        return false;
    // Set before compileStarted goes out, so a slot called by that signal, or by an event
    // delivered during the build, already finds the compiler busy.
    m_building = true;
    m_lockWaitStopped = false;
    m_errors.clear();
    m_warnings.clear();
    emit compileStarted();

    m_sourceFile = sourceFile;
    const Outcome outcome = runBuild(sourceFile);
    m_activeDriver = nullptr;
    m_building = false;
    const bool built = outcome == Outcome::Built || outcome == Outcome::Skipped;
    // Taken for a skipped build too, since the executable in place is then the result. A failed
    // build leaves no fingerprint, not the one of an earlier program.
    m_lastExeFingerprint = built ? QString::fromLatin1(ObjectCache::fingerprint(m_lastExePath)) : QString();
    // When the program is to run next, the lock passes on instead of being released, so no other
    // build can replace the executable before the run. The reset below then finds nothing to
    // release. A lock whose run never comes is dropped by the next lockBuildFolder.
    if (built && m_runAfterBuild)
        m_programLock = std::move(m_buildLock);
    m_buildLock.reset();
    // Asked for by one request only; a later build must ask again.
    m_runAfterBuild = false;
    if (outcome == Outcome::Skipped) {
        emit compileFinished(true, m_skipMessage, false);
    } else if (built) {
        m_lastBuiltDebugMode = m_debugMode;
        emit compileProgress(100, QStringLiteral("编译成功"));
        emit compileFinished(true, QStringLiteral("成功: %1").arg(m_lastExePath), false);
    } else {
        // The last argument is true only when the tool chain failed, which tells such a failure
        // from errors in the user's source or settings.
        emit compileFinished(false, m_errors.join(QLatin1Char('\n')), outcome == Outcome::ToolchainFailed);
    }
    // A shutdown during the build could only set the flag, as compile was still on the stack. The
    // object goes now, and the return reads a local, not a member.
    if (m_shutdownRequested)
        destroyNow();
    return built;
}

// Runs the stages in order of cost and leaves at the first one that fails. A failure before the
// driver gives Failed, one of the driver ToolchainFailed, and a program already in place Skipped.
// The caller sees to the final signals and the locks.
Compiler::Outcome Compiler::runBuild(const QString &sourceFile)
{
    emit compileProgress(10, QStringLiteral("解析源代码..."));
    if (!m_loader->isLoaded()) {
        emit compileProgress(12, QStringLiteral("加载内置命令库..."));
        m_loader->loadAll();
    }
    if (!m_builtins)
        setBuiltinCommands(BuiltinCommandCatalogue::fromFile(BuiltinCommandCatalogue::shippedPath()).checkTable());
    emit compileProgress(14, QStringLiteral("准备源码与工程输入..."));
    // Comes before the refused files are told, because merging a folder's sources may add to
    // m_refusedFiles and supply the line map that later reports need.
    const QString source = gatherSource(sourceFile);
    for (const NQ::FileProblem &problem : qAsConst(m_refusedFiles)) {
        Diagnostic refused = Diagnostic::plain(problem.text, problem.line);
        // The problem names its own file and a line in it, so it is told as it is, without the
        // mapping of merged lines.
        refused.file = problem.path;
        reportPlaced(refused);
    }
    if (!m_errors.isEmpty() || !checkBuildFolder())
        return Outcome::Failed;
    // The lock comes before the skip test: the stored keys and the executable are compared with
    // each other, and another build could change one of them in between.
    if (!lockBuildFolder())
        return Outcome::Failed;
    if (skipUnchangedSource(source))
        return Outcome::Skipped;

    emit compileProgress(20, QStringLiteral("词法分析..."));
    if (!checkQuotes(source))
        return Outcome::Failed;

    emit compileProgress(30, QStringLiteral("语法分析..."));
    emit compileProgress(25, QStringLiteral("[Compiler] m_parseHelper=%1, m_projectPath=%2")
                                 .arg(m_parseHelper ? QStringLiteral("valid") : QStringLiteral("nullptr"), m_projectPath));
    // Begins a fresh trace; parse appends to it.
    writeTraceFile(QString(), false);

    DiagnosticList parserErrors;
    // The tree belongs to this function from here on. It is wanted by the checks, the generator,
    // the prototypes and the breakpoints, and is freed before the long compile step.
    std::unique_ptr<Parser::ASTNode> root(parse(source, &parserErrors));
    for (const Diagnostic &error : qAsConst(parserErrors))
        report(error);
    // Parser errors stop the build even when the parse gave no tree.
    if (root && checkNestedFunction(root.get(), false) && m_errors.isEmpty()) {
        checkEventHandlerTargets(root.get());
        checkDuplicateEventHandlers(root.get());
    }
    if (!m_errors.isEmpty())
        return Outcome::Failed;

    emit compileProgress(45, QStringLiteral("语法检查..."));
    DiagnosticList semanticWarnings;
    const DiagnosticList semanticErrors = runSemanticChecks(root.get(), &semanticWarnings);
    // A check error that names no line is shown at the first one, its text as it is.
    for (const Diagnostic &error : semanticErrors)
        report(error.line > 0 ? error : Diagnostic::plain(error.text, 1));
    for (const Diagnostic &warning : qAsConst(semanticWarnings))
        report(warning);
    if (!m_errors.isEmpty())
        return Outcome::Failed;

    emit compileProgress(50, QStringLiteral("生成C++代码..."));
    // The registry is filled by parsing, so it can be handed over only now. The line map goes with
    // it for what the generator reports or writes about source lines.
    m_generator->setClassRegistry(classRegistry());
    m_generator->setSourceLineMap(m_lineMap);
    if (!m_windowKind->translatedWindows) {
        // These windows are not translated: the program is the kind's fixed skeleton around the
        // project's skin or window size.
        if (m_windowKind->skeleton == NQ::ProgramSkeleton::None) {
            addError(QStringLiteral("窗口类型“%1”的窗口不翻译，也没有程序骨架，无法编译").arg(m_uiBackend), 0);
            return Outcome::Failed;
        }
        QString skeletonError;
        m_generatedCode = generateSkeletonProgram(m_windowKind->skeleton, m_projectPath, &skeletonError);
        if (!skeletonError.isEmpty()) {
            addError(skeletonError, 0);
            return Outcome::Failed;
        }
    } else {
        m_generator->setUiBackend(m_uiBackend);
        m_generator->setUseBeautification(m_useBeautification);
        m_generator->setBeautificationScheme(m_beautificationScheme);
        m_generatedCode = m_generator->generateProgramSource(root.get());
    }

    if (!prepareProgramText(source))
        return Outcome::Failed;
    const bool ownProgram = m_windowKind->translatedWindows;
    // Made here because it needs the tree, which is gone by the time writeSplitUnits puts the
    // prototypes into its declaration header.
    m_functionPrototypes = ownProgram ? m_generator->generateFunctionPrototypes(root.get()) : QString();
    if (m_debugMode && !m_debugBreakpoints.isEmpty()) {
        // The generator names a handler's function after the handler, as it names every function.
        QSet<QString> handlers;
        if (root) {
            // A top-level function with a dot in its name is taken for an event handler. The set
            // holds the mangled names, since these are what the generated text contains.
            for (const Parser::ASTNode *node : root->children) {
                if (node && node->type == Parser::FunctionDecl && node->value.contains(QLatin1Char('.')))
                    handlers.insert(mangleIdentifier(node->value));
            }
        }
        // The breakpoints go into the finished text with the runtime already in place, and before
        // the hash is taken, so a program with other breakpoints also has another hash.
        m_generatedCode =
            insertDebugBreakpoints(m_generatedCode, source, breakpointLines(m_debugBreakpoints, m_lineMap), handlers);
    }
    root.reset();

    if (!chooseJsEngineRoot())
        return Outcome::Failed;

    emit compileProgress(60, QStringLiteral("编译中..."));
    QDir().mkpath(buildFolder());
    m_generatedSourcePath = buildFolder() + QLatin1Char('/') + mainCppFileName();
    // The hash is taken of the very text that writeMainFile receives, before any split or
    // precompiled header changes its shape. It therefore compares programs, not the way they are
    // spread over files.
    const QString text = m_sourceProtection ? squeezeBlankLines(m_generatedCode) : m_generatedCode;
    const QString generatedHash = BuildCache::generatedCodeHash(text);
    if (skipUnchangedGeneratedCode(generatedHash))
        return Outcome::Skipped;
    BuildCache::writeUserSourceKey(buildFolder(), BuildCache::userSourceKey(source));
    if (!writeMainFile(text))
        return Outcome::Failed;
    // Only reached when the build goes on; a changed skin does so because the skin files are part
    // of the inputs fingerprint.
    copySkinFiles();

    // Set before the driver runs, as runDriver takes the place of the executable from this member.
    m_lastExePath = executablePath();
    Outcome outcome = runDriver(m_generatedSourcePath);
    // The second attempt is for a split build the tool chain refused. A stop, a shutdown or a
    // time-out says nothing about the units, so these end the build.
    if (outcome == Outcome::ToolchainFailed && !m_splitUnits.isEmpty() && !m_shutdownRequested && !m_abortRequested
        && !m_driverStopped && !m_driverTimedOut) {
        // The split units did not build: the program is built as one file instead.
        emit compileOutput(QStringLiteral("分离编译失败，改为单文件编译"));
        const ToolchainDriver *driver = m_useMinGW ? m_minGWDriver.get() : m_msvcDriver.get();
        // Asked for before the second run, while the driver's last link is still the failed split
        // one.
        const QStringList splitObjects = driver->cachedObjectsOfFailedLink();
        // With no units left, runDriver passes a one-file job to the driver and no longer holds
        // back errors, so the ones of this attempt reach the user.
        m_splitUnits.clear();
        m_heldDriverErrors.clear();
        removeFiles(buildFolder(), splitUnitFiles());
        removeAllChunks(buildFolder());
        if (!writeGeneratedFile(m_generatedSourcePath, m_wholeProgramText)) {
            addError(QStringLiteral("无法创建C++文件"), 0);
            return Outcome::Failed;
        }
        // The whole program carries its own includes instead of "pch.h", so no prepared header may
        // be offered to the driver.
        m_precompiledHeader.clear();
        m_frameworkHeader.clear();
        m_leanFrameworkHeader.clear();
        outcome = runDriver(m_generatedSourcePath);
        // The same program links as one file: what failed is an object the split link took from
        // the cache (damaged where the quick check does not look), which would fail every later
        // split build of it. Made again, the next build links split.
        if (outcome == Outcome::Built && !splitObjects.isEmpty()) {
            for (const QString &object : splitObjects)
                ObjectCache::drop(object);
            emit compileOutput(QStringLiteral("单文件编译成功：分离链接所用的 %1 个缓存对象已从对象缓存中移除，下次构建重新编译")
                                   .arg(splitObjects.size()));
        }
    }
    // The keys move on only after success; a failed build is therefore not taken for an unchanged
    // one next time.
    if (outcome == Outcome::Built)
        rememberBuild(generatedHash);
    return outcome;
}

// ---- Build caches ----

QString Compiler::currentInputsKey() const
{
    // Gathers everything besides the source text that can change the executable. A new setting
    // that affects the program must be added here, or a build that differs only in it would be
    // skipped.
    BuildCache::BuildInputs inputs;
    inputs.mainWindowComponents = m_mainWindowComponents;
    inputs.uiBackend = m_uiBackend;
    inputs.platform = buildPlatform();
    inputs.configuration = buildConfiguration();
    inputs.debugMode = m_debugMode;
    inputs.breakpoints = m_debugBreakpoints;
    inputs.useBeautification = m_useBeautification;
    inputs.beautificationScheme = m_beautificationScheme;
    inputs.useMinGW = m_useMinGW;
    inputs.staticLink = m_staticLink;
    inputs.sourceProtection = m_sourceProtection;
    inputs.quickjsRoot = m_quickjsRoot;
    // Asked for up to three times a build, over hundreds of kilobytes of runtime text: the
    // bytes are gathered once into room made for them all.
    int size = 0;
    for (const ModuleInfo &module : m_loader->modules())
        size += module.runtimeCode.size();
    QByteArray runtimes;
    // One UTF-16 unit needs at most three bytes in UTF-8 (a pair of two units needs four), so
    // 100,000 units reserve 300,000 bytes and the appends below never have to move the buffer.
    runtimes.reserve(size * 3);
    for (const ModuleInfo &module : m_loader->modules())
        runtimes += module.runtimeCode.toUtf8();
    // The single window's components are passed only when there is no window list; a project's
    // main window is already in that list.
    inputs.extraFingerprint = BuildCache::projectInputsFingerprint(
        m_windows, m_windows.isEmpty() ? m_mainWindowComponents : QList<NQ::DesignComponent>(), m_projectPath, runtimes);
    inputs.extraFingerprint += QLatin1Char('_') + BuildCache::programInfoFingerprint(m_projectName, m_projectPath);
    return BuildCache::buildInputsJson(inputs);
}

// Before parsing: an unchanged source with unchanged inputs and the executable in place needs no
// build at all.
bool Compiler::skipUnchangedSource(const QString &source)
{
    // Decides by keys alone and leaves the current keys in members, where rememberBuild and
    // skipUnchangedGeneratedCode pick them up. It therefore has to run in each build, also when
    // nothing can be skipped.
    const QString folder = buildFolder();
    const BuildCache::StoredKeys stored = BuildCache::readStoredKeys(folder);
    // Keys in memory go before those of the folder; the folder is consulted after a start of the
    // program or after clearBuildKeys. Keys written under another version are not taken over.
    if (m_exactCodeKey.isEmpty() && stored.versionOk) {
        if (stored.codeKeysRead) {
            m_exactCodeKey = stored.exactCodeKey;
            m_normalizedCodeKey = stored.normalizedCodeKey;
        }
        m_inputsKey = stored.inputsKey;
    }
    const QString ui = BuildCache::uiFingerprint(m_mainWindowComponents);
    // Both keys hold the designed windows too, so moving a control changes them although the
    // source text is the same.
    m_currentExactKey = BuildCache::codeKey(source, ui);
    m_currentNormalizedKey = BuildCache::codeKey(BuildCache::collapseWhitespace(source), ui);
    const bool exactSame = m_currentExactKey == m_exactCodeKey;
    // The normalized key lets a source that was only indented anew count as the same: its exact
    // key differs, but the collapsed text and with it this key are equal. An empty stored key
    // means nothing is known and never matches.
    const bool normalizedSame = !m_normalizedCodeKey.isEmpty() && m_currentNormalizedKey == m_normalizedCodeKey;
    const QString exe = executablePath();
    // Each condition can force a build by itself: another version, other inputs, another debug
    // mode, other code, or an executable that the last build did not record. The cheap version
    // test stands first, so the inputs are not gathered for nothing.
    if (stored.versionOk && m_inputsKey == currentInputsKey() && m_debugMode == m_lastBuiltDebugMode
        && (exactSame || normalizedSame) && BuildCache::isRecordedExecutable(folder, exe)) {
        m_lastExePath = exe;
        if (exactSame) {
            emit compileProgress(100, QStringLiteral("代码未改变，跳过编译"));
            m_skipMessage = QStringLiteral("增量编译：代码无变化，使用缓存");
        } else {
            emit compileProgress(100, QStringLiteral("仅空白/格式变化，跳过编译"));
            m_skipMessage = QStringLiteral("跳过编译：仅空白或格式变化，使用缓存");
        }
        return true;
    }
    // Only a version file that was read and differs counts as outdated; a new folder has none and
    // starts its first build without this message. The old executable goes, so it cannot be run in
    // place of the new one.
    if (stored.versionFileRead && !stored.versionOk) {
        emit compileOutput(QStringLiteral("★ 编译器版本已更新，清除旧缓存并重新编译"));
        QFile::remove(exe);
        clearBuildKeys();
    }
    return false;
}

// After generating: a source change the generator drops (a comment) leaves the program as built.
bool Compiler::skipUnchangedGeneratedCode(const QString &generatedHash)
{
    // The generated text does not show inputs such as the icon, the static link or the tool chain,
    // so the inputs key has to agree as well. An empty key means no earlier build is known, and
    // then nothing is skipped.
    const QString exe = executablePath();
    if (BuildCache::storedGeneratedHash(buildFolder()) != generatedHash || !BuildCache::isRecordedExecutable(buildFolder(), exe)
        || m_inputsKey.isEmpty() || m_inputsKey != currentInputsKey())
        return false;
    emit compileProgress(100, QStringLiteral("生成码未变，跳过编译"));
    m_lastExePath = exe;
    // The new source is noted as built in memory only, so the next build in this process can
    // already leave before parsing. The key files of the folder keep the former source, and a new
    // process comes through here once more.
    m_exactCodeKey = m_currentExactKey;
    m_normalizedCodeKey = m_currentNormalizedKey;
    m_skipMessage = QStringLiteral("生成码无变化，使用已有 exe");
    return true;
}

void Compiler::rememberBuild(const QString &generatedHash)
{
    // The keys computed by skipUnchangedSource for this source become the ones of the last build.
    // The same values go to the executable's folder, where a later process finds them.
    m_exactCodeKey = m_currentExactKey;
    m_normalizedCodeKey = m_currentNormalizedKey;
    m_inputsKey = currentInputsKey();
    BuildCache::writeStoredKeys(QFileInfo(m_lastExePath).absolutePath(), m_exactCodeKey, m_normalizedCodeKey,
                                m_inputsKey, generatedHash, m_lastExePath);
}

void Compiler::clearBuildKeys()
{
    // Forgets the keys in memory only. The folder's files stay, and the next build reads them
    // again unless their version is another.
    m_exactCodeKey.clear();
    m_normalizedCodeKey.clear();
    m_inputsKey.clear();
}

QString Compiler::gatherSource(const QString &sourceFile)
{
    // Takes the first text there is: the one sent with the request, then the merged files of the
    // project folder, then the single file named by the caller.
    QString text = m_sourceText;
    if (!m_projectPath.isEmpty()) {
        // Called by name, but with a direct connection, so it has finished before the next line
        // and runs in this thread.
        if (m_parseHelper)
            QMetaObject::invokeMethod(m_parseHelper, "preScanNppDir", Qt::DirectConnection, Q_ARG(QString, m_projectPath));
        if (text.isEmpty()) {
            // A folder of sources without a project file is merged as a project's sources are: the
            // code file of a window (named after its window file) has its handlers and component
            // references given the window's name, so the same checks see the same program.
            NQ::ProjectInfo folder;
            folder.projectDir = m_projectPath;
            // Top-level "*.nc" files are listed only for a folder without a "source" subfolder.
            // Sorting by name keeps the merged text, and so the keys, equal from build to build.
            if (!QFileInfo(m_projectPath + QStringLiteral("/source")).isDir())
                folder.sourceFiles = QDir(m_projectPath).entryList({QStringLiteral("*.nc")}, QDir::Files | QDir::System, QDir::Name);
            for (const CompilerWindowBuildSpec &window : qAsConst(m_windows)) {
                folder.windowFiles.append(window.windowFile);
                if (window.isMainWindow)
                    folder.mainWindowFile = window.windowFile;
            }
            const NQ::MergedProjectSources merged = NQ::mergeProjectSources(folder, windowComponentNames(m_windows));
            text = merged.sourceText;
            m_refusedFiles += merged.problems;
            // A line map sent with the request is kept; the one of the merge only fills the gap.
            if (m_lineMap.isEmpty())
                m_lineMap = merged.lineMap;
            for (const QString &warning : merged.warnings)
                emit compileOutput(warning);
        }
    }
    // Also reached for a project whose folder gave no text.
    if (text.isEmpty() && !sourceFile.isEmpty()) {
        NQ::readProjectText(sourceFile, &text);
    }
    return text;
}

void Compiler::writeTraceFile(const QString &extra, bool append)
{
    // The folder may be the shared temporary one or a downloaded project: a link planted under the
    // trace file's name is never written through.
    const QString folder = m_projectPath.isEmpty() ? QDir::tempPath() : m_projectPath;
    const QString path = folder + QStringLiteral("/nq_debug.txt");
    // Extra lines are added to the file begun for this build; the header below is written without
    // Append and so replaces the trace of the build before.
    if (append) {
        SafeFiles::write(path, extra.toUtf8(), QIODevice::Text | QIODevice::Append);
        return;
    }
    const QString valid = m_parseHelper ? QStringLiteral("valid") : QStringLiteral("nullptr");
    SafeFiles::write(path,
                     QStringLiteral("=== Compiler compile() ===\nm_parseHelper: %1\nm_projectPath: %2\n")
                         .arg(valid, m_projectPath)
                         .toUtf8(),
                     QIODevice::Text);
}

Parser::ASTNode *Compiler::parse(const QString &source, DiagnosticList *errors)
{
    // Two ways to the same result. With a helper, its parser does the work and also keeps the
    // class registry; without one, the lexer and parser of this object do. In both cases the
    // caller takes over the tree and gets the diagnostics in *errors.
    if (m_parseHelper) {
        m_parseHelper->setProjectPath(m_projectPath);
        if (!m_projectPath.isEmpty()) {
            QMetaObject::invokeMethod(m_parseHelper, "preScanNppDir", Qt::DirectConnection, Q_ARG(QString, m_projectPath));
            writeTraceFile(QStringLiteral("Called preScanNppDir\n"), true);
        }
        Parser::ASTNode *root = nullptr;
        QMetaObject::invokeMethod(m_parseHelper, "parseSource", Qt::DirectConnection,
                                  Q_RETURN_ARG(Parser::ASTNode *, root), Q_ARG(QString, source));
        *errors = m_parseHelper->parserDiagnostics();
        return root;
    }
    // The tokens depend on the source text alone, so an unchanged text is not split again, for
    // instance when only a setting has changed. An empty token list does not count as cached.
    if (source != m_cachedLexSource || m_cachedTokens.isEmpty()) {
        m_lexer->setSource(source);
        m_cachedTokens = m_lexer->tokenize();
        m_cachedLexSource = source;
    } else {
        emit compileProgress(25, QStringLiteral("使用缓存的词法分析结果..."));
    }
    if (!m_parser)
        m_parser = new Parser;
    // Set at each parse, because the parser lives on between builds while the request may change
    // the language of the messages.
    m_parser->setChineseErrors(m_chineseError);
    Parser::ASTNode *root = m_parser->parse(m_cachedTokens);
    *errors = m_parser->diagnostics();
    return root;
}

ClassRegistryMap Compiler::classRegistry()
{
    // Must ask the same parser that parse used, helper or own, and only after it has run. With
    // neither there, the registry is empty.
    ClassRegistryMap registry;
    if (m_parseHelper)
        QMetaObject::invokeMethod(m_parseHelper, "getClassRegistry", Qt::DirectConnection,
                                  Q_RETURN_ARG(ClassRegistryMap, registry));
    else if (m_parser)
        registry = m_parser->classRegistry().classes();
    return registry;
}

DiagnosticList Compiler::runSemanticChecks(const Parser::ASTNode *root, DiagnosticList *warnings)
{
    // The same fallback as in runBuild, so the dereference of m_builtins below holds whichever
    // path led here.
    if (!m_builtins)
        setBuiltinCommands(BuiltinCommandCatalogue::fromFile(BuiltinCommandCatalogue::shippedPath()).checkTable());
    // The windows of the request are registered with the generator before the checks run.
    return runSourceSemanticChecks(root, classRegistry(), m_parseHelper != nullptr, *m_loader, *m_builtins, warnings,
                                   m_generator->windowComponentNames(), m_generator->componentTypeNames());
}

bool Compiler::prepareProgramText(const QString &source)
{
    // Completes the generated program in a fixed order: class placeholders, the generator's
    // errors, the choice of runtime, stubs, then the runtime text itself. A skeleton program needs
    // none of this and only gets the memory header. False means errors have been reported.
    const bool ownProgram = m_windowKind->translatedWindows;
    m_usesJsEngine = false;
    if (ownProgram) {
        m_generatedCode = insertClassPlaceholders(m_generatedCode, m_generator->generateClassPlaceholders());
        // Read after the placeholders are generated, so that anything reported while making them
        // is included.
        for (const Diagnostic &error : m_generator->diagnostics())
            report(error);
        if (!m_errors.isEmpty())
            return false;
        for (const QString &notice : removedLibraryNotices(m_generatedCode))
            report(Diagnostic::plain(notice, 0, Diagnostic::Warning));
        // Judged before the runtime text is added: only the program's own use of the script engine
        // counts, not a mention in some module's runtime. The answer also decides about the split
        // build and the libraries to link.
        m_usesJsEngine = usesJsEngine(m_generatedCode);
        const QStringList excluded = m_usesJsEngine ? QStringList() : QStringList{QStringLiteral("javascript")};
        m_runtimeText = m_loader->assembleRuntime(m_generatedCode, excluded, source);
        // A module runtime may define (or call) what a stub would stand in for, so the stubs look
        // at the program and its runtime together.
        const QString stubs = frameworkStubs(m_generatedCode + m_runtimeText);
        if (!stubs.isEmpty())
            m_runtimeText += QStringLiteral("\n// ========== Framework Stubs ==========\n") + stubs;
        // m_runtimeText is kept beside the merged program, because the split build makes its
        // declaration header from it.
        m_generatedCode = insertRuntimeText(m_generatedCode, m_runtimeText);
    }
    m_generatedCode = ensureMemoryInclude(m_generatedCode);
    return true;
}

// The split build is the default with MinGW (NQ_IDE_ENABLE_FRAMEWORK_SPLIT=0 turns it off) and
// asked for with MSVC (=1); programs of the other back ends, and those that compile the script
// engine's sources with them, stay one file.
bool Compiler::splitBuildWanted() const
{
    if (!m_windowKind->splitBuild)
        return false;
    if (m_usesJsEngine)
        return false;
    // A value that is no number leaves set false and counts as unset. Unset gives a split build
    // with MinGW and one file with MSVC; 0 gives one file with both, 1 splits with both, and 2
    // splits with MinGW only.
    bool set = false;
    const int value = qEnvironmentVariableIntValue("NQ_IDE_ENABLE_FRAMEWORK_SPLIT", &set);
    return m_useMinGW ? !(set && value == 0) : set && value == 1;
}

// Writes what the driver will compile, as one file or as split units, and removes what the other
// form left in the folder. It fills m_splitUnits and the header members that runDriver reads, so
// it must come before the driver.
bool Compiler::writeMainFile(const QString &programText)
{
    const QString folder = buildFolder();
    // MinGW's split build compiles the whole runtime, whatever controls the program has: one
    // runtime object then serves every program, and the link keeps what this one reaches. The
    // one-file form (and the fall-back to it) keeps the program's own choice of runtime.
    QString text = programText;
    if (m_useMinGW && splitBuildWanted())
        text = withWholeRuntime(programText, ProgramLayout(m_mainWindowComponents, m_windows).usedKinds());
    // Wanting a split is not enough: the cut itself may fail to find one, and then the text goes
    // back to the program's own runtime.
    const SplitProgram cut = splitBuildWanted() ? cutSplitProgram(text) : SplitProgram();
    const bool split = cut.split;
    if (!split)
        text = programText;
    removeFiles(folder, leftoverUnitFiles());
    if (!split) {
        removeFiles(folder, splitUnitFiles());
        removeAllChunks(folder);
    }
    m_splitUnits.clear();
    m_frameworkHeader.clear();
    m_leanFrameworkHeader.clear();
    // Kept for the one-file attempt after a failed split build: the text before the whole runtime
    // was put in and before any include was moved out.
    m_wholeProgramText = programText;
    // The leading part of the text that can move into "pch.h". Its length is counted in the text
    // actually used, which may hold the whole runtime by now.
    const int prefix = pchPrefixLength(text);
    // MinGW's headers go without <iostream> when nobody names a stream.
    const bool withoutStreams = m_useMinGW && !namesStandardStreams(text);
    const QString header = withoutStreams ? withoutIostream(text.left(prefix)) : text.left(prefix);
    const bool pchUsed = preparePrecompiledHeader(folder, header, header.size());
    m_precompiledHeader = pchUsed ? folder + QStringLiteral("/pch.h") : QString();
    if (split) {
        if (!writeSplitUnits(text, cut, pchUsed ? prefix : 0, withoutStreams))
            return false;
    } else {
        // The leading part is replaced by one include line: of 10,000 characters with a prefix of
        // 400, 9,600 remain behind the 17 of the new line. Without a usable header the text stays
        // complete.
        QString written = pchUsed ? QStringLiteral("#include \"pch.h\"\n") + text.mid(prefix) : text;
        written = insertContextMenuDeclarations(pchPrefixLength(written), text, written);
        if (!writeGeneratedFile(m_generatedSourcePath, written)) {
            addError(QStringLiteral("无法创建C++文件"), 0);
            return false;
        }
    }
    cleanUpBuildFolder(pchUsed);
    return true;
}

// Works in three steps: the texts of all units are made in memory, then written or removed one by
// one, and last the paths are listed for the driver. The order of that list has a meaning, since
// the first unit is treated apart.
bool Compiler::writeSplitUnits(const QString &text, const SplitProgram &cut, int pchPrefix, bool withoutStreams)
{
    const QString folder = buildFolder();
    // MinGW compiles the runtime apart from the user's part of the framework, so that an edit of
    // a function compiles a small unit and every program with the same runtime shares its object.
    // Finding that cut reads the whole runtime, as the declaration header does: the two are made
    // side by side.
    std::future<RuntimeCut> runtimeCut;
    // The task reads cut through a reference. That holds because the future waits for the task at
    // the latest when it is destroyed, and cut belongs to the caller. With MSVC no task is started
    // and the future is not asked.
    if (m_useMinGW)
        runtimeCut = std::async(std::launch::async, [&cut, pchPrefix] { return findRuntimeCut(cut, pchPrefix); });
    QString guarantee = buildControlsGuaranteeHeader(text);
    m_generator->appendControlDeclarations(guarantee);
    const QString declaration =
        completeFrameworkDeclHeader(text, cut.framework, cut.main, cut.core, m_runtimeText, m_functionPrototypes);
    SplitFiles files = splitFiles(cut, guarantee, declaration, m_functionPrototypes, pchPrefix);
    if (m_useMinGW) {
        addRuntimeCut(&files, runtimeCut.get());
        addUserChunks(&files);
        addWindowChunks(&files);
        addHandlersUnit(&files);
        addMainDeclarationHeader(&files);
        narrowDeclarationHeaders(&files);
        // The declaration headers repeat the program's leading includes, as "pch.h" does.
        if (withoutStreams) {
            for (QString *header : files.declarationHeaders())
                *header = withoutIostream(*header);
        }
        addFrameworkHeader(&files, pchPrefix);
        const QString pchText = text.left(pchPrefix);
        addLeanFrameworkHeader(&files, withoutStreams ? withoutIostream(pchText) : pchText);
    }
    // The table refers to the strings in files and does not copy them, so files must stay as it is
    // from here on. An empty text means that this build has no such unit.
    const struct
    {
        const char *name;
        const QString &text;
    } units[] = {{"generated_framework_guarantee.h", files.guaranteeHeader},
                 {"generated_framework_decl.h", files.declHeader},
                 {"generated_framework.cpp", files.frameworkUnit},
                 {"generated_framework_controls.cpp", files.controlsUnit},
                 {"generated_framework_runtime.cpp", files.runtimeUnit},
                 {"generated_framework_runtime_decl.h", files.runtimeHeader},
                 {"generated_framework_user.cpp", files.userUnit},
                 {"generated_framework_user_decl.h", files.userHeader},
                 {"generated_framework_windows.cpp", files.windowsUnit},
                 {"generated_framework_pch.h", files.frameworkHeader},
                 {"generated_framework_lean.h", files.leanHeader},
                 {"generated_framework_user_head.h", files.userHeadHeader},
                 {"generated_framework_windows_head.h", files.windowsHeadHeader},
                 {"generated_framework_handlers.cpp", files.handlersUnit},
                 {"generated_framework_main_head.h", files.mainHeadHeader},
                 {"generated_framework_main_decl.h", files.mainDeclHeader}};
    for (const auto &unit : units) {
        if (unit.text.isEmpty()) {
            // A unit of an earlier build must not stay beside the new ones as if it belonged to
            // them.
            removeFiles(folder, {QLatin1String(unit.name)});
            // Compares addresses, not contents: it asks whether this row is the controls unit, as
            // several units may be empty at once. That unit's object goes together with its
            // source.
            if (&unit.text == &files.controlsUnit)
                removeFiles(folder, {QStringLiteral("framework_controls.obj")});
            continue;
        }
        if (!writeGeneratedFile(folder + QLatin1Char('/') + QLatin1String(unit.name), unit.text)) {
            addError(QStringLiteral("无法创建 %1").arg(QLatin1String(unit.name)), 0);
            return false;
        }
    }
    QStringList chunks;
    QStringList windowChunks;
    QStringList handlerChunks;
    // Points into the chunk lists of files, so that the lean header test below can read a chunk by
    // its path without a copy.
    QHash<QString, const QString *> chunkTexts;
    const struct
    {
        const QStringList *texts;
        QStringList *paths;
        const char *pattern;
    } chunkKinds[] = {{&files.userChunks, &chunks, userChunkPattern},
                      {&files.windowChunks, &windowChunks, windowChunkPattern},
                      {&files.handlerChunks, &handlerChunks, handlerChunkPattern}};
    for (const auto &kind : chunkKinds) {
        const QString pattern = QLatin1String(kind.pattern);
        for (int i = 0; i < kind.texts->size(); ++i) {
            // Numbers start at 1, which removeChunks and removeAllChunks count on: for a pattern
            // "part_*.cpp" the first chunk becomes "part_1.cpp".
            kind.paths->append(folder + QLatin1Char('/') + QString(pattern).replace(QLatin1Char('*'), QString::number(i + 1)));
            chunkTexts.insert(kind.paths->last(), &kind.texts->at(i));
            if (!writeGeneratedFile(kind.paths->last(), kind.texts->at(i))) {
                addError(QStringLiteral("无法创建 %1").arg(QFileInfo(kind.paths->last()).fileName()), 0);
                return false;
            }
        }
        // A program that shrinks from five chunks to three would otherwise leave numbers 4 and 5
        // behind.
        removeChunks(folder, kind.pattern, int(kind.paths->size()));
    }
    const QString core = unitHash(files.frameworkUnit);
    const QString controls = unitHash(files.controlsUnit);
    const QString dispatch = unitHash(QString());
    const QByteArray mark("\xEF\xBB\xBF");
    // The separators make the border between the units part of the hash: text that moves from one
    // unit to the other changes it, though the joined characters would be the same without them.
    const QByteArray all = mark + files.frameworkUnit.toUtf8() + "\nNQ_FW_CTRL_SPLIT\n" + mark + files.controlsUnit.toUtf8()
                           + "\nNQ_FW_DISPATCH_SPLIT\n" + mark;
    // The seed 0 is given outright, so the value does not follow a seed chosen anew for each
    // process and can be compared between runs.
    const QList<QPair<QString, QString>> hashes{{QStringLiteral("framework.hash"), QString::number(qHash(all, 0))},
                                                {QStringLiteral("framework_core.hash"), core},
                                                {QStringLiteral("framework_controls.hash"), controls},
                                                {QStringLiteral("framework_dispatch.hash"), dispatch}};
    for (const auto &hash : hashes)
        SafeFiles::writeIfChanged(folder + QLatin1Char('/') + hash.first, hash.second.toUtf8());
    // Written after the other units and headers, so a failure among them leaves before the main
    // file is touched.
    if (!writeGeneratedFile(m_generatedSourcePath, files.mainUnit)) {
        addError(QStringLiteral("无法创建C++文件"), 0);
        return false;
    }
    // Without a runtime cut the whole framework is one unit, and with it the runtime comes first,
    // followed by the user's part and its chunks. The first place is fixed, because runDriver
    // marks the first unit as a link-once unit and the framework header is meant for those behind
    // it.
    if (files.runtimeUnit.isEmpty())
        m_splitUnits = QStringList{folder + QStringLiteral("/generated_framework.cpp")};
    else
        m_splitUnits = QStringList{folder + QStringLiteral("/generated_framework_runtime.cpp"),
                                   folder + QStringLiteral("/generated_framework_user.cpp")}
                       + chunks;
    if (!files.windowsUnit.isEmpty())
        m_splitUnits.append(folder + QStringLiteral("/generated_framework_windows.cpp"));
    m_splitUnits += windowChunks;
    m_frameworkHeader.clear();
    m_leanFrameworkHeader.clear();
    if (!files.controlsUnit.isEmpty())
        m_splitUnits.append(folder + QStringLiteral("/generated_framework_controls.cpp"));
    m_splitUnits.append(m_generatedSourcePath);
    const QString handlers = folder + QStringLiteral("/generated_framework_handlers.cpp");
    if (!files.handlersUnit.isEmpty())
        m_splitUnits.append(handlers);
    m_splitUnits += handlerChunks;
    // Every unit after the framework's first (the runtime, or the whole framework) reads the
    // framework header.
    m_frameworkHeaderUnits = m_splitUnits.mid(1);
    if (!files.frameworkHeader.isEmpty())
        m_frameworkHeader = folder + QStringLiteral("/generated_framework_pch.h");
    m_leanHeaderUnits.clear();
    if (!files.leanHeader.isEmpty()) {
        m_leanFrameworkHeader = folder + QStringLiteral("/generated_framework_lean.h");
        // Maps each path to the text just written there, so the units need not be read back from
        // disk. A unit missing here yields a null pointer below and is passed over.
        QHash<QString, const QString *> texts{
            {m_generatedSourcePath, &files.mainUnit},
            {folder + QStringLiteral("/generated_framework_user.cpp"), &files.userUnit},
            {folder + QStringLiteral("/generated_framework_windows.cpp"), &files.windowsUnit},
            {folder + QStringLiteral("/generated_framework_controls.cpp"), &files.controlsUnit},
            {handlers, &files.handlersUnit}};
        for (auto it = chunkTexts.cbegin(); it != chunkTexts.cend(); ++it)
            texts.insert(it.key(), it.value());
        for (const QString &unit : qAsConst(m_frameworkHeaderUnits)) {
            const QString *text = texts.value(unit);
            if (text && readsLeanHeader(*text))
                m_leanHeaderUnits.append(unit);
        }
    }
    return true;
}

void Compiler::cleanUpBuildFolder(bool pchUsed)
{
    const QString folder = buildFolder();
    removeFiles(folder, {QStringLiteral("generated_base.cpp"), QStringLiteral("generated_base.h"), QStringLiteral("base.hash")});
    // Without a precompiled header in this build, its source, its object and its recorded hash
    // would only describe an earlier one.
    if (!pchUsed)
        removeFiles(folder, {QStringLiteral("pch.h"), QStringLiteral("pch.cpp"), QStringLiteral("pch.obj"),
                             QStringLiteral("pch.pch"), QStringLiteral(".pch_hash")});
    // The main files of the other kinds, with their objects.
    QStringList others;
    for (const NQ::WindowKindTraits *kind : NQ::windowKinds()) {
        // Several kinds may share a main file name, so the names are compared, not the kinds: the
        // file just written must never land in the list of files to remove.
        const QString main = QString::fromUtf8(kind->mainSourceFile);
        if (main != mainCppFileName() && !others.contains(main))
            others << main << QFileInfo(main).completeBaseName() + QStringLiteral(".obj");
    }
    removeFiles(folder, others);
}

void Compiler::copySkinFiles()
{
    if (!m_windowKind->copiesSkin || m_projectPath.isEmpty())
        return;
    const QDir ui(m_projectPath + QStringLiteral("/ui"));
    for (const QString &name : ui.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        const QString target = buildFolder() + QLatin1Char('/') + name;
        // QFile::copy does not overwrite, so the copy of an earlier build has to go first. A skin
        // that cannot be copied gives a warning and the build goes on.
        QFile::remove(target);
        // A FIFO or a device (a link to one included) would hold the copy or never end it.
        if (!QFileInfo(ui.filePath(name)).isFile() || !QFile::copy(ui.filePath(name), target))
            reportPlaced(Diagnostic::plain(QStringLiteral("警告: 无法复制皮肤文件 %1 到构建目录").arg(name), 0, Diagnostic::Warning));
    }
}

// Describes the program to the driver and runs it. ToolchainFailed is what allows runBuild its
// one-file attempt; Failed is for the case that no driver exists, where trying again would change
// nothing.
Compiler::Outcome Compiler::runDriver(const QString &mainFile)
{
    ToolchainDriver *driver = m_useMinGW ? m_minGWDriver.get() : m_msvcDriver.get();
    const QString toolchain = m_useMinGW ? QStringLiteral("MinGW") : QStringLiteral("MSVC");
    if (!m_toolchainNotice.isEmpty())
        emit compileOutput(m_toolchainNotice);
    emit compileProgress(80, QStringLiteral("正在使用 %1 编译...").arg(toolchain));
    if (!driver) {
        addError(QStringLiteral("已生成 %1，但 %2 构建驱动尚不可用，未编译。").arg(QDir::toNativeSeparators(mainFile), toolchain), 0);
        return Outcome::Failed;
    }
    ToolchainJob job;
    job.mainSourcePath = mainFile;
    job.executablePath = m_lastExePath;
    job.buildFolder = buildFolder();
    job.platform = buildPlatform();
    job.configuration = buildConfiguration();
    job.windowKind = m_windowKind;
    job.projectPath = m_projectPath;
    job.projectName = m_projectName;
    job.jsEngineRoot = m_jsEngineRoot;
    job.usesJsEngine = m_usesJsEngine;
    job.jsEngineFromSources = m_jsEngineFromSources;
    job.staticLink = m_staticLink;
    // An empty list means one file. linkOnceUnits is then empty too, since mid gives an empty list
    // for an empty one.
    job.units = m_splitUnits;
    // The first unit holds the runtime (with the user's part when no cut was found).
    job.linkOnceUnits = m_splitUnits.mid(0, 1);
    job.precompiledHeader = m_precompiledHeader;
    // The lean header and both unit lists are passed only together with the framework header they
    // belong to.
    if (!m_frameworkHeader.isEmpty()) {
        job.frameworkHeader = m_frameworkHeader;
        job.leanFrameworkHeader = m_leanFrameworkHeader;
        job.leanHeaderUnits = m_leanHeaderUnits;
        job.frameworkHeaderUnits = m_frameworkHeaderUnits;
    }
    bool windowSeen = false;
    for (const NQ::DesignComponent &component : m_mainWindowComponents) {
        // The first window decides the icon; later windows are only looked at for layouts.
        if (component.type == NQ::Window && !windowSeen) {
            windowSeen = true;
            job.windowIcon = component.properties.value(QStringLiteral("icon")).toString();
            // A relative icon name is taken from the project folder. The full path serves the
            // check here, while the job keeps the name as the designer gave it.
            const QString iconPath = QFileInfo(job.windowIcon).isAbsolute() || m_projectPath.isEmpty()
                                         ? job.windowIcon : m_projectPath + QLatin1Char('/') + job.windowIcon;
            // The resource compiler would wait on a FIFO for ever, or read a device without end.
            QByteArray iconBytes;
            QString iconError;
            // A missing icon is passed on without a word, but a link that leads nowhere is not:
            // exists is false for it, isSymLink true, and reading it fails. The name is then
            // cleared, so the driver builds without an icon.
            if (!job.windowIcon.isEmpty() && (QFileInfo::exists(iconPath) || QFileInfo(iconPath).isSymLink())
                && !TextFile::readBytes(iconPath, &iconBytes, &iconError)) {
                reportPlaced(Diagnostic::plain(QStringLiteral("警告: 窗口图标 %1 无法读取（%2），程序不带图标")
                                                   .arg(QDir::toNativeSeparators(iconPath), iconError), 0, Diagnostic::Warning));
                job.windowIcon.clear();
            }
        }
        // One layout component, or one component with any of these properties set, is enough; once
        // true, the flag stays true.
        job.layoutComponents = job.layoutComponents || component.type == NQ::HorizontalLayout
                               || component.type == NQ::VerticalLayout
                               || component.properties.value(QStringLiteral("flexLayout")).toBool()
                               || component.properties.value(QStringLiteral("启用布局")).toBool()
                               || component.properties.value(QStringLiteral("启用Flex")).toBool();
    }
    // Leaves out the same module as prepareProgramText, so a library is not linked for a runtime
    // the program does not contain.
    job.linkLibraries = m_loader->linkLibraries(m_usesJsEngine ? QStringList() : QStringList{QStringLiteral("javascript")});
    job.lineMap = m_lineMap;
    job.commandBindings = buildCppBindingTable(*m_loader, BuiltinCommandCatalogue::shippedPath());
    DriverReporter reporter(*this);
    m_activeDriver = driver;
    // Set from the units of this attempt: a split build holds its errors back, and a one-file
    // build tells them at once.
    m_holdDriverErrors = !m_splitUnits.isEmpty();
    // Cleared before each run, so that a stop of an earlier build does not end this one or forbid
    // its one-file attempt.
    m_driverStopped = false;
    const bool built = driver->build(job, reporter);
    // A build out of time ends there: building the program again as one file would take longer.
    m_driverTimedOut = !built && driver->timedOut();
    m_holdDriverErrors = false;
    m_activeDriver = nullptr;
    // No one-file retry follows these ends, so the errors held for it are the build's own.
    if (!built && !m_splitUnits.isEmpty() && (m_shutdownRequested || m_abortRequested || m_driverStopped || m_driverTimedOut)) {
        for (const QString &error : m_heldDriverErrors)
            addError(error, 0);
    }
    // When the one-file attempt follows, the errors of the split units are dropped here without
    // being shown.
    m_heldDriverErrors.clear();
    // A program finished while a shutdown was asked for does not count as built, so its keys are
    // not recorded; runBuild tests the same flag and makes no second attempt.
    return built && !m_shutdownRequested ? Outcome::Built : Outcome::ToolchainFailed;
}
