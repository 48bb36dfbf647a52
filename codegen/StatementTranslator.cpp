#include "CodeGenerator.h"

#include "CodeText.h"
#include "TranslationHelpers.h"
#include "TreeWalk.h"

#include <algorithm>

// Statements: each starts with the indentation of its level and ends with a newline; nested
// bodies one level deeper, closing braces at the statement's own level.

namespace {

using Node = Parser::ASTNode;

const Node *childAt(const Node *node, int index)
{
    return index < node->children.size() ? node->children.at(index) : nullptr;
}

bool isBlock(const Node *node)
{
    return node && node->type == Parser::Block;
}

// The counter of a counted loop: "_i" unless the child names a variable.
QString counterName(const Node *counter)
{
    return counter && counter->type == Parser::Identifier ? mangleIdentifier(counter->value) : QStringLiteral("_i");
}

const QString kSwitchValue = QStringLiteral("_switch_val");

// The line of a statement; for one that the parser gave none (否则如果, 当), that of the first node
// below it with one: its condition's, or the line of its block's "{".
int lineIn(const Node *node)
{
    int line = 0;
    visitTree(node, [&line](const Node *next) {
        line = next->line;
        return line <= 0;
    });
    return std::max(line, 0);
}

bool isStatement(const Node *node)
{
    switch (node->type) {
    case Parser::VarDecl: case Parser::If: case Parser::Switch: case Parser::While: case Parser::Loop:
    case Parser::ForEach: case Parser::Return: case Parser::ExprStmt:
        return true;
    default:
        return false;
    }
}

// Whether a statement inside the statement's bodies (its blocks, else-if branches and cases)
// stands on the given line.
bool bodyOnLine(const Node *statement, int line)
{
    bool found = false;
    for (const Node *child : statement->children) {
        if (!child
            || (child->type != Parser::Block && child->type != Parser::If && child->type != Parser::Case
                && child->type != Parser::Default))
            continue;
        visitTree(child, [&](const Node *node) {
            found = node != child && node->line == line && isStatement(node);
            return !found;
        });
        if (found)
            break;
    }
    return found;
}

// The head of a compound statement, its opening line ended by its Narvo line. A breakpoint of
// that line stops before the head, unless the head spans several C++ lines (the stop would land
// inside it) or a statement of its body shares the Narvo line (which stops there itself).
QString markedHead(const QString &head, const Node *statement, int line)
{
    if (line <= 0)
        return head + QLatin1Char('\n');
    const bool breakable = !head.contains(QLatin1Char('\n')) && !bodyOnLine(statement, line);
    return head + QLatin1Char(' ') + (breakable ? lineMarker() : errorLineMarker()) + QString::number(line)
           + QLatin1Char('\n');
}

// A line that continues a chain (an else-if, a case): no statement may stand before it, so it is
// marked for the mapping of compiler errors only.
QString chainedHead(const QString &head, int line)
{
    return line > 0 ? head + QLatin1Char(' ') + errorLineMarker() + QString::number(line) + QLatin1Char('\n')
                    : head + QLatin1Char('\n');
}

} // namespace

QString CodeGenerator::generateBlock(const Parser::ASTNode *node, int level)
{
    QString text;
    if (!node)
        return text;
    // A variable stands for itself from its declaration to the end of its block; before and after
    // it, its name may still be a command's (换行符 used before a block that declares 换行符).
    const QSet<QString> outerNames = m_build.userNames;
    const QSet<QString> outerAnyNames = m_build.anyNames;
    for (const Node *child : node->children) {
        text += generateStatement(child, level);
        if (!child || child->type != Parser::VarDecl)
            continue;
        addUserName(&m_build.userNames, child->value);
        QSet<QString> names;
        addUserName(&names, child->value);
        if (nodeAttribute(child, QStringLiteral("varType")) == QLatin1String("NQ_Any"))
            m_build.anyNames += names;
        else
            m_build.anyNames -= names;
    }
    m_build.userNames = outerNames;
    m_build.anyNames = outerAnyNames;
    return text;
}

