// The host of built programs is prepared once: two preparations at once (the environment's at
// start-up and a run's) make it one time, the second waiting for the first; a new prefix copies
// the build tree's prepared one; Wine's set-up that fails is tried once more. Wine's tools are
// stand-ins that log their calls, the first one slow.

#include "ProgramHost.h"

#include <QScopeGuard>
#include <QtTest>

#include <thread>

class TestProgramHost : public QObject
{
    Q_OBJECT

private slots:
    void preparedOnceWhenAskedTwiceAtOnce()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString log = dir.filePath(QStringLiteral("calls.log"));
        standInTools(dir.filePath(QStringLiteral("tools")), log);
        qputenv("NARVO_WINEPREFIX", QFile::encodeName(dir.filePath(QStringLiteral("prefix"))));

        bool prepared[2] = {false, false};
        QString failures[2];
        std::thread other([&] { prepared[1] = prepareProgramHost(&failures[1]); });
        prepared[0] = prepareProgramHost(&failures[0]);
        other.join();
        QVERIFY2(prepared[0] && prepared[1], qPrintable(failures[0] + failures[1]));
        QFile calls(log);
        QVERIFY(calls.open(QIODevice::ReadOnly));
        const QByteArray made = calls.readAll();
        QCOMPARE(made.count("wineboot -i"), 1);
        QCOMPARE(made.count("wine reg import"), 1);

