#include "ProjectSources.h"

#include "ComponentReferences.h"
#include "EventHandlers.h"
#include "ProjectFiles.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

namespace NQ {

namespace {

QStringList filesIn(const QString &folder, const QString &pattern, const QString &prefix)
{
    QStringList files;
    // Special files too: the reader refuses them with a message rather than the build leaving
    // them out unnoticed.
    for (const QString &name : QDir(folder).entryList({pattern}, QDir::Files | QDir::System))
        files.append(prefix + name);
    return files;
}

void mapLines(const QString &text, const QString &path, int firstMergedLine, SourceLineMap *map)
{
    const int count = text.count(QLatin1Char('\n')) + 1;
    for (int line = 1; line <= count; ++line)
        map->insert(firstMergedLine + line - 1, {path, line});
}

// Appends a file after its boundary line.
void appendFile(const QString &path, const QString &text, MergedProjectSources *merged)
{
    merged->sourceText += QStringLiteral("\n\n// [FILE_BOUNDARY] ========== ") + QFileInfo(path).fileName()
                          + QStringLiteral(" ==========\n\n\n");
    mapLines(text, path, merged->sourceText.count(QLatin1Char('\n')) + 1, &merged->lineMap);
    merged->sourceText += text;
}

} // namespace

MergedProjectSources mergeProjectSources(const ProjectInfo &project, const QMap<QString, QSet<QString>> &windowComponents)
{
    MergedProjectSources merged;
    const QString folder = project.projectDir;
    QStringList sources;
    QStringList classes;
    const QString sourceFolder = folder + QStringLiteral("/source");
    if (QFileInfo(sourceFolder).isDir()) {
        sources = filesIn(sourceFolder, QStringLiteral("*.nc"), QStringLiteral("source/"));
        classes = filesIn(sourceFolder, QStringLiteral("*.npp"), QStringLiteral("source/"));
    } else {
        for (const QString &entry : project.sourceFiles) {
            QString path;
            if (projectEntryPath(folder, entry, &path, &merged.problems))
                sources.append(entry);
        }
        if (QFileInfo(folder).isDir())
            classes = filesIn(folder, QStringLiteral("*.npp"), QString());
    }

    // The main file is the one named exactly "main.nc" (another case only when none is), the
    // first in sorted order when several are: a folder listing has no order of its own. The
    // others are left out of the build, and each is named in a warning.
    QStringList mains;
    QStringList others;
    for (const QString &file : sources) {
        if (QFileInfo(file).fileName().compare(QLatin1String("main.nc"), Qt::CaseInsensitive) == 0)
            mains.append(file);
        else
            others.append(file);
    }
    std::sort(mains.begin(), mains.end());
    std::stable_sort(mains.begin(), mains.end(), [](const QString &a, const QString &b) {
        const bool exactA = QFileInfo(a).fileName() == QLatin1String("main.nc");
        const bool exactB = QFileInfo(b).fileName() == QLatin1String("main.nc");
        return exactA && !exactB;
    });
    const QString mainFile = mains.value(0);
    for (int index = 1; index < mains.size(); ++index)
        merged.warnings.append(QStringLiteral("警告: 项目中有多个 main.nc，只编译 %1，未合并 %2")
                                   .arg(mainFile, mains.at(index)));
    std::sort(others.begin(), others.end());
    std::sort(classes.begin(), classes.end());

    // A file is read only when it lies inside the project folder (a link may point elsewhere) and
    // only through the reader the checks use; what it refuses fails the build.
    const auto readSource = [&](const QString &file, QString *path, QString *text) {
        QString inside;
        if (!projectEntryPath(folder, file, &inside, &merged.problems))
            return false;
        *path = folder + QLatin1Char('/') + file;
        return QFileInfo::exists(*path) && readBuildText(*path, text, &merged.problems);
    };
    if (!mainFile.isEmpty()) {
        QString path;
        QString text;
        if (readSource(mainFile, &path, &text)) {
            merged.sourceText = text;
            mapLines(text, path, 1, &merged.lineMap);
        }
    }
    // A window's code file is named after its window file; its default-named components are
    // qualified with the window's name, since every window numbers its components from 1.
    QMap<QString, QString> windowOfCodeFile;
    for (const QString &windowFile : project.windowFileList()) {
        const QString window = QFileInfo(windowFile).baseName();
        windowOfCodeFile.insert(window + QStringLiteral(".nc"), window);
    }
    const int otherCount = others.size();
    const QStringList files = others + classes;
    for (int index = 0; index < files.size(); ++index) {
        const QString &file = files.at(index);
        QString path;
        QString text;
        if (!readSource(file, &path, &text) || text.trimmed().isEmpty())
            continue;
        const auto window = windowOfCodeFile.constFind(QFileInfo(file).fileName());
        if (index < otherCount && window != windowOfCodeFile.constEnd()) {
            text = qualifyComponentReferences(text, window.value());
            text = qualifyWindowHandlers(text, window.value(), windowComponents.value(window.value()));
        }
        appendFile(path, text, &merged);
    }

    if (!mainFile.isEmpty())
        merged.mainSourcePath = folder + QLatin1Char('/') + mainFile;
    else if (!others.isEmpty())
        merged.mainSourcePath = folder + QLatin1Char('/') + others.first();
    return merged;
}

MergedProjectSources withClassFiles(const QString &path, const QString &text)
{
    MergedProjectSources merged;
    const QString file = QFileInfo(path).absoluteFilePath();
    // The file's own lines keep their numbers: only the appended class files are mapped.
    merged.sourceText = text;
    merged.mainSourcePath = file;
    const QString folder = projectSourceFolder(QFileInfo(file).absolutePath());
    if (folder.isEmpty())
        return merged;
    QStringList classes = filesIn(folder, QStringLiteral("*.npp"), QString());
    std::sort(classes.begin(), classes.end());
    for (const QString &name : qAsConst(classes)) {
        const QString classPath = folder + QLatin1Char('/') + name;
        QString classText;
        if (QFileInfo(classPath).absoluteFilePath() == file || !readProjectText(classPath, &classText)
            || classText.trimmed().isEmpty())
            continue;
        appendFile(classPath, classText, &merged);
    }
    return merged;
}

QList<ProjectWindow> projectWindows(const ProjectInfo &project, QList<FileProblem> *problems)
{
    QList<ProjectWindow> windows;
    QList<FileProblem> refused;
    for (const QString &file : project.windowFileList()) {
        QString inside;
        if (!projectEntryPath(project.projectDir, file, &inside, &refused))
            continue;
        ProjectWindow window;
        window.windowName = QFileInfo(file).baseName();
        window.windowFile = file;
        window.path = project.projectDir + QLatin1Char('/') + file;
        window.isMainWindow = file == project.mainWindowFile;
        window.isStartupWindow = file == (project.startupWindowFile.isEmpty() ? project.mainWindowFile
                                                                             : project.startupWindowFile);
        windows.append(window);
    }
    if (problems)
        *problems += refused;
    return windows;
}

} // namespace NQ
