/*
 * Holds the components of a design in a graphics scene and handles adding, removing, selecting,
 * finding and placing them. A component joins through adopt(), which puts it in the scene and the
 * component list, gives it a numeric key and connects its signals; removeComponent() and
 * clearAll() undo all of that. The list, the two key maps and the selection list must therefore
 * change together. Lookups also test isLive(), so a component that has left the scene is not
 * handed out. Changes set the modified flag and are announced by signals, and a change that
 * affects flex layouts ends in applyFlexLayouts().
 */
#include "DesignCanvas.h"

#include "DesignCanvasCommands.h"
#include "TabWidgetComponent.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QRubberBand>
#include <QSet>
#include <QUndoStack>

#include <cmath>

namespace {

const QString kIsMainWindow = QStringLiteral("isMainWindow");
const QColor kBackground(45, 45, 45);
constexpr int kTitleBar = ComponentWidget::kTitleBarHeight;
// Width of the strip along a layout's edge where componentAt() picks the layout itself rather than
// what lies beneath it.
constexpr int kLayoutBorder = 5;

// The prefix of the default names of a kind; the window's first name is "主窗口".
struct NamePrefix
{
    int type;
    const char *prefix;
};

const NamePrefix kNamePrefixes[] = {
    {NQ::Window, "窗口"},           {NQ::GroupBox, "分组框"},         {NQ::TabWidget, "标签页"},
    {NQ::Panel, "面板"},            {NQ::Button, "按钮"},             {NQ::Label, "标签"},
    {NQ::TextBox, "文本框"},        {NQ::TextArea, "多行文本框"},     {NQ::RichEdit, "富文本框"},
    {NQ::VirtualTextBox, "超级文本框"}, {NQ::CheckBox, "复选框"},     {NQ::RadioButton, "单选按钮"},
    {NQ::ComboBox, "下拉框"},       {NQ::ListBox, "列表框"},          {NQ::ProgressBar, "进度条"},
    {NQ::Slider, "滑块"},           {NQ::TreeView, "树形视图"},       {NQ::ListView, "列表视图"},
    {NQ::HorizontalLayout, "水平布局"}, {NQ::VerticalLayout, "垂直布局"}, {NQ::GridLayout, "网格布局"},
    {NQ::HorizontalSpacer, "水平间距"}, {NQ::VerticalSpacer, "垂直间距"},
};

QString namePrefix(NQ::ComponentType type)
{
    for (const NamePrefix &row : kNamePrefixes) {
        if (row.type == type)
            return QString::fromUtf8(row.prefix);
    }
    // For a type without a row in the table.
    return QStringLiteral("组件");
}

// The number an id continues a prefix with, 0 when it does not.
int nameNumber(const QString &id, const QString &prefix)
{
    if (!id.startsWith(prefix))
        return 0;
    bool ok = false;
    // The whole rest must be a number. With the prefix "标签", "标签12" gives 12, while "标签页1" belongs
    // to another kind: its rest "页1" does not parse and gives 0.
    const int number = id.mid(prefix.size()).toInt(&ok, 10);
    return ok && number > 0 ? number : 0;
}

// A grid layout does not count as one here. Clicks inside a grid therefore stop at it, and
// removing it leaves its children on the canvas.
bool isLayoutContainer(const ComponentWidget *component)
{
    return component->componentType() == NQ::HorizontalLayout || component->componentType() == NQ::VerticalLayout;
}

} // namespace

// Accepts null. Both the type and the flag are needed, and whether the component is still in the
// scene is not checked.
bool DesignCanvas::isMainWindow(const ComponentWidget *component)
{
    return component && component->componentType() == NQ::Window
           && component->componentProperty(kIsMainWindow).toBool();
}

DesignCanvas::DesignCanvas(QWidget *parent) : QGraphicsView(parent)
{
    // The scene and the undo stack are children of the canvas, so Qt deletes them after the
    // destructor's body has run.
    m_scene = new QGraphicsScene(this);
    m_scene->setBackgroundBrush(kBackground);
    m_scene->setItemIndexMethod(QGraphicsScene::BspTreeIndex);
    setScene(m_scene);
    m_undoStack = new QUndoStack(this);

    setAcceptDrops(true);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setCacheMode(QGraphicsView::CacheNone);
    QGraphicsView::setDragMode(QGraphicsView::NoDrag);
    // Keeps a scene smaller than the view in its top left corner; Qt would centre it by default.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // Passes on selection changes made by the scene itself. It also fires during the canvas's own
    // setSelected() calls, so listeners can hear selectionChanged more than once for one action.
    connect(m_scene, &QGraphicsScene::selectionChanged, this, &DesignCanvas::selectionChanged);
}

