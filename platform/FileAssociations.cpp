/*
 * Registers the program's file types for the current user and takes the registration back. On
 * Windows this writes class keys in the registry; elsewhere it writes a MIME package and a desktop
 * entry and then refreshes the desktop's databases. The table in fileTypes() drives both ways, and
 * the ticks and icon values passed in are matched to it by index. The same registry keys can also
 * be produced as .reg text. Icon values arrive with doubled backslashes and are unescaped wherever
 * they are not meant for that text.
 */
#include "FileAssociations.h"

#include "ProcessRunner.h"
#include "SafeFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <windows.h>
#include <shlobj.h>
#endif

namespace FileAssociations {

namespace {

const QString regHeader = QStringLiteral("Windows Registry Editor Version 5.00");
const QString classesRoot = QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes\\");
const QString crlf = QStringLiteral("\r\n");

// Tried in this order, relative to the program's folder. Each piece starts and ends with a slash
// because findAssociationIcon joins the parts without adding one.
const char *const iconSearchFolders[] = {"/resources/icons/file/", "/../resources/icons/file/",
                                         "/../../resources/icons/file/", "/../", "/../../"};

// Every key the association writes, as subkey of the classes root and its default value; the
// registry text and the registry writes come from this one list.
struct KeyValue
{
    QString key;
    QString value; // as stored, not escaped
};

// Values are inserted in the form the caller gives them: doubled backslashes for the .reg text,
// single ones for the registry API. Without an icon value the program's own first icon (",0") is
// used. The command's second "%1" is passed in as an argument so that it survives the formatting:
// C:\App\nq.exe gives "C:\App\nq.exe" "%1", where Windows puts the opened file.
QList<KeyValue> keysOfType(const FileType &type, const QString &exeValue, const QString &iconValue)
{
    const QString classKey = QLatin1String(type.classKey);
    return {
        {QLatin1String(type.extension), classKey},
        {classKey, QLatin1String(type.description)},
        {classKey + QStringLiteral("\\DefaultIcon"), iconValue.isEmpty() ? exeValue + QStringLiteral(",0") : iconValue},
        {classKey + QStringLiteral("\\shell"), QStringLiteral("open")},
        {classKey + QStringLiteral("\\shell\\open"), QString()},
        {classKey + QStringLiteral("\\shell\\open\\command"),
         QStringLiteral("\"%1\" \"%2\"").arg(exeValue, QStringLiteral("%1"))},
    };
}

// A stored value as a .reg string: quotes escaped. Paths in it are already in registry form.
QString regString(const QString &value)
{
    QString escaped = value;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// Covers the whole type table whatever was ticked at registration, plus the legacy classes, so the
// registry removal and the removal text clear the same keys.
QStringList removedKeys()
{
    QStringList keys;
    for (const FileType &type : fileTypes())
        keys << QLatin1String(type.extension) << QLatin1String(type.classKey);
    return keys + legacyClassKeys();
}

// Registry form back to the stored value (the .reg text doubles backslashes, the API takes them
// single).
QString unescapeRegistryPath(const QString &value)
{
    QString single = value;
    single.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return single;
}

#ifndef Q_OS_WIN

// Desktop Entry quoting: inside double quotes, ", `, $ and \ take a backslash; the string-value
// escaping then doubles every backslash; % is written %% in an Exec value.
QString quoteDesktopArgument(const QString &argument)
{
    QString quoted;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // This has to follow the loop, so that the backslashes added there are doubled too. For
    // /opt/a$b/100% the loop gives a\$b, this step a\\$b, and the next one turns the percent sign
    // into %%.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// Runs a database tool of the desktop when the host has it; a missing tool is no failure.
Result refreshDatabase(const QString &tool, const QString &folder)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return {true, QString()};
    ProcessRequest request;
    request.program = program;
    request.arguments = QStringList{folder};
    request.timeLimitMs = 30000;
    const ProcessResult result = LocalProcessRunner().run(request, ProcessWatch());
    if (result.succeeded())
        return {true, QString()};
    return {false, QStringLiteral("%1 失败：%2").arg(tool, QString::fromLocal8Bit(result.output).trimmed())};
}

// Both tools run even if the first one fails; when both fail, only the MIME tool's message is
// returned.
Result refreshDatabases()
{
    const Result mime = refreshDatabase(QStringLiteral("update-mime-database"), desktopDataHome() + QStringLiteral("/mime"));
    const Result desktop =
        refreshDatabase(QStringLiteral("update-desktop-database"), desktopDataHome() + QStringLiteral("/applications"));
    return mime.ok ? desktop : mime;
}

Result writeFile(const QString &path, const QByteArray &bytes)
{
    const QString folder = QFileInfo(path).absolutePath();
    // The order matters: the folder is checked against the data home before mkpath may create
    // anything, and the file is written only once its folder exists.
    if (!SafeFiles::isPlainFolderInside(desktopDataHome(), folder) || !QDir().mkpath(folder)
        || !SafeFiles::write(path, bytes))
        return {false, QStringLiteral("无法写入 %1").arg(QDir::toNativeSeparators(path))};
    return {true, QString()};
}

#endif

} // namespace

// The position in this list is a contract: the checked and iconValues lists of the other functions
// are indexed by it, so reordering the entries means changing the callers as well. The list is
// built once, and the reference stays valid while the program runs.
const QList<FileType> &fileTypes()
{
    static const QList<FileType> types = {
        {".nc", "NPP.CodeFile", "Narvo Code File", "nc_icon.ico", "text/x-narvo-source"},
        {".nui", "NPP.UIFile", "Narvo UI File", "nui_icon.ico", "application/x-narvo-ui"},
        {".nqproj", "NPP.ProjectFile", "Narvo Project File", "nq.ico", "application/x-narvo-project"},
    };
    return types;
}

// These class names are removed but not written by the registration here.
QStringList legacyClassKeys()
{
    return {QStringLiteral("NCFile"), QStringLiteral("NUIFile"), QStringLiteral("NQProjFile")};
}

QString registryPathValue(const QString &path)
{
    QString value = path;
    // Slashes are converted before the doubling, or the converted ones would stay single:
    // C:/App/nq.exe becomes C:\App\nq.exe and then C:\\App\\nq.exe.
    value.replace(QLatin1Char('/'), QLatin1Char('\\'));
    value.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    return value;
}

QByteArray associationRegText(const QString &exePath, const QStringList &iconValues, const QList<bool> &checked)
{
    const QString exeValue = registryPathValue(exePath);
    QString text = regHeader + crlf + crlf;
    const QList<FileType> &types = fileTypes();
    for (int i = 0; i < types.size(); ++i) {
        // value() gives false past the end of the list, so a short list leaves the remaining types
        // out; a missing icon value reads as empty and falls back to the program's icon.
        if (!checked.value(i))
            continue;
        for (const KeyValue &entry : keysOfType(types.at(i), exeValue, iconValues.value(i))) {
            text += QLatin1Char('[') + classesRoot + entry.key + QLatin1Char(']') + crlf;
            text += QStringLiteral("@=") + regString(entry.value) + crlf + crlf;
        }
    }
    // The text is stored as UTF-16 with a byte order mark, low byte first: the unit 0x4E2D is
    // written as 2D 4E. Paths with non-Latin characters therefore do not depend on the system's
    // code page.
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        const ushort unit = c.unicode();
        bytes.append(char(unit & 0xFF));
        bytes.append(char(unit >> 8));
    }
    return bytes;
}

QByteArray removalRegText()
{
    QString text = regHeader + crlf + crlf;
    // The minus sign makes the import delete the key together with its subkeys. The header and the
    // key names are plain ASCII, so the local encoding below loses nothing.
    for (const QString &key : removedKeys())
        text += QStringLiteral("[-") + classesRoot + key + QLatin1Char(']') + crlf;
    return text.toLocal8Bit();
}

QString findAssociationIcon(const QString &exeFolder, const QString &fileName)
{
    // The first existing candidate wins. With the program in /opt/app/bin, the second folder
    // resolves to /opt/app/resources/icons/file/ once cleanPath has removed the "..". The result
    // has doubled backslashes, as registryPathValue would give it, and is empty when nothing is
    // found.
    for (const char *folder : iconSearchFolders) {
        const QFileInfo candidate(exeFolder + QLatin1String(folder) + fileName);
        if (candidate.exists()) {
            QString path = QDir::toNativeSeparators(QDir::cleanPath(candidate.absoluteFilePath()));
            return path.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
        }
    }
    return QString();
}

QString desktopExecValue(const QString &exePath)
{
#ifdef Q_OS_WIN
    Q_UNUSED(exePath)
    return QString();
#else
    // A line break would end the Exec line of the entry, so such a path yields an empty value,
    // which registerTypes reports as an error.
    if (exePath.contains(QLatin1Char('\n')) || exePath.contains(QLatin1Char('\r')))
        return QString();
    // The "%f" is added after quoting, because quoteDesktopArgument would double its percent sign;
    // the desktop replaces it with the opened file.
    return quoteDesktopArgument(exePath) + QStringLiteral(" %f");
#endif
}

QString desktopDataHome()
{
    const QString configured = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored like an unset one, since it would depend on the current
    // folder.
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return QDir::cleanPath(configured);
    return QDir::homePath() + QStringLiteral("/.local/share");
}

QString desktopEntryPath()
{
    return desktopDataHome() + QStringLiteral("/applications/narvodesk.desktop");
}

QString mimePackagePath()
{
    return desktopDataHome() + QStringLiteral("/mime/packages/narvodesk.xml");
}

Result registerTypes(const QString &exePath, const QList<bool> &checked, const QStringList &iconValues)
{
    const QList<FileType> &types = fileTypes();
#ifdef Q_OS_WIN
    QSettings classes(QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes"), QSettings::NativeFormat);
    const QString exeValue = QDir::toNativeSeparators(exePath);
    for (int i = 0; i < types.size(); ++i) {
        if (!checked.value(i))
            continue;
        // The API stores values as given, so the icon path is brought to single backslashes here,
        // just as exeValue was built without doubling.
        const QString icon = unescapeRegistryPath(iconValues.value(i));
        for (const KeyValue &entry : keysOfType(types.at(i), exeValue, icon)) {
            // "." names a key's default value.
            classes.setValue(QString(entry.key).replace(QLatin1Char('\\'), QLatin1Char('/')) + QStringLiteral("/."),
                             entry.value);
        }
    }
    // QSettings holds writes back, so the status says whether they reached the registry only after
    // sync().
    classes.sync();
    if (classes.status() != QSettings::NoError)
        return {false, QStringLiteral("无法写入注册表。")};
    // Tells the shell that associations changed, so that it picks up the new icons and commands.
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    return {true, QString()};
#else
    const QString exec = desktopExecValue(exePath);
    if (exec.isEmpty())
        return {false, QStringLiteral("程序路径含换行，无法登记。")};
    QString mimeTypes;
    QString package = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                     "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    QString icon;
    for (int i = 0; i < types.size(); ++i) {
        if (!checked.value(i))
            continue;
        const FileType &type = types.at(i);
        mimeTypes += QLatin1String(type.mimeType) + QLatin1Char(';');
        package += QStringLiteral("  <mime-type type=\"%1\">\n    <comment>%2</comment>\n    <glob pattern=\"*%3\"/>\n"
                                  "  </mime-type>\n")
                       .arg(QLatin1String(type.mimeType), xmlEscaped(QLatin1String(type.description)),
                            QLatin1String(type.extension));
        // One desktop entry has one icon, so the first ticked type that has an icon value supplies
        // it.
        if (icon.isEmpty())
            icon = unescapeRegistryPath(iconValues.value(i));
    }
    package += QStringLiteral("</mime-info>\n");
    QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=Narvodesk\nComment=Narvo 全中文可视化开发环境\n"
                                   "Exec=%1\nMimeType=%2\nTerminal=false\nNoDisplay=true\n")
                        .arg(exec, mimeTypes);
    // An icon path with a line break is left out rather than failing the registration. Backslashes
    // are doubled because the entry's string values use them as escapes.
    if (!icon.isEmpty() && !icon.contains(QLatin1Char('\n')))
        entry += QStringLiteral("Icon=%1\n").arg(QString(icon).replace(QLatin1Char('\\'), QStringLiteral("\\\\")));
    Result written = writeFile(mimePackagePath(), package.toUtf8());
    if (written.ok) {
        written = writeFile(desktopEntryPath(), entry.toUtf8());
        // Half a registration is none: the types without a program would only confuse.
        if (!written.ok)
            SafeFiles::removeEntry(mimePackagePath());
    }
    if (!written.ok)
        return written;
    return refreshDatabases();
#endif
}

// Can be repeated: what is already gone is skipped. On hosts other than Windows the first file
// that cannot be deleted ends the work with an error, before the databases are refreshed.
Result unregisterTypes()
{
#ifdef Q_OS_WIN
    QSettings classes(QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes"), QSettings::NativeFormat);
    for (const QString &key : removedKeys())
        classes.remove(key);
    classes.sync();
    if (classes.status() != QSettings::NoError)
        return {false, QStringLiteral("无法写入注册表。")};
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    return {true, QString()};
#else
    for (const QString &path : {desktopEntryPath(), mimePackagePath()}) {
        // exists() follows links and is false for one whose target is gone; isSymLink() catches
        // that case, so a dangling link is removed too.
        if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) {
            if (!SafeFiles::removeEntry(path))
                return {false, QStringLiteral("无法删除 %1").arg(QDir::toNativeSeparators(path))};
        }
    }
    return refreshDatabases();
#endif
}

} // namespace FileAssociations
