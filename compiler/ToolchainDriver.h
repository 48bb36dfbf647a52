#pragma once

#include "SourceLineMap.h"
#include "WindowKind.h"

#include <QHash>
#include <QString>
#include <QStringList>

// What a tool-chain driver is given for one build: the files the compile sequence wrote and the
// settings the tool chain needs.
struct ToolchainJob
{
    QString mainSourcePath;   // the main C++ file in the build folder
    QString executablePath;
    QString buildFolder;
    QString platform;         // "x86" or "x64"
    QString configuration;    // "debug" or "release"
    // The row of the build's window kind, asked once where the build request entered.
    const NQ::WindowKindTraits *windowKind = &NQ::windowKindTraits(NQ::WindowKind::Standard);
    QString projectPath;
    QString projectName;
    QString jsEngineRoot;     // empty when the program does not use the engine
    bool usesJsEngine = false;
    bool jsEngineFromSources = false;
    bool staticLink = false;
    // The units of a split build, compiled one by one and linked (the main C++ file last); empty
    // when the program is the main C++ file alone.
    QStringList units;
    // "pch.h" of the build folder when the units begin with its include; empty for none.
    QString precompiledHeader;
    // A header that stands for the leading includes of frameworkHeaderUnits (they skip their own
    // includes once it was forced ahead of them): precompiled and forced ahead when its compiled
    // form is at hand, else the units read their includes as they stand. Empty for none.
    QString frameworkHeader;
    QStringList frameworkHeaderUnits;
    // A lighter header of the same kind that leanHeaderUnits (some of those units) read in its
    // place; one that does not compile against it is compiled again against frameworkHeader, and
    // from then on (the build folder keeps a list). Empty for none.
    QString leanFrameworkHeader;
    QStringList leanHeaderUnits;
    // The units compiled with their functions and data as link-once sections (the runtime, which
    // any one program reaches only a part of), so the link drops what the program does not reach.
    QStringList linkOnceUnits;
    // What the executable's resources and the layout kit take from the designed main window.
    QString windowIcon;              // the window's "icon"; empty for none
    bool layoutComponents = false;   // a layout container or a flex-layout switch is set
    QStringList linkLibraries;       // import libraries of the modules (the engine's only when used)
    // For the messages about the program: the merged-source line map of the build and the
    // commands bound to each C++ name (see ToolchainOutput.h).
    SourceLineMap lineMap;
    QHash<QString, QStringList> commandBindings;
};

// How a driver reports while it runs; the Compiler turns these into its signals and its error
// list.
class ToolchainReporter
{
public:
    virtual ~ToolchainReporter() = default;
    virtual void output(const QString &line) = 0;
    virtual void progress(int percent, const QString &message) = 0;
    // An error of the build; mergedLine is the merged-source line it was mapped to, 0 for none.
    virtual void error(const QString &text, int mergedLine) = 0;
    // True once the environment is closing; read from any thread. Every wait ends at once.
    virtual bool abortRequested() const { return false; }
    // A warning of the build; a reporter that keeps no warnings shows it as output.
    virtual void warning(const QString &text, int mergedLine)
    {
        Q_UNUSED(mergedLine)
        output(text);
    }
};

// Runs one tool chain (MinGW or MSVC) over the files of a build, synchronously on the compile
// thread. While a tool runs it serves pending events about once per second, which is when a
// queued stop() arrives; it does so with QCoreApplication::sendPostedEvents(), because inside the
// queued slot that runs the build processEvents() does not deliver posted invocations.
class ToolchainDriver
{
public:
    virtual ~ToolchainDriver() = default;
    // True only when the executable was produced.
    virtual bool build(const ToolchainJob &job, ToolchainReporter &reporter) = 0;
    // Ends the tool processes of a build in progress; nothing when none runs.
    virtual void stop() = 0;
    // Whether the last build ran out of its time.
    virtual bool timedOut() const { return false; }
    // The object cache's entries that the last build linked when that link failed (a damaged one
    // among them fails every split link of the program); empty when it did not come to a link or
    // the link succeeded.
    virtual QStringList cachedObjectsOfFailedLink() const { return QStringList(); }
};
