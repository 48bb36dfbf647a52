// A project's life in the window, offscreen, the boxes answered by the recording presenter:
// creating through the dialog, opening, the recent lists, switching between two projects,
// closing one, several or all with their save questions.
#include "MainWindowFixture.h"
#include "SettingsKeys.h"

#include "CodeEditor.h"
#include "NewProjectDialog.h"
#include "ProjectManager.h"
#include "WelcomeWidget.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Fills the dialog as a user would: window type, name and location, then "创建".
std::function<int(QDialog *)> fillNewProject(const QString &location, const QString &name, int windowType = 0)
{
    // The lambda runs only when the presenter hands it the dialog, after this function has
    // returned, so it captures its arguments by copy.
    return [=](QDialog *dialog) {
        // The line edits are told apart by position alone: the first found takes the name, the
        // second the location. Reordering them in the dialog would type each value into the wrong
        // field.
        const QList<QLineEdit *> edits = dialog->findChildren<QLineEdit *>();
        // Selecting everything first makes the typed text replace what the field already holds
        // instead of being inserted into it.
        edits.at(0)->selectAll();
        typeText(edits.at(0), name);
        edits.at(1)->selectAll();
        typeText(edits.at(1), location);
        for (QComboBox *box : dialog->findChildren<QComboBox *>()) {
            // The window type box is recognised by its first entry, so other combo boxes stay as
            // they are. windowType is a row in that box, for example 2 in the "DuiLib" data row.
            if (box->itemText(0) == QStringLiteral("标准窗口"))
                box->setCurrentIndex(windowType);
        }
        // The click comes last because it submits whatever the fields hold at that moment.
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text() == QStringLiteral("创建"))
                QTest::mouseClick(button, Qt::LeftButton);
        }
        // Read after the click, so it tells whether the dialog was accepted. A dialog that stayed
        // open still has the initial result 0, which equals QDialog::Rejected.
        return dialog->result();
    };
}

CodeEditor *openEditor(MainWindow *window, const QString &path, const QString &text)
{
    // The file is put on disk before the window is asked to open it. The result is whichever
    // editor is current afterwards, so callers rely on the opened file coming to the front.
    writeFile(path, text);
    window->openFileByPath(path);
    return currentEditorOf(window);
}

