// The program entry: the application's palette and style sheet against their tables, the debug
// log, the centring of the window, the choices made from the command line, and the update runner
// mode of the built program.
#include "DebugLog.h"
#include "NarvodeskApplication.h"
#include "StartupArguments.h"
#include "TestPlaces.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

// One style rule reduced to two strings, so that the real sheet and the expected table can be
// compared field by field.
struct Rule
{
    QString selector;
    QString declarations;
};

// Rules of a style sheet in order, each declaration list normalised to "a: b; c: d".
QList<Rule> parseRules(const QString &sheet)
{
    QList<Rule> rules;
    // Splitting at the closing brace leaves one rule per chunk, and the text after the last brace
    // has no opening one and is skipped. For example, "QLabel { color: red;  border: none; }"
    // becomes the selector QLabel with "color: red; border: none". Nested blocks and comments are
    // not treated specially.
    for (const QString &chunk : sheet.split(QLatin1Char('}'))) {
        const int brace = chunk.indexOf(QLatin1Char('{'));
        if (brace < 0)
            continue;
        QStringList declarations;
        for (const QString &declaration : chunk.mid(brace + 1).split(QLatin1Char(';'))) {
            // Collapses line breaks and indentation to single spaces, so layout does not matter.
            // Spacing around the colon still does: "a:b" and "a: b" remain different.
            const QString simplified = declaration.simplified();
            if (!simplified.isEmpty())
                declarations.append(simplified);
        }
        rules.append({chunk.left(brace).simplified(), declarations.join(QStringLiteral("; "))});
    }
    return rules;
}

// Reads the table with one rule per line, the selector and the declarations separated by a tab.
// Empty lines and lines starting with # are skipped. If the file cannot be opened the list is
// empty, which the count check in styleSheetRulesInOrder reports.
QList<Rule> expectedRules()
{
    QList<Rule> rules;
    QFile file(QStringLiteral(CASES_DIR "/stylesheet.expected"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rules;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QLatin1Char('\t'));
        rules.append({parts.value(0), parts.value(1)});
    }
    return rules;
}

