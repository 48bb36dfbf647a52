/*
 * Exercises ProjectManager against real folders and compares its in-memory record, the files it
 * writes and the signals it emits. The tests share one temporary root, in which freshFolder()
 * hands out a new numbered folder, and one settings file that holds the recent list, so that list
 * carries over from test to test. initTestCase() has to run first because it redirects the
 * settings; Qt Test takes care of that. Most tests prepare a project with madeProject(), which
 * leaves nothing open, then open it in a manager of their own and check both the record and the
 * project file read back from disk. SignalLog checks the order of signals, while QSignalSpy checks
 * counts and arguments.
 */
#include "GoldenCases.h"
#include "ProjectCreation.h"
#include "ProjectManager.h"
#include "ProjectTemplates.h"
#include "SettingsKeys.h"
#include "TestFiles.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {


// Text that is not JSON, or whose root is an array, gives an empty object. A broken project file
// therefore shows up in the callers as missing values in a comparison, not as a parse error.
QJsonObject readJson(const QString &path)
{
    return QJsonDocument::fromJson(GoldenCases::readUtf8(path).toUtf8()).object();
}

// The order of the array is kept, so comparing the result with a list also checks the order of
// entries. A missing key gives an empty list, the same as an empty array.
QStringList jsonList(const QJsonObject &object, const QString &key)
{
    QStringList list;
    for (const QJsonValue &value : object.value(key).toArray())
        list.append(value.toString());
    return list;
}

// Builds the record a caller hands to createProject(). The project folder is the location plus the
// name: "/t" and "Demo" give "/t/Demo". The file lists stay unset, because filling them is the
// manager's part. The name is not checked here, so tests can pass an empty one or one with
// slashes.
NQ::ProjectInfo newRecord(const QString &location, const QString &name, const QString &backend = QStringLiteral("win32"))
{
    NQ::ProjectInfo info;
    info.name = name;
    info.projectDir = location + QLatin1Char('/') + name;
    info.uiBackend = backend;
    info.targetPlatform = QStringLiteral("x64");
    info.compiler = QStringLiteral("MSVC");
    info.version = QStringLiteral("1.0.0");
    return info;
}

// The names of the manager's signals in the order they arrive.
class SignalLog : public QObject
{
public:
    // Connects to the manager with this object as context, so the connections end with the log.
    // The manager lives in the same thread, which makes the calls direct: names grows in the order
    // of emission, and a test can compare it right after the call it checks.
    explicit SignalLog(ProjectManager *manager)
    {
        // A factory: the outer lambda takes a name and returns the slot that appends it. The slot
        // keeps the bare pointer, which stays valid because the names passed are string literals.
        // It takes no arguments, so it fits signals with any parameter list.
        const auto log = [this](const char *name) { return [this, name] { names.append(QString::fromUtf8(name)); }; };
        connect(manager, &ProjectManager::projectCreated, this, log("projectCreated"));
        connect(manager, &ProjectManager::projectOpened, this, log("projectOpened"));
        connect(manager, &ProjectManager::projectSaved, this, log("projectSaved"));
        // projectClosed is overloaded, so the overload must be picked explicitly. The two get
        // different names in the log because closing the last project emits both, and closing()
        // checks which comes first.
        connect(manager, QOverload<>::of(&ProjectManager::projectClosed), this, log("projectClosed()"));
        connect(manager, QOverload<QString>::of(&ProjectManager::projectClosed), this, log("projectClosed(dir)"));
        connect(manager, &ProjectManager::projectModified, this, log("projectModified"));
        connect(manager, &ProjectManager::activeProjectChanged, this, log("activeProjectChanged"));
        connect(manager, &ProjectManager::windowFileAdded, this, log("windowFileAdded"));
        connect(manager, &ProjectManager::windowFileRemoved, this, log("windowFileRemoved"));
        connect(manager, &ProjectManager::windowFileRenamed, this, log("windowFileRenamed"));
        connect(manager, &ProjectManager::mainWindowChanged, this, log("mainWindowChanged"));
        connect(manager, &ProjectManager::startupWindowChanged, this, log("startupWindowChanged"));
        connect(manager, &ProjectManager::fileAdded, this, log("fileAdded"));
        connect(manager, &ProjectManager::errorOccurred, this, log("errorOccurred"));
    }
    // Public so that a test can clear it between steps and compare the signals of one step alone.
    QStringList names;
};

} // namespace

// The project manager on real folders: creating, opening, saving, switching and closing projects,
// single files, windows and the recent list.
class TestProjectManager : public QObject
{
    Q_OBJECT

private:
    // Deletes the folder and its contents when the test object goes, so folders of earlier tests
    // stay on disk until the end of the run.
    QTemporaryDir m_root;
    // Raised before use, so the first folder is case1. Numbers are not reused, which keeps files
    // of one test, or of one data row, out of the next.
    int m_next = 0;

    // A fresh empty folder for one test.
    QString freshFolder()
    {
        const QString path = m_root.filePath(QStringLiteral("case%1").arg(++m_next));
        QDir().mkpath(path);
        return path;
    }

    // A project made by the manager and closed again; returns the project file.
    QString madeProject(const QString &location, const QString &name, const QString &backend = QStringLiteral("win32"))
    {
        // Local on purpose: the manager is gone when the function returns, so the caller's own
        // manager has to read the project from disk instead of finding it open.
        ProjectManager manager;
        // QVERIFY returns without a value and cannot be used in a function that returns a string.
        // A failure is passed on as an empty path, and the caller's next check fails.
        if (!manager.createProject(newRecord(location, name, backend)))
            return QString();
        // Folder and file both carry the name: location "/t" and name "Demo" give
        // "/t/Demo/Demo.nqproj".
        return location + QLatin1Char('/') + name + QLatin1Char('/') + name + QStringLiteral(".nqproj");
    }

private slots:
    void initTestCase()
    {
        // Everything below builds paths from this folder. When this check fails, Qt Test skips the
        // test functions, so nothing is written to a wrong place.
        QVERIFY(m_root.isValid());
        // The recent list goes to a settings file of the test, not the user's.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_root.filePath(QStringLiteral("settings")));
    }

