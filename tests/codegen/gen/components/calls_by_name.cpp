// Operates on controls and the main window through their global handles, mixing NQ_ helpers with
// direct Win32 calls. Content is added, read, changed and removed in sequence, so reordering the
// calls changes what later ones find. Tree items travel as integers and are cast to HTREEITEM
// where a helper needs a handle.
void _u4e3b_u51fd_u6570() {
    NQ_AddItem(hwnd_u5217_u8868_u68461, std::wstring(L"甲")); // NQ_LINE:2
    // The three cell texts are bundled into one argument, so a row is added by a single call.
    NQ_ListView_AddRow(hwnd_u5217_u8868_u89c6_u56fe1, NQ_RowTexts(std::wstring(L"a"), std::wstring(L"b"), std::wstring(L"c"))); // NQ_LINE:3
    NQ_ListView_AddColumn(hwnd_u5217_u8868_u89c6_u56fe1, std::wstring(L"名称"), 100); // NQ_LINE:4
    NQ_ListView_Clear(hwnd_u5217_u8868_u89c6_u56fe1); // NQ_LINE:5
    NQ_ClearComboOrList(hwnd_u4e0b_u62c9_u68462); // NQ_LINE:6
    NQ_SetText(hwnd_u6587_u672c_u68461, L""); // NQ_LINE:7
    NQ_SetText(hwnd_u6811_u5f62_u89c6_u56fe1, L""); // NQ_LINE:8
    NQ_ListView_AddColumn(hwnd_u5217_u8868_u89c6_u56fe1, std::wstring(L"列"), 100); // NQ_LINE:9
    hwnd_u5217_u8868_u89c6_u56fe1._u663e_u793a_u884c_u53f7(); // NQ_LINE:10
    NQ_VTB_ShowLineNumbers(hwnd_u6587_u672c_u68461, true); // NQ_LINE:11
    NQ_TreeView_GetItemText(hwnd_u5217_u8868_u68461, (HTREEITEM)1); // NQ_LINE:12
    NQ_GetComboOrListItemText(hwnd_u5217_u8868_u68461, 1); // NQ_LINE:13
    NQ_DeleteItem(hwnd_u6811_u5f62_u89c6_u56fe1, 1); // NQ_LINE:14
    NQ_TreeView_DeleteItem(hwnd_u6811_u5f62_u89c6_u56fe1, (HTREEITEM)1); // NQ_LINE:15
    hwnd_u6811_u5f62_u89c6_u56fe1.addChild(1); // NQ_LINE:16
    // The root's handle is kept as an integer, then cast back to HTREEITEM for the expand call;
    // intptr_t is wide enough to hold a pointer.
    auto _u6839 = (intptr_t)NQ_TreeView_AddRoot(hwnd_u6811_u5f62_u89c6_u56fe1, std::wstring(L"根")); // NQ_LINE:17
    NQ_TreeView_Expand(hwnd_u6811_u5f62_u89c6_u56fe1, (HTREEITEM)_u6839); // NQ_LINE:18
    // LB_SETSEL takes the on/off flag first and the zero-based index second, so this selects the
    // fourth item. The message applies to multiple-selection list boxes only.
    SendMessageW(hwnd_u5217_u8868_u68461, LB_SETSEL, true ? TRUE : FALSE, 3); // NQ_LINE:19
    NQ_GetItemCount(hwnd_u5217_u8868_u68461)(1); // NQ_LINE:20
    auto n = NQ_GetSelectedIndex(hwnd_u5217_u8868_u68461); // NQ_LINE:21
    auto w = NQ_GetWidth(hwnd_u6309_u94ae1)(); // NQ_LINE:22
    ShowWindow(hwnd_u6309_u94ae1, SW_SHOW); // NQ_LINE:23
    hwnd_u6309_u94ae1._u98de_u7fd4(1, 2); // NQ_LINE:24
    // The current value is read before the write, so 4 would be written back as 5.
    NQ_SetValue(hwnd_u8fdb_u5ea6_u67611, NQ_GetValue(hwnd_u8fdb_u5ea6_u67611) + 1); // NQ_LINE:25
    // TRUE starts the marquee with 30 milliseconds between updates; the bar needs the PBS_MARQUEE
    // style.
    SendMessageW(hwnd_u8fdb_u5ea6_u67611, PBM_SETMARQUEE, TRUE, 30); // NQ_LINE:26
    NQ_Tab_AddTab(hwnd_u9009_u9879_u53611, L"\u65B0\u9009\u9879\u5361"); // NQ_LINE:27
    NQ_Tab_AddTab(hwnd_u9009_u9879_u53611, std::wstring(L"一")); // NQ_LINE:28
    NQ_Tab_SetFocus(hwnd_u9009_u9879_u53611, 1); // NQ_LINE:29
    SetFocus(hwnd_u6309_u94ae1); // NQ_LINE:30
    NQ_Find(hwnd_u6587_u672c_u68461, 1, 2); // NQ_LINE:31
    NQ_GotoLine(hwnd_u6587_u672c_u68461, 1); // NQ_LINE:32
    hwnd_u6587_u672c_u68461.showBalloonTip(1); // NQ_LINE:33
    NQ_Window_SendEvent(g_hWndMain, 1, 2, 3); // NQ_LINE:34
    g_hWndMain.sendEvent(); // NQ_LINE:35
    /* a split button's menu is shown from its BCN_DROPDOWN notification */ (void)0; // NQ_LINE:36
    auto _u5bf9_u8c61 = intptr_t(1); // NQ_LINE:37
    _u5bf9_u8c61.addRoot(); // NQ_LINE:38
}
