// The Compiler on its own thread, driven as the main window drives it: queued invocations by
// name, answers through signals. The real front end and generator run; the tool chain is a
// counting driver.

#include "TestTime.h"
#include "BuildCache.h"
#include "Compiler.h"
#include "PrivateBuildFolder.h"
#include "ParseHelper.h"
#include "WindowKind.h"

#include <QLockFile>
#include <QScopeGuard>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// What the counting driver saw; it outlives the driver, which the Compiler owns and deletes.
struct DriverLog
{
    int builds = 0;
    int stops = 0;
    ToolchainJob job;
    QByteArray mainFileAtBuild;
    bool failSplit = false;  // a build of split units fails, as one whose headers do not compile
    bool timeOutSplit = false;  // a build of split units runs out of time
};

// Counts builds and stops. Like a real driver it serves pending events while "the tool runs", so
// queued invocations posted before the build arrive in the middle of it.
class CountingDriver : public ToolchainDriver
{
public:
    CountingDriver(DriverLog &log, bool succeeds) : m_log(log), m_succeeds(succeeds) {}
    bool build(const ToolchainJob &job, ToolchainReporter &reporter) override
    {
        ++m_log.builds;
        m_log.job = job;
        QFile file(job.mainSourcePath);
        if (file.open(QIODevice::ReadOnly))
            m_log.mainFileAtBuild = file.readAll();
        QCoreApplication::sendPostedEvents();
        m_timedOut = m_log.timeOutSplit && !job.units.isEmpty();
        const bool succeeds = m_succeeds && !(m_log.failSplit && !job.units.isEmpty()) && !m_timedOut;
        if (m_timedOut)
            reporter.error(QStringLiteral("MinGW 编译超时（120秒）"), 0);
        else if (!succeeds)
            reporter.error(QStringLiteral("链接错误"), 0);
        const bool built = succeeds && m_log.stops == 0;
        // Like a real link, a successful build leaves the executable.
        QFile exe(job.executablePath);
        if (built && !exe.open(QIODevice::WriteOnly))
            return false;
        return built;
    }
    void stop() override { ++m_log.stops; }
    bool timedOut() const override { return m_timedOut; }

private:
    DriverLog &m_log;
    bool m_succeeds;
    bool m_timedOut = false;
};

// Creates an empty file and its folders.
bool touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

const QString program = QStringLiteral("函数 主函数()\n{\n    整数 a = 1\n    输出(a)\n}\n");

} // namespace

class TestCompiler : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void buildsIntoMainCpp();
    void stopEndsTheToolchainStep();
    void msvcProjectBuildsWithMinGWWithoutMsvc();
    void stopsOnStructureErrors_data();
    void stopsOnStructureErrors();
    void acceptsQuotesTheLexerAccepts_data();
    void acceptsQuotesTheLexerAccepts();
    void reportsAtTheLineMapOrigin();
    void recordsKeepTheLineTheyWereMadeAt_data();
    void recordsKeepTheLineTheyWereMadeAt();
    void buildFolderFollowsPlatformAndConfiguration_data();
    void buildFolderFollowsPlatformAndConfiguration();
    void loneFilesRunTheirOwnPrograms();
    void refusesChangesDuringABuild();
    void shutdownDuringABuildWaitsForTheBuild();
    void runWaitingForTheProgramHostSaysSoAndStops();
    void refusedPreparedPrefixIsALineOfItsOwn();
    void breakpointsShowTheirOwnFile();
    void failingToolchainFinishesOnce();
    void acceptsDuktapeAndQuickJsRoots();
    void choosesTheJsEngineRoot_data();
    void choosesTheJsEngineRoot();
    void rebuildsOnlyWhatChanged_data();
    void rebuildsOnlyWhatChanged();
    void inputsFingerprintCoversEveryWindow();
    void splitFollowsItsSwitch_data();
    void splitFollowsItsSwitch();
    void failedSplitIsBuiltAsOneFile();
    void splitOutOfTimeSaysSoAndEnds();
    void kindsBuildAsTheirRowsSay_data();
    void kindsBuildAsTheirRowsSay();

private:
    // A Compiler with a parse helper and a counting MinGW driver, moved to a compile thread that
    // is not started yet.
    void makeCompiler(bool driverSucceeds = true);
    void startThread();
    void post(const char *slot, QGenericArgument argument = QGenericArgument());
    CompilerBuildRequest request(const QString &source) const;
    // Posts a build and waits for its compileFinished.
    void build(const CompilerBuildRequest &request);
    void waitForFinishes(int count);
    QString mainCpp() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_project;
    std::unique_ptr<QThread> m_thread;
    Compiler *m_compiler = nullptr;
    std::atomic<bool> m_destroyed{false};
    DriverLog m_driver;
    int m_finishes = 0;
    std::unique_ptr<QSignalSpy> m_finished;
    std::unique_ptr<QSignalSpy> m_finishedTwoArguments;
    std::unique_ptr<QSignalSpy> m_errors;
    std::unique_ptr<QSignalSpy> m_errorsWithFile;
    std::unique_ptr<QSignalSpy> m_outputs;
};

void TestCompiler::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_project = m_dir->filePath(QStringLiteral("工程"));
    QVERIFY(QDir().mkpath(m_project));
    m_driver = DriverLog();
    m_finishes = 0;
    m_destroyed = false;
}

void TestCompiler::cleanup()
{
    if (m_compiler && !m_destroyed) {
        if (m_thread->isRunning())
            QMetaObject::invokeMethod(m_compiler, "slotShutdownDestroy", Qt::BlockingQueuedConnection);
        else
            delete m_compiler;
    }
    if (m_thread) {
        m_thread->quit();
        QVERIFY(m_thread->wait(8000));
    }
    m_compiler = nullptr;
    m_thread.reset();
}

void TestCompiler::makeCompiler(bool driverSucceeds)
{
    m_compiler = new Compiler;
    auto *helper = new ParseHelper;
    m_compiler->setParseHelper(helper);
    m_compiler->setMinGWDriver(std::make_unique<CountingDriver>(m_driver, driverSucceeds));
    connect(m_compiler, &QObject::destroyed, this, [this] { m_destroyed = true; }, Qt::DirectConnection);
    // Queued into this thread: the count is read here only.
    connect(m_compiler, &Compiler::compileFinished, this, [this] { ++m_finishes; });
    m_finished = std::make_unique<QSignalSpy>(m_compiler, &Compiler::compileFinished);
    m_finishedTwoArguments = std::make_unique<QSignalSpy>(m_compiler, SIGNAL(compileFinished(bool,QString)));
    m_errors = std::make_unique<QSignalSpy>(m_compiler, &Compiler::compileError);
    m_errorsWithFile = std::make_unique<QSignalSpy>(m_compiler, &Compiler::compileErrorWithFile);
    m_outputs = std::make_unique<QSignalSpy>(m_compiler, &Compiler::compileOutput);

    m_thread = std::make_unique<QThread>();
    m_thread->setStackSize(Compiler::ThreadStackSize);
    helper->moveToThread(m_thread.get());
    m_compiler->moveToThread(m_thread.get());
}

void TestCompiler::startThread()
{
    m_thread->start();
}

