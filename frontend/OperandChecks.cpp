// The checks of operands that the translation cannot combine: a compound assignment (or a = a + b)
// whose target and value have no common operation, an object put into an array or taken out of
// one, and a declaration whose initialiser reads the name it declares. They know the
// type of a literal, of a name whose declaration states one, of a call whose function, command or
// method states its result, of a property of an object of a known class and of the operators over
// these; an operand whose type they cannot see passes.
#include "SemanticChecker.h"
#include "TreeWalk.h"

#include <vector>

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

} // namespace

SemanticChecker::NameDeclaration SemanticChecker::declarationOf(const QString &name)
{
    NameDeclaration found;
    const auto index = m_run.nameIndex.constFind(name);
    if (index != m_run.nameIndex.constEnd()) {
        const NameEntry &entry = m_run.names[size_t(index.value())];
        if (!entry.scopes.isEmpty()) {
            found.node = entry.scopes.last().firstDeclaration;
            return found;
        }
    }
    // Inside a method a property of its class is the struct's own member, which C++ finds before
    // a global of the same name.
    if (const Parser::ClassInfo *info = m_run.methodClass.isEmpty() ? nullptr : findClass(m_run.methodClass)) {
        const QString key = memberKey(*info, name);
        const auto property = info->properties.constFind(key);
        if (!key.isEmpty() && property != info->properties.constEnd()) {
            found.propertyType = property->type;
            found.property = true;
            return found;
        }
    }
    found.node = m_run.globalDeclarations.value(name);
    return found;
}

QString SemanticChecker::classMemberKey(const Node *member, const Parser::ClassInfo **info)
{
    *info = nullptr;
    if (member->children.isEmpty())
        return QString();
    QString className = member->attribute(NodeAttribute::className);
    if (className.isEmpty())
        className = operandKind(member->children.first()).className;
    *info = className.isEmpty() ? nullptr : findClass(className);
    return *info ? memberKey(**info, member->value.trimmed()) : QString();
}

