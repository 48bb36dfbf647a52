/*
 * Checks the save trace, a log file in the user's data folder, by writing to it and reading the
 * file back. The main function redirects the standard paths before anything asks for the trace's
 * location. The file on disk is the state the tests share, so init deletes it and its rotated copy
 * before each one. The tests then cover the location, the line format, links in place of the file,
 * the start of a session and rotation by size.
 */
#include "SaveTrace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtTest>

class TestSaveTrace : public QObject
{
    Q_OBJECT

private:
    QByteArray traceText() const
    {
        // A file that cannot be opened reads as empty text, which splits into one part, so the
        // size checks fail before a later line is accessed.
        QFile file(NQ::saveTracePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    // Runs before each test. The ".1" copy must go too, or a leftover from an earlier run could
    // satisfy the rotation test.
    void init()
    {
        QFile::remove(NQ::saveTracePath());
        QFile::remove(NQ::saveTracePath() + QStringLiteral(".1"));
    }

    void pathBelongsToTheUser()
    {
        // The trace lies in the user's own data folder itself, not in the shared temporary folder
        // (folders are compared whole: a home may well lie below the temporary folder).
        const QFileInfo trace(NQ::saveTracePath());
        QCOMPARE(trace.fileName(), QStringLiteral("NQ_IDE_save_trace.log"));
        const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        // An empty location would make QDir stand for the current folder, and the comparison below
        // would mean nothing.
        QVERIFY(!dataFolder.isEmpty());
        QCOMPARE(trace.absolutePath(), QDir(dataFolder).absolutePath());
        QVERIFY(trace.absolutePath() != QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation)).absolutePath());
    }

    void linesAreTimeStampedAndAppended()
    {
        // Taken before the first write, so it is a lower bound for the stamp, which is in
        // milliseconds since the epoch.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        NQ::writeSaveTrace("nqwin_canvas: saveToFile enter");
        NQ::writeSaveTrace("第二行 ü");
        const QList<QByteArray> lines = traceText().split('\n');
        // Two lines, each ended by a newline, split into three parts with the last one empty.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(2).isEmpty());
        // Only the first blank separates stamp and message, as the message holds blanks itself.
        const int blank = lines.at(0).indexOf(' ');
        QVERIFY(lines.at(0).left(blank).toLongLong() >= before);
        QCOMPARE(lines.at(0).mid(blank + 1), QByteArray("nqwin_canvas: saveToFile enter"));
        QCOMPARE(lines.at(1).mid(lines.at(1).indexOf(' ') + 1), QByteArray("第二行 ü"));
    }

    // Another account cannot make the trace write elsewhere through a link.
    void linkIsNotFollowed()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("victim"));
        QFile victim(target);
        QVERIFY(victim.open(QIODevice::WriteOnly));
        victim.write("keep");
        victim.close();
        // QFile::link needs an existing folder and a free name, so the trace is written once and
        // then removed.
        NQ::writeSaveTrace("make the folder");
        QFile::remove(NQ::saveTracePath());
        QVERIFY(QFile::link(target, NQ::saveTracePath()));
        NQ::writeSaveTrace("through the link");
        QVERIFY(victim.open(QIODevice::ReadOnly));
        QCOMPARE(victim.readAll(), QByteArray("keep"));
        // Removes the link, not its target, which goes with the temporary folder.
        QFile::remove(NQ::saveTracePath());
    }

    void sessionStartsTheFileAfresh()
    {
        NQ::writeSaveTrace("old session");
        NQ::startSaveTraceSession();
        NQ::writeSaveTrace("onSave: enter");
        const QList<QByteArray> lines = traceText().split('\n');
        // The header, one stamped line and the empty rest: "old session" must be gone.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), QByteArray("ZE ZIZ save trace (new session)"));
        QVERIFY(lines.at(1).endsWith(" onSave: enter"));
    }

    // Starting a session empties nothing but the user's own trace.
    void sessionDoesNotTruncateThroughALink()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("victim"));
        QFile victim(target);
        QVERIFY(victim.open(QIODevice::WriteOnly));
        victim.write("keep");
        victim.close();
        NQ::writeSaveTrace("make the folder");
        QFile::remove(NQ::saveTracePath());
        QVERIFY(QFile::link(target, NQ::saveTracePath()));
        NQ::startSaveTraceSession();
        QVERIFY(victim.open(QIODevice::ReadOnly));
        QCOMPARE(victim.readAll(), QByteArray("keep"));
        QFile::remove(NQ::saveTracePath());
    }

    void rotatesAtOneMebibyte()
    {
        NQ::writeSaveTrace("first");
        {
            // The block closes the file, so the buffered bytes are on disk before the next write.
            QFile file(NQ::saveTracePath());
            QVERIFY(file.open(QIODevice::Append));
            file.write(QByteArray(1024 * 1024, 'x'));
        }
        NQ::writeSaveTrace("after rotation");
        QVERIFY(traceText().endsWith(" after rotation\n"));
        // The new file holds one line only: a 13-digit stamp, a blank, 14 characters and a newline
        // make 29 bytes.
        QVERIFY(traceText().size() < 100);
        QFile rotated(NQ::saveTracePath() + QStringLiteral(".1"));
        QVERIFY(rotated.open(QIODevice::ReadOnly));
        // Strictly greater, because the line "first" precedes the 1048576 filler bytes.
        QVERIFY(rotated.size() > 1024 * 1024);
    }
};

int main(int argc, char **argv)
{
    // Test mode keeps the tests, which delete and overwrite the trace, away from the user's real
    // data. The organization and application names are part of the data folder's path, so they too
    // must be set before the first test runs.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Narvodesk"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_savetrace"));
    TestSaveTrace test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_savetrace.moc"