        // Made once, it is not made again, nor prepared ahead.
        QString failure;
        QVERIFY(prepareProgramHost(&failure));
        QVERIFY(!startProgramHostPreparation(QStringLiteral("true"), {}));
        calls.seek(0);
        QCOMPARE(calls.readAll(), made);
    }

    // A new prefix is a copy of the prepared one (the build tree's, NARVO_WINEPREFIX_SEED here),
    // its links kept links, without Wine's set-up; a prepared one that is not complete is not
    // copied.
    void newPrefixCopiesThePreparedOne()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString log = dir.filePath(QStringLiteral("calls.log"));
        standInTools(dir.filePath(QStringLiteral("tools")), log);
        const QString prepared = dir.filePath(QStringLiteral("prepared"));
        qputenv("NARVO_WINEPREFIX", QFile::encodeName(prepared));
        QString failure;
        QVERIFY2(prepareProgramHost(&failure), qPrintable(failure));
        QVERIFY(QDir().mkpath(prepared + QStringLiteral("/drive_c")) && QDir().mkpath(prepared + QStringLiteral("/dosdevices")));
        QVERIFY(QFile::link(QStringLiteral("../drive_c"), prepared + QStringLiteral("/dosdevices/c:")));
        QFile calls(log);
        QVERIFY(calls.open(QIODevice::ReadOnly));
        const QByteArray made = calls.readAll();
        QCOMPARE(made.count("wineboot -i"), 1);

        qputenv("NARVO_WINEPREFIX_SEED", QFile::encodeName(prepared));
        const auto restore = qScopeGuard([] { qunsetenv("NARVO_WINEPREFIX_SEED"); });
        const QString copy = dir.filePath(QStringLiteral("copy"));
        qputenv("NARVO_WINEPREFIX", QFile::encodeName(copy));
        QVERIFY2(prepareProgramHost(&failure), qPrintable(failure));
        const auto entries = [](const QString &folder) {
            return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        };
        QCOMPARE(entries(copy), entries(prepared));
        QCOMPARE(QFileInfo(copy + QStringLiteral("/dosdevices/c:")).symLinkTarget(), copy + QStringLiteral("/drive_c"));
        calls.seek(0);
        QCOMPARE(calls.readAll(), made);

        for (const QString &mark : QDir(prepared).entryList({QStringLiteral(".narvo-prefix-complete-*")}, QDir::Files | QDir::Hidden))
            QVERIFY(QFile::remove(prepared + QLatin1Char('/') + mark));
        qputenv("NARVO_WINEPREFIX", QFile::encodeName(dir.filePath(QStringLiteral("set-up"))));
        QVERIFY2(prepareProgramHost(&failure), qPrintable(failure));
        calls.seek(0);
        QCOMPARE(calls.readAll().count("wineboot -i"), 2);
    }

    // Wine's set-up of a new prefix can fail under load: it is tried once more after every process
    // of the first attempt has ended. Failing again, the host says so, the launch says why the
    // program cannot start, and the prefix is not taken as made: the next run sets it up anew.
    void failedSetUpTriedOnceMore()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString log = dir.filePath(QStringLiteral("calls.log"));
        const QString tools = dir.filePath(QStringLiteral("tools"));
        standInTools(tools, log);
        const auto failNextBoots = [&](int count) {
            QFile fails(tools + QStringLiteral("/boot-failures"));
            QVERIFY(fails.open(QIODevice::WriteOnly | QIODevice::Truncate));
            fails.write(QByteArray::number(count));
        };

        failNextBoots(1);
        qputenv("NARVO_WINEPREFIX", QFile::encodeName(dir.filePath(QStringLiteral("once"))));
        QString failure;
        QVERIFY2(prepareProgramHost(&failure), qPrintable(failure));
        QFile calls(log);
        QVERIFY(calls.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(calls.readAll()).section(QLatin1Char('\n'), 0, 2),
                 QStringLiteral("wineboot -i\nwineserver -w\nwineboot -i"));

        failNextBoots(2);
        qputenv("NARVO_WINEPREFIX", QFile::encodeName(dir.filePath(QStringLiteral("twice"))));
        QVERIFY(!prepareProgramHost(&failure));
        QCOMPARE(failure.count(QStringLiteral("wineboot -i 失败，退出码 3")), 2);
        failNextBoots(2);
        const ProgramLaunch launch = programLaunch(dir.filePath(QStringLiteral("程序.exe")));
        QVERIFY(launch.program.isEmpty());
        QVERIFY2(launch.failure.startsWith(QStringLiteral("程序未能启动：运行它的 Wine 环境（%1）未能准备好：")
                                               .arg(dir.filePath(QStringLiteral("twice")))),
                 qPrintable(launch.failure));
        QVERIFY(launch.failure.contains(QStringLiteral("wineboot -i 失败，退出码 3")));

        calls.readAll();
        QVERIFY2(prepareProgramHost(&failure), qPrintable(failure));
        QCOMPARE(calls.readAll().count("wineboot -i"), 1);
    }

private:
    // Wine's tools as stand-ins first on PATH that log their calls to log, wineboot slowly; while
    // the file "boot-failures" beside them holds a count above 0, wineboot counts it down and
    // fails with exit code 3.
    static void standInTools(const QString &tools, const QString &log)
    {
        QVERIFY(QDir().mkpath(tools));
        const QString failingBoot = QStringLiteral("n=$(cat '%1/boot-failures' 2>/dev/null || echo 0)\n"
                                                   "if [ \"$n\" -gt 0 ]; then echo $((n - 1)) > '%1/boot-failures'; exit 3; fi\n")
                                        .arg(tools);
        for (const char *name : {"wineboot", "wine", "wineserver"}) {
            QFile tool(tools + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(tool.open(QIODevice::WriteOnly));
            tool.write(QStringLiteral("#!/bin/sh\necho \"%1 $*\" >> '%2'\n%3")
                           .arg(QLatin1String(name), log,
                                qstrcmp(name, "wineboot") == 0 ? QStringLiteral("sleep 1\n") + failingBoot : QString())
                           .toUtf8());
            tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(tools) + ':' + qgetenv("PATH"));
        qputenv("NARVO_WINE", QFile::encodeName(tools + QStringLiteral("/wine")));
    }
};

QTEST_GUILESS_MAIN(TestProgramHost)
#include "tst_programhost.moc"
