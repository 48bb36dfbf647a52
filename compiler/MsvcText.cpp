/*
 * Turns program and tool-chain settings into the text and bytes that rc.exe, cl.exe, link.exe and
 * cmd read, and turns tool output back into variables, arguments and log lines. linkOptions builds
 * one long option string, linkTokens cuts it up through splitCommandLine, and responseFile writes
 * the pieces one to a line. The switch lists grow in layers from splitBaseSwitches, while
 * batchScript spells out its own cl.exe line, so a switch changed in one place has to be changed
 * in the other too. captureCommand and parseSetOutput belong together: the first yields a command
 * that ends in "set", the second reads what it prints.
 */
#include "MsvcText.h"

#include "EngineSources.h"
#include "WindowKind.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace {

// Existing CR LF pairs are first reduced to LF; without that step "\r\n" would come out as
// "\r\r\n". Text that already has CR LF ends therefore passes through unchanged.
QString crlf(const QString &text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return out;
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Line breaks do not count as blanks, so splitCommandLine cuts at spaces and tabs only.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

namespace MsvcText {

// Examples: "1..3" gives 1, 0, 3, 0; "1.2.3.4.5" gives 1, 2, 3, 4; an empty version splits into
// one empty part and gives 0, 0, 0, 0. Callers can rely on exactly four parts.
QStringList versionParts(const QString &version)
{
    QStringList parts = version.split(QLatin1Char('.'));
    for (QString &part : parts) {
        if (part.trimmed().isEmpty())
            part = QStringLiteral("0");
    }
    while (parts.size() < 4)
        parts.append(QStringLiteral("0"));
    return parts.mid(0, 4);
}

QString resourceKey(const ProgramInfo &info)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|dpi_aware")
        .arg(info.icon, info.projectName, info.productName, info.fileDescription, info.companyName, info.copyright,
             versionParts(info.version).join(QLatin1Char('.')));
}

// The explicit seed 0 keeps Qt's per-process random hash seed out of the result; otherwise a hash
// stored by one run would not match the next.
QString resourceHash(const ProgramInfo &info)
{
    return QString::number(qHash(resourceKey(info).toUtf8(), 0));
}

// The backslash is doubled before the quote is handled, and the quote step adds no backslashes, so
// neither step disturbs the other. Example: a\b"c becomes a\\b""c.
QString resourceString(const QString &value)
{
    QString out = value;
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return out;
}

// Builds the script as LF text and converts line ends and encoding only at the end. iconExists
// comes from the caller; an icon path without its file gets no ICON line, since rc.exe would stop
// on a missing file.
QByteArray resourceScript(const ProgramInfo &info, bool iconExists, bool withManifest)
{
    const QStringList parts = versionParts(info.version);
    const QString comma = parts.join(QLatin1Char(','));
    const QString dot = parts.join(QLatin1Char('.'));
    QString text = QStringLiteral("#include <windows.h>\n\n");
    if (!info.icon.isEmpty() && iconExists) {
        // Each "/" becomes two backslashes, and every backslash is then doubled for the string.
        QString icon = info.icon;
        icon.replace(QLatin1Char('/'), QStringLiteral("\\\\"));
        text += QStringLiteral("// Application Icon\n1 ICON \"") + resourceString(icon) + QStringLiteral("\"\n\n");
    }
    // FILEVERSION and PRODUCTVERSION take the four parts with commas, as in 1,2,0,0, while the
    // string values below use the dotted form 1.2.0.0. Both come from the same parts and cannot
    // drift apart.
    text += QStringLiteral("// Version Information\n1 VERSIONINFO\nFILEVERSION %1\nPRODUCTVERSION %1\n").arg(comma);
    // The block name 080404b0 has to agree with the Translation pair written at the end: 0804 is
    // 0x804 and 04b0 is 1200 in hexadecimal. Windows uses that pair to find the string block, so
    // change both together.
    text += QStringLiteral("FILEFLAGSMASK 0x3fL\nFILEFLAGS 0x0L\nFILEOS 0x40004L\nFILETYPE 0x1L\nFILESUBTYPE 0x0L\n"
                           "BEGIN\n    BLOCK \"StringFileInfo\"\n    BEGIN\n        BLOCK \"080404b0\"\n        BEGIN\n");
    // Optional values that are empty leave out their whole line; those marked always are written
    // even when empty. The closing \0 belongs to the format text, not to the content, so
    // resourceString does not double its backslash.
    auto value = [&text](const QString &name, const QString &content, bool always) {
        if (always || !content.isEmpty())
            text += QStringLiteral("            VALUE \"%1\", \"%2\\0\"\n").arg(name, resourceString(content));
    };
    value(QStringLiteral("CompanyName"), info.companyName, false);
    value(QStringLiteral("FileDescription"), info.fileDescription, false);
    value(QStringLiteral("FileVersion"), dot, true);
    value(QStringLiteral("InternalName"), info.projectName, true);
    value(QStringLiteral("LegalCopyright"), info.copyright, false);
    value(QStringLiteral("OriginalFilename"), info.projectName + QStringLiteral(".exe"), true);
    value(QStringLiteral("ProductName"), info.productName, false);
    value(QStringLiteral("ProductVersion"), dot, true);
    text += QStringLiteral("        END\n    END\n    BLOCK \"VarFileInfo\"\n    BEGIN\n"
                           "        VALUE \"Translation\", 0x804, 1200\n    END\nEND\n");
    // The script only names the manifest; rc.exe reads the file itself, so it must be on disk
    // under this name before the script is compiled.
    if (withManifest) {
        text += QStringLiteral("\n// DPI-aware PerMonitorV2 manifest (design size = runtime size at any DPI)\n"
                               "1 24 \"app_dpi_aware.manifest\"\n");
    }
    const QString wide = crlf(text);
    // The length 2 is given so that exactly the two mark bytes are taken. Each UTF-16 unit then
    // follows with its low byte first: "A" (0x0041) becomes 41 00. Characters outside the basic
    // plane are already two units in a QString and need no special case.
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : wide) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

QByteArray manifest()
{
    const QString text = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\" "
        "xmlns:asmv3=\"urn:schemas-microsoft-com:asm.v3\">\n"
        "  <asmv3:application>\n"
        "    <asmv3:windowsSettings>\n"
        "      <dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2, "
        "PerMonitor</dpiAwareness>\n"
        "      <dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true</dpiAware>\n"
        "    </asmv3:windowsSettings>\n"
        "  </asmv3:application>\n"
        "  <compatibility xmlns=\"urn:schemas-microsoft-com:compatibility.v1\">\n"
        "    <application>\n"
        "      <supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>\n"
        "      <supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>\n"
        "    </application>\n"
        "  </compatibility>\n"
        "</assembly>\n");
    return crlf(text).toUtf8();
}