DesignCanvas::~DesignCanvas()
{
    // The commands look their components up on this canvas: they go before the components do.
    m_undoStack->clear();
    // The scene, deleted after this canvas is gone, announces its selected components' removal:
    // nothing of it may reach the canvas then.
    m_scene->disconnect(this);
}

// Tells whether a component is in this canvas's scene. The pointer is followed, so it must be null
// or an object that still exists; deleteLater() keeps removed ones valid until control returns to
// the event loop.
bool DesignCanvas::isLive(ComponentWidget *component) const
{
    return component && component->scene() == m_scene;
}

ComponentWidget *DesignCanvas::mainWindowComponent() const
{
    for (ComponentWidget *component : m_components) {
        if (isLive(component) && isMainWindow(component))
            return component;
    }
    return nullptr;
}

// When two components share an id, the one added to the list first is found.
ComponentWidget *DesignCanvas::componentById(const QString &id) const
{
    for (ComponentWidget *component : m_components) {
        if (isLive(component) && component->id() == id)
            return component;
    }
    return nullptr;
}

// 0 stands for a component that is not registered, which is why setComponentKey() refuses it as a
// key.
quint64 DesignCanvas::componentKey(ComponentWidget *component) const
{
    return m_keyOf.value(component, 0);
}

ComponentWidget *DesignCanvas::componentForKey(quint64 key) const
{
    ComponentWidget *component = m_byKey.value(key, nullptr);
    return isLive(component) ? component : nullptr;
}

// Gives a registered component another key. The old entry goes first, or the old key would still
// lead to this component. The new key must not be in use by another component, since its entry in
// m_byKey would be replaced.
void DesignCanvas::setComponentKey(ComponentWidget *component, quint64 key)
{
    if (!component || key == 0 || !m_keyOf.contains(component))
        return;
    m_byKey.remove(m_keyOf.value(component));
    m_keyOf.insert(component, key);
    m_byKey.insert(key, component);
}

// Builds a name from the prefix of the type and the smallest free number, so gaps are filled: with
// "按钮1" and "按钮3" present the result is "按钮2". Ids in otherWindowIds count as taken as well.
QString DesignCanvas::uniqueComponentName(NQ::ComponentType type) const
{
    const QString prefix = namePrefix(type);
    const bool window = type == NQ::Window;
    QSet<int> used;
    const auto take = [&](const QString &id) {
        // "主窗口" does not start with the prefix "窗口", so it is entered by hand as number 1. The
        // window after it becomes "窗口2".
        if (window && id == QStringLiteral("主窗口"))
            used.insert(1);
        else if (const int number = nameNumber(id, prefix))
            used.insert(number);
    };
    for (ComponentWidget *component : m_components) {
        if (isLive(component) && component->componentType() == type)
            take(component->id());
    }
    for (const QString &id : otherWindowIds)
        take(id);
    int number = 1;
    while (used.contains(number))
        ++number;
    if (window && number == 1)
        return QStringLiteral("主窗口");
    return prefix + QString::number(number);
}

// Registers a component that is already set up. The signals are connected last, so properties and
// positions set before this call do not set the modified flag or emit componentMoved and
// componentResized.
void DesignCanvas::adopt(ComponentWidget *component)
{
    m_scene->addItem(component);
    m_components.append(component);
    // The counter goes up with each component and clearAll() does not reset it, so keys of removed
    // components are not handed out again.
    const quint64 key = m_nextKey++;
    m_keyOf.insert(component, key);
    m_byKey.insert(key, component);
    connect(component, &ComponentWidget::moved, this, &DesignCanvas::onComponentMoved);
    connect(component, &ComponentWidget::resized, this, &DesignCanvas::onComponentResized);
    connect(component, &ComponentWidget::editEventRequested, this, &DesignCanvas::editEventRequested);
    connect(component, &ComponentWidget::cutRequested, this, &DesignCanvas::onComponentCutRequested);
    connect(component, &ComponentWidget::copyRequested, this, &DesignCanvas::onComponentCopyRequested);
    connect(component, &ComponentWidget::deleteRequested, this, &DesignCanvas::onComponentDeleteRequested);
}

