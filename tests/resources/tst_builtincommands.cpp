/*
 * Holds the built-in command list embedded in the resources against everything that must agree
 * with it: tab-separated reference tables, the library modules, the generator's names and default
 * arguments, the parser and the vocabulary built from the list. The list is loaded once, before
 * the tests, into one shared array that the tests then read in file order. Helpers in the unnamed
 * namespace turn failures to open a file into empty results, so the tests check sizes or counts
 * before trusting a loop. Many numbers are exact, so adding or removing a command means changing
 * the list, the tables and these counts together.
 */
#include "BuiltinCommandCatalogue.h"
#include "BuiltinTables.h"
#include "CommandSyntaxText.h"
#include "LanguageVocabulary.h"
#include "Lexer.h"
#include "Parser.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// A file that does not open, broken JSON and a missing "commands" member all end as an empty
// array, since Qt's JSON classes answer with empty values. One emptiness check by the caller
// therefore covers the three cases.
QJsonArray shippedCommands()
{
    QFile file(QStringLiteral(":/commands/builtin_commands.json"));
    if (!file.open(QIODevice::ReadOnly))
        return QJsonArray();
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("commands")).toArray();
}

// Rows of a tab-separated data file; lines starting with "#" are comments.
QList<QStringList> dataRows(const QString &fileName)
{
    QList<QStringList> rows;
    // DATA_DIR must be defined by the build as a string literal, because it is joined to "/" by
    // the compiler.
    QFile file(QStringLiteral(DATA_DIR "/") + fileName);
    // No rows stands for an unreadable file too; the callers notice it because each one checks the
    // number of rows it got.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    // Text mode turns CRLF into LF, so the last column carries no stray carriage return, and blank
    // lines are dropped by the split.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        // Empty fields are kept by this split, so the column numbers used by the callers stay
        // right: "a", two tabs and "b" give three columns.
        if (!line.startsWith(QLatin1Char('#')))
            rows.append(line.split(QLatin1Char('\t')));
    }
    return rows;
}

// A missing key and a value that is not a string both read as an empty string; tests that must
// tell them apart look at the entry itself.
QString str(const QJsonObject &entry, const char *key)
{
    return entry.value(QLatin1String(key)).toString();
}

// Names an entry in failure messages; the category is needed because a name may stand in the list
// twice.
QString label(const QJsonObject &entry)
{
    return str(entry, "category") + QLatin1Char('/') + str(entry, "name");
}

// Picks the entries whose syntax is not a plain call form. Three categories are matched whole,
// events by the end of the category, so the event group of any component type is covered.
bool isStatementOrDeclaration(const QJsonObject &entry)
{
    const QString category = str(entry, "category");
    return category == QStringLiteral("流程控制") || category == QStringLiteral("函数定义")
        || category == QStringLiteral("变量") || category.endsWith(QStringLiteral("/事件"));
}

// Runs lexer and parser over a source text and returns what the parser complained about; an empty
// list means the text parsed.
QStringList parseErrors(const QString &source)
{
    Lexer lexer;
    lexer.setSource(source);
    Parser parser;
    Parser::ASTNode *root = parser.parse(lexer.tokenize());
    // The tree belongs to the caller of parse and is not needed here. The errors are kept by the
    // parser, so they can still be read after the tree is gone.
    delete root;
    return parser.errors();
}

} // namespace

class BuiltinCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot first and runs no test function if it fails, so the tests below can
    // count on a list that is not empty.
    void initTestCase()
    {
        m_commands = shippedCommands();
        QVERIFY2(!m_commands.isEmpty(), "the built-in command list is not among the resources");
    }

    void documentHeader()
    {
        // The file is read again because shippedCommands() keeps just the command array and drops
        // the members beside it.
        QFile file(QStringLiteral(":/commands/builtin_commands.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject document = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(document.value(QStringLiteral("version")).toString(), QStringLiteral("1.0.0"));
        QCOMPARE(document.value(QStringLiteral("description")).toString(), QStringLiteral("QRN IDE 内置命令库"));
    }

    // Compares the list with its table position by position, so an entry moved to another place
    // fails as surely as one that is missing.
    void entriesAndCategoriesInOrder()
    {
        const QList<QStringList> catalogue = dataRows(QStringLiteral("catalogue.tsv"));
        // Both sizes are settled before the loop: a failed QCOMPARE leaves the test, so the index
        // is valid on both sides below.
        QCOMPARE(catalogue.size(), 1037);
        QCOMPARE(m_commands.size(), 1037);
        QStringList categories;
        for (int i = 0; i < catalogue.size(); ++i) {
            const QJsonObject entry = m_commands.at(i).toObject();
            QCOMPARE(str(entry, "category"), catalogue.at(i).value(0));
            QCOMPARE(str(entry, "name"), catalogue.at(i).value(1));
            // Categories are gathered at their first appearance; one that comes up again later in
            // the list is not counted twice.
            if (!categories.contains(catalogue.at(i).value(0)))
                categories << catalogue.at(i).value(0);
        }
        QCOMPARE(categories.size(), 65);
        QCOMPARE(categories.first(), QStringLiteral("基础命令"));
        QCOMPARE(categories.last(), QStringLiteral("操作符/逻辑"));
    }

    void repeatedNames()
    {
        // Gathers the categories of each name in list order, so a value with two items means a
        // name that stands in the list twice.
        QMap<QString, QStringList> categoriesByName;
        for (const QJsonValue &value : m_commands)
            categoriesByName[str(value.toObject(), "name")] << str(value.toObject(), "category");
        QStringList repeated;
        for (auto it = categoriesByName.cbegin(); it != categoriesByName.cend(); ++it) {
            QVERIFY2(it.value().size() <= 2, qPrintable(it.key()));
            if (it.value().size() == 2) {
                repeated << it.key();
                // This name is the one allowed to stand in two different categories, and in this
                // order; any other repeated name must have both its entries in the same category.
                if (it.key() == QStringLiteral("文本分割"))
                    QCOMPARE(it.value(), QStringList({QStringLiteral("数组操作"), QStringLiteral("文本函数")}));
                else
                    QCOMPARE(it.value().first(), it.value().last());
            }
        }
        // With at most two entries a name, 19 repeated names among 1037 entries leave 1018
        // different names.
        QCOMPARE(repeated.size(), 19);

        // The two entries of a repeated name agree in their syntax but are not copies.
        QMap<QString, QJsonObject> first;
        // The first entry of a name is remembered and a later one is compared with it; names that
        // occur once never reach the checks.
        for (const QJsonValue &value : m_commands) {
            const QJsonObject entry = value.toObject();
            const QString name = str(entry, "name");
            if (!first.contains(name)) {
                first.insert(name, entry);
                continue;
            }
            // Compares the whole objects, so a difference in any member, such as the example or
            // the description, is enough.
            QVERIFY2(entry != first.value(name), qPrintable(name));
            if (name != QStringLiteral("文本分割"))
                QCOMPARE(str(entry, "syntax"), str(first.value(name), "syntax"));
        }
    }

    // Checks the runtime function of each bound entry against the table, then how the bound
    // entries spread over the categories.
    void runtimeFunctionBindings()
    {
        QMap<QString, QString> expected;
        for (const QStringList &row : dataRows(QStringLiteral("runtime_functions.tsv")))
            expected.insert(row.value(0), row.value(1));
        // The map is keyed by name, so this counts different names, while the 111 below counts
        // entries: a repeated name has one row here but is counted for each of its entries.
        QCOMPARE(expected.size(), 107);

        QMap<QString, int> perCategory;
        int bound = 0;
        for (const QJsonValue &value : m_commands) {
            const QJsonObject entry = value.toObject();
            if (!entry.contains(QStringLiteral("cppFunction")))
                continue;
            ++bound;
            ++perCategory[str(entry, "category")];
            // A name without a row gives an empty expected value, so a binding that was added to
            // the list but not to the table fails here.
            QCOMPARE(str(entry, "cppFunction"), expected.value(str(entry, "name")));
        }
        QCOMPARE(bound, 111);
        const QMap<QString, int> expectedPerCategory{{QStringLiteral("文本函数"), 44},
                                                     {QStringLiteral("窗口操作"), 41},
                                                     {QStringLiteral("进程操作"), 20},
                                                     {QStringLiteral("网络操作"), 4},
                                                     {QStringLiteral("系统操作"), 2}};
        // Map equality also compares the keys: the five counts add up to 44 + 41 + 20 + 4 + 2 =
        // 111, and a bound command in a sixth category fails.
        QCOMPARE(perCategory, expectedPerCategory);
    }

    // A command that the built-in list and a library module both offer, bound to the same runtime
    // function, is one function: both texts must name the same parameters with the same types
    // and the same optional positions, or the panel explains one call two ways.
    void sharedBindingsAgreeWithModules()
    {
        // Keyed by name: where a bound name is repeated, the later entry replaces the earlier one
        // and is the one compared with the modules.
        QMap<QString, QJsonObject> bound;
        for (const QJsonValue &value : m_commands) {
            const QJsonObject entry = value.toObject();
            if (entry.contains(QStringLiteral("cppFunction")))
                bound.insert(str(entry, "name"), entry);
        }
        // Reduces a syntax text to what must agree: an optional 逻辑 按字符计 becomes "[逻辑 按字符计", a
        // required one the same without the bracket. Default values are left out, so the two texts
        // may word them differently.
        const auto parameterShapes = [](const QString &syntax) {
            QStringList shapes;
            for (const SyntaxParameter &parameter : parseSyntaxParameters(syntax))
                shapes << (parameter.optional ? QStringLiteral("[") : QString()) + parameter.type + QLatin1Char(' ')
                        + parameter.name;
            return shapes;
        };
        int compared = 0;
        const QStringList modules = QDir(QStringLiteral(":/stdlib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // A missing resource folder would give an empty list and a loop that checks nothing, hence
        // the lower limit.
        QVERIFY(modules.size() >= 16);
        for (const QString &module : modules) {
            QFile file(QStringLiteral(":/stdlib/%1/commands.json").arg(module));
            QVERIFY(file.open(QIODevice::ReadOnly));
            // A module's file is an array at the top level, unlike the built-in list, which keeps
            // its array under "commands".
            for (const QJsonValue &value : QJsonDocument::fromJson(file.readAll()).array()) {
                const QJsonObject command = value.toObject();
                const QJsonObject entry = bound.value(str(command, "name"));
                // A name that is not bound in the built-in list gives an empty object. The same
                // name with another runtime function is a different command, so its parameters may
                // differ.
                if (entry.isEmpty() || str(entry, "cppFunction") != str(command, "cppFunction"))
                    continue;
                QCOMPARE(parameterShapes(str(entry, "syntax")), parameterShapes(str(command, "syntax")));
                ++compared;
            }
        }
        QVERIFY(compared >= 4); // 取屏幕宽度, 取屏幕高度, 取进程窗口句柄, HTTP请求Ex字节
    }

    // A constant that the list explains as a key or mouse-button code, "(VK_...)" or "(0x41)",
    // must be the very code the generator puts in its place, and a key constant that the generator
    // turns into something else must not be documented as an integer key code.
    void keyConstantsMatchTheGenerator()
    {
        // Filled by the generator's own table, so the descriptions are compared with what it
        // really puts in place of a name.
        QMap<QString, QString> generated;
        fillBuiltinNames(&generated);
        // The capture leaves the parentheses out: "(0x41)" yields "0x41", which can be compared
        // directly with the generated text. Hex digits must be upper case to be found.
        static const QRegularExpression codeName(QStringLiteral("\\((VK_\\w+|0x[0-9A-F]+)\\)"));
        int codes = 0;
        for (const QJsonValue &item : m_commands) {
            const QJsonObject entry = item.toObject();
            const QString name = str(entry, "name");
            const QString category = str(entry, "category");
            if (category != QStringLiteral("系统常量/键盘键码") && category != QStringLiteral("系统常量/鼠标"))
                continue;
            const QRegularExpressionMatch match = codeName.match(str(entry, "description"));
            const QString value = generated.value(name);
            if (match.hasMatch()) {
                // An empty value means the generator's table does not have the name, which is no
                // contradiction; otherwise the two codes must be the same text.
                QVERIFY2(value.isEmpty() || value == match.captured(1), qPrintable(name + QStringLiteral(" -> ") + value));
                // Adds one only where the generator had a value, so the final limit counts real
                // comparisons and not entries passed over.
                codes += !value.isEmpty();
            } else if (!value.isEmpty()) {
                // The description gives no code here, so a generated VK_ name would be an
                // undocumented key code, and a return type of 整数 would promise a number that is
                // not explained.
                QVERIFY2(!value.startsWith(QStringLiteral("VK_")), qPrintable(name));
                QVERIFY2(str(entry, "returnType") != QStringLiteral("整数"), qPrintable(name + QStringLiteral(" -> ") + value));
            }
        }
        QVERIFY(codes > 40);
    }

    void everyEntryIsExplained()
    {
        // A parameter is documented as a name, a colon, one blank and then text: "数据: 要计算长度的文本"
        // matches, while the same without the blank does not.
        static const QRegularExpression parameterForm(QStringLiteral("^[^:\\s]+: \\S"));
        for (const QJsonValue &value : m_commands) {
            const QJsonObject entry = value.toObject();
            // Testing isString() as well tells a value of the wrong type from a text, and trimming
            // refuses a text made of blanks.
            for (const char *key : {"name", "category", "description", "syntax", "example", "returnType"}) {
                QVERIFY2(entry.value(QLatin1String(key)).isString() && !str(entry, key).trimmed().isEmpty(),
                         qPrintable(label(entry) + QStringLiteral(" lacks ") + QLatin1String(key)));
            }
            const QString name = str(entry, "name");
            QVERIFY2(!name.contains(QRegularExpression(QStringLiteral("[\\s\"',]"))), qPrintable(name));

            const QJsonValue parameters = entry.value(QStringLiteral("parameters"));
            // An entry may leave "parameters" out, but an empty array is refused: having nothing
            // to document is expressed by the missing member alone.
            if (parameters.isUndefined())
                continue;
            QVERIFY2(parameters.isArray() && !parameters.toArray().isEmpty(), qPrintable(label(entry)));
            for (const QJsonValue &parameter : parameters.toArray()) {
                QVERIFY2(parameterForm.match(parameter.toString()).hasMatch(),
                         qPrintable(label(entry) + QStringLiteral(": ") + parameter.toString()));
            }
        }
    }

    // Sorts each entry into the first form that fits and checks its syntax text against that form.
    // The order of the branches matters, since the call form at the end is demanded of whatever
    // the earlier ones let through.
    void syntaxShapes()
    {
        for (const QJsonValue &value : m_commands) {
            const QJsonObject entry = value.toObject();
            const QString name = str(entry, "name");
            const QString category = str(entry, "category");
            const QString syntax = str(entry, "syntax");
            const QString what = label(entry) + QStringLiteral(": ") + syntax;

            // Constants are written as their bare name. Those in 系统常量/文本 are recognised by
            // category, as their names need not start with "#".
            if (name.startsWith(QLatin1Char('#')) || category == QStringLiteral("系统常量/文本")) {
                QVERIFY2(category.startsWith(QStringLiteral("系统常量/")), qPrintable(what));
                QCOMPARE(syntax, name);
                continue;
            }
            if (category.startsWith(QStringLiteral("组件类/")) && !name.contains(QLatin1Char('.'))) {
                QCOMPARE(syntax, name + QLatin1Char('1')); // the component itself, by its placeholder
                continue;
            }
            if (category.startsWith(QStringLiteral("组件类/"))) {
                // The part before the first dot is the component type, and its placeholder is the
                // type with a 1 added: 按钮.标题 is written on 按钮1. A window is the exception and
                // appears as 主窗口.
                const QString type = name.left(name.indexOf(QLatin1Char('.')));
                const QString instance = type == QStringLiteral("窗口") ? QStringLiteral("主窗口") : type + QLatin1Char('1');
                // Events are shown as the handler's declaration, so 函数 comes before the
                // placeholder, as in "函数 列表视图1.单击(整数 行, 整数 列)".
                const QString prefix = category.endsWith(QStringLiteral("/事件")) ? QStringLiteral("函数 ") + instance
                                                                                  : instance;
                QVERIFY2(category.section(QLatin1Char('/'), 1, 1) == type, qPrintable(what));
                // A property has one line for reading and one for assigning, and each line must
                // begin with the placeholder.
                for (const QString &line : syntax.split(QLatin1Char('\n')))
                    QVERIFY2(line.startsWith(prefix + QLatin1Char('.')), qPrintable(what));
                continue;
            }
            // The operator "!" is written before its operand, so the call form cannot be asked of
            // it.
            if (isStatementOrDeclaration(entry) || name == QStringLiteral("!"))
                continue;
            // A command: the first line is its call form, written with its own name.
            const QString first = syntax.section(QLatin1Char('\n'), 0, 0);
            // A command that works on a component may show the method form first, as 显示 does with
            // "组件名.显示()" ahead of "显示(组件名)".
            QVERIFY2(first.startsWith(name + QLatin1Char('(')) || first.startsWith(QStringLiteral("组件名.")),
                     qPrintable(what));
            QVERIFY2(first.endsWith(QLatin1Char(')')), qPrintable(what));
        }
    }

    // Both readers of syntax texts must see the same parameters: same count, same optional
    // positions, same names, and a parameter list that matches the documented parameters.
    void syntaxReadersAgree()
    {
        for (const QJsonValue &value : m_commands) {
            const QJsonObject entry = value.toObject();
            const QString syntax = str(entry, "syntax");
            const QString what = label(entry) + QStringLiteral(": ") + syntax;
            QString list;
            // A syntax text whose first line has no parameter list, such as a bare constant, has
            // nothing for the two readers to disagree on.
            if (!syntaxParameterList(firstSyntaxLine(syntax), &list))
                continue;
            // Looks for a backslash followed by the letter n: escaped twice in the JSON, a line
            // break would stay as these two characters and the readers would see one line instead
            // of two.
            QVERIFY2(!syntax.contains(QStringLiteral("\\n")), qPrintable(what));
            const QList<SyntaxParameter> checked = parseSyntaxParameters(syntax);
            const QStringList generatorEntries = syntaxParameterEntries(syntax);
            // Equal counts come first, because the loop uses one index for both lists.
            QVERIFY2(generatorEntries.size() == checked.size(), qPrintable(what));
            QList<bool> optional;
            QStringList names;
            int required = 0;
            for (int i = 0; i < checked.size(); ++i) {
                const SyntaxParameter &parameter = checked.at(i);
                const QString &generatorEntry = generatorEntries.at(i);
                // The generator's entry is the same text, read the same way by the checks.
                const SyntaxParameter reread = parseSyntaxEntry(generatorEntry);
                QVERIFY2(reread.type == parameter.type && reread.name == parameter.name, qPrintable(what));
                QVERIFY2(isOptionalSyntaxEntry(generatorEntry) == parameter.optional, qPrintable(what));
                // The brackets must stay with their own entry; an optional entry that lost its end
                // was cut at the wrong place.
                if (parameter.optional)
                    QVERIFY2(generatorEntry.endsWith(QLatin1Char(']')), qPrintable(what));
                QVERIFY2(!generatorEntry.contains(QLatin1Char('(')), qPrintable(what));
                optional << parameter.optional;
                required += parameter.optional ? 0 : 1;
                names << parameter.name;
            }
            // For "文本长度(文本 数据, [逻辑 按字符计])" the flags are false and true, and the count of required
            // parameters is 1.
            QCOMPARE(syntaxOptionalFlags(syntax), optional);
            QCOMPARE(syntaxRequiredParameterCount(syntax), required);
            // The parameter lists of statements and declarations are not compared with their
            // documentation; events pass on to the comparison because their parameters are
            // documented like those of a command.
            if (isStatementOrDeclaration(entry) && !str(entry, "category").endsWith(QStringLiteral("/事件")))
                continue;
            const QJsonArray parameters = entry.value(QStringLiteral("parameters")).toArray();
            QStringList documented;
            // Keeps the name in front of the colon, the form that everyEntryIsExplained() asks
            // for.
            for (const QJsonValue &parameter : parameters)
                documented << parameter.toString().section(QLatin1Char(':'), 0, 0);
            if (str(entry, "name") == QStringLiteral("文本长度"))
                continue; // its documented list names only the text, as shipped
            if (syntax.contains(QLatin1Char('\n')) && names.isEmpty())
                continue; // "组件名.显示()": the parameter is named on the next line
            // In the method form the component stands before the dot and not in the list, yet it
            // is documented as the first parameter, so it is put in front before comparing.
            if (syntax.startsWith(QStringLiteral("组件名.")))
                names.prepend(QStringLiteral("组件名"));
            QVERIFY2(documented == names, qPrintable(what + QStringLiteral(" documents ") + documented.join(QLatin1Char(','))));
        }
    }

    // Where the generator fills left-out arguments from its default-argument row, exactly those
    // positions are optional in the syntax; where it has no row, nothing may be left out.
    void syntaxAgreesWithDefaultArguments()
    {
        // Positions the call checks allow to leave out although the generator passes nothing:
        // 四舍五入 becomes a different runtime call with two arguments, and 读文件 keeps its
        // long-standing syntax text. 写出字节集文件 has a default only for a call without any
        // argument, which a file name cannot sensibly take. The runtime functions of 文本格式化,
        // 发送窗口事件 and 异步发送窗口事件 give the values they take a default of their own.
        const QSet<QString> exceptions{QStringLiteral("四舍五入"), QStringLiteral("读文件"),
                                       QStringLiteral("写出字节集文件"), QStringLiteral("文本格式化"),
                                       QStringLiteral("发送窗口事件"), QStringLiteral("异步发送窗口事件")};
        // The third column describes the arguments by position, one character each: a D in second
        // place demands that the second parameter be optional. A lone "-" allows no optional
        // parameter.
        QMap<QString, QString> rows;
        for (const QStringList &row : dataRows(QStringLiteral("default_arguments.tsv")))
            rows.insert(row.value(0), row.value(2));
        QVERIFY(rows.size() > 300);
        int compared = 0;
        for (const QJsonValue &value : m_commands) {
            const QJsonObject entry = value.toObject();
            const QString name = str(entry, "name");
            if (!rows.contains(name) || exceptions.contains(name))
                continue;
            const QList<SyntaxParameter> parameters = parseSyntaxParameters(str(entry, "syntax"));
            const QString row = rows.value(name);
            const QString what = name + QStringLiteral(": ") + str(entry, "syntax") + QStringLiteral(" / ") + row;
            // Parameters beyond the end of the row are not judged, since the row says nothing
            // about them.
            for (int i = 0; i < parameters.size(); ++i) {
                const bool optional = parameters.at(i).optional;
                if (row == QStringLiteral("-"))
                    QVERIFY2(!optional, qPrintable(what));
                else if (i < row.size())
                    QVERIFY2(optional == (row.at(i) == QLatin1Char('D')), qPrintable(what));
            }
            // The syntax must name at least as many parameters as the row has positions, or some
            // positions would have gone unchecked in the loop.
            if (row != QStringLiteral("-"))
                QVERIFY2(parameters.size() >= row.size(), qPrintable(what));
            ++compared;
        }
        // Guards against names that no longer match between table and list, which would be skipped
        // silently and leave the test with little to compare.
        QVERIFY(compared > 300);
    }

    void quotedTextsVerbatim_data()
    {
        // The column names and types must match the QFETCH lines of the test function, which finds
        // the values by name at run time.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        const QString syntax = QStringLiteral("syntax");
        QTest::newRow("输出") << "输出" << syntax << "输出(通用 内容1, [通用 内容2], ...)";
        QTest::newRow("读文件") << "读文件" << syntax
                                << "读文件(文本 文件路径, [常量 编码 = #编码_UTF8], [逻辑 保留格式 = 真], [逻辑 自动识别编码 = 真])";
        QTest::newRow("文本长度") << "文本长度" << syntax << "文本长度(文本 数据, [逻辑 按字符计])";
        QTest::newRow("文本长度 description") << "文本长度" << "description" << "返回文本的字符数，支持选择计算方式";
        QTest::newRow("文本长度 returnType") << "文本长度" << "returnType" << "整数";
        QTest::newRow("文本长度 cppFunction") << "文本长度" << "cppFunction" << "NQ_StrLen";
        QTest::newRow("取左边") << "取左边" << syntax << "取左边(文本 数据, 整数 长度)";
        // The text holds a real line break: the method form on the first line, the call form on
        // the second.
        QTest::newRow("显示") << "显示" << syntax << "组件名.显示()\n显示(组件名)";
        QTest::newRow("字节集") << "字节集" << syntax << "字节集 变量名 = ...";
        QTest::newRow("整数") << "整数" << syntax << "整数 变量名 = 值";
        QTest::newRow("数组") << "数组" << syntax << "数组 变量名[] = [值1, 值2, ...]";
        QTest::newRow("#红色") << "#红色" << "description" << "红色的颜色常量值 (RGB: 255,0,0)";
        QTest::newRow("#红色 syntax") << "#红色" << syntax << "#红色";
        QTest::newRow("#红色 returnType") << "#红色" << "returnType" << "整数";
        QTest::newRow("按钮.标题") << "按钮.标题" << syntax << "按钮1.标题\n按钮1.标题 = 文本值";
        QTest::newRow("按钮.标题 description") << "按钮.标题" << "description"
                                               << "获取或设置按钮的标题文本（属性，用 = 赋值）";
        QTest::newRow("按钮.标题 returnType") << "按钮.标题" << "returnType" << "文本";
        QTest::newRow("按钮.左边") << "按钮.左边" << syntax << "按钮1.左边\n按钮1.左边 = 100";
        QTest::newRow("窗口.居中()") << "窗口.居中()" << syntax << "主窗口.居中()";
        QTest::newRow("窗口.居中() description") << "窗口.居中()" << "description" << "将窗口移动到屏幕中央";
        QTest::newRow("窗口.居中() returnType") << "窗口.居中()" << "returnType" << "无";
        QTest::newRow("列表视图.单击") << "列表视图.单击" << syntax << "函数 列表视图1.单击(整数 行, 整数 列)";
    }

    void quotedTextsVerbatim()
    {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        bool found = false;
        // The loop does not stop at the first match, so both entries of a repeated name must carry
        // the expected text.
        for (const QJsonValue &value : m_commands) {
            const QJsonObject entry = value.toObject();
            if (str(entry, "name") != name)
                continue;
            found = true;
            QCOMPARE(entry.value(key).toString(), expected);
        }
        // Without this a renamed or removed command would pass, having compared nothing.
        QVERIFY(found);
    }

    void tellingEntriesInFull()
    {
        // An entry that is not found stays an empty object and then fails the checks on its texts
        // below.
        QJsonObject length, red, title, centre;
        for (const QJsonValue &value : m_commands) {
            const QJsonObject entry = value.toObject();
            const QString name = str(entry, "name");
            if (name == QStringLiteral("文本长度"))
                length = entry;
            else if (name == QStringLiteral("#红色"))
                red = entry;
            else if (name == QStringLiteral("按钮.标题"))
                title = entry;
            else if (name == QStringLiteral("窗口.居中()"))
                centre = entry;
        }
        // The second parameter, 按字符计, is in the syntax but not documented; syntaxReadersAgree()
        // skips this command for that reason, so the list is fixed here instead.
        QCOMPARE(length.value(QStringLiteral("parameters")).toArray(), QJsonArray({QStringLiteral("数据: 要计算长度的文本")}));
        QCOMPARE(str(length, "example").count(QStringLiteral("//")), 3);
        // Two line breaks make three lines, to go with the three comment marks counted above.
        QCOMPARE(str(length, "example").count(QLatin1Char('\n')), 2);
        for (const QJsonObject &entry : {red, title, centre})
            QVERIFY2(!entry.contains(QStringLiteral("parameters")), qPrintable(str(entry, "name")));
        QVERIFY(str(red, "example").contains(QStringLiteral("标签1.")));
        QVERIFY(str(red, "example").contains(QStringLiteral("= #红色")));
        QCOMPARE(str(title, "example").count(QLatin1Char('\n')), 1);
        QVERIFY(str(centre, "example").startsWith(QStringLiteral("主窗口.居中()")));
        QVERIFY(str(centre, "example").contains(QStringLiteral("//")));
    }

    // Every example parses as the body of a function: the language allows only declarations at
    // file scope, and examples show statements.
    void examplesParse()
    {
        int parsed = 0;
        for (const QJsonValue &value : m_commands) {
            const QJsonObject entry = value.toObject();
            const QString example = str(entry, "example");
            // The line break before the closing brace matters: an example ending in a "//" comment
            // would otherwise take the brace into the comment.
            const QStringList errors = parseErrors(QStringLiteral("函数 示例() {\n") + example + QStringLiteral("\n}\n"));
            QVERIFY2(errors.isEmpty(),
                     qPrintable(label(entry) + QStringLiteral("\n") + example + QStringLiteral("\n") + errors.join('\n')));
            ++parsed;
        }
        QCOMPARE(parsed, 1037);
    }

    // The counter-check to examplesParse(): an unclosed call and a loop body without braces must
    // be reported, or an empty error list would prove nothing about the examples.
    void exampleParsingCatchesFaults()
    {
        QVERIFY(parseErrors(QStringLiteral("函数 示例() {\n输出(\"a\"\n}\n")).size() > 0);
        QVERIFY(parseErrors(QStringLiteral("函数 示例() {\n当 (真) 输出(1)\n}\n")).size() > 0);
    }

    void fixedVocabularyLists()
    {
        const QStringList keywords = languageKeywords();
        QCOMPARE(keywords.size(), 39);
        QCOMPARE(keywords.first(), QStringLiteral("变量"));
        QCOMPARE(keywords.last(), QStringLiteral("模块"));
        const QStringList names = builtinCommandNames();
        QCOMPARE(names.size(), 706);
        QCOMPARE(names.first(), QStringLiteral("输出"));
        // This 249 is an index and the one at the end a count of names starting with "#". They are
        // fixed separately: from index 249 to the end there are 457 names, more than the
        // constants.
        QCOMPARE(names.at(249), QStringLiteral("#空格"));
        QCOMPARE(names.last(), QStringLiteral("#全屏"));
        // A set drops duplicates, so the same size as the list means that no name occurs twice.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 706);
        int constants = 0;
        for (const QString &name : names) {
            QVERIFY2(!name.contains(QLatin1Char(' ')), qPrintable(name));
            // Keywords and command names must not overlap, so a word belongs to one of the two
            // lists.
            QVERIFY2(!keywords.contains(name), qPrintable(name));
            constants += name.startsWith(QLatin1Char('#'));
        }
        QCOMPARE(constants, 249);
    }

    void vocabularyFromShippedList()
    {
        const BuiltinCommandCatalogue catalogue = BuiltinCommandCatalogue::fromFile(BuiltinCommandCatalogue::shippedPath());
        QVERIFY(catalogue.isRead());
        const LanguageVocabulary vocabulary = catalogue.vocabulary();
        // The totals hang together: 1261 names less 1241 command names leave 20, the number of
        // extra constants listed below.
        QCOMPARE(vocabulary.allNames.size(), 1261);
        QCOMPARE(vocabulary.commandNames.size(), 1241);
        QCOMPARE(vocabulary.extraCommandNames.size(), 510);
        // Compared as a list, so the order counts as well as the names.
        QCOMPARE(vocabulary.extraConstantNames,
                 QStringList({"#编码_UTF8", "#编码_GBK", "#编码_ANSI", "#编码_GB2312", "#编码_UNICODE",
                              "#编码_BIG5", "#编码_UTF16", "#编码_UTF16BE", "#编码_UTF32", "#编码_UTF32BE",
                              "#编码_ShiftJIS", "#编码_EUCKR", "#编码_ASCII", "#进程_终止", "#进程_创建线程",
                              "#进程_内存操作", "#进程_读内存", "#进程_写内存", "#进程_读写", "#进程_完全访问"}));
        QVERIFY(vocabulary.allNames.contains(QStringLiteral("窗口.居中()")));
        // 变量 is a language keyword that also has an entry in the list: it counts as a command name
        // but must not be reported as an extra one.
        QVERIFY(!vocabulary.extraCommandNames.contains(QStringLiteral("变量")));
        QVERIFY(vocabulary.commandNames.contains(QStringLiteral("变量")));
    }

private:
    // Set once by initTestCase() and not changed afterwards, so the tests do not depend on the
    // order in which they run.
    QJsonArray m_commands;
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(BuiltinCommandsTest)
#include "tst_builtincommands.moc"
