// One object cache per build: the prepared objects' folder it takes from is found once, and a
// refusal of that set is handed back by the cache whose take met it, not by the process.

#include "ObjectCache.h"
#include "TestFiles.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

class TestObjectCache : public QObject
{
    Q_OBJECT

private slots:
    // A set refused stays refused for the process, and each cache that meets it says why; a cache
    // that met nothing of it says nothing, though another one did.
    void refusalBelongsToTheCacheThatMetIt()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString prepared = dir.filePath(QStringLiteral("prepared"));
        const ObjectCache set(prepared);
        const QString entry = set.objectPath(QStringLiteral("runtime"));
        const QString part = ObjectCache::partPath(entry);
        TestFiles::write(part, "runtime object");
        QVERIFY(ObjectCache::store(part, entry));
        // Anybody may write it: the whole set is refused.
        QVERIFY(QFile::setPermissions(entry, QFileDevice::Permissions(0x6666)));
        qputenv("NARVO_OBJECT_SEED", QFile::encodeName(prepared));
        const auto restore = qScopeGuard([] { qunsetenv("NARVO_OBJECT_SEED"); });

        const ObjectCache first(dir.filePath(QStringLiteral("first")));
        const ObjectCache bystander(dir.filePath(QStringLiteral("bystander")));
        QVERIFY(!first.take(QStringLiteral("runtime")));
        QVERIFY2(first.seedRefusal().contains(QDir::toNativeSeparators(entry)), qPrintable(first.seedRefusal()));
        QVERIFY(first.seedRefusal().contains(QDir::toNativeSeparators(prepared)));
        QVERIFY(bystander.seedRefusal().isEmpty());
        // Another entry, another build: refused without looking, and said again.
        const ObjectCache later(dir.filePath(QStringLiteral("later")));
        QVERIFY(!later.take(QStringLiteral("other")));
        QCOMPARE(later.seedRefusal(), first.seedRefusal());
    }

    // The folder is found at the first entry a cache misses, and kept: a seed named afterwards is
    // not read by that cache, but by the next.
    void seedFolderIsFoundOnce()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString prepared = dir.filePath(QStringLiteral("prepared"));
        const ObjectCache set(prepared);
        for (const char *name : {"a", "b"}) {
            const QString part = ObjectCache::partPath(set.objectPath(QLatin1String(name)));
            TestFiles::write(part, name);
            QVERIFY(ObjectCache::store(part, set.objectPath(QLatin1String(name))));
        }
        qputenv("NARVO_OBJECT_SEED", QFile::encodeName(dir.filePath(QStringLiteral("none"))));
        const auto restore = qScopeGuard([] { qunsetenv("NARVO_OBJECT_SEED"); });
        const ObjectCache cache(dir.filePath(QStringLiteral("objects")));
        QVERIFY(!cache.take(QStringLiteral("a")));
        qputenv("NARVO_OBJECT_SEED", QFile::encodeName(prepared));
        QVERIFY(!cache.take(QStringLiteral("b")));
        QVERIFY(ObjectCache(dir.filePath(QStringLiteral("next"))).take(QStringLiteral("b")));
    }
};

QTEST_GUILESS_MAIN(TestObjectCache)
#include "tst_objectcache.moc"
