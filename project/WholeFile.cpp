#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace NQ {

namespace {

QString &failingFolder()
{
    static QString folder;
    return folder;
}

bool failsForTesting(const QString &path)
{
    const QString &folder = failingFolder();
    const QString clean = QDir::cleanPath(path);
    return !folder.isEmpty() && (clean == folder || clean.startsWith(folder + QLatin1Char('/')));
}

// Writes bytes into the open file and makes them reach the disk: the flush of Qt's buffer and the
// sync each report a full disk that the write itself did not see.
bool writeAndSync(QFileDevice &file, const QByteArray &bytes, QString *error)
{
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        *error = file.errorString();
        return false;
    }
    if (failsForTesting(file.fileName())) {
        *error = QString::fromLocal8Bit(std::strerror(ENOSPC));
        return false;
    }
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
#endif
    return true;
}

} // namespace

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error, QIODevice::OpenMode mode,
                    bool *opened)
{
    QString reason;
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly | (mode & QIODevice::Text));
    if (opened)
        *opened = written;
    if (!written)
        reason = file.errorString();
    else if (!writeAndSync(file, bytes, &reason))
        written = false;
    if (!written) {
        // Dropping an open QSaveFile removes its new file; the old one is never touched.
        file.cancelWriting();
    } else if (!file.commit()) {
        reason = file.errorString();
        written = false;
    }
    if (!written && error)
        *error = reason;
    return written;
}

bool writeNewWholeFile(const QString &path, const QByteArray &bytes, QString *error, QIODevice::OpenMode mode)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | (mode & QIODevice::Text))) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QString reason;
    if (!writeAndSync(file, bytes, &reason)) {
        file.close();
        file.remove();
        if (error)
            *error = reason;
        return false;
    }
    file.close();
    return true;
}

void failWholeFileWritesForTesting(const QString &folder)
{
    failingFolder() = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

} // namespace NQ