void TestCompiler::post(const char *slot, QGenericArgument argument)
{
    QVERIFY(QMetaObject::invokeMethod(m_compiler, slot, Qt::QueuedConnection, argument));
}

CompilerBuildRequest TestCompiler::request(const QString &source) const
{
    CompilerBuildRequest request;
    request.hasProject = true;
    request.projectPath = m_project;
    request.projectName = QStringLiteral("工程");
    request.projectCompiler = QStringLiteral("mingw");
    request.targetPlatform = QStringLiteral("x64");
    request.sourceText = source;
    request.mainSourcePath = m_project + QStringLiteral("/source/main.nc");
    return request;
}

void TestCompiler::build(const CompilerBuildRequest &buildRequest)
{
    const int before = m_finishes;
    post("applyBuildAndCompile", Q_ARG(CompilerBuildRequest, buildRequest));
    if (!m_thread->isRunning())
        startThread();
    waitForFinishes(before + 1);
}

void TestCompiler::waitForFinishes(int count)
{
    QTRY_VERIFY_WITH_TIMEOUT(m_finishes >= count, 30000);
}

// The program as the driver was given it: the main file, or every unit of a split build.
QString TestCompiler::mainCpp() const
{
    QString text;
    const QStringList files = m_driver.job.units.isEmpty() ? QStringList{m_driver.job.mainSourcePath} : m_driver.job.units;
    for (const QString &path : files) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}

void TestCompiler::buildsIntoMainCpp()
{
    // Left-overs of other back ends and of an older layout go when the main file is written.
    const QString folder = m_project + QStringLiteral("/build/x64/release");
    for (const char *name : {"nqui_main.cpp", "wx_main.obj", "generated_base.cpp", "base.hash"})
        QVERIFY(touch(folder + QLatin1Char('/') + QLatin1String(name)));
    makeCompiler();
    build(request(program));
    for (const char *name : {"nqui_main.cpp", "wx_main.obj", "generated_base.cpp", "base.hash"})
        QVERIFY2(!QFile::exists(folder + QLatin1Char('/') + QLatin1String(name)), name);

    QCOMPARE(m_finished->size(), 1);
    const QString exe = m_project + QStringLiteral("/build/x64/release/工程.exe");
    QCOMPARE(m_finished->at(0), (QVariantList{true, QStringLiteral("成功: %1").arg(exe), false}));
    // A connection with the two-argument signature receives the same single signal.
    QCOMPARE(m_finishedTwoArguments->size(), 1);
    QCOMPARE(m_driver.builds, 1);
    QCOMPARE(m_driver.job.executablePath, exe);
    QCOMPARE(m_driver.job.mainSourcePath, m_project + QStringLiteral("/build/x64/release/main.cpp"));

    // The split main file skips its includes when the framework header was forced ahead of it.
    QVERIFY(m_driver.mainFileAtBuild.startsWith("\xEF\xBB\xBF#ifndef NQ_FRAMEWORK_PCH\n#include \"pch.h\"\n"));
    const QString cpp = mainCpp();
    QVERIFY(cpp.contains(QStringLiteral("intptr_t a = 1; // NQ_LINE:3")));
    QVERIFY(cpp.contains(QStringLiteral("// NQ_LINE:4")));
    // The leading preprocessor block went into the precompiled header.
    QFile header(m_project + QStringLiteral("/build/x64/release/pch.h"));
    QVERIFY(header.open(QIODevice::ReadOnly));
    const QByteArray headerText = header.readAll();
    QVERIFY(headerText.startsWith("\xEF\xBB\xBF#ifndef _CRT_SECURE_NO_WARNINGS"));
    QVERIFY(!headerText.contains("NQ_LINE"));
    QVERIFY(QFile::exists(m_project + QStringLiteral("/build/x64/release/pch.cpp")));
    QVERIFY(QFile::exists(m_project + QStringLiteral("/build/x64/release/.pch_hash")));

    // The snapshot crosses the thread boundary under its registered name.
    CompilerFastSkipSnapshot snapshot;
    QVERIFY(QMetaObject::invokeMethod(m_compiler, "slotPeekFastSkipSnapshot", Qt::BlockingQueuedConnection,
                                      Q_RETURN_ARG(CompilerFastSkipSnapshot, snapshot)));
    QCOMPARE(snapshot.lastExePath, exe);

    // The same platform keeps the program; another one forgets it until the next build.
    post("slotSetTargetPlatform", Q_ARG(QString, QStringLiteral("x64")));
    QVERIFY(QMetaObject::invokeMethod(m_compiler, "slotPeekFastSkipSnapshot", Qt::BlockingQueuedConnection,
                                      Q_RETURN_ARG(CompilerFastSkipSnapshot, snapshot)));
    QCOMPARE(snapshot.lastExePath, exe);
    post("slotSetTargetPlatform", Q_ARG(QString, QStringLiteral("x86")));
    QVERIFY(QMetaObject::invokeMethod(m_compiler, "slotPeekFastSkipSnapshot", Qt::BlockingQueuedConnection,
                                      Q_RETURN_ARG(CompilerFastSkipSnapshot, snapshot)));
    QCOMPARE(snapshot.lastExePath, QString());
}

void TestCompiler::stopEndsTheToolchainStep()
{
    makeCompiler();
    post("applyBuildAndCompile", Q_ARG(CompilerBuildRequest, request(program)));
    post("stop");
    startThread();
    waitForFinishes(1);
    QCOMPARE(m_driver.stops, 1);
    QCOMPARE(m_finished->size(), 1);
    QCOMPARE(m_finished->at(0), (QVariantList{false, QString(), true}));
}

void TestCompiler::stopsOnStructureErrors_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("line");

    QTest::newRow("unterminated double quote")
        << QStringLiteral("函数 主函数()\n{\n    输出(\"abc)\n}\n") << QStringLiteral("第 3 行：缺少右双引号") << 3;
    QTest::newRow("unterminated single quote")
        << QStringLiteral("函数 主函数()\n{\n    输出('abc)\n}\n") << QStringLiteral("第 3 行：缺少右单引号") << 3;
    // The walk of the outer function stops at its first inner one.
    QTest::newRow("nested functions")
        << QStringLiteral("函数 外部()\n{\n    函数 内部()\n    {\n    }\n    函数 又一个()\n    {\n    }\n}\n函数 主函数()\n{\n}\n")
        << QStringLiteral("错误: 不能在函数内部定义函数 '内部'。请将函数定义移到外部。") << 3;
    QTest::newRow("event of a window the project lacks")
        << QStringLiteral("函数 设置窗口.创建完毕()\n{\n}\n")
        << QStringLiteral("错误: 事件函数“设置窗口.创建完毕”引用的窗口“设置窗口”在项目中不存在。") << 1;
    QTest::newRow("event of a component the main window lacks")
        << QStringLiteral("函数 按钮9.被单击()\n{\n}\n")
        << QStringLiteral("错误: 事件函数“按钮9.被单击”引用的组件“按钮9”在当前窗口中不存在（可能已被删除），请删除该事件函数或恢复组件。")
        << 1;
    // The program would run one of the two; both lines are named.
    QTest::newRow("a handler with its window and without")
        << QStringLiteral("函数 主窗口.按钮1.单击()\n{\n}\n函数 主函数()\n{\n}\n函数 按钮1 . 单击()\n{\n}\n")
        << QStringLiteral("错误: 事件函数“按钮1.单击”与main.nc 第 1 行的“主窗口.按钮1.单击”处理同一组件的同一事件，程序只会运行其中一个，请删除或合并其中一个。")
        << 7;
    QTest::newRow("a window event with and without its window twice")
        << QStringLiteral("函数 主窗口.创建完毕()\n{\n}\n函数 主窗口.主窗口.创建完毕()\n{\n}\n")
        << QStringLiteral("错误: 事件函数“主窗口.主窗口.创建完毕”与main.nc 第 1 行的“主窗口.创建完毕”处理同一组件的同一事件，程序只会运行其中一个，请删除或合并其中一个。")
        << 4;
}

