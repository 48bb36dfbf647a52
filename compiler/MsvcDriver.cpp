/*
 * Builds a program with cl, rc and link, taken either from the built-in tool chain or from an
 * installed Visual Studio. MsvcDriver::build makes a fresh MsvcBuild for each job, and its run()
 * settles tool chain, layout, resources and libraries in a fixed order, since later stages read
 * the members earlier ones set. The build then takes one of three routes: separate units for a
 * split program, one direct cl call with the built-in tools, or a batch file for Visual Studio.
 * finish() judges the result, clears intermediate files and places what the program needs at run
 * time.
 */
#include "MsvcDriver.h"

#include "CommandShell.h"
#include "EngineSources.h"
#include "ErrorLog.h"
#include "MsvcInputs.h"
#include "MsvcRebuild.h"
#include "ProgramText.h"
#include "SafeFiles.h"
#include "SettingsKeys.h"
#include "StepRunner.h"
#include "WindowKind.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

using MsvcText::BatchInputs;
using MsvcText::LinkInputs;
using MsvcText::LinkOptions;
using MsvcText::SwitchInputs;

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool fileExists(const QString &path)
{
    return QFileInfo::exists(path);
}

// Appends folder to a ";" list.
void appendFolder(QString &list, const QString &folder)
{
    // Callers pass folders that may be unset, and an empty entry must not get into the list.
    // Adding b/c to "a" gives "a;b\c".
    if (folder.isEmpty())
        return;
    if (!list.isEmpty())
        list += QLatin1Char(';');
    list += native(folder);
}

// The build folder may come with a downloaded project: a script, a response file or a resource
// script planted there as a link must not carry the write outside it.
bool writeBuildFile(const QString &path, const QByteArray &bytes)
{
    return SafeFiles::write(path, bytes);
}

// The state of one MSVC build.
class MsvcBuild
{
public:
    // Job, reporter, runner and roots are held by reference and must outlive the build. The watch
    // is copied, so setting its tick leaves the caller's watch alone.
    MsvcBuild(const ToolchainJob &job, ToolchainReporter &reporter, ProcessRunner &runner, const MsvcHostRoots &roots,
              const ProcessWatch &watch)
        : m_job(job), m_reporter(reporter), m_runner(runner), m_roots(roots), m_watch(watch)
    {
        // Queued calls of the Compiler, a stop among them, are served while any tool runs.
        m_watch.tick = [](int) { QCoreApplication::sendPostedEvents(); };
    }

    // Limits the single cl call or the whole batch file, as applied in runTool.
    int toolLimitSeconds = 60;
    // Limits the steps of a split build, five minutes by default; resource compiling has its own
    // 15 seconds.
    int stepLimitMs = 300000;
    // When empty, prepareResources reads the program's details from the settings instead.
    MsvcDriver::ProgramInfoReader programInfo;

    bool run();

private:
    // Reports the text and returns false, so that a caller can report and leave in one statement.
    bool fail(const QString &text)
    {
        m_reporter.error(text, 0);
        return false;
    }
    QString out(const QString &name) const { return m_outDir + QLatin1Char('/') + name; }
    // An engine that is used is either prebuilt, which adds import libraries to the link, or
    // compiled from its sources; the two tests below can't both be true.
    bool engineUsed() const { return m_job.usesJsEngine && !m_job.jsEngineRoot.isEmpty(); }
    bool enginePrebuilt() const { return engineUsed() && !m_job.jsEngineFromSources; }
    bool engineFromSources() const { return engineUsed() && m_job.jsEngineFromSources; }

    void findProgramLayout();
    void prepareResources();
    SwitchInputs switchInputs() const;
    QProcessEnvironment shippedEnvironment() const;
    void appendBackendFolders(QString &include, QString &lib) const;
    bool writeResponseFile();
    bool runTool(ProcessRequest request, int *exitCode);
    bool runSingle(int *exitCode);
    bool runBatch(int *exitCode);
    bool runSplit();
    bool finish(int exitCode);

    const ToolchainJob &m_job;
    ToolchainReporter &m_reporter;
    ProcessRunner &m_runner;
    const MsvcHostRoots &m_roots;
    ProcessWatch m_watch;

    QString m_envScript;
    // Chooses where the environment comes from: assembled from the tool chain's folders when true,
    // set up by Visual Studio's own scripts when false.
    bool m_builtIn = false;
    // Stays empty when Visual Studio is used.
    QString m_toolchainRoot;
    QString m_arch;
    bool m_debug = false;
    QString m_outDir;
    QString m_mainSource;
    bool m_split = false;
    bool m_hasControls = false;
    bool m_hasDispatch = false;
    bool m_usePch = false;
    RebuildInputs m_rebuildInputs;
    RebuildDecision m_decision;
    // Empty means the program is linked without a resource; otherwise it names the .res file,
    // which still has to be compiled unless m_resourceUpToDate is set.
    QString m_resourcePath;
    bool m_resourceUpToDate = false;
    LinkOptions m_linkOptions;
    QStringList m_extraLibraryDirs;
    BackendInputs m_backend;
    QStringList m_engineLibraries;
    // What the tools printed, kept so that finish() can log it when the exit code reports a
    // failure.
    QString m_buildOutput;
};

