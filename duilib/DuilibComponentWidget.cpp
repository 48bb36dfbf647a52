/*
 * Implements one canvas element: the mapping between tags and type numbers, attributes kept as
 * text, and mouse handling that turns drags into moves and resizes. A press decides by handle
 * which of the two it is and records the starting geometry, each move event works from that start,
 * and the release ends the drag and, after a resize, writes the size into the attributes.
 * Selection is not decided here: the element emits componentSelected and relies on its owner to
 * set the flag on which handles and cursors depend. Removal is likewise only requested by signal.
 */
#include "DuilibComponentWidget.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>

namespace {

// The element types, searched in this order; the empty tag ends the table.
const struct
{
    const char *tag;
    int type;
} tagTable[] = {
    {"Window", 0},    {"VerticalLayout", 1}, {"HorizontalLayout", 2}, {"TabLayout", 3}, {"TileLayout", 4},
    {"ChildLayout", 5}, {"Container", 6},  {"Button", 7},           {"Label", 8},     {"Text", 9},
    {"Edit", 10},     {"RichEdit", 11},      {"Progress", 12},        {"Slider", 13},   {"Combo", 14},
    {"Option", 15},   {"CheckBox", 16},      {"List", 17},            {"TreeView", 18}, {"ScrollBar", 19},
    {"Control", 20},  {"ActiveX", 21},       {"GifAnim", 22},         {"DateTime", 23}, {"", 0},
};

constexpr qreal HandleSize = 6;
constexpr qreal HandleMargin = 2;
// These lower bounds hold for drags in mouseMoveEvent only; the canvas still resizes hidden
// children to 0 by 0.
constexpr qreal MinimumWidth = 20;
constexpr qreal MinimumHeight = 10;

// The runner is a function-local static, so all elements share one and it is built on first use.
DuilibComponentWidget::MenuRunner &menuRunner()
{
    static DuilibComponentWidget::MenuRunner runner = [](QMenu &menu, const QPoint &screenPos) {
        return menu.exec(screenPos);
    };
    return runner;
}

} // namespace

// Only stores the parent link. The caller must also append the element to the parent's child list
// and set the graphics parent item, as the canvas does when it adds one.
DuilibComponentWidget::DuilibComponentWidget(int type, DuilibComponentWidget *parentElement)
    : m_type(type), m_parentElement(parentElement)
{
    setAcceptHoverEvents(true);
    // Qt's own moving and selecting stay off because the mouse handlers below and m_selected do
    // that work; with both active a drag would be applied twice.
    setFlag(ItemIsMovable, false);
    setFlag(ItemIsSelectable, false);
    setFlag(ItemSendsGeometryChanges, true);
    if (type == 0)
        resize(960, 640);
    else if (type <= LastContainerType)
        resize(200, 150);
    else
        resize(120, 30);
}

DuilibComponentWidget::~DuilibComponentWidget()
{
    // Children still attached as items die with this element after this body has run: they must
    // not reach back into a list that is going away.
    for (DuilibComponentWidget *child : qAsConst(m_children))
        child->m_parentElement = nullptr;
    // The link is already null when the parent itself is being destroyed, because its loop above
    // cleared it. Otherwise the parent would keep a dangling pointer in its list.
    if (m_parentElement)
        m_parentElement->m_children.removeAll(this);
}

// Case does not matter, so "verticallayout" gives 1. The loop must stop at the empty tag, whose
// type 0 would otherwise be mistaken for a Window.
int DuilibComponentWidget::typeFromTag(const QString &tag)
{
    for (const auto &row : tagTable) {
        if (!*row.tag)
            break;
        if (tag.compare(QLatin1String(row.tag), Qt::CaseInsensitive) == 0)
            return row.type;
    }
    return NoType;
}

// Any number without a row, NoType included, comes back as "Control".
QString DuilibComponentWidget::tagFromType(int type)
{
    for (const auto &row : tagTable) {
        if (!*row.tag)
            break;
        if (row.type == type)
            return QLatin1String(row.tag);
    }
    return QStringLiteral("Control");
}

QString DuilibComponentWidget::tagName() const
{
    return m_readTag.isEmpty() ? tagFromType(m_type) : m_readTag;
}