void TestCompiler::stopsOnStructureErrors()
{
    QFETCH(QString, source);
    QFETCH(QString, message);
    QFETCH(int, line);

    makeCompiler();
    CompilerBuildRequest buildRequest = request(source);
    NQ::DesignComponent button;
    button.id = QStringLiteral("按钮1");
    button.type = NQ::Button;
    buildRequest.windows = {CompilerWindowBuildSpec{QStringLiteral("主窗口"), QStringLiteral("ui/主窗口.xml"),
                                                    {button}, true, true}};
    build(buildRequest);

    QCOMPARE(m_finished->size(), 1);
    QCOMPARE(m_finished->at(0), (QVariantList{false, message, false}));
    // One signal per error: the file form, since the request names its main source.
    QCOMPARE(m_errors->size(), 0);
    QCOMPARE(m_errorsWithFile->size(), 1);
    QCOMPARE(m_errorsWithFile->at(0), (QVariantList{buildRequest.mainSourcePath, line, message}));
    QCOMPARE(m_driver.builds, 0);
}

void TestCompiler::acceptsQuotesTheLexerAccepts_data()
{
    QTest::addColumn<QString>("statement");
    QTest::newRow("apostrophe in a line comment") << QStringLiteral("输出(1) // it's fine");
    QTest::newRow("quote in a block comment") << QStringLiteral("/* say \" */ 输出(1)");
    QTest::newRow("line feed in a string") << QStringLiteral("输出(\"a\nb\")");
    QTest::newRow("escaped quote") << QStringLiteral("输出(\"a\\\"b\")");
    QTest::newRow("raw string with quote and line break") << QStringLiteral("输出(r\"(a\"\nb)\")");
}

void TestCompiler::acceptsQuotesTheLexerAccepts()
{
    QFETCH(QString, statement);
    makeCompiler();
    build(request(QStringLiteral("函数 主函数()\n{\n    %1\n}\n").arg(statement)));
    QCOMPARE(m_finished->size(), 1);
    QVERIFY2(m_finished->at(0).at(0).toBool(), qPrintable(m_finished->at(0).at(1).toString()));
}

void TestCompiler::reportsAtTheLineMapOrigin()
{
    makeCompiler();
    CompilerBuildRequest buildRequest = request(QStringLiteral("函数 主函数()\n{\n    输出(\"abc)\n}\n"));
    buildRequest.lineMap.insert(3, SourceLineOrigin{m_project + QStringLiteral("/source/b.nc"), 7});
    build(buildRequest);

    QCOMPARE(m_errorsWithFile->size(), 1);
    // The text names the line of the file as well.
    QCOMPARE(m_errorsWithFile->at(0), (QVariantList{m_project + QStringLiteral("/source/b.nc"), 7,
                                                    QStringLiteral("第 7 行：缺少右双引号")}));
}

// A project build merges its files: main.nc on merged lines 2 to 5, b.nc on 7 to 10, each after a
// boundary line. Every record is told at its own file and line, whatever its text holds: a
// message that quotes "第 9 行" or a name like 第8行 keeps its text and its place.
void TestCompiler::recordsKeepTheLineTheyWereMadeAt_data()
{
    QTest::addColumn<QString>("bFile");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");

    QTest::newRow("parser, a string quoting another line")
        << QStringLiteral("\"第 9 行\"\n") << true << 1
        << QStringLiteral("第 1 行：文件作用域只允许声明，不允许可执行语句（如赋值、函数调用等）。请将语句移到函数体内。"
                          "当前 token: \"第 9 行\"\n  └─ 在 \"第 9 行\" 附近");
    QTest::newRow("parser, the English form names no 第 of its own")
        << QStringLiteral("\n\"第 9 行\"\n") << false << 2
        << QStringLiteral("Line 2: 文件作用域只允许声明，不允许可执行语句（如赋值、函数调用等）。请将语句移到函数体内。"
                          "当前 token: \"第 9 行\" (near '第 9 行')");
    QTest::newRow("structure check, a handler named like a line")
        << QStringLiteral("\n函数 第8行.创建完毕()\n{\n}\n") << true << 2
        << QStringLiteral("错误: 事件函数“第8行.创建完毕”引用的窗口“第8行”在项目中不存在。");
    QTest::newRow("semantic check")
        << QStringLiteral("函数 乙()\n{\n    输出(第9行)\n}\n") << true << 3 << QStringLiteral("第 3 行：未声明的标识符 第9行");
}

void TestCompiler::recordsKeepTheLineTheyWereMadeAt()
{
    QFETCH(QString, bFile);
    QFETCH(bool, chinese);
    QFETCH(int, line);
    QFETCH(QString, text);

    makeCompiler();
    QSignalSpy records(m_compiler, &Compiler::compileDiagnostic);
    const QString mainText = QStringLiteral("函数 主函数()\n{\n    输出(1)\n}\n");
    const QString mainFile = m_project + QStringLiteral("/source/main.nc");
    const QString otherFile = m_project + QStringLiteral("/source/b.nc");
    CompilerBuildRequest buildRequest =
        request(QStringLiteral("// main.nc\n") + mainText + QStringLiteral("// b.nc\n") + bFile);
    buildRequest.chineseError = chinese;
    for (int i = 1; i <= 4; ++i)
        buildRequest.lineMap.insert(1 + i, SourceLineOrigin{mainFile, i});
    for (int i = 1; i <= 4; ++i)
        buildRequest.lineMap.insert(6 + i, SourceLineOrigin{otherFile, i});
    build(buildRequest);

    QVERIFY(!records.isEmpty());
    const Diagnostic first = records.first().first().value<Diagnostic>();
    QCOMPARE(first.severity, Diagnostic::Error);
    QCOMPARE(first.file, otherFile);
    QCOMPARE(first.line, line);
    QCOMPARE(first.text, text);
    // The text signals carry the same place and text.
    QCOMPARE(m_errorsWithFile->first(), (QVariantList{otherFile, line, text}));
}

void TestCompiler::buildFolderFollowsPlatformAndConfiguration_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("configuration");
    QTest::addColumn<QString>("folder");
    QTest::newRow("arm64 builds as x64") << QStringLiteral("arm64") << QStringLiteral("release") << QStringLiteral("x64/release");
    QTest::newRow("Debug in any case") << QStringLiteral("x86") << QStringLiteral("Debug") << QStringLiteral("x86/debug");
    QTest::newRow("empty is release") << QStringLiteral("X86") << QString() << QStringLiteral("x86/release");
    QTest::newRow("empty platform") << QString() << QStringLiteral("other") << QStringLiteral("x64/release");
}

