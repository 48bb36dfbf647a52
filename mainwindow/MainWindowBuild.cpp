// The first half of the build road: the save pass, the request a build posts to the compile
// thread, and the commands that drive the Compiler (run, debug, stop, clean, rebuild).
#include "MainWindow.h"

#include "CodeEditor.h"
#include "Compiler.h"
#include "DesignBuildRecords.h"
#include "DesignCanvas.h"
#include "DesignDocuments.h"
#include "DuilibDesignCanvas.h"
#include "NQWinDesignCanvas.h"
#include "OutputPanel.h"
#include "PrivateBuildFolder.h"
#include "ProjectBuildRequest.h"
#include "ProjectCreation.h"
#include "ProjectFiles.h"
#include "ProjectManager.h"
#include "ProjectSources.h"
#include "SaveTrace.h"
#include "SettingsKeys.h"
#include "StdlibLoader.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLockFile>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

// Turns a build, run or debug command into one CompilerBuildRequest and posts it to the Compiler
// through queued calls. onRun and onDebug set the debug mode, the breakpoints and
// m_runAfterCompile, then join onBuild, which saves, assembles the request, writes the merged text
// to the window's scratch folder and posts. m_isBuilding, m_isRunning and m_runAfterCompile carry
// the state between commands, so an exit that abandons a build has to put them and the actions
// back. Posts run in the order they were sent, which is why settings go out before the compile and
// a clean before a rebuild.
QString MainWindow::defaultCompilerName()
{
    return NQ::Settings::hostDefaultCompiler();
}

QString MainWindow::breakpointMapToText(const CompilerDebugBreakpointsMap &breakpoints)
{
    // QMap iterates its paths in ascending order already.
    QString text;
    for (auto entry = breakpoints.cbegin(); entry != breakpoints.cend(); ++entry) {
        // A copy is sorted, since the map is const and its lists may hold lines in the order they
        // were set.
        QList<int> lines = entry.value();
        std::sort(lines.begin(), lines.end());
        text += entry.key() + QLatin1Char('|');
        for (int line : qAsConst(lines))
            text += QString::number(line) + QLatin1Char(',');
        text += QLatin1Char(';');
    }
    return text;
}

// Returns this window's own folder for build files, made on first use and kept for later builds.
// An empty string means there is no private root or the folder could not be made, and callers must
// test for it.
QString MainWindow::buildScratchFolder()
{
    // Built again when it has gone (pruned, or removed by hand) since the last build.
    if (m_buildScratch && QFileInfo(m_buildScratch->path()).isDir())
        return m_buildScratch->path();
    // The lock goes before the folder because its file lies inside: releasing it first lets the
    // old QTemporaryDir remove its directory whole.
    m_buildScratchLock.reset();
    m_buildScratch.reset();
    const QString root = privateBuildRoot();
    if (root.isEmpty())
        return QString();
    // Qt replaces the XXXXXX with random characters, so two windows under the same root get
    // different folders.
    auto folder = std::make_unique<QTemporaryDir>(root + QStringLiteral("/window-XXXXXX"));
    if (!folder->isValid())
        return QString();
    m_buildScratch = std::move(folder);
    m_buildScratchLock = std::make_unique<QLockFile>(m_buildScratch->path() + QStringLiteral("/build.lock"));
    // A timeout of 0 makes the attempt return at once instead of holding up the window.
    m_buildScratchLock->tryLock(0);
    return m_buildScratch->path();
}

// Asking for the path can create the scratch folder, as buildScratchFolder works on demand.
QString MainWindow::runTracePath()
{
    const QString folder = buildScratchFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/nq_run_trace.txt");
}

// Opens, appends and closes for each line, so the steps already reached are on disk if a later one
// hangs or crashes. With no folder or an unopenable file the line is dropped, and the build goes
// on.
void MainWindow::writeRunTrace(const char *text)
{
    const QString path = runTracePath();
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    QTextStream stream(&file);
    stream << text << "\n";
    stream.flush();
}

