#pragma once

#include "Parser.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

// The ordered rule tables by which windows and controls are read, set and called, and the
// registry helpers that need no generator. Each table is read by one small engine next to it;
// the tables are exposed so that tests can walk them row by row.

// The type word of a component kind ("按钮" for 4); "未知" for a code that names no control kind.
QString componentTypeName(int type);

// Adds to `out` the handle variable of every identifier below `node` that is a default control
// name ("按钮12") and not a key of `handles`. An identifier found in `handles` is not descended
// into. `node` may be null.
void collectImplicitControlHandles(const Parser::ASTNode *node, const QMap<QString, QString> &handles,
                                   QSet<QString> *out);

// Whether C++ text is the handle of a window or control: it contains "g_hWnd_", "hWnd_" or
// "hwnd_", starts with "hwnd" or is "g_hWndMain".
bool isHandleExpression(const QString &text);

// The blank-separated words of a table cell.
inline QStringList tableWords(const char *text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// ---- Property setters: assignments to a property of a window or control ----

// What a literal value must be for a property.
enum class PropertyValueCheck { None, Text, Numeric, Logical };

struct PropertySetterRow
{
    const char *chineseNames;  // blank-separated, compared in NFKC
    const char *englishNames;  // blank-separated, compared exactly
    PropertyValueCheck check;
    const char *setter;        // %H handle, %V value
    const char *getter;        // %H handle; empty when the property cannot be read back
};

const std::vector<PropertySetterRow> &propertySetterRows();
// The index of the first row whose names match the property (the member name as written); -1
// when none does.
int findPropertySetterRow(const QString &property);

// ---- Property reads: a window's or control's state read by a property name ----

struct PropertyReadRow
{
    const char *names;         // blank-separated, compared with the NFKC member name
    const char *mangledParts;  // blank-separated, looked for inside the mangled member name
    const char *latinNames;    // blank-separated, compared with the trimmed member name
    const char *getter;        // %H handle
};

const std::vector<PropertyReadRow> &propertyReadRows();
// The row for a member name: the first row that names it exactly, else the row with the longest
// mangled part found in the name (the earlier row on a tie); -1 when none matches.
int findPropertyReadRow(const QString &member);
// The getter text of that row with the handle filled in; empty when no row matches.
QString componentPropertyRead(const QString &handle, const QString &member);

// ---- Members of one designed kind ----

// The bit of a component kind in a row's kind set.
constexpr unsigned componentKindBit(int kind)
{
    return 1u << kind;
}

// A property of the designed kinds in `kinds` that the common reads and setters do not serve, or
// serve otherwise for these kinds. An empty getter or setter: that use is not offered.
struct ComponentMemberRow
{
    unsigned kinds;
    const char *names;   // blank-separated, compared in NFKC
    const char *getter;  // %H handle
    const char *setter;  // %H handle, %V value
};

const std::vector<ComponentMemberRow> &componentMemberRows();
// The row of a member of a designed kind; null when no row names it for that kind.
const ComponentMemberRow *findComponentMember(int kind, const QString &member);

// ---- Component method calls ----

// Tests on the object's written name, for objects whose kind is not known: a list-view name
// contains 列表视图 or ListView, a combo-or-list name 下拉框, 列表框, ComboBox or ListBox.
enum class ObjectNameTest { None, ListView, NotListView, ComboOrList };

// One emitted form, for a count of arguments from minArguments to maxArguments (-1: any more).
struct ComponentCallForm
{
    int minArguments;
    int maxArguments;
    const char *text;  // %O object, %0 %1 %2 arguments, %* all arguments, %+ those after the first
};

struct ComponentCallRow
{
    const char *englishNames;     // blank-separated, compared exactly with the written name
    const char *normalizedNames;  // blank-separated, compared in NFKC with the NFKC name
    const char *exactNames;       // blank-separated Chinese names compared as written
    ObjectNameTest nameTest;
    unsigned kinds;               // bit (1 << kind) per component kind the row serves
    bool knownKindOnly;           // taken only when the object's kind is known
    ComponentCallForm forms[3];   // the unused ones have no text
};

const std::vector<ComponentCallRow> &componentCallRows();

struct ComponentCallInput
{
    QString objectText;
    QString objectName;   // the object's name when it is an identifier, else empty
    QString methodName;   // as written
    QStringList arguments;
    int kind = -1;        // the designed kind of the object; -1 when it is not known
};

// The emitted text of the first row that takes the call, and that row's index; false when none
// does. A known kind selects the rows that serve it and ignores the name tests; an unknown one
// keeps to the rows that need no kind, with their name tests.
bool translateComponentCall(const ComponentCallInput &input, QString *text, int *row = nullptr);

// Whether the text of a member read stands for the value of a zero-argument method call of the
// same name (a count, a selection, a value ...), so that no "()" is added to it.
bool isPropertyReadOfCall(const QString &memberText);
