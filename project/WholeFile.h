#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

// Saving a file of the user's whole or not at all. The bytes go into a new file beside the old
// one, which replaces it only when every write, the flush of the last buffered bytes and the sync
// to the disk succeeded; otherwise the new file is removed and the old one stays as it was. A full
// disk may show only at the flush or the sync, so both are checked; a write that the disk took
// only part of is followed by one for the rest, whose failure gives the system's reason.
//
// The writer is the one guard of the name it writes: the file's folder is opened once, and the new
// file is made, synced and renamed relative to that folder, so whatever stands at the name when the
// save commits (a link another process put there, a FIFO) is replaced, never opened or followed.
// Below the folder of a loaded project (guardLoadedFolder) the folders are not followed either.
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

// A project's folder, as found when the project is loaded. Until it is released, every write
// below folder (named through folder or through its real path) goes down from that real path one
// folder at a time without following a link: a folder that was swapped for a link afterwards, by
// anyone who may write into the project, is refused with a reason that names it, and nothing is
// written. Counted: a folder guarded twice stays guarded until it is released twice.
void guardLoadedFolder(const QString &folder);
void releaseLoadedFolder(const QString &folder);

// For tests on a system where they cannot make a full file system of their own: every whole-file
// write to path, or to a path below it, fails as a full disk does (after the flush), until it is
// set to an empty path again.
void failWholeFileWritesForTesting(const QString &path);

} // namespace NQ
