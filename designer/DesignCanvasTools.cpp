// The editing commands on the selection: the canvas's own clipboard, stacking, the lock toggle,
// the alignments and the same-size commands.
#include "DesignCanvas.h"

#include "DesignCanvasCommands.h"
#include "TabWidgetComponent.h"

#include <QGraphicsScene>
#include <QUndoStack>

#include <algorithm>

namespace {

// Windows are given z -1000 when dropped or pasted, while restack works from 0 upwards. Leaving
// them out keeps them behind their contents.
bool takesPartInStacking(const ComponentWidget *component)
{
    return component->componentType() != NQ::Window;
}

} // namespace

// Besides returning the list, this drops dead entries from m_selectedComponents itself. Callers
// get a copy, which they can walk even if the selection changes meanwhile.
QList<ComponentWidget *> DesignCanvas::liveSelection()
{
    m_selectedComponents.erase(std::remove_if(m_selectedComponents.begin(), m_selectedComponents.end(),
                                              [this](ComponentWidget *component) { return !isLive(component); }),
                               m_selectedComponents.end());
    return m_selectedComponents;
}

// ---- Clipboard ----

void DesignCanvas::copySelected()
{
    // Clearing comes first, so copying with nothing selected empties the clipboard. The entries
    // are records, not pointers to components, which is why cutSelected can delete the originals
    // right after copying.
    m_clipboard.clear();
    for (ComponentWidget *component : liveSelection())
        m_clipboard.append(component->toDesignComponent());
}

void DesignCanvas::cutSelected()
{
    copySelected();
    deleteSelected();
}

QString DesignCanvas::nextPasteId()
{
    // Ids must be free on this canvas and among otherWindowIds. The counter is never reset here:
    // if it stands at 4 and comp_5 is taken, the result is comp_6, and the next call starts at
    // comp_7.
    QSet<QString> used = otherWindowIds;
    for (ComponentWidget *component : qAsConst(m_components)) {
        if (isLive(component))
            used.insert(component->id());
    }
    QString id;
    do
        id = QStringLiteral("comp_%1").arg(++m_pasteCounter);
    while (used.contains(id));
    return id;
}

void DesignCanvas::paste()
{
    clearSelection();
    // The loop runs over a copy, and each record is copied again, so the shift by 20 doesn't build
    // up in the clipboard: a record at x 40 lands at 60 on every paste.
    const QList<NQ::DesignComponent> records = m_clipboard;
    for (NQ::DesignComponent record : records) {
        const QString id = nextPasteId();
        record.x += 20;
        record.y += 20;
        ComponentWidget *component = ComponentWidget::create(static_cast<NQ::ComponentType>(record.type));
        if (!component)
            continue;
        const bool window = component->componentType() == NQ::Window;
        component->setComponentId(id);
        component->setComponentName(id);
        component->setOriginalName(id);
        component->setPos(record.x, record.y);
        // A window's record height leaves out the title bar, so it is added back here.
        component->resize(record.width, window ? record.height + ComponentWidget::kTitleBarHeight : record.height);
        for (auto it = record.properties.constBegin(); it != record.properties.constEnd(); ++it) {
            const QString &key = it.key();
            // "name" would overwrite the fresh id, and "x" and "y" hold the place before the
            // shift. "text" isn't carried over either.
            if (key == QLatin1String("name") || key == QLatin1String("text") || key == QLatin1String("x")
                || key == QLatin1String("y"))
                continue;
            // A copied main window would be a second one that can never be removed.
            if (window && key == QLatin1String("isMainWindow")) {
                component->setComponentProperty(key, false);
                continue;
            }
            component->setComponentProperty(key, it.value());
        }
        if (window) {
            // Windows don't keep the shifted position but are placed like dropped ones.
            component->setPos(nextWindowPosition(nullptr));
            component->setZValue(-1000);
        }
        adopt(component);

        // The copy goes on the page the original was on, when that tab widget is here.
        if (component->properties().contains(NQ::parentTabWidgetKey())) {
            auto *tabWidget = qobject_cast<TabWidgetComponent *>(
                componentById(component->componentProperty(NQ::parentTabWidgetKey()).toString()));
            const int page = component->componentProperty(NQ::tabPageIndexKey()).toInt();
            // The page must still exist: index 2 in a widget with two tabs fails the test. The
            // copied keys are then reset to an empty id and -1, so the copy doesn't claim a page
            // it isn't on.
            if (!window && tabWidget && tabWidget != component && page >= 0 && page < tabWidget->tabCount()) {
                tabWidget->addComponentToTab(page, component);
            } else {
                component->setComponentProperty(NQ::parentTabWidgetKey(), QString());
                component->setComponentProperty(NQ::tabPageIndexKey(), -1);
            }
        }
        emit componentAdded(component);
        // Passing true adds to the selection cleared at the start, so all pasted components end up
        // selected together.
        selectComponent(component, true);
    }
    setModified(true);
}

