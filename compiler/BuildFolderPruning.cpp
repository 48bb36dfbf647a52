#include "BuildFolderPruning.h"

#include "SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>

namespace {

bool isPrunableName(const QString &name)
{
    static const QRegularExpression buildFolder(QStringLiteral("^[0-9a-f]{16}$"));
    return buildFolder.match(name).hasMatch() || name.startsWith(QLatin1String("window-"));
}

// The last time anything in the folder changed: the folder itself or one of its entries.
QDateTime lastUse(const QString &folder)
{
    QDateTime latest = QFileInfo(folder).lastModified();
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.lastModified() > latest)
            latest = entry.lastModified();
    }
    return latest;
}

} // namespace

int pruneStalePrivateFolders(const QString &root, const QString &inUse, int maxAgeDays, const QDateTime &now)
{
    if (root.isEmpty())
        return 0;
    const QString kept = inUse.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(inUse).absoluteFilePath());
    const QDateTime limit = now.addDays(-maxAgeDays);
    int removed = 0;
    const QFileInfoList folders = QDir(root).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &folder : folders) {
        const QString path = QDir::cleanPath(folder.absoluteFilePath());
        if (folder.isSymLink() || !isPrunableName(folder.fileName()) || path == kept || lastUse(path) >= limit)
            continue;
        // A build or a window that still runs holds the folder's lock; a lock whose process has
        // ended is taken over.
        QLockFile lock(path + QStringLiteral("/build.lock"));
        lock.setStaleLockTime(0);
        if (!SafeFiles::clearLockPath(path + QStringLiteral("/build.lock")) || !lock.tryLock(0))
            continue;
        // Emptied under the lock; a build that takes the folder up meanwhile keeps it (the last
        // step removes only an empty folder).
        bool emptied = true;
        const QFileInfoList entries =
            QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo &entry : entries) {
            if (entry.fileName() == QLatin1String("build.lock"))
                continue;
            const bool gone = entry.isDir() && !entry.isSymLink() ? QDir(entry.absoluteFilePath()).removeRecursively()
                                                                  : QFile::remove(entry.absoluteFilePath());
            emptied = emptied && gone;
        }
        lock.unlock();
        if (emptied && QDir().rmdir(path))
            ++removed;
    }
    return removed;
}
