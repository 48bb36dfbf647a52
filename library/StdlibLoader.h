#pragma once

#include "ModuleInfo.h"
#include "StdlibCommandInfo.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class BuiltinCommandTable;

// What one load did: the number of modules it loaded, and the problems it met in the order met
// (files missing, unreadable or not JSON, a library.json without a name, and the texts that are
// also logged). A load with problems still publishes what it could read.
struct StdlibLoadResult
{
    int modules = 0;
    QStringList problems;
    bool ok() const { return problems.isEmpty(); }
};

// The holder of the standard-library modules, of the command table shared by all modules and of
// the map from command name to C++ binding. A process makes one and hands it to whoever needs it.
//
// Loading is guarded: ensureLoaded() loads once however many threads ask at the same time.
// Every load builds a complete new set of tables and publishes it in one step; a set once
// published is never changed or freed while the loader lives, so all reads are lock-free and
// stay valid even across a reload.
class StdlibLoader
{
public:
    StdlibLoader();
    StdlibLoader(const StdlibLoader &) = delete;
    StdlibLoader &operator=(const StdlibLoader &) = delete;

    // Loads the library with the default root unless it is loaded already. Safe from any thread;
    // the caller that loads blocks the others until the tables are ready. Returns whether the
    // tables in place were loaded without a problem.
    bool ensureLoaded();

    // Reloads everything: the built-in modules, then the module folders under root (empty root:
    // "stdlib" beside the executable; a root that does not exist adds nothing).
    StdlibLoadResult loadAll(const QString &root = QString());
    // Load steps, each adding to the current tables and to loadProblems(). They return what was
    // loaded, or whether the module was added.
    StdlibLoadResult loadBuiltinModules();
    bool loadBuiltinModule(const QString &path);
    bool loadModuleDir(const QString &path);

    // The problems of the last loadAll and of the load steps since; empty before any load.
    QStringList loadProblems() const;

    bool isLoaded() const;
    QString rootPath() const;

    // The tables, ordered by name. Read-only; the references stay valid for the loader's life.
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

    // Readers of the module files. Each returns whether it read the file, and appends what went
    // wrong to problems when given.
    static bool parseLibraryJson(const QString &path, ModuleInfo *module, QStringList *problems = nullptr);
    // Appends to out the commands read; the ones read before a failure stay there. Logs each
    // implicit binding it meets.
    static bool parseCommandsJson(const QString &path, const QString &moduleName,
                                  const QString &moduleCategory, QList<StdlibCommandInfo> *out,
                                  QStringList *problems = nullptr);
    // UTF-8 text without a leading byte-order mark; line ends unchanged. Empty when unreadable.
    static QString readRuntimeSource(const QString &path, QStringList *problems = nullptr);
    static void inlineRuntimePrepend(const QString &modulePath, ModuleInfo *module,
                                     QStringList *problems = nullptr);

    // The name and syntax text of every command of the built-in modules, as the build wrote them
    // (BuiltinCommandTable::toData) for programs that link nqbuiltinchecktable; false when the
    // program carries none. They are what a default load finds when builtinModulesOnly() holds.
    static bool readCompiledBuiltinCommands(BuiltinCommandTable *table);
    // Whether a default load (ensureLoaded) would load the built-in modules alone, read as the
    // build read them: no module folder beside the program and no strict reading.
    static bool builtinModulesOnly();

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
        QStringList problems;
    };

    // The module folder of a default load: "stdlib" beside the executable; empty without an
    // application object.
    static QString defaultRootPath();
    const Tables &tables() const;
    void publish(std::unique_ptr<Tables> tables);
    std::unique_ptr<Tables> copyOfTables() const;
    StdlibLoadResult loadAllLocked(const QString &root);
    bool addModule(const QString &path, bool builtin);
    int loadBuiltinModulesInto(Tables *tables);
    bool loadModuleInto(Tables *tables, const QString &path, bool builtin);
    static bool readCommands(const QString &path, const QString &moduleName, const QString &moduleCategory,
                             QList<StdlibCommandInfo> *out, QStringList *problems, QSet<QString> *warnedBindings);

    std::mutex m_loadMutex;                         // serialises every writer
    std::atomic<const Tables *> m_tables{nullptr};  // the published set; never null after construction
    std::atomic<bool> m_loaded{false};
    std::vector<std::unique_ptr<Tables>> m_allTables;  // owns every set ever published
    QSet<QString> m_warnedBindings;  // module and command of each implicit binding logged; under m_loadMutex
};
