// The MinGW driver with stand-in tools: shell scripts that log their arguments, and a g++ that
// takes its time.

#include "MinGWDriver.h"
#include "TestFiles.h"
#include "ToolchainDriver.h"

#include <QTemporaryDir>
#include <QScopeGuard>
#include <QtTest>

#include <csignal>

namespace {

class Reporter : public ToolchainReporter
{
public:
    void output(const QString &line) override { outputs << line; }
    void progress(int, const QString &message) override { progresses << message; }
    void error(const QString &text, int) override { errors << text; }

    QStringList outputs;
    QStringList progresses;
    QStringList errors;
};

} // namespace

class TestMinGWDriver : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString tools() const { return m_dir.filePath(QStringLiteral("tools/cross-")); }

    // windres sleeps windresSeconds; g++ logs its arguments one per line, writes the file after
    // "-o" and sleeps gxxSeconds.
    void makeTools(const char *windresSeconds, const char *gxxSeconds)
    {
        TestFiles::write(tools() + QStringLiteral("windres"),
                         QByteArray("#!/bin/sh\nsleep ") + windresSeconds + "\nwhile [ $# -gt 0 ]; do\n"
                         "  if [ \"$1\" = -o ]; then shift; : > \"$1\"; fi; shift\ndone\n");
        writeGxx(QByteArray("#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$GXX_LOG\"\nsleep ") + gxxSeconds
                     + "\nwhile [ $# -gt 0 ]; do\n  if [ \"$1\" = -o ]; then shift; : > \"$1\"; fi; shift\ndone\n");
        QFile::setPermissions(tools() + QStringLiteral("windres"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A stand-in g++ with the script given.
    void writeGxx(const QByteArray &script)
    {
        TestFiles::write(tools() + QStringLiteral("g++"), script);
        QFile::setPermissions(tools() + QStringLiteral("g++"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    ToolchainJob job() const
    {
        ToolchainJob job;
        job.buildFolder = m_dir.filePath(QStringLiteral("build"));
        job.mainSourcePath = job.buildFolder + QStringLiteral("/main.cpp");
        job.executablePath = job.buildFolder + QStringLiteral("/program.exe");
        job.platform = QStringLiteral("x64");
        job.configuration = QStringLiteral("release");
        return job;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("TMPDIR", QFile::encodeName(m_dir.filePath(QStringLiteral("tmp"))));
        QDir().mkpath(m_dir.filePath(QStringLiteral("tmp")));
        qputenv("GXX_LOG", QFile::encodeName(m_dir.filePath(QStringLiteral("gxx.log"))));
        TestFiles::write(job().mainSourcePath, "#pragma comment(lib, \"zlib.lib\")\nint main() { return 0; }\n");
    }

    // The libraries the modules declare are linked after the defaults and the runtime's own
    // (an MSVC name MinGW spells otherwise is translated), each once.
    void linksTheModulesLibraries()
    {
        makeTools("0", "0");
        QFile::remove(m_dir.filePath(QStringLiteral("gxx.log")));
        ToolchainJob withModules = job();
        withModules.linkLibraries = QStringList{QStringLiteral("winmm"), QStringLiteral("sqlite3"), QStringLiteral("Zlib")};
        MinGWDriver driver(tools());
        Reporter reporter;
        QVERIFY2(driver.build(withModules, reporter), qPrintable(reporter.errors.join(QLatin1Char('\n'))));
        QFile log(m_dir.filePath(QStringLiteral("gxx.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QStringList arguments = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(arguments.filter(QStringLiteral("-lz")).size(), 1);
        QCOMPARE(arguments.count(QStringLiteral("-lwinmm")), 1);
        QVERIFY(arguments.indexOf(QStringLiteral("-lsqlite3")) > arguments.indexOf(QStringLiteral("-lz")));
        QVERIFY(arguments.indexOf(QStringLiteral("-lz")) > arguments.indexOf(QStringLiteral("-lgdi32")));
    }

    // The time limit is the build's: the seconds the resource compiler took count, and the build
    // ends with the time-out as soon as the whole has used them up.
    void timeLimitIsPerBuild()
    {
        makeTools("1.5", "30");
        MinGWDriver driver(tools());
        driver.setTimeLimit(2);
        Reporter reporter;
        QVERIFY(!driver.build(job(), reporter));
        QCOMPARE(reporter.errors, QStringList{QStringLiteral("MinGW 编译超时（2秒）")});
        QCOMPARE(reporter.progresses.mid(1), (QStringList{QStringLiteral("MinGW 编译中... (1秒)"),
                                                         QStringLiteral("MinGW 编译中... (2秒)")}));
        // Returned at once: the output check of a finished build never ran.
        QVERIFY(reporter.outputs.filter(QStringLiteral("文件存在检查")).isEmpty());
    }

    // The units of a split build compile side by side (each stand-in compile of a.cpp and b.cpp
    // waits until the other one runs), and their messages come in the order of the units though
    // b.cpp finished first.
    void unitsCompileSideBySideAndReportInOrder()
    {
        const QString calls = makeSplitTools();
        ToolchainJob split = splitJob();
        TestFiles::write(split.units.at(0), "int a;\n");
        TestFiles::write(split.units.at(1), "int b;\n");
        TestFiles::write(split.mainSourcePath, "int main() { return 0; }\n");
        MinGWDriver driver(tools());
        Reporter reporter;
        QVERIFY(!driver.build(split, reporter));
        const QString output = reporter.outputs.join(QLatin1Char('\n'));
        QVERIFY2(!output.contains(QStringLiteral("alone")), qPrintable(output));
        const QString errors = reporter.errors.join(QLatin1Char('\n'));
        QVERIFY2(errors.indexOf(QStringLiteral("first")) >= 0
                     && errors.indexOf(QStringLiteral("first")) < errors.indexOf(QStringLiteral("second")),
                 qPrintable(errors));
        QVERIFY(QDir(calls).entryList({QStringLiteral("link.*")}).isEmpty());
    }

    // The framework header is precompiled once a second build needs it, ahead of the unit that
    // reads it, which then has it forced ahead; a third build takes it from the cache.
    void frameworkHeaderIsPrecompiledWhenNeededAgain()
    {
        const QString calls = makeSplitTools();
        ToolchainJob split = splitJob();
        split.units = QStringList{split.mainSourcePath};
        TestFiles::write(split.frameworkHeader, "#define NQ_FRAMEWORK_PCH 1\n");
        MinGWDriver driver(tools());
        for (int round = 0; round < 3; ++round) {
            QDir(calls).removeRecursively();
            QDir().mkpath(calls);
            TestFiles::write(split.mainSourcePath, QStringLiteral("int main() { return %1 + 1; }\n").arg(round).toUtf8());
            Reporter reporter;
            QVERIFY2(driver.build(split, reporter), qPrintable(reporter.outputs.join(QLatin1Char('\n'))));
            const QStringList headerCalls = QDir(calls).entryList({QStringLiteral("fw.h.*")});
            const QStringList mainCalls = QDir(calls).entryList({QStringLiteral("main.cpp.*")});
            QCOMPARE(mainCalls.size(), 1);
            QFile mainCall(calls + QLatin1Char('/') + mainCalls.first());
            QVERIFY(mainCall.open(QIODevice::ReadOnly));
            const bool forced = mainCall.readAll().contains("-include " + QFile::encodeName(split.frameworkHeader) + " -c");
            QCOMPARE(headerCalls.size(), round == 1 ? 1 : 0);
            QCOMPARE(forced, round > 0);
            QCOMPARE(reporter.outputs.contains(QStringLiteral("[G++] fw.h unchanged, precompiled header reused")), round == 2);
        }
    }

    // The units read the lean header once it is made; one that names what it leaves out is
    // compiled again without it in the same build, its first failure none of the build's, and
    // reads the framework header from the next build on, which then makes that header.
    void unitFallsBackFromTheLeanHeader()
    {
        const QString calls = makeLeanTools(QStringLiteral("lean"));
        const ToolchainJob split = leanJob(QStringLiteral("lean"));
        const QString user = split.units.first();
        MinGWDriver driver(tools());
        const auto round = [&](int number) {
            QDir(calls).removeRecursively();
            QDir().mkpath(calls);
            TestFiles::write(user, QStringLiteral("int f() { return %1; }\n").arg(number).toUtf8());
            TestFiles::write(split.mainSourcePath,
                             QStringLiteral("IShellLinkW *link;\nint main() { return %1; }\n").arg(number).toUtf8());
            Reporter reporter;
            const bool built = driver.build(split, reporter);
            return std::make_pair(built && reporter.errors.isEmpty(), forcedHeaders(calls));
        };
        // The first build sees the headers; the second makes the lean one.
        QVERIFY(round(0).first);
        const auto second = round(1);
        QVERIFY(second.first);
        QCOMPARE(second.second.value(QStringLiteral("lean.h")).size(), 1);
        QCOMPARE(second.second.value(QStringLiteral("user.cpp")), QStringList{QStringLiteral("lean.h")});
        QCOMPARE(second.second.value(QStringLiteral("main.cpp")).size(), 2);
        QVERIFY(second.second.value(QStringLiteral("main.cpp")).contains(QStringLiteral("lean.h")));
        QVERIFY(second.second.value(QStringLiteral("main.cpp")).contains(QStringLiteral("-")));
        const auto third = round(2);
        QVERIFY(third.first);
        QCOMPARE(third.second.value(QStringLiteral("fw.h")).size(), 1);
        QCOMPARE(third.second.value(QStringLiteral("main.cpp")), QStringList{QStringLiteral("fw.h")});
        QCOMPARE(third.second.value(QStringLiteral("user.cpp")), QStringList{QStringLiteral("lean.h")});
        // A unit's own error fails the build after both tries, and it stays with the lean header.
        QDir(calls).removeRecursively();
        QDir().mkpath(calls);
        TestFiles::write(user, "int f() { return broken; }\n");
        Reporter failing;
        QVERIFY(!driver.build(split, failing));
        QCOMPARE(QDir(calls).entryList({QStringLiteral("user.cpp.*")}).size(), 2);
        QCOMPARE(failing.errors.filter(QStringLiteral("broken")).size(), 1);
        QFile list(split.buildFolder + QStringLiteral("/.nq_full_header_units"));
        QVERIFY(list.open(QIODevice::ReadOnly));
        QCOMPARE(list.readAll(), QByteArray("main.cpp\n"));
        qunsetenv("CALLS");
    }

    // A lean header GCC cannot make is not made again: its units read their headers as text, and
    // the framework header from the next build on.
    void leanHeaderThatCannotBeMadeIsGivenUp()
    {
        const QString calls = makeLeanTools(QStringLiteral("unmade"));
        const ToolchainJob split = leanJob(QStringLiteral("unmade"));
        qputenv("LEAN_FAILS", "1");
        MinGWDriver driver(tools());
        for (int round = 0; round < 3; ++round) {
            QDir(calls).removeRecursively();
            QDir().mkpath(calls);
            TestFiles::write(split.units.first(), QStringLiteral("int f() { return %1; }\n").arg(round).toUtf8());
            TestFiles::write(split.mainSourcePath, QStringLiteral("int main() { return %1; }\n").arg(round).toUtf8());
            Reporter reporter;
            QVERIFY2(driver.build(split, reporter), qPrintable(reporter.errors.join(QLatin1Char('\n'))));
            const QMap<QString, QStringList> forced = forcedHeaders(calls);
            QCOMPARE(forced.value(QStringLiteral("lean.h")).size(), round == 1 ? 1 : 0);
            const QString read = round == 2 ? QStringLiteral("fw.h") : QStringLiteral("-");
            QCOMPARE(forced.value(QStringLiteral("user.cpp")), QStringList{read});
            QCOMPARE(forced.value(QStringLiteral("main.cpp")), QStringList{read});
        }
        qunsetenv("LEAN_FAILS");
        qunsetenv("CALLS");
    }

    // A header that three units of one build would each read as text is made in that build, ahead
    // of them, though no build needed it before.
    void headerForManyUnitsIsMadeAtOnce()
    {
        const QString calls = makeLeanTools(QStringLiteral("many"));
        ToolchainJob split = leanJob(QStringLiteral("many"));
        split.leanFrameworkHeader.clear();
        split.units.insert(1, split.buildFolder + QStringLiteral("/other.cpp"));
        split.frameworkHeaderUnits = split.units;
        QDir().mkpath(calls);
        for (const QString &unit : qAsConst(split.units))
            TestFiles::write(unit, "int f() { return 1; }\n");
        MinGWDriver driver(tools());
        Reporter reporter;
        QVERIFY2(driver.build(split, reporter), qPrintable(reporter.errors.join(QLatin1Char('\n'))));
        const QMap<QString, QStringList> forced = forcedHeaders(calls);
        QCOMPARE(forced.value(QStringLiteral("fw.h")).size(), 1);
        for (const char *unit : {"user.cpp", "other.cpp", "main.cpp"})
            QCOMPARE(forced.value(QLatin1String(unit)), QStringList{QStringLiteral("fw.h")});
        qunsetenv("CALLS");
    }

    // A link-once unit is compiled to assembly, rewritten with link-once sections and assembled
    // into its object; when its compile fails, nothing is assembled and the compile's error is
    // the build's.
    void linkOnceUnitIsAssembledFromRewrittenAssembly()
    {
        makeTools("0", "0");
        const QString calls = m_dir.filePath(QStringLiteral("calls"));
        QDir(calls).removeRecursively();
        QDir().mkpath(calls);
        qputenv("CALLS", QFile::encodeName(calls));
        const QString objects = m_dir.filePath(QStringLiteral("linkonce-objects"));
        qputenv("NARVO_OBJECT_CACHE", QFile::encodeName(objects));
        // "-S" writes a function's section; "-x assembler" copies its input into the object, so
        // the object shows what was assembled. A source that says "broken" fails.
        writeGxx("#!/bin/sh\nout=; prev=; src=; mode=link\n"
                 "for a in \"$@\"; do\n"
                 "  [ \"$prev\" = -o ] && out=$a; [ \"$a\" = -S ] && mode=asm; [ \"$prev\" = assembler ] && mode=as && src=$a\n"
                 "  [ \"$prev\" = -S ] && src=$a; prev=$a\ndone\n"
                 "[ \"$1\" = '-###' ] && exit 0\n"
                 "echo \"$*\" >> \"$CALLS/$mode\"\n"
                 "case $mode in\n"
                 "  asm) grep -q broken \"$src\" && echo \"$src:1:1: error: 'broken' was not declared in this scope\" && exit 1\n"
                 "       printf '\\t.section\\t.text$f,\"x\"\\n\\t.globl\\tf\\nf:\\n\\tret\\n' > \"$out\";;\n"
                 "  as) cp \"$src\" \"$out\";;\n"
                 "  *) : > \"$out\";;\nesac\n");
        ToolchainJob split = job();
        const QString runtime = split.buildFolder + QStringLiteral("/runtime.cpp");
        split.units = QStringList{runtime, split.mainSourcePath};
        split.linkOnceUnits = QStringList{runtime};
        TestFiles::write(runtime, "int f() { return 0; }\n");
        TestFiles::write(split.mainSourcePath, "int main() { return 0; }\n");
        MinGWDriver driver(tools());
        Reporter reporter;
        QVERIFY2(driver.build(split, reporter), qPrintable(reporter.outputs.join(QLatin1Char('\n'))));
        QStringList assembled = QDir(objects).entryList({QStringLiteral("*.o")});
        QByteArray objectBytes;
        for (const QString &name : assembled) {
            QFile object(objects + QLatin1Char('/') + name);
            QVERIFY(object.open(QIODevice::ReadOnly));
            objectBytes += object.readAll();
        }
        QCOMPARE(objectBytes, QByteArray("\t.section\t.text$f,\"x\"\n\t.linkonce discard\n\t.globl\tf\nf:\n\tret\n"));
        // No assembly is left beside the objects.
        QVERIFY(QDir(objects).entryList({QStringLiteral("*.s")}).isEmpty());

        QFile::remove(calls + QStringLiteral("/as"));
        TestFiles::write(runtime, "int f() { return broken; }\n");
        Reporter failed;
        QVERIFY(!driver.build(split, failed));
        QVERIFY2(failed.errors.join(QLatin1Char('\n')).contains(QStringLiteral("broken")), qPrintable(failed.errors.join(QLatin1Char('\n'))));
        QVERIFY(!QFile::exists(calls + QStringLiteral("/as")));
        QVERIFY(QDir(objects).entryList({QStringLiteral("*.s")}).isEmpty());
    }

    // A link-once unit of an optimized build is compiled in parts: its front end once, GCC's
    // whole-program pass, each part to assembly made link-once and assembled, and the parts'
    // objects joined into the unit's one object. When a step after the front end fails, the unit
    // is compiled whole, in that build and the next; an error in the unit's text is the build's.
    void linkOnceUnitIsCompiledInParts_data()
    {
        QTest::addColumn<QString>("configuration");
        QTest::addColumn<QString>("division");  // what the whole-program pass does: asked, one, fails
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("compiled");  // parts, whole, failed

        QTest::newRow("parts") << "release" << "asked" << QByteArray("int f() { return 0; }\n") << "parts";
        QTest::newRow("fewer parts than asked") << "release" << "one" << QByteArray("int f() { return 0; }\n") << "parts";
        QTest::newRow("division fails") << "release" << "fails" << QByteArray("int f() { return 0; }\n") << "whole";
        QTest::newRow("error in the text") << "release" << "asked" << QByteArray("int f() { return broken; }\n") << "failed";
        QTest::newRow("not optimized") << "debug" << "asked" << QByteArray("int f() { return 0; }\n") << "whole";
    }

    void linkOnceUnitIsCompiledInParts()
    {
        QFETCH(QString, configuration);
        QFETCH(QString, division);
        QFETCH(QByteArray, source);
        QFETCH(QString, compiled);
        const QString prefix = m_dir.filePath(QStringLiteral("parts-tools/cross-"));
        const QString calls = m_dir.filePath(QStringLiteral("parts-calls"));
        const QString objects = m_dir.filePath(QStringLiteral("parts-objects"));
        for (const QString &folder : {calls, objects})
            QDir(folder).removeRecursively();
        QDir().mkpath(calls);
        qputenv("CALLS", QFile::encodeName(calls));
        qputenv("DIVISION", division.toUtf8());
        qputenv("NARVO_OBJECT_CACHE", QFile::encodeName(objects));
        // Each call is logged under its mode. The front end fails on "broken"; the whole-program
        // pass writes the parts asked for, one, or fails; part i's assembly defines p<i>, a whole
        // unit's f; "-x assembler" copies the assembly into the object and "-r" joins objects, so
        // the unit's object shows what was compiled.
        TestFiles::write(prefix + QStringLiteral("g++"),
                         "#!/bin/sh\n[ \"$1\" = -print-prog-name=lto1 ] && echo \"$0\" && exit 0\n"
                         "out=; prev=; src=; mode=link; n=0; list=\n"
                         "for a in \"$@\"; do\n"
                         "  case $a in -flto) mode=front;; -fwpa) mode=divide;; -fltrans) mode=part;; -r) mode=join;;\n"
                         "    lto-partitions=*) n=${a#lto-partitions=};; -fltrans-output-list=*) list=${a#-fltrans-output-list=};; esac\n"
                         "  [ \"$prev\" = -o ] && out=$a; [ \"$prev\" = -S ] && [ $mode != part ] && mode=whole && src=$a\n"
                         "  [ \"$prev\" = -fltrans ] && src=$a; [ \"$prev\" = assembler ] && mode=as && src=$a\n"
                         "  [ \"$prev\" = -c ] && [ $mode = front ] && src=$a; prev=$a\ndone\n"
                         "[ \"$1\" = '-###' ] && exit 0\n"
                         "echo \"$*\" >> \"$CALLS/$mode\"\n"
                         "case $mode in\n"
                         "  front) grep -q broken \"$src\" && echo \"$src:1:1: error: 'broken' was not declared in this scope\" && exit 1\n"
                         "         : > \"$out\";;\n"
                         "  divide) [ \"$DIVISION\" = fails ] && echo \"$list:1:1: error: internal compiler error\" && exit 1\n"
                         "          [ \"$DIVISION\" = one ] && n=1; i=0\n"
                         "          while [ $i -lt $n ]; do : > \"$list$i.o\"; i=$((i+1)); done;;\n"
                         "  part) i=${src%.o}; i=${i##*.parts}; printf '\\t.section\\t.text$p%s,\"x\"\\n\\t.globl\\tp%s\\np%s:\\n\\tret\\n' $i $i $i > \"$out\";;\n"
                         "  whole) printf '\\t.section\\t.text$f,\"x\"\\n\\t.globl\\tf\\nf:\\n\\tret\\n' > \"$out\";;\n"
                         "  as) cp \"$src\" \"$out\";;\n"
                         "  join) : > \"$out\"; for a in \"$@\"; do case $a in *.o) [ \"$a\" != \"$out\" ] && cat \"$a\" >> \"$out\";; esac; done;;\n"
                         "  *) : > \"$out\";;\nesac\n");
        TestFiles::write(prefix + QStringLiteral("windres"),
                         "#!/bin/sh\nwhile [ $# -gt 0 ]; do\n  if [ \"$1\" = -o ]; then shift; : > \"$1\"; fi; shift\ndone\n");
        for (const char *tool : {"g++", "windres"})
            QFile::setPermissions(prefix + QLatin1String(tool), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ToolchainJob split = job();
        split.configuration = configuration;
        const QString runtime = split.buildFolder + QStringLiteral("/runtime.cpp");
        split.units = QStringList{runtime, split.mainSourcePath};
        split.linkOnceUnits = QStringList{runtime};
        TestFiles::write(runtime, source);
        TestFiles::write(split.mainSourcePath, "int main() { return 0; }\n");
        const auto callsOf = [&](const char *mode) {
            QFile log(calls + QLatin1Char('/') + QLatin1String(mode));
            return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                                 : QStringList();
        };
        MinGWDriver driver(prefix);
        Reporter reporter;
        const bool built = driver.build(split, reporter);
        QCOMPARE(built, compiled != QLatin1String("failed"));
        if (!built) {
            QVERIFY2(reporter.errors.join(QLatin1Char('\n')).contains(QStringLiteral("broken")),
                     qPrintable(reporter.errors.join(QLatin1Char('\n'))));
            QVERIFY(callsOf("divide").isEmpty() && callsOf("as").isEmpty());
        } else {
            const int asked = callsOf("divide").isEmpty() ? 0
                : callsOf("divide").constFirst().section(QStringLiteral("lto-partitions="), 1).section(QLatin1Char(' '), 0, 0).toInt();
            QByteArray expected;
            if (compiled == QLatin1String("parts")) {
                QVERIFY2(asked >= 2, qPrintable(callsOf("divide").join(QLatin1Char('\n'))));
                const int made = division == QLatin1String("one") ? 1 : asked;
                QCOMPARE(callsOf("part").size(), made);
                for (int i = 0; i < made; ++i)
                    expected += QStringLiteral("\t.section\t.text$p%1,\"x\"\n\t.linkonce discard\n\t.globl\tp%1\np%1:\n\tret\n").arg(i).toUtf8();
            } else {
                QCOMPARE(callsOf("whole").size(), 1);
                QVERIFY(callsOf("part").isEmpty());
                expected = "\t.section\t.text$f,\"x\"\n\t.linkonce discard\n\t.globl\tf\nf:\n\tret\n";
            }
            // What a failed step after the front end said is not the build's.
            QVERIFY2(reporter.errors.isEmpty(), qPrintable(reporter.errors.join(QLatin1Char('\n'))));
            QByteArray objectBytes;
            for (const QString &name : QDir(objects).entryList({QStringLiteral("*.o")})) {
                QFile object(objects + QLatin1Char('/') + name);
                QVERIFY(object.open(QIODevice::ReadOnly));
                objectBytes += object.readAll();
            }
            QCOMPARE(objectBytes, expected);
        }
        // Nothing of the steps between is left beside the cache's entries.
        const QStringList left = QDir(objects).entryList(QDir::Files).filter(QStringLiteral(".part-"));
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));

        if (division == QLatin1String("fails")) {
            // The next build of this compiler compiles the unit whole at once.
            QFile::remove(calls + QStringLiteral("/front"));
            TestFiles::write(runtime, "int f() { return 1; }\n");
            Reporter next;
            QVERIFY(driver.build(split, next));
            QVERIFY(callsOf("front").isEmpty());
            QCOMPARE(callsOf("whole").size(), 2);
        }
    }

    // Objects and the resource object are kept per platform: an x86 build of the units an x64
    // build left in the cache compiles its own (the x64 ones do not link), and reuses them later.
    void objectsAreKeptPerPlatform()
    {
        makeTools("0", "0");
        qputenv("NARVO_OBJECT_CACHE", QFile::encodeName(m_dir.filePath(QStringLiteral("platform-objects"))));
        ToolchainJob split = job();
        split.units = QStringList{split.mainSourcePath};
        TestFiles::write(split.mainSourcePath, "int main() { return 0; }\n");
        MinGWDriver driver(tools());
        const struct
        {
            const char *platform;
            bool reused;
        } rounds[] = {{"x64", false}, {"x86", false}, {"x86", true}, {"x64", true}};
        for (const auto &round : rounds) {
            split.platform = QString::fromLatin1(round.platform);
            Reporter reporter;
            QVERIFY2(driver.build(split, reporter), qPrintable(reporter.outputs.join(QLatin1Char('\n'))));
            for (const QString &reuse : {QStringLiteral("[G++] main.cpp unchanged, object reused"),
                                         QStringLiteral("[WINDRES] resource unchanged, object reused")})
                QVERIFY2(reporter.outputs.contains(reuse) == round.reused,
                         qPrintable(split.platform + QLatin1Char(' ') + reporter.outputs.join(QLatin1Char('\n'))));
        }
    }

    // A split build compiles its resource beside its units (the stand-in windres waits until a
    // unit compiles, and gives up when none does) and links it; one that fails fails the build
    // with its own message, though the units compiled.
    void resourceCompilesBesideTheUnits()
    {
        makeTools("0", "0");
        const QString calls = m_dir.filePath(QStringLiteral("resource-calls"));
        QDir().mkpath(calls);
        qputenv("CALLS", QFile::encodeName(calls));
        writeGxx("#!/bin/sh\nout=; prev=; unit=\nfor a in \"$@\"; do\n  [ \"$prev\" = -o ] && out=$a; [ \"$prev\" = -c ] && unit=$a\n"
                 "  prev=$a\ndone\n[ \"$1\" = '-###' ] && exit 0\n"
                 "[ -n \"$unit\" ] && : > \"$CALLS/unit-running\" && sleep 1\n[ -z \"$unit\" ] && echo \"$*\" > \"$CALLS/link\"\n"
                 ": > \"$out\"\n");
        TestFiles::write(tools() + QStringLiteral("windres"),
                         "#!/bin/sh\ni=0\nwhile [ ! -e \"$CALLS/unit-running\" ]; do\n"
                         "  i=$((i+1)); [ $i -gt 200 ] && echo 'resource: compiled alone' && exit 1; sleep 0.05\ndone\n"
                         "[ -n \"$RESOURCE_FAILS\" ] && echo 'resource: broken' && exit 1\n"
                         "while [ $# -gt 0 ]; do\n  if [ \"$1\" = -o ]; then shift; : > \"$1\"; fi; shift\ndone\n");
        ToolchainJob split = job();
        split.units = QStringList{split.mainSourcePath};
        for (const bool fails : {false, true}) {
            QFile::remove(calls + QStringLiteral("/unit-running"));
            QFile::remove(calls + QStringLiteral("/link"));
            TestFiles::write(split.mainSourcePath, "int main() { return 0; }\n");
            // A cache of its own each round: the resource is compiled, not taken from it.
            qputenv("NARVO_OBJECT_CACHE", QFile::encodeName(m_dir.filePath(fails ? QStringLiteral("resource-objects-2")
                                                                                  : QStringLiteral("resource-objects"))));
            if (fails)
                qputenv("RESOURCE_FAILS", "1");
            MinGWDriver driver(tools());
            Reporter reporter;
            const bool built = driver.build(split, reporter);
            qunsetenv("RESOURCE_FAILS");
            const QString output = reporter.outputs.join(QLatin1Char('\n'));
            QVERIFY2(!output.contains(QStringLiteral("compiled alone")), qPrintable(output));
            QCOMPARE(built, !fails);
            QCOMPARE(reporter.outputs.contains(QStringLiteral("[WINDRES] Resource compiled successfully")), !fails);
            QCOMPARE(QFile::exists(calls + QStringLiteral("/link")), !fails);
            if (fails)
                QVERIFY2(reporter.errors.join(QLatin1Char('\n')).contains(QStringLiteral("MinGW 编译失败")), qPrintable(output));
        }
    }

    // The linker line is asked of the driver once and kept: a later link of other objects runs
    // ld.lld with its own objects and program in it; other libraries ask again.
    void linkLineIsAskedForOnce()
    {
        makeTools("0", "0");
        const QString calls = m_dir.filePath(QStringLiteral("link-calls"));
        QDir(calls).removeRecursively();
        QDir().mkpath(calls);
        qputenv("CALLS", QFile::encodeName(calls));
        qputenv("NARVO_OBJECT_CACHE", QFile::encodeName(m_dir.filePath(QStringLiteral("link-objects"))));
        // "-###" prints a collect2 line of its arguments; ld.lld notes its process and its command
        // line, reads its response files, writes its program and records its arguments, one per
        // line.
        writeGxx("#!/bin/sh\nif [ \"$1\" = '-###' ]; then shift; echo x >> \"$CALLS/driver\"\n"
                 "  echo \"Using built-in specs.\"; echo \" \\\"/opt/gcc/collect2\\\" -m i386pep $*\" >&2; exit 0\nfi\n"
                 "prev=\nfor a in \"$@\"; do [ \"$prev\" = -o ] && : > \"$a\"; prev=$a; done\n");
        const QString lldFolder = m_dir.filePath(QStringLiteral("lld"));
        TestFiles::write(lldFolder + QStringLiteral("/ld.lld"),
                         "#!/bin/sh\necho $$ > \"$CALLS/pid\"\nn=$(ls \"$CALLS\" | grep -c lld)\n"
                         "printf '%s\\n' \"$@\" > \"$CALLS/raw.$n\"\n"
                         "for a in \"$@\"; do case \"$a\" in @*) xargs printf '%s\\n' < \"${a#@}\";; *) printf '%s\\n' \"$a\";; esac; done"
                         " > \"$CALLS/lld.$n\"\n"
                         "prev=\nwhile IFS= read -r a; do [ \"$prev\" = -o ] && : > \"$a\"; prev=$a; done < \"$CALLS/lld.$n\"\n");
        QFile::setPermissions(lldFolder + QStringLiteral("/ld.lld"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(lldFolder) + ':' + path);
        ToolchainJob split = job();
        split.units = QStringList{split.mainSourcePath};
        const auto link = [&](const char *source) {
            TestFiles::write(split.mainSourcePath, source);
            MinGWDriver driver(tools());
            Reporter reporter;
            const bool built = driver.build(split, reporter);
            QFile calls0(calls + QStringLiteral("/lld.") + QString::number(QDir(calls).entryList({QStringLiteral("lld.*")}).size() - 1));
            calls0.open(QIODevice::ReadOnly);
            return qMakePair(built && reporter.outputs.contains(QStringLiteral("[G++] Linked with ld.lld")),
                             QString::fromUtf8(calls0.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
        };
        const auto driverRuns = [&] {
            QFile log(calls + QStringLiteral("/driver"));
            return log.open(QIODevice::ReadOnly) ? log.readAll().count('\n') : 0;
        };
        const auto first = link("int main() { return 0; }\n");
        const auto second = link("int main() { return 1; }\n");
        qputenv("PATH", path);
        QVERIFY(first.first && second.first);
        QCOMPARE(driverRuns(), 1);
        for (const QStringList &line : {first.second, second.second}) {
            QCOMPARE(line.mid(0, 2), (QStringList{QStringLiteral("-m"), QStringLiteral("i386pep")}));
            QVERIFY2(line.filter(QStringLiteral("nq-link")).isEmpty(), qPrintable(line.join(QLatin1Char(' '))));
            QCOMPARE(line.value(line.indexOf(QStringLiteral("-o")) + 1), split.executablePath);
        }
        // Each line names its own main object, one the cache holds.
        const QStringList firstObjects = first.second.filter(QStringLiteral("link-objects/"));
        const QStringList secondObjects = second.second.filter(QStringLiteral("link-objects/"));
        QCOMPARE(firstObjects.size(), secondObjects.size());
        QVERIFY(!firstObjects.isEmpty() && firstObjects != secondObjects);
        for (const QString &object : secondObjects)
            QVERIFY2(QFile::exists(object), qPrintable(object));

        split.linkLibraries = QStringList{QStringLiteral("sqlite3")};
        qputenv("PATH", QFile::encodeName(lldFolder) + ':' + path);
        const auto third = link("int main() { return 1; }\n");
        qputenv("PATH", path);
        QVERIFY(third.first);
        QCOMPARE(driverRuns(), 2);
        QVERIFY(third.second.contains(QStringLiteral("-lsqlite3")));

        // A user's first link takes the line from the prepared objects; one damaged there is asked
        // for again.
        qputenv("NARVO_OBJECT_SEED", QFile::encodeName(m_dir.filePath(QStringLiteral("link-objects"))));
        const auto restoreSeed = qScopeGuard([] { qunsetenv("NARVO_OBJECT_SEED"); });
        const auto linkInFreshCache = [&](const char *name) {
            qputenv("NARVO_OBJECT_CACHE", QFile::encodeName(m_dir.filePath(QLatin1String(name))));
            qputenv("PATH", QFile::encodeName(lldFolder) + ':' + path);
            const auto linked = link("int main() { return 1; }\n");
            qputenv("PATH", path);
            return linked;
        };
        const auto seeded = linkInFreshCache("link-objects-user");
        QVERIFY(seeded.first);
        QCOMPARE(driverRuns(), 2);
        QCOMPARE(seeded.second.filter(QStringLiteral("-lsqlite3")).size(), 1);
        const QStringList lines = QDir(m_dir.filePath(QStringLiteral("link-objects/links"))).entryList({QStringLiteral("*.json")});
        QCOMPARE(lines.size(), 2);
        for (const QString &line : lines)
            TestFiles::write(m_dir.filePath(QStringLiteral("link-objects/links/")) + line, "[\"-lspoilt\"]");
        const auto asked = linkInFreshCache("link-objects-other");
        QVERIFY(asked.first);
        QCOMPARE(driverRuns(), 3);
        QVERIFY(asked.second.filter(QStringLiteral("spoilt")).isEmpty());
        qputenv("NARVO_OBJECT_CACHE", QFile::encodeName(m_dir.filePath(QStringLiteral("link-objects"))));
        // Each linker was started ahead of the objects and read the line from its input.
        for (int run = 0; run < 3; ++run) {
            QFile raw(calls + QStringLiteral("/raw.%1").arg(run));
            QVERIFY(raw.open(QIODevice::ReadOnly));
            QCOMPARE(raw.readAll(), QByteArray("-m\ni386pep\n@/dev/stdin\n"));
        }

        // A build that fails before its link ends the linker that waited for it.
        QFile::remove(calls + QStringLiteral("/pid"));
        writeGxx("#!/bin/sh\nfor i in $(seq 100); do [ -s \"$CALLS/pid\" ] && break; sleep 0.1; done\nexit 1\n");
        qputenv("PATH", QFile::encodeName(lldFolder) + ':' + path);
        TestFiles::write(split.mainSourcePath, "int main() { return 2; }\n");
        MinGWDriver driver(tools());
        Reporter reporter;
        QVERIFY(!driver.build(split, reporter));
        qputenv("PATH", path);
        QFile pidFile(calls + QStringLiteral("/pid"));
        QVERIFY(pidFile.open(QIODevice::ReadOnly));
        const pid_t waited = pid_t(pidFile.readAll().trimmed().toInt());
        QVERIFY(waited > 0);
        QVERIFY(::kill(waited, 0) != 0);
    }

private:
    // A g++ that records each call in a file of its own in the returned folder, named after its
    // source (a link: "link"); a.cpp and b.cpp wait for each other and fail, b.cpp at once.
    QString makeSplitTools()
    {
        makeTools("0", "0");
        const QString calls = m_dir.filePath(QStringLiteral("calls"));
        QDir(calls).removeRecursively();
        QDir().mkpath(calls);
        qputenv("CALLS", QFile::encodeName(calls));
        qputenv("NARVO_OBJECT_CACHE", QFile::encodeName(m_dir.filePath(QStringLiteral("objects"))));
        writeGxx("#!/bin/sh\nout=; src=link; prev=\n"
                 "for a in \"$@\"; do\n"
                 "  [ \"$prev\" = -o ] && out=$a; [ \"$prev\" = -c ] && src=$a; [ \"$prev\" = c++-header ] && src=$a\n"
                 "  prev=$a\ndone\n"
                 "[ \"$1\" = '-###' ] && exit 0\n"
                 "name=$(basename \"$src\")\necho \"$*\" > \"$CALLS/$name.$$\"\n"
                 "case $name in a.cpp|b.cpp)\n"
                 "  : > \"$CALLS/running-$name\"; i=0\n"
                 "  while [ $(ls \"$CALLS\" | grep -c running-) -lt 2 ]; do\n"
                 "    i=$((i+1)); [ $i -gt 300 ] && echo \"$name: error: alone\" && exit 1; sleep 0.1\n"
                 "  done;;\nesac\n"
                 "case $name in a.cpp) sleep 0.5; echo \"$src:1:1: error: 'first' was not declared in this scope\"; exit 1;;\n"
                 "  b.cpp) echo \"$src:1:1: error: 'second' was not declared in this scope\"; exit 1;;\nesac\n"
                 ": > \"$out\"\n");
        return calls;
    }

    // A g++ that records each call as makeSplitTools does; it fails a source that names
    // IShellLinkW when the lean header is forced ahead, one that says "broken" always, and the
    // lean header itself when LEAN_FAILS is set. Each kind has its own calls and cache.
    QString makeLeanTools(const QString &kind)
    {
        makeTools("0", "0");
        const QString calls = m_dir.filePath(kind + QStringLiteral("-calls"));
        qputenv("CALLS", QFile::encodeName(calls));
        qputenv("NARVO_OBJECT_CACHE", QFile::encodeName(m_dir.filePath(kind + QStringLiteral("-objects"))));
        writeGxx("#!/bin/sh\nout=; src=link; prev=; lean=\n"
                 "for a in \"$@\"; do\n"
                 "  [ \"$prev\" = -o ] && out=$a; [ \"$prev\" = -c ] && src=$a; [ \"$prev\" = c++-header ] && src=$a\n"
                 "  [ \"$prev\" = -include ] && [ \"${a##*/}\" = lean.h ] && lean=1; prev=$a\ndone\n"
                 "[ \"$1\" = '-###' ] && exit 0\n"
                 "name=$(basename \"$src\")\necho \"$*\" > \"$CALLS/$name.$$\"\n"
                 "[ -n \"$LEAN_FAILS\" ] && [ \"$name\" = lean.h ] && exit 1\n"
                 "if [ -n \"$lean\" ] && grep -q IShellLinkW \"$src\"; then\n"
                 "  echo \"$src:1:1: error: 'IShellLinkW' was not declared in this scope\"; exit 1\nfi\n"
                 "if grep -q broken \"$src\"; then echo \"$src:1:1: error: 'broken' was not declared in this scope\"; exit 1; fi\n"
                 ": > \"$out\"\n");
        return calls;
    }

    // The calls a lean tool recorded: for each file, the header forced ahead of it in each call
    // ("-" for none), oldest first.
    static QMap<QString, QStringList> forcedHeaders(const QString &calls)
    {
        QMap<QString, QStringList> forced;
        for (const QString &name : QDir(calls).entryList(QDir::Files, QDir::Time | QDir::Reversed)) {
            QFile call(calls + QLatin1Char('/') + name);
            if (!call.open(QIODevice::ReadOnly))
                continue;
            const QStringList words = QString::fromUtf8(call.readAll()).split(QLatin1Char(' '));
            const int include = words.indexOf(QStringLiteral("-include"));
            forced[name.section(QLatin1Char('.'), 0, -2)]
                << (include < 0 ? QStringLiteral("-") : QFileInfo(words.value(include + 1)).fileName());
        }
        return forced;
    }

    // A user unit and the main file that both read the framework header, and may read the lean one.
    ToolchainJob leanJob(const QString &kind) const
    {
        ToolchainJob split = job();
        split.buildFolder = m_dir.filePath(kind + QStringLiteral("-build"));
        split.mainSourcePath = split.buildFolder + QStringLiteral("/main.cpp");
        split.executablePath = split.buildFolder + QStringLiteral("/program.exe");
        split.units = QStringList{split.buildFolder + QStringLiteral("/user.cpp"), split.mainSourcePath};
        split.frameworkHeader = split.buildFolder + QStringLiteral("/fw.h");
        split.leanFrameworkHeader = split.buildFolder + QStringLiteral("/lean.h");
        split.frameworkHeaderUnits = split.units;
        split.leanHeaderUnits = split.units;
        TestFiles::write(split.frameworkHeader, "#define NQ_FRAMEWORK_PCH 1\n");
        TestFiles::write(split.leanFrameworkHeader, "#define NQ_FRAMEWORK_PCH 1\n");
        return split;
    }

    ToolchainJob splitJob() const
    {
        ToolchainJob split = job();
        split.units = QStringList{split.buildFolder + QStringLiteral("/a.cpp"), split.buildFolder + QStringLiteral("/b.cpp"),
                                  split.mainSourcePath};
        split.frameworkHeader = split.buildFolder + QStringLiteral("/fw.h");
        split.frameworkHeaderUnits = QStringList{split.mainSourcePath};
        return split;
    }
};

QTEST_GUILESS_MAIN(TestMinGWDriver)
#include "tst_mingwdriver.moc"
