// check_tables LIST.json COMMANDS.bin LIBRARY.bin: writes the tables the semantic checks read as
// compact bytes (BuiltinCommandTable::toData), made by the same reading code programs use:
// COMMANDS.bin the checks' table of a built-in command list, LIBRARY.bin the name and syntax of
// every command of the built-in library modules compiled into this tool.
#include "BuiltinCommandCatalogue.h"
#include "BuiltinCommandTable.h"
#include "StdlibLoader.h"

#include <QSaveFile>
#include <QString>

#include <cstdio>

namespace {

bool writeTable(const char *path, const BuiltinCommandTable &table)
{
    QSaveFile out(QString::fromLocal8Bit(path));
    if (out.open(QIODevice::WriteOnly) && out.write(table.toData()) >= 0 && out.commit())
        return true;
    std::fprintf(stderr, "check_tables: cannot write %s: %s\n", path, qPrintable(out.errorString()));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fputs("usage: check_tables LIST.json COMMANDS.bin LIBRARY.bin\n", stderr);
        return 2;
    }
    const BuiltinCommandCatalogue catalogue = BuiltinCommandCatalogue::fromFile(QString::fromLocal8Bit(argv[1]));
    if (!catalogue.isRead()) {
        std::fprintf(stderr, "check_tables: cannot read %s: %s\n", argv[1], qPrintable(catalogue.errorString()));
        return 1;
    }
    StdlibLoader loader;
    const StdlibLoadResult loaded = loader.loadBuiltinModules();
    if (!loaded.ok()) {
        std::fprintf(stderr, "check_tables: %s\n", qPrintable(loaded.problems.join(QLatin1Char('\n'))));
        return 1;
    }
    BuiltinCommandTable library;
    for (const StdlibCommandInfo &command : loader.commands())
        library.insert(command.name, command.syntax);
    return writeTable(argv[2], catalogue.checkTable()) && writeTable(argv[3], library) ? 0 : 1;
}
