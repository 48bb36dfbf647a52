#include "FlexLayout.h"

#include <algorithm>

// The definitions stand outside the namespace and the helpers are static, not in an unnamed
// namespace: generated programs carry this text, and their split build copies a namespace's
// block whole into every unit's declarations, and keeps no unit of a text with an unnamed one.

// An item seen along the container's axes.
struct FlexAxis
{
    float base = 0;       // preferred main size
    float cross = 0;      // preferred cross size
    float minMain = 0, maxMain = 0, minCross = 0, maxCross = 0;
    float grow = 0, shrink = 0;
    float margin = 0;        // both main-axis margins
    float leading = 0;       // the one at the main axis's start
    float crossMargin = 0;   // both cross-axis margins
    float crossLeading = 0;  // the one at the cross axis's start
    float target = 0;     // resolved main size
    float unclamped = 0;  // its share before the limits
    bool frozen = false;
};

static float flexClampTo(float value, float minimum, float maximum)
{
    if (maximum > 0 && value > maximum)
        value = maximum;
    if (minimum > 0 && value < minimum)
        value = minimum;
    return value;
}

// CSS "resolve flexible lengths" for one line: grow or shrink the unfrozen items into the free
// space, freeze those that hit a limit, and repeat until nothing changes.
static void flexResolveLine(std::vector<FlexAxis *> &line, float innerMain)
{
    float hypothetical = 0;
    for (FlexAxis *item : line)
        hypothetical += item->margin + flexClampTo(item->base, item->minMain, item->maxMain);
    const bool growing = hypothetical < innerMain;
    for (FlexAxis *item : line) {
        const float clamped = flexClampTo(item->base, item->minMain, item->maxMain);
        const float factor = growing ? item->grow : item->shrink;
        item->frozen = factor <= 0 || (growing && item->base > clamped) || (!growing && item->base < clamped);
        item->target = item->frozen ? clamped : item->base;
    }
    for (;;) {
        float used = 0, factors = 0;
        bool anyOpen = false;
        for (FlexAxis *item : line) {
            used += item->margin + (item->frozen ? item->target : item->base);
            if (!item->frozen) {
                anyOpen = true;
                factors += growing ? item->grow : item->shrink * item->base;
            }
        }
        if (!anyOpen)
            return;
        const float free = innerMain - used;
        // Each open item's share of the free space, then clamped; the sum of the clamping decides
        // which items freeze: all when it is 0, else those clamped the way the sum went.
        float violation = 0;
        for (FlexAxis *item : line) {
            if (item->frozen)
                continue;
            float size = item->base;
            if (factors > 0)
                size += free * (growing ? item->grow : item->shrink * item->base) / factors;
            item->target = flexClampTo(std::max(size, 0.0f), item->minMain, item->maxMain);
            item->unclamped = size;
            violation += item->target - size;
        }
        bool froze = false;
        for (FlexAxis *item : line) {
            if (item->frozen)
                continue;
            const float diff = item->target - item->unclamped;
            if (violation == 0 || (violation > 0 && diff > 0) || (violation < 0 && diff < 0)) {
                item->frozen = true;
                froze = true;
            }
        }
        if (!froze)
            return;
    }
}

