// Drives controls through the helper that suits each kind: list view, text box, tree, list box,
// slider, progress bar, tab and button. Most operations go through NQ_ helpers, while some send
// Win32 messages or call window functions directly. The steps share the controls' live state, so
// ranges and contents set early affect later calls.
void _u4e3b_u51fd_u6570() {
    NQ_ListView_AddColumn(hwnd_u6e05_u5355, std::wstring(L"列1"), 100); // NQ_LINE:2
    NQ_ListView_AddColumn(hwnd_u6e05_u5355, std::wstring(L"列2"), 80); // NQ_LINE:3
    NQ_ListView_Clear(hwnd_u6e05_u5355); // NQ_LINE:4
    NQ_ListView_SelectAll(hwnd_u6e05_u5355); // NQ_LINE:5
    NQ_VTB_ShowLineNumbers(hwnd_u5217_u8868_u89c6_u56fe_u5907_u6ce8, true); // NQ_LINE:6
    NQ_SetText(hwnd_u5217_u8868_u89c6_u56fe_u5907_u6ce8, L""); // NQ_LINE:7
    NQ_Edit_SelectAll(hwnd_u5217_u8868_u89c6_u56fe_u5907_u6ce8); // NQ_LINE:8
    NQ_TreeView_Clear(hwnd_u6811); // NQ_LINE:9
    NQ_TreeView_DeleteItem(hwnd_u6811, (HTREEITEM)1); // NQ_LINE:10
    NQ_TreeView_GetItemText(hwnd_u6811, (HTREEITEM)1); // NQ_LINE:11
    NQ_GetComboOrListItemText(hwnd_u5217_u8868_u68461, 0); // NQ_LINE:12
    // Reading and deleting index 0 must come before the clear below, which empties the list.
    NQ_DeleteItem(hwnd_u5217_u8868_u68461, 0); // NQ_LINE:13
    NQ_ClearComboOrList(hwnd_u5217_u8868_u68461); // NQ_LINE:14
    (SendMessageW(hwnd_u6ed1_u57571, TBM_SETRANGEMIN, FALSE, 0), SendMessageW(hwnd_u6ed1_u57571, TBM_SETRANGEMAX, TRUE, 10)); // NQ_LINE:15
    NQ_GetPercent(hwnd_u6ed1_u57571); // NQ_LINE:16
    // The value 3 fits the 0 to 10 range set on this slider above.
    NQ_SetValue(hwnd_u6ed1_u57571, 3); // NQ_LINE:17
    // PBM_SETRANGE packs the minimum into the low word and the maximum into the high word, so 0
    // and 10 give 0x000A0000; each limit has just 16 bits.
    SendMessageW(hwnd_u8fdb_u5ea6_u67611, PBM_SETRANGE, 0, MAKELPARAM(0, 10)); // NQ_LINE:18
    NQ_GetPercent(hwnd_u8fdb_u5ea6_u67611); // NQ_LINE:19
    NQ_Tab_SetFocus(hwnd_u9009_u9879_u53611, 1); // NQ_LINE:20
    SetFocus(hwnd_u6309_u94ae1); // NQ_LINE:21
    ShowWindow(hwnd_u6309_u94ae1, SW_SHOW); // NQ_LINE:22
    NQ_SetWindowBackground(g_hWndMain, L"", L"\u62C9\u4F38"); // NQ_LINE:23
    NQ_SetWindowBackground(g_hWndMain, std::wstring(L"a.png"), L"\u62C9\u4F38"); // NQ_LINE:24
    NQ_SetWindowBackground(g_hWndMain, std::wstring(L"a.png"), std::wstring(L"平铺")); // NQ_LINE:25
    NQ_Window_SetOpacity(g_hWndMain, 200); // NQ_LINE:26
    auto n = NQ_GetItemCount(hwnd_u5217_u8868_u68461); // NQ_LINE:27
    auto w = NQ_GetWidth(hwnd_u6309_u94ae1)(); // NQ_LINE:28
    hwnd_u6309_u94ae1._u98de_u7fd4(1, 2); // NQ_LINE:29
}
