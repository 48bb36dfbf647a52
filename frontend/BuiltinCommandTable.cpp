#include "BuiltinCommandTable.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

BuiltinCommandTable BuiltinCommandTable::fromJson(const QByteArray &json)
{
    BuiltinCommandTable table;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return table;
    const QJsonArray commands = document.object().value(QStringLiteral("commands")).toArray();
    for (const QJsonValue &value : commands) {
        const QJsonObject entry = value.toObject();
        const QString name = entry.value(QStringLiteral("name")).toString();
        if (name.isEmpty())
            continue;
        // A later entry of the same name replaces an earlier one.
        table.m_commands.insert(name, {name, entry.value(QStringLiteral("syntax")).toString()});
        if (entry.value(QStringLiteral("type")).toString() == QLatin1String("constant")
            || entry.value(QStringLiteral("category")).toString().startsWith(QStringLiteral("系统常量/")))
            table.m_constantNames.insert(name);
    }
    return table;
}

const BuiltinCommandTable &BuiltinCommandTable::shipped()
{
    static const BuiltinCommandTable table = [] {
        QFile file(QStringLiteral(":/commands/builtin_commands.json"));
        if (!file.open(QIODevice::ReadOnly))
            return BuiltinCommandTable();
        return fromJson(file.readAll());
    }();
    return table;
}

const BuiltinCommandTable &SemanticCheckContext::builtinCommands() const
{
    return BuiltinCommandTable::shipped();
}
