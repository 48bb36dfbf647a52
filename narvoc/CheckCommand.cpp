#include "NarvocCommon.h"

#include "SemanticChecker.h"
#include "SourceCheck.h"
#include "StdlibLoader.h"

#include <QFileInfo>

static int runCheck(const QStringList &args)
{
    bool json = false;
    QString path;
    QString source;
    if (!readJsonFileArguments(args, "narvoc check [--json] FILE", &json, &path, &source))
        return ExitUsage;

    const BuiltinCommandTable builtins = shippedBuiltinCommandTable();
    StdlibLoader loader;
    ParseHelper helper;
    const SourceCheckResult result = checkSource(helper, loader, builtins, source, QFileInfo(path).absolutePath());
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
