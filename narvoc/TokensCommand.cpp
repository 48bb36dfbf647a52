/*
 * Registers a command that reads its one file argument and writes the token stream TextDump makes
 * of it.
 */
#include "NarvocCommon.h"

#include "TextDump.h"

static int runTokens(const QStringList &args)
{
    QString source;
    if (!readOnlyFileArgument(args, "narvoc tokens FILE", &source))
        return ExitUsage;
    writeOut(TextDump::tokenStream(source));
    return ExitOk;
}

static NarvocRegistration tokensRegistration{
    {"tokens", "narvoc tokens FILE         the token stream, one token per line", runTokens}};
