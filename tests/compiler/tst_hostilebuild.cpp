// narvoc build on project folders as a hostile download would shape them, and two builds at once:
// nothing outside the project is read or written, nothing planted is taken as built, and the
// cache stays sound. The tool chain is a stand-in that writes what it is asked to write, so
// every case runs in a moment.

#include "NarvocProcess.h"
#include "TestFiles.h"
#include "TestTime.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QScopeGuard>
#include <QtTest>

#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A stand-in for g++ and windres: writes its "-o" file in several pieces (two builds writing one
// name at once would mix them) and logs its arguments. A link (no "-c", "-S") fails on an input
// that holds "DAMAGED" or "NOLINK"; a compile of a source that holds "NOLINK" puts it in its
// object; FAKE_TOOL_PAD adds that many bytes to what it writes.
const char fakeTool[] = "#!/bin/sh\n"
                        "out=\"\"; prev=\"\"; link=1; src=\"\"\n"
                        "for a in \"$@\"; do\n"
                        "  [ \"$prev\" = \"-o\" ] && out=\"$a\"\n"
                        "  case \"$a\" in -c|-S) link=\"\";; *.cpp) src=\"$a\";; esac\n"
                        "  prev=\"$a\"\n"
                        "done\n"
                        "echo \"$*\" >> \"$FAKE_TOOL_LOG\"\n"
                        "[ -n \"$out\" ] || exit 1\n"
                        "if [ -n \"$link\" ]; then\n"
                        "  for a in \"$@\"; do\n"
                        "    case \"$a\" in *.o|*.cpp) if grep -q -e DAMAGED -e NOLINK \"$a\" 2>/dev/null; then\n"
                        "      echo \"undefined reference in $a\" >&2; exit 1; fi;; esac\n"
                        "  done\n"
                        "fi\n"
                        ": > \"$out\"\n"
                        "for i in 1 2 3 4 5 6 7 8; do echo \"MZ tool $$ piece $i\" >> \"$out\"; done\n"
                        "if [ -n \"$src\" ] && grep -q NOLINK \"$src\"; then echo NOLINK >> \"$out\"; fi\n"
                        "if [ -n \"$FAKE_TOOL_PAD\" ]; then head -c \"$FAKE_TOOL_PAD\" /dev/zero >> \"$out\"; fi\n"
                        "exit 0\n";

const QByteArray program = "函数 主函数() 整数 {\n    输出(\"你好\")\n    返回 0\n}\n";

} // namespace

class TestHostileBuild : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void traceFileLinksAreNotFollowed();
    void buildFolderLinkIsRefused();
    void entriesOutsideTheProjectAreRefused();
    void refusedFilesFailTheBuild();
    void specialWindowFileBesideALoneFile();
    void plantedProgramIsNotReused();
    void foreignPrivateFolderFallsBack();
    void concurrentBuildsOfOneProject();
    void preparedObjectsLeaveOnlyTheUsersUnits();
    void firstHandlerAndFlexLayoutFindTheirHeaderPrepared();
    void buildsStartedTogetherMakeAnObjectOnce();
    void killedBuildEndsItsTools();
    void untrustedSeedsAreRefused();
    void seedEntriesStayAsTheyWere();
    void damagedObjectsGoAfterTheOneFileBuild();
    void oddLocksEndAtOnce();
    void missingTemporaryFolderMakesNothingAtTheTop();

private:
    NarvocRun build(const QString &target) { return runNarvoc({QStringLiteral("build"), target}, 120000); }
    QString newProject(const QString &name);
    QString preparedObjects();
    // A new window project of that name in the test's folder.
    QString newWindowProject(const QString &name);
    // The cache entry of the runtime's object that the last logged compile of it wrote.
    QString loggedRuntimeEntry() const;
    QStringList loggedRuntimeCompiles() const;
    QString m_tmp;
    QString m_prepared;
    QTemporaryDir m_dir;
};

