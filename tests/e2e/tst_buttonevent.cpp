// A user's first window program, made in the environment's window with MinGW and Wine for real: a
// gui project opened, a button dropped on the design canvas from the palette's drag data, its
// 单击 event asked for by a double click, a line typed into the handler, F5; the program's window
// shows the button, a click on it (xdotool) prints the line, and the line appears in the compile
// tab. The button's text is typed into the properties last, so the canvas is unsaved when F5 is
// pressed: the build saves and takes it.
// Pictures of the design page, the component list, the properties and the program are saved in
// the work folder (buttonevent-*.png).
#include "CanvasFixture.h"
#include "DesignCanvas.h"
#include "EndToEnd.h"
#include "MainWindowFixture.h"
#include "OutputPanel.h"
#include "ProjectCreation.h"
#include "ProjectManager.h"
#include "PropertyPanelWiring.h"
#include "TestTime.h"

#include <QDirIterator>
#include <QDockWidget>
#include <QProcess>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const char kPrinted[] = "按钮被点了一下";

QString compileText(MainWindow *window)
{
    window->outputPanel()->compileOutput()->flushQueuedLines();
    return window->outputPanel()->compileOutput()->toPlainText();
}

// A short tool run; its standard output, empty when it failed.
QByteArray runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(TestTime::soon()) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        return QByteArray();
    }
    return process.readAllStandardOutput();
}

// The window's picture once two dumps a moment apart agree (the program has painted).
QImage capture(const QString &window)
{
    QImage previous;
    QElapsedTimer clock;
    clock.start();
    while (!clock.hasExpired(TestTime::soon())) {
        QTest::qWait(500);
        const QImage image = EndToEnd::readXwd(runTool(QStringLiteral("xwd"), {QStringLiteral("-id"), window, QStringLiteral("-silent")}));
        if (!image.isNull() && image == previous)
            return image;
        previous = image;
    }
    return previous;
}

// The DLLs a program imports, as MinGW's objdump lists them.
QStringList importedDlls(const QString &exe)
{
    QStringList dlls;
    const QString table = QString::fromLocal8Bit(runTool(QStringLiteral("x86_64-w64-mingw32-objdump"), {QStringLiteral("-p"), exe}));
    for (const QString &line : table.split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("DLL Name:")))
            dlls << line.section(QLatin1Char(':'), 1).trimmed().toUpper();
    }
    return dlls;
}

void save(QWidget *widget, const QString &name)
{
    QVERIFY(widget);
    QVERIFY(widget->grab().save(EndToEnd::workFolder() + QStringLiteral("/buttonevent-%1.png").arg(name)));
}

} // namespace

