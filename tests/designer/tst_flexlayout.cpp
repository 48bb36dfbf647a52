// The flex engine alone: each row is a container, its items and the boxes expected for them.
#include "FlexLayout.h"

#include <QtTest>

#include <vector>

// addColumn() and QFETCH carry the values through Qt's meta-type system, which has to know these
// types before the test class uses them.
Q_DECLARE_METATYPE(Flex::Container)
Q_DECLARE_METATYPE(std::vector<Flex::Item>)
Q_DECLARE_METATYPE(std::vector<Flex::Box>)

namespace {

// Sets the direction because a default container is a column, as the column rows below rely on.
// Justify, align and wrap keep their defaults.
Flex::Container row(float width, float height, float padding = 0)
{
    Flex::Container container;
    container.width = width;
    container.height = height;
    container.direction = Flex::Direction::Row;
    container.padding = padding;
    return container;
}

// Grow and shrink default to 0, so an item keeps its base size unless a row asks for more.
Flex::Item item(float width, float height, float grow = 0, float shrink = 0)
{
    Flex::Item result;
    result.width = width;
    result.height = height;
    result.grow = grow;
    result.shrink = shrink;
    return result;
}

// Works on a copy and puts the gap before the item, so the first item of a line is normally left
// without one.
Flex::Item gapped(Flex::Item value, float gap)
{
    value.leadingMargin = gap;
    return value;
}

} // namespace

