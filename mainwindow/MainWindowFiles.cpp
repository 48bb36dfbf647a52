// The commands on single files (new, new class, open, save, save as, close), save all with its
// deferred disk phase, the save prompts and save operations, and opening and saving a file by
// its path.
#include "MainWindow.h"

#include "CodeEditor.h"
#include "DesignCanvas.h"
#include "DesignDocuments.h"
#include "DesktopShell.h"
#include "EventHandlers.h"
#include "MainWindowPresenter.h"
#include "ProjectClasses.h"
#include "ProjectCreation.h"
#include "ProjectFiles.h"
#include "ProjectManager.h"
#include "SaveTrace.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>

namespace {

// Save operations in progress on this thread; the outermost one starts the trace afresh.
thread_local int saveOperationDepth = 0;

// Scope guard that groups nested saves into one trace session. When saveAllFilesWorkerImpl calls
// onSave for an untitled tab, the depth goes from 1 to 2 and back, so the inner save adds to the
// running trace. As the destructor lowers the depth, the early returns of the save methods keep it
// balanced.
class SaveOperation
{
public:
    SaveOperation()
    {
        // The post-increment compares the old depth, so the test holds only for an object built
        // while no other one is alive on this thread.
        if (saveOperationDepth++ == 0)
            NQ::startSaveTraceSession();
    }
    ~SaveOperation() { --saveOperationDepth; }
    // A copy would lower the depth on destruction without having raised it, so copying is ruled
    // out.
    SaveOperation(const SaveOperation &) = delete;
    SaveOperation &operator=(const SaveOperation &) = delete;
};

const char ruleLine[] = "// ============================================\n";

QString now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Each arg() binds to its own literal before the pieces are joined. A "%1" typed into the file
// name therefore stays as it is and does not swallow the creation time.
QString untitledHeader(const QString &baseName)
{
    return QString::fromUtf8(ruleLine) + QStringLiteral("// %1\n").arg(baseName)
           + QStringLiteral("// 创建时间: %1\n").arg(now()) + QString::fromUtf8(ruleLine) + QLatin1Char('\n');
}

QString projectSourceHeader(const QString &baseName)
{
    return QString::fromUtf8(ruleLine) + QStringLiteral("// %1 - 自定义模块\n").arg(baseName)
           + QStringLiteral("// 创建时间: %1\n").arg(now())
           + QStringLiteral("// 此文件会自动引入到项目中，可直接调用其中的函数\n") + QString::fromUtf8(ruleLine)
           + QStringLiteral("\n// 在这里定义你的函数\n// 函数 示例函数() {\n//     输出(\"这是一个示例函数\")\n// }\n\n");
}

// The adjacent literals form one string, and the single arg() at the end fills all three "%1" in
// it: the class line, the type of the sample object and its constructor call. For a class Foo they
// read "类 Foo {" and "Foo 对象1 = Foo(...)". The arg() does not reach the header lines joined on
// before it.
QString classTemplate(const QString &className)
{
    return QString::fromUtf8(ruleLine) + QStringLiteral("// 自定义类示例：类定义 + 构造函数 + 方法 + 使用\n")
           + QString::fromUtf8(ruleLine)
           + QStringLiteral("\n类 %1 {\n"
                            "    // 成员变量（属性）\n"
                            "    属性 文本 姓名\n"
                            "    属性 整数 年龄 = 0\n\n"
                            "    // 构造函数：用于初始化对象\n"
                            "    方法 构造(文本 名, 整数 岁) {\n"
                            "        姓名 = 名\n"
                            "        年龄 = 岁\n"
                            "    }\n\n"
                            "    // 普通方法：返回简介文本\n"
                            "    方法 取简介() 返回 文本 {\n"
                            "        返回 \"姓名：\" + 姓名 + \"，年龄：\" + 到文本(年龄)\n"
                            "    }\n"
                            "}\n\n"
                            "// 程序入口：演示如何创建并使用自定义类对象\n"
                            "函数 主函数() 整数 {\n"
                            "    %1 对象1 = %1(\"张三\", 25)\n"
                            "    输出(对象1.取简介())\n"
                            "    返回(0)\n"
                            "}\n")
                 .arg(className);
}

} // namespace

QMessageBox::StandardButton MainWindow::askSaveAllDiscardCancel(QWidget *parent, const QString &title,
                                                                const QString &text)
{
    return m_presenter->question(parent, title, text, QMessageBox::SaveAll | QMessageBox::Discard | QMessageBox::Cancel,
                                 QMessageBox::SaveAll);
}

