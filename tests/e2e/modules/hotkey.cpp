    // Hot keys need the program's main window, which a windowless Narvo program lacks: this body
    // makes one, with the window procedure the generated program gives WM_HOTKEY.
    struct Window {
        static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
            if (message == WM_HOTKEY) {
                NQ_Hotkey_OnHotKey((int)(intptr_t)wParam);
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
    };
    g_mainThreadId = GetCurrentThreadId();
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = Window::procedure;
    windowClass.hInstance = GetModuleHandleW(NULL);
    windowClass.lpszClassName = L"NqHotkeyTest";
    RegisterClassW(&windowClass);
    g_hWndMain = CreateWindowExW(0, L"NqHotkeyTest", L"hot keys", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, NULL, NULL,
                                 windowClass.hInstance, NULL);
    ShowWindow(g_hWndMain, SW_SHOW);
    SetForegroundWindow(g_hWndMain);
    SetFocus(g_hWndMain);
    Window::pump();

    // Ctrl+Alt+K everywhere, F5 in this program only.
    int globalCalls = 0;
    int localCalls = 0;
    const intptr_t global = NQ_Hotkey_RegisterGlobal(MOD_CONTROL | MOD_ALT, 'K', [&] { ++globalCalls; });
    const intptr_t local = NQ_Hotkey_RegisterLocal(0, VK_F5, [&] { ++localCalls; });
    NQ_Print(global > 0, local > 0, global != local);
    NQ_Print(NQ_Hotkey_RegisterGlobal(MOD_CONTROL | MOD_ALT, 'K', [] {}));

    // The system's hot-key message for the global key, and a key press for the local one.
    PostMessageW(g_hWndMain, WM_HOTKEY, (WPARAM)global, MAKELPARAM(MOD_CONTROL | MOD_ALT, 'K'));
    INPUT press[2] = {};
    press[0].type = INPUT_KEYBOARD;
    press[0].ki.wVk = VK_F5;
    press[1] = press[0];
    press[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, press, sizeof(INPUT));
    for (int i = 0; i < 50 && (globalCalls == 0 || localCalls == 0); ++i) {
        Sleep(10);
        Window::pump();
    }
    NQ_Print(globalCalls, localCalls);

    NQ_Print(NQ_Hotkey_Unregister(global), NQ_Hotkey_Unregister(local));
    NQ_Print(NQ_Hotkey_Unregister(global), NQ_Hotkey_Unregister(0), NQ_Hotkey_Unregister(99999));
    // Once unregistered, the message runs nothing.
    PostMessageW(g_hWndMain, WM_HOTKEY, (WPARAM)global, 0);
    Window::pump();
    NQ_Print(globalCalls);
    // The key is free again.
    const intptr_t again = NQ_Hotkey_RegisterGlobal(MOD_CONTROL | MOD_ALT, 'K', [] {});
    NQ_Print(again > 0, NQ_Hotkey_Unregister(again));
    DestroyWindow(g_hWndMain);
    return 0;
