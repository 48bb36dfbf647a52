#include "CodeGenerator.h"

#include "CallSite.h"
#include "CodeText.h"
#include "TranslationHelpers.h"

#include <QDebug>

#include <algorithm>
#include <limits>

// Expressions: one C++ expression per node, fully parenthesised where operators meet. The
// meaning of mixed operands ("+" on text, comparisons of NQ_Any) comes from the runtime's types
// and operators, so the translation stays textual.

namespace {

using Node = Parser::ASTNode;

// Prefix operators as written to their C++ form; "非" is the keyword spelling of "!".
struct UnaryForm
{
    const char *op;
    const char *cpp;
    bool negation; // wraps an operator operand in parentheses
};

const UnaryForm kUnaryForms[] = {
    {"!", "!", true},
    {"非", "!", true},
};

} // namespace

bool isDefaultControlName(const QString &name)
{
    static const QStringList words = {
        QStringLiteral("按钮"),     QStringLiteral("标签"),     QStringLiteral("文本框"),
        QStringLiteral("多行文本框"), QStringLiteral("富文本框"),   QStringLiteral("复选框"),
        QStringLiteral("单选按钮"),   QStringLiteral("下拉框"),   QStringLiteral("列表框"),
        QStringLiteral("分组框"),   QStringLiteral("进度条"),   QStringLiteral("滑块"),
        QStringLiteral("面板"),     QStringLiteral("选项卡"),   QStringLiteral("树形视图"),
        QStringLiteral("列表视图"),   QStringLiteral("表格视图"),
    };
    const QString normalized = nfkcForm(name.trimmed());
    for (const QString &word : words) {
        QString suffix;
        if (name.startsWith(word))
            suffix = name.mid(word.size());
        else if (normalized.startsWith(nfkcForm(word)))
            suffix = normalized.mid(nfkcForm(word).size());
        if (suffix.isEmpty())
            continue;
        const bool digits = std::all_of(suffix.cbegin(), suffix.cend(),
                                        [](QChar c) { return c.isDigit(); });
        if (digits)
            return true;
    }
    return false;
}

QString indentString(int level)
{
    return QString(qMax(level, 0) * 4, QLatin1Char(' '));
}

QString joinedCall(const QString &function, const QStringList &arguments)
{
    return function + QLatin1Char('(') + arguments.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString escapeLiteralText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '"': out += QLatin1String("\\\""); break;
        default: out += c; break;
        }
    }
    return out;
}

QString generateLiteral(const Parser::ASTNode *node)
{
    if (!node)
        return QString();
    if (nodeAttribute(node, QStringLiteral("literalType")) == QLatin1String("string"))
        return QStringLiteral("std::wstring(L\"") + escapeLiteralText(node->value) + QStringLiteral("\")");
    return node->value;
}

int faultLine(const Parser::ASTNode *node)
{
    if (!node)
        return 0;
    if (node->line > 0)
        return node->line;
    for (const Node *child : node->children) {
        if (const int line = faultLine(child))
            return line;
    }
    return 0;
}

bool containsCall(const Parser::ASTNode *node)
{
    if (!node)
        return false;
    if (node->type == Parser::Call)
        return true;
    for (const Node *child : node->children) {
        if (containsCall(child))
            return true;
    }
    return false;
}

namespace {

// Whether the node's operands are in the same number place as the node itself: arithmetic and a
// sign. A call's arguments, an index, a comparison's sides, a condition are places of their own.
bool keepsNumberPlace(const Parser::ASTNode *node)
{
    const QString &op = node->value;
    if (node->type == Parser::Binary)
        return op == QLatin1String("+") || op == QLatin1String("-") || op == QLatin1String("*") || op == QLatin1String("/")
               || op == QLatin1String("%");
    return node->type == Parser::Unary && (op == QLatin1String("-") || op == QLatin1String("+"))
           && nodeAttribute(node, QStringLiteral("postfix")) != QLatin1String("true");
}

} // namespace

QString CodeGenerator::generatePlaceExpression(const Parser::ASTNode *node, const QString &cppType)
{
    static const QStringList numberTypes = {QStringLiteral("intptr_t"), QStringLiteral("int"), QStringLiteral("long long"),
                                            QStringLiteral("double"),   QStringLiteral("float")};
    const QString type = cppType.trimmed();
    const QString outer = m_build.numberPlace;
    m_build.numberPlace = numberTypes.contains(type) || type.startsWith(QLatin1String("NQ_Plain<")) ? type : QString();
    const QString text = generateExpression(node);
    m_build.numberPlace = outer;
    return text;
}

