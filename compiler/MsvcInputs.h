#pragma once

#include "ToolchainDriver.h"

#include <QString>
#include <QStringList>

// Outside code that can join an MSVC-built program: the GUI library of the back end (DuiLib for
// a DuiLib skin, wxWidgets for a wxWidgets program), the Taitank layout kit, and the run-time files placed
// beside the executable after a build.
struct BackendInputs
{
    QString duilibInclude;
    QString duilibLib;
    bool duilibDll = false;
    QString wxLibDir;
    QString wxInclude;
    QString wxRoot;
    QString wxMsvcInclude;
    QString taitankSrc;
    QStringList taitankSources;
    QStringList taitankObjects;

    // The wxWidgets folders passed as include folders, those known, in order.
    QStringList wxIncludeFolders() const;
};

namespace MsvcInputs {

// The window library of the kind; false with the message in error when it cannot be used.
bool findBackend(NQ::WindowLibrary library, const QString &arch, const QString &appDir, BackendInputs *inputs,
                 QString *error);
// Finds the Taitank sources and keeps them only when the program uses layouts; brings the layout
// marker of outDir up to date and removes what was compiled with layouts when they are gone.
void findLayoutKit(const QString &appDir, const QString &outDir, bool layoutComponents, BackendInputs *inputs);
// The engine's sources or import libraries; false with the message in error when missing.
bool checkEngine(const ToolchainJob &job, QStringList *libraries, QString *error);

// After a good build: DuiLib's DLL and layout files, and the engine's DLLs, beside the executable.
// Lines for the panel go to output, failures that do not undo the build to errors.
void placeRunTimeFiles(const ToolchainJob &job, const BackendInputs &inputs, const QString &appDir,
                       QStringList *output, QStringList *errors);

} // namespace MsvcInputs
