/*
 * Keeps the set of open projects and the active one, and turns actions on them into file changes,
 * record changes and signals. m_openProjects holds a record per project folder; m_currentProject
 * is the working copy of the active one, which edits change and storeActiveRecord copies back
 * before another record takes its place. Edits to lists and windows set m_modified and wait for
 * saveProject, while setProjectInfo and a window rename write at once. A single file is a second
 * mode with a record but no entry in the map and no project file. guardLoadedFolder on opening is
 * paired with releaseLoadedFolder on closing.
 */
#include "ProjectManager.h"

#include "EventHandlers.h"
#include "Lexer.h"
#include "ProjectCreation.h"
#include "ProjectFiles.h"
#include "ProjectTemplates.h"
#include "SettingsKeys.h"
#include "WholeFile.h"
#include "WindowRename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonDocument>
#include <QSettings>

namespace {

// Why a folder or file cannot take the write that is about to happen; empty when it can.
QString unwritable(const QString &path)
{
    // A missing path gives no reason, because the write may create it; windowRenameProblem
    // therefore tests the folders as well.
    const QFileInfo info(path);
    if (info.exists() && !info.isWritable())
        return QStringLiteral("%1 不可写").arg(QDir::toNativeSeparators(path));
    return QString();
}

// False for an entry already listed lets addToList skip the signal and the modified mark.
bool appendNew(QStringList *list, const QString &entry)
{
    if (list->contains(entry))
        return false;
    list->append(entry);
    return true;
}

// The copies the form designer keeps of a design file before each save: FILE.bak, and
// FILE.bak_MILLISECONDS when that was taken. They go with a deleted window.
void removeDesignBackups(const QString &designFile)
{
    const QFileInfo design(designFile);
    const QString backup = design.fileName() + QStringLiteral(".bak");
    const QDir folder = design.absoluteDir();
    // Hidden files are listed too: on Unix the backups of a design file whose name starts with a
    // dot are hidden.
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden)) {
        // For Main.nui the backup name has 12 characters, so Main.nui.bak_1700000000000 leaves
        // 1700000000000, a number, and is deleted. Main.nui.bak_old leaves old and stays.
        const QString stamp = name.mid(backup.size() + 1);
        bool number = false;
        stamp.toLongLong(&number);
        if (name == backup || (name.startsWith(backup + QLatin1Char('_')) && number))
            QFile::remove(folder.filePath(name));
    }
}

} // namespace

ProjectManager::ProjectManager(QObject *parent)
    : QObject(parent), m_watcher(new QFileSystemWatcher(this))
{
    // Lets signals that carry a ProjectInfo cross a queued connection, which must copy the
    // argument by its registered type.
    qRegisterMetaType<NQ::ProjectInfo>();
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &ProjectManager::onFileChanged);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &ProjectManager::onDirectoryChanged);
    const QSettings settings(NQ::Settings::organisation(), NQ::Settings::application());
    m_recentProjects = NQ::Settings::read(settings, NQ::Settings::recentProjects).toStringList();
}

// Releases the folders that are still open and stores the recent list. No project file is written
// here, so changes have to be saved before the manager goes.
ProjectManager::~ProjectManager()
{
    for (const QString &dir : m_openProjects.keys())
        NQ::releaseLoadedFolder(dir);
    saveRecentProjects();
}

bool ProjectManager::createProject(const NQ::ProjectInfo &info, bool withMainWindow)
{
    // The working copy is about to be overwritten, so the active project's edits go back to its
    // entry first.
    storeActiveRecord();
    // A failed creation leaves the active record as it was, so no later save writes the record
    // of a project that does not exist.
    const NQ::ProjectInfo previous = m_currentProject;
    m_currentProject = info;
    QString error;
    if (!NQ::createProjectFiles(&m_currentProject, &error, withMainWindow)) {
        m_currentProject = previous;
        emit errorOccurred(error);
        return false;
    }
    // The key is read after the creation, since createProjectFiles works on the record through a
    // pointer.
    const QString dir = m_currentProject.projectDir;
    NQ::guardLoadedFolder(dir);
    m_openProjects.insert(dir, m_currentProject);
    m_activeProjectDir = dir;
    m_projectLoaded = true;
    m_modified = false;
    m_singleFileMode = false;
    m_watcher->addPath(dir);
    addRecentProject(NQ::projectFilePath(m_currentProject));
    emit projectCreated(m_currentProject);
    emit activeProjectChanged(dir);
    return true;
}

