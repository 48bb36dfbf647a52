/*
 * Reads library modules, each a folder with library.json and optionally commands.json and
 * runtime.cpp, into a table set that lookups read without locking. Loads run one at a time under
 * m_loadMutex. Each fills a fresh or copied table set and publishes it with one atomic pointer
 * store, so a reader sees either the old state or the new one, never a half-filled one. Built-in
 * modules come from resources and are loaded first, then the folders below the library root.
 * Problems are gathered in the table set rather than stopping the load: a bad module or command is
 * left out and the rest goes on.
 */
#include "StdlibLoader.h"

#include "BuiltinCommandTable.h"
#include "TextDump.h"
#include "TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

// Only the folder scan in loadAllLocked skips this name; loadModuleDir does not check it.
const QString reservedExtraName = QStringLiteral("excel_basic");

// The list is optional: a caller that passes null gets the result without the messages.
void addProblem(QStringList *problems, const QString &problem)
{
    if (problems)
        problems->append(problem);
}

// Logs a problem as a critical message and adds it to the list.
void reportCritical(QStringList *problems, const QString &problem)
{
    // The text goes in as an argument, not as the format, because paths and command names in it
    // may contain a percent sign.
    qCritical("%s", qUtf8Printable(problem));
    addProblem(problems, problem);
}

// Only regular files inside the module's own folder are read, links resolved first: a module
// may not pull in text from elsewhere, and a FIFO or device would block the load under its lock.
QString readText(const QString &path, QStringList *problems)
{
    QString text;
    QString error;
    DiagnosticList textProblems;
    // A failed read returns an empty string, which callers cannot tell from an empty file except
    // by the problem added here.
    if (!TextFile::read(path, &text, &error, &textProblems)) {
        addProblem(problems, QStringLiteral("StdlibLoader: cannot read %1: %2").arg(path, error));
        return QString();
    }
    // These problems do not make the read fail: they are listed with the path, and the text is
    // still used.
    for (const Diagnostic &problem : qAsConst(textProblems))
        addProblem(problems, QStringLiteral("StdlibLoader: %1: %2").arg(path, problem.text));
    return text;
}

// On false the document must not be used; the reason, a failed read or a parse error, has then
// been added to problems. The shape of the JSON is left to the caller to check.
bool readJson(const QString &path, QJsonDocument *document, QStringList *problems)
{
    QByteArray bytes;
    QString error;
    if (!TextFile::readBytes(path, &bytes, &error)) {
        addProblem(problems, QStringLiteral("StdlibLoader: cannot read %1: %2").arg(path, error));
        return false;
    }
    QJsonParseError parseError;
    *document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        addProblem(problems, QStringLiteral("StdlibLoader: JSON parse error in %1: %2").arg(path, parseError.errorString()));
        return false;
    }
    return true;
}

// Whether path, with every link resolved, lies inside folder (also resolved). Resource paths
// have no links.
bool liesInside(const QString &path, const QString &folder)
{
    // Cleaning the path resolves any ".." in it. The slash added to the folder keeps a sibling
    // out: ":/stdlib/filex/a" does not lie inside ":/stdlib/file".
    if (folder.startsWith(QLatin1String(":/")))
        return QDir::cleanPath(path).startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
    // canonicalFilePath() is empty for a path that does not exist, so a missing file or folder
    // counts as not inside. Callers that want a missing file reported in another way have to test
    // for existence first.
    const QString resolvedFolder = QFileInfo(folder).canonicalFilePath();
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return !resolvedFolder.isEmpty() && !resolved.isEmpty() && resolved.startsWith(resolvedFolder + QLatin1Char('/'));
}

// Letters, digits, "_", "-", ".", "+"; not starting with "-".
bool isPlainLibraryName(const QString &name)
{
    // "user32" and "libfoo-1.2" pass; "-out", "a b" and "dir/a" do not. The first character class
    // lacks the "-" that the second one has.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.+][A-Za-z0-9_.+-]*$"));
    return plain.match(name).hasMatch();
}

