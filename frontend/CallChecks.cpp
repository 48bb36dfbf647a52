// The call checks: what a call resolves to and whether its arguments fit, plus the literal checks
// of assignments and declarations that run on the same walk.
#include "SemanticChecker.h"
#include "TreeWalk.h"
#include "TypeWords.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using Node = Parser::ASTNode;

bool isType(const Node *node, int type)
{
    return node && node->type == type;
}

// A parameter written without a type word.
bool isUntypedParameter(const Node *parameter)
{
    if (!parameter || parameter->type != Parser::Identifier)
        return false;
    const QString type = parameter->attribute(NodeAttribute::paramType);
    return type.isEmpty() || type == QLatin1String("auto");
}

// A parameter written in [ ] or with a default value may be left out.
bool isOptionalParameter(const Node *parameter)
{
    return parameter->attribute(NodeAttribute::isOptional) == NodeAttribute::trueValue
        || !parameter->attribute(NodeAttribute::hasDefault).isEmpty();
}

struct ParameterCounts
{
    int parameters = 0;
    int required = 0;
};

ParameterCounts countParameters(const Node *function)
{
    ParameterCounts counts;
    for (const Node *child : function->children) {
        if (!isType(child, Parser::Identifier))
            continue;
        ++counts.parameters;
        if (!isOptionalParameter(child))
            ++counts.required;
    }
    return counts;
}

// Members every window answers, whatever its designed kind.
const QSet<QString> &windowMethodNames()
{
    static const QSet<QString> names{
        QStringLiteral("最大化"),   QStringLiteral("最小化"),   QStringLiteral("还原"),     QStringLiteral("居中"),
        QStringLiteral("关闭"),     QStringLiteral("隐藏"),     QStringLiteral("显示"),     QStringLiteral("激活"),
        QStringLiteral("刷新"),     QStringLiteral("全屏"),     QStringLiteral("退出全屏"), QStringLiteral("置顶"),
        QStringLiteral("设置背景图片"), QStringLiteral("设置图标"), QStringLiteral("设置透明度"),
        QStringLiteral("maximize"), QStringLiteral("minimize"), QStringLiteral("restore"),  QStringLiteral("center"),
        QStringLiteral("close"),    QStringLiteral("hide"),     QStringLiteral("show"),     QStringLiteral("activate"),
        QStringLiteral("refresh"),  QStringLiteral("fullscreen"), QStringLiteral("exitFullscreen")};
    return names;
}

// Member names from which an argument's kind is guessed; the first group that matches decides.
struct MemberWordGroup
{
    QStringList fragments;
    QString word;
};

const QList<MemberWordGroup> &memberWordGroups()
{
    static const QList<MemberWordGroup> groups{
        {{QStringLiteral("文本"), QStringLiteral("标题"), QStringLiteral("text"), QStringLiteral("title"), QStringLiteral("Text")},
         QStringLiteral("文本")},
        {{QStringLiteral("宽度"), QStringLiteral("高度"), QStringLiteral("长度"), QStringLiteral("数量"), QStringLiteral("width"),
          QStringLiteral("height"), QStringLiteral("length"), QStringLiteral("count")},
         QStringLiteral("整数")},
        {{QStringLiteral("小数"), QStringLiteral("double"), QStringLiteral("float")}, QStringLiteral("小数")},
        {{QStringLiteral("是否"), QStringLiteral("可见"), QStringLiteral("visible"), QStringLiteral("enabled"),
          QStringLiteral("checked")},
         QStringLiteral("逻辑")},
        {{QStringLiteral("数组"), QStringLiteral("array")}, QStringLiteral("数组")}};
    return groups;
}

QString literalTypeWord(const QString &literalType)
{
    return TypeWords::word(TypeWords::typeOf(literalType, TypeWords::LiteralKind));
}

bool containsAny(const QString &text, std::initializer_list<const char *> fragments)
{
    for (const char *fragment : fragments) {
        if (text.contains(QString::fromUtf8(fragment)))
            return true;
    }
    return false;
}

// The kind of argument a command parameter of that type word takes, as the messages name it;
// empty when it takes anything.
QString commandParameterWord(const QString &type)
{
    if (containsAny(type, {"数组"}))
        return QStringLiteral("数组");
    if (containsAny(type, {"整数", "int", "long"}))
        return QStringLiteral("整数");
    if (containsAny(type, {"文本", "string", "str"}))
        return QStringLiteral("文本");
    if (containsAny(type, {"小数", "double", "float"}))
        return QStringLiteral("小数");
    if (containsAny(type, {"逻辑", "bool"}))
        return QStringLiteral("逻辑");
    return QString();
}

