// The settings dialog on an empty store: what a first opening shows, the keys "确定" writes, that
// "取消" writes nothing, that the colours are announced only by "确定" and "应用", the colour page's
// scheme and colour buttons, and the dialog as the main window opens it from its tools menu; the
// About box.
#include "AboutDialog.h"
#include "FullDisk.h"
#include "CodeEditor.h"
#include "FramelessMainWindow.h"
#include "MainWindow.h"
#include "NarvodeskApplication.h"
#include "SettingsDialog.h"
#include "SettingsKeys.h"
#include "ShellTestPrompts.h"
#include "StoredColorScheme.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstring>

// Lets a SyntaxColors travel in a QVariant, which is how the signal spies keep the argument of
// colorsChanged and how it is read back with value().
Q_DECLARE_METATYPE(SyntaxColors)

namespace {

// Every call makes a fresh object on the same store, so a check made after a click sees what the
// dialog has written. The object is built directly in the caller, since a QSettings cannot be
// copied.
QSettings mainStore()
{
    return QSettings(NQ::Settings::organisation(), NQ::Settings::application());
}

void clearStore()
{
    QSettings store = mainStore();
    store.clear();
    store.sync();
}

// Matches the object name or the visible text, since some buttons are looked up as "okButton" and
// others as "10分钟". The first match in child order wins, and null means there is none.
QPushButton *button(QWidget *root, const QString &nameOrText)
{
    for (QPushButton *candidate : root->findChildren<QPushButton *>()) {
        if (candidate->objectName() == nameOrText || candidate->text() == nameOrText)
            return candidate;
    }
    return nullptr;
}

// Shows the dialog on the given page, the way a click on the category list does.
// How many pixels of a check box's picture have the dialog's checked-box fill.
int checkedBoxPixels(QCheckBox *check)
{
    // The grab paints the widget with the style sheets that apply to it, which is what the caller
    // wants to test.
    const QImage image = check->grab().toImage();
    const QColor fill(0x4a, 0x90, 0xd9);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Each channel may differ by up to 11, so red 0x4a (74) accepts 63 to 85. This keeps
            // slightly blended pixels in the count.
            if (qAbs(pixel.red() - fill.red()) < 12 && qAbs(pixel.green() - fill.green()) < 12
                && qAbs(pixel.blue() - fill.blue()) < 12)
                ++count;
        }
    }
    return count;
}

// The first preset with a light background, plainly unlike the dark default.
ColorScheme lightScheme()
{
    for (const ColorScheme &scheme : builtinColorSchemes()) {
        // Lightness runs from 0 to 255, so the limit of 200 leaves out dark and medium
        // backgrounds.
        if (scheme.colors.backgroundColor.lightness() > 200)
            return scheme;
    }
    return ColorScheme();
}

// The dialog must be visible already. Row 1 holds the colours, row 2 the compiler and row 3 the
// general settings, as the tests use them.
void showPage(SettingsDialog &dialog, int row)
{
    QListWidget *list = dialog.categoryList();
    // The click goes to the viewport, because visualItemRect() gives its rectangle in the
    // viewport's coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

} // namespace