// linkOptions spells the same 23 names in its own option text; a library added here has to be
// added there as well, or the two lists differ.
QStringList defaultImportLibraries()
{
    return {QStringLiteral("kernel32"), QStringLiteral("user32"),   QStringLiteral("gdi32"),
            QStringLiteral("comctl32"), QStringLiteral("advapi32"), QStringLiteral("shell32"),
            QStringLiteral("ole32"),    QStringLiteral("oleaut32"), QStringLiteral("ws2_32"),
            QStringLiteral("wininet"),  QStringLiteral("gdiplus"),  QStringLiteral("odbc32"),
            QStringLiteral("crypt32"),  QStringLiteral("imm32"),    QStringLiteral("psapi"),
            QStringLiteral("dbghelp"),  QStringLiteral("version"),  QStringLiteral("winhttp"),
            QStringLiteral("comdlg32"), QStringLiteral("iphlpapi"), QStringLiteral("winmm"),
            QStringLiteral("rpcrt4"),   QStringLiteral("msimg32")};
}

// Builds the options as one string in which folders are quoted. Optional parts may leave double
// blanks behind; these vanish when linkTokens splits the text.
LinkOptions linkOptions(const LinkInputs &inputs)
{
    LinkOptions result;
    const QString machine = inputs.platform == QLatin1String("x86") ? QStringLiteral("/MACHINE:X86")
                                                                    : QStringLiteral("/MACHINE:X64");
    QString libraryPaths;
    // The tool chain's folders are kept apart in toolchainLibPaths and also stand, character for
    // character, at the start of libraryPaths; linkTokens finds and removes them by that exact
    // text. The extra folders are added only when tool-chain folders are given.
    if (!inputs.toolchainLibFolders.isEmpty()) {
        for (const QString &folder : inputs.toolchainLibFolders)
            result.toolchainLibPaths += QStringLiteral("/LIBPATH:\"%1\" ").arg(QDir::toNativeSeparators(folder));
        libraryPaths = result.toolchainLibPaths;
        for (const QString &folder : inputs.extraLibraryFolders)
            libraryPaths += QStringLiteral("/LIBPATH:\"%1\" ").arg(QDir::toNativeSeparators(folder));
    }
    const QString incremental = inputs.debug ? QStringLiteral("/INCREMENTAL") : QStringLiteral("/INCREMENTAL:NO");
    // Release folds and drops unreferenced code, which the linker cannot combine with incremental
    // linking; hence debug gets /INCREMENTAL alone and release gets /INCREMENTAL:NO with the /OPT
    // switches.
    const QString optimisation = inputs.debug ? QString() : QStringLiteral(" /OPT:REF /OPT:ICF");
    result.options =
        QStringLiteral("/SUBSYSTEM:WINDOWS %1%2%3 /IGNORE:4232 %4 %5 kernel32.lib user32.lib gdi32.lib comctl32.lib "
                       "advapi32.lib shell32.lib ole32.lib oleaut32.lib ws2_32.lib wininet.lib winhttp.lib gdiplus.lib "
                       "odbc32.lib crypt32.lib imm32.lib psapi.lib dbghelp.lib version.lib comdlg32.lib iphlpapi.lib "
                       "winmm.lib rpcrt4.lib msimg32.lib")
            .arg(incremental, QString(), optimisation, machine, libraryPaths);
    // Module libraries are expected without their extension: "foo" becomes foo.lib.
    for (const QString &library : inputs.moduleLibraries)
        result.options += QLatin1Char(' ') + library + QStringLiteral(".lib");
    if (!inputs.duilibLibFolder.isEmpty())
        result.options += QStringLiteral(" /LIBPATH:\"%1\" duilib.lib").arg(inputs.duilibLibFolder);
    if (!inputs.wxLibFolder.isEmpty()) {
        result.options += QStringLiteral(" /LIBPATH:\"%1\"").arg(inputs.wxLibFolder);
        result.options += QStringLiteral(" wxbase32u.lib wxmsw32u_core.lib wxmsw32u_adv.lib");
        result.options += QStringLiteral(" wxpng.lib wxjpeg.lib wxzlib.lib wxexpat.lib wxregexu.lib wxtiff.lib");
        result.options += QStringLiteral(" uxtheme.lib uuid.lib");
    }
    return result;
}

