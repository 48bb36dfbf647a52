// Commands whose rooms are not built yet: the design-to-code synchronisation and the component
// list. A command a user gives says in the status bar that it is not available yet; the handlers
// of signals that nothing emits yet do nothing.
#include "MainWindow.h"

#include "CodeEditor.h"

#include <QTabWidget>

void MainWindow::onComponentListContextMenuRequested(QPoint pos)
{
    Q_UNUSED(pos)
    notAvailableYet(QStringLiteral("组件菜单"));
}

void MainWindow::onComponentListDeleteRequested()
{
    notAvailableYet(QStringLiteral("删除组件"));
}

void MainWindow::onComponentTreeSelectionChanged()
{
}

void MainWindow::updateComponentList()
{
}