// Accepts six digits as RRGGBB and eight as AARRGGBB, after an optional "#" and then an optional
// "0x"; everything else gives an invalid QColor. For example "#80FF0000" is red 255 with alpha
// 128, while "#FF0000" is the same red, fully opaque.
QColor DuilibComponentWidget::parseColor(const QString &text)
{
    if (text.isEmpty())
        return QColor();
    QString digits = text;
    if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits.remove(0, 2);
    if (digits.size() != 8 && digits.size() != 6)
        return QColor();
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    // toUInt accepts a sign and surrounding blanks; a colour is hexadecimal digits only.
    for (const QChar c : digits) {
        const char latin = c.toLatin1();
        if (!((latin >= '0' && latin <= '9') || (latin >= 'a' && latin <= 'f') || (latin >= 'A' && latin <= 'F')))
            ok = false;
    }
    if (!ok)
        return QColor();
    if (digits.size() == 6)
        return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF, (value >> 24) & 0xFF);
}

QPainterPath DuilibComponentWidget::roundedRectPath(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius, Qt::AbsoluteSize);
    return path;
}

// Returns -1 for a missing value or one that is not wholly a number, such as "120px". The layout
// takes only values above zero as a fixed size, so -1 and 0 both leave the child flexible.
int DuilibComponentWidget::intAttribute(const QString &name) const
{
    bool ok = false;
    const int value = attribute(name).toInt(&ok, 10);
    return ok ? value : -1;
}

// Skips names that are no longer in the map and repeats in the recorded order. With the order b,
// a, b and the attributes a, b, c the result is b, a, c.
QStringList DuilibComponentWidget::attributeNames() const
{
    QStringList names;
    for (const QString &name : m_attributeOrder) {
        if (m_attributes.contains(name) && !names.contains(name))
            names.append(name);
    }
    for (auto it = m_attributes.constBegin(); it != m_attributes.constEnd(); ++it) {
        if (!m_attributeOrder.contains(it.key()))
            names.append(it.key());
    }
    return names;
}

void DuilibComponentWidget::setAttribute(const QString &name, const QString &value)
{
    // A shown value takes precedence in attribute(), so it has to go first or the new value would
    // stay hidden behind it. The signal comes last so that its receivers already read the new
    // value.
    m_shownAttributes.remove(name);
    m_attributes.insert(name, value);
    update();
    emit attributeChanged(this, name, value);
}

// An explicit "buttonstyle" wins, in lower case. Without one, the four caption button names imply
// "titlebar"; that comparison is case-sensitive.
QString DuilibComponentWidget::buttonStyle() const
{
    const QString style = attribute(QStringLiteral("buttonstyle"));
    if (!style.isEmpty())
        return style.toLower();
    static const QStringList captionButtons{QStringLiteral("closebtn"), QStringLiteral("minbtn"),
                                            QStringLiteral("maxbtn"), QStringLiteral("restorebtn")};
    return captionButtons.contains(elementName()) ? QStringLiteral("titlebar") : QString();
}

QRectF DuilibComponentWidget::boundingRect() const
{
    return QRectF(QPointF(0, 0), size());
}

// Ids run clockwise from 1 at the top left, and the 3 is half of HandleSize. All squares lie
// inside the bounding rectangle, where the item receives its mouse events. In a 120 by 30 element,
// handle 4 starts at (114, 12).
QRectF DuilibComponentWidget::handleRect(int id) const
{
    const QRectF r = boundingRect();
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    const QPointF corners[] = {{x, y},
                               {x + w / 2 - 3, y},
                               {x + w - HandleSize, y},
                               {x + w - HandleSize, y + h / 2 - 3},
                               {x + w - HandleSize, y + h - HandleSize},
                               {x + w / 2 - 3, y + h - HandleSize},
                               {x, y + h - HandleSize},
                               {x, y + h / 2 - 3}};
    if (id < 1 || id > 8)
        return QRectF();
    return QRectF(corners[id - 1], QSizeF(HandleSize, HandleSize));
}

// The margin widens each 6 by 6 square to 10 by 10 for hit testing. On small elements these
// squares overlap, and the lowest id wins.
int DuilibComponentWidget::handleAt(const QPointF &pos) const
{
    if (!m_selected)
        return 0;
    for (int id = 1; id <= 8; ++id) {
        if (handleRect(id).adjusted(-HandleMargin, -HandleMargin, HandleMargin, HandleMargin).contains(pos))
            return id;
    }
    return 0;
}

// Replaces the runner for all elements. It must hold a callable target, since calling an empty
// std::function throws.
void DuilibComponentWidget::setMenuRunner(MenuRunner runner)
{
    menuRunner() = std::move(runner);
}

