// A user's first program in the environment, timed without the pauses a user makes: the window
// as narvodesk starts it, "新建项目" (a window program), F5 until the program's window is on the
// display (the build and Wine's start apart), then a one-line change and F5 again, and the
// environment's resident memory afterwards. Each figure stands beside its goal.
// Run on an X display without a window manager, with the Wine prefix of window programs:
//   NARVO_WINEPREFIX=$PWD/build/tests/e2e/wineprefix-windows
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/session_bench
// Builds share the object cache of the end-to-end tests (build/tests/e2e/work/object-cache): run
// it twice to see a first build with the runtime units already compiled.
// With --fresh it is a fresh machine right after `make`: no Wine prefix (a new one in a temporary
// folder), an empty object cache of the user's that the build tree's prepared objects seed; the
// first F5 to the program's window is its "fresh machine" row (Wine's prefix is made meanwhile,
// from the start, as narvodesk makes it). With --handler-later the first F5 runs the template as
// it is, and the handler and a function are written after it (their F5 is a row of its own).
#include "ResidentMemory.h"
#include "Scenario.h"

#include "CodeEditor.h"
#include "DesignCanvas.h"
#include "ToolBox.h"
#include "FramelessMainWindow.h"
#include "MainWindow.h"
#include "ProjectManager.h"
#include "ProgramHost.h"
#include "WelcomeWidget.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsView>
#include <QMimeData>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <cstdio>
#include <memory>

using namespace Scenario;

