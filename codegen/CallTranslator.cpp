#include "CallSite.h"

#include "BuiltinCommandTable.h"
#include "CodeText.h"
#include "CommandSyntaxText.h"
#include "RuntimeLibrary.h"
#include "StdlibLoader.h"
#include "TranslationHelpers.h"

#include <QRegularExpression>

// Calls: what the callee is (a built-in command, a library command, a user function, a class, or
// nothing known), the checks of a library command's arguments against its syntax text, the
// argument texts with their defaults, and the hand-over to the command families
// (CallFamilies.cpp) and to the class-method stage (ClassMethodCalls.cpp). Findings go to the
// error list and never stop the translation: a call that cannot be translated becomes a
// substitute expression.

namespace {

using Node = Parser::ASTNode;

const QString kUnknownCommandHint = QStringLiteral("请检查拼写，或在项目中添加对应支持库；用户自定义函数需在代码中声明。");

// The runtime classes that a user function takes by moving the caller's object in.
bool isMovedSocketType(const QString &cppType)
{
    return cppType == QLatin1String("NQ_TcpClass") || cppType == QLatin1String("NQ_UdpClass")
           || cppType == QLatin1String("NQ_WebSocketClass");
}

// The methods that add items to a list, a list view or a table: their object must be the
// control's handle even when the name is only a default control name.
bool isItemAddingMethod(const QString &normalizedMethod)
{
    static const QStringList methods = {
        nfkcForm(QStringLiteral("添加项目")),
        nfkcForm(QStringLiteral("添加行")),
        nfkcForm(QStringLiteral("添加列")),
    };
    return methods.contains(normalizedMethod);
}

// The stand-in for an argument that a user function needs but the call does not give; the
// accompanying message stops the build.
QString missingArgumentText(const UserFunctionParam &parameter)
{
    return QStringLiteral("/* ERROR: no argument for parameter ") + parameter.name + QStringLiteral(" */ 0");
}

} // namespace

QString CallbackLambda::render() const
{
    QString head = QStringLiteral("[") + capture + QStringLiteral("](intptr_t __a, intptr_t __b");
    if (values >= 3)
        head += QStringLiteral(", intptr_t __c");
    return head + QStringLiteral("){ ") + function + QLatin1Char('(') + callArguments + QStringLiteral("); }");
}

CallbackLambda callbackLambda(int values, const QString &function, const QString &callArguments)
{
    CallbackLambda lambda;
    lambda.values = values;
    lambda.function = function;
    lambda.callArguments = callArguments;
    return lambda;
}

bool isOmittedArgument(const Parser::ASTNode *node)
{
    return node && node->type == Parser::Literal && nodeAttribute(node, QStringLiteral("isEmpty")) == QLatin1String("true");
}

QString nfkcForm(const QString &text)
{
    return text.normalized(QString::NormalizationForm_KC);
}

QString normalizedName(const QString &text)
{
    return nfkcForm(text.trimmed());
}

Diagnostic withCompactLine(int line, const QString &message)
{
    return line > 0 ? Diagnostic::atLineCompact(line, message) : Diagnostic::plain(message);
}

Diagnostic withSpacedLine(int line, const QString &message)
{
    return line > 0 ? Diagnostic::atLine(line, message) : Diagnostic::plain(message);
}

void appendPlainErrors(DiagnosticList *errors, const QStringList &texts)
{
    for (const QString &text : texts)
        errors->append(Diagnostic::plain(text));
}

bool isPlainName(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            return false;
    }
    return true;
}

QString CodeGenerator::CallSite::identifierArgument(int i) const
{
    const Node *argument = argumentNode(i);
    return argument && argument->type == Parser::Identifier ? argument->value : QString();
}

int CodeGenerator::CallSite::line() const
{
    if (node->line >= 1)
        return node->line;
    const Node *callee = node->children.value(0);
    return callee && callee->line >= 1 ? callee->line : 0;
}

QStringList CodeGenerator::CallSite::texts() const
{
    QStringList result;
    for (const CallArgument &argument : arguments)
        result.append(argument.render());
    return result;
}

QString CodeGenerator::CallSite::plainCall() const
{
    return joinedCall(functionName, texts());
}

int CodeGenerator::MemberCall::line() const
{
    if (node->line >= 1)
        return node->line;
    return member->line >= 1 ? member->line : 0;
}

