#include "BuiltinCommandCatalogue.h"
#include "CommandSyntaxText.h"
#include "EndToEnd.h"
#include "GoldenCases.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

// The checks accept a call of any command of the shipped command list; the generated program must
// then compile and link. One Narvo program calls every plain command (no component member, no
// constant, no statement word) once, with its required parameters only, each argument of the type
// its syntax text gives, and the result kept in a variable of the type it returns. The program
// must pass `narvoc check` and build with MinGW; it is not run, as it deletes files, changes the
// clipboard and opens dialogs. A command that cannot be called so is named with its reason in
// command_calls.excluded. A second program keeps each result in a 变量, which takes the C++ type of
// the call, and asserts that type against the list's result type (g++ -fsyntax-only).
namespace {

// Categories whose entries are no plain commands: members of components, operators, and the words
// of statements, declarations and functions.
bool isPlainCommand(const BuiltinCommandEntry &entry)
{
    static const QStringList statementCategories = {QStringLiteral("流程控制"), QStringLiteral("变量"),
                                                    QStringLiteral("函数定义")};
    return !entry.name.isEmpty() && !entry.name.startsWith(QLatin1Char('#')) && !entry.name.contains(QLatin1Char('.'))
           && entry.type != QLatin1String("constant") && !entry.category.startsWith(QStringLiteral("系统常量/"))
           && !entry.category.startsWith(QStringLiteral("组件类/")) && !entry.category.startsWith(QStringLiteral("操作符/"))
           && !statementCategories.contains(entry.category);
}

// Arguments by parameter type: literals, or the variables the program declares first (commands
// that change a byte array or an array take a variable).
const QMap<QString, QString> kArguments = {
    {"整数", "1"},         {"长整数", "1"},       {"小数", "1.5"},         {"单浮点", "1.5"},
    {"双浮点", "1.5"},     {"文本", "\"a\""},     {"逻辑", "真"},          {"通用", "\"a\""},
    {"字节集", "字节"},     {"数组", "列表"},       {"二维数组", "表"},       {"三维数组", "立体"},
    {"常量", "#编码_UTF8"}, {"函数", "回调"},
};

// Result types that a variable can hold; "无" is called as a statement.
const QStringList kResultTypes = {"整数", "长整数", "小数", "单浮点", "双浮点", "文本", "逻辑",
                                  "通用", "字节集", "数组", "二维数组", "三维数组"};

const char kPrelude[] = "// 命令表中每个命令各调用一次\n"
                        "函数 回调() {\n"
                        "}\n\n"
                        "函数 主函数() 整数 {\n"
                        "    字节集 字节 = 创建字节集(4)\n"
                        "    数组 列表 = {1, 2}\n"
                        "    二维数组 表 = [[1, 2], [3, 4]]\n"
                        "    三维数组 立体 = [[[1, 2], [3, 4]], [[5, 6], [7, 8]]]\n";

// The exclusion file: "name: reason" lines; a reason is required.
QMap<QString, QString> readExclusions(const QString &path, QStringList *problems)
{
    QMap<QString, QString> exclusions;
    for (const QString &line : GoldenCases::readUtf8(path).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0 || line.mid(colon + 1).trimmed().isEmpty())
            problems->append(QStringLiteral("no name and reason: ") + line);
        else
            exclusions.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    return exclusions;
}

// The call of one command with its required arguments, or the reason why none can be written.
QString callOf(const BuiltinCommandEntry &entry, QString *problem)
{
    // Up to the last required parameter: an optional one may come before it (HTTP请求Ex字节).
    const QList<SyntaxParameter> parameters = parseSyntaxParameters(entry.syntax);
    int required = 0;
    for (int i = 0; i < parameters.size(); ++i)
        required = parameters.at(i).optional ? required : i + 1;
    QStringList arguments;
    for (const SyntaxParameter &parameter : parameters.mid(0, required)) {
        if (!kArguments.contains(parameter.type)) {
            *problem = QStringLiteral("%1: no argument for parameter type \"%2\"").arg(entry.name, parameter.type);
            return QString();
        }
        arguments.append(kArguments.value(parameter.type));
    }
    int minArgs = 0;
    int maxArgs = 0;
    bool variadic = false;
    syntaxArgumentRange(entry.syntax, &minArgs, &maxArgs, &variadic);
    if (arguments.size() < minArgs) {
        *problem = QStringLiteral("%1: %2 arguments written, the checks want %3")
                       .arg(entry.name)
                       .arg(arguments.size())
                       .arg(minArgs);
        return QString();
    }
    return entry.name + QLatin1Char('(') + arguments.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The type word of what the command returns ("逻辑: 成功返回真" returns 逻辑); empty for "无".
QString resultOf(const BuiltinCommandEntry &entry)
{
    const QString result = entry.returnType.section(QLatin1Char(':'), 0, 0).trimmed();
    return result == QStringLiteral("无") ? QString() : result;
}

// The statement that calls one command, or the reason why none can be written.
QString statementOf(const BuiltinCommandEntry &entry, int number, QString *problem)
{
    const QString call = callOf(entry, problem);
    if (call.isEmpty())
        return QString();
    const QString result = resultOf(entry);
    if (result.isEmpty())
        return QStringLiteral("    ") + call + QLatin1Char('\n');
    if (!kResultTypes.contains(result)) {
        *problem = QStringLiteral("%1: no variable for return type \"%2\"").arg(entry.name, result);
        return QString();
    }
    return QStringLiteral("    %1 结果%2 = %3\n").arg(result).arg(number).arg(call);
}

// The plain commands of the shipped list, each name once, without the excluded ones; the
// exclusions and the problems found go to `problems`.
QList<BuiltinCommandEntry> plainCommands(QStringList *problems)
{
    const BuiltinCommandCatalogue catalogue = BuiltinCommandCatalogue::fromFile(BuiltinCommandCatalogue::shippedPath());
    if (!catalogue.isRead()) {
        problems->append(catalogue.errorString());
        return {};
    }
    QMap<QString, QString> exclusions = readExclusions(QStringLiteral(CASES_DIR "/command_calls.excluded"), problems);
    QList<BuiltinCommandEntry> commands;
    QSet<QString> called;
    for (const BuiltinCommandEntry &entry : catalogue.entries()) {
        // A name listed twice is called once.
        if (!isPlainCommand(entry) || called.contains(entry.name))
            continue;
        called.insert(entry.name);
        if (exclusions.remove(entry.name) == 0)
            commands.append(entry);
    }
    // An exclusion must name a plain command of the list.
    for (const QString &name : exclusions.keys())
        problems->append(QStringLiteral("excluded but no plain command of the list: ") + name);
    return commands;
}

QString writeProgram(const QString &name, const QString &program)
{
    QDir().mkpath(EndToEnd::workFolder());
    const QString file = QDir(EndToEnd::workFolder()).filePath(name);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    out.write(program.toUtf8());
    return file;
}

// What C++ type each result type word of the list stands for: the checks read the word as the
// type of the call (整数 n += 取地址(x) is refused when the word is 文本), so the runtime function
// must return a value of that kind. 整数 any whole number but a truth value, 小数 any floating
// point number. The program's integer type is intptr_t: 整数 is at least as wide (64 bits in a
// 64-bit program, so a count, a length or a time multiplied past 2^31 keeps its value), and 长整数
// is 64 bits in every program.
const char kResultTraits[] =
    "template <typename R>\n"
    "constexpr bool NQ_ListedResult(int word) {\n"
    "    using T = std::decay_t<R>;\n"
    "    switch (word) {\n"
    "    case 0: return std::is_integral<T>::value && !std::is_same<T, bool>::value && sizeof(T) >= sizeof(intptr_t);\n"
    "    case 9: return std::is_integral<T>::value && !std::is_same<T, bool>::value && sizeof(T) == 8;\n"
    "    case 1: return std::is_floating_point<T>::value;\n"
    "    case 2: return std::is_same<T, std::wstring>::value;\n"
    "    case 3: return std::is_same<T, bool>::value;\n"
    "    case 4: return std::is_same<T, NQ_Any>::value;\n"
    "    case 5: return std::is_same<T, NQ_ByteArray>::value;\n"
    "    case 6: return std::is_same<T, NQ_Array>::value;\n"
    "    case 7: return std::is_same<T, NQ_Array2D>::value;\n"
    "    case 8: return std::is_same<T, NQ_Array3D>::value;\n"
    "    }\n"
    "    return false;\n"
    "}\n\n";

// The trait's number of each result type word.
const QMap<QString, int> kResultKinds = {
    {"整数", 0}, {"长整数", 9}, {"小数", 1}, {"单浮点", 1}, {"双浮点", 1}, {"文本", 2}, {"逻辑", 3},
    {"通用", 4}, {"字节集", 5}, {"数组", 6}, {"二维数组", 7}, {"三维数组", 8},
};

} // namespace

class TestCommandCalls : public QObject
{
    Q_OBJECT

private slots:
    void everyCommandOfTheListBuilds()
    {
        QStringList problems;
        const QList<BuiltinCommandEntry> commands = plainCommands(&problems);
        QString program = QString::fromUtf8(kPrelude);
        QSet<QString> called;
        for (const BuiltinCommandEntry &entry : commands) {
            called.insert(entry.name);
            QString problem;
            program += statementOf(entry, called.size(), &problem);
            if (!problem.isEmpty())
                problems.append(problem);
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        // The filter keeps the commands, not only the words around them.
        QVERIFY(called.contains(QStringLiteral("输出")) && called.contains(QStringLiteral("创建字节集")));
        program += QStringLiteral("    返回 0\n}\n");

        const QString file = writeProgram(QStringLiteral("command_calls.nc"), program);
        QVERIFY(!file.isEmpty());
        QString failure;
        QVERIFY2(EndToEnd::checkProgram(file, &failure), qPrintable(failure));
        QString exe;
        QVERIFY2(EndToEnd::buildProgram(file, QStringLiteral("command_calls"), &exe, &failure), qPrintable(failure));
    }

    // The result type the list gives a command is what its translation returns: each call's value
    // is kept in a 变量, which takes the C++ type of the call, and the generated program asserts
    // that type after each declaration. g++ names every command whose type differs.
    void resultTypesAreTheRuntimes()
    {
        QStringList problems;
        const QList<BuiltinCommandEntry> commands = plainCommands(&problems);
        QString program = QString::fromUtf8(kPrelude);
        int line = program.count(QLatin1Char('\n'));
        QHash<int, QPair<QString, int>> typed;  // line: command and its result kind
        for (const BuiltinCommandEntry &entry : commands) {
            const QString result = resultOf(entry);
            QString problem;
            const QString call = result.isEmpty() ? QString() : callOf(entry, &problem);
            if (call.isEmpty() || !kResultKinds.contains(result))
                continue;
            ++line;
            program += QStringLiteral("    变量 结果%1 = %2\n").arg(line).arg(call);
            typed.insert(line, {entry.name, kResultKinds.value(result)});
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        QVERIFY2(typed.size() > 300, qPrintable(QString::number(typed.size())));
        program += QStringLiteral("    返回 0\n}\n");
        const QString file = writeProgram(QStringLiteral("command_results.nc"), program);
        QVERIFY(!file.isEmpty());

        QString cpp;
        QStringList libraries;
        QString failure;
        QVERIFY2(EndToEnd::generateProgram(file, &cpp, &libraries, &failure), qPrintable(failure));
        // "    auto NAME = ...; // NQ_LINE:N": the assertion goes after it, the trait before the
        // function that holds the first of them.
        const QRegularExpression declaration(QStringLiteral("^\\s+auto (\\w+) = .*// NQ_LINE:(\\d+)$"));
        QStringList lines = cpp.split(QLatin1Char('\n'));
        int asserted = 0;
        int functionStart = -1;
        for (int i = 0; i < lines.size(); ++i) {
            const QRegularExpressionMatch match = declaration.match(lines.at(i));
            const auto command = match.hasMatch() ? typed.constFind(match.captured(2).toInt()) : typed.constEnd();
            if (command == typed.constEnd())
                continue;
            if (functionStart < 0) {
                functionStart = i;
                while (functionStart > 0 && lines.at(functionStart).startsWith(QLatin1Char(' ')))
                    --functionStart;
            }
            lines.insert(++i, QStringLiteral("    static_assert(NQ_ListedResult<decltype(%1)>(%2), \"%3\");")
                                  .arg(match.captured(1))
                                  .arg(command->second)
                                  .arg(command->first));
            ++asserted;
        }
        QCOMPARE(asserted, typed.size());
        lines.insert(functionStart, QString::fromLatin1(kResultTraits));
        if (!EndToEnd::checkSyntax(lines.join(QLatin1Char('\n')), QStringLiteral("command_results"),
                                   EndToEnd::Target::X64, &failure)) {
            // A message of the test is cut short: the errors alone name the commands.
            const QStringList errors = failure.split(QLatin1Char('\n')).filter(QStringLiteral("error:"));
            for (const QString &error : errors)
                qWarning().noquote() << error.section(QStringLiteral("error:"), 1).trimmed();
            QFAIL(qPrintable(QStringLiteral("%1 errors (above)").arg(errors.size())));
        }
    }
};

QTEST_GUILESS_MAIN(TestCommandCalls)
#include "tst_commandcalls.moc"
