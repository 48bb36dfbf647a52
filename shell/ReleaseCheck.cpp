/*
 * Fetches a release record over https, compares its version with the running one and passes a
 * newer release to the download dialog. The start-up and manual checks share one path: take a
 * CheckGuard, fetch in a nested event loop, parse, compare, run the dialog, and quit once it
 * returns true. They differ in what they tell the user. The shared state sits in function-local
 * statics without a lock, so calls belong on the GUI thread.
 */
#include "ReleaseCheck.h"

#include "SettingsKeys.h"
#include "ShellPrompts.h"
#include "UpdateDownloadDialog.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSettings>
#include <QTimer>
#include <QVersionNumber>

namespace ReleaseCheck {

namespace {

const char feedPath[] = "/api/release.json";
const QString title = QStringLiteral("检查更新");

// Returns a reference, so the same function serves for reading and setting the value; the
// accessors below work alike.
int &requestTimeout()
{
    static int milliseconds = 20000;
    return milliseconds;
}

bool &checking()
{
    static bool running = false;
    return running;
}

bool &stopped()
{
    static bool value = false;
    return value;
}

DownloadDialogRunner &dialogRunner()
{
    static DownloadDialogRunner runner;
    return runner;
}

bool runDownloadDialog(QWidget *parent, const QJsonObject &record, const QString &version)
{
    // An empty runner is the normal case and leads to the real dialog.
    if (dialogRunner())
        return dialogRunner()(parent, record, version);
    return runUpdateDownloadDialog(parent, record, version);
}

QString text(const QJsonObject &record, const char *key)
{
    // A missing key or a value that is not a string gives an empty text, so callers need only one
    // test.
    return record.value(QLatin1String(key)).toString().trimmed();
}

// One check at a time, and none once the window closes: the checks wait in nested event loops,
// where a second check or a close could otherwise start.
class CheckGuard
{
public:
    CheckGuard() : m_entered(!checking() && !stopped())
    {
        if (m_entered)
            checking() = true;
    }
    ~CheckGuard()
    {
        // A guard that was refused must leave the flag alone: it belongs to the check still
        // running.
        if (m_entered)
            checking() = false;
    }
    bool entered() const { return m_entered; }

private:
    bool m_entered;
};

void quitSoon()
{
    // Quitting waits for the next turn of the event loop, so the calling check can return and
    // release its guard first.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
}

} // namespace

QByteArray userAgent()
{
    return QByteArrayLiteral("Narvodesk/") + QCoreApplication::applicationVersion().toUtf8();
}

QUrl feedUrl()
{
    QSettings store(NQ::Settings::organisation(), NQ::Settings::application());
    QString server = NQ::Settings::read(store, NQ::Settings::releaseServer).toString().trimmed();
    // The feed path starts with a slash of its own, so trailing ones are cut, however many there
    // are. A setting made of slashes alone ends up empty and counts as not configured.
    while (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    if (server.isEmpty())
        return QUrl();
    return QUrl(server + QLatin1String(feedPath));
}

QStringList allowedDownloadHosts()
{
    QSettings store(NQ::Settings::organisation(), NQ::Settings::application());
    return NQ::Settings::read(store, NQ::Settings::downloadHosts).toStringList();
}

void setRequestTimeout(int milliseconds)
{
    requestTimeout() = milliseconds;
}

QString httpGetText(const QUrl &url, QString *error)
{
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0) {
        if (error)
            *error = QStringLiteral("更新服务器不是 https 地址");
        return QString();
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Whichever comes first, the reply or the time limit, ends the loop; isFinished() then tells
    // which one it was.
    timer.start(requestTimeout());
    loop.exec();
    QString body;
    if (!reply->isFinished()) {
        reply->abort();
        if (error)
            *error = QStringLiteral("timeout");
    } else if (reply->error() != QNetworkReply::NoError) {
        if (error)
            *error = reply->errorString();
    } else {
        body = QString::fromUtf8(reply->readAll());
    }
    // The manager goes with this call: the reply must not outlive it.
    delete reply;
    return body;
}

bool parseJsonObject(const QByteArray &bytes, QJsonObject &object, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    // Valid JSON that is not an object, such as an array, is refused too. On failure the caller's
    // object is left untouched.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        if (error)
            *error = QStringLiteral("json");
        return false;
    }
    object = document.object();
    return true;
}

QString resolveDownloadUrl(const QJsonObject &record)
{
    const QString direct = text(record, "download_url");
    if (!direct.isEmpty())
        return direct;
    const QString page = text(record, "download_page");
    const QString file = text(record, "download_file");
    if (page.isEmpty() || file.isEmpty())
        return QString();
    const QUrl base(page, QUrl::TolerantMode);
    if (!base.isValid())
        return QString();
    // A relative file name replaces the last part of the page's path: "download/index.html" with
    // "setup.zip" gives "download/setup.zip". A file given as a full address is used as it is.
    const QUrl resolved = base.resolved(QUrl(file, QUrl::TolerantMode));
    return resolved.isValid() ? resolved.toString(QUrl::FullyEncoded) : QString();
}

bool isNewer(const QString &published, const QString &own)
{
    const QVersionNumber ownVersion = QVersionNumber::fromString(own);
    if (ownVersion.isNull())
        return true;
    return QVersionNumber::compare(QVersionNumber::fromString(published), ownVersion) > 0;
}

bool checkForUpdates(QWidget *parent)
{
    // The mere presence of the variable switches the start-up check off, whatever its value; the
    // manual check ignores it.
    if (qEnvironmentVariableIsSet("NQ_IDE_SKIP_AUTO_UPDATE"))
        return true;
    const QUrl feed = feedUrl();
    if (feed.isEmpty())
        return true;
    const CheckGuard guard;
    if (!guard.entered())
        return true;
    QPointer<QWidget> window(parent);
    const QString body = httpGetText(feed, nullptr);
    // The window may have been destroyed or closed during the wait, so this is tested before any
    // message uses parent. A failed fetch passes without a word here, because nobody asked for
    // this check.
    if (body.isEmpty() || (parent && !window) || stopped())
        return true;
    ShellPrompts &prompts = ShellPrompts::current();
    QJsonObject record;
    if (!parseJsonObject(body.toUtf8(), record, nullptr)) {
        prompts.warning(parent, title,
                        QStringLiteral("服务器返回数据无效，已跳过本次版本检查。\n\n请稍后在「帮助 → 检查更新」中重试。"));
        return true;
    }
    const QString version = text(record, "version");
    if (version.isEmpty()) {
        prompts.warning(parent, title, QStringLiteral("服务器未提供版本号，已跳过本次检查。\n\n请稍后在「帮助 → 检查更新」中重试。"));
        return true;
    }
    // isNewer expects a published version that parses, so an unreadable one is stopped here.
    if (QVersionNumber::fromString(version).isNull()) {
        prompts.warning(parent, title, QStringLiteral("服务器版本号格式无效：%1\n\n已跳过本次检查。").arg(version));
        return true;
    }
    const QString own = QCoreApplication::applicationVersion();
    if (!isNewer(version, own))
        return true;
    if (!prompts.ask(parent, QStringLiteral("发现新版本"),
                     QStringLiteral("检测到新版本 %1（当前 %2）。\n\n是否现在下载并安装更新？").arg(version, own), true))
        return true;
    if (!runDownloadDialog(parent, record, version))
        return true;
    quitSoon();
    // False tells the caller that start-up must not go on.
    return false;
}

void manualCheckForUpdates(QWidget *parent)
{
    const CheckGuard guard;
    // While another check runs, or after stopChecks, the request ends without a message.
    if (!guard.entered())
        return;
    ShellPrompts &prompts = ShellPrompts::current();
    const QUrl feed = feedUrl();
    if (feed.isEmpty()) {
        prompts.information(parent, title,
                            QStringLiteral("未配置更新服务器（设置项 %1），无法检查更新。")
                                .arg(NQ::Settings::releaseServer.name()));
        return;
    }
    QPointer<QWidget> window(parent);
    QString error;
    const QString body = httpGetText(feed, &error);
    // Tested before the empty body, so that closing the window during the wait does not bring up a
    // network error.
    if ((parent && !window) || stopped())
        return;
    if (body.isEmpty()) {
        prompts.warning(parent, title, QStringLiteral("无法获取服务器版本信息：\n%1").arg(error));
        return;
    }
    QJsonObject record;
    if (!parseJsonObject(body.toUtf8(), record, nullptr)) {
        prompts.warning(parent, title, QStringLiteral("服务器返回的数据无效（非 JSON）。"));
        return;
    }
    const QString version = text(record, "version");
    if (version.isEmpty()) {
        prompts.warning(parent, title, QStringLiteral("服务器未提供 version 字段。"));
        return;
    }
    if (QVersionNumber::fromString(version).isNull()) {
        prompts.warning(parent, title, QStringLiteral("服务器版本号格式无效：%1").arg(version));
        return;
    }
    const QString own = QCoreApplication::applicationVersion();
    if (!isNewer(version, own)) {
        prompts.information(parent, title, QStringLiteral("当前已是最新版本（%1）。").arg(own));
        return;
    }
    if (runDownloadDialog(parent, record, version))
        quitSoon();
}

void stopChecks()
{
    // This does not abort a request already waiting: the check that made it sees the flag when the
    // wait ends and gives up.
    stopped() = true;
}

bool isChecking()
{
    return checking();
}

void setDownloadDialogRunner(DownloadDialogRunner runner)
{
    dialogRunner() = std::move(runner);
}

} // namespace ReleaseCheck
