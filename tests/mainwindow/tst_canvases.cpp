// The three design canvases in the window, offscreen, the boxes answered by the recording
// presenter: the fresh form canvas, the design page chosen by the back end, the design tab's
// Delete and Backspace, edit and alignment routing, the close question over the canvases and
// the designers' documents through the project commands.
#include "TestTime.h"
#include "MainWindowFixture.h"

#include "FullDisk.h"

#include "CodeEditor.h"
#include "ComponentWidget.h"
#include "DesignCanvas.h"
#include "DuilibComponentWidget.h"
#include "DuilibDesignCanvas.h"
#include "NQWinComponentWidget.h"
#include "NQWinDesignCanvas.h"
#include "NQWinPropertyPanel.h"
#include "NQWinToolBox.h"
#include "ProjectManager.h"
#include "PropertyEditor.h"
#include "PropertyEditorWidget.h"
#include "ToolBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QUndoStack>

#include <cerrno>
#include <cstring>

namespace {

// A project of a back end, made as the new-project command makes it, in folder/NAME.
bool createProject(MainWindow *window, const QString &folder, const QString &name, const QString &backend)
{
    // Only the name, directory and back end are set; the other ProjectInfo members keep their
    // defaults. With folder /tmp/x and name 表单 the project directory is /tmp/x/表单, which is why
    // the tests look for its files under folder/表单/ui and folder/表单/source.
    NQ::ProjectInfo info;
    info.name = name;
    info.projectDir = folder + QLatin1Char('/') + name;
    info.uiBackend = backend;
    return window->projectManager()->createProject(info);
}

// A click on the central tab bar's tab, as the user switches between code and design.
void clickCentralTab(MainWindow *window, int index)
{
    // The click goes through the tab's rectangle, so the bar must be laid out. The tests that use
    // this show the window first; those that leave it unshown call setCurrentIndex instead.
    QTabBar *bar = window->centralTabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
}

// Qt gives keyboard focus only inside the active window, so tests that check focusWidget() or send
// keys by focus start here. Failure comes back as false, for the caller to wrap in QVERIFY,
// because a QVERIFY inside a helper would only leave the helper.
bool showActive(MainWindow *window)
{
    if (!showOnScreen(window))
        return false;
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

// Finds the action by its exact caption, for example 左对齐, in the toolbar whose object name is
// DesignToolBar. The callers trigger the result straight away, so a changed caption or object name
// has to be changed here and in the tests together.
QAction *designToolAction(MainWindow *window, const QString &text)
{
    for (QAction *action : window->findChild<QToolBar *>(QStringLiteral("DesignToolBar"))->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// The writable line edit of the property editor that shows text.
QLineEdit *propertyLineEdit(PropertyEditor *editor, const QString &text)
{
    // isVisible() is false when any parent is hidden, so this finds nothing until the window is
    // shown and the property rows exist. The first match wins, so the text looked for should be
    // unique in the panel, as a component id is.
    for (QLineEdit *edit : editor->findChildren<QLineEdit *>()) {
        if (edit->isVisible() && !edit->isReadOnly() && edit->text() == text)
            return edit;
    }
    return nullptr;
}

// The window shown and active, with a new form project on its design page.
bool showFormProjectDesign(MainWindow *window, const QString &folder)
{
    // The order matters: the window must be on screen and active before the tab click, and the
    // project must exist before the design page opens. The || stops at the first step that fails,
    // so no project is made for a window that never became active.
    if (!showActive(window) || !createProject(window, folder, QStringLiteral("表单"), QStringLiteral("win32")))
        return false;
    clickCentralTab(window, 1);
    return window->centralTabs()->currentIndex() == 1;
}

// The panel's row of a property.
PropertyEditorWidget *propertyRow(PropertyEditor *editor, const QString &name)
{
    // Hidden rows are passed over, so a row left from an earlier selection is not mistaken for the
    // current one. Rows can appear a little after the selection changes, so callers that have just
    // selected something wait for a non-null result.
    for (PropertyEditorWidget *row : editor->findChildren<PropertyEditorWidget *>()) {
        if (row->isVisible() && row->descriptor().name == name)
            return row;
    }
    return nullptr;
}

// The point is in viewport coordinates, because a graphics view takes its mouse events on
// viewport() and not on itself. It is valid only until the component moves or the view scrolls, so
// the drag test computes it afresh after the selecting click.
QPoint viewportPointOf(DesignCanvas *canvas, ComponentWidget *component)
{
    return canvas->mapFromScene(component->sceneBoundingRect().center());
}

} // namespace

// Each test builds its own window, and its own temporary folder where it needs files, so the
// settings directory is the one thing the tests share. The folder is declared before the window on
// purpose: locals are destroyed in reverse order, so the window is gone before its project files
// are removed.
class TestCanvases : public QObject
{
    Q_OBJECT

private slots:
    // Sends the user settings to a temporary directory, so a run neither reads nor changes the
    // settings of the person running it. QSettings objects that already exist keep their old path,
    // so this has to happen before the first window is built.
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    }
    // Qt Test calls init before each test function and again before each data row, so the four
    // rows of designPageFollowsTheBackEnd each begin with a clearStore() of their own.
    void init() { clearStore(); }

    // Pins the state of a window with no project, which the other tests build on: which widget
    // sits at which stack index, and a form canvas that already holds one component.
    void freshWindowHoldsTheDesigners()
    {
        WindowUnderTest window;
        DesignCanvas *canvas = window->designCanvas();
        QVERIFY(canvas);
        // The single component is the form's own window. Counts in later tests include it: two
        // added buttons make three components, and deleting both leaves one.
        QCOMPARE(canvas->components().size(), 1);
        ComponentWidget *mainWindow = canvas->components().first();
        QCOMPARE(mainWindow->componentType(), NQ::ComponentType(0));
        QCOMPARE(mainWindow->pos(), QPointF(10, 10));
        // Placing the default window on the canvas must not count as an edit, or a window just
        // opened would carry the unsaved mark and ask about saving when it closes.
        QVERIFY(!canvas->isModified());
        QVERIFY(!window->isWindowModified());
        QVERIFY(!window->windowTitle().startsWith(QStringLiteral("* ")));
        QVERIFY(!window->windowTitle().contains(QStringLiteral("* ")));

        // The design stack: DuiLib, form, self-drawn; the property stack: form editor, self-drawn panel.
        QStackedWidget *stack = window->designStack();
        // These indexes are what the page column of designPageFollowsTheBackEnd_data refers to, so
        // reordering the stack means changing both places.
        QCOMPARE(stack->widget(0), static_cast<QWidget *>(window->duilibCanvas()));
        QCOMPARE(stack->widget(1), static_cast<QWidget *>(canvas));
        QCOMPARE(stack->widget(2), static_cast<QWidget *>(window->nqwinCanvas()));
        QCOMPARE(stack->currentWidget(), static_cast<QWidget *>(canvas));
        QCOMPARE(window->propertiesStack()->widget(0), static_cast<QWidget *>(window->propertyEditor()));
        QCOMPARE(window->propertiesStack()->widget(1), static_cast<QWidget *>(window->nqwinPropertyPanel()));
        QCOMPARE(window->findChild<QDockWidget *>(QStringLiteral("ToolboxDock"))->widget(),
                 static_cast<QWidget *>(window->formToolBox()));
        // The palette holds its four categories, collapsed, with every component kind below them.
        QTreeWidget *palette = window->formToolBox()->treeWidget();
        QCOMPARE(palette->topLevelItemCount(), 4);
        int entries = 0;
        // Adds up the children of the top-level categories. A component kind added to or taken
        // from the palette changes the total of 23, and the number has to follow it.
        for (int i = 0; i < palette->topLevelItemCount(); ++i) {
            QVERIFY(!palette->topLevelItem(i)->isExpanded());
            entries += palette->topLevelItem(i)->childCount();
        }
        QCOMPARE(entries, 23);
    }

    // The page column is an index into designStack() and propertiesPage one into
    // propertiesStack(). The nqwin row, 2 and 1, expects the self-drawn canvas with its own panel;
    // the nqui row, 0 and 0, expects the DuiLib canvas while the property stack stays on the form
    // editor's page.
    void designPageFollowsTheBackEnd_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("propertiesPage");
        QTest::newRow("no project") << QString() << 1 << 0;
        QTest::newRow("win32") << "win32" << 1 << 0;
        QTest::newRow("nqwin") << "nqwin" << 2 << 1;
        QTest::newRow("nqui") << "nqui" << 0 << 0;
    }
    void designPageFollowsTheBackEnd()
    {
        QFETCH(QString, backend);
        QFETCH(int, page);
        QFETCH(int, propertiesPage);
        QTemporaryDir folder;
        WindowUnderTest window;
        // The "no project" row has an empty back end and creates nothing, so it shows what the
        // window falls back to, the form canvas at index 1.
        if (!backend.isEmpty())
            QVERIFY(createProject(window.window.get(), folder.path(), QStringLiteral("项目"), backend));
        QVERIFY(showActive(window.window.get()));
        // Code is clicked first so that the next click really changes the tab. Clicking a tab that
        // is already current emits no currentChanged, and work hung on the switch would not run.
        clickCentralTab(window.window.get(), 0);
        QCOMPARE(window->centralTabs()->currentIndex(), 0);
        clickCentralTab(window.window.get(), 1);
        QCOMPARE(window->centralTabs()->currentIndex(), 1);
        QCOMPARE(window->designStack()->currentIndex(), page);
        // The canvas itself must end up with the focus, not the tab bar that was clicked.
        // designKeysFollowTheActiveProject depends on this when it sends Delete, Ctrl+Z and
        // Ctrl+S.
        QCOMPARE(QApplication::focusWidget(), window->designStack()->widget(page));
        QCOMPARE(window->propertiesStack()->currentIndex(), propertiesPage);
    }

    // Moves the focus from place to place and checks who gets the key. The component count tells
    // them apart: it drops when the design tab handled the key and stays when the focused widget
    // or the code tab kept it.
    void deleteKeysOnTheDesignTab()
    {
        WindowUnderTest window;
        QVERIFY(showActive(window.window.get()));
        DesignCanvas *canvas = window->designCanvas();
        ComponentWidget *first = canvas->addComponent(NQ::Button, QPoint(60, 80));
        ComponentWidget *second = canvas->addComponent(NQ::Button, QPoint(60, 160));
        QVERIFY(first && second);
        // The form's window plus the two buttons.
        QCOMPARE(canvas->components().size(), 3);

        // Two selected, the focus on the canvas: Delete takes both.
        canvas->selectComponent(first, false);
        // The second argument adds to the selection; false, as in the line before, replaces it.
        // Swapping the two calls' arguments would leave one button selected.
        canvas->selectComponent(second, true);
        canvas->setFocus();
        QTest::keyClick(canvas, Qt::Key_Delete);
        // Both buttons are gone and the form's window is left, as it was not part of the
        // selection.
        QCOMPARE(canvas->components().size(), 1);

        // Backspace does the same, and the keys belong to the design tab, not only to the canvas:
        // with the focus on the palette they delete too.
        for (const Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete}) {
            // New buttons are needed on each pass, because the key has just deleted the earlier
            // ones and the old pointers no longer refer to components on the canvas.
            first = canvas->addComponent(NQ::Button, QPoint(60, 80));
            second = canvas->addComponent(NQ::Button, QPoint(60, 160));
            canvas->selectComponent(first, false);
            canvas->selectComponent(second, true);
            window->formToolBox()->treeWidget()->setFocus();
            QTest::keyClick(window->formToolBox()->treeWidget(), key);
            QCOMPARE(canvas->components().size(), 1);
        }

        // One selected, the focus in a property line edit: the key edits the text.
        first = canvas->addComponent(NQ::Button, QPoint(60, 80));
        // Selecting it shows it in the property editor, whose rows appear with the next event turn.
        canvas->selectComponent(first, false);
        QCoreApplication::processEvents();
        const QString id = first->componentId();
        QLineEdit *edit = propertyLineEdit(window->propertyEditor(), id);
        QVERIFY2(edit, qPrintable(id));
        edit->setFocus();
        edit->setCursorPosition(0);
        QTest::keyClick(edit, Qt::Key_Delete);
        // Delete at position 0 removes the first character. For an id such as 按钮1, mid(1) is 钮1.
        QCOMPARE(edit->text(), id.mid(1));
        edit->end(false);
        QTest::keyClick(edit, Qt::Key_Backspace);
        // Backspace at the end then removes the last character. For 按钮1, of size 3, mid(1, 1)
        // leaves 钮. The count checked next shows that neither key reached the selected button.
        QCOMPARE(edit->text(), id.mid(1, id.size() - 2));
        QCOMPARE(canvas->components().size(), 2);

        // The component list with the focus keeps the key from the design tab.
        QTreeWidget *list = window->findChild<QDockWidget *>(QStringLiteral("ComponentListDock"))->findChild<QTreeWidget *>();
        // The dock may be tabbed behind another one, and a hidden widget cannot take the keyboard
        // focus, so it is raised before setFocus() on the list.
        window->findChild<QDockWidget *>(QStringLiteral("ComponentListDock"))->raise();
        canvas->selectComponent(first, false);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Backspace);
        QCOMPARE(canvas->components().size(), 2);

