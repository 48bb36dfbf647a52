/*
 * Shows a tab widget on the design scene and keeps track of which components lie on which page.
 * m_pages holds the components, m_titles the titles and m_currentIndex the shown page; after a
 * change the matching values are written back to the stored properties, so the two sides agree.
 * Edits in the property panel enter through onPropertyChanged, which uses the same tab methods as
 * other callers. tabData and setTabData carry the pages' description out and in, and
 * restoreComponentInTab puts components back once the pages exist. tabBarLayout computes the tab
 * rectangles for both painting and hit testing.
 */
#include "TabWidgetComponent.h"

#include "ComponentPainting.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

using namespace ComponentPainting;

namespace {

const QColor kBorder(173, 173, 173);
const QColor kNormalTab(240, 240, 240);

// Indexes count from 0 and titles from 1, so index 0 gives 页面1.
QString defaultTitle(int index)
{
    return QStringLiteral("页面%1").arg(index + 1);
}

// Fills a rectangle and outlines it in the border colour.
void box(QPainter *painter, const QRectF &r, const QColor &fill)
{
    painter->fillRect(r, fill);
    painter->setPen(QPen(kBorder, 1));
    // Without this the outline would also be filled with whatever brush the painter carried,
    // covering the colour just painted.
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(frameRect(r));
}

} // namespace

// The base runs first, so the values stored here win over its own. The stored count, the title
// string and the two member lists must describe the same two pages, because later code changes
// them together and relies on them agreeing.
void TabWidgetComponent::initProperties()
{
    ComponentWidget::initProperties();
    const QString titles = QStringLiteral("页面1;页面2");
    storeProperty(QStringLiteral("标签位置"), QStringLiteral("上方"));
    storeProperty(QStringLiteral("标签总数"), 2);
    storeProperty(QStringLiteral("当前页索引"), 0);
    storeProperty(QStringLiteral("标签可关闭"), false);
    storeProperty(QStringLiteral("标签可移动"), false);
    storeProperty(QStringLiteral("标签形状"), QStringLiteral("圆角"));
    storeProperty(QStringLiteral("文档模式"), false);
    storeProperty(QStringLiteral("标签栏自动隐藏"), false);
    storeProperty(QStringLiteral("标签标题"), titles);
    storeProperty(QStringLiteral("tabPosition"), QStringLiteral("上方"));
    storeProperty(QStringLiteral("tabCount"), 2);
    storeProperty(QStringLiteral("currentIndex"), 0);
    storeProperty(QStringLiteral("tabClosable"), false);
    storeProperty(QStringLiteral("tabMovable"), false);
    storeProperty(QStringLiteral("tabShape"), QStringLiteral("圆角"));
    storeProperty(QStringLiteral("documentMode"), false);
    storeProperty(QStringLiteral("tabBarAutoHide"), false);
    storeProperty(QStringLiteral("tabTitles"), titles);
    storeProperty(QStringLiteral("标签背景色"), QStringLiteral("#f0f0f0"));
    storeProperty(QStringLiteral("选中标签背景色"), QStringLiteral("#ffffff"));
    storeProperty(QStringLiteral("标签文字颜色"), QStringLiteral("#000000"));
    storeProperty(QStringLiteral("选中标签文字颜色"), QStringLiteral("#0078d4"));
    storeProperty(QStringLiteral("标签栏高度"), 30);
    storeProperty(QStringLiteral("标签最小宽度"), 80);
    storeProperty(QStringLiteral("标签最大宽度"), 200);
    resize(300, 200);
    m_currentIndex = 0;
    m_titles = QStringList{QStringLiteral("页面1"), QStringLiteral("页面2")};
    m_pages = {{}, {}};
}

