#pragma once

#include "WindowKind.h"

#include <QMap>
#include <QSize>
#include <QString>

// Whole programs of the back ends whose windows are not translated: a DuiLib skin and
// wxWidgets. Only the window size, and for wxWidgets the title, come from the project's main
// window UI file (ProjectFiles.h); everything else is a fixed skeleton, a resource of this library.
//
// A function that writes a program returns an empty text when it cannot, with the reason in
// `error` for the generator's error list: a skeleton resource that is not linked in, or a marker
// of a skeleton that is given no value.

// The size of the UI file's window; 960 x 640 when it has none.
QSize readDuiLibWindowSize(const QString &projectPath);
// As readDuiLibWindowSize, with the default 800 x 600.
QSize readWxWindowSize(const QString &projectPath);
// The title of the UI file's window exactly as written; empty when none.
QString readWxWindowTitle(const QString &projectPath);

// The skeleton resource `name` with every "@NQ_NAME@" marker replaced by its value, in one pass,
// so a value is never searched for markers itself.
QString fillSkeleton(const QString &name, const QMap<QString, QString> &values, QString *error);

QString generateDuiLibProgram(const QString &projectPath, QString *error);
// The title is the UI file's, else the project folder's name.
QString generateWxWidgetsProgram(const QString &projectPath, QString *error);
// The program of a kind's skeleton (one of the two above); empty for ProgramSkeleton::None.
QString generateSkeletonProgram(NQ::ProgramSkeleton skeleton, const QString &projectPath, QString *error);

// The fixed Win32 program of a build without any window: one empty main window and its message
// loop, none of the user's code.
QString minimalWin32Program(QString *error);

