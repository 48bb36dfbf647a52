// The project explorer: filling the tree from the open projects, what a click and a double click
// do, the context menu of each kind of node and the commands behind it.
#include "MainWindow.h"

#include "CodeEditor.h"
#include "DesignCanvas.h"
#include "DesignDocuments.h"
#include "DesktopShell.h"
#include "EventHandlers.h"
#include "MainWindowPresenter.h"
#include "NQWinDesignCanvas.h"
#include "OutputPanel.h"
#include "ProjectCreation.h"
#include "ProjectExplorerTree.h"
#include "ProjectFiles.h"
#include "ProjectManager.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTabWidget>
#include <QTextCursor>
#include <QTreeWidget>

using ProjectExplorerTree::KindRole;
using ProjectExplorerTree::NodeClass;
using ProjectExplorerTree::PathRole;
using ProjectExplorerTree::WindowNameRole;

// Rebuilds the whole tree, so every QTreeWidgetItem pointer held by a caller is dead afterwards.
// With several projects open the argument is not used: each project's record is fetched from the
// manager. Otherwise the given record becomes the single root.
void MainWindow::refreshProjectTree(const NQ::ProjectInfo &project)
{
    if (!m_projectTree)
        return;
    const QStringList dirs = m_projectManager->openProjectDirs();
    m_projectTree->clear();
    if (dirs.size() > 1) {
        // Without an active project this stays empty, so no open folder matches it and no root is
        // marked active. The match is a plain string comparison, so both sides must spell the
        // folder alike.
        const QString active = m_projectManager->hasProject() ? m_projectManager->currentProject().projectDir : QString();
        for (const QString &dir : dirs)
            buildProjectTree(m_projectManager->projectInfoForDir(dir), dir == active);
        return;
    }
    buildProjectTree(project, true);
}

void MainWindow::buildProjectTree(const NQ::ProjectInfo &info, bool isActive)
{
    // The last flag is true only for the active root among several projects; a lone project is
    // active but does not get it.
    ProjectExplorerTree::addProject(m_projectTree, info, isActive,
                                    isActive && m_projectManager->openProjectCount() > 1);
}

// A single click switches the active project, and only on a project root while more than one
// project is open. Clicks on other nodes change nothing here.
void MainWindow::onProjectTreeItemClicked(QTreeWidgetItem *item, int)
{
    if (!item || m_projectManager->openProjectCount() <= 1)
        return;
    if (item->data(0, KindRole).toString() != QLatin1String("project_root"))
        return;
    const QString dir = QDir::cleanPath(item->data(0, PathRole).toString());
    // Clicking the root that is already active stops here, which spares a needless rebuild of the
    // tree.
    if (dir.isEmpty() || dir == m_projectManager->currentProject().projectDir)
        return;
    // The activation rebuilds the tree: item is gone afterwards.
    if (m_projectManager->setActiveProject(dir))
        showStatus(QStringLiteral("已切换活动项目: %1").arg(m_projectManager->currentProject().name), 2500);
}

