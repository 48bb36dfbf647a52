// The MinGW build as data: the steps it runs, the same steps written as a Windows batch file, and
// the resource script of the program's version information.

#include "GoldenCases.h"
#include "MinGWBuildPlan.h"
#include "ToolchainDriver.h"

#include "SpawnedTool.h"

#include <QtTest>

namespace {

const QString casesDir = QStringLiteral(CASES_DIR "/mingw");

ToolchainJob job()
{
    ToolchainJob job;
    job.mainSourcePath = QStringLiteral("C:/Users/甲/100% 项目/build/x64/release/main.cpp");
    job.executablePath = QStringLiteral("C:/Users/甲/100% 项目/build/x64/release/演示!.exe");
    job.platform = QStringLiteral("x64");
    job.configuration = QStringLiteral("release");
    job.staticLink = true;
    return job;
}

} // namespace

class TestMinGWPlan : public QObject
{
    Q_OBJECT

private slots:
    // '%' is doubled everywhere in the batch text, so a path cannot expand a variable.
    void batchFile()
    {
        const MinGWBuildPlan plan =
            makeMinGWBuildPlan(job(), QStringLiteral("C:/mingw64/bin/g++.exe"), QStringLiteral("C:/mingw64/bin/windres.exe"),
                               QStringLiteral("C:/Temp/narvo-%TEMP%"), QStringLiteral("C:/Temp/narvo-%TEMP%/app_resource.rc"),
                               {QStringLiteral("winhttp"), QStringLiteral("crypt32")});
        COMPARE_GOLDEN(renderMinGWBatch(plan), casesDir + QStringLiteral("/compile.bat"));
    }

    void compileArguments()
    {
        ToolchainJob debugJob = job();
        debugJob.configuration = QStringLiteral("debug");
        debugJob.staticLink = false;
        const MinGWBuildPlan plan = makeMinGWBuildPlan(debugJob, QStringLiteral("/usr/bin/x86_64-w64-mingw32-g++-posix"),
                                                       QString(), QStringLiteral("/tmp/b"), QString(), {QStringLiteral("bcrypt")});
        const QStringList arguments = plan.compileStep.arguments;
        // Unused runtime functions are dropped at the link; a debug build keeps its symbols.
        QCOMPARE(arguments.mid(0, 9), (QStringList{QStringLiteral("-Wl,--gc-sections"), QStringLiteral("-mwindows"),
                                                  QStringLiteral("-municode"), QStringLiteral("-O0"),
                                                  QStringLiteral("-fno-diagnostics-show-caret"), QStringLiteral("-ffunction-sections"),
                                                  QStringLiteral("-fdata-sections"), QStringLiteral("-o"), debugJob.executablePath}));
        QCOMPARE(arguments.at(9), debugJob.mainSourcePath);
        QVERIFY(arguments.contains(QStringLiteral("-lgdiplus")) && arguments.contains(QStringLiteral("-limm32")));
        QCOMPARE(arguments.last(), QStringLiteral("-lbcrypt"));
        QVERIFY(plan.resourceObject.isEmpty());
        // A release program is stripped, in one file or linked from units.
        const ToolchainJob releaseJob = job();
        QVERIFY(makeMinGWBuildPlan(releaseJob, QStringLiteral("g++"), QString(), QStringLiteral("/tmp/b"), QString(), {})
                    .compileStep.arguments.mid(0, 3)
                == (QStringList{QStringLiteral("-static"), QStringLiteral("-Wl,--gc-sections"), QStringLiteral("-s")}));
        QVERIFY(minGWLinkStep(releaseJob, QStringLiteral("g++"), {QStringLiteral("a.o")}, {}).arguments.contains(QStringLiteral("-s")));
        QVERIFY(!minGWLinkStep(debugJob, QStringLiteral("g++"), {QStringLiteral("a.o")}, {}).arguments.contains(QStringLiteral("-s")));
    }

