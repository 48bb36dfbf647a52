#pragma once

#include "BuiltinCommandTable.h"
#include "CompilerRecords.h"
#include "Lexer.h"
#include "Parser.h"
#include "SplitUnits.h"
#include "ToolchainDriver.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class CodeGenerator;
class ParseHelper;
class QLockFile;
class QTimer;
class StdlibLoader;

// The folder that holds the build folders (one per platform and configuration) of a file built
// without a project: "NQ_IDE_Build/<stem>-<hash of the full path>" in the user's private build
// folder. Empty when there is no private build folder.
QString loneFileBuildRoot(const QString &sourceFile);

// The build object. It lives on the compile thread and is driven only through its slots and
// invokable methods (invoked by name, queued) and its signals. It receives one build as a
// CompilerBuildRequest, runs the front end, the checks and the generator, prepares and writes the
// C++ program into the build folder and hands it to the tool-chain driver of the request.
//
// While a driver runs, the thread serves queued invocations about once per second; during a build
// only stop() acts. A nested build is refused without any change, the setters refuse with an
// output line, and a shutdown request ends the tool processes and deletes the object once the
// build has unwound.
class Compiler : public QObject
{
    Q_OBJECT

public:
    // The stack of the compile thread (and of any thread that runs a build): deep syntax trees
    // are walked recursively.
    static constexpr unsigned ThreadStackSize = 32u * 1024u * 1024u;

    // Uses loader, which must outlive the Compiler; without one the Compiler owns its own.
    explicit Compiler(StdlibLoader *loader = nullptr);
    ~Compiler() override;

    // Set before the object moves to the compile thread. The helper may be null; the Compiler
    // deletes it only on shutdown.
    void setParseHelper(ParseHelper *helper) { m_parseHelper = helper; }
    // The checks' table of the built-in commands; the shipped list when none is set.
    void setBuiltinCommands(const BuiltinCommandTable &table);
    // The drivers of the two tool chains; a build whose tool chain has none stops after writing
    // the main C++ file and says so.
    void setMinGWDriver(std::unique_ptr<ToolchainDriver> driver);
    void setMsvcDriver(std::unique_ptr<ToolchainDriver> driver);

    QString buildConfig() const;
    void setUiBackend(const QString &backend);

    // The values of the current build, formed from the fields.
    QString buildPlatform() const;       // "x86" or "x64"
    QString buildConfiguration() const;  // "debug" or "release"
    QString buildFolder() const;
    QString executablePath() const;
    QString mainCppFileName() const;
    QString generatedSourcePath() const { return m_generatedSourcePath; }
    QStringList errors() const { return m_errors; }
    QStringList warnings() const { return m_warnings; }
    QString jsEngineRoot() const { return m_jsEngineRoot; }
    bool jsEngineFromSources() const { return m_jsEngineFromSources; }

