/*
 * Replaces an installed program by the one in a downloaded archive. runApplyUpdateMode shows a
 * small window and calls applyUpdate, which runs every step in order on the same thread and stops
 * at the first refusal. The order carries the guarantees: the old process has ended before its
 * files are touched, and the archive is verified before it is unpacked. Reasons for a failure
 * travel up through the error pointers into UpdateRunnerResult, and from there to stderr and the
 * message box. While extractArchive runs, the working folder of the whole process is changed, so
 * nothing else may rely on relative paths then.
 */
#include "UpdateRunner.h"

#include "CommandShell.h"
#include "DesktopShell.h"
#include "DetachedProcess.h"
#include "ProcessLifetime.h"
#include "SafeFiles.h"
#include "ShellPrompts.h"
#include "UpdateDownloadDialog.h"
#include "UpdateVerification.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>

#include <archive.h>
#include <archive_entry.h>

#include <cstdio>
#include <optional>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

// Stores the message when the caller passed somewhere to put it and returns false, so a failing
// step can be written as one return statement.
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// The parts of an archive name, or nothing when it must not be unpacked: absolute (also with a
// drive letter or a leading backslash) or with a ".." part.
std::optional<QStringList> safeParts(const QString &name)
{
    // A colon as the second character counts as a drive letter on every platform, so a name like
    // "a:b" is refused too.
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\'))
        || (name.size() >= 2 && name.at(1) == QLatin1Char(':')))
        return std::nullopt;
    // An empty list and no list mean different things: "./" gives an empty list, the destination
    // itself, while "a/../b" gives nothing and is refused. "a//./b" becomes the parts a and b.
    QStringList parts;
    // The backslash separates on every platform, so "a\..\b" is caught as well and does not pass
    // as one odd file name.
    for (const QString &part : name.split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return std::nullopt;
        if (part != QLatin1String("."))
            parts.append(part);
    }
    return parts;
}

// Prefers the UTF-8 form of the name and falls back to the raw bytes, read in the file system's
// encoding. An entry with neither gives an empty string, which safeParts turns into no parts, so
// extractArchive skips it.
QString entryName(archive_entry *entry)
{
    if (const char *utf8 = archive_entry_pathname_utf8(entry))
        return QString::fromUtf8(utf8);
    const char *raw = archive_entry_pathname(entry);
    return raw ? QFile::decodeName(raw) : QString();
}

// Same order of preference as entryName, for the target of a symbolic link. An empty result means
// the target could not be read, and extractArchive refuses the archive for it.
QString linkTarget(const char *utf8, const char *raw)
{
    if (utf8)
        return QString::fromUtf8(utf8);
    return raw ? QFile::decodeName(raw) : QString();
}

// Passes the current entry's data on block by block, so its size does not matter for memory. Each
// block is written at the offset it was read with, which keeps the gaps of a sparse file in place.
bool copyData(archive *reader, archive *writer)
{
    const void *block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    for (;;) {
        const int read = archive_read_data_block(reader, &block, &size, &offset);
        if (read == ARCHIVE_EOF)
            return true;
        // libarchive's codes get more negative with severity: results below ARCHIVE_WARN are
        // failures, while a warning still lets the copy go on.
        if (read < ARCHIVE_WARN || archive_write_data_block(writer, block, size, offset) < ARCHIVE_WARN)
            return false;
    }
}

// The first file named exeName (any case) below folder, in the order the file system lists them.
QString findExeRecursively(const QString &folder, const QString &exeName)
{
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (it.fileName().compare(exeName, Qt::CaseInsensitive) == 0)
            return it.fileInfo().absoluteFilePath();
    }
    return QString();
}

// Steps into the wrapper folder many archives have: with only "app/" in the folder the result is
// that "app". Files are listed too, so one file beside "app" already makes the folder itself the
// answer. A link is not followed.
QString singleSubfolderOrSelf(const QString &folder)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    if (entries.size() == 1 && entries.first().isDir() && !entries.first().isSymLink())
        return entries.first().absoluteFilePath();
    return folder;
}

// Replaces target by the new entry at staged in one step.
bool renameOver(const QString &staged, const QString &target)
{
#ifdef Q_OS_WIN
    // QFile::rename does not overwrite an existing file, so the old one has to go first.
    QFile::remove(target);
    return QFile::rename(staged, target);
#else
    return std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(target).constData()) == 0;
#endif
}

