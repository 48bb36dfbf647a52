// The update download dialog against a local HTTPS server, and the update runner on a temporary
// installation: only an archive signed with the release key, from the release server, with no
// entry or link leading out of its folder, ever reaches the installation.
#include "DetachedProcess.h"
#include "LocalHttpsServer.h"
#include "ReleaseCheck.h"
#include "SettingsKeys.h"
#include "ShellTestPrompts.h"
#include "UpdateDownloadDialog.h"
#include "UpdateRunner.h"
#include "UpdateTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString feedPath = QStringLiteral("/api/release.json");

// Opens the store under the program's own organisation and application names, so the code under
// test reads what is written here. Call it only after initTestCase has redirected the settings
// path, or it writes to the user's real settings.
void setSetting(const QString &key, const QVariant &value)
{
    QSettings store(NQ::Settings::organisation(), NQ::Settings::application());
    store.setValue(key, value);
    store.sync();
}

// QVERIFY returns from this helper only: the test is marked as failed but its caller runs on. The
// helper has to return void for the macro to compile. The file is closed, and so flushed, when it
// goes out of scope.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Every entry below folder with its content (links as "-> target").
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> entries;
    // Hidden and System also bring in dot files and broken links, so a stray entry of that kind in
    // the installation is noticed too. Links are listed but not followed.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // Names are relative to the folder and the map is sorted by them, so two snapshots compare
        // equal whatever order the file system lists its entries in.
        const QString name = QDir(folder).relativeFilePath(info.filePath());
        // The link test must come first: isDir follows links, so a link to a folder would
        // otherwise be recorded as a plain folder and a changed target would go unseen.
        entries[name] = info.isSymLink() ? "-> " + info.symLinkTarget().toUtf8() : info.isDir() ? "/" : readAll(info.filePath());
    }
    return entries;
}

// The new program is a stub that leaves a mark in its working folder when it starts.
const QByteArray stubProgram = "#!/bin/sh\necho started > started.txt\n";

// Each entry is a name, its content and, for a link, its target. Everything sits below one
// versioned folder, which the runner has to strip: narvodesk-2.0/narvodesk ends up as narvodesk in
// the installation.
QList<ArchiveEntry> goodEntries()
{
    return {{"narvodesk-2.0/narvodesk", stubProgram, {}},
            {"narvodesk-2.0/lib/data.txt", "new data", {}},
            {"narvodesk-2.0/lib/current", {}, "data.txt"}};
}

} // namespace

// Lets QList<ArchiveEntry> be a test data column. It must stand outside any namespace and before
// the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(ArchiveEntry)

