// Flex layout on the canvas: the pass over the window and the layout components, the two commands
// that make the window a row or a column, dissolving a layout component and the overlay that
// marks the containers.
#include "DesignCanvas.h"

#include "FlexLayout.h"
#include "FlexSettings.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

const QString kFlexLayout = QStringLiteral("flexLayout");
const QColor kFlexBlue(100, 149, 237);

bool isLayoutKind(const ComponentWidget *component)
{
    return component->componentType() == NQ::HorizontalLayout || component->componentType() == NQ::VerticalLayout;
}

bool isFlexContainer(const ComponentWidget *component)
{
    return (isLayoutKind(component) || component->componentType() == NQ::Window)
           && component->componentProperty(kFlexLayout).toBool();
}

QRectF sceneRectOf(const ComponentWidget *component)
{
    return QRectF(component->scenePos(), component->size());
}

// A child's preferred size: at least 1, and 1 when it is no finite number.
float preferred(qreal value)
{
    return std::isfinite(value) ? static_cast<float>(qMax<qreal>(1, value)) : 1.0f;
}

float positive(const QVariant &value)
{
    const float number = value.toFloat();
    return number > 0 ? number : 0;
}

// A container's padding or gap. A window made a flex box without them (the canvas's layout commands
// once wrote neither) runs with its program's, so it shows with them here; a layout component
// carries its own from its creation, and a missing one is 0. Negative values are 0.
int flexSpacing(const ComponentWidget *container, const QString &key)
{
    if (container->componentType() == NQ::Window && !container->properties().contains(key))
        return key == QLatin1String("flexPadding") ? NQ::kFlexPadding : NQ::kFlexGap;
    return qMax(0, container->componentProperty(key).toInt());
}

} // namespace

bool DesignCanvas::isFlexLayoutEnabled() const
{
    for (ComponentWidget *component : m_components) {
        if (isLive(component) && component->componentType() == NQ::Window)
            return component->componentProperty(kFlexLayout).toBool();
    }
    return false;
}

void DesignCanvas::applyFlexLayouts()
{
    if (m_applyingFlexLayout || m_breakingLayout || flexLayoutSuspended)
        return;
    ComponentWidget *window = nullptr;
    for (ComponentWidget *component : qAsConst(m_components)) {
        if (isLive(component) && component->componentType() == NQ::Window) {
            window = component;
            break;
        }
    }
    if (!window)
        return;
    m_applyingFlexLayout = true;
    const QList<ComponentWidget *> snapshot = m_components;
    QSet<ComponentWidget *> laidOut;
    if (window->componentProperty(kFlexLayout).toBool())
        applyFlexLayout(window, snapshot, laidOut);
    for (ComponentWidget *component : snapshot) {
        if (isLive(component) && isLayoutKind(component) && component->componentProperty(kFlexLayout).toBool())
            applyFlexLayout(component, snapshot, laidOut);
    }
    m_applyingFlexLayout = false;
    viewport()->update();
}

