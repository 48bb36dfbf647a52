#include "BuiltinCommandCatalogue.h"
#include "BuiltinCommandTable.h"
#include "CodeGenerator.h"
#include "GoldenCases.h"
#include "Lexer.h"
#include "Parser.h"
#include "ProgramSkeletons.h"
#include "StdlibLoader.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <functional>
#include <memory>

// The translation of user code, as data. The trees come straight from the parser; the semantic
// checks are not run, so the generator's own findings show even where the checks would refuse a
// source first.
//
// gen/<group>/NAME.nc: a whole file, generated as a build without windows. NAME.cpp holds the
// lines that matter: blocks separated by a line "...", each block found as consecutive lines,
// the blocks in order. NAME.errors, when present, holds the generator's errors, one per line;
// without it there must be none. NAME.windows.json, when present, holds designed windows that
// are registered first; the text compared is then the user's code alone (declarations, 主函数
// and the event handlers), since the program around it is the window framework's:
//     {"components": [COMPONENT ...]}                  the single window of a build
//     {"windows": [{"name": "设置", "file": "设置.nui", "main": false, "startup": false,
//                   "components": [COMPONENT ...]} ...]}  the windows of a project
// with COMPONENT = {"id": "按钮1", "type": 4, "originalName": "", "properties": {"name": ...}}.
//
// forms/*.forms: records of statements or expressions, each generated as the body of 主函数
// (its first line is line 2) and compared with the body's lines exactly:
//     ### name
//     Narvo lines
//     ---
//     C++ lines
namespace {

struct Generated
{
    QString program;
    QStringList errors;
    QStringList parserErrors;
};

// The command library that ships with the program, as builds read it.
const StdlibLoader &shippedLibrary()
{
    static StdlibLoader loader;
    loader.ensureLoaded();
    return loader;
}

const BuiltinCommandTable &shippedBuiltins()
{
    static const BuiltinCommandTable table =
        BuiltinCommandCatalogue::fromFile(BuiltinCommandCatalogue::shippedPath()).checkTable();
    return table;
}

QList<NQ::DesignComponent> readComponents(const QJsonArray &array)
{
    QList<NQ::DesignComponent> components;
    for (const QJsonValue &value : array) {
        const QJsonObject object = value.toObject();
        NQ::DesignComponent component;
        component.id = object.value(QStringLiteral("id")).toString();
        component.originalName = object.value(QStringLiteral("originalName")).toString();
        component.type = object.value(QStringLiteral("type")).toInt(NQ::None);
        component.properties = object.value(QStringLiteral("properties")).toObject().toVariantMap();
        components.append(component);
    }
    return components;
}

// Registers the windows of a NAME.windows.json text; false when it is no such record.
bool registerWindows(CodeGenerator *generator, const QString &json)
{
    const QJsonObject root = QJsonDocument::fromJson(json.toUtf8()).object();
    if (root.contains(QStringLiteral("components"))) {
        generator->setMainWindowComponents(readComponents(root.value(QStringLiteral("components")).toArray()));
        return true;
    }
    const QJsonArray windows = root.value(QStringLiteral("windows")).toArray();
    for (const QJsonValue &value : windows) {
        const QJsonObject window = value.toObject();
        generator->addWindow(window.value(QStringLiteral("name")).toString(), window.value(QStringLiteral("file")).toString(),
                             readComponents(window.value(QStringLiteral("components")).toArray()),
                             window.value(QStringLiteral("main")).toBool(), window.value(QStringLiteral("startup")).toBool());
    }
    return !windows.isEmpty();
}

// The user's code of a build with windows: declarations, 主函数 and the event handlers.
QString userCode(CodeGenerator *generator, const Parser::ASTNode *root)
{
    generator->collectFunctionSignatures(root);
    QString text = generator->generateDeclarations(root);
    const QMap<QString, QString> handlers = generator->generateFunctionDefinitions(root);
    for (const Parser::ASTNode *child : root->children) {
        if (child->type != Parser::FunctionDecl)
            continue;
        if (child->value == QStringLiteral("主函数"))
            text += generator->generateFunctionDefinition(child);
        else if (handlers.contains(child->value))
            text += handlers.value(child->value);
    }
    return text;
}

// `windowsJson` empty: a build without windows.
Generated generate(const QString &source, const QString &windowsJson = QString())
{
    Lexer lexer;
    lexer.setSource(source);
    Parser parser;
    std::unique_ptr<Parser::ASTNode> root(parser.parse(lexer.tokenize()));
    Generated result;
    result.parserErrors = parser.errors();
    CodeGenerator generator;
    generator.setStdlibLoader(shippedLibrary());
    generator.setBuiltinCommands(&shippedBuiltins());
    generator.beginBuild();
    if (windowsJson.isEmpty()) {
        generator.setMainWindowComponents({});
        generator.setClassRegistry(parser.classRegistry().classes());
        result.program = generator.generateProgramSource(root.get());
    } else {
        if (!registerWindows(&generator, windowsJson))
            result.parserErrors.append(QStringLiteral("the windows record has neither components nor windows"));
        generator.setClassRegistry(parser.classRegistry().classes());
        result.program = userCode(&generator, root.get());
    }
    result.errors = generator.errors();
    return result;
}

QStringList linesOf(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Where the blocks of `expected` fail to appear in order in `actual`; empty when they all do.
QString findBlocks(const QStringList &actual, const QStringList &expected)
{
    QList<QStringList> blocks{{}};
    for (const QString &line : expected) {
        if (line == QLatin1String("..."))
            blocks.append(QStringList());
        else
            blocks.last().append(line);
    }
    int from = 0;
    for (const QStringList &block : blocks) {
        if (block.isEmpty())
            continue;
        int found = -1;
        for (int start = from; start + block.size() <= actual.size() && found < 0; ++start) {
            if (actual.mid(start, block.size()) == block)
                found = start;
        }
        if (found < 0) {
            int best = from;
            int bestLength = -1;
            for (int start = from; start < actual.size(); ++start) {
                int length = 0;
                while (length < block.size() && start + length < actual.size() && actual.at(start + length) == block.at(length))
                    ++length;
                if (length > bestLength) {
                    bestLength = length;
                    best = start;
                }
            }
            const int at = best + qMax(bestLength, 0);
            return QStringLiteral("block starting \"%1\" not found after line %2; closest: expected \"%3\", actual line %4 \"%5\"")
                .arg(block.first())
                .arg(from)
                .arg(block.value(qMax(bestLength, 0)))
                .arg(at + 1)
                .arg(actual.value(at));
        }
        from = found + block.size();
    }
    return QString();
}

// The user's part of a windowless program for a new expected file: the prototypes, then
// everything from the user's declarations on (the runtime will stand between the two).
QString userPart(const QString &program)
{
    const QStringList lines = linesOf(program);
    QStringList part;
    const int prototypes = lines.indexOf(QRegularExpression(QStringLiteral("^// User function forward declarations \\(after.*")));
    if (prototypes < 0)
        return program;
    int i = prototypes;
    while (i < lines.size() && !lines.at(i).isEmpty())
        part.append(lines.at(i++));
    part.append(QStringLiteral("..."));
    const int user = lines.indexOf(QRegularExpression(QStringLiteral("^// User-defined functions$|^intptr_t _u4e3b|^void _u4e3b")), i);
    part += lines.mid(user < 0 ? i : user);
    return part.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

struct FormRecord
{
    QString name;
    QString narvo;
    QString cpp;
};

QList<FormRecord> readForms(const QString &path)
{
    QList<FormRecord> records;
    bool inCpp = false;
    for (const QString &line : linesOf(GoldenCases::readUtf8(path))) {
        if (line.startsWith(QLatin1String("### "))) {
            records.append({line.mid(4), QString(), QString()});
            inCpp = false;
        } else if (records.isEmpty()) {
            continue;
        } else if (line == QLatin1String("---")) {
            inCpp = true;
        } else {
            (inCpp ? records.last().cpp : records.last().narvo) += line + QLatin1Char('\n');
        }
    }
    return records;
}

// The body of the definition of 主函数 in a program.
QString mainBody(const QString &program)
{
    const QStringList lines = linesOf(program);
    QString body;
    bool inside = false;
    for (const QString &line : lines) {
        if (!inside) {
            inside = line.contains(QLatin1String(" _u4e3b_u51fd_u6570() {"));
            continue;
        }
        if (line == QLatin1String("}"))
            break;
        body += line + QLatin1Char('\n');
    }
    return body;
}

// A parse kept together with its tree, for the tests that call the translators directly.
struct Parsed
{
    Parser parser;
    std::unique_ptr<Parser::ASTNode> root;

    explicit Parsed(const QString &source)
    {
        Lexer lexer;
        lexer.setSource(source);
        root.reset(parser.parse(lexer.tokenize()));
    }
};

} // namespace

class TestGenerator : public QObject
{
    Q_OBJECT

private slots:
    // Without windows: a source with 主函数 becomes a program that runs it and defines the
    // globals' initialisation once; one without 主函数 is the fixed minimal program.
    void windowlessPrograms()
    {
        const QString withMain = generate(QStringLiteral("整数 n = 取随机数(1, 9)\n函数 主函数() 整数 {\n    返回 n\n}\n")).program;
        QCOMPARE(withMain.count(QStringLiteral("void __NQ_InitGlobalVariables()")), 1);
        QVERIFY(!withMain.contains(QStringLiteral("CreateWindowW")));
        // No message loop in the entry (the runtime's modal loop and input box have their own).
        const int entry = withMain.indexOf(QStringLiteral("int WINAPI wWinMain"));
        QVERIFY(entry > 0 && !withMain.mid(entry).contains(QStringLiteral("GetMessageW")));
        QVERIFY(withMain.indexOf(QStringLiteral("typedef std::vector<std::vector<std::vector<NQ_Any>>> NQ_Array3D;"))
                < withMain.indexOf(QStringLiteral("// User-defined functions")));

        const QString withoutMain = generate(QStringLiteral("整数 n = 1\n函数 f() {\n    输出(n)\n}\n")).program;
        QString error;
        QCOMPARE(withoutMain, minimalWin32Program(&error));
    }

    // What a build leaves behind never reaches the next one, also when the same generator
    // serves both.
    void secondBuildStartsClean()
    {
        Parsed first(QStringLiteral("类 点 {\n    属性 整数 x\n}\n点 p\n函数 主函数() 整数 {\n    小数 d = 1\n    返回 0\n}\n"));
        Parsed second(QStringLiteral("函数 主函数() 整数 {\n    返回 0\n}\n"));
        CodeGenerator generator;
        generator.beginBuild();
        generator.setClassRegistry(first.parser.classRegistry().classes());
        generator.generateProgramSource(first.root.get());
        QCOMPARE(generator.errors().size(), 1);
        QCOMPARE(generator.objectTypes().value(QStringLiteral("p")), QStringLiteral("点"));

        generator.beginBuild();
        generator.setClassRegistry(second.parser.classRegistry().classes());
        const QString program = generator.generateProgramSource(second.root.get());
        QVERIFY(generator.errors().isEmpty());
        QVERIFY(generator.objectTypes().isEmpty());
        QVERIFY(!program.contains(QStringLiteral("NQ_User_")));
    }

    // Overloads keep one signature per parameter count; the bare name holds the longest list.
    void functionSignatures()
    {
        Parsed parsed(QStringLiteral("函数 f(整数 a) { }\n函数 f(文本 a, 整数 b = 3) { }\n函数 g(x) { }\n"
                                     "函数 主函数() { }\n函数 按钮1.被单击() { }\n"));
        CodeGenerator generator;
        generator.collectFunctionSignatures(parsed.root.get());
        const auto &signatures = generator.functionSignatures();
        QCOMPARE(signatures.keys(), (QStringList{"f", "f_1", "f_2", "g", "g_1"}));
        QCOMPARE(signatures.value(QStringLiteral("f_1")).first().cppType, QStringLiteral("intptr_t"));
        const QList<UserFunctionParam> two = signatures.value(QStringLiteral("f"));
        QCOMPARE(two.size(), 2);
        QCOMPARE(two.at(0).cppType, QStringLiteral("std::wstring"));
        QVERIFY(two.at(1).hasDefault);
        QCOMPARE(two.at(1).defaultValue, QStringLiteral("3"));
        QCOMPARE(signatures.value(QStringLiteral("g")).first().cppType, QStringLiteral("NQ_Any")); // untyped: any value
    }

    // A parameter of a class names an object while its function is generated and is forgotten
    // afterwards; event handlers record no parameters.
    void parameterObjectsLiveForTheirFunction()
    {
        Parsed parsed(QStringLiteral("类 点 {\n    属性 整数 x\n}\n点 p\n点 q\n函数 f(点 p) { }\n函数 按钮1.被单击(点 q) { }\n"));
        CodeGenerator generator;
        generator.setClassRegistry(parsed.parser.classRegistry().classes());
        generator.generateDeclarations(parsed.root.get());
        QVERIFY(!generator.objectTypes().contains(QStringLiteral("p")));
        QCOMPARE(generator.objectTypes().value(QStringLiteral("q")), QStringLiteral("点"));
        const QMap<QString, QString> handlers = generator.generateFunctionDefinitions(parsed.root.get());
        QCOMPARE(handlers.keys(), QStringList{QStringLiteral("按钮1.被单击")});
        QCOMPARE(generator.objectTypes().value(QStringLiteral("q")), QStringLiteral("点"));
    }

    // User classes the registry knows but the tree does not define still get a struct.
    void classPlaceholders()
    {
        Parsed parsed(QStringLiteral("类 甲 {\n    属性 整数 x\n}\n"));
        ClassRegistryMap registry = parsed.parser.classRegistry().classes();
        Parser::ClassInfo other;
        other.name = QStringLiteral("乙");
        other.cppClass = QStringLiteral("NQ_User_乙_t");
        registry.insert(other.name, other);
        CodeGenerator generator;
        generator.setClassRegistry(registry);
        const QString classes = generator.generateClass(parsed.root.get());
        QVERIFY(classes.contains(QStringLiteral("struct NQ_User__u7532_t {\n    intptr_t x = 0;\n};\n")));
        QVERIFY(classes.contains(QStringLiteral("struct NQ_User__u4e59_t {\n    NQ_User__u4e59_t() {}\n"
                                                "    template<typename... Args> NQ_User__u4e59_t(Args&&...) {}\n};\n")));
        QCOMPARE(generator.generateClassPlaceholders(),
                 QStringLiteral("struct NQ_User__u4e59_t { NQ_User__u4e59_t() {} template<typename... Args> NQ_User__u4e59_t(Args&&...) {} };\n"
                                "struct NQ_User__u7532_t { NQ_User__u7532_t() {} template<typename... Args> NQ_User__u7532_t(Args&&...) {} };\n"));
    }

    // One table for every place a type word is written: parameters fall back to "auto",
    // results to "void"; the generator adds the classes of its registry.
    void typeTable_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QString>("result");
        QTest::newRow("整数") << "整数" << "intptr_t" << "intptr_t";
        QTest::newRow("长整数") << "长整数" << "intptr_t" << "intptr_t";
        QTest::newRow("双浮点") << "双浮点" << "double" << "double";
        QTest::newRow("通用") << "通用" << "NQ_Any" << "NQ_Any";
        QTest::newRow("wstring") << "wstring" << "std::wstring" << "std::wstring";
        QTest::newRow("字节集") << "字节集" << "NQ_ByteArray" << "NQ_ByteArray";
        QTest::newRow("空") << "空" << "void" << "void";
        QTest::newRow("数组, as the parser stores it") << "array" << "std::vector<NQ_Any>" << "std::vector<NQ_Any>";
        QTest::newRow("二维数组") << "二维数组" << "NQ_Array2D" << "NQ_Array2D";
        QTest::newRow("单浮点, as the parser stores it") << "float" << "float" << "float";
        QTest::newRow("auto") << "auto" << "auto" << "auto";
        QTest::newRow("library class word") << "TCP类" << "NQ_TcpClass" << "NQ_TcpClass";
        QTest::newRow("runtime name") << "NQ_JsonClass" << "NQ_JsonClass" << "NQ_JsonClass";
        QTest::newRow("unknown") << "某物" << "auto" << "void";
        QTest::newRow("registry class") << "HTTP类" << "NQ_HttpClass" << "NQ_HttpClass";
        QTest::newRow("user class by name") << "点" << "NQ_User__u70b9_t" << "NQ_User__u70b9_t";
        QTest::newRow("user class by the parser's name") << "NQ_User_点_t" << "NQ_User__u70b9_t" << "NQ_User__u70b9_t";
    }
    void typeTable()
    {
        QFETCH(QString, word);
        QFETCH(QString, parameter);
        QFETCH(QString, result);
        Parsed parsed(QStringLiteral("类 点 {\n    属性 整数 x\n}\n"));
        CodeGenerator generator;
        generator.setClassRegistry(parsed.parser.classRegistry().classes());
        generator.generateClass(parsed.root.get());
        QCOMPARE(generator.parameterCppType(word), parameter);
        QCOMPARE(generator.resultCppType(word), result);
    }

    // Trees the parser does not make, but the translators must survive.
    void incompleteNodes()
    {
        CodeGenerator generator;
        Parser::ASTNode index(Parser::Index);
        index.children.append(new Parser::ASTNode(Parser::Identifier, QStringLiteral("a")));
        QCOMPARE(generator.generateExpression(&index), QString());

        Parser::ASTNode declaration(Parser::VarDecl, QStringLiteral("数"), 4);
        declaration.attributes.insert(QStringLiteral("varType"), QStringLiteral("intptr_t"));
        declaration.children.append(nullptr);
        QCOMPARE(generator.generateStatement(&declaration, 1), QStringLiteral("    intptr_t _u6570 = ; // NQ_LINE:4\n"));
        declaration.line = 0;
        generator.generateVariableDeclaration(&declaration, 0);
        QCOMPARE(generator.errors(), (QStringList{QStringLiteral("第 4 行：变量「数」的初始化表达式缺失或无法解析。"),
                                                 QStringLiteral("变量「数」的初始化表达式缺失或无法解析。")}));

        Parser::ASTNode statement(Parser::ExprStmt, QString(), 7);
        statement.children.append(new Parser::ASTNode(Parser::Index));
        QCOMPARE(generator.generateStatement(&statement, 2), QStringLiteral("        ; // NQ_LINE:7\n"));
        QCOMPARE(generator.generateStatement(nullptr, 2), QString());
    }

    // The messages of calls in the form without a line, which a tree whose nodes have no line
    // gets (the parser always gives one).
    void callMessagesWithoutALine()
    {
        Parsed parsed(QStringLiteral("函数 加(整数 a) 整数 {\n    返回 a\n}\n"
                                     "函数 主函数() {\n    HTTP类 网\n    未知命令(1)\n    SQLite执行(1)\n"
                                     "    SQLite删除(1, , \"x\")\n    时间计算(\"x\")\n    加(,)\n    加()\n"
                                     "    网.飞翔()\n    网.设置协议头(, \"b\")\n    网.设置协议头(\"a\")\n"
                                     "    输出(数组清空(表))\n}\n"));
        const std::function<void(Parser::ASTNode *)> clearLines = [&clearLines](Parser::ASTNode *node) {
            node->line = 0;
            for (Parser::ASTNode *child : node->children)
                clearLines(child);
        };
        clearLines(parsed.root.get());
        CodeGenerator generator;
        generator.setStdlibLoader(shippedLibrary());
        generator.setClassRegistry(parsed.parser.classRegistry().classes());
        generator.collectFunctionSignatures(parsed.root.get());
        const Parser::ASTNode *body = parsed.root->children.at(1)->children.at(0);
        for (const Parser::ASTNode *statement : body->children)
            generator.generateStatement(statement, 1);
        QCOMPARE(generator.errors(),
                 (QStringList{
                     QStringLiteral("未定义的命令或函数「未知命令」。\n请检查拼写，或在项目中添加对应支持库；用户自定义函数需在代码中声明。"),
                     QStringLiteral("SQLite执行() 缺少参数：SQL语句"),
                     QStringLiteral("SQLite删除() 第2个参数不能为空：表名"),
                     QStringLiteral("时间计算() 参数不能为空，至少需要：日期时间、数量"),
                     QStringLiteral("加() 第1个参数不能为空：a"),
                     QStringLiteral("加() 缺少参数：a"),
                     QStringLiteral("类型「HTTP类」中不存在成员方法「飞翔()」。请检查拼写或查阅对应支持库文档。"),
                     QStringLiteral("网.设置协议头() 第 1 个必填参数「名称」不能为空。"),
                     QStringLiteral("网.设置协议头() 缺少参数：值"),
                     QStringLiteral("\"数组清空()\" 命令无返回值，不能作为 输出 的参数"),
                 }));
    }

    // A control named as the argument of a text function stands for its text; elsewhere it is
    // its handle.
    void controlAsTextArgument()
    {
        Parsed parsed(QStringLiteral("函数 主函数() {\n    取文本长度(文本框1)\n    输出(文本框1)\n    销毁窗口(文本框1)\n"
                                     "    关闭窗口(文本框1)\n}\n"));
        NQ::DesignComponent edit;
        edit.id = QStringLiteral("文本框1");
        edit.type = NQ::TextBox;
        CodeGenerator generator;
        generator.setStdlibLoader(shippedLibrary());
        generator.setMainWindowComponents({edit});
        QStringList calls;
        for (const Parser::ASTNode *statement : parsed.root->children.at(0)->children.at(0)->children)
            calls.append(generator.generateExpression(statement->children.at(0)));
        QCOMPARE(calls, (QStringList{
                            QStringLiteral("NQ_StrLen(NQ_GetText(hwnd_u6587_u672c_u68461), true)"),
                            QStringLiteral("NQ_Print(NQ_ToOutputStr(NQ_GetText(hwnd_u6587_u672c_u68461)))"),
                            QStringLiteral("NQ_DestroyWindow(L\"\\u6587\\u672c\\u68461\")"),
                            QStringLiteral("NQ_CloseWindow(hwnd_u6587_u672c_u68461)"),
                        }));
        QVERIFY(generator.errors().isEmpty());
    }

    void programs_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QDirIterator it(QStringLiteral(CASES_DIR "/gen"), {QStringLiteral("*.nc")}, QDir::Files, QDirIterator::Subdirectories);
        QStringList inputs;
        while (it.hasNext())
            inputs.append(it.next());
        inputs.sort();
        QVERIFY(!inputs.isEmpty());
        const QDir root(QStringLiteral(CASES_DIR "/gen"));
        for (const QString &input : inputs) {
            const QString base = input.left(input.size() - 3);
            QTest::newRow(qPrintable(root.relativeFilePath(base))) << input << base;
        }
    }
    void programs()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const QString windowsPath = expected + QStringLiteral(".windows.json");
        const QString windows = QFileInfo::exists(windowsPath) ? GoldenCases::readUtf8(windowsPath) : QString();
        const Generated result = generate(GoldenCases::readUtf8(input), windows);
        QVERIFY2(result.parserErrors.isEmpty(), qPrintable(result.parserErrors.join(QLatin1Char('\n'))));

