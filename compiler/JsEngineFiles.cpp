#include "JsEngineFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

const char *const librarySearchFolders[] = {
    "/lib",          "",               "/lib/Release",     "/lib/Debug",       "/lib/x64",
    "/lib/x86",      "/lib/x64/Release", "/lib/x64/Debug", "/lib/Release/x64", "/lib/Debug/x64",
    "/lib/Release/Win32", "/lib/Debug/Win32", "/quickjs_2/lib", "/bin",        "/x64/Release",
    "/x64/Debug",    "/msvc",          "/build",           "/out"};

const char *const preferredLibraryNames[] = {"quickjs.lib", "libquickjs.lib", "qjs.lib", "quickjs.dll.lib"};

const char *const quickJsFiles[] = {"quickjs.c", "quickjs-libc.c", "cutils.c", "libunicode.c", "libregexp.c", "libbf.c"};

void appendOnce(QStringList *list, const QString &path)
{
    if (!list->contains(path))
        list->append(path);
}

} // namespace

QString findQuickJsInclude(const QString &root)
{
    if (QFileInfo::exists(root + QStringLiteral("/quickjs.h")))
        return root;
    const QString include = root + QStringLiteral("/include");
    if (QFileInfo(include).isDir() && QFileInfo::exists(include + QStringLiteral("/quickjs.h")))
        return include;
    return root;
}

QStringList findQuickJsLibrary(const QString &root)
{
    QStringList found;
    for (const char *relative : librarySearchFolders) {
        const QDir folder(root + QLatin1String(relative));
        if (!folder.exists())
            continue;
        for (const char *name : preferredLibraryNames) {
            const QString path = QDir::toNativeSeparators(folder.absoluteFilePath(QLatin1String(name)));
            if (QFileInfo(path).isFile())
                appendOnce(&found, path);
        }
        for (const QFileInfo &file : folder.entryInfoList({QStringLiteral("*.lib")}, QDir::Files, QDir::Unsorted))
            appendOnce(&found, QDir::toNativeSeparators(file.absoluteFilePath()));
    }
    return found;
}

QString quickJsSourceFolder(const QString &root)
{
    return QFileInfo::exists(root + QStringLiteral("/quickjs.c")) ? root : root + QStringLiteral("/source");
}

QStringList quickJsSources(const QString &root)
{
    const QString folder = quickJsSourceFolder(root);
    const QString duktape = folder + QStringLiteral("/duktape.c");
    if (QFileInfo::exists(duktape))
        return {duktape};
    QStringList sources;
    for (const char *name : quickJsFiles) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(name);
        if (QFileInfo::exists(path))
            sources.append(path);
    }
    return sources;
}

QString quickJsObjectName(const QString &source)
{
    return QStringLiteral("qjs_") + QFileInfo(source).completeBaseName() + QStringLiteral(".obj");
}

QStringList compileQuickJsSources(QTextStream &batch, const QString &compilePrefix, const QString &root)
{
    QStringList objects;
    QString line = compilePrefix + QStringLiteral("/I \"") + findQuickJsInclude(root) + QStringLiteral("\" ");
    for (const QString &source : quickJsSources(root)) {
        const QString object = quickJsObjectName(source);
        line += QStringLiteral("/TC /c \"") + QString(source).replace(QLatin1Char('/'), QLatin1Char('\\'))
                + QStringLiteral("\" /Fo\"") + object + QStringLiteral("\" ");
        objects.append(object);
    }
    if (!objects.isEmpty())
        batch << "  " << line << "\nif errorlevel 1 exit /b 1\n";
    return objects;
}

int copyJsEngineDlls(const QString &root, const QString &executableFolder)
{
    QDir().mkpath(executableFolder);
    const auto copy = [](const QString &from, const QString &to) {
        QFile::remove(to);
        return QFile::copy(from, to) ? 1 : 0;
    };
    int copied = 0;
    for (const QString &folder : {root + QStringLiteral("/lib/quickjs"), root + QStringLiteral("/lib"),
                                  root + QStringLiteral("/runtime"), root, root + QStringLiteral("/bin")}) {
        const QDir dir(folder);
        if (!dir.exists())
            continue;
        for (const QString &name : dir.entryList({QStringLiteral("*.dll")}, QDir::Files, QDir::Unsorted)) {
            copied += copy(dir.filePath(name), executableFolder + QLatin1Char('/') + name);
            if (name == QLatin1String("libquickjs.dll"))
                copied += copy(dir.filePath(name), executableFolder + QStringLiteral("/quickjs.dll"));
        }
    }
    return copied;
}
