/*
 * Picks a g++ and then its windres by testing file names on disk; nothing is run. A configured
 * prefix settles the result alone, otherwise the folders of pathVariable are searched through
 * findInFolders. The compiler decides success: without one, resourceCompiler stays empty too.
 */
#include "ToolchainLocator.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool isProgram(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// The first of names that is a program in one of folders, folder by folder.
QString findInFolders(const QStringList &folders, const QStringList &names)
{
    // Folder order outranks name order: a plain g++ in the first folder beats a g++-posix in the
    // second.
    for (const QString &folder : folders) {
        for (const QString &name : names) {
            const QString path = QDir(folder).filePath(name);
            if (isProgram(path))
                return path;
        }
    }
    return QString();
}

} // namespace

MinGWTools findMinGWTools(const QString &platform, const QString &configuredPrefix, const QString &pathVariable)
{
    MinGWTools tools;
    if (!configuredPrefix.isEmpty()) {
        for (const QString &suffix : {QStringLiteral("g++-posix"), QStringLiteral("g++")}) {
            if (isProgram(configuredPrefix + suffix)) {
                tools.compiler = configuredPrefix + suffix;
                break;
            }
        }
        if (tools.found())
            tools.resourceCompiler = configuredPrefix + QStringLiteral("windres");
        // Returned even when empty: a configured prefix that matches nothing doesn't fall back to
        // pathVariable.
        return tools;
    }
    // Any platform other than "x86" gets the 64-bit tools.
    const QString target = platform == QLatin1String("x86") ? QStringLiteral("i686-w64-mingw32-")
                                                              : QStringLiteral("x86_64-w64-mingw32-");
    const QStringList folders = pathVariable.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // The posix thread model first: the runtime uses std::thread.
    tools.compiler = findInFolders(folders, {target + QStringLiteral("g++-posix"), target + QStringLiteral("g++")});
    // Searched separately, so windres may come from another folder than the compiler.
    if (tools.found())
        tools.resourceCompiler = findInFolders(folders, {target + QStringLiteral("windres")});
    return tools;
}
