#pragma once

#include "CompilerWindowBuildSpec.h"
#include "DesignComponent.h"
#include "ProjectFiles.h"
#include "SourceLineMap.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>

// Source file path to the breakpoint lines in that file.
using CompilerDebugBreakpointsMap = QMap<QString, QList<int>>;

// What a debug run asks before it starts: the program of the last build and the debug modes.
struct CompilerFastSkipSnapshot
{
    QString lastExePath;
    bool debugMode = false;
    bool lastBuiltDebugMode = false;
};

// One build, filled by the main window and copied to the compile thread.
struct CompilerBuildRequest
{
    QString sourceFile;
    bool hasProject = false;
    bool chineseError = true;
    QString buildConfig;       // "debug" or "release"
    bool staticLink = false;
    QString quickjsRoot;
    QString projectPath;
    QString projectName;
    QString projectCompiler;   // "MSVC", "MinGW" or empty
    QString defaultCompiler;   // used when projectCompiler is empty
    QString targetPlatform;    // "x86" or "x64"
    QString uiBackend;
    bool useBeautification = false;
    int beautificationScheme = 3;
    QString sourceText;        // the merged source
    QString mainSourcePath;
    SourceLineMap lineMap;
    QList<CompilerWindowBuildSpec> windows;      // with a project, in the project's order
    QList<NQ::DesignComponent> components;       // without a project: the single window's
    // Files the assembly of the request refused (outside the project, no regular file, too large,
    // no UTF-8): the build fails with their messages before anything else.
    QList<NQ::FileProblem> refusedFiles;
    // A run follows a successful build: the build holds its folder until the run has started the
    // program it made.
    bool runAfterBuild = false;
};

Q_DECLARE_METATYPE(SourceLineOrigin)
Q_DECLARE_METATYPE(CompilerFastSkipSnapshot)
Q_DECLARE_METATYPE(CompilerBuildRequest)

// Registers the records under the names the Compiler's slots spell them with, so that queued and
// blocking-queued invocations by name find them. Safe to call more than once.
void registerCompilerMetaTypes();
