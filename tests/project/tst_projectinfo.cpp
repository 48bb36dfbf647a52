/*
 * Checks the project record on its way to and from disk: reading with defaults, writing exact
 * bytes, and what remains when a write fails. Golden files pin down both directions, a dump of
 * changed fields for reading and the full text for writing. The failure slots use a full disk or a
 * forced write error and then look at the folder for leftovers. Further slots check the window
 * order, the accepted base names and how the stored window kind selects the file of a new
 * project's main window.
 */
#include "EventHandlers.h"
#include "FullDisk.h"
#include "GoldenCases.h"
#include "ProjectCreation.h"
#include "ProjectInfo.h"
#include "WholeFile.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Brackets mark the value as a list: a and b give [a, b], and an empty list gives [].
QString listText(const QStringList &list)
{
    return QLatin1Char('[') + list.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The fields of a record that differ from a default-constructed one, one "field: value" line
// each, in declaration order; so a case shows exactly what reading a file made of the record.
QString recordDump(const NQ::ProjectInfo &info)
{
    const NQ::ProjectInfo defaults;
    QString dump;
    // A field equal to its default adds no line, so a record read from an empty object gives a
    // dump only where reading itself set something.
    const auto add = [&dump](const char *field, const QString &value, const QString &defaultValue) {
        if (value != defaultValue)
            dump += QString::fromUtf8(field) + QStringLiteral(": ") + value + QLatin1Char('\n');
    };
    add("name", info.name, defaults.name);
    add("projectDir", info.projectDir, defaults.projectDir);
    add("version", info.version, defaults.version);
    add("author", info.author, defaults.author);
    add("description", info.description, defaults.description);
    add("targetPlatform", info.targetPlatform, defaults.targetPlatform);
    add("compiler", info.compiler, defaults.compiler);
    add("unicode", boolText(info.unicode), boolText(defaults.unicode));
    add("sourceFiles", listText(info.sourceFiles), listText(defaults.sourceFiles));
    add("uiFiles", listText(info.uiFiles), listText(defaults.uiFiles));
    add("windowFiles", listText(info.windowFiles), listText(defaults.windowFiles));
    add("mainWindowFile", info.mainWindowFile, defaults.mainWindowFile);
    add("startupWindowFile", info.startupWindowFile, defaults.startupWindowFile);
    add("resourceFiles", listText(info.resourceFiles), listText(defaults.resourceFiles));
    add("globalVarsFile", info.globalVarsFile, defaults.globalVarsFile);
    add("globalConstFile", info.globalConstFile, defaults.globalConstFile);
    add("encryptSource", boolText(info.encryptSource), boolText(defaults.encryptSource));
    // Numbers and flags are turned into text first, so one helper compares every kind of field.
    add("encryptLevel", QString::number(info.encryptLevel), QString::number(defaults.encryptLevel));
    add("uiBackend", info.uiBackend, defaults.uiBackend);
    add("useBeautification", boolText(info.useBeautification), boolText(defaults.useBeautification));
    add("beautificationScheme", QString::number(info.beautificationScheme),
        QString::number(defaults.beautificationScheme));
    // The times are compared with an empty text instead of the defaults, so a valid time is listed
    // whatever a new record holds. A null time formats as empty and adds nothing.
    add("created", info.created.toString(Qt::ISODate), QString());
    add("modified", info.modified.toString(Qt::ISODate), QString());
    return dump;
}

} // namespace

