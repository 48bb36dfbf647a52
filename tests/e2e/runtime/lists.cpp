// kinds: 12 13 18 19
    // The item controls on a main window of their own, whose procedure serves the queue of work
    // that other threads hand to the GUI thread, as the generated window procedure does.
    struct Window {
        static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
            if (message == WM_NQ_INVOKE_UI) {
                NQ_ProcessUIInvokeQueue();
                return 0;
            }
            return DefWindowProcW(window, message, wParam, lParam);
        }
    };
    INITCOMMONCONTROLSEX controls = {sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    g_mainThreadId = GetCurrentThreadId();
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = Window::procedure;
    windowClass.hInstance = GetModuleHandleW(NULL);
    windowClass.lpszClassName = L"NqListsTest";
    RegisterClassW(&windowClass);
    g_hWndMain = CreateWindowExW(0, L"NqListsTest", L"lists", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, NULL, NULL,
                                 windowClass.hInstance, NULL);
    const auto child = [](const wchar_t* className, DWORD style) {
        return CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 200, 150, g_hWndMain, NULL,
                               GetModuleHandleW(NULL), NULL);
    };

    // Combo boxes and list boxes: adding, inserting, reading, selecting, deleting, clearing.
    for (HWND box : {child(L"COMBOBOX", CBS_DROPDOWNLIST), child(L"LISTBOX", 0)}) {
        NQ_AddItem(box, L"one");
        NQ_AddItem(box, L"three");
        const int inserted = NQ_InsertItem(box, 1, L"two");
        NQ_Print(inserted, NQ_GetItemCount(box), NQ_GetComboOrListItemText(box, 1));
        NQ_SetSelectedIndex(box, 2);
        NQ_Print(NQ_GetSelectedIndex(box), NQ_GetComboOrListItemText(box, NQ_GetSelectedIndex(box)));
        NQ_DeleteItem(box, 0);
        NQ_Print(NQ_GetItemCount(box), NQ_GetComboOrListItemText(box, 0), NQ_GetComboOrListItemText(box, 9) == L"");
        NQ_ClearComboOrList(box);
        NQ_Print(NQ_GetItemCount(box), NQ_GetSelectedIndex(box));
    }
    // Neither a combo box nor a list: no items, no selection, its text cleared.
    HWND label = child(L"STATIC", 0);
    SetWindowTextW(label, L"text");
    NQ_Print(NQ_AddItem(label, L"x"), NQ_GetItemCount(label), NQ_GetSelectedIndex(label), NQ_GetText(label));
    NQ_ClearComboOrList(label);
    NQ_Print(NQ_GetText(label) == L"");

    // A list view made in the icon view turns to the report view with a header for its columns.
    HWND list = child(WC_LISTVIEWW, LVS_ICON | LVS_NOCOLUMNHEADER);
    // (Arguments are evaluated in no fixed order: calls that change the control come first.)
    const int nameColumn = NQ_ListView_AddColumn(list, L"name");
    const int sizeColumn = NQ_ListView_AddColumn(list, L"size", 0, 2);
    const int kindColumn = NQ_ListView_AddColumn(list, L"kind", 80, 1);
    NQ_Print(nameColumn, sizeColumn, kindColumn, NQ_ListView_GetColumnCount(list));
    const LONG_PTR style = GetWindowLongPtrW(list, GWL_STYLE);
    NQ_Print((style & LVS_TYPEMASK) == LVS_REPORT, (style & LVS_NOCOLUMNHEADER) == 0);
    const int rowA = NQ_ListView_AddRow(list, {L"a", L"1", L"file"});
    const int rowB = NQ_ListView_AddRow(list, {L"b", L"2"});
    const int rowC = NQ_ListView_AddRow(list, std::vector<std::wstring>{L"c", L"3", L"folder"});
    NQ_Print(rowA, rowB, rowC, NQ_ListView_AddRow(list, std::vector<std::wstring>{}));
    NQ_Print(NQ_GetItemCount(list), NQ_ListView_GetItemCount(list), NQ_ListView_GetItemText(list, 2, 2),
             NQ_ListView_GetItemText(list, 1, 2) == L"", NQ_ListView_GetItemText(list, -1) == L"");
    NQ_Print(NQ_ListView_GetRowData(list, 0));
    // Selecting one item of a list view leaves it the only one selected.
    NQ_ListView_SelectAll(list);
    NQ_Print((int)SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0));
    NQ_SetSelectedIndex(list, 2);
    NQ_Print((int)SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0), NQ_GetSelectedIndex(list),
             NQ_ListView_GetSelectedIndex(list), NQ_ListView_GetSelectedText(list));
    // Recorded texts are kept apart for every item and sub-item, however many sub-items there are.
    NQ_Print(NQ_ListView_MakeKey(0, 10000) != NQ_ListView_MakeKey(1, 0), NQ_ListView_MakeKey(3, 2) == NQ_ListView_MakeKey(3, 2));
    // View modes by name and by number; unknown ones are the icon view and the details view.
    const auto view = [list] { return (int)(GetWindowLongPtrW(list, GWL_STYLE) & LVS_TYPEMASK); };
    NQ_ListView_SetViewMode(list, L"xyz");
    const bool icon = view() == LVS_ICON;
    NQ_ListView_SetViewMode(list, L"\u5217\u8868");
    const bool byName = view() == LVS_LIST;
    NQ_ListView_SetViewMode(list, 4);
    const bool smallIcon = view() == LVS_SMALLICON;
    NQ_ListView_SetViewMode(list, 7);
    NQ_Print(icon, byName, smallIcon, view() == LVS_REPORT);

    // A worker thread sets a sub-item and reads the selection through the GUI thread, which joins
    // it: the join serves the queue while it waits.
    int workerSet = -2;
    int workerSelected = -2;
    const intptr_t worker = NQ_Thread_Start([&] {
        workerSet = NQ_ListView_SetSubItem(list, 1, 2, L"from worker");
        workerSelected = NQ_ListView_GetSelectedIndex(list);
    });
    NQ_Thread_JoinAll(std::vector<intptr_t>{worker});
    NQ_Print(workerSet, workerSelected, NQ_ListView_GetItemText(list, 1, 2));

    // Trees: roots, children, texts, parents; a child needs a parent.
    HWND tree = child(WC_TREEVIEWW, TVS_CHECKBOXES | TVS_HASBUTTONS);
    HTREEITEM root = NQ_TreeView_AddRoot(tree, L"root");
    HTREEITEM a = NQ_TreeView_AddChild(tree, root, L"a");
    HTREEITEM b = NQ_TreeView_AddChild(tree, root, L"b");
    HTREEITEM a1 = NQ_TreeView_AddChild(tree, a, L"a1");
    NQ_TreeView_SetItemText(tree, b, L"bee");
    NQ_Print(NQ_TreeView_GetItemText(tree, b), NQ_TreeView_GetParent(tree, a1) == a, NQ_TreeView_IsRoot(tree, root),
             NQ_TreeView_IsRoot(tree, a), NQ_TreeView_AddChild(tree, NULL, L"orphan") == NULL,
             (int)SendMessageW(tree, TVM_GETCOUNT, 0, 0), NQ_GetItemCount(tree));
    NQ_TreeView_SetSelected(tree, a1);
    NQ_Print(NQ_TreeView_GetSelected(tree) == a1);
    // Check marks kept in step: a ticked item ticks its children, and a parent is partly ticked
    // while its children differ.
    const auto states = [&] {
        NQ_Print(NQ_TreeView_GetCheckState(tree, root), NQ_TreeView_GetCheckState(tree, a),
                 NQ_TreeView_GetCheckState(tree, a1), NQ_TreeView_GetCheckState(tree, b),
                 (int)NQ_TreeView_GetAllChecked(tree).size());
    };
    NQ_TreeView_SetAutoSyncCheckbox((intptr_t)tree, true);
    NQ_TreeView_SetCheckState((intptr_t)tree, (intptr_t)a, 1);
    states();
    NQ_TreeView_SetCheckState((intptr_t)tree, (intptr_t)b, 1);
    states();
    NQ_TreeView_SetCheckState((intptr_t)tree, (intptr_t)a1, 0);
    states();
    NQ_TreeView_UncheckAll(tree);
    states();
    // Without synchronisation only the item changes.
    NQ_TreeView_SetAutoSyncCheckbox(tree, false);
    NQ_TreeView_SetCheckState((intptr_t)tree, (intptr_t)a, 1);
    states();
    NQ_TreeView_DeleteItem(tree, a);
    NQ_Print((int)SendMessageW(tree, TVM_GETCOUNT, 0, 0));
    NQ_TreeView_Clear(tree);
    NQ_Print((int)SendMessageW(tree, TVM_GETCOUNT, 0, 0));

    // Once the main window is gone nothing serves the queue: a worker's request fails instead of
    // waiting for ever, and the join ends.
    NQ_ListView_Clear(list);
    NQ_Print(NQ_GetItemCount(list));
    DestroyWindow(g_hWndMain);
    const intptr_t late = NQ_Thread_Start([&] { workerSet = NQ_ListView_SetSubItem(list, 0, 1, L"late"); });
    NQ_Thread_JoinAll(std::vector<intptr_t>{late});
    NQ_Print(workerSet);
    return 0;
