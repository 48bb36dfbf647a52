// The pointer, wheel and keyboard handling of the canvas: selecting by click and rubber band,
// moving the selection, resizing by a handle, panning, zooming and the editing keys.
#include "DesignCanvas.h"

#include "DesignCanvasCommands.h"
#include "TabWidgetComponent.h"

#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScrollBar>
#include <QUndoStack>
#include <QWheelEvent>

namespace {

// In scene units. A drag that would make either side shorter is not applied at all for that mouse
// move, and a size that snap() rounds below it is raised back to it.
constexpr int kMinimumSize = 20;
// In view pixels, and exceeded only by a larger value: QRect counts both corner pixels, so a drag
// of 4 pixels makes a band 5 wide, which is still a click, and one of 5 makes a band 6 wide, which
// selects.
constexpr int kRubberBandThreshold = 5;

bool isWindowKind(const ComponentWidget *component)
{
    return component->componentType() == NQ::Window;
}

} // namespace

// The scene rectangle a dragged selection is held in, asked for both during the drag and at its
// end. A window in the selection does not move itself, but it widens the bounds for the others
// from the client area to the whole design area.
QRectF DesignCanvas::moveBounds() const
{
    for (ComponentWidget *component : m_selectedComponents) {
        if (isLive(component) && isWindowKind(component))
            return designAreaRect();
    }
    const QRectF client = clientAreaRect();
    const QRectF both = client.intersected(designAreaRect());
    // With no overlap the intersection is empty and would leave no room to clamp into, so the
    // client area alone is used.
    return both.width() > 0 && both.height() > 0 ? both : client;
}

// Decides by what lies under the pointer which drag begins, and stores it in m_dragMode with the
// start values that mouseMoveEvent works from and mouseReleaseEvent finishes with. The order of
// the tests matters: a resize handle wins over a tab bar, and a tab bar over moving.
void DesignCanvas::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    setFocus(Qt::MouseFocusReason);
    m_dragStartPos = event->pos();
    m_lastMousePos = event->pos();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;

    if (event->button() == Qt::MiddleButton) {
        m_dragMode = DragPan;
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;

    ComponentWidget *hit = componentAt(event->pos());
    bool rubberBand = !hit;
    if (!hit) {
        // Ctrl spares the selection only while the band stays a click; finishRubberBand clears it
        // once the band is large enough.
        if (!ctrl)
            clearSelection();
    } else if (hit->locked()) {
        // A locked component swallows the press: the selection stays as it was and no rubber band
        // starts over it.
        return;
    } else if (const int handle = resizeHandleAt(hit, event->pos())) {
        // With Ctrl the pressed component joins the selection and is the one resized.
        m_resizeHandle = handle;
        m_dragMode = DragResize;
        if (!ctrl || !m_selectedComponents.contains(hit))
            selectComponent(hit, ctrl);
        m_resizeTarget = hit;
        // Each move computes the new edges from this rectangle and the whole distance since the
        // press, so rounding by snap() does not add up. finishResize also takes it as the undo
        // state.
        m_resizeStartRect = hit->sceneBoundingRect();
        return;
    } else {
        // Pressing one of several selected components keeps them all, so that a window or a tab
        // bar can be pressed without losing the group.
        const bool keep = ctrl || (hit->selected() && m_selectedComponents.size() > 1);
        auto *tabWidget = qobject_cast<TabWidgetComponent *>(hit);
        if (isWindowKind(hit)) {
            selectComponent(hit, keep);
            // A window is not dragged, so a press on its free area selects it and also opens a
            // band, which lets the components lying in it be caught.
            rubberBand = true;
        } else if (tabWidget && tabWidget->isOnTabBar(tabWidget->mapFromScene(mapToScene(event->pos())))) {
            selectComponent(hit, keep);
            // The tab bar is for switching pages: no drag begins, so the tab widget has to be
            // grabbed outside its bar to be moved.
            m_dragMode = DragNone;
            const int tab = tabWidget->tabAt(tabWidget->mapFromScene(mapToScene(event->pos())));
            if (tab >= 0 && tab != tabWidget->currentIndex())
                tabWidget->setCurrentIndex(tab);
            return;
        } else {
            if (!m_selectedComponents.contains(hit))
                selectComponent(hit, keep);
            // Whatever selectComponent made of the selection, the pressed component has to be in
            // it, as the move below carries only selected components.
            if (!m_selectedComponents.contains(hit)) {
                markSelected(hit);
                emit componentSelected(hit);
                emit selectionChanged();
            }
            m_dragMode = DragMove;
            // Scene positions, not parent ones, so that components with different parents share
            // one offset. Both the moves and finishMove measure from them, and the release empties
            // the map.
            m_dragStartScenePositions.clear();
            for (ComponentWidget *component : qAsConst(m_selectedComponents)) {
                if (!isLive(component))
                    continue;
                m_dragStartScenePositions.insert(component, component->scenePos());
            }
        }
    }
    if (rubberBand) {
        m_dragMode = DragSelect;
        // Created at the first use, then hidden and shown again; the canvas owns it as its parent.
        if (!m_rubberBand)
            m_rubberBand = new QRubberBand(QRubberBand::Rectangle, this);
        m_rubberBand->setGeometry(QRect(m_dragStartPos, QSize()));
        m_rubberBand->show();
    }
}

