// The docks, the status bar, the central area and the signal wiring.
#include "MainWindow.h"

#include "CodeEditor.h"
#include "CommandLibrary.h"
#include "DesignCanvas.h"
#include "DuilibDesignCanvas.h"
#include "MainWindowPresenter.h"
#include "NQWinDesignCanvas.h"
#include "NQWinPropertyPanel.h"
#include "OutputPanel.h"
#include "ProjectManager.h"
#include "PropertyEditor.h"
#include "ToolBox.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDockWidget>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The object name is the key under which QMainWindow's saveState and restoreState recognise a
// dock, so it must be unique and must not change with the title. The window owns the dock, but the
// caller still has to give it a widget and add it to an area.
QDockWidget *makeDock(QMainWindow *window, const QString &title, const QString &objectName, Qt::DockWidgetAreas areas)
{
    auto *dock = new QDockWidget(title, window);
    dock->setObjectName(objectName);
    dock->setAllowedAreas(areas);
    return dock;
}

} // namespace

// Builds the docks and the panels in them. The view actions, the standard library loader and the
// built-in commands must exist by now, because they are dereferenced here without a check.
void MainWindow::createDockWindows()
{
    // Nesting lets a dock area be split in both directions, so docks can stand side by side as
    // well as above each other within one area.
    setDockNestingEnabled(true);
    // The output dock spans the window's full width.
    setCorner(Qt::BottomLeftCorner, Qt::BottomDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::BottomDockWidgetArea);
    const Qt::DockWidgetAreas sides = Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea;

    m_commandLibDock = makeDock(this, QStringLiteral("命令支持库"), QStringLiteral("CommandLibDock"), sides);
    m_commandLibDock->setMinimumWidth(180);
    m_commandLibrary = new CommandLibrary(*m_stdlibLoader, *m_builtinCommands);
    connect(m_commandLibrary, &CommandLibrary::commandSelected, this, &MainWindow::onCommandSelected);
    connect(m_commandLibrary, &CommandLibrary::commandDoubleClicked, this, &MainWindow::onCommandDoubleClicked);
    m_commandLibDock->setWidget(m_commandLibrary);
    addDockWidget(Qt::LeftDockWidgetArea, m_commandLibDock);

    m_toolboxDock = makeDock(this, QStringLiteral("工具箱"), QStringLiteral("ToolboxDock"), sides);
    m_toolboxDock->setMinimumWidth(180);
    m_toolBox = new ToolBox;
    m_toolBox->populateComponents();
    m_toolBox->treeWidget()->collapseAll();
    // Goes through the setter and not straight to the dock, so the layout actions are put into
    // their disabled state as well. The dock must exist first, or the setter would drop the
    // widget.
    setToolboxDockWidget(m_toolBox);
    addDockWidget(Qt::LeftDockWidgetArea, m_toolboxDock);

    m_projectExplorerDock = makeDock(this, QStringLiteral("项目资源管理器"), QStringLiteral("ProjectExplorerDock"), sides);
    m_projectTree = new QTreeWidget;
    m_projectTree->setHeaderLabel(QStringLiteral("项目"));
    // With this policy the tree emits customContextMenuRequested on a right click, which the
    // connection below relies on.
    m_projectTree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_projectTree, &QTreeWidget::itemClicked, this, &MainWindow::onProjectTreeItemClicked);
    connect(m_projectTree, &QTreeWidget::itemDoubleClicked, this, &MainWindow::onProjectItemDoubleClicked);
    connect(m_projectTree, &QTreeWidget::customContextMenuRequested, this, &MainWindow::onProjectContextMenu);
    m_projectExplorerDock->setWidget(m_projectTree);
    addDockWidget(Qt::LeftDockWidgetArea, m_projectExplorerDock);

    bindDockToggle(m_commandLibDock, m_viewCommandLibAction);
    bindDockToggle(m_toolboxDock, m_viewToolboxAction);
    bindDockToggle(m_projectExplorerDock, m_viewProjectExplorerAction);
    for (QDockWidget *dock : {m_commandLibDock, m_toolboxDock, m_projectExplorerDock})
        dock->setVisible(true);
    // Joins the three left docks into one tab group; the raise below puts the project explorer in
    // front.
    tabifyDockWidget(m_commandLibDock, m_toolboxDock);
    tabifyDockWidget(m_toolboxDock, m_projectExplorerDock);
    m_projectExplorerDock->raise();
    // A dock covered by another tab also reports visibilityChanged(false), which would clear its
    // action although the dock is open. The check marks are therefore set by hand after the tabs
    // are joined.
    for (QAction *action : {m_viewCommandLibAction, m_viewToolboxAction, m_viewProjectExplorerAction})
        action->setChecked(true);

    m_componentListDock = makeDock(this, QStringLiteral("组件列表"), QStringLiteral("ComponentListDock"), sides);
    m_componentListDock->setMinimumSize(120, 100);
    m_componentTree = new QTreeWidget;
    m_componentTree->setHeaderHidden(true);
    // Lets the user pick several rows with Ctrl or Shift, which the row menu depends on to act on
    // more than one component.
    m_componentTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_componentTree->setAlternatingRowColors(true);
    m_componentTree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_componentTree->setIndentation(16);
    m_componentTree->setRootIsDecorated(true);
    m_componentListDock->setWidget(m_componentTree);
    addDockWidget(Qt::RightDockWidgetArea, m_componentListDock);

    // The form designer's property editor is page 0; the self-drawn designer's panel joins as
    // page 1 with its canvas.
    m_propertiesDock = makeDock(this, QStringLiteral("属性"), QStringLiteral("PropertiesDock"), sides);
    m_propertiesDock->setMinimumSize(200, 200);
    m_propertiesStack = new QStackedWidget;
    m_propertyEditor = new PropertyEditor;
    m_propertiesStack->addWidget(m_propertyEditor);
    m_propertiesDock->setWidget(m_propertiesStack);
    addDockWidget(Qt::RightDockWidgetArea, m_propertiesDock);
    bindDockToggle(m_propertiesDock, m_viewPropertiesAction);
    m_viewPropertiesAction->setChecked(true);
    m_propertiesDock->setVisible(true);
    tabifyDockWidget(m_componentListDock, m_propertiesDock);
    m_propertiesDock->raise();

    m_outputDock = makeDock(this, QStringLiteral("输出"), QStringLiteral("OutputDock"),
                            Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    m_outputDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                              | QDockWidget::DockWidgetFloatable);
    m_outputDock->setMinimumHeight(80);
    m_outputDock->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_outputPanel = new OutputPanel;
    m_outputPanel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_outputPanel->setMinimumHeight(60);
    m_outputPanel->setMaximumHeight(QWIDGETSIZE_MAX);
    m_outputPanel->setupUi();
    m_outputPanel->createToolBar();
    m_outputPanel->connectSignals();
    m_outputPanel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_outputDock->setWidget(m_outputPanel);
    addDockWidget(Qt::BottomDockWidgetArea, m_outputDock);
    bindDockToggle(m_outputDock, m_viewOutputAction);
    m_viewOutputAction->setChecked(true);
    m_outputDock->setVisible(true);

    resizeDocks({m_commandLibDock}, {220}, Qt::Horizontal);
    // These two docks share a tab group and therefore one width, so both are given the same value.
    resizeDocks({m_propertiesDock, m_componentListDock}, {280, 280}, Qt::Horizontal);
    resizeDocks({m_componentListDock}, {120}, Qt::Vertical);
    resizeDocks({m_outputDock}, {180}, Qt::Vertical);
    // The zero timer runs this once control is back in the event loop, after the visibility
    // changes made while this method builds the docks.
    QTimer::singleShot(0, this, &MainWindow::syncViewMenuCheckStates);
}

