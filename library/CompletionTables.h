#pragma once

// The fixed words of completion: the component type names and event names of the code editor,
// the constants and type words every completer starts with, the member and event lists of the
// form components, the snippets, and the short member lists of the completion popup.
// Each table is built once, on first use, and never changed.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The 25 Chinese component type names the editor knows.
QStringList componentTypeNameList();
// The 33 Chinese event names the editor knows.
QStringList eventNameList();

namespace CompletionTables {

// One list of names stored under several keys (the English and the Chinese names of a type).
struct KeyedNames
{
    QStringList keys;
    QStringList names;
};

// The 109 constants a completer offers before those of the command list.
const QStringList &constantNames();
// The 14 built-in type words.
const QStringList &typeWords();
// Members of the form components: 21 types under 45 keys.
const QList<KeyedNames> &componentMembers();
// The 16 members offered when no type is found for an object.
const QStringList &defaultMembers();
// Events of the form components: 13 lists under 34 keys.
const QList<KeyedNames> &componentEvents();
// The 14 snippets, name and body, in order.
const QList<QPair<QString, QString>> &snippets();
// The counter a loop written from a template declares in a function whose text is functionText:
// the first of i, j, k, l, m, n, then i2, j2, ... n2, i3, ... that the text does not name as a
// whole word. A name the function uses in any way (a variable, a parameter, another loop's
// counter, even a word in a string) is never taken: typed inside another loop's body, the
// template would otherwise redeclare or change that loop's counter.
QString loopCounterName(const QString &functionText);
// The 20 type words a default component name is made of (a word followed by a number).
const QStringList &componentTypeWords();
// The popup's member lists: the 9 names every type has, then the 14 rows of further names by
// English type name.
const QStringList &popupCommonMembers();
const QList<KeyedNames> &popupMembers();

} // namespace CompletionTables