QString CodeGenerator::generateStatement(const Parser::ASTNode *node, int level)
{
    if (!node)
        return QString();
    const QString indent = indentString(level);
    QString text;
    switch (node->type) {
    case Parser::VarDecl: text = generateVariableDeclaration(node, level); break;
    case Parser::Block: text = generateBlock(node, level); break;
    case Parser::If: text = generateIf(node, level); break;
    case Parser::Switch: text = generateSwitch(node, level); break;
    case Parser::While: text = generateWhile(node, level); break;
    case Parser::Loop: text = generateLoop(node, level); break;
    case Parser::ForEach: text = generateForEach(node, level); break;
    case Parser::Return:
        text = indent + QStringLiteral("return");
        if (!node->children.isEmpty()) {
            const Node *value = node->children.at(0);
            text += QLatin1Char(' ') + valueForPlace(value, generatePlaceExpression(value, m_build.currentResultType), m_build.currentResultType);
        }
        text += QStringLiteral(";\n");
        break;
    case Parser::Break: text = indent + QStringLiteral("break;\n"); break;
    case Parser::Continue: text = indent + QStringLiteral("continue;\n"); break;
    case Parser::ExprStmt:
        if (!node->children.isEmpty())
            text = indent + generateExpression(node->children.at(0)) + QStringLiteral(";\n");
        break;
    default: break;
    }

    // The build maps C++ lines back to Narvo lines through this marker on the statement's last line.
    const bool marked = node->type == Parser::VarDecl || node->type == Parser::Return || node->type == Parser::ExprStmt;
    if (marked && node->line > 0 && !text.isEmpty()) {
        const int newline = text.lastIndexOf(QLatin1Char('\n'));
        if (newline > 0)
            text.insert(newline, QLatin1Char(' ') + lineMarker() + QString::number(node->line));
    }
    return text;
}

QString CodeGenerator::generateIf(const Parser::ASTNode *node, int level)
{
    const QString indent = indentString(level);
    QString text = markedHead(indent + QStringLiteral("if (") + generateExpression(childAt(node, 0)) + QStringLiteral(") {"),
                              node, node->line);
    text += generateBlock(childAt(node, 1), level + 1);
    text += indent + QLatin1Char('}');
    for (int i = 2; i < node->children.size(); ++i) {
        const Node *clause = node->children.at(i);
        if (!clause)
            continue;
        if (nodeAttribute(clause, QStringLiteral("isElse")) == QLatin1String("true")) {
            text += QStringLiteral(" else {\n") + generateBlock(clause, level + 1) + indent + QLatin1Char('}');
        } else if (clause->type == Parser::If) {
            const int line = lineIn(clause);
            text += chainedHead(QStringLiteral(" else if (") + generateExpression(childAt(clause, 0)) + QStringLiteral(") {"), line)
                    + generateBlock(childAt(clause, 1), level + 1) + indent + QLatin1Char('}');
        }
    }
    return text + QLatin1Char('\n');
}

QString CodeGenerator::generateWhile(const Parser::ASTNode *node, int level)
{
    const QString indent = indentString(level);
    const int line = lineIn(node);
    return markedHead(indent + QStringLiteral("while (") + generateExpression(childAt(node, 0)) + QStringLiteral(") {"), node, line)
           + generateBlock(childAt(node, 1), level + 1) + indent + QStringLiteral("}\n");
}

