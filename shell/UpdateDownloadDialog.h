#pragma once

#include "ProcessRunner.h"
#include "UpdateVerification.h"

#include <QCryptographicHash>
#include <QDialog>
#include <QFile>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <functional>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QProgressBar;
class QPushButton;

// Everything one update download needs, fixed when the dialog opens.
struct UpdatePlan
{
    QUrl archiveUrl;
    QString version;        // the published one
    QString ownVersion;
    QString releaseNotes;   // trimmed
    QString installDir;     // "/" separators
    QString exePath;        // native
    QString updateFolder;   // the private folder of this update
    QString archivePath;
    QString unpackPath;
    QString runnerPath;
    QString runnerSource;   // the program copied as the update runner: the running one
    UpdateVerification::Signature signature;
    qint64 sizeLimit = qint64(1) << 30;
    int stallLimitMs = 30000;
    // Starts the runner detached; tests record the call instead.
    std::function<bool(const ProcessRequest &request)> startRunner;
};

// A new private folder for one update under the user's cache (mode 0700, kept after the process
// ends: the runner removes it); empty when it cannot be made.
QString createUpdateFolder();
// Whether folder is one that createUpdateFolder made: the runner removes nothing else.
bool isUpdateFolder(const QString &folder);

// The plan for a release record, or an empty archive address with the message that refuses it (no
// address, an address that is not https on the release server, no signature, no folder).
UpdatePlan makeUpdatePlan(const QJsonObject &record, const QString &version, QString *error);

// Opens the download dialog for a release; true once the update runner has been started (the
// environment is then quitting).
bool runUpdateDownloadDialog(QWidget *parent, const QJsonObject &record, const QString &version);

// The modal dialog that downloads the archive into the update folder (streamed to the file while
// it is hashed), checks its digest and signature, copies the running program there as the update
// runner and starts it. Cancel ends it; a failure leaves it open with Retry.
class UpdateDownloadDialog : public QDialog
{
    Q_OBJECT

public:
    UpdateDownloadDialog(UpdatePlan plan, QWidget *parent);
    ~UpdateDownloadDialog() override;

    bool started() const { return m_started; }
    QLabel *infoLabel() const { return m_infoLabel; }
    QLabel *statusLabel() const { return m_statusLabel; }
    QProgressBar *progressBar() const { return m_progressBar; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *retryButton() const { return m_retryButton; }

public slots:
    void startUpdateDownload();
    void onUpdateDownloadCancel();

private:
    void onUpdateDownloadProgress(qint64 received, qint64 total);
    void onReadyRead();
    void onUpdateDownloadFinished();
    void stopReply(const QString &reason);
    void fail(const QString &status);
    void discardReply();
    bool installRunner();

    UpdatePlan m_plan;
    QLabel *m_infoLabel = nullptr;
    QLabel *m_statusLabel = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_retryButton = nullptr;
    QPointer<QNetworkReply> m_reply;
    QPointer<QNetworkAccessManager> m_manager;
    QFile m_archive;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    qint64 m_received = 0;
    QTimer m_stallTimer;
    QString m_stopReason; // why this side ended the reply; empty for the user's cancel
    bool m_started = false;
};
