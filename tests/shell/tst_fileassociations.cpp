// File associations: the registry texts byte for byte, the desktop entry's quoting, and the
// association buttons of the settings dialog registering and removing the freedesktop files
// under a temporary XDG_DATA_HOME.
#include "FileAssociations.h"
#include "SettingsDialog.h"
#include "SettingsKeys.h"
#include "ShellTestPrompts.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The text as UTF-16LE with the byte-order mark, each line ended by CR LF.
QByteArray utf16Lines(const QStringList &lines)
{
    // The two bytes are U+FEFF in little-endian order.
    QByteArray bytes("\xFF\xFE", 2);
    for (const QString &line : lines) {
        for (const QChar c : line + QStringLiteral("\r\n")) {
            // The low byte goes first, then the high one: "N" (U+004E) becomes 4E 00. A character
            // above U+FFFF is two QChars, so it comes out as a surrogate pair of four bytes.
            bytes.append(char(c.unicode() & 0xFF));
            bytes.append(char(c.unicode() >> 8));
        }
    }
    // An empty list gives the mark alone, and an empty string inside the list gives a bare CR LF,
    // which is how the callers write blank lines.
    return bytes;
}

// The eighteen lines of one type, written out as the registry expects them.
QStringList block(const QString &extension, const QString &classKey, const QString &description, const QString &icon,
                  const QString &exe)
{
    // The bracket stays open here because the lines below append the rest of the key and close it,
    // so ".nui" gives [HKEY_CURRENT_USER\Software\Classes\.nui].
    const QString root = QStringLiteral("[HKEY_CURRENT_USER\\Software\\Classes\\");
    // Six keys of three lines each: the key, its default value ("@") and a blank line. The icon
    // and the exe path are inserted as they come, so callers must pass their backslashes already
    // doubled. In the command value the inner quotes carry a backslash for the registry file; once
    // imported the value reads "exe" "%1", which keeps a path with spaces in one argument.
    return {root + extension + "]",
            "@=\"" + classKey + "\"",
            "",
            root + classKey + "]",
            "@=\"" + description + "\"",
            "",
            root + classKey + "\\DefaultIcon]",
            "@=\"" + icon + "\"",
            "",
            root + classKey + "\\shell]",
            "@=\"open\"",
            "",
            root + classKey + "\\shell\\open]",
            "@=\"\"",
            "",
            root + classKey + "\\shell\\open\\command]",
            "@=\"\\\"" + exe + "\\\" \\\"%1\\\"\"",
            ""};
}

} // namespace

// Two kinds of test share this class: those that compare returned texts and need no files of the
// user, and those that click through a real settings dialog and look at the files it leaves. Qt
// Test runs the slots in the order they are declared, with init() before and cleanup() after each
// test, while m_folder lives through the whole run. Files left in it by one dialog test are
// therefore visible to the next.
class TestFileAssociations : public QObject
{
    Q_OBJECT

private slots:
    // Both redirections have to be in place before a test opens the settings or asks for a desktop
    // path; otherwise the dialog tests would work on the user's own files.
    void initTestCase()
    {
        // When this fails Qt Test skips the test functions, so nothing is written without the
        // temporary folder.
        QVERIFY(m_folder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.filePath("config"));
        // The environment takes bytes, so the path is converted with the encoding used for file
        // names.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_folder.filePath("data")));
    }

    void init()
    {
        // Ownership goes to ShellPrompts with the unique_ptr. The plain pointer is kept so that a
        // test can queue answers and read what was shown.
        m_prompts = new ShellTestPrompts;
        ShellPrompts::install(std::unique_ptr<ShellPrompts>(m_prompts));
    }

    // After this m_prompts must not be used until the next init() sets it again.
    void cleanup() { ShellPrompts::install(nullptr); }

