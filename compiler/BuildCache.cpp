/*
 * Turns the sources, designs and settings that go into a build into short text keys, and keeps
 * those keys as small files in a folder so that a later build can compare them. Text is first
 * brought to a stable form, with whitespace collapsed, maps walked in key order and breakpoint
 * lines sorted, and is then hashed with a fixed seed. The functions hold no shared state: callers
 * compute keys, save them with writeStoredKeys and get them back through readStoredKeys, which
 * hands over the code and inputs keys only when the saved generator version matches.
 */
#include "BuildCache.h"

#include "CodegenVersion.h"
#include "ObjectCache.h"
#include "SafeFiles.h"
#include "SettingsKeys.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QSettings>

#include <algorithm>

namespace BuildCache {

namespace {

QString hexHash(const QByteArray &bytes)
{
    // The seed is a fixed 0 because the result is written to disk and compared in later runs,
    // where a per-process seed would make equal bytes look different.
    return QString::number(qHash(bytes, 0), 16);
}

// Where a raw string r"--( ... )--" that opens at quote ends (one past its closer), or -1 when
// the quote does not open one.
int rawStringEnd(const QString &text, int quote)
{
    // Whitespace between the r and the quote is skipped, so the prefix is still recognised when
    // the two stand apart.
    int before = quote - 1;
    while (before >= 0 && text.at(before).isSpace())
        --before;
    if (before < 0 || (text.at(before) != QLatin1Char('r') && text.at(before) != QLatin1Char('R')))
        return -1;
    int i = quote + 1;
    while (i < text.size() && text.at(i) == QLatin1Char('-'))
        ++i;
    if (i >= text.size() || text.at(i) != QLatin1Char('('))
        return -1;
    // The closer needs as many dashes as the opener. In r"-(a)-" the quote is at 1 and the bracket
    // at 3, so 3 - 1 - 1 gives one dash, the closer )-" is found at 5, and the result is 5 + 3 =
    // 8.
    const QString closer = QLatin1Char(')') + QString(i - quote - 1, QLatin1Char('-')) + QLatin1Char('"');
    const int end = text.indexOf(closer, i + 1);
    // An unclosed raw string runs to the end of the text, so nothing after its opener is
    // collapsed.
    return end < 0 ? text.size() : end + closer.size();
}

// One past the end of the string, character literal or comment that starts at i, or i when none
// starts there. What lies inside is kept as it is.
int verbatimEnd(const QString &text, int i)
{
    const QChar c = text.at(i);
    const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
    if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
        const int end = text.indexOf(QLatin1Char('\n'), i);
        // The line break is left out of the comment, so collapseWhitespace still counts it with
        // the whitespace that follows.
        return end < 0 ? text.size() : end;
    }
    if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
        const int end = text.indexOf(QStringLiteral("*/"), i + 2);
        return end < 0 ? text.size() : end + 2;
    }
    // Raw strings are tried before ordinary ones, because a quote or backslash inside them has no
    // special meaning and would end the scan in the wrong place.
    if (c == QLatin1Char('"')) {
        const int raw = rawStringEnd(text, i);
        if (raw >= 0)
            return raw;
    }
    if (c != QLatin1Char('"') && c != QLatin1Char('\''))
        return i;
    for (int j = i + 1; j < text.size(); ++j) {
        if (text.at(j) == QLatin1Char('\\'))
            ++j;
        else if (text.at(j) == c)
            return j + 1;
    }
    return text.size();
}

void appendComponent(QString &out, const NQ::DesignComponent &component)
{
    // A component "ok" of type 3 at 10,20 and sized 80 by 24 starts as ok3_10_20_80_24_, followed
    // by its properties and handlers. Children are not walked here; designComponentToJson does
    // that.
    out += component.id + QString::number(component.type)
           + QStringLiteral("_%1_%2_%3_%4_").arg(component.x).arg(component.y).arg(component.width).arg(component.height);
    // QMap iterates its keys sorted, whatever order they were set in.
    for (auto it = component.properties.constBegin(); it != component.properties.constEnd(); ++it)
        out += it.key() + QLatin1Char('=') + it.value().toString() + QLatin1Char(';');
    for (auto it = component.eventHandlers.constBegin(); it != component.eventHandlers.constEnd(); ++it)
        out += it.key() + QLatin1Char(':') + it.value() + QLatin1Char(';');
    out += QLatin1Char('|');
}

