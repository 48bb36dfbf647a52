#include "NarvocCommon.h"

#include "Compiler.h"
#include "CompilerSetup.h"
#include "ParseHelper.h"
#include "ProcessLifetime.h"
#include "ProgramHost.h"
#include "ProjectBuildRequest.h"
#include "ProjectSources.h"
#include "TextDump.h"
#include "WindowRename.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <memory>

namespace {

const char usage[] = "narvoc build FILE|PROJECT.nqproj|FOLDER [--platform x64|x86] [--config release|debug] [--json]   "
                     "runs a build headless: progress, messages with file and line, result";
const char runUsage[] = "narvoc run FILE|PROJECT.nqproj|FOLDER [--platform x64|x86] [--config release|debug]   "
                        "builds, then runs the program: its output, and its exit status as narvoc's";

struct BuildArguments
{
    QString path;
    QString platform;  // empty: the project's, else x64
    QString configuration = QStringLiteral("release");
    bool json = false;
};

bool parseArguments(const QStringList &args, BuildArguments *parsed)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--json")) {
            parsed->json = true;
        } else if (arg == QLatin1String("--platform") && i + 1 < args.size()) {
            parsed->platform = args.at(++i);
        } else if (arg == QLatin1String("--config") && i + 1 < args.size()) {
            parsed->configuration = args.at(++i);
        } else if (!arg.startsWith(QLatin1String("--")) && parsed->path.isEmpty()) {
            parsed->path = arg;
        } else {
            return false;
        }
    }
    const bool platformKnown = parsed->platform.isEmpty() || parsed->platform == QLatin1String("x64")
                               || parsed->platform == QLatin1String("x86");
    const bool configurationKnown =
        parsed->configuration == QLatin1String("release") || parsed->configuration == QLatin1String("debug");
    return !parsed->path.isEmpty() && platformKnown && configurationKnown;
}

QString location(const QString &file, int line)
{
    if (file.isEmpty())
        return line > 0 ? QStringLiteral("%1: ").arg(line) : QString();
    return line > 0 ? QStringLiteral("%1:%2: ").arg(QDir::toNativeSeparators(file)).arg(line)
                    : QDir::toNativeSeparators(file) + QStringLiteral(": ");
}

QString jsonMessage(const char *kind, const QString &file, int line, const QString &text)
{
    return QStringLiteral("{\"kind\":\"%1\",\"file\":%2,\"line\":%3,\"text\":%4}")
        .arg(QLatin1String(kind), TextDump::jsonString(file), QString::number(line), TextDump::jsonString(text));
}

// The project file a target names: the target itself when it is a ".nqproj" file, the one project
// file of a folder; empty for a source file or a folder without one. False when a folder holds
// several, which would make the choice a guess.
bool projectFileOf(const QFileInfo &target, QString *projectFile)
{
    if (!target.isDir()) {
        if (target.suffix().compare(QLatin1String("nqproj"), Qt::CaseInsensitive) == 0)
            *projectFile = target.absoluteFilePath();
        return true;
    }
    const QStringList files = QDir(target.absoluteFilePath()).entryList({QStringLiteral("*.nqproj")}, QDir::Files);
    if (files.size() > 1) {
        writeError(QStringLiteral("narvoc: %1 holds several project files: %2")
                       .arg(target.filePath(), files.join(QStringLiteral(", "))));
        return false;
    }
    if (files.size() == 1)
        *projectFile = QDir(target.absoluteFilePath()).filePath(files.first());
    return true;
}

} // namespace

// Whether the program shows a window: it has designed windows, or a source without a 主函数 that
// would run instead (a folder's sources are merged by the build and not looked at here).
static bool showsWindow(const CompilerBuildRequest &request)
{
    if (!request.components.isEmpty() || !request.windows.isEmpty())
        return true;
    if (request.sourceText.isEmpty())
        return false;
    ParseHelper helper;
    const std::unique_ptr<Parser::ASTNode> root(helper.parseSource(request.sourceText));
    if (!root)
        return true;
    for (const Parser::ASTNode *child : root->children) {
        if (child && child->type == Parser::FunctionDecl && child->value.trimmed() == QStringLiteral("主函数"))
            return false;
    }
    return true;
}

