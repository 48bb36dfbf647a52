/*
 * Runs narvoc's new command as a user would, through runNarvoc, and checks the exit code, the
 * printed text and the files left on disk. The tests expect status 0 when something was made, 1
 * when the command refuses to write, and 2 when the arguments themselves are wrong. They share one
 * temporary root and keep apart by using different folders under it, so they don't depend on the
 * order in which they run.
 */
#include "NarvocProcess.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A file that can't be opened gives a null string, so a missing file shows up as a failed
// comparison in the caller. It can't be told from an empty file this way.
QString readUtf8(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// narvoc new: the projects of the new-project command, made from the command line.
class TestNarvocNew : public QObject
{
    Q_OBJECT

private:
    // Deleted with its contents when the test object goes. A new test needs a folder name of its
    // own here, because the command refuses files that already exist.
    QTemporaryDir m_root;

private slots:
    // Each kind gives the record of the new-project dialog; empty projects are window programs of
    // the standard back end, console projects have no window, DuiLib and wxWidgets are built for
    // x64.
    void makesProjects_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("platform");
        // Expected mainWindowFile, relative to the project folder; an empty string stands for a
        // project without a window.
        QTest::addColumn<QString>("window");
        QTest::newRow("gui") << QStringList() << "win32" << "x64" << "ui/主窗口.nui";
        QTest::newRow("gui x86") << QStringList{"--platform", "x86"} << "win32" << "x86" << "ui/主窗口.nui";
        QTest::newRow("nqwin") << QStringList{"--backend", "nqwin", "--platform", "x86"} << "nqwin" << "x86"
                               << "ui/主窗口.nqwin";
        // Asks for x86 and still expects x64: the back end decides over the option, even when
        // --platform comes first.
        QTest::newRow("nqui x86") << QStringList{"--platform", "x86", "--backend", "nqui"} << "nqui" << "x64"
                                  << "ui/主窗口.xml";
        QTest::newRow("wxwidgets") << QStringList{"--backend", "wxwidgets"} << "wxwidgets" << "x64"
                                   << "ui/主窗口.nui";
        QTest::newRow("empty") << QStringList{"--kind", "empty"} << "win32" << "x64" << "ui/主窗口.nui";
        // A console project takes --platform but not --backend; usageErrors covers the refused
        // half.
        QTest::newRow("console x86") << QStringList{"--kind", "console", "--platform", "x86"} << "win32" << "x86"
                                     << QString();
    }
    void makesProjects()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, backend);
        QFETCH(QString, platform);
        QFETCH(QString, window);
        // The row's tag becomes its folder, so "gui x86" works in gui_x86 and doesn't run into the
        // project of another row.
        const QString location = m_root.filePath(QString::fromUtf8(QTest::currentDataTag()).replace(' ', '_'));
        const NarvocRun run = runNarvoc(QStringList{QStringLiteral("new"), location, QStringLiteral("演示")} + options);
        QCOMPARE(run.exitCode, 0);
        const QString projectFile = location + QStringLiteral("/演示/演示.nqproj");
        // The whole output is compared, so a further line of progress or a warning on standard
        // output would fail here.
        QCOMPARE(run.out, projectFile + QLatin1Char('\n'));
        // Text that isn't valid JSON gives an empty object, which then fails at the name below.
        const QJsonObject record = QJsonDocument::fromJson(readUtf8(projectFile).toUtf8()).object();
        QCOMPARE(record.value(QStringLiteral("name")).toString(), QStringLiteral("演示"));
        QCOMPARE(record.value(QStringLiteral("uiBackend")).toString(), backend);
        QCOMPARE(record.value(QStringLiteral("targetPlatform")).toString(), platform);
        QCOMPARE(record.value(QStringLiteral("compiler")).toString(), QStringLiteral("MSVC"));
        QCOMPARE(record.value(QStringLiteral("version")).toString(), QStringLiteral("1.0.0"));
        // With false as the default, a missing key or a value that isn't a boolean fails too.
        QCOMPARE(record.value(QStringLiteral("unicode")).toBool(false), true);
        QCOMPARE(record.value(QStringLiteral("mainWindowFile")).toString(), window);
        // Listing a missing folder gives an empty list, so a console project passes with no ui
        // folder as well as with an empty one.
        const QStringList windowFiles = QDir(location + QStringLiteral("/演示/ui")).entryList(QDir::Files);
        QCOMPARE(windowFiles, window.isEmpty() ? QStringList() : QStringList{QFileInfo(window).fileName()});
        QCOMPARE(record.value(QStringLiteral("windowFiles")).toArray().size(), window.isEmpty() ? 0 : 1);
        QVERIFY(readUtf8(location + QStringLiteral("/演示/source/main.nc")).startsWith(QStringLiteral("// 演示 - 主程序\n")));
    }

    // A single file goes straight into the given folder, without the project folder and record
    // that the other kinds get.
    void makesASingleFile()
    {
        const QString location = m_root.filePath(QStringLiteral("single"));
        const NarvocRun run =
            runNarvoc({QStringLiteral("new"), location, QStringLiteral("程序"), QStringLiteral("--kind"), QStringLiteral("single")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, location + QStringLiteral("/程序.nq\n"));
        QCOMPARE(readUtf8(location + QStringLiteral("/程序.nq")),
                 QStringLiteral("// 新建 Narvo 文件\n\n函数 主函数() 整数 {\n    输出(\"你好，世界！\")\n    返回(0)\n}\n"));
        // Folders are listed as well as files, so a project folder made by mistake would be
        // noticed.
        QCOMPARE(QDir(location).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("程序.nq")});
    }

    // What exists is kept, and a name that would leave the folder is refused: status 1.
    void refusesToOverwrite()
    {
        const QString location = m_root.filePath(QStringLiteral("twice"));
        QCOMPARE(runNarvoc({QStringLiteral("new"), location, QStringLiteral("P")}).exitCode, 0);
        const QString main = location + QStringLiteral("/P/source/main.nc");
        // Changes the generated file first; otherwise an overwrite would write the same text again
        // and go unseen.
        QFile file(main);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("// mine\n");
        file.close();
        const NarvocRun again = runNarvoc({QStringLiteral("new"), location, QStringLiteral("P")});
        QCOMPARE(again.exitCode, 1);
        QVERIFY(again.err.contains(QStringLiteral("File already exists")));
        QCOMPARE(readUtf8(main), QStringLiteral("// mine\n"));

        // The project folder P already in this location is no obstacle: only the second run, which
        // meets its own S.nq, is refused.
        QCOMPARE(runNarvoc({QStringLiteral("new"), location, QStringLiteral("S"), QStringLiteral("--kind"), QStringLiteral("single")}).exitCode, 0);
        QCOMPARE(runNarvoc({QStringLiteral("new"), location, QStringLiteral("S"), QStringLiteral("--kind"), QStringLiteral("single")}).exitCode, 1);

        // From the folder twice, "../escape" would land in the root beside it, which is where the
        // two checks after the loop look.
        for (const QString &name : {QStringLiteral("../escape"), QStringLiteral("a\\b")}) {
            QCOMPARE(runNarvoc({QStringLiteral("new"), location, name}).exitCode, 1);
            QCOMPARE(runNarvoc({QStringLiteral("new"), location, name, QStringLiteral("--kind"), QStringLiteral("single")}).exitCode, 1);
        }
        QVERIFY(!QFileInfo::exists(m_root.filePath(QStringLiteral("escape.nq"))));
        QVERIFY(!QFileInfo::exists(m_root.filePath(QStringLiteral("escape"))));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no name") << QStringList{"new", "dir"};
        QTest::newRow("three words") << QStringList{"new", "dir", "a", "b"};
        QTest::newRow("unknown kind") << QStringList{"new", "dir", "a", "--kind", "library"};
        QTest::newRow("unknown back end") << QStringList{"new", "dir", "a", "--backend", "qt"};
        QTest::newRow("missing value") << QStringList{"new", "dir", "a", "--platform"};
        QTest::newRow("unknown option") << QStringList{"new", "dir", "a", "--force"};
        // nqwin is a valid back end, as makesProjects shows; what is refused is its combination
        // with this kind.
        QTest::newRow("back end of a console project") << QStringList{"new", "dir", "a", "--kind", "console", "--backend", "nqwin"};
        QTest::newRow("platform of a single file") << QStringList{"new", "dir", "a", "--kind", "single", "--platform", "x86"};
    }
    void usageErrors()
    {
        QFETCH(QStringList, args);
        // Moves the placeholder folder under the temporary root, so a run that wrongly succeeds
        // doesn't write into the working directory.
        args[1] = m_root.filePath(args.at(1));
        const NarvocRun run = runNarvoc(args);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(!run.err.isEmpty());
        // Arguments are rejected before anything is created. The rows share this folder, so one
        // row that creates it makes the later ones fail too.
        QVERIFY(!QFileInfo::exists(args.at(1)));
    }
};

QTEST_GUILESS_MAIN(TestNarvocNew)
#include "tst_narvocnew.moc"