void TestHostileBuild::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_tmp = m_dir.filePath(QStringLiteral("tmp"));
    QDir().mkpath(m_tmp);
    const QString tools = m_dir.filePath(QStringLiteral("tools"));
    for (const char *name : {"x86_64-w64-mingw32-g++", "x86_64-w64-mingw32-windres"}) {
        writeFile(tools + QLatin1Char('/') + QLatin1String(name), fakeTool);
        QFile::setPermissions(tools + QLatin1Char('/') + QLatin1String(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The child narvoc processes inherit these.
    qputenv("TMPDIR", QFile::encodeName(m_tmp));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("cache"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
    qputenv("NARVO_MINGW_PREFIX", QFile::encodeName(tools + QStringLiteral("/x86_64-w64-mingw32-")));
    qputenv("FAKE_TOOL_LOG", QFile::encodeName(m_dir.filePath(QStringLiteral("tools.log"))));
}

QString TestHostileBuild::newProject(const QString &name)
{
    const QString project = m_dir.filePath(name);
    writeFile(project + QStringLiteral("/source/main.nc"), program);
    return project;
}

QString TestHostileBuild::newWindowProject(const QString &name)
{
    [&] { QCOMPARE(runNarvoc({QStringLiteral("new"), m_dir.path(), name}).exitCode, 0); }();
    return m_dir.filePath(name);
}

QStringList TestHostileBuild::loggedRuntimeCompiles() const
{
    QStringList lines;
    for (const QString &line : QString::fromUtf8(readFile(m_dir.filePath(QStringLiteral("tools.log")))).split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("generated_framework_runtime.cpp")) && (line.contains(QLatin1String(" -c ")) || line.contains(QLatin1String(" -S "))))
            lines.append(line);
    }
    return lines;
}

QString TestHostileBuild::loggedRuntimeEntry() const
{
    const QStringList made = loggedRuntimeCompiles();
    QString entry = made.isEmpty() ? QString() : made.last().section(QStringLiteral(" -o "), 1).section(QLatin1Char(' '), 0, 0);
    entry.truncate(entry.indexOf(QLatin1String(".part-")));
    return entry;
}

// The trace file is written beside a link, never through it: in a project and, for a lone file,
// in the shared temporary folder.
void TestHostileBuild::traceFileLinksAreNotFollowed()
{
    const QString victim = m_dir.filePath(QStringLiteral("victim.txt"));
    writeFile(victim, "precious\n");
    const QString project = newProject(QStringLiteral("trace"));
    QVERIFY(QFile::link(victim, project + QStringLiteral("/nq_debug.txt")));
    QVERIFY(QFile::link(victim, m_tmp + QStringLiteral("/nq_debug.txt")));
    const QString lone = m_dir.filePath(QStringLiteral("lone/程序.nc"));
    writeFile(lone, program);
    for (const QString &target : {project, lone}) {
        const NarvocRun run = build(target);
        QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    }
    QCOMPARE(readFile(victim), QByteArray("precious\n"));
    QVERIFY(QFileInfo(project + QStringLiteral("/nq_debug.txt")).isSymLink());
    QFile::remove(m_tmp + QStringLiteral("/nq_debug.txt"));
}

// A build folder that is a link (or lies behind one) is refused: nothing is written where it
// points.
void TestHostileBuild::buildFolderLinkIsRefused()
{
    const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere"));
    writeFile(elsewhere + QStringLiteral("/keep.txt"), "keep");
    for (const QString &linked : {QStringLiteral("build"), QStringLiteral("build/x64/release")}) {
        const QString project = newProject(QStringLiteral("linked-") + QString(linked).replace(QLatin1Char('/'), QLatin1Char('-')));
        QDir().mkpath(QFileInfo(project + QLatin1Char('/') + linked).absolutePath());
        QVERIFY(QFile::link(elsewhere, project + QLatin1Char('/') + linked));
        const NarvocRun run = build(project);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("构建目录是链接或不在工程文件夹内，已拒绝编译")), qPrintable(run.out + run.err));
        QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
                 QStringList{QStringLiteral("keep.txt")});
    }
    // A lone file's folder in the private build root, made a link after its first build.
    const QString lone = m_dir.filePath(QStringLiteral("linked-lone/程序.nc"));
    writeFile(lone, program);
    const NarvocRun first = build(lone);
    const QString exe = first.out.trimmed().section(QStringLiteral("成功: "), -1);
    QVERIFY2(first.exitCode == 0 && exe.endsWith(QStringLiteral("/x64/release/program.exe")), qPrintable(first.out + first.err));
    const QString root = exe.chopped(QStringLiteral("/x64/release/program.exe").size());
    QVERIFY(QDir(root).removeRecursively() && QFile::link(elsewhere, root));
    writeFile(lone, QByteArray(program).replace("你好", "链接"));
    const NarvocRun run = build(lone);
    QFile::remove(root);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("构建目录是链接或不在私有构建目录内，已拒绝编译：%1/x64/release").arg(root)), qPrintable(run.out + run.err));
    QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name), QStringList{QStringLiteral("keep.txt")});
}

// Entries of the project file name files inside its folder only; each other is refused with the
// entry as written, and its text never reaches the build.
void TestHostileBuild::entriesOutsideTheProjectAreRefused()
{
    writeFile(m_dir.filePath(QStringLiteral("secret.nc")), "函数 秘密() {\n    输出(\"秘密内容\")\n}\n");
    writeFile(m_dir.filePath(QStringLiteral("outside.nui")), "{\"components\": []}");
    const QString project = m_dir.filePath(QStringLiteral("entries"));
    writeFile(project + QStringLiteral("/main.nc"), program);
    writeFile(project + QStringLiteral("/entries.nqproj"),
              "{\"name\": \"entries\", \"sourceFiles\": [\"main.nc\", \"../secret.nc\"],"
              " \"windowFiles\": [\"../outside.nui\"], \"mainWindowFile\": \"../outside.nui\"}");
    const NarvocRun run = build(project);
    QCOMPARE(run.exitCode, 1);
    for (const char *entry : {"../secret.nc", "../outside.nui"})
        QVERIFY2(run.err.contains(QStringLiteral("工程文件条目不在工程文件夹内，已拒绝：%1").arg(QLatin1String(entry))),
                 qPrintable(run.err));
    QVERIFY(!(run.out + run.err).contains(QStringLiteral("秘密")));
}

// A source the reader refuses (no regular file, too large, a NUL) fails the build with its
// message instead of being left out.
void TestHostileBuild::refusedFilesFailTheBuild()
{
    const struct
    {
        const char *name;
        const char *message;
    } cases[] = {{"fifo", "不是普通文件"}, {"large", "文件过大"}, {"nul", "第 2 行：文件含有空字符"}};
    for (const auto &entry : cases) {
        const QString project = newProject(QStringLiteral("refused-") + QLatin1String(entry.name));
        const QString file = project + QStringLiteral("/source/其他.nc");
        if (qstrcmp(entry.name, "fifo") == 0) {
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        } else if (qstrcmp(entry.name, "large") == 0) {
            QFile large(file);
            QVERIFY(large.open(QIODevice::WriteOnly));
            QVERIFY(large.resize(64 * 1024 * 1024 + 1));
        } else {
            writeFile(file, QByteArray("函数 甲() {\n    输出(1)\0\n}\n", 30));
        }
        const NarvocRun run = build(project);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QString::fromUtf8(entry.message)) && run.err.contains(QStringLiteral("其他.nc")),
                 qPrintable(entry.name + QStringLiteral(": ") + run.err));
    }
}

