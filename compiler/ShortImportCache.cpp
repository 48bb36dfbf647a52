/*
 * Swaps the import libraries named on a linker line for converted copies kept on disk. apply has
 * libraryArguments find each "-l" and the file it leads to, asks shortForm for a replacement and
 * puts the line together again in its old order. shortForm looks for a stored copy first, then for
 * a mark that there is nothing to convert, and only after both does it clear old files and read
 * the library. An empty path means "leave this argument alone" throughout, so every failure ends
 * in the original argument.
 */
#include "ShortImportCache.h"

#include "ImportLibrary.h"
#include "ObjectCache.h"
#include "SafeFiles.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

// The import libraries of a Windows SDK run to a few megabytes; a larger archive is a static
// library, not worth reading.
constexpr qint64 MaxLibrarySize = 32 * 1024 * 1024;

bool existsIn(const QString &folder, const QString &name)
{
    return QFileInfo::exists(folder + QLatin1Char('/') + name);
}

} // namespace

// Only a pointer to the caller's cache is kept, so that cache must outlive this object.
ShortImportCache::ShortImportCache(const ObjectCache &cache) : m_cache(&cache), m_folder(cache.folder() + QStringLiteral("/imports"))
{
}

// Here the object owns its cache. m_own is declared ahead of m_cache and so is set first, which
// get() relies on; copies of the object share the cache and keep the pointer valid.
ShortImportCache::ShortImportCache(const QString &objectCacheFolder)
    : m_own(std::make_shared<ObjectCache>(objectCacheFolder)), m_cache(m_own.get()),
      m_folder(objectCacheFolder + QStringLiteral("/imports"))
{
}

QString ShortImportCache::searchLibrary(const QString &name, const QStringList &folders, bool linkStatic)
{
    // For ":libfoo.a" the file name is taken as it stands, with no prefix or ending tried, and the
    // link mode plays no part.
    if (name.startsWith(QLatin1Char(':'))) {
        for (const QString &folder : folders) {
            if (existsIn(folder, name.mid(1)))
                return folder + QLatin1Char('/') + name.mid(1);
        }
        return QString();
    }
    const QString archive = QStringLiteral("lib%1.a").arg(name);
    const QStringList importFirst{QStringLiteral("lib%1.dll.a").arg(name), name + QStringLiteral(".dll.a")};
    const QStringList others{name + QStringLiteral(".lib"), QStringLiteral("lib%1.dll").arg(name),
                             name + QStringLiteral(".dll")};
    // The folder counts before the form of the name: all names are tried in one folder before the
    // next. With "-lfoo", a "libfoo.a" in the first folder wins over a "libfoo.dll.a" in the
    // second.
    for (const QString &folder : folders) {
        for (const QString &candidate : linkStatic ? QStringList() : importFirst) {
            if (existsIn(folder, candidate))
                return folder + QLatin1Char('/') + candidate;
        }
        if (existsIn(folder, archive))
            return folder + QLatin1Char('/') + archive;
        // The search stops here with no result. Going on could find an import library in a later
        // folder and link that instead of the file the linker would take.
        for (const QString &candidate : linkStatic ? QStringList() : others) {
            if (existsIn(folder, candidate))
                return QString();
        }
    }
    return QString();
}

QVector<ShortImportCache::LibraryArgument> ShortImportCache::libraryArguments(const QStringList &arguments)
{
    // The folders are gathered in a pass of their own, so a "-L" that stands after a "-l" still
    // counts for it.
    QStringList folders;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if ((argument == QLatin1String("-L") || argument == QLatin1String("--library-path")) && i + 1 < arguments.size())
            folders << arguments.at(++i);
        else if (argument.startsWith(QLatin1String("--library-path=")))
            folders << argument.mid(15);
        else if (argument.startsWith(QLatin1String("-L")))
            folders << argument.mid(2);
    }
    static const QStringList staticOptions{QStringLiteral("-Bstatic"), QStringLiteral("-static"), QStringLiteral("-dn"),
                                           QStringLiteral("-non_shared")};
    static const QStringList dynamicOptions{QStringLiteral("-Bdynamic"), QStringLiteral("-dy"),
                                            QStringLiteral("-call_shared")};
    QVector<LibraryArgument> result;
    bool linkStatic = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Brings the two spellings together: "--Bstatic" is compared as "-Bstatic".
        const QString option = argument.startsWith(QLatin1String("--")) ? argument.mid(1) : argument;
        if (staticOptions.contains(option))
            linkStatic = true;
        else if (dynamicOptions.contains(option))
            linkStatic = false;
        LibraryArgument library;
        library.at = i;
        QString name;
        if (argument == QLatin1String("-l") && i + 1 < arguments.size()) {
            name = arguments.at(i + 1);
            library.taken = 2;
        } else if (argument.startsWith(QLatin1String("-l")) && argument.size() > 2) {
            name = argument.mid(2);
        }
        if (name.isEmpty())
            continue;
        // The mode is the one set by the options passed so far: in "-Bstatic -la -Bdynamic -lb"
        // only a is searched statically.
        library.path = searchLibrary(name, folders, linkStatic);
        result.append(library);
        // Steps over the separate name of "-l NAME", so that it is not read as an argument itself.
        i += library.taken - 1;
    }
    return result;
}

