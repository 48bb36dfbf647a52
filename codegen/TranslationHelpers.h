#pragma once

#include "Parser.h"

#include <QString>
#include <QStringList>

// Stateless pieces of the translation of user code into C++.

// A node's attribute, or the fallback when the node has none of that key.
inline QString nodeAttribute(const Parser::ASTNode *node, const QString &key, const QString &fallback = QString())
{
    return node->attributes.value(key, fallback);
}

// Whether a name is a default control name: a kind word the designer names controls by followed
// by decimal digits of any script ("按钮12", "按钮１２"), as written or in its NFKC form.
bool isDefaultControlName(const QString &name);

// Four spaces per level.
QString indentString(int level);
// "function(a, b)".
QString joinedCall(const QString &function, const QStringList &arguments);

// A literal node as C++: text literals as std::wstring(L"...") with \n, \r, \t, \\ and \"
// escaped (other characters, non-ASCII ones too, stay); every other literal as its value.
QString generateLiteral(const Parser::ASTNode *node);
// The inside of the wide literal of generateLiteral.
QString escapeLiteralText(const QString &text);

// An integer literal that C++ would type as int, alone or negated.
bool isIntLiteral(const Parser::ASTNode *node);
// Whether the node or any node below it is a call.
bool containsCall(const Parser::ASTNode *node);
// The text of a value of any type converted to a parameter of a scalar C++ type (NQ_As); the
// text as it is for other types.
QString convertedToParameter(const QString &text, const QString &cppType);
// The C++ type of parameter `index` in a command's syntax text, when every call form gives that
// parameter the same type word; else empty.
QString syntaxParameterCppType(const QString &syntax, int index);
// The Narvo line a runtime fault of the node names: its own, else the first of a node below it.
int faultLine(const Parser::ASTNode *node);

// Whether a registry class's C++ class marks it as a user class ("NQ_User_..."), and the struct a
// user class becomes in generated programs when nothing else names it: "NQ_User_", the mangled
// class name, "_t".
bool isUserCppClass(const QString &cppClass);
QString userClassStructName(const QString &className);

// Type words as the parser stores them (Chinese words, C++ forms such as "intptr_t", "NQ_"
// names) to C++ types, by one table. Parameters fall back to "auto" and results to "void";
// neither resolves class names (the generator does, with its registry).
QString paramTypeToCpp(const QString &typeWord);
QString normalizeCppType(const QString &typeWord);

// The type part of a declaration of a variable of varType, with its trailing space
// ("std::wstring " for "wstring", "std::vector<NQ_Any> " for "array", ...).
QString variableTypePart(const QString &varType);
// The initialiser that a class property of varType gets when it has none (" = 0" ...); empty
// for types without one.
QString propertyDefaultInitialiser(const QString &varType);