// A FIFO or a link to an endless device as the window beside a lone file is refused at once.
void TestHostileBuild::specialWindowFileBesideALoneFile()
{
    const QString folder = m_dir.filePath(QStringLiteral("special"));
    writeFile(folder + QStringLiteral("/main.nc"), program);
    writeFile(folder + QStringLiteral("/zero.nc"), program);
    QCOMPARE(::mkfifo(QFile::encodeName(folder + QStringLiteral("/main.nui")).constData(), 0600), 0);
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), folder + QStringLiteral("/zero.nui")));
    for (const QString &name : {QStringLiteral("main"), QStringLiteral("zero")}) {
        for (const char *command : {"build", "gen"}) {
            const NarvocRun run = runNarvoc({QLatin1String(command), folder + QLatin1Char('/') + name + QStringLiteral(".nc")}, 60000);
            QVERIFY2(run.exitCode > 0 && run.err.contains(QStringLiteral("不是普通文件")),
                     qPrintable(QStringLiteral("%1 %2: %3").arg(QLatin1String(command), name, run.err)));
        }
    }
}

// A lone file builds in the user's private folder, and a program put in place of the built one is
// never taken for it.
void TestHostileBuild::plantedProgramIsNotReused()
{
    const QString lone = m_dir.filePath(QStringLiteral("planted/程序.nc"));
    writeFile(lone, QByteArray(program).replace("你好", "另一个程序"));
    const NarvocRun first = build(lone);
    QVERIFY2(first.exitCode == 0, qPrintable(first.out + first.err));
    // The file's own folder: its name beside a hash of its path.
    const QString exe = first.out.trimmed().section(QStringLiteral("成功: "), -1);
    QVERIFY2(exe.startsWith(m_tmp + QStringLiteral("/narvodesk-build-%1/NQ_IDE_Build/程序-").arg(::getuid()))
                 && exe.endsWith(QStringLiteral("/x64/release/program.exe")) && QFileInfo(exe).isFile(),
             qPrintable(first.out));
    QVERIFY(!QFileInfo::exists(m_tmp + QStringLiteral("/NQ_IDE_Build")));

    const NarvocRun unchanged = build(lone);
    QVERIFY(unchanged.out.contains(QStringLiteral("代码未改变，跳过编译")));
    writeFile(exe, "MZ planted");
    const NarvocRun again = build(lone);
    QVERIFY2(again.exitCode == 0 && !again.out.contains(QStringLiteral("跳过编译")), qPrintable(again.out));
    QVERIFY(readFile(exe) != QByteArray("MZ planted"));
}

// A private folder that another user made (or a link) is refused with its name and reason, and
// the build goes on in a fresh one in the user's cache folder.
void TestHostileBuild::foreignPrivateFolderFallsBack()
{
    // Tests run as root (make test installs packages first), and only root can give a folder away.
    QVERIFY2(::getuid() == 0, "making a folder of another user needs root");
    const QString taken = m_tmp + QStringLiteral("/narvodesk-build-0");
    QDir(taken).removeRecursively();
    QVERIFY(QDir().mkdir(taken));
    QCOMPARE(::chown(QFile::encodeName(taken).constData(), 65534, 65534), 0);
    const QString lone = m_dir.filePath(QStringLiteral("foreign/程序.nc"));
    writeFile(lone, program);
    const NarvocRun run = build(lone);
    QDir(taken).removeRecursively();
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QVERIFY2(run.out.contains(QStringLiteral("私有构建目录 %1 属于其他用户，已拒绝，改用 %2")
                                  .arg(taken, m_dir.filePath(QStringLiteral("cache/narvodesk-build")))),
             qPrintable(run.out));
    QVERIFY(!run.out.contains(QStringLiteral("退出码 253")));
}

// Two builds of one project at once: both succeed (one waits for the other), and a third build
// afterwards reuses a sound cache.
void TestHostileBuild::concurrentBuildsOfOneProject()
{
    const QString project = m_dir.filePath(QStringLiteral("concurrent"));
    QVERIFY(runNarvoc({QStringLiteral("new"), m_dir.path(), QStringLiteral("concurrent")}).exitCode == 0);
    for (int round = 0; round < 20; ++round) {
        writeFile(project + QStringLiteral("/source/main.nc"),
                  QStringLiteral("函数 主窗口.创建完毕() {\n    输出(\"%1\")\n}\n").arg(round).toUtf8());
        QProcess first;
        QProcess second;
        for (QProcess *process : {&first, &second})
            process->start(TestPlaces::narvoc(), {QStringLiteral("build"), project});
        for (QProcess *process : {&first, &second}) {
            QVERIFY(process->waitForFinished(120000));
            QVERIFY2(process->exitCode() == 0,
                     qPrintable(QStringLiteral("round %1: ").arg(round) + process->readAllStandardOutput()
                                + process->readAllStandardError()));
        }
    }
    writeFile(project + QStringLiteral("/source/main.nc"), "函数 主窗口.创建完毕() {\n    输出(\"最后\")\n}\n");
    const NarvocRun third = build(project);
    QVERIFY2(third.exitCode == 0, qPrintable(third.out + third.err));
    QVERIFY2(third.out.contains(QStringLiteral("precompiled header reused"))
                 && third.out.contains(QStringLiteral("generated_framework_runtime.cpp unchanged, object reused")),
             qPrintable(third.out));
}

// A first build that finds the prepared objects of the build tree (NARVO_OBJECT_SEED here)
// compiles only the user's own units, whatever controls its window has: the runtime's object and
// the precompiled header are taken from them, and the set stays as it was.
// Made once, as scripts/prepare-objects.sh makes them: a new window program, without controls,
// built, changed by a line and built again, which has its header precompiled. Empty when that
// failed.
QString TestHostileBuild::preparedObjects()
{
    if (!m_prepared.isEmpty())
        return m_prepared;
    const QString prepared = m_dir.filePath(QStringLiteral("prepared-objects"));
    const auto restore = qScopeGuard([] {
        qunsetenv("NARVO_OBJECT_CACHE");
        qunsetenv("NARVO_OBJECT_SEED");
    });
    qputenv("NARVO_OBJECT_CACHE", QFile::encodeName(prepared));
    qunsetenv("NARVO_OBJECT_SEED");
    if (runNarvoc({QStringLiteral("new"), m_dir.path(), QStringLiteral("prepared-first")}).exitCode != 0)
        return QString();
    const QString first = m_dir.filePath(QStringLiteral("prepared-first"));
    if (build(first).exitCode != 0)
        return QString();
    const QByteArray firstMain = readFile(first + QStringLiteral("/source/main.nc"));
    writeFile(first + QStringLiteral("/source/main.nc"), firstMain + "\n函数 预备() 整数 {\n    返回 1\n}\n");
    if (build(first).exitCode != 0)
        return QString();
    m_prepared = prepared;
    return m_prepared;
}

