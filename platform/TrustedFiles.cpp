#include "TrustedFiles.h"

#include "SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QtEndian>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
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

namespace {

// The tags of an access ACL's entries.
enum : quint16 { AclOwner = 0x01, AclNamedUser = 0x02, AclGroup = 0x04, AclNamedGroup = 0x08, AclMask = 0x10 };

struct AclEntry
{
    quint16 tag;
    quint16 permissions;
    quint32 id;
};

// The entries of an ACL in the kernel's form: a 4-byte version, then entries of a 2-byte tag,
// 2-byte permissions and a 4-byte user or group, little-endian.
QVector<AclEntry> aclEntries(const QByteArray &acl)
{
    constexpr int headerSize = 4;
    constexpr int entrySize = 8;
    QVector<AclEntry> entries;
    for (int at = headerSize; at + entrySize <= acl.size(); at += entrySize) {
        const uchar *bytes = reinterpret_cast<const uchar *>(acl.constData()) + at;
        entries.append({qFromLittleEndian<quint16>(bytes), qFromLittleEndian<quint16>(bytes + 2), qFromLittleEndian<quint32>(bytes + 4)});
    }
    return entries;
}

// The mask of an ACL: what named entries and the owning group may at most; all when it has none.
quint16 aclMask(const QVector<AclEntry> &entries)
{
    for (const AclEntry &entry : entries) {
        if (entry.tag == AclMask)
            return entry.permissions;
    }
    return 07;
}

} // namespace

uint modeWithAclGroup(uint mode, const QByteArray &acl)
{
    const QVector<AclEntry> entries = aclEntries(acl);
    const bool masked = std::any_of(entries.begin(), entries.end(), [](const AclEntry &entry) { return entry.tag == AclMask; });
    if (!masked)
        return mode;
    for (const AclEntry &entry : entries) {
        if (entry.tag == AclGroup)
            return (mode & ~0070u) | (uint(entry.permissions & aclMask(entries) & 07) << 3);
    }
    return mode;
}

QString aclRefusal(uint user, uint owner, const QByteArray &acl, const GroupUsers &groupUsers)
{
    constexpr quint16 write = 02;
    const QVector<AclEntry> entries = aclEntries(acl);
    const quint16 mask = aclMask(entries);
    const auto trusted = [user, owner](uint id) { return id == owner || id == user || id == 0; };
    // As for the mode's group: a group of nobody counts as others.
    const auto onlyTrusted = [&trusted](const QVector<uint> &users) {
        return !users.isEmpty() && std::all_of(users.begin(), users.end(), trusted);
    };
    for (const AclEntry &entry : entries) {
        if (!(entry.permissions & mask & write))
            continue;
        if ((entry.tag == AclNamedUser && !trusted(entry.id)) || (entry.tag == AclNamedGroup && !onlyTrusted(groupUsers(entry.id))))
            return QStringLiteral("访问控制列表（ACL）允许其他用户写入");
    }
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

#ifdef Q_OS_UNIX
namespace {

// The access ACL of the file at native, not followed; empty when it has none.
QByteArray accessAcl(const QByteArray &native)
{
    static const char name[] = "system.posix_acl_access";
    const ssize_t size = ::lgetxattr(native.constData(), name, nullptr, 0);
    if (size <= 0)
        return QByteArray();
    QByteArray acl(int(qMin<ssize_t>(size, 1 << 16)), Qt::Uninitialized);
    const ssize_t read = ::lgetxattr(native.constData(), name, acl.data(), size_t(acl.size()));
    return read > 0 ? acl.left(int(read)) : QByteArray();
}

// Why the running user may not take the file at native of that status. othersMayWrite: a folder
// that others may write as they please, as the sticky bit lets them (they cannot rename or remove
// what is not theirs), where only its owner counts.
QString statusRefusal(const QByteArray &native, const struct stat &status, bool othersMayWrite = false)
{
    // A link's own mode is always 0777 and means nothing, and it has no ACL: only its owner counts.
    const bool link = S_ISLNK(status.st_mode);
    const QByteArray acl = link || othersMayWrite ? QByteArray() : accessAcl(native);
    // With an ACL the mode's group bits are its mask; the owning group may what its entry says.
    const uint mode = link || othersMayWrite ? 0 : modeWithAclGroup(uint(status.st_mode), acl);
    QString reason = refusal(::getuid(), status.st_uid, status.st_gid, mode, systemGroupUsers);
    if (reason.isEmpty() && !acl.isEmpty())
        reason = aclRefusal(::getuid(), status.st_uid, acl, systemGroupUsers);
    return reason;
}

} // namespace
#endif

QString trustedRefusal(const QString &path, int kinds)
{
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    struct stat status;
    if (::lstat(native.constData(), &status) != 0)
        return QStringLiteral("无法读取");
    const int kind = S_ISREG(status.st_mode) ? RegularFile : S_ISDIR(status.st_mode) ? Folder : S_ISLNK(status.st_mode) ? Link : 0;
    if (!(kind & kinds))
        return kind == Link ? QStringLiteral("是一个链接") : kind == Folder ? QStringLiteral("是一个文件夹") : QStringLiteral("不是普通文件");
    return statusRefusal(native, status);
#else
    Q_UNUSED(path)
    Q_UNUSED(kinds)
    return QString();
#endif
}

QString pathRefusal(const QString &path, QString *where)
{
#ifdef Q_OS_UNIX
    // What is left to walk, a part at a time; a link met puts its text in front of it. A ".." is
    // taken where the walk has arrived, as the system takes it: "link/.." is the folder above the
    // link's target, which only the walk through the link finds.
    QStringList pending = QDir::current().absoluteFilePath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString at = QStringLiteral("/");
    struct stat status;
    *where = at;
    if (::lstat("/", &status) != 0)
        return QStringLiteral("无法读取");
    const QString top = statusRefusal("/", status, status.st_mode & S_ISVTX);
    if (!top.isEmpty())
        return top;
    int links = 0;
    while (!pending.isEmpty()) {
        const QString part = pending.takeFirst();
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            // at is a real folder, reached through real folders: its parent is the one above it.
            at = at.section(QLatin1Char('/'), 0, -2);
            if (at.isEmpty())
                at = QStringLiteral("/");
            continue;
        }
        const QString next = at == QLatin1String("/") ? at + part : at + QLatin1Char('/') + part;
        const QByteArray native = QFile::encodeName(next);
        *where = next;
        if (::lstat(native.constData(), &status) != 0)
            return QStringLiteral("无法读取");
        const bool sticky = S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX);
        const QString reason = statusRefusal(native, status, sticky);
        if (!reason.isEmpty())
            return reason;
        if (S_ISLNK(status.st_mode)) {
            // The system gives up after 40 links on one path.
            if (++links > 40)
                return QStringLiteral("经过的链接过多");
            const QString leads = QFile::decodeName(SafeFiles::linkText(next));
            if (leads.isEmpty())
                return QStringLiteral("无法读取");
            if (leads.startsWith(QLatin1Char('/')))
                at = QStringLiteral("/");
            pending = leads.split(QLatin1Char('/'), Qt::SkipEmptyParts) + pending;
            continue;
        }
        if (!S_ISDIR(status.st_mode) && !pending.isEmpty())
            return QStringLiteral("不是文件夹");
        at = next;
    }
    where->clear();
    return QString();
#else
    Q_UNUSED(path)
    where->clear();
    return QString();
#endif
}

} // namespace TrustedFiles
