// The process runner every build tool goes through, on small shell commands, and the requests
// that hand a batch file or a command line to the command interpreter.

#include "CommandShell.h"
#include "ProcessRunner.h"
#include "TestPlaces.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// A file that cannot be opened reads like an empty one: toInt() then gives 0, which the callers' >
// 0 checks refuse, and a process without a stat file counts as not alive. Trimming drops the
// newline after a process number.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

} // namespace

// Runs real commands through LocalProcessRunner and judges them by status, output and elapsed
// time. The cases about leftover processes have the process numbers written to files and look them
// up in /proc, so they need Linux.
class TestProcessRunner : public QObject
{
    Q_OBJECT

private slots:
    void outcomes_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("limitMs");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output");
        using S = ProcessResult::Status;
        QTest::newRow("exit code and merged output")
            << "/bin/sh" << QStringList{"-c", "echo out; echo err >&2; exit 3"} << 0 << int(S::Finished) << 3 << QByteArray("out\nerr\n");
        // $$ is the shell's own process number, so the shell ends by a signal and not with an exit
        // code.
        QTest::newRow("crash") << "/bin/sh" << QStringList{"-c", "kill -9 $$"} << 0 << int(S::Crashed) << 0 << QByteArray();
        QTest::newRow("missing program") << "/nonexistent/cl.exe" << QStringList{} << 0 << int(S::FailedToStart) << -1 << QByteArray();
        // With exec the shell becomes the sleep, so the limit meets a single process. What was
        // printed before the 300 ms ran out must still be in the output.
        QTest::newRow("time limit") << "/bin/sh" << QStringList{"-c", "echo started; exec sleep 30"} << 300 << int(S::TimedOut) << -1
                                    << QByteArray("started\n");
    }
    void outcomes()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(int, limitMs);
        QFETCH(int, status);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        ProcessRequest request;
        request.program = program;
        request.arguments = arguments;
        request.timeLimitMs = limitMs;
        LocalProcessRunner runner;
        QElapsedTimer clock;
        clock.start();
        const ProcessResult result = runner.run(request, ProcessWatch());
        // Far below the 30 seconds of the sleep, so a runner that waited for the child to end by
        // itself fails here.
        QVERIFY(clock.elapsed() < 5000);
        QCOMPARE(int(result.status), status);
        if (status == int(ProcessResult::Status::Finished))
            QCOMPARE(result.exitCode, exitCode);
        QCOMPARE(result.output, output);
        // No row is a success: even the one that finishes does so with code 3.
        // environmentAndFolder has the opposite case.
        QCOMPARE(result.succeeded(), false);
    }

    void abortEndsTheChildWithinASlice()
    {
        ProcessRequest request;
        request.program = QStringLiteral("/bin/sleep");
        request.arguments = QStringList{QStringLiteral("30")};
        QElapsedTimer clock;
        clock.start();
        int ticks = 0;
        ProcessWatch watch;
        watch.abortRequested = [&clock] { return clock.elapsed() > 1500; };
        watch.tick = [&ticks](int seconds) { ticks = seconds; };
        LocalProcessRunner runner;
        const ProcessResult result = runner.run(request, watch);
        QCOMPARE(int(result.status), int(ProcessResult::Status::Aborted));
        QVERIFY(clock.elapsed() < 1500 + 1000);
        // The abort is asked for after 1500 ms, when one full second has passed and the next has
        // not, so the last tick seen is 1.
        QCOMPARE(ticks, 1);
        // An abort already requested starts nothing.
        watch.abortRequested = [] { return true; };
        QCOMPARE(int(runner.run(request, watch).status), int(ProcessResult::Status::Aborted));
    }

    // An aborted tool takes what it started along (a compiler driver's cc1plus): the whole
    // process group ends.
    void abortEndsWhatTheChildStarted()
    {
        QTemporaryDir dir;
        const QString pidFile = dir.filePath(QStringLiteral("pid"));
        ProcessRequest request;
        request.program = QStringLiteral("/bin/sh");
        // $! is the number of the background sleep, and wait keeps the shell alive, so at the
        // abort the runner has a child and a grandchild.
        request.arguments = QStringList{QStringLiteral("-c"), QStringLiteral("sleep 300 & echo $! > '%1'; wait").arg(pidFile)};
        ProcessWatch watch;
        // Holds the abort back until the number is in the file; an earlier one could leave no
        // process to look for.
        watch.abortRequested = [&pidFile] { return QFileInfo(pidFile).size() > 0; };
        LocalProcessRunner runner;
        QCOMPARE(int(runner.run(request, watch).status), int(ProcessResult::Status::Aborted));
        QFile file(pidFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString stat = QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(file.readAll().trimmed()));
        // Gone, or a zombie waiting for its reaper.
        const auto running = [&stat] {
            QFile proc(stat);
            return proc.open(QIODevice::ReadOnly) && !proc.readAll().contains(") Z ");
        };
        // The end of a killed process may show a little later, hence the retries. Twenty seconds
        // is well short of the sleep's 300, so its natural end cannot pass for a kill.
        QTRY_VERIFY_WITH_TIMEOUT(!running(), 20000);
    }

    // A tool outlives nothing that started it, even when the owner dies while a child of its own,
    // forked but not yet at its exec, still holds every descriptor it had: a tool started through
    // QProcess, and one spawned (SpawnedTool).
    void killedOwnerEndsItsToolsThoughAForkHoldsItsFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("forked") << QString();
        QTest::newRow("spawned") << QStringLiteral("spawned");
    }
    void killedOwnerEndsItsToolsThoughAForkHoldsItsFiles()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString toolChild = dir.filePath(QStringLiteral("tool-child"));
        const QString heldChild = dir.filePath(QStringLiteral("held-child"));
        QProcess owner;
        // The empty kind adds no third argument.
        owner.start(TestPlaces::killedToolOwner(), QStringList{toolChild, heldChild} + (kind.isEmpty() ? QStringList() : QStringList{kind}));
        QVERIFY(owner.waitForFinished(30000));
        // The owner must have died by a signal; after an ordinary exit the case would prove
        // nothing about a killed owner.
        QCOMPARE(owner.exitStatus(), QProcess::CrashExit);
        const QByteArray sleeper = readAll(toolChild);
        const QByteArray held = readAll(heldChild);
        QVERIFY(sleeper.toInt() > 0 && held.toInt() > 0);
        // Ends the held child however the test leaves from here on. It must follow the > 0 check:
        // kill with 0 would signal the test's own process group.
        const auto release = qScopeGuard([&held] { ::kill(pid_t(held.toInt()), SIGKILL); });
        // Matches the name as well as the number, so a number reused by another program does not
        // count, and a zombie, as in "123 (sleep) Z", is not alive.
        const auto alive = [](const QByteArray &pid, const QByteArray &name) {
            const QByteArray stat = readAll(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
            return stat.contains("(" + name + ") ") && !stat.contains(") Z ");
        };
        // Linux keeps 15 characters of a process name, hence the cut one; before its exec the fork
        // still bears its owner's. It is checked before the sleeper, because the case only counts
        // while this child still holds the descriptors.
        QVERIFY(alive(held, "killed_tool_own"));
        QTRY_VERIFY_WITH_TIMEOUT(!alive(sleeper, "sleep"), 20000);
    }

    void environmentAndFolder()
    {
        ProcessRequest request;
        request.program = QStringLiteral("/bin/sh");
        request.arguments = QStringList{QStringLiteral("-c"), QStringLiteral("printf '%s|%s' \"$NQ_VALUE\" \"$(pwd)\"")};
        request.workingFolder = QStringLiteral("/");
        request.environment.insert(QStringLiteral("NQ_VALUE"), QStringLiteral("a b"));
        request.environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        request.hasEnvironment = true;
        LocalProcessRunner runner;
        const ProcessResult result = runner.run(request, ProcessWatch());
        QVERIFY(result.succeeded());
        QCOMPARE(result.output, QByteArray("a b|/"));
    }

    void shellRequests()
    {
        // cmd would expand %PATH% and split at &, so the folder travels as the working folder and
        // only the bare file name is an argument. /V:OFF keeps ! from being expanded.
        const ProcessRequest batch = CommandShell::batchFile(QStringLiteral("/tmp/a%PATH%&b/compile.bat"));
        QCOMPARE(batch.workingFolder, QStringLiteral("/tmp/a%PATH%&b"));
        QCOMPARE(batch.arguments.last(), QStringLiteral("compile.bat"));
        QVERIFY(batch.arguments.contains(QStringLiteral("/V:OFF")));
        const ProcessRequest command = CommandShell::commandLine(QStringLiteral("call \"C:\\VS\\vcvarsall.bat\" x86 && set"));
        QCOMPARE(command.arguments.last(), QStringLiteral("call \"C:\\VS\\vcvarsall.bat\" x86 && set"));
        // Takes the two arguments before the last: of five, those at 2 and 3. The whole command
        // text is thus the single argument after /c.
        QCOMPARE(command.arguments.mid(command.arguments.size() - 3, 2), (QStringList{QStringLiteral("/V:OFF"), QStringLiteral("/c")}));
    }
};

QTEST_GUILESS_MAIN(TestProcessRunner)
#include "tst_processrunner.moc"
