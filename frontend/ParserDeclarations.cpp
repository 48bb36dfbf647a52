/*
 * Builds nodes for variable, array, function, class and class-instance declarations, with their
 * types and flags held as string attributes, and keeps the class registry in step with them.
 * preScanClasses has to run before parsing, because parseStatementKind recognises an instance
 * declaration by asking the registry whether an identifier is a class name. A class body is read
 * member by member, and its properties and methods enter m_registry once the whole body has been
 * parsed. Instance declarations also record their variable in m_varTypes, which member access
 * reads later, so declarations must be parsed in source order.
 */
#include "Parser.h"
#include "TypeWords.h"

#include <QVector>

// Declaration rules, the class pre-scan and the registration of parsed classes.

namespace {

using TypeWords::Type;


// C++ type of a class property or method result written with a type word; empty when the word
// is none of 整数, 长整数, 小数, 双浮点, 文本, 逻辑, 通用, 字节集, 空.
QString memberCppType(Lexer::TokenType kind)
{
    // An empty result is a signal, not an error: parseClassMember then tries the token as a class
    // name. Array types fall into the default branch and so cannot type a property or a method
    // result.
    const Type type = TypeWords::typeOfToken(kind);
    switch (type) {
    case Type::Integer: case Type::Decimal: case Type::Text: case Type::Logical: case Type::Any:
    case Type::ByteArray: case Type::Nothing:
        return TypeWords::cppType(type);
    default:
        return QString();
    }
}

// 整数, 长整数, 小数, 双浮点, 文本, 逻辑, 通用, 字节集: the words a function parameter may be typed with.
bool isFunctionParameterType(Lexer::TokenType kind)
{
    // 空 is left out because it can only describe a result; parseFunctionDeclaration therefore
    // tests for it separately when it reads the return type.
    switch (TypeWords::typeOfToken(kind)) {
    case Type::Integer: case Type::Decimal: case Type::Text: case Type::Logical: case Type::Any:
    case Type::ByteArray:
        return true;
    default:
        return false;
    }
}

} // namespace

// Expects the type word to be the current token, as parseStatementKind and parseLoop ensure by
// their switches. On a missing name it returns null with the offending token still unread, so the
// caller decides how to recover.
Parser::NodePtr Parser::parseVariableDeclaration()
{
    const Lexer::Token &typeWord = currentToken();
    auto node = std::make_unique<ASTNode>(VarDecl, QString(), typeWord.line);
    const QString varType = TypeWords::variableCppType(typeWord.type);
    node->attributes.insert(NodeAttribute::varType, varType);
    advance();

    const Lexer::Token &name = currentToken();
    if (name.type != Lexer::Identifier) {
        // A token that has text here is taken for a keyword used as a name and is quoted in the
        // message; one without text, such as the end of input, gets the general message.
        if (!name.text.isEmpty())
            reportError(QStringLiteral("'%1' 是关键字，不可以作为变量名使用").arg(name.text));
        else
            reportError(QStringLiteral("期望变量名"));
        return nullptr;
    }
    node->value = name.text;
    // Looks one token past the name, which is still current. The two multi-dimensional types are
    // exempt from this message. The error does not end the rule: the node is still built and
    // returned, so later uses of the variable keep their declaration.
    if (peekToken(1).type == Lexer::LBracket && varType != QLatin1String("NQ_Array2D")
        && varType != QLatin1String("NQ_Array3D")) {
        reportError(QStringLiteral("第 %1 行：%2 类型不能使用 [] ，正确的数组定义语法是：数组 %3[] = [...]")
                        .arg(QString::number(name.line), TypeWords::scalarWordOfCppType(varType), name.text),
                    name.line);
    }
    advance();
    if (check(Lexer::Assign))
        parseInitialiser(*node);
    return node;
}

