#include "BuiltinTables.h"
#include "ClassRegistry.h"
#include "CommandSyntaxText.h"
#include "EndToEnd.h"
#include "StdlibLoader.h"
#include "TestPlaces.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// Every command of the modules with a runtime is callable as the generator calls it: for each
// binding in a module's commands.json, one call with every parameter its syntax text gives and
// one with only the required ones, each argument of the syntax's type and the result taken as
// the type the command returns. The calls and the runtime of the modules, assembled as a build
// assembles it, are linked into a 64-bit program (a binding declared but not defined fails) and
// compiled for 32 bits. The members of the JavaScript engine class are called on an object the
// same way, compiled against the engine's header.
namespace {

const QStringList kModules = {"file",   "debug",    "regex",    "thread", "hotkey",  "encoding", "winapi",
                              "contextmenu", "json", "database", "subclass", "layout", "network"};

// Defined by the generated program's own framework text, not by a module's runtime.
const QStringList kFrameworkBindings = {"NQ_GetScreenWidth", "NQ_GetScreenHeight", "NQ_UnicodeEncode",
                                        "NQ_UnicodeDecode"};

// The generator hands these encoding commands the bytes of a code page as their first argument
// and turns their byte results back into text itself.
const QStringList kTakesBytes = {"NQ_UTF8ToUTF16",   "NQ_ASCIIToUTF16", "NQ_GBKToUTF16", "NQ_GB2312ToUTF16",
                                 "NQ_EncodeToUTF16", "NQ_UTF8ToGBK",    "NQ_GBKToUTF8"};
const QStringList kGivesBytes = {"NQ_UTF16ToUTF8",   "NQ_UTF16ToGBK", "NQ_UTF16ToGB2312", "NQ_UTF16ToASCII",
                                 "NQ_UTF16ToEncode", "NQ_UTF8ToGBK",  "NQ_GBKToUTF8"};

// Arguments by type word; an entry without a type word names a function.
const QMap<QString, QString> kArguments = {
    {"文本", "nq_text"},    {"整数", "nq_int"},   {"逻辑", "true"},   {"小数", "1.5"},
    {"字节集", "nq_bytes"}, {"数组", "nq_array"}, {"通用", "nq_any"}, {"函数", "nq_function"},
    {"二维数组", "nq_array2d"},
};

// Integer parameters the generator passes by address (the variable that receives a length).
const QMap<QString, int> kTakesAddress = {{"NQ_HTTP_RequestEx_Bytes", 2}};

// The C++ type a result is stored in, by return type word; empty for none.
const QMap<QString, QString> kResults = {
    {"文本", "std::wstring"},   {"整数", "intptr_t"}, {"逻辑", "bool"},         {"小数", "double"},
    {"字节集", "NQ_ByteArray"}, {"数组", "NQ_Array"}, {"文本数组", "NQ_Array"}, {"二维数组", "NQ_Array2D"},
    {"无", QString()},          {"空", QString()},
};

const char kPrelude[] = "static std::wstring nq_text = L\"a\";\n"
                        "static std::string nq_narrow = \"a\";\n"
                        "static intptr_t nq_int = 1;\n"
                        "static std::vector<uint8_t> nq_bytes(1, 1);\n"
                        "static NQ_Array nq_array;\n"
                        "static NQ_Array2D nq_array2d;\n"
                        "static NQ_Any nq_any(1);\n"
                        "static auto nq_function = [](auto...) {};\n";

struct CallText
{
    QString text;
    QString problem; // why no call could be written
};

// The statements that call one command: with all its parameters and with the required ones.
// function is what is called: the binding, or a member function on an object.
CallText callsOf(const StdlibCommandInfo &command, const QMap<QString, QStringList> &defaults,
                 const QString &function)
{
    const QStringList entries = syntaxParameterEntries(command.syntax);
    // The shortest call: up to the last parameter that is not optional (an optional one may come
    // before a required one, as the method of HTTP请求Ex字节 does).
    int required = 0;
    for (int i = 0; i < entries.size(); ++i)
        if (!isOptionalSyntaxEntry(entries.at(i)))
            required = i + 1;
    QStringList arguments;
    for (int i = 0; i < entries.size(); ++i) {
        const SyntaxParameter parameter = parseSyntaxEntry(entries.at(i));
        if (parameter.type.isEmpty() || parameter.type == QLatin1String("函数")) {
            arguments.append(kArguments.value(QStringLiteral("函数")));
        } else if (!kArguments.contains(parameter.type)) {
            return {QString(),
                    QStringLiteral("%1: no argument for type \"%2\"").arg(command.name, parameter.type)};
        } else {
            arguments.append(i == 0 && kTakesBytes.contains(function) ? QStringLiteral("nq_narrow")
                             : kTakesAddress.value(function, -1) == i ? QStringLiteral("&nq_int")
                                                                      : kArguments.value(parameter.type));
        }
    }
    if (!kResults.contains(command.returnType))
        return {
            QString(),
            QStringLiteral("%1: no C++ type for return type \"%2\"").arg(command.name, command.returnType)};
    QString result =
        kGivesBytes.contains(function) ? QStringLiteral("std::string") : kResults.value(command.returnType);
    // Where the generator has default arguments for a function it always writes all of them.
    const QStringList defaultArguments = defaults.value(function);
    QList<QStringList> forms = {arguments, arguments.mid(0, required)};
    for (QStringList &form : forms) {
        for (int i = form.size(); i < defaultArguments.size(); ++i) {
            if (defaultArguments.at(i).isEmpty())
                return {QString(), QStringLiteral("%1: parameter %2 is required but has a default")
                                       .arg(command.name)
                                       .arg(i + 1)};
            form.append(defaultArguments.at(i));
        }
    }
    // 启动线程 takes a function and its arguments; the generator binds them into one callable.
    if (function == QLatin1String("NQ_Thread_Start"))
        forms = {{QStringLiteral("nq_function")}};
    QString text = QStringLiteral("    // %1\n").arg(command.syntax.section(QLatin1Char('\n'), 0, 0));
    for (const QStringList &form : forms) {
        const QString call = function + QLatin1Char('(') + form.join(QStringLiteral(", ")) + QLatin1Char(')');
        if (result.isEmpty())
            text += QStringLiteral("    static_assert(std::is_void<decltype(%1)>::value, \"%2 returns "
                                   "nothing\");\n    %1;\n")
                        .arg(call, function);
        else
            text += QStringLiteral("    { %1 nq_result = %2; (void)nq_result; }\n").arg(result, call);
    }
    // The generator turns an array of threads into their handles before it waits for them.
    if (function == QLatin1String("NQ_Thread_JoinAll"))
        text += QStringLiteral("    NQ_Thread_JoinAll(std::vector<intptr_t>{nq_int});\n");
    return {text, QString()};
}

// Narvo values by type word for the class members and the http commands, which the generator
// translates in forms of their own; the names are declared by kClassPrelude.
const QMap<QString, QString> kNarvoArguments = {
    {"文本", "\"a\""},   {"整数", "1"},          {"逻辑", "真"},       {"小数", "1.5"},
    {"字节集", "字节"},   {"二维数组", "表"},     {"数组", "列表"},     {"通用", "1"},
    {"HTTP请求配置类", "配置"},
};

// Narvo result declarations by return type word; a class name declares an object of it.
const QMap<QString, QString> kNarvoResults = {
    {"文本", "文本"}, {"整数", "整数"}, {"逻辑", "逻辑"},       {"小数", "小数"},
    {"字节集", "字节集"}, {"数组", "数组"}, {"文本数组", "数组"},
};

const char kClassPrelude[] = "函数 无参回调() {\n}\n"
                             "函数 进度回调(整数 已收到, 整数 总数) {\n}\n"
                             "函数 主函数() 整数 {\n"
                             "    字节集 字节\n"
                             "    二维数组 表 = [[\"a\", \"b\"]]\n"
                             "    数组 列表 = [1]\n"
                             "    HTTP请求配置类 配置\n";

// Spellings the class registry knows besides the documented ones; programs may use either.
const char kRegistrySpellings[] = "    JSON类 另一个\n"
                                  "    另一个.设文本(\"a\", \"b\")\n"
                                  "    另一个.设整数(\"b\", 1)\n"
                                  "    另一个.设小数(\"c\", 1.5)\n"
                                  "    另一个.设逻辑(\"d\", 真)\n"
                                  "    输出(另一个.数量)\n"
                                  "    HTTP类 网\n"
                                  "    输出(网.Cookie, 网.取响应头(\"a\"))\n";

// The Narvo statements that use one member or command: with all its parameters and with the
// required ones, the result stored as the type it returns.
QString narvoUsesOf(const StdlibCommandInfo &command, const QString &object, int *counter, QStringList *problems)
{
    const QString member = command.name.section(QLatin1Char('.'), 1);
    if (command.type == QLatin1String("property"))
        return QStringLiteral("    输出(%1.%2)\n").arg(object, member);
    QStringList arguments;
    int required = 0;
    for (const QString &entry : syntaxParameterEntries(command.syntax)) {
        if (entry == QLatin1String("..."))
            continue;
        const SyntaxParameter parameter = parseSyntaxEntry(entry);
        if (!parameter.optional)
            required = arguments.size() + 1;
        if (parameter.type == QStringLiteral("函数"))
            arguments.append(command.name.startsWith(QStringLiteral("定时器类")) ? QStringLiteral("无参回调")
                                                                                : QStringLiteral("进度回调"));
        else if (kNarvoArguments.contains(parameter.type))
            arguments.append(kNarvoArguments.value(parameter.type));
        else
            problems->append(QStringLiteral("%1: no argument for type \"%2\"").arg(command.name, parameter.type));
    }
    const QString callee = command.type == QLatin1String("method") ? object + QLatin1Char('.') + member : command.name;
    QString text;
    for (const QStringList &form : QList<QStringList>{arguments, arguments.mid(0, required)}) {
        const QString call = callee + QLatin1Char('(') + form.join(QStringLiteral(", ")) + QLatin1Char(')');
        const QString type = kNarvoResults.value(command.returnType,
                                                 ClassRegistry::libraryClasses().contains(command.returnType)
                                                     ? command.returnType
                                                     : QString());
        if (type.isEmpty())
            text += QStringLiteral("    %1\n").arg(call);
        else
            text += QStringLiteral("    %1 结果%2 = %3\n").arg(type).arg((*counter)++).arg(call);
    }
    return text;
}

} // namespace