// Places a new window 20 pixels to the right of the rightmost one: a window at 10 that is 640 wide
// ends at 650, so the next goes to 670,10. Without a live window the answer is 10,10 and *first
// becomes true; first may be null.
QPointF DesignCanvas::nextWindowPosition(bool *first) const
{
    bool anyWindow = false;
    int right = 10;
    for (ComponentWidget *other : m_components) {
        if (!isLive(other) || other->componentType() != NQ::Window)
            continue;
        anyWindow = true;
        right = qMax(right, static_cast<int>(other->pos().x() + other->size().width()));
    }
    if (first)
        *first = !anyWindow;
    return anyWindow ? QPointF(right + 20, 10) : QPointF(10, 10);
}

// Creates a component of the given type at a view position and returns null when the type cannot
// be created. Name, size and position are settled before adopt(), so listeners first hear of it
// through componentAdded. Windows ignore viewPos and line up beside each other.
ComponentWidget *DesignCanvas::addComponent(int code, const QPoint &viewPos)
{
    const auto type = static_cast<NQ::ComponentType>(code);
    ComponentWidget *component = ComponentWidget::create(type);
    if (!component)
        return nullptr;
    const QString name = uniqueComponentName(type);
    component->setComponentId(name);
    component->setComponentName(name);
    component->setOriginalName(name);
    switch (type) {
    case NQ::Window:
        component->setComponentProperty(QStringLiteral("text"), name);
        // Main window status follows the name, which is "主窗口" just when number 1 was free.
        component->setComponentProperty(kIsMainWindow, name == QStringLiteral("主窗口"));
        break;
    case NQ::GroupBox:
    case NQ::Button:
    case NQ::Label:
    case NQ::CheckBox:
    case NQ::RadioButton:
        component->setComponentProperty(QStringLiteral("text"), name);
        break;
    default:
        break;
    }

    QPointF position;
    if (type == NQ::Window) {
        bool first = false;
        position = nextWindowPosition(&first);
        // The first window takes over the size set for the canvas; later ones keep their defaults.
        if (first) {
            component->setComponentProperty(QStringLiteral("width"), m_canvasWidth);
            component->setComponentProperty(QStringLiteral("height"), m_canvasHeight);
        }
        component->setPos(position);
    } else {
        const QPointF scenePoint = mapToScene(viewPos);
        position = QPointF(snap(scenePoint.x()), snap(scenePoint.y()));
        component->setPos(position);
        // Keeping the component inside the client area comes after snapping, so at an edge the
        // final position may lie off the grid.
        position = constrainPosition(component, position);
        component->setPos(position);
    }
    adopt(component);
    // The test uses the component's final top left corner, not the point where it was dropped.
    // Windows and tab widgets are not put into pages.
    if (type != NQ::Window && type != NQ::TabWidget) {
        if (TabWidgetComponent *tabWidget = tabWidgetAt(position))
            placeInCurrentTabPage(component, tabWidget);
    }
    setModified(true);
    emit componentAdded(component);
    // Listeners have been told of the component by now; the layout may still move or resize it.
    if (type != NQ::Window && isFlexLayoutEnabled())
        applyFlexLayouts();
    return component;
}

// Recreates a component from stored data. Unlike addComponent() it makes no new name, does not
// move the component into bounds, and neither sets the modified flag nor emits componentAdded, so
// that is left to the caller.
ComponentWidget *DesignCanvas::addComponentFromData(const NQ::DesignComponent &data)
{
    ComponentWidget *component = ComponentWidget::create(static_cast<NQ::ComponentType>(data.type));
    if (!component)
        return nullptr;
    component->applyDesignComponent(data);
    // Keeps windows beneath the other top level components, in whatever order the data arrives.
    if (component->componentType() == NQ::Window)
        component->setZValue(-1000);
    adopt(component);
    return component;
}

