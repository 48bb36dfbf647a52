#pragma once

#include <QString>

// The update runner: replaces the installation in installDir with the archive and starts
// exePath again; returns the process's exit code (0 success, 1 failure).
int runApplyUpdateMode(const QString &archive, const QString &installDir, const QString &exePath);
