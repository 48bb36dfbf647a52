#pragma once

#include "ProjectInfo.h"
#include "SaveOutcome.h"

#include <QMap>
#include <QObject>
#include <QStringList>

class QFileSystemWatcher;

// The open projects and the active one. It reads and writes project files, scans a project's
// folders for files its project file does not list, adds, removes and renames the active project's
// files and windows, watches the project folders, keeps the recent list in the settings, and can
// hold a single-file program (".nq") instead of a project. It reports everything through signals
// and never shows a window itself.
class ProjectManager : public QObject
{
    Q_OBJECT

public:
    explicit ProjectManager(QObject *parent = nullptr);
    ~ProjectManager() override;

    NQ::ProjectInfo currentProject() const { return m_currentProject; }
    // A project (not a single file) is active.
    bool hasProject() const { return !m_activeProjectDir.isEmpty(); }
    QString projectDir() const { return m_currentProject.projectDir; }
    QStringList openProjectDirs() const { return m_openProjects.keys(); }
    int openProjectCount() const { return m_openProjects.size(); }
    // A project or a single file is loaded.
    bool isProjectLoaded() const { return m_projectLoaded; }
    bool isSingleFileMode() const { return m_singleFileMode; }
    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    // A project without a main window (a console program) runs its 主函数 in a console.
    bool createProject(const NQ::ProjectInfo &info, bool withMainWindow = true);
    bool openProject(const QString &projectFilePath);
    // Nothing to do without a project file (no project, or a single file).
    NQ::SaveOutcome saveProject();
    bool closeProject(const QString &projectDir);
    bool closeAllProjects();
    bool setActiveProject(const QString &projectDir);
    // The record of an open project (the working record for the active one); a default record
    // for a folder that is not open.
    NQ::ProjectInfo projectInfoForDir(const QString &projectDir) const;
    // Takes the descriptive fields (name, version, author, description, compiler, platform,
    // unicode) and saves.
    void setProjectInfo(const NQ::ProjectInfo &info);

    bool openSingleFileProject(const QString &filePath);
    void startNewSingleFile(const QString &codeText);
    QString singleFileCode() const { return m_singleFileCode; }
    QString singleFileUi() const { return m_singleFileUi; }
    QString singleFilePath() const { return m_singleFilePath; }

    // Paths absolute or project-relative; the lists keep them project-relative.
    bool addFileToProject(const QString &filePath);
    bool addUiFileToProject(const QString &filePath);
    bool addResourceFile(const QString &filePath);
    bool removeFileFromProject(const QString &filePath);
    bool renameProjectFile(const QString &oldPath, const QString &newPath);

    // Windows by name, without folder or extension; their files are "ui/" + name + the back end's
    // extension, their code files "source/" + name + ".nc".
    bool addNewWindow(const QString &windowName);
    bool removeWindowFile(const QString &windowName);
    // A renamed window's code file (the one its handlers go into, when it carries the window's
    // name) is renamed with it, and its entry follows.
    // codeFiles: the code files whose handler headers name the window, rewritten with the rename.
    bool renameWindowFile(const QString &oldName, const QString &newName, const QStringList &codeFiles = {});
    // Why renaming window oldName to newName would fail or break the project, checked before
    // anything is written: a name the language does not take for a window, a window or a file of
    // the new names that exists, or a file or folder the rename writes (rewrittenFiles too) that
    // cannot take the write. Empty when the rename can go ahead.
    QString windowRenameProblem(const QString &oldName, const QString &newName,
                                const QStringList &rewrittenFiles = {}) const;
    // The existing code file of a window, named as the window (absolute), or empty.
    QString windowCodeFile(const QString &windowName) const;
    // Why a window cannot take this name (not one name of the language, or a keyword): the message
    // for the user, empty when it can.
    static QString windowNameProblem(const QString &windowName);
    void setMainWindow(const QString &windowName);
    void setStartupWindow(const QString &windowName);
    // "ui/" + name + the extension of the active project's back end.
    QString windowPath(const QString &windowName) const;

    QStringList recentProjects() const { return m_recentProjects; }
    void addRecentProject(const QString &path);
    void saveRecentProjects();

    // The active record as project-file keys, and the active record filled from them.
    QJsonObject projectInfoToJson() const;
    bool projectInfoFromJson(const QJsonObject &object);

signals:
    void projectCreated(NQ::ProjectInfo info);
    void projectOpened(NQ::ProjectInfo info);
    void projectSaved();
    void projectClosed();
    void projectClosed(QString projectPath);
    void projectModified();
    void activeProjectChanged(QString projectPath);
    void fileAdded(QString filePath);
    void fileRemoved(QString filePath);
    void fileRenamed(QString oldPath, QString newPath);
    void fileChanged(QString filePath);
    void windowFileAdded(QString windowName);
    void windowFileRemoved(QString windowName);
    void windowFileRenamed(QString oldName, QString newName);
    void mainWindowChanged(QString windowName);
    void startupWindowChanged(QString windowName);
    void recentProjectsChanged();
    void errorOccurred(QString error);

private slots:
    void onFileChanged(const QString &path);
    void onDirectoryChanged(const QString &path);

private:
    bool writeProjectFile(const QString &path, QString *error = nullptr);
    void scanProjectFiles();
    bool splitSingleFileSections(const QString &text);
    void unwatchProject();
    // Keeps the working record of the active project in the open-project map, so that a switch
    // of the active project loses none of its changes.
    void storeActiveRecord();
    // Closes the active project before a single file is loaded; no other project becomes active.
    void closeForSingleFile();
    bool windowOperationAllowed(const QString &windowName);
    // windowOperationAllowed, and a name the language takes for a window (reported when not).
    bool newWindowNameAllowed(const QString &windowName);
    // Points a window field of the active record at a listed window; false when it is not listed.
    bool pointAtListedWindow(const QString &windowName, QString *field);
    QString relativePath(const QString &filePath) const;
    bool addToList(QStringList *list, const QString &filePath);

    NQ::ProjectInfo m_currentProject;
    bool m_projectLoaded = false;
    bool m_modified = false;
    bool m_singleFileMode = false;
    QMap<QString, NQ::ProjectInfo> m_openProjects;
    QString m_activeProjectDir;
    QFileSystemWatcher *m_watcher;
    QStringList m_recentProjects;
    int m_maxRecentProjects = 10;
    QString m_singleFileCode;
    QString m_singleFileUi;
    QString m_singleFilePath;
};