class TestUpdate : public QObject
{
    Q_OBJECT

private slots:
    // The order matters: paths are redirected before a setting is written, and the server is
    // started before its address is stored as the release server.
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.filePath("config"));
        // Update folders are created below the user's cache folder. This keeps them inside the
        // temporary folder, which planRefusals checks by their path.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_folder.filePath("cache")));
        QVERIFY(m_server.start());
        m_server.trustInThisProcess();
        // The program now accepts signatures made by m_key, and by no other key, until
        // releaseScript swaps the key for a moment.
        UpdateVerification::setPublicKey(m_key.publicKey());
        setSetting(QStringLiteral("Update/releaseServer"), m_server.base());
        // The version comes back in the user agent that retryAfterFailure looks for,
        // narvodesk/1.0.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
        // This is what the dialog copies as the runner. The copy is compared by content and never
        // executed.
        writeFile(m_folder.filePath("runner-source"), "the runner");
    }

    // Runs before each test function and again before each data row, so recorded prompts and
    // starts never leak from one row to the next.
    void init()
    {
        m_prompts = new ShellTestPrompts;
        // Ownership goes to ShellPrompts. m_prompts only observes, and is good for use until
        // cleanup installs nothing in its place.
        ShellPrompts::install(std::unique_ptr<ShellPrompts>(m_prompts));
        m_started.clear();
    }

    void cleanup() { ShellPrompts::install(nullptr); }

    // An @ in an address becomes the local server's address, which is known only at run time. An
    // empty refusal means that the plan must be accepted.
    void planRefusals_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("withSignature");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no address") << QString() << true << "服务器未配置完整的下载地址，无法在线更新。";
        QTest::newRow("http") << "http://localhost/update.zip" << true << "下载地址不是 https 地址，已拒绝更新。";
        QTest::newRow("another host") << "https://elsewhere.example/update.zip" << true
                                      << "下载地址不在更新服务器上（elsewhere.example），已拒绝更新。";
        QTest::newRow("no signature") << "@/files/update.zip" << false << "服务器未提供更新包的校验值和签名，已拒绝更新。";
        QTest::newRow("allowed mirror") << "https://mirror.example/update.zip" << true << QString();
        QTest::newRow("feed's host") << "@/files/update.zip" << true << QString();
    }

    void planRefusals()
    {
        QFETCH(QString, address);
        QFETCH(bool, withSignature);
        QFETCH(QString, refusal);
        // Set for every row, so the row with another host is refused while a list of allowed hosts
        // is in force, not because there is none.
        setSetting(QStringLiteral("Update/downloadHosts"), QStringList{"mirror.example"});
        QJsonObject record = withSignature ? m_key.signatureKeys("archive") : QJsonObject();
        // With an empty address the key is left out of the record altogether, as in a feed without
        // a download.
        if (!address.isEmpty())
            record.insert("download_url", address.replace("@", m_server.base()));
        QString error;
        const UpdatePlan plan = makeUpdatePlan(record, "2.0", &error);
        QCOMPARE(error, refusal);
        // A refused plan is recognised by its empty address, so address and error text must always
        // disagree about being empty.
        QCOMPARE(plan.archiveUrl.isEmpty(), !refusal.isEmpty());
        // The dialog function is run on the same record, to show that it makes the same decision
        // by itself and reports it with a warning.
        if (plan.archiveUrl.isEmpty()) {
            // Refused before any dialog: the box, and false.
            QVERIFY(!runUpdateDownloadDialog(nullptr, record, "2.0"));
            QCOMPARE(m_prompts->shown, QStringList{"warning: 在线更新: " + refusal});
            return;
        }
        QVERIFY(isUpdateFolder(plan.updateFolder));
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        // The folder holds a program that will be run, so group and others must have no permission
        // on it at all.
        QCOMPARE(QFileInfo(plan.updateFolder).permissions() & others, QFileDevice::Permissions());
        QVERIFY(plan.updateFolder.startsWith(m_folder.filePath("cache") + "/narvodesk/narvodesk-update-"));
        QCOMPARE(plan.archivePath, plan.updateFolder + "/update.zip");
        // makeUpdatePlan has already created the folder although nothing was downloaded, so the
        // test removes it.
        QVERIFY(QDir(plan.updateFolder).removeRecursively());
    }

    // The bar follows the announced size; Cancel closes the dialog, starts nothing and keeps no
    // archive.
    void progressAndCancel()
    {
        // The third field makes the server stop after 500 of the 1000 announced bytes. The bar can
        // then only reach 50 and stays there until Cancel.
        m_server.routes["/files/slow.zip"] = {200, QByteArray(1000, 'x'), 500, {}};
        UpdateDownloadDialog dialog(plan("/files/slow.zip", "archive"), nullptr);
        dialog.show();
        // The retrying macro runs the event loop, which the download needs to make progress.
        QTRY_COMPARE(dialog.progressBar()->value(), 50);
        QCOMPARE(dialog.statusLabel()->text(), QStringLiteral("正在下载…"));
        // The partial archive must exist now, otherwise its absence after Cancel would prove
        // nothing.
        QVERIFY(QFile::exists(m_plan.archivePath));
        QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.started());
        QCOMPARE(dialog.statusLabel()->text(), QStringLiteral("已取消下载。"));
        QVERIFY(m_started.isEmpty());
        QVERIFY(!QFile::exists(m_plan.archivePath));
    }

    // A failed download offers Retry; the retried download is checked, the runner copied and
    // started with the archive, the installation, the executable and our process id.
    void retryAfterFailure()
    {
        // These bytes are no zip file. The dialog checks digest and signature and leaves unpacking
        // to the runner.
        const QByteArray archive = "signed archive bytes";
        // Without a route the first request fails. Adding the route later lets the same dialog
        // succeed at the same address.
        m_server.routes.remove("/files/update.zip");
        UpdateDownloadDialog dialog(plan("/files/update.zip", archive), nullptr);
        dialog.show();
        QTRY_VERIFY(dialog.retryButton()->isVisible());
        QVERIFY2(dialog.statusLabel()->text().startsWith(QStringLiteral("下载失败：")), qPrintable(dialog.statusLabel()->text()));
        QVERIFY(m_started.isEmpty());

        m_server.routes["/files/update.zip"] = {200, archive, -1, {}};
        QTest::mouseClick(dialog.retryButton(), Qt::LeftButton);
        QTRY_VERIFY(dialog.started());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.progressBar()->value(), 100);
        QCOMPARE(readAll(m_plan.archivePath), archive);
        QCOMPARE(readAll(m_plan.runnerPath), QByteArray("the runner"));
        // Only the path of the archive is passed, so this succeeds only if the dialog has also
        // stored the signature where the runner will look for it.
        QVERIFY(UpdateVerification::verifyArchive(m_plan.archivePath, nullptr));
        QCOMPARE(m_started.size(), 1);
        QCOMPARE(m_started.first().program, QDir::toNativeSeparators(m_plan.runnerPath));
        // The order is a contract with the runner: archive, installation, program to start, and
        // the process whose end it waits for.
        QCOMPARE(m_started.first().arguments,
                 (QStringList{"--apply-update", QDir::toNativeSeparators(m_plan.archivePath),
                              QDir::toNativeSeparators(m_plan.installDir), m_plan.exePath,
                              QString::number(QCoreApplication::applicationPid())}));
        const QByteArray request = m_server.requests.last();
        // The whole request is lowered first, because header names may come in any case. The line
        // ends on both sides make sure that the complete header value is matched.
        QVERIFY(request.toLower().contains("\r\nuser-agent: narvodesk/1.0\r\n"));
    }

    // Each row passes the checks before its own. The bytes signed by another key have the right
    // digest, so only the signature can fail. The oversized row serves bytes that do not match the
    // digest either, yet the size message is expected, so the limit acts first.
    void refusedDownloads_data()
    {
        QTest::addColumn<QByteArray>("served");
        QTest::addColumn<bool>("otherKey");
        QTest::addColumn<qint64>("sizeLimit");
        QTest::addColumn<QString>("status");
        QTest::newRow("tampered") << QByteArray("tampered bytes") << false << qint64(1 << 30)
                                  << "更新包校验失败（SHA-256 不符），已拒绝更新。";
        QTest::newRow("signed by another key") << QByteArray("archive") << true << qint64(1 << 30)
                                               << "更新包签名无效，已拒绝更新。";
        QTest::newRow("above the size limit") << QByteArray(1000, 'a') << false << qint64(100) << "下载失败：安装包超过大小上限";
    }

    // Refused archives are deleted, and no runner starts.
    void refusedDownloads()
    {
        QFETCH(QByteArray, served);
        QFETCH(bool, otherKey);
        QFETCH(qint64, sizeLimit);
        QFETCH(QString, status);
        m_server.routes["/files/refused.zip"] = {200, served, -1, {}};
        TestSigningKey stranger;
        // Whatever the row serves, the signature is made for the text archive. In the tampered row
        // the two differ, which is the damage.
        UpdatePlan refused = plan("/files/refused.zip", "archive", otherKey ? &stranger : nullptr);
        // plan returned a copy, so the limit changes only what the dialog gets. m_plan keeps the
        // same paths for the checks below.
        refused.sizeLimit = sizeLimit;
        UpdateDownloadDialog dialog(refused, nullptr);
        dialog.show();
        QTRY_VERIFY(dialog.retryButton()->isVisible());
        QCOMPARE(dialog.statusLabel()->text(), status);
        QVERIFY(!QFile::exists(m_plan.archivePath));
        QVERIFY(!QFile::exists(m_plan.runnerPath));
        QVERIFY(m_started.isEmpty());
    }

    void stalledDownload()
    {
        // Ten bytes arrive and then nothing more, while the connection stays open. Only the stall
        // limit can end this download.
        m_server.routes["/files/stalled.zip"] = {200, QByteArray(1000, 'x'), 10, {}};
        UpdatePlan stalled = plan("/files/stalled.zip", "archive");
        // A third of a second keeps the test short and inside the time that QTRY_VERIFY waits.
        stalled.stallLimitMs = 300;
        UpdateDownloadDialog dialog(stalled, nullptr);
        dialog.show();
        QTRY_VERIFY(dialog.retryButton()->isVisible());
        QVERIFY2(dialog.statusLabel()->text().contains(QStringLiteral("内未收到数据")), qPrintable(dialog.statusLabel()->text()));
        QVERIFY(!QFile::exists(m_plan.archivePath));
    }

    // A signed archive replaces the installed files (new ones added, others kept), the runner
    // waits for the given process, starts the new program and removes its update folder.
    void runnerUpdatesTheInstallation()
    {
        const QString install = installation();
        const QString folder = signedArchive(goodEntries());
        // cat without arguments reads its input until it is closed, so it plays the running main
        // program and ends exactly when the test wants.
        QProcess environment;
        environment.start("cat", QStringList());
        QVERIFY(environment.waitForStarted());
        UpdateRunnerArguments arguments{folder + "/update.zip", install, install + "/narvodesk", environment.processId()};

        // A program to start outside the installation is refused.
        UpdateRunnerResult result = applyUpdate({arguments.archive, install, "/bin/sh", 0}, runnerHooksNoWait());
        QCOMPARE(result.message, QStringLiteral("程序路径不在安装目录中，已拒绝更新。"));

        // While the environment runs, nothing is touched.
        UpdateRunnerHooks hooks = runnerHooks();
        // cat is still running, so the wait has to time out. The limit of 100 ms shows as 0 in the
        // message, which counts whole seconds.
        hooks.waitLimitMs = 100;
        result = applyUpdate(arguments, hooks);
        QVERIFY(!result.ok);
        QCOMPARE(result.message, QStringLiteral("主程序未在 0 秒内退出，已取消更新。"));
        // The timeout must come before the first change: the installation still equals the
        // snapshot that installation() took.
        QCOMPARE(snapshot(install), m_installed);

        // Ends cat by closing its input, so the next call finds that its process goes away.
        environment.closeWriteChannel();
        // Fresh hooks bring back the normal wait limit in place of the 100 ms.
        hooks = runnerHooks();
        // Records the request as the usual hook does, but also starts the program, since the mark
        // left by the stub is checked below.
        hooks.startDetached = [this](const ProcessRequest &request) {
            m_started.append(request);
            return startDetachedProcess(request);
        };
        result = applyUpdate(arguments, hooks);
        QVERIFY2(result.ok, qPrintable(result.message));
        QVERIFY(environment.waitForFinished());
        QCOMPARE(readAll(install + "/narvodesk"), stubProgram);
        QVERIFY(QFileInfo(install + "/narvodesk").isExecutable());
        // The program runs detached, so its file appears some time after applyUpdate has returned.
        // The stub writes to a relative name, so finding the file here also proves the working
        // folder.
        QTRY_COMPARE(readAll(install + "/started.txt"), QByteArray("started\n"));
        QCOMPARE(readAll(install + "/lib/data.txt"), QByteArray("new data"));
        // symLinkTarget gives an absolute path, although the archive stores the link as plain
        // data.txt.
        QCOMPARE(QFileInfo(install + "/lib/current").symLinkTarget(), QFileInfo(install + "/lib/data.txt").absoluteFilePath());
        // This file is not in the archive, so copying must add and replace without clearing the
        // installation first.
        QCOMPARE(readAll(install + "/keep.txt"), QByteArray("kept"));
        QCOMPARE(m_started.size(), 1);
        QCOMPARE(m_started.first().program, install + "/narvodesk");
        QCOMPARE(m_started.first().workingFolder, install);
        // The archive, its signature and the unpacked files all went with the folder.
        QVERIFY(!QFileInfo::exists(folder));
    }

    // Damaged rows fail on digest or signature before anything is unpacked. The remaining rows are
    // signed correctly, so they show that a valid signature does not spare an archive the checks
    // on its contents.
    void runnerRefusals_data()
    {
        QTest::addColumn<QList<ArchiveEntry>>("entries");
        QTest::addColumn<QString>("damage"); // "tamper", "stranger", "unsigned" or nothing
        QTest::addColumn<QString>("message");
        QTest::newRow("tampered archive") << goodEntries() << "tamper" << "更新包校验失败（SHA-256 不符），已拒绝更新。";
        QTest::newRow("wrong signature") << goodEntries() << "stranger" << "更新包签名无效，已拒绝更新。";
        QTest::newRow("no signature") << goodEntries() << "unsigned" << "服务器未提供更新包的校验值和签名，已拒绝更新。";
        // One folder down and two up: the path ends one level above the folder that the archive is
        // unpacked into.
        QTest::newRow("../ entry") << (goodEntries() << ArchiveEntry{"narvodesk-2.0/../../escaped", "x", {}}) << QString()
                                   << "解压失败：压缩包含有不安全的路径：narvodesk-2.0/../../escaped";
        QTest::newRow("absolute entry") << (QList<ArchiveEntry>{{"/tmp/narvodesk-absolute", "x", {}}} + goodEntries()) << QString()
                                        << "解压失败：压缩包含有不安全的路径：/tmp/narvodesk-absolute";
        // The link sits two folders deep and climbs three, so it points one level above the unpack
        // folder. The link in goodEntries stays inside and is accepted, so it is the target that
        // counts, not the mere presence of a link.
        QTest::newRow("link out of the folder")
            << (goodEntries() << ArchiveEntry{"narvodesk-2.0/lib/out", {}, "../../../escaped"}) << QString()
            << "解压失败：压缩包中的链接指向解压目录之外：narvodesk-2.0/lib/out -> ../../../escaped";
        QTest::newRow("absolute link") << (goodEntries() << ArchiveEntry{"narvodesk-2.0/etc", {}, "/etc"}) << QString()
                                       << "解压失败：压缩包中的链接指向解压目录之外：narvodesk-2.0/etc -> /etc";
        QTest::newRow("no program inside") << QList<ArchiveEntry>{{"other/readme.txt", "x", {}}} << QString()
                                           << "压缩包内未找到 narvodesk，无法覆盖安装。";
    }

    void runnerRefusals()
    {
        QFETCH(QList<ArchiveEntry>, entries);
        QFETCH(QString, damage);
        QFETCH(QString, message);
        const QString install = installation();
        TestSigningKey stranger;
        const QString folder = signedArchive(entries, damage == "stranger" ? &stranger : nullptr);
        const QString archive = folder + "/update.zip";
        // The archive is changed after it was signed. One byte in the middle is overwritten, so
        // the size stays the same and only the digest can tell. The file is closed at the end of
        // this block, before the runner reads it.
        if (damage == "tamper") {
            QFile file(archive);
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.seek(file.size() / 2);
            file.write("!");
        } else if (damage == "unsigned") {
            // The record holds a digest but no signature, and is treated as if neither had been
            // supplied.
            writeFile(archive + ".sig", R"({"sha256": "00"})");
        }
        const UpdateRunnerResult result = applyUpdate({archive, install, install + "/narvodesk", 0}, runnerHooksNoWait());
        QVERIFY(!result.ok);
        QCOMPARE(result.message, message);
        // The whole tree is compared, so even one extra file or a changed link in the installation
        // fails the test.
        QCOMPARE(snapshot(install), m_installed);
        QVERIFY(m_started.isEmpty());
        // Looks outside the installation for what the hostile entries would have left behind: a
        // refusal message alone does not prove that nothing was written.
        QVERIFY(!QFileInfo::exists(m_folder.filePath("cache/escaped")));
        QVERIFY(!QFileInfo::exists("/tmp/narvodesk-absolute"));
        QDir(folder).removeRecursively();
    }

    // A release signed the way the README says (scripts/sign-release.sh) passes the program's check
    // with the public key the script printed.
    void releaseScript()
    {
        // SOURCE_ROOT is a string literal set by the build and is joined with the rest of the path
        // at compile time.
        const QString script = QStringLiteral(SOURCE_ROOT "/scripts/sign-release.sh");
        const QString key = m_folder.filePath("release-key.pem");
        const QString archive = m_folder.filePath("release.zip");
        writeFile(archive, "release archive");
        QProcess keygen;
        keygen.start("bash", {script, "keygen", key});
        QVERIFY(keygen.waitForFinished(30000));
        QCOMPARE(keygen.exitCode(), 0);
        // The script prints the public key as base64 text with a line end, which is trimmed off.
        // Decoded it must be the raw key of 32 bytes.
        const QByteArray publicKey = QByteArray::fromBase64(keygen.readAllStandardOutput().trimmed());
        QCOMPARE(publicKey.size(), 32);
        QProcess sign;
        sign.start("bash", {script, "sign", key, archive});
        QVERIFY(sign.waitForFinished(30000));
        QCOMPARE(sign.exitCode(), 0);
        QJsonObject record;
        // The script prints the members of the record without the braces, ready to be pasted into
        // a feed, so they are added here.
        QVERIFY(ReleaseCheck::parseJsonObject("{" + sign.readAllStandardOutput() + "}", record, nullptr));
        UpdateVerification::Signature signature;
        QVERIFY(UpdateVerification::readSignature(record, &signature, nullptr));
        QString error;
        // With the test key still set, the new signature must fail. Otherwise the success below
        // would not show that the printed key made the difference.
        QVERIFY(!UpdateVerification::verifyDigest(UpdateVerification::fileSha256(archive), signature, &error));
        UpdateVerification::setPublicKey(publicKey);
        // The result is kept and not checked at once, because a failing QVERIFY2 returns
        // immediately and would leave the script's key in place for the tests that follow.
        const bool verified = UpdateVerification::verifyDigest(UpdateVerification::fileSha256(archive), signature, &error);
        UpdateVerification::setPublicKey(m_key.publicKey());
        QVERIFY2(verified, qPrintable(error));
    }

    void finishBatch()
    {
        QString error;
        // The folder name contains a percent sign and an ampersand, both special in a batch file.
        // The script is only compared as text, so this test does not need Windows.
        const QByteArray script = finishUpdateScript("C:\\u\\unpack\\nq", "C:\\Apps\\100% & Co", "C:\\u\\nq_ide_robocopy.log",
                                                     "C:\\Apps\\100% & Co\\NQ_IDE.exe", &error);
        // The script starts with the UTF-8 byte order mark and switches the console to code page
        // 65001, UTF-8, so paths outside ASCII survive.
        QVERIFY(script.startsWith("\xEF\xBB\xBF@echo off\r\nsetlocal EnableExtensions\r\nchcp 65001 >nul\r\n"));
        // Skips the three bytes of the byte order mark.
        const QStringList lines = QString::fromUtf8(script.mid(3)).split("\r\n");
        QCOMPARE(lines.size(), 30); // 29 lines and the empty text after the last line end
        QCOMPARE(lines.at(9), QStringLiteral("echo 日志文件：C:\\u\\nq_ide_robocopy.log"));
        // A percent sign must be doubled even inside quotes, so 100% becomes 100%%. The ampersand
        // is harmless there and stays as it is.
        QCOMPARE(lines.at(11), QStringLiteral("robocopy \"C:\\u\\unpack\\nq\" \"C:\\Apps\\100%% & Co\" /E /COPY:DAT /DCOPY:DAT /IS /IT "
                                              "/R:15 /W:2 /TEE /LOG:\"C:\\u\\nq_ide_robocopy.log\""));
        QCOMPARE(lines.at(20), QStringLiteral("start \"\" /D \"C:\\Apps\\100%% & Co\" \"C:\\Apps\\100%% & Co\\NQ_IDE.exe\""));
        // %~f0 is the full path of the running script. It deletes itself only after the new
        // program has been started.
        QCOMPARE(lines.at(21), QStringLiteral("del \"%~f0\""));
        QCOMPARE(lines.at(28), QStringLiteral("exit /b 1"));
        // In an unquoted echo the operators are escaped.
        const QByteArray echoed = finishUpdateScript("a", "b", "C:\\log & more|x.log", "c", &error);
        QVERIFY(QString::fromUtf8(echoed).contains("\r\necho 详见日志：C:\\log ^& more^|x.log\r\n"));
        // The same path inside quotes must not be escaped, since a caret there would become part
        // of the file name.
        QVERIFY(QString::fromUtf8(echoed).contains("/LOG:\"C:\\log & more|x.log\""));
        // A quote would end the quoted path: refused.
        QVERIFY(finishUpdateScript("a", "C:\\x\" & calc \"", "c", "d", &error).isEmpty());
        // The error is checked as well, so that an empty script comes with a reason to show.
        QVERIFY(error.contains(QStringLiteral("双引号")));
    }

