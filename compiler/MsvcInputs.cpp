/*
 * Finds the outside code an MSVC build can use and, after the link, puts run-time files beside the
 * executable. Before the build, findBackend and findLayoutKit search folders around the program
 * folder and record what they find in a BackendInputs, while checkEngine looks under the script
 * engine's own root and hands back import libraries. placeRunTimeFiles later reads the DuiLib
 * fields of that same BackendInputs, so findBackend has to run first. Fields are set or appended
 * to rather than reset at the start, so each build needs a fresh BackendInputs.
 */
#include "MsvcInputs.h"

#include "EngineSources.h"
#include "SafeFiles.h"
#include "WindowKind.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Resolves links and ".." parts into an absolute path. Qt returns an empty string for a path that
// does not exist, so callers check existence first.
QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

bool pathExists(const QString &path)
{
    return QFileInfo::exists(path);
}

// Each base name serves twice: with ".cc" as a source to compile and with ".obj" as an object to
// link or delete. A unit missing from this list is neither compiled nor cleaned up by
// findLayoutKit.
const QStringList &taitankUnits()
{
    static const QStringList units = {QStringLiteral("taitank"),         QStringLiteral("taitank_cache"),
                                      QStringLiteral("taitank_config"),  QStringLiteral("taitank_flex"),
                                      QStringLiteral("taitank_flexline"), QStringLiteral("taitank_node"),
                                      QStringLiteral("taitank_style"),   QStringLiteral("taitank_util")};
    return units;
}

// A call of a run-time layout function that is not its definition.
bool callsLayout(const QString &text)
{
    // The definition's text contains the call's text as well, so a plain search for the name would
    // match it. A text holding "void NQ_ApplyFlexLayout(" therefore does not count through that
    // name, though a call of the other function still can.
    return (text.contains(QLatin1String("NQ_ApplyFlexLayout(")) && !text.contains(QLatin1String("void NQ_ApplyFlexLayout(")))
           || (text.contains(QLatin1String("NQ_EnableFlexLayout("))
               && !text.contains(QLatin1String("void NQ_EnableFlexLayout(")));
}

// Copies source into folder under name, replacing an older copy.
bool replaceCopy(const QString &source, const QString &folder, const QString &name)
{
    const QString target = folder + QLatin1Char('/') + name;
    // QFile::copy refuses to overwrite, so the old file has to go first. If it is locked and
    // stays, the copy fails and the caller gets false. The source must exist and must not be the
    // target itself, since the target is deleted before anything is read.
    QFile::remove(target);
    return QFile::copy(source, target);
}

} // namespace

QStringList BackendInputs::wxIncludeFolders() const
{
    QStringList folders;
    // Include order decides which header wins, so keep this sequence. Without an include/msvc
    // folder, for instance, the result is just wxInclude followed by wxRoot.
    for (const QString &folder : {wxInclude, wxMsvcInclude, wxRoot}) {
        if (!folder.isEmpty())
            folders << folder;
    }
    return folders;
}

