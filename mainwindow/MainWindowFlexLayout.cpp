// The design tool bar's layout commands: "水平" and "垂直" lay out the window itself or wrap the
// selection in a new layout container, "打破布局" dissolves selected containers. The canvas computes
// the layout from the flex properties written here.
#include "MainWindow.h"

#include "ComponentWidget.h"
#include "DesignCanvas.h"
#include "FlexSettings.h"
#include "PropertyEditor.h"

#include <QHash>
#include <QPointF>
#include <QVector>

namespace {

// Kinds that take up the free room of a flex container unless told otherwise.
bool growsByDefault(NQ::ComponentType type)
{
    // A kind left out of this list gets a grow factor of 0 from defaultFlexGrow, so a new
    // component type that should stretch has to be added here.
    switch (type) {
    case NQ::GroupBox:
    case NQ::TabWidget:
    case NQ::Panel:
    case NQ::TextBox:
    case NQ::TextArea:
    case NQ::RichEdit:
    case NQ::VirtualTextBox:
    case NQ::ComboBox:
    case NQ::TreeView:
    case NQ::ListView:
    case NQ::HorizontalLayout:
    case NQ::VerticalLayout:
        return true;
    default:
        // 20, the table view, has no designer component but grows where a record names it.
        return int(type) == 20;
    }
}

void setFlexBox(ComponentWidget *component, const QString &direction)
{
    NQ::writeFlexBox([component](const QString &key, const QVariant &value) { component->setComponentProperty(key, value); },
                     {direction, QStringLiteral("拉伸"), NQ::kFlexGap, NQ::kFlexPadding});
}

// The casts cut toward zero: a width of 99.8 is stored as 99. Both calls in wrapInFlexContainer
// pass scene coordinates as the position.
void setGeometryProperties(ComponentWidget *component, const QPointF &position, const QSizeF &size)
{
    component->setComponentProperty(QStringLiteral("x"), static_cast<int>(position.x()));
    component->setComponentProperty(QStringLiteral("y"), static_cast<int>(position.y()));
    component->setComponentProperty(QStringLiteral("width"), static_cast<int>(size.width()));
    component->setComponentProperty(QStringLiteral("height"), static_cast<int>(size.height()));
}

} // namespace

// A stored flexGrow wins over the kind, even when it is 0. The layout commands write the result
// back, so the kind decides only the first time and a later layout keeps the value. A TextBox
// without the property gives 1, a null component 0.
int MainWindow::defaultFlexGrow(const ComponentWidget *component)
{
    if (!component)
        return 0;
    if (component->properties().contains(QStringLiteral("flexGrow")))
        return component->componentProperty(QStringLiteral("flexGrow")).toInt();
    return growsByDefault(component->componentType()) ? 1 : 0;
}

// Works in scene coordinates, so components with different parents can be joined. Rectangles at
// (10,10) sized 50x20 and at (100,40) sized 30x30 give (10,10) sized 120x60. An empty list, or one
// of nulls, gives an empty rectangle, which wrapInFlexContainer rejects.
QRectF MainWindow::componentsBoundingRect(const QList<ComponentWidget *> &components)
{
    QRectF bounds;
    bool first = true;
    for (const ComponentWidget *component : components) {
        if (!component)
            continue;
        const QRectF rect(component->scenePos(), component->size());
        bounds = first ? rect : bounds.united(rect);
        first = false;
    }
    return bounds;
}

// Uses m_designCanvas without a test; both callers here have already returned if it is null.
void MainWindow::markFormDesignModified()
{
    if (!m_designCanvas->isModified())
        m_designCanvas->setModified(true);
    m_isModified = true;
}

// The first window in the selection takes the whole command: it is laid out itself, containerKind
// is ignored and other selected components are not wrapped. Only a selection without a window goes
// on to wrapInFlexContainer.
void MainWindow::layoutSelectedComponents(int containerKind, const QString &direction)
{
    if (!m_designCanvas)
        return;
    const QList<ComponentWidget *> selection = m_designCanvas->selectedComponents();
    if (selection.isEmpty())
        return;

    for (ComponentWidget *window : selection) {
        if (!window || window->componentType() != NQ::Window)
            continue;
        setFlexBox(window, direction);
        // Goes through all components on the canvas, not just the selected ones, because the
        // window's layout concerns them too. Those carrying _parentTabWidget keep their grow
        // factor.
        for (ComponentWidget *component : m_designCanvas->components()) {
            if (component && component->componentType() != NQ::Window
                && !component->properties().contains(QStringLiteral("_parentTabWidget")))
                component->setComponentProperty(QStringLiteral("flexGrow"), defaultFlexGrow(component));
        }
        // Runs after the direction and grow factors are written, since the layout is computed from
        // them.
        m_designCanvas->applyFlexLayouts();
        markFormDesignModified();
        if (m_propertyEditor)
            m_propertyEditor->refreshValues();
        updateComponentList();
        return;
    }

    QList<ComponentWidget *> wrapped;
    for (ComponentWidget *component : selection) {
        if (component && component->componentType() != NQ::Window)
            wrapped.append(component);
    }
    m_designCanvas->flexLayoutSuspended = true;
    ComponentWidget *container = wrapInFlexContainer(containerKind, direction, wrapped);
    // Cleared before the null test, so that a failed wrap does not leave layouts suspended.
    m_designCanvas->flexLayoutSuspended = false;
    if (!container)
        return;
    m_designCanvas->selectComponent(container, false);
    m_designCanvas->applyFlexLayouts();
    markFormDesignModified();
    if (m_propertyEditor)
        m_propertyEditor->setComponent(container);
    updateComponentList();
}

