// narvoc build: a project folder built headless, its messages at their own files and lines.

#include "NarvocProcess.h"

#include <QtTest>

namespace {

void writeFile(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

} // namespace

class TestNarvocBuild : public QObject
{
    Q_OBJECT

private slots:
    void stopsAfterWritingMainCpp();
    void reportsErrorsAtTheirFiles();
    void refusesUnknownOptions();
};

void TestNarvocBuild::stopsAfterWritingMainCpp()
{
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("演示"));
    writeFile(project + QStringLiteral("/source/main.nc"), QStringLiteral("函数 主函数()\n{\n    输出(1)\n}\n"));

    const NarvocRun run = runNarvoc({QStringLiteral("build"), project, QStringLiteral("--platform"), QStringLiteral("x86"),
                                     QStringLiteral("--config"), QStringLiteral("debug")});
    QCOMPARE(run.exitCode, 1);
    const QString mainCpp = project + QStringLiteral("/build/x86/debug/main.cpp");
    QVERIFY2(QFile::exists(mainCpp), qPrintable(run.err));
    QVERIFY(run.out.startsWith(QStringLiteral("[10%] 解析源代码...\n")));
    QVERIFY(run.out.contains(QStringLiteral("[60%] 编译中...\n[80%] 正在使用 MinGW 编译...\n")));
    QVERIFY(run.out.endsWith(QStringLiteral("失败\n")));
    QVERIFY(run.err.contains(QStringLiteral("已生成 %1，但 MinGW 构建驱动尚不可用，未编译。").arg(QDir::toNativeSeparators(mainCpp))));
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
    // Line 3 of b.nc is line 4 of the merged source, after the file's banner line.
    QCOMPARE(message.value(QStringLiteral("line")).toInt(), 3);
    QCOMPARE(message.value(QStringLiteral("text")).toString(), QStringLiteral("第 4 行：缺少右双引号"));
    QVERIFY(!QFile::exists(project + QStringLiteral("/build/x64/release/main.cpp")));
}

void TestNarvocBuild::refusesUnknownOptions()
{
    for (const QStringList &args : {QStringList{QStringLiteral("build")},
                                    QStringList{QStringLiteral("build"), QStringLiteral("a.nc"), QStringLiteral("--platform"), QStringLiteral("arm64")},
                                    QStringList{QStringLiteral("build"), QStringLiteral("a.nc"), QStringLiteral("--fast")}}) {
        const NarvocRun run = runNarvoc(args);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.startsWith(QStringLiteral("usage: narvoc build FILE|FOLDER")));
    }
}

QTEST_GUILESS_MAIN(TestNarvocBuild)
#include "tst_narvocbuild.moc"
