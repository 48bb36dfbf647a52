#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class ObjectCache;

// The import libraries an LLVM link reads, in their short form (readImportLibrary,
// writeShortImportLibrary): from a long one the linker keeps every import that any object names,
// also one only dropped code names, and with it the DLL; from a short one only those that the
// code it keeps reaches. Each is converted once and kept in the folder "imports" of the object
// cache, under a key made of the library's path, size and modification time and the converter's
// version, written as the cache writes its entries (a part file renamed into place, with its
// record); a library with no import of the long form, or one the reader refuses, is marked so
// ("<key>.none") and read only once. An archive that holds code or data of its own beside its
// imports (MinGW-w64's libkernel32.a, libmsvcrt.a, …) keeps those members as they are. Nothing
// here fails a link: what cannot be converted is linked as it is.
class ShortImportCache
{
public:
    static constexpr int ConverterVersion = 2;

    // A "-lNAME" (or "-l NAME") of a linker line: where it stands, how many arguments it takes,
    // and the library ld.lld reads for it (empty when none).
    struct LibraryArgument
    {
        int at = 0;
        int taken = 1;
        QString path;
    };

    // The short forms of the build's object cache (its entries in "imports").
    explicit ShortImportCache(const ObjectCache &cache);
    // Those of the object cache in objectCacheFolder, for a conversion on its own.
    explicit ShortImportCache(const QString &objectCacheFolder);

    // ld.lld's MinGW arguments with every "-lNAME" (or "-l NAME") that leads, as ld.lld searches
    // the "-L" folders, to a long import library replaced by the path of its short form.
    QStringList apply(const QStringList &arguments) const;
    // The path of the short form of the library at path, made when missing; empty when the
    // library is linked as it is.
    QString shortForm(const QString &path) const;

    // The library ld.lld reads for "-lname" (name ":file" for a file name): searched in folders
    // in order, "lib<name>.a" alone when linking statically, else "lib<name>.dll.a" and
    // "<name>.dll.a" before it. Empty when it is not found, or when a name ld.lld would take
    // after those ("<name>.lib", a DLL) stands before it.
    static QString searchLibrary(const QString &name, const QStringList &folders, bool linkStatic);
    // Every "-l" of ld.lld's MinGW arguments, searched in the "-L" folders with the static or
    // dynamic mode in force where it stands.
    static QVector<LibraryArgument> libraryArguments(const QStringList &arguments);

private:
    void prune() const;

    std::shared_ptr<const ObjectCache> m_own;
    const ObjectCache *m_cache;
    QString m_folder;
};
