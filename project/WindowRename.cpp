/*
 * Renames a window's files as a sequence of steps that can be replayed after an interruption.
 * renameWindowFiles checks the paths, writes a record of the old and new state into the project
 * folder, runs the steps and removes the record. If a step fails, the same sequence runs in the
 * other direction for the steps already done. A record that was left behind is picked up by
 * completeWindowRename, which runs the whole sequence forward again, so a step must tolerate being
 * repeated.
 */
#include "WindowRename.h"

#include "EventHandlers.h"
#include "ProjectCreation.h"
#include "ProjectFiles.h"
#include "ProjectInfo.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace NQ {

namespace {

// Holds the testing hook in a function-local static; it starts empty, and stopsAt then answers
// false without calling anything.
std::function<bool(const QString &)> &stopHook()
{
    static std::function<bool(const QString &)> hook;
    return hook;
}

bool stopsAt(const QString &step)
{
    return stopHook() && stopHook()(step);
}

// The keys must match those in fromJson. Both project states are stored as whole objects, so the
// project step can write either one without reading the project file first.
QJsonObject toJson(const WindowRename &rename)
{
    QJsonObject object;
    object.insert(QStringLiteral("oldName"), rename.oldName);
    object.insert(QStringLiteral("newName"), rename.newName);
    object.insert(QStringLiteral("oldWindow"), rename.oldWindow);
    object.insert(QStringLiteral("newWindow"), rename.newWindow);
    object.insert(QStringLiteral("oldCode"), rename.oldCode);
    object.insert(QStringLiteral("newCode"), rename.newCode);
    object.insert(QStringLiteral("codeFiles"), QJsonArray::fromStringList(rename.codeFiles));
    object.insert(QStringLiteral("projectFile"), rename.projectFile);
    object.insert(QStringLiteral("oldProject"), rename.oldProject);
    object.insert(QStringLiteral("newProject"), rename.newProject);
    return object;
}

// A missing key or one of the wrong type gives an empty value, not an error. Judging the result is
// left to resolve: an empty window path is refused there, while two empty code paths mean that the
// window has no code file.
WindowRename fromJson(const QJsonObject &object)
{
    WindowRename rename;
    rename.oldName = object.value(QStringLiteral("oldName")).toString();
    rename.newName = object.value(QStringLiteral("newName")).toString();
    rename.oldWindow = object.value(QStringLiteral("oldWindow")).toString();
    rename.newWindow = object.value(QStringLiteral("newWindow")).toString();
    rename.oldCode = object.value(QStringLiteral("oldCode")).toString();
    rename.newCode = object.value(QStringLiteral("newCode")).toString();
    for (const QJsonValue &file : object.value(QStringLiteral("codeFiles")).toArray())
        rename.codeFiles.append(file.toString());
    rename.projectFile = object.value(QStringLiteral("projectFile")).toString();
    rename.oldProject = object.value(QStringLiteral("oldProject")).toObject();
    rename.newProject = object.value(QStringLiteral("newProject")).toObject();
    return rename;
}

// The absolute path of an entry of the record; a record naming anything outside the folder (a
// hostile or damaged one) is refused whole.
bool inside(const QString &projectDir, const QString &entry, QString *path, QString *error)
{
    QList<FileProblem> problems;
    // An empty entry is refused before projectEntryPath is asked; problems is then still empty,
    // which is why the general message exists.
    if (entry.isEmpty() || !projectEntryPath(projectDir, entry, path, &problems)) {
        *error = problems.isEmpty() ? QStringLiteral("改名记录有误") : problems.first().text;
        return false;
    }
    return true;
}

// The rename's files as absolute paths, every one checked to lie inside the folder.
struct Paths
{
    QString oldWindow, newWindow, oldCode, newCode, projectFile;
    QStringList codeFiles;
};

// Checks the whole record before any file is touched. On false, paths may be partly filled and
// must not be used.
bool resolve(const QString &projectDir, const WindowRename &rename, Paths *paths, QString *error)
{
    // The project file is joined to the folder directly, without inside(), so its name must be a
    // bare one: either kind of separator is refused.
    if (!isSafeFileBaseName(rename.oldName) || !isSafeFileBaseName(rename.newName)
        || !isSafeFileBaseName(rename.projectFile) || rename.projectFile.contains(QLatin1Char('/'))
        || rename.projectFile.contains(QLatin1Char('\\'))) {
        *error = QStringLiteral("改名记录有误");
        return false;
    }
    paths->projectFile = QDir(projectDir).filePath(rename.projectFile);
    if (!inside(projectDir, rename.oldWindow, &paths->oldWindow, error)
        || !inside(projectDir, rename.newWindow, &paths->newWindow, error))
        return false;
    // The code paths come as a pair or not at all. Sequence::run tests only the one it moves from
    // and relies on this in both directions.
    if (rename.oldCode.isEmpty() != rename.newCode.isEmpty()) {
        *error = QStringLiteral("改名记录有误");
        return false;
    }
    if (!rename.oldCode.isEmpty()
        && (!inside(projectDir, rename.oldCode, &paths->oldCode, error)
            || !inside(projectDir, rename.newCode, &paths->newCode, error)))
        return false;
    for (const QString &entry : rename.codeFiles) {
        QString path;
        if (!inside(projectDir, entry, &path, error))
            return false;
        // The order of the list is kept, since the position of a file gives its "headers N" step
        // and its place in the count used for undoing.
        paths->codeFiles.append(path);
    }
    return true;
}

// A move that is done when the file stands at to: done again, it does nothing.
bool move(const QString &from, const QString &to, QString *error)
{
    // With the source gone and the target present, the move happened in an earlier run and counts
    // as success.
    if (!QFileInfo::exists(from) && QFileInfo::exists(to))
        return true;
    // exists() follows links and is false for a link whose target is missing, so isSymLink() is
    // asked as well to notice such a name as taken.
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) {
        *error = QStringLiteral("文件已存在: %1").arg(QDir::toNativeSeparators(to));
        return false;
    }
    QFile file(from);
    if (!file.rename(to)) {
        *error = QStringLiteral("%1：%2").arg(QDir::toNativeSeparators(from), file.errorString());
        return false;
    }
    return true;
}

