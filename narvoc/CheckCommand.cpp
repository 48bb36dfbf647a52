#include "NarvocCommon.h"

#include "SemanticChecker.h"
#include "SourceCheck.h"
#include "StdlibLoader.h"

#include <QFileInfo>

static int runCheck(const QStringList &args)
{
    const bool json = !args.isEmpty() && args.first() == QLatin1String("--json");
    const QStringList files = json ? QStringList(args.mid(1)) : args;
    if (files.size() != 1) {
        writeError(QStringLiteral("usage: narvoc check [--json] FILE"));
        return ExitUsage;
    }
    QString source;
    if (!readSourceFile(files.first(), &source))
        return ExitUsage;

    const BuiltinCommandTable builtins = shippedBuiltinCommandTable();
    StdlibLoader loader;
    ParseHelper helper;
    const SourceCheckResult result =
        checkSource(helper, loader, builtins, source, QFileInfo(files.first()).absolutePath());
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
