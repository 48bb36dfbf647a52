#include "MainWindow.h"

#include "BuiltinCommandCatalogue.h"
#include "CodeEditor.h"
#include "Compiler.h"
#include "CompilerSetup.h"
#include "DarkStyle.h"
#include "DesignCanvas.h"
#include "DesignDocuments.h"
#include "ErrorListWidget.h"
#include "MainWindowPresenter.h"
#include "NQWinDesignCanvas.h"
#include "OutputPanel.h"
#include "ParseHelper.h"
#include "ProjectManager.h"
#include "SettingsKeys.h"
#include "StdlibLoader.h"

#include <QDockWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QLockFile>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextEdit>
#include <QSettings>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

// How long the destructor waits for the compile thread to end after asking it to.
constexpr unsigned long compileThreadWaitMs = 8000;

const char windowStyleSheet[] =
    "QMainWindow::separator { background: {raised}; width: 2px; height: 2px; }\n"
    "QTabBar#qt_dockwidget_tabbar { font-size: 14px; }\n"
    "QTabBar#qt_dockwidget_tabbar::tab { background: {raised}; color: {white}; padding: 8px 12px; min-width: "
    "60px;"
    " min-height: 20px; border: 1px solid {fieldBorder}; border-bottom: none; margin-right: 2px; }\n"
    "QTabBar#qt_dockwidget_tabbar::tab:selected { background: {accent}; }\n"
    "QTabBar#qt_dockwidget_tabbar::tab:hover:!selected { background: {hover}; }\n";

} // namespace

MainWindow::MainWindow(QWidget *parent, std::unique_ptr<ToolchainDriver> driver)
    : QMainWindow(parent),
      m_stdlibLoader(std::make_unique<StdlibLoader>()),
      m_builtinCommands(std::make_unique<BuiltinCommandCatalogue>(
          BuiltinCommandCatalogue::fromFile(BuiltinCommandCatalogue::shippedPath()))),
      m_presenter(std::make_unique<MainWindowPresenter>())
{
    m_projectManager = new ProjectManager(this);
    m_compiler = new Compiler(m_stdlibLoader.get());
    setUpCompiler(*m_compiler, m_builtinCommands->checkTable(), std::move(driver));
    m_compileThread = new QThread(this);
    m_settings = new QSettings(NQ::Settings::organisation(), NQ::Settings::application(), this);
    m_autoSaveTimer = new QTimer(this);

    // ParseHelper's constructor makes its lexer and a parser with the Chinese error texts on.
    auto *parseHelper = new ParseHelper;
    m_compiler->setParseHelper(parseHelper);
    parseHelper->moveToThread(m_compileThread);
    m_compiler->moveToThread(m_compileThread);
    m_compileThread->setStackSize(Compiler::ThreadStackSize);
    // The tool bars already talk to the Compiler, blocking, so its thread must run first.
    m_compileThread->start(QThread::InheritPriority);

    setWindowIcon(QIcon(QStringLiteral(":/icons/nq_ide.png")));
    createMenus();
    createToolBars();
    createDockWindows();
    createStatusBar();
    createCentralArea();
    createWelcomePage();
    setupConnections();
    createShortcuts();
    readSettings();
    updateActions();

    setStyleSheet(styleSheet() + DarkStyle::sheet(QString::fromUtf8(windowStyleSheet)));
    setAcceptDrops(true);
    setWindowTitle(QStringLiteral("Narvodesk - Narvo 中文编程环境"));
    setMinimumSize(1200, 800);
    connect(m_autoSaveTimer, &QTimer::timeout, this, &MainWindow::onAutoSave);

    // Building the designers marks nothing the user did: the window opens unmodified, and its
    // title says so.
    m_isModified = false;
    // The window opens on its welcome page, the docks hidden until a project or file opens.
    if (m_centralStack && m_welcomeWidget)
        onShowWelcome();
    updateWindowTitle();
    updateAutoSaveTimer();
    qApp->installEventFilter(this);
}

MainWindow::~MainWindow()
{
    qApp->removeEventFilter(this);
    shutDownCompileThread();
    writeSettings();
    // The widgets are torn down after this object's members: what they signal on the way (a
    // focused editor finishing its line as it loses the focus, the tabs losing their pages, the
    // canvases announcing selection changes while their items go down) must not reach the slots
    // of a half-destroyed window, nor the application's focus changes the handlers of
    // half-destroyed widgets.
    for (QObject *child : findChildren<QObject *>()) {
        child->disconnect(this);
        qApp->disconnect(child);
    }
    // The editors read the command library: they go while it is still whole.
    if (m_editorTabs) {
        const QSignalBlocker blocker(m_editorTabs);
        while (QWidget *editor = m_editorTabs->widget(0))
            delete editor;
    }
}

