#include "BuiltinCommandCatalogue.h"
#include "CommandSyntaxText.h"
#include "EndToEnd.h"
#include "GoldenCases.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QtTest>

// The checks accept a call of any command of the shipped command list; the generated program must
// then compile and link. One Narvo program calls every plain command (no component member, no
// constant, no statement word) once, with its required parameters only, each argument of the type
// its syntax text gives, and the result kept in a variable of the type it returns. The program
// must pass `narvoc check` and build with MinGW; it is not run, as it deletes files, changes the
// clipboard and opens dialogs. A command that cannot be called so is named with its reason in
// command_calls.excluded.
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

// The statement that calls one command, or the reason why none can be written.
QString callOf(const BuiltinCommandEntry &entry, int number, QString *problem)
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
    const QString call = entry.name + QLatin1Char('(') + arguments.join(QStringLiteral(", ")) + QLatin1Char(')');
    // "逻辑: 成功返回真" returns 逻辑.
    const QString result = entry.returnType.section(QLatin1Char(':'), 0, 0).trimmed();
    if (result == QStringLiteral("无") || result.isEmpty())
        return QStringLiteral("    ") + call + QLatin1Char('\n');
    if (!kResultTypes.contains(result)) {
        *problem = QStringLiteral("%1: no variable for return type \"%2\"").arg(entry.name, result);
        return QString();
    }
    return QStringLiteral("    %1 结果%2 = %3\n").arg(result).arg(number).arg(call);
}

} // namespace

class TestCommandCalls : public QObject
{
    Q_OBJECT

private slots:
    void everyCommandOfTheListBuilds()
    {
        const BuiltinCommandCatalogue catalogue = BuiltinCommandCatalogue::fromFile(BuiltinCommandCatalogue::shippedPath());
        QVERIFY2(catalogue.isRead(), qPrintable(catalogue.errorString()));
        QStringList problems;
        QMap<QString, QString> exclusions =
            readExclusions(QStringLiteral(CASES_DIR "/command_calls.excluded"), &problems);

        QString program = QString::fromUtf8(kPrelude);
        QSet<QString> called;
        for (const BuiltinCommandEntry &entry : catalogue.entries()) {
            // A name listed twice is called once.
            if (!isPlainCommand(entry) || called.contains(entry.name))
                continue;
            called.insert(entry.name);
            if (exclusions.remove(entry.name) > 0)
                continue;
            QString problem;
            program += callOf(entry, called.size(), &problem);
            if (!problem.isEmpty())
                problems.append(problem);
        }
        // An exclusion must name a plain command of the list.
        for (const QString &name : exclusions.keys())
            problems.append(QStringLiteral("excluded but no plain command of the list: ") + name);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        // The filter keeps the commands, not only the words around them.
        QVERIFY(called.contains(QStringLiteral("输出")) && called.contains(QStringLiteral("创建字节集")));
        program += QStringLiteral("    返回 0\n}\n");

        QDir().mkpath(EndToEnd::workFolder());
        const QString file = QDir(EndToEnd::workFolder()).filePath(QStringLiteral("command_calls.nc"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(program.toUtf8());
        out.close();

        QString failure;
        QVERIFY2(EndToEnd::checkProgram(file, &failure), qPrintable(failure));
        QString exe;
        QVERIFY2(EndToEnd::buildProgram(file, QStringLiteral("command_calls"), &exe, &failure), qPrintable(failure));
    }
};

QTEST_GUILESS_MAIN(TestCommandCalls)
#include "tst_commandcalls.moc"