// Brings the pages in line with an edited property. It writes corrected values with storeProperty,
// which must not lead back here, or the tabCount branch would call itself without end.
void TabWidgetComponent::onPropertyChanged(const QString &key, const QVariant &value)
{
    ComponentWidget::onPropertyChanged(key, value);
    // The generator builds the pages from these keys, so the pages follow them at once.
    if (key == QLatin1String("tabCount")) {
        // At least one page is kept: 0, a negative number or text that is no number becomes 1. The
        // shrinking loop needs this too, because removeTab refuses to remove the last page and the
        // loop would not end.
        const int count = qMax(1, value.toInt());
        while (tabCount() < count)
            addTab(defaultTitle(tabCount()));
        while (tabCount() > count) {
            // Notes the components before removeTab, which detaches them and drops the page's
            // list. Going from three pages to one parks those of page index 2 first, then those of
            // index 1.
            for (ComponentWidget *component : tabComponents(tabCount() - 1))
                m_parked.append({component, tabCount() - 1});
            removeTab(tabCount() - 1);
        }
        // Writes back the count actually reached, so a request for 0 reads as 1 afterwards.
        storeProperty(QStringLiteral("tabCount"), tabCount());
        // A parked component goes back only while nothing else has placed it since.
        const auto parked = m_parked;
        // The loop works on a copy because it refills m_parked. After a cut from three pages to
        // one, raising the count to 2 returns the components parked for index 1, and those for
        // index 2 wait for a third page. Entries skipped by the test below are forgotten.
        m_parked.clear();
        for (const auto &entry : parked) {
            ComponentWidget *component = entry.first;
            if (!component || component->scene() != scene() || component->parentItem()
                || !component->componentProperty(NQ::parentTabWidgetKey()).toString().isEmpty())
                continue;
            if (entry.second < tabCount())
                addComponentToTab(entry.second, component);
            else
                m_parked.append(entry);
        }
    } else if (key == QLatin1String("tabTitles")) {
        // The number of parts does not change the number of pages: surplus parts are ignored, and
        // empty or absent ones get the default title. With three pages, the text "A;" gives A, 页面2
        // and 页面3.
        const QStringList parts = value.toString().split(QLatin1Char(';'));
        QStringList titles;
        for (int i = 0; i < tabCount(); ++i) {
            const QString part = parts.value(i);
            titles << (part.isEmpty() ? defaultTitle(i) : part);
        }
        m_titles = titles;
        // Stores the completed titles, so the property shows the defaults that were filled in.
        syncTabTitles();
    } else if (key == QLatin1String("currentIndex")) {
        setCurrentIndex(value.toInt());
        // setCurrentIndex ignores an index outside the pages, so the property is reset to the page
        // really shown. With two pages, entering 5 leaves the old index in place.
        storeProperty(QStringLiteral("currentIndex"), m_currentIndex);
    }
}

// An unchanged or invalid index returns early, so currentTabChanged goes out only on a real
// change. The member is set before updatePageVisibility, which compares the pages with it.
void TabWidgetComponent::setCurrentIndex(int index)
{
    if (index < 0 || index >= tabCount() || index == m_currentIndex)
        return;
    m_currentIndex = index;
    storeProperty(QStringLiteral("currentIndex"), index);
    updatePageVisibility();
    update();
    emit currentTabChanged(index);
}

// Titles and pages grow together before the count is stored. The current page stays as it is.
void TabWidgetComponent::addTab(const QString &title)
{
    m_titles << title;
    m_pages.append(QList<QPointer<ComponentWidget>>());
    storeProperty(QStringLiteral("tabCount"), tabCount());
    syncTabTitles();
    update();
    emit tabAdded(tabCount() - 1);
    if (m_firstVisibleTab >= tabCount())
        m_firstVisibleTab = qMax(0, tabCount() - 1);
}

void TabWidgetComponent::insertTab(int index, const QString &title)
{
    // The end position is allowed and appends; a negative index inserts at the front.
    const int position = qBound(0, index, tabCount());
    m_titles.insert(qMin(position, m_titles.size()), title);
    m_pages.insert(position, QList<QPointer<ComponentWidget>>());
    storeProperty(QStringLiteral("tabCount"), tabCount());
    // Keeps the same page in view when the new one lands at or before it: with page 1 current,
    // inserting at 0 moves the current index to 2.
    if (m_currentIndex >= position) {
        ++m_currentIndex;
        storeProperty(QStringLiteral("currentIndex"), m_currentIndex);
    }
    syncTabTitles();
    // The pages after the insertion have moved by one, so the page index stored in their
    // components must be rewritten.
    renumberPages();
    update();
    emit tabAdded(position);
}

