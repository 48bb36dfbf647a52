#pragma once

#include "Lexer.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVector>

#include <initializer_list>

// Recursive-descent parser from a token list to a syntax tree. It never stops at the first error:
// it reports, skips ahead and goes on, and always returns a tree; a non-empty errors() list means
// the parse failed. The parser also owns the class registry (library classes and user classes).
class Parser
{
public:
    // The numbers, child orders and attribute keys are read by every consumer of the tree.
    enum NodeType {
        Program = 0,
        VarDecl = 1,
        FunctionDecl = 2,
        ClassDecl = 3,
        Block = 4,
        If = 5,
        Switch = 6,
        Case = 7,
        Default = 8,
        While = 9,
        Loop = 10,
        ForEach = 11,
        Return = 12,
        Break = 13,
        Continue = 14,
        ExprStmt = 15,
        Binary = 16,
        Unary = 17,
        Ternary = 18,
        Call = 19,
        Member = 20,
        Index = 21,
        Assign = 22,
        Identifier = 23,
        Literal = 24,
        ArrayLiteral = 25
    };

    // One node of the syntax tree. A node owns its children; a child entry may be null where an
    // operand failed to parse, and readers skip such entries.
    struct ASTNode
    {
        int type = Program;
        QString value;
        QList<ASTNode *> children;
        QMap<QString, QString> attributes;
        int line = 0;
        int column = 0;

        ASTNode() = default;
        explicit ASTNode(int nodeType, const QString &nodeValue = QString(), int nodeLine = 0)
            : type(nodeType), value(nodeValue), line(nodeLine)
        {
        }
        virtual ~ASTNode();
        ASTNode(const ASTNode &) = delete;
        ASTNode &operator=(const ASTNode &) = delete;

        QString attribute(const QString &key) const { return attributes.value(key); }
    };

    // One method or property of a registry class.
    struct MemberInfo
    {
        QString name;    // the Narvo member name, also its key
        QString cppName; // the C++ member function; for a property, its getter
        QString type;    // Narvo type word of the result, "无", or a registry class name
    };

    // One class of the registry.
    struct ClassInfo
    {
        QString name;     // the Narvo class name, also its key
        QString cppClass; // the C++ class a variable of this class becomes
        QMap<QString, MemberInfo> methods;
        QMap<QString, MemberInfo> properties;
    };

    // Narvo class name to class, ordered by key.
    using ClassRegistry = QMap<QString, ClassInfo>;

    Parser();
    ~Parser();
    Parser(const Parser &) = delete;
    Parser &operator=(const Parser &) = delete;

    // Parses a token list (normally ending with End). The caller owns the returned Program node.
    ASTNode *parse(const QList<Lexer::Token> &tokens);
    QStringList errors() const { return m_errors; }
    // true: detailed Chinese messages (the default); false: the short English form.
    void setChineseErrors(bool chinese) { m_chineseErrors = chinese; }
    bool chineseErrors() const { return m_chineseErrors; }

    // Class registry: the nine library classes, then every user class pre-scanned or parsed.
    ClassRegistry &classRegistry()
    {
        ++m_registryGeneration; // the caller may change the keys
        return m_classRegistry;
    }
    const ClassRegistry &classRegistry() const { return m_classRegistry; }
    // Variable name to class name, recorded by class-instance declarations.
    const QMap<QString, QString> &varTypes() const { return m_varTypes; }
    // The registry key that name stands for (exact, then NFKC), or an empty text.
    QString resolveClassName(const QString &name) const;
    bool isClassName(const QString &name) const { return !resolveClassName(name).isEmpty(); }
    // Registers the class names that tokens declare, leaving the current parse state untouched.
    void preScanClasses(const QList<Lexer::Token> &tokens);
    // Forgets every user class and class-instance variable; the library classes stay.
    void resetUserClasses();

    // The nine library classes every program can use, as a fresh registry.
    static ClassRegistry builtinClasses();
    // The kind's name ("Program", "VarDecl", ...), or the number when it is not a kind.
    static QString nodeTypeName(int type);

    // Deepest nesting of bracketed expressions.
    static constexpr int MaxExpressionDepth = 512;
    // Longest run of prefix operators, or of right-associative = and ?: operators, in one place.
    static constexpr int MaxChainDepth = 512;
    // Deepest nesting of statements inside statements (blocks, bodies, declarations in bodies).
    static constexpr int MaxStatementDepth = 256;
    // Deepest tree a parse returns. Left-nested chains (a + b + ..., f()()..., a[1][2]..., a.b.c...)
    // are built by loops, not recursion, so only this bound keeps the recursive readers of the tree
    // (dumps, checks, generator) within an ordinary thread stack.
    static constexpr int MaxTreeDepth = 3000;

private:
    void registerBuiltinClasses();