// Whether a parameter taking word refuses an argument of kind actual.
bool refusesArgument(const QString &word, const QString &actual)
{
    const bool text = actual == QStringLiteral("文本");
    const bool number = actual == QStringLiteral("整数") || actual == QStringLiteral("小数");
    // An array is made of no single value.
    if (word == QStringLiteral("数组"))
        return text || number || actual == QStringLiteral("逻辑");
    if (word == QStringLiteral("文本"))
        return number;
    if (word == QStringLiteral("逻辑"))
        return text || number;
    return text;
}

const QString &anyWord()
{
    static const QString word = QStringLiteral("通用");
    return word;
}

int argumentCount(const Node *call)
{
    return int(call->children.size()) - 1;
}

// The argument at index, the callee not counted.
const Node *argumentAt(const Node *call, int index)
{
    return call->children.at(index + 1);
}

} // namespace

QString SemanticChecker::commandSyncHintText()
{
    return QStringLiteral("若写法与文档一致仍报错，可能是 IDE 内命令定义与内部实现未同步，请尝试更新程序或向维护者反馈。");
}

QString SemanticChecker::argumentTypeWord(const Node *argument)
{
    if (!argument)
        return QString();
    if (argument->type == Parser::Literal)
        return literalTypeWord(argument->attribute(NodeAttribute::literalType));
    if (argument->type == Parser::Member) {
        for (const MemberWordGroup &group : memberWordGroups()) {
            for (const QString &fragment : group.fragments) {
                if (argument->value.contains(fragment))
                    return group.word;
            }
        }
    }
    return QString();
}

QString SemanticChecker::declaredTypeWord(const Node *parameter)
{
    using TypeWords::Type;
    if (!parameter)
        return QString();
    const Type type = TypeWords::typeOf(parameter->attribute(NodeAttribute::paramType));
    switch (type) {
    case Type::Integer: case Type::Decimal: case Type::Float: case Type::Text: case Type::Logical:
    case Type::Any: case Type::Array:
        return TypeWords::word(type);
    default:
        return QString();
    }
}

int SemanticChecker::arrayLiteralDepth(const Node *node)
{
    int deepest = 0;
    std::vector<std::pair<const Node *, int>> pending{{node, 1}};
    while (!pending.empty()) {
        const auto [literal, depth] = pending.back();
        pending.pop_back();
        if (!isType(literal, Parser::ArrayLiteral))
            continue;
        deepest = qMax(deepest, depth);
        for (const Node *child : literal->children)
            pending.emplace_back(child, depth + 1);
    }
    return deepest;
}

QString SemanticChecker::dimensionWord(int n)
{
    switch (n) {
    case 1:
        return QStringLiteral("一维");
    case 2:
        return QStringLiteral("二维");
    case 3:
        return QStringLiteral("三维");
    default:
        return QStringLiteral("%1维").arg(n);
    }
}

void SemanticChecker::checkCall(const Node *call, const Node *parent)
{
    if (call->children.isEmpty())
        return;
    const Node *callee = call->children.first();

    if (isType(callee, Parser::Member)) {
        // A member without a name is refused as such (WrittenFormChecks.cpp); no method matches it.
        if (callee->value.trimmed().isEmpty())
            return;
        QString className;
        const Node *object = callee->children.isEmpty() ? nullptr : callee->children.first();
        if (isType(object, Parser::Identifier)) {
            className = callee->attribute(NodeAttribute::className);
            if (className.isEmpty())
                className = m_run.componentTypeWords.value(object->value);
        }
        checkMemberCall(call, callee, className, callee->value.trimmed());
        return;
    }
    if (!isType(callee, Parser::Identifier))
        return;

    const QString name = callee->value.trimmed();
    if (m_run.functionDecls.contains(name)) {
        checkUserFunctionCall(call, name);
        return;
    }
    if (!m_run.methodClass.isEmpty()) {
        const auto methods = m_run.classMethodDecls.constFind(m_run.methodClass);
        if (methods != m_run.classMethodDecls.constEnd() && methods->value(name)) {
            checkMemberCall(call, callee, m_run.methodClass, name);
            return;
        }
    }
    const ResolvedCommand command = resolvedCommand(name);
    if (!command.record.name.isEmpty()) {
        checkCommandCall(call, name, command, name);
        return;
    }
    // Class names match exactly or in their NFKC form, as the parser resolves them: ＡＢＣ(1) builds
    // the class ABC.
    const QString normalizedName = name.normalized(QString::NormalizationForm_KC);
    const QString declaredClass = isType(parent, Parser::VarDecl) && !parent->children.isEmpty()
            && parent->children.first() == call ? parent->attribute(NodeAttribute::className) : QString();
    const bool classInstanceInitialiser = !declaredClass.isEmpty() && (declaredClass == name || declaredClass == normalizedName);
    if (findClass(name) || findClass(normalizedName) || classInstanceInitialiser) {
        checkConstructorCall(call, name);
        return;
    }
    m_run.callErrors.add(lineMessage(lineOf(call), QStringLiteral("第 %1 行：「%2」未找到定义。请检查命令/函数名是否正确；%3"), {name, commandSyncHintText()}));
}

