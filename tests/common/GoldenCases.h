#pragma once

// Data-driven golden tests: a folder of NAME.<input> files, each with NAME.<expected> beside it.
// With NARVO_UPDATE_GOLDEN=1 in the environment a mismatch rewrites the expected file instead of
// failing; read every changed line before committing it.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTest>

namespace GoldenCases {

inline QString readUtf8(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Adds one data row per input file: columns "input" and "expected" (paths).
inline void addRows(const QString &folder, const QString &inputSuffix, const QString &expectedSuffix)
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    const QDir dir(folder);
    const QStringList inputs = dir.entryList({QStringLiteral("*.") + inputSuffix}, QDir::Files, QDir::Name);
    QVERIFY2(!inputs.isEmpty(), qPrintable(QStringLiteral("no cases in ") + folder));
    for (const QString &name : inputs) {
        const QString base = QFileInfo(name).completeBaseName();
        QTest::newRow(qPrintable(base)) << dir.filePath(name)
                                        << dir.filePath(base + QLatin1Char('.') + expectedSuffix);
    }
}

// Compares actual output with the expected file; reports the first differing line.
inline bool matches(const QString &actual, const QString &expectedPath, QString *report)
{
    if (!QFileInfo::exists(expectedPath) && qEnvironmentVariableIsEmpty("NARVO_UPDATE_GOLDEN")) {
        *report = QStringLiteral("missing expected file ") + expectedPath;
        return false;
    }
    const QString expected = readUtf8(expectedPath);
    if (actual == expected)
        return true;
    if (!qEnvironmentVariableIsEmpty("NARVO_UPDATE_GOLDEN")) {
        QFile file(expectedPath);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(actual.toUtf8());
            return true;
        }
    }
    const QStringList a = actual.split(QLatin1Char('\n'));
    const QStringList e = expected.split(QLatin1Char('\n'));
    for (int i = 0; i < qMax(a.size(), e.size()); ++i) {
        const QString al = a.value(i, QStringLiteral("<none>"));
        const QString el = e.value(i, QStringLiteral("<none>"));
        if (al != el) {
            *report = QStringLiteral("line %1\n  expected: %2\n  actual:   %3").arg(i + 1).arg(el, al);
            break;
        }
    }
    return false;
}

} // namespace GoldenCases

#define COMPARE_GOLDEN(actual, expectedPath)                                                                 \
    do {                                                                                                     \
        QString goldenReport_;                                                                               \
        QVERIFY2(GoldenCases::matches((actual), (expectedPath), &goldenReport_), qPrintable(goldenReport_)); \
    } while (false)
