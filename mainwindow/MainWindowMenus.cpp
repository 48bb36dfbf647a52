// The menu bar and the three tool bars.
#include "MainWindow.h"

#include "CodeEditor.h"
#include "Compiler.h"
#include "DesignComponent.h"
#include "SettingsKeys.h"

#include <QComboBox>
#include <QFile>
#include <QMenuBar>
#include <QSettings>
#include <QTabWidget>
#include <QToolBar>

namespace {

// One menu entry. No text is a separator; keys is a key text, else standardKey applies.
struct MenuEntry
{
    // UTF-8, as the source strings are Chinese; the letter after "&" is the access key.
    const char *text;
    const char *icon;
    // Wins over standardKey if an entry sets both, because addEntry tests it first.
    const char *keys;
    QKeySequence::StandardKey standardKey;
    // Lets other code find the action with findChild, as createToolBars does for "actionStop".
    // Renaming an entry here breaks such a lookup without a compile error.
    const char *objectName;
    // A null slot leaves the action unconnected.
    void (MainWindow::*slot)();
};

// The icon of a resource image; none while the image is not shipped, so that a tool button
// shows its text instead of an empty face.
QIcon resourceIcon(const char *path)
{
    const QString name = QString::fromUtf8(path);
    return path && QFile::exists(name) ? QIcon(name) : QIcon();
}

// Marks an action whose keys come from the platform's table.
const char standardKeyProperty[] = "narvoStandardKey";
// An entry with this value and null keys gets no shortcut at all.
constexpr QKeySequence::StandardKey noKey = QKeySequence::UnknownKey;
const MenuEntry separator = {nullptr, nullptr, nullptr, noKey, nullptr, nullptr};

// The menu owns the action it returns, so callers need not keep the pointer. The member pointers
// are formed inside MainWindow's own methods, which lets this free function connect slots that are
// not public.
QAction *addEntry(QMenu *menu, MainWindow *window, const MenuEntry &entry)
{
    if (!entry.text)
        return menu->addSeparator();
    QAction *action = menu->addAction(QString::fromUtf8(entry.text));
    if (entry.icon)
        action->setIcon(resourceIcon(entry.icon));
    if (entry.keys)
        action->setShortcut(QKeySequence(QString::fromUtf8(entry.keys)));
    else if (entry.standardKey != noKey) {
        // Takes the platform's whole list for the command, which may hold several keys or none.
        // The property set next marks the action for the last pass of createMenus, which takes
        // away keys that another entry names.
        action->setShortcuts(entry.standardKey);
        action->setProperty(standardKeyProperty, true);
    }
    if (entry.objectName)
        action->setObjectName(QString::fromUtf8(entry.objectName));
    if (entry.slot)
        QObject::connect(action, &QAction::triggered, window, entry.slot);
    return action;
}

void addEntries(QMenu *menu, MainWindow *window, std::initializer_list<MenuEntry> entries)
{
    // The entries are read at once and their texts copied into the actions, so the temporary list
    // need not outlive the call.
    for (const MenuEntry &entry : entries)
        addEntry(menu, window, entry);
}

// Selects the item whose data equals value exactly, else fallbackIndex.
void selectByData(QComboBox *combo, const QString &value, int fallbackIndex)
{
    // findData gives -1 when nothing matches. A stored "X64" does not match "x64" and ends at the
    // fallback, as an empty value does.
    const int found = combo->findData(value, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(found >= 0 ? found : fallbackIndex);
}

QToolBar *makeToolBar(QMainWindow *window, const QString &title, const QString &objectName)
{
    QToolBar *bar = window->addToolBar(title);
    // QMainWindow's saveState and restoreState recognise a tool bar by its object name, so the
    // name has to be unique and stay the same between runs.
    bar->setObjectName(objectName);
    bar->setMovable(false);
    bar->setIconSize(QSize(20, 20));
    return bar;
}

} // namespace

// Builds the menus from left to right and then settles shortcut clashes, so an entry added after
// that last pass would not be checked. It has to run before createToolBars, which looks up the
// menu's stop action by name.
void MainWindow::createMenus()
{
    QMenu *fileMenu = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    addEntries(fileMenu, this,
               {{"新建项目(&N)...", ":/icons/new_project.png", "Ctrl+Shift+N", noKey, nullptr, &MainWindow::onNewProject},
                {"新建文件(&W)", ":/icons/new_file.png", nullptr, QKeySequence::New, nullptr, &MainWindow::onNewFile},
                separator,
                {"打开项目(&O)...", ":/icons/open_project.png", "Ctrl+Shift+O", noKey, nullptr, &MainWindow::onOpenProject},
                {"打开文件(&P)...", ":/icons/open_file.png", nullptr, QKeySequence::Open, nullptr, &MainWindow::onOpenFile}});

    // The file menu is filled in two calls because this submenu has to stand between the open and
    // the save entries.
    QMenu *recentMenu = fileMenu->addMenu(QStringLiteral("最近文件(&R)"));
    recentMenu->setObjectName(QStringLiteral("recentFilesMenu"));
    // A fixed pool of hidden actions, one for each possible recent file, which are shown and
    // filled later. m_maxRecentFiles must have its value by now: raising it afterwards adds no
    // actions here.
    for (int i = 0; i < m_maxRecentFiles; ++i) {
        QAction *action = recentMenu->addAction(QString());
        action->setVisible(false);
        connect(action, &QAction::triggered, this, &MainWindow::onRecentFile);
        m_recentFileActions.append(action);
    }
    // Kept in a field because, like the pool above it, it is of use only while there are recent
    // files to list.
    m_recentFilesSeparator = recentMenu->addSeparator();
    QAction *clearRecent = recentMenu->addAction(QStringLiteral("清除最近文件"));
    // Written with the other settings when the window closes.
    connect(clearRecent, &QAction::triggered, clearRecent, [this] {
        // The list is emptied before the menu is updated, so that the update already sees no
        // files.
        m_recentFiles.clear();
        updateRecentFilesMenu();
    });

    addEntries(fileMenu, this,
               {separator,
                {"保存当前文件(&S)", ":/icons/save.png", nullptr, QKeySequence::Save, "actionSave", &MainWindow::onSaveCommand},
                {"另存为(&A)...", nullptr, nullptr, QKeySequence::SaveAs, "actionSaveAs", &MainWindow::onSaveAs},
                {"保存项目(&L)", ":/icons/save_all.png", "Ctrl+Shift+S", noKey, "actionSaveAll", &MainWindow::onSaveAllFromUi},
                separator,
                {"关闭文件(&C)", nullptr, nullptr, QKeySequence::Close, "actionCloseFile", &MainWindow::onCloseFile},
                {"关闭项目(&J)", nullptr, nullptr, noKey, "actionCloseProject", &MainWindow::onCloseProject},
                {"关闭所有项目", nullptr, nullptr, noKey, nullptr, &MainWindow::onCloseAllProjects},
                separator,
                {"退出(&X)", nullptr, nullptr, QKeySequence::Quit, nullptr, &MainWindow::onExit}});

    // "删除(&D)" has no key here, so this entry does not take the Delete key away from the editor
    // that has the focus.
    addEntries(menuBar()->addMenu(QStringLiteral("编辑(&E)")), this,
               {{"撤销(&U)", ":/icons/undo.png", nullptr, QKeySequence::Undo, "actionUndo", &MainWindow::onUndo},
                {"重做(&R)", ":/icons/redo.png", nullptr, QKeySequence::Redo, "actionRedo", &MainWindow::onRedo},
                separator,
                {"剪切(&T)", ":/icons/cut.png", nullptr, QKeySequence::Cut, "actionCut", &MainWindow::onCut},
                {"复制(&C)", ":/icons/copy.png", nullptr, QKeySequence::Copy, "actionCopy", &MainWindow::onCopy},
                {"粘贴(&P)", ":/icons/paste.png", nullptr, QKeySequence::Paste, "actionPaste", &MainWindow::onPaste},
                {"删除(&D)", nullptr, nullptr, noKey, "actionDelete", &MainWindow::onDelete},
                separator,
                {"全选(&A)", nullptr, nullptr, QKeySequence::SelectAll, "actionSelectAll", &MainWindow::onSelectAll},
                separator,
                {"查找(&F)...", ":/icons/find.png", nullptr, QKeySequence::Find, "actionFind", &MainWindow::onFind},
                {"替换(&H)...", nullptr, nullptr, QKeySequence::Replace, "actionReplace", &MainWindow::onReplace},
                {"转到行(&G)...", nullptr, "Ctrl+G", noKey, "actionGotoLine", &MainWindow::onGotoLine},
                separator,
                {"切换注释(&/)", nullptr, "Ctrl+/", noKey, "actionToggleComment", &MainWindow::onToggleComment},
                // Ctrl+Shift+F belongs to this entry alone; the window shortcut keeps Alt+Shift+F.
                {"格式化代码(&M)", nullptr, "Ctrl+Shift+F", noKey, "actionFormatCode", &MainWindow::onFormatCode}});

    QMenu *viewMenu = menuBar()->addMenu(QStringLiteral("视图(&V)"));
    // Paired with their docks by createDockWindows.
    const struct
    {
        const char *text;
        // A pointer to the field that receives the action, so that one loop can fill five
        // different members.
        QAction *MainWindow::*field;
    } viewEntries[] = {
        {"工具箱(&T)", &MainWindow::m_viewToolboxAction},
        {"属性(&P)", &MainWindow::m_viewPropertiesAction},
        {"输出(&O)", &MainWindow::m_viewOutputAction},
        {"项目资源管理器(&E)", &MainWindow::m_viewProjectExplorerAction},
        {"命令支持库(&L)", &MainWindow::m_viewCommandLibAction},
    };
    for (const auto &entry : viewEntries) {
        // The actions are checkable but not yet connected to anything, and their fields must be
        // filled before the docks are paired with them.
        QAction *action = viewMenu->addAction(QString::fromUtf8(entry.text));
        action->setCheckable(true);
        this->*entry.field = action;
    }
    // Zooming in and out uses the platform's keys. Qt has no standard key for resetting the zoom,
    // so that entry names Ctrl+0 itself.
    addEntries(viewMenu, this,
               {separator,
                // F7 belongs to "编译(&B)"; two owners of one key would make Qt trigger neither.
                {"代码视图(&C)", ":/icons/code.png", nullptr, noKey, "actionSwitchToCode", &MainWindow::onSwitchToCode},
                {"设计视图(&D)", ":/icons/design.png", "F6", noKey, "actionSwitchToDesign", &MainWindow::onSwitchToDesign},
                separator,
                {"放大(&+)", nullptr, nullptr, QKeySequence::ZoomIn, nullptr, &MainWindow::onZoomIn},
                {"缩小(&-)", nullptr, nullptr, QKeySequence::ZoomOut, nullptr, &MainWindow::onZoomOut},
                {"重置缩放(&0)", nullptr, "Ctrl+0", noKey, nullptr, &MainWindow::onZoomReset},
                separator,
                {"全屏(&F)", nullptr, "F11", noKey, nullptr, &MainWindow::onFullScreen},
                separator,
                {"恢复默认布局(&R)", nullptr, nullptr, noKey, nullptr, &MainWindow::onResetLayout}});

    addEntries(menuBar()->addMenu(QStringLiteral("项目(&P)")), this,
               {{"添加新文件(&N)...", nullptr, nullptr, noKey, "actionAddNewFile", &MainWindow::onAddNewFile},
                {"添加现有文件(&E)...", nullptr, nullptr, noKey, "actionAddExistingFile", &MainWindow::onAddExistingFile},
                separator,
                {"从项目中移除(&R)", nullptr, nullptr, noKey, "actionRemoveFile", &MainWindow::onRemoveFile},
                separator,
                {"项目设置(&S)...", nullptr, nullptr, noKey, "actionProjectSettings", &MainWindow::onProjectSettings}});

    // The tool tips in createToolBars repeat Ctrl+F5 and F5 as plain text, so a key changed here
    // has to be changed there too.
    addEntries(menuBar()->addMenu(QStringLiteral("编译(&B)")), this,
               {{"编译(&B)", ":/icons/build.png", "F7", noKey, "actionBuild", &MainWindow::onBuild},
                {"重新编译(&R)", nullptr, "Ctrl+F7", noKey, "actionRebuild", &MainWindow::onRebuild},
                {"清理(&C)", nullptr, nullptr, noKey, "actionClean", &MainWindow::onClean},
                separator,
                {"运行(&U)", ":/icons/run.png", "Ctrl+F5", noKey, "actionRun", &MainWindow::onRun},
                {"调试(&D)", ":/icons/debug.png", "F5", noKey, "actionDebug", &MainWindow::onDebug},
                {"停止(&S)", ":/icons/stop.png", "Shift+F5", noKey, "actionStop", &MainWindow::onStopRun},
                separator,
                {"编译设置(&E)...", nullptr, nullptr, noKey, nullptr, &MainWindow::onBuildSettings}});

    addEntries(menuBar()->addMenu(QStringLiteral("工具(&T)")), this,
               {{"设置(&S)...", ":/icons/settings.png", nullptr, noKey, nullptr, &MainWindow::onSettings},
                separator,
                {"插件管理(&P)...", nullptr, nullptr, noKey, nullptr, &MainWindow::onPluginManager},
                {"主题管理(&T)...", nullptr, nullptr, noKey, nullptr, &MainWindow::onThemeManager}});

    addEntries(menuBar()->addMenu(QStringLiteral("帮助(&H)")), this,
               {{"帮助文档(&H)", ":/icons/help.png", nullptr, QKeySequence::HelpContents, nullptr, &MainWindow::onHelp},
                separator,
                {"检查更新(&U)...", nullptr, nullptr, noKey, nullptr, &MainWindow::onCheckUpdate},
                separator,
                {"关于(&A)...", nullptr, nullptr, noKey, nullptr, &MainWindow::onAbout}});

    // A platform's standard key may be one an entry names itself (Save As is Ctrl+Shift+S on
    // some desktops, the key of "保存项目(&L)"); two owners would make Qt trigger neither, so the
    // named key wins.
    QList<QKeySequence> namedKeys;
    // The search is recursive, so it reaches the actions inside the menus and submenus. Separators
    // and menu titles come along too, but they have no shortcuts and add nothing.
    const QList<QAction *> actions = menuBar()->findChildren<QAction *>();
    // All named keys are gathered before any key is removed, because the owner may come later in
    // the list: "另存为(&A)..." stands before "保存项目(&L)".
    for (QAction *action : actions) {
        if (!action->property(standardKeyProperty).toBool())
            namedKeys.append(action->shortcuts());
    }
    for (QAction *action : actions) {
        if (!action->property(standardKeyProperty).toBool())
            continue;
        QList<QKeySequence> keys = action->shortcuts();
        // Only the clashing keys go. If the platform's list is just Ctrl+Shift+S, the entry ends
        // with no key and is still reachable in the menu; with a second key, that one stays.
        for (const QKeySequence &key : namedKeys)
            keys.removeAll(key);
        action->setShortcuts(keys);
    }
}

// Needs the menus built and m_compiler running in a thread of its own. The stored platform and
// build configuration are read, shown in the combo boxes and then handed to the compiler before
// the method goes on.
void MainWindow::createToolBars()
{
    // Tool-bar entries: text, icon, slot, object name.
    struct ToolEntry
    {
        const char *text;
        const char *icon;
        // Null marks a separator, unlike in MenuEntry, where a null text does.
        void (MainWindow::*slot)();
        const char *objectName;
    };
    // Gives back no actions, so buttons that are needed later in a field are added separately
    // below.
    const auto addTools = [this](QToolBar *bar, std::initializer_list<ToolEntry> entries) {
        for (const ToolEntry &entry : entries) {
            if (!entry.slot) {
                bar->addSeparator();
                continue;
            }
            // No shortcut is set on these buttons: the menu entry for the same command remains the
            // owner of its key.
            QAction *action = bar->addAction(resourceIcon(entry.icon), QString::fromUtf8(entry.text));
            if (entry.objectName)
                action->setObjectName(QString::fromUtf8(entry.objectName));
            connect(action, &QAction::triggered, this, entry.slot);
        }
    };
    const ToolEntry gap = {nullptr, nullptr, nullptr, nullptr};

    m_mainToolBar = makeToolBar(this, QStringLiteral("主工具栏"), QStringLiteral("MainToolBar"));
    // The buttons call the same slots as the menu entries but are actions of their own, so
    // disabling a menu entry does not disable its button.
    addTools(m_mainToolBar, {{"新建项目", ":/icons/new_project.png", &MainWindow::onNewProject, "toolbarNewProject"},
                             {"打开", ":/icons/open_project.png", &MainWindow::onOpenProject, "toolbarOpenProject"},
                             {"保存项目", ":/icons/save_all.png", &MainWindow::onSaveAllFromUi, "actionSaveAll"},
                             gap,
                             {"撤销", ":/icons/undo.png", &MainWindow::onUndo, "toolbarUndo"},
                             {"重做", ":/icons/redo.png", &MainWindow::onRedo, "toolbarRedo"},
                             gap,
                             {"剪切", ":/icons/cut.png", &MainWindow::onCut, "toolbarCut"},
                             {"复制", ":/icons/copy.png", &MainWindow::onCopy, "toolbarCopy"},
                             {"粘贴", ":/icons/paste.png", &MainWindow::onPaste, "toolbarPaste"},
                             gap,
                             {"查找", ":/icons/find.png", &MainWindow::onFind, "toolbarFind"}});

    m_buildToolBar = makeToolBar(this, QStringLiteral("编译工具栏"), QStringLiteral("BuildToolBar"));
    const QSettings compilerSettings(NQ::Settings::organisation(), NQ::Settings::application());

    m_platformCombo = new QComboBox;
    // The second text is the item's data, and it is this that onPlatformChanged stores and sends
    // to the compiler. The visible text can be changed freely; changing the data would make stored
    // choices fail to match.
    m_platformCombo->addItem(QStringLiteral("x86 (32位)"), QStringLiteral("x86"));
    m_platformCombo->addItem(QStringLiteral("x64 (64位)"), QStringLiteral("x64"));
    // Index 1 is x64, chosen when the setting holds neither "x86" nor "x64".
    selectByData(m_platformCombo, NQ::Settings::read(compilerSettings, NQ::Settings::defaultArch).toString(),
                 1);
    m_platformCombo->setMinimumWidth(120);
    m_platformCombo->setToolTip(QStringLiteral("选择编译目标平台\n32位: 编译生成32位exe，可读写32位进程内存\n"
                                               "64位: 编译生成64位exe，可读写64位进程内存"));
    // Connected only now, so that the stored choice does not count as a change.
    connect(m_platformCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &MainWindow::onPlatformChanged);
    // The combo box was made without a parent; adding it hands its ownership to the tool bar.
    m_buildToolBar->addWidget(m_platformCombo);

    m_buildConfigCombo = new QComboBox;
    m_buildConfigCombo->addItem(QStringLiteral("Release"), QStringLiteral("release"));
    m_buildConfigCombo->addItem(QStringLiteral("Debug"), QStringLiteral("debug"));
    // Index 0 is Release, taken when the stored value is neither "release" nor "debug".
    selectByData(m_buildConfigCombo,
                 NQ::Settings::read(compilerSettings, NQ::Settings::buildConfig).toString(), 0);
    m_buildConfigCombo->setMinimumWidth(100);
    m_buildConfigCombo->setToolTip(QStringLiteral("Release: 优化输出，无调试符号\nDebug: 生成 PDB，可在 Visual Studio 中对 "
                                                  "build/<平台>/debug 下的 exe 下断点调试"));
    // Connected after the selection above for the same reason as the platform box: the handler
    // writes the setting back.
    connect(m_buildConfigCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MainWindow::onBuildConfigChanged);
    m_buildToolBar->addWidget(m_buildConfigCombo);

    // Blocking, so that the first build already has them.
    QMetaObject::invokeMethod(m_compiler, "slotSetTargetPlatform", Qt::BlockingQueuedConnection,
                              Q_ARG(QString, m_platformCombo->currentData().toString()));
    // The slots connected above have not run for the initial choice, so it is passed on here. A
    // blocking queued call waits for the compiler's thread to run the slot: it would deadlock if
    // the compiler lived in this thread, and would not return if that thread had no running event
    // loop.
    QMetaObject::invokeMethod(m_compiler, "slotSetBuildConfig", Qt::BlockingQueuedConnection,
                              Q_ARG(QString, m_buildConfigCombo->currentData().toString()));

    m_buildToolBar->addSeparator();
    // The build, run, debug and stop actions are kept in fields so that other methods can reach
    // them directly.
    m_buildAction = m_buildToolBar->addAction(resourceIcon(":/icons/build.png"), QStringLiteral("编译"));
    connect(m_buildAction, &QAction::triggered, this, &MainWindow::onBuild);
    m_runAction = m_buildToolBar->addAction(resourceIcon(":/icons/run.png"), QStringLiteral("运行"));
    // The key is only mentioned here; the menu entry "actionRun" owns it.
    m_runAction->setToolTip(QStringLiteral("运行 (Ctrl+F5)\n先编译再启动程序（不使用 IDE 断点调试）"));
    connect(m_runAction, &QAction::triggered, this, &MainWindow::onRun);
    m_debugAction = m_buildToolBar->addAction(resourceIcon(":/icons/debug.png"), QStringLiteral("调试"));
    m_debugAction->setToolTip(QStringLiteral("调试运行 (F5)\n在断点处暂停执行\n在代码行号区域点击设置断点"));
    connect(m_debugAction, &QAction::triggered, this, &MainWindow::onDebug);
    m_stopAction = m_buildToolBar->addAction(resourceIcon(":/icons/stop.png"), QStringLiteral("停止"));
    connect(m_stopAction, &QAction::triggered, this, &MainWindow::onStopRun);
    // No program is running while the window is being built.
    m_stopAction->setEnabled(false);
    // The build road switches the tool bar's Stop as a program starts and ends; the menu's entry
    // (Shift+F5) follows it, or the key could never stop a running program.
    if (QAction *menuStop = findChild<QAction *>(QStringLiteral("actionStop"))) {
        // Set once by hand, because the connection below reports only later changes of the tool
        // bar's action.
        menuStop->setEnabled(false);
        // The state goes one way, from the tool bar to the menu, so code that switches Stop should
        // do it through m_stopAction. The changed signal also comes for a new text or icon; the
        // same state is then copied again without effect. With menuStop as context, the connection
        // ends when that action is destroyed.
        connect(m_stopAction, &QAction::changed, menuStop,
                [this, menuStop] { menuStop->setEnabled(m_stopAction->isEnabled()); });
    }

    m_buildToolBar->addSeparator();
    QAction *breakpoint =
        m_buildToolBar->addAction(resourceIcon(":/icons/breakpoint.svg"), QStringLiteral("切换断点"));
    // No menu entry has this key, so the button owns it. The clash pass in createMenus looks only
    // inside the menu bar and would not notice a menu entry that also claimed F8.
    breakpoint->setShortcut(QKeySequence(QStringLiteral("F8")));
    breakpoint->setToolTip(QStringLiteral("切换断点 (F8)\n在当前行设置/取消断点"));
    connect(breakpoint, &QAction::triggered, this, [this] {
        // Without a current editor the command does nothing.
        if (CodeEditor *editor = currentEditor())
            editor->toggleBreakpoint(-1);
    });

    m_designToolBar = makeToolBar(this, QStringLiteral("设计工具栏"), QStringLiteral("DesignToolBar"));
    // The last gap separates the alignment buttons from the size buttons, which need their own
    // loop because their text depends on whether the icon exists.
    addTools(m_designToolBar, {{"代码视图", ":/icons/code.png", &MainWindow::onSwitchToCode, nullptr},
                               {"设计视图", ":/icons/design.png", &MainWindow::onSwitchToDesign, nullptr},
                               gap,
                               {"左对齐", ":/icons/align_left.png", &MainWindow::onAlignLeft, nullptr},
                               {"水平居中", ":/icons/align_center.png", &MainWindow::onAlignHCenter, nullptr},
                               {"右对齐", ":/icons/align_right.png", &MainWindow::onAlignRight, nullptr},
                               {"顶对齐", ":/icons/align_top.png", &MainWindow::onAlignTop, nullptr},
                               {"垂直居中", ":/icons/align_middle.png", &MainWindow::onAlignVCenter, nullptr},
                               {"底对齐", ":/icons/align_bottom.png", &MainWindow::onAlignBottom, nullptr},
                               gap});
    const struct
    {
        const char *icon;
        void (MainWindow::*slot)();
        const char *toolTip;
        const char *text;  // shown only while the icon is missing
    } sizeEntries[] = {
        {":/icons/same_width.svg", &MainWindow::onSameWidth, "同宽 - 使选中组件宽度相同", "同宽"},
        {":/icons/same_height.svg", &MainWindow::onSameHeight, "同高 - 使选中组件高度相同", "同高"},
        {":/icons/same_size.svg", &MainWindow::onSameSize, "同尺寸 - 使选中组件大小相同", "同尺寸"},
    };
    for (const auto &entry : sizeEntries) {
        const QIcon icon = resourceIcon(entry.icon);
        // With an icon the action's text stays empty, so Qt has no text to derive a tool tip from
        // and the tool tip set next is the only description of the button.
        QAction *action = m_designToolBar->addAction(icon, icon.isNull() ? QString::fromUtf8(entry.text) : QString());
        action->setToolTip(QString::fromUtf8(entry.toolTip));
        connect(action, &QAction::triggered, this, entry.slot);
    }
    m_designToolBar->addSeparator();
    // Takes a callable instead of a slot pointer because the layout commands need arguments. The
    // action is also the context object, so the stored callable goes away with it.
    const auto addLayoutAction = [this](const QString &text, const QString &toolTip, std::function<void()> command) {
        QAction *action = m_designToolBar->addAction(text);
        action->setToolTip(toolTip);
        connect(action, &QAction::triggered, action, std::move(command));
        return action;
    };
    // The two arguments have to agree: the kind chooses the container made around a selection,
    // while the text is the direction written to its flex properties. For a selected window only
    // the text counts.
    m_horizontalLayoutAction = addLayoutAction(QStringLiteral("水平"), QStringLiteral("水平布局 - 选中的控件水平排列，自动填充"), [this] {
        layoutSelectedComponents(NQ::HorizontalLayout, QStringLiteral("水平"));
    });
    // The same pair for the vertical direction; both values have to change together here too.
    m_verticalLayoutAction = addLayoutAction(QStringLiteral("垂直"), QStringLiteral("垂直布局 - 选中的控件垂直排列，自动填充"), [this] {
        layoutSelectedComponents(NQ::VerticalLayout, QStringLiteral("垂直"));
    });
    m_designToolBar->addSeparator();
    // The command checks the selection itself: triggered without a selected layout container, it
    // leaves the form unmodified.
    m_breakLayoutAction = addLayoutAction(QStringLiteral("打破布局"), QStringLiteral("打破布局 - 删除布局容器，保留子组件"),
                                          [this] { breakSelectedLayouts(); });
}