QString CodeGenerator::generateCall(const Parser::ASTNode *node)
{
    if (node->children.isEmpty())
        return QString();
    const Node *callee = node->children.at(0);
    if (callee && callee->type == Parser::Member)
        return generateMemberCall(node);

    CallSite site;
    site.node = node;
    for (int i = 1; i < node->children.size(); ++i)
        site.argumentNodes.append(node->children.at(i));
    if (callee && callee->type == Parser::Identifier)
        return generateNamedCall(site);
    site.functionName = generateExpression(callee);
    return generateCallTail(site, false);
}

QString CodeGenerator::generateNamedCall(CallSite &site)
{
    const Node *callee = site.node->children.at(0);
    site.calleeName = callee->value;
    const QString trimmed = site.calleeName.trimmed();
    const QString normalized = nfkcForm(trimmed);
    const QString alias = resolveCommandAlias(trimmed);
    const QString spellings[] = {trimmed, normalized, alias, nfkcForm(alias)};

    // A function of the program's own named like a command (函数 显示()) is what its calls mean:
    // the checks judge them against its declaration, so the command must not take them over.
    for (const QString &own : {trimmed, normalized}) {
        if (m_build.functionSignatures.contains(own)) {
            site.functionName = mangleIdentifier(own);
            return generateCallTail(site, false);
        }
    }

    bool known = false;
    for (const QString &spelling : spellings)
        known = known || m_builtinNames.contains(spelling);
    if (!known && m_stdlib) {
        for (const QString &spelling : spellings)
            known = known || m_stdlib->hasCommand(spelling);
        for (int i = 0; known && i < 4 && site.command.name.isEmpty(); ++i)
            site.command = m_stdlib->command(spellings[i]);
    }
    if (!known) {
        const QString underscored = trimmed + QLatin1Char('_');
        const QString normalizedUnderscored = normalized + QLatin1Char('_');
        for (auto it = m_build.functionSignatures.constBegin(); it != m_build.functionSignatures.constEnd() && !known; ++it) {
            const QString &key = it.key();
            known = key == trimmed || key == normalized || key.startsWith(underscored) || key.startsWith(normalizedUnderscored);
        }
    }
    // Inside a method, a plain name may be another method of the same class: the C++ member
    // function calls it on the same object.
    if (!known && !m_build.currentClass.isEmpty()) {
        const auto owner = m_build.classRegistry.constFind(m_build.currentClass);
        if (owner != m_build.classRegistry.constEnd() && owner->methods.contains(trimmed)) {
            QStringList arguments;
            for (const Node *argument : site.argumentNodes)
                arguments.append(generateExpression(argument));
            return joinedCall(mangleIdentifier(trimmed), arguments);
        }
    }
    if (!known) {
        const QString className = m_build.classRegistry.contains(trimmed) ? trimmed : normalized;
        const auto entry = m_build.classRegistry.constFind(className);
        if (entry != m_build.classRegistry.constEnd()) {
            QString constructor = entry->cppClass;
            if (isUserCppClass(constructor)) {
                if (m_build.userClassTypes.contains(trimmed))
                    constructor = m_build.userClassTypes.value(trimmed);
                else if (m_build.userClassTypes.contains(normalized))
                    constructor = m_build.userClassTypes.value(normalized);
                else
                    constructor = userClassStructName(trimmed);
            }
            // An array or 遍历 element goes into a typed parameter of 构造 converted.
            const QStringList types = m_build.userMethodParameterTypes.value(
                className + QStringLiteral(".构造_") + QString::number(site.argumentNodes.size()));
            QStringList arguments;
            for (int i = 0; i < site.argumentNodes.size(); ++i)
                arguments.append(generatePlaceExpression(site.argumentNodes.at(i), types.value(i)));
            convertElementTexts(site.argumentNodes, [&types](int i) { return types.value(i); }, &arguments);
            return joinedCall(constructor, arguments);
        }
        const QString message = QStringLiteral("未定义的命令或函数「%1」。\n%2").arg(trimmed, kUnknownCommandHint);
        m_build.errors.append(site.line() > 0 ? Diagnostic::numbered(QStringLiteral("第"), site.line(), QStringLiteral("行：") + message, 2)
                                              : Diagnostic::plain(message));
        return QStringLiteral("0");
    }

    for (const QString &spelling : spellings) {
        site.functionName = m_builtinNames.value(spelling);
        if (!site.functionName.isEmpty())
            break;
    }
    if (site.functionName.isEmpty())
        site.functionName = resolveFunctionName(site.calleeName);
    if (site.functionName.isEmpty())
        site.functionName = site.command.cppFunction;

    const bool missingReported = checkCommandSyntax(site);

    if (site.functionName == QLatin1String("NQ_TimeCalc") && site.argumentNodes.size() < 2) {
        m_build.errors.append(withCompactLine(site.line(), QStringLiteral("时间计算() 参数不能为空，至少需要：日期时间、数量")));
        return QStringLiteral("std::wstring()");
    }
    if (site.functionName.isEmpty())
        site.functionName = resolveFunctionName(site.calleeName);
    return generateCallTail(site, missingReported);
}

