/*
 * Implements the base item of the form designer, whose property map and graphics state are kept in
 * step from both sides. A property write goes through setComponentProperty into the map, then to
 * the item in onPropertyChanged. A drag or resize comes back through itemChange and setGeometry,
 * which write the map directly. Records are read from and applied to the same state. "x" and "y"
 * mean scene coordinates throughout, and a window's "height" leaves out its title bar, so code
 * that touches either must convert.
 */
#include "ComponentWidget.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QtMath>

// Shared by all components of the process, not kept per scene.
QMap<int, int> ComponentWidget::s_nameCounters;

namespace {

const char kImageFolderProperty[] = "nqdesignerImageFolder";

// The event a double-click on a component asks to edit; every kind not listed gets "单击".
struct DefaultEvent
{
    int type;
    const char *event;
};

const DefaultEvent kDefaultEvents[] = {
    {NQ::Window, "创建完毕"},
    {NQ::TabWidget, "选项卡切换"},
    {NQ::TextBox, "文本改变"},
    {NQ::TextArea, "文本改变"},
    {NQ::RichEdit, "文本改变"},
    {NQ::VirtualTextBox, "文本改变"},
    {NQ::CheckBox, "选中改变"},
    {NQ::RadioButton, "选中改变"},
    {NQ::ComboBox, "选择改变"},
    {NQ::ListBox, "选择改变"},
    {NQ::ProgressBar, "值改变"},
    {NQ::Slider, "值改变"},
    {16, "值改变"},
    {NQ::TreeView, "双击项目"},
    {NQ::ListView, "双击"},
};

const QColor kSelectionBlue(42, 130, 218);

} // namespace

ComponentWidget::ComponentWidget(NQ::ComponentType type, QGraphicsItem *parent)
    : QGraphicsWidget(nullptr), m_type(type)
{
    // Components always start at the top level; the canvas or a tab page adopts them later.
    Q_UNUSED(parent);
    // Without ItemSendsGeometryChanges Qt would not report moves to itemChange: "x" and "y" would
    // go stale during a drag, and the main window would not stay pinned.
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    // Sets the base defaults and takes the default name, so an item has an id from the start.
    ComponentWidget::initProperties();
}

void ComponentWidget::seedNameCounter(NQ::ComponentType type, const QString &name)
{
    const QString word = NQ::componentTypeWord(type);
    if (word == QStringLiteral("未知") || !name.startsWith(word))
        return;
    // The whole remainder must be a number: a name that is only the type word, or has letters
    // after the digits, fails here. A counter is only ever raised, so seeding 5 when it stands at
    // 12 leaves 12.
    bool ok = false;
    const int number = name.mid(word.size()).toInt(&ok, 10);
    if (ok && number > s_nameCounters.value(type, 0))
        s_nameCounters.insert(type, number);
}

// Leaves m_id alone and emits nothing, unlike a write of "name" through setComponentProperty.
void ComponentWidget::setComponentName(const QString &name)
{
    m_name = name;
    m_properties.insert(QStringLiteral("name"), name);
}

QString ComponentWidget::typeDisplayName() const
{
    return NQ::componentTypeWord(m_type);
}

QString ComponentWidget::generateDefaultName()
{
    // Each call uses up a number, whether or not the name is kept: with the counter at 12 the
    // result ends in 13 and the next one in 14. Names already in use are not looked up.
    const int number = s_nameCounters.value(m_type, 0) + 1;
    s_nameCounters.insert(m_type, number);
    return typeDisplayName() + QString::number(number);
}

QString ComponentWidget::defaultEventName() const
{
    for (const DefaultEvent &row : kDefaultEvents) {
        if (row.type == m_type)
            return QString::fromUtf8(row.event);
    }
    return QStringLiteral("单击");
}

QVariant ComponentWidget::componentProperty(const QString &key) const
{
    return m_properties.value(key);
}

void ComponentWidget::setComponentProperty(const QString &key, const QVariant &value)
{
    const bool isPosition = key == QLatin1String("x") || key == QLatin1String("y");
    // Stored before anything is applied, because onPropertyChanged reads the map for the new value
    // and its partner, such as the height that goes with a new width.
    m_properties.insert(key, value);
    if (isPosition && parentItem()) {
        // "x" and "y" hold scene coordinates, also for a child of a tab page or a layout.
        const qreal other = m_properties.value(key == QLatin1String("x") ? QStringLiteral("y") : QStringLiteral("x"), 0).toDouble();
        const QPointF scenePoint = key == QLatin1String("x") ? QPointF(value.toDouble(), other) : QPointF(other, value.toDouble());
        setPos(parentItem()->mapFromScene(scenePoint));
    }
    // A rename changes the id too, while m_originalName stays, so a record taken afterwards
    // carries both the new and the earlier name.
    if (key == QLatin1String("name") || key == QStringLiteral("名称")) {
        m_name = value.toString();
        m_id = m_name;
        // Records and files take the name from "name", so both keys must agree.
        m_properties.insert(QStringLiteral("name"), m_name);
    }
    // Applied before the signal, so listeners find the item already moved, resized or hidden. Both
    // happen even when the value equals the old one.
    onPropertyChanged(key, value);
    emit propertyChanged(key, value);
    if (scene())
        scene()->update();
    update();
}

