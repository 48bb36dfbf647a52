// The flex engine alone, on its table (FlexLayoutCases.h), as the designer links it.
#include "FlexLayoutCases.h"

#include <QtTest>

class TestFlexLayout : public QObject
{
    Q_OBJECT

private slots:
    // Passes only the index as data, so Case needs no meta-type registration. Each case reports
    // under its own name.
    void layout_data()
    {
        QTest::addColumn<int>("index");
        const std::vector<FlexCases::Case> table = FlexCases::cases();
        for (size_t i = 0; i < table.size(); ++i)
            QTest::newRow(table[i].name) << static_cast<int>(i);
    }

    void layout()
    {
        QFETCH(int, index);
        // The table is built again here; the index still fits because cases() returns the same
        // rows in the same order.
        const FlexCases::Case row = FlexCases::cases().at(static_cast<size_t>(index));
        const std::string wrong = FlexCases::mismatch(row, Flex::layout(row.container, row.items));
        QVERIFY2(wrong.empty(), wrong.c_str());
    }
};

QTEST_MAIN(TestFlexLayout)
#include "tst_flexlayout.moc"
