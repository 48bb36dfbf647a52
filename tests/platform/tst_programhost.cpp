// The host of built programs is prepared once: two preparations at once (the environment's at
// start-up and a run's) make it one time, the second waiting for the first; a new prefix copies
// the build tree's prepared one; Wine's set-up that fails is tried once more. Wine's tools are
// stand-ins that log their calls, the first one slow.

#include "ProgramHost.h"
#include "StandInWine.h"
#include "TestFiles.h"
#include "TestTime.h"

#include <QScopeGuard>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

// Names seed the prepared prefix (none when empty) and user the running user (USER), until the
// guard returned goes.
static auto seedForUser(const QString &seed, const QByteArray &user)
{
    const QByteArray was = qgetenv("USER");
    qputenv("USER", user);
    if (!seed.isEmpty())
        qputenv("NARVO_WINEPREFIX_SEED", QFile::encodeName(seed));
    return qScopeGuard([was] {
        qunsetenv("NARVO_WINEPREFIX_SEED");
        qputenv("USER", was);
    });
}

class TestProgramHost : public QObject
{
    Q_OBJECT

private slots:
    void preparedOnceWhenAskedTwiceAtOnce()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString log = dir.filePath(QStringLiteral("calls.log"));
        standInTools(dir.filePath(QStringLiteral("tools")), log);
        qputenv("NARVO_WINEPREFIX", QFile::encodeName(dir.filePath(QStringLiteral("prefix"))));

        bool prepared[2] = {false, false};
        QString failures[2];
        std::thread other([&] { prepared[1] = prepareProgramHost(&failures[1]); });
        prepared[0] = prepareProgramHost(&failures[0]);
        other.join();
        QVERIFY2(prepared[0] && prepared[1], qPrintable(failures[0] + failures[1]));
        QFile calls(log);
        QVERIFY(calls.open(QIODevice::ReadOnly));
        const QByteArray made = calls.readAll();
        QCOMPARE(made.count("wineboot -i"), 1);
        QCOMPARE(made.count("wine reg import"), 1);

