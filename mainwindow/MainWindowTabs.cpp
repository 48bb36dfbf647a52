// Editor tabs, the window title, the recent-files menu and the enabled state of the actions.
#include "MainWindow.h"

#include "AutoCompleter.h"
#include "CodeEditor.h"
#include "CommandLibrary.h"
#include "DesignBuildRecords.h"
#include "DesignCanvas.h"
#include "ErrorListWidget.h"
#include "FindReplaceDialog.h"
#include "LineNumberArea.h"
#include "NQWinDesignCanvas.h"
#include "OutputPanel.h"
#include "ProjectExplorerTree.h"
#include "ProjectManager.h"
#include "WelcomeWidget.h"
#include "SyntaxHighlighter.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// The library is used without a null check, so callers test m_commandLibrary first.
QStringList commandNames(const CommandLibrary *library)
{
    QStringList names;
    for (const CommandInfo &info : library->allCommands())
        names.append(info.name);
    return names;
}

// Highlighter and completer are each optional, and both get the same list.
void giveCommandNames(CodeEditor *editor, const QStringList &names)
{
    if (editor->highlighter())
        editor->highlighter()->addLibraryCommands(names);
    if (editor->autoCompleter())
        editor->autoCompleter()->addLibraryCommands(names);
}

} // namespace

// Gives null when the tab widget is missing, when no tab is open, or when the page in front is not
// a CodeEditor. Callers have to test the result.
CodeEditor *MainWindow::currentEditor() const
{
    return m_editorTabs ? qobject_cast<CodeEditor *>(m_editorTabs->currentWidget()) : nullptr;
}

// The editor is returned without a parent and on no tab, so the caller has to place it. Its
// signals are already connected by then, which is why onCodeModified must cope with an editor that
// has no tab index.
CodeEditor *MainWindow::createCodeEditor()
{
    auto *editor = new CodeEditor(*m_stdlibLoader, *m_builtinCommands);
    connect(editor, &CodeEditor::editorSyntaxDiagnostics, this, &MainWindow::onEditorDiagnostics);
    connect(editor, &CodeEditor::modificationChanged, this, &MainWindow::onCodeModified);
    connect(editor, &CodeEditor::findRequested, this, &MainWindow::onFind);
    connect(editor, &CodeEditor::replaceRequested, this, &MainWindow::onReplace);
    connect(editor, &CodeEditor::cursorPositionInfo, this, [this](int line, int column) {
        m_cursorPosLabel->setText(QStringLiteral("行 %1, 列 %2").arg(line).arg(column));
    });
    connect(editor, &CodeEditor::commandHelpRequested, this, &MainWindow::onCommandHelpRequested);
    connect(editor, &CodeEditor::commandAtCursor, this, &MainWindow::onCommandAtCursor);
    if (m_commandLibrary)
        giveCommandNames(editor, commandNames(m_commandLibrary));
    // What the store holds reaches every editor, not only those open when it was read.
    applyEditorSettings(editor);
    return editor;
}

void MainWindow::onEditorDiagnostics(const QString &filePath, const QList<NqSyntaxIssue> &issues)
{
    if (!m_outputPanel)
        return;
    // The rows of the file's previous check go; an empty list only clears them.
    const QString prefix = QStringLiteral("[语法检查] ");
    // The prefix is put before each message added below and is handed to the removal too, so the
    // two must stay the same text, or rows of earlier checks would pile up.
    m_outputPanel->errorList()->removeItemsForFile(filePath, prefix);
    for (const NqSyntaxIssue &issue : issues)
        m_outputPanel->addError(filePath, issue.line, issue.column, prefix + issue.message);
    // The list is brought forward only when there is something to show; a check without findings
    // leaves the panel as it is.
    if (!issues.isEmpty())
        m_outputPanel->showErrorListQuietly();
}

