#pragma once

#include "BuiltinCommandTable.h"
#include "CommandSyntaxText.h"
#include "Parser.h"
#include "SemanticCheckContext.h"
#include "TypeWords.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <vector>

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
// walks the tree twice, once to gather the definitions and once with every check, and returns the
// error texts (each beginning "第 N 行："), the messages of each check in a fixed order; warnings go
// to a second list and never stop a build. Every table lives for one run only, except the commands'
// syntax read, which a process keeps.
class SemanticChecker
{
public:
    using Node = Parser::ASTNode;

    explicit SemanticChecker(const SemanticCheckContext &context);

    // The most messages one run lists in each of its two lists, before the line that counts the
    // rest (Parser::moreMessagesLine).
    static constexpr int MaxMessages = Parser::MaxMessages;

    // root may be null (no errors); warnings may be null (no warning walker runs). Each record
    // carries the line its text names; the warnings are of severity Warning.
    DiagnosticList check(const Node *root, DiagnosticList *warnings);
    // The same run, as the texts of the records.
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
    // The record of the problem, or one with an empty text when there is nothing to report.
    static Diagnostic checkPropertyAssignmentLiteral(int line, const Node *target, const Node *value);

    // Type words of arguments and parameters (整数, 小数, 文本, 逻辑, 通用, 数组, 空 or empty).
    static QString argumentTypeWord(const Node *argument);
    static QString declaredTypeWord(const Node *parameter);
    static QString commandSyncHintText();

    static int arrayLiteralDepth(const Node *node);
    static QString dimensionWord(int n);

    // Replaces each %1..%9 of pattern by the matching value, in one pass.
    static QString message(const QString &pattern, const QStringList &values);
    // A message about line: pattern begins "第 %1 行：", %1 is the line and %2.. the values.
    static Diagnostic lineMessage(int line, const QString &pattern, const QStringList &values);

private:
    using FunctionTable = QHash<QString, QList<const Node *>>;
    using MethodTable = QHash<QString, QHash<QString, const Node *>>;

    // The messages of one check in the order found: the first MaxMessages texts, and a count of
    // the rest with the line of the first of them. A run joins its lists in a fixed order.
    struct MessageList
    {
        DiagnosticList found;
        int dropped = 0;
        int firstDroppedLine = 0;
        void add(const Diagnostic &diagnostic);
        // Counts a message past the cap by its line alone.
        void skip(int line);
    };
    // Appends the records of list to out while out holds fewer than MaxMessages, counting the rest.
    static void appendCapped(DiagnosticList *out, int *dropped, int *firstDroppedLine, const MessageList &list);

    // The first pass: the tables the checks look names up in.
    void collectDefinitions(const Node *root, bool classProperties);
    // The second pass: every check sees each node on the way down and again on the way up.
    void enterNode(const Node *node, const Node *parent);
    void leaveNode(const Node *node);

