/*
 * Turns a build job into the command lines of the MinGW tools and into the texts those tools read;
 * the steps are only described here, not run. makeMinGWBuildPlan lays out the one-file build
 * (resource script, engine objects, then one g++ command that compiles and links), and
 * renderMinGWBatch writes that plan as a Windows batch file. The split build takes its steps
 * singly from the step functions, and the flag functions are shared by both builds so that their
 * objects and links agree. The rest works on text alone, such as linkOnceSections, which edits
 * assembly before it is assembled, and lldLinkStep, which reads a printed linker line.
 */
#include "MinGWBuildPlan.h"

#include "JsEngineFiles.h"
#include "ToolchainDriver.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cctype>
#include <iterator>

namespace {

// MinGW ignores #pragma comment(lib, ...): every Win32 library a generated program may call.
const QStringList defaultLibraries = {
    QStringLiteral("gdi32"),    QStringLiteral("user32"),   QStringLiteral("comctl32"), QStringLiteral("comdlg32"),
    QStringLiteral("ole32"),    QStringLiteral("oleaut32"), QStringLiteral("uuid"),     QStringLiteral("ws2_32"),
    QStringLiteral("wininet"),  QStringLiteral("winhttp"),  QStringLiteral("gdiplus"),  QStringLiteral("imm32"),
    QStringLiteral("msimg32"),  QStringLiteral("iphlpapi"), QStringLiteral("winmm"),    QStringLiteral("rpcrt4"),
    QStringLiteral("shell32"),  QStringLiteral("advapi32"), QStringLiteral("psapi"),    QStringLiteral("uxtheme"),
    QStringLiteral("dwmapi")};

// A resource-script string value: '"' doubled, '\' doubled.
// A string of the resource script. A line break (a folder name may hold one) would end the
// script's line, so control characters are written as escapes.
QString rcString(const QString &value)
{
    // The octal escape is padded to three digits, so a digit that follows in the value cannot be
    // read as part of it: character 1 followed by "7" becomes "\0017". A quote is doubled rather
    // than given a backslash, as resource scripts spell it.
    QString out;
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('"'))
            out += QStringLiteral("\"\"");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QStringLiteral("\\%1").arg(c.unicode(), 3, 8, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// Gives exactly four parts, which both version forms below rely on: "1.2" becomes 1, 2, 0, 0, and
// "1.2.3.4.5" loses its last part. The parts stay text and are not checked here.
QStringList versionParts(const QString &version)
{
    QStringList parts = version.split(QLatin1Char('.'));
    while (parts.size() < 4)
        parts.append(QStringLiteral("0"));
    return parts.mid(0, 4);
}

// An argument as a batch file must spell it: quoted unless it is a plain word, '%' doubled.
QString batchArgument(const QString &argument)
{
    // The match is made on the argument before '%' is doubled; as '%' is not in the class, such an
    // argument is quoted in any case. "-O2" stays bare, while a path with a backslash or a space,
    // and an empty argument, get quotes.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_+=,.:-]+$"));
    QString text = argument;
    text.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return plain.match(argument).hasMatch() ? text : QLatin1Char('"') + text + QLatin1Char('"');
}

// For values put where the batch line already has its quotes or needs none, so that only '%' is
// handled; batchArgument adds the quotes itself.
QString batchValue(QString value)
{
    return value.replace(QLatin1Char('%'), QStringLiteral("%%"));
}

// The batch file is for Windows, whatever host wrote it.
QString windowsPath(QString path)
{
    return path.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

// Slashes are turned before quoting, and in every argument, not only in paths. "C:/t/g++.exe"
// becomes "C:\t\g++.exe" in quotes, since a backslash is no plain character.
QString commandLine(const BuildStep &step)
{
    QStringList words{batchArgument(windowsPath(step.program))};
    for (const QString &argument : step.arguments)
        words.append(batchArgument(windowsPath(argument)));
    return words.join(QLatin1Char(' '));
}

// The default libraries and then the others, each once, as -l arguments.
QStringList libraryArguments(const QStringList &libraries)
{
    // Works on a copy, so the shared list stays as it is. The order of first appearance is kept:
    // given "z" and "gdi32", only "-lz" is added, after the defaults.
    QStringList all = defaultLibraries;
    for (const QString &library : libraries) {
        if (!all.contains(library))
            all.append(library);
    }
    QStringList arguments;
    for (const QString &library : all)
        arguments << QStringLiteral("-l") + library;
    return arguments;
}

// A run of the compiler driver, announced by before.
BuildStep gxxStep(const QString &before, const QString &compiler, const QStringList &arguments)
{
    // The failure code and the messages for failure and success keep the defaults of BuildStep;
    // the resource step, which sets them, is filled in by hand.
    BuildStep step;
    step.before = before;
    step.program = compiler;
    step.arguments = arguments;
    return step;
}

} // namespace

// The reference is to a list built during static initialization, so it must not be asked for from
// the initializer of a static object in another source file, which may run earlier.
const QStringList &minGWDefaultLibraries()
{
    return defaultLibraries;
}

// Libraries that MSVC's #pragma comment(lib) names differently from MinGW's archive.
static QString minGWLibraryName(const QString &msvcName)
{
    // The lookup expects a lower-case name without ".lib"; a name that is not in the table comes
    // back unchanged.
    static const QHash<QString, QString> names{{QStringLiteral("zlib"), QStringLiteral("z")}};
    return names.value(msvcName, msvcName);
}

QStringList pragmaLibraries(const QString &text)
{
    static const QRegularExpression pragma(
        QStringLiteral("#\\s*pragma\\s+comment\\s*\\(\\s*lib\\s*,\\s*\"([^\"]+)\"\\s*\\)"), QRegularExpression::CaseInsensitiveOption);
    QStringList libraries;
    QRegularExpressionMatchIterator matches = pragma.globalMatch(text);
    while (matches.hasNext()) {
        QString name = matches.next().captured(1).trimmed();
        // "ZLIB.lib" loses its suffix here, is lowered to "zlib" and becomes "z". The duplicate
        // test comes after this mapping, so "zlib.lib" and "z.lib" together give one entry.
        if (name.endsWith(QLatin1String(".lib"), Qt::CaseInsensitive))
            name.chop(4);
        name = minGWLibraryName(name.toLower());
        if (!name.isEmpty() && !libraries.contains(name))
            libraries.append(name);
    }
    return libraries;
}

// The runtime's libraries come first and the modules' follow. Module names are lowered and mapped,
// but no ".lib" is cut from them, so they have to come without it.
QStringList minGWLibraries(const QString &runtimeText, const QStringList &moduleLibraries)
{
    QStringList libraries = pragmaLibraries(runtimeText);
    for (const QString &library : moduleLibraries) {
        const QString name = minGWLibraryName(library.toLower());
        if (!libraries.contains(name))
            libraries.append(name);
    }
    return libraries;
}

// An empty resourceScript means a build without resources: resourceObject then stays empty too,
// and that is what the link arguments are decided by. The order in which arguments are appended to
// the compile step matters, as the linker reads them from left to right.
MinGWBuildPlan makeMinGWBuildPlan(const ToolchainJob &job, const QString &compiler, const QString &resourceCompiler,
                                  const QString &buildFolder, const QString &resourceScript, const QStringList &libraries)
{
    MinGWBuildPlan plan;
    plan.toolFolder = QFileInfo(compiler).path();
    plan.compiler = compiler;
    plan.resourceCompiler = resourceCompiler;
    plan.buildFolder = buildFolder;
    plan.outputPath = job.executablePath;
    plan.resourceScript = resourceScript;
    if (!resourceScript.isEmpty()) {
        plan.resourceObject = buildFolder + QStringLiteral("/app_resource.o");
        // A reference into the plan, as with the compile step below: what is set here is set in
        // the plan itself.
        BuildStep &step = plan.resourceStep;
        step.before = QStringLiteral("[WINDRES] Compiling resource file...");
        step.program = resourceCompiler;
        // The script is UTF-8; without the code page Chinese strings come out garbled.
        step.arguments = QStringList{QStringLiteral("-c"), QStringLiteral("65001"), QStringLiteral("-i"), resourceScript,
                                     QStringLiteral("-o"), plan.resourceObject};
        // renderMinGWBatch ends the batch with this code when the resource compiler fails, which
        // tells that failure apart from one of the compile.
        step.failureCode = MinGWResourceFailed;
        step.onFailure = QStringLiteral("[WINDRES_ERROR] Resource compilation failed");
        step.onSuccess = QStringLiteral("[WINDRES] Resource compiled successfully");
    }

    BuildStep &compile = plan.compileStep;
    compile.before = QStringLiteral("[G++] Starting compilation...");
    compile.program = compiler;
    QStringList &arguments = compile.arguments;
    // One command compiles and links, so it needs both sets of flags; the split build gives each
    // set to its own steps.
    arguments << minGWLinkFlags(job) << minGWCompileFlags(job);
    const bool engine = job.usesJsEngine && !job.jsEngineRoot.isEmpty();
    if (engine)
        arguments << QStringLiteral("-I") << findQuickJsInclude(job.jsEngineRoot);
    // The source and the objects stand ahead of the libraries: the GNU linker takes from an
    // archive only what is still undefined when it reaches it, so a library named before its user
    // would give nothing.
    arguments << QStringLiteral("-o") << plan.outputPath << job.mainSourcePath;
    plan.engineObjects = minGWEngineObjects(job, compiler, buildFolder);
    for (const EngineObject &engineObject : qAsConst(plan.engineObjects))
        arguments << engineObject.object;
    if (!plan.resourceObject.isEmpty())
        arguments << plan.resourceObject;
    // An engine built from sources is linked through the engine objects above. Otherwise its
    // ready-made archives are looked for in "lib", or in the engine's root when there is no such
    // folder.
    if (engine && !job.jsEngineFromSources) {
        const QString lib = job.jsEngineRoot + QStringLiteral("/lib");
        const QDir folder(QFileInfo(lib).isDir() ? lib : job.jsEngineRoot);
        arguments << QStringLiteral("-L") << folder.absolutePath();
        // Listed by name, so the same folder gives the same command line each time.
        for (const QFileInfo &file : folder.entryInfoList({QStringLiteral("*.a"), QStringLiteral("*.lib")}, QDir::Files, QDir::Name))
            arguments << file.absoluteFilePath();
    }
    // Last, because the program, the runtime and the engine's archives may all call into the
    // system libraries.
    arguments << libraryArguments(libraries);
    return plan;
}

// Units and precompiled headers must both be compiled with these flags, as GCC uses a precompiled
// header only when the options agree. They are also part of the cache keys made by minGWKeyFlags,
// so a flag changed here leads to new entries instead of reusing old objects.
QStringList minGWCompileFlags(const ToolchainJob &job)
{
    // The program's entry is wWinMain. Every function and object in a section of its own, so the
    // link drops the runtime a program does not call, and the imports only that part needed.
    return {QStringLiteral("-mwindows"), QStringLiteral("-municode"),
            job.configuration == QLatin1String("debug") ? QStringLiteral("-O0") : QStringLiteral("-O2"),
            QStringLiteral("-fno-diagnostics-show-caret"), QStringLiteral("-ffunction-sections"),
            QStringLiteral("-fdata-sections")};
}

QStringList minGWLinkFlags(const ToolchainJob &job)
{
    QStringList flags;
    if (job.staticLink)
        flags << QStringLiteral("-static");
    // This works on whole sections and relies on the one-section-per-function flags of
    // minGWCompileFlags; without them one used function would keep all the code of its object.
    flags << QStringLiteral("-Wl,--gc-sections");
    // A release program carries no symbol table.
    if (job.configuration != QLatin1String("debug"))
        flags << QStringLiteral("-s");
    return flags;
}

// With assembly set, the output is text (-S) instead of an object. Link-once units need that,
// since their sections are marked in the text before minGWAssembleStep makes the object.
BuildStep minGWUnitStep(const QString &compiler, const QStringList &flags, const QString &source, const QString &object,
                        bool assembly)
{
    return gxxStep(QStringLiteral("[G++] Compiling %1...").arg(QFileInfo(source).fileName()), compiler,
                   flags + QStringList{assembly ? QStringLiteral("-S") : QStringLiteral("-c"), source, QStringLiteral("-o"), object});
}

// The language is named with -x, so the input is precompiled as a C++ header whatever its
// extension. The flags have to be those of the units that will read it.
BuildStep minGWHeaderStep(const QString &compiler, const QStringList &flags, const QString &header, const QString &compiled)
{
    return gxxStep(QStringLiteral("[G++] Precompiling %1...").arg(QFileInfo(header).fileName()), compiler,
                   flags + QStringList{QStringLiteral("-x"), QStringLiteral("c++-header"), header, QStringLiteral("-o"), compiled});
}

// The objects are linked in the order given, which the caller chooses to fix the order of the
// constructors. The libraries follow them, for the same left-to-right reason as in the one-file
// build.
BuildStep minGWLinkStep(const ToolchainJob &job, const QString &compiler, const QStringList &objects,
                        const QStringList &libraries)
{
    BuildStep step;
    step.before = QStringLiteral("[G++] Linking...");
    step.program = compiler;
    // -mwindows and -municode are repeated from the compile flags because they also act at link
    // time: they choose the GUI subsystem and the start-up code that calls the wide entry point.
    step.arguments << minGWLinkFlags(job) << QStringLiteral("-mwindows") << QStringLiteral("-municode") << QStringLiteral("-o")
                   << job.executablePath << objects << libraryArguments(libraries);
    return step;
}

// Marks the sections of functions and variables as link-once, so that the linker keeps one copy
// when several objects bring the same one. A first pass collects the defined labels and the
// declared symbols; a second copies the text and adds ".linkonce discard" after the first
// directive of each fitting section. For ".section .text$foo" this happens when "foo" is both
// declared and defined as a label.
QByteArray linkOnceSections(const QByteArray &assembly)
{
    // A label is defined at the start of its line: "name:". Only a symbol's counts: a function's
    // (".def name") or a global's (".globl name"). The compiler's own labels are no symbols, and an
    // x86 one ("LDFCM0", the personality routine's pointer) bears the very name of its section;
    // a static variable's section holds no unwind table to keep it.
    QSet<QByteArray> labels;
    QSet<QByteArray> symbols;
    const QList<QByteArray> lines = assembly.split('\n');
    for (const QByteArray &line : lines) {
        // "foo:" counts, while ".L3:" and indented lines do not. An empty line has no colon, so
        // the first character is read only when there is one. The cast is needed because
        // std::isspace is undefined for negative values.
        const int colon = line.indexOf(':');
        if (colon > 0 && !std::isspace(static_cast<unsigned char>(line.at(0))) && line.at(0) != '.'
            && line.indexOf(' ') < 0 && line.indexOf('\t') < 0) {
            labels.insert(line.left(colon));
            continue;
        }
        // A cheap test on the raw bytes, so that the costly splitting below is done for few of the
        // lines of a large assembly.
        const int start = line.indexOf('.');
        if (start < 0 || (line.mid(start, 5) != ".def\t" && line.mid(start, 5) != ".def " && line.mid(start, 6) != ".globl"))
            continue;
        // simplified() turns tabs and runs of spaces into single spaces, so ".def", a tab and
        // "foo;" give the words ".def" and "foo;", and the cut at ';' leaves "foo". A directive
        // that is not the first word of its line is passed over.
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() >= 2 && (words.at(0) == ".def" || words.at(0) == ".globl"))
            symbols.insert(words.at(1).split(';').value(0));
    }
    const auto symbolLabel = [&](const QByteArray &name) { return labels.contains(name) && symbols.contains(name); };
    static const QByteArray kinds[] = {".text$", ".data$", ".rdata$", ".bss$"};
    // A section may be entered many times in one assembly; only its first directive is looked at.
    QSet<QByteArray> seen;
    QByteArray result;
    // A guess at the room for the added lines, to save reallocations; the result may still grow
    // past it.
    result.reserve(assembly.size() + assembly.size() / 32);
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        result += line;
        // Splitting gives one more piece than there are line breaks, so none is added after the
        // last piece and the text ends as it did.
        if (i + 1 < lines.size())
            result += '\n';
        const QByteArray directive = line.trimmed();
        if (!directive.startsWith(".section"))
            continue;
        // Skips the eight characters of ".section" and stops at the flags: ".section
        // .text$foo,"x"" leaves ".text$foo", which is then cut into the kind ".text$" and the name
        // "foo".
        const QByteArray section = directive.mid(8).trimmed().split(',').value(0).trimmed();
        // The first '$' ends the kind; any later one belongs to the symbol's name.
        const int dollar = section.indexOf('$');
        if (dollar < 0 || seen.contains(section))
            continue;
        // Noted before the tests below, so a section they turn down is not tried again at its next
        // directive.
        seen.insert(section);
        const QByteArray kind = section.left(dollar + 1);
        // x86 names carry a '_' that their sections' names do not.
        const QByteArray name = section.mid(dollar + 1);
        // Sections of other kinds, such as ".pdata$", pass through unchanged. On x86 the section
        // ".text$foo" holds the symbol "_foo", hence the second lookup.
        if (std::find(std::begin(kinds), std::end(kinds), kind) == std::end(kinds)
            || !(symbolLabel(name) || symbolLabel('_' + name)))
            continue;
        // The compiler already marks some sections itself, such as those of inline functions;
        // these must not get a second directive.
        if (i + 1 < lines.size() && lines.at(i + 1).trimmed().startsWith(".linkonce"))
            continue;
        result += "\t.linkonce discard\n";
    }
    return result;
}

