/*
 * Wraps the MainWindow in a frameless window that draws its own outline and does the work a system
 * frame would do. setupUi stacks the title bar above the embedded main window and wires the title
 * bar's signals to the slots here. Pointer events arrive in eventFilter from the native window
 * handle, while Windows asks through nativeEvent; both hit tests are given m_isMaximized, which
 * changeEvent keeps in step with the window state. Closing is put to the main window first, and
 * its answer decides.
 */
#include "FramelessMainWindow.h"

#include "AboutDialog.h"
#include "CustomTitleBar.h"
#include "DarkStyle.h"
#include "DebugLog.h"
#include "MainWindow.h"
#include "NarvodeskApplication.h"
#include "ReleaseCheck.h"
#include "SettingsDialog.h"
#include "SkinDialog.h"
#include "SkinManager.h"
#include "WindowFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// What the main window's settings, About, update check and flush entries reach.
ShellHooks shellHooks()
{
    // The lambdas capture nothing and take the parent with the call, so a hook holds no pointer
    // that could go stale while the main window keeps it.
    ShellHooks hooks;
    hooks.createSettingsDialog = [](QWidget *parent) -> SettingsDialogBase * { return new SettingsDialog(parent); };
    hooks.showAbout = [](QWidget *parent) {
        AboutDialog dialog(parent);
        dialog.exec();
    };
    hooks.checkForUpdates = [](QWidget *parent) { ReleaseCheck::manualCheckForUpdates(parent); };
    hooks.flushDebugLog = [] { DebugLog::flush(); };
    return hooks;
}

} // namespace

FramelessMainWindow::FramelessMainWindow(QWidget *parent) : QWidget(parent)
{
    setupUi();
    connect(SkinManager::instance(), &SkinManager::skinChanged, this, &FramelessMainWindow::onSkinChanged);
    // skinChanged reports later changes only, so the skin already in force is applied by hand
    // once.
    onSkinChanged();
}

FramelessMainWindow::~FramelessMainWindow()
{
    // The override cursor belongs to the whole application: left in place, it would outlast this
    // window.
    clearEdgeCursor();
    // The main window's teardown still sets the title, which reaches this window and its title
    // bar: it goes first, while this window is whole.
    delete m_mainWindow;
    m_mainWindow = nullptr;
}

void FramelessMainWindow::setupUi()
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setAutoFillBackground(true);
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, DarkStyle::colour("frameWindow"));
    setPalette(windowPalette);

    auto *layout = new QVBoxLayout(this);
    // The one-pixel margin keeps the children off the outline that paintEvent draws; changeEvent
    // removes it while the window is maximised.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    m_titleBar = new CustomTitleBar(this);
    // Read from the application's identity, which must therefore be set before this window is
    // built.
    QString title = QGuiApplication::applicationDisplayName().trimmed();
    if (title.isEmpty())
        title = QCoreApplication::applicationName().trimmed();
    if (title.isEmpty())
        title = QStringLiteral("Narvodesk 全中文可视化开发环境");
    setWindowTitle(title);
    m_titleBar->setTitle(title);
    // Later title changes reach the title bar through this connection; the first title came before
    // it, hence the direct setTitle above.
    connect(this, &QWidget::windowTitleChanged, this, [this](const QString &text) {
        if (m_titleBar)
            m_titleBar->setTitle(text);
    });

    const QIcon icon = narvodeskIcon();
    QPixmap logo = icon.pixmap(32, 32);
    // An icon without usable files gives a null pixmap; a plain 20-pixel square takes its place
    // and is scaled to 24 like a real logo.
    if (logo.isNull()) {
        logo = QPixmap(20, 20);
        logo.fill(DarkStyle::colour("logoFallback"));
    }
    m_titleBar->setLogo(logo.scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    setWindowIcon(icon);
    layout->addWidget(m_titleBar, 0);

    m_mainWindow = new MainWindow(this);
    // Plain widget flags make it an embedded child even if its class asks for a window of its own.
    m_mainWindow->setWindowFlags(Qt::Widget);
    m_mainWindow->setShellHooks(shellHooks());
    layout->addWidget(m_mainWindow, 1);

    connect(m_titleBar, &CustomTitleBar::minimizeClicked, this, &FramelessMainWindow::onMinimizeClicked);
    connect(m_titleBar, &CustomTitleBar::maximizeClicked, this, &FramelessMainWindow::onMaximizeClicked);
    connect(m_titleBar, &CustomTitleBar::closeClicked, this, &FramelessMainWindow::onCloseClicked);
    connect(m_titleBar, &CustomTitleBar::skinButtonClicked, this, &FramelessMainWindow::onSkinButtonClicked);
    connect(m_titleBar, &CustomTitleBar::doubleClicked, this, &FramelessMainWindow::onTitleBarDoubleClicked);

    resize(1400, 900);
    setMinimumSize(1200, 800);
    // The main window's title reached this window while it was built, before it was a child.
    m_mainWindow->updateWindowTitle();

    // winId() also creates the native window. Without it windowHandle() could still be null here
    // and the event filter would never be installed.
    WindowFrame::extendFrameIntoClientArea(static_cast<quintptr>(winId()));
    // The border lies over the children that reach into it: the window's own events see it first.
    if (QWindow *handle = windowHandle())
        handle->installEventFilter(this);
}