// Up to a successful read the active record is left alone, so a bad file leaves the active project
// in place; after that the new record takes over. The folder is the key, so a second project file
// in an open folder just activates the project already open there.
bool ProjectManager::openProject(const QString &projectFilePath)
{
    const QString dir = QFileInfo(projectFilePath).absolutePath();
    if (m_openProjects.contains(dir))
        return setActiveProject(dir);

    // A window rename that a stop left part way is completed first: the record read then holds
    // every new name, as its files do.
    QString unfinished;
    if (!NQ::completeWindowRename(dir, &unfinished))
        emit errorOccurred(tr("Failed to rename window file") + QStringLiteral("：") + unfinished);

    NQ::ProjectInfo record;
    NQ::ProjectFileError error = NQ::ProjectFileError::None;
    QString reason;
    if (!NQ::readProjectFile(projectFilePath, &record, &error, &reason)) {
        if (error == NQ::ProjectFileError::NotUtf8)
            emit errorOccurred(tr("Invalid project file encoding") + QStringLiteral("\n%1\n%2").arg(projectFilePath, reason));
        else if (error == NQ::ProjectFileError::CannotOpen)
            emit errorOccurred(tr("Failed to open project file") + QStringLiteral("\n%1\n%2").arg(projectFilePath, reason));
        else
            emit errorOccurred(tr("Invalid project file format"));
        return false;
    }

    // Runs while m_activeProjectDir still names the former project; after the assignments below,
    // its edits could no longer be filed under it.
    storeActiveRecord();
    // From here on its files are saved below the folder it is now.
    NQ::guardLoadedFolder(dir);
    m_currentProject = record;
    m_projectLoaded = true;
    m_singleFileMode = false;
    m_activeProjectDir = dir;
    // Listed before the scan, so that a save during the scan keeps the open record up to date.
    m_openProjects.insert(dir, m_currentProject);
    scanProjectFiles();
    // Inserted again because a scan that found files but could not save them leaves them in the
    // working copy alone.
    m_openProjects.insert(dir, m_currentProject);
    m_modified = false;
    m_watcher->addPath(dir);
    addRecentProject(projectFilePath);
    emit projectOpened(m_currentProject);
    emit activeProjectChanged(dir);
    return true;
}

// Lists the source files and window files that lie in the project's folders but not in its
// record, and writes the record back when it gained any. Missing files stay listed.
void ProjectManager::scanProjectFiles()
{
    if (!m_projectLoaded)
        return;
    if (NQ::scanProjectFolder(&m_currentProject)) {
        m_modified = true;
        saveProject();
    }
}

// The three outcomes let a caller tell having no project from a write error. The path comes from
// projectFilePath, so a record renamed since it was read is saved under its new name.
NQ::SaveOutcome ProjectManager::saveProject()
{
    // A single file has no project file; its record is never written as one.
    if (!m_projectLoaded || m_singleFileMode)
        return NQ::SaveOutcome::NothingToDo;
    const QString path = NQ::projectFilePath(m_currentProject);
    QString reason;
    if (!writeProjectFile(path, &reason)) {
        // The file on disk is the one last saved; the record stays modified.
        emit errorOccurred(tr("Failed to save project") + QStringLiteral("\n%1\n%2").arg(path, reason));
        return NQ::SaveOutcome::Failed;
    }
    m_modified = false;
    m_currentProject.modified = QDateTime::currentDateTime();
    // Brings the entry in m_openProjects level with the working copy, so that switching away and
    // back shows the saved state.
    storeActiveRecord();
    emit projectSaved();
    return NQ::SaveOutcome::Saved;
}

bool ProjectManager::writeProjectFile(const QString &path, QString *error)
{
    // The qualifier is needed: inside the class the bare name finds this member, not the free
    // function.
    return NQ::writeProjectFile(m_currentProject, path, error);
}

QJsonObject ProjectManager::projectInfoToJson() const
{
    return NQ::projectInfoToJson(m_currentProject);
}

