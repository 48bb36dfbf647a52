#include "CheckLines.h"
#include "ProgramSkeletons.h"
#include "TestTime.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The whole programs of the skeletons: their defaults where the project's UI file says nothing,
// the lines that matter in each (skeletons/*.check), and a failure reported as a value.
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
    // The UI file's reading itself is tested in tests/project; here, each back end's defaults.
    void uiFileDefaults_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QSize>("duilibSize");
        QTest::addColumn<QSize>("wxSize");
        QTest::addColumn<QString>("title");
        const QSize dui(960, 640);
        const QSize wx(800, 600);
        QTest::newRow("no file") << QString() << dui << wx << "";
        QTest::newRow("size and title") << "<Window size=\"1024,768\" text=\"主界面\">" << QSize(1024, 768)
                                        << QSize(1024, 768) << "主界面";
        QTest::newRow("zero width") << "<Window size=\"0,600\" text=\"t\">" << dui << wx << "t";
    }
    void uiFileDefaults()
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
    // Windows program that compiles and links with the tool chain CI installs.
    void minimalProgramBuildsWithMinGW()
    {
        const QString compiler = QStandardPaths::findExecutable(QStringLiteral("x86_64-w64-mingw32-g++-posix"));
        QVERIFY2(!compiler.isEmpty(), "x86_64-w64-mingw32-g++-posix is not installed (scripts/install-deps.sh)");
        QString error;
        const QString program = minimalWin32Program(&error);
        QVERIFY2(!program.isEmpty(), qPrintable(error));
        const QString source = m_root.filePath(QStringLiteral("minimal.cpp"));
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write((program + QStringLiteral("void NQ_Hotkey_OnHotKey(int) {}\n")).toUtf8());
        file.close();
        QProcess gxx;
        gxx.setProcessChannelMode(QProcess::MergedChannels);
        gxx.start(compiler, {QStringLiteral("-municode"), QStringLiteral("-mwindows"), source, QStringLiteral("-o"),
                             m_root.filePath(QStringLiteral("minimal.exe")), QStringLiteral("-lcomctl32")});
        QVERIFY(gxx.waitForFinished(TestTime::toolRun()));
        QVERIFY2(gxx.exitStatus() == QProcess::NormalExit && gxx.exitCode() == 0, gxx.readAll().constData());
        QVERIFY(QFileInfo::exists(m_root.filePath(QStringLiteral("minimal.exe"))));
    }

    void minimalProgram()
    {
        QString error;
        VERIFY_CHECK_LINES(minimalWin32Program(&error), QStringLiteral(CASES_DIR "/skeletons/win32_minimal.check"));
        QVERIFY(error.isEmpty());
    }

    void duilibWithoutUiFile()
    {
        QString error;
        const QString program = generateDuiLibProgram(makeProject(QStringLiteral("dui_default"), QString()), &error);
        VERIFY_CHECK_LINES(program, QStringLiteral(CASES_DIR "/skeletons/duilib_default.check"));
        QVERIFY(!program.contains(QStringLiteral("@NQ_")));
        QVERIFY(error.isEmpty());
    }

    void duilibIgnoresTheTitle()
    {
        QString error;
        const QString a =
            generateDuiLibProgram(makeProject(QStringLiteral("dui_a"), "<Window text=\"甲\" size=\"500,400\">"), &error);
        const QString b =
            generateDuiLibProgram(makeProject(QStringLiteral("dui_b"), "<Window text=\"乙\" size=\"500,400\">"), &error);
        QCOMPARE(a, b);
        QVERIFY(a.contains(QStringLiteral("CW_USEDEFAULT, CW_USEDEFAULT, 500, 400);")));
    }

    void wxTitledByTheFolderWithoutUiFile()
    {
        QString error;
        const QString program = generateWxWidgetsProgram(makeProject(QStringLiteral("我的项目"), QString()), &error);
        VERIFY_CHECK_LINES(program, QStringLiteral(CASES_DIR "/skeletons/wx_default.check"));
        QVERIFY(!program.contains(QStringLiteral("@NQ_")));
        QVERIFY(error.isEmpty());
    }

    // The title is the user's text: backslashes and "%2" stay inside the literal and change
    // nothing else in the program.
    void wxTitleCannotBreakTheProgram()
    {
        const QString project =
            makeProject(QStringLiteral("wx_title"), "<Window size=\"640,480\" text='C:\\dir\\ %2 %1 &amp; 窗'>");
        QString error;
        const QString program = generateWxWidgetsProgram(project, &error);
        QVERIFY(program.contains(QStringLiteral("        L\"C:\\\\dir\\\\ %2 %1 &amp; \\u7a97\",\n")));
        QVERIFY(program.contains(QStringLiteral("        wxSize(640, 480)\n")));
        QCOMPARE(program.count(QStringLiteral("%2")), 1);
        QVERIFY(!program.contains(QStringLiteral("@NQ_")));
    }

    // A skeleton that is not linked in, or a marker given no value, gives no program and says why.
    void failuresAreReportedAsValues()
    {
        QString error;
        QVERIFY(fillSkeleton(QStringLiteral("missing.cpp.in"), {}, &error).isEmpty());
        QCOMPARE(error, QStringLiteral("缺少程序骨架：missing.cpp.in"));

        error.clear();
        QVERIFY(fillSkeleton(QStringLiteral("wxwidgets_program.cpp.in"),
                             {{QStringLiteral("@NQ_TITLE@"), QStringLiteral("L\"t\"")},
                              {QStringLiteral("@NQ_WIDTH@"), QStringLiteral("1")}},
                             &error)
                    .isEmpty());
        QCOMPARE(error, QStringLiteral("程序骨架 wxwidgets_program.cpp.in 的标记 @NQ_HEIGHT@ 没有值"));

        // A value is inserted as it is, never searched for markers itself.
        error.clear();
        const QString program = fillSkeleton(QStringLiteral("wxwidgets_program.cpp.in"),
                                             {{QStringLiteral("@NQ_TITLE@"), QStringLiteral("@NQ_WIDTH@")},
                                              {QStringLiteral("@NQ_WIDTH@"), QStringLiteral("1")},
                                              {QStringLiteral("@NQ_HEIGHT@"), QStringLiteral("2")}},
                                             &error);
        QVERIFY(error.isEmpty());
        QCOMPARE(program.count(QStringLiteral("@NQ_")), 1);
        QVERIFY(program.contains(QStringLiteral("wxSize(1, 2)")));
    }
};

QTEST_GUILESS_MAIN(TestSkeletons)
#include "tst_skeletons.moc"
