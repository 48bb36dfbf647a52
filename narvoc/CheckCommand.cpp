#include "NarvocCommon.h"

#include "ParseHelper.h"
#include "SemanticChecker.h"
#include "StdlibCheckContext.h"

#include <QFileInfo>

#include <memory>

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

    // As in a build: the parse helper pre-scans the project folder's class and source files,
    // parses, and its registry is the one the checks see.
    ParseHelper helper;
    const QString projectPath = QFileInfo(files.first()).absolutePath();
    helper.setProjectPath(projectPath);
    helper.preScanNppDir(projectPath);
    const std::unique_ptr<Parser::ASTNode> root(helper.parseSource(source));
    QStringList errors = helper.getParserErrors();
    QStringList warnings;
    if (errors.isEmpty()) {
        const ClassRegistryMap registry = helper.getClassRegistry();
        const StdlibCheckContext context(&registry);
        errors = SemanticChecker(context).run(root.get(), &warnings);
    }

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
