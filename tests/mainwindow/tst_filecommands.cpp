// The file commands of the window, offscreen: new files with and without a project, class files,
// save and save as with their questions, save all and its trace, opening a file by its path and
// at start-up, adding and removing project files, and the project settings dialog.
#include "MainWindowFixture.h"
#include "SettingsKeys.h"

#include "CodeEditor.h"
#include "ProjectManager.h"
#include "ProjectSettingsDialog.h"
#include "SaveTrace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// The trace texts after their time stamps.
QStringList traceTexts()
{
    // The result matches the trace file line for line, so tests can compare slices, counts and
    // positions in it. A missing or empty file is meant to give an empty list.
    QStringList texts;
    // Empty parts are skipped because the newline that ends the last line would otherwise add an
    // empty entry.
    const QStringList lines = readAll(NQ::saveTracePath()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Cuts up to the first space only, so spaces inside the text stay: "STAMP onSave: enter"
    // becomes "onSave: enter".
    for (const QString &line : lines)
        texts.append(line.section(QLatin1Char(' '), 1));
    // The session header has no stamp in front. The loop has cut "ZE ZIZ save trace (new session)"
    // down to "ZIZ save trace (new session)", so the whole line is put back. The check is needed
    // because first() must not be called on an empty list.
    if (!lines.isEmpty())
        texts.first() = lines.first();
    return texts;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with a matching _data function once per
// row. Tests build their own window, whose presenter replaces the real dialogs: answers are queued
// before a command runs, and the questions and messages it raises are recorded in calls. The
// number and order of queued answers must therefore match what the command asks. Only the
// temporary folders and m_dir are shared between tests.
class TestFileCommands : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests. setPath affects only QSettings objects created afterwards, so it
    // has to come before the first window for the store to land in the temporary folder.
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    }
    // Runs before every test and every data row. It resets the settings store, the project folder
    // and the trace file, so no test depends on what an earlier one left there.
    void init()
    {
        clearStore();
        QVERIFY(m_folder.isValid());
        // The folder name is not ASCII on purpose of use: project, source and trace checks all go
        // through such a path. Only the path is set here; the tests create the folder when they
        // write into it.
        m_dir = m_folder.path() + QStringLiteral("/项目");
        // Only m_dir is emptied. Files a test puts beside it in m_folder stay until the class is
        // destroyed, unless the test removes them.
        QDir(m_dir).removeRecursively();
        QFile::remove(NQ::saveTracePath());
    }

    void newFileWithoutAProject_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("tab");
        // Blanks around the name are dropped and .nc is added when no known extension was typed,
        // so " 草稿 " becomes "草稿.nc".
        QTest::newRow("bare") << " 草稿 " << "草稿.nc";
        // The extension is recognised in any letter case and kept as typed; a case-sensitive check
        // would give "abc.NC.nc".
        QTest::newRow("capital extension") << "abc.NC" << "abc.NC";
        QTest::newRow("single file") << "abc.nq" << "abc.nq";
    }
    void newFileWithoutAProject()
    {
        QFETCH(QString, typed);
        QFETCH(QString, tab);
        WindowUnderTest window;
        // One answer for two calls of the command: the first uses it up, and the second finds
        // none, which counts as a cancelled question.
        window.presenter->textAnswers = QStringList{typed};
        window->onNewFile();
        // The untitled editor of the work area, then the new one, current and never on disk.
        QCOMPARE(tabTexts(window.window.get()), QStringList({QStringLiteral("未命名"), tab}));
        // The tab name comes from the typed name alone. The path stays empty until a first save,
        // and the template text does not count as an edit, so closing the new file would lose no
        // user input.
        CodeEditor *editor = currentEditorOf(window.window.get());
        QVERIFY(editor->filePath().isEmpty());
        QVERIFY(!editor->document()->isModified());
        const QStringList lines = editor->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.at(0), QStringLiteral("// ============================================"));
        // completeBaseName drops only the last suffix, so both "abc.NC" and "abc.nq" give the
        // heading "// abc".
        QCOMPARE(lines.at(1), QStringLiteral("// ") + QFileInfo(tab).completeBaseName());
        // The rest of the line is the current time, so only its start can be compared.
        QVERIFY(lines.at(2).startsWith(QStringLiteral("// 创建时间: ")));
        QCOMPARE(window.presenter->calls.first().text, QStringLiteral("请输入文件名（不需要扩展名）：|新文件"));

        // Cancelled: nothing more.
        window->onNewFile();
        // Still the untitled editor and the file from the first call.
        QCOMPARE(window->editorTabs()->count(), 2);
    }

    // With a project open the same command writes the file to source/ at once, lists it in the
    // project, opens it and shows it in the tree.
    void newFileInAProject()
    {
        WindowUnderTest window;
        QVERIFY(window->projectManager()->openProject(writeProject(m_dir, QStringLiteral("项目"))));
        // Both answers lead to 工具.nc, one by adding the extension and one by keeping it. The
        // second is meant for the call that must meet the existing file.
        window.presenter->textAnswers = QStringList{QStringLiteral("工具"), QStringLiteral("工具.nc")};
        window->onNewFile();
        const QString path = m_dir + QStringLiteral("/source/工具.nc");
        // Start and end are compared separately, which leaves the lines between them, such as a
        // changing time, out of the test.
        QVERIFY(readAll(path).startsWith(QStringLiteral("// ============================================\n// 工具 - 自定义模块\n")));
        QVERIFY(readAll(path).endsWith(QStringLiteral("//     输出(\"这是一个示例函数\")\n// }\n\n")));
        // The list in memory and the project file on disk are both checked: adding the file also
        // saves the project, with no separate save command.
        QVERIFY(window->projectManager()->currentProject().sourceFiles.contains(QStringLiteral("source/工具.nc")));
        QVERIFY(readAll(m_dir + QStringLiteral("/项目.nqproj")).contains(QStringLiteral("source/工具.nc")));
        QCOMPARE(currentEditorOf(window.window.get())->filePath(), path);
        QVERIFY(treeNode(window->projectTree(), QStringLiteral("工具.nc")));
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("已创建文件: 工具.nc"));

        // This command shares the naming and the existence check with onNewFile; it takes the
        // second queued answer and stops before writing.
        window->onNewFileInProject();
        QCOMPARE(window.presenter->calls.last().title, QStringLiteral("文件已存在"));
        QCOMPARE(window.presenter->calls.last().text, QStringLiteral("文件 工具.nc 已经存在，请使用其他名称。"));
    }

    void newClassFile_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("classLine");
        QTest::addColumn<bool>("digitsNote");
        // A name made of digits is accepted, but the user gets an extra information message about
        // it.
        QTest::newRow("digits") << "123" << "123.npp" << "类 123 {" << true;
        // A typed .npp is taken off before the class name is formed; otherwise the class line
        // would read "类 人.npp {".
        QTest::newRow("extension typed") << "人.npp" << "人.npp" << "类 人 {" << false;
        QTest::newRow("plain") << " 学生 " << "学生.npp" << "类 学生 {" << false;
    }
    void newClassFile()
    {
        QFETCH(QString, typed);
        QFETCH(QString, file);
        QFETCH(QString, classLine);
        QFETCH(bool, digitsNote);
        WindowUnderTest window;
        // Without a project the command stops at a message before asking for a name. That message
        // is also one of the information messages counted further down.
        window->onNewClassFileInProject();
        QCOMPARE(window.presenter->calls.last().text, QStringLiteral("请先打开或创建一个项目。"));
        QVERIFY(window->projectManager()->openProject(writeProject(m_dir, QStringLiteral("项目"))));
        window.presenter->textAnswers = QStringList{typed};
        window->onNewClassFileInProject();
        const QString text = readAll(m_dir + QStringLiteral("/source/") + file);
        // Takes the class name out of the expected line by cutting two characters at each end, "类
        // " and " {". For "类 学生 {", which has 6 characters, mid(2, 2) gives "学生".
        const QString name = classLine.mid(2, classLine.size() - 4);
        // The newlines on both sides make this a match of a whole line, not of a part of a longer
        // one.
        QVERIFY(text.contains(QStringLiteral("\n") + classLine + QStringLiteral("\n")));
        // arg replaces both places of %1, so the name must appear as the type and as the
        // constructor call alike.
        QVERIFY(text.contains(QStringLiteral("    %1 对象1 = %1(\"张三\", 25)\n").arg(name)));
        // One message is the refusal without a project; the digits row adds its note as the
        // second.
        QCOMPARE(window.presenter->titles(QStringLiteral("information")).size(), digitsNote ? 2 : 1);
        QVERIFY(window->projectManager()->currentProject().sourceFiles.contains(QStringLiteral("source/") + file));
        // Page 0 is the code page; the new class must be visible there, not just loaded in a
        // hidden tab.
        QCOMPARE(window->centralTabs()->currentIndex(), 0);
        QCOMPARE(currentEditorOf(window.window.get())->filePath(), m_dir + QStringLiteral("/source/") + file);
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("已创建类文件: %1").arg(file));
    }

    // Saves an untitled editor while two projects are open: the file must go to the active
    // project's source folder, and a declined overwrite must change nothing.
    void saveAnUntitledEditor()
    {
        WindowUnderTest window;
        QVERIFY(window->projectManager()->openProject(writeProject(m_dir, QStringLiteral("项目"))));
        // Written after the project was opened and not listed in it, so the name can only be found
        // taken by looking on disk.
        writeFile(m_dir + QStringLiteral("/source/旧.nc"), QStringLiteral("原文"));
        QVERIFY(window->projectManager()->openProject(writeProject(m_folder.path() + QStringLiteral("/另一"), QStringLiteral("另一"))));
        // Makes the first project the active one again; the save below must land in m_dir and not
        // in the project opened last.
        QVERIFY(window->projectManager()->setActiveProject(m_dir));
        window->showWorkArea();
        // The user types on the code page, where Save saves the editor.
        window->centralTabs()->setCurrentIndex(0);
        CodeEditor *editor = currentEditorOf(window.window.get());
        typeText(editor, QStringLiteral("整数 甲 = 1"));

        // The name is taken and "否" keeps both the file and the untitled editor.
        window.presenter->textAnswers = QStringList{QStringLiteral("旧")};
        // Answers the overwrite question. Only this first save gets an answer, since the second
        // uses a free name and must not ask.
        window.presenter->answers = {QMessageBox::No};
        window->onSave();
        QCOMPARE(window.presenter->calls.last().text, QStringLiteral("文件 旧.nc 已经存在，是否覆盖？"));
        // An empty path shows that the editor was not tied to the refused file, so the next save
        // asks for a name again.
        QVERIFY(editor->filePath().isEmpty());
        QCOMPARE(readAll(m_dir + QStringLiteral("/source/旧.nc")), QStringLiteral("原文"));

        window.presenter->textAnswers = QStringList{QStringLiteral("新")};
        window->onSave();
        QCOMPARE(editor->filePath(), m_dir + QStringLiteral("/source/新.nc"));
        QCOMPARE(readAll(editor->filePath()), QStringLiteral("整数 甲 = 1"));
        // Two projects open: the tab carries the project's name.
        QCOMPARE(tabTexts(window.window.get()), QStringList{QStringLiteral("项目 - 新.nc")});
        // The save also adds the file to the project, and the unmodified window shows that nothing
        // is left unsaved after that.
        QVERIFY(window->projectManager()->currentProject().sourceFiles.contains(QStringLiteral("source/新.nc")));
        QVERIFY(!window->isWindowModified());
    }

    void saveFailureKeepsTheEditorModified()
    {
        WindowUnderTest window;
        writeFile(m_dir + QStringLiteral("/a.nc"), QStringLiteral("一"));
        window->openFileByPath(m_dir + QStringLiteral("/a.nc"));
        CodeEditor *editor = currentEditorOf(window.window.get());
        retype(editor, QStringLiteral("二"));
        // A folder with something in it takes the place of the file, so writing to that path must
        // fail. Unlike removed write permission, this also holds for a user with full rights.
        QVERIFY(QFile::remove(m_dir + QStringLiteral("/a.nc")));
        QVERIFY(QDir().mkpath(m_dir + QStringLiteral("/a.nc/x")));
        // The failure has to reach the caller as false, show a message and leave both the modified
        // flag and the star on the tab; clearing them would let the text be lost on close.
        QVERIFY(!window->saveCodeFile(editor->filePath(), editor, true, true, true));
        QCOMPARE(window.presenter->calls.last().title, QStringLiteral("错误"));
        QVERIFY(window.presenter->calls.last().text.startsWith(QStringLiteral("无法保存文件: ")));
        QVERIFY(editor->document()->isModified());
        QCOMPARE(window->editorTabs()->tabText(0), QStringLiteral("*a.nc"));
    }

    // A line typed and saved with Ctrl+S is written in its finished form, so leaving the editor
    // afterwards leaves it unmodified; the line left just before the save is finished too.
    void savedEditorStaysUnmodifiedWhenTheLineIsLeft()
    {
        WindowUnderTest window;
        // A single newline loads as two empty lines, which gives the Down key below a second line
        // to move to.
        writeFile(m_dir + QStringLiteral("/a.nc"), QStringLiteral("\n"));
        window->openFileByPath(m_dir + QStringLiteral("/a.nc"));
        window->showWorkArea();
        // Keyboard focus is given only to a widget in an active window, and finishing a line
        // depends on the cursor and focus moving.
        QVERIFY(showOnScreenActive(window.window.get()));
        CodeEditor *editor = currentEditorOf(window.window.get());
        editor->setFocus();
        // Focus may arrive through the event loop, so the test waits for it before typing.
        QTRY_VERIFY(editor->hasFocus());
        typeText(editor, QStringLiteral("输出(x,y)"));
        // Leaving the line finishes it: "输出(x,y)" becomes "输出 (x, y)". The second line is still
        // being edited when the shortcut comes.
        QTest::keyClick(editor, Qt::Key_Down);
        typeText(editor, QStringLiteral("函数 主函数()"));
        QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!editor->document()->isModified());
        // Both lines are in their finished form on disk. The second was never left, so the save
        // itself must have finished it before writing.
        QCOMPARE(readAll(m_dir + QStringLiteral("/a.nc")), QStringLiteral("输出 (x, y)\n函数 主函数 ()"));

        // Leaving the editor rewrites nothing.
        QTest::mouseClick(window->projectTree()->viewport(), Qt::LeftButton);
        // Without waiting for the focus to go, the checks below could run before the editor had
        // reacted to being left.
        QTRY_VERIFY(!editor->hasFocus());
        QVERIFY(!editor->document()->isModified());
        QCOMPARE(window->editorTabs()->tabText(0), QStringLiteral("a.nc"));
        QVERIFY(!window->windowTitle().startsWith(QStringLiteral("* ")));
    }

    // Without a project, saving an untitled editor asks for a full file path instead of a name,
    // and the chosen .nq ending is kept.
    void saveAsAndClose()
    {
        WindowUnderTest window;
        window->showWorkArea();
        typeText(currentEditorOf(window.window.get()), QStringLiteral("输出(1)"));
        const QString target = m_folder.path() + QStringLiteral("/另存.nq");
        window.presenter->fileAnswers = QStringList{target};
        window->onSave();
        QCOMPARE(window.presenter->titles(QStringLiteral("getSaveFileName")), QStringList{QStringLiteral("另存为")});
        // The text typed as "输出(1)" is written as "输出 (1)", though the cursor never left the line.
        QCOMPARE(readAll(target), QStringLiteral("输出 (1)"));
        QCOMPARE(tabTexts(window.window.get()), QStringList{QStringLiteral("另存.nq")});

        // Close with the question: "取消" keeps, "不保存" closes.
        typeText(currentEditorOf(window.window.get()), QStringLiteral("2"));
        // The answers are used in order, one for each close: Cancel leaves the tab open and still
        // modified, so the second close asks again and Discard removes it.
        window.presenter->answers = {QMessageBox::Cancel, QMessageBox::Discard};
        window->onCloseFile();
        QCOMPARE(window->editorTabs()->count(), 1);
        window->onCloseFile();
        QCOMPARE(window->editorTabs()->count(), 0);
        // The "2" typed after the save was discarded and must not have reached the file.
        QCOMPARE(readAll(target), QStringLiteral("输出 (1)"));
    }

    void saveAll()
    {
        WindowUnderTest window;
        window->onSaveAll();
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("没有需要保存的文件"));
        QVERIFY(window->projectManager()->openProject(writeProject(m_dir, QStringLiteral("项目"))));
        writeFile(m_dir + QStringLiteral("/a.nc"), QStringLiteral("一"));
        writeFile(m_dir + QStringLiteral("/b.nc"), QStringLiteral("二"));
        window->openFileByPath(m_dir + QStringLiteral("/a.nc"));
        // Each file is edited right after it is opened, because currentEditorOf gives only the
        // editor in front.
        retype(currentEditorOf(window.window.get()), QStringLiteral("一改"));
        window->openFileByPath(m_dir + QStringLiteral("/b.nc"));
        retype(currentEditorOf(window.window.get()), QStringLiteral("二改"));
        window->onSaveAll();
        // The count is of editors written, both from the background tab and the front one.
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("已保存 2 个文件"));
        QCOMPARE(readAll(m_dir + QStringLiteral("/a.nc")), QStringLiteral("一改"));
        // No star is left on either tab.
        QCOMPARE(tabTexts(window.window.get()), QStringList({QStringLiteral("a.nc"), QStringLiteral("b.nc")}));
        // The header comes first, so the trace steps start at index 1; mid(1, 5) below takes the
        // five entries after it.
        QCOMPARE(traceTexts().first(), QStringLiteral("ZE ZIZ save trace (new session)"));
        // The self-drawn panel, bound to no item, commits nothing.
        QCOMPARE(traceTexts().mid(1, 5),
                 QStringList({QStringLiteral("saveAllFilesWorkerImpl: enter"), QStringLiteral("commitNqwinPropertyPanelEdits: enter"),
                              QStringLiteral("nqwin_panel: sync enter"), QStringLiteral("nqwin_panel: sync skip (no target)"),
                              QStringLiteral("commitNqwinPropertyPanelEdits: leave")}));
        QVERIFY(traceTexts().contains(QStringLiteral("finishSaveAllPostWrite: showMessage saved count")));

        // Only the project file modified: saved, yet "nothing to save".
        window->projectManager()->addResourceFile(m_dir + QStringLiteral("/图.png"));
        window->onSaveAll();
        // The message counts code files only, so a save that writes just the project file reports
        // none; the two checks below prove that it was written.
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("没有需要保存的文件"));
        QVERIFY(readAll(m_dir + QStringLiteral("/项目.nqproj")).contains(QStringLiteral("图.png")));
        QVERIFY(!window->projectManager()->isModified());
    }

    // The menu's save all starts after the click has been handled, and its disk phase one turn
    // later.
    void saveAllFromTheMenuIsDeferred()
    {
        WindowUnderTest window;
        QVERIFY(window->projectManager()->openProject(writeProject(m_dir, QStringLiteral("项目"))));
        window->projectManager()->addResourceFile(m_dir + QStringLiteral("/图.png"));
        window->onSaveAllFromUi();
        // Must hold right after the call returns. If the save ran inside the call, the project
        // would already be unmodified here.
        QVERIFY(window->projectManager()->isModified());
        // Runs the event loop until the deferred phases have finished; the trace is complete
        // enough to read only after that.
        QTRY_VERIFY(!window->projectManager()->isModified());
        QVERIFY(traceTexts().contains(QStringLiteral("saveAllFilesWorkerImpl: schedule deferred disk phase")));
        QVERIFY(traceTexts().contains(QStringLiteral("saveAll deferred: before finishSaveAllPostWrite")));
    }

    // Save all reaching the name question of an untitled editor starts the trace once.
    void nestedSavesRestartTheTraceOnce()
    {
        WindowUnderTest window;
        QVERIFY(window->projectManager()->openProject(writeProject(m_dir, QStringLiteral("项目"))));
        window->showWorkArea();
        typeText(currentEditorOf(window.window.get()), QStringLiteral("甲"));
        // Answers the name question that the untitled editor raises in the middle of the save all.
        window.presenter->textAnswers = QStringList{QStringLiteral("无名")};
        window->onSaveAll();
        QCOMPARE(readAll(m_dir + QStringLiteral("/source/无名.nc")), QStringLiteral("甲"));
        const QStringList texts = traceTexts();
        QCOMPARE(texts.count(QStringLiteral("ZE ZIZ save trace (new session)")), 1);
        // The order shows that onSave ran inside the save all. A missing "onSave: enter" gives
        // index -1 and fails the check too.
        QVERIFY(texts.indexOf(QStringLiteral("onSave: enter")) > texts.indexOf(QStringLiteral("saveAllFilesWorkerImpl: enter")));
        // Not counted: it went through the name question.
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("没有需要保存的文件"));
    }

    void openFileByPath()
    {
        WindowUnderTest window;
        writeFile(m_dir + QStringLiteral("/甲.nc"), QStringLiteral("一"));
        // These two names need a file system that tells letter case apart; elsewhere the second
        // write would replace the first file.
        writeFile(m_dir + QStringLiteral("/Case.nc"), QStringLiteral("大"));
        writeFile(m_dir + QStringLiteral("/case.nc"), QStringLiteral("小"));
        writeFile(m_dir + QStringLiteral("/皮肤.xml"), QStringLiteral("<Window/>"));
        QVERIFY(window->openFileByPath(m_dir + QStringLiteral("/甲.nc")));
        // Changes the working folder of the whole process, so that the bare name below resolves to
        // the file already open. It must reuse that tab, and the status shows the full path.
        QDir::setCurrent(m_dir);
        QVERIFY(window->openFileByPath(QStringLiteral("甲.nc")));
        QCOMPARE(window->editorTabs()->count(), 1);
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("文件已打开: %1").arg(m_dir + QStringLiteral("/甲.nc")));
        // Here letter case tells two files apart.
        window->openFileByPath(m_dir + QStringLiteral("/Case.nc"));
        window->openFileByPath(m_dir + QStringLiteral("/case.nc"));
        QCOMPARE(window->editorTabs()->count(), 3);
        QCOMPARE(currentEditorOf(window.window.get())->toPlainText(), QStringLiteral("小"));
        window->openFileByPath(m_dir + QStringLiteral("/皮肤.xml"));
        // An .xml file opens for reading only, unlike the code files before it.
        QVERIFY(currentEditorOf(window.window.get())->isReadOnly());
        QVERIFY(!currentEditorOf(window.window.get())->document()->isModified());

        QVERIFY(!window->openFileByPath(m_dir + QStringLiteral("/没有.nc")));
        QCOMPARE(window.presenter->calls.last().title, QStringLiteral("错误"));
        QVERIFY(window.presenter->calls.last().text.startsWith(QStringLiteral("无法打开文件: ")));
        // The failed open adds no tab: 甲.nc, Case.nc, case.nc and 皮肤.xml remain.
        QCOMPARE(window->editorTabs()->count(), 4);
    }

    void openPathAtStartup_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("projectOpens");
        QTest::addColumn<QString>("status");
        QTest::newRow("project file") << "项目.nqproj" << true << "项目已打开: 项目";
        QTest::newRow("code in source") << "source/主.nc" << true << "代码文件已打开: 主.nc";
        QTest::newRow("window in ui") << "ui/窗.nui" << false << "界面文件已打开: 窗.nui";
        // Only this row has a %1, filled with m_dir in the test because the folder is not known
        // when the table is written; the other texts pass through arg unchanged.
        QTest::newRow("other") << "说明.txt" << true << "文件已打开: %1/说明.txt";
    }
    void openPathAtStartup()
    {
        QFETCH(QString, file);
        QFETCH(bool, projectOpens);
        QFETCH(QString, status);
        WindowUnderTest window;
        // All the files are written for every row, so the rows differ only in the path handed to
        // the window.
        writeProject(m_dir, QStringLiteral("项目"));
        writeFile(m_dir + QStringLiteral("/source/主.nc"), QStringLiteral("一"));
        writeFile(m_dir + QStringLiteral("/ui/窗.nui"), QStringLiteral("{}"));
        writeFile(m_dir + QStringLiteral("/说明.txt"), QStringLiteral("说明"));
        window->openPathAtStartup(m_dir + QLatin1Char('/') + file);
        // A lone text file does not look for a project: only a project, a window or code file does.
        QCOMPARE(window->projectManager()->hasProject(), projectOpens && !file.endsWith(QStringLiteral(".txt")));
        QCOMPARE(window->statusBar()->currentMessage(), status.arg(m_dir));
        // Whatever kind of file was given, the window must end up on the work area.
        QCOMPARE(window->centralStack()->currentWidget(), window->workArea());

        // A path that does not exist is reported with its full name, also when the window already
        // has something open.
        window->openPathAtStartup(m_dir + QStringLiteral("/不在.nc"));
        QCOMPARE(window.presenter->calls.last().title, QStringLiteral("文件不存在"));
        QCOMPARE(window.presenter->calls.last().text, QStringLiteral("无法打开文件：\n%1").arg(m_dir + QStringLiteral("/不在.nc")));
    }

    void addNewUiFileAndWindow()
    {
        WindowUnderTest window;
        // The slot is called by its name and runs at once, as window and test share a thread. A
        // renamed slot would show up only when the test runs.
        QMetaObject::invokeMethod(window.window.get(), "onAddNewUIFile");
        QCOMPARE(window.presenter->calls.last().text, QStringLiteral("请先创建或打开一个项目。"));
        QVERIFY(window->projectManager()->openProject(writeProject(m_dir, QStringLiteral("项目"))));
        // One answer for each of the three calls with a project: a name with its ending in
        // capitals, the same name without it, and a name that leads out of the folder. The first
        // two both stand for 登录.nui.
        window.presenter->textAnswers = QStringList{QStringLiteral("登录.NUI"), QStringLiteral("登录"), QStringLiteral("../外")};
        // Answers whether to open the new code file; it is asked only once both files exist.
        window.presenter->answers = {QMessageBox::No};
        QMetaObject::invokeMethod(window.window.get(), "onAddNewUIFile");
        const QJsonObject ui = QJsonDocument::fromJson(readAll(m_dir + QStringLiteral("/ui/登录.nui")).toUtf8()).object();
        const QJsonObject component = ui.value(QStringLiteral("components")).toArray().first().toObject();
        // The first component is the window itself: its id is the typed name plus 窗口, while its
        // title text is the name alone.
        QCOMPARE(component.value(QStringLiteral("id")).toString(), QStringLiteral("登录窗口"));
        QCOMPARE(component.value(QStringLiteral("properties")).toObject().value(QStringLiteral("text")).toString(),
                 QStringLiteral("登录"));
        QCOMPARE(ui.value(QStringLiteral("canvas_width")).toInt(), 800);
        QVERIFY(readAll(m_dir + QStringLiteral("/source/登录.nc")).contains(QStringLiteral("// 对应界面文件: 登录.nui")));
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("已创建界面文件 登录.nui 和代码文件 登录.nc"));
        QCOMPARE(window.presenter->calls.last().text, QStringLiteral("是否打开新创建的 登录.nc 代码文件？"));
        // The same name again stops at the existence check; a name with a way out is refused.
        QMetaObject::invokeMethod(window.window.get(), "onAddNewUIFile");
        QCOMPARE(window.presenter->calls.last().text, QStringLiteral("界面文件已存在: 登录.nui"));
        QMetaObject::invokeMethod(window.window.get(), "onAddNewUIFile");
        QVERIFY(!QFileInfo::exists(m_folder.path() + QStringLiteral("/外.nui")));
        QCOMPARE(window.presenter->calls.last().kind, QStringLiteral("warning"));
    }

    // A self-drawn project's new window is ui/N.nqwin, as the project model makes it.
    void addNewWindowUsesTheBackEndsFile()
    {
        WindowUnderTest window;
        NQ::ProjectInfo info;
        info.name = QStringLiteral("自绘");
        info.projectDir = m_dir;
        // The back end decides the kind of window file: with "nqwin" the command makes
        // ui/设置.nqwin, where the test above gets a .nui file.
        info.uiBackend = QStringLiteral("nqwin");
        QVERIFY(window->projectManager()->createProject(info));
        // The same name twice: the first call creates the window, the second must find it
        // existing.
        window.presenter->textAnswers = QStringList{QStringLiteral("设置"), QStringLiteral("设置")};
        window.presenter->answers = {QMessageBox::Yes};
        window->onAddNewWindow();
        QVERIFY(QFileInfo::exists(m_dir + QStringLiteral("/ui/设置.nqwin")));
        QVERIFY(window->projectManager()->currentProject().windowFileList().contains(QStringLiteral("ui/设置.nqwin")));
        QVERIFY(treeNode(window->projectTree(), QStringLiteral("设置.nqwin")));
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("已创建窗口: 设置"));
        // Page 1 comes to the front, not the code page 0.
        QCOMPARE(window->centralTabs()->currentIndex(), 1);
        window->onAddNewWindow();
        QCOMPARE(window.presenter->calls.last().text, QStringLiteral("窗口 \"设置\" 已存在"));
    }

    void addExistingFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<int>("tabs");
        // A choice of -1 means that no question may appear: a file already in the project is
        // listed by its relative path and not opened.
        QTest::newRow("inside") << "项目/source/内.nc" << -1 << "source/内.nc" << 1;
        // 项目2 starts with 项目, so a plain comparison of path beginnings would take the file for one
        // inside the project. It must count as outside; choice 0 copies it to source/ and opens
        // the copy, hence the second tab.
        QTest::newRow("sibling folder with the same start") << "项目2/外.nc" << 0 << "source/外.nc" << 2;
        // Choice 1 leaves the file where it is and lists it by a path relative to the project
        // folder, which here climbs out with "..".
        QTest::newRow("absolute") << "外面/外.nc" << 1 << "../外面/外.nc" << 1;
        QTest::newRow("cancelled") << "外面/外.nc" << 2 << "" << 1;
    }
    void addExistingFile()
    {
        QFETCH(QString, file);
        QFETCH(int, choice);
        QFETCH(QString, listed);
        QFETCH(int, tabs);
        WindowUnderTest window;
        QVERIFY(window->projectManager()->openProject(writeProject(m_dir, QStringLiteral("项目"))));
        const QString path = m_folder.path() + QLatin1Char('/') + file;
        writeFile(path, QStringLiteral("外来"));
        window.presenter->fileAnswers = QStringList{path};
        // An answer is queued only for rows that expect the question, and the count of "choose"
        // calls below confirms it.
        if (choice >= 0)
            window.presenter->choices = {choice};
        window->onAddExistingFile();
        QCOMPARE(window.presenter->titles(QStringLiteral("choose")).size(), choice >= 0 ? 1 : 0);
        const QStringList sources = window->projectManager()->currentProject().sourceFiles;
        if (listed.isEmpty())
            QVERIFY(!sources.contains(QStringLiteral("../外面/外.nc")));
        else
            QVERIFY2(sources.contains(listed), qPrintable(sources.join(QLatin1Char(','))));
        QCOMPARE(window->editorTabs()->count(), tabs);
        // These folders lie beside m_dir, where init does not clean, so they are removed here for
        // the next row.
        QDir(m_folder.path() + QStringLiteral("/项目2")).removeRecursively();
        QDir(m_folder.path() + QStringLiteral("/外面")).removeRecursively();
    }

    void removeFile()
    {
        WindowUnderTest window;
        // A project that lists its windows as UI files, so that the new one shows as a window.
        writeFile(m_dir + QStringLiteral("/source/main.nc"), QStringLiteral("函数 主函数() 整数 {\n}\n"));
        QVERIFY(window->projectManager()->openProject(writeProject(m_dir, QStringLiteral("项目"))));
        window.presenter->textAnswers = QStringList{QStringLiteral("登录")};
        // Yes opens the new code file, which gives the removal below an editor to close.
        window.presenter->answers = {QMessageBox::Yes};
        QMetaObject::invokeMethod(window.window.get(), "onAddNewUIFile");
        QVERIFY(currentEditorOf(window.window.get())->filePath().endsWith(QStringLiteral("/source/登录.nc")));
        QTreeWidget *tree = window->projectTree();

        // A core file is refused.
        tree->setCurrentItem(treeNode(tree, QStringLiteral("main.nc")));
        window->onRemoveFile();
        QCOMPARE(window.presenter->calls.last().text, QStringLiteral("无法删除系统文件: main.nc\n此文件是项目必需的核心文件。"));
        // A folder is no file.
        tree->setCurrentItem(treeNode(tree, QStringLiteral("源代码")));
        window->onRemoveFile();
        QCOMPARE(window.presenter->calls.last().text, QStringLiteral("请选择一个文件，而不是文件夹"));

        // The UI file goes with its code file and the code file's editor; "取消" first.
        tree->setCurrentItem(treeNode(tree, QStringLiteral("登录.nui")));
        // Answers for two removals: 1 cancels the first, 0 confirms the second. The refusals above
        // ask nothing and use up none.
        window.presenter->choices = {1, 0};
        window->onRemoveFile();
        QVERIFY(QFileInfo::exists(m_dir + QStringLiteral("/ui/登录.nui")));
        // The node is looked up again rather than kept, so the test does not rely on a tree item
        // surviving the command.
        tree->setCurrentItem(treeNode(tree, QStringLiteral("登录.nui")));
        window->onRemoveFile();
        QVERIFY2(window.presenter->calls.last().text.contains(QStringLiteral("⚠️ 同时将删除对应的代码文件: 登录.nc")), qPrintable(window.presenter->calls.last().kind + window.presenter->calls.last().text));
        QVERIFY(!QFileInfo::exists(m_dir + QStringLiteral("/ui/登录.nui")));
        QVERIFY(!QFileInfo::exists(m_dir + QStringLiteral("/source/登录.nc")));
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("已删除文件: 登录.nui, 登录.nc"));
        // Neither the UI file nor its code file may keep a tab; an editor left open could write
        // the deleted file back on save.
        for (int i = 0; i < window->editorTabs()->count(); ++i)
            QVERIFY(!window->editorTabs()->tabText(i).contains(QStringLiteral("登录")));
        QVERIFY(!readAll(m_dir + QStringLiteral("/项目.nqproj")).contains(QStringLiteral("登录")));
    }

    // A project file may list a path out of the project; removing it deletes nothing there.
    void removeRefusesAFileOutsideTheProject()
    {
        WindowUnderTest window;
        const QString victim = m_folder.path() + QStringLiteral("/别人的.nc");
        writeFile(victim, QStringLiteral("留着"));
        // Written by hand because the test needs a list entry with ".." in it, leading from the
        // project folder to the file beside it.
        writeFile(m_dir + QStringLiteral("/项目.nqproj"),
                  QStringLiteral("{\"name\":\"项目\",\"sourceFiles\":[\"source/main.nc\",\"../别人的.nc\"]}"));
        QVERIFY(window->projectManager()->openProject(m_dir + QStringLiteral("/项目.nqproj")));
        QTreeWidget *tree = window->projectTree();
        tree->setCurrentItem(treeNode(tree, QStringLiteral("别人的.nc")));
        // This answer would confirm the deletion if the question came. The refusal must come
        // earlier, so the count of questions stays 0.
        window.presenter->choices = {0};
        window->onRemoveFile();
        QCOMPARE(window.presenter->titles(QStringLiteral("choose")).size(), 0);
        QCOMPARE(window.presenter->calls.last().kind, QStringLiteral("warning"));
        // The warning shows the joined path with its ".." still in it, in the platform's
        // separators.
        QVERIFY(window.presenter->calls.last().text.contains(QDir::toNativeSeparators(m_dir + QStringLiteral("/../别人的.nc"))));
        QCOMPARE(readAll(victim), QStringLiteral("留着"));
    }

    void projectSettings()
    {
        WindowUnderTest window;
        window->onProjectSettings();
        QCOMPARE(window.presenter->calls.last().text, QStringLiteral("请先打开或创建一个项目。"));
        // Only name, version and author are given, so the remaining fields of the dialog have to
        // show their fallbacks.
        writeFile(m_dir + QStringLiteral("/项目.nqproj"), QStringLiteral("{\"name\":\"项目\",\"version\":\"2.1\",\"author\":\"某人\"}"));
        QVERIFY(window->projectManager()->openProject(m_dir + QStringLiteral("/项目.nqproj")));
        QStringList shown;
        // Runs in place of the dialog's own loop: it reads the fields, operates the widgets, and
        // its return value is taken as the dialog's result. shown is captured by reference and
        // must outlive the call.
        window.presenter->dialogHandler = [&shown](QDialog *dialog) {
            // The cast is unchecked and relies on onProjectSettings opening no other kind of
            // dialog.
            auto *settings = static_cast<ProjectSettingsDialog *>(dialog);
            for (const char *key : {"version", "productName", "fileDescription", "companyName", "copyright"})
                shown.append(settings->field(QString::fromLatin1(key))->text());
            for (QLabel *label : dialog->findChildren<QLabel *>()) {
                if (label->text().startsWith(QStringLiteral("当前: ")))
                    shown.append(label->text());
            }
            // Untick Unicode on its box, clear the copyright, accept.
            QCheckBox *unicode = settings->unicodeCheck();
            // The dialog is shown first, since mouse clicks are meant for visible widgets that
            // have been laid out.
            dialog->show();
            // Clicks near the left edge, on the box. The default is the centre of the widget,
            // which can lie beyond the label when the layout stretches it, and a click there
            // toggles nothing.
            QTest::mouseClick(unicode, Qt::LeftButton, Qt::NoModifier, QPoint(8, unicode->height() / 2));
            settings->field(QStringLiteral("copyright"))->clear();
            QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
            return dialog->result();
        };
        window->onProjectSettings();
        QCOMPARE(window.presenter->titles(QStringLiteral("dialog")), QStringList{QStringLiteral("项目设置 - 项目")});
        QCOMPARE(shown, QStringList({QStringLiteral("2.1"), QStringLiteral("项目"), QString(), QStringLiteral("某人"),
                                     QStringLiteral("Copyright © 2025"),
                                     QStringLiteral("当前: x64 (64位)（请在工具栏「平台」下拉框修改）")}));
        QSettings store(NQ::Settings::organisation(), NQ::Settings::application());
        // The values are stored in a group of the project's name, so projects do not share them.
        store.beginGroup(QStringLiteral("ProjectSettings/项目"));
        QCOMPARE(store.value(QStringLiteral("version")).toString(), QStringLiteral("2.1"));
        QVERIFY(store.contains(QStringLiteral("copyright")));
        QCOMPARE(store.value(QStringLiteral("copyright")).toString(), QString());
        QVERIFY(!window->projectManager()->currentProject().unicode);
        QVERIFY(readAll(m_dir + QStringLiteral("/项目.nqproj")).contains(QStringLiteral("\"unicode\": false")));
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("项目设置已保存"));

        // Cancelled: nothing written. A project without a version shows 1.0.0.
        store.endGroup();
        store.remove(QStringLiteral("ProjectSettings"));
        store.sync();
        // Works on a copy that is set back whole, so only the version changes.
        NQ::ProjectInfo bare = window->projectManager()->currentProject();
        bare.version.clear();
        window->projectManager()->setProjectInfo(bare);
        shown.clear();
        // Replaces the first handler and returns Rejected without touching a widget, as a
        // cancelled dialog would.
        window.presenter->dialogHandler = [&shown](QDialog *dialog) {
            shown.append(static_cast<ProjectSettingsDialog *>(dialog)->field(QStringLiteral("version"))->text());
            return int(QDialog::Rejected);
        };
        window->onProjectSettings();
        QCOMPARE(shown, QStringList{QStringLiteral("1.0.0")});
        QSettings again(NQ::Settings::organisation(), NQ::Settings::application());
        // The group was removed before the dialog opened, so finding it here would mean that
        // cancelling had written something.
        QVERIFY(again.childGroups().indexOf(QStringLiteral("ProjectSettings")) < 0);
    }

private:
    // Holds the settings store for the whole run; the folder is deleted together with the test
    // object.
    QTemporaryDir m_settings;
    QTemporaryDir m_folder;
    // The project folder inside m_folder, set again by init before each test.
    QString m_dir;
};

int main(int argc, char **argv)
{
    // The save trace goes to a test location of its own.
    QStandardPaths::setTestModeEnabled(true);
    // The tests use widgets, so a QApplication is needed, and it must exist before the first
    // window is built.
    QApplication app(argc, argv);
    TestFileCommands test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_filecommands.moc"
