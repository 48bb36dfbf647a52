// narvoc: the compiler libraries from the command line, for tests, benchmarks and reviewers.
#include "NarvocCommon.h"

#include <QCoreApplication>

static void printUsage()
{
    QString text = QStringLiteral("usage: narvoc COMMAND [ARGS]\ncommands:");
    for (const NarvocCommand &command : narvocCommands())
        text += QStringLiteral("\n  ") + QString::fromUtf8(command.usage);
    writeError(text);
}

int main(int argc, char *argv[])
{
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
