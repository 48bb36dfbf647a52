// libFuzzer entry: any bytes, read as UTF-8, go through the lexer, the class pre-scan and the
// parser twice (the second parse sees the classes and variables the first one recorded).
#include "Lexer.h"
#include "Parser.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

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
    return 0;
}
