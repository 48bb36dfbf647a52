#pragma once

#include "CodeEditor.h"
#include "MainWindow.h"
#include "MainWindowPresenter.h"
#include "SettingsKeys.h"

#include <QAction>
#include <QDialog>
#include <QDockWidget>
#include <QDir>
#include <QFile>
#include <QList>
#include <QMenu>
#include <QSettings>
#include <QStringList>
#include <QTabWidget>
#include <QContextMenuEvent>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include <functional>
#include <memory>

// Answers the window's questions from a script and records what it was asked, so that no box
// ever blocks a test.
class RecordingPresenter : public MainWindowPresenter
{
public:
    struct Call
    {
        QString kind;  // "question", "critical", "warning", "information", "getInt", "openUrl"
        QString title;
        QString text;
        int minimum = 0;
        int maximum = 0;
    };

    QList<QMessageBox::StandardButton> answers;  // taken in order; Cancel when none is left
    int intAnswer = -1;                          // -1: the number question is cancelled
    QList<Call> calls;

    QMessageBox::StandardButton question(QWidget *, const QString &title, const QString &text,
                                         QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        calls.append({QStringLiteral("question"), title, text});
        return answers.isEmpty() ? QMessageBox::Cancel : answers.takeFirst();
    }
    void critical(QWidget *, const QString &title, const QString &text) override
    {
        calls.append({QStringLiteral("critical"), title, text});
    }
    void warning(QWidget *, const QString &title, const QString &text) override
    {
        calls.append({QStringLiteral("warning"), title, text});
    }
    void information(QWidget *, const QString &title, const QString &text) override
    {
        calls.append({QStringLiteral("information"), title, text});
    }
    bool getInt(QWidget *, const QString &title, const QString &label, int, int minimum, int maximum,
                int *result) override
    {
        calls.append({QStringLiteral("getInt"), title, label, minimum, maximum});
        if (intAnswer < 0)
            return false;
        *result = intAnswer;
        return true;
    }
    bool openUrl(const QUrl &url) override
    {
        calls.append({QStringLiteral("openUrl"), QString(), url.toString()});
        return true;
    }

    // Text answers in order; a null text (QString()) cancels, and so does an empty script.
    QStringList textAnswers;
    // File chooser answers in order; none left answers as a cancel does.
    QStringList fileAnswers;
    QList<QStringList> fileListAnswers;
    // Button indexes for choose(); none left presses the last (escape) button.
    QList<int> choices;
    // Runs a dialog in place of exec(); rejects when unset.
    std::function<int(QDialog *)> dialogHandler;
    // The entries of the last context menu, one line each ("—" for a separator, submenus as
    // "添加/新建窗口..."), and the entry to choose in the next one.
    QStringList lastMenu;
    QString menuChoice;
    QList<DesktopShell::Request> shellRequests;

    bool getText(QWidget *, const QString &title, const QString &label, const QString &text, QString *result) override
    {
        calls.append({QStringLiteral("getText"), title, label + QLatin1Char('|') + text});
        if (textAnswers.isEmpty())
            return false;
        const QString answer = textAnswers.takeFirst();
        if (answer.isNull())
            return false;
        *result = answer;
        return true;
    }
    QString getOpenFileName(QWidget *, const QString &caption, const QString &filter) override
    {
        calls.append({QStringLiteral("getOpenFileName"), caption, filter});
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }
    QStringList getOpenFileNames(QWidget *, const QString &caption, const QString &filter) override
    {
        calls.append({QStringLiteral("getOpenFileNames"), caption, filter});
        return fileListAnswers.isEmpty() ? QStringList() : fileListAnswers.takeFirst();
    }
    QString getSaveFileName(QWidget *, const QString &caption, const QString &filter) override
    {
        calls.append({QStringLiteral("getSaveFileName"), caption, filter});
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }
    int choose(QWidget *, QMessageBox::Icon, const QString &title, const QString &text, const QStringList &buttons,
               int) override
    {
        calls.append({QStringLiteral("choose"), title, text});
        return choices.isEmpty() ? buttons.size() - 1 : choices.takeFirst();
    }
    int execDialog(QDialog *dialog) override
    {
        calls.append({QStringLiteral("dialog"), dialog->windowTitle(), QString()});
        return dialogHandler ? dialogHandler(dialog) : int(QDialog::Rejected);
    }
    QAction *execMenu(QMenu *menu, const QPoint &) override
    {
        lastMenu.clear();
        QAction *chosen = nullptr;
        const std::function<void(QMenu *, const QString &)> walk = [&](QMenu *current, const QString &prefix) {
            for (QAction *action : current->actions()) {
                if (action->isSeparator()) {
                    lastMenu.append(prefix + QStringLiteral("—"));
                } else if (action->menu()) {
                    lastMenu.append(prefix + action->text());
                    walk(action->menu(), prefix + action->text() + QLatin1Char('/'));
                } else {
                    lastMenu.append(prefix + action->text());
                    if (prefix + action->text() == menuChoice)
                        chosen = action;
                }
            }
        };
        walk(menu, QString());
        menuChoice.clear();
        if (chosen)
            chosen->trigger();
        return chosen;
    }
    bool runShellRequest(const DesktopShell::Request &request) override
    {
        shellRequests.append(request);
        return true;
    }
    // The titles of the calls of one kind, in order.
    QStringList titles(const QString &kind) const
    {
        QStringList found;
        for (const Call &call : calls) {
            if (call.kind == kind)
                found.append(call.title);
        }
        return found;
    }
};