// Folds every answer other than Yes into No, so callers need to compare with one value only and
// anything unclear counts as a refusal.
QMessageBox::StandardButton MainWindow::askYesNo(QWidget *parent, const QString &title, const QString &text,
                                                 QMessageBox::StandardButton defaultButton)
{
    const QMessageBox::StandardButton answer =
        m_presenter->question(parent, title, text, QMessageBox::Yes | QMessageBox::No, defaultButton);
    return answer == QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::No;
}

// ---- New and open ----

QString MainWindow::askSourceFileName(const QString &title, const QString &defaultName)
{
    // An empty result is the one signal for "stop", whether the user cancelled, left the name
    // blank or gave a name that was refused. Callers return on it without a message of their own,
    // since the refusal has been shown here.
    QString name;
    if (!m_presenter->getText(this, title, QStringLiteral("请输入文件名（不需要扩展名）："), defaultName, &name))
        return QString();
    name = name.trimmed();
    if (name.isEmpty())
        return QString();
    // The test ignores case, so "Main.NC" stays as typed, while "main" becomes "main.nc" and
    // "a.npp" becomes "a.npp.nc". The extension is added before the name check, which thus judges
    // the complete file name.
    if (!name.endsWith(QStringLiteral(".nc"), Qt::CaseInsensitive))
        name += QStringLiteral(".nc");
    // The name becomes a file of the source folder and nothing else.
    if (!NQ::isSafeFileBaseName(name)) {
        m_presenter->warning(this, QStringLiteral("警告"), QStringLiteral("名称 \"%1\" 不能用作文件名。").arg(name));
        return QString();
    }
    return name;
}

void MainWindow::onAddNewFile()
{
    onNewFile();
}

// With a project open, the new file is created on disk at once by onNewFileInProject. Without one
// it is only a tab with no file path, and that empty path is what later makes onSave turn to
// onSaveAs.
void MainWindow::onNewFile()
{
    showWorkArea();
    if (m_projectManager->hasProject()) {
        onNewFileInProject();
        return;
    }
    QString name;
    if (!m_presenter->getText(this, QStringLiteral("新建文件"), QStringLiteral("请输入文件名（不需要扩展名）："),
                              QStringLiteral("新文件"), &name))
        return;
    name = name.trimmed();
    if (name.isEmpty())
        return;
    if (!name.endsWith(QStringLiteral(".nc"), Qt::CaseInsensitive) && !name.endsWith(QStringLiteral(".nq"), Qt::CaseInsensitive))
        name += QStringLiteral(".nc");
    CodeEditor *editor = createCodeEditor();
    editor->setPlainText(untitledHeader(QFileInfo(name).completeBaseName()));
    // The generated header does not count as an edit. With the mark off, save all passes the tab
    // over until the user changes something.
    editor->document()->setModified(false);
    m_editorTabs->addTab(editor, name);
    m_editorTabs->setCurrentWidget(editor);
}

void MainWindow::onNewFileInProject()
{
    // This method and onNewFile call each other, but on opposite answers of hasProject(), so a
    // call is handed over once at most and cannot go round in circles.
    if (!m_projectManager->hasProject()) {
        onNewFile();
        return;
    }
    const QString name = askSourceFileName(QStringLiteral("新建文件"), QStringLiteral("新文件"));
    if (name.isEmpty())
        return;
    const QString path = m_projectManager->currentProject().projectDir + QStringLiteral("/source/") + name;
    if (QFileInfo::exists(path)) {
        m_presenter->warning(this, QStringLiteral("文件已存在"),
                             QStringLiteral("文件 %1 已经存在，请使用其他名称。").arg(name));
        return;
    }
    QString error;
    // The source folder may not exist yet. mkpath creates the missing parents and leaves an
    // existing folder alone; if it fails, the write below fails too and reports it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!NQ::writeNewTextFile(path, projectSourceHeader(QFileInfo(name).completeBaseName()), &error)) {
        m_presenter->critical(this, QStringLiteral("创建文件失败"), QStringLiteral("无法创建文件 %1").arg(path));
        return;
    }
    // The project records the path relative to its folder, such as "source/main.nc", while the
    // editor is given the full one. The project is saved and the tree rebuilt only if the entry
    // was accepted; otherwise the new file stays on disk but is not opened.
    if (m_projectManager->addFileToProject(QStringLiteral("source/") + name)) {
        m_projectManager->saveProject();
        refreshProjectTree(m_projectManager->currentProject());
        openFileByPath(path);
    } else {
        m_presenter->warning(this, QStringLiteral("添加失败"), QStringLiteral("文件可能已在项目中"));
    }
    // Shown on both outcomes above, because by this point the file has been written either way.
    showStatus(QStringLiteral("已创建文件: %1").arg(name));
}