// Letters (any script), digits and "_", not starting with a digit.
bool isCppName(const QString &name)
{
    // Chinese names pass, so a binding such as "NQ_打开" is accepted, while "a.b", "a b" and "1a"
    // are not.
    static const QRegularExpression pattern(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*$"));
    return pattern.match(name).hasMatch();
}

// Used to pick out the commands whose implicit binding would carry non-ASCII letters into the C++
// name.
bool hasNonAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 127)
            return true;
    }
    return false;
}

// Single-file libraries carried in runtimePrepend replace the split headers that their sources
// include; those include lines are removed so the joined text compiles inside one program.
struct PrependFix
{
    // Compared with the end of the runtimePrepend entry, ignoring case, so an entry with a
    // subfolder such as "src/miniz.c" matches too.
    QStringList endings;
    QRegularExpression pattern;
};

const QList<PrependFix> &prependFixes()
{
    static const QList<PrependFix> fixes{
        {{QStringLiteral("miniz.h")},
         QRegularExpression(QStringLiteral(
             "#include\\s+\"miniz_common\\.h\"\\s*\\r?\\n\\s*#include\\s+\"miniz_tdef\\.h\"\\s*\\r?\\n"
             "\\s*#include\\s+\"miniz_tinfl\\.h\"\\s*\\r?\\n\\s*#include\\s+\"miniz_zip\\.h\"\\s*"))},
        {{QStringLiteral("miniz.c"), QStringLiteral("miniz_tdef.c"), QStringLiteral("miniz_tinfl.c"),
          QStringLiteral("miniz_zip.c")},
         QRegularExpression(QStringLiteral("^\\s*#include\\s+\"miniz\\.h\"\\s*\\r?\\n"))},
        {{QStringLiteral("pugixml.cpp")},
         QRegularExpression(QStringLiteral("^\\s*#include\\s+\"pugixml\\.hpp\"\\s*\\r?\\n"))},
    };
    return fixes;
}

} // namespace

// An empty table set is published at once, so tables() has something to point at and the lookups
// give empty answers before any load.
StdlibLoader::StdlibLoader()
{
    publish(std::make_unique<Tables>());
}

// Each name is both a folder below ":/stdlib/" and a name that the scan of the library root skips,
// so a folder called "json" on disk does not load beside the built-in one. The modules load in
// this order, and a later one replaces commands of the same name.
const QStringList &StdlibLoader::builtinModuleNames()
{
    static const QStringList names{
        QStringLiteral("file"),    QStringLiteral("debug"),       QStringLiteral("regex"),
        QStringLiteral("thread"),  QStringLiteral("hotkey"),      QStringLiteral("http"),
        QStringLiteral("encoding"), QStringLiteral("winapi"),     QStringLiteral("contextmenu"),
        QStringLiteral("network"), QStringLiteral("json"),        QStringLiteral("classes"),
        QStringLiteral("database"), QStringLiteral("javascript"), QStringLiteral("subclass"),
        QStringLiteral("layout"),
    };
    return names;
}

// The acquire load pairs with the release store in publish(), so a reader that gets the pointer
// also sees the filled tables behind it. Two calls may return different table sets if a load
// finishes in between.
const StdlibLoader::Tables &StdlibLoader::tables() const
{
    return *m_tables.load(std::memory_order_acquire);
}

// Called with m_loadMutex held (or from the constructor).
void StdlibLoader::publish(std::unique_ptr<Tables> tables)
{
    // The raw pointer has to be taken before the move on the next line empties the unique_ptr.
    // Earlier table sets stay owned by m_allTables, so references handed out by modules(),
    // commands() or bindings() remain valid after a later load, at the price of memory for each
    // load.
    m_tables.store(tables.get(), std::memory_order_release);
    m_allTables.push_back(std::move(tables));
}

// Published tables are not changed in place, since readers hold no lock. A load that adds to them
// works on this copy and publishes it.
std::unique_ptr<StdlibLoader::Tables> StdlibLoader::copyOfTables() const
{
    return std::make_unique<Tables>(tables());
}

