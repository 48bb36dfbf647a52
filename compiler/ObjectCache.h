#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The compiled objects of the MinGW split build, by the SHA-1 of what made them (compiler flags,
// the unit's text and every local header it includes), so an unchanged unit is never compiled
// twice; GCC's precompiled headers live beside them by the same kind of key. The cache is
// bounded: it keeps the MaxEntries objects and the MaxHeaders precompiled headers used last, and
// nothing unused for MaxAgeDays days.
class ObjectCache
{
public:
    static constexpr int MaxEntries = 48;
    static constexpr int MaxHeaders = 2;
    static constexpr int MaxAgeDays = 14;

    explicit ObjectCache(const QString &folder);

    // The key of a unit: flags, and the bytes of the source with the local headers it includes
    // ("#include \"name\"", found beside it), followed through the headers they include.
    static QString unitKey(const QStringList &flags, const QString &sourcePath);
    QString objectPath(const QString &key) const;
    // Whether the object is there; marks it used.
    bool take(const QString &key) const;
    QString headerPath(const QString &key) const;
    bool takeHeader(const QString &key) const;
    // Drops the objects beyond the bound.
    void prune() const;

private:
    bool takeFile(const QString &path) const;

    QString m_folder;
};
