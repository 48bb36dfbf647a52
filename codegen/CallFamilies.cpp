#include "CallSite.h"

#include "CodeText.h"
#include "CommandSyntaxText.h"
#include "StdlibLoader.h"
#include "TranslationHelpers.h"

#include <QSet>

// The command families whose calls need more than a plain C++ call: the window commands, whose
// window names arrive as bare names; callbacks, which C++ needs as lambdas; threads and hot keys,
// whose work runs later elsewhere; the byte-returning HTTP request; the text encodings, which pass
// narrow strings to the runtime; and output, rounding, message boxes and time stamps.

namespace {

using Node = Parser::ASTNode;

QSet<QString> nameSet(std::initializer_list<const char *> names)
{
    QSet<QString> set;
    for (const char *name : names)
        set.insert(QString::fromUtf8(name));
    return set;
}

// Commands of the additional windows, and the second argument a call with one argument gets.
struct WindowCommandDefault
{
    const char *function;
    const char *argument;
};

const WindowCommandDefault kWindowCommandDefaults[] = {
    {"NQ_LoadWindow", "false"},
    {"NQ_Window_Show", "SW_SHOW"},
    {"NQ_Window_ShowModal", "NULL"},
    {"NQ_Window_EndModal", "0"},
};

// Commands that return nothing, which 输出 cannot print.
const QSet<QString> &valuelessCommands()
{
    static const QSet<QString> names = nameSet({
        "数组去重", "数组清空", "数组入栈", "数组追加", "数组删除", "数组插入", "数组排序", "数组反转", "数组设置", "数组填充",
        "NQ_ArrayUnique", "NQ_ArrayClear", "NQ_ArrayPush", "NQ_ArrayRemove", "NQ_ArrayInsert", "NQ_ArraySort",
        "NQ_ArrayReverse", "NQ_ArraySet", "NQ_ArrayFill",
    });
    return names;
}

// Runtime functions with an integer result that printing widens to 64 bits, in the order they
// are tried.
const QStringList &integerResultFunctions()
{
    static const QStringList names = {
        QStringLiteral("NQ_GetYear"),       QStringLiteral("NQ_GetMonth"),      QStringLiteral("NQ_GetDay"),
        QStringLiteral("NQ_GetHour"),       QStringLiteral("NQ_GetMinute"),     QStringLiteral("NQ_GetSecond"),
        QStringLiteral("NQ_GetWeekday"),    QStringLiteral("NQ_GetDayOfYear"),  QStringLiteral("NQ_GetWeekOfYear"),
        QStringLiteral("NQ_GetMonthDays"),  QStringLiteral("NQ_GetAge"),        QStringLiteral("NQ_GetQuarter"),
        QStringLiteral("NQ_GetItemCount"),  QStringLiteral("NQ_ListView_GetItemCount"),
        QStringLiteral("NQ_GetTimeDiff"),   QStringLiteral("NQ_CompareTime"),   QStringLiteral("NQ_GetDiskTotal"),
        QStringLiteral("NQ_GetDiskFree"),   QStringLiteral("NQ_GetDiskUsed"),
    };
    return names;
}

const QString kEmptyWideLiteral = QStringLiteral("L\"\"");

// The text with enclosing parentheses removed as long as it has them, trimmed each time.
QString withoutEnclosingParentheses(const QString &text)
{
    QString inner = text.trimmed();
    while (inner.startsWith(QLatin1Char('(')) && inner.endsWith(QLatin1Char(')')))
        inner = inner.mid(1, inner.size() - 2).trimmed();
    return inner;
}

bool mentionsDiskSize(const QString &text)
{
    return text.contains(QLatin1String("NQ_GetDiskFree")) || text.contains(QLatin1String("NQ_GetDiskTotal"))
           || text.contains(QLatin1String("NQ_GetDiskUsed"));
}

// Whether a printed argument is a disk size (or arithmetic on one): a call of another command
// that takes a disk size, 格式化文件大小 for one, gives its own kind of value.
bool isDiskSizeValue(const QString &inner, const Parser::ASTNode *node)
{
    if (!mentionsDiskSize(inner))
        return false;
    if (!node || node->type != Parser::Call)
        return true;
    return inner.startsWith(QLatin1String("NQ_GetDiskFree")) || inner.startsWith(QLatin1String("NQ_GetDiskTotal"))
           || inner.startsWith(QLatin1String("NQ_GetDiskUsed"));
}

// Whether an argument is a comparison or a logical operation: its value is a truth value,
// whatever the operands it compares.
bool isTruthValue(const Parser::ASTNode *node)
{
    static const QSet<QString> operators = nameSet({"<", ">", "<=", ">=", "==", "!=", "&&", "||", "!", "非", "并且", "或者"});
    return node && (node->type == Parser::Binary || node->type == Parser::Unary) && operators.contains(node->value);
}

// An argument of 输出 or of a message box as printed: an integer result is widened first, since
// the output conversion has no overload for every integer width. A comparison of such a result
// stays a truth value, printed as 真 or 假.
QString wrapIntegerResult(const QString &argument, const Parser::ASTNode *node)
{
    if (isTruthValue(node))
        return argument;
    const QString inner = withoutEnclosingParentheses(argument);
    const QString widened = QStringLiteral("(long long)(") + argument + QLatin1Char(')');
    if (isDiskSizeValue(inner, node))
        return widened;
    for (const QString &name : integerResultFunctions()) {
        if (!inner.startsWith(name))
            continue;
        int next = name.size();
        while (next < inner.size() && (inner.at(next) == QLatin1Char(' ') || inner.at(next) == QLatin1Char('\t')))
            ++next;
        if (next < inner.size() && inner.at(next) == QLatin1Char('('))
            return widened;
    }
    return argument;
}

QString outputText(const QString &argument, const Parser::ASTNode *node)
{
    return QStringLiteral("NQ_ToOutputStr(") + wrapIntegerResult(argument, node) + QLatin1Char(')');
}

// ---- Threads and thread pools

bool isSocketClassName(const QString &className)
{
    return className == QStringLiteral("TCP类") || className == QStringLiteral("UDP类")
           || className == QStringLiteral("WebSocket类");
}

QString cppClassOfClassName(const ClassRegistryMap &registry, const QString &className)
{
    const auto exact = registry.constFind(className);
    if (exact != registry.constEnd())
        return exact->cppClass;
    const QString form = nfkcForm(className);
    for (auto it = registry.constBegin(); it != registry.constEnd(); ++it) {
        if (nfkcForm(it.key()) == form)
            return it->cppClass;
    }
    if (className == QStringLiteral("TCP类"))
        return QStringLiteral("NQ_TcpClass");
    if (className == QStringLiteral("UDP类"))
        return QStringLiteral("NQ_UdpClass");
    if (className == QStringLiteral("WebSocket类"))
        return QStringLiteral("NQ_WebSocketClass");
    return QString();
}

// The work a thread or a pool task runs: a call whose socket arguments are moved into shared
// pointers the work owns, since a socket object cannot be copied into it.
struct DeferredCall
{
    QString function;
    QStringList arguments;
    QStringList declarations;
    QStringList sharedPointers;

