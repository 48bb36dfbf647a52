/*
 * Gives an item on the design scene its shared default properties, its selection frame with drag
 * handles and its mouse behaviour; subclasses supply the drawing through paintContent. A left
 * press picks a handle or the body and notes the starting geometry, moves change the live item and
 * keep it inside the scene, and the release emits one geometryEditCommitted for the whole drag.
 * Hit test, cursor, drawing and resizing share one handle numbering, 1 to 8.
 */
#include "NQWinComponentWidget.h"

#include "DarkStyle.h"
#include "NQWinRecords.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUuid>

namespace {

// Each handle's point as fractions of the item size, and its hover cursor.
struct HandleRow
{
    qreal fx;
    qreal fy;
    Qt::CursorShape cursor;
};

// Handle n sits at index n - 1, and kResize uses the same order, so the two tables must change
// together. Handle 5, {1, 1}, lies on the bottom-right corner.
const HandleRow kHandles[] = {
    {0, 0, Qt::SizeFDiagCursor},   {0.5, 0, Qt::SizeVerCursor}, {1, 0, Qt::SizeBDiagCursor},
    {1, 0.5, Qt::SizeHorCursor},   {1, 1, Qt::SizeFDiagCursor}, {0.5, 1, Qt::SizeVerCursor},
    {0, 1, Qt::SizeBDiagCursor},   {0, 0.5, Qt::SizeHorCursor},
};

// The window stays anchored at its top-left corner: right, bottom-right and bottom only. The
// order is the hit-test order.
const int kWindowHandles[] = {5, 4, 6};
const int kWindowPaintOrder[] = {4, 5, 6};

QString freshInstanceId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The change of geometry a drag of a handle makes: how width, height, x and y follow the drag.
struct ResizeRow
{
    int dw;  // +1: width grows with dx, -1: shrinks, 0: unchanged
    int dh;
    bool movesX;
    bool movesY;
};

// When the left or top edge is dragged, the position moves by as much as the size shrinks, so the
// opposite edge stays put: above the minimum size, handle 1 dragged by (10, 5) makes the item 10
// narrower and 5 lower and moves it by (10, 5).
const ResizeRow kResize[] = {
    {-1, -1, true, true}, {0, -1, false, true}, {1, -1, false, true}, {1, 0, false, false},
    {1, 1, false, false}, {0, 1, false, false}, {-1, 1, true, false}, {-1, 0, true, false},
};

} // namespace

NQWinComponentWidget::NQWinComponentWidget(NQWinControlType kind, QGraphicsItem *parent)
    : QGraphicsWidget(parent), m_kind(kind), m_instanceId(freshInstanceId())
{
    registerNqwinFontSubstitutes();
    m_properties.insert(QStringLiteral("text"), QString());
    m_properties.insert(QStringLiteral("enabled"), true);
    m_properties.insert(QStringLiteral("visible"), true);
    m_properties.insert(QStringLiteral("fontName"), QStringLiteral("Microsoft YaHei UI"));
    m_properties.insert(QStringLiteral("fontSize"), 12);
    if (kind == NQWin::TextArea)
        m_properties.insert(QStringLiteral("scrollBars"), QStringLiteral("默认（需要时自动显示）"));
    setAcceptHoverEvents(true);
    setFlag(ItemIsMovable, false);
    setFlag(ItemIsSelectable, false);
    setFlag(ItemClipsToShape, false);
    setFlag(ItemSendsGeometryChanges, true);
}

NQWinComponentWidget::~NQWinComponentWidget() = default;

// Undo commands look an item up by this id, so an item rebuilt from a snapshot has to take the
// stored id in place of the one made at construction.
void NQWinComponentWidget::setInstanceId(const QString &id)
{
    m_instanceId = id.isEmpty() ? freshInstanceId() : id;
}

QString NQWinComponentWidget::typeDisplayName(int kind)
{
    return QString::fromUtf8(nqwinKindInfo(kind).typeWord);
}

QVariant NQWinComponentWidget::componentProperty(const QString &name) const
{
    return m_properties.value(name);
}

// Writes the map only: storing "width" or "height" here doesn't resize the item, so code that
// changes the size must call resize as well.
void NQWinComponentWidget::setComponentProperty(const QString &name, const QVariant &value)
{
    m_properties.insert(name, value);
    update();
    emit propertyChanged(name, value);
}

