// The Wine prefix `make prepared` makes (Wine's own set-up, then ours, as narvodesk
// --prepare-program-host runs it) is taken by a user's first run: copied for root, and for another
// user from a copy of their own. The copy leaves out what Wine keeps per prefix and user (the
// drives, the file naming the server's private folder, the shell folders' links into the maker's
// home) and makes it as Wine would, so a program finds its Desktop in the home it runs with and
// Wine sets nothing up on its first start. The prefix is made once; each case copies it.

#include "ProgramHost.h"
#include "SafeFiles.h"
#include "TestFiles.h"
#include "TestTime.h"

#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A user (uid and gid) this machine does not have.
constexpr uint unusedId = 65533;
const char childArgument[] = "--prepare-program-host";

bool changeOwner(const QString &path, uint owner)
{
    return QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("%1:%1").arg(owner), path}) == 0;
}

QString linkText(const QString &path)
{
    return QFile::decodeName(SafeFiles::linkText(path));
}

} // namespace

class TestPreparedPrefix : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void takenByRoot();
    void takenByAnotherUserFromTheirCopy();
    void twoFirstRunsAtOnce();

private:
    // Runs the Desktop program in prefix with home as HOME, as user; its output and Wine's.
    QProcess *runDesktopProgram(const QString &prefix, const QString &home, uint user);
    // What a copy must hold: the file placed in the seed, its drives, the shell folders of its
    // Wine user as links into home, and neither the server's file nor an ACL's trace.
    void checkCopy(const QString &prefix, const QString &wineUser, const QString &home);

    QTemporaryDir m_dir;
    QString m_seed;
    QString m_program;
    QList<QPair<QString, uint>> m_prefixes;  // with their users, whose servers end with the test
};

void TestPreparedPrefix::initTestCase()
{
    QVERIFY2(::getuid() == 0, "giving a prefix away needs root");
    QVERIFY(m_dir.isValid());
    // Another user reaches their own folders in it.
    QCOMPARE(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
    const QString makerHome = m_dir.filePath(QStringLiteral("maker-home"));
    QVERIFY(QDir().mkpath(makerHome));
    m_seed = m_dir.filePath(QStringLiteral("prepared-wineprefix"));
    qputenv("HOME", QFile::encodeName(makerHome));
    qputenv("NARVO_WINEPREFIX", QFile::encodeName(m_seed));
    m_prefixes.append({m_seed, 0});
    QString failure;
    QString notice;
    QVERIFY2(prepareProgramHost(&failure, &notice), qPrintable(failure));
    QVERIFY2(notice.isEmpty(), qPrintable(notice));
    // As Wine 8 makes every prefix: its shell folders are links into the maker's home, and the
    // server's private folder is named in it.
    QCOMPARE(linkText(m_seed + QStringLiteral("/drive_c/users/root/AppData/Roaming/Microsoft/Windows/Templates")), makerHome);
    QVERIFY(QFileInfo(m_seed + QStringLiteral("/wineserver")).isFile());
    QFile placed(m_seed + QStringLiteral("/drive_c/placed.txt"));
    QVERIFY(placed.open(QIODevice::WriteOnly) && placed.write("placed") == 6);
    placed.close();

    m_program = m_dir.filePath(QStringLiteral("desktop.exe"));
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("x86_64-w64-mingw32-gcc"));
    QVERIFY(!compiler.isEmpty());
    QCOMPARE(QProcess::execute(compiler, {QStringLiteral(CASES_DIR "/programs/desktop_folder.c"), QStringLiteral("-o"),
                                          m_program, QStringLiteral("-lshell32")}),
             0);
}

void TestPreparedPrefix::cleanupTestCase()
{
    for (const auto &prefix : qAsConst(m_prefixes)) {
        QProcess server;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("WINEPREFIX"), prefix.first);
        server.setProcessEnvironment(environment);
        server.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=%1").arg(prefix.second), QStringLiteral("--regid=%1").arg(prefix.second),
                                                 QStringLiteral("--clear-groups"), QStringLiteral("wineserver"), QStringLiteral("-k")});
        server.waitForFinished(TestTime::soon());
    }
}

