/*
 * Locates an MSVC tool chain on the host, confirms that a link's libraries can be found, and
 * captures the environment a Visual Studio batch file sets up. A MsvcHostRoots value supplies the
 * base folders, so the searches read the disk only under the roots or paths they are given. The
 * library check tries the built-in folders first and turns to the installed SDK folders only for
 * what is absent there. Its successes are kept in a process-wide table behind a mutex. A script
 * path from the search can be handed to the environment loader, which refuses an empty one.
 */
#include "MsvcToolchain.h"

#include "CommandShell.h"
#include "MsvcText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <algorithm>

MsvcHostRoots MsvcHostRoots::fromHost()
{
    MsvcHostRoots roots;
    // Qt knows this folder only once a QCoreApplication exists, so the application object must be
    // created before this call.
    roots.applicationFolder = QCoreApplication::applicationDirPath();
    roots.programFiles = QStringLiteral("C:/Program Files");
    roots.programFilesX86 = qEnvironmentVariable("ProgramFiles(x86)");
    // A value in the form of a Unix path comes from a foreign shell, not from Windows.
    if (roots.programFilesX86.isEmpty() || roots.programFilesX86.startsWith(QLatin1Char('/')))
        roots.programFilesX86 = QStringLiteral("C:/Program Files (x86)");
    return roots;
}

namespace {

// Version sub-folders of folder, newest (last by name) first.
QStringList versionFolders(const QString &folder)
{
    // Sorting is by text, then reversed: 10.0.19041.0 and 10.0.22621.0 come back with 10.0.22621.0
    // first. A folder that does not exist gives an empty list.
    QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    std::reverse(names.begin(), names.end());
    QStringList paths;
    for (const QString &name : names)
        paths << folder + QLatin1Char('/') + name;
    return paths;
}

} // namespace