// Creates a class file from the template under the project's source folder, registers it and opens
// it. Nothing touches the disk until the name has been checked and no file of that name was found,
// so each earlier return leaves the project unchanged.
void MainWindow::onNewClassFileInProject()
{
    if (!m_projectManager->hasProject()) {
        m_presenter->information(this, QStringLiteral("新建类文件"), QStringLiteral("请先打开或创建一个项目。"));
        return;
    }
    QString className;
    if (!m_presenter->getText(this, QStringLiteral("新建类文件"),
                              QStringLiteral("请输入类名（将作为文件名，不需要扩展名）："), QStringLiteral("我的类"),
                              &className))
        return;
    className = className.trimmed();
    if (className.isEmpty())
        return;
    // The file name may carry the extension; the class itself is named without it.
    if (className.endsWith(QStringLiteral(".npp"), Qt::CaseInsensitive))
        className.chop(4);
    // The empty test is needed a second time: an input of just ".npp" passes the first one and is
    // left with nothing once the four characters are cut off.
    if (className.isEmpty() || !NQ::isSafeFileBaseName(className)) {
        m_presenter->warning(this, QStringLiteral("警告"), QStringLiteral("名称 \"%1\" 不能用作文件名。").arg(className));
        return;
    }
    // all_of is true for an empty range, but an empty name has already been turned away above. A
    // name such as "123" gets this notice only, and creation goes on.
    if (std::all_of(className.cbegin(), className.cend(), [](QChar c) { return c.isDigit(); })) {
        m_presenter->information(
            this, QStringLiteral("新建类文件"),
            QStringLiteral("类名\"%1\"为纯数字，已允许创建；建议使用字母或汉字开头的名称以便阅读。").arg(className));
    }
    const QString fileName = className + QStringLiteral(".npp");
    const QString path = m_projectManager->currentProject().projectDir + QStringLiteral("/source/") + fileName;
    if (QFileInfo::exists(path)) {
        m_presenter->warning(this, QStringLiteral("文件已存在"),
                             QStringLiteral("文件 %1 已经存在，请使用其他名称。").arg(fileName));
        return;
    }
    QString error;
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!NQ::writeNewTextFile(path, classTemplate(className), &error)) {
        m_presenter->critical(this, QStringLiteral("创建失败"), QStringLiteral("无法创建文件 %1").arg(path));
        return;
    }
    m_projectManager->addFileToProject(QStringLiteral("source/") + fileName);
    m_projectManager->saveProject();
    refreshProjectTree(m_projectManager->currentProject());
    // Page 0 of the central tabs is brought forward before the file is opened, so the new code is
    // in view even when the command came from the design page, which is page 1.
    m_centralTabs->setCurrentIndex(0);
    openFileByPath(path);
    pushProjectClassNames();
    showStatus(QStringLiteral("已创建类文件: %1").arg(fileName));
}

void MainWindow::onOpenFile()
{
    const QString path = m_presenter->getOpenFileName(
        this, QStringLiteral("打开文件"),
        QStringLiteral("Narvo 源代码 (*.nc);;NQ 单文件 (*.nq);;界面文件 (*.nui);;所有文件 (*.*)"));
    if (path.isEmpty())
        return;
    openFileByPath(path);
    addRecentFile(path);
    showWorkArea();
}

// ---- Save ----

void MainWindow::onSaveCommand()
{
    // The user's Save writes what the user is looking at: on the design page that is the design,
    // whatever the code tabs hold.
    if (m_centralTabs->currentIndex() == 1 && m_projectManager->hasProject())
        saveDesignPage();
    else
        onSave();
}