// Text for the finish batch: "%" doubled, and in an unquoted echo also the characters the
// command interpreter would read as operators.
QString batchText(const QString &path, bool inEcho)
{
    QString text = path;
    text.replace(QLatin1Char('%'), QStringLiteral("%%"));
    if (inEcho) {
        // The caret must come first, since the later rounds insert carets that would otherwise be
        // doubled: "a&b^c" becomes "a&b^^c" and then "a^&b^^c".
        for (const char c : {'^', '&', '|', '<', '>'})
            text.replace(QLatin1Char(c), QStringLiteral("^") + QLatin1Char(c));
    }
    return text;
}

// The @...@ marks are filled in by finishUpdateScript. robocopy's exit code is saved at once
// because later commands change ERRORLEVEL. Codes from 8 up report failures and 0 means nothing
// was copied, so 1 to 7 count as success. /IS and /IT copy files that look unchanged as well, so 0
// is no normal outcome here. /R:15 /W:2 retries a locked file for about 30 seconds. Nothing asks
// robocopy to purge, so files found only in the installation stay.
const char finishTemplate[] = "@echo off\r\n"
                              "setlocal EnableExtensions\r\n"
                              "chcp 65001 >nul\r\n"
                              "title Narvo 在线更新\r\n"
                              "echo.\r\n"
                              "echo 等待更新助手退出以释放文件锁定（约 5 秒）…\r\n"
                              "timeout /t 5 /nobreak >nul\r\n"
                              "echo.\r\n"
                              "echo 正在覆盖安装文件，请勿关闭本窗口。\r\n"
                              "echo 日志文件：@LOGECHO@\r\n"
                              "echo.\r\n"
                              "robocopy \"@ST@\" \"@IN@\" /E /COPY:DAT /DCOPY:DAT /IS /IT /R:15 /W:2 /TEE /LOG:\"@LOG@\"\r\n"
                              "set ROBO=%ERRORLEVEL%\r\n"
                              "if %ROBO% GEQ 8 goto :fail\r\n"
                              "if %ROBO% EQU 0 goto :fail\r\n"
                              "echo.\r\n"
                              "echo ========================================\r\n"
                              "echo 更新成功，正在启动 IDE …\r\n"
                              "echo ========================================\r\n"
                              "timeout /t 2 /nobreak >nul\r\n"
                              "start \"\" /D \"@IN@\" \"@EXE@\"\r\n"
                              "del \"%~f0\"\r\n"
                              "exit /b 0\r\n"
                              ":fail\r\n"
                              "echo.\r\n"
                              "echo 覆盖失败或未复制任何文件，robocopy 退出码 %ROBO%。\r\n"
                              "echo 详见日志：@LOGECHO@\r\n"
                              "pause\r\n"
                              "exit /b 1\r\n";

} // namespace

