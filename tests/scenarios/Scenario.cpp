/*
 * Drives the real main window in-process with synthetic Qt input, and the programs it builds with
 * command-line X tools. An Environment creates the top-level window and installs a User as its
 * presenter, so questions the window asks come back into this code and are answered from the
 * scene's script while the triggering click or menu call is still running. That is why answers and
 * onDialog have to be filled before the step that raises the question. SettingsScope has to exist
 * before the Environment for the window to start on the test's settings. The free functions hold
 * no window state and report failure by false, null or an empty value, leaving the verdict to the
 * scene.
 */
#include "Scenario.h"
#include "SettingsKeys.h"

#include "CodeEditor.h"
#include "CustomTitleBar.h"
#include "EndToEnd.h"
#include "FramelessMainWindow.h"
#include "MainWindow.h"
#include "NarvodeskApplication.h"
#include "OutputPanel.h"
#include "TestPlaces.h"
#include "TestTime.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QGraphicsView>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QTest>
#include <QToolBar>

namespace Scenario {

namespace {

// The identity and look of the application, as the program sets them up, once per process.
void prepareApplication()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    // The cast is dereferenced at once, so a QApplication, not merely a QCoreApplication, must
    // exist before the first Environment is built.
    prepareNarvodeskApplication(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    // The scenes close the environment and start it again in one process.
    QApplication::setQuitOnLastWindowClosed(false);
}

struct ToolRun
{
    bool ok = false;
    QByteArray output;
};

// A short X tool (xdotool, xwd); the environment's queued events wait meanwhile.
ToolRun runTool(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment = {})
{
    QProcess process;
    // An empty environment means the tool inherits that of the test process.
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ToolRun run;
    // A tool that cannot be started ends up here just like one that runs too long; both give ok ==
    // false and empty output. The second wait reaps the killed process before the QProcess is
    // destroyed.
    if (!process.waitForFinished(TestTime::soon())) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // The exit code is meaningful only after a normal exit, so a crashed tool must be ruled out as
    // well.
    run.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    run.output = process.readAllStandardOutput();
    return run;
}

} // namespace

SettingsScope::SettingsScope()
{
    // setPath affects only QSettings objects created afterwards, so it must precede the stores
    // below and any that the window opens.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.path());
    for (const QString &application : {NQ::Settings::application(), NQ::Settings::skinApplication()}) {
        QSettings store(NQ::Settings::organisation(), application);
        store.clear();
        store.sync();
    }
}

// ---- The user ----

QMessageBox::StandardButton User::question(QWidget *parent, const QString &title, const QString &text,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton)
{
    // Noted before the box is shown, so a question that ends in Cancel for want of an answer is
    // still found in asked.
    asked.append(title + QStringLiteral(": ") + text);
    QMessageBox box(QMessageBox::Question, title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    // Fixed captions let the script name buttons independently of the language Qt gives them. A
    // button outside this table keeps Qt's own text and is matched by that.
    const struct
    {
        QMessageBox::StandardButton button;
        const char *caption;
    } captions[] = {{QMessageBox::Save, "保存"}, {QMessageBox::SaveAll, "全部保存"}, {QMessageBox::Discard, "不保存"},
                    {QMessageBox::Cancel, "取消"}, {QMessageBox::Yes, "是"}, {QMessageBox::No, "否"}};
    for (const auto &caption : captions) {
        if (QAbstractButton *button = box.button(caption.button))
            button->setText(QString::fromUtf8(caption.caption));
    }
    // Shown without exec(), so no nested event loop blocks the code below that has to press the
    // button.
    box.show();
    if (!QTest::qWaitForWindowExposed(&box) || answers.isEmpty())
        return QMessageBox::Cancel;
    // The answer is used up even if no button bears it, and the box then counts as cancelled. With
    // answers {"保存", "不保存"} the first box returns Save and the second Discard; a third finds the
    // list empty and returns Cancel.
    const QString wanted = answers.takeFirst();
    for (QAbstractButton *button : box.buttons()) {
        if (button->text() == wanted) {
            QTest::mouseClick(button, Qt::LeftButton);
            return box.standardButton(button);
        }
    }
    return QMessageBox::Cancel;
}

// Puts no box on the screen. The warning and information methods record in the same form, so the
// severity can't be read back from reported.
void User::critical(QWidget *, const QString &title, const QString &text)
{
    reported.append(title + QStringLiteral(": ") + text);
}

void User::warning(QWidget *, const QString &title, const QString &text)
{
    reported.append(title + QStringLiteral(": ") + text);
}

void User::information(QWidget *, const QString &title, const QString &text)
{
    reported.append(title + QStringLiteral(": ") + text);
}

// Behaves like a cancelled input box: the result pointer is left unwritten, and callers must go by
// the false. The getText method does the same.
bool User::getInt(QWidget *, const QString &title, const QString &label, int, int, int, int *)
{
    asked.append(title + QStringLiteral(": ") + label);
    return false;
}

// Claims success without starting a browser; the scene checks the recorded address instead.
bool User::openUrl(const QUrl &url)
{
    reported.append(QStringLiteral("openUrl: ") + url.toString());
    return true;
}

bool User::getText(QWidget *, const QString &title, const QString &label, const QString &, QString *)
{
    asked.append(title + QStringLiteral(": ") + label);
    return false;
}

// An empty path is what a cancelled Qt file dialog returns; the other two file questions follow
// the same rule with an empty list or string.
QString User::getOpenFileName(QWidget *, const QString &caption, const QString &)
{
    asked.append(caption);
    return QString();
}

QStringList User::getOpenFileNames(QWidget *, const QString &caption, const QString &)
{
    asked.append(caption);
    return QStringList();
}

QString User::getSaveFileName(QWidget *, const QString &caption, const QString &)
{
    asked.append(caption);
    return QString();
}

// Returns the index of the scripted caption without showing a box. With buttons {A, B, C}, answer
// "B" gives 1; an empty script or an unknown caption gives the last index, 2. An unknown caption
// is still taken off the list, and the default index plays no part.
int User::choose(QWidget *, QMessageBox::Icon, const QString &title, const QString &text, const QStringList &buttons, int)
{
    asked.append(title + QStringLiteral(": ") + text);
    if (!answers.isEmpty()) {
        const int index = buttons.indexOf(answers.takeFirst());
        if (index >= 0)
            return index;
    }
    return buttons.size() - 1;
}

int User::execDialog(QDialog *dialog)
{
    dialog->show();
    // If the dialog isn't exposed in time, onDialog stays set and will serve the next dialog.
    if (!QTest::qWaitForWindowExposed(dialog) || !onDialog) {
        dialog->reject();
        return dialog->result();
    }
    // Copied out and cleared before it runs, so one script works one dialog, and the script may
    // itself set onDialog for a further dialog without that being wiped afterwards.
    const std::function<void(QDialog *)> work = onDialog;
    onDialog = nullptr;
    work(dialog);
    // A script that neither accepts nor rejects leaves the dialog open; rejecting it keeps it from
    // lingering over the window.
    if (dialog->isVisible())
        dialog->reject();
    return dialog->result();
}

// Closes the menu and returns null, which stands for a menu dismissed without a choice; only the
// position is kept, as in "menu at 10,20".
QAction *User::execMenu(QMenu *menu, const QPoint &globalPos)
{
    menu->close();
    asked.append(QStringLiteral("menu at %1,%2").arg(globalPos.x()).arg(globalPos.y()));
    return nullptr;
}

bool User::runShellRequest(const DesktopShell::Request &)
{
    reported.append(QStringLiteral("shell request"));
    return true;
}

// ---- The environment ----

Environment::Environment()
{
    // Must come before the window is created, so that it is built under the prepared identity and
    // look.
    prepareApplication();
    m_top.reset(createTopLevelWindow());
    auto user = std::make_unique<User>();
    // The raw pointer is taken before ownership moves to the window. It stays usable only while
    // the window keeps this presenter, so a scene that installs another one must stop using
    // user().
    m_user = user.get();
    m_top->mainWindow()->setPresenter(std::move(user));
}

// Defined here because the header only forward-declares FramelessMainWindow, and unique_ptr needs
// the complete type to delete it.
Environment::~Environment() = default;

MainWindow *Environment::window() const
{
    return m_top->mainWindow();
}

bool Environment::show()
{
    m_top->show();
    if (!QTest::qWaitForWindowExposed(m_top.get()))
        return false;
    return activate();
}

bool Environment::activate()
{
    m_top->activateWindow();
    return QTest::qWaitForWindowActive(m_top.get());
}

bool Environment::closeByTitleBar()
{
    // If closing raises a question, it is answered inside this click, and a cancelled one leaves
    // the window visible, giving false.
    click(m_top->titleBar()->closeButton());
    QCoreApplication::processEvents();
    return !m_top->isVisible();
}

// ---- Pictures, menus, keys and mouse ----

QString outputFolder(const QString &scene)
{
    static QSet<QString> emptied;
    const QString folder = TestPlaces::scenarioOutput() + QLatin1Char('/') + scene;
    // Remembered per process, so later pictures of a scene join the earlier ones instead of
    // deleting them. The scene name must not be empty, or the folder removed would be the output
    // root itself.
    if (!emptied.contains(scene)) {
        emptied.insert(scene);
        QDir(folder).removeRecursively();
    }
    QDir().mkpath(folder);
    return folder;
}

void screenshot(QWidget *widget, const QString &scene, const QString &name)
{
    // Lets pending layout and paint events run first. The grab then covers the whole top-level
    // window, whichever child was passed.
    QCoreApplication::processEvents();
    widget->window()->grab().save(outputFolder(scene) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

QAction *menuAction(MainWindow *window, const QString &menu, const QString &entry)
{
    for (QAction *top : window->menuBar()->actions()) {
        // Titles are compared exactly, mnemonic included, so "文件" does not match "文件(&F)". Only
        // direct entries are searched, not those of submenus.
        if (top->text() != menu || !top->menu())
            continue;
        for (QAction *action : top->menu()->actions()) {
            if (action->text() == entry)
                return action;
        }
    }
    return nullptr;
}

bool chooseMenu(MainWindow *window, const QString &menu, const QString &entry)
{
    QAction *action = menuAction(window, menu, entry);
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

QPushButton *buttonByText(QWidget *root, const QString &text)
{
    // Hidden buttons count too, and the first match in child order wins, so root should be narrow
    // enough to make the text unique.
    for (QPushButton *button : root->findChildren<QPushButton *>()) {
        if (button->text().trimmed() == text || button->toolTip() == text)
            return button;
    }
    return nullptr;
}

void typeText(QWidget *widget, const QString &text)
{
    // The target is chosen anew for each character, since typing one may open or close a popup.
    // For "a保" and a line break, the first goes through keyClicks, the second as an unknown key
    // carrying its text, the third as Return.
    for (const QChar c : text) {
        // While a popup is open (a completion list) Return is its key, as the system sends it;
        // the popup hands typed characters on to the widget.
        QWidget *target = c == QLatin1Char('\n') && QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                                                     : widget;
        if (c == QLatin1Char('\n')) {
            QTest::keyClick(target, Qt::Key_Return);
        } else if (c.unicode() < 0x80) {
            QTest::keyClicks(target, QString(c));
        } else {
            QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

void typeCode(CodeEditor *editor, const QString &text)
{
    // Splitting keeps empty parts, so a blank line still yields its Return and a trailing line
    // break is typed as well.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            if (editor->completer()->popup()->isVisible())
                QTest::keyClick(editor->completer()->popup(), Qt::Key_Escape);
            typeText(editor, QStringLiteral("\n"));
        }
        typeText(editor, lines.at(i));
    }
    if (editor->completer()->popup()->isVisible())
        QTest::keyClick(editor->completer()->popup(), Qt::Key_Escape);
}

void retype(CodeEditor *editor, const QString &text)
{
    editor->setFocus();
    // Only selects; the first character typed replaces the selection. An empty text therefore
    // leaves the old content in place, selected.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    typeCode(editor, text);
}

void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

void doubleClick(QWidget *viewport, const QPoint &at)
{
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
}

bool dropOnCanvas(QGraphicsView *canvas, const QMimeData &data, const QPoint &viewportPoint)
{
    // The events go straight to the viewport, with no QDrag running. They only point at data,
    // which must outlive this call. A refused enter ends the drag, while the answer to the move is
    // not consulted.
    QDragEnterEvent enter(viewportPoint, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas->viewport(), &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(viewportPoint, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas->viewport(), &move);
    QDropEvent drop(viewportPoint, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas->viewport(), &drop);
    return drop.isAccepted();
}

bool clickToolBarButton(MainWindow *window, QAction *action)
{
    for (QToolBar *bar : window->findChildren<QToolBar *>()) {
        QWidget *button = bar->widgetForAction(action);
        // A bar without the action yields null, and a hidden or disabled button is passed over in
        // favour of another bar's.
        if (button && button->isVisible() && button->isEnabled()) {
            click(button);
            return true;
        }
    }
    return false;
}

void fillNewProjectDialog(QDialog *dialog, const QString &kindToolTip, const QString &windowType, const QString &name,
                          const QString &location)
{
    // The kind is chosen first, because only the combo boxes visible after that click are
    // considered below.
    if (QPushButton *kind = buttonByText(dialog, kindToolTip))
        click(kind);
    if (!windowType.isEmpty()) {
        for (QComboBox *combo : dialog->findChildren<QComboBox *>()) {
            const int index = combo->findText(windowType);
            if (index < 0 || !combo->isVisible())
                continue;
            // The keyboard walks the closed box to the entry.
            combo->setFocus();
            // Going from entry 0 to entry 2 takes two Down presses. A press that moves nothing
            // ends the walk, which would otherwise loop forever.
            while (combo->currentIndex() != index) {
                const int before = combo->currentIndex();
                QTest::keyClick(combo, combo->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
                if (combo->currentIndex() == before)
                    break;
            }
        }
    }
    // Relies on child order: the first line edit gets the name, the second the location. Line
    // edits inside other widgets, such as an editable combo box, count too, so adding one earlier
    // in the dialog shifts both.
    const QList<QLineEdit *> edits = dialog->findChildren<QLineEdit *>();
    for (int i = 0; i < 2 && i < edits.size(); ++i) {
        QLineEdit *edit = edits.at(i);
        QTest::mouseClick(edit, Qt::LeftButton);
        // Selecting everything makes the typed text replace whatever the dialog had filled in.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        typeText(edit, i == 0 ? name : location);
    }
}

QString compileText(MainWindow *window)
{
    // Lines still queued are not in the document yet, so reading without this flush could miss the
    // latest output.
    window->outputPanel()->compileOutput()->flushQueuedLines();
    return window->outputPanel()->compileOutput()->toPlainText();
}

bool waitForCompileText(MainWindow *window, const QString &text, int ms)
{
    QElapsedTimer clock;
    clock.start();
    // Tests the whole text, so a match left from an earlier build ends the wait at once; wait for
    // something only the new build prints. Even with ms at 0 the text is checked once.
    while (!compileText(window).contains(text)) {
        if (clock.elapsed() > ms)
            return false;
        QTest::qWait(50);
    }
    return true;
}

// ---- Program windows ----

ProgramWindow waitForProgramWindow(const QString &title, int ms)
{
    QElapsedTimer clock;
    clock.start();
    // Asked again and again rather than with --sync, which now and then misses a window that is
    // mapped while it sets up its watch, and dies of one that vanishes while it reads it.
    for (;;) {
        const QString id = EndToEnd::visibleWindow(title);
        if (!id.isEmpty())
            return ProgramWindow{id};
        // Checked after the search, so at least one look is taken whatever ms is; a timeout gives
        // a window whose isValid() is false.
        if (clock.elapsed() > ms)
            return ProgramWindow{};
        QTest::qWait(100);
    }
}

bool programWindowShown(const QString &title)
{
    return !EndToEnd::visibleWindow(title).isEmpty();
}

QImage captureProgramWindow(const ProgramWindow &window)
{
    QByteArray previous;
    QElapsedTimer clock;
    clock.start();
    while (!clock.hasExpired(TestTime::soon())) {
        const ToolRun capture = runTool(QStringLiteral("xwd"), {QStringLiteral("-id"), window.id, QStringLiteral("-silent")});
        if (!capture.ok)
            return QImage();
        // Captures A, B, B return B on the third round. The first capture is compared with an
        // empty array, so one picture alone does not count as settled.
        if (capture.output == previous)
            return EndToEnd::readXwd(capture.output);
        previous = capture.output;
        QTest::qWait(250);
    }
    // Time ran out while the picture kept changing, for example in an animated window; the last
    // capture is returned rather than none.
    return EndToEnd::readXwd(previous);
}

bool clickProgramWindow(const ProgramWindow &window, const QPoint &point)
{
    // With --window the point is relative to the window's top left corner. True means that xdotool
    // succeeded, not that the program reacted.
    return runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), window.id,
                                               QString::number(point.x()), QString::number(point.y()),
                                               QStringLiteral("click"), QStringLiteral("1")})
        .ok;
}

bool pressKeysOnProgramWindow(const ProgramWindow &window, const QString &keys)
{
    // Without a window manager the keyboard focus is set on the window itself.
    return runTool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window.id}).ok
           && runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}).ok;
}

void endWineServer()
{
    const QString prefix = qEnvironmentVariable("NARVO_WINEPREFIX");
    // Without a prefix the command would act on Wine's default one, which does not belong to the
    // test.
    if (prefix.isEmpty())
        return;
    // Starts from the full system environment because the one given to runTool replaces the
    // inherited one entirely, PATH included.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("WINEPREFIX"), prefix);
    runTool(QStringLiteral("wineserver"), {QStringLiteral("-k")}, environment);
}

} // namespace Scenario