// The source only names the unit in the message; the input is the assembly. No compile flags are
// passed, as the code is already generated.
BuildStep minGWAssembleStep(const QString &compiler, const QString &source, const QString &assembly, const QString &object)
{
    return gxxStep(QStringLiteral("[G++] Assembling %1...").arg(QFileInfo(source).fileName()), compiler,
                   QStringList{QStringLiteral("-c"), QStringLiteral("-x"), QStringLiteral("assembler"), assembly,
                               QStringLiteral("-o"), object});
}

// First step of the optimization in parts: with -flto the object carries GCC's intermediate code,
// which minGWPartitionStep divides, minGWPartStep compiles and minGWJoinStep brings together
// again. All but the join need the same flags.
BuildStep minGWSummaryStep(const QString &compiler, const QStringList &flags, const QString &source,
                           const QString &summary)
{
    return gxxStep(QStringLiteral("[G++] Compiling %1...").arg(QFileInfo(source).fileName()), compiler,
                   flags + QStringList{QStringLiteral("-flto"), QStringLiteral("-c"), source, QStringLiteral("-o"), summary});
}

// The whole-program pass over the summary. It writes the parts as files of their own, and the
// build graph expects part i under the name of the list followed by i and ".o", counted from 0.
BuildStep minGWPartitionStep(const QString &compiler, const QStringList &flags, const QString &source,
                             const QString &summary, const QString &list, int parts)
{
    // Parts of about equal size, as many as asked for however small the unit, and no more
    // however large (the steps after are made for that many).
    return gxxStep(QStringLiteral("[G++] Dividing %1 into %2 parts...").arg(QFileInfo(source).fileName()).arg(parts), compiler,
                   flags + QStringList{QStringLiteral("-x"), QStringLiteral("lto"), QStringLiteral("-c"),
                                       QStringLiteral("-fwpa"), QStringLiteral("-flto-partition=balanced"),
                                       QStringLiteral("--param"), QStringLiteral("lto-partitions=%1").arg(parts),
                                       QStringLiteral("--param"), QStringLiteral("lto-min-partition=1"),
                                       QStringLiteral("--param"), QStringLiteral("lto-max-partition=2147483647"),
                                       QStringLiteral("-fltrans-output-list=") + list, summary});
}

