// Runs with NPP_STRICT_STDLIB_JSON=1 in the environment (set by CTest).
#include "LibraryFixtures.h"
#include "MessageCapture.h"
#include "StdlibLoader.h"

#include <QtTest>

using namespace LibraryFixtures;

// Checks how StdlibLoader reads commands.json in strict mode, where one refused command makes the
// parse return false while the commands listed before it stay in the output. Each parsing test
// writes a small JSON file, parses it under a MessageCapture, and compares the count and the exact
// critical line. The first of them then loads the same folder through a loader, to show that a
// failed file costs neither its own module nor its neighbour.
class TestStdlibStrict : public QObject
{
    Q_OBJECT

private slots:
    // Strict reading may refuse what the build read, so the checks then load the library.
    void strictModeIsOn()
    {
        // Both parsing tests expect a refusal, so a run without the variable shows its cause here.
        QVERIFY(StdlibLoader::isStrictStdlibJson());
        QVERIFY(!StdlibLoader::builtinModulesOnly());
    }

    // The failing command ends the file: the commands before it load, the module loads, and
    // the other modules are not affected.
    void classWithoutCppClassStopsTheFile()
    {
        QTemporaryDir root;
        const QString module = root.path() + QStringLiteral("/m");
        // The fifth of six entries is a class without cppClass; its cppFunction does not make up
        // for that. Four commands remain, and 六 after it is never read.
        writeModule(module, QStringLiteral("m"), QString::fromUtf8(json("["
            "{'name': '一', 'cppFunction': 'NQ_1'}, {'name': '二', 'cppFunction': 'NQ_2'},"
            "{'name': '三类', 'type': 'class', 'cppClass': 'NQ_3'}, {'name': '三类.方法', 'type': 'method'},"
            "{'name': '坏类', 'type': 'class', 'cppFunction': 'NQ_Bad'},"
            "{'name': '六', 'cppFunction': 'NQ_6'}"
        "]")));
        writeModule(root.path() + QStringLiteral("/n"), QStringLiteral("n"),
                    QString::fromUtf8(json("[{'name': '别的', 'cppFunction': 'NQ_Other'}]")));

        MessageCapture capture;
        QList<StdlibCommandInfo> commands;
        const QString path = module + QStringLiteral("/commands.json");
        QVERIFY(!StdlibLoader::parseCommandsJson(path, QStringLiteral("m"), QString(), &commands));
        QCOMPARE(commands.size(), 4);
        // Comparing the whole list also proves that nothing else was logged.
        QCOMPARE(capture.lines(),
                 QStringList({QStringLiteral("critical: StdlibLoader: strict mode — class command missing cppClass: 坏类 in ")
                              + path}));

        StdlibLoader loader;
        const StdlibLoadResult result = loader.loadAll(root.path());
        QCOMPARE(result.modules, 2);
        // The first captured line is still the one from the direct parse; mid() drops the ten
        // characters of "critical: ", as problems holds the bare message.
        QVERIFY(result.problems.contains(capture.lines().first().mid(int(qstrlen("critical: ")))));
        QCOMPARE(loader.modules().value(QStringLiteral("m")).commandNames.size(), 4);
        QVERIFY(!loader.hasCommand(QStringLiteral("坏类")));
        QVERIFY(!loader.hasCommand(QStringLiteral("六")));
        QVERIFY(loader.hasCommand(QStringLiteral("别的")));
    }

    void implicitNonAsciiBindingFailsTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("commands.json"));
        // 好, #常量 and Ascii pass, giving the three commands; 隐式 stops the parse before 后面. A
        // missing cppFunction is thus accepted for an ASCII name and for the # entry.
        writeText(path, QString::fromUtf8(json("[{'name': '好', 'cppFunction': 'NQ_Good'}, {'name': '#常量'},"
            "{'name': 'Ascii'}, {'name': '隐式'}, {'name': '后面', 'cppFunction': 'NQ_After'}]")));
        MessageCapture capture;
        QList<StdlibCommandInfo> commands;
        QVERIFY(!StdlibLoader::parseCommandsJson(path, QStringLiteral("m"), QString(), &commands));
        QCOMPARE(commands.size(), 3);
        QCOMPARE(capture.lines(),
                 QStringList({QStringLiteral(
                     "critical: StdlibLoader: [m] command \"隐式\" relies on implicit cpp binding \"NQ_隐式\"; "
                     "add explicit ASCII \"cppFunction\" (or \"cppClass\" for types) in commands.json. "
                     "Strict mode (NPP_STRICT_STDLIB_JSON=1): failing parse of ") + path}));
    }
};

QTEST_GUILESS_MAIN(TestStdlibStrict)
#include "tst_stdlibstrict.moc"
