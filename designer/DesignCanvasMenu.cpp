// The canvas's right-click menus (tab widget, component, empty area), the item editors they open
// and the drop of a palette entry.
#include "DesignCanvas.h"

#include "DesignerDialogs.h"
#include "ListViewItemsDialog.h"
#include "TabWidgetComponent.h"
#include "ToolBox.h"
#include "TreeViewItemsDialog.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGraphicsScene>
#include <QMenu>
#include <QMimeData>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

// The 事件 entries of the component menu, by kind; every kind not listed offers 单击.
struct EventRow
{
    // Kinds that share a list sit in one row. eventsOf takes the first row containing a kind, so
    // repeating that kind further down has no effect.
    QList<int> kinds;
    // UTF-8 text with exactly one space between entries. eventsOf splits on it and keeps empty
    // parts, so a doubled space would show up as a blank menu entry, and no event name can contain
    // a space.
    const char *events;
};

// Each word is both the menu text and, unchanged, the event argument of editEventRequested, so
// rewording one here also changes what the signal carries. The order within a row is the order in
// the menu.
const EventRow kEvents[] = {
    {{NQ::Window}, "单击 创建完毕 窗口加载 即将销毁 窗口关闭 关闭询问 大小改变 位置改变 双击 键盘按下 键盘弹起"},
    {{NQ::Button}, "单击 双击 鼠标进入 鼠标离开 获得焦点 失去焦点"},
    {{NQ::Label}, "单击 鼠标进入 鼠标离开"},
    {{NQ::TextBox, NQ::TextArea, NQ::RichEdit}, "单击 文本改变 获得焦点 失去焦点"},
    {{NQ::VirtualTextBox}, "单击 滚动"},
    {{NQ::CheckBox, NQ::RadioButton}, "单击 值改变"},
    {{NQ::ComboBox}, "单击 文本改变 项目改变"},
    {{NQ::ListBox}, "单击 选择改变"},
    {{NQ::ProgressBar, NQ::Slider}, "值改变"},
    {{NQ::TreeView}, "选择改变 单击 双击 项目双击 即将展开 已展开 即将折叠 已折叠 开始编辑 结束编辑"},
    {{NQ::ListView}, "选择改变 单击 双击 列头点击 开始编辑 结束编辑"},
};

QStringList eventsOf(int kind)
{
    for (const EventRow &row : kEvents) {
        if (row.kinds.contains(kind))
            return QString::fromUtf8(row.events).split(QLatin1Char(' '));
    }
    return {QStringLiteral("单击")};
}

// The command takes no arguments; Qt drops the checked flag of triggered when it calls it. The
// action belongs to the menu and is deleted with it, so the returned pointer must not outlive the
// menu.
QAction *addEntry(QMenu *menu, const QString &text, DesignCanvas *canvas, void (DesignCanvas::*command)())
{
    QAction *action = menu->addAction(text);
    QObject::connect(action, &QAction::triggered, canvas, command);
    return action;
}

// These commands work on the canvas's selection, not on a component passed to them. The menu
// builders therefore make sure the clicked component is selected before they offer these entries.
void addClipboardEntries(QMenu *menu, DesignCanvas *canvas)
{
    addEntry(menu, QStringLiteral("剪切"), canvas, &DesignCanvas::cutSelected);
    addEntry(menu, QStringLiteral("复制"), canvas, &DesignCanvas::copySelected);
    addEntry(menu, QStringLiteral("粘贴"), canvas, &DesignCanvas::paste);
    addEntry(menu, QStringLiteral("删除"), canvas, &DesignCanvas::deleteSelected);
}

void addStackingEntries(QMenu *menu, DesignCanvas *canvas)
{
    addEntry(menu, QStringLiteral("置于最前"), canvas, &DesignCanvas::bringToFront);
    addEntry(menu, QStringLiteral("置于上层"), canvas, &DesignCanvas::bringForward);
    addEntry(menu, QStringLiteral("置于下层"), canvas, &DesignCanvas::sendBackward);
    addEntry(menu, QStringLiteral("置于最后"), canvas, &DesignCanvas::sendToBack);
}

