// The second half of the build road: what the window does with the Compiler's reports (progress,
// output, error rows, the end of a build and of the program), the place of an error row, and the
// build settings dialog.
#include "MainWindow.h"

#include "CodeEditor.h"
#include "Compiler.h"
#include "CustomGroupBox.h"
#include "DarkStyle.h"
#include "ErrorListWidget.h"
#include "MainWindowPresenter.h"
#include "OutputPanel.h"
#include "ProjectManager.h"
#include "SettingsKeys.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Both colours are looked up once, while the program's statics are initialised, and stay fixed for
// the whole run. Output lines ask compileLineColour() for each line instead.
const QColor successColour = DarkStyle::colour("outputSuccess");
const QColor noticeColour = DarkStyle::colour("outputNotice");

} // namespace

// Every connection names the window as its context object, so the slots and lambdas run in the
// window's thread even when a signal is emitted from another one, and they are disconnected when
// the window is destroyed. A build passes from onCompileStarted through any diagnostics to
// onCompileFinished; a run then goes from runStarted to runFinished.
void MainWindow::connectCompiler()
{
    connect(m_compiler, &Compiler::compileStarted, this, &MainWindow::onCompileStarted);
    // Rows listed so far are dropped while the build flags stay as they are: the build still
    // counts as running, and its buttons stay disabled.
    connect(m_compiler, &Compiler::compileRetryCleanup, this, [this] {
        if (m_outputPanel)
            m_outputPanel->errorList()->clearAll();
    });
    connect(m_compiler, &Compiler::compileProgress, this, &MainWindow::onCompileProgress);
    connect(m_compiler, &Compiler::compileFinished, this,
            [this](bool success, const QString &output, bool isCppBuildFailure) {
                onCompileFinished(success, output, isCppBuildFailure);
            });
    // Every error and warning of a build comes as its record, already told in its own file's terms.
    connect(m_compiler, &Compiler::compileDiagnostic, this, &MainWindow::showCompileDiagnostic);
    // The program's own lines may come by the thousand: they are drawn in batches. A piece of
    // the program's output ends with its line break, which the line itself stands for.
    const auto output = [this](const QString &text) {
        if (!m_outputPanel)
            return;
        QString line = text;
        // One line break at most is removed, in either form: "a\r\n" and "a\n" both become "a",
        // while "a\n\n" becomes "a\n" and so keeps its empty line.
        if (line.endsWith(QLatin1Char('\n')))
            line.chop(line.endsWith(QLatin1String("\r\n")) ? 2 : 1);
        m_outputPanel->compileOutput()->queueColoredLine(line, compileLineColour());
    };
    connect(m_compiler, &Compiler::compileOutput, this, output);
    connect(m_compiler, &Compiler::debugOutput, this, output);
    connect(m_compiler, &Compiler::runNotice, this, output);
    connect(m_compiler, &Compiler::compileOutputWithStyle, this, &MainWindow::appendStyledOutput);
    // The flag set here tells runFinished that there was a real start, and so an exit code worth
    // showing.
    connect(m_compiler, &Compiler::runStarted, this, [this] {
        m_programStarted = true;
        reportLaunchTime();
    });
    connect(m_compiler, &Compiler::runFinished, this, [this](int exitCode) {
        // A program that never started has no exit to report: the Compiler said why it did not.
        if (m_outputPanel && m_programStarted)
            m_outputPanel->appendOutput(QStringLiteral("程序已退出，退出码: %1").arg(exitCode));
        // The run state is released whether or not the program got started. onCompileFinished
        // disables the build actions before it asks for the run, so a failed start must enable
        // them again too.
        m_programStarted = false;
        m_isRunning = false;
        m_runAfterCompile = false;
        setBuildActionsEnabled(true);
        if (m_stopAction)
            m_stopAction->setEnabled(false);
    });
}

// Style 1 and style 2 have colours of their own; any other number falls back to the ordinary line
// colour. The text joins the same queue as the program's own lines, so the two keep their order.
void MainWindow::appendStyledOutput(const QString &text, int style)
{
    if (!m_outputPanel)
        return;
    const QColor colour = style == 1   ? DarkStyle::colour("outputStyled")
                          : style == 2 ? DarkStyle::colour("outputWarning")
                                       : compileLineColour();
    m_outputPanel->compileOutput()->queueColoredLine(text, colour);
}