// Opened without text mode, so line ends are compared exactly as they were written. An unreadable
// file gives a null string.
QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// There is no shared state between these tests: each one that needs files makes its own temporary
// folder, and the log is opened and closed within one test.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void paletteRoles()
    {
        const QPalette palette = narvodeskPalette();
        // The active column also serves the inactive group. Disabled differs for two roles, Text
        // and ButtonText, which turn grey.
        const struct
        {
            QPalette::ColorRole role;
            QColor active;
            QColor disabled;
        } rows[] = {
            {QPalette::Window, QColor(53, 53, 53), QColor(53, 53, 53)},
            {QPalette::WindowText, Qt::white, Qt::white},
            {QPalette::Base, QColor(42, 42, 42), QColor(42, 42, 42)},
            {QPalette::AlternateBase, QColor(66, 66, 66), QColor(66, 66, 66)},
            {QPalette::ToolTipBase, QColor(53, 53, 53), QColor(53, 53, 53)},
            {QPalette::ToolTipText, Qt::white, Qt::white},
            {QPalette::Text, Qt::white, QColor(127, 127, 127)},
            {QPalette::Button, QColor(53, 53, 53), QColor(53, 53, 53)},
            {QPalette::ButtonText, Qt::white, QColor(127, 127, 127)},
            {QPalette::BrightText, Qt::red, Qt::red},
            {QPalette::Link, QColor(42, 130, 218), QColor(42, 130, 218)},
            {QPalette::Highlight, QColor(42, 130, 218), QColor(42, 130, 218)},
            {QPalette::HighlightedText, Qt::black, Qt::black},
        };
        for (const auto &row : rows) {
            QCOMPARE(palette.color(QPalette::Active, row.role), row.active);
            QCOMPARE(palette.color(QPalette::Inactive, row.role), row.active);
            QCOMPARE(palette.color(QPalette::Disabled, row.role), row.disabled);
            // Guards against a translucent colour in the palette.
            QCOMPARE(palette.color(QPalette::Active, row.role).alpha(), 255);
        }
    }

    void styleSheetRulesInOrder()
    {
        const QList<Rule> actual = parseRules(narvodeskStyleSheet());
        const QList<Rule> expected = expectedRules();
        // Checks the table itself first, so that a missing or shortened file cannot pass as a
        // match.
        QCOMPARE(expected.size(), 63);
        // Goes over the common length before the sizes are compared, so an inserted or lost rule
        // is reported at the place where the two lists part and not merely as a different count.
        for (int i = 0; i < qMin(actual.size(), expected.size()); ++i) {
            QCOMPARE(actual.at(i).selector, expected.at(i).selector);
            QCOMPARE(actual.at(i).declarations, expected.at(i).declarations);
        }
        QCOMPARE(actual.size(), expected.size());
    }

    void centring()
    {
        // Half of what is left over on each side: (1920 - 1400) / 2 = 260 and (1040 - 900) / 2 =
        // 70. The next case adds the origin of the available area, 100 and 30.
        QCOMPARE(centredTopLeft(QRect(0, 0, 1920, 1040), QSize(1400, 900)), QPoint(260, 70));
        QCOMPARE(centredTopLeft(QRect(100, 30, 1920, 1040), QSize(1400, 900)), QPoint(360, 100));
        // A screen smaller than the window: the halves truncate towards zero.
        QCOMPARE(centredTopLeft(QRect(0, 0, 1001, 801), QSize(1400, 900)), QPoint(-199, -49));
    }

    void logLines()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("NQ_IDE_debug.log"));
        QVERIFY(DebugLog::open(path));
        // The handler is swapped just around the four messages and put back before any comparison,
        // because QTest reports through its own message handler.
        const QtMessageHandler previous = qInstallMessageHandler(DebugLog::messageHandler);
        qWarning("abc");
        // Debug messages are left out of the log, so this one must not show up in the file.
        qDebug("dropped");
        qCritical("crit");
        qInfo("信息 中文");
        qInstallMessageHandler(previous);
        DebugLog::close();
        QCOMPARE(readFile(path), QStringLiteral("WARNING: abc\nCRITICAL: crit\nINFO: 信息 中文\n"));
        // Formatted directly and not sent through qFatal, which would end the test process.
        QCOMPARE(DebugLog::formatLine(QtFatalMsg, QStringLiteral("x")), QStringLiteral("FATAL: x"));

        // A second start appends: the first one's lines stay.
        QVERIFY(DebugLog::open(path));
        DebugLog::messageHandler(QtWarningMsg, QMessageLogContext(), QStringLiteral("second"));
        DebugLog::close();
        QCOMPARE(readFile(path), QStringLiteral("WARNING: abc\nCRITICAL: crit\nINFO: 信息 中文\nWARNING: second\n"));
    }

    void logMovedAsideAtItsCap()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("NQ_IDE_debug.log"));
        {
            // The inner block closes the file, so that its full size is on disk before the log
            // looks at it.
            QFile full(path);
            QVERIFY(full.open(QIODevice::WriteOnly));
            // Exactly the cap, not one byte more: a file that has reached the limit is already
            // moved aside.
            full.write(QByteArray(DebugLog::sizeCap, 'x'));
        }
        QVERIFY(DebugLog::open(path));
        DebugLog::messageHandler(QtWarningMsg, QMessageLogContext(), QStringLiteral("fresh"));
        DebugLog::close();
        QCOMPARE(readFile(path), QStringLiteral("WARNING: fresh\n"));
        // The old content is kept whole under the name with .1 added, while the log starts again
        // with the new line alone.
        QCOMPARE(QFileInfo(path + QStringLiteral(".1")).size(), DebugLog::sizeCap);
    }

    void logRefusesLinks()
    {
        QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("elsewhere"));
        const QString path = folder.filePath(QStringLiteral("NQ_IDE_debug.log"));
        // The link points at a file that does not exist. Had the log followed it, opening or
        // writing would have created the target, which is what the last check looks for.
        QVERIFY(QFile::link(target, path));
        QVERIFY(!DebugLog::open(path));
        // Sent after the failed open: the handler has to cope with having no log and write
        // nothing.
        DebugLog::messageHandler(QtWarningMsg, QMessageLogContext(), QStringLiteral("nowhere"));
        QVERIFY(!QFileInfo::exists(target));
    }

    void logLinesFromTwoThreadsStayWhole()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("NQ_IDE_debug.log"));
        QVERIFY(DebugLog::open(path));
        // Returns a thread that is not started yet and belongs to the caller. The name is captured
        // by value because the thread runs after this lambda has returned.
        const auto writer = [](const QString &name) {
            return QThread::create([name] {
                for (int i = 0; i < 400; ++i)
                    DebugLog::messageHandler(QtWarningMsg, QMessageLogContext(),
                                             QStringLiteral("%1 %2 %3").arg(name).arg(i).arg(QString(40, QLatin1Char('#'))));
            });
        };
        QThread *first = writer(QStringLiteral("one"));
        QThread *second = writer(QStringLiteral("two"));
        first->start();
        second->start();
        // Both threads must have finished before they are deleted, as a running QThread may not be
        // destroyed, and before the log is closed, so that no line is lost.
        first->wait();
        second->wait();
        delete first;
        delete second;
        DebugLog::close();
        const QStringList lines = readFile(path).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 800);
        // Anchored at both ends, so two lines mixed into one, or one line cut short, do not match.
        // Together with the count of 2 x 400 = 800 this shows that nothing was lost or
        // interleaved.
        const QRegularExpression whole(QStringLiteral("^WARNING: (one|two) \\d+ #{40}$"));
        for (const QString &line : lines)
            QVERIFY2(whole.match(line).hasMatch(), qPrintable(line));
    }

    void runnerArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("runner");
        QTest::addColumn<QStringList>("runnerArguments");
        QTest::newRow("three after the option")
            << QStringList{"narvodesk", "--apply-update", "a.zip", "C:/app", "C:/app/narvodesk.exe"} << true
            << QStringList{"a.zip", "C:/app", "C:/app/narvodesk.exe"};
        // Fewer than three values after the option means no runner mode at all, not one with empty
        // fields.
        QTest::newRow("only two after it") << QStringList{"narvodesk", "--apply-update", "a.zip", "C:/app"} << false
                                           << QStringList();
        // The option may stand anywhere in the list. The fourth value, d, is not a number, so it
        // is not taken as a process id and is left out.
        QTest::newRow("option later on") << QStringList{"narvodesk", "x.nc", "--apply-update", "a", "b", "c", "d"}
                                         << true << QStringList{"a", "b", "c"};
        QTest::newRow("process id after them") << QStringList{"narvodesk", "--apply-update", "a", "b", "c", "4711"}
                                               << true << QStringList{"a", "b", "c", "4711"};
        // Once the first option is found, the second is an ordinary value and lands in the place
        // of the install folder.
        QTest::newRow("first one counts") << QStringList{"narvodesk", "--apply-update", "a", "--apply-update", "c"}
                                          << true << QStringList{"a", "--apply-update", "c"};
        QTest::newRow("none") << QStringList{"narvodesk", "project.nqproj"} << false << QStringList();
    }

    void runnerArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, runner);
        QFETCH(QStringList, runnerArguments);
        const auto found = applyUpdateArguments(arguments);
        QCOMPARE(found.has_value(), runner);
        if (!found)
            return;
        QStringList seen{found->archive, found->installDir, found->exePath};
        // The process id is optional and counts when it is above zero, so rows without one expect
        // three entries and the row with 4711 expects four.
        if (found->waitForProcess > 0)
            seen.append(QString::number(found->waitForProcess));
        QCOMPARE(seen, runnerArguments);
    }

    void runnerEnvironmentFolder()
    {
        QTemporaryDir folder;
        const QString exe = folder.filePath(QStringLiteral("narvodesk.exe"));
        // An empty file is enough, because the executable only has to exist in the folder.
        QFile(exe).open(QIODevice::WriteOnly);
        QCOMPARE(updateEnvironmentFolder({"narvodesk", "--apply-update", "a", "b", exe}),
                 QDir::toNativeSeparators(folder.path()));
        // A folder that does not hold the named executable is not taken.
        QCOMPARE(updateEnvironmentFolder({"narvodesk", "--apply-update", "a", "b", folder.filePath("missing.exe")}),
                 QString());
        // With two values after the option there is no runner mode, hence no folder, even though
        // the second one names an existing file.
        QCOMPARE(updateEnvironmentFolder({"narvodesk", "--apply-update", "a", exe}), QString());
    }

    // The @ stands for the temporary folder, which does not exist yet when the rows are built;
    // startupFile puts the real path in its place.
    void startupFile_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("capitalised project") << QStringList{"@/Demo.NQPROJ"} << "@/Demo.NQPROJ";
        // A missing file does not end the search; the next argument gets its turn.
        QTest::newRow("missing first, existing second .nc") << QStringList{"@/gone.nc", "@/main.nc"} << "@/main.nc";
        QTest::newRow("window file") << QStringList{"@/main.nui"} << "@/main.nui";
        QTest::newRow("trimmed") << QStringList{"  @/main.nc  "} << "@/main.nc";
        QTest::newRow(".nq never") << QStringList{"@/single.nq"} << "";
        QTest::newRow(".nqwin and .xml never") << QStringList{"@/w.nqwin", "@/skin.xml", "@/main.nc"} << "@/main.nc";
        QTest::newRow("empty and options") << QStringList{"", "--verbose"} << "";
        QTest::newRow("nothing") << QStringList{} << "";
    }

    void startupFile()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, chosen);
        QTemporaryDir folder;
        // Creates empty files for every name the rows expect to exist. gone.nc is left out on
        // purpose, as the missing one.
        for (const char *name : {"Demo.NQPROJ", "main.nc", "main.nui", "single.nq", "w.nqwin", "skin.xml"})
            QFile(folder.filePath(QString::fromLatin1(name))).open(QIODevice::WriteOnly);
        arguments.replaceInStrings(QStringLiteral("@"), folder.path());
        // The first argument is the program's own name. It is added after the @ has been replaced,
        // so the rows list just what the user typed.
        arguments.prepend(QStringLiteral("narvodesk"));
        chosen.replace(QLatin1Char('@'), folder.path());
        QCOMPARE(startupFilePath(arguments), chosen);
    }

    // The built program in runner mode runs the runner alone: no window, no log, its exit code.
    void runnerModeOfTheProgram()
    {
        const QString logPath = QFileInfo(TestPlaces::narvodesk()).absolutePath() + QStringLiteral("/NQ_IDE_debug.log");
        // A log from an earlier run may already lie beside the program, so the test remembers its
        // state and compares afterwards instead of demanding that there is none. For a missing
        // file the size is 0.
        const qint64 logSizeBefore = QFileInfo(logPath).size();
        const bool logExisted = QFileInfo::exists(logPath);
        // The process the runner waits for has already ended.
        QProcess ended;
        ended.start(QStringLiteral("true"), QStringList());
        QVERIFY(ended.waitForStarted(30000));
        // Taken before waitForFinished, since QProcess answers 0 once its process is no longer
        // running.
        const qint64 endedId = ended.processId();
        QVERIFY(ended.waitForFinished(30000));
        QProcess program;
        program.start(TestPlaces::narvodesk(),
                      {QStringLiteral("--apply-update"), QStringLiteral("a.zip"), QStringLiteral("dir"),
                       QStringLiteral("dir/narvodesk"), QString::number(endedId)});
        // A program that opened its window would keep running, so a timeout here also means that
        // runner mode was not entered.
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        // An archive outside the private update folder is refused before anything is read.
        QVERIFY(QString::fromLocal8Bit(program.readAllStandardError()).contains(QStringLiteral("安装包不在更新临时目录中")));
        QCOMPARE(QFileInfo::exists(logPath), logExisted);
        QCOMPARE(QFileInfo(logPath).size(), logSizeBefore);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