void DesignCanvas::applyFlexLayout(ComponentWidget *container, const QList<ComponentWidget *> &snapshot,
                                   QSet<ComponentWidget *> &laidOut)
{
    if (!container || !container->componentProperty(kFlexLayout).toBool() || laidOut.contains(container))
        return;
    laidOut.insert(container);

    const QString direction = container->componentProperty(QStringLiteral("flexDirection")).toString();
    const QString justify = container->componentProperty(QStringLiteral("justifyContent")).toString();
    const QString alignItems = container->componentProperty(QStringLiteral("alignItems")).toString();
    const int padding = flexSpacing(container, QStringLiteral("flexPadding"));
    const int gap = flexSpacing(container, QStringLiteral("flexGap"));
    const bool isWindow = container->componentType() == NQ::Window;
    const qreal title = isWindow ? ComponentWidget::kTitleBarHeight : 0;
    const QRectF area = sceneRectOf(container);

    // Children in list order: own child items, those that name the container, then those lying in
    // it that no window or layout closer around them claims. The window takes the others wherever
    // they lie, as its program lays out every control that no layout holds: one the window placed
    // below a short window's edge must still be its child when the saved document is read again,
    // or a layout it then overlaps would take it.
    QList<ComponentWidget *> children;
    for (ComponentWidget *candidate : snapshot) {
        // A component that holds the container, however deep, or that the container names as its
        // own layout, can never be its child.
        if (!isLive(candidate) || candidate->encloses(container) || candidate->componentType() == NQ::Window
            || container->componentProperty(NQ::parentLayoutKey()).toString() == candidate->id())
            continue;
        if (candidate->properties().contains(QStringLiteral("_parentTabWidget")))
            continue;
        if (candidate->parentItem() == container) {
            children.append(candidate);
            continue;
        }
        const QString parentLayout = candidate->componentProperty(NQ::parentLayoutKey()).toString();
        if (!parentLayout.isEmpty()) {
            if (parentLayout == container->id()) {
                candidate->setParentKeepingPlace(container);
                children.append(candidate);
            }
            continue;
        }
        const QRectF rect = sceneRectOf(candidate);
        if (!isWindow && !area.contains(rect) && !area.intersects(rect))
            continue;
        // A layout does not take by position a component lying all around it: that one holds the
        // layout, and once the layout's place is saved, it would be taken the other way round.
        if (container->componentType() != NQ::Window && rect.contains(area))
            continue;
        const bool claimedElsewhere = std::any_of(snapshot.begin(), snapshot.end(), [&](ComponentWidget *other) {
            if (!isLive(other) || other == container || other == candidate)
                return false;
            if (other->componentType() != NQ::Window && !isLayoutKind(other))
                return false;
            // What lies within the candidate, or joins it as its layout's child, is no holder of
            // it: after a save it would otherwise claim what the candidate's layout had placed.
            if (candidate->encloses(other) || other->componentProperty(NQ::parentLayoutKey()).toString() == candidate->id())
                return false;
            const QRectF otherRect = sceneRectOf(other);
            return otherRect.contains(rect) && otherRect != area;
        });
        if (!claimedElsewhere)
            children.append(candidate);
    }
    if (children.isEmpty())
        return;

    Flex::Container root;
    root.width = static_cast<float>(qMax<qreal>(1, container->size().width()));
    root.height = static_cast<float>(qMax<qreal>(1, container->size().height() - title));
    root.direction = direction == QStringLiteral("水平") ? Flex::Direction::Row : Flex::Direction::Column;
    root.justify = justify == QStringLiteral("居中")   ? Flex::Justify::Center
                   : justify == QStringLiteral("末尾") ? Flex::Justify::End
                   : justify == QStringLiteral("等分") ? (children.size() < 2 ? Flex::Justify::Start : Flex::Justify::SpaceBetween)
                   : justify == QStringLiteral("环绕") ? Flex::Justify::SpaceAround
                                                       : Flex::Justify::Start;
    root.align = alignItems == QStringLiteral("居中")   ? Flex::Align::Center
                 : alignItems == QStringLiteral("末尾") ? Flex::Align::End
                 : alignItems == QStringLiteral("拉伸") ? Flex::Align::Stretch
                                                        : Flex::Align::Start;
    root.wrap = container->componentProperty(QStringLiteral("flexWrap")).toBool();
    const float inner = static_cast<float>(padding);
    root.padding = {inner, inner, inner, inner};

    std::vector<Flex::Item> items;
    items.reserve(static_cast<size_t>(children.size()));
    for (ComponentWidget *child : qAsConst(children)) {
        Flex::Item item;
        item.width = preferred(child->size().width());
        item.height = preferred(child->size().height());
        item.grow = static_cast<float>(qMax(0, child->componentProperty(QStringLiteral("flexGrow")).toInt()));
        // A growing child grows from nothing, as in the program: its share of the room does not
        // depend on the size an earlier pass gave it, which a narrower window would keep.
        if (item.grow > 0)
            item.basis = 0;
        item.shrink = static_cast<float>(qMax(0, child->componentProperty(QStringLiteral("flexShrink")).toInt()));
        item.minWidth = positive(child->componentProperty(QStringLiteral("flexMinWidth")));
        item.maxWidth = positive(child->componentProperty(QStringLiteral("flexMaxWidth")));
        item.minHeight = positive(child->componentProperty(QStringLiteral("flexMinHeight")));
        item.maxHeight = positive(child->componentProperty(QStringLiteral("flexMaxHeight")));
        if (isWindow) {
            // A window's program gives each of its children half the gap on every side; so does
            // the canvas, which then shows the window the program makes.
            const float half = static_cast<float>(gap / 2);
            item.margin = {half, half, half, half};
        } else if (!items.empty()) {
            // In a layout component the gap lies between consecutive children only: a margin
            // before each but the first.
            (root.direction == Flex::Direction::Row ? item.margin.left : item.margin.top) = static_cast<float>(gap);
        }
        items.push_back(item);
    }
    const std::vector<Flex::Box> boxes = Flex::layout(root, items);

    for (int i = 0; i < children.size(); ++i) {
        ComponentWidget *child = children.at(i);
        const Flex::Box &box = boxes[static_cast<size_t>(i)];
        const qreal width = qMax<qreal>(1, box.width);
        const qreal height = qMax<qreal>(1, box.height);
        if (child->parentItem() != container)
            child->setParentItem(container);
        child->setPos(box.left, box.top + title);
        child->resize(width, height);
        const QPointF scenePoint = child->scenePos();
        child->setComponentProperty(QStringLiteral("x"), static_cast<int>(scenePoint.x()));
        child->setComponentProperty(QStringLiteral("y"), static_cast<int>(scenePoint.y()));
        child->setComponentProperty(QStringLiteral("width"), static_cast<int>(width));
        child->setComponentProperty(QStringLiteral("height"), static_cast<int>(height));
        if (isLayoutKind(child))
            applyFlexLayout(child, snapshot, laidOut);
    }
}