// Keys without a branch apply nothing here; they can show only through the repaint that follows in
// setComponentProperty.
void ComponentWidget::onPropertyChanged(const QString &key, const QVariant &value)
{
    if (key == QLatin1String("width") || key == QLatin1String("height")) {
        const int width = m_properties.value(QStringLiteral("width")).toInt();
        const int height = m_properties.value(QStringLiteral("height")).toInt();
        // A window with a "height" of 300 becomes an item 330 high. The resize ends in
        // setGeometry, which takes the 30 off again, so the stored value remains 300.
        resize(width, isWindow() ? height + kTitleBarHeight : height);
    } else if (key == QLatin1String("x") || key == QLatin1String("y")) {
        if (isPinnedWindow()) {
            // The requested value is already in the map. An item that stands at (10, 10) gets no
            // change notice from setPos, so the map has to be put right by hand.
            setPos(10, 10);
            m_properties.insert(QStringLiteral("x"), 10);
            m_properties.insert(QStringLiteral("y"), 10);
        } else {
            const QPointF scenePoint(m_properties.value(QStringLiteral("x")).toInt(), m_properties.value(QStringLiteral("y")).toInt());
            setPos(parentItem() ? parentItem()->mapFromScene(scenePoint) : scenePoint);
        }
    } else if (key == QLatin1String("visible")) {
        setVisible(value.toBool());
    } else if (key == QLatin1String("enabled")) {
        setEnabled(value.toBool());
    } else if (key == QLatin1String("tooltip")) {
        setToolTip(value.toString());
    }
}

// Hides QGraphicsItem::setSelected, which is not virtual: a call through a QGraphicsItem pointer
// changes Qt's selection and not this flag.
void ComponentWidget::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    emit selectedChanged(selected);
    update();
    // The handles stick out by half their size.
    if (scene())
        scene()->update(mapRectToScene(boundingRect().adjusted(-5, -5, 5, 5)));
}

void ComponentWidget::setLocked(bool locked)
{
    if (locked == m_locked)
        return;
    m_locked = locked;
    // Stops dragging by mouse only; property writes and setPos still move a locked component.
    setFlag(ItemIsMovable, !locked);
    emit lockedChanged(locked);
    update();
}

NQ::DesignComponent ComponentWidget::toDesignComponent() const
{
    NQ::DesignComponent record;
    record.id = m_id;
    // The id falls back to the "name" property, then m_name, and last to the object's address in
    // hex, which differs between runs.
    if (record.id.isEmpty())
        record.id = m_properties.value(QStringLiteral("name")).toString();
    if (record.id.isEmpty())
        record.id = m_name;
    if (record.id.isEmpty())
        record.id = QStringLiteral("component_%1").arg(reinterpret_cast<quintptr>(this), 0, 16);
    record.originalName = m_originalName;
    record.type = m_type;
    record.properties = m_properties;
    if (!record.properties.contains(QStringLiteral("name")))
        record.properties.insert(QStringLiteral("name"), record.id);
    record.eventHandlers = m_eventHandlers;
    // Scene positions for every kind: a window on a tab page has a position relative to its tab
    // widget, which read back as a scene position would move it by the tab widget's place.
    const QPointF position = scenePos();
    // Positions are cut toward zero, so 40.9 gives 40 and -3.7 gives -3, whereas sizes are
    // rounded.
    record.x = static_cast<int>(position.x());
    record.y = static_cast<int>(position.y());
    record.width = qRound(size().width());
    record.height = qRound(size().height());
    // An item 330 high is recorded as 300. The floor of 1 covers an item no taller than its title
    // bar.
    if (isWindow())
        record.height = qMax(1, record.height - kTitleBarHeight);
    // The geometry properties say what the record says: a stored size the item could not take
    // (a width of 0 shows as 1) would otherwise come back changed on the next load.
    record.properties.insert(QStringLiteral("x"), record.x);
    record.properties.insert(QStringLiteral("y"), record.y);
    record.properties.insert(QStringLiteral("width"), record.width);
    record.properties.insert(QStringLiteral("height"), record.height);
    record.selected = m_selected;
    record.locked = m_locked;
    return record;
}