namespace {

const int buildTimeout = 600000;

void report(const QByteArray &what, qint64 milliseconds, const char *goal)
{
    if (milliseconds < 0)
        std::printf("%-44s  not measured\n", what.constData());
    else
        std::printf("%-44s %7lld ms   %s\n", what.constData(), static_cast<long long>(milliseconds), goal);
}

struct RunTimes
{
    qint64 build = -1;   // F5 until the compile tab says the build succeeded
    qint64 start = -1;   // from there until the program's window is on the display
};

// F5 in the editor; the program's window found, then the program stopped with Shift+F5.
RunTimes runOnce(Environment &environment, CodeEditor *editor, const QString &title, QString *failure)
{
    MainWindow *window = environment.window();
    RunTimes times;
    environment.activate();
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(editor, Qt::Key_F5);
    if (!window->isBuilding()) {
        *failure += QStringLiteral("F5 started no build\n") + compileText(window);
        return times;
    }
    QElapsedTimer limit;
    limit.start();
    while (window->isBuilding() && limit.elapsed() < buildTimeout)
        QTest::qWait(20);
    if (!compileText(window).contains(QStringLiteral("编译成功！"))) {
        *failure = compileText(window);
        return times;
    }
    times.build = clock.elapsed();
    const ProgramWindow shown = waitForProgramWindow(title, 60000);
    if (!shown.isValid()) {
        *failure = QStringLiteral("no program window titled %1\n%2").arg(title, compileText(window));
        return times;
    }
    times.start = clock.elapsed() - times.build;
    clickToolBarButton(window, window->stopAction());
    if (!waitForCompileText(window, QStringLiteral("程序已退出"), 30000) || programWindowShown(title))
        *failure += QStringLiteral("the program did not stop\n") + compileText(window);
    return times;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QTemporaryDir folder;
    qputenv("TMPDIR", QFile::encodeName(folder.path()));
    const bool fresh = QCoreApplication::arguments().contains(QStringLiteral("--fresh"));
    const bool later = QCoreApplication::arguments().contains(QStringLiteral("--handler-later"));
    if (fresh) {
        qunsetenv("NARVO_OBJECT_CACHE");
        qputenv("NARVO_WINEPREFIX", QFile::encodeName(folder.path() + QStringLiteral("/wineprefix")));
    }
    qputenv("NQ_IDE_SKIP_AUTO_UPDATE", "1");
    SettingsScope settings;
    endWineServer();

    QElapsedTimer clock;
    clock.start();
    Environment environment;
    if (!environment.show()) {
        std::fprintf(stderr, "session_bench: the window never showed\n");
        return 1;
    }
    MainWindow *window = environment.window();
    // As narvodesk starts it for a user with no project in the recent list: the start ahead
    // waits for the new project.
    readyProgramHost(QStringLiteral(NARVODESK_PATH), {QStringLiteral("--prepare-program-host")}, false);
    const qint64 welcome = window->centralStack()->currentWidget() == window->welcomeWidget() ? clock.elapsed() : -1;

    const QString name = QStringLiteral("计时项目");
    qint64 designerShown = -1;
    environment.user()->onDialog = [&](QDialog *dialog) {
        fillNewProjectDialog(dialog, QStringLiteral("创建带有窗口界面的应用程序"), QStringLiteral("标准窗口"), name,
                             folder.path());
        // Typing the name is the user's time: the clock starts at "创建".
        clock.restart();
        click(buttonByText(dialog, QStringLiteral("创建")));
    };
    click(buttonByText(window->welcomeWidget(), QStringLiteral("新建项目")));
    const bool created = window->projectManager()->hasProject() && window->centralTabs()->currentIndex() == 1;
    QGraphicsView *canvas = nullptr;
    for (QGraphicsView *view : window->centralTabs()->widget(1)->findChildren<QGraphicsView *>()) {
        if (view->isVisible())
            canvas = view;
    }
    if (created && canvas)
        designerShown = clock.elapsed();

    // A button from the palette onto the window's client area.
    qint64 dropped = -1;
    if (DesignCanvas *form = window->designCanvas()) {
        const std::unique_ptr<QMimeData> data(ToolBox::makeDragData(NQ::Button));
        const QPoint at = form->mapFromScene(form->clientAreaRect().topLeft() + QPointF(40, 40));
        clock.restart();
        if (dropOnCanvas(form, *data, at) && form->selectedComponents().size() == 1)
            dropped = clock.elapsed();
    }

    CodeEditor *editor = window->currentEditor();
    if (!created || !editor) {
        std::fprintf(stderr, "session_bench: the new project did not open\n");
        return 1;
    }
    window->onSwitchToCode();
    const QString handler = QStringLiteral("函数 主窗口.创建完毕() {\n输出(\"一\")\n");
    QString failure;
    // --handler-later: the template is run first, and the handler (with a function) is written
    // after that first F5, as a user who tries the new window first does.
    RunTimes first;
    RunTimes handlerAdded;
    if (later) {
        first = runOnce(environment, editor, name, &failure);
        if (failure.isEmpty()) {
            retype(editor, handler);
            QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
            typeCode(editor, QStringLiteral("\n函数 测试() 整数 {\n返回 1\n"));
            handlerAdded = runOnce(environment, editor, name, &failure);
        }
    } else {
        retype(editor, handler);
        first = runOnce(environment, editor, name, &failure);
    }
    // Two one-line changes in turn: the first may still make the precompiled header that a
    // second build asks for; the second shows the steady state.
    RunTimes changed[2];
    const QString texts[] = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")};
    for (int round = 0; round < 2 && failure.isEmpty(); ++round) {
        // One line changed: the text the handler writes, selected and typed over.
        const QTextBlock line = editor->document()->findBlockByNumber(1);
        QTextCursor cursor(line);
        cursor.setPosition(line.position() + line.text().indexOf(texts[round]));
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
        typeCode(editor, texts[round + 1]);
        changed[round] = runOnce(environment, editor, name, &failure);
    }
    const qint64 memory = residentKiB(QCoreApplication::applicationPid());

    std::printf("Session of a first window program (%s)\n", qPrintable(name));
    report("start to welcome page", welcome, "goal <= 1000 ms");
    if (designerShown < 0)
        std::printf("%-44s  not measured: the form designer's canvas is not in the window\n",
                    "new project to designer shown");
    else
        report("new project to designer shown", designerShown, "");
    report("drop of a component", dropped, "");
    report("first build: F5 to build done", first.build, "");
    report("first build: Wine start to window shown", first.start, "");
    report(fresh ? "fresh machine: F5 to window shown" : "first build: F5 to window shown",
           first.start < 0 ? -1 : first.build + first.start, fresh ? "goal <= 5000 ms" : "");
    if (later) {
        report("handler and function added: F5 to build done", handlerAdded.build, "goal <= 2000 ms");
        report("handler and function added: F5 to window", handlerAdded.start < 0 ? -1 : handlerAdded.build + handlerAdded.start,
               "");
    }
    for (int round = 0; round < 2; ++round) {
        const QByteArray label = round == 0 ? "one-line change" : "second one-line change";
        report(label + ": F5 to build done", changed[round].build, "goal <= 1500 ms");
        report(label + ": Wine start to window shown", changed[round].start, "");
        report(label + ": F5 to window shown",
               changed[round].start < 0 ? -1 : changed[round].build + changed[round].start, "goal <= 2000 ms");
    }
    std::printf("%-44s %7lld MiB  goal <= 250 MiB\n", "resident memory after the scene",
                static_cast<long long>(memory / 1024));
    if (!failure.isEmpty())
        std::fprintf(stderr, "session_bench: %s\n", qPrintable(failure));
    endWineServer();
    return failure.isEmpty() ? 0 : 1;
}