void TestCompiler::buildFolderFollowsPlatformAndConfiguration()
{
    QFETCH(QString, platform);
    QFETCH(QString, configuration);
    QFETCH(QString, folder);
    makeCompiler();
    CompilerBuildRequest buildRequest = request(program);
    buildRequest.targetPlatform = platform;
    buildRequest.buildConfig = configuration;
    build(buildRequest);
    QCOMPARE(m_driver.job.buildFolder, m_project + QStringLiteral("/build/") + folder);
    QCOMPARE(m_driver.job.platform + QLatin1Char('/') + m_driver.job.configuration, folder);
}

// Each lone file builds in a folder of its own; a build followed by a run keeps that folder locked
// until the run has started the program, and a run never starts a program another build put there.
void TestCompiler::loneFilesRunTheirOwnPrograms()
{
    const QByteArray savedTemporary = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(m_dir->path()));
    const auto restore = qScopeGuard([&] { qputenv("TMPDIR", savedTemporary); });
    makeCompiler();
    QSignalSpy runs(m_compiler, &Compiler::runFinished);
    QSignalSpy printed(m_compiler, &Compiler::debugOutput);
    const auto lone = [&](const char *file) {
        CompilerBuildRequest lone = request(program);
        lone.hasProject = false;
        lone.projectPath.clear();
        lone.mainSourcePath = m_dir->filePath(QLatin1String(file));
        lone.runAfterBuild = true;
        return lone;
    };
    build(lone("a.nc"));
    const QString first = m_driver.job.executablePath;
    // Held for the run: another build of the folder would wait.
    QLockFile other(privateBuildFolder(QFileInfo(first).absolutePath()) + QStringLiteral("/build.lock"));
    QVERIFY(!other.tryLock(0));
    build(lone("b.nc"));
    const QString second = m_driver.job.executablePath;
    QVERIFY2(first != second && QFileInfo(first).fileName() == QStringLiteral("program.exe"), qPrintable(first + second));
    QVERIFY(first.contains(QStringLiteral("/NQ_IDE_Build/a-")) && second.contains(QStringLiteral("/NQ_IDE_Build/b-")));
    QVERIFY(other.tryLock(0));
    other.unlock();

    // b's program was replaced since its build: the run refuses it.
    QFile replaced(second);
    QVERIFY(replaced.open(QIODevice::WriteOnly));
    replaced.write("MZ another build");
    replaced.close();
    post("run");
    QTRY_COMPARE_WITH_TIMEOUT(runs.size(), 1, TestTime::soon());
    QCOMPARE(runs.at(0).at(0).toInt(), -1);
    QVERIFY(!printed.isEmpty() && printed.last().at(0).toString().startsWith(QStringLiteral("程序已被另一次编译替换")));
}

void TestCompiler::refusesChangesDuringABuild()
{
    makeCompiler();
    // Posted before the thread runs, so the driver's event handling serves them mid-build.
    post("applyBuildAndCompile", Q_ARG(CompilerBuildRequest, request(program)));
    CompilerBuildRequest other = request(QStringLiteral("函数 主函数()\n{\n}\n"));
    other.targetPlatform = QStringLiteral("x86");
    other.lineMap.insert(1, SourceLineOrigin{QStringLiteral("x.nc"), 1});
    post("applyBuildAndCompile", Q_ARG(CompilerBuildRequest, other));
    post("slotSetTargetPlatform", Q_ARG(QString, QStringLiteral("x86")));
    post("slotSetBuildConfig", Q_ARG(QString, QStringLiteral("debug")));
    startThread();
    waitForFinishes(1);

    CompilerFastSkipSnapshot snapshot;
    QVERIFY(QMetaObject::invokeMethod(m_compiler, "slotPeekFastSkipSnapshot", Qt::BlockingQueuedConnection,
                                      Q_RETURN_ARG(CompilerFastSkipSnapshot, snapshot)));
    QCOMPARE(m_finishes, 1);
    QCOMPARE(m_driver.builds, 1);
    // Neither the platform nor the configuration changed under the build or after it.
    QCOMPARE(snapshot.lastExePath, m_project + QStringLiteral("/build/x64/release/工程.exe"));
    QStringList outputs;
    for (const QVariantList &output : *m_outputs)
        outputs.append(output.at(0).toString());
    QCOMPARE(outputs, (QStringList{QStringLiteral("正在编译，已忽略：切换目标平台"),
                                   QStringLiteral("正在编译，已忽略：切换编译配置")}));
}

void TestCompiler::shutdownDuringABuildWaitsForTheBuild()
{
    makeCompiler();
    post("applyBuildAndCompile", Q_ARG(CompilerBuildRequest, request(program)));
    post("slotShutdownDestroy");
    startThread();
    QTRY_VERIFY_WITH_TIMEOUT(m_destroyed, 30000);
    // The finish is delivered queued to this thread, so it may arrive after the destruction.
    QTRY_COMPARE_WITH_TIMEOUT(m_finishes, 1, 30000);

    QCOMPARE(m_driver.stops, 1);
    QCOMPARE(m_finished->size(), 1);
    QCOMPARE(m_finished->at(0).at(0).toBool(), false);
    QCOMPARE(m_finished->at(0).at(2).toBool(), true);
}

// A run that finds the program host being prepared by another process (its lock held) says at
// once what it waits for and whose preparation it is, and waits in short steps that Stop ends, as a
// shutdown does, served from inside the wait: the lock is never given up meanwhile.
void TestCompiler::runWaitingForTheProgramHostSaysSoAndStops()
{
    const QByteArray savedPrefix = qgetenv("NARVO_WINEPREFIX");
    const QString prefix = m_dir->filePath(QStringLiteral("wineprefix"));
    qputenv("NARVO_WINEPREFIX", QFile::encodeName(prefix));
    const auto restore = qScopeGuard([&] { qputenv("NARVO_WINEPREFIX", savedPrefix); });
    QLockFile preparing(prefix + QStringLiteral(".lock"));
    QVERIFY(preparing.tryLock(0));
    makeCompiler();
    QSignalSpy printed(m_compiler, &Compiler::debugOutput);
    QSignalSpy runs(m_compiler, &Compiler::runFinished);
    const QString waiting = QStringLiteral("正在等待进程 %1（%2）准备运行程序的 Wine 环境 %3")
                                .arg(QCoreApplication::applicationPid())
                                .arg(QCoreApplication::applicationName(), prefix);
    const auto saidWaiting = [&] {
        return !printed.isEmpty() && printed.last().at(0).toString().startsWith(waiting)
               && printed.last().at(0).toString().endsWith(QLatin1Char('\n'));
    };
    CompilerBuildRequest built = request(program);
    built.runAfterBuild = true;
    build(built);
    post("run");
    QTRY_VERIFY_WITH_TIMEOUT(saidWaiting(), TestTime::soon());
    QElapsedTimer stopped;
    stopped.start();
    post("stop");
    QTRY_COMPARE_WITH_TIMEOUT(runs.size(), 1, TestTime::soon());
    qInfo("the run ended %lld ms after Stop", stopped.elapsed());
    QCOMPARE(runs.at(0).at(0).toInt(), -1);
    QVERIFY2(printed.last().at(0).toString().contains(QStringLiteral("已停止等待")), qPrintable(printed.last().at(0).toString()));

    // The window closing while a run waits: the blocking shutdown returns, the run unwinds and the
    // object goes.
    const int before = printed.count();
    post("run");
    QTRY_COMPARE_WITH_TIMEOUT(printed.count(), before + 1, TestTime::soon());
    QVERIFY(saidWaiting());
    QVERIFY(QMetaObject::invokeMethod(m_compiler, "slotShutdownDestroy", Qt::BlockingQueuedConnection));
    QTRY_VERIFY_WITH_TIMEOUT(m_destroyed, TestTime::soon());
    QCOMPARE(runs.size(), 1);
    QVERIFY(!QFileInfo::exists(prefix));
}

