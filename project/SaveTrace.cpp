/*
 * Keeps a small log of save steps, opening and closing the file for each entry so that no handle
 * or other state lasts between calls. A new session empties the file; later entries are appended,
 * and a file that has grown too large is first renamed.
 */
#include "SaveTrace.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace NQ {

namespace {

const qint64 kRotateSize = 1024 * 1024;

// Opens the trace for appending, or emptied when truncate is set.
bool openTrace(QFile *file, const QString &path, bool truncate)
{
    // The Qt mode and the system flags below must make the same choice between emptying and
    // appending.
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | (truncate ? QIODevice::Truncate : QIODevice::Append);
#ifdef Q_OS_UNIX
    // O_NOFOLLOW: a link planted at the path is refused by the kernel, with no window between a
    // check and the open.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (truncate ? O_TRUNC : O_APPEND), 0600);
    if (fd < 0)
        return false;
    // On success the QFile owns the descriptor and closes it; on failure it is still ours to
    // close.
    if (!file->open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
#else
    if (QFileInfo(path).isSymLink())
        return false;
    file->setFileName(path);
    return file->open(mode);
#endif
}

bool makeTraceFolder(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || QDir().mkpath(info.absolutePath());
}

} // namespace

QString saveTracePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
           + QStringLiteral("/NQ_IDE_save_trace.log");
}

void writeSaveTrace(const char *message)
{
    const QString path = saveTracePath();
    const QFileInfo info(path);
    if (!makeTraceFolder(path))
        return;
    if (!info.isSymLink() && info.isFile() && info.size() >= kRotateSize) {
        const QString rotated = path + QStringLiteral(".1");
        // QFile::rename does not overwrite, so the older ".1" must go first.
        QFile::remove(rotated);
        QFile::rename(path, rotated);
    }
    QFile file;
    if (!openTrace(&file, path, false))
        return;
    QByteArray line = QByteArray::number(QDateTime::currentMSecsSinceEpoch());
    line += ' ';
    // A null message still gives a line, with the time alone.
    line += message ? message : "";
    line += '\n';
    file.write(line);
    file.flush();
}

void startSaveTraceSession()
{
    const QString path = saveTracePath();
    QFile file;
    if (!makeTraceFolder(path) || !openTrace(&file, path, true))
        return;
    file.write("ZE ZIZ save trace (new session)\n");
    file.flush();
}

} // namespace NQ
