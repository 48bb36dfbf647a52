// The main window offscreen, on a settings store in a temporary folder: its menus, keys, tool
// bars, docks and status bar, the enabled state of its actions, the editor tabs and the title,
// the recent files, closing with unsaved work, the hooks of the program entry and the commands
// of the edit and view menus.
#include "MainWindowFixture.h"
#include "SettingsKeys.h"
#include "TestTime.h"

#include "CodeEditor.h"
#include "Compiler.h"
#include "ErrorListWidget.h"
#include "OutputPanel.h"
#include "FindReplaceDialog.h"
#include "GoldenCases.h"
#include "ProjectManager.h"
#include "SettingsDialogBase.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace {

// Looks through the whole child tree of the window, so actions of menus and of tool bars are both
// found. An unknown name gives null, and the callers use the result at once: a renamed object name
// has to be changed here as well.
QAction *actionNamed(MainWindow *window, const QString &objectName)
{
    return window->findChild<QAction *>(objectName);
}

// Finds an action by its visible text, which must match to the letter, with the "&" of the
// shortcut letter and the trailing dots. Useful for actions the tests do not know by object name.
// The first match wins; null when there is none.
QAction *menuAction(MainWindow *window, const QString &text)
{
    for (QAction *action : window->menuBar()->findChildren<QAction *>()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Puts an editor in a new current tab without reading a file: the path is only a label here, so
// tests may pass "/t/a.nc" though nothing exists there. The document starts out unmodified, and a
// test that needs unsaved work sets the flag itself. The tab widget takes ownership, so callers
// must not delete the editor.
CodeEditor *addEditor(MainWindow *window, const QString &path, const QString &text = QString())
{
    CodeEditor *editor = window->createCodeEditor();
    editor->setFilePath(path);
    editor->setPlainText(text);
    editor->document()->setModified(false);
    window->editorTabs()->addTab(editor, QFileInfo(path).fileName());
    window->editorTabs()->setCurrentWidget(editor);
    return editor;
}

// Writes one line per entry: a dash for a separator, a "(submenu)" line for a submenu, which is
// not descended into, and text, shortcuts and object name for a plain action. A change to any of
// these therefore shows up in the comparison with the expected file.
QString menuDump(QMenu *menu, const QString &prefix)
{
    QString dump;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            dump += prefix + QStringLiteral(" —\n");
        } else if (action->menu()) {
            dump += prefix + QStringLiteral(" ") + action->text() + QStringLiteral(" (submenu)\n");
        } else {
            QStringList keys;
            // Portable text spells a key the same way on every platform and in every language,
            // which a stored expected file needs.
            for (const QKeySequence &key : action->shortcuts())
                keys.append(key.toString(QKeySequence::PortableText));
            // The four values go into a single arg() call, which replaces all markers in one pass.
            // With chained calls, a "%1" inside an action's text would be taken for a marker.
            dump += QStringLiteral("%1 %2 | %3 | %4\n")
                        .arg(prefix, action->text(), keys.join(QStringLiteral(", ")), action->objectName());
        }
    }
    return dump;
}

// A settings dialog of the program entry, answering exec() from a script.
class ScriptedSettingsDialog : public SettingsDialogBase
{
public:
    using SettingsDialogBase::SettingsDialogBase;
    // Read anew at each exec(), so a test can change it between two openings of the same dialog.
    int result = QDialog::Rejected;
    SyntaxColors chosen;
    int exec() override { return result; }
    SyntaxColors colors() const override { return chosen; }
};

// The window on the screen, active, with its work area's editor holding the keyboard focus;
// null when the window never became active.
CodeEditor *shownWithFocusedEditor(WindowUnderTest &window)
{
    // Comes before the lookup of the current tab, because showing the work area is what supplies
    // the untitled editor in a window without tabs.
    window->showWorkArea();
    window->show();
    window->activateWindow();
    // Shortcuts only fire in the active window, and activation arrives asynchronously from the
    // platform, so key tests have to wait for it here.
    if (!QTest::qWaitForWindowActive(window.window.get()))
        return nullptr;
    // The cast gives null when there is no tab or the current one is not a CodeEditor; callers
    // check the result with QVERIFY before sending keys.
    auto *editor = qobject_cast<CodeEditor *>(window->editorTabs()->currentWidget());
    if (editor)
        editor->setFocus();
    return editor;
}

} // namespace

