// The component list dock: the form designer's components as a tree (the window, layouts with
// their children, everything else under its container), selection both ways, the row menu and the
// Delete key while the list has the focus.
#include "MainWindow.h"

#include "ComponentWidget.h"
#include "DesignCanvas.h"
#include "FlexSettings.h"
#include "MainWindowPresenter.h"
#include "PropertyEditor.h"

#include <QDockWidget>
#include <QHash>
#include <QMenu>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Rebuilding selects rows and selecting on the canvas can rebuild: each guard keeps its handler
// from running inside itself.
bool s_updatingComponentList = false;
bool s_syncingTreeSelection = false;

bool isLayoutContainer(const ComponentWidget *component)
{
    return component->componentType() == NQ::HorizontalLayout || component->componentType() == NQ::VerticalLayout;
}

// A component off the scene gets no row, and neither does one without an id, because the id is the
// only link from a row back to its component.
bool hasRow(const ComponentWidget *component)
{
    return component && component->scene() && !component->componentId().isEmpty();
}

// A null item gives an empty string, the same as a row without an id, so callers have one case to
// test.
QString rowId(const QTreeWidgetItem *item)
{
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

// The row carries the component's id and not its pointer, so a row that outlives its component
// leads to a failed search and not to a dangling pointer. The row belongs to no tree yet; the
// caller has to place it.
QTreeWidgetItem *makeRow(const ComponentWidget *component)
{
    auto *item = new QTreeWidgetItem;
    item->setText(0, QStringLiteral("%1 (%2)").arg(component->componentName(), component->typeDisplayName()));
    item->setData(0, Qt::UserRole, component->componentId());
    return item;
}

// The first component of the list, in canvas order, that is on the canvas and has id.
ComponentWidget *liveComponentWithId(const QList<ComponentWidget *> &components, const QString &id)
{
    for (ComponentWidget *component : components) {
        if (component && component->scene() && component->componentId() == id)
            return component;
    }
    return nullptr;
}

} // namespace

// Needs m_componentTree to exist, as it is both the sender and the shortcut's parent. A second
// call would connect the handlers twice.
void MainWindow::connectComponentList()
{
    connect(m_componentTree, &QTreeWidget::itemSelectionChanged, this, &MainWindow::onComponentTreeSelectionChanged);
    connect(m_componentTree, &QTreeWidget::customContextMenuRequested, this,
            &MainWindow::onComponentListContextMenuRequested);
    // The list takes Delete while it has the focus, the design tab otherwise: the design tab's
    // keys are off while the list has the focus, and this one is on only then, so the key is
    // never ambiguous between them (Qt would trigger neither).
    auto *deleteKey = new QShortcut(QKeySequence(Qt::Key_Delete), m_componentTree);
    deleteKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(deleteKey, &QShortcut::activated, this, &MainWindow::onComponentListDeleteRequested);
}

// Rebuilds the whole tree from the canvas: the window's row first, then a detached row for each
// other component, then each row under its container. The selection is read from the canvas and
// not from the old rows, so the canvas decides which rows end up selected. Calls that arrive
// during a rebuild are dropped.
void MainWindow::updateComponentList()
{
    if (!m_componentTree || s_updatingComponentList)
        return;
    s_updatingComponentList = true;
    // Clearing the tree and selecting rows would otherwise emit itemSelectionChanged, and the
    // handler would write a half-built selection back to the canvas.
    const QSignalBlocker blocker(m_componentTree);
    m_componentTree->clear();
    if (!m_designCanvas) {
        s_updatingComponentList = false;
        return;
    }
    const QList<ComponentWidget *> components = m_designCanvas->components();
    const QList<ComponentWidget *> selection = m_designCanvas->selectedComponents();

    ComponentWidget *window = nullptr;
    // The first window found becomes the root row. It skips the hasRow test, and the loop below
    // passes over it so that it is not listed twice.
    for (ComponentWidget *component : components) {
        if (component && component->componentType() == NQ::Window) {
            window = component;
            break;
        }
    }
    QTreeWidgetItem *windowRow = nullptr;
    if (window) {
        windowRow = makeRow(window);
        m_componentTree->addTopLevelItem(windowRow);
        windowRow->setExpanded(true);
        windowRow->setSelected(selection.contains(window));
    }

    QList<ComponentWidget *> shown;
    // All rows are made before any is placed, so a container can be found whatever its position in
    // the canvas order. rowOf goes from component to row; byId resolves containers that are known
    // by id alone.
    QHash<ComponentWidget *, QTreeWidgetItem *> rowOf;
    QHash<QString, ComponentWidget *> byId;
    for (ComponentWidget *component : components) {
        if (component == window || !hasRow(component))
            continue;
        shown.append(component);
        rowOf.insert(component, makeRow(component));
        byId.insert(component->componentId(), component);
    }

    // Layouts first, so that the rows of their children have somewhere to go.
    QList<ComponentWidget *> placingOrder;
    // Two passes keep the canvas order within each group: button, layout A, label, layout B are
    // placed as layout A, layout B, button, label.
    for (ComponentWidget *component : qAsConst(shown)) {
        if (isLayoutContainer(component))
            placingOrder.append(component);
    }
    for (ComponentWidget *component : qAsConst(shown)) {
        if (!isLayoutContainer(component))
            placingOrder.append(component);
    }
    for (ComponentWidget *component : qAsConst(placingOrder)) {
        ComponentWidget *container = nullptr;
        auto *parent = qgraphicsitem_cast<ComponentWidget *>(component->parentItem());
        // A parent in the graphics scene decides the container if it is itself on the canvas.
        // Failing that, the id kept in the _parentLayout property is used; an id that matches no
        // row gives null.
        if (parent && parent->scene() && components.contains(parent)) {
            container = parent;
        } else {
            const QString parentLayout = component->componentProperty(QStringLiteral("_parentLayout")).toString();
            if (!parentLayout.isEmpty())
                container = byId.value(parentLayout);
        }
        QTreeWidgetItem *row = rowOf.value(component);
        // A component with no container, with the window as container, or with a container that
        // has no row goes directly under the window. Without a window it becomes a top-level row.
        if (container && container != window && rowOf.contains(container))
            rowOf.value(container)->addChild(row);
        else if (windowRow)
            windowRow->addChild(row);
        else
            m_componentTree->addTopLevelItem(row);
        // The selection belongs to the tree view and not to the item, so this has to come after
        // the row has been placed.
        row->setSelected(selection.contains(component));
    }
    // The rows are new and start collapsed, so each rebuild has to open them again.
    m_componentTree->expandAll();
    s_updatingComponentList = false;
}

