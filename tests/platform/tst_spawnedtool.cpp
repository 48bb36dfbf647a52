// The spawned tools of a build on small shell commands: what they print and how they end, in a
// wait and in an event loop, a program that is not there, and the group a tool leaves behind.

#include "SpawnedTool.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <sys/wait.h>

class TestSpawnedTool : public QObject
{
    Q_OBJECT

private slots:
    // Output and error come merged, in order; the exit code and the environment given are the
    // tool's; a signal that ends it is a crash.
    void outputAndEnd_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("crashed");
        QTest::newRow("output and error") << QStringLiteral("echo one; echo two >&2; echo three") << QByteArray("one\ntwo\nthree\n")
                                          << 0 << false;
        QTest::newRow("exit code") << QStringLiteral("printf x; exit 3") << QByteArray("x") << 3 << false;
        QTest::newRow("environment") << QStringLiteral("printf '%s' \"$NQ_VALUE\"") << QByteArray("a b") << 0 << false;
        QTest::newRow("killed by a signal") << QStringLiteral("kill -TERM $$") << QByteArray() << int(SIGTERM) << true;
        // More than a pipe holds, written while nobody waits.
        QTest::newRow("long output") << QStringLiteral("head -c 300000 /dev/zero | tr -c a a")
                                     << QByteArray(300000, 'a') << 0 << false;
    }
    void outputAndEnd()
    {
        QFETCH(QString, script);
        QFETCH(QByteArray, output);
        QFETCH(int, exitCode);
        QFETCH(bool, crashed);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("NQ_VALUE"), QStringLiteral("a b"));
        // Waited for, and in an event loop.
        for (const bool looped : {false, true}) {
            SpawnedTool tool;
            tool.setProcessEnvironment(environment);
            QEventLoop loop;
            int finished = 0;
            if (looped)
                tool.setFinishedHandler([&] {
                    ++finished;
                    loop.quit();
                });
            tool.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
            // A short script may have ended already, and asking for the state then sees its end.
            QVERIFY(tool.error() != QProcess::FailedToStart);
            QByteArray got;
            if (looped) {
                QTimer::singleShot(20000, &loop, &QEventLoop::quit);
                if (finished == 0)
                    loop.exec();
                QCOMPARE(finished, 1);
            } else {
                QVERIFY(tool.waitForFinished(20000));
            }
            got += tool.readAllStandardOutput();
            QCOMPARE(tool.state(), QProcess::NotRunning);
            QCOMPARE(got, output);
            QCOMPARE(tool.exitCode(), exitCode);
            QCOMPARE(tool.exitStatus(), crashed ? QProcess::CrashExit : QProcess::NormalExit);
            QVERIFY(!tool.waitForFinished(100));
        }
    }

    void missingProgramFailsToStart()
    {
        for (const QString &program : {QStringLiteral("/nonexistent/g++"), QStringLiteral("nq-no-such-tool")}) {
            SpawnedTool tool;
            tool.start(program, {});
            QCOMPARE(tool.state(), QProcess::NotRunning);
            QCOMPARE(tool.error(), QProcess::FailedToStart);
            QVERIFY(!tool.errorString().isEmpty());
            QVERIFY(!tool.waitForFinished(100));
        }
    }

    // A tool whose input is kept open reads what is written to it, later and more than a pipe
    // holds, as a file by its input's name, until the input is closed; writing to a tool that ended
    // without reading fails, and this process goes on.
    void inputKeptOpen()
    {
        QVERIFY(!SpawnedTool::inputFileName().isEmpty());
        SpawnedTool reader;
        reader.keepInputOpen();
        reader.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 0.2; wc -c < '%1'")
                                                                          .arg(SpawnedTool::inputFileName())});
        const QByteArray bytes(300000, 'x');
        QVERIFY(reader.writeInput(bytes));
        QVERIFY(reader.writeInput("tail"));
        reader.closeInput();
        QVERIFY(reader.waitForFinished(20000));
        QCOMPARE(reader.readAllStandardOutput().trimmed(), QByteArray::number(bytes.size() + 4));

        SpawnedTool ended;
        ended.keepInputOpen();
        ended.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")});
        QVERIFY(ended.waitForFinished(20000));
        QVERIFY(!ended.writeInput(bytes, 2000));

        // Without it, the tool reads nothing.
        SpawnedTool plain;
        plain.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("wc -c")});
        QVERIFY(plain.waitForFinished(20000));
        QCOMPARE(plain.readAllStandardOutput().trimmed(), QByteArray("0"));
    }

    // Ending the group ends what the tool started (a compiler driver's cc1plus), also after the
    // tool itself is gone, and leaves no process of ours behind.
    void killGroupEndsWhatTheToolStarted()
    {
        QTemporaryDir dir;
        const QString pidFile = dir.filePath(QStringLiteral("pid"));
        const auto running = [](const QByteArray &pid) {
            QFile proc(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
            return proc.open(QIODevice::ReadOnly) && !proc.readAll().contains(") Z ");
        };
        for (const bool toolEnded : {false, true}) {
            QFile::remove(pidFile);
            SpawnedTool tool;
            // The background sleep holds no pipe of the tool's, so the tool's end is seen.
            tool.start(QStringLiteral("/bin/sh"),
                       {QStringLiteral("-c"), QStringLiteral("sleep 300 >/dev/null 2>&1 & echo $! > '%1'; %2")
                                                  .arg(pidFile, toolEnded ? QStringLiteral("exit 0") : QStringLiteral("wait"))});
            QTRY_VERIFY_WITH_TIMEOUT(QFile(pidFile).size() > 0, 20000);
            QFile file(pidFile);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray sleeper = file.readAll().trimmed();
            if (toolEnded)
                QVERIFY(tool.waitForFinished(20000));
            QVERIFY(running(sleeper));
            tool.killGroup();
            QTRY_VERIFY_WITH_TIMEOUT(!running(sleeper), 20000);
            if (!toolEnded)
                QVERIFY(tool.waitForFinished(20000));
            QCOMPARE(tool.exitStatus(), toolEnded ? QProcess::NormalExit : QProcess::CrashExit);
        }
        // Every child of this process (the tools, their watchers) is collected.
        QCOMPARE(::waitpid(-1, nullptr, WNOHANG), pid_t(-1));
    }
};

QTEST_GUILESS_MAIN(TestSpawnedTool)
#include "tst_spawnedtool.moc"
