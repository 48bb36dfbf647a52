/*
 * Decides which open designs a whole-document step writes, where to, and whether the project file
 * follows. Designs are registered with add(), and the order of those calls is the order in which
 * they are written and listed in questions. For each step isUnsaved() filters the members by the
 * step's table row, their modified mark, their own counts function and the folder; pathOf() then
 * picks the file and write() saves it. The designs are not owned here and have to stay alive as
 * long as this object uses them.
 */
#include "DesignDocuments.h"

#include "ProjectFiles.h"
#include "ProjectManager.h"
#include "SaveOutcome.h"
#include "SaveTrace.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace {

using Step = DesignDocuments::Step;

// Every whole-document step and the designs it takes. The form's and the self-drawn window's
// documents are the project's windows; the skin is a DuiLib project's window, which the save of
// the whole project leaves alone while closing asks about it and writes it, so that a close does
// not lose it.
// The autosave writes by save all; its row says what it consults. Closing the window writes by
// save all too, and then what its row has beyond it (the skin).
using Project = DesignDocuments::ProjectFile;
const DesignDocuments::StepRow kSteps[] = {
    //                        form   self-drawn  skin   project file
    {Step::SaveAll,           true,  true,       false, Project::WhenModified},
    {Step::Save,              true,  true,       false, Project::No},
    {Step::AutoSave,          true,  true,       false, Project::No},
    {Step::CloseQuestion,     true,  true,       true,  Project::No},
    {Step::CloseProject,      true,  true,       true,  Project::WhenModified},
    {Step::CloseOtherProject, true,  false,      false, Project::No},
    {Step::SaveBeforeBuild,   true,  true,       true,  Project::Always},
};

const char *stepName(Step step)
{
    switch (step) {
    case Step::SaveAll: return "saveAll";
    case Step::Save: return "save";
    case Step::AutoSave: return "autoSave";
    case Step::CloseQuestion: return "close";
    case Step::CloseProject: return "closeProject";
    case Step::CloseOtherProject: return "closeOtherProject";
    case Step::SaveBeforeBuild: return "saveBeforeBuild";
    }
    return "";
}

// Compares cleaned absolute paths as text, without looking at the disk. A file already renamed or
// deleted therefore still matches, which followRename() and followRemoval() need, but a link and
// its target count as different files.
bool sameFile(const QString &a, const QString &b)
{
    return !a.isEmpty() && !b.isEmpty()
           && QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

// An empty folder accepts every design, even one without a file; a named folder rejects a design
// without a file. The added slash keeps "/work/app" from matching "/work/app2/main.nui".
bool isUnder(const QString &path, const QString &folder)
{
    return folder.isEmpty() || (!path.isEmpty() && path.startsWith(QDir::cleanPath(folder) + QLatin1Char('/')));
}

void trace(Step step, const QString &what)
{
    NQ::writeSaveTrace((QByteArray(stepName(step)) + ": " + what.toUtf8()).constData());
}

} // namespace

const DesignDocuments::StepRow &DesignDocuments::row(Step step)
{
    for (const StepRow &row : kSteps) {
        if (row.step == step)
            return row;
    }
    // Every current Step has a row, so the loop finds it. A step added to the enum without a row
    // would act as SaveAll.
    return kSteps[0];
}

bool DesignDocuments::takes(Step step, NQ::WindowDesigner designer)
{
    const StepRow &taken = row(step);
    switch (designer) {
    case NQ::WindowDesigner::Form: return taken.form;
    case NQ::WindowDesigner::SelfDrawn: return taken.selfDrawn;
    case NQ::WindowDesigner::DuiLib: return taken.skin;
    }
    return false;
}

// projects and context may be null: without a manager no project file is written, and without a
// context deferred saves run at once. An empty status function just shows no line.
DesignDocuments::DesignDocuments(ProjectManager *projects, QObject *context, std::function<void(const QString &)> status)
    : m_projects(projects)
    , m_context(context)
    , m_status(std::move(status))
{
}

void DesignDocuments::add(Member member)
{
    // member.design must not be null, since the loops over the members use it unchecked.
    m_members.append(std::move(member));
}

QList<DesignDocument *> DesignDocuments::all() const
{
    QList<DesignDocument *> designs;
    for (const Member &member : m_members)
        designs.append(member.design);
    return designs;
}

// Gives the first member of that designer. The pointer leads into m_members, so it must not be
// kept across an add().
const DesignDocuments::Member *DesignDocuments::memberOf(NQ::WindowDesigner designer) const
{
    for (const Member &member : m_members) {
        if (member.design->designer() == designer)
            return &member;
    }
    return nullptr;
}