// Finds its editor through sender(), so it has to be reached by a signal from that editor; in a
// plain call the tab mark would not be touched.
void MainWindow::onCodeModified()
{
    auto *editor = qobject_cast<CodeEditor *>(sender());
    const int index = editor && m_editorTabs ? m_editorTabs->indexOf(editor) : -1;
    // An editor not on a tab yet is being filled with a file's text, and an editor reporting
    // itself unmodified was saved or loaded: neither is a change of the user's.
    if (!editor || (index >= 0 && editor->document()->isModified()))
        m_isModified = true;
    if (index >= 0) {
        // The star is added or removed only when the text does not match the state yet. A changed
        // "a.nq" becomes "*a.nq", and a repeated signal does not make it "**a.nq".
        const QString text = m_editorTabs->tabText(index);
        const bool modified = editor->document()->isModified();
        if (modified && !text.startsWith(QLatin1Char('*')))
            m_editorTabs->setTabText(index, QLatin1Char('*') + text);
        else if (!modified && text.startsWith(QLatin1Char('*')))
            m_editorTabs->setTabText(index, text.mid(1));
    }
    updateWindowTitle();
}

// The index is not needed, because currentEditor asks the tab widget itself. That also covers the
// last tab closing, when there is no editor.
void MainWindow::onTabChanged(int index)
{
    Q_UNUSED(index)
    // An open find dialog searches the editor in front, also once its own editor has closed.
    if (m_findReplaceDialog && m_findReplaceDialog->isVisible() && currentEditor())
        m_findReplaceDialog->setEditor(currentEditor());
    updateWindowTitle();
    syncComponentNamesToEditor();
    syncProjectTreeSelection();
}

void MainWindow::syncProjectTreeSelection()
{
    CodeEditor *editor = currentEditor();
    if (!editor || editor->filePath().isEmpty() || !m_projectTree)
        return;
    // The path is cleaned before the search, so D:/p/src/../a.nq is looked up as D:/p/a.nq. A file
    // that is not in the tree leaves the selection alone.
    if (QTreeWidgetItem *item = ProjectExplorerTree::findProjectTreeItem(m_projectTree, QDir::cleanPath(editor->filePath()))) {
        // Selecting the row here only follows the editor. The blocker keeps the tree from
        // announcing it as a new current item, and is lifted at the end of this block.
        const QSignalBlocker blocker(m_projectTree);
        m_projectTree->setCurrentItem(item);
    }
}

// Page 0 holds the code and page 1 the design. The focus moves to the page's own view, so that
// keys work there at once.
void MainWindow::onCentralTabChanged(int index)
{
    updatePropertiesDockForBackend();
    if (index == 0) {
        if (CodeEditor *editor = currentEditor())
            editor->setFocus();
    }
    if (index == 1 && m_projectManager->hasProject()) {
        // The design page shows the window of the current code file: the main window for the
        // project-wide files, else the ".nui" of the file's name.
        const CodeEditor *editor = currentEditor();
        if (editor && !editor->filePath().isEmpty() && m_designCanvas) {
            const NQ::ProjectInfo project = m_projectManager->currentProject();
            // baseName stops at the first dot, so both login.nq and login.form.nq give "login".
            const QString base = QFileInfo(editor->filePath()).baseName();
            const bool projectWide = base == QLatin1String("main") || base == QLatin1String("globals")
                                     || base == QLatin1String("constants");
            // With the project in D:/p, login.nq leads to D:/p/ui/login.nui, and main.nq to the
            // project's main window file. The canvas loads it only if it exists, is not already
            // the current one, and its path relative to the project passes windowEntryInside.
            const QString designFile = projectWide ? project.projectDir + QLatin1Char('/') + project.mainWindowFile
                                                   : project.projectDir + QStringLiteral("/ui/") + base
                                                         + QStringLiteral(".nui");
            // Only a window the build would read: an entry out of the project folder is not shown.
            if (QFileInfo(designFile).isFile() && designFile != m_designCanvas->currentFilePath()
                && windowEntryInside(QDir(project.projectDir).relativeFilePath(designFile)))
                m_designCanvas->loadFromFile(designFile);
        }
        // This runs whether or not a design was loaded above, so a design that was already open
        // gets the focus as well.
        if (DesignDocument *design = currentDesign())
            design->designView()->setFocus();
    }
    updateWindowTitle();
}

