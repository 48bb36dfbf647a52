// The window's build road with a scripted tool chain: the real Compiler checks and generates the
// program, a driver in place of MinGW "links" it (or fails), and a stand-in for Wine "runs" it. The
// flags and actions of build, run, debug, stop, clean and rebuild, the debug fast path, the error
// rows and their places, the build settings dialog, command help and the editor diagnostics.
#include "Compiler.h"
#include "DuilibDesignCanvas.h"
#include "ErrorListWidget.h"
#include "MainWindowFixture.h"
#include "NQWinDesignCanvas.h"
#include "OutputPanel.h"
#include "ProjectCreation.h"
#include "ProjectManager.h"
#include "RelatedProblems.h"
#include "SettingsKeys.h"
#include "TestTime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextBlock>

#include <atomic>

// A build checks and generates for real: slow under the sanitizers.
#define QTRY_LONG(expression) QTRY_VERIFY_WITH_TIMEOUT(expression, 120000)

namespace {

// What the scripted tool chain does; read on the compile thread.
struct DriverScript
{
    std::atomic<bool> succeeds{true};
    std::atomic<int> builds{0};
};

class ScriptedDriver : public ToolchainDriver
{
public:
    explicit ScriptedDriver(DriverScript &script) : m_script(script) {}
    bool build(const ToolchainJob &job, ToolchainReporter &) override
    {
        ++m_script.builds;
        if (!m_script.succeeds)
            return false;
        QFile exe(job.executablePath);
        return exe.open(QIODevice::WriteOnly) && exe.write("MZ") == 2;
    }
    void stop() override {}

private:
    DriverScript &m_script;
};

const char programSource[] = "函数 主函数() 整数 {\n    输出(\"你好\")\n    返回 0\n}\n";

QString outputText(MainWindow *window)
{
    window->outputPanel()->compileOutput()->flushQueuedLines();
    return window->outputPanel()->compileOutput()->toPlainText();
}

bool actionsOn(MainWindow *window)
{
    return window->buildAction()->isEnabled() && window->runAction()->isEnabled() && window->debugAction()->isEnabled();
}

bool actionsOff(MainWindow *window)
{
    return !window->buildAction()->isEnabled() && !window->runAction()->isEnabled()
           && !window->debugAction()->isEnabled();
}

} // namespace

class BuildRoadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid() && m_tools.isValid() && m_private.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        // The program host: a prefix that counts as set up, a Wine server that need not start,
        // and a "wine" that prints a line and, while the file "hold" exists, runs until stopped.
        const QString prefix = m_tools.path() + QStringLiteral("/prefix");
        QDir().mkpath(prefix);
        QFile(prefix + QStringLiteral("/.narvo-prefix-complete-2")).open(QIODevice::WriteOnly);
        writeScript(QStringLiteral("wineserver"), "#!/bin/sh\nexit 0\n");
        writeScript(QStringLiteral("wine"), QStringLiteral("#!/bin/sh\necho 程序输出一行\n"
                                                           "if [ -e '%1/hold' ]; then read line; fi\nexit 0\n")
                                                .arg(m_tools.path())
                                                .toUtf8());
        qputenv("PATH", (m_tools.path() + QStringLiteral(":") + qEnvironmentVariable("PATH")).toUtf8());
        qputenv("NARVO_WINE", (m_tools.path() + QStringLiteral("/wine")).toUtf8());
        qputenv("NARVO_WINEPREFIX", prefix.toUtf8());
        // Private build folders of this run only.
        qputenv("TMPDIR", m_private.path().toUtf8());
        QVERIFY(!programHoldExists());
    }
    void init()
    {
        clearStore();
        QFile::remove(m_tools.path() + QStringLiteral("/hold"));
        m_script.succeeds = true;
    }

    void buildRunStopFlagsRowByRow()
    {
        QTemporaryDir folder;
        Window w(m_script, folder.path());
        MainWindow *window = w.window.get();
        QVERIFY(actionsOn(window));
        QVERIFY(!window->stopAction()->isEnabled());

        // Stop when nothing runs writes nothing.
        window->stopAction()->trigger();
        QCOMPARE(outputText(window), QString());

        // Build: busy at once; a second Build changes nothing (the output is not cleared again).
        window->buildAction()->trigger();
        QVERIFY(window->isBuilding());
        QVERIFY(actionsOff(window));
        window->onBuild();
        QCOMPARE(outputText(window).count(QStringLiteral("开始编译...")), 1);
        // Run while building says why it refuses.
        window->onRun();
        QVERIFY(outputText(window).contains(QStringLiteral("正在编译中，请等待...")));
        QVERIFY(!window->runAfterCompile());
        QTRY_LONG(!window->isBuilding());
        QVERIFY(outputText(window).contains(QStringLiteral("编译成功！")));
        QVERIFY(actionsOn(window));
        QVERIFY(!window->isRunning());

        // Run: built, started, and its output and exit line in the compile tab.
        window->runAction()->trigger();
        QVERIFY(window->runAfterCompile());
        QTRY_LONG(outputText(window).contains(QStringLiteral("程序已退出，退出码: 0")));
        QVERIFY(outputText(window).contains(QStringLiteral("程序输出一行")));
        QVERIFY(!window->isRunning());
        QVERIFY(actionsOn(window));
        QVERIFY(!window->stopAction()->isEnabled());

        // A program that keeps running: Run refuses, Debug and Rebuild stay silent, Stop ends it.
        QFile(m_tools.path() + QStringLiteral("/hold")).open(QIODevice::WriteOnly);
        window->onRun();
        QTRY_LONG(outputText(window).contains(QStringLiteral("程序输出一行")));
        QVERIFY(window->isRunning());
        QVERIFY(actionsOff(window));
        QVERIFY(window->stopAction()->isEnabled());
        const QString before = outputText(window);
        window->onRun();
        QCOMPARE(outputText(window), before + QStringLiteral("程序正在运行中...\n"));
        window->onDebug();
        window->onRebuild();
        QCOMPARE(outputText(window), before + QStringLiteral("程序正在运行中...\n"));
        window->stopAction()->trigger();
        QVERIFY(outputText(window).contains(QStringLiteral("已停止运行")));
        QVERIFY(!window->isRunning());
        QVERIFY(actionsOn(window));
        QVERIFY(!window->stopAction()->isEnabled());
        QTRY_LONG(outputText(window).contains(QStringLiteral("程序已退出，退出码")));

        // Build while the program runs: the program is stopped and the build goes on.
        window->onRun();
        QTRY_LONG(window->isRunning());
        window->onBuild();
        QVERIFY(!window->isRunning());
        QVERIFY(window->isBuilding());
        QTRY_LONG(!window->isBuilding());
        QVERIFY(outputText(window).contains(QStringLiteral("编译成功！")));
        QFile::remove(m_tools.path() + QStringLiteral("/hold"));
    }

    // A first run on a fresh machine: Wine's set-up of the new prefix fails once, as it can under
    // load, is made again and the program runs. When the set-up fails each time, F5 says why the
    // program did not start and reports no exit of a program that never ran.
    void aFreshHostThatFailsToSetUpOnce()
    {
        QTemporaryDir folder;
        Window w(m_script, folder.path());
        MainWindow *window = w.window.get();
        const QByteArray prefix = qgetenv("NARVO_WINEPREFIX");
        const QString failures = m_tools.path() + QStringLiteral("/boot-failures");
        const auto restore = qScopeGuard([&] {
            qputenv("NARVO_WINEPREFIX", prefix);
            QFile::remove(m_tools.path() + QStringLiteral("/wineboot"));
        });
        writeScript(QStringLiteral("wineboot"),
                    QStringLiteral("#!/bin/sh\nn=$(cat '%1' 2>/dev/null || echo 0)\n"
                                   "if [ \"$n\" -gt 0 ]; then echo $((n - 1)) > '%1'; exit 1; fi\nexit 0\n")
                        .arg(failures)
                        .toUtf8());
        // F5 on a new prefix whose set-up fails bootFailures times; true once the run has ended.
        const auto runOnFreshPrefix = [&](const char *name, int bootFailures) {
            qputenv("NARVO_WINEPREFIX", QFile::encodeName(folder.path() + QLatin1Char('/') + QLatin1String(name)));
            QFile count(failures);
            if (!count.open(QIODevice::WriteOnly | QIODevice::Truncate)
                || count.write(QByteArray::number(bootFailures)) <= 0)
                return false;
            count.close();
            window->outputPanel()->compileOutput()->clear();
            QTest::keyClick(window->currentEditor(), Qt::Key_F5);
            return window->isBuilding() && QTest::qWaitFor([&] {
                return !window->isBuilding() && !window->isRunning() && actionsOn(window);
            }, TestTime::toolRun() + TestTime::programRun());
        };

        QVERIFY(runOnFreshPrefix("prefix-once", 1));
        QVERIFY2(outputText(window).contains(QStringLiteral("程序输出一行\n程序已退出，退出码: 0")), qPrintable(outputText(window)));

        QVERIFY(runOnFreshPrefix("prefix-never", 2));
        const QString said = outputText(window);
        QVERIFY2(said.contains(QStringLiteral("程序未能启动：运行它的 Wine 环境"))
                     && said.contains(QStringLiteral("wineboot -i 失败，退出码 1")),
                 qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("程序已退出")), qPrintable(said));
        QVERIFY(!window->runAfterCompile());
        QVERIFY(!window->stopAction()->isEnabled());
    }

    void aFailedTemporaryFileLeavesBuildUsable()
    {
        QTemporaryDir folder;
        Window w(m_script, folder.path());
        MainWindow *window = w.window.get();
        // A folder where the merged source would go: the file cannot be written.
        const QString temporary = window->buildScratchFolder() + QStringLiteral("/nq_temp.nc");
        QVERIFY(QDir().mkpath(temporary + QStringLiteral("/blocked")));
        window->onRun();
        QVERIFY(outputText(window).endsWith(QStringLiteral("无法创建临时文件\n")));
        QVERIFY(!window->isBuilding());
        QVERIFY(!window->runAfterCompile());
        QVERIFY(actionsOn(window));
        QVERIFY(QDir(temporary).removeRecursively());
        window->onBuild();
        QVERIFY(window->isBuilding());
        QTRY_LONG(!window->isBuilding());
        QVERIFY(outputText(window).contains(QStringLiteral("编译成功！")));
    }

    void aFileThatCannotBeSavedStopsTheBuild()
    {
        QTemporaryDir folder;
        Window w(m_script, folder.path());
        MainWindow *window = w.window.get();
        CodeEditor *editor = window->currentEditor();
        const QString unwritable = folder.path() + QStringLiteral("/gone/别处.nc");
        editor->setFilePath(unwritable);
        editor->setPlainText(QString::fromUtf8(programSource));
        editor->document()->setModified(true);
        const int builds = m_script.builds;
        window->onBuild();
        QVERIFY(outputText(window).contains(QStringLiteral("无法保存文件: %1").arg(QDir::toNativeSeparators(unwritable))));
        QVERIFY(!window->isBuilding());
        QVERIFY(actionsOn(window));
        QCOMPARE(m_script.builds, builds);
        QVERIFY(editor->document()->isModified());
    }

    // A save of the build's save pass that fails stops the build with its message, as an editor's
    // does: the self-drawn window of an "nqwin" project, and the project file. Where the file
    // should go stands a folder, which not even root can write as a file.
    void aFailedDesignOrProjectSaveStopsTheBuild_data()
    {
        QTest::addColumn<bool>("selfDrawn");
        QTest::newRow("self-drawn window") << true;
        QTest::newRow("project file") << false;
    }
    void aFailedDesignOrProjectSaveStopsTheBuild()
    {
        QFETCH(bool, selfDrawn);
        QTemporaryDir folder;
        Window w(m_script, folder.path());
        MainWindow *window = w.window.get();
        QString blocked;
        if (selfDrawn) {
            NQ::ProjectInfo info;
            info.name = QStringLiteral("自绘");
            info.projectDir = folder.path() + QStringLiteral("/自绘");
            info.uiBackend = QStringLiteral("nqwin");
            QVERIFY(window->projectManager()->createProject(info));
            NQWinDesignCanvas *canvas = window->nqwinCanvas();
            blocked = canvas->filePath();
            QVERIFY(!blocked.isEmpty());
            QVERIFY(canvas->addComponent(NQWin::Button, QPointF(20, 20), true));
            QVERIFY(canvas->isModified());
        } else {
            blocked = NQ::projectFilePath(window->projectManager()->currentProject());
        }
        QVERIFY(QFile::remove(blocked));
        QVERIFY(QDir().mkpath(blocked));

        const int builds = m_script.builds;
        QVERIFY(showOnScreenActive(window));
        QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_F7);
        const QString output = outputText(window);
        QVERIFY2(output.contains(QStringLiteral("无法保存文件: %1").arg(QDir::toNativeSeparators(blocked))),
                 qPrintable(output));
        QVERIFY(output.contains(QStringLiteral("开始编译...")));
        QVERIFY(!output.contains(QStringLiteral("编译器: ")));
        QVERIFY(!window->isBuilding());
        QVERIFY(actionsOn(window));
        QCOMPARE(m_script.builds, builds);
    }

    // The status label shows the last build's result until the last project closes.
    void closingTheLastProjectMakesTheStatusReady()
    {
        QTemporaryDir folder;
        Window w(m_script, folder.path());
        MainWindow *window = w.window.get();
        QLabel *status = nullptr;
        for (QLabel *label : window->statusBar()->findChildren<QLabel *>()) {
            if (label->text() == QStringLiteral("就绪"))
                status = label;
        }
        QVERIFY(status);
        QVERIFY(showOnScreenActive(window));
        QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_F7);
        QTRY_LONG(!window->isBuilding());
        QCOMPARE(status->text(), QStringLiteral("编译成功"));
        QAction *closeAll = nullptr;
        for (QAction *action : window->findChildren<QAction *>()) {
            if (action->text() == QStringLiteral("关闭所有项目"))
                closeAll = action;
        }
        QVERIFY(closeAll);
        closeAll->trigger();
        QVERIFY(!window->projectManager()->hasProject());
        QCOMPARE(status->text(), QStringLiteral("就绪"));
    }

    // A line typed just before a build is written as the editor will show it once left, so the
    // build leaves the editor unmodified.
    void buildWritesTheNormalisedText()
    {
        QTemporaryDir folder;
        Window w(m_script, folder.path());
        MainWindow *window = w.window.get();
        CodeEditor *editor = window->currentEditor();
        editor->moveCursor(QTextCursor::End);
        typeText(editor, QStringLiteral("输出(1,2)"));
        QVERIFY(editor->document()->isModified());
        window->buildAction()->trigger();
        QTRY_VERIFY(!window->isBuilding());
        QFile main(editor->filePath());
        QVERIFY(main.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(main.readAll()).endsWith(QStringLiteral("}\n输出 (1, 2)")));
        QVERIFY(!editor->document()->isModified());
    }

    void requestSettings()
    {
        QTemporaryDir folder;
        Window w(m_script, folder.path());
        MainWindow *window = w.window.get();
        window->platformCombo()->clear();
        window->onBuild();
        QVERIFY(outputText(window).contains(QStringLiteral("构建配置: [release]（输出目录: build/x64/release）")));
        QVERIFY(outputText(window).contains(QStringLiteral("编译器: %1").arg(MainWindow::defaultCompilerName())));
        QTRY_LONG(!window->isBuilding());

        // Each window has its own private folder for its build inputs.
        Window other(m_script, folder.path() + QStringLiteral("/second"));
        const QString mine = window->buildScratchFolder();
        const QString theirs = other.window->buildScratchFolder();
        QVERIFY(!mine.isEmpty() && !theirs.isEmpty());
        QVERIFY(mine != theirs);
        QCOMPARE(QFileInfo(mine).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), QFile::Permissions());
    }

    void resultHandlers()
    {
        QTemporaryDir folder;
        Window w(m_script, folder.path());
        MainWindow *window = w.window.get();
        Compiler *compiler = window->compiler();
        OutputPanel *panel = window->outputPanel();
        // A tool-chain failure without any error row: two notices and the fall-back line.
        emit compiler->compileFinished(false, QString(), true);
        const QStringList lines = outputText(window).split(QLatin1Char('\n'));
        QCOMPARE(lines.mid(lines.size() - 4),
                 (QStringList{QStringLiteral("编译未完成。"), QStringLiteral("请查看底部「错误」标签页中的说明。"),
                              QStringLiteral("编译失败：未能识别具体错误，请检查工程与 Narvo 语法后再试。"), QString()}));
        QCOMPARE(panel->tabWidget()->currentIndex(), 2);
        QVERIFY(actionsOn(window));
        // Any other failure: the line, the separator and the output, all in the error colour.
        emit compiler->compileFinished(false, QStringLiteral("第一\n第二"), false);
        QVERIFY(outputText(window).endsWith(QStringLiteral("编译失败，请检查错误列表\n-------- 错误详情 --------\n第一\n第二\n")));
        const QTextBlock last = panel->compileOutput()->document()->lastBlock().previous();
        QCOMPARE(last.begin().fragment().charFormat().foreground().color(), QColor(255, 100, 100));
        // A warning without a file, with no project: an empty file cell.
        window->projectManager()->closeProject(window->projectManager()->projectDir());
        emit compiler->compileDiagnostic(Diagnostic::atLine(3, QStringLiteral("未使用"), Diagnostic::Warning));
        ErrorListWidget *list = panel->errorList();
        QTreeWidgetItem *row = list->topLevelItem(list->topLevelItemCount() - 1);
        QCOMPARE(row->text(0), QStringLiteral("警告"));
        QCOMPARE(row->text(1), QString());
        QCOMPARE(list->warningCount, 1);
    }

    void debugFastPath()
    {
        QTemporaryDir folder;
        Window w(m_script, folder.path());
        MainWindow *window = w.window.get();
        CodeEditor *editor = window->currentEditor();
        const auto debugOnce = [&] {
            window->debugAction()->trigger();
            if (!QTest::qWaitFor([&] { return !window->isBuilding() && !window->isRunning(); }, 120000))
                return QStringLiteral("timed out");
            return outputText(window);
        };
        const QString fast = QStringLiteral("无修改且断点未变化，跳过编译，直接调试运行...");
        // The build clears the output: a build is known by its first line.
        const QString slow = QStringLiteral("开始编译...");
        editor->toggleBreakpoint(2);
        QVERIFY(debugOnce().contains(slow));
        QVERIFY(debugOnce().contains(fast));
        // Another breakpoint set: built again; back to the same set: fast again.
        editor->toggleBreakpoint(2);
        editor->toggleBreakpoint(3);
        QVERIFY(debugOnce().contains(slow));
        QVERIFY(debugOnce().contains(fast));
        // A failed build keeps the key of the last one built.
        editor->toggleBreakpoint(3);
        editor->toggleBreakpoint(2);
        m_script.succeeds = false;
        QVERIFY(debugOnce().contains(QStringLiteral("编译失败")));
        m_script.succeeds = true;
        editor->toggleBreakpoint(2);
        editor->toggleBreakpoint(3);
        QVERIFY(debugOnce().contains(fast));
        // A Run in between, or Clean, makes Debug build again.
        window->onRun();
        QTRY_LONG(!window->isBuilding() && !window->isRunning());
        QVERIFY(debugOnce().contains(slow));
        window->onClean();
        QVERIFY(debugOnce().contains(slow));
        // Unsaved edits of a designer make Debug build again, also a skin's, which mark nothing
        // else of the window.
        QVERIFY(debugOnce().contains(fast));
        window->duilibCanvas()->markModified();
        QVERIFY(debugOnce().contains(slow));
    }

    void breakpointKeyIgnoresOrder()
    {
        CompilerDebugBreakpointsMap first;
        first.insert(QStringLiteral("/b.nc"), {12, 3});
        first.insert(QStringLiteral("/a.nc"), {7});
        CompilerDebugBreakpointsMap second;
        second.insert(QStringLiteral("/a.nc"), {7});
        second.insert(QStringLiteral("/b.nc"), {3, 12});
        QCOMPARE(MainWindow::breakpointMapToText(first), MainWindow::breakpointMapToText(second));
        QCOMPARE(MainWindow::breakpointMapToText(first), QStringLiteral("/a.nc|7,;/b.nc|3,12,;"));
        second[QStringLiteral("/b.nc")] = {3};
        QVERIFY(MainWindow::breakpointMapToText(first) != MainWindow::breakpointMapToText(second));
    }

    // The checks' problems in another file of the project: a double click on a row opens the file
    // at its line and marks the lines of the rows related to it.
    void errorRowsLeadToTheirLines()
    {
        QTemporaryDir folder;
        Window w(m_script, folder.path());
        MainWindow *window = w.window.get();
        QVERIFY(writeSource(window, QStringLiteral("other.nc"), RelatedProblems::program().toUtf8()));
        window->buildAction()->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!window->isBuilding(), TestTime::toolRun());
        OutputPanel *panel = window->outputPanel();
        ErrorListWidget *list = panel->errorList();
        QString file;
        for (int row = 0; row < list->topLevelItemCount() && file.isEmpty(); ++row) {
            if (QFileInfo(list->topLevelItem(row)->text(1)).fileName() == QStringLiteral("other.nc"))
                file = list->topLevelItem(row)->text(1);
        }
        QVERIFY(!file.isEmpty());
        panel->addError(file, 0, 0, QStringLiteral("无行号"));
        const auto doubleClick = [&](const QTreeWidgetItem *row) {
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(row).center());
        };
        for (const RelatedProblems::Case &c : RelatedProblems::cases()) {
            window->editorTabs()->setCurrentIndex(0);
            const QTreeWidgetItem *row = RelatedProblems::errorRow(list, file, c.line);
            QVERIFY2(row, c.name);
            list->scrollToItem(row);
            doubleClick(row);
            CodeEditor *editor = window->currentEditor();
            QCOMPARE(QFileInfo(editor->filePath()).fileName(), QStringLiteral("other.nc"));
            QCOMPARE(editor->textCursor().blockNumber() + 1, c.line);
            const QSet<int> related(c.related.begin(), c.related.end());
            QVERIFY2(editor->errorLines() == related, c.name);
        }
        // Line 0 only brings the editor forward.
        CodeEditor *editor = window->currentEditor();
        window->editorTabs()->setCurrentIndex(0);
        doubleClick(list->topLevelItem(list->topLevelItemCount() - 1));
        QCOMPARE(window->currentEditor(), editor);
        QCOMPARE(editor->textCursor().blockNumber() + 1, 7);
    }

    // A build's problem in another file of the project is listed at that file's line, although its
    // message quotes another line; a double click there takes the editor to that line.
    void aProblemQuotingALineIsListedAtItsOwn()
    {
        QTemporaryDir folder;
        Window w(m_script, folder.path());
        MainWindow *window = w.window.get();
        QVERIFY(writeSource(window, QStringLiteral("other.nc"), "// 一\n\"第 9 行\"\n// 三\n"));
        window->buildAction()->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!window->isBuilding(), TestTime::toolRun());

        ErrorListWidget *list = window->outputPanel()->errorList();
        QCOMPARE(window->outputPanel()->tabWidget()->currentIndex(), 2);
        QVERIFY(list->topLevelItemCount() >= 1);
        QTreeWidgetItem *row = list->topLevelItem(0);
        QCOMPARE(QFileInfo(row->text(1)).fileName(), QStringLiteral("other.nc"));
        QCOMPARE(row->text(2), QStringLiteral("2"));
        QVERIFY2(row->text(4).startsWith(QStringLiteral("第 2 行：文件作用域只允许声明")), qPrintable(row->text(4)));
        QVERIFY(row->text(4).contains(QStringLiteral("\"第 9 行\"")));

        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(row).center());
        QVERIFY(window->editorTabs()->tabText(window->editorTabs()->currentIndex()).contains(QStringLiteral("other.nc")));
        QCOMPARE(window->currentEditor()->textCursor().blockNumber() + 1, 2);
    }

    void buildSettingsDialog()
    {
        QTemporaryDir folder;
        Window w(m_script, folder.path());
        MainWindow *window = w.window.get();
        QSettings store(NQ::Settings::organisation(), NQ::Settings::application());
        store.setValue(QStringLiteral("Compiler/buildConfig"), QStringLiteral("Debug"));
        store.setValue(QStringLiteral("Compiler/defaultCompiler"), QStringLiteral("MSVC"));
        NQ::ProjectInfo info = window->projectManager()->currentProject();
        info.compiler = QStringLiteral("MinGW");
        window->projectManager()->setProjectInfo(info);
        bool ticked = false;
        QString preselected;
        // Cancel after changing everything changes nothing.
        w.presenter->dialogHandler = [&](QDialog *dialog) {
            auto *debug = dialog->findChild<QCheckBox *>(QStringLiteral("debugBox"));
            auto *combo = dialog->findChild<QComboBox *>(QStringLiteral("compilerCombo"));
            ticked = debug->isChecked();
            preselected = combo->currentText();
            debug->setChecked(false);
            combo->setCurrentText(QStringLiteral("MSVC"));
            return int(QDialog::Rejected);
        };
        window->onBuildSettings();
        QVERIFY(ticked);
        QCOMPARE(preselected, QStringLiteral("MinGW"));
        store.sync();
        QCOMPARE(store.value(QStringLiteral("Compiler/buildConfig")).toString(), QStringLiteral("Debug"));
        QCOMPARE(window->projectManager()->currentProject().compiler, QStringLiteral("MinGW"));
        // Accepted as shown: stored in lower case, the tool bar's box follows.
        w.presenter->dialogHandler = [](QDialog *) { return int(QDialog::Accepted); };
        window->onBuildSettings();
        store.sync();
        QCOMPARE(store.value(QStringLiteral("Compiler/buildConfig")).toString(), QStringLiteral("debug"));
        QCOMPARE(store.value(QStringLiteral("Compiler/defaultCompiler")).toString(), QStringLiteral("MinGW"));
        QCOMPARE(window->buildConfigCombo()->currentData().toString(),
                 QStringLiteral("debug"));
    }

    void commandHelp()
    {
        QTemporaryDir folder;
        Window w(m_script, folder.path());
        MainWindow *window = w.window.get();
        CodeEditor *editor = window->currentEditor();
        OutputPanel *panel = window->outputPanel();
        editor->setPlainText(QStringLiteral("未知的词(1)\n输出(1)\n"));
        editor->setFocus();
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(1);
        editor->setTextCursor(cursor);
        QTest::keyClick(editor, Qt::Key_F1);
        QCOMPARE(panel->tabWidget()->currentIndex(), 4);
        QVERIFY(panel->helpBrowser()->toPlainText().contains(QStringLiteral("用户自定义函数或未找到说明")));
        // Within one command the label is set once.
        cursor.setPosition(editor->document()->findBlockByNumber(1).position());
        editor->setTextCursor(cursor);
        QTRY_LONG(panel->statusLabel()->text().contains(QStringLiteral("输出")));
        panel->statusLabel()->setText(QStringLiteral("unchanged"));
        QTest::keyClick(editor, Qt::Key_Right);
        QCOMPARE(panel->statusLabel()->text(), QStringLiteral("unchanged"));
        // Markup in a command's texts shows as text in the label too.
        CommandInfo marked;
        marked.name = QStringLiteral("甲<i>");
        marked.description = QStringLiteral("<b>粗</b>");
        window->onCommandSelected(marked);
        QCOMPARE(panel->tabWidget()->currentIndex(), 4);
        QVERIFY(panel->statusLabel()->text().contains(QStringLiteral("&lt;b&gt;粗&lt;/b&gt;")));
        QVERIFY(panel->statusLabel()->text().contains(QStringLiteral("甲&lt;i&gt;")));
    }

    void editorDiagnosticsReplaceTheirRows()
    {
        QTemporaryDir folder;
        Window w(m_script, folder.path());
        MainWindow *window = w.window.get();
        CodeEditor *editor = window->currentEditor();
        OutputPanel *panel = window->outputPanel();
        panel->addError(editor->filePath(), 9, 0, QStringLiteral("编译错误"));
        emit editor->editorSyntaxDiagnostics(editor->filePath(), {{1, 2, QStringLiteral("甲")}, {3, 1, QStringLiteral("乙")}});
        QCOMPARE(panel->errorList()->topLevelItemCount(), 3);
        QCOMPARE(panel->tabWidget()->currentIndex(), 2);
        panel->tabWidget()->setCurrentIndex(0);
        emit editor->editorSyntaxDiagnostics(editor->filePath(), {});
        QCOMPARE(panel->errorList()->topLevelItemCount(), 1);
        QCOMPARE(panel->errorList()->topLevelItem(0)->text(4), QStringLiteral("编译错误"));
        QCOMPARE(panel->tabWidget()->currentIndex(), 0);
    }

    void selectAllGoesToTheErrorList()
    {
        QTemporaryDir folder;
        Window w(m_script, folder.path());
        MainWindow *window = w.window.get();
        OutputPanel *panel = window->outputPanel();
        panel->addError(QStringLiteral("a.nc"), 1, 0, QStringLiteral("一"));
        panel->addError(QStringLiteral("a.nc"), 2, 0, QStringLiteral("二"));
        panel->tabWidget()->setCurrentIndex(2);
        CodeEditor *editor = window->currentEditor();
        editor->setPlainText(QStringLiteral("文本"));
        editor->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(editor));
        // A read-only view keeps its own Select All.
        editor->setReadOnly(true);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(panel->errorList()->selectedItems().size(), 0);
        QCOMPARE(editor->textCursor().selectedText(), QStringLiteral("文本"));
        // From an editor: its own text, the rows stay as they are.
        editor->setReadOnly(false);
        editor->moveCursor(QTextCursor::End);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(panel->errorList()->selectedItems().size(), 0);
        QCOMPARE(editor->textCursor().selectedText(), QStringLiteral("文本"));
        // From the error list: the rows are selected.
        editor->moveCursor(QTextCursor::End);
        panel->errorList()->setFocus();
        QTest::keyClick(panel->errorList(), Qt::Key_A, Qt::ControlModifier);
        QTRY_COMPARE(panel->errorList()->selectedItems().size(), 2);
        QVERIFY(!editor->textCursor().hasSelection());
        // With the panel hidden the editor selects its text.
        panel->errorList()->clearSelection();
        window->findChild<QDockWidget *>(QStringLiteral("OutputDock"))->hide();
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(editor->textCursor().selectedText(), QStringLiteral("文本"));
    }

