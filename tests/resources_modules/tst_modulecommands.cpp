// The command files of the sixteen built-in modules are data that users read in the command
// panel and that the call checks and the generator measure calls against. These tests fail when
// that data drifts from the module table, loses a key, holds a syntax text that the two syntax
// readers would count differently, or shows an example the parser rejects.

#include "CommandSyntaxText.h"
#include "Lexer.h"
#include "Parser.h"
#include "StdlibLoader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <memory>

namespace {

// One row of modules.tsv. The fields stand in column order, because expectedCommands() fills them
// by position from the split line.
struct ExpectedCommand
{
    QString module;
    QString name;
    QString kind; // command, constant, class, method, property
    // An empty cell matches a record without a "memberOf" key, since toString() on a missing JSON
    // value gives an empty string.
    QString memberOf;
    QString binding; // empty where the language leaves the C++ name to the module
};

// Reads the table anew on each call. An unreadable file gives an empty list, which would let the
// loops over it pass without checking anything, so initTestCase() rejects that case first.
QList<ExpectedCommand> expectedCommands()
{
    QList<ExpectedCommand> result;
    QFile file(QStringLiteral(CASES_DIR "/modules.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        return result;
    // The file is opened without text translation and split on '\n' alone, so the table needs bare
    // line feeds. A carriage return would stay in the last field, binding, and make an empty
    // binding look filled.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Empty fields are kept, so a row without memberOf and binding still needs its tabs:
        // "m\tn\tcommand\t\t" gives five fields. A row with any other field count is dropped here
        // and shows up as a wrong total in namesMatchTheModuleTable().
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() == 5)
            result.append({f[0], f[1], f[2], f[3], f[4]});
    }
    return result;
}

// Reads a module's records straight from the Qt resource, without the loader. A missing file,
// broken JSON or a top level that is no array all give an empty array, which countsPerModule()
// reports because it expects a count above zero for each module.
QJsonArray commandFile(const QString &module)
{
    QFile file(QStringLiteral(":/stdlib/") + module + QStringLiteral("/commands.json"));
    if (!file.open(QIODevice::ReadOnly))
        return QJsonArray();
    return QJsonDocument::fromJson(file.readAll()).array();
}

// Every shipped record by name, with its module.
struct ShippedRecord
{
    // Taken from the folder the record was read from, not from the record itself.
    QString module;
    QJsonObject object;
};

// Merges the records of the built-in modules into one map, so callers iterate in name order rather
// than file order. When a name occurs again, the later record replaces the earlier one and the
// name goes to duplicates, which must not be null.
QMap<QString, ShippedRecord> shippedRecords(QStringList *duplicates)
{
    QMap<QString, ShippedRecord> result;
    for (const QString &module : StdlibLoader::builtinModuleNames()) {
        const QJsonArray array = commandFile(module);
        for (const QJsonValue &value : array) {
            const QJsonObject object = value.toObject();
            const QString name = object.value(QStringLiteral("name")).toString();
            // This has to come before the insert, which overwrites silently. A name found three
            // times is appended twice.
            if (result.contains(name))
                duplicates->append(name);
            result.insert(name, {module, object});
        }
    }
    return result;
}

// An explicit "type" wins. Without one, the name decides: a leading '#' makes a constant, anything
// else a command. Classes, methods and properties therefore have to carry their type.
QString kindOf(const QJsonObject &object)
{
    const QString type = object.value(QStringLiteral("type")).toString();
    if (!type.isEmpty())
        return type;
    return object.value(QStringLiteral("name")).toString().startsWith(QLatin1Char('#'))
        ? QStringLiteral("constant") : QStringLiteral("command");
}

// A value that is no array gives an empty list. An element that is no string becomes an empty
// string instead of being skipped, so sizes and positions still match the JSON array.
QStringList stringList(const QJsonValue &value)
{
    QStringList result;
    for (const QJsonValue &element : value.toArray())
        result.append(element.toString());
    return result;
}

} // namespace