// True means that the current tables list no problem, not merely that a load took place: one
// refused command is enough for false, although the other modules are usable.
bool StdlibLoader::ensureLoaded()
{
    if (!m_loaded.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(m_loadMutex);
        // Tested again under the lock, because another thread may have finished the load while
        // this one waited. The mutex already gives the ordering, so a relaxed read is enough.
        if (!m_loaded.load(std::memory_order_relaxed))
            loadAllLocked(QString());
    }
    return tables().problems.isEmpty();
}

// Loads anew on each call, even when tables are loaded already. Modules added by loadModuleDir()
// or loadBuiltinModule() are not carried over.
StdlibLoadResult StdlibLoader::loadAll(const QString &root)
{
    std::lock_guard<std::mutex> lock(m_loadMutex);
    return loadAllLocked(root);
}

QStringList StdlibLoader::loadProblems() const
{
    return tables().problems;
}

// Needs m_loadMutex held. It starts from empty tables, so nothing of an earlier load survives. The
// count in the result is of successful loads; two folders whose library.json give the same name
// count twice but leave one entry in modules.
StdlibLoadResult StdlibLoader::loadAllLocked(const QString &root)
{
    auto fresh = std::make_unique<Tables>();
    StdlibLoadResult result;
    result.modules = loadBuiltinModulesInto(fresh.get());

    // The default is itself empty when there is no application object; the scan is then skipped
    // and only the built-in modules load.
    fresh->rootPath = root.isEmpty() ? defaultRootPath() : root;

    const QDir rootDir(fresh->rootPath);
    if (!fresh->rootPath.isEmpty() && rootDir.exists()) {
        // Sorted by name without regard to case, so the load order, and with it which of two equal
        // command names wins, does not depend on the file system.
        const QStringList folders =
            rootDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QString &folder : folders) {
            // The test is on the folder name, not on the name inside library.json. Modules from
            // disk load after the built-in ones, so a command they declare under an existing name
            // replaces the earlier one.
            if (folder.startsWith(QLatin1Char('_')) || folder == reservedExtraName
                || builtinModuleNames().contains(folder)) {
                continue;
            }
            const QString modulePath = fresh->rootPath + QLatin1Char('/') + folder;
            // Catches a folder that is a link to somewhere outside the library root.
            if (!liesInside(modulePath, fresh->rootPath)) {
                fresh->problems.append(
                    QStringLiteral("StdlibLoader: module folder outside the library folder skipped: %1").arg(modulePath));
                continue;
            }
            if (loadModuleInto(fresh.get(), modulePath, false))
                ++result.modules;
        }
    }

    // Copied before the move below, after which fresh is empty.
    result.problems = fresh->problems;
    publish(std::move(fresh));
    // Set only after the tables are published, so a thread that reads true in ensureLoaded() also
    // finds these tables.
    m_loaded.store(true, std::memory_order_release);
    return result;
}

int StdlibLoader::loadBuiltinModulesInto(Tables *tables)
{
    int count = 0;
    for (const QString &name : builtinModuleNames()) {
        if (loadModuleInto(tables, QStringLiteral(":/stdlib/") + name, true))
            ++count;
    }
    return count;
}

// Adds the built-in modules to the current tables and leaves m_loaded alone, so a later first
// ensureLoaded() still does a full load and replaces them.
StdlibLoadResult StdlibLoader::loadBuiltinModules()
{
    std::lock_guard<std::mutex> lock(m_loadMutex);
    std::unique_ptr<Tables> copy = copyOfTables();
    const int knownProblems = copy->problems.size();
    StdlibLoadResult result;
    result.modules = loadBuiltinModulesInto(copy.get());
    // Only the problems of this call: with 3 known before and 5 afterwards, the last 2 are
    // returned, while the published tables keep all 5.
    result.problems = copy->problems.mid(knownProblems);
    publish(std::move(copy));
    return result;
}

