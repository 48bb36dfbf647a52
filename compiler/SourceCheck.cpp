#include "SourceCheck.h"

#include "SemanticChecker.h"
#include "StdlibCheckContext.h"

SourceCheckResult checkSource(ParseHelper &helper, StdlibLoader &loader, const BuiltinCommandTable &builtins,
                              const QString &source, const QString &projectPath)
{
    SourceCheckResult result;
    helper.setProjectPath(projectPath);
    helper.preScanNppDir(projectPath);
    result.root.reset(helper.parseSource(source));
    result.errors = helper.getParserErrors();
    if (result.errors.isEmpty()) {
        const ClassRegistryMap registry = helper.getClassRegistry();
        const StdlibCheckContext context(loader, builtins, &registry);
        result.errors = SemanticChecker(context).run(result.root.get(), &result.warnings);
    }
    return result;
}
