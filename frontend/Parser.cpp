/*
 * Runs a parse from its token list to a finished tree and owns the error list that the grammar
 * rules report into. The public entry resets the per-parse state, registers class names, then
 * loops over file scope, where the kind of the current token picks the declaration rule. A rule
 * that fails returns null, and the loop skips ahead to a token where parsing can resume. The rules
 * share one cursor, one message counter and the depth counters, which bound recursion and tree
 * height so that deeply nested input ends in a message.
 */
#include "Parser.h"

#include <vector>

// Program, file scope, cursor and error reporting. The statement, expression and declaration
// rules live in ParserStatements.cpp, ParserExpressions.cpp and ParserDeclarations.cpp.

namespace {

// A substring to look for in a message, plus the headline and tip shown when it is found. The
// headline replaces the rule's own wording, so a rule that rewords its message can lose its
// detailed text.
struct DetailedMessage
{
    const char *phrase;
    const char *headline;
    const char *tip;
};

// The first phrase found anywhere in a message selects its detailed text; order matters.
const DetailedMessage detailedMessages[] = {
    {"期望 '('", "语法错误 - 缺少左括号 '('", "💡 提示：函数调用、条件语句和循环语句需要使用括号"},
    {"期望 ')'", "语法错误 - 缺少右括号 ')'", "💡 提示：请检查括号是否配对"},
    {"期望 '{'", "语法错误 - 缺少左花括号 '{'", "💡 提示：代码块（如函数体、条件分支）需要用花括号包围"},
    {"期望 '}'", "语法错误 - 缺少右花括号 '}'", "💡 提示：请检查花括号是否配对"},
    {"期望 '['", "语法错误 - 缺少左方括号 '['", "💡 提示：数组定义和访问需要使用方括号"},
    {"期望 ']'", "语法错误 - 缺少右方括号 ']'", "💡 提示：请检查方括号是否配对"},
    {"期望 ';'", "语法错误 - 缺少分号 ';'", "💡 提示：计次循环语句的各部分需要用分号分隔"},
    {"期望 ','", "语法错误 - 缺少逗号 ','", "💡 提示：多个参数或数组元素之间需要用逗号分隔"},
    {"期望索引变量名", "语法错误 - 遍历语句缺少索引变量", "💡 正确格式：遍历(数组名, 索引变量, 元素变量) { ... }"},
    {"期望元素变量名", "语法错误 - 遍历语句缺少元素变量", "💡 正确格式：遍历(数组名, 索引变量, 元素变量) { ... }"},
    {"期望数组名", "语法错误 - 期望数组变量名", "💡 提示：数组初始化格式为 数组 名称[] = [元素1, 元素2, ...]"},
    {"期望参数名", "语法错误 - 函数参数格式错误", "💡 正确格式：函数 名称(类型 参数名, 类型 参数名) { ... }"},
    {"无法解析表达式", "语法错误 - 无法识别的语句或表达式", "💡 提示：请检查语句是否符合Narvo语法规则"},
    {"解析器检测到死循环", "解析错误 - 代码结构异常", "💡 提示：请检查括号、花括号是否正确配对"},
};

// Where the top-level loop resumes after a declaration failed: 变量, the type words, 数组, 字节集,
// 如果, 当, 循环, 函数, 返回, 类, 属性, 方法 and "}".
bool isResyncKind(Lexer::TokenType kind)
{
    // The end of the input is not in this set; a loop that skips to one of these kinds has to test
    // for it separately.
    switch (kind) {
    case Lexer::Variable: case Lexer::IntType: case Lexer::DoubleType: case Lexer::FloatType:
    case Lexer::TextType: case Lexer::BoolType: case Lexer::ArrayType: case Lexer::ByteArrayType:
    case Lexer::If: case Lexer::While: case Lexer::Loop: case Lexer::Function: case Lexer::Return:
    case Lexer::Class: case Lexer::Property: case Lexer::Method: case Lexer::RBrace:
        return true;
    default:
        return false;
    }
}

} // namespace

