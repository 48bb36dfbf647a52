// Commands whose rooms are not built yet: the design-to-code synchronisation. The handlers of
// signals that nothing emits yet do nothing.
#include "MainWindow.h"

#include "CodeEditor.h"

#include <QTabWidget>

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