// Carries a selection made in the tree over to the canvas, the property editor and the design tab.
// updateComponentList covers the opposite direction.
void MainWindow::onComponentTreeSelectionChanged()
{
    if (!m_componentTree || !m_designCanvas || s_syncingTreeSelection)
        return;
    // Ids, not rows: selecting on the canvas may rebuild the tree under this loop.
    QStringList ids;
    for (QTreeWidgetItem *row : m_componentTree->selectedItems())
        ids.append(rowId(row));
    // An empty selection in the tree leaves the canvas selection alone.
    if (ids.isEmpty())
        return;
    // Stays set through the property editor and tab changes below, so a selection change that they
    // cause in the tree does not start this handler again.
    s_syncingTreeSelection = true;
    ComponentWidget *first = nullptr;
    {
        // Covers a rebuild of the tree caused by the canvas calls in this block; the rows it
        // selects are not reported as a choice by the user.
        const QSignalBlocker blocker(m_componentTree);
        m_designCanvas->clearSelection();
        const QList<ComponentWidget *> components = m_designCanvas->components();
        for (const QString &id : qAsConst(ids)) {
            for (ComponentWidget *component : components) {
                if (component && component->componentId() == id) {
                    m_designCanvas->selectComponent(component, true);
                    // Several components can be selected on the canvas, but the property editor
                    // gets just one: the first that was matched.
                    if (!first)
                        first = component;
                    break;
                }
            }
        }
    }
    if (first && m_propertyEditor)
        m_propertyEditor->setComponent(first);
    if (m_centralTabs)
        m_centralTabs->setCurrentIndex(1);
    s_syncingTreeSelection = false;
}

// Looks up the selected rows by id at the time of the call. Rows whose component has gone or has
// left the scene are skipped, so the result can be shorter than the selection, or empty.
QList<ComponentWidget *> MainWindow::componentsOfSelectedRows() const
{
    QList<ComponentWidget *> found;
    if (!m_componentTree || !m_designCanvas)
        return found;
    const QList<ComponentWidget *> components = m_designCanvas->components();
    for (QTreeWidgetItem *row : m_componentTree->selectedItems()) {
        if (ComponentWidget *component = liveComponentWithId(components, rowId(row)))
            found.append(component);
    }
    return found;
}

// Replaces the canvas selection with the given components. The caller must have checked
// m_designCanvas and must pass live, non-null pointers; those off the scene are skipped.
void MainWindow::selectOnCanvas(const QList<ComponentWidget *> &components)
{
    m_designCanvas->clearSelection();
    for (ComponentWidget *component : components) {
        if (component->scene())
            m_designCanvas->selectComponent(component, true);
    }
}

