#pragma once

#include "DesignDocument.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class ProjectManager;
class QObject;

// The project's design documents, whichever canvas holds them, and every step that acts on them
// whole: which are modified, what a save, the autosave, the close questions and the save before a
// build take, and what follows a window file renamed or deleted. The steps do not take the same designs; each
// step's list is a row of one table (row()), read here and nowhere else, so that the main window
// asks this one place and never names a canvas for a whole-document step.
class DesignDocuments
{
public:
    enum class Step
    {
        SaveAll,           // 保存项目 (Ctrl+Shift+S), and what the autosave and closing run
        Save,              // Ctrl+S on the design page
        AutoSave,          // whether the autosave has something to write
        CloseQuestion,     // closing the main window
        CloseProject,      // closing the active project, or every project
        CloseOtherProject, // closing a project that is not the active one
        SaveBeforeBuild,   // F5 and the other build commands
    };

    // Whether a step writes the project file after the designs.
    enum class ProjectFile
    {
        No,
        WhenModified,
        Always,
    };
    // Which designs a step takes, in the order it takes them, and the project file after them.
    struct StepRow
    {
        Step step;
        bool form;
        bool selfDrawn;
        bool skin;
        ProjectFile projectFile;
    };
    static const StepRow &row(Step step);
    static bool takes(Step step, NQ::WindowDesigner designer);

    // How one design takes part. A close question names it by closeLabel, with its file's name
    // when the question is about one project (or always, with alwaysNamed). counts, when set,
    // narrows what counts as unsaved in a step beyond the modified mark; write, when set, replaces
    // saveDocument; fallbackPath gives the file a step writes a design to that stands on none yet
    // (empty: such a design is not written); savedMessage is the status line of a user's save
    // ("%1": the file name); deferUserSave puts a user's save off to the next turn of the event
    // loop, so that the click that asked returns first. letGo is what the design does when its
    // window file is deleted, so that no later save writes it back.
    struct Member
    {
        DesignDocument *design = nullptr;
        QString closeLabel;
        bool alwaysNamed = false;
        std::function<bool(Step)> counts;
        std::function<bool(Step, const QString &path)> write;
        std::function<QString(Step)> fallbackPath;
        QString savedMessage;
        bool deferUserSave = false;
        std::function<void()> letGo;
    };

    // What a save did: how many design files were written, whether the project file was, and the
    // first file that could not be written (empty when none failed).
    struct Saved
    {
        int designs = 0;
        bool projectSaved = false;
        QString failedPath;
        bool failed() const { return !failedPath.isEmpty(); }
    };

    // context owns the deferred saves; status shows a save's line in the status bar.
    DesignDocuments(ProjectManager *projects, QObject *context, std::function<void(const QString &)> status);

    void add(Member member);
    QList<DesignDocument *> all() const;
    DesignDocument *of(NQ::WindowDesigner designer) const;
    // The design that stands on the file, or null.
    DesignDocument *holding(const QString &path) const;

    // The step's designs with unsaved edits under folder (any when folder is empty).
    QList<DesignDocument *> unsaved(Step step, const QString &folder = QString()) const;
    bool anyUnsaved(Step step, const QString &folder = QString()) const { return !unsaved(step, folder).isEmpty(); }
    // The unsaved designs of the step as lines of a close question ("\n  - 界面设计 (主窗口.nui)").
    QStringList closeLines(Step step, const QString &folder = QString()) const;
    // Writes the step's unsaved designs under folder in the row's order, then the project file when
    // the row says so. With stopAtFailure the first file that cannot be written ends the save
    // (a build must not read the old text); otherwise every other file is still written. A user's
    // save shows each design's status line and defers the designs that ask for it.
    Saved save(Step step, const QString &folder = QString(), bool stopAtFailure = false);
    // Save all's designer work: with a project, the designs of its row and the project file when
    // it is modified; without one, the ".nui" beside the current file (currentFile, a ".nc" or
    // ".nq" file) when the form design is modified.
    bool hasSaveAllWork(const QString &currentFile) const;
    Saved saveAll(const QString &currentFile);
    // After save all, what a close writes beyond it: the unsaved designs of the step's row that
    // save all's row leaves alone (a design save all could not write is not tried twice).
    int saveBeyondSaveAll(Step step);

    // A user's save of one design of the Save row (the code page's Ctrl+S writes the self-drawn
    // window with the code); false when nothing was written now.
    bool saveForUser(NQ::WindowDesigner designer);
    // Writes one design to its own file when it is modified and has one (before its code is shown
    // or its handler opened); the file the design stands on, empty for none.
    QString saveToOwnFile(NQ::WindowDesigner designer);

    // A window file renamed (or moved) on disk: every design standing on oldPath goes on from
    // newPath, and takes windowName, the project's name for the window, so that its next save
    // writes neither the old file nor the old name.
    void followRename(const QString &oldPath, const QString &newPath, const QString &windowName);

    // A window file deleted: every design standing on it lets go of it.
    void followRemoval(const QString &path);

private:
    const Member *memberOf(NQ::WindowDesigner designer) const;
    bool isUnsaved(const Member &member, Step step, const QString &folder) const;
    QString pathOf(const Member &member, Step step) const;
    bool write(const Member &member, Step step, const QString &path) const;
    // A user's save of one design: its status line, or its deferral.
    bool saveMemberForUser(const Member &member);
    // The ".nui" beside currentFile that save all writes without a project; empty for none.
    QString uiCompanionPath(const QString &currentFile) const;

    ProjectManager *m_projects;
    QObject *m_context;
    std::function<void(const QString &)> m_status;
    QList<Member> m_members;
};
