// Flex layout by commands: a tree of layout nodes, each a flex container for its children, laid
// out by the flexbox engine that the program carries as its layout kit (the kit stands before
// this text and defines TAITANK_AVAILABLE). Node handles are keys of g_layoutNodes; 0 is never a
// node. A build without the kit gets stand-ins that keep a program that uses the commands
// building and running: nodes are never created (0), setters do nothing, and every read is 0.
// Numbers are the commands' own: direction 0 row, 1 column, 2 row reversed, 3 column reversed;
// justify 0 start, 1 centre, 2 end, 3 space between, 4 space around; align 0 stretch, 1 start,
// 2 centre, 3 end; edges 0 left, 1 top, 2 right, 3 bottom, -1 all four. Unset, a container lays
// out in a column, packed at the start on both axes, as the designer's engine does.
#include <cstdint>

#ifdef TAITANK_AVAILABLE
#include <map>
#include <vector>

struct NQ_LayoutNode {
    intptr_t parent = 0;
    std::vector<intptr_t> children;
    Flex::Container style;  // its settings as a container; its width and height are its own size
    Flex::Item item;        // its settings as a child
    Flex::Box box;          // computed, relative to its parent
};

static std::map<intptr_t, NQ_LayoutNode> g_layoutNodes;
static intptr_t g_layoutNextNode = 1;

static NQ_LayoutNode* NQ_Layout_Find(intptr_t node) {
    auto it = g_layoutNodes.find(node);
    return it == g_layoutNodes.end() ? nullptr : &it->second;
}

intptr_t NQ_Layout_CreateRoot(intptr_t width = 0, intptr_t height = 0) {
    const intptr_t id = g_layoutNextNode++;
    NQ_LayoutNode& node = g_layoutNodes[id];
    node.style.width = node.item.width = (float)(width < 0 ? 0 : width);
    node.style.height = node.item.height = (float)(height < 0 ? 0 : height);
    return id;
}

intptr_t NQ_Layout_AddChild(intptr_t parent) {
    if (!NQ_Layout_Find(parent))
        return 0;
    const intptr_t id = NQ_Layout_CreateRoot();
    g_layoutNodes[id].parent = parent;
    g_layoutNodes[parent].children.push_back(id);
    return id;
}

void NQ_Layout_SetWidth(intptr_t node, intptr_t width) {
    if (NQ_LayoutNode* n = NQ_Layout_Find(node))
        n->style.width = n->item.width = (float)(width < 0 ? 0 : width);
}

void NQ_Layout_SetHeight(intptr_t node, intptr_t height) {
    if (NQ_LayoutNode* n = NQ_Layout_Find(node))
        n->style.height = n->item.height = (float)(height < 0 ? 0 : height);
}

void NQ_Layout_SetDirection(intptr_t node, intptr_t direction) {
    static const Flex::Direction directions[] = {Flex::Direction::Row, Flex::Direction::Column,
                                                 Flex::Direction::RowReverse, Flex::Direction::ColumnReverse};
    if (NQ_LayoutNode* n = NQ_Layout_Find(node))
        n->style.direction = direction >= 0 && direction < 4 ? directions[direction] : Flex::Direction::Column;
}

void NQ_Layout_SetFlexGrow(intptr_t node, double grow) {
    if (NQ_LayoutNode* n = NQ_Layout_Find(node))
        n->item.grow = grow > 0 ? (float)grow : 0;
}

void NQ_Layout_SetFlexShrink(intptr_t node, double shrink) {
    if (NQ_LayoutNode* n = NQ_Layout_Find(node))
        n->item.shrink = shrink > 0 ? (float)shrink : 0;
}

void NQ_Layout_SetJustifyContent(intptr_t node, intptr_t justify) {
    static const Flex::Justify justifications[] = {Flex::Justify::Start, Flex::Justify::Center, Flex::Justify::End,
                                                   Flex::Justify::SpaceBetween, Flex::Justify::SpaceAround};
    if (NQ_LayoutNode* n = NQ_Layout_Find(node))
        n->style.justify = justify >= 0 && justify < 5 ? justifications[justify] : Flex::Justify::Start;
}

void NQ_Layout_SetAlignItems(intptr_t node, intptr_t align) {
    static const Flex::Align alignments[] = {Flex::Align::Stretch, Flex::Align::Start, Flex::Align::Center,
                                             Flex::Align::End};
    if (NQ_LayoutNode* n = NQ_Layout_Find(node))
        n->style.align = align >= 0 && align < 4 ? alignments[align] : Flex::Align::Start;
}

// The sides of edges that `edge` names.
static void NQ_Layout_SetEdges(Flex::Edges& edges, intptr_t value, intptr_t edge) {
    const float v = (float)(value < 0 ? 0 : value);
    if (edge == 0 || edge == -1) edges.left = v;
    if (edge == 1 || edge == -1) edges.top = v;
    if (edge == 2 || edge == -1) edges.right = v;
    if (edge == 3 || edge == -1) edges.bottom = v;
}

void NQ_Layout_SetPadding(intptr_t node, intptr_t padding, intptr_t edge = -1) {
    if (NQ_LayoutNode* n = NQ_Layout_Find(node))
        NQ_Layout_SetEdges(n->style.padding, padding, edge);
}

void NQ_Layout_SetMargin(intptr_t node, intptr_t margin, intptr_t edge = -1) {
    if (NQ_LayoutNode* n = NQ_Layout_Find(node))
        NQ_Layout_SetEdges(n->item.margin, margin, edge);
}