QString CodeGenerator::generateLoop(const Parser::ASTNode *node, int level)
{
    const QString indent = indentString(level);
    const QString loopType = nodeAttribute(node, QStringLiteral("loopType"), QStringLiteral("count"));
    const auto expressionOr = [this, node](int index, const QString &fallback) {
        const Node *child = childAt(node, index);
        return child ? generateExpression(child) : fallback;
    };
    const QString close = indent + QStringLiteral("}\n");

    if (loopType == QLatin1String("c_style")) {
        // The parser keeps each part in its place, a null entry for an empty one: init,
        // condition, step, then the body.
        const Node *init = childAt(node, 0);
        const QSet<QString> outerNames = m_build.userNames;
        QString initText;
        if (init && init->type == Parser::VarDecl) {
            initText = variableTypePart(nodeAttribute(init, QStringLiteral("varType"), QStringLiteral("auto")))
                       + mangleIdentifier(init->value);
            if (!init->children.isEmpty())
                initText += QStringLiteral(" = ") + generateExpression(init->children.at(0));
            addUserName(&m_build.userNames, init->value);
        } else {
            initText = generateExpression(init);
        }
        QString text = markedHead(indent + QStringLiteral("for (") + initText + QStringLiteral("; ")
                                      + generateExpression(childAt(node, 1)) + QStringLiteral("; ")
                                      + generateExpression(childAt(node, 2)) + QStringLiteral(") {"),
                                  node, node->line);
        if (isBlock(childAt(node, 3)))
            text += generateBlock(childAt(node, 3), level + 1);
        m_build.userNames = outerNames;
        return text + close;
    }
    if (loopType == QLatin1String("count_var")) {
        // 循环 (i, N): the parser keeps the source order, counter first. The counter starts at 0,
        // as the loop without one does: a loop told to run N times runs N times also when an
        // earlier loop left the variable elsewhere. It goes up in the loop's step, so that 继续
        // moves on to the next count instead of repeating this one, and holds the count after it.
        const QString i = counterName(childAt(node, 0));
        return markedHead(indent + QStringLiteral("for (") + i + QStringLiteral(" = 0; ") + i + QStringLiteral(" < ")
                              + expressionOr(1, QStringLiteral("0")) + QStringLiteral("; ") + i + QStringLiteral(" = ") + i
                              + QStringLiteral(" + 1) {"),
                          node, node->line)
               + generateBlock(childAt(node, 2), level + 1) + close;
    }
    if (loopType == QLatin1String("range") || loopType == QLatin1String("range_step")) {
        const bool stepped = loopType == QLatin1String("range_step");
        const QString i = counterName(childAt(node, 0));
        const QString step = stepped ? expressionOr(3, QStringLiteral("1")) : QStringLiteral("1");
        const QString end = expressionOr(2, QStringLiteral("0"));
        // A loop that steps down runs while the counter is above the end: with "<" it would never
        // run. A step whose sign is not written decides at run time.
        QString condition = i + QStringLiteral(" < ") + end;
        if (stepped) {
            const Parser::ASTNode *stepNode = childAt(node, 3);
            const bool negative = stepNode && stepNode->type == Parser::Unary && stepNode->value == QLatin1String("-")
                                  && stepNode->children.size() == 1 && stepNode->children.at(0)
                                  && stepNode->children.at(0)->type == Parser::Literal;
            if (negative)
                condition = i + QStringLiteral(" > ") + end;
            else if (stepNode && stepNode->type != Parser::Literal)
                condition = QStringLiteral("((") + step + QStringLiteral(") < 0 ? ") + i + QStringLiteral(" > ") + end
                            + QStringLiteral(" : ") + i + QStringLiteral(" < ") + end + QStringLiteral(")");
        }
        return markedHead(indent + QStringLiteral("for (") + i + QStringLiteral(" = ") + expressionOr(1, QStringLiteral("0"))
                              + QStringLiteral("; ") + condition + QStringLiteral("; ") + i + QStringLiteral(" = ") + i
                              + QStringLiteral(" + ") + step + QStringLiteral(") {"),
                          node, node->line)
               + generateBlock(childAt(node, stepped ? 4 : 3), level + 1) + close;
    }
    // "count", also the form of a loop without a known type.
    QString text = markedHead(indent + QStringLiteral("for (int _n = 0; _n < ") + expressionOr(0, QString())
                                  + QStringLiteral("; _n = _n + 1) {"),
                              node, node->line);
    if (!node->children.isEmpty() && isBlock(node->children.last()))
        text += generateBlock(node->children.last(), level + 1);
    return text + close;
}

// The selector is kept in a variable of a block of its own, so that two 选择 in one body do not
// declare it twice.
QString CodeGenerator::generateSwitch(const Parser::ASTNode *node, int level)
{
    if (node->children.isEmpty())
        return QString();
    const QString outer = indentString(level);
    ++level;
    const QString indent = indentString(level);
    QString text = outer + QStringLiteral("{\n")
                   + markedHead(indent + QStringLiteral("auto ") + kSwitchValue + QStringLiteral(" = ")
                                    + generateExpression(node->children.at(0)) + QLatin1Char(';'),
                                node, node->line);
    bool anyCase = false;
    bool anyDefault = false;
    QString defaultBody;
    for (int i = 1; i < node->children.size(); ++i) {
        const Node *clause = node->children.at(i);
        if (!clause)
            continue;
        if (clause->type == Parser::Default) {
            anyDefault = true;
            defaultBody = generateBlock(childAt(clause, 0), level + 1);
        } else if (clause->type == Parser::Case) {
            // A number or text case is its written value; any other is its expression, kept
            // before the body. Case texts are literals like any other: a quote or backslash in
            // one stays inside it.
            const Node *expression = childAt(clause, 0);
            const bool written = !expression || isBlock(expression);
            QString value;
            if (!written)
                value = generateExpression(expression);
            else if (nodeAttribute(clause, QStringLiteral("literalType")) == QLatin1String("string"))
                value = QStringLiteral("std::wstring(L\"") + escapeLiteralText(clause->value) + QStringLiteral("\")");
            else
                value = clause->value;
            text += chainedHead(indent + (anyCase ? QStringLiteral("} else if (") : QStringLiteral("if (")) + kSwitchValue
                                    + QStringLiteral(" == ") + value + QStringLiteral(") {"),
                                clause->line);
            text += generateBlock(childAt(clause, written ? 0 : 1), level + 1);
            anyCase = true;
        }
    }
    if (anyDefault)
        text += indent + (anyCase ? QStringLiteral("} else {\n") : QStringLiteral("{\n")) + defaultBody;
    if (anyCase || anyDefault)
        text += indent + QStringLiteral("}\n");
    return text + outer + QStringLiteral("}\n");
}