// Ties a menu action and a dock together in both directions. There is no loop, because setChecked
// does not emit triggered, the signal that the first connection listens to. A null dock or action
// is ignored.
void MainWindow::bindDockToggle(QDockWidget *dock, QAction *action)
{
    if (!dock || !action)
        return;
    connect(action, &QAction::triggered, this, [dock, action] {
        // The target comes from the dock and not from the action, since Qt has already flipped a
        // checkable action when triggered arrives. With the dock visible, show is false, the dock
        // is hidden and the action ends up unchecked.
        const bool show = !dock->isVisible();
        dock->setVisible(show);
        // A dock that is one of several tabs could come back behind its neighbours, so it is also
        // brought to the front.
        if (show)
            dock->raise();
        action->setChecked(dock->isVisible());
    });
    // Covers changes that do not come from the action, such as the dock's own close button.
    connect(dock, &QDockWidget::visibilityChanged, action, &QAction::setChecked);
}

// Puts a palette into the toolbox dock and, on each call, disables the three layout actions. The
// null checks allow a call before the dock or the actions exist.
void MainWindow::setToolboxDockWidget(QWidget *palette)
{
    if (m_toolboxDock)
        m_toolboxDock->setWidget(palette);
    for (QAction *action : {m_horizontalLayoutAction, m_verticalLayoutAction, m_breakLayoutAction}) {
        if (action)
            action->setEnabled(false);
    }
}

