// builtin_check_table LIST.json OUT.bin: writes the checks' table of a built-in command list as
// compact bytes (BuiltinCommandTable::toData), read the way programs read the list itself.
#include "BuiltinCommandCatalogue.h"
#include "BuiltinCommandTable.h"

#include <QSaveFile>
#include <QString>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs("usage: builtin_check_table LIST.json OUT.bin\n", stderr);
        return 2;
    }
    const QString listPath = QString::fromLocal8Bit(argv[1]);
    const BuiltinCommandCatalogue catalogue = BuiltinCommandCatalogue::fromFile(listPath);
    if (!catalogue.isRead()) {
        std::fprintf(stderr, "builtin_check_table: cannot read %s: %s\n", argv[1], qPrintable(catalogue.errorString()));
        return 1;
    }
    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(catalogue.checkTable().toData()) < 0 || !out.commit()) {
        std::fprintf(stderr, "builtin_check_table: cannot write %s: %s\n", argv[2], qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