QStringList ShortImportCache::apply(const QStringList &arguments) const
{
    QStringList result;
    QHash<QString, QString> replaced;   // per library found, its short form or empty
    // The first argument not yet copied. For "-o a.exe -l user32 -s" the library stands at 2 and
    // takes 2: arguments 0 and 1 are copied, next becomes 4, and "-s" follows after the loop.
    int next = 0;
    for (const LibraryArgument &library : libraryArguments(arguments)) {
        result << arguments.mid(next, library.at - next);
        next = library.at + library.taken;
        // Empty answers are remembered too, so a library named several times is looked up once per
        // call.
        if (!library.path.isEmpty() && !replaced.contains(library.path))
            replaced.insert(library.path, shortForm(library.path));
        const QString shortPath = replaced.value(library.path);
        if (shortPath.isEmpty())
            result << arguments.mid(library.at, library.taken);
        else
            result << shortPath;
    }
    result << arguments.mid(next);
    return result;
}

QString ShortImportCache::shortForm(const QString &path) const
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > MaxLibrarySize)
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // A change of any of these parts gives a new key, so a stale copy is never picked up and needs
    // no check. Raising ConverterVersion retires all earlier results, the marks included.
    hash.addData(QStringLiteral("short imports %1\n%2\n%3\n%4")
                     .arg(ConverterVersion)
                     .arg(info.absoluteFilePath())
                     .arg(info.size())
                     .arg(ObjectCache::modifiedTime(info.absoluteFilePath()))
                     .toUtf8());
    const QString key = QString::fromLatin1(hash.result().toHex());
    const QString entry = m_folder + QLatin1Char('/') + key + QStringLiteral(".a");
    const QString none = m_folder + QLatin1Char('/') + key + QStringLiteral(".none");
    // Taken as an entry of the object cache, so that the seed's is found as "imports/…" in the seed
    // folder; the short forms' own folder is made here, as the cache makes only its own.
    QDir().mkpath(m_folder);
    if (m_cache->takeFile(entry))
        return entry;
    if (QFileInfo::exists(none)) {
        // Marked used by a new mark renamed into place: the old one may be a prepared set's file
        // linked in, which a build never writes.
        SafeFiles::write(none, QByteArray());
        return QString();
    }
    // Reached only when neither a copy nor a mark exists, so links that find all their libraries
    // stored do not pay for the folder scan.
    prune();
    QFile file(path);
    // No mark is left when the file cannot be opened or the part cannot be written: the next link
    // tries again.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    ImportLibrary library;
    const bool convertible = readImportLibrary(file.readAll(), &library) && library.longForm;
    const QByteArray converted = convertible ? writeShortImportLibrary(library) : QByteArray();
    // An empty result is written the same way, as an empty part file that becomes the mark.
    const QString target = converted.isEmpty() ? none : entry;
    const QString part = ObjectCache::partPath(target);
    QFile out(part);
    if (!out.open(QIODevice::WriteOnly) || out.write(converted) != converted.size()) {
        out.close();
        QFile::remove(part);
        return QString();
    }
    out.close();
    if (converted.isEmpty()) {
        // QFile::rename does not replace an existing file. Should another build put its mark there
        // in between, the rename fails and only the part file is dropped.
        QFile::remove(none);
        if (!QFile::rename(part, none))
            QFile::remove(part);
        return QString();
    }
    return ObjectCache::store(part, entry) ? entry : QString();
}

// The forms of libraries no link has read for a while (a library replaced by an update gets a
// new key), and what a killed build left half-written.
void ShortImportCache::prune() const
{
    const QDateTime oldest = QDateTime::currentDateTime().addDays(-ObjectCache::MaxAgeDays);
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    for (const QFileInfo &file : QDir(m_folder).entryInfoList(QDir::Files)) {
        const QString path = file.absoluteFilePath();
        if (path.endsWith(QLatin1String(".sum"))) {
            // A record whose entry never came.
            if (file.lastModified() < hourAgo && !QFileInfo::exists(path.chopped(4)))
                QFile::remove(path);
            continue;
        }
        // An entry was last used when its record was marked.
        const QFileInfo record(path + QStringLiteral(".sum"));
        // Files without a record, such as the ".none" marks, go by their own time, which shortForm
        // renews at each use.
        const QDateTime used = record.exists() ? record.lastModified() : file.lastModified();
        // Part files go after an hour, finished ones after MaxAgeDays without use.
        if (used < (path.contains(QLatin1String(".part-")) ? hourAgo : oldest)) {
            QFile::remove(path);
            QFile::remove(path + QStringLiteral(".sum"));
        }
    }
}
