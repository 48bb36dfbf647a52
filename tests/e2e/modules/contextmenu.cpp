    // Context menus need a window, which a windowless Narvo program lacks: this body makes one,
    // whose window procedure passes menu commands (WM_COMMAND) to the menu runtime as the
    // generated program does.
    struct Window {
        static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
            if (message == WM_COMMAND && lParam == 0 && HIWORD(wParam) == 0) {
                NQ_ContextMenu_InvokeItemCallback(0, (intptr_t)window, LOWORD(wParam));
                return 0;
            }
            return DefWindowProcW(window, message, wParam, lParam);
        }
        static void pump() {
            MSG message;
            while (PeekMessageW(&message, NULL, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        // Picks the item of mnemonic C in the menu on screen: the key goes to the menu's own loop.
        static void CALLBACK chooseCopy(HWND window, UINT, UINT_PTR timer, DWORD) {
            KillTimer(window, timer);
            PostMessageW(window, WM_CHAR, L'c', 0);
        }
        static void CALLBACK close(HWND window, UINT, UINT_PTR timer, DWORD) {
            KillTimer(window, timer);
            EndMenu();
        }
    };
    g_mainThreadId = GetCurrentThreadId();
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = Window::procedure;
    windowClass.hInstance = GetModuleHandleW(NULL);
    windowClass.lpszClassName = L"NqMenuTest";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, L"NqMenuTest", L"menus", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, NULL, NULL,
                                  windowClass.hInstance, NULL);
    HWND edit = CreateWindowExW(0, L"EDIT", L"abcdef", WS_CHILD | WS_VISIBLE, 10, 10, 200, 24, window, NULL,
                                windowClass.hInstance, NULL);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    Window::pump();

    std::vector<std::wstring> calls;
    auto record = [&calls](const wchar_t* name) {
        return [&calls, name](intptr_t menu, int id) { calls.push_back(std::wstring(name) + L" " + NQ_Str((long long)menu) + L" " + NQ_Str(id)); };
    };
    const intptr_t menu = NQ_ContextMenu_Create();
    NQ_Print(NQ_ContextMenu_AddItem(menu, L"\x590d\x5236(&C)", 1, record(L"copy")), NQ_ContextMenu_AddItem(menu, L"\x7c98\x8d34", 2));
    NQ_Print(NQ_ContextMenu_AddSeparator(menu), NQ_ContextMenu_AddItem(menu, L"bad id", 0), NQ_ContextMenu_AddItem(menu, L"x", 70000));
    const intptr_t sort = NQ_ContextMenu_AddSubmenu(menu, L"\x6392\x5e8f");
    NQ_Print(menu > 0, sort > 0, sort != menu, NQ_ContextMenu_AddItem(sort, L"\x6309\x540d\x79f0", 21, record(L"byName")));
    NQ_Print(NQ_ContextMenu_AddSubmenu(999, L"x"), NQ_ContextMenu_AddSeparator(999));

    // A menu command posted to the window runs the item's callback, also from a sub-menu; the
    // callback gets the top menu and the id.
    PostMessageW(window, WM_COMMAND, 21, 0);
    PostMessageW(window, WM_COMMAND, 1, 0);
    PostMessageW(window, WM_COMMAND, 2, 0);
    Window::pump();
    NQ_Print(calls.size() == 2 && calls[0] == L"byName " + NQ_Str((long long)menu) + L" 21" && calls[1] == L"copy " + NQ_Str((long long)menu) + L" 1");
    NQ_Print(NQ_ContextMenu_InvokeItemCallback(0, 0, 2), NQ_ContextMenu_InvokeItemCallback(0, 0, 3));

    // Shown on the window: the item chosen with the keyboard runs its callback first and is
    // returned; closed without a choice gives 0. (Arguments of one call are evaluated in no fixed
    // order: each call with an effect is a statement of its own.)
    calls.clear();
    SetTimer(window, 1, 100, Window::chooseCopy);
    NQ_Print(NQ_ContextMenu_Show(menu, (intptr_t)window, 50, 50));
    NQ_Print(calls.size());
    SetTimer(window, 2, 100, Window::close);
    NQ_Print(NQ_ContextMenu_Show(menu, (intptr_t)window));
    NQ_Print(NQ_ContextMenu_Show(999, (intptr_t)window));

    // Bound to the edit control, the menu pops up for its WM_CONTEXTMENU.
    NQ_Print(NQ_ContextMenu_Bind((intptr_t)edit, menu), NQ_ContextMenu_Bind(0, menu), NQ_ContextMenu_Bind((intptr_t)edit, 999));
    calls.clear();
    SetTimer(window, 3, 100, Window::chooseCopy);
    RECT rect;
    GetWindowRect(edit, &rect);
    SendMessageW(edit, WM_CONTEXTMENU, (WPARAM)edit, MAKELPARAM(rect.left + 5, rect.top + 5));
    NQ_Print(calls.size(), NQ_ContextMenu_TrackAt((intptr_t)window, 0, 0, 0));
    NQ_Print(NQ_ContextMenu_Unbind((intptr_t)edit));
    NQ_Print(NQ_ContextMenu_Unbind((intptr_t)edit));

    NQ_Print(NQ_ContextMenu_Destroy(sort));
    NQ_Print(NQ_ContextMenu_InvokeItemCallback(0, 0, 21), NQ_ContextMenu_AddItem(sort, L"x", 5), NQ_ContextMenu_InvokeItemCallback(0, 0, 1));
    NQ_Print(NQ_ContextMenu_Destroy(menu));
    NQ_Print(NQ_ContextMenu_Destroy(menu), NQ_ContextMenu_InvokeItemCallback(0, 0, 1));
    NQ_ContextMenu_Create();
    NQ_ContextMenu_DestroyAll();
    NQ_Print(NQ_ContextMenu_Destroy(menu + 2));
    DestroyWindow(window);
    return 0;
