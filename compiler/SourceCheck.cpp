/*
 * Takes a source through parsing and then the semantic checks, and hands back the tree with the
 * messages; checkSource runs the whole sequence, runSourceSemanticChecks the second half for a
 * tree that already exists.
 */
#include "SourceCheck.h"

#include "SemanticChecker.h"
#include "StdlibCheckContext.h"

SourceCheckResult checkSource(ParseHelper &helper, StdlibLoader &loader, const BuiltinCommandTable &builtins,
                              const QString &source, const QString &projectPath,
                              const QMap<QString, QSet<QString>> &windowComponentNames,
                              const QMap<QString, QString> &componentTypeNames,
                              const BuiltinCommandTable *compiledLibrary)
{
    SourceCheckResult result;
    // The path and the pre-scan come before the parse, and the class registry is fetched after it,
    // so the checks see what both steps registered.
    helper.setProjectPath(projectPath);
    helper.preScanNppDir(projectPath);
    result.root.reset(helper.parseSource(source));
    result.errors = helper.parserDiagnostics();
    // Parser messages end the check: the result then holds them alone, without warnings, though
    // the tree is still handed over.
    if (result.errors.isEmpty())
        result.errors = runSourceSemanticChecks(result.root.get(), helper.getClassRegistry(), true, loader, builtins,
                                                &result.warnings, windowComponentNames, componentTypeNames,
                                                compiledLibrary);
    return result;
}

DiagnosticList runSourceSemanticChecks(const Parser::ASTNode *root, const ClassRegistryMap &registry, bool fromParseHelper,
                                       StdlibLoader &loader, const BuiltinCommandTable &builtins, DiagnosticList *warnings,
                                       const QMap<QString, QSet<QString>> &windowComponentNames,
                                       const QMap<QString, QString> &componentTypeNames,
                                       const BuiltinCommandTable *compiledLibrary)
{
    // The registry goes into exactly one of two places, depending on who parsed; the other gets
    // null.
    StdlibCheckContext context(loader, builtins, fromParseHelper ? &registry : nullptr,
                               fromParseHelper ? nullptr : &registry);
    // The context has to be complete before the checker runs on it.
    context.setWindowComponents(windowComponentNames, componentTypeNames);
    context.setCompiledLibrary(compiledLibrary);
    return SemanticChecker(context).check(root, warnings);
}