void NQ_Layout_SetWrap(intptr_t node, bool wrap) {
    if (NQ_LayoutNode* n = NQ_Layout_Find(node))
        n->style.wrap = wrap;
}

// Lays out the children of `node` in its box, then each child's own children in the child's box.
static void NQ_Layout_Run(NQ_LayoutNode& node, int depth) {
    if (node.children.empty() || depth > 256)
        return;
    Flex::Container container = node.style;
    container.width = node.box.width;
    container.height = node.box.height;
    std::vector<Flex::Item> items;
    for (intptr_t child : node.children)
        items.push_back(g_layoutNodes[child].item);
    const std::vector<Flex::Box> boxes = Flex::layout(container, items);
    for (size_t i = 0; i < node.children.size(); ++i) {
        NQ_LayoutNode& child = g_layoutNodes[node.children[i]];
        child.box = boxes[i];
        NQ_Layout_Run(child, depth + 1);
    }
}

void NQ_Layout_Calculate(intptr_t root, intptr_t width = 0, intptr_t height = 0) {
    NQ_LayoutNode* n = NQ_Layout_Find(root);
    if (!n)
        return;
    n->box.left = n->box.top = 0;
    n->box.width = width > 0 ? (float)width : n->style.width;
    n->box.height = height > 0 ? (float)height : n->style.height;
    NQ_Layout_Run(*n, 0);
}

intptr_t NQ_Layout_GetLeft(intptr_t node) { NQ_LayoutNode* n = NQ_Layout_Find(node); return n ? (intptr_t)n->box.left : 0; }
intptr_t NQ_Layout_GetTop(intptr_t node) { NQ_LayoutNode* n = NQ_Layout_Find(node); return n ? (intptr_t)n->box.top : 0; }
intptr_t NQ_Layout_GetWidth(intptr_t node) { NQ_LayoutNode* n = NQ_Layout_Find(node); return n ? (intptr_t)n->box.width : 0; }
intptr_t NQ_Layout_GetHeight(intptr_t node) { NQ_LayoutNode* n = NQ_Layout_Find(node); return n ? (intptr_t)n->box.height : 0; }

// Moves the control to the node's box, measured from the root's top-left corner (the root stands
// for the client area of the control's parent).
bool NQ_Layout_ApplyToControl(intptr_t node, intptr_t control) {
    NQ_LayoutNode* n = NQ_Layout_Find(node);
    HWND hwnd = (HWND)control;
    if (!n || !IsWindow(hwnd))
        return false;
    float left = n->box.left, top = n->box.top;
    for (NQ_LayoutNode* up = NQ_Layout_Find(n->parent); up; up = NQ_Layout_Find(up->parent)) {
        left += up->box.left;
        top += up->box.top;
    }
    return MoveWindow(hwnd, (int)left, (int)top, (int)n->box.width, (int)n->box.height, TRUE) != FALSE;
}

static void NQ_Layout_FreeTree(intptr_t node) {
    auto it = g_layoutNodes.find(node);
    if (it == g_layoutNodes.end())
        return;
    const std::vector<intptr_t> children = it->second.children;
    g_layoutNodes.erase(it);
    for (intptr_t child : children)
        NQ_Layout_FreeTree(child);
}

void NQ_Layout_Free(intptr_t node) {
    NQ_LayoutNode* n = NQ_Layout_Find(node);
    if (!n)
        return;
    if (NQ_LayoutNode* parent = NQ_Layout_Find(n->parent)) {
        std::vector<intptr_t>& siblings = parent->children;
        for (size_t i = 0; i < siblings.size(); ++i) {
            if (siblings[i] == node) {
                siblings.erase(siblings.begin() + (long)i);
                break;
            }
        }
    }
    NQ_Layout_FreeTree(node);
}
#else
intptr_t NQ_Layout_CreateRoot(intptr_t = 0, intptr_t = 0) { return 0; }
intptr_t NQ_Layout_AddChild(intptr_t) { return 0; }
void NQ_Layout_SetWidth(intptr_t, intptr_t) {}
void NQ_Layout_SetHeight(intptr_t, intptr_t) {}
void NQ_Layout_SetDirection(intptr_t, intptr_t) {}
void NQ_Layout_SetFlexGrow(intptr_t, double) {}
void NQ_Layout_SetFlexShrink(intptr_t, double) {}
void NQ_Layout_SetJustifyContent(intptr_t, intptr_t) {}
void NQ_Layout_SetAlignItems(intptr_t, intptr_t) {}
void NQ_Layout_SetPadding(intptr_t, intptr_t, intptr_t = -1) {}
void NQ_Layout_SetMargin(intptr_t, intptr_t, intptr_t = -1) {}
void NQ_Layout_SetWrap(intptr_t, bool) {}
void NQ_Layout_Calculate(intptr_t, intptr_t = 0, intptr_t = 0) {}
intptr_t NQ_Layout_GetLeft(intptr_t) { return 0; }
intptr_t NQ_Layout_GetTop(intptr_t) { return 0; }
intptr_t NQ_Layout_GetWidth(intptr_t) { return 0; }
intptr_t NQ_Layout_GetHeight(intptr_t) { return 0; }
bool NQ_Layout_ApplyToControl(intptr_t, intptr_t) { return false; }
void NQ_Layout_Free(intptr_t) {}
#endif
