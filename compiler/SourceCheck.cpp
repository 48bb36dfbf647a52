#include "SourceCheck.h"

#include "SemanticChecker.h"
#include "StdlibCheckContext.h"

#include <QFileInfo>
#include <QRegularExpression>

SourceCheckResult checkSource(ParseHelper &helper, StdlibLoader &loader, const BuiltinCommandTable &builtins,
                              const QString &source, const QString &projectPath,
                              const QMap<QString, QSet<QString>> &windowComponentNames,
                              const QMap<QString, QString> &componentTypeNames,
                              const BuiltinCommandTable *compiledLibrary)
{
    SourceCheckResult result;
    helper.setProjectPath(projectPath);
    helper.preScanNppDir(projectPath);
    result.root.reset(helper.parseSource(source));
    result.errors = helper.getParserErrors();
    if (result.errors.isEmpty())
        result.errors = runSourceSemanticChecks(result.root.get(), helper.getClassRegistry(), true, loader, builtins,
                                                &result.warnings, windowComponentNames, componentTypeNames,
                                                compiledLibrary);
    return result;
}

QStringList runSourceSemanticChecks(const Parser::ASTNode *root, const ClassRegistryMap &registry, bool fromParseHelper,
                                    StdlibLoader &loader, const BuiltinCommandTable &builtins, QStringList *warnings,
                                    const QMap<QString, QSet<QString>> &windowComponentNames,
                                    const QMap<QString, QString> &componentTypeNames,
                                    const BuiltinCommandTable *compiledLibrary)
{
    StdlibCheckContext context(loader, builtins, fromParseHelper ? &registry : nullptr,
                               fromParseHelper ? nullptr : &registry);
    context.setWindowComponents(windowComponentNames, componentTypeNames);
    context.setCompiledLibrary(compiledLibrary);
    return SemanticChecker(context).run(root, warnings);
}

namespace {

const QRegularExpression &lineMention()
{
    static const QRegularExpression mention(QStringLiteral("第\\s*(\\d+)\\s*行"));
    return mention;
}

} // namespace

int messageLine(const QString &text)
{
    const QRegularExpressionMatch match = lineMention().match(text);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QString messageWithItsLine(const QString &text, int mergedLine, int line)
{
    const QRegularExpressionMatch match = lineMention().match(text);
    if (!match.hasMatch() || match.captured(1).toInt() != mergedLine || mergedLine == line)
        return text;
    QString told = text;
    told.replace(match.capturedStart(), match.capturedLength(), QStringLiteral("第 %1 行").arg(line));
    return told;
}

QString messageInItsFile(const QString &text, const SourceLineMap &lineMap, const QString &mainFile)
{
    const int mergedLine = messageLine(text);
    const auto origin = lineMap.constFind(mergedLine);
    if (mergedLine == 0 || origin == lineMap.constEnd())
        return text;
    const QString told = messageWithItsLine(text, mergedLine, origin->line);
    if (origin->fileName == mainFile)
        return told;
    return QFileInfo(origin->fileName).fileName() + QStringLiteral(": ") + told;
}