// Removes the tool-chain folders as one block, which works only while linkOptions stores the same
// text in both fields. Folders from extraLibraryFolders stay in the tokens.
QStringList linkTokens(const LinkOptions &options)
{
    QString text = options.options;
    if (!options.toolchainLibPaths.isEmpty())
        text.remove(options.toolchainLibPaths);
    return splitCommandLine(text);
}

// Tokens keep the quotes that splitCommandLine left on them, so a /LIBPATH with blanks in its
// folder still reads as one option on its line.
QByteArray responseFile(const QStringList &tokens)
{
    QByteArray bytes;
    for (const QString &token : tokens)
        bytes += token.toUtf8() + "\r\n";
    return bytes;
}

namespace {

// Adds what the chosen window library needs, without the DuiLib include folder, which
// splitUnitSwitches and splitPchSwitches append themselves. cl.exe reads "/DUILIB_STATIC" as /D
// followed by the macro UILIB_STATIC, so the missing second D is no slip; batchScript writes the
// same macro with a blank after /D.
void addCommonTail(QStringList &list, const SwitchInputs &inputs)
{
    if (inputs.library == NQ::WindowLibrary::DuiLib && !inputs.duilibInclude.isEmpty()) {
        list << QStringLiteral("/wd4828");
        if (!inputs.duilibDll)
            list << QStringLiteral("/DUILIB_STATIC");
    }
    if (inputs.library == NQ::WindowLibrary::WxWidgets) {
        list << QStringLiteral("/D__WXMSW__") << QStringLiteral("/D_UNICODE") << QStringLiteral("/DUNICODE")
             << QStringLiteral("/DwxUSE_NO_MANIFEST=1");
        for (const QString &folder : inputs.wxIncludeFolders)
            list << QStringLiteral("/I") << folder;
    }
}

// "/I" and the folder are two list entries, so a folder with blanks needs no quotes of its own
// here.
void addTaitank(QStringList &list, const SwitchInputs &inputs)
{
    if (!inputs.taitankFolder.isEmpty())
        list << QStringLiteral("/I") << inputs.taitankFolder << QStringLiteral("/DTAITANK_AVAILABLE");
}

} // namespace