// Removes a component with everything that refers to it; the main window is refused without
// notice. With withUndo the work is done by a second call without it, and the change is recorded
// as one command, whatever children go along.
void DesignCanvas::removeComponent(ComponentWidget *component, bool withUndo)
{
    if (!component || isMainWindow(component))
        return;
    if (withUndo) {
        if (!isLive(component))
            return;
        // The command is built while the component is still in place and pushed after it has gone.
        // QUndoStack::push() calls redo() at once, so that first redo() meets a component that is
        // already removed.
        auto *command = new RemoveComponentCommand(this, component);
        removeComponent(component, false);
        m_undoStack->push(command);
        return;
    }
    const QString id = component->id();
    if (isLayoutContainer(component)) {
        // Works on a copy because the nested calls shorten m_components. A nested layout may
        // already have taken a later entry with it, which the isLive() test catches.
        const QList<ComponentWidget *> all = m_components;
        for (ComponentWidget *child : all) {
            if (!child || child == component)
                continue;
            if ((child->parentItem() == component
                 || child->componentProperty(NQ::parentLayoutKey()).toString() == id)
                && isLive(child))
                removeComponent(child, false);
        }
    }
    // Page children are child items of their tab widget and would go down with it: they stay on
    // the canvas, at the same scene positions.
    if (auto *removedTabs = qobject_cast<TabWidgetComponent *>(component)) {
        for (int page = 0; page < removedTabs->tabCount(); ++page) {
            for (ComponentWidget *child : removedTabs->tabComponents(page))
                takeOutOfTabWidget(child, removedTabs);
        }
    }
    // Takes the component out of the tab page that lists it, so no page keeps a pointer to it.
    for (ComponentWidget *other : qAsConst(m_components)) {
        if (auto *tabWidget = qobject_cast<TabWidgetComponent *>(other)) {
            if (isLive(tabWidget))
                tabWidget->takeComponentFromTab(component);
        }
    }
    // Frees components that still name this one as their layout, such as a grid's children. A
    // missing key reads as an empty string and would match an empty id, hence the extra contains()
    // test.
    for (ComponentWidget *other : qAsConst(m_components)) {
        if (!other || other == component
            || other->componentProperty(NQ::parentLayoutKey()).toString() != id
            || !other->properties().contains(NQ::parentLayoutKey()))
            continue;
        other->setComponentProperty(NQ::parentLayoutKey(), QVariant());
        if (other->parentItem() == component) {
            // The scene position is read before the parent changes, because pos() counts from the
            // parent. Setting it again afterwards keeps the component where it was.
            const QPointF scenePoint = other->scenePos();
            other->setParentItem(nullptr);
            other->setPos(scenePoint);
        }
    }
    // The canvas drops its own references before the item leaves the scene, since removing a
    // selected item makes the scene announce a selection change and listeners may then read these
    // lists.
    m_components.removeAll(component);
    m_selectedComponents.removeAll(component);
    m_dragStartScenePositions.remove(component);
    if (m_resizeTarget == component)
        m_resizeTarget = nullptr;
    m_byKey.remove(m_keyOf.take(component));
    component->setParentItem(nullptr);
    if (component->scene())
        component->scene()->removeItem(component);
    // The request may come from a signal of this very component, so it must outlive the current
    // call. Loops over copied lists depend on this too.
    component->deleteLater();
    setModified(true);
    emit componentRemoved(id);
}

// Goes through a copy, as removeComponent() shortens the selection. Each removal becomes its own
// undo step.
void DesignCanvas::deleteSelected()
{
    const QList<ComponentWidget *> selection = m_selectedComponents;
    for (ComponentWidget *component : selection) {
        // A layout removed earlier in this loop took its selected children with it.
        if (!isLive(component) || isMainWindow(component))
            continue;
        removeComponent(component, true);
    }
}

// Empties the canvas, main window included, and cannot be undone. No componentRemoved is emitted
// for the components.
void DesignCanvas::clearAll()
{
    // The history refers to the components about to go.
    m_undoStack->clear();
    m_selectedComponents.clear();
    emit selectionChanged();
    const QList<ComponentWidget *> all = m_components;
    m_components.clear();
    for (ComponentWidget *component : all) {
        if (!component)
            continue;
        // Freed from its parent so that each component is deleted on its own and not along with
        // the parent item.
        component->setParentItem(nullptr);
        if (component->scene())
            component->scene()->removeItem(component);
        component->deleteLater();
    }
    m_keyOf.clear();
    m_byKey.clear();
    m_dragStartScenePositions.clear();
    m_resizeTarget = nullptr;
    m_dragMode = DragNone;
    m_pasteCounter = 0;
    setModified(true);
}