    // The lambda's capture: the shared pointers alone when the call needs nothing else, else
    // everything by value (the shared pointers among it).
    QString capture() const
    {
        if (!sharedPointers.isEmpty() && sharedPointers.size() == arguments.size())
            return sharedPointers.join(QStringLiteral(", "));
        return QStringLiteral("=");
    }
    QString body() const { return function + QLatin1Char('(') + arguments.join(QStringLiteral(", ")) + QStringLiteral(");"); }
};

DeferredCall deferredCall(const CodeGenerator &generator, const QStringList &texts,
                          const QList<const Node *> &nodes, int first)
{
    DeferredCall call;
    call.function = texts.at(first - 1);
    for (int i = first; i < texts.size(); ++i) {
        const Node *node = i < nodes.size() ? nodes.at(i) : nullptr;
        QString className;
        if (node && node->type == Parser::Identifier) {
            const QMap<QString, QString> &types = generator.objectTypes();
            className = types.contains(node->value) ? types.value(node->value)
                                                    : types.value(mangleIdentifier(node->value));
        }
        if (!isSocketClassName(className)) {
            call.arguments.append(texts.at(i));
            continue;
        }
        const QString type = cppClassOfClassName(generator.classRegistry(), className);
        const QString pointer = QStringLiteral("__nq_sp_") + QString::number(call.sharedPointers.size());
        call.sharedPointers.append(pointer);
        call.declarations.append(QStringLiteral("std::shared_ptr<%1> %2 = std::make_shared<%1>(std::move(%3));")
                                     .arg(type, pointer, texts.at(i)));
        call.arguments.append(QStringLiteral("std::move(*") + pointer + QLatin1Char(')'));
    }
    return call;
}

// ---- The byte-returning HTTP request

const QString kThreeValueHead = QStringLiteral("[](intptr_t __a, intptr_t __b, intptr_t __c){ ");
const QString kTwoValueParameters = QStringLiteral("intptr_t __a, intptr_t __b)");

bool isLambda(const CallArgument &argument)
{
    return argument.callback.isSet()
           || (argument.text.contains(QLatin1String("[]")) && argument.text.contains(QLatin1String("intptr_t")));
}

// A two-value lambda text as a three-value one: the third value is added to its parameters and
// its call, or, when its call cannot be found that way, the lambda is made anew around the name
// of the function it calls.
QString threeValuedTwoValueLambda(const QString &text)
{
    const int open = text.indexOf(QLatin1String("{ "));
    const int call = text.indexOf(QLatin1String("(__a"));
    if (open < 0 || open + 2 >= call) {
        QString result = text;
        result.replace(kTwoValueParameters, QStringLiteral("intptr_t __a, intptr_t __b, intptr_t __c)"));
        result.replace(QStringLiteral("(__a, __b);"), QStringLiteral("(__a, __b, __c);"));
        return result;
    }
    return kThreeValueHead + text.mid(open + 2, call - open - 2).trimmed() + QStringLiteral("(__a, __b, __c); }");
}

bool hasTwoValueParameters(const QString &text)
{
    return text.contains(kTwoValueParameters) && !text.contains(QLatin1String("intptr_t __c"));
}

// The completion callback of the request takes three values. A callback the translator made for
// an HTTP request has three already; a lambda text that came as an argument is adapted; a
// function's name is wrapped like the callbacks of the syntax, passing what the function takes.
void makeThreeValuedCallback(CallArgument *argument, const QString &identifier, const QString &callArguments)
{
    if (argument->callback.isSet())
        return;
    const QString &text = argument->text;
    if (text.contains(QLatin1String("[]"))) {
        if (hasTwoValueParameters(text))
            argument->setText(threeValuedTwoValueLambda(text));
        return;
    }
    if (!identifier.isEmpty())
        argument->callback = callbackLambda(3, mangleIdentifier(identifier), callArguments);
}

QString threeValuedProgress(const CallArgument &argument)
{
    if (argument.callback.isSet())
        return argument.render();
    const QString &text = argument.text;
    if (text.contains(QLatin1String("intptr_t __c")))
        return text;
    if (text.contains(kTwoValueParameters))
        return threeValuedTwoValueLambda(text);
    const int open = text.indexOf(QLatin1String("{ "));
    const int from = open < 0 ? -1 : open + 2;
    const int call = text.indexOf(QLatin1Char('('));
    if (from >= 2 && from < call)
        return kThreeValueHead + text.mid(from, call - from).trimmed() + QStringLiteral("(__a, __b, __c); }");
    return text;
}

// ---- Text encodings

// A lambda applied to `argument` that converts a wide string to bytes of code page `codePage`.
QString narrowingLambda(const QString &codePage, const QString &argument)
{
    const QString buffer = codePage == QLatin1String("CP_UTF8") ? QStringLiteral("utf8") : QStringLiteral("narrow");
    return QStringLiteral("([](const std::wstring& wstr) -> std::string { int len = WideCharToMultiByte(%1, 0, wstr.c_str(), -1, NULL, 0, NULL, NULL); "
                          "if (len <= 0) return std::string(); std::string %2(len - 1, '\\0'); "
                          "WideCharToMultiByte(%1, 0, wstr.c_str(), -1, &%2[0], len, NULL, NULL); return %2; })(")
               .arg(codePage, buffer)
           + argument + QLatin1Char(')');
}

// The same with the code page as the lambda's second argument; a code page the system lacks
// (GB2312) is converted through the one that holds it (NQ_ConversionCodePage).
QString narrowingLambdaWithCodePage(const QString &argument, const QString &codePage)
{
    return QStringLiteral("([](const std::wstring& wstr, int cp) -> std::string { cp = (int)NQ_ConversionCodePage(cp); "
                          "int len = WideCharToMultiByte(cp, 0, wstr.c_str(), -1, NULL, 0, NULL, NULL); "
                          "if (len <= 0) return std::string(); std::string narrow(len - 1, '\\0'); "
                          "WideCharToMultiByte(cp, 0, wstr.c_str(), -1, &narrow[0], len, NULL, NULL); return narrow; })(")
           + argument + QStringLiteral(", ") + codePage + QLatin1Char(')');
}

QString utf8ToGbkForm(const QString &argument)
{
    return QStringLiteral("([](const std::wstring& wstr) -> std::wstring { std::string bytes; bytes.reserve(wstr.size()); "
                          "for (wchar_t c : wstr) { if (c < 256) bytes.push_back((char)c); } "
                          "std::string gbk = NQ_UTF8ToGBK(bytes); int wlen = MultiByteToWideChar(936, 0, gbk.c_str(), -1, NULL, 0); "
                          "if (wlen <= 0) return std::wstring(); std::wstring result(wlen - 1, L'\\0'); "
                          "MultiByteToWideChar(936, 0, gbk.c_str(), -1, &result[0], wlen); return result; })(")
           + argument + QLatin1Char(')');
}

QString gbkToUtf8Form(const QString &argument)
{
    return QStringLiteral("([](const std::wstring& wstr) -> std::wstring { int len = WideCharToMultiByte(936, 0, wstr.c_str(), -1, NULL, 0, NULL, NULL); "
                          "std::string narrow; if (len > 0) { narrow.assign(len - 1, '\\0'); "
                          "WideCharToMultiByte(936, 0, wstr.c_str(), -1, &narrow[0], len, NULL, NULL); } "
                          "std::string utf8 = NQ_GBKToUTF8(narrow); std::wstring result; result.reserve(utf8.size()); "
                          "for (char c : utf8) result.push_back((wchar_t)(unsigned char)c); return result; })(")
           + argument + QLatin1Char(')');
}

} // namespace