// Shows beforehand what a press at this point would do, so its tests follow the order of
// mousePressEvent: nothing or locked, then handles, then the tab bar, with the move cursor left
// for the rest. A change to one belongs in the other.
void DesignCanvas::updateHoverCursor(const QPoint &viewPos)
{
    ComponentWidget *hit = componentAt(viewPos);
    if (!hit || hit->locked()) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    const int handle = resizeHandleAt(hit, viewPos);
    Qt::CursorShape shape = Qt::SizeAllCursor;
    if (isWindowKind(hit)) {
        // Only the right and bottom edges of a window can be dragged, so its left and top edges
        // show the plain arrow.
        shape = handle == (EdgeRight | EdgeBottom) ? Qt::SizeFDiagCursor
                : handle == EdgeRight              ? Qt::SizeHorCursor
                : handle == EdgeBottom             ? Qt::SizeVerCursor
                                                   : Qt::ArrowCursor;
    } else if (handle == (EdgeLeft | EdgeTop) || handle == (EdgeRight | EdgeBottom)) {
        shape = Qt::SizeFDiagCursor;
    } else if (handle == (EdgeRight | EdgeTop) || handle == (EdgeLeft | EdgeBottom)) {
        shape = Qt::SizeBDiagCursor;
    } else if (handle == EdgeLeft || handle == EdgeRight) {
        shape = Qt::SizeHorCursor;
    } else if (handle == EdgeTop || handle == EdgeBottom) {
        shape = Qt::SizeVerCursor;
    } else if (auto *tabWidget = qobject_cast<TabWidgetComponent *>(hit)) {
        if (tabWidget->isOnTabBar(tabWidget->mapFromScene(mapToScene(viewPos))))
            shape = Qt::PointingHandCursor;
    }
    setCursor(shape);
}