void MainWindow::onComponentListContextMenuRequested(QPoint pos)
{
    if (!m_componentTree || !m_designCanvas || !m_componentTree->itemAt(pos))
        return;
    // The actions below capture this list by value, so they work on the components found when the
    // menu was opened, even if a rebuild replaces the rows. It is not empty past the next check,
    // which makes the calls to first() valid.
    const QList<ComponentWidget *> subjects = componentsOfSelectedRows();
    if (subjects.isEmpty())
        return;
    const bool anyLayout = std::any_of(subjects.begin(), subjects.end(), isLayoutContainer);
    const bool allLayouts = std::all_of(subjects.begin(), subjects.end(), isLayoutContainer);

    const auto breakLayouts = [this, subjects] {
        // The property panel lets go of a component before it can go.
        if (m_propertyEditor)
            m_propertyEditor->setComponent(nullptr);
        for (ComponentWidget *component : subjects)
            m_designCanvas->breakLayout(component);
        updateComponentList();
    };
    const auto showOnCanvas = [this, subjects](bool withProperties) {
        selectOnCanvas(subjects);
        if (m_propertyEditor)
            m_propertyEditor->setComponent(subjects.first());
        if (withProperties && m_propertiesDock) {
            m_propertiesDock->show();
            m_propertiesDock->raise();
        }
        if (m_centralTabs)
            m_centralTabs->setCurrentIndex(1);
        updateComponentList();
    };
    const auto makeLayout = [this, subjects](const QString &direction) {
        for (ComponentWidget *component : subjects) {
            // A layout set from the menu leaves the gap and padding as they are.
            NQ::writeFlexBox(
                [component](const QString &key, const QVariant &value) { component->setComponentProperty(key, value); },
                {direction, QStringLiteral("拉伸"), QVariant(), QVariant()});
        }
        // Runs once after every subject has its new direction, so the canvas is laid out from the
        // finished settings.
        m_designCanvas->applyFlexLayouts();
        updateComponentList();
        // The components are still there and only their values changed, so the panel re-reads them
        // and does not have to let go.
        if (m_propertyEditor)
            m_propertyEditor->refreshValues();
    };

    QMenu menu(this);
    if (subjects.first()->componentType() != NQ::Window) {
        menu.addAction(QStringLiteral("删除"), this, [this, subjects, anyLayout, breakLayouts] {
            if (anyLayout) {
                breakLayouts();
                return;
            }
            if (m_propertyEditor)
                m_propertyEditor->setComponent(nullptr);
            selectOnCanvas(subjects);
            m_designCanvas->deleteSelected();
            updateComponentList();
        });
    }
    menu.addAction(QStringLiteral("定位到画布"), this, [showOnCanvas] { showOnCanvas(false); });
    menu.addAction(QStringLiteral("属性"), this, [showOnCanvas] { showOnCanvas(true); });
    // Setting a direction needs every subject to be a layout, while undoing a layout is also
    // offered for a mixed selection that starts with one.
    if (allLayouts || isLayoutContainer(subjects.first())) {
        menu.addSeparator();
        QMenu *layoutMenu = menu.addMenu(QStringLiteral("布局"));
        if (allLayouts) {
            layoutMenu->addAction(QStringLiteral("设为水平布局"), this, [makeLayout] { makeLayout(QStringLiteral("水平")); });
            layoutMenu->addAction(QStringLiteral("设为垂直布局"), this, [makeLayout] { makeLayout(QStringLiteral("垂直")); });
            layoutMenu->addSeparator();
        }
        layoutMenu->addAction(QStringLiteral("取消布局"), this, breakLayouts);
    }
    // The menu lives on the stack and is destroyed when this method returns, so its actions have
    // to run while execMenu is running.
    m_presenter->execMenu(&menu, m_componentTree->viewport()->mapToGlobal(pos));
}

// Works on the tree's current row alone, unlike the row menu, which takes all selected rows. The
// window is excluded in the search, so the key does nothing on its row.
void MainWindow::onComponentListDeleteRequested()
{
    if (!m_componentTree || !m_designCanvas)
        return;
    const QString id = rowId(m_componentTree->currentItem());
    if (id.isEmpty())
        return;
    ComponentWidget *subject = nullptr;
    for (ComponentWidget *component : m_designCanvas->components()) {
        if (component && component->scene() && component->componentType() != NQ::Window
            && component->componentId() == id) {
            subject = component;
            break;
        }
    }
    if (!subject)
        return;
    if (m_propertyEditor)
        m_propertyEditor->setComponent(nullptr);
    // Delete on a layout undoes the layout through breakLayout and does not go through
    // deleteSelected.
    if (isLayoutContainer(subject)) {
        m_designCanvas->breakLayout(subject);
    } else {
        // deleteSelected takes no argument and works from the canvas selection, so the subject has
        // to be put there first.
        m_designCanvas->selectComponent(subject, false);
        m_designCanvas->deleteSelected();
    }
    updateComponentList();
}
