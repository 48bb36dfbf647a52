// Growing and shrinking the active project: new UI files and windows, existing files taken in,
// files removed (and deleted), and the project settings dialog.
#include "MainWindow.h"

#include "CodeEditor.h"
#include "DesktopShell.h"
#include "MainWindowPresenter.h"
#include "ProjectCreation.h"
#include "ProjectManager.h"
#include "ProjectSettingsDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Changes the files of the active project in answer to user commands, with every question and
// message passed through m_presenter. Names and targets are checked before the disk is touched, so
// a refused or cancelled command leaves the project as it was. Creating a UI pair or copying a
// file in writes the file first and lists it with m_projectManager afterwards; removal takes the
// entry out of the list first and then deletes the file. The handlers that change the file lists
// also save the project and rebuild the tree from currentProject(), so the tree shows what the
// manager holds.
const char warningTitle[] = "警告";

// A window of kind 0 at 10, 10, 640 by 480 on a canvas of 800 by 600, named name + "窗口".
QByteArray uiFileTemplate(const QString &name)
{
    // The same string serves as id, originalName and the name property, while the text property
    // takes the bare name: "Login" gives a window "Login窗口" whose text is "Login".
    const QString windowName = name + QStringLiteral("窗口");
    QJsonObject properties{
        {QStringLiteral("name"), windowName},          {QStringLiteral("text"), name},
        {QStringLiteral("isMainWindow"), false},       {QStringLiteral("visible"), true},
        {QStringLiteral("enabled"), true},             {QStringLiteral("resizable"), true},
        {QStringLiteral("minimizeBox"), true},         {QStringLiteral("maximizeBox"), true},
        {QStringLiteral("showInTaskbar"), true},       {QStringLiteral("topMost"), false},
        {QStringLiteral("opacity"), 100},              {QStringLiteral("startPosition"), QStringLiteral("居中")},
        {QStringLiteral("windowState"), QStringLiteral("正常")},
    };
    QJsonObject window{
        {QStringLiteral("id"), windowName},  {QStringLiteral("originalName"), windowName},
        {QStringLiteral("type"), 0},         {QStringLiteral("x"), 10},
        {QStringLiteral("y"), 10},           {QStringLiteral("width"), 640},
        {QStringLiteral("height"), 480},     {QStringLiteral("locked"), false},
        {QStringLiteral("properties"), properties}, {QStringLiteral("eventHandlers"), QJsonObject()},
    };
    QJsonObject document{
        {QStringLiteral("canvas_width"), 800},
        {QStringLiteral("canvas_height"), 600},
        {QStringLiteral("components"), QJsonArray{window}},
    };
    // toJson yields UTF-8 bytes, so the caller turns them into a QString with fromUtf8 before
    // writing.
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

QString uiCodeTemplate(const QString &name)
{
    // A single arg() call fills both %1 places, because arg replaces every occurrence of the
    // lowest-numbered marker.
    return QStringLiteral("// ============================================\n// %1 - 界面代码文件\n// 对应界面文件: %1.nui\n"
                          "// ============================================\n\n")
        .arg(name);
}

// Takes off at most one suffix, whatever its case: "Login.NUI" with ".nui" gives "Login", and a
// name without the suffix comes back unchanged. A name that is nothing but the suffix becomes
// empty, so callers check the name again after chopping.
QString chopSuffix(QString name, const QString &suffix)
{
    if (name.endsWith(suffix, Qt::CaseInsensitive))
        name.chop(suffix.size());
    return name;
}

// onRemoveFile compares these with the bare file name, without its folder, so a file called
// main.nc is kept wherever in the project it lies.
const char *const coreFiles[] = {"main.nc", "main.nui", "globals.nc", "constants.nc"};

} // namespace

