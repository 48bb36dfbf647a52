// The host of built programs is prepared once: two preparations at once (the environment's at
// start-up and a run's) make it one time, the second waiting for the first. Wine's tools are
// stand-ins that log their calls, the first one slow.

#include "ProgramHost.h"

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
        const QString tools = dir.filePath(QStringLiteral("tools"));
        const QString log = dir.filePath(QStringLiteral("calls.log"));
        QVERIFY(QDir().mkpath(tools));
        for (const char *name : {"wineboot", "wine", "wineserver"}) {
            QFile tool(tools + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(tool.open(QIODevice::WriteOnly));
            tool.write(QStringLiteral("#!/bin/sh\necho \"%1 $*\" >> '%2'\n%3")
                           .arg(QLatin1String(name), log,
                                qstrcmp(name, "wineboot") == 0 ? QStringLiteral("sleep 1\n") : QString())
                           .toUtf8());
            tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(tools) + ':' + qgetenv("PATH"));
        qputenv("NARVO_WINE", QFile::encodeName(tools + QStringLiteral("/wine")));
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
};

QTEST_GUILESS_MAIN(TestProgramHost)
#include "tst_programhost.moc"
