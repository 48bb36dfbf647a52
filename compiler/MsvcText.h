#pragma once

#include "WindowKind.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The texts the MSVC build hands to its tools: the resource script and manifest, the link options
// and their response file, the compiler switch lists, the batch build script, and the readers of
// tool-chain texts (the output of "set", switch strings, PATH lists). Pure functions of their
// inputs, apart from the file look-ups named below.

// Program information of the executable's version block.
struct ProgramInfo
{
    QString icon;          // icon path of the main window; may be empty
    QString projectName;
    QString productName;
    QString fileDescription;
    QString companyName;
    QString copyright;
    QString version;
};

namespace MsvcText {

// The four numbers of a version: split at ".", empty parts read as "0", padded with "0", cut to four.
QStringList versionParts(const QString &version);
// The key whose hash tells whether the resource object is current.
QString resourceKey(const ProgramInfo &info);
QString resourceHash(const ProgramInfo &info);
// A value inside a quoted resource string: backslash doubled, double quote doubled.
QString resourceString(const QString &value);
// "app_resource.rc": UTF-16LE with a byte-order mark, CR LF lines.
QByteArray resourceScript(const ProgramInfo &info, bool iconExists, bool withManifest);
// "app_dpi_aware.manifest": UTF-8 without a byte-order mark, CR LF lines.
QByteArray manifest();

// The 23 libraries every link names, without ".lib".
QStringList defaultImportLibraries();

struct LinkInputs
{
    bool debug = false;
    QString platform;                  // "x86", else x64
    QStringList toolchainLibFolders;   // built-in tool chain only: its three library folders
    QStringList extraLibraryFolders;
    QStringList moduleLibraries;
    QString duilibLibFolder;           // DuiLib back end only
    QString wxLibFolder;               // wxWidgets back end only
};
struct LinkOptions
{
    QString options;
    QString toolchainLibPaths;
};
LinkOptions linkOptions(const LinkInputs &inputs);
// The options as separate arguments, without the tool-chain library folders (those go on LIB).
QStringList linkTokens(const LinkOptions &options);
// "link_opts.rsp": one token a line, CR LF.
QByteArray responseFile(const QStringList &tokens);

// What the compiler switches depend on.
struct SwitchInputs
{
    bool debug = false;
    NQ::WindowLibrary library = NQ::WindowLibrary::None;
    QString duilibInclude;          // known DuiLib include folder, else empty
    bool duilibDll = false;
    QStringList wxIncludeFolders;   // wxWidgets include, MSVC include and root, those known
    QString taitankFolder;          // Taitank sources, when the program uses layouts
    QString engineInclude;          // include folder of the script engine, when it is used
};
// The direct single build's switches up to (not including) "/Fe:".
QStringList singleBuildSwitches(const SwitchInputs &inputs);
// The split build's lists: base, kit (base + layout kit), unit (kit + DuiLib), and the list of the
// precompiled header.
QStringList splitBaseSwitches(const SwitchInputs &inputs);
QStringList splitKitSwitches(const SwitchInputs &inputs);
QStringList splitUnitSwitches(const SwitchInputs &inputs);
QStringList splitPchSwitches(const SwitchInputs &inputs);

// Inputs of "compile.bat" (single-file program, installed Visual Studio).
struct BatchInputs
{
    QString envScript;         // the Visual Studio batch file
    QString vcvarsall;         // for x86: the vcvarsall.bat beside it when it exists, else empty
    QString outDir;
    QString exePath;
    QString mainSourcePath;
    SwitchInputs switches;
    bool usePch = false;
    QString resourcePath;      // empty: no resource object
    bool resourceUpToDate = false;
    QString wxLibFolder;
    QStringList taitankSources;
    QStringList taitankObjects;
    QString engineRoot;        // empty: no engine
    bool engineFromSources = false;
    QStringList engineLibraries;
};
// The script text with "\n" line ends, or an empty text with a message in error when a path
// cannot be carried by a batch file.
QString batchScript(const BatchInputs &inputs, QString *error);
// The bytes of a script text on disk: UTF-8 without a byte-order mark, CR LF.
QByteArray batchFileBytes(const QString &text);
// A path as batch text: "%" doubled. Empty with a message when the path holds a character that a
// quoted batch argument cannot carry (double quote, line break, control character).
QString batchPath(const QString &path, QString *error);

// The command line that captures a Visual Studio environment.
QString captureCommand(const QString &platform, const QString &scriptPath);
// The variables printed by "set".
QProcessEnvironment parseSetOutput(const QString &output);
// The arguments of a switch text; quotes stay, a quoted part keeps blanks inside one argument.
QStringList splitCommandLine(const QString &text);
// Native path of the first folder of a ";" list that holds name, else empty.
QString findInPathList(const QString &name, const QString &folders);

// The framed log of one tool step, one panel line each: the frame, the command and the output
// lines that matter to a reader (notes and lines about the framework units are left out).
QStringList stepLogLines(const QString &label, const QString &program, const QStringList &arguments,
                         const QString &output);
// The step's output bytes as text: UTF-8, or the local code page when UTF-8 does not fit.
QString decodeToolOutput(const QByteArray &bytes);

} // namespace MsvcText