QAction *menuAction(MainWindow *window, const QString &text)
{
    // The search goes through all descendants of the menu bar, so actions owned by its menus are
    // found too. The text must match exactly, and the first match wins.
    for (QAction *action : window->menuBar()->findChildren<QAction *>()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

int designStackPage(MainWindow *window)
{
    // The design page is tab 1 of the central tabs, and the stack inside it is looked up by object
    // name. Both must exist, as the chain dereferences each step.
    return window->centralTabs()->widget(1)->findChild<QStackedWidget *>(QStringLiteral("designStackedWidget"))->currentIndex();
}

} // namespace

// Each test builds its own temporary folder and window, loads the presenter with answers before
// the action that opens a box, and afterwards reads the recorded calls. The folder is declared
// before the window, so it is destroyed after it and the files outlive the window using them.
class TestProjectLifecycle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // When initTestCase fails, Qt Test skips the test functions, so none of them runs without
        // the temporary settings folder.
        QVERIFY(m_settings.isValid());
        // This has to come before the first QSettings object, because setPath does not affect
        // objects that already exist.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    }
    // Qt Test calls init before each test function and again before each data row, so the rows of
    // one test do not build on each other.
    void init() { clearStore(); }

    void newProjectShowsItsTreeAndDesignPage_data()
    {
        QTest::addColumn<int>("windowType");
        QTest::addColumn<QString>("windowFile");
        QTest::addColumn<int>("designPage");
        // The design page does not follow the window type number: type 0 expects page 1, type 1
        // page 2 and type 2 page 0. A new type needs its own row here.
        QTest::newRow("standard") << 0 << "主窗口.nui" << 1;
        QTest::newRow("self-drawn") << 1 << "主窗口.nqwin" << 2;
        QTest::newRow("DuiLib") << 2 << "主窗口.xml" << 0;
    }
    void newProjectShowsItsTreeAndDesignPage()
    {
        QFETCH(int, windowType);
        QFETCH(QString, windowFile);
        QFETCH(int, designPage);
        QTemporaryDir folder;
        WindowUnderTest window;
        // Checking the welcome page first gives the later workArea() check its meaning: creating
        // the project is what switched the page.
        QCOMPARE(window->centralStack()->currentWidget(), static_cast<QWidget *>(window->welcomeWidget()));
        // The handler must be in place before onNewProject(), since the dialog is answered inside
        // that call.
        window.presenter->dialogHandler = fillNewProject(folder.path(), QStringLiteral("示例"), windowType);
        window->onNewProject();
        QCOMPARE(window.presenter->titles(QStringLiteral("dialog")), QStringList{QStringLiteral("新建项目")});
        // Each level is indented by two spaces and the node's type follows in angle brackets. Only
        // the last line varies with the row: for "DuiLib" it is "      主窗口.xml <window_file>".
        QCOMPARE(treeDump(window->projectTree()),
                 QStringList({QStringLiteral("示例 <project_root>"), QStringLiteral("  源代码"),
                              QStringLiteral("    globals.nc [全局变量] <source_file>"),
                              QStringLiteral("    constants.nc [全局常量] <source_file>"),
                              QStringLiteral("    main.nc <source_file>"), QStringLiteral("  窗口 <window_folder>"),
                              QStringLiteral("    主窗口 [主窗] <window_group>"),
                              QStringLiteral("      ") + windowFile + QStringLiteral(" <window_file>")}));
        QCOMPARE(window->centralStack()->currentWidget(), window->workArea());
        QCOMPARE(window->centralTabs()->currentIndex(), 1);
        QCOMPARE(designStackPage(window.window.get()), designPage);
        // main.nc is open; the untitled editor of the work area is not added beside it.
        QCOMPARE(tabTexts(window.window.get()), QStringList{QStringLiteral("main.nc")});
        // The project gets a folder of its own name below the chosen location, so the name 示例
        // appears twice in the path.
        const QString projectFile = folder.path() + QStringLiteral("/示例/示例.nqproj");
        QCOMPARE(window->recentFiles().value(0), projectFile);
        // A separate settings object reads the stored value, independent of what the window keeps
        // in its members.
        QSettings store(NQ::Settings::organisation(), NQ::Settings::application());
        QCOMPARE(store.value(QStringLiteral("Compiler/defaultArch")).toString(), windowType == 2 ? QStringLiteral("x64") : QStringLiteral("x64"));
        QCOMPARE(window->platformCombo()->currentData().toString(), QStringLiteral("x64"));
        // The welcome page lists the new project.
        QCOMPARE(window->welcomeWidget()->recentList()->item(0)->data(Qt::UserRole).toString(), projectFile);
    }

    // A console project is what "narvoc new --kind console" makes: no window, a main.nc whose
    // 主函数 prints, and the code page in front.
    void newConsoleProjectHasNoWindow()
    {
        QTemporaryDir folder;
        WindowUnderTest window;
        // Built once outside the handler and captured by value, so the same filling code can run
        // after the project kind has been picked.
        const auto fill = fillNewProject(folder.path(), QStringLiteral("控制台"));
        window.presenter->dialogHandler = [fill](QDialog *dialog) {
            for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
                // The kind has to be chosen before fill() runs, because fill() ends by clicking
                // "创建". This button is matched by its tooltip, not by its text.
                if (button->toolTip() == QStringLiteral("创建命令行控制台程序"))
                    QTest::mouseClick(button, Qt::LeftButton);
            }
            return fill(dialog);
        };
        window->onNewProject();
        const QString dir = folder.path() + QStringLiteral("/控制台");
        QVERIFY(QFileInfo::exists(dir + QStringLiteral("/控制台.nqproj")));
        QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/ui/主窗口.nui")));
        QVERIFY(window->projectManager()->currentProject().mainWindowFile.isEmpty());
        QVERIFY(readAll(dir + QStringLiteral("/source/main.nc")).contains(QStringLiteral("函数 主函数() 整数 {")));
        QVERIFY(!treeNode(window->projectTree(), QStringLiteral("主窗口 [主窗]")));
        // Without a window to design, tab 0 is in front, whereas the window projects above end on
        // tab 1.
        QCOMPARE(window->centralTabs()->currentIndex(), 0);
    }

    void cancelledDialogCreatesNothing()
    {
        QTemporaryDir folder;
        WindowUnderTest window;
        // No dialogHandler is installed here, which stands for the user dismissing the dialog.
        window->onNewProject();
        QVERIFY(!window->projectManager()->hasProject());
        QCOMPARE(window->centralStack()->currentWidget(), static_cast<QWidget *>(window->welcomeWidget()));
        QVERIFY(QDir(folder.path()).isEmpty());
    }

    void singleFileProjectWritesNothing()
    {
        QTemporaryDir folder;
        WindowUnderTest window;
        window.presenter->dialogHandler = [&folder](QDialog *dialog) {
            for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
                if (button->toolTip() == QStringLiteral("创建单个脚本文件"))
                    QTest::mouseClick(button, Qt::LeftButton);
            }
            // The location is typed in even for a single file, so the empty folder checked below
            // shows that the chosen place was really left alone.
            return fillNewProject(folder.path(), QStringLiteral("单"))(dialog);
        };
        window->onNewProject();
        QVERIFY(window->projectManager()->isSingleFileMode());
        // The script exists only as text held by the project manager, so its content is read from
        // there and not from a file.
        QVERIFY(window->projectManager()->singleFileCode().contains(QStringLiteral("函数 主函数() 整数 {")));
        QVERIFY(QDir(folder.path()).isEmpty());
    }

    void openProjectAndRecentFiles()
    {
        QTemporaryDir folder;
        WindowUnderTest window;
        const QString project = writeProject(folder.path() + QStringLiteral("/甲"), QStringLiteral("甲"));
        const QString text = folder.path() + QStringLiteral("/说明.nc");
        // Opening for writing creates an empty file, and the temporary QFile closes it at the end
        // of the statement. The file has to exist for the recent entry to open later.
        QFile(text).open(QIODevice::WriteOnly);
        window.presenter->fileAnswers = QStringList{project};
        window->onOpenProject();
        QCOMPARE(window->projectManager()->currentProject().name, QStringLiteral("甲"));
        QCOMPARE(window.presenter->titles(QStringLiteral("getOpenFileName")), QStringList{QStringLiteral("打开项目")});
        // Closing everything first means that hasProject() further down can only become true
        // through the recent menu.
        window->onCloseAllProjects();
        window->addRecentFile(text);

        // File ▸ Recent: a project file opens the project, not its JSON text.
        QMenu *recent = window->findChild<QMenu *>(QStringLiteral("recentFilesMenu"));
        // The newest entry comes first. The text file was added after the project, so the order is
        // text, project, and index 1 is the project.
        QCOMPARE(recent->actions().at(1)->data().toString(), project);
        recent->actions().at(1)->trigger();
        QVERIFY(window->projectManager()->hasProject());
        // The only tab is the untitled editor, so the .nqproj file was not loaded as text.
        QCOMPARE(tabTexts(window.window.get()), QStringList{QStringLiteral("未命名")});
        // Opening the project moved it to the front, so the order is now project, text, and the
        // same index 1 means the text file. The actions are fetched again each time because the
        // order changes with each opening.
        recent->actions().at(1)->trigger();
        QCOMPARE(window->editorTabs()->count(), 2);
        QCOMPARE(qobject_cast<CodeEditor *>(window->editorTabs()->currentWidget())->filePath(), text);

        // A file that went away is named, then leaves the menu and the welcome page.
        QVERIFY(QFile::remove(text));
        // Opening the text file moved it back to the front, which is why it is now looked for at
        // index 0.
        QAction *gone = recent->actions().at(0);
        QCOMPARE(gone->data().toString(), text);
        gone->trigger();
        QCOMPARE(window.presenter->calls.last().kind, QStringLiteral("warning"));
        QCOMPARE(window.presenter->calls.last().text, QStringLiteral("文件不存在 %1").arg(text));
        QVERIFY(!window->recentFiles().contains(text));
        QCOMPARE(window->welcomeWidget()->recentList()->count(), 1);
    }

    // Opening a project with its main.nc through Ctrl+Shift+O and by dropping its file on the
    // window ends the same way: the same page in front, and no unsaved-changes mark in the title.
    void openingByMenuAndByDropAgree()
    {
        QTemporaryDir folder;
        const QString project = writeProject(folder.path() + QStringLiteral("/甲"), QStringLiteral("甲"));
        writeFile(folder.path() + QStringLiteral("/甲/source/main.nc"), QStringLiteral("函数 主函数() 整数 {\n}\n"));

        WindowUnderTest byMenu;
        // The key press below has to reach the window's shortcut, and shortcuts work only in an
        // active window.
        QVERIFY(showOnScreenActive(byMenu.window.get()));
        byMenu.presenter->fileAnswers = QStringList{project};
        QTest::keyClick(byMenu.window.get(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(byMenu.presenter->titles(QStringLiteral("getOpenFileName")), QStringList{QStringLiteral("打开项目")});

        WindowUnderTest byDrop;
        QVERIFY(showOnScreenActive(byDrop.window.get()));
        QMimeData data;
        // The drag events keep just a pointer to the mime data, so it has to outlive both of them.
        data.setUrls({QUrl::fromLocalFile(project)});
        // The enter event goes first, as in a real drag, where a window must accept the drag
        // before it can receive the drop. Sending both directly needs no drag from the platform.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(byDrop.window.get(), &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(byDrop.window.get(), &drop);

        // Both windows are still open here and go through identical checks, so a difference
        // between the two ways of opening fails for one of them.
        for (MainWindow *window : {byMenu.window.get(), byDrop.window.get()}) {
            QCOMPARE(window->projectManager()->currentProject().name, QStringLiteral("甲"));
            QCOMPARE(tabTexts(window), QStringList{QStringLiteral("main.nc")});
            QVERIFY(!currentEditorOf(window)->document()->isModified());
            // Matching from the first character through the project name leaves no room for a mark
            // before or after the file name. On failure the actual title is printed.
            QVERIFY2(window->windowTitle().startsWith(QStringLiteral("main.nc - 甲 - ")), qPrintable(window->windowTitle()));
            QCOMPARE(window->centralTabs()->currentIndex(), 1);
        }
    }

    void welcomePageRecentEntries()
    {
        QTemporaryDir folder;
        WindowUnderTest window;
        const QString project = writeProject(folder.path() + QStringLiteral("/乙"), QStringLiteral("乙"));
        window->addRecentFile(folder.path() + QStringLiteral("/走了.nqproj"));
        window->addRecentFile(project);
        QListWidget *list = window->welcomeWidget()->recentList();
        // Two paths were added but one row is shown: 走了.nqproj was never created, and the page
        // leaves it out.
        QCOMPARE(list->count(), 1);
        emit list->itemDoubleClicked(list->item(0));
        QCOMPARE(window->projectManager()->currentProject().name, QStringLiteral("乙"));
        QCOMPARE(window->centralStack()->currentWidget(), window->workArea());

        // The missing project has no row to double-click, so the page's signal is emitted directly
        // to reach the window's handling of a vanished file.
        emit window->welcomeWidget()->openRecentProjectRequested(folder.path() + QStringLiteral("/走了.nqproj"));
        QCOMPARE(window.presenter->calls.last().title, QStringLiteral("文件不存在"));
        QCOMPARE(window.presenter->calls.last().text,
                 QStringLiteral("文件 %1 不存在，可能已被移动或删除").arg(folder.path() + QStringLiteral("/走了.nqproj")));
        QCOMPARE(window->recentFiles(), QStringList{project});
        QSettings store(NQ::Settings::organisation(), NQ::Settings::application());
        // The removal has to reach the stored list too, or the missing entry would return with the
        // next window.
        QCOMPARE(store.value(QStringLiteral("RecentFiles/files")).toStringList(), QStringList{project});

        // Clearing asks first; "否" keeps the list.
        window.presenter->answers = {QMessageBox::No, QMessageBox::Yes};
        // This request uses up the first answer, No, and the second one below gets Yes. The order
        // of the answers has to match the order of the requests.
        emit window->welcomeWidget()->clearAllRecentProjectsRequested();
        QCOMPARE(window->recentFiles().size(), 1);
        emit window->welcomeWidget()->clearAllRecentProjectsRequested();
        QVERIFY(window->recentFiles().isEmpty());
        QCOMPARE(window.presenter->calls.last().title, QStringLiteral("确认清空"));
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("已清空所有最近项目记录"));
        // After clearing, the list still holds a row, but one without a path in its UserRole data.
        QCOMPARE(list->item(0)->data(Qt::UserRole).toString(), QString());
    }

    void switchingProjectsKeepsEachOnesFiles()
    {
        QTemporaryDir folder;
        WindowUnderTest window;
        const QString first = writeProject(folder.path() + QStringLiteral("/甲"), QStringLiteral("甲"));
        const QString second = writeProject(folder.path() + QStringLiteral("/乙"), QStringLiteral("乙"));
        QVERIFY(window->projectManager()->openProject(first));
        // Answers the prompt for the file name. The extension is added by the window: 工具 becomes
        // 工具.nc.
        window.presenter->textAnswers = QStringList{QStringLiteral("工具")};
        // The file goes into the current project, so this has to happen while 甲 is the only one
        // open.
        window->onNewFileInProject();
        QVERIFY(window->projectManager()->openProject(second));
        // The window must be shown before the click below, so that the tree is laid out and
        // visualItemRect() gives a usable position.
        QVERIFY(showOnScreen(window.window.get()));
        // Two projects in folder order (乙 sorts first): the active one carries the star; files
        // are titled with their project's name.
        QCOMPARE(window->projectTree()->topLevelItem(0)->text(0), QStringLiteral("乙✩"));
        QCOMPARE(window->projectTree()->topLevelItem(1)->text(0), QStringLiteral("甲"));
        QCOMPARE(tabTexts(window.window.get()), QStringList{QStringLiteral("甲 - 工具.nc")});
        QTreeWidgetItem *firstRoot = window->projectTree()->topLevelItem(1);
        // Item views take mouse input on their viewport, and visualItemRect() gives viewport
        // coordinates, so the click is sent there.
        QTest::mouseClick(window->projectTree()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          window->projectTree()->visualItemRect(firstRoot).center());
        QCOMPARE(window->projectManager()->currentProject().name, QStringLiteral("甲"));
        QVERIFY(treeDump(window->projectTree()).contains(QStringLiteral("    工具.nc <source_file>")));
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("已切换活动项目: 甲"));
    }

    // Closing /x/Proj reaches neither the editors nor the files of /x/Proj2.
    void closingAProjectKeepsItsNeighbour()
    {
        QTemporaryDir folder;
        WindowUnderTest window;
        // The names are chosen so that ".../Proj" is a string prefix of ".../Proj2/b.nc". Matching
        // paths without the separator would wrongly count the neighbour's files as part of Proj.
        QVERIFY(window->projectManager()->openProject(writeProject(folder.path() + QStringLiteral("/Proj2"), QStringLiteral("Proj2"))));
        CodeEditor *neighbour = openEditor(window.window.get(), folder.path() + QStringLiteral("/Proj2/b.nc"), QStringLiteral("乙"));
        // Opened second, Proj is the active project and therefore the one onCloseProject() closes.
        QVERIFY(window->projectManager()->openProject(writeProject(folder.path() + QStringLiteral("/Proj"), QStringLiteral("Proj"))));
        openEditor(window.window.get(), folder.path() + QStringLiteral("/Proj/a.nc"), QStringLiteral("甲"));
        retype(neighbour, QStringLiteral("改过"));
        window->onCloseProject();
        // Only Proj2's editor was modified: no question for Proj.
        QVERIFY(window.presenter->titles(QStringLiteral("question")).isEmpty());
        QCOMPARE(window->editorTabs()->count(), 1);
        // Comparing pointers shows that the very same editor survived, not a reopened copy of its
        // file.
        QCOMPARE(window->editorTabs()->widget(0), neighbour);
        QCOMPARE(window->projectManager()->currentProject().name, QStringLiteral("Proj2"));
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("已关闭项目 \"Proj\""));
    }

    void closeQuestions_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("onDisk");
        // onDisk is what the file must hold afterwards: 旧 is the text first written, 新 the unsaved
        // edit. Only a successful save leaves 新.
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << true << false << "旧";
        QTest::newRow("save all") << int(QMessageBox::SaveAll) << true << true << "新";
        QTest::newRow("discard") << int(QMessageBox::Discard) << true << true << "旧";
        // A failed save must count like a cancel: the project stays open and the edit stays in its
        // editor, or the user's text would be lost.
        QTest::newRow("save all, write fails") << int(QMessageBox::SaveAll) << false << false << "旧";
    }
    void closeQuestions()
    {
        QFETCH(int, answer);
        QFETCH(bool, writable);
        QFETCH(bool, closed);
        QFETCH(QString, onDisk);
        QTemporaryDir folder;
        WindowUnderTest window;
        const QString dir = folder.path() + QStringLiteral("/丙");
        QVERIFY(window->projectManager()->openProject(writeProject(dir, QStringLiteral("丙"))));
        CodeEditor *editor = openEditor(window.window.get(), dir + QStringLiteral("/a.nc"), QStringLiteral("旧"));
        retype(editor, QStringLiteral("新"));
        if (!writable) {
            // The file's place became a folder: the save cannot happen.
            QVERIFY(QFile::remove(dir + QStringLiteral("/a.nc")));
            // The subfolder x keeps the a.nc folder from being empty, so it cannot simply be
            // replaced by a file.
            QVERIFY(QDir().mkpath(dir + QStringLiteral("/a.nc/x")));
        }
        window.presenter->answers = {QMessageBox::StandardButton(answer)};
        window->onCloseProject();
        // The save question is the first call recorded. Reading first() keeps the check valid if a
        // failed save records another box after it.
        QCOMPARE(window.presenter->calls.first().title, QStringLiteral("关闭项目"));
        QCOMPARE(window.presenter->calls.first().text, QStringLiteral("以下文件有未保存的更改：\n  - a.nc\n\n是否保存这些更改？"));
        QCOMPARE(window->projectManager()->hasProject(), !closed);
        QCOMPARE(window->editorTabs()->count(), closed ? 0 : 1);
        // The editor pointer is used only if the project stayed open, since closing takes its tab
        // away.
        if (!closed)
            QVERIFY(editor->document()->isModified());
        // In the failing row a.nc is a folder, so there is no content to compare.
        if (writable)
            QCOMPARE(readAll(dir + QStringLiteral("/a.nc")), onDisk);
    }

    void closeAllProjects()
    {
        QTemporaryDir folder;
        WindowUnderTest window;
        QVERIFY(window->projectManager()->openProject(writeProject(folder.path() + QStringLiteral("/甲"), QStringLiteral("甲"))));
        CodeEditor *first = openEditor(window.window.get(), folder.path() + QStringLiteral("/甲/a.nc"), QStringLiteral("一"));
        QVERIFY(window->projectManager()->openProject(writeProject(folder.path() + QStringLiteral("/乙"), QStringLiteral("乙"))));
        openEditor(window.window.get(), folder.path() + QStringLiteral("/乙/b.nc"), QStringLiteral("二"));
        // The edit is in 甲 while 乙 is active, so the question has to cover inactive projects too.
        // With several projects closing, the file is listed with its project: "[甲] a.nc".
        retype(first, QStringLiteral("一改"));
        // One answer for each of the two triggers: Cancel must leave both projects open, then
        // SaveAll writes the file and closes them.
        window.presenter->answers = {QMessageBox::Cancel, QMessageBox::SaveAll};
        menuAction(window.window.get(), QStringLiteral("关闭所有项目"))->trigger();
        QCOMPARE(window.presenter->calls.first().title, QStringLiteral("关闭所有项目"));
        QCOMPARE(window.presenter->calls.first().text, QStringLiteral("以下文件有未保存的更改：\n  - [甲] a.nc\n\n是否保存这些更改？"));
        QCOMPARE(window->projectManager()->openProjectCount(), 2);
        menuAction(window.window.get(), QStringLiteral("关闭所有项目"))->trigger();
        QCOMPARE(window->projectManager()->openProjectCount(), 0);
        QCOMPARE(window->editorTabs()->count(), 0);
        QCOMPARE(window->projectTree()->topLevelItemCount(), 0);
        QCOMPARE(readAll(folder.path() + QStringLiteral("/甲/a.nc")), QStringLiteral("一改"));

        // Nothing modified: no question, still the message.
        QVERIFY(window->projectManager()->openProject(folder.path() + QStringLiteral("/甲/甲.nqproj")));
        // The calls from the earlier questions are still recorded, so the check compares the count
        // before and after instead of expecting an empty list.
        const int asked = window.presenter->calls.size();
        window->onCloseAllProjects();
        QCOMPARE(window.presenter->calls.size(), asked);
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("已关闭所有项目"));
    }

    void closeByPathFromTheExplorer()
    {
        QTemporaryDir folder;
        WindowUnderTest window;
        const QString other = folder.path() + QStringLiteral("/甲");
        QVERIFY(window->projectManager()->openProject(writeProject(other, QStringLiteral("甲"))));
        CodeEditor *editor = openEditor(window.window.get(), other + QStringLiteral("/a.nc"), QStringLiteral("一"));
        QVERIFY(window->projectManager()->openProject(writeProject(folder.path() + QStringLiteral("/乙"), QStringLiteral("乙"))));
        // Only the inactive 甲 is modified. Closing the active 乙 by mistake would therefore raise
        // no question, and the checks below would fail.
        retype(editor, QStringLiteral("一改"));
        window.presenter->answers = {QMessageBox::Discard};
        // Names the context menu entry to pick, and has to be set before the right click that
        // opens the menu.
        window.presenter->menuChoice = QStringLiteral("关闭项目");
        QVERIFY(showOnScreen(window.window.get()));
        // 甲 sorts after 乙.
        QCOMPARE(window->projectTree()->topLevelItem(1)->text(0), QStringLiteral("甲"));
        rightClick(window->projectTree(), window->projectTree()->topLevelItem(1));
        // Guards the next line, because last() must not be called on an empty list.
        QVERIFY(!window.presenter->calls.isEmpty());
        QCOMPARE(window.presenter->calls.last().text, QStringLiteral("以下文件有未保存的更改：\n  - a.nc\n\n是否保存这些更改？"));
        QCOMPARE(window->projectManager()->openProjectDirs(), QStringList{folder.path() + QStringLiteral("/乙")});
        QCOMPARE(window->editorTabs()->count(), 0);
        QCOMPARE(readAll(other + QStringLiteral("/a.nc")), QStringLiteral("一"));
    }

    // The editors learn the project's classes, so that a class name reads as a call.
    void editorsGetTheProjectsClassNames()
    {
        QTemporaryDir folder;
        WindowUnderTest window;
        const QString dir = folder.path() + QStringLiteral("/甲");
        writeProject(dir, QStringLiteral("甲"));
        QDir().mkpath(dir + QStringLiteral("/source"));
        QFile classFile(dir + QStringLiteral("/source/点.npp"));
        QVERIFY(classFile.open(QIODevice::WriteOnly));
        classFile.write("类 点 {\n    属性 整数 横 = 0\n}\n");
        // Closing flushes the class to disk before the project is opened and its classes are read.
        classFile.close();
        // This editor is opened before the project and lies outside its folder, so it can learn
        // the class names only if opening a project also updates existing editors.
        CodeEditor *early = openEditor(window.window.get(), folder.path() + QStringLiteral("/早.nc"), QString());
        QVERIFY(window->projectManager()->openProject(dir + QStringLiteral("/甲.nqproj")));
        window.presenter->textAnswers = QStringList{QStringLiteral("用点")};
        window->onNewFileInProject();
        auto *editor = qobject_cast<CodeEditor *>(window->editorTabs()->currentWidget());
        // Makes sure the loop below covers two different editors: one older than the project and
        // one created inside it.
        QVERIFY(editor != early);
        for (CodeEditor *each : {early, editor}) {
            QCOMPARE(each->projectClasses(), QStringList{QStringLiteral("点")});
            // 点 is used both as a type and as a call. The diagnostics must accept both, which
            // depends on the class list checked just above.
            each->setPlainText(QStringLiteral("函数 主函数() 整数 {\n    点 甲 = 点()\n    返回(0)\n}\n"));
            each->runDiagnostics();
            QVERIFY(each->diagnosticLines().isEmpty());
        }
    }

private:
    // As a member it lives as long as the test object, so the settings folder is there for all
    // tests and is removed with the object.
    QTemporaryDir m_settings;
};

// QTEST_MAIN supplies main() with an application object. The .moc include after it is needed
// because a class with Q_OBJECT is defined in this .cpp file.
QTEST_MAIN(TestProjectLifecycle)
#include "tst_projectlifecycle.moc"