QStringList singleBuildSwitches(const SwitchInputs &inputs)
{
    QStringList list = {QStringLiteral("/nologo"), QStringLiteral("/MD"), QStringLiteral("/EHsc"),
                        QStringLiteral("/utf-8"), QStringLiteral("/W3"),
                        inputs.debug ? QStringLiteral("/Od") : QStringLiteral("/O2"), QStringLiteral("/MP"),
                        QStringLiteral("/D_CRT_SECURE_NO_WARNINGS"), QStringLiteral("/wd4996"),
                        QStringLiteral("/wd4244"), QStringLiteral("/wd4334")};
    addCommonTail(list, inputs);
    if (!inputs.debug)
        list << QStringLiteral("/Zc:inline");
    if (!inputs.engineInclude.isEmpty())
        list << QStringLiteral("/I") << inputs.engineInclude;
    addTaitank(list, inputs);
    return list;
}

// The common start of the split build's lists; a switch added here reaches the kit, unit and
// precompiled-header lists too. In debug builds /Z7 puts the debug information into each object
// itself, so an object does not depend on a separate compiler PDB.
QStringList splitBaseSwitches(const SwitchInputs &inputs)
{
    QStringList list = {QStringLiteral("/nologo"),
                        QStringLiteral("/MD"),
                        QStringLiteral("/EHsc"),
                        QStringLiteral("/utf-8"),
                        QStringLiteral("/W3"),
                        inputs.debug ? QStringLiteral("/Od") : QStringLiteral("/O2"),
                        QStringLiteral("/MP"),
                        QStringLiteral("/cgthreads8"),
                        QStringLiteral("/D_CRT_SECURE_NO_WARNINGS"),
                        QStringLiteral("/wd4996"),
                        QStringLiteral("/wd4244"),
                        QStringLiteral("/wd4334"),
                        QStringLiteral("/wd4065"),
                        inputs.debug ? QStringLiteral("/Z7") : QStringLiteral("/Zc:inline")};
    addCommonTail(list, inputs);
    return list;
}

QStringList splitKitSwitches(const SwitchInputs &inputs)
{
    QStringList list = splitBaseSwitches(inputs);
    addTaitank(list, inputs);
    return list;
}

// With the DuiLib library chosen, addCommonTail has already added the warning and static switches
// through the base list; the contains checks keep them from appearing twice. With another library,
// a known DuiLib folder adds only its include path.
QStringList splitUnitSwitches(const SwitchInputs &inputs)
{
    QStringList list = splitKitSwitches(inputs);
    if (!inputs.duilibInclude.isEmpty()) {
        list << QStringLiteral("/I") << inputs.duilibInclude;
        if (inputs.library == NQ::WindowLibrary::DuiLib) {
            if (!list.contains(QStringLiteral("/wd4828")))
                list << QStringLiteral("/wd4828");
            if (!inputs.duilibDll && !list.contains(QStringLiteral("/DUILIB_STATIC")))
                list << QStringLiteral("/DUILIB_STATIC");
        }
    }
    return list;
}