SemanticChecker::ResolvedCommand SemanticChecker::resolvedCommand(const QString &name)
{
    auto it = m_run.commands.constFind(name);
    if (it == m_run.commands.constEnd()) {
        ResolvedCommand command;
        command.record = lookupBuiltinCommand(m_run.commandLookup, name);
        if (!command.record.name.isEmpty() && !command.record.syntax.isEmpty())
            command.syntax = &parsedSyntax(command.record.syntax);
        it = m_run.commands.insert(name, command);
    }
    return *it;
}

void SemanticChecker::checkMemberCall(const Node *call, const Node *member, const QString &className,
                                      const QString &name)
{
    const QString shownName = className + QLatin1Char('.') + name;
    const ResolvedCommand command = resolvedCommand(shownName);
    if (!command.record.name.isEmpty()) {
        checkCommandCall(call, name, command, shownName);
        return;
    }

    const int line = lineOf(call);
    const int given = argumentCount(call);
    // The parser finds a registry member by its NFKC form (ｓａｙ is say), so the checks judge a
    // member by the one it stands for; messages keep the name as written.
    const Parser::ClassInfo *registryClass = findClass(className);
    const bool inRegistry = registryClass != nullptr;
    const QString key = inRegistry ? memberKey(*registryClass, name) : QString();
    const QString memberName = key.isEmpty() ? name : key;
    const Node *method = m_run.classMethodDecls.value(className).value(memberName);
    if (method) {
        const ParameterCounts counts = countParameters(method);
        if (given < counts.required) {
            m_run.callErrors.add(lineMessage(line, QStringLiteral("第 %1 行：「%2.%3」实参不足（当前 %4 个，至少需要 %5 个）。请对照类中该方法的声明核对。"), {className, name, QString::number(given), QString::number(counts.required)}));
        } else if (given > counts.parameters) {
            m_run.callErrors.add(lineMessage(line, QStringLiteral("第 %1 行：「%2.%3」实参过多（当前 %4 个）。按类中声明该方法最多接受 %5 个参数；若声明与写法一致仍报错，请检查是否重复定义或解析异常。"), {className, name, QString::number(given), QString::number(counts.parameters)}));
        }
        // A method's parameter holds one value, as a function's does, and a typed one a value of
        // its type or one converted to it.
        QList<const Node *> parameters;
        for (const Node *child : method->children) {
            if (isType(child, Parser::Identifier))
                parameters.append(child);
        }
        for (int i = 0; i < given && i < counts.parameters; ++i) {
            const Node *argument = argumentAt(call, i);
            const QString array = arrayArgumentText(argument);
            const QString expected = declaredTypeWord(parameters.at(i));
            if (!array.isEmpty())
                m_run.callErrors.add(lineMessage(line, QStringLiteral("第 %1 行：%2.%3() 方法 %4不能是数组「%5」：方法的参数只能接受单个值"), {className, name, parameterOrdinalName(i + 1), array}));
            else if (!expected.isEmpty() && !isEmptyArgument(argument) && refusesOperand(expected, argument))
                m_run.callErrors.add(lineMessage(line, QStringLiteral("第 %1 行：%2.%3() 方法 %4是%5"), {className, name, parameterOrdinalName(i + 1), expected}));
        }
        return;
    }

    if (inRegistry && registryClass->properties.contains(memberName)) {
        m_run.callErrors.add(lineMessage(line, QStringLiteral("第 %1 行：%2.%3 是属性，不能写成 %2.%3()，请去掉括号。"), {className, name}));
        return;
    }

    // A method the parser resolved through the class registry is callable even when the library
    // module lists the member under another name.
    const bool registryMethod = !member->attribute(NodeAttribute::cppMethod).isEmpty()
        || (inRegistry && registryClass->methods.contains(memberName));
    if (registryMethod || className.isEmpty() || windowMethodNames().contains(name)
        || windowMethodNames().contains(name.trimmed().normalized(QString::NormalizationForm_KC)))
        return;
    m_run.callErrors.add(lineMessage(line, QStringLiteral("第 %1 行：「%2.%3」未找到可用的方法定义。请检查方法名是否正确，或对照支持库/类定义文档确认该方法是否存在。"), {className, name}));
}