SemanticChecker::OperandKind SemanticChecker::operandKind(const Node *operand)
{
    OperandKind kind;
    if (!operand)
        return kind;
    // A type word as the tree writes it: a Narvo word or the parser's C++ type, else a class.
    const auto typed = [this](const QString &word) {
        OperandKind result;
        result.type = TypeWords::typeOf(word, TypeWords::NarvoWord | TypeWords::CppType);
        if (result.type == Type::Nothing)
            result.type = Type::Unknown;
        if (result.type == Type::Unknown && !word.isEmpty() && findClass(word))
            result.className = word;
        return result;
    };
    switch (operand->type) {
    case Parser::Literal:
        kind.type = TypeWords::typeOf(operand->attribute(NodeAttribute::literalType), TypeWords::LiteralKind);
        if (kind.type == Type::Nothing)
            kind.type = Type::Unknown;
        return kind;
    case Parser::Identifier: {
        const NameDeclaration found = declarationOf(operand->value.trimmed());
        if (found.property)
            return typed(found.propertyType);
        const Node *declaration = found.node;
        if (!declaration)
            return kind;
        if (declaration->type == Parser::VarDecl) {
            if (declaration->attribute(NodeAttribute::isClassInstance) == NodeAttribute::trueValue) {
                kind.className = declaration->attribute(NodeAttribute::className);
                return kind;
            }
            kind.type = TypeWords::typeOf(declaration->attribute(NodeAttribute::varType), TypeWords::CppType);
            // A 变量 is declared "auto": it holds what its initialiser gives, read where it is
            // declared (rememberDeclaredKind). An initialiser that names its own variable
            // (变量 v = v + 1) says nothing of it.
            const Node *initializer = declaration->children.isEmpty() ? nullptr : declaration->children.first();
            const auto remembered = m_run.declaredKinds.constFind(declaration);
            if (remembered != m_run.declaredKinds.constEnd())
                return *remembered;
            if (kind.type == Type::Unknown && initializer && !m_run.resolvingInitializers.contains(declaration)) {
                m_run.resolvingInitializers.insert(declaration);
                kind = operandKind(initializer);
                m_run.resolvingInitializers.remove(declaration);
            }
            return kind;
        }
        // A parameter: a type word, a class, or nothing, which makes it a value of any type or,
        // when the body uses it as one, an array.
        if (m_run.arrayParameterNodes.contains(declaration)) {
            kind.type = Type::Array;
            return kind;
        }
        const QString paramType = declaration->attribute(NodeAttribute::paramType);
        kind = typed(paramType);
        if (kind.type == Type::Unknown && kind.className.isEmpty() && (paramType.isEmpty() || paramType == QLatin1String("auto")))
            kind.type = Type::Any;
        return kind;
    }
    case Parser::ArrayLiteral:
        kind.type = arrayLiteralDepth(operand) > 1 ? Type::Array2D : Type::Array;
        return kind;
    case Parser::Index:
        // An element of an array is a value of any type.
        if (!operand->children.isEmpty() && namesArray(operand->children.first()))
            kind.type = Type::Any;
        return kind;
    case Parser::Member: {
        // A property of an object of a known class.
        const Parser::ClassInfo *info = nullptr;
        const QString key = classMemberKey(operand, &info);
        return info && info->properties.contains(key) ? typed(info->properties.value(key).type) : kind;
    }
    case Parser::Call: {
        const Node *callee = operand->children.isEmpty() ? nullptr : operand->children.first();
        if (callee && callee->type == Parser::Identifier) {
            const QString name = callee->value.trimmed();
            if (m_run.functionDecls.contains(name))
                return typed(functionShape(name).function->attribute(NodeAttribute::returnType));
            const CommandSyntax command = lookupBuiltinCommand(m_run.commandLookup, name);
            return command.name.isEmpty() ? kind : typed(m_context.builtinCommands().resultType(command.name));
        }
        if (callee && callee->type == Parser::Member) {
            // A method of an object of a known class.
            const Parser::ClassInfo *info = nullptr;
            const QString key = classMemberKey(callee, &info);
            if (info && info->methods.contains(key))
                return typed(info->methods.value(key).type);
        }
        return kind;
    }
    case Parser::Binary: {
        static const QStringList truths = {QStringLiteral("=="), QStringLiteral("!="), QStringLiteral("<"), QStringLiteral(">"),
                                           QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("&&"), QStringLiteral("||")};
        if (truths.contains(operand->value)) {
            kind.type = Type::Logical;
            return kind;
        }
        if (operand->children.size() < 2)
            return kind;
        const OperandKind left = operandKind(operand->children.at(0));
        const OperandKind right = operandKind(operand->children.at(1));
        const auto either = [&](Type type) { return left.type == type || right.type == type; };
        const auto numeric = [](Type type) { return isNumberType(type) || type == Type::Logical; };
        if (operand->value == QLatin1String("+") && either(Type::Text))
            kind.type = Type::Text;
        else if (left.type == Type::ByteArray && right.type == Type::ByteArray && operand->value == QLatin1String("+"))
            kind.type = Type::ByteArray;
        else if (numeric(left.type) && numeric(right.type))
            kind.type = either(Type::Decimal) || either(Type::Float) ? Type::Decimal : Type::Integer;
        else if (either(Type::Any) && (numeric(left.type) || numeric(right.type) || left.type == right.type))
            kind.type = Type::Any;
        return kind;
    }
    case Parser::Unary:
        if (operand->value == QLatin1String("!") || operand->value == QStringLiteral("非"))
            kind.type = Type::Logical;
        else if (!operand->children.isEmpty())
            kind = operandKind(operand->children.first());
        return kind;
    case Parser::Ternary:
        if (operand->children.size() == 3) {
            const OperandKind first = operandKind(operand->children.at(1));
            const OperandKind second = operandKind(operand->children.at(2));
            if (first.type == second.type && first.className == second.className)
                kind = first;
        }
        return kind;
    default:
        return kind;
    }
}

void SemanticChecker::checkCompoundAssignment(const Node *assign)
{
    QString op;
    const Node *value = selfUpdateOperand(assign, &op);
    if (!value)
        return;
    const Node *target = assign->children.at(0);
    const QString name = target->value.trimmed();
    const OperandKind to = operandKind(target);
    const OperandKind from = operandKind(value);
    // a = a + b is refused as a += b is, under the operator written.
    if (assign->value == QLatin1String("="))
        op.chop(1);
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
    if (to.type == Type::Text && !op.startsWith(QLatin1Char('+'))) {
        refuse(QStringLiteral("第 %1 行：文本 %2 只能用「+=」接上其他值，不能做「%3」运算"), {name, op});
        return;
    }
    if (to.type == Type::ByteArray && !op.startsWith(QLatin1Char('+'))) {
        refuse(QStringLiteral("第 %1 行：字节集 %2 只能用「+=」接上另一个字节集，不能做「%3」运算"), {name, op});
        return;
    }
    // Objects and arrays combine with nothing; bytes only with bytes; text never makes a number
    // or a truth value. A truth value takes numbers as a = a + b does (假 += 1 is 真).
    // Bytes take only a value known to be bytes, or a call or a member whose result the checks
    // cannot see.
    bool fits = true;
    if (!from.className.isEmpty() || isArrayType(from.type))
        fits = false;
    else if (to.type == Type::ByteArray)
        fits = from.type == Type::ByteArray
            || (from.type == Type::Unknown && value && (value->type == Parser::Call || value->type == Parser::Member));
    else if (from.type == Type::ByteArray)
        fits = to.type == Type::Unknown;
    else if (isNumberType(to.type) || to.type == Type::Logical)
        fits = from.type != Type::Text;
    if (fits)
        return;
    const QString valueWord = from.className.isEmpty() ? TypeWords::word(from.type) : QStringLiteral("对象");
    const QString targetWord = to.type == Type::Unknown ? QStringLiteral("变量") : TypeWords::word(to.type);
    refuse(QStringLiteral("第 %1 行：%2 %3 不能与%4做「%5」运算"), {targetWord, name, valueWord, op});
}

