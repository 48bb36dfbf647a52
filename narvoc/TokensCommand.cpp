#include "NarvocCommon.h"

#include "TextDump.h"

static int runTokens(const QStringList &args)
{
    if (args.size() != 1) {
        writeError(QStringLiteral("usage: narvoc tokens FILE"));
        return ExitUsage;
    }
    QString source;
    if (!readSourceFile(args.first(), &source))
        return ExitUsage;
    writeOut(TextDump::tokenStream(source));
    return ExitOk;
}

static NarvocRegistration registration{
    {"tokens", "narvoc tokens FILE         the token stream, one token per line", runTokens}};
