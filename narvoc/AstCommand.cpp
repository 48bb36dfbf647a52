#include "NarvocCommon.h"

#include "ParseHelper.h"
#include "TextDump.h"

#include <memory>

// Prints the syntax tree even when the parser reported messages; the messages go to stderr and
// the exit status tells that there were some.
static int runAst(const QStringList &args)
{
    QString source;
    if (!readOnlyFileArgument(args, "narvoc ast FILE", &source))
        return ExitUsage;
    ParseHelper helper;
    const std::unique_ptr<Parser::ASTNode> root(helper.parseSource(source));
    bool complete = true;
    const QString dump = TextDump::tree(root.get(), &complete);
    if (!complete) {
        writeError(QStringLiteral("narvoc: the syntax tree does not fit in %1 characters; nothing printed")
                       .arg(TextDump::MaxTreeCharacters));
        return ExitInputErrors;
    }
    writeOut(dump);
    const QStringList errors = helper.getParserErrors();
    for (const QString &error : errors)
        writeError(error);
    return errors.isEmpty() ? ExitOk : ExitInputErrors;
}

static NarvocRegistration astRegistration{
    {"ast", "narvoc ast FILE            the syntax tree, one node per line", runAst}};
