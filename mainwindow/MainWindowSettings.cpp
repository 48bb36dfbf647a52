// The stored settings, the window's shortcuts, closing with unsaved work, and dropped files.
#include "MainWindow.h"

#include "CodeEditor.h"
#include "DesignCanvas.h"
#include "DesignDocuments.h"
#include "FindReplaceDialog.h"
#include "LineNumberArea.h"
#include "NQWinDesignCanvas.h"
#include "ProjectManager.h"
#include "SettingsKeys.h"
#include "StoredColorScheme.h"

#include <QCloseEvent>
#include <QDebug>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QSettings>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

namespace {

// An interval outside this range is pulled to the nearer bound when it is read: 5 becomes 30 and
// 7200 becomes 3600. Text that toInt cannot convert counts as 0 and so also ends at 30.
constexpr int minimumAutoSaveSeconds = 30;
constexpr int maximumAutoSaveSeconds = 3600;

// Both ends count as plausible, so 800 x 600 passes and 799 x 600 does not. The same test guards
// the saved geometry and the separately saved width and height.
bool plausibleWindowSize(int width, int height)
{
    return width >= 800 && width <= 3840 && height >= 600 && height <= 2160;
}

} // namespace

// Restores in a fixed order: size and position, then docks, then the lists and options. The editor
// tabs and the auto-save timer must exist by now, since both are used without a null check.
void MainWindow::readSettings()
{
    const QByteArray geometry = NQ::Settings::read(*m_settings, NQ::Settings::windowGeometry).toByteArray();
    const QByteArray state = NQ::Settings::read(*m_settings, NQ::Settings::windowState).toByteArray();
    const int dockLayoutVersion = NQ::Settings::read(*m_settings, NQ::Settings::dockLayoutVersion).toInt();
    // A second record of the size, consulted only when the geometry is empty or was rejected. It
    // carries no position.
    const int windowWidth = NQ::Settings::read(*m_settings, NQ::Settings::windowWidth).toInt();
    const int windowHeight = NQ::Settings::read(*m_settings, NQ::Settings::windowHeight).toInt();

    bool geometryRestored = false;
    if (!geometry.isEmpty()) {
        // Tried on a window of its own first, so that an absurd size never reaches this one.
        QMainWindow probe;
        probe.restoreGeometry(geometry);
        const int width = probe.geometry().width();
        const int height = probe.geometry().height();
        if (plausibleWindowSize(width, height)) {
            restoreGeometry(geometry);
            geometryRestored = true;
        } else {
            qWarning() << "Invalid geometry data detected, clearing it. Size:" << width << "x" << height;
            // Dropping the bad value keeps the next start from probing it again; writeSettings
            // stores a fresh one at a permitted close.
            NQ::Settings::remove(*m_settings, NQ::Settings::windowGeometry);
            m_settings->sync();
        }
    }
    // With no usable geometry, a stored 1280 x 720 is applied as it is, while 0 x 0 fails the test
    // and gives 1400 x 900.
    if (!geometryRestored) {
        if (plausibleWindowSize(windowWidth, windowHeight))
            resize(windowWidth, windowHeight);
        else
            resize(1400, 900);
    }

    if (!state.isEmpty()) {
        // Version 2 is the layout writeSettings stores. If restoring it fails, the stored state
        // stays until it is next overwritten.
        if (dockLayoutVersion == 2) {
            if (!restoreState(state, 0))
                qWarning() << "MainWindow: restoreState failed, layout reset to default";
        } else if (dockLayoutVersion == 0) {
            // Version 0 is also what toInt yields for a value that is no number. Such a state gets
            // one try: if Qt accepts it, it is marked as version 2, otherwise it is removed.
            if (restoreState(state, 0))
                NQ::Settings::write(*m_settings, NQ::Settings::dockLayoutVersion, 2);
            else
                NQ::Settings::remove(*m_settings, NQ::Settings::windowState);
            m_settings->sync();
        } else {
            // A state of another version is not tried at all; state and version go together so
            // that neither is left without the other.
            NQ::Settings::remove(*m_settings, NQ::Settings::windowState);
            NQ::Settings::remove(*m_settings, NQ::Settings::dockLayoutVersion);
            m_settings->sync();
        }
    }

    m_recentFiles = NQ::Settings::read(*m_settings, NQ::Settings::recentFiles).toStringList();
    readAutoSaveSettings();
    // This reaches the editors already open; one made later gets the same settings from
    // createCodeEditor.
    for (int i = 0; i < m_editorTabs->count(); ++i) {
        if (auto *editor = qobject_cast<CodeEditor *>(m_editorTabs->widget(i)))
            applyEditorSettings(editor);
    }
    updateRecentFilesMenu();
    updateAutoSaveTimer();
}