// Takes the module's own path, such as ":/stdlib/json", and marks the module as built in. The path
// is not checked to be a folder first.
bool StdlibLoader::loadBuiltinModule(const QString &path)
{
    return addModule(path, true);
}

// The module is added to the current tables, whatever root they were loaded from, and lasts until
// the next full load.
bool StdlibLoader::loadModuleDir(const QString &path)
{
    return addModule(path, false);
}

// A module that fails to load still publishes the problem it met.
bool StdlibLoader::addModule(const QString &path, bool builtin)
{
    // Held from the copy to the publish: two additions running at once would otherwise start from
    // the same tables, and the later publish would drop the other's module.
    std::lock_guard<std::mutex> lock(m_loadMutex);
    std::unique_ptr<Tables> copy = copyOfTables();
    bool added = false;
    if (builtin || QFileInfo(path).isDir())
        added = loadModuleInto(copy.get(), path, builtin);
    else
        copy->problems.append(QStringLiteral("StdlibLoader: not a folder: %1").arg(path));
    publish(std::move(copy));
    return added;
}

// Called with m_loadMutex held.
bool StdlibLoader::loadModuleInto(Tables *tables, const QString &path, bool builtin)
{
    // Only library.json can make a module fail; without a readable one that carries a name,
    // nothing but the problem is added. A missing runtime.cpp or commands.json is normal and
    // leaves those parts of the module empty.
    const QString libraryPath = path + QStringLiteral("/library.json");
    ModuleInfo module;
    if (!QFileInfo(libraryPath).isFile()) {
        tables->problems.append(QStringLiteral("StdlibLoader: no library.json in %1").arg(path));
        return false;
    }
    if (!liesInside(libraryPath, path)) {
        tables->problems.append(QStringLiteral("StdlibLoader: library.json outside the module folder: %1").arg(path));
        return false;
    }
    if (!parseLibraryJson(libraryPath, &module, &tables->problems))
        return false;
    // Set by the caller's choice of path, not by anything in library.json, so a module cannot
    // declare itself built in.
    module.builtin = builtin;

    const QString runtimePath = path + QStringLiteral("/runtime.cpp");
    if (QFileInfo(runtimePath).isFile()) {
        if (liesInside(runtimePath, path))
            module.runtimeCode = readRuntimeSource(runtimePath, &tables->problems);
        else
            tables->problems.append(QStringLiteral("StdlibLoader: runtime.cpp outside the module folder skipped: %1").arg(path));
    }
    // Has to follow the read of runtime.cpp, since it puts the prepended files in front of the
    // runtimeCode already there.
    inlineRuntimePrepend(path, &module, &tables->problems);

    // A failed read keeps the commands read before the failure; the module loads regardless.
    QList<StdlibCommandInfo> commands;
    const QString commandsPath = path + QStringLiteral("/commands.json");
    // m_warnedBindings is a member, so an implicit binding is logged once over all loads of this
    // loader. The load mutex guards it.
    if (QFileInfo(commandsPath).isFile() && liesInside(commandsPath, path))
        readCommands(commandsPath, module.name, module.category, &commands, &tables->problems, &m_warnedBindings);

    for (const StdlibCommandInfo &command : qAsConst(commands)) {
        // insert() replaces an entry of the same name, so the module loaded last owns the command
        // and its binding. The earlier module still lists the name in its commandNames.
        tables->commands.insert(command.name, command);
        if (!command.cppFunction.isEmpty())
            tables->bindings.insert(command.name, command.cppFunction);
        module.commandNames.append(command.name);
    }
    // Stored last, because the map takes a copy and commandNames must be complete by then.
    tables->modules.insert(module.name, module);
    return true;
}