const SemanticChecker::FunctionShape &SemanticChecker::functionShape(const QString &name)
{
    auto it = m_run.functionShapes.find(name);
    if (it != m_run.functionShapes.end())
        return *it;
    FunctionShape shape;
    // The declaration with the most parameters stands for all; the first of equals.
    for (const Node *declaration : m_run.functionDecls.value(name)) {
        const ParameterCounts counts = countParameters(declaration);
        if (!shape.function || counts.parameters > shape.parameters)
            shape = {declaration, counts.parameters, counts.required, {}, {}};
    }
    if (shape.function) {
        shape.arrayParameters = arrayParameters(shape.function);
        for (const Node *parameter : shape.function->children)
            shape.expectedWords.append(isType(parameter, Parser::Identifier) ? declaredTypeWord(parameter) : QString());
    }
    return *m_run.functionShapes.insert(name, shape);
}

void SemanticChecker::checkUserFunctionCall(const Node *call, const QString &name)
{
    const FunctionShape &shape = functionShape(name);
    const Node *function = shape.function;
    if (!function)
        return;
    const ParameterCounts counts{shape.parameters, shape.required};

    const auto line = [this, call] { return lineOf(call); };
    const int given = argumentCount(call);
    if (given < counts.required) {
        m_run.callErrors.add(lineMessage(line(), QStringLiteral("第 %1 行：「%2」实参不足（当前 %3 个，至少需要 %4 个）。请对照本文件中该函数的声明核对。"), {name, QString::number(given), QString::number(counts.required)}));
    } else if (given > counts.required && counts.required > 0 && given > counts.parameters) {
        m_run.callErrors.add(lineMessage(line(), QStringLiteral("第 %1 行：「%2」实参过多（当前 %3 个）。按声明最多 %4 个参数；若有重载请确认调用的是匹配参数个数的那一版。"), {name, QString::number(given), QString::number(counts.parameters)}));
    }

    // An untyped parameter the body uses as an array holds a one-dimensional array (a copy);
    // every other parameter holds one value, and an array passed by its name, or made by a call,
    // would leave the program unbuilt.
    for (int i = 0; i < given && i < counts.parameters; ++i) {
        const Node *parameter = function->children.at(i);
        const Node *argument = argumentAt(call, i);
        const QString array = arrayArgumentText(argument);
        const QString ordinal = parameterOrdinalName(i + 1);
        if (parameter && shape.arrayParameters.contains(parameter->value.trimmed())) {
            const TypeWords::Type type = operandKind(argument).type;
            // A row of a two-dimensional array is a one-dimensional array.
            const bool row = isType(argument, Parser::Index) && !argument->children.isEmpty()
                && operandKind(argument->children.first()).type == TypeWords::Type::Array2D;
            if (array.isEmpty() && !row)
                m_run.callErrors.add(lineMessage(line(), QStringLiteral("第 %1 行：%2() 函数 %3要一个数组：函数把参数「%4」当数组使用（下标、遍历或数组命令），请传入一个数组"), {name, ordinal, parameter->value.trimmed()}));
            else if (type == TypeWords::Type::Array2D || type == TypeWords::Type::Array3D)
                m_run.callErrors.add(lineMessage(line(), QStringLiteral("第 %1 行：%2() 函数 %3只能接受一维数组，「%4」是多维数组：请传入其中的一行，如 %4[0]"), {name, ordinal, array}));
            continue;
        }
        if (array.isEmpty())
            continue;
        if (isUntypedParameter(parameter))
            m_run.callErrors.add(lineMessage(line(), QStringLiteral("第 %1 行：%2() 函数 %3不能是数组「%4」：函数没有把参数「%5」当数组使用；要传入数组，请在函数里用下标、遍历或数组命令使用它"), {name, ordinal, array, parameter->value.trimmed()}));
        else
            m_run.callErrors.add(lineMessage(line(), QStringLiteral("第 %1 行：%2() 函数 %3不能是数组「%4」：函数的参数只能接受单个值"), {name, ordinal, array}));
    }

    for (int i = 0; i < shape.expectedWords.size() && i < given; ++i) {
        const QString &expected = shape.expectedWords.at(i);
        if (expected.isEmpty())
            continue;
        const Node *argument = argumentAt(call, i);
        bool refused = false;
        if (isType(argument, Parser::Literal) || (isType(argument, Parser::Member) && !knowsOperand(argument))) {
            // A literal, or a member judged by its name: its word must be the parameter's. 通用
            // takes every value, and a parameter that may be left out may be left out.
            const QString actual = argumentTypeWord(argument);
            refused = expected != anyWord() && !actual.isEmpty() && actual != expected
                && !(actual == QStringLiteral("空") && isOptionalParameter(function->children.at(i)));
        } else {
            refused = refusesOperand(expected, argument);
        }
        if (refused)
            m_run.callErrors.add(lineMessage(line(), QStringLiteral("第 %1 行：%2() 函数 %3是%4"), {name, parameterOrdinalName(i + 1), expected}));
    }
}

