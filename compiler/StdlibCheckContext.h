#pragma once

// The semantic checks' view of the command library: library commands come from the one
// StdlibLoader (loaded on first use), built-in commands from the shipped command list. Header
// only, because the command library itself is built without the front end; whoever runs the
// checks links both.

#include "SemanticCheckContext.h"
#include "StdlibLoader.h"

class StdlibCheckContext : public SemanticCheckContext
{
public:
    explicit StdlibCheckContext(const ClassRegistryMap *parseHelperRegistry = nullptr,
                                const ClassRegistryMap *ownParserRegistry = nullptr)
        : m_parseHelperRegistry(parseHelperRegistry), m_ownParserRegistry(ownParserRegistry)
    {
    }

    const ClassRegistryMap *parseHelperRegistry() const override { return m_parseHelperRegistry; }
    const ClassRegistryMap *ownParserRegistry() const override { return m_ownParserRegistry; }

    CommandSyntax libraryCommand(const QString &name) const override
    {
        StdlibLoader &loader = StdlibLoader::instance();
        loader.ensureLoaded();
        const auto it = loader.commands().constFind(name);
        if (it == loader.commands().constEnd())
            return CommandSyntax();
        return CommandSyntax{it->name, it->syntax};
    }

private:
    const ClassRegistryMap *m_parseHelperRegistry;
    const ClassRegistryMap *m_ownParserRegistry;
};