QProcess *TestPreparedPrefix::runDesktopProgram(const QString &prefix, const QString &home, uint user)
{
    auto *wine = new QProcess(this);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("WINEPREFIX"), prefix);
    environment.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.remove(QStringLiteral("USER"));
    wine->setProcessEnvironment(environment);
    m_prefixes.append({prefix, user});
    wine->start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=%1").arg(user), QStringLiteral("--regid=%1").arg(user),
                                            QStringLiteral("--clear-groups"), QStringLiteral("wine"), m_program});
    wine->waitForFinished(TestTime::programRun());
    return wine;
}

void TestPreparedPrefix::checkCopy(const QString &prefix, const QString &wineUser, const QString &home)
{
    QVERIFY(QFileInfo(prefix + QStringLiteral("/drive_c/placed.txt")).isFile());
    QVERIFY(!QFileInfo::exists(prefix + QStringLiteral("/wineserver")));
    QCOMPARE(linkText(prefix + QStringLiteral("/dosdevices/c:")), QStringLiteral("../drive_c"));
    QCOMPARE(linkText(prefix + QStringLiteral("/dosdevices/z:")), QStringLiteral("/"));
    const QString user = prefix + QStringLiteral("/drive_c/users/") + wineUser;
    QCOMPARE(linkText(user + QStringLiteral("/Desktop")), home + QStringLiteral("/Desktop"));
    QCOMPARE(linkText(user + QStringLiteral("/Music")), home);
    QCOMPARE(linkText(user + QStringLiteral("/AppData/Roaming/Microsoft/Windows/Templates")), home);
}

// root's first run copies root's prefix: nothing refused, Wine's set-up not run again, and a
// program asking for its Desktop without having it made finds the Desktop of the home it runs with.
void TestPreparedPrefix::takenByRoot()
{
    const QString home = m_dir.filePath(QStringLiteral("root-home"));
    QVERIFY(QDir().mkpath(home + QStringLiteral("/Desktop")));
    const QString prefix = m_dir.filePath(QStringLiteral("root-prefix"));
    qputenv("HOME", QFile::encodeName(home));
    qputenv("NARVO_WINEPREFIX", QFile::encodeName(prefix));
    qputenv("NARVO_WINEPREFIX_SEED", QFile::encodeName(m_seed));
    const auto restore = qScopeGuard([] { qunsetenv("NARVO_WINEPREFIX_SEED"); });
    QString failure;
    QString notice;
    QVERIFY2(prepareProgramHost(&failure, &notice), qPrintable(failure));
    QVERIFY2(notice.isEmpty(), qPrintable(notice));
    checkCopy(prefix, QStringLiteral("root"), home);

    QProcess *wine = runDesktopProgram(prefix, home, 0);
    const QString said = QString::fromLocal8Bit(wine->readAllStandardOutput() + wine->readAllStandardError());
    QVERIFY2(wine->exitStatus() == QProcess::NormalExit && wine->exitCode() == 0, qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("C:\\users\\root\\Desktop")), qPrintable(said));
    // Wine says so when it sets a prefix up on its first start.
    QVERIFY2(!said.contains(QStringLiteral("has been updated")), qPrintable(said));
    QVERIFY(QFileInfo(home + QStringLiteral("/Desktop/desktop-check.txt")).isFile());
}

// Another user given a copy of the prefix of their own (cp -a, chown -R) takes it as their first
// run's: the copy is theirs, their Wine user has its shell folders in their home, and Wine run as
// them starts in it (the file naming root's server folder would stop it).
void TestPreparedPrefix::takenByAnotherUserFromTheirCopy()
{
    const QString seed = m_dir.filePath(QStringLiteral("their-seed"));
    QCOMPARE(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), m_seed, seed}), 0);
    const QString theirs = m_dir.filePath(QStringLiteral("theirs"));
    const QString home = theirs + QStringLiteral("/home");
    QVERIFY(QDir().mkpath(home + QStringLiteral("/Desktop")));
    QVERIFY(changeOwner(seed, unusedId) && changeOwner(theirs, unusedId));
    const QString prefix = theirs + QStringLiteral("/prefix");

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.remove(QStringLiteral("USER"));
    environment.insert(QStringLiteral("NARVO_WINEPREFIX"), prefix);
    environment.insert(QStringLiteral("NARVO_WINEPREFIX_SEED"), seed);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QLatin1String(childArgument), QString::number(unusedId)});
    QVERIFY(child.waitForFinished(TestTime::programRun()));
    const QString childSaid = QString::fromLocal8Bit(child.readAllStandardOutput() + child.readAllStandardError());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 && childSaid.isEmpty(), qPrintable(childSaid));
    // A user the system has no name for is Wine's "wine".
    checkCopy(prefix, QStringLiteral("wine"), home);
    QCOMPARE(QFileInfo(prefix + QStringLiteral("/drive_c/placed.txt")).ownerId(), unusedId);

    QProcess *wine = runDesktopProgram(prefix, home, unusedId);
    const QString said = QString::fromLocal8Bit(wine->readAllStandardOutput() + wine->readAllStandardError());
    QVERIFY2(wine->exitStatus() == QProcess::NormalExit && wine->exitCode() == 0 && !said.contains(QStringLiteral("has been updated")),
             qPrintable(said));
    QVERIFY(QFileInfo(home + QStringLiteral("/Desktop/desktop-check.txt")).isFile());
}