// The number of bracket pairs after the name picks both the stored type and the literal rule for
// the initial value. For example, 数组 a[][] = [[1, 2], [3, 4]] counts two pairs, becomes NQ_Array2D
// and is read by parseNestedArrayLiteral(2).
Parser::NodePtr Parser::parseArrayDeclaration()
{
    auto node = std::make_unique<ASTNode>(VarDecl, QString(), currentToken().line);
    advance();
    if (!check(Lexer::Identifier)) {
        reportError(QStringLiteral("期望数组名"));
        return nullptr;
    }
    node->value = currentToken().text;
    advance();

    int pairs = 0;
    while (match(Lexer::LBracket)) {
        // A length is taken from the first pair only: 数组 a[5] stores "5" as the hint. In a later
        // pair a number is not consumed, so the check for "]" fails on it.
        if (pairs == 0 && check(Lexer::IntLiteral)) {
            node->attributes.insert(NodeAttribute::lengthHint, currentToken().text);
            advance();
        }
        expect(Lexer::RBracket, QStringLiteral("期望 ']'"));
        ++pairs;
    }
    // No brackets and one pair both mean a plain array, and three or more pairs share NQ_Array3D.
    // The dimensions attribute keeps the real count, so 数组 a has 0 and four pairs give 4 with the
    // type NQ_Array3D.
    const QString varType = pairs <= 1 ? QStringLiteral("array")
                            : pairs == 2 ? QStringLiteral("NQ_Array2D")
                                         : QStringLiteral("NQ_Array3D");
    node->attributes.insert(NodeAttribute::varType, varType);
    node->attributes.insert(NodeAttribute::dimensions, QString::number(pairs));

    if (check(Lexer::Assign)) {
        const Lexer::Token assign = currentToken();
        advance();
        // Taken before the value is parsed, so that reportMissingOperand can tell errors raised
        // inside the value from those that came before it.
        const int errorsBefore = m_errorCount;
        NodePtr value;
        // "[" must be tested before the general expression rule: parseExpression would read a
        // nested literal through parseArrayLiteral, which does not set the dimensions attribute on
        // it.
        if (check(Lexer::LBracket))
            value = pairs < 2 ? parseArrayLiteral() : parseNestedArrayLiteral(pairs);
        else if (check(Lexer::LBrace))
            value = parseBraceList();
        else
            value = parseExpression();
        if (value)
            node->appendChild(std::move(value));
        else
            reportMissingOperand(assign, errorsBefore);
    }
    return node;
}

// "=" and the initial value of a declaration. A "=" with no value after it is reported: the
// declaration would otherwise pass as one without an initialiser.
void Parser::parseInitialiser(ASTNode &declaration)
{
    // The "=" is kept because a missing value is reported at the operator, not at whatever token
    // happens to follow it.
    const Lexer::Token assign = currentToken();
    advance();
    const int errorsBefore = m_errorCount;
    if (NodePtr value = parseExpression())
        declaration.appendChild(std::move(value));
    else
        reportMissingOperand(assign, errorsBefore);
}

