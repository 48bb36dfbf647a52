/*
 * Downloads an update archive into a private folder, checks its digest and starts a copy of this
 * program to install it. runUpdateDownloadDialog() has makeUpdatePlan() settle addresses and
 * paths, then shows the dialog, which hashes and stores the data as it arrives. The end of the
 * transfer, wanted or not, is handled in onUpdateDownloadFinished(), and m_reply is non-null while
 * a transfer is in progress. started() tells the caller whether the folder now belongs to the
 * runner or can be deleted.
 */
#include "UpdateDownloadDialog.h"

#include "DarkStyle.h"
#include "DetachedProcess.h"
#include "ReleaseCheck.h"
#include "SafeFiles.h"
#include "ShellPrompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

// Shared by createUpdateFolder() and isUpdateFolder(): a folder made with another prefix would not
// be recognised.
const QString folderPrefix = QStringLiteral("narvodesk-update-");

QString updatesBase()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/narvodesk");
}

} // namespace

// Makes a new folder with a unique name, Qt replacing the X's with random characters. Returns an
// empty string when the base or the folder cannot be created.
QString createUpdateFolder()
{
    const QString base = updatesBase();
    if (!QDir().mkpath(base))
        return QString();
    QTemporaryDir folder(base + QLatin1Char('/') + folderPrefix + QStringLiteral("XXXXXX"));
    if (!folder.isValid())
        return QString();
    // The folder must outlive this local object, which would otherwise delete it on return.
    // Removing it becomes the caller's task.
    folder.setAutoRemove(false);
    // Access for the owner alone; outside Windows, isUpdateFolder() turns down a folder that
    // grants anything to group or others.
    QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return QDir::cleanPath(folder.path());
}

// Tells whether a path has the form createUpdateFolder() produces: the prefix, a real folder, and
// directly below the updates base. Cleaning the path first drops a trailing slash, which would
// make fileName() empty. Links need their own test because isDir() follows them.
bool isUpdateFolder(const QString &folder)
{
    const QFileInfo info(QDir::cleanPath(folder));
    if (!info.fileName().startsWith(folderPrefix) || info.isSymLink() || !info.isDir()
        || QDir::cleanPath(info.absolutePath()) != QDir::cleanPath(updatesBase()))
        return false;
#ifndef Q_OS_WIN
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (info.ownerId() != ::getuid() || (info.permissions() & others))
        return false;
#endif
    return true;
}

// Success is signalled by archiveUrl, which stays empty on the early returns and is set last; the
// caller tests that field. error is written through without a check, so it must not be null.
UpdatePlan makeUpdatePlan(const QJsonObject &record, const QString &version, QString *error)
{
    UpdatePlan plan;
    const QString address = ReleaseCheck::resolveDownloadUrl(record);
    if (address.isEmpty()) {
        *error = QStringLiteral("服务器未配置完整的下载地址，无法在线更新。");
        return plan;
    }
    const QUrl url(address, QUrl::TolerantMode);
    if (!UpdateVerification::isAllowedDownload(url, ReleaseCheck::feedUrl(), ReleaseCheck::allowedDownloadHosts(), error)
        || !UpdateVerification::readSignature(record, &plan.signature, error))
        return plan;
    // Created after the address and signature have been accepted, so a refused record leaves no
    // folder behind.
    plan.updateFolder = createUpdateFolder();
    if (plan.updateFolder.isEmpty()) {
        *error = QStringLiteral("无法创建更新临时目录。");
        return plan;
    }
    plan.version = version;
    plan.ownVersion = QCoreApplication::applicationVersion();
    plan.releaseNotes = record.value(QStringLiteral("release_notes")).toString().trimmed();
    plan.installDir = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath();
    plan.exePath = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
    plan.archivePath = plan.updateFolder + QStringLiteral("/update.zip");
    plan.unpackPath = plan.updateFolder + QStringLiteral("/unpack");
#ifdef Q_OS_WIN
    plan.runnerPath = plan.updateFolder + QStringLiteral("/NQ_IDE_update_runner.exe");
#else
    plan.runnerPath = plan.updateFolder + QStringLiteral("/NQ_IDE_update_runner");
#endif
    // The runner is this same program under another name; the "--apply-update" argument gives it
    // its different job.
    plan.runnerSource = QCoreApplication::applicationFilePath();
    plan.startRunner = startDetachedProcess;
    plan.archiveUrl = url;
    return plan;
}

