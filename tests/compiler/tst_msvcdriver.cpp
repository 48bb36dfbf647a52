// The MSVC driver on stand-in tools: cl.exe, link.exe and rc.exe are small shell scripts in a
// temporary "toolchain" folder that log their arguments and environment, create their outputs,
// print scripted MSVC-style lines and exit with a chosen code or sleep. The command interpreter
// (the batch build and the Visual Studio environment capture) is a fake runner with canned output.

#include "Compiler.h"
#include "EngineSources.h"
#include "ErrorLog.h"
#include "MsvcDriver.h"
#include "MsvcInputs.h"
#include "MsvcRebuild.h"
#include "MsvcText.h"
#include "MsvcToolchain.h"
#include "ParseHelper.h"
#include "SettingsKeys.h"
#include "StdlibLoader.h"
#include "StepRunner.h"
#include "TestFiles.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// The tests check the driver and its helper classes from the outside. init() gives each test a
// fresh folder, in which the test lays out a program and a tool chain or an installed Visual
// Studio, builds, and reads back three things: the logs written by the scripts, the lists in
// TestReporter, and the files left in the build folder. The scripts are steered by files named
// after the tool in the control folder (.print, .sleep, .exit), which must be in place before the
// build they are meant for. Builds within one test share these folders, so what a later build did
// is judged against the state the earlier one left.
const char standInScript[] = R"(#!/bin/sh
tool=${0##*/}
ctrl='@CTRL@'
{
  printf '%s' "$tool"
  for a in "$@"; do printf ' [%s]' "$a"; done
  printf '\n'
} >> "$ctrl/calls.log"
printf '%s INCLUDE=%s LIB=%s PATH=%s CL=%s\n' "$tool" "$INCLUDE" "$LIB" "$PATH" "$CL" >> "$ctrl/env.log"
if [ -f "$ctrl/$tool.print" ]; then
  while IFS= read -r line; do printf '%s\r\n' "$line"; done < "$ctrl/$tool.print"
fi
if [ -f "$ctrl/$tool.sleep" ]; then read s < "$ctrl/$tool.sleep"; exec /bin/sleep "$s"; fi
code=0
if [ -f "$ctrl/$tool.exit" ]; then read code < "$ctrl/$tool.exit"; fi
if [ "$code" = 0 ]; then
  prev=
  for a in "$@"; do
    case "$a" in
      /Fo*) : > "${a#/Fo}" ;;
      /Fe:*) : > "${a#/Fe:}" ;;
      /OUT:*) : > "${a#/OUT:}" ;;
    esac
    if [ "$prev" = "/fo" ]; then : > "$a"; fi
    prev=$a
  done
fi
exit "$code"
)";

// One text serves all tools, because the script takes its name from the path it was started by:
// cl.exe obeys cl.exe.exit, link.exe does not. It logs the call before it prints, sleeps or exits,
// so a tool that is stopped still shows in calls.log. Outputs are created last and only for exit
// code 0; a sleeping tool becomes /bin/sleep through exec, so it creates none and leaves no second
// process to end.
void writeStandIn(const QString &path, const QString &control)
{
    // The path lands between single quotes in the script, so it must not contain one.
    TestFiles::write(path, QString::fromUtf8(standInScript).replace(QStringLiteral("@CTRL@"), control));
    // The runner starts the file itself, which needs the owner's execute right.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Keeps what the build reports, in order, for the test to read after build() has returned; the
// lists have no lock.
class TestReporter : public ToolchainReporter
{
public:
    void output(const QString &line) override { outputs << line; }
    void progress(int percent, const QString &message) override { progresses << qMakePair(percent, message); }
    void error(const QString &text, int) override { errors << text; }
    bool abortRequested() const override { return abort; }

    // The labels of the split steps that ran, from their frames.
    QStringList steps() const
    {
        // The label lies between the middle dot and the next ']', so "──────── [框架拆分·link]
        // ────────" gives "link". The closing frame of a step that timed out or was stopped begins
        // the same way and adds a label of its own, such as "link（已超时）".
        QStringList labels;
        for (const QString &line : outputs) {
            if (line.startsWith(QStringLiteral("──────── [框架拆分·"))) {
                const int start = line.indexOf(QChar(0x00B7)) + 1;
                labels << line.mid(start, line.indexOf(QLatin1Char(']')) - start);
            }
        }
        return labels;
    }

    QStringList outputs;
    QList<QPair<int, QString>> progresses;
    QStringList errors;
    // Atomic because a test sets it from a second thread while the build asks for it.
    std::atomic<bool> abort{false};
};

// Passes every run to the host, except runs of the command interpreter, which it records and
// answers with canned output.
class FakeShellRunner : public ProcessRunner
{
public:
    ProcessResult run(const ProcessRequest &request, const ProcessWatch &watch) override
    {
        // "/V:OFF" is what marks a run of the command interpreter here. If the driver stopped
        // passing it, the interpreter itself would be started through the local runner.
        if (!request.arguments.contains(QStringLiteral("/V:OFF")))
            return m_local.run(request, watch);
        shellRequests << request;
        const QString last = request.arguments.last();
        ProcessResult result;
        result.status = ProcessResult::Status::Finished;
        // The last argument tells the two uses apart: "call … && set" captures an environment, and
        // a script name runs the batch build.
        if (last.startsWith(QLatin1String("call "))) {
            result.exitCode = captureExitCode;
            result.output = captureOutput;
        } else {
            result.exitCode = batchExitCode;
            result.output = batchOutput;
            // A failing batch build leaves no outputs, as a real one would not. The files are
            // empty, which does for tests that look only at their presence.
            if (batchExitCode == 0) {
                for (const QString &file : batchCreates)
                    TestFiles::write(file, "");
            }
        }
        return result;
    }

    QList<ProcessRequest> shellRequests;
    QByteArray captureOutput;
    int captureExitCode = 0;
    QByteArray batchOutput;
    int batchExitCode = 0;
    // Full paths, created by a successful batch run in place of what the compiler would write.
    QStringList batchCreates;

private:
    LocalProcessRunner m_local;
};

// A missing file and an empty one both give an empty string, so tests that care about the
// difference ask QFileInfo as well. Line ends are kept, which is why the expected texts spell out
// "\r\n".
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

const char splitMain[] = "// NQ_IDE_FRAMEWORK_SPLIT_V1\n#include \"generated_framework_decl.h\"\nint main() { return 0; }\n";

} // namespace

// Qt Test runs the private slots in the order of their declaration, with initTestCase() once at
// the start and init() before each test and each data row. A test therefore finds none of the
// files or control settings of the one before it.
class TestMsvcDriver : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void splitBuildCompilesOnlyWhatChanged();
    void deletedFrameworkObjectComesBackFromTheCache();
    void splitStepEnvironmentIsTheBuiltInToolchain();
    void failingUnitShowsItsOutputAndStops();
    void slowStepTimesOutAtItsLimit();
    void stopEndsARunningStepAtOnce_data();
    void stopEndsARunningStepAtOnce();
    void singleBuildRunsRcThenClAndTimesOut();
    void batchBuildWithInstalledVisualStudio();
    void batchBuildFailureReportsTheExitCode();
    void plantedLinksAreNotWrittenThrough();
    void splitBuildWithCapturedVisualStudioEnvironment();
    void captureFailuresAreReported();
    void missingToolchainLibraries();
    void libraryFoundOnlyInTheSdkAddsItsFolderOnce();
    void envScriptSearchOrder();
    void pchStampsThrowAwayWhatNoLongerFits();
    void objectCacheIsBounded();
    void engineSourceRules();
    void shutdownDuringAToolRunEndsItAndDeletesTheCompiler();
    void programInformationComesFromTheProjectSettings();
    void backendFolders();
    void layoutKitFollowsTheProgram();
    void runTimeFilesBesideTheExecutable();