// Entries are checked and written one at a time, so a refusal halfway leaves the earlier ones on
// disk. The caller must discard the destination after a failure; applyUpdate empties it before
// each run.
bool extractArchive(const QString &archivePath, const QString &destination, QString *error)
{
    if (!QDir().mkpath(destination))
        return fail(error, QStringLiteral("无法创建解压目录"));
    // canonicalPath gives an empty string for a folder that does not exist, so the folder has to
    // be made first.
    const QString root = QDir(destination).canonicalPath();
    archive *reader = archive_read_new();
    archive_read_support_format_all(reader);
    archive_read_support_filter_all(reader);
    archive *writer = archive_write_disk_new();
    // The secure flags cover what checking names cannot: an earlier entry may have created a link
    // that a later entry's path runs through. Permissions are not asked for exactly, so the
    // process's umask applies to them.
    archive_write_disk_set_options(writer, ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_NODOTDOT
                                               | ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS);
    // Entries are written by relative names from inside the destination: libarchive then refuses
    // absolute names itself. The runner has no other work going on that the change could disturb.
    const QString previousFolder = QDir::currentPath();
    // Made absolute before the working folder changes; a relative archive path would afterwards be
    // looked up inside the destination.
    const QString absoluteArchive = QFileInfo(archivePath).absoluteFilePath();
    bool ok = QDir::setCurrent(root)
              && archive_read_open_filename(reader, QFile::encodeName(absoluteArchive).constData(), 65536) == ARCHIVE_OK;
    QString message = ok ? QString() : QString::fromLocal8Bit(archive_error_string(reader));
    archive_entry *entry = nullptr;
    while (ok) {
        const int next = archive_read_next_header(reader, &entry);
        if (next == ARCHIVE_EOF)
            break;
        if (next < ARCHIVE_WARN) {
            ok = false;
            message = QString::fromLocal8Bit(archive_error_string(reader));
            break;
        }
        const QString name = entryName(entry);
        const auto parts = safeParts(name);
        if (!parts) {
            ok = false;
            message = QStringLiteral("压缩包含有不安全的路径：%1").arg(name);
            break;
        }
        // The entry stands for the destination itself, as "./" does in many tar files. There is
        // nothing to create.
        if (parts->isEmpty()) {
            archive_read_data_skip(reader);
            continue;
        }
        const auto type = archive_entry_filetype(entry);
        if (type == AE_IFLNK) {
            // A link may only point down into the archive's own tree: no absolute target, no "..".
            const QString target = linkTarget(archive_entry_symlink_utf8(entry), archive_entry_symlink(entry));
            // The check looks at the text alone, so "../lib/x" is refused even where it would
            // still end inside the tree, while "lib/x" passes.
            if (target.isEmpty() || !safeParts(target)) {
                ok = false;
                message = QStringLiteral("压缩包中的链接指向解压目录之外：%1 -> %2").arg(name, target);
                break;
            }
        } else if (type != AE_IFREG && type != AE_IFDIR) {
            ok = false;
            message = QStringLiteral("压缩包含有不支持的条目：%1").arg(name);
            break;
        }
        // A hard link names another entry by its path from the root of the archive. It gets the
        // same clean-up as the entry names, "./bin/a" to "bin/a", so that it matches the name that
        // file was written under.
        if (const char *hardlink = archive_entry_hardlink(entry)) {
            const auto linkParts = safeParts(QFile::decodeName(hardlink));
            if (!linkParts || linkParts->isEmpty()) {
                ok = false;
                message = QStringLiteral("压缩包中的链接指向解压目录之外：%1").arg(name);
                break;
            }
            archive_entry_copy_hardlink(entry, QFile::encodeName(linkParts->join(QLatin1Char('/'))).constData());
        }
        // The writer gets the checked parts joined again, not the original name: "a\.\b" is
        // written as "a/b".
        archive_entry_copy_pathname(entry, QFile::encodeName(parts->join(QLatin1Char('/'))).constData());
        // The steps depend on each other: the header creates the entry, the data goes into it, and
        // finishing completes it. Entries of size 0, such as folders, have no data to copy.
        if (archive_write_header(writer, entry) < ARCHIVE_WARN
            || (archive_entry_size(entry) > 0 && !copyData(reader, writer))
            || archive_write_finish_entry(writer) < ARCHIVE_WARN) {
            ok = false;
            // copyData can fail on either side. The writer is asked first, and when it has no
            // message the reader caused the failure.
            message = QString::fromLocal8Bit(archive_error_string(writer));
            if (message.isEmpty())
                message = QString::fromLocal8Bit(archive_error_string(reader));
            break;
        }
    }
    archive_read_free(reader);
    // Must come before the working folder is restored: freeing closes the writer, which then sets
    // postponed folder times by their relative names.
    archive_write_free(writer);
    QDir::setCurrent(previousFolder);
    // The message is empty when libarchive had none, for example when changing into the
    // destination failed, so a general text stands in.
    if (!ok)
        return fail(error, message.isEmpty() ? QStringLiteral("无法读取压缩包") : message);
    return true;
}

// Tries the usual layout first, so a second copy of the executable deeper down cannot win over the
// one at the top. The search through all folders serves archives with several folders or deeper
// nesting.
QString findDirContainingExe(const QString &unpack, const QString &exeName)
{
    const QString folder = singleSubfolderOrSelf(unpack);
    if (QFileInfo(folder + QLatin1Char('/') + exeName).isFile())
        return folder;
    const QString found = findExeRecursively(unpack, exeName);
    return found.isEmpty() ? QString() : QFileInfo(found).absolutePath();
}

