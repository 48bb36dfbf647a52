// The main window on a real (virtual) screen, driven by the keys and the mouse: lines typed key by
// key and left keep what their strings say while their code is normalised; F5 and the 调试 button
// on a full disk stop the build and say why, in a box naming the file, in the output dock and in
// the status bar. With NARVO_SCREENSHOTS set to a folder, pictures of each box (the whole screen)
// and of the window after the refusal are saved there.
#include "MainWindowFixture.h"

#include "ErrorListWidget.h"
#include "FullDisk.h"
#include "OutputPanel.h"
#include "ProjectManager.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>

#include <cerrno>
#include <cstring>

namespace {

void saveScreen(const QString &name)
{
    const QString folder = qEnvironmentVariable("NARVO_SCREENSHOTS");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(name));
}

// Shows every error box as the window does, on the screen, and closes it with Return as the user
// would, after a picture of the screen with it.
class BoxPresenter : public RecordingPresenter
{
public:
    int boxesClosedByKey = 0;

    void critical(QWidget *parent, const QString &title, const QString &text) override
    {
        RecordingPresenter::critical(parent, title, text);
        const QString picture = QStringLiteral("box_%1.png").arg(++m_boxesShown);
        QTimer::singleShot(0, [this, picture] { closeWithReturn(picture); });
        MainWindowPresenter::critical(parent, title, text);
    }

private:
    int m_boxesShown = 0;

    void closeWithReturn(const QString &picture)
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(20, [this, picture] { closeWithReturn(picture); });
            return;
        }
        if (!QTest::qWaitForWindowExposed(box))
            return;
        saveScreen(picture);
        QTest::keyClick(box, Qt::Key_Return);
        ++boxesClosedByKey;
    }
};

struct Window
{
    std::unique_ptr<MainWindow> window = std::make_unique<MainWindow>();
    BoxPresenter *presenter = nullptr;

    Window()
    {
        auto boxes = std::make_unique<BoxPresenter>();
        presenter = boxes.get();
        window->setPresenter(std::move(boxes));
    }
    MainWindow *operator->() const { return window.get(); }
};

bool openNewProject(MainWindow *window, const QString &folder, const QString &name)
{
    NQ::ProjectInfo info;
    info.name = name;
    info.projectDir = folder + QLatin1Char('/') + name;
    info.uiBackend = QStringLiteral("win32");
    return window->projectManager()->createProject(info);
}

bool showActive(MainWindow *window)
{
    window->showWorkArea();
    return showOnScreenActive(window);
}

// The project's main.nc in its editor, with the cursor on a new line at its end, typed into by
// the keys.
CodeEditor *mainCodeAtItsEnd(MainWindow *window)
{
    QTabBar *pages = window->centralTabs()->tabBar();
    QTest::mouseClick(pages, Qt::LeftButton, Qt::NoModifier, pages->tabRect(0).center());
    CodeEditor *editor = currentEditorOf(window);
    if (!editor || !editor->isVisible() || !editor->filePath().endsWith(QLatin1String("/main.nc")))
        return nullptr;
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Return);
    return editor;
}

// What the status bar shows: its passing message, or its labels that are on the screen.
QString statusBarText(MainWindow *window)
{
    QStringList texts{window->statusBar()->currentMessage()};
    for (QLabel *label : window->statusBar()->findChildren<QLabel *>()) {
        if (label->isVisible())
            texts.append(label->text());
    }
    return texts.join(QLatin1Char('|'));
}

} // namespace