int userParameterCount(const QMap<QString, QList<UserFunctionParam>> &signatures, const QString &name,
                       std::initializer_list<int> tried, int fallback)
{
    const auto bare = signatures.constFind(name);
    if (bare != signatures.constEnd())
        return bare->size();
    for (const int count : tried) {
        if (signatures.contains(name + QLatin1Char('_') + QString::number(count)))
            return count;
    }
    return fallback;
}

CallbackLambda handlerCallback(const QMap<QString, QList<UserFunctionParam>> &signatures, const QString &name)
{
    const int parameters = userParameterCount(signatures, name, {2, 1, 0}, 2);
    const QString call = parameters == 0   ? QString()
                         : parameters == 1 ? QStringLiteral("__a")
                                           : QStringLiteral("__a, (int)__b");
    return callbackLambda(2, mangleIdentifier(name), call);
}

bool isWindowCommand(const QString &function)
{
    static const QSet<QString> names = nameSet({
        "NQ_LoadWindow", "NQ_UnloadWindow", "NQ_Window_Show", "NQ_Window_Hide", "NQ_Window_ShowModal",
        "NQ_Window_EndModal", "NQ_Window_SwitchTo", "NQ_DestroyWindow", "NQ_Window_Exists", "NQ_Window_IsVisible",
        "NQ_Window_GetByName", "NQ_Window_SendEvent", "NQ_Window_PostEvent", "NQ_Window_SendText",
    });
    return names.contains(function);
}

