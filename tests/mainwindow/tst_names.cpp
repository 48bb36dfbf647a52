// What the main window hands the current code editor: the designed components, and the functions
// and globals of the project's other files; and the autosave, the recent entries and the
// examples of the welcome page.

#include "MainWindowFixture.h"
#include "ComponentWidget.h"
#include "DesignCanvas.h"
#include "PropertyEditor.h"
#include "PropertyEditorWidget.h"
#include "ProjectManager.h"
#include "WelcomeWidget.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStringListModel>
#include <QTabBar>
#include <QTemporaryDir>

namespace {

QString windowFile(const QString &window, const QStringList &components)
{
    QString json = QStringLiteral("{\"components\":[{\"id\":\"%1\",\"type\":0}").arg(window);
    for (const QString &id : components)
        json += QStringLiteral(",{\"id\":\"%1\",\"type\":1}").arg(id);
    return json + QStringLiteral("]}");
}

// Windows 主窗口 (按钮1, 按钮2) and 窗口2 (按钮1), and three source files: main.nc, the code of
// 窗口2, and globals.nc with one function, one handler and three globals among bodies and comments.
QString writeNamesProject(const QString &folder)
{
    writeFile(folder + QStringLiteral("/ui/主窗口.nui"), windowFile(QStringLiteral("主窗口"), {"按钮1", "按钮2"}));
    writeFile(folder + QStringLiteral("/ui/窗口2.nui"), windowFile(QStringLiteral("窗口2"), {"按钮1"}));
    writeFile(folder + QStringLiteral("/source/main.nc"), QStringLiteral("// 程序入口\n"));
    writeFile(folder + QStringLiteral("/source/窗口2.nc"), QStringLiteral("函数 自己的()\n{\n}\n变量 自己的量 = 1\n"));
    writeFile(folder + QStringLiteral("/source/globals.nc"),
              QStringLiteral("变量 计数 = 0\n整数 甲, 乙\n常量 PI = 3\n// 变量 注释掉的 = 1\n"
                             "函数 求和(整数 a, 整数 b)\n{\n整数 x = a + b\n返回 x\n}\n"
                             "函数 按钮1.单击()\n{\n}\n"));
    const QString path = folder + QStringLiteral("/名字.nqproj");
    writeFile(path, QStringLiteral("{\"name\":\"名字\",\"sourceFiles\":[\"source/main.nc\",\"source/窗口2.nc\","
                                   "\"source/globals.nc\"],\"windowFiles\":[\"ui/主窗口.nui\",\"ui/窗口2.nui\"],"
                                   "\"mainWindowFile\":\"ui/主窗口.nui\"}"));
    return path;
}

void clickTab(MainWindow *window, int index)
{
    QTabBar *bar = window->editorTabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
}

int tabOf(MainWindow *window, const QString &fileName)
{
    for (int i = 0; i < window->editorTabs()->count(); ++i) {
        auto *editor = qobject_cast<CodeEditor *>(window->editorTabs()->widget(i));
        if (editor && QFileInfo(editor->filePath()).fileName() == fileName)
            return i;
    }
    return -1;
}

} // namespace

class TestNames : public QObject
{
    Q_OBJECT

private slots:
    void init() { clearStore(); }