private:
    // A built-in tool chain beside the application folder, and a build folder.
    void makeToolchain(const QStringList &extraLibraries = {});
    void writeSplitProgram(const QByteArray &main = splitMain);
    // A setting stays in force for the later builds of the same test. The sleep file holds seconds
    // and the exit file a number.
    void control(const QString &name, const QByteArray &value) { TestFiles::write(m_control + QLatin1Char('/') + name, value); }
    // One entry for each tool run, oldest first. Before the first run the log is missing and the
    // list is empty, so last() may be used only after a tool has run.
    QStringList calls() const { return readText(m_control + QStringLiteral("/calls.log")).split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
    ToolchainJob job() const;
    std::unique_ptr<MsvcDriver> driver(std::shared_ptr<ProcessRunner> runner = std::make_shared<LocalProcessRunner>()) const;

    QTemporaryDir m_home;
    std::unique_ptr<QTemporaryDir> m_dir;
    MsvcHostRoots m_roots;
    QString m_control;
    QString m_toolchain;
    QString m_out;
};

void TestMsvcDriver::initTestCase()
{
    // A home of its own for the project settings and the tool-chain log.
    QVERIFY(m_home.isValid());
    // Set before a test touches settings or logs, because Qt derives the user's folders from HOME;
    // the settings of the person running the tests stay out of play.
    qputenv("HOME", QFile::encodeName(m_home.path()));
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Narvodesk"));
    QCoreApplication::setApplicationName(QStringLiteral("ZE ZIZ"));
}

void TestMsvcDriver::init()
{
    // Replacing the pointer deletes the folder of the previous test.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // These three folders are named but not created. A test starts without a tool chain and
    // without Visual Studio, and makes the one it needs.
    m_roots.applicationFolder = m_dir->filePath(QStringLiteral("app"));
    m_roots.programFiles = m_dir->filePath(QStringLiteral("pf"));
    m_roots.programFilesX86 = m_dir->filePath(QStringLiteral("pf86"));
    m_control = m_dir->filePath(QStringLiteral("control"));
    // findEnvScript() looks for the built-in tool chain at this place below the application
    // folder.
    m_toolchain = m_roots.applicationFolder + QStringLiteral("/toolchain");
    m_out = m_dir->filePath(QStringLiteral("project/build/x64/release"));
    QVERIFY(QDir().mkpath(m_control));
    QVERIFY(QDir().mkpath(m_out));
}

// Creates an x64 tool chain only: an x86 build finds no tools here. The library check goes by file
// names, so empty .lib files satisfy it, and extraLibraries adds those a certain program needs
// beyond the default ones.
void TestMsvcDriver::makeToolchain(const QStringList &extraLibraries)
{
    // The presence of this script makes the built-in tool chain win over an installed Visual
    // Studio, as envScriptSearchOrder() shows.
    TestFiles::write(m_toolchain + QStringLiteral("/setenv.bat"), "");
    for (const QString &tool : {QStringLiteral("cl.exe"), QStringLiteral("link.exe"), QStringLiteral("rc.exe")})
        writeStandIn(m_toolchain + QStringLiteral("/bin/x64/") + tool, m_control);
    for (const QString &folder : MsvcToolchain::toolchainLibraryFolders(m_toolchain, QStringLiteral("x64")))
        QDir().mkpath(folder);
    for (const QString &library : MsvcText::defaultImportLibraries() + extraLibraries)
        TestFiles::write(m_toolchain + QStringLiteral("/lib/um/x64/") + library + QStringLiteral(".lib"), "");
}

void TestMsvcDriver::writeSplitProgram(const QByteArray &main)
{
    TestFiles::write(m_out + QStringLiteral("/main.cpp"), main);
    TestFiles::write(m_out + QStringLiteral("/generated_framework.cpp"), "// framework\nint f() { return 1; }\n");
    // After a successful build this value is found again in framework_built.hash. It stays "111"
    // when a test changes the sources, so a recompile in these tests does not come from this file.
    TestFiles::write(m_out + QStringLiteral("/framework.hash"), "111");
}

// A release x64 job whose build folder also receives the executable. It is returned by value, so a
// test may change its copy.
ToolchainJob TestMsvcDriver::job() const
{
    ToolchainJob job;
    job.mainSourcePath = m_out + QStringLiteral("/main.cpp");
    job.executablePath = m_out + QStringLiteral("/Demo.exe");
    job.buildFolder = m_out;
    job.platform = QStringLiteral("x64");
    job.configuration = QStringLiteral("release");
    job.projectName = QStringLiteral("Demo");
    return job;
}

std::unique_ptr<MsvcDriver> TestMsvcDriver::driver(std::shared_ptr<ProcessRunner> runner) const
{
    auto driver = std::make_unique<MsvcDriver>(m_roots, std::move(runner));
    // A fixed answer keeps the builds apart from the stored project settings. The version "2.1"
    // comes out in the resource script as 2,1,0,0.
    driver->setProgramInfoReader([](const QString &name) {
        ProgramInfo info;
        info.productName = name;
        info.version = QStringLiteral("2.1");
        return info;
    });
    return driver;
}

void TestMsvcDriver::splitBuildCompilesOnlyWhatChanged()
{
    makeToolchain();
    writeSplitProgram();
    // The same driver runs all four builds of this test, so it also covers what the driver may
    // keep between builds.
    auto msvc = driver();
    {
        TestReporter reporter;
        QVERIFY2(msvc->build(job(), reporter), qPrintable(reporter.errors.join(QLatin1Char('\n'))));
        // The order matters: the resource object and both objects must exist before the link.
        QCOMPARE(reporter.steps(), (QStringList{QStringLiteral("rc 资源编译"), QStringLiteral("framework"), QStringLiteral("main"),
                                                QStringLiteral("link")}));
        QVERIFY(reporter.outputs.contains(QStringLiteral("════════ [框架拆分] MSVC 直连编译日志 ════════")));
        QVERIFY(reporter.outputs.contains(QStringLiteral("[框架拆分] 预编译头(PCH): 否")));
        QVERIFY(reporter.outputs.contains(QStringLiteral("[框架拆分] │ （本步无 stdout/stderr 输出）")));
    }
    // The version block was written before rc ran; the script and manifest are gone after the run.
    QVERIFY(QFileInfo::exists(m_out + QStringLiteral("/app_resource.res")));
    QVERIFY(!QFileInfo::exists(m_out + QStringLiteral("/app_resource.rc")));
    QVERIFY(!QFileInfo::exists(m_out + QStringLiteral("/app_dpi_aware.manifest")));
    QCOMPARE(readText(m_out + QStringLiteral("/framework_built.hash")), QStringLiteral("111"));
    const QString link = calls().last();
    QVERIFY2(link.startsWith(QStringLiteral("link.exe [/NOLOGO] [framework.obj] [main.obj] [")), qPrintable(link));
    QVERIFY(link.contains(QStringLiteral("[/OUT:") + m_out + QStringLiteral("/Demo.exe] [@")));

    // The next build must add no line to the log, so not even the resource compiler or the linker
    // may start for an unchanged program.
    const int afterFirst = calls().size();
    {
        TestReporter reporter;
        QVERIFY(msvc->build(job(), reporter));
        QCOMPARE(reporter.steps(), QStringList());
        QCOMPARE(calls().size(), afterFirst);
    }
    // Rewrites the framework files with the same content and changes only main.cpp. The framework
    // and the resource step must then be left out, which shows that content decides and not the
    // time of writing.
    writeSplitProgram(QByteArray(splitMain) + "// the user's part changed\n");
    {
        TestReporter reporter;
        QVERIFY(msvc->build(job(), reporter));
        QCOMPARE(reporter.steps(), (QStringList{QStringLiteral("main"), QStringLiteral("link")}));
    }
    // A changed framework text compiles the framework and, through the main key, main.
    TestFiles::write(m_out + QStringLiteral("/generated_framework.cpp"), "// framework 2\n");
    // framework.hash still says "111" at this point, so the framework has to be compiled again
    // without help from that value.
    QFile::remove(m_out + QStringLiteral("/framework_core.hash"));
    {
        TestReporter reporter;
        QVERIFY(msvc->build(job(), reporter));
        QCOMPARE(reporter.steps(), (QStringList{QStringLiteral("framework"), QStringLiteral("main"), QStringLiteral("link")}));
    }
}

