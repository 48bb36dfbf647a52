/*
 * Turns the tokens of an expression into a tree by recursive descent, each rule calling the next
 * tighter one, with binary operators handled by precedence climbing in a single method. Brackets,
 * call arguments and array elements re-enter through parseExpression, which guards the nesting
 * depth, while enterChain bounds operator chains that recurse without it. A null result means that
 * no expression was built, and callers use m_errorCount to help report a missing operand. Member
 * accesses are resolved during the parse from m_varTypes and m_registry, so the variable's
 * declaration must have been parsed before its use.
 */
#include "Parser.h"

#include <array>
#include <climits>
#include <cstdint>

// Expression rules, from assignment (loosest) down to primary expressions.
//
// An operator never gets a node without its left operand: when nothing stands before it (= 2 or
// * 3 at the start of a statement) the rule yields nothing and leaves the operator in place, so
// the statement rule reports it and the build stops instead of generating code from a hole. For
// the same reason an operator, "?", ":" or "[" with nothing after it is reported where it stands.

namespace {

bool isAssignmentOperator(Lexer::TokenType kind)
{
    return kind == Lexer::Assign || kind == Lexer::PlusAssign || kind == Lexer::MinusAssign
           || kind == Lexer::StarAssign || kind == Lexer::SlashAssign;
}

// How tightly each binary operator binds, by token type: 0 for a token that is none.
constexpr std::array<std::uint8_t, Lexer::Invalid + 1> binaryPrecedences = [] {
    // Entries not set below stay 0, which parseBinary treats as the end of the operand chain. The
    // values only matter relative to each other, but the lowest real one must stay at least 1,
    // since parseTernary starts the climb there.
    std::array<std::uint8_t, Lexer::Invalid + 1> table{};
    table[Lexer::Or] = 1;
    table[Lexer::And] = 2;
    table[Lexer::Equal] = table[Lexer::NotEqual] = 3;
    table[Lexer::Less] = table[Lexer::Greater] = table[Lexer::LessEqual] = table[Lexer::GreaterEqual] = 4;
    table[Lexer::Plus] = table[Lexer::Minus] = 5;
    table[Lexer::Star] = table[Lexer::Slash] = table[Lexer::Percent] = 6;
    return table;
}();

int binaryPrecedence(Lexer::TokenType kind)
{
    // The cast turns a negative kind into a large number, so one comparison covers both ends of
    // the table.
    return unsigned(kind) < binaryPrecedences.size() ? binaryPrecedences[kind] : 0;
}

bool isSingleCharacter(const Lexer::Token &token, char16_t character)
{
    // Looks at the text alone and ignores the token type, which is how a quoted "?" or ":" matches
    // in parseTernary.
    return token.text.size() == 1 && token.text.at(0).unicode() == character;
}

} // namespace

// Looks ahead without consuming anything and expects "(" as the current token, as parseReturn
// ensures. For (a) - 1 on one line it returns true; with - 1 on the next line it returns false.
// The loop has no bound of its own and relies on peekToken yielding End past the last token.
bool Parser::operatorFollowsParentheses() const
{
    int depth = 0;
    for (int offset = 0;; ++offset) {
        const Lexer::Token &token = peekToken(offset);
        if (token.type == Lexer::End)
            return false;
        if (token.type == Lexer::LParen) {
            // Inner pairs raise the depth, so for ((a) + b) * c the decision falls at the second
            // ")", not the first.
            ++depth;
        } else if (token.type == Lexer::RParen && --depth == 0) {
            const Lexer::Token &next = peekToken(offset + 1);
            return next.line == token.line
                && (binaryPrecedence(next.type) > 0 || next.type == Lexer::Question);
        }
    }
}

Parser::NodePtr Parser::parseExpression()
{
    // leaveExpression is called only after an enterExpression that returned true, so the two must
    // stay paired if another return is added between them.
    if (!enterExpression())
        return nullptr;
    NodePtr node = parseAssignment();
    leaveExpression();
    return node;
}

// The right side calls this rule again, so a = b = 3 becomes an assignment to a whose value is the
// assignment b = 3. The left side is not checked here for being assignable.
Parser::NodePtr Parser::parseAssignment()
{
    NodePtr left = parseTernary();
    if (!left || !isAssignmentOperator(currentToken().type))
        return left;
    const Lexer::Token op = currentToken();
    auto node = std::make_unique<ASTNode>(Assign, op.text);
    advance();
    node->appendChild(std::move(left));
    // Right-associative chains recurse once per operator, so their length is bounded.
    if (enterChain()) {
        const int errorsBefore = m_errorCount;
        if (NodePtr right = parseAssignment())
            node->appendChild(std::move(right));
        else
            reportMissingOperand(op, errorsBefore);
        leaveChain();
    }
    return node;
}

