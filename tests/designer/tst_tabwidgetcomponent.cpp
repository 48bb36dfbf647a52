// The tab component: its page operations, the components its pages hold, the tab properties, the
// hit tests of the four tab positions, scrolling the tab bar and the page data of the .nui file.

#include "ComponentFixture.h"
#include "TabWidgetComponent.h"

#include <QGraphicsView>
#include <QSignalSpy>
#include <QtTest>

using namespace ComponentFixture;

namespace {

// The tests build on the state this gives: two pages titled "页面1" and "页面2", the first one
// current, in a component of 300 by 200.
TabWidgetComponent *makeTabs(QGraphicsScene &scene)
{
    return qobject_cast<TabWidgetComponent *>(make(scene, NQ::TabWidget));
}

} // namespace

// Each test builds its own scene and drives the component through its public calls. The same state
// is then read back in several ways, through the methods, the component properties and tabData(),
// because an operation has to keep them in step. Components on pages are checked through their
// parent, position, visibility and the two properties that record their page.
class TabWidgetComponentTest : public QObject
{
    Q_OBJECT

private slots:
    void removeAndInsertAdjustTheCurrentPage();
    void removingAPageKeepsItsComponents();
    void pageIndicesFollowInsertions();
    void componentsOnPages();
    void tabPropertiesBuildThePages();
    void hitTests_data();
    void hitTests();
    void clicksSelectTabsAndScrollTheBar();
    void tabDataRoundTrip();
};

void TabWidgetComponentTest::removeAndInsertAdjustTheCurrentPage()
{
    QGraphicsScene scene;
    TabWidgetComponent *tabs = makeTabs(scene);
    QSignalSpy removed(tabs, &TabWidgetComponent::tabRemoved);
    QSignalSpy added(tabs, &TabWidgetComponent::tabAdded);
    tabs->removeTab(1);
    QCOMPARE(tabs->tabCount(), 1);
    // The refused removal must not send tabRemoved either, hence the count of 1 below.
    tabs->removeTab(0);  // the last page stays
    QCOMPARE(tabs->tabCount(), 1);
    QCOMPARE(removed.count(), 1);

    tabs->addTab("二");
    tabs->addTab("三");
    tabs->setCurrentIndex(2);
    // The pages are "页面1", "二", "三" with index 2 current. Removing a page before the current one
    // moves the index down to 1, so "三" stays selected.
    tabs->removeTab(0);
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(tabs->componentProperty("currentIndex").toInt(), 1);
    QCOMPARE(tabs->titles(), QStringList({"二", "三"}));
    QCOMPARE(tabs->componentProperty("tabTitles").toString(), QStringLiteral("二;三"));
    QCOMPARE(tabs->componentProperty("tabCount").toInt(), 2);
    tabs->addTab("四");
    tabs->setCurrentIndex(2);
    // Here the current page is also the last one, so the index has to fall back from 2 to 1.
    tabs->removeTab(2);
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(tabs->tabCount(), 2);

    // Drops the signals of the earlier addTab() calls, so that the first entry belongs to the
    // insertion below.
    added.clear();
    // A negative index is clamped to 0, and the signal carries the clamped value. The current
    // index moves from 1 to 2 so that "三" remains selected.
    tabs->insertTab(-5, "首");
    QCOMPARE(added.count(), 1);
    QCOMPARE(added.at(0).at(0).toInt(), 0);
    QCOMPARE(tabs->titles(), QStringList({"首", "二", "三"}));
    QCOMPARE(tabs->currentIndex(), 2);
    QCOMPARE(tabs->componentProperty("currentIndex").toInt(), 2);
    // An index past the end appends. The new page lies behind the current one, so the current
    // index stays at 2.
    tabs->insertTab(99, "尾");
    QCOMPARE(tabs->tabTitle(3), QStringLiteral("尾"));
    QCOMPARE(tabs->currentIndex(), 2);
    QCOMPARE(tabs->tabTitle(9), QString());
    // Writing a title outside the range is ignored; the joined titles below would otherwise
    // contain it.
    tabs->setTabTitle(9, "无");
    tabs->setTabTitle(0, "甲");
    QCOMPARE(tabs->componentProperty("tabTitles").toString(), QStringLiteral("甲;二;三;尾"));
}

