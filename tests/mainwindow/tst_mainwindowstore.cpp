// The stored window state, on a real (virtual) screen of 1920×1080 (CTest runs this under
// xvfb-run): window size and its validity rules, the dock layout's version, the autosave timer;
// and the shut-down of a window whose compile thread does not end, in a child process.
#include "MainWindowFixture.h"
#include "SettingsKeys.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "Compiler.h"
#include "TestTime.h"

#include <cstdio>

namespace {

QSettings store()
{
    return QSettings(NQ::Settings::organisation(), NQ::Settings::application());
}

// Child mode: a window whose compile thread is held busy far longer than the shut-down waits,
// destroyed at once. The process must end by itself with the settings written.
int runBusyShutdown(const QString &settingsFolder)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder);
    auto window = std::make_unique<MainWindow>();
    QMetaObject::invokeMethod(window->compiler(), [] { QThread::sleep(60); }, Qt::QueuedConnection);
    window.reset();
    std::fprintf(stderr, "the window was destroyed without a forced end\n");
    return 2;
}

} // namespace

class TestMainWindowStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_settingsFolder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsFolder.path());
    }
    void init() { clearStore(); }

    void firstStart()
    {
        WindowUnderTest window;
        QCOMPARE(window->size(), QSize(1400, 900));
        QVERIFY(!window->autoSaveTimer()->isActive());
    }

    void implausibleGeometryIsCleared()
    {
        QMainWindow small;
        small.resize(700, 500);
        {
            QSettings settings = store();
            settings.setValue(QStringLiteral("MainWindow/geometry"), small.saveGeometry());
            settings.setValue(QStringLiteral("MainWindow/windowWidth"), 1000);
            settings.setValue(QStringLiteral("MainWindow/windowHeight"), 700);
        }
        QTest::ignoreMessage(QtWarningMsg, "Invalid geometry data detected, clearing it. Size: 700 x 500");
        WindowUnderTest window;
        // The stored size is taken; the window's minimum size (1200×800) then raises it, which
        // tells it from the first-start size.
        QCOMPARE(window->size(), QSize(1000, 700).expandedTo(window->minimumSize()));
        QVERIFY(!store().contains(QStringLiteral("MainWindow/geometry")));
    }

    void storedGeometryIsRestored()
    {
        QMainWindow earlier;
        earlier.resize(1500, 950);
        store().setValue(QStringLiteral("MainWindow/geometry"), earlier.saveGeometry());
        WindowUnderTest window;
        QCOMPARE(window->size(), QSize(1500, 950));
    }

    void dockStateWithoutVersionBecomesVersion2()
    {
        {
            WindowUnderTest first;
            first->close();
        }
        QSettings settings = store();
        QVERIFY(settings.contains(QStringLiteral("MainWindow/state")));
        settings.remove(QStringLiteral("MainWindow/dockLayoutVersion"));
        settings.sync();
        WindowUnderTest window;
        QCOMPARE(store().value(QStringLiteral("MainWindow/dockLayoutVersion")).toInt(), 2);
    }

    void dockStateOfAnotherVersionIsDropped()
    {
        {
            WindowUnderTest first;
            first->close();
        }
        store().setValue(QStringLiteral("MainWindow/dockLayoutVersion"), 7);
        WindowUnderTest window;
        QVERIFY(!store().contains(QStringLiteral("MainWindow/state")));
        QVERIFY(!store().contains(QStringLiteral("MainWindow/dockLayoutVersion")));
    }

    void autoSaveInterval_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("expectedMs");
        QTest::newRow("below the least") << true << 10 << 30000;
        QTest::newRow("above the most") << true << 99999 << 3600000;
        QTest::newRow("a minute") << true << 60 << 60000;
        QTest::newRow("off") << false << 60 << -1;
    }
    void autoSaveInterval()
    {
        QFETCH(bool, enabled);
        QFETCH(int, seconds);
        QFETCH(int, expectedMs);
        store().setValue(QStringLiteral("General/autoSaveEnabled"), enabled);
        store().setValue(QStringLiteral("General/autoSaveInterval"), seconds);
        WindowUnderTest window;
        QCOMPARE(window->autoSaveTimer()->isActive(), expectedMs > 0);
        if (expectedMs > 0)
            QCOMPARE(window->autoSaveTimer()->interval(), expectedMs);
    }

    void shutDownWithABusyCompileThread()
    {
        QTemporaryDir folder;
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer clock;
        clock.start();
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--busy-shutdown"), folder.path()});
        // The window waits 8 s for its thread; the bound here only keeps a hung child from
        // hanging the suite.
        QVERIFY(child.waitForFinished(TestTime::soon()));
        qInfo("the child ended after %lld ms", static_cast<long long>(clock.elapsed()));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 1);
        QSettings written(folder.path() + QStringLiteral("/Narvodesk/ZE ZIZ.conf"), QSettings::IniFormat);
        QCOMPARE(written.value(QStringLiteral("MainWindow/dockLayoutVersion")).toInt(), 2);
        QCOMPARE(written.value(QStringLiteral("MainWindow/windowWidth")).toInt(), 1400);
    }

private:
    QTemporaryDir m_settingsFolder;
};

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--busy-shutdown") == 0)
        return runBusyShutdown(QString::fromLocal8Bit(argv[2]));
    TestMainWindowStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindowstore.moc"
