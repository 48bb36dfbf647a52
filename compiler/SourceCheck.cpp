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
    if (result.errors.isEmpty()) {
        const ClassRegistryMap registry = helper.getClassRegistry();
        StdlibCheckContext context(loader, builtins, &registry);
        context.setWindowComponents(windowComponentNames, componentTypeNames);
        result.errors = SemanticChecker(context).run(result.root.get(), &result.warnings);
    }
    return result;
}
