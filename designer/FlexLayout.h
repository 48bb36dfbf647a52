#pragma once

// A small CSS Flexible Box layout, without Qt, for the designer's flex containers: one container
// (row or column, justify, align items, wrap, padding) and its children (preferred size, grow,
// shrink, min/max, a leading margin on the main axis that serves as the gap). Lines wrap at the
// start of the cross axis. Results are floats, relative to the container's top-left corner,
// padding included.

#include <vector>

namespace Flex {

enum class Direction { Row, Column };
enum class Justify { Start, Center, End, SpaceBetween, SpaceAround };
enum class Align { Start, Center, End, Stretch };

struct Container
{
    float width = 0;
    float height = 0;
    Direction direction = Direction::Column;
    Justify justify = Justify::Start;
    Align align = Align::Start;
    bool wrap = false;
    float padding = 0;  // all four sides; below 0 counts as 0
};

struct Item
{
    float width = 0;
    float height = 0;
    float grow = 0;    // 0: keeps its size when there is room
    float shrink = 0;  // 0: keeps its size when there is none; else weighted by the base size
    float minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;  // 0: no limit
    float leadingMargin = 0;  // before the item on the main axis
};

struct Box
{
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
};

// One box per item, in the items' order.
std::vector<Box> layout(const Container &container, const std::vector<Item> &items);

} // namespace Flex
