/*
 * Registers a command that writes what mangleIdentifier makes of its single argument to stdout,
 * and answers any other argument count with the usage line.
 */
#include "NarvocCommon.h"

#include "CodeText.h"

static int runMangle(const QStringList &args)
{
    if (args.size() != 1) {
        writeError(QStringLiteral("usage: narvoc mangle TEXT"));
        return ExitUsage;
    }
    writeOut(mangleIdentifier(args.first()) + QLatin1Char('\n'));
    return ExitOk;
}

static NarvocRegistration mangleRegistration{
    {"mangle", "narvoc mangle TEXT         the C++ identifier the generator makes of TEXT", runMangle}};