void TestHostileBuild::preparedObjectsLeaveOnlyTheUsersUnits()
{
    const QString log = m_dir.filePath(QStringLiteral("tools.log"));
    const auto restore = qScopeGuard([] {
        qunsetenv("NARVO_OBJECT_CACHE");
        qunsetenv("NARVO_OBJECT_SEED");
    });
    const QString prepared = preparedObjects();
    QVERIFY(!prepared.isEmpty());
    const QStringList preparedEntries = QDir(prepared).entryList(QDir::Files);

    // The user's window has a button and a list box, which the prepared program's has not.
    qputenv("NARVO_OBJECT_CACHE", QFile::encodeName(m_dir.filePath(QStringLiteral("user-objects"))));
    qputenv("NARVO_OBJECT_SEED", QFile::encodeName(prepared));
    QCOMPARE(runNarvoc({QStringLiteral("new"), m_dir.path(), QStringLiteral("prepared-second")}).exitCode, 0);
    const QString second = m_dir.filePath(QStringLiteral("prepared-second"));
    const QString window = second + QStringLiteral("/ui/主窗口.nui");
    QJsonObject design = QJsonDocument::fromJson(readFile(window)).object();
    QJsonArray components = design.value(QStringLiteral("components")).toArray();
    for (const auto &control : {std::make_pair(4, "按钮1"), std::make_pair(13, "列表框1")}) {
        const QString name = QString::fromUtf8(control.second);
        components.append(QJsonObject{{QStringLiteral("id"), name}, {QStringLiteral("originalName"), name},
                                      {QStringLiteral("type"), control.first}, {QStringLiteral("x"), 20},
                                      {QStringLiteral("y"), 20 + 60 * components.size()}, {QStringLiteral("width"), 120},
                                      {QStringLiteral("height"), 40}, {QStringLiteral("locked"), false},
                                      {QStringLiteral("properties"), QJsonObject{{QStringLiteral("name"), name}}},
                                      {QStringLiteral("eventHandlers"), QJsonObject()}});
    }
    design.insert(QStringLiteral("components"), components);
    writeFile(window, QJsonDocument(design).toJson());
    writeFile(second + QStringLiteral("/source/main.nc"), "函数 主窗口.创建完毕() {\n    输出(\"用户的程序\")\n}\n");
    QFile::remove(log);
    const NarvocRun run = build(second);
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QStringList compiles;
    for (const QString &line : QString::fromUtf8(readFile(log)).split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String(" -c ")) || line.contains(QLatin1String(" -S ")))
            compiles.append(line);
    }
    const QString said = run.out + QLatin1Char('\n') + compiles.join(QLatin1Char('\n'));
    QVERIFY2(!compiles.isEmpty() && !compiles.join(QLatin1Char('\n')).contains(QLatin1String("generated_framework_runtime")),
             qPrintable(said));
    QVERIFY2(run.out.contains(QStringLiteral("[G++] generated_framework_runtime.cpp unchanged, object reused"))
                 && run.out.contains(QStringLiteral("precompiled header reused")),
             qPrintable(said));
    QCOMPARE(QDir(prepared).entryList(QDir::Files), preparedEntries);
}

// The builds a new user makes next: the template run first, then its first handler and a
// function; a window laid out by the flex layout. With the prepared objects neither compiles the
// runtime or precompiles a header: every unit reads the lean header the prepared set holds (the
// title bar's GDI+ drawing is the runtime's, and the layout kit is in every runtime).
void TestHostileBuild::firstHandlerAndFlexLayoutFindTheirHeaderPrepared()
{
    const QString log = m_dir.filePath(QStringLiteral("tools.log"));
    const auto restore = qScopeGuard([] {
        qunsetenv("NARVO_OBJECT_CACHE");
        qunsetenv("NARVO_OBJECT_SEED");
    });
    const QString prepared = preparedObjects();
    QVERIFY(!prepared.isEmpty());
    qputenv("NARVO_OBJECT_SEED", QFile::encodeName(prepared));
    qputenv("NARVO_OBJECT_CACHE", QFile::encodeName(m_dir.filePath(QStringLiteral("handler-objects"))));
    QCOMPARE(runNarvoc({QStringLiteral("new"), m_dir.path(), QStringLiteral("handler-later")}).exitCode, 0);
    const QString handlerLater = m_dir.filePath(QStringLiteral("handler-later"));
    QCOMPARE(build(handlerLater).exitCode, 0);
    const QString main = handlerLater + QStringLiteral("/source/main.nc");
    writeFile(main, readFile(main) + "\n函数 主窗口.创建完毕() {\n    输出(\"一\")\n}\n函数 测试() 整数 {\n    返回 1\n}\n");

    QCOMPARE(runNarvoc({QStringLiteral("new"), m_dir.path(), QStringLiteral("flex-first")}).exitCode, 0);
    const QString flex = m_dir.filePath(QStringLiteral("flex-first"));
    const QString window = flex + QStringLiteral("/ui/主窗口.nui");
    QJsonObject design = QJsonDocument::fromJson(readFile(window)).object();
    QJsonArray components = design.value(QStringLiteral("components")).toArray();
    QJsonObject windowRecord = components.at(0).toObject();
    QJsonObject windowProperties = windowRecord.value(QStringLiteral("properties")).toObject();
    windowProperties.insert(QStringLiteral("flexLayout"), true);
    windowRecord.insert(QStringLiteral("properties"), windowProperties);
    components.replace(0, windowRecord);
    for (const char *button : {"按钮1", "按钮2"}) {
        const QString name = QString::fromUtf8(button);
        components.append(QJsonObject{{QStringLiteral("id"), name}, {QStringLiteral("originalName"), name},
                                      {QStringLiteral("type"), 4}, {QStringLiteral("x"), 20},
                                      {QStringLiteral("y"), 20 + 60 * components.size()}, {QStringLiteral("width"), 120},
                                      {QStringLiteral("height"), 40}, {QStringLiteral("locked"), false},
                                      {QStringLiteral("properties"),
                                       QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("flexGrow"), 1}}},
                                      {QStringLiteral("eventHandlers"), QJsonObject()}});
    }
    design.insert(QStringLiteral("components"), components);
    writeFile(window, QJsonDocument(design).toJson());

    // The handler's build finds the template's first build in the user's cache; the flex
    // program's is a first build, on an empty cache of its own.
    for (const QString &project : {handlerLater, flex}) {
        if (project == flex)
            qputenv("NARVO_OBJECT_CACHE", QFile::encodeName(m_dir.filePath(QStringLiteral("flex-objects"))));
        QFile::remove(log);
        const NarvocRun run = build(project);
        QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
        const QStringList lines = QString::fromUtf8(readFile(log)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QStringList compiles;
        for (const QString &line : lines) {
            if (line.contains(QLatin1String(" -c ")) || line.contains(QLatin1String(" -S ")) || line.contains(QLatin1String("c++-header")))
                compiles.append(line);
        }
        const QString said = project + QLatin1Char('\n') + run.out + QLatin1Char('\n') + compiles.join(QLatin1Char('\n'));
        QVERIFY2(!compiles.isEmpty(), qPrintable(said));
        for (const QString &line : qAsConst(compiles)) {
            QVERIFY2(!line.contains(QLatin1String("c++-header")) && !line.contains(QLatin1String("generated_framework_runtime.cpp"))
                         && !line.contains(QLatin1String("generated_framework_pch.h"))
                         && line.contains(QLatin1String("generated_framework_lean.h")),
                     qPrintable(said));
        }
    }
}

