// The words the current code editor cannot find in its own document: the components of the
// designed windows, and the functions and globals of the project's other source files. Only the
// current editor gets fresh lists; the others keep theirs until they become current again.
#include "MainWindow.h"

#include "CodeEditor.h"
#include "ComponentWidget.h"
#include "DesignCanvas.h"
#include "FlexSettings.h"
#include "ProjectFiles.h"
#include "ProjectManager.h"
#include "ProjectSymbols.h"
#include "PropertyEditor.h"

#include <QFileInfo>
#include <QSet>
#include <QTabWidget>
#include <QTimer>

namespace {

// What the form canvas shows: all its components, and those on its own scene.
NQ::CanvasComponentNames canvasComponentNames(const DesignCanvas *canvas)
{
    NQ::CanvasComponentNames names;
    if (!canvas)
        return names;
    for (const ComponentWidget *component : canvas->components()) {
        names.all.append(component->componentName());
        if (component->scene() && component->scene() == canvas->scene())
            names.inOwnScene.append(component->componentName());
    }
    return names;
}

} // namespace

void MainWindow::syncComponentNamesToEditor()
{
    CodeEditor *editor = currentEditor();
    if (!editor)
        return;
    const bool projectOpen = m_projectManager->hasProject();
    const NQ::ProjectInfo project = projectOpen ? m_projectManager->currentProject() : NQ::ProjectInfo();
    editor->setComponentNames(NQ::editorComponentNames(projectOpen ? &project : nullptr, editor->filePath(),
                                                       canvasComponentNames(m_designCanvas)));
    scheduleSyncProjectFunctionsToEditor();
    updateComponentList();
}

void MainWindow::scheduleSyncProjectFunctionsToEditor()
{
    // Every request made before the run starts is answered by that one run: it reads the files
    // and the editors as they are when it runs.
    if (m_projectSymbolSyncPending)
        return;
    m_projectSymbolSyncPending = true;
    QTimer::singleShot(0, Qt::PreciseTimer, this, [this] {
        m_projectSymbolSyncPending = false;
        syncProjectFunctionsToEditor();
    });
}

namespace {

// The lists as one scan of all texts in turn would give them: each name once, in the order first
// met. A few hundred files name thousands of words, so the names met are kept in a set.
struct SymbolLists
{
    QStringList functions;
    QStringList globals;
    QSet<QString> seenFunctions;
    QSet<QString> seenGlobals;

    void add(const QStringList &textFunctions, const QStringList &textGlobals)
    {
        for (const QString &name : textFunctions) {
            if (!seenFunctions.contains(name)) {
                seenFunctions.insert(name);
                functions.append(name);
            }
        }
        for (const QString &name : textGlobals) {
            if (!seenGlobals.contains(name)) {
                seenGlobals.insert(name);
                globals.append(name);
            }
        }
    }
    void addText(const QString &text)
    {
        QStringList textFunctions;
        QStringList textGlobals;
        NQ::scanProjectSymbols(text, textFunctions, textGlobals);
        add(textFunctions, textGlobals);
    }
};

} // namespace

const MainWindow::ScannedSourceSymbols *MainWindow::scannedSourceSymbols(const QString &path,
                                                                        QHash<QString, ScannedSourceSymbols> &scanned)
{
    const QFileInfo info(path);
    const QString key = info.absoluteFilePath();
    ScannedSourceSymbols entry = m_scannedSourceSymbols.value(key);
    const QDateTime modified = info.lastModified();
    if (entry.size < 0 || entry.size != info.size() || entry.modified != modified) {
        // The build's reader: a FIFO, a device or a huge file gives no names (the build says
        // why), and is not looked at again until it changes.
        QString text;
        entry = ScannedSourceSymbols();
        entry.modified = modified;
        entry.size = info.size();
        if (NQ::readProjectText(path, &text))
            NQ::scanProjectSymbols(text, entry.functions, entry.globals);
        else if (!info.exists() && !info.isSymLink())
            return nullptr;
    }
    return &*scanned.insert(key, entry);
}

void MainWindow::syncProjectFunctionsToEditor()
{
    // A run that starts while another one waits in a nested event loop does nothing.
    static bool running = false;
    if (running)
        return;
    CodeEditor *editor = currentEditor();
    if (!editor)
        return;
    running = true;
    SymbolLists lists;
    if (m_projectManager->hasProject()) {
        const NQ::ProjectInfo project = m_projectManager->currentProject();
        const QString ownFile = editor->filePath().isEmpty() ? QString() : QFileInfo(editor->filePath()).absoluteFilePath();
        QHash<QString, ScannedSourceSymbols> scanned;
        for (const QString &entry : project.sourceFiles) {
            const QString path = project.projectDir + QLatin1Char('/') + entry;
            if (!ownFile.isEmpty() && QFileInfo(path).absoluteFilePath() == ownFile)
                continue;
            if (const ScannedSourceSymbols *symbols = scannedSourceSymbols(path, scanned))
                lists.add(symbols->functions, symbols->globals);
        }
        // Only the files of this run stay cached, so the cache follows the active project.
        m_scannedSourceSymbols.swap(scanned);
        // An open editor may hold more than its file: its text is what counts.
        for (int i = 0; i < m_editorTabs->count(); ++i) {
            auto *other = qobject_cast<CodeEditor *>(m_editorTabs->widget(i));
            if (other && other != editor)
                lists.addText(other->toPlainText());
        }
    }
    editor->setProjectFunctions(lists.functions);
    editor->setProjectGlobals(lists.globals);
    running = false;
}

void MainWindow::onPropertyChanged(QString propertyName, QVariant value)
{
    Q_UNUSED(value)
    if (m_designCanvas && !m_designCanvas->isModified())
        m_designCanvas->setModified(true);
    m_isModified = true;
    updateWindowTitle();
    if (propertyName == QLatin1String("name") || propertyName == QStringLiteral("名称"))
        syncComponentNamesToEditor();
    if (!m_designCanvas)
        return;
    if (NQ::isFlexLayoutKey(propertyName) && m_designCanvas->isFlexLayoutEnabled()) {
        m_designCanvas->applyFlexLayouts();
        if (m_propertyEditor)
            m_propertyEditor->refreshValues();
    }
}

void MainWindow::onDesignModified(bool modified)
{
    // A document that reports itself saved does not make the window saved: other documents may
    // still hold changes.
    if (modified)
        m_isModified = true;
    updateWindowTitle();
}