// Replaces the working copy and keeps its folder, which the JSON does not hold. Without the
// folder, storeActiveRecord would find no match with the active project and skip later edits. The
// result is true whatever the object holds, as missing keys give defaults.
bool ProjectManager::projectInfoFromJson(const QJsonObject &object)
{
    const QString dir = m_currentProject.projectDir;
    m_currentProject = NQ::projectInfoFromJson(object);
    m_currentProject.projectDir = dir;
    return true;
}

// Copies the working copy to its entry, or does nothing. It needs a loaded folder project whose
// projectDir equals the active folder and still has an entry, so the record of a single file or of
// a project just removed cannot land under another key. Call it before m_currentProject or
// m_activeProjectDir changes.
void ProjectManager::storeActiveRecord()
{
    if (m_projectLoaded && !m_singleFileMode && !m_activeProjectDir.isEmpty()
        && m_currentProject.projectDir == m_activeProjectDir && m_openProjects.contains(m_activeProjectDir))
        m_openProjects.insert(m_activeProjectDir, m_currentProject);
}

bool ProjectManager::closeProject(const QString &projectDir)
{
    if (!projectDir.isEmpty() && m_openProjects.contains(projectDir)) {
        storeActiveRecord();
        unwatchProject();
        m_openProjects.remove(projectDir);
        NQ::releaseLoadedFolder(projectDir);
        emit projectClosed(projectDir);
        // Closing a project in the background ends here: the working copy and the active folder
        // belong to another one and stay.
        if (projectDir != m_activeProjectDir)
            return true;
        // The next project is the first key in sort order, not the one used last. With a and b
        // open and the active a closed, b becomes active and the signal without a folder is not
        // sent.
        if (!m_openProjects.isEmpty()) {
            // Nothing of the closed project may be written back into the next one.
            m_activeProjectDir.clear();
            setActiveProject(m_openProjects.firstKey());
            return true;
        }
        m_currentProject = NQ::ProjectInfo();
    } else {
        // A single file has no entry in m_openProjects and is closed on this way. With nothing
        // loaded there is nothing to reset or announce.
        if (!m_projectLoaded)
            return true;
        unwatchProject();
        m_currentProject = NQ::ProjectInfo();
        m_singleFileMode = false;
    }
    m_projectLoaded = false;
    m_modified = false;
    m_activeProjectDir.clear();
    emit projectClosed();
    return true;
}

// Closes everything without writing a project file. Slots called from the loop still find the
// closing projects in the map; the signal without a folder comes once the state is reset.
bool ProjectManager::closeAllProjects()
{
    unwatchProject();
    for (const QString &dir : m_openProjects.keys()) {
        NQ::releaseLoadedFolder(dir);
        emit projectClosed(dir);
    }
    m_openProjects.clear();
    m_currentProject = NQ::ProjectInfo();
    m_projectLoaded = false;
    m_modified = false;
    m_singleFileMode = false;
    m_activeProjectDir.clear();
    emit projectClosed();
    return true;
}

// Switches the working copy in memory; no file is read. Activating the project that is already
// active succeeds without a signal.
bool ProjectManager::setActiveProject(const QString &projectDir)
{
    if (!m_openProjects.contains(projectDir))
        return false;
    if (projectDir == m_activeProjectDir)
        return true;
    // Has to come before the folder changes, because storeActiveRecord files the working copy
    // under m_activeProjectDir.
    storeActiveRecord();
    m_activeProjectDir = projectDir;
    m_currentProject = m_openProjects.value(projectDir);
    m_projectLoaded = true;
    m_singleFileMode = false;
    emit activeProjectChanged(projectDir);
    return true;
}

NQ::ProjectInfo ProjectManager::projectInfoForDir(const QString &projectDir) const
{
    // Edits reach the working copy first, so the entry of the active folder may be behind it. An
    // unknown folder gives a default record.
    if (!m_singleFileMode && projectDir == m_activeProjectDir && !projectDir.isEmpty())
        return m_currentProject;
    return m_openProjects.value(projectDir);
}

void ProjectManager::setProjectInfo(const NQ::ProjectInfo &info)
{
    // The name is the project file's name: one that would leave the folder is refused.
    if (!NQ::isSafeFileBaseName(info.name)) {
        emit errorOccurred(tr("Invalid project name: %1").arg(info.name));
        return;
    }
    // These seven fields are taken over; the lists, window fields and folder in info are ignored,
    // so a caller need not fill them.
    m_currentProject.name = info.name;
    m_currentProject.version = info.version;
    m_currentProject.author = info.author;
    m_currentProject.description = info.description;
    m_currentProject.compiler = info.compiler;
    m_currentProject.targetPlatform = info.targetPlatform;
    m_currentProject.unicode = info.unicode;
    m_modified = true;
    saveProject();
}