// Saves the current code tab in one of three ways: an untitled tab in a project is named and put
// into the source folder, an untitled tab without a project goes to onSaveAs, and a tab with a
// path is written in place. With no code tab in front, only the property panel edits are
// committed.
void MainWindow::onSave()
{
    SaveOperation operation;
    NQ::writeSaveTrace("onSave: enter");
    // Runs ahead of every write, so that values still pending in the property panel belong to the
    // design saved further down.
    commitNqwinPropertyPanelEdits();
    NQ::writeSaveTrace("onSave: after commitNqwinPropertyPanelEdits");
    if (CodeEditor *editor = currentEditor()) {
        if (editor->filePath().isEmpty() && m_projectManager->hasProject()) {
            const QString name = askSourceFileName(QStringLiteral("保存文件"), QStringLiteral("未命名"));
            if (name.isEmpty())
                return;
            const QString path = m_projectManager->currentProject().projectDir + QStringLiteral("/source/") + name;
            // An existing file is replaced only after an explicit Yes. No is the default button,
            // so confirming the box without reading it keeps the file.
            if (QFileInfo::exists(path)
                && askYesNo(this, QStringLiteral("文件已存在"), QStringLiteral("文件 %1 已经存在，是否覆盖？").arg(name),
                            QMessageBox::No)
                       != QMessageBox::Yes)
                return;
            QDir().mkpath(QFileInfo(path).absolutePath());
            const QString previousPath = editor->filePath();
            editor->setFilePath(path);
            if (!saveEditorToFile(path)) {
                // The previous path is empty in this branch. Putting it back makes the tab
                // untitled again after a failed write, so the next save asks for a name instead of
                // writing to a path that never worked.
                editor->setFilePath(previousPath);
                return;
            }
            m_editorTabs->setTabText(m_editorTabs->indexOf(editor), editorTabTitle(path));
            // The project learns of the file only after it has been written, so a failed save
            // leaves no entry pointing to a missing file.
            m_projectManager->addFileToProject(QStringLiteral("source/") + name);
            m_documents->saveForUser(NQ::WindowDesigner::SelfDrawn);
        } else if (editor->filePath().isEmpty()) {
            onSaveAs();
        } else {
            NQ::writeSaveTrace("onSave: before saveCodeFile");
            // The three flags ask for the function sync, the tab titles and the status message, as
            // this is a single save by the user. A failed write is reported inside saveCodeFile,
            // and the self-drawn design is still saved afterwards.
            saveCodeFile(editor->filePath(), editor, true, true, true);
            NQ::writeSaveTrace("onSave: after saveCodeFile, before saveNqwin");
            m_documents->saveForUser(NQ::WindowDesigner::SelfDrawn);
            NQ::writeSaveTrace("onSave: after saveNqwin");
        }
    }
    NQ::writeSaveTrace("onSave: leave");
}

// Saves the code file that belongs to the window in the form designer, if its tab has unsaved
// changes, and then the designs. Other modified code tabs are left alone.
void MainWindow::saveDesignPage()
{
    NQ::writeSaveTrace("saveDesignPage: enter");
    const NQ::ProjectInfo project = m_projectManager->currentProject();
    const DesignDocument *form = designOf(NQ::WindowDesigner::Form);
    const QString windowFile = form ? form->documentPath() : QString();
    // The code file is looked up by the base name of the window file: a document "ui/login.nui"
    // asks for the code of "login". If no path comes back, the project's main code file takes its
    // place.
    QString codePath = NQ::windowCodeFilePath(project, windowFile.isEmpty() ? QString() : QFileInfo(windowFile).baseName());
    if (codePath.isEmpty())
        codePath = NQ::mainCodeFilePath(project);
    // The loop does not start without a code path. An untitled tab has an empty path as well, and
    // two empty paths would compare as equal.
    for (int i = 0; i < m_editorTabs->count() && !codePath.isEmpty(); ++i) {
        auto *editor = qobject_cast<CodeEditor *>(m_editorTabs->widget(i));
        if (editor && editor->document()->isModified()
            && QDir::cleanPath(editor->filePath()).compare(QDir::cleanPath(codePath), Qt::CaseInsensitive) == 0)
            saveCodeFile(editor->filePath(), editor, true, true, true);
    }
    saveCurrentUIFile();
    updateWindowTitle();
}