void DesignCanvas::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    const QPoint position = event->pos();
    switch (m_dragMode) {
    case DragNone:
        updateHoverCursor(position);
        break;
    case DragSelect:
        if (m_rubberBand)
            m_rubberBand->setGeometry(QRect(m_dragStartPos, position).normalized());
        break;
    case DragMove: {
        // Mapping both points to the scene takes the zoom into account: at a zoom of 2, 100 view
        // pixels are 50 scene units.
        QPointF delta = mapToScene(position) - mapToScene(m_dragStartPos);
        QList<ComponentWidget *> moving;
        QRectF united;
        for (ComponentWidget *component : qAsConst(m_selectedComponents)) {
            // Only placement moves a window.
            if (!isLive(component) || isWindowKind(component))
                continue;
            moving.append(component);
            const QPointF start = m_dragStartScenePositions.value(component, component->scenePos());
            // The union is built from the start positions, because the delta is counted from the
            // press too; the current positions already contain earlier moves.
            united = united.united(QRectF(start, component->sceneBoundingRect().size()));
        }
        if (moving.isEmpty())
            break;
        const QRectF bounds = moveBounds();
        // The whole group is clamped by one offset, so its members keep their distances. With the
        // group at 10 to 110 and bounds of 0 to 400, a delta of 350 becomes 290 and one of -50
        // becomes -10. A group wider than the bounds is aligned to their left edge, since the
        // outer qMax has the last word.
        delta.setX(qMax(qMin(delta.x(), bounds.right() - united.right()), bounds.left() - united.left()));
        delta.setY(qMax(qMin(delta.y(), bounds.bottom() - united.bottom()), bounds.top() - united.top()));
        for (ComponentWidget *component : qAsConst(moving)) {
            const QPointF target = m_dragStartScenePositions.value(component, component->scenePos()) + delta;
            // setPos takes parent coordinates, so the scene target is converted for a component
            // inside a layout, page or other item.
            component->setPos(component->parentItem() ? component->parentItem()->mapFromScene(target) : target);
        }
        setModified(true);
        break;
    }
    case DragResize: {
        ComponentWidget *component = m_resizeTarget;
        if (!isLive(component))
            break;
        const QPointF delta = mapToScene(position) - mapToScene(m_dragStartPos);
        qreal left = m_resizeStartRect.left(), top = m_resizeStartRect.top();
        qreal right = m_resizeStartRect.right(), bottom = m_resizeStartRect.bottom();
        // A window keeps its own top-left corner.
        if (!isWindowKind(component)) {
            if (m_resizeHandle & EdgeLeft)
                left += delta.x();
            if (m_resizeHandle & EdgeTop)
                top += delta.y();
        }
        if (m_resizeHandle & EdgeRight)
            right += delta.x();
        if (m_resizeHandle & EdgeBottom)
            bottom += delta.y();
        qreal width = right - left, height = bottom - top;
        // Tested before snapping and for both sides together: if only the height gets too small,
        // the width does not follow the pointer either, and the last accepted rectangle stays.
        if (width < kMinimumSize || height < kMinimumSize)
            break;
        if (!isWindowKind(component)) {
            left = snap(left);
            top = snap(top);
        }
        width = qMax<qreal>(kMinimumSize, snap(width));
        height = qMax<qreal>(kMinimumSize, snap(height));
        // Taken before the change, so that the area the component leaves is repainted along with
        // the one it now covers.
        const QRectF before = component->sceneBoundingRect();
        const QPointF topLeft(left, top);
        component->setPos(component->parentItem() ? component->parentItem()->mapFromScene(topLeft) : topLeft);
        component->resize(width, height);
        setModified(true);
        if (isWindowKind(component)) {
            m_scene->update();
            viewport()->repaint();
        } else {
            m_scene->update(before.united(component->sceneBoundingRect()));
            viewport()->update();
        }
        break;
    }
    case DragPan: {
        // Panning counts from the previous move, unlike the other drags. Moving the pointer 10
        // pixels right lowers the scroll value by 10, so the content follows the pointer.
        const QPoint d = position - m_lastMousePos;
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - d.x());
        verticalScrollBar()->setValue(verticalScrollBar()->value() - d.y());
        break;
    }
    }
    m_lastMousePos = position;
}

// Turns the whole drag into one undo step from the rectangle at the press to the present one, or
// into none if nothing changed. QUndoStack::push runs the command's redo() at once, when the
// component already has the new rectangle.
void DesignCanvas::finishResize()
{
    ComponentWidget *component = m_resizeTarget;
    if (isLive(component)) {
        const QRectF now = component->sceneBoundingRect();
        if (!qFuzzyCompare(now.width(), m_resizeStartRect.width()) || !qFuzzyCompare(now.height(), m_resizeStartRect.height())
            || now.topLeft() != m_resizeStartRect.topLeft())
            m_undoStack->push(new ResizeComponentCommand(this, component, m_resizeStartRect, now));
    }
    // Reset even when the component is gone, so that no pointer to it outlasts the drag.
    m_resizeHandle = 0;
    m_resizeTarget = nullptr;
}

