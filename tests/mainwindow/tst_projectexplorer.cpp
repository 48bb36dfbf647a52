// The project explorer, offscreen on a shown window: every kind of node, the context menu of each
// class as a table, what a click and a double click do, and the commands behind the menus.
#include "FullDisk.h"
#include "MainWindowFixture.h"

#include "CodeEditor.h"
#include "OutputPanel.h"
#include "ProjectManager.h"

#include <QApplication>
#include <QClipboard>
#include <QDirIterator>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// A project of every kind of node: the globals, a class file, a window whose code lies in
// "source", one whose code is listed under "src", the startup window, a skin, a resource.
const char projectText[] = R"({
    "name": "全",
    "sourceFiles": ["source/globals.nc", "source/constants.nc", "source/main.nc", "source/点.npp",
                    "source/登录.nc", "src/设置.nc"],
    "globalVarsFile": "source/globals.nc",
    "globalConstFile": "source/constants.nc",
    "windowFiles": ["ui/主窗口.nui", "ui/登录.nui", "ui/设置.nui", "ui/皮肤.XML"],
    "mainWindowFile": "ui/主窗口.nui",
    "startupWindowFile": "ui/登录.nui",
    "resourceFiles": ["resource/图.png", "resource/脚本.nc"],
    "encryptSource": true,
    "encryptLevel": 4
})";

} // namespace