bool MsvcBuild::run()
{
    // Any platform other than exactly "x86" is built as x64, while the configuration is compared
    // without regard to case, so "Debug" and "debug" are the same.
    const bool x86 = m_job.platform == QLatin1String("x86");
    m_arch = x86 ? QStringLiteral("x86") : QStringLiteral("x64");
    m_debug = m_job.configuration.toLower() == QLatin1String("debug");

    m_envScript = MsvcToolchain::findEnvScript(m_job.platform, m_roots);
    if (m_envScript.isEmpty()) {
        return fail(QStringLiteral(
                        "未找到 %1 Visual Studio 编译器环境。\n\n可能原因：\n1. 未安装 Visual Studio 2019/2022 或更高版本\n2. "
                        "未安装对应的 C++ 桌面开发工作负载\n3. 32位编译需要安装 32位工具链 (x86_x64 Cross-Build Tools)\n\n请在 "
                        "Visual Studio Installer 中确认已安装:\n- \"使用 C++ 的桌面开发\"\n- 对于32位编译，还需要: \"Windows 10 "
                        "SDK (或对应版本) for ARM/ARM64\"\n或安装 \"C++ ATL for x86 和 x64\" 等跨平台组件")
                        .arg(x86 ? QStringLiteral("32位") : QStringLiteral("64位")));
    }
    m_builtIn = MsvcToolchain::isSetenvBat(m_envScript);
    if (m_builtIn) {
        const QString folder = QDir::cleanPath(QFileInfo(m_envScript).absolutePath());
        // canonicalFilePath resolves links but returns an empty string for a path that doesn't
        // exist, so the cleaned path is kept when the folder can't be found.
        m_toolchainRoot = QFileInfo(folder).isDir() ? QFileInfo(folder).canonicalFilePath() : folder;
        QString error;
        // Also fills m_extraLibraryDirs, which later goes into both the link options and the LIB
        // variable. The Visual Studio branch leaves that list empty.
        if (!MsvcToolchain::checkLibraries(m_toolchainRoot, m_arch, m_job.linkLibraries, m_roots, &m_extraLibraryDirs,
                                           &error))
            return fail(error);
    } else {
        m_reporter.output(QStringLiteral("★★★ 链接库来源：使用系统 Visual Studio，所有 .lib 来自系统环境"));
        m_reporter.output(QStringLiteral("  （未使用内置 toolchain，链接库由本机 VS/SDK 提供）"));
    }
    m_reporter.output(x86 ? QStringLiteral("32位编译") : QStringLiteral("64位编译"));
    m_reporter.output(QStringLiteral("调用 MSVC 编译器..."));

    m_outDir = QFileInfo(m_job.executablePath).absolutePath();
    QDir().mkpath(m_outDir);
    // Has to come before the rebuild inputs are filled, as it sets the split, controls, dispatch
    // and precompiled header flags copied into them.
    findProgramLayout();

    m_rebuildInputs.outDir = m_outDir;
    m_rebuildInputs.debug = m_debug;
    m_rebuildInputs.usePch = m_usePch;
    m_rebuildInputs.frameworkSplit = m_split;
    m_rebuildInputs.hasControls = m_hasControls;
    m_rebuildInputs.hasDispatch = m_hasDispatch;
    // The key identifies the tools behind the objects. The prefix keeps a Visual Studio script's
    // path distinct from a built-in tool chain's folder, so moving from one to the other gives a
    // different key.
    m_rebuildInputs.toolchainKey =
        m_builtIn ? m_toolchainRoot
                  : QStringLiteral("VCVARS:") + native(QFileInfo(m_envScript).canonicalFilePath());
    m_decision = MsvcRebuild::decide(m_rebuildInputs);

    // Runs ahead of the shortcut below, which needs to know whether the resource is current.
    prepareResources();

    QString error;
    // The backend's folders are needed by the link options just below and by the compiler switches
    // later, so a missing window library ends the build before any tool has started.
    if (!MsvcInputs::findBackend(m_job.windowKind->library, m_arch, m_roots.applicationFolder, &m_backend, &error))
        return fail(error);
    MsvcInputs::findLayoutKit(m_roots.applicationFolder, m_outDir, m_job.layoutComponents, &m_backend);

    LinkInputs link;
    link.debug = m_debug;
    link.platform = m_job.platform;
    if (m_builtIn)
        link.toolchainLibFolders = MsvcToolchain::toolchainLibraryFolders(m_toolchainRoot, m_arch);
    link.extraLibraryFolders = m_extraLibraryDirs;
    link.moduleLibraries = m_job.linkLibraries;
    // Only the library the window kind uses contributes its folder; the other field keeps its
    // default.
    if (m_job.windowKind->library == NQ::WindowLibrary::DuiLib)
        link.duilibLibFolder = m_backend.duilibLib;
    if (m_job.windowKind->library == NQ::WindowLibrary::WxWidgets)
        link.wxLibFolder = m_backend.wxLibDir;
    m_linkOptions = MsvcText::linkOptions(link);

    // Nothing to do for a split program when no unit it has needs compiling, the resource is
    // current or absent, and the program file exists. A flag for controls or dispatch counts only
    // if that source file is present. Without the last test a deleted program would never be
    // linked again. This way out skips the engine check, the tools and finish().
    if (m_split && !m_decision.framework && !(m_hasControls && m_decision.controls)
        && !(m_hasDispatch && m_decision.dispatch) && !m_decision.main
        && (m_resourceUpToDate || m_resourcePath.isEmpty()) && fileExists(m_job.executablePath))
        return true;

    if (!MsvcInputs::checkEngine(m_job, &m_engineLibraries, &error))
        return fail(error);
    if (enginePrebuilt())
        m_reporter.output(QStringLiteral("★ QuickJS 导入库：%1").arg(m_engineLibraries.join(QStringLiteral("; "))));

    // Starts as a failure, so only a route that ran to its end can turn it into 0. runSplit
    // reports success as a bool, so its exit code is derived from whether the program file is
    // there.
    int exitCode = 1;
    if (m_split) {
        if (!runSplit())
            return false;
        exitCode = fileExists(m_job.executablePath) ? 0 : 1;
    } else if (m_builtIn) {
        if (!runSingle(&exitCode))
            return false;
    } else if (!runBatch(&exitCode)) {
        return false;
    }
    return finish(exitCode);
}

