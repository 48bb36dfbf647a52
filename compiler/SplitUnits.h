#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The program text cut into the units of the split build: the framework (runtime, window
// procedures) compiled once and reused, the control creation, and the user's part from wWinMain
// on. Pure text; the Compiler writes the files.
struct SplitProgram
{
    bool split = false;
    QString framework;   // up to the line of wWinMain
    QString main;        // from that line on
    QString controls;    // CreateControls, without its markers; empty when there is no such block
    QString core;        // the framework without the control-creation block
    // The core cut where the user's part (user declarations, event handlers, window procedures)
    // begins: the runtime before it rarely changes and is compiled apart. Both empty when the core
    // has no such line.
    QString runtime;
    QString user;
};

// The cut of a program, split only when it has a wWinMain line after a first line and text after
// it.
SplitProgram cutSplitProgram(const QString &program);

// The texts of the unit files (after the byte-order mark that the writer adds).
struct SplitFiles
{
    QString guaranteeHeader;  // "generated_framework_guarantee.h"
    QString declHeader;       // "generated_framework_decl.h"
    QString frameworkUnit;    // "generated_framework.cpp"
    QString controlsUnit;     // "generated_framework_controls.cpp"; empty: none
    QString mainUnit;         // the main C++ file
    // The framework core as two units, when the runtime cut is asked for and possible:
    QString runtimeUnit;      // "generated_framework_runtime.cpp"; empty: no cut
    QString runtimeHeader;    // "generated_framework_runtime_decl.h"
    QString userUnit;         // "generated_framework_user.cpp"
    // The user's part as its functions and its windows, when that cut splits no state either:
    QString userHeader;       // "generated_framework_user_decl.h"; empty: no cut
    QString windowsUnit;      // "generated_framework_windows.cpp"
    // The user's functions beyond the first chunk, when there are many (see cutUserFunctions):
    // "generated_framework_user_1.cpp" on, each reading the declarations of the user unit's head.
    QStringList userChunks;
    QString userHeadHeader;   // "generated_framework_user_head.h"; empty: no chunks
    // The second window on, each in a unit of its own ("generated_framework_window_1.cpp" on)
    // beside the windows unit, which keeps the main window; each reads the declarations of the
    // windows unit's part (see addWindowChunks).
    QStringList windowChunks;
    QString windowsHeadHeader;  // "generated_framework_windows_head.h"; empty: no chunks
    // The event handlers after wWinMain, in a unit of their own beside the main unit, which keeps
    // wWinMain; they read the declarations of the main unit's part (see addHandlersUnit).
    QString handlersUnit;       // "generated_framework_handlers.cpp"; empty: none
    // Many handlers are cut into chunks ("generated_framework_handlers_1.cpp" on) beside it, each
    // reading the same declarations (see addHandlersUnit).
    QStringList handlerChunks;
    QString mainHeadHeader;     // "generated_framework_main_head.h"; empty: no handlers unit
    // The main unit's own declarations (see addMainDeclarationHeader), in place of the declaration
    // header it shares with the controls' unit otherwise.
    QString mainDeclHeader;     // "generated_framework_main_decl.h"; empty: none

    // The declaration headers, for what is done to each of them.
    QList<QString *> declarationHeaders()
    {
        return {&declHeader, &runtimeHeader, &userHeader, &userHeadHeader, &windowsHeadHeader, &mainHeadHeader, &mainDeclHeader};
    }
    // "generated_framework_pch.h": "pch.h" and the system headers, for GCC to precompile; empty:
    // none.
    QString frameworkHeader;
    // "generated_framework_lean.h": the framework header without the system headers that only
    // the runtime's own code names (COM and the shell, GDI+, rich edit, the IP helper), a third
    // of its size, for the units of the user's code; empty: none.
    QString leanHeader;
};

// guaranteeBody is the guarantee header body (buildControlsGuaranteeHeader, completed by the
// generator); declBody the declaration header body; prefixLength the precompiled header's share
// of the program text, 0 when no precompiled header is used.
SplitFiles splitFiles(const SplitProgram &program, const QString &guaranteeBody, const QString &declBody,
                      const QString &prototypes, int prefixLength);
// Fills the runtime cut of files when the program has one that splits no state. The program's own
// lines among the runtime's (its control IDs, its windows' and controls' handles, its functions'
// forward declarations) go to the head of the user's unit when the runtime names none of them, so
// the runtime unit's text is the same for every program with the same runtime.
void addRuntimeCut(SplitFiles *files, const SplitProgram &program, int prefixLength);
// The same in two steps: the cut found (which reads the whole runtime, and needs nothing but the
// program, so it may run while the declaration header is made), then filled into files.
struct RuntimeCut
{
    bool possible = false;
    QString runtimeUnit;
    QString runtimeHeader;
    QString userUnit;
    QString userHeader;
    QString windowsUnit;
};
RuntimeCut findRuntimeCut(const SplitProgram &program, int prefixLength);
void addRuntimeCut(SplitFiles *files, const RuntimeCut &cut);
// The program's own lines of a runtime part, taken out of it (see addRuntimeCut); none are taken
// when the rest of the runtime names what one of them declares.
QString takeProgramLines(QString *runtime);

