#include "BuiltinCommandCatalogue.h"
#include "BuiltinCommandTable.h"
#include "GoldenCases.h"
#include "Lexer.h"
#include "Parser.h"
#include "SemanticChecker.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

QByteArray readFixture(const char *name)
{
    QFile file(QStringLiteral(CASES_DIR "/fixture/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fixture command tables, and one designed window 主窗口 with a button and an edit box.
class FixtureContext : public SemanticCheckContext
{
public:
    FixtureContext()
        : m_builtins(BuiltinCommandCatalogue::fromDocument(readFixture("builtin_commands.json")).checkTable())
    {
        const QJsonArray library = QJsonDocument::fromJson(readFixture("library_commands.json")).array();
        for (const QJsonValue &value : library) {
            const QJsonObject entry = value.toObject();
            const QString name = entry.value(QStringLiteral("name")).toString();
            m_library.insert(name, {name, entry.value(QStringLiteral("syntax")).toString()});
        }
    }

    const ClassRegistryMap *registry = nullptr;

    const ClassRegistryMap *parseHelperRegistry() const override { return registry; }
    CommandSyntax libraryCommand(const QString &name) const override { return m_library.value(name); }
    const BuiltinCommandTable &builtinCommands() const override { return m_builtins; }
    QMap<QString, QSet<QString>> windowComponentNames() const override
    {
        return {{QStringLiteral("主窗口"), {QStringLiteral("主窗口"), QStringLiteral("按钮1"), QStringLiteral("编辑框1")}}};
    }
    QMap<QString, QString> componentTypeNames() const override
    {
        return {{QStringLiteral("按钮1"), QStringLiteral("按钮")}, {QStringLiteral("编辑框1"), QStringLiteral("编辑框")}};
    }

private:
    BuiltinCommandTable m_builtins;
    QHash<QString, CommandSyntax> m_library;
};

struct Checked
{
    QStringList parserErrors;
    QStringList errors;
    QStringList warnings;
};

Checked check(const QString &source, bool withWarnings = true)
{
    Lexer lexer;
    lexer.setSource(source);
    Parser parser;
    const std::unique_ptr<Parser::ASTNode> root(parser.parse(lexer.tokenize()));
    Checked result;
    result.parserErrors = parser.errors();
    FixtureContext context;
    const ClassRegistryMap registry = parser.classRegistry().classes();
    context.registry = &registry;
    result.errors = SemanticChecker(context).run(root.get(), withWarnings ? &result.warnings : nullptr);
    return result;
}

// The form of the expected files: the errors in order, then the warnings in order, one message per
// line, each behind "error: " or "warning: "; a file without messages is empty. A line feed inside
// a message is written \n (and a backslash \\), so that a changed message is one changed line.
QString messageLines(const Checked &result)
{
    QString out;
    const auto append = [&out](const QString &marker, const QStringList &messages) {
        for (QString text : messages) {
            text.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
            out += marker + text + QLatin1Char('\n');
        }
    };
    append(QStringLiteral("error: "), result.errors);
    append(QStringLiteral("warning: "), result.warnings);
    return out;
}

} // namespace

class TestChecks : public QObject
{
    Q_OBJECT

private slots:
    // Source in, messages out: cases/NAME.nc against cases/NAME.messages (see messageLines).
    void cases_data() { GoldenCases::addRows(QStringLiteral(CASES_DIR "/cases"), "nc", "messages"); }
    void cases()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const Checked result = check(GoldenCases::readUtf8(input));
        QVERIFY2(result.parserErrors.isEmpty(), qPrintable(result.parserErrors.join(QLatin1Char('\n'))));
        COMPARE_GOLDEN(messageLines(result), expected);
    }

    void nullTreeAndNullWarningList()
    {
        FixtureContext context;
        QStringList warnings;
        QVERIFY(SemanticChecker(context).run(nullptr, &warnings).isEmpty());
        QVERIFY(warnings.isEmpty());

        // Without a warning list the errors are the same and no warning walker runs.
        const QString source = QStringLiteral("整数 甲 = 1\n整数 甲 = 2\n函数 f(整数 a) { 整数 b = 未知 }\n");
        const Checked with = check(source, true);
        const Checked without = check(source, false);
        QVERIFY(!with.errors.isEmpty());
        QCOMPARE(without.errors, with.errors);
        QVERIFY(!with.warnings.isEmpty());
        QVERIFY(without.warnings.isEmpty());
    }

    // One checker serves several runs; nothing of one run leaks into the next.
    void checkerStartsEachRunAfresh()
    {
        FixtureContext context;
        SemanticChecker checker(context);
        Lexer lexer;
        Parser parser;
        lexer.setSource(QStringLiteral("函数 求和(整数 a) 整数 { 返回 a }\n整数 x = 求和(1)\n"));
        const std::unique_ptr<Parser::ASTNode> first(parser.parse(lexer.tokenize()));
        QStringList warnings;
        QVERIFY(checker.run(first.get(), &warnings).isEmpty());
        lexer.setSource(QStringLiteral("整数 x = 求和(1)\n"));
        const std::unique_ptr<Parser::ASTNode> second(parser.parse(lexer.tokenize()));
        QCOMPARE(checker.run(second.get(), &warnings).size(), 1);
    }

    // Past MaxMessages a run lists no more errors or warnings; one last line in each list counts
    // the rest and names the line of the first one left out.
    void messagesAreCapped()
    {
        QString source = QStringLiteral("函数 主函数() {\n");
        for (int i = 0; i < 300; ++i)
            source += QStringLiteral("    整数 v%1 = 未知%1\n").arg(i);
        const Checked result = check(source + QLatin1Char('}'));
        QCOMPARE(result.errors.size(), SemanticChecker::MaxMessages + 1);
        QCOMPARE(result.errors.last(), QStringLiteral("第 202 行：错误过多，其后还有 100 个错误未列出"));
        QCOMPARE(result.warnings.size(), SemanticChecker::MaxMessages + 1);
        QCOMPARE(result.warnings.last(), QStringLiteral("第 202 行：警告过多，其后还有 100 个警告未列出"));
    }

    // The checks follow the deepest tree the parser returns without a frame per level: here a
    // 2,990-term sum in a return, checked on a thread with a small stack.
    void deepTreeNeedsLittleStack()
    {
        const QString source = QStringLiteral("函数 f() 整数 {\n    返回 1") + QStringLiteral(" + 1").repeated(2990)
            + QStringLiteral("\n}\n函数 主函数() {\n    输出(f())\n}\n");
        Checked result;
        QThread *thread = QThread::create([&] { result = check(source); });
        thread->setStackSize(256 * 1024);
        thread->start();
        QVERIFY(thread->wait(60000));
        delete thread;
        QVERIFY(result.parserErrors.isEmpty());
        QCOMPARE(result.errors, QStringList());
        QCOMPARE(result.warnings, QStringList());
    }

    // Work that grows with the input, not with its square: undeclared names among as many
    // globals (a suggestion each), calls of a function declared many times, and calls of a
    // missing method of a class with many methods. Each took seconds to minutes at this size.
    void largeInputsStayFast()
    {
        const int n = 8000;
        QString globals;
        QString uses;
        QString overloads;
        QString methods;
        QString calls;
        for (int i = 0; i < n; ++i) {
            globals += QStringLiteral("整数 名%1 = 0\n").arg(i);
            uses += QStringLiteral("    输出(名%1x)\n").arg(i);
            overloads += QStringLiteral("函数 重载(整数 a) {\n    输出(a)\n}\n");
            methods += QStringLiteral("    方法 方法%1() {\n    }\n").arg(i);
            calls += QStringLiteral("    重载(1)\n    对象.没有的方法()\n");
        }
        const QString source = globals + overloads + QStringLiteral("类 大类 {\n") + methods + QStringLiteral("}\n")
            + QStringLiteral("函数 主函数() {\n    大类 对象\n") + uses + calls + QStringLiteral("}\n");
        QElapsedTimer timer;
        timer.start();
        const Checked result = check(source, false);
        QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(result.parserErrors.isEmpty());
        QCOMPARE(result.errors.size(), SemanticChecker::MaxMessages + 1);
    }

    void syntaxArgumentRange_data()
    {
        QTest::addColumn<QString>("syntax");
        QTest::addColumn<int>("minArgs");
        QTest::addColumn<int>("maxArgs");
        QTest::addColumn<bool>("variadic");
        QTest::newRow("variadic") << QStringLiteral("输出(通用 内容1, [通用 内容2], ...)") << 1 << 999999 << true;
        QTest::newRow("two lines") << QStringLiteral("组件名.显示()\n显示(组件名)") << 0 << 1 << false;
        QTest::newRow("no list") << QStringLiteral("字节集 变量名 = ...") << 0 << 0 << false;
        QTest::newRow("empty") << QString() << 0 << 0 << false;
        QTest::newRow("optional group") << QStringLiteral("f(文本 a, [整数 b, 整数 c])") << 1 << 2 << false;
        QTest::newRow("leading dots") << QStringLiteral("f(...)") << 0 << 999999 << true;
        QTest::newRow("overloads") << QStringLiteral("f(a, b, c)\nf(a)\nx = 1") << 1 << 3 << false;
    }
    void syntaxArgumentRange()
    {
        QFETCH(QString, syntax);
        QFETCH(int, minArgs);
        QFETCH(int, maxArgs);
        QFETCH(bool, variadic);
        int low = -1;
        int high = -1;
        bool dots = !variadic;
        SemanticChecker::syntaxArgumentRange(syntax, &low, &high, &dots);
        QCOMPARE(low, minArgs);
        QCOMPARE(high, maxArgs);
        QCOMPARE(dots, variadic);
    }

    void parseSyntaxParameters()
    {
        using P = SemanticChecker::SyntaxParameter;
        const auto show = [](const QList<P> &list) {
            QStringList out;
            for (const P &p : list)
                out << (p.optional ? QStringLiteral("[%1|%2]") : QStringLiteral("%1|%2")).arg(p.type, p.name);
            return out.join(QLatin1Char(','));
        };
        QCOMPARE(show(SemanticChecker::parseSyntaxParameters(
                     QStringLiteral("读文件(文本 文件路径, [常量 编码 = #编码_UTF8], [逻辑 保留格式 = 真], [逻辑 自动识别编码 = 真])"))),
                 QStringLiteral("文本|文件路径,[常量|编码],[逻辑|保留格式],[逻辑|自动识别编码]"));
        // Only the first line; a parameter without a blank has no type.
        QCOMPARE(show(SemanticChecker::parseSyntaxParameters(QStringLiteral("显示(组件名)\nf(整数 a, 整数 b)"))),
                 QStringLiteral("|组件名"));
        // Overloads kept apart only by the escape: the first parameter list of the whole text.
        QCOMPARE(show(SemanticChecker::parseSyntaxParameters(QStringLiteral("f(整数 a)\\nf(整数 a, 整数 b)"))),
                 QStringLiteral("整数|a"));
        // A default without brackets stays required; "..." is no parameter.
        QCOMPARE(show(SemanticChecker::parseSyntaxParameters(QStringLiteral("f(整数 a = 1, ...)"))), QStringLiteral("整数|a"));
        QVERIFY(SemanticChecker::parseSyntaxParameters(QStringLiteral("#红色")).isEmpty());
        QVERIFY(SemanticChecker::parseSyntaxParameters(QStringLiteral("f( )")).isEmpty());
    }

    void splitTopLevelParameters()
    {
        QCOMPARE(SemanticChecker::splitTopLevelParameters(QStringLiteral(" a, [b, c], d ")),
                 (QStringList{QStringLiteral("a"), QStringLiteral("[b, c]"), QStringLiteral("d")}));
        QVERIFY(SemanticChecker::splitTopLevelParameters(QStringLiteral("  ")).isEmpty());
        QCOMPARE(SemanticChecker::splitTopLevelParameters(QStringLiteral("a,,b,")),
                 (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b"), QString()}));
        // An unbalanced "]" does not take depth below zero.
        QCOMPARE(SemanticChecker::splitTopLevelParameters(QStringLiteral("a], b")).size(), 2);
    }

    void parameterOrdinalNameAndDimensionWord()
    {
        QCOMPARE(SemanticChecker::parameterOrdinalName(1), QStringLiteral("参数一"));
        QCOMPARE(SemanticChecker::parameterOrdinalName(10), QStringLiteral("参数十"));
        QCOMPARE(SemanticChecker::parameterOrdinalName(11), QStringLiteral("参数11"));
        QCOMPARE(SemanticChecker::parameterOrdinalName(0), QStringLiteral("参数0"));
        QCOMPARE(SemanticChecker::dimensionWord(3), QStringLiteral("三维"));
        QCOMPARE(SemanticChecker::dimensionWord(4), QStringLiteral("4维"));
        QCOMPARE(SemanticChecker::dimensionWord(0), QStringLiteral("0维"));
    }

    void propertyKindTableCounts()
    {
        const QStringList text{QStringLiteral("标题"), QStringLiteral("选中文本"), QStringLiteral("备解")};
        for (const QString &name : text)
            QCOMPARE(SemanticChecker::propertyValueKinds(name), 1);
        QCOMPARE(SemanticChecker::propertyValueKinds(QStringLiteral("x")), 2);
        QCOMPARE(SemanticChecker::propertyValueKinds(QStringLiteral("X")), 2);
        QCOMPARE(SemanticChecker::propertyValueKinds(QStringLiteral("Width")), 0);
        QCOMPARE(SemanticChecker::propertyValueKinds(QStringLiteral("三态")), 3);
        QCOMPARE(SemanticChecker::propertyValueKinds(QStringLiteral("颜色")), 0);
    }

    // Placeholders are filled in one pass: a value that holds "%1" is not filled again.
    void messagePlaceholders()
    {
        QCOMPARE(SemanticChecker::message(QStringLiteral("%1.%2 与 %1.%2()"), {QStringLiteral("甲"), QStringLiteral("%1")}),
                 QStringLiteral("甲.%1 与 甲.%1()"));
        QCOMPARE(SemanticChecker::message(QStringLiteral("100% %3"), {QStringLiteral("a")}), QStringLiteral("100% %3"));
    }

    // What narvoc check --json prints: one line, errors before warnings, each text a JSON string.
    void jsonOutput()
    {
        QCOMPARE(semanticCheckJson({}, {}), QStringLiteral("{\"errors\":[],\"warnings\":[]}\n"));
        const QString json = semanticCheckJson({QStringLiteral("第 1 行：a\"b\\c\td"), QStringLiteral("第 2 行：x")},
                                               {QStringLiteral("第 3 行：w")});
        QCOMPARE(json, QStringLiteral("{\"errors\":[\"第 1 行：a\\\"b\\\\c\\td\",\"第 2 行：x\"],\"warnings\":[\"第 3 行：w\"]}\n"));
        const QJsonObject parsed = QJsonDocument::fromJson(json.toUtf8()).object();
        QCOMPARE(parsed.keys(), (QStringList{QStringLiteral("errors"), QStringLiteral("warnings")}));
        QCOMPARE(parsed.value(QStringLiteral("errors")).toArray().first().toString(), QStringLiteral("第 1 行：a\"b\\c\td"));
    }

    void commandLookupOrder()
    {
        FixtureContext context;
        const CommandLookup lookup{&context, &context.builtinCommands()};
        // The library command shadows the built-in one of the same name.
        QCOMPARE(lookupBuiltinCommand(lookup, QStringLiteral(" 文本长度 ")).syntax,
                 QStringLiteral("文本长度(文本 数据, [逻辑 按字符计])"));
        // Full-width letters are found through their NFKC form.
        QCOMPARE(lookupBuiltinCommand(lookup, QStringLiteral("ＭＤ５")).name, QStringLiteral("MD5"));
        QCOMPARE(lookupBuiltinCommand(lookup, QStringLiteral("md5")).name, QString());
        const CommandLookup builtinsOnly{nullptr, &context.builtinCommands()};
        QCOMPARE(lookupBuiltinCommand(builtinsOnly, QStringLiteral("文本长度")).syntax, QStringLiteral("文本长度(文本 数据)"));
    }
};

QTEST_GUILESS_MAIN(TestChecks)
#include "tst_checks.moc"