bool isTextFunction(const QString &function)
{
    static const QSet<QString> names = nameSet({
        "NQ_StrLen", "NQ_ToInt", "NQ_ToDouble", "NQ_SubStr", "NQ_StrFind", "NQ_StrReplace", "NQ_Trim",
        "NQ_ToUpper", "NQ_ToLower", "NQ_MessageBox", "NQ_Print",
    });
    return names.contains(function);
}

bool CodeGenerator::isProjectWindow(const QString &name) const
{
    const QString raw = name.trimmed();
    const QString norm = nfkcForm(raw);
    const QString mainWindow = QStringLiteral("主窗口");
    return m_build.windowHandles.contains(raw) || m_build.windowHandles.contains(norm) || raw == mainWindow
           || norm == nfkcForm(mainWindow);
}

bool CodeGenerator::holdsUserValue(const QString &name) const
{
    const QString raw = name.trimmed();
    const QString norm = nfkcForm(raw);
    return m_build.userNames.contains(raw) || m_build.userNames.contains(norm)
           || m_build.currentClassMembers.contains(raw) || m_build.currentClassMembers.contains(norm);
}

// The first argument names the window: a bare name of a window of the project is that window;
// a variable, parameter or property holds the name (or handle) and passes as itself, as does any
// other expression; a bare name that is none of these is taken as the name written.
QString CodeGenerator::generateWindowCommand(const CallSite &site)
{
    QStringList texts;
    for (int i = 0; i < site.argumentNodes.size(); ++i) {
        const Node *argument = site.argumentNodes.at(i);
        bool name = false;
        if (i == 0 && argument) {
            if (argument->type == Parser::Identifier)
                name = isProjectWindow(argument->value) || !holdsUserValue(argument->value);
            else if (argument->type == Parser::Literal)
                name = nodeAttribute(argument, QStringLiteral("literalType")) == QLatin1String("string");
        }
        if (name) {
            texts.append(toWideLiteral(argument->value));
        } else if (i == 0) {
            // A value of any type holds the name these commands take, or the handle 销毁窗口 takes.
            const QString place = site.functionName == QLatin1String("NQ_DestroyWindow") ? QStringLiteral("intptr_t")
                                                                                           : QStringLiteral("std::wstring");
            texts.append(valueForPlace(argument, generateExpression(argument), place));
        } else {
            texts.append(generateExpression(argument));
        }
    }
    if (texts.size() == 1) {
        for (const WindowCommandDefault &row : kWindowCommandDefaults) {
            if (site.functionName == QLatin1String(row.function))
                texts.append(QString::fromUtf8(row.argument));
        }
    }
    return joinedCall(site.functionName, texts);
}