// The node's children are the parameters in source order followed by the body block, so the body
// is always the last child. parseBlock returns a node even when the braces are missing.
Parser::NodePtr Parser::parseFunctionDeclaration()
{
    auto node = std::make_unique<ASTNode>(FunctionDecl, QString(), currentToken().line);
    advance();
    if (!check(Lexer::Identifier)) {
        reportError(QStringLiteral("期望函数名"));
        return nullptr;
    }
    QString name = currentToken().text;
    const int nameLine = currentToken().line;
    advance();
    // A dotted name (窗口.按钮.被单击) names an event handler.
    while (match(Lexer::Dot)) {
        // The dot is already consumed at this point, so a name that ends in a dot keeps just the
        // parts read before it.
        if (!check(Lexer::Identifier))
            break;
        name += QLatin1Char('.') + currentToken().text;
        advance();
    }
    node->value = name;
    // Only 主函数 is checked for a second definition here; other function names pass through without
    // a duplicate check in this rule.
    if (name == QStringLiteral("主函数"))
        noteDefinition(m_definedMain, name, QStringLiteral("主函数 重复定义"), nameLine);

    expect(Lexer::LParen, QStringLiteral("Expected '('"));
    QSet<QString> parameterNames;
    // parseFunctionParameter returns false both after the last parameter and on a token it cannot
    // use. The check for ")" below separates the two cases.
    while (!check(Lexer::RParen) && !check(Lexer::End)) {
        if (!parseFunctionParameter(*node, parameterNames))
            break;
    }
    expect(Lexer::RParen, QStringLiteral("Expected ')'"));

    // The word 返回 before the result type is optional, so its absence is not reported.
    match(Lexer::Return);
    if (isFunctionParameterType(currentToken().type) || check(Lexer::Empty)) {
        // The result type is stored as the source word, whereas methods store the C++ type.
        // Without a type word the attribute holds "void" and no token is consumed, which leaves
        // "{" for parseBlock.
        node->attributes.insert(NodeAttribute::returnType, currentToken().text);
        advance();
    } else {
        node->attributes.insert(NodeAttribute::returnType, QStringLiteral("void"));
    }
    node->appendChild(parseBlock());
    return node;
}

// Reads one parameter into function; true when a "," followed (and was passed over).
bool Parser::parseFunctionParameter(ASTNode &function, QSet<QString> &parameterNames)
{
    auto parameter = std::make_unique<ASTNode>(Identifier);
    const bool optional = match(Lexer::LBracket);
    const Lexer::Token &first = currentToken();
    bool typed = false;
    if (isFunctionParameterType(first.type)) {
        parameter->attributes.insert(NodeAttribute::paramType, first.text);
        // A built-in type is stored as its source word, while a class type below is stored as its
        // C++ class name, so readers of paramType must accept both forms.
        typed = true;
    } else if (first.type == Lexer::Identifier && peekToken(1).type == Lexer::Identifier) {
        // Two identifiers in a row may be a class and a parameter name. If the first is no known
        // class, it becomes an untyped parameter itself, and the second identifier then ends the
        // list and fails the check for ")".
        const QString className = m_registry.resolve(first.text);
        if (!className.isEmpty()) {
            parameter->attributes.insert(NodeAttribute::paramType, m_registry.find(className)->cppClass);
            typed = true;
        }
    }
    if (typed) {
        advance();
        if (!check(Lexer::Identifier)) {
            appendLineError(QStringLiteral("期望参数名"));
            return false;
        }
    } else if (first.type == Lexer::Identifier) {
        parameter->attributes.insert(NodeAttribute::paramType, QStringLiteral("auto"));
    } else {
        return false;
    }
    parameter->value = currentToken().text;
    // The name is still the current token, which supplies the line for a duplicate message. The
    // parameter is added to the function even when its name is a repeat.
    noteDefinition(parameterNames, parameter->value, QStringLiteral("参数 %1 重复定义").arg(parameter->value),
                   currentToken().line);
    advance();

    if (match(Lexer::Assign))
        parseDefaultValue(*parameter);
    // The closing bracket comes after the default value, as in [整数 a = 1]. A missing "]" is
    // reported, but the parameter still counts as optional.
    if (optional) {
        if (!match(Lexer::RBracket))
            appendLineError(QStringLiteral("可选参数缺少 ]"));
        parameter->attributes.insert(NodeAttribute::isOptional, NodeAttribute::trueValue);
    }
    function.appendChild(std::move(parameter));
    // A comma before ")" is accepted: for (整数 a,) this returns true, and the caller's loop then
    // stops at ")".
    return match(Lexer::Comma);
}

// A default value is a single operand (literal, name, call, negative number), not an operator
// expression, so that "," and ")" keep ending the parameter.
void Parser::parseDefaultValue(ASTNode &parameter)
{
    // parseUnary stops before a binary operator. In a = 1 + 2 it takes 1, and the "+" left behind
    // ends the parameter list and fails the check for ")".
    if (NodePtr value = parseUnary()) {
        parameter.attributes.insert(NodeAttribute::hasDefault, NodeAttribute::trueValue);
        parameter.appendChild(std::move(value));
    }
}

