#include "EndToEnd.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace EndToEnd {

namespace {

const int kToolTimeout = 180000;
const int kProgramTimeout = 60000;

const QString kArray3DLine =
    QStringLiteral("typedef std::vector<std::vector<std::vector<NQ_Any>>> NQ_Array3D;");

// MinGW ignores #pragma comment(lib, ...): every library a generated program may call.
const QStringList kWin32Libraries = {"gdiplus",  "gdi32",    "user32", "comctl32", "comdlg32", "ole32",
                                     "oleaut32", "uuid",     "ws2_32", "wininet",  "winhttp",  "imm32",
                                     "msimg32",  "iphlpapi", "winmm",  "rpcrt4",   "shell32",  "advapi32",
                                     "psapi",    "uxtheme",  "dwmapi"};

// MinGW ignores #pragma comment(linker, ...) too: the manifest travels as a resource.
const char kManifest[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\n"
    "  <dependency>\n"
    "    <dependentAssembly>\n"
    "      <assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"\n"
    "                        processorArchitecture=\"*\" publicKeyToken=\"6595b64144ccf1df\" "
    "language=\"*\"/>\n"
    "    </dependentAssembly>\n"
    "  </dependency>\n"
    "</assembly>\n";

// Hooks the window procedures call, which only some library modules define.
const struct
{
    const char *name;
    const char *definition;
} kPlaceholders[] = {
    {"NQ_Hotkey_OnHotKey", "void NQ_Hotkey_OnHotKey(int) {}\n"},
    {"NQ_Subclass_HandleTreeViewCustomDraw",
     "LRESULT NQ_Subclass_HandleTreeViewCustomDraw(LPARAM) { return 0; }\n"},
};

struct ToolRun
{
    bool ok = false;
    QByteArray output;
    QByteArray errors;
    int exitCode = -1;
};

ToolRun run(const QString &program, const QStringList &arguments, int timeout,
            const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QDir().mkpath(QStringLiteral(E2E_WORK_DIR));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QStringLiteral(E2E_WORK_DIR));
    process.start(program, arguments);
    ToolRun result;
    if (!process.waitForStarted(timeout)) {
        result.errors = (program + QStringLiteral(": ") + process.errorString()).toUtf8();
        return result;
    }
    if (!process.waitForFinished(timeout)) {
        process.kill();
        process.waitForFinished();
        result.errors = (program + QStringLiteral(" did not finish in %1 s").arg(timeout / 1000)).toUtf8();
        return result;
    }
    result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    result.exitCode = process.exitCode();
    result.ok = process.exitStatus() == QProcess::NormalExit;
    return result;
}

QString workPath(const QString &name)
{
    QDir().mkpath(QStringLiteral(E2E_WORK_DIR));
    return QDir(QStringLiteral(E2E_WORK_DIR)).filePath(name);
}

bool writeFile(const QString &path, const QByteArray &bytes, QString *failure)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size())
        return true;
    *failure = QStringLiteral("cannot write %1").arg(path);
    return false;
}

// Generated C++ files are UTF-8 with a byte-order mark.
bool writeSource(const QString &path, const QString &cpp, QString *failure)
{
    return writeFile(path, QByteArray("\xEF\xBB\xBF") + cpp.toUtf8(), failure);
}

QString compiler(Target target)
{
    return target == Target::X64 ? QStringLiteral("x86_64-w64-mingw32-g++-posix")
                                 : QStringLiteral("i686-w64-mingw32-g++-posix");
}

QStringList commonFlags()
{
    return {QStringLiteral("-std=gnu++17"), QStringLiteral("-municode"),
            QStringLiteral("-finput-charset=UTF-8")};
}

QString toolFailure(const QString &what, const ToolRun &run)
{
    return QStringLiteral("%1 failed (exit %2):\n%3%4")
        .arg(what)
        .arg(run.exitCode)
        .arg(QString::fromUtf8(run.output), QString::fromUtf8(run.errors));
}

} // namespace

bool insertModuleRuntime(const QString &searchFile, QString *cpp, QStringList *libraries, QString *failure)
{
    const ToolRun modules =
        run(QStringLiteral(NARVOC_PATH), {QStringLiteral("runtime"), searchFile}, kToolTimeout);
    if (!modules.ok || modules.exitCode != 0) {
        *failure = toolFailure(QStringLiteral("narvoc runtime ") + searchFile, modules);
        return false;
    }
    // The last line of `narvoc runtime` names the link libraries; the lines before it are the
    // modules' runtime text.
    QString runtime = QString::fromUtf8(modules.output);
    const QString librariesPrefix = QStringLiteral("// link libraries: ");
    const int librariesLine = runtime.lastIndexOf(librariesPrefix);
    if (librariesLine >= 0) {
        for (const QString &library : runtime.mid(librariesLine + librariesPrefix.size())
                                          .trimmed()
                                          .split(QStringLiteral(", "), Qt::SkipEmptyParts))
            libraries->append(library.toLower());
        runtime.truncate(librariesLine);
    }
    // A module names the libraries it needs in its source, which MinGW does not read.
    static const QRegularExpression pragma(
        QStringLiteral("^\\s*#\\s*pragma\\s+comment\\s*\\(\\s*lib\\s*,\\s*\"([^\"]+)\"\\s*\\)"),
        QRegularExpression::MultilineOption);
    for (auto match = pragma.globalMatch(runtime); match.hasNext();) {
        QString library = match.next().captured(1).toLower();
        if (library.endsWith(QLatin1String(".lib")))
            library.chop(4);
        if (!libraries->contains(library))
            libraries->append(library);
    }
    if (runtime.trimmed().isEmpty())
        return true;
    const int marker = cpp->indexOf(kArray3DLine);
    if (marker < 1) {
        *failure = QStringLiteral("the generated program has no line \"%1\"").arg(kArray3DLine);
        return false;
    }
    cpp->insert(marker + kArray3DLine.size(),
                QStringLiteral("\n// ========== Extension Library Runtime Code ==========\n") + runtime);
    return true;
}