DesignDocument *DesignDocuments::of(NQ::WindowDesigner designer) const
{
    const Member *member = memberOf(designer);
    return member ? member->design : nullptr;
}

DesignDocument *DesignDocuments::holding(const QString &path) const
{
    for (const Member &member : m_members) {
        if (sameFile(member.design->documentPath(), path))
            return member.design;
    }
    return nullptr;
}

bool DesignDocuments::isUnsaved(const Member &member, Step step, const QString &folder) const
{
    // counts is asked last but one, so it only sees designs that the step takes and that are
    // modified.
    return takes(step, member.design->designer()) && member.design->isModified()
           && (!member.counts || member.counts(step)) && isUnder(member.design->documentPath(), folder);
}

QList<DesignDocument *> DesignDocuments::unsaved(Step step, const QString &folder) const
{
    QList<DesignDocument *> designs;
    for (const Member &member : m_members) {
        if (isUnsaved(member, step, folder))
            designs.append(member.design);
    }
    return designs;
}

QStringList DesignDocuments::closeLines(Step step, const QString &folder) const
{
    // A question about one project names the files; one about every project only the designers.
    const bool named = step == Step::CloseProject && !folder.isEmpty();
    QStringList lines;
    for (const Member &member : m_members) {
        if (!isUnsaved(member, step, folder))
            continue;
        const QString path = member.design->documentPath();
        // A design that stands on no file gets its label alone, even with alwaysNamed.
        if ((named || member.alwaysNamed) && !path.isEmpty())
            lines << QStringLiteral("\n  - %1 (%2)").arg(member.closeLabel, QFileInfo(path).fileName());
        else
            lines << QStringLiteral("\n  - %1").arg(member.closeLabel);
    }
    return lines;
}

// The design's own file wins; the fallback is asked only when there is none. An empty result tells
// the callers not to write.
QString DesignDocuments::pathOf(const Member &member, Step step) const
{
    const QString path = member.design->documentPath();
    if (!path.isEmpty() || !member.fallbackPath)
        return path;
    return member.fallbackPath(step);
}

bool DesignDocuments::write(const Member &member, Step step, const QString &path) const
{
    // The two trace lines enclose the write, so a "before" with no "after" marks a write that did
    // not return.
    trace(step, QStringLiteral("before %1 save").arg(member.closeLabel));
    const bool written = member.write ? member.write(step, path) : member.design->saveDocument(path);
    trace(step, QStringLiteral("after %1 save").arg(member.closeLabel));
    return written;
}

// Returns true only for a write finished during the call. A deferred save gives false, as a failed
// one does, and shows its status line later.
bool DesignDocuments::saveMemberForUser(const Member &member)
{
    const auto saveNow = [this](const Member &now) {
        const QString path = pathOf(now, Step::Save);
        if (path.isEmpty() || !write(now, Step::Save, path))
            return false;
        if (m_status && !now.savedMessage.isEmpty())
            m_status(now.savedMessage.arg(QFileInfo(path).fileName()));
        return true;
    };
    if (!member.deferUserSave || !m_context)
        return saveNow(member);
    // The state is checked again when the save runs: the canvas may have been saved or emptied.
    const NQ::WindowDesigner designer = member.design->designer();
    // Only the designer is captured, not the member, because the list may have changed by the time
    // the timer fires. Destroying m_context cancels the call; this object has to live as long as
    // m_context, since the callback uses it.
    QTimer::singleShot(0, m_context, [this, designer, saveNow] {
        const Member *now = memberOf(designer);
        if (now && isUnsaved(*now, Step::Save, QString()))
            saveNow(*now);
    });
    return false;
}