// The middle part is a full expression, but the last part is another conditional, which makes the
// operator group to the right: a ? b : c ? d : e reads as a ? b : (c ? d : e). An assignment after
// the last part is left to parseAssignment and takes the whole conditional as its left side.
Parser::NodePtr Parser::parseTernary()
{
    NodePtr condition = parseBinary(1);
    if (!condition)
        return nullptr;
    if (!check(Lexer::Question) && !isSingleCharacter(currentToken(), u'?'))
        return condition;
    const Lexer::Token question = currentToken();
    advance();
    int errorsBefore = m_errorCount;
    NodePtr whenTrue = parseExpression();
    if (!check(Lexer::Colon) && !isSingleCharacter(currentToken(), u':')) {
        appendLineError(QStringLiteral("三目运算符缺少 ':'"));
        // Only the condition survives here: the middle part is dropped although its tokens have
        // been consumed.
        return condition;
    }
    // Checked after the ":" so that a conditional lacking both its middle part and its ":" gets
    // only the message about the ":" from this rule.
    if (!whenTrue)
        reportMissingOperand(question, errorsBefore);
    const Lexer::Token colon = currentToken();
    advance();
    auto node = std::make_unique<ASTNode>(Ternary, QStringLiteral("?:"));
    // A quoted "?" or ":" is read as the operator; the checks refuse it, since the program as
    // written holds two texts where the operator should stand.
    if (question.type != Lexer::Question || colon.type != Lexer::Colon)
        node->attributes.insert(NodeAttribute::quotedOperator, NodeAttribute::trueValue);
    node->appendChild(std::move(condition));
    if (whenTrue)
        node->appendChild(std::move(whenTrue));
    if (enterChain()) {
        // The count is taken afresh so that errors from the middle part are not mistaken for
        // errors in the last part.
        errorsBefore = m_errorCount;
        if (NodePtr whenFalse = parseTernary())
            node->appendChild(std::move(whenFalse));
        else
            reportMissingOperand(colon, errorsBefore);
        leaveChain();
    }
    return node;
}

// Reads operators that bind at least as tightly as minPrecedence, which must be 1 or more, as
// every non-operator token has 0. The right side is read one level tighter, which groups equal
// operators to the left. In a - b - c the call for the right side has minimum 6, takes b and stops
// at the second "-" of 5, so (a - b) becomes the left side of the next round.
Parser::NodePtr Parser::parseBinary(int minPrecedence)
{
    NodePtr left = parseUnary();
    if (!left)
        return nullptr;
    // After an operator whose right operand is missing, a tighter operator that follows is left
    // in place rather than applied to the incomplete node.
    int maxPrecedence = INT_MAX;
    for (;;) {
        const Lexer::Token &op = currentToken();
        const int precedence = binaryPrecedence(op.type);
        // After a complete right operand the next operator is not tighter, because the inner call
        // has taken those. In a + * b the operand of "+" is missing, so maxPrecedence is 5 and "*"
        // with 6 ends the loop.
        if (precedence < minPrecedence || precedence > maxPrecedence)
            return left;
        maxPrecedence = precedence;
        // 或 and 并且 are spelled as in C++; every other operator keeps its token's text.
        auto node = std::make_unique<ASTNode>(Binary, op.type == Lexer::Or    ? QStringLiteral("||")
                                                      : op.type == Lexer::And ? QStringLiteral("&&")
                                                                              : op.text);
        advance();
        node->appendChild(std::move(left));
        const int errorsBefore = m_errorCount;
        if (NodePtr right = parseBinary(precedence + 1))
            node->appendChild(std::move(right));
        else
            reportMissingOperand(op, errorsBefore);
        // The node built so far becomes the left operand of the next round, even if its right
        // child is missing.
        left = std::move(node);
    }
}

// Prefix operators bind tighter than binary ones and looser than postfix ones: -a * b is (-a) * b,
// while -a[0] negates the element.
Parser::NodePtr Parser::parseUnary()
{
    if (!check(Lexer::Not) && !check(Lexer::Minus))
        return parsePostfix();
    const Lexer::Token op = currentToken();
    auto node = std::make_unique<ASTNode>(Unary, op.text);
    advance();
    // A run of prefix operators recurses once per operator, so its length is bounded.
    if (enterChain()) {
        const int errorsBefore = m_errorCount;
        if (NodePtr operand = parseUnary())
            node->appendChild(std::move(operand));
        else
            reportMissingOperand(op, errorsBefore);
        leaveChain();
    }
    return node;
}