void DuilibComponentWidget::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    const QString name = elementName();
    QMenu menu;
    QAction *remove = menu.addAction(QStringLiteral("删除"));
    remove->setEnabled(m_type != 0);
    menu.addSeparator();
    QAction *copyName = menu.addAction(QStringLiteral("复制名称: %1").arg(name));
    copyName->setEnabled(!name.isEmpty());
    QAction *chosen = menuRunner()(menu, event->screenPos());
    event->accept();
    // A dismissed menu gives a null action, which matches neither entry. The enabled checks matter
    // for a replaced runner, which could return an entry a user cannot click.
    if (chosen == copyName && copyName->isEnabled())
        QApplication::clipboard()->setText(name);
    else if (chosen == remove && remove->isEnabled())
        emit removeRequested(this);
}

void DuilibComponentWidget::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (m_selected && !m_locked) {
        switch (handleAt(event->pos())) {
        case 1:
        case 5:
            shape = Qt::SizeFDiagCursor;
            break;
        case 3:
        case 7:
            shape = Qt::SizeBDiagCursor;
            break;
        case 2:
        case 6:
            shape = Qt::SizeVerCursor;
            break;
        case 4:
        case 8:
            shape = Qt::SizeHorCursor;
            break;
        default:
            shape = m_type == 0 ? Qt::ArrowCursor : Qt::SizeAllCursor;
        }
    }
    setCursor(shape);
    QGraphicsWidget::hoverMoveEvent(event);
}

void DuilibComponentWidget::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // An ignored press is offered to the next item under the cursor, so a locked child lets its
    // parent take the press.
    if (event->button() != Qt::LeftButton || m_locked) {
        event->ignore();
        return;
    }
    const int handle = handleAt(event->pos());
    if (handle != 0) {
        m_resizeHandle = handle;
        m_resizing = true;
        m_dragStartPos = pos();
        m_dragStartScenePos = event->scenePos();
        m_resizeStartSize = size();
    } else {
        // Handles answer only on a selected element, so a press on one needs no new selection.
        // Every other press asks for it, and type 0 then stays put because it can be resized but
        // not moved.
        emit componentSelected(this);
        if (m_type != 0) {
            m_moving = true;
            m_dragStartPos = pos();
            m_dragStartScenePos = event->scenePos();
        }
    }
    event->accept();
}

void DuilibComponentWidget::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // The distance is measured from the press, not from the last event, so nothing accumulates
    // over a drag. Scene coordinates are used because the item's own coordinates shift while it
    // moves. Adding the difference to pos() assumes that no ancestor is scaled or rotated.
    const QPointF delta = event->scenePos() - m_dragStartScenePos;
    const qreal dx = delta.x(), dy = delta.y();
    const qreal x = m_dragStartPos.x(), y = m_dragStartPos.y();
    const qreal w = m_resizeStartSize.width(), h = m_resizeStartSize.height();
    if (m_resizing && m_resizeHandle != 0) {
        // New x, y, width, height by handle; the opposite edges stay where they were.
        const qreal rows[8][4] = {{x + dx, y + dy, w - dx, h - dy}, {x, y + dy, w, h - dy},
                                  {x, y + dy, w + dx, h - dy},      {x, y, w + dx, h},
                                  {x, y, w + dx, h + dy},           {x, y, w, h + dy},
                                  {x + dx, y, w - dx, h + dy},      {x + dx, y, w - dx, h}};
        // For a 120 by 30 element, dragging handle 3 by (10, -5) gives 130 by 35 and moves the top
        // up by 5.
        const qreal *row = rows[m_resizeHandle - 1];
        if (m_type != 0)
            setPos(row[0], row[1]);
        resize(qMax(row[2], MinimumWidth), qMax(row[3], MinimumHeight));
        emit componentResized(this);
        event->accept();
    } else if (m_moving) {
        setPos(x + dx, y + dy);
        emit componentMoved(this);
        event->accept();
    } else {
        event->ignore();
    }
}

void DuilibComponentWidget::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_resizing) {
        m_resizing = false;
        m_resizeHandle = 0;
        const QString width = QString::number(qRound(size().width()));
        const QString height = QString::number(qRound(size().height()));
        // Written without a signal: the drag has already reported the resize.
        if (m_type == 0) {
            m_attributes.insert(QStringLiteral("size"), width + QLatin1Char(',') + height);
        } else {
            // The dragged size replaces any shown size, which would otherwise still be what
            // attribute() returns and the layout uses. With both values written, the layout treats
            // the element as fixed in both directions.
            m_shownAttributes.remove(QStringLiteral("width"));
            m_shownAttributes.remove(QStringLiteral("height"));
            m_attributes.insert(QStringLiteral("width"), width);
            m_attributes.insert(QStringLiteral("height"), height);
        }
        event->accept();
    } else if (m_moving) {
        m_moving = false;
        event->accept();
    } else {
        event->ignore();
    }
}
