#include "ObjectCache.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {

void addSource(QCryptographicHash &hash, const QString &path, QSet<QString> &seen)
{
    if (seen.contains(path))
        return;
    seen.insert(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    hash.addData(path.toUtf8());
    hash.addData(QByteArray::number(bytes.size()));
    hash.addData(bytes);
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""),
                                            QRegularExpression::MultilineOption);
    const QString folder = QFileInfo(path).absolutePath();
    QRegularExpressionMatchIterator it = include.globalMatch(QString::fromUtf8(bytes));
    while (it.hasNext()) {
        const QString included = folder + QLatin1Char('/') + it.next().captured(1);
        if (QFileInfo::exists(included))
            addSource(hash, included, seen);
    }
}

} // namespace

ObjectCache::ObjectCache(const QString &folder) : m_folder(folder)
{
    QDir().mkpath(folder);
}

QString ObjectCache::unitKey(const QStringList &flags, const QString &sourcePath)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(flags.join(QLatin1Char('\n')).toUtf8());
    QSet<QString> seen;
    addSource(hash, QFileInfo(sourcePath).absoluteFilePath(), seen);
    return QString::fromLatin1(hash.result().toHex());
}

QString ObjectCache::objectPath(const QString &key) const
{
    return m_folder + QLatin1Char('/') + key + QStringLiteral(".o");
}

bool ObjectCache::take(const QString &key) const
{
    QFile object(objectPath(key));
    if (!object.exists())
        return false;
    if (object.open(QIODevice::ReadWrite))
        object.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
    return true;
}

void ObjectCache::prune() const
{
    const QFileInfoList objects =
        QDir(m_folder).entryInfoList({QStringLiteral("*.o")}, QDir::Files, QDir::Time);  // newest first
    const QDateTime oldest = QDateTime::currentDateTime().addDays(-MaxAgeDays);
    for (int i = 0; i < objects.size(); ++i) {
        if (i >= MaxEntries || objects.at(i).lastModified() < oldest)
            QFile::remove(objects.at(i).absoluteFilePath());
    }
}