// The index counts from 0 but the message from 1: index 0 of 4 is announced as part 1 of 4. The
// output is assembly, as for a link-once unit compiled whole, so that its sections can be marked
// before assembling.
BuildStep minGWPartStep(const QString &compiler, const QStringList &flags, const QString &source, const QString &part,
                        const QString &assembly, int index, int parts)
{
    return gxxStep(QStringLiteral("[G++] Optimizing %1, part %2 of %3...").arg(QFileInfo(source).fileName()).arg(index + 1).arg(parts),
                   compiler,
                   flags + QStringList{QStringLiteral("-x"), QStringLiteral("lto"), QStringLiteral("-S"),
                                       QStringLiteral("-fltrans"), part, QStringLiteral("-o"), assembly});
}

// -r makes another relocatable object out of the parts, not a program, and -nostdlib keeps the
// start-up code and the default libraries out of it; those belong to the final link alone.
BuildStep minGWJoinStep(const QString &compiler, const QString &source, const QStringList &objects, const QString &object)
{
    return gxxStep(QStringLiteral("[G++] Joining the parts of %1...").arg(QFileInfo(source).fileName()), compiler,
                   QStringList{QStringLiteral("-r"), QStringLiteral("-nostdlib")} + objects
                       + QStringList{QStringLiteral("-o"), object});
}

