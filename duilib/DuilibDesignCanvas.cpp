/*
 * Implements the view on which a skin's element tree is edited: adding by drop, selecting,
 * deleting, laying out, panning and zooming. Events reach the elements through QGraphicsView, and
 * their signals come back through connectElement to change the selection, mark the file modified
 * or remove an element. Each element is known in several places, namely m_elements, m_selection,
 * its parent's child list and the scene, and these must be changed together. Layout runs from
 * parent to child, because a container's size decides the sizes of its children.
 */
#include "DuilibDesignCanvas.h"

#include "DarkStyle.h"
#include "DuilibComponentWidget.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// Added to the right and bottom only, since the scene rectangle starts at (0, 0).
constexpr int SceneMargin = 60;
constexpr qreal MinimumFlexibleSize = 30;
constexpr double ZoomStep = 1.2;
constexpr double MaximumZoom = 5.0;
constexpr double MinimumZoom = 0.2;

// Left, top, right, bottom of "inset"; zeros unless it has at least four parts.
QMarginsF insetOf(const DuilibComponentWidget *container)
{
    const QString inset = container->attribute(QStringLiteral("inset"));
    const QStringList parts = inset.split(QLatin1Char(','));
    // A part that is not a number counts as 0 and parts after the fourth are ignored, so "4,
    // 8,4,x" gives 4, 8, 4, 0.
    if (inset.isEmpty() || parts.size() < 4)
        return QMarginsF();
    return QMarginsF(parts[0].trimmed().toInt(), parts[1].trimmed().toInt(), parts[2].trimmed().toInt(),
                     parts[3].trimmed().toInt());
}

} // namespace

