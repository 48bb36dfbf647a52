// The MinGW driver with stand-in tools: shell scripts that log their arguments, and a g++ that
// takes its time.

#include "MinGWDriver.h"
#include "TestFiles.h"
#include "ToolchainDriver.h"

#include <QTemporaryDir>
#include <QtTest>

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
        TestFiles::write(tools() + QStringLiteral("g++"),
                         QByteArray("#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$GXX_LOG\"\nsleep ") + gxxSeconds
                             + "\nwhile [ $# -gt 0 ]; do\n  if [ \"$1\" = -o ]; then shift; : > \"$1\"; fi; shift\ndone\n");
        for (const QString &tool : {QStringLiteral("windres"), QStringLiteral("g++")})
            QFile::setPermissions(tools() + tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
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
};

QTEST_GUILESS_MAIN(TestMinGWDriver)
#include "tst_mingwdriver.moc"