bool CodeGenerator::checkCommandSyntax(const CallSite &site)
{
    const StdlibCommandInfo &command = site.command;
    // A thread's start takes the function and whatever arguments it needs.
    if (command.name.isEmpty() || command.syntax.isEmpty() || command.name == QStringLiteral("启动线程"))
        return false;
    const int required = syntaxRequiredParameterCount(command.syntax);
    const QStringList names = syntaxParameterNames(command.syntax);
    const QList<bool> optional = syntaxOptionalFlags(command.syntax);
    const int count = site.argumentNodes.size();

    for (int i = 0; i < count && i < names.size(); ++i) {
        const Node *argument = site.argumentNodes.at(i);
        if (!isOmittedArgument(argument) || optional.value(i, false))
            continue;
        const int line = site.node->line >= 1 ? site.node->line : (argument->line >= 1 ? argument->line : 0);
        m_build.errors.append(withCompactLine(line, QStringLiteral("%1() 第%2个参数不能为空：%3")
                                                        .arg(site.calleeName, QString::number(i + 1), names.at(i))));
    }
    if (count >= required)
        return false;
    // Parameters written without a type word have no name; they are named by position.
    QStringList missing;
    for (int i = count; i < required; ++i)
        missing.append(i < names.size() ? names.at(i) : QStringLiteral("第%1个参数").arg(i + 1));
    m_build.errors.append(withCompactLine(site.line(), QStringLiteral("%1() 缺少参数：%2")
                                                           .arg(site.calleeName, missing.join(QStringLiteral("、")))));
    return true;
}

QString CodeGenerator::generateCallTail(CallSite &site, bool missingReported)
{
    if (isWindowCommand(site.functionName))
        return generateWindowCommand(site);
    translateCallArguments(site, missingReported);
    wrapCallbackArguments(site);
    return generateCommandForm(site);
}

void CodeGenerator::translateCallArguments(CallSite &site, bool missingReported)
{
    const int count = site.argumentNodes.size();
    const QString arityKey = site.calleeName + QLatin1Char('_') + QString::number(count);
    const auto byArity = m_build.functionSignatures.constFind(arityKey);
    const auto byName = m_build.functionSignatures.constFind(site.calleeName);
    site.userFunction = byArity != m_build.functionSignatures.constEnd() || byName != m_build.functionSignatures.constEnd();
    if (site.userFunction)
        site.parameters = byArity != m_build.functionSignatures.constEnd() ? byArity.value() : byName.value();

    if (!site.userFunction) {
        QStringList texts;
        QList<bool> omitted;
        for (int i = 0; i < count; ++i) {
            const bool left = isOmittedArgument(site.argumentNodes.at(i));
            omitted.append(left);
            texts.append(left ? QString() : translatePresentArgument(site, i));
        }
        const int errorsBefore = m_build.errors.size();
        texts = applyDefaultArguments(site.functionName, texts, omitted, site.line(), site.calleeName);
        // The syntax check has named the missing parameters already.
        if (missingReported)
            m_build.errors.erase(m_build.errors.begin() + errorsBefore, m_build.errors.end());
        for (const QString &text : texts)
            site.arguments.append({text, CallbackLambda()});
        return;
    }

    const QStringList defaults = m_defaultArguments.value(site.functionName);
    for (int i = 0; i < count; ++i) {
        QString text;
        if (!isOmittedArgument(site.argumentNodes.at(i)))
            text = translatePresentArgument(site, i);
        else if (i < site.parameters.size())
            text = userParameterValue(site, i);
        else
            text = defaults.value(i).isEmpty() ? QStringLiteral("0") : defaults.at(i);
        site.arguments.append({text, CallbackLambda()});
    }
    if (byArity != m_build.functionSignatures.constEnd())
        return;
    QStringList missing;
    for (int i = count; i < site.parameters.size(); ++i) {
        const UserFunctionParam &parameter = site.parameters.at(i);
        if (!parameter.hasDefault)
            missing.append(parameter.sourceName);
        site.arguments.append({parameter.hasDefault ? defaultArgumentText(site, i) : missingArgumentText(parameter),
                               CallbackLambda()});
    }
    if (!missing.isEmpty())
        m_build.errors.append(withCompactLine(site.line(), QStringLiteral("%1() 缺少参数：%2")
                                                               .arg(site.calleeName, missing.join(QStringLiteral("、")))));
}

