#pragma once

// The shared fixture of the scenario tests: the environment as narvodesk starts it (its identity and
// look, then the frameless top-level window from the program's own start-up function), on settings
// kept in a folder of the test, answered by a user who looks at every box and dialog it shows and
// works them with mouse and keys. Programs are built by the window's own Compiler with MinGW-w64 and
// run under Wine in NARVO_WINEPREFIX (the prefix of window programs of tests/e2e, which the test
// holds alone); their windows are found, captured and clicked on the X display (Xvfb, no window
// manager) with xdotool and xwd, as a user's eye and hand would.

#include "MainWindowPresenter.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class CodeEditor;
class FramelessMainWindow;
class MainWindow;
class QAction;
class QDialog;
class QGraphicsView;
class QMimeData;
class QPushButton;
class QTreeWidgetItem;
class QWidget;

namespace Scenario {

// Every QSettings of the process reads and writes inside a folder of the test, emptied at the
// start; the folder lives as long as the object, so a second start of the environment in the
// same scope finds what the first one stored.
class SettingsScope
{
public:
    SettingsScope();
    bool isValid() const { return m_folder.isValid(); }

private:
    QTemporaryDir m_folder;
};

// The user in front of the screen: every box and dialog the window asks through its presenter is
// shown and answered with the mouse, as scripted by the scene.
class User : public MainWindowPresenter
{
public:
    // Works a dialog shown by the window (new project, project settings, ...); unset rejects it.
    std::function<void(QDialog *)> onDialog;
    // The button to press in each question box, by its caption, in order; none left cancels.
    QStringList answers;
    // What the window asked or reported, one "title: text" line each.
    QStringList asked;
    QStringList reported;

    QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                         QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton defaultButton) override;
    void critical(QWidget *parent, const QString &title, const QString &text) override;
    void warning(QWidget *parent, const QString &title, const QString &text) override;
    void information(QWidget *parent, const QString &title, const QString &text) override;
    bool getInt(QWidget *parent, const QString &title, const QString &label, int value, int minimum, int maximum,
                int *result) override;
    bool openUrl(const QUrl &url) override;
    bool getText(QWidget *parent, const QString &title, const QString &label, const QString &text,
                 QString *result) override;
    QString getOpenFileName(QWidget *parent, const QString &caption, const QString &filter) override;
    QStringList getOpenFileNames(QWidget *parent, const QString &caption, const QString &filter) override;
    QString getSaveFileName(QWidget *parent, const QString &caption, const QString &filter) override;
    int choose(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
               const QStringList &buttons, int defaultIndex) override;
    int execDialog(QDialog *dialog) override;
    QAction *execMenu(QMenu *menu, const QPoint &globalPos) override;
    bool runShellRequest(const DesktopShell::Request &request) override;
};

// The environment as the program starts it, shown on the display; the user answers its questions.
class Environment
{
public:
    Environment();
    ~Environment();

    // Shows the window and waits until it is exposed and active; false when it never shows.
    bool show();
    FramelessMainWindow *top() const { return m_top.get(); }
    MainWindow *window() const;
    User *user() const { return m_user; }
    // Brings the environment back in front of a program's window, as a click on it does without a
    // window manager (the window shortcuts, F5 and Shift+F5, act only in the active window).
    bool activate();
    // Closes the environment with its title bar's close button; true when the window went away.
    bool closeByTitleBar();

private:
    std::unique_ptr<FramelessMainWindow> m_top;
    User *m_user = nullptr;
};

// The folder this scene's pictures go to (emptied at the first call for the scene).
QString outputFolder(const QString &scene);
// Saves a picture of the environment's top-level window as SCENE/NAME.png in the output folder.
void screenshot(QWidget *widget, const QString &scene, const QString &name);

// The menu-bar entry at path ("文件(&F)", "保存项目(&L)") of the window; null when none.
QAction *menuAction(MainWindow *window, const QString &menu, const QString &entry);
// Triggers a menu entry as a click on it would; false when it is missing or disabled.
bool chooseMenu(MainWindow *window, const QString &menu, const QString &entry);

// The first push button under root whose text (trimmed) or tool tip is text.
QPushButton *buttonByText(QWidget *root, const QString &text);
// Types text key by key; characters without a key of their own arrive as an input method
// delivers them, a line break as Return.
void typeText(QWidget *widget, const QString &text);
// Types code as a user who reads the screen: a completion popup still open at the end of a line
// (a bracket typed after a chosen word leaves it open) is closed with Escape before Return, which
// it would otherwise take, and so is one left open at the end.
void typeCode(CodeEditor *editor, const QString &text);
// Replaces an editor's whole text by typing it as typeCode does.
void retype(CodeEditor *editor, const QString &text);
// Clicks a button of the welcome page, of a dialog or of a panel.
void click(QWidget *widget);
// A double click as the system delivers it: a click, then the double-click press and release.
void doubleClick(QWidget *viewport, const QPoint &at);

// A drag from a palette ending at a point of a canvas's viewport: enter, move and drop carrying
// data (the palette's own); true when the canvas took the drop.
bool dropOnCanvas(QGraphicsView *canvas, const QMimeData &data, const QPoint &viewportPoint);
// A click on a tool bar's button for the action; false when no tool bar shows it.
bool clickToolBarButton(MainWindow *window, QAction *action);

// Fills in the new-project dialog: the kind (its button's tool tip), the window type, the name and
// the folder typed in; "创建" is the caller's.
void fillNewProjectDialog(QDialog *dialog, const QString &kindToolTip, const QString &windowType, const QString &name,
                          const QString &location);

// The compile tab's text, with everything queued drawn.
QString compileText(MainWindow *window);
// Waits, running the window's events, until the compile tab holds text or ms have passed.
bool waitForCompileText(MainWindow *window, const QString &text, int ms);

// A window of a program on the display, found by its title.
struct ProgramWindow
{
    QString id;  // X window id, as xdotool prints it
    bool isValid() const { return !id.isEmpty(); }
};
// Waits (running the environment's events) until a visible window titled title is on the display.
ProgramWindow waitForProgramWindow(const QString &title, int ms);
// The window's picture (xwd), once two captures in a row agree, so the program has painted.
QImage captureProgramWindow(const ProgramWindow &window);
// A left click at a point of the window (xdotool).
bool clickProgramWindow(const ProgramWindow &window, const QPoint &point);
// Keys pressed on the window after it took the keyboard focus ("alt+F4").
bool pressKeysOnProgramWindow(const ProgramWindow &window, const QString &keys);
// Whether a window titled title is still on the display.
bool programWindowShown(const QString &title);

// Ends the Wine server of NARVO_WINEPREFIX: the desktop of a prefix belongs to the display of the
// program that started its server, so every scene starts one of its own and leaves none behind.
void endWineServer();

} // namespace Scenario