// Starts from the kit list like splitUnitSwitches, but also takes the script engine's include
// folder, ahead of the DuiLib one. cl.exe expects a precompiled header and the units using it to
// agree on macros and code generation, so those switches belong in the shared base.
QStringList splitPchSwitches(const SwitchInputs &inputs)
{
    QStringList list = splitKitSwitches(inputs);
    if (!inputs.engineInclude.isEmpty())
        list << QStringLiteral("/I") << inputs.engineInclude;
    if (!inputs.duilibInclude.isEmpty()) {
        list << QStringLiteral("/I") << inputs.duilibInclude;
        if (inputs.library == NQ::WindowLibrary::DuiLib) {
            list << QStringLiteral("/wd4828");
            if (!inputs.duilibDll)
                list << QStringLiteral("/DUILIB_STATIC");
        }
    }
    addTaitank(list, inputs);
    return list;
}

// Example: C:\50%off becomes C:\50%%off, which cmd reads back as one percent sign. An empty path
// gives an empty result without a message, so a caller must test the message, not the result, to
// notice a refusal. error may be null.
QString batchPath(const QString &path, QString *error)
{
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c.unicode() < 0x20) {
            if (error)
                *error = QStringLiteral("路径含有批处理无法安全传递的字符，无法生成编译脚本：%1").arg(path);
            return QString();
        }
    }
    QString out = path;
    out.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return out;
}