class TestWindowKeys : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        clearStore();
    }

    // A string that follows one ending in an escaped backslash is a string still; the code around
    // it is normalised.
    void typedLinesKeepTheirStrings()
    {
        QTemporaryDir folder;
        Window window;
        QVERIFY(showActive(window.window.get()));
        QVERIFY(openNewProject(window.window.get(), folder.path(), QStringLiteral("键入")));
        CodeEditor *editor = mainCodeAtItsEnd(window.window.get());
        QVERIFY(editor);
        const int first = editor->textCursor().blockNumber();
        const QString kept = QStringLiteral("标签1.标题 = \"C:\\\\\" + \"a!=b\"");
        typeText(editor, kept + QLatin1Char('\n'));
        typeText(editor, QStringLiteral("输出('\"'，\"x!=y\"，a!=b)\n"));
        // The second line's code is rewritten once it is left, so by then the first was passed too.
        QTRY_COMPARE(editor->document()->findBlockByNumber(first + 1).text(),
                     QStringLiteral("输出 ('\"', \"x!=y\", a≠b)"));
        QCOMPARE(editor->document()->findBlockByNumber(first).text(), kept);
        qInfo("%s", qPrintable(editor->toPlainText()));
        savePicture(editor, QStringLiteral("typed_lines.png"));
    }

    // F5 on a full disk: the box names main.nc and the system's reason, the output dock shows the
    // refusal on its 编译 tab, the status bar says it, and every file keeps its bytes; the 调试
    // button on the tool bar does the same.
    void buildOnAFullDiskSaysWhy()
    {
        QTemporaryDir folder;
        FullDisk disk(folder.path());
        qInfo("%s", disk.realDisk() ? "a full tmpfs" : "writes failed by the test hook");
        Window window;
        QVERIFY(showActive(window.window.get()));
        QVERIFY(openNewProject(window.window.get(), folder.path(), QStringLiteral("满盘")));
        CodeEditor *editor = mainCodeAtItsEnd(window.window.get());
        QVERIFY(editor);
        const QString mainCode = editor->filePath();
        typeText(editor, QStringLiteral("// 改动"));
        const QString before = readAll(mainCode);
        QVERIFY(disk.fill());
        const QString full = QString::fromLocal8Bit(std::strerror(ENOSPC));

        // The error tab in front, as a build with errors leaves it.
        window->outputPanel()->tabWidget()->setCurrentWidget(window->outputPanel()->errorList());
        window.presenter->calls.clear();
        QTest::keyClick(editor, Qt::Key_F5);
        QCOMPARE(window.presenter->titles(QStringLiteral("critical")), QStringList{QStringLiteral("错误")});
        QCOMPARE(window.presenter->calls.last().text,
                 QStringLiteral("无法保存文件: %1：%2").arg(QDir::toNativeSeparators(mainCode), full));
        QCOMPARE(window.presenter->boxesClosedByKey, 1);
        const QString refusal = QStringLiteral("无法保存文件: %1").arg(QDir::toNativeSeparators(mainCode));
        OutputPanel *output = window->outputPanel();
        QVERIFY(output->isVisible());
        QCOMPARE(output->tabWidget()->currentWidget(), output->compileOutput());
        QVERIFY2(output->compileOutput()->toPlainText().contains(refusal), qPrintable(output->compileOutput()->toPlainText()));
        QVERIFY2(statusBarText(window.window.get()).contains(QStringLiteral("无法保存 main.nc，未编译")),
                 qPrintable(statusBarText(window.window.get())));
        QVERIFY(!window->isBuilding());
        QVERIFY(editor->document()->isModified());
        QCOMPARE(readAll(mainCode), before);
        QCoreApplication::processEvents();
        savePicture(window.window.get(), QStringLiteral("f5_full_disk.png"));

        QWidget *button = nullptr;
        for (QToolBar *bar : window->findChildren<QToolBar *>()) {
            for (QAction *action : bar->actions()) {
                if (action->text() == QStringLiteral("调试") && bar->widgetForAction(action))
                    button = bar->widgetForAction(action);
            }
        }
        QVERIFY(button && button->isVisible());
        window.presenter->calls.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(window.presenter->titles(QStringLiteral("critical")), QStringList{QStringLiteral("错误")});
        QCOMPARE(window.presenter->boxesClosedByKey, 2);
        QVERIFY(output->compileOutput()->toPlainText().contains(refusal));
        QVERIFY(!window->isBuilding());
        QCOMPARE(readAll(mainCode), before);
    }

private:
    QTemporaryDir m_settings;
};

QTEST_MAIN(TestWindowKeys)
#include "tst_windowkeys.moc"
