#include "NarvocCommon.h"

#include "CodeGenerator.h"
#include "SourceCheck.h"
#include "StdlibLoader.h"
#include "TextDump.h"

#include <QFileInfo>

// The C++ program a build makes of one file without designed windows: the file is checked with
// its folder as the project folder, then generated. A file the checks refuse is not generated.
static int runGen(const QStringList &args)
{
    bool json = false;
    QString path;
    QString source;
    if (!readJsonFileArguments(args, "narvoc gen [--json] FILE", &json, &path, &source))
        return ExitUsage;

    const BuiltinCommandTable builtins = shippedBuiltinCommandTable();
    StdlibLoader loader;
    ParseHelper helper;
    const SourceCheckResult checked =
        checkSource(helper, loader, builtins, source, QFileInfo(path).absolutePath());
    if (!checked.errors.isEmpty()) {
        for (const QString &line : checked.errors + checked.warnings)
            writeError(line);
        return ExitInputErrors;
    }

    loader.ensureLoaded();
    CodeGenerator generator;
    generator.setStdlibLoader(loader);
    generator.beginBuild();
    generator.setSourceText(source);
    generator.setMainWindowComponents({});
    generator.setClassRegistry(helper.getClassRegistry());
    const QString cpp = generator.generateProgramSource(checked.root.get());
    const QStringList errors = generator.errors();

    if (json) {
        QStringList quoted;
        for (const QString &error : errors)
            quoted.append(TextDump::jsonString(error));
        writeOut(QStringLiteral("{\"cpp\":") + TextDump::jsonString(cpp) + QStringLiteral(",\"errors\":[")
                 + quoted.join(QLatin1Char(',')) + QStringLiteral("]}\n"));
    } else {
        writeOut(cpp);
        for (const QString &error : errors)
            writeError(error);
    }
    return errors.isEmpty() ? ExitOk : ExitInputErrors;
}

static NarvocRegistration registration{
    {"gen", "narvoc gen [--json] FILE   the C++ program of a file; generator errors on stderr", runGen}};
