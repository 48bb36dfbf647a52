/*
 * Turns one parsed method call into the text of a C++ call expression. A true return means the
 * result text has been written; false leaves the call to the caller's next step. On both routes
 * the argument texts are rewritten in place, first by element conversion and then by address or
 * callback wrapping, before being joined behind the object. Argument nodes and argument texts are
 * read by the same index, so the two lists must stay parallel. Problems found on the way are
 * appended to the build's error list rather than returned.
 */
#include "CallSite.h"

#include "CodeText.h"
#include "CommandSyntaxText.h"
#include "LibraryClassMethods.h"
#include "StdlibLoader.h"
#include "TranslationHelpers.h"

// Method calls on objects of library classes and user classes. A callee the parser flagged as a
// class method is always translated here, checked against the standard library's member records;
// an unflagged callee on a variable of a known class is translated here when the class is a user
// class or the method is one of the library-class table. Everything else goes on to the
// component stage.

namespace {

using Node = Parser::ASTNode;

const QString kTimerClass = QStringLiteral("定时器类");

// The text ends with an open parenthesis, so the user must append the object, a comma, the
// argument and the closing parenthesis. In the generated code, array elements that are not of
// TypeInt are dropped before stop is called.
const QString kTimerStopLambda = QStringLiteral(
    "([](NQ_TimerClass& __t, const std::vector<NQ_Any>& __a){std::vector<intptr_t> __v;__v.reserve(__a.size());"
    "for(const auto& __e:__a){if(__e.type==NQ_Any::TypeInt)__v.push_back(static_cast<intptr_t>(__e.intVal));}__t.stop(__v);})(");

bool isUserClass(const ClassRegistryMap &registry, const QString &className)
{
    // A class missing from the registry gives false, just as a library class does; a caller that
    // must tell the two apart has to test the registry as well.
    const auto entry = registry.constFind(className);
    return entry != registry.constEnd() && isUserCppClass(entry->cppClass);
}

QString memberCall(const QString &objectText, const QString &method, const QStringList &arguments)
{
    return objectText + QLatin1Char('.') + method + QLatin1Char('(') + arguments.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// setProperty takes its value as text; a literal value of another kind has a setter of its own.
QString typedPropertySetter(const QString &method, const QList<const Node *> &arguments)
{
    if (method != QLatin1String("setProperty") || arguments.size() < 2)
        return method;
    const Node *value = arguments.at(1);
    // Only a literal's kind is known here, so a variable or expression as the value keeps
    // setProperty.
    if (!value || value->type != Parser::Literal)
        return method;
    const QString type = nodeAttribute(value, QStringLiteral("literalType"));
    const QString &text = value->value;
    if (type == QLatin1String("bool") || text == QLatin1String("true") || text == QLatin1String("false")
        || text == QStringLiteral("真") || text == QStringLiteral("假"))
        return QStringLiteral("setPropertyBool");
    // This test has to precede the number parsing, or a quoted "12" would be sent to the integer
    // setter.
    if (type == QLatin1String("string"))
        return method;
    bool ok = false;
    // The decimal point picks the parser: 1.5 gives setPropertyDouble and 12 gives setPropertyInt.
    // Text such as 1e5 has no point and fails the base 10 integer parse, so it stays with
    // setProperty, as does a whole number too large for 64 bits.
    if (text.contains(QLatin1Char('.'))) {
        text.toDouble(&ok);
        return ok ? QStringLiteral("setPropertyDouble") : method;
    }
    text.toLongLong(&ok, 10);
    return ok ? QStringLiteral("setPropertyInt") : method;
}

// requestA writes the response bytes into its third argument.
void passResultBufferByAddress(const QString &method, QStringList *arguments)
{
    // The parentheses make the address apply to the whole argument expression: buf becomes &(buf).
    // With fewer than three arguments nothing is changed.
    if ((method == QLatin1String("requestA") || method == QLatin1String("_u8bf7_u6c42A")) && arguments->size() >= 3)
        (*arguments)[2] = QStringLiteral("&(") + arguments->at(2) + QLatin1Char(')');
}

} // namespace

bool CodeGenerator::generateClassMethodCall(MemberCall &call, QString *result)
{
    if (nodeAttribute(call.member, QStringLiteral("isClassMethod")) == QLatin1String("true"))
        return generateFlaggedMethodCall(call, result);
    return generateTypedMethodCall(call, result);
}

// An array or 遍历 element goes into a typed parameter of a method converted, as into a
// function's: a user class's method by its declaration, a library class's by its syntax text.
void CodeGenerator::convertElementArguments(const QString &className, const QString &syntax, MemberCall &call) const
{
    // Unregistered classes take this branch too, and their types then come from the syntax text
    // alone.
    if (!isUserClass(m_build.classRegistry, className)) {
        convertElementTexts(call.argumentNodes, [&syntax](int i) { return syntaxParameterCppType(syntax, i); },
                            &call.argumentTexts);
        return;
    }
    // The key includes the argument count, so a call f with two arguments on class A looks up
    // "A.f_2". A call with a count that was not declared finds an empty list.
    const QStringList types = m_build.userMethodParameterTypes.value(
        className + QLatin1Char('.') + call.methodName + QLatin1Char('_') + QString::number(call.argumentNodes.size()));
    // value(i) yields an empty type past the end of the list, where at(i) would assert.
    convertElementTexts(call.argumentNodes, [&types](int i) { return types.value(i); }, &call.argumentTexts);
}

bool CodeGenerator::generateFlaggedMethodCall(MemberCall &call, QString *result)
{
    const QString className = nodeAttribute(call.member, QStringLiteral("className"));
    const QString &method = call.methodName;
    const StdlibCommandInfo record = m_stdlib ? m_stdlib->command(className + QLatin1Char('.') + method) : StdlibCommandInfo();
    convertElementArguments(className, record.syntax, call);
    const QMap<QString, QString> tableMethods = libraryMethodNames().value(className);
    // Any one of the three sources is enough, but a standard library record counts only if its
    // type is "method".
    const bool known = (!record.name.isEmpty() && record.type == QLatin1String("method"))
                       || knownLibraryMethods().value(className).contains(method) || tableMethods.contains(method);
    // Only registered library classes are held to the known names; user classes and unregistered
    // classes go on with the name as written.
    if (!known && m_build.classRegistry.contains(className) && !isUserClass(m_build.classRegistry, className)) {
        m_build.errors.append(withSpacedLine(call.line(), QStringLiteral("类型「%1」中不存在成员方法「%2()」。请检查拼写或查阅对应支持库文档。")
                                                              .arg(className, method)));
        *result = call.objectText;
        return true;
    }

    if (!record.name.isEmpty() && !record.syntax.isEmpty()) {
        const int required = syntaxRequiredParameterCount(record.syntax);
        const QStringList names = syntaxParameterNames(record.syntax);
        const QString label = call.objectName.isEmpty() ? className : call.objectName;
        // This loop finds required arguments that have a place in the call but were left blank;
        // the count check after it finds those beyond the end. With three required and a call of
        // one value and one blank, the loop reports the second and the count check the third.
        for (int k = 0; k < names.size() && k < call.argumentNodes.size(); ++k) {
            const Node *argument = call.argumentNodes.at(k);
            if (!isOmittedArgument(argument) || k >= required)
                continue;
            const int line = call.node->line >= 1 ? call.node->line : (argument->line >= 1 ? argument->line : 0);
            m_build.errors.append(withSpacedLine(line, QStringLiteral("%1.%2() 第 %3 个必填参数「%4」不能为空。")
                                                           .arg(label, method, QString::number(k + 1), names.at(k))));
        }
        if (call.argumentNodes.size() < required) {
            QStringList missing;
            // The syntax may give fewer names than it requires parameters, so a nameless one is
            // shown by its position, counted from 1.
            for (int k = call.argumentNodes.size(); k < required; ++k)
                missing.append(k < names.size() ? names.at(k) : QStringLiteral("第%1个参数").arg(k + 1));
            m_build.errors.append(withSpacedLine(call.line(), QStringLiteral("%1.%2() 缺少参数：%3")
                                                                  .arg(label, method, missing.join(QStringLiteral("、")))));
        }
    }

    // The parser's name of the runtime method; a spelling the registry does not know takes the
    // table's, and otherwise the method is called by its own name.
    QString cppMethod = nodeAttribute(call.member, QStringLiteral("cppMethod"));
    if (cppMethod.isEmpty())
        cppMethod = tableMethods.value(method, method);
    // The setter and buffer rules compare runtime names, so they must run after the name has been
    // resolved.
    cppMethod = typedPropertySetter(cppMethod, call.argumentNodes);
    QStringList &arguments = call.argumentTexts;
    passResultBufferByAddress(cppMethod, &arguments);

    // A handler given as an identifier or a string literal is taken as a function name and wrapped
    // in a lambda without parameters; other expressions pass through unchanged.
    if (className == kTimerClass && cppMethod == QLatin1String("start") && arguments.size() >= 2) {
        const Node *handler = call.argumentNodes.at(1);
        if (handler && (handler->type == Parser::Identifier
                        || (handler->type == Parser::Literal
                            && nodeAttribute(handler, QStringLiteral("literalType")) == QLatin1String("string"))))
            arguments[1] = QStringLiteral("[=](){ ") + mangleIdentifier(handler->value) + QStringLiteral("(); }");
    }
    // No argument gives a plain stop(), and one goes through the filtering lambda. Two or more
    // fall through to the ordinary call below.
    if (className == kTimerClass && cppMethod == QLatin1String("stop") && arguments.size() <= 1) {
        *result = arguments.isEmpty() ? call.objectText + QStringLiteral(".stop()")
                                      : kTimerStopLambda + call.objectText + QLatin1Char(',') + arguments.at(0) + QLatin1Char(')');
        return true;
    }
    *result = memberCall(call.objectText, mangleNonAsciiIdentifier(cppMethod), arguments);
    return true;
}

bool CodeGenerator::generateTypedMethodCall(MemberCall &call, QString *result)
{
    if (!call.object || call.object->type != Parser::Identifier)
        return false;
    // The mangled spelling is looked up first and the source spelling second; if neither is
    // recorded the class name is empty and the call is declined.
    const QString mangled = mangleIdentifier(call.objectName);
    const QString className = m_build.objectTypes.contains(mangled) ? m_build.objectTypes.value(mangled)
                                                                    : m_build.objectTypes.value(call.objectName);
    if (className.isEmpty())
        return false;
    if (isUserClass(m_build.classRegistry, className)) {
        convertElementArguments(className, QString(), call);
        *result = memberCall(call.objectText, mangleNonAsciiIdentifier(call.methodName), call.argumentTexts);
        return true;
    }
    // The map is held in a local because the iterator taken from it is used further down.
    const QMap<QString, QString> tableMethods = libraryMethodNames().value(className);
    const auto entry = tableMethods.constFind(call.methodName);
    // Every false return comes before the argument conversion, so a declined call keeps its
    // argument texts unchanged.
    if (entry == tableMethods.constEnd())
        return false;

    StdlibCommandInfo record;
    if (m_stdlib) {
        record = m_stdlib->command(className + QLatin1Char('.') + call.methodName);
        // Without a record under the class-qualified name, the bare method name is tried, since
        // the syntax drives both the conversion and the callback handling.
        if (record.name.isEmpty())
            record = m_stdlib->command(call.methodName);
    }
    convertElementArguments(className, record.syntax, call);

    const QString cppMethod = typedPropertySetter(entry.value(), call.argumentNodes);
    QStringList &arguments = call.argumentTexts;
    passResultBufferByAddress(cppMethod, &arguments);
    if (!record.syntax.isEmpty()) {
        // The syntax may list callback positions the call did not fill, hence the bounds check.
        // Only a bare identifier is replaced, and the callback is built from the node's source
        // name, overwriting the text prepared so far.
        for (const int k : syntaxCallbackParameterIndexes(record.syntax)) {
            const Node *argument = call.argumentNodes.value(k);
            if (k >= arguments.size() || !argument || argument->type != Parser::Identifier)
                continue;
            arguments[k] = handlerCallback(m_build.functionSignatures, argument->value).render();
        }
    }
    *result = memberCall(call.objectText, cppMethod, arguments);
    return true;
}