QString CodeGenerator::generateExpression(const Parser::ASTNode *node)
{
    if (!node)
        return QString();
    if (!m_build.numberPlace.isEmpty() && !keepsNumberPlace(node)) {
        const QString outer = m_build.numberPlace;
        m_build.numberPlace.clear();
        const QString text = generateExpression(node);
        m_build.numberPlace = outer;
        return text;
    }
    switch (node->type) {
    case Parser::Binary: return generateBinary(node);
    case Parser::Unary: return generateUnary(node);
    case Parser::Ternary: return generateTernary(node);
    case Parser::Call: return generateCall(node);
    case Parser::Member: return generateMemberAccess(node);
    case Parser::Index:
        if (node->children.size() < 2)
            return QString();
        // Checked: an index outside the array stops the program at this line.
        return QStringLiteral("NQ_At(") + generateExpression(node->children.at(0)) + QStringLiteral(", ")
               + generateExpression(node->children.at(1)) + QStringLiteral(", ") + QString::number(userLine(faultLine(node)))
               + QLatin1Char(')');
    case Parser::Assign: return generateAssignment(node);
    case Parser::Identifier: return generateIdentifier(node);
    case Parser::Literal: return generateLiteral(node);
    case Parser::ArrayLiteral: return generateArrayLiteral(node);
    default: return QString();
    }
}

namespace {

bool isArithmetic(const QString &op)
{
    return op == QLatin1String("+") || op == QLatin1String("-") || op == QLatin1String("*") || op == QLatin1String("/")
           || op == QLatin1String("%");
}

bool isNegation(const Node *node)
{
    return node && node->type == Parser::Unary && node->value == QLatin1String("-") && node->children.size() == 1
           && nodeAttribute(node, QStringLiteral("postfix")) != QLatin1String("true");
}

} // namespace

bool isIntLiteral(const Node *node)
{
    if (isNegation(node))
        node = node->children.at(0);
    if (!node || node->type != Parser::Literal || nodeAttribute(node, QStringLiteral("literalType")) != QLatin1String("int"))
        return false;
    bool ok = false;
    const qlonglong value = node->value.toLongLong(&ok);
    return ok && value <= std::numeric_limits<int>::max();
}

namespace {

// Integer literals and arithmetic on them only: what C++ computes in int. The look goes a few
// levels down only, so that a long chain costs no more than a short one: deeper down, its own
// parts are widened, and C++ computes everything above them in their type.
bool isIntLiteralArithmetic(const Node *node, int levels = 8)
{
    if (isIntLiteral(node))
        return true;
    if (levels == 0)
        return false;
    if (isNegation(node))
        return isIntLiteralArithmetic(node->children.at(0), levels - 1);
    return node && node->type == Parser::Binary && node->children.size() == 2 && isArithmetic(node->value)
           && isIntLiteralArithmetic(node->children.at(0), levels - 1)
           && isIntLiteralArithmetic(node->children.at(1), levels - 1);
}

} // namespace

QString CodeGenerator::generateBinary(const Parser::ASTNode *node)
{
    if (node->children.size() < 2)
        return QString();
    const QString op = node->value;
    // Arithmetic on integer literals computes as on 整数 variables holding them (64 bits in a
    // 64-bit program), not in C++'s int: 1000000 * 1000000 is 1000000000000. With any other
    // operand C++ already computes in that operand's type.
    const bool widened = isIntLiteralArithmetic(node);
    const auto operand = [this, widened](const Node *child) {
        const QString text = generateExpression(child);
        return widened && isIntLiteral(child) ? QStringLiteral("intptr_t(") + text + QLatin1Char(')') : text;
    };
    const QString left = operand(node->children.at(0));
    const QString right = operand(node->children.at(1));
    // A number and a 通用 value added where a number is wanted stop on text (NQ_NumberSum).
    if (op == QLatin1String("+") && !m_build.numberPlace.isEmpty()
        && (holdsAnyValue(node->children.at(0)) || holdsAnyValue(node->children.at(1))))
        return QStringLiteral("NQ_NumberSum<") + m_build.numberPlace + QStringLiteral(">(") + left + QStringLiteral(", ")
               + right + QStringLiteral(", ") + QString::number(userLine(faultLine(node))) + QLatin1Char(')');
    // Integer division and remainder by zero stop the program at this line.
    const char *checked = op == QLatin1String("/") ? "NQ_Div(" : op == QLatin1String("%") ? "NQ_Rem(" : nullptr;
    if (checked)
        return QLatin1String(checked) + left + QStringLiteral(", ") + right + QStringLiteral(", ")
               + QString::number(userLine(faultLine(node))) + QLatin1Char(')');
    return QLatin1Char('(') + left + QLatin1Char(' ') + op + QLatin1Char(' ') + right + QLatin1Char(')');
}