bool generateProgram(const QString &narvoFile, QString *cpp, QStringList *libraries, QString *failure)
{
    const ToolRun generated =
        run(QStringLiteral(NARVOC_PATH), {QStringLiteral("gen"), narvoFile}, kToolTimeout);
    if (!generated.ok || generated.exitCode != 0) {
        *failure = toolFailure(QStringLiteral("narvoc gen ") + narvoFile, generated);
        return false;
    }
    QString text = QString::fromUtf8(generated.output);
    if (!insertModuleRuntime(narvoFile, &text, libraries, failure))
        return false;
    for (const auto &placeholder : kPlaceholders) {
        const QString name = QLatin1String(placeholder.name);
        const QRegularExpression definition(QStringLiteral("\\b%1\\s*\\([^)]*\\)\\s*\\{").arg(name));
        if (text.contains(name) && !text.contains(definition))
            text += QLatin1String(placeholder.definition);
    }
    *cpp = text;
    return true;
}

bool compileProgram(const QString &cpp, const QString &name, const QStringList &libraries, QString *failure)
{
    const QString source = workPath(name + QStringLiteral(".cpp"));
    const QString manifest = workPath(name + QStringLiteral(".manifest"));
    const QString resourceScript = workPath(name + QStringLiteral(".rc"));
    const QString resource = workPath(name + QStringLiteral(".res.o"));
    if (!writeSource(source, cpp, failure) || !writeFile(manifest, kManifest, failure) ||
        !writeFile(resourceScript, "1 24 \"" + QFileInfo(manifest).fileName().toUtf8() + "\"\n", failure))
        return false;

    const ToolRun windres =
        run(QStringLiteral("x86_64-w64-mingw32-windres"),
            {QStringLiteral("-O"), QStringLiteral("coff"), resourceScript, QStringLiteral("-o"), resource},
            kToolTimeout);
    if (!windres.ok || windres.exitCode != 0) {
        *failure = toolFailure(QStringLiteral("windres"), windres);
        return false;
    }
    QStringList arguments = commonFlags();
    arguments << QStringLiteral("-static") << QStringLiteral("-mwindows") << source << resource
              << QStringLiteral("-o") << workPath(name + QStringLiteral(".exe"));
    QStringList all = libraries;
    for (const QString &library : kWin32Libraries) {
        if (!all.contains(library))
            all.append(library);
    }
    for (const QString &library : all)
        arguments << QStringLiteral("-l") + library;
    const ToolRun gxx = run(compiler(Target::X64), arguments, kToolTimeout);
    if (!gxx.ok || gxx.exitCode != 0) {
        *failure = toolFailure(compiler(Target::X64), gxx);
        return false;
    }
    return true;
}

bool checkSyntax(const QString &cpp, const QString &name, Target target, QString *failure)
{
    const QString source = workPath(name + QStringLiteral(".cpp"));
    if (!writeSource(source, cpp, failure))
        return false;
    const ToolRun gxx =
        run(compiler(target),
            commonFlags() << QStringLiteral("-fsyntax-only") << QStringLiteral("-Werror") << source,
            kToolTimeout);
    if (!gxx.ok || gxx.exitCode != 0) {
        *failure = toolFailure(compiler(target) + QLatin1Char(' ') + source, gxx);
        return false;
    }
    return true;
}

Outcome runProgram(const QString &exe)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("WINEPREFIX"), QStringLiteral(E2E_WINEPREFIX));
    environment.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    environment.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml="));
    Outcome outcome;
    // Each program gets a display of its own, for the windows it makes; the search for a free
    // display starts at a number of this process, so parallel tests rarely try the same one.
    const QString firstDisplay = QString::number(100 + QCoreApplication::applicationPid() % 800);
    const ToolRun program =
        run(QStringLiteral("xvfb-run"),
            {QStringLiteral("-a"), QStringLiteral("-n"), firstDisplay, QStringLiteral("-s"),
             QStringLiteral("-screen 0 1280x1024x24"), QStringLiteral("wine"), exe},
            kProgramTimeout, environment);
    outcome.output = program.output;
    outcome.exitCode = program.exitCode;
    outcome.ran = program.ok;
    if (!program.ok)
        outcome.failure = toolFailure(QStringLiteral("wine ") + exe, program);
    return outcome;
}

Outcome buildAndRun(const QString &narvoFile, const QString &name)
{
    Outcome outcome;
    QString cpp;
    QStringList libraries;
    if (!generateProgram(narvoFile, &cpp, &libraries, &outcome.failure))
        return outcome;
    if (!compileProgram(cpp, name, libraries, &outcome.failure))
        return outcome;
    return runProgram(workPath(name + QStringLiteral(".exe")));
}

Outcome compileAndRun(const QString &cpp, const QString &name, const QStringList &libraries)
{
    Outcome outcome;
    if (!compileProgram(cpp, name, libraries, &outcome.failure))
        return outcome;
    return runProgram(workPath(name + QStringLiteral(".exe")));
}

} // namespace EndToEnd