// Decides from the files in the output folder whether the program is split and whether a
// precompiled header can be used. It sets members only and reports nothing.
void MsvcBuild::findProgramLayout()
{
    m_mainSource = m_job.mainSourcePath;
    QFile main(out(QStringLiteral("main.cpp")));
    // Both signs are needed: the framework source must exist and the marker must lie within the
    // first 220 bytes of main.cpp. A marker further down is not seen, and the program is then
    // built as a single source.
    if (fileExists(out(QStringLiteral("generated_framework.cpp"))) && main.open(QIODevice::ReadOnly))
        m_split = main.read(220).contains("NQ_IDE_FRAMEWORK_SPLIT_V1");
    if (m_split) {
        m_mainSource = out(QStringLiteral("main.cpp"));
        m_hasControls = fileExists(out(QStringLiteral("generated_framework_controls.cpp")));
        m_hasDispatch = fileExists(out(QStringLiteral("generated_framework_dispatch.cpp")));
    }
    // m_mainSource already points at the split main.cpp here if there is one, so the test looks at
    // the file that will really be compiled.
    m_usePch = fileExists(out(QStringLiteral("pch.h"))) && fileExists(out(QStringLiteral("pch.cpp")))
               && hasPchInclude(m_mainSource);
    // All units of a split build share the same switches, /Yu among them, and cl rejects a unit
    // that never includes the named header. One unit without the include therefore turns the
    // precompiled header off for all of them.
    if (m_usePch && m_split) {
        m_usePch = hasPchInclude(out(QStringLiteral("generated_framework.cpp")))
                   && (!m_hasControls || hasPchInclude(out(QStringLiteral("generated_framework_controls.cpp"))))
                   && (!m_hasDispatch || hasPchInclude(out(QStringLiteral("generated_framework_dispatch.cpp"))));
    }
}

// Leaves one of three states: an existing .res that is current, a fresh script whose .res must
// still be compiled, or an empty m_resourcePath when the script couldn't be written, in which case
// the build goes on without a resource.
void MsvcBuild::prepareResources()
{
    QString projectName = m_job.projectName;
    // The name falls back from the job's project name to the project file's base name and then to
    // a fixed one, so the settings lookup and the resource always have a name to work with.
    if (projectName.isEmpty())
        projectName = QFileInfo(m_job.projectPath).baseName();
    if (projectName.isEmpty())
        projectName = QStringLiteral("NQProgram");
    ProgramInfo info = programInfo ? programInfo(projectName) : MsvcDriver::readProgramSettings(projectName);
    // Set after the details are read and before the hash is taken, so the job's icon and name
    // override what the reader returned and are part of what is hashed.
    info.icon = m_job.windowIcon;
    info.projectName = projectName;
    const QString hash = MsvcText::resourceHash(info);
    const QString resource = out(QStringLiteral("app_resource.res"));
    // A matching hash alone isn't enough, since the .res file it describes may have been deleted.
    if (fileExists(out(QStringLiteral("rc.hash"))) && fileExists(resource)
        && BuildFiles::readHashFile(out(QStringLiteral("rc.hash"))) == hash) {
        m_resourceUpToDate = true;
        m_resourcePath = resource;
        return;
    }
    // If the manifest can't be written the build carries on, and the script is told not to refer
    // to it; an icon that doesn't exist is left out the same way.
    const bool withManifest = writeBuildFile(out(QStringLiteral("app_dpi_aware.manifest")), MsvcText::manifest());
    const bool iconExists = !info.icon.isEmpty() && fileExists(info.icon);
    if (!writeBuildFile(out(QStringLiteral("app_resource.rc")), MsvcText::resourceScript(info, iconExists, withManifest)))
        return;
    m_resourcePath = resource;
    BuildFiles::writeHashFile(out(QStringLiteral("rc.hash")), hash);
}

