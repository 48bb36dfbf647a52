#include "NarvocCommon.h"

#include "CodeGenerator.h"
#include "SourceCheck.h"
#include "StdlibLoader.h"
#include "TextDump.h"

#include <QFileInfo>

#include <cstdio>

// The C++ program a build makes of one file: the file is checked with its folder as the project
// folder, then generated, with the window of the ".nui" file beside it as its main window. A file
// the checks refuse is not generated.
static int runGen(const QStringList &args)
{
    bool json = false;
    QString path;
    QString source;
    if (!readJsonFileArguments(args, "narvoc gen [--json] FILE", &json, &path, &source))
        return ExitUsage;

    StdlibLoader loader;
    const BuiltinCommandTable builtins = shippedBuiltinCommandTable();
    CodeGenerator generator;
    generator.setStdlibLoader(loader);
    generator.setBuiltinCommands(&builtins);
    generator.beginBuild();
    if (!addMainWindow(path, generator))
        return ExitInputErrors;

    ParseHelper helper;
    const SourceCheckResult checked =
        checkSource(helper, loader, builtins, source, QFileInfo(path).absolutePath(), generator.windowComponentNames(),
                    generator.componentTypeNames());
    if (!checked.errors.isEmpty()) {
        for (const Diagnostic &diagnostic : checked.errors + checked.warnings)
            writeError(diagnostic.text);
        return ExitInputErrors;
    }

    loader.ensureLoaded();
    generator.setSourceText(source);
    generator.setClassRegistry(helper.getClassRegistry());
    if (json) {
        const QString cpp = generator.generateProgramSource(checked.root.get());
        const QStringList errors = generator.errors();
        QStringList quoted;
        for (const QString &error : errors)
            quoted.append(TextDump::jsonString(error));
        writeOut(QStringLiteral("{\"cpp\":") + TextDump::jsonString(cpp) + QStringLiteral(",\"errors\":[")
                 + quoted.join(QLatin1Char(',')) + QStringLiteral("]}\n"));
        return errors.isEmpty() ? ExitOk : ExitInputErrors;
    }
    // Written part by part: a window of thousands of controls makes a program of tens of megabytes.
    for (const QByteArray &part : generator.generateProgramBytes(checked.root.get()))
        std::fwrite(part.constData(), 1, size_t(part.size()), stdout);
    const QStringList errors = generator.errors();
    for (const QString &error : errors)
        writeError(error);
    return errors.isEmpty() ? ExitOk : ExitInputErrors;
}

static NarvocRegistration genRegistration{{"gen",
                                           "narvoc gen [--json] FILE   the C++ program of a file (with "
                                           "FILE's .nui as its window); generator errors on stderr",
                                           runGen}};
