#pragma once

#include "SemanticCheckContext.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

// The built-in command list as the semantic checks read it: every entry's name and syntax text,
// the names that stand for constants and those of the commands whose result is an array. Whoever runs the checks fills it.
class BuiltinCommandTable
{
public:
    // Stores the entry under its name; a later entry of the same name replaces the earlier one.
    void insert(const QString &name, const QString &syntax) { m_commands.insert(name, {name, syntax}); }
    // Marks a name as a constant; the mark stays whatever is inserted later.
    void addConstant(const QString &name) { m_constantNames.insert(name); }
    // Marks a command whose result is an array; the mark stays whatever is inserted later.
    void addArrayResult(const QString &name) { m_arrayResultNames.insert(name); }

    // The entry stored under exactly this name; empty when there is none.
    CommandSyntax command(const QString &name) const { return m_commands.value(name); }
    bool contains(const QString &name) const { return m_commands.contains(name); }
    int size() const { return m_commands.size(); }
    const QSet<QString> &constantNames() const { return m_constantNames; }
    bool hasArrayResult(const QString &name) const { return m_arrayResultNames.contains(name); }

    // The table as compact bytes, entries and constants in name order, so that equal tables give
    // equal bytes; the build writes the shipped list's table so, and programs read it back.
    QByteArray toData() const;
    // Replaces table by the one data holds; false (table unchanged) when data is no such table.
    static bool fromData(const QByteArray &data, BuiltinCommandTable *table);

private:
    QHash<QString, CommandSyntax> m_commands;
    QSet<QString> m_constantNames;
    QSet<QString> m_arrayResultNames;
};