// Reads m_backend, so it is valid only after findBackend and findLayoutKit have run. All three
// routes take their switches from here, which keeps them in agreement.
SwitchInputs MsvcBuild::switchInputs() const
{
    SwitchInputs inputs;
    inputs.debug = m_debug;
    inputs.library = m_job.windowKind->library;
    inputs.duilibInclude = m_backend.duilibInclude;
    inputs.duilibDll = m_backend.duilibDll;
    if (inputs.library == NQ::WindowLibrary::WxWidgets)
        inputs.wxIncludeFolders = m_backend.wxIncludeFolders();
    inputs.taitankFolder = m_backend.taitankSrc;
    if (engineUsed())
        inputs.engineInclude = EngineSources::includeFolder(m_job.jsEngineRoot);
    return inputs;
}

// Adds to lists that may already hold the tool chain's folders. New entries go at the end, so the
// tool chain's own headers and libraries are found first.
void MsvcBuild::appendBackendFolders(QString &include, QString &lib) const
{
    appendFolder(include, m_backend.duilibInclude);
    appendFolder(lib, m_backend.duilibLib);
    for (const QString &folder : m_backend.wxIncludeFolders())
        appendFolder(include, folder);
    appendFolder(lib, m_backend.wxLibDir);
    appendFolder(include, m_backend.taitankSrc);
    for (const QString &folder : m_extraLibraryDirs)
        appendFolder(lib, folder);
    if (enginePrebuilt()) {
        for (const QString &library : m_engineLibraries) {
            const QString folder = native(QFileInfo(library).absolutePath());
            // Several import libraries often share a folder: two files in C:\engine add that
            // folder once. Case is ignored because Windows paths don't distinguish it, and folder
            // is in native form like the entries appendFolder writes.
            if (!lib.split(QLatin1Char(';')).contains(folder, Qt::CaseInsensitive))
                appendFolder(lib, folder);
        }
    }
}

// Stands in for the environment script when the built-in tools are started directly, without a
// command shell.
QProcessEnvironment MsvcBuild::shippedEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // cl adds the options in CL and _CL_ to its command line, so values set on the user's machine
    // would change the build.
    environment.remove(QStringLiteral("CL"));
    environment.remove(QStringLiteral("_CL_"));
    QString include;
    QString lib;
    for (const QString &folder : MsvcToolchain::toolchainIncludeFolders(m_toolchainRoot))
        appendFolder(include, folder);
    for (const QString &folder : MsvcToolchain::toolchainLibraryFolders(m_toolchainRoot, m_arch))
        appendFolder(lib, folder);
    appendBackendFolders(include, lib);
    // INCLUDE and LIB are replaced, not extended, so headers and libraries of an installed Visual
    // Studio don't mix with the built-in ones. PATH is extended instead: the target's tools first,
    // then the x64 ones, then the inherited folders.
    environment.insert(QStringLiteral("INCLUDE"), include);
    environment.insert(QStringLiteral("LIB"), lib);
    environment.insert(QStringLiteral("PATH"), native(m_toolchainRoot + QStringLiteral("/bin/") + m_arch) + QLatin1Char(';')
                                                   + native(m_toolchainRoot + QStringLiteral("/bin/x64")) + QLatin1Char(';')
                                                   + environment.value(QStringLiteral("PATH")));
    return environment;
}

// The link options go in a file that the command line names with @, which keeps the command line
// short however many libraries there are.
bool MsvcBuild::writeResponseFile()
{
    return writeBuildFile(out(QStringLiteral("link_opts.rsp")), MsvcText::responseFile(MsvcText::linkTokens(m_linkOptions)));
}

