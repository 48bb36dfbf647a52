// narvodesk: the environment's program. It starts either as the update runner (with
// "--apply-update" and three arguments) or as the environment: the debug log, the application's
// look, and the frameless top-level window, shown until it closes.
#include "DebugLog.h"
#include "FramelessMainWindow.h"
#include "LiveDiagnostics.h"
#include "MainWindow.h"
#include "NarvodeskApplication.h"
#include "ProcessLifetime.h"
#include "ProgramHost.h"
#include "ReleaseCheck.h"
#include "StartupArguments.h"
#include "UpdateRunner.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// The file named on the command line opens once the window shows, and the window comes to front.
void openPathAtStartupAndRaise(MainWindow *mainWindow, const QString &path)
{
    mainWindow->openPathAtStartup(path);
    if (QWidget *top = mainWindow->window()) {
        top->activateWindow();
        top->raise();
    }
}

} // namespace

// Started by the environment at start-up (readyProgramHost): makes what a built program needs to
// run here, before the user's first F5 asks for it, and ends.
const char prepareHostArgument[] = "--prepare-program-host";

int main(int argc, char *argv[])
{
    if (argc == 2 && qstrcmp(argv[1], prepareHostArgument) == 0) {
        QCoreApplication application(argc, argv);
        QString failure;
        QString notice;
        const bool prepared = prepareProgramHost(&failure, &notice);
        for (const QString &line : {notice, failure}) {
            if (!line.isEmpty())
                std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
        }
        return prepared ? 0 : 1;
    }
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    prepareUpdateEnvironment(argc, argv);
    std::unique_ptr<QApplication> application = std::make_unique<QApplication>(argc, argv);
    qRegisterMetaType<NqSyntaxIssue>();
    qRegisterMetaType<QList<NqSyntaxIssue>>();

    if (const auto runner = applyUpdateArguments(QCoreApplication::arguments())) {
        const int result = runApplyUpdateMode(*runner);
        application.reset();
        return result;
    }

    // The identity first: the log's fallback folder is named after it.
    setNarvodeskIdentity();
    DebugLog::open(DebugLog::defaultPath());
    DebugLog::install();
    applyNarvodeskLook(*application);

    std::unique_ptr<FramelessMainWindow> window(createTopLevelWindow());
    // Before the window shows: Wine's start takes seconds of which the showing hides some, and it
    // gives way to the environment's own start (the start ahead is in the background at low
    // priority, the server apart).
    const QString startupPath = startupFilePath(QCoreApplication::arguments());
    readyProgramHost(QCoreApplication::applicationFilePath(), {QLatin1String(prepareHostArgument)},
                     runExpectedAtStart(window->mainWindow()->recentFiles(), startupPath));
    window->show();

    if (!qEnvironmentVariableIsSet("NQ_IDE_SKIP_AUTO_UPDATE")) {
        QPointer<QWidget> top(window.get());
        QTimer::singleShot(1200, window.get(), [top] {
            if (top && !ReleaseCheck::checkForUpdates(top))
                QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        });
    }

    if (!startupPath.isEmpty()) {
        MainWindow *mainWindow = window->mainWindow();
        QTimer::singleShot(400, mainWindow, [mainWindow, startupPath] { openPathAtStartupAndRaise(mainWindow, startupPath); });
    }

    // Ended by the system (kill, a closed terminal), the environment goes as its closing goes: the
    // program it runs is ended with the compile thread, and the settings are written.
    ProcessLifetime::quitOnEndRequests(ProcessLifetime::Terminate | ProcessLifetime::HangUp);
    const int result = application->exec();
    window.reset();
    ProcessLifetime::endAsRequested();
    return result;
}