// ---- Stacking and locking ----

void DesignCanvas::restack(qreal (*newZ)(qreal own, qreal top))
{
    // Finds the highest z among the live components that aren't windows, selected ones included,
    // then lets newZ compute each selected component's z from its own value and that top.
    qreal top = 0;
    bool any = false;
    for (ComponentWidget *component : qAsConst(m_components)) {
        if (!isLive(component) || !takesPartInStacking(component))
            continue;
        // The first component sets top directly, so negative values aren't hidden by the initial
        // 0. They are raised to 0 afterwards: z values of -3 and -1 give -1, then 0.
        top = any ? qMax(top, component->zValue()) : component->zValue();
        any = true;
    }
    if (!any || top < 0)
        top = 0;
    for (ComponentWidget *component : qAsConst(m_selectedComponents)) {
        if (isLive(component) && takesPartInStacking(component))
            component->setZValue(newZ(component->zValue(), top));
    }
    setModified(true);
}

void DesignCanvas::bringToFront()
{
    // With z values 0, 2 and 5, every selected component gets 6. Selected siblings thus share one
    // z, and the scene draws equals in insertion order.
    restack([](qreal, qreal top) { return top + 1; });
}

void DesignCanvas::bringForward()
{
    restack([](qreal own, qreal) { return own + 1; });
}

void DesignCanvas::sendBackward()
{
    // Stops at 0, so a component can't sink behind the windows.
    restack([](qreal own, qreal) { return qMax<qreal>(0, own - 1); });
}

void DesignCanvas::sendToBack()
{
    restack([](qreal, qreal) { return qreal(0); });
}

void DesignCanvas::toggleLockSelected()
{
    bool any = false;
    for (ComponentWidget *component : qAsConst(m_selectedComponents)) {
        if (!isLive(component))
            continue;
        // Each component flips its own flag, so a mixed selection stays mixed.
        component->setLocked(!component->locked());
        any = true;
    }
    // The locked flag is saved with the document.
    if (any)
        setModified(true);
}

// ---- Alignment and sizes ----

void DesignCanvas::align(qreal (*reference)(const QList<ComponentWidget *> &), QPointF (*place)(ComponentWidget *, qreal))
{
    // Pruning may still shrink the list after this test. A single survivor is aligned to its own
    // edge and doesn't move.
    if (m_selectedComponents.size() < 2)
        return;
    const QList<ComponentWidget *> selection = liveSelection();
    if (selection.isEmpty())
        return;
    // Computed once, before anything moves; otherwise each move would shift the target for the
    // next component. Windows count towards it although they aren't moved themselves.
    const qreal value = reference(selection);
    QMap<ComponentWidget *, QPointF> oldPositions, newPositions;
    for (ComponentWidget *component : selection) {
        // Windows stay where the canvas placed them.
        if (component->componentType() == NQ::Window)
            continue;
        oldPositions.insert(component, component->scenePos());
        component->setPos(place(component, value));
        newPositions.insert(component, component->scenePos());
    }
    // The stack takes ownership of the command and calls its redo at once, when the components
    // already stand at their new positions. Both maps hold scene positions.
    m_undoStack->push(new MoveComponentsCommand(this, oldPositions, newPositions));
    // The moves are saved: closing must not lose them.
    setModified(true);
}