// Only fills the two members. The timer keeps its old pace until updateAutoSaveTimer is called, as
// both callers do afterwards.
void MainWindow::readAutoSaveSettings()
{
    m_autoSaveEnabled = NQ::Settings::read(*m_settings, NQ::Settings::autoSaveEnabled).toBool();
    m_autoSaveInterval = qBound(minimumAutoSaveSeconds,
                                NQ::Settings::read(*m_settings, NQ::Settings::autoSaveInterval).toInt(),
                                maximumAutoSaveSeconds);
}

void MainWindow::reloadAutoSaveSettings()
{
    // The settings dialog writes through a store of its own.
    m_settings->sync();
    readAutoSaveSettings();
    // Starting a timer that is already running restarts it, so the wait begins again from zero
    // with the new interval.
    updateAutoSaveTimer();
    for (int i = 0; i < m_editorTabs->count(); ++i) {
        if (auto *editor = qobject_cast<CodeEditor *>(m_editorTabs->widget(i)))
            applyEditorSettings(editor);
    }
}

// Reads the store afresh at each call, so after outside changes the store has to be synced first,
// as reloadAutoSaveSettings does.
void MainWindow::applyEditorSettings(CodeEditor *editor)
{
    const int fontSize = NQ::Settings::read(*m_settings, NQ::Settings::fontSize).toInt();
    const int tabWidth = NQ::Settings::read(*m_settings, NQ::Settings::tabWidth).toInt();
    const bool showLineNumbers = NQ::Settings::read(*m_settings, NQ::Settings::showLineNumbers).toBool();
    const bool highlightCurrentLine =
        NQ::Settings::read(*m_settings, NQ::Settings::highlightCurrentLine).toBool();
    const bool wordWrap = NQ::Settings::read(*m_settings, NQ::Settings::wordWrap).toBool();

    editor->setFontSize(fontSize);
    editor->setTabWidth(tabWidth);
    editor->setLineNumbersShown(showLineNumbers);
    editor->setHighlightsCurrentLine(highlightCurrentLine);
    editor->highlightCurrentLine();
    editor->setWordWrap(wordWrap);
    applySyntaxColorsTo(editor, storedSyntaxColors(*m_settings));
}

void MainWindow::writeSettings()
{
    NQ::Settings::write(*m_settings, NQ::Settings::windowGeometry, saveGeometry());
    NQ::Settings::write(*m_settings, NQ::Settings::windowState, saveState(0));
    NQ::Settings::write(*m_settings, NQ::Settings::dockLayoutVersion, 2);
    NQ::Settings::write(*m_settings, NQ::Settings::windowWidth, width());
    NQ::Settings::write(*m_settings, NQ::Settings::windowHeight, height());

    NQ::Settings::write(*m_settings, NQ::Settings::recentFiles, m_recentFiles);
    NQ::Settings::write(*m_settings, NQ::Settings::autoSaveEnabled, m_autoSaveEnabled);
    NQ::Settings::write(*m_settings, NQ::Settings::autoSaveInterval, m_autoSaveInterval);

    // The editor options are taken from the editor in front and become the values for all editors
    // at the next read. With no editor open, the stored ones stay untouched.
    if (CodeEditor *editor = currentEditor()) {
        NQ::Settings::write(*m_settings, NQ::Settings::fontSize, editor->fontSize());
        NQ::Settings::write(*m_settings, NQ::Settings::tabWidth, editor->tabWidth());
        NQ::Settings::write(*m_settings, NQ::Settings::showLineNumbers,
                            editor->lineNumbersShown());
        NQ::Settings::write(*m_settings, NQ::Settings::highlightCurrentLine, editor->highlightsCurrentLine());
        NQ::Settings::write(*m_settings, NQ::Settings::wordWrap, editor->wordWrap());
    }

    // Stays empty when no project is open, and the empty text is still written, replacing an
    // earlier path. A project Demo in D:/work/Demo gives D:/work/Demo/Demo.nqproj.
    QString lastProject;
    if (m_projectManager && m_projectManager->hasProject()) {
        const NQ::ProjectInfo project = m_projectManager->currentProject();
        lastProject = project.projectDir + QLatin1Char('/') + project.name + QStringLiteral(".nqproj");
    }
    NQ::Settings::write(*m_settings, NQ::Settings::lastProject, lastProject);
}

