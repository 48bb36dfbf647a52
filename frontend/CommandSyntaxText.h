#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The two readings of a command's syntax text, such as
//     读文件(文本 文件路径, [常量 编码 = #编码_UTF8], [逻辑 保留格式 = 真])
// Each line of the text is one call form; its parameter list lies between "(" and ")" and holds
// entries separated by ASCII commas. An entry in square brackets may be left out, and an entry
// starting with "..." marks a variadic tail. The call checks and the generator read the same texts
// but differ in where a list ends, where it splits and what makes an entry optional; the shipped
// command files are written so that both readings agree (tests/resources checks that).

// ---- Shared

// The first call form: the text before the first line feed, trimmed when there is one.
QString firstSyntaxLine(const QString &syntax);
// Whether an entry (trimmed) is the variadic marker.
bool isVariadicEntry(const QString &entry);

// ---- The check reading
// The list of a line ends at the first ")" after its "(", splits only at commas outside square
// brackets, and an entry is optional only when it starts with "[". It reads every line.

// One parameter of a call form, as the checks read it.
struct SyntaxParameter
{
    QString type;  // may be empty
    QString name;  // never empty
    bool optional = false;  // written in square brackets
};

// The parameter list of one line, trimmed: the text strictly between its first "(" and the first
// ")" after it. False when the line has no such pair.
bool syntaxParameterList(const QString &line, QString *list);
// The trimmed entries of a parameter list, split at commas outside square brackets; empty entries
// are kept. A blank text has no entries.
QStringList splitTopLevelParameters(const QString &text);
// The type, name and optional flag of one entry: a bracket pair is removed, the type word is the
// text before the first space, and a default value after "=" is no part of the name. An entry
// without a space is all name.
SyntaxParameter parseSyntaxEntry(const QString &entry);
// The parameters of the first line, variadic and nameless entries left out.
QList<SyntaxParameter> parseSyntaxParameters(const QString &syntax);
// The argument counts a call may have over all lines: the fewest required and the most entries
// (999999 or more once any line is variadic). A text without any list takes 0 to 0 arguments.
void syntaxArgumentRange(const QString &syntax, int *minArgs, int *maxArgs, bool *variadic);
// The text with each two-character "\n" written in it turned into a line feed.
QString unescapeNewlines(const QString &text);

// ---- The generator reading
// The list ends at the last ")" of the first line, splits at every comma, and an entry is
// optional when it starts with "[" or holds "=". It reads the first line only, except for the
// callback positions, which are read from the whole text.

// The trimmed entries of the first line's list, variadic entries left out; empty entries kept.
QStringList syntaxParameterEntries(const QString &syntax);
// Whether the generator may leave that entry out.
bool isOptionalSyntaxEntry(const QString &entry);
// Parameters the call must supply: entries that are neither bracketed nor defaulted.
int syntaxRequiredParameterCount(const QString &syntax);
// The names of the entries written as type word, space, name; other entries give no name.
QStringList syntaxParameterNames(const QString &syntax);
// One flag per entry: whether it may be left out.
QList<bool> syntaxOptionalFlags(const QString &syntax);
// 0-based positions (variadic entries counted) of the parameters of type word "函数", read from
// the whole text.
QList<int> syntaxCallbackParameterIndexes(const QString &syntax);
