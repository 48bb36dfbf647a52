// A user's first project, on a real (virtual) screen: the welcome page, "新建项目" and its dialog,
// the explorer of the new project, a new code file from the 源代码 menu, renamed, typed into,
// then "关闭项目" with "全部保存"; components dropped on the design page and double-clicked in
// turn, code typed into their handlers with the completion list coming and going; a window renamed
// in the explorer and the project built. Every dialog, box and menu is shown and answered by mouse
// and keys. With NARVO_SCREENSHOTS set to a folder, pictures of each step are saved there.
#include "MainWindowFixture.h"

#include "CodeEditor.h"
#include "ComponentWidget.h"
#include "DesignCanvas.h"
#include "OutputPanel.h"
#include "PropertyEditor.h"
#include "PropertyEditorWidget.h"
#include "ProjectManager.h"
#include "TestTime.h"
#include "ToolBox.h"
#include "ToolchainDriver.h"
#include "WelcomeWidget.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCompleter>
#include <QDropEvent>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>

namespace {

QPushButton *buttonNamed(QWidget *parent, const QString &text)
{
    for (QPushButton *button : parent->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Shows what the window asks on the screen and answers it with the mouse and the keyboard.
class UserPresenter : public MainWindowPresenter
{
public:
    QString location;        // where the new project goes
    QStringList typed;       // answers of the text questions, in order
    QStringList buttons;     // the button to press in each question box, by its text
    QString menuEntry;       // the context-menu entry to click next
    QStringList menusSeen;   // every entry of every menu shown

    int execDialog(QDialog *dialog) override
    {
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog))
            return QDialog::Rejected;
        savePicture(dialog, QStringLiteral("newproject_dialog.png"));
        const QList<QLineEdit *> edits = dialog->findChildren<QLineEdit *>();
        QLineEdit *where = edits.at(1);
        QTest::mouseDClick(where, Qt::LeftButton);
        where->selectAll();
        typeText(where, location);
        QTest::mouseClick(buttonNamed(dialog, QStringLiteral("创建")), Qt::LeftButton);
        return dialog->result();
    }

    bool getText(QWidget *parent, const QString &title, const QString &label, const QString &text,
                 QString *result) override
    {
        QInputDialog dialog(parent);
        dialog.setWindowTitle(title);
        dialog.setLabelText(label);
        dialog.setTextValue(text);
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog) || typed.isEmpty())
            return false;
        auto *edit = dialog.findChild<QLineEdit *>();
        edit->selectAll();
        typeText(edit, typed.takeFirst());
        QTest::keyClick(edit, Qt::Key_Return);
        if (dialog.result() != QDialog::Accepted)
            return false;
        *result = dialog.textValue();
        return true;
    }

    QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                         QMessageBox::StandardButtons standardButtons,
                                         QMessageBox::StandardButton defaultButton) override
    {
        QMessageBox box(QMessageBox::Question, title, text, standardButtons, parent);
        box.setDefaultButton(defaultButton);
        const struct
        {
            QMessageBox::StandardButton button;
            const char *caption;
        } captions[] = {{QMessageBox::SaveAll, "全部保存"}, {QMessageBox::Discard, "不保存"},
                        {QMessageBox::Cancel, "取消"},     {QMessageBox::Yes, "是"},
                        {QMessageBox::No, "否"}};
        for (const auto &caption : captions) {
            if (QAbstractButton *button = box.button(caption.button))
                button->setText(QString::fromUtf8(caption.caption));
        }
        box.show();
        if (!QTest::qWaitForWindowExposed(&box) || buttons.isEmpty())
            return QMessageBox::Cancel;
        const QString wanted = buttons.takeFirst();
        for (QAbstractButton *button : box.buttons()) {
            if (button->text() == wanted) {
                QTest::mouseClick(button, Qt::LeftButton);
                return box.standardButton(button);
            }
        }
        return QMessageBox::Cancel;
    }

    QAction *execMenu(QMenu *menu, const QPoint &globalPos) override
    {
        menu->popup(globalPos);
        if (!QTest::qWaitForWindowExposed(menu))
            return nullptr;
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            menusSeen.append(action->text());
            if (action->text() == menuEntry)
                chosen = action;
        }
        menuEntry.clear();
        if (!chosen) {
            menu->close();
            return nullptr;
        }
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(chosen).center());
        return chosen;
    }

    void critical(QWidget *, const QString &title, const QString &text) override
    {
        problems.append(title + QLatin1Char(' ') + text);
    }
    void warning(QWidget *, const QString &title, const QString &text) override
    {
        problems.append(title + QLatin1Char(' ') + text);
    }
    QStringList problems;
};

