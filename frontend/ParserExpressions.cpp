#include "Parser.h"

#include <algorithm>

// Expression rules, from assignment (loosest) down to primary expressions.
//
// An operator never gets a node without its left operand: when nothing stands before it (= 2 or
// * 3 at the start of a statement) the rule yields nothing and leaves the operator in place, so
// the statement rule reports it and the build stops instead of generating code from a hole. For
// the same reason an operator, "?", ":" or "[" with nothing after it is reported where it stands.

namespace {

QString memberKey(const Parser::ClassInfo &info, const QString &name)
{
    const QString composed = name.normalized(QString::NormalizationForm_C);
    if (info.methods.contains(composed) || info.properties.contains(composed))
        return composed;
    const QString compatible = name.normalized(QString::NormalizationForm_KC);
    for (const QMap<QString, Parser::MemberInfo> *members : {&info.methods, &info.properties}) {
        for (auto it = members->constBegin(); it != members->constEnd(); ++it) {
            if (it.key().normalized(QString::NormalizationForm_KC) == compatible)
                return it.key();
        }
    }
    return QString();
}

bool isAssignmentOperator(Lexer::TokenType kind)
{
    return kind == Lexer::Assign || kind == Lexer::PlusAssign || kind == Lexer::MinusAssign
           || kind == Lexer::StarAssign || kind == Lexer::SlashAssign;
}

} // namespace

Parser::ASTNode *Parser::parseExpression()
{
    if (!enterExpression())
        return nullptr;
    ASTNode *node = parseAssignment();
    leaveExpression();
    return node;
}

Parser::ASTNode *Parser::parseAssignment()
{
    ASTNode *left = parseTernary();
    if (!left || !isAssignmentOperator(currentToken().type))
        return left;
    const Lexer::Token op = currentToken();
    auto *node = new ASTNode(Assign, op.text);
    advance();
    node->children.append(left);
    // Right-associative chains recurse once per operator, so their length is bounded.
    if (enterChain()) {
        const int errorsBefore = m_errors.size();
        if (ASTNode *right = parseAssignment())
            node->children.append(right);
        else
            reportMissingOperand(op, errorsBefore);
        leaveChain();
    }
    return node;
}

Parser::ASTNode *Parser::parseTernary()
{
    ASTNode *condition = parseBinaryLevel(&Parser::parseAnd, {Lexer::Or}, QStringLiteral("||"));
    if (!condition)
        return nullptr;
    if (!check(Lexer::Question) && currentToken().text != QLatin1String("?"))
        return condition;
    const Lexer::Token question = currentToken();
    advance();
    int errorsBefore = m_errors.size();
    ASTNode *whenTrue = parseExpression();
    if (!check(Lexer::Colon) && currentToken().text != QLatin1String(":")) {
        delete whenTrue;
        appendLineError(QStringLiteral("三目运算符缺少 ':'"));
        return condition;
    }
    if (!whenTrue)
        reportMissingOperand(question, errorsBefore);
    const Lexer::Token colon = currentToken();
    advance();
    auto *node = new ASTNode(Ternary, QStringLiteral("?:"));
    node->children.append(condition);
    if (whenTrue)
        node->children.append(whenTrue);
    if (enterChain()) {
        errorsBefore = m_errors.size();
        if (ASTNode *whenFalse = parseTernary())
            node->children.append(whenFalse);
        else
            reportMissingOperand(colon, errorsBefore);
        leaveChain();
    }
    return node;
}

Parser::ASTNode *Parser::parseBinaryLevel(ASTNode *(Parser::*operand)(), std::initializer_list<Lexer::TokenType> operators,
                                          const QString &fixedValue)
{
    ASTNode *left = (this->*operand)();
    if (!left)
        return nullptr;
    for (;;) {
        const Lexer::Token &token = currentToken();
        if (std::find(operators.begin(), operators.end(), token.type) == operators.end())
            return left;
        const Lexer::Token op = token;
        auto *node = new ASTNode(Binary, fixedValue.isEmpty() ? op.text : fixedValue);
        advance();
        node->children.append(left);
        const int errorsBefore = m_errors.size();
        if (ASTNode *right = (this->*operand)())
            node->children.append(right);
        else
            reportMissingOperand(op, errorsBefore);
        left = node;
    }
}