// Runs the single cl call or the batch file: progress once a second, a limit, queued calls served.
bool MsvcBuild::runTool(ProcessRequest request, int *exitCode)
{
    m_buildOutput.clear();
    m_reporter.progress(70, QStringLiteral("正在调用 MSVC 编译器..."));
    request.workingFolder = m_outDir;
    request.timeLimitMs = toolLimitSeconds * 1000;
    ProcessWatch watch = m_watch;
    // Replaces the tick set in the constructor, so it has to serve the posted events itself. The
    // bar moves one point every three seconds: after 30 seconds it shows 80, and at the default
    // limit of 60 it shows 90.
    watch.tick = [this](int seconds) {
        m_reporter.progress(70 + seconds / 3, QStringLiteral("编译中... (%1秒)").arg(seconds));
        QCoreApplication::sendPostedEvents();
    };
    const ProcessResult result = m_runner.run(request, watch);
    switch (result.status) {
    case ProcessResult::Status::TimedOut:
        return fail(QStringLiteral("编译超时（%1秒）。\n\n可能的原因：\n1. 代码引用了未定义的组件\n2. 生成的C++代码有语法错误\n3. "
                                   "MSVC编译器响应缓慢\n\n请检查 %2 中的生成代码。")
                        .arg(toolLimitSeconds)
                        .arg(m_job.mainSourcePath));
    case ProcessResult::Status::Aborted:
        return fail(QStringLiteral("编译已停止"));
    case ProcessResult::Status::FailedToStart:
        return fail(QStringLiteral("无法启动 MSVC 编译器：%1").arg(native(request.program)));
    case ProcessResult::Status::Finished:
    // A crashed tool may have printed something useful, so its output is passed on just like that
    // of one that ended normally.
    case ProcessResult::Status::Crashed:
        break;
    }
    const QString text = QString::fromLocal8Bit(result.output);
    if (!text.isEmpty()) {
        m_buildOutput += text;
        // Splitting at the line feed leaves a carriage return on each line of Windows output,
        // which trimmed() removes.
        for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            m_reporter.output(line.trimmed());
    }
    *exitCode = result.exitCode;
    // True means the tool ran, not that it succeeded; the caller still has to judge the exit code.
    return true;
}

// Compiles and links in one cl call with the built-in tools. The resource comes first, because its
// .res file is an input of that call.
bool MsvcBuild::runSingle(int *exitCode)
{
    const QProcessEnvironment environment = shippedEnvironment();
    const QString bin = m_toolchainRoot + QStringLiteral("/bin/") + m_arch;
    if (!m_resourcePath.isEmpty() && !m_resourceUpToDate) {
        QString rc = native(bin + QStringLiteral("/rc.exe"));
        // For x86, a missing bin/x86/rc.exe is replaced by the one in bin/x64; the resource
        // compiler's own architecture doesn't tie the .res file to a target.
        if (!fileExists(rc) && m_arch != QLatin1String("x64"))
            rc = native(m_toolchainRoot + QStringLiteral("/bin/x64/rc.exe"));
        if (!fileExists(rc)) {
            return fail(QStringLiteral("未找到 rc.exe（已尝试 %1），无法生成 app_resource.res，请检查工具链或使用批处理编译")
                            .arg(rc));
        }
        ProcessRequest request;
        request.program = rc;
        request.arguments = QStringList{QStringLiteral("/nologo"), QStringLiteral("/fo"), m_resourcePath,
                             out(QStringLiteral("app_resource.rc"))};
        request.workingFolder = m_outDir;
        request.environment = environment;
        request.hasEnvironment = true;
        request.timeLimitMs = 15000;
        if (!m_runner.run(request, m_watch).succeeded())
            return fail(QStringLiteral("资源编译 (rc.exe) 失败"));
    }
    QStringList arguments = MsvcText::singleBuildSwitches(switchInputs());
    arguments << QStringLiteral("/Fe:") + m_job.executablePath << m_job.mainSourcePath;
    for (const QString &source : m_backend.taitankSources)
        arguments << native(source);
    if (engineFromSources())
        arguments << EngineSources::sources(m_job.jsEngineRoot);
    if (!m_resourcePath.isEmpty())
        arguments << m_resourcePath;
    // cl hands everything after /link to the linker, so sources, objects and compiler switches
    // must all be added before this point. The engine's import libraries may follow it.
    arguments << QStringLiteral("/link") << MsvcText::linkTokens(m_linkOptions);
    if (enginePrebuilt())
        arguments << m_engineLibraries;
    ProcessRequest request;
    request.program = native(bin + QStringLiteral("/cl.exe"));
    request.arguments = arguments;
    request.environment = environment;
    request.hasEnvironment = true;
    return runTool(request, exitCode);
}

// Lets a batch file set up the Visual Studio environment and run the tools inside it, so no
// environment is passed with the request.
bool MsvcBuild::runBatch(int *exitCode)
{
    writeResponseFile();
    BatchInputs in;
    in.envScript = m_envScript;
    if (m_job.platform == QLatin1String("x86")) {
        QString all = m_envScript;
        // Turns the path of vcvars32.bat or vcvars64.bat into that of vcvarsall.bat in the same
        // folder, and offers it to the script only if the file exists.
        all.replace(QStringLiteral("vcvars32.bat"), QStringLiteral("vcvarsall.bat"));
        all.replace(QStringLiteral("vcvars64.bat"), QStringLiteral("vcvarsall.bat"));
        if (fileExists(all))
            in.vcvarsall = all;
    }
    in.outDir = m_outDir;
    in.exePath = m_job.executablePath;
    in.mainSourcePath = m_job.mainSourcePath;
    in.switches = switchInputs();
    in.usePch = m_usePch;
    in.resourcePath = m_resourcePath;
    in.resourceUpToDate = m_resourceUpToDate;
    in.wxLibFolder = m_backend.wxLibDir;
    in.taitankSources = m_backend.taitankSources;
    in.taitankObjects = m_backend.taitankObjects;
    if (engineUsed())
        in.engineRoot = m_job.jsEngineRoot;
    in.engineFromSources = m_job.jsEngineFromSources;
    in.engineLibraries = m_engineLibraries;
    QString error;
    const QString text = MsvcText::batchScript(in, &error);
    // An empty script is how batchScript signals failure, with the reason in error.
    if (text.isEmpty())
        return fail(error);
    const QByteArray bytes = MsvcText::batchFileBytes(text);
    const QString path = out(QStringLiteral("compile.bat"));
    QFile current(path);
    // An unchanged script is left untouched. The file is closed before any rewrite, since Windows
    // can refuse to replace a file that is still open.
    const bool same = current.open(QIODevice::ReadOnly) && current.readAll() == bytes;
    current.close();
    if (!same && !writeBuildFile(path, bytes))
        return fail(QStringLiteral("无法创建编译脚本"));
    return runTool(CommandShell::batchFile(path), exitCode);
}