// The scene may announce the change from within setSelected(), before the component is in
// m_selectedComponents. Callers therefore emit selectionChanged themselves afterwards.
void DesignCanvas::markSelected(ComponentWidget *component)
{
    component->setSelected(true);
    if (!m_selectedComponents.contains(component))
        m_selectedComponents.append(component);
}

// With addToSelection the call works as a toggle: a selected component is deselected. Without it
// the component becomes the sole selection, and if it was selected before, it is first reported as
// deselected.
void DesignCanvas::selectComponent(ComponentWidget *component, bool addToSelection)
{
    if (!component)
        return;
    if (addToSelection && m_selectedComponents.contains(component)) {
        component->setSelected(false);
        m_selectedComponents.removeAll(component);
        emit componentDeselected(component);
        emit selectionChanged();
        return;
    }
    if (!addToSelection)
        clearSelection();
    markSelected(component);
    emit componentSelected(component);
    emit selectionChanged();
}

void DesignCanvas::clearSelection()
{
    const QList<ComponentWidget *> selection = m_selectedComponents;
    for (ComponentWidget *component : selection) {
        if (!component)
            continue;
        component->setSelected(false);
        emit componentDeselected(component);
    }
    // The list is emptied after the loop, so handlers of componentDeselected still see the old
    // selection in it.
    m_selectedComponents.clear();
    emit selectionChanged();
}

void DesignCanvas::selectAll()
{
    for (ComponentWidget *component : qAsConst(m_components)) {
        if (isLive(component))
            markSelected(component);
    }
    emit selectionChanged();
}

// Finds the component under a view position, topmost first. A horizontal or vertical layout is
// passed over in its interior, so a component beneath it can be picked, and is returned if nothing
// but a window lies below.
ComponentWidget *DesignCanvas::componentAt(const QPoint &viewPos) const
{
    const QPointF scenePoint = mapToScene(viewPos);
    const QList<QGraphicsItem *> hits = m_scene->items(scenePoint, Qt::IntersectsItemShape, Qt::DescendingOrder);
    ComponentWidget *first = nullptr;
    for (QGraphicsItem *item : hits) {
        auto *component = qgraphicsitem_cast<ComponentWidget *>(item);
        if (!component)
            continue;
        // The empty interior of a layout is the layout's, not the window's below it.
        if (first && component->componentType() == NQ::Window)
            return first;
        if (!first)
            first = component;
        if (!isLayoutContainer(component))
            return component;
        // For a layout of 300 by 36 the interior runs from 5 to 295 across and from 5 to 31 down;
        // outside that the layout itself is hit.
        const QPointF local = component->mapFromScene(scenePoint);
        const QSizeF size = component->size();
        if (local.x() < kLayoutBorder || local.y() < kLayoutBorder || local.x() > size.width() - kLayoutBorder
            || local.y() > size.height() - kLayoutBorder)
            return component;
    }
    return first;
}

// Returns the edges a drag at this point would move, as combined Edge flags, or 0. The distances
// are in scene units, so the handles grow and shrink on screen with the zoom.
int DesignCanvas::resizeHandleAt(ComponentWidget *component, const QPoint &viewPos) const
{
    if (!component)
        return 0;
    const QPointF p = mapToScene(viewPos);
    const QRectF r = component->sceneBoundingRect();
    const qreal px = p.x(), py = p.y();
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    const qreal right = x + w, bottom = y + h;
    if (component->componentType() == NQ::Window) {
        // The corner is tested first because the two edge strips overlap it. For a window at 10,10
        // of 640 by 480 it covers 630 to 658 across and 470 to 498 down.
        if (px >= right - 20 && px <= right + 8 && py >= bottom - 20 && py <= bottom + 8)
            return EdgeRight | EdgeBottom;
        if (px >= right - 8 && px <= right + 8 && py >= y + kTitleBar && py <= bottom + 8)
            return EdgeRight;
        if (py >= bottom - 8 && py <= bottom + 8 && px >= x && px <= right + 8)
            return EdgeBottom;
        return 0;
    }
    struct Handle
    {
        int edges;
        QPointF centre;
    };
    const Handle handles[] = {
        {EdgeRight | EdgeBottom, {right, bottom}}, {EdgeRight, {right, y + h / 2}},
        {EdgeBottom, {x + w / 2, bottom}},         {EdgeLeft | EdgeTop, {x, y}},
        {EdgeRight | EdgeTop, {right, y}},         {EdgeLeft | EdgeBottom, {x, bottom}},
        {EdgeLeft, {x, y + h / 2}},                {EdgeTop, {x + w / 2, y}},
    };
    // Each handle is a square of 12 by 12 around its centre. On a small component they overlap,
    // and the first in the table wins, beginning with the bottom right corner.
    for (const Handle &handle : handles) {
        if (px >= handle.centre.x() - 6 && px <= handle.centre.x() + 6 && py >= handle.centre.y() - 6
            && py <= handle.centre.y() + 6)
            return handle.edges;
    }
    return 0;
}