// Removes a page but not its components, which go back to the scene. The last remaining page
// cannot be removed.
void TabWidgetComponent::removeTab(int index)
{
    if (index < 0 || index >= tabCount() || tabCount() == 1)
        return;
    if (index < m_titles.size())
        m_titles.removeAt(index);
    const QList<QPointer<ComponentWidget>> orphans = m_pages.takeAt(index);
    storeProperty(QStringLiteral("tabCount"), tabCount());
    // The count is already reduced here. Of three pages with the last one current, removing page 0
    // moves the index from 2 to 1, which is still the same page; removing page 2 also gives 1, the
    // neighbour before it. Removing the current middle page keeps index 1, now the page that
    // followed.
    if (m_currentIndex >= tabCount())
        m_currentIndex = tabCount() - 1;
    else if (index < m_currentIndex)
        --m_currentIndex;
    storeProperty(QStringLiteral("currentIndex"), m_currentIndex);
    // Moves the scroll position along, so the tab at the front of the bar stays the same one.
    if (index < m_firstVisibleTab)
        --m_firstVisibleTab;
    if (m_firstVisibleTab >= tabCount())
        m_firstVisibleTab = qMax(0, tabCount() - 1);
    // The page's components would otherwise sit on no page, lost to the saved file.
    for (const QPointer<ComponentWidget> &component : orphans) {
        // The page's list has already left m_pages, so takeComponentFromTab recognises these
        // components by their parent item alone.
        if (component)
            takeComponentFromTab(component);
    }
    syncTabTitles();
    renumberPages();
    updatePageVisibility();
    update();
    emit tabRemoved(index);
}

QString TabWidgetComponent::tabTitle(int index) const
{
    return m_titles.value(index);
}

void TabWidgetComponent::setTabTitle(int index, const QString &title)
{
    if (index < 0 || index >= m_titles.size())
        return;
    m_titles[index] = title;
    syncTabTitles();
    update();
}

// Moves a component onto a page, taking it off its former page first so that it is listed once. A
// component that encloses this tab widget is refused, since it would become its own ancestor.
void TabWidgetComponent::addComponentToTab(int page, ComponentWidget *component)
{
    if (page < 0 || page >= tabCount() || !component || component->encloses(this))
        return;
    for (auto &components : m_pages)
        components.removeAll(component);
    // Read before the parent changes, because pos() is relative to the parent and would mean
    // another place afterwards.
    const QPointF scenePoint = component->scenePos();
    m_pages[page].append(component);
    component->setParentItem(this);
    QPointF point = mapFromScene(scenePoint);
    const QRectF area = pageRect();
    // A component dropped over the tab bar or outside the left or top edge is moved 5 units inside
    // the page. The right and bottom edges are not checked.
    if (point.x() < area.left())
        point.setX(area.left() + 5);
    if (point.y() < area.top())
        point.setY(area.top() + 5);
    component->setPos(point);
    component->setVisible(page == m_currentIndex);
    // The two properties record the membership on the component itself; an empty id and the index
    // -1 stand for no page.
    component->setComponentProperty(NQ::parentTabWidgetKey(), id());
    component->setComponentProperty(NQ::tabPageIndexKey(), page);
}

// Unlike addComponentToTab, it takes the position as given in this item's coordinates and does not
// write the link properties. A component that is already a child keeps its position, and repeating
// the call does not list it twice.
void TabWidgetComponent::restoreComponentInTab(int page, ComponentWidget *component, const QPointF &pos)
{
    if (page < 0 || page >= tabCount() || !component || component->encloses(this))
        return;
    if (component->parentItem() != this) {
        component->setParentItem(this);
        component->setPos(pos);
    }
    if (!m_pages[page].contains(component))
        m_pages[page].append(component);
    component->setVisible(page == m_currentIndex);
}

// Returns true if the component was listed on a page or was a child item, and resets it to a free
// component in either case. Otherwise it is left untouched.
bool TabWidgetComponent::takeComponentFromTab(ComponentWidget *component)
{
    if (!component)
        return false;
    bool held = false;
    // removeAll stands first on purpose: with held on the left, the short circuit would skip the
    // remaining pages after the first hit.
    for (auto &components : m_pages)
        held = components.removeAll(component) > 0 || held;
    if (component->parentItem() == this) {
        // Without a parent, positions are scene coordinates, so the saved scene point keeps the
        // component where it was seen.
        const QPointF scenePoint = component->scenePos();
        component->setParentItem(nullptr);
        component->setPos(scenePoint);
        held = true;
    }
    if (!held)
        return false;
    // A component from a page that was not current is hidden and would stay so on the scene.
    component->setVisible(true);
    component->setComponentProperty(NQ::parentTabWidgetKey(), QString());
    component->setComponentProperty(NQ::tabPageIndexKey(), -1);
    return true;
}

