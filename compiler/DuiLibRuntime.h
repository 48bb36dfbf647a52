#pragma once

#include <QString>
#include <QStringList>

// DuiLib programs load "duilib.dll" from their own folder. Before such a program runs, the DLL is
// put beside it when it is not there yet: the first of the roots that holds
// "duilib/x64-windows-static/bin/duilib.dll" gives it. True when the DLL lies beside the program
// afterwards; a failed copy is not reported otherwise.
bool placeDuiLibRuntime(const QString &exePath, const QStringList &roots);

// The roots searched for a run of the environment: the folder two levels above the application's
// folder, then the developer source root of this installation.
QStringList duiLibRuntimeRoots();