void DesignCanvas::setZoom(double level)
{
    // NaN would not be caught by the comparisons of the clamp below.
    if (std::isnan(level))
        level = 0.1;
    level = qMax(0.1, qMin(level, 5.0));
    // Replaces the view's transform, so zoom levels do not multiply from call to call.
    setTransform(QTransform::fromScale(level, level));
    m_zoomLevel = level;
    emit zoomLevelChanged(level);
}

void DesignCanvas::setModified(bool modified)
{
    // Many operations set the flag again and again; listeners hear just real changes.
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit modificationChanged(modified);
}

// The height is that of the client area, without the title bar.
void DesignCanvas::setCanvasSize(int width, int height)
{
    m_canvasWidth = width;
    m_canvasHeight = height;
    setModified(true);
    if (ComponentWidget *window = mainWindowComponent()) {
        // A resized signal from the window would otherwise come back to onComponentResized()
        // between the two assignments. The previous blocking state is restored in case the signals
        // were already blocked.
        const bool blocked = window->blockSignals(true);
        window->setComponentProperty(QStringLiteral("width"), width);
        window->setComponentProperty(QStringLiteral("height"), height);
        window->blockSignals(blocked);
    }
}

void DesignCanvas::onSceneSelectionChanged()
{
    emit selectionChanged();
}

// Finds the component through sender(), so it works just as a slot; in a direct call sender() is
// null and nothing happens.
void DesignCanvas::onComponentMoved()
{
    auto *component = qobject_cast<ComponentWidget *>(sender());
    if (!isLive(component))
        return;
    setModified(true);
    emit componentMoved(component);
}

void DesignCanvas::onComponentResized()
{
    auto *component = qobject_cast<ComponentWidget *>(sender());
    // Laying out resizes components, and reacting to that here would start the layout again.
    if (!isLive(component) || m_applyingFlexLayout)
        return;
    setModified(true);
    if (isMainWindow(component) && component == mainWindowComponent()) {
        m_canvasWidth = qRound(component->size().width());
        // The item's height includes the title bar, so 480 gives a canvas height of 450. The
        // result stays at least 1.
        m_canvasHeight = qMax(1, qRound(component->size().height()) - kTitleBar);
        m_scene->update();
        viewport()->update();
    }
    emit componentResized(component);
    const bool window = component->componentType() == NQ::Window;
    if ((window && isFlexLayoutEnabled())
        || (isLayoutContainer(component) && component->componentProperty(QStringLiteral("flexLayout")).toBool()))
        applyFlexLayouts();
}

void DesignCanvas::onComponentCutRequested(ComponentWidget *component)
{
    if (!component)
        return;
    clearSelection();
    // The selection is empty by now, so adding to it cannot toggle the component off.
    selectComponent(component, true);
    cutSelected();
}

void DesignCanvas::onComponentCopyRequested(ComponentWidget *component)
{
    if (!component)
        return;
    clearSelection();
    selectComponent(component, true);
    copySelected();
}

// Removes the component that asked, whatever is selected, as an undoable step.
void DesignCanvas::onComponentDeleteRequested(ComponentWidget *component)
{
    if (component)
        removeComponent(component, true);
}

void DesignCanvas::drawBackground(QPainter *painter, const QRectF &rect)
{
    painter->fillRect(rect, kBackground);
}