namespace MsvcToolchain {

QString findEnvScript(const QString &platform, const MsvcHostRoots &roots)
{
    // The built-in script wins over every installed edition, whatever the platform.
    const QString setenv = roots.applicationFolder + QStringLiteral("/toolchain/setenv.bat");
    if (QFileInfo::exists(setenv))
        return setenv;
    const QString build = QStringLiteral("/VC/Auxiliary/Build/");
    const QString vs2022 = roots.programFiles + QStringLiteral("/Microsoft Visual Studio/2022/");
    const QString vs2019 = roots.programFilesX86 + QStringLiteral("/Microsoft Visual Studio/2019/");
    const QString vcvars32 = vs2022 + QStringLiteral("Community") + build + QStringLiteral("vcvars32.bat");
    if (platform == QLatin1String("x86") && QFileInfo::exists(vcvars32))
        return vcvars32;
    // Order is preference: the first file that exists is returned, so any 2022 edition here beats
    // a 2019 one.
    const QStringList candidates = {
        vs2022 + QStringLiteral("Community") + build + QStringLiteral("vcvars64.bat"),
        vs2022 + QStringLiteral("Professional") + build + QStringLiteral("vcvars64.bat"),
        vs2022 + QStringLiteral("Enterprise") + build + QStringLiteral("vcvars64.bat"),
        vs2019 + QStringLiteral("Community") + build + QStringLiteral("vcvars64.bat"),
        vs2019 + QStringLiteral("Professional") + build + QStringLiteral("vcvars64.bat")};
    for (const QString &candidate : candidates) {
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return QString();
}

bool isSetenvBat(const QString &path)
{
    // Only the text of the path is examined, so the file need not exist.
    return QFileInfo(path).fileName().compare(QLatin1String("setenv.bat"), Qt::CaseInsensitive) == 0;
}

bool libraryInFolder(const QString &name, const QString &folder)
{
    const QDir dir(folder);
    // An empty path must be refused explicitly, because QDir would take it as the current
    // directory.
    if (folder.isEmpty() || !dir.exists())
        return false;
    const QString file = name.endsWith(QLatin1String(".lib")) ? name : name + QStringLiteral(".lib");
    // Names are compared entry by entry so that case is ignored on a case-sensitive file system
    // too: "kernel32" finds "Kernel32.Lib".
    for (const QString &entry : dir.entryList(QDir::Files, QDir::Unsorted)) {
        if (entry.compare(file, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QStringList findSdkLibraryDirs(const QString &platform, const MsvcHostRoots &roots)
{
    // Every platform other than exactly "x86" is treated as x64.
    const QString arch = platform == QLatin1String("x86") ? QStringLiteral("x86") : QStringLiteral("x64");
    QStringList found;
    const QString &root = roots.programFilesX86;
    const QString kits = root + QStringLiteral("/Windows Kits/10/Lib");
    // With an empty root the path would begin at "/Windows Kits" and search the top of the file
    // system.
    if (!root.isEmpty() && QFileInfo(kits).isDir()) {
        for (const QString &version : versionFolders(kits)) {
            const QString um = version + QStringLiteral("/um/") + arch;
            // An SDK version can be installed without libraries for this architecture; such a
            // version is passed over.
            if (QFileInfo(um).isDir())
                found << QFileInfo(um).absoluteFilePath();
        }
    }
    for (const QString &year : {QStringLiteral("2022"), QStringLiteral("2019"), QStringLiteral("2017")}) {
        const QString tools = roots.programFiles + QStringLiteral("/Microsoft Visual Studio/") + year
                              + QStringLiteral("/VC/Tools/MSVC");
        if (!QFileInfo(tools).isDir())
            continue;
        for (const QString &version : versionFolders(tools)) {
            const QString lib = version + QStringLiteral("/lib/") + arch;
            if (QFileInfo(lib).isDir())
                found << QFileInfo(lib).absoluteFilePath();
        }
    }
    return found;
}

QStringList toolchainLibraryFolders(const QString &toolchainRoot, const QString &arch)
{
    return {toolchainRoot + QStringLiteral("/lib/") + arch, toolchainRoot + QStringLiteral("/lib/um/") + arch,
            toolchainRoot + QStringLiteral("/lib/ucrt/") + arch};
}

QStringList toolchainIncludeFolders(const QString &toolchainRoot)
{
    return {toolchainRoot + QStringLiteral("/include"), toolchainRoot + QStringLiteral("/include/um"),
            toolchainRoot + QStringLiteral("/include/shared"), toolchainRoot + QStringLiteral("/include/ucrt")};
}

// On success only extraFolders is written, on failure only error. Both are dereferenced without a
// null test, so the caller must supply both.
bool checkLibraries(const QString &toolchainRoot, const QString &arch, const QStringList &moduleLibraries,
                    const MsvcHostRoots &roots, QStringList *extraFolders, QString *error)
{
    static QMutex mutex;
    static QHash<QString, QStringList> checked;
    // The key keeps the order of the modules: "a,b" and "b,a" are checked and remembered
    // separately.
    const QString key = toolchainRoot + QLatin1Char('|') + arch + QLatin1Char('|') + moduleLibraries.join(QLatin1Char(','));
    {
        // The lock covers only the lookup, not the disk search below. Two threads may therefore do
        // the same check at once, and the later insert replaces the earlier.
        QMutexLocker lock(&mutex);
        const auto hit = checked.constFind(key);
        // A remembered empty list is a valid hit, meaning no extra folder was needed, so the
        // iterator is tested and not the list.
        if (hit != checked.constEnd()) {
            *extraFolders = hit.value();
            return true;
        }
    }
    QStringList folders;
    for (const QString &folder : toolchainLibraryFolders(toolchainRoot, arch)) {
        if (QFileInfo(folder).isDir())
            folders << folder;
    }
    // All three built-in folders must exist, even if the SDK could supply every library.
    if (folders.size() < 3) {
        *error = QStringLiteral("内置 toolchain 不完整，缺少 lib 目录。\n\n必须包含：toolchain/lib/%1/、toolchain/lib/um/%1/、"
                                "toolchain/lib/ucrt/%1/")
                     .arg(arch);
        return false;
    }
    QStringList libraries = MsvcText::defaultImportLibraries();
    // Skipping names already among the defaults saves a second search and keeps a missing library
    // from being reported twice.
    for (const QString &library : moduleLibraries) {
        if (!libraries.contains(library))
            libraries << library;
    }
    QStringList sdkFolders;
    // A separate flag is needed because a search may rightly find nothing; testing the list for
    // emptiness would repeat it for each library.
    bool sdkSearched = false;
    QStringList extra;
    QStringList missing;
    for (const QString &library : libraries) {
        bool found = false;
        for (const QString &folder : folders) {
            if (libraryInFolder(library, folder)) {
                found = true;
                break;
            }
        }
        if (found)
            continue;
        if (!sdkSearched) {
            sdkFolders = findSdkLibraryDirs(arch, roots);
            sdkSearched = true;
        }
        // The first folder holding the library wins, so the order from findSdkLibraryDirs decides
        // which version is linked. A folder serving several libraries is added once.
        for (const QString &folder : sdkFolders) {
            if (libraryInFolder(library, folder)) {
                const QString absolute = QFileInfo(folder).absoluteFilePath();
                if (!extra.contains(absolute))
                    extra << absolute;
                found = true;
                break;
            }
        }
        if (!found)
            missing << library + QStringLiteral(".lib");
    }
    // Failures are not remembered, so a retry after installing an SDK searches the disk again.
    if (!missing.isEmpty()) {
        *error = QStringLiteral(
                     "以下链接库在内置 toolchain 和本机系统中均未找到，无法链接：\n\n%1\n\n请任选其一：\n1) 运行 "
                     "bin\\release\\Copy-MinimalLibs-ToToolchain.ps1 或 Copy-WindowsSDK-ToToolchain.ps1 补全内置 "
                     "toolchain；\n2) 安装 Visual Studio 或 Windows 10/11 SDK 后重试（将自动从系统路径查找）。")
                     .arg(missing.join(QLatin1Char('\n')));
        return false;
    }
    QMutexLocker lock(&mutex);
    checked.insert(key, extra);
    *extraFolders = extra;
    return true;
}

bool loadVcvarsEnvironment(const QString &platform, const QString &script, ProcessRunner &runner,
                           const ProcessWatch &watch, QProcessEnvironment *environment, QString *error)
{
    // Returns false so that each failure is a single return statement; error may be null here. The
    // environment is left untouched on every failure.
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (script.isEmpty() || !QFileInfo::exists(script))
        return fail(QStringLiteral("vcvars 脚本不存在"));
    const QString command = MsvcText::captureCommand(platform, script);
    // A command line cannot escape a percent sign or carry a quote inside the quoted path.
    const QString quotedPath = command.section(QLatin1Char('"'), 1, 1);
    if (command.count(QLatin1Char('"')) != 2 || quotedPath.contains(QLatin1Char('%')))
        return fail(QStringLiteral("vcvars 脚本路径含有无法安全传递的字符：%1").arg(script));
    ProcessRequest request = CommandShell::commandLine(command);
    // The limits are 15 seconds for starting and three minutes for the run.
    request.startLimitMs = 15000;
    request.timeLimitMs = 180000;
    const ProcessResult result = runner.run(request, watch);
    switch (result.status) {
    case ProcessResult::Status::FailedToStart:
        return fail(QStringLiteral("无法启动 cmd 初始化 VS 环境"));
    case ProcessResult::Status::TimedOut:
        return fail(QStringLiteral("vcvars 执行超时"));
    case ProcessResult::Status::Aborted:
        return fail(QStringLiteral("已停止"));
    // A crash leaves the switch like a normal finish, so that the check after decoding can report
    // its exit code and output.
    case ProcessResult::Status::Finished:
    case ProcessResult::Status::Crashed:
        break;
    }
    // The local code page is tried first. A replacement character (U+FFFD) in the result shows
    // bytes that did not fit it, and the whole output is then decoded again as UTF-8.
    QString output = QString::fromLocal8Bit(result.output);
    if (output.contains(QChar(0xFFFD)))
        output = QString::fromUtf8(result.output);
    // A crashed run fails even with exit code 0. The output is cut to 1500 characters and inserted
    // last, so a "%1" within it is not taken for a placeholder.
    if (result.status != ProcessResult::Status::Finished || result.exitCode != 0)
        return fail(QStringLiteral("退出码 %1：%2").arg(result.exitCode).arg(output.left(1500)));
    *environment = MsvcText::parseSetOutput(output);
    return true;
}

} // namespace MsvcToolchain