Parser::ASTNode *Parser::parseAnd()
{
    return parseBinaryLevel(&Parser::parseEquality, {Lexer::And}, QStringLiteral("&&"));
}

Parser::ASTNode *Parser::parseEquality()
{
    return parseBinaryLevel(&Parser::parseRelational, {Lexer::Equal, Lexer::NotEqual});
}

Parser::ASTNode *Parser::parseRelational()
{
    return parseBinaryLevel(&Parser::parseAdditive,
                            {Lexer::Less, Lexer::Greater, Lexer::LessEqual, Lexer::GreaterEqual});
}

Parser::ASTNode *Parser::parseAdditive()
{
    return parseBinaryLevel(&Parser::parseMultiplicative, {Lexer::Plus, Lexer::Minus});
}

Parser::ASTNode *Parser::parseMultiplicative()
{
    return parseBinaryLevel(&Parser::parseUnary, {Lexer::Star, Lexer::Slash, Lexer::Percent});
}

Parser::ASTNode *Parser::parseUnary()
{
    if (!check(Lexer::Not) && !check(Lexer::Minus))
        return parsePostfix();
    const Lexer::Token op = currentToken();
    auto *node = new ASTNode(Unary, op.text);
    advance();
    // A run of prefix operators recurses once per operator, so its length is bounded.
    if (enterChain()) {
        const int errorsBefore = m_errors.size();
        if (ASTNode *operand = parseUnary())
            node->children.append(operand);
        else
            reportMissingOperand(op, errorsBefore);
        leaveChain();
    }
    return node;
}

Parser::ASTNode *Parser::parsePostfix()
{
    ASTNode *expression = parsePrimary();
    if (!expression)
        return nullptr;
    for (;;) {
        switch (currentToken().type) {
        case Lexer::LParen:
            expression = parseCallArguments(expression);
            break;
        case Lexer::Dot:
            expression = parseMemberAccess(expression);
            break;
        case Lexer::LBracket: {
            const Lexer::Token bracket = currentToken();
            auto *index = new ASTNode(Index);
            index->children.append(expression);
            advance();
            const int errorsBefore = m_errors.size();
            if (ASTNode *value = parseExpression())
                index->children.append(value);
            else
                reportMissingOperand(bracket, errorsBefore);
            expect(Lexer::RBracket, QStringLiteral("Expected ']'"));
            expression = index;
            break;
        }
        case Lexer::PlusPlus:
        case Lexer::MinusMinus: {
            auto *unary = new ASTNode(Unary, currentToken().text);
            unary->attributes.insert(NodeAttribute::postfix, NodeAttribute::trueValue);
            unary->children.append(expression);
            advance();
            expression = unary;
            break;
        }
        default:
            return expression;
        }
    }
}

Parser::ASTNode *Parser::parseCallArguments(ASTNode *callee)
{
    auto *call = new ASTNode(Call, QString(), callee->line);
    call->children.append(callee);
    advance();
    while (!check(Lexer::RParen) && !check(Lexer::End)) {
        if (check(Lexer::Comma)) {
            auto *omitted = new ASTNode(Literal);
            omitted->attributes.insert(NodeAttribute::literalType, QStringLiteral("empty"));
            omitted->attributes.insert(NodeAttribute::isEmpty, NodeAttribute::trueValue);
            call->children.append(omitted);
            advance();
            continue;
        }
        if (ASTNode *argument = parseExpression())
            call->children.append(argument);
        if (!match(Lexer::Comma))
            break;
    }
    expect(Lexer::RParen, QStringLiteral("Expected ')'"));
    return call;
}

Parser::ASTNode *Parser::parseMemberAccess(ASTNode *object)
{
    auto *member = new ASTNode(Member, QString(), object->line);
    member->children.append(object);
    advance();
    switch (currentToken().type) {
    case Lexer::Identifier: case Lexer::IntType: case Lexer::DoubleType: case Lexer::TextType:
    case Lexer::BoolType:
        member->value = currentToken().text;
        advance();
        resolveMember(member);
        break;
    default:
        break;
    }
    return member;
}

