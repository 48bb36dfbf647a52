#pragma once

#include "ParseHelper.h"
#include "SourceLineMap.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class BuiltinCommandTable;
class StdlibLoader;

// What checking one source gives: its tree, and the errors that stop a build (parser messages,
// else the semantic checks' errors) with the checks' warnings.
struct SourceCheckResult
{
    std::unique_ptr<Parser::ASTNode> root;
    DiagnosticList errors;
    DiagnosticList warnings;
};

// The front half of a build: the helper pre-scans the project folder's class and source files,
// parses the source, and the semantic checks run against the command library (the loader's
// modules and the built-in command table) with the helper's class registry. A build and
// `narvoc check` go through this one sequence. The checks know the designed windows' names from
// `windowComponentNames` and `componentTypeNames` (as CodeGenerator gives them). With
// `compiledLibrary` (StdlibLoader::readCompiledBuiltinCommands) an unloaded loader stays unloaded
// where those commands are all it would load.
SourceCheckResult checkSource(ParseHelper &helper, StdlibLoader &loader, const BuiltinCommandTable &builtins,
                              const QString &source, const QString &projectPath,
                              const QMap<QString, QSet<QString>> &windowComponentNames = {},
                              const QMap<QString, QString> &componentTypeNames = {},
                              const BuiltinCommandTable *compiledLibrary = nullptr);

// The semantic checks alone, over a tree already parsed, with the class registry of the parse
// (the helper's, or a parser's own when fromParseHelper is false) and the designed windows' names.
// Errors returned, warnings appended.
DiagnosticList runSourceSemanticChecks(const Parser::ASTNode *root, const ClassRegistryMap &registry, bool fromParseHelper,
                                       StdlibLoader &loader, const BuiltinCommandTable &builtins, DiagnosticList *warnings,
                                       const QMap<QString, QSet<QString>> &windowComponentNames = {},
                                       const QMap<QString, QString> &componentTypeNames = {},
                                       const BuiltinCommandTable *compiledLibrary = nullptr);