bool writeProject(const QString &path, const QJsonObject &record, QString *error)
{
    QString reason;
    if (writeProjectFile(projectInfoFromJson(record), path, &reason))
        return true;
    *error = QStringLiteral("%1：%2").arg(QDir::toNativeSeparators(path), reason);
    return false;
}

bool renameHeaders(const QString &path, const QString &from, const QString &to, QString *error)
{
    QString text;
    QList<FileProblem> problems;
    // A listed code file that no longer exists has nothing to rename and does not stop the
    // sequence.
    if (!QFileInfo::exists(path))
        return true;
    if (!readBuildText(path, &text, &problems)) {
        *error = QStringLiteral("%1：%2").arg(QDir::toNativeSeparators(path), problems.value(0).text);
        return false;
    }
    const QString renamed = renameWindowInEventFunctions(text, from, to);
    QString reason;
    // An unchanged text is not written, which leaves the file untouched when there was nothing to
    // replace.
    if (renamed == text || writeTextFile(path, renamed, &reason))
        return true;
    *error = QStringLiteral("%1：%2").arg(QDir::toNativeSeparators(path), reason);
    return false;
}

// The steps of a rename from the names `from` to the names `to`, in order. Each returns false, with
// the reason, when it could not be done; stopped says that the testing hook stopped the sequence.
struct Sequence
{
    // Both references point at the caller's objects, which must outlive the sequence. The object
    // is built by brace initialisation, so the order of the first four fields matters to its
    // callers.
    const WindowRename &rename;
    const Paths &paths;
    bool forward;
    // Going back, only the steps the way forward did are undone: the one that failed left its
    // file as it was.
    int undoOnly = -1;
    // done counts the steps that succeeded and becomes undoOnly of the way back. seen counts the
    // steps offered on that way, whether run or skipped.
    int done = 0;
    int seen = 0;
    bool stopped = false;