void DesignCanvas::reorderForFlex()
{
    bool vertical = true;
    for (ComponentWidget *component : qAsConst(m_components)) {
        if (isLive(component) && component->componentType() == NQ::Window) {
            vertical = component->componentProperty(QStringLiteral("flexDirection")).toString() == QStringLiteral("垂直");
            break;
        }
    }
    QList<ComponentWidget *> fixed, ordered;
    for (ComponentWidget *component : qAsConst(m_components)) {
        if (component && (component->componentType() == NQ::Window || component->properties().contains(QStringLiteral("_parentTabWidget"))))
            fixed.append(component);
        else
            ordered.append(component);
    }
    std::stable_sort(ordered.begin(), ordered.end(), [vertical](ComponentWidget *a, ComponentWidget *b) {
        if (!a || !b)
            return a && !b;
        return vertical ? a->pos().y() < b->pos().y() : a->pos().x() < b->pos().x();
    });
    m_components = fixed + ordered;
}

void DesignCanvas::makeLayout(const QString &direction)
{
    for (ComponentWidget *component : qAsConst(m_components)) {
        if (isLive(component) && component->componentType() == NQ::Window) {
            // Gap and padding written, not left to the defaults, as the tool bar's layout commands
            // write them.
            NQ::writeFlexBox([component](const QString &key, const QVariant &value) { component->setComponentProperty(key, value); },
                             {direction, QStringLiteral("拉伸"), NQ::kFlexGap, NQ::kFlexPadding});
            break;
        }
    }
    for (ComponentWidget *component : qAsConst(m_selectedComponents)) {
        if (isLive(component) && component->componentType() != NQ::Window)
            component->setComponentProperty(QStringLiteral("flexGrow"), 1);
    }
    applyFlexLayouts();
    setModified(true);
}

