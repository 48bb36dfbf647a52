#include "Parser.h"

#include <algorithm>
#include <vector>

// Statement rules. Narvo statements have no terminator: each ends where its grammar ends.

namespace {

const char tooDeep[] = "表达式或语句嵌套过深，请简化代码";

} // namespace

Parser::NodePtr Parser::parseStatement()
{
    if (m_statementDepth >= MaxStatementDepth) {
        // Reported once for the whole over-deep region, which is skipped up to the "}" that closes
        // the enclosing block; the empty block stands in for it so that no caller skips further.
        reportError(QString::fromUtf8(tooDeep));
        const int line = currentToken().line;
        skipNestedRegion();
        return std::make_unique<ASTNode>(Block, QString(), line);
    }
    ++m_statementDepth;
    NodePtr statement = parseStatementKind();
    --m_statementDepth;
    // An outermost statement stands at most four levels below the root (program, class, method,
    // body), which leaves room under the limit that parseProgram applies to the whole declaration.
    if (statement && m_statementDepth == 0)
        limitTreeDepth(*statement, MaxTreeDepth - 8);
    return statement;
}

void Parser::skipNestedRegion()
{
    int braces = 0;
    while (!check(Lexer::End)) {
        if (check(Lexer::LBrace)) {
            ++braces;
        } else if (check(Lexer::RBrace)) {
            if (braces == 0)
                return;
            --braces;
        }
        advance();
    }
}

Parser::NodePtr Parser::parseStatementKind()
{
    const Lexer::Token &token = currentToken();
    switch (token.type) {
    case Lexer::Variable: case Lexer::IntType: case Lexer::DoubleType: case Lexer::FloatType:
    case Lexer::TextType: case Lexer::BoolType: case Lexer::Array2DType: case Lexer::Array3DType:
    case Lexer::ByteArrayType: case Lexer::AnyType:
        return parseVariableDeclaration();
    case Lexer::ArrayType:
        return parseArrayDeclaration();
    case Lexer::If:
        return parseIf();
    case Lexer::Switch:
        return parseSwitch();
    case Lexer::While:
        return parseWhile();
    case Lexer::Loop:
        return parseLoop();
    case Lexer::ForEach:
        return parseForEach();
    case Lexer::Break:
        return parseBreakOrContinue(Break);
    case Lexer::Continue:
        return parseBreakOrContinue(Continue);
    case Lexer::Function:
        return parseFunctionDeclaration();
    case Lexer::Return:
        return parseReturn();
    case Lexer::Class:
        return parseClassDeclaration();
    case Lexer::Identifier:
        if (m_registry.isClassName(token.text))
            return parseClassInstanceDeclaration();
        return parseExpressionStatement();
    case Lexer::LBrace:
        return parseBlock();
    default:
        return parseExpressionStatement();
    }
}

Parser::NodePtr Parser::parseBlock()
{
    auto block = std::make_unique<ASTNode>(Block, QString(), currentToken().line);
    expect(Lexer::LBrace, QStringLiteral("Expected '{'"));
    while (!check(Lexer::RBrace) && !check(Lexer::End)) {
        const int start = m_position;
        // Recovery never passes over a "}": it closes this block, and skipping it would nest
        // everything after it (the next function too) inside.
        if (NodePtr statement = parseStatement())
            block->appendChild(std::move(statement));
        else if ((m_position == start || peekToken(-1).type != Lexer::Semicolon) && !check(Lexer::RBrace))
            advance();
    }
    expect(Lexer::RBrace, QStringLiteral("Expected '}'"));
    return block;
}

Parser::NodePtr Parser::parseBody()
{
    if (check(Lexer::LBrace))
        return parseBlock();
    auto block = std::make_unique<ASTNode>(Block, QString(), currentToken().line);
    if (NodePtr statement = parseStatement())
        block->appendChild(std::move(statement));
    return block;
}

Parser::NodePtr Parser::parseIf()
{
    auto node = std::make_unique<ASTNode>(If, QString(), currentToken().line);
    advance();
    expect(Lexer::LParen, QStringLiteral("Expected '('"));
    if (NodePtr condition = parseExpression())
        node->appendChild(std::move(condition));
    expect(Lexer::RParen, QStringLiteral("Expected ')'"));
    node->appendChild(parseBody());

    while (check(Lexer::ElseIf)) {
        auto branch = std::make_unique<ASTNode>(If);
        advance();
        expect(Lexer::LParen, QStringLiteral("Expected '('"));
        if (NodePtr condition = parseExpression())
            branch->appendChild(std::move(condition));
        expect(Lexer::RParen, QStringLiteral("Expected ')'"));
        branch->appendChild(parseBody());
        node->appendChild(std::move(branch));
    }

    if (match(Lexer::Else)) {
        NodePtr elseBody = parseBody();
        elseBody->attributes.insert(NodeAttribute::isElse, NodeAttribute::trueValue);
        node->appendChild(std::move(elseBody));
    }
    return node;
}