// Fails only when the JSON is unreadable or has no name, since the name is the key of the modules
// table. Other missing fields fall back to a default or stay empty.
bool StdlibLoader::parseLibraryJson(const QString &path, ModuleInfo *module, QStringList *problems)
{
    QJsonDocument document;
    if (!readJson(path, &document, problems))
        return false;
    const QJsonObject object = document.object();

    module->name = object.value(QStringLiteral("name")).toString();
    if (module->name.isEmpty()) {
        addProblem(problems, QStringLiteral("StdlibLoader: library.json without a name: %1").arg(path));
        return false;
    }
    module->displayName = object.value(QStringLiteral("displayName")).toString();
    if (module->displayName.isEmpty())
        module->displayName = module->name;
    // A version that is text is kept as it is, even when empty; a missing one, or a number such as
    // 2, becomes "1.0.0".
    const QJsonValue version = object.value(QStringLiteral("version"));
    module->version = version.isString() ? version.toString() : QStringLiteral("1.0.0");
    module->author = object.value(QStringLiteral("author")).toString();
    module->description = object.value(QStringLiteral("description")).toString();
    module->category = object.value(QStringLiteral("category")).toString();
    if (module->category.isEmpty())
        module->category = QStringLiteral("扩展库");
    module->hidden = object.value(QStringLiteral("hidden")).toBool(false);

    module->linkLibs.clear();
    const QJsonArray linkLibs = object.value(QStringLiteral("linkLibs")).toArray();
    for (const QJsonValue &value : linkLibs) {
        // Blanks go first so that the ending is found: " User32.LIB " becomes "User32". An element
        // that is no string becomes empty and is skipped.
        QString library = value.toString().trimmed();
        if (library.endsWith(QStringLiteral(".lib"), Qt::CaseInsensitive))
            library.chop(4);
        // An element that was only ".lib" names no library either.
        if (library.isEmpty())
            continue;
        // The name goes onto the linker's command line and into generated text: anything but a
        // plain name could become an option or break out of a comment.
        if (!isPlainLibraryName(library)) {
            addProblem(problems, QStringLiteral("StdlibLoader: link library refused, not a plain library name: %1 in %2")
                                     .arg(TextDump::jsonString(library), path));
            continue;
        }
        module->linkLibs.append(library);
    }
    module->runtimePrepend.clear();
    const QJsonArray prepend = object.value(QStringLiteral("runtimePrepend")).toArray();
    for (const QJsonValue &value : prepend) {
        // Kept exactly as written apart from outer blanks; inlineRuntimePrepend checks whether the
        // entry stays inside the module folder.
        const QString file = value.toString().trimmed();
        if (!file.isEmpty())
            module->runtimePrepend.append(file);
    }
    return true;
}

bool StdlibLoader::parseCommandsJson(const QString &path, const QString &moduleName,
                                     const QString &moduleCategory, QList<StdlibCommandInfo> *out,
                                     QStringList *problems)
{
    // The set lives for this call only, so each call logs its implicit bindings afresh, unlike
    // loads through a loader object.
    QSet<QString> warnedBindings;
    return readCommands(path, moduleName, moduleCategory, out, problems, &warnedBindings);
}

