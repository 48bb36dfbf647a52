#include "NarvocCommon.h"

#include "StdlibLoader.h"

#include <QFileInfo>

// The runtime section that a build of FILE would carry, followed by the link libraries as a
// comment line, so the output stays a C++ fragment. With --program, the generated program text
// of FILE is searched too, for the modules that only the generator's own calls need.
static int runRuntime(const QStringList &args)
{
    QString sourcePath;
    QString root;
    QString programPath;
    QStringList excluded;
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--exclude") && i + 1 < args.size()) {
            excluded.append(args.at(++i));
        } else if (args.at(i) == QLatin1String("--program") && i + 1 < args.size()) {
            programPath = args.at(++i);
        } else if (sourcePath.isEmpty()) {
            sourcePath = args.at(i);
        } else if (root.isEmpty()) {
            root = args.at(i);
        } else {
            sourcePath.clear();
            break;
        }
    }
    if (sourcePath.isEmpty()) {
        writeError(QStringLiteral("usage: narvoc runtime FILE [STDLIB_DIR] [--exclude MODULE]... [--program CPP]"));
        return ExitUsage;
    }
    if (!root.isEmpty() && !QFileInfo(root).isDir()) {
        writeError(QStringLiteral("narvoc: not a folder: %1").arg(root));
        return ExitUsage;
    }
    QString source;
    if (!readSourceFile(sourcePath, &source))
        return ExitUsage;
    QString program;
    if (!programPath.isEmpty() && !readSourceFile(programPath, &program))
        return ExitUsage;

    StdlibLoader loader;
    loader.loadAll(root);
    const QStringList libraries = loader.linkLibraries(excluded);
    writeOut(loader.assembleRuntime(program, excluded, source)
             + QStringLiteral("// link libraries: ") + libraries.join(QStringLiteral(", ")) + QLatin1Char('\n'));
    return ExitOk;
}

static NarvocRegistration runtimeRegistration{{"runtime",
                                               "narvoc runtime FILE [STDLIB_DIR] [--exclude MODULE]... "
                                               "[--program CPP]  runtime text and link libraries for FILE",
                                               runRuntime}};