    void namesOfTheCurrentEditor()
    {
        QTemporaryDir folder;
        WindowUnderTest window;
        QVERIFY(window->projectManager()->openProject(writeNamesProject(folder.path())));
        QVERIFY(showOnScreen(window.window.get()));

        // main.nc with the canvas showing 主窗口: the canvas's components, the other windows,
        // every window's components qualified.
        doubleClick(window->projectTree(), treeNode(window->projectTree(), QStringLiteral("main.nc")));
        CodeEditor *mainEditor = currentEditorOf(window.window.get());
        QCOMPARE(QFileInfo(mainEditor->filePath()).fileName(), QStringLiteral("main.nc"));
        QCOMPARE(QFileInfo(window->designCanvas()->currentFilePath()).fileName(), QStringLiteral("主窗口.nui"));
        QCOMPARE(mainEditor->componentNames(),
                 QStringList({"主窗口", "按钮1", "按钮2", "窗口2", "主窗口.按钮1", "主窗口.按钮2", "窗口2.按钮1"}));
        // Its own file is not read; the others give the functions and the top-level globals
        // only: no handler, nothing from a body or a comment.
        QTRY_COMPARE(mainEditor->projectFunctions(), QStringList({"自己的", "求和"}));
        QCOMPARE(mainEditor->projectGlobals(), QStringList({"自己的量", "计数", "甲", "PI"}));

        // A window's code file: its own components bare, the windows, the others qualified.
        doubleClick(window->projectTree(), treeNode(window->projectTree(), QStringLiteral("窗口2.nc")));
        CodeEditor *editor = currentEditorOf(window.window.get());
        QCOMPARE(QFileInfo(editor->filePath()).fileName(), QStringLiteral("窗口2.nc"));
        QCOMPARE(editor->componentNames(), QStringList({"按钮1", "主窗口", "窗口2", "主窗口.按钮1", "主窗口.按钮2"}));
        QTRY_COMPARE(editor->projectFunctions(), QStringList{"求和"});
        QCOMPARE(editor->projectGlobals(), QStringList({"计数", "甲", "PI"}));

        // An open editor counts with its text, saved or not, and only the current editor is
        // refreshed: 窗口2.nc learns of the new function when it becomes current again.
        doubleClick(window->projectTree(), treeNode(window->projectTree(), QStringLiteral("globals.nc")));
        CodeEditor *globals = currentEditorOf(window.window.get());
        QCOMPARE(QFileInfo(globals->filePath()).fileName(), QStringLiteral("globals.nc"));
        // Any other file: only what the canvas shows, now 窗口2.
        QCOMPARE(QFileInfo(window->designCanvas()->currentFilePath()).fileName(), QStringLiteral("窗口2.nui"));
        QCOMPARE(globals->componentNames(), QStringList({"窗口2", "按钮1"}));
        globals->moveCursor(QTextCursor::End);
        typeText(globals, QStringLiteral("函数 新的()\n"));
        QVERIFY(globals->document()->isModified());
        QTRY_COMPARE(globals->projectFunctions(), QStringList{"自己的"});
        QCOMPARE(editor->projectFunctions(), QStringList{"求和"});
        clickTab(window.window.get(), tabOf(window.window.get(), QStringLiteral("窗口2.nc")));
        QCOMPARE(currentEditorOf(window.window.get()), editor);
        QTRY_COMPARE(editor->projectFunctions(), QStringList({"求和", "新的"}));
        QCOMPARE(mainEditor->projectFunctions(), QStringList({"自己的", "求和"}));

        // The names reach the completion: after "主窗口." the main window's buttons are offered.
        editor->setFocus();
        editor->moveCursor(QTextCursor::End);
        typeText(editor, QStringLiteral("\n主窗口."));
        QTRY_VERIFY(editor->completer()->popup()->isVisible());
        QCOMPARE(qobject_cast<QStringListModel *>(editor->completer()->model())->stringList(),
                 QStringList({"按钮1", "按钮2"}));
        savePicture(window.window.get(), QStringLiteral("names_window.png"));
        savePicture(editor->completer()->popup(), QStringLiteral("names_completion.png"));
    }

