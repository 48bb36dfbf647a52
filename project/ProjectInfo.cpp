/*
 * Turns a project record into the JSON of its project file and back, and reads, writes and
 * completes that record. readProjectFile takes the text through readBuildText, lets
 * projectInfoFromJson fill the record and then adds what the JSON does not hold: the folder, the
 * file and the name it was read under. projectFilePath later uses these to choose where a save
 * goes. scanProjectFolder adds files found on disk to a record that already has its folder. The
 * functions share no state; what they know travels in ProjectInfo.
 */
#include "ProjectInfo.h"

#include "ProjectFiles.h"
#include "WindowKind.h"
#include "WholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace NQ {

namespace {

QStringList withoutDuplicates(const QStringList &list)
{
    // The first occurrence keeps its place, so a, b, a becomes a, b. Order matters because the
    // first window can become the main window.
    QStringList unique;
    for (const QString &entry : list) {
        if (!unique.contains(entry))
            unique.append(entry);
    }
    return unique;
}

bool appendNew(QStringList *list, const QString &entry)
{
    if (list->contains(entry))
        return false;
    list->append(entry);
    return true;
}

// The window files a folder scan finds, the back end's own kind first.
QStringList windowScanPatterns(const QString &uiBackend)
{
    QStringList patterns;
    for (const char *pattern : windowKindTraits(uiBackend).scanPatterns)
        patterns.append(QString::fromUtf8(pattern));
    return patterns;
}

QJsonArray stringArray(const QStringList &list)
{
    QJsonArray array;
    for (const QString &entry : withoutDuplicates(list))
        array.append(entry);
    return array;
}

// A value that is not an array gives an empty list; an element that is not a string counts as
// an empty text.
QStringList stringList(const QJsonValue &value)
{
    QStringList list;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &element : array)
        list.append(element.toString());
    // Elements that are no strings read as an empty text, so [1, "a", 2] ends as one empty entry
    // followed by a.
    return withoutDuplicates(list);
}

QString timeText(const QDateTime &time)
{
    // An invalid time is stored as an empty string, which reads back as an invalid time; the ISO
    // form keeps whole seconds.
    return time.isValid() ? time.toString(Qt::ISODate) : QString();
}

} // namespace

QStringList ProjectInfo::windowFileList() const
{
    QStringList list = windowFiles.isEmpty() ? uiFiles : windowFiles;
    if (!mainWindowFile.isEmpty() && list.contains(mainWindowFile)) {
        // Taken out and put in front, so it is listed once: a, b, c with main window c gives c, a,
        // b. A main window missing from the list is not added.
        list.removeAll(mainWindowFile);
        list.prepend(mainWindowFile);
    }
    return list;
}

// projectDir, projectFile and projectFileName get no key, as they follow from where the file lies.
// projectInfoFromJson calls this on a default record to learn the known keys, so a key inserted
// here counts as known there without further work.
QJsonObject projectInfoToJson(const ProjectInfo &info)
{
    // Keys written by a newer version or by hand survive a save; the record's own keys win.
    QJsonObject object = info.otherKeys;
    object.insert(QStringLiteral("name"), info.name);
    object.insert(QStringLiteral("version"), info.version);
    object.insert(QStringLiteral("author"), info.author);
    object.insert(QStringLiteral("description"), info.description);
    object.insert(QStringLiteral("targetPlatform"), info.targetPlatform);
    object.insert(QStringLiteral("compiler"), info.compiler);
    object.insert(QStringLiteral("unicode"), info.unicode);
    object.insert(QStringLiteral("sourceFiles"), stringArray(info.sourceFiles));
    object.insert(QStringLiteral("uiFiles"), stringArray(info.uiFiles));
    object.insert(QStringLiteral("windowFiles"), stringArray(info.windowFiles));
    object.insert(QStringLiteral("resourceFiles"), stringArray(info.resourceFiles));
    object.insert(QStringLiteral("mainWindowFile"), info.mainWindowFile);
    object.insert(QStringLiteral("startupWindowFile"), info.startupWindowFile);
    object.insert(QStringLiteral("globalVarsFile"), info.globalVarsFile);
    object.insert(QStringLiteral("globalConstFile"), info.globalConstFile);
    object.insert(QStringLiteral("encryptSource"), info.encryptSource);
    object.insert(QStringLiteral("encryptLevel"), info.encryptLevel);
    object.insert(QStringLiteral("uiBackend"), storedWindowKindText(info.uiBackend));
    object.insert(QStringLiteral("useBeautification"), info.useBeautification);
    object.insert(QStringLiteral("beautificationScheme"), info.beautificationScheme);
    object.insert(QStringLiteral("created"), timeText(info.created));
    object.insert(QStringLiteral("modified"), timeText(info.modified));
    return object;
}