// Without a code marker the whole text is code, untrimmed. Otherwise ===NQ_CODE===, A,
// ===NQ_UI===, B on four lines gives code A and UI B: the code starts at 13, the UI marker at 16,
// and the three characters between them are trimmed to A. Text before the code marker is dropped.
bool ProjectManager::splitSingleFileSections(const QString &text)
{
    static const QString codeMarker = QStringLiteral("===NQ_CODE===");
    static const QString uiMarker = QStringLiteral("===NQ_UI===");
    const int code = text.indexOf(codeMarker);
    if (code < 0) {
        m_singleFileCode = text;
        m_singleFileUi.clear();
        return true;
    }
    const int start = code + codeMarker.size();
    const int ui = text.indexOf(uiMarker);
    if (ui >= 0) {
        m_singleFileCode = text.mid(start, ui - start).trimmed();
        m_singleFileUi = text.mid(ui + uiMarker.size()).trimmed();
    } else {
        m_singleFileCode = text.mid(start).trimmed();
        m_singleFileUi.clear();
    }
    return true;
}

// Removes the active project alone; others stay in m_openProjects and can be activated again.
// Callers set m_singleFileMode and m_projectLoaded afterwards, because both are reset here.
void ProjectManager::closeForSingleFile()
{
    // Noted before the reset: the signal without a folder is due when something was loaded, be it
    // a project or a single file.
    const bool wasLoaded = m_projectLoaded;
    if (!m_activeProjectDir.isEmpty() && m_openProjects.contains(m_activeProjectDir)) {
        unwatchProject();
        m_openProjects.remove(m_activeProjectDir);
        NQ::releaseLoadedFolder(m_activeProjectDir);
        emit projectClosed(m_activeProjectDir);
    }
    m_currentProject = NQ::ProjectInfo();
    m_projectLoaded = false;
    m_modified = false;
    m_singleFileMode = false;
    m_activeProjectDir.clear();
    if (wasLoaded)
        emit projectClosed();
}

bool ProjectManager::openSingleFileProject(const QString &filePath)
{
    QString text;
    // Read before anything is closed, so an unreadable file leaves the present project open.
    if (!NQ::readProjectText(filePath, &text)) {
        emit errorOccurred(tr("Failed to open file"));
        return false;
    }
    closeForSingleFile();
    splitSingleFileSections(text);
    m_singleFileMode = true;
    m_projectLoaded = true;
    m_singleFilePath = filePath;
    addRecentProject(filePath);
    const QFileInfo fileInfo(filePath);
    // baseName stops at the first dot, so demo.v2.nc is named demo. The record gets no entry in
    // m_openProjects and m_activeProjectDir stays empty, which keeps storeActiveRecord from filing
    // it.
    m_currentProject.name = fileInfo.baseName();
    m_currentProject.projectDir = fileInfo.absolutePath();
    emit projectOpened(m_currentProject);
    return true;
}

// The text has no file yet, so the path is empty and no recent entry is added; projectOpened is
// not sent either.
void ProjectManager::startNewSingleFile(const QString &codeText)
{
    closeForSingleFile();
    m_singleFileMode = true;
    m_projectLoaded = true;
    m_singleFileCode = codeText;
    m_singleFileUi.clear();
    m_singleFilePath.clear();
}

QString ProjectManager::relativePath(const QString &filePath) const
{
    // The result uses / as separator and begins with ../ for a file beside or above the folder.
    // The lists are searched by exact text, so paths go through here before they are compared.
    return QDir(m_currentProject.projectDir).relativeFilePath(filePath);
}

// Shared by the three add methods. The list must belong to m_currentProject, or the modified mark
// would stand for a change that a save does not write. Whether the file exists is not tested.
bool ProjectManager::addToList(QStringList *list, const QString &filePath)
{
    if (!m_projectLoaded || m_singleFileMode)
        return false;
    if (!appendNew(list, relativePath(filePath)))
        return false;
    m_modified = true;
    emit fileAdded(filePath);
    return true;
}

