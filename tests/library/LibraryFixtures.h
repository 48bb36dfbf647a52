#pragma once

#include "TestFiles.h"

// Module folders written on the fly, each holding exactly the files a test needs.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

namespace LibraryFixtures {

// JSON text written with single quotes, which become double quotes: fixtures stay readable
// without escapes (raw string literals would do, but moc misreads some of them).
inline QByteArray json(const char *text)
{
    return QByteArray(text).replace('\'', '"');
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    TestFiles::write(path, bytes);
}

inline void writeText(const QString &path, const QString &text)
{
    writeFile(path, text.toUtf8());
}

// A module folder with library.json naming the module, and commands.json when given.
inline void writeModule(const QString &folder, const QString &name, const QString &commandsJson = QString())
{
    writeText(folder + QStringLiteral("/library.json"), QStringLiteral("{\"name\": \"%1\"}").arg(name));
    if (!commandsJson.isNull())
        writeText(folder + QStringLiteral("/commands.json"), commandsJson);
}

} // namespace LibraryFixtures
