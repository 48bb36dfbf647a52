#include "TrustedFiles.h"

#include <QFile>
#include <QHash>
#include <QMutex>

#ifdef Q_OS_UNIX
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace TrustedFiles {

QString refusal(uint user, uint owner, uint group, uint mode, const GroupUsers &groupUsers)
{
    if (owner != user && owner != 0)
        return QStringLiteral("属于其他用户");
    constexpr uint othersWrite = 0002;
    constexpr uint groupWrite = 0020;
    if (mode & othersWrite)
        return QStringLiteral("其他用户可写");
    if ((mode & groupWrite) && groupUsers(group) != QVector<uint>{owner})
        return QStringLiteral("同组的其他用户可写");
    return QString();
}

QVector<uint> systemGroupUsers(uint group)
{
    QVector<uint> users;
#ifdef Q_OS_UNIX
    // Read once per group: a prefix has thousands of files of one group. The databases are read
    // with their enumerating calls, which keep state of their own.
    static QMutex lock;
    static QHash<uint, QVector<uint>> known;
    QMutexLocker locked(&lock);
    const auto found = known.constFind(group);
    if (found != known.constEnd())
        return found.value();
    QVector<QByteArray> members;
    if (const struct group *entry = ::getgrgid(gid_t(group))) {
        for (char **member = entry->gr_mem; member && *member; ++member)
            members.append(QByteArray(*member));
    }
    ::setpwent();
    while (const struct passwd *entry = ::getpwent()) {
        if ((entry->pw_gid == gid_t(group) || members.contains(QByteArray(entry->pw_name))) && !users.contains(entry->pw_uid))
            users.append(entry->pw_uid);
    }
    ::endpwent();
    known.insert(group, users);
#else
    Q_UNUSED(group)
#endif
    return users;
}

QString trustedRefusal(const QString &path, int kinds)
{
#ifdef Q_OS_UNIX
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("无法读取");
    const int kind = S_ISREG(status.st_mode) ? RegularFile : S_ISDIR(status.st_mode) ? Folder : S_ISLNK(status.st_mode) ? Link : 0;
    if (!(kind & kinds))
        return kind == Link ? QStringLiteral("是一个链接") : kind == Folder ? QStringLiteral("是一个文件夹") : QStringLiteral("不是普通文件");
    // A link's own mode is always 0777 and means nothing: only its owner counts.
    const uint mode = kind == Link ? 0 : uint(status.st_mode);
    return refusal(::getuid(), status.st_uid, status.st_gid, mode, systemGroupUsers);
#else
    Q_UNUSED(path)
    Q_UNUSED(kinds)
    return QString();
#endif
}

} // namespace TrustedFiles