        // Made once, it is not made again.
        QString failure;
        QVERIFY(prepareProgramHost(&failure));
        calls.seek(0);
        QCOMPARE(calls.readAll(), made);
    }

    // A new prefix is a copy of the prepared one (the build tree's, NARVO_WINEPREFIX_SEED here),
    // its links kept links, without Wine's set-up; a prepared one that is not complete is not
    // copied.
    void newPrefixCopiesThePreparedOne()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString log = dir.filePath(QStringLiteral("calls.log"));
        standInTools(dir.filePath(QStringLiteral("tools")), log);
        const QString prepared = dir.filePath(QStringLiteral("prepared"));
        qputenv("NARVO_WINEPREFIX", QFile::encodeName(prepared));
        makeSeed(prepared);
        // The links Wine itself makes, which leave the prefix: a drive and the user's folders.
        QVERIFY(QFile::link(QStringLiteral("/"), prepared + QStringLiteral("/dosdevices/z:")));
        QVERIFY(QDir().mkpath(prepared + QStringLiteral("/drive_c/users/root")));
        QVERIFY(QFile::link(QDir::homePath(), prepared + QStringLiteral("/drive_c/users/root/Desktop")));
        // Made with umask 002: the group root's own.
        QCOMPARE(::chmod(QFile::encodeName(prepared + QStringLiteral("/drive_c")).constData(), 0775), 0);
        QString failure;
        QFile calls(log);
        QVERIFY(calls.open(QIODevice::ReadOnly));
        const QByteArray made = calls.readAll();
        QCOMPARE(made.count("wineboot -i"), 1);

        qputenv("NARVO_WINEPREFIX_SEED", QFile::encodeName(prepared));
        const auto restore = qScopeGuard([] { qunsetenv("NARVO_WINEPREFIX_SEED"); });
        const QString copy = dir.filePath(QStringLiteral("copy"));
        qputenv("NARVO_WINEPREFIX", QFile::encodeName(copy));
        QVERIFY2(prepareProgramHost(&failure), qPrintable(failure));
        const auto entries = [](const QString &folder) {
            return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        };
        QCOMPARE(entries(copy), entries(prepared));
        QCOMPARE(QFileInfo(copy + QStringLiteral("/dosdevices/c:")).symLinkTarget(), copy + QStringLiteral("/drive_c"));
        QCOMPARE(QFileInfo(copy + QStringLiteral("/dosdevices/z:")).symLinkTarget(), QStringLiteral("/"));
        QCOMPARE(QFileInfo(copy + QStringLiteral("/drive_c/users/root/Desktop")).symLinkTarget(), QDir::homePath());
        calls.seek(0);
        QCOMPARE(calls.readAll(), made);

        for (const QString &mark : QDir(prepared).entryList({QStringLiteral(".narvo-prefix-complete-*")}, QDir::Files | QDir::Hidden))
            QVERIFY(QFile::remove(prepared + QLatin1Char('/') + mark));
        qputenv("NARVO_WINEPREFIX", QFile::encodeName(dir.filePath(QStringLiteral("set-up"))));
        QVERIFY2(prepareProgramHost(&failure), qPrintable(failure));
        calls.seek(0);
        QCOMPARE(calls.readAll().count("wineboot -i"), 2);
    }

    // Wine's set-up of a new prefix can fail under load: it is tried once more after every process
    // of the first attempt has ended. Failing again, the host says so, the launch says why the
    // program cannot start, and the prefix is not taken as made: the next run sets it up anew.
    void failedSetUpTriedOnceMore()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString log = dir.filePath(QStringLiteral("calls.log"));
        const QString tools = dir.filePath(QStringLiteral("tools"));
        standInTools(tools, log);
        const auto failNextBoots = [&](int count) {
            QFile fails(tools + QStringLiteral("/boot-failures"));
            QVERIFY(fails.open(QIODevice::WriteOnly | QIODevice::Truncate));
            fails.write(QByteArray::number(count));
        };

        failNextBoots(1);
        qputenv("NARVO_WINEPREFIX", QFile::encodeName(dir.filePath(QStringLiteral("once"))));
        QString failure;
        QVERIFY2(prepareProgramHost(&failure), qPrintable(failure));
        QFile calls(log);
        QVERIFY(calls.open(QIODevice::ReadOnly));
        QCOMPARE(StandInWine::calls(log).mid(0, 3).join(QLatin1Char('\n')), QStringLiteral("wineboot -i\nwineserver -w\nwineboot -i"));
        calls.readAll();

        failNextBoots(2);
        qputenv("NARVO_WINEPREFIX", QFile::encodeName(dir.filePath(QStringLiteral("twice"))));
        QVERIFY(!prepareProgramHost(&failure));
        QCOMPARE(failure.count(QStringLiteral("wineboot -i 失败，退出码 3")), 2);
        failNextBoots(2);
        const ProgramLaunch launch = programLaunch(dir.filePath(QStringLiteral("程序.exe")));
        QVERIFY(launch.program.isEmpty());
        QVERIFY2(launch.failure.startsWith(QStringLiteral("程序未能启动：运行它的 Wine 环境（%1）未能准备好：")
                                               .arg(dir.filePath(QStringLiteral("twice")))),
                 qPrintable(launch.failure));
        QVERIFY(launch.failure.contains(QStringLiteral("wineboot -i 失败，退出码 3")));

        calls.readAll();
        QVERIFY2(prepareProgramHost(&failure), qPrintable(failure));
        QCOMPARE(calls.readAll().count("wineboot -i"), 1);
    }

    // A prepared prefix that anybody but the user or root could have written into (an ACL, the way
    // to it included), with a link that leads out of it (also through another link), or that is
    // not complete, is not copied: the new prefix is Wine's own set-up, and a refusal says which
    // file and why, once. The links Wine keeps per prefix are never copied: the copy's drive c: is
    // its own drive_c whatever the seed's is.
    void hostilePreparedPrefixes()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString log = dir.filePath(QStringLiteral("calls.log"));
        standInTools(dir.filePath(QStringLiteral("tools")), log);
        const QString sound = dir.filePath(QStringLiteral("sound"));
        makeSeed(sound);
        const QString othersFolder = dir.filePath(QStringLiteral("others"));
        QVERIFY(QDir().mkpath(othersFolder + QStringLiteral("/windows/system32")));
        QCOMPARE(::chown(QFile::encodeName(othersFolder).constData(), unusedId, unusedId), 0);
        // A folder outside every prefix, with a link of its own that no copy may replace.
        const QString outside = dir.filePath(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(outside) && QFile::link(othersFolder, outside + QStringLiteral("/Desktop")));
        const auto listing = [](const QString &folder) {
            QStringList found;
            QDirIterator files(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                const QString file = files.next();
                found.append(file + QStringLiteral(" -> ") + QFileInfo(file).symLinkTarget());
            }
            return found;
        };
        const QStringList outsideBefore = listing(outside) + listing(othersFolder);
        const auto restore = seedForUser(QString(), "root");
        const auto path = [](const QString &seed, const char *name) { return QFile::encodeName(seed + QLatin1Char('/') + QLatin1String(name)); };
        const auto link = [](const QString &target, const QString &seed, const char *name) {
            return QFile::link(target, seed + QLatin1Char('/') + QLatin1String(name));
        };
        const struct
        {
            const char *name;
            std::function<bool(const QString &)> spoil;
            const char *file;     // refused, within the seed ("." the seed; empty: the seed is taken)
            const char *reason;
            const char *through;  // a link of another user the seed is named through, refused on the way
        } rows[] = {
            {"system32 of another user", [&](const QString &seed) { return ::chown(path(seed, "drive_c/windows/system32").constData(), unusedId, unusedId) == 0; },
             "drive_c/windows/system32", "属于其他用户", ""},
            {"system32 writable by all", [&](const QString &seed) { return ::chmod(path(seed, "drive_c/windows/system32").constData(), 0777) == 0; },
             "drive_c/windows/system32", "其他用户可写", ""},
            {"a DLL of another user",
             [&](const QString &seed) {
                 QFile dll(seed + QStringLiteral("/drive_c/windows/system32/evil.dll"));
                 return dll.open(QIODevice::WriteOnly) && ::chown(path(seed, "drive_c/windows/system32/evil.dll").constData(), unusedId, 0) == 0;
             },
             "drive_c/windows/system32/evil.dll", "属于其他用户", ""},
            {"a DLL another user may write by its ACL",
             [&](const QString &seed) { return TestFiles::grantWriteByAcl(seed + QStringLiteral("/drive_c/windows/system32/kernel32.dll"), unusedId); },
             "drive_c/windows/system32/kernel32.dll", "访问控制列表（ACL）允许其他用户写入", ""},
            {"a link out of the prefix in system32", [&](const QString &seed) { return link(log, seed, "drive_c/windows/system32/evil.dll"); },
             "drive_c/windows/system32/evil.dll", "是指向前缀之外的链接", ""},
            {"a link out through the drive z:",
             [&](const QString &seed) {
                 return link(QStringLiteral("/"), seed, "dosdevices/z:")
                        && link(QStringLiteral("../../../dosdevices/z:") + othersFolder + QStringLiteral("/windows/system32"), seed,
                                "drive_c/windows/system32/evil.dll");
             },
             "drive_c/windows/system32/evil.dll", "是指向前缀之外的链接", ""},
            // The copy's z: is the root of the file system, whatever the seed's is, or lacks.
            {"a link out through a drive z: the seed lacks",
             [&](const QString &seed) {
                 return link(QStringLiteral("../../../dosdevices/z:") + othersFolder + QStringLiteral("/windows/system32"), seed,
                             "drive_c/windows/system32/evil.dll");
             },
             "drive_c/windows/system32/evil.dll", "是指向前缀之外的链接", ""},
            {"a link through a drive z: that leads into drive_c",
             [&](const QString &seed) {
                 return link(QStringLiteral("../drive_c"), seed, "dosdevices/z:")
                        && link(QStringLiteral("../../../dosdevices/z:/windows/system32/kernel32.dll"), seed, "drive_c/windows/system32/evil.dll");
             },
             "drive_c/windows/system32/evil.dll", "是指向前缀之外的链接", ""},
            // The copy would make the user's shell folders in it, through the link.
            {"the user's folder leading out through the drive z:",
             [&](const QString &seed) {
                 return QDir().mkpath(seed + QStringLiteral("/drive_c/users")) && link(QStringLiteral("../../dosdevices/z:") + outside, seed, "drive_c/users/root");
             },
             "drive_c/users/root", "是指向前缀之外的链接", ""},
            {"AppData in another user's folder",
             [&](const QString &seed) { return QDir().mkpath(seed + QStringLiteral("/drive_c/users/root")) && link(othersFolder, seed, "drive_c/users/root/AppData"); },
             "drive_c/users/root/AppData", "是指向前缀之外的链接", ""},
            {"the seed named through another user's link",
             [&](const QString &seed) {
                 const QByteArray named = QFile::encodeName(seed + QStringLiteral("-named"));
                 return QFile::link(seed, QFile::decodeName(named)) && ::lchown(named.constData(), unusedId, unusedId) == 0;
             },
             "", "属于其他用户", "-named"},
            {"the seed of another user", [&](const QString &seed) { return ::chown(QFile::encodeName(seed).constData(), unusedId, unusedId) == 0; },
             ".", "属于其他用户", ""},
            {"user.reg writable by all", [&](const QString &seed) { return ::chmod(path(seed, "user.reg").constData(), 0666) == 0; },
             "user.reg", "其他用户可写", ""},
            {"a FIFO", [&](const QString &seed) { return ::mkfifo(path(seed, "drive_c/pipe").constData(), 0600) == 0; }, "drive_c/pipe",
             "不是普通文件", ""},
            {"only the mark",
             [&](const QString &seed) {
                 return QFile::remove(seed + QStringLiteral("/system.reg")) && QFile::remove(seed + QStringLiteral("/user.reg"))
                        && QDir(seed + QStringLiteral("/drive_c")).removeRecursively()
                        && QDir(seed + QStringLiteral("/dosdevices")).removeRecursively();
             },
             "system.reg", "不存在", ""},
            {"the mark a link",
             [&](const QString &seed) {
                 const QString mark = seed + QLatin1String(markName);
                 return QFile::rename(mark, seed + QStringLiteral("/drive_c/mark")) && QFile::link(QStringLiteral("drive_c/mark"), mark);
             },
             markName + 1, "是一个链接", ""},
            // Taken: the seed's drive is never copied.
            {"the drive c: in another user's folder",
             [&](const QString &seed) { return QFile::remove(seed + QStringLiteral("/dosdevices/c:")) && link(othersFolder, seed, "dosdevices/c:"); },
             "", "", ""},
        };
        int setUps = 0;
        int boots = 1;
        for (const auto &row : rows) {
            const QString seed = dir.filePath(QStringLiteral("seed-%1").arg(setUps));
            QVERIFY(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), sound, seed}) == 0);
            QVERIFY2(row.spoil(seed), row.name);
            const QString named = seed + QLatin1String(row.through);
            qputenv("NARVO_WINEPREFIX_SEED", QFile::encodeName(named));
            const QString prefix = dir.filePath(QStringLiteral("prefix-%1").arg(setUps++));
            qputenv("NARVO_WINEPREFIX", QFile::encodeName(prefix));
            QString failure;
            QString notice;
            QVERIFY2(prepareProgramHost(&failure, &notice), qPrintable(failure));
            const QString file = QString::fromUtf8(row.file);
            const QString reason = QString::fromUtf8(row.reason);
            const bool taken = reason.isEmpty();
            boots += taken ? 0 : 1;
            QFile calls(log);
            QVERIFY(calls.open(QIODevice::ReadOnly));
            QVERIFY2(calls.readAll().count("wineboot -i") == boots, row.name);
            const QString refused = file == QLatin1String(".") ? seed : seed + QLatin1Char('/') + file;
            const QString expected = taken                ? QString()
                                     : *row.through != 0 ? QStringLiteral("预备的 Wine 前缀 %1 所在路径上的 %1 %2，已拒绝该前缀，改由 Wine 自行设置").arg(named, reason)
                                                         : QStringLiteral("预备的 Wine 前缀中 %1 %2，已拒绝该前缀，改由 Wine 自行设置").arg(refused, reason);
            QVERIFY2(notice == expected, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(row.name), notice)));
            QVERIFY2(QFileInfo::exists(prefix + QStringLiteral("/drive_c/windows")) == taken, row.name);
            if (taken)
                QCOMPARE(QFileInfo(prefix + QStringLiteral("/dosdevices/c:")).symLinkTarget(), prefix + QStringLiteral("/drive_c"));
            QVERIFY2(listing(outside) + listing(othersFolder) == outsideBefore, row.name);
        }
    }

    // A copy that fails says why on a line of its own, leaves nothing of itself, and the prefix is
    // Wine's own set-up.
    void failedCopySaysSo()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString log = dir.filePath(QStringLiteral("calls.log"));
        standInTools(dir.filePath(QStringLiteral("tools")), log);
        const QString seed = dir.filePath(QStringLiteral("seed"));
        makeSeed(seed);
        // A user's folder whose name the file system cannot hold.
        const auto restore = seedForUser(seed, QByteArray(300, 'u'));
        const QString prefix = dir.filePath(QStringLiteral("prefix"));
        qputenv("NARVO_WINEPREFIX", QFile::encodeName(prefix));
        QString failure;
        QString notice;
        QVERIFY2(prepareProgramHost(&failure, &notice), qPrintable(failure));
        QVERIFY2(notice.startsWith(QStringLiteral("预备的 Wine 前缀 %1 未能复制（无法建立 %2.copy/drive_c/users/uuu").arg(seed, prefix))
                     && notice.endsWith(QStringLiteral("），改由 Wine 自行设置")) && !notice.contains(QLatin1Char('\n')),
                 qPrintable(notice));
        QVERIFY(!QFileInfo::exists(prefix + QStringLiteral(".copy")));
        QFile calls(log);
        QVERIFY(calls.open(QIODevice::ReadOnly));
        QCOMPARE(calls.readAll().count("wineboot -i"), 2);
    }

    // The prefix's mark is written once the copy is whole: a run that comes while the copy is made
    // (here a copy that pauses once all is copied) waits for it, and never sees the mark of a
    // prefix without its drives or its DLLs.
    void runDuringTheCopyWaitsForIt()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        standInTools(dir.filePath(QStringLiteral("tools")), dir.filePath(QStringLiteral("calls.log")));
        const QString seed = dir.filePath(QStringLiteral("seed"));
        makeSeed(seed);
        const QString slowCopy = dir.filePath(QStringLiteral("slow"));
        QVERIFY(QDir().mkpath(slowCopy));
        const QString copied = dir.filePath(QStringLiteral("copied"));
        const QString resumed = dir.filePath(QStringLiteral("resumed"));
        TestFiles::write(slowCopy + QStringLiteral("/cp"),
                         QStringLiteral("#!/bin/sh\n/bin/cp \"$@\" || exit $?\ntouch '%1'\nsleep 2\ntouch '%2'\n").arg(copied, resumed));
        QVERIFY(QFile::setPermissions(slowCopy + QStringLiteral("/cp"), QFile::ReadOwner | QFile::ExeOwner));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(slowCopy) + ':' + path);
        qputenv("NARVO_WINEPREFIX_SEED", QFile::encodeName(seed));
        const auto restore = qScopeGuard([path] {
            qunsetenv("NARVO_WINEPREFIX_SEED");
            qputenv("PATH", path);
        });
        const QString prefix = dir.filePath(QStringLiteral("prefix"));
        qputenv("NARVO_WINEPREFIX", QFile::encodeName(prefix));

        std::atomic<bool> firstDone{false};
        bool firstPrepared = false;
        QString firstFailure;
        std::thread first([&] {
            firstPrepared = prepareProgramHost(&firstFailure);
            firstDone = true;
        });
        QStringList marksTooSoon;
        std::thread watcher([&] {
            while (!firstDone) {
                if (QFileInfo::exists(prefix + QLatin1String(markName))
                    && (!QFileInfo(prefix + QStringLiteral("/dosdevices/c:")).isSymLink()
                        || !QFileInfo::exists(prefix + QStringLiteral("/drive_c/windows/system32/kernel32.dll"))))
                    marksTooSoon.append(QDir(prefix).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(QLatin1Char(' ')));
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(copied) || firstDone, TestTime::soon());
        QString failure;
        const bool prepared = prepareProgramHost(&failure);
        const bool waited = QFileInfo::exists(resumed);
        const bool whole = QFileInfo::exists(prefix + QStringLiteral("/drive_c/windows/system32/kernel32.dll"))
                           && QFileInfo(prefix + QStringLiteral("/dosdevices/z:")).isSymLink();
        first.join();
        watcher.join();
        QVERIFY2(firstPrepared && prepared, qPrintable(firstFailure + failure));
        QVERIFY(waited && whole);
        QVERIFY2(marksTooSoon.isEmpty(), qPrintable(marksTooSoon.join(QLatin1Char('\n'))));
    }

    // A lock of the prefix that is a FIFO or a link is no lock: it is removed (the link itself)
    // and the preparation goes on; one that cannot be removed fails it at once.
    void oddPrefixLocks()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        standInTools(dir.filePath(QStringLiteral("tools")), dir.filePath(QStringLiteral("calls.log")));
        const QString target = dir.filePath(QStringLiteral("target"));
        QFile keep(target);
        QVERIFY(keep.open(QIODevice::WriteOnly) && keep.write("keep") == 4);
        keep.close();
        const struct
        {
            const char *name;
            std::function<bool(const QString &)> make;
            bool prepared;
        } rows[] = {
            {"fifo", [](const QString &lock) { return ::mkfifo(QFile::encodeName(lock).constData(), 0600) == 0; }, true},
            {"link", [&](const QString &lock) { return QFile::link(target, lock); }, true},
            {"folder", [](const QString &lock) { return QDir().mkdir(lock); }, false},
        };
        for (const auto &row : rows) {
            const QString prefix = dir.filePath(QLatin1String(row.name));
            QVERIFY(row.make(prefix + QStringLiteral(".lock")));
            qputenv("NARVO_WINEPREFIX", QFile::encodeName(prefix));
            QString failure;
            QCOMPARE(prepareProgramHost(&failure), row.prepared);
            QVERIFY2(row.prepared == failure.isEmpty(), qPrintable(failure));
            QVERIFY(QFileInfo(target).isFile() && QFileInfo(target).size() == 4);
        }
    }

    // A lock file that nobody holds is taken over at once, with a line that says so: empty, not
    // naming a process, naming one that ended, one that runs another program, or a live one that
    // does not hold it. One made a moment ago may still be being written: it is waited for a
    // second. A live holder is waited for, and so is a file of another host.
    void deadPrefixLocks()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        standInTools(dir.filePath(QStringLiteral("tools")), dir.filePath(QStringLiteral("calls.log")));
        const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
        const QByteArray program = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
        const struct
        {
            const char *name;
            QByteArray content;
            int age;          // seconds since it was written
            bool held;        // by a QLockFile of this process, as a preparation holds it
            QByteArray said;  // why it was taken over; empty: waited for until the wait stopped
        } rows[] = {
            {"empty", "", 60, false, "是空文件"},
            {"no number", "Narvodesk\n", 60, false, "未写明进程号"},
            {"a process that ended", "999999999\nnarvodesk\n\n", 60, false, "所写的进程 999999999 已结束"},
            {"a process of another program", self + "\nno-such-program\n\n", 60, false, "所写的进程 " + self + " 运行的是另一个程序（" + QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + "）"},
            // A live process of this very program, which would hold the lock of the system had it made the file.
            {"a live process that does not hold it", self + "\n" + program + "\n\n", 60, false, "所写的进程 " + self + "（" + program + "）没有锁住它"},
            {"a process of another host", self + "\n" + program + "\nanother-host-of-the-tests\n", 60, false, ""},
            {"empty and new", "", 0, false, "是空文件"},
            {"held", "", 0, true, ""},
        };
        for (const auto &row : rows) {
            const QString prefix = dir.filePath(QLatin1String(row.name));
            const QString lockPath = prefix + QStringLiteral(".lock");
            QLockFile holder(lockPath);
            if (row.held) {
                QVERIFY(holder.tryLock(0));
            } else {
                QFile lock(lockPath);
                QVERIFY(lock.open(QIODevice::WriteOnly) && lock.write(row.content) == row.content.size() && lock.flush());
                QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-row.age), QFileDevice::FileModificationTime));
            }
            qputenv("NARVO_WINEPREFIX", QFile::encodeName(prefix));
            int waits = 0;
            QString failure;
            QString notice;
            const bool waitedFor = row.said.isEmpty();
            const int patience = waitedFor ? 8 : 50;
            const bool prepared = prepareProgramHost(&failure, &notice, [&](const QString &) { return ++waits < patience; });
            const QString said = QString::fromUtf8(row.said);
            QVERIFY2(prepared == !said.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(row.name), failure)));
            if (said.isEmpty()) {
                QCOMPARE(failure, QStringLiteral("已停止等待 %1").arg(lockPath));
                QCOMPARE(waits, patience);
                continue;
            }
            QCOMPARE(notice, QStringLiteral("运行程序的 Wine 环境的锁文件 %1 %2，没有进程持有它，已接管").arg(lockPath, said));
            QVERIFY2((waits > 0) == (row.age == 0), row.name);
            QVERIFY(QFileInfo::exists(prefix + QLatin1String(markName)));
        }
    }

    // Wine is started ahead of the first run in the background, once a process (each case is a
    // process of its own, aheadCase): the server as a run keeps it, then `wine cmd /c exit` at low
    // priority; for a ready prefix as the process starts, for one being prepared the moment the
    // preparation ends (here one that takes a fifth of a second, asked for as a project opens
    // meanwhile); none once a run has begun, and a run that comes while it is under way shares its
    // server. One server throughout.
    void startedAheadOnceAProcess_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<bool>("ahead");  // a start ahead is made
        QTest::newRow("ready prefix") << QStringLiteral("ready") << true << true;
        QTest::newRow("prefix being prepared") << QStringLiteral("prepared") << false << true;
        QTest::newRow("run during the preparation") << QStringLiteral("run during the preparation") << false << false;
        QTest::newRow("run during the start ahead") << QStringLiteral("run during the start ahead") << true << true;
    }
    void startedAheadOnceAProcess()
    {
        QFETCH(QString, scene);
        QFETCH(bool, ready);
        QFETCH(bool, ahead);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString log = dir.filePath(QStringLiteral("calls.log"));
        const QString tools = dir.filePath(QStringLiteral("tools"));
        standInTools(tools, log);
        const auto endServers = qScopeGuard([&] { StandInWine::endServers(tools); });
        const QString prefix = dir.filePath(QStringLiteral("prefix"));
        qputenv("NARVO_WINEPREFIX", QFile::encodeName(prefix));
        if (ready) {
            QVERIFY(QDir().mkpath(prefix));
            QFile mark(prefix + QLatin1String(markName));
            QVERIFY(mark.open(QIODevice::WriteOnly));
        }
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("AHEAD_LOG"), log);
        environment.insert(QStringLiteral("NARVO_WINEPREFIX_SEED"), dir.filePath(QStringLiteral("none")));
        if (scene == QLatin1String("run during the start ahead"))
            environment.insert(QStringLiteral("STANDIN_WINE_START"), QStringLiteral("3"));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(QCoreApplication::applicationFilePath(), {QLatin1String(aheadCaseArgument), scene});
        QVERIFY(process.waitForFinished(TestTime::soon()));
        QCOMPARE(process.exitCode(), 0);
        const QStringList calls = StandInWine::calls(log);
        const QString said = calls.join(QLatin1Char('\n'));
        QCOMPARE(calls.filter(QStringLiteral("wine cmd /c exit")),
                 ahead ? QStringList{QStringLiteral("wine cmd /c exit (nice %1)").arg(qMin(19, ::nice(0) + 10))} : QStringList());
        // The server started once, for ten minutes, and never by a wine that found none.
        QVERIFY2(calls.filter(QStringLiteral("server started")) == QStringList{QStringLiteral("server started -p600")}, qPrintable(said));
        const qint64 began = StandInWine::timeOf(log, QStringLiteral("wineserver -p600"));
        if (scene == QLatin1String("ready")) {
            QVERIFY2(calls.indexOf(QStringLiteral("wineserver -p600")) == calls.indexOf(QStringLiteral("start-up")) + 1, qPrintable(said));
        } else if (scene == QLatin1String("prepared")) {
            // Right after, where a look every few seconds would come seconds later.
            const qint64 prepared = StandInWine::timeOf(log, QStringLiteral("prepared"));
            QVERIFY2(prepared > 0 && began >= prepared && began - prepared < 1500, qPrintable(said));
        } else if (scene == QLatin1String("run during the start ahead")) {
            // It shares the start ahead's server, and the start of Wine under way in it.
            const qint64 launched = StandInWine::timeOf(log, QStringLiteral("launched"));
            QVERIFY2(launched >= StandInWine::timeOf(log, QStringLiteral("server started")), qPrintable(said));
            QVERIFY2(launched < StandInWine::timeOf(log, QStringLiteral("wine started")), qPrintable(said));
        }
    }