// The value a call passes for a parameter it leaves out: the default's text, or, for a default
// that names an earlier parameter, the argument the call gave that one (the default's name means
// nothing at the call site, or worse, a variable of the caller).
QString CodeGenerator::defaultArgumentText(const CallSite &site, int index) const
{
    const UserFunctionParam &parameter = site.parameters.at(index);
    QString text = parameter.defaultValue;
    for (const int earlier : parameter.defaultParameters) {
        if (earlier >= site.arguments.size())
            continue;
        const QString name = site.parameters.at(earlier).name;
        const QString argument = site.arguments.at(earlier).render();
        if (text == name)
            return argument;
        // The mangled name as a whole C++ identifier; the argument is put in as it is (no
        // replacement pattern, whose backslashes would be read as references).
        const QRegularExpression whole(QStringLiteral("(?<![A-Za-z0-9_])") + QRegularExpression::escape(name)
                                       + QStringLiteral("(?![A-Za-z0-9_])"));
        QString replaced;
        int from = 0;
        for (auto match = whole.globalMatch(text); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            replaced += text.mid(from, found.capturedStart() - from) + QLatin1Char('(') + argument + QLatin1Char(')');
            from = found.capturedEnd();
        }
        text = replaced + text.mid(from);
    }
    return text;
}

QString CodeGenerator::userParameterValue(const CallSite &site, int index)
{
    const UserFunctionParam &parameter = site.parameters.at(index);
    if (parameter.hasDefault)
        return defaultArgumentText(site, index);
    const Node *argument = site.argumentNodes.at(index);
    const int line = site.node->line >= 1 ? site.node->line : (argument->line >= 1 ? argument->line : 0);
    m_build.errors.append(withCompactLine(line, QStringLiteral("%1() 第%2个参数不能为空：%3")
                                                    .arg(site.calleeName, QString::number(index + 1), parameter.sourceName)));
    return missingArgumentText(parameter);
}

// An array element, a 遍历 element, a name declared 通用, a call whose result is 通用 (a command
// the command list types 通用, a user function or a user class's method declared to return it), a
// user class's property of that type, and what operators make of them: the dynamic operators give
// a dynamic value again. The C++ type of each is NQ_Any, whatever the place it goes into.
bool CodeGenerator::holdsAnyValue(const Parser::ASTNode *node) const
{
    if (!node)
        return false;
    if (node->type == Parser::Index)
        return true;
    if (node->type == Parser::Identifier) {
        const QString name = node->value.trimmed();
        if (m_build.eachElements.contains(name) || m_build.anyNames.contains(name))
            return true;
        // Inside a method, a property of the class written bare.
        return !m_build.currentClassMembers.isEmpty() && !m_build.userNames.contains(name)
               && (m_build.currentClassMembers.contains(name) || m_build.currentClassMembers.contains(nfkcForm(name)))
               && userMemberGivesAny(m_build.currentClass, name, false);
    }
    if (node->type == Parser::Call)
        return callGivesAnyValue(node);
    if (node->type == Parser::Member && node->children.size() == 1)
        return userMemberGivesAny(memberObjectClass(node), node->value, false);
    if (node->type == Parser::Binary || node->type == Parser::Unary || node->type == Parser::Ternary) {
        for (const Parser::ASTNode *child : node->children) {
            if (holdsAnyValue(child))
                return true;
        }
    }
    return false;
}

QString CodeGenerator::memberObjectClass(const Parser::ASTNode *member) const
{
    if (!member)
        return QString();
    const QString flagged = nodeAttribute(member, QStringLiteral("className"));
    if (!flagged.isEmpty())
        return flagged;
    const Node *object = member->children.value(0);
    if (object && object->type == Parser::Identifier)
        return objectClassOf(object->value.trimmed());
    return QString();
}

