// Forms that parse but that no C++ program can take as they stand: numbers written with digits of
// another script or too large for a 64-bit integer, a "." with no member after it, a ?: whose
// operators are quoted texts, a counted loop whose counter is no variable, two functions that C++
// would see as one, a second handler of one event and a function inside another. Each is refused
// at its line, so the user never meets a C++ compiler message for them, nor a program that
// silently lacks a function.
#include "SemanticChecker.h"

#include "TreeWalk.h"
#include "TypeWords.h"

#include <algorithm>

namespace {

using Node = Parser::ASTNode;

// The digits of a number as the source wrote them; empty when all of them are ASCII.
QString asciiDigits(const QString &number)
{
    const auto foreign = [](QChar c) { return c.unicode() >= 0x80 && c.isDigit(); };
    if (std::none_of(number.cbegin(), number.cend(), foreign))
        return QString();
    QString ascii = number;
    for (QChar &c : ascii) {
        if (foreign(c))
            c = QChar(u'0' + c.digitValue());
    }
    return ascii;
}

// Whether decimal digits name a number above the largest 64-bit integer; a hexadecimal literal
// keeps its "0x" form only when its digits made no 64-bit number.
bool beyondInteger64(const QString &digits)
{
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        return true;
    int first = 0;
    while (first < digits.size() - 1 && digits.at(first) == QLatin1Char('0'))
        ++first;
    const QStringRef significant = digits.midRef(first);
    static const QString largest = QStringLiteral("9223372036854775807");
    return significant.size() > largest.size() ||
           (significant.size() == largest.size() && significant > largest);
}

// The C++ types of a function's parameters, in order, as the generator declares them: two
// functions of one name with the same list are one C++ function defined twice.
QString parameterTypesKey(const Node *function)
{
    QStringList types;
    for (const Node *child : function->children) {
        if (!child || child->type != Parser::Identifier)
            continue;
        const QString written = child->attribute(NodeAttribute::paramType);
        const TypeWords::Type type = TypeWords::typeOf(written, TypeWords::NarvoWord | TypeWords::CppType);
        if (type != TypeWords::Type::Unknown)
            types.append(TypeWords::generatedCppType(type));
        else if (written.isEmpty() || written == QLatin1String("auto"))
            types.append(TypeWords::generatedCppType(TypeWords::Type::Any));
        else
            types.append(written);
    }
    return types.join(QLatin1Char(','));
}

} // namespace

void SemanticChecker::checkNumberText(const Node *node, const QString &number, bool integer)
{
    if (number.isEmpty())
        return;
    const QString ascii = asciiDigits(number);
    if (!ascii.isEmpty()) {
        m_run.callErrors.add(
            lineMessage(lineOf(node), QStringLiteral("第 %1 行：数字 %2 含有全角或其他文字的数字，请改用半角数字：%3"), {number, ascii}));
        return;
    }
    if (integer && beyondInteger64(number))
        m_run.callErrors.add(lineMessage(lineOf(node), QStringLiteral("第 %1 行：整数 %2 超出整数的范围（-9223372036854775808 到 9223372036854775807）"), {number}));
}

void SemanticChecker::checkWrittenForm(const Node *node)
{
    switch (node->type) {
    case Parser::Literal:
    case Parser::Case: {
        const QString kind = node->attribute(NodeAttribute::literalType);
        if (kind == QLatin1String("int") || kind == QLatin1String("double"))
            checkNumberText(node, node->value, kind == QLatin1String("int"));
        break;
    }
    case Parser::VarDecl:
        checkNumberText(node, node->attribute(NodeAttribute::lengthHint), true);
        break;
    case Parser::Member:
        if (node->value.trimmed().isEmpty())
            m_run.callErrors.add(
                lineMessage(lineOf(node), QStringLiteral("第 %1 行：「%2」缺少成员名：“.”之后应写要访问的成员"), {dottedMemberName(node)}));
        break;
    case Parser::Loop:
        checkLoopCounter(node);
        break;
    case Parser::Ternary:
        if (node->attribute(NodeAttribute::quotedOperator) == NodeAttribute::trueValue)
            m_run.callErrors.add(lineMessage(lineOf(node), QStringLiteral("第 %1 行：三目运算符的 ? 和 : 不能写在引号里，应写作 条件 ? 值1 : 值2"), {}));
        break;
    default:
        break;
    }
}

