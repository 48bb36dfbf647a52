#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QWidget;

// The release check: the feed "/api/release.json" of the release server is fetched, its version
// compared with the own one, and a newer release offered for download. The server is a setting
// (Update/releaseServer, an https address, empty by default: then nothing is checked at start-up
// and the manual check says that no server is configured). Requests wait in a local event loop on
// the GUI thread; one check runs at a time.
namespace ReleaseCheck {

// The user agent of every request: "Narvodesk/" and the own version.
QByteArray userAgent();

// The feed address from the settings; empty when no server is configured.
QUrl feedUrl();
// Hosts besides the feed's one that archives may come from (Update/downloadHosts).
QStringList allowedDownloadHosts();

// GET of url as text; empty on failure with the reason in error (Qt's error text or "timeout").
// No redirect is followed.
QString httpGetText(const QUrl &url, QString *error);
// The time limit of httpGetText, 20000 ms unless a test shortens it.
void setRequestTimeout(int milliseconds);

bool parseJsonObject(const QByteArray &bytes, QJsonObject &object, QString *error);

// The archive address of a release record: "download_url", else "download_file" resolved against
// "download_page"; empty when there is none.
QString resolveDownloadUrl(const QJsonObject &record);

// Whether a published version (valid) is to be offered against the own one: it is greater, or
// the own one does not parse.
bool isNewer(const QString &published, const QString &own);

// The start-up check; false when an update runner was started and the application is quitting.
bool checkForUpdates(QWidget *parent);
// The manual check (Help ▸ 检查更新): a message for every outcome.
void manualCheckForUpdates(QWidget *parent);
// From now on no check starts (the window is closing).
void stopChecks();
// Whether a check is running now.
bool isChecking();

// What opening the download dialog does; tests put a recorder here. Null puts the real one back.
using DownloadDialogRunner = std::function<bool(QWidget *parent, const QJsonObject &record, const QString &version)>;
void setDownloadDialogRunner(DownloadDialogRunner runner);

} // namespace ReleaseCheck