// The user's function definitions at the end of text, cut into chunks of at least minimum
// characters, each ending after a function whose signature's hash says so: an edit of one
// function compiles its chunk alone, and no cut moves when another function changes. The first
// chunk begins with the head (what comes before those definitions). Only text whose tail is
// nothing but definitions at the left margin, and comments and blank lines between them, is cut;
// otherwise the whole text is the one chunk. Inline definitions stay in the head.
// From the first definition whose line starts with coarseFrom (when given), chunks are cut at
// coarseMinimum instead.
QStringList cutUserFunctions(const QString &text, int minimum, QString *head, const QString &coarseFrom = QString(),
                             int coarseMinimum = 0);
// Cuts the user unit of files into chunks when it is long and its head holds no state the other
// chunks would need a copy of.
void addUserChunks(SplitFiles *files);
extern const char userChunkPattern[];  // the chunk units' file names, as a wildcard
// Cuts the windows unit of files before each window after the main one (its handler declarations
// open it), when the part before them holds no state a window would need a copy of: a change to
// one window (its size, a control) then compiles that window alone, and only the main window's
// unit reads the framework header for its self-drawn title bar.
void addWindowChunks(SplitFiles *files);
// The event handlers cut from the main unit into "generated_framework_handlers.cpp", so an edit of
// a handler compiles the handlers alone, not wWinMain with them; not when a handler names state
// of the main unit's part. Handlers of many windows are cut further into chunks the size of the
// user's (see cutUserFunctions), when no chunk names a function of another that the declarations
// leave out: a one-line change of a handler compiles one small unit.
void addHandlersUnit(SplitFiles *files);
extern const char windowChunkPattern[];  // the window units' file names, as a wildcard
extern const char handlerChunkPattern[];  // the handler chunks' file names, as a wildcard

// The main unit reads a declaration header of its own: the declaration header with the guarantee
// header's lines, without the control IDs that wWinMain does not name, cut down to what it reaches
// (see narrowDeclarationHeaders). A control added to a window then changes the controls' unit,
// not wWinMain's.
void addMainDeclarationHeader(SplitFiles *files);

// The declaration headers of files cut down to what the units that read them reach, so that a small
// unit compiles in a fraction of the time the whole runtime's declarations take.
void narrowDeclarationHeaders(SplitFiles *files);

// Fills the framework header of files: "pch.h" and the system headers the declaration headers
// include, for GCC to precompile once for every program that has them. The main, control-creation,
// user and window units read it forced ahead ("-include"): their own include of "pch.h" is guarded
// by the macro it defines, and they go on to read their declaration headers. Nothing without "pch.h".
// The declaration headers skip their own system includes where the framework header was forced
// ahead, so that the lean header can stand in for it.
void addFrameworkHeader(SplitFiles *files, int prefixLength);
extern const char frameworkHeaderMacro[];
// Fills the lean header of files (see SplitFiles) from the text of "pch.h", once the framework
// header is there. The GDI+ classes the declarations point to are declared, not defined. A unit
// that names more of what it leaves out does not compile against it: the driver compiles that
// unit against the framework header instead.
void addLeanFrameworkHeader(SplitFiles *files, const QString &pchText);
// The system headers the lean header leaves out.
const QStringList &leftOutOfLeanHeader();
// The standard headers it leaves out as well, which only the runtime's own code reads (regular
// expressions, streams).
const QStringList &leftOutUnlessNamed();
// Whether a unit is to be compiled against the lean header: not one that draws with GDI+ (the
// window procedures of a self-drawn title bar do) or names a regular expression or a stream,
// which are known to need what it leaves out.
bool readsLeanHeader(const QString &unitText);

// Writes a generated file: UTF-8 with a byte-order mark, line ends in the platform's convention.
bool writeGeneratedFile(const QString &path, const QString &text);

// Whether the program names one of the standard streams (cout, wcin, ...).
bool namesStandardStreams(const QString &program);
// A header's text with <iostream> read as <istream> and <ostream>, for a program that names no
// standard stream: with GCC 12 every unit that includes <iostream> constructs the streams at
// start-up, which links libstdc++'s streams and locales (about 400 KB) into every program. The
// streams' own headers stay, so nothing else a program may name goes missing.
QString withoutIostream(const QString &header);

// "pch.h" and "pch.cpp" in folder from the first prefix characters of text when there are more
// than 200 of them; a header whose hash (".pch_hash") is unchanged and that was compiled
// ("pch.pch" or "pch.h.gch") is kept as it is. True when the header is there to be used.
bool preparePrecompiledHeader(const QString &folder, const QString &text, int prefix);

// Decimal qHash of the bytes a unit file holds (the byte-order mark and its text).
QString unitHash(const QString &unitText);

// Files the build folder must lose: leftovers of older layouts always; the split's own files
// when the build is not split.
const QStringList &leftoverUnitFiles();
const QStringList &splitUnitFiles();