// The array expression is evaluated once, into a reference that lives for the loop (a temporary
// result is kept alive by it); its length is read again on every iteration, as the body may
// change the array. The name carries the level, so a nested loop has its own. An index or
// element name that is a variable in scope is that variable, assigned by the loop, so it keeps
// its value after the loop (the array's length and the last element after a full one); a name
// that nothing declares is the loop's own variable, known in its body only.
QString CodeGenerator::generateForEach(const Parser::ASTNode *node, int level)
{
    if (node->children.isEmpty())
        return QString();
    const QString indent = indentString(level);
    const QString inner = indentString(level + 1);
    const QString indexName = nodeAttribute(node, QStringLiteral("indexVar")).trimmed();
    const QString elementName = nodeAttribute(node, QStringLiteral("elementVar")).trimmed();
    const auto declared = [this](const QString &name) {
        return !name.isEmpty() && !m_build.eachOwnNames.contains(name)
               && (m_build.userNames.contains(name) || m_build.currentClassMembers.contains(name));
    };
    const bool userIndex = declared(indexName);
    const bool userElement = declared(elementName);
    const QString index = mangleIdentifier(indexName.isEmpty() ? QStringLiteral("_idx") : indexName);
    const QString element = mangleIdentifier(elementName.isEmpty() ? QStringLiteral("_elem") : elementName);
    const QString array = QStringLiteral("_nq_each") + QString::number(level);
    // A user's index may be of any number type, 通用 too: the runtime reads it as an integer.
    const QString position = userIndex ? QStringLiteral("NQ_As<intptr_t>(") + index + QLatin1Char(')') : index;
    const QString item = QStringLiteral("NQ_ArrayGet(") + array + QStringLiteral(", ") + position + QLatin1Char(')');
    QString text = indent + QStringLiteral("{\n");
    text += markedHead(inner + QStringLiteral("auto &&") + array + QStringLiteral(" = ")
                           + generateExpression(node->children.at(0)) + QLatin1Char(';'),
                       node, node->line);
    text += inner + QStringLiteral("for (") + (userIndex ? QString() : QStringLiteral("intptr_t ")) + index
            + QStringLiteral(" = 0; ") + position + QStringLiteral(" < NQ_ArrayLen(") + array + QStringLiteral("); ++")
            + index + QStringLiteral(") {\n");
    text += indentString(level + 2)
            + (userElement ? element + QStringLiteral(" = NQ_As<NQ_Plain<decltype(") + element + QStringLiteral(")>>(")
                                 + item + QLatin1Char(')')
                           : QStringLiteral("auto ") + element + QStringLiteral(" = ") + item)
            + QStringLiteral(";\n");
    const QSet<QString> outerNames = m_build.userNames;
    const QSet<QString> outerOwnNames = m_build.eachOwnNames;
    const QStringList outerElements = m_build.eachElements;
    // The loop's own element holds a value of any type.
    if (!userElement && !elementName.isEmpty())
        m_build.eachElements.append(elementName);
    for (const auto &[name, user] : {std::pair<QString, bool>{indexName, userIndex}, {elementName, userElement}}) {
        if (user)
            continue;
        addUserName(&m_build.userNames, name);
        addUserName(&m_build.eachOwnNames, name);
    }
    text += generateBlock(childAt(node, 1), level + 2);
    m_build.userNames = outerNames;
    m_build.eachOwnNames = outerOwnNames;
    m_build.eachElements = outerElements;
    text += inner + QStringLiteral("}\n") + indent + QStringLiteral("}\n");
    return text;
}