// Returns null on a bad header or member, so neither a node nor a registry entry with members
// results. The name is noted as defined before the "{" is checked, so a second class of that name
// is recognised as a repeat even if the first one failed.
Parser::NodePtr Parser::parseClassDeclaration()
{
    advance();
    // A class name may also be a whole number, which the lexer delivers as an integer literal.
    if (!check(Lexer::Identifier) && !check(Lexer::IntLiteral)) {
        reportError(QStringLiteral("期望类名"));
        return nullptr;
    }
    const QString className = currentToken().text;
    noteDefinition(m_definedClasses, className, QStringLiteral("类 %1 重复定义").arg(className), currentToken().line);
    advance();
    if (!match(Lexer::LBrace)) {
        reportError(QStringLiteral("期望 '{'"));
        return nullptr;
    }
    auto node = std::make_unique<ASTNode>(ClassDecl, className, currentToken().line);
    ClassMemberNames memberNames;
    while (!check(Lexer::RBrace) && !check(Lexer::End)) {
        // A class with any error in its body is dropped whole.
        if (!parseClassMember(*node, className, memberNames)) {
            return nullptr;
        }
    }
    expect(Lexer::RBrace, QStringLiteral("期望 '}'"));
    // Registration comes last, so the members of this body are not yet in the registry while its
    // own methods are being parsed.
    registerParsedClass(*node);
    return node;
}

// Reads one property or method, and returns false only after reporting an error, upon which
// parseClassDeclaration drops the class. A repeated name is noted but does not return false.
bool Parser::parseClassMember(ASTNode &classNode, const QString &className, ClassMemberNames &names)
{
    if (match(Lexer::Property)) {
        QString varType = memberCppType(currentToken().type);
        if (varType.isEmpty()) {
            if (!check(Lexer::Identifier)) {
                reportError(QStringLiteral("期望属性类型"));
                return false;
            }
            const QString resolved = m_registry.resolve(currentToken().text);
            // An unknown class name is not an error for a property: its type falls back to NQ_Any.
            varType = resolved.isEmpty() ? QStringLiteral("NQ_Any") : m_registry.find(resolved)->cppClass;
        }
        advance();
        if (!check(Lexer::Identifier)) {
            reportError(QStringLiteral("期望属性名"));
            return false;
        }
        noteDefinition(names.properties, currentToken().text,
                       QStringLiteral("类 %1 的属性 %2 重复定义").arg(className, currentToken().text), currentToken().line);
        auto property = std::make_unique<ASTNode>(VarDecl, currentToken().text);
        property->attributes.insert(NodeAttribute::varType, varType);
        property->attributes.insert(NodeAttribute::classProperty, NodeAttribute::trueValue);
        advance();
        if (check(Lexer::Assign))
            parseInitialiser(*property);
        classNode.appendChild(std::move(property));
        return true;
    }

    if (match(Lexer::Method)) {
        if (!check(Lexer::Identifier)) {
            reportError(QStringLiteral("期望方法名"));
            return false;
        }
        // Methods and properties have separate name sets, so a property and a method of one class
        // may share a name without being noted as a repeat.
        noteDefinition(names.methods, currentToken().text,
                       QStringLiteral("类 %1 的方法 %2 重复定义").arg(className, currentToken().text), currentToken().line);
        auto method = std::make_unique<ASTNode>(FunctionDecl, currentToken().text, currentToken().line);
        method->attributes.insert(NodeAttribute::classMethod, NodeAttribute::trueValue);
        method->attributes.insert(NodeAttribute::className, className);
        advance();
        expect(Lexer::LParen, QStringLiteral("期望 '('"));
        parseMethodParameters(*method);
        expect(Lexer::RParen, QStringLiteral("期望 ')'"));
        QString returnType = memberCppType(currentToken().type);
        // A class name as result type is stored as written, without asking the registry. Since "{"
        // is no identifier, a method without a type falls through to "void".
        if (returnType.isEmpty() && check(Lexer::Identifier))
            returnType = currentToken().text;
        if (returnType.isEmpty()) {
            returnType = QStringLiteral("void");
        } else {
            // Moves on only when a type was read; with "void" the current token is already the
            // start of the body.
            advance();
        }
        method->attributes.insert(NodeAttribute::returnType, returnType);
        method->appendChild(parseBlock());
        classNode.appendChild(std::move(method));
        return true;
    }

    reportError(QStringLiteral("类体内应为 属性 或 方法"));
    return false;
}

