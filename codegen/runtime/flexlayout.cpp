// Flex layout of a window's children, on the flexbox engine (namespace Flex) that the program
// carries as its layout kit: the kit's text, which defines TAITANK_AVAILABLE, stands before this
// section, and both are pasted only into programs that lay out (flexKitText). A window's layout
// is kept in g_flexLayouts; each child's own settings are window properties of the child.
//
// The layout components of a design have no window of their own: a program keeps each as a group,
// a box of the window's client area that takes part in its parent's layout like a child window and
// lays out its members (children whose "NQ_FlexGroup" property names it) in turn, as the
// designer's flex pass does. Numbers follow the kit's conventions, which the generated program's
// set-up uses: direction 0 row, 1 column, 2 row reversed, 3 column reversed; justify 1 start,
// 2 centre, 3 end, 6 space between, 7 space around; align 1 start, 2 centre, 3 end, 4 stretch
// (any other number: start). The program writer pastes the section below its
// "NQ_RUNTIME_SECTION" line; this comment is not pasted.
// NQ_RUNTIME_SECTION: flex-layout
#ifdef TAITANK_AVAILABLE
struct NQ_FlexGroupInfo {
    int parent = 0;       // 0: the window itself, else the number of the enclosing group
    HWND before = NULL;   // the member of its parent it stands before; NULL: after all of them
    float x = 0, y = 0, width = 0, height = 0;  // its box in the window's client area
    bool container = false;  // lays out its members
    int flexDirection = 1, justifyContent = 1, alignItems = 1;
    bool flexWrap = false;
    float padding = 0, gap = 0;  // gap: between consecutive members only
    float grow = 0, shrink = 0, margin = 0;
};

struct NQ_FlexLayoutInfo {
    HWND parentHwnd = NULL;
    std::vector<HWND> childHwnds;  // the direct children when the layout was enabled, in z order
    int flexDirection = 0;
    int justifyContent = 1;
    int alignItems = 1;
    int flexWrap = 0;
    float paddingLeft = 0, paddingTop = 0, paddingRight = 0, paddingBottom = 0;
    std::vector<NQ_FlexGroupInfo> groups;  // group n is groups[n - 1]
    bool applied = false;  // setters lay out again once the set-up has laid out the first time
};

std::map<HWND, NQ_FlexLayoutInfo> g_flexLayouts;

static Flex::Direction NQ_FlexDirectionOf(int code) {
    switch (code) {
    case 1: return Flex::Direction::Column;
    case 2: return Flex::Direction::RowReverse;
    case 3: return Flex::Direction::ColumnReverse;
    default: return Flex::Direction::Row;
    }
}

static Flex::Justify NQ_FlexJustifyOf(int code) {
    switch (code) {
    case 2: return Flex::Justify::Center;
    case 3: return Flex::Justify::End;
    case 6: return Flex::Justify::SpaceBetween;
    case 7: return Flex::Justify::SpaceAround;
    default: return Flex::Justify::Start;
    }
}

static Flex::Align NQ_FlexAlignOf(int code) {
    switch (code) {
    case 2: return Flex::Align::Center;
    case 3: return Flex::Align::End;
    case 4: return Flex::Align::Stretch;
    default: return Flex::Align::Start;
    }
}

static float NQ_FlexProp(HWND hwnd, const wchar_t* name) { return (float)(intptr_t)GetPropW(hwnd, name); }
static void NQ_FlexSetProp(HWND hwnd, const wchar_t* name, float value) {
    SetPropW(hwnd, name, (HANDLE)(intptr_t)(value < 0 ? 0 : value));
}

// One entry of a container: a child window or a group.
struct NQ_FlexEntry {
    HWND hwnd;
    int group;
};

// The entries of container `group` (0: the window) in order: each group before the member it
// names, the members in z order, then the groups placed after all members.
static std::vector<NQ_FlexEntry> NQ_FlexEntries(const NQ_FlexLayoutInfo& info, int group) {
    std::vector<NQ_FlexEntry> entries;
    std::vector<bool> placed(info.groups.size(), false);
    for (HWND child : info.childHwnds) {
        if (!IsWindow(child))
            continue;
        const int member = (int)(intptr_t)GetPropW(child, L"NQ_FlexGroup");
        if (member != group)
            continue;
        for (size_t g = 0; g < info.groups.size(); ++g) {
            if (!placed[g] && info.groups[g].parent == group && info.groups[g].before == child) {
                entries.push_back({NULL, (int)g + 1});
                placed[g] = true;
            }
        }
        entries.push_back({child, 0});
    }
    for (size_t g = 0; g < info.groups.size(); ++g) {
        if (!placed[g] && info.groups[g].parent == group)
            entries.push_back({NULL, (int)g + 1});
    }
    return entries;
}