    bool step(const QString &name, const std::function<bool()> &work)
    {
        // The hook is asked only on the way forward, so a test cannot interrupt the undoing.
        if (forward && stopsAt(name)) {
            stopped = true;
            return false;
        }
        // If "project" fails for a window with a code file, done is 3 (window, code, name). Going
        // back with undoOnly 3, seen is 0, 1 and 2 for those same steps, which run; from 3 on, the
        // steps are skipped as successes. seen moves only when a limit is set.
        if (undoOnly >= 0 && seen++ >= undoOnly)
            return true;
        if (!work())
            return false;
        ++done;
        return true;
    }

    // Both directions use the same step order; only the names are swapped. Undoing therefore
    // starts with the window move too, and the count in step() matches only while the two
    // directions offer the same steps.
    bool run(QString *error)
    {
        const QString &fromWindow = forward ? paths.oldWindow : paths.newWindow;
        const QString &toWindow = forward ? paths.newWindow : paths.oldWindow;
        const QString &fromCode = forward ? paths.oldCode : paths.newCode;
        const QString &toCode = forward ? paths.newCode : paths.oldCode;
        const QString &fromName = forward ? rename.oldName : rename.newName;
        const QString &toName = forward ? rename.newName : rename.oldName;
        if (!step(QStringLiteral("window"), [&] { return move(fromWindow, toWindow, error); }))
            return false;
        if (!fromCode.isEmpty() && !step(QStringLiteral("code"), [&] { return move(fromCode, toCode, error); }))
            return false;
        // Works on the file at its new place, so it has to follow the window move.
        if (!step(QStringLiteral("name"), [&] { return writeWindowRecordName(toWindow, toName, error); }))
            return false;
        if (!step(QStringLiteral("project"), [&] {
                return writeProject(paths.projectFile, forward ? rename.newProject : rename.oldProject, error);
            }))
            return false;
        for (int i = 0; i < paths.codeFiles.size(); ++i) {
            // A code file listed is the window's own one under its name of that moment.
            QString file = paths.codeFiles.at(i);
            // The list keeps the paths as recorded, but the code move has already run. If the
            // entry is the file just moved, it is looked for at toCode; in the other direction, an
            // entry with the old path is already right and stays.
            if (!fromCode.isEmpty() && QFileInfo(file).absoluteFilePath() == QFileInfo(fromCode).absoluteFilePath())
                file = toCode;
            if (!step(QStringLiteral("headers %1").arg(i + 1), [&] { return renameHeaders(file, fromName, toName, error); }))
                return false;
        }
        return true;
    }
};

bool readRecord(const QString &path, WindowRename *rename, QString *error)
{
    QString text;
    QList<FileProblem> problems;
    if (!readBuildText(path, &text, &problems)) {
        *error = problems.value(0).text;
        return false;
    }
    // Text that does not parse gives a null document, which isObject() refuses along with arrays.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject()) {
        *error = QStringLiteral("改名记录有误: %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    *rename = fromJson(document.object());
    return true;
}

} // namespace

QString windowRenameRecordPath(const QString &projectDir)
{
    return QDir(projectDir).filePath(QStringLiteral(".narvo-rename.json"));
}

bool renameWindowFiles(const QString &projectDir, const WindowRename &rename, QString *error)
{
    Paths paths;
    if (!resolve(projectDir, rename, &paths, error))
        return false;
    // The record has to be on disk before the first step, since it is all that a later completion
    // knows about the rename.
    const QString record = windowRenameRecordPath(projectDir);
    if (stopsAt(QStringLiteral("record")))
        return false;
    QString reason;
    // Creating the record fails if one already exists, so a pending rename is never overwritten by
    // a new one.
    if (!writeNewWholeFile(record, QJsonDocument(toJson(rename)).toJson(QJsonDocument::Compact), &reason)) {
        *error = QStringLiteral("%1：%2").arg(QDir::toNativeSeparators(record), reason);
        return false;
    }
    Sequence forward{rename, paths, true};
    if (!forward.run(error)) {
        // A testing stop leaves the record and the finished steps in place, as an interrupted
        // process would, and error is not set.
        if (forward.stopped)
            return false;
        // Put back before anyone says why: the steps done are undone in the other direction; a
        // stop inside that leaves the record, which completes the rename later.
        QString ignored;
        // The reason for a failed undo goes into ignored, so error keeps the one that made the
        // rename fail. The record is removed only when the undoing succeeded.
        Sequence back{rename, paths, false, forward.done};
        if (back.run(&ignored))
            QFile::remove(record);
        return false;
    }
    if (stopsAt(QStringLiteral("done")))
        return false;
    QFile::remove(record);
    return true;
}