void TabWidgetComponentTest::removingAPageKeepsItsComponents()
{
    QGraphicsScene scene;
    TabWidgetComponent *tabs = makeTabs(scene);
    tabs->setPos(100, 50);
    ComponentWidget *onFirst = make(scene, NQ::Button);
    ComponentWidget *onSecond = make(scene, NQ::Label);
    // Positions are set in scene coordinates before the components join a page. With the tabs at
    // (100, 50), the second one at (160, 140) sits at (60, 90) inside the component.
    onFirst->setPos(120, 100);
    onSecond->setPos(160, 140);
    tabs->addComponentToTab(0, onFirst);
    tabs->addComponentToTab(1, onSecond);
    QVERIFY(!onSecond->isVisible());

    tabs->removeTab(1);
    // The component of a removed page goes back to the scene as a top-level item. Its position
    // must be converted from (60, 90) back to (160, 140), it must become visible again although
    // its page was hidden, and its page records are reset to an empty id and -1.
    QCOMPARE(onSecond->parentItem(), nullptr);
    QCOMPARE(onSecond->scene(), &scene);
    QCOMPARE(onSecond->scenePos(), QPointF(160, 140));
    QVERIFY(onSecond->isVisible());
    QCOMPARE(onSecond->componentProperty("_parentTabWidget").toString(), QString());
    QCOMPARE(onSecond->componentProperty("_tabPageIndex").toInt(), -1);
    QCOMPARE(onSecond->toDesignComponent().x, 160);
    // tabChildren holds one list of ids per page, so one list is left after the removal.
    QCOMPARE(tabs->tabData().value("tabChildren").toList(), QVariantList({QStringList({onFirst->id()})}));
    QCOMPARE(onFirst->parentItem(), tabs);
    QVERIFY(onFirst->isVisible());

    QVERIFY(tabs->takeComponentFromTab(onFirst));
    QCOMPARE(onFirst->scenePos(), QPointF(120, 100));
    QVERIFY(tabs->tabComponents(0).isEmpty());
    // The second call returns false because the component no longer belongs to a page.
    QVERIFY(!tabs->takeComponentFromTab(onFirst));
}

void TabWidgetComponentTest::pageIndicesFollowInsertions()
{
    QGraphicsScene scene;
    TabWidgetComponent *tabs = makeTabs(scene);
    tabs->addTab("页面3");
    QList<ComponentWidget *> children;
    for (int page = 0; page < 3; ++page) {
        children << make(scene, NQ::Button);
        tabs->addComponentToTab(page, children.last());
    }
    // Walks the pages and compares the records stored in each child with the page that really
    // holds it. A child may be visible only on the current page. The step text tells which
    // operation left the records wrong.
    auto check = [&](const char *step) {
        for (int page = 0; page < tabs->tabCount(); ++page) {
            for (ComponentWidget *child : tabs->tabComponents(page)) {
                QVERIFY2(child->componentProperty("_tabPageIndex").toInt() == page, step);
                QVERIFY2(child->componentProperty("_parentTabWidget").toString() == tabs->id(), step);
                QVERIFY2(child->isVisible() == (page == tabs->currentIndex()), step);
            }
        }
    };
    check("added");
    // Inserting in front shifts the children from pages 0, 1, 2 to 1, 2, 3.
    tabs->insertTab(0, "新");
    check("inserted");
    QCOMPARE(tabs->tabComponents(1), QList<ComponentWidget *>({children.at(0)}));
    // Page 2 now holds the second button. Removing it frees that button and moves the third from
    // page 3 to page 2.
    tabs->removeTab(2);
    check("removed");
    QCOMPARE(tabs->tabComponents(2), QList<ComponentWidget *>({children.at(2)}));
    QCOMPARE(children.at(1)->componentProperty("_tabPageIndex").toInt(), -1);
}