DuilibDesignCanvas::DuilibDesignCanvas() : m_scene(new QGraphicsScene(this))
{
    setScene(m_scene);
    setRenderHint(QPainter::Antialiasing, false);
    setRenderHint(QPainter::TextAntialiasing, true);
    setDragMode(QGraphicsView::NoDrag);
    // Keeps the scene point under the cursor in place when wheelEvent replaces the transform.
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setResizeAnchor(QGraphicsView::AnchorUnderMouse);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setAcceptDrops(true);
    m_scene->setSceneRect(0, 0, m_windowWidth + SceneMargin, m_windowHeight + SceneMargin);
    setBackgroundBrush(DarkStyle::colour("canvasBackdrop"));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// fileModified is emitted only on the change from unmodified to modified, so frequent callers such
// as a drag do not repeat it.
void DuilibDesignCanvas::markModified()
{
    if (m_modified)
        return;
    m_modified = true;
    emit fileModified();
}

// Must be called once per element; a second call would connect everything twice. The Ctrl key is
// read when the signal arrives, so it decides then whether the selection is extended.
void DuilibDesignCanvas::connectElement(DuilibComponentWidget *element)
{
    connect(element, &DuilibComponentWidget::componentSelected, this, [this, element]() {
        selectElement(element, QApplication::keyboardModifiers() & Qt::ControlModifier);
    });
    connect(element, &DuilibComponentWidget::componentMoved, this, &DuilibDesignCanvas::markModified);
    connect(element, &DuilibComponentWidget::componentResized, this, &DuilibDesignCanvas::markModified);
    // Queued on the element itself: the menu that asked has closed by then, and a request of an
    // element deleted meanwhile is dropped with it.
    connect(
        element, &DuilibComponentWidget::removeRequested, element, [this, element]() { removeElement(element); },
        Qt::QueuedConnection);
}

// Works in mutual recursion with markSelected, whose signal leads back here. The nested call finds
// the flag already set, so it appends the element without emitting from it again, and the contains
// checks keep the outer call from adding it twice. A null element is allowed: when not additive,
// it just empties the selection.
void DuilibDesignCanvas::selectElement(DuilibComponentWidget *element, bool additive)
{
    if (!additive)
        unselectAll();
    if (element && !m_selection.contains(element))
        markSelected(element);
    emit selectionChanged();
    emit componentSelected(element);
}

void DuilibDesignCanvas::markSelected(DuilibComponentWidget *element)
{
    if (!element->isElementSelected()) {
        // The flag must be set before the signal is emitted, because it is what ends the
        // recursion.
        element->setElementSelected(true);
        element->update();
        // Comes back into selectElement through the element's connection, which appends it.
        emit element->componentSelected(element);
    }
    if (!m_selection.contains(element))
        m_selection.append(element);
}

// Emits nothing, so that callers can finish their own change before they announce it.
// clearSelection is the variant with the signal.
void DuilibDesignCanvas::unselectAll()
{
    for (DuilibComponentWidget *selected : qAsConst(m_selection)) {
        if (selected->isElementSelected()) {
            selected->setElementSelected(false);
            selected->update();
        }
    }
    m_selection.clear();
}

void DuilibDesignCanvas::clearSelection()
{
    unselectAll();
    emit selectionChanged();
}

void DuilibDesignCanvas::selectAll()
{
    for (DuilibComponentWidget *element : qAsConst(m_elements)) {
        if (element != m_rootElement)
            markSelected(element);
    }
    emit selectionChanged();
}

// Returns the topmost element at the point. The root is passed over, so null means either its
// empty area or a place outside it.
DuilibComponentWidget *DuilibDesignCanvas::elementAt(const QPointF &scenePos) const
{
    const QList<QGraphicsItem *> items =
        m_scene->items(scenePos, Qt::IntersectsItemShape, Qt::DescendingOrder, transform());
    for (QGraphicsItem *item : items) {
        auto *element = dynamic_cast<DuilibComponentWidget *>(item);
        if (element && element != m_rootElement)
            return element;
    }
    return nullptr;
}

// Creates, links and connects the element but neither selects it nor runs a layout. Without a
// parent it goes under the root, and without a root it becomes a top-level item of the scene.
DuilibComponentWidget *DuilibDesignCanvas::addElement(int type, const QPointF &scenePos, DuilibComponentWidget *parent)
{
    auto *element = new DuilibComponentWidget(type, nullptr);
    if (!parent)
        parent = m_rootElement;
    QPointF position = scenePos;
    if (parent) {
        element->setParentItem(parent);
        if (!parent->childElements().contains(element)) {
            element->setParentElement(parent);
            parent->childElements().append(element);
        }
        // Item positions are relative to the parent: with a parent at scene position (100, 50), a
        // drop at (130, 70) becomes (30, 20).
        position = parent->mapFromScene(scenePos);
    } else {
        m_scene->addItem(element);
    }
    element->setPos(position);
    m_elements.append(element);
    connectElement(element);
    markModified();
    return element;
}

void DuilibDesignCanvas::addElementAt(int type, const QPointF &scenePos)
{
    DuilibComponentWidget *target = elementAt(scenePos);
    // A leaf cannot hold children, so a drop on it goes to the container around it: dropping on a
    // button inside a HorizontalLayout adds a sibling there. The root is the fallback.
    if (target && !target->isContainer()) {
        DuilibComponentWidget *parent = target->parentElement();
        target = parent && parent->isContainer() ? parent : m_rootElement;
    } else if (!target) {
        target = m_rootElement;
    }
    DuilibComponentWidget *element = addElement(type, scenePos, target);
    clearSelection();
    selectElement(element, false);
    // For types 0 to 2 this replaces the drop position with the place in the row or column; in
    // other containers the element stays where it was dropped.
    if (target)
        layoutChildren(target);
}

// Removes the whole subtree, children first. Deleting an item also deletes its child items, so the
// descendants must leave m_elements and m_selection beforehand or dangling pointers would remain.
// The element is gone on return.
void DuilibDesignCanvas::removeElement(DuilibComponentWidget *element)
{
    if (!element || element == m_rootElement)
        return;
    // A copy, because each recursive call takes the child out of the original list.
    const QList<DuilibComponentWidget *> children = element->childElements();
    for (DuilibComponentWidget *child : children)
        removeElement(child);
    if (DuilibComponentWidget *parent = element->parentElement())
        parent->childElements().removeAll(element);
    element->setParentElement(nullptr);
    m_elements.removeAll(element);
    m_selection.removeAll(element);
    if (element->scene())
        element->scene()->removeItem(element);
    delete element;
    markModified();
}

void DuilibDesignCanvas::deleteSelected()
{
    // Works on a copy, since removeElement edits m_selection as it goes.
    const QList<DuilibComponentWidget *> selected = m_selection;
    m_selection.clear();
    for (DuilibComponentWidget *element : selected) {
        // The root is never deleted. Its flag is cleared here because it has just left
        // m_selection, where unselectAll would look for it.
        if (element == m_rootElement) {
            element->setElementSelected(false);
            element->update();
        }
    }
    for (DuilibComponentWidget *element : selected) {
        // An element that went with an ancestor removed before it is skipped.
        if (element != m_rootElement && m_elements.contains(element))
            removeElement(element);
    }
    emit selectionChanged();
}

// Sets the scene rectangle and the area drawn as the window; the root element's own size is not
// touched.
void DuilibDesignCanvas::setWindowSize(int width, int height)
{
    m_windowWidth = width;
    m_windowHeight = height;
    m_scene->setSceneRect(0, 0, width + SceneMargin, height + SceneMargin);
}

// Carries a new root size over to the window area, the "size" attribute and the layout of the
// whole tree. For any other element it only marks the file modified.
void DuilibDesignCanvas::syncRootSize(DuilibComponentWidget *element)
{
    if (element && element == m_rootElement) {
        const int width = qRound(element->size().width());
        const int height = qRound(element->size().height());
        if (width > 0 && height > 0) {
            setWindowSize(width, height);
            element->setAttribute(QStringLiteral("size"), QStringLiteral("%1,%2").arg(width).arg(height));
            layoutTree(element);
        }
    }
    markModified();
}

// The container is laid out before the recursion because its children's new sizes are the input
// for their own layouts. Containers that layoutChildren leaves alone are still descended into.
void DuilibDesignCanvas::layoutTree(DuilibComponentWidget *element)
{
    if (element->isContainer() && !element->childElements().isEmpty())
        layoutChildren(element);
    for (DuilibComponentWidget *child : element->childElements())
        layoutTree(child);
}

// Only "false", in any case, hides an element; a missing value or any other text leaves it
// visible.
bool DuilibDesignCanvas::isElementVisible(DuilibComponentWidget *element)
{
    return element->attribute(QStringLiteral("visible")).compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

// Stacks children downwards for types 0 and 1 and sideways for type 2. Children with a positive
// size along that axis keep it, and the rest share what is left. In a 200 by 150 column with an
// inset of 10 on each side and heights 30, none and none, the inner height is 130, each flexible
// child gets (130 - 30) / 2 = 50, and the offsets are 10, 40 and 90.
void DuilibDesignCanvas::layoutChildren(DuilibComponentWidget *container)
{
    const QList<DuilibComponentWidget *> &children = container->childElements();
    const int type = container->elementType();
    if (children.isEmpty() || type > 2)
        return;
    const QMarginsF inset = insetOf(container);
    const qreal innerWidth = container->size().width() - inset.left() - inset.right();
    const qreal innerHeight = container->size().height() - inset.top() - inset.bottom();
    const bool vertical = type != 2;

    qreal fixed = 0;
    int flexibleCount = 0;
    for (DuilibComponentWidget *child : children) {
        if (!isElementVisible(child)) {
            // Hidden children take no space and are not counted. The show() below brings one back
            // once its attribute no longer hides it.
            child->resize(0, 0);
            child->hide();
            continue;
        }
        child->show();
        const int own = vertical ? child->attrHeight() : child->attrWidth();
        if (own > 0)
            fixed += own;
        else
            ++flexibleCount;
    }
    const qreal available = vertical ? innerHeight : innerWidth;
    // The minimum can push children beyond the container: with 100 available, 90 fixed and two
    // flexible children, the share of 5 is raised to 30 each.
    const qreal flexible = flexibleCount > 0 ? qMax((available - fixed) / flexibleCount, MinimumFlexibleSize) : 0;

    qreal offset = vertical ? inset.top() : inset.left();
    for (DuilibComponentWidget *child : children) {
        if (!isElementVisible(child))
            continue;
        const int ownWidth = child->attrWidth();
        const int ownHeight = child->attrHeight();
        if (vertical) {
            const qreal height = ownHeight > 0 ? ownHeight : flexible;
            child->setPos(inset.left(), offset);
            child->resize(ownWidth > 0 ? ownWidth : innerWidth, height);
            offset += height;
        } else {
            const qreal width = ownWidth > 0 ? ownWidth : flexible;
            child->setPos(offset, inset.top());
            child->resize(width, ownHeight > 0 ? ownHeight : innerHeight);
            offset += width;
        }
    }
}

void DuilibDesignCanvas::mousePressEvent(QMouseEvent *event)
{
    // Panning starts and returns here, so the elements never see the middle button press.
    if (event->button() == Qt::MiddleButton) {
        m_panning = true;
        m_lastPanPos = event->pos();
        viewport()->setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    // The base call comes first so that a pressed element can select itself before the check for
    // empty space.
    QGraphicsView::mousePressEvent(event);
    // The root selected itself on its own press; a press on its empty area ends with nothing.
    if (event->button() == Qt::LeftButton && !elementAt(mapToScene(event->pos())))
        clearSelection();
}

void DuilibDesignCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (m_panning) {
        const QPoint delta = event->pos() - m_lastPanPos;
        // The scroll bars move against the mouse so that the content follows it: 10 pixels to the
        // right lowers the value by 10. The position is then stored, as each step is relative to
        // the previous one.
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta.x());
        verticalScrollBar()->setValue(verticalScrollBar()->value() - delta.y());
        m_lastPanPos = event->pos();
        event->accept();
        return;
    }
    QGraphicsView::mouseMoveEvent(event);
}

void DuilibDesignCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing another button during a pan does not end it and goes on to the base class.
    if (m_panning && event->button() == Qt::MiddleButton) {
        m_panning = false;
        viewport()->setCursor(Qt::ArrowCursor);
        event->accept();
        return;
    }
    QGraphicsView::mouseReleaseEvent(event);
}