// Assembles the script in the order cmd must run it: environment, output folder, search paths,
// resource, layout kit, then compile and link. Path failures do not stop the assembly; the
// finished text is thrown away at the end if one was noted.
QString batchScript(const BatchInputs &in, QString *error)
{
    QString failure;
    // Keeps only the first refusal, so the message names the first bad path and later ones do not
    // overwrite it.
    auto path = [&failure](const QString &raw) {
        QString message;
        const QString safe = batchPath(raw, &message);
        if (!message.isEmpty() && failure.isEmpty())
            failure = message;
        return safe;
    };
    auto native = [&path](const QString &raw) { return path(QDir::toNativeSeparators(raw)); };
    const SwitchInputs &sw = in.switches;
    // Appended after each step that must succeed; the script then stops there with code 1 instead
    // of linking objects left from an earlier run.
    const QString el = QStringLiteral("if errorlevel 1 exit /b 1\n");

    QString taitankPart;
    if (!sw.taitankFolder.isEmpty())
        taitankPart = QStringLiteral("/I \"") + path(sw.taitankFolder) + QStringLiteral("\" /D TAITANK_AVAILABLE ");
    const QString prefix =
        QStringLiteral("cl.exe /nologo %1 /EHsc /utf-8 /W3 %2 /MP /cgthreads8 /D_CRT_SECURE_NO_WARNINGS /wd4996 "
                       "/wd4244 /wd4334 /wd4065 ")
            .arg(QStringLiteral("/MD"), sw.debug ? QStringLiteral("/Od") : QStringLiteral("/O2"))
        + (sw.debug ? QStringLiteral("/Z7 ") : QStringLiteral("/Zc:inline ")) + taitankPart;
    QString duilibPart;
    if (!sw.duilibInclude.isEmpty()) {
        duilibPart = QStringLiteral("/I \"") + path(sw.duilibInclude) + QStringLiteral("\" ");
        if (sw.library == NQ::WindowLibrary::DuiLib)
            duilibPart += QStringLiteral("/wd4828 ");
        if (!sw.duilibDll)
            duilibPart += QStringLiteral("/D UILIB_STATIC ");
    }
    const bool engine = !in.engineRoot.isEmpty();
    QString enginePart;
    if (engine)
        enginePart = QStringLiteral("/I \"") + path(sw.engineInclude) + QStringLiteral("\" ");
    QString resourcePart;
    if (!in.resourcePath.isEmpty())
        resourcePart = QLatin1Char('"') + native(in.resourcePath) + QStringLiteral("\" ");
    QString engineLibraries;
    if (engine && !in.engineFromSources) {
        for (QString library : in.engineLibraries) {
            library.replace(QLatin1Char('/'), QLatin1Char('\\'));
            engineLibraries += QStringLiteral(" \"") + path(library) + QLatin1Char('"');
        }
    }

    // The code page is switched to UTF-8 before any path is written, because batchFileBytes stores
    // the script as UTF-8; non-ASCII folder names further down would otherwise be misread.
    QString text = QStringLiteral("@echo off\ncd /d \"%~dp0\"\nchcp 65001 > nul\n");
    // "call" expands percent signs twice, so its path may hold none at all.
    const QString called = in.vcvarsall.isEmpty() ? in.envScript : in.vcvarsall;
    if (called.contains(QLatin1Char('%')) && failure.isEmpty())
        failure = QStringLiteral("路径含有批处理无法安全传递的字符，无法生成编译脚本：%1").arg(called);
    // "call" brings control back after the environment script ends; without it cmd would never
    // reach the lines below. The x86 argument is given only to vcvarsall.bat, as envScript is
    // called without one.
    text += QStringLiteral("call \"") + path(called) + QLatin1Char('"')
            + (in.vcvarsall.isEmpty() ? QString() : QStringLiteral(" x86")) + QLatin1Char('\n');
    // The relative names below, such as pch.pch, main.cpp and link_opts.rsp, are looked up in
    // outDir, so this has to come after the environment script, which may change the folder.
    text += QStringLiteral("cd /d \"") + path(in.outDir) + QStringLiteral("\"\n");

    // The folders are appended after the environment script has set INCLUDE, so its entries are
    // searched first. The quotes enclose the whole assignment: characters such as "&" in a folder
    // stay harmless and no quote ends up in the value. %INCLUDE% keeps single percent signs
    // because cmd has to expand it.
    auto addInclude = [&](const QString &folder) {
        if (!folder.isEmpty())
            text += QStringLiteral("set \"INCLUDE=%INCLUDE%;") + native(folder) + QStringLiteral("\"\n");
    };
    addInclude(sw.duilibInclude);
    if (sw.library == NQ::WindowLibrary::WxWidgets) {
        for (const QString &folder : sw.wxIncludeFolders)
            addInclude(folder);
    }
    if (!in.wxLibFolder.isEmpty())
        text += QStringLiteral("set \"LIB=%LIB%;") + native(in.wxLibFolder) + QStringLiteral("\"\n");
    addInclude(sw.taitankFolder);

    // The old object is deleted first, so a failed rc.exe cannot leave a stale one for the linker.
    // When it is up to date, the existing file is linked as it is.
    if (!in.resourcePath.isEmpty() && !in.resourceUpToDate) {
        text += QStringLiteral("del /q \"") + path(in.resourcePath) + QStringLiteral("\" 2>nul\n");
        text += QStringLiteral("rc.exe /nologo /fo \"") + path(in.resourcePath) + QStringLiteral("\" \"")
                + path(in.outDir + QStringLiteral("/app_resource.rc")) + QStringLiteral("\"\n") + el;
    }
    // Sources and objects are paired by index, so both lists need the same length and order;
    // value(i) gives an empty name rather than reading past the end.
    for (int i = 0; i < in.taitankSources.size(); ++i) {
        text += QStringLiteral("  ") + prefix + QStringLiteral("/c \"") + native(in.taitankSources.at(i))
                + QStringLiteral("\" /Fo\"") + in.taitankObjects.value(i) + QStringLiteral("\"\n") + el;
    }

    QStringList engineObjects;
    const QString exe = path(in.exePath);
    // Here compiling and linking are separate commands. The script tests only that pch.pch exists,
    // so a header made with other switches has to be gone before it runs. Creating and using the
    // header share the same switches in q, and pch.obj must be linked along with main.obj.
    if (in.usePch) {
        const QString q = prefix + enginePart + duilibPart + taitankPart;
        text += QStringLiteral("if exist \"pch.pch\" goto nq_pch_done_main\n");
        text += QStringLiteral("  ") + q + QStringLiteral("/Ycpch.h /c pch.cpp /Fp\"pch.pch\" /Fo\"pch.obj\"\n") + el;
        text += QStringLiteral(":nq_pch_done_main\n");
        text += QStringLiteral("  ") + q + QStringLiteral("/Yupch.h /Fp\"pch.pch\" /c main.cpp /Fo\"main.obj\"\n") + el;
        if (engine && in.engineFromSources) {
            // The engine's paths all lie under its root; the prefix holds no percent sign of its own.
            path(in.engineRoot);
            // engineObjects is passed by pointer here and read by the link line below, so this
            // call has to come first.
            QString line = EngineSources::batchCompileLine(prefix, in.engineRoot, &engineObjects);
            text += line.replace(QLatin1Char('%'), QStringLiteral("%%"));
        }
        text += QStringLiteral("  link.exe pch.obj main.obj ");
        for (const QString &object : engineObjects + in.taitankObjects)
            text += object + QLatin1Char(' ');
        text += resourcePart + QStringLiteral("/OUT:\"") + exe + QStringLiteral("\" @link_opts.rsp") + engineLibraries
                + QLatin1Char('\n');
    } else {
        // One cl.exe command compiles and links everything. Whatever follows /link goes to the
        // linker, so sources and the resource object must come before it and the response file and
        // engine libraries after it.
        text += prefix + enginePart + duilibPart + QStringLiteral("/Fe:\"") + exe + QStringLiteral("\" \"")
                + path(in.mainSourcePath) + QStringLiteral("\" ");
        if (engine && in.engineFromSources) {
            for (const QString &source : EngineSources::sources(in.engineRoot))
                text += QLatin1Char('"') + path(source) + QStringLiteral("\" ");
        }
        for (const QString &source : in.taitankSources)
            text += QLatin1Char('"') + native(source) + QStringLiteral("\" ");
        text += resourcePart;
        if (engine && !in.engineFromSources)
            text += QStringLiteral("/link /NOEXP @link_opts.rsp") + engineLibraries + QStringLiteral(" \n");
        else
            text += QStringLiteral("/link @link_opts.rsp\n");
    }
    // Hands on the result of the last command, link.exe or cl.exe, as the script's own exit code;
    // an echo or cleanup step placed in between could change it.
    text += QStringLiteral("exit /b %ERRORLEVEL%\n");
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return QString();
    }
    return text;
}

