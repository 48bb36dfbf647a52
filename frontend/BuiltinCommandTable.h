#pragma once

#include "SemanticCheckContext.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

// The built-in command list as the semantic checks read it: every entry's name and syntax text,
// the names that stand for constants and the type words of the commands' results. Whoever runs the checks fills it.
class BuiltinCommandTable
{
public:
    // Stores the entry under its name; a later entry of the same name replaces the earlier one.
    void insert(const QString &name, const QString &syntax) { m_commands.insert(name, {name, syntax}); }
    // Marks a name as a constant; the mark stays whatever is inserted later.
    void addConstant(const QString &name) { m_constantNames.insert(name); }
    // The type word of a command's result (整数, 字节集, 数组, ...); it stays whatever is inserted later.
    void setResultType(const QString &name, const QString &type) { m_resultTypes.insert(name, type); }

    // The entry stored under exactly this name; empty when there is none.
    CommandSyntax command(const QString &name) const { return m_commands.value(name); }
    bool contains(const QString &name) const { return m_commands.contains(name); }
    int size() const { return m_commands.size(); }
    const QSet<QString> &constantNames() const { return m_constantNames; }
    // The type word of the command's result; empty when the list gives none.
    QString resultType(const QString &name) const { return m_resultTypes.value(name); }

    // The table as compact bytes, entries and constants in name order, so that equal tables give
    // equal bytes; the build writes the shipped list's table so, and programs read it back.
    QByteArray toData() const;
    // Replaces table by the one data holds; false (table unchanged) when data is no such table.
    static bool fromData(const QByteArray &data, BuiltinCommandTable *table);

private:
    QHash<QString, CommandSyntax> m_commands;
    QSet<QString> m_constantNames;
    QHash<QString, QString> m_resultTypes;
};
