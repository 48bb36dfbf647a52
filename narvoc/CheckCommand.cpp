#include "NarvocCommon.h"

#include "Lexer.h"
#include "Parser.h"
#include "SemanticChecker.h"
#include "StdlibCheckContext.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

// The classes of the project's class files and source files, so that the checked file may use
// classes declared beside it.
static void preScanProjectFolder(const QString &projectPath, Parser *parser)
{
    QDir folder(QDir(projectPath).absoluteFilePath(QStringLiteral("source")));
    if (!folder.exists())
        folder = QDir(projectPath);
    if (!folder.exists())
        return;
    Lexer lexer;
    for (const char *pattern : {"*.npp", "*.nc"}) {
        const QStringList files = folder.entryList({QString::fromLatin1(pattern)}, QDir::Files,
                                                   QDir::Name | QDir::IgnoreCase);
        for (const QString &file : files) {
            QString text;
            if (!readSourceFile(folder.filePath(file), &text))
                continue;
            lexer.setSource(text);
            parser->preScanClasses(lexer.tokenize());
        }
    }
}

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

    Parser parser;
    preScanProjectFolder(QFileInfo(files.first()).absolutePath(), &parser);
    Lexer lexer;
    lexer.setSource(source);
    const std::unique_ptr<Parser::ASTNode> root(parser.parse(lexer.tokenize()));
    QStringList errors = parser.errors();
    QStringList warnings;
    if (errors.isEmpty()) {
        // As in a build: the parse helper's registry, no parser of the build's own.
        const ClassRegistryMap registry = parser.classRegistry();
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
