// The window layout functions on a borderless child window of 300 by 100 (its client area) with
// three buttons of 80 by 30; each line is a step, then the buttons' rectangles in the box. Pasted
// after the layout kit by tst_flexprograms.
static HWND g_box;
static HWND g_buttons[3];

static void report(const char* step) {
    std::string line = step;
    for (HWND button : g_buttons) {
        RECT rc;
        GetWindowRect(button, &rc);
        MapWindowPoints(NULL, g_box, (POINT*)&rc, 2);
        line += " | " + std::to_string(rc.left) + "," + std::to_string(rc.top) + " " + std::to_string(rc.right - rc.left) +
                "x" + std::to_string(rc.bottom - rc.top);
    }
    line += "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), (DWORD)line.size(), &written, NULL);
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    HWND top = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 500, 300, NULL, NULL, instance, NULL);
    g_box = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 300, 100, top, NULL, instance, NULL);
    for (int i = 0; i < 3; ++i)
        g_buttons[i] = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE, 0, 0, 80, 30, g_box, NULL, instance, NULL);
    report("created");

    // The set-up, as a generated window's: nothing moves until the layout is applied.
    NQ_EnableFlexLayout(g_box);
    NQ_SetFlexDirection(g_box, 0);
    NQ_SetPadding(g_box, 5, 5, 5, 5);
    NQ_SetFlexGrow(g_buttons[1], 1);
    report("set up");
    NQ_ApplyFlexLayout(g_box);
    report("applied");

    // From here on every setter lays the box out again.
    NQ_SetFlexDirection(g_box, 2);
    report("row reversed");
    NQ_SetFlexGrow(g_buttons[1], 0);
    NQ_SetJustifyContent(g_box, 2);
    report("no growth, centred");
    NQ_SetAlignItems(g_box, 4);
    report("stretched");
    NQ_SetMaxHeight(g_buttons[0], 40);
    report("first at most 40 high");
    NQ_SetFlexDirection(g_box, 0);
    NQ_SetAlignItems(g_box, 2);
    NQ_SetJustifyContent(g_box, 6);
    report("row, centred across, space between");
    NQ_SetMargin(g_buttons[0], 0, 0, 0, 10);
    report("first with a left margin of 10");
    NQ_SetFlex(g_buttons[2], 1);
    report("third flex 1");
    NQ_SetMinWidth(g_buttons[2], 150);
    report("third at least 150 wide");
    NQ_SetPadding(g_box, 0, 20, 0, 0);
    report("padding 20 on the right");
    NQ_SetFlexDirection(g_box, 3);
    NQ_SetAlignItems(g_box, 1);
    NQ_SetJustifyContent(g_box, 1);
    report("column reversed");

    // Refresh ignores the children's own settings; wrap moves what does not fit to a new line.
    NQ_SetFlexDirection(g_box, 0);
    NQ_RefreshFlexLayout(g_box);
    report("refreshed");
    NQ_SetFlexWrap(g_box, true);
    report("wrapping");
    NQ_SetFlexShrink(g_buttons[0], 1);
    report("first shrinks");

    // Without its layout the box keeps its children where they are; a window without a parent
    // takes no child setting.
    NQ_EnableFlexLayout(g_box, false);
    MoveWindow(g_box, 0, 0, 400, 100, TRUE);
    NQ_ApplyFlexLayout(g_box);
    report("layout dropped");
    NQ_SetFlexGrow(top, 1);
    return GetPropW(top, L"NQ_FlexGrow") == NULL ? 0 : 1;
}
