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
    static const QRegularExpression sizePattern(
        QStringLiteral("<Window[^>]*\\ssize\\s*=\\s*[\"'](\\d+)\\s*,\\s*(\\d+)[\"']"));
    const QRegularExpressionMatch size = sizePattern.match(content);
    if (size.hasMatch()) {
        const int width = size.captured(1).toInt();
        const int height = size.captured(2).toInt();
        if (width >= 1 && height >= 1)
            ui.size = QSize(width, height);
    }
    static const QRegularExpression titlePattern(
        QStringLiteral("<Window[^>]*\\stext\\s*=\\s*[\"']([^\"']*)[\"']"));
    ui.title = titlePattern.match(content).captured(1);
    return ui;
}

} // namespace NQ
