#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

// Writing into folders that came from outside (a downloaded project, the shared temporary
// folder): nothing is written through a link, and nothing half-written is left under the name.
namespace SafeFiles {

// Writes bytes to path: refused (false) when path is a link or names something that is no
// regular file; otherwise written beside it and renamed into place. mode may add Text or Append
// (the old content, read first, is kept in front of bytes).
bool write(const QString &path, const QByteArray &bytes, QIODevice::OpenMode mode = QIODevice::NotOpen);
// As write (without Append), but a regular file that already holds bytes is left as it is: no
// write, no flush to the disk. For files a build writes again and again with the same bytes.
bool writeIfChanged(const QString &path, const QByteArray &bytes, QIODevice::OpenMode mode = QIODevice::NotOpen);

// Whether the folder lies inside root through real folders: no part of the path from root down
// (root itself included) is a link, and the parts that exist are folders. Parts that do not exist
// yet are fine (they will be made). The path must start with root.
bool isPlainFolderInside(const QString &root, const QString &folder);

// Removes the regular file or the link (never what it points to) of that name; false when there
// is nothing of that kind.
bool removeEntry(const QString &path);

// Makes way for a lock file (QLockFile) at path. QLockFile reads a lock it cannot take to learn
// whose it is: that blocks for ever on a FIFO, and reads where a link points. Whatever is there
// and is no regular file is removed (a link itself, never what it points to). False when such a
// thing is there and cannot be removed (a folder).
bool clearLockPath(const QString &path);

// The text of the link at path as it stands, not followed; empty when path is no link or it cannot
// be read.
QByteArray linkText(const QString &path);

// Gives the regular file at path a second name, link (no copy); false when link exists, the two
// lie on different file systems or the system has no hard links.
bool hardLink(const QString &path, const QString &link);

} // namespace SafeFiles
