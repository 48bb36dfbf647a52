#pragma once

#include "ClassRegistry.h"

#include <QMap>
#include <QSet>
#include <QString>

class BuiltinCommandTable;

// A command as the call checks see it: its name and its syntax text. An empty name means that no
// command of that name exists.
struct CommandSyntax
{
    QString name;
    QString syntax;
};

// What the semantic checks need from the build around them. The front end knows nothing of the
// command library or of the generator, so whoever runs the checks (the build, narvoc, a test)
// supplies these answers.
class SemanticCheckContext
{
public:
    virtual ~SemanticCheckContext() = default;

    // The class registry of the parse helper, and that of the build's own parser, which is laid
    // over it. Either may be absent (null).
    virtual const ClassRegistryMap *parseHelperRegistry() const { return nullptr; }
    virtual const ClassRegistryMap *ownParserRegistry() const { return nullptr; }

    // The standard-library command stored under exactly this name; empty when there is none.
    virtual CommandSyntax libraryCommand(const QString &name) const = 0;

    // The built-in command list.
    virtual const BuiltinCommandTable &builtinCommands() const = 0;

    // The designed windows: window name to the names of the window and its components, and
    // component name to the Chinese type word of its kind. Empty when nothing was designed.
    virtual QMap<QString, QSet<QString>> windowComponentNames() const { return {}; }
    virtual QMap<QString, QString> componentTypeNames() const { return {}; }
};