void TestMsvcDriver::deletedFrameworkObjectComesBackFromTheCache()
{
    makeToolchain();
    writeSplitProgram();
    auto msvc = driver();
    TestReporter first;
    QVERIFY(msvc->build(job(), first));
    // The core hash names the cache entry: the object for hash H is kept as
    // .obj_cache/framework_H.obj.
    const QString coreHash = readText(m_out + QStringLiteral("/framework_core.hash"));
    QVERIFY(!coreHash.isEmpty());
    QVERIFY(QFileInfo::exists(m_out + QStringLiteral("/.obj_cache/framework_") + coreHash + QStringLiteral(".obj")));

    QVERIFY(QFile::remove(m_out + QStringLiteral("/framework.obj")));
    // The restored object must not count as new: no tool may run at all, the linker included.
    const int before = calls().size();
    TestReporter second;
    QVERIFY(msvc->build(job(), second));
    QCOMPARE(second.steps(), QStringList());
    QCOMPARE(calls().size(), before);
    QVERIFY(QFileInfo::exists(m_out + QStringLiteral("/framework.obj")));
}

void TestMsvcDriver::splitStepEnvironmentIsTheBuiltInToolchain()
{
    makeToolchain();
    writeSplitProgram();
    // cl.exe takes extra options from the variable CL, so a value set on the user's machine could
    // change the build. The driver has to hand its tools an empty one.
    qputenv("CL", "/DFROM_OUTSIDE");
    TestReporter reporter;
    const bool built = driver()->build(job(), reporter);
    // Unset before the first check, because a failing QVERIFY leaves the function at once and the
    // value would reach the tests that follow.
    qunsetenv("CL");
    QVERIFY(built);
    // The driver passes the resolved path, which differs from m_toolchain where the temporary
    // folder is reached through a link.
    const QString root = QFileInfo(m_toolchain).canonicalFilePath();
    // Index 1 is the second tool run: rc.exe comes first, then cl.exe for the framework.
    const QString line = readText(m_control + QStringLiteral("/env.log")).split(QLatin1Char('\n')).value(1);
    QVERIFY2(line.startsWith(QStringLiteral("cl.exe INCLUDE=%1/include;%1/include/um;%1/include/shared;%1/include/ucrt LIB=%1/lib/x64;%1/lib/um/x64;%1/lib/ucrt/x64 PATH=%1/bin/x64;%1/bin/x64;")
                                 .arg(root)),
             qPrintable(line));
    QVERIFY(line.endsWith(QStringLiteral(" CL=")));
    // The response file holds the link options without the tool-chain folders, which are on LIB.
    const QString rsp = readText(m_out + QStringLiteral("/link_opts.rsp"));
    // These options must open the file in this order and end in Windows line breaks.
    QVERIFY(rsp.startsWith(QStringLiteral("/SUBSYSTEM:WINDOWS\r\n/INCREMENTAL:NO\r\n/OPT:REF\r\n")));
    QVERIFY(!rsp.contains(QStringLiteral("LIBPATH")));
}

void TestMsvcDriver::failingUnitShowsItsOutputAndStops()
{
    makeToolchain();
    writeSplitProgram();
    control(QStringLiteral("cl.exe.print"), "main.cpp(123): error C3861: 'NQ_X': identifier not found\nnote: see declaration\n");
    control(QStringLiteral("cl.exe.exit"), "2");
    TestReporter reporter;
    QVERIFY(!driver()->build(job(), reporter));
    QCOMPARE(reporter.errors, QStringList{QStringLiteral("MSVC 编译失败（framework）")});
    // The framework fails, so neither main nor the link may be tried.
    QCOMPARE(reporter.steps(), (QStringList{QStringLiteral("rc 资源编译"), QStringLiteral("framework")}));
    QVERIFY(reporter.outputs.contains(QStringLiteral("[框架拆分] │ main.cpp(123): error C3861: 'NQ_X': identifier not found")));
    QVERIFY(!reporter.outputs.join(QLatin1Char('\n')).contains(QStringLiteral("note:")));
    QVERIFY(reporter.outputs.contains(QStringLiteral("[框架拆分] ✖ 步骤失败（退出码 2）: framework")));
    // This file would mark the failed framework as built.
    QVERIFY(!QFileInfo::exists(m_out + QStringLiteral("/framework_core_built.hash")));
    QVERIFY(!calls().last().startsWith(QStringLiteral("link.exe")));
}

void TestMsvcDriver::slowStepTimesOutAtItsLimit()
{
    makeToolchain();
    writeSplitProgram();
    control(QStringLiteral("link.exe.sleep"), "30");
    auto msvc = driver();
    // This limit is in milliseconds, so 2000 appears as "2 秒" in the messages; setToolTimeLimit()
    // further down takes seconds.
    msvc->setStepTimeLimit(2000);
    TestReporter reporter;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!msvc->build(job(), reporter));
    // Far below the 30 seconds the linker would sleep, yet roomy enough for a slow machine.
    QVERIFY(clock.elapsed() < 10000);
    // The time-out comes first and the failed link second; the user sees both.
    QCOMPARE(reporter.errors, (QStringList{QStringLiteral("link 超时（2 秒）"), QStringLiteral("MSVC 链接失败")}));
    QVERIFY(reporter.outputs.contains(QStringLiteral("[框架拆分] link 超时（2 秒）")));
    QVERIFY(reporter.outputs.contains(QStringLiteral("──────── [框架拆分·link（已超时）] ────────")));
}

void TestMsvcDriver::stopEndsARunningStepAtOnce_data()
{
    QTest::addColumn<int>("how");
    // Value 0 calls stop() from a second thread and value 1 sets the reporter's abort flag.
    QTest::newRow("driver stop from another thread") << 0;
    QTest::newRow("environment closing") << 1;
    QTest::newRow("queued stop served during the step") << 2;
}