class TestFlexLayout : public QObject
{
    Q_OBJECT

private slots:
    // QtTest pairs this with layout() by name and runs layout() once for every row added here.
    void layout_data()
    {
        QTest::addColumn<Flex::Container>("container");
        QTest::addColumn<std::vector<Flex::Item>>("items");
        QTest::addColumn<std::vector<Flex::Box>>("boxes");

        // The second item starts at padding 5 + width 80 + gap 5 = 90.
        QTest::newRow("row with padding and gap")
            << row(300, 36, 5) << std::vector<Flex::Item>{item(80, 28), gapped(item(60, 20), 5)}
            << std::vector<Flex::Box>{{5, 5, 80, 28}, {90, 5, 60, 20}};
        // Padding leaves 290 of the 300. Less 80, 5 and 60, the free 145 all goes to the first
        // item: 80 + 145 = 225. The second moves to 5 + 225 + 5 = 235.
        QTest::newRow("the first grows")
            << row(300, 36, 5) << std::vector<Flex::Item>{item(80, 28, 1), gapped(item(60, 20), 5)}
            << std::vector<Flex::Box>{{5, 5, 225, 28}, {235, 5, 60, 20}};
        QTest::newRow("negative padding as 0")
            << row(300, 36, -8) << std::vector<Flex::Item>{item(80, 28)} << std::vector<Flex::Box>{{0, 0, 80, 28}};

        // With one child there is no space between items to share out, so it stays at the start.
        Flex::Container between = row(300, 40);
        between.justify = Flex::Justify::SpaceBetween;
        QTest::newRow("space between, one child at the start")
            << between << std::vector<Flex::Item>{item(80, 20)} << std::vector<Flex::Box>{{0, 0, 80, 20}};
        // The free 150 goes into the single gap, which puts the second item at 100 + 150 = 250.
        QTest::newRow("space between")
            << between << std::vector<Flex::Item>{item(100, 20), item(50, 20)}
            << std::vector<Flex::Box>{{0, 0, 100, 20}, {250, 0, 50, 20}};
        Flex::Container centre = row(300, 40);
        centre.justify = Flex::Justify::Center;
        // Half of the free 150 comes before the first item.
        QTest::newRow("centre") << centre << std::vector<Flex::Item>{item(100, 20), item(50, 20)}
                                << std::vector<Flex::Box>{{75, 0, 100, 20}, {175, 0, 50, 20}};
        // The free space is 300 - 360 = -60, and half of it is kept as a negative offset of -30.
        QTest::newRow("centre overflows both sides")
            << centre << std::vector<Flex::Item>{item(360, 20)} << std::vector<Flex::Box>{{-30, 0, 360, 20}};
        Flex::Container end = row(300, 40);
        end.justify = Flex::Justify::End;
        QTest::newRow("end") << end << std::vector<Flex::Item>{item(100, 20), item(50, 20)}
                             << std::vector<Flex::Box>{{150, 0, 100, 20}, {250, 0, 50, 20}};
        Flex::Container around = row(300, 40);
        around.justify = Flex::Justify::SpaceAround;
        // Each item gets 150 / 2 = 75, half on either side: the first starts at 37.5, the second
        // at 37.5 + 100 + 75 = 212.5.
        QTest::newRow("space around") << around << std::vector<Flex::Item>{item(100, 20), item(50, 20)}
                                      << std::vector<Flex::Box>{{37.5f, 0, 100, 20}, {212.5f, 0, 50, 20}};
        // The rows above hold their own copies of the container, so changing it now does not touch
        // them. Here the items need 130 of 100; the missing 30 must not become a negative gap that
        // makes them overlap.
        between.width = 100;
        QTest::newRow("space between overflowing starts")
            << between << std::vector<Flex::Item>{item(80, 20), item(50, 20)}
            << std::vector<Flex::Box>{{0, 0, 80, 20}, {80, 0, 50, 20}};

        // No direction is set, so this also checks that a container is a column by default. Across
        // it, (100 - 50) / 2 = 25 and (100 - 30) / 2 = 35.
        Flex::Container column;
        column.width = 100;
        column.height = 300;
        column.align = Flex::Align::Center;
        QTest::newRow("column, centred across") << column << std::vector<Flex::Item>{item(50, 40), item(30, 20)}
                                                << std::vector<Flex::Box>{{25, 0, 50, 40}, {35, 40, 30, 20}};
        column.align = Flex::Align::End;
        QTest::newRow("column, at the end across") << column << std::vector<Flex::Item>{item(50, 40)}
                                                   << std::vector<Flex::Box>{{50, 0, 50, 40}};

        // Inside the padding the height is 36 - 10 = 26. Stretch replaces an item's own height
        // even when that is larger, so 28 becomes 26, but maxHeight still holds the second item at
        // 20.
        Flex::Container stretch = row(300, 36, 5);
        stretch.align = Flex::Align::Stretch;
        Flex::Item capped = item(60, 20);
        capped.maxHeight = 20;
        QTest::newRow("stretch within max")
            << stretch << std::vector<Flex::Item>{item(80, 28), capped}
            << std::vector<Flex::Box>{{5, 5, 80, 26}, {85, 5, 60, 20}};

        // Two items take 160 of 200 and a third would need 240, so it starts a new line. That line
        // begins at 30, the height of the tallest item above; the 60 left below is not shared
        // between the lines.
        Flex::Container wrap = row(200, 100);
        wrap.wrap = true;
        QTest::newRow("wrap, lines at the start")
            << wrap << std::vector<Flex::Item>{item(80, 20), item(80, 30), item(80, 10)}
            << std::vector<Flex::Box>{{0, 0, 80, 20}, {80, 0, 80, 30}, {0, 30, 80, 10}};
        QTest::newRow("no wrap overflows")
            << row(200, 100) << std::vector<Flex::Item>{item(80, 20), item(80, 30), item(80, 10)}
            << std::vector<Flex::Box>{{0, 0, 80, 20}, {80, 0, 80, 30}, {160, 0, 80, 10}};

        // The free 160 gives 80 to each, which would make the first 160 wide. It is held at 100,
        // and what it could not take goes to the second: 60 + 140 = 200.
        Flex::Item limited = item(80, 20, 1);
        limited.maxWidth = 100;
        QTest::newRow("grow stops at max, the rest goes on")
            << row(300, 20) << std::vector<Flex::Item>{limited, item(60, 20, 1)}
            << std::vector<Flex::Box>{{0, 0, 100, 20}, {100, 0, 200, 20}};
        // The 50 too many are split by shrink times base size, 100 to 50: the first loses 33.3 and
        // the second 16.7.
        QTest::newRow("shrink weighted by base size")
            << row(100, 20) << std::vector<Flex::Item>{item(100, 20, 0, 1), item(50, 20, 0, 1)}
            << std::vector<Flex::Box>{{0, 0, 200.0f / 3, 20}, {200.0f / 3, 0, 100.0f / 3, 20}};
        // By weight the first would shrink to 66.7, below its minimum. It stays at 90, and the
        // second has to give up the remaining 40.
        Flex::Item floor = item(100, 20, 0, 1);
        floor.minWidth = 90;
        QTest::newRow("shrink stops at min")
            << row(100, 20) << std::vector<Flex::Item>{floor, item(50, 20, 0, 1)}
            << std::vector<Flex::Box>{{0, 0, 90, 20}, {90, 0, 10, 20}};
        QTest::newRow("no shrink factor keeps the size")
            << row(100, 20) << std::vector<Flex::Item>{item(100, 20), item(50, 20)}
            << std::vector<Flex::Box>{{0, 0, 100, 20}, {100, 0, 50, 20}};
        // The minimum applies even when nothing grows or shrinks: 30 becomes 50.
        Flex::Item least = item(30, 20);
        least.minWidth = 50;
        QTest::newRow("min width without grow") << row(300, 20) << std::vector<Flex::Item>{least}
                                                << std::vector<Flex::Box>{{0, 0, 50, 20}};
    }

    void layout()
    {
        QFETCH(Flex::Container, container);
        QFETCH(std::vector<Flex::Item>, items);
        QFETCH(std::vector<Flex::Box>, boxes);
        const std::vector<Flex::Box> result = Flex::layout(container, items);
        // QCOMPARE leaves the function on a mismatch, so the loop below never indexes past the end
        // of result.
        QCOMPARE(result.size(), boxes.size());
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Flex::Box &got = result[i];
            const Flex::Box &want = boxes[i];
            // A plain failed condition would not show the numbers, so the message gives the item's
            // index and the box that came out.
            const QString message = QStringLiteral("item %1: %2,%3 %4x%5").arg(i).arg(got.left).arg(got.top).arg(got.width).arg(got.height);
            // Sizes such as 200 / 3 have no exact float value, so a thousandth of difference is
            // allowed instead of comparing for equality.
            QVERIFY2(qAbs(got.left - want.left) < 1e-3f && qAbs(got.top - want.top) < 1e-3f
                         && qAbs(got.width - want.width) < 1e-3f && qAbs(got.height - want.height) < 1e-3f,
                     qPrintable(message));
        }
    }
};

QTEST_MAIN(TestFlexLayout)
#include "tst_flexlayout.moc"
