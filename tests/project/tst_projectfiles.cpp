/*
 * Checks how files are found and read in a project folder: which folder holds the sources, which
 * files the class pre-scan returns, and what size and title are read from the main window's XML.
 * The slots build small projects on disk and compare what the functions return. They share one
 * temporary root, and each project has a folder of its own in it, so no slot depends on files left
 * by another.
 */
#include "ProjectFiles.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/types.h>

namespace {


// Reduces the files to their names in the order given, so a test can compare selection and order
// at once.
QStringList fileNames(const QList<NQ::ProjectFile> &files)
{
    QStringList names;
    for (const NQ::ProjectFile &file : files)
        names.append(QFileInfo(file.path).fileName());
    return names;
}

} // namespace

// The project folder layout: which files the class pre-scan reads and in what order, and what
// the main window's UI file gives the programs that read it.
class TestProjectFiles : public QObject
{
    Q_OBJECT

private:
    // The root lasts as long as the test object and is removed with it; a new slot needs a folder
    // name not used by the others.
    QTemporaryDir m_root;

private slots:
    void sourceFolder()
    {
        const QString withSource = m_root.filePath(QStringLiteral("with_source"));
        QVERIFY(QDir().mkpath(withSource + QStringLiteral("/source")));
        const QString plain = m_root.filePath(QStringLiteral("plain"));
        QVERIFY(QDir().mkpath(plain));
        // A file named "source" is no source folder.
        const QString sourceFile = m_root.filePath(QStringLiteral("source_file"));
        TestFiles::write(sourceFile + QStringLiteral("/source"), QStringLiteral("x"));

        // With a source folder the result is that folder's absolute path. Without one it is the
        // project folder itself, and for a missing or empty project path it is empty.
        QCOMPARE(NQ::projectSourceFolder(withSource), QDir(withSource).absoluteFilePath(QStringLiteral("source")));
        QCOMPARE(NQ::projectSourceFolder(plain), plain);
        QCOMPARE(NQ::projectSourceFolder(sourceFile), sourceFile);
        QCOMPARE(NQ::projectSourceFolder(m_root.filePath(QStringLiteral("missing"))), QString());
        QCOMPARE(NQ::projectSourceFolder(QString()), QString());
    }

    // Class files before source files, each group by name ignoring case, patterns ignoring case,
    // nothing else and nothing below the folder.
    void classScanOrder()
    {
        const QString project = m_root.filePath(QStringLiteral("order"));
        const QString source = project + QStringLiteral("/source/");
        // Each file holds its own name as text, so the result also shows which file a text was
        // read from. The last three names must be left out: a wrong suffix, a name without a dot
        // and a file in a subfolder.
        for (const char *name : {"b.npp", "A.NPP", "c.nc", "B.Nc", "a.txt", "nc", "sub/d.npp"})
            TestFiles::write(source + QString::fromUtf8(name), QString::fromUtf8(name));
        // A folder whose name fits the pattern must not be returned as a file.
        QVERIFY(QDir().mkpath(source + QStringLiteral("folder.npp")));
        // Once source/ exists only that folder is scanned, so a class file beside it stays out.
        TestFiles::write(project + QStringLiteral("/outside.npp"), QStringLiteral("outside"));

        const QList<NQ::ProjectFile> files = NQ::classScanFiles(project);
        // The outer parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(fileNames(files), (QStringList{"A.NPP", "b.npp", "B.Nc", "c.nc"}));
        QCOMPARE(files.first().text, QStringLiteral("A.NPP"));
        QCOMPARE(files.first().path, source + QStringLiteral("A.NPP"));
    }