// Calls a Compiler slot by name through its event queue. True means the call was queued, not that
// it has run or succeeded. False comes either from a null compiler, which leaves the state alone,
// or from a refused call, such as a name or argument type that matches no slot, which resets the
// state as below.
bool MainWindow::postToCompiler(const char *method, QGenericArgument argument)
{
    if (!m_compiler)
        return false;
    if (QMetaObject::invokeMethod(m_compiler, method, Qt::QueuedConnection, argument))
        return true;
    // A post that did not go out would leave the window waiting for a build that never ends.
    m_isBuilding = false;
    m_isRunning = false;
    m_runAfterCompile = false;
    setBuildActionsEnabled(true);
    if (m_stopAction)
        m_stopAction->setEnabled(false);
    if (m_outputPanel)
        m_outputPanel->appendError(QStringLiteral("内部错误: 无法向编译线程发送请求 %1").arg(QLatin1String(method)));
    return false;
}

// The stop action is not in this list: it is wanted while a program runs, when these three are
// off, so callers switch it themselves.
void MainWindow::setBuildActionsEnabled(bool enabled)
{
    for (QAction *action : {m_buildAction, m_runAction, m_debugAction}) {
        if (action)
            action->setEnabled(enabled);
    }
}

// Writes the modified editors that have a path, in tab order, and stops at the first failure.
// Files written before it stay saved. failedPath must not be null and is set on failure alone;
// untitled editors are passed over.
bool MainWindow::saveModifiedEditorsForBuild(QString *failedPath)
{
    if (!m_editorTabs)
        return true;
    for (int index = 0; index < m_editorTabs->count(); ++index) {
        auto *editor = qobject_cast<CodeEditor *>(m_editorTabs->widget(index));
        if (!editor || !editor->document()->isModified() || editor->filePath().isEmpty())
            continue;
        // The file gets the text the editor shows once the line is left, as a save gives it.
        editor->normalizeOwedLines();
        QString error;
        if (!NQ::writeTextFile(editor->filePath(), editor->toPlainText(), &error)) {
            *failedPath = editor->filePath();
            reportUnsavedFile(editor->filePath(), error);
            return false;
        }
        // Marked after the write has succeeded, so a file that could not be written still counts
        // as modified and is tried again at the next save.
        editor->markSaved();
        const QString tabText = m_editorTabs->tabText(index);
        // One leading star is the modified mark: "*main.nc" becomes "main.nc", and a title without
        // it is left as it is.
        if (tabText.startsWith(QLatin1Char('*')))
            m_editorTabs->setTabText(index, tabText.mid(1));
    }
    return true;
}

// For callers that do not need to know which file failed; the answer and the path are dropped.
void MainWindow::saveAllFilesBeforeBuild()
{
    QString failed;
    saveAllFilesBeforeBuildChecked(&failed);
}

// Saves in a fixed order: pending property edits, code editors, then designs and project file.
// False leaves the path of the file that failed in failedPath, and the caller must then give up
// the build.
bool MainWindow::saveAllFilesBeforeBuildChecked(QString *failedPath)
{
    if (!m_editorTabs)
        return true;
    NQ::startSaveTraceSession();
    NQ::writeSaveTrace("saveAllFilesBeforeBuild: enter");
    // Values still being typed in the property panel have to reach the design first, or the save
    // below would write the design without them.
    commitNqwinPropertyPanelEdits();
    NQ::writeSaveTrace("saveAllFilesBeforeBuild: after commit");
    if (!saveModifiedEditorsForBuild(failedPath)) {
        NQ::writeSaveTrace("saveAllFilesBeforeBuild: a code file could not be written");
        return false;
    }
    // Without a project the code editors are all there is to write here.
    if (m_projectManager->hasProject()) {
        // The designs and the project file, in the order of the build's row; the first that
        // cannot be written stops the build.
        const DesignDocuments::Saved saved = m_documents->save(DesignDocuments::Step::SaveBeforeBuild, QString(), true);
        if (saved.failed()) {
            *failedPath = saved.failedPath;
            NQ::writeSaveTrace("saveAllFilesBeforeBuild: a design or the project file could not be written");
            return false;
        }
    }
    // Reached after every step has succeeded; the failing exits above return earlier and keep the
    // window marked as modified.
    m_isModified = false;
    updateWindowTitle();
    NQ::writeSaveTrace("saveAllFilesBeforeBuild: leave");
    return true;
}