bool SemanticChecker::knowsOperand(const Node *operand)
{
    const OperandKind kind = operandKind(operand);
    return kind.type != TypeWords::Type::Unknown || !kind.className.isEmpty();
}

bool SemanticChecker::refusesOperand(const QString &expected, const Node *operand)
{
    using TypeWords::Type;
    const OperandKind kind = operandKind(operand);
    // An object is no value of any type word.
    if (!kind.className.isEmpty())
        return true;
    const bool array = expected == QStringLiteral("数组");
    const bool text = expected == QStringLiteral("文本");
    switch (kind.type) {
    case Type::Integer: case Type::Decimal: case Type::Float: case Type::Logical:
        // Numbers and truth values convert among themselves and into 通用, never into text.
        return text || array;
    case Type::Text:
        return !text && expected != anyWord();
    case Type::ByteArray:
        return true;
    default:
        // A 通用 value is converted as the place says; arrays are the array checks'.
        return false;
    }
}

bool SemanticChecker::namesArray(const Node *argument)
{
    if (!isType(argument, Parser::Identifier))
        return false;
    // The innermost declaration decides: a 遍历 name has no declaration node.
    const NameDeclaration found = declarationOf(argument->value.trimmed());
    if (!found.property)
        return isArrayDeclaration(found.node) || m_run.arrayParameterNodes.contains(found.node);
    const TypeWords::Type type = TypeWords::typeOf(found.propertyType, TypeWords::NarvoWord | TypeWords::CppType);
    return type == TypeWords::Type::Array || type == TypeWords::Type::Array2D || type == TypeWords::Type::Array3D;
}

bool SemanticChecker::isIntegerVariable(const Node *argument)
{
    using TypeWords::Type;
    const auto integer = [](const QString &type) {
        return TypeWords::typeOf(type, TypeWords::NarvoWord | TypeWords::CppType) == Type::Integer;
    };
    if (isType(argument, Parser::Member)) {
        const Parser::ClassInfo *info = nullptr;
        const QString key = classMemberKey(argument, &info);
        return info && info->properties.contains(key) && integer(info->properties.value(key).type);
    }
    if (!isType(argument, Parser::Identifier))
        return false;
    const QString name = argument->value.trimmed();
    const NameDeclaration found = declarationOf(name);
    if (found.property)
        return integer(found.propertyType);
    if (!found.node) {
        // A name in scope without a declaration is one of 遍历's; a name declared nowhere is
        // reported as such by the name checks.
        const auto index = m_run.nameIndex.constFind(name);
        return index == m_run.nameIndex.constEnd() || m_run.names[size_t(index.value())].scopes.isEmpty();
    }
    // The declared type, not the one a 变量 takes from its value: 变量 v = 0 is a C++ int.
    if (found.node->type == Parser::VarDecl)
        return !isArrayDeclaration(found.node) && integer(found.node->attribute(NodeAttribute::varType));
    return integer(found.node->attribute(NodeAttribute::paramType));
}

QString SemanticChecker::arrayArgumentText(const Node *argument)
{
    if (namesArray(argument))
        return argument->value.trimmed();
    if (!isType(argument, Parser::Call) || argument->children.isEmpty() || !isType(argument->children.first(), Parser::Identifier))
        return QString();
    // A function's result is one value; a command's may be an array (文本分割).
    const QString callee = argument->children.first()->value.trimmed();
    const TypeWords::Type result = operandKind(argument).type;
    const bool array = result == TypeWords::Type::Array || result == TypeWords::Type::Array2D || result == TypeWords::Type::Array3D;
    return array ? callee + QStringLiteral("(...)") : QString();
}

