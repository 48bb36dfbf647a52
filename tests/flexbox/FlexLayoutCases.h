/*
 * Supplies inputs and expected results for layout checks, and the comparison that judges a result.
 * The helpers take a container or an item by value and return the changed copy, so they nest
 * inside one table row and leave a shared base untouched. A caller takes a row from cases(), runs
 * the engine on its container and items, and hands the row and the resulting boxes to mismatch().
 * That answers with text instead of asserting, so it needs no test framework.
 */
#pragma once

// The flex engine's table: each row a container, its items and the boxes expected for them.
// Plain C++ on purpose: the designer's test reads it, and so does a program compiled with MinGW
// and run under Wine on the engine's text as generated programs carry it.

#include "FlexLayout.h"

#include <cmath>
#include <string>
#include <vector>

namespace FlexCases {

// The table fills this by position in braces, so the order of the fields matters. boxes[i] belongs
// to items[i], also in reversed directions. A box is left, top, width, height, measured from the
// container's outer corner: padding 5 puts the first item at 5,5.
struct Case
{
    const char *name;
    Flex::Container container;
    std::vector<Flex::Item> items;
    std::vector<Flex::Box> boxes;
};

// Padding is the same on all four sides. Fields not set here keep the defaults of Flex::Container.
inline Flex::Container container(Flex::Direction direction, float width, float height, float padding = 0)
{
    Flex::Container result;
    result.width = width;
    result.height = height;
    result.direction = direction;
    result.padding = {padding, padding, padding, padding};
    return result;
}

inline Flex::Container row(float width, float height, float padding = 0)
{
    return container(Flex::Direction::Row, width, height, padding);
}

inline Flex::Container justified(Flex::Container value, Flex::Justify justify)
{
    value.justify = justify;
    return value;
}

inline Flex::Container aligned(Flex::Container value, Flex::Align align)
{
    value.align = align;
    return value;
}

// With grow and shrink left at 0 the item keeps its size, even when the row has room to spare or
// overflows.
inline Flex::Item item(float width, float height, float grow = 0, float shrink = 0)
{
    Flex::Item result;
    result.width = width;
    result.height = height;
    result.grow = grow;
    result.shrink = shrink;
    return result;
}

// The designer's gap: a margin before the item on a row's main axis.
inline Flex::Item gapped(Flex::Item value, float gap)
{
    // Only the left margin changes, and it stays on the left in a reversed row. There the second
    // item lands at 215 - 60 = 155, touching the first, with its gap on the far side.
    value.margin.left = gap;
    return value;
}

// A maximum of 0 means no limit: width 30 with minimum 50 and maximum 0 comes out 50 wide.
inline Flex::Item limited(Flex::Item value, float minWidth, float maxWidth, float minHeight = 0, float maxHeight = 0)
{
    value.minWidth = minWidth;
    value.maxWidth = maxWidth;
    value.minHeight = minHeight;
    value.maxHeight = maxHeight;
    return value;
}

// Margins 4, 6, 8, 10 in a stretched row 100 high leave a height of 100 - 6 - 10 = 84, and the
// next item starts at 4 + 50 + 8 = 62.
inline Flex::Item margined(Flex::Item value, float left, float top, float right, float bottom)
{
    value.margin = {left, top, right, bottom};
    return value;
}

// The basis replaces the width as the size growth starts from. Two items with basis 0 share 300 as
// 150 each; from widths 80 and 40 the free 180 is halved, giving 170 and 130.
inline Flex::Item based(Flex::Item value, float basis)
{
    value.basis = basis;
    return value;
}

inline std::vector<Case> cases()
{
    using D = Flex::Direction;
    using J = Flex::Justify;
    using A = Flex::Align;
    // Two items of 80 fit into 200, a third does not; it starts a second line at 30, the height of
    // the tallest item above it.
    Flex::Container wrapping = row(200, 100);
    wrapping.wrap = true;
    Flex::Container uneven = row(300, 100);
    // The order is left, top, right, bottom. Four different values expose a mixed-up side:
    // reversed, an item 50 wide starts at 300 - 30 - 50 = 220.
    uneven.padding = {10, 20, 30, 40};
    Flex::Container unevenReversed = uneven;
    unevenReversed.direction = D::RowReverse;
    Flex::Container column = container(D::Column, 100, 300);
    // Shrinking is weighted by size: widths 100 and 50 in 100 lose 50 as 33.3 and 16.7. Space
    // around splits the free 150 into 75 per item, half on each side, hence 37.5 and 212.5.
    return {
        {"row with padding and gap", row(300, 36, 5), {item(80, 28), gapped(item(60, 20), 5)},
         {{5, 5, 80, 28}, {90, 5, 60, 20}}},
        {"the first grows", row(300, 36, 5), {item(80, 28, 1), gapped(item(60, 20), 5)},
         {{5, 5, 225, 28}, {235, 5, 60, 20}}},
        {"negative padding as 0", row(300, 36, -8), {item(80, 28)}, {{0, 0, 80, 28}}},
        {"an empty container", row(300, 36, 5), {}, {}},
        {"space between, one child at the start", justified(row(300, 40), J::SpaceBetween), {item(80, 20)},
         {{0, 0, 80, 20}}},
        {"space between", justified(row(300, 40), J::SpaceBetween), {item(100, 20), item(50, 20)},
         {{0, 0, 100, 20}, {250, 0, 50, 20}}},
        {"centre", justified(row(300, 40), J::Center), {item(100, 20), item(50, 20)},
         {{75, 0, 100, 20}, {175, 0, 50, 20}}},
        {"centre overflows both sides", justified(row(300, 40), J::Center), {item(360, 20)}, {{-30, 0, 360, 20}}},
        {"end", justified(row(300, 40), J::End), {item(100, 20), item(50, 20)}, {{150, 0, 100, 20}, {250, 0, 50, 20}}},
        {"space around", justified(row(300, 40), J::SpaceAround), {item(100, 20), item(50, 20)},
         {{37.5f, 0, 100, 20}, {212.5f, 0, 50, 20}}},
        {"space between overflowing starts", justified(row(100, 40), J::SpaceBetween), {item(80, 20), item(50, 20)},
         {{0, 0, 80, 20}, {80, 0, 50, 20}}},
        {"column, centred across", aligned(column, A::Center), {item(50, 40), item(30, 20)},
         {{25, 0, 50, 40}, {35, 40, 30, 20}}},
        {"column, at the end across", aligned(column, A::End), {item(50, 40)}, {{50, 0, 50, 40}}},
        {"stretch within max", aligned(row(300, 36, 5), A::Stretch), {item(80, 28), limited(item(60, 20), 0, 0, 0, 20)},
         {{5, 5, 80, 26}, {85, 5, 60, 20}}},
        {"wrap, lines at the start", wrapping, {item(80, 20), item(80, 30), item(80, 10)},
         {{0, 0, 80, 20}, {80, 0, 80, 30}, {0, 30, 80, 10}}},
        {"no wrap overflows", row(200, 100), {item(80, 20), item(80, 30), item(80, 10)},
         {{0, 0, 80, 20}, {80, 0, 80, 30}, {160, 0, 80, 10}}},
        {"grow stops at max, the rest goes on", row(300, 20), {limited(item(80, 20, 1), 0, 100), item(60, 20, 1)},
         {{0, 0, 100, 20}, {100, 0, 200, 20}}},
        {"shrink weighted by base size", row(100, 20), {item(100, 20, 0, 1), item(50, 20, 0, 1)},
         {{0, 0, 200.0f / 3, 20}, {200.0f / 3, 0, 100.0f / 3, 20}}},
        {"shrink stops at min", row(100, 20), {limited(item(100, 20, 0, 1), 90, 0), item(50, 20, 0, 1)},
         {{0, 0, 90, 20}, {90, 0, 10, 20}}},
        {"no shrink factor keeps the size", row(100, 20), {item(100, 20), item(50, 20)},
         {{0, 0, 100, 20}, {100, 0, 50, 20}}},
        {"min width without grow", row(300, 20), {limited(item(30, 20), 50, 0)}, {{0, 0, 50, 20}}},
        // Reversed directions start at the right or the bottom; justify end packs at the left or top.
        {"row reversed", container(D::RowReverse, 300, 40, 5), {item(80, 20), gapped(item(60, 20), 5)},
         {{215, 5, 80, 20}, {155, 5, 60, 20}}},
        {"row reversed, at the end", justified(container(D::RowReverse, 300, 40), J::End), {item(80, 20), item(60, 20)},
         {{60, 0, 80, 20}, {0, 0, 60, 20}}},
        {"column reversed, the second grows", container(D::ColumnReverse, 100, 300, 10), {item(50, 40), item(50, 30, 1)},
         {{10, 250, 50, 40}, {10, 10, 50, 240}}},
        {"uneven padding", uneven, {item(50, 20)}, {{10, 20, 50, 20}}},
        {"uneven padding, reversed", unevenReversed, {item(50, 20)}, {{220, 20, 50, 20}}},
        {"margins on all sides, stretched across", aligned(row(300, 100), A::Stretch),
         {margined(item(50, 20), 4, 6, 8, 10), item(40, 20)}, {{4, 6, 50, 84}, {62, 0, 40, 100}}},
        {"margins, centred across", aligned(row(300, 100), A::Center), {margined(item(50, 20), 0, 10, 0, 30)},
         {{0, 30, 50, 20}}},
        {"basis 0, both grow alike", row(300, 20), {based(item(80, 20, 1), 0), based(item(40, 20, 1), 0)},
         {{0, 0, 150, 20}, {150, 0, 150, 20}}},
        {"growing from the size", row(300, 20), {item(80, 20, 1), item(40, 20, 1)}, {{0, 0, 170, 20}, {170, 0, 130, 20}}},
    };
}

// What is wrong with the boxes the engine gave for a case; empty when each is within 1/1000 of
// the expected one.
inline std::string mismatch(const Case &row, const std::vector<Flex::Box> &got)
{
    // The counts must agree before the loop, which indexes both lists with the same i.
    if (got.size() != row.boxes.size())
        return std::to_string(got.size()) + " boxes for " + std::to_string(row.boxes.size()) + " expected";
    std::string wrong;
    for (size_t i = 0; i < got.size(); ++i) {
        const Flex::Box &box = got[i];
        const Flex::Box &want = row.boxes[i];
        // Thirds such as 200 / 3 have no exact float, so equality would be too strict. A NaN fails
        // every comparison and is therefore reported.
        if (std::fabs(box.left - want.left) < 1e-3f && std::fabs(box.top - want.top) < 1e-3f
            && std::fabs(box.width - want.width) < 1e-3f && std::fabs(box.height - want.height) < 1e-3f)
            continue;
        // Items count from 0, and the text shows the box received, not the expected one. The loop
        // goes on, so one run lists all the wrong items.
        wrong += "item " + std::to_string(i) + ": " + std::to_string(box.left) + "," + std::to_string(box.top) + " "
                 + std::to_string(box.width) + "x" + std::to_string(box.height) + "; ";
    }
    return wrong;
}

} // namespace FlexCases