// Writes the text of an editor, the current one if none is given. The flags exist for save all,
// which turns off the sync, the title refresh and the message for each file and does that work
// once in finishSaveAllPostWrite.
bool MainWindow::saveCodeFile(const QString &path, CodeEditor *editor, bool syncFunctions, bool refreshTabs,
                              bool showStatusMessage)
{
    if (!editor)
        editor = currentEditor();
    if (!editor)
        return false;
    // The lines the user just typed get their canonical form now, not after the save.
    editor->normalizeOwedLines();
    QString error;
    // On failure the method leaves before the path and the modified mark are touched. The tab
    // keeps its old file and still counts as unsaved.
    if (!NQ::writeTextFile(path, editor->toPlainText(), &error)) {
        reportUnsavedFile(path, error);
        return false;
    }
    // The path is taken over only once the file is written, which is how Save as moves a tab to
    // its new file.
    editor->setFilePath(path);
    editor->document()->setModified(false);
    if (refreshTabs)
        refreshEditorTabTitles();
    m_isModified = false;
    updateWindowTitle();
    if (syncFunctions)
        scheduleSyncProjectFunctionsToEditor();
    if (showStatusMessage)
        showStatus(QStringLiteral("文件已保存: %1").arg(path));
    return true;
}

void MainWindow::saveCurrentUIFile()
{
    SaveOperation operation;
    NQ::writeSaveTrace("saveCurrentUIFile: enter");
    commitNqwinPropertyPanelEdits();
    NQ::writeSaveTrace("saveCurrentUIFile: after commit");
    m_documents->save(DesignDocuments::Step::Save);
    NQ::writeSaveTrace("saveCurrentUIFile: leave");
}

void MainWindow::reportUnsavedFile(const QString &path, const QString &reason)
{
    m_presenter->critical(this, QStringLiteral("错误"),
                          QStringLiteral("无法保存文件: %1：%2").arg(QDir::toNativeSeparators(path), reason));
}

void MainWindow::onSaveAs()
{
    const QString path = m_presenter->getSaveFileName(
        this, QStringLiteral("另存为"), QStringLiteral("Narvo 源代码 (*.nc);;NQ 单文件 (*.nq);;所有文件 (*.*)"));
    if (path.isEmpty())
        return;
    if (!saveEditorToFile(path))
        return;
    // A lone program's window is the ".nui" beside it.
    DesignDocument *form = designOf(NQ::WindowDesigner::Form);
    // Cutting three characters removes ".nq", so "demo.nq" gives "demo.nui". The form is written
    // here even without unsaved changes, because a program saved under a new name may have no
    // window file beside it yet.
    if (path.endsWith(QStringLiteral(".nq"), Qt::CaseInsensitive) && form)
        form->saveDocument(path.left(path.size() - 3) + QStringLiteral(".nui"));
    if (CodeEditor *editor = currentEditor())
        m_editorTabs->setTabText(m_editorTabs->currentIndex(), editorTabTitle(editor->filePath()));
}

void MainWindow::onCloseFile()
{
    if (m_editorTabs->currentIndex() >= 0)
        onTabCloseRequested(m_editorTabs->currentIndex());
}

// ---- Save all ----

void MainWindow::onSaveAllFromUi()
{
    // The call is queued, so the command returns first and the save starts from the event loop, on
    // this object's thread. The slot is looked up by its name at run time; renaming
    // saveAllFilesWorker without changing this string would still compile but no longer save.
    QMetaObject::invokeMethod(this, "saveAllFilesWorker", Qt::QueuedConnection);
}

void MainWindow::saveAllFilesWorker()
{
    saveAllFilesWorkerImpl(true);
}

// The undeferred form: the code files and the designs have been dealt with by the time this
// returns.
void MainWindow::onSaveAll()
{
    saveAllFilesWorkerImpl(false);
}

