// A user's day in the environment, one scene per test function, on the real window as narvodesk
// starts it (Scenario.h): mouse and keys on its widgets, menu entries chosen as a click chooses
// them, programs built by its Compiler with MinGW-w64 and run under Wine. Each scene saves its key
// moments as pictures into output/SCENE/ of the build folder.
#include "Scenario.h"

#include "CodeEditor.h"
#include "ComponentWidget.h"
#include "DesignCanvas.h"
#include "ErrorListWidget.h"
#include "FramelessMainWindow.h"
#include "MainWindow.h"
#include "NQWinComponentWidget.h"
#include "NQWinDesignCanvas.h"
#include "NQWinToolBox.h"
#include "DuilibDesignCanvas.h"
#include "OutputPanel.h"
#include "PropertyEditor.h"
#include "PropertyEditorWidget.h"
#include "ProjectExplorerTree.h"
#include "ProjectManager.h"
#include "SettingsDialog.h"
#include "SyntaxColors.h"
#include "TestTime.h"
#include "ToolBox.h"
#include "WelcomeWidget.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QAbstractItemView>
#include <QCompleter>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>

using namespace Scenario;

namespace {

const QString guiKind = QStringLiteral("创建带有窗口界面的应用程序");
const QString standardWindow = QStringLiteral("标准窗口");
// A build on a loaded machine, with a cold object cache.
const int buildTimeout = TestTime::toolRun();

QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// "新建项目" on the welcome page (or in the file menu once the work area shows), answered with a
// window program of the window type (standard by default) named name in folder.
bool newProject(Environment &environment, const QString &folder, const QString &name, const QString &scene,
                const QString &windowType = standardWindow)
{
    MainWindow *window = environment.window();
    environment.user()->onDialog = [&](QDialog *dialog) {
        screenshot(dialog, scene, QStringLiteral("new-project-dialog"));
        fillNewProjectDialog(dialog, guiKind, windowType, name, folder);
        click(buttonByText(dialog, QStringLiteral("创建")));
    };
    if (window->centralStack()->currentWidget() == window->welcomeWidget())
        click(buttonByText(window->welcomeWidget(), QStringLiteral("新建项目")));
    else if (!chooseMenu(window, QStringLiteral("文件(&F)"), QStringLiteral("新建项目(&N)...")))
        return false;
    return window->projectManager()->hasProject()
           && window->projectManager()->currentProject().projectDir == folder + QLatin1Char('/') + name;
}

// The code page, as a click on its tab below the work area picks it.
void showCodePage(MainWindow *window)
{
    QTabBar *pages = window->centralTabs()->tabBar();
    QTest::mouseClick(pages, Qt::LeftButton, Qt::NoModifier, pages->tabRect(0).center());
}

// The editor tab of a file, null when none shows it.
CodeEditor *editorOf(MainWindow *window, const QString &path)
{
    for (int i = 0; i < window->editorTabs()->count(); ++i) {
        auto *editor = qobject_cast<CodeEditor *>(window->editorTabs()->widget(i));
        if (editor && QFileInfo(editor->filePath()).absoluteFilePath() == QFileInfo(path).absoluteFilePath())
            return editor;
    }
    return nullptr;
}

// The explorer's node of a file or project folder (its path), null when none.
QTreeWidgetItem *explorerNode(QTreeWidget *tree, const QString &path)
{
    QList<QTreeWidgetItem *> pending;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        pending.append(tree->topLevelItem(i));
    while (!pending.isEmpty()) {
        QTreeWidgetItem *item = pending.takeFirst();
        if (QDir::cleanPath(item->data(0, ProjectExplorerTree::PathRole).toString()) == QDir::cleanPath(path))
            return item;
        for (int i = 0; i < item->childCount(); ++i)
            pending.append(item->child(i));
    }
    return nullptr;
}

void clickNode(QTreeWidget *tree, QTreeWidgetItem *item)
{
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(item).center());
}

void doubleClickNode(QTreeWidget *tree, QTreeWidgetItem *item)
{
    tree->scrollToItem(item);
    doubleClick(tree->viewport(), tree->visualItemRect(item).center());
}

// The error list's first row of kind "错误", null when none.
QTreeWidgetItem *firstErrorRow(ErrorListWidget *list)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->text(0) == QStringLiteral("错误"))
            return list->topLevelItem(i);
    }
    return nullptr;
}

QString rowText(QTreeWidgetItem *row)
{
    if (!row)
        return QString();
    QStringList cells;
    for (int column = 0; column < row->columnCount(); ++column)
        cells.append(row->text(column));
    return cells.join(QLatin1Char('|'));
}

