// Event handlers asked for on the designers' canvases, in the window offscreen: the window's code
// file made and added to the project, the handler appended or located, the cursor on its body and
// the handler recorded in the component's event map.
#include "FormDesignFixture.h"
#include "MainWindowFixture.h"

#include "CodeEditor.h"
#include "ComponentWidget.h"
#include "DesignCanvas.h"
#include "NQWinComponentWidget.h"
#include "NQWinDesignCanvas.h"
#include "ProjectManager.h"

#include <QMenu>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kWindowFileHeader = QStringLiteral("// 窗口 \"窗口2\" 的代码文件\n// 此文件在编译时会与主代码文件合并\n\n");

// A project 甲 whose main window is ui/主窗口.nui, with source/main.nc and the extra source entries.
QString writeWindowProject(const QString &dir, const QStringList &extraSources = {})
{
    QStringList sources{QStringLiteral("source/main.nc")};
    sources += extraSources;
    writeFile(dir + QStringLiteral("/source/main.nc"), QStringLiteral("函数 主函数() 整数 {\n    返回(0)\n}\n"));
    const QString project = dir + QStringLiteral("/甲.nqproj");
    writeFile(project, QStringLiteral("{\"name\":\"甲\",\"mainWindowFile\":\"ui/主窗口.nui\",\"sourceFiles\":[\"%1\"]}")
                           .arg(sources.join(QStringLiteral("\",\""))));
    return project;
}

// A project 甲 open in a window on the screen, its form designer showing a button of the window
// designed in the file windowFile (under the project folder).
struct ProjectWithAButton
{
    WindowUnderTest window;
    DesignCanvas *canvas = nullptr;
    ComponentWidget *button = nullptr;

    bool open(const QString &dir, const QString &windowFile, const QStringList &extraSources = {})
    {
        if (!window->projectManager()->openProject(writeWindowProject(dir, extraSources)) || !showOnScreen(window.window.get()))
            return false;
        canvas = showFormDesigner(window.window.get()).canvas;
        button = placeOnForm(canvas, NQ::Button, {60, 80});
        return canvas->saveToFile(dir + QLatin1Char('/') + windowFile);
    }
};

// A component of a kind inside the canvas's window, where the user would drop it.
ComponentWidget *place(DesignCanvas *canvas, NQ::ComponentType type)
{
    return placeOnForm(canvas, type, {60, 80});
}