// Lays out container `group` of the window's layout in the box (left, top, width, height) of the
// window's client area; with `useProperties` the children's own settings count.
static void NQ_FlexLayOut(NQ_FlexLayoutInfo& info, int group, float left, float top, float width, float height,
                          bool useProperties, int depth) {
    // Groups name their parents by number; a loop among them is cut here.
    if (depth > 64)
        return;
    Flex::Container root;
    root.width = width < 1 ? 1 : width;
    root.height = height < 1 ? 1 : height;
    float gap = 0;
    if (group == 0) {
        root.direction = NQ_FlexDirectionOf(info.flexDirection);
        root.justify = NQ_FlexJustifyOf(info.justifyContent);
        root.align = NQ_FlexAlignOf(info.alignItems);
        root.wrap = info.flexWrap != 0;
        root.padding = {info.paddingLeft, info.paddingTop, info.paddingRight, info.paddingBottom};
    } else {
        const NQ_FlexGroupInfo& settings = info.groups[group - 1];
        root.direction = NQ_FlexDirectionOf(settings.flexDirection);
        root.justify = NQ_FlexJustifyOf(settings.justifyContent);
        root.align = NQ_FlexAlignOf(settings.alignItems);
        root.wrap = settings.flexWrap;
        root.padding = {settings.padding, settings.padding, settings.padding, settings.padding};
        gap = settings.gap;
    }
    const std::vector<NQ_FlexEntry> entries = NQ_FlexEntries(info, group);
    if (entries.empty())
        return;
    if (root.justify == Flex::Justify::SpaceBetween && entries.size() < 2)
        root.justify = Flex::Justify::Start;
    const bool row = root.direction == Flex::Direction::Row || root.direction == Flex::Direction::RowReverse;

    std::vector<Flex::Item> items;
    for (const NQ_FlexEntry& entry : entries) {
        Flex::Item item;
        float flex = 0;
        if (entry.hwnd) {
            RECT rc;
            GetWindowRect(entry.hwnd, &rc);
            item.width = (float)(rc.right - rc.left);
            item.height = (float)(rc.bottom - rc.top);
            if (useProperties) {
                flex = NQ_FlexProp(entry.hwnd, L"NQ_Flex") / 100;
                item.grow = NQ_FlexProp(entry.hwnd, L"NQ_FlexGrow") / 100;
                item.shrink = NQ_FlexProp(entry.hwnd, L"NQ_FlexShrink") / 100;
                item.margin = {NQ_FlexProp(entry.hwnd, L"NQ_MarginLeft"), NQ_FlexProp(entry.hwnd, L"NQ_MarginTop"),
                               NQ_FlexProp(entry.hwnd, L"NQ_MarginRight"), NQ_FlexProp(entry.hwnd, L"NQ_MarginBottom")};
                item.minWidth = NQ_FlexProp(entry.hwnd, L"NQ_MinW");
                item.maxWidth = NQ_FlexProp(entry.hwnd, L"NQ_MaxW");
                item.minHeight = NQ_FlexProp(entry.hwnd, L"NQ_MinH");
                item.maxHeight = NQ_FlexProp(entry.hwnd, L"NQ_MaxH");
            }
        } else {
            const NQ_FlexGroupInfo& member = info.groups[entry.group - 1];
            item.width = member.width;
            item.height = member.height;
            item.grow = member.grow;
            item.shrink = member.shrink;
            item.margin = {member.margin, member.margin, member.margin, member.margin};
        }
        // flex: N grows by N and shrinks from a basis of 0; a growing child starts from 0 too, so
        // that its laid-out size never becomes the size it grows from after a resize.
        if (flex > 0) {
            item.grow = flex;
            if (item.shrink <= 0)
                item.shrink = 1;
        }
        if (item.grow > 0)
            item.basis = 0;
        if (gap > 0 && !items.empty())
            (row ? item.margin.left : item.margin.top) += gap;
        items.push_back(item);
    }
    const std::vector<Flex::Box> boxes = Flex::layout(root, items);

    for (size_t i = 0; i < entries.size(); ++i) {
        const Flex::Box& box = boxes[i];
        const float x = left + box.left;
        const float y = top + box.top;
        const float w = box.width < 1 ? 1 : box.width;
        const float h = box.height < 1 ? 1 : box.height;
        if (entries[i].hwnd) {
            MoveWindow(entries[i].hwnd, (int)x, (int)y, (int)w, (int)h, TRUE);
            continue;
        }
        NQ_FlexGroupInfo& member = info.groups[entries[i].group - 1];
        member.x = x;
        member.y = y;
        member.width = (float)(int)w;
        member.height = (float)(int)h;
        if (member.container)
            NQ_FlexLayOut(info, entries[i].group, (float)(int)x, (float)(int)y, member.width, member.height,
                          useProperties, depth + 1);
    }
}

