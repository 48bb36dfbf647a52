// libFuzzer entry: any bytes, read as UTF-8, go through the lexer, the class pre-scan and the
// parser twice (the second parse sees the classes and variables the first one recorded). Every
// tree must stay within the parser's depth bound, and the dump must follow it.
#include "Lexer.h"
#include "Parser.h"
#include "TextDump.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <algorithm>
#include <utility>
#include <vector>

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
    const QString source = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    Lexer lexer;
    lexer.setSource(source);
    const QList<Lexer::Token> tokens = lexer.tokenize();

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
    return 0;
}