        const QString cppPath = expected + QStringLiteral(".cpp");
        const bool update = !qEnvironmentVariableIsEmpty("NARVO_UPDATE_GOLDEN");
        if (!QFileInfo::exists(cppPath) && update) {
            QFile file(cppPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write((windows.isEmpty() ? userPart(result.program) : result.program).toUtf8());
        }
        const QString report = findBlocks(linesOf(result.program), linesOf(GoldenCases::readUtf8(cppPath)));
        QVERIFY2(QFileInfo::exists(cppPath) && report.isEmpty(), qPrintable(cppPath + QStringLiteral(": ") + report));

        const QString errorsPath = expected + QStringLiteral(".errors");
        const QString errors = result.errors.isEmpty() ? QString() : result.errors.join(QLatin1Char('\n')) + QLatin1Char('\n');
        if (QFileInfo::exists(errorsPath) || !errors.isEmpty())
            COMPARE_GOLDEN(errors, errorsPath);
    }

    void forms_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("narvo");
        QTest::addColumn<QString>("cpp");
        const QDir dir(QStringLiteral(CASES_DIR "/forms"));
        const QStringList files = dir.entryList({QStringLiteral("*.forms")}, QDir::Files, QDir::Name);
        QVERIFY(!files.isEmpty());
        for (const QString &file : files) {
            for (const FormRecord &record : readForms(dir.filePath(file)))
                QTest::newRow(qPrintable(QFileInfo(file).baseName() + QLatin1Char('/') + record.name))
                    << dir.filePath(file) << record.name << record.narvo << record.cpp;
        }
    }
    void forms()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QString, narvo);
        QFETCH(QString, cpp);
        const Generated result = generate(QStringLiteral("函数 主函数() {\n") + narvo + QStringLiteral("}\n"));
        QVERIFY2(result.parserErrors.isEmpty(), qPrintable(result.parserErrors.join(QLatin1Char('\n'))));
        QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors.join(QLatin1Char('\n'))));
        const QString body = mainBody(result.program);
        if (body != cpp && !qEnvironmentVariableIsEmpty("NARVO_UPDATE_GOLDEN")) {
            QList<FormRecord> records = readForms(path);
            QString text;
            for (FormRecord &record : records) {
                if (record.name == name)
                    record.cpp = body;
                text += QStringLiteral("### ") + record.name + QLatin1Char('\n') + record.narvo + QStringLiteral("---\n") + record.cpp;
            }
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text.toUtf8());
            return;
        }
        QCOMPARE(body, cpp);
    }
};

QTEST_GUILESS_MAIN(TestGenerator)
#include "tst_generator.moc"