void TabWidgetComponentTest::componentsOnPages()
{
    QGraphicsScene scene;
    TabWidgetComponent *tabs = makeTabs(scene);
    tabs->setPos(100, 100);
    ComponentWidget *button = make(scene, NQ::Button);
    // Dropped on the tab bar: it lands 5 pixels inside the page area.
    button->setPos(150, 105);
    tabs->addComponentToTab(0, button);
    QCOMPARE(button->pos(), QPointF(50, 30));
    // Dropped left of the page area of a tab bar on the left.
    ComponentWidget *label = make(scene, NQ::Label);
    tabs->setComponentProperty("tabPosition", "左侧");
    // This is (10, 50) inside the component. The bar on the left takes 60 pixels, so x becomes 65
    // while y stays 50.
    label->setPos(110, 150);
    tabs->addComponentToTab(1, label);
    QCOMPARE(label->pos(), QPointF(65, 50));
    QVERIFY(!label->isVisible());

    // Moving a component to another page takes it off the first.
    tabs->addComponentToTab(1, button);
    QVERIFY(tabs->tabComponents(0).isEmpty());
    // The order within a page is the order of adding, so the button that came over from page 0
    // stands last.
    QCOMPARE(tabs->tabComponents(1), QList<ComponentWidget *>({label, button}));
    QSignalSpy switched(tabs, &TabWidgetComponent::currentTabChanged);
    tabs->setCurrentIndex(1);
    // Neither selecting the current page again nor an index out of range may send
    // currentTabChanged, so one signal remains from three calls.
    tabs->setCurrentIndex(1);
    tabs->setCurrentIndex(5);
    QCOMPARE(switched.count(), 1);
    QVERIFY(label->isVisible() && button->isVisible());

    ComponentWidget *restored = make(scene, NQ::TextBox);
    // Restoring takes a position inside the component and keeps it as given: x = 7 lies under the
    // left tab bar and is not pushed to 65. The second call finds the component already on the
    // page and changes neither its position nor the list.
    tabs->restoreComponentInTab(0, restored, QPointF(7, 40));
    tabs->restoreComponentInTab(0, restored, QPointF(70, 70));
    QCOMPARE(restored->pos(), QPointF(7, 40));
    QCOMPARE(tabs->tabComponents(0), QList<ComponentWidget *>({restored}));
    QVERIFY(!restored->isVisible());
    // A page that does not exist must leave the component where it was, and a null component is
    // ignored.
    tabs->addComponentToTab(7, restored);
    tabs->addComponentToTab(0, nullptr);
    QCOMPARE(tabs->tabComponents(0), QList<ComponentWidget *>({restored}));
    QVERIFY(tabs->tabComponents(-1).isEmpty());

    // A child deleted elsewhere leaves its page.
    delete restored;
    QVERIFY(tabs->tabComponents(0).isEmpty());
}

void TabWidgetComponentTest::tabPropertiesBuildThePages()
{
    QGraphicsScene scene;
    TabWidgetComponent *tabs = makeTabs(scene);
    // The order matters: index 2 is accepted only once there are three pages.
    tabs->setComponentProperty("tabCount", 3);
    tabs->setComponentProperty("tabTitles", "甲;乙;丙");
    tabs->setComponentProperty("currentIndex", 2);
    QCOMPARE(tabs->tabCount(), 3);
    QCOMPARE(tabs->titles(), QStringList({"甲", "乙", "丙"}));
    QCOMPARE(tabs->currentIndex(), 2);
    QCOMPARE(tabs->componentProperty("tabTitles").toString(), QStringLiteral("甲;乙;丙"));
    const QVariantMap data = tabs->tabData();
    QCOMPARE(data.value("tabCount").toInt(), 3);
    QCOMPARE(data.value("currentIndex").toInt(), 2);

    // Fewer titles than pages: the missing ones are numbered; at least one page stays.
    tabs->setComponentProperty("tabTitles", "一;;");
    QCOMPARE(tabs->titles(), QStringList({"一", "页面2", "页面3"}));
    // The count is raised to 1 and the corrected value is written back to the property. The
    // current index 2 no longer exists, so it drops to 0.
    tabs->setComponentProperty("tabCount", 0);
    QCOMPARE(tabs->tabCount(), 1);
    QCOMPARE(tabs->componentProperty("tabCount").toInt(), 1);
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(tabs->componentProperty("currentIndex").toInt(), 0);
    tabs->setComponentProperty("tabCount", 2);
    // An index out of range is refused, and the property shows the index still in force rather
    // than 9.
    tabs->setComponentProperty("currentIndex", 9);
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(tabs->componentProperty("currentIndex").toInt(), 0);
    QCOMPARE(tabs->titles(), QStringList({"一", "页面2"}));
}

