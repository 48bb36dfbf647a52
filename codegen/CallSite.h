#pragma once

#include "CodeGenerator.h"
#include "StdlibCommandInfo.h"

// The working state of one call while the call translator builds its C++ text.

// A callback that the translator makes of a function's name: a lambda of two or three intptr_t
// values ("__a", "__b", "__c") that calls the function. Kept as parts until the call is written,
// so the rules that adapt a callback read its shape rather than its text.
struct CallbackLambda
{
    int values = 0;        // 2 or 3; 0 when the argument is no generated callback
    QString capture;       // the capture list's inside
    QString function;      // the C++ function the lambda calls
    QString callArguments; // the inside of that call's parentheses

    bool isSet() const { return values > 0; }
    QString render() const;
};

// The lambda that calls `function`(callArguments) with `values` intptr_t parameters.
CallbackLambda callbackLambda(int values, const QString &function, const QString &callArguments);

// One argument of the call as C++: its text, or a callback still kept as parts.
struct CallArgument
{
    QString text;
    CallbackLambda callback;

    QString render() const { return callback.isSet() ? callback.render() : text; }
    void setText(const QString &value)
    {
        text = value;
        callback = CallbackLambda();
    }
};

struct CodeGenerator::CallSite
{
    const Parser::ASTNode *node = nullptr;
    QList<const Parser::ASTNode *> argumentNodes;  // as written; an omitted one is an empty literal
    QString calleeName;           // an identifier callee as written; empty for any other callee
    QString functionName;         // the C++ function of the plain form
    StdlibCommandInfo command;    // the library command the callee names, if any
    bool userFunction = false;    // set by argument translation
    QList<UserFunctionParam> parameters;  // of a user function
    QList<CallArgument> arguments;

    // Argument node i, or null past the written arguments.
    const Parser::ASTNode *argumentNode(int i) const { return i >= 0 && i < argumentNodes.size() ? argumentNodes.at(i) : nullptr; }
    // The name of argument node i when it is an identifier, else empty.
    QString identifierArgument(int i) const;
    // The call's line when known, else the callee's (else 0).
    int line() const;
    QStringList texts() const;
    QString plainCall() const;
};

// A call whose callee is a member: an object, a point and a method name.
struct CodeGenerator::MemberCall
{
    const Parser::ASTNode *node = nullptr;    // the call
    const Parser::ASTNode *member = nullptr;  // the callee
    const Parser::ASTNode *object = nullptr;  // the member's first child; may be null
    QString objectText;
    QString objectName;   // the object's name when it is an identifier, else empty
    QString methodName;   // as written
    QList<const Parser::ASTNode *> argumentNodes;
    QStringList argumentTexts;

    // The call's line when known, else the member's (else 0).
    int line() const;
};

// Whether a node is an argument left out between two commas.
bool isOmittedArgument(const Parser::ASTNode *node);
// The text as the NFKC form of Unicode.
QString nfkcForm(const QString &text);
// A name as written, trimmed and in NFKC.
QString normalizedName(const QString &text);
// "第%1行 " + message when the line is known, else the message alone; for the messages whose line
// prefix has no spaces.
Diagnostic withCompactLine(int line, const QString &message);
// "第 %1 行：" + message when the line is known, else the message alone.
Diagnostic withSpacedLine(int line, const QString &message);
// The texts as records without a line, after those of errors.
void appendPlainErrors(DiagnosticList *errors, const QStringList &texts);
// Whether the text is one C++ identifier-like word: letters, digits and "_" only.
bool isPlainName(const QString &text);

// The name sets of the command families, by C++ function name.
bool isWindowCommand(const QString &function);
bool isTextFunction(const QString &function);

// The number of parameters of user function `name`: that of its entry under the bare name, else
// the first count tried whose entry name_count exists, else the fallback.
int userParameterCount(const QMap<QString, QList<UserFunctionParam>> &signatures, const QString &name,
                       std::initializer_list<int> tried, int fallback);
// The two-value callback that calls handler `name` with as many of the values as it takes: none,
// the first, or the first and the second as int.
CallbackLambda handlerCallback(const QMap<QString, QList<UserFunctionParam>> &signatures, const QString &name);
