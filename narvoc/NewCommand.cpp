#include "NarvocCommon.h"

#include "ProjectCreation.h"
#include "ProjectTemplates.h"
#include "WindowKind.h"

#include <QDir>

namespace {

const char *const newUsage =
    "usage: narvoc new DIR NAME [--kind gui|empty|console|single] [--backend win32|nqwin|nqui|wxwidgets] "
    "[--platform x64|x86]";

// The kinds a new project may have: every kind the table names.
QStringList backendTexts()
{
    QStringList texts;
    for (const NQ::WindowKindTraits *kind : NQ::windowKinds()) {
        if (kind->kind != NQ::WindowKind::Other)
            texts.append(QString::fromUtf8(kind->text));
    }
    return texts;
}

struct NewOptions
{
    QString location;
    QString name;
    QString kind = QStringLiteral("gui");
    QString backend;
    QString platform;
};

// False, after the usage line on stderr, for arguments that do not form a command.
bool parseNewArguments(const QStringList &args, NewOptions *options)
{
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        QString *value = nullptr;
        QStringList allowed;
        if (arg == QLatin1String("--kind")) {
            value = &options->kind;
            allowed = QStringList{"gui", "empty", "console", "single"};
        } else if (arg == QLatin1String("--backend")) {
            value = &options->backend;
            allowed = backendTexts();
        } else if (arg == QLatin1String("--platform")) {
            value = &options->platform;
            allowed = QStringList{"x64", "x86"};
        } else if (arg.startsWith(QLatin1String("--"))) {
            writeError(QStringLiteral("narvoc new: unknown option %1").arg(arg));
            writeError(QString::fromUtf8(newUsage));
            return false;
        }
        if (!value) {
            positional.append(arg);
            continue;
        }
        if (i + 1 >= args.size() || !allowed.contains(args.at(i + 1))) {
            writeError(QStringLiteral("narvoc new: %1 takes one of %2").arg(arg, allowed.join(QLatin1Char('|'))));
            return false;
        }
        *value = args.at(++i);
    }
    if (positional.size() != 2) {
        writeError(QString::fromUtf8(newUsage));
        return false;
    }
    options->location = positional.at(0);
    options->name = positional.at(1);
    // Only a window program chooses its back end, and a single file has no project to carry one.
    if (!options->backend.isEmpty() && options->kind != QLatin1String("gui")) {
        writeError(QStringLiteral("narvoc new: --backend applies to gui projects only"));
        return false;
    }
    if (!options->platform.isEmpty() && options->kind == QLatin1String("single")) {
        writeError(QStringLiteral("narvoc new: --platform does not apply to a single file"));
        return false;
    }
    return true;
}

// The record the new-project dialog gives: an empty or console project has the standard back end,
// and DuiLib and wxWidgets programs are built for x64 only. A console project gets no main window
// (createProjectFiles), so that it builds as a program without windows that runs its 主函数.
NQ::ProjectInfo newProjectRecord(const NewOptions &options)
{
    NQ::ProjectInfo info;
    info.name = options.name;
    info.projectDir = options.location + QLatin1Char('/') + options.name;
    info.targetPlatform = options.platform.isEmpty() ? QStringLiteral("x64") : options.platform;
    info.uiBackend = options.backend;
    NQ::applyNewProjectSettings(&info);
    return info;
}

int createSingleFile(const NewOptions &options)
{
    if (!NQ::isSafeFileBaseName(options.name)) {
        writeError(QStringLiteral("narvoc new: invalid file name: %1").arg(options.name));
        return ExitInputErrors;
    }
    if (!QDir().mkpath(options.location)) {
        writeError(QStringLiteral("narvoc new: cannot create %1").arg(options.location));
        return ExitInputErrors;
    }
    const QString path = QDir(options.location).absoluteFilePath(options.name + QStringLiteral(".nq"));
    QString error;
    if (!NQ::writeNewTextFile(path, NQ::singleFileTemplate(), &error)) {
        writeError(QStringLiteral("narvoc new: ") + error);
        return ExitInputErrors;
    }
    writeOut(path + QLatin1Char('\n'));
    return ExitOk;
}

} // namespace

// A new project as the new-project command makes it: the folder DIR/NAME with its folders, source
// templates, main window and project file, or for the single-file kind the program DIR/NAME.nq.
// Prints the path of the project file (or of the single file). Nothing that exists is overwritten.
static int runNew(const QStringList &args)
{
    NewOptions options;
    if (!parseNewArguments(args, &options))
        return ExitUsage;
    if (options.kind == QLatin1String("single"))
        return createSingleFile(options);
    NQ::ProjectInfo info = newProjectRecord(options);
    QString error;
    if (!NQ::createProjectFiles(&info, &error, options.kind != QLatin1String("console"))) {
        writeError(QStringLiteral("narvoc new: ") + error);
        return ExitInputErrors;
    }
    writeOut(NQ::projectFilePath(info) + QLatin1Char('\n'));
    return ExitOk;
}

static NarvocRegistration newRegistration{
    {"new",
     "narvoc new DIR NAME [--kind gui|empty|console|single] [--backend win32|nqwin|nqui|wxwidgets] "
     "[--platform x64|x86]   a new project in DIR/NAME (or the single file DIR/NAME.nq)",
     runNew}};