// Writes the modified code tabs first and the designs second, the latter from a timer if
// deferDiskPhase is set and there is design work. True from the deferred path means only that the
// phase was scheduled. False from the other path can also mean that there was nothing to save.
bool MainWindow::saveAllFilesWorkerImpl(bool deferDiskPhase, bool askForUntitled)
{
    SaveOperation operation;
    NQ::writeSaveTrace("saveAllFilesWorkerImpl: enter");
    if (!m_editorTabs || !m_projectManager)
        return false;
    int saved = 0;
    for (int i = 0; i < m_editorTabs->count(); ++i) {
        auto *editor = qobject_cast<CodeEditor *>(m_editorTabs->widget(i));
        if (!editor || !editor->document()->isModified())
            continue;
        if (editor->filePath().isEmpty()) {
            if (!askForUntitled)
                continue;
            // onSave works on the current tab and takes no argument, so the untitled tab has to be
            // brought to the front first. This also shows the user which text the name prompt is
            // about.
            m_editorTabs->setCurrentIndex(i);
            onSave();
        } else if (saveCodeFile(editor->filePath(), editor, false, false, false)) {
            ++saved;
        }
    }
    commitNqwinPropertyPanelEdits();
    NQ::writeSaveTrace("saveAllFilesWorkerImpl: after editor loop + commit");
    // A lone program's window is the ".nui" beside the current file.
    const auto currentFile = [this] {
        const CodeEditor *editor = currentEditor();
        return editor ? editor->filePath() : QString();
    };
    // Without design work there is nothing worth deferring, and the call falls through to the
    // direct path, which finishes at once.
    if (deferDiskPhase && m_documents->hasSaveAllWork(currentFile())) {
        NQ::writeSaveTrace("saveAllFilesWorkerImpl: schedule deferred disk phase");
        // The window is the timer's context object, so the phase is dropped if the window is
        // destroyed first. The count and the helper are captured by value because this call has
        // returned by then. Its SaveOperation has ended too, and as the lambda creates none, its
        // trace lines do not restart the session.
        QTimer::singleShot(0, this, [this, saved, currentFile] {
            NQ::writeSaveTrace("saveAllFilesWorkerImpl: deferred lambda enter");
            // The user may have typed into the property panel between scheduling and now, so the
            // commit is repeated before the designs are written.
            commitNqwinPropertyPanelEdits();
            NQ::writeSaveTrace("saveAllFilesWorkerImpl: deferred after commit");
            // The state may have changed since the phase was scheduled: the work is found again.
            const DesignDocuments::Saved designs = m_documents->saveAll(currentFile());
            NQ::writeSaveTrace("saveAll deferred: before finishSaveAllPostWrite");
            // The code files counted before the timer and the designs written in it make one
            // total: two code files and one design are reported as 3.
            finishSaveAllPostWrite(saved + designs.designs, designs.projectSaved);
        });
        return true;
    }
    const DesignDocuments::Saved designs = m_documents->saveAll(currentFile());
    saved += designs.designs;
    const bool projectSaved = designs.projectSaved;
    NQ::writeSaveTrace("saveAll sync: before finishSaveAllPostWrite");
    finishSaveAllPostWrite(saved, projectSaved);
    return saved > 0 || projectSaved;
}

// The common end of both save-all paths. It does once for the whole batch what saveCodeFile was
// told to leave out for each file, and it must run after the designs are written, since the check
// for remaining work looks at the state they leave behind.
void MainWindow::finishSaveAllPostWrite(int savedCount, bool projectSaved)
{
    NQ::writeSaveTrace("finishSaveAllPostWrite: enter");
    if (savedCount > 0 || projectSaved) {
        NQ::writeSaveTrace("finishSaveAllPostWrite: refreshEditorTabTitles");
        refreshEditorTabTitles();
        NQ::writeSaveTrace("finishSaveAllPostWrite: scheduleSyncProjectFunctionsToEditor");
        scheduleSyncProjectFunctionsToEditor();
    }
    // A file that could not be written (its box said why) keeps the window's unsaved mark, and
    // "nothing to save" would be untrue.
    const bool unsaved = hasAutoSaveWork();
    if (!unsaved)
        m_isModified = false;
    NQ::writeSaveTrace("finishSaveAllPostWrite: updateWindowTitle");
    updateWindowTitle();
    if (savedCount > 0) {
        NQ::writeSaveTrace("finishSaveAllPostWrite: showMessage saved count");
        showStatus(QStringLiteral("已保存 %1 个文件").arg(savedCount));
    } else if (!unsaved) {
        NQ::writeSaveTrace("finishSaveAllPostWrite: showMessage none");
        showStatus(QStringLiteral("没有需要保存的文件"));
    }
    NQ::writeSaveTrace("finishSaveAllPostWrite: leave");
}

// ---- A file by its path ----

QString MainWindow::plainTabText(const QString &name)
{
    // A tab or menu text reads "&" as the mark of a shortcut letter.
    return QString(name).replace(QLatin1Char('&'), QLatin1String("&&"));
}