// Decides whether onRemoveFile may delete path. Both folders are compared in canonical form, so
// ".." parts and linked folders are resolved first. The file itself need not exist, but its folder
// must, because canonicalFilePath returns an empty string for a missing path and that counts as
// outside.
bool MainWindow::isInsideActiveProject(const QString &path) const
{
    if (!m_projectManager->hasProject() || path.isEmpty())
        return false;
    const QString dir = QFileInfo(m_projectManager->currentProject().projectDir).canonicalFilePath();
    if (dir.isEmpty())
        return false;
    // The folder that holds the file, with its links resolved; the file itself may be a link,
    // whose removal leaves its target alone.
    const QFileInfo info(QFileInfo(path).absoluteFilePath());
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return false;
    // The slash on both sides makes the match end at a folder boundary: for the project /x/Proj, a
    // file directly in /x/Proj passes, and one in /x/Proj2 does not.
    return (folder + QLatin1Char('/')).startsWith(dir + QLatin1Char('/'), DesktopShell::pathCaseSensitivity());
}

// Creates a pair of files with one base name, ui/<name>.nui and source/<name>.nc, and lists both
// in the project. The order is check, write the UI file, list it, write the code file, list it.
void MainWindow::onAddNewUIFile()
{
    if (!m_projectManager->hasProject()) {
        m_presenter->warning(this, QString::fromUtf8(warningTitle), QStringLiteral("请先创建或打开一个项目。"));
        return;
    }
    QString name;
    if (!m_presenter->getText(this, QStringLiteral("新建界面文件"), QStringLiteral("请输入界面文件名:"), QString(), &name)
        || name.isEmpty())
        return;
    // The user may type either extension. The inner call runs first, so "Login.nui" and "Login.nc"
    // both become "Login", and so does "Login.nc.nui".
    name = chopSuffix(chopSuffix(name, QStringLiteral(".nui")), QStringLiteral(".nc"));
    // Runs after the chopping, since the name that is left goes straight into two paths below;
    // typing just ".nui" arrives here as an empty name.
    if (!NQ::isSafeFileBaseName(name)) {
        m_presenter->warning(this, QString::fromUtf8(warningTitle), QStringLiteral("名称 \"%1\" 不能用作文件名。").arg(name));
        return;
    }
    const QString dir = m_projectManager->currentProject().projectDir;
    // mkpath also succeeds when the folder is already there, so a project lacking one of the
    // folders gets it now. A folder that cannot be made shows up as a failed write further down.
    QDir().mkpath(dir + QStringLiteral("/ui"));
    QDir().mkpath(dir + QStringLiteral("/source"));
    const QString uiPath = dir + QStringLiteral("/ui/") + name + QStringLiteral(".nui");
    const QString codePath = dir + QStringLiteral("/source/") + name + QStringLiteral(".nc");
    // Both targets are checked before either is written, so a clash on the code file does not
    // leave a new UI file behind.
    if (QFileInfo::exists(uiPath)) {
        m_presenter->warning(this, QString::fromUtf8(warningTitle), QStringLiteral("界面文件已存在: %1.nui").arg(name));
        return;
    }
    if (QFileInfo::exists(codePath)) {
        m_presenter->warning(this, QString::fromUtf8(warningTitle), QStringLiteral("代码文件已存在: %1.nc").arg(name));
        return;
    }
    QString error;
    if (!NQ::writeNewTextFile(uiPath, QString::fromUtf8(uiFileTemplate(name)), &error)) {
        m_presenter->critical(this, QStringLiteral("错误"), QStringLiteral("无法创建界面文件"));
        return;
    }
    m_projectManager->addUiFileToProject(uiPath);
    // Without its code file the pair is not whole: the UI file stays listed, the rest stops.
    if (!NQ::writeNewTextFile(codePath, uiCodeTemplate(name), &error)) {
        m_presenter->critical(this, QStringLiteral("错误"), QStringLiteral("无法创建代码文件"));
        // The UI file has already been listed, so the tree and the saved project are brought up to
        // date before leaving.
        refreshProjectTree(m_projectManager->currentProject());
        m_projectManager->saveProject();
        return;
    }
    m_projectManager->addFileToProject(codePath);
    refreshProjectTree(m_projectManager->currentProject());
    m_projectManager->saveProject();
    showStatus(QStringLiteral("已创建界面文件 %1.nui 和代码文件 %1.nc").arg(name));
    if (askYesNo(this, QStringLiteral("打开文件"), QStringLiteral("是否打开新创建的 %1.nc 代码文件？").arg(name),
                 QMessageBox::Yes)
        == QMessageBox::Yes)
        openFileByPath(codePath);
}