void SemanticChecker::checkConstructorCall(const Node *call, const QString &name)
{
    const int line = lineOf(call);
    const int given = argumentCount(call);
    const Node *constructor = m_run.constructorDecls.value(name);
    if (!constructor)
        constructor = m_run.constructorDecls.value(name.normalized(QString::NormalizationForm_KC));
    if (!constructor) {
        if (given > 0)
            m_run.callErrors.add(lineMessage(line, QStringLiteral("第 %1 行：类“%2”未定义“构造”方法，当前写法不能传参。请补充构造方法或改为无参构造。"), {name}));
        return;
    }
    const ParameterCounts counts = countParameters(constructor);
    if (given < counts.required) {
        m_run.callErrors.add(lineMessage(line, QStringLiteral("第 %1 行：「%2(...)」构造参数不足（当前 %3 个，至少需要 %4 个）。请对照该类“构造”方法声明核对参数。"), {name, QString::number(given), QString::number(counts.required)}));
    } else if (counts.parameters > 0 && given > counts.parameters) {
        m_run.callErrors.add(lineMessage(line, QStringLiteral("第 %1 行：「%2(...)」构造参数过多（当前 %3 个，最多支持 %4 个）。%5"), {name, QString::number(given), QString::number(counts.parameters), commandSyncHintText()}));
    }
}

struct SemanticChecker::ParsedSyntax
{
    QList<SyntaxParameter> parameters;
    // The kind of argument each parameter takes (commandParameterWord); empty: any.
    QStringList parameterWords;
    QString forms;
    int minArgs = 0;
    int maxArgs = 0;
    bool variadic = false;
};

// The command tables of a process hold a few thousand syntax texts; each is read once and kept
// for the process's life, so that a second check in the same process reads none.
const SemanticChecker::ParsedSyntax &SemanticChecker::parsedSyntax(const QString &syntax)
{
    static std::mutex mutex;
    static std::unordered_map<QString, std::unique_ptr<const ParsedSyntax>> read;
    const std::lock_guard<std::mutex> lock(mutex);
    std::unique_ptr<const ParsedSyntax> &slot = read[syntax];
    if (!slot) {
        auto parsed = std::make_unique<ParsedSyntax>();
        parsed->parameters = parseSyntaxParameters(syntax);
        for (const SyntaxParameter &parameter : qAsConst(parsed->parameters))
            parsed->parameterWords.append(commandParameterWord(parameter.type));
        parsed->forms = unescapeNewlines(syntax);
        syntaxArgumentRange(parsed->forms, &parsed->minArgs, &parsed->maxArgs, &parsed->variadic);
        if (syntax.contains(QStringLiteral("...")))
            parsed->variadic = true;
        slot = std::move(parsed);
    }
    return *slot;
}

