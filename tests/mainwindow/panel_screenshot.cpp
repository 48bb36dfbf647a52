// Shows the panel with a few branches open, or filtered by the search text given after the
// picture's path, and saves its picture (default /tmp/panel.png).

#include "BuiltinCommandCatalogue.h"
#include "CommandLibrary.h"
#include "StdlibLoader.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

// Builds the command panel from the standard library and the shipped catalogue, opens some
// branches, applies an optional filter, and grabs the panel from a timer once the event loop runs.
// The exit code is 0 when the picture was saved and 1 otherwise.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/panel.png");
    StdlibLoader loader;
    CommandLibrary panel(loader, BuiltinCommandCatalogue::fromFile(BuiltinCommandCatalogue::shippedPath()));
    panel.resize(340, 760);
    auto *tree = panel.findChild<QTreeWidget *>();
    panel.showComponentCategory(QStringLiteral("按钮"));
    tree->topLevelItem(0)->setExpanded(true);
    tree->topLevelItem(0)->child(0)->setExpanded(true);
    // With a single top-level item the last one would be the first, which is already open.
    if (tree->topLevelItemCount() > 1) {
        QTreeWidgetItem *module = tree->topLevelItem(tree->topLevelItemCount() - 1);
        module->setExpanded(true);
        if (module->childCount() > 0)
            module->child(0)->setExpanded(true);
    }
    if (argc > 2)
        panel.findChild<QLineEdit *>()->setText(QString::fromLocal8Bit(argv[2]));
    panel.show();
    tree->scrollToTop();
    // The half second lets the loop lay out and paint first. Capturing locals by reference works
    // because main stays inside exec() until the lambda calls exit().
    QTimer::singleShot(500, [&]() {
        const bool saved = panel.grab().save(path);
        app.exit(saved ? 0 : 1);
    });
    return app.exec();
}
