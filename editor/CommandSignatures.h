#pragma once

// The parameter lists that parameter hints show first: 675 built-in commands and members of
// components and objects, each with its parameter descriptors in call order ("文本 内容",
// "[逻辑 换行 = 真]"); 66 of them take none. Which names the table holds is fixed; most lists
// come from the call forms of the built-in command list and of the module command files, the
// rest are written in the table itself.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class BuiltinCommandCatalogue;
struct StdlibCommandInfo;

class CommandSignatures
{
public:
    // The built-in list's form of a name wins over a module's; a module member is found under
    // its bare name too.
    static CommandSignatures build(const BuiltinCommandCatalogue &builtinCommands,
                                   const QList<StdlibCommandInfo> &libraryCommands);

    bool contains(const QString &name) const { return m_table.contains(name); }
    QStringList parameters(const QString &name) const { return m_table.value(name); }
    const QMap<QString, QStringList> &table() const { return m_table; }

private:
    QMap<QString, QStringList> m_table;
};

// The descriptors of a call form "f(整数 a, [逻辑 b = 假], [文本 c, ...])": the text between the
// first "(" and the last ")", split at the commas outside square brackets. Empty when the form
// has no parentheses or nothing between them.
QStringList parametersOfCallForm(const QString &syntax);

// The command whose library entry stands in for an alias name ("逻辑转文本" is "到文本"); empty
// for any other name.
QString signatureAliasTarget(const QString &name);