// The project record and its file: the defaults and fix-ups of reading, the exact bytes of
// writing, the window order and the names that may become file names.
class TestProjectInfo : public QObject
{
    Q_OBJECT

private slots:
    // records/NAME.nqproj is read; NAME.record lists the fields that differ from a new record.
    void readsProjectFiles_data() { GoldenCases::addRows(QStringLiteral(CASES_DIR "/records"), "nqproj", "record"); }
    void readsProjectFiles()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // The case is decoded and encoded again because the JSON parser takes UTF-8 bytes, not a
        // QString.
        const QJsonDocument document = QJsonDocument::fromJson(GoldenCases::readUtf8(input).toUtf8());
        // A case that is not valid JSON stops here; otherwise it would read as an empty object and
        // the golden comparison would blame the reader.
        QVERIFY2(document.isObject(), qPrintable(input));
        QString report;
        QVERIFY2(GoldenCases::matches(recordDump(NQ::projectInfoFromJson(document.object())), expected, &report),
                 qPrintable(report));
    }

    // The fields set in reverse order still give the keys in ascending order; the lists lose
    // their duplicates, the empty back end becomes "win32"; a second write is byte-identical and
    // reads back as the same record.
    void writesByteIdenticalFiles()
    {
        NQ::ProjectInfo info;
        // The two times differ only in the 123 milliseconds. The file keeps whole seconds, so the
        // modified time read back equals the created one.
        info.modified = QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9, 123));
        info.created = QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9));
        info.beautificationScheme = 2;
        info.useBeautification = true;
        info.uiBackend.clear();
        info.encryptLevel = 2;
        info.encryptSource = true;
        info.globalConstFile = QStringLiteral("source/constants.nc");
        info.globalVarsFile = QStringLiteral("source/globals.nc");
        info.resourceFiles = QStringList{QStringLiteral("resource/图标.ico")};
        info.startupWindowFile = QStringLiteral("ui/主窗口.nui");
        info.mainWindowFile = QStringLiteral("ui/主窗口.nui");
        // The main window is listed twice, and the written file may name it only once.
        info.windowFiles = QStringList{QStringLiteral("ui/主窗口.nui"), QStringLiteral("ui/主窗口.nui")};
        // main.nc appears at both ends: the first occurrence stays and the later one goes, so the
        // list read back is main.nc, a.nc.
        info.sourceFiles = QStringList{QStringLiteral("source/main.nc"), QStringLiteral("source/a.nc"),
                            QStringLiteral("source/main.nc")};
        info.unicode = false;
        info.compiler = QStringLiteral("MinGW");
        info.targetPlatform = QStringLiteral("x86");
        // Quotes and a backslash need escaping in JSON; the text must come back unchanged.
        info.description = QStringLiteral("带 \"引号\" 和 \\ 的说明");
        info.author = QStringLiteral("作者");
        info.version = QStringLiteral("2.0.1");
        info.name = QStringLiteral("演示");
        // The project folder is a property of where the file lies and is not stored. The record
        // read back must have it empty.
        info.projectDir = QStringLiteral("/never/written");

        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("first.nqproj"));
        const QString second = dir.filePath(QStringLiteral("second.nqproj"));
        QVERIFY(NQ::writeProjectFile(info, first));
        // The same record is written to a second path, so anything that varied between two writes,
        // such as the time of writing, would show as a difference.
        QVERIFY(NQ::writeProjectFile(info, second));
        const QString written = GoldenCases::readUtf8(first);
        QString report;
        // The golden file fixes the key order, the indentation and the line ends, which reading
        // the file back would not notice.
        QVERIFY2(GoldenCases::matches(written, QStringLiteral(CASES_DIR "/written/full.nqproj"), &report),
                 qPrintable(report));
        QCOMPARE(GoldenCases::readUtf8(second), written);

        NQ::ProjectInfo back = NQ::projectInfoFromJson(QJsonDocument::fromJson(written.toUtf8()).object());
        QCOMPARE(back.uiBackend, QStringLiteral("win32"));
        QCOMPARE(back.sourceFiles, QStringList({QStringLiteral("source/main.nc"), QStringLiteral("source/a.nc")}));
        QCOMPARE(back.modified, info.created);
        QCOMPARE(back.description, info.description);
        QVERIFY(back.projectDir.isEmpty());
    }

    // A file that cannot be written reports it; an existing file is replaced whole or not at all.
    void writeFailures()
    {
        QTemporaryDir dir;
        QString error;
        // The parent folder does not exist. Writing must not create it, and the error text must be
        // filled in.
        QVERIFY(!NQ::writeProjectFile(NQ::ProjectInfo(), dir.filePath(QStringLiteral("missing/p.nqproj")), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("missing/p.nqproj"))));

        // A folder in the way of the file: the write fails and the folder is left as it was.
        const QString blocked = dir.filePath(QStringLiteral("blocked.nqproj"));
        QVERIFY(QDir().mkpath(blocked + QStringLiteral("/inside")));
        // The folder stands where the file should go and is not empty, so success would mean that
        // its contents had been removed.
        QVERIFY(!NQ::writeProjectFile(NQ::ProjectInfo(), blocked, &error));
        QVERIFY(QFileInfo(blocked + QStringLiteral("/inside")).isDir());
    }

    // On a full disk every writer of the user's files fails and says so: a file there keeps its
    // bytes, a new one is not left half made, and no temporary file stays behind.
    void writersOnAFullDisk()
    {
        QTemporaryDir dir;
        FullDisk disk(dir.path());
        // The log tells which way the failure was produced, since a real full disk and forced
        // write errors do not exercise the same code.
        qInfo("%s", disk.realDisk() ? "a full tmpfs" : "writes failed by the test hook");
        const QString existing = dir.filePath(QStringLiteral("main.nc"));
        const QByteArray old = "函数 主函数() {\n}\n";
        {
            // The block closes the file before the disk is filled, so the old contents are fully
            // written and do not fail in the buffer themselves.
            QFile file(existing);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
        }
        QVERIFY(disk.fill());
        // The listing is taken after filling, so anything that filling leaves in the folder is
        // part of both sides of the later comparison. Hidden files are included because a
        // temporary file may have a name starting with a dot.
        const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        // Less than Qt's write buffer: the full disk shows only when the buffer is flushed.
        const QString text = QString(1000, QChar(0x4e00));
        // The table gives writers with different parameters one signature, so the same checks run
        // for all of them. Two replace main.nc and two create a file that is not there yet.
        const struct
        {
            const char *writer;
            std::function<bool(const QString &, QString *)> write;
            const char *file;
        } rows[] = {
            {"writeTextFile over a file", [&](const QString &path, QString *error) { return NQ::writeTextFile(path, text, error); }, "main.nc"},
            {"writeProjectFile over a file",
             [&](const QString &path, QString *error) {
                 NQ::ProjectInfo info;
                 // The long description puts the text into the project file, so that write needs
                 // as much room as the plain text ones.
                 info.description = text;
                 return NQ::writeProjectFile(info, path, error);
             },
             "main.nc"},
            {"writeNewTextFile", [&](const QString &path, QString *error) { return NQ::writeNewTextFile(path, text, error); }, "new.nc"},
            {"createWindowCodeFile",
             [&](const QString &path, QString *error) {
                 *error = QStringLiteral("-");
                 // This writer reports only through its return value, so the dash put into the
                 // error text lets it pass the check for a message that the rows share.
                 return NQ::createWindowCodeFile(path, text);
             },
             "window.nc"},
        };
        for (const auto &row : rows) {
            QString error;
            QVERIFY2(!row.write(dir.filePath(QLatin1String(row.file)), &error), row.writer);
            QVERIFY2(!error.isEmpty(), row.writer);
            // The folder must list the same names as before: a new file left half written or a
            // temporary one would add an entry.
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);
            QFile file(existing);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // main.nc is read after each row, also after those that write elsewhere, so damage is
            // reported at the writer that caused it.
            QCOMPARE(file.readAll(), old);
        }
    }

    // A new project whose project file alone cannot be written (the disk filled up after its
    // sources) takes back the files it had made.
    void newProjectTakesBackItsFiles()
    {
        QTemporaryDir dir;
        NQ::ProjectInfo project;
        project.name = QStringLiteral("半");
        project.projectDir = dir.filePath(QStringLiteral("半"));
        // Only the write of the project file is made to fail. The files created before it succeed,
        // so there is something to take back.
        NQ::failWholeFileWritesForTesting(project.projectDir + QStringLiteral("/半.nqproj"));
        // The hook is global state, and a failed check leaves the slot at once. The guard clears
        // it on every way out, so later slots can write again.
        const auto restore = qScopeGuard([] { NQ::failWholeFileWritesForTesting(QString()); });
        QString error;
        QVERIFY(!NQ::createProjectFiles(&project, &error, true));
        // Only the first line of the message is fixed; the cause on the following lines may
        // differ.
        QVERIFY2(error.startsWith(QStringLiteral("Failed to save project file\n")), qPrintable(error));
        // The search covers files at every depth, hidden ones too. Folders are not counted, so
        // empty ones may remain.
        QDirIterator made(project.projectDir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        QVERIFY2(!made.hasNext(), qPrintable(made.next()));
    }

    void windowFileList_data()
    {
        QTest::addColumn<QStringList>("windowFiles");
        QTest::addColumn<QStringList>("uiFiles");
        QTest::addColumn<QString>("mainWindowFile");
        QTest::addColumn<QStringList>("expected");
        const QString a = QStringLiteral("ui/a.nui");
        const QString main = QStringLiteral("ui/main.nui");
        QTest::newRow("main moves to the front") << QStringList{a, main} << QStringList{} << main
                                                 << QStringList{main, a};
        // The UI files stand in only because the window list is empty; in the other rows the UI
        // list is the empty one.
        QTest::newRow("ui files when no windows") << QStringList{} << QStringList{a} << QString() << QStringList{a};
        // A main window missing from the list is not added to it, so the result can lack the main
        // window.
        QTest::newRow("unlisted main keeps the order") << QStringList{a, main} << QStringList{}
                                                       << QStringLiteral("ui/x.nui") << QStringList{a, main};
        // The main window comes first and its second entry goes: main, a, main gives main, a.
        QTest::newRow("duplicates of the main window") << QStringList{main, a, main} << QStringList{} << main
                                                       << QStringList{main, a};
        // Main.nui and main.nui count as different files, so nothing moves to the front, just as
        // for an unlisted main window.
        QTest::newRow("letter case counts") << QStringList{a, main} << QStringList{} << QStringLiteral("ui/Main.nui")
                                            << QStringList{a, main};
    }
    void windowFileList()
    {
        QFETCH(QStringList, windowFiles);
        QFETCH(QStringList, uiFiles);
        QFETCH(QString, mainWindowFile);
        QFETCH(QStringList, expected);
        NQ::ProjectInfo info;
        info.windowFiles = windowFiles;
        info.uiFiles = uiFiles;
        info.mainWindowFile = mainWindowFile;
        QCOMPARE(info.windowFileList(), expected);
        // The ordered list is a copy. The stored order must stay, since it is what gets written to
        // the project file.
        QCOMPARE(info.windowFiles, windowFiles);
    }

    void safeFileBaseNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("chinese") << QStringLiteral("窗口1") << true;
        // One dot between letters is fine, but two in a row are refused anywhere in the name, not
        // only when they are the whole name.
        QTest::newRow("dots inside") << QStringLiteral("a.b") << true;
        // Accepted names may hold characters with a meaning in XML, so code that puts a name into
        // markup still has to escape it.
        QTest::newRow("quotes and ampersand") << QStringLiteral("a\"<&>'b") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("slash") << QStringLiteral("a/b") << false;
        QTest::newRow("backslash") << QStringLiteral("a\\b") << false;
        QTest::newRow("parent") << QStringLiteral("..") << false;
        QTest::newRow("parent inside") << QStringLiteral("a..b") << false;
        QTest::newRow("newline") << QStringLiteral("a\nb") << false;
        // This is a text of one NUL character, not an empty one, so it is refused for its content.
        QTest::newRow("nul") << QString(QChar(0)) << false;
        // Delete lies above the printable ASCII characters, so a test for codes below the blank
        // alone would let it through.
        QTest::newRow("delete") << QStringLiteral("a\x7f") << false;
    }
    void safeFileBaseNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(NQ::isSafeFileBaseName(name), safe);
    }

    // The stored kind through a read and a save: the older name and an empty or missing text
    // become the standard kind, any other text (an unknown one too) stays byte for byte, and the
    // kind decides the window file of a new project.
    void windowKindRoundTrip_data()
    {
        // The column holds JSON values so that a row can also store a number or, with Undefined,
        // ask for an object without the key.
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("mainWindow");
        QTest::newRow("advanced") << QJsonValue(QStringLiteral("advanced")) << "win32" << "ui/主窗口.nui";
        QTest::newRow("empty") << QJsonValue(QString()) << "win32" << "ui/主窗口.nui";
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "win32" << "ui/主窗口.nui";
        // A value of the wrong type is treated like a missing one; the number is not turned into
        // the text 3.
        QTest::newRow("not a string") << QJsonValue(3) << "win32" << "ui/主窗口.nui";
        QTest::newRow("unknown") << QJsonValue(QStringLiteral("gtk")) << "gtk" << "ui/主窗口.nui";
        // The comparison is case sensitive: NQWin is kept as an unknown kind, so the main window
        // gets .nui where nqwin would give .nqwin.
        QTest::newRow("case kept") << QJsonValue(QStringLiteral("NQWin")) << "NQWin" << "ui/主窗口.nui";
        QTest::newRow("win32") << QJsonValue(QStringLiteral("win32")) << "win32" << "ui/主窗口.nui";
        QTest::newRow("nqwin") << QJsonValue(QStringLiteral("nqwin")) << "nqwin" << "ui/主窗口.nqwin";
        QTest::newRow("nqui") << QJsonValue(QStringLiteral("nqui")) << "nqui" << "ui/主窗口.xml";
        QTest::newRow("wxwidgets") << QJsonValue(QStringLiteral("wxwidgets")) << "wxwidgets" << "ui/主窗口.nui";
    }
    void windowKindRoundTrip()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(QString, read);
        QFETCH(QString, mainWindow);
        QJsonObject object{{QStringLiteral("name"), QStringLiteral("p")}};
        if (!stored.isUndefined())
            object.insert(QStringLiteral("uiBackend"), stored);
        const NQ::ProjectInfo info = NQ::projectInfoFromJson(object);
        QCOMPARE(info.uiBackend, read);
        // Saving must write the kind as read, so a file with the older name is brought to the
        // standard one by its next save.
        QCOMPARE(NQ::projectInfoToJson(info).value(QStringLiteral("uiBackend")).toString(), read);
        QVERIFY(!NQ::projectInfoToJson(info).contains(QStringLiteral("advanced")));

        QTemporaryDir dir;
        // A copy is used because creating the project fills in fields such as mainWindowFile,
        // while info stays the record as read.
        NQ::ProjectInfo made = info;
        made.projectDir = dir.filePath(QStringLiteral("p"));
        QString error;
        QVERIFY2(NQ::createProjectFiles(&made, &error), qPrintable(error));
        QCOMPARE(made.mainWindowFile, mainWindow);
        NQ::ProjectInfo back;
        // The project is read back from disk to show that an unknown kind survives in the created
        // file as well, not just in the JSON object.
        QVERIFY(NQ::readProjectFile(NQ::projectFilePath(made), &back));
        QCOMPARE(back.uiBackend, read);
    }

    void windowFileExtensions()
    {
        // win32 and wxwidgets share one window file format by extension, so the kind cannot be
        // told from a .nui file name alone.
        QCOMPARE(NQ::windowFileExtension(QStringLiteral("win32")), QStringLiteral(".nui"));
        QCOMPARE(NQ::windowFileExtension(QStringLiteral("wxwidgets")), QStringLiteral(".nui"));
        QCOMPARE(NQ::windowFileExtension(QStringLiteral("nqwin")), QStringLiteral(".nqwin"));
        QCOMPARE(NQ::windowFileExtension(QStringLiteral("nqui")), QStringLiteral(".xml"));
    }
};

QTEST_GUILESS_MAIN(TestProjectInfo)
#include "tst_projectinfo.moc"
