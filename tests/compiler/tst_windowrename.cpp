// A window's rename and its one name, without the GUI. A rename stopped at each of its steps (as a
// kill would stop it) and then opened (by the project loader) or built (by narvoc build) leaves a
// project with all the new names that builds; a rename whose project file cannot be written puts
// every file back before it says so. And the checks know a window by the name the project lists:
// a design file whose window record still carries an old name does not make that name a window.
// The tool chain is a stand-in that writes what it is asked to write, so a build takes a moment.

#include "NarvocProcess.h"
#include "ProjectCreation.h"
#include "ProjectInfo.h"
#include "ProjectManager.h"
#include "TestFiles.h"
#include "WholeFile.h"
#include "WindowRename.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

namespace {

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A stand-in for g++ and windres: writes its "-o" file.
const char fakeTool[] = "#!/bin/sh\n"
                        "out=\"\"; prev=\"\"\n"
                        "for a in \"$@\"; do [ \"$prev\" = \"-o\" ] && out=\"$a\"; prev=\"$a\"; done\n"
                        "[ -n \"$out\" ] || exit 1\n"
                        "echo \"MZ stand-in\" > \"$out\"\n";

// The window record names of a design file (its kind-0 records' ids).
QStringList windowRecordIds(const QString &path)
{
    QStringList ids;
    const QJsonArray components = QJsonDocument::fromJson(readText(path).toUtf8()).object().value(QStringLiteral("components")).toArray();
    for (const QJsonValue &component : components) {
        if (component.toObject().value(QStringLiteral("type")).toInt(0) == 0)
            ids.append(component.toObject().value(QStringLiteral("id")).toString());
    }
    return ids;
}

const QString kOld = QStringLiteral("设置窗口");
const QString kNew = QStringLiteral("选项窗口");

} // namespace