// Leaves out components that were deleted meanwhile, which their QPointer shows as null. The
// result is a separate list, so a caller may change the pages while going through it.
QList<ComponentWidget *> TabWidgetComponent::tabComponents(int page) const
{
    QList<ComponentWidget *> components;
    if (page < 0 || page >= tabCount())
        return components;
    for (const QPointer<ComponentWidget> &component : m_pages.at(page)) {
        if (component)
            components.append(component);
    }
    return components;
}

// Takes the place in m_pages as the truth and corrects the link properties of the components,
// writing only those that differ.
void TabWidgetComponent::renumberPages()
{
    for (int page = 0; page < tabCount(); ++page) {
        for (ComponentWidget *component : tabComponents(page)) {
            if (component->componentProperty(NQ::tabPageIndexKey()) != QVariant(page))
                component->setComponentProperty(NQ::tabPageIndexKey(), page);
            if (component->componentProperty(NQ::parentTabWidgetKey()) != QVariant(id()))
                component->setComponentProperty(NQ::parentTabWidgetKey(), id());
        }
    }
}

void TabWidgetComponent::updatePageVisibility()
{
    for (int page = 0; page < tabCount(); ++page) {
        for (ComponentWidget *component : tabComponents(page))
            component->setVisible(page == m_currentIndex);
    }
}

// m_titles is the master and the property its joined copy, so code that changes the list has to
// call this afterwards.
void TabWidgetComponent::syncTabTitles()
{
    storeProperty(QStringLiteral("tabTitles"), m_titles.join(QLatin1Char(';')));
}

// The titles go out as a list here, not as the joined string of the tabTitles property, and the
// components as their ids.
QMap<QString, QVariant> TabWidgetComponent::tabData() const
{
    QVariantList children;
    for (int page = 0; page < tabCount(); ++page) {
        QStringList ids;
        for (ComponentWidget *component : tabComponents(page))
            ids << component->id();
        // Wrapping the ids keeps each page as one element, so an empty page still has its entry
        // and the position in the list is the page index.
        children << QVariant(ids);
    }
    QMap<QString, QVariant> data;
    data.insert(QStringLiteral("tabCount"), tabCount());
    data.insert(QStringLiteral("currentIndex"), m_currentIndex);
    data.insert(QStringLiteral("tabTitles"), m_titles);
    data.insert(QStringLiteral("tabChildren"), children);
    return data;
}

// Changes the pages alone: titles, stored count and current index are left to the caller, and no
// tab signals are sent. Components on dropped pages return to the scene.
void TabWidgetComponent::setPageCount(int count)
{
    while (tabCount() < count)
        m_pages.append(QList<QPointer<ComponentWidget>>());
    while (tabCount() > count) {
        for (const QPointer<ComponentWidget> &component : m_pages.takeLast()) {
            if (component)
                takeComponentFromTab(component);
        }
    }
}

// Restores pages, titles and current index, but does not read tabChildren; components are put on
// the pages separately, for which the pages must already exist.
void TabWidgetComponent::setTabData(const QMap<QString, QVariant> &data)
{
    // The generated program always has a page, and a current page that exists.
    const int count = qMax(1, data.value(QStringLiteral("tabCount"), 2).toInt());
    m_titles = data.value(QStringLiteral("tabTitles")).toStringList();
    setPageCount(count);
    while (m_titles.size() < count)
        m_titles << defaultTitle(m_titles.size());
    // count is at least 1, so the upper bound is never below 0. An index of 7 with three pages
    // becomes 2.
    m_currentIndex = qBound(0, data.value(QStringLiteral("currentIndex"), 0).toInt(), count - 1);
    storeProperty(QStringLiteral("tabCount"), count);
    storeProperty(QStringLiteral("currentIndex"), m_currentIndex);
    m_firstVisibleTab = 0;
    syncTabTitles();
}