    // The semantic checks of the front end over a parsed tree; errors returned, warnings filled.
    DiagnosticList runSemanticChecks(const Parser::ASTNode *root, DiagnosticList *warnings);
    // False when a function is defined inside another one (reported).
    bool checkNestedFunction(const Parser::ASTNode *node, bool insideFunction);
    // Reports event functions whose window or component the build does not have.
    void checkEventHandlerTargets(const Parser::ASTNode *node);
    // Reports a second event function of the same window, component and event as an earlier one,
    // whether each names the window or not; the program would run only one of them.
    void checkDuplicateEventHandlers(const Parser::ASTNode *root);
    QMap<QString, QSet<QString>> eventHandlerWindows(QString *mainWindow) const;
    // Whether folder holds a usable JavaScript engine (QuickJS or Duktape); records it as the
    // root of this build.
    bool isJsEngineRoot(const QString &folder);

signals:
    void compileStarted();
    void compileRetryCleanup();
    void compileProgress(int percent, const QString &message);
    void compileFinished(bool success, const QString &output, bool isCppBuildFailure = false);
    void compileError(int line, const QString &error);
    void compileErrorWithFile(const QString &file, int line, const QString &error);
    void compileWarning(const QString &file, int line, const QString &warning);
    // Every error and warning of a build as its record, told in the terms of its own file: emitted
    // with each compileError, compileErrorWithFile and compileWarning, after it.
    void compileDiagnostic(const Diagnostic &diagnostic);
    void compileOutput(const QString &output);
    void compileOutputWithStyle(const QString &text, int style);
    void runStarted();
    void runFinished(int exitCode);
    void runOutput(const QString &output);
    void debugOutput(const QString &output);

public slots:
    void applyBuildAndCompile(const CompilerBuildRequest &request);
    CompilerFastSkipSnapshot slotPeekFastSkipSnapshot();
    void slotSetTargetPlatform(const QString &platform);
    void slotSetBuildConfig(const QString &cfg);
    void slotSetDebugMode(bool on);
    void slotSetDebugBreakpoints(const CompilerDebugBreakpointsMap &breakpoints);
    void slotShutdownDestroy();

public:
    Q_INVOKABLE bool compile(const QString &sourceFile);
    // Ends the tool processes of a build and the running program.
    Q_INVOKABLE void stop();
    // Thread-safe: ends every tool process of a running build within a moment. The GUI thread
    // calls it before its blocking call of slotShutdownDestroy, which is served only between
    // tool waits.
    void requestAbort() { m_abortRequested = true; }
    // Starts the program of the last build: runStarted once it has started, debugOutput,
    // runFinished; when there is no program or it cannot start here, only a debugOutput that
    // says why and runFinished(-1).
    Q_INVOKABLE bool run();
    // Deletes the outputs and intermediate files of earlier builds.
    Q_INVOKABLE void clean();
    QString lastExePath() const { return m_lastExePath; }
    bool isRunning() const { return m_running; }

    // Deletes every file directly in folder; returns how many were deleted.
    static int removeFilesIn(const QString &folder);

private slots:
    void onRunProcessOutput();
    void onRunProcessFinished(int exitCode, QProcess::ExitStatus status);
    void onRunWatchTick();

private:
    class DriverReporter;
    enum class Outcome { Built, Skipped, Failed, ToolchainFailed };

    Outcome runBuild(const QString &sourceFile);
    QString gatherSource(const QString &sourceFile);
    void writeTraceFile(const QString &extra, bool append);
    Parser::ASTNode *parse(const QString &source, DiagnosticList *errors);
    ClassRegistryMap classRegistry();
    bool checkQuotes(const QString &source);
    bool checkBuildFolder();
    bool isBuildFileName(const QString &name) const;
    bool lockBuildFolder();
    // The lock of a build folder, waited for as long as another build holds it; null, with why,
    // when it cannot be had or the wait was stopped.
    std::unique_ptr<QLockFile> waitForFolderLock(const QString &folder, QString *problem);
    // The lone file (or, untitled, the merged text's file) whose build folder this is.
    QString loneSource() const { return m_mainSourcePath.isEmpty() ? m_sourceFile : m_mainSourcePath; }
    bool prepareProgramText(const QString &source);
    bool chooseJsEngineRoot();
    bool hasJsImportLibrary() const;
    bool writeMainFile(const QString &text);
    bool splitBuildWanted() const;
    bool writeSplitUnits(const QString &text, const SplitProgram &cut, int pchPrefix, bool withoutStreams);
    void cleanUpBuildFolder(bool pchUsed);
    void copySkinFiles();
    Outcome runDriver(const QString &mainFile);

    // The build caches: the keys of what was built, compared before parsing and after generating.
    QString currentInputsKey() const;
    bool skipUnchangedSource(const QString &source);
    bool skipUnchangedGeneratedCode(const QString &generatedHash);
    void rememberBuild(const QString &generatedHash);
    void clearBuildKeys();

    // A build refuses what would change it midway; true when the request was refused.
    bool refusedDuringBuild(const QString &what);
    void destroyNow();

    // A problem about a line of the merged source (0: none), told where that line comes from.
    void addError(const QString &text, int mergedLine);
    void report(const Diagnostic &found);
    // A problem already told in its file's terms: listed, and emitted as its signals.
    void reportPlaced(const Diagnostic &told);