QByteArray batchFileBytes(const QString &text)
{
    return crlf(text).toUtf8();
}

// For x86 the name vcvars32.bat or vcvars64.bat is swapped for vcvarsall.bat in the same folder,
// used only if that file exists; a path already naming vcvarsall.bat stays and also gets x86. "&&"
// runs "set" only when the script reports success, so a failed one prints no variables.
QString captureCommand(const QString &platform, const QString &scriptPath)
{
    const QString script = QDir::toNativeSeparators(QFileInfo(scriptPath).absoluteFilePath());
    if (platform == QLatin1String("x86")) {
        QString all = scriptPath;
        all.replace(QStringLiteral("vcvars32.bat"), QStringLiteral("vcvarsall.bat"), Qt::CaseInsensitive);
        all.replace(QStringLiteral("vcvars64.bat"), QStringLiteral("vcvarsall.bat"), Qt::CaseInsensitive);
        if (QFileInfo::exists(all))
            return QStringLiteral("call \"%1\" x86 && set").arg(QDir::toNativeSeparators(QFileInfo(all).absoluteFilePath()));
    }
    return QStringLiteral("call \"%1\" && set").arg(script);
}

// Cuts at the first "=", so Path=C:\a;D=1 gives the value C:\a;D=1. Lines without "=", such as a
// banner, are skipped, as are the "=C:=C:\dir" entries of cmd, where "=" stands at position 0.
// Values are not trimmed, since blanks may belong to them.
QProcessEnvironment parseSetOutput(const QString &output)
{
    QProcessEnvironment environment;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    for (const QString &line : output.split(lineBreak, Qt::SkipEmptyParts)) {
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString name = line.left(equals).trimmed();
        if (name.isEmpty() || !(name.at(0).isLetter() || name.at(0) == QLatin1Char('_')))
            continue;
        environment.insert(name, line.mid(equals + 1));
    }
    return environment;
}

