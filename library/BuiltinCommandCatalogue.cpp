/*
 * Parses the JSON list of built-in commands into entries and derives the panel's, the checks' and
 * the editor's data from them. fromFile() reads the bytes and hands them to fromDocument(), which
 * fills the entries; a failure is recorded in the status and error text of the returned catalogue.
 * Each view is computed anew from the entries on every call and changes nothing in the catalogue.
 * After a failed read the entries are empty, so the panel and check views are empty too, while
 * vocabulary() still returns its fixed lists.
 */
#include "BuiltinCommandCatalogue.h"

#include "BuiltinCommandTable.h"
#include "LanguageVocabulary.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QSet>

QString BuiltinCommandCatalogue::shippedPath()
{
    // The ":/" prefix addresses a Qt resource built into the program, not a file on disk.
    return QStringLiteral(":/commands/builtin_commands.json");
}

QString BuiltinCommandCatalogue::shippedCheckTablePath()
{
    return QStringLiteral(":/checktable/builtin_commands.bin");
}

bool BuiltinCommandCatalogue::readShippedCheckTable(BuiltinCommandTable *table)
{
    QFile file(shippedCheckTablePath());
    // When the resource does not open, fromData() is not called and the table stays as the caller
    // passed it.
    return file.open(QIODevice::ReadOnly) && BuiltinCommandTable::fromData(file.readAll(), table);
}

BuiltinCommandCatalogue BuiltinCommandCatalogue::fromDocument(const QByteArray &document)
{
    BuiltinCommandCatalogue catalogue;
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(document, &error);
    if (error.error != QJsonParseError::NoError) {
        catalogue.m_status = ReadStatus::NotJson;
        catalogue.m_errorString = error.errorString();
        return catalogue;
    }
    const QJsonArray commands = json.object().value(QLatin1String("commands")).toArray();
    // An element that is no object still becomes an entry, with empty fields; the views then skip
    // it for its empty name.
    for (const QJsonValue &value : commands) {
        const QJsonObject object = value.toObject();
        auto text = [&object](const char *key) { return object.value(QLatin1String(key)).toString(); };
        BuiltinCommandEntry entry;
        entry.name = text("name");
        entry.category = text("category");
        entry.type = text("type");
        entry.description = text("description");
        entry.syntax = text("syntax");
        entry.example = text("example");
        entry.note = text("note");
        entry.returnType = text("returnType");
        // A parameter that is not a string is kept as an empty one, so the others hold their
        // positions.
        for (const QJsonValue &parameter : object.value(QLatin1String("parameters")).toArray())
            entry.parameters.append(parameter.toString());
        catalogue.m_entries.append(entry);
    }
    return catalogue;
}

BuiltinCommandCatalogue BuiltinCommandCatalogue::fromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        BuiltinCommandCatalogue catalogue;
        catalogue.m_status = ReadStatus::CannotOpen;
        catalogue.m_errorString = file.errorString();
        catalogue.m_path = path;
        return catalogue;
    }
    BuiltinCommandCatalogue catalogue = fromDocument(file.readAll());
    // fromDocument() knows no path, so it is set afterwards, also when the bytes were not JSON.
    catalogue.m_path = path;
    return catalogue;
}

QMap<QString, CommandInfo> BuiltinCommandCatalogue::panelCommands() const
{
    QMap<QString, CommandInfo> commands;
    for (const BuiltinCommandEntry &entry : m_entries) {
        // Copies only the CommandInfo part of the entry; type is left behind.
        CommandInfo info = entry;
        // Only the ASCII parenthesis counts.
        const int parenthesis = info.name.indexOf(QLatin1Char('('));
        if (parenthesis >= 0)
            info.name.truncate(parenthesis);
        // Also catches a name that starts with "(", which the cut leaves empty.
        if (info.name.isEmpty())
            continue;
        // "窗口.居中()" and "窗口.居中(x)" end up under one key, and the later entry stays.
        commands.insert(info.name, info);
    }
    return commands;
}

BuiltinCommandTable BuiltinCommandCatalogue::checkTable() const
{
    BuiltinCommandTable table;
    for (const BuiltinCommandEntry &entry : m_entries) {
        if (entry.name.isEmpty())
            continue;
        table.insert(entry.name, entry.syntax);
        // Some constants lack the "#"; their category still tells them apart.
        if (entry.type == QLatin1String("constant") || entry.category.startsWith(QStringLiteral("系统常量/")))
            table.addConstant(entry.name);
        // The type word alone, without a note after it ("逻辑: 成功返回真").
        const QString result = entry.returnType.section(QRegularExpression(QStringLiteral("[:：\\s]")), 0, 0);
        // Empty when the entry has no return type or its text begins with a separator; no result
        // type is set then.
        if (!result.isEmpty())
            table.setResultType(entry.name, result);
    }
    return table;
}

// The sets only answer membership quickly; the lists keep the order of first appearance. A keyword
// outside the fixed list still joins allNames and commandNames, but not extraCommandNames.
LanguageVocabulary BuiltinCommandCatalogue::vocabulary() const
{
    LanguageVocabulary result;
    const QStringList fixed = builtinCommandNames();
    result.allNames = fixed;
    result.commandNames = fixed;

    const QSet<QString> fixedSet(fixed.begin(), fixed.end());
    const QStringList keywordList = languageKeywords();
    const QSet<QString> keywords(keywordList.begin(), keywordList.end());
    QSet<QString> inAll = fixedSet;
    QSet<QString> inCommands = fixedSet;
    QSet<QString> extraCommands;
    QSet<QString> constantsSeen;

    for (const BuiltinCommandEntry &entry : m_entries) {
        const QString name = entry.name.trimmed();
        if (name.isEmpty())
            continue;
        if (!inAll.contains(name)) {
            inAll.insert(name);
            result.allNames.append(name);
        }
        // An entry with a leading "#" adds nothing to commandNames; it can reach only allNames and
        // extraConstantNames.
        if (!name.startsWith(QLatin1Char('#'))) {
            if (!inCommands.contains(name)) {
                inCommands.insert(name);
                result.commandNames.append(name);
            }
            if (!fixedSet.contains(name) && !keywords.contains(name) && !extraCommands.contains(name)) {
                extraCommands.insert(name);
                result.extraCommandNames.append(name);
            }
        } else if (!constantsSeen.contains(name)) {
            constantsSeen.insert(name);
            if (!fixedSet.contains(name))
                result.extraConstantNames.append(name);
        }
    }
    return result;
}
