// User-defined classes
struct NQ_User__u76d2_t {
    intptr_t _u5bbd_u5ea6 = 0;
};
...
void _u4e3b_u51fd_u6570() {
    ; // NQ_LINE:5
    NQ_SetText(hwnd_u6309_u94ae1, std::wstring(L"确定")); // NQ_LINE:6
    ; // NQ_LINE:7
    ; // NQ_LINE:8
    ; // NQ_LINE:9
    (NQ_SetChecked(hwnd_u590d_u9009_u68461, true), NQ_IsChecked(hwnd_u590d_u9009_u68461)); // NQ_LINE:10
    NQ_SetX(hwnd_u6309_u94ae1, 10); // NQ_LINE:11
    NQ_SetY(hwnd_u6309_u94ae1, 20); // NQ_LINE:12
    (NQ_SetVisible(hwnd_u6309_u94ae1, false), NQ_IsVisible(hwnd_u6309_u94ae1)); // NQ_LINE:13
    NQ_SetCheckBoxThreeState(hwnd_u590d_u9009_u68461, true); // NQ_LINE:14
    /* set editable */ (void)0; // NQ_LINE:15
    NQ_SetWindowBackground(hwnd_u6309_u94ae1, std::wstring(L"a.png"), L""); // NQ_LINE:16
    SendMessageW(hwnd_u6ed1_u57571, TBM_SETPAGESIZE, 0, 5); // NQ_LINE:17
    NQ_SetCheckAlign(hwnd_u6309_u94ae1, 1); // NQ_LINE:18
    NQ_SetTextAlign(hwnd_u6309_u94ae1, 1); // NQ_LINE:19
    NQ_SetSelectedIndex(hwnd_u5217_u8868_u68461, 2); // NQ_LINE:20
    NQ_SetValue(hwnd_u8fdb_u5ea6_u67611, NQ_GetValue(hwnd_u8fdb_u5ea6_u67611) + 5); // NQ_LINE:21
    NQ_SetText(hwnd_u6309_u94ae1, NQ_GetText(hwnd_u6309_u94ae1) + std::wstring(L"!")); // NQ_LINE:22
    NQ_SetWidth(hwnd_u6309_u94ae1, NQ_GetWidth(hwnd_u6309_u94ae1) * 2); // NQ_LINE:23
    ; // NQ_LINE:24
    hwnd_u6309_u94ae1._u672a_u77e5_u5c5e_u6027 = 1; // NQ_LINE:25
    NQ_SetWidth(hwnd_u6309_u94ae1, NQ_GetHeight(hwnd_u6309_u94ae1)); // NQ_LINE:26
    NQ_User__u76d2_t m; // NQ_LINE:27
    m._u5bbd_u5ea6 = 3; // NQ_LINE:28
    auto n = hwnd_u6309_u94ae1; // NQ_LINE:29
    NQ_SetText(n, std::wstring(L"经由变量")); // NQ_LINE:30
    NQ_TcpClass _u7532; // NQ_LINE:31
    NQ_TcpClass _u4e59; // NQ_LINE:32
    NQ_HttpClass _u4e19; // NQ_LINE:33
    _u7532 = std::move(_u4e59); // NQ_LINE:34
    _u7532 = _u4e19; // NQ_LINE:35
    intptr_t k = 0; // NQ_LINE:36
    NQ_AddAssign(k, 1, 37); // NQ_LINE:37
}