class TestWindowRename : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_projects = 0;

    // A standard project with a second window 设置窗口 whose handlers stand in its own code file
    // and in main.nc; returns its folder.
    QString projectWithSecondWindow()
    {
        NQ::ProjectInfo info;
        info.name = QStringLiteral("P%1").arg(++m_projects);
        info.projectDir = m_dir.filePath(info.name);
        info.uiBackend = QStringLiteral("win32");
        QString error;
        if (!NQ::createProjectFiles(&info, &error))
            return QString();
        ProjectManager manager;
        if (!manager.openProject(info.projectDir + QLatin1Char('/') + info.name + QStringLiteral(".nqproj"))
            || !manager.addNewWindow(kOld) || manager.saveProject() != NQ::SaveOutcome::Saved)
            return QString();
        TestFiles::write(info.projectDir + QStringLiteral("/source/main.nc"),
                  QStringLiteral("函数 主窗口.创建完毕() {\n}\n\n函数 设置窗口.被关闭() {\n}\n").toUtf8());
        return info.projectDir;
    }

    // Which names the project on disk holds: "old" or "new" when every place says the same, else
    // what disagrees.
    static QString namesOnDisk(const QString &dir)
    {
        const QDir project(dir);
        NQ::ProjectInfo info;
        const QString projectFile = project.entryList({QStringLiteral("*.nqproj")}).value(0);
        if (!NQ::readProjectFile(project.filePath(projectFile), &info))
            return QStringLiteral("the project file is unreadable");
        QStringList places;
        const auto say = [&places](const QString &place, bool isNew) { places.append(place + (isNew ? QStringLiteral("=new") : QStringLiteral("=old"))); };
        for (const QString &name : {kOld, kNew}) {
            const bool isNew = name == kNew;
            if (QFileInfo::exists(project.filePath(QStringLiteral("ui/%1.nui").arg(name))))
                say(QStringLiteral("window file"), isNew);
            if (QFileInfo::exists(project.filePath(QStringLiteral("source/%1.nc").arg(name))))
                say(QStringLiteral("code file"), isNew);
            if (info.windowFiles.contains(QStringLiteral("ui/%1.nui").arg(name)))
                say(QStringLiteral("project's window"), isNew);
            if (info.sourceFiles.contains(QStringLiteral("source/%1.nc").arg(name)))
                say(QStringLiteral("project's code"), isNew);
            if (readText(project.filePath(QStringLiteral("source/main.nc"))).contains(QStringLiteral("函数 %1.被关闭").arg(name)))
                say(QStringLiteral("main.nc header"), isNew);
            if (readText(project.filePath(QStringLiteral("source/%1.nc").arg(name))).contains(QStringLiteral("函数 %1.创建完毕").arg(name)))
                say(QStringLiteral("own header"), isNew);
            if (windowRecordIds(project.filePath(QStringLiteral("ui/%1.nui").arg(name))).contains(name))
                say(QStringLiteral("window record"), isNew);
        }
        if (QFileInfo::exists(NQ::windowRenameRecordPath(dir)))
            places.append(QStringLiteral("rename record left"));
        if (places.size() == 7 && places.filter(QStringLiteral("=old")).size() == 7)
            return QStringLiteral("old");
        if (places.size() == 7 && places.filter(QStringLiteral("=new")).size() == 7)
            return QStringLiteral("new");
        return places.join(QStringLiteral(", "));
    }

    static NarvocRun build(const QString &dir) { return runNarvoc({QStringLiteral("build"), dir}, 120000); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("settings")));
        const QString tools = m_dir.filePath(QStringLiteral("tools"));
        for (const char *name : {"x86_64-w64-mingw32-g++", "x86_64-w64-mingw32-windres"}) {
            TestFiles::write(tools + QLatin1Char('/') + QLatin1String(name), fakeTool);
            QFile::setPermissions(tools + QLatin1Char('/') + QLatin1String(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // The child narvoc processes inherit these.
        QDir().mkpath(m_dir.filePath(QStringLiteral("tmp")));
        qputenv("TMPDIR", QFile::encodeName(m_dir.filePath(QStringLiteral("tmp"))));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("cache"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
        qputenv("NARVO_MINGW_PREFIX", QFile::encodeName(tools + QStringLiteral("/x86_64-w64-mingw32-")));
    }

    // A stop before each step of the rename, as a kill there would leave the project; the next
    // open (by the project loader) or build (by narvoc) completes it.
    void aStoppedRenameIsCompleted_data()
    {
        QTest::addColumn<QString>("stop");
        QTest::addColumn<bool>("openFirst");
        QTest::newRow("before the record") << "record" << true;
        QTest::newRow("before the window file moves") << "window" << false;
        QTest::newRow("before the code file moves") << "code" << true;
        QTest::newRow("before the window record is named") << "name" << false;
        QTest::newRow("before the project file") << "project" << true;
        QTest::newRow("before the first code file's headers") << "headers 1" << false;
        QTest::newRow("before the second code file's headers") << "headers 2" << true;
        QTest::newRow("before the record goes") << "done" << false;
        QTest::newRow("not stopped") << "" << true;
    }
    void aStoppedRenameIsCompleted()
    {
        QFETCH(QString, stop);
        QFETCH(bool, openFirst);
        const QString dir = projectWithSecondWindow();
        QVERIFY(!dir.isEmpty());
        QCOMPARE(namesOnDisk(dir), QStringLiteral("old"));
        QVERIFY(build(dir).exitCode == 0);
        {
            ProjectManager manager;
            QVERIFY(manager.openProject(QDir(dir).filePath(QFileInfo(dir).fileName() + QStringLiteral(".nqproj"))));
            QStringList stepsSeen;
            NQ::setWindowRenameStopForTesting([&](const QString &step) {
                stepsSeen.append(step);
                return step == stop;
            });
            const QStringList headerFiles{QDir(dir).filePath(QStringLiteral("source/main.nc")),
                                          QDir(dir).filePath(QStringLiteral("source/设置窗口.nc"))};
            const bool renamed = manager.renameWindowFile(kOld, kNew, headerFiles);
            NQ::setWindowRenameStopForTesting(nullptr);
            QCOMPARE(renamed, stop.isEmpty());
            if (stop.isEmpty())
                QCOMPARE(stepsSeen, QStringList({"record", "window", "code", "name", "project", "headers 1", "headers 2", "done"}));
        }
        // Before the record was written nothing happened: the project keeps its old names.
        const QString expected = stop == QLatin1String("record") ? QStringLiteral("old") : QStringLiteral("new");
        if (openFirst) {
            ProjectManager reopened;
            QVERIFY(reopened.openProject(QDir(dir).filePath(QFileInfo(dir).fileName() + QStringLiteral(".nqproj"))));
            QCOMPARE(reopened.currentProject().windowFiles.contains(QStringLiteral("ui/%1.nui").arg(expected == QLatin1String("new") ? kNew : kOld)), true);
        }
        const NarvocRun run = build(dir);
        QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
        QCOMPARE(namesOnDisk(dir), expected);
    }

    // A rename whose project file cannot be written has every file back in place before the
    // error is said, and the project builds under its old names.
    void aFailedRenamePutsTheFilesBackBeforeSayingSo()
    {
        const QString dir = projectWithSecondWindow();
        QVERIFY(!dir.isEmpty());
        ProjectManager manager;
        const QString projectFile = QDir(dir).filePath(QFileInfo(dir).fileName() + QStringLiteral(".nqproj"));
        QVERIFY(manager.openProject(projectFile));
        QString stateWhenSaid;
        connect(&manager, &ProjectManager::errorOccurred, this, [&] { stateWhenSaid = namesOnDisk(dir); });
        NQ::failWholeFileWritesForTesting(projectFile);
        const bool renamed = manager.renameWindowFile(kOld, kNew, {QDir(dir).filePath(QStringLiteral("source/main.nc"))});
        NQ::failWholeFileWritesForTesting(QString());
        QVERIFY(!renamed);
        QCOMPARE(stateWhenSaid, QStringLiteral("old"));
        QCOMPARE(manager.currentProject().windowFiles.last(), QStringLiteral("ui/设置窗口.nui"));
        QVERIFY(build(dir).exitCode == 0);
    }

    // A window has the name its project lists: a design file whose window record carries another
    // name (a window renamed before the record followed) does not make that name a window of the
    // program. 载入 of the record's name is refused at its line; of the listed name, built.
    void theChecksKnowAWindowByItsListedName_data()
    {
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<bool>("builds");
        QTest::newRow("the record's old name") << kOld << false;
        QTest::newRow("the listed name") << kNew << true;
        QTest::newRow("the main window") << QStringLiteral("主窗口") << true;
    }
    void theChecksKnowAWindowByItsListedName()
    {
        QFETCH(QString, loaded);
        QFETCH(bool, builds);
        const QString dir = QStringLiteral(CASES_DIR "/windowname/project");
        QVERIFY(QFileInfo::exists(dir + QStringLiteral("/WN.nqproj")));
        // A copy, so that the build's outputs stay out of the sources.
        const QString copy = m_dir.filePath(QStringLiteral("windowname-%1").arg(++m_projects));
        QDirIterator files(dir, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            QByteArray bytes = readText(file).toUtf8();
            if (file.endsWith(QLatin1String("main.nc")))
                bytes.replace("载入(设置窗口)", QStringLiteral("载入(%1)").arg(loaded).toUtf8());
            TestFiles::write(copy + file.mid(dir.size()), bytes);
        }
        QCOMPARE(windowRecordIds(copy + QStringLiteral("/ui/选项窗口.nui")), QStringList{kOld});
        const NarvocRun run = build(copy);
        const QString said = run.out + run.err;
        QVERIFY2((run.exitCode == 0) == builds, qPrintable(said));
        if (!builds)
            QVERIFY2(said.contains(QRegularExpression(QStringLiteral("main\\.nc.*第 2 行.*设置窗口|第 2 行.*设置窗口"))), qPrintable(said));
    }
};

QTEST_MAIN(TestWindowRename)
#include "tst_windowrename.moc"
