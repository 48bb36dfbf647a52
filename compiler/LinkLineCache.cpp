#include "LinkLineCache.h"

#include "ObjectCache.h"
#include "SafeFiles.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// What stands for the objects and the program in the line asked for and kept: names no build
// gives a file, which the driver hands on to the linker as they are.
QString objectPlaceholder(int index)
{
    return QStringLiteral("/nq-link-input/%1.o").arg(index);
}

const QString programPlaceholder = QStringLiteral("/nq-link-output/program.exe");

// Lines no link asked for in this many days go.
constexpr int MaxAgeDays = ObjectCache::MaxAgeDays;

} // namespace

LinkLineCache::LinkLineCache(const ObjectCache &cache) : m_cache(cache), m_folder(cache.folder() + QStringLiteral("/links"))
{
}

BuildStep LinkLineCache::lldStep(const BuildStep &link, const QStringList &objects, const QString &executable,
                                 const QString &lld, const DriverRun &runDriver) const
{
    QStringList arguments;
    for (const QString &argument : link.arguments) {
        const int object = objects.indexOf(argument);
        arguments << (object >= 0 ? objectPlaceholder(object) : argument == executable ? programPlaceholder : argument);
    }
    const QFileInfo driver(link.program);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QStringLiteral("link line 1\n%1\n%2\n%3\n%4\n")
                     .arg(driver.absoluteFilePath(), driver.canonicalFilePath())
                     .arg(driver.size())
                     .arg(ObjectCache::modifiedTime(driver.absoluteFilePath()))
                     .toUtf8());
    // The driver looks for its parts and libraries along these as well.
    for (const char *variable : {"GCC_EXEC_PREFIX", "COMPILER_PATH", "LIBRARY_PATH"})
        hash.addData(QByteArray(variable) + '=' + qgetenv(variable) + '\n');
    for (const QString &argument : qAsConst(arguments))
        hash.addData(argument.toUtf8() + '\0');
    const QString entry = m_folder + QLatin1Char('/') + QString::fromLatin1(hash.result().toHex()) + QStringLiteral(".json");

    QStringList kept;
    QFile file(entry);
    bool found = false;
    // A line is kept with a record as the cache's other entries are, so one the prepared objects
    // hold is taken from there (when the set is trusted and the line whole) and one damaged is
    // never used. Taking it marks it used.
    if (m_cache.takeFile(entry) && file.open(QIODevice::ReadOnly)) {
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
        file.close();
        if (document.isArray()) {
            found = true;
            for (const QJsonValue &value : document.array()) {
                found = found && value.isString();
                kept << value.toString();
            }
        }
    }
    // Every placeholder must come back as it went in, or the line would link other inputs.
    const auto whole = [&](const QStringList &line) {
        for (int i = 0; i < arguments.size(); ++i) {
            if (arguments.at(i) != link.arguments.at(i) && !line.contains(arguments.at(i)))
                return false;
        }
        return true;
    };
    if (!found || !whole(kept)) {
        const BuildStep step = lldLinkStep(runDriver(link.program, QStringList{QStringLiteral("-###")} + arguments), lld);
        if (step.program.isEmpty())
            return step;
        if (!whole(step.arguments))
            return lldLinkStep(runDriver(link.program, QStringList{QStringLiteral("-###")} + link.arguments), lld);
        kept = step.arguments;
        prune();
        const QString part = ObjectCache::partPath(entry);
        if (QDir().mkpath(m_folder)
            && SafeFiles::write(part, QJsonDocument(QJsonArray::fromStringList(kept)).toJson(QJsonDocument::Compact)))
            ObjectCache::store(part, entry);
    }
    BuildStep step;
    step.before = QStringLiteral("[G++] Linking...");
    step.program = lld;
    for (const QString &argument : qAsConst(kept)) {
        if (argument == programPlaceholder) {
            step.arguments << executable;
            continue;
        }
        const int object = argument.startsWith(QLatin1String("/nq-link-input/")) ? arguments.indexOf(argument) : -1;
        step.arguments << (object >= 0 ? link.arguments.at(object) : argument);
    }
    return step;
}

void LinkLineCache::prune() const
{
    // A line's record holds its time of last use (see ObjectCache::takeFile); a line without one
    // (of an older build) by its own time.
    const QDateTime oldest = QDateTime::currentDateTimeUtc().addDays(-MaxAgeDays);
    for (const QFileInfo &file : QDir(m_folder).entryInfoList({QStringLiteral("*.json")}, QDir::Files)) {
        const QFileInfo record(file.absoluteFilePath() + QStringLiteral(".sum"));
        if ((record.exists() ? record : file).fileTime(QFileDevice::FileModificationTime) < oldest)
            ObjectCache::drop(file.absoluteFilePath());
    }
}
