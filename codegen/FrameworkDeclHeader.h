#pragma once

#include <QString>
#include <QStringList>

// The declaration header of the split build: the framework unit's text turned into what the other
// units need to see of it. Plain text in, text out; a text of an unexpected shape gives less.
//
// The header keeps one definition per symbol across the units: ordinary functions become
// prototypes and globals `extern` declarations, while what every unit must define identically
// (templates, types, static and inline functions, constants) is copied whole.

// The index just after a literal or comment starting at position (wide, plain or character
// literal; "//" through its line break; "/*" through "*/"), the end index when it is not closed;
// position itself when none starts there or position >= end.
int skipLiteralOrComment(const QString &text, int position, int end);
// The index of the closing that matches the opening at open, literals and comments skipped; -1
// when none.
int matchingClose(const QString &text, int open, QChar opening, QChar closing);
// "(" minus ")" before position, outside literals and comments.
int parenDepthBefore(const QString &text, int position);
// The first "(" at or after start outside literals and comments; -1 when none.
int findNextParen(const QString &text, int start);
// Wide literals split by a line break after their "L", or holding raw line breaks, on one line.
QString normalizeWideLiterals(const QString &text);
// The prototype of a function definition (its head and ";"), else the text trimmed.
QString prototypeFromDefinition(const QString &text);
// Appends to out what the header says of one top-level statement of the framework.
void emitTopLevelStatement(QString &out, const QString &statement);
// The line with the content of every string literal removed, quotes kept.
QString emptyStringLiterals(const QString &line);

QString buildFrameworkDeclHeader(const QString &frameworkText);

// Whether text declares or defines a function of this name (the name, "(" ... ")").
bool declaresFunction(const QString &text, const QString &name);
// Appends each declaration of lines whose function (or variable) is not yet in out.
void appendMissingDeclarations(QString &out, const QStringList &lines);

// What a unit needs of a declaration header: the header without the definitions (bodies of
// functions, types and initialised variables) that nothing the unit says reaches, directly or
// through another definition kept. Preprocessor lines, prototypes, operators and whatever cannot
// be told apart by a name stay. A small unit thus compiles without instantiating every template
// the whole runtime uses, which is most of what a one-line change costs.
QString reachedDeclarations(const QString &header, const QString &unitText);
// The same for a unit whose text is the texts one after another, without joining them.
QString reachedDeclarations(const QString &header, const QStringList &unitTexts);

// The runtime cut apart from the user's part of a framework: the runtime part (from the program's
// start up to the user's declarations) compiled as a unit of its own, and the user's part against
// the declarations of the runtime part in `header` (what buildFrameworkDeclHeader makes of its
// statements). The cut is possible only when no copy crosses it that would split state: the
// runtime part has no anonymous namespace, and the user's part names no static variable of the
// runtime part, nor a function or type copied into every unit that reaches one (those are left
// out of the header).
struct RuntimeUnitCut
{
    bool possible = false;
    QString header;
};
RuntimeUnitCut runtimeUnitHeader(const QString &runtimePart, const QString &userPart);