// Runs on the window's side up to the post and returns before the compile is done. After a
// successful post m_isBuilding stays true, which turns away further builds until the compile's end
// is handled.
void MainWindow::onBuild()
{
    writeRunTrace("onBuild: enter");
    if (m_isBuilding) {
        writeRunTrace("onBuild: blocked (building)");
        return;
    }
    // A plain build may arrive while a program runs; onRun, onDebug and onRebuild return earlier
    // in that case. The stop is queued ahead of the compile posted below, so the Compiler handles
    // it first.
    if (m_isRunning) {
        writeRunTrace("onBuild: stopping previous run");
        postToCompiler("stop");
        m_isRunning = false;
    }
    if (!m_compiler || !m_outputPanel)
        return;
    if (!m_projectManager) {
        m_outputPanel->appendError(QStringLiteral("内部错误: 项目管理器未初始化"));
        return;
    }
    // Set before the saves, because a failing save shows a box and a second build command could
    // arrive while it is open. From here on, each early return has to undo both lines.
    m_isBuilding = true;
    setBuildActionsEnabled(false);

    const bool hasProject = m_projectManager->hasProject();
    m_outputPanel->clearAll();
    m_outputPanel->appendOutput(QStringLiteral("开始编译..."));
    m_outputPanel->appendOutput(QStringLiteral("项目路径: %1").arg(m_projectManager->projectDir()));
    m_outputPanel->appendOutput(QStringLiteral("是否有项目: %1").arg(hasProject ? QStringLiteral("是") : QStringLiteral("否")));
    m_outputPanel->appendOutput(QStringLiteral("保存项目文件..."));

    // A build that cannot save what the user sees would compile the old text on disk. The save
    // that failed said why in its box; the output and the status bar say the build stopped.
    const auto refuseUnsaved = [this](const QString &path) {
        // Clearing m_runAfterCompile as well keeps a refused run from turning the next plain build
        // into a run.
        m_isBuilding = false;
        m_runAfterCompile = false;
        setBuildActionsEnabled(true);
        m_outputPanel->compileOutput()->appendColoredLine(
            QStringLiteral("无法保存文件: %1").arg(QDir::toNativeSeparators(path)), compileErrorColour());
        m_outputDock->show();
        m_outputDock->raise();
        m_outputPanel->tabWidget()->setCurrentWidget(m_outputPanel->compileOutput());
        // An older passing message would cover the label for its seconds.
        statusBar()->clearMessage();
        if (m_statusLabel)
            m_statusLabel->setText(QStringLiteral("无法保存 %1，未编译").arg(QFileInfo(path).fileName()));
    };
    QString failedPath;
    writeRunTrace("onBuild: before saveAllFilesBeforeBuild");
    if (!saveAllFilesBeforeBuildChecked(&failedPath)) {
        refuseUnsaved(failedPath);
        return;
    }
    writeRunTrace("onBuild: after saveAllFilesBeforeBuild");

    // The window files, the merged sources and the project's fields, as narvoc assembles them.
    writeRunTrace("onBuild: before hasProject branch");
    // Fields that a branch does not fill keep their defaults: without a project, projectPath stays
    // empty and is shown as "(空)" further down.
    CompilerBuildRequest request;
    if (hasProject) {
        // The first pass wrote the editors before the designs. An editor modified again since then
        // is written here, before the sources are assembled; if there is none, this pass writes
        // nothing.
        if (!saveModifiedEditorsForBuild(&failedPath)) {
            refuseUnsaved(failedPath);
            return;
        }
        const NQ::ProjectInfo project = m_projectManager->currentProject();
        const ProjectBuildAssembly assembly =
            assembleProjectBuild(project, DesignBuild::openMainWindowRecords(project, currentDesign()));
        // Messages from the assembly are shown before the compile is posted, so they stand above
        // the Compiler's own output.
        for (const QString &line : assembly.outputLines)
            m_outputPanel->appendOutput(line);
        request = assembly.request;
        writeRunTrace("onBuild: after project window files");
    } else {
        writeRunTrace("onBuild: no project, single-file branch");
        if (!saveModifiedEditorsForBuild(&failedPath)) {
            refuseUnsaved(failedPath);
            return;
        }
        request.components = DesignBuild::formDesignerComponents(m_designCanvas);
        writeRunTrace("onBuild: no project, set compiler defaults");
        request.uiBackend = NQ::windowKindText(NQ::WindowKind::Standard);
        // With no code editor in front, sourceText stays empty and the build still goes on with
        // the designer's components.
        if (CodeEditor *editor = currentEditor()) {
            const QString text = editor->toPlainText();
            // An untitled text has no folder to look for class files in, so it builds alone, with
            // no main source path and no line map.
            if (editor->filePath().isEmpty()) {
                request.sourceText = text;
            } else {
                // The class files beside it build with it, as narvoc builds a lone file.
                const NQ::MergedProjectSources merged = NQ::withClassFiles(editor->filePath(), text);
                request.sourceText = merged.sourceText;
                request.mainSourcePath = merged.mainSourcePath;
                request.lineMap = merged.lineMap;
            }
        }
    }

    // Read afresh at each build, so a changed option counts from the next one. These four values
    // overwrite whatever the project assembly put in the same fields.
    const QSettings settings(NQ::Settings::organisation(), NQ::Settings::application());
    request.chineseError = NQ::Settings::read(settings, NQ::Settings::chineseError).toBool();
    request.defaultCompiler = NQ::Settings::read(settings, NQ::Settings::defaultCompiler).toString();
    request.staticLink = NQ::Settings::read(settings, NQ::Settings::staticLink).toBool();
    request.buildConfig = NQ::Settings::read(settings, NQ::Settings::buildConfig).toString();
    // The platform chosen in the window wins over the one in the request. With no selection the
    // request's own value stays, and an empty result falls back to x64.
    if (m_platformCombo && m_platformCombo->currentIndex() >= 0)
        request.targetPlatform = m_platformCombo->currentData(Qt::UserRole).toString();
    if (request.targetPlatform.isEmpty())
        request.targetPlatform = QStringLiteral("x64");
    // For display: the request carries both names, and the project's compiler is shown ahead of
    // the default when it has one.
    const QString shownCompiler = request.projectCompiler.isEmpty() ? request.defaultCompiler : request.projectCompiler;

    writeRunTrace("onBuild: before invoke compile");
    const QString shownPath = request.projectPath.isEmpty() ? QStringLiteral("(空)") : request.projectPath;
    m_outputPanel->appendOutput(QStringLiteral("[调试] 编译器收到的项目路径: %1").arg(shownPath));
    // The configuration fills %1 in both places: Release with platform X64 reads "[Release]" and
    // "build/x64/Release".
    m_outputPanel->appendOutput(QStringLiteral("构建配置: [%1]（输出目录: build/%2/%1）")
                                    .arg(request.buildConfig, request.targetPlatform.toLower()));
    m_outputPanel->appendOutput(QStringLiteral("★★★ 调用编译函数，m_projectPath=%1 ★★★").arg(shownPath));

    // A JavaScript engine shipped two levels above the program.
    const QString shipped = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../.."));
    // The path still holds its "../.." here, and canonicalFilePath resolves it: a program in
    // D:/tool/bin/release gives D:/tool. Without the quickjs_2 entry the root is left as it was.
    if (QFileInfo::exists(shipped + QStringLiteral("/quickjs_2")))
        request.quickjsRoot = QFileInfo(shipped).canonicalFilePath();
    m_outputPanel->appendOutput(QStringLiteral("编译器: %1").arg(shownCompiler));

    // The merged text goes to a folder of this window's own: neither another environment nor
    // another user can replace it between the write and the Compiler's read.
    writeRunTrace("onBuild: open temp file");
    const QString folder = buildScratchFolder();
    const QString temporary = folder.isEmpty() ? QString() : folder + QStringLiteral("/nq_temp.nc");
    QString writeError;
    // A missing folder and a failed write end the same way: the state is put back and nothing is
    // posted, so the Compiler cannot pick up text from an earlier build.
    if (temporary.isEmpty() || !NQ::writeTextFile(temporary, request.sourceText, &writeError)) {
        m_isBuilding = false;
        m_runAfterCompile = false;
        setBuildActionsEnabled(true);
        m_outputPanel->compileOutput()->appendColoredLine(QStringLiteral("无法创建临时文件"),
                                                          compileErrorColour());
        return;
    }
    if (!m_stdlibLoader->isLoaded())
        m_stdlibLoader->loadAll(QString());
    // The Compiler gets the merged text through this temporary file, while mainSourcePath and
    // lineMap tie it to the user's own sources.
    request.sourceFile = temporary;
    // The flag is copied into the request, so changing m_runAfterCompile after the post does not
    // alter a build already queued.
    request.runAfterBuild = m_runAfterCompile;
    m_lastMainSourcePath = request.mainSourcePath;
    postToCompiler("applyBuildAndCompile", Q_ARG(CompilerBuildRequest, request));
}