// A missing file and an empty one both give an empty string; pass opened to tell them apart.
QString readTrimmed(const QString &path, bool *opened = nullptr)
{
    QFile file(path);
    const bool open = file.open(QIODevice::ReadOnly);
    if (opened)
        *opened = open;
    return open ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

void writeText(const QString &path, const QString &text)
{
    SafeFiles::write(path, text.toUtf8(), QIODevice::Text);
}

// A project's skin or icon through the bounded reader: a FIFO, a device or a huge file counts by
// why it was refused, and is neither waited on nor read whole.
QByteArray fileBytes(const QString &path)
{
    QByteArray bytes;
    QString error;
    return TextFile::readBytes(path, &bytes, &error) ? bytes : error.toUtf8();
}

} // namespace

QString collapseWhitespace(const QString &text)
{
    QString out;
    out.reserve(text.size());
    int i = 0;
    while (i < text.size()) {
        if (text.at(i).isSpace()) {
            // A run that holds line breaks shrinks to just those breaks, dropping indentation and
            // trailing blanks, and any other run becomes one space. So "a  \n\n  b" gives
            // "a\n\nb", and code between the first and last visible characters keeps its relative
            // line positions.
            int lineBreaks = 0;
            while (i < text.size() && text.at(i).isSpace()) {
                if (text.at(i) == QLatin1Char('\n'))
                    ++lineBreaks;
                ++i;
            }
            out += lineBreaks > 0 ? QString(lineBreaks, QLatin1Char('\n')) : QStringLiteral(" ");
            continue;
        }
        // verbatimEnd returns i itself when nothing starts here, and the single character is then
        // copied, so the loop moves forward on either branch.
        const int end = verbatimEnd(text, i);
        if (end > i) {
            out += text.midRef(i, end - i);
            i = end;
        } else {
            out += text.at(i++);
        }
    }
    return out.trimmed();
}

QString uiFingerprint(const QList<NQ::DesignComponent> &components)
{
    QString out;
    for (const NQ::DesignComponent &component : components)
        appendComponent(out, component);
    return out;
}

// Works on the exact source, so even a whitespace edit changes the key. The parameter hides the
// function of the same name: what is hashed here is the string the caller passed in. The byte
// count helps to tell apart sources whose hashes collide.
QString codeKey(const QString &source, const QString &uiFingerprint)
{
    const QByteArray bytes = source.toUtf8();
    return hexHash(bytes) + QLatin1Char('_') + QString::number(bytes.size()) + QStringLiteral("_ui")
           + hexHash(uiFingerprint.toUtf8());
}

// Sources that differ only in the width of a gap share a key: "a  = 1" and "a = 1" both collapse
// to five characters and end in _5. The length counts UTF-16 units, not bytes as in codeKey.
QString userSourceKey(const QString &source)
{
    const QString collapsed = collapseWhitespace(source);
    return hexHash(collapsed.toUtf8()) + QLatin1Char('_') + QString::number(collapsed.size());
}

// Written in decimal, unlike the hexadecimal keys above, so the two forms must not be compared
// with each other.
QString generatedCodeHash(const QString &text)
{
    return QString::number(qHash(text.toUtf8(), 0));
}

// Recurses through children, so a change at any depth reaches the inputs key. QJsonObject sorts
// its members by name, which makes the order of the inserts below irrelevant.
QJsonObject designComponentToJson(const NQ::DesignComponent &component)
{
    QJsonArray children;
    for (const NQ::DesignComponent &child : component.children)
        children.append(designComponentToJson(child));
    QJsonObject events;
    for (auto it = component.eventHandlers.constBegin(); it != component.eventHandlers.constEnd(); ++it)
        events.insert(it.key(), it.value());
    QJsonObject props;
    for (auto it = component.properties.constBegin(); it != component.properties.constEnd(); ++it) {
        const QJsonValue value = QJsonValue::fromVariant(it.value());
        // A set value that converts to JSON null is stored as its text instead, which keeps it
        // distinct from a property that has no value.
        props.insert(it.key(), value.isNull() && !it.value().isNull() ? QJsonValue(it.value().toString()) : value);
    }
    QJsonObject object;
    object.insert(QStringLiteral("children"), children);
    object.insert(QStringLiteral("events"), events);
    object.insert(QStringLiteral("h"), component.height);
    object.insert(QStringLiteral("id"), component.id);
    object.insert(QStringLiteral("locked"), component.locked);
    object.insert(QStringLiteral("originalName"), component.originalName);
    object.insert(QStringLiteral("props"), props);
    object.insert(QStringLiteral("type"), component.type);
    object.insert(QStringLiteral("w"), component.width);
    object.insert(QStringLiteral("x"), component.x);
    object.insert(QStringLiteral("y"), component.y);
    object.insert(QStringLiteral("z"), component.z);
    return object;
}