void SemanticChecker::checkCommandCall(const Node *call, const QString &name, const ResolvedCommand &command,
                                       const QString &shownName)
{
    if (!command.syntax)
        return;
    const ParsedSyntax &syntax = *command.syntax;
    const QList<SyntaxParameter> &parameters = syntax.parameters;
    const QString &forms = syntax.forms;
    const int minArgs = syntax.minArgs;
    const int maxArgs = syntax.maxArgs;
    const bool variadic = syntax.variadic;

    const auto line = [this, call] { return lineOf(call); };
    const int given = argumentCount(call);
    const auto isCommand = [&](const QString &text) { return name == text || command.record.name == text; };
    static const QString timestampCommand = QStringLiteral("时间转时间戳");
    static const QString threadCommand = QStringLiteral("启动线程");

    if (isCommand(timestampCommand)) {
        const Node *first = given == 0 ? nullptr : argumentAt(call, 0);
        const QString literalType = first ? first->attribute(NodeAttribute::literalType) : QString();
        if (given > 1) {
            m_run.callErrors.add(lineMessage(line(), QStringLiteral("第 %1 行：时间转时间戳() 只支持 1 个参数（日期时间），当前传入了 %2 个参数。第二个参数“毫秒级”暂未实现，请勿传入。"), {QString::number(given)}));
        } else if (given == 1
                   && ((isType(first, Parser::Literal)
                        && (literalType == QLatin1String("int") || literalType == QLatin1String("double")))
                       || isType(first, Parser::Binary))) {
            m_run.callErrors.add(lineMessage(line(), QStringLiteral("第 %1 行：时间转时间戳() 命令参数一应为文本类型。"), {}));
        }
    }

    if (given < minArgs && !isCommand(threadCommand)) {
        if (forms.contains(QLatin1Char('\n'))) {
            m_run.callErrors.add(lineMessage(line(), QStringLiteral("第 %1 行：「%2」实参个数不足（当前 %3 个）。该命令在支持库中可能有多种写法，请对照语法说明中的每一行重载核对必填参数。"), {shownName, QString::number(given)}));
        } else {
            // A few missing parameters are named, the rest stand as "…": a command with
            // thousands of parameters would make every such message thousands of names long.
            constexpr int listed = 5;
            QStringList missing;
            for (int j = given; j < parameters.size(); ++j) {
                if (parameters.at(j).optional)
                    continue;
                if (missing.size() == listed) {
                    missing.append(QStringLiteral("…"));
                    break;
                }
                missing.append(parameterOrdinalName(j + 1) + QStringLiteral("（%1）").arg(parameters.at(j).name));
            }
            m_run.callErrors.add(lineMessage(line(), QStringLiteral("第 %1 行：「%2」参数不足，缺少：%3"), {shownName, missing.join(QStringLiteral("、"))}));
        }
        return;
    }
    if (!variadic && given > maxArgs) {
        m_run.callErrors.add(lineMessage(line(), QStringLiteral("第 %1 行：「%2」实参过多（当前 %3 个）。按支持库为该命令登记的语法，此形式一般不超过 %4 个形参位。%5"), {shownName, QString::number(given), QString::number(maxArgs), commandSyncHintText()}));
        return;
    }
    if (parameters.isEmpty() || given > parameters.size())
        return;

    for (int i = 0; i < given; ++i) {
        const SyntaxParameter &parameter = parameters.at(i);
        const Node *argument = argumentAt(call, i);
        if (!parameter.optional && isEmptyArgument(argument)) {
            m_run.callErrors.add(lineMessage(line(), QStringLiteral("第 %1 行：%2() %3不得为空"), {shownName, parameterOrdinalName(i + 1) + QStringLiteral("（%1）").arg(parameter.name)}));
            continue;
        }
        // "整数 变量": the runtime changes the caller's variable in place, so only an 整数 variable
        // or property can be passed (a literal, an element or a 通用 value does not bind).
        if (parameter.type == QStringLiteral("整数") && parameter.name == QStringLiteral("变量")
            && !isIntegerVariable(argument)) {
            m_run.callErrors.add(lineMessage(line(), QStringLiteral("第 %1 行：%2() %3需要一个整数变量：请传入整数类型的变量或对象的整数属性，字面量、数组元素和通用变量都不行"), {shownName, parameterOrdinalName(i + 1) + QStringLiteral("（%1）").arg(parameter.name)}));
            continue;
        }
        const QString &word = syntax.parameterWords.at(i);
        // A value an array command stores must be one an array can hold.
        if (i > 0 && word.isEmpty() && syntax.parameterWords.first() == QStringLiteral("数组"))
            checkArrayElementValue(argument);
        if (word.isEmpty())
            continue;
        const QString actual = argumentTypeWord(argument);
        if (!actual.isEmpty() && refusesArgument(word, actual))
            m_run.callErrors.add(lineMessage(line(), QStringLiteral("第 %1 行：%2() 函数 %3是%4"), {shownName, parameterOrdinalName(i + 1), word}));
    }
}

void SemanticChecker::checkAssignmentAndDeclaration(const Node *node, const Node *parent)
{
    if (node->type == Parser::Assign && node->children.size() >= 2) {
        const Node *target = node->children.at(0);
        const Node *value = node->children.at(1);
        if (isType(target, Parser::Index) && !target->children.isEmpty() && namesArray(target->children.first()))
            checkArrayElementValue(value);
        if (isType(target, Parser::Identifier) && !operandKind(target).className.isEmpty())
            checkObjectFromArray(value, target->value.trimmed());
        // Only a literal assigned to a member is judged; the line is found for those alone.
        if (!isType(target, Parser::Member) || !isType(value, Parser::Literal))
            return;
        const Diagnostic found = checkPropertyAssignmentLiteral(lineOf(node), target, value);
        if (!found.text.isEmpty())
            m_run.callErrors.add(found);
        return;
    }
    if (node->type == Parser::VarDecl) {
        checkDeclarationLiteral(node, parent);
        checkArrayDeclaration(node);
        checkSelfInitializer(node);
        if (node->attribute(NodeAttribute::isClassInstance) == NodeAttribute::trueValue && !node->children.isEmpty())
            checkObjectFromArray(node->children.first(), node->value.trimmed());
    }
}

