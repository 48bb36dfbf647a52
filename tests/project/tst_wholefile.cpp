// The whole-file writer as the one guard of what it writes: whatever stands at the name (a link, a
// FIFO, a link swapped in by another process while saves go on) is replaced and never written
// through; the folders of a loaded project swapped for links are refused; a write that stops part
// way gives the system's reason.

#include "FullDisk.h"
#include "ProjectCreation.h"
#include "ProjectManager.h"
#include "TestFiles.h"
#include "WholeFile.h"

#include <QDirIterator>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Every file below folder, links not followed, with its bytes (a link: where it points).
QMap<QString, QByteArray> filesBelow(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        files.insert(info.filePath(), info.isSymLink() ? "-> " + QFile::encodeName(info.symLinkTarget())
                                      : info.isFile()  ? readBytes(info.filePath())
                                                       : QByteArray("<folder>"));
    }
    return files;
}

void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        TestFiles::write(to + path.mid(from.size()), readBytes(path));
    }
}

#ifdef Q_OS_UNIX
bool isPlainFile(const QString &path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}
#endif

} // namespace

class TestWholeFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_settings;

private slots:
    void initTestCase()
    {
        // The project manager's recent list goes to a settings file of the test.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    }

#ifdef NARVO_TEST_POSIX_LINKS
    // A link or a FIFO at the name is replaced by the new file: what a link points to keeps its
    // bytes (or is not made), and a FIFO nobody reads does not stop the save.
    void replacesWhatStandsAtTheName_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to a file outside") << "link";
        QTest::newRow("link to a file not there yet") << "dangling";
        QTest::newRow("FIFO") << "fifo";
    }
    void replacesWhatStandsAtTheName()
    {
        QFETCH(QString, kind);
        QTemporaryDir project;
        QTemporaryDir outside;
        const QString name = project.filePath(QStringLiteral("main.nc"));
        const QString target = outside.filePath(QStringLiteral("passwd"));
        if (kind == QLatin1String("fifo")) {
            QVERIFY(::mkfifo(QFile::encodeName(name).constData(), 0600) == 0);
        } else {
            if (kind == QLatin1String("link"))
                TestFiles::write(target, "root:x:0:0\n");
            QVERIFY(QFile::link(target, name));
        }
        const QMap<QString, QByteArray> outsideBefore = filesBelow(outside.path());

        std::atomic<bool> done{false};
        bool written = false;
        QString error;
        std::thread save([&] {
            written = NQ::writeWholeFile(name, "新的内容\n", &error);
            done = true;
        });
        QElapsedTimer waited;
        waited.start();
        while (!done && waited.elapsed() < 10000)
            QThread::msleep(10);
        if (!done) {
            // A writer stuck on the FIFO: a reader lets it go, so the test can say so and end.
            const int reader = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_NONBLOCK);
            save.join();
            ::close(reader);
            QFAIL("the save hung on what stood at the name");
        }
        save.join();
        QVERIFY2(written, qPrintable(error));
        QVERIFY(isPlainFile(name));
        QCOMPARE(readBytes(name), QByteArray("新的内容\n"));
        QCOMPARE(filesBelow(outside.path()), outsideBefore);
        QCOMPARE(QDir(project.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("main.nc")});
    }
#endif

#ifdef NARVO_TEST_NAME_EXCHANGE
    // Another process that may write into the folder swaps the file and a link to a file outside,
    // over and over, while hundreds of saves go through the caller's check and the writer: each
    // save either is refused by the check or writes the folder's file; the file outside never
    // changes.
    void swappingALinkInWhileSavingWritesNothingOutside()
    {
        QTemporaryDir project;
        QTemporaryDir outside;
        const QString file = project.filePath(QStringLiteral("main.nc"));
        const QString link = project.filePath(QStringLiteral("swap"));
        const QString target = outside.filePath(QStringLiteral("shadow"));
        const QByteArray secret = "root:$6$secret:19000:0:99999:7:::\n";
        TestFiles::write(target, secret);
        TestFiles::write(file, "旧的\n");
        QVERIFY(QFile::link(target, link));

        std::atomic<bool> stop{false};
        std::atomic<int> swaps{0};
        std::atomic<int> links{0};
        std::thread swapper([&] {
            const QByteArray a = QFile::encodeName(file);
            const QByteArray b = QFile::encodeName(link);
            const QByteArray to = QFile::encodeName(target);
            struct stat status;
            while (!stop) {
                if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0)
                    ++swaps;
                // A save that replaced the link at the file's name leaves no link: a new one is made.
                if (::lstat(a.constData(), &status) == 0 && !S_ISLNK(status.st_mode)
                    && ::lstat(b.constData(), &status) == 0 && !S_ISLNK(status.st_mode)) {
                    ::unlink(b.constData());
                    if (::symlink(to.constData(), b.constData()) == 0)
                        ++links;
                }
            }
        });
        int saves = 0;
        int refusals = 0;
        int outsideWritten = 0;
        QStringList otherFailures;
        const int rounds = 300;
        for (int round = 0; round < rounds; ++round) {
            QString error;
            if (NQ::writeTextFile(file, QStringLiteral("第 %1 次保存\n").arg(round), &error))
                ++saves;
            else if (error.endsWith(QStringLiteral("：不是普通文件或是链接")))
                ++refusals;
            else
                otherFailures.append(error);
            if (readBytes(target) != secret || !QFileInfo(target).isFile() || QFileInfo(target).isSymLink()) {
                ++outsideWritten;
                QFile::remove(target);
                TestFiles::write(target, secret);
            }
        }
        stop = true;
        swapper.join();
        qInfo("%d saves against %d swaps and %d new links: %d written, %d refused, %d files outside written", rounds,
              int(swaps), int(links), saves, refusals, outsideWritten);
        QCOMPARE(outsideWritten, 0);
        QVERIFY2(otherFailures.isEmpty(), qPrintable(otherFailures.join(QLatin1Char('\n'))));
        QVERIFY(swaps > rounds);
        QCOMPARE(saves + refusals, rounds);
        QVERIFY(saves > 0 && refusals > 0);
        QCOMPARE(filesBelow(outside.path()).keys(), QStringList{target});
    }
