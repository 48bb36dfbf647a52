// The release check against a local HTTPS release server: the version rule, the archive address
// rules, every message of the start-up and the manual check, the time limit, the user agent, and
// that one check runs at a time.
#include "FramelessMainWindow.h"
#include "LocalHttpsServer.h"
#include "MainWindow.h"
#include "ReleaseCheck.h"
#include "SettingsKeys.h"
#include "ShellTestPrompts.h"

#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// An empty text counts as no server configured, which serverSetting() relies on.
void setServer(const QString &server)
{
    QSettings store(NQ::Settings::organisation(), NQ::Settings::application());
    store.setValue(QStringLiteral("Update/releaseServer"), server);
    // Written out at once, so that the settings object the check opens afterwards finds the new
    // address.
    store.sync();
}

// The start-up check runs only without NQ_IDE_SKIP_AUTO_UPDATE, which every test sets.
bool startupCheckWithoutSkip(QWidget *parent)
{
    // The old value is kept and put back after the call, so the variable is absent for the length
    // of one check and later code finds it as before. This relies on the variable being set, which
    // initTestCase() verifies. The result is passed through: true means the application goes on,
    // false that it is about to quit.
    const QByteArray skip = qgetenv("NQ_IDE_SKIP_AUTO_UPDATE");
    qunsetenv("NQ_IDE_SKIP_AUTO_UPDATE");
    const bool result = ReleaseCheck::checkForUpdates(parent);
    qputenv("NQ_IDE_SKIP_AUTO_UPDATE", skip);
    return result;
}

} // namespace