// The wording follows the clicked component alone, while the command goes through the whole
// selection.
void addLockEntry(QMenu *menu, DesignCanvas *canvas, const ComponentWidget *component)
{
    addEntry(menu, component->locked() ? QStringLiteral("解锁") : QStringLiteral("锁定"), canvas,
             &DesignCanvas::toggleLockSelected);
}

// The list comes from the caller: eventsOf supplies it for ordinary components, and buildTabMenu
// passes a fixed pair. Each lambda holds its own copy of the event text, because the loop variable
// is gone by the time an entry is chosen.
void addEventMenu(QMenu *menu, DesignCanvas *canvas, ComponentWidget *component, const QStringList &events)
{
    QMenu *eventMenu = menu->addMenu(QStringLiteral("事件"));
    for (const QString &event : events) {
        QAction *action = eventMenu->addAction(event);
        QObject::connect(action, &QAction::triggered, canvas,
                         [canvas, component, event] { emit canvas->editEventRequested(component, event); });
    }
}

void addCommandLibraryEntry(QMenu *menu, DesignCanvas *canvas, const ComponentWidget *component)
{
    // Read while the menu is built and captured by value, so the lambda doesn't need the component
    // when it runs.
    const QString typeWord = component->typeDisplayName();
    QAction *action = menu->addAction(QStringLiteral("打开命令库"));
    QObject::connect(action, &QAction::triggered, canvas, [canvas, typeWord] { emit canvas->gotoCommandLibraryRequested(typeWord); });
}

} // namespace

QMenu *DesignCanvas::buildTabMenu(TabWidgetComponent *tabWidget, const QPoint &viewPos)
{
    // Select the tab widget first: the clipboard, stacking and lock entries further down act on
    // the selection.
    selectComponent(tabWidget, false);
    // The click goes from view to scene to the tab widget's own coordinates before the lookup. A
    // negative result means that no tab was hit, and the entries that need a page are then left
    // out.
    const int page = tabWidget->tabAt(tabWidget->mapFromScene(mapToScene(viewPos)));
    auto *menu = new QMenu(this);
    QAction *add = menu->addAction(QStringLiteral("添加标签页"));
    // With the tab widget as context object, Qt drops the connection if the widget is destroyed,
    // so the captured pointer isn't used after that.
    connect(add, &QAction::triggered, tabWidget, [this, tabWidget] {
        // The number is the tab count before the call plus one: with three tabs the new one is
        // 标签4, and the next line then selects index 3, the last one.
        tabWidget->addTab(QStringLiteral("标签%1").arg(tabWidget->tabCount() + 1));
        tabWidget->setCurrentIndex(tabWidget->tabCount() - 1);
        setModified(true);
    });
    if (page >= 0) {
        QAction *insert = menu->addAction(QStringLiteral("插入标签页"));
        connect(insert, &QAction::triggered, tabWidget, [this, tabWidget, page] {
            // The new page takes the clicked index and pushes the clicked tab to the right. Its
            // title still counts tabs rather than positions: inserting at index 1 among three tabs
            // gives 标签4.
            tabWidget->insertTab(page, QStringLiteral("标签%1").arg(tabWidget->tabCount() + 1));
            tabWidget->setCurrentIndex(page);
            setModified(true);
        });
        QAction *rename = menu->addAction(QStringLiteral("重命名"));
        connect(rename, &QAction::triggered, tabWidget, [this, tabWidget, page] {
            bool accepted = false;
            const QString current = tabWidget->tabTitle(page);
            const QString text = DesignerDialogs::instance().getText(this, QStringLiteral("重命标签"),
                                                                     QStringLiteral("输入新名称:"), current, &accepted);
            // A cancelled dialog, an empty name or an unchanged one leaves the document
            // unmodified.
            if (accepted && !text.isEmpty() && text != current) {
                tabWidget->setTabTitle(page, text);
                setModified(true);
            }
        });
        // The last remaining tab can't be removed from this menu.
        if (tabWidget->tabCount() > 1) {
            QAction *remove = menu->addAction(QStringLiteral("删除标签页"));
            connect(remove, &QAction::triggered, tabWidget, [this, tabWidget, page] {
                tabWidget->removeTab(page);
                setModified(true);
            });
        }
    }
    menu->addSeparator();
    if (tabWidget->tabCount() > 1) {
        QMenu *go = menu->addMenu(QStringLiteral("转到标签页"));
        const QStringList titles = tabWidget->titles();
        for (int i = 0; i < tabWidget->tabCount(); ++i) {
            QAction *entry = go->addAction(titles.value(i));
            entry->setCheckable(true);
            entry->setChecked(i == tabWidget->currentIndex());
            // The index travels in the action's data, and the lambda reads it back from there when
            // the entry is chosen. Switching pages this way doesn't mark the document as modified.
            entry->setData(i);
            connect(entry, &QAction::triggered, tabWidget, [tabWidget, entry] { tabWidget->setCurrentIndex(entry->data().toInt()); });
        }
    }
    menu->addSeparator();
    addCommandLibraryEntry(menu, this, tabWidget);
    menu->addSeparator();
    addEventMenu(menu, this, tabWidget, {QStringLiteral("单击"), QStringLiteral("双击")});
    menu->addSeparator();
    addClipboardEntries(menu, this);
    menu->addSeparator();
    addStackingEntries(menu, this);
    menu->addSeparator();
    addLockEntry(menu, this, tabWidget);
    return menu;
}