        // On the code tab the keys reach the editor.
        clickCentralTab(window.window.get(), 0);
        canvas->selectComponent(first, false);
        // The key goes to the window while the button is still selected on the hidden canvas. If
        // the design tab's key handling were active on the code tab too, the button would
        // disappear and the count would fall to 1.
        QTest::keyClick(window.window.get(), Qt::Key_Delete);
        QCOMPARE(canvas->components().size(), 2);
    }

    // The window has one Undo action for both code and design. The first half leaves the
    // self-drawn canvas nothing to undo and expects the editor to step back; the second half gives
    // both something to undo and expects only the canvas to act.
    void selfDrawnUndoFallsThroughToTheEditor()
    {
        QTemporaryDir folder;
        WindowUnderTest window;
        QVERIFY(createProject(window.window.get(), folder.path(), QStringLiteral("自绘"), QStringLiteral("nqwin")));
        QVERIFY(showActive(window.window.get()));
        clickCentralTab(window.window.get(), 0);
        CodeEditor *editor = currentEditorOf(window.window.get());
        QVERIFY(editor);
        // The text before the typed newline is what Undo has to bring back; the check after typing
        // makes sure there is a change to undo.
        const QString before = editor->toPlainText();
        editor->moveCursor(QTextCursor::End);
        typeText(editor, QStringLiteral("\n"));
        QVERIFY(editor->toPlainText() != before);

        clickCentralTab(window.window.get(), 1);
        NQWinDesignCanvas *canvas = window->nqwinCanvas();
        QVERIFY(canvas->hasFocus());
        // Empties the canvas history, whatever loading the project put there, so the Undo that
        // follows has nothing to take on the canvas even though the canvas has the focus.
        canvas->undoStack()->clear();
        window->findChild<QAction *>(QStringLiteral("actionUndo"))->trigger();
        QCOMPARE(editor->toPlainText(), before);

        // With something to undo the canvas takes the command.
        NQWinComponentWidget *item = canvas->addComponent(NQWin::Button, QPointF(20, 20), true);
        QVERIFY(item);
        // Counted after the button was added, so undoing that one step must give count - 1.
        const int count = canvas->components().size();
        // The editor gets a fresh change as well. Without it, an Undo that wrongly reached the
        // editor could go unnoticed, because there might be nothing there to take back.
        typeText(editor, QStringLiteral("\n"));
        const QString typed = editor->toPlainText();
        canvas->setFocus();
        window->findChild<QAction *>(QStringLiteral("actionUndo"))->trigger();
        QCOMPARE(canvas->components().size(), count - 1);
        QCOMPARE(editor->toPlainText(), typed);
    }

    // Three projects of three kinds open in one window: whichever is active, the design page shows
    // its canvas, and Delete, Ctrl+Z and Ctrl+S reach that canvas and leave the others alone.
    void designKeysFollowTheActiveProject()
    {
        QTemporaryDir folder;
        WindowUnderTest window;
        QVERIFY(showActive(window.window.get()));
        // Adds one component and leaves it selected, since Delete works on the selection. The skin
        // branch has no select call of its own: the Delete sent later must remove the new element,
        // so addElementAt has to leave it selected.
        const auto addOne = [&window](const QString &backend) {
            if (backend == QLatin1String("nqwin")) {
                NQWinComponentWidget *item = window->nqwinCanvas()->addComponent(NQWin::Button, QPointF(40, 60), true);
                window->nqwinCanvas()->selectComponent(item, false);
            } else if (backend == QLatin1String("nqui")) {
                window->duilibCanvas()->addElementAt(DuilibComponentWidget::typeFromTag(QStringLiteral("Button")), QPointF(30, 60));
            } else {
                window->designCanvas()->selectComponent(window->designCanvas()->addComponent(NQ::Button, QPoint(200, 200)), false);
            }
        };
        // The order, form, self-drawn, skin, is what the counted field in the table below indexes.
        const auto counts = [&window] {
            return QList<int>({window->designCanvas()->components().size(), window->nqwinCanvas()->components().size(),
                               static_cast<int>(window->duilibCanvas()->elements().size())});
        };
        // One row per kind of project. The canvas is kept as a plain QWidget pointer so one loop
        // can compare it with the stack page and the focus widget and send keys to it. A null
        // windowFile ends the row's checks after Delete.
        const struct
        {
            const char *name;
            const char *backend;
            QWidget *canvas;
            int counted;
            const char *windowFile;
        } projects[] = {
            {"表单", "win32", window->designCanvas(), 0, "ui/主窗口.nui"},
            {"自绘", "nqwin", window->nqwinCanvas(), 1, "ui/主窗口.nqwin"},
            {"皮肤", "nqui", window->duilibCanvas(), 2, nullptr},
        };
        // All three are created before the loop, so each pass runs with the other two open, and
        // the active one has to be chosen from the project tree rather than being the latest
        // created.
        for (const auto &project : projects)
            QVERIFY(createProject(window.window.get(), folder.path(), QString::fromUtf8(project.name), QString::fromUtf8(project.backend)));

        for (const auto &project : projects) {
            const QString name = QString::fromUtf8(project.name);
            // The recording presenter answers the context menu while the right click is being
            // handled, so the choice has to be set before the click.
            window.presenter->menuChoice = QStringLiteral("设为活动项目");
            rightClick(window->projectTree(), treeNode(window->projectTree(), name));
            QCOMPARE(window->projectManager()->currentProject().name, name);
            // Going to code and back makes the design page be chosen again for the newly active
            // project, and leaves the focus on its canvas.
            clickCentralTab(window.window.get(), 0);
            clickCentralTab(window.window.get(), 1);
            QCOMPARE(window->designStack()->currentWidget(), project.canvas);
            QCOMPARE(QApplication::focusWidget(), project.canvas);
            savePicture(window.window.get(), QStringLiteral("design_page_%1.png").arg(QString::fromUtf8(project.backend)));

            addOne(QString::fromUtf8(project.backend));
            const QList<int> before = counts();
            QTest::keyClick(project.canvas, Qt::Key_Delete);
            QList<int> expected = before;
            // Only the active project's entry goes down. With counts of 2, 1, 4 and counted 0 the
            // expected list is 1, 1, 4; comparing the whole list also shows that the other two
            // canvases were left alone.
            --expected[project.counted];
            QCOMPARE(counts(), expected);
            if (!project.windowFile)
                continue;

            // The skin keeps no undo history and is saved by its own canvas; the other two take
            // the window's Undo and Save.
            QTest::keyClick(project.canvas, Qt::Key_Z, Qt::ControlModifier);
            // One Undo takes back the Delete but not the adding before it. The new button is
            // therefore still on the canvas and not yet in the file, which is what makes the text
            // on disk change at the save.
            QCOMPARE(counts(), before);
            const QString file = folder.path() + QLatin1Char('/') + name + QLatin1Char('/') + QString::fromUtf8(project.windowFile);
            const QString saved = readAll(file);
            QTest::keyClick(project.canvas, Qt::Key_S, Qt::ControlModifier);
            // The file is polled, because the self-drawn canvas does its save at a later turn of
            // the event loop. A check right after the key could still read the old text.
            QTRY_VERIFY_WITH_TIMEOUT(readAll(file) != saved, TestTime::soon());
            // A cross-cast from the stored QWidget to the document interface that the canvas also
            // implements. It is reached for the form and the self-drawn canvas only, as the skin's
            // row has already left the loop body.
            QVERIFY(!dynamic_cast<DesignDocument *>(project.canvas)->isModified());
        }
    }

    // The toolbar has one set of alignment actions for the canvases. The two halves check that an
    // action goes to the canvas of the active project's back end, first with no project and then
    // with a self-drawn one.
    void alignmentFollowsTheBackEnd()
    {
        QTemporaryDir folder;
        WindowUnderTest window;
        // No project: the ".nui" canvas aligns.
        DesignCanvas *canvas = window->designCanvas();
        ComponentWidget *first = canvas->addComponent(NQ::Button, QPoint(60, 80));
        ComponentWidget *second = canvas->addComponent(NQ::Button, QPoint(200, 200));
        canvas->selectComponent(first, false);
        canvas->selectComponent(second, true);
        // Makes sure the buttons start out apart, placed at x 60 and 200, so that equal positions
        // afterwards can only come from the alignment.
        QVERIFY(first->pos().x() != second->pos().x());
        designToolAction(window.window.get(), QStringLiteral("左对齐"))->trigger();
        QCOMPARE(first->pos().x(), second->pos().x());

        // A self-drawn project: its canvas aligns, whichever page shows.
        QVERIFY(createProject(window.window.get(), folder.path(), QStringLiteral("自绘"), QStringLiteral("nqwin")));
        NQWinDesignCanvas *selfDrawn = window->nqwinCanvas();
        NQWinComponentWidget *a = selfDrawn->addComponent(NQWin::Button, QPointF(20, 20), true);
        NQWinComponentWidget *b = selfDrawn->addComponent(NQWin::Button, QPointF(120, 90), true);
        selfDrawn->selectComponent(a, false);
        selfDrawn->selectComponent(b, true);
        // The code tab is put in front on purpose: if the action went by the visible page instead
        // of the project, the self-drawn buttons would keep their different heights.
        window->centralTabs()->setCurrentIndex(0);
        QVERIFY(a->pos().y() != b->pos().y());
        designToolAction(window.window.get(), QStringLiteral("顶对齐"))->trigger();
        QCOMPARE(a->pos().y(), b->pos().y());
    }

    void closeAsksForModifiedDesigns_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("self-drawn") << "nqwin";
        QTest::newRow("DuiLib") << "nqui";
    }
    // Sends close events straight to one window. Calling close() would hide the window once it
    // accepted; a sent event only reports the answer, so the same window can be asked three times:
    // unmodified, cancelled and saved.
    void closeAsksForModifiedDesigns()
    {
        QFETCH(QString, backend);
        QTemporaryDir folder;
        WindowUnderTest window;
        QVERIFY(createProject(window.window.get(), folder.path(), QStringLiteral("项目"), backend));
        // A DuiLib project keeps its window in an .xml file, a self-drawn one in a .nqwin file;
        // the base name is the same.
        const QString windowFile = folder.path() + QStringLiteral("/项目/ui/主窗口.") + (backend == QLatin1String("nqui") ? "xml" : "nqwin");
        const QString saved = readAll(windowFile);
        // The text as created is the baseline of the later comparisons: unchanged after the
        // cancelled close, different after the saved one.
        QVERIFY(!saved.isEmpty());
        // The editors are saved, and a design just loaded counts as saved: closing asks nothing.
        QVERIFY(!currentEditorOf(window.window.get())->document()->isModified());
        // A QCloseEvent starts out accepted, so isAccepted() stays true unless the window's close
        // handling ignores it. The empty call list shows that it was accepted without a question.
        QCloseEvent nothingToAsk;
        QApplication::sendEvent(window.window.get(), &nothingToAsk);
        QVERIFY(nothingToAsk.isAccepted());
        QVERIFY(window.presenter->calls.isEmpty());
        if (backend == QLatin1String("nqui")) {
            window->duilibCanvas()->addElementAt(DuilibComponentWidget::typeFromTag(QStringLiteral("Button")), QPointF(30, 60));
            QVERIFY(window->duilibCanvas()->isModified());
        } else {
            QVERIFY(window->nqwinCanvas()->addComponent(NQWin::Button, QPointF(20, 20), true));
            QVERIFY(window->nqwinCanvas()->isModified());
        }

        // "取消" keeps the window and writes nothing; "保存" writes the design.
        window.presenter->answers = {QMessageBox::Cancel, QMessageBox::Save};
        QCloseEvent cancelled;
        QApplication::sendEvent(window.window.get(), &cancelled);
        QVERIFY(!cancelled.isAccepted());
        QCOMPARE(window.presenter->calls.last().title, QStringLiteral("保存更改"));
        QCOMPARE(window.presenter->calls.last().text, QStringLiteral("项目有未保存的更改。\n是否保存?"));
        QCOMPARE(readAll(windowFile), saved);
        QCloseEvent accepted;
        QApplication::sendEvent(window.window.get(), &accepted);
        QVERIFY(accepted.isAccepted());
        QVERIFY(readAll(windowFile) != saved);
        // The mark to look for depends on the format: the tag <Button in the skin, the text 按钮 in
        // the self-drawn file. Occurrences are compared by count, since the new project's file may
        // already contain some.
        const QString added = backend == QLatin1String("nqui") ? QStringLiteral("<Button") : QStringLiteral("按钮");
        QVERIFY(readAll(windowFile).count(added) > saved.count(added));
    }

    // Leaving the design through onSwitchToCode() writes the form to its file. No answer is queued
    // here, and the save shows in three ways: the modified mark goes, tab 0 is current, and the
    // file holds the new button's id.
    void switchingToCodeSavesTheNuiDocument()
    {
        QTemporaryDir folder;
        WindowUnderTest window;
        QVERIFY(createProject(window.window.get(), folder.path(), QStringLiteral("表单"), QStringLiteral("win32")));
        DesignCanvas *canvas = window->designCanvas();
        const QString path = folder.path() + QStringLiteral("/表单/ui/主窗口.nui");
        // Creating the project has already loaded its main window into the canvas; without a path
        // the switch would have no file to write to.
        QCOMPARE(canvas->currentFilePath(), path);
        QVERIFY(canvas->addComponent(NQ::Button, QPoint(60, 80)));
        QVERIFY(canvas->isModified());
        window->onSwitchToCode();
        QVERIFY(!canvas->isModified());
        QCOMPARE(window->centralTabs()->currentIndex(), 0);
        QVERIFY(readAll(path).contains(QStringLiteral("按钮1")));
    }

    // Code and window belong together by base name: source/窗口2.nc goes with ui/窗口2.nui. The match
    // is made when the design page is opened, so each step opens a code file on the code tab and
    // then switches.
    void designPageLoadsTheWindowOfTheCurrentFile()
    {
        QTemporaryDir folder;
        WindowUnderTest window;
        QVERIFY(createProject(window.window.get(), folder.path(), QStringLiteral("表单"), QStringLiteral("win32")));
        const QString dir = folder.path() + QStringLiteral("/表单");
        DesignCanvas *canvas = window->designCanvas();
        const QString mainWindow = dir + QStringLiteral("/ui/主窗口.nui");
        // A copy of the main window's file gives the second window a design that can be loaded,
        // without writing the format by hand.
        QVERIFY(QFile::copy(mainWindow, dir + QStringLiteral("/ui/窗口2.nui")));
        writeFile(dir + QStringLiteral("/source/窗口2.nc"), QStringLiteral("// 窗口2\n"));
        writeFile(dir + QStringLiteral("/source/其他.nc"), QStringLiteral("// 其他\n"));

        // Back to the code tab before each file is opened, so that setting index 1 is a real
        // change and the design page looks again at the current file.
        window->centralTabs()->setCurrentIndex(0);
        window->openFileByPath(dir + QStringLiteral("/source/窗口2.nc"));
        window->centralTabs()->setCurrentIndex(1);
        QCOMPARE(canvas->currentFilePath(), dir + QStringLiteral("/ui/窗口2.nui"));
        // A file without a window of its name leaves the canvas as it is.
        window->centralTabs()->setCurrentIndex(0);
        window->openFileByPath(dir + QStringLiteral("/source/其他.nc"));
        window->centralTabs()->setCurrentIndex(1);
        QCOMPARE(canvas->currentFilePath(), dir + QStringLiteral("/ui/窗口2.nui"));
        // main.nc, globals.nc and constants.nc belong to the main window.
        window->centralTabs()->setCurrentIndex(0);
        window->openFileByPath(dir + QStringLiteral("/source/globals.nc"));
        window->centralTabs()->setCurrentIndex(1);
        // The canvas still held 窗口2 from the steps before, so getting the main window here shows
        // that a load took place and not just that nothing changed.
        QCOMPARE(canvas->currentFilePath(), mainWindow);
    }

    // Follows the self-drawn designer through two projects and then a close of them all: which
    // file the canvas holds, which palette sits in the dock, and that nothing is left over at the
    // end.
    void projectCommandsLoadAndClearTheDesigners()
    {
        QTemporaryDir folder;
        WindowUnderTest window;
        QVERIFY(createProject(window.window.get(), folder.path(), QStringLiteral("自绘"), QStringLiteral("nqwin")));
        const QString path = folder.path() + QStringLiteral("/自绘/ui/主窗口.nqwin");
        QCOMPARE(window->nqwinCanvas()->filePath(), path);
        QVERIFY(window->nqwinCanvas()->windowItem());
        // The form canvas must not claim a file of a self-drawn project, or a later save could
        // write a form there.
        QVERIFY(window->designCanvas()->currentFilePath().isEmpty());
        // The self-drawn palette in the dock: a double-click adds one item, selected.
        auto *dock = window->findChild<QDockWidget *>(QStringLiteral("ToolboxDock"));
        QCOMPARE(dock->widget(), static_cast<QWidget *>(window->nqwinToolBox()));
        const int before = window->nqwinCanvas()->components().size();
        // The palette's signal is emitted directly in place of a mouse double-click. This tests
        // the connection from the palette to the canvas, without depending on how the palette is
        // laid out.
        emit window->nqwinToolBox()->componentDoubleClicked(NQWin::Button);
        QCOMPARE(window->nqwinCanvas()->components().size(), before + 1);
        QCOMPARE(window->nqwinCanvas()->selectedItems().size(), 1);

        // A second self-drawn project: still one item per double-click.
        QVERIFY(createProject(window.window.get(), folder.path(), QStringLiteral("自绘二"), QStringLiteral("nqwin")));
        // If opening a project connected the palette to the canvas again, one double-click would
        // now add two items, and the count would be second + 2.
        const int second = window->nqwinCanvas()->components().size();
        emit window->nqwinToolBox()->componentDoubleClicked(NQWin::Label);
        QCOMPARE(window->nqwinCanvas()->components().size(), second + 1);

        // Closing every project without saving empties the designers and gives the form palette back.
        window.presenter->answers = {QMessageBox::Discard};
        window->onCloseAllProjects();
        QCOMPARE(window.presenter->calls.last().text,
                 QStringLiteral("以下文件有未保存的更改：\n  - NQ窗口界面\n\n是否保存这些更改？"));
        // The unsaved items are dropped together with the path and the modified mark. If the mark
        // stayed, a later close would ask about a design that is no longer there.
        QVERIFY(window->nqwinCanvas()->components().isEmpty());
        QVERIFY(window->nqwinCanvas()->filePath().isEmpty());
        QVERIFY(!window->nqwinCanvas()->isModified());
        QCOMPARE(dock->widget(), static_cast<QWidget *>(window->formToolBox()));
    }

    // Runs the form through a whole round: edit, close with save, empty canvas, reopen. The reopen
    // shows that what was written is a form that loads again.
    void closingAProjectAsksForItsFormDesign()
    {
        QTemporaryDir folder;
        WindowUnderTest window;
        QVERIFY(createProject(window.window.get(), folder.path(), QStringLiteral("表单"), QStringLiteral("win32")));
        DesignCanvas *canvas = window->designCanvas();
        const QString path = folder.path() + QStringLiteral("/表单/ui/主窗口.nui");
        QVERIFY(canvas->addComponent(NQ::Button, QPoint(60, 80)));
        window.presenter->answers = {QMessageBox::SaveAll};
        window->onCloseProject();
        QCOMPARE(window.presenter->calls.last().text,
                 QStringLiteral("以下文件有未保存的更改：\n  - 界面设计 (主窗口.nui)\n\n是否保存这些更改？"));
        // The canvas is empty by the time onCloseProject() returns, so the button's id in the file
        // proves that the save came before the clearing.
        QVERIFY(readAll(path).contains(QStringLiteral("按钮1")));
        QVERIFY(!window->projectManager()->hasProject());
        QVERIFY(canvas->components().isEmpty());
        QVERIFY(canvas->currentFilePath().isEmpty());

        // Reopened: the canvas shows the saved window again.
        QVERIFY(window->projectManager()->openProject(folder.path() + QStringLiteral("/表单/表单.nqproj")));
        QCOMPARE(canvas->currentFilePath(), path);
        QVERIFY(canvas->componentById(QStringLiteral("按钮1")));
        // Loading puts components on the canvas, and this must not leave the modified mark set, or
        // a project just opened would ask to be saved.
        QVERIFY(!canvas->isModified());
    }

    // Counts the <Button tags in the skin file through four closes. From a start of n the file
    // holds n after the cancelled close, n + 1 after the saved one, n + 2 after the close of all
    // projects, and still n + 2 after the edit dropped with Discard.
    void closingProjectsAsksForTheSkin()
    {
        QTemporaryDir folder;
        WindowUnderTest window;
        QVERIFY(createProject(window.window.get(), folder.path(), QStringLiteral("皮肤"), QStringLiteral("nqui")));
        const QString skin = folder.path() + QStringLiteral("/皮肤/ui/主窗口.xml");
        const int button = DuilibComponentWidget::typeFromTag(QStringLiteral("Button"));
        const int buttons = readAll(skin).count(QStringLiteral("<Button"));
        window->duilibCanvas()->addElementAt(button, QPointF(30, 60));
        // "取消" closes nothing; "全部保存" writes the skin before the project closes.
        window.presenter->answers = {QMessageBox::Cancel, QMessageBox::SaveAll};
        window->onCloseProject();
        QCOMPARE(window.presenter->calls.last().text,
                 QStringLiteral("以下文件有未保存的更改：\n  - 界面皮肤 (主窗口.xml)\n\n是否保存这些更改？"));
        QVERIFY(window->projectManager()->hasProject());
        QCOMPARE(readAll(skin).count(QStringLiteral("<Button")), buttons);
        window->onCloseProject();
        QVERIFY(!window->projectManager()->hasProject());
        QCOMPARE(readAll(skin).count(QStringLiteral("<Button")), buttons + 1);

        // Closing all projects writes it as well.
        QVERIFY(window->projectManager()->openProject(folder.path() + QStringLiteral("/皮肤/皮肤.nqproj")));
        window->duilibCanvas()->addElementAt(button, QPointF(30, 60));
        window.presenter->answers = {QMessageBox::SaveAll};
        window->onCloseAllProjects();
        QVERIFY(!window->projectManager()->hasProject());
        QCOMPARE(readAll(skin).count(QStringLiteral("<Button")), buttons + 2);

        // Edits dropped with "不保存" stay dropped: a later project's close does not write them.
        QVERIFY(window->projectManager()->openProject(folder.path() + QStringLiteral("/皮肤/皮肤.nqproj")));
        window->duilibCanvas()->addElementAt(button, QPointF(30, 60));
        window.presenter->answers = {QMessageBox::Discard};
        window->onCloseAllProjects();
        QVERIFY(createProject(window.window.get(), folder.path(), QStringLiteral("表单"), QStringLiteral("win32")));
        // Taken before the window is closed: a skin still marked as modified after the Discard
        // would show up as one more question, or as one more tag in the file.
        const int questions = window.presenter->calls.size();
        QCloseEvent close;
        QApplication::sendEvent(window.window.get(), &close);
        QVERIFY(close.isAccepted());
        QCOMPARE(window.presenter->calls.size(), questions);
        QCOMPARE(readAll(skin).count(QStringLiteral("<Button")), buttons + 2);
    }

    // The window has one form canvas for the projects that use it. When a second form project
    // takes it over, the first one's unsaved design has to be written before the canvas is
    // reloaded, or the button would be lost.
    void anotherProjectTakesTheFormCanvasAfterSavingIt()
    {
        QTemporaryDir folder;
        WindowUnderTest window;
        QVERIFY(createProject(window.window.get(), folder.path(), QStringLiteral("甲"), QStringLiteral("win32")));
        DesignCanvas *canvas = window->designCanvas();
        QVERIFY(canvas->addComponent(NQ::Button, QPoint(60, 80)));
        QVERIFY(createProject(window.window.get(), folder.path(), QStringLiteral("乙"), QStringLiteral("win32")));
        QVERIFY(readAll(folder.path() + QStringLiteral("/甲/ui/主窗口.nui")).contains(QStringLiteral("按钮1")));
        QCOMPARE(canvas->currentFilePath(), folder.path() + QStringLiteral("/乙/ui/主窗口.nui"));
        // The id belongs to the first project's button. Finding it here would mean that the second
        // form was loaded on top of the old components instead of in their place.
        QVERIFY(!canvas->componentById(QStringLiteral("按钮1")));
        QVERIFY(!canvas->isModified());
    }

    // Checks the direction from canvas to list. The list is filled by hand so the test controls
    // which components have a row: the first at the top level, the second as its child, and the
    // third with none.
    void componentListFollowsTheCanvasSelection()
    {
        WindowUnderTest window;
        DesignCanvas *canvas = window->designCanvas();
        ComponentWidget *first = canvas->addComponent(NQ::Button, QPoint(60, 80));
        ComponentWidget *second = canvas->addComponent(NQ::Button, QPoint(60, 160));
        ComponentWidget *third = canvas->addComponent(NQ::Button, QPoint(60, 240));
        // Rows for the first two only, the second one nested.
        QTreeWidget *list = window->findChild<QDockWidget *>(QStringLiteral("ComponentListDock"))->findChild<QTreeWidget *>();
        list->clear();
        auto *row = new QTreeWidgetItem(list, {first->componentId()});
        // The component's id in the UserRole data of column 0 is what ties a row to its component
        // when the canvas selection is carried over.
        row->setData(0, Qt::UserRole, first->componentId());
        auto *nested = new QTreeWidgetItem(row, {second->componentId()});
        nested->setData(0, Qt::UserRole, second->componentId());
        // Counts the list's own selection signals. It has to stay 0: a signal would mean that the
        // list's handler could answer a change that came from the canvas by selecting there again.
        int listSignals = 0;
        connect(list, &QTreeWidget::itemSelectionChanged, list, [&listSignals] { ++listSignals; });

        canvas->selectComponent(first, false);
        canvas->selectComponent(third, true);
        // The second is selected last, after one without a row. The list then shows two of the
        // three selected, the nested row among them, and the property editor shows the component
        // selected last.
        canvas->selectComponent(second, true);
        QCOMPARE(list->selectedItems().size(), 2);
        QVERIFY(row->isSelected() && nested->isSelected());
        QCOMPARE(window->propertyEditor()->component(), second);

        // Deselecting clears the list and the property editor, without the list's own handler.
        canvas->clearSelection();
        QVERIFY(list->selectedItems().isEmpty());
        QCOMPARE(listSignals, 0);
        QVERIFY(!window->propertyEditor()->component());
    }

    // Both canvases ask for the command library with the same signal, so the dock is hidden again
    // in between; otherwise the second check would pass on the first signal's work.
    void commandLibraryHelpFromTheCanvases()
    {
        WindowUnderTest window;
        window->showWorkArea();
        auto *dock = window->findChild<QDockWidget *>(QStringLiteral("CommandLibDock"));
        dock->hide();
        emit window->designCanvas()->gotoCommandLibraryRequested(QStringLiteral("按钮"));
        // isHidden() looks at the dock's own state. isVisible() would also need the window itself
        // to be on screen.
        QVERIFY(!dock->isHidden());
        dock->hide();
        emit window->nqwinCanvas()->gotoCommandLibraryRequested(QStringLiteral("按钮"));
        QVERIFY(!dock->isHidden());
    }

    // Removes a window while the canvas shows it with unsaved edits. The canvas has to go back to
    // the main window's file and drop those edits, because writing them would bring the removed
    // file back.
    void removingTheShownWindowGoesBackToTheMainWindow()
    {
        QTemporaryDir folder;
        WindowUnderTest window;
        QVERIFY(createProject(window.window.get(), folder.path(), QStringLiteral("表单"), QStringLiteral("win32")));
        QVERIFY(window->projectManager()->addNewWindow(QStringLiteral("窗口2")));
        const QString dir = folder.path() + QStringLiteral("/表单");
        // Opening the window's code file shows its window.
        if (!QFileInfo::exists(dir + QStringLiteral("/source/窗口2.nc")))
            writeFile(dir + QStringLiteral("/source/窗口2.nc"), QStringLiteral("// 窗口2\n"));
        QVERIFY(window->openFileByPath(dir + QStringLiteral("/source/窗口2.nc")));
        DesignCanvas *canvas = window->designCanvas();
        QCOMPARE(canvas->currentFilePath(), dir + QStringLiteral("/ui/窗口2.nui"));
        // The main window's ids are taken for new names on the second window.
        QVERIFY(canvas->otherWindowIds.contains(QStringLiteral("主窗口")));
        QVERIFY(canvas->addComponent(NQ::Button, QPoint(60, 80)));
        // The button added just before makes the canvas modified, so switching away from it is a
        // moment at which an ordinary change of window would save.
        QVERIFY(window->projectManager()->removeWindowFile(QStringLiteral("窗口2")));
        QCOMPARE(canvas->currentFilePath(), dir + QStringLiteral("/ui/主窗口.nui"));
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("已切换至主窗口"));
        // The removed window's edits are not written back.
        QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/ui/窗口2.nui")) || !readAll(dir + QStringLiteral("/ui/窗口2.nui")).contains(QStringLiteral("按钮")));
    }

    // Ctrl+S on the design page writes the design the user looks at (and the window's code when it
    // holds edits), says so, and leaves no mark behind.
    void saveOnTheDesignPageWritesTheDesign()
    {
        QTemporaryDir folder;
        WindowUnderTest window;
        QVERIFY(showActive(window.window.get()));
        QVERIFY(createProject(window.window.get(), folder.path(), QStringLiteral("表单"), QStringLiteral("win32")));
        const QString dir = folder.path() + QStringLiteral("/表单");
        CodeEditor *code = currentEditorOf(window.window.get());
        QVERIFY(code);
        code->setFocus();
        typeText(code, QStringLiteral("// 说明\n"));
        QVERIFY(code->document()->isModified());
        clickCentralTab(window.window.get(), 1);
        DesignCanvas *canvas = window->designCanvas();
        QVERIFY(canvas->addComponent(NQ::Button, QPoint(60, 80)));
        QVERIFY(canvas->addComponent(NQ::Label, QPoint(60, 160)));
        QVERIFY(window->windowTitle().startsWith(QStringLiteral("* ")));
        canvas->setFocus();
        QTest::keyClick(canvas, Qt::Key_S, Qt::ControlModifier);
        // The label was added after the button, so its id in the file shows that the design was
        // saved with the latest change.
        QVERIFY(readAll(dir + QStringLiteral("/ui/主窗口.nui")).contains(QStringLiteral("标签1")));
        QVERIFY(!canvas->isModified());
        QVERIFY(readAll(code->filePath()).contains(QStringLiteral("// 说明")));
        QVERIFY(!code->document()->isModified());
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("界面已保存: 主窗口.nui"));
        QVERIFY(!window->windowTitle().startsWith(QStringLiteral("* ")));
    }

    // The panel follows its component on the canvas: a drag moves the position rows, a rename
    // the header.
    void propertyPanelFollowsTheCanvas()
    {
        QTemporaryDir folder;
        WindowUnderTest window;
        QVERIFY(showFormProjectDesign(window.window.get(), folder.path()));
        DesignCanvas *canvas = window->designCanvas();
        ComponentWidget *button = canvas->addComponent(NQ::Button, QPoint(60, 80));
        QVERIFY(button);
        PropertyEditor *panel = window->propertyEditor();
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, Qt::NoModifier, viewportPointOf(canvas, button));
        QCOMPARE(panel->component(), button);
        QTRY_VERIFY(propertyRow(panel, QStringLiteral("x")));

        const QPoint from = viewportPointOf(canvas, button);
        const QPoint to = from + QPoint(40, 30);
        QTest::mousePress(canvas->viewport(), Qt::LeftButton, Qt::NoModifier, from);
        // Four moves lead from the press to the release. For the offset (40, 30) they are (10, 8),
        // (20, 15), (30, 23) and (40, 30), as QPoint rounds the quarters. Each event is built by
        // hand so that it carries the left button as held, which tells a drag from a plain move.
        for (int step = 1; step <= 4; ++step) {
            QMouseEvent move(QEvent::MouseMove, from + (to - from) * step / 4, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(canvas->viewport(), &move);
        }
        QTest::mouseRelease(canvas->viewport(), Qt::LeftButton, Qt::NoModifier, to);
        // Only the direction is fixed, not the exact distance. What matters follows: the x and y
        // rows show the same numbers as the component's properties.
        QVERIFY(button->componentProperty(QStringLiteral("x")).toInt() > 60);
        QCOMPARE(propertyRow(panel, QStringLiteral("x"))->value().toInt(), button->componentProperty(QStringLiteral("x")).toInt());
        QCOMPARE(propertyRow(panel, QStringLiteral("y"))->value().toInt(), button->componentProperty(QStringLiteral("y")).toInt());

        QLineEdit *name = propertyRow(panel, QStringLiteral("name"))->findChild<QLineEdit *>();
        QVERIFY(name);
        QTest::mouseClick(name, Qt::LeftButton);
        // Select all first, so the typed text replaces the old name; the newline at the end
        // commits the edit.
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        typeText(name, QStringLiteral("确定\n"));
        QCOMPARE(button->name(), QStringLiteral("确定"));
        // The header is looked for among the panel's labels by its text, so the test does not
        // depend on where the header sits in the panel.
        bool headerShowsIt = false;
        for (QLabel *label : panel->findChildren<QLabel *>())
            headerShowsIt = headerShowsIt || label->text() == QStringLiteral("确定");
        QVERIFY(headerShowsIt);
    }

    // The window selected, then another project: its document replaces the canvas's, and the
    // panel lets go of the freed window instead of editing it.
    void propertyPanelLetsGoOfAReplacedDocument()
    {
        QTemporaryDir folder;
        WindowUnderTest window;
        QVERIFY(showFormProjectDesign(window.window.get(), folder.path()));
        DesignCanvas *canvas = window->designCanvas();
        PropertyEditor *panel = window->propertyEditor();
        ComponentWidget *form = canvas->mainWindowComponent();
        // A point 60 to the right of and 10 below the form's top left corner, still inside the
        // form, so that the click selects the form itself.
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, Qt::NoModifier,
                          canvas->mapFromScene(form->sceneBoundingRect().topLeft() + QPointF(60, 10)));
        QCOMPARE(panel->component(), form);
        QVERIFY(createProject(window.window.get(), folder.path(), QStringLiteral("第二"), QStringLiteral("win32")));
        // Two end states are right: the panel shows nothing, or it shows a component of the new
        // document. The contains() check compares pointers without following them, so it can be
        // made even on a stale one. The wait allows for an update that comes with a later event
        // turn.
        QTRY_VERIFY_WITH_TIMEOUT(!panel->component() || canvas->components().contains(panel->component()),
                                 TestTime::soon());
        // Typing into whatever title row shows reaches a live component only.
        if (PropertyEditorWidget *title = propertyRow(panel, QStringLiteral("title"))) {
            if (QLineEdit *edit = title->findChild<QLineEdit *>()) {
                QTest::mouseClick(edit, Qt::LeftButton);
                typeText(edit, QStringLiteral("温度\n"));
            }
        }
    }

    // Deleting a window closes its code tab, asking about its unsaved edits as closing a tab does;
    // nothing writes the deleted file back.
    void deletingAWindowClosesItsCode()
    {
        QTemporaryDir folder;
        WindowUnderTest window;
        QVERIFY(showActive(window.window.get()));
        QVERIFY(createProject(window.window.get(), folder.path(), QStringLiteral("表单"), QStringLiteral("win32")));
        // The text answer is the name for the new window; the No is there for a question box the
        // command may ask.
        window.presenter->textAnswers = QStringList{QStringLiteral("win2")};
        window.presenter->answers = {QMessageBox::No};
        window->onAddNewWindow();
        const QString dir = folder.path() + QStringLiteral("/表单");
        QVERIFY(QFileInfo::exists(dir + QStringLiteral("/ui/win2.nui")));
        const QString code = dir + QStringLiteral("/source/win2.nc");
        if (!QFileInfo::exists(code))
            writeFile(code, QStringLiteral("// win2\n"));
        QVERIFY(window->openFileByPath(code));
        CodeEditor *editor = currentEditorOf(window.window.get());
        QCOMPARE(editor->filePath(), code);
        editor->setFocus();
        // The unsaved edit is what makes the deletion ask its second question; with a saved editor
        // there would be nothing to cancel.
        typeText(editor, QStringLiteral("// 改\n"));
        QTreeWidget *tree = window->projectTree();

        // Cancelled at the save question: the window and its tab stay.
        window.presenter->answers = {QMessageBox::Yes, QMessageBox::Cancel};
        window.presenter->menuChoice = QStringLiteral("删除窗口");
        rightClick(tree, treeNode(tree, QStringLiteral("win2")));
        QVERIFY(QFileInfo::exists(code));
        QVERIFY(window->editorTabs()->indexOf(editor) >= 0);

        // Closing the tab may delete the editor, at once or later. The QPointer turns null when
        // that happens, so the check after the deletion never uses a dangling pointer.
        QPointer<CodeEditor> guard(editor);
        window.presenter->answers = {QMessageBox::Yes, QMessageBox::Discard};
        window.presenter->menuChoice = QStringLiteral("删除窗口");
        rightClick(tree, treeNode(tree, QStringLiteral("win2")));
        QVERIFY(!QFileInfo::exists(code));
        QVERIFY(!guard || window->editorTabs()->indexOf(guard) < 0);
        // Ctrl+S goes to the window after its editor is gone. A save that still knew the old path
        // would create the file again.
        QTest::keyClick(window->window(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!QFileInfo::exists(code));
    }

    // On a full disk no save empties a file or says it saved: Ctrl+S on the code, on each of the
    // three designers and the project's save each leave every file as it was and say in a box
    // what failed; the editor and the form keep their unsaved marks.
    void savesOnAFullDiskKeepTheFilesAndSaySo()
    {
        QTemporaryDir folder;
        // Made after the folder and so destroyed before it: whatever filled the disk is dealt with
        // before the directory is removed.
        FullDisk disk(folder.path());
        qInfo("%s", disk.realDisk() ? "a full tmpfs" : "writes failed by the test hook");
        // Each name serves as both back end and project name, so the project of nqwin is
        // nqwin/nqwin.nqproj.
        const QStringList backends{QStringLiteral("win32"), QStringLiteral("nqwin"), QStringLiteral("nqui")};
        {
            // The projects need free space to be created, so a window of its own makes them and is
            // gone again before the snapshot is taken and the disk is filled.
            WindowUnderTest maker;
            for (const QString &backend : backends)
                QVERIFY(createProject(maker.window.get(), folder.path(), backend, backend));
        }
        // Maps each path to its bytes, so comparing two maps finds changed, missing and added
        // files alike. Hidden files are included to catch temporary files left by a failed save;
        // the .filler file is left out, as it belongs to the full disk and not to the projects.
        const auto files = [&folder] {
            QMap<QString, QByteArray> all;
            QDirIterator it(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                QFile file(path);
                if (!path.endsWith(QLatin1String("/.filler")) && file.open(QIODevice::ReadOnly))
                    all.insert(path, file.readAll());
            }
            return all;
        };
        const QMap<QString, QByteArray> before = files();
        QVERIFY(disk.fill());
        // The system's own text for "no space left", in the local encoding. The boxes have to
        // contain it, so that the user learns the reason and not just that the save failed.
        const QString full = QString::fromLocal8Bit(std::strerror(ENOSPC));
        // The box the user sees, as the window's presenter shows it, in a picture.
        const auto showBox = [](const WindowUnderTest &window, const RecordingPresenter::Call &call, const QString &picture) {
            // critical() blocks in an event loop of its own, so the timer is set before the call
            // and fires inside it. It takes the picture and ends the dialog, which lets critical()
            // return.
            QTimer::singleShot(0, [picture] {
                if (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                    savePicture(box, picture);
                    box->done(0);
                }
            });
            // A plain presenter shows a real box here; the window's own recording presenter only
            // notes the call.
            MainWindowPresenter().critical(window.window.get(), call.title, call.text);
            // The keys go to the window again, as when the user closed the box.
            QApplication::setActiveWindow(window.window.get());
            return QTest::qWaitForWindowActive(window.window.get());
        };
        // Returns an empty call when nothing was recorded, so a missing box fails as a text
        // comparison instead of calling last() on an empty list.
        const auto lastBox = [](const WindowUnderTest &window) {
            return window.presenter->calls.isEmpty() ? RecordingPresenter::Call() : window.presenter->calls.last();
        };

        for (const QString &backend : backends) {
            const QString dir = folder.path() + QLatin1Char('/') + backend;
            WindowUnderTest window;
            QVERIFY(showActive(window.window.get()));
            QVERIFY(window->projectManager()->openProject(dir + QLatin1Char('/') + backend + QStringLiteral(".nqproj")));
            clickCentralTab(window.window.get(), 1);
            // Drops whatever was recorded while the project was opened, so the wait further down
            // can end only with a box from the save.
            window.presenter->calls.clear();
            if (backend == QLatin1String("nqui")) {
                // The skin is written by its canvas's own Ctrl+S and before a build, both this call.
                QVERIFY(!window->duilibCanvas()->saveToFile(QString()));
            } else {
                // QGraphicsView is the common base of the two canvases, so the focus and key lines
                // below serve both.
                QGraphicsView *canvas = window->designCanvas();
                if (backend == QLatin1String("nqwin")) {
                    canvas = window->nqwinCanvas();
                    QVERIFY(window->nqwinCanvas()->addComponent(1, QPointF(60, 80), false));
                } else {
                    QVERIFY(window->designCanvas()->addComponent(NQ::Button, QPoint(60, 80)));
                }
                canvas->setFocus();
                QTest::keyClick(canvas, Qt::Key_S, Qt::ControlModifier);
            }
            // The self-drawn designer's save runs at the next turn of the event loop.
            QTRY_VERIFY(!window.presenter->calls.isEmpty());
            // A copy, because the recorded calls are cleared again before the next save.
            const RecordingPresenter::Call designBox = lastBox(window);
            QCOMPARE(designBox.title, QStringLiteral("错误"));
            // The text must hold the fixed start, the system's reason and the file. 主窗口. with its
            // dot fits the three formats, .nui, .nqwin and .xml.
            QVERIFY2(designBox.text.startsWith(QStringLiteral("无法保存文件: ")) && designBox.text.contains(full)
                         && designBox.text.contains(QStringLiteral("主窗口.")),
                     qPrintable(designBox.text));
            QVERIFY2(!window->statusBar()->currentMessage().contains(QStringLiteral("已保存")),
                     qPrintable(window->statusBar()->currentMessage()));
            QVERIFY(showBox(window, designBox, QStringLiteral("full_disk_design_%1.png").arg(backend)));
            // The form and the self-drawn canvas had a button added and must stay modified after
            // the failed save. The skin was not edited in this test, so nothing is asked of its
            // mark.
            if (backend == QLatin1String("win32"))
                QVERIFY(window->designCanvas()->isModified());
            if (backend == QLatin1String("nqwin"))
                QVERIFY(window->nqwinCanvas()->isModified());

            // The code save and Save all are tried in the form project only, where the design is
            // still unsaved from the step before.
            if (backend == QLatin1String("win32")) {
                clickCentralTab(window.window.get(), 0);
                CodeEditor *code = currentEditorOf(window.window.get());
                QVERIFY(code);
                code->setFocus();
                typeText(code, QStringLiteral("// 说明\n"));
                window.presenter->calls.clear();
                QTest::keyClick(code, Qt::Key_S, Qt::ControlModifier);
                const RecordingPresenter::Call codeBox = lastBox(window);
                QCOMPARE(codeBox.title, QStringLiteral("错误"));
                // The full text is compared here: the path with the platform's separators, a
                // full-width colon, then the system's reason.
                QCOMPARE(codeBox.text,
                         QStringLiteral("无法保存文件: %1：%2").arg(QDir::toNativeSeparators(code->filePath()), full));
                QVERIFY(code->document()->isModified());
                // The star at the start of the tab's title is the mark the user sees, checked
                // alongside the document's own modified flag.
                QVERIFY(window->editorTabs()->tabText(window->editorTabs()->indexOf(code)).startsWith(QLatin1Char('*')));
                QVERIFY2(!window->statusBar()->currentMessage().contains(QStringLiteral("已保存")),
                         qPrintable(window->statusBar()->currentMessage()));

                QVERIFY(showBox(window, codeBox, QStringLiteral("full_disk_save.png")));

                // Save all says why each could not be written and leaves the window unsaved.
                window.presenter->calls.clear();
                window->onSaveAll();
                QStringList boxes;
                // qAsConst keeps the range-for from detaching, and so copying, the shared Qt list.
                for (const RecordingPresenter::Call &call : qAsConst(window.presenter->calls))
                    boxes << call.title + QLatin1Char(' ') + call.text;
                // The code file and the design; the project record has no change to write.
                QVERIFY2(boxes.filter(full).size() == 2, qPrintable(boxes.join(QLatin1Char('\n'))));
                QVERIFY(window->windowTitle().startsWith(QStringLiteral("* ")));
                // Stricter than the check after a single save: the status bar may not contain 保存
                // in any message, so no wording of "saved" can slip through.
                QVERIFY2(!window->statusBar()->currentMessage().contains(QStringLiteral("保存")),
                         qPrintable(window->statusBar()->currentMessage()));
            }

            window.presenter->calls.clear();
            // Save all had no project change to write, but a direct saveProject() call still tries
            // to write the record, so it must report Failed and show a box of its own.
            QCOMPARE(window->projectManager()->saveProject(), NQ::SaveOutcome::Failed);
            const RecordingPresenter::Call projectBox = lastBox(window);
            QCOMPARE(projectBox.title, QStringLiteral("项目错误"));
            QVERIFY2(projectBox.text.startsWith(QStringLiteral("Failed to save project\n")) && projectBox.text.contains(full)
                         && projectBox.text.contains(backend + QStringLiteral(".nqproj")),
                     qPrintable(projectBox.text));
        }
        // Reached after the windows of the three passes are destroyed, so a file written while a
        // window was being torn down would show up as well.
        QCOMPARE(files(), before);
    }

private:
    // A member, so the directory outlives every window of the run; it is removed together with the
    // test object.
    QTemporaryDir m_settings;
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestCanvases)
#include "tst_canvases.moc"