    // A saved file is read again on the next run, though the one before had it cached.
    void savingRereadsChangedFiles()
    {
        QTemporaryDir folder;
        WindowUnderTest window;
        QVERIFY(window->projectManager()->openProject(writeNamesProject(folder.path())));
        QVERIFY(showOnScreen(window.window.get()));
        doubleClick(window->projectTree(), treeNode(window->projectTree(), QStringLiteral("窗口2.nc")));
        CodeEditor *editor = currentEditorOf(window.window.get());
        QTRY_COMPARE(editor->projectFunctions(), QStringList{"求和"});

        // Another program changes main.nc; saving the current file reads it again.
        writeFile(folder.path() + QStringLiteral("/source/main.nc"), QStringLiteral("函数 外来的()\n{\n}\n整数 外 = 1\n"));
        typeText(editor, QStringLiteral("\n"));
        QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!editor->document()->isModified());
        QTRY_COMPARE(editor->projectFunctions(), QStringList({"外来的", "求和"}));
        QCOMPARE(editor->projectGlobals(), QStringList({"外", "计数", "甲", "PI"}));
    }

    // The focused editor finishes its line as the window goes; the window's slots are gone by then.
    void closingWithAFocusedEditorMidLine()
    {
        auto window = std::make_unique<WindowUnderTest>();
        QVERIFY(showOnScreen(window->window.get()));
        CodeEditor *editor = currentEditorOf(window->window.get());
        editor->setFocus();
        typeText(editor, QStringLiteral("x=1\ny=2"));
        QTest::keyClick(editor, Qt::Key_Up);
        window.reset();
    }

    // Without a project: the canvas's components in canvas order, kept up to date as components
    // come and are renamed; no project functions or globals.
    void designNamesWithoutProject()
    {
        WindowUnderTest window;
        QVERIFY(showOnScreen(window.window.get()));
        CodeEditor *editor = currentEditorOf(window.window.get());
        editor->setProjectFunctions({QStringLiteral("旧的")});
        editor->setProjectGlobals({QStringLiteral("旧的")});
        DesignCanvas *canvas = window->designCanvas();
        canvas->addComponent(NQ::Button, QPoint(60, 80));
        ComponentWidget *second = canvas->addComponent(NQ::Button, QPoint(60, 160));
        QCOMPARE(editor->componentNames(), QStringList({"主窗口", "按钮1", "按钮2"}));
        QTRY_COMPARE(editor->projectFunctions(), QStringList());
        QCOMPARE(editor->projectGlobals(), QStringList());

        // Renamed in the property editor: the name is taken when editing finishes.
        canvas->selectComponent(second, false);
        QCoreApplication::processEvents();
        QLineEdit *name = nullptr;
        for (PropertyEditorWidget *row : window->propertyEditor()->findChildren<PropertyEditorWidget *>()) {
            if (row->descriptor().name == QLatin1String("name"))
                name = row->findChild<QLineEdit *>();
        }
        QVERIFY(name);
        QCOMPARE(name->text(), QStringLiteral("按钮2"));
        name->setFocus();
        name->selectAll();
        typeText(name, QStringLiteral("确定"));
        QCOMPARE(editor->componentNames(), QStringList({"主窗口", "按钮1", "按钮2"}));
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(editor->componentNames(), QStringList({"主窗口", "按钮1", "确定"}));
        QVERIFY(window->isWindowModified());
    }

    // A flex key changes the layout only when the window lays out by flex; the marks always.
    void flexKeys()
    {
        WindowUnderTest window;
        QVERIFY(showOnScreen(window.window.get()));
        DesignCanvas *canvas = window->designCanvas();
        ComponentWidget *first = canvas->addComponent(NQ::Button, QPoint(60, 80));
        ComponentWidget *second = canvas->addComponent(NQ::Button, QPoint(60, 200));
        canvas->selectComponent(first, false);
        canvas->selectComponent(second, true);
        canvas->makeHorizontalLayout();
        ComponentWidget *windowComponent = canvas->components().first();
        QCOMPARE(windowComponent->componentType(), NQ::Window);
        windowComponent->setComponentProperty(QStringLiteral("flexLayout"), false);
        QVERIFY(canvas->saveToFile(QDir::temp().filePath(QStringLiteral("tst_names_flex.nui"))));
        QFile::remove(QDir::temp().filePath(QStringLiteral("tst_names_flex.nui")));
        QFile::remove(QDir::temp().filePath(QStringLiteral("tst_names_flex.nui.bak")));
        QVERIFY(!canvas->isModified());
        const QPointF before = second->scenePos();
        ComponentWidget *container = second->parentItem() ? qgraphicsitem_cast<ComponentWidget *>(second->parentItem()) : nullptr;
        QVERIFY(container);
        container->setComponentProperty(QStringLiteral("flexGap"), 40);

        // Flex off on the window: only the marks.
        QVERIFY(!canvas->isFlexLayoutEnabled());
        emit window->propertyEditor()->propertyChanged(QStringLiteral("flexGap"), 40);
        QCOMPARE(second->scenePos(), before);
        QVERIFY(canvas->isModified());
        QVERIFY(window->isWindowModified());
        QVERIFY(window->windowTitle().startsWith(QStringLiteral("* ")));

        // Flex on: the layouts are run again.
        windowComponent->setComponentProperty(QStringLiteral("flexLayout"), true);
        QVERIFY(canvas->isFlexLayoutEnabled());
        emit window->propertyEditor()->propertyChanged(QStringLiteral("flexGap"), 40);
        QVERIFY(second->scenePos() != before);
    }

    // A designer that reports itself saved leaves the window's mark while other work is unsaved,
    // and takes it away when nothing else is.
    void savedDesignKeepsTheMark()
    {
        QTemporaryDir folder;
        WindowUnderTest window;
        QVERIFY(showOnScreen(window.window.get()));
        DesignCanvas *canvas = window->designCanvas();
        canvas->addComponent(NQ::Button, QPoint(60, 80));
        QVERIFY(canvas->isModified());
        QVERIFY(window->isWindowModified());
        QVERIFY(canvas->saveToFile(folder.filePath(QStringLiteral("窗口.nui"))));
        QVERIFY(!canvas->isModified());
        QVERIFY(!window->isWindowModified());
        QVERIFY(!window->windowTitle().startsWith(QStringLiteral("* ")));

        CodeEditor *editor = currentEditorOf(window.window.get());
        QVERIFY(editor);
        typeText(editor, QStringLiteral("a"));
        canvas->addComponent(NQ::Button, QPoint(60, 160));
        QVERIFY(canvas->saveToFile(folder.filePath(QStringLiteral("窗口.nui"))));
        QVERIFY(window->isWindowModified());
        QVERIFY(window->windowTitle().startsWith(QStringLiteral("* ")));
    }

    // Autosave writes the files that have a path and leaves untitled editors alone: no name is
    // asked for under the user's typing.
    void autoSave()
    {
        QTemporaryDir folder;
        WindowUnderTest window;
        QVERIFY(showOnScreen(window.window.get()));
        CodeEditor *untitled = currentEditorOf(window.window.get());

        // Nothing modified: silent.
        window->onAutoSave();
        QCOMPARE(window->statusBar()->currentMessage(), QString());

        // Only an untitled editor modified: silent, nothing asked, the text stays.
        typeText(untitled, QStringLiteral("x"));
        window->onAutoSave();
        QCOMPARE(window->statusBar()->currentMessage(), QString());
        QVERIFY(window.presenter->calls.isEmpty());
        QVERIFY(untitled->document()->isModified());

        // One modified file: written, and said.
        const QString path = folder.path() + QStringLiteral("/a.nc");
        writeFile(path, QStringLiteral("旧\n"));
        QVERIFY(window->openFileByPath(path));
        CodeEditor *file = currentEditorOf(window.window.get());
        retype(file, QStringLiteral("新"));
        window->onAutoSave();
        QCOMPARE(readAll(path), QStringLiteral("新"));
        QVERIFY(!file->document()->isModified());
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("已自动保存"));
        savePicture(window.window.get(), QStringLiteral("names_autosave.png"));
        QVERIFY(untitled->document()->isModified());
        QVERIFY(window.presenter->titles(QStringLiteral("getSaveFileName")).isEmpty());

        // A modified design counts: the window beside the lone file is written.
        window->statusBar()->clearMessage();
        const QString design = folder.path() + QStringLiteral("/a.nui");
        QVERIFY(window->designCanvas()->saveToFile(design));
        window->designCanvas()->addComponent(NQ::Button, QPoint(60, 80));
        QVERIFY(window->designCanvas()->isModified());
        window->onAutoSave();
        QVERIFY(!window->designCanvas()->isModified());
        QVERIFY(readAll(design).contains(QStringLiteral("按钮1")));
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("已自动保存"));

        // A file that cannot be written: the failure is reported, no "saved" claim follows.
        window->statusBar()->clearMessage();
        typeText(file, QStringLiteral("再"));
        QVERIFY(QDir(folder.path()).removeRecursively());
        window->onAutoSave();
        QVERIFY(file->document()->isModified());
        QVERIFY(window->statusBar()->currentMessage() != QStringLiteral("已自动保存"));
    }

    void recentProjectEntryInCapitals()
    {
        QTemporaryDir folder;
        WindowUnderTest window;
        const QString project = folder.path() + QStringLiteral("/丙/丙.NQPROJ");
        writeFile(project, QStringLiteral("{\"name\":\"丙\"}"));
        window->addRecentFile(project);
        QListWidget *list = window->welcomeWidget()->recentList();
        QCOMPARE(list->count(), 1);
        emit list->itemDoubleClicked(list->item(0));
        QVERIFY(window->projectManager()->hasProject());
        QCOMPARE(window->projectManager()->currentProject().name, QStringLiteral("丙"));
        QCOMPARE(window->centralStack()->currentWidget(), window->workArea());
        QCOMPARE(window->recentFiles().first(), project);
    }

    // Clearing an empty list asks nothing.
    void clearingNothingAsksNothing()
    {
        WindowUnderTest window;
        QVERIFY(window->recentFiles().isEmpty());
        emit window->welcomeWidget()->clearAllRecentProjectsRequested();
        QVERIFY(window.presenter->calls.isEmpty());
    }

    // "  示例程序" opens the examples folder beside the program, through the window's opener.
    void examplesFolder()
    {
        WindowUnderTest window;
        window->show();
        QPushButton *examples = nullptr;
        for (QPushButton *button : window->welcomeWidget()->findChildren<QPushButton *>()) {
            if (button->text() == QStringLiteral("  示例程序"))
                examples = button;
        }
        QVERIFY(examples);
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/examples");
        QVERIFY(!QFileInfo::exists(folder));
        QTest::mouseClick(examples, Qt::LeftButton);
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("示例程序目录不存在"));
        QVERIFY(window.presenter->shellRequests.isEmpty());

        QVERIFY(QDir().mkpath(folder));
        QTest::mouseClick(examples, Qt::LeftButton);
        QDir(folder).removeRecursively();
        QCOMPARE(window.presenter->shellRequests.size(), 1);
        QCOMPARE(window.presenter->shellRequests.first().path, folder);
    }
};

QTEST_MAIN(TestNames)
#include "tst_names.moc"
