/*
 * Checks the record that describes one component of a design, and the functions that go with it. A
 * record holds its child records by value, so the first tests look at a fresh record and at how
 * far a copy is independent of its source. The next ones compare the two functions that turn a
 * kind's code into a word, first at chosen codes and then over a whole range. The last sends a
 * list of records through QVariant, after registering the types by name.
 */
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
        // 34 is no real kind: typeWords() expects the unknown word for it from both functions.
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

    // The copy is changed at three depths: the child's id, the child's property map and the child
    // list itself. Anything still shared with the source would show there, as a second child, the
    // id "changed" or the text "b".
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

    // One table gives both words of a kind: the designer's and the one the generator names
    // controls by. They differ only at the layouts (no control) and at 20 (a table view the
    // designer does not offer).
    void typeWords_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("designerWord");
        QTest::addColumn<QString>("controlWord");
        // The answer for a code without a word, negative ones included, so callers get a text for
        // any int.
        const QString unknown = QStringLiteral("未知");
        QTest::newRow("window") << 0 << "窗口" << "窗口";
        QTest::newRow("button") << 4 << "按钮" << "按钮";
        QTest::newRow("text area") << 7 << "多行文本框" << "多行文本框";
        QTest::newRow("virtual text box") << 9 << "超级文本框" << "超级文本框";
        QTest::newRow("slider") << 15 << "滑块" << "滑块";
        QTest::newRow("reserved 16") << 16 << unknown << unknown;
        QTest::newRow("reserved 17") << 17 << unknown << unknown;
        QTest::newRow("tree view") << 18 << "树形视图" << "树形视图";
        QTest::newRow("list view") << 19 << "列表视图" << "列表视图";
        QTest::newRow("table view") << 20 << unknown << "表格视图";
        QTest::newRow("reserved 22") << 22 << unknown << unknown;
        QTest::newRow("horizontal layout") << 24 << "水平布局" << unknown;
        QTest::newRow("grid layout") << 26 << "网格布局" << unknown;
        QTest::newRow("horizontal spacer") << 27 << "水平弹簧" << "水平弹簧";
        QTest::newRow("vertical spacer") << 28 << "垂直弹簧" << "垂直弹簧";
        QTest::newRow("none") << 34 << unknown << unknown;
        QTest::newRow("40") << 40 << unknown << unknown;
        QTest::newRow("negative") << -1 << unknown << unknown;
    }
    void typeWords()
    {
        QFETCH(int, code);
        QFETCH(QString, designerWord);
        QFETCH(QString, controlWord);
        QCOMPARE(NQ::componentTypeWord(code), designerWord);
        QCOMPARE(NQ::controlTypeWord(code), controlWord);
    }

    // The designer names 23 kinds and the generator 21, each by a word of its own.
    void typeWordCounts()
    {
        // Sets drop duplicates, so two kinds sharing one word would make the count fall short.
        QSet<QString> designerWords;
        QSet<QString> controlWords;
        // The range reaches past the known codes on both sides, so a kind added at an unused code
        // in it shows up in the counts.
        for (int code = -10; code < 100; ++code) {
            designerWords.insert(NQ::componentTypeWord(code));
            controlWords.insert(NQ::controlTypeWord(code));
        }
        // The 1 is the unknown word, which all codes without a kind share. The counts fit
        // together: 23 less three layouts, plus the table view, is 21.
        QCOMPARE(designerWords.size(), 23 + 1);
        QCOMPARE(controlWords.size(), 21 + 1);
        QVERIFY(designerWords.contains(QStringLiteral("未知")) && controlWords.contains(QStringLiteral("未知")));
    }

    // Records cross to the compile thread by queued calls, so both names must be known by name.
    void metaTypesAreRegisteredByName()
    {
        NQ::registerDesignComponentMetaTypes();
        // The second call is deliberate: registering again must do no harm.
        NQ::registerDesignComponentMetaTypes();
        // A lookup by text, as a queued call does for its argument types. It gives UnknownType for
        // a name nobody registered, so the namespace must be part of the name.
        const int single = QMetaType::type("NQ::DesignComponent");
        const int list = QMetaType::type("QList<NQ::DesignComponent>");
        QVERIFY(single != QMetaType::UnknownType);
        QVERIFY(list != QMetaType::UnknownType);
        // The registered name must lead to the very id the compiler's type has, or a lookup by
        // name and a QVariant would disagree about the type.
        QCOMPARE(list, qMetaTypeId<QList<NQ::DesignComponent>>());

        NQ::DesignComponent record;
        record.id = QStringLiteral("按钮1");
        record.type = NQ::Button;
        const QVariant variant = QVariant::fromValue(QList<NQ::DesignComponent>{record, NQ::DesignComponent()});
        // Qt offers this conversion for a list whose element type is a known meta-type, which lets
        // code walk the records without naming the list's type.
        QVERIFY(variant.canConvert<QVariantList>());
        const QSequentialIterable iterable = variant.value<QSequentialIterable>();
        QCOMPARE(iterable.size(), 2);
        QCOMPARE(iterable.at(0).value<NQ::DesignComponent>().id, QStringLiteral("按钮1"));
        // The cast is needed because QCOMPARE wants both sides of one type, and the record keeps
        // its kind as an int.
        QCOMPARE(variant.value<QList<NQ::DesignComponent>>().first().type, int(NQ::Button));
    }
};

QTEST_GUILESS_MAIN(TestDesignComponent)
#include "tst_designcomponent.moc"