// Stops at the first failure without undoing: files renamed before it are the new ones, the rest
// still the old ones. Installed files that source does not have are left alone.
bool installFiles(const QString &source, const QString &installDir, QString *error)
{
    const QDir from(source);
    // Hidden and System bring in dot files and links whose target is missing. Links to folders are
    // listed but not entered, so they are installed as links.
    QDirIterator it(source, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = from.relativeFilePath(info.filePath());
        const QString target = installDir + QLatin1Char('/') + relative;
        const QString folder = QFileInfo(target).absolutePath();
        // A folder is checked itself, a file or link by its parent folder. A link standing exactly
        // where a file goes is therefore no obstacle; the rename replaces the link, not what it
        // points to.
        if (!SafeFiles::isPlainFolderInside(installDir, info.isDir() && !info.isSymLink() ? target : folder))
            return fail(error, QStringLiteral("安装目录中的路径是链接：%1").arg(QDir::toNativeSeparators(target)));
        if (info.isDir() && !info.isSymLink()) {
            if (!QDir().mkpath(target))
                return fail(error, QStringLiteral("无法创建目录：%1").arg(QDir::toNativeSeparators(target)));
            continue;
        }
        // A rename cannot put a file in place of a folder, so this is refused before anything is
        // written.
        if (QFileInfo(target).isDir() && !QFileInfo(target).isSymLink())
            return fail(error, QStringLiteral("安装目录中同名的是目录：%1").arg(QDir::toNativeSeparators(target)));
        // Staged in the target's own folder, hence normally on the same file system, which a
        // rename needs.
        const QString staged = target + QStringLiteral(".nqupdate-new");
        // Clears what an interrupted run may have left; neither QFile::copy nor symlink writes
        // over an existing entry.
        SafeFiles::removeEntry(staged);
        bool written = false;
#ifndef Q_OS_WIN
        // The link is recreated with its stored text, so a relative one stays relative.
        // QFile::copy would follow it and copy the contents. readlink adds no terminating zero, so
        // the text is cut to the length it returned.
        if (info.isSymLink()) {
            QByteArray linkText(4096, '\0');
            const ssize_t length =
                ::readlink(QFile::encodeName(info.filePath()).constData(), linkText.data(), size_t(linkText.size()));
            written = length > 0 && ::symlink(linkText.left(int(length)).constData(), QFile::encodeName(staged).constData()) == 0;
        } else
#endif
        {
            written = QFile::copy(info.filePath(), staged);
        }
        if (!written || !renameOver(staged, target)) {
            SafeFiles::removeEntry(staged);
            return fail(error, QStringLiteral("无法写入：%1").arg(QDir::toNativeSeparators(target)));
        }
    }
    return true;
}

