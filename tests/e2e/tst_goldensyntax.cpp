#include "EndToEnd.h"
#include "TestPlaces.h"
#include "TestTime.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Every generator golden case that translates without errors and passes the checks is a whole
// program that compiles: its C++, with the runtime foundation and the module runtimes it uses,
// passes -fsyntax-only with the MinGW cross compiler. The golden files name only the lines that
// matter; this checks the rest. Cases the checks refuse on purpose are listed in
// golden_refused.txt, so a case never drops out of this test unnoticed.
namespace {

QStringList refusedCases()
{
    QFile file(QStringLiteral(CASES_DIR "/golden_refused.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList cases;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1Char('#')))
            cases << line.trimmed();
    }
    return cases;
}

// Cases with generator errors are no programs; cases with designed windows (NAME.windows.json)
// are parts of windowed programs, which narvoc gen does not write from a source file alone.
bool isWholeProgramCase(const QDir &dir, const QString &base)
{
    return !QFileInfo::exists(dir.filePath(base + QStringLiteral(".errors")))
           && !QFileInfo::exists(dir.filePath(base + QStringLiteral(".windows.json")));
}

} // namespace

class TestGoldenSyntax : public QObject
{
    Q_OBJECT

private slots:
    void goldenCases_data()
    {
        QTest::addColumn<QString>("source");
        const QDir root(QStringLiteral(GENERATOR_CASES_DIR));
        for (const QString &group : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QDir dir(root.filePath(group));
            for (const QString &name : dir.entryList({QStringLiteral("*.nc")}, QDir::Files, QDir::Name)) {
                const QString base = QFileInfo(name).completeBaseName();
                if (isWholeProgramCase(dir, base))
                    QTest::newRow(qPrintable(group + QLatin1Char('/') + base)) << dir.filePath(name);
            }
        }
    }
    void goldenCases()
    {
        QFETCH(QString, source);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        // Alone in a folder: the folder of a file is its project, and the cases beside it declare
        // classes of their own.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString copy = folder.filePath(QFileInfo(source).fileName());
        QVERIFY(QFile::copy(source, copy));

        QProcess check;
        check.start(TestPlaces::narvoc(), {QStringLiteral("check"), copy});
        QVERIFY(check.waitForFinished(TestTime::toolRun()));
        const bool refused = check.exitCode() != 0;
        QVERIFY2(refused == refusedCases().contains(tag),
                 qPrintable(refused ? QStringLiteral("the checks refuse it and golden_refused.txt does not list it:\n")
                                          + QString::fromUtf8(check.readAllStandardOutput())
                                    : QStringLiteral("golden_refused.txt lists it, but the checks accept it")));
        if (refused)
            return;

        QString cpp;
        QStringList libraries;
        QString failure;
        QVERIFY2(EndToEnd::generateProgram(copy, &cpp, &libraries, &failure), qPrintable(failure));
        const QString name = QStringLiteral("golden_") + QString(tag).replace(QLatin1Char('/'), QLatin1Char('_'));
        QVERIFY2(EndToEnd::checkSyntax(cpp, name, EndToEnd::Target::X64, &failure), qPrintable(failure));
    }
};

QTEST_GUILESS_MAIN(TestGoldenSyntax)
#include "tst_goldensyntax.moc"
