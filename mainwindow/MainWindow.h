#pragma once

#include "CommandInfo.h"
#include "DesignDocument.h"
#include "ProjectInfo.h"
#include "SaveOutcome.h"
#include "SyntaxColors.h"
#include "ToolchainDriver.h"

#include "CompilerRecords.h"
#include "LiveDiagnostics.h"
#include "NQWinKinds.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QMessageBox>
#include <QPoint>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class BuiltinCommandCatalogue;
class CodeEditor;
class CommandLibrary;
class Compiler;
class MainWindowPresenter;
class ProjectManager;
class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QMenu;
class QSettings;
class QShortcut;
class QStackedWidget;
class QTabWidget;
class QThread;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QLockFile;
class QTemporaryDir;
class QUrl;
class SettingsDialogBase;
class StdlibLoader;
namespace DesktopShell {
struct Request;
}

// The rooms that other folders build.
class ComponentWidget;
class DesignCanvas;
class DesignDocuments;
class DuilibDesignCanvas;
class FindReplaceDialog;
class NQWinComponentWidget;
class NQWinDesignCanvas;
class NQWinPropertyPanel;
class NQWinToolBox;
class OutputPanel;
class PropertyEditor;
class ToolBox;
class WelcomeWidget;

// What the program entry puts behind three menu entries: the settings dialog (made once, on
// first use), the About box and the update check; an empty hook makes its entry say that it is
// not available. And how the entry's debug log is flushed when the process must end at once.
struct ShellHooks
{
    std::function<SettingsDialogBase *(QWidget *parent)> createSettingsDialog;
    std::function<void(QWidget *parent)> showAbout;
    std::function<void(QWidget *parent)> checkForUpdates;
    // Run before the process ends because the compile thread would not stop.
    std::function<void()> flushDebugLog;
};

