#pragma once

// The checks an editor runs on its whole text without a build: brackets and strings that do not
// close, property assignments whose literal value has the wrong kind, declarations whose literal
// cannot initialise the declared type (in the words of a build), and calls of names that are
// neither keywords, commands nor known functions. Strings and comments are found by the
// front end's lexer (both quote kinds, escapes, raw strings, line and block comments), so nothing
// inside them is mistaken for code and the rules are those of a build.

#include <QList>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QStringList>

struct LanguageVocabulary;
struct StdlibCommandInfo;

struct NqSyntaxIssue
{
    int line = 1;   // from 1
    int column = 1; // from 1, in UTF-16 code units of the line
    QString message;
};
Q_DECLARE_METATYPE(NqSyntaxIssue)

enum class PropertyValueKind { None = 0, Text = 1, Number = 2, Boolean = 3 };

// Keywords, the built-in command names (cut at "(") and the command library's non-class
// commands, a member command under its dotted and its bare name.
QSet<QString> collectKnownNames(const QStringList &keywords, const LanguageVocabulary &vocabulary,
                                const QList<StdlibCommandInfo> &commands);

// Bracket and string issues first; only when there are none, property, declaration and
// unknown-name issues.
// The extra names (the document's and the project's functions) are trimmed and added to known.
QList<NqSyntaxIssue> diagnoseSource(const QString &text, const QSet<QString> &knownNames,
                                    const QStringList &extraNames);

QList<NqSyntaxIssue> checkBrackets(const QString &text);
// True when an issue speaks of a bracket or a quote: the later checks would only add noise then.
bool hasBracketOrQuoteIssue(const QList<NqSyntaxIssue> &issues);
void checkUnknownCommands(const QString &text, const QSet<QString> &knownNames, QList<NqSyntaxIssue> &issues);
void checkPropertyAssignments(const QString &text, QList<NqSyntaxIssue> &issues);
PropertyValueKind classifyAssignedValue(const QString &value);
