// The road from Narvo source to a running Windows program as a user takes it: `narvoc build` and
// `narvoc run`, the Compiler's run and stop, and the messages of a build that fails in the C++
// tool chain. Each slot is a CTest test of its own (CMakeLists.txt).

#include "Compiler.h"
#include "EndToEnd.h"
#include "MinGWDriver.h"
#include "ParseHelper.h"
#include "ProgramHost.h"
#include "StandInWine.h"
#include "TestPlaces.h"
#include "TestTime.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

Run narvoc(const QStringList &args, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(TestPlaces::narvoc(), args);
    Run run;
    // A run builds first.
    if (!process.waitForFinished(TestTime::toolRun() + TestTime::programRun())) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The environment of a test: its own temporary and settings folders, the test prefix of Wine.
QProcessEnvironment environmentIn(const QString &folder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QDir().mkpath(folder + QStringLiteral("/tmp"));
    environment.insert(QStringLiteral("TMPDIR"), folder + QStringLiteral("/tmp"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
    environment.insert(QStringLiteral("NARVO_WINEPREFIX"), EndToEnd::winePrefix());
    environment.remove(QStringLiteral("NARVO_MINGW_PREFIX"));
    return environment;
}

void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

int peMachine(const QByteArray &exe)
{
    if (exe.size() < 0x40 || !exe.startsWith("MZ"))
        return 0;
    const int offset = int(quint8(exe[0x3c]) | quint8(exe[0x3d]) << 8);
    if (offset + 6 > exe.size() || exe.mid(offset, 4) != QByteArray("PE\0\0", 4))
        return 0;
    return quint8(exe[offset + 4]) | quint8(exe[offset + 5]) << 8;
}

QByteArray utf16(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// The processes whose environment names the Wine prefix.
// The processes of a Wine prefix whose command line names program (any, when empty).
QList<int> processesIn(const QString &prefix, const QString &program = QString())
{
    QList<int> found;
    const QByteArray entry = "WINEPREFIX=" + QFile::encodeName(prefix);
    for (const QString &name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const int pid = name.toInt(&ok);
        QFile environ(QStringLiteral("/proc/%1/environ").arg(name));
        if (!ok || !environ.open(QIODevice::ReadOnly) || !environ.readAll().split('\0').contains(entry))
            continue;
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(name));
        if (program.isEmpty() || (commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().contains(program.toUtf8())))
            found.append(pid);
    }
    return found;
}

// Waits until a program started by `launcher` is seen under the prefix in ten checks in a row:
// while Wine's launcher script execs its loader the process's command line is briefly empty, so
// one sighting is not yet a running program. Says why it gave up.
// launcherEnded says why the launcher is gone, empty while it runs.
bool waitUntilSteadilyRunning(const QString &prefix, const QString &program,
                              const std::function<QString()> &launcherEnded, QString *why)
{
    QElapsedTimer waited;
    waited.start();
    int seenInARow = 0;
    while (!waited.hasExpired(TestTime::toolRun() + TestTime::programRun())) {
        *why = launcherEnded();
        if (!why->isEmpty())
            return false;
        seenInARow = processesIn(prefix, program).isEmpty() ? 0 : seenInARow + 1;
        if (seenInARow == 10)
            return true;
        QTest::qWait(100);
    }
    *why = QStringLiteral("not seen running in %1 s").arg((TestTime::toolRun() + TestTime::programRun()) / 1000);
    return false;
}

bool waitUntilSteadilyRunning(const QString &prefix, const QString &program, QProcess &launcher, QString *why)
{
    return waitUntilSteadilyRunning(prefix, program, [&launcher] {
        return launcher.state() != QProcess::NotRunning
                   ? QString()
                   : QStringLiteral("the launcher ended (exit %1): %2")
                         .arg(launcher.exitCode())
                         .arg(QString::fromLocal8Bit(launcher.readAllStandardError()));
    }, why);
}

// The program narvoc builds of the lone file source with the temporary folder of
// environmentIn(folder).
QString loneProgram(const QString &folder, const QString &source)
{
    const QByteArray saved = qgetenv("TMPDIR");
    QDir().mkpath(folder + QStringLiteral("/tmp"));
    qputenv("TMPDIR", QFile::encodeName(folder + QStringLiteral("/tmp")));
    const QString root = loneFileBuildRoot(source);
    qputenv("TMPDIR", saved);
    return root + QStringLiteral("/x64/release/program.exe");
}

// The program a build names in its last line.
QString builtProgram(const Run &build)
{
    const QString success = QStringLiteral("成功: ");
    const QString last = build.out.trimmed().split(QLatin1Char('\n')).last();
    return last.startsWith(success) ? last.mid(success.size()) : QString();
}

QJsonArray messagesOf(const Run &run)
{
    return QJsonDocument::fromJson(run.out.toUtf8()).object().value(QStringLiteral("messages")).toArray();
}

// A Compiler on a compile thread of its own, as the environment runs it: signals are watched
// between construction and start(); the end of the scope shuts it down.
class ThreadedCompiler
{
public:
    ThreadedCompiler()
    {
        m_thread.setStackSize(Compiler::ThreadStackSize);
        compiler->setMinGWDriver(std::make_unique<MinGWDriver>());
        compiler->setParseHelper(new ParseHelper);
        compiler->moveToThread(&m_thread);
    }
    ~ThreadedCompiler()
    {
        QMetaObject::invokeMethod(compiler, "slotShutdownDestroy", Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    void start() { m_thread.start(); }
    void build(const CompilerBuildRequest &request)
    {
        QMetaObject::invokeMethod(compiler, "applyBuildAndCompile", Qt::QueuedConnection, Q_ARG(CompilerBuildRequest, request));
    }

    Compiler *const compiler = new Compiler;

private:
    QThread m_thread;
};

// A debug build of the 64-bit program of the lone file source holding text.
CompilerBuildRequest debugBuildRequest(const QString &source, const QString &text)
{
    CompilerBuildRequest request;
    request.sourceFile = source;
    request.sourceText = text;
    request.mainSourcePath = source;
    request.defaultCompiler = QStringLiteral("MinGW");
    request.buildConfig = QStringLiteral("debug");
    request.targetPlatform = QStringLiteral("x64");
    return request;
}

// The generated C++ of a debug build of request with stops on lines of its source file; empty, with
// the build's message in failure, when the build failed.
QString debugBuildText(const CompilerBuildRequest &request, const QList<int> &lines, QString *failure)
{
    ThreadedCompiler threaded;
    QSignalSpy finished(threaded.compiler, &Compiler::compileFinished);
    threaded.start();
    QMetaObject::invokeMethod(threaded.compiler, "slotSetDebugMode", Qt::QueuedConnection, Q_ARG(bool, true));
    QMetaObject::invokeMethod(threaded.compiler, "slotSetDebugBreakpoints", Qt::QueuedConnection,
                              Q_ARG(CompilerDebugBreakpointsMap, (CompilerDebugBreakpointsMap{{request.sourceFile, lines}})));
    threaded.build(request);
    if (!finished.wait(TestTime::toolRun()) || !finished.at(0).at(0).toBool()) {
        *failure = finished.isEmpty() ? QStringLiteral("the build did not finish") : finished.at(0).at(1).toString();
        return QString();
    }
    const QString program = finished.at(0).at(1).toString().mid(QStringLiteral("成功: ").size());
    QString generated;
    for (const QFileInfo &info : QDir(QFileInfo(program).absolutePath()).entryInfoList({QStringLiteral("*.cpp")}, QDir::Files)) {
        QFile file(info.absoluteFilePath());
        if (file.open(QIODevice::ReadOnly))
            generated += QString::fromUtf8(file.readAll());
    }
    return generated;
}

// Long enough that a program started beside it is still running when the other is stopped.
const char sleeper[] = "函数 主函数() 整数 {\n    输出(\"开始\")\n    延时(600000)\n    返回 0\n}\n";

} // namespace

class TestPipeline : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The text of a new file builds to a 64-bit program that carries the version information of
    // its settings, Chinese and quotes included, and runs.
    void helloWorld()
    {
        const QProcessEnvironment environment = environmentIn(m_dir.path());
        QVERIFY(narvoc({QStringLiteral("new"), m_dir.path(), QStringLiteral("演示"), QStringLiteral("--kind"),
                        QStringLiteral("single")},
                       environment)
                    .exitCode
                == 0);
        const QString source = m_dir.filePath(QStringLiteral("演示.nq"));
        {
            QSettings settings(m_dir.filePath(QStringLiteral("config/Narvodesk/ZE ZIZ.conf")), QSettings::IniFormat);
            settings.setValue(QStringLiteral("ProjectSettings/NQProgram/productName"), QStringLiteral("演示程序"));
            settings.setValue(QStringLiteral("ProjectSettings/NQProgram/copyright"), QStringLiteral("\"甲\" \\ 2026"));
            settings.setValue(QStringLiteral("ProjectSettings/NQProgram/version"), QStringLiteral("2.x"));
        }

        const Run build = narvoc({QStringLiteral("build"), source}, environment);
        QVERIFY2(build.exitCode == 0, qPrintable(build.out + build.err));
        const QString exe = loneProgram(m_dir.path(), source);
        QVERIFY(build.out.endsWith(QStringLiteral("成功: %1\n").arg(exe)));
        QFile file(exe);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(peMachine(bytes), 0x8664);
        for (const QString &value : {QStringLiteral("演示程序"), QStringLiteral("\"甲\" \\ 2026"), QStringLiteral("2.x.0.0")})
            QVERIFY2(bytes.contains(utf16(value)), qPrintable(value));

        const Run run = narvoc({QStringLiteral("run"), source}, environment);
        QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
        QCOMPARE(run.out.trimmed(), QStringLiteral("你好，世界！"));
    }

    // The split build (the default with MinGW) and the one-file build give programs that do the
    // same: printing several values joins them as the runtime does, globals, functions and a
    // class reach across units. A build that finds its units unchanged (the program deleted)
    // compiles nothing again, and a changed function gives the changed program.
    void splitBuildRunsAlike()
    {
        const QString source = m_dir.filePath(QStringLiteral("分离/程序.nc"));
        const QByteArray program = "整数 计数 = 3\n文本 名字 = \"世界\"\n"
                                   "类 点 {\n    属性 整数 x = 0\n    方法 移动(整数 d) {\n        x = x + d\n    }\n}\n"
                                   "函数 加倍(整数 n) 整数 {\n    返回 n * 2\n}\n"
                                   "函数 主函数() 整数 {\n    点 p\n    p.移动(加倍(计数))\n"
                                   "    输出(\"你好\", 名字, p.x, 1.5, 真)\n    输出(加倍(计数))\n    返回 加倍(2)\n}\n";
        writeFile(source, program);
        QProcessEnvironment whole = environmentIn(m_dir.filePath(QStringLiteral("单文件")));
        whole.insert(QStringLiteral("NQ_IDE_ENABLE_FRAMEWORK_SPLIT"), QStringLiteral("0"));
        const QProcessEnvironment split = environmentIn(m_dir.filePath(QStringLiteral("分离")));

        // The build tells what it compiled; the run that follows finds it built.
        const auto buildAndRun = [&](const QProcessEnvironment &environment, QString *buildOutput) {
            const Run build = narvoc({QStringLiteral("build"), source}, environment);
            *buildOutput = build.out + build.err;
            return narvoc({QStringLiteral("run"), source}, environment);
        };
        const auto programOutput = [](const Run &run) {
            const int at = run.out.indexOf(QStringLiteral("你好"));
            return at < 0 ? run.out : run.out.mid(at).remove(QLatin1Char('\r')).trimmed();
        };
        QString wholeBuild;
        QString splitBuild;
        const Run wholeRun = buildAndRun(whole, &wholeBuild);
        const Run splitRun = buildAndRun(split, &splitBuild);
        QVERIFY2(!wholeBuild.contains(QStringLiteral("generated_framework.cpp")), qPrintable(wholeBuild));
        // The framework is built as the runtime and the user's part (compiled, or taken from the
        // object cache that earlier builds of the same runtime filled).
        for (const char *unit : {"generated_framework_runtime.cpp", "generated_framework_user.cpp"})
            QVERIFY2(splitBuild.contains(QLatin1String(unit)), qPrintable(splitBuild));
        QVERIFY2(!splitBuild.contains(QStringLiteral("分离编译失败")), qPrintable(splitBuild));
        QCOMPARE(programOutput(wholeRun), QStringLiteral("你好, 世界, 6, 1.5, 真\n6"));
        QCOMPARE(programOutput(splitRun), programOutput(wholeRun));
        QCOMPARE(splitRun.exitCode, 4);
        QCOMPARE(wholeRun.exitCode, 4);

        QVERIFY(QFile::remove(loneProgram(m_dir.filePath(QStringLiteral("分离")), source)));
        QString reusedBuild;
        QCOMPARE(programOutput(buildAndRun(split, &reusedBuild)), programOutput(wholeRun));
        for (const char *unit : {"generated_framework_runtime.cpp", "generated_framework_user.cpp", "main.cpp"})
            QVERIFY2(reusedBuild.contains(QStringLiteral("[G++] %1 unchanged, object reused").arg(QLatin1String(unit))),
                     qPrintable(reusedBuild));
        // A build that compiles nothing takes no precompiled header: one taken from the prepared
        // objects is read whole, hundreds of megabytes.
        QVERIFY2(!reusedBuild.contains(QStringLiteral("precompiled header reused")), qPrintable(reusedBuild));

        // The object cache is shared by every run of the tests: a number of this run's own keeps
        // the changed function's unit from being one that an earlier run compiled.
        const QByteArray runOwn = QByteArray::number(QRandomGenerator::global()->bounded(1, 1 << 30));
        writeFile(source, QByteArray(program).replace("返回 n * 2", "返回 n * 3 + " + runOwn + " - " + runOwn));
        QString againBuild;
        const Run again = buildAndRun(split, &againBuild);
        QCOMPARE(programOutput(again), QStringLiteral("你好, 世界, 9, 1.5, 真\n9"));
        // A change in a function compiles the user's part alone.
        QVERIFY2(againBuild.contains(QStringLiteral("[G++] generated_framework_runtime.cpp unchanged, object reused")),
                 qPrintable(againBuild));
        QVERIFY2(againBuild.contains(QStringLiteral("[G++] Compiling generated_framework_user.cpp...")), qPrintable(againBuild));
        QVERIFY2(againBuild.contains(QStringLiteral("precompiled header reused")), qPrintable(againBuild));
        QCOMPARE(again.exitCode, 6);
    }

    // A program of many functions builds as chunks of them that call across units; a change in
    // one function compiles its chunk alone, and the program runs with it.
    void chunkedFunctionsRunAndRebuildAlone()
    {
        const QString source = m_dir.filePath(QStringLiteral("分块/程序.nc"));
        // A number of this run's own keeps the changed chunk from being one an earlier run compiled.
        const int runOwn = QRandomGenerator::global()->bounded(1, 1 << 20);
        const auto program = [&](int added) {
            QByteArray text = "函数 计算0(整数 n) 整数 {\n    返回 n\n}\n";
            for (int i = 1; i < 200; ++i) {
                text += QStringLiteral("函数 计算%1(整数 n) 整数 {\n    返回 计算%2(n) + %3\n}\n")
                            .arg(i)
                            .arg(i - 1)
                            .arg(i == 150 ? QStringLiteral("%1 + %2 - %2").arg(i + added).arg(runOwn) : QString::number(i))
                            .toUtf8();
            }
            return text + "函数 主函数() 整数 {\n    输出(计算199(1))\n    返回 0\n}\n";
        };
        const QProcessEnvironment environment = environmentIn(m_dir.filePath(QStringLiteral("分块")));
        const auto buildAndRun = [&](QString *buildOutput) {
            const Run build = narvoc({QStringLiteral("build"), source}, environment);
            *buildOutput = build.out + build.err;
            QString out = narvoc({QStringLiteral("run"), source}, environment).out;
            return out.remove(QLatin1Char('\r')).trimmed().section(QLatin1Char('\n'), -1);
        };
        writeFile(source, program(0));
        QString first;
        QCOMPARE(buildAndRun(&first), QStringLiteral("19901"));
        QVERIFY2(first.contains(QStringLiteral("generated_framework_user_2.cpp")), qPrintable(first));
        QVERIFY2(!first.contains(QStringLiteral("分离编译失败")), qPrintable(first));

        writeFile(source, program(1000));
        QString second;
        QCOMPARE(buildAndRun(&second), QStringLiteral("20901"));
        const QStringList compiled = second.split(QLatin1Char('\n')).filter(QStringLiteral("[G++] Compiling generated_framework_user"));
        QCOMPARE(compiled.size(), 1);
    }

    // A call that the checks let pass and g++ rejects comes back in Chinese at its own file and
    // line, also where it stands in the head of an 如果, 否则如果, 选择, 当, 循环 or 遍历.
    void wrongArgumentType()
    {
        const QString project = m_dir.filePath(QStringLiteral("类型"));
        writeFile(project + QStringLiteral("/source/main.nc"),
                  "函数 主函数() 整数 {\n    变量 甲 = \"abc\"\n    延时(甲)\n"
                  "    如果 (延时(甲) == 0) {\n        输出(\"零\")\n    } 否则如果 (延时(甲) == 1) {\n        输出(\"一\")\n    }\n"
                  "    选择 (延时(甲)) {\n        1: {\n            输出(\"一\")\n        }\n    }\n"
                  "    当 (延时(甲) < 1) {\n        输出(\"当\")\n    }\n"
                  "    循环 (延时(甲)) {\n        输出(\"循环\")\n    }\n"
                  "    遍历 (延时(甲), 下标, 元素) {\n        输出(元素)\n    }\n"
                  "    返回 0\n}\n");
        const Run build = narvoc({QStringLiteral("build"), QStringLiteral("--json"), project}, environmentIn(m_dir.path()));
        QCOMPARE(build.exitCode, 1);
        const QJsonArray messages = messagesOf(build);
        QVERIFY2(!messages.isEmpty(), qPrintable(build.out));
        const QJsonObject first = messages.at(0).toObject();
        QCOMPARE(first.value(QStringLiteral("file")).toString(), project + QStringLiteral("/source/main.nc"));
        QCOMPARE(first.value(QStringLiteral("line")).toInt(), 3);
        QVERIFY2(first.value(QStringLiteral("text")).toString().startsWith(QStringLiteral("编译错误（第 3 行）：")),
                 qPrintable(build.out));
        QVERIFY(first.value(QStringLiteral("text")).toString().contains(QStringLiteral("类型不匹配")));
        QList<int> lines;
        for (const QJsonValue &value : messages) {
            const QJsonObject message = value.toObject();
            if (message.value(QStringLiteral("kind")).toString() == QLatin1String("error")
                && message.value(QStringLiteral("text")).toString().contains(QStringLiteral("类型不匹配")))
                lines.append(message.value(QStringLiteral("line")).toInt());
        }
        QVERIFY2((lines == QList<int>{3, 4, 6, 9, 14, 17, 20}), qPrintable(build.out));
    }

    // A debug build with breakpoints on the heads of compound statements builds. A breakpoint
    // stops before the head of an 如果, 选择, 当, 循环 or 遍历; one on an 否则如果 or a case line,
    // before which no statement may stand, stops nowhere.
    void breakpointsOnStatementHeads()
    {
        const QString source = m_dir.filePath(QStringLiteral("断点.nc"));
        const QByteArray text = "函数 主函数() 整数 {\n    整数 a = 2\n"
                                "    如果 (a > 5) {\n        输出(\"大\")\n    } 否则如果 (a > 1) {\n        输出(\"中\")\n    }\n"
                                "    选择 (a) {\n        1: {\n            输出(\"一\")\n        }\n"
                                "        2: {\n            输出(\"二\")\n        }\n    }\n"
                                "    当 (a < 3) {\n        a++\n    }\n"
                                "    循环 (a) {\n    }\n"
                                "    数组 值 = {1}\n    遍历 (值, 下标, 元素) {\n        输出(元素)\n    }\n"
                                "    返回 0\n}\n";
        writeFile(source, text);
        qputenv("TMPDIR", QFile::encodeName(m_dir.filePath(QStringLiteral("tmp"))));
        QDir().mkpath(m_dir.filePath(QStringLiteral("tmp")));

        // The lines of 如果, 否则如果, 选择, its two cases, 当, 循环 and 遍历.
        const QList<int> heads{3, 5, 8, 9, 12, 16, 19, 22};
        QString failure;
        const QString generated = debugBuildText(debugBuildRequest(source, QString::fromUtf8(text)), heads, &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QList<int> stops;
        for (const int line : heads) {
            if (generated.contains(QStringLiteral("NQ_DebugBreakpoint(%1, ").arg(line)))
                stops.append(line);
        }
        QCOMPARE(stops, (QList<int>{3, 8, 16, 19, 22}));
    }

    // A debug build with stops in an event handler after blocks of every kind that declare their
    // own variables builds: each stop lists the variables in scope at its line (those of the
    // handler's body and of the blocks around it), never one of a block that has closed.
    void breakpointsInAHandlerAfterBlocks()
    {
        const QString source = m_dir.filePath(QStringLiteral("处理.nc"));
        const QByteArray text = "函数 主窗口.创建完毕() {\n"                                  // 1
                                "    整数 外 = 1\n"                                            // 2
                                "    如果 (外 > 0) {\n        整数 内一 = 2\n        输出(内一)\n" // 3-5
                                "    } 否则 {\n        整数 内二 = 3\n        输出(内二)\n    }\n" // 6-9
                                "    输出(外)\n"                                               // 10
                                "    整数 次 = 0\n"                                            // 11
                                "    循环 (次, 2) {\n        整数 内三 = 次\n        输出(内三)\n    }\n" // 12-15
                                "    输出(外)\n"                                               // 16
                                "    当 (次 < 3) {\n        整数 内四 = 次\n        次 = 内四 + 1\n    }\n" // 17-20
                                "    输出(外)\n"                                               // 21
                                "    数组 值 = {1, 2}\n"                                       // 22
                                "    遍历 (值, 下标, 元素) {\n        整数 内五 = 下标\n        输出(内五)\n    }\n" // 23-26
                                "    输出(外)\n"                                               // 27
                                "    选择 (外) {\n        1: {\n            整数 内六 = 6\n            输出(内六)\n        }\n    }\n" // 28-33
                                "    输出(外)\n"                                               // 34
                                "}\n";
        writeFile(source, text);
        qputenv("TMPDIR", QFile::encodeName(m_dir.filePath(QStringLiteral("tmp"))));
        QDir().mkpath(m_dir.filePath(QStringLiteral("tmp")));

        // The handler is the designed main window's.
        CompilerBuildRequest request = debugBuildRequest(source, QString::fromUtf8(text));
        NQ::DesignComponent window;
        window.id = QStringLiteral("主窗口");
        window.type = NQ::Window;
        window.width = 300;
        window.height = 200;
        window.properties.insert(QStringLiteral("isMainWindow"), true);
        request.components = {window};
        QString failure;
        const QString generated = debugBuildText(request, {5, 10, 16, 21, 27, 31, 34}, &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The names each stop shows, in order.
        const auto shown = [&generated](int line) {
            const int call = generated.indexOf(QStringLiteral("NQ_DebugBreakpoint(%1, ").arg(line));
            const int start = generated.lastIndexOf(QStringLiteral("{ std::wstring _dbg_vars;"), call);
            QStringList names;
            static const QRegularExpression entry(QStringLiteral("_dbg_vars \\+= L\"(\\S+) = \""));
            for (auto it = entry.globalMatch(generated.mid(start, call - start)); start >= 0 && it.hasNext();)
                names.append(it.next().captured(1));
            return names.join(QLatin1Char(' '));
        };
        QCOMPARE(shown(5), QStringLiteral("内一 外"));
        QCOMPARE(shown(10), QStringLiteral("外"));
        QCOMPARE(shown(16), QStringLiteral("外 次"));
        QCOMPARE(shown(21), QStringLiteral("外 次"));
        // An array is no simple variable; the index of 遍历 belongs to its loop.
        QCOMPARE(shown(27), QStringLiteral("外 次"));
        QCOMPARE(shown(31), QStringLiteral("内六 外 次"));
        QCOMPARE(shown(34), QStringLiteral("外 次"));
    }

    // A project builds as the environment builds it: its files merged in a fixed order, so a
    // message names the file and line it comes from, a class of a class file is known to every
    // source, and every window file is read.
    void projectDiagnostics()
    {
        const QProcessEnvironment environment = environmentIn(m_dir.path());
        QCOMPARE(narvoc({QStringLiteral("new"), m_dir.path(), QStringLiteral("诊断")}, environment).exitCode, 0);
        const QString project = m_dir.filePath(QStringLiteral("诊断"));
        writeFile(project + QStringLiteral("/source/main.nc"),
                  "函数 主函数() 整数 {\n    点 p\n    p.移动(工具())\n    返回 0\n}\n");
        writeFile(project + QStringLiteral("/source/点.npp"),
                  "类 点 {\n    属性 整数 x = 0\n    方法 移动(整数 d) {\n        x = x + d\n    }\n}\n");
        writeFile(project + QStringLiteral("/source/工具.nc"), "函数 工具() 整数 {\n    整数 a = 1\n    返回 未定义变量\n}\n");

        const Run build = narvoc({QStringLiteral("build"), QStringLiteral("--json"),
                                  project + QStringLiteral("/诊断.nqproj")},
                                 environment);
        QCOMPARE(build.exitCode, 1);
        const QJsonObject result = QJsonDocument::fromJson(build.out.toUtf8()).object();
        QVERIFY2(result.value(QStringLiteral("output")).toArray().contains(QStringLiteral("  已加载 1 个组件: 主窗口(窗口)")),
                 qPrintable(build.out));
        QStringList places;
        for (const QJsonValue &value : messagesOf(build)) {
            const QJsonObject message = value.toObject();
            if (message.value(QStringLiteral("kind")).toString() == QLatin1String("error"))
                places.append(QStringLiteral("%1:%2").arg(QFileInfo(message.value(QStringLiteral("file")).toString()).fileName())
                                  .arg(message.value(QStringLiteral("line")).toInt()));
        }
        QVERIFY2(places == QStringList{QStringLiteral("工具.nc:3")}, qPrintable(build.out));

        // The folder that holds the project file builds the same project.
        const Run folderBuild = narvoc({QStringLiteral("build"), QStringLiteral("--json"), project}, environment);
        QCOMPARE(messagesOf(folderBuild), messagesOf(build));
    }

    // A project's program names the lines of its own files: a fault at run time and a message of
    // the checks say the line in the user's file, not in the build's merge of the files.
    void projectLines()
    {
        const QProcessEnvironment environment = environmentIn(m_dir.path());
        QCOMPARE(narvoc({QStringLiteral("new"), m_dir.path(), QStringLiteral("行号"), QStringLiteral("--kind"),
                         QStringLiteral("console")},
                        environment)
                     .exitCode,
                 0);
        const QString project = m_dir.filePath(QStringLiteral("行号"));
        writeFile(project + QStringLiteral("/source/main.nc"),
                  "函数 主函数() 整数 {\n    整数 零 = 0\n    输出(\"前\")\n    输出(7 / 零)\n    返回 0\n}\n");
        QProcessEnvironment programEnvironment = environment;
        programEnvironment.insert(QStringLiteral("NARVO_WINEPREFIX"), EndToEnd::windowWinePrefix());
        const Run run = narvoc({QStringLiteral("run"), project}, programEnvironment);
        QVERIFY2(run.out.contains(QStringLiteral("运行错误：第 4 行：整数除以零")), qPrintable(run.out + run.err));
        QCOMPARE(run.exitCode, 3);

        writeFile(project + QStringLiteral("/source/main.nc"), "函数 主函数() 整数 {\n    整数 零 = 0\n    返回 未定义\n}\n");
        const Run build = narvoc({QStringLiteral("build"), QStringLiteral("--json"), project}, environment);
        QCOMPARE(build.exitCode, 1);
        QStringList texts;
        for (const QJsonValue &value : messagesOf(build)) {
            const QJsonObject message = value.toObject();
            if (message.value(QStringLiteral("kind")).toString() == QLatin1String("error"))
                texts.append(QStringLiteral("%1: %2").arg(message.value(QStringLiteral("line")).toInt())
                                 .arg(message.value(QStringLiteral("text")).toString().section(QChar(0xFF1A), 0, 0)));
        }
        QVERIFY2(texts == QStringList{QStringLiteral("3: 第 3 行")}, qPrintable(build.out));
    }

    // A new project of each kind and MinGW back end builds as it is created and runs: its window
    // shows under Wine, a console program prints its greeting. The examples its templates give
    // in comments pass the checks once written out.
    void newProjects_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("backend");
        QTest::newRow("gui") << QStringLiteral("gui") << QStringLiteral("win32");
        QTest::newRow("gui self-drawn") << QStringLiteral("gui") << QStringLiteral("nqwin");
        QTest::newRow("empty") << QStringLiteral("empty") << QString();
        QTest::newRow("console") << QStringLiteral("console") << QString();
    }
    void newProjects()
    {
        QFETCH(QString, kind);
        QFETCH(QString, backend);
        const QProcessEnvironment environment = environmentIn(m_dir.path());
        const QString name = QStringLiteral("新项目") + kind + backend;
        QStringList arguments{QStringLiteral("new"), m_dir.path(), name, QStringLiteral("--kind"), kind};
        if (!backend.isEmpty())
            arguments << QStringLiteral("--backend") << backend;
        QCOMPARE(narvoc(arguments, environment).exitCode, 0);
        const bool console = kind == QLatin1String("console");
        for (const char *file : {"globals.nc", "constants.nc"}) {
            QFile source(m_dir.filePath(name + QStringLiteral("/source/") + QLatin1String(file)));
            QVERIFY(source.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(source.readAll());
            const int at = text.indexOf(QStringLiteral("// 示例: "));
            QVERIFY(at >= 0);
            const QString example = text.mid(at + 7).section(QLatin1Char('\n'), 0, 0);
            const QString exampleFile = m_dir.filePath(name + QStringLiteral("-example.nc"));
            QFile written(exampleFile);
            QVERIFY(written.open(QIODevice::WriteOnly));
            written.write(example.toUtf8() + "\n");
            written.close();
            const Run check = narvoc({QStringLiteral("check"), exampleFile}, environment);
            QVERIFY2(check.exitCode == 0, qPrintable(example + QLatin1Char('\n') + check.out + check.err));
        }
        const Run build = narvoc({QStringLiteral("build"), m_dir.filePath(name)}, environment);
        QVERIFY2(build.exitCode == 0, qPrintable(build.out + build.err));
        const QString exe = m_dir.filePath(name + QStringLiteral("/build/x64/release/") + name + QStringLiteral(".exe"));
        QVERIFY2(build.out.endsWith(QStringLiteral("成功: %1\n").arg(exe)), qPrintable(build.out));
        if (console) {
            QProcessEnvironment programEnvironment = environment;
            programEnvironment.insert(QStringLiteral("NARVO_WINEPREFIX"), EndToEnd::windowWinePrefix());
            const Run run = narvoc({QStringLiteral("run"), m_dir.filePath(name)}, programEnvironment);
            QVERIFY2(run.exitCode == 0 && run.out.contains(QStringLiteral("你好，世界！")), qPrintable(run.out + run.err));
            return;
        }

        // The window programs of the tests share one prefix, one at a time.
        QProcessEnvironment display = environment;
        display.insert(QStringLiteral("WINEPREFIX"), EndToEnd::windowWinePrefix());
        display.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
        addProgramLocale(&display);
        display.insert(QStringLiteral("E2E_EXE"), exe);
        display.insert(QStringLiteral("E2E_TITLE"), name);
        display.insert(QStringLiteral("E2E_WAIT"), QString::number(TestTime::programRun() / 2000));
        QProcess program;
        program.setProcessEnvironment(display);
        program.start(QStringLiteral("xvfb-run"),
                      {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1024x768x24"),
                       QStringLiteral("sh"), QStringLiteral("-c"),
                       EndToEnd::windowSearchScript()
                           + QStringLiteral("wine \"$E2E_EXE\" >/dev/null 2>&1 &\n"
                                            "win=$(find_window \"$E2E_TITLE\" \"$E2E_WAIT\")\n"
                                            "[ -n \"$win\" ] && xwininfo -id \"$win\"\n"
                                            "wineserver -k\n")});
        QVERIFY(program.waitForFinished(TestTime::programRun()));
        const QString info = QString::fromUtf8(program.readAllStandardOutput());
        QVERIFY2(info.contains(QStringLiteral("\"%1\"").arg(name)), qPrintable(info + program.readAllStandardError()));
    }

    // Lone files beside each other build apart: each program, skip record and run is its file's
    // own, also when two runs start at once, and an edit of one leaves the other's build
    // skipped.
    void loneFilesBuildApart()
    {
        const QProcessEnvironment environment = environmentIn(m_dir.filePath(QStringLiteral("lone")));
        const QString first = m_dir.filePath(QStringLiteral("lone/a.nc"));
        const QString second = m_dir.filePath(QStringLiteral("lone/b.nc"));
        const auto printing = [](const QString &text) {
            return QStringLiteral("函数 主函数() 整数 {\n    输出(\"%1\")\n    返回 0\n}\n").arg(text).toUtf8();
        };
        writeFile(first, printing(QStringLiteral("p1")));
        writeFile(second, printing(QStringLiteral("p2")));

        const Run buildFirst = narvoc({QStringLiteral("build"), first}, environment);
        const Run buildSecond = narvoc({QStringLiteral("build"), second}, environment);
        QVERIFY2(buildFirst.exitCode == 0 && buildSecond.exitCode == 0, qPrintable(buildFirst.err + buildSecond.err));
        const QString firstProgram = builtProgram(buildFirst);
        const QString secondProgram = builtProgram(buildSecond);
        const QString lone = m_dir.filePath(QStringLiteral("lone/tmp/narvodesk-build-%1/NQ_IDE_Build/").arg(::getuid()));
        QVERIFY2(firstProgram.startsWith(lone + QStringLiteral("a-")) && secondProgram.startsWith(lone + QStringLiteral("b-")),
                 qPrintable(firstProgram + QLatin1Char(' ') + secondProgram));
        QVERIFY(QFileInfo(firstProgram).isFile() && QFileInfo(secondProgram).isFile());

        writeFile(second, printing(QStringLiteral("p2 again")));
        const Run unchanged = narvoc({QStringLiteral("build"), first}, environment);
        QVERIFY2(unchanged.out.contains(QStringLiteral("代码未改变，跳过编译")), qPrintable(unchanged.out));

        // Both files change before every round, so the two runs build at once as well.
        for (int round = 0; round < 3; ++round) {
            const QString firstText = QStringLiteral("p1 %1").arg(round);
            const QString secondText = QStringLiteral("p2 %1").arg(round);
            writeFile(first, printing(firstText));
            writeFile(second, printing(secondText));
            QProcess firstRun;
            QProcess secondRun;
            for (QProcess *process : {&firstRun, &secondRun})
                process->setProcessEnvironment(environment);
            firstRun.start(TestPlaces::narvoc(), {QStringLiteral("run"), first});
            secondRun.start(TestPlaces::narvoc(), {QStringLiteral("run"), second});
            QVERIFY(firstRun.waitForFinished(300000) && secondRun.waitForFinished(300000));
            const QString firstOut = QString::fromUtf8(firstRun.readAllStandardOutput()).remove(QLatin1Char('\r')).trimmed();
            const QString secondOut = QString::fromUtf8(secondRun.readAllStandardOutput()).remove(QLatin1Char('\r')).trimmed();
            QVERIFY2(firstRun.exitCode() == 0 && firstOut == firstText,
                     qPrintable(firstOut + QLatin1Char('\n') + QString::fromUtf8(firstRun.readAllStandardError())));
            QVERIFY2(secondRun.exitCode() == 0 && secondOut == secondText,
                     qPrintable(secondOut + QLatin1Char('\n') + QString::fromUtf8(secondRun.readAllStandardError())));
        }
    }

    // `narvoc run` writes what the program printed to its standard output, byte for byte, and
    // what the run says about itself to standard error: two first runs at once on a new prefix
    // (one waits for the other's preparation and says so), a run whose Wine server is ended under
    // it (said, the program ended, status 1, soon), and one whose server stays (nothing said).
    // Wine's tools are stand-ins; a program runs in the real Wine of the tests' prefix.
    void runOutputIsTheProgramsOwn()
    {
        const QString tools = m_dir.filePath(QStringLiteral("stand-ins"));
        const QString log = m_dir.filePath(QStringLiteral("stand-ins.log"));
        StandInWine::install(tools, log);
        const auto endServers = qScopeGuard([&] { StandInWine::endServers(tools); });
        QVERIFY(!StandInWine::realWine().isEmpty());
        QProcessEnvironment environment = environmentIn(m_dir.filePath(QStringLiteral("own")));
        const QStringList sources{m_dir.filePath(QStringLiteral("own/甲.nc")), m_dir.filePath(QStringLiteral("own/乙.nc"))};
        QStringList programs;
        for (const QString &source : sources) {
            const QString name = QFileInfo(source).completeBaseName();
            writeFile(source, QStringLiteral("函数 主函数() 整数 {\n    输出(\"%1 的第一行\")\n    输出(\"%1\", 2, 真)\n    返回 0\n}\n")
                                  .arg(name)
                                  .toUtf8());
            const Run build = narvoc({QStringLiteral("build"), source}, environment);
            QVERIFY2(build.exitCode == 0, qPrintable(build.out + build.err));
            programs.append(builtProgram(build));
        }
        // What each program prints, run by Wine directly.
        QProcessEnvironment direct = QProcessEnvironment::systemEnvironment();
        direct.insert(QStringLiteral("WINEPREFIX"), EndToEnd::winePrefix());
        direct.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
        addProgramLocale(&direct);
        QList<QByteArray> printed;
        for (const QString &program : qAsConst(programs)) {
            QProcess run;
            run.setProcessEnvironment(direct);
            run.start(StandInWine::realWine(), {program});
            QVERIFY(run.waitForFinished(TestTime::programRun()));
            printed.append(run.readAllStandardOutput());
            QVERIFY2(printed.last().contains("的第一行"), printed.last().constData());
        }

        environment.insert(QStringLiteral("NARVO_WINEPREFIX"), m_dir.filePath(QStringLiteral("own/new-prefix")));
        environment.insert(QStringLiteral("NARVO_WINEPREFIX_SEED"), m_dir.filePath(QStringLiteral("own/no-prepared-prefix")));
        environment.insert(QStringLiteral("STANDIN_PROGRAM"),
                           QStringLiteral("WINEPREFIX='%1' exec '%2' \"$1\"").arg(EndToEnd::winePrefix(), StandInWine::realWine()));
        QProcess runs[2];
        for (int i = 0; i < 2; ++i) {
            runs[i].setProcessEnvironment(environment);
            runs[i].start(TestPlaces::narvoc(), {QStringLiteral("run"), sources.at(i)});
        }
        QString said;
        for (int i = 0; i < 2; ++i) {
            QVERIFY(runs[i].waitForFinished(TestTime::toolRun() + TestTime::programRun()));
            const QByteArray out = runs[i].readAllStandardOutput();
            const QString err = QString::fromUtf8(runs[i].readAllStandardError());
            QVERIFY2(runs[i].exitCode() == 0 && out == printed.at(i), qPrintable(QString::fromUtf8(out) + QStringLiteral("\n--\n") + err));
            said += err;
        }
        // The runs met: one of them waited for the other's preparation, and said so on stderr.
        QVERIFY2(said.contains(QStringLiteral("准备运行程序的 Wine 环境")), qPrintable(said));

        const QString ended = QStringLiteral("Wine 服务在程序结束前已结束，输出可能不完整");
        environment.insert(QStringLiteral("STANDIN_PROGRAM"), QStringLiteral("echo 第一行; wineserver -k; exec sleep 600"));
        QElapsedTimer clock;
        clock.start();
        const Run serverEnded = narvoc({QStringLiteral("run"), sources.at(0)}, environment);
        QVERIFY2(clock.elapsed() < TestTime::soon(), qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(serverEnded.out, QStringLiteral("第一行\n"));
        QVERIFY2(serverEnded.err.contains(ended), qPrintable(serverEnded.err));
        QCOMPARE(serverEnded.exitCode, 1);

        environment.insert(QStringLiteral("STANDIN_PROGRAM"), QStringLiteral("echo 第一行; sleep 1; echo 第二行"));
        const Run serverStays = narvoc({QStringLiteral("run"), sources.at(0)}, environment);
        QCOMPARE(serverStays.out, QStringLiteral("第一行\n第二行\n"));
        QVERIFY2(!serverStays.err.contains(ended), qPrintable(serverStays.err));
        QCOMPARE(serverStays.exitCode, 0);
    }

    // Tool chains that fail in other ways: none on PATH, a linker that misses a symbol, a
    // compiler that ends with an error code and says nothing.
    void toolchainFailures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("message");
        // The compiler's own line, shown in the output when no rule knew it; empty: no such line.
        QTest::addColumn<QString>("compilerLine");
        QTest::newRow("empty PATH") << QString() << QString()
                                    << QStringLiteral("未找到 MinGW 编译器。\n\n请运行 tools/copy_mingw.bat 复制编译器，\n或确保 MinGW 已添加到系统 PATH。")
                                    << QString();
        QTest::newRow("undefined symbol")
            << QStringLiteral("fake") << QStringLiteral("undefined")
            << QStringLiteral("链接错误：找不到函数或变量的定义\n  未定义符号：WinHttpMissing\n  💡 提示：请确保所有使用的函数都已正确定义；若为 WinHTTP 等系统 API，请检查链接库（如 -lwinhttp）")
            << QString();
        QTest::newRow("a line no rule knows")
            << QStringLiteral("fake") << QStringLiteral("unknown")
            << QStringLiteral("编译报错：代码生成失败，与当前 C++ 编译器要求不符。\n  提示：请检查语法、命令参数或扩展库用法。")
            << QStringLiteral("编译器原文：/usr/include/odd.h:5:1: error: expected unqualified-id before numeric constant");
        QTest::newRow("success without program")
            << QStringLiteral("fake") << QStringLiteral("noexe") << QStringLiteral("编译器返回成功但输出文件未生成：%1")
                                                                     .arg(loneProgram(m_dir.path(), m_dir.filePath(QStringLiteral("fail.nc"))))
            << QString();
        QTest::newRow("silent failure")
            << QStringLiteral("fake") << QStringLiteral("silent")
            << QStringLiteral("编译失败：工具链进程异常结束（退出码 3）。请检查工程与编译环境后重试。") << QString();
    }
    void toolchainFailures()
    {
        QFETCH(QString, path);
        QFETCH(QString, mode);
        QFETCH(QString, message);
        QFETCH(QString, compilerLine);
        const QString tools = m_dir.filePath(QStringLiteral("fake"));
        writeFile(tools + QStringLiteral("/x86_64-w64-mingw32-windres"), "#!/bin/sh\nexit 0\n");
        writeFile(tools + QStringLiteral("/x86_64-w64-mingw32-g++"),
                  "#!/bin/sh\nif [ \"$FAKE_GXX\" = undefined ]; then\n"
                  "  echo \"/usr/bin/x86_64-w64-mingw32-ld: /tmp/cc.o:main.cpp:(.text+0x1b): undefined reference to \\`WinHttpMissing'\"\n"
                  "  echo 'collect2: error: ld returned 1 exit status'\n  exit 1\nfi\n"
                  "if [ \"$FAKE_GXX\" = unknown ]; then\n"
                  "  echo '/usr/include/odd.h:5:1: error: expected unqualified-id before numeric constant'\n  exit 1\nfi\n"
                  "[ \"$FAKE_GXX\" = noexe ] && exit 0\nexit 3\n");
        for (const QString &tool : QDir(tools).entryList(QDir::Files))
            QFile::setPermissions(tools + QLatin1Char('/') + tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString source = m_dir.filePath(QStringLiteral("fail.nc"));
        writeFile(source, "函数 主函数() 整数 {\n    输出(\"x\")\n    返回 0\n}\n");

        QProcessEnvironment environment = environmentIn(m_dir.path());
        environment.insert(QStringLiteral("PATH"), path.isEmpty() ? QString() : tools);
        environment.insert(QStringLiteral("FAKE_GXX"), mode);
        const Run build = narvoc({QStringLiteral("build"), QStringLiteral("--json"), source}, environment);
        QCOMPARE(build.exitCode, 1);
        QStringList texts;
        for (const QJsonValue &value : messagesOf(build))
            texts.append(value.toObject().value(QStringLiteral("text")).toString());
        QVERIFY2(texts.count(message) == 1, qPrintable(texts.join(QStringLiteral("\n--\n"))));
        // Once for each try: a split build that fails is tried again as one file.
        QStringList compilerLines;
        for (const QJsonValue &value : QJsonDocument::fromJson(build.out.toUtf8()).object().value(QStringLiteral("output")).toArray()) {
            if (value.toString().startsWith(QStringLiteral("编译器原文：")))
                compilerLines.append(value.toString());
        }
        QCOMPARE(compilerLines.isEmpty(), compilerLine.isEmpty());
        for (const QString &line : qAsConst(compilerLines))
            QCOMPARE(line, compilerLine);
    }

    // A stop while g++ runs reaches the build at once: the build fails soon after, not when the
    // tool would have ended (it sleeps for twice as long as the test waits for the end).
    void stopDuringBuild()
    {
        const QString tools = m_dir.filePath(QStringLiteral("slow"));
        writeFile(tools + QStringLiteral("/cross-windres"), "#!/bin/sh\nexit 0\n");
        writeFile(tools + QStringLiteral("/cross-g++"), "#!/bin/sh\nexec sleep " + QByteArray::number(2 * TestTime::soon() / 1000) + "\n");
        for (const QString &tool : QDir(tools).entryList(QDir::Files))
            QFile::setPermissions(tools + QLatin1Char('/') + tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("TMPDIR", QFile::encodeName(m_dir.filePath(QStringLiteral("tmp"))));
        QDir().mkpath(m_dir.filePath(QStringLiteral("tmp")));

        QThread thread;
        thread.setStackSize(Compiler::ThreadStackSize);
        auto *compiler = new Compiler;
        compiler->setMinGWDriver(std::make_unique<MinGWDriver>(tools + QStringLiteral("/cross-")));
        compiler->setParseHelper(new ParseHelper);
        compiler->moveToThread(&thread);
        QSignalSpy progress(compiler, &Compiler::compileProgress);
        QSignalSpy finished(compiler, &Compiler::compileFinished);
        thread.start();
        const auto shutDown = qScopeGuard([&] {
            QMetaObject::invokeMethod(compiler, "slotShutdownDestroy", Qt::BlockingQueuedConnection);
            thread.quit();
            thread.wait();
        });

        CompilerBuildRequest request;
        request.sourceText = QString::fromUtf8(sleeper);
        request.defaultCompiler = QStringLiteral("MinGW");
        request.targetPlatform = QStringLiteral("x64");
        QMetaObject::invokeMethod(compiler, "applyBuildAndCompile", Qt::QueuedConnection, Q_ARG(CompilerBuildRequest, request));
        QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty()
                                     && progress.last().at(1).toString() == QStringLiteral("MinGW 编译中... (1秒)"),
                                 TestTime::soon());
        QMetaObject::invokeMethod(compiler, "stop", Qt::QueuedConnection);
        QVERIFY(finished.wait(TestTime::soon()));
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QVERIFY2(finished.at(0).at(1).toString().contains(QStringLiteral("MinGW 编译失败，退出代码: ")),
                 qPrintable(finished.at(0).at(1).toString()));
    }

    // Stopping a program that sleeps: one end reported at once, nothing of it left running, and
    // another program of the same Wine prefix left alone.
    void stopRunningProgram()
    {
        const QString prefix = m_dir.filePath(QStringLiteral("wineprefix"));
        qputenv("NARVO_WINEPREFIX", QFile::encodeName(prefix));
        qputenv("TMPDIR", QFile::encodeName(m_dir.filePath(QStringLiteral("tmp"))));
        QDir().mkpath(m_dir.filePath(QStringLiteral("tmp")));
        const QString source = m_dir.filePath(QStringLiteral("sleep.nc"));
        writeFile(source, sleeper);

        ThreadedCompiler threaded;
        Compiler *const compiler = threaded.compiler;
        QSignalSpy finishedBuild(compiler, &Compiler::compileFinished);
        QSignalSpy started(compiler, &Compiler::runStarted);
        QSignalSpy output(compiler, &Compiler::debugOutput);
        QSignalSpy finished(compiler, &Compiler::runFinished);
        threaded.start();

        const CompilerBuildRequest request = debugBuildRequest(source, QString::fromUtf8(sleeper));
        threaded.build(request);
        QVERIFY(finishedBuild.wait(TestTime::toolRun()));
        QVERIFY2(finishedBuild.at(0).at(0).toBool(), qPrintable(finishedBuild.at(0).at(1).toString()));
        // The same build again finds the program as built and leaves the tool chain alone.
        QFile exe(finishedBuild.at(0).at(1).toString().mid(QStringLiteral("成功: ").size()));
        QVERIFY(exe.open(QIODevice::ReadOnly));
        const QDateTime built = QFileInfo(exe).lastModified();
        threaded.build(request);
        QTRY_COMPARE_WITH_TIMEOUT(finishedBuild.size(), 2, TestTime::soon());
        QCOMPARE(finishedBuild.at(1), (QVariantList{true, QStringLiteral("增量编译：代码无变化，使用缓存"), false}));
        QCOMPARE(QFileInfo(exe).lastModified(), built);

        QMetaObject::invokeMethod(compiler, "run", Qt::QueuedConnection);
        QTRY_COMPARE_WITH_TIMEOUT(started.size(), 1, TestTime::programRun());
        QTRY_VERIFY_WITH_TIMEOUT(!output.isEmpty() && output.last().at(0).toString().contains(QStringLiteral("开始")),
                                 TestTime::programRun());
        const QString program = QFileInfo(exe.fileName()).fileName();
        QVERIFY(!processesIn(prefix, program).isEmpty());
        QCOMPARE(finished.size(), 0);

        // The same program started beside the environment's run, under another name.
        const QString other = m_dir.filePath(QStringLiteral("other-sleeper.exe"));
        QVERIFY(QFile::copy(exe.fileName(), other));
        QProcess otherRun;
        QProcessEnvironment otherEnvironment = QProcessEnvironment::systemEnvironment();
        otherEnvironment.insert(QStringLiteral("WINEPREFIX"), prefix);
        otherEnvironment.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
        addProgramLocale(&otherEnvironment);
        otherRun.setProcessEnvironment(otherEnvironment);
        otherRun.start(QStringLiteral("wine"), {other});
        const auto endOther = qScopeGuard([&] {
            otherRun.kill();
            otherRun.waitForFinished();
        });
        // Started once the prefix is ready (the run prepares it); its output reaches a pipe only
        // when it ends, so it is seen running by its process.
        QString why;
        QVERIFY2(waitUntilSteadilyRunning(prefix, QStringLiteral("other-sleeper.exe"), otherRun, &why), qPrintable(why));

        // The program sleeps ten minutes: an end within the wait is the stop's.
        QMetaObject::invokeMethod(compiler, "stop", Qt::QueuedConnection);
        QVERIFY(finished.wait(TestTime::soon()));
        QCOMPARE(finished.at(0).at(0).toInt(), -1);
        QTRY_VERIFY_WITH_TIMEOUT(processesIn(prefix, program).isEmpty(), TestTime::soon());
        QTest::qWait(600);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(otherRun.state(), QProcess::Running);
        QVERIFY(!processesIn(prefix, QStringLiteral("other-sleeper.exe")).isEmpty());
    }

    // `narvoc run` asked to end (Ctrl+C, kill, a closed terminal) while its program runs ends the
    // program and then ends as the signal asks, so that `timeout` around it leaks nothing.
    void runEndedBySignal()
    {
        const QString folder = m_dir.filePath(QStringLiteral("signalled"));
        const QProcessEnvironment environment = environmentIn(folder);
        const QString source = folder + QStringLiteral("/sleep.nc");
        writeFile(source, sleeper);
        // Wine shows the program's path in Windows' form: its build folder, named after the source, is what is looked for.
        const QString program = loneProgram(folder, source).section(QLatin1Char('/'), -4, -4);
        std::vector<QByteArray> variables;
        for (const QString &variable : environment.toStringList())
            variables.push_back(variable.toLocal8Bit());
        std::vector<char *> envp;
        for (QByteArray &variable : variables)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        QByteArray narvocPath = QFile::encodeName(TestPlaces::narvoc());
        QByteArray run("run");
        QByteArray sourcePath = QFile::encodeName(source);
        char *argv[] = {narvocPath.data(), run.data(), sourcePath.data(), nullptr};
        const QByteArray said = QFile::encodeName(folder + QStringLiteral("/said.txt"));
        for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
            // Spawned, not a QProcess: how it ended is the test.
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, said.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            posix_spawn_file_actions_adddup2(&actions, 1, 2);
            pid_t narvocProcess = 0;
            QCOMPARE(::posix_spawn(&narvocProcess, argv[0], &actions, nullptr, argv, envp.data()), 0);
            posix_spawn_file_actions_destroy(&actions);
            auto reap = qScopeGuard([narvocProcess] {
                ::kill(narvocProcess, SIGKILL);
                ::waitpid(narvocProcess, nullptr, 0);
            });
            // Its build first, then the program seen running steadily: one sighting can be Wine's
            // launcher on its way to exec the loader.
            const auto narvocEnded = [&] {
                int status = 0;
                if (::waitpid(narvocProcess, &status, WNOHANG) != narvocProcess)
                    return QString();
                reap.dismiss();
                QFile output(QFile::decodeName(said));
                return QStringLiteral("narvoc ended first (status %1): %2")
                    .arg(status)
                    .arg(output.open(QIODevice::ReadOnly) ? QString::fromUtf8(output.readAll()) : QString());
            };
            QString why;
            QVERIFY2(waitUntilSteadilyRunning(EndToEnd::winePrefix(), program, narvocEnded, &why), qPrintable(why));
            QCOMPARE(::kill(narvocProcess, signal), 0);
            int status = 0;
            QCOMPARE(::waitpid(narvocProcess, &status, 0), narvocProcess);
            reap.dismiss();
            QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == signal, qPrintable(QStringLiteral("signal %1, status %2").arg(signal).arg(status)));
            QTRY_VERIFY_WITH_TIMEOUT(processesIn(EndToEnd::winePrefix(), program).isEmpty(), TestTime::soon());
        }
    }

private:
    QTemporaryDir m_dir{EndToEnd::workFolder() + QStringLiteral("/pipeline-XXXXXX")};
};

QTEST_GUILESS_MAIN(TestPipeline)
#include "tst_pipeline.moc"