namespace {

template <typename Value>
qreal extreme(const QList<ComponentWidget *> &selection, Value value, bool largest)
{
    // Needs a non-empty list, which align guarantees by returning early.
    qreal result = value(selection.first());
    for (ComponentWidget *component : selection)
        result = largest ? qMax(result, value(component)) : qMin(result, value(component));
    return result;
}

template <typename Value>
qreal mean(const QList<ComponentWidget *> &selection, Value value)
{
    qreal sum = 0;
    for (ComponentWidget *component : selection)
        sum += value(component);
    return sum / selection.size();
}

// Not "left" and "right": Qt declares QTextStream manipulators of those names at global scope.
qreal leftEdge(const ComponentWidget *c) { return c->pos().x(); }
// Like the other edge helpers, this reads pos(), which is relative to the component's parent item.
qreal top(const ComponentWidget *c) { return c->pos().y(); }
qreal rightEdge(const ComponentWidget *c) { return c->pos().x() + c->size().width(); }
qreal bottom(const ComponentWidget *c) { return c->pos().y() + c->size().height(); }
qreal hCentre(const ComponentWidget *c) { return c->pos().x() + c->size().width() / 2; }
qreal vCentre(const ComponentWidget *c) { return c->pos().y() + c->size().height() / 2; }

} // namespace

void DesignCanvas::alignLeft()
{
    align([](const QList<ComponentWidget *> &s) { return extreme(s, leftEdge, false); },
          [](ComponentWidget *c, qreal v) { return QPointF(v, c->pos().y()); });
}

void DesignCanvas::alignRight()
{
    // The target is the rightmost edge. With right edges at 120 and 200 it is 200, so a component
    // 50 wide moves to x 150.
    align([](const QList<ComponentWidget *> &s) { return extreme(s, rightEdge, true); },
          [](ComponentWidget *c, qreal v) { return QPointF(v - c->size().width(), c->pos().y()); });
}

void DesignCanvas::alignTop()
{
    align([](const QList<ComponentWidget *> &s) { return extreme(s, top, false); },
          [](ComponentWidget *c, qreal v) { return QPointF(c->pos().x(), v); });
}

void DesignCanvas::alignBottom()
{
    align([](const QList<ComponentWidget *> &s) { return extreme(s, bottom, true); },
          [](ComponentWidget *c, qreal v) { return QPointF(c->pos().x(), v - c->size().height()); });
}

void DesignCanvas::alignHCenter()
{
    // Centres are averaged, not taken from the selection's outer bounds: centres at 30 and 70 give
    // 50, and a component 40 wide then starts at x 30.
    align([](const QList<ComponentWidget *> &s) { return mean(s, hCentre); },
          [](ComponentWidget *c, qreal v) { return QPointF(v - c->size().width() / 2, c->pos().y()); });
}

void DesignCanvas::alignVCenter()
{
    align([](const QList<ComponentWidget *> &s) { return mean(s, vCentre); },
          [](ComponentWidget *c, qreal v) { return QPointF(c->pos().x(), v - c->size().height() / 2); });
}

void DesignCanvas::resizeSelection(bool width, bool height)
{
    if (m_selectedComponents.size() < 2)
        return;
    const QList<ComponentWidget *> selection = liveSelection();
    if (selection.isEmpty())
        return;
    // The first selected component sets the size, so the order of selection matters. If it is
    // 80x30 and another is 120x50, sameWidth makes the other 80x50 and sameSize makes it 80x30.
    const QSizeF reference = selection.first()->size();
    for (ComponentWidget *component : selection) {
        const QSizeF own = component->size();
        component->resize(width ? reference.width() : own.width(), height ? reference.height() : own.height());
    }
    setModified(true);
}

void DesignCanvas::sameWidth()
{
    resizeSelection(true, false);
}

void DesignCanvas::sameHeight()
{
    resizeSelection(false, true);
}

void DesignCanvas::sameSize()
{
    resizeSelection(true, true);
}
