#include "SourceCheck.h"

#include "SemanticChecker.h"
#include "StdlibCheckContext.h"

SourceCheckResult checkSource(ParseHelper &helper, StdlibLoader &loader, const BuiltinCommandTable &builtins,
                              const QString &source, const QString &projectPath,
                              const QMap<QString, QSet<QString>> &windowComponentNames,
                              const QMap<QString, QString> &componentTypeNames)
{
    SourceCheckResult result;
    helper.setProjectPath(projectPath);
    helper.preScanNppDir(projectPath);
    result.root.reset(helper.parseSource(source));
    result.errors = helper.getParserErrors();
    if (result.errors.isEmpty())
        result.errors = runSourceSemanticChecks(result.root.get(), helper.getClassRegistry(), true, loader, builtins,
                                                &result.warnings, windowComponentNames, componentTypeNames);
    return result;
}

QStringList runSourceSemanticChecks(const Parser::ASTNode *root, const ClassRegistryMap &registry, bool fromParseHelper,
                                    StdlibLoader &loader, const BuiltinCommandTable &builtins, QStringList *warnings,
                                    const QMap<QString, QSet<QString>> &windowComponentNames,
                                    const QMap<QString, QString> &componentTypeNames)
{
    StdlibCheckContext context(loader, builtins, fromParseHelper ? &registry : nullptr,
                               fromParseHelper ? nullptr : &registry);
    context.setWindowComponents(windowComponentNames, componentTypeNames);
    return SemanticChecker(context).run(root, warnings);
}