    Lexer *m_lexer = nullptr;
    Parser *m_parser = nullptr;
    ParseHelper *m_parseHelper = nullptr;
    CodeGenerator *m_generator = nullptr;
    std::unique_ptr<StdlibLoader> m_ownLoader;
    StdlibLoader *m_loader = nullptr;
    std::unique_ptr<BuiltinCommandTable> m_builtins;
    std::unique_ptr<ToolchainDriver> m_minGWDriver;
    std::unique_ptr<ToolchainDriver> m_msvcDriver;
    ToolchainDriver *m_activeDriver = nullptr;
    std::atomic<bool> m_abortRequested{false};

    QList<NQ::DesignComponent> m_mainWindowComponents;
    QList<CompilerWindowBuildSpec> m_windows;
    QString m_exactCodeKey;
    QString m_normalizedCodeKey;
    QString m_inputsKey;
    // The keys of the build in progress.
    QString m_currentExactKey;
    QString m_currentNormalizedKey;
    QString m_skipMessage;
    QString m_sourceText;
    QString m_generatedCode;
    QString m_runtimeText;
    QString m_lastExePath;
    QStringList m_errors;
    QStringList m_warnings;
    bool m_building = false;
    bool m_shutdownRequested = false;
    QString m_mainSourcePath;
    SourceLineMap m_lineMap;
    QList<NQ::FileProblem> m_refusedFiles;
    std::unique_ptr<QLockFile> m_buildLock;
    // A build followed by a run keeps its folder's lock until the program has started, so that no
    // other build replaces the program in between.
    bool m_runAfterBuild = false;
    std::unique_ptr<QLockFile> m_programLock;
    QString m_lastExeFingerprint;  // of the program this Compiler built or reused
    QString m_sourceFile;
    bool m_lockWaitStopped = false;
    // A run waits, for its folder or for the program's host, serving queued calls meanwhile.
    bool m_runWaiting = false;
    QString m_cachedLexSource;
    QList<Lexer::Token> m_cachedTokens;
    bool m_chineseError = true;
    QString m_projectPath;
    QString m_uiBackend;
    // The row of m_uiBackend, asked of the table once per build request.
    const NQ::WindowKindTraits *m_windowKind = &NQ::windowKindTraits(NQ::WindowKind::Standard);
    bool m_useBeautification = false;
    int m_beautificationScheme = 3;
    QString m_projectName;
    QString m_quickjsRoot;
    bool m_usesJsEngine = false;
    QString m_jsEngineRoot;
    bool m_jsEngineFromSources = false;
    bool m_useMinGW = false;
    bool m_staticLink = false;
    QString m_targetPlatform;
    QString m_buildConfig;
    bool m_sourceProtection = false;
    QString m_generatedSourcePath;
    bool m_debugMode = false;
    bool m_lastBuiltDebugMode = false;
    CompilerDebugBreakpointsMap m_debugBreakpoints;
    QString m_toolchainNotice;
    // The split build: its unit files (empty when the program is one file), the whole program
    // text for a retry as one file, and the prototypes of the user's functions.
    QStringList m_splitUnits;
    QString m_wholeProgramText;
    QString m_functionPrototypes;
    QString m_precompiledHeader;
    QString m_frameworkHeader;  // see ToolchainJob::frameworkHeader
    QStringList m_frameworkHeaderUnits;
    QString m_leanFrameworkHeader;  // see ToolchainJob::leanFrameworkHeader
    QStringList m_leanHeaderUnits;
    // While set, the driver's errors are kept here instead of reported: a split build that fails
    // is retried as one file, whose messages are the ones that count.
    bool m_holdDriverErrors = false;
    bool m_driverStopped = false;
    bool m_driverTimedOut = false;
    QStringList m_heldDriverErrors;
    QProcess *m_runProcess = nullptr;
    QTimer *m_runWatchTimer = nullptr;
    bool m_running = false;
    bool m_runPrinted = false;
};
