#pragma once

#include "ParseHelper.h"

#include <QString>
#include <QStringList>

#include <memory>

// What checking one source gives: its tree, and the errors that stop a build (parser messages,
// else the semantic checks' errors) with the checks' warnings.
struct SourceCheckResult
{
    std::unique_ptr<Parser::ASTNode> root;
    QStringList errors;
    QStringList warnings;
};

// The front half of a build: the helper pre-scans the project folder's class and source files,
// parses the source, and the semantic checks run against the command library with the helper's
// class registry. A build and `narvoc check` go through this one sequence.
SourceCheckResult checkSource(ParseHelper &helper, const QString &source, const QString &projectPath);