void MainWindow::createStatusBar()
{
    const auto makeLabel = [](const QString &text, int minimumWidth) {
        auto *label = new QLabel(text);
        label->setMinimumWidth(minimumWidth);
        return label;
    };
    m_statusLabel = makeLabel(QString(), 80);
    statusBar()->addWidget(m_statusLabel, 0);
    // Has to follow the creation of m_statusLabel, since it does nothing while the label is null.
    showReadyWhenNoProject();
    auto *spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The stretch of 1 makes the empty widget take the free width, which holds the status text at
    // the left edge. The labels after it are permanent widgets, so a temporary status bar message
    // does not cover them.
    statusBar()->addWidget(spacer, 1);
    m_cursorPosLabel = makeLabel(QStringLiteral("行 1, 列 1"), 120);
    statusBar()->addPermanentWidget(m_cursorPosLabel);
    m_encodingLabel = makeLabel(QStringLiteral("UTF-8"), 60);
    statusBar()->addPermanentWidget(m_encodingLabel);
    // A missing combo box and an entry without data both give an empty string, which the label
    // shows as x64.
    const QString platform = m_platformCombo ? m_platformCombo->currentData().toString() : QString();
    m_platformLabel = makeLabel(platform.isEmpty() ? QStringLiteral("x64") : platform, 40);
    statusBar()->addPermanentWidget(m_platformLabel);
    const QString version = QCoreApplication::applicationVersion();
    // With an application version of 2.0 the label reads "版本 2.0"; with none set it shows a dash
    // in place of the number.
    m_versionLabel = makeLabel(version.isEmpty() ? QStringLiteral("版本 —") : QStringLiteral("版本 %1").arg(version), 72);
    m_versionLabel->setToolTip(QStringLiteral("Narvodesk 当前版本"));
    statusBar()->addPermanentWidget(m_versionLabel);
}

// With a project open the text is left alone, so this can be called at any time without wiping a
// project's status. The project manager must exist once the label does.
void MainWindow::showReadyWhenNoProject()
{
    if (m_statusLabel && !m_projectManager->hasProject())
        m_statusLabel->setText(QStringLiteral("就绪"));
}

