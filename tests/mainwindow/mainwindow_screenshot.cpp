// Run by hand under xvfb-run (scripts/run-main.sh does without a display): starts the window as
// narvodesk does, on settings of its own in a temporary folder, opens the example program in an
// editor and saves a picture of the whole window as DIR/mainwindow.png, whose path it prints.
#include "FramelessMainWindow.h"
#include "MainWindow.h"
#include "NarvodeskApplication.h"

#include <QApplication>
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

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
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
    QTest::qWait(300);
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("mainwindow.png"));
    if (!frame->grab().save(path)) {
        std::fprintf(stderr, "mainwindow_screenshot: cannot write %s\n", qPrintable(path));
        return 1;
    }
    std::printf("%s\n", qPrintable(path));
    return 0;
}