void SemanticChecker::checkArrayOperands(const Node *operation, const Node *parent)
{
    // a = a + b is judged as a += b is (checkCompoundAssignment).
    QString selfUpdate;
    if (parent && parent->children.size() > 1 && parent->children.at(1) == operation && selfUpdateOperand(parent, &selfUpdate))
        return;
    static const QStringList refusedAlways = {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"),
                                              QStringLiteral("/"), QStringLiteral("%"), QStringLiteral("<"),
                                              QStringLiteral(">"), QStringLiteral("<="), QStringLiteral(">="),
                                              QStringLiteral("&&"), QStringLiteral("||"), QStringLiteral("!"),
                                              QStringLiteral("非"), QStringLiteral("++"), QStringLiteral("--")};
    const QString op = operation->value;
    const bool comparison = op == QLatin1String("==") || op == QLatin1String("!=");
    if (!refusedAlways.contains(op) && !comparison)
        return;
    // Only a name, a member or a call can be an array here; the kind of an operator's operand is
    // not asked, as that would walk a long chain a + b + ... once for each of its operators.
    const auto kindOf = [this](const Node *operand) {
        const bool named = operand
            && (operand->type == Parser::Identifier || operand->type == Parser::Member || operand->type == Parser::Call
                || operand->type == Parser::Literal);
        return named ? operandKind(operand) : OperandKind();
    };
    for (int i = 0; i < operation->children.size(); ++i) {
        const Node *operand = operation->children.at(i);
        if (!operand || operand->type == Parser::Literal || !isArrayType(kindOf(operand).type))
            continue;
        // Two arrays compare as wholes; an array and a value do not.
        if (comparison) {
            const OperandKind otherKind = kindOf(operation->children.value(1 - i));
            if (isArrayType(otherKind.type) || (otherKind.type == Type::Unknown && otherKind.className.isEmpty()))
                continue;
        }
        const QString name = operand->type == Parser::Identifier ? operand->value.trimmed() : QString();
        const NameDeclaration found = name.isEmpty() ? NameDeclaration() : declarationOf(name);
        if (found.node && m_run.arrayParameterNodes.contains(found.node)) {
            m_run.callErrors.add(lineMessage(lineOf(operation), QStringLiteral("第 %1 行：参数「%2」在函数里当数组使用（下标、遍历或数组命令），不能再做「%3」运算：一个参数只能是数组或单个值；要对数组里的值运算，请写出元素，如 %2[0]"), {name, op}));
            return;
        }
        const QString array = name.isEmpty() ? arrayArgumentText(operand) : name;
        if (!array.isEmpty()) {
            m_run.callErrors.add(lineMessage(lineOf(operation), QStringLiteral("第 %1 行：数组 %2 不能做「%3」运算，请对其中的元素运算"), {array, op}));
            return;
        }
    }
}

void SemanticChecker::checkConstructorDefaults(const Node *constructor)
{
    if (constructor->value.trimmed() != QStringLiteral("构造"))
        return;
    const Parser::ClassInfo *info = findClass(m_run.methodClass);
    const auto methods = m_run.classMethodDecls.value(m_run.methodClass);
    for (const Node *parameter : constructor->children) {
        if (!parameter || parameter->type != Parser::Identifier || parameter->children.isEmpty())
            continue;
        // A method reads the object's properties when it is called without the argument; a
        // constructor is called before they have their values.
        QString read;
        visitTree(parameter->children.first(), [&](const Node *node) {
            if (node->type != Parser::Identifier)
                return true;
            const QString name = node->value.trimmed();
            const QString key = info ? memberKey(*info, name) : QString();
            if ((!key.isEmpty() && info->properties.contains(key)) || methods.value(name))
                read = name;
            return read.isEmpty();
        });
        if (!read.isEmpty())
            m_run.callErrors.add(lineMessage(lineOf(parameter->children.first()), QStringLiteral("第 %1 行：构造方法的参数「%2」的默认值不能读属性或方法「%3」：构造时对象还没有值；请写一个具体的值，如 %2 = 0"), {parameter->value.trimmed(), read}));
    }
}