// Returns a decimal hash of the JSON record, not the JSON itself. A new option that affects the
// build has to be inserted into the record, or changing it would leave the key the same.
QString buildInputsJson(const BuildInputs &inputs)
{
    QJsonArray breakpoints;
    for (auto it = inputs.breakpoints.constBegin(); it != inputs.breakpoints.constEnd(); ++it) {
        // Sorts a copy, so breakpoints set as 7, 3 or as 3, 7 give the same key.
        QList<int> lines = it.value();
        std::sort(lines.begin(), lines.end());
        QJsonArray lineArray;
        for (int line : lines)
            lineArray.append(line);
        breakpoints.append(QJsonObject{{QStringLiteral("file"), it.key()}, {QStringLiteral("lines"), lineArray}});
    }
    QJsonArray ui;
    for (const NQ::DesignComponent &component : inputs.mainWindowComponents)
        ui.append(designComponentToJson(component));
    QJsonObject record;
    record.insert(QStringLiteral("beautificationScheme"), inputs.beautificationScheme);
    record.insert(QStringLiteral("bps"), breakpoints);
    record.insert(QStringLiteral("buildCfg"), inputs.configuration);
    record.insert(QStringLiteral("compilerType"), inputs.useMinGW ? 1 : 0);
    record.insert(QStringLiteral("debugMode"), inputs.debugMode);
    record.insert(QStringLiteral("platform"), inputs.platform);
    record.insert(QStringLiteral("quickjsRoot"), inputs.quickjsRoot);
    record.insert(QStringLiteral("sourceProtection"), inputs.sourceProtection);
    record.insert(QStringLiteral("staticLink"), inputs.staticLink);
    record.insert(QStringLiteral("ui"), ui);
    record.insert(QStringLiteral("uiBackend"), inputs.uiBackend);
    record.insert(QStringLiteral("useBeautification"), inputs.useBeautification);
    // Left out when empty, so such a build gets the same key as a record without this member.
    if (!inputs.extraFingerprint.isEmpty())
        record.insert(QStringLiteral("projectInputs"), inputs.extraFingerprint);
    return QString::number(qHash(QJsonDocument(record).toJson(QJsonDocument::Compact), 0));
}