// Every test builds its own WindowUnderTest, so no window state passes from one test to the next;
// what they share is the settings store in the temporary folder. Message boxes and input dialogs
// do not open: the fixture's presenter hands out the answers queued in it and records each call,
// and the tests read both questions and errors from that record.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_settingsFolder.isValid());
        // Has to run before the first QSettings object is made, since setPath() does not affect
        // objects that already exist.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsFolder.path());
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.1.5"));
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Narvodesk 全中文可视化开发环境"));
    }
    // Qt Test calls this before each test function and again before each data row. Rows such as
    // "no Compiler group" depend on finding no values left by an earlier one.
    void init() { clearStore(); }

    void platformAndConfiguration_data()
    {
        QTest::addColumn<QString>("storedArch");
        QTest::addColumn<QString>("storedConfig");
        QTest::addColumn<QString>("platformText");
        QTest::addColumn<QString>("configText");
        QTest::addColumn<QString>("compilerPlatform");
        QTest::addColumn<QString>("compilerConfig");
        QTest::newRow("no Compiler group") << QString() << QString() << "x64 (64位)" << "Release" << "x64" << "release";
        QTest::newRow("x86 debug") << "x86" << "debug" << "x86 (32位)" << "Debug" << "x86" << "debug";
        // Stored values are matched with regard to case: "X86" and "DEBUG" are not recognised, so
        // the window falls back to x64 and Release, the same result as with no stored values.
        QTest::newRow("other case falls back") << "X86" << "DEBUG" << "x64 (64位)" << "Release" << "x64" << "release";
    }
    void platformAndConfiguration()
    {
        QFETCH(QString, storedArch);
        QFETCH(QString, storedConfig);
        {
            // The block ends the life of this QSettings object, which writes its pending changes,
            // before the window is built and reads the store.
            QSettings store(NQ::Settings::organisation(), NQ::Settings::application());
            // An empty column means the key is left out altogether, not stored as an empty string.
            if (!storedArch.isEmpty())
                store.setValue(QStringLiteral("Compiler/defaultArch"), storedArch);
            if (!storedConfig.isEmpty())
                store.setValue(QStringLiteral("Compiler/buildConfig"), storedConfig);
        }
        WindowUnderTest window;
        // The build tool bar's two combo boxes (the property panels have combo boxes of their own).
        const QList<QComboBox *> combos = window->findChild<QToolBar *>(QStringLiteral("BuildToolBar"))->findChildren<QComboBox *>();
        // The positions used below rest on this count: the platform box comes first, the
        // configuration box second.
        QCOMPARE(combos.size(), 2);
        QTEST(combos.at(0)->currentText(), "platformText");
        QTEST(combos.at(1)->currentText(), "configText");
        // Handed over blocking while the tool bars were built, before any show.
        QVERIFY(!window->isVisible());
        QTEST(window->compiler()->buildPlatform(), "compilerPlatform");
        QTEST(window->compiler()->buildConfiguration(), "compilerConfig");
        // The stored choice is not a change: nothing is written back.
        QSettings store(NQ::Settings::organisation(), NQ::Settings::application());
        // In the first row the key is missing and reads as an empty string, equal to the empty
        // column. In the third the store still says "X86", although the window runs with x64.
        QCOMPARE(store.value(QStringLiteral("Compiler/defaultArch")).toString(), storedArch);
    }

    void choosingAPlatformReachesTheCompilerAndTheStore()
    {
        WindowUnderTest window;
        QComboBox *platform = window->findChildren<QComboBox *>().at(0);
        // A fresh store starts the box on x64, so choosing index 0, which is x86, is a real change
        // and sends the signal the test depends on.
        platform->setCurrentIndex(0);
        // Queued: a blocking call behind it returns only once it has run.
        QMetaObject::invokeMethod(window->compiler(), [] {}, Qt::BlockingQueuedConnection);
        QCOMPARE(window->compiler()->buildPlatform(), QStringLiteral("x86"));
        QSettings store(NQ::Settings::organisation(), NQ::Settings::application());
        QCOMPARE(store.value(QStringLiteral("Compiler/defaultArch")).toString(), QStringLiteral("x86"));
    }

    void menus()
    {
        WindowUnderTest window;
        QString dump;
        // Each entry of the menu bar must carry a menu, as menuDump() uses the pointer without a
        // check. The menu's title is put before each of its lines, so equal entries of two menus
        // stay apart in the dump.
        for (QAction *menu : window->menuBar()->actions())
            dump += menuDump(menu->menu(), menu->text());
        COMPARE_GOLDEN(dump, QStringLiteral(CASES_DIR "/menus.expected"));
    }

    void recentFilesSubmenuOfAFreshWindow()
    {
        WindowUnderTest window;
        QMenu *recent = window->findChild<QMenu *>(QStringLiteral("recentFilesMenu"));
        QVERIFY(recent);
        const QList<QAction *> actions = recent->actions();
        // Ten slots for files, one separator and the clear command. The slots exist from the start
        // and are hidden while unused, so their positions hold however many files are listed.
        QCOMPARE(actions.size(), 12);
        for (int i = 0; i < 10; ++i)
            QVERIFY(!actions.at(i)->isVisible() && !actions.at(i)->isSeparator());
        QVERIFY(actions.at(10)->isSeparator() && !actions.at(10)->isVisible());
        QCOMPARE(actions.at(11)->text(), QStringLiteral("清除最近文件"));
        QVERIFY(actions.at(11)->isVisible());
    }

    void recentFiles()
    {
        QStringList stored;
        // Twelve files, two more than there are slots. The marker "%1" occurs twice and both are
        // filled with i, so entry 0 is "/p/项目1/项目1.nqproj".
        for (int i = 1; i <= 12; ++i)
            stored.append(QStringLiteral("/p/项目%1/项目%1.nqproj").arg(i));
        QSettings(NQ::Settings::organisation(), NQ::Settings::application())
            .setValue(QStringLiteral("RecentFiles/files"), stored);
        WindowUnderTest window;
        QMenu *recent = window->findChild<QMenu *>(QStringLiteral("recentFilesMenu"));
        const QList<QAction *> actions = recent->actions();
        QCOMPARE(actions.at(0)->text(), QStringLiteral("&1 项目1.nqproj"));
        QCOMPARE(actions.at(9)->text(), QStringLiteral("&10 项目10.nqproj"));
        // The text shows the bare file name behind its number, while the full path travels in the
        // action's data.
        QCOMPARE(actions.at(9)->data().toString(), stored.at(9));
        QVERIFY(actions.at(9)->isVisible() && actions.at(10)->isVisible());

        // A file already in the list moves to the front and is not listed twice: 1, 2, 3, 4 ... 10
        // becomes 3, 1, 2, 4 ... 10, still ten entries. The actions fetched earlier show it,
        // because the slots get new texts and are not replaced.
        window->addRecentFile(stored.at(2));
        QCOMPARE(window->recentFiles().size(), 10);
        QCOMPARE(window->recentFiles().count(stored.at(2)), 1);
        QCOMPARE(window->recentFiles().first(), stored.at(2));
        QCOMPARE(actions.at(0)->text(), QStringLiteral("&1 项目3.nqproj"));

        // "清除最近文件" empties the menu at once; the store keeps the list until the close.
        actions.at(11)->trigger();
        QVERIFY(window->recentFiles().isEmpty());
        QVERIFY(!actions.at(0)->isVisible() && !actions.at(10)->isVisible());
        QSettings store(NQ::Settings::organisation(), NQ::Settings::application());
        // All twelve entries in their old order: neither addRecentFile() nor the clearing has
        // written to the store.
        QCOMPARE(store.value(QStringLiteral("RecentFiles/files")).toStringList(), stored);
    }

    void keys()
    {
        WindowUnderTest window;
        CodeEditor *editor = shownWithFocusedEditor(window);
        QVERIFY(editor);

        QAction *build = actionNamed(window.window.get(), QStringLiteral("actionBuild"));
        build->setEnabled(true);  // it needs a project otherwise
        // The spies count the actions being triggered, not what a build or the formatter achieves.
        // The keys go to the editor, which shows that the window's shortcuts work while the editor
        // has the focus.
        QSignalSpy built(build, &QAction::triggered);
        QSignalSpy formatted(actionNamed(window.window.get(), QStringLiteral("actionFormatCode")), &QAction::triggered);
        QTest::keyClick(editor, Qt::Key_F7);
        QTest::keyClick(editor, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(built.count(), 1);
        QCOMPARE(formatted.count(), 1);

        QTest::keyClick(editor, Qt::Key_F8);
        // Breakpoints are numbered from 1, and the cursor of the empty editor is on the first
        // line. The same key sets the breakpoint and takes it away again.
        QCOMPARE(editor->breakpoints(), QList<int>{1});
        QTest::keyClick(editor, Qt::Key_F8);
        QVERIFY(editor->breakpoints().isEmpty());
    }

    // Rows of the live check fill and show the error list while the user types; the keys stay in
    // the editor, and Select All there selects the editor's text, not the rows.
    void liveDiagnosticsLeaveTheKeysToTheEditor()
    {
        WindowUnderTest window;
        CodeEditor *editor = shownWithFocusedEditor(window);
        QVERIFY(editor);
        ErrorListWidget *list = window->outputPanel()->errorList();
        typeText(editor, QStringLiteral("输()"));
        // An open completion list would receive the keys that follow, so it is closed first. The
        // check is needed because the list does not have to be open after every input.
        if (editor->completer()->popup()->isVisible())
            QTest::keyClick(editor->completer()->popup(), Qt::Key_Escape);
        typeText(editor, QStringLiteral("x1"));
        if (editor->completer()->popup()->isVisible())
            QTest::keyClick(editor->completer()->popup(), Qt::Key_Escape);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The rows arrive some time after the typing, so the test polls for them and does not
        // expect them at once.
        QTRY_VERIFY(list->topLevelItemCount() > 0);
        // Index 2 is the page of the error list, which the arriving rows have brought to the
        // front.
        QCOMPARE(window->outputPanel()->tabWidget()->currentIndex(), 2);
        // The cast makes both sides the same type, which QCOMPARE needs. The focus must still be
        // on the editor although another page has just been shown.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(editor));
        typeText(QApplication::focusWidget(), QStringLiteral("y2"));
        // The line break comes from the Return key above; "y2" right after it proves that both
        // inputs went into the editor.
        QVERIFY2(editor->toPlainText().endsWith(QStringLiteral("\ny2")), qPrintable(editor->toPlainText()));
        if (editor->completer()->popup()->isVisible())
            QTest::keyClick(editor->completer()->popup(), Qt::Key_Escape);

        // The offscreen platform does not give the window back its activation after a popup.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.window.get()));
        editor->setFocus();
        QCOMPARE(window->outputPanel()->tabWidget()->currentIndex(), 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        // Only the lengths are compared: selectedText() gives a line break as U+2029 and
        // toPlainText() as "\n", one character each, so the strings differ while their sizes
        // agree.
        QTRY_COMPARE_WITH_TIMEOUT(editor->textCursor().selectedText().size(), editor->toPlainText().size(), TestTime::soon());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(editor));
        // Typing replaces the selection. Had Ctrl+A selected the rows of the list, the old text
        // would still stand in front of the "z".
        typeText(QApplication::focusWidget(), QStringLiteral("z"));
        QCOMPARE(editor->toPlainText(), QStringLiteral("z"));
    }

    // Escape closes the editor's completion list; the window's own Escape (for the find dialog)
    // leaves it the key.
    void escapeClosesTheCompletionList()
    {
        WindowUnderTest window;
        CodeEditor *editor = shownWithFocusedEditor(window);
        QVERIFY(editor);
        typeText(editor, QStringLiteral("输"));
        QWidget *popup = editor->completer()->popup();
        // A single character is enough to open the list. The Escape below goes to the popup, as an
        // open popup is what receives the keyboard, and the unchanged text shows that no
        // suggestion was inserted.
        QVERIFY(popup->isVisible());
        QTest::keyClick(popup, Qt::Key_Escape);
        QVERIFY(!popup->isVisible());
        QCOMPARE(editor->toPlainText(), QStringLiteral("输"));
    }

    // Shift+F5 stops a program the build road started, as the tool bar's Stop does.
    void stopKeyWhileAProgramRuns()
    {
        WindowUnderTest window;
        CodeEditor *editor = shownWithFocusedEditor(window);
        QVERIFY(editor);
        // The menu and the tool bar each have a Stop action of their own. The tool bar's is the
        // one that is switched, and the menu's, which carries the key, has to follow it both ways:
        // the shortcut of a disabled action does not fire.
        QAction *menuStop = actionNamed(window.window.get(), QStringLiteral("actionStop"));
        QVERIFY(!menuStop->isEnabled());
        // The road's own switch, as a build that runs its program sets it.
        window->stopAction()->setEnabled(true);
        QVERIFY(menuStop->isEnabled());
        QSignalSpy stopped(menuStop, &QAction::triggered);
        QTest::keyClick(editor, Qt::Key_F5, Qt::ShiftModifier);
        // Also shows that the key belongs to one enabled action alone: Qt does not trigger an
        // action whose shortcut is ambiguous, and the count would stay 0.
        QCOMPARE(stopped.count(), 1);
        window->stopAction()->setEnabled(false);
        QVERIFY(!menuStop->isEnabled());
    }

    void toolBarsDocksAndStatusBar()
    {
        WindowUnderTest window;
        MainWindow *w = window.window.get();
        QVERIFY(!actionNamed(w, QStringLiteral("actionStop"))->isEnabled());
        QToolBar *design = w->findChild<QToolBar *>(QStringLiteral("DesignToolBar"));
        // Without the count, the loop would pass even if none of the three texts were found on the
        // tool bar.
        int layoutActions = 0;
        for (QAction *action : design->actions()) {
            if (QStringList{QStringLiteral("水平"), QStringLiteral("垂直"), QStringLiteral("打破布局")}.contains(action->text())) {
                QVERIFY(!action->isEnabled());
                ++layoutActions;
            }
        }
        QCOMPARE(layoutActions, 3);

        // The window opens on its welcome page with the docks hidden; the work area shows them.
        w->showWorkArea();
        const auto dock = [w](const char *name) { return w->findChild<QDockWidget *>(QString::fromUtf8(name)); };
        QDockWidget *explorer = dock("ProjectExplorerDock");
        QCOMPARE(w->dockWidgetArea(explorer), Qt::LeftDockWidgetArea);
        // tabifiedDockWidgets() lists the docks that share tabs with the given one, without that
        // dock itself.
        const QList<QDockWidget *> leftGroup = w->tabifiedDockWidgets(explorer);
        QVERIFY(leftGroup.contains(dock("CommandLibDock")) && leftGroup.contains(dock("ToolboxDock")));
        QDockWidget *properties = dock("PropertiesDock");
        QCOMPARE(w->dockWidgetArea(properties), Qt::RightDockWidgetArea);
        QCOMPARE(w->tabifiedDockWidgets(properties), QList<QDockWidget *>{dock("ComponentListDock")});
        QCOMPARE(w->dockWidgetArea(dock("OutputDock")), Qt::BottomDockWidgetArea);
        // The bottom area owns the lower left corner, so the output dock reaches to the window's
        // left edge, under the docks there.
        QCOMPARE(w->corner(Qt::BottomLeftCorner), Qt::BottomDockWidgetArea);

        QStringList texts;
        for (QLabel *label : w->statusBar()->findChildren<QLabel *>())
            texts.append(label->text());
        // The labels are looked up by text, so their order in the bar may change. "x64" is the
        // platform of an empty store; row and column count from 1.
        for (const QString &text : {QStringLiteral("就绪"), QStringLiteral("行 1, 列 1"), QStringLiteral("UTF-8"),
                                    QStringLiteral("x64"), QStringLiteral("版本 1.0.1.5")})
            QVERIFY2(texts.contains(text), qPrintable(text));
    }

    void updateActions_data()
    {
        QTest::addColumn<bool>("project");
        QTest::addColumn<bool>("editor");
        QTest::addColumn<bool>("building");
        QTest::addColumn<bool>("running");
        // Enabled: save, undo tool, build, run, stop, close project, add file, new project tool.
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing open") << false << false << false << false << "-------Y";
        QTest::newRow("editor, no project") << false << true << false << false << "YY-----Y";
        QTest::newRow("project and editor") << true << true << false << false << "YYYY-YYY";
        // One letter per action in the order given above. A build in progress turns off build and
        // run but leaves Stop off too; the running row below turns Stop on. Save and undo depend
        // on an editor alone, and the new project tool stays enabled in all five rows.
        QTest::newRow("building") << true << true << true << false << "YY---YYY";
        QTest::newRow("running") << true << false << false << true << "----YYYY";
    }
    void updateActions()
    {
        QFETCH(bool, project);
        QFETCH(bool, editor);
        QFETCH(bool, building);
        QFETCH(bool, running);
        QFETCH(QString, expected);
        QTemporaryDir folder;
        WindowUnderTest window;
        if (project)
            QVERIFY(window->projectManager()->openProject(writeProject(folder.path() + QStringLiteral("/甲"), QStringLiteral("甲"))));
        if (editor)
            addEditor(window.window.get(), folder.path() + QStringLiteral("/a.nc"));
        // Off the welcome page, without the untitled editor that showing the work area adds.
        window->centralStack()->setCurrentWidget(window->workArea());
        window->setBuildState(building, running);
        QString states;
        // The order of these names must match the positions in the expected string, or the letters
        // are held against the wrong actions.
        for (const char *name : {"actionSave", "toolbarUndo", "actionBuild", "actionRun", "actionStop",
                                 "actionCloseProject", "actionAddNewFile", "toolbarNewProject"})
            states += actionNamed(window.window.get(), QString::fromUtf8(name))->isEnabled() ? QLatin1Char('Y') : QLatin1Char('-');
        QCOMPARE(states, expected);
    }

    void titleAndTabTexts()
    {
        QTemporaryDir folder;
        WindowUnderTest window;
        const QString first = folder.path() + QStringLiteral("/示例项目");
        QVERIFY(window->projectManager()->openProject(writeProject(first, QStringLiteral("示例项目"))));
        CodeEditor *editor = addEditor(window.window.get(), first + QStringLiteral("/main.nc"), QStringLiteral("函数 主函数() {\n}\n"));
        QTest::keyClick(editor, Qt::Key_A);
        // The title is made of the mark, the file, the project and the display name. Its mark is
        // "* " with a space, while the tab's is "*" without one.
        QCOMPARE(window->windowTitle(), QStringLiteral("* main.nc - 示例项目 - Narvodesk 全中文可视化开发环境"));
        QCOMPARE(window->editorTabs()->tabText(0), QStringLiteral("*main.nc"));
        // Undone, the text is as it was: the "*" goes once, the window keeps its mark.
        editor->undo();
        QCOMPARE(window->editorTabs()->tabText(0), QStringLiteral("main.nc"));
        editor->redo();
        QCOMPARE(window->editorTabs()->tabText(0), QStringLiteral("*main.nc"));
        editor->undo();
        QCOMPARE(window->editorTabs()->tabText(0), QStringLiteral("main.nc"));
        // Back to the saved text, no document holds changes: the title has no mark either.
        QVERIFY(!window->isWindowModified());
        QCOMPARE(window->windowTitle(), QStringLiteral("main.nc - 示例项目 - Narvodesk 全中文可视化开发环境"));

        const QString second = folder.path() + QStringLiteral("/乙项目");
        QVERIFY(window->projectManager()->openProject(writeProject(second, QStringLiteral("乙项目"))));
        window->refreshEditorTabTitles();
        // With one project open the tab read just "main.nc". Once a second is open, the tab names
        // the project its file lies in, here the first, though the second was opened last.
        QCOMPARE(window->editorTabs()->tabText(0), QStringLiteral("示例项目 - main.nc"));
        // A "&" of a name is shown as itself, not as the mark of a shortcut letter.
        const QString third = folder.path() + QStringLiteral("/甲&乙");
        QVERIFY(window->projectManager()->openProject(writeProject(third, QStringLiteral("甲&乙"))));
        // openFileByPath() needs a real file on disk, unlike addEditor(), which only sets a path.
        writeFile(third + QStringLiteral("/a.nc"), QStringLiteral("// a\n"));
        QVERIFY(window->openFileByPath(third + QStringLiteral("/a.nc")));
        QCOMPARE(window->editorTabs()->tabText(window->editorTabs()->currentIndex()), QStringLiteral("甲&&乙 - a.nc"));
    }

    void closeEditorTabForFile()
    {
        QTemporaryDir folder;
        WindowUnderTest window;
        const QString path = QDir(folder.path()).filePath(QStringLiteral("a.nc"));
        CodeEditor *left = addEditor(window.window.get(), path);
        CodeEditor *right = addEditor(window.window.get(), path);
        addEditor(window.window.get(), QDir(folder.path()).filePath(QStringLiteral("b.nc")));
        // The tabs hold absolute paths and the call below passes a bare "a.nc", so the name
        // matches only when it is resolved against the current folder.
        QDir::setCurrent(folder.path());
        window->closeEditorTabForFile(QStringLiteral("a.nc"));
        // Of two tabs with the same path only one goes, the right one; the left keeps index 0 and
        // b.nc remains. All are unmodified, so no question is asked.
        QCOMPARE(window->editorTabs()->count(), 2);
        QCOMPARE(window->editorTabs()->indexOf(left), 0);
        QCOMPARE(window->editorTabs()->indexOf(right), -1);
        QVERIFY(window.presenter->calls.isEmpty());
    }

    void closeQuestion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("asked");
        QTest::newRow("blank untitled") << "  \n\t" << false;
        QTest::newRow("one letter") << "a" << true;
    }
    void closeQuestion()
    {
        QFETCH(QString, text);
        QFETCH(bool, asked);
        WindowUnderTest window;
        window->showWorkArea();
        qobject_cast<CodeEditor *>(window->editorTabs()->currentWidget())->setPlainText(text);
        // The flag is cleared in both rows, yet the row with "a" still asks: an untitled editor
        // counts as unsaved work by its text, not by this flag, and white space alone does not
        // count.
        qobject_cast<CodeEditor *>(window->editorTabs()->currentWidget())->document()->setModified(false);
        window.presenter->answers = {QMessageBox::Cancel};
        // close() returns false when the window refuses to close, which is what Cancel leads to.
        // In the blank row the queued answer is never used.
        QCOMPARE(window->close(), !asked);
        QCOMPARE(window.presenter->calls.size(), asked ? 1 : 0);
        QSettings store(NQ::Settings::organisation(), NQ::Settings::application());
        if (asked) {
            QCOMPARE(window.presenter->calls.first().title, QStringLiteral("保存更改"));
            QCOMPARE(window.presenter->calls.first().text, QStringLiteral("有未保存的更改。\n是否保存?"));
            // Cancelled: nothing written.
            QVERIFY(!store.contains(QStringLiteral("MainWindow/geometry")));
        } else {
            // The geometry is stored only when the window really closes, so the key serves as the
            // sign of a completed close.
            QVERIFY(store.contains(QStringLiteral("MainWindow/geometry")));
        }
    }

    void closeSaveThatDidNotHappenKeepsTheWindow()
    {
        WindowUnderTest window;
        window->showWorkArea();
        qobject_cast<CodeEditor *>(window->editorTabs()->currentWidget())->setPlainText(QStringLiteral("整数 甲 = 1"));
        // The save does not happen (the save command is not there, as a failed write would be).
        window.presenter->answers = {QMessageBox::Save};
        // Choosing to save is not enough to close: if nothing was saved, going on would lose the
        // text.
        QVERIFY(!window->close());
        QCOMPARE(window->editorTabs()->count(), 1);
    }

    // A file that cannot be written: "保存" keeps the window open and the tab with its text.
    void aSaveIntoAnUnwritableFileKeepsTheWork()
    {
        QTemporaryDir folder;
        WindowUnderTest window;
        window->showWorkArea();
        // The folder "gone" is never created, so writing the file fails on any system and for any
        // user.
        CodeEditor *editor = addEditor(window.window.get(), folder.path() + QStringLiteral("/gone/a.nc"));
        editor->setPlainText(QStringLiteral("整数 甲 = 1"));
        // Set after the text, so that the flag holds whatever loading the text did to it.
        editor->document()->setModified(true);
        window.presenter->answers = {QMessageBox::Save};
        QVERIFY(!window->close());
        QVERIFY(window.presenter->titles(QStringLiteral("critical")).contains(QStringLiteral("错误")));
        // The first answer was used up by closing the window. The second goes to the question of
        // the tab's own close button, so both ways of closing meet the failed save.
        window.presenter->answers = {QMessageBox::Save};
        QWidget *closeButton = window->editorTabs()->tabBar()->tabButton(window->editorTabs()->indexOf(editor), QTabBar::RightSide);
        QVERIFY(closeButton);
        QTest::mouseClick(closeButton, Qt::LeftButton);
        QVERIFY(window->editorTabs()->indexOf(editor) >= 0);
        QVERIFY(editor->document()->isModified());
        // The failed save does not look done.
        QVERIFY(window->windowTitle().startsWith(QStringLiteral("* ")));
        QCOMPARE(editor->toPlainText(), QStringLiteral("整数 甲 = 1"));
    }

    void tabCloseQuestions()
    {
        WindowUnderTest window;
        QList<CodeEditor *> editors;
        for (const char *name : {"/t/a.nc", "/t/b.nc", "/t/c.nc"}) {
            editors.append(addEditor(window.window.get(), QString::fromUtf8(name)));
            editors.last()->document()->setModified(true);
        }
        // "关闭所有", cancelled for the second of three.
        window.presenter->answers = {QMessageBox::Discard, QMessageBox::Cancel, QMessageBox::Discard};
        // The caller owns the returned menu, and unique_ptr deletes it when the test ends.
        std::unique_ptr<QMenu> menu(window->createEditorTabContextMenu(0));
        QAction *closeAll = nullptr;
        for (QAction *action : menu->actions())
            if (action->text() == QStringLiteral("关闭所有"))
                closeAll = action;
        QVERIFY(closeAll);
        closeAll->trigger();
        QCOMPARE(window->editorTabs()->count(), 1);
        QCOMPARE(window->editorTabs()->widget(0), editors.at(1));
        QCOMPARE(window.presenter->calls.size(), 3);
        QCOMPARE(window.presenter->calls.at(0).text, QStringLiteral("是否保存更改?"));

        // "保存" whose save did not happen keeps the tab and its text.
        window.presenter->answers = {QMessageBox::Save};
        // Sends the signal a click on the close button would send, without needing the button or a
        // visible window.
        emit window->editorTabs()->tabCloseRequested(0);
        QCOMPARE(window->editorTabs()->count(), 1);

        // The tab bar outside any tab offers only "新建文件"; one tab has no "关闭其他".
        std::unique_ptr<QMenu> outside(window->createEditorTabContextMenu(-1));
        QCOMPARE(outside->actions().first()->text(), QStringLiteral("新建文件"));
        QCOMPARE(outside->actions().size(), 2);
        std::unique_ptr<QMenu> single(window->createEditorTabContextMenu(0));
        for (QAction *action : single->actions())
            QVERIFY(action->text() != QStringLiteral("关闭其他"));
    }

    void droppedProjectFileOpensTheProject()
    {
        QTemporaryDir folder;
        WindowUnderTest window;
        const QString project = writeProject(folder.path() + QStringLiteral("/丙"), QStringLiteral("丙"));
        // The ending in capitals checks that project files are recognised whatever the case of
        // their suffix.
        const QString shouted = QFileInfo(project).absolutePath() + QStringLiteral("/丙.NQPROJ");
        QVERIFY(QFile::rename(project, shouted));
        QMimeData data;
        // The web address comes first and also ends in ".nqproj". It has to be passed over, as
        // only a local file can be opened as a project.
        data.setUrls({QUrl(QStringLiteral("https://example.org/a.nqproj")), QUrl::fromLocalFile(shouted)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.window.get(), &enter);
        // Qt creates drag events as not accepted, so this shows that the window itself agreed to
        // the drop.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.window.get(), &drop);
        QVERIFY(window->projectManager()->hasProject());
        QCOMPARE(window->projectManager()->currentProject().name, QStringLiteral("丙"));
        // The work area shows, with the untitled editor of a project without main.nc.
        QCOMPARE(window->centralStack()->currentWidget(), window->workArea());
        QCOMPARE(window->editorTabs()->count(), 1);
        QVERIFY(window->buildAction()->isEnabled());
    }

    void projectManagerErrorShowsOneBox()
    {
        WindowUnderTest window;
        QVERIFY(!window->projectManager()->openProject(QStringLiteral("/nowhere/缺少.nqproj")));
        // The failure is reported to the caller by the return value and to the user by a single
        // box, not once by the manager and again by the window.
        QCOMPARE(window.presenter->calls.size(), 1);
        QCOMPARE(window.presenter->calls.first().kind, QStringLiteral("critical"));
        QCOMPARE(window.presenter->calls.first().title, QStringLiteral("项目错误"));
    }

    void settingsDialogHook()
    {
        WindowUnderTest window;
        window->showWorkArea();
        auto *editor = qobject_cast<CodeEditor *>(window->editorTabs()->currentWidget());
        int made = 0;
        ScriptedSettingsDialog *dialog = nullptr;
        ShellHooks hooks;
        // The lambda captures locals by reference, which holds because every trigger happens
        // within this test. The pointer kept in "dialog" lets the test change the script of the
        // dialog the window is using.
        hooks.createSettingsDialog = [&](QWidget *parent) {
            ++made;
            dialog = new ScriptedSettingsDialog(parent);
            dialog->chosen.backgroundColor = QColor(1, 2, 3);
            return dialog;
        };
        window->setShellHooks(hooks);
        QAction *settings = menuAction(window.window.get(), QStringLiteral("设置(&S)..."));
        settings->trigger();
        // The dialog was rejected, so its chosen background must not reach the editor, which still
        // has the default colour.
        QCOMPARE(editor->colors().background, SyntaxColors().backgroundColor);
        dialog->result = QDialog::Accepted;
        settings->trigger();
        // Two triggers but one dialog: the window creates it on first use and then opens the same
        // one again.
        QCOMPARE(made, 1);
        QCOMPARE(editor->colors().background, QColor(1, 2, 3));

        // What the dialog stores reaches the open editors on settingsChanged, and new ones.
        QSettings(NQ::Settings::organisation(), NQ::Settings::application())
            .setValue(QStringLiteral("Editor/fontSize"), 16);
        const std::unique_ptr<CodeEditor> fresh(window->createCodeEditor());
        QCOMPARE(fresh->fontSize(), 16);
        emit dialog->settingsChanged();
        QCOMPARE(editor->fontSize(), 16);
    }

    void storedColourSchemeReachesNewEditors()
    {
        QSettings(NQ::Settings::organisation(), NQ::Settings::application())
            .setValue(QStringLiteral("Editor/colorScheme"), QStringLiteral("自定义"));
        QSettings(NQ::Settings::organisation(), NQ::Settings::application())
            .setValue(QStringLiteral("Editor/color_background"), QStringLiteral("#102030"));
        WindowUnderTest window;
        std::unique_ptr<CodeEditor> editor(window->createCodeEditor());
        // "#102030" is read as two hexadecimal digits for each of red, green and blue.
        QCOMPARE(editor->colors().background, QColor(0x10, 0x20, 0x30));
    }

    void emptyHooksSayNotAvailable()
    {
        WindowUnderTest window;
        // No hooks were set on this window, so the command has nothing to call. It answers with a
        // message in the status bar and not with a box.
        menuAction(window.window.get(), QStringLiteral("关于(&A)..."))->trigger();
        QVERIFY(window->statusBar()->currentMessage().contains(QStringLiteral("关于")));
        QVERIFY(window.presenter->calls.isEmpty());
    }

    void documentationAddresses_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QStringList>("opened");
        // The base address ends in a slash here, and the expected addresses show that joining the
        // page name does not double it.
        QTest::newRow("https") << "https://docs.example.org/"
                               << QStringList{QStringLiteral("https://docs.example.org/doc.html"),
                                              QStringLiteral("https://docs.example.org/docs")};
        QTest::newRow("http refused") << "http://docs.example.org" << QStringList();
        QTest::newRow("none set") << QString() << QStringList();
    }
    void documentationAddresses()
    {
        QFETCH(QString, base);
        QFETCH(QStringList, opened);
        if (!base.isEmpty())
            QSettings(NQ::Settings::organisation(), NQ::Settings::application())
                .setValue(QStringLiteral("General/docBaseUrl"), base);
        WindowUnderTest window;
        menuAction(window.window.get(), QStringLiteral("帮助文档(&H)"))->trigger();
        window->onOpenDocumentation();
        QStringList urls;
        // The presenter records every kind of call, so only the opened addresses are picked out,
        // in the order they were opened.
        for (const RecordingPresenter::Call &call : window.presenter->calls)
            if (call.kind == QStringLiteral("openUrl"))
                urls.append(call.text);
        QCOMPARE(urls, opened);
        // A missing or refused base address opens nothing, but the user is still told so in the
        // status bar.
        if (opened.isEmpty())
            QVERIFY(!window->statusBar()->currentMessage().isEmpty());
    }

    void editAndViewCommands()
    {
        WindowUnderTest window;
        MainWindow *w = window.window.get();
        CodeEditor *first = addEditor(w, QStringLiteral("/t/a.nc"), QStringLiteral("一\n二\n三\n四\n五"));
        addEditor(w, QStringLiteral("/t/b.nc"));
        w->editorTabs()->setCurrentIndex(0);

        window.presenter->intAnswer = 3;
        menuAction(w, QStringLiteral("转到行(&G)..."))->trigger();
        QCOMPARE(window.presenter->calls.last().kind, QStringLiteral("getInt"));
        QCOMPARE(window.presenter->calls.last().minimum, 1);
        QCOMPARE(window.presenter->calls.last().maximum, 5);
        // The dialog counts lines from 1, up to the five lines of the text, while blockNumber()
        // counts from 0: the answer 3 gives block 2.
        QCOMPARE(first->textCursor().blockNumber(), 2);

        first->setFontSize(2);
        QAction *zoomOut = menuAction(w, QStringLiteral("缩小(&-)"));
        zoomOut->trigger();
        zoomOut->trigger();
        // From size 2 the first step gives 1 and the second changes nothing: 1 is the smallest
        // size.
        QCOMPARE(first->fontSize(), 1);
        menuAction(w, QStringLiteral("重置缩放(&0)"))->trigger();
        QCOMPARE(first->fontSize(), 12);

        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Qt reports Shift+Tab as Backtab. Going back from the first tab wraps round to the last,
        // which is index 1 of two.
        QTest::keyClick(first, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w->editorTabs()->currentIndex(), 1);

        menuAction(w, QStringLiteral("恢复默认布局(&R)"))->trigger();
        QDockWidget *toolbox = w->findChild<QDockWidget *>(QStringLiteral("ToolboxDock"));
        // The list is exact: after the reset the toolbox shares its tabs with CommandLibDock
        // alone, while in a fresh work area ProjectExplorerDock belongs to that group too.
        QCOMPARE(w->tabifiedDockWidgets(toolbox), QList<QDockWidget *>{w->findChild<QDockWidget *>(QStringLiteral("CommandLibDock"))});
        QCOMPARE(w->dockWidgetArea(w->findChild<QDockWidget *>(QStringLiteral("ComponentListDock"))), Qt::RightDockWidgetArea);
        QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("已恢复默认布局"));
    }

    void findDialogLosesAClosedTab()
    {
        WindowUnderTest window;
        CodeEditor *editor = addEditor(window.window.get(), QStringLiteral("/t/a.nc"), QStringLiteral("甲乙"));
        menuAction(window.window.get(), QStringLiteral("查找(&F)..."))->trigger();
        QCOMPARE(window->findReplaceDialog()->editor(), editor);
        emit window->editorTabs()->tabCloseRequested(0);
        QTest::qWait(0);
        // An object released with deleteLater() lives until its DeferredDelete event is delivered.
        // Sending these events by hand makes sure the dialog is checked after the closed editor is
        // really gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window->findReplaceDialog()->editor());

        // With another editor behind it, the open dialog goes on with that one.
        CodeEditor *first = addEditor(window.window.get(), QStringLiteral("/t/b.nc"), QStringLiteral("丙丁"));
        CodeEditor *second = addEditor(window.window.get(), QStringLiteral("/t/c.nc"), QStringLiteral("戊己"));
        menuAction(window.window.get(), QStringLiteral("查找(&F)..."))->trigger();
        QCOMPARE(window->findReplaceDialog()->editor(), second);
        emit window->editorTabs()->tabCloseRequested(window->editorTabs()->indexOf(second));
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The dialog has moved on to the editor that is left, not to null as in the case above,
        // where no tab remained.
        QCOMPARE(window->findReplaceDialog()->editor(), first);
    }

private:
    // A member, so the folder outlives every window of the tests and is removed, with the store in
    // it, when the test object is destroyed.
    QTemporaryDir m_settingsFolder;
};

// Creates the application object, runs the private slots and returns the number of failures as the
// exit code. The include below is needed because a class with Q_OBJECT is defined in a source
// file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