void DesignCanvas::finishRubberBand()
{
    if (!m_rubberBand)
        return;
    const QRect band = m_rubberBand->geometry().normalized();
    m_rubberBand->hide();
    // Too small a band counts as a click, and the selection the press made stands.
    if (band.width() <= kRubberBandThreshold || band.height() <= kRubberBandThreshold)
        return;
    const QRectF area(mapToScene(band.topLeft()), mapToScene(band.bottomRight()));
    clearSelection();
    for (ComponentWidget *component : qAsConst(m_components)) {
        // Touching the band is enough. Windows are left out, as a band drawn inside one would
        // otherwise select it each time.
        if (!isLive(component) || isWindowKind(component) || !component->isVisible()
            || !component->sceneBoundingRect().intersects(area))
            continue;
        markSelected(component);
        emit componentSelected(component);
    }
    emit selectionChanged();
}

// The steps build on each other: snap, clamp, record for undo, lay out, then change tab pages. A
// press released without movement comes through here as well, and is recorded only if snapping or
// clamping shifted something.
void DesignCanvas::finishMove()
{
    QList<ComponentWidget *> moving;
    for (ComponentWidget *component : qAsConst(m_selectedComponents)) {
        if (isLive(component) && !isWindowKind(component))
            moving.append(component);
    }
    if (!moving.isEmpty()) {
        for (ComponentWidget *component : qAsConst(moving))
            component->setPos(snap(component->pos().x()), snap(component->pos().y()));
        QRectF united;
        for (ComponentWidget *component : qAsConst(moving))
            united = united.united(component->sceneBoundingRect());
        const QRectF bounds = moveBounds();
        // Clamping follows snapping, so the bounds win over the grid: a group snapped to 310 to
        // 410 in bounds ending at 400 goes back by 10. As during the drag, the left edge wins when
        // the group is too wide.
        const qreal dx = bounds.left() > united.left()     ? bounds.left() - united.left()
                         : united.right() > bounds.right() ? bounds.right() - united.right()
                                                           : 0;
        const qreal dy = bounds.top() > united.top()         ? bounds.top() - united.top()
                         : united.bottom() > bounds.bottom() ? bounds.bottom() - united.bottom()
                                                             : 0;
        if (dx != 0 || dy != 0) {
            for (ComponentWidget *component : qAsConst(moving))
                component->moveBy(dx, dy);
        }
    }

    // Recorded where the components finally stand, after snapping and clamping.
    QMap<ComponentWidget *, QPointF> oldPositions, newPositions;
    for (ComponentWidget *component : qAsConst(moving)) {
        const QPointF start = m_dragStartScenePositions.value(component, component->scenePos());
        const QPointF now = component->scenePos();
        if (qFuzzyIsNull(now.x() - start.x()) && qFuzzyIsNull(now.y() - start.y()))
            continue;
        oldPositions.insert(component, start);
        newPositions.insert(component, component->scenePos());
    }
    if (oldPositions.size() == 1) {
        ComponentWidget *component = oldPositions.firstKey();
        m_undoStack->push(new MoveComponentCommand(this, component, oldPositions.first(), newPositions.first()));
    } else if (oldPositions.size() > 1) {
        // One command for the group, so that a single undo returns all of its components.
        m_undoStack->push(new MoveComponentsCommand(this, oldPositions, newPositions));
    }

    if (isFlexLayoutEnabled()) {
        // Reordering must come first: it sorts the components by where they were dropped, and the
        // layout then places them in that order. Laying out first would put a dragged component
        // back in its old slot. The undo command above holds the positions from before this
        // layout.
        reorderForFlex();
        applyFlexLayouts();
        setModified(true);
    }

    // Onto, off or between tab pages by where each component now stands.
    for (ComponentWidget *component : qAsConst(moving)) {
        if (component->componentType() == NQ::TabWidget)
            continue;
        auto *current = qobject_cast<TabWidgetComponent *>(component->parentItem() ? component->parentItem()->toGraphicsObject()
                                                                                   : nullptr);
        // The component's own origin decides, not the pointer, and after a flex layout it is the
        // place the layout gave.
        TabWidgetComponent *target = tabWidgetAt(component->scenePos());
        if (current && !target) {
            takeOutOfTabWidget(component, current);
        } else if (target && target != current) {
            // Leaves the old page before entering the new one, so that it is not held by two tab
            // widgets. When target and current are the same, nothing changes.
            if (current)
                takeOutOfTabWidget(component, current);
            placeInCurrentTabPage(component, target);
        }
    }
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    switch (m_dragMode) {
    case DragResize:
        finishResize();
        break;
    case DragSelect:
        finishRubberBand();
        break;
    case DragMove:
        finishMove();
        break;
    default:
        break;
    }
    // Only after the finish step, as finishMove still reads these positions.
    m_dragStartScenePositions.clear();
    m_dragMode = DragNone;
    setCursor(Qt::ArrowCursor);
}