// Reads the timer without stopping it. The line is left out when timing is off or the timer was
// never started, as there would be no click to measure from.
void MainWindow::reportLaunchTime()
{
    if (m_timingActive && m_runClickTimer.isValid() && m_outputPanel)
        m_outputPanel->appendOutput(QStringLiteral("[性能] 点击%1到程序启动：%2 ms")
                                        .arg(m_timingIsDebug ? QStringLiteral("调试") : QStringLiteral("运行"))
                                        .arg(m_runClickTimer.elapsed()));
}

// The caller must have checked m_outputPanel, which is used here without a test. The page is
// chosen by its position, so index 2 has to follow any change in the order of the tabs.
void MainWindow::showErrorTab()
{
    m_outputPanel->tabWidget()->setCurrentIndex(2);
    m_outputPanel->errorList()->setFocus();
}

// Puts the window into its building state: the build actions stay disabled until
// onCompileFinished, or until runFinished when a run follows. The rows of the build before are
// cleared first, so that the new diagnostics are counted on their own.
void MainWindow::onCompileStarted()
{
    writeRunTrace("onCompileStarted: enter");
    if (m_timingActive) {
        m_compileTimer.start();
        if (m_outputPanel)
            m_outputPanel->appendOutput(QStringLiteral("[性能] 开始编译计时（%1）")
                                            .arg(m_timingIsDebug ? QStringLiteral("调试") : QStringLiteral("运行")));
    }
    m_isBuilding = true;
    setBuildActionsEnabled(false);
    if (m_statusLabel)
        m_statusLabel->setText(QStringLiteral("编译中..."));
    if (m_outputPanel)
        m_outputPanel->errorList()->clearAll();
    writeRunTrace("onCompileStarted: done");
}

// The status bar has room for the text alone, so the percentage is dropped.
void MainWindow::onCompileProgress(int percent, QString message)
{
    Q_UNUSED(percent)
    if (m_statusLabel)
        m_statusLabel->setText(message);
}