class TestModuleBindings : public QObject
{
    Q_OBJECT

private slots:
    void everyCommandIsCallableAsItsSyntaxSays()
    {
        StdlibLoader loader;
        loader.loadAll(QString());
        QMap<QString, QStringList> defaults;
        fillDefaultArguments(&defaults);

        QStringList names;
        QString calls = QStringLiteral("void nq_everyCommand() {\n");
        QStringList problems;
        int count = 0;
        for (const QString &module : kModules) {
            const ModuleInfo info = loader.modules().value(module);
            QVERIFY2(!info.runtimeCode.isEmpty(), qPrintable(module + QStringLiteral(" has no runtime")));
            for (const QString &name : info.commandNames) {
                const StdlibCommandInfo command = loader.command(name);
                if (name.startsWith(QLatin1Char('#')) || kFrameworkBindings.contains(command.cppFunction))
                    continue;
                names.append(name);
                const CallText call = callsOf(command, defaults, command.cppFunction);
                if (!call.problem.isEmpty())
                    problems.append(call.problem);
                calls += call.text;
                ++count;
            }
        }
        calls += QStringLiteral("}\n");
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        QCOMPARE(count, 41 + 38 + 30 + 32 + 3 + 36 - 11 - 2 + 65 - 2 + 8 + 35 + 55 + 38 + 19 + 61);

        // The runtime a build of a program that uses every one of these commands gets.
        QDir().mkpath(EndToEnd::workFolder());
        const QString usesAll =
            QDir(EndToEnd::workFolder()).filePath(QStringLiteral("bindings_uses.nc"));
        QFile file(usesAll);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(names.join(QLatin1Char('\n')).toUtf8());
        file.close();

        QString cpp;
        QStringList libraries;
        QString failure;
        const QString minimal = QStringLiteral(CASES_DIR "/cases/exit_status.nc");
        QVERIFY2(EndToEnd::generateProgram(minimal, &cpp, &libraries, &failure), qPrintable(failure));
        QVERIFY2(EndToEnd::insertModuleRuntime(usesAll, &cpp, &libraries, &failure), qPrintable(failure));
        for (const QString &module : kModules)
            QVERIFY2(cpp.contains(QStringLiteral("(%1)\n").arg(module)),
                     qPrintable(module + QStringLiteral(" not assembled")));
        const QString program = cpp + QLatin1String(kPrelude) + calls +
                                QStringLiteral("void (*volatile nq_keep)() = nq_everyCommand;\n");
        // The generated program ends with its entry; the calls follow it and are only linked.
        QVERIFY2(EndToEnd::compileProgram(program, QStringLiteral("bindings"), libraries, &failure),
                 qPrintable(failure));
        QVERIFY2(
            EndToEnd::checkSyntax(program, QStringLiteral("bindings_x86"), EndToEnd::Target::X86, &failure),
            qPrintable(failure));
    }