// Must run after createDockWindows, because it adds a page to m_propertiesStack, which is created
// there. Tabs and pages are built first and most signals connected afterwards, and the finished
// stack becomes the central widget last.
void MainWindow::createCentralArea()
{
    const auto expanding = [](QWidget *widget) {
        widget->setMinimumHeight(100);
        widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    };
    m_centralStack = new QStackedWidget;
    expanding(m_centralStack);
    m_workArea = new QWidget;
    expanding(m_workArea);
    auto *workLayout = new QVBoxLayout(m_workArea);
    workLayout->setContentsMargins(0, 0, 0, 0);
    workLayout->setSpacing(0);

    m_centralTabs = new QTabWidget;
    m_centralTabs->setTabPosition(QTabWidget::South);
    m_centralTabs->setDocumentMode(true);
    m_centralTabs->setMinimumHeight(100);

    m_editorTabs = new QTabWidget;
    m_editorTabs->setTabsClosable(true);
    m_editorTabs->setMovable(true);
    m_editorTabs->setDocumentMode(true);
    expanding(m_editorTabs);
    connect(m_editorTabs, &QTabWidget::currentChanged, this, &MainWindow::onTabChanged);
    connect(m_editorTabs, &QTabWidget::tabCloseRequested, this, &MainWindow::onTabCloseRequested);
    m_editorTabs->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_editorTabs->tabBar(), &QWidget::customContextMenuRequested, this, &MainWindow::showEditorTabContextMenu);

    // The design page: the DuiLib, form and self-drawn canvases, one page each.
    auto *designPage = new QWidget;
    expanding(designPage);
    auto *designLayout = new QVBoxLayout(designPage);
    designLayout->setContentsMargins(0, 0, 0, 0);
    designLayout->setSpacing(0);
    auto *designStack = new QStackedWidget(designPage);
    // The stack is held here in a local variable only; the object name allows it to be found again
    // with findChild.
    designStack->setObjectName(QStringLiteral("designStackedWidget"));
    m_duilibCanvas = new DuilibDesignCanvas;
    designStack->addWidget(m_duilibCanvas);
    m_designCanvas = createDesignCanvas();
    designStack->addWidget(m_designCanvas);
    m_nqwinCanvas = new NQWinDesignCanvas;
    designStack->addWidget(m_nqwinCanvas);
    // Without a project the form designer shows; a project's back end picks its page later.
    designStack->setCurrentWidget(m_designCanvas);
    designLayout->addWidget(designStack, 1);
    // The panel takes the canvas in its constructor, so the canvas has to be created first.
    m_nqwinPropertyPanel = new NQWinPropertyPanel(m_nqwinCanvas);
    m_propertiesStack->addWidget(m_nqwinPropertyPanel);
    // This group of calls comes after all three canvases and the self-drawn designer's panel have
    // been created.
    setUpDesignRooms();
    addDesignDocuments();
    guardUnreadDesignFiles();
    connectSelfDrawnCanvas();
    updatePropertiesDockForBackend();
    // Every save of a design says here when it could not write, whoever asked for it (the
    // designers' own Ctrl+S among them).
    connect(m_designCanvas, &DesignCanvas::saveFailed, this, &MainWindow::reportUnsavedFile);
    connect(m_duilibCanvas, &DuilibDesignCanvas::saveFailed, this, &MainWindow::reportUnsavedFile);
    connect(m_nqwinCanvas, &NQWinDesignCanvas::saveFailed, this, &MainWindow::reportUnsavedFile);

    auto *switchBar = new QWidget;
    auto *switchLayout = new QHBoxLayout(switchBar);
    switchLayout->setContentsMargins(4, 4, 4, 4);
    switchLayout->setSpacing(8);
    auto *codeButton = new QRadioButton(QStringLiteral("代码"));
    auto *designButton = new QRadioButton(QStringLiteral("设计"));
    // Matches the design tab chosen as the start page further down, so button and tab agree from
    // the beginning.
    designButton->setChecked(true);
    auto *switchGroup = new QButtonGroup(switchBar);
    // The button ids are the tab indexes, 0 for code and 1 for design, so the handler can pass the
    // id straight to setCurrentIndex.
    switchGroup->addButton(codeButton, 0);
    switchGroup->addButton(designButton, 1);
    switchLayout->addWidget(codeButton);
    switchLayout->addWidget(designButton);
    switchLayout->addStretch();
    // idClicked comes from clicks alone and not from setChecked, so checking a button in code does
    // not switch the tab.
    connect(switchGroup, &QButtonGroup::idClicked, switchGroup, [this](int id) {
        m_centralTabs->setCurrentIndex(id);
        if (id == 0)
            syncComponentNamesToEditor();
    });
    // The bar is part of the design page, below the canvas, so it is visible only while the design
    // tab is in front.
    designLayout->addWidget(switchBar);

    m_centralTabs->addTab(m_editorTabs, QIcon(QStringLiteral(":/icons/code.png")), QStringLiteral("代码"));
    m_centralTabs->addTab(designPage, QIcon(QStringLiteral(":/icons/design.png")), QStringLiteral("设计"));
    m_centralTabs->setCurrentIndex(1);
    // Connected after the tabs exist, so that adding them runs no handler on a half-built window.
    connect(m_centralTabs, &QTabWidget::currentChanged, this, &MainWindow::onCentralTabChanged);

    // These shortcuts respond anywhere in the window, where Delete and Backspace are also ordinary
    // editing keys. They are therefore collected in m_designTabDeleteKeys, through which they can
    // be switched on and off together.
    for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &MainWindow::deleteSelectedOnDesignTab);
        m_designTabDeleteKeys.append(shortcut);
    }
    // The start tab was chosen before any handler was connected, so no signal will set the first
    // state of these keys. The list must be filled by now.
    updateDesignTabDeleteKeys();
    // A second handler on the same signal. Qt calls direct connections in the order they were
    // made, so onCentralTabChanged has finished when this one runs.
    connect(m_centralTabs, &QTabWidget::currentChanged, this, &MainWindow::selectDesignPageForBackend);
    followFocusWithDesignTabDeleteKeys();

    workLayout->addWidget(m_centralTabs);
    m_centralStack->addWidget(m_workArea);
    setCentralWidget(m_centralStack);
}