// The tests share no state; each reads the table, the resources or the loader for itself. A
// failing QVERIFY or QCOMPARE returns from its test function, so a loop reports only the first bad
// record of a run.
class TestModuleCommands : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the other slots and skips them if it fails.
    void initTestCase()
    {
        QVERIFY2(!expectedCommands().isEmpty(), "modules.tsv missing");
    }

    // The names, kinds, classes and fixed bindings of the module table, nothing more or less.
    void namesMatchTheModuleTable()
    {
        QStringList duplicates;
        const QMap<QString, ShippedRecord> shipped = shippedRecords(&duplicates);
        // Checked before the sizes, because the map has already folded repeated names into one
        // entry.
        QCOMPARE(duplicates, QStringList());
        const QList<ExpectedCommand> expected = expectedCommands();
        // The loop below only looks up expected names among the shipped ones. With equal totals,
        // and no name repeated in the table, it also rules out a shipped record that the table
        // lacks.
        QCOMPARE(expected.size(), 622);
        QCOMPARE(shipped.size(), 622);
        for (const ExpectedCommand &command : expected) {
            const QString where = command.module + QLatin1Char('/') + command.name;
            QVERIFY2(shipped.contains(command.name), qPrintable(where + " missing"));
            // On a const QMap this operator returns a copy and inserts nothing. Binding it to a
            // const reference keeps that copy alive for the rest of the loop body.
            const ShippedRecord &record = shipped[command.name];
            QVERIFY2(record.module == command.module, qPrintable(where + " in module " + record.module));
            QCOMPARE(kindOf(record.object), command.kind);
            QCOMPARE(record.object.value(QStringLiteral("memberOf")).toString(), command.memberOf);
            // An empty binding means the table makes no demand, so whatever the record holds is
            // accepted.
            if (command.binding.isEmpty())
                continue;
            const QString key = command.kind == QLatin1String("class") ? QStringLiteral("cppClass")
                                                                       : QStringLiteral("cppFunction");
            QVERIFY2(record.object.value(key).toString() == command.binding, qPrintable(where));
        }
    }

    // The counts add up to 622, the total that namesMatchTheModuleTable() and
    // modulesLoadThroughTheLoader() expect. Adding or removing a command means changing its row
    // here, both totals and modules.tsv together.
    void countsPerModule_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<int>("count");
        const QList<QPair<QString, int>> counts = {
            {"file", 41}, {"debug", 38}, {"regex", 30}, {"thread", 32}, {"hotkey", 3}, {"http", 30},
            {"encoding", 36}, {"winapi", 65}, {"contextmenu", 8}, {"network", 61}, {"json", 35},
            {"classes", 117}, {"database", 55}, {"javascript", 14}, {"subclass", 38}, {"layout", 19}};
        for (const auto &row : counts)
            QTest::newRow(qPrintable(row.first)) << row.first << row.second;
    }

    // Counts raw array elements of every kind, before any merging by name, so a repeated record
    // still counts.
    void countsPerModule()
    {
        QFETCH(QString, module);
        QFETCH(int, count);
        QCOMPARE(commandFile(module).size(), count);
    }

    // Binding families: how many plain commands of a module use each "NQ_" prefix.
    void bindingFamilies_data()
    {
        // The rows of one module need not add up to its size, since only plain commands are
        // counted: "http" has 30 records but 3 here. The closing underscore keeps families apart,
        // so "NQ_Thread_" does not also count "NQ_ThreadPool_" bindings.
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("count");
        const struct { const char *module; const char *prefix; int count; } rows[] = {
            {"file", "NQ_File_", 22}, {"file", "NQ_Path_", 12}, {"file", "NQ_Dir_", 7},
            {"debug", "NQ_Debug_", 38}, {"regex", "NQ_Regex_", 30},
            {"thread", "NQ_Thread_", 21}, {"thread", "NQ_ThreadPool_", 5}, {"thread", "NQ_Atomic_", 6},
            {"hotkey", "NQ_Hotkey_", 3}, {"http", "NQ_HTTP_", 3}, {"encoding", "NQ_", 25},
            {"winapi", "NQ_Win_", 17}, {"winapi", "NQ_绘图_", 28}, {"winapi", "NQ_内存_", 17},
            {"contextmenu", "NQ_ContextMenu_", 8},
            {"network", "NQ_HTTP_", 35}, {"network", "NQ_TCP_", 10}, {"network", "NQ_UDP_", 7},
            {"network", "NQ_Network_", 5}, {"network", "NQ_URL_", 2}, {"network", "NQ_Base64_", 2},
            {"json", "NQ_JSON_", 35},
            {"database", "NQ_SQLite_", 23}, {"database", "NQ_MySQL_", 20}, {"database", "NQ_ODBC_", 10},
            {"database", "NQ_DB_", 2}, {"subclass", "NQ_Subclass_", 38}, {"layout", "NQ_Layout_", 19}};
        // The tag joins module and prefix because one module has several rows. Prefixes such as
        // "NQ_绘图_" are not ASCII, hence the explicit UTF-8 decoding.
        for (const auto &row : rows)
            QTest::newRow(qPrintable(QString::fromUtf8(row.module) + " " + QString::fromUtf8(row.prefix)))
                << QString::fromUtf8(row.module) << QString::fromUtf8(row.prefix) << row.count;
    }

    void bindingFamilies()
    {
        QFETCH(QString, module);
        QFETCH(QString, prefix);
        QFETCH(int, count);
        int found = 0;
        for (const QJsonValue &value : commandFile(module)) {
            const QJsonObject object = value.toObject();
            // The kind has to be tested as well as the prefix, because class members can carry a
            // cppFunction too.
            if (kindOf(object) == QLatin1String("command")
                && object.value(QStringLiteral("cppFunction")).toString().startsWith(prefix))
                ++found;
        }
        QCOMPARE(found, count);
    }

    // The drawing and memory commands keep their Chinese words in the binding.
    void winapiBindingsFollowTheCommandName()
    {
        // For these two name groups the binding is exactly "NQ_" plus the command name; other
        // winapi names are passed over. The loop would also pass if no name matched, but
        // bindingFamilies() fixes how many such bindings there are.
        for (const QJsonValue &value : commandFile(QStringLiteral("winapi"))) {
            const QString name = value.toObject().value(QStringLiteral("name")).toString();
            if (name.startsWith(QStringLiteral("绘图_")) || name.startsWith(QStringLiteral("内存_")))
                QCOMPARE(value.toObject().value(QStringLiteral("cppFunction")).toString(),
                         QStringLiteral("NQ_") + name);
        }
    }

    // Which keys each kind of record carries.
    void keysByKind()
    {
        QStringList duplicates;
        int withoutExample = 0;
        for (const ShippedRecord &record : shippedRecords(&duplicates)) {
            const QJsonObject &o = record.object;
            const QString name = o.value(QStringLiteral("name")).toString();
            const QString kind = kindOf(o);
            for (const char *key : {"name", "category", "description", "syntax"})
                QVERIFY2(!o.value(QLatin1String(key)).toString().isEmpty(), qPrintable(name + " " + key));
            // Tests for the key, not its text: an empty example counts as present here and is
            // skipped by examplesParse(). Only the network module may leave the key out, and the
            // total at the end fixes how often.
            if (!o.contains(QStringLiteral("example"))) {
                QVERIFY2(record.module == QLatin1String("network"), qPrintable(name));
                ++withoutExample;
            }
            const bool hasBinding = o.contains(QStringLiteral("cppFunction"));
            if (kind == QLatin1String("class")) {
                QVERIFY2(!o.value(QStringLiteral("cppClass")).toString().isEmpty(), qPrintable(name));
                QVERIFY2(!o.contains(QStringLiteral("returnType")) && !o.contains(QStringLiteral("parameters")),
                         qPrintable(name));
                QCOMPARE(o.value(QStringLiteral("syntax")).toString(), name + QStringLiteral(" 变量名"));
            } else if (kind == QLatin1String("constant")) {
                QCOMPARE(o.value(QStringLiteral("returnType")).toString(), QStringLiteral("整数"));
                QCOMPARE(o.value(QStringLiteral("category")).toString(), QStringLiteral("系统常量/编码"));
                QCOMPARE(o.value(QStringLiteral("syntax")).toString(), name);
                QVERIFY2(!hasBinding && !o.contains(QStringLiteral("parameters")), qPrintable(name));
            } else if (kind == QLatin1String("command")) {
                QVERIFY2(o.value(QStringLiteral("cppFunction")).toString().startsWith(QStringLiteral("NQ_")),
                         qPrintable(name));
                QVERIFY2(o.value(QStringLiteral("parameters")).isArray(), qPrintable(name));
                QVERIFY2(!o.value(QStringLiteral("returnType")).toString().isEmpty(), qPrintable(name));
            } else {
                QVERIFY2(kind == QLatin1String("method") || kind == QLatin1String("property"), qPrintable(name));
                // Takes the part after the first dot, so a record named "类.成员" needs a syntax that
                // starts with "对象.成员". Only the start is compared, which leaves room for a
                // method's argument list.
                const QString shortName = name.mid(name.indexOf(QLatin1Char('.')) + 1);
                QVERIFY2(o.value(QStringLiteral("syntax")).toString().startsWith(QStringLiteral("对象.") + shortName),
                         qPrintable(name));
                QVERIFY2(!o.value(QStringLiteral("returnType")).toString().isEmpty(), qPrintable(name));
                QVERIFY2(o.value(QStringLiteral("parameters")).isArray(), qPrintable(name));
                // A property still needs the "parameters" key, as checked just above, but its
                // array has to be empty.
                if (kind == QLatin1String("property"))
                    QVERIFY2(o.value(QStringLiteral("parameters")).toArray().isEmpty(), qPrintable(name));
                // Only the timer's members name the C++ method they call.
                QCOMPARE(hasBinding, o.value(QStringLiteral("memberOf")).toString() == QStringLiteral("定时器类"));
            }
        }
        QCOMPARE(withoutExample, 9);
    }

    // The json module also spells its parameters as params objects, which must say the same.
    void jsonParamsMirrorParameters()
    {
        int withoutParameters = 0;
        for (const QJsonValue &value : commandFile(QStringLiteral("json"))) {
            const QJsonObject o = value.toObject();
            const QJsonArray params = o.value(QStringLiteral("params")).toArray();
            const QStringList parameters = stringList(o.value(QStringLiteral("parameters")));
            // A mismatch ends the test here, which keeps parameters.at(i) in range in the loop
            // below.
            QCOMPARE(params.size(), parameters.size());
            for (int i = 0; i < params.size(); ++i) {
                const QJsonObject p = params.at(i).toObject();
                const QString name = p.value(QStringLiteral("name")).toString();
                const QString defaultValue = p.value(QStringLiteral("default")).toString();
                // A parameter "a" with default "0" gives the head "[a=0]"; without a default the
                // head is plain "a". The check below also accepts "[a]", an optional parameter
                // whose entry names no default. Only the start is compared, so an entry may go on
                // with further text.
                const QString head = defaultValue.isEmpty() ? name : QLatin1Char('[') + name + QLatin1Char('=') + defaultValue + QLatin1Char(']');
                QVERIFY2(parameters.at(i).startsWith(head) || parameters.at(i).startsWith(QLatin1Char('[') + name + QLatin1Char(']')),
                         qPrintable(o.value(QStringLiteral("name")).toString()));
            }
            // With nothing to compare, the syntax text itself has to show an empty argument list.
            if (parameters.isEmpty()) {
                ++withoutParameters;
                QVERIFY(o.value(QStringLiteral("syntax")).toString().endsWith(QStringLiteral("()")));
            }
        }
        QCOMPARE(withoutParameters, 4);
    }

    // The call checks and the generator read the same parameter list out of every syntax text,
    // and the parameter entries shown in the panel describe exactly those parameters.
    void syntaxTextsReadAlikeOnBothSides()
    {
        QStringList duplicates;
        for (const ShippedRecord &record : shippedRecords(&duplicates)) {
            const QJsonObject &o = record.object;
            const QString kind = kindOf(o);
            if (kind != QLatin1String("command") && kind != QLatin1String("method"))
                continue;
            const QString name = o.value(QStringLiteral("name")).toString();
            const QString syntax = o.value(QStringLiteral("syntax")).toString();
            const QList<SyntaxParameter> checked = parseSyntaxParameters(syntax);
            // Reduces the first reader's result to the two forms the second reader returns. One
            // required parameter followed by one optional gives the flags {false, true} and a
            // required count of 1.
            QList<bool> optional;
            int required = 0;
            for (const SyntaxParameter &parameter : checked) {
                optional << parameter.optional;
                required += parameter.optional ? 0 : 1;
            }
            // Stands before the exception for the thread start, so that command's syntax also has
            // to have its parentheses.
            QVERIFY2(syntax.contains(QLatin1Char('(')) && syntax.trimmed().endsWith(QLatin1Char(')')), qPrintable(name));
            // The thread start's "[参数1, 参数2, ...]" is one optional group for the checks; the
            // generator never checks that command's arguments.
            if (name == QStringLiteral("启动线程"))
                continue;
            QVERIFY2(required == syntaxRequiredParameterCount(syntax), qPrintable(name + ": " + syntax));
            QVERIFY2(optional == syntaxOptionalFlags(syntax), qPrintable(name + ": " + syntax));
            QStringList entries = stringList(o.value(QStringLiteral("parameters")));
            // Entries that start with "..." stand for no single parameter and would upset the size
            // comparison. The order of the rest is kept, so index i still means the same parameter
            // in entries and optional.
            entries.erase(std::remove_if(entries.begin(), entries.end(),
                                         [](const QString &e) { return e.startsWith(QStringLiteral("...")); }),
                          entries.end());
            // A syntax text of several lines is not matched entry by entry; for it only the
            // agreement of the two readers is checked. For a single line, the size check comes
            // first and keeps optional.at(i) in range.
            if (!o.value(QStringLiteral("syntax")).toString().contains(QLatin1Char('\n'))) {
                QVERIFY2(entries.size() == checked.size(), qPrintable(name));
                for (int i = 0; i < entries.size(); ++i)
                    QVERIFY2(entries.at(i).startsWith(QLatin1Char('[')) == optional.at(i), qPrintable(name));
            }
            // A default belongs inside the brackets of an optional parameter.
            const QRegularExpression bareDefault(QStringLiteral("(^|,)\\s*[^\\[,]*="));
            // Looks only at what follows the first '(' on the first line. In "f(a, b=1)" the
            // pattern finds ", b=" and the test fails; in "f(a, [b=1])" it cannot cross the '[' to
            // reach the '=', so the text passes.
            QVERIFY2(!bareDefault.match(firstSyntaxLine(syntax).mid(firstSyntaxLine(syntax).indexOf(QLatin1Char('(')) + 1)).hasMatch(),
                     qPrintable(name + ": " + syntax));
        }
    }

    // Parses each example on its own, with a new lexer and parser, so an error in one cannot carry
    // over into the next. Records without an example are skipped.
    void examplesParse()
    {
        QStringList duplicates;
        for (const ShippedRecord &record : shippedRecords(&duplicates)) {
            const QString example = record.object.value(QStringLiteral("example")).toString();
            if (example.isEmpty())
                continue;
            // Examples are statements; they run inside a function body.
            Lexer lexer;
            lexer.setSource(QStringLiteral("函数 示例() {\n") + example + QStringLiteral("\n}\n"));
            Parser parser;
            // The smart pointer frees the tree even when one of the checks below returns early.
            std::unique_ptr<Parser::ASTNode> root(parser.parse(lexer.tokenize()));
            QVERIFY(root);
            QVERIFY2(parser.errors().isEmpty(),
                     qPrintable(record.object.value(QStringLiteral("name")).toString() + "\n" + example + "\n"
                                + parser.errors().join(QLatin1Char('\n'))));
        }
    }

    // The loader reads every file: 622 commands, each module with its own, no implicit binding.
    void modulesLoadThroughTheLoader()
    {
        // Unlike the tests that read the JSON directly, this one checks what the loader makes of
        // the same files.
        StdlibLoader loader;
        QVERIFY(loader.ensureLoaded());
        QCOMPARE(loader.modules().size(), 16);
        QCOMPARE(loader.commands().size(), 622);
        for (const ExpectedCommand &command : expectedCommands()) {
            const StdlibCommandInfo info = loader.command(command.name);
            QCOMPARE(info.module, command.module);
            // The link is checked from both ends: the command names its module, and the module
            // lists the command.
            QVERIFY2(loader.modules().value(command.module).commandNames.contains(command.name), qPrintable(command.name));
            if (command.kind == QLatin1String("command"))
                QVERIFY2(loader.cppFunctionFor(command.name).startsWith(QStringLiteral("NQ_")), qPrintable(command.name));
        }
        // The class total and the member count of one class show that the loader sorts records by
        // type and memberOf, not just that it reads them.
        QCOMPARE(loader.classCommands().size(), 9);
        QCOMPARE(loader.classMembers(QStringLiteral("HTTP类")).size(), 23);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included after
// it because the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(TestModuleCommands)
#include "tst_modulecommands.moc"