// Leaves the creation and listing of the window file to addNewWindow; this handler checks the
// name, reports the result and offers to open the design.
void MainWindow::onAddNewWindow()
{
    if (!m_projectManager->hasProject()) {
        m_presenter->warning(this, QString::fromUtf8(warningTitle), QStringLiteral("请先创建或打开一个项目。"));
        return;
    }
    QString name;
    if (!m_presenter->getText(this, QStringLiteral("新建窗口"), QStringLiteral("请输入窗口名称"), QString(), &name)
        || name.isEmpty())
        return;
    name = chopSuffix(name, QStringLiteral(".nui"));
    // The check returns the text of the problem, ready to show, and an empty string when the name
    // is acceptable.
    const QString nameProblem = ProjectManager::windowNameProblem(name);
    if (!nameProblem.isEmpty()) {
        m_presenter->warning(this, QString::fromUtf8(warningTitle), nameProblem);
        return;
    }
    // The window file has the extension of the project's back end.
    const QString entry = m_projectManager->windowPath(name);
    // entry is relative to the project folder, the form it is also given to the designer in below.
    // It is worked out before the window is created, so an existing window is reported by name and
    // not as a failed creation.
    if (m_projectManager->currentProject().windowFileList().contains(entry)) {
        m_presenter->warning(this, QString::fromUtf8(warningTitle), QStringLiteral("窗口 \"%1\" 已存在").arg(name));
        return;
    }
    if (!m_projectManager->addNewWindow(name)) {
        m_presenter->critical(this, QStringLiteral("错误"), QStringLiteral("无法创建窗口文件"));
        return;
    }
    refreshProjectTree(m_projectManager->currentProject());
    m_projectManager->saveProject();
    showStatus(QStringLiteral("已创建窗口: %1").arg(name));
    if (askYesNo(this, QStringLiteral("打开窗口"), QStringLiteral("是否打开新创建的窗口 \"%1\" 进行设计？").arg(name),
                 QMessageBox::Yes)
        == QMessageBox::Yes) {
        // The design page first: shown from the code page, it loads the window of the current code
        // file, which would replace the new one.
        m_centralTabs->setCurrentIndex(1);
        loadWindowIntoDesigner(m_projectManager->currentProject().projectDir + QLatin1Char('/') + entry, entry);
    }
}

// Takes a code file into the project in one of three ways: a file under the project folder is
// listed by its relative path, and an outside file is either copied into source or listed by its
// absolute path.
void MainWindow::onAddExistingFile()
{
    if (!m_projectManager->hasProject()) {
        m_presenter->warning(this, QString::fromUtf8(warningTitle), QStringLiteral("请先打开或创建一个项目。"));
        return;
    }
    const QString chosen = m_presenter->getOpenFileName(this, QStringLiteral("添加现有代码文件"),
                                                        QStringLiteral("Narvo 源代码 (*.nc);;所有文件 (*.*)"));
    if (chosen.isEmpty())
        return;
    const QString absolute = QFileInfo(chosen).absoluteFilePath();
    const QString fileName = QFileInfo(absolute).fileName();
    const QString dir = m_projectManager->currentProject().projectDir;
    // Both separators are tried, and each keeps a sibling folder out: /x/Proj2/a.nc does not start
    // with "/x/Proj/".
    const bool inside = absolute.startsWith(dir + QLatin1Char('/')) || absolute.startsWith(dir + QLatin1Char('\\'));
    if (inside) {
        // With the project in /x/Proj, /x/Proj/source/a.nc becomes source/a.nc. The duplicate
        // check and the new entry use this same form, so they can be compared as plain text.
        const QString relative = QDir(dir).relativeFilePath(absolute);
        if (m_projectManager->currentProject().sourceFiles.contains(relative)) {
            showStatus(QStringLiteral("文件已在项目中: %1").arg(fileName));
        } else {
            m_projectManager->addFileToProject(relative);
            m_projectManager->saveProject();
            refreshProjectTree(m_projectManager->currentProject());
            showStatus(QStringLiteral("已添加文件到项目: %1").arg(fileName));
        }
    } else {
        // The answer is the index of the chosen button: 0 copies, 1 keeps the absolute path, and
        // any other value changes nothing in the project.
        const int choice = m_presenter->choose(
            this, QMessageBox::Question, QStringLiteral("添加外部文件"),
            QStringLiteral("文件 \"%1\" 不在项目目录内。\n\n请选择操作方式：").arg(fileName),
            {QStringLiteral("复制到项目"), QStringLiteral("使用绝对路径"), QStringLiteral("取消")}, 0);
        if (choice == 0) {
            const QString target = dir + QStringLiteral("/source/") + fileName;
            // QFile::copy does not overwrite and would simply fail here; checking first lets the
            // message name the clash.
            if (QFileInfo::exists(target)) {
                m_presenter->warning(this, QStringLiteral("文件已存在"), QStringLiteral("目标文件已存在: %1").arg(fileName));
                return;
            }
            QDir().mkpath(dir + QStringLiteral("/source"));
            if (QFile::copy(absolute, target)) {
                m_projectManager->addFileToProject(QStringLiteral("source/") + fileName);
                m_projectManager->saveProject();
                refreshProjectTree(m_projectManager->currentProject());
                showStatus(QStringLiteral("已复制文件到项目: %1").arg(fileName));
                openFileByPath(target);
            } else {
                m_presenter->critical(this, QStringLiteral("复制失败"), QStringLiteral("无法复制文件到项目目录"));
            }
        } else if (choice == 1) {
            m_projectManager->addFileToProject(absolute);
            m_projectManager->saveProject();
            refreshProjectTree(m_projectManager->currentProject());
            showStatus(QStringLiteral("已添加外部文件（绝对路径）: %1\n注意：如果移动项目或文件，需要重新添加").arg(fileName));
        }
    }
    if (QFileInfo::exists(absolute))
        openFileByPath(absolute);
}