std::vector<Flex::Box> Flex::layout(const Flex::Container &container, const std::vector<Flex::Item> &items)
{
    const bool row = container.direction == Direction::Row || container.direction == Direction::RowReverse;
    const bool reversed = container.direction == Direction::RowReverse || container.direction == Direction::ColumnReverse;
    // The sides at the start and the end of each axis; a reversed main axis starts at the right or
    // the bottom.
    const auto mainStart = [&](const Edges &edges) {
        return std::max(0.0f, row ? (reversed ? edges.right : edges.left) : (reversed ? edges.bottom : edges.top));
    };
    const auto mainEnd = [&](const Edges &edges) {
        return std::max(0.0f, row ? (reversed ? edges.left : edges.right) : (reversed ? edges.top : edges.bottom));
    };
    const auto crossStart = [&](const Edges &edges) { return std::max(0.0f, row ? edges.top : edges.left); };
    const auto crossEnd = [&](const Edges &edges) { return std::max(0.0f, row ? edges.bottom : edges.right); };

    const float outerMain = row ? container.width : container.height;
    const float paddingMainStart = mainStart(container.padding);
    const float paddingCrossStart = crossStart(container.padding);
    const float innerMain = std::max(0.0f, outerMain - paddingMainStart - mainEnd(container.padding));
    const float innerCross =
        std::max(0.0f, (row ? container.height : container.width) - paddingCrossStart - crossEnd(container.padding));

    std::vector<FlexAxis> axes(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const Item &item = items[i];
        FlexAxis &axis = axes[i];
        axis.base = item.basis >= 0 ? item.basis : (row ? item.width : item.height);
        axis.cross = row ? item.height : item.width;
        axis.minMain = row ? item.minWidth : item.minHeight;
        axis.maxMain = row ? item.maxWidth : item.maxHeight;
        axis.minCross = row ? item.minHeight : item.minWidth;
        axis.maxCross = row ? item.maxHeight : item.maxWidth;
        axis.grow = std::max(0.0f, item.grow);
        axis.shrink = std::max(0.0f, item.shrink);
        axis.leading = mainStart(item.margin);
        axis.margin = axis.leading + mainEnd(item.margin);
        axis.crossLeading = crossStart(item.margin);
        axis.crossMargin = axis.crossLeading + crossEnd(item.margin);
    }

    // Lines: a new one starts when the next item would not fit and the line is not empty.
    std::vector<std::vector<FlexAxis *>> lines(1);
    float lineUsed = 0;
    for (FlexAxis &axis : axes) {
        const float outer = axis.margin + flexClampTo(axis.base, axis.minMain, axis.maxMain);
        if (container.wrap && !lines.back().empty() && lineUsed + outer > innerMain) {
            lines.emplace_back();
            lineUsed = 0;
        }
        lines.back().push_back(&axis);
        lineUsed += outer;
    }

    std::vector<Flex::Box> boxes(items.size());
    float crossOffset = 0;
    for (std::vector<FlexAxis *> &line : lines) {
        if (line.empty())
            continue;
        flexResolveLine(line, innerMain);

        float lineCross = 0;
        for (FlexAxis *item : line)
            lineCross = std::max(lineCross, item->crossMargin + flexClampTo(item->cross, item->minCross, item->maxCross));
        if (!container.wrap)
            lineCross = innerCross;

        float used = 0;
        for (FlexAxis *item : line)
            used += item->margin + item->target;
        const float remaining = innerMain - used;
        const float count = static_cast<float>(line.size());
        float offset = 0, spacing = 0;
        switch (container.justify) {
        case Justify::Start:
            break;
        case Justify::Center:
            offset = remaining / 2;
            break;
        case Justify::End:
            offset = remaining;
            break;
        case Justify::SpaceBetween:
            if (remaining > 0 && line.size() > 1)
                spacing = remaining / (count - 1);
            break;
        case Justify::SpaceAround:
            if (remaining > 0) {
                spacing = remaining / count;
                offset = spacing / 2;
            } else {
                offset = remaining / 2;
            }
            break;
        }

        float mainPos = offset;
        for (FlexAxis *item : line) {
            mainPos += item->leading;
            const float room = lineCross - item->crossMargin;
            float crossSize = flexClampTo(item->cross, item->minCross, item->maxCross);
            if (container.align == Align::Stretch)
                crossSize = flexClampTo(std::max(0.0f, room), item->minCross, item->maxCross);
            float crossPos = item->crossLeading;
            if (container.align == Align::Center)
                crossPos += (room - crossSize) / 2;
            else if (container.align == Align::End)
                crossPos += room - crossSize;
            Flex::Box &box = boxes[static_cast<size_t>(item - axes.data())];
            const float fromStart = paddingMainStart + mainPos;
            const float mainAt = reversed ? outerMain - fromStart - item->target : fromStart;
            const float crossAt = paddingCrossStart + crossOffset + crossPos;
            box.left = row ? mainAt : crossAt;
            box.top = row ? crossAt : mainAt;
            box.width = row ? item->target : crossSize;
            box.height = row ? crossSize : item->target;
            mainPos += item->target + (item->margin - item->leading) + spacing;
        }
        crossOffset += lineCross;
    }
    return boxes;
}