static void NQ_FlexLayOutWindow(HWND hwnd, bool useProperties) {
    auto it = g_flexLayouts.find(hwnd);
    if (it == g_flexLayouts.end() || !IsWindow(hwnd))
        return;
    RECT rc;
    GetClientRect(hwnd, &rc);
    if (rc.right <= rc.left || rc.bottom <= rc.top)
        return;
    NQ_FlexLayOut(it->second, 0, 0, 0, (float)(rc.right - rc.left), (float)(rc.bottom - rc.top), useProperties, 0);
    it->second.applied = true;
}

void NQ_ApplyFlexLayout(HWND hwnd) { NQ_FlexLayOutWindow(hwnd, true); }
void NQ_RefreshFlexLayout(HWND hwnd) { NQ_FlexLayOutWindow(hwnd, false); }

// With `enable` false the window's layout is dropped; its children stay where they are.
void NQ_EnableFlexLayout(HWND hwnd, bool enable = true) {
    if (!enable) {
        g_flexLayouts.erase(hwnd);
        return;
    }
    if (!IsWindow(hwnd) || g_flexLayouts.count(hwnd))
        return;
    NQ_FlexLayoutInfo& info = g_flexLayouts[hwnd];
    info.parentHwnd = hwnd;
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        info.childHwnds.push_back(child);
}

// The layout of a container, enabled when it has none yet.
static NQ_FlexLayoutInfo* NQ_FlexLayoutOf(HWND hwnd) {
    NQ_EnableFlexLayout(hwnd);
    auto it = g_flexLayouts.find(hwnd);
    return it == g_flexLayouts.end() ? nullptr : &it->second;
}

// After a change at run time the container is laid out again; the window's set-up lays out once
// at its end.
static void NQ_FlexChanged(HWND container) {
    auto it = g_flexLayouts.find(container);
    if (it != g_flexLayouts.end() && it->second.applied)
        NQ_ApplyFlexLayout(container);
}

void NQ_SetFlexDirection(HWND hwnd, int direction) {
    if (NQ_FlexLayoutInfo* info = NQ_FlexLayoutOf(hwnd)) { info->flexDirection = direction; NQ_FlexChanged(hwnd); }
}
void NQ_SetJustifyContent(HWND hwnd, int justify) {
    if (NQ_FlexLayoutInfo* info = NQ_FlexLayoutOf(hwnd)) { info->justifyContent = justify; NQ_FlexChanged(hwnd); }
}
void NQ_SetAlignItems(HWND hwnd, int align) {
    if (NQ_FlexLayoutInfo* info = NQ_FlexLayoutOf(hwnd)) { info->alignItems = align; NQ_FlexChanged(hwnd); }
}
void NQ_SetFlexWrap(HWND hwnd, bool wrap) {
    if (NQ_FlexLayoutInfo* info = NQ_FlexLayoutOf(hwnd)) { info->flexWrap = wrap ? 1 : 0; NQ_FlexChanged(hwnd); }
}
void NQ_SetPadding(HWND hwnd, float top, float right, float bottom, float left) {
    if (NQ_FlexLayoutInfo* info = NQ_FlexLayoutOf(hwnd)) {
        info->paddingTop = top; info->paddingRight = right; info->paddingBottom = bottom; info->paddingLeft = left;
        NQ_FlexChanged(hwnd);
    }
}