void FramelessMainWindow::applySkin(const SkinConfig &config)
{
    switch (config.type) {
    case 0:
        m_titleBar->setBackgroundColor(config.color);
        break;
    case 1:
        m_titleBar->setGradient(config.gradientStart, config.gradientEnd, config.horizontalGradient);
        break;
    case 2:
        m_titleBar->setBackgroundImage(config.imagePath);
        break;
    default:
        break;
    }
    // Applied after the switch, so the opacity follows the skin even when its type is unknown and
    // the background stays as it was.
    m_titleBar->setBackgroundOpacity(qBound(0, config.opacity, 100));
}

void FramelessMainWindow::onSkinChanged()
{
    applySkin(SkinManager::instance()->currentConfig());
}

void FramelessMainWindow::onMinimizeClicked()
{
    showMinimized();
}

void FramelessMainWindow::onMaximizeClicked()
{
    if (m_isMaximized)
        showNormal();
    else
        showMaximized();
}

void FramelessMainWindow::onTitleBarDoubleClicked()
{
    onMaximizeClicked();
}

void FramelessMainWindow::onCloseClicked()
{
    close();
}

void FramelessMainWindow::onSkinButtonClicked()
{
    SkinDialog dialog(this);
    // Previews touch the title bar only and leave the manager's configuration alone, so anything
    // but acceptance can be undone by applying that configuration again.
    connect(&dialog, &SkinDialog::skinPreview, &dialog, [this](const SkinConfig &config) { applySkin(config); },
            Qt::DirectConnection);
    if (dialog.exec() != QDialog::Accepted)
        onSkinChanged();
}

bool FramelessMainWindow::startEdgeResize(const QPoint &pos)
{
    const WindowFrame::HitCode code = WindowFrame::hitTest(pos, size(), m_isMaximized);
    if (code == WindowFrame::HitNone || !windowHandle())
        return false;
    return windowHandle()->startSystemResize(Qt::Edges(WindowFrame::resizeEdges(code)));
}

void FramelessMainWindow::showEdgeCursor(const QPoint &pos)
{
    const WindowFrame::HitCode code = WindowFrame::hitTest(pos, size(), m_isMaximized);
    if (code == WindowFrame::HitNone) {
        clearEdgeCursor();
        return;
    }
    const QCursor cursor(WindowFrame::resizeCursor(code));
    // Override cursors form a stack. Only the first border hit pushes one; moving on to another
    // border replaces the top entry, so the single restore in clearEdgeCursor is enough to get the
    // usual cursor back.
    if (m_edgeCursorShown) {
        QGuiApplication::changeOverrideCursor(cursor);
    } else {
        QGuiApplication::setOverrideCursor(cursor);
        m_edgeCursorShown = true;
    }
}

void FramelessMainWindow::clearEdgeCursor()
{
    if (!m_edgeCursorShown)
        return;
    QGuiApplication::restoreOverrideCursor();
    m_edgeCursorShown = false;
}

bool FramelessMainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The filter may be called for other objects too; only this window's own handle is of
    // interest.
    if (watched != windowHandle())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto *move = static_cast<QMouseEvent *>(event);
        // With a button held the pointer is dragging something, and the cursor must not change on
        // the way across a border.
        if (move->buttons() == Qt::NoButton)
            showEdgeCursor(move->pos());
        break;
    }
    case QEvent::Leave:
        clearEdgeCursor();
        break;
    case QEvent::MouseButtonPress: {
        const auto *press = static_cast<QMouseEvent *>(event);
        // A press that starts a resize is swallowed, so the child under the border does not take
        // it as a click. The cursor is cleared at once, because the window system handles the
        // pointer during the resize.
        if (press->button() == Qt::LeftButton && startEdgeResize(press->pos())) {
            clearEdgeCursor();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool FramelessMainWindow::nativeEvent(const QByteArray &eventType, void *message, long *result)
{
    // Qt gives Windows messages this event type. When the hit test is answered, the value for
    // Windows is in result and true keeps Qt from handling the message again.
    if (eventType == "windows_generic_MSG" && WindowFrame::answerNativeHitTest(message, m_isMaximized, result))
        return true;
    return QWidget::nativeEvent(eventType, message, result);
}

void FramelessMainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange) {
        // The borders move or vanish with the new state, so a resize cursor from the old geometry
        // must not linger.
        clearEdgeCursor();
        m_isMaximized = windowState().testFlag(Qt::WindowMaximized);
        m_titleBar->setMaximized(m_isMaximized);
        if (auto *box = qobject_cast<QVBoxLayout *>(layout())) {
            const int margin = m_isMaximized ? 0 : 1;
            box->setContentsMargins(margin, margin, margin, margin);
        }
    }
    QWidget::changeEvent(event);
}

void FramelessMainWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(DarkStyle::colour("frameEdge"));
    // drawRect paints one pixel beyond the width and height it is given. At 1400 by 900 the call
    // gets 1399 and 899 and covers pixels 0 to 1399 and 0 to 899, the outermost ones.
    painter.drawRect(0, 0, width() - 1, height() - 1);
}

void FramelessMainWindow::closeEvent(QCloseEvent *event)
{
    if (!m_mainWindow) {
        event->accept();
        return;
    }
    QCloseEvent mainWindowClose;
    // A close event starts out accepted, so the main window refuses by ignoring it. It is sent
    // rather than posted: the answer is there when the call returns.
    QCoreApplication::sendEvent(m_mainWindow, &mainWindowClose);
    if (mainWindowClose.isAccepted()) {
        // A check waiting for the network must not carry on into a window being torn down.
        ReleaseCheck::stopChecks();
        event->accept();
    }
    else
        event->ignore();
}
