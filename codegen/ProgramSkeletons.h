#pragma once

#include <QSize>
#include <QString>

// Whole programs of the back ends whose windows are not translated: "nqui" (a DuiLib skin) and
// "wxwidgets". Only the window size, and for wxWidgets the title, come from the project's UI file
// "<project>/ui/主窗口.xml"; everything else is a fixed skeleton.

// The size of the first "<Window" tag's size attribute; 960 x 640 when there is none or it is not
// positive.
QSize readDuiLibWindowSize(const QString &projectPath);
// As readDuiLibWindowSize, with the default 800 x 600.
QSize readWxWindowSize(const QString &projectPath);
// The text attribute of the first "<Window" tag that has one, exactly as written; empty when none.
QString readWxWindowTitle(const QString &projectPath);

QString generateDuiLibProgram(const QString &projectPath);
// The title is the UI file's, else the project folder's name.
QString generateWxWidgetsProgram(const QString &projectPath);

// The fixed Win32 program of a build without any window: one empty main window and its message
// loop, none of the user's code.
QString minimalWin32Program();

// The fixed first section of a Win32 program that runs user code: build macros, Windows and C++
// headers, linked libraries, the common-controls manifest and the macros of the mangled
// parameter names of event stubs.
QString programPreamble();
// The built-in constants and the array typedefs; the last line, the NQ_Array3D typedef, is where
// the build inserts the runtime of the library modules in use.
QString builtinConstantsSection();
