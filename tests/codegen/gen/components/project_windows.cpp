// Reads control and window handles into locals, then shows, adjusts and finally destroys a second
// window. The same global handle serves throughout.
void _u4e3b_u51fd_u6570() {
    auto a = hwnd_Tab1_u6309_u94ae1; // NQ_LINE:2
    auto b = hwnd_u8bbe_u7f6e_ok; // NQ_LINE:3
    auto c = hwnd_u8bbe_u7f6e_ok; // NQ_LINE:4
    auto d = g_hWnd__u8bbe_u7f6e; // NQ_LINE:5
    auto e = hwnd_u5f39_u7c27; // NQ_LINE:6
    auto f = hwnd_u5171_u7528; // NQ_LINE:7
    auto g = hwnd_u8bbe_u7f6e_u5171_u7528; // NQ_LINE:8
    NQ_SetText(hwnd_Tab1_u6309_u94ae1, std::wstring(L"好")); // NQ_LINE:9
    auto h = NQ_GetText(hwnd_Tab1_u6309_u94ae1); // NQ_LINE:10
    // The main window's handle is passed along with that of the window to show.
    NQ_Window_ShowModal(g_hWnd__u8bbe_u7f6e, g_hWndMain); // NQ_LINE:11
    NQ_Window_ShowModal(g_hWnd__u8bbe_u7f6e, g_hWndMain); // NQ_LINE:12
    NQ_Window_SwitchTo(g_hWnd__u8bbe_u7f6e); // NQ_LINE:13
    NQ_Window_SetOpacity(g_hWnd__u8bbe_u7f6e, 128); // NQ_LINE:14
    NQ_Window_SetTopMost(g_hWnd__u8bbe_u7f6e, true); // NQ_LINE:15
    NQ_Window_SendText(g_hWnd__u8bbe_u7f6e, std::wstring(L"你好")); // NQ_LINE:16
    auto v = NQ_Window_IsVisible(g_hWnd__u8bbe_u7f6e); // NQ_LINE:17
    // Destruction comes last because the handle is invalid afterwards, and DestroyWindow works
    // only on the thread that created the window.
    DestroyWindow(g_hWnd__u8bbe_u7f6e); // NQ_LINE:18
}