// Asks only for a modified editor. Each way out before the removal below leaves the tab and its
// text in place.
void MainWindow::onTabCloseRequested(int index)
{
    auto *editor = qobject_cast<CodeEditor *>(m_editorTabs->widget(index));
    if (editor && editor->document()->isModified()) {
        const QMessageBox::StandardButton answer =
            askSaveChanges(this, QStringLiteral("保存更改"), QStringLiteral("是否保存更改?"));
        if (answer == QMessageBox::Cancel)
            return;
        if (answer == QMessageBox::Save) {
            // The save command works on the current editor; a save that did not happen (a failed
            // write, a cancelled name question) keeps the tab and its text.
            m_editorTabs->setCurrentIndex(index);
            onSave();
            if (editor->document()->isModified())
                return;
            // Saving may have changed the tabs, so the old index is not relied on. The editor is
            // looked up again, and -1 means that its tab is already gone.
            index = m_editorTabs->indexOf(editor);
            if (index < 0)
                return;
        }
    }
    // Removing a tab does not delete its page, so the editor is deleted separately. deleteLater
    // waits for the event loop, which lets signals still being handled for this editor finish
    // first.
    m_editorTabs->removeTab(index);
    if (editor)
        editor->deleteLater();
}

// Gives the tab index, or -1 for an empty path or a file that is not open. Both paths are made
// absolute and then compared as exact text. The search runs backwards, so the rightmost of several
// matching tabs wins; untitled editors never match.
int MainWindow::editorTabOfFile(const QString &path) const
{
    if (path.isEmpty())
        return -1;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (int i = m_editorTabs->count() - 1; i >= 0; --i) {
        auto *editor = qobject_cast<CodeEditor *>(m_editorTabs->widget(i));
        if (editor && !editor->filePath().isEmpty() && QFileInfo(editor->filePath()).absoluteFilePath() == absolute)
            return i;
    }
    return -1;
}

// Closes without asking, and unsaved text goes with the tab. Callers have to settle that
// beforehand; onTabCloseRequested is the way that asks.
void MainWindow::closeEditorTabForFile(QString filePath)
{
    const int tab = editorTabOfFile(filePath);
    if (tab < 0)
        return;
    QWidget *editor = m_editorTabs->widget(tab);
    m_editorTabs->removeTab(tab);
    editor->deleteLater();
}

// Serves the mark in the title. Unlike hasUnsavedWork, it goes by the modified flags of the
// editors alone, so an untitled editor with text but no flag does not count, and it asks the
// designers whether or not a project is open.
bool MainWindow::hasUnsavedChanges() const
{
    // The tab widget is tested in the loop condition, so without one the loop is skipped and the
    // designers still decide.
    for (int i = 0; m_editorTabs && i < m_editorTabs->count(); ++i) {
        auto *editor = qobject_cast<CodeEditor *>(m_editorTabs->widget(i));
        if (editor && editor->document()->isModified())
            return true;
    }
    return DesignBuild::designersModified(designs());
}

// Joins whatever is known with dashes: file, project, application. With login.nq changed in
// project Demo the title reads "* login.nq - Demo - " and then the application's name. It also
// sets m_isModified anew, so it has to run after a change of state, not before.
void MainWindow::updateWindowTitle()
{
    QStringList parts;
    if (CodeEditor *editor = currentEditor()) {
        const QString fileName = QFileInfo(editor->filePath()).fileName();
        if (!fileName.isEmpty())
            parts.append(fileName);
    }
    if (m_projectManager && m_projectManager->hasProject()) {
        const QString projectName = m_projectManager->currentProject().name;
        if (!projectName.isEmpty())
            parts.append(projectName);
    }
    // The display name comes first, then the plain application name, then a fixed text. Trimming
    // makes a name of blanks count as missing, so the title never ends in a bare dash.
    QString applicationName = QGuiApplication::applicationDisplayName().trimmed();
    if (applicationName.isEmpty())
        applicationName = QCoreApplication::applicationName().trimmed();
    if (applicationName.isEmpty())
        applicationName = QStringLiteral("Narvodesk 全中文可视化开发环境");
    parts.append(applicationName);
    QString title = parts.join(QStringLiteral(" - "));
    // The mark follows the documents themselves: a failed save leaves it, an opened project has none.
    m_isModified = hasUnsavedChanges();
    if (m_isModified)
        title.prepend(QStringLiteral("* "));
    setWindowTitle(title);
    // The top-level window shows it; a frameless one hands it to its title bar.
    QWidget *top = window();
    // For a window that stands alone, window() is the window itself and the title is already set.
    // Only when it is embedded in another does the outer one need it too.
    if (top && top != this)
        top->setWindowTitle(title);
}