// Shows a chosen UI file in the designer without listing it in the project here. The entry
// argument is empty, where other callers pass a path relative to the project folder.
void MainWindow::onAddExistingUIFile()
{
    const QString path = m_presenter->getOpenFileName(this, QStringLiteral("添加现有界面文件"),
                                                      QStringLiteral("界面文件 (*.nui);;所有文件 (*.*)"));
    if (path.isEmpty() || !m_designCanvas)
        return;
    loadWindowIntoDesigner(path, QString());
    m_centralTabs->setCurrentIndex(1);
    showStatus(QStringLiteral("已加载界面: %1").arg(QFileInfo(path).fileName()));
}

// Deletes the selected file from disk as well as from the project. The selection has to pass each
// check in turn: a real file item, a known path, not a core file, and inside the project folder.
// Nothing is changed until the user confirms.
void MainWindow::onRemoveFile()
{
    if (!m_projectManager->hasProject())
        return;
    QTreeWidgetItem *item = m_projectTree ? m_projectTree->currentItem() : nullptr;
    if (!item) {
        m_presenter->warning(this, QString::fromUtf8(warningTitle), QStringLiteral("请先选择要移除的文件"));
        return;
    }
    // Files sit at least two levels below the top of the tree. An item without a grandparent is a
    // project or a group, not a file.
    if (!item->parent() || !item->parent()->parent()) {
        m_presenter->warning(this, QString::fromUtf8(warningTitle), QStringLiteral("请选择一个文件，而不是文件夹"));
        return;
    }
    const QString path = item->data(0, Qt::UserRole).toString();
    if (path.isEmpty()) {
        m_presenter->warning(this, QString::fromUtf8(warningTitle), QStringLiteral("无法获取文件路径"));
        return;
    }
    const QString fileName = QFileInfo(path).fileName();
    for (const char *core : coreFiles) {
        if (fileName == QLatin1String(core)) {
            m_presenter->warning(this, QString::fromUtf8(warningTitle),
                                 QStringLiteral("无法删除系统文件: %1\n此文件是项目必需的核心文件。").arg(fileName));
            return;
        }
    }
    // A project file may name anything ("../../x"); only its own files are deleted.
    if (!isInsideActiveProject(path)) {
        m_presenter->warning(this, QString::fromUtf8(warningTitle),
                             QStringLiteral("无法删除项目目录之外的文件: %1").arg(QDir::toNativeSeparators(path)));
        return;
    }
    const QString dir = m_projectManager->currentProject().projectDir;
    // A .nui file brings the code file of the same base name with it, if that exists: ui/Login.nui
    // adds source/Login.nc. The question names both before anything is deleted.
    QStringList deletions{path};
    QString text;
    if (path.endsWith(QStringLiteral(".nui"), Qt::CaseInsensitive)) {
        const QString baseName = QFileInfo(path).baseName();
        const QString codePath = dir + QStringLiteral("/source/") + baseName + QStringLiteral(".nc");
        text = QStringLiteral("确定要删除界面文件 \"%1\" 吗？\n\n").arg(QDir::toNativeSeparators(path));
        if (QFileInfo::exists(codePath)) {
            text += QStringLiteral("⚠️ 同时将删除对应的代码文件: %1.nc\n\n").arg(baseName);
            deletions.append(codePath);
        }
        text += QStringLiteral("⚠️ 警告：此操作不可恢复！\n⚠️ 如果其他代码文件引用了此界面的组件或事件，将会导致编译错误。");
    } else {
        text = QStringLiteral("确定要删除文件 \"%1\" 吗？\n\n").arg(QDir::toNativeSeparators(path))
               + QStringLiteral("⚠️ 警告：此操作不可恢复！\n⚠️ 如果其他文件引用了此文件的函数或变量，将会导致编译错误。");
    }
    // Index 0 is the delete button; any other answer leaves the files alone.
    if (m_presenter->choose(this, QMessageBox::Warning, QStringLiteral("确认删除"), text,
                            {QStringLiteral("删除"), QStringLiteral("取消")}, 1)
        != 0)
        return;

    QStringList deleted;
    QStringList failed;
    for (const QString &file : deletions) {
        // The path is turned back into its project-relative form to find the entry in the project.
        m_projectManager->removeFileFromProject(QDir(dir).relativeFilePath(file));
        for (int i = m_editorTabs->count() - 1; i >= 0; --i) {
            auto *editor = qobject_cast<CodeEditor *>(m_editorTabs->widget(i));
            if (editor && editor->filePath() == file) {
                // removeTab only takes the page out of the tab widget and does not delete it, so
                // the editor is deleted separately. The loop stops at the first match, so the
                // shifted indexes are not used again.
                m_editorTabs->removeTab(i);
                delete editor;
                break;
            }
        }
        const QString name = QFileInfo(file).fileName();
        // exists() follows links, so it is false for a link whose target is gone. The isSymLink
        // test sends such a link on to QFile::remove, while a file that is truly absent counts as
        // deleted already.
        if (!QFileInfo::exists(file) && !QFileInfo(file).isSymLink())
            deleted.append(name);
        else if (QFile::remove(file))
            deleted.append(name);
        else
            failed.append(name);
    }
    refreshProjectTree(m_projectManager->currentProject());
    m_projectManager->saveProject();
    // One file of a pair can fail while the other is deleted, so the report lists the two outcomes
    // separately.
    if (failed.isEmpty()) {
        showStatus(QStringLiteral("已删除文件: %1").arg(deleted.join(QStringLiteral(", "))));
        return;
    }
    QString report = QStringLiteral("部分文件删除失败:\n");
    if (!deleted.isEmpty())
        report += QStringLiteral("已删除: %1\n").arg(deleted.join(QStringLiteral(", ")));
    report += QStringLiteral("删除失败: %1").arg(failed.join(QStringLiteral(", ")));
    m_presenter->warning(this, QString::fromUtf8(warningTitle), report);
}

void MainWindow::onProjectSettings()
{
    if (!m_projectManager || !m_projectManager->hasProject()) {
        m_presenter->information(this, QStringLiteral("提示"), QStringLiteral("请先打开或创建一个项目。"));
        return;
    }
    ProjectSettingsDialog dialog(m_projectManager->currentProject(), m_platformCombo ? m_platformCombo->currentText() : QString(),
                                 this);
    // A dialog that is not accepted leaves the project untouched. After acceptance the edited
    // record goes to the manager first, and the tree and title are then refreshed from there.
    if (m_presenter->execDialog(&dialog) != QDialog::Accepted)
        return;
    const NQ::ProjectInfo edited = dialog.editedProject();
    m_projectManager->setProjectInfo(edited);
    dialog.storeProgramInformation();
    refreshProjectTree(m_projectManager->currentProject());
    updateWindowTitle();
    showStatus(QStringLiteral("项目设置已保存"));
}
