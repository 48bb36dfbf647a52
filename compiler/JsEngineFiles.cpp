/*
 * Forwards the questions of where an engine root keeps its headers, libraries and sources to
 * EngineSources, and builds two steps on top: the compile line of an MSVC batch file and the
 * copying of DLLs beside the program. The compile step takes its include folder, sources and
 * object names from these same lookups, so the names it returns match the /Fo names it writes.
 * Nothing is kept between calls.
 */
#include "JsEngineFiles.h"

#include "EngineSources.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

QString findQuickJsInclude(const QString &root)
{
    return EngineSources::includeFolder(root);
}

QStringList findQuickJsLibrary(const QString &root)
{
    return EngineSources::importLibraries(root);
}

QString quickJsSourceFolder(const QString &root)
{
    return EngineSources::sourceFolder(root);
}

QStringList quickJsSources(const QString &root)
{
    return EngineSources::sources(root);
}

QString quickJsObjectName(const QString &source)
{
    return EngineSources::objectName(source);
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
    // Without a source the line would hold nothing but options. A failed compile ends the batch
    // with exit code 1, so no later step runs.
    if (!objects.isEmpty())
        batch << "  " << line << "\nif errorlevel 1 exit /b 1\n";
    return objects;
}

int copyJsEngineDlls(const QString &root, const QString &executableFolder)
{
    QDir().mkpath(executableFolder);
    const auto copy = [](const QString &from, const QString &to) {
        // QFile::copy refuses to overwrite, so an older file of that name has to go first.
        QFile::remove(to);
        return QFile::copy(from, to) ? 1 : 0;
    };
    int copied = 0;
    // A DLL of the same name in two folders is copied twice: the later folder's file stays, and
    // both copies count.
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