// The position is in tab bar coordinates, which both tabAt and mapToGlobal expect. exec blocks
// until the menu closes, so deleting the menu afterwards does not cut off a running action.
void MainWindow::showEditorTabContextMenu(const QPoint &pos)
{
    QTabBar *tabBar = m_editorTabs->tabBar();
    QMenu *menu = createEditorTabContextMenu(tabBar->tabAt(pos));
    menu->exec(tabBar->mapToGlobal(pos));
    delete menu;
}

// The menu for one tab, or for the empty part of the bar when tab is -1, where it offers just a
// new file. The caller should delete the menu, which would otherwise live as long as the window.
// The actions keep the tab's index, so the menu is meant to be used at once and not stored.
QMenu *MainWindow::createEditorTabContextMenu(int tab)
{
    auto *menu = new QMenu(this);
    menu->addAction(QIcon(QStringLiteral(":/icons/new_file.png")), QStringLiteral("新建文件"), this,
                    &MainWindow::onNewFileInProject);
    menu->addSeparator();
    if (tab < 0)
        return menu;
    // Null for a page that is not a code editor; the entries that need a file path are then left
    // out, as they are for an editor without a path.
    auto *editor = qobject_cast<CodeEditor *>(m_editorTabs->widget(tab));
    menu->addAction(QIcon(QStringLiteral(":/icons/save.png")), QStringLiteral("保存"), this, [this, tab] {
        // onSave takes no tab, so the clicked tab is made current first; it need not be the one in
        // front.
        m_editorTabs->setCurrentIndex(tab);
        onSave();
    });
    menu->addAction(QStringLiteral("另存为..."), this, [this, tab] {
        m_editorTabs->setCurrentIndex(tab);
        onSaveAs();
    });
    menu->addSeparator();
    menu->addAction(QIcon(QStringLiteral(":/icons/close.png")), QStringLiteral("关闭"), this,
                    [this, tab] { onTabCloseRequested(tab); });
    if (m_editorTabs->count() > 1) {
        // From the last index down, so that the indexes still to come stay valid.
        menu->addAction(QStringLiteral("关闭其他"), this, [this, tab] {
            // With four tabs and tab 1 kept, this asks for 3, 2 and then 0. Closing a higher index
            // does not move the kept tab, and once a lower one is closed only still lower indexes
            // follow, so the comparison with tab holds throughout.
            for (int i = m_editorTabs->count() - 1; i >= 0; --i) {
                if (i != tab)
                    onTabCloseRequested(i);
            }
        });
        menu->addAction(QStringLiteral("关闭所有"), this, &MainWindow::closeAllEditorTabs);
    }
    menu->addSeparator();
    if (editor && !editor->filePath().isEmpty()) {
        // Copied into the actions, which then do not need the editor to be alive when they run.
        const QString path = editor->filePath();
        menu->addAction(QStringLiteral("在文件管理器中显示"), this, [this, path] {
            m_presenter->openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
        });
        menu->addAction(QStringLiteral("复制文件路径"), this, [path] { QApplication::clipboard()->setText(path); });
    }
    return menu;
}