// warnedBindings holds the module and command of every implicit binding logged already: each is
// logged once however often its file is read.
bool StdlibLoader::readCommands(const QString &path, const QString &moduleName, const QString &moduleCategory,
                                QList<StdlibCommandInfo> *out, QStringList *problems, QSet<QString> *warnedBindings)
{
    // Appends to out as it goes, so on false the list may already hold the commands that came
    // before the failure.
    QJsonDocument document;
    if (!readJson(path, &document, problems))
        return false;
    QJsonArray array;
    // Both a bare array and an object with a "commands" array are accepted. Any other shape leaves
    // the array empty, and the file counts as read with no commands.
    if (document.isArray())
        array = document.array();
    else if (document.isObject())
        array = document.object().value(QStringLiteral("commands")).toArray();

    const bool strict = isStrictStdlibJson();
    for (const QJsonValue &element : qAsConst(array)) {
        const QJsonObject object = element.toObject();
        // A missing field, or one that is not text, gives an empty string, so the checks below
        // need only test for empty.
        auto text = [&object](const char *key) { return object.value(QLatin1String(key)).toString(); };

        StdlibCommandInfo command;
        command.name = text("name");
        command.category = text("category");
        if (command.category.isEmpty())
            command.category = moduleCategory;
        command.description = text("description");
        command.returnType = text("returnType");
        command.example = text("example");
        command.note = text("note");
        command.module = moduleName;
        command.type = text("type");
        command.memberOf = text("memberOf");

        command.cppFunction = text("cppFunction");
        command.cppClass = text("cppClass");
        // Has to be worked out before the fallbacks below fill cppFunction, because afterwards an
        // implicit binding looks the same as a declared one.
        const bool explicitBinding = !command.cppFunction.isEmpty() || !command.cppClass.isEmpty();
        // The order is cppFunction, then cppClass, then "NQ_" plus the name: a command 打开 that
        // declares neither gets "NQ_打开".
        if (command.cppFunction.isEmpty())
            command.cppFunction = command.cppClass;
        if (command.cppFunction.isEmpty())
            command.cppFunction = QStringLiteral("NQ_") + command.name;

        // A binding is written into the generated C++ as it is: it must be one name. Members and
        // constants are reached through their class or value, never through the implicit one.
        const bool reachedByBinding = explicitBinding
            || (command.memberOf.isEmpty() && !command.name.contains(QLatin1Char('.'))
                && !command.name.startsWith(QLatin1Char('#')));
        // Refuses this one command and goes on with the next. A member "表.行" without a declared
        // binding is not tested, since the dot in its implicit "NQ_表.行" would always fail. With a
        // declared binding it is tested like the rest.
        if (reachedByBinding
            && (!isCppName(command.cppFunction) || (!command.cppClass.isEmpty() && !isCppName(command.cppClass)))) {
            addProblem(problems, QStringLiteral("StdlibLoader: command refused, its C++ binding is not a name: %1 in %2")
                                     .arg(TextDump::jsonString(command.name), path));
            continue;
        }

        // Unlike a refused binding, this ends the whole file: the commands after it are not read.
        if (strict && command.type == QLatin1String("class") && command.cppClass.isEmpty()) {
            reportCritical(problems, QStringLiteral("StdlibLoader: strict mode — class command missing cppClass: %1 in %2")
                                         .arg(command.name, path));
            return false;
        }

        const bool memberOrClass = command.type == QLatin1String("method")
            || command.type == QLatin1String("property") || command.type == QLatin1String("class");
        // Members, classes and "#" constants are exempt, and so is a plain ASCII name, whose "NQ_"
        // binding is ASCII as well.
        if (!explicitBinding && !memberOrClass && !command.name.startsWith(QLatin1Char('#'))
            && hasNonAscii(command.name)) {
            const QString message =
                QStringLiteral("StdlibLoader: [%1] command \"%2\" relies on implicit cpp binding \"%3\"; "
                               "add explicit ASCII \"cppFunction\" (or \"cppClass\" for types) in "
                               "commands.json.")
                    .arg(moduleName, command.name, command.cppFunction);
            if (strict) {
                reportCritical(problems, message + QStringLiteral(" Strict mode (NPP_STRICT_STDLIB_JSON=1): failing parse of ")
                                             + path);
                return false;
            }
            addProblem(problems, message);
            // The line break keeps the two parts apart: module "ab" with command "c" and module
            // "a" with command "bc" would otherwise share a key.
            const QString key = moduleName + QLatin1Char('\n') + command.name;
            if (!warnedBindings->contains(key)) {
                warnedBindings->insert(key);
                qWarning("%s", qUtf8Printable(message));
            }
        }

        command.syntax = text("syntax");
        // Two forms are understood: "parameters" is a list of ready texts, "params" a list of
        // objects. When both are filled, "parameters" wins and no syntax is built from "params".
        const QJsonArray parameters = object.value(QStringLiteral("parameters")).toArray();
        const QJsonArray params = object.value(QStringLiteral("params")).toArray();
        if (!parameters.isEmpty()) {
            for (const QJsonValue &value : parameters)
                command.parameters.append(value.toString());
        } else if (!params.isEmpty()) {
            QStringList parts;
            for (const QJsonValue &value : params) {
                // Only objects describe a parameter; anything else would put a blank parameter
                // into the syntax that hints and argument checks read.
                if (!value.isObject())
                    continue;
                const QJsonObject param = value.toObject();
                const QString name = param.value(QStringLiteral("name")).toString();
                const QString type = param.value(QStringLiteral("type")).toString();
                // Only a default written as text is seen: "0" gives " = 0", while the number 0
                // reads as empty and adds nothing.
                const QString defaultValue = param.value(QStringLiteral("default")).toString();
                const QString description = param.value(QStringLiteral("description")).toString();
                QString part = type + QLatin1Char(' ') + name;
                if (!defaultValue.isEmpty())
                    part += QStringLiteral(" = ") + defaultValue;
                parts.append(part);
                command.parameters.append(description.isEmpty() ? name
                                                                : name + QStringLiteral(": ") + description);
            }
            // A declared syntax is kept. Otherwise, for a command 读 with the params 文本 路径 and 整数
            // 长度, default "0", this builds "读(文本 路径, 整数 长度 = 0)".
            if (command.syntax.isEmpty())
                command.syntax = command.name + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
        }

        // Nameless entries, including array elements that are no objects, pass the checks above
        // and are dropped here without a problem.
        if (!command.name.isEmpty())
            out->append(command);
    }
    return true;
}

