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

        // The main window gives the canvas size (its height without the title bar) and stands
        // where the canvas puts every window.
        QCOMPARE(document.canvasWidth, 500);
        QCOMPARE(document.canvasHeight, 400);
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
    }

    void defaultsAndErrors()
    {
        NQ::UiDocument document;
        QString error;
        QVERIFY(NQ::readUiDocument("[]", &document, &error));
        QCOMPARE(QSize(document.canvasWidth, document.canvasHeight), QSize(800, 600));
        QVERIFY(document.components.isEmpty());
        QVERIFY(!NQ::readUiDocument("{\"components\": [", &document, &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestUiDocument)
#include "tst_uidocument.moc"