// Ends the building state on both paths. Success may lead straight into a run, in which case the
// build actions stay disabled until runFinished; failure drops the wish to run and enables them at
// once.
void MainWindow::onCompileFinished(bool success, QString output, bool isCppBuildFailure)
{
    writeRunTrace("onCompileFinished: enter");
    writeRunTrace(success ? "onCompileFinished: success=true" : "onCompileFinished: success=false");
    m_isBuilding = false;
    // Lines still waiting in the batch are drawn now, so that they stand above the result line,
    // which is appended directly and not queued.
    if (m_outputPanel)
        m_outputPanel->compileOutput()->flushQueuedLines();
    if (success) {
        if (m_timingActive && m_compileTimer.isValid() && m_outputPanel)
            m_outputPanel->appendOutput(QStringLiteral("[性能] 编译耗时：%1 ms").arg(m_compileTimer.elapsed()));
        // The key of the breakpoints sent with this build counts as built only now that the build
        // has succeeded. With no pending key the last built one stays as it is.
        if (!m_pendingBreakpointsKey.isEmpty()) {
            m_lastBuiltBreakpointsKey = m_pendingBreakpointsKey;
            m_pendingBreakpointsKey.clear();
        }
        writeRunTrace("onCompileFinished: setting status label");
        if (m_statusLabel)
            m_statusLabel->setText(QStringLiteral("编译成功"));
        writeRunTrace("onCompileFinished: appending to output panel");
        if (m_outputPanel) {
            m_outputPanel->compileOutput()->appendColoredLine(QStringLiteral("编译成功！"), successColour);
            m_outputPanel->tabWidget()->setCurrentIndex(0);
        }
        writeRunTrace(m_runAfterCompile ? "onCompileFinished: runAfterCompile=true"
                                        : "onCompileFinished: runAfterCompile=false");
        if (m_runAfterCompile) {
            // The wish is used up before the run is asked for, so a later plain build does not
            // start the program again.
            m_runAfterCompile = false;
            if (m_outputPanel)
                m_outputPanel->appendOutput(QStringLiteral("正在启动程序..."));
            // The running state is set before the request is posted, so that the reset in the
            // runFinished handler comes after it and has the last word.
            m_isRunning = true;
            setBuildActionsEnabled(false);
            if (m_stopAction)
                m_stopAction->setEnabled(true);
            writeRunTrace("onCompileFinished: invoking run");
            postToCompiler("run");
            writeRunTrace("onCompileFinished: run invoked");
        } else {
            setBuildActionsEnabled(true);
        }
        writeRunTrace("onCompileFinished: success path done");
        return;
    }
    if (m_timingActive && m_compileTimer.isValid() && m_outputPanel)
        m_outputPanel->appendOutput(QStringLiteral("[性能] 编译失败，耗时：%1 ms").arg(m_compileTimer.elapsed()));
    // Nothing new was built, so the pending key is dropped and m_lastBuiltBreakpointsKey goes on
    // describing the last successful build.
    m_pendingBreakpointsKey.clear();
    writeRunTrace("onCompileFinished: failure path");
    if (m_statusLabel)
        m_statusLabel->setText(QStringLiteral("编译失败"));
    if (m_outputPanel) {
        OutputTextEdit *text = m_outputPanel->compileOutput();
        // For this kind of failure the rows were added one by one by showCompileDiagnostic, so the
        // raw output is not repeated.
        if (isCppBuildFailure) {
            text->appendColoredLine(QStringLiteral("编译未完成。"), noticeColour);
            text->appendColoredLine(QStringLiteral("请查看底部「错误」标签页中的说明。"), noticeColour);
            // Warnings have a counter of their own: a failed build that listed two warnings and no
            // error still gets this general message, so the error tab is not left without a
            // reason.
            if (m_outputPanel->errorList()->errorCount == 0)
                m_outputPanel->appendError(QStringLiteral("编译失败：未能识别具体错误，请检查工程与 Narvo 语法后再试。"));
        } else {
            text->appendColoredLine(QStringLiteral("编译失败，请检查错误列表"), compileErrorColour());
            // The heading is tied to the text below it: with empty output neither is written.
            if (!output.isEmpty()) {
                m_outputPanel->appendError(QStringLiteral("-------- 错误详情 --------"));
                m_outputPanel->appendError(output);
            }
        }
        showErrorTab();
    }
    m_runAfterCompile = false;
    setBuildActionsEnabled(true);
}

// Adds one row per record and keeps the counters that onCompileFinished reads later. A record
// without a file gets one here, because onErrorItemClicked uses the row's file to find the editor.
void MainWindow::showCompileDiagnostic(const Diagnostic &diagnostic)
{
    if (!m_outputPanel)
        return;
    // Any severity other than Warning is treated as an error, both for the choice of file and for
    // the count.
    const bool warning = diagnostic.severity == Diagnostic::Warning;
    Diagnostic shown = diagnostic;
    // A record without a file is about the build's main source: for an error the one the window
    // sent last (the Compiler's own copy belongs to the compile thread), else the project's.
    if (shown.file.isEmpty() && !warning)
        shown.file = m_lastMainSourcePath;
    // Reached by a warning without a file, and also by an error when m_lastMainSourcePath is
    // empty. Without a project the file stays empty, and a click on the row then goes to the
    // editor in front.
    if (shown.file.isEmpty() && m_projectManager->hasProject())
        shown.file = m_projectManager->projectDir() + QStringLiteral("/source/main.nc");
    // A build's rows name no column: the list goes to a line, and the tool chain's texts know none.
    shown.column = 0;
    ErrorListWidget *list = m_outputPanel->errorList();
    list->addDiagnostic(shown);
    // Both branches name an int member of the list, so the conditional yields the member itself
    // and the increment changes the chosen counter in place. The counts are announced after that,
    // so they include this row.
    ++(warning ? list->warningCount : list->errorCount);
    list->announceCounts();
    // A warning brings the error tab forward too; if the build then succeeds, onCompileFinished
    // goes back to the first tab.
    showErrorTab();
}