Parser::NodePtr Parser::parseSwitch()
{
    auto node = std::make_unique<ASTNode>(Switch, QString(), currentToken().line);
    advance();
    expect(Lexer::LParen, QStringLiteral("Expected '('"));
    if (NodePtr selector = parseExpression())
        node->appendChild(std::move(selector));
    expect(Lexer::RParen, QStringLiteral("Expected ')'"));
    expect(Lexer::LBrace, QStringLiteral("Expected '{'"));

    while (!check(Lexer::RBrace) && !check(Lexer::End)) {
        const int clauseStart = m_position;
        const Lexer::Token &first = currentToken();
        // A clause whose value fails to parse keeps kind 0.
        auto clause = std::make_unique<ASTNode>(Program, QString(), first.line);
        switch (first.type) {
        case Lexer::Default:
            clause->type = Default;
            advance();
            break;
        case Lexer::StringLiteral:
            if (first.text == QLatin1String("#")) {
                clause->type = Default;
            } else {
                clause->type = Case;
                clause->value = first.text;
                clause->attributes.insert(NodeAttribute::literalType, QStringLiteral("string"));
            }
            advance();
            break;
        case Lexer::IntLiteral:
        case Lexer::DecimalLiteral:
            clause->type = Case;
            clause->value = first.text;
            clause->attributes.insert(NodeAttribute::literalType,
                                      first.type == Lexer::IntLiteral ? QStringLiteral("int") : QStringLiteral("double"));
            advance();
            break;
        default:
            // Any other value (-1, k + 3, #常量, 真) is kept whole, before the body: it is
            // translated as any expression is, and the names in it are uses of those names.
            if (NodePtr value = parseExpression()) {
                clause->type = Case;
                clause->value = value->value;
                const QString literalType = value->attribute(NodeAttribute::literalType);
                if (!literalType.isEmpty())
                    clause->attributes.insert(NodeAttribute::literalType, literalType);
                clause->appendChild(std::move(value));
            }
            break;
        }
        expect(Lexer::Colon, QStringLiteral("Expected ':'"));
        if (check(Lexer::LBrace))
            clause->appendChild(parseBlock());
        node->appendChild(std::move(clause));
        // A clause that starts with a token no rule takes would be read again forever.
        if (m_position == clauseStart)
            advance();
    }
    expect(Lexer::RBrace, QStringLiteral("Expected '}'"));
    return node;
}

Parser::NodePtr Parser::parseWhile()
{
    auto node = std::make_unique<ASTNode>(While);
    advance();
    expect(Lexer::LParen, QStringLiteral("Expected '('"));
    if (NodePtr condition = parseExpression())
        node->appendChild(std::move(condition));
    expect(Lexer::RParen, QStringLiteral("Expected ')'"));
    node->appendChild(parseBlock());
    return node;
}

// A ";" at the header's own bracket depth before its closing ")" makes the loop C-style. A header
// is short, so it is scanned directly first. Scanning ahead without bound from every loop would be
// quadratic in a run of unclosed headers, so past a few tokens the stop of every position is found
// once per parse instead: with depth(i) the count of "(" minus ")" before token i, a header
// opened before token p ends at the first ")" or ";" at or after p with depth(p).
bool Parser::loopHeaderIsCStyle()
{
    const int count = m_tokens.size();
    const Lexer::Token *tokens = m_tokens.constData();
    const int scanEnd = std::min(count, m_position + 64);
    int depth = 0;
    for (int i = m_position; i < scanEnd; ++i) {
        const Lexer::TokenType kind = tokens[i].type;
        if (depth == 0 && (kind == Lexer::RParen || kind == Lexer::Semicolon))
            return kind == Lexer::Semicolon;
        depth += kind == Lexer::LParen ? 1 : kind == Lexer::RParen ? -1 : 0;
    }
    if (scanEnd == count)
        return false;
    if (m_headerStops.size() != count + 1) {
        std::vector<int> depths(std::size_t(count) + 1, 0);
        for (int i = 0; i < count; ++i) {
            const Lexer::TokenType kind = tokens[i].type;
            depths[i + 1] = depths[i] + (kind == Lexer::LParen ? 1 : kind == Lexer::RParen ? -1 : 0);
        }
        // Depths lie within -count..count; lastStop holds the nearest stop seen so far per depth.
        std::vector<int> lastStop(2 * std::size_t(count) + 1, count);
        m_headerStops = QVector<int>(count + 1, count);
        int *stops = m_headerStops.data();
        for (int i = count - 1; i >= 0; --i) {
            const Lexer::TokenType kind = tokens[i].type;
            const int slot = depths[i] + count;
            if (kind == Lexer::RParen || kind == Lexer::Semicolon)
                lastStop[slot] = i;
            stops[i] = lastStop[slot];
        }
    }
    const int stop = m_headerStops.value(m_position, count);
    return stop < count && m_tokens.at(stop).type == Lexer::Semicolon;
}