// With several projects open, two tabs could show the same file name, so the project's name is put
// in front, as in "Shop - main.nc". With one project or none, and for a file outside all open
// projects, the bare file name is used.
QString MainWindow::editorTabTitle(const QString &absolutePath) const
{
    const QString fileName = QFileInfo(absolutePath).fileName();
    if (m_projectManager->openProjectCount() <= 1)
        return plainTabText(fileName);
    for (const QString &dir : m_projectManager->openProjectDirs()) {
        // The closing slash keeps the match to whole folder names. Without it, the project
        // "/work/app" would also claim "/work/app2/main.nc".
        const QString prefix = QDir::cleanPath(QFileInfo(dir).absoluteFilePath()) + QLatin1Char('/');
        if (QDir::cleanPath(absolutePath).startsWith(prefix, DesktopShell::pathCaseSensitivity()))
            return plainTabText(m_projectManager->projectInfoForDir(dir).name + QStringLiteral(" - ") + fileName);
    }
    return plainTabText(fileName);
}

// Brings an already open tab forward, or reads the file into a new one and loads the window design
// that goes with it. Returns false only if the file could not be read; a missing design is no
// failure.
bool MainWindow::openFileByPath(const QString &path)
{
    const QString absolute = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    for (int i = 0; i < m_editorTabs->count(); ++i) {
        auto *editor = qobject_cast<CodeEditor *>(m_editorTabs->widget(i));
        if (!editor || editor->filePath().isEmpty())
            continue;
        // An open file is not read again, so unsaved edits in its tab survive a second open.
        // Untitled tabs are skipped above, as they have no path to compare.
        if (QDir::cleanPath(QFileInfo(editor->filePath()).absoluteFilePath())
                .compare(QDir::cleanPath(absolute), DesktopShell::pathCaseSensitivity())
            == 0) {
            m_editorTabs->setCurrentIndex(i);
            return true;
        }
    }
    // The build's reader: a FIFO, a device, a huge file or one that is no UTF-8 is refused with
    // the file and the reason, rather than held on, read for ever or changed by the editor.
    QString text;
    QList<NQ::FileProblem> refused;
    // Reading comes before the editor is created, so a refused file leaves no empty tab behind.
    if (!NQ::readBuildText(absolute, &text, &refused)) {
        QStringList reasons;
        // A line number above zero is put in front of the reason; a problem without one concerns
        // the file as a whole and is shown as it is.
        for (const NQ::FileProblem &problem : qAsConst(refused))
            reasons.append(problem.line > 0 ? QStringLiteral("第 %1 行：%2").arg(problem.line).arg(problem.text) : problem.text);
        // Both values go into one arg() call, which replaces them in a single pass. A "%2" inside
        // the path is therefore not mistaken for the place of the reasons.
        m_presenter->critical(this, QStringLiteral("错误"),
                              QStringLiteral("无法打开文件: %1\n%2").arg(QDir::toNativeSeparators(absolute), reasons.join(QLatin1Char('\n'))));
        return false;
    }
    // Lines end as the editor keeps them.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

    CodeEditor *editor = createCodeEditor();
    editor->setPlainText(text);
    editor->setFilePath(absolute);
    // Comes after the text and the path are set, so the state marked as saved is the one just
    // loaded from disk.
    editor->markSaved();
    if (m_projectManager->hasProject())
        editor->setProjectClassNames(NQ::projectClassNames(m_projectManager->currentProject().projectDir));
    m_editorTabs->addTab(editor, editorTabTitle(absolute));
    m_editorTabs->setCurrentWidget(editor);
    if (absolute.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive))
        editor->setReadOnly(true);

    // The window design that belongs to the file.
    const QString baseName = QFileInfo(absolute).baseName();
    if (m_projectManager->hasProject()) {
        const NQ::ProjectInfo project = m_projectManager->currentProject();
        // In a project the design is found by base name in the project's window list, not by its
        // place beside the code. The first entry that matches ends the search, even if its file
        // does not exist.
        for (const QString &entry : project.windowFileList()) {
            if (QFileInfo(entry).baseName() != baseName)
                continue;
            const QString companion = project.projectDir + QLatin1Char('/') + entry;
            if (QFileInfo::exists(companion))
                loadWindowIntoDesigner(companion, entry);
            break;
        }
    } else {
        QString companion = absolute;
        // Only ".nc" and ".nq" are cut off: "demo.nc" leads to "demo.nui", while "notes.txt" keeps
        // its ending and leads to "notes.txt.nui".
        if (companion.endsWith(QStringLiteral(".nc"), Qt::CaseInsensitive)
            || companion.endsWith(QStringLiteral(".nq"), Qt::CaseInsensitive))
            companion.chop(3);
        companion += QStringLiteral(".nui");
        if (QFileInfo::exists(companion))
            loadWindowIntoDesigner(companion, QString());
    }
    // Follows the loading of the design, so that the names passed on can include the components of
    // the window just loaded.
    syncComponentNamesToEditor();
    showStatus(QStringLiteral("文件已打开: %1").arg(absolute));
    return true;
}