// The interval is held in seconds and the timer wants milliseconds: 30 becomes 30000, and the
// upper bound of 3600 becomes 3600000, well within an int.
void MainWindow::updateAutoSaveTimer()
{
    if (m_autoSaveEnabled && m_autoSaveInterval > 0)
        m_autoSaveTimer->start(m_autoSaveInterval * 1000);
    else
        m_autoSaveTimer->stop();
}

void MainWindow::createShortcuts()
{
    // The window owns each shortcut and is also the context of its connection, so both end with
    // it. The window context lets the keys work whichever child has the focus.
    const auto addShortcut = [this](const char *keys, auto handler) {
        auto *shortcut = new QShortcut(QKeySequence(QString::fromUtf8(keys)), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, handler);
    };
    addShortcut("Ctrl+Tab", [this] {
        // The count check also prevents a remainder by zero. With three tabs, index 2 goes to (2 +
        // 1) % 3 = 0, the first.
        if (m_editorTabs->count() > 0)
            m_editorTabs->setCurrentIndex((m_editorTabs->currentIndex() + 1) % m_editorTabs->count());
    });
    addShortcut("Ctrl+Shift+Tab", [this] {
        if (m_editorTabs->count() == 0)
            return;
        // From the first tab this is -1, which is turned into the last index; a plain remainder
        // would stay negative in C++.
        const int previous = m_editorTabs->currentIndex() - 1;
        m_editorTabs->setCurrentIndex(previous < 0 ? m_editorTabs->count() - 1 : previous);
    });
    addShortcut("Escape", [this] {
        if (m_findReplaceDialog && m_findReplaceDialog->isVisible())
            m_findReplaceDialog->hide();
    });
    // Ctrl+Shift+F is the menu entry's alone.
    addShortcut("Alt+Shift+F", [this] { formatCurrentEditor(); });
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    syncViewMenuCheckStates();
    updateWindowTitle();
}

// Decides whether closing has to ask, and is asked again after saving to see whether anything was
// left.
bool MainWindow::hasUnsavedWork() const
{
    for (int i = 0; i < m_editorTabs->count(); ++i) {
        auto *editor = qobject_cast<CodeEditor *>(m_editorTabs->widget(i));
        if (!editor)
            continue;
        if (editor->document()->isModified())
            return true;
        // Text in an editor without a file counts even when the document reports itself
        // unmodified; blank space alone does not.
        if (editor->filePath().isEmpty() && !editor->toPlainText().trimmed().isEmpty())
            return true;
    }
    // Design documents are consulted only while a project is open; without one the editors alone
    // decide.
    if (!m_projectManager->hasProject())
        return false;
    return m_documents->anyUnsaved(DesignDocuments::Step::CloseQuestion);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!hasUnsavedWork()) {
        writeSettings();
        event->accept();
        return;
    }
    const bool projectOpen = m_projectManager->hasProject();
    const QString text = projectOpen ? QStringLiteral("项目有未保存的更改。\n是否保存?")
                                     : QStringLiteral("有未保存的更改。\n是否保存?");
    switch (askSaveChanges(this, QStringLiteral("保存更改"), text)) {
    case QMessageBox::Save:
        saveAllFilesWorkerImpl(false);
        // Saving everything leaves the skin alone; the close writes what its row has beyond it.
        m_documents->saveBeyondSaveAll(DesignDocuments::Step::CloseQuestion);
        // A failed write or a cancelled name question would lose the work: the window stays.
        if (hasUnsavedWork()) {
            event->ignore();
            return;
        }
        writeSettings();
        event->accept();
        return;
    // Discard gives up the documents' changes only; the layout, recent files and options are still
    // stored.
    case QMessageBox::Discard:
        writeSettings();
        event->accept();
        return;
    // Cancel and any other answer keep the window open, with no settings written.
    default:
        event->ignore();
        return;
    }
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Any URL is let in here; dropEvent sorts out those that are not local files.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasUrls())
        return;
    bool opened = false;
    // The call stands left of the || on purpose: with opened first, the first success would
    // short-circuit the rest and only one of several dropped files would open.
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            opened = openPathByKind(url.toLocalFile()) || opened;
    }
    // What was dropped on the welcome page is shown, with the commands that work on it.
    if (opened)
        showWorkArea();
}

bool MainWindow::openPathByKind(const QString &path)
{
    // The ending is compared without regard to case, so Demo.NQPROJ opens as a project; everything
    // else goes to the file opener.
    if (path.endsWith(QStringLiteral(".nqproj"), Qt::CaseInsensitive))
        return m_projectManager->openProject(path);
    return openFileByPath(path);
}