// The Compiler and its parse helper must be deleted on their own thread while its event loop
// still runs. The shutdown is posted, not awaited: a blocking call would hang the window for as
// long as a tool ignores the abort. The thread quits as soon as the Compiler is gone (at once,
// or when a build in progress has unwound). A thread that has not ended in time is never
// terminated, which could leave a heap or log lock held: the settings are made safe and the
// process ends.
void MainWindow::shutDownCompileThread()
{
    if (!m_compileThread || !m_compiler)
        return;
    Compiler *compiler = m_compiler;
    m_compiler = nullptr;
    QThread *thread = m_compileThread;
    compiler->requestAbort();
    connect(compiler, &QObject::destroyed, thread, &QThread::quit, Qt::DirectConnection);
    QMetaObject::invokeMethod(compiler, "slotShutdownDestroy", Qt::QueuedConnection);
    if (thread->wait(compileThreadWaitMs))
        return;
    writeSettings();
    m_settings->sync();
    if (m_shellHooks.flushDebugLog)
        m_shellHooks.flushDebugLog();
    std::fflush(nullptr);
    std::_Exit(1);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // F1 in a code editor asks for the help of the command under the cursor; the help menu's F1
    // serves everywhere else.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1
        && qobject_cast<CodeEditor *>(watched)) {
        event->accept();
        return false;
    }
    // An open popup (the editor's completion list) owns Escape: the window's Escape shortcut must
    // not take the key that closes it.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
        && QApplication::activePopupWidget()) {
        event->accept();
        return false;
    }
    // Select All inside the output dock, while the panel shows its error list, selects the error
    // rows; read-only text views keep their own Select All, and so does every widget outside the
    // dock (an editor's Select All is the user's).
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (!keyEvent || !m_outputPanel || !m_outputPanel->isVisible()
        || !static_cast<QKeyEvent *>(event)->matches(QKeySequence::SelectAll))
        return QMainWindow::eventFilter(watched, event);
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !m_outputDock || !m_outputDock->isAncestorOf(focus))
        return QMainWindow::eventFilter(watched, event);
    const auto *plain = qobject_cast<QPlainTextEdit *>(focus);
    const auto *rich = qobject_cast<QTextEdit *>(focus);
    if ((plain && plain->isReadOnly()) || (rich && rich->isReadOnly()) || qobject_cast<QTextBrowser *>(focus))
        return false;
    ErrorListWidget *list = m_outputPanel->errorList();
    if (m_outputPanel->tabWidget()->currentIndex() != 2)
        return QMainWindow::eventFilter(watched, event);
    // The window's Select All would take the key first and select an editor's text.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return false;
    }
    if (focus != list && !list->isAncestorOf(focus)) {
        QTimer::singleShot(0, this, [this] {
            if (m_outputPanel->tabWidget()->currentIndex() != 2)
                return;
            m_outputPanel->errorList()->setFocus();
            m_outputPanel->errorList()->selectAll();
        });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::setShellHooks(ShellHooks hooks)
{
    m_shellHooks = std::move(hooks);
}

void MainWindow::setPresenter(std::unique_ptr<MainWindowPresenter> presenter)
{
    if (presenter)
        m_presenter = std::move(presenter);
}

QMessageBox::StandardButton MainWindow::askSaveChanges(QWidget *parent, const QString &title, const QString &text)
{
    return m_presenter->question(parent, title, text, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                 QMessageBox::Save);
}

void MainWindow::showCriticalMessage(QWidget *parent, const QString &title, const QString &text)
{
    m_presenter->critical(parent, title, text);
}

void MainWindow::showWarningMessage(QWidget *parent, const QString &title, const QString &text)
{
    m_presenter->warning(parent, title, text);
}

QString MainWindow::currentUiBackend() const
{
    if (m_projectManager && m_projectManager->hasProject())
        return m_projectManager->currentProject().uiBackend;
    return NQ::windowKindText(NQ::WindowKind::Standard);
}

NQ::WindowDesigner MainWindow::currentDesigner() const
{
    return NQ::windowKindTraits(currentUiBackend()).designer;
}

void MainWindow::setBuildState(bool building, bool running)
{
    m_isBuilding = building;
    m_isRunning = running;
    updateActions();
}

void MainWindow::showStatus(const QString &text, int milliseconds)
{
    statusBar()->showMessage(text, milliseconds);
}

void MainWindow::notAvailableYet(const QString &command)
{
    showStatus(QStringLiteral("“%1”尚不可用").arg(command));
}