// Two first builds started together that miss one object (the runtime's) compile it once: one
// makes it, the other waits for that and takes it (the cache's lock). The lock is held by this
// test first, as by a third build making the object, until both builds have come that far.
void TestHostileBuild::buildsStartedTogetherMakeAnObjectOnce()
{
    const QString log = m_dir.filePath(QStringLiteral("tools.log"));
    qputenv("NARVO_OBJECT_CACHE", QFile::encodeName(m_dir.filePath(QStringLiteral("together-objects"))));
    const auto restore = qScopeGuard([] { qunsetenv("NARVO_OBJECT_CACHE"); });
    const auto logLines = [&](const char *kind) {
        QStringList lines;
        for (const QString &line : QString::fromUtf8(readFile(log)).split(QLatin1Char('\n'))) {
            const bool resource = line.startsWith(QLatin1String("-c 65001 -i "));
            const bool runtime = line.contains(QLatin1String("generated_framework_runtime.cpp"))
                                 && (line.contains(QLatin1String(" -c ")) || line.contains(QLatin1String(" -S ")));
            if (qstrcmp(kind, "resource") == 0 ? resource : runtime)
                lines.append(line);
        }
        return lines;
    };
    QStringList projects;
    for (const char *name : {"together-0", "together-1", "together-2"}) {
        QCOMPARE(runNarvoc({QStringLiteral("new"), m_dir.path(), QLatin1String(name)}).exitCode, 0);
        projects.append(m_dir.filePath(QLatin1String(name)));
    }
    // The first program makes the runtime's object (its name is what the tool was told to write,
    // before ".part-"), which then goes from the cache again.
    QFile::remove(log);
    QCOMPARE(build(projects.at(0)).exitCode, 0);
    const QStringList made = logLines("runtime");
    QCOMPARE(made.size(), 1);
    QString entry = made.first().section(QStringLiteral(" -o "), 1).section(QLatin1Char(' '), 0, 0);
    entry.truncate(entry.indexOf(QLatin1String(".part-")));
    QVERIFY2(QFileInfo(entry).isFile(), qPrintable(made.first()));
    QVERIFY(QFile::remove(entry) && QFile::remove(entry + QStringLiteral(".sum")));

    QLockFile held(entry + QStringLiteral(".lock"));
    held.setStaleLockTime(0);
    QVERIFY(held.tryLock(0));
    QFile::remove(log);
    QProcess builds[2];
    QString said[2];
    for (int i = 0; i < 2; ++i)
        builds[i].start(TestPlaces::narvoc(), {QStringLiteral("build"), projects.at(i + 1)});
    const auto waiting = [&] {
        int count = 0;
        for (int i = 0; i < 2; ++i) {
            said[i] += QString::fromUtf8(builds[i].readAllStandardOutput());
            count += said[i].contains(QStringLiteral("is being made by another build: waiting for it")) ? 1 : 0;
        }
        return count;
    };
    // Each comes to the runtime's object and waits for the build that holds it, making nothing.
    QTRY_COMPARE_WITH_TIMEOUT(waiting(), 2, TestTime::toolRun());
    QVERIFY2(logLines("runtime").isEmpty(), qPrintable(logLines("runtime").join(QLatin1Char('\n'))));
    held.unlock();
    for (int i = 0; i < 2; ++i) {
        QVERIFY(builds[i].waitForFinished(TestTime::toolRun()));
        QVERIFY2(builds[i].exitCode() == 0, qPrintable(said[i] + builds[i].readAllStandardOutput() + builds[i].readAllStandardError()));
    }
    // Each compiled its own resources (their names differ).
    QCOMPARE(logLines("resource").size(), 2);
    QVERIFY2(logLines("runtime").size() == 1, qPrintable(logLines("runtime").join(QLatin1Char('\n'))));
    QVERIFY(QFileInfo(entry).isFile());
}