// Whether a method (method) or a property of user class className is declared 通用 (or, for a
// property, without a type: a property without one holds any value).
bool CodeGenerator::userMemberGivesAny(const QString &className, const QString &name, bool method) const
{
    if (className.isEmpty())
        return false;
    auto entry = m_build.classRegistry.constFind(className);
    if (entry == m_build.classRegistry.constEnd()) {
        const QString form = nfkcForm(className.trimmed());
        for (entry = m_build.classRegistry.constBegin(); entry != m_build.classRegistry.constEnd(); ++entry) {
            if (nfkcForm(entry.key()) == form)
                break;
        }
        if (entry == m_build.classRegistry.constEnd())
            return false;
    }
    if (!isUserCppClass(entry->cppClass))
        return false;
    const auto &members = method ? entry->methods : entry->properties;
    const QString trimmed = name.trimmed();
    auto found = members.constFind(trimmed);
    if (found == members.constEnd()) {
        const QString form = nfkcForm(trimmed);
        for (found = members.constBegin(); found != members.constEnd(); ++found) {
            if (nfkcForm(found.key()) == form)
                break;
        }
        if (found == members.constEnd())
            return false;
    }
    const QString type = found->type.isEmpty() && !method ? QStringLiteral("NQ_Any") : found->type;
    return resultCppType(type) == QLatin1String("NQ_Any");
}

bool CodeGenerator::callGivesAnyValue(const Parser::ASTNode *call) const
{
    const Node *callee = call->children.value(0);
    if (!callee)
        return false;
    if (callee->type == Parser::Member)
        return userMemberGivesAny(memberObjectClass(callee), callee->value, true);
    if (callee->type != Parser::Identifier)
        return false;
    const QString trimmed = callee->value.trimmed();
    const QString normalized = nfkcForm(trimmed);
    // As generateNamedCall resolves the name: a function of the program's own first.
    for (const QString &own : {trimmed, normalized}) {
        if (m_build.functionSignatures.contains(own))
            return m_build.anyResultFunctions.contains(own);
    }
    if (!m_build.currentClass.isEmpty() && !m_builtinNames.contains(trimmed) && !m_builtinNames.contains(normalized)
        && userMemberGivesAny(m_build.currentClass, trimmed, true))
        return true;
    // A command the command list types 通用.
    static const QSet<QString> anyResultFunctions = {
        QStringLiteral("NQ_ArrayPop"),   QStringLiteral("NQ_ArrayFirst"), QStringLiteral("NQ_ArrayLast"),
        QStringLiteral("NQ_ArrayGet"),   QStringLiteral("NQ_ArrayGet3"),  QStringLiteral("NQ_ArrayRandom"),
        QStringLiteral("NQ_Get2D"),      QStringLiteral("NQ_Get3D"),
    };
    const QString alias = resolveCommandAlias(trimmed);
    for (const QString &spelling : {trimmed, normalized, alias, nfkcForm(alias)}) {
        if (m_builtins && m_builtins->resultType(spelling) == QStringLiteral("通用"))
            return true;
        if (anyResultFunctions.contains(m_builtinNames.value(spelling)))
            return true;
    }
    return false;
}

QString CodeGenerator::valueForPlace(const Parser::ASTNode *node, const QString &text, const QString &cppType) const
{
    return holdsAnyValue(node) ? convertedToParameter(text, cppType.trimmed()) : text;
}

QString convertedToParameter(const QString &text, const QString &cppType)
{
    static const QStringList scalarTypes{"intptr_t", "int", "long long", "double", "float", "bool", "std::wstring"};
    return scalarTypes.contains(cppType) ? QStringLiteral("NQ_As<%1>(%2)").arg(cppType, text) : text;
}

