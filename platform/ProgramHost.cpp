// Windows programs run under Wine, in a prefix of the user's own ("NARVO_WINEPREFIX", else
// narvodesk/wineprefix in the user's data folder), made once with the font substitutes that
// Chinese text needs, with the code pages of a Chinese Windows. "NARVO_WINE" names another wine
// program.

#include "ProgramHost.h"

#include "SafeFiles.h"
#include "TrustedFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QSysInfo>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#ifndef Q_OS_WIN
#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

namespace {

const int prefixTimeout = 300000;

QString winePrefix()
{
    const QString configured = qEnvironmentVariable("NARVO_WINEPREFIX");
    if (!configured.isEmpty())
        return configured;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/narvodesk/wineprefix");
}

QString wineProgram()
{
    const QString configured = qEnvironmentVariable("NARVO_WINE");
    return configured.isEmpty() ? QStringLiteral("wine") : configured;
}

QProcessEnvironment wineEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("WINEPREFIX"), winePrefix());
    environment.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    environment.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml="));
    addProgramLocale(&environment);
    return environment;
}

bool runTool(const QString &program, const QStringList &arguments, QString *failure)
{
    QProcess process;
    process.setProcessEnvironment(wineEnvironment());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (process.waitForFinished(prefixTimeout) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0)
        return true;
    QString how;
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        how = QStringLiteral("未在 %1 秒内结束").arg(prefixTimeout / 1000);
    } else if (process.error() == QProcess::FailedToStart) {
        how = QStringLiteral("未能启动（%1）").arg(process.errorString());
    } else if (process.exitStatus() == QProcess::CrashExit) {
        how = QStringLiteral("异常结束");
    } else {
        how = QStringLiteral("失败，退出码 %1").arg(process.exitCode());
    }
    const QString said = QString::fromLocal8Bit(process.readAll()).trimmed();
    *failure = QStringLiteral("%1 %2 %3").arg(program, arguments.join(QLatin1Char(' ')), how)
               + (said.isEmpty() ? QString() : QStringLiteral("：") + said);
    return false;
}

// Wine's own set-up of a new prefix. Under load it can fail without a word (wineboot ends with an
// error, the prefix half made): once every process of that attempt has ended, it is tried once
// more, and a second failure is the prefix's.
bool bootPrefix(QString *failure)
{
    QString first;
    if (runTool(QStringLiteral("wineboot"), {QStringLiteral("-i")}, &first))
        return true;
    QString waited;
    runTool(QStringLiteral("wineserver"), {QStringLiteral("-w")}, &waited);
    QString second;
    if (runTool(QStringLiteral("wineboot"), {QStringLiteral("-i")}, &second))
        return true;
    *failure = QStringLiteral("Wine 建立它试了两次，都失败了（%1；%2）").arg(first, second);
    return false;
}

// Chinese names of fonts map to the installed CJK font; reg.exe reads the file as UTF-16. Wine
// sets fonts of its own for a code page the first time a prefix runs in it (dialogs in SimSun,
// which is not installed, and Tahoma linked to fonts that are not either): the dialog fonts are
// kept as they were, and the code pages recorded as set up, so Wine leaves the links alone.
const char fontSubstitutes[] =
    "Windows Registry Editor Version 5.00\r\n\r\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\r\n"
    "\"Microsoft YaHei UI\"=\"WenQuanYi Micro Hei\"\r\n"
    "\"Microsoft YaHei\"=\"WenQuanYi Micro Hei\"\r\n"
    "\"微软雅黑\"=\"WenQuanYi Micro Hei\"\r\n"
    "\"宋体\"=\"WenQuanYi Micro Hei\"\r\n"
    "\"SimSun\"=\"WenQuanYi Micro Hei\"\r\n"
    "\"MS Shell Dlg\"=\"Tahoma\"\r\n"
    "\"Tms Rmn\"=\"Times New Roman\"\r\n\r\n"
    "[HKEY_CURRENT_USER\\Software\\Wine\\Fonts]\r\n"
    "\"Codepages\"=\"936,936\"\r\n";

// The machine field of a PE file's header; 0 when the file is no PE file.
quint16 peMachine(const QString &exe)
{
    QFile file(exe);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = file.read(4096);
    if (head.size() < 0x40 || !head.startsWith("MZ"))
        return 0;
    const quint32 offset = quint8(head[0x3c]) | quint8(head[0x3d]) << 8 | quint8(head[0x3e]) << 16 | quint32(quint8(head[0x3f])) << 24;
    if (offset + 6 > quint32(head.size()) || head.mid(int(offset), 4) != QByteArray("PE\0\0", 4))
        return 0;
    return quint16(quint8(head[int(offset) + 4]) | quint8(head[int(offset) + 5]) << 8);
}

