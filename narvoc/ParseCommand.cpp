#include "NarvocCommon.h"

#include "Lexer.h"
#include "Parser.h"

#include <memory>

// Prints the parser's messages, one block each, separated by a blank line.
static int runParse(const QStringList &args)
{
    if (args.size() != 1) {
        writeError(QStringLiteral("usage: narvoc parse FILE"));
        return ExitUsage;
    }
    QString source;
    if (!readSourceFile(args.first(), &source))
        return ExitUsage;
    Lexer lexer;
    lexer.setSource(source);
    Parser parser;
    const std::unique_ptr<Parser::ASTNode> root(parser.parse(lexer.tokenize()));
    const QStringList errors = parser.errors();
    if (errors.isEmpty())
        return ExitOk;
    writeOut(errors.join(QStringLiteral("\n\n")) + QLatin1Char('\n'));
    return ExitInputErrors;
}

static NarvocRegistration registration{
    {"parse", "narvoc parse FILE          the parser's messages, blank line between them", runParse}};