// The values an HTTP request's callback passes to user function `name`: as many as it takes.
QString CodeGenerator::requestCallbackArguments(const QString &name) const
{
    const int parameters = userParameterCount(m_build.functionSignatures, name, {1, 2, 3}, 3);
    return parameters == 1 ? QStringLiteral("__a") : parameters == 2 ? QStringLiteral("__a, __b") : QStringLiteral("__a, __b, __c");
}

bool CodeGenerator::refusesValuelessArgument(const Parser::ASTNode *argument)
{
    if (!argument || argument->type != Parser::Call || argument->children.isEmpty())
        return false;
    const Node *callee = argument->children.at(0);
    const QString name = callee && (callee->type == Parser::Identifier || callee->type == Parser::Member) ? callee->value
                                                                                                         : QString();
    const QSet<QString> &valueless = valuelessCommands();
    const auto builtin = m_builtinNames.constFind(name);
    if (!valueless.contains(name) && !valueless.contains(nfkcForm(name.trimmed()))
        && !(builtin != m_builtinNames.constEnd() && valueless.contains(builtin.value())))
        return false;
    m_build.errors.append(Diagnostic::plain(QStringLiteral("\"%1()\" 命令无返回值，不能作为 输出 的参数")
                                                .arg(name.isEmpty() ? QStringLiteral("调用") : name)));
    return true;
}

void CodeGenerator::wrapCallbackArguments(CallSite &site)
{
    const int count = site.arguments.size();
    StdlibCommandInfo command;
    if (m_stdlib) {
        command = m_stdlib->command(site.calleeName);
        if (command.name.isEmpty())
            command = m_stdlib->command(nfkcForm(site.calleeName));
    }
    const auto isRequestFunction = [](const QString &name) {
        return name == QLatin1String("NQ_HTTP_RequestText") || name == QLatin1String("NQ_HTTP_RequestBytes");
    };
    const bool http = isRequestFunction(site.functionName) || site.calleeName == QStringLiteral("HTTP请求_文本")
                      || site.calleeName == QStringLiteral("HTTP请求_字节集")
                      || (!site.userFunction && count >= 1 && isRequestFunction(command.cppFunction));

    if (!site.userFunction && count >= 1) {
        QList<int> positions;
        if (!command.syntax.isEmpty())
            positions = syntaxCallbackParameterIndexes(command.syntax);
        if (http && positions.isEmpty() && count >= 4) {
            if (!site.identifierArgument(count - 2).isEmpty())
                positions = {count - 2};
            else if (!site.identifierArgument(count - 1).isEmpty())
                positions = {count - 1};
        }
        for (const int i : positions) {
            const QString name = site.identifierArgument(i);
            if (i >= count || name.isEmpty())
                continue;
            if (!http) {
                site.arguments[i].callback = callbackLambda(2, mangleIdentifier(name), QStringLiteral("__a, __b"));
                continue;
            }
            site.arguments[i].callback = callbackLambda(3, mangleIdentifier(name), requestCallbackArguments(name));
        }
    }

    const QString handler = site.identifierArgument(3);
    if (site.functionName == QLatin1String("NQ_ContextMenu_AddItem") && count >= 4 && !handler.isEmpty())
        site.arguments[3].callback = handlerCallback(m_build.functionSignatures, handler);
}