// The menu's actions are reused rather than rebuilt: the first ones are filled and shown, the rest
// hidden.
void MainWindow::updateRecentFilesMenu()
{
    const int shown = qMin(m_recentFiles.size(), m_maxRecentFiles);
    for (int i = 0; i < m_recentFileActions.size(); ++i) {
        QAction *action = m_recentFileActions.at(i);
        if (i < shown) {
            // The ampersand makes the number the access key, so the first entry reads "&1
            // Demo.nqproj". The name is filled in last, so a "%1" inside a file name is not taken
            // for a placeholder.
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(plainTabText(QFileInfo(m_recentFiles.at(i)).fileName())));
            // The text shows only the file name; the full path travels in the action's data.
            action->setData(m_recentFiles.at(i));
        }
        action->setVisible(i < shown);
    }
    if (m_recentFilesSeparator)
        m_recentFilesSeparator->setVisible(shown > 0);
    if (m_welcomeWidget)
        m_welcomeWidget->setRecentProjects(m_recentFiles);
}

// Removing before prepending keeps a path in the list once: adding b to a, b, c gives b, a, c.
// Paths are compared as exact text, so callers should pass one spelling. The list reaches the
// store only with writeSettings.
void MainWindow::addRecentFile(const QString &path)
{
    m_recentFiles.removeAll(path);
    m_recentFiles.prepend(path);
    while (m_recentFiles.size() > m_maxRecentFiles)
        m_recentFiles.removeLast();
    updateRecentFilesMenu();
}

// Computes all states from the current project, tabs, page and build or run flags, and keeps
// nothing in between. It has to be called again whenever one of those changes. Actions known by
// pointer are set first, then those matched by object name, so for an action covered by both the
// name table has the last word.
void MainWindow::updateActions()
{
    const bool projectOpen = m_projectManager && m_projectManager->hasProject();
    const bool hasEditors = m_editorTabs && m_editorTabs->count() > 0;
    // The central stack holds the welcome page and the work area.
    const bool onWelcome = m_centralStack && m_welcomeWidget && m_centralStack->currentWidget() != m_workArea;
    // A build and a run exclude each other and themselves: while either is going on, neither can
    // be started.
    const bool canBuild = projectOpen && !onWelcome && !m_isBuilding && !m_isRunning;
    const bool canRun = canBuild;
    const bool editing = hasEditors && !onWelcome;

    if (m_buildAction)
        m_buildAction->setEnabled(canBuild);
    for (QAction *action : {m_runAction, m_debugAction})
        if (action)
            action->setEnabled(canRun);
    // Stop follows the run flag alone, so it stays disabled during a build.
    if (m_stopAction)
        m_stopAction->setEnabled(m_isRunning);
    if (m_designToolBar) {
        for (QAction *action : m_designToolBar->actions())
            if (!action->isSeparator())
                action->setEnabled(!onWelcome);
    }
    for (QAction *action : {m_horizontalLayoutAction, m_verticalLayoutAction, m_breakLayoutAction})
        if (action)
            action->setEnabled(false);

    // By object name; first matching row wins, other names keep their state.
    const struct
    {
        QStringList names;
        bool enabled;
    } rules[] = {
        {{QStringLiteral("actionSave"), QStringLiteral("actionSaveAs"), QStringLiteral("actionSaveAll"),
          QStringLiteral("actionCloseFile"), QStringLiteral("actionUndo"), QStringLiteral("actionRedo"),
          QStringLiteral("actionCut"), QStringLiteral("actionCopy"), QStringLiteral("actionPaste"),
          QStringLiteral("actionDelete"), QStringLiteral("actionSelectAll"), QStringLiteral("actionFind"),
          QStringLiteral("actionReplace"), QStringLiteral("actionGotoLine"), QStringLiteral("actionToggleComment"),
          QStringLiteral("actionFormatCode")},
         editing},
        {{QStringLiteral("actionCloseProject")}, projectOpen},
        {{QStringLiteral("actionSwitchToCode"), QStringLiteral("actionSwitchToDesign")}, !onWelcome},
        {{QStringLiteral("actionAddNewFile"), QStringLiteral("actionAddExistingFile"), QStringLiteral("actionRemoveFile"),
          QStringLiteral("actionProjectSettings")},
         projectOpen && !onWelcome},
        {{QStringLiteral("actionBuild"), QStringLiteral("actionRebuild"), QStringLiteral("actionClean")}, canBuild},
        {{QStringLiteral("actionRun"), QStringLiteral("actionDebug")}, canRun},
        {{QStringLiteral("actionStop")}, m_isRunning},
        {{QStringLiteral("toolbarNewProject"), QStringLiteral("toolbarOpenProject")}, true},
        {{QStringLiteral("toolbarUndo"), QStringLiteral("toolbarRedo"), QStringLiteral("toolbarCut"),
          QStringLiteral("toolbarCopy"), QStringLiteral("toolbarPaste"), QStringLiteral("toolbarFind")},
         editing},
    };
    // The search covers all descendants of the window, menus and tool bars included. An action
    // without an object name matches no row and is left alone.
    for (QAction *action : findChildren<QAction *>()) {
        for (const auto &rule : rules) {
            if (rule.names.contains(action->objectName())) {
                action->setEnabled(rule.enabled);
                break;
            }
        }
    }
}

