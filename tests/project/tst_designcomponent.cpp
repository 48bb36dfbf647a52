#include "DesignComponent.h"

#include <QSequentialIterable>
#include <QtTest>

class TestDesignComponent : public QObject
{
    Q_OBJECT

private slots:
    void freshRecordHasTheDefaults()
    {
        const NQ::DesignComponent record;
        QCOMPARE(record.type, 34);
        QCOMPARE(record.width, 100);
        QCOMPARE(record.height, 30);
        QCOMPARE(record.x, 0);
        QCOMPARE(record.y, 0);
        QCOMPARE(record.z, 0);
        QVERIFY(record.id.isEmpty() && record.originalName.isEmpty());
        QVERIFY(record.properties.isEmpty() && record.eventHandlers.isEmpty() && record.children.isEmpty());
        QVERIFY(!record.selected && !record.locked);
    }

    void copiesNeverShareNestedRecords()
    {
        NQ::DesignComponent inner;
        inner.id = QStringLiteral("inner");
        inner.properties.insert(QStringLiteral("text"), QStringLiteral("a"));
        NQ::DesignComponent source;
        source.children.append(inner);

        NQ::DesignComponent copy = source;
        copy.children[0].id = QStringLiteral("changed");
        copy.children[0].properties.insert(QStringLiteral("text"), QStringLiteral("b"));
        copy.children.append(inner);

        QCOMPARE(source.children.size(), 1);
        QCOMPARE(source.children.at(0).id, QStringLiteral("inner"));
        QCOMPARE(source.children.at(0).properties.value(QStringLiteral("text")).toString(), QStringLiteral("a"));
    }

    void typeWords_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("word");
        QTest::newRow("window") << 0 << QStringLiteral("窗口");
        QTest::newRow("button") << 4 << QStringLiteral("按钮");
        QTest::newRow("text area") << 7 << QStringLiteral("多行文本框");
        QTest::newRow("virtual text box") << 9 << QStringLiteral("超级文本框");
        QTest::newRow("slider") << 15 << QStringLiteral("滑块");
        QTest::newRow("reserved 16") << 16 << QStringLiteral("未知");
        QTest::newRow("reserved 17") << 17 << QStringLiteral("未知");
        QTest::newRow("tree view") << 18 << QStringLiteral("树形视图");
        QTest::newRow("list view") << 19 << QStringLiteral("列表视图");
        QTest::newRow("reserved 20") << 20 << QStringLiteral("未知");
        QTest::newRow("reserved 22") << 22 << QStringLiteral("未知");
        QTest::newRow("grid layout") << 26 << QStringLiteral("网格布局");
        QTest::newRow("vertical spacer") << 28 << QStringLiteral("垂直弹簧");
        QTest::newRow("none") << 34 << QStringLiteral("未知");
        QTest::newRow("40") << 40 << QStringLiteral("未知");
        QTest::newRow("negative") << -1 << QStringLiteral("未知");
    }
    void typeWords()
    {
        QFETCH(int, code);
        QFETCH(QString, word);
        QCOMPARE(NQ::componentTypeWord(code), word);
    }

    // Records cross to the compile thread by queued calls, so both names must be known by name.
    void metaTypesAreRegisteredByName()
    {
        NQ::registerDesignComponentMetaTypes();
        NQ::registerDesignComponentMetaTypes();
        const int single = QMetaType::type("NQ::DesignComponent");
        const int list = QMetaType::type("QList<NQ::DesignComponent>");
        QVERIFY(single != QMetaType::UnknownType);
        QVERIFY(list != QMetaType::UnknownType);
        QCOMPARE(list, qMetaTypeId<QList<NQ::DesignComponent>>());

        NQ::DesignComponent record;
        record.id = QStringLiteral("按钮1");
        record.type = NQ::Button;
        const QVariant variant = QVariant::fromValue(QList<NQ::DesignComponent>{record, NQ::DesignComponent()});
        QVERIFY(variant.canConvert<QVariantList>());
        const QSequentialIterable iterable = variant.value<QSequentialIterable>();
        QCOMPARE(iterable.size(), 2);
        QCOMPARE(iterable.at(0).value<NQ::DesignComponent>().id, QStringLiteral("按钮1"));
        QCOMPARE(variant.value<QList<NQ::DesignComponent>>().first().type, int(NQ::Button));
    }
};

QTEST_GUILESS_MAIN(TestDesignComponent)
#include "tst_designcomponent.moc"