// Opens whatever the node stands for. A project root is activated; any other node is reduced to an
// absolute path, the project owning that path is made active, and the file extension then chooses
// between designer, code editor and folder handling. The menu commands openExplorerItem and
// openWindowPart come through here too, so they behave exactly like a double click.
void MainWindow::onProjectItemDoubleClicked(QTreeWidgetItem *item, int)
{
    if (!item)
        return;
    const QString kind = item->data(0, KindRole).toString();
    QString path = item->data(0, PathRole).toString();
    if (kind == QLatin1String("project_root")) {
        const QString dir = QDir::cleanPath(path);
        if (!dir.isEmpty() && m_projectManager->setActiveProject(dir))
            showStatus(QStringLiteral("已切换活动项目: %1").arg(m_projectManager->currentProject().name), 2500);
        return;
    }
    // A window group may carry no path of its own; its first window_file child stands in for it,
    // so the double click opens the design rather than the code.
    if (path.isEmpty() && kind == QLatin1String("window_group")) {
        for (int i = 0; i < item->childCount(); ++i) {
            if (item->child(i)->data(0, KindRole).toString() == QLatin1String("window_file")) {
                path = item->child(i)->data(0, PathRole).toString();
                break;
            }
        }
    }
    if (path.isEmpty())
        return;
    path = QDir::cleanPath(path);
    // Relative paths are resolved against the active project. This has to come before the search
    // for the owning project, which compares absolute prefixes.
    if (QFileInfo(path).isRelative() && m_projectManager->hasProject())
        path = QDir(m_projectManager->currentProject().projectDir).absoluteFilePath(path);
    // From here on only the copied path is used: an activation rebuilds the tree.
    if (m_projectManager->openProjectCount() > 1) {
        for (const QString &dir : m_projectManager->openProjectDirs()) {
            const QString clean = QDir::cleanPath(dir);
            // The added slash keeps sibling folders apart: with a project in "D:/work/app", the
            // file "D:/work/app2/ui/a.nui" does not match. The first matching folder in the list
            // wins.
            if (!clean.isEmpty() && path.startsWith(clean + QLatin1Char('/'), DesktopShell::pathCaseSensitivity())) {
                m_projectManager->setActiveProject(dir);
                break;
            }
        }
    }
    const QString fileName = QFileInfo(path).fileName();
    if (path.endsWith(QStringLiteral(".nui"), Qt::CaseInsensitive)) {
        m_centralTabs->setCurrentIndex(1);
        QString entry = path;
        // Read after the possible switch above, so it is the folder of the project that owns the
        // file. The entry is the path relative to it: with "D:/app", the file "D:/app/ui/main.nui"
        // gives "ui/main.nui". A file outside the folder keeps its full path as entry.
        const QString dir = m_projectManager->currentProject().projectDir;
        if (m_projectManager->hasProject() && path.startsWith(dir + QLatin1Char('/')))
            entry = path.mid(dir.size() + 1);
        // Without a form design only the page changes; nothing is loaded and no message shows.
        if (designOf(NQ::WindowDesigner::Form)) {
            loadWindowIntoDesigner(path, entry);
            showStatus(QStringLiteral("已加载界面 %1").arg(fileName));
        }
        return;
    }
    if (path.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive)) {
        m_centralTabs->setCurrentIndex(0);
        openFileByPath(path);
        showStatus(QStringLiteral("已打开 %1").arg(fileName));
        return;
    }
    if (path.endsWith(QStringLiteral(".nc"), Qt::CaseInsensitive) || path.endsWith(QStringLiteral(".nq"), Qt::CaseInsensitive)
        || path.endsWith(QStringLiteral(".npp"), Qt::CaseInsensitive)) {
        // The designed window is written first.
        m_documents->saveToOwnFile(NQ::WindowDesigner::Form);
        m_centralTabs->setCurrentIndex(0);
        openFileByPath(path);
        showStatus(QStringLiteral("已加载代码: %1").arg(fileName));
        return;
    }
    // A folder is offered to the manager as a project. Only when it cannot be activated does the
    // user learn that a folder does not open as text.
    if (QFileInfo(path).isDir()) {
        const QString dir = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        if (m_projectManager->setActiveProject(dir))
            showStatus(QStringLiteral("已切换活动项目: %1").arg(m_projectManager->currentProject().name), 2500);
        else
            m_presenter->warning(this, QStringLiteral("提示"), QStringLiteral("所选为文件夹，无法按文本文件打开。"));
        return;
    }
    openFileByPath(path);
}

void MainWindow::onProjectContextMenu(QPoint pos)
{
    QTreeWidgetItem *node = m_projectTree->itemAt(pos);
    // A click on blank space falls back to the current item and shows that item's menu. The node
    // stays null only when the tree has no current item either.
    if (!node)
        node = m_projectTree->currentItem();
    QMenu *menu = createProjectContextMenu(node);
    // A node class without commands yields an empty menu, which is not shown.
    if (!menu->isEmpty())
        m_presenter->execMenu(menu, m_projectTree->viewport()->mapToGlobal(pos));
    // This method owns the menu and deletes it as soon as execMenu returns, so a command has to be
    // triggered while that call is still running.
    delete menu;
}

