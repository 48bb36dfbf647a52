// A project's life in the window: new, open, recent and close commands, the handlers that bring
// the window in step when the project manager announces a change, and the welcome page.
#include "MainWindow.h"

#include "CodeEditor.h"
#include "DesignDocuments.h"
#include "DesktopShell.h"
#include "MainWindowPresenter.h"
#include "NewProjectDialog.h"
#include "ProgramHost.h"
#include "ProjectClasses.h"
#include "ProjectManager.h"
#include "ProjectTemplates.h"
#include "SettingsKeys.h"
#include "WelcomeWidget.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>

// Opens, creates and closes projects, and keeps the editor tabs, designers, tree and welcome page
// in step with m_projectManager. Commands ask the manager for a change; onProjectCreatedOrOpened
// and onActiveProjectChanged then load the main window, choose the design page and hand the class
// names to the editors. Closing runs in a fixed order: unsaved work is settled first, then tabs
// and designers are emptied, and then the manager closes the project, so a cancelled question or a
// failed save leaves everything open. m_recentFiles is shared by the recent-files menu and the
// welcome page.
void MainWindow::onNewProject()
{
    NewProjectDialog dialog(this);
    if (m_presenter->execDialog(&dialog) != QDialog::Accepted)
        return;
    const NQ::ProjectInfo info = dialog.projectInfo();
    // A single file starts from template text and takes nothing else from info. For a project, the
    // second argument is false for a console program.
    if (dialog.isSingleFile())
        m_projectManager->startNewSingleFile(NQ::singleFileTemplate());
    else
        m_projectManager->createProject(info, !dialog.isConsole());

    // An empty platform falls back to x64, and that value is used both for the combo box and for
    // the stored default.
    const QString architecture = info.targetPlatform.isEmpty() ? QStringLiteral("x64") : info.targetPlatform;
    if (m_platformCombo) {
        // The search goes by the item's data, not its visible text. findData returns -1 when
        // nothing matches, and the combo box then keeps its choice, though the architecture is
        // still stored below.
        const int index = m_platformCombo->findData(architecture, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            m_platformCombo->setCurrentIndex(index);
    }
    QSettings store(NQ::Settings::organisation(), NQ::Settings::application());
    NQ::Settings::write(store, NQ::Settings::defaultArch, architecture);
    showWorkArea();
}

void MainWindow::onOpenProject()
{
    const QString path = m_presenter->getOpenFileName(
        this, QStringLiteral("打开项目"), QStringLiteral("NQ 项目 (*.nqproj);;NQ 单文件 (*.nq);;所有文件 (*.*)"));
    if (path.isEmpty())
        return;
    // A path ending in ".nqproj" does not end in ".nq", so it goes to openProject, as does any
    // file picked through the all-files filter.
    if (path.endsWith(QLatin1String(".nq")))
        m_projectManager->openSingleFileProject(path);
    else
        m_projectManager->openProject(path);
    addRecentFile(path);
    showWorkArea();
}

void MainWindow::onRecentFile()
{
    // The path travels in the data of the menu action that sent the signal. Called in any other
    // way, sender() gives no action and nothing happens.
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    const QString path = action->data().toString();
    if (QFileInfo::exists(path)) {
        // A project file opens the project, as on the welcome page; other files open as text.
        onOpenRecentProject(path);
        return;
    }
    m_presenter->warning(this, QStringLiteral("警告"), QStringLiteral("文件不存在 %1").arg(path));
    // An entry whose file is gone is dropped once the user has been told, and the menu is rebuilt
    // without it.
    m_recentFiles.removeAll(path);
    updateRecentFilesMenu();
}

void MainWindow::onProjectCreated(NQ::ProjectInfo info)
{
    onProjectCreatedOrOpened(info, true);
}

void MainWindow::onProjectOpened(NQ::ProjectInfo info)
{
    onProjectCreatedOrOpened(info, false);
}

// Picks the main window by falling back step by step: the named main window, the first window
// file, the first UI file if consultUiFiles is set, then the default of the back end. With no main
// window named and a first window file "ui/a.nui" in /x/Proj, the result is /x/Proj/ui/a.nui.
// Whether that file exists is not checked here.
QString MainWindow::resolveMainWindowFile(const NQ::ProjectInfo &info, bool consultUiFiles) const
{
    QString entry = info.mainWindowFile;
    if (entry.isEmpty() && !info.windowFiles.isEmpty())
        entry = info.windowFiles.first();
    if (entry.isEmpty() && consultUiFiles && !info.uiFiles.isEmpty())
        entry = info.uiFiles.first();
    if (entry.isEmpty())
        entry = NQ::defaultMainWindowFile(info.uiBackend);
    if (consultUiFiles && QFileInfo(entry).isAbsolute())
        return entry;
    return info.projectDir + QLatin1Char('/') + entry;
}

// Common path for a project just created or just opened. The order matters: the main source is
// opened before the class names are pushed, and the main window is loaded before the decision
// whether its canvas may keep it.
void MainWindow::onProjectCreatedOrOpened(const NQ::ProjectInfo &info, bool created)
{
    updateWindowTitle();
    refreshProjectTree(info);
    showStatus((created ? QStringLiteral("项目已创建: %1") : QStringLiteral("项目已打开: %1")).arg(info.name));
    // A project open is a run to come: its first F5 then pays for the build and the program only.
    startProgramHostAhead(this);
    // The file the project came from, which need not bear its name.
    addRecentFile(NQ::projectFilePath(info));
    if (!created)
        refreshEditorTabTitles();
    const QString mainSource = info.projectDir + QStringLiteral("/source/main.nc");
    // A project without source/main.nc opens no code tab here.
    if (QFileInfo::exists(mainSource))
        openFileByPath(mainSource);

    releaseFormDesignerOutside(info.projectDir);
    const QString mainWindowPath = resolveMainWindowFile(info, true);
    const QString entry = QDir(info.projectDir).relativeFilePath(mainWindowPath);
    // A missing main window leaves its canvas empty on its path. The form canvas keeps a window
    // only when the project's windows are its own and the main window is on it.
    loadWindowIntoDesigner(mainWindowPath, entry);
    // There may be no room for the back end's designer, so each use of room is guarded.
    const DesignRoom *room = roomOf(NQ::windowKindTraits(info.uiBackend).designer);
    const DesignDocument *form = designOf(NQ::WindowDesigner::Form);
    // The canvases are cleared if the project's back end does not use the form designer, or if the
    // main window's file belongs to another designer. Both have to be the form designer for the
    // loaded window to stay.
    if (room && (room->design != form || designOf(NQ::windowFileDesigner(mainWindowPath)) != form))
        clearDesigners(false);
    if (room)
        room->showToolbox(true, true);
    updatePropertiesDockForBackend();
    // A new project opens on its window's design; one without windows (a console program) on
    // its code.
    if (created && m_centralTabs)
        m_centralTabs->setCurrentIndex(info.mainWindowFile.isEmpty() && info.windowFiles.isEmpty() ? 0 : 1);
    selectDesignStackPage(info.uiBackend);
    // Reaches only editors that are already open, so it has to come after main.nc has got its tab.
    pushProjectClassNames();
    // However it was opened (a drop, the recent list, the command line), its build commands
    // become usable.
    updateActions();
}

// Brings the back end's own canvas to the front of the design page. The stack is looked up by
// object name, and if the page, the stack or the designer is missing, the view stays as it is.
void MainWindow::selectDesignStackPage(const QString &backend)
{
    QWidget *designPage = m_centralTabs ? m_centralTabs->widget(1) : nullptr;
    auto *designStack =
        designPage ? designPage->findChild<QStackedWidget *>(QStringLiteral("designStackedWidget")) : nullptr;
    if (!designStack)
        return;
    if (DesignDocument *design = designOf(NQ::windowKindTraits(backend).designer))
        designStack->setCurrentWidget(design->designView());
}

// Runs when another project becomes active and also when none is left. The argument is ignored and
// the state read from the manager, so the tree, title and actions follow what it holds now.
void MainWindow::onActiveProjectChanged(QString)
{
    const NQ::ProjectInfo info = m_projectManager->currentProject();
    refreshProjectTree(info);
    updateWindowTitle();
    if (m_projectManager->hasProject()) {
        const QString path = resolveMainWindowFile(info, false);
        // Opening a project has just loaded (or refused) it: reading it again would only repeat
        // the reading and its message.
        if (QFileInfo::exists(path) && !designerHoldsFile(path))
            loadWindowIntoDesigner(path, QDir(info.projectDir).relativeFilePath(path));
        // The second argument tells whether the main window's file exists on disk.
        if (const DesignRoom *room = roomOf(NQ::windowKindTraits(info.uiBackend).designer))
            room->showToolbox(false, QFileInfo::exists(path));
    }
    // The stack is switched only while the design page is showing.
    if (m_centralTabs && m_centralTabs->currentIndex() == 1)
        selectDesignStackPage(currentUiBackend());
    updatePropertiesDockForBackend();
    updateActions();
    pushProjectClassNames();
}

// Gives every open code editor the class names of the active project. Without a project the list
// is empty, which takes the previous project's names away.
void MainWindow::pushProjectClassNames()
{
    const QStringList names = m_projectManager->hasProject()
                                  ? NQ::projectClassNames(m_projectManager->currentProject().projectDir)
                                  : QStringList();
    for (int i = 0; i < m_editorTabs->count(); ++i) {
        if (auto *editor = qobject_cast<CodeEditor *>(m_editorTabs->widget(i)))
            editor->setProjectClassNames(names);
    }
}

// Finds the open editors whose files lie below folder. Editors without a path are left out, as
// they belong to no folder.
QList<CodeEditor *> MainWindow::editorsUnder(const QString &folder) const
{
    QList<CodeEditor *> editors;
    // An empty folder would give the prefix "/", which matches every absolute path on a Unix
    // system.
    if (folder.isEmpty())
        return editors;
    // With the separator: closing /x/Proj must not reach the files of /x/Proj2.
    const QString prefix = QDir::cleanPath(folder) + QLatin1Char('/');
    for (int i = 0; i < m_editorTabs->count(); ++i) {
        auto *editor = qobject_cast<CodeEditor *>(m_editorTabs->widget(i));
        // Both sides go through cleanPath, so "/x/Proj/./a.nc" still matches the prefix
        // "/x/Proj/".
        if (editor && !editor->filePath().isEmpty()
            && QDir::cleanPath(editor->filePath()).startsWith(prefix, DesktopShell::pathCaseSensitivity()))
            editors.append(editor);
    }
    return editors;
}

void MainWindow::removeEditorTabs(const QList<CodeEditor *> &editors)
{
    // Counts down because removing a tab shifts those after it; going up, the tab that moves into
    // the gap would be skipped.
    for (int i = m_editorTabs->count() - 1; i >= 0; --i) {
        auto *editor = qobject_cast<CodeEditor *>(m_editorTabs->widget(i));
        if (editor && editors.contains(editor)) {
            m_editorTabs->removeTab(i);
            // removeTab leaves the page alive. deleteLater frees it once control is back in the
            // event loop, so the pointers in editors stay valid during this call.
            editor->deleteLater();
        }
    }
}

// Tries every modified editor before judging the outcome, and judges by the modified flag. If the
// second of three saves fails, the third is still written and the result is false.
bool MainWindow::saveEditors(const QList<CodeEditor *> &editors)
{
    for (CodeEditor *editor : editors) {
        if (editor->document()->isModified())
            saveCodeFile(editor->filePath(), editor, true, true, true);
    }
    for (CodeEditor *editor : editors) {
        if (editor->document()->isModified())
            return false;
    }
    return true;
}

// Returns true when the project may be closed: nothing was unsaved, the user discarded the
// changes, or everything was saved. False means the caller must stop before it removes anything.
bool MainWindow::settleUnsavedWorkUnder(const QString &folder, bool wholeProject)
{
    QList<CodeEditor *> modified;
    QString list;
    for (CodeEditor *editor : editorsUnder(folder)) {
        if (editor->document()->isModified()) {
            modified.append(editor);
            list += QStringLiteral("\n  - ") + QFileInfo(editor->filePath()).fileName();
        }
    }
    const DesignDocuments::Step step =
        wholeProject ? DesignDocuments::Step::CloseProject : DesignDocuments::Step::CloseOtherProject;
    // Unsaved designs come as ready-made lines and join the editors' lines in the same question,
    // so one empty list means there is nothing to ask about.
    for (const QString &design : m_documents->closeLines(step, folder))
        list += design;
    if (list.isEmpty())
        return true;
    const QMessageBox::StandardButton answer = askSaveAllDiscardCancel(
        this, QStringLiteral("关闭项目"), QStringLiteral("以下文件有未保存的更改：%1\n\n是否保存这些更改？").arg(list));
    if (answer == QMessageBox::Cancel)
        return false;
    // Any answer left other than saving lets the close go on with nothing written.
    if (answer != QMessageBox::SaveAll)
        return true;
    // The result is kept rather than tested at once, so the designs are saved even when an editor
    // could not be.
    const bool editorsSaved = saveEditors(modified);
    m_documents->save(step, folder);
    // A write that failed, or a name question that was cancelled, would lose the work.
    return editorsSaved && !m_documents->anyUnsaved(step, folder);
}

void MainWindow::onCloseProject()
{
    if (!m_projectManager->hasProject())
        return;
    // Folder and name are read before the close, because currentProject() may be a different
    // project afterwards.
    const QString dir = m_projectManager->currentProject().projectDir;
    if (!settleUnsavedWorkUnder(dir, true))
        return;
    const QString name = m_projectManager->currentProject().name;
    removeEditorTabs(editorsUnder(dir));
    clearDesigners(true);
    putFormToolboxIntoDock();
    m_projectTree->clear();
    m_projectManager->closeProject(dir);
    updateWindowTitle();
    // Another open project may have become the active one, and the tree, cleared above, is then
    // filled from it.
    if (m_projectManager->hasProject()) {
        refreshProjectTree(m_projectManager->currentProject());
        refreshEditorTabTitles();
    }
    showReadyWhenNoProject();
    showStatus(QStringLiteral("已关闭项目 \"%1\"").arg(name));
}

// Closes any open project by its folder. The active one takes the full path through
// onCloseProject; for another, only its own tabs and a form design under its folder are removed,
// so the active project's work stays in place.
void MainWindow::closeProjectByPath(QString projectPath)
{
    if (projectPath.isEmpty())
        return;
    if (projectPath == m_projectManager->currentProject().projectDir && m_projectManager->hasProject()) {
        onCloseProject();
        return;
    }
    // Another project's close: its self-drawn window and project file are not considered.
    if (!settleUnsavedWorkUnder(projectPath, false))
        return;
    removeEditorTabs(editorsUnder(projectPath));
    clearFormDesignerIfUnder(projectPath);
    // The name is looked up while the manager still has the project open, for the status message
    // at the end.
    const QString name = m_projectManager->projectInfoForDir(projectPath).name;
    m_projectManager->closeProject(projectPath);
    updateWindowTitle();
    if (m_projectManager->hasProject()) {
        refreshProjectTree(m_projectManager->currentProject());
        refreshEditorTabTitles();
    } else {
        // No project is left to show, so what remains in the tree and the designers goes too.
        m_projectTree->clear();
        clearDesigners(false);
    }
    showReadyWhenNoProject();
    showStatus(QStringLiteral("已关闭项目 \"%1\"").arg(name));
}

// Asks once for all open projects instead of once for each. Cancelling, or a save that leaves
// something modified, returns before any tab is removed.
void MainWindow::onCloseAllProjects()
{
    QString list;
    for (const QString &dir : m_projectManager->openProjectDirs()) {
        const QString name = m_projectManager->projectInfoForDir(dir).name;
        for (CodeEditor *editor : editorsUnder(dir)) {
            if (editor->document()->isModified())
                list += QStringLiteral("\n  - [%1] %2").arg(name, QFileInfo(editor->filePath()).fileName());
        }
    }
    for (const QString &design : m_documents->closeLines(DesignDocuments::Step::CloseProject))
        list += design;
    if (!list.isEmpty()) {
        const QMessageBox::StandardButton answer = askSaveAllDiscardCancel(
            this, QStringLiteral("关闭所有项目"),
            QStringLiteral("以下文件有未保存的更改：%1\n\n是否保存这些更改？").arg(list));
        if (answer == QMessageBox::Cancel)
            return;
        if (answer == QMessageBox::SaveAll) {
            saveAllFilesWorkerImpl(false);
            // Saving everything leaves the skin alone; closing writes what its row has beyond it.
            m_documents->saveBeyondSaveAll(DesignDocuments::Step::CloseProject);
            // Every tab closes below, so any modified editor left would lose its text.
            for (int i = 0; i < m_editorTabs->count(); ++i) {
                auto *editor = qobject_cast<CodeEditor *>(m_editorTabs->widget(i));
                if (editor && editor->document()->isModified())
                    return;
            }
            if (m_documents->anyUnsaved(DesignDocuments::Step::CloseProject))
                return;
        }
    }
    // Takes the first tab until none is left, so no index can go stale. Pages of every type are
    // closed, not only code editors.
    while (m_editorTabs->count() > 0) {
        QWidget *page = m_editorTabs->widget(0);
        m_editorTabs->removeTab(0);
        page->deleteLater();
    }
    clearDesigners(true);
    putFormToolboxIntoDock();
    m_projectTree->clear();
    m_projectManager->closeAllProjects();
    // Without a project there is nothing to build: F5 must not build a blank program.
    updateActions();
    updateWindowTitle();
    showReadyWhenNoProject();
    showStatus(QStringLiteral("已关闭所有项目"));
}

// ---- The welcome page ----

void MainWindow::createWelcomePage()
{
    // Created without a parent; insertWidget makes the stack its owner. Index 0 places it before
    // the other pages of the stack.
    m_welcomeWidget = new WelcomeWidget;
    // The page runs no shell requests or menus itself. Both go through the window to m_presenter,
    // the same way as the window's own dialogs.
    m_welcomeWidget->setShellHandler([this](const DesktopShell::Request &request) { runShell(request); });
    m_welcomeWidget->setMenuRunner([this](QMenu *menu, const QPoint &pos) { m_presenter->execMenu(menu, pos); });
    m_centralStack->insertWidget(0, m_welcomeWidget);
    connect(m_welcomeWidget, &WelcomeWidget::newProjectRequested, this, &MainWindow::onNewProject);
    connect(m_welcomeWidget, &WelcomeWidget::openProjectRequested, this, &MainWindow::onOpenProject);
    connect(m_welcomeWidget, &WelcomeWidget::openRecentProjectRequested, this, &MainWindow::onOpenRecentProject);
    connect(m_welcomeWidget, &WelcomeWidget::openDocumentationRequested, this, &MainWindow::onOpenDocumentation);
    connect(m_welcomeWidget, &WelcomeWidget::viewExamplesRequested, this, &MainWindow::onViewExamples);
    connect(m_welcomeWidget, &WelcomeWidget::removeRecentProjectRequested, this, &MainWindow::onRemoveRecentProject);
    connect(m_welcomeWidget, &WelcomeWidget::clearAllRecentProjectsRequested, this,
            &MainWindow::onClearAllRecentProjects);
    // Passes the recent list as it stands at this moment, so entries have to be in m_recentFiles
    // before this call to appear in the first display.
    m_welcomeWidget->setRecentProjects(m_recentFiles);
}

// Serves the welcome page and, through onRecentFile, the menu. A missing file is reported and its
// entry removed for good, since the shortened list is written to the settings as well.
void MainWindow::onOpenRecentProject(QString path)
{
    if (path.isEmpty())
        return;
    if (!QFileInfo::exists(path)) {
        m_presenter->warning(this, QStringLiteral("文件不存在"),
                             QStringLiteral("文件 %1 不存在，可能已被移动或删除").arg(path));
        m_recentFiles.removeAll(path);
        writeSettings();
        updateRecentFilesMenu();
        return;
    }
    // Only .nqproj, in any case, opens as a project here; any other file, .nq included, goes to
    // openFileByPath.
    if (path.endsWith(QStringLiteral(".nqproj"), Qt::CaseInsensitive))
        m_projectManager->openProject(path);
    else
        openFileByPath(path);
    showWorkArea();
    addRecentFile(path);
}

void MainWindow::onRemoveRecentProject(QString path)
{
    if (path.isEmpty())
        return;
    // Removes every entry with exactly this text. The path is passed by value, so it stays valid
    // while the list it may have come from is changed.
    m_recentFiles.removeAll(path);
    writeSettings();
    updateRecentFilesMenu();
    showStatus(QStringLiteral("已从最近项目中移除"));
}

void MainWindow::onClearAllRecentProjects()
{
    if (m_recentFiles.isEmpty())
        return;
    // Only a clear yes empties the list; closing the question any other way keeps it.
    if (askYesNo(this, QStringLiteral("确认清空"), QStringLiteral("确定要清空所有最近项目记录吗？"), QMessageBox::No)
        != QMessageBox::Yes)
        return;
    m_recentFiles.clear();
    writeSettings();
    updateRecentFilesMenu();
    showStatus(QStringLiteral("已清空所有最近项目记录"));
}

void MainWindow::onViewExamples()
{
    // The examples are looked for beside the executable, not in the working directory. isDir is
    // false both for a missing path and for a plain file of that name.
    const QString examples = QCoreApplication::applicationDirPath() + QStringLiteral("/examples");
    if (!QFileInfo(examples).isDir()) {
        showStatus(QStringLiteral("示例程序目录不存在"));
        return;
    }
    runShell(DesktopShell::revealInFileManager(examples));
}

// Single way out to the desktop for this window and its welcome page, leaving it to the presenter
// how the request is carried out.
void MainWindow::runShell(const DesktopShell::Request &request)
{
    m_presenter->runShellRequest(request);
}