// ---- Client area and tab pages ----

QRectF DesignCanvas::clientAreaRect() const
{
    if (!m_scene)
        return QRectF(0, 0, 800, 600);
    // A main window ends the search; without one, the last live window in the list is used.
    ComponentWidget *window = nullptr;
    for (ComponentWidget *component : m_components) {
        if (!isLive(component) || component->componentType() != NQ::Window)
            continue;
        window = component;
        if (isMainWindow(component))
            break;
    }
    if (!window)
        return m_scene->sceneRect();
    // A window at 10,10 of 640 by 480 gives a client area at 10,40 of 640 by 450.
    return window->sceneBoundingRect().adjusted(0, kTitleBar, 0, 0);
}

// Leaves 10 pixels around a window standing at 10,10. The 50 in height are two such margins and
// the title bar: a canvas of 640 by 450 gives 660 by 500.
QRectF DesignCanvas::designAreaRect() const
{
    return QRectF(0, 0, m_canvasWidth + 20, m_canvasHeight + 50);
}

// Returns the nearest allowed position in scene coordinates and does not move the component. In a
// client area at 10,40 of 640 by 450, a component of 100 by 30 proposed at 700,20 goes to 550,40.
// One larger than the area is held at its top left corner.
QPointF DesignCanvas::constrainPosition(ComponentWidget *component, const QPointF &proposed) const
{
    if (!component)
        return proposed;
    QRectF area = designAreaRect();
    if (component->componentType() != NQ::Window) {
        const QRectF client = clientAreaRect();
        // When the client area lies outside the design area there is nothing in common, and the
        // client area alone is the limit.
        area = client.intersected(area);
        if (area.width() <= 0 || area.height() <= 0)
            area = client;
    }
    const QRectF r = component->sceneBoundingRect();
    if (r.width() <= 0 || r.height() <= 0)
        return proposed;
    return QPointF(qMax(area.left(), qMin(proposed.x(), area.left() + area.width() - r.width())),
                   qMax(area.top(), qMin(proposed.y(), area.top() + area.height() - r.height())));
}

TabWidgetComponent *DesignCanvas::tabWidgetAt(const QPointF &scenePoint) const
{
    // Where tab widgets overlap, the first in the list wins, not the topmost.
    for (ComponentWidget *component : m_components) {
        auto *tabWidget = qobject_cast<TabWidgetComponent *>(component);
        if (!isLive(tabWidget))
            continue;
        const QRectF page = tabWidget->pageRect().translated(tabWidget->scenePos());
        // Edges count: QRectF::contains takes the right and bottom edges too.
        if (page.contains(scenePoint))
            return tabWidget;
    }
    return nullptr;
}

// Records the link on both sides: the page lists the component, and the component stores the tab
// widget's id and the page number. takeOutOfTabWidget() must undo both.
void DesignCanvas::placeInCurrentTabPage(ComponentWidget *component, TabWidgetComponent *tabWidget)
{
    if (!component || !tabWidget)
        return;
    const int page = tabWidget->currentIndex();
    tabWidget->addComponentToTab(page, component);
    component->setComponentProperty(QStringLiteral("_parentTabWidget"), tabWidget->id());
    component->setComponentProperty(QStringLiteral("_tabPageIndex"), page);
}

void DesignCanvas::takeOutOfTabWidget(ComponentWidget *component, TabWidgetComponent *tabWidget)
{
    if (!component || !tabWidget)
        return;
    // Read before the parent is removed, as pos() counts from the parent and would otherwise place
    // the component elsewhere.
    const QPointF scenePoint = component->scenePos();
    tabWidget->takeComponentFromTab(component);
    component->setParentItem(nullptr);
    component->setPos(scenePoint);
    // A component on a page that is not in front may be hidden and would stay so on the canvas.
    component->setVisible(true);
    component->setComponentProperty(QStringLiteral("_parentTabWidget"), QString());
    component->setComponentProperty(QStringLiteral("_tabPageIndex"), -1);
}

// Rounds to the nearest grid line: with a grid of 10, 47 becomes 50 and 44 becomes 40. The grid
// size must not be 0 while snapping is on.
qreal DesignCanvas::snap(qreal value) const
{
    return m_snapToGrid ? qRound(value / m_gridSize) * m_gridSize : value;
}