bool runUpdateDownloadDialog(QWidget *parent, const QJsonObject &record, const QString &version)
{
    QString error;
    UpdatePlan plan = makeUpdatePlan(record, version, &error);
    if (plan.archiveUrl.isEmpty()) {
        ShellPrompts::current().warning(parent, QStringLiteral("在线更新"), error);
        return false;
    }
    // Copied before the plan is moved into the dialog, since the path is needed again for the
    // clean-up.
    const QString folder = plan.updateFolder;
    UpdateDownloadDialog dialog(std::move(plan), parent);
    dialog.exec();
    // The runner removes the folder once it is done; without a runner nothing needs it.
    if (!dialog.started())
        QDir(folder).removeRecursively();
    return dialog.started();
}

UpdateDownloadDialog::UpdateDownloadDialog(UpdatePlan plan, QWidget *parent) : QDialog(parent), m_plan(std::move(plan))
{
    setWindowTitle(QStringLiteral("在线更新"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    setMinimumWidth(420);

    auto *layout = new QVBoxLayout(this);
    QString info = QStringLiteral("新版本 %1（当前 %2）。\n将下载并更新至安装目录：%3\n\n您可以随时点击「取消」中止下载，稍后在「帮助 → 检查更新」中重试。")
                       .arg(m_plan.version, m_plan.ownVersion, m_plan.installDir);
    if (!m_plan.releaseNotes.isEmpty())
        info += QStringLiteral("\n\n") + m_plan.releaseNotes;
    m_infoLabel = new QLabel(info, this);
    m_infoLabel->setWordWrap(true);
    // The release notes come from the server's record; as plain text, any markup in them is shown
    // literally.
    m_infoLabel->setTextFormat(Qt::PlainText);
    m_progressBar = new QProgressBar(this);
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_statusLabel = new QLabel(QStringLiteral("准备下载…"), this);
    auto *location = new QLabel(QStringLiteral("安装包保存位置：\n%1").arg(QDir::toNativeSeparators(m_plan.archivePath)), this);
    location->setWordWrap(true);
    location->setStyleSheet(DarkStyle::sheet(QStringLiteral("color:{dimText}; font-size:11px;")));
    auto *buttons = new QHBoxLayout;
    m_cancelButton = new QPushButton(QStringLiteral("取消"), this);
    m_retryButton = new QPushButton(QStringLiteral("重试"), this);
    m_retryButton->hide();
    buttons->addWidget(m_cancelButton);
    buttons->addStretch();
    buttons->addWidget(m_retryButton);
    for (QWidget *widget : {static_cast<QWidget *>(m_infoLabel), static_cast<QWidget *>(m_progressBar),
                            static_cast<QWidget *>(m_statusLabel), static_cast<QWidget *>(location)})
        layout->addWidget(widget);
    layout->addLayout(buttons);

    connect(m_cancelButton, &QPushButton::clicked, this, &UpdateDownloadDialog::onUpdateDownloadCancel);
    connect(m_retryButton, &QPushButton::clicked, this, &UpdateDownloadDialog::startUpdateDownload);
    m_stallTimer.setSingleShot(true);
    // Fires when no data has arrived for the whole limit, as the timer is restarted with each
    // piece. The division drops fractions: 1500 ms reads as 1 second.
    connect(&m_stallTimer, &QTimer::timeout, this,
            [this] { stopReply(QStringLiteral("%1 秒内未收到数据").arg(m_plan.stallLimitMs / 1000)); });
    // Deferred to the event loop, so the constructor does no network or file work and an early
    // failure appears in a dialog that is already running.
    QTimer::singleShot(0, this, &UpdateDownloadDialog::startUpdateDownload);
}

UpdateDownloadDialog::~UpdateDownloadDialog()
{
    discardReply();
}

// Drops a transfer without any report to the user. abort() emits finished() itself, so the pointer
// is cleared and the signals are cut first; otherwise onUpdateDownloadFinished() would run and
// change the status. Harmless to call with no transfer open.
void UpdateDownloadDialog::discardReply()
{
    m_stallTimer.stop();
    if (m_reply) {
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    if (m_manager) {
        m_manager->deleteLater();
        m_manager = nullptr;
    }
    m_archive.close();
}

// Serves both the first attempt and Retry, so it first undoes whatever an earlier attempt left:
// reply, open file, archive, signature file and unpacked folder.
void UpdateDownloadDialog::startUpdateDownload()
{
    m_retryButton->hide();
    m_started = false;
    m_progressBar->setRange(0, 100);
    m_progressBar->setFormat(QStringLiteral("%p%"));
    m_progressBar->setValue(0);
    m_statusLabel->setText(QStringLiteral("正在下载…"));
    discardReply();
    SafeFiles::removeEntry(m_plan.archivePath);
    SafeFiles::removeEntry(m_plan.archivePath + QStringLiteral(".sig"));
    QDir(m_plan.unpackPath).removeRecursively();

    m_archive.setFileName(m_plan.archivePath);
    // NewOnly refuses a file that already exists, which is why the old archive had to be closed
    // and removed above.
    if (!m_archive.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        fail(QStringLiteral("无法写入临时文件。"));
        return;
    }
    m_hash.reset();
    m_received = 0;
    m_stopReason.clear();
    m_manager = new QNetworkAccessManager(this);
    QNetworkRequest request(m_plan.archiveUrl);
    request.setHeader(QNetworkRequest::UserAgentHeader, ReleaseCheck::userAgent());
    // The plan's address was checked before the download; following a redirect would fetch from
    // one that was not. The redirect then arrives as an ordinary finished reply and is refused
    // there.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &UpdateDownloadDialog::onUpdateDownloadProgress);
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdateDownloadDialog::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateDownloadDialog::onUpdateDownloadFinished);
    // Started with the request, so the limit also covers connecting and waiting for the first
    // byte.
    m_stallTimer.start(m_plan.stallLimitMs);
}

// Called by the reply's signal and by onReadyRead(). A total above the limit stops the download
// before the rest is fetched. An unknown total, zero or negative, shows 0 percent; 50 of 200 bytes
// show 25.
void UpdateDownloadDialog::onUpdateDownloadProgress(qint64 received, qint64 total)
{
    if (total > m_plan.sizeLimit) {
        stopReply(QStringLiteral("安装包超过大小上限"));
        return;
    }
    qint64 percent = total > 0 ? received * 100 / total : 0;
    m_progressBar->setValue(int(qBound<qint64>(0, percent, 100)));
}

void UpdateDownloadDialog::onReadyRead()
{
    if (!m_reply)
        return;
    m_stallTimer.start(m_plan.stallLimitMs);
    const QByteArray piece = m_reply->readAll();
    // Counted before it is stored, so the piece that crosses the limit is not written. This holds
    // even when the server announced no size or a wrong one.
    m_received += piece.size();
    if (m_received > m_plan.sizeLimit) {
        stopReply(QStringLiteral("安装包超过大小上限"));
        return;
    }
    // The hash takes the same bytes as the file, in the same order, so the digest is ready at the
    // end without reading the archive again.
    m_hash.addData(piece);
    if (m_archive.write(piece) != piece.size()) {
        stopReply(QStringLiteral("无法写入临时文件"));
        return;
    }
    // Qt spaces out its progress signals: the last piece before a pause must show too.
    bool known = false;
    const qint64 total = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    onUpdateDownloadProgress(m_received, known ? total : 0);
}

// The reason is stored before abort(), because abort() runs onUpdateDownloadFinished() before it
// returns, and that handler uses the reason to tell a failure from a cancel by the user.
void UpdateDownloadDialog::stopReply(const QString &reason)
{
    m_stopReason = reason;
    if (m_reply)
        m_reply->abort();
}

// Closes the file before removing it, as Windows does not delete an open one, then offers Retry.
void UpdateDownloadDialog::fail(const QString &status)
{
    m_archive.close();
    SafeFiles::removeEntry(m_plan.archivePath);
    m_statusLabel->setText(status);
    m_retryButton->show();
}

void UpdateDownloadDialog::onUpdateDownloadFinished()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    m_stallTimer.stop();
    // Takes what is still buffered. This read can itself stop the download, for example on a
    // failed write, so m_stopReason and the error are examined after it.
    if (reply->error() == QNetworkReply::NoError)
        onReadyRead();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    const int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    m_reply = nullptr;
    reply->deleteLater();
    if (m_manager) {
        m_manager->deleteLater();
        m_manager = nullptr;
    }
    // Must come before the cancel test: a stop by the dialog also ends in OperationCanceledError,
    // and would otherwise be shown as the user's own cancel.
    if (!m_stopReason.isEmpty()) {
        fail(QStringLiteral("下载失败：%1").arg(m_stopReason));
        return;
    }
    if (error == QNetworkReply::OperationCanceledError) {
        m_archive.close();
        SafeFiles::removeEntry(m_plan.archivePath);
        m_statusLabel->setText(QStringLiteral("已取消下载。"));
        return;
    }
    if (error != QNetworkReply::NoError) {
        fail(QStringLiteral("下载失败：%1").arg(errorText));
        return;
    }
    // A redirect is not followed: its empty body is no archive.
    if (httpStatus >= 300 && httpStatus < 400) {
        fail(QStringLiteral("下载失败：服务器要求转向（HTTP %1），未跟随。").arg(httpStatus));
        return;
    }
    // QFile buffers its writes, so a full disk may show up no earlier than here.
    if (!m_archive.flush()) {
        fail(QStringLiteral("无法写入临时文件。"));
        return;
    }
    m_archive.close();
    m_progressBar->setRange(0, 100);
    m_progressBar->setFormat(QStringLiteral("%p%"));
    m_progressBar->setValue(100);
    QString refusal;
    // Nothing is handed to the runner until the digest has been accepted; a refusal deletes the
    // archive.
    if (!UpdateVerification::verifyDigest(m_hash.result(), m_plan.signature, &refusal)) {
        fail(refusal);
        return;
    }
    m_statusLabel->setText(QStringLiteral("下载完成，正在准备更新助手…"));
    // The signature file goes beside the archive, and the runner is copied only if that write
    // succeeded. Retry after a failure here downloads the archive again, since
    // startUpdateDownload() begins by removing it.
    if (!SafeFiles::write(m_plan.archivePath + QStringLiteral(".sig"), UpdateVerification::signatureFileText(m_plan.signature))
        || !installRunner()) {
        m_statusLabel->setText(QStringLiteral("无法复制更新助手到临时目录（可尝试关闭杀毒或换目录后重试）。"));
        m_retryButton->show();
        return;
    }
    // The order is what applyUpdateArguments() expects: archive, install folder, executable, and
    // this process's id as the one to wait for.
    const QStringList arguments = {QStringLiteral("--apply-update"), QDir::toNativeSeparators(m_plan.archivePath),
                                   QDir::toNativeSeparators(m_plan.installDir), m_plan.exePath,
                                   QString::number(QCoreApplication::applicationPid())};
    ProcessRequest runner;
    runner.program = QDir::toNativeSeparators(m_plan.runnerPath);
    runner.arguments = arguments;
    if (!m_plan.startRunner(runner)) {
        m_statusLabel->setText(QStringLiteral("无法启动更新助手。"));
        m_retryButton->show();
        return;
    }
    // Set before the dialog closes, because runUpdateDownloadDialog() reads it after exec() and
    // would delete the folder under the runner if it were still false.
    m_started = true;
    accept();
}

bool UpdateDownloadDialog::installRunner()
{
    // QFile::copy() does not overwrite, so a runner left by an earlier attempt would make the copy
    // fail.
    SafeFiles::removeEntry(m_plan.runnerPath);
    return QFile::copy(m_plan.runnerSource, m_plan.runnerPath);
}

void UpdateDownloadDialog::onUpdateDownloadCancel()
{
    if (m_reply) {
        // With no stop reason, the abort below is reported as a cancel, and the archive is closed
        // and removed before reject() ends the dialog.
        m_stopReason.clear();
        m_reply->abort();
    }
    reject();
}