    // Creates one project and follows it through the folders, the record, the project file, the
    // signals and the recent list, which must all agree.
    void createsTheProjectLayout()
    {
        // Neither "not" nor "yet" exists, so creation has to make the whole chain of parent
        // folders and not just the project folder.
        const QString location = freshFolder() + QStringLiteral("/not/yet");
        ProjectManager manager;
        SignalLog log(&manager);
        QSignalSpy created(&manager, &ProjectManager::projectCreated);
        QVERIFY(manager.createProject(newRecord(location, QStringLiteral("Demo"))));

        const QString dir = location + QStringLiteral("/Demo");
        // Passing the folder name as the message tells which of the four is missing when the check
        // fails.
        for (const char *folder : {"source", "ui", "resource", "output"})
            QVERIFY2(QFileInfo(dir + QLatin1Char('/') + QString::fromUtf8(folder)).isDir(), folder);
        // The order matters: entries 0 and 1 are compared below with the files for global
        // variables and constants. Paths in the record are relative to the project folder and use
        // forward slashes.
        const QStringList sources = {QStringLiteral("source/globals.nc"), QStringLiteral("source/constants.nc"),
                                     QStringLiteral("source/main.nc")};
        const QString window = QStringLiteral("ui/主窗口.nui");
        const NQ::ProjectInfo info = manager.currentProject();
        QCOMPARE(info.projectDir, dir);
        QCOMPARE(info.sourceFiles, sources);
        QCOMPARE(info.globalVarsFile, sources.at(0));
        QCOMPARE(info.globalConstFile, sources.at(1));
        // The first window stands in both lists. Windows added later do not enter uiFiles, as
        // addsWindows() checks.
        for (const QStringList &list : {info.windowFiles, info.uiFiles})
            QCOMPARE(list, QStringList{window});
        QCOMPARE(info.mainWindowFile, window);
        QCOMPARE(info.startupWindowFile, window);

        // Read back from disk, since a correct record in memory does not prove that the project
        // file was written with the same lists.
        const QJsonObject file = readJson(dir + QStringLiteral("/Demo.nqproj"));
        QCOMPARE(jsonList(file, QStringLiteral("sourceFiles")), sources);
        QCOMPARE(jsonList(file, QStringLiteral("windowFiles")), QStringList{window});
        QCOMPARE(file.value(QStringLiteral("mainWindowFile")).toString(), window);

        // Line 2 of the main file is the creation time, equal to the project file's to the second.
        const QStringList mainLines = GoldenCases::readUtf8(dir + QStringLiteral("/source/main.nc")).split('\n');
        // The text ends in two line breaks, and splitting at each one leaves two empty strings at
        // the end: two lines of text give four entries.
        QCOMPARE(mainLines, QStringList({QStringLiteral("// Demo - 主程序"),
                                         QStringLiteral("// 创建时间: ") + info.created.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                                         QString(), QString()}));
        // ISODate text has no milliseconds, while comparing two QDateTime values includes them.
        // This holds because the record's time is a whole second; a creation time with
        // milliseconds left in would fail here.
        QCOMPARE(QDateTime::fromString(file.value(QStringLiteral("created")).toString(), Qt::ISODate), info.created);
        QCOMPARE(info.modified, info.created);

        // Creation announces the project first and its activation second. projectSaved and
        // projectOpened must not appear, although files were written and the project is now open.
        QCOMPARE(log.names, QStringList({QStringLiteral("projectCreated"), QStringLiteral("activeProjectChanged")}));
        QCOMPARE(created.size(), 1);
        QCOMPARE(created.first().first().value<NQ::ProjectInfo>().projectDir, dir);
        QCOMPARE(manager.recentProjects().first(), dir + QStringLiteral("/Demo.nqproj"));
        QCOMPARE(manager.openProjectDirs(), QStringList{dir});
        QVERIFY(manager.hasProject());
        QVERIFY(!manager.isModified());
    }

    // created/BACKEND/ holds the files a project named Demo of that back end starts with.
    void writesTheTemplatesOfTheBackend_data()
    {
        // One row for each back end, with the window file its project starts with. The extension
        // differs between back ends, the base name does not.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("window");
        QTest::newRow("win32") << "win32" << "ui/主窗口.nui";
        QTest::newRow("wxwidgets") << "wxwidgets" << "ui/主窗口.nui";
        QTest::newRow("nqui") << "nqui" << "ui/主窗口.xml";
        QTest::newRow("nqwin") << "nqwin" << "ui/主窗口.nqwin";
    }
    void writesTheTemplatesOfTheBackend()
    {
        QFETCH(QString, backend);
        QFETCH(QString, window);
        const QString dir = QFileInfo(madeProject(freshFolder(), QStringLiteral("Demo"), backend)).path();
        QVERIFY(!dir.isEmpty());
        // Comparing the whole listing also proves that no window file of another back end was
        // written beside the expected one.
        QCOMPARE(QDir(dir + QStringLiteral("/ui")).entryList(QDir::Files), QStringList{QFileInfo(window).fileName()});
        QCOMPARE(readJson(dir + QStringLiteral("/Demo.nqproj")).value(QStringLiteral("mainWindowFile")).toString(), window);
        // wxwidgets projects start with the same files as win32 ones, so they share that folder of
        // expected files. CASES_DIR must expand to a string literal, because it is joined with its
        // neighbour at compile time.
        const QString expected = QStringLiteral(CASES_DIR "/created/") + (backend == QLatin1String("wxwidgets") ? QStringLiteral("win32") : backend);
        QDirIterator files(expected, QDir::Files, QDirIterator::Subdirectories);
        // The walk goes over the expected files and looks up the written counterpart by relative
        // path: "source/main.nc" there is compared with "source/main.nc" in the project. To have
        // another template checked, add its file to the expected folder.
        while (files.hasNext()) {
            const QString path = files.next();
            const QString written = dir + QLatin1Char('/') + QDir(expected).relativeFilePath(path);
            QString report;
            QVERIFY2(GoldenCases::matches(GoldenCases::readUtf8(written), path, &report), qPrintable(report));
        }
    }