namespace MsvcInputs {

// Libraries other than DuiLib and wxWidgets need nothing from here and return true with inputs
// untouched. For those two, the platform is tested before the disk, so a wrong platform is
// reported even when the library is present.
bool findBackend(NQ::WindowLibrary library, const QString &arch, const QString &appDir, BackendInputs *inputs,
                 QString *error)
{
    // Searched from two levels above the program folder down to the folder itself; the first
    // complete copy wins.
    const QStringList bases = {appDir + QStringLiteral("/../.."), appDir + QStringLiteral("/.."), appDir};
    if (library == NQ::WindowLibrary::DuiLib) {
        if (arch != QLatin1String("x64")) {
            *error = QStringLiteral("NQ窗口（duilib）仅支持 x64 平台。请在「项目设置」或新建项目时将「平台」选为 x64。");
            return false;
        }
        for (const QString &base : bases) {
            const QString include = base + QStringLiteral("/duilib/x64-windows-static/include");
            const QString lib = base + QStringLiteral("/duilib/x64-windows-static/lib");
            // Header and library must both be under the same base, so a half-copied folder is
            // passed over and the search goes on.
            if (pathExists(include + QStringLiteral("/UIlib.h")) && pathExists(lib + QStringLiteral("/duilib.lib"))) {
                inputs->duilibInclude = canonical(include);
                inputs->duilibLib = canonical(lib);
                // The DLL's presence tells a dynamic DuiLib from a static one; placeRunTimeFiles
                // copies or removes duilib.dll accordingly.
                inputs->duilibDll = pathExists(inputs->duilibLib + QStringLiteral("/../bin/duilib.dll"));
                return true;
            }
        }
        *error = QStringLiteral("未找到 duilib：请确保存在 duilib/x64-windows-static/include（含 UIlib.h）和 "
                                "duilib/x64-windows-static/lib（含 duilib.lib）。\n"
                                "可将 duilib 目录放在环境所在目录的上一级或上两级，或放在环境可执行文件旁。");
        return false;
    }
    if (library == NQ::WindowLibrary::WxWidgets) {
        if (arch != QLatin1String("x64")) {
            *error = QStringLiteral("WX窗口(wxWidgets)仅支持 x64 平台。请在项目设置或新建项目时将平台选为 x64。");
            return false;
        }
        for (const QString &base : bases) {
            const QString root = base + QStringLiteral("/wxWidgets_x64");
            // One library, one header and the mswu folder stand for a whole installation; a base
            // lacking any of them is skipped.
            if (pathExists(root + QStringLiteral("/wxbase32u.lib")) && pathExists(root + QStringLiteral("/include/wx/wx.h"))
                && QFileInfo(root + QStringLiteral("/mswu")).isDir()) {
                // The .lib files lie directly in the root, so root and library folder are the same
                // path.
                inputs->wxRoot = inputs->wxLibDir = canonical(root);
                inputs->wxInclude = canonical(root + QStringLiteral("/include"));
                if (QFileInfo(root + QStringLiteral("/include/msvc")).isDir())
                    inputs->wxMsvcInclude = canonical(root + QStringLiteral("/include/msvc"));
                break;
            }
        }
        // Still empty here means no base matched. This works only because the fields came in
        // empty: a value left from an earlier call would pass as a find.
        if (inputs->wxLibDir.isEmpty() || inputs->wxInclude.isEmpty()) {
            *error = QStringLiteral("未找到 wxWidgets 库目录：请确保 IDE 根目录下存在 wxWidgets_x64/ 并包含：\n"
                                    "  wxWidgets_x64/include/wx/wx.h\n  wxWidgets_x64/mswu/wx/setup.h\n"
                                    "  wxWidgets_x64/wxbase32u.lib\n请将完整的 wxWidgets_x64 目录放在 IDE 根目录下。");
            return false;
        }
    }
    return true;
}

// Works in three stages: locate the kit, decide whether the program uses it, then record or undo
// that decision in outDir. The marker file carries the decision over to the next build.
void findLayoutKit(const QString &appDir, const QString &outDir, bool layoutComponents, BackendInputs *inputs)
{
    // The order is the reverse of findBackend's: the program folder comes first here.
    for (const QString &base : {appDir, appDir + QStringLiteral("/.."), appDir + QStringLiteral("/../..")}) {
        const QString src = base + QStringLiteral("/thirdparty/Taitank/src");
        if (pathExists(src + QStringLiteral("/taitank.h"))) {
            inputs->taitankSrc = canonical(src);
            break;
        }
    }
    bool used = false;
    if (!inputs->taitankSrc.isEmpty()) {
        for (const QString &unit : taitankUnits()) {
            const QString source = inputs->taitankSrc + QLatin1Char('/') + unit + QStringLiteral(".cc");
            if (pathExists(source)) {
                inputs->taitankSources << source;
                inputs->taitankObjects << unit + QStringLiteral(".obj");
            }
        }
        // The caller's flag settles the matter when true; otherwise the generated sources are read
        // one after another until one calls a layout function. Files that cannot be opened count
        // as having no call.
        used = layoutComponents;
        for (const QString &name : {QStringLiteral("main.cpp"), QStringLiteral("generated_framework.cpp"),
                                    QStringLiteral("generated_framework_controls.cpp")}) {
            if (used)
                break;
            QFile file(outDir + QLatin1Char('/') + name);
            if (file.open(QIODevice::ReadOnly))
                used = callsLayout(QString::fromUtf8(file.readAll()));
        }
    }
    const QString marker = outDir + QStringLiteral("/.nq_layout_enabled");
    if (used) {
        SafeFiles::write(marker, "1");
        return;
    }
    // Empty lists are how the rest of the build learns that the kit stays out, even though it was
    // found on disk.
    inputs->taitankSrc.clear();
    inputs->taitankSources.clear();
    inputs->taitankObjects.clear();
    // No marker means the previous build had no layouts, so its objects are still valid and are
    // kept.
    if (!pathExists(marker))
        return;
    QStringList stale;
    for (const QString &unit : taitankUnits())
        stale << unit + QStringLiteral(".obj");
    // The precompiled header and framework objects were built with layouts on, so they go together
    // with their built hashes, which would otherwise vouch for them. The marker goes too, so this
    // cleanup runs once per switch.
    stale << QStringLiteral("pch.pch") << QStringLiteral("pch.obj") << QStringLiteral(".pch_hash")
          << QStringLiteral("framework.obj") << QStringLiteral("framework_controls.obj")
          << QStringLiteral("framework_dispatch.obj") << QStringLiteral("framework_built.hash")
          << QStringLiteral("framework_core_built.hash") << QStringLiteral("framework_controls_built.hash")
          << QStringLiteral("framework_dispatch_built.hash") << QStringLiteral(".nq_layout_enabled");
    for (const QString &name : stale)
        QFile::remove(outDir + QLatin1Char('/') + name);
}

// With no engine in use, or no root given, there is nothing to check and libraries stays as it
// was. Only the import-library mode fills it; the source mode just confirms that an engine source
// exists.
bool checkEngine(const ToolchainJob &job, QStringList *libraries, QString *error)
{
    if (!job.usesJsEngine || job.jsEngineRoot.isEmpty())
        return true;
    const QString &root = job.jsEngineRoot;
    if (!job.jsEngineFromSources) {
        *libraries = EngineSources::importLibraries(root);
        if (libraries->isEmpty()) {
            *error = QStringLiteral("QuickJS 配置为链接预编库，但在该目录及常见子目录中未找到任何 .lib。\n请将 quickjs.lib 放入 "
                                    "QuickJS 根目录或 lib/、lib/Release/ 等，或从 quickjs.dll 生成导入库后再编译。\n"
                                    "QuickJS 路径：%1")
                         .arg(root);
            return false;
        }
        return true;
    }
    const QString folder = EngineSources::sourceFolder(root);
    // Either engine will do; the error comes only when both files are absent.
    if (!pathExists(folder + QStringLiteral("/quickjs.c")) && !pathExists(folder + QStringLiteral("/duktape.c"))) {
        *error = QStringLiteral("QuickJS 配置为从源码编译，但未找到 quickjs.c 或 duktape.c。\n请确认 QuickJS "
                                "根目录为官方包根目录（含 quickjs.c 或 duktape.c），或含 source/quickjs.c 的 "
                                "toolchain/quickjs 布局。\n当前路径：%1")
                     .arg(root);
        return false;
    }
    return true;
}

void placeRunTimeFiles(const ToolchainJob &job, const BackendInputs &inputs, const QString &appDir,
                       QStringList *output, QStringList *errors)
{
    const QString exeDir = QFileInfo(job.executablePath).absolutePath();
    if (job.windowKind->library == NQ::WindowLibrary::DuiLib) {
        const QString dll = exeDir + QStringLiteral("/duilib.dll");
        if (inputs.duilibDll) {
            // The DLL seen by findBackend is preferred; the path two levels above the program
            // folder is the fallback if it has vanished since.
            QString source = inputs.duilibLib.isEmpty() ? QString() : inputs.duilibLib + QStringLiteral("/../bin/duilib.dll");
            if (source.isEmpty() || !pathExists(source))
                source = appDir + QStringLiteral("/../../duilib/x64-windows-static/bin/duilib.dll");
            if (pathExists(source)) {
                if (replaceCopy(source, exeDir, QStringLiteral("duilib.dll")))
                    *output << QStringLiteral("已复制 duilib.dll 到输出目录: %1").arg(QDir::toNativeSeparators(exeDir));
                else
                    *errors << QStringLiteral("复制 duilib.dll 到 %1 失败（请检查权限或目标是否被占用）").arg(exeDir);
            }
        } else {
            // A duilib.dll left by an earlier dynamic build is of no use to a statically linked
            // program.
            if (pathExists(dll) && QFile::remove(dll))
                *output << QStringLiteral("已移除输出目录中的 duilib.dll（静态链接，无需 DLL）");
            *output << QStringLiteral("使用静态链接 duilib（UILIB_STATIC）");
        }
    }
    const QDir layouts(job.projectPath + QStringLiteral("/ui"));
    // An empty project path would turn the folder into "/ui" at the drive root, hence the extra
    // test.
    if (job.windowKind->copiesSkin && !job.projectPath.isEmpty() && layouts.exists()) {
        for (const QString &name : layouts.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
            if (replaceCopy(layouts.filePath(name), exeDir, name))
                *output << QStringLiteral("已复制 %1 到输出目录（运行时加载此布局）").arg(name);
        }
    }
    if (!job.usesJsEngine) {
        // Clears engine DLLs that an earlier build with the engine may have left.
        if (QFileInfo(exeDir).isDir()) {
            QFile::remove(exeDir + QStringLiteral("/quickjs.dll"));
            QFile::remove(exeDir + QStringLiteral("/libquickjs.dll"));
        }
        return;
    }
    // An engine compiled from sources is part of the executable and needs no DLL.
    if (job.jsEngineRoot.isEmpty() || job.jsEngineFromSources)
        return;
    const QString &root = job.jsEngineRoot;
    QDir().mkpath(exeDir);
    int copied = 0;
    // Later folders overwrite earlier ones: a quickjs.dll in both lib and bin ends up as the one
    // from bin.
    for (const QString &folder : {root + QStringLiteral("/lib/quickjs"), root + QStringLiteral("/lib"),
                                  root + QStringLiteral("/runtime"), root, root + QStringLiteral("/bin")}) {
        const QDir dir(folder);
        if (!dir.exists())
            continue;
        for (const QString &name : dir.entryList({QStringLiteral("*.dll")}, QDir::Files, QDir::Name)) {
            if (replaceCopy(dir.filePath(name), exeDir, name))
                ++copied;
            // The program may ask for either name, so libquickjs.dll is placed under both and
            // counts as 2. Name order puts it before quickjs.dll, so a real quickjs.dll in the
            // same folder replaces the renamed copy.
            if (name == QLatin1String("libquickjs.dll") && replaceCopy(dir.filePath(name), exeDir, QStringLiteral("quickjs.dll")))
                ++copied;
        }
    }
    const QString canonicalExeDir = canonical(exeDir);
    if (copied == 0) {
        *output << QStringLiteral("★ 未在 QuickJS 目录找到 .dll。请将 quickjs.dll（或 libquickjs.dll）放入该目录（或 lib/）后重新编译：%1")
                       .arg(root)
                << QStringLiteral("   build 目录（exe 所在）：%1").arg(canonicalExeDir);
    } else {
        *output << QStringLiteral("★ QuickJS 运行库已从 %1 复制到 Narvo 项目 build 目录（%2 个 DLL）：%3")
                       .arg(root)
                       .arg(copied)
                       .arg(canonicalExeDir);
    }
}

} // namespace MsvcInputs
