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
    void refusesTwoHandlersOfOneEventInAFolder();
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

// A folder without a project file is built as a project is: the handler a window's code file
// writes without the window's name is that window's, so a second handler of the same event in
// main.nc is refused, not compiled and never called.
void TestNarvocBuild::refusesTwoHandlersOfOneEventInAFolder()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("两个窗口"));
    writeFile(folder + QStringLiteral("/主窗口.nui"),
              QStringLiteral("{\"components\": [{\"id\": \"主窗口\", \"type\": 0, \"x\": 0, \"y\": 0, \"width\": 300, "
                             "\"height\": 200, \"properties\": {\"isMainWindow\": true}}]}"));
    writeFile(folder + QStringLiteral("/窗口2.nui"),
              QStringLiteral("{\"components\": [{\"id\": \"窗口2\", \"type\": 0, \"x\": 0, \"y\": 0, \"width\": 300, "
                             "\"height\": 200}, {\"id\": \"关闭按钮\", \"type\": 4, \"x\": 10, \"y\": 10, "
                             "\"width\": 80, \"height\": 30}]}"));
    writeFile(folder + QStringLiteral("/main.nc"), QStringLiteral("函数 窗口2.关闭按钮.单击() {\n    输出(1)\n}\n"));
    writeFile(folder + QStringLiteral("/窗口2.nc"), QStringLiteral("// 窗口2 的事件\n函数 关闭按钮.单击() {\n    输出(2)\n}\n"));

    const NarvocRun run = runNarvoc({QStringLiteral("build"), QStringLiteral("--json"), folder});
    QCOMPARE(run.exitCode, 1);
    const QJsonArray messages =
        QJsonDocument::fromJson(run.out.toUtf8()).object().value(QStringLiteral("messages")).toArray();
    QCOMPARE(messages.size(), 1);
    const QJsonObject message = messages.at(0).toObject();
    QCOMPARE(message.value(QStringLiteral("file")).toString(), folder + QStringLiteral("/窗口2.nc"));
    QCOMPARE(message.value(QStringLiteral("line")).toInt(), 2);
    QVERIFY2(message.value(QStringLiteral("text")).toString().contains(
                 QStringLiteral("与main.nc 第 1 行的“窗口2.关闭按钮.单击”处理同一组件的同一事件")),
             qPrintable(run.out));
    QVERIFY(!QFile::exists(folder + QStringLiteral("/build/x64/release/main.cpp")));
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