public:
    static constexpr const char *aheadCaseArgument = "--ahead-case";
    static constexpr const char *preparationArgument = "--stand-in-preparation";
    static constexpr const char *markName = "/.narvo-prefix-complete-3";

private:
    // A user (uid and gid) this machine does not have.
    static constexpr uint unusedId = 65533;

    // A prepared prefix at folder as the set-up makes it (with the stand-in tools), with the
    // registry, the drive and the drive's link that Wine's own set-up would have made.
    static void makeSeed(const QString &folder)
    {
        qputenv("NARVO_WINEPREFIX", QFile::encodeName(folder));
        QString failure;
        QVERIFY2(prepareProgramHost(&failure), qPrintable(failure));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/drive_c/windows/system32")) && QDir().mkpath(folder + QStringLiteral("/dosdevices")));
        QVERIFY(QFile::link(QStringLiteral("../drive_c"), folder + QStringLiteral("/dosdevices/c:")));
        for (const char *name : {"/system.reg", "/user.reg", "/drive_c/windows/system32/kernel32.dll"}) {
            QFile file(folder + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("WINE") == 4);
        }
    }

    static void standInTools(const QString &tools, const QString &log)
    {
        StandInWine::install(tools, log);
        QVERIFY(!QTest::currentTestFailed());
    }
};