// A tab of -1 means that no tab is hit. It is kept apart from onBar because the empty part of a
// top bar still counts as bar.
void TabWidgetComponentTest::hitTests_data()
{
    QTest::addColumn<QString>("position");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("onBar");
    // The component is 300 by 200 with the titles "页面1" and "页面2"; W stands for the first
    // title's width (x = -1 is replaced by W + 5).
    QTest::newRow("top, first tab") << "上方" << QPointF(5, 10) << 0 << true;
    QTest::newRow("top, second tab") << "上方" << QPointF(-1, 10) << 1 << true;
    QTest::newRow("top, bar right of the tabs") << "上方" << QPointF(295, 10) << -1 << true;
    QTest::newRow("top, page") << "上方" << QPointF(5, 30) << -1 << false;
    QTest::newRow("bottom, first tab") << "下方" << QPointF(5, 190) << 0 << true;
    // The second tab at the bottom is hit at a fixed x just past the middle of 300, whereas on top
    // the border between the tabs depends on the title width.
    QTest::newRow("bottom, second tab") << "下方" << QPointF(155, 190) << 1 << true;
    QTest::newRow("bottom, page") << "下方" << QPointF(155, 100) << -1 << false;
    QTest::newRow("left, first row") << "左侧" << QPointF(10, 5) << 0 << true;
    QTest::newRow("left, second row") << "左侧" << QPointF(10, 35) << 1 << true;
    // A bar at the side ends with its rows: y = 35 hits the second row, y = 65 lies below both and
    // is off the bar, unlike the free space of a top bar.
    QTest::newRow("left, below the rows") << "左侧" << QPointF(10, 65) << -1 << false;
    QTest::newRow("left, page") << "左侧" << QPointF(70, 5) << -1 << false;
    QTest::newRow("right, first row") << "右侧" << QPointF(250, 5) << 0 << true;
    QTest::newRow("right, second row") << "右侧" << QPointF(299, 59) << 1 << true;
    QTest::newRow("right, page") << "右侧" << QPointF(10, 5) << -1 << false;
}

void TabWidgetComponentTest::hitTests()
{
    QFETCH(QString, position);
    QFETCH(QPointF, point);
    QFETCH(int, tab);
    QFETCH(bool, onBar);
    QGraphicsScene scene;
    TabWidgetComponent *tabs = makeTabs(scene);
    tabs->setComponentProperty("tabPosition", position);
    // The title width depends on the font of the machine, so the point is worked out here instead
    // of in the table.
    if (point.x() < 0)
        point.setX(TabWidgetComponent::tabWidths(tabs->titles(), tabs->font()).first() + 5);
    QCOMPARE(tabs->tabAt(point), tab);
    QCOMPARE(tabs->isOnTabBar(point), onBar);
}

void TabWidgetComponentTest::clicksSelectTabsAndScrollTheBar()
{
    QGraphicsScene scene(0, 0, 600, 400);
    TabWidgetComponent *tabs = makeTabs(scene);
    tabs->setPos(20, 20);
    const QString title = QStringLiteral("页面标题甲");
    tabs->setComponentProperty("tabCount", 5);
    // Equal titles give equal tab widths, which keeps the arithmetic below to a single width.
    tabs->setComponentProperty("tabTitles", QStringList({title, title, title, title, title}).join(';'));
    QGraphicsView view(&scene);
    view.resize(700, 500);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Takes a point inside the component and converts it by way of the scene to the viewport, so
    // the press travels the same route as a real one.
    auto click = [&](qreal x, qreal y) { QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(tabs->mapToScene(QPointF(x, y)))); };

    const int width = TabWidgetComponent::tabWidths({title}, tabs->font()).first();
    // The scroll box takes the last 26 pixels of the bar: with x from 274 to 300, its halves meet
    // at 287. The clicks at usable + 6 = 280 and usable + 20 = 294 hit the left and the right
    // half.
    const int usable = 300 - 26;
    // The scroll box matters only when the tabs overflow the bar. At a width of 80, for example,
    // five tabs need 400 pixels and 274 / 80 gives 3 fitting tabs.
    QVERIFY(5 * width > 300);
    const int fitting = usable / width;
    // Two fitting tabs are needed for the click on the second one, and fewer than five so that
    // something is left to scroll to.
    QVERIFY(fitting >= 2 && fitting < 5);
    click(width + 3, 10);
    QCOMPARE(tabs->currentIndex(), 1);

    // The right half of the scroll box moves on only while a tab stays hidden.
    for (int i = 0; i < 8; ++i)
        click(usable + 20, 12);
    QCOMPARE(tabs->firstVisibleTab(), 5 - fitting);
    // The leftmost tab on the scrolled bar is the first visible one, so the click must select that
    // index and not 0.
    click(3, 10);
    QCOMPARE(tabs->currentIndex(), 5 - fitting);
    click(usable + 6, 12);
    QCOMPARE(tabs->firstVisibleTab(), 4 - fitting);
    for (int i = 0; i < 8; ++i)
        click(usable + 6, 12);
    QCOMPARE(tabs->firstVisibleTab(), 0);
    // A press on the scroll box selects nothing and does not move the component.
    QCOMPARE(tabs->pos(), QPointF(20, 20));
}