// The notice of a refused prepared prefix is a line of its own, ahead of whatever the run says
// next (the program's first line, here Wine's set-up failing, as stand-ins make it fail).
void TestCompiler::refusedPreparedPrefixIsALineOfItsOwn()
{
    const QString tools = m_dir->filePath(QStringLiteral("tools"));
    for (const char *name : {"wineboot", "wineserver"}) {
        QFile tool(tools + QLatin1Char('/') + QLatin1String(name));
        QVERIFY(touch(tool.fileName()) && tool.open(QIODevice::WriteOnly) && tool.write("#!/bin/sh\nexit 3\n") > 0);
        tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QString seed = m_dir->filePath(QStringLiteral("prepared-wineprefix"));
    QVERIFY(QDir().mkpath(seed));
    const QByteArray savedPath = qgetenv("PATH");
    const QByteArray savedPrefix = qgetenv("NARVO_WINEPREFIX");
    qputenv("PATH", QFile::encodeName(tools) + ':' + savedPath);
    qputenv("NARVO_WINEPREFIX", QFile::encodeName(m_dir->filePath(QStringLiteral("wineprefix"))));
    qputenv("NARVO_WINEPREFIX_SEED", QFile::encodeName(seed));
    const auto restore = qScopeGuard([&] {
        qputenv("PATH", savedPath);
        qputenv("NARVO_WINEPREFIX", savedPrefix);
        qunsetenv("NARVO_WINEPREFIX_SEED");
    });
    makeCompiler();
    QSignalSpy printed(m_compiler, &Compiler::debugOutput);
    QSignalSpy runs(m_compiler, &Compiler::runFinished);
    CompilerBuildRequest built = request(program);
    built.runAfterBuild = true;
    build(built);
    post("run");
    QTRY_COMPARE_WITH_TIMEOUT(runs.size(), 1, TestTime::soon());
    QCOMPARE(printed.size(), 2);
    QCOMPARE(printed.at(0).at(0).toString(),
             QStringLiteral("预备的 Wine 前缀中 %1/.narvo-prefix-complete-3 不存在，已拒绝该前缀，改由 Wine 自行设置\n").arg(seed));
    QVERIFY2(printed.at(1).at(0).toString().startsWith(QStringLiteral("程序未能启动：")), qPrintable(printed.at(1).at(0).toString()));
}

void TestCompiler::breakpointsShowTheirOwnFile()
{
    makeCompiler();
    const QString fileA = m_project + QStringLiteral("/source/甲.nc");
    const QString fileB = m_project + QStringLiteral("/source/乙.nc");
    CompilerBuildRequest buildRequest =
        request(QStringLiteral("函数 主函数()\n{\n    整数 a = 1\n    输出(a)\n}\n"));
    for (int line = 1; line <= 3; ++line)
        buildRequest.lineMap.insert(line, SourceLineOrigin{fileA, line});
    for (int line = 4; line <= 5; ++line)
        buildRequest.lineMap.insert(line, SourceLineOrigin{fileB, line - 3});

    post("slotSetDebugMode", Q_ARG(bool, true));
    // Line 1 of 乙 is merged line 4; line 3 of 甲 is merged line 3. Line 4 of 甲 is no line of it.
    post("slotSetDebugBreakpoints",
         Q_ARG(CompilerDebugBreakpointsMap, (CompilerDebugBreakpointsMap{{fileA, {3, 4}}, {fileB, {1}}})));
    build(buildRequest);

    const QString cpp = mainCpp();
    QVERIFY(cpp.contains(QStringLiteral("static void NQ_DebugBreakpoint(int nqLine")));
    QVERIFY(cpp.contains(QStringLiteral("    NQ_DebugBreakpoint(3, L\"甲\", L\"整数 a = 1\", L\"\");\n    intptr_t a = 1; // NQ_LINE:3")));
    QVERIFY(cpp.contains(QStringLiteral("    NQ_DebugBreakpoint(4, L\"乙\", L\"输出(a)\", L\"\");\n")));
    QCOMPARE(cpp.count(QStringLiteral("    NQ_DebugBreakpoint(")), 2);
}

// Only a MinGW driver is installed: a project that stores MSVC builds with it, and says so once.
void TestCompiler::msvcProjectBuildsWithMinGWWithoutMsvc()
{
    makeCompiler();
    CompilerBuildRequest msvc = request(program);
    msvc.projectCompiler = QStringLiteral("MSVC");
    build(msvc);
    QCOMPARE(m_driver.builds, 1);
    QCOMPARE(m_finished->at(0).at(0).toBool(), true);
    QStringList outputs;
    for (const QList<QVariant> &output : *m_outputs)
        outputs.append(output.at(0).toString());
    QCOMPARE(outputs.count(QStringLiteral("本机没有 MSVC，此工程改用 MinGW 编译。")), 1);
}

void TestCompiler::failingToolchainFinishesOnce()
{
    makeCompiler(false);
    build(request(program));
    QCOMPARE(m_finished->size(), 1);
    QCOMPARE(m_finished->at(0), (QVariantList{false, QStringLiteral("链接错误"), true}));
    QCOMPARE(m_errors->size() + m_errorsWithFile->size(), 1);
}

void TestCompiler::acceptsDuktapeAndQuickJsRoots()
{
    QTemporaryDir roots;
    const auto make = [&roots](const QString &relative) { return touch(roots.filePath(relative)); };
    // Debian's duktape-dev share folder: header, configuration header and the amalgamated source.
    QVERIFY(make(QStringLiteral("duktape/duktape.h")) && make(QStringLiteral("duktape/duk_config.h"))
            && make(QStringLiteral("duktape/duktape.c")));
    QVERIFY(make(QStringLiteral("quickjs/include/quickjs.h")) && make(QStringLiteral("quickjs/source/quickjs.c")));
    QVERIFY(make(QStringLiteral("prebuilt/quickjs.h")) && make(QStringLiteral("prebuilt/quickjs.c"))
            && make(QStringLiteral("prebuilt/lib/quickjs.lib")));
    QVERIFY(make(QStringLiteral("archive/quickjs.h")) && make(QStringLiteral("archive/lib/libquickjs.a")));
    QVERIFY(make(QStringLiteral("headeronly/duktape.h")));

    Compiler compiler;  // MSVC: only .lib files are prebuilt libraries
    QVERIFY(compiler.isJsEngineRoot(roots.filePath(QStringLiteral("duktape"))));
    QCOMPARE(compiler.jsEngineRoot(), QFileInfo(roots.filePath(QStringLiteral("duktape"))).canonicalFilePath());
    QVERIFY(compiler.jsEngineFromSources());
    QVERIFY(compiler.isJsEngineRoot(roots.filePath(QStringLiteral("quickjs"))));
    QVERIFY(compiler.jsEngineFromSources());
    QVERIFY(compiler.isJsEngineRoot(roots.filePath(QStringLiteral("prebuilt"))));
    QVERIFY(!compiler.jsEngineFromSources());
    QVERIFY(!compiler.isJsEngineRoot(roots.filePath(QStringLiteral("archive"))));
    QVERIFY(!compiler.isJsEngineRoot(roots.filePath(QStringLiteral("headeronly"))));
    QVERIFY(!compiler.isJsEngineRoot(roots.filePath(QStringLiteral("missing"))));
}

void TestCompiler::choosesTheJsEngineRoot_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("built");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("fromSources");

    QTest::newRow("duktape sources")
        << QStringList{QStringLiteral("duktape.h"), QStringLiteral("duk_config.h"), QStringLiteral("duktape.c")} << true
        << QStringLiteral("★ 使用设置中的 QuickJS 目录：%1") << true;
    QTest::newRow("MinGW archive")
        << QStringList{QStringLiteral("include/quickjs.h"), QStringLiteral("lib/libquickjs.a")} << true
        << QStringLiteral("★ 使用设置中的 QuickJS 目录：%1") << false;
    QTest::newRow("header only") << QStringList{QStringLiteral("quickjs.h")} << false
                                 << QStringLiteral("QuickJS 目录内需有 quickjs.h（根目录或 include/），且需有 quickjs.c（从源码编）或 .lib/.a（链接预编库）。当前：%1")
                                 << false;
    QTest::newRow("missing folder") << QStringList() << false << QStringLiteral("QuickJS 根目录不存在：%1") << false;
}

