// The tab-widget runtime of windowed programs: every page of a tab control has a panel window of
// its own that holds the page's controls; choosing a page shows its panel and hides the others.
// Panels hand the notifications of their controls on to the top-level window, whose procedure
// knows the controls by identifier and handle. The program writer pastes the section below the
// "NQ_RUNTIME_SECTION" line; this comment is not pasted.
// NQ_RUNTIME_SECTION: tab-panels
std::map<HWND, std::vector<HWND>> g_tabPanels;
// Each control on a page: its tab control and page index.
std::map<HWND, std::pair<HWND, int>> g_childTabInfo;

static LRESULT CALLBACK NQ_TabPanelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
        HWND top = GetAncestor(hwnd, GA_ROOT);
        if (top && top != hwnd)
            return SendMessageW(top, msg, wParam, lParam);
        break;
    }
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect((HDC)wParam, &client, GetSysColorBrush(COLOR_WINDOW));
        return 1;
    }
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

static const wchar_t* NQ_TabPanelClassName() {
    static const wchar_t* name = NULL;
    if (!name) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = NQ_TabPanelProc;
        wc.hInstance = GetModuleHandleW(NULL);
        wc.hCursor = LoadCursor(NULL, IDC_ARROW);
        wc.lpszClassName = L"NQ_TabPanel";
        RegisterClassW(&wc);
        name = wc.lpszClassName;
    }
    return name;
}

intptr_t NQ_Tab_GetCurrentTab(HWND hTab) { return (int)SendMessageW(hTab, TCM_GETCURSEL, 0, 0); }
intptr_t NQ_Tab_GetTabCount(HWND hTab) { return (int)SendMessageW(hTab, TCM_GETITEMCOUNT, 0, 0); }

HWND NQ_Tab_GetTabPanel(HWND hTab, int index) {
    std::map<HWND, std::vector<HWND>>::iterator panels = g_tabPanels.find(hTab);
    if (panels == g_tabPanels.end() || index < 0 || index >= (int)panels->second.size())
        return NULL;
    return panels->second[index];
}

// Fits every page panel into the display area of its tab control.
void NQ_Tab_ResizePanels(HWND hTab) {
    std::map<HWND, std::vector<HWND>>::iterator panels = g_tabPanels.find(hTab);
    if (panels == g_tabPanels.end())
        return;
    RECT area;
    GetClientRect(hTab, &area);
    SendMessageW(hTab, TCM_ADJUSTRECT, FALSE, (LPARAM)&area);
    for (HWND panel : panels->second)
        MoveWindow(panel, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
}

// Shows the chosen page's panel only.
void NQ_Tab_OnSelChange(HWND hTab) {
    std::map<HWND, std::vector<HWND>>::iterator panels = g_tabPanels.find(hTab);
    if (panels == g_tabPanels.end())
        return;
    const int current = NQ_Tab_GetCurrentTab(hTab);
    for (size_t i = 0; i < panels->second.size(); ++i)
        ShowWindow(panels->second[i], (int)i == current ? SW_SHOW : SW_HIDE);
}

void NQ_Tab_SetCurrentTab(HWND hTab, int index) {
    SendMessageW(hTab, TCM_SETCURSEL, (WPARAM)index, 0);
    NQ_Tab_OnSelChange(hTab);
}

intptr_t NQ_Tab_InsertTab(HWND hTab, int index, const std::wstring& title) {
    const int count = NQ_Tab_GetTabCount(hTab);
    if (index < 0 || index > count)
        index = count;
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(title.c_str());
    const int at = (int)SendMessageW(hTab, TCM_INSERTITEMW, (WPARAM)index, (LPARAM)&item);
    if (at < 0)
        return at;
    HWND panel = CreateWindowExW(WS_EX_CONTROLPARENT, NQ_TabPanelClassName(), L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                 0, 0, 0, 0, hTab, NULL, GetModuleHandleW(NULL), NULL);
    std::vector<HWND>& panels = g_tabPanels[hTab];
    panels.insert(panels.begin() + at, panel);
    NQ_Tab_ResizePanels(hTab);
    if (NQ_Tab_GetCurrentTab(hTab) < 0)
        SendMessageW(hTab, TCM_SETCURSEL, 0, 0);
    NQ_Tab_OnSelChange(hTab);
    return at;
}

intptr_t NQ_Tab_AddTab(HWND hTab, const std::wstring& title) { return NQ_Tab_InsertTab(hTab, -1, title); }

void NQ_Tab_RemoveTab(HWND hTab, int index) {
    if (index < 0 || index >= NQ_Tab_GetTabCount(hTab))
        return;
    SendMessageW(hTab, TCM_DELETEITEM, (WPARAM)index, 0);
    std::vector<HWND>& panels = g_tabPanels[hTab];
    if (index < (int)panels.size()) {
        DestroyWindow(panels[index]);
        panels.erase(panels.begin() + index);
    }
    if (NQ_Tab_GetCurrentTab(hTab) < 0 && NQ_Tab_GetTabCount(hTab) > 0)
        SendMessageW(hTab, TCM_SETCURSEL, 0, 0);
    NQ_Tab_OnSelChange(hTab);
}

void NQ_Tab_ClearTabs(HWND hTab) {
    while (NQ_Tab_GetTabCount(hTab) > 0)
        NQ_Tab_RemoveTab(hTab, NQ_Tab_GetTabCount(hTab) - 1);
}

std::wstring NQ_Tab_GetTabText(HWND hTab, int index) {
    wchar_t buffer[256] = {0};
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = buffer;
    item.cchTextMax = 256;
    if (!SendMessageW(hTab, TCM_GETITEMW, (WPARAM)index, (LPARAM)&item))
        return std::wstring();
    return buffer;
}

void NQ_Tab_SetTabText(HWND hTab, int index, const std::wstring& title) {
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(title.c_str());
    SendMessageW(hTab, TCM_SETITEMW, (WPARAM)index, (LPARAM)&item);
}
