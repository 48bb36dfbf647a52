// Creates one window at start-up and dispatches messages until WM_QUIT arrives, which ends the
// process.
HWND g_hWndMain = NULL;
...
void __NQ_InitGlobalVariables() {}
...
int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int nCmdShow) {
    // Initialize global variables (if any have function call initializers)
    __NQ_InitGlobalVariables();
...
    g_hWndMain = CreateWindowW(L"NQWnd", L"NQ Program", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 800, 600, NULL, NULL, hInstance, NULL);
    ShowWindow(g_hWndMain, nCmdShow);
...
    MSG msg; while(GetMessageW(&msg, NULL, 0, 0)) { TranslateMessage(&msg); DispatchMessageW(&msg); }
    // The wParam of WM_QUIT is the exit code given to PostQuitMessage.
    return (int)msg.wParam;
}
