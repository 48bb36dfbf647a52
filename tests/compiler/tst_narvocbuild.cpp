// narvoc build: a project folder built headless, its messages at their own files and lines.

#include "NarvocProcess.h"
#include "TestTime.h"

#include <QtTest>

namespace {

void writeFile(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// The machine field of a PE file's header; 0 when the file is no PE file.
int peMachine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = file.read(4096);
    if (head.size() < 0x40 || !head.startsWith("MZ"))
        return 0;
    const int offset = int(quint8(head[0x3c]) | quint8(head[0x3d]) << 8);
    if (offset + 6 > head.size() || head.mid(offset, 4) != QByteArray("PE\0\0", 4))
        return 0;
    return quint8(head[offset + 4]) | quint8(head[offset + 5]) << 8;
}

} // namespace

// The builds of this test run beside many others: each gets more than its usual two minutes.
[[maybe_unused]] static const bool buildTimeGiven =
    qputenv("NARVO_MINGW_TIME_LIMIT", QByteArray::number(TestTime::limitSeconds()));

class TestNarvocBuild : public QObject
{
    Q_OBJECT

private slots:
    void buildsA32BitProgram();
    void reportsErrorsAtTheirFiles();
    void refusesUnknownOptions();
};

void TestNarvocBuild::buildsA32BitProgram()
{
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("演示"));
    writeFile(project + QStringLiteral("/source/main.nc"), QStringLiteral("函数 主函数()\n{\n    输出(1)\n}\n"));

    const NarvocRun run = runNarvoc({QStringLiteral("build"), project, QStringLiteral("--platform"), QStringLiteral("x86"),
                                     QStringLiteral("--config"), QStringLiteral("debug")},
                                    TestTime::toolRun());
    QCOMPARE(run.exitCode, 0);
    const QString exe = project + QStringLiteral("/build/x86/debug/演示.exe");
    QVERIFY(run.out.startsWith(QStringLiteral("[10%] 解析源代码...\n")));
    QVERIFY(run.out.contains(QStringLiteral("[60%] 编译中...\n[80%] 正在使用 MinGW 编译...\n")));
    QVERIFY(run.out.contains(QStringLiteral("MinGW 路径: ")));
    QVERIFY2(run.out.endsWith(QStringLiteral("成功: %1\n").arg(exe)), qPrintable(run.out + run.err));
    // i386: the 32-bit tools were chosen for the platform.
    QCOMPARE(peMachine(exe), 0x14c);

    // Built, but not run: this host runs 64-bit programs only.
    const NarvocRun programRun = runNarvoc({QStringLiteral("run"), project, QStringLiteral("--platform"), QStringLiteral("x86"),
                                            QStringLiteral("--config"), QStringLiteral("debug")},
                                           TestTime::toolRun());
    QCOMPARE(programRun.exitCode, 1);
    QVERIFY2(programRun.err.contains(QStringLiteral("32 位程序已生成，但本机的 Wine 不能运行 32 位程序，未运行：%1").arg(exe)),
             qPrintable(programRun.out + programRun.err));
    QVERIFY2(!programRun.out.contains(QStringLiteral("32 位程序")), qPrintable(programRun.out));
}

void TestNarvocBuild::reportsErrorsAtTheirFiles()
{
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("p"));
    writeFile(project + QStringLiteral("/source/b.nc"), QStringLiteral("函数 乙()\n{\n    输出(\"x)\n}\n"));

    const NarvocRun run = runNarvoc({QStringLiteral("build"), QStringLiteral("--json"), project});
    QCOMPARE(run.exitCode, 1);
    const QJsonObject result = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(result.value(QStringLiteral("success")).toBool(true), false);
    const QJsonArray messages = result.value(QStringLiteral("messages")).toArray();
    QCOMPARE(messages.size(), 1);
    const QJsonObject message = messages.at(0).toObject();
    QCOMPARE(message.value(QStringLiteral("kind")).toString(), QStringLiteral("error"));
    QCOMPARE(message.value(QStringLiteral("file")).toString(), project + QStringLiteral("/source/b.nc"));
    // Line 3 of b.nc is line 4 of the merged source, after the file's banner line; the text names
    // the line of the file too.
    QCOMPARE(message.value(QStringLiteral("line")).toInt(), 3);
    QCOMPARE(message.value(QStringLiteral("text")).toString(), QStringLiteral("第 3 行：缺少右双引号"));
    QVERIFY(!QFile::exists(project + QStringLiteral("/build/x64/release/main.cpp")));
}

void TestNarvocBuild::refusesUnknownOptions()
{
    for (const QStringList &args : {QStringList{QStringLiteral("build")},
                                    QStringList{QStringLiteral("build"), QStringLiteral("a.nc"), QStringLiteral("--platform"), QStringLiteral("arm64")},
                                    QStringList{QStringLiteral("build"), QStringLiteral("a.nc"), QStringLiteral("--fast")}}) {
        const NarvocRun run = runNarvoc(args);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.startsWith(QStringLiteral("usage: narvoc build FILE|PROJECT.nqproj|FOLDER")));
    }
}

QTEST_GUILESS_MAIN(TestNarvocBuild)
#include "tst_narvocbuild.moc"
