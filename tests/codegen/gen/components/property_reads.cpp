// Reads control, window, array and string properties into locals. Most reads go through getters
// that take a handle, while window state comes from Win32 queries. Nothing is written back to the
// controls.
void _u4e3b_u51fd_u6570() {
    auto a = NQ_GetWidth(hwnd_u6309_u94ae1); // NQ_LINE:2
    auto b = (bool)IsZoomed(g_hWndMain); // NQ_LINE:3
    // The selected index is fetched first and then used to look up the item's text, so both calls
    // must name the same list.
    auto c = NQ_GetComboOrListItemText(hwnd_u5217_u8868_u68461, NQ_GetSelectedIndex(hwnd_u5217_u8868_u68461)); // NQ_LINE:4
    auto d = NQ_IsChecked(hwnd_u590d_u9009_u68461); // NQ_LINE:5
    auto e = NQ_GetSelectedIndex(hwnd_u5217_u8868_u68461); // NQ_LINE:6
    auto f = NQ_GetSelectedIndex(hwnd_u5217_u8868_u68461); // NQ_LINE:7
    auto g = NQ_GetSelectedIndex(hwnd_u5217_u8868_u68461); // NQ_LINE:8
    auto h = NQ_GetMinValue(hwnd_u6ed1_u57571); // NQ_LINE:9
    auto i = NQ_GetMaxValue(hwnd_u6ed1_u57571); // NQ_LINE:10
    // IsWindowVisible also reports false when a parent window is hidden, even if this control's
    // own visible style is set.
    auto j = (bool)IsWindowVisible(hwnd_u6587_u672c_u68461); // NQ_LINE:11
    auto k = NQ_GetX(hwnd_u6309_u94ae1); // NQ_LINE:12
    auto l = NQ_GetY(hwnd_u6309_u94ae1); // NQ_LINE:13
    auto m = hwnd_u6309_u94ae1.width; // NQ_LINE:14
    auto n = (intptr_t)(hwnd_u6309_u94ae1); // NQ_LINE:15
    auto o = NQ_GetCheckState(hwnd_u590d_u9009_u68461); // NQ_LINE:16
    auto p = NQ_GetValue(hwnd_u8fdb_u5ea6_u67611); // NQ_LINE:17
    auto q = NQ_GetLineCount(hwnd_u6587_u672c_u68461); // NQ_LINE:18
    auto r = (bool)(GetWindowLongW(g_hWndMain, GWL_STYLE) == WS_POPUP && IsZoomed(g_hWndMain)); // NQ_LINE:19
    std::vector<NQ_Any> arr = std::vector<NQ_Any>{NQ_Any(1), NQ_Any(2)}; // NQ_LINE:20
    // The deduced type is the vector's unsigned size type; here the value is 2.
    auto s = arr.size(); // NQ_LINE:21
    auto t = NQ_StrLen(std::wstring(L"ab"), true).size; // NQ_LINE:22
    intptr_t v = 1; // NQ_LINE:23
    auto u = v._u5bbd_u5ea6; // NQ_LINE:24
}