QMenu *DesignCanvas::buildContextMenu(const QPoint &viewPos)
{
    ComponentWidget *component = componentAt(viewPos);
    // qobject_cast gives null for a null component too, so a click on the empty area passes this
    // test and is handled below.
    if (auto *tabWidget = qobject_cast<TabWidgetComponent *>(component))
        return buildTabMenu(tabWidget, viewPos);
    auto *menu = new QMenu(this);
    if (!component) {
        addEntry(menu, QStringLiteral("粘贴"), this, &DesignCanvas::paste);
        menu->addSeparator();
        addEntry(menu, QStringLiteral("全选"), this, &DesignCanvas::selectAll);
        return menu;
    }
    // A click on a component that is already selected keeps the whole selection, so the alignment
    // and size entries can apply to the group. A click on an unselected one selects it first.
    if (!m_selectedComponents.contains(component))
        selectComponent(component, false);
    addCommandLibraryEntry(menu, this, component);
    menu->addSeparator();
    addEventMenu(menu, this, component, eventsOf(component->componentType()));
    // Only trees and lists have an item editor. The tree flag is captured so that one action can
    // serve both kinds.
    if (component->componentType() == NQ::TreeView || component->componentType() == NQ::ListView) {
        const bool tree = component->componentType() == NQ::TreeView;
        QAction *edit = menu->addAction(tree ? QStringLiteral("编辑树节点") : QStringLiteral("编辑列表项"));
        connect(edit, &QAction::triggered, this, [this, component, tree] {
            if (tree)
                editTreeViewItems(component);
            else
                editListViewItems(component);
        });
        menu->addSeparator();
    }
    // For a tree or list this follows another separator directly; QMenu collapses neighbouring
    // separators by default, so just one line is drawn.
    menu->addSeparator();
    addClipboardEntries(menu, this);
    if (m_selectedComponents.size() >= 2) {
        menu->addSeparator();
        QMenu *alignMenu = menu->addMenu(QStringLiteral("对齐"));
        addEntry(alignMenu, QStringLiteral("左对齐"), this, &DesignCanvas::alignLeft);
        addEntry(alignMenu, QStringLiteral("右对齐"), this, &DesignCanvas::alignRight);
        addEntry(alignMenu, QStringLiteral("顶对齐"), this, &DesignCanvas::alignTop);
        addEntry(alignMenu, QStringLiteral("底对齐"), this, &DesignCanvas::alignBottom);
        alignMenu->addSeparator();
        addEntry(alignMenu, QStringLiteral("水平居中"), this, &DesignCanvas::alignHCenter);
        addEntry(alignMenu, QStringLiteral("垂直居中"), this, &DesignCanvas::alignVCenter);
        QMenu *sizeMenu = menu->addMenu(QStringLiteral("尺寸"));
        addEntry(sizeMenu, QStringLiteral("相同宽度"), this, &DesignCanvas::sameWidth);
        addEntry(sizeMenu, QStringLiteral("相同高度"), this, &DesignCanvas::sameHeight);
        addEntry(sizeMenu, QStringLiteral("相同大小"), this, &DesignCanvas::sameSize);
        QMenu *layoutMenu = menu->addMenu(QStringLiteral("布局"));
        addEntry(layoutMenu, QStringLiteral("水平布局"), this, &DesignCanvas::makeHorizontalLayout);
        addEntry(layoutMenu, QStringLiteral("垂直布局"), this, &DesignCanvas::makeVerticalLayout);
        layoutMenu->addSeparator();
        QAction *noLayout = layoutMenu->addAction(QStringLiteral("取消布局"));
        connect(noLayout, &QAction::triggered, this, [this] {
            // This ignores the selection: it clears flexLayout on the first live window found in
            // m_components and stops there.
            for (ComponentWidget *window : qAsConst(m_components)) {
                if (isLive(window) && window->componentType() == NQ::Window) {
                    window->setComponentProperty(QStringLiteral("flexLayout"), false);
                    break;
                }
            }
            setModified(true);
        });
    }
    menu->addSeparator();
    // Windows get no stacking entries because restack skips them.
    if (component->componentType() != NQ::Window) {
        addStackingEntries(menu, this);
        menu->addSeparator();
    }
    addLockEntry(menu, this, component);
    return menu;
}