// The environment's working window: it owns the project manager, the Compiler with its compile
// thread, the settings store, the autosave timer and every widget: menus, tool bars, docks,
// status bar, the welcome page and the work area with the editor tabs and the design page.
// Its methods are spread over files by concern (MainWindowMenus.cpp, MainWindowDocks.cpp,
// MainWindowSettings.cpp, MainWindowTabs.cpp, MainWindowEditing.cpp, MainWindowHelp.cpp,
// MainWindowComponentList.cpp, MainWindowEventHandlers.cpp, MainWindowFlexLayout.cpp and others).
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // driver, when given, replaces the MinGW tool chain of the Compiler (tests script one).
    explicit MainWindow(QWidget *parent = nullptr, std::unique_ptr<ToolchainDriver> driver = nullptr);
    ~MainWindow() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

    void setShellHooks(ShellHooks hooks);
    // Modal boxes, number questions and web addresses go through the presenter; tests put a
    // recorder here so that nothing blocks.
    void setPresenter(std::unique_ptr<MainWindowPresenter> presenter);
    MainWindowPresenter &presenter() const { return *m_presenter; }

    // The modal "保存", "不保存", "取消" question of the close paths.
    QMessageBox::StandardButton askSaveChanges(QWidget *parent, const QString &title, const QString &text);
    // "全部保存", "不保存", "取消" (the default is "全部保存") of the project close commands.
    QMessageBox::StandardButton askSaveAllDiscardCancel(QWidget *parent, const QString &title, const QString &text);
    // "是", "否" with the caller's default.
    QMessageBox::StandardButton askYesNo(QWidget *parent, const QString &title, const QString &text,
                                         QMessageBox::StandardButton defaultButton);
    void showCriticalMessage(QWidget *parent, const QString &title, const QString &text);
    void showWarningMessage(QWidget *parent, const QString &title, const QString &text);

    // The standard kind's text without a project, else the active project's back end.
    QString currentUiBackend() const;
    // The canvas that edits the current project's windows.
    NQ::WindowDesigner currentDesigner() const;
    // The design of that canvas: every design command of the window goes to it. Null before the
    // design page exists.
    DesignDocument *currentDesign() const;
    // The design a designer edits, and every design of the window (null, empty before the design
    // page exists).
    DesignDocument *designOf(NQ::WindowDesigner designer) const;
    QList<DesignDocument *> designs() const;

    // Editor tabs, title and actions.
    CodeEditor *createCodeEditor();
    CodeEditor *currentEditor() const;
    void updateWindowTitle();
    // Some open editor or design holds changes not yet written.
    bool hasUnsavedChanges() const;
    void updateRecentFilesMenu();
    void addRecentFile(const QString &path);
    void updateActions();
    void syncCommandNamesToEditors();
    void applySyntaxColors(const SyntaxColors &colors);
    void refreshEditorTabTitles();
    void showWorkArea();
    // The context menu of editor tab `tab` (-1: none under the mouse); the caller owns it.
    QMenu *createEditorTabContextMenu(int tab);

    // Docks and the design page.
    void setToolboxDockWidget(QWidget *palette);
    void updatePropertiesDockForBackend();

    // Settings.
    void readSettings();
    void writeSettings();
    void reloadAutoSaveSettings();

    // Opens a path the way the recent-file commands and a drop do: a project file (".nqproj" in
    // any case) as a project, anything else by openFileByPath. False when nothing opened.
    bool openPathByKind(const QString &path);
    // Puts a file into an editor tab (or brings forward the tab that shows it) and loads the
    // window design that belongs to it. False when the file could not be read.
    bool openFileByPath(const QString &path);
    // Writes the current editor to path, and the designed window of that file when it is open and
    // modified. False when nothing was written.
    bool saveEditorToFile(const QString &path);
    // Writes one editor (the current one when null) to path.
    bool saveCodeFile(const QString &path, CodeEditor *editor, bool syncFunctions, bool refreshTabs, bool showStatus);
    // The path handed over on the command line: a project, a window file or a code file, with the
    // project around the file opened when there is one.
    void openPathAtStartup(const QString &path);
    // The component ids of the active project's window files, except the one listed as skip.
    QSet<QString> scanWindowComponents(const QString &skip) const;

    // For tests and the program entry: what the window owns.
    Compiler *compiler() const { return m_compiler; }
    QThread *compileThread() const { return m_compileThread; }
    ProjectManager *projectManager() const { return m_projectManager; }
    QTabWidget *editorTabs() const { return m_editorTabs; }
    QTabWidget *centralTabs() const { return m_centralTabs; }
    QStackedWidget *centralStack() const { return m_centralStack; }
    QWidget *workArea() const { return m_workArea; }
    WelcomeWidget *welcomeWidget() const { return m_welcomeWidget; }
    QTreeWidget *projectTree() const { return m_projectTree; }
    QComboBox *platformCombo() const { return m_platformCombo; }
    QComboBox *buildConfigCombo() const { return m_buildConfigCombo; }
    QSettings *settings() const { return m_settings; }
    QTimer *autoSaveTimer() const { return m_autoSaveTimer; }
    const QStringList &recentFiles() const { return m_recentFiles; }
    bool isWindowModified() const { return m_isModified; }
    void setBuildState(bool building, bool running);
    OutputPanel *outputPanel() const { return m_outputPanel; }
    QAction *buildAction() const { return m_buildAction; }
    QAction *runAction() const { return m_runAction; }
    QAction *debugAction() const { return m_debugAction; }
    QAction *stopAction() const { return m_stopAction; }
    bool isBuilding() const { return m_isBuilding; }
    bool isRunning() const { return m_isRunning; }
    bool runAfterCompile() const { return m_runAfterCompile; }
    // This window's private folder of build inputs (the merged source, the run trace); made on
    // first use, empty when no private folder can be had.
    QString buildScratchFolder();
    // The text two breakpoint maps share exactly when they hold the same lines.
    static QString breakpointMapToText(const CompilerDebugBreakpointsMap &breakpoints);
    // "MinGW", or "MSVC" where the Compiler has an MSVC tool chain.
    static QString defaultCompilerName();
    FindReplaceDialog *findReplaceDialog() const { return m_findReplaceDialog; }

    // The designers in the window: the three canvases, the palettes and the two property panels.
    DesignCanvas *designCanvas() const { return m_designCanvas; }
    DuilibDesignCanvas *duilibCanvas() const { return m_duilibCanvas; }
    NQWinDesignCanvas *nqwinCanvas() const { return m_nqwinCanvas; }
    PropertyEditor *propertyEditor() const { return m_propertyEditor; }
    NQWinPropertyPanel *nqwinPropertyPanel() const { return m_nqwinPropertyPanel; }
    ToolBox *formToolBox() const { return m_toolBox; }
    NQWinToolBox *nqwinToolBox() const { return m_nqwinToolBox; }
    QStackedWidget *propertiesStack() const { return m_propertiesStack; }
    // The project's design documents and the steps that act on them whole.
    DesignDocuments *designDocuments() const { return m_documents.get(); }
    // The design page's stack of the three canvases, null before the central area exists.
    QStackedWidget *designStack() const;