// A line of the stand-ins' log (AHEAD_LOG), with its time.
static void logLine(const char *line)
{
    QFile log(qEnvironmentVariable("AHEAD_LOG"));
    if (log.open(QIODevice::Append))
        log.write(QByteArray(line) + " @" + QByteArray::number(QDateTime::currentMSecsSinceEpoch() / 1000.0, 'f', 3) + '\n');
}

// The preparation, standing in for the environment's: the prefix made, under its lock, in a fifth
// of a second.
static int standInPreparation()
{
    const QString prefix = qEnvironmentVariable("NARVO_WINEPREFIX");
    QLockFile lock(prefix + QStringLiteral(".lock"));
    if (!lock.tryLock(0))
        return 1;
    logLine("preparation began");
    QThread::msleep(200);
    QDir().mkpath(prefix);
    QFile mark(prefix + QLatin1String(TestProgramHost::markName));
    if (!mark.open(QIODevice::WriteOnly))
        return 1;
    mark.close();
    logLine("prepared");
    return 0;
}

// One process of the environment, as startedAheadOnceAProcess names it: readied as it starts, then
// what the case does; it ends once the start ahead (if any) is done.
static int aheadCase(const QString &scene)
{
    const auto logged = [](const char *line) {
        QFile log(qEnvironmentVariable("AHEAD_LOG"));
        return log.open(QIODevice::ReadOnly) && log.readAll().contains(line);
    };
    const QStringList preparation{QLatin1String(TestProgramHost::preparationArgument)};
    const QString exe = QDir::temp().filePath(QStringLiteral("no-program.exe"));
    logLine("start-up");
    if (scene == QLatin1String("ready")) {
        readyProgramHost(QCoreApplication::applicationFilePath(), preparation, true);
        if (!QTest::qWaitFor([&] { return logged("wine started"); }, TestTime::soon()))
            return 1;
        // A project opened later: no second start ahead.
        startProgramHostAhead();
    } else if (scene == QLatin1String("prepared")) {
        readyProgramHost(QCoreApplication::applicationFilePath(), preparation, false);
        // A project opened while the prefix is prepared.
        startProgramHostAhead();
        if (!QTest::qWaitFor([&] { return logged("wine started"); }, TestTime::soon()))
            return 1;
    } else if (scene == QLatin1String("run during the preparation")) {
        readyProgramHost(QCoreApplication::applicationFilePath(), preparation, true);
        if (!QTest::qWaitFor([&] { return logged("preparation began"); }, TestTime::soon()))
            return 1;
        const ProgramLaunch launch = programLaunch(exe);
        if (!launch.failure.isEmpty())
            return 1;
        // Time enough for a start ahead that would come.
        QTest::qWait(TestTime::quiet());
    } else if (scene == QLatin1String("run during the start ahead")) {
        readyProgramHost(QCoreApplication::applicationFilePath(), preparation, true);
        if (!QTest::qWaitFor([&] { return logged("wineserver -p600"); }, TestTime::soon()))
            return 1;
        const ProgramLaunch launch = programLaunch(exe);
        logLine("launched");
        if (!launch.failure.isEmpty() || !QTest::qWaitFor([&] { return logged("wine started"); }, TestTime::soon()))
            return 1;
    }
    return 0;
}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], TestProgramHost::preparationArgument) == 0)
        return standInPreparation();
    if (argc == 3 && qstrcmp(argv[1], TestProgramHost::aheadCaseArgument) == 0)
        return aheadCase(QString::fromLocal8Bit(argv[2]));
    TestProgramHost test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_programhost.moc"