    // One type checked, no icon found, a path with spaces.
    void associationTextOneTypeNoIcon()
    {
        // This is the expected form with doubled backslashes: four in the source are two in the
        // text. The call below gets the same path with forward slashes, so the separators are
        // converted as well as doubled.
        const QString exe = QStringLiteral("C:\\\\Program Files\\\\Narvo Desk\\\\narvodesk.exe");
        // The icons and the flags both run in type order: .nc, .nui, .nqproj. With the middle flag
        // alone set, one block is expected.
        const QByteArray text = FileAssociations::associationRegText(QStringLiteral("C:/Program Files/Narvo Desk/narvodesk.exe"),
                                                                     {QString(), QString(), QString()}, {false, true, false});
        QStringList lines{QStringLiteral("Windows Registry Editor Version 5.00"), QString()};
        // Without an icon file the type takes its icon from the executable, written as the path
        // followed by ",0".
        lines += block(".nui", "NPP.UIFile", "Narvo UI File", exe + ",0", exe);
        QCOMPARE(text, utf16Lines(lines));
    }

    // Every type, in type order, with the icons found.
    void associationTextAllTypesWithIcons()
    {
        const QString exe = QStringLiteral("D:\\\\nq\\\\narvodesk.exe");
        // Icon paths go in already doubled and must come out unchanged, unlike the exe path, which
        // goes in with single backslashes.
        const QStringList icons{"D:\\\\nq\\\\resources\\\\icons\\\\file\\\\nc_icon.ico", QString(), "D:\\\\nq.ico"};
        const QByteArray text = FileAssociations::associationRegText(QStringLiteral("D:\\nq\\narvodesk.exe"), icons, {true, true, true});
        QStringList lines{QStringLiteral("Windows Registry Editor Version 5.00"), QString()};
        lines += block(".nc", "NPP.CodeFile", "Narvo Code File", icons.at(0), exe);
        // The fallback to the executable is decided for each type by itself: this one has no icon
        // while its neighbours keep theirs.
        lines += block(".nui", "NPP.UIFile", "Narvo UI File", exe + ",0", exe);
        lines += block(".nqproj", "NPP.ProjectFile", "Narvo Project File", icons.at(2), exe);
        QCOMPARE(text, utf16Lines(lines));
    }

    void removalText()
    {
        // Plain single-byte text without a byte-order mark, unlike the association text. The minus
        // sign after the bracket makes the registry editor delete the key with everything below
        // it. The last three class keys do not occur in the association texts expected above, yet
        // they have to be removed too.
        const QByteArray expected = "Windows Registry Editor Version 5.00\r\n\r\n"
                                    "[-HKEY_CURRENT_USER\\Software\\Classes\\.nc]\r\n"
                                    "[-HKEY_CURRENT_USER\\Software\\Classes\\NPP.CodeFile]\r\n"
                                    "[-HKEY_CURRENT_USER\\Software\\Classes\\.nui]\r\n"
                                    "[-HKEY_CURRENT_USER\\Software\\Classes\\NPP.UIFile]\r\n"
                                    "[-HKEY_CURRENT_USER\\Software\\Classes\\.nqproj]\r\n"
                                    "[-HKEY_CURRENT_USER\\Software\\Classes\\NPP.ProjectFile]\r\n"
                                    "[-HKEY_CURRENT_USER\\Software\\Classes\\NCFile]\r\n"
                                    "[-HKEY_CURRENT_USER\\Software\\Classes\\NUIFile]\r\n"
                                    "[-HKEY_CURRENT_USER\\Software\\Classes\\NQProjFile]\r\n";
        QCOMPARE(FileAssociations::removalRegText(), expected);
    }

