#pragma once

#include "Diagnostic.h"

#include "ClassRegistry.h"
#include "Lexer.h"
#include "SyntaxTree.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

// Recursive-descent parser from a token list to a syntax tree. It never stops at the first error:
// it reports, skips ahead and goes on, and always returns a tree; a non-empty errors() list means
// the parse failed. Class names are looked up in, and parsed classes added to, a ClassRegistry.
class Parser : public SyntaxTree
{
public:
    using ASTNode = SyntaxTree::Node;
    using MemberInfo = ClassRegistry::MemberInfo;
    using ClassInfo = ClassRegistry::ClassInfo;

    // Uses its own registry, holding the library classes.
    Parser();
    // Uses registry, which must outlive the parser.
    explicit Parser(ClassRegistry &registry);
    ~Parser();
    Parser(const Parser &) = delete;
    Parser &operator=(const Parser &) = delete;

    // Parses a token list (normally ending with End). The caller owns the returned Program node.
    ASTNode *parse(const Lexer::TokenList &tokens);
    ASTNode *parse(const QList<Lexer::Token> &tokens);
    QStringList errors() const { return diagnosticTexts(m_errors); }
    // The messages of the last parse as records, each with the line it names.
    const DiagnosticList &diagnostics() const { return m_errors; }
    // true: detailed Chinese messages (the default); false: the short English form.
    void setChineseErrors(bool chinese) { m_chineseErrors = chinese; }
    bool chineseErrors() const { return m_chineseErrors; }

    // The library classes, then every user class pre-scanned or parsed.
    ClassRegistry &classRegistry() { return m_registry; }
    const ClassRegistry &classRegistry() const { return m_registry; }
    // Variable name to class name, recorded by class-instance declarations.
    const QMap<QString, QString> &varTypes() const { return m_varTypes; }
    // Registers the class names that tokens declare, leaving the current parse state untouched.
    void preScanClasses(const Lexer::TokenList &tokens);
    // Forgets every user class and class-instance variable; the library classes stay.
    void resetUserClasses();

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
    // The most messages one parse (or one run of the checks) lists; the rest are counted in one
    // last line, so that a file with a fault repeated thousands of times gives a readable report.
    static constexpr int MaxMessages = 200;
    // That last line: "第 LINE 行：" and how many more KIND (错误, 警告) there were.
    static Diagnostic moreMessagesLine(int line, int count, const QString &kind);

private:
    // Inside the parser every node has one owner; parse() hands the root over as a raw pointer.
    using NodePtr = std::unique_ptr<ASTNode>;

    // Cursor.
    const Lexer::Token &currentToken() const
    {
        return unsigned(m_position) < unsigned(m_tokens.size()) ? m_tokens.at(m_position) : m_endToken;
    }
    const Lexer::Token &peekToken(int offset) const
    {
        const int index = m_position + offset;
        return unsigned(index) < unsigned(m_tokens.size()) ? m_tokens.at(index) : m_endToken;
    }
    bool check(Lexer::TokenType kind) const { return currentToken().type == kind; }
    void advance()
    {
        if (m_position < m_tokens.size())
            ++m_position;
    }
    bool match(Lexer::TokenType kind);
    bool expect(Lexer::TokenType kind, const QString &message);
    void reportError(const QString &message, int line = -1);
    void addMessage(const Diagnostic &message);
    // For the few messages that carry only the line prefix, no near-text; line -1: the current
    // token's.
    void appendLineError(const QString &message, int line = -1);
    bool enterExpression();
    void leaveExpression() { --m_depth; }
    bool enterChain();
    void leaveChain() { --m_chainDepth; }
    // Reports an operator or bracket that is not followed by its operand, unless the operand's own
    // parse already reported why (errorsBefore is the error count before that parse).
    void reportMissingOperand(const Lexer::Token &op, int errorsBefore);
    // Cuts every node deeper than maxDepth below root (root counts as 1), reporting once. Walks
    // the tree only when the height kept while building it says that it is too deep.
    void limitTreeDepth(ASTNode &root, int maxDepth);

    // Program and file scope.
    NodePtr parseProgram();
    NodePtr parseTopLevel();
    void scanClassNames();

    // Statements.
    NodePtr parseStatement();
    NodePtr parseStatementKind();
    NodePtr parseBlock();
    NodePtr parseBody();
    NodePtr parseIf();
    NodePtr parseSwitch();
    NodePtr parseWhile();
    NodePtr parseLoop();
    NodePtr parseForEach();
    NodePtr parseReturn();
    // With the current token on "(": whether a binary operator or "?" follows the matching ")" on
    // that ")"'s line.
    bool operatorFollowsParentheses() const;
    NodePtr parseBreakOrContinue(NodeType nodeType);
    NodePtr parseExpressionStatement();
    bool loopHeaderIsCStyle();
    void skipNestedRegion();

    // Expressions.
    NodePtr parseExpression();
    NodePtr parseAssignment();
    NodePtr parseTernary();
    // The binary operators that bind at least as tightly as minPrecedence, left-associative.
    NodePtr parseBinary(int minPrecedence);
    NodePtr parseUnary();
    NodePtr parsePostfix();
    NodePtr parsePrimary();
    NodePtr parseCallArguments(NodePtr callee);
    NodePtr parseMemberAccess(NodePtr object);
    void resolveMember(ASTNode &member);
    NodePtr parseArrayLiteral();
    NodePtr parseBraceList();
    NodePtr parseNestedArrayLiteral(int dimensions);

    // Declarations.
    NodePtr parseVariableDeclaration();
    NodePtr parseArrayDeclaration();
    NodePtr parseFunctionDeclaration();
    bool parseFunctionParameter(ASTNode &function, QSet<QString> &parameterNames);
    // A name met a second time in one list of definitions is reported: it would silently
    // replace the first in every table built from the tree. True when name is new.
    bool noteDefinition(QSet<QString> &names, const QString &name, const QString &message, int line);
    NodePtr parseClassDeclaration();
    struct ClassMemberNames
    {
        QSet<QString> properties;
        QSet<QString> methods;
    };
    bool parseClassMember(ASTNode &classNode, const QString &className, ClassMemberNames &names);
    void parseMethodParameters(ASTNode &method);
    void parseDefaultValue(ASTNode &parameter);
    NodePtr parseClassInstanceDeclaration();
    void parseInitialiser(ASTNode &declaration);
    void registerParsedClass(const ASTNode &classNode);

    Lexer::TokenList m_tokens;
    int m_position = 0;
    Lexer::Token m_endToken{Lexer::End, QString(), 0, 0};
    DiagnosticList m_errors;
    // Every message reported, listed or not; rules compare it to see whether a parse reported.
    int m_errorCount = 0;
    int m_firstDroppedLine = 0;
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
    // The classes and 主函数 declared so far in this parse.
    QSet<QString> m_definedClasses;
    QSet<QString> m_definedMain;
    std::unique_ptr<ClassRegistry> m_ownRegistry; // set when no registry was given
    ClassRegistry &m_registry;
};

Q_DECLARE_METATYPE(Parser::ASTNode *)