// Drives a real main window through mouse clicks on its project tree. The window's presenter takes
// the place of menus and dialogs: a test stores the menu entry, the typed text or the answers
// beforehand, right-clicks a node, then reads what was asked and what changed. Results are checked
// in several places, since the tree, the open tabs, the project in memory, the project file and
// the files on disk must agree after a command.
class TestProjectExplorer : public QObject
{
    Q_OBJECT

private slots:
    // Sends the settings to a temporary folder before the first window is made, so that a run
    // neither reads nor changes the settings of the user's own installation.
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    }
    // Runs before each test function and each data row. Renames and deletes change the project on
    // disk, so it is built again from nothing.
    void init()
    {
        clearStore();
        QVERIFY(m_folder.isValid());
        m_dir = m_folder.path() + QStringLiteral("/全");
        // Removes what the last test left, or a renamed file would still be there and could block
        // the next rename. Other folders beside this one in the temporary folder stay.
        QDir(m_dir).removeRecursively();
        writeFile(m_dir + QStringLiteral("/全.nqproj"), QString::fromUtf8(projectText));
        // The code file under "src" and the two resources are listed in the project but not
        // created here, so the tree is also tested with entries whose files are missing.
        for (const char *file : {"source/globals.nc", "source/constants.nc", "source/main.nc", "source/点.npp",
                                 "source/登录.nc", "ui/主窗口.nui", "ui/登录.nui", "ui/设置.nui", "ui/皮肤.XML"})
            writeFile(m_dir + QLatin1Char('/') + QString::fromUtf8(file), QStringLiteral("{}"));
    }

    // Compares the whole tree in one go, then spot-checks tool tips, colours and the data stored
    // on the nodes.
    void nodes()
    {
        WindowUnderTest window;
        QVERIFY(window->projectManager()->openProject(m_dir + QStringLiteral("/全.nqproj")));
        QTreeWidget *tree = window->projectTree();
        // The dump indents by level and puts the node's class in angle brackets. The code files of
        // 登录 and 设置 stand under their windows and not under the source folder, matched by name,
        // although one lies in "source" and the other in "src". 主窗口 has no listed code file, so
        // its group holds just the design. The resource nodes carry no class.
        QCOMPARE(treeDump(tree),
                 QStringList({QStringLiteral("全 <project_root>"),
                              QStringLiteral("  源代码"),
                              QStringLiteral("    globals.nc [全局变量] <source_file>"),
                              QStringLiteral("    constants.nc [全局常量] <source_file>"),
                              QStringLiteral("    main.nc <source_file>"),
                              QStringLiteral("    点.npp <source_file>"),
                              QStringLiteral("  窗口 <window_folder>"),
                              QStringLiteral("    主窗口 [主窗] <window_group>"),
                              QStringLiteral("      主窗口.nui <window_file>"),
                              QStringLiteral("    登录 [启动] <window_group>"),
                              QStringLiteral("      登录.nui <window_file>"),
                              QStringLiteral("      登录.nc <window_code>"),
                              QStringLiteral("    设置 <window_group>"),
                              QStringLiteral("      设置.nui <window_file>"),
                              QStringLiteral("      设置.nc <window_code>"),
                              QStringLiteral("    皮肤 <window_group>"),
                              QStringLiteral("      皮肤.XML <window_file>"),
                              QStringLiteral("  资源"),
                              QStringLiteral("    图.png"),
                              QStringLiteral("    脚本.nc")}));
        QTreeWidgetItem *root = tree->topLevelItem(0);
        // The project file asks for level 4, for which the tool tip has no name, so it says
        // unknown.
        QCOMPARE(root->toolTip(0), QStringLiteral("源代码保护: 未知"));
        QVERIFY(root->font(0).bold());
        // Bold type and these two colours mark the root of the active project; the grey one
        // further down is the contrast.
        QCOMPARE(root->foreground(0).color(), QColor(255, 200, 50));
        QCOMPARE(root->background(0).color(), QColor(50, 70, 100));
        QCOMPARE(treeNode(tree, QStringLiteral("globals.nc [全局变量]"))->toolTip(0),
                 QStringLiteral("全局变量文件 - 自动引用，无需手动导入"));
        QCOMPARE(treeNode(tree, QStringLiteral("登录 [启动]"))->toolTip(0), QStringLiteral("启动窗口 - 程序启动时首先显示"));
        QCOMPARE(treeNode(tree, QStringLiteral("皮肤.XML"))->toolTip(0), QStringLiteral("双击用编辑器打开 XML"));
        // The node's first data role holds the absolute path, which here keeps the "src" folder
        // from the project file. The role two above it holds the name of the window that the code
        // belongs to.
        QCOMPARE(treeNode(tree, QStringLiteral("设置.nc"))->data(0, Qt::UserRole).toString(), m_dir + QStringLiteral("/src/设置.nc"));
        QCOMPARE(treeNode(tree, QStringLiteral("设置.nc"))->data(0, Qt::UserRole + 2).toString(), QStringLiteral("设置"));

        // A second project: sorted by folder, the active one starred, the other grey.
        QVERIFY(window->projectManager()->openProject(writeProject(m_folder.path() + QStringLiteral("/乙"), QStringLiteral("乙"))));
        // 乙 was opened second but stands first, which fits the order of the code points U+4E59 and
        // U+5168. The star appears now that there are two projects; alone, the active root had
        // none.
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("乙✩"));
        QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral("全"));
        QCOMPARE(tree->topLevelItem(1)->foreground(0).color(), QColor(150, 150, 150));
        QVERIFY(!tree->topLevelItem(1)->font(0).bold());
    }

    // One row for each kind of node, with its menu written out in full, so an entry that is added,
    // lost or moved makes a row fail.
    void contextMenus_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QStringList>("entries");
        // The dash stands for a separator. Entries of a submenu carry its title and a slash in
        // front, so "添加/—" is a separator inside the 添加 submenu.
        const QString separator = QStringLiteral("—");
        QTest::newRow("root")
            << "全"
            << QStringList{QStringLiteral("刷新"), separator, QStringLiteral("添加"), QStringLiteral("添加/新建窗口..."),
                           QStringLiteral("添加/新建代码文件..."), QStringLiteral("添加/—"), QStringLiteral("添加/添加现有文件..."),
                           separator, QStringLiteral("构建"), QStringLiteral("构建/编译"), QStringLiteral("构建/运行"),
                           QStringLiteral("构建/调试"), separator, QStringLiteral("清理输出文件"), separator,
                           QStringLiteral("保存项目"), QStringLiteral("项目属性..."), separator,
                           QStringLiteral("在资源管理器中打开"), QStringLiteral("复制项目路径"), QStringLiteral("在终端中打开"),
                           separator, QStringLiteral("关闭项目")};
        QTest::newRow("source folder")
            << "源代码"
            << QStringList{QStringLiteral("新建代码文件..."), QStringLiteral("新建类文件..."), QStringLiteral("添加现有文件..."),
                           separator, QStringLiteral("刷新"), separator, QStringLiteral("在资源管理器中打开")};
        QTest::newRow("window folder") << "窗口"
                                       << QStringList{QStringLiteral("新建窗口..."), separator, QStringLiteral("在资源管理器中打开")};
        QTest::newRow("resource folder")
            << "资源" << QStringList{QStringLiteral("添加资源文件..."), separator, QStringLiteral("在资源管理器中打开")};
        // The main window is not offered to become what it already is, and it has no delete entry,
        // so the project cannot lose it from here.
        QTest::newRow("main window")
            << "主窗口 [主窗]"
            << QStringList{QStringLiteral("打开界面设计"), QStringLiteral("打开代码文件"), separator,
                           QStringLiteral("设为启动窗口"), separator, QStringLiteral("重命名...")};
        // The mirror image: no entry for becoming the startup window, but one for becoming the
        // main window, and this one may be deleted.
        QTest::newRow("startup window")
            << "登录 [启动]"
            << QStringList{QStringLiteral("打开界面设计"), QStringLiteral("打开代码文件"), separator, QStringLiteral("设为主窗口"),
                           separator, QStringLiteral("重命名..."), QStringLiteral("删除窗口")};
        // Shared by the design file, the window's code file and the globals. They have no rename,
        // remove or delete here; for a window those commands are on its group node, which handles
        // the files together.
        const QStringList fileEntries{QStringLiteral("打开"), separator, QStringLiteral("打开文件所在目录"),
                                      QStringLiteral("复制文件路径")};
        QTest::newRow("window file") << "设置.nui" << fileEntries;
        QTest::newRow("window code") << "设置.nc" << fileEntries;
        QTest::newRow("globals") << "globals.nc [全局变量]" << fileEntries;
        // An ordinary source file can be renamed, taken out of the project or deleted by itself.
        const QStringList sourceEntries{QStringLiteral("打开"), separator, QStringLiteral("重命名..."),
                                        QStringLiteral("从项目中移除"), QStringLiteral("删除文件"), separator,
                                        QStringLiteral("打开文件所在目录"), QStringLiteral("复制文件路径")};
        QTest::newRow("source file") << "点.npp" << sourceEntries;
        // Rule 8 before rule 9: a ".nc" resource gets the source file's menu.
        QTest::newRow("resource named .nc") << "脚本.nc" << sourceEntries;
        // A resource can be taken out of the project, but is offered neither renaming nor
        // deleting.
        QTest::newRow("resource file")
            << "图.png"
            << QStringList{QStringLiteral("打开"), separator, QStringLiteral("从项目中移除"), separator,
                           QStringLiteral("打开文件所在目录"), QStringLiteral("复制文件路径")};
    }
    void contextMenus()
    {
        QFETCH(QString, node);
        QFETCH(QStringList, entries);
        WindowUnderTest window;
        QVERIFY(window->projectManager()->openProject(m_dir + QStringLiteral("/全.nqproj")));
        // The click needs the position of the node on the screen, so the window has to be shown
        // first.
        QVERIFY(showOnScreen(window.window.get()));
        QTreeWidgetItem *item = treeNode(window->projectTree(), node);
        QVERIFY(item);
        rightClick(window->projectTree(), item);
        QCOMPARE(window.presenter->lastMenu, entries);
        // Right-clicking empty space while the node is current gives the node's menu.
        window.presenter->lastMenu.clear();
        // The recorded menu was emptied just before, so the second comparison cannot pass on the
        // result of the first click.
        window->projectTree()->setCurrentItem(item);
        rightClick(window->projectTree(), nullptr);
        QCOMPARE(window.presenter->lastMenu, entries);
    }

    // Goes through three states in one window: no project, one project with no current node, and
    // two projects with the inactive root clicked.
    void emptyAreaAndSecondRoot()
    {
        WindowUnderTest window;
        QVERIFY(showOnScreen(window.window.get()));
        rightClick(window->projectTree(), nullptr);
        QCOMPARE(window.presenter->lastMenu, QStringList({QStringLiteral("新建项目..."), QStringLiteral("打开项目...")}));
        QVERIFY(window->projectManager()->openProject(m_dir + QStringLiteral("/全.nqproj")));
        // Without this the current node's menu would come up on empty space, as the menu test
        // above shows.
        window->projectTree()->setCurrentItem(nullptr);
        rightClick(window->projectTree(), nullptr);
        QCOMPARE(window.presenter->lastMenu, QStringList({QStringLiteral("新建窗口..."), QStringLiteral("新建代码文件..."),
                                                          QStringLiteral("—"), QStringLiteral("添加现有文件...")}));
        // The root of an inactive project offers to make it active.
        QVERIFY(window->projectManager()->openProject(writeProject(m_folder.path() + QStringLiteral("/乙"), QStringLiteral("乙"))));
        // The choice is stored before the click, and the presenter answers the menu with it.
        window.presenter->menuChoice = QStringLiteral("设为活动项目");
        rightClick(window->projectTree(), treeNode(window->projectTree(), QStringLiteral("全")));
        // Just the start of the menu is compared: the switch entry and a separator stand before
        // what an active root shows first.
        QCOMPARE(window.presenter->lastMenu.mid(0, 3),
                 QStringList({QStringLiteral("设为活动项目"), QStringLiteral("—"), QStringLiteral("刷新")}));
        // The entry must do its work too: the active project changes, and the status bar says so.
        QCOMPARE(window->projectManager()->currentProject().name, QStringLiteral("全"));
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("已切换活动项目"));
    }

    // Each double click starts from the state the one before it left, so the order of the steps
    // matters.
    void doubleClicks()
    {
        WindowUnderTest window;
        QVERIFY(window->projectManager()->openProject(m_dir + QStringLiteral("/全.nqproj")));
        // The project opened last becomes the active one, which leaves 全 inactive for the first
        // double click.
        QVERIFY(window->projectManager()->openProject(writeProject(m_folder.path() + QStringLiteral("/乙"), QStringLiteral("乙"))));
        QVERIFY(showOnScreen(window.window.get()));
        QTreeWidget *tree = window->projectTree();
        // The count is taken beforehand and compared by difference, so the test does not depend on
        // how many tabs a new window starts with.
        const int tabs = window->editorTabs()->count();

        // A file of the inactive project: that project becomes active, then the file opens.
        doubleClick(tree, treeNode(tree, QStringLiteral("点.npp")));
        QCOMPARE(window->projectManager()->currentProject().name, QStringLiteral("全"));
        QCOMPARE(currentEditorOf(window.window.get())->filePath(), m_dir + QStringLiteral("/source/点.npp"));
        // Page 0 of the central tabs is the code page and page 1 the design page.
        QCOMPARE(window->centralTabs()->currentIndex(), 0);
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("已加载代码: 点.npp"));
        QCOMPARE(window->editorTabs()->count(), tabs + 1);

        // A skin opens read-only in the code page.
        doubleClick(tree, treeNode(tree, QStringLiteral("皮肤.XML")));
        QVERIFY(currentEditorOf(window.window.get())->isReadOnly());
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("已打开 皮肤.XML"));

        // A window group opens its window file: the design page.
        doubleClick(tree, treeNode(tree, QStringLiteral("设置")));
        QCOMPARE(window->centralTabs()->currentIndex(), 1);

        // A root switches the active project, also when only the message says so.
        doubleClick(tree, treeNode(tree, QStringLiteral("乙")));
        // The active project was still 全 after the first step, so this is a real switch back. The
        // message names the project, unlike the one from the menu.
        QCOMPARE(window->projectManager()->currentProject().name, QStringLiteral("乙"));
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("已切换活动项目: 乙"));

        // A single click on a root of the only project does nothing.
        window->projectManager()->closeProject(window->projectManager()->currentProject().projectDir);
        window.presenter->calls.clear();
        // Clears the message left by the earlier steps, so an empty status bar at the end means
        // that the click wrote nothing.
        window->statusBar()->clearMessage();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(tree->topLevelItem(0)).center());
        QCOMPARE(window->statusBar()->currentMessage(), QString());
    }

    // Follows one rename through every place that holds the old name: the disk, the open editor,
    // its tab, the project in memory, the tree and the project file.
    void renameFollowsInTheTab()
    {
        WindowUnderTest window;
        QVERIFY(window->projectManager()->openProject(m_dir + QStringLiteral("/全.nqproj")));
        QVERIFY(showOnScreen(window.window.get()));
        QTreeWidget *tree = window->projectTree();
        doubleClick(tree, treeNode(tree, QStringLiteral("点.npp")));
        // The pointer is kept from before the rename. Finding the new path on it shows that the
        // open editor was updated, not closed and replaced, so its state is kept.
        CodeEditor *editor = currentEditorOf(window.window.get());
        // The answer to the box that asks for the new name.
        window.presenter->textAnswers = QStringList{QStringLiteral("坐标.npp")};
        window.presenter->menuChoice = QStringLiteral("重命名...");
        rightClick(tree, treeNode(tree, QStringLiteral("点.npp")));
        const QString renamed = m_dir + QStringLiteral("/source/坐标.npp");
        QVERIFY(QFileInfo::exists(renamed));
        QVERIFY(!QFileInfo::exists(m_dir + QStringLiteral("/source/点.npp")));
        QCOMPARE(editor->filePath(), renamed);
        QCOMPARE(window->editorTabs()->tabText(window->editorTabs()->indexOf(editor)), QStringLiteral("坐标.npp"));
        QVERIFY(window->projectManager()->currentProject().sourceFiles.contains(QStringLiteral("source/坐标.npp")));
        QVERIFY(treeNode(tree, QStringLiteral("坐标.npp")));
        // The project file names the file on disk at once.
        const QString projectFile = readAll(m_dir + QStringLiteral("/全.nqproj"));
        QVERIFY(projectFile.contains(QStringLiteral("source/坐标.npp")) && !projectFile.contains(QStringLiteral("点.npp")));

        // Onto an existing name, or a name that leaves the folder: nothing happens.
        for (const QString &name : {QStringLiteral("main.nc"), QStringLiteral("../外.npp")}) {
            // The first name belongs to an existing file of the same folder, the second contains a
            // way out of the folder. Either must leave the file under its present name.
            window.presenter->textAnswers = QStringList{name};
            window.presenter->menuChoice = QStringLiteral("重命名...");
            rightClick(tree, treeNode(tree, QStringLiteral("坐标.npp")));
            QVERIFY(QFileInfo::exists(renamed));
        }
        QVERIFY(!QFileInfo::exists(m_folder.path() + QStringLiteral("/外.npp")));
        // The file whose name was taken still has its own content, so it was not overwritten.
        QCOMPARE(readAll(m_dir + QStringLiteral("/source/main.nc")), QStringLiteral("{}"));
    }

    void removeAndDelete()
    {
        WindowUnderTest window;
        QVERIFY(window->projectManager()->openProject(m_dir + QStringLiteral("/全.nqproj")));
        QVERIFY(showOnScreen(window.window.get()));
        QTreeWidget *tree = window->projectTree();

        // Remove keeps the file; "否" first keeps the entry.
        window.presenter->answers = {QMessageBox::No, QMessageBox::Yes};
        // The answers are used in order, one for each question: the first pass is refused and
        // changes nothing, the second goes through.
        for (int i = 0; i < 2; ++i) {
            window.presenter->menuChoice = QStringLiteral("从项目中移除");
            rightClick(tree, treeNode(tree, QStringLiteral("main.nc")));
        }
        // Two questions show that the entry was still there for the second pass; a removal despite
        // the refusal would have left nothing to click.
        QCOMPARE(window.presenter->titles(QStringLiteral("question")), QStringList({QStringLiteral("移除文件"), QStringLiteral("移除文件")}));
        QVERIFY(!treeNode(tree, QStringLiteral("main.nc")));
        QVERIFY(QFileInfo::exists(m_dir + QStringLiteral("/source/main.nc")));

        // Delete removes the file, its entry and its tab.
        doubleClick(tree, treeNode(tree, QStringLiteral("点.npp")));
        // Counted while the file is open in a tab, so that the count has to fall by one after the
        // delete.
        const int tabs = window->editorTabs()->count();
        window.presenter->answers = {QMessageBox::Yes};
        window.presenter->menuChoice = QStringLiteral("删除文件");
        rightClick(tree, treeNode(tree, QStringLiteral("点.npp")));
        QVERIFY(!QFileInfo::exists(m_dir + QStringLiteral("/source/点.npp")));
        QVERIFY(!treeNode(tree, QStringLiteral("点.npp")));
        // Gives the event loop a turn before the tabs are counted, as a tab may go a little later
        // than its file.
        QTest::qWait(0);
        QCOMPARE(window->editorTabs()->count(), tabs - 1);
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("已删除文件: 点.npp"));
        QVERIFY(!readAll(m_dir + QStringLiteral("/全.nqproj")).contains(QStringLiteral("点.npp")));
    }

    // A project file that lists a file outside its folder cannot have that file deleted.
    void deleteRefusesAFileOutsideTheProject()
    {
        // The confirmation is answered with yes, so what stops the delete is the check on the path
        // and not the user.
        WindowUnderTest window;
        const QString victim = m_folder.path() + QStringLiteral("/别人的.nc");
        writeFile(victim, QStringLiteral("留着"));
        // Replaces the project file written by init with one whose single source file is reached
        // through "..", one folder above the project.
        writeFile(m_dir + QStringLiteral("/全.nqproj"), QStringLiteral("{\"name\":\"全\",\"sourceFiles\":[\"../别人的.nc\"]}"));
        QVERIFY(window->projectManager()->openProject(m_dir + QStringLiteral("/全.nqproj")));
        QVERIFY(showOnScreen(window.window.get()));
        window.presenter->answers = {QMessageBox::Yes};
        window.presenter->menuChoice = QStringLiteral("删除文件");
        rightClick(window->projectTree(), treeNode(window->projectTree(), QStringLiteral("别人的.nc")));
        // The last box shown has to be the failure, so the refusal is told to the user; the
        // content check after it shows that the file was left alone.
        QCOMPARE(window.presenter->calls.last().title, QStringLiteral("删除失败"));
        QCOMPARE(readAll(victim), QStringLiteral("留着"));
    }

    // The presenter records requests to open a terminal or a file manager without starting either,
    // so a test can look at what would have been run.
    void shellCommandsAndOutputFolder()
    {
        WindowUnderTest window;
        QVERIFY(window->projectManager()->openProject(m_dir + QStringLiteral("/全.nqproj")));
        QVERIFY(showOnScreen(window.window.get()));
        QTreeWidget *tree = window->projectTree();
        QTreeWidgetItem *root = treeNode(tree, QStringLiteral("全"));
        for (const char *entry : {"在终端中打开", "在资源管理器中打开", "复制项目路径"}) {
            window.presenter->menuChoice = QString::fromUtf8(entry);
            rightClick(tree, root);
        }
        // Three entries but two requests: copying the path goes to the clipboard and needs no
        // other program.
        QCOMPARE(window.presenter->shellRequests.size(), 2);
        // The terminal gets the project folder as its working directory and no arguments, so the
        // path is not part of a command line, where its characters could be given a meaning.
        QCOMPARE(window.presenter->shellRequests.at(0).workingDirectory, m_dir);
        QVERIFY(window.presenter->shellRequests.at(0).arguments.isEmpty());
        QCOMPARE(window.presenter->shellRequests.at(1).path, m_dir);
        // The path is copied with the separators of the platform, while the project keeps forward
        // slashes inside.
        QCOMPARE(QApplication::clipboard()->text(), QDir::toNativeSeparators(m_dir));

        // The output folder is emptied, but a link in its place is not followed.
        writeFile(m_dir + QStringLiteral("/output/旧.exe"), QStringLiteral("x"));
        window.presenter->menuChoice = QStringLiteral("清理输出文件");
        rightClick(tree, treeNode(tree, QStringLiteral("全")));
        // The folder itself has to stay; cleaning takes away just its contents.
        QVERIFY(QFileInfo(m_dir + QStringLiteral("/output")).isDir());
        QVERIFY(QDir(m_dir + QStringLiteral("/output")).isEmpty());
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("已清理输出目录"));
        const QString elsewhere = m_folder.path() + QStringLiteral("/别处");
        writeFile(elsewhere + QStringLiteral("/留着.txt"), QStringLiteral("x"));
        // The real folder has to go first, because a link cannot be made under a name that exists.
        QVERIFY(QDir(m_dir + QStringLiteral("/output")).removeRecursively());
        QVERIFY(QFile::link(elsewhere, m_dir + QStringLiteral("/output")));
        window.presenter->menuChoice = QStringLiteral("清理输出文件");
        rightClick(tree, treeNode(tree, QStringLiteral("全")));
        // Had the command gone through the link, it would have emptied a folder outside the
        // project.
        QVERIFY(QFileInfo::exists(elsewhere + QStringLiteral("/留着.txt")));
        // The refusal is said, not silent.
        QVERIFY(window->outputPanel()->compileOutput()->toPlainText().contains(QStringLiteral("未清理输出目录")));
    }

    // Runs three window commands in a row on one project: a new main window, a delete, then a
    // rename of that main window.
    void windowsFromTheExplorer()
    {
        WindowUnderTest window;
        QVERIFY(window->projectManager()->openProject(m_dir + QStringLiteral("/全.nqproj")));
        QVERIFY(showOnScreen(window.window.get()));
        QTreeWidget *tree = window->projectTree();
        window.presenter->menuChoice = QStringLiteral("设为主窗口");
        rightClick(tree, treeNode(tree, QStringLiteral("设置")));
        // The project stores the path relative to its folder, not the absolute one held by the
        // tree node.
        QCOMPARE(window->projectManager()->currentProject().mainWindowFile, QStringLiteral("ui/设置.nui"));
        QVERIFY(treeNode(tree, QStringLiteral("设置 [主窗]")));

        // The designer's copies of the window's file go with it; files that only look alike stay.
        const QStringList backups{QStringLiteral("/ui/登录.nui.bak"), QStringLiteral("/ui/登录.nui.bak_1766044800000")};
        // The first has a suffix that is not a number and the second belongs to another window, so
        // a match on the start of the name alone would delete too much.
        const QStringList bystanders{QStringLiteral("/ui/登录.nui.bak_旧"), QStringLiteral("/ui/设置.nui.bak")};
        for (const QString &file : backups + bystanders)
            writeFile(m_dir + file, QStringLiteral("{}"));
        window.presenter->answers = {QMessageBox::Yes};
        window.presenter->menuChoice = QStringLiteral("删除窗口");
        rightClick(tree, treeNode(tree, QStringLiteral("登录 [启动]")));
        // The question has to say that both files go and that it cannot be undone, so the text is
        // compared word for word.
        QCOMPARE(window.presenter->calls.last().text,
                 QStringLiteral("确定要删除窗口 \"登录\" 吗？\n\n这将同时删除界面文件和代码文件，此操作不可恢复。"));
        QVERIFY(!QFileInfo::exists(m_dir + QStringLiteral("/ui/登录.nui")));
        for (const QString &file : backups)
            QVERIFY2(!QFileInfo::exists(m_dir + file), qPrintable(file));
        for (const QString &file : bystanders)
            QVERIFY2(QFileInfo::exists(m_dir + file), qPrintable(file));
        QVERIFY(!treeNode(tree, QStringLiteral("登录.nui")));

        window.presenter->textAnswers = QStringList{QStringLiteral("选项")};
        window.presenter->menuChoice = QStringLiteral("重命名...");
        rightClick(tree, treeNode(tree, QStringLiteral("设置 [主窗]")));
        QVERIFY(QFileInfo::exists(m_dir + QStringLiteral("/ui/选项.nui")));
        // The mark follows the window to its new name, so the project's reference to its main
        // window was renamed along with the file.
        QVERIFY(treeNode(tree, QStringLiteral("选项 [主窗]")));
    }

    // A rename that would break the project, or that could not write all it must, is refused
    // before anything changes, saying why; the older refusals keep their texts.
    void windowRenameRefusals_data()
    {
        // The cases fall into two groups: names that are not allowed, and names that are fine but
        // meet a file that stands in the way.
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("blocking");  // a file made before the rename: name and size
        QTest::addColumn<QString>("said");      // in the refusal
        // The text goes on into the bracket to pin down the reason given; the next two rows stop
        // at the bracket, so they check the refusal and the quoted name.
        QTest::newRow("a blank") << "新 窗口" << "" << "Invalid window name: 新 窗口（窗口名须是一个名称";
        QTest::newRow("a dot") << "a.b" << "" << "Invalid window name: a.b（";
        QTest::newRow("a number") << "123" << "" << "Invalid window name: 123（";
        // The language's own words are refused because the window's name is used as an identifier
        // in code, as in the header 登录.创建完毕.
        QTest::newRow("a keyword") << "函数" << "" << "（“函数”是语言的关键字）";
        QTest::newRow("a type word") << "整数" << "" << "（“整数”是语言的关键字）";
        QTest::newRow("an existing window") << "设置" << "" << "Window '设置' already exists";
        // The design file's new name is free here, but the code file's is not. The rename moves
        // both, so one taken name is enough to refuse it.
        QTest::newRow("the new code file exists") << "选项" << "source/选项.nc 10" << "File already exists: ";
        // 64 MiB is 64 × 1024 × 1024 = 67108864 bytes, so this file is one byte over. The project
        // file does not list it; lying in the source folder is enough to stop the rename.
        QTest::newRow("a source file over 64 MiB") << "选项" << "source/大.nc 67108865" << "无法读取文件";
    }
    void windowRenameRefusals()
    {
        QFETCH(QString, newName);
        QFETCH(QString, blocking);
        QFETCH(QString, said);
        const QString code = m_dir + QStringLiteral("/source/登录.nc");
        // The header names the window, so a rename that got through would have to change this
        // file, and a partial one would show.
        writeFile(code, QStringLiteral("函数 登录.创建完毕() {\n}\n"));
        if (!blocking.isEmpty()) {
            // The part before the blank is the path, the part after it the size in bytes. Setting
            // the size is enough, with no content written. The file object closes at the end of
            // this block, before the project is opened.
            QFile file(m_dir + QLatin1Char('/') + blocking.section(QLatin1Char(' '), 0, 0));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(blocking.section(QLatin1Char(' '), 1).toLongLong()));
        }
        WindowUnderTest window;
        QVERIFY(window->projectManager()->openProject(m_dir + QStringLiteral("/全.nqproj")));
        QVERIFY(showOnScreen(window.window.get()));
        // Read after the project was opened, so anything that opening itself might write is not
        // taken for a change by the rename.
        const QByteArray projectFile = readAll(m_dir + QStringLiteral("/全.nqproj")).toUtf8();
        QTreeWidget *tree = window->projectTree();
        window.presenter->textAnswers = QStringList{newName};
        window.presenter->menuChoice = QStringLiteral("重命名...");
        rightClick(tree, treeNode(tree, QStringLiteral("登录 [启动]")));
        // Exactly one error box, from the rename command itself; a second one would mean that the
        // command went on after refusing.
        QCOMPARE(window.presenter->titles(QStringLiteral("critical")), QStringList{QStringLiteral("重命名窗口")});
        QVERIFY2(window.presenter->calls.last().text.contains(said), qPrintable(window.presenter->calls.last().text));
        // From here on the test checks that nothing moved: the design file, the code, the project
        // file and the startup mark in the tree.
        QVERIFY(QFileInfo::exists(m_dir + QStringLiteral("/ui/登录.nui")));
        QCOMPARE(readAll(code), QStringLiteral("函数 登录.创建完毕() {\n}\n"));
        QCOMPARE(readAll(m_dir + QStringLiteral("/全.nqproj")).toUtf8(), projectFile);
        QVERIFY(treeNode(tree, QStringLiteral("登录 [启动]")));
    }

    // The code file goes with its window through a rename and a delete; the tab showing it follows.
    void windowCodeFileFollowsItsWindow()
    {
        const QString code = m_dir + QStringLiteral("/source/登录.nc");
        // The first function belongs to the window, the second to a button on it. A rename of the
        // window may change just the first.
        writeFile(code, QStringLiteral("函数 登录.创建完毕() {\n}\n函数 按钮1.单击() {\n}\n"));
        WindowUnderTest window;
        QVERIFY(window->projectManager()->openProject(m_dir + QStringLiteral("/全.nqproj")));
        QVERIFY(showOnScreen(window.window.get()));
        // Opened before the rename, so the change has to reach an open editor as well as the file
        // on disk.
        QVERIFY(window->openFileByPath(code));
        QTreeWidget *tree = window->projectTree();
        window.presenter->textAnswers = QStringList{QStringLiteral("选项")};
        window.presenter->menuChoice = QStringLiteral("重命名...");
        rightClick(tree, treeNode(tree, QStringLiteral("登录 [启动]")));
        const QString renamed = m_dir + QStringLiteral("/source/选项.nc");
        QVERIFY(!QFileInfo::exists(code));
        // The open editor rewrote the header (and its normaliser may have spaced it) and saved it.
        const QString text = readAll(renamed);
        // The comparison stops before the brackets, which leaves room for the spacing. The
        // button's handler has to come through unchanged.
        QVERIFY2(text.startsWith(QStringLiteral("函数 选项.创建完毕")) && text.contains(QStringLiteral("函数 按钮1.单击()")),
                 qPrintable(text));
        QCOMPARE(currentEditorOf(window.window.get())->filePath(), renamed);
        const QStringList sources = window->projectManager()->currentProject().sourceFiles;
        QVERIFY(sources.contains(QStringLiteral("source/选项.nc")) && !sources.contains(QStringLiteral("source/登录.nc")));
        // The new name must be saved as well as held in memory, or the next opening would look for
        // a code file that is gone.
        QVERIFY(readAll(m_dir + QStringLiteral("/全.nqproj")).contains(QStringLiteral("source/选项.nc")));

        window.presenter->answers = {QMessageBox::Yes};
        window.presenter->menuChoice = QStringLiteral("删除窗口");
        // The label shows that the window kept its role as startup window through the rename.
        rightClick(tree, treeNode(tree, QStringLiteral("选项 [启动]")));
        QVERIFY(!QFileInfo::exists(m_dir + QStringLiteral("/ui/选项.nui")));
        QVERIFY(!QFileInfo::exists(renamed));
        QVERIFY(!window->projectManager()->currentProject().sourceFiles.contains(QStringLiteral("source/选项.nc")));
        // Neither the rename nor the delete may have raised an error box on the way.
        QVERIFY(window.presenter->titles(QStringLiteral("critical")).isEmpty());
    }

    // A rename on a full disk changes nothing (its record of the rename cannot even be written):
    // every file stays as it was, and the box says what failed.
    void aWindowRenameOnAFullDiskChangesNothing()
    {
        // Uses a folder of its own, since the full disk is set up on this folder. The project is
        // therefore written again here instead of using the one from init.
        QTemporaryDir folder;
        FullDisk disk(folder.path());
        const QString dir = folder.path() + QStringLiteral("/全");
        writeFile(dir + QStringLiteral("/全.nqproj"), QString::fromUtf8(projectText));
        for (const char *file : {"source/main.nc", "ui/主窗口.nui", "ui/登录.nui", "ui/设置.nui"})
            writeFile(dir + QLatin1Char('/') + QString::fromUtf8(file), QStringLiteral("{}"));
        writeFile(dir + QStringLiteral("/source/登录.nc"), QStringLiteral("函数 登录.创建完毕() {\n}\n"));
        WindowUnderTest window;
        QVERIFY(window->projectManager()->openProject(dir + QStringLiteral("/全.nqproj")));
        QVERIFY(showOnScreen(window.window.get()));
        // Maps the path of each listed file to its content, so one comparison finds a changed
        // file, a missing one and a new one left behind.
        const auto files = [&dir] {
            QMap<QString, QByteArray> all;
            QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                QFile file(path);
                if (file.open(QIODevice::ReadOnly))
                    all.insert(path, file.readAll());
            }
            return all;
        };
        const QMap<QString, QByteArray> before = files();
        // Filled last, because setting up the project and the window has to write files itself.
        QVERIFY(disk.fill());
        QTreeWidget *tree = window->projectTree();
        window.presenter->textAnswers = QStringList{QStringLiteral("选项")};
        window.presenter->menuChoice = QStringLiteral("重命名...");
        rightClick(tree, treeNode(tree, QStringLiteral("登录 [启动]")));
        // The title differs from that of the refusals above: here the name was accepted and the
        // failure came while carrying out the rename.
        QCOMPARE(window.presenter->titles(QStringLiteral("critical")), QStringList{QStringLiteral("项目错误")});
        QVERIFY2(window.presenter->calls.last().text.startsWith(QStringLiteral("Failed to rename window file：")),
                 qPrintable(window.presenter->calls.last().text));
        // Compares contents as well as names, so a half-written project file or a rewritten header
        // would be noticed.
        QCOMPARE(files(), before);
        // 登录 is the second window of the list, so index 1. The project in memory must not run
        // ahead of the disk: it keeps the old names for the window and its code.
        QCOMPARE(window->projectManager()->currentProject().windowFiles.value(1), QStringLiteral("ui/登录.nui"));
        QVERIFY(window->projectManager()->currentProject().sourceFiles.contains(QStringLiteral("source/登录.nc")));
    }

private:
    // Both folders live as long as the test object and are deleted with it, so they are shared by
    // the test functions of a run.
    QTemporaryDir m_settings;
    QTemporaryDir m_folder;
    // The project folder inside m_folder, set by init. Files written beside it lie outside the
    // project, which the tests on links and foreign files make use of.
    QString m_dir;
};

QTEST_MAIN(TestProjectExplorer)
#include "tst_projectexplorer.moc"