// A build killed outright takes its tools with it: what g++ started does not go on writing.
void TestHostileBuild::killedBuildEndsItsTools()
{
    const QString tools = m_dir.filePath(QStringLiteral("slow-tools"));
    const QString pidFile = m_dir.filePath(QStringLiteral("tool.pid"));
    writeFile(tools + QStringLiteral("/x86_64-w64-mingw32-windres"), fakeTool);
    writeFile(tools + QStringLiteral("/x86_64-w64-mingw32-g++"),
              QStringLiteral("#!/bin/sh\nsleep 300 &\necho $! > '%1'\nwait\n").arg(pidFile).toUtf8());
    for (const char *name : {"x86_64-w64-mingw32-windres", "x86_64-w64-mingw32-g++"})
        QFile::setPermissions(tools + QLatin1Char('/') + QLatin1String(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString lone = m_dir.filePath(QStringLiteral("killed/程序.nc"));
    writeFile(lone, QByteArray(program).replace("你好", "被终止"));

    QProcess narvoc;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NARVO_MINGW_PREFIX"), tools + QStringLiteral("/x86_64-w64-mingw32-"));
    narvoc.setProcessEnvironment(environment);
    narvoc.start(TestPlaces::narvoc(), {QStringLiteral("build"), lone});
    QTRY_VERIFY_WITH_TIMEOUT(readFile(pidFile).trimmed().toInt() > 0, 60000);
    const QByteArray toolPid = readFile(pidFile).trimmed();
    ::kill(pid_t(narvoc.processId()), SIGKILL);
    QVERIFY(narvoc.waitForFinished(10000));
    // Gone, or a zombie waiting for its reaper.
    const auto running = [&] {
        const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(toolPid)));
        return !stat.isEmpty() && !stat.contains(") Z ");
    };
    QTRY_VERIFY_WITH_TIMEOUT(!running(), 20000);
}

namespace {

// Every file under folder by its path inside: its size, time to the nanosecond and SHA-1.
QMap<QString, QString> snapshot(const QString &folder)
{
    QMap<QString, QString> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat status;
        ::lstat(QFile::encodeName(path).constData(), &status);
        files.insert(path.mid(folder.size()), QStringLiteral("%1 %2.%3 %4")
                                                  .arg(status.st_size)
                                                  .arg(status.st_mtim.tv_sec)
                                                  .arg(status.st_mtim.tv_nsec)
                                                  .arg(QString::fromLatin1(QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha1).toHex())));
    }
    return files;
}

bool changeOwner(const QString &path, uint owner, uint group)
{
    return ::lchown(QFile::encodeName(path).constData(), owner, group) == 0;
}

bool changeMode(const QString &path, uint mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// Bytes written over the middle of a file, where the quick check of a large entry does not look.
bool damage(const QString &path)
{
    QFile file(path);
    return file.size() > 2 * 1024 * 1024 && file.open(QIODevice::ReadWrite) && file.seek(40000) && file.write("DAMAGED") == 7;
}

// A user (uid and gid) this machine does not have.
constexpr uint unusedId = 65533;
// Objects larger than the size up to which the quick check reads an entry whole.
const QByteArray largeObjects = "3000000";

} // namespace

// A prepared set (NARVO_OBJECT_SEED) that anybody but the user or root could have written is
// refused whole, said once, and the build goes on without it; an entry that is no regular file,
// or not the file its record was made of, is not taken. root's set, also one made with umask 002,
// serves root.
void TestHostileBuild::untrustedSeedsAreRefused()
{
    const QString seedTemplate = m_dir.filePath(QStringLiteral("seed-template"));
    const auto restore = qScopeGuard([] {
        for (const char *name : {"NARVO_OBJECT_CACHE", "NARVO_OBJECT_SEED", "FAKE_TOOL_PAD"})
            qunsetenv(name);
    });
    qputenv("FAKE_TOOL_PAD", largeObjects);
    qputenv("NARVO_OBJECT_CACHE", QFile::encodeName(seedTemplate));
    QCOMPARE(build(newWindowProject(QStringLiteral("seed-maker"))).exitCode, 0);
    const QString runtime = QFileInfo(loggedRuntimeEntry()).fileName();
    QVERIFY2(QFileInfo(seedTemplate + QLatin1Char('/') + runtime).size() > 3000000, qPrintable(runtime));

    const struct
    {
        const char *set_up;
        const char *spoiled;  // the file or folder spoilt, in the set
        std::function<bool(const QString &)> spoil;
        bool taken;
        const char *refusal;  // the reason said, when the set is refused
        const char *through = "";  // a link of another user the set is named through, refused on the way
    } rows[] = {
        {"root's set", "", [](const QString &) { return true; }, true, ""},
        {"root's set made with umask 002", "",
         [&](const QString &seed) {
             bool changed = changeMode(seed, 0775);
             for (const QString &name : QDir(seed).entryList(QDir::Files))
                 changed = changed && changeMode(seed + QLatin1Char('/') + name, 0664);
             return changed;
         },
         true, ""},
        {"the set of another user", "", [](const QString &seed) { return changeOwner(seed, unusedId, unusedId); }, false, "属于其他用户"},
        {"the set writable by all", "", [](const QString &seed) { return changeMode(seed, 0777); }, false, "其他用户可写"},
        {"the set writable by a group of others", "",
         [](const QString &seed) { return changeOwner(seed, 0, unusedId) && changeMode(seed, 0775); }, false, "同组的其他用户可写"},
        {"an entry of another user", "ENTRY", [](const QString &entry) { return changeOwner(entry, unusedId, 0); }, false, "属于其他用户"},
        {"a record of another user", "ENTRY.sum", [](const QString &record) { return changeOwner(record, unusedId, 0); }, false, "属于其他用户"},
        {"an entry writable by all", "ENTRY", [](const QString &entry) { return changeMode(entry, 0666); }, false, "其他用户可写"},
        {"an entry another user may write by its ACL", "ENTRY", [](const QString &entry) { return TestFiles::grantWriteByAcl(entry, unusedId); },
         false, "访问控制列表（ACL）允许其他用户写入"},
        {"root's set named through another user's link", "",
         [](const QString &seed) {
             const QByteArray named = QFile::encodeName(seed + QStringLiteral("-named"));
             return QFile::link(seed, QFile::decodeName(named)) && ::lchown(named.constData(), unusedId, unusedId) == 0;
         },
         false, "属于其他用户", "-named"},
        {"an entry that is a link", "ENTRY",
         [](const QString &entry) { return QFile::rename(entry, entry + QStringLiteral(".real")) && QFile::link(entry + QStringLiteral(".real"), entry); },
         false, ""},
        {"an entry damaged inside", "ENTRY", [](const QString &entry) { return damage(entry); }, false, ""},
    };
    int setUp = 0;
    for (const auto &row : rows) {
        const QString seed = m_dir.filePath(QStringLiteral("seed-%1").arg(setUp++));
        QVERIFY(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), seedTemplate, seed}) == 0);
        const QString spoiled = QString::fromUtf8(row.spoiled).replace(QStringLiteral("ENTRY"), runtime);
        const QString spoiledPath = spoiled.isEmpty() ? seed : seed + QLatin1Char('/') + spoiled;
        QVERIFY2(row.spoil(spoiledPath), row.set_up);
        const QString named = seed + QLatin1String(row.through);
        qputenv("NARVO_OBJECT_SEED", QFile::encodeName(named));
        qputenv("NARVO_OBJECT_CACHE", QFile::encodeName(seed + QStringLiteral("-user")));
        QFile::remove(m_dir.filePath(QStringLiteral("tools.log")));
        const NarvocRun run = build(newWindowProject(QStringLiteral("seeded-%1").arg(setUp)));
        const QString said = QLatin1String(row.set_up) + QStringLiteral(": ") + run.out + run.err;
        QVERIFY2(run.exitCode == 0, qPrintable(said));
        QVERIFY2(run.out.contains(QStringLiteral("generated_framework_runtime.cpp unchanged, object reused")) == row.taken
                     && loggedRuntimeCompiles().isEmpty() == row.taken,
                 qPrintable(said));
        const QString refusal = QString::fromUtf8(row.refusal);
        QVERIFY2(run.out.count(QStringLiteral("已拒绝整个预备对象集")) == (refusal.isEmpty() ? 0 : 1), qPrintable(said));
        if (!refusal.isEmpty())
            QVERIFY2(run.out.contains(QStringLiteral("预备对象 %1 %2，已拒绝整个预备对象集 %3").arg(*row.through ? named : spoiledPath, refusal, named)),
                     qPrintable(said));
    }
}