void TestCompiler::choosesTheJsEngineRoot()
{
    QFETCH(QStringList, files);
    QFETCH(bool, built);
    QFETCH(QString, message);
    QFETCH(bool, fromSources);

    const QString root = m_dir->filePath(QStringLiteral("engine"));
    for (const QString &file : files)
        QVERIFY(touch(root + QLatin1Char('/') + file));
    makeCompiler();
    CompilerBuildRequest buildRequest = request(QStringLiteral("函数 主函数()\n{\n    JS引擎类 引擎\n}\n"));
    buildRequest.quickjsRoot = root;
    build(buildRequest);

    QCOMPARE(m_finished->size(), 1);
    QCOMPARE(m_finished->at(0).at(0).toBool(), built);
    if (built) {
        const QString canonical = QFileInfo(root).canonicalFilePath();
        QCOMPARE(m_outputs->size(), 1);
        QCOMPARE(m_outputs->at(0).at(0).toString(), message.arg(canonical));
        QVERIFY(m_driver.job.usesJsEngine);
        QCOMPARE(m_driver.job.jsEngineRoot, canonical);
        QCOMPARE(m_driver.job.jsEngineFromSources, fromSources);
    } else {
        QCOMPARE(m_finished->at(0).at(1).toString(), message.arg(root));
        QCOMPARE(m_driver.builds, 0);
    }
}

namespace {

enum class Change { Nothing, Indentation, SpaceBetweenTokens, CommentText, SpaceInString, LineBreakAfterComment,
                    DebugMode, DeletedExe, OldVersionFile, SkinFile, Button, StaticLink };

const QString cachedProgram = QStringLiteral("函数 主函数()\n{\n    整数 a = 1 // 一\n    输出(\"a b\")\n    输出(a)\n}\n");

} // namespace

void TestCompiler::rebuildsOnlyWhatChanged_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<QString>("progress");  // of a skipped build; empty when it rebuilds
    QTest::addColumn<QString>("finish");
    // Whether the tool chain runs again; a source edit that leaves the generated program as it was
    // is generated again but not compiled.
    QTest::addColumn<bool>("relinks");

    const QString unchanged = QStringLiteral("增量编译：代码无变化，使用缓存");
    QTest::newRow("nothing") << int(Change::Nothing) << QStringLiteral("代码未改变，跳过编译") << unchanged << false;
    QTest::newRow("indentation") << int(Change::Indentation) << QStringLiteral("仅空白/格式变化，跳过编译")
                                 << QStringLiteral("跳过编译：仅空白或格式变化，使用缓存") << false;
    QTest::newRow("comment text") << int(Change::CommentText) << QStringLiteral("生成码未变，跳过编译")
                                  << QStringLiteral("生成码无变化，使用已有 exe") << false;
    for (const auto &row : {std::make_pair("space between tokens", Change::SpaceBetweenTokens),
                            std::make_pair("space inside a string", Change::SpaceInString),
                            std::make_pair("line break after a comment", Change::LineBreakAfterComment)})
        QTest::newRow(row.first) << int(row.second) << QString() << QString() << false;
    for (const auto &row : {std::make_pair("debug mode", Change::DebugMode),
                            std::make_pair("deleted executable", Change::DeletedExe),
                            std::make_pair("old version file", Change::OldVersionFile),
                            std::make_pair("skin file", Change::SkinFile),
                            std::make_pair("button property", Change::Button),
                            std::make_pair("static link", Change::StaticLink)})
        QTest::newRow(row.first) << int(row.second) << QString() << QString() << true;
}

