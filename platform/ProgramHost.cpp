// Windows programs run under Wine, in a prefix of the user's own ("NARVO_WINEPREFIX", else
// narvodesk/wineprefix in the user's data folder), made once with the font substitutes that
// Chinese text needs, with the code pages of a Chinese Windows. "NARVO_WINE" names another wine
// program.

#include "ProgramHost.h"

#include "SafeFiles.h"
#include "TrustedFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#ifndef Q_OS_WIN
#include <clocale>
#include <locale.h>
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

// Why the file at path, relative within the prepared prefix seed, may not be copied into a user's
// prefix; empty when it may. Every file and folder must be the user's or root's and writable by
// nobody else; a link may leave the seed only where Wine makes such links: the drives and ports
// in dosdevices/, and the shell folders of drive_c/users/<name>/ (the home folder's).
static QString seedFileRefusal(const QString &seed, const QString &relative)
{
    const QString path = seed + QLatin1Char('/') + relative;
    const QString reason = TrustedFiles::trustedRefusal(path, TrustedFiles::RegularFile | TrustedFiles::Folder | TrustedFiles::Link);
    if (!reason.isEmpty() || !QFileInfo(path).isSymLink())
        return reason;
    const QString target = QDir::cleanPath(QFileInfo(path).symLinkTarget());
    if (target.startsWith(seed + QLatin1Char('/')))
        return QString();
    static const QRegularExpression wineLinks(QStringLiteral("^(dosdevices/[^/]+|drive_c/users/[^/]+/[^/]+)$"));
    return wineLinks.match(relative).hasMatch() ? QString() : QStringLiteral("是指向前缀之外的链接");
}

// The prefix `make` prepared in the build tree, made by this same set-up: NARVO_WINEPREFIX_SEED,
// else "prepared-wineprefix" above the program's folder. Empty when there is none, when it is not
// complete (its mark a file, its registry and its drives there), or not the user's own (Wine runs
// only in a prefix its user owns), or when a file of it could have been written by anybody but the
// user or root; refusal then says which and why.
static QString preparedPrefix(QString *refusal)
{
#ifdef Q_OS_WIN
    Q_UNUSED(refusal)
    return QString();
#else
    QString folder = qEnvironmentVariable("NARVO_WINEPREFIX_SEED");
    if (folder.isEmpty() && QCoreApplication::instance())
        folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../prepared-wineprefix");
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir() || info.ownerId() != ::getuid())
        return QString();
    const QString seed = QDir::cleanPath(info.absoluteFilePath());
    struct Part
    {
        const char *name;
        int kind;
    };
    const Part complete[] = {{preparedMarkName + 1, TrustedFiles::RegularFile}, {"system.reg", TrustedFiles::RegularFile},
                             {"user.reg", TrustedFiles::RegularFile}, {"drive_c", TrustedFiles::Folder},
                             {"dosdevices", TrustedFiles::Folder}};
    for (const Part &part : complete) {
        if (!TrustedFiles::trustedRefusal(seed + QLatin1Char('/') + QLatin1String(part.name), part.kind).isEmpty())
            return QString();
    }
    QString reason = seedFileRefusal(seed, QStringLiteral("."));
    QString refused = seed;
    QDirIterator files(seed, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (reason.isEmpty() && files.hasNext()) {
        refused = files.next();
        reason = seedFileRefusal(seed, refused.mid(seed.size() + 1));
    }
    if (reason.isEmpty())
        return seed;
    *refusal = QStringLiteral("预备的 Wine 前缀中 %1 %2，已拒绝该前缀，改由 Wine 自行设置").arg(refused, reason);
    return QString();
#endif
}

// A new prefix as a copy of the prepared one (a second, where Wine's own set-up takes a quarter
// of a minute and more); false, with nothing left of the copy, when it could not be made.
static bool copyPreparedPrefix(const QString &prefix, QString *notice)
{
    QString refusal;
    const QString prepared = preparedPrefix(&refusal);
    if (notice && !refusal.isEmpty())
        *notice = refusal;
    if (prepared.isEmpty() || !QDir().mkpath(prefix))
        return false;
    QProcess copy;
    copy.setProcessChannelMode(QProcess::MergedChannels);
    // The prefix's links (its drives, the user's folders) stay links; every file copied is the
    // user's, whoever's the prepared one was.
    copy.start(QStringLiteral("cp"), {QStringLiteral("-a"), QStringLiteral("--no-preserve=ownership"),
                                      prepared + QStringLiteral("/."), prefix + QLatin1Char('/')});
    if (copy.waitForFinished(prefixTimeout) && copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0
        && QFileInfo::exists(preparedMark()))
        return true;
    if (copy.state() != QProcess::NotRunning) {
        copy.kill();
        copy.waitForFinished();
    }
    QDir(prefix).removeRecursively();
    return false;
}

bool prepareProgramHost(QString *failure, QString *notice)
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
    QLockFile lock(prefix + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(4 * prefixTimeout)) {
        *failure = QStringLiteral("cannot lock %1.lock").arg(prefix);
        return false;
    }
    if (QFileInfo::exists(doneMark))
        return true;
    // A prefix not begun yet is the build tree's prepared one, copied, when there is one.
    if (!QFileInfo::exists(prefix) && copyPreparedPrefix(prefix, notice))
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

bool startProgramHostPreparation(const QString &program, const QStringList &arguments)
{
#ifdef Q_OS_WIN
    Q_UNUSED(program)
    Q_UNUSED(arguments)
    return false;
#else
    if (QFileInfo::exists(preparedMark()))
        return false;
    // Wine's set-up takes a processor for some seconds: it gives way to what the user does.
    return QProcess::startDetached(QStringLiteral("nice"), QStringList{QStringLiteral("-n"), QStringLiteral("10"), program} + arguments);
#endif
}

ProgramLaunch programLaunch(const QString &exe)
{
    ProgramLaunch launch;
    if (peMachine(exe) == machineI386 && !runs32BitPrograms()) {
        launch.failure = QStringLiteral("32 位程序已生成，但本机的 Wine 不能运行 32 位程序，未运行：%1").arg(exe);
        return launch;
    }
    QString failure;
    if (!prepareProgramHost(&failure, &launch.notice)) {
        launch.failure = QStringLiteral("程序未能启动：运行它的 Wine 环境（%1）未能准备好：%2")
                             .arg(QDir::toNativeSeparators(winePrefix()), failure);
        return launch;
    }
    warmProgramHost();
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
