// Global variables
HINSTANCE g_hInstance;
HWND g_hWndMain;
DWORD g_mainThreadId = 0;
HWND hwnd_u6309_u94ae3;

// Built-in constants
...
intptr_t _u4e3b_u51fd_u6570() {
    auto h = hwnd_u6309_u94ae3; // NQ_LINE:2
    return 0; // NQ_LINE:3
}
