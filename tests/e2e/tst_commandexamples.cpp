#include "ClassRegistry.h"
#include "CommandExamples.h"
#include "CommandSyntaxText.h"
#include "EndToEnd.h"
#include "GoldenCases.h"
#include "Parser.h"
#include "StdlibLoader.h"
#include "TestPlaces.h"
#include "TestTime.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

// Every command's own example builds as a user who copies it would build it. The examples of the
// command list and of every library module are wrapped, each in a function of its own (its 函数
// and 类 declarations at the top of the program), into two programs: one with the designed window
// of every component kind beside it (component_members.nui), so that 按钮1 or 主窗口 is there, and
// one console program of the examples listed in command_examples.run, which runs under Wine and
// prints what the file says each prints (worked out from the command's entry). A name an example
// uses without declaring it is declared before it as command_examples.declared says. An example of
// a documented member that the checks refuse at its use (component_members.excluded names it and
// why) is left out; any other refusal, or a failed build, fails the test.
//
// The sweep beside it: every plain command of every library module, called with its required
// arguments, its result kept in a variable of its listed type, builds in one program.
namespace {

struct Example
{
    QString command;
    QString text;
    QStringList declarations;  // local declarations from command_examples.declared
    QStringList functions;     // top-level ones from it
    bool refused = false;      // a documented member the checks refuse
};

// The examples of the shipped command list and of every module, in the files' order.
QList<Example> shippedExamples()
{
    QList<Example> examples;
    for (const QString &file : CommandExamples::shippedFiles())
        for (const CommandExamples::Example &example : CommandExamples::examplesOf(file))
            examples.append({example.command, example.text, {}, {}, false});
    return examples;
}

// command_examples.declared: "名字: 声明" and "命令名 名字: 声明" lines, keyed "名字" and
// "命令名 名字".
QMap<QString, QString> readDeclarations(QStringList *problems)
{
    QMap<QString, QString> declarations;
    for (const QString &line :
         GoldenCases::readUtf8(QStringLiteral(CASES_DIR "/command_examples.declared")).split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const int colon = line.indexOf(QStringLiteral(": "));
        if (colon <= 0)
            problems->append(QStringLiteral("no name and declaration: ") + line);
        else
            declarations.insert(line.left(colon).trimmed(), line.mid(colon + 2).trimmed());
    }
    return declarations;
}

// command_examples.run: "== 命令名" lines, each followed by what its example prints.
QList<QPair<QString, QString>> readRuns()
{
    QList<QPair<QString, QString>> runs;
    for (const QString &line :
         GoldenCases::readUtf8(QStringLiteral(CASES_DIR "/command_examples.run")).split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("== ")))
            runs.append({line.mid(3).trimmed(), QString()});
        else if (!runs.isEmpty())
            runs.last().second += line + QLatin1Char('\n');
    }
    for (auto &run : runs)
        run.second = run.second.trimmed() + QLatin1Char('\n');
    return runs;
}