void SemanticChecker::checkDeclarationLiteral(const Node *declaration, const Node *parent)
{
    const Node *value = declaration->children.isEmpty() ? nullptr : declaration->children.first();
    if (!isType(value, Parser::Literal))
        return;
    const QString varType = declaration->attribute(NodeAttribute::varType);
    const QString literalType = value->attribute(NodeAttribute::literalType);
    const auto line = [this, declaration] { return lineOf(declaration); };
    const QString cannotBeText = QStringLiteral("第 %1 行：%2 %3赋值不能为文本类型");
    if (varType == QLatin1String("intptr_t") && literalType == QLatin1String("string")) {
        m_run.callErrors.add(lineMessage(line(), cannotBeText, {QStringLiteral("整数"), declaration->value}));
    } else if (varType == QLatin1String("bool") && literalType == QLatin1String("string")) {
        m_run.callErrors.add(lineMessage(line(), cannotBeText, {QStringLiteral("逻辑"), declaration->value}));
    } else if (varType == QLatin1String("wstring") && literalType != QLatin1String("string")
               && literalType != QLatin1String("int") && literalType != QLatin1String("double")
               && literalType != QLatin1String("empty")) {
        m_run.callErrors.add(lineMessage(line(), QStringLiteral("第 %1 行：%2 %3赋值类型不匹配"), {QStringLiteral("文本"), declaration->value}));
    } else if (declaration->attribute(NodeAttribute::classProperty) != NodeAttribute::trueValue
               && !isType(parent, Parser::Loop)
               && !(isArrayDeclaration(declaration) && literalType == QLatin1String("string"))) {
        // Every other literal the translation of a declaration refuses (小数 x = 7), in its words,
        // so that the checks and the editor's marks show it. A property and the counter of a
        // C-style loop are declared in C++ as written (循环 (小数 x = 0; ...) builds), and a text
        // given to an array is the array check's.
        const QString refused = TypeWords::refusedDeclarationLiteral(literalType, varType);
        if (!refused.isEmpty()) {
            m_run.callErrors.add(Diagnostic::atLineCompact(line(), QStringLiteral("%1 %2 类型不匹配 %3")
                                                                       .arg(TypeWords::generatorWordOfCppType(varType), declaration->value,
                                                                            TypeWords::generatorWordOfCppType(refused))));
        }
    }
}

bool SemanticChecker::isArrayDeclaration(const Node *node)
{
    if (!isType(node, Parser::VarDecl))
        return false;
    const QString varType = node->attribute(NodeAttribute::varType);
    return varType == QLatin1String("array") || varType == QLatin1String("NQ_Array2D") || varType == QLatin1String("NQ_Array3D");
}

void SemanticChecker::checkArrayDeclaration(const Node *declaration)
{
    if (!isArrayDeclaration(declaration))
        return;
    const QString varType = declaration->attribute(NodeAttribute::varType);
    const Node *init = declaration->children.isEmpty() ? nullptr : declaration->children.first();
    if (!init)
        return;
    const QString name = declaration->value;
    const auto line = [this, declaration] { return lineOf(declaration); };
    // A declaration by the type words 二维数组 and 三维数组 carries no bracket count: its type
    // gives the dimensions, so that 二维数组 t = [[1, 2], [3, 4]] is the two-dimensional array it says.
    int dims = varType == QLatin1String("NQ_Array2D") ? 2 : varType == QLatin1String("NQ_Array3D") ? 3 : 1;
    // The parser writes a count of brackets, never an empty one.
    const QString declaredDimensions = declaration->attribute(NodeAttribute::dimensions);
    if (!declaredDimensions.isEmpty()) {
        bool ok = false;
        dims = declaredDimensions.toInt(&ok);
        if (!ok)
            dims = 0;
    }

    switch (init->type) {
    case Parser::Literal:
        // An empty text too: the translation refuses every text as an array's value.
        if (init->attribute(NodeAttribute::literalType) == QLatin1String("string")) {
            QString form;
            if (dims == 1)
                form = QStringLiteral("数组 %1[] = []");
            else if (dims == 2)
                form = QStringLiteral("数组 %1[][] = [][]");
            else
                form = QStringLiteral("数组 %1[][][] = [][][]");
            m_run.callErrors.add(lineMessage(line(), QStringLiteral("第 %1 行：数组 %2 赋值错误，必须是：%3"), {name, message(form, {name})}));
        }
        break;
    case Parser::ArrayLiteral: {
        const int declared = qMax(1, dims);
        const int actual = arrayLiteralDepth(init);
        if (declared != actual)
            m_run.callErrors.add(lineMessage(line(), QStringLiteral("第 %1 行：数组 %2 维度与赋值不一致，声明为 %3 数组，赋值为 %4 数组"), {name, dimensionWord(declared), dimensionWord(actual)}));
        break;
    }
    case Parser::Call:
    case Parser::Identifier:
        break;
    default:
        m_run.callErrors.add(lineMessage(line(), QStringLiteral("第 %1 行：数组 %2 赋值错误，必须是：数组 %2[] = [] 或二维、多维数组定义"), {name}));
        break;
    }
}