private:
    // A download plan for a path of the local server, signed (by key, or the release key) for
    // archive; the runner copy and its start are the test's.
    UpdatePlan plan(const QString &path, const QByteArray &archive, const TestSigningKey *key = nullptr)
    {
        // Signs the bytes the test expects, not what the server serves. Tests make the two differ
        // to provoke a refusal.
        QJsonObject record = (key ? *key : m_key).signatureKeys(archive);
        record.insert("download_url", m_server.base() + path);
        record.insert("release_notes", " notes ");
        QString error;
        // A copy stays in the member because the dialog receives its own, and the tests need the
        // generated paths afterwards.
        m_plan = makeUpdatePlan(record, "2.0", &error);
        m_plan.runnerSource = m_folder.filePath("runner-source");
        // Nothing is launched: the request is recorded and reported as started. The lambda holds
        // this, so a dialog using it must not outlive the test object.
        m_plan.startRunner = [this](const ProcessRequest &request) {
            m_started.append(request);
            return true;
        };
        return m_plan;
    }

    // An installation with an old program, a file the archive has too and one it has not.
    QString installation()
    {
        QTemporaryDir *install = new QTemporaryDir;
        install->setAutoRemove(true);
        // The vector owns the folder, so the path returned below stays valid after this function
        // and until the test object is destroyed.
        m_installs.emplace_back(install);
        writeFile(install->filePath("narvodesk"), "old program");
        writeFile(install->filePath("lib/data.txt"), "old data");
        writeFile(install->filePath("keep.txt"), "kept");
        // Taken after the last file is written, since the refusal tests compare the installation
        // with exactly this state.
        m_installed = snapshot(install->path());
        return install->path();
    }

    // An update folder with update.zip of entries and its signature record.
    QString signedArchive(const QList<ArchiveEntry> &entries, const TestSigningKey *key = nullptr)
    {
        const QString folder = createUpdateFolder();
        const QString archive = folder + "/update.zip";
        if (!writeZip(archive, entries))
            return QString();
        // The digest is taken from the finished file on disk, so the archive must be written
        // completely before it is signed.
        const QByteArray digest = UpdateVerification::fileSha256(archive);
        const UpdateVerification::Signature signature{digest, (key ? *key : m_key).sign(digest)};
        // The runner expects the signature beside the archive, under the same name with .sig
        // added.
        writeFile(archive + ".sig", UpdateVerification::signatureFileText(signature));
        return folder;
    }

    // By default a start is only recorded and reported as successful. The test that needs a real
    // start replaces this hook.
    UpdateRunnerHooks runnerHooks()
    {
        UpdateRunnerHooks hooks;
        hooks.startDetached = [this](const ProcessRequest &request) {
            m_started.append(request);
            return true;
        };
        return hooks;
    }

    UpdateRunnerHooks runnerHooksNoWait()
    {
        UpdateRunnerHooks hooks = runnerHooks();
        // For calls with process id 0, where there is no process to watch: without this the runner
        // would spend its fixed waiting time in every row.
        hooks.blindWaitMs = 0;
        return hooks;
    }

    // Declared first and so destroyed last, after the server and the other members that may still
    // use files in it.
    QTemporaryDir m_folder;
    LocalHttpsServer m_server;
    TestSigningKey m_key;
    ShellTestPrompts *m_prompts = nullptr;
    UpdatePlan m_plan;
    // Filled by the hooks of both the dialog and the runner tests, and emptied by init before each
    // of them.
    QList<ProcessRequest> m_started;
    std::vector<std::unique_ptr<QTemporaryDir>> m_installs;
    // The latest installation() overwrites it, so a test must compare before it creates another
    // installation.
    QMap<QString, QByteArray> m_installed;
};

QTEST_MAIN(TestUpdate)
#include "tst_update.moc"