// A tab is its title plus 16 pixels, but at least 40: a title 50 wide gives 66, one 20 wide gives
// 40 and not 36.
QList<int> TabWidgetComponent::tabWidths(const QStringList &titles, const QFont &font)
{
    const QFontMetrics metrics(font);
    QList<int> widths;
    for (const QString &title : titles)
        widths << qMax(40, metrics.horizontalAdvance(title) + 16);
    return widths;
}

// Reads the property on each call, so a changed position takes effect without a cached copy to
// refresh. A value that matches none of the three tests counts as right.
TabWidgetComponent::Side TabWidgetComponent::side() const
{
    const QString position = prop(QStringLiteral("tabPosition"), QStringLiteral("上方")).toString();
    if (position == QStringLiteral("上方"))
        return Side::Top;
    if (position == QStringLiteral("下方"))
        return Side::Bottom;
    if (position == QStringLiteral("左侧"))
        return Side::Left;
    return Side::Right;
}

// The area left for the page once the bar is taken off on its side.
QRectF TabWidgetComponent::pageRect() const
{
    const QRectF r = boundingRect();
    switch (side()) {
    case Side::Top:
        return r.adjusted(0, kTabBarHeight, 0, 0);
    case Side::Bottom:
        return r.adjusted(0, 0, 0, -kTabBarHeight);
    case Side::Left:
        return r.adjusted(kSideBarWidth, 0, 0, 0);
    case Side::Right:
        break;
    }
    return r.adjusted(0, 0, -kSideBarWidth, 0);
}

// Painting and hit testing both use this result, so a click meets the tab that is drawn under it.
// At the top, tabs are as wide as their titles and start at m_firstVisibleTab; at the bottom they
// share one width, and at the sides they are rows of fixed height, both starting at tab 0.
TabWidgetComponent::TabBarLayout TabWidgetComponent::tabBarLayout() const
{
    TabBarLayout layout;
    const QRectF r = boundingRect();
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    const int count = tabCount();
    switch (side()) {
    case Side::Top: {
        const QList<int> widths = tabWidths(m_titles, font());
        int sum = 0;
        for (int width : widths)
            sum += width;
        // Compares the sum of all tabs, scrolled off or not, with the width, so the scroll box
        // does not come and go while scrolling. Widths adding up to 320 in a 300 wide item
        // overflow, and the tabs then get the width less the box.
        layout.overflow = sum > whole(w);
        layout.usable = layout.overflow ? whole(w - kScrollBoxLength) : whole(w);
        const int first = m_firstVisibleTab >= count ? qMax(0, count - 1) : m_firstVisibleTab;
        int left = whole(x);
        for (int i = first; i < count; ++i) {
            const int width = widths.value(i, 60);
            // A tab that does not fit completely is left out, not cut; hiddenAfter then tells that
            // more follow.
            if (left + width > x + layout.usable)
                break;
            layout.tabs.append({i, QRectF(left, y, width, kTabBarHeight)});
            left += width;
        }
        layout.box = QRectF(x + layout.usable, y, kScrollBoxLength, kTabBarHeight);
        break;
    }
    case Side::Bottom: {
        layout.overflow = count * 80 > w;
        layout.usable = layout.overflow ? whole(w - kScrollBoxLength) : whole(w);
        // Two tabs in a 300 wide item do not overflow and get 150 each. The minimum of 30 can make
        // many tabs run past the usable width, so the loop below cuts the last one at its end.
        const int width = count > 0 ? qMax(30, layout.usable / count) : 0;
        for (int i = 0; i < count; ++i) {
            const qreal left = x + i * width;
            if (left >= x + layout.usable)
                break;
            layout.tabs.append({i, QRectF(left, y + h - kTabBarHeight, qMin<qreal>(width, x + layout.usable - left), kTabBarHeight)});
        }
        layout.box = QRectF(x + layout.usable, y + h - kTabBarHeight, kScrollBoxLength, kTabBarHeight);
        break;
    }
    case Side::Left:
    case Side::Right: {
        const qreal left = side() == Side::Left ? x : x + w - kSideBarWidth;
        layout.overflow = count * kSideRowHeight > h;
        layout.usable = layout.overflow ? whole(h - kScrollBoxLength) : whole(h);
        for (int i = 0; i < count; ++i) {
            const qreal top = y + kSideRowHeight * i;
            if (top >= y + layout.usable)
                break;
            layout.tabs.append({i, QRectF(left, top, kSideBarWidth, qMin<qreal>(kSideRowHeight, y + layout.usable - top))});
        }
        layout.box = QRectF(left, y + layout.usable, kSideBarWidth, kScrollBoxLength);
        break;
    }
    }
    // The empty test must come first, as last() needs an entry. With five tabs and index 3 laid
    // out last, this is true; it is also true if no tab fits at all.
    layout.hiddenAfter = count > 0 && (layout.tabs.isEmpty() || layout.tabs.last().first < count - 1);
    return layout;
}

