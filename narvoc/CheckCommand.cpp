#include "NarvocCommon.h"

#include "ProjectSources.h"

#include "BuiltinCommandTable.h"
#include "SemanticChecker.h"
#include "SourceCheck.h"
#include "StdlibLoader.h"

#include <QFileInfo>

static int runCheck(const QStringList &args)
{
    bool json = false;
    QString path;
    QString source;
    if (!readJsonFileArguments(args, "narvoc check [--json] FILE", &json, &path, &source))
        return ExitUsage;

    const BuiltinCommandTable builtins = shippedBuiltinCommandTable();
    StdlibLoader loader;
    // The designed controls of the window beside the file are names of the program, as in a build.
    QMap<QString, QSet<QString>> windowComponentNames;
    QMap<QString, QString> componentTypeNames;
    if (!designedWindowNames(path, &windowComponentNames, &componentTypeNames))
        return ExitInputErrors;
    // The library modules need not be loaded for their commands' syntax: the build compiled it in.
    BuiltinCommandTable compiledLibrary;
    const bool libraryCompiled = StdlibLoader::readCompiledBuiltinCommands(&compiledLibrary);
    ParseHelper helper;
    // The class files of the file's project are checked with it, as a project build merges them:
    // their classes are known in full, not only by name.
    const NQ::MergedProjectSources merged = NQ::withClassFiles(path, source);
    // The merged text is all that is read from here on.
    source.clear();
    const SourceCheckResult result = checkSource(helper, loader, builtins, merged.sourceText, QFileInfo(path).absolutePath(),
                                                 windowComponentNames, componentTypeNames,
                                                 libraryCompiled ? &compiledLibrary : nullptr);
    // Each record told in its own file's terms; the text lists name a file other than the one
    // checked in front of the message.
    DiagnosticList diagnostics;
    const auto inTheirFiles = [&](const DiagnosticList &found) {
        QStringList told;
        for (const Diagnostic &diagnostic : found) {
            const Diagnostic placed = placedInItsFile(diagnostic, merged.lineMap, merged.mainSourcePath);
            diagnostics.append(placed);
            told.append(placed.file == merged.mainSourcePath
                            ? placed.text
                            : QFileInfo(placed.file).fileName() + QStringLiteral(": ") + placed.text);
        }
        return told;
    };
    const QStringList errors = inTheirFiles(result.errors);
    const QStringList warnings = inTheirFiles(result.warnings);

    if (json) {
        writeOut(semanticCheckJson(errors, warnings, diagnostics));
    } else {
        const QStringList lines = errors + warnings;
        if (!lines.isEmpty())
            writeOut(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }
    exitWithoutTeardown(errors.isEmpty() ? ExitOk : ExitInputErrors);
}

static NarvocRegistration checkRegistration{
    {"check", "narvoc check [--json] FILE parse and check; errors then warnings, one per line", runCheck}};