// Compiles only the units m_decision asks for and then links the new objects with the kept ones.
// It starts cl and link directly, so it needs a complete environment of its own, whichever tool
// chain is used.
bool MsvcBuild::runSplit()
{
    writeResponseFile();
    QProcessEnvironment environment;
    QString cl;
    QString link;
    QString rc;
    if (m_builtIn) {
        environment = shippedEnvironment();
        const QString bin = m_toolchainRoot + QStringLiteral("/bin/") + m_arch;
        cl = native(bin + QStringLiteral("/cl.exe"));
        link = native(bin + QStringLiteral("/link.exe"));
        rc = native(bin + QStringLiteral("/rc.exe"));
        if (!fileExists(rc) && m_arch != QLatin1String("x64"))
            rc = native(m_toolchainRoot + QStringLiteral("/bin/x64/rc.exe"));
    } else {
        QString error;
        // Runs the Visual Studio script once to obtain its variables, which then serve every step
        // of this build.
        if (!MsvcToolchain::loadVcvarsEnvironment(m_job.platform, m_envScript, m_runner, m_watch, &environment, &error))
            return fail(QStringLiteral("框架拆分需直连 MSVC，但初始化 Visual Studio 环境失败：%1").arg(error));
        environment.remove(QStringLiteral("CL"));
        environment.remove(QStringLiteral("_CL_"));
        QString include = environment.value(QStringLiteral("INCLUDE"));
        QString lib = environment.value(QStringLiteral("LIB"));
        appendBackendFolders(include, lib);
        environment.insert(QStringLiteral("INCLUDE"), include);
        environment.insert(QStringLiteral("LIB"), lib);
        const QString path = environment.value(QStringLiteral("PATH"));
        cl = MsvcText::findInPathList(QStringLiteral("cl.exe"), path);
        link = MsvcText::findInPathList(QStringLiteral("link.exe"), path);
        rc = MsvcText::findInPathList(QStringLiteral("rc.exe"), path);
        // A missing rc.exe isn't an error yet: it matters only if the resource has to be compiled,
        // which is checked below.
        if (cl.isEmpty() || link.isEmpty()) {
            return fail(QStringLiteral("框架拆分（系统 VS）：在 PATH 中未找到 cl.exe 或 link.exe。请确认已安装「使用 C++ "
                                       "的桌面开发」工作负载。"));
        }
    }

    m_buildOutput.clear();
    m_reporter.output(QStringLiteral("════════ [框架拆分] MSVC 直连编译日志 ════════"));
    m_reporter.output(QStringLiteral("[框架拆分] 工作目录: ") + native(m_outDir));
    m_reporter.output(QStringLiteral("[框架拆分] 预编译头(PCH): ") + (m_usePch ? QStringLiteral("是") : QStringLiteral("否")));

    // The steps run in the output folder, which is why the sources, objects and precompiled header
    // below can be given by bare name.
    MsvcStepRunner steps(m_runner, environment, m_outDir, m_reporter, m_buildOutput, m_watch, stepLimitMs);

    if (!m_resourcePath.isEmpty() && !m_resourceUpToDate) {
        if (rc.isEmpty() || !fileExists(rc))
            return fail(QStringLiteral("未找到 rc.exe（已尝试 %1）").arg(rc.isEmpty() ? QStringLiteral("(PATH)") : rc));
        const ProcessResult result =
            steps.runLogged(rc, {QStringLiteral("/nologo"), QStringLiteral("/fo"), m_resourcePath,
                                 out(QStringLiteral("app_resource.rc"))},
                            QStringLiteral("rc 资源编译"), 15000);
        if (!result.succeeded()) {
            m_reporter.output(QStringLiteral("[框架拆分] ✖ rc 资源编译失败（退出码 %1）").arg(result.exitCode));
            return fail(QStringLiteral("资源编译 (rc.exe) 失败"));
        }
    }

    const SwitchInputs switches = switchInputs();
    const QStringList kit = MsvcText::splitKitSwitches(switches);
    const QStringList unit = MsvcText::splitUnitSwitches(switches);
    const int taitankCount = m_backend.taitankSources.size();
    for (int i = 0; i < taitankCount; ++i) {
        // Sources and objects are matched by position, so both lists must have the same order and
        // at least as many objects as sources.
        const QStringList arguments = kit + QStringList{QStringLiteral("/c"), native(m_backend.taitankSources.at(i)),
                                                        QStringLiteral("/Fo") + m_backend.taitankObjects.at(i)};
        if (!steps.runStep(cl, arguments, QStringLiteral("Taitank (%1/%2)").arg(i + 1).arg(taitankCount)))
            return fail(QStringLiteral("MSVC 编译失败（Taitank）"));
    }
    // An existing pch.pch is reused. The same step also makes pch.obj, which the link needs
    // whenever the header is used.
    if (m_usePch && !fileExists(out(QStringLiteral("pch.pch")))) {
        const QStringList arguments = MsvcText::splitPchSwitches(switches)
                                      + QStringList{QStringLiteral("/Ycpch.h"), QStringLiteral("/c"), QStringLiteral("pch.cpp"),
                                                    QStringLiteral("/Fppch.pch"), QStringLiteral("/Fopch.obj")};
        if (!steps.runStep(cl, arguments, QStringLiteral("PCH")))
            return fail(QStringLiteral("MSVC 编译失败（预编译头）"));
    }

    QStringList unitSwitches = unit;
    if (m_usePch)
        unitSwitches << QStringLiteral("/Yupch.h") << QStringLiteral("/Fppch.pch");
    else if (engineUsed())
        unitSwitches << QStringLiteral("/I") << EngineSources::includeFolder(m_job.jsEngineRoot);
    // Records that a unit's object matches its source by copying, for example, framework_main.hash
    // to framework_main_built.hash. It is called only after a successful compile, so a failed unit
    // keeps its old built hash.
    auto promote = [this](const QString &name) {
        BuildFiles::copyBuildFile(m_outDir, name + QStringLiteral(".hash"), name + QStringLiteral("_built.hash"));
    };
    auto compileUnit = [&](const QString &source, const QString &object, const QString &label) {
        return steps.compileUnit(cl, unitSwitches, source, object, label);
    };
    bool frameworkUnitsRan = false;
    if (m_decision.framework) {
        if (!compileUnit(QStringLiteral("generated_framework.cpp"), QStringLiteral("framework.obj"), QStringLiteral("framework")))
            return fail(QStringLiteral("MSVC 编译失败（framework）"));
        promote(QStringLiteral("framework_core"));
        // The hash named framework covers the framework units together. With a controls unit
        // present it waits until all of them have been dealt with.
        if (!m_hasControls)
            promote(QStringLiteral("framework"));
        frameworkUnitsRan = true;
    }
    if (m_hasControls && m_decision.controls) {
        if (!compileUnit(QStringLiteral("generated_framework_controls.cpp"), QStringLiteral("framework_controls.obj"),
                         QStringLiteral("framework_controls")))
            return fail(QStringLiteral("MSVC 编译失败（framework_controls）"));
        promote(QStringLiteral("framework_controls"));
        frameworkUnitsRan = true;
    }
    if (m_hasDispatch && m_decision.dispatch) {
        if (!compileUnit(QStringLiteral("generated_framework_dispatch.cpp"), QStringLiteral("framework_dispatch.obj"),
                         QStringLiteral("framework_dispatch")))
            return fail(QStringLiteral("MSVC 编译失败（framework_dispatch）"));
        promote(QStringLiteral("framework_dispatch"));
        // Covers the case where only the dispatch unit was compiled; had the framework unit run,
        // it would have promoted this hash already.
        if (!m_hasControls && !m_decision.framework)
            promote(QStringLiteral("framework"));
        frameworkUnitsRan = true;
    }
    // Reached only if no unit failed, since each failure returns above. If no framework unit ran,
    // the hash is left as it was.
    if (m_hasControls && frameworkUnitsRan)
        promote(QStringLiteral("framework"));
    if (m_decision.main) {
        if (!compileUnit(QStringLiteral("main.cpp"), QStringLiteral("main.obj"), QStringLiteral("main")))
            return fail(QStringLiteral("MSVC 编译失败（main）"));
        promote(QStringLiteral("framework_main"));
        promote(QStringLiteral("user_source"));
    }

    QStringList engineObjects;
    if (engineFromSources()) {
        QStringList arguments = kit;
        arguments << QStringLiteral("/I") << EngineSources::includeFolder(m_job.jsEngineRoot);
        for (const QString &source : EngineSources::sources(m_job.jsEngineRoot)) {
            arguments << QStringLiteral("/TC") << QStringLiteral("/c") << native(source)
                      << QStringLiteral("/Fo") + EngineSources::objectName(source);
            engineObjects << EngineSources::objectName(source);
        }
        const QString label = EngineSources::engineName(m_job.jsEngineRoot);
        // With no sources listed there is nothing to compile, and cl would fail without an input
        // file.
        if (!engineObjects.isEmpty() && !steps.runStep(cl, arguments, label))
            return fail(QStringLiteral("MSVC 编译失败（%1 源码）").arg(label));
    }

    QStringList arguments = {QStringLiteral("/NOLOGO")};
    if (m_usePch)
        arguments << QStringLiteral("pch.obj");
    // Lists objects by which sources exist, not by which were compiled just now, so an object kept
    // from an earlier build is linked too.
    arguments << QStringLiteral("framework.obj");
    if (m_hasControls)
        arguments << QStringLiteral("framework_controls.obj");
    if (m_hasDispatch)
        arguments << QStringLiteral("framework_dispatch.obj");
    arguments << QStringLiteral("main.obj") << engineObjects << m_backend.taitankObjects;
    if (!m_resourcePath.isEmpty())
        arguments << native(m_resourcePath);
    arguments << QStringLiteral("/OUT:") + m_job.executablePath
              << QStringLiteral("@") + native(out(QStringLiteral("link_opts.rsp")));
    if (enginePrebuilt())
        arguments << m_engineLibraries;
    if (!steps.runStep(link, arguments, QStringLiteral("link")))
        return fail(QStringLiteral("MSVC 链接失败"));
    m_reporter.output(QStringLiteral("════════ [框架拆分] 完成：已链接生成 %1 ════════").arg(native(m_job.executablePath)));
    return true;
}

