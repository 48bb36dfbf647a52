#include "UiDocument.h"

#include <QtTest>

// The data side of a ".nui" file: defaults, value conversions, tab pages, names.
class TestUiDocument : public QObject
{
    Q_OBJECT

private slots:
    void readsComponents()
    {
        const QByteArray json = R"({
            "canvas_width": 640, "canvas_height": 480,
            "components": [
                {"id": "主窗口", "type": 0, "x": 200, "y": 300, "width": 500, "height": 430,
                 "properties": {"isMainWindow": true, "text": "标题"}},
                {"id": "选项卡1", "type": 2, "x": 20, "y": 50, "width": 300, "height": 200,
                 "tabData": {"tabCount": 3, "tabTitles": ["甲", "乙"], "tabChildren": [[], ["按钮1"]]}},
                {"id": "按钮1", "type": 4, "x": 30.5, "y": 60, "width": 80, "height": 24, "locked": true,
                 "properties": {"_parentTabWidget": "别的", "_tabPageIndex": 0, "size": 12.0,
                                "ratio": 0.5, "on": false, "items": [1, "a"], "none": null},
                 "eventHandlers": {"单击": "按钮1.单击", "bad": 3}},
                {"type": 10, "properties": {"name": "勾选"}},
                {"id": "怪", "type": 17},
                {"id": "字", "type": "4"}
            ]})";
        NQ::UiDocument document;
        QString error;
        QVERIFY(NQ::readUiDocument(json, &document, &error));

        // The main window gives the canvas size (its stored height already leaves the title bar
        // out) and stands where the canvas pins it; another window keeps its stored place.
        QCOMPARE(document.canvasWidth, 500);
        QCOMPARE(document.canvasHeight, 430);
        const QList<NQ::DesignComponent> &components = document.components;
        QCOMPARE(components.size(), 5);  // kind 17 has no designer component
        QCOMPARE(QPoint(components.at(0).x, components.at(0).y), QPoint(10, 10));

        // Pages: the tab widget's record of them wins over the component's own properties.
        QCOMPARE(document.tabWidgets.size(), 1);
        QCOMPARE(document.tabWidgets.at(0).tabCount, 3);
        QCOMPARE(document.tabWidgets.at(0).titles, (QStringList{"甲", "乙"}));
        QCOMPARE(document.tabWidgets.at(0).pageChildren.value(1), QStringList{"按钮1"});
        const NQ::DesignComponent &button = components.at(2);
        QCOMPARE(button.properties.value("_parentTabWidget").toString(), QStringLiteral("选项卡1"));
        QCOMPARE(button.properties.value("_tabPageIndex").toInt(), 1);

        // A whole number reads as int, other numbers as double; a non-integral geometry is 0.
        QCOMPARE(button.x, 0);
        QVERIFY(button.locked);
        QCOMPARE(button.properties.value("size").userType(), int(QMetaType::Int));
        QCOMPARE(button.properties.value("ratio").userType(), int(QMetaType::Double));
        QCOMPARE(button.properties.value("on").userType(), int(QMetaType::Bool));
        QCOMPARE(button.properties.value("items").toList().size(), 2);
        QVERIFY(button.properties.contains("none") && button.properties.value("none").isNull());
        QCOMPARE(button.eventHandlers.value("单击"), QStringLiteral("按钮1.单击"));
        QCOMPARE(button.eventHandlers.value("bad"), QString());

        // Without an id the "name" property names the component; a mistyped kind reads as 0.
        QCOMPARE(components.at(3).id, QStringLiteral("勾选"));
        QCOMPARE(components.at(3).width, 0);
        QCOMPARE(components.at(4).type, int(NQ::Window));
        QCOMPARE(QPoint(components.at(4).x, components.at(4).y), QPoint(0, 0));
    }

    void defaultsAndErrors()
    {
        NQ::UiDocument document;
        QString error;
        QVERIFY(NQ::readUiDocument("{}", &document, &error));
        QCOMPARE(QSize(document.canvasWidth, document.canvasHeight), QSize(800, 600));
        QVERIFY(document.components.isEmpty());
        QVERIFY(!NQ::readUiDocument("{\"components\": [", &document, &error));
        QVERIFY(!error.isEmpty());
        // What would read as an empty window, and be replaced by the next save, is refused.
        QVERIFY(!NQ::readUiDocument("[]", &document, &error));
        QCOMPARE(error, QStringLiteral("文件不是 JSON 对象"));
        QVERIFY(!NQ::readUiDocument("{\"components\": \"按钮1\"}", &document, &error));
        QCOMPARE(error, QStringLiteral("\"components\" 不是数组"));
    }

    // Damaged page lists are read into one answer, which the lists and the components' keys both
    // give: what a second load of the saved document finds again.
    void pagesAreDecidedOnce()
    {
        const QByteArray json = R"({"components": [
            {"id": "甲", "type": 2, "tabData": {"tabCount": 2, "tabChildren": [["甲", "无此", "", "按钮"], ["按钮", "乙"]]}},
            {"id": "乙", "type": 2, "tabData": {"tabCount": 1, "tabChildren": [["乙"]]}},
            {"id": "乙", "type": 2, "tabData": {"tabCount": 1, "tabChildren": [["甲"]]}},
            {"id": "按钮", "type": 4, "properties": {"_parentTabWidget": "乙", "_tabPageIndex": 0}},
            {"type": 10, "properties": {}},
            {"id": "丙", "type": 4},
            {"id": "丙", "type": 2, "tabData": {"tabCount": 1, "tabChildren": [["按钮"]]}}
        ]})";
        NQ::UiDocument document;
        QString error;
        QVERIFY(NQ::readUiDocument(json, &document, &error));
        // The later tab widget of an id does not lay its pages over the first one's, nor has a tab
        // widget the pages of an id that another kind of component bears first.
        QCOMPARE(document.corrections, (QStringList{QStringLiteral("选项卡“乙”与前面的组件同名，未读取它的选项卡页"),
                                                    QStringLiteral("选项卡“丙”与前面的组件同名，未读取它的选项卡页")}));
        QCOMPARE(document.tabWidgets.size(), 2);
        // A page keeps only the components that stand on it: not its own tab widget, no id that
        // names nothing (nor the component without one, which the canvas names), an id listed
        // twice only where it was listed last.
        QCOMPARE(document.tabWidgets.at(0).pageChildren.value(0), QStringList());
        QCOMPARE(document.tabWidgets.at(0).pageChildren.value(1), (QStringList{"按钮", "乙"}));
        QCOMPARE(document.tabWidgets.at(1).pageChildren.value(0), QStringList());
        const auto page = [&document](int index) {
            const QVariantMap &properties = document.components.at(index).properties;
            return qMakePair(properties.value("_parentTabWidget").toString(), properties.value("_tabPageIndex", -1).toInt());
        };
        QCOMPARE(page(0), qMakePair(QString(), -1));
        QCOMPARE(page(1), qMakePair(QStringLiteral("甲"), 1));
        QCOMPARE(page(2), qMakePair(QString(), -1));
        QCOMPARE(page(3), qMakePair(QStringLiteral("甲"), 1));
        QCOMPARE(page(4), qMakePair(QString(), -1));
    }

    void writesWhatItReads()
    {
        NQ::UiDocument document;
        document.canvasWidth = 640;
        document.canvasHeight = 450;
        NQ::DesignComponent window;
        window.id = QStringLiteral("主窗口");
        window.type = NQ::Window;
        window.x = window.y = 10;
        window.width = 640;
        window.height = 450;
        window.properties = {{"isMainWindow", true}, {"text", QStringLiteral("标题")}, {"cleared", QVariant()},
                             {"scale", 2.0}, {"ratio", 2.5}, {"items", QStringList{"a", "b"}}};
        NQ::DesignComponent tabs;
        tabs.id = QStringLiteral("选项卡1");
        tabs.type = NQ::TabWidget;
        tabs.x = 20;
        tabs.y = 50;
        NQ::DesignComponent button;
        button.id = QStringLiteral("按钮1");
        button.type = NQ::Button;
        button.x = 30;
        button.y = 90;
        button.locked = true;
        button.eventHandlers.insert(QStringLiteral("单击"), QStringLiteral("按钮1_单击"));
        button.properties = {{"_parentTabWidget", QStringLiteral("选项卡1")}, {"_parentLayout", QVariant()}};
        document.components = {window, tabs, button};
        NQ::UiTabPages pages;
        pages.tabWidgetId = tabs.id;
        pages.tabCount = 2;
        pages.titles = QStringList{"甲", "乙"};
        pages.pageChildren.insert(0, QStringList{button.id});
        document.tabWidgets = {pages};

        const QByteArray text = NQ::writeUiDocument(document);
        // Four blanks of indent, members in code-point order.
        QVERIFY(text.startsWith("{\n    \"canvas_height\": 450,\n    \"canvas_width\": 640,\n    \"components\": ["));
        QVERIFY(text.contains("\"cleared\": null"));
        QVERIFY(text.contains("\"scale\": 2,"));
        QVERIFY(text.contains("\"parentId\": \"选项卡1\""));
        QVERIFY(text.contains("\"tabData\": {\n                \"currentIndex\": 0,\n                \"tabChildren\": ["));

        NQ::UiDocument back;
        QString error;
        QVERIFY2(NQ::readUiDocument(text, &back, &error), qPrintable(error));
        QCOMPARE(QSize(back.canvasWidth, back.canvasHeight), QSize(640, 450));
        QCOMPARE(back.components.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const NQ::DesignComponent &written = document.components.at(i);
            const NQ::DesignComponent &read = back.components.at(i);
            QCOMPARE(read.id, written.id);
            QCOMPARE(read.type, written.type);
            QCOMPARE(QRect(read.x, read.y, read.width, read.height), QRect(written.x, written.y, written.width, written.height));
            QCOMPARE(read.locked, written.locked);
            QCOMPARE(read.eventHandlers, written.eventHandlers);
        }
        const QVariantMap &windowProperties = back.components.at(0).properties;
        QVERIFY(windowProperties.contains("cleared") && windowProperties.value("cleared").isNull());
        QCOMPARE(windowProperties.value("scale").userType(), int(QMetaType::Int));
        QCOMPARE(windowProperties.value("ratio").toDouble(), 2.5);
        QCOMPARE(windowProperties.value("items").toStringList(), (QStringList{"a", "b"}));
        // A page child without its page index is written on page 0.
        QCOMPARE(back.components.at(2).properties.value("_tabPageIndex").toInt(), 0);
        QCOMPARE(back.components.at(2).properties.value("_parentTabWidget").toString(), tabs.id);
        QCOMPARE(back.tabWidgets.size(), 1);
        QCOMPARE(back.tabWidgets.at(0).titles, pages.titles);
        QCOMPARE(back.tabWidgets.at(0).pageChildren.value(0), QStringList{button.id});
        QCOMPARE(NQ::writeUiDocument(back), text);
    }

    void pageChildrenBecomeTabRelative()
    {
        const auto record = [](const QString &id, int type, int x, int y, const QVariantMap &properties) {
            NQ::DesignComponent component;
            component.id = id;
            component.type = type;
            component.x = x;
            component.y = y;
            component.properties = properties;
            return component;
        };
        const QList<NQ::DesignComponent> scene = {
            record("主窗口", NQ::Window, 10, 10, {{"isMainWindow", true}}),
            record("外", NQ::TabWidget, 20, 150, {}),
            record("页按钮", NQ::Button, 30, 190, {{"_parentTabWidget", "外"}, {"_tabPageIndex", 0}}),
            record("内", NQ::TabWidget, 40, 200, {{"_parentTabWidget", "外"}, {"_tabPageIndex", 1}}),
            record("内按钮", NQ::Button, 50, 260, {{"_parentTabWidget", "内"}}),
            record("别名", NQ::TabWidget, 300, 300, {{"name", "名卡"}}),
            record("名按钮", NQ::Button, 310, 340, {{"_parentTabWidget", "名卡"}}),
            record("孤儿", NQ::Button, 70, 80, {{"_parentTabWidget", "无此"}}),
            record("取出", NQ::Button, 90, 100, {{"_parentTabWidget", ""}, {"_tabPageIndex", -1}}),
        };
        const QList<NQ::DesignComponent> relative = NQ::tabRelativePositions(scene);
        QList<QPoint> positions;
        for (const NQ::DesignComponent &component : relative)
            positions.append(QPoint(component.x, component.y));
        QCOMPARE(positions, (QList<QPoint>{{10, 10}, {20, 150}, {10, 40}, {20, 50}, {10, 60}, {300, 300}, {10, 40},
                                           {70, 80}, {90, 100}}));
    }
};

QTEST_GUILESS_MAIN(TestUiDocument)
#include "tst_uidocument.moc"
