// The checks of operands that the translation cannot combine: a compound assignment whose target
// and value have no common operation, and an object written into an array literal. They know the
// type of a literal and of a name whose declaration states one; every other operand passes.
#include "SemanticChecker.h"

namespace {

using Node = Parser::ASTNode;
using Type = TypeWords::Type;

bool isArrayType(Type type)
{
    return type == Type::Array || type == Type::Array2D || type == Type::Array3D;
}

bool isNumberType(Type type)
{
    return type == Type::Integer || type == Type::Decimal || type == Type::Float;
}

const QStringList &compoundOperators()
{
    static const QStringList operators = {QStringLiteral("+="), QStringLiteral("-="), QStringLiteral("*="),
                                          QStringLiteral("/=")};
    return operators;
}

} // namespace

const SemanticChecker::Node *SemanticChecker::declarationOf(const QString &name) const
{
    const auto index = m_run.nameIndex.constFind(name);
    if (index != m_run.nameIndex.constEnd()) {
        const NameEntry &entry = m_run.names[size_t(index.value())];
        if (!entry.scopes.isEmpty())
            return entry.scopes.last().firstDeclaration;
    }
    return m_run.globalDeclarations.value(name);
}

SemanticChecker::OperandKind SemanticChecker::operandKind(const Node *operand)
{
    OperandKind kind;
    if (!operand)
        return kind;
    if (operand->type == Parser::Literal) {
        kind.type = TypeWords::typeOf(operand->attribute(NodeAttribute::literalType), TypeWords::LiteralKind);
        if (kind.type == Type::Nothing)
            kind.type = Type::Unknown;
        return kind;
    }
    if (operand->type != Parser::Identifier)
        return kind;
    const Node *declaration = declarationOf(operand->value.trimmed());
    if (!declaration)
        return kind;
    if (declaration->type == Parser::VarDecl) {
        if (declaration->attribute(NodeAttribute::isClassInstance) == NodeAttribute::trueValue)
            kind.className = declaration->attribute(NodeAttribute::className);
        else
            kind.type = TypeWords::typeOf(declaration->attribute(NodeAttribute::varType), TypeWords::CppType);
        return kind;
    }
    // A parameter: a type word, a class, or nothing, which makes it a value of any type.
    const QString paramType = declaration->attribute(NodeAttribute::paramType);
    kind.type = TypeWords::typeOf(paramType, TypeWords::NarvoWord | TypeWords::CppType);
    if (kind.type == Type::Unknown && findClass(paramType))
        kind.className = paramType;
    else if (kind.type == Type::Unknown && (paramType.isEmpty() || paramType == QLatin1String("auto")))
        kind.type = Type::Any;
    return kind;
}

void SemanticChecker::checkCompoundAssignment(const Node *assign)
{
    if (assign->children.size() < 2 || !compoundOperators().contains(assign->value))
        return;
    const Node *target = assign->children.at(0);
    if (!target || target->type != Parser::Identifier)
        return;
    const QString &op = assign->value;
    const QString name = target->value.trimmed();
    const OperandKind to = operandKind(target);
    const OperandKind from = operandKind(assign->children.at(1));
    const auto refuse = [&](const QString &pattern, const QStringList &values) {
        m_run.callErrors.add(lineMessage(lineOf(assign), pattern, values));
    };
    if (!to.className.isEmpty()) {
        refuse(QStringLiteral("第 %1 行：%2 是对象，不能做「%3」运算"), {name, op});
        return;
    }
    if (isArrayType(to.type)) {
        refuse(QStringLiteral("第 %1 行：数组 %2 不能做「%3」运算，请对其中的元素运算"), {name, op});
        return;
    }
    if (to.type == Type::Logical) {
        refuse(QStringLiteral("第 %1 行：逻辑 %2 只有真和假，不能做「%3」运算"), {name, op});
        return;
    }
    if (to.type == Type::Text && op != QLatin1String("+=")) {
        refuse(QStringLiteral("第 %1 行：文本 %2 只能用「+=」接上其他值，不能做「%3」运算"), {name, op});
        return;
    }
    if (to.type == Type::ByteArray && op != QLatin1String("+=")) {
        refuse(QStringLiteral("第 %1 行：字节集 %2 只能用「+=」接上另一个字节集，不能做「%3」运算"), {name, op});
        return;
    }
    // Objects and arrays combine with nothing; bytes only with bytes; text never makes a number.
    bool fits = true;
    if (!from.className.isEmpty() || isArrayType(from.type))
        fits = false;
    else if (to.type == Type::ByteArray || from.type == Type::ByteArray)
        fits = to.type == from.type || to.type == Type::Unknown || from.type == Type::Unknown;
    else if (isNumberType(to.type))
        fits = from.type != Type::Text;
    if (fits)
        return;
    const QString valueWord = from.className.isEmpty() ? TypeWords::word(from.type) : QStringLiteral("对象");
    const QString targetWord = to.type == Type::Unknown ? QStringLiteral("变量") : TypeWords::word(to.type);
    refuse(QStringLiteral("第 %1 行：%2 %3 不能与%4做「%5」运算"), {targetWord, name, valueWord, op});
}

void SemanticChecker::checkArrayLiteralElements(const Node *literal)
{
    for (const Node *element : literal->children) {
        QString object;
        if (element && element->type == Parser::Identifier && !operandKind(element).className.isEmpty()) {
            object = element->value.trimmed();
        } else if (element && element->type == Parser::Call && !element->children.isEmpty() && element->children.first()
                   && element->children.first()->type == Parser::Identifier) {
            const QString callee = element->children.first()->value.trimmed();
            if (!m_run.functionDecls.contains(callee) && findClass(callee))
                object = callee + QStringLiteral("(...)");
        }
        if (!object.isEmpty())
            m_run.callErrors.add(lineMessage(lineOf(element), QStringLiteral("第 %1 行：数组只能存放值（数字、文本、逻辑值），不能存放对象「%2」"), {object}));
    }
}