// Every test starts from an empty store and drives a real dialog through its widgets, then
// compares three things: the keys in the store, the signals caught by spies, and the prompts that
// were shown. The store is moved to m_settingsFolder for the whole run; the test with the full
// disk points it elsewhere for its own length and then puts it back.
class TestSettingsDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_settingsFolder.isValid());
        // Has to come before the first settings object, because the path does not affect objects
        // that already exist.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsFolder.path());
        qRegisterMetaType<SyntaxColors>();
    }

    void init()
    {
        // A dialog reads the store when it is made, so values left by the test before would show
        // up as its defaults.
        clearStore();
        m_prompts = new ShellTestPrompts;
        // There is no cleanup() here; the prompts of one test stay installed until the next init()
        // replaces them.
        ShellPrompts::install(std::unique_ptr<ShellPrompts>(m_prompts));
    }

    void firstOpeningDefaults()
    {
        SettingsDialog dialog(nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("设置 - Narvodesk 全中文可视化开发环境"));
        QCOMPARE(dialog.pages()->count(), 4);
        QCOMPARE(dialog.fontSizeSpin()->value(), 12);
        QCOMPARE(dialog.tabWidthSpin()->value(), 4);
        QVERIFY(!dialog.fuzzyMatchCheck()->isChecked());
        QVERIFY(!dialog.eventCommentsCheck()->isChecked());
        QCOMPARE(dialog.schemeCombo()->currentText(), QStringLiteral("VS Code 暗色"));
        QCOMPARE(dialog.defaultSchemeCombo()->currentText(), QStringLiteral("VS Code 暗色"));
        // The custom entry follows the presets, so a preset has the same index in the box and in
        // builtinColorSchemes().
        QCOMPARE(dialog.schemeCombo()->itemText(dialog.schemeCombo()->count() - 1), QStringLiteral("自定义"));
        QCOMPARE(dialog.colors(), colorSchemeByName(QStringLiteral("VS Code 暗色")));
        QVERIFY(dialog.chineseErrorCheck()->isChecked());
#ifndef Q_OS_WIN
        QCOMPARE(dialog.compilerCombo()->currentText(), QStringLiteral("MinGW"));
#endif
        // Holds on every platform, whereas the fixed name above is checked outside Windows.
        QCOMPARE(dialog.compilerCombo()->currentText(), SettingsDialog::hostDefaultCompiler());
        QCOMPARE(dialog.msvcPathEdit()->text(), QString());
        QVERIFY(!dialog.autoSaveCheck()->isChecked());
        QCOMPARE(dialog.autoSaveIntervalSpin()->value(), 300);
        QVERIFY(dialog.logErrorsCheck()->isChecked());
        for (QCheckBox *check : dialog.associationChecks())
            QVERIFY(!check->isChecked());
        // The check boxes no setting stands behind are shown disabled and say why.
        QCOMPARE(dialog.inertChecks().size(), 14);
        for (QCheckBox *check : dialog.inertChecks()) {
            QVERIFY(!check->isEnabled());
            QVERIFY(!check->toolTip().isEmpty());
        }
        // Opening stores nothing.
        QVERIFY(mainStore().allKeys().isEmpty());
    }

    void okWritesEveryKey()
    {
        SettingsDialog dialog(nullptr);
        QSignalSpy settings(&dialog, &SettingsDialogBase::settingsChanged);
        QSignalSpy colours(&dialog, &SettingsDialogBase::colorsChanged);
        dialog.show();
        // The clicks below need a window that is laid out and on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.fontSizeSpin()->setValue(16);
        showPage(dialog, 3);
        // The interval is kept in seconds, so the ten-minute button must give 10 * 60 = 600.
        QTest::mouseClick(button(&dialog, QStringLiteral("10分钟")), Qt::LeftButton);
        QCOMPARE(dialog.autoSaveIntervalSpin()->value(), 600);
        // A check box reacts on its box and label, not on the empty space beside them. The click
        // therefore goes 8 pixels in from the left edge, onto the box, and not to the middle of
        // the widget.
        QTest::mouseClick(dialog.autoSaveCheck(), Qt::LeftButton, {}, QPoint(8, dialog.autoSaveCheck()->height() / 2));
        showPage(dialog, 2);
        // The blanks are typed on purpose: the store and the edit field keep them, while the hint
        // label checked below shows the trimmed path.
        QTest::keyClicks(dialog.msvcPathEdit(), QStringLiteral("  C:/VS  "));
        QTest::mouseClick(button(&dialog, QStringLiteral("okButton")), Qt::LeftButton);

        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(settings.count(), 1);
        QCOMPARE(colours.count(), 1);
        QSettings store = mainStore();
        // Sixteen fixed keys, and one more for each colour is appended below. Comparing the full
        // lists catches a key that is new or misspelt as well as one that is missing.
        QStringList expectedKeys = {"Editor/fontFamily", "Editor/fontSize", "Editor/tabWidth", "Editor/fuzzyMatch",
                                    "Editor/generateEventComments", "Editor/colorScheme", "Editor/defaultColorScheme",
                                    "Compiler/chineseError", "Compiler/defaultCompiler", "Compiler/msvcPath",
                                    "General/autoSaveEnabled", "General/autoSaveInterval", "General/logErrorsToFile",
                                    "General/assocNc", "General/assocNui", "General/assocNqproj"};
        // Names come from the shared table, so a colour added there is expected here without a
        // change to this test.
        for (const ColorSettingKey &key : colorSettingKeys())
            expectedKeys.append(key.key->name());
        QStringList keys = store.allKeys();
        // Both lists are sorted because the order of writing does not matter.
        keys.sort();
        expectedKeys.sort();
        QCOMPARE(keys, expectedKeys);
        QCOMPARE(store.value(QStringLiteral("Editor/fontSize")).toInt(), 16);
        QCOMPARE(store.value(QStringLiteral("General/autoSaveInterval")).toInt(), 600);
        QCOMPARE(store.value(QStringLiteral("General/autoSaveEnabled")).toBool(), true);
        QCOMPARE(store.value(QStringLiteral("Compiler/msvcPath")).toString(), QStringLiteral("  C:/VS  "));
        QCOMPARE(store.value(QStringLiteral("Compiler/defaultCompiler")).toString(), SettingsDialog::hostDefaultCompiler());
        // Colours are stored as text in the form #rrggbb, in lower case.
        QCOMPARE(store.value(QStringLiteral("Editor/color_keyword")).toString(), QStringLiteral("#569cd6"));
        QCOMPARE(store.value(QStringLiteral("Editor/colorScheme")).toString(), QStringLiteral("VS Code 暗色"));
        QCOMPARE(dialog.msvcPathHintLabel()->text(), QStringLiteral("当前路径（将用于查找 vcvars64.bat）：\nC:/VS"));

        // A second dialog reads what the first stored.
        SettingsDialog again(nullptr);
        QCOMPARE(again.fontSizeSpin()->value(), 16);
        QCOMPARE(again.autoSaveIntervalSpin()->value(), 600);
        QCOMPARE(again.msvcPathEdit()->text(), QStringLiteral("  C:/VS  "));
    }

    void cancelWritesNothing()
    {
        SettingsDialog dialog(nullptr);
        QSignalSpy settings(&dialog, &SettingsDialogBase::settingsChanged);
        QSignalSpy colours(&dialog, &SettingsDialogBase::colorsChanged);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.fontSizeSpin()->setValue(20);
        showPage(dialog, 1);
        // Any scheme other than the one shown will do; the point is that a changed choice is
        // dropped along with the changed font size.
        dialog.schemeCombo()->setCurrentIndex(3);
        QTest::mouseClick(button(&dialog, QStringLiteral("cancelButton")), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(mainStore().allKeys().isEmpty());
        // Neither signal may fire, since a listener would take over values that were never stored.
        QCOMPARE(settings.count(), 0);
        QCOMPARE(colours.count(), 0);
    }

    void coloursAnnouncedOnlyByApply()
    {
        SettingsDialog dialog(nullptr);
        QSignalSpy colours(&dialog, &SettingsDialogBase::colorsChanged);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        showPage(dialog, 1);
        const QList<ColorScheme> presets = builtinColorSchemes();
        // Choosing a preset changes the dialog's colours at once, but not yet the store or the
        // listeners.
        dialog.schemeCombo()->setCurrentIndex(2);
        QCOMPARE(dialog.colors(), presets.at(2).colors);
        // Editing one colour switches the scheme to "自定义" and keeps the preset's others.
        m_prompts->colors = {QColor(0x11, 0x22, 0x33)};
        QTest::mouseClick(button(&dialog, QStringLiteral("keyword")), Qt::LeftButton);
        QCOMPARE(dialog.schemeCombo()->currentText(), QStringLiteral("自定义"));
        QCOMPARE(dialog.colors().keywordColor, QColor(0x11, 0x22, 0x33));
        // A colour that was not edited must still come from the preset and not fall back to the
        // default scheme.
        QCOMPARE(dialog.colors().stringColor, presets.at(2).colors.stringColor);
        // The button shows its colour through its own style sheet, so the new value has to turn up
        // there.
        QVERIFY(button(&dialog, QStringLiteral("keyword"))->styleSheet().contains(QStringLiteral("#112233")));
        // A cancelled colour dialog changes nothing.
        QTest::mouseClick(button(&dialog, QStringLiteral("text")), Qt::LeftButton);
        QCOMPARE(dialog.colors().textColor, presets.at(2).colors.textColor);
        // "设为默认" does nothing while the scheme is "自定义".
        const QString defaultScheme = dialog.defaultSchemeCombo()->currentText();
        QTest::mouseClick(button(&dialog, QStringLiteral("设为默认")), Qt::LeftButton);
        QCOMPARE(dialog.defaultSchemeCombo()->currentText(), defaultScheme);
        // Up to here a preset was chosen and a colour edited, and still nothing has been announced
        // or stored.
        QCOMPARE(colours.count(), 0);
        QVERIFY(mainStore().allKeys().isEmpty());

        QTest::mouseClick(button(&dialog, QStringLiteral("applyButton")), Qt::LeftButton);
        // Applying saves and announces like OK but leaves the dialog open.
        QVERIFY(dialog.isVisible());
        QCOMPARE(colours.count(), 1);
        const SyntaxColors announced = colours.at(0).at(0).value<SyntaxColors>();
        QCOMPARE(announced.keywordColor, QColor(0x11, 0x22, 0x33));
        QSettings store = mainStore();
        QCOMPARE(store.value(QStringLiteral("Editor/colorScheme")).toString(), QStringLiteral("自定义"));
        QCOMPARE(store.value(QStringLiteral("Editor/color_keyword")).toString(), QStringLiteral("#112233"));
        // The colours taken over from the preset are stored too, not just the edited one.
        QCOMPARE(store.value(QStringLiteral("Editor/color_string")).toString(), presets.at(2).colors.stringColor.name());
        // What the editor's reader makes of the store is what was announced.
        QCOMPARE(storedSyntaxColors(store).keywordColor, announced.keywordColor);
    }

    void customSchemeWithoutStoredColours()
    {
        QSettings store = mainStore();
        // The scheme is named but no colour key exists, so every colour has to come from its
        // fallback.
        store.setValue(QStringLiteral("Editor/colorScheme"), QStringLiteral("自定义"));
        store.sync();
        SettingsDialog dialog(nullptr);
        QCOMPARE(dialog.schemeCombo()->currentText(), QStringLiteral("自定义"));
        // Both sides pass through QColor::name(), so a fallback written in another notation still
        // compares equal. The member pointer picks the field of SyntaxColors that belongs to the
        // key.
        for (const ColorSettingKey &key : colorSettingKeys())
            QCOMPARE((dialog.colors().*key.member).name(), QColor(key.key->fallback.toString()).name());
    }

    // The main window makes the dialog once, from its tools menu; "确定" reaches its editors,
    // which show the chosen scheme's background under the application's style sheet.
    void openedFromTheMainWindow()
    {
        FramelessMainWindow window;
        // The style sheet is needed for what this test looks at: the ticked boxes and the editor
        // background could both be overridden by it.
        window.setStyleSheet(narvodeskStyleSheet());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        MainWindow *mainWindow = window.mainWindow();
        mainWindow->showWorkArea();
        QAction *settingsAction = nullptr;
        for (QAction *action : mainWindow->findChildren<QAction *>()) {
            if (action->text() == QStringLiteral("设置(&S)..."))
                settingsAction = action;
        }
        QVERIFY(settingsAction);
        bool seen = false;
        int boxPixels = 0;
        // The timer is set before the trigger because the trigger blocks in the dialog's own event
        // loop, and this runs inside that loop. A failed QVERIFY in here leaves just the lambda,
        // so the flag seen tells the test whether the dialog was found.
        QTimer::singleShot(0, [&seen, &boxPixels] {
            auto *dialog = qobject_cast<SettingsDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            seen = true;
            // Under the main window's style sheet the editor page's ticked boxes keep their
            // filled box, not a bare tick.
            QCheckBox *ticked = dialog->inertChecks().first();
            // The picture has to be taken while the dialog is open. The value -1 marks a box that
            // was not ticked and fails the later check with a number that tells it apart from a
            // missing fill.
            boxPixels = ticked->isChecked() ? checkedBoxPixels(ticked) : -1;
            dialog->fontSizeSpin()->setValue(18);
            // Chosen by name; a light scheme makes the change visible against the dark default.
            dialog->schemeCombo()->setCurrentText(lightScheme().name);
            // Closes the modal dialog, which lets the trigger below return.
            QTest::mouseClick(button(dialog, QStringLiteral("okButton")), Qt::LeftButton);
        });
        settingsAction->trigger();
        QVERIFY(seen);
        // A filled box covers at least 100 pixels of that blue, which a bare tick would not reach.
        QVERIFY2(boxPixels >= 100, qPrintable(QString::number(boxPixels)));
        auto *editor = qobject_cast<CodeEditor *>(mainWindow->editorTabs()->currentWidget());
        QVERIFY(editor);
        // The editor was open before the dialog, so this shows that the new size reaches existing
        // editors.
        QCOMPARE(editor->fontSize(), 18);
        const QImage picture = editor->viewport()->grab().toImage();
        const QColor background = lightScheme().colors.backgroundColor;
        // The pixel two in from the bottom right corner lies away from the text, so it shows the
        // plain background.
        QCOMPARE(picture.pixelColor(picture.width() - 2, picture.height() - 2).name(), background.name());
    }

    // The About box: OK accepts, Escape rejects, its size is fixed; the help menu opens it.
    void aboutBox()
    {
        AboutDialog dialog(nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("关于 Narvodesk"));
        // Equal minimum and maximum sizes are what makes a window fixed in size.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QVERIFY(dialog.width() >= 400 && dialog.height() >= 350);
        // Every line shows whole: no label is cut by the fixed size.
        for (QLabel *label : dialog.findChildren<QLabel *>())
            QVERIFY2(label->sizeHint().width() <= dialog.width(), qPrintable(label->text()));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));

        FramelessMainWindow window;
        QAction *aboutAction = nullptr;
        for (QAction *action : window.mainWindow()->findChildren<QAction *>()) {
            if (action->text() == QStringLiteral("关于(&A)..."))
                aboutAction = action;
        }
        QVERIFY(aboutAction);
        bool accepted = false;
        // As with the settings dialog, this must be queued first, since the trigger blocks until
        // the box is closed.
        QTimer::singleShot(0, [&accepted] {
            auto *about = qobject_cast<AboutDialog *>(QApplication::activeModalWidget());
            QVERIFY(about);
            QTest::mouseClick(button(about, QStringLiteral("确定")), Qt::LeftButton);
            // The result is read here, while the box surely still exists, and handed out through
            // the flag.
            accepted = about->result() == QDialog::Accepted;
        });
        aboutAction->trigger();
        QVERIFY(accepted);
    }

    // On a full disk OK keeps the settings file as it was, says why in a box and leaves the
    // dialog open with the user's choices; once the disk has room, OK saves and closes.
    void okOnAFullDiskKeepsTheFile()
    {
        QTemporaryDir folder;
        // Declared after the folder and so destroyed before it, while the folder is still there.
        FullDisk disk(folder.path());
        // QSettings writes its file itself, so no failing write can stand in: the file system
        // of the test's own must be there (tmpfs, mounted as root or in a user namespace).
        QVERIFY2(disk.realDisk(), "no file system of the test's own could be mounted");
        // From here on the store lies on the small file system, which is empty, apart from the
        // store that init() has cleared.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        // The guard runs on every way out, also when a failed QVERIFY returns early, so later
        // tests do not use a folder that is gone.
        const auto restore = qScopeGuard([this] {
            QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsFolder.path());
        });
        {
            // This dialog exists to write a settings file while there is room. Its contents are
            // the old state that the failed save has to leave alone.
            SettingsDialog first(nullptr);
            first.show();
            QVERIFY(QTest::qWaitForWindowExposed(&first));
            QTest::mouseClick(button(&first, QStringLiteral("okButton")), Qt::LeftButton);
            QCOMPARE(first.result(), int(QDialog::Accepted));
        }
        const QString path = mainStore().fileName();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray old = file.readAll();
        // Closed so that the same object can open the file again and read it from the start.
        file.close();
        QVERIFY(old.contains("fontSize=12"));

        QVERIFY(disk.fill());
        SettingsDialog dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The new size is typed over the selected text like a user would do it, so the choice that
        // has to survive is real input.
        dialog.fontSizeSpin()->setFocus();
        dialog.fontSizeSpin()->selectAll();
        QTest::keyClicks(dialog.fontSizeSpin(), QStringLiteral("16"));
        QTest::mouseClick(button(&dialog, QStringLiteral("okButton")), Qt::LeftButton);
        // The size is tested first, because first() needs an entry. The message must name the file
        // and carry the system's own text for a full disk, decoded from the local encoding.
        QVERIFY2(m_prompts->shown.size() == 1
                     && m_prompts->shown.first().startsWith(QStringLiteral("critical: 错误: 无法保存设置: %1：").arg(path))
                     && m_prompts->shown.first().contains(QString::fromLocal8Bit(std::strerror(ENOSPC))),
                 qPrintable(m_prompts->shown.join(QLatin1Char('\n'))));
        QVERIFY(dialog.isVisible());
        // The dialog must keep the new value and not reload the stored 12, or the second attempt
        // would save the wrong size.
        QCOMPARE(dialog.fontSizeSpin()->value(), 16);
        // The file is read directly and not through QSettings, which could answer from values it
        // holds in memory but has not written.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
        file.close();

        // With room again, the next OK of the same dialog writes the file and closes it.
        QVERIFY(disk.free());
        m_prompts->shown.clear();
        // The same dialog is used again without touching its fields, so the 16 found below comes
        // from the choice made before the failure.
        QTest::mouseClick(button(&dialog, QStringLiteral("okButton")), Qt::LeftButton);
        QVERIFY2(m_prompts->shown.isEmpty(), qPrintable(m_prompts->shown.join(QLatin1Char('\n'))));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("fontSize=16"));
    }

private:
    // Holds the store for the whole run and is deleted along with the test object.
    QTemporaryDir m_settingsFolder;
    // Not owned; ShellPrompts holds the object until the next init() installs another.
    ShellTestPrompts *m_prompts = nullptr;
};

QTEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