// componentSelected is emitted only on the change from unselected to selected.
// prepareGeometryChange has to come before m_selected changes, since boundingRect depends on that
// flag.
void NQWinComponentWidget::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    // The frame, handles and badge lie outside the item: the bounding rectangle changes.
    prepareGeometryChange();
    m_selected = selected;
    if (!selected) {
        m_hovered = false;
        m_pressed = false;
    }
    update();
    if (selected)
        emit componentSelected(this);
}

void NQWinComponentWidget::setLocked(bool locked)
{
    m_locked = locked;
    update();
}

QSizeF NQWinComponentWidget::minimumItemSize() const
{
    return nqwinKindInfo(m_kind).minimumSize;
}

// Works in scene coordinates, size first and position second, so an item running over the right or
// bottom edge is shrunk before it is moved. With a scene from -50 to 1750 across, the usable span
// is -48 to 1748: an item 100 wide at x 1700 becomes 48 wide, if its minimum allows, and stays at
// 1700. One at x -100 keeps its width and moves to -48.
void NQWinComponentWidget::clampToScene()
{
    QGraphicsScene *itemScene = scene();
    if (!itemScene)
        return;
    const QRectF sceneArea = itemScene->sceneRect();
    const qreal left = sceneArea.x() + 2;
    const qreal top = sceneArea.y() + 2;
    const qreal usableWidth = sceneArea.width() - 4;
    const qreal usableHeight = sceneArea.height() - 4;
    if (usableWidth <= 1 || usableHeight <= 1)
        return;
    const qreal right = left + usableWidth;
    const qreal bottom = top + usableHeight;
    const QPointF topLeft = scenePos();
    const QSizeF minimum = minimumItemSize();

    const QSizeF current = size();
    const QSizeF fitted(qMax(minimum.width(), qMin(current.width(), qMax(right - topLeft.x(), minimum.width()))),
                        qMax(minimum.height(), qMin(current.height(), qMax(bottom - topLeft.y(), minimum.height()))));
    if (fitted != current)  // QSizeF compares fuzzily
        resize(fitted);

    const qreal sw = size().width();
    const qreal sh = size().height();
    qreal x = qMax(topLeft.x(), left);
    if (x + sw > right)
        x = qMax(right - sw, left);
    if (sw >= usableWidth)
        x = left;
    qreal y = qMax(topLeft.y(), top);
    if (y + sh > bottom)
        y = qMax(bottom - sh, top);
    if (sh >= usableHeight)
        y = top;
    const QPointF target(x, y);
    // pos() is relative to the parent, and controls are children of the window: with the window at
    // (10, 10), a scene target of (110, 60) becomes (100, 50).
    setPos(parentItem() ? parentItem()->mapFromScene(target) : target);
}

// The square is centred on the handle's point, so half of it lies outside the item: handle 5 of a
// 100 x 30 item covers (96.5, 26.5) to (103.5, 33.5).
QRectF NQWinComponentWidget::handleRect(int handle) const
{
    if (handle < 1 || handle > 8)
        return QRectF(0, 0, 0, 0);
    const HandleRow &row = kHandles[handle - 1];
    const QPointF point(row.fx * size().width(), row.fy * size().height());
    return QRectF(point.x() - 3.5, point.y() - 3.5, 7, 7);
}

// The first match wins, so where handles of a small control overlap, the lower number is taken;
// for the window kWindowHandles sets the order. An unselected item has no handles, and a press on
// it counts as a press on the body.
int NQWinComponentWidget::handleAt(const QPointF &point) const
{
    if (!m_selected)
        return 0;
    if (isWindowItem()) {
        for (int handle : kWindowHandles) {
            if (handleRect(handle).contains(point))
                return handle;
        }
        return 0;
    }
    for (int handle = 1; handle <= 8; ++handle) {
        if (handleRect(handle).contains(point))
            return handle;
    }
    return 0;
}