// Builds from root's own set (root's builds from root's set) leave every file of it as it was,
// its time included: what is taken is linked, and marked used on the user's own record.
void TestHostileBuild::seedEntriesStayAsTheyWere()
{
    const QString seed = m_dir.filePath(QStringLiteral("kept-seed"));
    const QString cache = m_dir.filePath(QStringLiteral("kept-user"));
    const auto restore = qScopeGuard([] {
        qunsetenv("NARVO_OBJECT_CACHE");
        qunsetenv("NARVO_OBJECT_SEED");
    });
    qputenv("NARVO_OBJECT_CACHE", QFile::encodeName(seed));
    QCOMPARE(build(newWindowProject(QStringLiteral("kept-maker"))).exitCode, 0);
    const QString runtime = QFileInfo(loggedRuntimeEntry()).fileName();
    const QMap<QString, QString> before = snapshot(seed);
    QVERIFY(before.contains(QLatin1Char('/') + runtime));

    qputenv("NARVO_OBJECT_SEED", QFile::encodeName(seed));
    qputenv("NARVO_OBJECT_CACHE", QFile::encodeName(cache));
    const QString project = newWindowProject(QStringLiteral("kept-user"));
    for (int round = 0; round < 2; ++round) {
        // Changed, so that the second build takes the objects again, from the user's cache.
        writeFile(project + QStringLiteral("/source/main.nc"), QStringLiteral("函数 主窗口.创建完毕() {\n    输出(\"%1\")\n}\n").arg(round).toUtf8());
        const NarvocRun run = build(project);
        QVERIFY2(run.exitCode == 0 && run.out.contains(QStringLiteral("generated_framework_runtime.cpp unchanged, object reused")),
                 qPrintable(run.out + run.err));
        QCOMPARE(snapshot(seed), before);
    }
    struct stat seeded;
    struct stat taken;
    QCOMPARE(::stat(QFile::encodeName(seed + QLatin1Char('/') + runtime).constData(), &seeded), 0);
    QCOMPARE(::stat(QFile::encodeName(cache + QLatin1Char('/') + runtime).constData(), &taken), 0);
    QCOMPARE(taken.st_ino, seeded.st_ino);
}