#endif

#ifdef NARVO_TEST_POSIX_LINKS
    // After a project is loaded, its folder or a folder below it is swapped for a link to a copy
    // elsewhere: every save of the project's files is refused with a message that names the
    // folder, and nothing is written, neither through the link nor beside it.
    void foldersSwappedForLinksAfterLoadingAreRefused_data()
    {
        QTest::addColumn<QString>("swapped");
        QTest::addColumn<QString>("save");
        QTest::newRow("project folder, code file") << "" << "code";
        QTest::newRow("project folder, project file") << "" << "project";
        QTest::newRow("source folder, code file") << "source" << "code";
        QTest::newRow("source folder, new code file") << "source" << "new";
        QTest::newRow("ui folder, design file") << "ui" << "design";
    }
    void foldersSwappedForLinksAfterLoadingAreRefused()
    {
        QFETCH(QString, swapped);
        QFETCH(QString, save);
        QTemporaryDir root;
        NQ::ProjectInfo info;
        info.name = QStringLiteral("演示");
        info.projectDir = root.filePath(QStringLiteral("演示"));
        info.uiBackend = QStringLiteral("nqwin");
        ProjectManager manager;
        QVERIFY(manager.createProject(info));
        const QString projectDir = manager.currentProject().projectDir;

        const QString folder = swapped.isEmpty() ? projectDir : projectDir + QLatin1Char('/') + swapped;
        const QString elsewhere = root.filePath(QStringLiteral("elsewhere"));
        copyFolder(folder, elsewhere);
        QVERIFY(QDir().rename(folder, folder + QStringLiteral(".away")));
        QVERIFY(QFile::link(elsewhere, folder));
        const QMap<QString, QByteArray> before = filesBelow(root.path());

        QSignalSpy errors(&manager, &ProjectManager::errorOccurred);
        QString error;
        bool written = true;
        if (save == QLatin1String("code")) {
            written = NQ::writeTextFile(projectDir + QStringLiteral("/source/main.nc"), QStringLiteral("改\n"), &error);
        } else if (save == QLatin1String("new")) {
            written = NQ::writeNewTextFile(projectDir + QStringLiteral("/source/新窗口.nc"), QStringLiteral("新\n"), &error);
        } else if (save == QLatin1String("design")) {
            written = NQ::writeWholeFile(projectDir + QStringLiteral("/ui/主窗口.nqwin"), "{}\n", &error);
        } else {
            written = manager.saveProject() == NQ::SaveOutcome::Saved;
            error = errors.isEmpty() ? QString() : errors.first().first().toString();
        }
        QVERIFY(!written);
        QVERIFY2(error.contains(folder + QStringLiteral(" 已不是载入工程时的文件夹")), qPrintable(error));
        QCOMPARE(filesBelow(root.path()), before);
    }
#endif

    // A project loaded through a link to its folder saves into the folder the link named then.
    void projectLoadedThroughALinkSavesThere()
    {
        QTemporaryDir root;
        NQ::ProjectInfo info;
        info.name = QStringLiteral("演示");
        info.projectDir = root.filePath(QStringLiteral("真的/演示"));
        info.uiBackend = QStringLiteral("win32");
        QVERIFY(ProjectManager().createProject(info));
        QVERIFY(QFile::link(root.filePath(QStringLiteral("真的")), root.filePath(QStringLiteral("捷径"))));
        ProjectManager manager;
        QVERIFY(manager.openProject(root.filePath(QStringLiteral("捷径/演示/演示.nqproj"))));
        QString error;
        QVERIFY2(NQ::writeTextFile(root.filePath(QStringLiteral("捷径/演示/source/main.nc")), QStringLiteral("改\n"), &error),
                 qPrintable(error));
        QCOMPARE(readBytes(root.filePath(QStringLiteral("真的/演示/source/main.nc"))), QByteArray("改\n"));
    }

    // A write that the disk takes only part of: the old file stays and the reason is the system's,
    // not an empty or unknown one.
    void aWriteThatStopsPartWayGivesTheSystemsReason()
    {
        QTemporaryDir dir;
        FullDisk disk(dir.path());
        QVERIFY2(disk.realDisk(), "no file system of the test's own could be mounted");
        const QString path = dir.filePath(QStringLiteral("main.nc"));
        TestFiles::write(path, "旧的\n");
        QVERIFY(disk.fill(40 * 1024));
        QString error;
        QVERIFY(!NQ::writeTextFile(path, QString(250 * 1024, QLatin1Char('x')), &error));
        QCOMPARE(error, QString::fromLocal8Bit(std::strerror(ENOSPC)));
        QCOMPARE(readBytes(path), QByteArray("旧的\n"));
        QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left, QStringList({QStringLiteral(".filler"), QStringLiteral("main.nc")}));
    }
};

QTEST_GUILESS_MAIN(TestWholeFile)
#include "tst_wholefile.moc"
