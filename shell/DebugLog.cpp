/*
 * Sends Qt's messages to a log file of limited size and to the standard error stream. install()
 * routes them into messageHandler(), which formats each one and writes it under a single lock;
 * open() chooses the file and may come before or after. While no file is open, messages still
 * reach standard error.
 */
#include "DebugLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

#include <cstdio>

namespace DebugLog {

namespace {

const QString logFileName = QStringLiteral("NQ_IDE_debug.log");

// The mutex guards the file and is not recursive: code that holds it must neither log through Qt
// nor call open(), flush() or close().
struct LogState
{
    QMutex mutex;
    QFile file;
};

LogState &state()
{
    // Created on first use, which C++ makes thread-safe, so a message may arrive before anything
    // else here has run.
    static LogState instance;
    return instance;
}

// Moves a log at or past the cap to ".1", replacing an older one. Called with the lock held.
void moveAsideWhenFull(QFile &file)
{
    const QString path = file.fileName();
    const bool wasOpen = file.isOpen();
    // A file that does not exist has size 0 and is left alone.
    if ((wasOpen ? file.size() : QFileInfo(path).size()) < sizeCap)
        return;
    if (wasOpen)
        file.close();
    const QString aside = path + QStringLiteral(".1");
    // QFile::rename() does not overwrite, so the older copy has to go first. The log itself was
    // closed above because Windows refuses to rename a file that is open this way.
    QFile::remove(aside);
    QFile::rename(path, aside);
    // The QFile keeps its original name, so this starts a new file at the old path, or carries on
    // with the old one if the rename failed. If opening fails, later messages go to standard error
    // only.
    if (wasOpen)
        file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

} // namespace

QString defaultPath()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QFileInfo folder(programFolder);
    if (!programFolder.isEmpty() && folder.isDir() && folder.isWritable())
        return programFolder + QLatin1Char('/') + logFileName;
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // The per-user folder may not exist yet, and opening a file does not create its folder.
    QDir().mkpath(dataFolder);
    return dataFolder + QLatin1Char('/') + logFileName;
}

bool open(const QString &path)
{
    LogState &log = state();
    QMutexLocker lock(&log.mutex);
    // The previous log is closed first, since a QFile must not be renamed while open; a refused
    // path therefore leaves no log open.
    log.file.close();
    // The log is never written through a link: the program's folder may be shared.
    if (QFileInfo(path).isSymLink())
        return false;
    log.file.setFileName(path);
    moveAsideWhenFull(log.file);
    return log.file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

void install()
{
    qInstallMessageHandler(messageHandler);
}

QString formatLine(QtMsgType type, const QString &message)
{
    switch (type) {
    case QtDebugMsg:
        // An empty line tells messageHandler() to drop the message, so debug output reaches
        // neither destination.
        return QString();
    case QtWarningMsg:
        return QStringLiteral("WARNING: ") + message;
    case QtCriticalMsg:
        return QStringLiteral("CRITICAL: ") + message;
    case QtFatalMsg:
        return QStringLiteral("FATAL: ") + message;
    case QtInfoMsg:
        return QStringLiteral("INFO: ") + message;
    }
    return QString();
}

void messageHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    const QString line = formatLine(type, message);
    if (line.isEmpty())
        return;
    const QByteArray bytes = line.toUtf8() + '\n';
    LogState &log = state();
    // One line at a time, whole, from whichever thread: the lock covers writing and flushing.
    QMutexLocker lock(&log.mutex);
    if (log.file.isOpen()) {
        // The size is checked before writing, so a log can pass the cap by the length of its last
        // message.
        moveAsideWhenFull(log.file);
        log.file.write(bytes);
        // Flushing each line matters most for fatal messages, because Qt aborts the program once
        // the handler returns.
        log.file.flush();
    }
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
}

void flush()
{
    LogState &log = state();
    QMutexLocker lock(&log.mutex);
    if (log.file.isOpen())
        log.file.flush();
}

void close()
{
    LogState &log = state();
    QMutexLocker lock(&log.mutex);
    log.file.close();
}

} // namespace DebugLog
