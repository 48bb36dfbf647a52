#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct ToolchainJob;

// One step of a MinGW build: a program with its arguments, run directly (no shell), with the
// lines the step prints around it and the exit code of the whole build when it fails (0: the
// program's own code).
struct BuildStep
{
    QString before;      // printed before the step
    QString program;
    QStringList arguments;
    int failureCode = 0;
    QString onFailure;   // printed when the step fails
    QString onSuccess;   // printed when it succeeds
};

// A JavaScript engine source compiled into an object of its own, kept in the build folder of the
// configuration and reused while it was built from the same source, compiler and switches.
struct EngineObject
{
    QString object;     // the object file
    QByteArray stamp;   // what the object is built from, kept beside it in object + ".stamp"
    bool current = false;  // the object on disk was built from exactly that
    BuildStep step;     // compiles it
};

// Everything a MinGW build runs, in order, as data: run here with argument lists, or written out
// as a Windows batch file.
struct MinGWBuildPlan
{
    QString toolFolder;  // the folder of g++, put first on PATH
    QString compiler;
    QString resourceCompiler;
    QString buildFolder;
    QString outputPath;  // where g++ writes the program
    QString resourceScript;  // empty when the program has no resource script
    QString resourceObject;
    BuildStep resourceStep;  // used when resourceScript is set
    QList<EngineObject> engineObjects;  // run before compileStep when not current
    BuildStep compileStep;
};

// Exit codes of a build that stops before g++ ran.
enum MinGWExitCode { MinGWCompilerMissing = 254, MinGWBuildFolderUnreachable = 253, MinGWResourceFailed = 252 };

// The libraries every program links, before the ones its runtime asks for.
const QStringList &minGWDefaultLibraries();
// The libraries named by the text's #pragma comment(lib, "x") lines, each once, without ".lib",
// as MinGW names them (zlib: z).
QStringList pragmaLibraries(const QString &text);
// The libraries a program links beyond the default ones: its runtime's pragma libraries, then the
// link libraries its modules declare (names the module loader has checked), each once.
QStringList minGWLibraries(const QString &runtimeText, const QStringList &moduleLibraries);

// The engine objects of a job that builds the engine from its sources, in buildFolder/jsengine;
// empty otherwise.
QList<EngineObject> minGWEngineObjects(const ToolchainJob &job, const QString &compiler, const QString &buildFolder);
// Records that an engine object was built from its stamp; false when it cannot be written.
bool writeEngineStamp(const EngineObject &engineObject);

// The plan of a job. libraries are linked after the default ones.
MinGWBuildPlan makeMinGWBuildPlan(const ToolchainJob &job, const QString &compiler, const QString &resourceCompiler,
                                  const QString &buildFolder, const QString &resourceScript, const QStringList &libraries);

// The split build: the flags of every compile (also part of the objects' cache keys), the
// compile of one unit into an object, of "pch.h" into GCC's precompiled header, and the link.
QStringList minGWCompileFlags(const ToolchainJob &job);
// The link's own flags: static when asked, unused sections dropped, a release build stripped.
QStringList minGWLinkFlags(const ToolchainJob &job);
// With assembly, the unit is compiled into assembly at object instead (-S).
BuildStep minGWUnitStep(const QString &compiler, const QStringList &flags, const QString &source, const QString &object,
                        bool assembly = false);
BuildStep minGWHeaderStep(const QString &compiler, const QStringList &flags, const QString &header, const QString &compiled);
BuildStep minGWLinkStep(const ToolchainJob &job, const QString &compiler, const QStringList &objects,
                        const QStringList &libraries);

// The assembly GCC wrote for a unit compiled with -ffunction-sections -fdata-sections, with every
// section of one function or one variable (".text$name", ".data$name", ".rdata$name",
// ".bss$name", where name is a function or a global variable the text defines, "_name" on x86)
// made a link-once section, as GCC makes those of inline functions. A linker drops an
// unreferenced link-once section with its unwind tables, where it keeps every other section; so a
// program links only the part of a unit it reaches. Sections that are link-once already, or hold
// no such symbol of their name (a static variable, a label of the compiler's own), stay as they are.
QByteArray linkOnceSections(const QByteArray &assembly);
// The assembly of source (minGWUnitStep with assembly) made into the object.
BuildStep minGWAssembleStep(const QString &compiler, const QString &source, const QString &assembly, const QString &object);

// The runtime unit's optimizing back end, run on several processors: GCC compiles one unit's
// functions one after another, and the runtime (a single unit, some 15 seconds at -O2) is the
// longest compile of a cold build. Its front end writes GCC's intermediate form (-flto); GCC's
// whole-program pass cuts that into parts, promoting what one part names of another's internal
// functions and data, so no state gets a second copy; each part is compiled to assembly on its
// own (made link-once and assembled as any link-once unit), and the objects joined into the one
// object the unit would have had (ld -r, which keeps each section and its link-once kind).
// partition: the file list the whole-program pass writes (part i is list + i + ".o").
BuildStep minGWSummaryStep(const QString &compiler, const QStringList &flags, const QString &source,
                           const QString &summary);
BuildStep minGWPartitionStep(const QString &compiler, const QStringList &flags, const QString &source,
                             const QString &summary, const QString &list, int parts);
BuildStep minGWPartStep(const QString &compiler, const QStringList &flags, const QString &source, const QString &part,
                        const QString &assembly, int index, int parts);
BuildStep minGWJoinStep(const QString &compiler, const QString &source, const QStringList &objects,
                        const QString &object);

// The link of step (a g++ link) run by LLVM's linker: the linker line that g++ prints for it with
// "-###" (driverOutput), its linker program replaced by lld and the options of GCC's LTO plugin
// left out. Debian's MinGW g++ always runs GNU ld, whatever "-fuse-ld" says. An empty program
// when driverOutput holds no linker line.
BuildStep lldLinkStep(const QString &driverOutput, const QString &lld);

// The arguments as the GNU tools read them from a response file ("@file"): each in double quotes,
// its backslashes and quotes escaped, in the local encoding of file names.
QByteArray gnuResponseFileText(const QStringList &arguments);

// The plan as a Windows batch file with the same steps, exit codes and echo lines. '%' in values
// is written as "%%"; the text is meant to be saved as UTF-8 (the file switches the console to
// code page 65001).
QString renderMinGWBatch(const MinGWBuildPlan &plan);

// The program information of a version resource.
struct ProgramVersionInfo
{
    QString productName;
    QString fileDescription;
    QString companyName;
    QString copyright;
    QString version = QStringLiteral("1.0.0.0");
    QString internalName;
    QString originalFilename;
    QString iconPath;       // empty: no icon
    QString manifestPath;   // empty: no manifest
};

// "a.b.c.d" as four numbers 0..65535 joined by commas (an empty or non-numeric part is 0), and
// the dotted text of the first four parts; missing parts are "0".
QString versionCommaForm(const QString &version);
QString versionDottedForm(const QString &version);

// The resource script (CR LF line ends) with the icon, the version information and the manifest.
QString minGWResourceScript(const ProgramVersionInfo &info);

// The manifest of every program: common controls 6 and per-monitor DPI awareness.
QByteArray programManifest();