void TestCompiler::rebuildsOnlyWhatChanged()
{
    QFETCH(int, change);
    QFETCH(QString, progress);
    QFETCH(QString, finish);
    QFETCH(bool, relinks);
    const QString unchanged = QStringLiteral("增量编译：代码无变化，使用缓存");

    CompilerBuildRequest first = request(cachedProgram);
    NQ::DesignComponent window;
    window.id = QStringLiteral("窗口1");
    window.type = NQ::Window;
    NQ::DesignComponent button;
    button.id = QStringLiteral("按钮1");
    button.type = NQ::Button;
    first.windows = {CompilerWindowBuildSpec{QStringLiteral("主窗口"), QStringLiteral("ui/主窗口.xml"), {window, button}, true, true}};
    makeCompiler();
    build(first);
    QCOMPARE(m_finished->at(0).at(0).toBool(), true);
    QCOMPARE(m_driver.builds, 1);
    const QString folder = m_project + QStringLiteral("/build/x64/release");
    const QString exe = folder + QStringLiteral("/工程.exe");
    QVERIFY(QFile::exists(exe));

    CompilerBuildRequest second = first;
    QString &text = second.sourceText;
    switch (Change(change)) {
    case Change::Nothing:
        break;
    case Change::Indentation:
        text.replace(QStringLiteral("    输出(a)"), QStringLiteral("\t\t输出(a)"));
        break;
    case Change::SpaceBetweenTokens:
        text.replace(QStringLiteral("输出(a)"), QStringLiteral("输出( a)"));
        break;
    case Change::CommentText:
        text.replace(QStringLiteral("// 一"), QStringLiteral("// 二"));
        break;
    case Change::SpaceInString:
        text.replace(QStringLiteral("\"a b\""), QStringLiteral("\"a  b\""));
        break;
    case Change::LineBreakAfterComment:
        text.replace(QStringLiteral("// 一\n"), QStringLiteral("// 一 "));
        break;
    case Change::DebugMode:
        post("slotSetDebugMode", Q_ARG(bool, true));
        break;
    case Change::DeletedExe:
        QVERIFY(QFile::remove(exe));
        break;
    case Change::OldVersionFile: {
        QFile version(folder + QStringLiteral("/.nq_codegen_version"));
        QVERIFY(version.open(QIODevice::WriteOnly | QIODevice::Truncate));
        version.write("12");
        break;
    }
    case Change::SkinFile:
        QVERIFY(touch(m_project + QStringLiteral("/ui/皮肤.xml")));
        break;
    case Change::Button:
        second.windows[0].components[1].properties.insert(QStringLiteral("文本"), QStringLiteral("确定"));
        break;
    case Change::StaticLink:
        second.staticLink = true;
        break;
    }
    QSignalSpy progressSpy(m_compiler, &Compiler::compileProgress);
    build(second);

    QCOMPARE(m_finished->size(), 2);
    const QStringList outputs = [this] {
        QStringList texts;
        for (const QVariantList &arguments : *m_outputs)
            texts << arguments.at(0).toString();
        return texts;
    }();
    QCOMPARE(outputs.contains(QStringLiteral("★ 编译器版本已更新，清除旧缓存并重新编译")),
             Change(change) == Change::OldVersionFile);
    if (progress.isEmpty()) {
        QVERIFY(progressSpy.contains(QVariantList{50, QStringLiteral("生成C++代码...")}));
        QCOMPARE(m_driver.builds, relinks ? 2 : 1);
        if (relinks)
            QCOMPARE(m_finished->at(1), (QVariantList{true, QStringLiteral("成功: %1").arg(exe), false}));
        return;
    }
    QCOMPARE(m_driver.builds, 1);
    QCOMPARE(progressSpy.last(), (QVariantList{100, progress}));
    QCOMPARE(m_finished->at(1), (QVariantList{true, finish, false}));
    // A third build of the same text is skipped before anything is parsed; a whitespace-only skip
    // keeps the keys of the build it reused.
    build(second);
    QCOMPARE(m_driver.builds, 1);
    QCOMPARE(m_finished->at(2).at(1).toString(), Change(change) == Change::Indentation ? finish : unchanged);
}

void TestCompiler::inputsFingerprintCoversEveryWindow()
{
    NQ::DesignComponent first;
    first.id = QStringLiteral("按钮1");
    first.properties.insert(QStringLiteral("a"), 1);
    first.properties.insert(QStringLiteral("b"), 2);
    NQ::DesignComponent reordered = first;
    reordered.properties.clear();
    reordered.properties.insert(QStringLiteral("b"), 2);
    reordered.properties.insert(QStringLiteral("a"), 1);
    QCOMPARE(BuildCache::uiFingerprint({reordered}), BuildCache::uiFingerprint({first}));

    const QList<CompilerWindowBuildSpec> windows{
        CompilerWindowBuildSpec{QStringLiteral("主窗口"), QStringLiteral("ui/主窗口.xml"), {first}, true, true},
        CompilerWindowBuildSpec{QStringLiteral("窗口二"), QStringLiteral("ui/窗口二.xml"), {first}, false, false}};
    const QString before = BuildCache::projectInputsFingerprint(windows, {}, QString(), QByteArray());
    QList<CompilerWindowBuildSpec> moved = windows;
    moved[1].components[0].x += 1;
    QVERIFY(BuildCache::projectInputsFingerprint(moved, {}, QString(), QByteArray()) != before);
    QVERIFY(BuildCache::projectInputsFingerprint(windows, {}, QString(), QByteArrayLiteral("runtime")) != before);
}


void TestCompiler::splitFollowsItsSwitch_data()
{
    QTest::addColumn<QByteArray>("switchValue");  // empty: not set
    QTest::addColumn<bool>("split");
    QTest::newRow("MinGW default") << QByteArray() << true;
    QTest::newRow("turned off") << QByteArray("0") << false;
    QTest::newRow("turned on") << QByteArray("1") << true;
}

// With MinGW the split is the default; "0" turns it off, and the files of the split go with it.
void TestCompiler::splitFollowsItsSwitch()
{
    QFETCH(QByteArray, switchValue);
    QFETCH(bool, split);
    const QByteArray saved = qgetenv("NQ_IDE_ENABLE_FRAMEWORK_SPLIT");
    const auto restore = qScopeGuard([&] { qputenv("NQ_IDE_ENABLE_FRAMEWORK_SPLIT", saved); });
    qunsetenv("NQ_IDE_ENABLE_FRAMEWORK_SPLIT");
    makeCompiler();
    build(request(program));  // split by default: its files are there before the switch
    const QString folder = m_project + QStringLiteral("/build/x64/release");
    QVERIFY(QFile::exists(folder + QStringLiteral("/generated_framework.cpp")));
    if (!switchValue.isEmpty())
        qputenv("NQ_IDE_ENABLE_FRAMEWORK_SPLIT", switchValue);
    build(request(program + QStringLiteral("\n函数 其他() {\n}\n")));
    QCOMPARE(m_driver.builds, 2);

    const QStringList unitFiles{QStringLiteral("generated_framework.cpp"), QStringLiteral("generated_framework_decl.h"),
                                QStringLiteral("generated_framework_guarantee.h"), QStringLiteral("framework_core.hash"),
                                QStringLiteral("generated_framework_runtime.cpp"), QStringLiteral("generated_framework_runtime_decl.h"),
                                QStringLiteral("generated_framework_user.cpp")};
    for (const QString &name : unitFiles)
        QVERIFY2(QFile::exists(folder + QLatin1Char('/') + name) == split, qPrintable(name));
    QVERIFY(m_driver.mainFileAtBuild.left(200).contains("NQ_IDE_FRAMEWORK_SPLIT_V1") == split);
    if (!split) {
        QVERIFY(m_driver.job.units.isEmpty());
        return;
    }
    // A program without a control block has no controls unit; its hash is that of the mark alone.
    // MinGW compiles the framework as its runtime and the user's part.
    QCOMPARE(m_driver.job.units,
             (QStringList{folder + QStringLiteral("/generated_framework_runtime.cpp"),
                          folder + QStringLiteral("/generated_framework_user.cpp"), folder + QStringLiteral("/main.cpp")}));
    QVERIFY(!QFile::exists(folder + QStringLiteral("/generated_framework_controls.cpp")));
    QFile controlsHash(folder + QStringLiteral("/framework_controls.hash"));
    QVERIFY(controlsHash.open(QIODevice::ReadOnly));
    QCOMPARE(controlsHash.readAll(), QByteArray::number(qHash(QByteArray("\xEF\xBB\xBF"), 0)));
    // The main unit reads declarations of its own, so that a control added to a window leaves it as
    // it was.
    QVERIFY(m_driver.mainFileAtBuild.startsWith(
        "\xEF\xBB\xBF#ifndef NQ_FRAMEWORK_PCH\n#include \"pch.h\"\n#endif\n// NQ_IDE_FRAMEWORK_SPLIT_V1\n"
        "#include \"generated_framework_main_decl.h\"\n"));
    // The framework header stands for "pch.h" and the system headers, in the units that read
    // declaration headers.
    QCOMPARE(m_driver.job.frameworkHeader, folder + QStringLiteral("/generated_framework_pch.h"));
    QCOMPARE(m_driver.job.frameworkHeaderUnits,
             (QStringList{folder + QStringLiteral("/generated_framework_user.cpp"), folder + QStringLiteral("/main.cpp")}));
    QFile frameworkHeader(m_driver.job.frameworkHeader);
    QVERIFY(frameworkHeader.open(QIODevice::ReadOnly));
    const QByteArray headerText = frameworkHeader.readAll();
    QVERIFY(headerText.startsWith("\xEF\xBB\xBF#include \"pch.h\"\n#include <"));
    QVERIFY(headerText.endsWith(">\n#define NQ_FRAMEWORK_PCH 1\n"));
    QCOMPARE(headerText.count("#include \""), 1);
    // Both units read the lean header; it has no GDI+ in it.
    QCOMPARE(m_driver.job.leanFrameworkHeader, folder + QStringLiteral("/generated_framework_lean.h"));
    QCOMPARE(m_driver.job.leanHeaderUnits, m_driver.job.frameworkHeaderUnits);
    QFile leanHeader(m_driver.job.leanFrameworkHeader);
    QVERIFY(leanHeader.open(QIODevice::ReadOnly));
    const QByteArray leanText = leanHeader.readAll();
    QVERIFY(leanText.contains("#include <windows.h>\n"));
    QVERIFY(!leanText.contains("#include <gdiplus.h>"));
    QVERIFY(leanText.endsWith("\n#define NQ_FRAMEWORK_PCH 1\n"));
    // The user's function and the program's entry are each in one unit only.
    const QString cpp = mainCpp();
    QCOMPARE(cpp.count(QStringLiteral("intptr_t a = 1; // NQ_LINE:3")), 1);
    QCOMPARE(cpp.count(QStringLiteral("int WINAPI wWinMain(")), 1);
}

