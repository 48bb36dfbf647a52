/*
 * Finds the files of a project folder on disk and reads them as text. Reading goes through
 * TextFile::read in two ways: plain for callers that need just success or failure, and with a list
 * of faults for a build, whose refusals become FileProblem entries. The class scan and the main
 * window reader first work out a path, then read plainly and treat a failure as nothing found.
 * Apart from two compiled patterns nothing is kept between calls.
 */
#include "ProjectFiles.h"

#include "TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace NQ {

bool readProjectText(const QString &path, QString *text)
{
    QString error;
    return TextFile::read(path, text, &error);
}

bool readBuildText(const QString &path, QString *text, QList<FileProblem> *problems)
{
    QString error;
    DiagnosticList faults;
    if (!TextFile::read(path, text, &error, &faults)) {
        problems->append({path, 0, QStringLiteral("无法读取文件（%1）").arg(error)});
        return false;
    }
    for (const Diagnostic &fault : qAsConst(faults))
        problems->append({path, fault.line, fault.text});
    if (!faults.isEmpty())
        text->clear();
    return faults.isEmpty();
}

bool readWindowText(const QString &path, QString *text, QString *error)
{
    QList<FileProblem> problems;
    if (readBuildText(path, text, &problems))
        return true;
    QStringList lines;
    for (const FileProblem &problem : qAsConst(problems))
        lines.append(problem.text);
    *error = lines.join(QLatin1Char('\n'));
    return false;
}

bool isReplaceableFile(const QString &path, QString *error)
{
    const QFileInfo info(path);
    // The link test comes first because exists() follows links: a link whose target is gone would
    // otherwise count as a free name.
    if (!info.isSymLink() && (!info.exists() || info.isFile()))
        return true;
    if (error)
        *error = QStringLiteral("无法写入 %1：不是普通文件或是链接").arg(path);
    return false;
}

bool projectEntryPath(const QString &projectDir, const QString &entry, QString *path, QList<FileProblem> *problems)
{
    const QString root = QDir::cleanPath(QFileInfo(projectDir).absoluteFilePath());
    const QString joined = QDir::cleanPath(root + QLatin1Char('/') + entry);
    // The slash after the root matters: with root /work/app, the entry ../app2/x.nc gives
    // /work/app2/x.nc, which starts with /work/app but not with /work/app/.
    bool inside = !QDir::isAbsolutePath(entry)
                  && joined.startsWith(root + QLatin1Char('/'));
    // A link inside the folder may still point out of it.
    if (inside && QFileInfo::exists(joined)) {
        // Both sides are made canonical, since the project folder may itself be reached through a
        // link.
        const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
        inside = QFileInfo(joined).canonicalFilePath().startsWith(canonicalRoot + QLatin1Char('/'));
    }
    if (!inside) {
        problems->append({projectDir, 0, QStringLiteral("工程文件条目不在工程文件夹内，已拒绝：%1").arg(entry)});
        return false;
    }
    *path = joined;
    return true;
}

QString projectSourceFolder(const QString &projectPath)
{
    if (projectPath.isEmpty())
        return QString();
    const QString source = QFileInfo(QDir(projectPath).filePath(QStringLiteral("source"))).absoluteFilePath();
    if (QFileInfo(source).isDir())
        return source;
    return QFileInfo(projectPath).isDir() ? projectPath : QString();
}

QList<ProjectFile> classScanFiles(const QString &projectPath)
{
    const QString folder = projectSourceFolder(projectPath);
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    QList<ProjectFile> files;
    // One pass per pattern keeps the class files ahead of the source files; a single listing would
    // mix the two groups by name.
    for (const QString &pattern : {QStringLiteral("*.npp"), QStringLiteral("*.nc")}) {
        for (const QString &name : dir.entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
            ProjectFile file;
            file.path = dir.filePath(name);
            if (readProjectText(file.path, &file.text))
                files.append(file);
        }
    }
    return files;
}

QString mainWindowUiFileName()
{
    return QStringLiteral("主窗口.xml");
}

QString mainWindowUiPath(const QString &projectPath)
{
    return projectPath + QStringLiteral("/ui/") + mainWindowUiFileName();
}

MainWindowUi readMainWindowUi(const QString &projectPath)
{
    MainWindowUi ui;
    QString content;
    if (!readProjectText(mainWindowUiPath(projectPath), &content))
        return ui;
    // The greedy run before the attribute makes the last size in the tag win, and the space
    // demanded before it keeps a name such as minsize out.
    static const QRegularExpression sizePattern(
        QStringLiteral("<Window[^>]*\\ssize\\s*=\\s*[\"'](\\d+)\\s*,\\s*(\\d+)[\"']"));
    const QRegularExpressionMatch size = sizePattern.match(content);
    if (size.hasMatch()) {
        const int width = size.captured(1).toInt();
        const int height = size.captured(2).toInt();
        // Digits too long for an int convert to 0 and fail this test, so the size stays invalid.
        if (width >= 1 && height >= 1)
            ui.size = QSize(width, height);
    }
    static const QRegularExpression titlePattern(
        QStringLiteral("<Window[^>]*\\stext\\s*=\\s*[\"']([^\"']*)[\"']"));
    ui.title = titlePattern.match(content).captured(1);
    return ui;
}

} // namespace NQ