// A build of a file (without project), a project (its project file, or a folder holding one) or a
// folder of sources, run by the Compiler on its own thread as the environment runs it, with the
// MinGW tool chain. A project builds as the environment builds it: its sources merged with a line
// map, every window file read. A file's window is the ".nui" file beside it, a folder's windows
// its ".nui" files (readFolderWindows). With run, a built program is then run; its output goes to
// stdout and its exit status becomes narvoc's.
static int buildAndMaybeRun(const QStringList &args, bool run)
{
    BuildArguments parsed;
    if (!parseArguments(args, &parsed) || (run && parsed.json)) {
        writeError(QStringLiteral("usage: ") + QString::fromUtf8(run ? runUsage : usage));
        return ExitUsage;
    }
    const QFileInfo target(parsed.path);
    if (!target.exists()) {
        writeError(QStringLiteral("narvoc: cannot read %1: no such file or folder").arg(parsed.path));
        return ExitUsage;
    }

    QString projectFile;
    if (!projectFileOf(target, &projectFile))
        return ExitUsage;

    CompilerBuildRequest request;
    QStringList assemblyLines;
    QString projectPlatform;
    if (!projectFile.isEmpty()) {
        // A window rename that a stop left part way is completed first, as opening the project does.
        QString unfinished;
        if (!NQ::completeWindowRename(QFileInfo(projectFile).absolutePath(), &unfinished)) {
            writeError(QStringLiteral("narvoc: %1").arg(unfinished));
            return ExitUsage;
        }
        NQ::ProjectInfo project;
        NQ::ProjectFileError error = NQ::ProjectFileError::None;
        if (!NQ::readProjectFile(projectFile, &project, &error)) {
            writeError(QStringLiteral("narvoc: cannot read %1: %2")
                           .arg(projectFile, error == NQ::ProjectFileError::CannotOpen ? QStringLiteral("cannot open the file")
                                             : error == NQ::ProjectFileError::NotUtf8
                                                 ? QStringLiteral("the file holds a NUL or bytes that are no UTF-8")
                                                 : QStringLiteral("no project file (a JSON object)")));
            return ExitUsage;
        }
        // Files added beside the record count, as opening the project would list them; the
        // record on disk is left as it is.
        NQ::scanProjectFolder(&project);
        ProjectBuildAssembly assembly = assembleProjectBuild(project);
        request = assembly.request;
        assemblyLines = assembly.outputLines;
        projectPlatform = project.targetPlatform;
    }
    request.defaultCompiler = QStringLiteral("MinGW");
    request.targetPlatform = !parsed.platform.isEmpty() ? parsed.platform
                             : projectPlatform == QLatin1String("x86") ? QStringLiteral("x86")
                                                                        : QStringLiteral("x64");
    request.buildConfig = parsed.configuration;
    request.runAfterBuild = run;
    if (projectFile.isEmpty() && target.isDir()) {
        request.hasProject = true;
        request.projectPath = target.absoluteFilePath();
        request.projectName = target.fileName();
        if (!readFolderWindows(request.projectPath, &request.windows))
            return ExitUsage;
    } else if (projectFile.isEmpty()) {
        QString text;
        if (!readSourceFile(parsed.path, &text))
            return ExitUsage;
        // The class files beside it are built with it, as `narvoc check` checks them.
        const NQ::MergedProjectSources merged = NQ::withClassFiles(target.absoluteFilePath(), text);
        request.sourceFile = target.absoluteFilePath();
        request.sourceText = merged.sourceText;
        request.mainSourcePath = merged.mainSourcePath;
        request.lineMap = merged.lineMap;
        QString uiFile;
        if (!readMainWindow(parsed.path, &request.components, &uiFile))
            return ExitUsage;
    }

    // A window program run without a display would wait for ever for a window nobody sees.
    if (run && !programHostHasDisplay() && showsWindow(request)) {
        writeError(QStringLiteral("narvoc: 窗口程序需要图形显示才能运行（未设置 DISPLAY）"));
        return ExitUsage;
    }

    QThread thread;
    thread.setStackSize(Compiler::ThreadStackSize);
    auto *compiler = new Compiler;
    setUpCompiler(*compiler, shippedBuiltinCommandTable());
    auto *helper = new ParseHelper;
    compiler->setParseHelper(helper);
    helper->moveToThread(&thread);
    compiler->moveToThread(&thread);

    QStringList progress;
    QStringList messages;
    QStringList outputs;
    bool success = false;
    QString result;
    QObject receiver;  // lives on this thread, so every signal arrives here queued
    QObject::connect(compiler, &Compiler::compileProgress, &receiver, [&](int percent, const QString &message) {
        progress.append(QStringLiteral("{\"percent\":%1,\"text\":%2}").arg(percent).arg(TextDump::jsonString(message)));
        // A run keeps stdout for the program.
        if (run)
            writeError(QStringLiteral("[%1%] %2").arg(percent).arg(message));
        else if (!parsed.json)
            writeOut(QStringLiteral("[%1%] %2\n").arg(percent).arg(message));
    });
    const auto output = [&](const QString &text) {
        outputs.append(TextDump::jsonString(text));
        if (run)
            writeError(text);
        else if (!parsed.json)
            writeOut(text + QLatin1Char('\n'));
    };
    for (const QString &line : qAsConst(assemblyLines))
        output(line);
    QObject::connect(compiler, &Compiler::compileOutput, &receiver, output);
    const auto error = [&](const QString &file, int line, const QString &text) {
        messages.append(jsonMessage("error", file, line, text));
        if (!parsed.json)
            writeError(location(file, line) + text);
    };
    QObject::connect(compiler, &Compiler::compileErrorWithFile, &receiver, error);
    QObject::connect(compiler, &Compiler::compileError, &receiver,
                     [&](int line, const QString &text) { error(QString(), line, text); });
    QObject::connect(compiler, &Compiler::compileWarning, &receiver, [&](const QString &file, int line, const QString &text) {
        messages.append(jsonMessage("warning", file, line, text));
        if (!parsed.json)
            writeError(location(file, line) + text);
    });
    int programExit = -1;
    QObject::connect(compiler, &Compiler::compileFinished, &receiver,
                     [&](bool succeeded, const QString &output) {
                         success = succeeded;
                         result = output;
                         if (run && succeeded)
                             QMetaObject::invokeMethod(compiler, "run", Qt::QueuedConnection);
                         else
                             QCoreApplication::quit();
                     });
    bool programStarted = false;
    bool programPrinted = false;
    QObject::connect(compiler, &Compiler::runStarted, &receiver, [&] { programStarted = true; });
    QObject::connect(compiler, &Compiler::debugOutput, &receiver, [&](const QString &text) {
        programPrinted = programPrinted || (programStarted && !text.isEmpty());
        if (run)
            writeOut(text);
    });
    QObject::connect(compiler, &Compiler::runFinished, &receiver, [&](int exitCode) {
        programExit = exitCode;
        QCoreApplication::quit();
    });

    // Asked to end (Ctrl+C, kill, a closed terminal, `timeout`), narvoc ends the build's tools and
    // the program it started as its own end does, and then ends as asked.
    ProcessLifetime::quitOnEndRequests(ProcessLifetime::Interrupt | ProcessLifetime::Terminate | ProcessLifetime::HangUp);
    thread.start();
    QMetaObject::invokeMethod(compiler, "applyBuildAndCompile", Qt::QueuedConnection,
                              Q_ARG(CompilerBuildRequest, request));
    QCoreApplication::exec();
    QMetaObject::invokeMethod(compiler, "slotShutdownDestroy", Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    ProcessLifetime::endAsRequested();
    // The signals the build sent before its end are all delivered by now.
    QCoreApplication::sendPostedEvents(&receiver);

    if (run) {
        if (!success) {
            writeError(QStringLiteral("失败"));
            return ExitInputErrors;
        }
        if (programExit < 0) {
            writeError(QStringLiteral("程序未能正常运行结束"));
            return ExitInputErrors;
        }
        // A program that ends having printed nothing is said to have ended, so that output lost
        // on the way (a program ended by Wine before its first line) never passes unseen.
        if (!programPrinted)
            writeError(QStringLiteral("程序已结束（退出码 %1），没有输出").arg(programExit));
        return programExit;
    }
    if (parsed.json) {
        writeOut(QStringLiteral("{\"success\":%1,\"result\":%2,\"progress\":[%3],\"output\":[%4],\"messages\":[%5]}\n")
                     .arg(success ? QStringLiteral("true") : QStringLiteral("false"), TextDump::jsonString(result),
                          progress.join(QLatin1Char(',')), outputs.join(QLatin1Char(',')),
                          messages.join(QLatin1Char(','))));
    } else {
        // A failure's messages went to stderr as they came.
        writeOut((success ? result : QStringLiteral("失败")) + QLatin1Char('\n'));
    }
    return success ? ExitOk : ExitInputErrors;
}

static int runBuild(const QStringList &args)
{
    return buildAndMaybeRun(args, false);
}

static int runRun(const QStringList &args)
{
    return buildAndMaybeRun(args, true);
}

static NarvocRegistration buildRegistration{{"build", usage, runBuild}};
static NarvocRegistration runRegistration{{"run", runUsage, runRun}};