Parser::NodePtr Parser::parseLoop()
{
    auto node = std::make_unique<ASTNode>(Loop, QString(), currentToken().line);
    advance();
    expect(Lexer::LParen, QStringLiteral("期望 '('"));

    if (loopHeaderIsCStyle()) {
        node->attributes.insert(NodeAttribute::loopType, QStringLiteral("c_style"));
        NodePtr init;
        switch (currentToken().type) {
        case Lexer::Variable: case Lexer::IntType: case Lexer::DoubleType: case Lexer::TextType:
        case Lexer::BoolType: case Lexer::ByteArrayType: case Lexer::AnyType:
            init = parseVariableDeclaration();
            break;
        default:
            init = parseExpression();
            break;
        }
        // Each part keeps its place, a null entry when the header leaves it empty, so that
        // (; c; ) is read as a condition and (i = 0; ; i++) as an initialiser and a step.
        node->appendChild(std::move(init));
        expect(Lexer::Semicolon, QStringLiteral("期望 ';'"));
        node->appendChild(parseExpression());
        expect(Lexer::Semicolon, QStringLiteral("期望 ';'"));
        node->appendChild(parseExpression());
        expect(Lexer::RParen, QStringLiteral("期望 ')'"));
        node->appendChild(parseBlock());
        return node;
    }

    static const char *const formsByCommas[] = {"count", "count_var", "range", "range_step"};
    int commas = 0;
    if (NodePtr first = parseExpression())
        node->appendChild(std::move(first));
    while (commas < 3 && match(Lexer::Comma)) {
        ++commas;
        if (NodePtr next = parseExpression())
            node->appendChild(std::move(next));
    }
    node->attributes.insert(NodeAttribute::loopType, QString::fromLatin1(formsByCommas[commas]));
    expect(Lexer::RParen, QStringLiteral("期望 ')'"));
    node->appendChild(parseBlock());
    return node;
}

Parser::NodePtr Parser::parseForEach()
{
    auto node = std::make_unique<ASTNode>(ForEach, QString(), currentToken().line);
    advance();
    expect(Lexer::LParen, QStringLiteral("期望 '('"));
    if (NodePtr array = parseExpression())
        node->appendChild(std::move(array));
    expect(Lexer::Comma, QStringLiteral("期望 ','"));
    if (!check(Lexer::Identifier)) {
        reportError(QStringLiteral("期望索引变量名"));
        return node;
    }
    node->attributes.insert(NodeAttribute::indexVar, currentToken().text);
    advance();
    expect(Lexer::Comma, QStringLiteral("期望 ','"));
    if (!check(Lexer::Identifier)) {
        reportError(QStringLiteral("期望元素变量名"));
        return node;
    }
    node->attributes.insert(NodeAttribute::elementVar, currentToken().text);
    advance();
    expect(Lexer::RParen, QStringLiteral("期望 ')'"));
    node->appendChild(parseBlock());
    return node;
}

Parser::NodePtr Parser::parseReturn()
{
    auto node = std::make_unique<ASTNode>(Return, QString(), currentToken().line);
    advance();
    // 返回 (a + b) / 2: an operator after the parentheses, on their line, continues the value; one
    // that begins the next line begins a statement of its own.
    if (check(Lexer::LParen) && operatorFollowsParentheses()) {
        if (NodePtr value = parseExpression())
            node->appendChild(std::move(value));
    } else if (match(Lexer::LParen)) {
        if (!check(Lexer::RParen)) {
            if (NodePtr value = parseExpression())
                node->appendChild(std::move(value));
        }
        expect(Lexer::RParen, QStringLiteral("Expected ')'"));
    } else if (!check(Lexer::RBrace) && !check(Lexer::End)) {
        if (NodePtr value = parseExpression())
            node->appendChild(std::move(value));
    }
    return node;
}

Parser::NodePtr Parser::parseBreakOrContinue(NodeType nodeType)
{
    advance();
    auto node = std::make_unique<ASTNode>(nodeType);
    if (match(Lexer::LParen))
        expect(Lexer::RParen, QStringLiteral("Expected ')'"));
    return node;
}

Parser::NodePtr Parser::parseExpressionStatement()
{
    const int start = m_position;
    auto statement = std::make_unique<ASTNode>(ExprStmt, QString(), currentToken().line);
    NodePtr expression = parseExpression();
    if (!expression) {
        if (m_position == start) {
            // A declaration or operator just before may have reported this very token as its
            // missing operand; one fault gives one message.
            if (m_position != m_missingOperandPosition)
                reportError(QStringLiteral("无法解析表达式，跳过token: %1").arg(currentToken().text));
            advance();
        }
        return nullptr;
    }
    const Lexer::TokenType next = currentToken().type;
    if (expression->type == Identifier
        && (next == Lexer::RBrace || next == Lexer::Semicolon || next == Lexer::Newline || next == Lexer::End)) {
        const QString name = expression->value;
        // The statement's line rather than the node's: type words used as names carry line 0.
        const int line = statement->line;
        reportError(QStringLiteral("语法错误 - 无效的语句\n  └─ 在 \"%1\" 附近\n"
                                   "  💡 提示：单独的标识符不是有效的语句，请检查是否缺少赋值、函数调用等操作")
                        .arg(name),
                    line);
        match(Lexer::Semicolon);
        return nullptr;
    }
    statement->appendChild(std::move(expression));
    return statement;
}