// The position is taken in the scene, whereas the canvas's componentToJson stores it relative to
// the parent, so the two aren't interchangeable for a control inside the window. "_nqwin_type"
// goes into the record's copy and leaves m_properties untouched.
NQ::DesignComponent NQWinComponentWidget::toDesignComponent() const
{
    NQ::DesignComponent record;
    record.id = m_id;
    record.originalName = m_originalName;
    record.type = NQ::nqwinComponentType(m_kind);
    record.properties = m_properties;
    record.properties.insert(QStringLiteral("_nqwin_type"), int(m_kind));
    record.eventHandlers = m_eventHandlers;
    const QPointF position = scenePos();
    record.x = qRound(position.x());
    record.y = qRound(position.y());
    record.width = qRound(size().width());
    record.height = qRound(size().height());
    record.selected = m_selected;
    record.locked = m_locked;
    return record;
}

// Has to allow for what paint draws outside the body: handles reach 3.5 beyond the edge plus half
// their outline, and the 32.5 at the top leaves height for the name badge. An unselected control
// gets no margin, so its paintContent has to stay within its size.
QRectF NQWinComponentWidget::boundingRect() const
{
    const QRectF body(QPointF(0, 0), size());
    if (isWindowItem())
        return m_selected ? body.adjusted(-9.5, -9.5, 9.5, 9.5) : body.adjusted(-5, -5, 5, 5);
    if (!m_selected)
        return body;
    return body.adjusted(-6.5, -32.5, 6.5, 6.5);
}

void NQWinComponentWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!painter)
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    paintContent(painter);
    if (!m_selected)
        return;
    paintSelection(painter);
    if (isWindowItem() || m_id.isEmpty())
        return;

    QFont font(QStringLiteral("Microsoft YaHei UI"));
    font.setPointSizeF(7);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    const QString text = m_locked ? QStringLiteral("🔒 ") + m_id : m_id;
    const QFontMetricsF metrics(font);
    const qreal badgeHeight = metrics.height() + 4;
    const QRectF badge(0, -badgeHeight - 2, metrics.horizontalAdvance(text) + 8, badgeHeight);
    painter->setPen(Qt::NoPen);
    painter->setBrush(DarkStyle::colour(m_locked ? "lockedBadge" : "selectionBadge"));
    painter->drawRoundedRect(badge, 3, 3);
    painter->setFont(font);
    painter->setPen(Qt::white);
    painter->setBrush(Qt::NoBrush);
    painter->drawText(badge, Qt::AlignCenter, text);
}

// Handles come from handleRect, which handleAt also tests, so the drawn squares and the ones that
// can be grabbed coincide.
void NQWinComponentWidget::paintSelection(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    const qreal w = size().width();
    const qreal h = size().height();
    QPen frame(DarkStyle::colour("selectionFrame"), 1.5, Qt::DashLine);
    painter->setPen(frame);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(0.5, 0.5, w - 1, h - 1));

    painter->setPen(QPen(Qt::white, 1));
    painter->setBrush(DarkStyle::colour("selectionFrame"));
    if (isWindowItem()) {
        for (int handle : kWindowPaintOrder)
            painter->drawRoundedRect(handleRect(handle), 2, 2);
        return;
    }
    for (int handle = 1; handle <= 8; ++handle)
        painter->drawRoundedRect(handleRect(handle), 2, 2);
}

void NQWinComponentWidget::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    m_hovered = true;
    update();
    QGraphicsWidget::hoverEnterEvent(event);
}

void NQWinComponentWidget::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (m_selected && !m_locked) {
        const int handle = handleAt(event->pos());
        if (handle != 0)
            shape = kHandles[handle - 1].cursor;
        else if (!isWindowItem())
            shape = Qt::SizeAllCursor;
    }
    setCursor(shape);
    QGraphicsWidget::hoverMoveEvent(event);
}

// m_moving and m_resizing are left alone, so leaving the item doesn't end a drag; the release
// does.
void NQWinComponentWidget::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    m_hovered = false;
    m_pressed = false;
    setCursor(Qt::ArrowCursor);
    update();
    QGraphicsWidget::hoverLeaveEvent(event);
}

// Accepting the event makes the item the mouse grabber, so the moves and the release that follow
// come here. Other buttons and locked items go to the base class and start no drag.
void NQWinComponentWidget::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_locked) {
        QGraphicsWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    update();
    const int handle = handleAt(event->pos());
    if (handle != 0) {
        m_activeHandle = handle;
        m_resizing = true;
        m_resizeStartSize = size();
        m_resizeStartPos = pos();
    } else {
        m_moving = true;
    }
    // During a resize this stays the press point; during a move it is advanced at each step.
    m_lastScenePos = event->scenePos();
    m_editStartPos = pos();
    m_editStartSize = size();
    event->accept();
}

