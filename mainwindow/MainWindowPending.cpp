// Commands whose rooms are not built yet: the build road, the design-to-code synchronisation, the
// component list and the command help. A command a user
// gives says in the status bar that it is not available yet; the handlers of signals that
// nothing emits yet do nothing.
#include "MainWindow.h"

#include "CodeEditor.h"

#include <QTabWidget>

void MainWindow::onBuild()
{
    notAvailableYet(QStringLiteral("编译"));
}

void MainWindow::onRebuild()
{
    notAvailableYet(QStringLiteral("重新编译"));
}

void MainWindow::onClean()
{
    notAvailableYet(QStringLiteral("清理"));
}

void MainWindow::onRun()
{
    notAvailableYet(QStringLiteral("运行"));
}

void MainWindow::onDebug()
{
    notAvailableYet(QStringLiteral("调试"));
}

void MainWindow::onStopRun()
{
    notAvailableYet(QStringLiteral("停止"));
}

void MainWindow::onBuildSettings()
{
    notAvailableYet(QStringLiteral("编译设置"));
}

void MainWindow::onCommandDoubleClicked(QString commandText)
{
    Q_UNUSED(commandText)
    notAvailableYet(QStringLiteral("插入命令"));
}

void MainWindow::onComponentListContextMenuRequested(QPoint pos)
{
    Q_UNUSED(pos)
    notAvailableYet(QStringLiteral("组件菜单"));
}

void MainWindow::onComponentListDeleteRequested()
{
    notAvailableYet(QStringLiteral("删除组件"));
}

void MainWindow::saveAllFilesBeforeBuild()
{
}

void MainWindow::onPropertyChanged(QString propertyName, QVariant value)
{
    Q_UNUSED(propertyName)
    Q_UNUSED(value)
}

void MainWindow::onDesignModified(bool modified)
{
    Q_UNUSED(modified)
}

void MainWindow::syncComponentNamesToEditor()
{
}

void MainWindow::syncProjectFunctionsToEditor()
{
}

void MainWindow::onEditEventRequested(ComponentWidget *component, QString eventName)
{
    Q_UNUSED(component)
    Q_UNUSED(eventName)
}

void MainWindow::onNqwinEditEventRequested(NQWinComponentWidget *component, QString eventName)
{
    Q_UNUSED(component)
    Q_UNUSED(eventName)
}

void MainWindow::onComponentTreeSelectionChanged()
{
}

void MainWindow::updateComponentList()
{
}

void MainWindow::onCommandSelected(CommandInfo info)
{
    Q_UNUSED(info)
}

void MainWindow::onCompileStarted()
{
}

void MainWindow::onCompileProgress(int percent, QString message)
{
    Q_UNUSED(percent)
    Q_UNUSED(message)
}

void MainWindow::onCompileFinished(bool success, QString output, bool isCppBuildFailure)
{
    Q_UNUSED(success)
    Q_UNUSED(output)
    Q_UNUSED(isCppBuildFailure)
}

void MainWindow::onCompileError(int line, QString error)
{
    Q_UNUSED(line)
    Q_UNUSED(error)
}

void MainWindow::onErrorItemClicked(QString file, int line, int column, QString message)
{
    Q_UNUSED(file)
    Q_UNUSED(line)
    Q_UNUSED(column)
    Q_UNUSED(message)
}

void MainWindow::onAutoSave()
{
    bool somethingToSave = false;
    for (int i = 0; i < m_editorTabs->count() && !somethingToSave; ++i) {
        auto *editor = qobject_cast<CodeEditor *>(m_editorTabs->widget(i));
        somethingToSave = editor && editor->document()->isModified();
    }
    if (!somethingToSave)
        return;
    // Said only when the save happened.
    if (saveAllFilesWorkerImpl(false))
        showStatus(QStringLiteral("已自动保存"), 2000);
}