// Each test that reaches the server sets the answer for /api/release.json, runs the start-up
// check, the manual check or both, and then compares three records: the prompts shown, the
// download dialogs opened and the requests received. The settings of ReleaseCheck are
// process-wide, so init() puts them back before every test. Routes are not reset, so a test must
// not count on finding none.
class TestReleaseCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        // The server address is stored through QSettings, so the store is moved to the temporary
        // folder before setServer() runs for the first time.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.path());
        // The variable has to come from the environment the test is started in; without it the run
        // stops here.
        QVERIFY(qEnvironmentVariableIsSet("NQ_IDE_SKIP_AUTO_UPDATE"));
        QVERIFY(m_server.start());
        m_server.trustInThisProcess();
        // The application version is the own version the published one is compared with.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.2"));
    }

    void init()
    {
        m_prompts = new ShellTestPrompts;
        ShellPrompts::install(std::unique_ptr<ShellPrompts>(m_prompts));
        m_dialogs.clear();
        // This stands in for the download dialog and records version, space, download_url. A
        // record without that field leaves the version and a trailing space. Returning false means
        // that no update was started, so the start-up check lets the application go on.
        ReleaseCheck::setDownloadDialogRunner([this](QWidget *, const QJsonObject &record, const QString &version) {
            m_dialogs.append(version + QLatin1Char(' ') + record.value(QStringLiteral("download_url")).toString());
            return false;
        });
        // Long enough that a slow machine does not run into the limit; the tests of the limit set
        // a short one themselves.
        ReleaseCheck::setRequestTimeout(20000);
        setServer(m_server.base());
        // Tests compare the number of requests, so the count starts from zero.
        m_server.requests.clear();
        QCoreApplication::setApplicationVersion(QStringLiteral("1.2"));
    }

    void cleanup()
    {
        ShellPrompts::install(nullptr);
        // The runner from init() captures this object, so it is taken out together with the
        // prompts.
        ReleaseCheck::setDownloadDialogRunner(nullptr);
    }

    void versionRule_data()
    {
        QTest::addColumn<QString>("published");
        QTest::addColumn<QString>("own");
        QTest::addColumn<bool>("offered");
        // A further part counts even when it is zero: 1.2.0 is newer than 1.2, and the next row
        // checks the reverse.
        QTest::newRow("1.2.0 against 1.2") << "1.2.0" << "1.2" << true;
        QTest::newRow("1.2 against 1.2.0") << "1.2" << "1.2.0" << false;
        // Whatever follows the leading numbers is ignored, so a release candidate equals its
        // release and is not offered over it.
        QTest::newRow("2.0-rc1 counts as 2.0") << "2.0-rc1" << "2.0" << false;
        QTest::newRow("2.0-rc1 against 1.9") << "2.0-rc1" << "1.9" << true;
        // Parts compare as numbers, 10 after 9; compared as text, "1.10" would come before "1.9".
        QTest::newRow("1.10 after 1.9") << "1.10" << "1.9" << true;
        QTest::newRow("same") << "1.2.3" << "1.2.3" << false;
        // An own version without a leading number ranks below every published version tried here.
        // That is why 0.1 is offered both to an empty one and to "v3".
        QTest::newRow("empty own version") << "0.1" << "" << true;
        QTest::newRow("own version with a letter") << "0.1" << "v3" << true;
    }

    void versionRule()
    {
        QFETCH(QString, published);
        QFETCH(QString, own);
        QFETCH(bool, offered);
        // The published version comes first; swapping the two would turn the rule round.
        QCOMPARE(ReleaseCheck::isNewer(published, own), offered);
    }

    void resolveDownloadUrl_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("address");
        // The address is used as given apart from the blanks around it, and the page and file
        // fields are not looked at.
        QTest::newRow("download_url wins, unchanged")
            << "{\"download_url\": \" https://a.example/x.zip \", \"download_page\": \"https://b.example/\", \"download_file\": \"y.zip\"}"
            << "https://a.example/x.zip";
        // File names resolve against the page like a relative link: page.html is dropped and
        // pkg.zip takes its place. A page address ending in a slash, as in the next row, keeps its
        // whole path.
        QTest::newRow("bare file replaces the last segment")
            << "{\"download_page\": \"https://a.example/rel/page.html\", \"download_file\": \"pkg.zip\"}"
            << "https://a.example/rel/pkg.zip";
        QTest::newRow("page folder") << "{\"download_page\": \"https://a.example/rel/\", \"download_file\": \"pkg.zip\"}"
                                     << "https://a.example/rel/pkg.zip";
        QTest::newRow("slash replaces the path")
            << "{\"download_page\": \"https://a.example/rel/page.html\", \"download_file\": \"/files/pkg.zip\"}"
            << "https://a.example/files/pkg.zip";
        // The last segment c goes first, leaving /a/b/, and ".." then steps up to /a/, which gives
        // /a/d.zip.
        QTest::newRow("dot segments") << "{\"download_page\": \"https://a.example/a/b/c\", \"download_file\": \"../d.zip\"}"
                                      << "https://a.example/a/d.zip";
        QTest::newRow("absolute file replaces the page")
            << "{\"download_page\": \"https://a.example/rel/\", \"download_file\": \"https://c.example/pkg.zip\"}"
            << "https://c.example/pkg.zip";
        // The page alone is not an archive address, so the result is empty.
        QTest::newRow("no file") << "{\"download_page\": \"https://a.example/rel/\"}" << "";
        QTest::newRow("nothing") << "{\"version\": \"2.0\"}" << "";
        // Numbers and booleans are not turned into text. Both addresses count as missing, and the
        // file name has nothing to resolve against.
        QTest::newRow("not strings") << "{\"download_url\": 5, \"download_page\": true, \"download_file\": \"x\"}" << "";
    }

    void resolveDownloadUrl()
    {
        QFETCH(QString, record);
        QFETCH(QString, address);
        QJsonObject object;
        // The record goes through the parser of the check itself and must be a JSON object, or the
        // test stops here.
        QVERIFY(ReleaseCheck::parseJsonObject(record.toUtf8(), object, nullptr));
        QCOMPARE(ReleaseCheck::resolveDownloadUrl(object), address);
    }

    // Each row gives one feed answer, the own version, and the prompts expected from the two
    // checks. The start-up texts say that the check was skipped and mostly point to the menu,
    // while the manual ones just name the problem.
    void messages_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("own");
        QTest::addColumn<QStringList>("startup");
        QTest::addColumn<QStringList>("manual");
        QTest::addColumn<QStringList>("dialogs"); // what opened the download dialog, start-up then manual
        QTest::newRow("not JSON") << QByteArray("<html>") << "1.2"
                                  << QStringList{"warning: 检查更新: 服务器返回数据无效，已跳过本次版本检查。\n\n请稍后在「帮助 → 检查更新」中重试。"}
                                  << QStringList{"warning: 检查更新: 服务器返回的数据无效（非 JSON）。"} << QStringList();
        // Valid JSON that is not an object is reported like text that is not JSON at all.
        QTest::newRow("an array") << QByteArray("[1]") << "1.2"
                                  << QStringList{"warning: 检查更新: 服务器返回数据无效，已跳过本次版本检查。\n\n请稍后在「帮助 → 检查更新」中重试。"}
                                  << QStringList{"warning: 检查更新: 服务器返回的数据无效（非 JSON）。"} << QStringList();
        QTest::newRow("no version") << QByteArray("{\"download_url\": \"https://x/y.zip\"}") << "1.2"
                                    << QStringList{"warning: 检查更新: 服务器未提供版本号，已跳过本次检查。\n\n请稍后在「帮助 → 检查更新」中重试。"}
                                    << QStringList{"warning: 检查更新: 服务器未提供 version 字段。"} << QStringList();
        // A published version must begin with a digit, whereas an own version such as "v3" is
        // tolerated.
        QTest::newRow("leading letter") << QByteArray("{\"version\": \"v2.0\"}") << "1.2"
                                        << QStringList{"warning: 检查更新: 服务器版本号格式无效：v2.0\n\n已跳过本次检查。"}
                                        << QStringList{"warning: 检查更新: 服务器版本号格式无效：v2.0"} << QStringList();
        // 1.2 is not newer than 1.2.0. Start-up stays silent, and the manual message names the own
        // version, not the published one.
        QTest::newRow("up to date") << QByteArray("{\"version\": \"1.2\"}") << "1.2.0" << QStringList()
                                    << QStringList{"information: 检查更新: 当前已是最新版本（1.2.0）。"} << QStringList();
        const QString offer = QStringLiteral("question: 发现新版本: 检测到新版本 %1（当前 %2）。\n\n是否现在下载并安装更新？");
        // The blanks around the version are dropped. Start-up asks first and the manual check does
        // not, yet both open the dialog, hence two equal entries.
        QTest::newRow("newer: asked at start-up, opened at once by hand")
            << QByteArray("{\"version\": \" 1.2.1 \", \"download_url\": \"https://x/y.zip\"}") << "1.2"
            << QStringList{offer.arg("1.2.1", "1.2")} << QStringList() << QStringList{"1.2.1 https://x/y.zip", "1.2.1 https://x/y.zip"};
        // The dialog opens even without an archive address; the blank at the end of each entry is
        // where the address would stand.
        QTest::newRow("own version empty") << QByteArray("{\"version\": \"0.1\"}") << ""
                                           << QStringList{offer.arg("0.1", "")} << QStringList() << QStringList{"0.1 ", "0.1 "};
        // An empty body counts as a failed fetch, not as invalid data, so start-up is silent and
        // the manual text has nothing after its line break.
        QTest::newRow("empty answer") << QByteArray() << "1.2" << QStringList()
                                      << QStringList{"warning: 检查更新: 无法获取服务器版本信息：\n"} << QStringList();
    }

    // The same feed answer through the start-up check (whose question is answered "是") and the
    // manual check.
    void messages()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, own);
        QFETCH(QStringList, startup);
        QFETCH(QStringList, manual);
        QFETCH(QStringList, dialogs);
        QCoreApplication::setApplicationVersion(own);
        m_server.routes[QStringLiteral("/api/release.json")] = {200, body, -1, {}};
        // Used by the rows where start-up asks; the other rows show no question.
        m_prompts->answers = {true};
        // True in every row, because the runner from init() reports no started update.
        QVERIFY(startupCheckWithoutSkip(nullptr));
        QCOMPARE(m_prompts->shown, startup);
        // The prompts are cleared between the two checks but m_dialogs is not, so the dialogs
        // column covers both.
        m_prompts->shown.clear();
        ReleaseCheck::manualCheckForUpdates(nullptr);
        QCOMPARE(m_prompts->shown, manual);
        QCOMPARE(m_dialogs, dialogs);
        // One request for each check: the manual one fetches the feed again instead of using the
        // first answer.
        QCOMPARE(m_server.requests.size(), 2);
        QVERIFY(m_server.requests.first().startsWith("GET /api/release.json HTTP/1.1\r\n"));
        // Header names ignore case, so the whole request is put in lower case, and the expected
        // version with it. An empty own version leaves nothing after the slash.
        QVERIFY(m_server.requests.first().toLower().contains("\r\nuser-agent: narvodesk/" + own.toUtf8().toLower() + "\r\n"));
    }

    // An accepted update makes the start-up check say that the application is quitting.
    void startedUpdateQuits()
    {
        m_server.routes[QStringLiteral("/api/release.json")] = {200, "{\"version\": \"9\"}", -1, {}};
        // Replaces the runner from init(): true reports that an update has been started.
        ReleaseCheck::setDownloadDialogRunner([](QWidget *, const QJsonObject &, const QString &) { return true; });
        m_prompts->answers = {true};
        QVERIFY(!startupCheckWithoutSkip(nullptr));
        // It queued the application's quit: the application's loop ends at once (and the quit
        // is spent, so later event loops run again).
        QTimer fallback;
        fallback.setSingleShot(true);
        // If no quit was queued, this ends the loop after ten seconds with code 1, so the
        // comparison below fails instead of the test hanging.
        connect(&fallback, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        fallback.start(10000);
        QCOMPARE(QCoreApplication::exec(), 0);
        // Answering "否" keeps the application running.
        m_prompts->answers = {false};
        // The runner would still report a started update, so the result true shows that declining
        // ends the check before that.
        QVERIFY(startupCheckWithoutSkip(nullptr));
    }

    void errorsOfTheFeed()
    {
        // A missing feed: silent at start-up, Qt's error text by hand.
        m_server.routes.remove(QStringLiteral("/api/release.json"));
        QVERIFY(startupCheckWithoutSkip(nullptr));
        QVERIFY(m_prompts->shown.isEmpty());
        ReleaseCheck::manualCheckForUpdates(nullptr);
        QCOMPARE(m_prompts->shown.size(), 1);
        // Qt's text also holds the address and the server's phrase, so just the fixed parts are
        // compared.
        QVERIFY2(m_prompts->shown.first().startsWith("warning: 检查更新: 无法获取服务器版本信息：\n")
                     && m_prompts->shown.first().contains("server replied"),
                 qPrintable(m_prompts->shown.first()));

        // A server that does not answer in time.
        ReleaseCheck::setRequestTimeout(200);
        // The 0 in place of the usual -1 is what keeps the answer from arriving within the 200 ms.
        m_server.routes[QStringLiteral("/api/release.json")] = {200, "{\"version\": \"9\"}", 0, {}};
        m_prompts->shown.clear();
        QVERIFY(startupCheckWithoutSkip(nullptr));
        QVERIFY(m_prompts->shown.isEmpty());
        ReleaseCheck::manualCheckForUpdates(nullptr);
        QCOMPARE(m_prompts->shown, QStringList{"warning: 检查更新: 无法获取服务器版本信息：\ntimeout"});

        // A redirect is not followed.
        ReleaseCheck::setRequestTimeout(20000);
        // The redirect is no network error and has an empty body, so it ends like the empty answer
        // in messages_data(), without error text.
        m_server.routes[QStringLiteral("/api/release.json")] = {302, QByteArray(), -1, "Location: https://example.org/\r\n"};
        m_prompts->shown.clear();
        ReleaseCheck::manualCheckForUpdates(nullptr);
        QCOMPARE(m_prompts->shown, QStringList{"warning: 检查更新: 无法获取服务器版本信息：\n"});
        QCOMPARE(m_dialogs, QStringList());
    }

    void serverSetting()
    {
        // None configured: nothing is fetched; the manual check says so.
        setServer(QString());
        // Returns true and shows nothing; the single message compared below comes from the manual
        // check.
        QVERIFY(startupCheckWithoutSkip(nullptr));
        ReleaseCheck::manualCheckForUpdates(nullptr);
        QCOMPARE(m_prompts->shown, QStringList{"information: 检查更新: 未配置更新服务器（设置项 Update/releaseServer），无法检查更新。"});
        // Plain http is not fetched.
        setServer(QStringLiteral("http://localhost:%1").arg(m_server.serverPort()));
        m_prompts->shown.clear();
        ReleaseCheck::manualCheckForUpdates(nullptr);
        QCOMPARE(m_prompts->shown, QStringList{"warning: 检查更新: 无法获取服务器版本信息：\n更新服务器不是 https 地址"});
        // The list has not been cleared since init(), so this covers the missing address as well
        // as the plain http one.
        QVERIFY(m_server.requests.isEmpty());
        // NQ_IDE_SKIP_AUTO_UPDATE, whatever its value, keeps the start-up check from fetching.
        setServer(m_server.base());
        // These calls go to checkForUpdates() directly, because the helper above would remove the
        // variable first.
        for (const QByteArray &value : {QByteArray("0"), QByteArray()}) {
            qputenv("NQ_IDE_SKIP_AUTO_UPDATE", value);
            QVERIFY(ReleaseCheck::checkForUpdates(nullptr));
        }
        QVERIFY(m_server.requests.isEmpty());
        // Put back to a plain value, since the loop leaves it empty and the tests that follow need
        // it set.
        qputenv("NQ_IDE_SKIP_AUTO_UPDATE", "1");
    }

    // Help ▸ 检查更新 of the environment's window runs the manual check.
    void helpMenuRunsTheManualCheck()
    {
        m_server.routes[QStringLiteral("/api/release.json")] = {200, "{\"version\": \"1.2\"}", -1, {}};
        FramelessMainWindow window;
        QAction *check = nullptr;
        for (QAction *action : window.mainWindow()->findChildren<QAction *>()) {
            if (action->text() == QStringLiteral("检查更新(&U)..."))
                check = action;
        }
        // Without this stop a changed menu text would lead to a call through a null pointer.
        QVERIFY(check);
        // The trigger returns after the check is over, so its message can be compared right away.
        check->trigger();
        QCOMPARE(m_prompts->shown, QStringList{"information: 检查更新: 当前已是最新版本（1.2）。"});
        // Exactly one request: creating the window did not fetch anything itself.
        QCOMPARE(m_server.requests.size(), 1);
    }

    // A check started while another waits for the server does nothing; after the window closes
    // no check starts.
    void oneCheckAtATime()
    {
        ReleaseCheck::setRequestTimeout(300);
        m_server.routes[QStringLiteral("/api/release.json")] = {200, "{\"version\": \"9\"}", 0, {}};
        bool nestedWasChecking = false;
        // The manual check below waits in an event loop for 300 ms, so this runs 50 ms into the
        // wait. The captured locals are still alive, because the outer call has not returned.
        QTimer::singleShot(50, this, [&] {
            nestedWasChecking = ReleaseCheck::isChecking();
            ReleaseCheck::manualCheckForUpdates(nullptr);
            startupCheckWithoutSkip(nullptr);
        });
        ReleaseCheck::manualCheckForUpdates(nullptr);
        QVERIFY(nestedWasChecking);
        QCOMPARE(m_server.requests.size(), 1);
        // One message, from the outer check; the two nested calls neither fetched nor showed
        // anything.
        QCOMPARE(m_prompts->shown, QStringList{"warning: 检查更新: 无法获取服务器版本信息：\ntimeout"});
        QVERIFY(!ReleaseCheck::isChecking());

        // Nothing in this class lets checks start again afterwards, so this test has to stay the
        // last one.
        ReleaseCheck::stopChecks();
        m_prompts->shown.clear();
        ReleaseCheck::manualCheckForUpdates(nullptr);
        // A start-up check that is no longer allowed still returns true, meaning that the
        // application goes on.
        QVERIFY(startupCheckWithoutSkip(nullptr));
        QCOMPARE(m_server.requests.size(), 1);
        QVERIFY(m_prompts->shown.isEmpty());
    }

private:
    QTemporaryDir m_folder;
    LocalHttpsServer m_server;
    ShellTestPrompts *m_prompts = nullptr;
    // One entry for each call of the runner set in init().
    QStringList m_dialogs;
};

QTEST_MAIN(TestReleaseCheck)
#include "tst_releasecheck.moc"