QString projectInputsFingerprint(const QList<CompilerWindowBuildSpec> &windows,
                                 const QList<NQ::DesignComponent> &singleWindow, const QString &projectPath,
                                 const QByteArray &moduleRuntimes)
{
    QString text;
    QString icon;
    // Keeps the first non-empty icon it meets. Main windows are visited first, so singleWindow
    // supplies the icon only when none of them named one.
    const auto noteIcon = [&icon](const QList<NQ::DesignComponent> &components) {
        for (const NQ::DesignComponent &component : components) {
            if (icon.isEmpty() && component.type == NQ::Window)
                icon = component.properties.value(QStringLiteral("icon")).toString();
        }
    };
    for (const CompilerWindowBuildSpec &window : windows) {
        text += window.windowName + QLatin1Char('@') + window.windowFile
                + (window.isMainWindow ? QStringLiteral("+main") : QString())
                + (window.isStartupWindow ? QStringLiteral("+startup") : QString()) + QLatin1Char('{')
                + uiFingerprint(window.components) + QLatin1Char('}');
        if (window.isMainWindow)
            noteIcon(window.components);
    }
    text += uiFingerprint(singleWindow);
    noteIcon(singleWindow);

    QByteArray files;
    if (!projectPath.isEmpty()) {
        const QDir ui(projectPath + QStringLiteral("/ui"));
        // Sorting by name makes the result independent of directory order, and the NUL bytes mark
        // where each name and its contents end.
        for (const QString &name : ui.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
            files += name.toUtf8() + '\0' + fileBytes(ui.filePath(name)) + '\0';
    }
    if (!icon.isEmpty()) {
        // A relative icon is resolved against the project: "img/a.ico" in "/p" becomes
        // "/p/img/a.ico". Its bytes are hashed as well, so replacing the image under the same name
        // changes the fingerprint.
        const QString iconPath = QFileInfo(icon).isAbsolute() || projectPath.isEmpty()
                                     ? icon : projectPath + QLatin1Char('/') + icon;
        files += fileBytes(iconPath);
    }
    return hexHash(text.toUtf8()) + QLatin1Char('_') + hexHash(files) + QLatin1Char('_')
           + hexHash(moduleRuntimes);
}

QString programInfoFingerprint(const QString &projectName, const QString &projectPath)
{
    // baseName stops at the first dot, so "/p/my.app" gives "my". A path ending in a slash gives
    // nothing and falls through to the default name.
    QString name = projectName.isEmpty() ? QFileInfo(projectPath).baseName() : projectName;
    if (name.isEmpty())
        name = QStringLiteral("NQProgram");
    QSettings settings(NQ::Settings::organisation(), NQ::Settings::application());
    settings.beginGroup(NQ::Settings::programInformationGroup(name));
    QString text;
    for (const QString &key :
         {NQ::Settings::productName(), NQ::Settings::fileDescription(), NQ::Settings::companyName(),
          NQ::Settings::copyright(), NQ::Settings::programVersion()})
        text += settings.value(key).toString() + QLatin1Char('\0');
    return hexHash(text.toUtf8());
}

StoredKeys readStoredKeys(const QString &folder)
{
    StoredKeys keys;
    const QString version = readTrimmed(folder + QStringLiteral("/.nq_codegen_version"), &keys.versionFileRead);
    bool number = false;
    // The number flag rejects text that is not a number, which toLongLong would otherwise report
    // as 0. It is tested last because the conversion sets it.
    keys.versionOk = keys.versionFileRead && version.toLongLong(&number, 10) == CodegenVersion && number;
    if (!keys.versionOk)
        return keys;
    QFile codeFile(folder + QStringLiteral("/.nq_code_hash"));
    if (codeFile.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QStringList parts = QString::fromUtf8(codeFile.readAll()).split(QLatin1Char('\n'));
        // Two keys split by a line break are required; a file with just one line leaves
        // codeKeysRead false and both code keys unset.
        if (parts.size() >= 2) {
            keys.codeKeysRead = true;
            keys.exactCodeKey = parts.at(0).trimmed();
            keys.normalizedCodeKey = parts.at(1).trimmed();
        }
    }
    keys.inputsKey = readTrimmed(folder + QStringLiteral("/.nq_inputs_hash"));
    return keys;
}

// Call it once the executable is in its final form, since its fingerprint is taken here and
// isRecordedExecutable later compares against it.
void writeStoredKeys(const QString &folder, const QString &exactCodeKey, const QString &normalizedCodeKey,
                     const QString &inputsKey, const QString &generatedHash, const QString &executable)
{
    QDir().mkpath(folder);
    writeText(folder + QStringLiteral("/.nq_exe_hash"), QString::fromLatin1(ObjectCache::fingerprint(executable)));
    writeText(folder + QStringLiteral("/.nq_code_hash"), exactCodeKey + QLatin1Char('\n') + normalizedCodeKey + QLatin1Char('\n'));
    writeText(folder + QStringLiteral("/.nq_inputs_hash"), inputsKey);
    // Written after the code and inputs keys, so in a fresh folder an interrupted save leaves no
    // version file and readStoredKeys ignores what is there.
    writeText(folder + QStringLiteral("/.nq_codegen_version"), QString::number(CodegenVersion));
    writeText(folder + QStringLiteral("/source.hash"), generatedHash);
}

bool isRecordedExecutable(const QString &folder, const QString &executable)
{
    const QString recorded = readTrimmed(folder + QStringLiteral("/.nq_exe_hash"));
    // The empty check keeps a missing record from matching an empty fingerprint, and a symbolic
    // link is refused even when its target would match.
    return !recorded.isEmpty() && !QFileInfo(executable).isSymLink()
           && recorded == QString::fromLatin1(ObjectCache::fingerprint(executable));
}

QString storedGeneratedHash(const QString &folder)
{
    return readTrimmed(folder + QStringLiteral("/source.hash"));
}

// Kept in its own file, which writeStoredKeys does not touch. Unlike that function, this one does
// not create the folder itself.
void writeUserSourceKey(const QString &folder, const QString &key)
{
    writeText(folder + QStringLiteral("/user_source.hash"), key);
}

} // namespace BuildCache