// Goes forward only, even if the interruption came while steps were being undone. Having no record
// is success with changed false; a failure leaves the record, so the call can be repeated.
bool completeWindowRename(const QString &projectDir, QString *error, bool *changed)
{
    if (changed)
        *changed = false;
    const QString record = windowRenameRecordPath(projectDir);
    // A link with a missing target does not count as an absent record: it goes on to readRecord.
    if (!QFileInfo::exists(record) && !QFileInfo(record).isSymLink())
        return true;
    WindowRename rename;
    Paths paths;
    if (!readRecord(record, &rename, error) || !resolve(projectDir, rename, &paths, error))
        return false;
    Sequence forward{rename, paths, true};
    if (!forward.run(error))
        return false;
    if (!QFile::remove(record)) {
        *error = QStringLiteral("无法删除改名记录: %1").arg(QDir::toNativeSeparators(record));
        return false;
    }
    if (changed)
        *changed = true;
    return true;
}

// Sets the name in three places of every window component: "id", "originalName" and the "name"
// property. It returns false only when writing the file fails.
bool writeWindowRecordName(const QString &path, const QString &name, QString *error)
{
    // A design file the designers refuse, or one that holds no JSON object (a skin), has no window
    // record to name: it moves as it is.
    QString text;
    QString unread;
    if (!readWindowText(path, &text, &unread))
        return true;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return true;
    QJsonObject root = document.object();
    QJsonArray components = root.value(QStringLiteral("components")).toArray();
    // The presence of "format", whatever its value, selects which field marks a window below.
    const bool selfDrawn = root.contains(QStringLiteral("format"));
    bool changed = false;
    for (int i = 0; i < components.size(); ++i) {
        QJsonObject component = components.at(i).toObject();
        // The defaults differ on purpose of the test: a self-drawn component without a numeric
        // "_nqwin_type" reads as -1 and is no window, while in a form file a component without
        // "type" reads as 0 and is one.
        const bool window = selfDrawn ? component.contains(QStringLiteral("_nqwin_type"))
                                            && component.value(QStringLiteral("_nqwin_type")).toInt(-1) == 0
                                      : component.value(QStringLiteral("type")).toInt(0) == 0;
        if (!window)
            continue;
        QJsonObject properties = component.value(QStringLiteral("properties")).toObject();
        // A component that already carries the name in all three places is skipped, so repeating
        // the step does not rewrite the file.
        if (component.value(QStringLiteral("id")).toString() == name
            && component.value(QStringLiteral("originalName")).toString() == name
            && properties.value(QStringLiteral("name")).toString() == name)
            continue;
        component.insert(QStringLiteral("id"), name);
        component.insert(QStringLiteral("originalName"), name);
        properties.insert(QStringLiteral("name"), name);
        // The JSON objects taken out above are copies, so each change must be put back level by
        // level: properties into the component, the component into the array, and later the array
        // into the root.
        component.insert(QStringLiteral("properties"), properties);
        components.replace(i, component);
        changed = true;
    }
    if (!changed)
        return true;
    root.insert(QStringLiteral("components"), components);
    QString reason;
    if (writeWholeFile(path, QJsonDocument(root).toJson(QJsonDocument::Indented), &reason))
        return true;
    *error = QStringLiteral("%1：%2").arg(QDir::toNativeSeparators(path), reason);
    return false;
}

// The hook stays set until it is replaced; passing an empty function turns it off.
void setWindowRenameStopForTesting(std::function<bool(const QString &step)> stop)
{
    stopHook() = std::move(stop);
}

} // namespace NQ
