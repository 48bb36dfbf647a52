#pragma once

#include "ComponentWidget.h"

#include <QFont>
#include <QList>
#include <QPointer>
#include <QStringList>

// The tab control: a bar of tab headers (above, below, left or right of the pages) and one page per
// tab, each holding its own child components. Children are child items of the tab component; only
// the children of the current page are visible. Their "_parentTabWidget" and "_tabPageIndex"
// properties name the tab component and the page that holds them.
class TabWidgetComponent : public ComponentWidget
{
    Q_OBJECT

public:
    explicit TabWidgetComponent(NQ::ComponentType type) : ComponentWidget(type) {}

    int tabCount() const { return m_pages.size(); }
    int currentIndex() const { return m_currentIndex; }
    int firstVisibleTab() const { return m_firstVisibleTab; }
    QStringList titles() const { return m_titles; }

    void setCurrentIndex(int index);
    void addTab(const QString &title);
    void insertTab(int index, const QString &title);
    // Removes a page (never the last one); its components move to the top level, shown, at their
    // scene positions.
    void removeTab(int index);
    QString tabTitle(int index) const;
    void setTabTitle(int index, const QString &title);

    void addComponentToTab(int page, ComponentWidget *component);
    void restoreComponentInTab(int page, ComponentWidget *component, const QPointF &pos);
    // Takes a component out of its page to the top level of the scene, shown, at its scene
    // position, with "_parentTabWidget" "" and "_tabPageIndex" -1; false when no page holds it.
    bool takeComponentFromTab(ComponentWidget *component);
    QList<ComponentWidget *> tabComponents(int page) const;

    QRectF pageRect() const;
    int tabAt(const QPointF &point) const;
    bool isOnTabBar(const QPointF &point) const;

    void updatePageVisibility();
    void syncTabTitles();

    QMap<QString, QVariant> tabData() const;
    void setTabData(const QMap<QString, QVariant> &data);

    static QList<int> tabWidths(const QStringList &titles, const QFont &font);

    static constexpr int kTabBarHeight = 25;
    static constexpr int kSideBarWidth = 60;
    static constexpr int kSideRowHeight = 30;
    static constexpr int kScrollBoxLength = 26;

signals:
    void currentTabChanged(int index);
    void tabAdded(int index);
    void tabRemoved(int index);

protected:
    void initProperties() override;
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void onPropertyChanged(const QString &key, const QVariant &value) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;

private:
    enum class Side { Top, Bottom, Left, Right };

    // Where the headers are drawn: every visible tab with its rectangle, and the scroll or
    // overflow box when the headers do not fit. Painting and hit tests share it.
    struct TabBarLayout
    {
        QList<QPair<int, QRectF>> tabs;
        bool overflow = false;
        QRectF box;
        int usable = 0;           // the bar's length without the box
        bool hiddenAfter = false; // a tab lies beyond the last one drawn
    };

    Side side() const;
    TabBarLayout tabBarLayout() const;
    QString titleForPainting(int index) const;
    // Stores "_parentTabWidget" and "_tabPageIndex" on every child, after pages moved.
    void renumberPages();
    void setPageCount(int count);

    // Components whose pages a smaller "tabCount" took away, with those pages: typing a count
    // passes through smaller ones ("12" through "1"), and the pages that come back take them again.
    QList<QPair<QPointer<ComponentWidget>, int>> m_parked;
    int m_currentIndex = 0;
    int m_firstVisibleTab = 0;
    QList<QList<QPointer<ComponentWidget>>> m_pages;
    QStringList m_titles;
};