private:
    // A window with a console project open, its main.nc in an editor.
    struct Window
    {
        std::unique_ptr<MainWindow> window;
        RecordingPresenter *presenter = nullptr;

        Window(DriverScript &script, const QString &folder)
        {
            window = std::make_unique<MainWindow>(nullptr, std::make_unique<ScriptedDriver>(script));
            auto recorder = std::make_unique<RecordingPresenter>();
            presenter = recorder.get();
            window->setPresenter(std::move(recorder));
            NQ::ProjectInfo info;
            info.name = QStringLiteral("控制台");
            info.projectDir = folder + QStringLiteral("/控制台");
            QString error;
            QVERIFY2(NQ::createProjectFiles(&info, &error, false), qPrintable(error));
            QFile main(info.projectDir + QStringLiteral("/source/main.nc"));
            QVERIFY(main.open(QIODevice::WriteOnly | QIODevice::Truncate));
            main.write(programSource);
            main.close();
            QVERIFY(window->openPathByKind(info.projectDir + QStringLiteral("/控制台.nqproj")));
            window->showWorkArea();
            QVERIFY(window->currentEditor());
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        }
    };

    // Writes a source file into the project's source folder.
    static bool writeSource(MainWindow *window, const QString &name, const QByteArray &text)
    {
        QFile file(window->projectManager()->projectDir() + QStringLiteral("/source/") + name);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }

    void writeScript(const QString &name, const QByteArray &text)
    {
        QFile file(m_tools.path() + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool programHoldExists() const { return QFileInfo::exists(m_tools.path() + QStringLiteral("/hold")); }

    QTemporaryDir m_settings;
    QTemporaryDir m_tools;
    QTemporaryDir m_private;
    DriverScript m_script;
};

QTEST_MAIN(BuildRoadTest)
#include "tst_buildroad.moc"