// Turns the exit code into the build's result and clears up after failed builds as well. An exit
// code of 0 counts as success only if the program file exists.
bool MsvcBuild::finish(int exitCode)
{
    bool built = false;
    if (exitCode != 0) {
        fail(QStringLiteral("MSVC 编译失败，退出代码: %1").arg(exitCode));
        if (!m_buildOutput.isEmpty())
            logToolchainSession(QStringLiteral("msvc"), m_buildOutput);
    } else if (fileExists(m_job.executablePath)) {
        // Hashes are promoted and the cache is filled only for a finished program, so a failed
        // build isn't recorded as current.
        MsvcRebuild::promoteAll(m_outDir);
        MsvcRebuild::fillCache(m_rebuildInputs, m_decision);
        built = true;
    }
    // The resource script and manifest are written again only when their inputs change.
    const QDir folder(m_outDir);
    // Works by extension on the whole output folder, so nothing ending in .rc, .exp, .lib or
    // .manifest can be kept there. The .res file and rc.hash stay, and these two are what lets the
    // next build skip the resource.
    for (const QString &name : folder.entryList({QStringLiteral("*.rc"), QStringLiteral("*.exp"), QStringLiteral("*.lib"),
                                                 QStringLiteral("*.manifest")},
                                                QDir::Files))
        QFile::remove(folder.filePath(name));
    if (built) {
        QStringList lines;
        QStringList errors;
        // Comes after the clean-up, so files placed here aren't caught by it. Errors are reported
        // but don't change the result: the program itself has been built.
        MsvcInputs::placeRunTimeFiles(m_job, m_backend, m_roots.applicationFolder, &lines, &errors);
        for (const QString &line : lines)
            m_reporter.output(line);
        for (const QString &error : errors)
            m_reporter.error(error, 0);
    }
    return built;
}

} // namespace