// Units that do not build are built again as one file; only that build's messages count.
void TestCompiler::failedSplitIsBuiltAsOneFile()
{
    makeCompiler();
    m_driver.failSplit = true;
    build(request(program));
    QCOMPARE(m_driver.builds, 2);
    QVERIFY(m_driver.job.units.isEmpty());
    QVERIFY(!m_driver.mainFileAtBuild.contains("NQ_IDE_FRAMEWORK_SPLIT_V1"));
    QVERIFY(m_driver.mainFileAtBuild.contains("intptr_t a = 1; // NQ_LINE:3"));
    QVERIFY(!QFile::exists(m_project + QStringLiteral("/build/x64/release/generated_framework.cpp")));
    QCOMPARE(m_finished->size(), 1);
    QCOMPARE(m_finished->at(0).at(0).toBool(), true);
    QVERIFY(m_errors->isEmpty() && m_errorsWithFile->isEmpty());
    bool told = false;
    for (const QList<QVariant> &output : *m_outputs)
        told = told || output.at(0).toString() == QStringLiteral("分离编译失败，改为单文件编译");
    QVERIFY(told);
}

// Units out of time are not built again as one file, which would take longer still, and the
// user is told why the build failed.
void TestCompiler::splitOutOfTimeSaysSoAndEnds()
{
    makeCompiler();
    m_driver.timeOutSplit = true;
    build(request(program));
    QCOMPARE(m_driver.builds, 1);
    QCOMPARE(m_finished->size(), 1);
    QCOMPARE(m_finished->at(0).at(0).toBool(), false);
    QStringList errors;
    for (const QList<QVariant> &error : *m_errors)
        errors << error.at(1).toString();
    for (const QList<QVariant> &error : *m_errorsWithFile)
        errors << error.at(2).toString();
    QCOMPARE(errors, QStringList{QStringLiteral("MinGW 编译超时（120秒）")});
}


// The kind's row decides the main file, the program (translated, or the kind's skeleton), the
// main files of other kinds cleaned away and the skin copied beside the program. A text the table
// does not know builds as it always did: translated into main.cpp, in one piece. A kind whose
// windows are not translated and that names no skeleton is refused, never given another's.
void TestCompiler::kindsBuildAsTheirRowsSay_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("mainFile");
    QTest::addColumn<QString>("programMark");
    QTest::addColumn<bool>("skinCopied");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("unknown text") << "未来窗口" << "main.cpp" << "intptr_t a = 1; // NQ_LINE:3" << false << "";
    QTest::newRow("DuiLib") << "nqui" << "nqui_main.cpp" << "class NQUI_MainWindow" << true << "";
    QTest::newRow("wxWidgets") << "wxwidgets" << "wx_main.cpp" << "wxIMPLEMENT_APP(NqApp);" << false << "";
    QTest::newRow("untranslated without a skeleton")
        << "skeletonless" << "" << "" << false << "窗口类型“skeletonless”的窗口不翻译，也没有程序骨架，无法编译";
}

void TestCompiler::kindsBuildAsTheirRowsSay()
{
    QFETCH(QString, kind);
    QFETCH(QString, mainFile);
    QFETCH(QString, programMark);
    QFETCH(bool, skinCopied);
    QFETCH(QString, refusal);
    static const NQ::WindowKindTraits skeletonless = {
        NQ::WindowKind::Other, "skeletonless", "", nullptr, ".nui", {"*.nui", "*.xml"}, NQ::WindowDesigner::Form,
        false, false, false, false, nullptr, "skeletonless_main.cpp", NQ::ProgramSkeleton::None,
        NQ::WindowLibrary::None, false};
    static const bool added = (NQ::addWindowKindForTesting(&skeletonless), true);
    Q_UNUSED(added)

    const QString folder = m_project + QStringLiteral("/build/x64/release");
    const QStringList mainFiles = {QStringLiteral("main.cpp"), QStringLiteral("nqui_main.cpp"), QStringLiteral("wx_main.cpp")};
    for (const QString &name : mainFiles)
        QVERIFY(touch(folder + QLatin1Char('/') + name));
    QVERIFY(touch(m_project + QStringLiteral("/ui/主窗口.xml")));
    makeCompiler();
    CompilerBuildRequest buildRequest = request(program);
    buildRequest.uiBackend = kind;
    build(buildRequest);

    QCOMPARE(m_finished->size(), 1);
    if (!refusal.isEmpty()) {
        QCOMPARE(m_finished->at(0), (QVariantList{false, refusal, false}));
        QCOMPARE(m_driver.builds, 0);
        return;
    }
    QCOMPARE(m_finished->at(0).at(0).toBool(), true);
    QCOMPARE(m_driver.job.mainSourcePath, folder + QLatin1Char('/') + mainFile);
    QCOMPARE(m_driver.job.windowKind, &NQ::windowKindTraits(kind));
    QVERIFY(m_driver.job.units.isEmpty());
    QVERIFY2(mainCpp().contains(programMark), qPrintable(programMark));
    for (const QString &name : mainFiles)
        QCOMPARE(QFile::exists(folder + QLatin1Char('/') + name), name == mainFile);
    QCOMPARE(QFile::exists(folder + QStringLiteral("/主窗口.xml")), skinCopied);
}

QTEST_GUILESS_MAIN(TestCompiler)
#include "tst_compiler.moc"