bool ProjectManager::addFileToProject(const QString &filePath)
{
    return addToList(&m_currentProject.sourceFiles, filePath);
}

bool ProjectManager::addUiFileToProject(const QString &filePath)
{
    return addToList(&m_currentProject.uiFiles, filePath);
}

bool ProjectManager::addResourceFile(const QString &filePath)
{
    return addToList(&m_currentProject.resourceFiles, filePath);
}

// Changes the record and leaves the file on disk. windowFiles is not searched, since
// removeWindowFile deals with windows.
bool ProjectManager::removeFileFromProject(const QString &filePath)
{
    const QString rel = relativePath(filePath);
    const int removed = m_currentProject.sourceFiles.removeAll(rel) + m_currentProject.uiFiles.removeAll(rel)
                        + m_currentProject.resourceFiles.removeAll(rel);
    if (removed == 0)
        return false;
    m_modified = true;
    emit fileRemoved(filePath);
    return true;
}

// Changes the record alone; no file is moved here. The first list that holds the old path gets the
// new one in the same position, and the search ends there.
bool ProjectManager::renameProjectFile(const QString &oldPath, const QString &newPath)
{
    const QString oldRel = relativePath(oldPath);
    for (QStringList *list :
         {&m_currentProject.sourceFiles, &m_currentProject.uiFiles, &m_currentProject.resourceFiles}) {
        const int index = list->indexOf(oldRel);
        if (index < 0)
            continue;
        (*list)[index] = relativePath(newPath);
        m_modified = true;
        emit fileRenamed(oldPath, newPath);
        return true;
    }
    return false;
}

// Has the same form as the entries of windowFiles, ui/Main and the back end's extension for a
// window Main, so the result can be looked up there directly.
QString ProjectManager::windowPath(const QString &windowName) const
{
    return QStringLiteral("ui/") + windowName + NQ::windowFileExtension(m_currentProject.uiBackend);
}

// Window names become file names: a name that could reach outside "ui" and "source" is refused.
bool ProjectManager::windowOperationAllowed(const QString &windowName)
{
    // Without a project the refusal is silent; a bad name is reported.
    if (!m_projectLoaded || m_singleFileMode)
        return false;
    if (!NQ::isSafeFileBaseName(windowName)) {
        emit errorOccurred(tr("Invalid window name: %1").arg(windowName));
        return false;
    }
    return true;
}

// A new window's name ends in headers "函数 名.事件()", so it must read as one name of the language:
// one identifier, not a keyword.
QString ProjectManager::windowNameProblem(const QString &windowName)
{
    // The lexer judges the name, so the rule here stays that of the language. A usable name gives
    // a list of two tokens, and comparing the first one's text with the whole name refuses a name
    // it covers only in part.
    Lexer lexer;
    lexer.setSource(windowName);
    const Lexer::TokenList tokens = lexer.tokenList();
    const bool oneToken = tokens.size() == 2 && tokens.first().text == windowName;
    if (oneToken && tokens.first().type == Lexer::Identifier && NQ::isSafeFileBaseName(windowName))
        return QString();
    // A lone literal or invalid token gets the general wording, as does a name of several tokens;
    // other lone tokens are reported as keywords.
    const QString why = oneToken && tokens.first().type != Lexer::IntLiteral && tokens.first().type != Lexer::DecimalLiteral
                                && tokens.first().type != Lexer::StringLiteral && tokens.first().type != Lexer::Invalid
                            ? QStringLiteral("“%1”是语言的关键字").arg(windowName)
                            : QStringLiteral("窗口名须是一个名称：由汉字、字母、数字和下划线组成，不以数字开头，不含空格、点或其他符号");
    return tr("Invalid window name: %1").arg(windowName) + QStringLiteral("（%1）").arg(why);
}

// Two tests with messages of their own; returning after the first keeps a bad name from being
// reported twice.
bool ProjectManager::newWindowNameAllowed(const QString &windowName)
{
    if (!windowOperationAllowed(windowName))
        return false;
    const QString problem = windowNameProblem(windowName);
    if (!problem.isEmpty())
        emit errorOccurred(problem);
    return problem.isEmpty();
}