const quint16 machineI386 = 0x14c;

// Whether 32-bit programs can run: Wine's 32-bit loader is installed.
bool runs32BitPrograms()
{
    return QFileInfo::exists(QStringLiteral("/usr/lib/wine/wine")) || QFileInfo::exists(QStringLiteral("/usr/lib/i386-linux-gnu/wine"));
}

} // namespace

bool programHostHasDisplay()
{
#ifdef Q_OS_WIN
    return true;
#else
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#endif
}

// The mark names the version of the set-up: a prefix made by an older one gets the fonts again
// (and with them the code pages' fonts), in place.
static const char preparedMarkName[] = "/.narvo-prefix-complete-3";

static QString preparedMark()
{
    return winePrefix() + QLatin1String(preparedMarkName);
}

// What of the prepared prefix seed is Wine's own to each prefix, and so never copied: the drives
// and ports (dosdevices/, made again by the copy and by Wine), the file naming the private
// temporary folder of the seed's Wine server (another user's Wine stops at it), and the links of
// the user's shell folders into the home of whoever made the seed.
static const char driveFolder[] = "dosdevices";
static const char serverFile[] = "wineserver";
static const char *const shellFolders[] = {"Desktop", "Documents", "Downloads", "Music", "Pictures", "Videos",
                                           "AppData/Roaming/Microsoft/Windows/Templates"};

// Whether relative, within the prefix, names a shell folder of a Wine user: drive_c/users/<name>/....
static bool isShellFolder(const QString &relative)
{
    static const QString users = QStringLiteral("drive_c/users/");
    if (!relative.startsWith(users))
        return false;
    const QString inUser = relative.mid(users.size()).section(QLatin1Char('/'), 1);
    for (const char *folder : shellFolders) {
        if (inUser == QLatin1String(folder))
            return true;
    }
    return false;
}

// Whether the prefix's file at relative is one of Wine's own that the copy leaves out.
static bool leftOutOfCopy(const QString &seed, const QString &relative)
{
    return relative == QLatin1String(driveFolder) || relative.startsWith(QLatin1String(driveFolder) + QLatin1Char('/'))
           || relative == QLatin1String(serverFile)
           || (isShellFolder(relative) && QFileInfo(seed + QLatin1Char('/') + relative).isSymLink());
}

// Whether the link at relative within seed leads out of the copy made of it, followed as the
// system will follow it there: each link on the way by its own text as it stands in the seed, ".."
// from the real folder reached. What the copy makes anew is judged as the copy makes it, not as the
// seed has it: its drive c: is its own drive_c, z: is the file system's root, any other name in
// dosdevices/ is Wine's to make later, and a shell folder of a Wine user that is no real folder of
// the seed becomes a link into the user's home. So a link whose text alone looks inside
// (system32/x -> ../../../dosdevices/z:/etc) leads out, whatever the seed's own z: is.
static bool leadsOutOfCopy(const QString &seed, const QString &relative)
{
    QStringList at = relative.split(QLatin1Char('/'));
    at.removeLast();
    QStringList pending{relative.section(QLatin1Char('/'), -1)};
    int links = 0;
    while (!pending.isEmpty()) {
        const QString part = pending.takeFirst();
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (at.isEmpty())
                return true;
            at.removeLast();
            continue;
        }
        // The system gives up after 40 links on one path.
        if (at == QStringList{QLatin1String(driveFolder)}) {
            if (part != QLatin1String("c:") || ++links > 40)
                return true;
            pending = QStringList{QStringLiteral(".."), QStringLiteral("drive_c")} + pending;
            continue;
        }
        const QString next = (at + QStringList{part}).join(QLatin1Char('/'));
        const QString path = seed + QLatin1Char('/') + next;
        const QFileInfo info(path);
        if (next == QLatin1String(driveFolder) || !info.isSymLink()) {
            if (isShellFolder(next) && !info.isDir())
                return true;
            at.append(part);
            continue;
        }
        if (isShellFolder(next))
            return true;
        const QString text = QFile::decodeName(SafeFiles::linkText(path));
        if (text.isEmpty() || text.startsWith(QLatin1Char('/')) || ++links > 40)
            return true;
        pending = text.split(QLatin1Char('/')) + pending;
    }
    return false;
}

// Why the file at relative within the prepared prefix seed may not be copied into a user's
// prefix; empty when it may. Every file and folder must be the user's or root's and writable by
// nobody else (its ACL included); a link must lead to a place inside the seed.
static QString seedFileRefusal(const QString &seed, const QString &relative)
{
    const QString path = seed + QLatin1Char('/') + relative;
    const QString reason = TrustedFiles::trustedRefusal(path, TrustedFiles::RegularFile | TrustedFiles::Folder | TrustedFiles::Link);
    if (!reason.isEmpty() || !QFileInfo(path).isSymLink())
        return reason;
    return leadsOutOfCopy(seed, relative) ? QStringLiteral("是指向前缀之外的链接") : QString();
}