    // LLVM's linker takes the line GNU ld would have run, quoting undone and LTO plugin left out;
    // output without a linker line gives no step, so GNU ld links.
    void lldTakesTheDriversLinkLine()
    {
        const QString output = QStringLiteral(
            "Using built-in specs.\n"
            "COLLECT_GCC=x86_64-w64-mingw32-g++-posix\n"
            " \"/usr/lib/gcc/x86_64-w64-mingw32/12-posix/cc1plus\" \"-quiet\" \"a.cpp\"\n"
            " /usr/lib/gcc/x86_64-w64-mingw32/12-posix/collect2 -plugin /usr/lib/liblto_plugin.so "
            "\"-plugin-opt=/usr/lib/lto-wrapper\" \"-plugin-opt=-pass-through=-lgcc\" -m i386pep -Bstatic "
            "\"--subsystem\" \"windows\" \"-o\" \"/tmp/my \\\"project\\\"/a.exe\" crt2.o \"--gc-sections\" "
            "\"/tmp/a b.o\" -lstdc++ \"-lgdi32\"\n");
        const BuildStep step = lldLinkStep(output, QStringLiteral("/usr/bin/ld.lld"));
        QCOMPARE(step.program, QStringLiteral("/usr/bin/ld.lld"));
        QCOMPARE(step.arguments,
                 (QStringList{QStringLiteral("-m"), QStringLiteral("i386pep"), QStringLiteral("-Bstatic"),
                              QStringLiteral("--subsystem"), QStringLiteral("windows"), QStringLiteral("-o"),
                              QStringLiteral("/tmp/my \"project\"/a.exe"), QStringLiteral("crt2.o"),
                              QStringLiteral("--gc-sections"), QStringLiteral("/tmp/a b.o"), QStringLiteral("-lstdc++"),
                              QStringLiteral("-lgdi32")}));
        QVERIFY(lldLinkStep(QStringLiteral("Using built-in specs.\n"), QStringLiteral("ld.lld")).program.isEmpty());
    }

    // The link's line handed to ld.lld on its input (the linker waits there while the units
    // compile): every argument arrives whole, blanks, quotes, backslashes and Chinese in it, as
    // the names of the inputs it cannot open show.
    void linkerReadsItsLineFromItsInput()
    {
        // A dependency of the build: its absence is a failure.
        const QString lld = QStandardPaths::findExecutable(QStringLiteral("ld.lld"));
        QVERIFY2(!lld.isEmpty(), "ld.lld is not installed");
        QTemporaryDir dir;
        const QStringList inputs{dir.filePath(QStringLiteral("a b.o")), dir.filePath(QStringLiteral("q\"uote'.o")),
                                 dir.filePath(QStringLiteral("back\\slash.o")), dir.filePath(QStringLiteral("程序 一.o"))};
        SpawnedTool linker;
        linker.keepInputOpen();
        linker.start(lld, {QStringLiteral("-m"), QStringLiteral("i386pep"), QLatin1Char('@') + SpawnedTool::inputFileName()});
        QVERIFY(linker.writeInput(gnuResponseFileText(QStringList{QStringLiteral("-o"), dir.filePath(QStringLiteral("p.exe"))}
                                                      + inputs)));
        linker.closeInput();
        QVERIFY(linker.waitForFinished(20000));
        const QString said = QString::fromLocal8Bit(linker.readAllStandardOutput());
        QCOMPARE(linker.exitCode(), 1);
        for (const QString &input : inputs)
            QVERIFY2(said.contains(QStringLiteral("'%1'").arg(input)), qPrintable(said));
    }

    // The sections of one function or variable become link-once, each once, so the link can drop
    // them; an inline function's section (link-once already), a section shared by many (a literal
    // pool, the start-up code, the constructor table) and one without a label of its name stay.
    // An x86 label has a '_' in front of its section's name.
    void functionAndVariableSectionsBecomeLinkOnce()
    {
        QFile input(casesDir + QStringLiteral("/linkonce.s"));
        QVERIFY(input.open(QIODevice::ReadOnly));
        COMPARE_GOLDEN(QString::fromUtf8(linkOnceSections(input.readAll())), casesDir + QStringLiteral("/linkonce.expected.s"));
    }

