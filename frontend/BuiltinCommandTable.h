#pragma once

#include "SemanticCheckContext.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

// The built-in command list as the semantic checks read it: every entry's name and syntax text,
// and the names that stand for constants.
class BuiltinCommandTable
{
public:
    // Reads a command-list document; a document that does not parse gives an empty table.
    static BuiltinCommandTable fromJson(const QByteArray &json);
    // The shipped list (":/commands/builtin_commands.json"), read once per process. Empty when
    // the resource is missing or malformed.
    static const BuiltinCommandTable &shipped();

    // The entry stored under exactly this name; empty when there is none.
    CommandSyntax command(const QString &name) const { return m_commands.value(name); }
    bool contains(const QString &name) const { return m_commands.contains(name); }
    int size() const { return m_commands.size(); }
    // Entries marked as constants: "type" "constant", or listed under a "系统常量/" category
    // (which also covers the few constants whose names lack the "#").
    const QSet<QString> &constantNames() const { return m_constantNames; }

private:
    QHash<QString, CommandSyntax> m_commands;
    QSet<QString> m_constantNames;
};