// Builds the menu for one node and hands it to the caller to delete. Most actions capture copies
// of the path or window name, which stay valid when a command rebuilds the tree. Those that
// capture node hold a bare pointer, so the menu must not outlive the tree items it was built from.
QMenu *MainWindow::createProjectContextMenu(QTreeWidgetItem *node)
{
    auto *menu = new QMenu(this);
    menu->setStyleSheet(QStringLiteral("QMenu { padding: 5px; } QMenu::item { padding: 6px 25px 6px 20px; }"));
    // Adds one command; a null icon gives a plain text entry. The window is the context of the
    // connection, so the slot cannot run after the window is destroyed.
    const auto add = [menu, this](const QString &text, const char *icon, auto &&slot) {
        QAction *action = icon ? menu->addAction(QIcon(QString::fromUtf8(icon)), text) : menu->addAction(text);
        action->setShortcut(QKeySequence());
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    const QString path = node ? node->data(0, PathRole).toString() : QString();
    const QString windowName = node ? node->data(0, WindowNameRole).toString() : QString();
    const NQ::ProjectInfo active = m_projectManager->currentProject();

    switch (ProjectExplorerTree::classify(node)) {
    case NodeClass::ProjectRoot: {
        // Activation is offered only where it would change something: several projects are open
        // and the clicked one is not active.
        const bool offerActivation = m_projectManager->openProjectCount() > 1 && path != active.projectDir;
        if (offerActivation) {
            add(QStringLiteral("设为活动项目"), ":/icons/run.png", [this, path] { activateProjectFromMenu(path); });
            menu->addSeparator();
        }
        add(QStringLiteral("刷新"), nullptr, [this] { refreshExplorer(); });
        menu->addSeparator();
        QMenu *addMenu = menu->addMenu(QIcon(QStringLiteral(":/icons/new_file.png")), QStringLiteral("添加"));
        addMenu->addAction(QStringLiteral("新建窗口..."), this, &MainWindow::onAddNewWindow);
        addMenu->addAction(QStringLiteral("新建代码文件..."), this, &MainWindow::onNewFileInProject);
        addMenu->addSeparator();
        addMenu->addAction(QStringLiteral("添加现有文件..."), this, &MainWindow::onAddExistingFile);
        menu->addSeparator();
        QMenu *buildMenu = menu->addMenu(QIcon(QStringLiteral(":/icons/build.png")), QStringLiteral("构建"));
        buildMenu->addAction(QIcon(QStringLiteral(":/icons/build.png")), QStringLiteral("编译"), this, &MainWindow::onBuild);
        buildMenu->addAction(QIcon(QStringLiteral(":/icons/run.png")), QStringLiteral("运行"), this, &MainWindow::onRun);
        buildMenu->addAction(QIcon(QStringLiteral(":/icons/debug.png")), QStringLiteral("调试"), this, &MainWindow::onDebug);
        menu->addSeparator();
        add(QStringLiteral("清理输出文件"), nullptr, [this] { cleanOutputFolder(); });
        menu->addSeparator();
        add(QStringLiteral("保存项目"), ":/icons/save_all.png", [this] { onSaveAllFromUi(); });
        add(QStringLiteral("项目属性..."), nullptr, [this] { onProjectSettings(); });
        menu->addSeparator();
        // The captured path makes this and the following path commands act on the clicked root,
        // whether or not it is the active project.
        add(QStringLiteral("在资源管理器中打开"), nullptr, [this, path] { showInExplorer(path); });
        add(QStringLiteral("复制项目路径"), nullptr, [this, path] { copyNativePath(path); });
        add(QStringLiteral("在终端中打开"), nullptr, [this, path] { openConsoleHere(path); });
        menu->addSeparator();
        add(QStringLiteral("关闭项目"), ":/icons/close.png", [this, path] { closeProjectByPath(path); });
        break;
    }
    case NodeClass::SourceFolder:
        add(QStringLiteral("新建代码文件..."), ":/icons/new_file.png", [this] { onNewFileInProject(); });
        add(QStringLiteral("新建类文件..."), ":/icons/new_file.png", [this] { onNewClassFileInProject(); });
        add(QStringLiteral("添加现有文件..."), nullptr, [this] { onAddExistingFile(); });
        menu->addSeparator();
        add(QStringLiteral("刷新"), nullptr, [this] { refreshExplorer(); });
        menu->addSeparator();
        add(QStringLiteral("在资源管理器中打开"), nullptr, [this] { openProjectSubfolder(QStringLiteral("/source")); });
        break;
    case NodeClass::WindowFolder:
        add(QStringLiteral("新建窗口..."), ":/icons/design.png", [this] { onAddNewWindow(); });
        menu->addSeparator();
        add(QStringLiteral("在资源管理器中打开"), nullptr, [this] { openProjectSubfolder(QStringLiteral("/ui")); });
        break;
    case NodeClass::ResourceFolder:
        add(QStringLiteral("添加资源文件..."), nullptr, [this] { addResourceFiles(); });
        menu->addSeparator();
        add(QStringLiteral("在资源管理器中打开"), nullptr, [this] { openProjectSubfolder(QStringLiteral("/resource")); });
        break;
    case NodeClass::WindowGroup: {
        // The conventional location is only the starting guess. An entry of the project whose base
        // name equals the window name replaces it, so a window listed as "forms/login.nui" is
        // compared below under that entry and not as "ui/login.nui".
        QString windowFile = QStringLiteral("ui/") + windowName + QStringLiteral(".nui");
        for (const QString &entry : active.windowFiles) {
            if (QFileInfo(entry).baseName() == windowName) {
                windowFile = entry;
                break;
            }
        }
        // Compared as project entries, not absolute paths. The main window is offered neither the
        // command to make it main nor the one to delete it; another window has to become main
        // first.
        const bool isMain = windowFile == active.mainWindowFile;
        add(QStringLiteral("打开界面设计"), ":/icons/design.png",
            [this, node] { openWindowPart(node, QStringLiteral("window_file")); });
        add(QStringLiteral("打开代码文件"), ":/icons/code.png",
            [this, node] { openWindowPart(node, QStringLiteral("window_code")); });
        menu->addSeparator();
        if (!isMain)
            add(QStringLiteral("设为主窗口"), nullptr, [this, windowName] { setMainWindowFromExplorer(windowName); });
        // Main window and startup window are separate settings, so one window may hold either,
        // both or neither.
        if (windowFile != active.startupWindowFile)
            add(QStringLiteral("设为启动窗口"), nullptr, [this, windowName] { setStartupWindowFromExplorer(windowName); });
        menu->addSeparator();
        add(QStringLiteral("重命名..."), nullptr, [this, windowName] { renameWindowFromExplorer(windowName); });
        if (!isMain)
            add(QStringLiteral("删除窗口"), ":/icons/delete.png", [this, windowName] { deleteWindowFromExplorer(windowName); });
        break;
    }
    case NodeClass::WindowFile:
    case NodeClass::WindowCode:
        // Design and code nodes share one menu and differ only in the icon; openExplorerItem later
        // picks the right view from the file extension.
        add(QStringLiteral("打开"),
            ProjectExplorerTree::classify(node) == NodeClass::WindowFile ? ":/icons/design.png" : ":/icons/code.png",
            [this, node] { openExplorerItem(node); });
        menu->addSeparator();
        add(QStringLiteral("打开文件所在目录"), nullptr, [this, path] { openContainingFolder(path); });
        add(QStringLiteral("复制文件路径"), nullptr, [this, path] { copyNativePath(path); });
        break;
    case NodeClass::SourceFile: {
        QString relative = path;
        // The project lists files relative to its folder, so the path is cut down before the
        // comparison: "D:/app/source/util.nc" in "D:/app" becomes "source/util.nc". A path outside
        // the folder is compared whole.
        if (path.startsWith(active.projectDir + QLatin1Char('/')))
            relative = path.mid(active.projectDir.size() + 1);
        const bool global = relative == active.globalVarsFile || relative == active.globalConstFile;
        add(QStringLiteral("打开"), ":/icons/code.png", [this, node] { openExplorerItem(node); });
        menu->addSeparator();
        // The files for global variables and constants can be opened and located, but this menu
        // does not let them be renamed, removed or deleted.
        if (!global) {
            add(QStringLiteral("重命名..."), nullptr, [this, path] { renameFileFromExplorer(path); });
            add(QStringLiteral("从项目中移除"), ":/icons/delete.png",
                [this, path] { removeFromProjectFromExplorer(path, true); });
            add(QStringLiteral("删除文件"), ":/icons/delete.png", [this, path, node] { deleteFileFromExplorer(path, node); });
            menu->addSeparator();
        }
        add(QStringLiteral("打开文件所在目录"), nullptr, [this, path] { openContainingFolder(path); });
        add(QStringLiteral("复制文件路径"), nullptr, [this, path] { copyNativePath(path); });
        break;
    }
    case NodeClass::ResourceFile:
        add(QStringLiteral("打开"), nullptr, [this, path] { openWithSystem(path); });
        menu->addSeparator();
        // The false flag removes a resource without a question, while a source file asks first. In
        // both cases the file stays on disk.
        add(QStringLiteral("从项目中移除"), ":/icons/delete.png", [this, path] { removeFromProjectFromExplorer(path, false); });
        menu->addSeparator();
        add(QStringLiteral("打开文件所在目录"), nullptr, [this, path] { openContainingFolder(path); });
        add(QStringLiteral("复制文件路径"), nullptr, [this, path] { copyNativePath(path); });
        break;
    case NodeClass::EmptyArea:
        // With a project open the commands add to it; without one the only useful steps are
        // creating or opening a project.
        if (m_projectManager->hasProject()) {
            add(QStringLiteral("新建窗口..."), ":/icons/design.png", [this] { onAddNewWindow(); });
            add(QStringLiteral("新建代码文件..."), ":/icons/new_file.png", [this] { onNewFileInProject(); });
            menu->addSeparator();
            add(QStringLiteral("添加现有文件..."), nullptr, [this] { onAddExistingFile(); });
        } else {
            add(QStringLiteral("新建项目..."), ":/icons/new_project.png", [this] { onNewProject(); });
            add(QStringLiteral("打开项目..."), ":/icons/open_project.png", [this] { onOpenProject(); });
        }
        break;
    case NodeClass::Other:
        break;
    }
    return menu;
}

// ---- Commands of the menus ----

void MainWindow::activateProjectFromMenu(QString projectDir)
{
    m_projectManager->setActiveProject(projectDir);
    // Rebuilt after the switch, so that the marking of the active root follows the manager's
    // present state.
    refreshProjectTree(m_projectManager->currentProject());
    showStatus(QStringLiteral("已切换活动项目"));
}

void MainWindow::refreshExplorer()
{
    if (!m_projectManager->hasProject())
        return;
    refreshProjectTree(m_projectManager->currentProject());
    showStatus(QStringLiteral("已刷新项目树"));
}

// Empties the active project's output folder by deleting it and making it anew. It refuses
// whatever is not a real folder inside the project, and reports the refusal in the output panel if
// there is one.
void MainWindow::cleanOutputFolder()
{
    if (!m_projectManager->hasProject())
        return;
    const QString output = m_projectManager->currentProject().projectDir + QStringLiteral("/output");
    const QFileInfo info(output);
    // exists() follows links, so a link whose target is gone also counts as missing. A missing
    // folder is not created here.
    if (!info.exists())
        return;
    // Only the project's own folder is emptied: a link may lead anywhere.
    if (info.isSymLink() || !info.isDir() || !isInsideActiveProject(output)) {
        if (m_outputPanel)
            m_outputPanel->appendError(QStringLiteral("未清理输出目录：%1 是指向其他位置的链接，不是项目自己的文件夹")
                                           .arg(QDir::toNativeSeparators(output)));
        return;
    }
    QDir(output).removeRecursively();
    // removeRecursively deletes the folder itself along with its contents, so it has to be made
    // again.
    QDir().mkpath(output);
    showStatus(QStringLiteral("已清理输出目录"));
}

// An empty path stands for the active project's folder; openConsoleHere follows the same rule.
void MainWindow::showInExplorer(QString path)
{
    runShell(DesktopShell::revealInFileManager(path.isEmpty() ? m_projectManager->currentProject().projectDir : path));
}

void MainWindow::openConsoleHere(QString path)
{
    const QString target = path.isEmpty() ? m_projectManager->currentProject().projectDir : path;
    const QFileInfo info(target);
    // A console needs a folder to start in: for a file such as "D:/app/source/a.nc" it opens in
    // "D:/app/source".
    runShell(DesktopShell::openConsoleIn(info.isDir() ? target : info.absolutePath()));
}

void MainWindow::copyNativePath(QString path)
{
    // Qt paths use forward slashes on every platform. The conversion gives text that can be pasted
    // into other programs: on Windows "D:/app/a.nc" is copied with backslashes, elsewhere it stays
    // as it is.
    QApplication::clipboard()->setText(QDir::toNativeSeparators(path));
}

void MainWindow::openContainingFolder(QString path)
{
    runShell(DesktopShell::revealInFileManager(path));
}

// The subfolder must begin with a slash, as in "/source", because it is appended directly to the
// project folder.
void MainWindow::openProjectSubfolder(QString subfolder)
{
    if (m_projectManager->hasProject())
        runShell(DesktopShell::revealInFileManager(m_projectManager->currentProject().projectDir + subfolder));
}

void MainWindow::openWithSystem(QString path)
{
    runShell(DesktopShell::openWithSystem(path));
}

void MainWindow::addResourceFiles()
{
    const QStringList files = m_presenter->getOpenFileNames(
        this, QStringLiteral("添加资源文件"),
        QStringLiteral("所有文件(*.*);;图片文件 (*.png *.jpg *.ico *.bmp);;音频文件 (*.wav *.mp3)"));
    for (const QString &file : files)
        m_projectManager->addResourceFile(file);
    // The tree is rebuilt once after all files are added, and not at all when none was chosen.
    if (!files.isEmpty())
        refreshProjectTree(m_projectManager->currentProject());
}

// Renames one file in a fixed order: first on disk, then in the project record, then in the open
// tabs and the tree. A failure on disk therefore leaves everything else untouched.
void MainWindow::renameFileFromExplorer(QString path)
{
    const QString oldName = QFileInfo(path).fileName();
    QString newName;
    if (!m_presenter->getText(this, QStringLiteral("重命名文件"), QStringLiteral("新文件名:"), oldName, &newName))
        return;
    // A name, not a path: the file stays in its folder.
    if (newName.isEmpty() || newName == oldName || !NQ::isSafeFileBaseName(newName))
        return;
    const QString newPath = QFileInfo(path).absolutePath() + QLatin1Char('/') + newName;
    // QFile::rename does not overwrite: if a file with the new name exists it returns false, and
    // the command ends without a change.
    if (!QFile::rename(path, newPath))
        return;
    m_projectManager->renameProjectFile(path, newPath);
    m_projectManager->saveProject();
    // The tab follows the file, so that its next save does not bring the old name back.
    const QString oldAbsolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The old absolute path is worked out from text alone, so it is still right although the file
    // has moved. The loop does not stop at the first match, so several tabs on the same file would
    // all follow.
    for (int i = 0; i < m_editorTabs->count(); ++i) {
        auto *editor = qobject_cast<CodeEditor *>(m_editorTabs->widget(i));
        // An untitled tab has no path and is passed over.
        if (editor && !editor->filePath().isEmpty()
            && QDir::cleanPath(QFileInfo(editor->filePath()).absoluteFilePath()) == oldAbsolute)
            editor->setFilePath(QFileInfo(newPath).absoluteFilePath());
    }
    refreshEditorTabTitles();
    updateWindowTitle();
    refreshProjectTree(m_projectManager->currentProject());
}

// Takes the file out of the project's list and closes its tab, leaving the file on disk. The
// caller decides through ask whether the user is questioned; the answer preselected is No.
void MainWindow::removeFromProjectFromExplorer(QString path, bool ask)
{
    if (ask
        && askYesNo(this, QStringLiteral("移除文件"), QStringLiteral("确定要从项目中移除此文件吗？\n\n文件将保留在磁盘上。"),
                    QMessageBox::No)
               != QMessageBox::Yes)
        return;
    m_projectManager->removeFileFromProject(path);
    refreshProjectTree(m_projectManager->currentProject());
    closeEditorTabForFile(path);
}

// Deletes a file for good, then drops it from the project. All checks run before the file is
// touched, and the project record changes only once the deletion has succeeded. After the tree is
// rebuilt node is no longer valid, so it is read only at the start.
void MainWindow::deleteFileFromExplorer(QString path, QTreeWidgetItem *node)
{
    if (askYesNo(this, QStringLiteral("删除文件"),
                 QStringLiteral("确定要永久删除此文件吗？\n\n%1\n\n此操作不可恢复。").arg(QDir::toNativeSeparators(path)),
                 QMessageBox::No)
        != QMessageBox::Yes)
        return;
    QString target = path;
    const QString dir = m_projectManager->currentProject().projectDir;
    // When the node's path is a folder, the file is looked up by the node's label. A suffix
    // starting with " [" is cut off, so "util.nc [x]" gives "util.nc", which is tried in the
    // source folder and then in the project folder. If neither exists the target stays a folder
    // and is refused below.
    if (QFileInfo(target).isDir() && node && !node->text(0).isEmpty()) {
        QString text = node->text(0);
        const int marker = text.indexOf(QStringLiteral(" ["));
        if (marker > 0)
            text = text.left(marker);
        if (QFileInfo::exists(dir + QStringLiteral("/source/") + text))
            target = dir + QStringLiteral("/source/") + text;
        else if (QFileInfo::exists(dir + QLatin1Char('/') + text))
            target = dir + QLatin1Char('/') + text;
    }
    const QFileInfo info(target);
    if (!info.exists()) {
        m_presenter->warning(this, QStringLiteral("删除失败"), QStringLiteral("文件不存在: %1").arg(target));
        return;
    }
    if (info.isDir()) {
        m_presenter->warning(this, QStringLiteral("删除失败"), QStringLiteral("无法删除目录，请选择具体的文件: %1").arg(target));
        return;
    }
    // A project may list files outside its own folder. Those can be taken off the list, but this
    // command does not erase them from disk.
    if (!isInsideActiveProject(target)) {
        m_presenter->warning(this, QStringLiteral("删除失败"),
                             QStringLiteral("无法删除项目目录之外的文件: %1").arg(QDir::toNativeSeparators(target)));
        return;
    }
    // An object is used rather than the static remove, because errorString is needed for the
    // message.
    QFile file(target);
    if (!file.remove()) {
        m_presenter->warning(this, QStringLiteral("删除失败"),
                             QStringLiteral("无法删除文件: %1\n\n错误: %2").arg(target, file.errorString()));
        return;
    }
    m_projectManager->removeFileFromProject(target);
    m_projectManager->saveProject();
    refreshProjectTree(m_projectManager->currentProject());
    // Closed by target, not path, since the lookup above may have replaced the one with the other.
    closeEditorTabForFile(target);
    showStatus(QStringLiteral("已删除文件: %1").arg(info.fileName()));
}

void MainWindow::setMainWindowFromExplorer(QString windowName)
{
    m_projectManager->setMainWindow(windowName);
    // The tree is rebuilt from the changed record; the next context menu also reads that record to
    // decide which commands to offer.
    refreshProjectTree(m_projectManager->currentProject());
}

void MainWindow::setStartupWindowFromExplorer(QString windowName)
{
    m_projectManager->setStartupWindow(windowName);
    refreshProjectTree(m_projectManager->currentProject());
}

// Renames a window with its files, its project entries and the event function headers that name
// it. It works in three stages: collect the affected source files and look for problems, let the
// project manager carry out the rename on disk, then bring open designers, editors and the tree
// into line. A problem found in the first stage ends the command with nothing changed.
void MainWindow::renameWindowFromExplorer(QString windowName)
{
    QString newName;
    if (!m_presenter->getText(this, QStringLiteral("重命名窗口"), QStringLiteral("新窗口名称"), windowName, &newName))
        return;
    if (newName.isEmpty() || newName == windowName)
        return;
    // Everything the rename will write is checked before the first file changes: a rename that
    // stopped half way would leave handlers naming a window the project no longer has.
    QStringList rewritten;
    // A first check of the names alone, before any source is read. If it finds a problem, the loop
    // stops at once and the message is shown below.
    QString problem = m_projectManager->windowRenameProblem(windowName, newName);
    const NQ::ProjectInfo project = m_projectManager->currentProject();
    for (const QString &entry : project.sourceFiles) {
        if (!problem.isEmpty())
            break;
        QString path;
        QList<NQ::FileProblem> problems;
        // Entries that do not resolve to a path, or whose file is missing, have no headers to
        // rewrite and do not block the rename.
        if (!NQ::projectEntryPath(project.projectDir, entry, &path, &problems) || !QFileInfo::exists(path))
            continue;
        QString text;
        // For an open file the editor's text counts, not the copy on disk, since unsaved edits may
        // have added or removed handlers.
        const int tab = editorTabOfFile(path);
        if (tab >= 0)
            text = qobject_cast<CodeEditor *>(m_editorTabs->widget(tab))->toPlainText();
        else if (!NQ::readBuildText(path, &text, &problems))
            problem = QDir::toNativeSeparators(path) + QStringLiteral("：") + problems.value(0).text;
        // Only files with at least one event function header naming the window are collected; a
        // file that merely calls or mentions it is left out.
        if (problem.isEmpty() && !NQ::windowNameInEventFunctions(text, windowName).isEmpty())
            rewritten.append(path);
    }
    // The second check adds the collected files, which were not known at the first one, so that
    // they are examined too before anything is written.
    if (problem.isEmpty())
        problem = m_projectManager->windowRenameProblem(windowName, newName, rewritten);
    if (!problem.isEmpty()) {
        m_presenter->critical(this, QStringLiteral("重命名窗口"), problem);
        return;
    }

    const QDir projectDir(project.projectDir);
    // The old design and code paths are fetched now, while the project still knows the window by
    // its old name. The new ones are looked up only after the rename, for the same reason.
    const QString oldFile = QFileInfo(projectDir.filePath(m_projectManager->windowPath(windowName))).absoluteFilePath();
    const QString oldCode = m_projectManager->windowCodeFile(windowName);
    // One sequence on disk: the files moved, the window's own record named, the project file and
    // the handlers' headers written; a failure has put everything back before its box shows.
    if (!m_projectManager->renameWindowFile(windowName, newName, rewritten))
        return;
    // A designer showing the window goes on showing it from its new file and under its new name:
    // saved to the old path, or with the old name, its edits would bring back what the project no
    // longer lists.
    const QString newFile = QFileInfo(projectDir.filePath(m_projectManager->windowPath(newName))).absoluteFilePath();
    m_documents->followRename(oldFile, newFile, newName);
    // So does an editor showing the code file, so that its next save does not bring the old name back.
    const int codeTab = editorTabOfFile(oldCode);
    // The tab must get its new path before renameWindowInCode runs. That method finds tabs by the
    // project's present entries, so a tab still under the old path would be missed and its text
    // would keep the old headers.
    if (codeTab >= 0) {
        qobject_cast<CodeEditor *>(m_editorTabs->widget(codeTab))
            ->setFilePath(m_projectManager->windowCodeFile(newName));
        refreshEditorTabTitles();
        updateWindowTitle();
    }
    // Brings the open editors into line with the new name; their text is separate from the files
    // on disk.
    renameWindowInCode(windowName, newName);
    refreshProjectTree(m_projectManager->currentProject());
}

// A build names each window after its file and refuses an event function of a window the project
// does not have, so the renamed window's event functions would leave the project unbuildable. Only
// their headers change: a call or a comment naming the window is the user's to change.
void MainWindow::renameWindowInCode(const QString &oldName, const QString &newName)
{
    // Read afresh, because the rename has changed the entries: a copy taken earlier would still
    // list the old code file.
    const NQ::ProjectInfo project = m_projectManager->currentProject();
    for (const QString &entry : project.sourceFiles) {
        QString path;
        QList<NQ::FileProblem> problems;
        if (!NQ::projectEntryPath(project.projectDir, entry, &path, &problems))
            continue;
        const int tab = editorTabOfFile(path);
        if (tab >= 0) {
            // An edit in the editor, which the user sees and can undo; unsaved work there is saved
            // with it later, otherwise the file is written now, as it was on disk.
            auto *editor = qobject_cast<CodeEditor *>(m_editorTabs->widget(tab));
            const QList<int> places = NQ::windowNameInEventFunctions(editor->toPlainText(), oldName);
            if (places.isEmpty())
                continue;
            // Must be read before the edit, which itself marks the document as modified.
            const bool wasModified = editor->document()->isModified();
            QTextCursor cursor(editor->document());
            // The edit block joins all replacements in this file into a single undo step.
            cursor.beginEditBlock();
            // Works from the last place to the first, so that a name of another length shifts only
            // text already handled. With places 10 and 50 and "main" becoming "mainwin", starting
            // at 10 would move the second place to 53.
            for (auto place = places.crbegin(); place != places.crend(); ++place) {
                cursor.setPosition(*place);
                // Selects exactly the old name; insertText then replaces the selection.
                cursor.setPosition(*place + oldName.size(), QTextCursor::KeepAnchor);
                cursor.insertText(newName);
            }
            cursor.endEditBlock();
            // A tab that was clean is saved at once. One with unsaved work is left modified, so
            // the user still decides when that work reaches the disk.
            if (!wasModified)
                saveCodeFile(editor->filePath(), editor, true, true, false);
            continue;
        }
        QString text;
        if (!QFileInfo::exists(path) || !NQ::readBuildText(path, &text, &problems))
            continue;
        const QString renamed = NQ::renameWindowInEventFunctions(text, oldName, newName);
        QString error;
        // Text that already carries the new name comes back unchanged and is not written again. A
        // failed write is reported, and the loop goes on with the remaining files.
        if (renamed != text && !NQ::writeTextFile(path, renamed, &error))
            reportUnsavedFile(path, error);
    }
}

// Deletes a window with its design and code after a confirmation. Tabs on its code are closed
// before any file is removed, so the user can still back out at the question about unsaved edits.
void MainWindow::deleteWindowFromExplorer(QString windowName)
{
    if (askYesNo(this, QStringLiteral("删除窗口"),
                 QStringLiteral("确定要删除窗口 \"%1\" 吗？\n\n这将同时删除界面文件和代码文件，此操作不可恢复。").arg(windowName),
                 QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The window's code goes with it: its tabs close first, asking about unsaved edits as closing
    // a tab does, so that no later save writes the deleted file back into the project.
    const QDir projectDir(m_projectManager->currentProject().projectDir);
    // The code may lie in either conventional folder or wherever the project records it. Two of
    // these paths may be the same; once its tab is closed, the repeated path finds none and is
    // skipped.
    for (const QString &code : {projectDir.filePath(QStringLiteral("source/") + windowName + QStringLiteral(".nc")),
                                projectDir.filePath(QStringLiteral("src/") + windowName + QStringLiteral(".nc")),
                                m_projectManager->windowCodeFile(windowName)}) {
        const int tab = editorTabOfFile(code);
        if (tab < 0)
            continue;
        QWidget *editor = m_editorTabs->widget(tab);
        onTabCloseRequested(tab);
        // The tab still being there means the close was declined, and the whole deletion is given
        // up with no file removed. The test uses the widget pointer because tab indexes shift when
        // a tab closes. Tabs closed in earlier rounds stay closed.
        if (m_editorTabs->indexOf(editor) >= 0)
            return;
    }
    // If the removal fails, the project file is not written and the tree stays as it was.
    if (!m_projectManager->removeWindowFile(windowName))
        return;
    // The files are gone from disk: a project file still naming them would no longer build, and
    // nothing else writes it (closing does not ask about the project's own record). So every
    // explorer command that deletes or renames files on disk writes the project file at once.
    m_projectManager->saveProject();
    refreshProjectTree(m_projectManager->currentProject());
}

// Opens the first child of a window group that carries the given kind, "window_file" for the
// design or "window_code" for the code. A group without such a child does nothing.
void MainWindow::openWindowPart(QTreeWidgetItem *group, QString kind)
{
    if (!group)
        return;
    for (int i = 0; i < group->childCount(); ++i) {
        if (group->child(i)->data(0, KindRole).toString() == kind) {
            onProjectItemDoubleClicked(group->child(i), 0);
            // Returns at once, since opening the child may have activated another project and
            // rebuilt the tree, leaving group invalid.
            return;
        }
    }
}

// The column argument is not used by the handler, so 0 serves. The node may be gone when this
// returns, for the opening can rebuild the tree.
void MainWindow::openExplorerItem(QTreeWidgetItem *node)
{
    onProjectItemDoubleClicked(node, 0);
}