    // Cursor.
    const Lexer::Token &currentToken() const;
    const Lexer::Token &peekToken(int offset) const;
    bool check(int kind) const { return currentToken().type == kind; }
    void advance();
    bool match(int kind);
    bool expect(int kind, const QString &message);
    void reportError(const QString &message, int line = -1);
    // For the few messages that carry only the line prefix, no near-text.
    void appendLineError(const QString &message);
    bool enterExpression();
    void leaveExpression() { --m_depth; }
    bool enterChain();
    void leaveChain() { --m_chainDepth; }
    // Reports an operator or bracket that is not followed by its operand, unless the operand's own
    // parse already reported why (errorsBefore is the error count before that parse).
    void reportMissingOperand(const Lexer::Token &op, int errorsBefore);
    // Cuts every node deeper than maxDepth below root (root counts as 1), reporting once.
    void limitTreeDepth(ASTNode *root, int maxDepth);

    // Program and file scope.
    ASTNode *parseProgram();
    ASTNode *parseTopLevel();
    void scanClassNames();

    // Statements.
    ASTNode *parseStatement();
    ASTNode *parseStatementKind();
    ASTNode *parseBlock();
    ASTNode *parseBody();
    ASTNode *parseIf();
    ASTNode *parseSwitch();
    ASTNode *parseWhile();
    ASTNode *parseLoop();
    ASTNode *parseForEach();
    ASTNode *parseReturn();
    ASTNode *parseBreakOrContinue(int nodeType);
    ASTNode *parseExpressionStatement();
    bool loopHeaderIsCStyle();
    void skipNestedRegion();

    // Expressions.
    ASTNode *parseExpression();
    ASTNode *parseAssignment();
    ASTNode *parseTernary();
    ASTNode *parseAnd();
    ASTNode *parseEquality();
    ASTNode *parseRelational();
    ASTNode *parseAdditive();
    ASTNode *parseMultiplicative();
    ASTNode *parseBinaryLevel(ASTNode *(Parser::*operand)(), std::initializer_list<int> operators,
                              const QString &fixedValue = QString());
    ASTNode *parseUnary();
    ASTNode *parsePostfix();
    ASTNode *parsePrimary();
    ASTNode *parseCallArguments(ASTNode *callee);
    ASTNode *parseMemberAccess(ASTNode *object);
    void resolveMember(ASTNode *member);
    ASTNode *parseArrayLiteral();
    ASTNode *parseBraceList();
    ASTNode *parseNestedArrayLiteral(int dimensions);

    // Declarations.
    ASTNode *parseVariableDeclaration();
    ASTNode *parseArrayDeclaration();
    ASTNode *parseFunctionDeclaration();
    bool parseFunctionParameter(ASTNode *function);
    ASTNode *parseClassDeclaration();
    bool parseClassMember(ASTNode *classNode, const QString &className);
    void parseMethodParameters(ASTNode *method);
    void parseDefaultValue(ASTNode *parameter);
    ASTNode *parseClassInstanceDeclaration();
    void parseInitialiser(ASTNode *declaration);
    void registerParsedClass(const ASTNode *classNode);

    QList<Lexer::Token> m_tokens;
    int m_position = 0;
    Lexer::Token m_endToken;
    QStringList m_errors;
    bool m_chineseErrors = true;
    int m_depth = 0;
    int m_chainDepth = 0;
    // Token position of the last missing-operand report: the token found there is not reported again.
    int m_missingOperandPosition = -1;
    int m_statementDepth = 0;
    // For each token, where a loop header opened just before it would end: the first ")" or ";" at
    // the same bracket depth, or the size of the list. Built on the first loop of a parse.
    QVector<int> m_headerStops;
    QMap<QString, QString> m_varTypes;
    ClassRegistry m_classRegistry;
    // Bumped whenever the set of registry keys may have changed; the NFKC index of the keys (form
    // to first key in key order) is rebuilt when it lags behind.
    int m_registryGeneration = 0;
    mutable int m_normalizedGeneration = -1;
    mutable QHash<QString, QString> m_normalizedKeys;
};

// The class registry as it travels between the parser, the checks and the code generator; its
// meta-type name "ClassRegistryMap" is what invocations by name use for the return value.
using ClassRegistryMap = QMap<QString, Parser::ClassInfo>;

Q_DECLARE_METATYPE(ClassRegistryMap)
Q_DECLARE_METATYPE(Parser::ASTNode *)