void TestMsvcDriver::stopEndsARunningStepAtOnce()
{
    QFETCH(int, how);
    makeToolchain();
    writeSplitProgram();
    control(QStringLiteral("cl.exe.sleep"), "60");
    auto msvc = driver();
    TestReporter reporter;
    QObject context;
    // Posted before the build starts and bound to an object of the test's own thread, so it can
    // run only if the build serves the event loop while it waits for a step.
    if (how == 2)
        QMetaObject::invokeMethod(&context, [&msvc] { msvc->stop(); }, Qt::QueuedConnection);
    QElapsedTimer clock;
    clock.start();
    // Stays 0 for the queued stop, so in that row the five seconds below cover the whole build and
    // not just the time after the stop.
    std::atomic<qint64> stoppedAt{0};
    std::thread stopper([&] {
        if (how == 2)
            return;
        // The stop comes once the framework's compile runs (its stand-in sleeps a minute), however
        // long a loaded machine takes to get there.
        const auto compiling = [&] {
            // Looking for cl.exe is needed because rc.exe runs first; a stop during rc.exe would
            // name another step than the one expected below.
            for (const QString &call : calls()) {
                if (call.startsWith(QLatin1String("cl.exe")))
                    return true;
            }
            return false;
        };
        // Waits at most 600 × 50 ms, about 30 seconds, and then stops the build anyway, so the
        // thread ends in any case.
        for (int i = 0; i < 600 && !compiling(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stoppedAt = clock.elapsed();
        if (how == 0)
            msvc->stop();
        else
            reporter.abort = true;
    });
    const bool built = msvc->build(job(), reporter);
    // Joined before the first check: leaving the function with a running std::thread would end the
    // whole test program.
    stopper.join();
    QVERIFY(!built);
    // The compile sleeps for 60 seconds, so a build that returns within five can only have ended
    // it early.
    QVERIFY2(clock.elapsed() - stoppedAt < 5000, qPrintable(QString::number(clock.elapsed() - stoppedAt)));
    QVERIFY(reporter.outputs.contains(QStringLiteral("[框架拆分] ✖ 已停止: framework")));
    QVERIFY(reporter.outputs.contains(QStringLiteral("──────── [框架拆分·framework（已停止）] ────────")));
    // To the error list a stop looks like a failed compile; the log lines above are what tell the
    // two apart.
    QCOMPARE(reporter.errors, QStringList{QStringLiteral("MSVC 编译失败（framework）")});
}

void TestMsvcDriver::singleBuildRunsRcThenClAndTimesOut()
{
    makeToolchain();
    TestFiles::write(m_out + QStringLiteral("/main.cpp"), "int main() { return 0; }\n");
    auto msvc = driver();
    TestReporter reporter;
    QVERIFY2(msvc->build(job(), reporter), qPrintable(reporter.errors.join(QLatin1Char('\n'))));
    const QStringList log = calls();
    // Two runs and no link.exe: in a single build cl.exe links as well, with the linker's options
    // after /link.
    QCOMPARE(log.size(), 2);
    QCOMPARE(log.at(0), QStringLiteral("rc.exe [/nologo] [/fo] [%1/app_resource.res] [%1/app_resource.rc]").arg(m_out));
    QVERIFY2(log.at(1).startsWith(QStringLiteral("cl.exe [/nologo] [/MD] [/EHsc] [/utf-8] [/W3] [/O2] [/MP] [/D_CRT_SECURE_NO_WARNINGS] [/wd4996] "
                                                 "[/wd4244] [/wd4334] [/Zc:inline] [/Fe:%1/Demo.exe] [%1/main.cpp] [%1/app_resource.res] [/link] "
                                                 "[/SUBSYSTEM:WINDOWS] [/INCREMENTAL:NO]")
                                      .arg(m_out)),
             qPrintable(log.at(1)));
    QVERIFY(reporter.outputs.contains(QStringLiteral("64位编译")));

    // A compiler that never ends: one progress report a second, then the time-out text.
    control(QStringLiteral("cl.exe.sleep"), "30");
    // Removes the first build's program, so it cannot pass for the result of the second build.
    QFile::remove(m_out + QStringLiteral("/Demo.exe"));
    msvc->setToolTimeLimit(2);
    TestReporter slow;
    QVERIFY(!msvc->build(job(), slow));
    // The report carries the seconds passed, so with a limit of 2 the last one reads "(2秒)", and
    // the percentage stands at 70.
    QCOMPARE(slow.progresses.last(), qMakePair(70, QStringLiteral("编译中... (2秒)")));
    QCOMPARE(slow.errors.size(), 1);
    QVERIFY(slow.errors.first().startsWith(QStringLiteral("编译超时（2秒）。")));
    QVERIFY(slow.errors.first().endsWith(QStringLiteral("请检查 %1/main.cpp 中的生成代码。").arg(m_out)));
}

void TestMsvcDriver::batchBuildWithInstalledVisualStudio()
{
    // No built-in tool chain is made in this test, so the search goes on to this script below the
    // Program Files folder.
    const QString script = m_roots.programFiles + QStringLiteral("/Microsoft Visual Studio/2022/Community/VC/Auxiliary/Build/vcvars64.bat");
    TestFiles::write(script, "");
    TestFiles::write(m_out + QStringLiteral("/main.cpp"), "int main() { return 0; }\n");
    auto runner = std::make_shared<FakeShellRunner>();
    // The fake runner makes these two files in place of the compiler. The resource object among
    // them is what lets the second build use the shorter script.
    runner->batchCreates = QStringList{m_out + QStringLiteral("/Demo.exe"), m_out + QStringLiteral("/app_resource.res")};
    auto msvc = driver(runner);
    TestReporter first;
    QVERIFY2(msvc->build(job(), first), qPrintable(first.errors.join(QLatin1Char('\n'))));
    QVERIFY(first.outputs.contains(QStringLiteral("★★★ 链接库来源：使用系统 Visual Studio，所有 .lib 来自系统环境")));
    QCOMPARE(runner->shellRequests.size(), 1);
    // The script runs from the build folder by its name: no character of the folder's path
    // reaches the interpreter.
    const ProcessRequest batch = runner->shellRequests.first();
    QCOMPARE(batch.arguments.mid(batch.arguments.size() - 3),
             (QStringList{QStringLiteral("/V:OFF"), QStringLiteral("/c"), QStringLiteral("compile.bat")}));
    QCOMPARE(batch.workingFolder, m_out);
    QVERIFY(readText(m_out + QStringLiteral("/compile.bat")).contains(QStringLiteral("rc.exe /nologo /fo")));

    // With the resource object current the script is the minimal one, and an unchanged build
    // leaves it untouched.
    TestReporter second;
    // app_resource.res now exists from the first run.
    QVERIFY(msvc->build(job(), second));
    const QString text = readText(m_out + QStringLiteral("/compile.bat"));
    const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Empty lines are skipped in the split, so the count and the positions below are those of the
    // lines with text.
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines.at(3), QStringLiteral("call \"%1\"").arg(script));
    QVERIFY(lines.at(5).endsWith(QStringLiteral("\"%1/app_resource.res\" /link @link_opts.rsp").arg(m_out)));
    const QDateTime written = QFileInfo(m_out + QStringLiteral("/compile.bat")).lastModified();
    // Lets the clock move on, so a script written again would show a later time than the one noted
    // above.
    QTest::qSleep(20);
    TestReporter third;
    QVERIFY(msvc->build(job(), third));
    QCOMPARE(QFileInfo(m_out + QStringLiteral("/compile.bat")).lastModified(), written);
    // One run for each of the three builds: an unchanged script is not written again, but it is
    // still run.
    QCOMPARE(runner->shellRequests.size(), 3);
}

void TestMsvcDriver::batchBuildFailureReportsTheExitCode()
{
    TestFiles::write(m_roots.programFiles + QStringLiteral("/Microsoft Visual Studio/2022/Enterprise/VC/Auxiliary/Build/vcvars64.bat"), "");
    TestFiles::write(m_out + QStringLiteral("/main.cpp"), "int main() { return 0; }\n");
    auto runner = std::make_shared<FakeShellRunner>();
    // The scripted exit code must reach the message as it is, and the compiler's line must reach
    // the log without its "\r\n".
    runner->batchExitCode = 2;
    runner->batchOutput = "main.cpp(3): error C2065: 'x': undeclared identifier\r\n";
    TestReporter reporter;
    QVERIFY(!driver(runner)->build(job(), reporter));
    QCOMPARE(reporter.errors, QStringList{QStringLiteral("MSVC 编译失败，退出代码: 2")});
    QVERIFY(reporter.outputs.contains(QStringLiteral("main.cpp(3): error C2065: 'x': undeclared identifier")));
    QVERIFY(QFileInfo(errorLogPath()).size() > 0);
}

// A downloaded project may bring its build folder with links in it: the driver's own files are
// refused rather than written through them, and what the links point at stays as it was.
void TestMsvcDriver::plantedLinksAreNotWrittenThrough()
{
    TestFiles::write(m_roots.programFiles + QStringLiteral("/Microsoft Visual Studio/2022/Community/VC/Auxiliary/Build/vcvars64.bat"), "");
    TestFiles::write(m_out + QStringLiteral("/main.cpp"), "int main() { return 0; }\n");
    const QString outside = m_dir->filePath(QStringLiteral("outside.txt"));
    TestFiles::write(outside, "precious\n");
    // The links stand under names the driver writes itself, so opening them for writing would
    // overwrite outside.txt.
    QVERIFY(QFile::link(outside, m_out + QStringLiteral("/compile.bat")));
    QVERIFY(QFile::link(outside, m_out + QStringLiteral("/app_dpi_aware.manifest")));
    auto runner = std::make_shared<FakeShellRunner>();
    // If the interpreter were run, these files would make the build look successful, so the
    // failure has to come from the refused script.
    runner->batchCreates = QStringList{m_out + QStringLiteral("/Demo.exe"), m_out + QStringLiteral("/app_resource.res")};
    TestReporter reporter;
    QVERIFY(!driver(runner)->build(job(), reporter));
    QCOMPARE(reporter.errors, QStringList{QStringLiteral("无法创建编译脚本")});
    QVERIFY(runner->shellRequests.isEmpty());
    QCOMPARE(readText(outside), QStringLiteral("precious\n"));
    // The link stays where it is: the driver neither replaces it by a file of its own nor removes
    // it.
    QVERIFY(QFileInfo(m_out + QStringLiteral("/compile.bat")).isSymLink());
}

void TestMsvcDriver::splitBuildWithCapturedVisualStudioEnvironment()
{
    const QString build = m_roots.programFilesX86 + QStringLiteral("/Microsoft Visual Studio/2019/Professional/VC/Auxiliary/Build");
    // Both scripts are needed: the search settles on vcvars64.bat, and the capture for x86 calls
    // vcvarsall.bat beside it with the platform as its argument.
    TestFiles::write(build + QStringLiteral("/vcvars64.bat"), "");
    TestFiles::write(build + QStringLiteral("/vcvarsall.bat"), "");
    // This folder is reachable through the captured PATH alone, so finding the tools proves that
    // the captured environment was used.
    const QString tools = m_dir->filePath(QStringLiteral("vs/bin"));
    for (const QString &tool : {QStringLiteral("cl.exe"), QStringLiteral("link.exe"), QStringLiteral("rc.exe")})
        writeStandIn(tools + QLatin1Char('/') + tool, m_control);
    writeSplitProgram();
    auto runner = std::make_shared<FakeShellRunner>();
    // Three traps in one output: a banner line that is no variable, a PATH entry in quotes, and a
    // CL value that must not be passed on.
    runner->captureOutput = QStringLiteral("[vcvarsall.bat] Environment initialized for: 'x86'\r\nINCLUDE=C:\\VS\\include\r\nLIB=C:\\VS\\lib\\x86\r\n"
                                           "PATH=\"%1\";C:\\Windows\r\nCL=/DX\r\n")
                                .arg(tools)
                                .toLocal8Bit();
    ToolchainJob x86 = job();
    x86.platform = QStringLiteral("x86");
    TestReporter reporter;
    QVERIFY2(driver(runner)->build(x86, reporter), qPrintable(reporter.errors.join(QLatin1Char('\n'))));
    // The interpreter runs once, to capture the environment. The four steps go past it, straight
    // to the tools.
    QCOMPARE(runner->shellRequests.size(), 1);
    QCOMPARE(runner->shellRequests.first().arguments.last(),
             QStringLiteral("call \"%1\" x86 && set").arg(QDir::toNativeSeparators(build + QStringLiteral("/vcvarsall.bat"))));
    QVERIFY(reporter.outputs.contains(QStringLiteral("32位编译")));
    QCOMPARE(reporter.steps(), (QStringList{QStringLiteral("rc 资源编译"), QStringLiteral("framework"), QStringLiteral("main"),
                                            QStringLiteral("link")}));
    const QString line = readText(m_control + QStringLiteral("/env.log")).split(QLatin1Char('\n')).value(1);
    // The quotes stay in the PATH handed to the tool; they must be undone only where the driver
    // searches the folder itself.
    QCOMPARE(line, QStringLiteral("cl.exe INCLUDE=C:\\VS\\include LIB=C:\\VS\\lib\\x86 PATH=\"%1\";C:\\Windows CL=").arg(tools));
    QVERIFY(calls().last().contains(QStringLiteral("[/OUT:")));
}

void TestMsvcDriver::captureFailuresAreReported()
{
    TestFiles::write(m_roots.programFiles + QStringLiteral("/Microsoft Visual Studio/2022/Community/VC/Auxiliary/Build/vcvars64.bat"), "");
    writeSplitProgram();
    auto runner = std::make_shared<FakeShellRunner>();
    runner->captureExitCode = 1;
    // Longer than the message allows: of these 2000 characters the expected error shows 1500.
    runner->captureOutput = QByteArray(2000, 'x');
    TestReporter failed;
    QVERIFY(!driver(runner)->build(job(), failed));
    QCOMPARE(failed.errors, QStringList{QStringLiteral("框架拆分需直连 MSVC，但初始化 Visual Studio 环境失败：退出码 1：")
                                        + QString(1500, QLatin1Char('x'))});

    // An environment whose PATH has no link.exe stops before any log line.
    runner->captureExitCode = 0;
    // The capture succeeds this time, so the failure comes from the search for the tools in its
    // PATH.
    runner->captureOutput = "PATH=C:\\nowhere\r\n";
    TestReporter noTools;
    QVERIFY(!driver(runner)->build(job(), noTools));
    QCOMPARE(noTools.errors, QStringList{QStringLiteral("框架拆分（系统 VS）：在 PATH 中未找到 cl.exe 或 link.exe。请确认已安装「使用 C++ 的桌面开发」工作负载。")});
    QVERIFY(noTools.steps().isEmpty());
}

void TestMsvcDriver::missingToolchainLibraries()
{
    makeToolchain();
    writeSplitProgram();
    ToolchainJob withModule = job();
    // user32 stands between the two missing names and must not be listed, while the missing ones
    // keep the order of the job.
    withModule.linkLibraries = QStringList{QStringLiteral("zz_missing_a"), QStringLiteral("user32"), QStringLiteral("zz_missing_b")};
    TestReporter reporter;
    QVERIFY(!driver()->build(withModule, reporter));
    QCOMPARE(reporter.errors.size(), 1);
    QVERIFY(reporter.errors.first().startsWith(QStringLiteral("以下链接库在内置 toolchain 和本机系统中均未找到，无法链接：\n\nzz_missing_a.lib\nzz_missing_b.lib\n\n请任选其一：")));
    // The check comes before the first tool run, so a missing library costs no compile time.
    QVERIFY(calls().isEmpty());

    QVERIFY(QDir(m_toolchain + QStringLiteral("/lib/ucrt/x64")).removeRecursively());
    QStringList extra;
    QString error;
    // A folder without any lib directory gets a message of its own in place of a list of
    // libraries.
    QVERIFY(!MsvcToolchain::checkLibraries(m_toolchain + QStringLiteral("-other"), QStringLiteral("x64"), {}, m_roots, &extra, &error));
    QVERIFY(error.startsWith(QStringLiteral("内置 toolchain 不完整，缺少 lib 目录。")));
}

void TestMsvcDriver::libraryFoundOnlyInTheSdkAddsItsFolderOnce()
{
    makeToolchain();
    const QString kits = m_roots.programFilesX86 + QStringLiteral("/Windows Kits/10/Lib");
    // The names differ in case from those asked for, as files of the Windows SDK do; the match
    // must not depend on it.
    TestFiles::write(kits + QStringLiteral("/10.0.19041.0/um/x64/SQLITE3.lib"), "");
    TestFiles::write(kits + QStringLiteral("/10.0.22621.0/um/x64/odbcextra.LIB"), "");
    TestFiles::write(kits + QStringLiteral("/10.0.22621.0/um/x64/sqlite3.lib"), "");
    TestFiles::write(kits + QStringLiteral("/10.0.22621.0/um/x64/zlib.lib"), "");
    const QStringList modules = {QStringLiteral("sqlite3"), QStringLiteral("zlib"), QStringLiteral("kernel32")};
    // The newer SDK comes first. 10.0.22621.0 therefore supplies sqlite3, although the older one
    // has it too.
    QCOMPARE(MsvcToolchain::findSdkLibraryDirs(QStringLiteral("x64"), m_roots),
             (QStringList{kits + QStringLiteral("/10.0.22621.0/um/x64"), kits + QStringLiteral("/10.0.19041.0/um/x64")}));
    QStringList extra;
    QString error;
    QVERIFY2(MsvcToolchain::checkLibraries(m_toolchain, QStringLiteral("x64"), modules, m_roots, &extra, &error), qPrintable(error));
    // sqlite3 and zlib are both found in the newer folder, which must be added once and not once
    // for each library.
    QCOMPARE(extra, QStringList{kits + QStringLiteral("/10.0.22621.0/um/x64")});
    // The check is remembered: with the folders gone the same inputs still pass.
    QVERIFY(QDir(m_roots.programFilesX86).removeRecursively());
    QVERIFY(QDir(m_toolchain + QStringLiteral("/lib")).removeRecursively());
    // Emptied so that the folder below has to come from the remembered check and not from the call
    // before.
    extra.clear();
    QVERIFY(MsvcToolchain::checkLibraries(m_toolchain, QStringLiteral("x64"), modules, m_roots, &extra, &error));
    QCOMPARE(extra, QStringList{kits + QStringLiteral("/10.0.22621.0/um/x64")});

    // A folder that does not exist counts as one without the library. Names go in without an
    // extension: KERNEL32 matches kernel32.lib, while "kernel32.LIB" finds nothing.
    QVERIFY(MsvcToolchain::libraryInFolder(QStringLiteral("KERNEL32"), m_dir->filePath(QStringLiteral("none"))) == false);
    TestFiles::write(m_dir->filePath(QStringLiteral("libs/kernel32.lib")), "");
    QVERIFY(MsvcToolchain::libraryInFolder(QStringLiteral("KERNEL32"), m_dir->filePath(QStringLiteral("libs"))));
    QVERIFY(!MsvcToolchain::libraryInFolder(QStringLiteral("kernel32.LIB"), m_dir->filePath(QStringLiteral("libs"))));
}

// Each file written here outranks the earlier ones for at least one platform, so the order of the
// writes, from weakest to strongest, is what the test relies on.
void TestMsvcDriver::envScriptSearchOrder()
{
    const QString vs2022 = m_roots.programFiles + QStringLiteral("/Microsoft Visual Studio/2022/");
    const QString vs2019 = m_roots.programFilesX86 + QStringLiteral("/Microsoft Visual Studio/2019/");
    const QString tail = QStringLiteral("/VC/Auxiliary/Build/");
    QCOMPARE(MsvcToolchain::findEnvScript(QStringLiteral("x64"), m_roots), QString());
    TestFiles::write(vs2019 + QStringLiteral("Professional") + tail + QStringLiteral("vcvars64.bat"), "");
    // With no vcvars32.bat about, an x86 build settles for the x64 script.
    QCOMPARE(MsvcToolchain::findEnvScript(QStringLiteral("x86"), m_roots), vs2019 + QStringLiteral("Professional") + tail + QStringLiteral("vcvars64.bat"));
    TestFiles::write(vs2022 + QStringLiteral("Enterprise") + tail + QStringLiteral("vcvars64.bat"), "");
    QCOMPARE(MsvcToolchain::findEnvScript(QStringLiteral("x64"), m_roots), vs2022 + QStringLiteral("Enterprise") + tail + QStringLiteral("vcvars64.bat"));
    TestFiles::write(vs2022 + QStringLiteral("Community") + tail + QStringLiteral("vcvars32.bat"), "");
    // For x86 the Community edition now wins with its vcvars32.bat, while the x64 search passes
    // over that file and stays with Enterprise.
    QCOMPARE(MsvcToolchain::findEnvScript(QStringLiteral("x86"), m_roots), vs2022 + QStringLiteral("Community") + tail + QStringLiteral("vcvars32.bat"));
    QCOMPARE(MsvcToolchain::findEnvScript(QStringLiteral("x64"), m_roots), vs2022 + QStringLiteral("Enterprise") + tail + QStringLiteral("vcvars64.bat"));
    TestFiles::write(m_roots.applicationFolder + QStringLiteral("/toolchain/setenv.bat"), "");
    // The built-in tool chain beats every installed Visual Studio, for both platforms.
    for (const QString &platform : {QStringLiteral("x86"), QStringLiteral("x64")})
        QCOMPARE(MsvcToolchain::findEnvScript(platform, m_roots), m_roots.applicationFolder + QStringLiteral("/toolchain/setenv.bat"));
    // The file name is compared without regard to case, as Windows treats it.
    QVERIFY(MsvcToolchain::isSetenvBat(QStringLiteral("C:/x/SETENV.BAT")));
    QVERIFY(!MsvcToolchain::isSetenvBat(QStringLiteral("C:/x/vcvars64.bat")));
}

void TestMsvcDriver::pchStampsThrowAwayWhatNoLongerFits()
{
    writeSplitProgram();
    const QStringList objects = {QStringLiteral("pch.pch"), QStringLiteral("pch.obj"), QStringLiteral("framework.obj"), QStringLiteral("main.obj")};
    auto present = [this](const QString &name) { return QFileInfo::exists(m_out + QLatin1Char('/') + name); };
    RebuildInputs inputs;
    inputs.outDir = m_out;
    inputs.usePch = true;
    inputs.frameworkSplit = true;
    inputs.toolchainKey = QStringLiteral("C:/nq/toolchain");
    // The first call comes before the objects exist and leaves the stamps of the present
    // conditions. Without it the next call would have nothing to compare with.
    MsvcRebuild::decide(inputs);
    for (const QString &name : objects)
        TestFiles::write(m_out + QLatin1Char('/') + name, "");
    // The same conditions keep everything; a debug build drops only the precompiled header.
    MsvcRebuild::decide(inputs);
    QVERIFY(present(QStringLiteral("pch.pch")) && present(QStringLiteral("framework.obj")));
    // Debug information has to have the same format in the precompiled header and in what uses it,
    // so this switch must drop pch.pch and pch.obj.
    inputs.debug = true;
    MsvcRebuild::decide(inputs);
    QVERIFY(!present(QStringLiteral("pch.pch")) && !present(QStringLiteral("pch.obj")));
    QVERIFY(present(QStringLiteral("framework.obj")) && present(QStringLiteral("main.obj")));
    QCOMPARE(readText(m_out + QStringLiteral("/.pch_dbgfmt")), QStringLiteral("Z7"));
    // Another tool chain drops every object.
    inputs.toolchainKey = QStringLiteral("VCVARS:C:\\VS\\vcvars64.bat");
    const RebuildDecision decision = MsvcRebuild::decide(inputs);
    QVERIFY(!present(QStringLiteral("framework.obj")) && !present(QStringLiteral("main.obj")));
    // With the objects gone, the decision must ask for both units again; otherwise the link would
    // miss them.
    QVERIFY(decision.framework && decision.main);
}

void TestMsvcDriver::objectCacheIsBounded()
{
    writeSplitProgram();
    RebuildInputs inputs;
    inputs.outDir = m_out;
    inputs.frameworkSplit = true;
    const QString cache = m_out + QStringLiteral("/.obj_cache");
    QDir().mkpath(cache);
    // The times lie in the past and one second apart, so framework_1000.obj is the oldest and the
    // object added below is the newest.
    QDateTime stamp = QDateTime::currentDateTimeUtc().addDays(-30);
    // Three more than the limit, and fillCache() adds one. Of these limit + 4 objects four have to
    // go; by age they are 1000 to 1003, so 1010 stays.
    for (int i = 0; i < MsvcRebuild::CacheObjectsPerUnit + 3; ++i) {
        QFile file(cache + QStringLiteral("/framework_%1.obj").arg(1000 + i));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.setFileTime(stamp.addSecs(i), QFileDevice::FileModificationTime));
    }
    // An object of another unit: it must neither be counted with the framework's nor be removed
    // with them.
    TestFiles::write(cache + QStringLiteral("/controls_1.obj"), "");
    TestFiles::write(m_out + QStringLiteral("/framework.obj"), "new");
    RebuildDecision decision;
    // fillCache() stores framework.obj under this hash, as framework_2000.obj.
    decision.coreHash = QStringLiteral("2000");
    MsvcRebuild::fillCache(inputs, decision);
    const QStringList kept = QDir(cache).entryList({QStringLiteral("framework_*.obj")}, QDir::Files, QDir::Name);
    QCOMPARE(kept.size(), MsvcRebuild::CacheObjectsPerUnit);
    QVERIFY(kept.contains(QStringLiteral("framework_2000.obj")));
    QVERIFY(!kept.contains(QStringLiteral("framework_1000.obj")));
    QVERIFY(kept.contains(QStringLiteral("framework_1010.obj")));
    QVERIFY(QFileInfo::exists(cache + QStringLiteral("/controls_1.obj")));

    // An empty hash means no cache entry. It gives an empty path, and restoring from that fails
    // without creating a file.
    QCOMPARE(BuildFiles::cachedObjectPath(cache, QStringLiteral("framework"), QString()), QString());
    QVERIFY(!BuildFiles::restoreCachedObject(m_out + QStringLiteral("/x.obj"), QString()));
    QVERIFY(!QFileInfo::exists(m_out + QStringLiteral("/x.obj")));
}