QString CodeGenerator::generateCommandForm(CallSite &site)
{
    const QString &function = site.functionName;
    const QStringList texts = site.texts();
    QString form = threadStartForm(site);
    if (!form.isEmpty())
        return form;
    for (const char *hotkey : {"NQ_Hotkey_RegisterGlobal", "NQ_Hotkey_RegisterLocal"}) {
        if (function != QLatin1String(hotkey) || texts.size() < 3)
            continue;
        // The hot key runs its handler without arguments; a handler the syntax made a callback of
        // is called by its name.
        const CallArgument &handler = site.arguments.at(2);
        const QString name = handler.callback.isSet() ? handler.callback.function : handler.text;
        return function + QLatin1Char('(') + texts.at(0) + QStringLiteral(", ") + texts.at(1) + QStringLiteral(", [=](){ ")
               + name + QStringLiteral("(); })");
    }
    form = httpBytesForm(site);
    if (form.isEmpty())
        form = threadPoolForm(site);
    if (!form.isEmpty())
        return form;
    if (function == QLatin1String("NQ_Thread_JoinAll") && texts.size() == 1) {
        const QString &array = texts.at(0);
        return QStringLiteral("{ std::vector<intptr_t> __handles; __handles.reserve(") + array
               + QStringLiteral(".size()); for (const auto& __h : ") + array
               + QStringLiteral(") { intptr_t __val = 0; if (__h.type == NQ_Any::TypeInt) __val = static_cast<intptr_t>(__h.intVal); "
                                "else if (__h.type == NQ_Any::TypeDouble) __val = static_cast<intptr_t>(__h.doubleVal); "
                                "if (__val != 0) __handles.push_back(__val); } NQ_Thread_JoinAll(__handles); }");
    }
    if (applyEncodingRules(site, &form))
        return form;
    return outputForm(site);
}

QString CodeGenerator::threadStartForm(const CallSite &site) const
{
    const QStringList texts = site.texts();
    if (site.functionName != QLatin1String("NQ_Thread_Start") || texts.size() < 2)
        return QString();
    const DeferredCall call = deferredCall(*this, texts, site.argumentNodes, 1);
    if (call.declarations.isEmpty())
        return QStringLiteral("NQ_Thread_Start([=](){ ") + call.body() + QStringLiteral(" })");
    return QStringLiteral("([&]() -> intptr_t { ") + call.declarations.join(QLatin1Char(' '))
           + QStringLiteral(" return NQ_Thread_Start([") + call.capture() + QStringLiteral("](){ ") + call.body()
           + QStringLiteral(" });  })()");
}

QString CodeGenerator::threadPoolForm(const CallSite &site) const
{
    const QStringList texts = site.texts();
    // Only the command's own spelling: the form needs the pool and the function in place.
    if (site.calleeName != QStringLiteral("提交任务") || texts.size() < 3)
        return QString();
    const DeferredCall call = deferredCall(*this, texts, site.argumentNodes, 2);
    const QString &pool = texts.at(0);
    if (call.declarations.isEmpty())
        return QStringLiteral("NQ_ThreadPool_Submit(") + pool + QStringLiteral(", [=](){ ") + call.body() + QStringLiteral(" })");
    return QStringLiteral("([&]() -> bool { ") + call.declarations.join(QLatin1Char(' '))
           + QStringLiteral(" return NQ_ThreadPool_Submit(") + pool + QStringLiteral(", [") + call.capture()
           + QStringLiteral("](){ ") + call.body() + QStringLiteral(" });  })()");
}

