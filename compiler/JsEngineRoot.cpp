// The folder of the JavaScript engine a program that uses the engine class is built with: QuickJS
// or Duktape, from its C sources or from a prebuilt import library.

#include "Compiler.h"

#include "JsEngineFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// The names may carry a subfolder, as "include/quickjs.h" does, since each is simply appended to
// folder.
bool anyExists(const QString &folder, const QStringList &names)
{
    for (const QString &name : names) {
        if (QFileInfo::exists(folder + QLatin1Char('/') + name))
            return true;
    }
    return false;
}

// A folder that does not exist lists no files and so gives false.
bool holdsFiles(const QString &folder, const QStringList &patterns)
{
    return !QDir(folder).entryList(patterns, QDir::Files).isEmpty();
}

} // namespace

// More than a test: on success it also stores the root and whether the engine is built from
// sources, which chooseJsEngineRoot reads right after. On failure both members keep their values,
// so candidates can be tried in turn.
bool Compiler::isJsEngineRoot(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    const QStringList headers = {QStringLiteral("quickjs.h"), QStringLiteral("include/quickjs.h"),
                                 QStringLiteral("duktape.h"), QStringLiteral("include/duktape.h")};
    if (!anyExists(folder, headers))
        return false;
    // The canonical path is absolute and free of links and "..", so the stored root does not
    // depend on the current folder.
    const QString root = QFileInfo(folder).canonicalFilePath();
    // When root/lib exists it is the one place searched for libraries; a .lib lying directly in
    // the root then does not count.
    const QString libraries = QFileInfo(root + QStringLiteral("/lib")).isDir() ? root + QStringLiteral("/lib") : root;
    const QStringList libraryPatterns = m_useMinGW ? QStringList{QStringLiteral("*.lib"), QStringLiteral("*.a")}
                                                   : QStringList{QStringLiteral("*.lib")};
    bool fromSources = false;
    // A prebuilt library wins over sources: a root with both lib/quickjs.lib and quickjs.c is
    // linked, not compiled. Sources are looked for only when no library matches.
    if (!holdsFiles(libraries, libraryPatterns)) {
        const QStringList sources = {QStringLiteral("quickjs.c"), QStringLiteral("source/quickjs.c"),
                                     QStringLiteral("duktape.c"), QStringLiteral("source/duktape.c")};
        if (!anyExists(root, sources))
            return false;
        fromSources = true;
    }
    m_jsEngineRoot = root;
    m_jsEngineFromSources = fromSources;
    return true;
}

