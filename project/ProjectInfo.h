#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include "WindowKind.h"

namespace NQ {

// Everything the environment knows about one project. On disk it is the project file: a flat JSON
// object in "<projectDir>/<name>.nqproj". Paths in the lists and in the single-path fields are
// relative to projectDir and use "/" as separator.
struct ProjectInfo
{
    QString name;
    // Never stored in the project file: always the folder the file lies in.
    QString projectDir;
    QString version;
    QString author;
    QString description;
    QString targetPlatform;
    QString compiler;
    bool unicode = true;
    QStringList sourceFiles;
    // Also the list the windows are taken from when a project file has no "windowFiles".
    QStringList uiFiles;
    QStringList windowFiles;
    QString mainWindowFile;
    QString startupWindowFile;
    QStringList resourceFiles;
    QString globalVarsFile;
    QString globalConstFile;
    bool encryptSource = false;
    int encryptLevel = 1;
    // The window kind as stored (see WindowKind.h): the designer, the window file kind and the
    // back end of the generated program.
    QString uiBackend = windowKindText(WindowKind::Standard);
    bool useBeautification = false;
    int beautificationScheme = 3;
    QDateTime created;
    QDateTime modified;
    // The file the record was read from, and the name it held then: a project is saved to the file
    // it came from (another project's file may bear the name it holds), until it is renamed.
    // Neither is stored in the project file.
    QString projectFile;
    QString projectFileName;
    // Keys of the project file this record does not know, written back as they were read.
    QJsonObject otherKeys;

    // The windows in the order the main window, the explorer and the build iterate them: the
    // window files (or the UI files when there are none), the main window moved to the front.
    QStringList windowFileList() const;
};

// The 22 keys of the project file; duplicates of the lists are left out, the window kind is
// written as storedWindowKindText keeps it.
QJsonObject projectInfoToJson(const ProjectInfo &info);

// A record from a project-file object. Missing keys and values of another type give the defaults;
// old files without a window list take their windows from "uiFiles". projectDir stays empty.
ProjectInfo projectInfoFromJson(const QJsonObject &object);

enum class ProjectFileError { None, CannotOpen, NotAnObject, NotUtf8 };

// Reads the project file at path into *info: projectDir becomes the file's folder, and a name that
// could not name files in it ("", "/", "..") gives way to the file's base name. False, with the
// reason in *error, when the file cannot be read, holds a NUL or bytes that are no UTF-8 (the line in
// *message, when given) or holds no JSON object; *info is then unchanged.
bool readProjectFile(const QString &path, ProjectInfo *info, ProjectFileError *error = nullptr,
                     QString *message = nullptr);

// Lists the source files of the project's "source" folder and the window files of its "ui" folder
// that the record does not list yet (missing files stay listed), and makes the first window the
// main and startup window when the record names none. True when the record changed.
bool scanProjectFolder(ProjectInfo *info);

// The file the record was read from while it keeps the name it had there, else
// "<projectDir>/<name>.nqproj".
QString projectFilePath(const ProjectInfo &info);

// Writes the project file of the record to path (UTF-8 JSON, four-space indentation, line feeds),
// replacing the file only once the whole text is written. False, with the reason in *error when
// given, when it cannot be written; an existing file then stays as it was.
bool writeProjectFile(const ProjectInfo &info, const QString &path, QString *error = nullptr);

// The extension of a window file of a back end, from the window-kind table.
QString windowFileExtension(const QString &uiBackend);

// A name that may become part of a file path: not empty, and free of "/", "\", ".." and control
// characters, so that it can name nothing outside its folder.
bool isSafeFileBaseName(const QString &name);

} // namespace NQ

Q_DECLARE_METATYPE(NQ::ProjectInfo)