// The program of the examples: their own 函数 and 类 declarations and the declared functions at
// the top, then each example in a function of its own; with `entry`, a 主函数 that calls them in
// order, each after a line "== 命令名". `owners` receives the example of each line of the program.
QString programOf(const QList<Example *> &examples, bool entry, QMap<int, Example *> *owners)
{
    QStringList top;
    QString bodies;
    QList<QPair<int, Example *>> bodyLines; // first line of each body, counted from the first body
    int bodyLine = 0;
    int number = 0;
    QString calls;
    for (Example *example : examples) {
        for (const QString &function : example->functions)
            if (!top.contains(function))
                top.append(function);
        QStringList statements;
        int depth = 0;
        bool inDeclaration = false;
        for (const QString &line : example->text.split(QLatin1Char('\n'))) {
            const QString trimmed = line.trimmed();
            if (depth == 0)
                inDeclaration = trimmed.startsWith(QStringLiteral("函数 ")) || trimmed.startsWith(QStringLiteral("类 "));
            if (inDeclaration)
                top.append(line);
            else
                statements.append(line);
            depth = qMax(0, depth + int(line.count(QLatin1Char('{'))) - int(line.count(QLatin1Char('}'))));
        }
        ++number;
        const QString function = QStringLiteral("示例%1").arg(number);
        const QStringList body = QStringList{QStringLiteral("函数 %1() {").arg(function)} + example->declarations
                                 + statements + QStringList{QStringLiteral("}"), QString()};
        bodyLines.append({bodyLine, example});
        bodyLine += body.size();
        bodies += body.join(QLatin1Char('\n')) + QLatin1Char('\n');
        calls += QStringLiteral("    输出(\"== %1\")\n    %2()\n").arg(example->command, function);
    }
    const QString head = top.join(QLatin1Char('\n')) + QStringLiteral("\n\n");
    const int firstBodyLine = head.count(QLatin1Char('\n')) + 1;
    for (int i = 0; i < bodyLines.size(); ++i) {
        const int end = i + 1 < bodyLines.size() ? bodyLines.at(i + 1).first : bodyLine;
        for (int line = bodyLines.at(i).first; line < end; ++line)
            owners->insert(firstBodyLine + line, bodyLines.at(i).second);
    }
    QString program = head + bodies;
    if (entry)
        program += QStringLiteral("函数 主函数() 整数 {\n") + calls + QStringLiteral("    返回 0\n}\n");
    return program;
}

// The errors `narvoc check` reports for a file, as its records.
QJsonArray checkErrors(const QString &file, QString *failure)
{
    QProcess check;
    check.start(TestPlaces::narvoc(), {QStringLiteral("check"), QStringLiteral("--json"), file});
    if (!check.waitForFinished(TestTime::toolRun())) {
        *failure = QStringLiteral("narvoc check did not finish");
        return {};
    }
    QJsonArray errors;
    const QJsonObject report = QJsonDocument::fromJson(check.readAllStandardOutput()).object();
    for (const QJsonValue &value : report.value(QStringLiteral("diagnostics")).toArray())
        if (value.toObject().value(QStringLiteral("severity")).toString() == QLatin1String("error"))
            errors.append(value);
    if (check.exitCode() != 0 && errors.isEmpty())
        *failure = QString::fromUtf8(check.readAllStandardError());
    return errors;
}