// Method parameters always carry a type: 整数, 长整数, 小数, 双浮点, 文本, 逻辑, 通用, or a class.
void Parser::parseMethodParameters(ASTNode &method)
{
    QSet<QString> parameterNames;
    while (!check(Lexer::RParen) && !check(Lexer::End)) {
        const Lexer::Token &typeToken = currentToken();
        QString paramType;
        // 字节集 passes the shared test for functions, so it has to be excluded by hand for methods.
        // It then reaches the last branch, and the caller's check for ")" meets it.
        if (isFunctionParameterType(typeToken.type) && typeToken.type != Lexer::ByteArrayType) {
            paramType = typeToken.text;
        } else if (typeToken.type == Lexer::Identifier) {
            const QString resolved = m_registry.resolve(typeToken.text);
            // An unresolved class name gives "auto", unlike a property, which gets NQ_Any.
            paramType = resolved.isEmpty() ? QStringLiteral("auto") : m_registry.find(resolved)->cppClass;
        } else {
            return;
        }
        advance();
        if (!check(Lexer::Identifier)) {
            appendLineError(QStringLiteral("期望参数名"));
            return;
        }
        noteDefinition(parameterNames, currentToken().text, QStringLiteral("参数 %1 重复定义").arg(currentToken().text),
                       currentToken().line);
        auto parameter = std::make_unique<ASTNode>(Identifier, currentToken().text);
        parameter->attributes.insert(NodeAttribute::paramType, paramType);
        advance();
        if (match(Lexer::Assign))
            parseDefaultValue(*parameter);
        method.appendChild(std::move(parameter));
        if (!match(Lexer::Comma))
            return;
    }
}

// Copies the member names and types out of the finished node, so the registry entry holds no
// pointers into the tree.
void Parser::registerParsedClass(const ASTNode &classNode)
{
    ClassInfo info;
    info.name = classNode.value;
    // Spaces are removed for the C++ name only: a class named "A B" keeps that as info.name, while
    // userCppClass receives "AB".
    info.cppClass = ClassRegistry::userCppClass(QString(classNode.value).remove(QLatin1Char(' ')));
    for (const ASTNode *child : classNode.children) {
        if (!child)
            continue;
        if (child->type == VarDecl && child->attribute(NodeAttribute::classProperty) == NodeAttribute::trueValue) {
            // The source name serves as the C++ name too; the last value is the property's type,
            // or for a method below its result type.
            info.properties.insert(child->value, {child->value, child->value, child->attribute(NodeAttribute::varType)});
        } else if (child->type == FunctionDecl && child->attribute(NodeAttribute::classMethod) == NodeAttribute::trueValue) {
            info.methods.insert(child->value, {child->value, child->value, child->attribute(NodeAttribute::returnType)});
        }
    }
    m_registry.add(info);
}