    // An icon found through "/../resources/icons/file/" is written without "..", backslashes
    // doubled; none found gives an empty text.
    void iconSearch()
    {
        QTemporaryDir root;
        // The folder bin must exist for a lookup through bin/.. to resolve on Unix.
        QVERIFY(QDir().mkpath(root.filePath("bin")));
        QVERIFY(QDir().mkpath(root.filePath("resources/icons/file")));
        // The unnamed QFile creates an empty file and closes it at the end of the statement; the
        // search looks for the file's presence, not its content.
        QFile(root.filePath("resources/icons/file/nui_icon.ico")).open(QIODevice::WriteOnly);
        // On Windows this turns the slashes into backslashes for the next line to double.
        // Elsewhere both steps leave the path as it is.
        QString expected = QDir::toNativeSeparators(root.filePath("resources/icons/file/nui_icon.ico"));
        expected.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
        QCOMPARE(FileAssociations::findAssociationIcon(root.filePath("bin"), "nui_icon.ico"), expected);
        QCOMPARE(FileAssociations::findAssociationIcon(root.filePath("bin"), "nc_icon.ico"), QString());
    }

#ifndef Q_OS_WIN
    void desktopExec_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/opt/narvodesk/narvodesk" << "\"/opt/narvodesk/narvodesk\" %f";
        QTest::newRow("space") << "/opt/Narvo Desk/narvodesk" << "\"/opt/Narvo Desk/narvodesk\" %f";
        // Two layers of escaping add up: the quoting of Exec puts a backslash before the
        // character, and the string rule of desktop files doubles that backslash. So a"b becomes
        // a\\"b, and the dollar and the backquote are treated alike.
        QTest::newRow("quote, dollar, backquote") << "/opt/a\"b$c`d/x" << "\"/opt/a\\\\\"b\\\\$c\\\\`d/x\" %f";
        // The same two layers turn one backslash into two and then into four.
        QTest::newRow("backslash") << "/opt/a\\b/x" << "\"/opt/a\\\\\\\\b/x\" %f";
        // A percent sign starts a field code such as %f, so a literal one is doubled.
        QTest::newRow("percent") << "/opt/100%/x" << "\"/opt/100%%/x\" %f";
        // A null text stands for a path that gets no Exec value at all.
        QTest::newRow("line break refused") << "/opt/a\nb/x" << QString();
    }

    void desktopExec()
    {
        QFETCH(QString, path);
        QFETCH(QString, exec);
        QCOMPARE(FileAssociations::desktopExecValue(path), exec);
    }

    // The buttons of the general page: the checked types registered, then all removed again.
    void registerAndRemoveThroughTheDialog()
    {
        SettingsDialog dialog(nullptr);
        dialog.show();
        // The boxes come in type order, as the question below confirms: 0 is .nc, 1 is .nui and 2
        // is .nqproj.
        const QList<QCheckBox *> checks = dialog.associationChecks();
        for (QCheckBox *check : checks)
            check->setChecked(false);

        // Nothing checked: only the warning.
        QTest::mouseClick(dialog.applyAssociationButton(), Qt::LeftButton);
        // Comparing the whole list also proves that no question followed the warning.
        QCOMPARE(m_prompts->shown, QStringList{"warning: 提示: 请至少选择一种文件类型进行关联。"});
        QVERIFY(!QFile::exists(FileAssociations::desktopEntryPath()));

        // Answering "否" writes nothing.
        checks.at(0)->setChecked(true);
        // Box 1 stays clear, so .nui must be missing from the question, the MIME types and the
        // package.
        checks.at(2)->setChecked(true);
        m_prompts->shown.clear();
        m_prompts->answers = {false};
        QTest::mouseClick(dialog.applyAssociationButton(), Qt::LeftButton);
        QCOMPARE(m_prompts->shown, QStringList{"question: 文件关联: 将要关联以下文件类型：\n\n• .nc 代码文件\n• .nqproj 项目文件\n\n"
                                               "关联后双击文件即可直接打开。\n\n是否继续？"});
        QVERIFY(!QFile::exists(FileAssociations::desktopEntryPath()));

        m_prompts->shown.clear();
        m_prompts->answers = {true};
        QTest::mouseClick(dialog.applyAssociationButton(), Qt::LeftButton);
        // The size is checked first because at(1) needs a second entry: the question, then the
        // result.
        QCOMPARE(m_prompts->shown.size(), 2);
        QVERIFY2(m_prompts->shown.at(1).startsWith("information: 成功: 文件关联已成功应用！"), qPrintable(m_prompts->shown.join('|')));
        QVERIFY(FileAssociations::desktopEntryPath().startsWith(m_folder.filePath("data") + "/applications/"));
        QFile entry(FileAssociations::desktopEntryPath());
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QString entryText = QString::fromUtf8(entry.readAll());
        QVERIFY(entryText.startsWith("[Desktop Entry]\n"));
        // The line breaks on both sides make this match a whole line. The path is that of the
        // running test program, since that is the application here.
        QVERIFY(entryText.contains("\nExec=" + FileAssociations::desktopExecValue(QCoreApplication::applicationFilePath()) + "\n"));
        QVERIFY(entryText.contains("\nMimeType=text/x-narvo-source;application/x-narvo-project;\n"));
        QFile package(FileAssociations::mimePackagePath());
        QVERIFY(package.open(QIODevice::ReadOnly));
        const QString packageText = QString::fromUtf8(package.readAll());
        QVERIFY(packageText.contains("<glob pattern=\"*.nc\"/>"));
        QVERIFY(packageText.contains("<glob pattern=\"*.nqproj\"/>"));
        QVERIFY(!packageText.contains("*.nui"));
        // The choice of types has to be stored as well, not just written to the desktop files.
        QSettings store(NQ::Settings::organisation(), NQ::Settings::application());
        QCOMPARE(store.value("General/assocNc").toBool(), true);
        QCOMPARE(store.value("General/assocNui").toBool(), false);
        QCOMPARE(store.value("General/assocNqproj").toBool(), true);

        m_prompts->shown.clear();
        m_prompts->answers = {true};
        QTest::mouseClick(dialog.removeAssociationButton(), Qt::LeftButton);
        QCOMPARE(m_prompts->shown, (QStringList{"question: 取消文件关联: 将要取消所有 Narvodesk 的文件关联。\n\n是否继续？",
                                                "information: 成功: 文件关联已取消！"}));
        QVERIFY(!QFile::exists(FileAssociations::desktopEntryPath()));
        QVERIFY(!QFile::exists(FileAssociations::mimePackagePath()));
        for (QCheckBox *check : checks)
            QVERIFY(!check->isChecked());
        // This object stayed open while the dialog changed the settings, so it is synced before it
        // is read again.
        store.sync();
        // A missing key also reads as false, so this holds whether the removal stores false or
        // drops the key.
        QCOMPARE(store.value("General/assocNc").toBool(), false);
        QCOMPARE(store.value("General/assocNqproj").toBool(), false);
    }

    // A write that fails is reported as a failure, and nothing is recorded.
    void failedWriteIsReported()
    {
        const QString applications = m_folder.filePath("data/applications");
        // A link cannot be made where something already exists, so an earlier applications folder
        // goes first.
        QDir(applications).removeRecursively();
        QVERIFY(QDir().mkpath(m_folder.filePath("elsewhere")));
        // Registration must fail on a folder that is a link instead of writing through it. The
        // parent folder data is not made here; the registration test before this one leaves it
        // behind.
        QVERIFY(QFile::link(m_folder.filePath("elsewhere"), applications));
        SettingsDialog dialog(nullptr);
        dialog.show();
        dialog.associationChecks().at(1)->setChecked(true);
        m_prompts->answers = {true};
        QTest::mouseClick(dialog.applyAssociationButton(), Qt::LeftButton);
        // The question comes first, so the failure is the last prompt.
        QVERIFY2(m_prompts->shown.last().startsWith("warning: 失败: 无法应用文件关联。"), qPrintable(m_prompts->shown.join('|')));
        // Neither the link's target nor the MIME package may hold a leftover of the failed
        // attempt.
        QVERIFY(QDir(m_folder.filePath("elsewhere")).isEmpty());
        QVERIFY(!QFile::exists(FileAssociations::mimePackagePath()));
        // This removes the link itself, not the folder it points to.
        QFile::remove(applications);
    }
#endif

private:
    QTemporaryDir m_folder;
    // Not owned; set by init() and valid until cleanup().
    ShellTestPrompts *m_prompts = nullptr;
};

// The dialog tests need the QApplication that this main function creates. The moc output is
// included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestFileAssociations)
#include "tst_fileassociations.moc"
