#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

Run narvoc(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(NARVOC_PATH), args);
    Run run;
    if (!process.waitForFinished(30000))
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

class TestNarvoc : public QObject
{
    Q_OBJECT

private slots:
    void usageErrorsExitTwo_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no command") << QStringList();
        QTest::newRow("unknown command") << QStringList{QStringLiteral("frobnicate")};
        QTest::newRow("tokens without file") << QStringList{QStringLiteral("tokens")};
        QTest::newRow("tokens missing file") << QStringList{QStringLiteral("tokens"), QStringLiteral("/nonexistent/x.nc")};
    }
    void usageErrorsExitTwo()
    {
        QFETCH(QStringList, args);
        const Run run = narvoc(args);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.out.isEmpty());
        QVERIFY(!run.err.trimmed().isEmpty());
    }

    // The file is read as UTF-8 whatever the locale, and the text is printed as UTF-8.
    void tokensReadsUtf8()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("中文.nc"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("如果 「x」\n").toUtf8());
        file.close();
        const Run run = narvoc({QStringLiteral("tokens"), path});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral("1:1 13 \"如果\"\n1:4 43 \"「x」\"\n1:7 75 \"\"\n2:1 76 \"\"\n"));
    }

    void exampleProgramTokenizes()
    {
        const Run run = narvoc({QStringLiteral("tokens"), QStringLiteral(EXAMPLES_DIR "/hello.nc")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.endsWith(QStringLiteral(" 76 \"\"\n")));
        QVERIFY(!run.out.contains(QStringLiteral(" 77 ")));
    }
};

QTEST_GUILESS_MAIN(TestNarvoc)
#include "tst_narvoc.moc"
