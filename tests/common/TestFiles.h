#pragma once

// Files that tests make on the fly: the folders on the way are made first; a file that cannot be
// written fails the test that asked for it.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QtEndian>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <sys/xattr.h>
#endif

namespace TestFiles {

inline void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

inline void write(const QString &path, const QString &text)
{
    write(path, text.toUtf8());
}

inline void write(const QString &path, const char *utf8)
{
    write(path, QByteArray(utf8));
}

#ifdef Q_OS_UNIX
// Gives user write access to the file or folder at path by its POSIX access ACL, as
// `setfacl -m u:USER:rw` would (written in the kernel's form, so no ACL tool is needed), its other
// permissions as its mode had them. False when the file system refuses it.
inline bool grantWriteByAcl(const QString &path, uint user)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    const auto entry = [](quint16 tag, quint16 permissions, quint32 id) {
        QByteArray bytes(8, '\0');
        qToLittleEndian(tag, bytes.data());
        qToLittleEndian(permissions, bytes.data() + 2);
        qToLittleEndian(id, bytes.data() + 4);
        return bytes;
    };
    constexpr quint32 noId = 0xffffffff;
    constexpr quint16 owner = 0x01, namedUser = 0x02, group = 0x04, mask = 0x10, others = 0x20;
    QByteArray acl(4, '\0');
    qToLittleEndian(quint32(2), acl.data());
    acl += entry(owner, quint16((status.st_mode >> 6) & 7), noId) + entry(namedUser, 06, user)
           + entry(group, quint16((status.st_mode >> 3) & 7), noId) + entry(mask, quint16(((status.st_mode >> 3) & 7) | 06), noId)
           + entry(others, quint16(status.st_mode & 7), noId);
    return ::setxattr(QFile::encodeName(path).constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()), 0) == 0;
}
#endif

} // namespace TestFiles
