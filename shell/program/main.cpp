// narvodesk: the environment's program. It shows the main window as its top-level window and runs
// the event loop until the window closes.
#include "MainWindow.h"
#include "NarvodeskApplication.h"

#include <QApplication>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication application(argc, argv);
    prepareNarvodeskApplication(application);
    std::unique_ptr<MainWindow> window(createTopLevelMainWindow());
    window->show();
    return application.exec();
}