// Returns null if there is nothing to wrap, the bounds have no area or the canvas adds no
// container. Selecting the container, running the layout and marking the form modified are left to
// the caller.
ComponentWidget *MainWindow::wrapInFlexContainer(int containerKind, const QString &direction,
                                                 const QList<ComponentWidget *> &components)
{
    if (!m_designCanvas || components.isEmpty())
        return nullptr;
    QList<ComponentWidget *> children;
    for (ComponentWidget *component : components) {
        if (component)
            children.append(component);
    }
    // Their own signals would reach the canvas and this window with a half-made container.
    QVector<bool> wasBlocked;
    // The earlier state is kept at the child's own index, so a child that was already blocked
    // stays blocked afterwards.
    for (ComponentWidget *child : qAsConst(children))
        wasBlocked.append(child->blockSignals(true));
    const auto unblockChildren = [&] {
        for (int i = 0; i < children.size(); ++i)
            children.at(i)->blockSignals(wasBlocked.at(i));
    };

    const QRectF bounds = componentsBoundingRect(children);
    if (bounds.width() <= 0 || bounds.height() <= 0) {
        unblockChildren();
        return nullptr;
    }
    // All positions are taken before any parent changes. Moving one child could otherwise shift
    // another that sits inside it.
    QHash<ComponentWidget *, QPointF> scenePositions;
    for (ComponentWidget *child : qAsConst(children))
        scenePositions.insert(child, child->scenePos());
    for (ComponentWidget *child : qAsConst(children)) {
        child->setComponentProperty(QStringLiteral("_parentLayout"), QVariant());
        if (child->parentItem()) {
            // Without a parent, an item's position is read as scene coordinates, so the recorded
            // scene position is set again to keep the child where it was.
            child->setParentItem(nullptr);
            child->setPos(scenePositions.value(child));
        }
    }

    ComponentWidget *container =
        m_designCanvas->addComponent(containerKind, m_designCanvas->mapFromScene(bounds.topLeft()));
    if (!container) {
        unblockChildren();
        return nullptr;
    }
    const bool containerWasBlocked = container->blockSignals(true);
    const QPointF position = bounds.topLeft() - QPointF(10, 10);
    // Leaves 10 units on each side, with a minimum of 100x50. Bounds of 60x80 become 80x100 and
    // then 100x100.
    const QSizeF size(qMax<qreal>(100, bounds.width() + 20), qMax<qreal>(50, bounds.height() + 20));
    container->setPos(position);
    container->resize(size);
    setGeometryProperties(container, position, size);
    setFlexBox(container, direction);

    for (ComponentWidget *child : qAsConst(children)) {
        child->setComponentProperty(QStringLiteral("_parentLayout"), container->componentId());
        if (child->selected())
            child->setSelected(false);
        child->setComponentProperty(QStringLiteral("flexGrow"), defaultFlexGrow(child));
        child->setParentItem(container);
        // Needs the container in its final place. A child at scene (50,40) in a container at
        // (40,30) gets the local position (10,10).
        child->setPos(container->mapFromScene(scenePositions.value(child)));
        // The canvas keeps scene coordinates in "x" and "y", also inside a layout: a local
        // position written there would move the child.
        setGeometryProperties(child, scenePositions.value(child), child->size());
        child->setFlag(QGraphicsItem::ItemIsMovable, false);
    }
    unblockChildren();
    container->blockSignals(containerWasBlocked);
    return container;
}

void MainWindow::breakSelectedLayouts()
{
    if (!m_designCanvas)
        return;
    const QList<ComponentWidget *> selection = m_designCanvas->selectedComponents();
    bool broke = false;
    for (ComponentWidget *component : selection) {
        if (component
            && (component->componentType() == NQ::HorizontalLayout || component->componentType() == NQ::VerticalLayout)) {
            // The editor lets go of the container before it is dissolved, so that it does not keep
            // showing a component that is being taken away.
            if (m_propertyEditor && m_propertyEditor->component() == component)
                m_propertyEditor->setComponent(nullptr);
            m_designCanvas->breakLayout(component);
            broke = true;
        }
    }
    // Without a layout container in the selection nothing has changed, so the form must not be
    // marked modified.
    if (!broke)
        return;
    markFormDesignModified();
    if (m_propertyEditor)
        m_propertyEditor->setComponent(nullptr);
    updateComponentList();
}