// An object of the cache damaged where the quick check does not look fails the split link; the
// program built as one file then, the objects of that link leave the cache, and the next build
// links split again. A program whose own code does not link drops nothing.
void TestHostileBuild::damagedObjectsGoAfterTheOneFileBuild()
{
    const QString cache = m_dir.filePath(QStringLiteral("damaged-objects"));
    const auto restore = qScopeGuard([] {
        qunsetenv("NARVO_OBJECT_CACHE");
        qunsetenv("FAKE_TOOL_PAD");
    });
    qputenv("NARVO_OBJECT_CACHE", QFile::encodeName(cache));
    qputenv("FAKE_TOOL_PAD", largeObjects);
    const QString project = newWindowProject(QStringLiteral("damaged"));
    QCOMPARE(build(project).exitCode, 0);
    const QString runtime = loggedRuntimeEntry();
    QVERIFY(damage(runtime));
    const QString source = project + QStringLiteral("/source/main.nc");
    const QString dropped = QStringLiteral("个缓存对象已从对象缓存中移除，下次构建重新编译");

    writeFile(source, "函数 主窗口.创建完毕() {\n    输出(\"一\")\n}\n");
    const NarvocRun healed = build(project);
    QVERIFY2(healed.exitCode == 0 && healed.out.contains(QStringLiteral("分离编译失败，改为单文件编译"))
                 && healed.out.contains(dropped),
             qPrintable(healed.out + healed.err));
    QVERIFY(!QFileInfo::exists(runtime));

    writeFile(source, "函数 主窗口.创建完毕() {\n    输出(\"二\")\n}\n");
    QFile::remove(m_dir.filePath(QStringLiteral("tools.log")));
    const NarvocRun next = build(project);
    QVERIFY2(next.exitCode == 0 && !next.out.contains(QStringLiteral("分离编译失败")) && loggedRuntimeCompiles().size() == 1,
             qPrintable(next.out + next.err));

    writeFile(source, "函数 主窗口.创建完毕() {\n    输出(\"NOLINK\")\n}\n");
    const NarvocRun failing = build(project);
    QVERIFY2(failing.exitCode == 1 && failing.out.contains(QStringLiteral("分离编译失败，改为单文件编译")) && !failing.out.contains(dropped),
             qPrintable(failing.out + failing.err));
    QVERIFY(QFileInfo(runtime).isFile());
}

// A lock that is a FIFO or a link (beside a cache entry, or the build folder's) is no lock: it is
// removed, the link itself, and the build goes on at once. One that cannot be removed (a folder)
// is built without, for an entry, and refused with its name, for the build folder.
void TestHostileBuild::oddLocksEndAtOnce()
{
    const QString cache = m_dir.filePath(QStringLiteral("lock-objects"));
    const auto restore = qScopeGuard([] { qunsetenv("NARVO_OBJECT_CACHE"); });
    qputenv("NARVO_OBJECT_CACHE", QFile::encodeName(cache));
    QCOMPARE(build(newWindowProject(QStringLiteral("lock-maker"))).exitCode, 0);
    const QString runtime = loggedRuntimeEntry();
    const QString victim = m_dir.filePath(QStringLiteral("lock-victim.txt"));
    writeFile(victim, "precious\n");
    const std::function<bool(const QString &)> fifo = [](const QString &lock) { return ::mkfifo(QFile::encodeName(lock).constData(), 0600) == 0; };
    const std::function<bool(const QString &)> link = [&](const QString &lock) { return QFile::link(victim, lock); };
    const std::function<bool(const QString &)> folder = [](const QString &lock) { return QDir().mkpath(lock); };
    const struct
    {
        const char *name;
        bool entry;  // the entry's lock, else the build folder's
        std::function<bool(const QString &)> make;
        int exitCode;
        const char *said;
    } rows[] = {
        {"entry-fifo", true, fifo, 0, ""},
        {"entry-link", true, link, 0, ""},
        {"entry-folder", true, folder, 0, ".o.lock is no file and cannot be removed: made without a lock"},
        {"folder-fifo", false, fifo, 0, ""},
        {"folder-link", false, link, 0, ""},
        {"folder-folder", false, folder, 1, "无法锁定构建目录：LOCK 不是文件且无法移除"},
    };
    for (const auto &row : rows) {
        const QString project = newWindowProject(QStringLiteral("lock-") + QLatin1String(row.name));
        const QByteArray key = QDir::cleanPath(project + QStringLiteral("/build/x64/release")).toUtf8();
        const QString privateFolder = m_tmp + QStringLiteral("/narvodesk-build-%1/").arg(::getuid())
                                      + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
        const QString lock = row.entry ? runtime + QStringLiteral(".lock") : privateFolder + QStringLiteral("/build.lock");
        QVERIFY(QDir().mkpath(QFileInfo(lock).absolutePath()));
        if (row.entry) {
            QFile::remove(runtime);
            QFile::remove(runtime + QStringLiteral(".sum"));
        }
        QVERIFY2(row.make(lock), row.name);
        const NarvocRun run = build(project);
        const QString said = QLatin1String(row.name) + QStringLiteral(": ") + run.out + run.err;
        QVERIFY2(run.exitCode == row.exitCode && (run.out + run.err).contains(QString::fromUtf8(row.said).replace(QStringLiteral("LOCK"), lock)),
                 qPrintable(said));
        QCOMPARE(readFile(victim), QByteArray("precious\n"));
        QDir(lock).removeRecursively();
    }
}

// With TMPDIR naming a folder that is not there, the private build root is the cache folder's:
// nothing is made at the top of the file system.
void TestHostileBuild::missingTemporaryFolderMakesNothingAtTheTop()
{
    // Where the build folder of this lone file would be made at the top; another program on the
    // machine may well make the root itself (the name is every build's).
    const QString top = QStringLiteral("/narvodesk-build-%1/NQ_IDE_Build").arg(::getuid());
    const auto madeAtTheTop = [&] { return QDir(top).entryList({QStringLiteral("程序-*")}, QDir::Dirs); };
    const QStringList before = madeAtTheTop();
    qputenv("TMPDIR", QFile::encodeName(m_dir.filePath(QStringLiteral("missing"))));
    const auto restore = qScopeGuard([&] { qputenv("TMPDIR", QFile::encodeName(m_tmp)); });
    const QString lone = m_dir.filePath(QStringLiteral("no-temporary/程序.nc"));
    writeFile(lone, program);
    const NarvocRun run = build(lone);
    QVERIFY2(run.out.trimmed().section(QStringLiteral("成功: "), -1).startsWith(m_dir.filePath(QStringLiteral("cache/narvodesk-build/"))), qPrintable(run.out));
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QVERIFY2(run.out.contains(QStringLiteral("没有可用的临时文件夹，改用 %1").arg(m_dir.filePath(QStringLiteral("cache/narvodesk-build")))),
             qPrintable(run.out));
    QCOMPARE(madeAtTheTop(), before);
}

QTEST_GUILESS_MAIN(TestHostileBuild)
#include "tst_hostilebuild.moc"