    void everyJsEngineMemberIsCallable()
    {
        StdlibLoader loader;
        loader.loadAll(QString());
        QMap<QString, QStringList> defaults;
        fillDefaultArguments(&defaults);
        const ClassRegistry::ClassInfo engineClass = ClassRegistry::libraryClasses().value(QStringLiteral("JS引擎类"));
        QCOMPARE(engineClass.cppClass, QStringLiteral("NQ_JSEngine"));

        QString calls = QStringLiteral("void nq_everyMember() {\n    NQ_JSEngine nq_object;\n");
        QStringList problems;
        int count = 0;
        for (const QString &name : loader.modules().value(QStringLiteral("javascript")).commandNames) {
            const StdlibCommandInfo command = loader.command(name);
            if (command.type == QLatin1String("class"))
                continue;
            const QString member = name.section(QLatin1Char('.'), 1);
            const ClassRegistry::MemberInfo info = command.type == QLatin1String("property")
                                                       ? engineClass.properties.value(member)
                                                       : engineClass.methods.value(member);
            if (info.cppName.isEmpty()) {
                problems.append(name + QStringLiteral(": not in the class registry"));
                continue;
            }
            const CallText call = callsOf(command, defaults, QStringLiteral("nq_object.") + info.cppName);
            if (!call.problem.isEmpty())
                problems.append(call.problem);
            calls += call.text;
            ++count;
        }
        calls += QStringLiteral("    nq_object.callFunction(nq_text, nq_int, nq_text, 1.5, true);\n}\n");
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        QCOMPARE(count, 13);

        QDir().mkpath(EndToEnd::workFolder());
        const QString usesEngine = QDir(EndToEnd::workFolder()).filePath(QStringLiteral("engine_uses.nc"));
        QFile file(usesEngine);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("JS引擎类 引擎\n");
        file.close();
        QString cpp;
        QStringList libraries;
        QString failure;
        QVERIFY2(EndToEnd::generateProgram(QStringLiteral(CASES_DIR "/cases/exit_status.nc"), &cpp, &libraries, &failure),
                 qPrintable(failure));
        QVERIFY2(EndToEnd::insertModuleRuntime(usesEngine, &cpp, &libraries, &failure), qPrintable(failure));
        QVERIFY2(cpp.contains(QStringLiteral("(javascript)\n")), "javascript not assembled");
        const QString program = cpp + QLatin1String(kPrelude) + calls;
        const QStringList engine = {QStringLiteral("-I"), TestPlaces::jsEngine()};
        QVERIFY2(EndToEnd::checkSyntax(program, QStringLiteral("engine_x64"), EndToEnd::Target::X64, &failure, engine),
                 qPrintable(failure));
        QVERIFY2(EndToEnd::checkSyntax(program, QStringLiteral("engine_x86"), EndToEnd::Target::X86, &failure, engine),
                 qPrintable(failure));
    }

