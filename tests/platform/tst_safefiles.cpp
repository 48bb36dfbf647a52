// Files written into folders from outside: nothing through a link, and a file that already holds
// the bytes is left as it was.

#include "FullDisk.h"
#include "SafeFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

class TestSafeFiles : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

private slots:
    // The same bytes leave the file untouched (its old time stays); other bytes replace it.
    void writeIfChangedWritesOnlyChanges()
    {
        const QString path = m_dir.filePath(QStringLiteral("unit.cpp"));
        QVERIFY(SafeFiles::writeIfChanged(path, "int a;\n"));
        const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-3);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        QVERIFY(SafeFiles::writeIfChanged(path, "int a;\n"));
        QCOMPARE(QFileInfo(path).lastModified().toUTC().toSecsSinceEpoch(), old.toSecsSinceEpoch());
        // A longer file that starts with the bytes is not the same.
        QVERIFY(SafeFiles::writeIfChanged(path, "int a"));
        QCOMPARE(read(path), QByteArray("int a"));
        QVERIFY(QFileInfo(path).lastModified().toUTC() > old.addDays(1));
    }

    // A link is refused even when what it points to holds the bytes, and its target keeps them.
    void writeIfChangedRefusesLinks()
    {
        const QString target = m_dir.filePath(QStringLiteral("outside.txt"));
        const QString link = m_dir.filePath(QStringLiteral("link.txt"));
        QVERIFY(SafeFiles::write(target, "same\n"));
        QVERIFY(QFile::link(target, link));
        QVERIFY(!SafeFiles::writeIfChanged(link, "same\n"));
        QVERIFY(!SafeFiles::writeIfChanged(link, "other\n"));
        QCOMPARE(read(target), QByteArray("same\n"));
    }

    // On a full disk a write fails and the file keeps its bytes, also when appended to.
    void fullDiskKeepsTheOldFile()
    {
        QTemporaryDir dir;
        FullDisk disk(dir.path());
        const QString path = dir.filePath(QStringLiteral("record.sum"));
        QVERIFY(SafeFiles::write(path, "old\n"));
        QVERIFY(disk.fill());
        QVERIFY(!SafeFiles::write(path, "new\n"));
        QVERIFY(!SafeFiles::write(path, "more\n", QIODevice::Append));
        QVERIFY(!SafeFiles::writeIfChanged(path, "new\n"));
        QCOMPARE(read(path), QByteArray("old\n"));
        QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        left.removeAll(QStringLiteral(".filler"));
        QCOMPARE(left, QStringList{QStringLiteral("record.sum")});
    }
};

QTEST_GUILESS_MAIN(TestSafeFiles)
#include "tst_safefiles.moc"