    void classScanReadsUtf8()
    {
        const QString project = m_root.filePath(QStringLiteral("utf8"));
        // This project has no source folder, so the file directly in the project folder is the one
        // scanned.
        TestFiles::write(project + QStringLiteral("/学生.nc"), QStringLiteral("类 学生 { }"));
        const QList<NQ::ProjectFile> files = NQ::classScanFiles(project);
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.first().text, QStringLiteral("类 学生 { }"));
        // A missing folder and an empty path give an empty list, so callers need no check
        // beforehand.
        QVERIFY(NQ::classScanFiles(m_root.filePath(QStringLiteral("missing"))).isEmpty());
        QVERIFY(NQ::classScanFiles(QString()).isEmpty());
    }

    // Only regular files are read, after links: a link to a FIFO would block the pre-scan
    // forever and one to a device would read without end. A NUL does not cut the text.
    void classScanReadsRegularFilesWhole()
    {
        const QString project = m_root.filePath(QStringLiteral("special"));
        QVERIFY(QDir().mkpath(project));
        const QString fifo = project + QStringLiteral("/fifo");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // Both links have names the scan accepts, so only the type of their targets can keep them
        // out.
        QVERIFY(QFile::link(fifo, project + QStringLiteral("/a.npp")));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), project + QStringLiteral("/b.nc")));
        QFile file(project + QStringLiteral("/c.nc"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The length is given because a byte array made from a plain literal would end at the NUL.
        // The x and the NUL take two bytes and the UTF-8 text after them fourteen, which makes 16.
        file.write(QByteArray("x\0类 学生 { }", 16));
        file.close();
        const QList<NQ::ProjectFile> files = NQ::classScanFiles(project);
        QCOMPARE(fileNames(files), QStringList{QStringLiteral("c.nc")});
        QCOMPARE(files.first().text, QStringLiteral("x") + QChar(0) + QStringLiteral("类 学生 { }"));
    }

    void mainWindowUiPath()
    {
        // The path is put together from the project folder alone; /p need not exist.
        QCOMPARE(NQ::mainWindowUiPath(QStringLiteral("/p")), QStringLiteral("/p/ui/主窗口.xml"));
        QCOMPARE(NQ::mainWindowUiFileName(), QStringLiteral("主窗口.xml"));
    }

    void mainWindowUi_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("title");
        // A default QSize is -1 by -1, so a size that was not found differs from a size of zero.
        const QSize none;
        QTest::newRow("no file") << QString() << none << "";
        QTest::newRow("double quotes") << "<Window size=\"1024,768\" text=\"主界面\">" << QSize(1024, 768) << "主界面";
        QTest::newRow("single quotes, blanks") << "<Window size = '1024, 768'>" << QSize(1024, 768) << "";
        // One side that is not positive discards the whole pair, instead of giving a size of 0 by
        // 600.
        QTest::newRow("zero width") << "<Window size=\"0,600\">" << none << "";
        QTest::newRow("one number") << "<Window size=\"600\">" << none << "";
        // The first number is beyond the range of int, and the pair is dropped rather than wrapped
        // or clamped.
        QTest::newRow("too large") << "<Window size=\"99999999999,600\">" << none << "";
        QTest::newRow("lower-case tag") << "<window size=\"300,200\" text=\"x\">" << none << "";
        // The size belongs to the Label, so it is not taken for the window's; the title in the
        // window's own tag is still read.
        QTest::newRow("size in a later element") << "<Window text=\"t\"><Label size=\"300,200\"/></Window>" << none
                                                 << "t";
        // WindowBox begins with the letters Window, and its size is taken here because the first
        // tag has none. The four numbers of caption are not mistaken for a size.
        QTest::newRow("later element also named Window")
            << "<Window caption=\"0,0,0,30\"><WindowBox size=\"300,200\"/></Window>" << QSize(300, 200) << "";
        QTest::newRow("last size in the tag wins") << "<Window size=\"300,200\" size=\"400,300\">" << QSize(400, 300)
                                                   << "";
        // minsize ends in size, so a search without the white space would wrongly find 300,200.
        QTest::newRow("size needs white space before it") << "<Window minsize=\"300,200\">" << none << "";
        // The title is the raw text between the quotes; whoever displays it gets &amp; as written.
        QTest::newRow("entity not decoded") << "<Window text=\"A&amp;B\">" << none << "A&amp;B";
        QTest::newRow("empty title") << "<Window text=\"\">" << none << "";
    }
    void mainWindowUi()
    {
        QFETCH(QString, xml);
        QFETCH(QSize, size);
        QFETCH(QString, title);
        // The folder is named after the row, so a UI file written for one row cannot be read by
        // the next.
        const QString project = m_root.filePath(QString::fromUtf8(QTest::currentDataTag()).replace(' ', '_'));
        QVERIFY(QDir().mkpath(project));
        // Only the "no file" row has a null text, and for it the UI file is left out altogether.
        if (!xml.isNull())
            TestFiles::write(NQ::mainWindowUiPath(project), xml);
        const NQ::MainWindowUi ui = NQ::readMainWindowUi(project);
        QCOMPARE(ui.size, size);
        QCOMPARE(ui.title, title);
    }
};

QTEST_GUILESS_MAIN(TestProjectFiles)
#include "tst_projectfiles.moc"