    // The classes and the http commands as the generator translates them: every member of every
    // class and every http command used by a Narvo program that builds for 64 bits and compiles
    // for 32 bits. A member the runtime lacks, or takes with other parameters, fails the build.
    void everyClassMemberBuildsThroughTheGenerator()
    {
        StdlibLoader loader;
        loader.loadAll(QString());
        QString source = QString::fromUtf8(kClassPrelude);
        QStringList problems;
        int counter = 0;
        int members = 0;
        QString object;
        for (const QString &module : {QStringLiteral("http"), QStringLiteral("classes")}) {
            const ModuleInfo info = loader.modules().value(module);
            QVERIFY2(!info.runtimeCode.isEmpty(), qPrintable(module + QStringLiteral(" has no runtime")));
            for (const QString &name : info.commandNames) {
                const StdlibCommandInfo command = loader.command(name);
                if (command.type == QLatin1String("class")) {
                    object = QStringLiteral("对象%1").arg(counter++);
                    source += QStringLiteral("    %1 %2\n").arg(name, object);
                    continue;
                }
                source += narvoUsesOf(command, object, &counter, &problems);
                ++members;
            }
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        QCOMPARE(members, 3 + 26 + 117 - 7);
        source += QString::fromUtf8(kRegistrySpellings);
        source += QStringLiteral("    返回 0\n}\n");

        QDir().mkpath(EndToEnd::workFolder());
        const QString file = QDir(EndToEnd::workFolder()).filePath(QStringLiteral("class_members.nc"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(source.toUtf8());
        out.close();

        QString cpp;
        QStringList libraries;
        QString failure;
        QVERIFY2(EndToEnd::generateProgram(file, &cpp, &libraries, &failure), qPrintable(failure));
        // The classes need the runtimes of the network and json modules before their own.
        const int network = cpp.indexOf(QStringLiteral("(network)\n"));
        const int json = cpp.indexOf(QStringLiteral("(json)\n"));
        const int classes = cpp.indexOf(QStringLiteral("(classes)\n"));
        QVERIFY2(cpp.indexOf(QStringLiteral("(http)\n")) >= 0 && network >= 0 && json > network && classes > json,
                 "the http, network, json and classes runtimes in this order");
        QVERIFY2(EndToEnd::compileProgram(cpp, QStringLiteral("class_members"), libraries, &failure),
                 qPrintable(failure));
        QVERIFY2(EndToEnd::checkSyntax(cpp, QStringLiteral("class_members_x86"), EndToEnd::Target::X86, &failure),
                 qPrintable(failure));
    }
};

QTEST_GUILESS_MAIN(TestModuleBindings)
#include "tst_modulebindings.moc"