QString withoutBlanks(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// The file menu's recent entry whose text names name, chosen as a click chooses it.
bool openRecent(MainWindow *window, const QString &name)
{
    QAction *recent = menuAction(window, QStringLiteral("文件(&F)"), QStringLiteral("最近文件(&R)"));
    if (!recent || !recent->menu())
        return false;
    for (QAction *entry : recent->menu()->actions()) {
        if (entry->isVisible() && entry->text().contains(name)) {
            entry->trigger();
            return true;
        }
    }
    return false;
}

// How many pixels of an image have the colour (within a small distance).
int pixelsOf(const QImage &image, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (qAbs(pixel.red() - colour.red()) < 6 && qAbs(pixel.green() - colour.green()) < 6
                && qAbs(pixel.blue() - colour.blue()) < 6)
                ++count;
        }
    }
    return count;
}

} // namespace

class Scenes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        // Build folders and traces of the window stay inside the test's folder.
        const QString temporary = m_folder.filePath(QStringLiteral("tmp"));
        QDir().mkpath(temporary);
        qputenv("TMPDIR", QFile::encodeName(temporary));
    }

    // Scene 1: a form window program from the welcome page to its window under Wine: a button and
    // a label dropped from the palette, the label's text set in the property panel, the button's
    // click handler made by a double click and typed with completion, F5, the program's window
    // captured, clicked and closed with Alt+F4.
    void form()
    {
        const QString scene = QStringLiteral("form");
        endWineServer();
        SettingsScope settings;
        Environment environment;
        QVERIFY(environment.show());
        MainWindow *window = environment.window();
        screenshot(window, scene, QStringLiteral("1-welcome"));

        const QString name = QStringLiteral("问候窗口");
        QVERIFY(newProject(environment, m_folder.path(), name, scene));
        DesignCanvas *canvas = window->designCanvas();
        QCOMPARE(window->centralTabs()->currentIndex(), 1);
        QCOMPARE(window->designStack()->currentWidget(), static_cast<QWidget *>(canvas));
        ComponentWidget *form = canvas->mainWindowComponent();
        QVERIFY(form);
        QCOMPARE(form->name(), QStringLiteral("主窗口"));
        screenshot(window, scene, QStringLiteral("2-designer"));

        // A button and a label from the palette, dropped into the window's client area.
        const QPointF client = canvas->clientAreaRect().topLeft();
        const auto dropKind = [&](NQ::ComponentType type, const QPointF &clientPoint) -> ComponentWidget * {
            const std::unique_ptr<QMimeData> data(ToolBox::makeDragData(type));
            if (!dropOnCanvas(canvas, *data, canvas->mapFromScene(client + clientPoint)))
                return nullptr;
            return canvas->selectedComponents().value(0);
        };
        ComponentWidget *button = dropKind(NQ::Button, QPointF(40, 40));
        QVERIFY(button);
        ComponentWidget *label = dropKind(NQ::Label, QPointF(40, 120));
        QVERIFY(label);
        QCOMPARE(button->name(), QStringLiteral("按钮1"));
        QCOMPARE(label->name(), QStringLiteral("标签1"));

        // The label's text, typed into its row of the property panel.
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, Qt::NoModifier,
                          canvas->mapFromScene(label->sceneBoundingRect().center()));
        QCOMPARE(window->propertyEditor()->component(), label);
        // The label's rows show once the panel has laid them out.
        const auto textRow = [window]() -> QLineEdit * {
            for (PropertyEditorWidget *editor : window->propertyEditor()->findChildren<PropertyEditorWidget *>()) {
                if (editor->isVisible() && editor->descriptor().name == QLatin1String("text"))
                    return editor->findChild<QLineEdit *>();
            }
            return nullptr;
        };
        QTRY_VERIFY(textRow());
        QLineEdit *textEdit = textRow();
        QTest::mouseClick(textEdit, Qt::LeftButton);
        QTest::keyClick(textEdit, Qt::Key_A, Qt::ControlModifier);
        typeText(textEdit, QStringLiteral("等待点击\n"));
        QCOMPARE(label->componentProperty(QStringLiteral("text")).toString(), QStringLiteral("等待点击"));
        screenshot(window, scene, QStringLiteral("3-designed"));

        // Ctrl+S on the design page writes the design and says which file.
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, Qt::NoModifier,
                          canvas->mapFromScene(label->sceneBoundingRect().center()));
        QTest::keyClick(canvas->viewport(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!canvas->isModified());
        QFile design(canvas->currentFilePath());
        QVERIFY(design.open(QIODevice::ReadOnly));
        const QString saved = QString::fromUtf8(design.readAll());
        QVERIFY(saved.contains(QStringLiteral("按钮1")) && saved.contains(QStringLiteral("等待点击")));
        QCOMPARE(QFileInfo(design).fileName(), QStringLiteral("主窗口.nui"));

        // The button's double click: the code page at its new handler.
        doubleClick(canvas->viewport(), canvas->mapFromScene(button->sceneBoundingRect().center()));
        QCOMPARE(window->centralTabs()->currentIndex(), 0);
        CodeEditor *editor = window->currentEditor();
        QVERIFY(editor);
        QCOMPARE(QFileInfo(editor->filePath()).fileName(), QStringLiteral("main.nc"));
        const int header = editor->textCursor().block().previous().text().indexOf(QStringLiteral("按钮1.单击"));
        QVERIFY2(header >= 0, qPrintable(editor->toPlainText()));
        screenshot(window, scene, QStringLiteral("4-handler"));

        // 标签1. typed slowly, the popup coming and going between the keys: the line stays as
        // typed. Then the member list; 标 narrows it, Return takes 标题.
        editor->setFocus();
        const QString indent = editor->textCursor().block().text();
        for (const QChar c : QStringLiteral("标签1.")) {
            QWidget *target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : editor;
            typeText(target, QString(c));
            // The user waits for the list each key opens before typing the next.
            QTRY_VERIFY_WITH_TIMEOUT(editor->completer()->popup()->isVisible(), TestTime::soon());
        }
        QCOMPARE(editor->textCursor().block().text(), indent + QStringLiteral("标签1."));
        QWidget *popup = editor->completer()->popup();
        QTRY_VERIFY(popup->isVisible());
        typeText(editor, QStringLiteral("标"));
        QVERIFY(popup->isVisible());
        screenshot(window, scene, QStringLiteral("5-completion"));
        typeText(editor, QStringLiteral("\n"));
        QVERIFY(!popup->isVisible());
        QVERIFY2(editor->textCursor().block().text().trimmed().startsWith(QStringLiteral("标签1.标题")),
                 qPrintable(editor->textCursor().block().text()));
        typeCode(editor, QStringLiteral(" = \"你好\""));
        QCOMPARE(editor->textCursor().block().text().trimmed(), QStringLiteral("标签1.标题 = \"你好\""));

        QTest::keyClick(editor, Qt::Key_F5);
        QVERIFY(window->isBuilding());
        QCOMPARE(window->outputPanel()->tabWidget()->currentIndex(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!window->isBuilding(), buildTimeout);
        const QString built = compileText(window);
        QVERIFY2(built.contains(QStringLiteral("开始编译...")) && built.contains(QStringLiteral("编译成功！")), qPrintable(built));
        screenshot(window, scene, QStringLiteral("6-built"));

        const ProgramWindow program = waitForProgramWindow(name, TestTime::programRun());
        QVERIFY2(program.isValid(), qPrintable(compileText(window)));
        const QImage before = captureProgramWindow(program);
        QVERIFY(!before.isNull());
        before.save(outputFolder(scene) + QStringLiteral("/7-program.png"));
        const QRect buttonRect = button->sceneBoundingRect().translated(-client).toRect();
        const QRect labelRect = label->sceneBoundingRect().translated(-client).toRect();
        QVERIFY(before.rect().contains(buttonRect) && before.rect().contains(labelRect));
        QVERIFY(clickProgramWindow(program, buttonRect.center()));
        QImage after;
        QTRY_VERIFY_WITH_TIMEOUT((after = captureProgramWindow(program)).copy(labelRect) != before.copy(labelRect), TestTime::soon());
        after.save(outputFolder(scene) + QStringLiteral("/8-program-clicked.png"));
        // Only the label changed: the rest of the window (the button aside, which shows its
        // press) is as it was.
        QImage unchangedBefore = before;
        QImage unchangedAfter = after;
        for (QImage *image : {&unchangedBefore, &unchangedAfter}) {
            QPainter painter(image);
            painter.fillRect(labelRect, Qt::black);
            painter.fillRect(buttonRect.adjusted(-4, -4, 4, 4), Qt::black);
        }
        QCOMPARE(unchangedAfter, unchangedBefore);

        QVERIFY(pressKeysOnProgramWindow(program, QStringLiteral("alt+F4")));
        QVERIFY2(waitForCompileText(window, QStringLiteral("程序已退出，退出码: 0"), TestTime::soon()), qPrintable(compileText(window)));
        QVERIFY(!programWindowShown(name));
        QVERIFY(environment.activate());
        screenshot(window, scene, QStringLiteral("9-exited"));
        endWineServer();
    }

    // Scene 2: a call of an undeclared name is marked while typing, F5 lists it with its file and
    // line, a double click leads to the line, and once mended F5 builds and runs the program.
    void errors()
    {
        const QString scene = QStringLiteral("errors");
        endWineServer();
        SettingsScope settings;
        Environment environment;
        QVERIFY(environment.show());
        MainWindow *window = environment.window();
        QCOMPARE(window->centralStack()->currentWidget(), static_cast<QWidget *>(window->welcomeWidget()));
        screenshot(window, scene, QStringLiteral("1-welcome"));

        QVERIFY2(newProject(environment, m_folder.path(), QStringLiteral("错误演示"), scene),
                 qPrintable(environment.user()->reported.join(QLatin1Char('\n'))));
        const QString mainFile = m_folder.filePath(QStringLiteral("错误演示/source/main.nc"));
        showCodePage(window);
        QCOMPARE(window->centralTabs()->currentIndex(), 0);
        CodeEditor *editor = window->currentEditor();
        QVERIFY(editor);
        QCOMPARE(QFileInfo(editor->filePath()).absoluteFilePath(), QFileInfo(mainFile).absoluteFilePath());

        // The main window's handler writes two lines and closes the window, so the program ends by
        // itself; its third line calls a name nothing declares.
        retype(editor, QStringLiteral("函数 主窗口.创建完毕() {\n输出(\"第一行\")\n未声明的命令(1)\n主窗口.关闭()\n"));
        QVERIFY2(editor->document()->blockCount() == 5, qPrintable(editor->toPlainText()));
        QCOMPARE(editor->document()->findBlockByNumber(2).text().trimmed(), QStringLiteral("未声明的命令(1)"));
        QTRY_VERIFY2(editor->diagnosticLines().contains(3), qPrintable(editor->toPlainText()));
        QVERIFY(!window->isBuilding());
        QVERIFY(compileText(window).isEmpty());
        screenshot(window, scene, QStringLiteral("2-live-diagnostic"));

        QTest::keyClick(editor, Qt::Key_F5);
        QTRY_VERIFY_WITH_TIMEOUT(!window->isBuilding(), buildTimeout);
        OutputPanel *panel = window->outputPanel();
        ErrorListWidget *list = panel->errorList();
        QCOMPARE(panel->tabWidget()->currentIndex(), 2);
        QTreeWidgetItem *row = firstErrorRow(list);
        QVERIFY2(row, qPrintable(compileText(window)));
        QCOMPARE(QFileInfo(row->text(1)).absoluteFilePath(), QFileInfo(mainFile).absoluteFilePath());
        QCOMPARE(row->text(2), QStringLiteral("3"));
        QVERIFY2(rowText(row).contains(QStringLiteral("未声明的命令")), qPrintable(rowText(row)));
        // The row is there for the eye too: the output dock leaves the list room for rows.
        QVERIFY(list->isVisible());
        QVERIFY2(list->viewport()->height() >= 2 * list->visualItemRect(row).height(),
                 qPrintable(QString::number(list->viewport()->height())));
        screenshot(window, scene, QStringLiteral("3-error-list"));

        // Away from the line, then the row's double click brings the cursor back to it.
        QTextCursor cursor = editor->textCursor();
        cursor.movePosition(QTextCursor::Start);
        editor->setTextCursor(cursor);
        list->scrollToItem(row);
        doubleClick(list->viewport(), list->visualItemRect(row).center());
        QCOMPARE(window->currentEditor(), editor);
        QCOMPARE(editor->textCursor().blockNumber() + 1, 3);
        QVERIFY(editor->hasFocus());

        // The line mended where the cursor is: its text selected and typed over.
        QTest::keyClick(editor, Qt::Key_Home);
        QTest::keyClick(editor, Qt::Key_End, Qt::ShiftModifier);
        typeText(editor, QStringLiteral("输出(\"修好了\")"));
        QCOMPARE(editor->document()->findBlockByNumber(2).text().trimmed(), QStringLiteral("输出(\"修好了\")"));
        screenshot(window, scene, QStringLiteral("4-mended"));

        QTest::keyClick(editor, Qt::Key_F5);
        QVERIFY2(waitForCompileText(window, QStringLiteral("程序已退出，退出码: 0"), buildTimeout + TestTime::programRun()),
                 qPrintable(compileText(window)));
        const QString output = compileText(window);
        QVERIFY2(output.contains(QStringLiteral("编译成功！")), qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("第一行")) && output.contains(QStringLiteral("修好了")), qPrintable(output));
        QVERIFY2(!firstErrorRow(list), qPrintable(rowText(firstErrorRow(list))));
        // The build wrote the line as the editor shows it once left, and left the editor unmodified.
        QVERIFY(readFile(mainFile).contains(QStringLiteral("输出 (\"修好了\")")));
        QVERIFY(!editor->document()->isModified());
        screenshot(window, scene, QStringLiteral("5-ran"));
        endWineServer();
    }

    // Scene 3: a project of the self-drawn and of the DuiLib back end each gets one component from
    // its palette, is saved, closed and reopened from the recent entries with the same document;
    // the self-drawn one is built and its window shown under Wine. The DuiLib one is not built
    // here: no DuiLib library exists for MinGW, and F7 says so.
    void designers()
    {
        const QString scene = QStringLiteral("designers");
        endWineServer();
        SettingsScope settings;
        Environment environment;
        QVERIFY(environment.show());
        MainWindow *window = environment.window();

        // The self-drawn window: a button from the self-drawn toolbox.
        const QString selfDrawnName = QStringLiteral("自绘窗口");
        QVERIFY(newProject(environment, m_folder.path(), selfDrawnName, scene, QStringLiteral("NQ窗口")));
        const QString selfDrawnFile = m_folder.filePath(selfDrawnName + QStringLiteral("/ui/主窗口.nqwin"));
        QCOMPARE(window->centralTabs()->currentIndex(), 1);
        NQWinDesignCanvas *canvas = window->nqwinCanvas();
        QCOMPARE(window->designStack()->currentWidget(), static_cast<QWidget *>(canvas));
        QVERIFY(canvas->windowItem());
        const int before = canvas->components().size();
        {
            const std::unique_ptr<QMimeData> data(NQWinToolBox::makeDragData(NQWinControlType::Button));
            const QPoint at = canvas->mapFromScene(canvas->windowItem()->mapToScene(QPointF(120, 120)));
            QVERIFY(dropOnCanvas(canvas, *data, at));
        }
        QCOMPARE(canvas->components().size(), before + 1);
        const QString buttonId = canvas->components().last()->id();
        QVERIFY(canvas->isModified());
        screenshot(window, scene, QStringLiteral("1-self-drawn-designed"));
        QVERIFY(chooseMenu(window, QStringLiteral("文件(&F)"), QStringLiteral("保存项目(&L)")));
        QTRY_VERIFY(!canvas->isModified());
        const QString savedSelfDrawn = readFile(selfDrawnFile);
        QVERIFY2(savedSelfDrawn.contains(buttonId), qPrintable(savedSelfDrawn));

        QVERIFY(chooseMenu(window, QStringLiteral("文件(&F)"), QStringLiteral("关闭项目(&J)")));
        QVERIFY(!window->projectManager()->hasProject());
        QVERIFY(openRecent(window, selfDrawnName));
        QCOMPARE(window->projectManager()->currentProject().name, selfDrawnName);
        QCOMPARE(window->nqwinCanvas()->components().size(), before + 1);
        QStringList reopenedIds;
        for (NQWinComponentWidget *item : window->nqwinCanvas()->components())
            reopenedIds.append(item->id());
        QVERIFY2(reopenedIds.contains(buttonId), qPrintable(reopenedIds.join(QLatin1Char(' '))));
        QCOMPARE(readFile(selfDrawnFile), savedSelfDrawn);
        screenshot(window, scene, QStringLiteral("2-self-drawn-reopened"));

        // Built and run: the program's window on the display, captured, closed with Alt+F4.
        QVERIFY(clickToolBarButton(window, window->debugAction()));
        QVERIFY(window->isBuilding());
        QTRY_VERIFY_WITH_TIMEOUT(!window->isBuilding(), buildTimeout);
        QVERIFY2(compileText(window).contains(QStringLiteral("编译成功！")), qPrintable(compileText(window)));
        const ProgramWindow program = waitForProgramWindow(selfDrawnName, TestTime::programRun());
        QVERIFY2(program.isValid(), qPrintable(compileText(window)));
        const QImage picture = captureProgramWindow(program);
        QVERIFY(!picture.isNull());
        picture.save(outputFolder(scene) + QStringLiteral("/3-self-drawn-program.png"));
        // The window's dark face (#202020) fills most of it; the button is drawn on it.
        QVERIFY2(pixelsOf(picture, QColor(0x20, 0x20, 0x20)) > picture.width() * picture.height() / 3,
                 qPrintable(QStringLiteral("%1x%2").arg(picture.width()).arg(picture.height())));
        screenshot(window, scene, QStringLiteral("4-self-drawn-running"));
        QVERIFY(pressKeysOnProgramWindow(program, QStringLiteral("alt+F4")));
        QVERIFY2(waitForCompileText(window, QStringLiteral("程序已退出，退出码: 0"), TestTime::soon()), qPrintable(compileText(window)));
        QVERIFY(environment.activate());

        // The DuiLib skin: a button dropped as its tag name.
        const QString skinName = QStringLiteral("皮肤窗口");
        QVERIFY(newProject(environment, m_folder.path(), skinName, scene, QStringLiteral("DUI窗口")));
        DuilibDesignCanvas *skin = window->duilibCanvas();
        QCOMPARE(window->designStack()->currentWidget(), static_cast<QWidget *>(skin));
        const QString skinFile = skin->currentFile();
        QVERIFY(!skinFile.isEmpty());
        const int elements = skin->elements().size();
        {
            QMimeData data;
            data.setText(QStringLiteral("Button"));
            QVERIFY(dropOnCanvas(skin, data, skin->mapFromScene(QPointF(60, 60))));
        }
        QCOMPARE(skin->elements().size(), elements + 1);
        screenshot(window, scene, QStringLiteral("5-skin-designed"));
        // "保存项目" does not write a skin, and the window's Ctrl+S is the code file's: the skin is
        // saved by the close question's "全部保存".
        environment.user()->answers = QStringList{QStringLiteral("全部保存")};
        QVERIFY(chooseMenu(window, QStringLiteral("文件(&F)"), QStringLiteral("关闭所有项目")));
        QVERIFY(!window->projectManager()->hasProject());
        QVERIFY2(environment.user()->asked.join(QLatin1Char('\n')).contains(QFileInfo(skinFile).fileName()),
                 qPrintable(environment.user()->asked.join(QLatin1Char('\n'))));
        const QString savedSkin = readFile(skinFile);
        QVERIFY2(savedSkin.contains(QStringLiteral("<Button")), qPrintable(savedSkin));
        QVERIFY(openRecent(window, skinName));
        QCOMPARE(window->projectManager()->currentProject().name, skinName);
        QCOMPARE(window->duilibCanvas()->elements().size(), elements + 1);
        QCOMPARE(readFile(skinFile), savedSkin);
        screenshot(window, scene, QStringLiteral("6-skin-reopened"));

        QVERIFY(clickToolBarButton(window, window->buildAction()));
        QTRY_VERIFY_WITH_TIMEOUT(!window->isBuilding(), buildTimeout);
        QTreeWidgetItem *refusal = firstErrorRow(window->outputPanel()->errorList());
        QVERIFY2(rowText(refusal).contains(QStringLiteral("NQ窗口（duilib）程序需要 duilib 库")), qPrintable(rowText(refusal)));
        screenshot(window, scene, QStringLiteral("7-skin-not-built"));
        endWineServer();
    }

    // Scene 4: two projects open, each with unsaved edits while the user switches between them;
    // "保存项目" writes both, "关闭所有项目" closes them, and after a new start the welcome page's
    // recent list opens both again with nothing lost.
    void projects()
    {
        const QString scene = QStringLiteral("projects");
        SettingsScope settings;
        const QString first = m_folder.filePath(QStringLiteral("项目甲"));
        const QString second = m_folder.filePath(QStringLiteral("项目乙"));
        const QString firstMain = first + QStringLiteral("/source/main.nc");
        const QString secondMain = second + QStringLiteral("/source/main.nc");
        const QString secondGlobals = second + QStringLiteral("/source/globals.nc");
        const QString firstText = QStringLiteral("函数 主窗口.创建完毕() {\n输出(\"甲\")\n");
        const QString secondText = QStringLiteral("函数 主窗口.创建完毕() {\n输出(\"乙\")\n");
        const QString globalsLine = QStringLiteral("变量 计数 = 0");
        QString firstExpected;
        QString secondExpected;
        QString globalsExpected;
        {
            Environment environment;
            QVERIFY(environment.show());
            MainWindow *window = environment.window();
            QVERIFY(newProject(environment, m_folder.path(), QStringLiteral("项目甲"), scene));
            QVERIFY(newProject(environment, m_folder.path(), QStringLiteral("项目乙"), scene));
            QCOMPARE(window->projectManager()->openProjectCount(), 2);
            showCodePage(window);
            QTreeWidget *tree = window->projectTree();

            // 乙 is active: its main.nc and its globals edited, nothing saved.
            CodeEditor *secondEditor = editorOf(window, secondMain);
            QVERIFY(secondEditor);
            retype(secondEditor, secondText);
            QTreeWidgetItem *globalsNode = explorerNode(tree, secondGlobals);
            QVERIFY2(globalsNode, qPrintable(QStringLiteral("no node for globals.nc")));
            doubleClickNode(tree, globalsNode);
            CodeEditor *globalsEditor = editorOf(window, secondGlobals);
            QVERIFY(globalsEditor);
            QCOMPARE(window->currentEditor(), globalsEditor);
            QTextCursor end = globalsEditor->textCursor();
            end.movePosition(QTextCursor::End);
            globalsEditor->setTextCursor(end);
            globalsEditor->setFocus();
            typeCode(globalsEditor, globalsLine);

            // To 甲 by a click on its project in the explorer; its main.nc edited too.
            QTreeWidgetItem *firstRoot = explorerNode(tree, first);
            QVERIFY(firstRoot);
            clickNode(tree, firstRoot);
            QCOMPARE(window->projectManager()->currentProject().name, QStringLiteral("项目甲"));
            QTreeWidgetItem *firstMainNode = explorerNode(tree, firstMain);
            QVERIFY(firstMainNode);
            doubleClickNode(tree, firstMainNode);
            CodeEditor *firstEditor = editorOf(window, firstMain);
            QVERIFY(firstEditor);
            QCOMPARE(window->currentEditor(), firstEditor);
            retype(firstEditor, firstText);
            screenshot(window, scene, QStringLiteral("1-first-edited"));

            // And back to 乙: its edits wait in their tabs, still unsaved.
            QTreeWidgetItem *secondRoot = explorerNode(tree, second);
            QVERIFY(secondRoot);
            clickNode(tree, secondRoot);
            QCOMPARE(window->projectManager()->currentProject().name, QStringLiteral("项目乙"));
            QVERIFY2(secondEditor->toPlainText().contains(QStringLiteral("\"乙\"")), qPrintable(secondEditor->toPlainText()));
            QVERIFY2(globalsEditor->toPlainText().contains(QStringLiteral("计数 = 0")), qPrintable(globalsEditor->toPlainText()));
            for (CodeEditor *editor : {firstEditor, secondEditor, globalsEditor})
                QVERIFY(editor->document()->isModified());
            screenshot(window, scene, QStringLiteral("2-both-unsaved"));

            QVERIFY(chooseMenu(window, QStringLiteral("文件(&F)"), QStringLiteral("保存项目(&L)")));
            QTRY_VERIFY(!firstEditor->document()->isModified() && !secondEditor->document()->isModified()
                        && !globalsEditor->document()->isModified());
            // What the editors hold (in the canonical form the editor gives every finished line)
            // is what reached the disk and must come back.
            firstExpected = firstEditor->toPlainText();
            secondExpected = secondEditor->toPlainText();
            globalsExpected = globalsEditor->toPlainText();
            QCOMPARE(withoutBlanks(firstExpected), withoutBlanks(firstText + QLatin1Char('}')));
            QCOMPARE(withoutBlanks(secondExpected), withoutBlanks(secondText + QLatin1Char('}')));
            QVERIFY(withoutBlanks(globalsExpected).endsWith(withoutBlanks(globalsLine)));
            QCOMPARE(readFile(firstMain), firstExpected);
            QCOMPARE(readFile(secondMain), secondExpected);
            QCOMPARE(readFile(secondGlobals), globalsExpected);
            screenshot(window, scene, QStringLiteral("3-saved"));

            QVERIFY(chooseMenu(window, QStringLiteral("文件(&F)"), QStringLiteral("关闭所有项目")));
            QCOMPARE(window->projectManager()->openProjectCount(), 0);
            QCOMPARE(window->editorTabs()->count(), 0);
            QVERIFY2(environment.user()->asked.isEmpty(), qPrintable(environment.user()->asked.join(QLatin1Char('\n'))));
            QVERIFY(environment.closeByTitleBar());
        }

        // A new start in the same settings: both projects in the welcome page's recent list.
        Environment environment;
        QVERIFY(environment.show());
        MainWindow *window = environment.window();
        QCOMPARE(window->centralStack()->currentWidget(), static_cast<QWidget *>(window->welcomeWidget()));
        QListWidget *recent = window->welcomeWidget()->recentList();
        QStringList rows;
        for (int i = 0; i < recent->count(); ++i)
            rows.append(recent->item(i)->text());
        screenshot(window, scene, QStringLiteral("4-recent-list"));
        QCOMPARE(recent->count(), 2);
        // 甲 by a double click on its row, then 乙 from the file menu's recent entries (the welcome
        // page makes way for the work area once a project is open).
        QListWidgetItem *firstRow = nullptr;
        for (int i = 0; i < recent->count() && !firstRow; ++i) {
            if (recent->item(i)->text().contains(QStringLiteral("项目甲")))
                firstRow = recent->item(i);
        }
        QVERIFY2(firstRow, qPrintable(rows.join(QLatin1Char('\n'))));
        recent->scrollToItem(firstRow);
        doubleClick(recent->viewport(), recent->visualItemRect(firstRow).center());
        QCOMPARE(window->projectManager()->openProjectCount(), 1);
        QAction *recentMenu = menuAction(window, QStringLiteral("文件(&F)"), QStringLiteral("最近文件(&R)"));
        QVERIFY(recentMenu && recentMenu->menu());
        QAction *secondEntry = nullptr;
        for (QAction *entry : recentMenu->menu()->actions()) {
            if (entry->isVisible() && entry->text().contains(QStringLiteral("项目乙")))
                secondEntry = entry;
        }
        QVERIFY(secondEntry);
        secondEntry->trigger();
        QCOMPARE(window->projectManager()->openProjectCount(), 2);
        CodeEditor *firstEditor = editorOf(window, firstMain);
        CodeEditor *secondEditor = editorOf(window, secondMain);
        QVERIFY(firstEditor && secondEditor);
        QCOMPARE(firstEditor->toPlainText(), firstExpected);
        QCOMPARE(secondEditor->toPlainText(), secondExpected);
        QCOMPARE(readFile(firstMain), firstExpected);
        QCOMPARE(readFile(secondMain), secondExpected);
        QCOMPARE(readFile(secondGlobals), globalsExpected);
        screenshot(window, scene, QStringLiteral("5-reopened"));
    }

    // Scene 5: the settings dialog changes the colour scheme and the editor font size; "确定"
    // reaches every open editor, and a new start in the same settings keeps both.
    void settings()
    {
        const QString scene = QStringLiteral("settings");
        SettingsScope settings;
        // A light scheme, plainly unlike the dark default.
        ColorScheme light;
        for (const ColorScheme &candidate : builtinColorSchemes()) {
            if (candidate.colors.backgroundColor.lightness() > 200) {
                light = candidate;
                break;
            }
        }
        QVERIFY(!light.name.isEmpty());
        const int fontSize = 17;
        const QString projectFile = m_folder.filePath(QStringLiteral("设置演示/设置演示.nqproj"));
        {
            Environment environment;
            QVERIFY(environment.show());
            MainWindow *window = environment.window();
            QVERIFY(newProject(environment, m_folder.path(), QStringLiteral("设置演示"), scene));
            showCodePage(window);
            QTreeWidget *tree = window->projectTree();
            QTreeWidgetItem *globals = explorerNode(tree, m_folder.filePath(QStringLiteral("设置演示/source/globals.nc")));
            QVERIFY(globals);
            doubleClickNode(tree, globals);
            QCOMPARE(window->editorTabs()->count(), 2);

            bool worked = false;
            QTimer::singleShot(0, window, [&] {
                auto *dialog = qobject_cast<SettingsDialog *>(QApplication::activeModalWidget());
                if (!dialog)
                    return;
                QListWidget *categories = dialog->categoryList();
                QTest::mouseClick(categories->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  categories->visualItemRect(categories->item(1)).center());
                QComboBox *schemes = nullptr;
                for (QComboBox *combo : dialog->findChildren<QComboBox *>()) {
                    if (combo->isVisible() && combo->findText(QStringLiteral("自定义")) >= 0)
                        schemes = combo;
                }
                if (!schemes)
                    return;
                schemes->setFocus();
                const int wanted = schemes->findText(light.name);
                while (schemes->currentIndex() < wanted)
                    QTest::keyClick(schemes, Qt::Key_Down);
                screenshot(dialog, scene, QStringLiteral("1-dialog-scheme"));
                QTest::mouseClick(categories->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  categories->visualItemRect(categories->item(0)).center());
                QSpinBox *size = nullptr;
                for (QSpinBox *spin : dialog->findChildren<QSpinBox *>()) {
                    if (spin->isVisible() && spin->maximum() == 72)
                        size = spin;
                }
                if (!size)
                    return;
                QTest::mouseDClick(size, Qt::LeftButton);
                QTest::keyClick(size, Qt::Key_A, Qt::ControlModifier);
                typeText(size, QString::number(fontSize));
                screenshot(dialog, scene, QStringLiteral("2-dialog-font"));
                worked = true;
                click(buttonByText(dialog, QStringLiteral("确定")));
            });
            QVERIFY(chooseMenu(window, QStringLiteral("工具(&T)"), QStringLiteral("设置(&S)...")));
            QVERIFY(worked);
            QVERIFY(!QApplication::activeModalWidget());

            for (int i = 0; i < window->editorTabs()->count(); ++i) {
                auto *editor = qobject_cast<CodeEditor *>(window->editorTabs()->widget(i));
                QVERIFY(editor);
                window->editorTabs()->setCurrentIndex(i);
                QCOMPARE(editor->font().pointSize(), fontSize);
                QCOMPARE(editor->palette().color(QPalette::Base), light.colors.backgroundColor);
                const QImage picture = editor->viewport()->grab().toImage();
                picture.save(outputFolder(scene) + QStringLiteral("/editor-%1.png").arg(i));
                QVERIFY2(pixelsOf(picture, light.colors.backgroundColor) > picture.width() * picture.height() / 2,
                         qPrintable(editor->filePath()));
            }
            screenshot(window, scene, QStringLiteral("3-editors"));
            QVERIFY(environment.closeByTitleBar());
        }

        // Started again in the same settings: the project from the recent list, its editor in the
        // chosen scheme and size.
        Environment environment;
        QVERIFY(environment.show());
        MainWindow *window = environment.window();
        QListWidget *recent = window->welcomeWidget()->recentList();
        QCOMPARE(recent->count(), 1);
        doubleClick(recent->viewport(), recent->visualItemRect(recent->item(0)).center());
        QCOMPARE(window->projectManager()->currentProject().name, QStringLiteral("设置演示"));
        showCodePage(window);
        CodeEditor *editor = window->currentEditor();
        QVERIFY(editor);
        QCOMPARE(editor->font().pointSize(), fontSize);
        QCOMPARE(editor->palette().color(QPalette::Base), light.colors.backgroundColor);
        const QImage picture = editor->viewport()->grab().toImage();
        QVERIFY(pixelsOf(picture, light.colors.backgroundColor) > picture.width() * picture.height() / 2);
        screenshot(window, scene, QStringLiteral("4-started-again"));
        QVERIFY(QFileInfo::exists(projectFile));
    }

private:
    QTemporaryDir m_folder;
};

QTEST_MAIN(Scenes)
#include "tst_scenes.moc"