QAction *actionNamed(const QList<QAction *> &actions, const QString &text)
{
    for (QAction *action : actions) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

void rightClickAt(QTreeWidget *tree, QTreeWidgetItem *item)
{
    tree->scrollToItem(item);
    const QPoint at = tree->visualItemRect(item).center();
    QTest::mouseClick(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    // A right button press reaches the view; the menu request follows as the system sends it.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(tree->viewport(), &event);
}

// A palette entry dragged onto the canvas and dropped at a point of its viewport; the dropped
// component, or null when the canvas refused it.
ComponentWidget *dropFromPalette(DesignCanvas *canvas, NQ::ComponentType type, const QPoint &at)
{
    const std::unique_ptr<QMimeData> data(ToolBox::makeDragData(type));
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas->viewport(), &move);
    QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas->viewport(), &drop);
    return drop.isAccepted() ? canvas->selectedComponents().value(0) : nullptr;
}

// A double click on a component as the display sends it to the window: press, release, press,
// release, which Qt turns into a double click.
void doubleClickComponent(DesignCanvas *canvas, ComponentWidget *component)
{
    QWidget *top = canvas->window();
    const QPoint at = canvas->viewport()->mapTo(top, canvas->mapFromScene(component->sceneBoundingRect().center()));
    QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
}

