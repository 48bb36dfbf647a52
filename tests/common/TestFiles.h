#pragma once

// Files that tests make on the fly: the folders on the way are made first; a file that cannot be
// written fails the test that asked for it.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace TestFiles {

inline void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

inline void write(const QString &path, const QString &text)
{
    write(path, text.toUtf8());
}

inline void write(const QString &path, const char *utf8)
{
    write(path, QByteArray(utf8));
}

} // namespace TestFiles