// An argument that starts with a quote ends at the closing one, while quotes further in are
// stepped over: /LIBPATH:"C:\my lib" stays whole. An unclosed quote takes the rest of the text.
// Each pass moves i forward, so the loop ends.
QStringList splitCommandLine(const QString &text)
{
    QStringList arguments;
    const int length = text.size();
    int i = 0;
    while (i < length) {
        while (i < length && isBlank(text.at(i)))
            ++i;
        if (i >= length)
            break;
        const int start = i;
        if (text.at(i) == QLatin1Char('"')) {
            const int close = text.indexOf(QLatin1Char('"'), i + 1);
            i = close < 0 ? length : close + 1;
        } else {
            while (i < length && !isBlank(text.at(i))) {
                if (text.at(i) == QLatin1Char('"')) {
                    const int close = text.indexOf(QLatin1Char('"'), i + 1);
                    i = close < 0 ? length : close + 1;
                } else {
                    ++i;
                }
            }
        }
        const QString argument = text.mid(start, i - start).trimmed();
        if (!argument.isEmpty())
            arguments.append(argument);
    }
    return arguments;
}

QString findInPathList(const QString &name, const QString &folders)
{
    for (QString folder : folders.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        folder = folder.trimmed();
        // PATH entries may be quoted; the size test keeps a lone quote from counting as a pair.
        if (folder.size() > 1 && folder.startsWith(QLatin1Char('"')) && folder.endsWith(QLatin1Char('"')))
            folder = folder.mid(1, folder.size() - 2);
        // An empty folder would make QDir use the current directory, and a file there would be
        // found by accident.
        if (folder.isEmpty())
            continue;
        const QString candidate = QDir(folder).absoluteFilePath(name);
        if (QFileInfo::exists(candidate))
            return QDir::toNativeSeparators(candidate);
    }
    return QString();
}

// fromUtf8 puts U+FFFD where bytes are not valid UTF-8, and one such mark switches the whole
// output to the local code page. The two encodings are never mixed within one step's text.
QString decodeToolOutput(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    return text.contains(QChar(0xFFFD)) ? QString::fromLocal8Bit(bytes) : text;
}

QStringList stepLogLines(const QString &label, const QString &program, const QStringList &arguments,
                         const QString &output)
{
    QStringList lines;
    lines << QStringLiteral("──────── [框架拆分·%1] ────────").arg(label);
    QString command = QDir::toNativeSeparators(program);
    for (const QString &argument : arguments) {
        // Quotes are added for display only, so that /I and C:\my inc read as /I "C:\my inc" in
        // the log.
        const bool blank = argument.contains(QLatin1Char(' ')) || argument.contains(QLatin1Char('\t'));
        command += QLatin1Char(' ') + (blank ? quoted(argument) : argument);
    }
    lines << QStringLiteral("[框架拆分] 命令: ") + command;
    if (output.trimmed().isEmpty()) {
        lines << QStringLiteral("[框架拆分] │ （本步无 stdout/stderr 输出）");
        return lines;
    }
    static const QRegularExpression lineBreak(QStringLiteral("[\r\n]"));
    for (const QString &piece : output.split(lineBreak)) {
        // Matching uses the trimmed text, but the line is logged with its indentation. A line is
        // dropped if it contains one of these texts anywhere, so an error located in
        // generated_framework.cpp does not show here either. "note:" covers English compiler
        // output, the two Chinese phrases its localized counterpart.
        const QString trimmed = piece.trimmed();
        if (trimmed.contains(QLatin1String("generated_framework_decl.h"), Qt::CaseInsensitive)
            || trimmed.contains(QLatin1String("generated_framework.cpp"), Qt::CaseInsensitive)
            || trimmed.contains(QLatin1String("note:"), Qt::CaseInsensitive)
            || trimmed.contains(QStringLiteral("参见“")) || trimmed.contains(QStringLiteral("尝试匹配参数列表")))
            continue;
        lines << QStringLiteral("[框架拆分] │ ") + piece;
    }
    return lines;
}

} // namespace MsvcText
