#pragma once

#include "MinGWBuildPlan.h"

#include <QString>
#include <QStringList>

#include <functional>

class ObjectCache;

// The linker line the g++ driver makes of a link ("g++ -###"), which ld.lld then runs: the same
// for every link of a project but for the objects and the program, so it is asked for once and
// kept in the folder "links" of the object cache. Its key is made of the driver (path, size and
// time), the environment that steers its search, and the link's arguments with the objects and
// the program standing as placeholders; the line is kept with the placeholders and filled in
// with each link's own. A kept line that cannot be read is asked for again.
class LinkLineCache
{
public:
    // The lines of the build's object cache (its entries in "links").
    explicit LinkLineCache(const ObjectCache &cache);

    // What "g++ -###" prints for the arguments given, or empty when the driver failed.
    using DriverRun = std::function<QString(const QString &program, const QStringList &arguments)>;

    // The ld.lld step of link, whose inputs objects and output executable stand among its
    // arguments; runs the driver only when no line is kept. Empty (no program) when the driver
    // gives no linker line.
    BuildStep lldStep(const BuildStep &link, const QStringList &objects, const QString &executable, const QString &lld,
                      const DriverRun &runDriver) const;

private:
    void prune() const;

    const ObjectCache &m_cache;
    QString m_folder;
};