    // Calls, assignments, declarations.
    void checkCall(const Node *call, const Node *parent);
    void checkMemberCall(const Node *call, const Node *member, const QString &className, const QString &name);
    // A member of a designed window or control that the program cannot build: a read, an assignment
    // or a call the list documents but no translation serves.
    void checkComponentMember(const Node *member, const Node *parent);
    void checkUserFunctionCall(const Node *call, const QString &name);
    // Whether argument is the name of an array variable in scope.
    bool namesArray(const Node *argument);
    // How an argument that is an array reads in a message: the array's name, or the call that
    // makes it ("文本分割(...)"); empty for any other argument.
    QString arrayArgumentText(const Node *argument);
    // Whether an argument is an 整数 variable, parameter or property of a known object, which a
    // command can change in place. A name declared nowhere counts, as the name checks report it.
    bool isIntegerVariable(const Node *argument);
    // What the checks know of an operand's value: its type, or the class of an object; neither
    // for an expression, a call or a name whose declaration says nothing.
    struct OperandKind
    {
        TypeWords::Type type = TypeWords::Type::Unknown;
        QString className;
    };
    OperandKind operandKind(const Node *operand);
    // Whether operandKind knows a type or a class for operand.
    bool knowsOperand(const Node *operand);
    // Whether a parameter of type word expected (整数, 小数, 文本, 逻辑, 通用, 数组) cannot take
    // operand as the translation passes it: text into a number, a number into text, bytes or an
    // object into any typed parameter. A value whose type the checks cannot see passes.
    bool refusesOperand(const QString &expected, const Node *operand);
    // The member key of a Member node on an object of a known class, and that class in info (null
    // and an empty key when the class is not known).
    QString classMemberKey(const Node *member, const Parser::ClassInfo **info);
    // What a name in scope stands for, looked up as the built program resolves it: a local
    // variable or a parameter (its VarDecl or parameter node), then a property of the class whose
    // method is walked (its type word), then a global (its VarDecl); a null node when none.
    struct NameDeclaration
    {
        const Node *node = nullptr;
        bool property = false;
        QString propertyType;
    };
    NameDeclaration declarationOf(const QString &name);
    // a += b and its kin on two operands that no translation can combine (文本 -= 1, 整数 += "5").
    void checkCompoundAssignment(const Node *assign);
    // An array (a variable, a parameter the body uses as one, a call that makes one) as an
    // operand of arithmetic, an ordering, a truth operator or a comparison with a single value.
    void checkArrayOperands(const Node *operation, const Node *parent);
    // A constructor's default value that reads the object, which has no values yet then.
    void checkConstructorDefaults(const Node *constructor);
    // An index on a 通用 value (a variable, a parameter, a call's result): it holds no array.
    void checkAnyIndex(const Node *index);
    // An array holds values; an object has no value to give, in a literal, a command that stores
    // into an array or an element assignment.
    void checkArrayLiteralElements(const Node *literal);
    void checkArrayElementValue(const Node *value);
    // An element of an array given to an object variable: it holds no object.
    void checkObjectFromArray(const Node *value, const QString &object);
    // How value reads in a message when it is an object (its name, or "类(...)"); empty otherwise.
    QString objectValueText(const Node *value);
    // Keeps what a 变量's initialiser gives as the scope of the declaration sees it, before a
    // later declaration in an inner scope hides a name it reads.
    void rememberDeclaredKind(const Node *declaration);
    // A declaration whose initialiser reads the name it declares.
    void checkSelfInitializer(const Node *declaration);
    // Whether node declares an array of one, two or three dimensions.
    static bool isArrayDeclaration(const Node *node);
    void checkConstructorCall(const Node *call, const QString &name);
    // A command's syntax text as the call checks read it; read once per process.
    struct ParsedSyntax;
    static const ParsedSyntax &parsedSyntax(const QString &syntax);
    // A command found under a name, with its syntax read; an empty record when there is none.
    struct ResolvedCommand
    {
        CommandSyntax record;
        const ParsedSyntax *syntax = nullptr;
    };
    ResolvedCommand resolvedCommand(const QString &name);
    void checkCommandCall(const Node *call, const QString &name, const ResolvedCommand &command,
                          const QString &shownName);
    // parent: the node that holds node (a C-style loop for its first declaration).
    void checkAssignmentAndDeclaration(const Node *node, const Node *parent);
    void checkDeclarationLiteral(const Node *declaration, const Node *parent);
    void checkArrayDeclaration(const Node *declaration);
    // Numbers, members, ?:, loop counters and functions as written: see WrittenFormChecks.cpp.
    void checkWrittenForm(const Node *node);
    void checkNumberText(const Node *node, const QString &number, bool integer);
    void checkLoopCounter(const Node *node);
    void checkFunctionRedefinitions(const Node *root);
    void checkNestedFunctions(const Node *root);

    // Names: one entry per distinct name, created when the name is first met.
    int nameEntry(const QString &name);
    void openScope();
    void closeScope();
    // declaration: the node that declares it (a parameter), when the scope first names it.
    void declareName(const QString &name, const Node *declaration = nullptr);
    // A global, component, function, property or constant, or a name an open scope declares.
    bool isKnownName(const QString &name);
    void checkForEachVariables(const Node *forEach);
    void checkRedefinition(const Node *declaration);
    void checkIdentifier(const Node *identifier);
    // A 变量 global's initial value reading a global declared after it.
    void checkGlobalOrder(const Node *identifier);
    QString suggestionFor(const QString &name);

    // Returns.
    void enterReturnFunction(const Node *function);
    void recordReturn(const Node *statement);
    void leaveReturnFunction(const Node *function);

    // Names never used.
    void enterUnusedFunction(const Node *function);
    void leaveUnusedFunction(const Node *function);
    void closeFunctionBody();
    void warnUnusedGlobals(const QList<QPair<QString, int>> &globalDeclarations);