// Replaces the item's state with the record's without emitting propertyChanged. The kind cannot
// change, as m_type is const, so the record should be of the same kind. The record's selected flag
// is not taken over.
void ComponentWidget::applyDesignComponent(const NQ::DesignComponent &record)
{
    m_id = record.id;
    if (m_id.isEmpty()) {
        m_id = record.properties.contains(QStringLiteral("name")) ? record.properties.value(QStringLiteral("name")).toString()
                                                                   : generateDefaultName();
    }
    m_originalName = record.originalName;
    // The map is replaced, not merged: a default the record lacks is gone afterwards. This must
    // precede the isPinnedWindow test, which reads "isMainWindow" from the map.
    m_properties = record.properties;
    m_eventHandlers = record.eventHandlers;
    m_properties.insert(QStringLiteral("width"), record.width);
    m_properties.insert(QStringLiteral("height"), record.height);
    m_properties.insert(QStringLiteral("x"), record.x);
    m_properties.insert(QStringLiteral("y"), record.y);
    const bool window = record.type == NQ::Window;
    if (isPinnedWindow()) {
        setPos(10, 10);
        m_properties.insert(QStringLiteral("x"), 10);
        m_properties.insert(QStringLiteral("y"), 10);
    } else {
        // The record holds scene coordinates but setPos takes the parent's, so the record fits an
        // item that has no parent yet. setParentKeepingPlace can then move it into a holder
        // without shifting it.
        setPos(record.x, record.y);
    }
    // Sizes below 1 are raised to 1, and setGeometry writes the size actually taken back into the
    // map.
    resize(qMax(1, record.width), qMax(1, window ? record.height + kTitleBarHeight : record.height));
    m_locked = record.locked;
    // A locked component must not be dragged, also when it was loaded locked.
    setFlag(ItemIsMovable, !m_locked);
    if (m_properties.contains(QStringLiteral("visible")))
        setVisible(m_properties.value(QStringLiteral("visible")).toBool());
    if (m_properties.contains(QStringLiteral("enabled")))
        setEnabled(m_properties.value(QStringLiteral("enabled")).toBool());
    m_name = m_properties.contains(QStringLiteral("name")) ? m_properties.value(QStringLiteral("name")).toString() : m_id;
    update();
}

QRectF ComponentWidget::boundingRect() const
{
    return QRectF(QPointF(0, 0), size());
}

void ComponentWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(widget);
    // Each kind sets pens, fonts and hints freely; the frame and the overlay start afresh. Text
    // effects may reach past the edges, where the view would not repaint them.
    painter->save();
    painter->setClipRect(boundingRect(), Qt::IntersectClip);
    paintContent(painter, option);
    painter->restore();
    // Drawn after restore has lifted the clip, since half of each handle lies outside the item.
    if (m_selected)
        paintSelection(painter);
    if (m_locked)
        paintLockOverlay(painter);
}