// An unreadable file gives an empty string and a problem, so the module still loads, without this
// text.
QString StdlibLoader::readRuntimeSource(const QString &path, QStringList *problems)
{
    return readText(path, problems);
}

// Joins the files in the order listed, then the module's own source: entries a.h and b.cpp end up
// as a.h, b.cpp, runtime.cpp. The order matters because later text may use what earlier text
// declares.
void StdlibLoader::inlineRuntimePrepend(const QString &modulePath, ModuleInfo *module, QStringList *problems)
{
    if (module->runtimePrepend.isEmpty())
        return;
    const QString moduleFolder = QDir::cleanPath(modulePath) + QLatin1Char('/');
    QString collected;
    for (const QString &entry : qAsConst(module->runtimePrepend)) {
        // The files belong to the module: an entry may not reach outside its folder.
        const QString filePath = QDir::cleanPath(modulePath + QLatin1Char('/') + entry);
        // The first test catches ".." in the entry: "../x.h" in /lib/zip cleans to /lib/x.h. The
        // second catches links, and only for a file that exists, so that a missing one is reported
        // by readText as unreadable rather than as outside.
        if (!filePath.startsWith(moduleFolder) || (QFileInfo::exists(filePath) && !liesInside(filePath, modulePath))) {
            const QString problem =
                QStringLiteral("StdlibLoader: runtimePrepend entry outside the module folder skipped: %1 in %2")
                    .arg(entry, modulePath);
            qWarning("%s", qUtf8Printable(problem));
            addProblem(problems, problem);
            continue;
        }
        QString text = readText(filePath, problems);
        if (text.isEmpty())
            continue;
        for (const PrependFix &fix : prependFixes()) {
            const bool matches = std::any_of(fix.endings.cbegin(), fix.endings.cend(), [&entry](const QString &e) {
                return entry.endsWith(e, Qt::CaseInsensitive);
            });
            if (matches) {
                // Removes each match of the pattern; text without a match is left as it was.
                text.remove(fix.pattern);
                break;
            }
        }
        // The line breaks keep the last line of one file from running into the first line of the
        // next when a file does not end in a newline.
        collected += text + QStringLiteral("\n\n");
    }
    module->runtimeCode = collected + module->runtimeCode;
}

// applicationDirPath() needs an application object, so without one the answer is empty, which
// callers read as "no library folder".
QString StdlibLoader::defaultRootPath()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() + QStringLiteral("/stdlib") : QString();
}

// False when the resource cannot be opened or its data is not accepted; the data is read only
// after a successful open.
bool StdlibLoader::readCompiledBuiltinCommands(BuiltinCommandTable *table)
{
    QFile file(QStringLiteral(":/checktable/library_commands.bin"));
    return file.open(QIODevice::ReadOnly) && BuiltinCommandTable::fromData(file.readAll(), table);
}

