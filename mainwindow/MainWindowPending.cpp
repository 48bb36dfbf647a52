// Commands whose rooms are not built yet: the project and file commands, the build road, the
// design-to-code synchronisation, the component list and the command help. A command a user
// gives says in the status bar that it is not available yet; the handlers of signals that
// nothing emits yet do nothing.
#include "MainWindow.h"

#include "CodeEditor.h"

#include <QTabWidget>

void MainWindow::onNewProject()
{
    notAvailableYet(QStringLiteral("新建项目"));
}

void MainWindow::onNewFile()
{
    notAvailableYet(QStringLiteral("新建文件"));
}

void MainWindow::onNewFileInProject()
{
    notAvailableYet(QStringLiteral("新建文件"));
}

void MainWindow::onNewClassFileInProject()
{
    notAvailableYet(QStringLiteral("新建类文件"));
}

void MainWindow::onOpenProject()
{
    notAvailableYet(QStringLiteral("打开项目"));
}

void MainWindow::onOpenFile()
{
    notAvailableYet(QStringLiteral("打开文件"));
}

void MainWindow::onSave()
{
    notAvailableYet(QStringLiteral("保存"));
}

void MainWindow::onSaveAs()
{
    notAvailableYet(QStringLiteral("另存为"));
}

void MainWindow::onSaveAll()
{
    notAvailableYet(QStringLiteral("全部保存"));
}

void MainWindow::onSaveAllFromUi()
{
    notAvailableYet(QStringLiteral("保存项目"));
}

void MainWindow::onCloseFile()
{
    notAvailableYet(QStringLiteral("关闭文件"));
}

void MainWindow::onCloseProject()
{
    notAvailableYet(QStringLiteral("关闭项目"));
}

void MainWindow::onCloseAllProjects()
{
    notAvailableYet(QStringLiteral("关闭所有项目"));
}

void MainWindow::onRecentFile()
{
    notAvailableYet(QStringLiteral("最近文件"));
}

void MainWindow::onAddNewUIFile()
{
    notAvailableYet(QStringLiteral("添加窗口文件"));
}

void MainWindow::onAddNewWindow()
{
    notAvailableYet(QStringLiteral("添加窗口"));
}

void MainWindow::onAddExistingFile()
{
    notAvailableYet(QStringLiteral("添加现有文件"));
}

void MainWindow::onAddExistingUIFile()
{
    notAvailableYet(QStringLiteral("添加现有窗口文件"));
}

void MainWindow::onRemoveFile()
{
    notAvailableYet(QStringLiteral("从项目中移除"));
}

void MainWindow::onProjectSettings()
{
    notAvailableYet(QStringLiteral("项目设置"));
}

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

void MainWindow::onProjectItemDoubleClicked(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(item)
    Q_UNUSED(column)
    notAvailableYet(QStringLiteral("打开项目文件"));
}

void MainWindow::onProjectContextMenu(QPoint pos)
{
    Q_UNUSED(pos)
    notAvailableYet(QStringLiteral("项目菜单"));
}

void MainWindow::onOpenRecentProject(QString path)
{
    Q_UNUSED(path)
    notAvailableYet(QStringLiteral("打开最近项目"));
}

void MainWindow::onRemoveRecentProject(QString path)
{
    Q_UNUSED(path)
    notAvailableYet(QStringLiteral("移除最近项目"));
}

void MainWindow::onClearAllRecentProjects()
{
    notAvailableYet(QStringLiteral("清空最近项目"));
}

void MainWindow::onViewExamples()
{
    notAvailableYet(QStringLiteral("示例程序"));
}

void MainWindow::closeProjectByPath(QString projectPath)
{
    Q_UNUSED(projectPath)
    notAvailableYet(QStringLiteral("关闭项目"));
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

void MainWindow::onProjectTreeItemClicked(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(item)
    Q_UNUSED(column)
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

void MainWindow::onAddNewFile()
{
    onNewFile();
}

void MainWindow::saveAllFilesWorker()
{
    saveAllFilesWorkerImpl(false);
}

bool MainWindow::saveAllFilesWorkerImpl(bool deferDiskPhase)
{
    Q_UNUSED(deferDiskPhase)
    notAvailableYet(QStringLiteral("保存"));
    return false;
}

bool MainWindow::openFileByPath(const QString &path)
{
    Q_UNUSED(path)
    notAvailableYet(QStringLiteral("打开文件"));
    return false;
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
