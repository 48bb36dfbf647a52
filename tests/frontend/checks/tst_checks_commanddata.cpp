// The examples of the shipped command data (the built-in command list and every standard-library
// module) are programs the checks must accept. Component names follow the data's convention: the
// type word with the digit 1 (按钮1), and 主窗口 for the window.
#include "BuiltinCommandCatalogue.h"
#include "BuiltinCommandTable.h"
#include "CommandExamples.h"
#include "Lexer.h"
#include "Parser.h"
#include "SemanticChecker.h"
#include "StdlibCheckContext.h"

#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

using CommandExamples::Example;
using CommandExamples::examplesOf;
using CommandExamples::refusesMember;

class ExampleContext : public StdlibCheckContext
{
public:
    using StdlibCheckContext::StdlibCheckContext;

    QMap<QString, QSet<QString>> windowComponentNames() const override
    {
        QSet<QString> names{QStringLiteral("主窗口")};
        for (auto it = componentTypes().constBegin(); it != componentTypes().constEnd(); ++it)
            names.insert(it.key());
        return {{QStringLiteral("主窗口"), names}};
    }
    QMap<QString, QString> componentTypeNames() const override { return componentTypes(); }

private:
    static const QMap<QString, QString> &componentTypes()
    {
        static const QMap<QString, QString> types = [] {
            QMap<QString, QString> map;
            for (const char *word : {"按钮", "标签", "文本框", "多行文本框", "富文本框", "超级文本框", "复选框", "单选框",
                                     "下拉框", "列表框", "进度条", "滑块", "选项卡", "列表视图", "树形视图", "编辑框"}) {
                const QString type = QString::fromUtf8(word);
                map.insert(type + QLatin1Char('1'), type);
            }
            return map;
        }();
        return types;
    }
};

// Examples are written as at file scope: declarations (函数, 类) stay there, the statements
// around them become the body of 主函数.
QString asProgram(const QString &example)
{
    QStringList declarations;
    QStringList statements;
    int depth = 0;
    bool inDeclaration = false;
    for (const QString &line : example.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (depth == 0)
            inDeclaration = trimmed.startsWith(QStringLiteral("函数 ")) || trimmed.startsWith(QStringLiteral("类 "));
        (inDeclaration ? declarations : statements).append(line);
        depth = qMax(0, depth + int(line.count(QLatin1Char('{'))) - int(line.count(QLatin1Char('}'))));
    }
    return declarations.join(QLatin1Char('\n')) + QStringLiteral("\n函数 主函数() {\n") + statements.join(QLatin1Char('\n'))
        + QStringLiteral("\n}\n");
}

bool isFragmentContext(const QString &error)
{
    return error.contains(QStringLiteral("未声明的标识符")) || error.contains(QStringLiteral("」未找到定义。"));
}

} // namespace

class TestCheckCommandData : public QObject
{
    Q_OBJECT

private slots:
    void examplesPassTheChecks_data()
    {
        QTest::addColumn<QString>("path");
        const QStringList files = CommandExamples::shippedFiles();
        QVERIFY(files.size() > 1);
        QTest::newRow("builtin_commands") << files.first();
        for (const QString &file : files.mid(1))
            QTest::newRow(qPrintable(file.section(QLatin1Char('/'), -2, -2))) << file;
    }
    void examplesPassTheChecks()
    {
        QFETCH(QString, path);
        const QList<Example> examples = examplesOf(path);
        QVERIFY(!examples.isEmpty());
        StdlibLoader loader;
        const BuiltinCommandCatalogue catalogue = BuiltinCommandCatalogue::fromFile(BuiltinCommandCatalogue::shippedPath());
        QVERIFY(catalogue.isRead());
        const BuiltinCommandTable builtins = catalogue.checkTable();
        QStringList rejected;
        for (const Example &example : examples) {
            Parser parser;
            Lexer lexer;
            lexer.setSource(asProgram(example.text));
            const std::unique_ptr<Parser::ASTNode> root(parser.parse(lexer.tokenize()));
            const ClassRegistryMap registry = parser.classRegistry().classes();
            const ExampleContext context(loader, builtins, &registry);
            QStringList errors = parser.errors() + SemanticChecker(context).run(root.get(), nullptr);
            // An example is a fragment: it may use variables and functions of the program around it.
            errors.erase(std::remove_if(errors.begin(), errors.end(), isFragmentContext), errors.end());
            // A documented member that no program can build is refused at its use; its reason is
            // listed beside the test of the component members (tests/e2e/component_members.excluded).
            errors.erase(std::remove_if(errors.begin(), errors.end(),
                                        [&](const QString &error) { return refusesMember(error, example.command); }),
                         errors.end());
            if (!errors.isEmpty())
                rejected.append(example.command + QStringLiteral(":\n  ") + errors.join(QStringLiteral("\n  ")));
        }
        QVERIFY2(rejected.isEmpty(), qPrintable(QStringLiteral("%1 of %2 examples rejected:\n").arg(rejected.size()).arg(examples.size())
                                                + rejected.join(QLatin1Char('\n'))));
    }

    // The checks take a command's result type from the shipped list: a number never takes the
    // text an address command gives, and a call that gives nothing is no value.
    void shippedResultTypesReachTheChecks()
    {
        StdlibLoader loader;
        const BuiltinCommandTable builtins = BuiltinCommandCatalogue::fromFile(BuiltinCommandCatalogue::shippedPath()).checkTable();
        Parser parser;
        Lexer lexer;
        lexer.setSource(QStringLiteral("函数 主函数() 整数 {\n"
                                       "    整数 值 = 1\n"
                                       "    数组 列表 = {1, 2}\n"
                                       "    整数 n = 0\n"
                                       "    n += 取地址(值)\n"
                                       "    n += 取数组地址(列表)\n"
                                       "    文本 t = 取地址(值, 假)\n"
                                       "    t += 取数组地址(列表)\n"
                                       "    n += 确认框(t, \"确认\")\n"
                                       "    返回 n\n"
                                       "}\n"));
        const std::unique_ptr<Parser::ASTNode> root(parser.parse(lexer.tokenize()));
        const ClassRegistryMap registry = parser.classRegistry().classes();
        const ExampleContext context(loader, builtins, &registry);
        QCOMPARE(parser.errors() + SemanticChecker(context).run(root.get(), nullptr),
                 QStringList({QStringLiteral("第 5 行：整数 n 不能与文本做「+=」运算"),
                              QStringLiteral("第 6 行：整数 n 不能与文本做「+=」运算")}));
    }
};

QTEST_GUILESS_MAIN(TestCheckCommandData)
#include "tst_checks_commanddata.moc"
