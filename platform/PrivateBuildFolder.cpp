#include "PrivateBuildFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder only the user can enter: made with mode 0700, or found as a real folder (not a link)
// that the user owns and nobody else may open. Empty when it is, else why it is not.
QString ownPrivateFolder(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("无法创建");
    struct stat info;
    if (::lstat(native.constData(), &info) != 0)
        return QStringLiteral("无法读取");
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("是一个链接");
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("不是文件夹");
    if (info.st_uid != ::getuid())
        return QStringLiteral("属于其他用户");
    if ((info.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return QStringLiteral("无法设为私有");
    return QString();
}

QString refused(const QString &path, const QString &reason)
{
    return QStringLiteral("私有构建目录 %1 %2，已拒绝").arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

QString privateBuildRoot(QString *problem)
{
    // Without a temporary folder (TMPDIR naming one that is not there) the root would be made at
    // the top of the file system, or wherever the process happens to run.
    const QString temporary = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    const bool hasTemporary = QDir::isAbsolutePath(temporary);
    const QString root = temporary + QStringLiteral("/narvodesk-build-") + QString::number(::getuid());
    const QString reason = hasTemporary ? ownPrivateFolder(root) : QStringLiteral("没有可用的临时文件夹");
    if (reason.isEmpty())
        return root;
    // The user's cache folder lies in the home folder, out of other users' reach.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString fallback = cache + QStringLiteral("/narvodesk-build");
    QString fallbackReason = cache.isEmpty() || !QDir().mkpath(cache) ? QStringLiteral("无法创建") : ownPrivateFolder(fallback);
    if (problem) {
        *problem = hasTemporary ? refused(root, reason) : reason;
        if (fallbackReason.isEmpty())
            *problem += QStringLiteral("，改用 %1").arg(QDir::toNativeSeparators(fallback));
        else
            *problem += QStringLiteral("；") + refused(fallback, fallbackReason);
    }
    return fallbackReason.isEmpty() ? fallback : QString();
}

QString privateBuildFolder(const QString &key, QString *problem)
{
    const QString root = privateBuildRoot(problem);
    if (root.isEmpty())
        return QString();
    const QByteArray hash = QCryptographicHash::hash(QDir::cleanPath(key).toUtf8(), QCryptographicHash::Sha1).toHex();
    const QString folder = root + QLatin1Char('/') + QString::fromLatin1(hash.left(16));
    const QString reason = ownPrivateFolder(folder);
    if (!reason.isEmpty() && problem)
        *problem = refused(folder, reason);
    return reason.isEmpty() ? folder : QString();
}