    // Quotes, backslashes, angle brackets and ampersands of a name leave every file readable
    // and come back unchanged.
    void namesAreQuotedInTheTemplates()
    {
        // The value is a"b\c<d>&e. Quote and backslash are special in JSON; quote, angle brackets
        // and ampersand are special in XML. One name thus tests the escaping of both formats.
        const QString name = QStringLiteral("a\"b\\c<d>&e");
        for (const QString &backend : {QStringLiteral("win32"), QStringLiteral("nqwin"), QStringLiteral("nqui")}) {
            // The same name fills both text fields, so the checks below find it in the id and in
            // the visible text alike.
            const QString text = NQ::windowFileTemplate(backend, {name, name, false});
            if (backend == QLatin1String("nqui")) {
                QXmlStreamReader xml(text);
                QString label;
                // atEnd() is also true after a parse error, so the loop ends on broken XML as
                // well. hasError() has to be checked afterwards to tell the two apart, and before
                // the label is compared.
                while (!xml.atEnd()) {
                    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Label"))
                        label = xml.attributes().value(QStringLiteral("text")).toString();
                }
                QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
                QCOMPARE(label, name);
                continue;
            }
            // The parse error is kept so that a failure names the back end and the reason instead
            // of showing just an empty object.
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
            QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(backend + error.errorString()));
            const QJsonObject component = document.object().value(QStringLiteral("components")).toArray().first().toObject();
            QCOMPARE(component.value(QStringLiteral("id")).toString(), name);
            QCOMPARE(component.value(QStringLiteral("properties")).toObject().value(QStringLiteral("text")).toString(), name);
        }
        // A project name may hold all but the backslash, which would name a folder; its project
        // file stays readable.
        const QString location = freshFolder();
        ProjectManager manager;
        // The record starts with a plain name, then name and folder are set apart from each other.
        // The folder stays "quoted" and the special characters appear in the project file's name
        // and contents alone.
        NQ::ProjectInfo record = newRecord(location, QStringLiteral("x"));
        record.name = QStringLiteral("a\"b<c>&d");
        record.projectDir = location + QStringLiteral("/quoted");
        QVERIFY(manager.createProject(record));
        QCOMPARE(readJson(location + QStringLiteral("/quoted/") + record.name + QStringLiteral(".nqproj")).value(QStringLiteral("name")).toString(), record.name);
    }

    // Creation never overwrites: an existing main file or project file stops it before anything
    // is written, and a name that would leave the folder is refused.
    void creationRefusesExistingFilesAndUnsafeNames()
    {
        const QString location = freshFolder();
        // This one file is enough to block creation; the other files of the layout are missing. It
        // stays in place for the rest of the test, so "Demo" is refused again further down.
        const QString main = location + QStringLiteral("/Demo/source/main.nc");
        TestFiles::write(main, QStringLiteral("// 我的代码\n"));
        ProjectManager manager;
        QSignalSpy errors(&manager, &ProjectManager::errorOccurred);
        QVERIFY(!manager.createProject(newRecord(location, QStringLiteral("Demo"))));
        // A refusal reports one error, not one for each file that could not be written.
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().first().toString().startsWith(QStringLiteral("File already exists: ")));
        QVERIFY(errors.first().first().toString().contains(main));
        QCOMPARE(GoldenCases::readUtf8(main), QStringLiteral("// 我的代码\n"));
        QVERIFY(!QFileInfo::exists(location + QStringLiteral("/Demo/Demo.nqproj")));
        // globals.nc does not exist beforehand and comes before main.nc in the source list. Its
        // absence shows that existing files are looked for before the first write, not at each
        // file's turn.
        QVERIFY(!QFileInfo::exists(location + QStringLiteral("/Demo/source/globals.nc")));
        QVERIFY(!manager.isProjectLoaded());

        // The open project stays the active one, unchanged.
        const QString projectFile = madeProject(location, QStringLiteral("Twice"));
        const QString before = GoldenCases::readUtf8(projectFile);
        QVERIFY(manager.openProject(projectFile));
        // The clash here is with the project that is open at the moment, so neither its file nor
        // its record may change.
        QVERIFY(!manager.createProject(newRecord(location, QStringLiteral("Twice"))));
        QCOMPARE(GoldenCases::readUtf8(projectFile), before);
        QVERIFY(!manager.createProject(newRecord(location, QStringLiteral("Demo"))));
        QCOMPARE(manager.currentProject().name, QStringLiteral("Twice"));
        QCOMPARE(manager.currentProject().projectDir, QFileInfo(projectFile).path());
        // Saving shows which record is active: had the refused "Demo" record replaced "Twice",
        // this save would create Demo.nqproj, which the next check rules out.
        QCOMPARE(manager.saveProject(), NQ::SaveOutcome::Saved);
        QVERIFY(!QFileInfo::exists(location + QStringLiteral("/Demo/Demo.nqproj")));
        QCOMPARE(manager.openProjectCount(), 1);

        // A name that climbs out, a name that holds a subfolder and an empty name. The spy is
        // cleared on each round, so each name must cause exactly one error.
        for (const QString &name : {QStringLiteral("../out"), QStringLiteral("a/b"), QString()}) {
            errors.clear();
            QVERIFY(!manager.createProject(newRecord(location, name)));
            QCOMPARE(errors.size(), 1);
        }
        QVERIFY(!QFileInfo::exists(location + QStringLiteral("/out.nqproj")));

        errors.clear();
        // A regular file stands where the project's parent folder would have to be, so the folder
        // cannot be made. This reaches the failure of the folder step, after the name itself was
        // accepted.
        TestFiles::write(location + QStringLiteral("/file"), QStringLiteral("x"));
        NQ::ProjectInfo blocked = newRecord(location, QStringLiteral("P"));
        blocked.projectDir = location + QStringLiteral("/file/P");
        QVERIFY(!manager.createProject(blocked));
        QCOMPARE(errors.first().first().toString(), QStringLiteral("Failed to create project directory"));
    }

    // Files in the folders that the project file does not list are added and written back at
    // once; in a win32 project a DuiLib file under ui counts as a window too.
    void openingAddsUnlistedFiles()
    {
        const QString projectFile = madeProject(freshFolder(), QStringLiteral("Scan"));
        const QString dir = QFileInfo(projectFile).path();
        TestFiles::write(dir + QStringLiteral("/source/extra.nc"), QStringLiteral("// x\n"));
        // Of the two files put under ui, skin.xml must be picked up and notes.txt must not: the
        // extension decides, not the folder alone.
        TestFiles::write(dir + QStringLiteral("/ui/skin.xml"), QStringLiteral("<Window/>\n"));
        TestFiles::write(dir + QStringLiteral("/ui/notes.txt"), QStringLiteral("x"));

        ProjectManager manager;
        SignalLog log(&manager);
        QVERIFY(manager.openProject(projectFile));
        // The save comes before projectOpened, so whoever reacts to the opening finds the
        // completed lists both in the record and on disk.
        QCOMPARE(log.names, QStringList({QStringLiteral("projectSaved"), QStringLiteral("projectOpened"),
                                         QStringLiteral("activeProjectChanged")}));
        const QStringList sources = {QStringLiteral("source/globals.nc"), QStringLiteral("source/constants.nc"),
                                     QStringLiteral("source/main.nc"), QStringLiteral("source/extra.nc")};
        // Files that were found are appended behind the listed ones, so the order already in the
        // project file does not change.
        const QStringList windows = {QStringLiteral("ui/主窗口.nui"), QStringLiteral("ui/skin.xml")};
        QCOMPARE(manager.currentProject().sourceFiles, sources);
        QCOMPARE(manager.currentProject().windowFiles, windows);
        const QJsonObject written = readJson(projectFile);
        QCOMPARE(jsonList(written, QStringLiteral("sourceFiles")), sources);
        QCOMPARE(jsonList(written, QStringLiteral("windowFiles")), windows);
        QVERIFY(!manager.isModified());
        QCOMPARE(manager.projectInfoForDir(dir).sourceFiles, sources);

        // A listed file needs no write: the second open of a fresh manager saves nothing.
        ProjectManager again;
        // The first manager wrote the completed lists, so the scan finds nothing new. A save here
        // would mean that merely opening a project changes its file.
        QSignalSpy saved(&again, &ProjectManager::projectSaved);
        QVERIFY(again.openProject(projectFile));
        QCOMPARE(saved.size(), 0);
    }

    // Both failing opens happen while a good project is active, which must stay active and remain
    // the sole open one.
    void openingFailures()
    {
        const QString folder = freshFolder();
        // Valid JSON, but with an array as its root. It passes the parser and is refused for its
        // shape, which gives a different message from a file that cannot be read.
        TestFiles::write(folder + QStringLiteral("/bad.nqproj"), QStringLiteral("[1, 2]"));
        const QString good = madeProject(folder, QStringLiteral("Good"));
        ProjectManager manager;
        QVERIFY(manager.openProject(good));
        QSignalSpy errors(&manager, &ProjectManager::errorOccurred);
        QVERIFY(!manager.openProject(folder + QStringLiteral("/missing.nqproj")));
        QVERIFY(!manager.openProject(folder + QStringLiteral("/bad.nqproj")));
        QCOMPARE(errors.size(), 2);
        // The file is named, with the reason it could not be read.
        QVERIFY(errors.at(0).first().toString().startsWith(
            QStringLiteral("Failed to open project file\n%1\n无法读取文件（").arg(folder + QStringLiteral("/missing.nqproj"))));
        QCOMPARE(errors.at(1).first().toString(), QStringLiteral("Invalid project file format"));
        QCOMPARE(manager.currentProject().name, QStringLiteral("Good"));
        QCOMPARE(manager.openProjectCount(), 1);
    }

    // A project file's name decides where saves go: a name that would leave the folder gives way
    // to the file's own name, and renaming to such a name is refused.
    void projectNamesStayInTheFolder()
    {
        const QString folder = freshFolder();
        const QString projectFile = folder + QStringLiteral("/p/Real.nqproj");
        // Taken as a path from folder p, this name would lead saves to p/../../Evil.nqproj, two
        // levels up. The listed a.nc does not exist on disk, which does not stop the project from
        // opening.
        TestFiles::write(projectFile, QStringLiteral("{\"name\": \"../../Evil\", \"sourceFiles\": [\"a.nc\"]}"));
        ProjectManager manager;
        QVERIFY(manager.openProject(projectFile));
        QCOMPARE(manager.currentProject().name, QStringLiteral("Real"));
        QCOMPARE(manager.saveProject(), NQ::SaveOutcome::Saved);
        // The replacement reaches the file too: after the save the project file holds "Real"
        // instead of the name it was opened with.
        QCOMPARE(readJson(projectFile).value(QStringLiteral("name")).toString(), QStringLiteral("Real"));
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/../Evil.nqproj")));

        QSignalSpy errors(&manager, &ProjectManager::errorOccurred);
        // currentProject() is changed as a copy and handed back. No result is read from
        // setProjectInfo(), so the refusal is seen through the error signal and the unchanged
        // name.
        NQ::ProjectInfo renamed = manager.currentProject();
        renamed.name = QStringLiteral("../Evil");
        manager.setProjectInfo(renamed);
        QCOMPARE(errors.size(), 1);
        QCOMPARE(manager.currentProject().name, QStringLiteral("Real"));
        // From folder p the name "../Evil" would resolve to this path, one level up.
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/Evil.nqproj")));
    }

    // A project is saved to the file it was opened from, also when its "name" is the name of
    // another project's file beside it; keys the record does not know are written back; a file
    // that is no UTF-8 is refused with its line rather than rewritten with its bytes replaced.
    void savesKeepTheFileAndWhatItHeld()
    {
        const QString folder = freshFolder();
        const QString other = folder + QStringLiteral("/Other.nqproj");
        // Kept as bytes and compared as bytes, so any rewrite of the neighbouring file is noticed,
        // even one that changes spacing alone.
        const QByteArray otherText = "{\"name\": \"Other\", \"author\": \"not P\"}\n";
        TestFiles::write(other, otherText);
        const QString projectFile = folder + QStringLiteral("/P.nqproj");
        // The name inside points at Other.nqproj in the same folder. A save that built its path
        // from the name would overwrite that file.
        TestFiles::write(projectFile, QStringLiteral("{\"name\": \"Other\", \"x-future\": {\"kept\": [1, 2]}}"));
        // An unlisted source makes the opening itself write the project file, so the write on open
        // and the explicit save are both covered.
        TestFiles::write(folder + QStringLiteral("/source/extra.nc"), QStringLiteral("// x\n"));
        ProjectManager manager;
        QVERIFY(manager.openProject(projectFile));
        QCOMPARE(manager.saveProject(), NQ::SaveOutcome::Saved);
        QFile otherFile(other);
        QVERIFY(otherFile.open(QIODevice::ReadOnly));
        QCOMPARE(otherFile.readAll(), otherText);
        const QJsonObject written = readJson(projectFile);
        QCOMPARE(jsonList(written, QStringLiteral("sourceFiles")), QStringList{QStringLiteral("source/extra.nc")});
        // Both items of the nested array must survive, not just the key, so unknown values are
        // carried through whole.
        QCOMPARE(written.value(QStringLiteral("x-future")).toObject().value(QStringLiteral("kept")).toArray().size(), 2);
        // Needed before the next part: opening a project that is already open just activates it,
        // and the invalid bytes written below would not be read.
        manager.closeProject(folder);

        const QByteArray invalid = "{\n  \"name\": \"P\",\n  \"author\": \"\xe4\xb8\"\n}\n";
        TestFiles::write(projectFile, invalid);
        QFile file(projectFile);
        QSignalSpy errors(&manager, &ProjectManager::errorOccurred);
        QVERIFY(!manager.openProject(projectFile));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().first().toString().contains(QStringLiteral("第 3 行：文件含有无效的 UTF-8 字节")),
                 qPrintable(errors.first().first().toString()));
        // Read as raw bytes, because decoding could replace the broken sequence and hide a change.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), invalid);
    }

    // A change to the active record survives a switch to another project and back, and a save
    // after the switch writes it; opening an open project only makes it active.
    void switchingKeepsChanges()
    {
        const QString folder = freshFolder();
        const QString fileA = madeProject(folder, QStringLiteral("A"));
        const QString fileB = madeProject(folder, QStringLiteral("B"));
        const QString dirA = QFileInfo(fileA).path();
        const QString dirB = QFileInfo(fileB).path();
        ProjectManager manager;
        QVERIFY(manager.openProject(fileA));
        // The file is not created on disk; the call works on the record's list. Project A now has
        // a change that its project file lacks when B is opened.
        QVERIFY(manager.addFileToProject(dirA + QStringLiteral("/source/added.nc")));
        QVERIFY(manager.openProject(fileB));
        QCOMPARE(manager.currentProject().name, QStringLiteral("B"));
        QCOMPARE(manager.saveProject(), NQ::SaveOutcome::Saved);

        QSignalSpy active(&manager, &ProjectManager::activeProjectChanged);
        QSignalSpy opened(&manager, &ProjectManager::projectOpened);
        QVERIFY(manager.openProject(fileA));
        // One change of the active project and no projectOpened: returning to an open project does
        // not load it again, which would lose the unsaved entry.
        QCOMPARE(active.size(), 1);
        QCOMPARE(opened.size(), 0);
        QVERIFY(manager.currentProject().sourceFiles.contains(QStringLiteral("source/added.nc")));
        QVERIFY(manager.setActiveProject(dirA));
        // Activating the project that is active already succeeds without a signal, so the count
        // stays at 1.
        QCOMPARE(active.size(), 1);
        QCOMPARE(manager.saveProject(), NQ::SaveOutcome::Saved);
        QVERIFY(jsonList(readJson(fileA), QStringLiteral("sourceFiles")).contains(QStringLiteral("source/added.nc")));
        // The other half of the check: A's entry must not leak into B's file, which was saved
        // while A had the pending change.
        QVERIFY(!jsonList(readJson(fileB), QStringLiteral("sourceFiles")).contains(QStringLiteral("source/added.nc")));

        // A saved change is in the open-project record too.
        QVERIFY(manager.addResourceFile(dirA + QStringLiteral("/resource/a.png")));
        QCOMPARE(manager.saveProject(), NQ::SaveOutcome::Saved);
        // With B active, A's data can no longer come from the active record. The next line
        // therefore reads what the save left in the open-project record of A.
        QVERIFY(manager.setActiveProject(dirB));
        QCOMPARE(manager.projectInfoForDir(dirA).resourceFiles, QStringList{QStringLiteral("resource/a.png")});
        // This folder contains both projects but is not one itself, so it must not be accepted as
        // an open project.
        QVERIFY(!manager.setActiveProject(folder));
    }

    // Closes three projects in a chosen order: an inactive one, the active one, then the last.
    // Each case emits a different set of signals.
    void closing()
    {
        const QString folder = freshFolder();
        QStringList dirs;
        for (const QString &name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
            dirs.append(QFileInfo(madeProject(folder, name)).path());
        ProjectManager manager;
        // The project file is rebuilt from the folder: ".../A" gives ".../A/A.nqproj". Opening in
        // this order leaves C active.
        for (const QString &dir : dirs)
            QVERIFY(manager.openProject(dir + QLatin1Char('/') + QFileInfo(dir).fileName() + QStringLiteral(".nqproj")));
        // A relative path is taken as well as an absolute one. The entry is an unsaved change in C
        // that must survive the closing of B.
        QVERIFY(manager.addFileToProject(QStringLiteral("source/c.nc")));

        SignalLog log(&manager);
        // B is not active, so there is no activeProjectChanged, and C keeps its place and its
        // pending entry.
        QVERIFY(manager.closeProject(dirs.at(1)));
        QCOMPARE(log.names, QStringList{QStringLiteral("projectClosed(dir)")});
        QCOMPARE(manager.currentProject().name, QStringLiteral("C"));
        QVERIFY(manager.currentProject().sourceFiles.contains(QStringLiteral("source/c.nc")));

        log.names.clear();
        // The active project goes while A is still open, so A takes over, and the closing is
        // announced before the change of the active project.
        QVERIFY(manager.closeProject(dirs.at(2)));
        QCOMPARE(log.names, QStringList({QStringLiteral("projectClosed(dir)"), QStringLiteral("activeProjectChanged")}));
        QCOMPARE(manager.currentProject().name, QStringLiteral("A"));

        log.names.clear();
        QVERIFY(manager.closeProject(dirs.at(0)));
        // With no project left to take over, the overload without arguments follows in place of
        // activeProjectChanged.
        QCOMPARE(log.names, QStringList({QStringLiteral("projectClosed(dir)"), QStringLiteral("projectClosed()")}));
        QVERIFY(!manager.isProjectLoaded());
        QVERIFY(!manager.hasProject());

        log.names.clear();
        // With nothing open, closing counts as success and stays silent, so callers need not ask
        // first.
        QVERIFY(manager.closeProject(QString()));
        QVERIFY(log.names.isEmpty());
        // NothingToDo is an outcome of its own, which lets a caller tell an empty manager from a
        // save that was carried out.
        QCOMPARE(manager.saveProject(), NQ::SaveOutcome::NothingToDo);
        QVERIFY(log.names.isEmpty());
    }

    // A single file has a record of its own: the open projects keep their names and folders and
    // no project file is written while it is loaded.
    void singleFiles()
    {
        const QString folder = freshFolder();
        const QString fileA = madeProject(folder, QStringLiteral("A"));
        const QString fileB = madeProject(folder, QStringLiteral("B"));
        // Two dots in the file name: the record's name ends at the first one, so "prog.v2.nq"
        // becomes "prog".
        const QString single = folder + QStringLiteral("/prog.v2.nq");
        TestFiles::write(single, QStringLiteral("===NQ_CODE===\n代码\n===NQ_UI===\n{}\n"));
        ProjectManager manager;
        QVERIFY(manager.openProject(fileA));
        QVERIFY(manager.openProject(fileB));
        const QString projectBefore = GoldenCases::readUtf8(fileB);

        QSignalSpy opened(&manager, &ProjectManager::projectOpened);
        QVERIFY(manager.openSingleFileProject(single));
        QCOMPARE(opened.size(), 1);
        QVERIFY(manager.isSingleFileMode());
        QVERIFY(manager.isProjectLoaded());
        // A single file counts as loaded but not as a project. Code that needs a project folder
        // has to ask hasProject(), since isProjectLoaded() is true in both modes.
        QVERIFY(!manager.hasProject());
        QCOMPARE(manager.singleFileCode(), QStringLiteral("代码"));
        QCOMPARE(manager.singleFileUi(), QStringLiteral("{}"));
        QCOMPARE(manager.currentProject().name, QStringLiteral("prog"));
        QCOMPARE(manager.currentProject().projectDir, folder);
        const QString dirA = QFileInfo(fileA).path();
        // B was active and leaves the list of open projects when the single file takes its place;
        // A, which was inactive, stays open.
        QCOMPARE(manager.openProjectDirs(), QStringList{dirA});
        QCOMPARE(manager.projectInfoForDir(dirA).name, QStringLiteral("A"));
        QCOMPARE(manager.projectInfoForDir(dirA).projectDir, dirA);

        // The record has a name and a folder like a project's, so a save that ignored the mode
        // would create prog.nqproj in that folder. The check below looks for that file.
        QCOMPARE(manager.saveProject(), NQ::SaveOutcome::NothingToDo);
        QVERIFY(!manager.addFileToProject(folder + QStringLiteral("/x.nc")));
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/prog.nqproj")));
        QCOMPARE(GoldenCases::readUtf8(fileB), projectBefore);

        // Without the code marker the whole text, blanks included, is the code.
        TestFiles::write(single, QStringLiteral("  函数 主函数() 整数 {}\n"));
        QVERIFY(manager.openSingleFileProject(single));
        QCOMPARE(manager.singleFileCode(), QStringLiteral("  函数 主函数() 整数 {}\n"));
        QVERIFY(manager.singleFileUi().isEmpty());
        // Text before the marker is dropped and the blanks around the code are trimmed, unlike the
        // case above without a marker. A missing UI marker is accepted.
        TestFiles::write(single, QStringLiteral("前\n===NQ_CODE===\n  只有代码  \n"));
        QVERIFY(manager.openSingleFileProject(single));
        QCOMPARE(manager.singleFileCode(), QStringLiteral("只有代码"));

        // Activating a project that is still open is the way back from the single file and ends
        // single-file mode.
        QVERIFY(manager.setActiveProject(dirA));
        QVERIFY(!manager.isSingleFileMode());
        QCOMPARE(manager.currentProject().name, QStringLiteral("A"));

        manager.startNewSingleFile(NQ::singleFileTemplate());
        QCOMPARE(manager.singleFileCode(), QStringLiteral("// 新建 Narvo 文件\n\n函数 主函数() 整数 {\n    输出(\"你好，世界！\")\n    返回(0)\n}\n"));
        // A new file has no path yet. An empty path in single-file mode thus means a text that has
        // no file behind it.
        QVERIFY(manager.singleFilePath().isEmpty());
        QVERIFY(manager.isSingleFileMode());
        QVERIFY(!manager.hasProject());

        QSignalSpy errors(&manager, &ProjectManager::errorOccurred);
        QVERIFY(!manager.openSingleFileProject(folder + QStringLiteral("/missing.nq")));
        QCOMPARE(errors.first().first().toString(), QStringLiteral("Failed to open file"));
    }

    // A window of a win32 project: its form file and code file (added/win32), listed in
    // windowFiles and sourceFiles, not in uiFiles; no project file is written.
    void addsWindows()
    {
        const QString projectFile = madeProject(freshFolder(), QStringLiteral("Win"));
        const QString dir = QFileInfo(projectFile).path();
        // Taken before the window is added, to show further down that the project file on disk did
        // not change.
        const QString before = GoldenCases::readUtf8(projectFile);
        ProjectManager manager;
        QVERIFY(manager.openProject(projectFile));
        SignalLog log(&manager);
        QVERIFY(manager.addNewWindow(QStringLiteral("窗口1")));
        // The window is reported first and the modified state second. fileAdded does not appear
        // although a source file joined the list, and projectSaved is absent because nothing was
        // saved.
        QCOMPARE(log.names, QStringList({QStringLiteral("windowFileAdded"), QStringLiteral("projectModified")}));
        const QString expected = QStringLiteral(CASES_DIR "/added/win32");
        for (const QString &file : {QStringLiteral("ui/窗口1.nui"), QStringLiteral("source/窗口1.nc")}) {
            QString report;
            QVERIFY2(GoldenCases::matches(GoldenCases::readUtf8(dir + QLatin1Char('/') + file),
                                          expected + QLatin1Char('/') + file, &report),
                     qPrintable(report));
        }
        const NQ::ProjectInfo info = manager.currentProject();
        QCOMPARE(info.windowFiles.last(), QStringLiteral("ui/窗口1.nui"));
        QCOMPARE(info.sourceFiles.last(), QStringLiteral("source/窗口1.nc"));
        QCOMPARE(info.uiFiles, QStringList{QStringLiteral("ui/主窗口.nui")});
        // The two new files are on disk, but their entries exist in the record alone until the
        // project is saved.
        QVERIFY(manager.isModified());
        QCOMPARE(GoldenCases::readUtf8(projectFile), before);

        QSignalSpy errors(&manager, &ProjectManager::errorOccurred);
        QVERIFY(!manager.addNewWindow(QStringLiteral("窗口1")));
        // takeFirst() also removes the error, which leaves the spy empty for whatever is checked
        // next.
        QCOMPARE(errors.takeFirst().first().toString(), QStringLiteral("Window '窗口1' already exists"));
    }

    // The window files of the other back ends carry their extension and their template.
    void windowsFollowTheBackend_data()
    {
        // win32 has no row, since addsWindows() covers it. The wxwidgets row expects the same
        // extension as win32.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("window");
        QTest::newRow("nqwin") << "nqwin" << "ui/窗口2.nqwin";
        QTest::newRow("nqui") << "nqui" << "ui/窗口2.xml";
        QTest::newRow("wxwidgets") << "wxwidgets" << "ui/窗口2.nui";
    }
    void windowsFollowTheBackend()
    {
        QFETCH(QString, backend);
        QFETCH(QString, window);
        const QString projectFile = madeProject(freshFolder(), QStringLiteral("B"), backend);
        ProjectManager manager;
        QVERIFY(manager.openProject(projectFile));
        QVERIFY(manager.addNewWindow(QStringLiteral("窗口2")));
        QCOMPARE(manager.currentProject().windowFiles.last(), window);
        const QString path = QFileInfo(projectFile).path() + QLatin1Char('/') + window;
        // Compared with the template function called with the same name, so this checks the choice
        // of template and extension, not the wording of the template.
        QCOMPARE(GoldenCases::readUtf8(path), NQ::windowFileTemplate(backend, {QStringLiteral("窗口2"), QStringLiteral("窗口2"), false}));
        // Windows are addressed by their bare name, without folder or extension; the manager finds
        // the file for the back end.
        QVERIFY(manager.renameWindowFile(QStringLiteral("窗口2"), QStringLiteral("窗口3")));
        // replace() changes the string it is called on, so it works on a copy and path stays
        // usable for the check after the removal.
        QVERIFY(QFileInfo::exists(QString(path).replace(QStringLiteral("窗口2"), QStringLiteral("窗口3"))));
        QVERIFY(manager.removeWindowFile(QStringLiteral("窗口3")));
        QVERIFY(!QFileInfo::exists(QString(path).replace(QStringLiteral("窗口2"), QStringLiteral("窗口3"))));
        // The window the project was created with is refused: it holds the main role and is the
        // last one left.
        QVERIFY(!manager.removeWindowFile(QStringLiteral("主窗口")));
    }

    // Existing files are kept and names that reach outside the folders are refused.
    void windowRefusals()
    {
        const QString projectFile = madeProject(freshFolder(), QStringLiteral("R"));
        const QString dir = QFileInfo(projectFile).path();
        // Written before the project is opened, so the scan lists it as a source. It has no form
        // file and is not a window, which means the refusal below comes from the file on disk and
        // not from a window of that name.
        TestFiles::write(dir + QStringLiteral("/source/旧窗口.nc"), QStringLiteral("// 旧代码\n"));
        ProjectManager manager;
        QSignalSpy errors(&manager, &ProjectManager::errorOccurred);
        QVERIFY(!manager.addNewWindow(QStringLiteral("窗口1")));
        QCOMPARE(errors.takeFirst().first().toString(), QStringLiteral("No project open"));
        QVERIFY(manager.openProject(projectFile));
        // Counted after opening, so the scanned file is included: three from the template and one
        // found, 4 in all.
        const int sources = manager.currentProject().sourceFiles.size();

        QVERIFY(!manager.addNewWindow(QStringLiteral("旧窗口")));
        QVERIFY(errors.takeFirst().first().toString().startsWith(QStringLiteral("File already exists: ")));
        QCOMPARE(GoldenCases::readUtf8(dir + QStringLiteral("/source/旧窗口.nc")), QStringLiteral("// 旧代码\n"));
        // The clash concerns the code file alone, yet the form file was not written either. Both
        // targets are checked before the first write, so no half-made window is left.
        QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/ui/旧窗口.nui")));

        for (const QString &name : {QStringLiteral("../../evil"), QStringLiteral("a/b"), QStringLiteral("a\\b"),
                                    QStringLiteral("a\tb")}) {
            QVERIFY(!manager.addNewWindow(name));
            QVERIFY(!manager.renameWindowFile(QStringLiteral("主窗口"), name));
            QVERIFY(!manager.removeWindowFile(name));
            // Adding, renaming and removing each check the name and report one error, which makes
            // 3 for each name.
            QCOMPARE(errors.size(), 3);
            QVERIFY(errors.first().first().toString().startsWith(QStringLiteral("Invalid window name: ")));
            errors.clear();
        }
        QVERIFY(!QFileInfo::exists(m_root.filePath(QStringLiteral("evil.nui"))));
        // A window's name ends in handler headers: it must be one name of the language.
        for (const QString &name : {QStringLiteral("新 窗口"), QStringLiteral("a.b"), QStringLiteral("123"),
                                    QStringLiteral("函数"), QStringLiteral("如果")}) {
            // These names are harmless as file names and fail for other reasons: a blank, a dot, a
            // leading digit, or a word the language uses itself, such as 函数, which opens a
            // function.
            QVERIFY(!manager.addNewWindow(name));
            QVERIFY(!manager.renameWindowFile(QStringLiteral("主窗口"), name));
            QCOMPARE(errors.size(), 2);
            // The message must give the name and then a reason after the bracket. qAsConst keeps
            // the loop from detaching the spy's list.
            for (const QList<QVariant> &error : qAsConst(errors))
                QVERIFY2(error.first().toString().startsWith(QStringLiteral("Invalid window name: %1（").arg(name)),
                         qPrintable(error.first().toString()));
            errors.clear();
            QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/ui/%1.nui").arg(name)));
        }
        // Letters, digits and an underscore form a valid name, so the rule does not reject plain
        // Latin names. Removing the window again has to bring both lists back to their earlier
        // sizes, the code file's entry included.
        QVERIFY(manager.addNewWindow(QStringLiteral("Win_2")));
        QVERIFY(manager.removeWindowFile(QStringLiteral("Win_2")));
        QCOMPARE(manager.currentProject().sourceFiles.size(), sources);
        QCOMPARE(manager.currentProject().windowFiles.size(), 1);
    }

    // Follows the main and startup roles while the windows that hold them are removed or renamed.
    // The roles are stored as paths, so they must move along with the file.
    void windowRolesFollowRenameAndRemove()
    {
        const QString projectFile = madeProject(freshFolder(), QStringLiteral("Roles"));
        ProjectManager manager;
        QVERIFY(manager.openProject(projectFile));
        QVERIFY(manager.addNewWindow(QStringLiteral("次窗口")));
        // The setter takes the bare window name and stores the relative path of its form file.
        manager.setStartupWindow(QStringLiteral("次窗口"));
        QCOMPARE(manager.currentProject().startupWindowFile, QStringLiteral("ui/次窗口.nui"));
        // No window has this name, so the main role stays as it was instead of pointing at a
        // missing file.
        manager.setMainWindow(QStringLiteral("不存在"));
        QCOMPARE(manager.currentProject().mainWindowFile, QStringLiteral("ui/主窗口.nui"));

        SignalLog log(&manager);
        QSignalSpy startup(&manager, &ProjectManager::startupWindowChanged);
        QVERIFY(manager.removeWindowFile(QStringLiteral("次窗口")));
        // The removed window was the startup window, so the role falls back to the main window.
        // The record is never left naming a deleted file.
        QCOMPARE(manager.currentProject().startupWindowFile, QStringLiteral("ui/主窗口.nui"));
        QCOMPARE(startup.first().first().toString(), QStringLiteral("ui/主窗口.nui"));
        QVERIFY(!manager.currentProject().sourceFiles.contains(QStringLiteral("source/次窗口.nc")));
        // Removing a window deletes its code file from disk too, not just the entry in
        // sourceFiles.
        QVERIFY(!QFileInfo::exists(QFileInfo(projectFile).path() + QStringLiteral("/source/次窗口.nc")));

        log.names.clear();
        QSignalSpy main(&manager, &ProjectManager::mainWindowChanged);
        QVERIFY(manager.renameWindowFile(QStringLiteral("主窗口"), QStringLiteral("首页")));
        // The renamed window holds both roles by now, so both role signals are sent, ahead of the
        // rename itself and the modified state.
        QCOMPARE(log.names, QStringList({QStringLiteral("mainWindowChanged"), QStringLiteral("startupWindowChanged"),
                                         QStringLiteral("windowFileRenamed"), QStringLiteral("projectModified")}));
        // This signal carries the bare window name, whereas startupWindowChanged above carried the
        // relative path. Receivers must not treat the two arguments alike.
        QCOMPARE(main.first().first().toString(), QStringLiteral("首页"));
        QCOMPARE(manager.currentProject().mainWindowFile, QStringLiteral("ui/首页.nui"));
        QCOMPARE(manager.currentProject().windowFiles, QStringList{QStringLiteral("ui/首页.nui")});
        QSignalSpy errors(&manager, &ProjectManager::errorOccurred);
        QVERIFY(!manager.renameWindowFile(QStringLiteral("不存在"), QStringLiteral("别的")));
        QCOMPARE(errors.first().first().toString(), QStringLiteral("Failed to rename window file"));
    }

    // Works on the lists of the record. The files a.nc and b.nc are never created, so adding,
    // renaming and removing entries must not depend on them.
    void projectFileLists()
    {
        const QString projectFile = madeProject(freshFolder(), QStringLiteral("Lists"));
        const QString dir = QFileInfo(projectFile).path();
        ProjectManager manager;
        QVERIFY(manager.openProject(projectFile));
        QSignalSpy added(&manager, &ProjectManager::fileAdded);
        QVERIFY(manager.addFileToProject(dir + QStringLiteral("/source/a.nc")));
        // "source/./a.nc" is cleaned to the entry that exists already, so it is refused as a
        // duplicate and sends no signal.
        QVERIFY(!manager.addFileToProject(QStringLiteral("source/./a.nc")));
        QCOMPARE(added.size(), 1);
        // The record stores the relative path, but the signal hands out the absolute one.
        QCOMPARE(added.first().first().toString(), dir + QStringLiteral("/source/a.nc"));
        QVERIFY(manager.renameProjectFile(dir + QStringLiteral("/source/a.nc"), dir + QStringLiteral("/source/b.nc")));
        QCOMPARE(manager.currentProject().sourceFiles.last(), QStringLiteral("source/b.nc"));
        QVERIFY(manager.removeFileFromProject(dir + QStringLiteral("/source/b.nc")));
        // The first call took the entry out, so the second finds nothing and reports failure, like
        // the rename of an unlisted file below.
        QVERIFY(!manager.removeFileFromProject(dir + QStringLiteral("/source/b.nc")));
        QVERIFY(!manager.renameProjectFile(QStringLiteral("source/none.nc"), QStringLiteral("source/x.nc")));

        NQ::ProjectInfo renamed = manager.currentProject();
        renamed.name = QStringLiteral("Renamed");
        renamed.author = QStringLiteral("作者");
        // Emptied to show that setProjectInfo() does not take the file lists from its argument:
        // the three template files are still listed below.
        renamed.sourceFiles.clear();
        manager.setProjectInfo(renamed);
        // Changing the project's details writes the file at once, without saveProject(), and under
        // the new name.
        const QJsonObject written = readJson(dir + QStringLiteral("/Renamed.nqproj"));
        QCOMPARE(written.value(QStringLiteral("author")).toString(), QStringLiteral("作者"));
        QCOMPARE(jsonList(written, QStringLiteral("sourceFiles")).size(), 3);
        // The file under the old name is left in place, so a rename gives two project files in the
        // folder.
        QVERIFY(QFileInfo::exists(projectFile));
    }

    // Checks the recent list: newest first, no duplicates, at most ten entries, and kept in the
    // settings from one manager to the next. The paths need not exist.
    void recentProjects()
    {
        const QString folder = freshFolder();
        {
            ProjectManager manager;
            QSignalSpy changed(&manager, &ProjectManager::recentProjectsChanged);
            // Eleven paths, p0 to p10, are one more than the list holds, so p0 drops out. They
            // also push out whatever earlier tests left in the shared settings file.
            for (int i = 0; i < 11; ++i)
                manager.addRecentProject(folder + QStringLiteral("/p%1.nqproj").arg(i));
            // p5 is listed already and moves to the front: p10, p9, ..., p1 becomes p5, p10, p9
            // and so on, still ten entries. The signal is sent for a move too, so 11 additions and
            // this one make 12.
            manager.addRecentProject(folder + QStringLiteral("/p5.nqproj"));
            QCOMPARE(changed.size(), 12);
            const QStringList recent = manager.recentProjects();
            QCOMPARE(recent.size(), 10);
            QCOMPARE(recent.first(), folder + QStringLiteral("/p5.nqproj"));
            QCOMPARE(recent.count(folder + QStringLiteral("/p5.nqproj")), 1);
            QVERIFY(!recent.contains(folder + QStringLiteral("/p0.nqproj")));
            QCOMPARE(recent.at(1), folder + QStringLiteral("/p10.nqproj"));
        }
        // The manager above is destroyed by now, so this one can know the list from the settings
        // alone. The stored value is then compared directly.
        ProjectManager later;
        QCOMPARE(later.recentProjects().first(), folder + QStringLiteral("/p5.nqproj"));
        QCOMPARE(QSettings(NQ::Settings::organisation(), NQ::Settings::application())
                     .value(QStringLiteral("RecentProjects"))
                     .toStringList(),
                 later.recentProjects());
    }

    // A change in a watched project folder is reported as a project change.
    void watchesTheProjectFolder()
    {
        const QString projectFile = madeProject(freshFolder(), QStringLiteral("Watched"));
        ProjectManager manager;
        QVERIFY(manager.openProject(projectFile));
        QSignalSpy modified(&manager, &ProjectManager::projectModified);
        TestFiles::write(QFileInfo(projectFile).path() + QStringLiteral("/new.txt"), QStringLiteral("x"));
        // Returns as soon as the signal arrives, so the five seconds are just the upper limit for
        // a slow system. wait() runs the event loop, without which the report of the change would
        // not be delivered.
        QVERIFY(modified.wait(5000));
        // Closing has to end the watching, which the second write checks. The spy is cleared so
        // that earlier reports do not count.
        QVERIFY(manager.closeAllProjects());
        modified.clear();
        TestFiles::write(QFileInfo(projectFile).path() + QStringLiteral("/other.txt"), QStringLiteral("x"));
        // Nothing is expected here, so a passing run spends the full 300 ms. A longer wait would
        // be stricter but would slow each run.
        QVERIFY(!modified.wait(300));
    }
};

// Sets up a QCoreApplication without a GUI, which provides the event loop the waiting tests need.
// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_GUILESS_MAIN(TestProjectManager)
#include "tst_projectmanager.moc"