// The prefix `make` prepared in the build tree, made by this same set-up: NARVO_WINEPREFIX_SEED,
// else "prepared-wineprefix" above the program's folder. Empty when there is none; refusal says
// which file and why when it is not complete (its mark a file, its registry and its drive there),
// not the user's own (Wine runs only in a prefix its user owns), when a file of it or a folder or
// link on the way to it could have been written by anybody but the user or root, or when a link of
// it leads out of it.
static QString preparedPrefix(QString *refusal)
{
#ifdef Q_OS_WIN
    Q_UNUSED(refusal)
    return QString();
#else
    QString folder = qEnvironmentVariable("NARVO_WINEPREFIX_SEED");
    if (folder.isEmpty() && QCoreApplication::instance())
        folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../prepared-wineprefix");
    if (folder.isEmpty() || !QFileInfo::exists(folder))
        return QString();
    folder = QDir::cleanPath(folder);
    const auto refuse = [refusal](const QString &file, const QString &reason) {
        *refusal = QStringLiteral("预备的 Wine 前缀中 %1 %2，已拒绝该前缀，改由 Wine 自行设置").arg(file, reason);
        return QString();
    };
    // Nobody else may re-point the way to it between this check and the copy.
    QString where;
    const QString wayRefusal = TrustedFiles::pathRefusal(folder, &where);
    if (!wayRefusal.isEmpty() && where == QFileInfo(folder).canonicalFilePath())
        return refuse(where, wayRefusal);
    if (!wayRefusal.isEmpty()) {
        *refusal = QStringLiteral("预备的 Wine 前缀 %1 所在路径上的 %2 %3，已拒绝该前缀，改由 Wine 自行设置")
                       .arg(folder, where, wayRefusal);
        return QString();
    }
    const QFileInfo info(folder);
    const QString seed = info.canonicalFilePath();
    if (!info.isDir())
        return refuse(seed, QStringLiteral("不是文件夹"));
    if (info.ownerId() != ::getuid())
        return refuse(seed, QStringLiteral("属于其他用户"));
    struct Part
    {
        const char *name;
        int kind;
    };
    const Part complete[] = {{preparedMarkName + 1, TrustedFiles::RegularFile}, {"system.reg", TrustedFiles::RegularFile},
                             {"user.reg", TrustedFiles::RegularFile}, {"drive_c", TrustedFiles::Folder}};
    for (const Part &part : complete) {
        const QString path = seed + QLatin1Char('/') + QLatin1String(part.name);
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            return refuse(path, QStringLiteral("不存在"));
        const QString reason = TrustedFiles::trustedRefusal(path, part.kind);
        if (!reason.isEmpty())
            return refuse(path, reason);
    }
    QString reason = seedFileRefusal(seed, QStringLiteral("."));
    QString refused = seed;
    QDirIterator files(seed, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (reason.isEmpty() && files.hasNext()) {
        refused = files.next();
        const QString relative = refused.mid(seed.size() + 1);
        if (!leftOutOfCopy(seed, relative))
            reason = seedFileRefusal(seed, relative);
    }
    return reason.isEmpty() ? seed : refuse(refused, reason);
#endif
}

// The name of the user's folder in drive_c/users/ that Wine gives the running user: USER, else the
// name the user database gives, else "wine".
static QString wineUserName()
{
    QString name = qEnvironmentVariable("USER");
#ifndef Q_OS_WIN
    if (name.isEmpty()) {
        if (const struct passwd *entry = ::getpwuid(::getuid()))
            name = QFile::decodeName(entry->pw_name);
    }
#endif
    const bool plain = !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") && name != QLatin1String("..");
    return plain ? name : QStringLiteral("wine");
}

// Gives the new prefix what the copy left out, as Wine makes it: the drive c: and the file
// system's root as z:, and the shell folders of the seed's Wine users and of the running user as
// links into the user's own home, to the folder of that name there, else to the home itself. Wine
// makes these only when it sets up a prefix, and a program asking for such a folder without
// creating it would find none. Everything is made and removed beneath the prefix through real
// folders only: a user's folder that is a link is not gone through. No file of the copy keeps an
// ACL: what the seed's granted is not the new prefix's to grant. Why it failed; empty when done.
static QString completeCopy(const QString &seed, const QString &prefix)
{
    const auto cannotMake = [](const QString &path) { return QStringLiteral("无法建立 %1").arg(path); };
    const QString drives = prefix + QLatin1Char('/') + QLatin1String(driveFolder);
    if (!QDir().mkdir(drives) || !QFile::link(QStringLiteral("../drive_c"), drives + QStringLiteral("/c:"))
        || !QFile::link(QStringLiteral("/"), drives + QStringLiteral("/z:")))
        return cannotMake(drives);
    QStringList users{wineUserName()};
    for (const QString &user : QDir(seed + QStringLiteral("/drive_c/users")).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        for (const char *folder : shellFolders) {
            if (QFileInfo(QStringLiteral("%1/drive_c/users/%2/%3").arg(seed, user, QLatin1String(folder))).isSymLink() && !users.contains(user))
                users.append(user);
        }
    }
    const QString home = QDir::homePath();
    for (const QString &user : qAsConst(users)) {
        for (const char *folder : shellFolders) {
            const QString own = home + QLatin1Char('/') + QString::fromLatin1(folder).section(QLatin1Char('/'), -1);
            const QString link = QStringLiteral("%1/drive_c/users/%2/%3").arg(prefix, user, QLatin1String(folder));
            const QString parent = QFileInfo(link).path();
            if (!SafeFiles::isPlainFolderInside(prefix, parent))
                return QStringLiteral("%1 不是前缀中的文件夹（是链接，或经过链接）").arg(parent);
            const QFileInfo there(link);
            // A real folder of the seed stays; only what Wine made as links, or what is not there.
            if (there.isDir() && !there.isSymLink())
                continue;
            if ((there.isSymLink() && !SafeFiles::removeEntry(link)) || !QDir().mkpath(parent)
                || !QFile::link(QFileInfo(own).isDir() ? own : home, link))
                return cannotMake(link);
        }
    }
#ifndef Q_OS_WIN
    QDirIterator files(prefix, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    for (QString path = prefix; !path.isEmpty(); path = files.hasNext() ? files.next() : QString()) {
        if (QFileInfo(path).isSymLink())
            continue;
        const QByteArray native = QFile::encodeName(path);
        for (const char *acl : {"system.posix_acl_access", "system.posix_acl_default"}) {
            if (::lremovexattr(native.constData(), acl) != 0 && errno != ENODATA && errno != ENOTSUP)
                return QStringLiteral("无法去掉 %1 的访问控制列表（%2）").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        }
    }
#endif
    return QString();
}

static void addLine(QString *text, const QString &line)
{
    if (text)
        *text += (text->isEmpty() ? QString() : QStringLiteral("\n")) + line;
}

// A new prefix as a copy of the prepared one (a second, where Wine's own set-up takes a quarter
// of a minute and more). The copy is made whole beside the prefix, its mark written last, and
// then renamed into place: a run never finds the mark of a prefix still being made, and a failed
// copy removes only its own folder, never a prefix somebody may run Wine in. False when it could
// not be made; notice then says why, on a line of its own.
static bool copyPreparedPrefix(const QString &prefix, QString *notice)
{
    QString refusal;
    const QString prepared = preparedPrefix(&refusal);
    if (!refusal.isEmpty())
        addLine(notice, refusal);
    if (prepared.isEmpty())
        return false;
    // Under the prefix's lock: a copy left by a preparation that was killed is nobody's.
    const QString made = prefix + QStringLiteral(".copy");
    QString failure;
    QProcess copy;
    if (QFileInfo(made).isSymLink() || QFileInfo(made).isFile())
        SafeFiles::removeEntry(made);
    else
        QDir(made).removeRecursively();
    if (!QDir().mkdir(made)) {
        failure = QStringLiteral("无法建立 %1").arg(made);
    } else {
        QFile::setPermissions(made, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QStringList copied;
        for (const QString &name : QDir(prepared).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            if (!leftOutOfCopy(prepared, name) && name != QLatin1String(preparedMarkName + 1))
                copied.append(prepared + QLatin1Char('/') + name);
        }
        copy.setProcessChannelMode(QProcess::MergedChannels);
        // The prefix's own links stay links; every file copied is the user's, whoever's the prepared
        // one was.
        copy.start(QStringLiteral("cp"), QStringList{QStringLiteral("-a"), QStringLiteral("--no-preserve=ownership"),
                                                     QStringLiteral("-t"), made} + copied);
        const bool ended = copy.waitForFinished(prefixTimeout);
        const QString said = QString::fromLocal8Bit(copy.readAll()).trimmed();
        if (!ended && copy.state() != QProcess::NotRunning)
            failure = QStringLiteral("cp 未在 %1 秒内结束").arg(prefixTimeout / 1000);
        else if (copy.error() == QProcess::FailedToStart)
            failure = QStringLiteral("cp 未能启动（%1）").arg(copy.errorString());
        else if (copy.exitStatus() != QProcess::NormalExit || copy.exitCode() != 0)
            failure = QStringLiteral("cp 失败，退出码 %1").arg(copy.exitCode()) + (said.isEmpty() ? QString() : QStringLiteral("：") + said);
        else
            failure = completeCopy(prepared, made);
    }
    if (failure.isEmpty()) {
        QFile mark(made + QLatin1String(preparedMarkName));
        if (!mark.open(QIODevice::WriteOnly) || !mark.flush())
            failure = QStringLiteral("无法写入 %1").arg(mark.fileName());
    }
    if (failure.isEmpty() && !QDir().rename(made, prefix))
        failure = QStringLiteral("无法将 %1 改名为 %2").arg(made, prefix);
    if (failure.isEmpty())
        return true;
    if (copy.state() != QProcess::NotRunning) {
        copy.kill();
        copy.waitForFinished();
    }
    QDir(made).removeRecursively();
    addLine(notice, QStringLiteral("预备的 Wine 前缀 %1 未能复制（%2），改由 Wine 自行设置").arg(prepared, failure));
    return false;
}

#ifndef Q_OS_WIN
// Why the prefix's lock file at path is held by nobody, so that it may be taken over; empty when a
// process may hold it, or when it is too new to tell (its maker may still be writing it: it is
// looked at again once it is a second old). A holder keeps a lock of the system on the file from
// the moment it made it, and names itself in it (QLockFile's pid, program and host). So a file a
// second old whose lock of the system is free is held by nobody, whatever process it names, even
// a live one of the user's; only a file naming another host is left alone (that host's lock of the
// system is not seen here). The reason says what the file names.
static QString deadLockReason(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat named;
    if (::lstat(native.constData(), &named) != 0 || !S_ISREG(named.st_mode))
        return QString();
    const qint64 written = qint64(named.st_mtim.tv_sec) * 1000 + named.st_mtim.tv_nsec / 1000000;
    if (QDateTime::currentMSecsSinceEpoch() - written < 1000)
        return QString();
    const int file = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return errno == EACCES ? QStringLiteral("无法读取") : QString();
    const auto closing = qScopeGuard([file] { ::close(file); });
    struct stat opened;
    if (::fstat(file, &opened) != 0 || opened.st_ino != named.st_ino || opened.st_dev != named.st_dev
        || ::flock(file, LOCK_EX | LOCK_NB) != 0)
        return QString();
    QByteArray content(4096, Qt::Uninitialized);
    const ssize_t size = ::read(file, content.data(), size_t(content.size()));
    if (size < 0)
        return QStringLiteral("无法读取");
    content.truncate(int(size));
    if (content.trimmed().isEmpty())
        return QStringLiteral("是空文件");
    const QList<QByteArray> lines = content.split('\n');
    bool number = false;
    const qint64 holder = lines.first().trimmed().toLongLong(&number);
    if (!number || holder <= 0 || holder > INT_MAX)
        return QStringLiteral("未写明进程号");
    const QString host = lines.size() > 2 ? QString::fromUtf8(lines.at(2).trimmed()) : QString();
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return QString();
    struct stat process;
    if ((::kill(pid_t(holder), 0) != 0 && errno == ESRCH) || ::stat(QFile::encodeName(QStringLiteral("/proc/%1").arg(holder)).constData(), &process) != 0)
        return QStringLiteral("所写的进程 %1 已结束").arg(holder);
    if (process.st_uid != ::getuid())
        return QStringLiteral("所写的进程 %1 属于其他用户").arg(holder);
    const QString program = lines.size() > 1 ? QString::fromUtf8(lines.at(1).trimmed()) : QString();
    const QString running = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(holder))).fileName();
    if (!program.isEmpty() && !running.isEmpty() && running != program)
        return QStringLiteral("所写的进程 %1 运行的是另一个程序（%2）").arg(holder).arg(running);
    return QStringLiteral("所写的进程 %1（%2）没有锁住它").arg(holder).arg(program.isEmpty() ? running : program);
}
#endif

// Removes the prefix's lock file at path when nobody holds it, and says so in notice. Whoever
// removes a lock file left behind holds "<path>.rmlock" (as QLockFile does for one it finds stale)
// and checks again under it, so two runs never remove a lock that one of them has just taken.
static void takeOverDeadLock(const QString &path, QString *notice)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path)
    Q_UNUSED(notice)
