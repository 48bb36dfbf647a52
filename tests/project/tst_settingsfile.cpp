// The settings file written whole or not at all: on a full disk it keeps what it held, and the
// same store saves again once the disk has room.

#include "FullDisk.h"
#include "SettingsFile.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>

class TestSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    void fullDiskKeepsTheOldSettings()
    {
        QTemporaryDir dir;
        FullDisk disk(dir.path());
        // QSettings writes its file itself, so no failing write can stand in: the file system
        // of the test's own must be there (tmpfs, mounted as root or in a user namespace).
        QVERIFY2(disk.realDisk(), "no file system of the test's own could be mounted");
        const QString path = dir.filePath(QStringLiteral("设置.conf"));
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Editor/fontSize"), 12);
        settings.setValue(QStringLiteral("Editor/fontFamily"), QStringLiteral("宋体"));
        QString error;
        QVERIFY2(NQ::syncSettingsFile(settings, &error), qPrintable(error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray old = file.readAll();
        file.close();
        QVERIFY(old.contains("fontSize=12"));
        const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);

        QVERIFY(disk.fill());
        settings.setValue(QStringLiteral("Editor/fontSize"), 14);
        QVERIFY(!NQ::syncSettingsFile(settings, &error));
        QVERIFY2(error.startsWith(path) && error.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))), qPrintable(error));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
        QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        left.removeAll(QStringLiteral(".filler"));
        QCOMPARE(left.join(QLatin1Char(' ')), files.join(QLatin1Char(' ')));

        // The store keeps the error of the failed write for ever: it must not fail this one.
        QVERIFY(disk.free());
        QVERIFY2(NQ::syncSettingsFile(settings, &error), qPrintable(error));
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("fontSize=14"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), files);
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
