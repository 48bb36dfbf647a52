#pragma once

#include "ProjectInfo.h"

namespace NQ {

// Makes a new project on disk from a filled record: the project folder with its folders "source",
// "ui", "resource" and "output", the three source templates, the main window "ui/主窗口" in the
// form of the record's back end, and the project file. On success the record carries the creation
// time and lists the files written. Nothing that exists is overwritten: when the project file or a
// template file is already there, nothing is written and the call fails. On failure *error holds
// the message ("Failed to create project directory", "Failed to save project file", ...).
// Without withMainWindow (a console project) no window file is written: the project is a program
// without windows that runs its 主函数.
bool createProjectFiles(ProjectInfo *info, QString *error, bool withMainWindow = true);

// The name of the main window of every new project.
QString mainWindowName();

// Writes text as UTF-8 to a file that must not exist yet. False, with the reason in *error, when
// the file exists or cannot be written.
bool writeNewTextFile(const QString &path, const QString &text, QString *error);

// Writes text as UTF-8 (no byte-order mark), replacing the file only once all of it is written, so
// a failed write leaves the old file as it was. False, with the system's reason in *error.
bool writeTextFile(const QString &path, const QString &text, QString *error);

} // namespace NQ