// Each suffix wraps what has been read so far, so a.b(1)[2] becomes an index whose first child is
// the call, whose first child is the member access. The loop ends at the first token that is no
// suffix, and each case consumes at least one token.
Parser::NodePtr Parser::parsePostfix()
{
    NodePtr expression = parsePrimary();
    if (!expression)
        return nullptr;
    for (;;) {
        switch (currentToken().type) {
        case Lexer::LParen:
            expression = parseCallArguments(std::move(expression));
            break;
        case Lexer::Dot:
            expression = parseMemberAccess(std::move(expression));
            break;
        case Lexer::LBracket: {
            const Lexer::Token bracket = currentToken();
            auto index = std::make_unique<ASTNode>(Index);
            // The indexed expression must be appended first: child 0 is the object and child 1 the
            // index, which is absent if the brackets are empty.
            index->appendChild(std::move(expression));
            advance();
            const int errorsBefore = m_errorCount;
            if (NodePtr value = parseExpression())
                index->appendChild(std::move(value));
            else
                reportMissingOperand(bracket, errorsBefore);
            expect(Lexer::RBracket, QStringLiteral("Expected ']'"));
            expression = std::move(index);
            break;
        }
        case Lexer::PlusPlus:
        case Lexer::MinusMinus: {
            auto unary = std::make_unique<ASTNode>(Unary, currentToken().text);
            // Prefix "-" and 非 produce the same node type, so this attribute is what marks the
            // operator as standing after its operand.
            unary->attributes.insert(NodeAttribute::postfix, NodeAttribute::trueValue);
            unary->appendChild(std::move(expression));
            advance();
            expression = std::move(unary);
            break;
        }
        default:
            return expression;
        }
    }
}

// Child 0 is the callee and the arguments follow by position, so a skipped argument needs a
// placeholder. f(1,,3) gives 1, an empty literal and 3, while f(1,) gives just one argument, as
// nothing is added after a final comma.
Parser::NodePtr Parser::parseCallArguments(NodePtr callee)
{
    auto call = std::make_unique<ASTNode>(Call, QString(), callee->line);
    call->appendChild(std::move(callee));
    advance();
    while (!check(Lexer::RParen) && !check(Lexer::End)) {
        if (check(Lexer::Comma)) {
            auto omitted = std::make_unique<ASTNode>(Literal);
            omitted->attributes.insert(NodeAttribute::literalType, QStringLiteral("empty"));
            omitted->attributes.insert(NodeAttribute::isEmpty, NodeAttribute::trueValue);
            call->appendChild(std::move(omitted));
            advance();
            continue;
        }
        if (NodePtr argument = parseExpression())
            call->appendChild(std::move(argument));
        // Without a comma the list is over. If the argument failed to parse, its token is still
        // current and the check for ")" below meets it.
        if (!match(Lexer::Comma))
            break;
    }
    expect(Lexer::RParen, QStringLiteral("Expected ')'"));
    return call;
}

Parser::NodePtr Parser::parseMemberAccess(NodePtr object)
{
    auto member = std::make_unique<ASTNode>(Member, QString(), object->line);
    member->appendChild(std::move(object));
    advance();
    switch (currentToken().type) {
    // Type words are accepted as member names, since after a dot they cannot start a declaration.
    case Lexer::Identifier: case Lexer::IntType: case Lexer::DoubleType: case Lexer::TextType:
    case Lexer::BoolType:
        member->value = currentToken().text;
        advance();
        // Has to run after the name is consumed: resolveMember decides between a call and a
        // property by whether "(" is now the current token.
        resolveMember(*member);
        break;
    default:
        break;
    }
    return member;
}

// Adds class details to a member access when its object's name is a recorded class instance;
// otherwise the node stays without them. It only reads the parser's tables and never reports an
// unknown member.
void Parser::resolveMember(ASTNode &member)
{
    const ASTNode *object = member.children.first();
    const auto variable = m_varTypes.constFind(object->value);
    if (variable == m_varTypes.constEnd())
        return;
    member.attributes.insert(NodeAttribute::className, variable.value());
    const QString className = m_registry.resolve(variable.value());
    if (className.isEmpty())
        return;
    const ClassInfo &info = *m_registry.find(className);
    // An empty key means the class has no such member. The node is still marked as method or
    // property but carries no C++ name, which is how later steps can notice it.
    const QString key = m_registry.memberKeyOf(className, member.value);
    if (check(Lexer::LParen)) {
        member.attributes.insert(NodeAttribute::isClassMethod, NodeAttribute::trueValue);
        if (!key.isEmpty()) {
            // A call prefers a method and falls back to a property of the same key; a plain access
            // below does the reverse. This matters because a class may have both under one name.
            const MemberInfo found = info.methods.contains(key) ? info.methods.value(key) : info.properties.value(key);
            member.attributes.insert(NodeAttribute::cppMethod, found.cppName);
        }
    } else {
        member.attributes.insert(NodeAttribute::isClassProperty, NodeAttribute::trueValue);
        if (!key.isEmpty()) {
            const MemberInfo found = info.properties.contains(key) ? info.properties.value(key) : info.methods.value(key);
            member.attributes.insert(NodeAttribute::cppGetter, found.cppName);
        }
    }
}