// Tries the configured folder, then the folders from the program upwards, then the project's side,
// then the bundled toolchain; found stops the later searches. Returns true at once, with an empty
// root, when the program uses no engine.
bool Compiler::chooseJsEngineRoot()
{
    m_jsEngineRoot.clear();
    m_jsEngineFromSources = false;
    if (!m_usesJsEngine)
        return true;

    bool found = false;
    // A configured folder is binding: when it is missing or unsuitable the build stops with an
    // error instead of falling back to the searches below.
    if (!m_quickjsRoot.isEmpty()) {
        if (!QFileInfo(m_quickjsRoot).isDir()) {
            addError(QStringLiteral("QuickJS 根目录不存在：%1").arg(m_quickjsRoot), 0);
            return false;
        }
        if (!isJsEngineRoot(m_quickjsRoot)) {
            addError(QStringLiteral("QuickJS 目录内需有 quickjs.h（根目录或 include/），且需有 quickjs.c（从源码编）或 .lib/.a（链接预编库）。当前：%1")
                         .arg(m_quickjsRoot),
                     0);
            return false;
        }
        emit compileOutput(QStringLiteral("★ 使用设置中的 QuickJS 目录：%1").arg(m_jsEngineRoot));
        found = true;
    }

    const QString applicationFolder = QCoreApplication::applicationDirPath();
    QDir folder(applicationFolder);
    // Looks in the application's folder and at most seven parents, trying both names in one folder
    // before going up. A nearer folder thus beats a farther one, whatever its name.
    for (int i = 0; !found && i < 8 && folder.exists(); ++i) {
        for (const QString &name : {QStringLiteral("jsengine"), QStringLiteral("quickjs-2024-01-13")}) {
            if (!isJsEngineRoot(folder.filePath(name)))
                continue;
            emit compileOutput(QStringLiteral("★ 使用 JS 引擎（%1）：%2").arg(name, m_jsEngineRoot));
            if (name != QLatin1String("jsengine") && !m_jsEngineFromSources)
                emit compileOutput(QStringLiteral("  （DLL 方式：请确保 quickjs.dll 已放入该目录或 lib/；编译成功后将自动复制到 exe 目录）"));
            found = true;
            break;
        }
        if (!folder.cdUp())
            break;
    }

    if (!found && !m_projectPath.isEmpty()) {
        // absolutePath() drops the last part of the path, so for a project path "D:/work/app" the
        // parent is "D:/work".
        const QString parent = QFileInfo(m_projectPath).absolutePath();
        for (const QString &candidate : {m_projectPath + QStringLiteral("/jsengine"), m_projectPath + QStringLiteral("/quickjs-2024-01-13"),
                                         parent + QStringLiteral("/jsengine"), parent + QStringLiteral("/quickjs-2024-01-13")}) {
            if (isJsEngineRoot(candidate)) {
                emit compileOutput(QStringLiteral("★ 使用项目侧 JS 引擎：%1").arg(m_jsEngineRoot));
                found = true;
                break;
            }
        }
    }

    // The first search moved folder upwards, so this one has to start again from the application's
    // folder.
    folder = QDir(applicationFolder);
    for (int i = 0; !found && i < 7 && folder.exists(); ++i) {
        if (isJsEngineRoot(folder.filePath(QStringLiteral("toolchain/quickjs")))) {
            emit compileOutput(QStringLiteral("★ 使用内置 JS 引擎（toolchain/quickjs）：%1").arg(m_jsEngineRoot));
            found = true;
        } else if (!folder.cdUp()) {
            break;
        }
    }

    if (!found) {
        addError(QStringLiteral("项目使用了 JS引擎类，但未找到 JS 引擎。\n\n请在与 .pro 同级目录下放置 jsengine 文件夹（含 duktape.h、duktape.c 等），或先编译出 quickjs.dll + quickjs.lib 放入该目录（或 lib/）。\n或在「设置」→「编译器」→「QuickJS 根目录」中填写 jsengine 的路径。"),
                 0);
        return false;
    }
    // Sources need no import library. For a prebuilt engine, isJsEngineRoot accepted any matching
    // file, while under MSVC the check here goes by the list of findQuickJsLibrary, so an accepted
    // root can still end in the error below.
    if (m_jsEngineFromSources || hasJsImportLibrary())
        return true;
    addError(QStringLiteral("在 QuickJS 目录中未找到导入库（MSVC 需 .lib；MinGW 可为 .lib 或 .a），无法链接。\n请任选其一：\n1) 将 quickjs.lib（MSVC）或 libquickjs.a（MinGW）放入 %1 或 %2；或\n2) 运行 toolchain/quickjs/create_quickjs_import_lib.bat，从 quickjs.dll 生成 quickjs.lib 后放入上述目录。")
                 .arg(m_jsEngineRoot + QStringLiteral("/lib"), m_jsEngineRoot),
             0);
    return false;
}

// Reads m_jsEngineRoot, so a root must have been chosen first. For MinGW it repeats the folder
// choice and patterns of isJsEngineRoot.
bool Compiler::hasJsImportLibrary() const
{
    if (m_useMinGW) {
        const QString libraries = QFileInfo(m_jsEngineRoot + QStringLiteral("/lib")).isDir()
                                      ? m_jsEngineRoot + QStringLiteral("/lib")
                                      : m_jsEngineRoot;
        return holdsFiles(libraries, {QStringLiteral("*.lib"), QStringLiteral("*.a")});
    }
    return !findQuickJsLibrary(m_jsEngineRoot).isEmpty();
}