QString CodeGenerator::generateUnary(const Parser::ASTNode *node)
{
    if (node->children.isEmpty())
        return QString();
    const Node *operand = node->children.at(0);
    const QString x = generateExpression(operand);
    if (nodeAttribute(node, QStringLiteral("postfix")) == QLatin1String("true"))
        return x + node->value;
    for (const UnaryForm &form : kUnaryForms) {
        if (node->value != QString::fromUtf8(form.op))
            continue;
        const QString op = QString::fromUtf8(form.cpp);
        const bool wrap = form.negation && operand
                          && (operand->type == Parser::Binary || operand->type == Parser::Ternary
                              || operand->type == Parser::Assign);
        return wrap ? op + QLatin1Char('(') + x + QLatin1Char(')') : op + x;
    }
    // "-" before "-x" would read as the decrement operator.
    if ((node->value == QLatin1String("-") || node->value == QLatin1String("+"))
        && (x.startsWith(QLatin1Char('-')) || x.startsWith(QLatin1Char('+'))))
        return node->value + QLatin1Char('(') + x + QLatin1Char(')');
    return node->value + x;
}

int CodeGenerator::userLine(int line) const
{
    const auto origin = m_sourceLineMap.constFind(line);
    return origin != m_sourceLineMap.constEnd() ? origin->line : line;
}

QString CodeGenerator::generateTernary(const Parser::ASTNode *node)
{
    if (node->children.size() < 3)
        return QString();
    return QLatin1Char('(') + generateExpression(node->children.at(0)) + QStringLiteral(" ? ")
           + generateExpression(node->children.at(1)) + QStringLiteral(" : ") + generateExpression(node->children.at(2))
           + QLatin1Char(')');
}

QString CodeGenerator::generateIdentifier(const Parser::ASTNode *node)
{
    const QString raw = node->value;
    const QString norm = nfkcForm(raw.trimmed());

    if (!m_build.currentClassMembers.isEmpty() && (m_build.currentClassMembers.contains(raw) || m_build.currentClassMembers.contains(norm)))
        return mangleIdentifier(raw);

    const bool defaultControlName = isDefaultControlName(raw);
    if (defaultControlName && !m_build.controlHandles.contains(raw) && !m_build.controlHandles.contains(norm))
        qDebug().noquote() << QStringLiteral("[组件 ID] 疑似纯数字后缀的控件名「%1」，请确认设计器命名是否与脚本一致。").arg(raw);

    for (const QString &key : {raw, norm}) {
        const auto handle = m_build.controlHandles.constFind(key);
        if (handle != m_build.controlHandles.constEnd())
            return handle.value();
    }
    const QString mainWindow = QStringLiteral("主窗口");
    if ((norm == nfkcForm(mainWindow) || raw == mainWindow) && m_build.controlHandles.contains(mainWindow))
        return m_build.controlHandles.value(mainWindow);
    // A variable or parameter of the user's shadows a command of its name, as a user function does.
    if (m_build.userNames.contains(raw.trimmed()) || m_build.userNames.contains(norm))
        return mangleIdentifier(raw);
    for (const QString &key : {raw, norm}) {
        const auto builtin = m_builtinNames.constFind(key);
        if (builtin != m_builtinNames.constEnd())
            return builtin.value();
    }
    if (defaultControlName) {
        const QString handle = hwndVariableName(mangleIdentifier(raw));
        m_build.implicitHandles.insert(handle);
        return handle;
    }
    return mangleIdentifier(raw);
}

namespace {

// How deep array literals nest inside this one: 1 for a flat literal.
int literalDepth(const Parser::ASTNode *node)
{
    int deepest = 0;
    for (const Parser::ASTNode *child : node->children) {
        if (child && child->type == Parser::ArrayLiteral)
            deepest = std::max(deepest, literalDepth(child));
    }
    return deepest + 1;
}

} // namespace

// A literal is written as a vector as deep as its deepest nesting, so that a two- or
// three-dimensional literal initialises its array type; an element that is not itself a literal
// where rows are expected becomes a row of one.
QString CodeGenerator::generateArrayLiteral(const Parser::ASTNode *node)
{
    if (!node)
        return QStringLiteral("std::vector<NQ_Any>{}");
    return nestedArrayLiteral(node, literalDepth(node));
}

QString CodeGenerator::nestedArrayLiteral(const Parser::ASTNode *node, int depth)
{
    const auto vectorType = [](int levels) {
        QString type = QStringLiteral("NQ_Any");
        for (int level = 0; level < levels; ++level)
            type = QStringLiteral("std::vector<") + type + QLatin1Char('>');
        return type;
    };
    QStringList elements;
    for (const Node *child : node->children) {
        if (child && child->type == Parser::ArrayLiteral && depth > 1) {
            elements.append(nestedArrayLiteral(child, depth - 1));
            continue;
        }
        QString element = QStringLiteral("NQ_Any(") + generateExpression(child) + QLatin1Char(')');
        for (int level = 1; level < depth; ++level)
            element = vectorType(level) + QLatin1Char('{') + element + QLatin1Char('}');
        elements.append(element);
    }
    return vectorType(depth) + QLatin1Char('{') + elements.join(QStringLiteral(", ")) + QLatin1Char('}');
}
