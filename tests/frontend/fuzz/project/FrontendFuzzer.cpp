// libFuzzer entry: any bytes, decoded as a source file is, go through the lexer, the class pre-scan and the
// parser twice (the second parse sees the classes and variables the first one recorded). Every
// tree must stay within the parser's depth bound, and the dump must follow it. A second parse
// without errors then goes through the semantic checks. Every message names a line of the source.
#include "BuiltinCommandTable.h"
#include "Lexer.h"
#include "Parser.h"
#include "SemanticChecker.h"
#include "TextDump.h"
#include "TextFile.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// A few commands of each kind and one designed window, enough for every check to have something
// to find; no command library is needed.
class FuzzContext : public SemanticCheckContext
{
public:
    const ClassRegistryMap *registry = nullptr;

    const ClassRegistryMap *parseHelperRegistry() const override { return registry; }
    CommandSyntax libraryCommand(const QString &name) const override
    {
        if (name == QStringLiteral("文本长度"))
            return {name, QStringLiteral("文本长度(文本 数据, [逻辑 按字符计])")};
        return {};
    }
    const BuiltinCommandTable &builtinCommands() const override
    {
        static const BuiltinCommandTable table = [] {
            BuiltinCommandTable commands;
            commands.insert(QStringLiteral("输出"), QStringLiteral("输出(通用 内容1, [通用 内容2], ...)"));
            commands.insert(QStringLiteral("延时"), QStringLiteral("延时(整数 毫秒)"));
            commands.insert(QStringLiteral("取随机数"), QStringLiteral("取随机数(整数 最小值, 整数 最大值)"));
            commands.insert(QStringLiteral("#红色"), QString());
            commands.addConstant(QStringLiteral("#红色"));
            return commands;
        }();
        return table;
    }
    QMap<QString, QSet<QString>> windowComponentNames() const override
    {
        return {{QStringLiteral("主窗口"), {QStringLiteral("主窗口"), QStringLiteral("按钮1")}}};
    }
    QMap<QString, QString> componentTypeNames() const override
    {
        return {{QStringLiteral("按钮1"), QStringLiteral("按钮")}};
    }
};

// Every message is about a line of the source, never 0, and begins with it ("第 N 行：", or
// "Line N: " in the short form), as its record says.
bool everyMessageNamesALine(const DiagnosticList &messages)
{
    for (const Diagnostic &message : messages) {
        if (message.line < 1 || message.numberLength == 0 || message.bodyAt == 0
            || message.text.mid(message.numberAt, message.numberLength) != QString::number(message.line)
            || !(message.text.startsWith(QStringLiteral("第 ")) || message.text.startsWith(QStringLiteral("Line "))))
            return false;
    }
    return true;
}

} // namespace

static int treeDepth(const Parser::ASTNode *root)
{
    int deepest = 0;
    std::vector<std::pair<const Parser::ASTNode *, int>> pending{{root, 1}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (!node)
            continue;
        deepest = std::max(deepest, depth);
        for (const Parser::ASTNode *child : node->children)
            pending.emplace_back(child, depth + 1);
    }
    return deepest;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    DiagnosticList decodeProblems;
    const QString source =
        TextFile::decode(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)), &decodeProblems);
    if (!everyMessageNamesALine(decodeProblems))
        __builtin_trap();
    Lexer lexer;
    lexer.setSource(source);
    const Lexer::TokenList tokens = lexer.tokenList();
    if (!everyMessageNamesALine(lexer.diagnostics()))
        __builtin_trap();

    Parser parser;
    parser.setChineseErrors(size % 2 == 0);
    parser.preScanClasses(tokens);
    std::unique_ptr<Parser::ASTNode> first(parser.parse(tokens));
    std::unique_ptr<Parser::ASTNode> second(parser.parse(tokens));
    if (!first || !second || first->type != Parser::Program)
        __builtin_trap();
    if (treeDepth(first.get()) > Parser::MaxTreeDepth || treeDepth(second.get()) > Parser::MaxTreeDepth)
        __builtin_trap();
    if (!TextDump::tree(second.get()).startsWith(QLatin1String("Program\n")))
        __builtin_trap();
    if (!everyMessageNamesALine(parser.diagnostics()) || parser.errors().size() > Parser::MaxMessages + 1)
        __builtin_trap();

    if (parser.errors().isEmpty()) {
        FuzzContext context;
        const ClassRegistryMap registry = parser.classRegistry().classes();
        context.registry = &registry;
        DiagnosticList warnings;
        const DiagnosticList errors = SemanticChecker(context).check(second.get(), &warnings);
        if (!everyMessageNamesALine(errors) || !everyMessageNamesALine(warnings)
            || errors.size() > SemanticChecker::MaxMessages + 1 || warnings.size() > SemanticChecker::MaxMessages + 1)
            __builtin_trap();
    }
    return 0;
}