// Suppose the first of two unsaved designs cannot be written. Without stopAtFailure the second is
// still saved, giving designs = 1 and the first one's path in failedPath. With it the call returns
// at once with designs = 0, and the project file is not reached.
DesignDocuments::Saved DesignDocuments::save(Step step, const QString &folder, bool stopAtFailure)
{
    Saved saved;
    for (const Member &member : m_members) {
        if (!isUnsaved(member, step, folder))
            continue;
        // A false result may only mean a deferral, so it is not recorded as a failure.
        if (step == Step::Save) {
            if (saveMemberForUser(member))
                ++saved.designs;
            continue;
        }
        const QString path = pathOf(member, step);
        // A design with nowhere to go is passed over and stays modified; it does not count as a
        // failure.
        if (path.isEmpty())
            continue;
        // A write that fails leaves the design modified, so that a close that asked stops.
        if (write(member, step, path)) {
            ++saved.designs;
        } else if (!saved.failed()) {
            // Later failures leave this alone, so the first failed path is the one reported.
            saved.failedPath = path;
            if (stopAtFailure)
                return saved;
        }
    }
    // The project file comes after the designs, and only if folder is empty or is the current
    // project's own. A row with Always writes it even when unmodified.
    const ProjectFile project = row(step).projectFile;
    if (project != ProjectFile::No && m_projects && m_projects->hasProject()
        && (project == ProjectFile::Always || m_projects->isModified())
        && (folder.isEmpty() || sameFile(m_projects->currentProject().projectDir, folder))) {
        const NQ::SaveOutcome outcome = m_projects->saveProject();
        saved.projectSaved = outcome == NQ::SaveOutcome::Saved;
        if (outcome == NQ::SaveOutcome::Failed && !saved.failed())
            saved.failedPath = NQ::projectFilePath(m_projects->currentProject());
    }
    return saved;
}

QString DesignDocuments::uiCompanionPath(const QString &currentFile) const
{
    // A lone program's window is the ".nui" beside it.
    const DesignDocument *form = of(NQ::WindowDesigner::Form);
    if ((m_projects && m_projects->hasProject()) || !form || !form->isModified())
        return QString();
    if (!currentFile.endsWith(QStringLiteral(".nc"), Qt::CaseInsensitive)
        && !currentFile.endsWith(QStringLiteral(".nq"), Qt::CaseInsensitive))
        return QString();
    // Both accepted endings are three characters long: "demo.nc" becomes "demo" and then
    // "demo.nui". The file must already exist; a save never creates a companion.
    const QString companion = currentFile.left(currentFile.size() - 3) + QStringLiteral(".nui");
    return QFileInfo::exists(companion) ? companion : QString();
}

bool DesignDocuments::hasSaveAllWork(const QString &currentFile) const
{
    if (m_projects && m_projects->hasProject())
        return anyUnsaved(Step::SaveAll) || m_projects->isModified();
    return !uiCompanionPath(currentFile).isEmpty();
}

DesignDocuments::Saved DesignDocuments::saveAll(const QString &currentFile)
{
    if (m_projects && m_projects->hasProject())
        return save(Step::SaveAll);
    Saved saved;
    const QString companion = uiCompanionPath(currentFile);
    // of() cannot be null here, because uiCompanionPath() gives a path only when there is a
    // modified form design.
    if (!companion.isEmpty() && of(NQ::WindowDesigner::Form)->saveDocument(companion))
        saved.designs = 1;
    return saved;
}

int DesignDocuments::saveBeyondSaveAll(Step step)
{
    int written = 0;
    for (const Member &member : m_members) {
        // For CloseQuestion the row has the form, the self-drawn window and the skin, while
        // SaveAll takes the first two, so just the skin gets past this test.
        if (!isUnsaved(member, step, QString()) || takes(Step::SaveAll, member.design->designer()))
            continue;
        const QString path = pathOf(member, step);
        if (!path.isEmpty() && write(member, step, path))
            ++written;
    }
    return written;
}

bool DesignDocuments::saveForUser(NQ::WindowDesigner designer)
{
    const Member *member = memberOf(designer);
    // An unmodified design, or one whose counts function declines, gives false without touching
    // the file.
    return member && isUnsaved(*member, Step::Save, QString()) && saveMemberForUser(*member);
}

QString DesignDocuments::saveToOwnFile(NQ::WindowDesigner designer)
{
    DesignDocument *design = of(designer);
    const QString path = design ? design->documentPath() : QString();
    if (!path.isEmpty() && design->isModified())
        design->saveDocument(path);
    // The path tells where the design stands, not that something was written.
    return path;
}

void DesignDocuments::followRemoval(const QString &path)
{
    for (const Member &member : m_members) {
        // Members without a letGo function keep their path when the file goes.
        if (member.letGo && sameFile(member.design->documentPath(), path))
            member.letGo();
    }
}

void DesignDocuments::followRename(const QString &oldPath, const QString &newPath, const QString &windowName)
{
    for (const Member &member : m_members) {
        if (!sameFile(member.design->documentPath(), oldPath))
            continue;
        member.design->setDocumentPath(newPath);
        member.design->setWindowName(windowName);
    }
}