void DuilibDesignCanvas::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    if (event->angleDelta().y() > 0)
        m_zoom = qMin(m_zoom * ZoomStep, MaximumZoom);
    else
        m_zoom = qMax(m_zoom / ZoomStep, MinimumZoom);
    // The transform is rebuilt from m_zoom instead of being scaled further, so the limits hold
    // exactly. From 1.0, eight steps in give about 4.3 and the ninth is cut from 5.16 to 5.0.
    setTransform(QTransform::fromScale(m_zoom, m_zoom));
    event->accept();
}

void DuilibDesignCanvas::keyPressEvent(QKeyEvent *event)
{
    // The exact comparison leaves combinations such as Ctrl+Shift+S to the base class. Delete with
    // nothing selected goes there too.
    const bool onlyControl = event->modifiers() == Qt::ControlModifier;
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && !m_selection.isEmpty()) {
        deleteSelected();
    } else if (event->key() == Qt::Key_A && onlyControl) {
        selectAll();
    } else if (event->key() == Qt::Key_S && onlyControl) {
        saveToFile(QString());
    } else {
        QGraphicsView::keyPressEvent(event);
        return;
    }
    event->accept();
}

void DuilibDesignCanvas::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

// Qt asks again while the drag moves, so the answer must match dragEnterEvent. Both test only for
// text; whether it names an element type is settled in dropEvent.
void DuilibDesignCanvas::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void DuilibDesignCanvas::dropEvent(QDropEvent *event)
{
    // The dropped text must be a tag from the table, so "Button" gives type 7 and an unknown word
    // is ignored.
    const int type =
        event->mimeData()->hasText() ? DuilibComponentWidget::typeFromTag(event->mimeData()->text()) : DuilibComponentWidget::NoType;
    if (type == DuilibComponentWidget::NoType) {
        event->ignore();
        return;
    }
    addElementAt(type, mapToScene(event->pos()));
    event->acceptProposedAction();
}

void DuilibDesignCanvas::drawBackground(QPainter *painter, const QRectF &rect)
{
    painter->fillRect(rect, DarkStyle::colour("canvasBackdrop"));
    // The loops below rely on this guard too: with a step of zero they would never end.
    if (m_gridSize <= 0)
        return;
    painter->fillRect(QRectF(0, 0, m_windowWidth, m_windowHeight), DarkStyle::colour("canvasWindow"));
    painter->setPen(QPen(DarkStyle::colour("canvasDots"), 1, Qt::SolidLine));
    QVector<QPointF> dots;
    // Both ends are included, so a 960 by 640 window with a step of 20 has 49 by 33 dots. They are
    // collected first and drawn in a single call.
    for (int x = 0; x <= m_windowWidth; x += m_gridSize) {
        for (int y = 0; y <= m_windowHeight; y += m_gridSize)
            dots.append(QPointF(x, y));
    }
    painter->drawPoints(dots.constData(), dots.size());
    painter->setPen(QPen(DarkStyle::colour("canvasEdge"), 1, Qt::SolidLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(0, 0, m_windowWidth, m_windowHeight));
}
