#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Readers of a command's syntax text, such as
//     内存_取模块基址 (整数 进程句柄, 文本 模块名, [整数 附加偏移=0])
// The parameter list lies between the first "(" and the last ")"; parameters are separated by
// ASCII commas; "[...]" or "=" marks an optional parameter; a piece starting with "..." is a
// variadic marker. Count, names and flags read the first line only.

// Parameters the call must supply: pieces that are neither optional nor defaulted.
int syntaxRequiredParameterCount(const QString &syntax);
// The names of the pieces written as type word, space, name; other pieces give no name.
QStringList syntaxParameterNames(const QString &syntax);
// One flag per non-variadic piece: whether it may be left out.
QList<bool> syntaxOptionalFlags(const QString &syntax);
// 0-based positions (variadic pieces counted) of the parameters of type word "函数", read from
// the whole text.
QList<int> syntaxCallbackParameterIndexes(const QString &syntax);
