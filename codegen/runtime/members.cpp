// The members of windows and controls that a program reads, sets and calls by name beyond the
// common geometry, text and colour functions: values of progress bars and sliders, window styles,
// the drawing properties of labels, the selection of edit controls, the extras of tab controls,
// list views and tree views. The program writer pastes each section below a
// "NQ_RUNTIME_SECTION" line into its place in the generated program; these comments are not pasted.
// NQ_RUNTIME_SECTION: progress-slider
#ifndef PBM_GETSTEP
#define PBM_GETSTEP (WM_USER + 13)
#endif

// A slider (trackbar) and a progress bar keep their value, range and step under other messages.
static bool NQ_IsSlider(HWND hwnd) {
    wchar_t name[32] = {0};
    GetClassNameW(hwnd, name, 32);
    return lstrcmpiW(name, TRACKBAR_CLASSW) == 0;
}

intptr_t NQ_GetValue(HWND hwnd) {
    return (int)SendMessageW(hwnd, NQ_IsSlider(hwnd) ? TBM_GETPOS : PBM_GETPOS, 0, 0);
}

void NQ_SetValue(HWND hwnd, int value) {
    if (NQ_IsSlider(hwnd))
        SendMessageW(hwnd, TBM_SETPOS, TRUE, value);
    else
        SendMessageW(hwnd, PBM_SETPOS, (WPARAM)value, 0);
}

intptr_t NQ_GetMinValue(HWND hwnd) {
    if (NQ_IsSlider(hwnd))
        return (int)SendMessageW(hwnd, TBM_GETRANGEMIN, 0, 0);
    return (int)SendMessageW(hwnd, PBM_GETRANGE, TRUE, 0);
}

intptr_t NQ_GetMaxValue(HWND hwnd) {
    if (NQ_IsSlider(hwnd))
        return (int)SendMessageW(hwnd, TBM_GETRANGEMAX, 0, 0);
    return (int)SendMessageW(hwnd, PBM_GETRANGE, FALSE, 0);
}

void NQ_SetMinValue(HWND hwnd, int value) {
    if (NQ_IsSlider(hwnd))
        SendMessageW(hwnd, TBM_SETRANGEMIN, TRUE, value);
    else
        SendMessageW(hwnd, PBM_SETRANGE32, (WPARAM)value, (LPARAM)NQ_GetMaxValue(hwnd));
}

void NQ_SetMaxValue(HWND hwnd, int value) {
    if (NQ_IsSlider(hwnd))
        SendMessageW(hwnd, TBM_SETRANGEMAX, TRUE, value);
    else
        SendMessageW(hwnd, PBM_SETRANGE32, (WPARAM)NQ_GetMinValue(hwnd), (LPARAM)value);
}

intptr_t NQ_GetStep(HWND hwnd) {
    return (int)SendMessageW(hwnd, NQ_IsSlider(hwnd) ? TBM_GETLINESIZE : PBM_GETSTEP, 0, 0);
}

void NQ_SetStep(HWND hwnd, int step) {
    if (NQ_IsSlider(hwnd))
        SendMessageW(hwnd, TBM_SETLINESIZE, 0, step);
    else
        SendMessageW(hwnd, PBM_SETSTEP, (WPARAM)step, 0);
}

// The value's place in the range, in percent; 0 for an empty range.
double NQ_GetPercent(HWND hwnd) {
    const int minimum = NQ_GetMinValue(hwnd);
    const int span = NQ_GetMaxValue(hwnd) - minimum;
    return span == 0 ? 0.0 : (NQ_GetValue(hwnd) - minimum) * 100.0 / span;
}

// NQ_RUNTIME_SECTION: window-members
// A style bit of a window, read and set; the frame is redrawn so that a caption button appears or
// goes at once.
bool NQ_GetWindowStyleBit(HWND hwnd, LONG_PTR bit, bool extended) {
    return (GetWindowLongPtrW(hwnd, extended ? GWL_EXSTYLE : GWL_STYLE) & bit) != 0;
}

