// The narvoc commands over the library: narvoc modules and narvoc runtime.
#include "LibraryFixtures.h"

#include "NarvocProcess.h"

#include <QtTest>

// Runs the narvoc program as a separate process and judges it by exit code and output text alone.
// The fixture folder adds the modules zzz and ext2 to the built-in ones.
class TestNarvocLibrary : public QObject
{
    Q_OBJECT

private slots:
    void modulesListsFolderModules()
    {
        const NarvocRun result = runNarvoc({QStringLiteral("modules"), QStringLiteral(CASES_DIR "/fixtures/stdlib")});
        QCOMPARE(result.exitCode, 0);
        const QStringList lines = result.out.split(QLatin1Char('\n'));
        // A line has four fields parted by tabs: name, command count, origin and display name.
        QVERIFY(lines.contains(QStringLiteral("zzz\t1 commands\tfolder\t扩展示例")));
        // The literal ends in a tab followed by "ext2", not in the word "text2": the escape takes
        // the t. The display name here equals the module name.
        QVERIFY(lines.contains(QStringLiteral("ext2\t1 commands\tfolder\text2")));
        // The leading line break ties the match to the start of a line, and the count is left open
        // so that new commands do not break the test.
        QVERIFY(result.out.contains(QRegularExpression(QStringLiteral("\nnetwork\t\\d+ commands\tbuiltin hidden\t网络支持库\n"))));
        // 18 is the sixteen built-in modules plus the two of the fixture folder.
        QVERIFY(result.out.contains(QRegularExpression(QStringLiteral("\n18 modules, \\d+ commands\n$"))));
    }

    void runtimeOfASource()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("main.nc"));
        LibraryFixtures::writeText(source, QStringLiteral("扩展命令()\n"));
        const NarvocRun result = runNarvoc({QStringLiteral("runtime"), source, QStringLiteral(CASES_DIR "/fixtures/stdlib")});
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.out.contains(QStringLiteral("// 扩展库: 扩展示例 (zzz)\n// 版本: 2.1\n")));
        // User32 is in the list because of zzz; the run below leaves zzz out and the library goes
        // with it.
        QVERIFY(result.out.endsWith(QStringLiteral("void NQ_Zzz_Run();\n\n\n// link libraries: User32, gdiplus, ws2_32\n")));

        const NarvocRun excluded = runNarvoc({QStringLiteral("runtime"), source, QStringLiteral(CASES_DIR "/fixtures/stdlib"),
                                        QStringLiteral("--exclude"), QStringLiteral("zzz")});
        QCOMPARE(excluded.exitCode, 0);
        QVERIFY(!excluded.out.contains(QStringLiteral("(zzz)")));
        QVERIFY(excluded.out.endsWith(QStringLiteral("// link libraries: gdiplus, ws2_32\n")));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("runtime without file") << QStringList{QStringLiteral("runtime")};
        QTest::newRow("runtime of a missing file") << QStringList{QStringLiteral("runtime"), QStringLiteral("/no/such.nc")};
        QTest::newRow("modules of a missing folder") << QStringList{QStringLiteral("modules"), QStringLiteral("/no/such/folder")};
        QTest::newRow("modules with two folders") << QStringList{QStringLiteral("modules"), QStringLiteral("a"), QStringLiteral("b")};
    }
    void usageErrors()
    {
        QFETCH(QStringList, args);
        // Wrong usage and paths that do not exist share exit code 2, apart from the 0 of the
        // successful runs above.
        QCOMPARE(runNarvoc(args).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(TestNarvocLibrary)
#include "tst_narvoclibrary.moc"