void TestMsvcDriver::engineSourceRules()
{
    const QString root = m_dir->filePath(QStringLiteral("qjs"));
    for (const QString &name : {QStringLiteral("quickjs.c"), QStringLiteral("quickjs-libc.c"), QStringLiteral("cutils.c"),
                                QStringLiteral("libunicode.c"), QStringLiteral("libregexp.c")})
        TestFiles::write(root + QLatin1Char('/') + name, "");
    // A Duktape source in the same root must not matter: the five QuickJS files win and are the
    // only sources.
    TestFiles::write(root + QStringLiteral("/source/duktape.c"), "");
    QCOMPARE(EngineSources::sourceFolder(root), root);
    QCOMPARE(EngineSources::sources(root).size(), 5);
    QCOMPARE(EngineSources::engineName(root), QStringLiteral("QuickJS"));
    // The name keeps the source's base name behind "qjs_", so engine objects cannot collide with
    // those of the program's units.
    QCOMPARE(EngineSources::objectName(root + QStringLiteral("/quickjs-libc.c")), QStringLiteral("qjs_quickjs-libc.obj"));
    QCOMPARE(EngineSources::includeFolder(root), root);
    // The header's presence makes the include folder count; before this line the root itself was
    // the answer.
    TestFiles::write(root + QStringLiteral("/include/quickjs.h"), "");
    QCOMPARE(EngineSources::includeFolder(root), root + QStringLiteral("/include"));

    const QString duktape = m_dir->filePath(QStringLiteral("duk"));
    TestFiles::write(duktape + QStringLiteral("/source/duktape.c"), "");
    QCOMPARE(EngineSources::sources(duktape), QStringList{duktape + QStringLiteral("/source/duktape.c")});
    QCOMPARE(EngineSources::engineName(duktape), QStringLiteral("Duktape"));

    // Written in another order than the expected one: lib comes before bin, and within lib
    // quickjs.lib comes before zeta.lib.
    TestFiles::write(root + QStringLiteral("/lib/zeta.lib"), "");
    TestFiles::write(root + QStringLiteral("/lib/quickjs.lib"), "");
    TestFiles::write(root + QStringLiteral("/bin/libquickjs.lib"), "");
    const QString native = QDir::toNativeSeparators(root);
    QCOMPARE(EngineSources::importLibraries(root),
             (QStringList{native + QDir::toNativeSeparators(QStringLiteral("/lib/quickjs.lib")),
                          native + QDir::toNativeSeparators(QStringLiteral("/lib/zeta.lib")),
                          native + QDir::toNativeSeparators(QStringLiteral("/bin/libquickjs.lib"))}));
    QStringList objects;
    // A folder without engine sources gives no command line and leaves the object list empty.
    QVERIFY(EngineSources::batchCompileLine(QStringLiteral("cl.exe "), m_dir->filePath(QStringLiteral("empty")), &objects).isEmpty());
    QVERIFY(objects.isEmpty());
}