void NQ_SetWindowStyleBit(HWND hwnd, LONG_PTR bit, bool extended, bool on) {
    const int index = extended ? GWL_EXSTYLE : GWL_STYLE;
    const LONG_PTR style = GetWindowLongPtrW(hwnd, index);
    SetWindowLongPtrW(hwnd, index, on ? (style | bit) : (style & ~bit));
    SetWindowPos(hwnd, NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// 0 normal, 1 minimised, 2 maximised.
intptr_t NQ_GetWindowState(HWND hwnd) { return IsIconic(hwnd) ? 1 : IsZoomed(hwnd) ? 2 : 0; }

void NQ_SetWindowState(HWND hwnd, int state) {
    ShowWindow(hwnd, state == 1 ? SW_MINIMIZE : state == 2 ? SW_MAXIMIZE : SW_RESTORE);
}

bool NQ_IsWindowBorderless(HWND hwnd) { return (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CAPTION) == 0; }

bool NQ_IsWindowBorderlessResizable(HWND hwnd) {
    return NQ_IsWindowBorderless(hwnd) && (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_THICKFRAME) != 0;
}

// The drawing mode of a background image by number: 0 stretched, 1 tiled, 2 centred, 3 zoomed.
void NQ_SetWindowBackground(HWND hwnd, const std::wstring& imagePath, int mode) {
    static const wchar_t* const modes[] = {L"\u62C9\u4F38", L"\u5E73\u94FA", L"\u5C45\u4E2D", L"\u7F29\u653E"};
    NQ_SetWindowBackground(hwnd, imagePath, std::wstring(modes[mode >= 0 && mode < 4 ? mode : 0]));
}

// An item of any type (an array or 遍历 element) is added as its text.
intptr_t NQ_AddItem(HWND hwnd, const NQ_Any& item) { return NQ_AddItem(hwnd, item.toStr()); }
// A literal converts to both of the others: it takes the text road by name.
intptr_t NQ_AddItem(HWND hwnd, const wchar_t* text) { return NQ_AddItem(hwnd, std::wstring(text)); }

// 0 left, 1 centred, 2 right: the alignment bits of a static or an edit control.
intptr_t NQ_GetTextAlign(HWND hwnd) {
    const LONG_PTR bits = GetWindowLongPtrW(hwnd, GWL_STYLE) & 3;
    return bits == 1 ? 1 : bits == 2 ? 2 : 0;
}

// NQ_RUNTIME_SECTION: label-members
// The label paints itself from its window properties: a change is stored and painted again.
intptr_t NQ_GetLabelProp(HWND hwnd, const wchar_t* name) { return NQ_LabelProp(hwnd, name); }

void NQ_SetLabelProp(HWND hwnd, const wchar_t* name, int value) {
    SetPropW(hwnd, name, (HANDLE)(intptr_t)value);
    InvalidateRect(hwnd, NULL, TRUE);
}

// A colour is used only with its flag set, so that black is a colour too.
void NQ_SetLabelColor(HWND hwnd, const wchar_t* flag, const wchar_t* name, int colour) {
    SetPropW(hwnd, flag, (HANDLE)(intptr_t)1);
    NQ_SetLabelProp(hwnd, name, colour);
}

void NQ_SetLabelAutoSize(HWND hwnd, bool autoSize) {
    SetPropW(hwnd, L"NQ_AutoSize", (HANDLE)(intptr_t)(autoSize ? 1 : 0));
    NQ_SetAutoSize(hwnd, autoSize);
}

// NQ_RUNTIME_SECTION: edit-members
#ifndef EM_GETCUEBANNER
#define EM_GETCUEBANNER 0x1502
#endif
#ifndef EM_SHOWBALLOONTIP
#define EM_SHOWBALLOONTIP 0x1503
#define EM_HIDEBALLOONTIP 0x1504
#endif

std::wstring NQ_Edit_GetCueBanner(HWND hwnd) {
    wchar_t text[256] = {0};
    SendMessageW(hwnd, EM_GETCUEBANNER, (WPARAM)text, 256);
    return text;
}

void NQ_Edit_ShowBalloonTip(HWND hwnd, const std::wstring& title, const std::wstring& text, int icon = 1) {
    EDITBALLOONTIP tip = {};
    tip.cbStruct = sizeof(tip);
    tip.pszTitle = title.c_str();
    tip.pszText = text.c_str();
    tip.ttiIcon = icon;
    SendMessageW(hwnd, EM_SHOWBALLOONTIP, 0, (LPARAM)&tip);
}

void NQ_Edit_HideBalloonTip(HWND hwnd) { SendMessageW(hwnd, EM_HIDEBALLOONTIP, 0, 0); }

void NQ_Edit_SelectAll(HWND hwnd) {
    if (NQ_IsVirtualTextBox(hwnd))
        NQ_VTB_SelectAll(hwnd);
    else
        SendMessageW(hwnd, EM_SETSEL, 0, -1);
}

void NQ_Edit_Copy(HWND hwnd) {
    if (NQ_IsVirtualTextBox(hwnd))
        NQ_VTB_Copy(hwnd);
    else
        SendMessageW(hwnd, WM_COPY, 0, 0);
}

void NQ_Edit_Cut(HWND hwnd) {
    if (NQ_IsVirtualTextBox(hwnd))
        NQ_VTB_Cut(hwnd);
    else
        SendMessageW(hwnd, WM_CUT, 0, 0);
}

void NQ_Edit_Paste(HWND hwnd) {
    if (NQ_IsVirtualTextBox(hwnd))
        NQ_VTB_Paste(hwnd);
    else
        SendMessageW(hwnd, WM_PASTE, 0, 0);
}

void NQ_Edit_Undo(HWND hwnd) {
    if (!NQ_IsVirtualTextBox(hwnd))
        SendMessageW(hwnd, EM_UNDO, 0, 0);
}

void NQ_Edit_SelectText(HWND hwnd, int start, int length) {
    if (!NQ_IsVirtualTextBox(hwnd))
        SendMessageW(hwnd, EM_SETSEL, (WPARAM)start, (LPARAM)(start + length));
}

intptr_t NQ_Edit_GetSelectionStart(HWND hwnd) {
    DWORD start = 0, end = 0;
    SendMessageW(hwnd, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    return (int)start;
}

intptr_t NQ_Edit_GetSelectionLength(HWND hwnd) {
    DWORD start = 0, end = 0;
    SendMessageW(hwnd, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    return (int)(end - start);
}

void NQ_Edit_SetSelectionStart(HWND hwnd, int start) {
    NQ_Edit_SelectText(hwnd, start, NQ_Edit_GetSelectionLength(hwnd));
}

void NQ_Edit_SetSelectionLength(HWND hwnd, int length) {
    NQ_Edit_SelectText(hwnd, NQ_Edit_GetSelectionStart(hwnd), length);
}

std::wstring NQ_Edit_GetSelectedText(HWND hwnd) {
    if (NQ_IsVirtualTextBox(hwnd))
        return NQ_VTB_GetSelectedText(hwnd);
    const std::wstring text = NQ_GetText(hwnd);
    const size_t start = (size_t)NQ_Edit_GetSelectionStart(hwnd);
    const size_t end = start + (size_t)NQ_Edit_GetSelectionLength(hwnd);
    if (start >= end || end > text.size())
        return std::wstring();
    return text.substr(start, end - start);
}

// 0 as typed, 1 upper case, 2 lower case.
intptr_t NQ_Edit_GetCase(HWND hwnd) {
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    return (style & ES_UPPERCASE) ? 1 : (style & ES_LOWERCASE) ? 2 : 0;
}

void NQ_Edit_SetCase(HWND hwnd, int mode) {
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE) & ~(LONG_PTR)(ES_UPPERCASE | ES_LOWERCASE);
    SetWindowLongPtrW(hwnd, GWL_STYLE, style | (mode == 1 ? ES_UPPERCASE : mode == 2 ? ES_LOWERCASE : 0));
}

// NQ_RUNTIME_SECTION: tab-members
void NQ_Tab_HighlightTab(HWND hTab, int index, bool highlight) {
    SendMessageW(hTab, TCM_HIGHLIGHTITEM, (WPARAM)index, MAKELPARAM(highlight ? 1 : 0, 0));
}

bool NQ_Tab_IsHighlighted(HWND hTab, int index) {
    TCITEMW item = {};
    item.mask = TCIF_STATE;
    item.dwStateMask = TCIS_HIGHLIGHTED;
    return SendMessageW(hTab, TCM_GETITEMW, (WPARAM)index, (LPARAM)&item) && (item.dwState & TCIS_HIGHLIGHTED) != 0;
}

void NQ_Tab_SetItemSize(HWND hTab, int width, int height) {
    SendMessageW(hTab, TCM_SETITEMSIZE, 0, MAKELPARAM(width, height));
    NQ_Tab_ResizePanels(hTab);
}

void NQ_Tab_SetPadding(HWND hTab, int horizontal, int vertical) {
    SendMessageW(hTab, TCM_SETPADDING, 0, MAKELPARAM(horizontal, vertical));
    NQ_Tab_ResizePanels(hTab);
}

void NQ_Tab_SetMinTabWidth(HWND hTab, int width) { SendMessageW(hTab, TCM_SETMINTABWIDTH, 0, (LPARAM)width); }
intptr_t NQ_Tab_GetRowCount(HWND hTab) { return (int)SendMessageW(hTab, TCM_GETROWCOUNT, 0, 0); }
void NQ_Tab_DeselectAll(HWND hTab, bool exceptCurrent) { SendMessageW(hTab, TCM_DESELECTALL, exceptCurrent ? TRUE : FALSE, 0); }
void NQ_Tab_SetFocus(HWND hTab, int index) { SendMessageW(hTab, TCM_SETCURFOCUS, (WPARAM)index, 0); }
intptr_t NQ_Tab_GetFocus(HWND hTab) { return (int)SendMessageW(hTab, TCM_GETCURFOCUS, 0, 0); }

// NQ_RUNTIME_SECTION: list-view-members
// Selects or clears one row of a list view, every row for -1.
void NQ_ListView_SetSelected(HWND hwnd, int row, bool selected) {
    LVITEMW item = {};
    item.stateMask = LVIS_SELECTED;
    item.state = selected ? LVIS_SELECTED : 0;
    SendMessageW(hwnd, LVM_SETITEMSTATE, (WPARAM)row, (LPARAM)&item);
}

std::vector<NQ_Any> NQ_ListView_GetSelectedRows(HWND hwnd) {
    std::vector<NQ_Any> rows;
    int row = -1;
    while ((row = (int)SendMessageW(hwnd, LVM_GETNEXTITEM, (WPARAM)row, LVNI_SELECTED)) >= 0)
        rows.push_back(NQ_Any((long long)row));
    return rows;
}

struct NQ_ListViewSort {
    HWND hwnd;
    int column;
    bool ascending;
};

static int CALLBACK NQ_ListView_CompareRows(LPARAM first, LPARAM second, LPARAM context) {
    const NQ_ListViewSort* sort = (const NQ_ListViewSort*)context;
    const std::wstring a = NQ_ListView_GetItemText(sort->hwnd, (int)first, sort->column);
    const std::wstring b = NQ_ListView_GetItemText(sort->hwnd, (int)second, sort->column);
    const int order = lstrcmpiW(a.c_str(), b.c_str());
    return sort->ascending ? order : -order;
}

// Sorts the rows by the text of one column.
void NQ_ListView_Sort(HWND hwnd, int column, bool ascending) {
    NQ_ListViewSort sort = {hwnd, column, ascending};
    SendMessageW(hwnd, LVM_SORTITEMSEX, (WPARAM)&sort, (LPARAM)NQ_ListView_CompareRows);
}

// The image list of a list view, made anew; false when it could not be made.
bool NQ_ListView_NewImageList(HWND hwnd, int width, int height, bool smallIcons) {
    NQ_ListView_CreateImageList(hwnd, width, height, smallIcons);
    return hwnd && ListView_GetImageList(hwnd, smallIcons ? LVSIL_SMALL : LVSIL_NORMAL) != NULL;
}

intptr_t NQ_ListView_AddItemWithIcon(HWND hwnd, const std::wstring& text, int icon) { return NQ_ListView_AddItem(hwnd, text, icon); }

// The texts of a row: the elements of an array, or each value written.
inline void NQ_AppendRowText(std::vector<std::wstring>& texts, const std::vector<NQ_Any>& values) {
    for (const NQ_Any& value : values)
        texts.push_back(value.toStr());
}
template <typename Value>
void NQ_AppendRowText(std::vector<std::wstring>& texts, const Value& value) {
    texts.push_back(NQ_Str(value));
}
// Declared apart from its definition: a split build's units that call it look for a declaration
// and would otherwise copy the definition's head without its template line.
template <typename... Values>
std::vector<std::wstring> NQ_RowTexts(const Values&... values);
template <typename... Values>
std::vector<std::wstring> NQ_RowTexts(const Values&... values) {
    std::vector<std::wstring> texts;
    (NQ_AppendRowText(texts, values), ...);
    return texts;
}

intptr_t NQ_ListView_AddRowWithIcon(HWND hwnd, const std::vector<std::wstring>& texts, int icon) {
    if (!hwnd || texts.empty())
        return -1;
    const int index = NQ_ListView_AddItem(hwnd, texts[0], icon);
    for (size_t i = 1; index >= 0 && i < texts.size(); ++i)
        NQ_ListView_SetSubItem(hwnd, index, (int)i, texts[i]);
    return index;
}

// NQ_RUNTIME_SECTION: tree-view-members
void NQ_TreeView_ExpandAll(HWND hwnd, HTREEITEM parent, bool expand) {
    for (HTREEITEM child = NQ_TreeView_FirstChild(hwnd, parent); child; child = NQ_TreeView_NextSibling(hwnd, child)) {
        SendMessageW(hwnd, TVM_EXPAND, expand ? TVE_EXPAND : TVE_COLLAPSE, (LPARAM)child);
        NQ_TreeView_ExpandAll(hwnd, child, expand);
    }
}

intptr_t NQ_TreeView_ChildCount(HWND hwnd, HTREEITEM parent) {
    int count = 0;
    for (HTREEITEM child = NQ_TreeView_FirstChild(hwnd, parent); child; child = NQ_TreeView_NextSibling(hwnd, child))
        ++count;
    return count;
}