    // Of the user functions of that name, the declaration with the most parameters, with its
    // parameter count and required count; counted once per run.
    struct FunctionShape
    {
        const Node *function = nullptr;
        int parameters = 0;
        int required = 0;
        // declaredTypeWord of each child of the function; empty for children that are no parameter.
        QStringList expectedWords;
        // The untyped parameters the body uses as arrays (arrayParameters).
        QStringList arrayParameters;
    };
    const FunctionShape &functionShape(const QString &name);
    // The class of that name: the build parser's own registry first, then the parse helper's.
    const Parser::ClassInfo *findClass(const QString &name) const;
    // ClassRegistry::memberKey through an index of the class built once per run.
    QString memberKey(const Parser::ClassInfo &info, const QString &name);
    // The line named by a message about node: its own, else that of its first token below it,
    // else that of the nearest enclosing node with one. Many nodes (operators, literals, type words
    // used as names) carry no line.
    int lineOf(const Node *node);

    const SemanticCheckContext &m_context;

    // A name in the scopes open at one point of the walk. A name stays known while any scope that
    // declares it is open; the innermost is last.
    struct ScopeMark
    {
        int depth = 0;
        int declarations = 0;  // local variables of the name declared in that scope
        const Node *firstDeclaration = nullptr;
    };
    struct NameEntry
    {
        QString name;
        // A global, a component, a function, a class property, a constant or a "#" name.
        bool known = false;
        // The use clock at the name's latest use; 0 when it was never used.
        int lastUse = 0;
        QVarLengthArray<ScopeMark, 2> scopes;
    };

    struct ReturnRecord
    {
        int line = 0;
        QString typeWord;  // 整数, 小数, 文本, 逻辑 or 通用
    };
    struct ReturnFrame
    {
        const Node *function = nullptr;
        int slot = 0;
        QList<ReturnRecord> records;
    };
    struct UnusedFrame
    {
        const Node *function = nullptr;
        const Node *body = nullptr;
        int slot = 0;
        int bodyClock = 0;
        int localsStart = 0;
        bool done = false;
    };

    // Everything one run collects; a run starts from a fresh one.
    struct RunState
    {
        DiagnosticList *warnings = nullptr;
        const ClassRegistryMap *helperRegistry = nullptr;
        const ClassRegistryMap *ownRegistry = nullptr;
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
        QHash<QString, const Node *> globalDeclarations; // the first of each name
        // Each global declaration's place among the root's children, and the one whose initial
        // value the walk is in (null outside them).
        QHash<const Node *, int> globalOrder;
        const Node *globalInitializer = nullptr;
        QSet<QString> classPropertyNames;

        // The message lists, joined in this order.
        MessageList callErrors;
        MessageList globalErrors;
        MessageList functionErrors;
        MessageList redefinitionErrors;
        MessageList nameErrors;
        MessageList returnErrors;
        MessageList globalWarnings;
        MessageList unusedWarnings;

        // Names and scopes.
        std::vector<NameEntry> names;
        QHash<QString, int> nameIndex;
        // The entries declared in each open scope, scope after scope; scopeStarts holds where
        // each open scope begins.
        std::vector<int> scopeNames;
        std::vector<int> scopeStarts;
        int useClock = 0;
        // Case-folded global name to the first in text order of the globals of that form, built
        // on the first suggestion asked for.
        QHash<QString, QString> globalsByFoldedCase;
        bool globalsFolded = false;

        // Functions whose messages wait for an enclosing function to end, in the order their
        // declarations begin.
        std::vector<ReturnFrame> returnFrames;
        std::vector<DiagnosticList> returnSlots;
        std::vector<UnusedFrame> unusedFrames;
        std::vector<DiagnosticList> unusedSlots;
        std::vector<const Node *> bodyLocals;
        int openBodies = 0;

        // The 变量 declarations whose initialisers operandKind is reading, so that one naming
        // its own variable ends.
        QSet<const Node *> resolvingInitializers;
        QHash<const Node *, OperandKind> declaredKinds;
        // The parameter nodes of the functions walked that hold arrays.
        QSet<const Node *> arrayParameterNodes;

        QHash<QString, FunctionShape> functionShapes;
        QHash<QString, ClassRegistry::MemberIndex> memberIndexes;
        QHash<QString, ResolvedCommand> commands;
        // lineOf() for the nodes without a line of their own, found on the first such question.
        const Node *root = nullptr;
        QHash<const Node *, int> lines;
        bool linesIndexed = false;
    };
    RunState m_run;
};

// The result of a run as one line of JSON, {"errors":[...],"warnings":[...]}, and a line feed;
// with records, a third array "diagnostics" of their objects (diagnosticJson), errors first.
QString semanticCheckJson(const QStringList &errors, const QStringList &warnings);
QString semanticCheckJson(const QStringList &errors, const QStringList &warnings, const DiagnosticList &diagnostics);