class TestButtonEvent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir().mkpath(EndToEnd::workFolder()));
        useMinGWStoreIn(m_dir.path());
    }

    void clickTheDesignedButton()
    {
        NQ::ProjectInfo info;
        info.name = QStringLiteral("点一下");
        info.projectDir = m_dir.filePath(QStringLiteral("点一下"));
        info.uiBackend = QStringLiteral("win32");
        QString error;
        QVERIFY2(NQ::createProjectFiles(&info, &error), qPrintable(error));

        WindowUnderTest window;
        QVERIFY(showOnScreenActive(window.window.get()));
        QVERIFY(window->openPathByKind(info.projectDir + QStringLiteral("/点一下.nqproj")));
        QVERIFY(window->projectManager()->hasProject());
        window->showWorkArea();
        window->centralTabs()->setCurrentIndex(1);
        DesignCanvas *canvas = window->designCanvas();
        QVERIFY(canvas && canvas->isVisible());
        QCOMPARE(QFileInfo(canvas->currentFilePath()).fileName(), QStringLiteral("主窗口.nui"));
        ComponentWidget *mainWindow = canvas->mainWindowComponent();
        QVERIFY(mainWindow);
        const QString title = mainWindow->componentProperty(QStringLiteral("text")).toString();
        QVERIFY(!title.isEmpty());

        // The button from the palette, where the window's client area starts.
        const QPointF client = canvas->clientAreaRect().topLeft();
        ComponentWidget *button = CanvasFixture::drop(*canvas, NQ::Button, client + QPointF(40, 40));
        QVERIFY(button);
        QCOMPARE(button->componentId(), QStringLiteral("按钮1"));
        QVERIFY(canvas->isModified());
        QCoreApplication::processEvents();
        save(window.window.get(), QStringLiteral("design"));
        // The component list shares its place with the properties: each in front for its picture.
        for (const char *dock : {"ComponentListDock", "PropertiesDock"}) {
            auto *shown = window->findChild<QDockWidget *>(QString::fromLatin1(dock));
            QVERIFY(shown);
            shown->raise();
            QCoreApplication::processEvents();
            save(shown, QString::fromLatin1(dock).remove(QStringLiteral("Dock")).toLower());
        }

        // A double click asks for the button's default event: its handler in main.nc, the cursor in it.
        const QPoint grip = canvas->mapFromScene(button->sceneBoundingRect().center());
        QTest::mouseDClick(canvas->viewport(), Qt::LeftButton, Qt::NoModifier, grip);
        QTRY_COMPARE(window->centralTabs()->currentIndex(), 0);
        CodeEditor *editor = window->currentEditor();
        QVERIFY(editor);
        QCOMPARE(QFileInfo(editor->filePath()).fileName(), QStringLiteral("main.nc"));
        QVERIFY2(editor->toPlainText().contains(QStringLiteral("按钮1.单击")), qPrintable(editor->toPlainText()));
        editor->setFocus();
        typeText(editor, QStringLiteral("输出(\"%1\")").arg(QString::fromUtf8(kPrinted)));
        QVERIFY2(editor->toPlainText().contains(QString::fromUtf8(kPrinted)), qPrintable(editor->toPlainText()));

        // The button's text typed into the properties: the window is unsaved when F5 is pressed.
        QLineEdit *text = lineFor(*window->propertyEditor(), QStringLiteral("text"));
        QVERIFY(text);
        text->selectAll();
        typeText(text, QStringLiteral("点我"));
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(button->componentProperty(QStringLiteral("text")).toString(), QStringLiteral("点我"));
        QVERIFY(canvas->isModified());
        QVERIFY(!readAll(info.projectDir + QStringLiteral("/ui/主窗口.nui")).contains(QStringLiteral("点我")));

        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_F5);
        QVERIFY(window->isBuilding());
        QString windowId;
        // The whole title: the environment's own title holds the project's name too.
        QTRY_VERIFY2_WITH_TIMEOUT(!(windowId = EndToEnd::visibleWindow(title)).isEmpty()
                                      || compileText(window.window.get()).contains(QStringLiteral("编译失败")),
                                  qPrintable(compileText(window.window.get())), TestTime::toolRun() + TestTime::programRun());
        QVERIFY2(!windowId.isEmpty(), qPrintable(compileText(window.window.get())));
        const QString built = compileText(window.window.get());
        QVERIFY2(built.contains(QStringLiteral("  主窗口使用当前设计画布中的组件（共 2 个），未保存的修改将参与编译。")), qPrintable(built));
        QVERIFY(!canvas->isModified());
        QVERIFY(readAll(info.projectDir + QStringLiteral("/ui/主窗口.nui")).contains(QStringLiteral("点我")));

        // The program's client area with the button where the canvas put it; a click on it.
        const QImage program = capture(windowId);
        QVERIFY(!program.isNull());
        QVERIFY(program.save(EndToEnd::workFolder() + QStringLiteral("/buttonevent-program.png")));
        // A program still starting up may miss a click: it is given again.
        const QPoint target = button->sceneBoundingRect().translated(-client).center().toPoint();
        const auto printed = [&] {
            return compileText(window.window.get()).split(QLatin1Char('\n')).contains(QString::fromUtf8(kPrinted));
        };
        for (int attempt = 0; attempt < 3; ++attempt) {
            runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), windowId,
                                              QString::number(target.x()), QString::number(target.y()),
                                              QStringLiteral("click"), QStringLiteral("1")});
            if (QTest::qWaitFor(printed, 10000))
                break;
        }
        QVERIFY2(printed(), qPrintable(compileText(window.window.get())));
        // Linked by ld.lld (a dependency) from short import libraries, the program imports no DLL
        // that only the runtime it does not reach calls (sockets, the internet, network adapters,
        // the shell), also where the import library holds code of its own (ws2_32, shell32).
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("ld.lld")).isEmpty(), "ld.lld is not installed");
        QDirIterator programs(info.projectDir, {QStringLiteral("*.exe")}, QDir::Files, QDirIterator::Subdirectories);
        QVERIFY(programs.hasNext());
        const QStringList dlls = importedDlls(programs.next());
        QVERIFY2(dlls.contains(QStringLiteral("USER32.DLL")), qPrintable(dlls.join(QLatin1Char(' '))));
        for (const QString &unused : {QStringLiteral("IPHLPAPI.DLL"), QStringLiteral("WININET.DLL"), QStringLiteral("WINHTTP.DLL"),
                                      QStringLiteral("WS2_32.DLL"), QStringLiteral("SHELL32.DLL")})
            QVERIFY2(!dlls.contains(unused), qPrintable(dlls.join(QLatin1Char(' '))));
        save(window->outputPanel(), QStringLiteral("output"));

        window->onStopRun();
        QTRY_VERIFY_WITH_TIMEOUT(compileText(window.window.get()).contains(QStringLiteral("程序已退出")), TestTime::soon());
    }

    void cleanupTestCase()
    {
        // The prefix's server was started on this test's display, which ends with the test.
        QProcess server;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("WINEPREFIX"), qEnvironmentVariable("NARVO_WINEPREFIX"));
        server.setProcessEnvironment(environment);
        server.start(QStringLiteral("wineserver"), {QStringLiteral("-k")});
        server.waitForFinished(TestTime::soon());
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestButtonEvent)
#include "tst_buttonevent.moc"
