#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

// Saving a file of the user's whole or not at all. The bytes go into a new file beside the old
// one, which replaces it only when every write, the flush of the last buffered bytes and the sync
// to the disk succeeded; otherwise the new file is removed and the old one stays as it was. A full
// disk shows only at the flush or the sync, which QSaveFile::commit does not check.
namespace NQ {

// Writes bytes to path (mode may add QIODevice::Text). False with the system's reason in error
// (without the path) when any step failed; opened, when given, says whether the new file was made
// (a failure after that was one of writing).
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error,
                    QIODevice::OpenMode mode = QIODevice::NotOpen, bool *opened = nullptr);

// Creates path, which must not exist yet, with bytes, flushed and synced; on any failure the
// half-written file is removed again. False with the system's reason in error.
bool writeNewWholeFile(const QString &path, const QByteArray &bytes, QString *error,
                       QIODevice::OpenMode mode = QIODevice::NotOpen);

// For tests on a system where they cannot make a full file system of their own: every whole-file
// write to path, or to a path below it, fails as a full disk does (after the flush), until it is
// set to an empty path again.
void failWholeFileWritesForTesting(const QString &path);

} // namespace NQ