// A run is a build with m_runAfterCompile set and debugging switched off; the program is started
// after the compile, not from here.
void MainWindow::onRun()
{
    m_timingActive = true;
    m_timingIsDebug = false;
    m_runClickTimer.start();
    // An invalid timer marks that no compile has been timed yet for this click.
    m_compileTimer.invalidate();
    const QString trace = runTracePath();
    // The trace is appended to, so the old one is removed to make the file begin with this run.
    if (!trace.isEmpty())
        QFile::remove(trace);
    writeRunTrace("onRun: enter");
    if (!m_compiler || !m_outputPanel) {
        writeRunTrace("onRun: exit null compiler or outputPanel");
        return;
    }
    writeRunTrace("onRun: check building/running");
    if (m_isBuilding || m_isRunning) {
        m_outputPanel->appendOutput(m_isBuilding ? QStringLiteral("正在编译中，请等待...")
                                                 : QStringLiteral("程序正在运行中..."));
        writeRunTrace("onRun: blocked (building or running)");
        return;
    }
    // Has to be set before onBuild, which copies it into the request. If a post below is refused,
    // postToCompiler clears it again.
    m_runAfterCompile = true;
    // Queued before the compile, so settings left by an earlier debug session do not reach this
    // build. If the first post fails, the second is not tried.
    if (!postToCompiler("slotSetDebugMode", Q_ARG(bool, false))
        || !postToCompiler("slotSetDebugBreakpoints", Q_ARG(CompilerDebugBreakpointsMap, CompilerDebugBreakpointsMap())))
        return;
    writeRunTrace("onRun: calling onBuild");
    onBuild();
    writeRunTrace("onRun: onBuild returned");
}

