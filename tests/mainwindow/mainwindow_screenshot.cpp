// Run by hand under xvfb-run (scripts/run-main.sh does without a display): starts the window as
// narvodesk does, on settings of its own in a temporary folder, opens the example program in an
// editor and saves a picture of the whole window as DIR/mainwindow.png, whose path it prints.
// With --designs it then makes a project of each back end in a temporary folder, puts a button on
// its window and saves the design page as DIR/design_win32.png, design_nqwin.png and
// design_nqui.png. With --console it makes a console project and saves console.png, then the
// new-project, project-settings and build-settings dialogs as dialog_new.png, dialog_project.png and
// dialog_build.png.
#include "FramelessMainWindow.h"
#include "MainWindow.h"
#include "MainWindowPresenter.h"
#include "DesignCanvas.h"
#include "DuilibComponentWidget.h"
#include "DuilibDesignCanvas.h"
#include "NQWinDesignCanvas.h"
#include "NarvodeskApplication.h"
#include "ProjectManager.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

// Shows each dialog the window asks for, saves its picture as DIR/dialog_NAME.png, and cancels it.
// Lets what a show or a switch posted (layouts, polish, zero timers) run before a picture is
// taken; grab() paints the widget itself.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

class PicturePresenter : public MainWindowPresenter
{
public:
    QString folder;
    QString name;
    int execDialog(QDialog *dialog) override
    {
        dialog->show();
        // A dialog that never shows is still grabbed: the picture then says what went wrong.
        if (!QTest::qWaitForWindowExposed(dialog))
            std::fprintf(stderr, "dialog %s was not exposed\n", qPrintable(name));
        settle();
        const QString path = QDir(folder).absoluteFilePath(QStringLiteral("dialog_%1.png").arg(name));
        if (dialog->grab().save(path))
            std::printf("%s\n", qPrintable(path));
        dialog->hide();
        return QDialog::Rejected;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    const bool designs = arguments.removeAll(QStringLiteral("--designs")) > 0;
    const bool console = arguments.removeAll(QStringLiteral("--console")) > 0;
    const QString folder = arguments.isEmpty() ? QDir::currentPath() : arguments.first();
    QTemporaryDir settingsFolder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    prepareNarvodeskApplication(application);

    std::unique_ptr<FramelessMainWindow> frame(createTopLevelWindow());
    MainWindow *window = frame->mainWindow();
    window->showWorkArea();
    QFile example(QStringLiteral(SOURCE_DIR "/examples/hello.nc"));
    if (example.open(QIODevice::ReadOnly)) {
        auto *editor = qobject_cast<QPlainTextEdit *>(window->editorTabs()->currentWidget());
        if (editor)
            editor->setPlainText(QString::fromUtf8(example.readAll()));
    }
    window->onSwitchToCode();
    frame->show();
    if (!QTest::qWaitForWindowExposed(frame.get())) {
        std::fprintf(stderr, "mainwindow_screenshot: the window was never shown\n");
        return 1;
    }
    settle();
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("mainwindow.png"));
    if (!frame->grab().save(path)) {
        std::fprintf(stderr, "mainwindow_screenshot: cannot write %s\n", qPrintable(path));
        return 1;
    }
    std::printf("%s\n", qPrintable(path));
    if (console) {
        QTemporaryDir projects;
        NQ::ProjectInfo info;
        info.name = QStringLiteral("控制台示例");
        info.projectDir = projects.path() + QLatin1Char('/') + info.name;
        if (!window->projectManager()->createProject(info, false)) {
            std::fprintf(stderr, "mainwindow_screenshot: no console project\n");
            return 1;
        }
        settle();
        const QString consolePath = QDir(folder).absoluteFilePath(QStringLiteral("console.png"));
        if (frame->grab().save(consolePath))
            std::printf("%s\n", qPrintable(consolePath));
        auto presenter = std::make_unique<PicturePresenter>();
        PicturePresenter *pictures = presenter.get();
        pictures->folder = folder;
        window->setPresenter(std::move(presenter));
        pictures->name = QStringLiteral("new");
        window->onNewProject();
        pictures->name = QStringLiteral("project");
        window->onProjectSettings();
        pictures->name = QStringLiteral("build");
        window->onBuildSettings();
    }
    if (!designs)
        return 0;

    QTemporaryDir projects;
    for (const QString &backend : {QStringLiteral("win32"), QStringLiteral("nqwin"), QStringLiteral("nqui")}) {
        NQ::ProjectInfo info;
        info.name = QStringLiteral("示例_") + backend;
        info.projectDir = projects.path() + QLatin1Char('/') + info.name;
        info.uiBackend = backend;
        if (!window->projectManager()->createProject(info)) {
            std::fprintf(stderr, "mainwindow_screenshot: no %s project\n", qPrintable(backend));
            return 1;
        }
        if (backend == QLatin1String("win32"))
            window->designCanvas()->addComponent(NQ::Button, QPoint(80, 120));
        else if (backend == QLatin1String("nqwin"))
            window->nqwinCanvas()->addComponent(NQWin::Button, QPointF(40, 60), true);
        else
            window->duilibCanvas()->addElementAt(DuilibComponentWidget::typeFromTag(QStringLiteral("Button")),
                                                 QPointF(60, 80));
        window->onSwitchToCode();
        window->onSwitchToDesign();
        settle();
        const QString designPath = QDir(folder).absoluteFilePath(QStringLiteral("design_%1.png").arg(backend));
        if (!frame->grab().save(designPath)) {
            std::fprintf(stderr, "mainwindow_screenshot: cannot write %s\n", qPrintable(designPath));
            return 1;
        }
        std::printf("%s\n", qPrintable(designPath));
    }
    return 0;
}
