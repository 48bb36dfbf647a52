// The designers' side of the project and file commands: loading a window file into the designer
// of its kind, clearing the designers, and finding and writing their unsaved documents. The
// canvases join with the designers; while a canvas does not exist, its steps have nothing to do.
#include "MainWindow.h"

#include "ProjectManager.h"
#include "SaveTrace.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTreeWidget>

void MainWindow::loadWindowIntoDesigner(const QString &path, const QString &windowEntry)
{
    Q_UNUSED(windowEntry)
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("nqwin") && !m_nqwinCanvas)
        return;
    if (suffix == QLatin1String("xml") && !m_duilibCanvas)
        return;
    if (suffix == QLatin1String("nui") && !m_designCanvas)
        return;
    // Every canvas is null until the designers land, so no load is reached yet.
}

void MainWindow::clearDesigners(bool selfDrawnToo)
{
    Q_UNUSED(selfDrawnToo)
    if (m_componentTree)
        m_componentTree->clear();
}

void MainWindow::clearFormDesignerIfUnder(const QString &folder)
{
    Q_UNUSED(folder)
    if (!m_designCanvas)
        return;
}

QStringList MainWindow::unsavedDesignsUnder(const QString &folder, bool selfDrawnToo) const
{
    Q_UNUSED(folder)
    Q_UNUSED(selfDrawnToo)
    // Without canvases there is no designed window that could be modified.
    return QStringList();
}

void MainWindow::saveDesignsUnder(const QString &folder, bool selfDrawnToo)
{
    Q_UNUSED(folder)
    Q_UNUSED(selfDrawnToo)
}

MainWindow::DesignerSaveWork MainWindow::collectDesignerSaveWork(bool withProject) const
{
    DesignerSaveWork work;
    if (withProject)
        work.project = m_projectManager->isModified();
    // The form and self-drawn work, and the UI companion of a lone file, come from the canvases.
    return work;
}

int MainWindow::writeDesignerSaveWork(const DesignerSaveWork &work, const char *tracePrefix, bool *projectSaved)
{
    Q_UNUSED(tracePrefix)
    int saved = 0;
    if (work.project) {
        m_projectManager->saveProject();
        *projectSaved = true;
    }
    return saved;
}

void MainWindow::putFormToolboxIntoDock()
{
    // The form toolbox goes back into the dock once the form designer lands; until then the dock
    // keeps its empty panel and the layout actions stay off.
    if (!m_toolboxDock || !m_toolBox)
        return;
}

void MainWindow::putSelfDrawnToolboxIntoDock(bool connectDoubleClick)
{
    Q_UNUSED(connectDoubleClick)
    // The self-drawn toolbox is made on the first "nqwin" project once that designer lands.
}

void MainWindow::commitNqwinPropertyPanelEdits()
{
    NQ::writeSaveTrace("commitNqwinPropertyPanelEdits: enter");
    NQ::writeSaveTrace("commitNqwinPropertyPanelEdits: leave");
}

bool MainWindow::saveNqwinProjectCanvasIfModified(bool showStatus)
{
    Q_UNUSED(showStatus)
    NQ::writeSaveTrace("saveNqwinProjectCanvasIfModified: enter");
    if (!m_projectManager->hasProject()) {
        NQ::writeSaveTrace("saveNqwinProjectCanvasIfModified: skip no project");
        return false;
    }
    if (m_projectManager->currentProject().uiBackend != QLatin1String("nqwin")) {
        NQ::writeSaveTrace("saveNqwinProjectCanvasIfModified: skip not nqwin backend");
        return false;
    }
    if (!m_nqwinCanvas) {
        NQ::writeSaveTrace("saveNqwinProjectCanvasIfModified: skip canvas or not modified");
        return false;
    }
    return false;
}

QSet<QString> MainWindow::scanWindowComponents(const QString &skip) const
{
    QSet<QString> ids;
    if (!m_projectManager->hasProject())
        return ids;
    const NQ::ProjectInfo project = m_projectManager->currentProject();
    for (const QString &entry : project.windowFileList()) {
        if (!skip.isEmpty() && entry == skip)
            continue;
        QFile file(project.projectDir + QLatin1Char('/') + entry);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
        if (!document.isObject())
            continue;
        for (const QJsonValue &component : document.object().value(QStringLiteral("components")).toArray()) {
            const QString id = component.toObject().value(QStringLiteral("id")).toString();
            if (!id.isEmpty())
                ids.insert(id);
        }
    }
    return ids;
}

void MainWindow::onWindowFileRemoved(QString windowName)
{
    Q_UNUSED(windowName)
    // Only the form designer showing the removed window goes back to the main window.
    if (!m_designCanvas)
        return;
}
