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

QString ObjectCache::headerPath(const QString &key) const
{
    return m_folder + QLatin1Char('/') + key + QStringLiteral(".gch");
}

bool ObjectCache::take(const QString &key) const
{
    return takeFile(objectPath(key));
}

bool ObjectCache::takeHeader(const QString &key) const
{
    return takeFile(headerPath(key));
}

bool ObjectCache::takeFile(const QString &path) const
{
    QFile file(path);
    if (!file.exists())
        return false;
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
    return true;
}

void ObjectCache::prune() const
{
    const QDateTime oldest = QDateTime::currentDateTime().addDays(-MaxAgeDays);
    for (const auto &kind : {std::make_pair("*.o", MaxEntries), std::make_pair("*.gch", MaxHeaders)}) {
        // Newest first.
        const QFileInfoList files = QDir(m_folder).entryInfoList({QLatin1String(kind.first)}, QDir::Files, QDir::Time);
        for (int i = 0; i < files.size(); ++i) {
            if (i >= kind.second || files.at(i).lastModified() < oldest)
                QFile::remove(files.at(i).absoluteFilePath());
        }
    }
}
