/*
 * Copies the DLL beside the program from the first root that has it. A DLL already there ends the
 * work before a root is looked at, so it is kept as it is, whatever its age.
 */
#include "DuiLibRuntime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString runtimeInRoot = QStringLiteral("/duilib/x64-windows-static/bin/duilib.dll");
// Where a developer's checkout of the environment keeps its DuiLib build.
const QString developerRoot = QStringLiteral("C:/Narvodesk/source");

} // namespace

bool placeDuiLibRuntime(const QString &exePath, const QStringList &roots)
{
    const QString target = QFileInfo(exePath).absolutePath() + QStringLiteral("/duilib.dll");
    if (QFileInfo::exists(target))
        return true;
    for (const QString &root : roots) {
        const QString candidate = root + runtimeInRoot;
        // The first root with the file decides: when its copy fails, the result is false and later
        // roots are not tried.
        if (QFileInfo(candidate).isFile())
            return QFile::copy(candidate, target);
    }
    return false;
}

QStringList duiLibRuntimeRoots()
{
    return {QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../..")).absolutePath(), developerRoot};
}