#else
    if (deadLockReason(path).isEmpty())
        return;
    QLockFile removing(path + QStringLiteral(".rmlock"));
    if (!removing.tryLock(0))
        return;
    const QString reason = deadLockReason(path);
    if (!reason.isEmpty() && ::unlink(QFile::encodeName(path).constData()) == 0)
        addLine(notice, QStringLiteral("运行程序的 Wine 环境的锁文件 %1 %2，没有进程持有它，已接管").arg(path, reason));
#endif
}

bool prepareProgramHost(QString *failure, QString *notice, const HostWait &wait)
{
    const QString prefix = winePrefix();
    const QString doneMark = preparedMark();
    if (QFileInfo::exists(doneMark))
        return true;
    // One preparation at a time, of this process or another (the environment prepares ahead at
    // start-up, a run may come meanwhile): the second waits for the first and finds it done.
    QDir().mkpath(QFileInfo(prefix).absolutePath());
    if (!SafeFiles::clearLockPath(prefix + QStringLiteral(".lock"))) {
        *failure = QStringLiteral("cannot lock %1.lock: no file, and it cannot be removed").arg(prefix);
        return false;
    }
    const QString lockPath = prefix + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    lock.setStaleLockTime(0);
    // In short steps, whoever waits: the one that asked may have to stop waiting.
    QElapsedTimer waited;
    waited.start();
    // A lock nobody holds is taken over before QLockFile looks at it (which would pass over an
    // empty or unreadable one for ever, and take one of a dead process without a word).
    for (int step = 0;; ++step) {
        takeOverDeadLock(lockPath, notice);
        if (lock.tryLock(step == 0 ? 0 : 200))
            break;
        if (lock.error() != QLockFile::LockFailedError || waited.elapsed() > 4 * prefixTimeout) {
            *failure = QStringLiteral("cannot lock %1").arg(lockPath);
            return false;
        }
        qint64 holder = 0;
        QString host;
        QString program;
        const QString who = lock.getLockInfo(&holder, &host, &program) ? QStringLiteral("进程 %1（%2）").arg(holder).arg(program)
                                                                       : QStringLiteral("另一进程");
        if (wait && !wait(QStringLiteral("正在等待%1准备运行程序的 Wine 环境 %2，最长 %3 分钟……")
                              .arg(who, QDir::toNativeSeparators(prefix))
                              .arg(4 * prefixTimeout / 60000))) {
            *failure = QStringLiteral("已停止等待 %1").arg(lockPath);
            return false;
        }
    }
    if (QFileInfo::exists(doneMark))
        return true;
    // A prefix not begun yet is the build tree's prepared one, copied, when there is one.
    if (!QFileInfo::exists(prefix) && !QFileInfo(prefix).isSymLink() && copyPreparedPrefix(prefix, notice))
        return true;
    const bool madeBefore = QFileInfo::exists(prefix + QStringLiteral("/.narvo-prefix-complete-2"));
    if (!QDir().mkpath(prefix)) {
        *failure = QStringLiteral("cannot make %1").arg(prefix);
        return false;
    }
    QFile::setPermissions(prefix, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString wine = wineProgram();
    if (!madeBefore && !bootPrefix(failure))
        return false;
    const QString fontsFile = prefix + QStringLiteral("/narvo-fonts.reg");
    QFile fonts(fontsFile);
    const QString text = QString::fromUtf8(fontSubstitutes);
    QByteArray utf16("\xFF\xFE", 2);
    utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    if (!fonts.open(QIODevice::WriteOnly | QIODevice::Truncate) || fonts.write(utf16) != utf16.size()) {
        *failure = QStringLiteral("cannot write %1").arg(fontsFile);
        return false;
    }
    fonts.close();
    if (!runTool(wine, {QStringLiteral("reg"), QStringLiteral("import"), fontsFile}, failure)
        || !runTool(wine, {QStringLiteral("reg"), QStringLiteral("add"),
                           QStringLiteral("HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink"),
                           QStringLiteral("/v"), QStringLiteral("Tahoma"), QStringLiteral("/t"), QStringLiteral("REG_MULTI_SZ"),
                           QStringLiteral("/d"), QStringLiteral("wqy-microhei.ttc,WenQuanYi Micro Hei"), QStringLiteral("/f")},
                    failure)
        || !runTool(QStringLiteral("wineserver"), {QStringLiteral("-w")}, failure))
        return false;
    QFile mark(doneMark);
    return mark.open(QIODevice::WriteOnly);
}

void addProgramLocale(QProcessEnvironment *environment)
{
#ifdef Q_OS_WIN
    Q_UNUSED(environment);
#else
    static const char chineseLocale[] = "zh_CN.UTF-8";
    static const bool installed = [] {
        const locale_t probe = newlocale(LC_CTYPE_MASK, chineseLocale, locale_t(nullptr));
        if (probe)
            freelocale(probe);
        return probe != locale_t(nullptr);
    }();
    if (!installed)
        return;
    // LC_ALL would override the character type: its value moves to LANG, the other categories' default.
    const QString all = environment->value(QStringLiteral("LC_ALL"));
    if (!all.isEmpty())
        environment->insert(QStringLiteral("LANG"), all);
    environment->remove(QStringLiteral("LC_ALL"));
    environment->insert(QStringLiteral("LC_CTYPE"), QLatin1String(chineseLocale));
#endif
}

// Wine's server of the prefix kept running between programs, so that a run does not pay for its
// start-up: it ends by itself once no program has used it for this long. A server that runs
// already stays as it is.
static const char serverPersistence[] = "-p600";

static void warmProgramHost()
{
#ifndef Q_OS_WIN
    QProcess server;
    server.setProcessEnvironment(wineEnvironment());
    // The server outlives this process: it holds none of its pipes.
    server.setStandardOutputFile(QProcess::nullDevice());
    server.setStandardErrorFile(QProcess::nullDevice());
    // The server puts itself in the background at once.
    server.start(QStringLiteral("wineserver"), {QLatin1String(serverPersistence)});
    if (!server.waitForFinished(10000)) {
        server.kill();
        server.waitForFinished();
    }
#endif
}

#ifndef Q_OS_WIN
// The name Wine gives the folder of the prefix's server, wherever it keeps it: the prefix's device
// and inode in hexadecimal. Empty when the prefix is not there.
static QString serverFolderName(const QString &prefix)
{
    struct stat status;
    if (::stat(QFile::encodeName(prefix).constData(), &status) != 0)
        return QString();
    return QStringLiteral("server-%1-%2").arg(qulonglong(status.st_dev), 0, 16).arg(qulonglong(status.st_ino), 0, 16);
}

// The working folder of a process of the user's; empty when it ended (or is somebody else's).
static QString workingFolder(const QString &process)
{
    char target[PATH_MAX];
    const ssize_t size = ::readlink(QFile::encodeName(QStringLiteral("/proc/%1/cwd").arg(process)).constData(), target, sizeof target);
    return size > 0 ? QFile::decodeName(QByteArray(target, int(size))) : QString();
}
#endif

ProgramHostService programHostService()
{
    ProgramHostService service;
#ifndef Q_OS_WIN
    const QString name = serverFolderName(winePrefix());
    if (name.isEmpty())
        return service;
    const uid_t user = ::getuid();
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 process = entry.toLongLong(&number);
        struct stat owner;
        if (!number || ::stat(QFile::encodeName(QStringLiteral("/proc/") + entry).constData(), &owner) != 0 || owner.st_uid != user)
            continue;
        const QString folder = workingFolder(entry);
        if (folder.section(QLatin1Char('/'), -1) == name && (service.folder.isEmpty() || folder == service.folder)) {
            service.folder = folder;
            service.processes.append(process);
        }
    }
#endif
    return service;
}

