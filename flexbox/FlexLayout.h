#pragma once

// A small CSS Flexible Box layout in plain C++ (no Qt, nothing but the standard library): one
// container (row or column, either of them reversed, justify, align items, wrap, padding) and its
// children (preferred size or flex basis, grow, shrink, min/max, margins). Lines wrap at the start
// of the cross axis. Results are floats, relative to the container's top-left corner, padding
// included. The designer's canvas lays out with it, and generated programs carry its text as their
// layout kit, so a program lays out as its design showed.

#include <vector>

namespace Flex {

enum class Direction { Row, Column, RowReverse, ColumnReverse };
enum class Justify { Start, Center, End, SpaceBetween, SpaceAround };
// Stretch sizes every item to its line's cross size, fixed ones included, within their limits.
enum class Align { Start, Center, End, Stretch };

// Spacing on each side; values below 0 count as 0.
struct Edges
{
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

struct Container
{
    float width = 0;
    float height = 0;
    Direction direction = Direction::Column;
    Justify justify = Justify::Start;
    Align align = Align::Start;
    bool wrap = false;
    Edges padding;
};

struct Item
{
    float width = 0;
    float height = 0;
    float basis = -1;  // the main size to grow or shrink from; below 0: width or height
    float grow = 0;    // 0: keeps its size when there is room
    float shrink = 0;  // 0: keeps its size when there is none; else weighted by the base size
    float minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;  // 0: no limit
    Edges margin;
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