// Saves the current tab to the path and then its window design. The result speaks for the code
// file alone: false means that nothing was written and the design was not tried.
bool MainWindow::saveEditorToFile(const QString &path)
{
    CodeEditor *editor = currentEditor();
    if (!editor || !saveCodeFile(path, editor, true, true, true))
        return false;
    // The designed window of the file is written with it when the form designer shows exactly
    // that file with unsaved changes.
    QString uiFile;
    if (m_projectManager->hasProject()) {
        // For "main.nc" this gives "ui/main.nui" under the project folder, which must exist to be
        // considered. Without a project only an ".nq" file has a window here; any other file
        // leaves uiFile empty and the design untouched.
        const QString candidate = m_projectManager->currentProject().projectDir + QStringLiteral("/ui/")
                                  + QFileInfo(path).baseName() + QStringLiteral(".nui");
        if (QFileInfo::exists(candidate))
            uiFile = candidate;
    } else if (path.endsWith(QStringLiteral(".nq"), Qt::CaseInsensitive)) {
        uiFile = path.left(path.size() - 3) + QStringLiteral(".nui");
    }
    DesignDocument *form = uiFile.isEmpty() ? nullptr : m_documents->holding(uiFile);
    // The document holding the file may belong to another designer, so the kind is checked as
    // well. An unmodified form is not rewritten.
    if (form && form->designer() == NQ::WindowDesigner::Form && form->isModified())
        form->saveDocument(uiFile);
    return true;
}

// Opens a path given at start by its suffix, compared in lower case. For window and code files the
// project is opened first, since openFileByPath and the designer act on the project that is open
// at that time.
void MainWindow::openPathAtStartup(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        m_presenter->warning(this, QStringLiteral("文件不存在"), QStringLiteral("无法打开文件：\n%1").arg(path));
        return;
    }
    // The project file in a folder, the first one listed.
    const auto projectIn = [](const QDir &dir) {
        const QStringList found = dir.entryList({QStringLiteral("*.nqproj")}, QDir::Files, QDir::Unsorted);
        return found.isEmpty() ? QString() : dir.absoluteFilePath(found.first());
    };
    const auto openProjectAt = [this](const QString &projectFile) {
        if (!projectFile.isEmpty() && QFileInfo::exists(projectFile)) {
            m_projectManager->openProject(projectFile);
            // Success is judged by hasProject() after the call, so the tree is not filled from a
            // project that failed to open.
            if (m_projectManager->hasProject())
                refreshProjectTree(m_projectManager->currentProject());
        }
    };
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("nqproj")) {
        m_projectManager->openProject(path);
        if (m_projectManager->hasProject()) {
            refreshProjectTree(m_projectManager->currentProject());
            updateWindowTitle();
            showStatus(QStringLiteral("项目已打开: %1").arg(m_projectManager->currentProject().name));
            showWorkArea();
            if (m_centralStack && m_workArea)
                m_centralStack->setCurrentWidget(m_workArea);
            // Lets pending events such as painting run, so the window appears in its new state.
            // User input is held back until start-up is over, so no click or key press is handled
            // halfway through.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    } else if (suffix == QLatin1String("nui")) {
        openProjectAt(projectIn(info.absoluteDir()));
        loadWindowIntoDesigner(path, QString());
        m_centralTabs->setCurrentIndex(1);
        showWorkArea();
        showStatus(QStringLiteral("界面文件已打开: %1").arg(info.fileName()));
    } else if (suffix == QLatin1String("nc")) {
        QDir dir = info.absoluteDir();
        QString projectFile = projectIn(dir);
        // Code usually lies one level below the project file. For "/p/source/main.nc" the folder
        // "/p/source" has no project file, so the search moves up to "/p". It goes no higher, and
        // cdUp() fails at the root.
        if (projectFile.isEmpty() && dir.cdUp())
            projectFile = projectIn(dir);
        openProjectAt(projectFile);
        // With the project open by now, the file gets the project's class names and its window is
        // looked up in the project's list. If no project is open, openFileByPath treats it as a
        // lone program with the ".nui" beside it.
        openFileByPath(path);
        showWorkArea();
        showStatus(QStringLiteral("代码文件已打开: %1").arg(info.fileName()));
    } else {
        openFileByPath(path);
        showWorkArea();
    }
}
