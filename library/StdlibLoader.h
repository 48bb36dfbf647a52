#pragma once

#include "ModuleInfo.h"
#include "StdlibCommandInfo.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

// The one process-wide holder of the standard-library modules, of the command table shared by
// all modules and of the map from command name to C++ binding.
//
// Loading is guarded: ensureLoaded() loads once however many threads ask at the same time.
// Every load builds a complete new set of tables and publishes it in one step; a set once
// published is never changed or freed, so all reads are lock-free and stay valid even across
// a reload.
class StdlibLoader
{
public:
    static StdlibLoader &instance();

    // Loads the library with the default root unless it is loaded already. Safe from any thread;
    // the caller that loads blocks the others until the tables are ready.
    void ensureLoaded();

    // Reloads everything: the built-in modules, then the module folders under root (empty root:
    // "stdlib" beside the executable). Returns the number of modules loaded.
    int loadAll(const QString &root = QString());
    // Load steps, each adding to the current tables. Return the number loaded or whether a
    // module was added.
    int loadBuiltinModules();
    bool loadBuiltinModule(const QString &path);
    bool loadModuleDir(const QString &path);

    bool isLoaded() const;
    QString rootPath() const;

    // The tables, ordered by name. Read-only; the references stay valid for the process's life.
    const QMap<QString, ModuleInfo> &modules() const;
    const QMap<QString, StdlibCommandInfo> &commands() const;
    const QMap<QString, QString> &bindings() const;

    // Lookups. Names match exactly: case-sensitive, untrimmed, not normalised. Lists are in
    // command-name order. A name that is no library command gives an empty answer.
    QList<StdlibCommandInfo> allCommands() const;
    StdlibCommandInfo command(const QString &name) const;
    bool hasCommand(const QString &name) const;
    QString cppFunctionFor(const QString &name) const;
    QList<StdlibCommandInfo> topLevelCommands() const;
    QList<StdlibCommandInfo> classMembers(const QString &className) const;
    QList<StdlibCommandInfo> classCommands() const;

    // The runtime section of a generated program: the runtime code of every module the program
    // uses, each under a banner comment, in a fixed order. sourceText is the merged Narvo source
    // (searched for the modules' commands and keywords; when empty the program text is searched).
    // Empty when no module is used.
    QString assembleRuntime(const QString &programText, const QStringList &excluded,
                            const QString &sourceText) const;
    // Link libraries (without ".lib") of every loaded module not excluded, each once.
    QStringList linkLibraries(const QStringList &excluded) const;

    // Readers of the module files.
    static bool parseLibraryJson(const QString &path, ModuleInfo *module);
    // Appends to out the commands read; the ones read before a failure stay there.
    static bool parseCommandsJson(const QString &path, const QString &moduleName,
                                  const QString &moduleCategory, QList<StdlibCommandInfo> *out);
    // UTF-8 text without a leading byte-order mark; line ends unchanged.
    static QString readRuntimeSource(const QString &path);
    static void inlineRuntimePrepend(const QString &modulePath, ModuleInfo *module);

    // NPP_STRICT_STDLIB_JSON, read once per process.
    static bool isStrictStdlibJson();
    // Whether an NPP_STRICT_STDLIB_JSON value switches strict reading on.
    static bool isStrictValue(const QString &value);

    // The sixteen built-in modules in load order, which is also the order of their runtime code
    // in a program.
    static const QStringList &builtinModuleNames();

private:
    struct Tables
    {
        QString rootPath;
        QMap<QString, ModuleInfo> modules;
        QMap<QString, StdlibCommandInfo> commands;
        QMap<QString, QString> bindings;
    };

    StdlibLoader();
    StdlibLoader(const StdlibLoader &) = delete;
    StdlibLoader &operator=(const StdlibLoader &) = delete;

    const Tables &tables() const;
    void publish(std::unique_ptr<Tables> tables);
    std::unique_ptr<Tables> copyOfTables() const;
    int loadAllLocked(const QString &root);
    bool addModule(const QString &path, bool builtin);
    static int loadBuiltinModulesInto(Tables *tables);
    static bool loadModuleInto(Tables *tables, const QString &path, bool builtin);

    std::mutex m_loadMutex;                         // serialises every writer
    std::atomic<const Tables *> m_tables{nullptr};  // the published set; never null after construction
    std::atomic<bool> m_loaded{false};
    std::vector<std::unique_ptr<Tables>> m_allTables;  // owns every set ever published
};