void DesignCanvas::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = buildContextMenu(event->pos());
    // exec blocks until the menu closes, so contextMenuRequested goes out only after that. The
    // menu is a child of the canvas and would stay alive with it, hence the explicit delete after
    // each use.
    menu->exec(event->globalPos());
    delete menu;
    event->accept();
    emit contextMenuRequested(event->pos());
}

void DesignCanvas::editListViewItems(ComponentWidget *component)
{
    if (!component)
        return;
    ListViewItemsDialog dialog(this);
    QList<ListViewHeader> headers = ListViewItemsDialog::parseHeaders(component->componentProperty(QStringLiteral("listViewHeaders")).toString());
    const QList<QStringList> rows = ListViewItemsDialog::parseItems(component->componentProperty(QStringLiteral("listViewItems")).toString());
    // A list without headers opens with one column, 100 wide and with alignment 0, so there is
    // something to edit. It reaches the component only if the dialog is accepted.
    if (headers.isEmpty())
        headers.append({QStringLiteral("列1"), 100, 0});
    {
        // Filling the cells would make the table emit change signals for half-built rows. The
        // blocker covers just this scope, and syncItemColumns is then called once, after all the
        // headers are in place. The table takes ownership of the items and cell widgets.
        const QSignalBlocker blocker(dialog.m_headerTable);
        dialog.m_headerTable->setRowCount(headers.size());
        for (int r = 0; r < headers.size(); ++r) {
            dialog.m_headerTable->setItem(r, 0, new QTableWidgetItem(headers.at(r).title));
            dialog.m_headerTable->setItem(r, 1, new QTableWidgetItem(QString::number(headers.at(r).width)));
            dialog.m_headerTable->setCellWidget(r, 2, ListViewItemsDialog::createAlignCombo(headers.at(r).align));
        }
    }
    dialog.syncItemColumns();
    dialog.setItems(rows);
    // The dialog works on parsed copies, so cancelling leaves both properties as they were.
    if (DesignerDialogs::instance().exec(&dialog) != QDialog::Accepted)
        return;
    // Headers and items are both read back from the dialog and stored together, so the saved rows
    // go with the saved columns.
    component->setComponentProperty(QStringLiteral("listViewHeaders"), ListViewItemsDialog::headersToJson(dialog.headers()));
    component->setComponentProperty(QStringLiteral("listViewItems"), ListViewItemsDialog::itemsToJson(dialog.items()));
    setModified(true);
}