// A window with a recording presenter; the presenter stays owned by the window.
struct WindowUnderTest
{
    std::unique_ptr<MainWindow> window;
    RecordingPresenter *presenter = nullptr;

    WindowUnderTest() : window(std::make_unique<MainWindow>())
    {
        auto recorder = std::make_unique<RecordingPresenter>();
        presenter = recorder.get();
        window->setPresenter(std::move(recorder));
    }
    MainWindow *operator->() const { return window.get(); }
};

// The store every QSettings of the process writes to, emptied.
inline void clearStore()
{
    QSettings store(NQ::Settings::organisation(), NQ::Settings::application());
    store.clear();
    store.sync();
}

// The store and the private build folders of a test that builds with MinGW for real, both inside
// `folder`: the store emptied, then MinGW for x64 chosen.
inline void useMinGWStoreIn(const QString &folder)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder + QStringLiteral("/settings"));
    qputenv("TMPDIR", QFile::encodeName(folder + QStringLiteral("/tmp")));
    QDir().mkpath(folder + QStringLiteral("/tmp"));
    clearStore();
    QSettings store(NQ::Settings::organisation(), NQ::Settings::application());
    store.setValue(QStringLiteral("Compiler/defaultCompiler"), QStringLiteral("MinGW"));
    store.setValue(QStringLiteral("Compiler/defaultArch"), QStringLiteral("x64"));
    store.sync();
}

// The window at 1400×900 on the screen and active, so that its shortcuts take keys.
inline bool showOnScreenActive(MainWindow *window)
{
    window->resize(1400, 900);
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// A project folder holding NAME.nqproj with just its name; returns the project file.
inline QString writeProject(const QString &folder, const QString &name)
{
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".nqproj");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QStringLiteral("{\"name\":\"%1\"}").arg(name).toUtf8());
    return path;
}

// Types text into a widget key by key, as a user would; characters without a key of their own
// (Chinese) arrive as key events carrying their text, as an input method delivers them.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            QTest::keyClick(widget, Qt::Key_Return);
        } else if (c.unicode() < 0x80) {
            QTest::keyClicks(widget, QString(c));
        } else {
            QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// The explorer's nodes, one line each, two blanks of indent per depth, the kind in brackets.
inline QStringList treeDump(QTreeWidget *tree)
{
    QStringList lines;
    const std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *item, int depth) {
        QString line = QString(depth * 2, QLatin1Char(' ')) + item->text(0);
        const QString kind = item->data(0, Qt::UserRole + 1).toString();
        if (!kind.isEmpty())
            line += QStringLiteral(" <") + kind + QLatin1Char('>');
        lines.append(line);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), 0);
    return lines;
}

// The first node whose text is text, depth first; null when none.
inline QTreeWidgetItem *treeNode(QTreeWidget *tree, const QString &text)
{
    QList<QTreeWidgetItem *> pending;
    for (int i = tree->topLevelItemCount() - 1; i >= 0; --i)
        pending.append(tree->topLevelItem(i));
    while (!pending.isEmpty()) {
        QTreeWidgetItem *item = pending.takeLast();
        if (item->text(0) == text)
            return item;
        for (int i = item->childCount() - 1; i >= 0; --i)
            pending.append(item->child(i));
    }
    return nullptr;
}

inline QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The window on the screen with its work area, so that clicks land on what they aim at.
inline bool showOnScreen(MainWindow *window)
{
    window->showWorkArea();
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    // The explorer shares its place with other docks; its tab goes to the front.
    if (auto *dock = window->findChild<QDockWidget *>(QStringLiteral("ProjectExplorerDock")))
        dock->raise();
    QCoreApplication::processEvents();
    return window->projectTree()->isVisible();
}

// A right click on a node of the explorer (null: on empty space below the nodes).
inline void rightClick(QTreeWidget *tree, QTreeWidgetItem *item)
{
    if (item)
        tree->scrollToItem(item);
    const QPoint at = item ? tree->visualItemRect(item).center() : QPoint(5, tree->viewport()->height() - 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(tree->viewport(), &event);
}

// A double click as the system delivers it: a click, then the double-click press and release.
inline void doubleClick(QTreeWidget *tree, QTreeWidgetItem *item)
{
    tree->scrollToItem(item);
    const QPoint at = tree->visualItemRect(item).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

inline void writeFile(const QString &path, const QString &text = QString())
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
}

inline CodeEditor *currentEditorOf(MainWindow *window)
{
    return qobject_cast<CodeEditor *>(window->editorTabs()->currentWidget());
}

inline QStringList tabTexts(MainWindow *window)
{
    QStringList texts;
    for (int i = 0; i < window->editorTabs()->count(); ++i)
        texts.append(window->editorTabs()->tabText(i));
    return texts;
}

// Replaces an editor's text by typing, which marks it modified as a user's edit does.
inline void retype(CodeEditor *editor, const QString &text)
{
    editor->selectAll();
    typeText(editor, text);
}

// With NARVO_SCREENSHOTS set to a folder, a picture of the widget's window is saved there.
inline void savePicture(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("NARVO_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    widget->window()->grab().save(QDir(folder).filePath(name));
}