void SemanticChecker::checkAnyIndex(const Node *index)
{
    const Node *object = index->children.isEmpty() ? nullptr : index->children.first();
    if (!object)
        return;
    QString shown;
    if (object->type == Parser::Index) {
        // A row of a two- or three-dimensional array is an array; an element of a one-dimensional
        // one is a single value.
        const Node *array = object->children.isEmpty() ? nullptr : object->children.first();
        if (array && array->type == Parser::Identifier && operandKind(array).type == Type::Array)
            shown = array->value.trimmed() + QStringLiteral("[...]");
        else
            return;
    } else if (namesArray(object) || operandKind(object).type != Type::Any) {
        return;
    } else if (object->type == Parser::Identifier)
        shown = object->value.trimmed();
    else if (object->type == Parser::Call && !object->children.isEmpty() && object->children.first()->type == Parser::Identifier)
        shown = object->children.first()->value.trimmed() + QStringLiteral("(...)");
    else
        return;
    m_run.callErrors.add(lineMessage(lineOf(index), QStringLiteral("第 %1 行：通用值 %2 不能用下标取值：下标只取数组的元素；要取文本中的一个字，请写 取字符(%2, 位置)"), {shown}));
}

QString SemanticChecker::objectValueText(const Node *value)
{
    if (!value)
        return QString();
    if (value->type == Parser::Identifier && !operandKind(value).className.isEmpty())
        return value->value.trimmed();
    const Node *callee = value->type == Parser::Call && !value->children.isEmpty() ? value->children.first() : nullptr;
    const QString name = callee && callee->type == Parser::Identifier ? callee->value.trimmed() : QString();
    if (!name.isEmpty() && !m_run.functionDecls.contains(name) && findClass(name))
        return name + QStringLiteral("(...)");
    return QString();
}

void SemanticChecker::checkArrayElementValue(const Node *value)
{
    const QString object = objectValueText(value);
    if (!object.isEmpty())
        m_run.callErrors.add(lineMessage(lineOf(value), QStringLiteral("第 %1 行：数组只能存放值（数字、文本、逻辑值），不能存放对象「%2」"), {object}));
}

void SemanticChecker::checkObjectFromArray(const Node *value, const QString &object)
{
    if (value && value->type == Parser::Index && operandKind(value).type == Type::Any)
        m_run.callErrors.add(lineMessage(lineOf(value), QStringLiteral("第 %1 行：数组只能存放值（数字、文本、逻辑值），不能从中取出对象给「%2」"), {object}));
}

void SemanticChecker::checkArrayLiteralElements(const Node *literal)
{
    for (const Node *element : literal->children)
        checkArrayElementValue(element);
}

void SemanticChecker::rememberDeclaredKind(const Node *declaration)
{
    if (declaration->children.isEmpty() || m_run.declaredKinds.contains(declaration)
        || declaration->attribute(NodeAttribute::isClassInstance) == NodeAttribute::trueValue
        || TypeWords::typeOf(declaration->attribute(NodeAttribute::varType), TypeWords::CppType) != Type::Unknown)
        return;
    m_run.resolvingInitializers.insert(declaration);
    m_run.declaredKinds.insert(declaration, operandKind(declaration->children.first()));
    m_run.resolvingInitializers.remove(declaration);
}

void SemanticChecker::checkSelfInitializer(const Node *declaration)
{
    const QString name = declaration->value.trimmed();
    if (name.isEmpty() || declaration->children.isEmpty())
        return;
    // In C++ the new name is in scope in its own initialiser, so it reads the variable being made,
    // which has no value yet, not an outer one of that name. A command named like the variable is
    // still the command there.
    bool reads = false;
    std::vector<const Node *> pending{declaration->children.first()};
    while (!pending.empty() && !reads) {
        const Node *node = pending.back();
        pending.pop_back();
        if (!node)
            continue;
        reads = node->type == Parser::Identifier && node->value.trimmed() == name;
        int first = 0;
        const Node *callee = node->type == Parser::Call && !node->children.isEmpty() ? node->children.first() : nullptr;
        if (callee && callee->type == Parser::Identifier && callee->value.trimmed() == name
            && !m_run.functionDecls.contains(name))
            first = 1;
        for (int i = first; i < node->children.size(); ++i)
            pending.push_back(node->children.at(i));
    }
    if (reads)
        m_run.callErrors.add(lineMessage(lineOf(declaration), QStringLiteral("第 %1 行：%2 的初始值用到了正在声明的 %2 本身，此时它还没有值；请给新变量换一个名字"), {name}));
}
