#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The compiled objects of the MinGW split build, by the SHA-1 of what made them (compiler flags,
// the unit's text and every local header it includes, by name and bytes, not by folder), so an
// unchanged unit is never compiled twice, in any project of the user; GCC's precompiled headers
// live beside them by the same kind of key, made once a second build asks for the same header. The cache is bounded: it keeps the MaxEntries objects
// and the MaxHeaders precompiled headers used last (room for the runtime objects of both
// configurations of several programs), and nothing unused for MaxAgeDays days.
//
// Every entry is made under a name of its own ("<entry>.part-<pid>-<random>", never read as an
// entry) and renamed into place only after the tool succeeded, with a record of its size and
// fingerprint beside it ("<entry>.sum", which also holds a digest of the whole entry, checked
// when an entry is taken from the seed folder); an entry whose record is missing or does not match
// (cut short, overwritten) is dropped and made again, never used. An entry's record's time is when
// it was last used. A build making an entry holds a lock
// beside it ("<entry>.lock"): another build that misses the same entry waits for it and takes it
// instead of making it twice.
class ObjectCache
{
public:
    static constexpr int MaxEntries = 160;
    static constexpr int MaxHeaders = 6;
    static constexpr int MaxSightings = 64;
    static constexpr int MaxAgeDays = 14;
    // The objects kept: MaxEntries, or NARVO_OBJECT_CACHE_ENTRIES when that asks for more (a test
    // run builds hundreds of programs twice, once for each of its build trees).
    static int entryBound();

    explicit ObjectCache(const QString &folder);

    // The cache of the user's builds: NARVO_OBJECT_CACHE when set (test runs share one), else
    // "objects" in the folder that holds every private build folder (buildFolder is one of them).
    static QString folderFor(const QString &buildFolder);

    // The prepared objects of a build tree, which `make` fills for the default tool chain (the
    // runtime's objects, the precompiled headers, the short import libraries and the link lines
    // of a new project's programs): NARVO_OBJECT_SEED when set, else "prepared-objects" above the
    // program's folder unless NARVO_OBJECT_CACHE names a cache of its own. An entry a build does
    // not find in its cache is taken from there (linked, or copied) when nobody but the user or
    // root can have written it and it is whole there (seed).
    static QString seedFolder();

    // The key of a unit: flags, and the bytes of the source with the local headers it includes
    // ("#include \"name\"", found beside it), followed through the headers they include.
    static QString unitKey(const QStringList &flags, const QString &sourcePath);
    QString objectPath(const QString &key) const;
    QString folder() const { return m_folder; }
    // Why the seed folder was refused when a take of this cache met it refused; empty when none.
    // A set refused (a file or folder of it that anybody but the user or root could have written)
    // stays refused for the life of the process, and every cache (a build has one) that meets it
    // hands back why.
    QString seedRefusal() const { return m_seedRefusal; }
    // Removes the entry at path and its record.
    static void drop(const QString &path);
    // Whether the object is there and sound; marks it used (on its record, never the entry, which
    // may be a seed's file). An unsound one is removed.
    bool take(const QString &key) const;
    QString headerPath(const QString &key) const;
    bool takeHeader(const QString &key) const;
    // Whether the entry at path (in this cache's folder or one of its own) is there and sound;
    // marks it used. An unsound one is removed.
    bool takeFile(const QString &path) const;
    // Whether a build asked for the header of this key before (a header runs to hundreds of
    // megabytes: one used once is not worth precompiling); records that one did.
    bool sightedBefore(const QString &key) const;
    // A fresh name for a tool to write the entry at entryPath to.
    static QString partPath(const QString &entryPath);
    // Records the finished file at part and renames it to entryPath; false (and part removed)
    // when that fails. whole: the part's whole fingerprint when it is known already.
    static bool store(const QString &part, const QString &entryPath, const QByteArray &whole = QByteArray());
    // The size and fingerprint of a file (the records of older builds hold it); empty when it
    // cannot be read. Large files (precompiled headers run to hundreds of megabytes) are fingerprinted by their
    // size and evenly spread samples, which a file cut short or written over does not keep.
    static QByteArray fingerprint(const QString &path);
    // As fingerprint, with smaller samples of files above a megabyte: every build checks each
    // entry it takes (precompiled headers and the runtime's object among them), and the
    // records are written in this form, marked "quick ". A sound entry with a record in the older
    // form gets one in this form when taken.
    static QByteArray quickFingerprint(const QString &path);
    // The time a file was last written, in milliseconds since the epoch (UTC); -1 when it is not
    // there. Read without QDateTime: its local time makes the C library look at the time zone
    // file on every conversion, four times per entry of a build's pruning.
    static qint64 modifiedTime(const QString &path);
    // Drops the objects beyond the bound.
    void prune() const;

private:
    bool seed(const QString &path) const;
    // The seed folder (seedFolder), resolved at the first entry the cache misses.
    const QString &seeds() const;

    QString m_folder;
    mutable bool m_seedsResolved = false;
    mutable QString m_seeds;
    mutable QString m_seedRefusal;
};