// The name an error says is not declared ("未声明的标识符 X", or a call of "「X」" that names
// no command or function); empty for any other error.
QString undeclaredName(const QString &text)
{
    static const QRegularExpression undeclared(QStringLiteral("未声明的标识符 (\\S+)"));
    static const QRegularExpression unknownCall(QStringLiteral("「([^」]+)」未找到定义"));
    QRegularExpressionMatch match = undeclared.match(text);
    if (!match.hasMatch())
        match = unknownCall.match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

// Checks the program of the examples until the checks accept it: each name an example uses
// without declaring it is declared as the table says, each documented member the checks refuse
// leaves its example out. Anything else is a problem. The file written last is returned.
QString settle(const QString &name, QList<Example> &examples, const QList<int> &chosen, bool entry,
               const QMap<QString, QString> &declarations, QStringList *problems)
{
    QString file;
    for (int round = 0; round < 5; ++round) {
        QList<Example *> kept;
        for (int index : chosen)
            if (!examples[index].refused)
                kept.append(&examples[index]);
        QMap<int, Example *> owners;
        file = EndToEnd::writeProgram(name, programOf(kept, entry, &owners),
                                      entry ? QString() : QStringLiteral(CASES_DIR "/members/component_members.nui"));
        QString failure;
        const QJsonArray errors = checkErrors(file, &failure);
        if (!failure.isEmpty()) {
            problems->append(failure);
            return QString();
        }
        if (errors.isEmpty())
            return file;
        bool changed = false;
        QSet<QPair<Example *, QString>> declaredNow; // a name is reported at each of its uses
        for (int i = 0; i < errors.size(); ++i) {
            // Past the checks' cap the last record says how many more there are: the next round
            // sees them.
            if (i == Parser::MaxMessages)
                break;
            const QJsonObject error = errors.at(i).toObject();
            const QString text = error.value(QStringLiteral("text")).toString();
            Example *example = owners.value(error.value(QStringLiteral("line")).toInt());
            if (!example) {
                problems->append(text);
                continue;
            }
            if (CommandExamples::refusesMember(text, example->command)) {
                changed = changed || !example->refused;
                example->refused = true;
                continue;
            }
            const QString undeclared = undeclaredName(text);
            if (!undeclared.isEmpty() && declaredNow.contains({example, undeclared}))
                continue;
            const QString declaration = declarations.value(example->command + QLatin1Char(' ') + undeclared,
                                                           declarations.value(undeclared));
            QStringList &into = declaration.startsWith(QStringLiteral("函数 ")) ? example->functions : example->declarations;
            if (undeclared.isEmpty() || declaration.isEmpty() || into.contains(declaration)) {
                problems->append(QStringLiteral("%1: %2\n%3").arg(example->command, text, example->text));
                continue;
            }
            into.append(declaration);
            declaredNow.insert({example, undeclared});
            changed = true;
        }
        if (!problems->isEmpty() || !changed)
            return QString();
    }
    problems->append(name + QStringLiteral(": the checks still refuse it"));
    return QString();
}

// What a failed build said, without its progress and warnings: a test's message is cut short.
QString buildErrors(const QString &failure)
{
    QStringList kept;
    for (const QString &line : failure.split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral("错误")) || line.contains(QStringLiteral("报错")) || line.contains(QStringLiteral("失败"))
            || line.contains(QStringLiteral("error")))
            kept.append(line);
    return kept.isEmpty() ? failure.right(4000) : kept.join(QLatin1Char('\n')).left(4000);
}

// The examples whose printed lines differ from the expected ones, with both.
QString differingRuns(const QString &output, const QString &expected)
{
    const auto blocks = [](const QString &text) {
        QMap<QString, QString> byCommand;
        QString command;
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            if (line.startsWith(QStringLiteral("== ")))
                command = line.mid(3);
            else
                byCommand[command] += line + QLatin1Char('\n');
        }
        return byCommand;
    };
    const QMap<QString, QString> printed = blocks(output);
    const QMap<QString, QString> wanted = blocks(expected);
    QString report;
    for (auto it = wanted.constBegin(); it != wanted.constEnd(); ++it)
        if (printed.value(it.key()).trimmed() != it.value().trimmed())
            report += QStringLiteral("%1: printed\n%2wanted\n%3").arg(it.key(), printed.value(it.key()), it.value());
    return report.isEmpty() ? output : report;
}

// The programs the examples that are only built are shared among.
constexpr int kParts = 8;

// The sweep's arguments by parameter type word; a 函数 parameter takes 回调.
const QMap<QString, QString> kSweepArguments = {
    {"文本", "\"a\""}, {"整数", "1"}, {"长整数", "1"}, {"逻辑", "真"}, {"小数", "1.5"}, {"通用", "1"},
    {"字节集", "字节"}, {"数组", "列表"}, {"二维数组", "表"}, {"函数", "回调"},
};

// The commands whose function parameter is called with values, and the function they take.
const QMap<QString, QString> kSweepCallbacks = {
    {"子类化_标签_设置绘制回调", "回调2"},
    {"并行循环", "回调1"},
};

// The type word a result is kept in, by the listed result type; none for 无 and 空.
const QMap<QString, QString> kSweepResults = {
    {"文本", "文本"}, {"整数", "整数"}, {"长整数", "整数"}, {"逻辑", "逻辑"}, {"小数", "小数"}, {"通用", "通用"},
    {"字节集", "字节集"}, {"数组", "数组"}, {"文本数组", "数组"}, {"二维数组", "二维数组"}, {"无", ""}, {"空", ""},
};

