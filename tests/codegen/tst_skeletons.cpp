#include "GoldenCases.h"
#include "ProgramSkeletons.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The DuiLib and wxWidgets programs: what the project's UI file contributes, and the whole text
// of each skeleton as a reviewed golden file (skeletons/*.cpp).
class TestSkeletons : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;

    // A project folder named `name` whose ui/主窗口.xml holds `xml`; no file when xml is null.
    QString makeProject(const QString &name, const QString &xml)
    {
        const QString path = m_root.filePath(name);
        QDir().mkpath(path + QStringLiteral("/ui"));
        if (!xml.isNull()) {
            QFile file(path + QStringLiteral("/ui/主窗口.xml"));
            if (!file.open(QIODevice::WriteOnly))
                qFatal("cannot write the UI file");
            file.write(xml.toUtf8());
        }
        return path;
    }

private slots:
    void uiFile_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QSize>("duilibSize");
        QTest::addColumn<QSize>("wxSize");
        QTest::addColumn<QString>("title");
        const QSize dui(960, 640);
        const QSize wx(800, 600);
        QTest::newRow("no file") << QString() << dui << wx << "";
        QTest::newRow("double quotes") << "<Window size=\"1024,768\" text=\"主界面\">" << QSize(1024, 768)
                                       << QSize(1024, 768) << "主界面";
        QTest::newRow("single quotes, blanks") << "<Window size = '1024, 768'>" << QSize(1024, 768)
                                               << QSize(1024, 768) << "";
        QTest::newRow("zero width") << "<Window size=\"0,600\">" << dui << wx << "";
        QTest::newRow("one number") << "<Window size=\"600\">" << dui << wx << "";
        QTest::newRow("too large") << "<Window size=\"99999999999,600\">" << dui << wx << "";
        QTest::newRow("lower-case tag") << "<window size=\"300,200\" text=\"x\">" << dui << wx << "";
        QTest::newRow("size in a later element") << "<Window text=\"t\"><Label size=\"300,200\"/></Window>" << dui
                                                 << wx << "t";
        QTest::newRow("later element also named Window")
            << "<Window caption=\"0,0,0,30\"><WindowBox size=\"300,200\"/></Window>" << QSize(300, 200)
            << QSize(300, 200) << "";
        QTest::newRow("last size in the tag wins") << "<Window size=\"300,200\" size=\"400,300\">" << QSize(400, 300)
                                                   << QSize(400, 300) << "";
        QTest::newRow("size needs white space before it") << "<Window minsize=\"300,200\">" << dui << wx << "";
        QTest::newRow("entity not decoded") << "<Window text=\"A&amp;B\">" << dui << wx << "A&amp;B";
        QTest::newRow("empty title") << "<Window text=\"\">" << dui << wx << "";
    }
    void uiFile()
    {
        QFETCH(QString, xml);
        QFETCH(QSize, duilibSize);
        QFETCH(QSize, wxSize);
        QFETCH(QString, title);
        const QString project = makeProject(QString::fromUtf8(QTest::currentDataTag()).replace(' ', '_'), xml);
        QCOMPARE(readDuiLibWindowSize(project), duilibSize);
        QCOMPARE(readWxWindowSize(project), wxSize);
        QCOMPARE(readWxWindowTitle(project), title);
    }

    // The minimal program, as the build pipeline completes it with an empty hot-key hook, is a
    // Windows program that compiles and links.
    void minimalProgramBuildsWithMinGW()
    {
        QString compiler;
        for (const char *name : {"x86_64-w64-mingw32-g++", "i686-w64-mingw32-g++"}) {
            compiler = QStandardPaths::findExecutable(QString::fromLatin1(name));
            if (!compiler.isEmpty())
                break;
        }
        if (compiler.isEmpty())
            QSKIP("MinGW-w64 is not installed");
        const QString source = m_root.filePath(QStringLiteral("minimal.cpp"));
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write((minimalWin32Program() + QStringLiteral("void NQ_Hotkey_OnHotKey(int) {}\n")).toUtf8());
        file.close();
        QProcess gxx;
        gxx.setProcessChannelMode(QProcess::MergedChannels);
        gxx.start(compiler, {QStringLiteral("-municode"), QStringLiteral("-mwindows"), source, QStringLiteral("-o"),
                             m_root.filePath(QStringLiteral("minimal.exe")), QStringLiteral("-lcomctl32")});
        QVERIFY(gxx.waitForFinished(120000));
        QVERIFY2(gxx.exitStatus() == QProcess::NormalExit && gxx.exitCode() == 0, gxx.readAll().constData());
        QVERIFY(QFileInfo::exists(m_root.filePath(QStringLiteral("minimal.exe"))));
    }

    void duilibWithoutUiFile()
    {
        const QString program = generateDuiLibProgram(makeProject(QStringLiteral("dui_default"), QString()));
        COMPARE_GOLDEN(program, QStringLiteral(CASES_DIR "/skeletons/duilib_default.cpp"));
    }

    void duilibIgnoresTheTitle()
    {
        const QString a = generateDuiLibProgram(makeProject(QStringLiteral("dui_a"), "<Window text=\"甲\" size=\"500,400\">"));
        const QString b = generateDuiLibProgram(makeProject(QStringLiteral("dui_b"), "<Window text=\"乙\" size=\"500,400\">"));
        QCOMPARE(a, b);
        QVERIFY(a.contains(QStringLiteral("CW_USEDEFAULT, CW_USEDEFAULT, 500, 400);")));
    }

    void wxTitledByTheFolderWithoutUiFile()
    {
        const QString program = generateWxWidgetsProgram(makeProject(QStringLiteral("我的项目"), QString()));
        COMPARE_GOLDEN(program, QStringLiteral(CASES_DIR "/skeletons/wx_default.cpp"));
    }

    // The title is the user's text: backslashes and "%2" stay inside the literal and change
    // nothing else in the program.
    void wxTitleCannotBreakTheProgram()
    {
        const QString project =
            makeProject(QStringLiteral("wx_title"), "<Window size=\"640,480\" text='C:\\dir\\ %2 %1 &amp; 窗'>");
        const QString program = generateWxWidgetsProgram(project);
        QVERIFY(program.contains(QStringLiteral("        L\"C:\\\\dir\\\\ %2 %1 &amp; \\u7a97\",\n")));
        QVERIFY(program.contains(QStringLiteral("        wxSize(640, 480)\n")));
        QCOMPARE(program.count(QStringLiteral("%2")), 1);
        QVERIFY(!program.contains(QStringLiteral("@NQ_")));
    }
};

QTEST_GUILESS_MAIN(TestSkeletons)
#include "tst_skeletons.moc"