QString programHostEndNotice(const ProgramHostService &service)
{
#ifndef Q_OS_WIN
    for (const qint64 process : service.processes) {
        if (workingFolder(QString::number(process)) == service.folder)
            return QString();
    }
#endif
    return service.processes.isEmpty() ? QString() : QStringLiteral("Wine 服务在程序结束前已结束，输出可能不完整");
}

#ifndef Q_OS_WIN
namespace {

// The start ahead of this process, between its thread and the threads of runs. Made once and never
// destroyed: its thread may still wait when the process ends.
struct AheadState
{
    std::mutex mutex;
    std::condition_variable changed;
    bool begun = false;     // its thread runs
    bool wanted = false;    // it is asked for
    bool runBegun = false;  // a run of this process has begun: no start ahead begins any more
    bool startingServer = false;  // it starts the server: a run waits to share it
};

AheadState &aheadState()
{
    static AheadState *const state = new AheadState;
    return *state;
}

// Starts command in the background with environment, its input and output the null device and its
// errors ours unless quiet, in a process of its own that does not end with ours; its id, 0 when it
// could not start.
pid_t startInBackground(const QStringList &command, const QProcessEnvironment &environment, bool quiet)
{
    std::vector<QByteArray> texts;
    for (const QString &part : command)
        texts.push_back(QFile::encodeName(part));
    const QStringList pairs = environment.toStringList();
    const std::size_t arguments = texts.size();
    for (const QString &pair : pairs)
        texts.push_back(QFile::encodeName(pair));
    std::vector<char *> argv;
    std::vector<char *> envp;
    for (std::size_t i = 0; i < texts.size(); ++i)
        (i < arguments ? argv : envp).push_back(texts[i].data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (quiet)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t process = 0;
    const int failed = ::posix_spawnp(&process, argv.front(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? process : 0;
}

void waitForEnd(pid_t process)
{
    while (process > 0 && ::waitpid(process, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// The start ahead's thread: the preparation (when asked), then, once the start ahead is asked for
// and no run has begun, the server at the usual priority (every later run talks to it) and a
// program that starts Wine's services in the prefix, giving way to what the user does. A run
// that comes meanwhile shares them: Wine starts its services once per server, in the first
// process, and every later one waits for them.
void startAheadWhenReady(QStringList preparation)
{
    AheadState &state = aheadState();
    if (!preparation.isEmpty())
        waitForEnd(startInBackground(preparation, QProcessEnvironment::systemEnvironment(), false));
    std::unique_lock<std::mutex> lock(state.mutex);
    state.changed.wait(lock, [&state] { return state.wanted || state.runBegun; });
    // A preparation that failed is the first run's to tell.
    if (state.runBegun || !QFileInfo::exists(preparedMark()))
        return;
    state.startingServer = true;
    lock.unlock();
    const QProcessEnvironment environment = wineEnvironment();
    waitForEnd(startInBackground({QStringLiteral("wineserver"), QLatin1String(serverPersistence)}, environment, true));
    lock.lock();
    state.startingServer = false;
    state.changed.notify_all();
    lock.unlock();
    waitForEnd(startInBackground({QStringLiteral("nice"), QStringLiteral("-n"), QStringLiteral("10"), wineProgram(),
                                  QStringLiteral("cmd"), QStringLiteral("/c"), QStringLiteral("exit")},
                                 environment, true));
}

void beginStartAhead(const QStringList &preparation)
{
    AheadState &state = aheadState();
    if (state.begun)
        return;
    state.begun = true;
    std::thread(startAheadWhenReady, preparation).detach();
}

// A run has begun: no start ahead begins any more, and one that is starting its server is waited
// for (at most a minute, past which it is taken as stuck), as wait says, so that the run shares
// that server and what the start ahead starts in it.
bool waitForStartAhead(const HostWait &wait)
{
    AheadState &state = aheadState();
    std::unique_lock<std::mutex> lock(state.mutex);
    state.runBegun = true;
    state.changed.notify_all();
    QElapsedTimer waited;
    waited.start();
    while (state.startingServer && waited.elapsed() < 60000) {
        if (state.changed.wait_for(lock, std::chrono::milliseconds(200), [&state] { return !state.startingServer; }))
            break;
        lock.unlock();
        const bool goOn = !wait || wait(QString());
        lock.lock();
        if (!goOn)
            return false;
    }
    return true;
}

} // namespace
#endif

void readyProgramHost(const QString &program, const QStringList &arguments, bool ahead)
{
#ifdef Q_OS_WIN
    Q_UNUSED(program)
    Q_UNUSED(arguments)
    Q_UNUSED(ahead)
#else
    AheadState &state = aheadState();
    const std::lock_guard<std::mutex> lock(state.mutex);
    state.wanted = state.wanted || ahead;
    // Wine's set-up takes a processor for some seconds: it gives way to what the user does.
    beginStartAhead(QFileInfo::exists(preparedMark())
                        ? QStringList()
                        : QStringList{QStringLiteral("nice"), QStringLiteral("-n"), QStringLiteral("10"), program} + arguments);
    state.changed.notify_all();
#endif
}

void startProgramHostAhead()
{
#ifndef Q_OS_WIN
    AheadState &state = aheadState();
    const std::lock_guard<std::mutex> lock(state.mutex);
    state.wanted = true;
    beginStartAhead(QStringList());
    state.changed.notify_all();
#endif
}

ProgramLaunch programLaunch(const QString &exe, const HostWait &wait)
{
    ProgramLaunch launch;
    if (peMachine(exe) == machineI386 && !runs32BitPrograms()) {
        launch.failure = QStringLiteral("32 位程序已生成，但本机的 Wine 不能运行 32 位程序，未运行：%1").arg(exe);
        return launch;
    }
    QString failure;
#ifndef Q_OS_WIN
    if (!waitForStartAhead(wait)) {
        launch.failure = QStringLiteral("已停止等待运行程序的 Wine 环境启动");
        return launch;
    }
#endif
    if (!prepareProgramHost(&failure, &launch.notice, wait)) {
        launch.failure = QStringLiteral("程序未能启动：运行它的 Wine 环境（%1）未能准备好：%2")
                             .arg(QDir::toNativeSeparators(winePrefix()), failure);
        return launch;
    }
    warmProgramHost();
    launch.service = programHostService();
    launch.program = wineProgram();
    launch.arguments = QStringList{QFileInfo(exe).absoluteFilePath()};
    launch.environment = wineEnvironment();
    // The program's own folder, where it finds the files it ships with.
    launch.workingFolder = QFileInfo(exe).absolutePath();
    return launch;
}

QString programExitNotice(int exitCode, bool printed)
{
    // Wine ends with 53 when the program's DLLs cannot be loaded, before the program runs.
    if (exitCode == 53 && !printed)
        return QStringLiteral("程序未能启动：找不到它所需的 DLL（退出码 53）。");
    return QString();
}
