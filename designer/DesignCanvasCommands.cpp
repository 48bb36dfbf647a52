/*
 * Replays recorded form edits on a canvas, backwards or forwards. QUndoStack calls undo() or
 * redo(), which pass the direction to the command's apply() and then mark the document modified.
 * Move and resize commands hold the state before and after the edit, while a removal holds the
 * records from which it rebuilds what was deleted. Keys are taken in the constructors, so a
 * command must be built while its components are still on the canvas.
 */
#include "DesignCanvasCommands.h"

#include "DesignCanvas.h"
#include "TabWidgetComponent.h"

namespace {

} // namespace

CanvasCommand::CanvasCommand(DesignCanvas *canvas, const QString &text) : m_canvas(canvas)
{
    setText(text);
}

void CanvasCommand::undo()
{
    // A command built without a canvas stays on the stack and does nothing.
    if (!m_canvas)
        return;
    apply(false);
    m_canvas->setModified(true);
}

void CanvasCommand::redo()
{
    // The push's redo: the edit is already made.
    if (!m_pushed) {
        m_pushed = true;
        return;
    }
    if (!m_canvas)
        return;
    apply(true);
    m_canvas->setModified(true);
}

void CanvasCommand::placeAtScene(ComponentWidget *component, const QPointF &scenePos)
{
    // setPos() takes parent coordinates, so the scene point is mapped first: under an unscaled
    // parent at scene (100, 50), scene (130, 90) becomes (30, 40).
    component->setPos(component->parentItem() ? component->parentItem()->mapFromScene(scenePos) : scenePos);
}

MoveComponentCommand::MoveComponentCommand(DesignCanvas *canvas, ComponentWidget *component, const QPointF &oldPos,
                                           const QPointF &newPos)
    : CanvasCommand(canvas, QStringLiteral("移动组件")),
      m_component(canvas ? canvas->componentKey(component) : 0),
      m_oldPos(oldPos),
      m_newPos(newPos)
{
}

void MoveComponentCommand::apply(bool forward)
{
    if (ComponentWidget *component = m_canvas->componentForKey(m_component))
        placeAtScene(component, forward ? m_newPos : m_oldPos);
}

namespace {

// Swaps the pointers for keys while they still point to live components. Entries without a key are
// dropped, since 0 stands for none.
QMap<quint64, QPointF> keyed(DesignCanvas *canvas, const QMap<ComponentWidget *, QPointF> &positions)
{
    QMap<quint64, QPointF> result;
    if (!canvas)
        return result;
    for (auto it = positions.constBegin(); it != positions.constEnd(); ++it) {
        if (const quint64 key = canvas->componentKey(it.key()))
            result.insert(key, it.value());
    }
    return result;
}

} // namespace

MoveComponentsCommand::MoveComponentsCommand(DesignCanvas *canvas, const QMap<ComponentWidget *, QPointF> &oldPositions,
                                             const QMap<ComponentWidget *, QPointF> &newPositions)
    : CanvasCommand(canvas, QStringLiteral("移动 %1 个组件").arg(oldPositions.size())),
      m_oldPositions(keyed(canvas, oldPositions)),
      m_newPositions(keyed(canvas, newPositions))
{
}

void MoveComponentsCommand::apply(bool forward)
{
    // Each direction walks its own map, so a component present in only one of them is moved only
    // in that direction.
    const QMap<quint64, QPointF> &positions = forward ? m_newPositions : m_oldPositions;
    for (auto it = positions.constBegin(); it != positions.constEnd(); ++it) {
        if (ComponentWidget *component = m_canvas->componentForKey(it.key()))
            placeAtScene(component, it.value());
    }
}

ResizeComponentCommand::ResizeComponentCommand(DesignCanvas *canvas, ComponentWidget *component, const QRectF &oldRect,
                                               const QRectF &newRect)
    : CanvasCommand(canvas, QStringLiteral("调整大小")),
      m_component(canvas ? canvas->componentKey(component) : 0),
      m_oldRect(oldRect),
      m_newRect(newRect)
{
}

void ResizeComponentCommand::apply(bool forward)
{
    ComponentWidget *component = m_canvas->componentForKey(m_component);
    if (!component)
        return;
    const QRectF &rect = forward ? m_newRect : m_oldRect;
    placeAtScene(component, rect.topLeft());
    component->resize(rect.size());
}

RemoveComponentCommand::RemoveComponentCommand(DesignCanvas *canvas, ComponentWidget *component)
    : CanvasCommand(canvas, QStringLiteral("删除组件"))
{
    if (!canvas || !component)
        return;
    // Record and key are read before the component goes; without a component the record's id stays
    // empty, which apply() checks on undo.
    m_removed = {component->toDesignComponent(), canvas->componentKey(component)};
    if (!NQ::isLayoutKind(component->componentType()))
        return;
    const QList<ComponentWidget *> all = canvas->components();
    for (ComponentWidget *child : all) {
        if (!child || child == component)
            continue;
        // A child counts through either link: its parent item, or the layout id stored in its
        // properties.
        if (child->parentItem() == component
            || child->componentProperty(NQ::parentLayoutKey()).toString() == m_removed.data.id)
            m_layoutChildren.append({child->toDesignComponent(), canvas->componentKey(child)});
    }
}

ComponentWidget *RemoveComponentCommand::restore(const Removed &removed)
{
    ComponentWidget *component = m_canvas->addComponentFromData(removed.data);
    if (!component)
        return nullptr;
    // Other commands in the history refer to this component by its old key, so the rebuilt one has
    // to answer to it.
    m_canvas->setComponentKey(component, removed.key);
    const QString tabId = removed.data.properties.value(NQ::parentTabWidgetKey()).toString();
    const int page = removed.data.properties.value(NQ::tabPageIndexKey(), 0).toInt();
    if (!tabId.isEmpty() && page >= 0) {
        // The record holds scene coordinates, but the page wants them relative to the tab widget.
        // If that tab widget is not found, the component stays where addComponentFromData() put
        // it.
        if (auto *tabWidget = qobject_cast<TabWidgetComponent *>(m_canvas->componentById(tabId)))
            tabWidget->restoreComponentInTab(page, component, tabWidget->mapFromScene(QPointF(removed.data.x, removed.data.y)));
    }
    return component;
}

void RemoveComponentCommand::apply(bool forward)
{
    if (forward) {
        // Passing false keeps the removal from recording another undo step during a redo. A
        // layout's children go with it.
        if (ComponentWidget *component = m_canvas->componentForKey(m_removed.key))
            m_canvas->removeComponent(component, false);
        return;
    }
    if (m_removed.data.id.isEmpty())
        return;
    ComponentWidget *layout = restore(m_removed);
    if (!layout)
        return;
    QList<ComponentWidget *> restored = {layout};
    if (NQ::isLayoutKind(layout->componentType())) {
        for (const Removed &child : qAsConst(m_layoutChildren)) {
            ComponentWidget *component = restore(child);
            if (!component)
                continue;
            component->setComponentProperty(NQ::parentLayoutKey(), layout->id());
            // The parent is set before the position because setPos() is read in the parent's
            // coordinates: with the layout at scene (40, 60), a child recorded at (50, 80) lands
            // at (10, 20).
            component->setParentItem(layout);
            component->setPos(layout->mapFromScene(QPointF(child.data.x, child.data.y)));
            restored.append(component);
        }
    }
    // addComponentFromData() announces nothing, so the signals are sent here, once each child is
    // back in its layout; the layout comes first.
    for (ComponentWidget *component : qAsConst(restored))
        emit m_canvas->componentAdded(component);
}