// The runner must not be null, as build() dereferences it for each job.
MsvcDriver::MsvcDriver(const MsvcHostRoots &roots, std::shared_ptr<ProcessRunner> runner)
    : m_roots(roots), m_runner(std::move(runner))
{
}

ProgramInfo MsvcDriver::readProgramSettings(const QString &projectName)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, NQ::Settings::organisation(),
                       NQ::Settings::application());
    settings.beginGroup(NQ::Settings::programInformationGroup(projectName));
    ProgramInfo info;
    info.projectName = projectName;
    info.productName = settings.value(NQ::Settings::productName(), projectName).toString();
    info.fileDescription = settings.value(NQ::Settings::fileDescription()).toString();
    info.companyName = settings.value(NQ::Settings::companyName()).toString();
    info.copyright = settings.value(NQ::Settings::copyright()).toString();
    info.version = settings.value(NQ::Settings::programVersion(), QStringLiteral("1.0.0.0")).toString();
    return info;
}

bool MsvcDriver::build(const ToolchainJob &job, ToolchainReporter &reporter)
{
    // Clears a stop left over from an earlier build, which would otherwise abort this one at once.
    m_stopRequested = false;
    ProcessWatch watch;
    // Asked while tools run, so a stop on the driver and an abort from the reporter both end the
    // build. It holds the reporter by reference, which is sound because the watch is used only
    // within this call.
    watch.abortRequested = [this, &reporter] { return m_stopRequested || reporter.abortRequested(); };
    MsvcBuild build(job, reporter, *m_runner, m_roots, watch);
    build.toolLimitSeconds = m_toolLimitSeconds;
    build.stepLimitMs = m_stepLimitMs;
    build.programInfo = m_programInfo;
    return build.run();
}