// Returns null without consuming anything when no expression can start at the token, and callers
// depend on that to report the token where it stands. Single-token cases share the advance at the
// end; bracketed forms return early because they consume their own closing token.
Parser::NodePtr Parser::parsePrimary()
{
    const Lexer::Token &token = currentToken();
    NodePtr node;
    switch (token.type) {
    case Lexer::Identifier:
        node = std::make_unique<ASTNode>(Identifier, token.text, token.line);
        break;
    // Type words are read as names inside an expression, and unlike identifiers they are given no
    // line here.
    case Lexer::Variable: case Lexer::IntType: case Lexer::DoubleType: case Lexer::TextType:
    case Lexer::BoolType: case Lexer::ArrayType: case Lexer::ByteArrayType: case Lexer::AnyType:
    case Lexer::Empty:
        node = std::make_unique<ASTNode>(Identifier, token.text);
        break;
    case Lexer::True:
    case Lexer::False:
        node = std::make_unique<ASTNode>(Literal, token.type == Lexer::True ? QStringLiteral("true") : QStringLiteral("false"));
        node->attributes.insert(NodeAttribute::literalType, QStringLiteral("bool"));
        break;
    case Lexer::IntLiteral:
        node = std::make_unique<ASTNode>(Literal, token.text);
        node->attributes.insert(NodeAttribute::literalType, QStringLiteral("int"));
        break;
    case Lexer::DecimalLiteral:
        node = std::make_unique<ASTNode>(Literal, token.text);
        node->attributes.insert(NodeAttribute::literalType, QStringLiteral("double"));
        break;
    case Lexer::StringLiteral:
        node = std::make_unique<ASTNode>(Literal, token.text);
        node->attributes.insert(NodeAttribute::literalType, QStringLiteral("string"));
        break;
    case Lexer::LParen: {
        advance();
        // Parentheses leave no node of their own, because the nesting of the tree already records
        // the grouping. For "()" the result is null even though both tokens are consumed.
        NodePtr inner = parseExpression();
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

// An empty pair gives a node without children, and a comma before "]" is accepted: [1, 2,] has two
// elements. An inner "[" comes back here through parseExpression, which counts the nesting.
Parser::NodePtr Parser::parseArrayLiteral()
{
    auto node = std::make_unique<ASTNode>(ArrayLiteral);
    advance();
    while (!check(Lexer::RBracket) && !check(Lexer::End)) {
        if (NodePtr element = parseExpression())
            node->appendChild(std::move(element));
        if (!match(Lexer::Comma))
            break;
    }
    expect(Lexer::RBracket, QStringLiteral("Expected ']'"));
    return node;
}

Parser::NodePtr Parser::parseBraceList()
{
    // Uses the same node type as the bracket form, so {1, 2} and [1, 2] give equal trees.
    auto node = std::make_unique<ASTNode>(ArrayLiteral);
    advance();
    while (!check(Lexer::RBrace) && !check(Lexer::End)) {
        if (NodePtr element = parseExpression())
            node->appendChild(std::move(element));
        if (!match(Lexer::Comma))
            break;
    }
    expect(Lexer::RBrace, QStringLiteral("期望 '}'"));
    return node;
}

// Each level of brackets uses up one dimension and records how many remain. For [[1, 2], [3, 4]]
// with 2, the outer node gets "2" and both rows get "1". At 1 a further "[" is read as an ordinary
// array expression without the attribute.
Parser::NodePtr Parser::parseNestedArrayLiteral(int dimensions)
{
    auto node = std::make_unique<ASTNode>(ArrayLiteral);
    node->attributes.insert(NodeAttribute::dimensions, QString::number(dimensions));
    advance();
    while (!check(Lexer::RBracket) && !check(Lexer::End)) {
        NodePtr element;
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
            node->appendChild(std::move(element));
        if (!match(Lexer::Comma))
            break;
    }
    expect(Lexer::RBracket, QStringLiteral("期望 ']'"));
    return node;
}