ProjectInfo projectInfoFromJson(const QJsonObject &object)
{
    ProjectInfo info;
    info.name = object.value(QStringLiteral("name")).toString();
    info.version = object.value(QStringLiteral("version")).toString(QStringLiteral("1.0.0"));
    info.author = object.value(QStringLiteral("author")).toString();
    info.description = object.value(QStringLiteral("description")).toString();
    info.targetPlatform = object.value(QStringLiteral("targetPlatform")).toString(QStringLiteral("x64"));
    info.compiler = object.value(QStringLiteral("compiler")).toString(QStringLiteral("MSVC"));
    info.unicode = object.value(QStringLiteral("unicode")).toBool(true);

    info.sourceFiles = stringList(object.value(QStringLiteral("sourceFiles")));
    info.uiFiles = stringList(object.value(QStringLiteral("uiFiles")));
    info.resourceFiles = stringList(object.value(QStringLiteral("resourceFiles")));
    info.windowFiles = stringList(object.value(QStringLiteral("windowFiles")));
    info.mainWindowFile = object.value(QStringLiteral("mainWindowFile")).toString();
    info.startupWindowFile = object.value(QStringLiteral("startupWindowFile")).toString();

    // Files written before windows had a list of their own keep their windows in "uiFiles"; a
    // main or startup window they name among them stays.
    if (info.windowFiles.isEmpty() && !info.uiFiles.isEmpty()) {
        // With uiFiles a, b and main window c, the main window becomes a. It is settled before the
        // startup window, which copies it when its own value is not listed.
        info.windowFiles = info.uiFiles;
        if (!info.windowFiles.contains(info.mainWindowFile))
            info.mainWindowFile = info.windowFiles.first();
        if (!info.windowFiles.contains(info.startupWindowFile))
            info.startupWindowFile = info.mainWindowFile;
    }
    // This also serves files with a window list of their own: an empty main window is filled,
    // while one that names an unlisted window stays.
    if (!info.windowFiles.isEmpty() && info.mainWindowFile.isEmpty()) {
        info.mainWindowFile = info.windowFiles.first();
        if (info.startupWindowFile.isEmpty())
            info.startupWindowFile = info.mainWindowFile;
    }

    info.globalVarsFile = object.value(QStringLiteral("globalVarsFile")).toString();
    info.globalConstFile = object.value(QStringLiteral("globalConstFile")).toString();
    info.encryptSource = object.value(QStringLiteral("encryptSource")).toBool(false);
    info.encryptLevel = object.value(QStringLiteral("encryptLevel")).toInt(1);
    info.uiBackend = storedWindowKindText(object.value(QStringLiteral("uiBackend")).toString());
    info.useBeautification = object.value(QStringLiteral("useBeautification")).toBool(false);
    info.beautificationScheme = object.value(QStringLiteral("beautificationScheme")).toInt(3);
    // A number outside 0 to 5 reads as the default 3, just as a value that is no number does.
    if (info.beautificationScheme < 0 || info.beautificationScheme > 5)
        info.beautificationScheme = 3;
    info.created = QDateTime::fromString(object.value(QStringLiteral("created")).toString(), Qt::ISODate);
    info.modified = QDateTime::fromString(object.value(QStringLiteral("modified")).toString(), Qt::ISODate);
    // A default record has no other keys, so this object holds the known ones alone; what the file
    // has beyond them is carried along for the next save.
    const QJsonObject known = projectInfoToJson(ProjectInfo());
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!known.contains(it.key()))
            info.otherKeys.insert(it.key(), it.value());
    }
    return info;
}

