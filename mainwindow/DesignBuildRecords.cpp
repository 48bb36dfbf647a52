/*
 * Collects the components a build takes from open designs instead of from their files, and writes
 * the skin that has to be on disk first. A project's main window goes through
 * openMainWindowRecords(), a build without a project through formDesignerComponents(). For the
 * skin, skinNeedsSaving() has to be asked before saveSkin(), which relies on its checks.
 */
#include "DesignBuildRecords.h"

#include "DesignCanvas.h"
#include "DuilibComponentWidget.h"
#include "DuilibDesignCanvas.h"

#include <QDir>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace DesignBuild {

namespace {

// Two spellings of one file: the same canonical path (both exist), never two empty ones.
bool sameFile(const QString &canvasPath, const QString &projectFile)
{
    // canonicalFilePath() resolves links and is empty for a missing file, hence the test for an
    // empty result below.
    const QString shown = QFileInfo(QDir::cleanPath(canvasPath)).canonicalFilePath();
    const QString listed = QFileInfo(QDir::cleanPath(projectFile)).canonicalFilePath();
    return !shown.isEmpty() && shown == listed;
}

// The build's line for a design whose unsaved components it takes.
struct OpenWindowLine
{
    NQ::WindowDesigner designer;
    const char *text;
};
const OpenWindowLine openWindowLines[] = {
    {NQ::WindowDesigner::Form, "  主窗口使用当前设计画布中的组件（共 %1 个），未保存的修改将参与编译。"},
    {NQ::WindowDesigner::SelfDrawn, "  NQ窗口：使用当前自绘设计画布中的组件（共 %1 个），未保存的修改将参与编译。"},
};

QSize shownSize(const DuilibComponentWidget *root)
{
    return QSize(qRound(root->size().width()), qRound(root->size().height()));
}

} // namespace

QList<OpenWindowRecords> openMainWindowRecords(const NQ::ProjectInfo &project, const DesignDocument *design)
{
    const QString mainWindow = project.mainWindowFile;
    if (mainWindow.isEmpty() || !design || design->designer() != NQ::windowKindTraits(project.uiBackend).designer
        || !sameFile(design->documentPath(), QDir(project.projectDir).absoluteFilePath(mainWindow)))
        return {};
    const QList<NQ::DesignComponent> records = design->buildRecords();
    // The table has no row for the DuiLib designer, so such a design gives nothing here even when
    // it has records.
    const auto line = std::find_if(std::begin(openWindowLines), std::end(openWindowLines),
                                   [design](const OpenWindowLine &row) { return row.designer == design->designer(); });
    if (records.isEmpty() || line == std::end(openWindowLines))
        return {};
    return {{mainWindow, records, QString::fromUtf8(line->text).arg(records.size())}};
}

QList<NQ::DesignComponent> formDesignerComponents(const DesignCanvas *form)
{
    // A form with neither a file nor edits counts as untouched.
    if (!form || (form->currentFilePath().isEmpty() && !form->isModified()))
        return {};
    return form->buildRecords();
}

bool skinNeedsSaving(const QString &backend, const DuilibDesignCanvas *skin)
{
    return skin && skin->designer() == NQ::windowKindTraits(backend).designer && skin->rootElement() && skin->isModified();
}

bool saveSkin(DuilibDesignCanvas *skin)
{
    // The root is used without a null check; skinNeedsSaving() is what establishes that there is
    // one.
    DuilibComponentWidget *root = skin->rootElement();
    const QSize size = shownSize(root);
    // Set before the save so that the file carries it; a root of 799.6 by 600.2 is written as
    // "800,600".
    root->setAttribute(QStringLiteral("size"), QStringLiteral("%1,%2").arg(size.width()).arg(size.height()));
    return skin->saveToFile(QString());
}

bool designersModified(const QList<DesignDocument *> &designs)
{
    // The pointers must not be null; an empty list gives false.
    return std::any_of(designs.begin(), designs.end(), [](const DesignDocument *design) { return design->isModified(); });
}

} // namespace DesignBuild