void DesignCanvas::editTreeViewItems(ComponentWidget *component)
{
    if (!component)
        return;
    TreeViewItemsDialog dialog(this);
    dialog.setJson(component->componentProperty(QStringLiteral("treeViewItems")).toString());
    if (DesignerDialogs::instance().exec(&dialog) != QDialog::Accepted)
        return;
    component->setComponentProperty(QStringLiteral("treeViewItems"), dialog.toJson());
    setModified(true);
}

// ---- Drops from the palette ----

void DesignCanvas::dragEnterEvent(QDragEnterEvent *event)
{
    // Only drags carrying the palette's format are accepted; anything else is refused here, and
    // again in the move and drop handlers.
    if (event->mimeData()->hasFormat(QString::fromLatin1(ToolBox::kMimeType)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DesignCanvas::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(ToolBox::kMimeType)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DesignCanvas::dropEvent(QDropEvent *event)
{
    const QString format = QString::fromLatin1(ToolBox::kMimeType);
    if (!event->mimeData()->hasFormat(format)) {
        event->ignore();
        return;
    }
    bool ok = false;
    // The payload is the component type written as decimal text. Text that isn't a number becomes
    // code 0.
    int code = event->mimeData()->data(format).toInt(&ok, 10);
    if (!ok)
        code = 0;
    const auto type = static_cast<NQ::ComponentType>(code);
    const QPointF scenePoint = mapToScene(event->pos());
    const QPointF snapped(snap(scenePoint.x()), snap(scenePoint.y()));
    ComponentWidget *component = ComponentWidget::create(type);
    if (!component) {
        // When no component could be created for the code, the drop is still accepted, but nothing
        // is added and the document stays unmodified.
        event->acceptProposedAction();
        return;
    }
    const QString name = uniqueComponentName(type);
    // Id, component name and the "name" property all start out as the same unique name.
    component->setComponentId(name);
    component->setComponentName(name);
    component->setComponentProperty(QStringLiteral("name"), name);
    const bool window = type == NQ::Window;
    // These kinds show their name as their first caption; for other kinds "text" isn't set here.
    if (window || type == NQ::GroupBox || type == NQ::Button || type == NQ::Label || type == NQ::CheckBox
        || type == NQ::RadioButton)
        component->setComponentProperty(QStringLiteral("text"), name);
    if (window)
        component->setComponentProperty(QStringLiteral("isMainWindow"), name == QStringLiteral("主窗口"));

    QPointF position;
    // A window ignores the drop point and takes the next window position. Other components start
    // from the snapped point, which constrainPosition may still change.
    if (window) {
        position = nextWindowPosition(nullptr);
    } else {
        component->setPos(snapped);
        position = constrainPosition(component, snapped);
    }
    component->setPos(position);
    if (window)
        component->setZValue(-1000);
    adopt(component);
    // Windows never go on a page: no program could build one there.
    if (!window && type != NQ::TabWidget) {
        // The page is looked up at the final position, not at the cursor, so a component moved by
        // constrainPosition goes to the tab widget it really lies on. A dropped tab widget isn't
        // put inside another one.
        if (TabWidgetComponent *tabWidget = tabWidgetAt(position))
            placeInCurrentTabPage(component, tabWidget);
    }
    setModified(true);
    // Emitted after the component has been named, positioned and put on its page, so receivers see
    // it in its final state.
    emit componentAdded(component);
    clearSelection();
    selectComponent(component, false);
    event->acceptProposedAction();
}
