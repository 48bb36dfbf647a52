/*
 * Registers a command that parses one source file and answers mainly through its exit code: ExitOk
 * with no output when the parser has no messages, ExitInputErrors after writing them, and
 * ExitUsage when readOnlyFileArgument fails.
 */
#include "NarvocCommon.h"

#include "ParseHelper.h"

#include <memory>

// Prints the parser's messages, one block each, separated by a blank line.
static int runParse(const QStringList &args)
{
    QString source;
    if (!readOnlyFileArgument(args, "narvoc parse FILE", &source))
        return ExitUsage;
    ParseHelper helper;
    const std::unique_ptr<Parser::ASTNode> root(helper.parseSource(source));
    const QStringList errors = helper.getParserErrors();
    if (errors.isEmpty())
        return ExitOk;
    writeOut(errors.join(QStringLiteral("\n\n")) + QLatin1Char('\n'));
    return ExitInputErrors;
}

static NarvocRegistration parseRegistration{
    {"parse", "narvoc parse FILE          the parser's messages, blank line between them", runParse}};