void TestMsvcDriver::shutdownDuringAToolRunEndsItAndDeletesTheCompiler()
{
    StdlibLoader loader;
    loader.loadAll();
    // This test generates and builds a real program, so the tool chain must also hold the
    // libraries the loader names; otherwise the library check would end the build before cl.exe
    // starts.
    makeToolchain(loader.linkLibraries({}));
    control(QStringLiteral("cl.exe.sleep"), "60");
    const QString project = m_dir->filePath(QStringLiteral("project"));

    // Made without a parent, because an object with a parent cannot be moved to another thread.
    // The compiler is destroyed through slotShutdownDestroy and not by this function.
    auto *compiler = new Compiler;
    auto *helper = new ParseHelper;
    compiler->setParseHelper(helper);
    compiler->setMsvcDriver(driver());
    std::atomic<bool> destroyed{false};
    // The direct connection sets the flag in the thread that destroys the compiler, without an
    // event in between; hence the atomic.
    connect(compiler, &QObject::destroyed, this, [&destroyed] { destroyed = true; }, Qt::DirectConnection);
    QThread thread;
    // Must come before start(), as a running thread keeps the stack it has.
    thread.setStackSize(Compiler::ThreadStackSize);
    helper->moveToThread(&thread);
    compiler->moveToThread(&thread);
    thread.start();

    CompilerBuildRequest request;
    request.hasProject = true;
    request.projectPath = project;
    request.projectName = QStringLiteral("Demo");
    request.projectCompiler = QStringLiteral("msvc");
    request.targetPlatform = QStringLiteral("x64");
    request.sourceText = QStringLiteral("函数 主函数()\n{\n    整数 a = 1\n    输出(a)\n}\n");
    request.mainSourcePath = project + QStringLiteral("/source/main.nc");
    // Queued, so the call returns at once and the build runs in the other thread while the test
    // watches the log.
    QVERIFY(QMetaObject::invokeMethod(compiler, "applyBuildAndCompile", Qt::QueuedConnection,
                                      Q_ARG(CompilerBuildRequest, request)));
    QTRY_VERIFY_WITH_TIMEOUT(calls().size() == 2, 30000);   // rc ran, cl sleeps

    QElapsedTimer clock;
    clock.start();
    // Called directly from this thread: the compiler's thread is inside the build, and a queued
    // request might wait there behind it.
    compiler->requestAbort();
    // Blocks until the other thread has left the build and served this call, so the time measured
    // covers ending the tool as well. Such a call needs a receiver in another thread, or it would
    // wait for itself.
    QVERIFY(QMetaObject::invokeMethod(compiler, "slotShutdownDestroy", Qt::BlockingQueuedConnection));
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QTRY_VERIFY_WITH_TIMEOUT(destroyed, 5000);
    // The thread has to be finished before its QThread object goes out of scope; destroying a
    // running one ends the program.
    thread.quit();
    QVERIFY(thread.wait(5000));
}