void doubleClickOn(DesignCanvas *canvas, ComponentWidget *component)
{
    canvas->ensureVisible(component);
    const QPoint at = canvas->mapFromScene(component->sceneBoundingRect().center());
    QTest::mouseDClick(canvas->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Chooses an event in the canvas's own right-click menu of the component, as the user does.
void chooseEvent(DesignCanvas *canvas, ComponentWidget *component, const QString &event)
{
    std::unique_ptr<QMenu> menu(canvas->buildContextMenu(canvas->mapFromScene(component->sceneBoundingRect().center())));
    for (QAction *entry : menu->actions()) {
        if (entry->text() != QStringLiteral("事件") || !entry->menu())
            continue;
        for (QAction *eventEntry : entry->menu()->actions()) {
            if (eventEntry->text() == event) {
                eventEntry->trigger();
                return;
            }
        }
    }
    QFAIL("no such event in the menu");
}

QString statusText(MainWindow *window)
{
    return window->statusBar()->currentMessage();
}

// The text from the editor's cursor to the end of its line: where the user goes on typing.
QString restOfCursorLine(CodeEditor *editor)
{
    const QString text = editor->toPlainText();
    const int at = editor->textCursor().position();
    return text.mid(at, text.indexOf(QLatin1Char('\n'), at) - at);
}

} // namespace

class TestEventHandlerCreation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    }
    void init() { clearStore(); }

    // A button of a second window: its code file is made beside the others, added to the project
    // and shown; a second request only finds the handler again, also one written by hand.
    void secondWindowOfAProject()
    {
        QTemporaryDir folder;
        const QString dir = folder.path() + QStringLiteral("/甲");
        ProjectWithAButton project;
        QVERIFY(project.open(dir, QStringLiteral("ui/窗口2.nui")));
        WindowUnderTest &window = project.window;
        DesignCanvas *canvas = project.canvas;
        ComponentWidget *button = project.button;
        QCOMPARE(button->componentName(), QStringLiteral("按钮1"));
        const QString codeFile = dir + QStringLiteral("/source/窗口2.nc");
        QVERIFY(!QFile::exists(codeFile));

        doubleClickOn(canvas, button);
        QCOMPARE(readAll(codeFile), kWindowFileHeader);
        QVERIFY(window->projectManager()->currentProject().sourceFiles.contains(QStringLiteral("source/窗口2.nc")));
        QCOMPARE(window->centralTabs()->currentIndex(), 0);
        CodeEditor *editor = currentEditorOf(window.window.get());
        QVERIFY(editor);
        QCOMPARE(QFileInfo(editor->filePath()).canonicalFilePath(), QFileInfo(codeFile).canonicalFilePath());
        QCOMPARE(editor->toPlainText(), kWindowFileHeader + QStringLiteral("\n函数 按钮1.单击() {\n\t\n}\n"));
        QVERIFY(editor->document()->isModified());
        QCOMPARE(restOfCursorLine(editor), QString());
        QCOMPARE(editor->toPlainText().mid(editor->textCursor().position() - 2, 2), QStringLiteral("\n\t"));
        QCOMPARE(statusText(window.window.get()), QStringLiteral("已在 窗口2.nc 中为 按钮1 创建 单击 事件"));
        QCOMPARE(button->eventHandlers().value(QStringLiteral("单击")), QStringLiteral("函数 按钮1.单击()"));

        // Again: found where it is, nothing appended.
        window->centralTabs()->setCurrentIndex(1);
        const QString written = editor->toPlainText();
        doubleClickOn(canvas, button);
        QCOMPARE(editor->toPlainText(), written);
        QCOMPARE(currentEditorOf(window.window.get()), editor);
        // At a line start, with only blank lines between it and the header.
        const int at = editor->textCursor().position();
        QCOMPARE(written.at(at - 1), QLatin1Char('\n'));
        QVERIFY(written.mid(at, written.indexOf(QStringLiteral("函数 按钮1")) - at).trimmed().isEmpty());
        QCOMPARE(statusText(window.window.get()), QStringLiteral("已定位到 按钮1.单击 事件"));

        // A handler written by hand with blanks around the dot is found too.
        const QString byHand = QStringLiteral("// 手写\n子程序 按钮1 . 单击 ( ) {\n}\n");
        const int tabs = window->editorTabs()->count();
        editor->setPlainText(byHand);
        window->centralTabs()->setCurrentIndex(1);
        doubleClickOn(canvas, button);
        QCOMPARE(editor->toPlainText(), byHand);
        QCOMPARE(editor->textCursor().position(), byHand.indexOf(QStringLiteral("子程序")));
        QCOMPARE(window->editorTabs()->count(), tabs);
    }

    // The window's code file is listed as lying outside the project folder and is missing: it is
    // made there, and the project keeps its one entry for it.
    void codeFileOutsideTheProjectFolder()
    {
        QTemporaryDir folder;
        const QString dir = folder.path() + QStringLiteral("/甲");
        ProjectWithAButton project;
        QVERIFY(project.open(dir, QStringLiteral("ui/窗口2.nui"), {QStringLiteral("../共享/窗口2.nc")}));
        WindowUnderTest &window = project.window;

        doubleClickOn(project.canvas, project.button);
        const QString codeFile = folder.path() + QStringLiteral("/共享/窗口2.nc");
        QVERIFY(readAll(codeFile).startsWith(kWindowFileHeader));
        QCOMPARE(window->projectManager()->currentProject().sourceFiles,
                 (QStringList{QStringLiteral("source/main.nc"), QStringLiteral("../共享/窗口2.nc")}));
        QCOMPARE(QFileInfo(currentEditorOf(window.window.get())->filePath()).canonicalFilePath(),
                 QFileInfo(codeFile).canonicalFilePath());
    }

    // The main window's components go into the project's main code file.
    void mainWindowGoesToTheMainCodeFile()
    {
        QTemporaryDir folder;
        const QString dir = folder.path() + QStringLiteral("/甲");
        ProjectWithAButton project;
        QVERIFY(project.open(dir, QStringLiteral("ui/主窗口.nui")));
        WindowUnderTest &window = project.window;

        doubleClickOn(project.canvas, project.button);
        CodeEditor *editor = currentEditorOf(window.window.get());
        QCOMPARE(QFileInfo(editor->filePath()).fileName(), QStringLiteral("main.nc"));
        QVERIFY(editor->toPlainText().endsWith(QStringLiteral("}\n\n函数 按钮1.单击() {\n\t\n}\n")));
        QCOMPARE(statusText(window.window.get()), QStringLiteral("已在 main.nc 中为 按钮1 创建 单击 事件"));
        QVERIFY(!QFile::exists(dir + QStringLiteral("/source/主窗口.nc")));
    }

    // Without a project the handler goes into the current editor, or a new "main.nc" tab; the
    // parameters and, when asked for, the comments come from the kind and event.
    void listViewWithAndWithoutComments()
    {
        WindowUnderTest window;
        QVERIFY(showOnScreen(window.window.get()));
        DesignCanvas *canvas = showFormDesigner(window.window.get()).canvas;
        ComponentWidget *list = place(canvas, NQ::ListView);
        const QString name = list->componentName();
        const QString header = QStringLiteral("函数 %1.双击(整数 行索引 整数 列索引)").arg(name);

        // No editor open: a new one takes the handler.
        while (window->editorTabs()->count() > 0)
            window->onTabCloseRequested(0);
        window->settings()->setValue(QStringLiteral("Editor/generateEventComments"), true);
        chooseEvent(canvas, list, QStringLiteral("双击"));
        QCOMPARE(tabTexts(window.window.get()).replaceInStrings(QStringLiteral("*"), QString()),
                 QStringList{QStringLiteral("main.nc")});
        CodeEditor *editor = currentEditorOf(window.window.get());
        QCOMPARE(editor->toPlainText(),
                 QStringLiteral("\n// %1 的 双击 事件处理函数\n").arg(name) + header
                     + QStringLiteral(" {\n\t// 参数说明: 行索引 = 被双击的行索引 列索引 = 被双击的列索引\n"
                                      "\t// 示例: 输出(\"双击了第\" + 到文本(行索引) + \"行第\" + 到文本(列索引) + \"列\")\n\t\n}\n"));
        QCOMPARE(restOfCursorLine(editor), QString());
        QCOMPARE(editor->toPlainText().mid(editor->textCursor().position() - 2, 3), QStringLiteral("\n\t\n"));
        QCOMPARE(list->eventHandlers().value(QStringLiteral("双击")), header);
        QVERIFY(editor->hasFocus());

        // Comments off: the current editor takes the next one, without comment lines.
        window->settings()->setValue(QStringLiteral("Editor/generateEventComments"), false);
        editor->setPlainText(QString());
        window->centralTabs()->setCurrentIndex(1);
        chooseEvent(canvas, list, QStringLiteral("单击"));
        QCOMPARE(window->editorTabs()->count(), 1);
        QCOMPARE(editor->toPlainText(), QStringLiteral("\n函数 %1.单击(整数 行索引 整数 列索引) {\n\t\n}\n").arg(name));
        QCOMPARE(editor->toPlainText().mid(editor->textCursor().position() - 2, 3), QStringLiteral("\n\t\n"));
    }

    // The self-drawn designer: a check box passes nothing to its handlers and gets the generic
    // comment; a button passes the mouse position as a form button does. The item records the
    // handler and the canvas is marked modified.
    void selfDrawnComponents()
    {
        WindowUnderTest window;
        QVERIFY(showOnScreen(window.window.get()));
        auto *canvas = window->findChild<NQWinDesignCanvas *>();
        QVERIFY(canvas);
        NQWinComponentWidget *checkBox = canvas->addComponent(NQWin::CheckBox, QPointF(40, 60), true);
        NQWinComponentWidget *button = canvas->addComponent(NQWin::Button, QPointF(40, 120), true);
        canvas->setModified(false);
        window->settings()->setValue(QStringLiteral("Editor/generateEventComments"), true);

        const auto choose = [canvas](NQWinComponentWidget *item, const QString &event) {
            std::unique_ptr<QMenu> menu(canvas->createContextMenu(item));
            for (QAction *entry : menu->actions()) {
                if (entry->text() == QStringLiteral("事件") && entry->menu()) {
                    for (QAction *eventEntry : entry->menu()->actions()) {
                        if (eventEntry->text() == event)
                            eventEntry->trigger();
                    }
                }
            }
        };
        choose(checkBox, QStringLiteral("单击"));
        const QString checkName = checkBox->originalName();
        CodeEditor *editor = currentEditorOf(window.window.get());
        QVERIFY(editor);
        QCOMPARE(editor->toPlainText(), QStringLiteral("\n// %1 的 单击 事件处理函数\n函数 %1.单击() {\n"
                                                       "\t// 在此处编写 %1 单击 事件的代码\n\t\n}\n")
                                            .arg(checkName));
        QCOMPARE(checkBox->eventHandlers().value(QStringLiteral("单击")), QStringLiteral("函数 %1.单击()").arg(checkName));
        QVERIFY(canvas->isModified());

        choose(checkBox, QStringLiteral("值改变"));
        QVERIFY(editor->toPlainText().contains(QStringLiteral("函数 %1.值改变() {").arg(checkName)));
        choose(button, QStringLiteral("鼠标按下"));
        QCOMPARE(button->eventHandlers().value(QStringLiteral("鼠标按下")),
                 QStringLiteral("函数 %1.鼠标按下(整数 横坐标 整数 纵坐标 整数 按钮)").arg(button->originalName()));
    }

private:
    QTemporaryDir m_settings;
};

QTEST_MAIN(TestEventHandlerCreation)
#include "tst_eventhandlercreation.moc"
