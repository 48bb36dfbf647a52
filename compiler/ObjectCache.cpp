#include "ObjectCache.h"

#include "SafeFiles.h"
#include "TrustedFiles.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The start of a record in the quick form.
const QByteArray quickMark = QByteArrayLiteral("quick ");

// The size and SHA-1 of a file: of the whole when it is no larger than whole, else of 33 samples
// of sample bytes spread evenly over it, the last one at its end.
QByteArray sampledFingerprint(const QString &path, qint64 whole, qint64 sample)
{
    constexpr int Samples = 32;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const qint64 size = file.size();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (size <= whole) {
        if (!hash.addData(&file))
            return QByteArray();
    } else {
        for (int i = 0; i <= Samples; ++i) {
            if (!file.seek((size - sample) * i / Samples))
                return QByteArray();
            hash.addData(file.read(sample));
        }
    }
    return QByteArray::number(size) + ' ' + hash.result().toHex();
}

void addSource(QCryptographicHash &hash, const QString &path, QSet<QString> &seen)
{
    if (seen.contains(path))
        return;
    seen.insert(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    // The file's name, not its folder: every project's build of the same text shares the entry.
    hash.addData(QFileInfo(path).fileName().toUtf8());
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

// The record of an entry: its fingerprint (quick or whole form) on the first line, and the size
// and SHA-1 of the whole file on a line "whole ..." after it.
const QByteArray wholeMark = QByteArrayLiteral("\nwhole ");

QByteArray readRecord(const QString &path)
{
    QFile record(path + QStringLiteral(".sum"));
    return record.open(QIODevice::ReadOnly) ? record.read(4096) : QByteArray();
}

// Whether the entry's record matches it (a record of an older build holds the whole
// fingerprint, a newer one the quick form).
bool matchesRecord(const QString &path, bool *quick)
{
    QByteArray recorded = readRecord(path);
    const int whole = recorded.indexOf(wholeMark);
    if (whole >= 0)
        recorded.truncate(whole);
    *quick = recorded.startsWith(quickMark);
    return !recorded.isEmpty()
           && recorded == (*quick ? ObjectCache::quickFingerprint(path) : ObjectCache::fingerprint(path));
}

// The size and SHA-1 of the whole file: the whole line of older records.
QByteArray sha1Fingerprint(const QString &path)
{
    return sampledFingerprint(path, std::numeric_limits<qint64>::max(), 0);
}

// The mark of a whole fingerprint in the wide form, after the size.
const QByteArray wideMark = QByteArrayLiteral("wide:");

// The size and a 256-bit digest of the whole file: four lanes of 64-bit multiply-rotate rounds over
// its 8-byte words (a damaged word changes its lane for good), each mixed at the end. The whole check
// of an entry taken from the prepared set reads hundreds of megabytes of precompiled header on the way
// to a user's first build, where SHA-1 costs a second; this one costs what reading them costs. It
// guards against damage, not against a writer: the set is trusted by its owner and mode alone.
QByteArray wideFingerprint(const QString &path)
{
    constexpr quint64 Prime1 = 0x9E3779B185EBCA87ULL;
    constexpr quint64 Prime2 = 0xC2B2AE3D27D4EB4FULL;
    constexpr quint64 Prime3 = 0x165667B19E3779F9ULL;
    const auto rotate = [](quint64 value, int bits) { return (value << bits) | (value >> (64 - bits)); };
    const auto round = [&](quint64 lane, quint64 word) { return rotate(lane + word * Prime2, 31) * Prime1; };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    quint64 lanes[4] = {Prime1 + Prime2, Prime2, 0, 0 - Prime1};
    // Read a block at a time, with room after it to pad the last words with zeros.
    constexpr qint64 Block = 1 << 20;
    std::vector<char> buffer(Block + 32);
    qint64 size = 0;
    for (;;) {
        qint64 filled = 0;
        // A whole buffer each time but the last, so every block of 32 bytes but the last is whole.
        while (filled < Block) {
            const qint64 read = file.read(buffer.data() + filled, Block - filled);
            if (read < 0)
                return QByteArray();
            if (read == 0)
                break;
            filled += read;
        }
        size += filled;
        const qint64 padded = (filled + 31) / 32 * 32;
        std::memset(buffer.data() + filled, 0, size_t(padded - filled));
        for (qint64 at = 0; at < padded; at += 32) {
            for (int lane = 0; lane < 4; ++lane) {
                quint64 word;
                std::memcpy(&word, buffer.data() + at + lane * 8, sizeof word);
                lanes[lane] = round(lanes[lane], word);
            }
        }
        if (filled < Block)
            break;
    }
    QByteArray digest;
    for (int lane = 0; lane < 4; ++lane) {
        quint64 value = lanes[lane] ^ (quint64(size) * Prime3) ^ quint64(lane);
        value ^= value >> 33;
        value *= Prime2;
        value ^= value >> 29;
        value *= Prime3;
        value ^= value >> 32;
        digest += QByteArray::number(value, 16).rightJustified(16, '0');
    }
    return QByteArray::number(size) + ' ' + wideMark + digest;
}

// Whether the file at path matches the whole line of a record, in the form that line was made in.
bool matchesWhole(const QString &path, const QByteArray &whole)
{
    return !whole.isEmpty() && whole == (whole.contains(' ' + wideMark) ? wideFingerprint(path) : sha1Fingerprint(path));
}

// The record of the file at path, both lines (whole, when given, is its whole fingerprint); empty
// when it cannot be read.
QByteArray newRecord(const QString &path, QByteArray whole = QByteArray())
{
    const QByteArray quick = ObjectCache::quickFingerprint(path);
    if (whole.isEmpty())
        whole = wideFingerprint(path);
    return quick.isEmpty() || whole.isEmpty() ? QByteArray() : quick + wholeMark + whole;
}

// Marks the entry at path used: its record is written again, as a new file renamed into place,
// which gives it the time of now. Neither the entry nor its record is ever written in place: either
// may be a prepared set's file linked in, which a build never writes, its time included.
void markUsed(const QString &path)
{
    const QByteArray record = readRecord(path);
    if (!record.isEmpty())
        SafeFiles::write(path + QStringLiteral(".sum"), record);
}

// The seeds refused whole in this process (a foreign entry in one refuses all of it), with why.
QMutex seedsLock;
QHash<QString, QString> refusedSeeds;

// The seed refused, and the message that says so.
QString refuseSeed(const QString &seeds, const QString &path, const QString &reason)
{
    const QString message = QStringLiteral("预备对象 %1 %2，已拒绝整个预备对象集 %3")
                                .arg(QDir::toNativeSeparators(path), reason, QDir::toNativeSeparators(seeds));
    QMutexLocker locked(&seedsLock);
    refusedSeeds.insert(seeds, message);
    return message;
}

// Whether the entry at relative may be looked for in the seed folder: the set is not refused, the
// way to the folder is one nobody else can re-point (each folder and link on it trusted, as
// TrustedFiles::pathRefusal says), and the folder and every folder of it on the way to the entry
// are there and trusted (one that is not refuses the set). The links on the way to the folder are
// followed: where it lies is the set-up's choice; below it nothing is. refusal: why the set is
// refused, when it is.
bool seedFoldersTrusted(const QString &seeds, const QString &relative, QString *refusal)
{
    {
        QMutexLocker locked(&seedsLock);
        const auto refused = refusedSeeds.constFind(seeds);
        if (refused != refusedSeeds.constEnd()) {
            *refusal = refused.value();
            return false;
        }
    }
    QString way;
    const QString wayRefusal = TrustedFiles::pathRefusal(seeds, &way);
    if (!wayRefusal.isEmpty()) {
        if (QFileInfo::exists(way) || QFileInfo(way).isSymLink())
            *refusal = refuseSeed(seeds, way, wayRefusal);
        return false;
    }
    QString folder = QFileInfo(seeds).canonicalFilePath();
    QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    parts.removeLast();
    for (int i = 0; i <= parts.size(); ++i) {
        if (i > 0)
            folder += QLatin1Char('/') + parts.at(i - 1);
        const QFileInfo info(folder);
        if (folder.isEmpty() || (!info.exists() && !info.isSymLink()))
            return false;
        const QString reason = TrustedFiles::trustedRefusal(folder, TrustedFiles::Folder);
        if (!reason.isEmpty()) {
            *refusal = refuseSeed(seeds, folder, reason);
            return false;
        }
    }
    return true;
}

} // namespace

ObjectCache::ObjectCache(const QString &folder) : m_folder(folder)
{
    QDir().mkpath(folder);
}

QString ObjectCache::folderFor(const QString &buildFolder)
{
    const QString configured = qEnvironmentVariable("NARVO_OBJECT_CACHE");
    if (!configured.isEmpty())
        return configured;
    return QFileInfo(buildFolder).absolutePath() + QStringLiteral("/objects");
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

QString ObjectCache::seedFolder()
{
    const QString configured = qEnvironmentVariable("NARVO_OBJECT_SEED");
    if (!configured.isEmpty())
        return configured;
    if (!qEnvironmentVariableIsEmpty("NARVO_OBJECT_CACHE") || !QCoreApplication::instance())
        return QString();
    const QString shipped = QCoreApplication::applicationDirPath() + QStringLiteral("/../prepared-objects");
    return QFileInfo(shipped).isDir() ? QDir::cleanPath(shipped) : QString();
}

// Takes the entry at path from the seed folder when the set can be trusted and the entry is
// whole there: hard-linked where the user owns it and the two lie on one file system (a precompiled
// header runs to hundreds of megabytes), else copied, so the user's cache never shares a file
// another may write. An entry or a folder on the way that anybody but the user or root could have
// written refuses the whole set; an entry that is no regular file is not taken.
const QString &ObjectCache::seeds() const
{
    if (!m_seedsResolved) {
        m_seeds = seedFolder();
        m_seedsResolved = true;
    }
    return m_seeds;
}

bool ObjectCache::seed(const QString &path) const
{
    const QString &seeds = this->seeds();
    const QString relative = QDir(m_folder).relativeFilePath(path);
    if (seeds.isEmpty() || relative.startsWith(QLatin1String("..")))
        return false;
    QString refusal;
    if (!seedFoldersTrusted(seeds, relative, &refusal)) {
        if (!refusal.isEmpty())
            m_seedRefusal = refusal;
        return false;
    }
    const QString source = seeds + QLatin1Char('/') + relative;
    const QString sourceRecord = source + QStringLiteral(".sum");
    for (const QString &file : {source, sourceRecord}) {
        const QString reason = TrustedFiles::trustedRefusal(file, TrustedFiles::RegularFile);
        if (reason.isEmpty())
            continue;
        // Not there, or no file to take (a link is never followed): missing from the set.
        if (!QFileInfo(file).isFile() || QFileInfo(file).isSymLink())
            return false;
        m_seedRefusal = refuseSeed(seeds, file, reason);
        return false;
    }
    const QByteArray recorded = readRecord(source);
    const int whole = recorded.indexOf(wholeMark);
    if (whole < 0)
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString part = partPath(path);
    bool own = false;
#ifdef Q_OS_UNIX
    struct stat status;
    own = ::lstat(QFile::encodeName(source).constData(), &status) == 0 && status.st_uid == ::getuid();
#endif
    if (!(own && SafeFiles::hardLink(source, part)) && !QFile::copy(source, part))
        return false;
    // Checked whole once, here: the quick check of later builds samples a large entry.
    const QByteArray print = recorded.mid(whole + wholeMark.size());
    if (!matchesWhole(part, print)) {
        QFile::remove(part);
        return false;
    }
    return store(part, path, print);
}

void ObjectCache::drop(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral(".sum"));
}

bool ObjectCache::takeFile(const QString &path) const
{
    QFile file(path);
    if (!file.exists() && !seed(path))
        return false;
    // A record of an older build holds the whole fingerprint: checked so once, and kept in the
    // quick form from then on.
    bool quick = false;
    if (!matchesRecord(path, &quick)) {
        drop(path);
        return false;
    }
    if (quick)
        markUsed(path);
    else
        SafeFiles::write(path + QStringLiteral(".sum"), newRecord(path));
    return true;
}

qint64 ObjectCache::modifiedTime(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
#else
    const QFileInfo info(path);
    return info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1;
#endif
}

bool ObjectCache::sightedBefore(const QString &key) const
{
    const QString mark = m_folder + QLatin1Char('/') + key + QStringLiteral(".seen");
    const bool before = QFileInfo::exists(mark);
    SafeFiles::write(mark, QByteArray());
    return before;
}

QString ObjectCache::partPath(const QString &entryPath)
{
    return QStringLiteral("%1.part-%2-%3")
        .arg(entryPath, QString::number(QCoreApplication::applicationPid()),
             QString::number(QRandomGenerator::global()->generate64(), 16));
}

bool ObjectCache::store(const QString &part, const QString &entryPath, const QByteArray &whole)
{
    const QByteArray print = newRecord(part, whole);
    // The record goes first: an entry left without its new record fails the check.
    QFile::remove(entryPath + QStringLiteral(".sum"));
    bool stored = !print.isEmpty() && SafeFiles::write(entryPath + QStringLiteral(".sum"), print);
    if (stored && !QFile::rename(part, entryPath)) {
        QFile::remove(entryPath);
        stored = QFile::rename(part, entryPath);
    }
    if (!stored)
        QFile::remove(part);
    return stored;
}

QByteArray ObjectCache::fingerprint(const QString &path)
{
    return sampledFingerprint(path, 8 * 1024 * 1024, 64 * 1024);
}

QByteArray ObjectCache::quickFingerprint(const QString &path)
{
    const QByteArray print = sampledFingerprint(path, 1024 * 1024, 16 * 1024);
    return print.isEmpty() ? print : quickMark + print;
}

int ObjectCache::entryBound()
{
    return qMax(MaxEntries, qEnvironmentVariableIntValue("NARVO_OBJECT_CACHE_ENTRIES"));
}

void ObjectCache::prune() const
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 oldest = now - qint64(MaxAgeDays) * 24 * 3600 * 1000;
    // What a killed build left half-written goes once no build can still be writing it.
    const qint64 hourAgo = now - 3600 * 1000;
    // The folder read once (every build prunes), its times read once each and sorted newest
    // first: sorting by QDir::Time converts two times to local time for every comparison.
    struct Entry
    {
        qint64 time;
        QFileInfo file;
    };
    std::vector<Entry> entries;
    QHash<QString, qint64> recordTimes;
    for (const QFileInfo &file : QDir(m_folder).entryInfoList(QDir::Files, QDir::NoSort)) {
        const QString name = file.fileName();
        if (name.endsWith(QLatin1String(".sum")))
            recordTimes.insert(name.chopped(4), modifiedTime(file.absoluteFilePath()));
        else
            entries.push_back({modifiedTime(file.absoluteFilePath()), file});
    }
    // An entry was last used when its record was marked.
    for (Entry &entry : entries)
        entry.time = recordTimes.value(entry.file.fileName(), entry.time);
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.time > b.time; });
    const std::pair<QLatin1String, int> kinds[] = {{QLatin1String(".o"), entryBound()},
                                                   {QLatin1String(".gch"), MaxHeaders},
                                                   {QLatin1String(".seen"), MaxSightings}};
    int kept[3] = {0, 0, 0};
    for (const Entry &entry : entries) {
        const QString name = entry.file.fileName();
        const QString path = entry.file.absoluteFilePath();
        if (name.contains(QLatin1String(".part-"))) {
            if (entry.time < hourAgo)
                QFile::remove(path);
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            if (!name.endsWith(kinds[k].first))
                continue;
            if (kept[k]++ >= kinds[k].second || entry.time < oldest) {
                QFile::remove(path);
                QFile::remove(path + QStringLiteral(".sum"));
            }
            break;
        }
    }
}