// Looks at the default root alone: a root given to loadAll() or a module added by hand does not
// change the answer. In strict mode the answer is false without a look at the disk.
bool StdlibLoader::builtinModulesOnly()
{
    if (isStrictStdlibJson())
        return false;
    const QString root = defaultRootPath();
    return root.isEmpty() || !QDir(root).exists();
}

// The match is exact, so "True", "on" or " 1" do not count as strict.
bool StdlibLoader::isStrictValue(const QString &value)
{
    static const QStringList values{QStringLiteral("1"), QStringLiteral("true"), QStringLiteral("TRUE"),
                                    QStringLiteral("yes"), QStringLiteral("YES")};
    return values.contains(value);
}

// The variable is read on the first call and the answer kept, so changing it later in the run has
// no effect and all files are read under the same mode.
bool StdlibLoader::isStrictStdlibJson()
{
    static const bool strict = isStrictValue(qEnvironmentVariable("NPP_STRICT_STDLIB_JSON"));
    return strict;
}

// Becomes true with the first full load only; loadBuiltinModules() and addModule() publish tables
// without setting it.
bool StdlibLoader::isLoaded() const
{
    return m_loaded.load(std::memory_order_acquire);
}

QString StdlibLoader::rootPath() const
{
    return tables().rootPath;
}

// The reference belongs to the table set current at the time of the call. It stays valid after a
// reload but does not show the new modules; call again for those.
const QMap<QString, ModuleInfo> &StdlibLoader::modules() const
{
    return tables().modules;
}

const QMap<QString, StdlibCommandInfo> &StdlibLoader::commands() const
{
    return tables().commands;
}

const QMap<QString, QString> &StdlibLoader::bindings() const
{
    return tables().bindings;
}

// Ordered by command name, since the values come out of a QMap in key order, not in module or file
// order.
QList<StdlibCommandInfo> StdlibLoader::allCommands() const
{
    return tables().commands.values();
}

// An unknown name gives a default record with empty fields; hasCommand() tells whether the name
// exists.
StdlibCommandInfo StdlibLoader::command(const QString &name) const
{
    return tables().commands.value(name);
}

bool StdlibLoader::hasCommand(const QString &name) const
{
    return tables().commands.contains(name);
}

// Empty for an unknown name. A known command has at least its implicit "NQ_" binding.
QString StdlibLoader::cppFunctionFor(const QString &name) const
{
    return tables().bindings.value(name);
}

QList<StdlibCommandInfo> StdlibLoader::topLevelCommands() const
{
    // One reference for both loops: calling tables() twice could pair the modules of one load with
    // the commands of another.
    const Tables &t = tables();
    QSet<QString> visibleModules;
    for (const ModuleInfo &module : t.modules) {
        if (!module.hidden)
            visibleModules.insert(module.name);
    }
    QList<StdlibCommandInfo> result;
    for (const StdlibCommandInfo &command : t.commands) {
        // Leaves out class members and the commands of hidden modules. Visibility is looked up by
        // the module that declared the command.
        if (command.memberOf.isEmpty() && visibleModules.contains(command.module))
            result.append(command);
    }
    return result;
}

// Scans all commands, hidden modules included, and compares names exactly. An empty className
// would match each command that has no class.
QList<StdlibCommandInfo> StdlibLoader::classMembers(const QString &className) const
{
    QList<StdlibCommandInfo> result;
    for (const StdlibCommandInfo &command : tables().commands) {
        if (command.memberOf == className)
            result.append(command);
    }
    return result;
}

// Classes of hidden modules are included, unlike in topLevelCommands().
QList<StdlibCommandInfo> StdlibLoader::classCommands() const
{
    QList<StdlibCommandInfo> result;
    for (const StdlibCommandInfo &command : tables().commands) {
        if (command.type == QLatin1String("class"))
            result.append(command);
    }
    return result;
}