public slots:
    // Project and file commands.
    void onNewProject();
    void onNewFile();
    void onNewFileInProject();
    void onNewClassFileInProject();
    void onOpenProject();
    void onOpenFile();
    // The Save command (key, tool button, menu): the design on the design page, else the current editor.
    void onSaveCommand();
    void onSave();
    void onSaveAs();
    void onSaveAll();
    void onSaveAllFromUi();
    void saveAllFilesWorker();
    void onCloseFile();
    void onCloseProject();
    void onCloseAllProjects();
    void closeProjectByPath(QString projectPath);
    void onRecentFile();
    void onExit();
    // Edit commands, routed by the keyboard focus.
    void onUndo();
    void onRedo();
    void onCut();
    void onCopy();
    void onPaste();
    void onDelete();
    void onSelectAll();
    void onFind();
    void onReplace();
    void onGotoLine();
    void onToggleComment();
    void onFormatCode();
    // Docks.
    void onToggleToolbox();
    void onToggleProperties();
    void onToggleOutput();
    void onToggleProjectExplorer();
    // View commands, and alignment routed by the back end.
    void syncViewMenuCheckStates();
    void onSwitchToCode();
    void onSwitchToDesign();
    void onZoomIn();
    void onZoomOut();
    void onZoomReset();
    void onFullScreen();
    void onResetLayout();
    void onAlignLeft();
    void onAlignRight();
    void onAlignTop();
    void onAlignBottom();
    void onAlignHCenter();
    void onAlignVCenter();
    void onSameWidth();
    void onSameHeight();
    void onSameSize();
    // Project menu.
    void onAddNewFile();
    void onAddNewUIFile();
    void onAddNewWindow();
    void onAddExistingFile();
    void onAddExistingUIFile();
    void onRemoveFile();
    void onProjectSettings();
    // Build menu.
    void onBuild();
    void saveAllFilesBeforeBuild();
    void onRebuild();
    void onClean();
    void onRun();
    void onDebug();
    void onStopRun();
    void onBuildSettings();
    // Tools and help menus.
    void onSettings();
    void onPluginManager();
    void onThemeManager();
    void onHelp();
    void onAbout();
    void onCheckUpdate();
    // Design and code synchronisation.
    void onPropertyChanged(QString propertyName, QVariant value);
    void onDesignModified(bool modified);
    void syncComponentNamesToEditor();
    void syncProjectFunctionsToEditor();
    void onEditEventRequested(ComponentWidget *component, QString eventName);
    void onNqwinEditEventRequested(NQWinComponentWidget *component, QString eventName);
    // Editor tabs.
    void syncProjectTreeSelection();
    void onCodeModified();
    void onTabChanged(int index);
    void onCentralTabChanged(int index);
    void onTabCloseRequested(int index);
    void closeEditorTabForFile(QString filePath);
    // Component list.
    void onComponentTreeSelectionChanged();
    void updateComponentList();
    void onComponentListContextMenuRequested(QPoint pos);
    void onComponentListDeleteRequested();
    // Command library and command help.
    void onCommandSelected(CommandInfo info);
    void onCommandDoubleClicked(QString commandText);
    void onCommandHelpRequested(const QString &name);
    void onCommandAtCursor(const QString &name);
    // Project explorer.
    void onProjectTreeItemClicked(QTreeWidgetItem *item, int column);
    void onProjectItemDoubleClicked(QTreeWidgetItem *item, int column);
    void onProjectContextMenu(QPoint pos);
    void activateProjectFromMenu(QString projectDir);
    void refreshExplorer();
    void cleanOutputFolder();
    void showInExplorer(QString path);
    void openConsoleHere(QString path);
    void copyNativePath(QString path);
    void openContainingFolder(QString path);
    void openProjectSubfolder(QString subfolder);
    void openWithSystem(QString path);
    void addResourceFiles();
    void renameFileFromExplorer(QString path);
    void removeFromProjectFromExplorer(QString path, bool ask);
    void deleteFileFromExplorer(QString path, QTreeWidgetItem *node);
    void setMainWindowFromExplorer(QString windowName);
    void setStartupWindowFromExplorer(QString windowName);
    void renameWindowFromExplorer(QString windowName);
    void deleteWindowFromExplorer(QString windowName);
    void openWindowPart(QTreeWidgetItem *group, QString kind);
    void openExplorerItem(QTreeWidgetItem *node);
    // Project manager announcements.
    void onProjectCreated(NQ::ProjectInfo info);
    void onProjectOpened(NQ::ProjectInfo info);
    void onActiveProjectChanged(QString projectDir);
    void onWindowFileRemoved(QString windowName);
    // Saving.
    void saveCurrentUIFile();
    // Save on the design page: the window's code file when it has unsaved edits, then the design.
    void saveDesignPage();
    void commitNqwinPropertyPanelEdits();
    void finishSaveAllPostWrite(int savedCount, bool projectSaved);
    // Build progress and results.
    void onCompileStarted();
    void onCompileProgress(int percent, QString message);
    void onCompileFinished(bool success, QString output, bool isCppBuildFailure = false);
    void showCompileDiagnostic(const Diagnostic &diagnostic);
    void onErrorItemClicked(QString file, int line, int column, QString message);
    void onPlatformChanged(int index);
    void onBuildConfigChanged(int index);
    // Welcome page, recent projects, autosave.
    void onShowWelcome();
    void onOpenRecentProject(QString path);
    void onRemoveRecentProject(QString path);
    void onClearAllRecentProjects();
    void onOpenDocumentation();
    void onViewExamples();
    void onAutoSave();
    void updateAutoSaveTimer();

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Builders of the constructor, in their order.
    void createMenus();
    void createToolBars();
    void createDockWindows();
    void createStatusBar();
    void createCentralArea();
    void createWelcomePage();
    void setupConnections();
    void createShortcuts();

    void bindDockToggle(QDockWidget *dock, QAction *action);
    void showEditorTabContextMenu(const QPoint &pos);
    void selectDesignPageForBackend(int index);
    void deleteSelectedOnDesignTab();
    void toggleDock(QDockWidget *dock);
    void closeAllEditorTabs();
    void applySyntaxColorsTo(CodeEditor *editor, const SyntaxColors &colors);
    void refreshProjectTree(const NQ::ProjectInfo &project);
    void buildProjectTree(const NQ::ProjectInfo &info, bool isActive);
    // The entries of the explorer's context menu for node (null: the empty area); the caller
    // owns the menu.
    QMenu *createProjectContextMenu(QTreeWidgetItem *node);
    // The project lifecycle's shared steps.
    void onProjectCreatedOrOpened(const NQ::ProjectInfo &info, bool created);
    QString resolveMainWindowFile(const NQ::ProjectInfo &info, bool consultUiFiles) const;
    void selectDesignStackPage(const QString &backend);
    // Editors whose file lies under folder (folder + "/"), in tab order.
    QList<CodeEditor *> editorsUnder(const QString &folder) const;
    void removeEditorTabs(const QList<CodeEditor *> &editors);
    // Saves each editor of the list that is modified; true when none is modified afterwards.
    bool saveEditors(const QList<CodeEditor *> &editors);
    // Asks about the modified work under folder before it closes and saves it on "全部保存"
    // (with wholeProject, the self-drawn window and the project file too). False when the close
    // must not go on: cancelled, or a save did not happen.
    bool settleUnsavedWorkUnder(const QString &folder, bool wholeProject);
    // A source file name from the name question: ".nc" added, refused when it could name a path.
    // Empty when cancelled or refused.
    QString askSourceFileName(const QString &title, const QString &defaultName);
    QString editorTabTitle(const QString &absolutePath) const;
    // A name as a tab or menu shows it: "&" doubled so it shows as itself.
    static QString plainTabText(const QString &name);
    void pushProjectClassNames();
    // Where a file of the explorer lies inside the active project, "" when outside it.
    bool isInsideActiveProject(const QString &path) const;
    // The editor tab showing the file (compared as absolute paths), -1 when none does.
    int editorTabOfFile(const QString &path) const;
    // The event functions of a renamed window in the active project's code files take its new
    // name, in the editor showing a file or else in the file on disk.
    void renameWindowInCode(const QString &oldName, const QString &newName);
    void runShell(const DesktopShell::Request &request);

    // The design canvases: the form canvas with its wiring, the self-drawn canvas's signals, the
    // design tab's Delete and Backspace (off while the component list has the focus, which takes
    // Delete itself), and the component list's rows following the canvas's selection.
    DesignCanvas *createDesignCanvas();
    void connectSelfDrawnCanvas();
    void updateDesignTabDeleteKeys();
    void followFocusWithDesignTabDeleteKeys();
    void selectComponentRowsOfCanvas();
    void showCommandLibraryCategory(const QString &componentTypeName);
    void addNqwinComponentFromToolbox(NQWinControlType kind);
    void alignCurrentDesign(DesignDocument::Alignment how);
    // The self-drawn panel shows the first item selected on its canvas, or nothing.
    void showSelfDrawnSelectionInPanel();
    // The design that the keyboard focus is on, or null.
    DesignDocument *focusedDesign() const;
    // Whether design is the one that edits the open project's windows.
    bool editsProjectWindows(const DesignDocument *design) const;
    QList<QShortcut *> m_designTabDeleteKeys;
    bool m_nqwinToolBoxConnected = false;

    // What the window puts beside each design, one row per designer: the property panel the
    // properties dock shows for it on the design page, how its palette goes into the toolbox dock
    // (opening: a project is being opened, else it became the active one), how a window file
    // goes into it (windowEntry and exists as loadWindowIntoDesigner has them) and how it lets go
    // of its document when the file is refused.
    struct DesignRoom
    {
        DesignDocument *design = nullptr;
        QWidget *properties = nullptr;
        std::function<void(bool opening, bool windowExists)> showToolbox;
        std::function<void(const QString &path, const QString &windowEntry, bool exists)> load;
        std::function<void()> release;
    };
    QList<DesignRoom> m_designRooms;
    void setUpDesignRooms();
    // The row of a designer, or of a design; null when there is none.
    const DesignRoom *roomOf(NQ::WindowDesigner designer) const;
    const DesignRoom *roomOf(const DesignDocument *design) const;
    void loadFormWindow(const QString &path, const QString &windowEntry, bool exists);
    void loadSelfDrawnWindow(const QString &path, bool exists);
    void loadSkin(const QString &path, bool exists);

    // The designers' documents: what a project loads into the canvases and clears from them. Each
    // does nothing while its canvas does not exist. Whatever acts on the documents whole asks
    // m_documents.
    std::unique_ptr<DesignDocuments> m_documents;
    void addDesignDocuments();
    // Loads a window file into the designer of its kind (".nui", ".nqwin", ".xml").
    // windowEntry, when given, is the project's entry of the file: one that leaves the project
    // folder is refused as the build refuses it. A file that cannot be read leaves its designer
    // empty, says why, and is not overwritten unless the user confirms it.
    void loadWindowIntoDesigner(const QString &path, const QString &windowEntry);
    void reportUnreadDesignFile(const QString &path, const QString &reason);
    void reportCorrectedDesignFile(const QString &path, const QStringList &corrections);
    // The box of a save that wrote nothing, naming the file and the system's reason; what the
    // user sees then is still unsaved.
    void reportUnsavedFile(const QString &path, const QString &reason);
    // Whether a window entry of the active project lies inside its folder, as a build requires.
    bool windowEntryInside(const QString &entry) const;
    // Whether the designer of the file's kind shows it already, or it is the file refused last.
    bool designerHoldsFile(const QString &path) const;
    // Lets the designers ask the user before a save replaces a file they could not read.
    void guardUnreadDesignFiles();
    void emptySelfDrawnCanvas();
    // Empties the form designer (its path, ids of other windows, the property editor and the
    // component list) and, with selfDrawnToo, the self-drawn canvas.
    void clearDesigners(bool selfDrawnToo);
    void clearFormDesignerIfUnder(const QString &folder);
    // Before a project takes the form designer: a document outside its folder is saved when
    // modified, and the canvas emptied.
    void releaseFormDesignerOutside(const QString &projectFolder);
    // The form canvas emptied, without a path, ids of other windows or the modified mark.
    void emptyFormCanvas();
    // After the form's window was deleted: the canvas shows the project's main window, unmodified.
    void returnFormToMainWindow();
    void putFormToolboxIntoDock();
    void putSelfDrawnToolboxIntoDock(bool connectDoubleClick);
    QList<QDockWidget *> allDocks() const;
    void formatCurrentEditor();
    // The Editor settings group as the store holds it, applied to one editor.
    void applyEditorSettings(CodeEditor *editor);
    // General/autoSaveEnabled and the interval, clamped to 30..3600 seconds.
    void readAutoSaveSettings();
    void onEditorDiagnostics(const QString &filePath, const QList<NqSyntaxIssue> &issues);
    // The build road.
    void connectCompiler();
    void appendStyledOutput(const QString &text, int style);
    // The "[性能]" line of the time from Run or Debug to the program's start.
    void reportLaunchTime();
    void writeRunTrace(const char *text);
    QString runTracePath();
    // Posts an invocation to the Compiler; a post that fails resets the build flags and actions
    // and says so in the output.
    bool postToCompiler(const char *method, QGenericArgument argument = QGenericArgument());
    void setBuildActionsEnabled(bool enabled);
    void showErrorTab();
    // Writes every modified code editor with a file; false, with the path, at the first that
    // cannot be written.
    bool saveModifiedEditorsForBuild(QString *failedPath);
    bool saveAllFilesBeforeBuildChecked(QString *failedPath);
    bool lookUpCommand(const QString &name, CommandInfo *info) const;
    bool lookUpStdlibCommand(const QString &name, CommandInfo *info) const;
    // Whether closing would lose work: a modified editor, an untitled one holding text, or a
    // modified design document of an open project.
    bool hasUnsavedWork() const;
    // Untitled editors ask for a name unless askForUntitled is false; then they are left alone.
    bool saveAllFilesWorkerImpl(bool deferDiskPhase, bool askForUntitled = true);
    void shutDownCompileThread();
    // Says in the status bar that a command is not there yet.
    void notAvailableYet(const QString &command);
    void showStatus(const QString &text, int milliseconds = 3000);
    // The status label once no project is open: a closed project's last build result is gone.
    void showReadyWhenNoProject();

    // Event handlers asked for by the designers, the component list and the flex layout commands.
    // Finds or appends the handler of component.event in the code file of the window designed in
    // windowFile and returns its header; what both designers' requests share.
    QString openEventHandler(const QString &windowFile, const QString &componentName, int kind, const QString &event);
    void connectComponentList();
    // The components of the selected rows, in selection order: for each row the first live
    // component with its id.
    QList<ComponentWidget *> componentsOfSelectedRows() const;
    void selectOnCanvas(const QList<ComponentWidget *> &components);
    void markFormDesignModified();