// Takes one of three roads: without breakpoints it becomes a normal run, with nothing changed
// since the last debug build it starts the existing program, and otherwise it builds in debug
// mode.
void MainWindow::onDebug()
{
    if (!m_compiler || !m_outputPanel || m_isBuilding || m_isRunning)
        return;
    m_timingActive = true;
    m_timingIsDebug = true;
    m_runClickTimer.start();
    m_compileTimer.invalidate();

    CompilerDebugBreakpointsMap breakpoints;
    // Gathers unsaved changes from the window, the designers and, in the loop, the editors; a
    // single one rules out skipping the compile.
    bool dirty = m_isModified || DesignBuild::designersModified(designs());
    for (int index = 0; index < m_editorTabs->count(); ++index) {
        auto *editor = qobject_cast<CodeEditor *>(m_editorTabs->widget(index));
        if (!editor)
            continue;
        dirty = dirty || editor->document()->isModified();
        if (!editor->breakpoints().isEmpty())
            breakpoints.insert(editor->filePath(), editor->breakpoints());
    }
    if (breakpoints.isEmpty()) {
        m_outputPanel->appendOutput(QStringLiteral("⚡ 调试模式：未设置断点，将以普通模式运行"));
        m_outputPanel->appendOutput(QStringLiteral("💡 提示：在代码编辑器左侧行号区域点击即可设置断点"));
        if (!postToCompiler("slotSetDebugMode", Q_ARG(bool, false))
            || !postToCompiler("slotSetDebugBreakpoints", Q_ARG(CompilerDebugBreakpointsMap, breakpoints)))
            return;
        // onRun sets the timing again, this time as a normal run.
        onRun();
        return;
    }

    // The key is the breakpoint text itself: a hash of it could let two different sets match.
    const QString key = breakpointMapToText(breakpoints);
    CompilerFastSkipSnapshot snapshot;
    // Waits for the Compiler's thread to answer, as the decision needs the values now. The
    // Compiler must live in another thread: a blocking call into the same one would deadlock.
    const bool answered = QMetaObject::invokeMethod(m_compiler, "slotPeekFastSkipSnapshot", Qt::BlockingQueuedConnection,
                                                    Q_RETURN_ARG(CompilerFastSkipSnapshot, snapshot));
    const bool fast = answered && !snapshot.lastExePath.isEmpty() && QFile::exists(snapshot.lastExePath)
                      && snapshot.debugMode && snapshot.lastBuiltDebugMode && !dirty
                      && !m_lastBuiltBreakpointsKey.isEmpty() && m_lastBuiltBreakpointsKey == key;
    if (fast) {
        m_outputPanel->appendOutput(QStringLiteral("无修改且断点未变化，跳过编译，直接调试运行..."));
        m_outputPanel->appendOutput(QStringLiteral("[性能] 调试命中快速路径：跳过编译"));
        // This road does not pass through onBuild, so the running state and the actions are set
        // here.
        m_isRunning = true;
        setBuildActionsEnabled(false);
        if (m_stopAction)
            m_stopAction->setEnabled(true);
        postToCompiler("run");
        return;
    }
    // Counts lines, not files: two files with 2 and 3 breakpoints give 5.
    int total = 0;
    for (const QList<int> &lines : breakpoints)
        total += lines.size();
    m_outputPanel->appendOutput(QStringLiteral("🔴 调试模式启动，共 %1 个断点：").arg(total));
    for (auto entry = breakpoints.cbegin(); entry != breakpoints.cend(); ++entry) {
        QStringList lines;
        for (int line : entry.value())
            lines.append(QString::number(line));
        m_outputPanel->appendOutput(QStringLiteral("   📄 %1 → 行 %2")
                                        .arg(QFileInfo(entry.key()).fileName(), lines.join(QStringLiteral(", "))));
    }
    if (!postToCompiler("slotSetDebugMode", Q_ARG(bool, true))
        || !postToCompiler("slotSetDebugBreakpoints", Q_ARG(CompilerDebugBreakpointsMap, breakpoints)))
        return;
    // Kept as pending because the build has not succeeded yet. The fast road compares
    // m_lastBuiltBreakpointsKey, so a failed build does not pass for one made with these
    // breakpoints.
    m_pendingBreakpointsKey = key;
    m_runAfterCompile = true;
    onBuild();
}