QString projectFilePath(const ProjectInfo &info)
{
    // A record read from Old.nqproj under the name App is saved to Old.nqproj while it is called
    // App; renamed to New, it goes to New.nqproj in projectDir. A record that was not read from a
    // file has no projectFile and takes the second way.
    if (!info.projectFile.isEmpty() && info.name == info.projectFileName)
        return info.projectFile;
    return info.projectDir + QLatin1Char('/') + info.name + QStringLiteral(".nqproj");
}

bool writeProjectFile(const ProjectInfo &info, const QString &path, QString *error)
{
    if (!isReplaceableFile(path, error))
        return false;
    return writeWholeFile(path, QJsonDocument(projectInfoToJson(info)).toJson(QJsonDocument::Indented), error);
}

QString windowFileExtension(const QString &uiBackend)
{
    return QString::fromUtf8(windowKindTraits(uiBackend).extension);
}

bool isSafeFileBaseName(const QString &name)
{
    // Two dots are refused anywhere, so a..b fails too, while a single dot as in app.v2 passes.
    if (name.isEmpty() || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

bool readProjectFile(const QString &path, ProjectInfo *info, ProjectFileError *error, QString *message)
{
    QString text;
    QList<FileProblem> problems;
    if (!readBuildText(path, &text, &problems)) {
        // A file that is no UTF-8 would come back from the next save with its bytes replaced.
        const bool read = problems.value(0).line > 0;
        if (error)
            *error = read ? ProjectFileError::NotUtf8 : ProjectFileError::CannotOpen;
        if (message)
            *message = problems.value(0).text;
        return false;
    }
    // The checked text goes back to UTF-8 because fromJson parses bytes; a syntax error gives a
    // null document, which is no object either.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject()) {
        if (error)
            *error = ProjectFileError::NotAnObject;
        return false;
    }
    *info = projectInfoFromJson(document.object());
    info->projectDir = QFileInfo(path).absolutePath();
    // Saves write "<name>.nqproj" beside the file.
    if (!isSafeFileBaseName(info->name))
        info->name = QFileInfo(path).completeBaseName();
    info->projectFile = QFileInfo(path).absoluteFilePath();
    // Taken after the name is settled: if it held a name that was just replaced by the base name,
    // projectFilePath would treat the record as renamed.
    info->projectFileName = info->name;
    if (error)
        *error = ProjectFileError::None;
    return true;
}

bool scanProjectFolder(ProjectInfo *info)
{
    // An empty path would make QDir use the working folder of the process.
    if (info->projectDir.isEmpty())
        return false;
    const QDir project(info->projectDir);
    bool changed = false;
    const QDir source(project.filePath(QStringLiteral("source")));
    if (source.exists()) {
        for (const QString &name : source.entryList({QStringLiteral("*.nc")}, QDir::Files, QDir::Name))
            changed |= appendNew(&info->sourceFiles, QStringLiteral("source/") + name);
    }
    const QDir ui(project.filePath(QStringLiteral("ui")));
    if (ui.exists()) {
        // The back end's own patterns come first, so when the record has no windows yet, a window
        // of that kind is the one that becomes the main window below. A file matched by two
        // patterns is added once.
        for (const QString &pattern : windowScanPatterns(info->uiBackend)) {
            for (const QString &name : ui.entryList({pattern}, QDir::Files, QDir::Name))
                changed |= appendNew(&info->windowFiles, QStringLiteral("ui/") + name);
        }
    }
    if (info->mainWindowFile.isEmpty() && !info->windowFiles.isEmpty()) {
        info->mainWindowFile = info->windowFiles.first();
        if (info->startupWindowFile.isEmpty())
            info->startupWindowFile = info->mainWindowFile;
        changed = true;
    }
    return changed;
}

} // namespace NQ
