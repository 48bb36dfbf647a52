#include "NarvocProcess.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

bool writeUtf8(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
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
        const NarvocRun run = runNarvoc(args);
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
        QVERIFY(writeUtf8(path, QStringLiteral("如果 「x」\n")));
        const NarvocRun run = runNarvoc({QStringLiteral("tokens"), path});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral("1:1 13 \"如果\"\n1:4 43 \"「x」\"\n1:7 75 \"\"\n2:1 76 \"\"\n"));
    }

    // check takes the file's folder as the project: a class declared in a class file beside it is
    // known, and once that file is gone the same source is refused.
    void checkSeesTheProjectFolder()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(writeUtf8(dir.filePath(QStringLiteral("点.npp")), QStringLiteral("类 点 {\n    属性 整数 x\n}\n")));
        QVERIFY(writeUtf8(dir.filePath(QStringLiteral("main.nc")),
                          QStringLiteral("函数 主函数() {\n    点 p\n    p.x = 1\n    输出(p.x)\n}\n")));
        const QString main = dir.filePath(QStringLiteral("main.nc"));

        NarvocRun run = runNarvoc({QStringLiteral("check"), QStringLiteral("--json"), main});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out.trimmed(), QStringLiteral("{\"errors\":[],\"warnings\":[]}"));

        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("点.npp"))));
        run = runNarvoc({QStringLiteral("check"), QStringLiteral("--json"), main});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.contains(QStringLiteral("第 2 行：未声明的标识符 点")));
    }

    // Parser messages: ast still prints the tree and exits 1; parse prints only the messages.
    void parseErrorsExitOne()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("bad.nc"));
        QVERIFY(writeUtf8(path, QStringLiteral("函数 主函数() {\n    = 2\n}\n")));

        NarvocRun run = runNarvoc({QStringLiteral("ast"), path});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.startsWith(QStringLiteral("Program\n")));
        QVERIFY(run.err.contains(QStringLiteral("第 2 行")));

        run = runNarvoc({QStringLiteral("parse"), path});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.contains(QStringLiteral("第 2 行")));
    }

    void exampleProgramTokenizes()
    {
        const NarvocRun run = runNarvoc({QStringLiteral("tokens"), QStringLiteral(EXAMPLES_DIR "/hello.nc")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.endsWith(QStringLiteral(" 76 \"\"\n")));
        QVERIFY(!run.out.contains(QStringLiteral(" 77 ")));
    }
};

QTEST_GUILESS_MAIN(TestNarvoc)
#include "tst_narvoc.moc"