// The reference binds to the object the pointer has just created, which works because
// m_ownRegistry is declared before m_registry and members are initialised in declaration order.
Parser::Parser()
    : m_ownRegistry(std::make_unique<ClassRegistry>()), m_registry(*m_ownRegistry)
{
}

Parser::Parser(ClassRegistry &registry)
    : m_registry(registry)
{
}

Parser::~Parser() = default;

Parser::ASTNode *Parser::parse(const QList<Lexer::Token> &tokens)
{
    return parse(Lexer::TokenList(tokens.cbegin(), tokens.cend()));
}

Parser::ASTNode *Parser::parse(const Lexer::TokenList &tokens)
{
    // These resets do not touch m_varTypes or the registry, so entries from earlier parses stay
    // until resetUserClasses() is called.
    m_tokens = tokens;
    m_position = 0;
    m_errors.clear();
    m_errorCount = 0;
    m_firstDroppedLine = 0;
    m_depth = 0;
    m_chainDepth = 0;
    m_statementDepth = 0;
    m_missingOperandPosition = -1;
    m_headerStops.clear();
    m_definedClasses.clear();
    m_definedMain.clear();
    // A rule that reads past the end sees an End token on the last line, so that no message
    // names line 0.
    if (!tokens.isEmpty()) {
        m_endToken.line = tokens.last().line;
        m_endToken.column = tokens.last().column;
    }
    // Class names are gathered before the real pass because parseTopLevel() asks the registry
    // whether an identifier is a class; a variable may therefore name a class declared further
    // down. The cursor then goes back to the first token.
    scanClassNames();
    m_position = 0;
    NodePtr program = parseProgram();
    // The tree holds its own texts: the tokens are not needed once it is built, and keeping them
    // would hold a second copy of the program through the checks.
    m_tokens = Lexer::TokenList();
    m_position = 0;
    // With 250 messages reported, 200 are in the list and this adds one line saying that 50 more
    // follow.
    if (m_errorCount > m_errors.size())
        m_errors.append(moreMessagesLine(m_firstDroppedLine, m_errorCount - m_errors.size(), QStringLiteral("错误")));
    return program.release();
}

Diagnostic Parser::moreMessagesLine(int line, int count, const QString &kind)
{
    return Diagnostic::atLine(line, QStringLiteral("%1过多，其后还有 %2 个%1未列出").arg(kind, QString::number(count)));
}

void Parser::addMessage(const Diagnostic &message)
{
    // The counter goes up whether or not the message is stored. Messages 1 to 200 are appended,
    // number 201 only leaves its line for the closing summary, and later ones are just counted.
    if (m_errorCount++ < MaxMessages)
        m_errors.append(message);
    else if (m_errorCount == MaxMessages + 1)
        m_firstDroppedLine = message.line;
}

bool Parser::match(Lexer::TokenType kind)
{
    if (!check(kind))
        return false;
    advance();
    return true;
}

bool Parser::expect(Lexer::TokenType kind, const QString &message)
{
    // On a mismatch the cursor stays on the unexpected token, so the calling rule decides how to
    // go on.
    if (match(kind))
        return true;
    reportError(message);
    return false;
}