// Resets the window at once without waiting for the Compiler to confirm the stop. Does nothing
// when no program is running.
void MainWindow::onStopRun()
{
    if (!m_isRunning)
        return;
    postToCompiler("stop");
    m_isRunning = false;
    m_runAfterCompile = false;
    setBuildActionsEnabled(true);
    if (m_stopAction)
        m_stopAction->setEnabled(false);
    if (m_outputPanel)
        m_outputPanel->appendOutput(QStringLiteral("已停止运行"));
}

void MainWindow::onClean()
{
    if (m_isBuilding)
        return;
    // With the built-breakpoints key empty, onDebug cannot take its fast road, so the next debug
    // start compiles again.
    m_lastBuiltBreakpointsKey.clear();
    m_pendingBreakpointsKey.clear();
    if (m_statusLabel)
        m_statusLabel->setText(QStringLiteral("清理中..."));
    if (m_outputPanel)
        m_outputPanel->appendOutput(QStringLiteral("开始清理 build 目录（x86/x64，debug/release）..."));
    postToCompiler("clean");
}

// The clean is queued first and the compile after it, so the Compiler empties the build folder
// before it builds. onClean leaves m_isBuilding alone, and so onBuild is not turned away.
void MainWindow::onRebuild()
{
    if (m_isBuilding || m_isRunning)
        return;
    onClean();
    onBuild();
}