void TestMsvcDriver::programInformationComesFromTheProjectSettings()
{
    QSettings settings(NQ::Settings::organisation(), NQ::Settings::application());
    settings.setValue(QStringLiteral("ProjectSettings/计算器/version"), QStringLiteral("2.1"));
    settings.setValue(QStringLiteral("ProjectSettings/计算器/companyName"), QStringLiteral("Narvo"));
    // Writes the values out, so the reader called next finds them in the store.
    settings.sync();
    const ProgramInfo info = MsvcDriver::readProgramSettings(QStringLiteral("计算器"));
    QCOMPARE(info.version, QStringLiteral("2.1"));
    QCOMPARE(info.companyName, QStringLiteral("Narvo"));
    // The product name was not stored, so the project's name takes its place.
    QCOMPARE(info.productName, QStringLiteral("计算器"));
    const ProgramInfo defaults = MsvcDriver::readProgramSettings(QStringLiteral("Other"));
    QCOMPARE(defaults.version, QStringLiteral("1.0.0.0"));
    QCOMPARE(defaults.productName, QStringLiteral("Other"));
    QVERIFY(defaults.copyright.isEmpty());

    // Without a project name or folder the program is NQProgram; a change of the inputs writes
    // a new script before rc runs.
    makeToolchain();
    TestFiles::write(m_out + QStringLiteral("/main.cpp"), "int main() { return 0; }\n");
    // A failing rc.exe leaves the script and the manifest in the folder, where the test can read
    // them; a successful run removes both.
    control(QStringLiteral("rc.exe.exit"), "1");
    ToolchainJob unnamed = job();
    unnamed.projectName.clear();
    TestReporter reporter;
    QVERIFY(!driver()->build(unnamed, reporter));
    QCOMPARE(reporter.errors, QStringList{QStringLiteral("资源编译 (rc.exe) 失败")});
    QFile file(m_out + QStringLiteral("/app_resource.rc"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray script = file.readAll();
    // The script is UTF-16 behind a two-byte byte order mark. Skipping it leaves (size - 2) / 2
    // units, so a file of 10 bytes would give 4.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(script.constData() + 2), (script.size() - 2) / 2);
    QVERIFY(text.contains(QStringLiteral("VALUE \"OriginalFilename\", \"NQProgram.exe\\0\"\r\n")));
    QVERIFY(text.contains(QStringLiteral("FILEVERSION 2,1,0,0\r\n")));
    QVERIFY(QFileInfo::exists(m_out + QStringLiteral("/app_dpi_aware.manifest")));
}

void TestMsvcDriver::backendFolders()
{
    // Two levels deep, because the search also looks in the parent folders and the test places
    // libraries there.
    const QString app = m_roots.applicationFolder + QStringLiteral("/bin/release");
    BackendInputs inputs;
    QString error;
    // x86 is turned down for the platform itself, not for a missing folder, as the two error texts
    // show.
    QVERIFY(!MsvcInputs::findBackend(NQ::WindowLibrary::DuiLib, QStringLiteral("x86"), app, &inputs, &error));
    QVERIFY(error.startsWith(QStringLiteral("NQ窗口（duilib）仅支持 x64 平台。")));
    QVERIFY(!MsvcInputs::findBackend(NQ::WindowLibrary::DuiLib, QStringLiteral("x64"), app, &inputs, &error));
    QVERIFY(error.startsWith(QStringLiteral("未找到 duilib：")));

    // A DuiLib beside the executable counts only when no parent folder holds a complete one.
    auto duilib = [](const QString &base) {
        TestFiles::write(base + QStringLiteral("/duilib/x64-windows-static/include/UIlib.h"), "");
        TestFiles::write(base + QStringLiteral("/duilib/x64-windows-static/lib/duilib.lib"), "");
    };
    duilib(app);
    QVERIFY(MsvcInputs::findBackend(NQ::WindowLibrary::DuiLib, QStringLiteral("x64"), app, &inputs, &error));
    QCOMPARE(inputs.duilibLib, QFileInfo(app + QStringLiteral("/duilib/x64-windows-static/lib")).canonicalFilePath());
    QVERIFY(!inputs.duilibDll);
    // The folder beside the executable is still there and complete, yet the result must now be the
    // parent's.
    duilib(app + QStringLiteral("/.."));
    TestFiles::write(app + QStringLiteral("/../duilib/x64-windows-static/bin/duilib.dll"), "");
    // Cleared so that no value of the earlier search can pass for a result of this one.
    inputs = BackendInputs();
    QVERIFY(MsvcInputs::findBackend(NQ::WindowLibrary::DuiLib, QStringLiteral("x64"), app, &inputs, &error));
    QCOMPARE(inputs.duilibInclude, QFileInfo(app + QStringLiteral("/../duilib/x64-windows-static/include")).canonicalFilePath());
    QVERIFY(inputs.duilibDll);

    inputs = BackendInputs();
    QVERIFY(!MsvcInputs::findBackend(NQ::WindowLibrary::WxWidgets, QStringLiteral("x64"), app, &inputs, &error));
    QVERIFY(error.startsWith(QStringLiteral("未找到 wxWidgets 库目录：")));
    const QString wx = app + QStringLiteral("/../../wxWidgets_x64");
    TestFiles::write(wx + QStringLiteral("/wxbase32u.lib"), "");
    TestFiles::write(wx + QStringLiteral("/include/wx/wx.h"), "");
    // The setup header's folder lies directly in the wxWidgets root, which is why the root is an
    // include folder besides include.
    QVERIFY(QDir().mkpath(wx + QStringLiteral("/mswu")));
    QVERIFY(MsvcInputs::findBackend(NQ::WindowLibrary::WxWidgets, QStringLiteral("x64"), app, &inputs, &error));
    QCOMPARE(inputs.wxIncludeFolders(), (QStringList{QFileInfo(wx + QStringLiteral("/include")).canonicalFilePath(),
                                                     QFileInfo(wx).canonicalFilePath()}));
}

void TestMsvcDriver::layoutKitFollowsTheProgram()
{
    const QString app = m_roots.applicationFolder;
    const QString src = app + QStringLiteral("/../thirdparty/Taitank/src");
    TestFiles::write(src + QStringLiteral("/taitank.h"), "");
    TestFiles::write(src + QStringLiteral("/taitank.cc"), "");
    TestFiles::write(src + QStringLiteral("/taitank_node.cc"), "");
    const QString marker = m_out + QStringLiteral("/.nq_layout_enabled");

    // Only a definition of the layout function: no layouts.
    TestFiles::write(m_out + QStringLiteral("/main.cpp"), "void NQ_ApplyFlexLayout(int) {}\n");
    BackendInputs unused;
    MsvcInputs::findLayoutKit(app, m_out, false, &unused);
    QVERIFY(unused.taitankSrc.isEmpty() && unused.taitankSources.isEmpty());
    QVERIFY(!QFileInfo::exists(marker));

    // main.cpp still holds just the definition, so this call in the framework is what turns
    // layouts on.
    TestFiles::write(m_out + QStringLiteral("/generated_framework.cpp"), "void f() { NQ_EnableFlexLayout(w); }\n");
    BackendInputs used;
    MsvcInputs::findLayoutKit(app, m_out, false, &used);
    QCOMPARE(used.taitankSrc, QFileInfo(src).canonicalFilePath());
    // Each source gives an object of its own base name, taitank_node.cc for instance
    // taitank_node.obj.
    QCOMPARE(used.taitankObjects, (QStringList{QStringLiteral("taitank.obj"), QStringLiteral("taitank_node.obj")}));
    QCOMPARE(readText(marker), QStringLiteral("1"));

    // Turning layouts off removes what was compiled with them, once.
    QVERIFY(QFile::remove(m_out + QStringLiteral("/generated_framework.cpp")));
    for (const QString &name : {QStringLiteral("pch.pch"), QStringLiteral("framework.obj"), QStringLiteral("taitank.obj"),
                                QStringLiteral("framework_core_built.hash"), QStringLiteral("main.obj")})
        TestFiles::write(m_out + QLatin1Char('/') + name, "");
    BackendInputs off;
    MsvcInputs::findLayoutKit(app, m_out, false, &off);
    QVERIFY(off.taitankSources.isEmpty());
    for (const QString &name : {QStringLiteral("pch.pch"), QStringLiteral("framework.obj"), QStringLiteral("taitank.obj"),
                                QStringLiteral("framework_core_built.hash"), QStringLiteral(".nq_layout_enabled")})
        QVERIFY2(!QFileInfo::exists(m_out + QLatin1Char('/') + name), qPrintable(name));
    // The program's own object is kept, unlike the framework's and the layout kit's.
    QVERIFY(QFileInfo::exists(m_out + QStringLiteral("/main.obj")));
    // Layout components alone make a program use layouts.
    BackendInputs components;
    MsvcInputs::findLayoutKit(app, m_out, true, &components);
    QCOMPARE(components.taitankSources.size(), 2);
}

void TestMsvcDriver::runTimeFilesBesideTheExecutable()
{
    const QString root = m_dir->filePath(QStringLiteral("qjs"));
    // One DLL in the engine's folder becomes two in the build folder, under the names
    // libquickjs.dll and quickjs.dll, so the message counts 2.
    TestFiles::write(root + QStringLiteral("/lib/libquickjs.dll"), "dll");
    ToolchainJob engine = job();
    engine.usesJsEngine = true;
    engine.jsEngineRoot = root;
    QStringList output;
    QStringList errors;
    MsvcInputs::placeRunTimeFiles(engine, BackendInputs(), m_roots.applicationFolder, &output, &errors);
    QVERIFY(QFileInfo::exists(m_out + QStringLiteral("/libquickjs.dll")));
    QVERIFY(QFileInfo::exists(m_out + QStringLiteral("/quickjs.dll")));
    QCOMPARE(output, QStringList{QStringLiteral("★ QuickJS 运行库已从 %1 复制到 Narvo 项目 build 目录（2 个 DLL）：%2")
                                     .arg(root, QFileInfo(m_out).canonicalFilePath())});
    QVERIFY(errors.isEmpty());

    // Without the engine the copies go; a static DuiLib removes a stale duilib.dll.
    TestFiles::write(m_out + QStringLiteral("/duilib.dll"), "");
    TestFiles::write(m_dir->filePath(QStringLiteral("project/ui/main.xml")), "<Window/>");
    ToolchainJob duilib = job();
    // The job holds a pointer, so the traits must outlive it.
    duilib.windowKind = &NQ::windowKindTraits(NQ::WindowKind::DuiLib);
    duilib.projectPath = m_dir->filePath(QStringLiteral("project"));
    output.clear();
    // The empty BackendInputs have no DuiLib DLL, which means static linking. The job has no
    // engine either, so the copies made above have to go.
    MsvcInputs::placeRunTimeFiles(duilib, BackendInputs(), m_roots.applicationFolder, &output, &errors);
    QVERIFY(!QFileInfo::exists(m_out + QStringLiteral("/quickjs.dll")));
    QVERIFY(!QFileInfo::exists(m_out + QStringLiteral("/duilib.dll")));
    QVERIFY(QFileInfo::exists(m_out + QStringLiteral("/main.xml")));
    QCOMPARE(output, (QStringList{QStringLiteral("已移除输出目录中的 duilib.dll（静态链接，无需 DLL）"),
                                  QStringLiteral("使用静态链接 duilib（UILIB_STATIC）"),
                                  QStringLiteral("已复制 main.xml 到输出目录（运行时加载此布局）")}));
}

QTEST_GUILESS_MAIN(TestMsvcDriver)
#include "tst_msvcdriver.moc"