// 循环 (i, 10), (i, 1, 10) and (i, 10, 1, -1) count with the variable written first; anything
// else there (循环 (10, i), a count written before its counter) leaves the loop without a counter.
void SemanticChecker::checkLoopCounter(const Node *node)
{
    struct CountedForm
    {
        const char *loopType;
        const char *message;
    };
    static const CountedForm forms[] = {
        {"count_var", "第 %1 行：两项的循环先写计数变量，再写次数：应写作 循环 (变量, 次数)，如 循环 (i, 10)"},
        {"range", "第 %1 行：三项的循环先写计数变量，再写起止值：应写作 循环 (变量, 起始, 结束)，如 循环 (i, 1, 10)"},
        {"range_step", "第 %1 行：四项的循环先写计数变量：应写作 循环 (变量, 起始, 结束, 步长)，如 循环 (i, 10, 1, -1)"},
    };
    const QString loopType = node->attribute(NodeAttribute::loopType);
    const Node *counter = node->children.isEmpty() ? nullptr : node->children.first();
    if (!counter || counter->type == Parser::Identifier || counter->type == Parser::Block)
        return;
    for (const CountedForm &form : forms) {
        if (loopType == QLatin1String(form.loopType))
            m_run.callErrors.add(lineMessage(lineOf(node), QString::fromUtf8(form.message), {}));
    }
}

void SemanticChecker::checkFunctionRedefinitions(const Node *root)
{
    // Overloads are kept apart by their parameter types; the first declaration of each list
    // stands. Functions declared at file scope only, in source order. An event function (a name
    // with a point) has no overloads: the generator keeps one handler per event, so a second one
    // of the same name would be dropped without a word.
    QHash<QString, const Node *> firstByTypes;
    QHash<QString, const Node *> firstHandler;
    for (const Node *function : root->children) {
        if (!function || function->type != Parser::FunctionDecl)
            continue;
        const QString name = function->value.trimmed();
        if (name.contains(QLatin1Char('.'))) {
            const Node *&first = firstHandler[name];
            if (!first)
                first = function;
            else
                m_run.functionErrors.add(lineMessage(lineOf(function), QStringLiteral("第 %1 行：事件函数 %2 重复定义（第 %3 行已定义）"), {name, QString::number(lineOf(first))}));
            continue;
        }
        const auto declarations = m_run.functionDecls.constFind(name);
        if (declarations == m_run.functionDecls.constEnd() || declarations->size() < 2)
            continue;
        const Node *&first = firstByTypes[name + QLatin1Char('\n') + parameterTypesKey(function)];
        if (!first) {
            first = function;
            continue;
        }
        m_run.functionErrors.add(
            lineMessage(lineOf(function), QStringLiteral("第 %1 行：函数 %2 重复定义（参数类型与第 %3 行的定义相同）"), {name, QString::number(lineOf(first))}));
    }
}

// Narvo has no nested functions: a function declared in a body (of a function or of a class's
// method) would never be generated. The first one of each body is reported.
void SemanticChecker::checkNestedFunctions(const Node *root)
{
    const auto checkBody = [this](const Node *outer) {
        visitTree(outer, [this, outer](const Node *node) {
            if (node == outer || node->type != Parser::FunctionDecl)
                return true;
            m_run.functionErrors.add(
                lineMessage(lineOf(node), QStringLiteral("第 %1 行：错误: 不能在函数内部定义函数 '%2'。请将函数定义移到外部。"), {node->value.trimmed()}));
            return false;
        });
    };
    for (const Node *declaration : root->children) {
        if (declaration && declaration->type == Parser::FunctionDecl)
            checkBody(declaration);
        if (!declaration || declaration->type != Parser::ClassDecl)
            continue;
        for (const Node *member : declaration->children) {
            if (member && member->type == Parser::FunctionDecl)
                checkBody(member);
        }
    }
}
