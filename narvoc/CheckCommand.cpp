#include "NarvocCommon.h"

#include "SemanticChecker.h"
#include "SourceCheck.h"
#include "StdlibLoader.h"

#include <QFileInfo>

// The process ends right after a check, and the system takes its memory back at no cost; freeing
// the tree and the tokens node by node would add a tenth to the run. They stay reachable from here
// until exit.
static ParseHelper *keptHelper = nullptr;
static Parser::ASTNode *keptTree = nullptr;

static int runCheck(const QStringList &args)
{
    bool json = false;
    QString path;
    QString source;
    if (!readJsonFileArguments(args, "narvoc check [--json] FILE", &json, &path, &source))
        return ExitUsage;

    const BuiltinCommandTable builtins = shippedBuiltinCommandTable();
    StdlibLoader loader;
    keptHelper = new ParseHelper;
    SourceCheckResult result = checkSource(*keptHelper, loader, builtins, source, QFileInfo(path).absolutePath());
    keptTree = result.root.release();
    const QStringList &errors = result.errors;
    const QStringList &warnings = result.warnings;

    if (json) {
        writeOut(semanticCheckJson(errors, warnings));
    } else {
        const QStringList lines = errors + warnings;
        if (!lines.isEmpty())
            writeOut(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }
    return errors.isEmpty() ? ExitOk : ExitInputErrors;
}

static NarvocRegistration registration{
    {"check", "narvoc check [--json] FILE parse and check; errors then warnings, one per line", runCheck}};
