/*
 * Creates a project's folders and files and fills in its record as it goes. All checks come first
 * and the templates are built in memory, so a refused call has written nothing. The project file
 * is written last, when the record lists just the files that were really made.
 */
#include "ProjectCreation.h"

#include "ProjectFiles.h"
#include "ProjectTemplates.h"
#include "WholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace NQ {

namespace {

QString message(const char *text)
{
    // Translations are looked up under the context "ProjectManager", so the catalogue entries must
    // stay under that name.
    return QCoreApplication::translate("ProjectManager", text);
}

struct TemplateFile
{
    // Relative to the project folder; the same text goes into the record's file lists.
    QString relativePath;
    QString text;
};

} // namespace

QString mainWindowName()
{
    return QStringLiteral("主窗口");
}

bool writeNewTextFile(const QString &path, const QString &text, QString *error)
{
    if (QFileInfo::exists(path)) {
        *error = message("File already exists: %1").arg(path);
        return false;
    }
    // Opened as a new file: one that appears between the test above and the open is refused.
    return writeNewWholeFile(path, text.toUtf8(), error);
}

bool writeTextFile(const QString &path, const QString &text, QString *error)
{
    // The replaceable test runs first and stops the write when it fails.
    return isReplaceableFile(path, error) && writeWholeFile(path, text.toUtf8(), error, QIODevice::Text);
}

// Both info and error must point to something, as they are used without a test.
bool createProjectFiles(ProjectInfo *info, QString *error, bool withMainWindow)
{
    if (!isSafeFileBaseName(info->name)) {
        *error = message("Invalid project name: %1").arg(info->name);
        return false;
    }
    if (info->projectDir.isEmpty()) {
        *error = message("Failed to create project directory");
        return false;
    }
    info->projectDir = QDir::cleanPath(QFileInfo(info->projectDir).absoluteFilePath());
    const QDateTime now = QDateTime::currentDateTime();
    // Drops the milliseconds: 12:30:45.678 becomes 12:30:45.000.
    info->created = now.addMSecs(-now.time().msec());
    info->modified = info->created;

    const QString mainWindowFile = QStringLiteral("ui/") + mainWindowName() + windowFileExtension(info->uiBackend);
    QList<TemplateFile> templates = {
        {QStringLiteral("source/globals.nc"), globalsTemplate()},
        {QStringLiteral("source/constants.nc"), constantsTemplate()},
        {QStringLiteral("source/main.nc"), mainSourceTemplate(info->name, info->created, !withMainWindow)},
    };
    if (withMainWindow)
        templates.append({mainWindowFile, windowFileTemplate(info->uiBackend, {mainWindowName(), info->name, true})});
    const QString projectFile = projectFilePath(*info);
    // Gathers every file in the way before failing, so one message names them all.
    QStringList existing;
    if (QFileInfo::exists(projectFile))
        existing.append(projectFile);
    for (const TemplateFile &file : templates) {
        const QString path = info->projectDir + QLatin1Char('/') + file.relativePath;
        if (QFileInfo::exists(path))
            existing.append(path);
    }
    if (!existing.isEmpty()) {
        *error = message("File already exists: %1").arg(existing.join(QStringLiteral(", ")));
        return false;
    }

    const QDir dir(info->projectDir);
    if (!dir.exists() && !QDir().mkpath(info->projectDir)) {
        *error = message("Failed to create project directory");
        return false;
    }
    // mkdir also returns false for a folder that already exists, so its result is not used.
    for (const QString &folder : {QStringLiteral("source"), QStringLiteral("ui"), QStringLiteral("resource"),
                                  QStringLiteral("output")})
        dir.mkdir(folder);

    // A template that cannot be written is left out of the record; the project is still usable.
    QStringList written;
    for (const TemplateFile &file : templates) {
        QString ignored;
        if (!writeNewTextFile(dir.filePath(file.relativePath), file.text, &ignored))
            continue;
        // Only files made by this call get into the list, so the cleanup below cannot remove
        // anything else.
        written.append(dir.filePath(file.relativePath));
        // The window file goes into the window fields, and the continue keeps it out of
        // sourceFiles.
        if (file.relativePath == mainWindowFile) {
            info->windowFiles.append(mainWindowFile);
            info->uiFiles.append(mainWindowFile);
            info->mainWindowFile = mainWindowFile;
            info->startupWindowFile = mainWindowFile;
            continue;
        }
        info->sourceFiles.append(file.relativePath);
        if (file.relativePath == QLatin1String("source/globals.nc"))
            info->globalVarsFile = file.relativePath;
        else if (file.relativePath == QLatin1String("source/constants.nc"))
            info->globalConstFile = file.relativePath;
    }

    QString reason;
    if (!writeProjectFile(*info, projectFile, &reason)) {
        // No half project is left: the files made for it go again (none was there before).
        for (const QString &path : qAsConst(written))
            QFile::remove(path);
        *error = message("Failed to save project file") + QStringLiteral("\n%1").arg(reason);
        return false;
    }
    return true;
}

} // namespace NQ
