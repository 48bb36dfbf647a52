// Old private build folders are removed when a build starts: only folders of builds and windows,
// only when nothing in them was touched within the age bound, never one in use or locked.
#include "BuildFolderPruning.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Sets a file's or folder's modification time (QFile does not open folders).
bool setTime(const QString &path, const QDateTime &time)
{
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = time.toSecsSinceEpoch();
    times[0].tv_nsec = times[1].tv_nsec = 0;
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace

class BuildFolderPruningTest : public QObject
{
    Q_OBJECT

private slots:
    void removesOnlyStaleUnusedFolders()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QDateTime old = now.addDays(-30);
        const auto make = [&](const QString &name, const QDateTime &time, bool withFile) {
            const QString folder = root.filePath(name);
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub")));
            if (withFile) {
                QFile file(folder + QStringLiteral("/sub/a.o"));
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.close();
                QVERIFY(setTime(folder + QStringLiteral("/sub/a.o"), time));
            }
            QVERIFY(setTime(folder + QStringLiteral("/sub"), time));
            QVERIFY(setTime(folder, time));
        };
        make(QStringLiteral("0123456789abcdef"), old, true);       // stale build folder: removed
        make(QStringLiteral("window-Ab12Cd"), old, false);          // stale window folder: removed
        make(QStringLiteral("fedcba9876543210"), now, true);        // recent: kept
        make(QStringLiteral("1111111111111111"), old, true);        // in use: kept
        make(QStringLiteral("2222222222222222"), old, false);       // locked by a live build: kept
        make(QStringLiteral("objects"), old, true);                 // the object cache: kept
        make(QStringLiteral("NQ_IDE_Build"), old, true);            // lone files' builds: kept
        // One entry touched lately keeps an old folder.
        make(QStringLiteral("3333333333333333"), old, false);
        QFile fresh(root.filePath(QStringLiteral("3333333333333333/fresh.txt")));
        QVERIFY(fresh.open(QIODevice::WriteOnly));
        fresh.close();
        QLockFile lock(root.filePath(QStringLiteral("2222222222222222/build.lock")));
        QVERIFY(lock.tryLock(0));
        QVERIFY(setTime(root.filePath(QStringLiteral("2222222222222222/build.lock")), old));
        QVERIFY(setTime(root.filePath(QStringLiteral("2222222222222222")), old));
        // A link to an old folder elsewhere is never followed.
        QTemporaryDir elsewhere;
        QVERIFY(QFile::link(elsewhere.path(), root.filePath(QStringLiteral("4444444444444444"))));

        QCOMPARE(pruneStalePrivateFolders(root.path(), root.filePath(QStringLiteral("1111111111111111")), 14, now), 2);
        QStringList left = QDir(root.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        QCOMPARE(left, (QStringList{QStringLiteral("1111111111111111"), QStringLiteral("2222222222222222"),
                                    QStringLiteral("3333333333333333"), QStringLiteral("4444444444444444"),
                                    QStringLiteral("NQ_IDE_Build"), QStringLiteral("fedcba9876543210"),
                                    QStringLiteral("objects")}));
        QVERIFY(QFileInfo(elsewhere.path()).isDir());
        // Once the build has ended its folder goes too.
        lock.unlock();
        QCOMPARE(pruneStalePrivateFolders(root.path(), QString(), 14, now.addDays(30)), 4);
    }
};

QTEST_MAIN(BuildFolderPruningTest)
#include "tst_buildfolderpruning.moc"
