// The periodic save of the open documents.
#include "MainWindow.h"

#include "CodeEditor.h"
#include "DesignDocuments.h"

#include <QTabWidget>

bool MainWindow::hasAutoSaveWork() const
{
    // An untitled editor is left alone: saving it would ask for a name at every interval, under
    // the user's typing.
    for (int i = 0; i < m_editorTabs->count(); ++i) {
        auto *editor = qobject_cast<CodeEditor *>(m_editorTabs->widget(i));
        if (editor && !editor->filePath().isEmpty() && editor->document()->isModified())
            return true;
    }
    return m_documents->anyUnsaved(DesignDocuments::Step::AutoSave);
}

void MainWindow::onAutoSave()
{
    if (!hasAutoSaveWork())
        return;
    saveAllFilesWorkerImpl(false, false);
    // Said only when everything it set out to save was written.
    if (!hasAutoSaveWork())
        showStatus(QStringLiteral("已自动保存"), 2000);
}
