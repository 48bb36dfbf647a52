// narvoc: the compiler libraries from the command line, for tests, benchmarks and reviewers.
#include "NarvocCommon.h"

#include <QCoreApplication>

#ifdef __GLIBC__
#include <malloc.h>
#endif

static void printUsage()
{
    QString text = QStringLiteral("usage: narvoc COMMAND [ARGS]\ncommands:");
    for (const NarvocCommand &command : narvocCommands())
        text += QStringLiteral("\n  ") + QString::fromUtf8(command.usage);
    writeError(text);
}

int main(int argc, char *argv[])
{
#ifdef __GLIBC__
    // A build makes and drops texts of hundreds of kilobytes again and again; memory handed back
    // to the system faults anew when it is taken again (some 600 faults of a one-line build). A
    // run of narvoc is short: what it freed stays with it.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);
#endif
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        printUsage();
        return ExitUsage;
    }
    const QString name = args.takeFirst();
    for (const NarvocCommand &command : narvocCommands()) {
        if (name == QLatin1String(command.name))
            return command.run(args);
    }
    writeError(QStringLiteral("narvoc: unknown command '%1'").arg(name));
    printUsage();
    return ExitUsage;
}