void Parser::resolveMember(ASTNode *member)
{
    const ASTNode *object = member->children.first();
    const auto variable = m_varTypes.constFind(object->value);
    if (variable == m_varTypes.constEnd())
        return;
    member->attributes.insert(NodeAttribute::className, variable.value());
    const QString className = m_registry.resolve(variable.value());
    if (className.isEmpty())
        return;
    const ClassInfo &info = *m_registry.find(className);
    const QString key = memberKey(info, member->value);
    if (check(Lexer::LParen)) {
        member->attributes.insert(NodeAttribute::isClassMethod, NodeAttribute::trueValue);
        if (!key.isEmpty()) {
            const MemberInfo found = info.methods.contains(key) ? info.methods.value(key) : info.properties.value(key);
            member->attributes.insert(NodeAttribute::cppMethod, found.cppName);
        }
    } else {
        member->attributes.insert(NodeAttribute::isClassProperty, NodeAttribute::trueValue);
        if (!key.isEmpty()) {
            const MemberInfo found = info.properties.contains(key) ? info.properties.value(key) : info.methods.value(key);
            member->attributes.insert(NodeAttribute::cppGetter, found.cppName);
        }
    }
}

Parser::ASTNode *Parser::parsePrimary()
{
    const Lexer::Token &token = currentToken();
    ASTNode *node = nullptr;
    switch (token.type) {
    case Lexer::Identifier:
        node = new ASTNode(Identifier, token.text, token.line);
        break;
    case Lexer::Variable: case Lexer::IntType: case Lexer::DoubleType: case Lexer::TextType:
    case Lexer::BoolType: case Lexer::ArrayType: case Lexer::ByteArrayType: case Lexer::AnyType:
    case Lexer::Empty:
        node = new ASTNode(Identifier, token.text);
        break;
    case Lexer::True:
    case Lexer::False:
        node = new ASTNode(Literal, token.type == Lexer::True ? QStringLiteral("true") : QStringLiteral("false"));
        node->attributes.insert(NodeAttribute::literalType, QStringLiteral("bool"));
        break;
    case Lexer::IntLiteral:
        node = new ASTNode(Literal, token.text);
        node->attributes.insert(NodeAttribute::literalType, QStringLiteral("int"));
        break;
    case Lexer::DecimalLiteral:
        node = new ASTNode(Literal, token.text);
        node->attributes.insert(NodeAttribute::literalType, QStringLiteral("double"));
        break;
    case Lexer::StringLiteral:
        node = new ASTNode(Literal, token.text);
        node->attributes.insert(NodeAttribute::literalType, QStringLiteral("string"));
        break;
    case Lexer::LParen: {
        advance();
        ASTNode *inner = parseExpression();
        expect(Lexer::RParen, QStringLiteral("Expected ')'"));
        return inner;
    }
    case Lexer::LBracket:
        return parseArrayLiteral();
    case Lexer::LBrace:
        return parseBraceList();
    default:
        return nullptr;
    }
    advance();
    return node;
}

Parser::ASTNode *Parser::parseArrayLiteral()
{
    auto *node = new ASTNode(ArrayLiteral);
    advance();
    while (!check(Lexer::RBracket) && !check(Lexer::End)) {
        if (ASTNode *element = parseExpression())
            node->children.append(element);
        if (!match(Lexer::Comma))
            break;
    }
    expect(Lexer::RBracket, QStringLiteral("Expected ']'"));
    return node;
}

Parser::ASTNode *Parser::parseBraceList()
{
    auto *node = new ASTNode(ArrayLiteral);
    advance();
    while (!check(Lexer::RBrace) && !check(Lexer::End)) {
        if (ASTNode *element = parseExpression())
            node->children.append(element);
        if (!match(Lexer::Comma))
            break;
    }
    expect(Lexer::RBrace, QStringLiteral("期望 '}'"));
    return node;
}

Parser::ASTNode *Parser::parseNestedArrayLiteral(int dimensions)
{
    auto *node = new ASTNode(ArrayLiteral);
    node->attributes.insert(NodeAttribute::dimensions, QString::number(dimensions));
    advance();
    while (!check(Lexer::RBracket) && !check(Lexer::End)) {
        ASTNode *element = nullptr;
        if (check(Lexer::LBracket) && dimensions > 1) {
            // A declaration may name any number of dimensions; the nesting limit bounds the recursion.
            if (enterExpression()) {
                element = parseNestedArrayLiteral(dimensions - 1);
                leaveExpression();
            }
        } else {
            element = parseExpression();
        }
        if (element)
            node->children.append(element);
        if (!match(Lexer::Comma))
            break;
    }
    expect(Lexer::RBracket, QStringLiteral("期望 ']'"));
    return node;
}