// Brings the library's names to editors that are already open; createCodeEditor does the same for
// new ones. The list is built once and shared by all of them.
void MainWindow::syncCommandNamesToEditors()
{
    if (!m_commandLibrary)
        return;
    const QStringList names = commandNames(m_commandLibrary);
    for (int i = 0; i < m_editorTabs->count(); ++i) {
        if (auto *editor = qobject_cast<CodeEditor *>(m_editorTabs->widget(i)))
            giveCommandNames(editor, names);
    }
}

// Recolours the open editors and stores nothing. A new editor takes its colours from the store, so
// a scheme meant to last has to be written there as well.
void MainWindow::applySyntaxColors(const SyntaxColors &colors)
{
    for (int i = 0; i < m_editorTabs->count(); ++i) {
        auto *editor = qobject_cast<CodeEditor *>(m_editorTabs->widget(i));
        if (editor)
            applySyntaxColorsTo(editor, colors);
    }
}

// The colours live in several places: the palette, the style sheet, the editor's own set and the
// highlighter. All are set here together, since missing one would leave parts of the editor in the
// old scheme.
void MainWindow::applySyntaxColorsTo(CodeEditor *editor, const SyntaxColors &colors)
{
    QPalette palette = editor->palette();
    palette.setColor(QPalette::Base, colors.backgroundColor);
    palette.setColor(QPalette::Text, colors.textColor);
    editor->setPalette(palette);
    // The application's style sheet paints every text field dark with white text, over any
    // palette: the editor's own rule puts its scheme's colours in front.
    editor->setStyleSheet(QStringLiteral("QPlainTextEdit { background-color: %1; color: %2; }")
                              .arg(colors.backgroundColor.name(), colors.textColor.name()));
    // The set is read, changed and put back, so colours not named here keep their values.
    EditorColors editorColors = editor->colors();
    editorColors.background = colors.backgroundColor;
    editorColors.text = colors.textColor;
    editorColors.currentLine = colors.currentLineColor;
    editorColors.currentLineExtra = colors.currentLineColor;
    editor->setColors(editorColors);
    if (SyntaxHighlighter *highlighter = editor->highlighter()) {
        // The order counts: the highlighter gets the colours, applies them, and only then goes
        // over the text again, which would otherwise be painted with the old ones.
        highlighter->m_colors = colors;
        highlighter->applyColors();
        highlighter->rehighlight();
    }
    editor->highlightCurrentLine();
    // The line numbers are drawn by a widget of their own, so it needs its own repaint.
    if (editor->lineNumberArea())
        editor->lineNumberArea()->update();
}

// Rebuilds each title from the file's path and the document's state, for when the titles may have
// to change without an edit.
void MainWindow::refreshEditorTabTitles()
{
    if (!m_editorTabs || !m_projectManager)
        return;
    for (int i = 0; i < m_editorTabs->count(); ++i) {
        auto *editor = qobject_cast<CodeEditor *>(m_editorTabs->widget(i));
        if (!editor)
            continue;
        // An untitled editor keeps the name it was given.
        QString name = editor->filePath().isEmpty() ? m_editorTabs->tabText(i)
                                                    : editorTabTitle(QFileInfo(editor->filePath()).absoluteFilePath());
        // An untitled tab's text may already carry the star. It is taken off here and put back
        // below only if the document is modified, so there is never a second one.
        if (name.startsWith(QLatin1Char('*')))
            name.remove(0, 1);
        if (editor->document()->isModified())
            name.prepend(QLatin1Char('*'));
        m_editorTabs->setTabText(i, name);
    }
}