// One statement that calls a plain command with its required arguments and keeps its result.
QString sweepStatement(const StdlibCommandInfo &command, int number, QString *problem)
{
    const QStringList entries = syntaxParameterEntries(command.syntax);
    // Up to the last required parameter (an optional one may come before it); a bracket may hold
    // several entries ("[参数1, 参数2, ...]").
    int required = 0;
    bool inBracket = false;
    for (int i = 0; i < entries.size(); ++i) {
        const QString entry = entries.at(i).trimmed();
        const bool optional = inBracket || isOptionalSyntaxEntry(entry) || isVariadicEntry(entry);
        inBracket = (inBracket || entry.startsWith(QLatin1Char('['))) && !entry.endsWith(QLatin1Char(']'));
        if (!optional)
            required = i + 1;
    }
    QStringList arguments;
    for (const QString &entry : entries.mid(0, required)) {
        const SyntaxParameter parameter = parseSyntaxEntry(entry);
        // A parameter without a type word names a function (启动线程's 函数名).
        const QString type = parameter.type.isEmpty() ? QStringLiteral("函数") : parameter.type;
        if (!kSweepArguments.contains(type)) {
            *problem = QStringLiteral("%1: no argument for type \"%2\"").arg(command.name, type);
            return QString();
        }
        // An atomic command changes the 整数 variable it is given.
        const bool variable = type == QStringLiteral("整数") && parameter.name == QStringLiteral("变量");
        arguments.append(variable ? QStringLiteral("计数")
                         : type == QStringLiteral("函数") ? kSweepCallbacks.value(command.name, kSweepArguments.value(type))
                                                          : kSweepArguments.value(type));
    }
    const QString call = command.name + QLatin1Char('(') + arguments.join(QStringLiteral(", ")) + QLatin1Char(')');
    const QString result = command.returnType.section(QLatin1Char(':'), 0, 0).trimmed();
    QString type = kSweepResults.value(result, ClassRegistry::libraryClasses().contains(result) ? result : QStringLiteral("?"));
    if (type == QLatin1String("?")) {
        *problem = QStringLiteral("%1: no variable for result type \"%2\"").arg(command.name, result);
        return QString();
    }
    return type.isEmpty() ? QStringLiteral("    %1\n").arg(call) : QStringLiteral("    %1 结果%2 = %3\n").arg(type).arg(number).arg(call);
}

} // namespace

class TestCommandExamples : public QObject
{
    Q_OBJECT

private slots:
    // Part 0: the examples that run; parts 1 to kParts: the others, a share each (a debug build of
    // a program of many of them, with the runtime of most modules, holds more sections than an
    // object file may).
    void everyExampleBuilds_data()
    {
        QTest::addColumn<int>("part");
        QTest::newRow("run") << 0;
        for (int part = 1; part <= kParts; ++part)
            QTest::newRow(qPrintable(QStringLiteral("part%1").arg(part))) << part;
    }
    void everyExampleBuilds()
    {
        QFETCH(int, part);
        QStringList problems;
        const QMap<QString, QString> declarations = readDeclarations(&problems);
        const QList<QPair<QString, QString>> runs = readRuns();
        QList<Example> examples = shippedExamples();
        QVERIFY(examples.size() > 1500);

        // The examples that run, in the file's order, each its command's first example; the others
        // are built only.
        QList<int> running;
        QString expected;
        for (const auto &run : runs) {
            int found = -1;
            for (int i = 0; i < examples.size() && found < 0; ++i)
                found = examples.at(i).command == run.first ? i : -1;
            if (found < 0 || running.contains(found)) {
                problems.append(QStringLiteral("command_examples.run: no example of ") + run.first);
                continue;
            }
            running.append(found);
            expected += QStringLiteral("== ") + run.first + QLatin1Char('\n') + run.second;
        }
        QList<int> built;
        for (int i = 0; i < examples.size(); ++i)
            if (!running.contains(i))
                built.append(i);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        const int share = (built.size() + kParts - 1) / kParts;
        const QList<int> chosen = part == 0 ? running : built.mid((part - 1) * share, share);
        const QString name = part == 0 ? QStringLiteral("command_examples_run") : QStringLiteral("command_examples_%1").arg(part);

        const QString file = settle(name, examples, chosen, part == 0, declarations, &problems);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        int refused = 0;
        for (int index : chosen)
            refused += examples.at(index).refused ? 1 : 0;
        qInfo().noquote() << QStringLiteral("%1 of %2 examples: %3 built%4; %5 documented members refused")
                                 .arg(chosen.size())
                                 .arg(examples.size())
                                 .arg(chosen.size() - refused)
                                 .arg(part == 0 ? QStringLiteral(" and run") : QString())
                                 .arg(refused);
        if (part > 0) {
            QString exe;
            QString failure;
            QVERIFY2(EndToEnd::buildProgram(file, name, &exe, &failure), qPrintable(buildErrors(failure)));
            return;
        }
        QCOMPARE(refused, 0);
        const EndToEnd::Outcome outcome = EndToEnd::buildAndRun(file, name);
        QVERIFY2(outcome.ran, qPrintable(buildErrors(outcome.failure)));
        const QString output = QString::fromUtf8(outcome.output).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QVERIFY2(output == expected, qPrintable(differingRuns(output, expected)));
        QCOMPARE(outcome.exitCode, 0);
    }

