#pragma once

#include <QString>

// The MinGW tools of one target platform.
struct MinGWTools
{
    QString compiler;  // g++
    QString resourceCompiler;  // windres
    bool found() const { return !compiler.isEmpty(); }
};

// Finds the MinGW tools for platform ("x64" or "x86"). A configured prefix (a path that the tool
// names are appended to, such as "/opt/mingw/bin/x86_64-w64-mingw32-") wins; otherwise the cross
// tools of the platform are looked for in the folders of pathVariable. Nothing found: empty tools.
MinGWTools findMinGWTools(const QString &platform, const QString &configuredPrefix, const QString &pathVariable);