void TabWidgetComponentTest::tabDataRoundTrip()
{
    QGraphicsScene scene;
    TabWidgetComponent *tabs = makeTabs(scene);
    ComponentWidget *first = make(scene, NQ::Button);
    ComponentWidget *second = make(scene, NQ::CheckBox);
    tabs->addComponentToTab(0, first);
    tabs->addComponentToTab(0, second);
    tabs->setTabTitle(1, "设置");
    tabs->setCurrentIndex(1);
    const QVariantMap data = tabs->tabData();
    // The ids are listed in the order of adding, and a page without components still has its empty
    // list, so that positions in the list match page numbers.
    QCOMPARE(data.value("tabChildren").toList(), QVariantList({QStringList({first->id(), second->id()}), QStringList()}));
    QCOMPARE(data.value("tabTitles").toStringList(), QStringList({"页面1", "设置"}));

    TabWidgetComponent *loaded = makeTabs(scene);
    loaded->setTabData(data);
    QCOMPARE(loaded->tabCount(), 2);
    QCOMPARE(loaded->currentIndex(), 1);
    QCOMPARE(loaded->titles(), tabs->titles());
    QCOMPARE(loaded->componentProperty("tabTitles").toString(), QStringLiteral("页面1;设置"));

    // Each case gives the stored data and the expected page count, current index and titles.
    // Counts below 1 become 1. An index is clamped here, 7 of three pages becoming 2, while the
    // property setter refuses it. Missing titles are numbered, and a surplus title is kept
    // although the count stays 1.
    const struct
    {
        QVariantMap data;
        int count;
        int current;
        QStringList titles;
    } cases[] = {
        {{{"tabCount", 3}, {"tabTitles", QStringList({"一"})}}, 3, 0, {"一", "页面2", "页面3"}},
        {{{"tabCount", 1}, {"tabTitles", QStringList({"一", "二"})}}, 1, 0, {"一", "二"}},
        {{}, 2, 0, {"页面1", "页面2"}},
        {{{"tabCount", 0}, {"currentIndex", 0}}, 1, 0, {"页面1"}},
        {{{"tabCount", -4}}, 1, 0, {"页面1"}},
        {{{"tabCount", 3}, {"currentIndex", 7}}, 3, 2, {"页面1", "页面2", "页面3"}},
        {{{"tabCount", 3}, {"currentIndex", -2}}, 3, 0, {"页面1", "页面2", "页面3"}},
    };
    for (const auto &c : cases) {
        // The same component is loaded again for each case, so keys missing from the data must
        // reset to their defaults: the empty map gives two pages right after a case that left one.
        loaded->setTabData(c.data);
        QCOMPARE(loaded->tabCount(), c.count);
        QCOMPARE(loaded->currentIndex(), c.current);
        QCOMPARE(loaded->componentProperty("currentIndex").toInt(), c.current);
        QCOMPARE(loaded->componentProperty("tabCount").toInt(), c.count);
        QCOMPARE(loaded->titles(), c.titles);
        QCOMPARE(loaded->firstVisibleTab(), 0);
    }
}

// Fonts, graphics items and the view need a full GUI application.
QTEST_MAIN(TabWidgetComponentTest)
#include "tst_tabwidgetcomponent.moc"