QString CodeGenerator::httpBytesForm(const CallSite &site) const
{
    if (site.functionName != QLatin1String("NQ_HTTP_RequestBytes"))
        return QString();
    QList<CallArgument> a = site.arguments;
    while (a.size() < 3)
        a.append({kEmptyWideLiteral, CallbackLambda()});
    const int n = a.size();
    const auto wide = [&a](int i) { return QStringLiteral("std::wstring(") + a.at(i).render() + QLatin1Char(')'); };
    const auto identifier = [&site, n](int i) { return i >= 0 && i < n ? site.identifierArgument(i) : QString(); };
    // A name can be taken for the callback, unless it names an object (the configuration).
    const auto callable = [this, &identifier](int i) {
        const QString name = identifier(i);
        const bool object = m_build.objectTypes.contains(name) || m_build.objectTypes.contains(mangleIdentifier(name));
        return object ? QString() : name;
    };

    int callback = -1;
    int user = -1;
    if (n == 4 && (isLambda(a.at(3)) || !callable(3).isEmpty())) {
        callback = 3;
    } else if (n >= 5) {
        if (isLambda(a.at(n - 1))) {
            callback = n - 1;
        } else if (isLambda(a.at(n - 2))) {
            user = n - 1;
            callback = n - 2;
        } else {
            if (!identifier(n - 1).isEmpty())
                user = n - 1;
            if (!callable(n - 2).isEmpty())
                callback = n - 2;
        }
    }
    if (n >= 4 && callback >= 0 && callback < n)
        makeThreeValuedCallback(&a[callback], callable(callback), requestCallbackArguments(callable(callback)));

    QString progress = QStringLiteral("nullptr");
    QString userValue = QStringLiteral("0");
    int config = -1;
    if (n >= 4) {
        const CallArgument &last = a.at(n - 1);
        const QString beforeLast = n >= 5 ? a.at(n - 2).render() : QString();
        if (isLambda(last)) {
            progress = threeValuedProgress(last);
            if (n >= 5 && !beforeLast.contains(QLatin1String("[]")) && !beforeLast.contains(QLatin1String("intptr_t")))
                config = n - 2;
        } else if (n >= 5 && isLambda(a.at(n - 2))) {
            progress = threeValuedProgress(a.at(n - 2));
            userValue = last.render();
            if (n >= 6)
                config = n - 3;
        } else {
            config = n - 1;
        }
    }

    QString capture = QStringLiteral("[=]");
    QString request = QStringLiteral("NQ_HTTP_RequestBytes(") + wide(0) + QStringLiteral(", ") + wide(1) + QStringLiteral(", ")
                      + wide(2) + QStringLiteral(", ");
    if (config >= 0) {
        const QString configuration = a.at(config).render();
        request += QStringLiteral("(void*)&(") + configuration + QStringLiteral("), ");
        // The request fills the configuration object in: the caller's own object, not a copy.
        if (isPlainName(configuration.trimmed()))
            capture = QStringLiteral("[=, &") + configuration + QLatin1Char(']');
    }
    request += QStringLiteral("__nq_http_bc, ") + progress + QStringLiteral(", ") + userValue + QLatin1Char(')');
    if (capture == QLatin1String("[=]") && user >= 0 && user < n && isPlainName(a.at(user).render()))
        capture = QStringLiteral("[=, ") + a.at(user).render() + QLatin1Char(']');
    return QLatin1Char('(') + capture + QStringLiteral("(){ intptr_t __nq_http_bc=0; intptr_t __h=") + request
           + QStringLiteral("; return NQ_ByteArrayFromMemory(__h, __nq_http_bc); })()");
}

