#include "DesignBuildRecords.h"

#include "DesignCanvas.h"
#include "DuilibComponentWidget.h"
#include "DuilibDesignCanvas.h"
#include "NQWinComponentWidget.h"
#include "NQWinDesignCanvas.h"
#include "UiDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QStringList>

namespace DesignBuild {

namespace {

// Two spellings of one file: the same canonical path (both exist), never two empty ones.
bool sameFile(const QString &canvasPath, const QString &projectFile)
{
    const QString shown = QFileInfo(QDir::cleanPath(canvasPath)).canonicalFilePath();
    const QString listed = QFileInfo(QDir::cleanPath(projectFile)).canonicalFilePath();
    return !shown.isEmpty() && shown == listed;
}

QSize shownSize(const DuilibComponentWidget *root)
{
    return QSize(qRound(root->size().width()), qRound(root->size().height()));
}

} // namespace

QList<NQ::DesignComponent> formCanvasRecords(const DesignCanvas &canvas)
{
    NQ::UiDocument document;
    QString error;
    if (!NQ::readUiDocument(NQ::writeUiDocument(canvas.toDocument()), &document, &error))
        return {};
    return NQ::tabRelativePositions(document.components);
}

QList<OpenWindowRecords> openMainWindowRecords(const NQ::ProjectInfo &project, const DesignCanvas *form,
                                               const NQWinDesignCanvas *selfDrawn)
{
    const QString mainWindow = project.mainWindowFile;
    if (mainWindow.isEmpty())
        return {};
    const QString mainPath = QDir(project.projectDir).absoluteFilePath(mainWindow);

    if (NQ::windowKindTraits(project.uiBackend).designer == NQ::WindowDesigner::SelfDrawn && selfDrawn && sameFile(selfDrawn->currentFilePath(), mainPath)) {
        // In the order its file keeps them, topmost first, so that a build sees the window as
        // it will once saved.
        QList<NQ::DesignComponent> records;
        for (QGraphicsItem *item : selfDrawn->scene()->items(Qt::DescendingOrder)) {
            auto *component = dynamic_cast<NQWinComponentWidget *>(item);
            if (component && selfDrawn->components().contains(component))
                records.append(component->toDesignComponent());
        }
        if (!records.isEmpty()) {
            return {{mainWindow, records,
                     QStringLiteral("  NQ窗口：使用当前自绘设计画布中的组件（共 %1 个），未保存的修改将参与编译。")
                         .arg(records.size())}};
        }
    }
    if (form && !form->components().isEmpty() && sameFile(form->currentFilePath(), mainPath)) {
        const QList<NQ::DesignComponent> records = formCanvasRecords(*form);
        return {{mainWindow, records,
                 QStringLiteral("  主窗口使用当前设计画布中的组件（共 %1 个），未保存的修改将参与编译。").arg(records.size())}};
    }
    return {};
}

QList<NQ::DesignComponent> formDesignerComponents(const DesignCanvas *form)
{
    if (!form || (form->currentFilePath().isEmpty() && !form->isModified()))
        return {};
    return formCanvasRecords(*form);
}

bool skinNeedsSaving(const QString &backend, const DuilibDesignCanvas *skin)
{
    return NQ::windowKindTraits(backend).designer == NQ::WindowDesigner::DuiLib && skin && skin->rootElement() && skin->isModified();
}

bool saveSkin(DuilibDesignCanvas *skin)
{
    DuilibComponentWidget *root = skin->rootElement();
    const QSize size = shownSize(root);
    root->setAttribute(QStringLiteral("size"), QStringLiteral("%1,%2").arg(size.width()).arg(size.height()));
    return skin->saveToFile(QString());
}

bool designersModified(const DesignCanvas *form, const NQWinDesignCanvas *selfDrawn, const DuilibDesignCanvas *skin)
{
    return (form && form->isModified()) || (selfDrawn && selfDrawn->isModified()) || (skin && skin->isModified());
}

} // namespace DesignBuild
