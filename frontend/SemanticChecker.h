#pragma once

#include "BuiltinCommandTable.h"
#include "CommandSyntaxText.h"
#include "Parser.h"
#include "SemanticCheckContext.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

// Where the checks find a command: the standard library first, then the built-in command list.
struct CommandLookup
{
    const SemanticCheckContext *library = nullptr;
    const BuiltinCommandTable *builtins = nullptr;
};

// The library command of that name (trimmed; exact, then NFKC), else the built-in one likewise;
// an empty record when neither has it.
CommandSyntax lookupBuiltinCommand(const CommandLookup &lookup, const QString &name);

// The semantic checks that run after a successful parse and before any C++ is generated. One run
// walks the tree with each check in a fixed order and returns the error texts (each beginning
// "第 N 行："); warnings go to a second list and never stop a build. Every table lives for one
// run only.
class SemanticChecker
{
public:
    using Node = Parser::ASTNode;

    explicit SemanticChecker(const SemanticCheckContext &context);

    // The most messages one run lists in each of its two lists, before the line that counts the
    // rest (Parser::moreMessagesLine).
    static constexpr int MaxMessages = Parser::MaxMessages;

    // root may be null (no errors); warnings may be null (no warning walker runs).
    QStringList run(const Node *root, QStringList *warnings);

    using SyntaxParameter = ::SyntaxParameter;

    // Reading a command's syntax text: forwarders to CommandSyntaxText.h.
    static QStringList splitTopLevelParameters(const QString &text);
    static QString unescapeNewlines(const QString &text);
    static void syntaxArgumentRange(const QString &syntax, int *minArgs, int *maxArgs, bool *variadic);
    static QList<SyntaxParameter> parseSyntaxParameters(const QString &syntax);
    static QString parameterOrdinalName(int n);
    static bool isEmptyArgument(const Node *node);

    // Property literals: 0 unknown, 1 text, 2 number, 3 switch.
    static int propertyValueKinds(const QString &name);
    static QString dottedMemberName(const Node *node);
    static QString checkPropertyAssignmentLiteral(int line, const Node *target, const Node *value);

    // Type words of arguments and parameters (整数, 小数, 文本, 逻辑, 通用, 数组, 空 or empty).
    static QString argumentTypeWord(const Node *argument);
    static QString declaredTypeWord(const Node *parameter);
    static QString commandSyncHintText();

    static int arrayLiteralDepth(const Node *node);
    static QString dimensionWord(int n);

    // Replaces each %1..%9 of pattern by the matching value, in one pass.
    static QString message(const QString &pattern, const QStringList &values);

private:
    using FunctionTable = QMap<QString, QList<const Node *>>;
    using MethodTable = QHash<QString, QHash<QString, const Node *>>;

    // Definitions.
    void collectFunctionDefinitions(const Node *root);

    // Calls, assignments, declarations.
    void checkCalls(const Node *root);
    void checkCall(const Node *call, const Node *parent);
    void checkMemberCall(const Node *call, const Node *member, const QString &className,
                         const QString &name, const QList<const Node *> &arguments);
    void checkUserFunctionCall(const Node *call, const QString &name, const QList<const Node *> &arguments);
    void checkConstructorCall(const Node *call, const QString &name, const QList<const Node *> &arguments);
    void checkCommandCall(const Node *call, const QList<const Node *> &arguments, const QString &name,
                          const CommandSyntax &record, const QString &shownName);
    void checkAssignmentAndDeclaration(const Node *node);
    void checkDeclarationLiteral(const Node *declaration);
    void checkArrayDeclaration(const Node *declaration);

    // Names.
    void checkRedefinitions(const Node *root);
    void collectClassPropertyNames(const Node *root);
    void checkUndeclaredIdentifiers(const Node *root);
    QString suggestionFor(const QString &name) const;
    bool isKnownName(const QString &name) const;

    // Returns.
    void checkReturnStatements(const Node *root);

    // Names never used.
    void collectUsedGlobalNames(const Node *root, QSet<QString> *used) const;
    void checkUnusedVariables(const Node *root);

    // Past MaxMessages a list takes no more; the run ends it with one line that counts the rest.
    void addError(const QString &text);
    void addWarning(const QString &text);
    // Of the user functions of that name, the declaration with the most parameters, with its
    // parameter count and required count; counted once per run.
    struct FunctionShape
    {
        const Node *function = nullptr;
        int parameters = 0;
        int required = 0;
    };
    const FunctionShape &functionShape(const QString &name);
    // ClassRegistry::memberKey through an index of the class built once per run.
    QString memberKey(const Parser::ClassInfo &info, const QString &name);
    // A command's syntax text read once per run.
    struct ParsedSyntax
    {
        QList<SyntaxParameter> parameters;
        QString forms;
        int minArgs = 0;
        int maxArgs = 0;
        bool variadic = false;
    };
    const ParsedSyntax &parsedSyntax(const QString &syntax);
    // The line named by a message about node: its own, else that of its first token below it,
    // else that of the nearest enclosing node with one. Many nodes (operators, literals, type words
    // used as names) carry no line.
    int lineOf(const Node *node);

    const SemanticCheckContext &m_context;

    // Names declared in one scope, with the suggestion for each case-folded form: of the names
    // that differ only in case, the first in text order.
    struct NameScope
    {
        QSet<QString> names;
        QHash<QString, QString> byFoldedCase;
        void insert(const QString &name);
    };

    // Everything one run collects; a run starts from a fresh one.
    struct RunState
    {
        QStringList errors;
        QStringList *warnings = nullptr;
        ClassRegistryMap classRegistry;
        CommandLookup commandLookup;
        QSet<QString> builtinConstantNames;
        FunctionTable functionDecls;
        MethodTable classMethodDecls;
        // The class of the method whose body the call walk is in; empty outside methods.
        QString methodClass;
        QHash<QString, const Node *> constructorDecls;
        QSet<QString> componentNames;
        QMap<QString, QString> componentTypeWords;
        QSet<QString> globalVariableNames;
        QSet<QString> classPropertyNames;
        // One entry per open block, innermost last.
        QList<QHash<QString, QList<int>>> redefinitionScopes;
        QList<NameScope> declaredNameScopes;
        NameScope globalNames;
        QHash<QString, FunctionShape> functionShapes;
        QHash<QString, ClassRegistry::MemberIndex> memberIndexes;
        QHash<QString, ParsedSyntax> parsedSyntaxes;
        int droppedErrors = 0;
        int droppedWarnings = 0;
        int firstDroppedErrorLine = 0;
        int firstDroppedWarningLine = 0;
        // lineOf() for the nodes without a line of their own, found on the first such question.
        const Node *root = nullptr;
        QHash<const Node *, int> lines;
        bool linesIndexed = false;
    };
    RunState m_run;
};

// The result of a run as one line of JSON, {"errors":[...],"warnings":[...]}, and a line feed.
QString semanticCheckJson(const QStringList &errors, const QStringList &warnings);
