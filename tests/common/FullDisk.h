#pragma once

// A folder on a file system that is full to the last byte, for the saves that must fail whole.
// Where the test may mount (root, or a private mount namespace of its own), the folder is a 4 MiB
// tmpfs filled up by a filler file; files made before fill() stay readable. Elsewhere every save of
// the whole-file writer below the folder fails as a full disk does (NQ::failWholeFileWritesForTesting),
// so that the same test runs everywhere; realDisk() tells which.

#include "WholeFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtDebug>
#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

class FullDisk
{
public:
    // folder must exist and be empty.
    explicit FullDisk(const QString &folder) : m_folder(QDir::cleanPath(folder))
    {
#ifdef Q_OS_LINUX
        const QByteArray native = QFile::encodeName(m_folder);
        // A mount made in a namespace of the test's own goes with it, whatever way the test ends;
        // where there is none to be had, it is made where everybody sees it.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            qInfo("no mount namespace of the test's own");
        m_mounted = ::mount("tmpfs", native.constData(), "tmpfs", 0, "size=4m") == 0;
#endif
    }
    ~FullDisk()
    {
        NQ::failWholeFileWritesForTesting(QString());
#ifdef Q_OS_LINUX
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
#endif
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool realDisk() const { return m_mounted; }

    // Takes every byte left, down to the last one a write can have; with left, gives that many
    // back (on the real disk only: the test hook knows no partial write).
    bool fill(qint64 left = 0)
    {
        if (!m_mounted) {
            NQ::failWholeFileWritesForTesting(m_folder);
            return true;
        }
#ifdef Q_OS_LINUX
        const int fd = ::open(QFile::encodeName(fillerPath()).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(64 * 1024, 'f');
        off_t size = 0;
        for (int chunk = block.size(); chunk > 0; chunk /= 2) {
            ssize_t written = 0;
            while ((written = ::write(fd, block.constData(), size_t(chunk))) > 0)
                size += written;
        }
        const bool full = errno == ENOSPC && ::ftruncate(fd, size - qMin<off_t>(size, off_t(left))) == 0;
        ::close(fd);
        return full;
#else
        Q_UNUSED(left)
        return false;
#endif
    }

    // Gives every byte back.
    bool free()
    {
        NQ::failWholeFileWritesForTesting(QString());
        return !m_mounted || QFile::remove(fillerPath());
    }

private:
    QString fillerPath() const { return m_folder + QStringLiteral("/.filler"); }

    QString m_folder;
    bool m_mounted = false;
};