// Types text key by key where the display sends keys: the open completion list (which hands the
// editor what it does not take itself), else the editor. The events each key queued run before the
// next key, so the list opens and closes as it does for a person typing; no pause is needed, as
// the list opens and closes within the key's own handling.
void typeIntoEditor(CodeEditor *editor, const QString &text)
{
    for (const QChar c : text) {
        QWidget *popup = QApplication::activePopupWidget();
        typeText(popup ? popup : editor, QString(c));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// With NARVO_SCREENSHOTS set, the screen where the window stands, as a person sees it: the open
// completion list included, which a picture of the window alone leaves out.
void saveScreenPicture(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("NARVO_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    const QRect area = window->frameGeometry();
    window->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(QDir(folder).filePath(name));
}

} // namespace

class TestProjectWalkthrough : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        clearStore();
    }

    void firstProject()
    {
        QTemporaryDir folder;
        MainWindow window;
        UserPresenter *user = startNewProject(window, folder.path());
        QVERIFY(user);
        const QString dir = folder.path() + QStringLiteral("/MyProject");
        QTreeWidget *tree = window.projectTree();
        QCOMPARE(treeDump(tree),
                 QStringList({QStringLiteral("MyProject <project_root>"), QStringLiteral("  源代码"),
                              QStringLiteral("    globals.nc [全局变量] <source_file>"),
                              QStringLiteral("    constants.nc [全局常量] <source_file>"),
                              QStringLiteral("    main.nc <source_file>"), QStringLiteral("  窗口 <window_folder>"),
                              QStringLiteral("    主窗口 [主窗] <window_group>"), QStringLiteral("      主窗口.nui <window_file>")}));
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(50);
        savePicture(&window, QStringLiteral("explorer.png"));

        // A new code file from the 源代码 menu.
        user->typed = QStringList{QStringLiteral("helper")};
        user->menuEntry = QStringLiteral("新建代码文件...");
        rightClickAt(tree, treeNode(tree, QStringLiteral("源代码")));
        QVERIFY(user->menusSeen.contains(QStringLiteral("新建类文件...")));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(dir + QStringLiteral("/source/helper.nc")), TestTime::soon());
        auto *editor = qobject_cast<CodeEditor *>(window.editorTabs()->currentWidget());
        QCOMPARE(editor->filePath(), dir + QStringLiteral("/source/helper.nc"));

        // Renamed in the explorer; its tab follows.
        user->typed = QStringList{QStringLiteral("tools.nc")};
        user->menuEntry = QStringLiteral("重命名...");
        rightClickAt(tree, treeNode(tree, QStringLiteral("helper.nc")));
        QTRY_COMPARE_WITH_TIMEOUT(editor->filePath(), dir + QStringLiteral("/source/tools.nc"), TestTime::soon());
        QCOMPARE(window.editorTabs()->tabText(window.editorTabs()->indexOf(editor)), QStringLiteral("tools.nc"));

        // Typed into, then the project closed with "全部保存".
        window.centralTabs()->setCurrentIndex(0);
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        typeText(editor, QStringLiteral("整数 帮手数 = 1"));
        const QString typedText = editor->toPlainText();
        QVERIFY(editor->document()->isModified());
        user->buttons = QStringList{QStringLiteral("全部保存")};
        window.onCloseProject();
        QVERIFY(!window.projectManager()->hasProject());
        QVERIFY(typedText.contains(QStringLiteral("帮手数")));
        QCOMPARE(readAll(dir + QStringLiteral("/source/tools.nc")), typedText);
        QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/source/helper.nc")));
        QVERIFY(readAll(dir + QStringLiteral("/MyProject.nqproj")).contains(QStringLiteral("source/tools.nc")));
        QVERIFY2(user->problems.isEmpty(), qPrintable(user->problems.join(QLatin1Char('\n'))));
    }

    // Windows renamed and deleted in the explorer reach the project file at once: quitting with
    // nothing else to save leaves a project file that lists the windows on disk.
    void windowsDeletedInTheExplorerStayDeleted()
    {
        QTemporaryDir folder;
        MainWindow window;
        UserPresenter *user = startNewProject(window, folder.path());
        QVERIFY(user);
        const QString dir = folder.path() + QStringLiteral("/MyProject");
        QTreeWidget *tree = window.projectTree();

        // Two windows from the 窗口 folder's menu, neither opened for design.
        for (const QString &name : {QStringLiteral("设置"), QStringLiteral("登录")})
            QVERIFY(newWindowFromExplorer(window, user, name, false));
        user->typed = QStringList{QStringLiteral("选项")};
        user->menuEntry = QStringLiteral("重命名...");
        rightClickAt(tree, treeNode(tree, QStringLiteral("登录")));
        QTRY_VERIFY_WITH_TIMEOUT(treeNode(tree, QStringLiteral("选项")), TestTime::soon());
        user->buttons = QStringList{QStringLiteral("是")};
        user->menuEntry = QStringLiteral("删除窗口");
        rightClickAt(tree, treeNode(tree, QStringLiteral("设置")));
        QTRY_VERIFY_WITH_TIMEOUT(!treeNode(tree, QStringLiteral("设置")), TestTime::soon());
        QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/ui/设置.nui")));
        QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/source/设置.nc")));
        savePicture(&window, QStringLiteral("explorer_window_deleted.png"));

        // Quit by the 文件 menu; nothing is asked, as nothing is left unsaved.
        QVERIFY(chooseFromFileMenu(window, QStringLiteral("退出(&X)")));
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), TestTime::soon());
        QVERIFY2(user->problems.isEmpty(), qPrintable(user->problems.join(QLatin1Char('\n'))));
        const QJsonObject project = QJsonDocument::fromJson(readAll(dir + QStringLiteral("/MyProject.nqproj")).toUtf8()).object();
        QCOMPARE(project.value(QStringLiteral("windowFiles")).toVariant().toStringList(),
                 QStringList({QStringLiteral("ui/主窗口.nui"), QStringLiteral("ui/选项.nui")}));
        QVERIFY(!project.value(QStringLiteral("sourceFiles")).toVariant().toStringList().contains(QStringLiteral("source/设置.nc")));
        for (const QJsonValue &listed : project.value(QStringLiteral("windowFiles")).toArray())
            QVERIFY2(QFileInfo::exists(dir + QLatin1Char('/') + listed.toString()), qPrintable(listed.toString()));
    }

    // Each double-clicked component gets its own handler, also after the design page was left for
    // the code and came back: the second component's double click once went to the first one.
    void eachDoubleClickedComponentOpensItsOwnHandler()
    {
        QTemporaryDir folder;
        MainWindow window;
        UserPresenter *user = startNewProject(window, folder.path());
        QVERIFY(user);
        DesignCanvas *canvas = window.designCanvas();
        QTRY_COMPARE(window.centralTabs()->currentIndex(), 1);
        QVERIFY(canvas->isVisible());
        const QPointF client = canvas->clientAreaRect().topLeft();
        ComponentWidget *first = dropFromPalette(canvas, NQ::Button, canvas->mapFromScene(client + QPointF(40, 40)));
        ComponentWidget *second = dropFromPalette(canvas, NQ::Button, canvas->mapFromScene(client + QPointF(40, 120)));
        QVERIFY(first && second);
        QCOMPARE(first->componentName(), QStringLiteral("按钮1"));
        QCOMPARE(second->componentName(), QStringLiteral("按钮2"));
        QTabBar *pages = window.centralTabs()->tabBar();

        // The second button first, then, back on the design page, the first one, then the second
        // again, whose handler is found and not made twice.
        const struct
        {
            ComponentWidget *component;
            const char *status;
        } steps[] = {{second, "已在 main.nc 中为 按钮2 创建 单击 事件"},
                     {first, "已在 main.nc 中为 按钮1 创建 单击 事件"},
                     {second, "已定位到 按钮2.单击 事件"}};
        int shown = 0;
        for (const auto &step : steps) {
            if (window.centralTabs()->currentIndex() != 1)
                QTest::mouseClick(pages, Qt::LeftButton, Qt::NoModifier, pages->tabRect(1).center());
            QTRY_VERIFY(canvas->isVisible());
            doubleClickComponent(canvas, step.component);
            QTRY_COMPARE(window.centralTabs()->currentIndex(), 0);
            QCOMPARE(window.statusBar()->currentMessage(), QString::fromUtf8(step.status));
            CodeEditor *editor = currentEditorOf(&window);
            QVERIFY(editor);
            // The cursor stands in the handler of the component double-clicked (in its body when
            // it was made, before its header, blank lines above it aside, when it was found).
            const QString header = QStringLiteral("函数 %1.单击() {").arg(step.component->componentName());
            QTextBlock block = editor->textCursor().block();
            while (block.isValid() && block.text().trimmed().isEmpty())
                block = block.next();
            while (block.isValid() && !block.text().startsWith(QStringLiteral("函数 ")))
                block = block.previous();
            QVERIFY2(block.text() == header, qPrintable(editor->toPlainText() + QStringLiteral("\ncursor in line %1").arg(editor->textCursor().blockNumber() + 1)));
            QCOMPARE(editor->toPlainText().count(header), 1);
            QCOMPARE(step.component->eventHandlers().value(QStringLiteral("单击")), QStringLiteral("函数 %1.单击()").arg(step.component->componentName()));
            savePicture(&window, QStringLiteral("double_click_%1.png").arg(++shown));
        }
        QCOMPARE(first->eventHandlers().size(), 1);
        QVERIFY2(user->problems.isEmpty(), qPrintable(user->problems.join(QLatin1Char('\n'))));
    }

    // A closing bracket or quote typed over the one the editor put in, and an opening bracket
    // typed, while the completion list is open: the line keeps what was typed, and Return, which
    // the list would take, breaks the line.
    void typingOverAClosingBracketKeepsTheLine_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("lineBefore");  // the typed line once Return was pressed
        QTest::addColumn<QString>("lineAfter");   // the new line, blanks aside
        QTest::newRow("closing parenthesis") << QStringLiteral("整数 k = 到整数(文本框1.文本)")
                                             << QStringLiteral("整数 k = 到整数(文本框1.文本)") << QString();
        QTest::newRow("closing quote") << QStringLiteral("文本 t = \"文本框1\"") << QStringLiteral("文本 t = \"文本框1\"")
                                       << QString();
        QTest::newRow("opening parenthesis") << QStringLiteral("整数 m = 到整数(") << QStringLiteral("整数 m = 到整数(")
                                             << QStringLiteral(")");
    }

    void typingOverAClosingBracketKeepsTheLine()
    {
        QFETCH(QString, typed);
        QFETCH(QString, lineBefore);
        QFETCH(QString, lineAfter);
        QTemporaryDir folder;
        MainWindow window;
        UserPresenter *user = startNewProject(window, folder.path());
        QVERIFY(user);
        // The keys go to the active window.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        DesignCanvas *canvas = window.designCanvas();
        QTRY_COMPARE(window.centralTabs()->currentIndex(), 1);
        const QPointF client = canvas->clientAreaRect().topLeft();
        ComponentWidget *button = dropFromPalette(canvas, NQ::Button, canvas->mapFromScene(client + QPointF(40, 40)));
        QVERIFY(button);
        QVERIFY(dropFromPalette(canvas, NQ::TextBox, canvas->mapFromScene(client + QPointF(40, 120))));
        doubleClickComponent(canvas, button);
        QTRY_COMPARE(window.centralTabs()->currentIndex(), 0);
        CodeEditor *editor = currentEditorOf(&window);
        QVERIFY(editor);
        QTRY_VERIFY(editor->hasFocus());

        const int line = editor->textCursor().blockNumber();
        QAbstractItemView *popup = editor->completer()->popup();
        bool popupSeen = false;
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        for (int i = 0; i < typed.size(); ++i) {
            // The list open on the word before the last key, the bracket or quote.
            if (i == typed.size() - 1)
                saveScreenPicture(&window, QStringLiteral("typing_%1_list_open.png").arg(tag));
            typeIntoEditor(editor, typed.mid(i, 1));
            popupSeen = popupSeen || popup->isVisible();
        }
        QVERIFY(popupSeen);
        saveScreenPicture(&window, QStringLiteral("typed_before_return_%1.png").arg(tag));
        typeIntoEditor(editor, QStringLiteral("\n"));
        QVERIFY(!popup->isVisible());
        QCOMPARE(editor->textCursor().blockNumber(), line + 1);
        QCOMPARE(editor->document()->findBlockByNumber(line).text().trimmed(), lineBefore);
        QCOMPARE(editor->textCursor().block().text().trimmed(), lineAfter);
        savePicture(&window, QStringLiteral("typed_after_return_%1.png").arg(tag));
    }

    // A second window's handlers, for components of default names and of the user's own, made by
    // double-clicks; the window renamed and deleted in the explorer. Each F7 builds with the real
    // MinGW tool chain (an empty cache seeded by the prepared objects), so g++ compiles what the
    // generator makes of a renamed window and of a newly qualified handler.
    void aSecondWindowsHandlersBuildThroughRenameAndDelete()
    {
        QTemporaryDir folder;
        qputenv("TMPDIR", QFile::encodeName(folder.path()));
        qputenv("NARVO_OBJECT_CACHE", QFile::encodeName(folder.filePath(QStringLiteral("objects"))));
        if (qEnvironmentVariableIsEmpty("NARVO_OBJECT_SEED") && QFileInfo(QStringLiteral(PREPARED_OBJECTS)).isDir())
            qputenv("NARVO_OBJECT_SEED", PREPARED_OBJECTS);
        MainWindow window;
        UserPresenter *user = startNewProject(window, folder.path());
        QVERIFY(user);
        const QString dir = folder.path() + QStringLiteral("/MyProject");
        QTreeWidget *tree = window.projectTree();
        QTabBar *pages = window.centralTabs()->tabBar();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        // A handler typed with its window's name is the one a double-click finds.
        DesignCanvas *canvas = window.designCanvas();
        QTRY_COMPARE(window.centralTabs()->currentIndex(), 1);
        const QPointF mainClient = canvas->clientAreaRect().topLeft();
        ComponentWidget *mainButton = dropFromPalette(canvas, NQ::Button, canvas->mapFromScene(mainClient + QPointF(40, 40)));
        QVERIFY(mainButton);
        const QString mainButtonName = mainButton->componentName();
        QTreeWidgetItem *mainFile = treeNode(tree, QStringLiteral("main.nc"));
        QVERIFY(mainFile);
        tree->scrollToItem(mainFile);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(mainFile).center());
        QTest::mouseClick(pages, Qt::LeftButton, Qt::NoModifier, pages->tabRect(0).center());
        QTRY_COMPARE(window.centralTabs()->currentIndex(), 0);
        CodeEditor *mainCode = currentEditorOf(&window);
        QVERIFY(mainCode);
        QCOMPARE(mainCode->filePath(), dir + QStringLiteral("/source/main.nc"));
        QTest::mouseClick(mainCode->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));
        QTest::keyClick(mainCode, Qt::Key_End, Qt::ControlModifier);
        typeIntoEditor(mainCode, QStringLiteral("\n函数 主窗口.%1.单击() {").arg(mainButtonName));
        if (QWidget *popup = QApplication::activePopupWidget())
            QTest::keyClick(popup, Qt::Key_Escape);
        typeIntoEditor(mainCode, QStringLiteral("\n"));
        QTest::mouseClick(pages, Qt::LeftButton, Qt::NoModifier, pages->tabRect(1).center());
        QTRY_VERIFY(canvas->isVisible());
        doubleClickComponent(canvas, mainButton);
        QTRY_COMPARE(window.centralTabs()->currentIndex(), 0);
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("已定位到 %1.单击 事件").arg(mainButtonName));
        QCOMPARE(mainCode->textCursor().block().text(), QStringLiteral("函数 主窗口.%1.单击() {").arg(mainButtonName));
        QCOMPARE(mainCode->toPlainText().count(QStringLiteral(".单击()")), 1);

        // From the code page, 新建窗口 ▸ 是 shows the new window, not the main one.
        QTest::mouseClick(pages, Qt::LeftButton, Qt::NoModifier, pages->tabRect(0).center());
        QTRY_COMPARE(window.centralTabs()->currentIndex(), 0);
        QVERIFY(newWindowFromExplorer(window, user, QStringLiteral("设置窗口"), true));
        QTRY_COMPARE(window.centralTabs()->currentIndex(), 1);
        QCOMPARE(QFileInfo(canvas->currentFilePath()).fileName(), QStringLiteral("设置窗口.nui"));
        QCOMPARE(canvas->components().value(0)->componentName(), QStringLiteral("设置窗口"));
        QCoreApplication::processEvents();
        savePicture(&window, QStringLiteral("walk_1_new_window_from_code_page.png"));

        // Two buttons, the first named 确定按钮 in the property panel.
        const QPointF client = canvas->clientAreaRect().topLeft();
        ComponentWidget *ok = dropFromPalette(canvas, NQ::Button, canvas->mapFromScene(client + QPointF(40, 40)));
        ComponentWidget *other = dropFromPalette(canvas, NQ::Button, canvas->mapFromScene(client + QPointF(40, 120)));
        QVERIFY(ok && other);
        clickComponent(canvas, ok);
        QLineEdit *name = nullptr;
        QTRY_VERIFY((name = propertyNameEdit(window.propertyEditor())) && name->text() == ok->componentName());
        QTest::mouseClick(name, Qt::LeftButton);
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        typeText(name, QStringLiteral("确定按钮"));
        QTest::keyClick(name, Qt::Key_Return);
        QTRY_COMPARE(ok->componentName(), QStringLiteral("确定按钮"));
        const QString otherName = other->componentName();

        // Each double-click writes its handler into the window's code file.
        const QString code = dir + QStringLiteral("/source/设置窗口.nc");
        // The design page may load the window afresh when it comes back: components by name.
        for (const QString &component : {QStringLiteral("确定按钮"), otherName}) {
            if (window.centralTabs()->currentIndex() != 1)
                QTest::mouseClick(pages, Qt::LeftButton, Qt::NoModifier, pages->tabRect(1).center());
            QTRY_VERIFY(canvas->isVisible());
            QVERIFY2(componentNamed(canvas, component), qPrintable(component));
            doubleClickComponent(canvas, componentNamed(canvas, component));
            QTRY_COMPARE(window.centralTabs()->currentIndex(), 0);
            QCOMPARE(window.statusBar()->currentMessage(),
                     QStringLiteral("已在 设置窗口.nc 中为 %1 创建 单击 事件").arg(component));
            QCOMPARE(currentEditorOf(&window)->filePath(), code);
        }
        savePicture(&window, QStringLiteral("walk_2_handlers_made.png"));
        QString output = buildWithF7(window);
        QVERIFY2(output.contains(QStringLiteral("编译成功！")), qPrintable(output));
        QVERIFY(readAll(code).contains(QStringLiteral("函数 确定按钮.单击() {")));
        const QString mainText = readAll(dir + QStringLiteral("/source/main.nc"));
        QVERIFY2(mainText.contains(QStringLiteral("主窗口.%1.单击").arg(mainButtonName)), qPrintable(mainText));

        // Refused renames change nothing and say why: a name that is no name of the language, and
        // one whose code file would replace a file that exists.
        const QString stray = dir + QStringLiteral("/source/选项窗口.nc");
        QVERIFY(writeFile(stray, QStringLiteral("// 别的代码\n")));
        for (const QString &refused : {QStringLiteral("新 窗口"), QStringLiteral("选项窗口")}) {
            user->typed = QStringList{refused};
            user->menuEntry = QStringLiteral("重命名...");
            rightClickAt(tree, treeNode(tree, QStringLiteral("设置窗口")));
            QTRY_COMPARE_WITH_TIMEOUT(user->problems.size(), 1, TestTime::soon());
            QVERIFY2(user->problems.first().contains(refused == QStringLiteral("新 窗口") ? QStringLiteral("窗口名须是一个名称")
                                                                                          : stray),
                     qPrintable(user->problems.first()));
            user->problems.clear();
            QVERIFY(QFileInfo::exists(dir + QStringLiteral("/ui/设置窗口.nui")));
            QVERIFY(QFileInfo::exists(code));
        }
        QCOMPARE(readAll(stray), QStringLiteral("// 别的代码\n"));
        QVERIFY(QFile::remove(stray));

        // Renamed: the code file and its tab follow the window, and the project still builds.
        user->typed = QStringList{QStringLiteral("选项窗口")};
        user->menuEntry = QStringLiteral("重命名...");
        rightClickAt(tree, treeNode(tree, QStringLiteral("设置窗口")));
        QTRY_VERIFY_WITH_TIMEOUT(treeNode(tree, QStringLiteral("选项窗口")), TestTime::soon());
        const QString renamedCode = dir + QStringLiteral("/source/选项窗口.nc");
        QVERIFY(QFileInfo::exists(dir + QStringLiteral("/ui/选项窗口.nui")));
        QVERIFY(QFileInfo::exists(renamedCode));
        QVERIFY(!QFileInfo::exists(code));
        QCOMPARE(canvas->currentFilePath(), dir + QStringLiteral("/ui/选项窗口.nui"));
        QCOMPARE(currentEditorOf(&window)->filePath(), renamedCode);
        const QStringList sources = QJsonDocument::fromJson(readAll(dir + QStringLiteral("/MyProject.nqproj")).toUtf8())
                                        .object()
                                        .value(QStringLiteral("sourceFiles"))
                                        .toVariant()
                                        .toStringList();
        QVERIFY2(sources.contains(QStringLiteral("source/选项窗口.nc")) && !sources.contains(QStringLiteral("source/设置窗口.nc")),
                 qPrintable(sources.join(QLatin1Char(' '))));
        savePicture(&window, QStringLiteral("walk_3_renamed.png"));
        output = buildWithF7(window);
        QVERIFY2(output.contains(QStringLiteral("编译成功！")), qPrintable(output));
        const QString renamed = readAll(renamedCode);
        QVERIFY2(renamed.contains(QStringLiteral("函数 选项窗口.创建完毕() {")), qPrintable(renamed));
        QVERIFY2(renamed.contains(QStringLiteral("函数 %1.单击() {").arg(otherName)), qPrintable(renamed));

        // A double-click finds the handler it made before the rename.
        QTest::mouseClick(pages, Qt::LeftButton, Qt::NoModifier, pages->tabRect(1).center());
        QTRY_VERIFY(canvas->isVisible());
        QVERIFY(componentNamed(canvas, otherName));
        doubleClickComponent(canvas, componentNamed(canvas, otherName));
        QTRY_COMPARE(window.centralTabs()->currentIndex(), 0);
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("已定位到 %1.单击 事件").arg(otherName));
        CodeEditor *editor = currentEditorOf(&window);
        QCOMPARE(editor->filePath(), renamedCode);
        QCOMPARE(editor->textCursor().block().text(), QStringLiteral("函数 %1.单击() {").arg(otherName));
        QCOMPARE(editor->toPlainText().count(QStringLiteral("函数 %1.单击()").arg(otherName)), 1);
        savePicture(&window, QStringLiteral("walk_4_handler_found_after_rename.png"));

        // Deleted: its window file and code file go, and the project builds. Leaving the editor
        // for the explorer let the normaliser respace the handler's line, so its tab asks first.
        user->buttons = QStringList{QStringLiteral("是"), QStringLiteral("不保存")};
        user->menuEntry = QStringLiteral("删除窗口");
        rightClickAt(tree, treeNode(tree, QStringLiteral("选项窗口")));
        QTRY_VERIFY_WITH_TIMEOUT(!treeNode(tree, QStringLiteral("选项窗口")), TestTime::soon());
        QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/ui/选项窗口.nui")));
        QVERIFY(!QFileInfo::exists(renamedCode));
        user->buttons.clear();
        QCOMPARE(QDir(dir + QStringLiteral("/source")).entryList({QStringLiteral("*.nc")}),
                 QStringList({QStringLiteral("constants.nc"), QStringLiteral("globals.nc"), QStringLiteral("main.nc")}));
        output = buildWithF7(window);
        QVERIFY2(output.contains(QStringLiteral("编译成功！")), qPrintable(output));
        QVERIFY2(user->problems.isEmpty(), qPrintable(user->problems.join(QLatin1Char('\n'))));

        // 文件 ▸ 关闭所有项目: with nothing open, F5 builds nothing.
        QVERIFY(chooseFromFileMenu(window, QStringLiteral("关闭所有项目")));
        QTRY_VERIFY(!window.projectManager()->hasProject());
        window.outputPanel()->compileOutput()->clear();
        QTest::keyClick(&window, Qt::Key_F5);
        QTest::qWait(TestTime::quiet());
        QVERIFY(!window.isBuilding());
        window.outputPanel()->compileOutput()->flushQueuedLines();
        QCOMPARE(window.outputPanel()->compileOutput()->toPlainText(), QString());
        savePicture(&window, QStringLiteral("walk_5_all_closed_f5.png"));
    }