// A resize is worked out from the size and position at the press plus the total drag, so clamping
// in one step doesn't carry into the next; a move adds the distance since the last event. From 100
// x 30, handle 5 dragged by (20, 10) gives 120 x 40.
void NQWinComponentWidget::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_resizing && m_activeHandle >= 1 && m_activeHandle <= 8) {
        const QPointF delta = event->scenePos() - m_lastScenePos;
        const ResizeRow &row = kResize[m_activeHandle - 1];
        const QSizeF minimum = minimumItemSize();
        const qreal width = qMax(m_resizeStartSize.width() + row.dw * delta.x(), minimum.width());
        const qreal height = qMax(m_resizeStartSize.height() + row.dh * delta.y(), minimum.height());
        const QPointF position(m_resizeStartPos.x() + (row.movesX ? delta.x() : 0),
                               m_resizeStartPos.y() + (row.movesY ? delta.y() : 0));
        setPos(position);
        resize(width, height);
        m_properties.insert(QStringLiteral("width"), qRound(width));
        m_properties.insert(QStringLiteral("height"), qRound(height));
        clampToScene();
        emit componentResized(this);
        event->accept();
        return;
    }
    if (m_moving) {
        // A press on the window's body starts a move like any other, but the window stays where it
        // is and the event is still consumed.
        if (!isWindowItem()) {
            setPos(pos() + (event->scenePos() - m_lastScenePos));
            m_lastScenePos = event->scenePos();
            clampToScene();
            emit componentMoved(this);
        }
        event->accept();
        return;
    }
    QGraphicsWidget::mouseMoveEvent(event);
}

// One drag becomes one undo step, because only the release emits geometryEditCommitted, with the
// geometry from the press and the final one. A control's position snaps after a resize as well as
// a move, 47 going to 50 and 44 to 40, while its size isn't rounded. Clamping comes last and may
// take the item off the grid again.
void NQWinComponentWidget::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    const bool edited = m_moving || m_resizing;
    const bool wasPressed = m_pressed;
    m_moving = false;
    m_resizing = false;
    m_activeHandle = 0;
    m_pressed = false;
    if (wasPressed)
        update();
    if (edited) {
        // The grid of a dragged control is fixed at 10, whatever the canvas's grid setting.
        if (!isWindowItem())
            setPos(qRound(pos().x() / 10.0) * 10.0, qRound(pos().y() / 10.0) * 10.0);
        clampToScene();
        const QPointF newPos = pos();
        const QSizeF newSize = size();
        // Both comparisons are fuzzy.
        if (newPos != m_editStartPos || newSize != m_editStartSize)
            emit geometryEditCommitted(this, m_editStartPos, m_editStartSize, newPos, newSize);
    }
    QGraphicsWidget::mouseReleaseEvent(event);
}

// QGraphicsItem's default double-click handling calls mousePressEvent, so after the signal the
// press logic above runs too, and the next release ends it.
void NQWinComponentWidget::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    emit editEventRequested(this, QString::fromUtf8(nqwinKindInfo(m_kind).defaultEvent));
    QGraphicsWidget::mouseDoubleClickEvent(event);
}

// The fallback stands in for an absent key only: a stored invalid variant gives an empty text, and
// in intValue a stored text that isn't a number gives 0.
QString NQWinComponentWidget::textValue(const char *key, const QString &fallback) const
{
    const auto it = m_properties.constFind(QString::fromUtf8(key));
    return it == m_properties.constEnd() ? fallback : it.value().toString();
}

int NQWinComponentWidget::intValue(const char *key, int fallback) const
{
    const auto it = m_properties.constFind(QString::fromUtf8(key));
    return it == m_properties.constEnd() ? fallback : it.value().toInt();
}

bool NQWinComponentWidget::boolValue(const char *key, bool fallback) const
{
    const auto it = m_properties.constFind(QString::fromUtf8(key));
    return it == m_properties.constEnd() ? fallback : it.value().toBool();
}

QColor NQWinComponentWidget::validColor(const char *key, const QColor &fallback) const
{
    const QString text = textValue(key).trimmed();
    if (text.isEmpty())
        return fallback;
    const QColor colour(text);
    return colour.isValid() ? colour : fallback;
}