QString CodeGenerator::translatePresentArgument(const CallSite &site, int index)
{
    const Node *argument = site.argumentNodes.at(index);
    if (site.functionName == QLatin1String("NQ_Print") && refusesValuelessArgument(argument))
        return QStringLiteral("L\"\"");
    // A typed parameter of the user's function is a place of its type.
    QString text = site.userFunction && index < site.parameters.size()
                       ? generatePlaceExpression(argument, site.parameters.at(index).cppType)
                       : generateExpression(argument);
    const bool identifier = argument && argument->type == Parser::Identifier;
    if (identifier && m_build.controlHandles.contains(argument->value) && isTextFunction(site.functionName))
        text = QStringLiteral("NQ_GetText(") + text + QLatin1Char(')');
    // A window handle 0 is an integer here, not C++'s null pointer, which would fit the HWND form
    // as well as the integer one.
    if (index == 0 && text == QLatin1String("0") && hasHandleOverloads(site.functionName))
        text = QStringLiteral("(intptr_t)0");
    if (site.functionName == QLatin1String("NQ_HTTP_RequestEx_Bytes") && index == 2 && !text.isEmpty()
        && text != QLatin1String("0"))
        text = QStringLiteral("&(") + text + QLatin1Char(')');
    if (site.userFunction && index < site.parameters.size() && identifier
        && isMovedSocketType(site.parameters.at(index).cppType))
        text = QStringLiteral("std::move(") + text + QLatin1Char(')');
    // An array element and a 遍历 element hold a value of any type: a typed parameter takes it
    // converted as its type says.
    if (holdsAnyValue(argument)) {
        if (site.userFunction && index < site.parameters.size())
            text = convertedToParameter(text, site.parameters.at(index).cppType);
        else if (!site.userFunction)
            text = convertedToParameter(text, commandParameterCppType(site, index));
    }
    return text;
}

QString CodeGenerator::commandParameterCppType(const CallSite &site, int index) const
{
    QString syntax = site.command.syntax;
    if (syntax.isEmpty() && m_builtins)
        syntax = m_builtins->command(site.calleeName).syntax;
    return syntaxParameterCppType(syntax, index);
}

// Read from every call form, so that a command whose forms differ at the position (an overload
// for a handle or an integer, a text or a number) is left to C++'s choice; converting there could
// pick a form the user did not mean.
QString syntaxParameterCppType(const QString &syntax, int index)
{
    QString typeWord;
    bool seen = false;
    for (const QString &line : unescapeNewlines(syntax).split(QLatin1Char('\n'))) {
        QString list;
        if (!syntaxParameterList(line, &list))
            continue;
        const QStringList entries = splitTopLevelParameters(list);
        for (int i = 0; i < entries.size() && i <= index; ++i) {
            if (isVariadicEntry(entries.at(i)))
                return QString();
        }
        if (index >= entries.size())
            continue;
        const QString word = parseSyntaxEntry(entries.at(index)).type;
        if (seen && word != typeWord)
            return QString();
        typeWord = word;
        seen = true;
    }
    return typeWord.isEmpty() ? QString() : paramTypeToCpp(typeWord);
}

void CodeGenerator::convertElementTexts(const QList<const Node *> &nodes, const std::function<QString(int)> &typeAt,
                                        QStringList *texts) const
{
    for (int i = 0; i < texts->size() && i < nodes.size(); ++i) {
        if (holdsAnyValue(nodes.at(i)))
            (*texts)[i] = convertedToParameter(texts->at(i), typeAt(i));
    }
}

QString CodeGenerator::generateMemberCall(const Parser::ASTNode *node)
{
    MemberCall call;
    call.node = node;
    call.member = node->children.at(0);
    call.object = call.member->children.value(0);
    call.objectText = generateExpression(call.object);
    call.objectName = call.object && call.object->type == Parser::Identifier ? call.object->value : QString();
    call.methodName = call.member->value;
    // A typed parameter of a user class's method is a place of its type.
    const QStringList parameterTypes = m_build.userMethodParameterTypes.value(
        memberObjectClass(call.member) + QLatin1Char('.') + call.methodName + QLatin1Char('_')
        + QString::number(node->children.size() - 1));
    for (int i = 1; i < node->children.size(); ++i) {
        call.argumentNodes.append(node->children.at(i));
        call.argumentTexts.append(generatePlaceExpression(node->children.at(i), parameterTypes.value(i - 1)));
    }

    if (call.object && call.object->type == Parser::Identifier && isItemAddingMethod(nfkcForm(call.methodName.trimmed()))) {
        const QString &name = call.objectName;
        const QString normalized = nfkcForm(name.trimmed());
        if (m_build.controlHandles.contains(name)) {
            call.objectText = m_build.controlHandles.value(name);
        } else if (m_build.controlHandles.contains(normalized)) {
            call.objectText = m_build.controlHandles.value(normalized);
        } else if (isDefaultControlName(name)) {
            call.objectText = hwndVariableName(mangleIdentifier(name));
            m_build.implicitHandles.insert(call.objectText);
        }
    }

    QString result;
    if (generateClassMethodCall(call, &result))
        return result;
    return generateComponentCall(call);
}