QByteArray finishUpdateScript(const QString &sourceDir, const QString &installDir, const QString &logPath,
                              const QString &exePath, QString *error)
{
    // The paths stand between double quotes in the batch, and a quote inside one would end it
    // early.
    for (const QString &path : {sourceDir, installDir, logPath, exePath}) {
        if (path.contains(QLatin1Char('"'))) {
            fail(error, QStringLiteral("路径含有双引号，无法写入更新脚本：%1").arg(path));
            return QByteArray();
        }
    }
    QString text = QString::fromUtf8(finishTemplate);
    text.replace(QStringLiteral("@ST@"), batchText(sourceDir, false));
    text.replace(QStringLiteral("@IN@"), batchText(installDir, false));
    // The log path is used in two ways. For "D:\a&b\100%" the echo lines get "D:\a^&b\100%%",
    // while the quoted /LOG: argument gets "D:\a&b\100%%", because a caret between quotes would be
    // taken literally.
    text.replace(QStringLiteral("@LOGECHO@"), batchText(logPath, true));
    text.replace(QStringLiteral("@LOG@"), batchText(logPath, false));
    text.replace(QStringLiteral("@EXE@"), batchText(exePath, false));
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

// hooks.progress may be empty, but hooks.startDetached must be set, since it is called without a
// check.
UpdateRunnerResult applyUpdate(const UpdateRunnerArguments &arguments, const UpdateRunnerHooks &hooks)
{
    const auto progress = [&hooks](const QString &status) {
        if (hooks.progress)
            hooks.progress(status);
    };
    progress(QStringLiteral("正在等待主程序完全退出（释放被占用的文件）…"));
    if (arguments.waitForProcess > 0) {
        if (!ProcessLifetime::waitForEnd(arguments.waitForProcess, hooks.waitLimitMs))
            return {false, QStringLiteral("主程序未在 %1 秒内退出，已取消更新。").arg(hooks.waitLimitMs / 1000)};
    } else {
        // Without the environment's process id there is nothing to wait on: give it time to end.
        QThread::msleep(ulong(hooks.blindWaitMs));
    }

    // The program started at the end is the installed one, nothing a command line names elsewhere.
    const QString installDir = QDir::cleanPath(QDir::fromNativeSeparators(arguments.installDir));
    // cleanPath resolves ".." before the comparison: "/opt/ide/../x/run" becomes "/opt/x/run",
    // whose folder is not "/opt/ide". The program has to lie directly in the installation folder,
    // not deeper.
    const QString exePath = QDir::cleanPath(QDir::fromNativeSeparators(arguments.exePath));
    if (QFileInfo(exePath).absolutePath().compare(QFileInfo(installDir).absoluteFilePath(),
                                                  DesktopShell::pathCaseSensitivity()) != 0)
        return {false, QStringLiteral("程序路径不在安装目录中，已拒绝更新。")};

    const QString archive = QDir::fromNativeSeparators(arguments.archive);
    const QString updateFolder = QFileInfo(archive).absolutePath();
    // This folder has its unpack subfolder deleted below and may be deleted entirely at the end,
    // so a path from the command line must not pick just any folder.
    if (!isUpdateFolder(updateFolder))
        return {false, QStringLiteral("安装包不在更新临时目录中，已拒绝更新。")};
    progress(QStringLiteral("正在校验安装包…"));
    QString error;
    if (!UpdateVerification::verifyArchive(archive, &error))
        return {false, error};

    const QString unpack = updateFolder + QStringLiteral("/unpack");
    // Remains of an earlier attempt would mix with the new files and could mislead
    // findDirContainingExe, which expects a single top folder.
    QDir(unpack).removeRecursively();
    progress(QStringLiteral("正在解压安装包…"));
    if (!extractArchive(archive, unpack, &error))
        return {false, QStringLiteral("解压失败：%1").arg(error.left(400))};
    const QString exeName = QFileInfo(exePath).fileName();
    const QString sourceDir = findDirContainingExe(unpack, exeName);
    if (sourceDir.isEmpty())
        return {false, QStringLiteral("压缩包内未找到 %1，无法覆盖安装。").arg(exeName)};

#ifdef Q_OS_WIN
    const QString batch = updateFolder + QStringLiteral("/nq_ide_finish_update.bat");
    const QByteArray script =
        finishUpdateScript(QDir::toNativeSeparators(sourceDir), QDir::toNativeSeparators(installDir),
                           QDir::toNativeSeparators(updateFolder + QStringLiteral("/nq_ide_robocopy.log")),
                           QDir::toNativeSeparators(exePath), &error);
    if (script.isEmpty() || !SafeFiles::write(batch, script))
        return {false, QStringLiteral("无法写入后台覆盖脚本。")};
    progress(QStringLiteral("即将在独立进程中替换文件并重启 IDE（本窗口将关闭）。"));
    // Success here only means that the batch was started. It copies after this process has ended
    // and reports its own result in its console window.
    if (!hooks.startDetached(CommandShell::batchFile(batch)))
        return {false, QStringLiteral("无法启动更新流程。")};
    return {true, QString()};
#else
    progress(QStringLiteral("正在替换安装文件…"));
    if (!installFiles(sourceDir, installDir, &error))
        return {false, QStringLiteral("无法覆盖安装文件：%1").arg(error)};
    ProcessRequest restart;
    restart.program = exePath;
    restart.workingFolder = installDir;
    // The new files are already in place at this point, so the message says so. The update folder
    // stays, as it does after the other failures.
    if (!hooks.startDetached(restart))
        return {false, QStringLiteral("文件已更新，但无法启动新版本：%1").arg(QDir::toNativeSeparators(exePath))};
    // Last, because sourceDir and the archive lie in this folder.
    QDir(updateFolder).removeRecursively();
    return {true, QString()};
#endif
}

int runApplyUpdateMode(const UpdateRunnerArguments &arguments)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Narvo 在线更新"));
    window.resize(440, 132);
    auto *layout = new QVBoxLayout(&window);
    auto *label = new QLabel(&window);
    label->setWordWrap(true);
    auto *bar = new QProgressBar(&window);
    // A range of 0 to 0 makes the bar show activity without a percentage, as the steps report no
    // amounts.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    layout->addWidget(label);
    layout->addWidget(bar);
    window.show();

    UpdateRunnerHooks hooks;
    // applyUpdate blocks this thread and no event loop is running, so a new status is only painted
    // because events are processed here.
    hooks.progress = [label](const QString &status) {
        label->setText(status);
        QApplication::processEvents();
    };
    hooks.startDetached = startDetachedProcess;
    const UpdateRunnerResult result = applyUpdate(arguments, hooks);
    if (!result.ok) {
        std::fprintf(stderr, "narvodesk: 未应用更新：%s\n", result.message.toLocal8Bit().constData());
        // Without a screen there is nobody to close the box.
        const QString platform = QGuiApplication::platformName();
        if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
            ShellPrompts::current().critical(&window, QStringLiteral("更新"), result.message);
        return 1;
    }
    return 0;
}
