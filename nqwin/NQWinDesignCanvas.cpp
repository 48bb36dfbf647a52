/*
 * Runs the design surface: it creates, places, selects, aligns, sizes and deletes items and keeps
 * the undo stack. m_components lists the live items and m_selection the chosen ones in order of
 * choice; controls are children of the window item, so their positions are relative to it. Pushing
 * a command runs its redo at once, and commands find items by instance id, so an item must be in
 * m_components before its command is pushed. Items become snapshots through componentToJson and
 * come back through componentFromJson with the same instance id.
 */
#include "NQWinDesignCanvas.h"

#include "DarkStyle.h"
#include "NQWinCommands.h"
#include "NQWinComponents.h"
#include "NQWinRecords.h"

#include <QGraphicsScene>
#include <QJsonArray>
#include <QUndoStack>

NQWinDesignCanvas::NQWinDesignCanvas(QWidget *parent)
    : QGraphicsView(parent), m_scene(new QGraphicsScene(this)), m_undoStack(new QUndoStack(this))
{
    registerNqwinFontSubstitutes();
    qRegisterMetaType<NQWinComponentWidget *>("NQWinComponentWidget*");
    setScene(m_scene);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setDragMode(QGraphicsView::NoDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setBackgroundBrush(DarkStyle::colour("canvasBackdrop"));
    m_scene->setSceneRect(-50, -50, 1800, 1200);

    // Adding the window pushes an undo command and marks the canvas modified, so both are reset: a
    // new canvas starts unmodified, and undo can't take its window away.
    addComponent(NQWin::Window, QPointF(10, 10), false);
    m_undoStack->clear();
    m_modified = false;
}

NQWinDesignCanvas::~NQWinDesignCanvas() = default;

void NQWinDesignCanvas::setModified(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit modificationChanged(modified);
}

void NQWinDesignCanvas::markModified()
{
    setModified(true);
}

NQWinComponentWidget *NQWinDesignCanvas::findComponentById(const QString &instanceId) const
{
    if (instanceId.isEmpty())
        return nullptr;
    for (NQWinComponentWidget *item : m_components) {
        if (item->instanceId() == instanceId)
            return item;
    }
    return nullptr;
}

// Call this once for each new item, since a second connection would push two geometry commands for
// one drag. Moves during a drag only mark the canvas; the undo step comes with
// geometryEditCommitted.
void NQWinDesignCanvas::connectComponent(NQWinComponentWidget *item)
{
    if (!item)
        return;
    connect(item, &NQWinComponentWidget::componentMoved, this, &NQWinDesignCanvas::markModified, Qt::DirectConnection);
    connect(item, &NQWinComponentWidget::componentResized, this, &NQWinDesignCanvas::markModified, Qt::DirectConnection);
    connect(item, &NQWinComponentWidget::editEventRequested, this, &NQWinDesignCanvas::editEventRequested,
            Qt::DirectConnection);
    connect(item, &NQWinComponentWidget::geometryEditCommitted, this, &NQWinDesignCanvas::onComponentGeometryCommitted,
            Qt::DirectConnection);
}

// The counter holds the last number given, so with 2 stored the next name ends in 3. Deleting an
// item doesn't lower it. Only the first window gets the fixed name; a second would be the type
// word and 2.
QString NQWinDesignCanvas::nextComponentName(int kind)
{
    const int n = m_nameCounters.value(kind, 0);
    m_nameCounters.insert(kind, n + 1);
    if (kind == NQWin::Window && n == 0)
        return QStringLiteral("主窗口");
    return NQWinComponentWidget::typeDisplayName(kind) + QString::number(n + 1);
}

// Sets each counter to the highest number found in the three names of the items present: the type
// word followed by 3 and by 7 gives 7, so the next new name ends in 8. A suffix that isn't a
// positive number doesn't count. Numbers above the highest one present become free again, and a
// kind without items starts at 1.
void NQWinDesignCanvas::rebuildNameCounters()
{
    m_nameCounters.clear();
    for (NQWinComponentWidget *item : qAsConst(m_components)) {
        const int kind = item->kind();
        int highest = m_nameCounters.value(kind, 0);
        const QString word = NQWinComponentWidget::typeDisplayName(kind);
        const QString names[] = {item->id(), item->originalName(), item->componentProperty(QStringLiteral("name")).toString()};
        for (const QString &name : names) {
            if (name.isEmpty())
                continue;
            if (kind == NQWin::Window) {
                if (name == QStringLiteral("主窗口"))
                    highest = qMax(highest, 1);
                continue;
            }
            if (!name.startsWith(word))
                continue;
            bool ok = false;
            const int number = name.mid(word.size()).toInt(&ok, 10);
            if (ok && number > 0)
                highest = qMax(highest, number);
        }
        m_nameCounters.insert(kind, highest);
    }
}

// With a grid of 10, (47, 44) becomes (50, 40). The size test also keeps the division from meeting
// zero.
QPointF NQWinDesignCanvas::snapped(QPointF point) const
{
    if (!m_snapToGrid || m_gridSize <= 0)
        return point;
    return QPointF(qRound(point.x() / m_gridSize) * m_gridSize, qRound(point.y() / m_gridSize) * m_gridSize);
}

// The parent is set before the position, because setPos is relative to the parent. Only without a
// window does a control become a top-level item with scene coordinates. The first window placed
// becomes m_windowItem.
void NQWinDesignCanvas::placeItem(NQWinComponentWidget *item, QPointF position)
{
    if (item->kind() != NQWin::Window && m_windowItem) {
        item->setParentItem(m_windowItem);
        item->setPos(position);
        return;
    }
    m_scene->addItem(item);
    item->setPos(position);
    if (item->kind() == NQWin::Window && !m_windowItem)
        m_windowItem = item;
}

// The item is named, placed and listed before the push, because the push runs the command's redo,
// which leaves an item alone when its instance id is found; otherwise a second copy would be made.
// The snapshot is taken at that point too, so a later redo brings back the final name and
// position.
NQWinComponentWidget *NQWinDesignCanvas::addComponent(int kind, QPointF point, bool pointIsLocal)
{
    NQWinComponentWidget *item = createNqwinComponent(kind);
    if (!item)
        return nullptr;
    const QString name = nextComponentName(kind);
    item->setId(name);
    item->setOriginalName(name);
    if (kind == NQWin::Button || kind == NQWin::Label || kind == NQWin::CheckBox || kind == NQWin::RadioButton)
        item->setComponentProperty(QStringLiteral("text"), name);
    // A scene point is snapped in scene coordinates and then mapped: with a grid of 10 and the
    // window at (10, 10), (52, 47) becomes (50, 50) and then (40, 40) in the window.
    point = snapped(point);
    if (kind != NQWin::Window && m_windowItem && !pointIsLocal)
        point = m_windowItem->mapFromScene(point);
    placeItem(item, point);
    m_components.append(item);
    connectComponent(item);
    m_undoStack->push(new NQWinAddComponentCommand(this, componentToJson(item), item->instanceId()));
    markModified();
    emit componentAdded(item);
    return item;
}

// The snapshot has to be complete before the push, whose redo takes the item away; undo rebuilds
// the item from it.
void NQWinDesignCanvas::removeComponent(NQWinComponentWidget *item)
{
    if (!item || item->kind() == NQWin::Window)
        return;
    m_undoStack->push(new NQWinRemoveComponentCommand(this, componentToJson(item), item->instanceId()));
}

// Takes the item away without pushing an undo step. It leaves both lists before the signals go
// out, so listeners don't meet it there, and deleteLater keeps the object valid for handlers still
// running on it.
void NQWinDesignCanvas::deleteComponentItem(NQWinComponentWidget *item)
{
    if (!item || item->kind() == NQWin::Window)
        return;
    const QString id = item->id();
    m_components.removeAll(item);
    m_selection.removeAll(item);
    if (item->scene() == m_scene)
        m_scene->removeItem(item);
    item->deleteLater();
    markModified();
    emit componentRemoved(id);
    emit selectionChanged();
}

// Works from a copy because removals edit m_selection. Locked controls are removed too, unlike in
// the align and size operations, and each removal is its own undo step.
void NQWinDesignCanvas::deleteSelected()
{
    QList<NQWinComponentWidget *> doomed;
    for (NQWinComponentWidget *item : qAsConst(m_selection)) {
        if (item->kind() != NQWin::Window)
            doomed.append(item);
    }
    for (NQWinComponentWidget *item : qAsConst(doomed))
        removeComponent(item);
}

// The undo stack goes first, so no command outlives the items it refers to. Afterwards there is no
// window either, and controls placed before a new one would sit directly in the scene. No
// componentRemoved or selectionChanged is sent, and the modified flag keeps its value.
void NQWinDesignCanvas::clear()
{
    m_undoStack->clear();
    m_selection.clear();
    for (NQWinComponentWidget *item : qAsConst(m_components)) {
        // Children leave with their window: take each out of the scene on its own first.
        if (item->scene() == m_scene)
            m_scene->removeItem(item);
        item->setParentItem(nullptr);
        item->deleteLater();
    }
    m_components.clear();
    m_windowItem = nullptr;
    m_nameCounters.clear();
    m_keptEntries = QJsonArray();
}

// Tries 50 places along a diagonal, 20 apart, in window coordinates. With one control of 100 x 30
// at (20, 58), the places (20, 58) and (40, 78) overlap it and (60, 98) is free, which a grid of
// 10 turns into (60, 100). When nothing is free, the first place is returned unsnapped.
QPointF NQWinDesignCanvas::findFreePosition(int kind) const
{
    const QSizeF trial = kind == NQWin::Window ? QSizeF(100, 32) : nqwinKindInfo(kind).initialSize;
    for (int a = 0; a < 1000; a += 20) {
        const QRectF candidate(QPointF(20 + a, 58 + a), trial);
        bool overlaps = false;
        for (NQWinComponentWidget *item : m_components) {
            if (item->kind() != NQWin::Window && candidate.intersects(QRectF(item->pos(), item->size()))) {
                overlaps = true;
                break;
            }
        }
        if (!overlaps)
            return snapped(candidate.topLeft());
    }
    return QPointF(20, 58);
}

// With additive set, an item selected again keeps its place in the list, which matters because
// sizeSelection takes the first eligible one as its model. Without additive, selectionChanged goes
// out twice, once from clearSelection.
void NQWinDesignCanvas::selectComponent(NQWinComponentWidget *item, bool additive)
{
    if (!item)
        return;
    if (!additive)
        clearSelection();
    if (!item->isSelected())
        item->setSelected(true);
    if (!m_selection.contains(item))
        m_selection.append(item);
    emit componentSelected(item);
    emit selectionChanged();
}

void NQWinDesignCanvas::clearSelection()
{
    const QList<NQWinComponentWidget *> previous = m_selection;
    for (NQWinComponentWidget *item : previous) {
        if (item->isSelected())
            item->setSelected(false);
        emit componentDeselected(item);
    }
    m_selection.clear();
    emit selectionChanged();
}

QList<NQWinComponentWidget *> NQWinDesignCanvas::selectedComponents() const
{
    QList<NQWinComponentWidget *> eligible;
    for (NQWinComponentWidget *item : m_selection) {
        if (item->kind() != NQWin::Window && !item->isLocked())
            eligible.append(item);
    }
    return eligible;
}

QRectF NQWinDesignCanvas::boundingRectOf(const QList<NQWinComponentWidget *> &items)
{
    QRectF united;
    for (NQWinComponentWidget *item : items)
        united = united.united(QRectF(item->pos(), item->size()));
    return united;
}

// Applies and clamps the geometry first, then records what really came out, so the command holds
// the clamped result. Sizes are compared rounded: going from 100 to 100.3 at the same position
// makes no undo step.
void NQWinDesignCanvas::setComponentGeometry(NQWinComponentWidget *item, QPointF position, QSizeF size)
{
    if (!item)
        return;
    const QPointF oldPos = item->pos();
    const QSizeF oldSize = item->size();
    item->setPos(position);
    item->resize(size);
    item->properties().insert(QStringLiteral("width"), qRound(item->size().width()));
    item->properties().insert(QStringLiteral("height"), qRound(item->size().height()));
    item->clampToScene();
    const QPointF newPos = item->pos();
    const QSizeF newSize = item->size();
    if (newPos == oldPos && qRound(newSize.width()) == qRound(oldSize.width())
        && qRound(newSize.height()) == qRound(oldSize.height()))
        return;
    m_undoStack->push(new NQWinGeometryCommand(this, item, oldPos, oldSize, newPos, newSize));
    markModified();
}

void NQWinDesignCanvas::onComponentGeometryCommitted(NQWinComponentWidget *comp, QPointF oldPos, QSizeF oldSize,
                                                     QPointF newPos, QSizeF newSize)
{
    if (comp)
        m_undoStack->push(new NQWinGeometryCommand(this, comp, oldPos, oldSize, newPos, newSize));
}

// The bounds are taken once, before anything moves, so the items are all placed against the same
// rectangle. The macro joins the single commands into one undo step.
void NQWinDesignCanvas::alignSelection(const QString &text,
                                       const std::function<QPointF(NQWinComponentWidget *, const QRectF &)> &place)
{
    const QList<NQWinComponentWidget *> eligible = selectedComponents();
    if (eligible.size() < 2)
        return;
    const QRectF bounds = boundingRectOf(eligible);
    m_undoStack->beginMacro(text);
    for (NQWinComponentWidget *item : eligible)
        setComponentGeometry(item, place(item, bounds), item->size());
    m_undoStack->endMacro();
}

void NQWinDesignCanvas::alignLeft()
{
    alignSelection(QStringLiteral("左对齐"), [](NQWinComponentWidget *item, const QRectF &b) {
        return QPointF(b.left(), item->pos().y());
    });
}

void NQWinDesignCanvas::alignRight()
{
    // With bounds starting at 10 and 120 wide, an item 50 wide goes to x 80; alignHCenter puts it
    // at 45.
    alignSelection(QStringLiteral("右对齐"), [](NQWinComponentWidget *item, const QRectF &b) {
        return QPointF(b.left() + b.width() - item->size().width(), item->pos().y());
    });
}

void NQWinDesignCanvas::alignHCenter()
{
    alignSelection(QStringLiteral("水平居中"), [](NQWinComponentWidget *item, const QRectF &b) {
        return QPointF(b.left() + b.width() / 2 - item->size().width() / 2, item->pos().y());
    });
}

void NQWinDesignCanvas::alignTop()
{
    alignSelection(QStringLiteral("顶对齐"), [](NQWinComponentWidget *item, const QRectF &b) {
        return QPointF(item->pos().x(), b.top());
    });
}

void NQWinDesignCanvas::alignBottom()
{
    alignSelection(QStringLiteral("底对齐"), [](NQWinComponentWidget *item, const QRectF &b) {
        return QPointF(item->pos().x(), b.top() + b.height() - item->size().height());
    });
}

void NQWinDesignCanvas::alignVCenter()
{
    alignSelection(QStringLiteral("垂直居中"), [](NQWinComponentWidget *item, const QRectF &b) {
        return QPointF(item->pos().x(), b.top() + b.height() / 2 - item->size().height() / 2);
    });
}

// The first eligible item in selection order is the model. Clamping inside setComponentGeometry
// may leave an item larger than the model, when its kind's minimum is larger, or smaller at the
// scene's edge.
void NQWinDesignCanvas::sizeSelection(const QString &text, bool width, bool height)
{
    const QList<NQWinComponentWidget *> eligible = selectedComponents();
    if (eligible.size() < 2)
        return;
    const QSizeF reference = eligible.first()->size();
    if ((width && reference.width() < 1) || (height && reference.height() < 1))
        return;
    m_undoStack->beginMacro(text);
    for (NQWinComponentWidget *item : eligible) {
        const QSizeF size(width ? reference.width() : item->size().width(),
                          height ? reference.height() : item->size().height());
        setComponentGeometry(item, item->pos(), size);
    }
    m_undoStack->endMacro();
}

void NQWinDesignCanvas::sameWidth()
{
    sizeSelection(QStringLiteral("同宽"), true, false);
}

void NQWinDesignCanvas::sameHeight()
{
    sizeSelection(QStringLiteral("同高"), false, true);
}

void NQWinDesignCanvas::sameSize()
{
    sizeSelection(QStringLiteral("同尺寸"), true, true);
}

// Pushes no undo command, and the blocker holds back propertyChanged. The id, the original name
// and the "name" property are set to the same text.
void NQWinDesignCanvas::setWindowName(const QString &name)
{
    if (!m_windowItem)
        return;
    m_windowItem->setId(name);
    m_windowItem->setOriginalName(name);
    const QSignalBlocker blocker(m_windowItem);
    m_windowItem->setComponentProperty(QStringLiteral("name"), name);
}

// Positions are relative to the parent and rounded, so a restored item may sit up to half a unit
// away. Selection isn't stored. Keys written here must match those read by itemFromEntry,
// finishItemFromEntry and componentFromJson.
QJsonObject NQWinDesignCanvas::componentToJson(NQWinComponentWidget *item) const
{
    QJsonObject snapshot;
    if (!item)
        return snapshot;
    snapshot.insert(QStringLiteral("id"), item->id());
    snapshot.insert(QStringLiteral("originalName"), item->originalName());
    snapshot.insert(QStringLiteral("_nqwin_instance"), item->instanceId());
    snapshot.insert(QStringLiteral("_nqwin_type"), int(item->kind()));
    snapshot.insert(QStringLiteral("x"), safeRound(item->pos().x()));
    snapshot.insert(QStringLiteral("y"), safeRound(item->pos().y()));
    snapshot.insert(QStringLiteral("width"), safeRound(item->size().width()));
    snapshot.insert(QStringLiteral("height"), safeRound(item->size().height()));
    snapshot.insert(QStringLiteral("z"), item->zValue());
    snapshot.insert(QStringLiteral("locked"), item->isLocked());
    QJsonObject properties;
    for (auto it = item->properties().cbegin(); it != item->properties().cend(); ++it)
        properties.insert(it.key(), variantToJsonValue(it.value()));
    snapshot.insert(QStringLiteral("properties"), properties);
    QJsonObject handlers;
    for (auto it = item->eventHandlers().cbegin(); it != item->eventHandlers().cend(); ++it)
        handlers.insert(it.key(), it.value());
    snapshot.insert(QStringLiteral("eventHandlers"), handlers);
    return snapshot;
}

// The constructor's defaults come first and the entry's properties overwrite them, so keys missing
// from the entry keep their default. The result is in no scene and no list yet; the caller has to
// place it.
NQWinComponentWidget *NQWinDesignCanvas::itemFromEntry(const QJsonObject &entry) const
{
    NQWinComponentWidget *item = createNqwinComponent(entry.value(QStringLiteral("_nqwin_type")).toInt(-1));
    if (!item)
        return nullptr;
    item->setId(entry.value(QStringLiteral("id")).toString());
    item->setOriginalName(entry.value(QStringLiteral("originalName")).toString());
    const QString instance = entry.value(QStringLiteral("_nqwin_instance")).toString();
    if (!instance.isEmpty())
        item->setInstanceId(instance);
    item->resize(NQ::nqwinWholeNumber(entry.value(QStringLiteral("width")), 100),
                 NQ::nqwinWholeNumber(entry.value(QStringLiteral("height")), 30));
    const QJsonObject properties = entry.value(QStringLiteral("properties")).toObject();
    for (auto it = properties.begin(); it != properties.end(); ++it)
        item->setComponentProperty(it.key(), it.value().toVariant());
    return item;
}

void NQWinDesignCanvas::finishItemFromEntry(NQWinComponentWidget *item, const QJsonObject &entry)
{
    // Without a z the constructor's value stands, -1000 for the window.
    if (entry.contains(QStringLiteral("z")))
        item->setZValue(entry.value(QStringLiteral("z")).toDouble());
    item->setLocked(entry.value(QStringLiteral("locked")).toBool());
    const QJsonObject handlers = entry.value(QStringLiteral("eventHandlers")).toObject();
    for (auto it = handlers.begin(); it != handlers.end(); ++it) {
        if (!it.key().isEmpty())
            item->eventHandlers().insert(it.key(), it.value().toString());
    }
    // The name the panel and the code know an item by is its id: an entry without an
    // originalName keeps it (the code is bound to it), and only an item with neither gets a
    // generated name.
    if (item->originalName().isEmpty()) {
        const QString name = item->id().isEmpty() ? nextComponentName(item->kind()) : item->id();
        item->setId(name);
        item->setOriginalName(name);
    }
}

// Placing comes before clamping, which does nothing for an item without a scene. The counters are
// rebuilt after the item joins the list, so that its number is counted. No undo command is pushed
// here, and the instance id from the snapshot lets earlier commands find the item again.
NQWinComponentWidget *NQWinDesignCanvas::componentFromJson(const QJsonObject &snapshot)
{
    NQWinComponentWidget *item = itemFromEntry(snapshot);
    if (!item)
        return nullptr;
    placeItem(item, QPointF(snapshot.value(QStringLiteral("x")).toDouble(), snapshot.value(QStringLiteral("y")).toDouble()));
    finishItemFromEntry(item, snapshot);
    m_components.append(item);
    connectComponent(item);
    item->clampToScene();
    rebuildNameCounters();
    emit componentAdded(item);
    return item;
}

// The push runs the command's redo, so the new value is applied by the command itself. Equal
// values return early and leave no step that would change nothing.
void NQWinDesignCanvas::pushPropertyCommand(NQWinComponentWidget *item, const QString &key, const QVariant &oldValue,
                                            const QVariant &newValue)
{
    if (!item || !m_undoStack || oldValue == newValue)
        return;
    m_undoStack->push(new NQWinPropertyCommand(this, item, key, oldValue, newValue));
}