    // Every plain command of every library module (no class, member or constant), called once with
    // its required arguments, its result kept in a variable of the type its entry lists: programs
    // that must pass the checks and build as split units.
    // Two programs, every other module each: a debug build of the runtime of them all in one unit
    // holds more sections than an object file may.
    void everyModuleCommandBuilds_data()
    {
        QTest::addColumn<int>("half");
        QTest::newRow("modules1") << 0;
        QTest::newRow("modules2") << 1;
    }
    void everyModuleCommandBuilds()
    {
        QFETCH(int, half);
        StdlibLoader loader;
        loader.loadAll(QString());
        QString program = QStringLiteral("函数 回调() {\n}\n\n函数 回调1(整数 甲) {\n}\n\n函数 回调2(整数 甲, 整数 乙) {\n}\n\n"
                                         "函数 主函数() 整数 {\n"
                                         "    整数 计数 = 0\n"
                                         "    字节集 字节 = 创建字节集(1)\n"
                                         "    数组 列表 = {1, 2}\n"
                                         "    二维数组 表 = [[1, 2], [3, 4]]\n");
        QStringList problems;
        QStringList counts;
        int number = 0;
        const QStringList modules = loader.modules().keys();
        QCOMPARE(modules.size(), 16);
        for (int index = half; index < modules.size(); index += 2) {
            const QString &module = modules.at(index);
            int calls = 0;
            for (const QString &name : loader.modules().value(module).commandNames) {
                const StdlibCommandInfo command = loader.command(name);
                // A name with brackets cannot be called by its name (its entry says how to write it).
                if (name.startsWith(QLatin1Char('#')) || !command.type.isEmpty() || name.contains(QLatin1Char('(')))
                    continue;
                QString problem;
                program += sweepStatement(command, ++number, &problem);
                if (!problem.isEmpty())
                    problems.append(problem);
                ++calls;
            }
            counts.append(QStringLiteral("%1 %2").arg(module).arg(calls));
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        qInfo().noquote() << QStringLiteral("%1 module commands called: %2").arg(number).arg(counts.join(QStringLiteral(", ")));
        program += QStringLiteral("    返回 0\n}\n");

        const QString name = QStringLiteral("module_command_sweep_%1").arg(half + 1);
        const QString file = EndToEnd::writeProgram(name, program);
        QString failure;
        QVERIFY2(EndToEnd::checkProgram(file, &failure), qPrintable(failure));
        QString exe;
        QVERIFY2(EndToEnd::buildProgram(file, name, &exe, &failure),
                 qPrintable(buildErrors(failure)));
    }
};

QTEST_GUILESS_MAIN(TestCommandExamples)
#include "tst_commandexamples.moc"