// Looks for the editor in three steps: a tab that already holds the file, then the file opened
// from disk, then the editor in front. After that it moves to the line and marks it, together with
// related lines for certain messages.
void MainWindow::onErrorItemClicked(QString file, int line, int column, QString message)
{
    Q_UNUSED(column)
    if (m_centralTabs)
        m_centralTabs->setCurrentIndex(0);
    CodeEditor *target = nullptr;
    if (!file.isEmpty()) {
        QString path = file;
        // A relative path is taken from the project's folder; otherwise QFileInfo would resolve it
        // against the working directory of the process.
        if (m_projectManager->hasProject() && QFileInfo(path).isRelative())
            path = QDir(m_projectManager->projectDir()).absoluteFilePath(path);
        const QString wanted = QFileInfo(path).absoluteFilePath();
        // The search stops at the first matching tab. Both sides are compared as absolute paths,
        // so a row and an editor may spell the same file differently.
        for (int index = 0; index < m_editorTabs->count() && !target; ++index) {
            auto *editor = qobject_cast<CodeEditor *>(m_editorTabs->widget(index));
            if (editor && QFileInfo(editor->filePath()).absoluteFilePath() == wanted) {
                m_editorTabs->setCurrentIndex(index);
                target = editor;
            }
        }
        if (!target && QFileInfo::exists(path) && openFileByPath(path))
            target = currentEditor();
    }
    if (!target)
        target = currentEditor();
    // A row without a line number still brings its file to the front, but the cursor and the marks
    // are left alone.
    if (!target || line <= 0)
        return;
    target->gotoLine(line);
    QSet<int> errorLines;
    // These two messages concern several places at once, so the list is asked for all the lines
    // that belong to them. The texts must stay in step with the wording of the diagnostics, or
    // just the clicked line is marked.
    if (message.contains(QStringLiteral("重复定义")) || message.contains(QStringLiteral("返回值类型应"))) {
        const QList<int> lines = m_outputPanel ? m_outputPanel->errorList()->relatedErrorLines(file, message) : QList<int>();
        if (lines.isEmpty())
            errorLines.insert(line);
        // Lines of zero or less are skipped, and the set merges repeats: 12, 0, 30 and 30 leave 12
        // and 30 marked.
        for (int related : lines) {
            if (related > 0)
                errorLines.insert(related);
        }
    } else {
        errorLines.insert(line);
    }
    target->setErrorLines(errorLines);
    target->highlightCurrentLine();
    target->setFocus();
}