// The scene sees none of the presses and releases (the canvas handles them), so its own delivery
// of a double click would be wrong twice over: the item it grabbed the mouse for at the last double
// click never gets the release that ends the grab and takes every later double click, and a double
// click on another item than the last one it saw pressed reaches that item as a press only. The
// component under the pointer gets the double click itself, as the one a press there selects.
void DesignCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    ComponentWidget *component = componentAt(event->pos());
    if (!component)
        return;
    const QPointF scenePoint = mapToScene(event->pos());
    QGraphicsSceneMouseEvent doubleClick(QEvent::GraphicsSceneMouseDoubleClick);
    doubleClick.setWidget(viewport());
    doubleClick.setButtonDownScenePos(event->button(), scenePoint);
    doubleClick.setButtonDownScreenPos(event->button(), event->globalPos());
    doubleClick.setButtonDownPos(event->button(), component->mapFromScene(scenePoint));
    doubleClick.setScenePos(scenePoint);
    doubleClick.setScreenPos(event->globalPos());
    doubleClick.setPos(component->mapFromScene(scenePoint));
    doubleClick.setLastScenePos(scenePoint);
    doubleClick.setLastScreenPos(event->globalPos());
    doubleClick.setLastPos(component->mapFromScene(scenePoint));
    doubleClick.setButton(event->button());
    doubleClick.setButtons(event->buttons());
    doubleClick.setModifiers(event->modifiers());
    doubleClick.setAccepted(false);
    // Sent straight to the component and handled before the call returns, so an event on the stack
    // is enough.
    m_scene->sendEvent(component, &doubleClick);
}

void DesignCanvas::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    event->accept();
    // One step for each wheel event, however large its delta. Multiplying and dividing by the same
    // factor lets the steps cancel out: 1.0 goes to 1.2 and back to 1.0.
    setZoom(event->angleDelta().y() > 0 ? m_zoomLevel * 1.2 : m_zoomLevel / 1.2);
}

void DesignCanvas::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool ctrl = modifiers & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_A:
        if (ctrl)
            selectAll();
        break;
    case Qt::Key_Z:
        if (ctrl) {
            // Ctrl+Shift+Z redoes, the same as Ctrl+Y.
            if (modifiers & Qt::ShiftModifier)
                m_undoStack->redo();
            else
                m_undoStack->undo();
        }
        break;
    case Qt::Key_Y:
        if (ctrl)
            m_undoStack->redo();
        break;
    case Qt::Key_C:
        if (ctrl)
            copySelected();
        break;
    case Qt::Key_V:
        if (ctrl)
            paste();
        break;
    case Qt::Key_X:
        if (ctrl)
            cutSelected();
        break;
    case Qt::Key_D:
        if (ctrl) {
            // Duplicating goes through copy and paste, so it leaves behind the same copied content
            // as Ctrl+C.
            copySelected();
            paste();
        }
        break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        deleteSelected();
        break;
    default:
        break;
    }
    // Reached by the handled keys too, so the base view still gets each key press, for its
    // scrolling and for the scene's focused item.
    QGraphicsView::keyPressEvent(event);
}