void MainWindow::closeAllEditorTabs()
{
    // Each tab is asked once, from the first; a tab whose question is cancelled stays.
    QList<QWidget *> widgets;
    // Collects widgets and not indexes, because each closed tab shifts those after it. With A, B
    // and C open, closing A makes B index 0, while a cancelled A leaves B at index 1; indexOf
    // finds it in both cases.
    for (int i = 0; i < m_editorTabs->count(); ++i)
        widgets.append(m_editorTabs->widget(i));
    for (QWidget *widget : widgets) {
        const int index = m_editorTabs->indexOf(widget);
        // A page that has already left the tab widget gives -1 and is skipped. The pointer is only
        // compared, so this holds even if the page has been deleted.
        if (index >= 0)
            onTabCloseRequested(index);
    }
}

// Connects the project manager and the panels to the window's handlers. It needs the docks to
// exist, as the property editor, the output panel and the component tree are senders here. It
// should run once, since a second call would make each handler run twice per signal.
void MainWindow::setupConnections()
{
    connect(m_projectManager, &ProjectManager::projectCreated, this, &MainWindow::onProjectCreated);
    connect(m_projectManager, &ProjectManager::projectOpened, this, &MainWindow::onProjectOpened);
    connect(m_projectManager, &ProjectManager::activeProjectChanged, this, &MainWindow::onActiveProjectChanged);
    connect(m_projectManager, &ProjectManager::windowFileRemoved, this, &MainWindow::onWindowFileRemoved);
    // Shared by added and removed files: the tree is rebuilt from the current project, so neither
    // signal's arguments are needed. Without a project there is nothing to read, and the tree
    // stays as it is.
    const auto refreshTree = [this] {
        if (m_projectManager->hasProject())
            refreshProjectTree(m_projectManager->currentProject());
    };
    connect(m_projectManager, &ProjectManager::fileAdded, this, refreshTree);
    connect(m_projectManager, &ProjectManager::fileRemoved, this, refreshTree);
    connect(m_projectManager, &ProjectManager::errorOccurred, this, [this](const QString &error) {
        m_presenter->critical(this, QStringLiteral("项目错误"), error);
    });
    connectCompiler();
    connect(m_propertyEditor, &PropertyEditor::propertyChanged, this, &MainWindow::onPropertyChanged);
    connectComponentList();
    connect(m_outputPanel, &OutputPanel::errorItemClicked, this, &MainWindow::onErrorItemClicked);
    syncCommandNamesToEditors();
}