public:
    void layoutSelectedComponents(int containerKind, const QString &direction);
    void breakSelectedLayouts();
    ComponentWidget *wrapInFlexContainer(int containerKind, const QString &direction,
                                         const QList<ComponentWidget *> &components);
    static int defaultFlexGrow(const ComponentWidget *component);
    static QRectF componentsBoundingRect(const QList<ComponentWidget *> &components);

private:

    // Names for the editors: the project symbol scan runs once for any number of requests that
    // arrive before it, and reads a source file again only when its time or size changed.
    struct ScannedSourceSymbols
    {
        QDateTime modified;
        qint64 size = -1;
        QStringList functions;
        QStringList globals;
    };
    void scheduleSyncProjectFunctionsToEditor();
    // The symbols of one source file, from the cache while the file is unchanged; recorded in
    // scanned. Null when the file cannot be read.
    const ScannedSourceSymbols *scannedSourceSymbols(const QString &path,
                                                     QHash<QString, ScannedSourceSymbols> &scanned);
    QHash<QString, ScannedSourceSymbols> m_scannedSourceSymbols;
    bool m_projectSymbolSyncPending = false;
    // Autosave: whether a document with a file or a designer document is modified.
    bool hasAutoSaveWork() const;

    ProjectManager *m_projectManager = nullptr;
    Compiler *m_compiler = nullptr;
    QThread *m_compileThread = nullptr;
    QStackedWidget *m_centralStack = nullptr;
    WelcomeWidget *m_welcomeWidget = nullptr;
    QWidget *m_workArea = nullptr;
    QTabWidget *m_centralTabs = nullptr;
    QTabWidget *m_editorTabs = nullptr;
    DesignCanvas *m_designCanvas = nullptr;
    DuilibDesignCanvas *m_duilibCanvas = nullptr;
    NQWinDesignCanvas *m_nqwinCanvas = nullptr;
    QDockWidget *m_toolboxDock = nullptr;
    QDockWidget *m_propertiesDock = nullptr;
    QDockWidget *m_outputDock = nullptr;
    QDockWidget *m_projectExplorerDock = nullptr;
    QDockWidget *m_commandLibDock = nullptr;
    QDockWidget *m_componentListDock = nullptr;
    ToolBox *m_toolBox = nullptr;
    NQWinToolBox *m_nqwinToolBox = nullptr;
    QStackedWidget *m_propertiesStack = nullptr;
    PropertyEditor *m_propertyEditor = nullptr;
    NQWinPropertyPanel *m_nqwinPropertyPanel = nullptr;
    OutputPanel *m_outputPanel = nullptr;
    QTreeWidget *m_projectTree = nullptr;
    CommandLibrary *m_commandLibrary = nullptr;
    QTreeWidget *m_componentTree = nullptr;
    QToolBar *m_mainToolBar = nullptr;
    QToolBar *m_buildToolBar = nullptr;
    QToolBar *m_designToolBar = nullptr;
    QAction *m_buildAction = nullptr;
    QAction *m_runAction = nullptr;
    QAction *m_debugAction = nullptr;
    QAction *m_stopAction = nullptr;
    QAction *m_horizontalLayoutAction = nullptr;
    QAction *m_verticalLayoutAction = nullptr;
    QAction *m_breakLayoutAction = nullptr;
    QLabel *m_statusLabel = nullptr;
    QLabel *m_cursorPosLabel = nullptr;
    QLabel *m_encodingLabel = nullptr;
    QLabel *m_platformLabel = nullptr;
    QLabel *m_versionLabel = nullptr;
    QComboBox *m_platformCombo = nullptr;
    QComboBox *m_buildConfigCombo = nullptr;
    QString m_lastCursorCommand;
    QList<QAction *> m_recentFileActions;
    QAction *m_recentFilesSeparator = nullptr;
    QAction *m_viewCommandLibAction = nullptr;
    QAction *m_viewToolboxAction = nullptr;
    QAction *m_viewPropertiesAction = nullptr;
    QAction *m_viewOutputAction = nullptr;
    QAction *m_viewProjectExplorerAction = nullptr;
    FindReplaceDialog *m_findReplaceDialog = nullptr;
    SettingsDialogBase *m_settingsDialog = nullptr;
    bool m_isModified = false;
    QSettings *m_settings = nullptr;
    QStringList m_recentFiles;
    int m_maxRecentFiles = 10;
    bool m_isBuilding = false;
    bool m_isRunning = false;
    // Whether the program of the run under way has started (runStarted came).
    bool m_programStarted = false;
    bool m_runAfterCompile = false;
    QString m_lastBuiltBreakpointsKey;
    QString m_pendingBreakpointsKey;
    // The main source of the request sent last, for the Compiler's file-less errors.
    QString m_lastMainSourcePath;
    // The window file whose loading was refused last (cleared by the next load).
    QString m_refusedDesignFile;
    std::unique_ptr<QTemporaryDir> m_buildScratch;
    // Held while the window lives: the pruning of old private folders leaves the folder alone.
    std::unique_ptr<QLockFile> m_buildScratchLock;
    QElapsedTimer m_runClickTimer;
    QElapsedTimer m_compileTimer;
    bool m_timingActive = false;
    bool m_timingIsDebug = false;
    QTimer *m_autoSaveTimer = nullptr;
    bool m_autoSaveEnabled = false;
    int m_autoSaveInterval = 300;

    // The one command library of the process: the panel, every editor and the Compiler read it.
    std::unique_ptr<StdlibLoader> m_stdlibLoader;
    std::unique_ptr<BuiltinCommandCatalogue> m_builtinCommands;
    std::unique_ptr<MainWindowPresenter> m_presenter;
    ShellHooks m_shellHooks;
};