// Settings live in two places: compiler and configuration in the stored application settings,
// compiler and character set in the open project. All of it is written after the dialog was
// accepted, so Cancel changes nothing.
void MainWindow::onBuildSettings()
{
    QSettings stored(NQ::Settings::organisation(), NQ::Settings::application());
    const QString storedCompiler = NQ::Settings::read(stored, NQ::Settings::defaultCompiler).toString();
    const QString storedConfig = NQ::Settings::read(stored, NQ::Settings::buildConfig).toString();
    const bool hasProject = m_projectManager->hasProject();
    const NQ::ProjectInfo project = hasProject ? m_projectManager->currentProject() : NQ::ProjectInfo();

    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("编译设置 - Narvodesk"));
    dialog.setMinimumSize(500, 450);
    auto *layout = new QVBoxLayout(&dialog);

    auto *compilerGroup = CustomGroupBox::dark(QStringLiteral("编译器设置"));
    auto *compilerForm = new QFormLayout(compilerGroup);
    auto *compilerCombo = new QComboBox;
    compilerCombo->setObjectName(QStringLiteral("compilerCombo"));
    compilerCombo->addItems({QStringLiteral("MSVC"), QStringLiteral("MinGW")});
    // The project's own compiler goes before the stored default. The box is not editable, so a
    // name that is not in the list leaves the first entry, MSVC, selected.
    compilerCombo->setCurrentText(hasProject && !project.compiler.isEmpty() ? project.compiler : storedCompiler);
    compilerForm->addRow(QStringLiteral("编译器"), compilerCombo);

    auto *optionsGroup = CustomGroupBox::dark(QStringLiteral("编译选项"));
    auto *optionsLayout = new QVBoxLayout(optionsGroup);
    auto *debugBox = new QCheckBox(QStringLiteral("生成调试信息（Debug 配置，输出到 build/<平台>/debug）"));
    debugBox->setObjectName(QStringLiteral("debugBox"));
    // Case does not matter here: "Debug" and "debug" both tick the box. Any other stored value, an
    // empty one included, leaves it clear and is saved as "release" on OK.
    debugBox->setChecked(storedConfig.toLower() == QLatin1String("debug"));
    debugBox->setToolTip(QStringLiteral("勾选：Debug 配置，输出到 build/x64/debug 或 build/x86/debug；不勾选：Release，输出到 "
                                        "build/x64/release 或 build/x86/release"));
    // Shown for what they say, but no build reads them: disabled, so nobody expects an effect.
    auto *optimiseBox = new QCheckBox(QStringLiteral("启用代码优化"));
    optimiseBox->setEnabled(false);
    auto *warningsBox = new QCheckBox(QStringLiteral("显示所有警告"));
    warningsBox->setChecked(true);
    warningsBox->setEnabled(false);
    auto *unicodeBox = new QCheckBox(QStringLiteral("使用Unicode字符集"));
    unicodeBox->setObjectName(QStringLiteral("unicodeBox"));
    // Without a project the tick is for show: the value is read back solely in the project branch
    // below.
    unicodeBox->setChecked(hasProject ? project.unicode : true);
    for (QCheckBox *box : {debugBox, optimiseBox, warningsBox, unicodeBox})
        optionsLayout->addWidget(box);

    auto *outputGroup = CustomGroupBox::dark(QStringLiteral("输出设置"));
    auto *outputForm = new QFormLayout(outputGroup);
    auto *outputFolder = new QLineEdit(QStringLiteral("bin/release"));
    outputFolder->setPlaceholderText(QStringLiteral("默认: bin/release"));
    outputFolder->setEnabled(false);
    // Display only: a project named Demo shows Demo.exe, and the field is not read back.
    auto *outputName = new QLineEdit(hasProject ? project.name + QStringLiteral(".exe") : QString());
    outputName->setEnabled(false);
    outputForm->addRow(QStringLiteral("输出目录:"), outputFolder);
    outputForm->addRow(QStringLiteral("输出文件名"), outputName);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(compilerGroup);
    layout->addWidget(optionsGroup);
    layout->addWidget(outputGroup);
    layout->addWidget(buttons);
    layout->addStretch();

    // The dialog is a local object, so its boxes can still be read after it closes, until this
    // method returns.
    if (m_presenter->execDialog(&dialog) != QDialog::Accepted)
        return;
    const QString config = debugBox->isChecked() ? QStringLiteral("debug") : QStringLiteral("release");
    const QString compiler = compilerCombo->currentText();
    QSettings store(NQ::Settings::organisation(), NQ::Settings::application());
    NQ::Settings::write(store, NQ::Settings::defaultCompiler, compiler);
    NQ::Settings::write(store, NQ::Settings::buildConfig, config);
    store.sync();
    if (m_buildConfigCombo) {
        // The entry is found by its data, not its visible text, and the match is case-sensitive,
        // so the data must be spelled "debug" or "release". If none fits, the box keeps its
        // selection.
        const int index = m_buildConfigCombo->findData(config, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0) {
            // Blocks the box's change signal, so its own handlers do not run for this selection;
            // the Compiler is told by the explicit call below.
            const QSignalBlocker blocker(m_buildConfigCombo);
            m_buildConfigCombo->setCurrentIndex(index);
        }
        postToCompiler("slotSetBuildConfig", Q_ARG(QString, config));
    }
    if (hasProject) {
        // The project is read afresh instead of reusing the copy taken before the dialog, so the
        // other fields are written back as they are now.
        NQ::ProjectInfo changed = m_projectManager->currentProject();
        changed.compiler = compiler;
        changed.unicode = unicodeBox->isChecked();
        m_projectManager->setProjectInfo(changed);
        m_projectManager->saveProject();
    }
    showStatus(QStringLiteral("编译设置已保存: %1").arg(compiler), 3000);
}