// Finds the linker call in what the driver printed, splits it into words and gives it to lld
// without the GNU linker's plugin options. When no line calls a linker, the step returned has no
// program, which the caller has to check.
BuildStep lldLinkStep(const QString &driverOutput, const QString &lld)
{
    BuildStep step;
    QString line;
    for (const QString &candidate : driverOutput.split(QLatin1Char('\n'))) {
        const QString trimmed = candidate.trimmed();
        // Only the first word is compared, without its quotes, so a linker's name among the
        // arguments of another command does not count. If several lines fit, the last one is used.
        const QString program = trimmed.section(QLatin1Char(' '), 0, 0).remove(QLatin1Char('"'));
        if (program.endsWith(QLatin1String("collect2")) || program.endsWith(QLatin1String("-ld"))
            || program.endsWith(QLatin1String("/ld")))
            line = trimmed;
    }
    if (line.isEmpty())
        return step;
    // Words as the driver quotes them: in double quotes with '\\' escapes, or plain.
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            // The escaped character is taken along with its backslash, so an escaped quote does
            // not end the word. Outside quotes a backslash is an ordinary character.
            if (c == QLatin1Char('\\') && i + 1 < line.size())
                word += line.at(++i);
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                word += c;
        } else if (c == QLatin1Char('"')) {
            // The word begins at the quote itself, so that "" gives an empty argument instead of
            // none.
            quoted = inWord = true;
        } else if (c.isSpace()) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The line was trimmed, so no space follows the last word to close it.
    if (inWord)
        words.append(word);
    // Word 0 is the linker the driver would have run, replaced by lld. "-plugin" has its value in
    // the next word, so both are skipped, while "-plugin-opt=" holds its own: from "ld -plugin p
    // -plugin-opt=x -o a.exe" only "-o a.exe" remains.
    for (int i = 1; i < words.size(); ++i) {
        const QString &argument = words.at(i);
        if (argument == QLatin1String("-plugin")) {
            ++i;
            continue;
        }
        if (!argument.startsWith(QLatin1String("-plugin-opt=")))
            step.arguments.append(argument);
    }
    step.before = QStringLiteral("[G++] Linking...");
    step.program = lld;
    return step;
}