void DesignCanvas::makeHorizontalLayout()
{
    makeLayout(QStringLiteral("水平"));
}

void DesignCanvas::makeVerticalLayout()
{
    makeLayout(QStringLiteral("垂直"));
}

void DesignCanvas::breakLayout(ComponentWidget *layout)
{
    if (!isLive(layout) || !isLayoutKind(layout))
        return;
    m_breakingLayout = true;
    layout->setComponentProperty(kFlexLayout, false);
    const QList<ComponentWidget *> snapshot = m_components;
    for (ComponentWidget *child : snapshot) {
        if (!isLive(child) || child == layout)
            continue;
        if (child->parentItem() != layout
            && child->componentProperty(NQ::parentLayoutKey()).toString() != layout->id())
            continue;
        const bool blocked = child->blockSignals(true);
        const QPointF scenePoint = child->scenePos();
        child->setComponentProperty(NQ::parentLayoutKey(), QVariant());
        if (child->parentItem() == layout)
            child->setParentItem(nullptr);
        child->setPos(scenePoint);
        child->setComponentProperty(QStringLiteral("x"), static_cast<int>(scenePoint.x()));
        child->setComponentProperty(QStringLiteral("y"), static_cast<int>(scenePoint.y()));
        child->setFlag(QGraphicsItem::ItemIsMovable, !child->locked());
        child->blockSignals(blocked);
    }
    removeComponent(layout, true);
    m_breakingLayout = false;
    viewport()->update();
}

void DesignCanvas::drawForeground(QPainter *painter, const QRectF &rect)
{
    Q_UNUSED(rect);
    for (ComponentWidget *component : qAsConst(m_components)) {
        if (!isLive(component) || !isFlexContainer(component))
            continue;
        const QRectF r = component->sceneBoundingRect();
        const qreal p = flexSpacing(component, QStringLiteral("flexPadding"));
        const bool window = component->componentType() == NQ::Window;
        const qreal t = window ? ComponentWidget::kTitleBarHeight : 0;
        painter->save();
        if (p > 0) {
            const QColor band(kFlexBlue.red(), kFlexBlue.green(), kFlexBlue.blue(), 30);
            painter->setPen(Qt::NoPen);
            painter->fillRect(QRectF(r.left(), r.top() + t, r.width(), p), band);
            painter->fillRect(QRectF(r.left(), r.bottom() - p, r.width(), p), band);
            painter->fillRect(QRectF(r.left(), r.top() + t + p, p, r.height() - t - 2 * p), band);
            painter->fillRect(QRectF(r.right() - p, r.top() + t + p, p, r.height() - t - 2 * p), band);
        }
        if (!window) {
            painter->setPen(QPen(QColor(kFlexBlue.red(), kFlexBlue.green(), kFlexBlue.blue(), 120), 1.5, Qt::SolidLine,
                                 Qt::SquareCap, Qt::BevelJoin));
            const qreal half = qBound<qreal>(6, 0.15 * qMin(r.width(), r.height()), 20);
            const QPointF c = r.center();
            if (component->componentProperty(QStringLiteral("flexDirection")).toString() == QStringLiteral("水平")) {
                const qreal end = c.x() + half;
                painter->drawLine(QPointF(c.x() - half, c.y()), QPointF(end, c.y()));
                painter->drawLine(QPointF(end, c.y()), QPointF(end - 4, c.y() - 4));
                painter->drawLine(QPointF(end, c.y()), QPointF(end - 4, c.y() + 4));
            } else {
                const qreal end = c.y() + half;
                painter->drawLine(QPointF(c.x(), c.y() - half), QPointF(c.x(), end));
                painter->drawLine(QPointF(c.x(), end), QPointF(c.x() - 4, end - 4));
                painter->drawLine(QPointF(c.x(), end), QPointF(c.x() + 4, end - 4));
            }
        }
        painter->restore();
    }
}