// Returns the tab's own index, which differs from its place in the layout once the bar is
// scrolled, or -1 if the point meets no tab. Of two neighbours meeting at x = 50, the second one
// gets a click at exactly 50.
int TabWidgetComponent::tabAt(const QPointF &point) const
{
    const bool across = side() == Side::Top || side() == Side::Bottom;
    const TabBarLayout layout = tabBarLayout();
    for (const auto &tab : layout.tabs) {
        const QRectF &r = tab.second;
        // A tab's span along the bar includes its start, not its end; across the bar both edges.
        const bool along = across ? point.x() >= r.left() && point.x() < r.right() : point.y() >= r.top() && point.y() < r.bottom();
        const bool inBand = across ? point.y() >= r.top() && point.y() <= r.bottom() : point.x() >= r.left() && point.x() <= r.right();
        if (along && inBand)
            return tab.first;
    }
    return -1;
}

// At the top and bottom the whole band counts, including the empty stretch behind the last tab. At
// the sides the band ends with the rows, and after ten at most: three tabs give three rows,
// fourteen give ten.
bool TabWidgetComponent::isOnTabBar(const QPointF &point) const
{
    const QRectF r = boundingRect();
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    const qreal sideHeight = kSideRowHeight * qMin(tabCount(), 10);
    switch (side()) {
    case Side::Top:
        return point.y() >= y && point.y() <= y + kTabBarHeight && point.x() >= x && point.x() <= x + w;
    case Side::Bottom:
        return point.y() >= y + h - kTabBarHeight && point.y() <= y + h && point.x() >= x && point.x() <= x + w;
    case Side::Left:
        return point.x() >= x && point.x() <= x + kSideBarWidth && point.y() >= y && point.y() <= y + sideHeight;
    case Side::Right:
        break;
    }
    return point.x() >= x + w - kSideBarWidth && point.x() <= x + w && point.y() >= y && point.y() <= y + sideHeight;
}

// Tries the scroll box first, then the tabs, and leaves the rest to the base class, as it does
// with the other mouse buttons.
void TabWidgetComponent::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        ComponentWidget::mousePressEvent(event);
        return;
    }
    const QPointF point = event->pos();
    const QRectF r = boundingRect();
    if (side() == Side::Top) {
        const TabBarLayout layout = tabBarLayout();
        const qreal boxLeft = r.x() + layout.usable;
        if (layout.overflow && point.y() >= r.y() && point.y() <= r.y() + kTabBarHeight && point.x() >= boxLeft && point.x() <= r.right()) {
            // The left half of the box scrolls back and the right half forward, one tab per click.
            // Going forward stops once the last tab is laid out.
            if (point.x() < boxLeft + kScrollBoxLength / 2) {
                if (m_firstVisibleTab > 0) {
                    --m_firstVisibleTab;
                    update();
                }
            } else if (layout.hiddenAfter) {
                ++m_firstVisibleTab;
                update();
            }
            // Accepted even when there is nothing left to scroll, so a click on a pale arrow does
            // not count as a press on the component itself.
            event->accept();
            return;
        }
    }
    const int index = tabAt(point);
    if (index < 0) {
        ComponentWidget::mousePressEvent(event);
        return;
    }
    if (index != m_currentIndex)
        setCurrentIndex(index);
    event->accept();
}

void TabWidgetComponent::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    setCursor(tabAt(event->pos()) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TabWidgetComponent::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    Q_UNUSED(event);
    unsetCursor();
    update();
}

// Covers a page without an entry in m_titles; the side bars get a shorter default text.
QString TabWidgetComponent::titleForPainting(int index) const
{
    if (index < m_titles.size())
        return m_titles.at(index);
    return side() == Side::Left || side() == Side::Right ? QStringLiteral("页%1").arg(index + 1) : defaultTitle(index);
}

void TabWidgetComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option)
{
    Q_UNUSED(option);
    const QRectF r = boundingRect();
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    // Titles are measured in the item's font, as the hit tests measure them.
    painter->setFont(font());
    const QFontMetrics metrics(painter->font());
    box(painter, r, kNormalTab);
    const Side where = side();
    const TabBarLayout layout = tabBarLayout();
    // The side bars use a fixed text width; -1 tells drawTab to derive it from the tab instead.
    const int elideSpace = where == Side::Left || where == Side::Right ? 54 : -1;

    auto drawTab = [&](int index, const QRectF &tab) {
        const bool current = index == m_currentIndex;
        box(painter, tab, current ? Qt::white : kNormalTab);
        if (current && where == Side::Top) {
            painter->setPen(widePen(QColor(0, 120, 215), 2));
            painter->drawLine(QPointF(tab.left() + 1, tab.top() + 1), QPointF(tab.right() - 1, tab.top() + 1));
        }
        // At the top this does not shorten a title, as the tab was made for it: a title 50 wide
        // has a tab of 66 and 60 for its text. At the bottom, where all tabs share one width, long
        // titles end in an ellipsis.
        const int space = elideSpace > 0 ? elideSpace : whole(tab.width()) - 6;
        painter->setPen(Qt::black);
        painter->drawText(tab, Qt::AlignCenter, metrics.elidedText(titleForPainting(index), Qt::ElideRight, space));
    };

    switch (where) {
    case Side::Top: {
        for (const auto &tab : layout.tabs) {
            drawTab(tab.first, tab.second);
            if (prop(QStringLiteral("tabClosable")).toBool()) {
                // A 10 by 10 square whose right edge lies 4 inside the tab; its diagonals form the
                // cross, drawn after the tab so that the fill does not cover it.
                const QRectF cross(tab.second.right() - 14, tab.second.top() + 7.5, 10, 10);
                painter->setPen(QPen(QColor(128, 128, 128), 1));
                painter->drawLine(cross.topLeft(), cross.bottomRight());
                painter->drawLine(cross.topRight(), cross.bottomLeft());
            }
        }
        if (layout.overflow) {
            box(painter, layout.box, kNormalTab);
            const qreal cy = layout.box.center().y();
            const QColor dark(40, 40, 40), light(180, 180, 180);
            // Dark means that a click will scroll. The arrows use the same conditions as
            // mousePressEvent, so both places must change together.
            painter->setPen(widePen(m_firstVisibleTab > 0 ? dark : light, 1.5));
            const qreal back = layout.box.left() + 6.5;
            painter->drawPolyline(QPolygonF({QPointF(back + 3, cy - 4), QPointF(back - 1, cy), QPointF(back + 3, cy + 4)}));
            painter->setPen(widePen(layout.hiddenAfter ? dark : light, 1.5));
            const qreal on = layout.box.left() + 19.5;
            painter->drawPolyline(QPolygonF({QPointF(on - 3, cy - 4), QPointF(on + 1, cy), QPointF(on - 3, cy + 4)}));
        }
        box(painter, QRectF(x, y + kTabBarHeight, w, h - kTabBarHeight), Qt::white);
        break;
    }
    case Side::Bottom: {
        box(painter, QRectF(x, y, w, h - kTabBarHeight), Qt::white);
        for (const auto &tab : layout.tabs)
            drawTab(tab.first, tab.second);
        if (layout.overflow) {
            box(painter, layout.box, kNormalTab);
            const QPointF c = layout.box.center();
            const int cx = whole(c.x()), cy = whole(c.y());
            painter->setPen(QPen(QColor(80, 80, 80), 1));
            painter->drawLine(QPoint(cx - 4, cy), QPoint(cx, cy - 4));
            painter->drawLine(QPoint(cx, cy + 4), QPoint(cx + 4, cy));
        }
        break;
    }
    case Side::Left:
    case Side::Right: {
        const QRectF page = pageRect();
        if (where == Side::Right)
            box(painter, page, Qt::white);
        for (const auto &tab : layout.tabs)
            drawTab(tab.first, tab.second);
        if (layout.overflow)
            box(painter, layout.box, kNormalTab);
        if (where == Side::Left)
            box(painter, page, Qt::white);
        break;
    }
    }
}