// The className attribute holds the registry's resolved name, or the source text when resolving
// fails. cppClass is set only if the registry has an entry, so a reader must allow for its
// absence.
Parser::NodePtr Parser::parseClassInstanceDeclaration()
{
    const Lexer::Token &classToken = currentToken();
    auto node = std::make_unique<ASTNode>(VarDecl, QString(), classToken.line);
    node->column = classToken.column;
    const QString resolved = m_registry.resolve(classToken.text);
    const QString className = resolved.isEmpty() ? classToken.text : resolved;
    node->attributes.insert(NodeAttribute::className, className);
    node->attributes.insert(NodeAttribute::isClassInstance, NodeAttribute::trueValue);
    if (const ClassInfo *entry = m_registry.find(className))
        node->attributes.insert(NodeAttribute::cppClass, entry->cppClass);
    advance();

    if (!check(Lexer::Identifier)) {
        reportError(QStringLiteral("类实例声明需要变量名"));
        // Returns the unnamed node rather than null, because parseBlock may skip a token after a
        // null statement.
        return node;
    }
    node->value = currentToken().text;
    // Recorded before the initial value is parsed, so member accesses in that value can already
    // see the variable. The map is keyed by name alone, with no notion of scope, so a later
    // declaration of the same name replaces the class.
    m_varTypes.insert(node->value, className);
    advance();
    if (check(Lexer::Assign))
        parseInitialiser(*node);
    return node;
}

// Borrows the parser's token list for the scan and puts the list and position back, so a parse in
// progress is undisturbed. The lasting effect is the class names added to the registry.
void Parser::preScanClasses(const Lexer::TokenList &tokens)
{
    const Lexer::TokenList savedTokens = m_tokens;
    const int savedPosition = m_position;
    m_tokens = tokens;
    m_position = 0;
    scanClassNames();
    m_tokens = savedTokens;
    m_position = savedPosition;
}

void Parser::scanClassNames()
{
    const int count = m_tokens.size();
    // Index of the next "{" (or the Newline that cuts a header short) at or after each token, so
    // that a long run of 类 without a body stays linear. Built at the first 类: most files have none.
    QVector<int> nextStop;

    int i = 0;
    while (i < count) {
        if (m_tokens.at(i).type != Lexer::Class) {
            ++i;
            continue;
        }
        if (nextStop.isEmpty()) {
            // The extra last slot lets a 类 at the very end read nextStop[i + 1] without a bounds
            // test. For the tokens 类 A { } the table is 2, 2, 2, 4, 4, so the header of token 0
            // ends at token 2 and its name is "A".
            nextStop = QVector<int>(count + 1, count);
            for (int k = count - 1; k >= 0; --k) {
                const Lexer::TokenType kind = m_tokens.at(k).type;
                nextStop[k] = (kind == Lexer::LBrace || kind == Lexer::Newline) ? k : nextStop[k + 1];
            }
        }
        const int brace = nextStop[i + 1];
        // A header counts only if "{" comes before the next Newline token; otherwise the scan goes
        // on with the token after 类.
        if (brace >= count || m_tokens.at(brace).type != Lexer::LBrace) {
            ++i;
            continue;
        }
        QStringList parts;
        for (int j = i + 1; j < brace; ++j)
            parts.append(m_tokens.at(j).text);
        const QString name = parts.join(QLatin1Char(' ')).trimmed();
        if (!name.isEmpty())
            m_registry.addUserClassName(name);
        // Skips the whole body by counting braces, so a 类 inside it is not registered. For { { } }
        // the count runs 1, 2, 1, 0 and stops at the last brace. An unclosed body runs to the end
        // and finishes the scan.
        int braces = 0;
        int j = brace;
        for (; j < count; ++j) {
            const Lexer::TokenType kind = m_tokens.at(j).type;
            if (kind == Lexer::LBrace) {
                ++braces;
            } else if (kind == Lexer::RBrace && --braces == 0) {
                break;
            }
        }
        i = j + 1;
    }
}

// Both are cleared together because m_varTypes holds class names, which would otherwise outlive
// the classes they refer to.
void Parser::resetUserClasses()
{
    m_registry.resetUserClasses();
    m_varTypes.clear();
}