    // The engine's source is compiled into an object of the build folder, which later builds link
    // as long as source, compiler and switches are those it was built from.
    void engineObjectsAreReused()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.filePath(QStringLiteral("jsengine"));
        const QString source = root + QStringLiteral("/source/duktape.c");
        QVERIFY(QDir().mkpath(root + QStringLiteral("/source")));
        const auto write = [](const QString &path, const QByteArray &bytes) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
        };
        QVERIFY(write(root + QStringLiteral("/duktape.h"), "/* engine */\n"));
        QVERIFY(write(source, "int engine;\n"));
        ToolchainJob engineJob = job();
        engineJob.usesJsEngine = true;
        engineJob.jsEngineRoot = root;
        engineJob.jsEngineFromSources = true;
        const QString compiler = QStringLiteral("/usr/bin/x86_64-w64-mingw32-g++-posix");
        const QString buildFolder = dir.filePath(QStringLiteral("build"));
        const auto plan = [&](const ToolchainJob &built, const QString &tool) {
            return makeMinGWBuildPlan(built, tool, QString(), buildFolder, QString(), {});
        };

        MinGWBuildPlan first = plan(engineJob, compiler);
        QCOMPARE(first.engineObjects.size(), 1);
        const EngineObject engine = first.engineObjects.at(0);
        QCOMPARE(engine.object, buildFolder + QStringLiteral("/jsengine/qjs_duktape.o"));
        QVERIFY(!engine.current);
        QCOMPARE(engine.step.arguments.mid(0, 2), (QStringList{QStringLiteral("-c"), QStringLiteral("-O2")}));
        QCOMPARE(engine.step.arguments.mid(engine.step.arguments.size() - 3),
                 (QStringList{QStringLiteral("-o"), engine.object, source}));
        // The program links the object, never the source.
        QVERIFY(first.compileStep.arguments.contains(engine.object));
        QVERIFY(!first.compileStep.arguments.contains(source));
        QVERIFY(renderMinGWBatch(first).contains(QStringLiteral("Compiling JavaScript engine source duktape.c")));

        // Built: the next plan reuses it, and the batch file does not compile it again.
        QVERIFY(QDir().mkpath(buildFolder + QStringLiteral("/jsengine")));
        QVERIFY(write(engine.object, "object"));
        QVERIFY(writeEngineStamp(engine));
        const MinGWBuildPlan second = plan(engineJob, compiler);
        QVERIFY(second.engineObjects.at(0).current);
        QVERIFY(second.compileStep.arguments.contains(engine.object));
        QVERIFY(!renderMinGWBatch(second).contains(QStringLiteral("Compiling JavaScript engine")));

        ToolchainJob debugJob = engineJob;
        debugJob.configuration = QStringLiteral("debug");
        QVERIFY(!plan(debugJob, compiler).engineObjects.at(0).current);
        QVERIFY(!plan(engineJob, QStringLiteral("/usr/bin/i686-w64-mingw32-g++-posix")).engineObjects.at(0).current);
        QVERIFY(write(source, "int engine = 2;\n"));
        QVERIFY(!plan(engineJob, compiler).engineObjects.at(0).current);
        QVERIFY(QFile::remove(engine.object));
        QVERIFY(write(source, "int engine;\n"));
        QVERIFY(!plan(engineJob, compiler).engineObjects.at(0).current);

        // A prebuilt engine and a program without the engine have no engine objects.
        engineJob.jsEngineFromSources = false;
        QVERIFY(plan(engineJob, compiler).engineObjects.isEmpty());
        QVERIFY(plan(job(), compiler).engineObjects.isEmpty());
    }

    void pragmaLibraries()
    {
        const QString text = QStringLiteral("#pragma comment(lib, \"WinHttp.lib\")\n# pragma comment ( lib , \"crypt32\" )\n"
                                            "#pragma comment(linker, \"/manifestdependency\")\n#pragma comment(lib, \"winhttp\")\n");
        QCOMPARE(::pragmaLibraries(text), (QStringList{QStringLiteral("winhttp"), QStringLiteral("crypt32")}));
    }

    void versionForms_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("comma");
        QTest::addColumn<QString>("dotted");
        QTest::newRow("two parts") << QStringLiteral("2.1") << QStringLiteral("2,1,0,0") << QStringLiteral("2.1.0.0");
        QTest::newRow("no dot") << QStringLiteral("3") << QStringLiteral("3,0,0,0") << QStringLiteral("3.0.0.0");
        QTest::newRow("five parts") << QStringLiteral("1.2.3.4.5") << QStringLiteral("1,2,3,4") << QStringLiteral("1.2.3.4");
        QTest::newRow("empty part") << QStringLiteral("1..3") << QStringLiteral("1,0,3,0") << QStringLiteral("1..3.0");
        QTest::newRow("not a number") << QStringLiteral("1.beta.70000.-2") << QStringLiteral("1,0,65535,0")
                                      << QStringLiteral("1.beta.70000.-2");
        QTest::newRow("empty") << QString() << QStringLiteral("0,0,0,0") << QStringLiteral(".0.0.0");
    }
    void versionForms()
    {
        QFETCH(QString, version);
        QFETCH(QString, comma);
        QFETCH(QString, dotted);
        QCOMPARE(versionCommaForm(version), comma);
        QCOMPARE(versionDottedForm(version), dotted);
    }

    // Quotes, backslashes and control characters in values are escaped (a folder name with a line
    // break must not end the script's line); Chinese text stays as it is (windres reads the script
    // as UTF-8).
    void resourceScript()
    {
        ProgramVersionInfo info;
        info.productName = QStringLiteral("演示程序");
        info.companyName = QStringLiteral("甲乙 \"工作室\"");
        info.copyright = QStringLiteral("C:\\版权 (c) 2026");
        info.version = QStringLiteral("2..x");
        info.internalName = QStringLiteral("演示\n工程\r");
        info.fileDescription = QStringLiteral("a\tb\x01" "c");
        info.originalFilename = QStringLiteral("演示.exe");
        info.iconPath = QStringLiteral("C:\\icons/app.ico");
        info.manifestPath = QStringLiteral("/tmp/b/app.manifest");
        COMPARE_GOLDEN(minGWResourceScript(info), casesDir + QStringLiteral("/app_resource.rc"));
    }
};

QTEST_GUILESS_MAIN(TestMinGWPlan)
#include "tst_mingwplan.moc"
