#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>

// A window's rename as one step for the user, against a crash. The rename moves the window file
// and its code file, writes the new name into the window's own record of the design file, writes
// the project file and rewrites the handlers' headers in the code files. A small record of the
// whole rename is written before the first move and removed after the last step; every step can be
// done again, so a rename stopped at any point (a kill, a power cut) is completed when the project
// is next opened or built, and the project then holds all the new names.
namespace NQ {

struct WindowRename
{
    QString oldName;
    QString newName;
    // Entries relative to the project folder; the code entries are empty for a window without one.
    QString oldWindow;
    QString newWindow;
    QString oldCode;
    QString newCode;
    // The code files (entries) whose event functions' headers name the window.
    QStringList codeFiles;
    // The project file's name in the project folder, and its record before and after the rename.
    QString projectFile;
    QJsonObject oldProject;
    QJsonObject newProject;
};

// The record of a rename under way in a project folder.
QString windowRenameRecordPath(const QString &projectDir);

// Does the rename: the record, then each step, then the record removed. When a step fails, the
// steps already done are undone before this returns (so that a box saying why shows a project as
// it was) and the reason is in error.
bool renameWindowFiles(const QString &projectDir, const WindowRename &rename, QString *error);

// Completes a rename that a stop left part way, when the folder holds its record: true when there
// was none or it was completed (changed, when given, says which); false, with the reason, when the
// record is refused (it names a file outside the folder) or a step cannot be done.
bool completeWindowRename(const QString &projectDir, QString *error, bool *changed = nullptr);

// The window's own record of a design file (".nui": the kind-0 records; ".nqwin": the window
// record) takes name as its id, its original name and its "name"; the title stays. True when the
// file holds it afterwards.
bool writeWindowRecordName(const QString &path, const QString &name, QString *error);

// For tests: called with each step's name before the step ("record", "window", "code", "name",
// "project", "headers N", "done"); returning true stops the rename there, as a kill would, with
// nothing undone.
void setWindowRenameStopForTesting(std::function<bool(const QString &step)> stop);

} // namespace NQ