private:
    // An entry of the 文件 menu clicked as a user does: the menu bar, then the entry.
    static bool chooseFromFileMenu(MainWindow &window, const QString &entry)
    {
        QMenuBar *bar = window.menuBar();
        QAction *fileMenu = actionNamed(bar->actions(), QStringLiteral("文件(&F)"));
        if (!fileMenu || !fileMenu->menu())
            return false;
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(fileMenu).center());
        if (!QTest::qWaitForWindowExposed(fileMenu->menu()))
            return false;
        QAction *chosen = actionNamed(fileMenu->menu()->actions(), entry);
        if (!chosen)
            return false;
        QTest::mouseClick(fileMenu->menu(), Qt::LeftButton, Qt::NoModifier, fileMenu->menu()->actionGeometry(chosen).center());
        return true;
    }

    // F7 as the user presses it, on the window; the build's output once it has ended.
    static QString buildWithF7(MainWindow &window)
    {
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return QStringLiteral("the window did not become active");
        window.outputPanel()->compileOutput()->clear();
        QTest::keyClick(&window, Qt::Key_F7);
        if (!QTest::qWaitFor([&] { return !window.isBuilding(); }, TestTime::toolRun()))
            return QStringLiteral("the build did not end");
        window.outputPanel()->compileOutput()->flushQueuedLines();
        return window.outputPanel()->compileOutput()->toPlainText();
    }

    static ComponentWidget *componentNamed(DesignCanvas *canvas, const QString &name)
    {
        for (ComponentWidget *component : canvas->components()) {
            if (component->componentName() == name)
                return component;
        }
        return nullptr;
    }

    // A click on a component as the display sends it to the window.
    static void clickComponent(DesignCanvas *canvas, ComponentWidget *component)
    {
        QWidget *top = canvas->window();
        const QPoint at = canvas->viewport()->mapTo(top, canvas->mapFromScene(component->sceneBoundingRect().center()));
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    }

    // The line edit of the property panel's "name" row, when the panel shows one.
    static QLineEdit *propertyNameEdit(PropertyEditor *panel)
    {
        for (PropertyEditorWidget *row : panel->findChildren<PropertyEditorWidget *>()) {
            if (row->isVisible() && row->descriptor().name == QLatin1String("name"))
                return row->findChild<QLineEdit *>();
        }
        return nullptr;
    }

    static bool writeFile(const QString &path, const QString &text)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
    }

    // A new window from the explorer's 窗口 folder menu, the question whether to design it answered
    // as openForDesign says; true once the explorer lists it.
    static bool newWindowFromExplorer(MainWindow &window, UserPresenter *user, const QString &name, bool openForDesign)
    {
        QTreeWidget *tree = window.projectTree();
        user->typed = QStringList{name};
        user->buttons = QStringList{openForDesign ? QStringLiteral("是") : QStringLiteral("否")};
        user->menuEntry = QStringLiteral("新建窗口...");
        rightClickAt(tree, treeNode(tree, QStringLiteral("窗口")));
        return QTest::qWaitFor([&] { return treeNode(tree, name) != nullptr; }, TestTime::soon());
    }

    // The window shown on the welcome page, and "新建项目" clicked and answered: a project
    // "MyProject" in folder. The user who answers is returned; null when the window did not show
    // its welcome page or no project came of it (with what the user was told on the output). The
    // explorer is in front.
    UserPresenter *startNewProject(MainWindow &window, const QString &folder)
    {
        auto presenter = std::make_unique<UserPresenter>();
        UserPresenter *user = presenter.get();
        window.setPresenter(std::move(presenter));
        user->location = folder;
        window.resize(1400, 900);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window) || window.centralStack()->currentWidget() != window.welcomeWidget())
            return nullptr;
        savePicture(&window, QStringLiteral("welcome.png"));
        QTest::mouseClick(buttonNamed(window.welcomeWidget(), QStringLiteral("  新建项目")), Qt::LeftButton);
        if (!window.projectManager()->hasProject()) {
            qWarning("No project was made: %s", qPrintable(user->problems.join(QLatin1Char('\n'))));
            return nullptr;
        }
        // The explorer shares its place with other docks; its tab goes to the front.
        if (auto *dock = window.findChild<QDockWidget *>(QStringLiteral("ProjectExplorerDock")))
            dock->raise();
        return user;
    }

    QTemporaryDir m_settings;
};

QTEST_MAIN(TestProjectWalkthrough)
#include "tst_projectwalkthrough.moc"