void Parser::reportError(const QString &message, int line)
{
    // The near-text comes from the current token even when the caller passes a line of its own.
    const Lexer::Token &token = currentToken();
    const int messageLine = line < 0 ? token.line : line;
    Diagnostic reported;
    if (!m_chineseErrors) {
        const QString near = token.text.isEmpty() ? QStringLiteral("EOF") : token.text;
        reported = Diagnostic::numbered(QStringLiteral("Line "), messageLine,
                                        QStringLiteral(": %1 (near '%2')").arg(message, near), 2);
    } else {
        const QString near = token.text.isEmpty() ? QStringLiteral("文件末尾") : token.text;
        const QString nearLine = QStringLiteral("  └─ 在 \"%1\" 附近").arg(near);
        QString text = QStringLiteral("%1\n%2").arg(message, nearLine);
        // A message without a listed phrase keeps its own wording and gets only the near-text
        // line.
        for (const DetailedMessage &detail : detailedMessages) {
            if (message.contains(QString::fromUtf8(detail.phrase))) {
                text = QStringLiteral("%1\n%2\n  %3")
                           .arg(QString::fromUtf8(detail.headline), nearLine, QString::fromUtf8(detail.tip));
                break;
            }
        }
        reported = Diagnostic::atLine(messageLine, text);
    }
    // Without a line of its own the message is about the token the parse stands at.
    if (line < 0)
        reported.column = token.column;
    addMessage(reported);
}

void Parser::appendLineError(const QString &message, int line)
{
    addMessage(Diagnostic::atLine(line < 0 ? currentToken().line : line, message));
}

bool Parser::noteDefinition(QSet<QString> &names, const QString &name, const QString &message, int line)
{
    if (names.contains(name)) {
        appendLineError(message, line);
        return false;
    }
    names.insert(name);
    return true;
}

bool Parser::enterExpression()
{
    // A refused entry leaves the counter as it was, so leaveExpression() must be called only after
    // a true result.
    if (m_depth >= MaxExpressionDepth) {
        reportError(QStringLiteral("表达式或语句嵌套过深，请简化代码"));
        return false;
    }
    ++m_depth;
    return true;
}

bool Parser::enterChain()
{
    // Counted apart from m_depth, with the same pairing rule: leaveChain() only after true.
    if (m_chainDepth >= MaxChainDepth) {
        reportError(QStringLiteral("表达式或语句嵌套过深，请简化代码"));
        return false;
    }
    ++m_chainDepth;
    return true;
}

void Parser::reportMissingOperand(const Lexer::Token &op, int errorsBefore)
{
    // Compares the running count, not the size of m_errors, which stops growing once MaxMessages
    // are listed.
    if (m_errorCount != errorsBefore)
        return;
    m_missingOperandPosition = m_position;
    reportError(QStringLiteral("无法解析表达式，\"%1\" 后缺少操作数").arg(op.text), op.line);
}

void Parser::limitTreeDepth(ASTNode &root, int maxDepth)
{
    static_assert(NodeList::MaxHeight > MaxTreeDepth, "heights up to the depth limit are kept exactly");
    if (root.height() <= maxDepth)
        return;
    // Every path that was longer now ends at a childless node on level maxDepth.
    root.children.setHeight(maxDepth);
    struct Pending
    {
        ASTNode *node;
        int depth;
        int line; // the nearest line on the way down, for the report
    };
    // An explicit stack replaces recursion, since the tree walked here may be deep enough to
    // exhaust the thread's own stack.
    std::vector<Pending> pending{{&root, 1, 0}};
    bool reported = false;
    while (!pending.empty()) {
        const Pending entry = pending.back();
        pending.pop_back();
        if (!entry.node)
            continue;
        const int line = entry.node->line != 0 ? entry.node->line : entry.line;
        if (entry.depth < maxDepth) {
            for (ASTNode *child : entry.node->children)
                pending.push_back({child, entry.depth + 1, line});
            continue;
        }
        // Only nodes exactly at maxDepth get here. With maxDepth 3, the root's grandchildren stay
        // but lose their children.
        if (entry.node->children.isEmpty())
            continue;
        qDeleteAll(entry.node->children);
        // qDeleteAll() frees the nodes but leaves their pointers in the list, so the list must be
        // emptied too.
        entry.node->children.clear();
        if (!reported) {
            reportError(QStringLiteral("表达式或语句嵌套过深，请简化代码"), line != 0 ? line : -1);
            reported = true;
        }
    }
}

