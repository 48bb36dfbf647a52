#pragma once

// The parameter lists that parameter hints show first: 675 built-in commands and members of
// components and objects, each with its parameter descriptors in call order ("文本 内容",
// "[逻辑 换行 = 真]"); 66 of them take none. The table is data of its own, written out in one
// source file; it does not follow the command list or the modules.

#include <QMap>
#include <QString>
#include <QStringList>

// The table, built on its first use (the first parameter hint), shared and read-only afterwards.
// Names are exact and case-sensitive: "MD5" is a key, "md5" is not.
const QMap<QString, QStringList> &commandSignatures();

// The descriptors of a call form "f(整数 a, [逻辑 b = 假], [文本 c, ...])": the text between the
// first "(" and the last ")", split at the commas outside square brackets. Empty when the form
// has no parentheses or nothing between them.
QStringList parametersOfCallForm(const QString &syntax);

// The command whose library entry stands in for an alias name ("逻辑转文本" is "到文本"); empty
// for any other name.
QString signatureAliasTarget(const QString &name);