// A child's setting, kept on the child, and its container laid out again.
static void NQ_FlexSetChild(HWND child, const wchar_t* name, float value) {
    HWND parent = IsWindow(child) ? GetParent(child) : NULL;
    if (!parent)
        return;
    NQ_FlexSetProp(child, name, value);
    NQ_FlexChanged(parent);
}

void NQ_SetFlex(HWND child, float flex) { NQ_FlexSetChild(child, L"NQ_Flex", flex * 100); }
void NQ_SetFlexGrow(HWND child, float grow) { NQ_FlexSetChild(child, L"NQ_FlexGrow", grow * 100); }
void NQ_SetFlexShrink(HWND child, float shrink) { NQ_FlexSetChild(child, L"NQ_FlexShrink", shrink * 100); }
void NQ_SetMargin(HWND child, float top, float right, float bottom, float left) {
    HWND parent = IsWindow(child) ? GetParent(child) : NULL;
    if (!parent)
        return;
    NQ_FlexSetProp(child, L"NQ_MarginTop", top);
    NQ_FlexSetProp(child, L"NQ_MarginRight", right);
    NQ_FlexSetProp(child, L"NQ_MarginBottom", bottom);
    NQ_FlexSetProp(child, L"NQ_MarginLeft", left);
    NQ_FlexChanged(parent);
}
void NQ_SetMinWidth(HWND child, float value) { NQ_FlexSetChild(child, L"NQ_MinW", value); }
void NQ_SetMaxWidth(HWND child, float value) { NQ_FlexSetChild(child, L"NQ_MaxW", value); }
void NQ_SetMinHeight(HWND child, float value) { NQ_FlexSetChild(child, L"NQ_MinH", value); }
void NQ_SetMaxHeight(HWND child, float value) { NQ_FlexSetChild(child, L"NQ_MaxH", value); }

// A group of window `hwnd` inside container `parent` (0: the window), standing before the member
// `before` of that container (NULL: after all), at its designed box; its number, 0 when the window
// has no layout.
int NQ_AddFlexGroup(HWND hwnd, int parent, HWND before, int x, int y, int width, int height) {
    NQ_FlexLayoutInfo* info = NQ_FlexLayoutOf(hwnd);
    if (!info)
        return 0;
    NQ_FlexGroupInfo group;
    group.parent = parent;
    group.before = before;
    group.x = (float)x; group.y = (float)y; group.width = (float)width; group.height = (float)height;
    info->groups.push_back(group);
    return (int)info->groups.size();
}

// The group lays out its members with these settings.
void NQ_SetFlexGroupLayout(HWND hwnd, int group, int direction, int justify, int align, bool wrap, float padding,
                           float gap) {
    auto it = g_flexLayouts.find(hwnd);
    if (it == g_flexLayouts.end() || group < 1 || group > (int)it->second.groups.size())
        return;
    NQ_FlexGroupInfo& settings = it->second.groups[group - 1];
    settings.container = true;
    settings.flexDirection = direction; settings.justifyContent = justify; settings.alignItems = align;
    settings.flexWrap = wrap; settings.padding = padding < 0 ? 0 : padding; settings.gap = gap < 0 ? 0 : gap;
    NQ_FlexChanged(hwnd);
}

// The group's own settings as an item of its container: growth, shrinking, margin on every side.
void NQ_SetFlexGroupItem(HWND hwnd, int group, float grow, float shrink, float margin) {
    auto it = g_flexLayouts.find(hwnd);
    if (it == g_flexLayouts.end() || group < 1 || group > (int)it->second.groups.size())
        return;
    NQ_FlexGroupInfo& settings = it->second.groups[group - 1];
    settings.grow = grow; settings.shrink = shrink; settings.margin = margin;
    NQ_FlexChanged(hwnd);
}

// A child window becomes a member of the group.
void NQ_SetFlexGroup(HWND child, int group) {
    HWND parent = IsWindow(child) ? GetParent(child) : NULL;
    if (!parent)
        return;
    SetPropW(child, L"NQ_FlexGroup", (HANDLE)(intptr_t)group);
    NQ_FlexChanged(parent);
}
#endif // TAITANK_AVAILABLE