Parser::NodePtr Parser::parseProgram()
{
    auto program = std::make_unique<ASTNode>(Program);
    int previousStart = -1;
    int passesAtStart = 0;
    for (;;) {
        // Also true past the last token, where currentToken() yields m_endToken, so a list without
        // a closing End still finishes.
        if (check(Lexer::End))
            return program;
        // Take a stray "}" at position 7: parseTopLevel() rejects it, the skip loop below stops on
        // it at once, and the next pass finds position 7 again and steps to 8.
        if (m_position == previousStart) {
            // A declaration that failed without consuming anything: skip one token.
            if (++passesAtStart > 100)
                break;
            advance();
            continue;
        }
        previousStart = m_position;
        passesAtStart = 0;
        if (NodePtr node = parseTopLevel()) {
            // Statements were already bounded one by one (a few levels lower, see parseStatement);
            // this catches the expressions of declarations at file scope.
            limitTreeDepth(*node, MaxTreeDepth - 1);
            // The Program node adds one level on top, which brings the deepest possible node to
            // MaxTreeDepth.
            program->appendChild(std::move(node));
            continue;
        }
        // A stop on a kind that file scope forbids, such as 如果, is intended to be harmless: the
        // next pass reports it with its own message.
        while (!check(Lexer::End) && !isResyncKind(currentToken().type))
            advance();
    }
    reportError(QStringLiteral("解析器检测到死循环，在token: %1").arg(currentToken().text));
    return program;
}

Parser::NodePtr Parser::parseTopLevel()
{
    if (m_position < 0 || m_position >= m_tokens.size()) {
        reportError(QStringLiteral("解析位置越界 pos=%1 size=%2").arg(m_position).arg(m_tokens.size()));
        return nullptr;
    }
    const Lexer::Token &token = currentToken();
    // The branches that reject a token report and return null without moving the cursor; getting
    // past the token is left to parseProgram().
    switch (token.type) {
    case Lexer::Variable: case Lexer::IntType: case Lexer::DoubleType: case Lexer::FloatType:
    case Lexer::TextType: case Lexer::BoolType: case Lexer::Array2DType: case Lexer::Array3DType:
    case Lexer::ByteArrayType: case Lexer::AnyType:
        return parseVariableDeclaration();
    case Lexer::ArrayType:
        return parseArrayDeclaration();
    case Lexer::Function:
        return parseFunctionDeclaration();
    case Lexer::Class:
        return parseClassDeclaration();
    case Lexer::If: case Lexer::Switch: case Lexer::While: case Lexer::Loop: case Lexer::ForEach:
        reportError(QStringLiteral("文件作用域不允许流程控制语句，请将 \"%1\" 移到函数体内。").arg(token.text));
        return nullptr;
    case Lexer::Break: case Lexer::Continue: case Lexer::Return:
        reportError(QStringLiteral("文件作用域不允许 \"%1\"，请将语句移到函数体内。").arg(token.text));
        return nullptr;
    case Lexer::Identifier:
        // The lexer gives class names and other names the same kind, so only the registry tells an
        // instance declaration from an executable statement.
        if (m_registry.isClassName(token.text))
            return parseClassInstanceDeclaration();
        reportError(QStringLiteral("文件作用域只允许声明（变量、函数、类实例等），不允许可执行语句。"
                                   "请将 \"%1\" 等语句移到函数体内。")
                        .arg(token.text));
        return nullptr;
    case Lexer::LBrace:
        reportError(QStringLiteral("文件作用域不允许裸代码块 { }，请将代码放在函数体内。"));
        return nullptr;
    default:
        reportError(QStringLiteral("文件作用域只允许声明，不允许可执行语句（如赋值、函数调用等）。"
                                   "请将语句移到函数体内。当前 token: \"")
                    + (token.text.isEmpty() ? QStringLiteral("文件末尾") : token.text) + QLatin1Char('"'));
        return nullptr;
    }
}
