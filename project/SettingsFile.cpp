#include "SettingsFile.h"

#include "WholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <cstdio>
#include <unistd.h>
#endif

namespace NQ {

namespace {

// Whether the file at path holds what settings hold: every key, each with the same text.
bool holdsTheSettings(const QString &path, const QSettings &settings)
{
    // Settings of one process share what they read of a file, by its name: another name of the
    // same file is read from the disk.
    const QFileInfo file(path);
    const QSettings written(file.path() + QStringLiteral("/./") + file.fileName(), settings.format());
    QStringList keys = settings.allKeys();
    QStringList writtenKeys = written.allKeys();
    keys.sort();
    writtenKeys.sort();
    if (written.status() != QSettings::NoError || keys != writtenKeys)
        return false;
    for (const QString &key : qAsConst(keys)) {
        if (written.value(key).toString() != settings.value(key).toString())
            return false;
    }
    return true;
}

} // namespace

bool syncSettingsFile(QSettings &settings, QString *error)
{
    const QString path = settings.fileName();
    const QString kept = path + QStringLiteral(".kept-") + QString::number(QCoreApplication::applicationPid());
    bool keeping = false;
#ifdef Q_OS_UNIX
    // A second name for the old file costs no room on the disk, so it is there when the disk is full.
    QFile::remove(kept);
    keeping = QFileInfo(path).isFile() && ::link(QFile::encodeName(path).constData(), QFile::encodeName(kept).constData()) == 0;
#endif
    settings.sync();
    // Judged by the file alone: the store keeps the first error it met for its whole life, so its
    // status would call every later save failed and put back the file that one wrote.
    const bool whole = holdsTheSettings(path, settings);
    if (whole) {
        if (keeping)
            QFile::remove(kept);
        return true;
    }
#ifdef Q_OS_UNIX
    // Where the file was never replaced, both names are one file and the rename leaves them.
    if (keeping && ::rename(QFile::encodeName(kept).constData(), QFile::encodeName(path).constData()) == 0)
        QFile::remove(kept);
#endif
    if (error) {
        // QSettings keeps the system's reason to itself: a small file beside it meets the same.
        QString reason = QStringLiteral("写入不完整");
        const QString probe = kept + QStringLiteral(".probe");
        if (writeWholeFile(probe, QByteArray(4096, ' '), &reason))
            QFile::remove(probe);
        *error = QStringLiteral("%1：%2").arg(QDir::toNativeSeparators(path), reason);
    }
    return false;
}

} // namespace NQ