// Two first runs at once in a new prefix (the environment's F5 and narvoc, two tests): one copies
// the prepared prefix, the other waits for it, and then both programs run and print their line.
// Tried several times, each in a new prefix.
void TestPreparedPrefix::twoFirstRunsAtOnce()
{
    const QString source = m_dir.filePath(QStringLiteral("say.c"));
    TestFiles::write(source, "#include <stdio.h>\nint main(int argc, char **argv) { printf(\"%s\\n\", argc > 1 ? argv[1] : \"\"); return 0; }\n");
    const QString say = m_dir.filePath(QStringLiteral("say.exe"));
    QCOMPARE(QProcess::execute(QStringLiteral("x86_64-w64-mingw32-gcc"), {source, QStringLiteral("-o"), say}), 0);
    const QString home = m_dir.filePath(QStringLiteral("at-once-home"));
    QVERIFY(QDir().mkpath(home));
    qputenv("HOME", QFile::encodeName(home));
    qputenv("NARVO_WINEPREFIX_SEED", QFile::encodeName(m_seed));
    const auto restore = qScopeGuard([] { qunsetenv("NARVO_WINEPREFIX_SEED"); });
    for (int trial = 0; trial < 5; ++trial) {
        const QString prefix = m_dir.filePath(QStringLiteral("at-once-%1").arg(trial));
        qputenv("NARVO_WINEPREFIX", QFile::encodeName(prefix));
        m_prefixes.append({prefix, 0});
        QString said[2];
        const auto firstRun = [&](int run) {
            const ProgramLaunch launch = programLaunch(say);
            if (!launch.failure.isEmpty()) {
                said[run] = launch.failure;
                return;
            }
            QProcess program;
            program.setProcessEnvironment(launch.environment);
            program.setProcessChannelMode(QProcess::MergedChannels);
            program.start(launch.program, launch.arguments + QStringList{QStringLiteral("run-%1").arg(run)});
            program.waitForFinished(TestTime::programRun());
            said[run] = QString::fromLocal8Bit(program.readAll()).trimmed()
                        + (program.exitStatus() == QProcess::NormalExit ? QStringLiteral(" (exit %1)").arg(program.exitCode()) : QStringLiteral(" (crashed)"));
        };
        std::thread other(firstRun, 1);
        firstRun(0);
        other.join();
        for (int run = 0; run < 2; ++run)
            QVERIFY2(said[run] == QStringLiteral("run-%1 (exit 0)").arg(run), qPrintable(QStringLiteral("trial %1: %2").arg(trial).arg(said[run])));
    }
}

int main(int argc, char *argv[])
{
    // The other user's first run, in a process that becomes theirs (started by root, so the build
    // tree need not be theirs to read): what it has to say goes to the output. It ends without
    // the exit handlers, whose leak check would read the build tree's suppressions as that user.
    if (argc == 3 && qstrcmp(argv[1], childArgument) == 0) {
        const uint user = uint(std::atoi(argv[2]));
        if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)
            return 2;
        QCoreApplication application(argc, argv);
        QString failure;
        QString notice;
        const bool prepared = prepareProgramHost(&failure, &notice);
        for (const QString &line : {notice, failure}) {
            if (!line.isEmpty())
                std::printf("%s\n", line.toLocal8Bit().constData());
        }
        std::fflush(stdout);
        std::_Exit(prepared ? 0 : 1);
    }
    QCoreApplication application(argc, argv);
    TestPreparedPrefix test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_preparedprefix.moc"
