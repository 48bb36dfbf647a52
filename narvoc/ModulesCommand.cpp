/*
 * Lists the library modules that StdlibLoader loads, from the folder given as argument or with an
 * empty root when there is none. The text is collected first and written in one go, with tabs
 * between the fields.
 */
#include "NarvocCommon.h"

#include "StdlibLoader.h"

#include <QFileInfo>

// One line per loaded module: name, number of commands its file declared, where it came from,
// and its display name; then the totals.
static int runModules(const QStringList &args)
{
    if (args.size() > 1) {
        writeError(QStringLiteral("usage: narvoc modules [STDLIB_DIR]"));
        return ExitUsage;
    }
    // Without an argument, value(0) gives an empty string, which skips the folder test and goes to
    // loadAll as it is.
    const QString root = args.value(0);
    if (!root.isEmpty() && !QFileInfo(root).isDir()) {
        writeError(QStringLiteral("narvoc: not a folder: %1").arg(root));
        return ExitUsage;
    }
    StdlibLoader loader;
    loader.loadAll(root);

    QString text;
    for (const ModuleInfo &module : loader.modules()) {
        QString origin = module.builtin ? QStringLiteral("builtin") : QStringLiteral("folder");
        if (module.hidden)
            origin += QStringLiteral(" hidden");
        text += QStringLiteral("%1\t%2 commands\t%3\t%4\n")
                    .arg(module.name)
                    .arg(module.commandNames.size())
                    .arg(origin, module.displayName);
    }
    // The command total is the size of the loader's own command list, not a sum of the counts
    // printed above.
    text += QStringLiteral("%1 modules, %2 commands\n").arg(loader.modules().size()).arg(loader.commands().size());
    writeOut(text);
    return ExitOk;
}

static NarvocRegistration modulesRegistration{
    {"modules", "narvoc modules [STDLIB_DIR]  the loaded library modules and their command counts",
     runModules}};
