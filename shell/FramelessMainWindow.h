#pragma once

#include <QWidget>

class CustomTitleBar;
class MainWindow;
struct SkinConfig;

// The environment's only top-level window: no system frame, its own title bar above the
// MainWindow (embedded as a plain child), a one-pixel outline, edge resizing (Windows answers the
// frame hit test; elsewhere a press on a border asks the window system to resize), maximise and
// restore, and the window skin on the title bar, live while the skin dialog is open. Off Windows the
// window's own pointer events (seen before any child gets them) show the resize cursor over a
// border and start the resize there.
class FramelessMainWindow : public QWidget
{
    Q_OBJECT

public:
    explicit FramelessMainWindow(QWidget *parent = nullptr);
    ~FramelessMainWindow() override;

    CustomTitleBar *titleBar() const { return m_titleBar; }
    MainWindow *mainWindow() const { return m_mainWindow; }
    bool isMaximizedState() const { return m_isMaximized; }
    // The skin rule: the background by the skin's type (another type leaves it), then the
    // opacity clamped to 0..100.
    void applySkin(const SkinConfig &config);
    // Starts a system resize when pos (window coordinates) lies on a border; false when it does
    // not, or when the window system cannot (no window manager).
    bool startEdgeResize(const QPoint &pos);

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void onMinimizeClicked();
    void onMaximizeClicked();
    void onCloseClicked();
    void onSkinButtonClicked();
    void onTitleBarDoubleClicked();
    void onSkinChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, long *result) override;
    void changeEvent(QEvent *event) override;

private:
    void setupUi();
    // Shows the resize cursor while the pointer is over a border, the usual one elsewhere.
    void showEdgeCursor(const QPoint &pos);
    void clearEdgeCursor();

    CustomTitleBar *m_titleBar = nullptr;
    MainWindow *m_mainWindow = nullptr;
    bool m_isMaximized = false;
    bool m_edgeCursorShown = false;
};