void ComponentWidget::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option)
{
    Q_UNUSED(option);
    const QRectF r = boundingRect();
    painter->fillRect(r, QColor(240, 240, 240));
    painter->setPen(QPen(QColor(180, 180, 180), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(r.adjusted(0, 0, -1, -1));
}

void ComponentWidget::paintSelection(QPainter *painter)
{
    const QRectF r = boundingRect();
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    if (!isWindow()) {
        painter->setPen(QPen(QBrush(kSelectionBlue), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter->setBrush(Qt::NoBrush);
        // The pen is 2 wide and centred on its line, so an inset of 1 keeps the frame inside: on a
        // 100 wide item it covers 0 to 2 and 98 to 100.
        painter->drawRect(QRectF(x + 1, y + 1, w - 2, h - 2));
    }
    QList<QPointF> handles;
    // A window gets no handles on its top and left sides, where a resize would also shift its
    // position.
    if (isWindow()) {
        handles = {{x + w, y + h / 2}, {x + w, y + h}, {x + w / 2, y + h}};
    } else {
        handles = {{x, y},         {x + w / 2, y},     {x + w, y}, {x + w, y + h / 2},
                   {x + w, y + h}, {x + w / 2, y + h}, {x, y + h}, {x, y + h / 2}};
    }
    painter->setBrush(Qt::white);
    painter->setPen(QPen(kSelectionBlue, 1));
    for (const QPointF &point : handles)
        painter->drawRect(QRectF(point.x() - 4, point.y() - 4, 8, 8));
}

void ComponentWidget::paintLockOverlay(QPainter *painter)
{
    painter->setPen(Qt::NoPen);
    // With an alpha of 100 out of 255 the control still shows through the red.
    painter->fillRect(boundingRect(), QColor(255, 0, 0, 100));
}

void ComponentWidget::initProperties()
{
    m_properties.insert(QStringLiteral("x"), 0);
    m_properties.insert(QStringLiteral("y"), 0);
    m_properties.insert(QStringLiteral("width"), 100);
    m_properties.insert(QStringLiteral("height"), 30);
    m_properties.insert(QStringLiteral("visible"), true);
    m_properties.insert(QStringLiteral("enabled"), true);
    m_properties.insert(QStringLiteral("text"), QString());
    // On a window the setGeometry behind this call takes off the title bar and stores a "height"
    // of 0, so a window kind needs a size of its own.
    resize(100, 30);
    // The constructor runs this too, before a kind's own defaults: one name per component.
    if (m_id.isEmpty()) {
        const QString name = generateDefaultName();
        m_id = name;
        m_name = name;
        m_originalName = name;
    }
    m_properties.insert(QStringLiteral("name"), m_name);
}

void ComponentWidget::setGeometry(const QRectF &rect)
{
    const int oldWidth = m_properties.value(QStringLiteral("width")).toInt();
    const int oldHeight = m_properties.value(QStringLiteral("height")).toInt();
    QGraphicsWidget::setGeometry(rect);
    // Read from size() rather than rect, because Qt may have held the request to the item's
    // minimum or maximum size.
    const int width = static_cast<int>(size().width());
    int height = static_cast<int>(size().height());
    // A window's "height" is its client height, as in its record and in the generated program.
    if (isWindow())
        height = qMax(0, height - kTitleBarHeight);
    m_properties.insert(QStringLiteral("width"), width);
    m_properties.insert(QStringLiteral("height"), height);
    // Compared with the map, not with the item's former size. A width set through
    // setComponentProperty is stored before the resize, so it normally announces itself by
    // propertyChanged alone; a resize that bypasses the map emits resized.
    if (width != oldWidth || height != oldHeight)
        emit resized();
}

void ComponentWidget::setImageFolder(QGraphicsScene *scene, const QString &folder)
{
    if (scene)
        scene->setProperty(kImageFolderProperty, folder);
}

QString ComponentWidget::imageFolder() const
{
    // Empty when the item is in no scene, or when its scene was never given a folder.
    return scene() ? scene()->property(kImageFolderProperty).toString() : QString();
}

void ComponentWidget::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    Q_UNUSED(event);
    update();
}

void ComponentWidget::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    Q_UNUSED(event);
}

void ComponentWidget::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    Q_UNUSED(event);
    update();
}

void ComponentWidget::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsWidget::mousePressEvent(event);
}

void ComponentWidget::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // Qt's drag runs first, so "x" and "y" are up to date when moved is emitted. The signal
    // follows each move event, even if the pinned main window did not budge.
    QGraphicsWidget::mouseMoveEvent(event);
    if (!m_locked)
        emit moved();
}

void ComponentWidget::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsWidget::mouseReleaseEvent(event);
}

void ComponentWidget::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    emit editEventRequested(this, defaultEventName());
    QGraphicsWidget::mouseDoubleClickEvent(event);
}

QVariant ComponentWidget::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // For this notice Qt uses the returned value as the new position, so whatever place is asked
    // for, the main window lands on (10, 10).
    if (change == ItemPositionChange && isPinnedWindow())
        return QGraphicsWidget::itemChange(change, QPointF(10, 10));
    // A new parent changes the scene position even if pos() stays the same, so both notices
    // refresh the map.
    if (change == ItemPositionHasChanged || change == ItemParentHasChanged)
        storeScenePosition();
    return QGraphicsWidget::itemChange(change, value);
}

bool ComponentWidget::isPinnedWindow() const
{
    // A window without the "isMainWindow" property reads as false and moves freely.
    return isWindow() && m_properties.value(QStringLiteral("isMainWindow")).toBool();
}

void ComponentWidget::storeScenePosition()
{
    const QPointF position = scenePos();
    // Goes straight into the map: calling setComponentProperty here would move the item again and
    // lead back into itemChange.
    m_properties.insert(QStringLiteral("x"), position.x());
    m_properties.insert(QStringLiteral("y"), position.y());
    // Children keep their place in the parent, so their scene positions moved with it.
    const QList<QGraphicsItem *> children = childItems();
    // Qt sends children no position notice when their parent moves. With a parent at x 100 and a
    // child at 20 inside it, moving the parent to 110 must turn the child's stored 120 into 130.
    for (QGraphicsItem *child : children) {
        if (auto *component = qgraphicsitem_cast<ComponentWidget *>(child))
            component->storeScenePosition();
    }
}
