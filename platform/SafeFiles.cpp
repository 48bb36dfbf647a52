/*
 * Looks at what a path names before touching it, counting a link as itself in write, removeEntry
 * and clearLockPath. writeIfChanged compares first and falls back to write, which gathers the
 * whole content in memory and passes it to NQ::writeWholeFile in one call. No state is kept
 * between calls, and failure shows only as false or empty bytes.
 */
#include "SafeFiles.h"

#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <climits>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace SafeFiles {

bool write(const QString &path, const QByteArray &bytes, QIODevice::OpenMode mode)
{
    // exists() and isFile() follow links, so a dangling link would pass for a free name without
    // the isSymLink() test.
    const QFileInfo target(path);
    // Someone else put a link or a non-file where a file is expected: refused, not replaced.
    if (target.isSymLink() || (target.exists() && !target.isFile()))
        return false;
    QByteArray content;
    if ((mode & QIODevice::Append) && target.exists()) {
        QFile old(path);
        if (!old.open(QIODevice::ReadOnly))
            return false;
        content = old.readAll();
    }
    content += bytes;
    return NQ::writeWholeFile(path, content, nullptr, mode & QIODevice::Text);
}

bool writeIfChanged(const QString &path, const QByteArray &bytes, QIODevice::OpenMode mode)
{
    const QFileInfo target(path);
    QFile file(path);
    // Reading as Text turns "\r\n" into "\n", so the file may be larger than bytes: "a\r\n" (3)
    // equals "a\n" (2). A smaller file can't match and isn't read.
    if (target.isFile() && !target.isSymLink() && target.size() >= bytes.size()
        && file.open(QIODevice::ReadOnly | (mode & QIODevice::Text)) && file.readAll() == bytes)
        return true;
    file.close();
    return write(path, bytes, mode & QIODevice::Text);
}

bool isPlainFolderInside(const QString &root, const QString &folder)
{
    const QString base = QDir::cleanPath(root);
    const QString path = QDir::cleanPath(folder);
    // The added slash keeps "/w/proj2" from counting as inside "/w/proj".
    if (path != base && !path.startsWith(base + QLatin1Char('/')))
        return false;
    const QStringList parts = path.mid(base.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // cleanPath keeps leading ".." of relative paths: "../.." passes the prefix test for root
    // "..", yet leads out of it.
    if (parts.contains(QStringLiteral("..")))
        return false;
    QString current = base;
    // Step 0 tests root itself: "/w" with "/w/a/b" checks "/w", "/w/a", "/w/a/b".
    for (int i = 0; i <= parts.size(); ++i) {
        if (i > 0)
            current += QLatin1Char('/') + parts.at(i - 1);
        const QFileInfo info(current);
        if (info.isSymLink())
            return false;
        if (!info.exists())
            return true;
        if (!info.isDir())
            return false;
    }
    return true;
}

bool removeEntry(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink() && !info.isFile())
        return false;
    return QFile::remove(path);
}

bool clearLockPath(const QString &path)
{
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    struct stat status;
    // lstat describes the link, not its target, so a link to a regular file still reaches unlink.
    if (::lstat(native.constData(), &status) != 0 || S_ISREG(status.st_mode))
        return true;
    return !S_ISDIR(status.st_mode) && ::unlink(native.constData()) == 0;
#else
    const QFileInfo info(path);
    return !info.exists() || info.isFile() || (!info.isDir() && QFile::remove(path));
#endif
}

QByteArray linkText(const QString &path)
{
#ifdef Q_OS_UNIX
    QByteArray text(PATH_MAX, Qt::Uninitialized);
    // readlink adds no terminating null; its result gives the length.
    const ssize_t size = ::readlink(QFile::encodeName(path).constData(), text.data(), size_t(text.size()));
    return size > 0 ? text.left(int(size)) : QByteArray();
#else
    return QFile::symLinkTarget(path).toUtf8();
#endif
}

bool hardLink(const QString &path, const QString &link)
{
#ifdef Q_OS_UNIX
    return QFileInfo(path).isFile() && ::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()) == 0;
#else
    Q_UNUSED(path)
    Q_UNUSED(link)
    return false;
#endif
}

} // namespace SafeFiles
