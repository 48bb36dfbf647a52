/*
 * Builds JSON records from tool-chain output and appends them to the log. The two log functions
 * only shape a record; appendErrorLogRecord does the rest under one mutex: it asks the setting,
 * moves a full log aside, stamps the time, enciphers and writes. The settings are read again for
 * each record, so a change takes effect at the next one. A log that cannot be opened drops the
 * record silently.
 */
#include "ErrorLog.h"
#include "SettingsKeys.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>

namespace {

// The key the log is enciphered with: the setting, else the default every reader of the log knows.
QByteArray errorLogKey()
{
    QSettings settings(NQ::Settings::organisation(), NQ::Settings::application());
    const QString key = NQ::Settings::read(settings, NQ::Settings::errorLogKey).toString();
    return key.isEmpty() ? QByteArray(kDefaultErrorLogKey) : key.toLatin1();
}

bool loggingEnabled()
{
    QSettings settings(NQ::Settings::organisation(), NQ::Settings::application());
    return NQ::Settings::read(settings, NQ::Settings::logErrorsToFile).toBool();
}

QMutex logMutex;

} // namespace

QString errorLogPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .absoluteFilePath(QStringLiteral("log/nqerror.log"));
}

QByteArray errorLogKeyHash()
{
    return QCryptographicHash::hash(errorLogKey(), QCryptographicHash::Sha256);
}

QByteArray encipherLogRecord(const QByteArray &plain)
{
    QByteArray salt(16, '\0');
    for (char &byte : salt)
        byte = char(QRandomGenerator::global()->generate() >> 24);
    // A reader needs just the key's hash, not the key, to rebuild these 32 bytes from the salt in
    // the line.
    const QByteArray stream = QCryptographicHash::hash(salt + errorLogKeyHash(), QCryptographicHash::Sha256);
    QByteArray cipher(plain.size(), '\0');
    for (int i = 0; i < plain.size(); ++i)
        cipher[i] = char(plain.at(i) ^ stream.at(i % stream.size()));
    return QByteArrayLiteral("VER1:") + (salt + cipher).toBase64();
}

void appendErrorLogRecord(const QJsonObject &record)
{
    // Held from the size test to the write, so that two threads cannot both move the log or mix
    // their lines.
    QMutexLocker locker(&logMutex);
    if (!loggingEnabled())
        return;
    const QString path = errorLogPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Tested before writing, so the log may pass the limit by its last record. A missing file
    // counts as size 0.
    if (QFileInfo(path).size() >= ErrorLogSizeLimit) {
        const QString older = path + QStringLiteral(".1");
        // QFile::rename does not overwrite, so the older log has to go first.
        QFile::remove(older);
        QFile::rename(path, older);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QJsonObject stamped = record;
    if (!stamped.contains(QStringLiteral("ts")))
        stamped.insert(QStringLiteral("ts"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    file.write(encipherLogRecord(QJsonDocument(stamped).toJson(QJsonDocument::Compact)) + '\n');
}

void logToolchainLine(int line, const QString &raw)
{
    appendErrorLogRecord(QJsonObject{{QStringLiteral("k"), QStringLiteral("toolchain_line")},
                                     {QStringLiteral("line"), line},
                                     {QStringLiteral("raw"), raw}});
}

void logToolchainSession(const QString &tool, const QString &raw)
{
    appendErrorLogRecord(QJsonObject{{QStringLiteral("k"), QStringLiteral("toolchain_session")},
                                     {QStringLiteral("tool"), tool},
                                     {QStringLiteral("raw"), raw}});
}
