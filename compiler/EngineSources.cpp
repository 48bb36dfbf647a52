/*
 * Finds an engine's files by probing for marker files under the engine root, so the answers follow
 * what is on disk at the moment of the call. sourceFolder is the base: sources and engineName look
 * inside the folder it picks, and batchCompileLine joins sources, includeFolder and objectName
 * into one command. importLibraries stands apart and searches a fixed list of folders for prebuilt
 * libraries.
 */
#include "EngineSources.h"

#include <QDir>
#include <QFileInfo>

namespace EngineSources {

QString sourceFolder(const QString &root)
{
    // A root is accepted with "duktape.c" beside its header, so that file must be found there.
    if (QFileInfo::exists(root + QStringLiteral("/quickjs.c")) || QFileInfo::exists(root + QStringLiteral("/duktape.c")))
        return root;
    return root + QStringLiteral("/source");
}

QStringList sources(const QString &root)
{
    const QString folder = sourceFolder(root);
    const QString duktape = folder + QStringLiteral("/duktape.c");
    // Duktape wins when a folder holds both engines, and engineName tests the same file, so the
    // name and the sources agree.
    if (QFileInfo::exists(duktape))
        return {duktape};
    static const QStringList quickJs = {QStringLiteral("quickjs.c"),   QStringLiteral("quickjs-libc.c"),
                                        QStringLiteral("cutils.c"),    QStringLiteral("libunicode.c"),
                                        QStringLiteral("libregexp.c"), QStringLiteral("libbf.c")};
    QStringList found;
    // A file that is absent is left out, not reported; the list may thus be partial or empty.
    for (const QString &name : quickJs) {
        const QString path = folder + QLatin1Char('/') + name;
        if (QFileInfo::exists(path))
            found.append(path);
    }
    return found;
}

QString engineName(const QString &root)
{
    return QFileInfo::exists(sourceFolder(root) + QStringLiteral("/duktape.c")) ? QStringLiteral("Duktape")
                                                                                : QStringLiteral("QuickJS");
}

QString objectName(const QString &sourcePath)
{
    // For example "C:/e/quickjs-libc.c" gives "qjs_quickjs-libc.obj". The folder is dropped, so
    // the object name is relative.
    return QStringLiteral("qjs_") + QFileInfo(sourcePath).completeBaseName() + QStringLiteral(".obj");
}

QString includeFolder(const QString &root)
{
    if (QFileInfo::exists(root + QStringLiteral("/quickjs.h")))
        return root;
    const QString include = root + QStringLiteral("/include");
    if (QFileInfo(include).isDir() && QFileInfo::exists(include + QStringLiteral("/quickjs.h")))
        return include;
    return root;
}

QStringList importLibraries(const QString &root)
{
    static const QStringList folders = {
        QStringLiteral("/lib"),          QStringLiteral(""),
        QStringLiteral("/lib/Release"),  QStringLiteral("/lib/Debug"),
        QStringLiteral("/lib/x64"),      QStringLiteral("/lib/x86"),
        QStringLiteral("/lib/x64/Release"), QStringLiteral("/lib/x64/Debug"),
        QStringLiteral("/lib/Release/x64"), QStringLiteral("/lib/Debug/x64"),
        QStringLiteral("/lib/Release/Win32"), QStringLiteral("/lib/Debug/Win32"),
        QStringLiteral("/quickjs_2/lib"), QStringLiteral("/bin"),
        QStringLiteral("/x64/Release"),  QStringLiteral("/x64/Debug"),
        QStringLiteral("/msvc"),         QStringLiteral("/build"),
        QStringLiteral("/out")};
    static const QStringList preferred = {QStringLiteral("quickjs.lib"), QStringLiteral("libquickjs.lib"),
                                          QStringLiteral("qjs.lib"), QStringLiteral("quickjs.dll.lib")};
    QStringList found;
    auto add = [&found](const QString &path) {
        const QString native = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
        // The named libraries below are found a second time by the "*.lib" listing; this test
        // keeps their first, earlier place.
        if (!found.contains(native))
            found.append(native);
    };
    for (const QString &suffix : folders) {
        const QDir folder(root + suffix);
        if (!folder.exists())
            continue;
        // Within one folder the usual names come first, in this order, ahead of whatever else is
        // there.
        for (const QString &name : preferred) {
            if (QFileInfo(folder.filePath(name)).isFile())
                add(folder.filePath(name));
        }
        for (const QString &name : folder.entryList({QStringLiteral("*.lib")}, QDir::Files, QDir::Unsorted))
            add(folder.filePath(name));
    }
    return found;
}

QString batchCompileLine(const QString &prefix, const QString &root, QStringList *objects)
{
    QString line = prefix + QStringLiteral("/I \"") + includeFolder(root) + QStringLiteral("\" ");
    QStringList names;
    for (const QString &source : sources(root)) {
        QString path = source;
        path.replace(QLatin1Char('/'), QLatin1Char('\\'));
        line += QStringLiteral("/TC /c \"") + path + QStringLiteral("\" /Fo\"") + objectName(source) + QStringLiteral("\" ");
        names.append(objectName(source));
    }
    // Set before the empty case returns, so the caller's list is replaced even when there is
    // nothing to compile.
    if (objects)
        *objects = names;
    if (names.isEmpty())
        return QString();
    // "if errorlevel 1" holds for an exit code of 1 or more, so a failed compile ends the batch
    // with 1.
    return QStringLiteral("  ") + line + QStringLiteral("\nif errorlevel 1 exit /b 1\n");
}

} // namespace EngineSources