QString ProjectManager::windowCodeFile(const QString &windowName) const
{
    const QString path = NQ::windowCodeFilePath(m_currentProject, windowName);
    // A file counts as the window's code when its base name equals the window name, ignoring case.
    // Rename and removal act on the result, so a file under another name is left alone.
    if (path.isEmpty() || !QFileInfo(path).isFile()
        || QFileInfo(path).completeBaseName().compare(windowName, Qt::CaseInsensitive) != 0)
        return QString();
    return QDir::cleanPath(path);
}

// Returns the first reason against a rename, or an empty string, and changes nothing. The checks
// go from the state and the names to the record and then to the files on disk.
QString ProjectManager::windowRenameProblem(const QString &oldName, const QString &newName,
                                            const QStringList &rewrittenFiles) const
{
    if (!m_projectLoaded || m_singleFileMode)
        return tr("No project open");
    if (!NQ::isSafeFileBaseName(oldName) || !NQ::isSafeFileBaseName(newName))
        return tr("Invalid window name: %1").arg(NQ::isSafeFileBaseName(oldName) ? newName : oldName);
    const QString nameProblem = windowNameProblem(newName);
    if (!nameProblem.isEmpty())
        return nameProblem;
    if (m_currentProject.windowFiles.contains(windowPath(newName)))
        return tr("Window '%1' already exists").arg(newName);
    const QDir project(m_currentProject.projectDir);
    const QString newWindow = project.filePath(windowPath(newName));
    // isSymLink catches a link whose target is gone, for which exists() is false.
    if (QFileInfo::exists(newWindow) || QFileInfo(newWindow).isSymLink())
        return tr("File already exists: %1").arg(newWindow);
    const QString code = windowCodeFile(oldName);
    if (!code.isEmpty()) {
        const QString newCode = QFileInfo(code).absolutePath() + QLatin1Char('/') + newName + QStringLiteral(".nc");
        if (QFileInfo::exists(newCode) || QFileInfo(newCode).isSymLink())
            return tr("File already exists: %1").arg(newCode);
    }
    // Every file the rename writes must take the write before the first one is written.
    QStringList targets = {project.filePath(QStringLiteral("ui")), NQ::projectFilePath(m_currentProject),
                           m_currentProject.projectDir};
    // Folders are listed beside their files because renaming or replacing a file changes its
    // folder as well.
    if (!code.isEmpty())
        targets += {code, QFileInfo(code).absolutePath()};
    for (const QString &file : rewrittenFiles)
        targets += {file, QFileInfo(file).absolutePath()};
    for (const QString &target : qAsConst(targets)) {
        QString problem = unwritable(target);
        // isReplaceableFile refuses folders, so it is asked about files alone. isFile() follows
        // links, so a link to a file gets here and is refused.
        if (problem.isEmpty() && QFileInfo(target).isFile())
            NQ::isReplaceableFile(target, &problem);
        if (!problem.isEmpty())
            return tr("Failed to rename window file") + QStringLiteral("：") + problem;
    }
    return QString();
}

// Creates the window file, then its code file, and then changes the record in memory. The project
// file lists the new window once saveProject has run.
bool ProjectManager::addNewWindow(const QString &windowName)
{
    if (!m_projectLoaded || m_singleFileMode) {
        emit errorOccurred(tr("No project open"));
        return false;
    }
    if (!newWindowNameAllowed(windowName))
        return false;
    const QString window = windowPath(windowName);
    if (m_currentProject.windowFiles.contains(window)) {
        emit errorOccurred(tr("Window '%1' already exists").arg(windowName));
        return false;
    }
    const QDir project(m_currentProject.projectDir);
    const QString code = QStringLiteral("source/") + windowName + QStringLiteral(".nc");
    // Both names are tested before either file is written, so a clash leaves nothing behind.
    for (const QString &file : {window, code}) {
        if (QFileInfo::exists(project.filePath(file))) {
            emit errorOccurred(tr("File already exists: %1").arg(project.filePath(file)));
            return false;
        }
    }
    // The results are not needed: mkdir also returns false for a folder that exists, and a folder
    // that is really missing makes the write of the window file fail.
    project.mkdir(QStringLiteral("ui"));
    project.mkdir(QStringLiteral("source"));
    QString error;
    const QString text = NQ::windowFileTemplate(m_currentProject.uiBackend, {windowName, windowName, false});
    if (!NQ::writeNewTextFile(project.filePath(window), text, &error)) {
        emit errorOccurred(tr("Failed to create window file: %1").arg(error));
        return false;
    }
    // The window stays usable without its code file.
    if (NQ::writeNewTextFile(project.filePath(code), NQ::windowCodeTemplate(windowName), &error))
        appendNew(&m_currentProject.sourceFiles, code);
    // Listed after its file is written, so a failed creation leaves no entry in the record.
    m_currentProject.windowFiles.append(window);
    m_modified = true;
    emit windowFileAdded(windowName);
    emit projectModified();
    return true;
}

