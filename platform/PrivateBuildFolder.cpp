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
// that the user owns and nobody else may open.
bool ownPrivateFolder(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info;
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return false;
    if ((info.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return false;
    return true;
}

} // namespace

QString privateBuildRoot()
{
    const QString root = QStandardPaths::writableLocation(QStandardPaths::TempLocation)
                         + QStringLiteral("/narvodesk-build-") + QString::number(::getuid());
    return ownPrivateFolder(root) ? root : QString();
}

QString privateBuildFolder(const QString &key)
{
    const QString root = privateBuildRoot();
    if (root.isEmpty())
        return QString();
    const QByteArray hash = QCryptographicHash::hash(QDir::cleanPath(key).toUtf8(), QCryptographicHash::Sha1).toHex();
    const QString folder = root + QLatin1Char('/') + QString::fromLatin1(hash.left(16));
    return ownPrivateFolder(folder) ? folder : QString();
}
