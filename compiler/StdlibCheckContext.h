#pragma once

// The semantic checks' view of the command library: library commands come from the loader it is
// given (loaded on first use), built-in commands from the table it is given (the check view of
// the built-in command list, BuiltinCommandCatalogue::checkTable()). Given the built-in modules'
// commands as the build compiled them (StdlibLoader::readCompiledBuiltinCommands), it answers
// from those instead while they are all a load would find, and the loader stays unloaded.

#include "BuiltinCommandTable.h"
#include "SemanticCheckContext.h"
#include "StdlibLoader.h"

class StdlibCheckContext : public SemanticCheckContext
{
public:
    // The loader and the table must outlive the context.
    StdlibCheckContext(StdlibLoader &loader, const BuiltinCommandTable &builtins,
                       const ClassRegistryMap *parseHelperRegistry = nullptr,
                       const ClassRegistryMap *ownParserRegistry = nullptr)
        : m_loader(loader), m_builtins(builtins), m_parseHelperRegistry(parseHelperRegistry),
          m_ownParserRegistry(ownParserRegistry)
    {
    }

    const ClassRegistryMap *parseHelperRegistry() const override { return m_parseHelperRegistry; }
    const ClassRegistryMap *ownParserRegistry() const override { return m_ownParserRegistry; }

    // The table must outlive the context.
    void setCompiledLibrary(const BuiltinCommandTable *commands)
    {
        m_compiledLibrary = commands && StdlibLoader::builtinModulesOnly() ? commands : nullptr;
    }

    CommandSyntax libraryCommand(const QString &name) const override
    {
        if (m_compiledLibrary && !m_loader.isLoaded())
            return m_compiledLibrary->command(name);
        m_loader.ensureLoaded();
        const auto it = m_loader.commands().constFind(name);
        if (it == m_loader.commands().constEnd())
            return CommandSyntax();
        return CommandSyntax{it->name, it->syntax};
    }

    const BuiltinCommandTable &builtinCommands() const override { return m_builtins; }

    // The designed windows of the build: window name to the names of it and its components, and
    // component name to the type word of its kind.
    void setWindowComponents(const QMap<QString, QSet<QString>> &names, const QMap<QString, QString> &types)
    {
        m_windowComponentNames = names;
        m_componentTypeNames = types;
    }
    QMap<QString, QSet<QString>> windowComponentNames() const override { return m_windowComponentNames; }
    QMap<QString, QString> componentTypeNames() const override { return m_componentTypeNames; }

private:
    StdlibLoader &m_loader;
    const BuiltinCommandTable &m_builtins;
    const ClassRegistryMap *m_parseHelperRegistry;
    const ClassRegistryMap *m_ownParserRegistry;
    const BuiltinCommandTable *m_compiledLibrary = nullptr;
    QMap<QString, QSet<QString>> m_windowComponentNames;
    QMap<QString, QString> m_componentTypeNames;
};