bool ProjectManager::removeWindowFile(const QString &windowName)
{
    if (!windowOperationAllowed(windowName))
        return false;
    const QString window = windowPath(windowName);
    // The main window has to stay because a removed startup window is replaced by it below.
    if (window == m_currentProject.mainWindowFile) {
        emit errorOccurred(tr("Cannot remove main window"));
        return false;
    }
    const int index = m_currentProject.windowFiles.indexOf(window);
    if (index < 0)
        return false;
    m_currentProject.windowFiles.removeAt(index);
    if (m_currentProject.startupWindowFile == window) {
        m_currentProject.startupWindowFile = m_currentProject.mainWindowFile;
        emit startupWindowChanged(m_currentProject.mainWindowFile);
    }
    const QDir project(m_currentProject.projectDir);
    // The window's code file carries its name wherever it is listed (a renamed window's included);
    // no other file goes on a guess.
    const QString listedCode = windowCodeFile(windowName);
    // The code file was looked up before this point because windowCodeFile accepts existing files
    // alone and works from the record, which the loop below changes.
    QFile::remove(project.filePath(window));
    removeDesignBackups(project.filePath(window));
    // "src" is the source folder of projects of an older layout.
    for (const QString &folder : {QStringLiteral("source/"), QStringLiteral("src/")}) {
        // A file is deleted if the record listed it; an unlisted file of the same name stays on
        // disk.
        const QString code = folder + windowName + QStringLiteral(".nc");
        if (m_currentProject.sourceFiles.removeOne(code))
            QFile::remove(project.filePath(code));
    }
    // When the loop has already taken this file out of the list, removeOne finds nothing and no
    // second deletion is tried.
    if (!listedCode.isEmpty() && m_currentProject.sourceFiles.removeOne(relativePath(listedCode)))
        QFile::remove(listedCode);
    m_modified = true;
    emit windowFileRemoved(windowName);
    emit projectModified();
    return true;
}

