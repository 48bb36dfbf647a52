#pragma once

#include "CompilerRecords.h"
#include "ProjectInfo.h"

#include <QMap>
#include <QSet>
#include <QStringList>

// A project's build request as the environment assembles it before every build: the sources
// merged into one text with a line map back to their files, and one window record per window
// file that could be read, with the lines the assembly writes to the compile output.
struct ProjectBuildAssembly
{
    CompilerBuildRequest request;
    QStringList outputLines;
};

// A window shown in an open designer: its records are built in place of its file, so that the
// build takes the unsaved edits; the line tells the user so.
struct OpenWindowRecords
{
    QString windowFile;  // as the project lists it ("ui/主窗口.nui")
    QList<NQ::DesignComponent> components;
    QString outputLine;
};

// Fills the project fields of a request (sources, line map, windows, components, project folder,
// name, compiler, back end and beautification); the caller sets the tool-chain settings
// (buildConfig, defaultCompiler, targetPlatform, chineseError, staticLink). A window of `open`
// is not read from its file; any other window file that is missing, unreadable, empty or no JSON
// is left out with its line; the build goes on without it.
ProjectBuildAssembly assembleProjectBuild(const NQ::ProjectInfo &project, const QList<OpenWindowRecords> &open = {});

// The names of each window's components (any of the names a component answers to; the window
// itself left out), by window name: a window's handlers of these components belong to it.
QMap<QString, QSet<QString>> windowComponentNames(const QList<CompilerWindowBuildSpec> &windows);