// Every argument is quoted and stands on its own line, with backslashes doubled because GNU tools
// read them as escapes even within quotes: C:\a b is written as "C:\\a b". Escaping is done on the
// encoded bytes, as those are what the tool reads.
QByteArray gnuResponseFileText(const QStringList &arguments)
{
    QByteArray text;
    for (const QString &argument : arguments) {
        text += '"';
        for (const char c : QFile::encodeName(argument)) {
            if (c == '"' || c == '\\')
                text += '\\';
            text += c;
        }
        text += "\"\n";
    }
    return text;
}

// Writes the plan as a script that does the steps in order and stops at the first failure ahead of
// the compile. The compile's exit code is the script's own, and marker lines report that code and
// whether the program exists.
QString renderMinGWBatch(const MinGWBuildPlan &plan)
{
    const QString compiler = windowsPath(plan.compiler);
    const QString folder = windowsPath(plan.buildFolder);
    // The order matters: the code page is set before any path is used, and the script leaves when
    // cd fails, since del would otherwise remove the objects of whatever folder it was started in.
    // %PATH% keeps single percent signs because it has to be expanded when the script runs.
    QStringList lines{QStringLiteral("@echo off"), QStringLiteral("setlocal"), QStringLiteral("chcp 65001 >nul 2>&1"),
                      QStringLiteral("set \"PATH=%1;%PATH%\"").arg(batchValue(windowsPath(plan.toolFolder))),
                      QStringLiteral("if not exist \"%1\" (").arg(batchValue(compiler)),
                      QStringLiteral("    echo [FATAL ERROR] g++.exe not found at: %1").arg(batchValue(compiler)),
                      QStringLiteral("    exit /b %1").arg(MinGWCompilerMissing), QStringLiteral(")"),
                      QStringLiteral("cd /d \"%1\"").arg(batchValue(folder)), QStringLiteral("if errorlevel 1 ("),
                      QStringLiteral("    echo [ERROR] Cannot change to build directory: %1").arg(batchValue(folder)),
                      QStringLiteral("    exit /b %1").arg(MinGWBuildFolderUnreachable), QStringLiteral(")"),
                      QStringLiteral("del /q *.o 2>nul")};
    if (!plan.resourceScript.isEmpty()) {
        const BuildStep &step = plan.resourceStep;
        // Errors are sent to the standard output, so both come in one stream. "if errorlevel 1"
        // holds for every code of 1 or more.
        lines << QStringLiteral("echo ") + step.before << commandLine(step) + QStringLiteral(" 2>&1")
              << QStringLiteral("if errorlevel 1 (") << QStringLiteral("    echo ") + step.onFailure
              << QStringLiteral("    exit /b %1").arg(step.failureCode) << QStringLiteral(")")
              << QStringLiteral("echo ") + step.onSuccess;
    }
    // Objects marked current get no command here, though the compile step still links them.
    for (const EngineObject &engineObject : plan.engineObjects) {
        if (engineObject.current)
            continue;
        const BuildStep &step = engineObject.step;
        lines << QStringLiteral("echo ") + step.before << commandLine(step) + QStringLiteral(" 2>&1")
              << QStringLiteral("if errorlevel 1 exit /b 1");
    }
    // The exit code is saved at once, before a later command can change ERRORLEVEL. The last line
    // has to stay one line: cmd expands %COMPILE_RESULT% before it runs endlocal, which discards
    // the variable.
    lines << QStringLiteral("echo ") + plan.compileStep.before << commandLine(plan.compileStep) + QStringLiteral(" 2>&1")
          << QStringLiteral("set \"COMPILE_RESULT=%ERRORLEVEL%\"") << QStringLiteral("echo.")
          << QStringLiteral("echo [COMPILE_EXIT_CODE] %COMPILE_RESULT%")
          << QStringLiteral("if exist \"%1\" (").arg(batchValue(windowsPath(plan.outputPath)))
          << QStringLiteral("    echo [OUTPUT_FILE] EXISTS") << QStringLiteral(") else (")
          << QStringLiteral("    echo [OUTPUT_FILE] NOT_FOUND") << QStringLiteral(")")
          << QStringLiteral("endlocal & exit /b %COMPILE_RESULT%");
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The numeric form takes four 16-bit numbers, so each part is held within 0 to 65535 and a part
// that is no number becomes 0: "1.2b.70000" gives "1,0,65535,0".
QString versionCommaForm(const QString &version)
{
    QStringList numbers;
    for (const QString &part : versionParts(version)) {
        bool ok = false;
        const qlonglong value = part.trimmed().toLongLong(&ok);
        numbers.append(QString::number(ok ? qBound<qlonglong>(0, value, 65535) : 0));
    }
    return numbers.join(QLatin1Char(','));
}

// Keeps the parts as written, so it can differ from the numeric form: "1.2b" gives "1.2b.0.0" here
// and "1,0,0,0" there.
QString versionDottedForm(const QString &version)
{
    return versionParts(version).join(QLatin1Char('.'));
}

// Texts from outside go through rcString, since a bare quote or line break would end the string
// early. The icon and the manifest are left out when they have no path; the version block is
// always written.
QString minGWResourceScript(const ProgramVersionInfo &info)
{
    QStringList lines{QStringLiteral("#include <windows.h>"), QString()};
    if (!info.iconPath.isEmpty())
        lines << QStringLiteral("// Application Icon") << QStringLiteral("1 ICON \"%1\"").arg(rcString(info.iconPath)) << QString();
    if (!info.manifestPath.isEmpty())
        lines << QStringLiteral("// Manifest") << QStringLiteral("1 24 \"%1\"").arg(rcString(info.manifestPath)) << QString();
    const QString comma = versionCommaForm(info.version);
    const QString dotted = rcString(versionDottedForm(info.version));
    lines << QStringLiteral("// Version Information") << QStringLiteral("1 VERSIONINFO")
          << QStringLiteral("FILEVERSION ") + comma << QStringLiteral("PRODUCTVERSION ") + comma
          << QStringLiteral("FILEFLAGSMASK 0x3fL") << QStringLiteral("FILEFLAGS 0x0L") << QStringLiteral("FILEOS 0x40004L")
          << QStringLiteral("FILETYPE 0x1L") << QStringLiteral("FILESUBTYPE 0x0L") << QStringLiteral("BEGIN")
          << QStringLiteral("    BLOCK \"StringFileInfo\"") << QStringLiteral("    BEGIN")
          << QStringLiteral("        BLOCK \"080404b0\"") << QStringLiteral("        BEGIN");
    // These strings belong to the block "080404b0", language 0x0804 and code page 0x04b0, which is
    // 1200. The Translation value below names the same pair and has to change with it, as readers
    // use it to find the block.
    const QList<QPair<QString, QString>> values{{QStringLiteral("CompanyName"), rcString(info.companyName)},
                                                {QStringLiteral("FileDescription"), rcString(info.fileDescription)},
                                                {QStringLiteral("FileVersion"), dotted},
                                                {QStringLiteral("InternalName"), rcString(info.internalName)},
                                                {QStringLiteral("LegalCopyright"), rcString(info.copyright)},
                                                {QStringLiteral("OriginalFilename"), rcString(info.originalFilename)},
                                                {QStringLiteral("ProductName"), rcString(info.productName)},
                                                {QStringLiteral("ProductVersion"), dotted}};
    // Both values are filled in by one arg call, so a "%1" or "%2" inside a product name stays
    // text; two chained calls would replace it.
    for (const auto &value : values)
        lines << QStringLiteral("            VALUE \"%1\", \"%2\"").arg(value.first, value.second);
    lines << QStringLiteral("        END") << QStringLiteral("    END") << QStringLiteral("    BLOCK \"VarFileInfo\"")
          << QStringLiteral("    BEGIN") << QStringLiteral("        VALUE \"Translation\", 0x804, 1200")
          << QStringLiteral("    END") << QStringLiteral("END");
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// The dependency asks for version 6 of the common controls, which have visual styles. DPI
// awareness is given twice: Windows versions that know dpiAwareness use it, and older ones fall
// back to dpiAware.
QByteArray programManifest()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\n"
           "  <dependency>\n"
           "    <dependentAssembly>\n"
           "      <assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"\n"
           "                        processorArchitecture=\"*\" publicKeyToken=\"6595b64144ccf1df\" language=\"*\"/>\n"
           "    </dependentAssembly>\n"
           "  </dependency>\n"
           "  <application xmlns=\"urn:schemas-microsoft-com:asm.v3\">\n"
           "    <windowsSettings>\n"
           "      <dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm</dpiAware>\n"
           "      <dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2</dpiAwareness>\n"
           "    </windowsSettings>\n"
           "  </application>\n"
           "</assembly>\n";
}