bool CodeGenerator::applyEncodingRules(CallSite &site, QString *result) const
{
    const QString &function = site.functionName;
    if (site.arguments.isEmpty())
        return false;
    const QString first = site.arguments.at(0).render();
    static const QMap<QString, QString> narrowingCodePages = {
        {QStringLiteral("NQ_UTF8ToUTF16"), QStringLiteral("CP_UTF8")},
        {QStringLiteral("NQ_ASCIIToUTF16"), QStringLiteral("CP_ACP")},
        {QStringLiteral("NQ_GBKToUTF16"), QStringLiteral("936")},
        // 936, as the runtime decodes it and as the widening side encodes: GB2312 is held in GBK.
        {QStringLiteral("NQ_GB2312ToUTF16"), QStringLiteral("936")},
    };
    if (narrowingCodePages.contains(function)) {
        site.arguments[0].setText(narrowingLambda(narrowingCodePages.value(function), first));
        return false;
    }
    if (function == QLatin1String("NQ_EncodeToUTF16")) {
        if (site.arguments.size() >= 2)
            site.arguments[0].setText(narrowingLambdaWithCodePage(first, site.arguments.at(1).render()));
        return false;
    }
    if (function == QLatin1String("NQ_UTF8ToGBK")) {
        *result = utf8ToGbkForm(first);
        return true;
    }
    if (function == QLatin1String("NQ_GBKToUTF8")) {
        *result = gbkToUtf8Form(first);
        return true;
    }
    static const QMap<QString, QString> wideningCodePages = {
        {QStringLiteral("NQ_UTF16ToUTF8"), QStringLiteral("CP_UTF8")},
        {QStringLiteral("NQ_UTF16ToGBK"), QStringLiteral("936")},
        {QStringLiteral("NQ_UTF16ToGB2312"), QStringLiteral("936")},
        {QStringLiteral("NQ_UTF16ToASCII"), QStringLiteral("CP_ACP")},
        {QStringLiteral("NQ_UTF16ToEncode"), QStringLiteral("CP_UTF8")},
    };
    if (!wideningCodePages.contains(function))
        return false;
    // With a code page argument the lambda takes it as its own parameter: the caller's variable
    // is out of reach of a lambda without captures.
    const bool withCodePage = function == QLatin1String("NQ_UTF16ToEncode") && site.arguments.size() >= 2;
    const QString codePage = withCodePage ? QStringLiteral("NQ_ConversionCodePage(cp)") : wideningCodePages.value(function);
    QString widened = QStringLiteral("([](const std::wstring& wstr") + (withCodePage ? QStringLiteral(", int cp") : QString())
                      + QStringLiteral(") -> std::wstring { std::string narrow = ") + function + QLatin1Char('(')
                      + (withCodePage ? QStringLiteral("wstr, cp") : QStringLiteral("wstr"))
                      + QStringLiteral("); int wlen = MultiByteToWideChar(") + codePage
                      + QStringLiteral(", 0, narrow.c_str(), -1, NULL, 0); if (wlen <= 0) return std::wstring(); "
                                       "std::wstring result(wlen - 1, L'\\0'); MultiByteToWideChar(")
                      + codePage + QStringLiteral(", 0, narrow.c_str(), -1, &result[0], wlen); return result; })(") + first;
    if (withCodePage)
        widened += QStringLiteral(", ") + site.arguments.at(1).render();
    // The lambda calls the runtime itself: the text it gives back is the whole call, as a second
    // call on it would take a wide text where the runtime gives narrow bytes.
    *result = widened + QLatin1Char(')');
    return true;
}

QString CodeGenerator::outputForm(CallSite &site) const
{
    const QString &function = site.functionName;
    const QStringList texts = site.texts();
    if (function == QLatin1String("NQ_Round") && texts.size() >= 2)
        return QStringLiteral("NQ_RoundTo(") + texts.at(0) + QStringLiteral(", ") + texts.at(1) + QLatin1Char(')');
    if (function == QLatin1String("NQ_Print") && texts.size() == 1) {
        const QString trimmed = texts.at(0).trimmed();
        const QString inner = withoutEnclosingParentheses(trimmed);
        if (inner.startsWith(QLatin1String("NQ_GetDrives")) && inner.contains(QLatin1Char('('))
            && inner.contains(QLatin1Char(')')))
            return QStringLiteral("NQ_Print(") + trimmed + QLatin1Char(')');
        if (isDiskSizeValue(inner, site.argumentNode(0)) && !isTruthValue(site.argumentNode(0)))
            return QStringLiteral("NQ_Print(NQ_ToOutputStr((long long)(") + trimmed + QStringLiteral(")))");
        return QStringLiteral("NQ_Print(") + outputText(texts.at(0), site.argumentNode(0)) + QLatin1Char(')');
    }
    if (function == QLatin1String("NQ_Print") && texts.size() >= 2) {
        // A braced list is evaluated left to right, function arguments in any order: 输出(甲(), 乙())
        // must run 甲 first.
        QStringList printed;
        for (int i = 0; i < texts.size(); ++i)
            printed.append(outputText(texts.at(i), site.argumentNode(i)));
        return QStringLiteral("NQ_PrintValues({") + printed.join(QStringLiteral(", ")) + QStringLiteral("})");
    }
    QStringList arguments = texts;
    if ((function == QLatin1String("NQ_MessageBox") || function == QLatin1String("NQ_Win_MessageBox")) && !arguments.isEmpty())
        arguments[0] = outputText(arguments.at(0), site.argumentNode(0));
    else if (function == QLatin1String("NQ_TimeToTimestamp") && arguments.size() >= 2)
        arguments = arguments.mid(0, 1);
    return joinedCall(function, arguments);
}