// Builds the renamed record as a copy, hands the files and both records to renameWindowFiles and
// adopts the copy on success, so a failure leaves the record in memory as it was. The paths in
// codeFiles are tested with the rest before the first write.
bool ProjectManager::renameWindowFile(const QString &oldName, const QString &newName, const QStringList &codeFiles)
{
    if (!windowOperationAllowed(oldName) || !windowOperationAllowed(newName))
        return false;
    const QString problem = windowRenameProblem(oldName, newName, codeFiles);
    if (!problem.isEmpty()) {
        emit errorOccurred(problem);
        return false;
    }
    const QString oldWindow = windowPath(oldName);
    const QString newWindow = windowPath(newName);
    const QDir project(m_currentProject.projectDir);
    // A window can be listed without a file on disk; there is then nothing to move.
    if (!QFileInfo(project.filePath(oldWindow)).isFile()) {
        emit errorOccurred(tr("Failed to rename window file"));
        return false;
    }
    // The code file goes with the window: a build and the designers find a window's code file by
    // its name, and one of the old name would leave its handlers without their window.
    NQ::ProjectInfo renamed = m_currentProject;
    const QString oldCode = windowCodeFile(oldName);
    const QString newCode =
        oldCode.isEmpty() ? QString() : QFileInfo(oldCode).absolutePath() + QLatin1Char('/') + newName + QStringLiteral(".nc");
    if (!oldCode.isEmpty()) {
        // Entries are replaced in their place, so the order of sources and windows does not
        // change.
        const int listed = renamed.sourceFiles.indexOf(relativePath(oldCode));
        if (listed >= 0)
            renamed.sourceFiles[listed] = relativePath(newCode);
    }
    const int index = renamed.windowFiles.indexOf(oldWindow);
    if (index >= 0)
        renamed.windowFiles[index] = newWindow;
    // Noted before the fields change, because the signals at the end depend on them.
    const bool wasMain = renamed.mainWindowFile == oldWindow;
    const bool wasStartup = renamed.startupWindowFile == oldWindow;
    if (wasMain)
        renamed.mainWindowFile = newWindow;
    if (wasStartup)
        renamed.startupWindowFile = newWindow;

    // Every step in one sequence that a stop completes later; a failure puts the files back before
    // the error is said.
    NQ::WindowRename rename;
    rename.oldName = oldName;
    rename.newName = newName;
    rename.oldWindow = oldWindow;
    rename.newWindow = newWindow;
    if (!oldCode.isEmpty()) {
        // Paths in the sequence are relative to the project folder, which is passed to
        // renameWindowFiles separately.
        rename.oldCode = relativePath(oldCode);
        rename.newCode = relativePath(newCode);
    }
    for (const QString &file : codeFiles)
        rename.codeFiles.append(relativePath(file));
    rename.projectFile = QFileInfo(NQ::projectFilePath(m_currentProject)).fileName();
    rename.oldProject = NQ::projectInfoToJson(m_currentProject);
    rename.newProject = NQ::projectInfoToJson(renamed);
    QString reason;
    if (!NQ::renameWindowFiles(m_currentProject.projectDir, rename, &reason)) {
        emit errorOccurred(tr("Failed to rename window file") + QStringLiteral("：") + reason);
        return false;
    }
    // The sequence covers the project file too, so the adopted record counts as saved. The signals
    // come after this, so slots that read the record see the new names.
    m_currentProject = renamed;
    m_modified = false;
    storeActiveRecord();
    if (!oldCode.isEmpty())
        emit fileRenamed(oldCode, newCode);
    if (wasMain)
        emit mainWindowChanged(newName);
    if (wasStartup)
        emit startupWindowChanged(newName);
    emit windowFileRenamed(oldName, newName);
    emit projectModified();
    return true;
}

// The field must belong to m_currentProject. An unlisted window changes nothing and gives no
// message, so neither the main nor the startup window can be pointed at one here.
bool ProjectManager::pointAtListedWindow(const QString &windowName, QString *field)
{
    const QString window = windowPath(windowName);
    if (!m_projectLoaded || m_singleFileMode || !m_currentProject.windowFiles.contains(window))
        return false;
    *field = window;
    m_modified = true;
    return true;
}

// The order of windowFiles stays as it is; windowFileList moves the main window to the front when
// asked.
void ProjectManager::setMainWindow(const QString &windowName)
{
    if (!pointAtListedWindow(windowName, &m_currentProject.mainWindowFile))
        return;
    emit mainWindowChanged(windowName);
    emit projectModified();
}

// Independent of the main window: a later setMainWindow does not alter this choice.
void ProjectManager::setStartupWindow(const QString &windowName)
{
    if (!pointAtListedWindow(windowName, &m_currentProject.startupWindowFile))
        return;
    emit startupWindowChanged(windowName);
    emit projectModified();
}

void ProjectManager::addRecentProject(const QString &path)
{
    // With a, b, c stored, opening c again gives c, a, b. The limit is applied after the insert,
    // so the entries used longest ago fall off the end.
    m_recentProjects.removeAll(path);
    m_recentProjects.prepend(path);
    while (m_recentProjects.size() > m_maxRecentProjects)
        m_recentProjects.removeLast();
    saveRecentProjects();
    emit recentProjectsChanged();
}

void ProjectManager::saveRecentProjects()
{
    QSettings settings(NQ::Settings::organisation(), NQ::Settings::application());
    NQ::Settings::write(settings, NQ::Settings::recentProjects, m_recentProjects);
}

void ProjectManager::onFileChanged(const QString &path)
{
    emit fileChanged(path);
}

// Announces a change in a watched folder without touching the record or m_modified; new files
// enter the record through scanProjectFiles.
void ProjectManager::onDirectoryChanged(const QString &)
{
    emit projectModified();
}

void ProjectManager::unwatchProject()
{
    // The watcher is asked for its own paths, so no separate list has to be kept. The test for an
    // empty list avoids the warning Qt prints when removePaths gets one.
    const QStringList paths = m_watcher->directories() + m_watcher->files();
    if (!paths.isEmpty())
        m_watcher->removePaths(paths);
}
