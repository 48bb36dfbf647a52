// The item controls of windowed programs: combo boxes and list boxes, the list view (also behind
// the table view) and the tree view. Kinds are told apart at run time by their window class. Other
// threads reach a list view only through the GUI thread's work queue (window-frame section),
// waiting for the main thread to run their request. The program writer pastes each section below
// a "NQ_RUNTIME_SECTION" line into its place; this comment is not pasted.
// NQ_RUNTIME_SECTION: control-text-and-lists
void NQ_InvokeOnUI(const std::function<void()>& work);

enum NQ_ItemControlKind { NQ_ItemControlOther, NQ_ItemControlCombo, NQ_ItemControlList, NQ_ItemControlListView };

// Tells controls apart by a part of the class name, so "SysListView32" and "ComboBoxEx32" are
// recognised too. The search is case-sensitive, which is why two spellings are tried for each
// kind. A null handle or a failed name query gives NQ_ItemControlOther.
NQ_ItemControlKind NQ_ItemControlKindOf(HWND hwnd) {
    wchar_t className[64] = {0};
    if (!hwnd || !GetClassNameW(hwnd, className, 64))
        return NQ_ItemControlOther;
    if (wcsstr(className, L"COMBOBOX") || wcsstr(className, L"ComboBox"))
        return NQ_ItemControlCombo;
    if (wcsstr(className, L"LISTBOX") || wcsstr(className, L"ListBox"))
        return NQ_ItemControlList;
    if (wcsstr(className, L"SysListView") || wcsstr(className, L"ListView"))
        return NQ_ItemControlListView;
    return NQ_ItemControlOther;
}

std::wstring NQ_GetText(HWND hwnd) {
    // The buffer has one character more than the text for the terminator. The count that
    // GetWindowTextW returns leaves it out, so resizing to that count drops it, and a failed read
    // gives an empty string.
    const int length = GetWindowTextLengthW(hwnd);
    if (length <= 0)
        return std::wstring();
    std::wstring text(length + 1, L'\0');
    text.resize(GetWindowTextW(hwnd, &text[0], length + 1));
    return text;
}

// ---- Work handed to the main thread

// Whether the caller is a thread other than the program's main thread, which owns the windows.
static bool NQ_UIInvoke_FromWorker() {
    // Until the main thread id and the main window are set, every caller counts as the main thread
    // and runs its work directly, since there is no one to hand it to.
    return g_mainThreadId != 0 && GetCurrentThreadId() != g_mainThreadId && g_hWndMain != NULL;
}

// The result of `work`, run on the main thread: at once when the caller is that thread, else handed
// to it through the queue, the caller waiting until it has run. The main thread runs queued work
// from its message loop and from every wait that dispatches messages (the joins of the thread
// module), so such a join finishes. Once the main window is gone nothing runs the queue any more:
// the wait then ends with -1. The queued work shares the event and the result with the caller, so
// they live as long as either needs them.
int NQ_UIInvoke_Int(const std::function<int()>& work) {
    // The main thread must not queue work for itself and then wait: the wait would keep it from
    // running the queue.
    if (!NQ_UIInvoke_FromWorker())
        return work();
    // An auto-reset event, not signalled at first. A shared pointer with its own deleter calls it
    // for a null pointer as well, so the deleter checks the handle for the case that CreateEventW
    // failed.
    std::shared_ptr<void> done(CreateEventW(NULL, FALSE, FALSE, NULL), [](void* handle) {
        if (handle)
            CloseHandle(handle);
    });
    if (!done.get())
        return -1;
    std::shared_ptr<int> result = std::make_shared<int>(-1);
    // Everything is captured by value because the caller may give up and return while this work is
    // still queued. The result is stored before the event is set, so a woken caller reads the
    // finished value.
    NQ_InvokeOnUI([work, done, result] {
        *result = work();
        SetEvent(done.get());
    });
    // Waits in slices of 50 milliseconds so that the end of the main window is noticed even though
    // the event is never set then. Finished work wakes the caller at once, not at the end of a
    // slice.
    while (WaitForSingleObject(done.get(), 50) == WAIT_TIMEOUT) {
        if (!IsWindow(g_hWndMain))
            return -1;
    }
    return *result;
}

// ---- Combo boxes and list boxes

// The combo-box or the list-box form of a message, as the control is; `otherwise` for any other.
LRESULT NQ_SendToComboOrList(HWND hwnd, UINT comboMessage, UINT listMessage, WPARAM wParam, LPARAM lParam, LRESULT otherwise) {
    // Both messages get the same wParam and lParam, so only pairs with matching parameters can be
    // passed. `otherwise` should be a value the caller can tell from a real answer, such as -1 for
    // an index.
    switch (NQ_ItemControlKindOf(hwnd)) {
    case NQ_ItemControlCombo:
        return SendMessageW(hwnd, comboMessage, wParam, lParam);
    case NQ_ItemControlList:
        return SendMessageW(hwnd, listMessage, wParam, lParam);
    default:
        return otherwise;
    }
}

bool NQ_IsComboOrList(HWND hwnd) {
    const NQ_ItemControlKind kind = NQ_ItemControlKindOf(hwnd);
    return kind == NQ_ItemControlCombo || kind == NQ_ItemControlList;
}

// Any other control loses its text.
void NQ_ClearComboOrList(HWND hwnd) {
    if (NQ_IsComboOrList(hwnd))
        NQ_SendToComboOrList(hwnd, CB_RESETCONTENT, LB_RESETCONTENT, 0, 0, 0);
    else
        SetWindowTextW(hwnd, L"");
}

// The messages that fetch an item's text take no buffer size, so the length is asked first and the
// buffer made to fit. A bad index gives a negative length, another kind of control gives 0; both
// end as an empty string.
std::wstring NQ_GetComboOrListItemText(HWND hwnd, int index) {
    const int length = (int)NQ_SendToComboOrList(hwnd, CB_GETLBTEXTLEN, LB_GETTEXTLEN, (WPARAM)index, 0, 0);
    if (length <= 0)
        return std::wstring();
    std::wstring text(length + 1, L'\0');
    // An error is reported as a negative count, which must not reach resize, where it would become
    // a huge size.
    const int copied = (int)NQ_SendToComboOrList(hwnd, CB_GETLBTEXT, LB_GETTEXT, (WPARAM)index, (LPARAM)&text[0], 0);
    text.resize(copied > 0 ? copied : 0);
    return text;
}

intptr_t NQ_ListView_AddItemText(HWND hwnd, const std::wstring& text);

// Returns the index where the text ended up, which in a sorted combo or list box need not be the
// last. Failure is negative, and a control of another kind gives -1.
intptr_t NQ_AddItem(HWND hwnd, const std::wstring& text) {
    if (NQ_ItemControlKindOf(hwnd) == NQ_ItemControlListView)
        return NQ_ListView_AddItemText(hwnd, text);
    return (int)NQ_SendToComboOrList(hwnd, CB_ADDSTRING, LB_ADDSTRING, 0, (LPARAM)text.c_str(), -1);
}

// Index -1 appends at the end. Unlike adding, inserting does not sort, even in a sorted control.
// List views are not handled here and give -1.
intptr_t NQ_InsertItem(HWND hwnd, int index, const std::wstring& text) {
    return (int)NQ_SendToComboOrList(hwnd, CB_INSERTSTRING, LB_INSERTSTRING, (WPARAM)index, (LPARAM)text.c_str(), -1);
}

// Has no effect on list views or other controls, since the message is then not sent.
void NQ_DeleteItem(HWND hwnd, int index) { NQ_SendToComboOrList(hwnd, CB_DELETESTRING, LB_DELETESTRING, (WPARAM)index, 0, 0); }

// ---- List views: recorded texts, images, items, rows and columns

// Every text written through these functions, by (item, sub-item), per list view: the last
// fallback when the control gives a text back empty.
typedef std::pair<int, int> NQ_ListViewTextKey;
// Pairs compare by item first and then by sub-item, so walking the inner map goes row by row, left
// to right.
std::map<HWND, std::map<NQ_ListViewTextKey, std::wstring>> g_listViewTextMap;

NQ_ListViewTextKey NQ_ListView_MakeKey(int item, int subItem) { return NQ_ListViewTextKey(item, subItem); }

// An entry in these maps also marks that the window already has an image list; the functions below
// look for it before they create one of default size.
std::map<HWND, HIMAGELIST> g_lvImageLists;
std::map<HWND, HIMAGELIST> g_lvSmallImageLists;
// Whether new items are scrolled into view; a list view without an entry does.
std::map<HWND, bool> g_lvEnsureVisible;

// Images built into the program by path ("\\" separators): bytes and size. Nothing fills it
// unless other generated code does.
std::map<std::wstring, std::pair<const unsigned char*, size_t>> g_embeddedImageMap;
void InitEmbeddedImages() {}

// Lets "img/a.png" and "img\\a.png" find the same entry. Upper and lower case stay different.
static std::wstring NQ_EmbeddedImageKey(const std::wstring& path) {
    std::wstring key = path;
    std::replace(key.begin(), key.end(), L'/', L'\\');
    return key;
}

bool IsEmbeddedImage(const std::wstring& path) { return g_embeddedImageMap.count(NQ_EmbeddedImageKey(path)) > 0; }

// A GDI+ bitmap over a copy of the bytes, in a stream that owns its memory; null on failure.
Gdiplus::Bitmap* CreateBitmapFromMemory(const unsigned char* data, size_t size) {
    if (!data || size == 0)
        return NULL;
    // A stream over global memory needs a movable block, which must be locked to get an address
    // for the copy.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!memory)
        return NULL;
    void* bytes = GlobalLock(memory);
    if (!bytes) {
        GlobalFree(memory);
        return NULL;
    }
    memcpy(bytes, data, size);
    GlobalUnlock(memory);
    IStream* stream = NULL;
    // TRUE makes the stream free the block on its last release. If the stream cannot be made, the
    // block is still owned here and has to be freed.
    if (CreateStreamOnHGlobal(memory, TRUE, &stream) != S_OK) {
        GlobalFree(memory);
        return NULL;
    }
    Gdiplus::Bitmap* bitmap = Gdiplus::Bitmap::FromStream(stream);
    // Gives up only the reference held here; the bitmap keeps its own, because it may read from
    // the stream for as long as it lives.
    stream->Release();
    // FromStream can return an object even when the bytes are no image; only its status tells.
    if (bitmap && bitmap->GetLastStatus() != Gdiplus::Ok) {
        delete bitmap;
        return NULL;
    }
    return bitmap;
}

// The caller owns the returned bitmap and deletes it. Null means either that the path is unknown
// or that its bytes could not be decoded.
Gdiplus::Bitmap* LoadEmbeddedImage(const std::wstring& path) {
    std::map<std::wstring, std::pair<const unsigned char*, size_t>>::const_iterator found =
        g_embeddedImageMap.find(NQ_EmbeddedImageKey(path));
    return found == g_embeddedImageMap.end() ? NULL : CreateBitmapFromMemory(found->second.first, found->second.second);
}

// ILC_COLOR32 keeps the alpha channel of the icons. The list starts with room for 16 images and
// grows by 16. If creation fails no map entry is made, which is how callers notice the failure.
void NQ_ListView_CreateImageList(HWND hwnd, int iconWidth, int iconHeight, bool smallIcons = false) {
    if (!hwnd)
        return;
    HIMAGELIST list = ImageList_Create(iconWidth, iconHeight, ILC_COLOR32, 16, 16);
    if (!list)
        return;
    if (smallIcons) {
        g_lvSmallImageLists[hwnd] = list;
        ListView_SetImageList(hwnd, list, LVSIL_SMALL);
    } else {
        // Also the small list, so that the report view shows the icons too.
        g_lvImageLists[hwnd] = list;
        ListView_SetImageList(hwnd, list, LVSIL_NORMAL);
        ListView_SetImageList(hwnd, list, LVSIL_SMALL);
    }
}

// Looks for a built-in image first, then for a file at the path as given, then for one with
// backslashes. A built-in path is not looked up on disk, even if its bytes cannot be decoded. The
// caller deletes the result.
static Gdiplus::Bitmap* NQ_ListView_LoadImage(const std::wstring& path) {
    if (IsEmbeddedImage(path))
        return LoadEmbeddedImage(path);
    Gdiplus::Bitmap* image = Gdiplus::Bitmap::FromFile(path.c_str());
    if (image && image->GetLastStatus() == Gdiplus::Ok)
        return image;
    // FromFile may return an object with an error status, which must be deleted before the next
    // attempt. Deleting null does nothing.
    delete image;
    image = Gdiplus::Bitmap::FromFile(NQ_EmbeddedImageKey(path).c_str());
    if (image && image->GetLastStatus() == Gdiplus::Ok)
        return image;
    delete image;
    return NULL;
}

// The image drawn to fit, centred, on a transparent cell; added to the list as a top-down DIB,
// else as a GDI+ bitmap handle. The new index, or -1.
static int NQ_ListView_AddScaledImage(HIMAGELIST list, Gdiplus::Bitmap* image, int cell) {
    Gdiplus::Bitmap canvas(cell, cell, PixelFormat32bppPARGB);
    {
        // The inner block ends the drawing object before the canvas is locked below: its
        // destructor completes the drawing and lets go of the bitmap.
        Gdiplus::Graphics graphics(&canvas);
        graphics.Clear(Gdiplus::Color(0, 0, 0, 0));
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHighQuality);
        graphics.SetCompositingQuality(Gdiplus::CompositingQualityHighQuality);
        // A size of 0 counts as 1, so that the divisions below stay defined.
        const double width = image->GetWidth() > 0 ? image->GetWidth() : 1;
        const double height = image->GetHeight() > 0 ? image->GetHeight() : 1;
        // The smaller ratio makes both sides fit. An image of 128 by 64 in a cell of 64 has scale
        // 0.5, is drawn 64 by 32 and starts at (0, 16). Images smaller than the cell are enlarged.
        const double scale = std::min(cell / width, cell / height);
        // A very long, thin image would round to 0 pixels on its short side; at least one is
        // drawn.
        const int drawWidth = std::max(1, (int)(width * scale));
        const int drawHeight = std::max(1, (int)(height * scale));
        graphics.DrawImage(image, (cell - drawWidth) / 2, (cell - drawHeight) / 2, drawWidth, drawHeight);
    }
    int index = -1;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = cell;
    // A negative height puts the top row first, the same order in which the locked canvas delivers
    // its rows.
    info.bmiHeader.biHeight = -cell;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = NULL;
    HBITMAP dib = CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    if (dib && bits) {
        Gdiplus::BitmapData data;
        Gdiplus::Rect all(0, 0, cell, cell);
        if (canvas.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data) == Gdiplus::Ok) {
            // Copied row by row because GDI+ chooses its own row length in Stride, while the DIB
            // has exactly 4 bytes per pixel with no padding.
            for (int y = 0; y < cell; ++y)
                memcpy((unsigned char*)bits + y * cell * 4, (unsigned char*)data.Scan0 + y * data.Stride, cell * 4);
            canvas.UnlockBits(&data);
            // The image list keeps its own copy, so the DIB can be deleted afterwards.
            index = ImageList_Add(list, dib, NULL);
        }
    }
    if (dib)
        DeleteObject(dib);
    if (index < 0) {
        HBITMAP drawn = NULL;
        if (canvas.GetHBITMAP(Gdiplus::Color(0, 0, 0, 0), &drawn) == Gdiplus::Ok && drawn) {
            index = ImageList_Add(list, drawn, NULL);
            if (index < 0)
                index = ImageList_AddMasked(list, drawn, CLR_NONE);
            DeleteObject(drawn);
        }
    }
    return index;
}

// Tries GDI+ first, then an icon file, then a bitmap file, and returns the image's index in the
// list or -1. The index is what an item stores as its image, so the icon has to be added before
// the item that shows it.
intptr_t NQ_ListView_AddIcon(HWND hwnd, const std::wstring& iconPath, bool smallIcon = false) {
    std::map<HWND, HIMAGELIST>& lists = smallIcon ? g_lvSmallImageLists : g_lvImageLists;
    if (!hwnd)
        return -1;
    if (!lists.count(hwnd))
        NQ_ListView_CreateImageList(hwnd, smallIcon ? 16 : 64, smallIcon ? 16 : 64, smallIcon);
    // Asked a second time because creating the list may have failed.
    if (!lists.count(hwnd))
        return -1;
    HIMAGELIST list = lists[hwnd];
    int cellWidth = 0;
    int cellHeight = 0;
    ImageList_GetIconSize(list, &cellWidth, &cellHeight);
    // The cell is taken as square, from the width of the existing list, which may have been
    // created in another size than the defaults above.
    const int cell = cellWidth > 0 ? cellWidth : 64;
    Gdiplus::Bitmap* image = NQ_ListView_LoadImage(iconPath);
    if (image) {
        // Once GDI+ has loaded the image its result is final: -1 from here does not lead on to the
        // icon and bitmap attempts.
        const int index = NQ_ListView_AddScaledImage(list, image, cell);
        delete image;
        return index;
    }
    HICON icon = (HICON)LoadImageW(NULL, iconPath.c_str(), IMAGE_ICON, cell, cell, LR_LOADFROMFILE);
    if (icon) {
        const int index = ImageList_AddIcon(list, icon);
        DestroyIcon(icon);
        return index;
    }
    HBITMAP bitmap = (HBITMAP)LoadImageW(NULL, iconPath.c_str(), IMAGE_BITMAP, cell, cell, LR_LOADFROMFILE);
    if (bitmap) {
        const int index = ImageList_Add(list, bitmap, NULL);
        DeleteObject(bitmap);
        return index;
    }
    return -1;
}

bool NQ_ListView_GetEnsureVisible(HWND hwnd) {
    std::map<HWND, bool>::const_iterator found = g_lvEnsureVisible.find(hwnd);
    return found == g_lvEnsureVisible.end() || found->second;
}

void NQ_ListView_SetEnsureVisible(HWND hwnd, bool v) { g_lvEnsureVisible[hwnd] = v; }

// Scrolls whatever the setting says; FALSE asks for the whole item to be visible, not just a part.
// The variant ending in Index respects the setting. Both ignore a negative index, so the result of
// a failed insertion can be passed in.
void NQ_ListView_EnsureVisible(HWND hwnd, int index) {
    if (index >= 0)
        SendMessageW(hwnd, LVM_ENSUREVISIBLE, (WPARAM)index, FALSE);
}

void NQ_ListView_EnsureVisibleIndex(HWND hwnd, int index) {
    if (NQ_ListView_GetEnsureVisible(hwnd))
        NQ_ListView_EnsureVisible(hwnd, index);
}

// Adds at the end and returns the index the control reports. A list view that sorts its items may
// place it elsewhere, so callers must use the returned index for sub-items, not the old count.
intptr_t NQ_ListView_AddItem(HWND hwnd, const std::wstring& text, int iconIndex = -1) {
    if (!hwnd)
        return -1;
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = (int)SendMessageW(hwnd, LVM_GETITEMCOUNT, 0, 0);
    // The structure wants a writable pointer, but the control only reads the text while inserting
    // and keeps its own copy.
    item.pszText = const_cast<wchar_t*>(text.c_str());
    // An item without an image has image -1, so that the icon views draw none.
    item.iImage = iconIndex < 0 ? -1 : iconIndex;
    const int index = (int)SendMessageW(hwnd, LVM_INSERTITEMW, 0, (LPARAM)&item);
    if (index < 0)
        return -1;
    // Recorded only after the insertion succeeded, under the index the control gave.
    g_listViewTextMap[hwnd][NQ_ListView_MakeKey(index, 0)] = text;
    NQ_ListView_EnsureVisibleIndex(hwnd, index);
    InvalidateRect(hwnd, NULL, TRUE);
    return index;
}

intptr_t NQ_ListView_AddItemText(HWND hwnd, const std::wstring& text) { return NQ_ListView_AddItem(hwnd, text, -1); }

// True for every view except the large icon view, thus for the report and list views too. Those
// views draw from the small image list.
bool NQ_ListView_IsSmallIconMode(HWND hwnd) {
    return (GetWindowLongPtrW(hwnd, GWL_STYLE) & LVS_TYPEMASK) != LVS_ICON;
}

// An empty path means no image, and -1 is passed on to the item as such. The large list is used in
// every view; when created here it also serves as the small list.
static int NQ_ListView_AddImageForItem(HWND hwnd, const std::wstring& imagePath) {
    if (imagePath.empty())
        return -1;
    if (!g_lvImageLists.count(hwnd))
        NQ_ListView_CreateImageList(hwnd, 64, 64, false);
    return NQ_ListView_AddIcon(hwnd, imagePath, false);
}

intptr_t NQ_ListView_AddItemWithImage(HWND hwnd, const std::wstring& text, const std::wstring& imagePath) {
    if (!hwnd)
        return -1;
    return NQ_ListView_AddItem(hwnd, text, NQ_ListView_AddImageForItem(hwnd, imagePath));
}

void NQ_ListView_SelectAll(HWND hwnd) {
    const int count = (int)SendMessageW(hwnd, LVM_GETITEMCOUNT, 0, 0);
    for (int i = 0; i < count; ++i)
        ListView_SetItemState(hwnd, i, LVIS_SELECTED, LVIS_SELECTED);
}

// Each element is a text, or a text, a tab and an image path.
void NQ_ListView_AddItemsFromArray(HWND hwnd, const std::vector<NQ_Any>& arr) {
    if (!hwnd)
        return;
    if (!g_lvImageLists.count(hwnd))
        NQ_ListView_CreateImageList(hwnd, 64, 64, false);
    int last = -1;
    for (const NQ_Any& element : arr) {
        const std::wstring entry = element.toStr();
        // Only the first tab divides: the part before it is the text, and all that follows,
        // further tabs included, is the path.
        const size_t tab = entry.find(L'\t');
        if (tab == std::wstring::npos) {
            last = NQ_ListView_AddItem(hwnd, entry, -1);
        } else {
            const int image = NQ_ListView_AddImageForItem(hwnd, entry.substr(tab + 1));
            last = NQ_ListView_AddItem(hwnd, entry.substr(0, tab), image);
        }
    }
    // An empty array leaves `last` at -1, and nothing is scrolled.
    NQ_ListView_EnsureVisibleIndex(hwnd, last);
}

void NQ_ListView_AddItemsFromArrays(HWND hwnd, const std::vector<NQ_Any>& texts, const std::vector<NQ_Any>& icons) {
    if (!hwnd)
        return;
    if (!g_lvImageLists.count(hwnd))
        NQ_ListView_CreateImageList(hwnd, 64, 64, false);
    int last = -1;
    for (size_t i = 0; i < texts.size(); ++i) {
        // Texts and icons belong together by position. Texts beyond the end of `icons` get no
        // image, and surplus icons are ignored.
        const std::wstring icon = i < icons.size() ? icons[i].toStr() : std::wstring();
        last = NQ_ListView_AddItem(hwnd, texts[i].toStr(), NQ_ListView_AddImageForItem(hwnd, icon));
    }
    NQ_ListView_EnsureVisibleIndex(hwnd, last);
}

// Runs on the calling thread; the public function below decides which thread that is. This message
// takes the row from wParam and only the column and text from the structure. A refused text is not
// recorded.
static int NQ_ListView_SetSubItemHere(HWND hwnd, int item, int subItem, const std::wstring& text) {
    LVITEMW entry = {};
    entry.iSubItem = subItem;
    entry.pszText = const_cast<wchar_t*>(text.c_str());
    if (!SendMessageW(hwnd, LVM_SETITEMTEXTW, (WPARAM)item, (LPARAM)&entry))
        return -1;
    g_listViewTextMap[hwnd][NQ_ListView_MakeKey(item, subItem)] = text;
    return 0;
}

// From another thread the main thread sets the text; -1 when that cannot happen any more.
intptr_t NQ_ListView_SetSubItem(HWND hwnd, int item, int subItem, const std::wstring& text) {
    // The lambda holds its own copy of the text, because queued work can outlive this call when
    // the wait is given up.
    return NQ_UIInvoke_Int([hwnd, item, subItem, text] { return NQ_ListView_SetSubItemHere(hwnd, item, subItem, text); });
}

// The first text creates the item and the others become its sub-items: three texts fill the item
// and sub-items 1 and 2. The row's index is returned even if a sub-item could not be set, for
// instance for want of a column.
intptr_t NQ_ListView_AddRow(HWND hwnd, const std::vector<std::wstring>& texts) {
    if (!hwnd || texts.empty())
        return -1;
    const int index = NQ_ListView_AddItem(hwnd, texts[0], -1);
    if (index < 0)
        return -1;
    for (size_t i = 1; i < texts.size(); ++i)
        NQ_ListView_SetSubItem(hwnd, index, (int)i, texts[i]);
    return index;
}

intptr_t NQ_ListView_AddRow(HWND hwnd, std::initializer_list<std::wstring> texts) {
    return NQ_ListView_AddRow(hwnd, std::vector<std::wstring>(texts));
}

intptr_t NQ_ListView_AddRowWithImage(HWND hwnd, const std::wstring& imagePath, const std::vector<std::wstring>& texts) {
    if (!hwnd || texts.empty())
        return -1;
    int image = -1;
    if (!imagePath.empty()) {
        // The image must go into the list the current view draws from: 16 pixel icons for all but
        // the large icon view, 64 pixel icons for that one.
        const bool small = NQ_ListView_IsSmallIconMode(hwnd);
        std::map<HWND, HIMAGELIST>& lists = small ? g_lvSmallImageLists : g_lvImageLists;
        if (!lists.count(hwnd))
            NQ_ListView_CreateImageList(hwnd, small ? 16 : 64, small ? 16 : 64, small);
        image = NQ_ListView_AddIcon(hwnd, imagePath, small);
    }
    const int index = NQ_ListView_AddItem(hwnd, texts[0], image);
    if (index < 0)
        return -1;
    for (size_t i = 1; i < texts.size(); ++i)
        NQ_ListView_SetSubItem(hwnd, index, (int)i, texts[i]);
    return index;
}

// The count comes from the header control, so a list view that has no header yet counts as having
// no columns.
intptr_t NQ_ListView_GetColumnCount(HWND hwnd) {
    HWND header = (HWND)SendMessageW(hwnd, LVM_GETHEADER, 0, 0);
    return header ? (int)SendMessageW(header, HDM_GETITEMCOUNT, 0, 0) : 0;
}

std::wstring NQ_ListView_GetItemText(HWND hwnd, int item, int subItem = 0) {
    // Asks the control in two ways and then the recorded texts, taking the first answer that is
    // not empty. A cell that really is empty therefore goes through all three steps. Texts from
    // the control are cut at 1023 characters, recorded ones are not.
    if (!hwnd || item < 0)
        return std::wstring();
    wchar_t buffer[1024] = {0};
    LVITEMW entry = {};
    entry.iSubItem = subItem;
    entry.pszText = buffer;
    entry.cchTextMax = 1024;
    SendMessageW(hwnd, LVM_GETITEMTEXTW, (WPARAM)item, (LPARAM)&entry);
    if (buffer[0])
        return buffer;
    entry.mask = LVIF_TEXT;
    entry.iItem = item;
    entry.pszText = buffer;
    if (SendMessageW(hwnd, LVM_GETITEMW, 0, (LPARAM)&entry) && buffer[0])
        return buffer;
    std::map<HWND, std::map<NQ_ListViewTextKey, std::wstring>>::const_iterator texts = g_listViewTextMap.find(hwnd);
    if (texts != g_listViewTextMap.end()) {
        std::map<NQ_ListViewTextKey, std::wstring>::const_iterator text = texts->second.find(NQ_ListView_MakeKey(item, subItem));
        if (text != texts->second.end())
            return text->second;
    }
    return std::wstring();
}

std::vector<NQ_Any> NQ_ListView_GetRowData(HWND hwnd, int rowIndex) {
    std::vector<NQ_Any> row;
    // At least one column is read, so that a list view without columns still gives its item's
    // text.
    const int columns = std::max(1, (int)NQ_ListView_GetColumnCount(hwnd));
    for (int column = 0; column < columns; ++column)
        row.push_back(NQ_Any(NQ_ListView_GetItemText(hwnd, rowIndex, column)));
    return row;
}

// Columns need the report view with a header; a list view in another view is switched to it.
intptr_t NQ_ListView_AddColumn(HWND hwnd, const std::wstring& title, int width = 100, int fmtAlign = 0) {
    if (!hwnd)
        return -1;
    // The view is changed only when needed, so adding further columns does not rebuild the frame
    // each time.
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    if ((style & LVS_TYPEMASK) != LVS_REPORT || (style & LVS_NOCOLUMNHEADER)) {
        SetWindowLongPtrW(hwnd, GWL_STYLE, (style & ~(LONG_PTR)(LVS_TYPEMASK | LVS_NOCOLUMNHEADER)) | LVS_REPORT);
        SendMessageW(hwnd, LVM_SETVIEW, LV_VIEW_DETAILS, 0);
        // Makes the control recalculate its frame for the new style bits; the other flags leave
        // position, size and stacking as they are.
        SetWindowPos(hwnd, NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
    // A writable copy, as the structure asks for a non-const pointer, cut to 511 characters.
    std::wstring text = title.substr(0, 511);
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    column.fmt = fmtAlign == 1 ? LVCFMT_CENTER : fmtAlign == 2 ? LVCFMT_RIGHT : LVCFMT_LEFT;
    column.cx = width <= 0 ? 100 : width;
    column.pszText = &text[0];
    // The new column goes to the end, and its sub-item number equals its position. This is what
    // makes the text set for sub-item n appear in column n.
    const int index = NQ_ListView_GetColumnCount(hwnd);
    column.iSubItem = index;
    return (int)SendMessageW(hwnd, LVM_INSERTCOLUMNW, (WPARAM)index, (LPARAM)&column);
}

// Starting from -1 makes the search begin with the first item; the control answers -1 when nothing
// is selected.
intptr_t NQ_ListView_FirstSelected(HWND hwnd) {
    return (int)SendMessageW(hwnd, LVM_GETNEXTITEM, (WPARAM)-1, MAKELPARAM(LVNI_SELECTED, 0));
}

// The recorded texts must go together with the items, or empty cells of later rows would show the
// old texts. Columns and image lists stay.
void NQ_ListView_Clear(HWND hwnd) {
    SendMessageW(hwnd, LVM_DELETEALLITEMS, 0, 0);
    g_listViewTextMap.erase(hwnd);
}
// NQ_RUNTIME_SECTION: item-count-and-selection
intptr_t NQ_GetItemCount(HWND hwnd) {
    if (NQ_ItemControlKindOf(hwnd) == NQ_ItemControlListView)
        return (int)SendMessageW(hwnd, LVM_GETITEMCOUNT, 0, 0);
    // A control that is neither of these counts as empty, while the selection query below gives
    // -1, as 0 would mean the first item.
    return (int)NQ_SendToComboOrList(hwnd, CB_GETCOUNT, LB_GETCOUNT, 0, 0, 0);
}

intptr_t NQ_GetSelectedIndex(HWND hwnd) {
    if (NQ_ItemControlKindOf(hwnd) == NQ_ItemControlListView)
        return NQ_ListView_FirstSelected(hwnd);
    return (int)NQ_SendToComboOrList(hwnd, CB_GETCURSEL, LB_GETCURSEL, 0, 0, -1);
}

// A list view keeps exactly the one item selected.
void NQ_SetSelectedIndex(HWND hwnd, int index) {
    if (NQ_ItemControlKindOf(hwnd) != NQ_ItemControlListView) {
        NQ_SendToComboOrList(hwnd, CB_SETCURSEL, LB_SETCURSEL, (WPARAM)index, 0, 0);
        return;
    }
    // Item -1 addresses all items, which clears any earlier selection before the one item is
    // chosen. Selection and focus move together, so that the keyboard continues from the chosen
    // item.
    ListView_SetItemState(hwnd, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetItemState(hwnd, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}
// NQ_RUNTIME_SECTION: item-count-and-selection-stubs
intptr_t NQ_GetItemCount(HWND) { return 0; }
// Same signatures as the working functions, with the answers of an empty control. Only one of the
// two sections can go into a program, otherwise these functions would be defined twice.
intptr_t NQ_GetSelectedIndex(HWND) { return -1; }
void NQ_SetSelectedIndex(HWND, int) {}
// NQ_RUNTIME_SECTION: list-and-tree-views
intptr_t NQ_ListView_GetSelectedIndex(HWND hwnd) {
    // Can be called from any thread. -1 stands both for no selection and for a request that could
    // not be run.
    return NQ_UIInvoke_Int([hwnd] { return NQ_ListView_FirstSelected(hwnd); });
}

std::wstring NQ_ListView_GetSelectedText(HWND hwnd) {
    const int index = NQ_ListView_GetSelectedIndex(hwnd);
    return index < 0 ? std::wstring() : NQ_ListView_GetItemText(hwnd, index, 0);
}

intptr_t NQ_ListView_GetItemCount(HWND hwnd) { return (int)SendMessageW(hwnd, LVM_GETITEMCOUNT, 0, 0); }

// Shows the recorded texts next to what the control itself returns for its first five items, so
// the sources used by NQ_ListView_GetItemText can be compared. The message box holds up the caller
// until it is closed.
void NQ_ListView_DebugInfo(HWND hwnd) {
    const int count = NQ_ListView_GetItemCount(hwnd);
    std::wstring text = L"HWND: " + std::to_wstring((uintptr_t)hwnd) + L"\n\u9879\u76ee\u6570: " + std::to_wstring(count) + L"\n\n";
    std::map<HWND, std::map<NQ_ListViewTextKey, std::wstring>>::const_iterator texts = g_listViewTextMap.find(hwnd);
    if (texts == g_listViewTextMap.end() || texts->second.empty()) {
        text += L"\u8b66\u544a: g_listViewTextMap \u4e2d\u6ca1\u6709\u6b64\u63a7\u4ef6\u7684\u6587\u672c\n";
    } else {
        for (const auto& entry : texts->second)
            text += L"[" + std::to_wstring(entry.first.first) + L"," + std::to_wstring(entry.first.second) + L"] " + entry.second + L"\n";
    }
    text += L"\n";
    for (int i = 0; i < count && i < 5; ++i) {
        wchar_t buffer[1024] = {0};
        LVITEMW entry = {};
        entry.pszText = buffer;
        entry.cchTextMax = 1024;
        SendMessageW(hwnd, LVM_GETITEMTEXTW, (WPARAM)i, (LPARAM)&entry);
        text += L"LVM_GETITEMTEXT[" + std::to_wstring(i) + L"]: " + buffer + L"\n";
    }
    MessageBoxW(GetParent(hwnd), text.c_str(), L"\u5217\u8868\u89c6\u56fe\u8c03\u8bd5", MB_OK);
}

// Sets the style bits as well as the view, because other functions here, such as
// NQ_ListView_IsSmallIconMode and NQ_ListView_AddColumn, read the view from the style.
static void NQ_ListView_ApplyView(HWND hwnd, DWORD styleType, DWORD view) {
    LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    style = (style & ~(LONG_PTR)LVS_TYPEMASK) | styleType;
    // The report view needs its header back if the style had hidden it; in the other views the bit
    // is left as it was.
    if (styleType == LVS_REPORT)
        style &= ~(LONG_PTR)LVS_NOCOLUMNHEADER;
    SetWindowLongPtrW(hwnd, GWL_STYLE, style);
    SendMessageW(hwnd, LVM_SETVIEW, view, 0);
    SetWindowPos(hwnd, NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    InvalidateRect(hwnd, NULL, TRUE);
}

// 1 details, 2 icon, 3 list, 4 small icon; any other number details.
void NQ_ListView_SetViewMode(HWND hwnd, int mode) {
    switch (mode) {
    case 2:
        NQ_ListView_ApplyView(hwnd, LVS_ICON, LV_VIEW_ICON);
        break;
    case 3:
        NQ_ListView_ApplyView(hwnd, LVS_LIST, LV_VIEW_LIST);
        break;
    case 4:
        NQ_ListView_ApplyView(hwnd, LVS_SMALLICON, LV_VIEW_SMALLICON);
        break;
    default:
        NQ_ListView_ApplyView(hwnd, LVS_REPORT, LV_VIEW_DETAILS);
        break;
    }
}

// A mode by name; a name that is none of them is the icon view.
void NQ_ListView_SetViewMode(HWND hwnd, const std::wstring& mode) {
    // Each mode has one Chinese and two English names, compared exactly: "REPORT" matches none and
    // gives the icon view. The numeric form differs here, as its fallback is the details view.
    if (mode == L"\u5c0f\u56fe\u6807" || mode == L"smallIcon" || mode == L"SmallIcon")
        NQ_ListView_SetViewMode(hwnd, 4);
    else if (mode == L"\u5217\u8868" || mode == L"list" || mode == L"List")
        NQ_ListView_SetViewMode(hwnd, 3);
    else if (mode == L"\u8be6\u7ec6" || mode == L"report" || mode == L"Report")
        NQ_ListView_SetViewMode(hwnd, 1);
    else
        NQ_ListView_SetViewMode(hwnd, 2);
}

// ---- Tree views

static HTREEITEM NQ_TreeView_Insert(HWND hwnd, HTREEITEM parent, const std::wstring& text, bool markChildren) {
    TVINSERTSTRUCTW insert = {};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    // cChildren is filled in either way, but the control reads it only when TVIF_CHILDREN is in
    // the mask.
    insert.item.mask = TVIF_TEXT | (markChildren ? TVIF_CHILDREN : 0);
    insert.item.pszText = const_cast<wchar_t*>(text.c_str());
    insert.item.cChildren = 1;
    return (HTREEITEM)SendMessageW(hwnd, TVM_INSERTITEMW, 0, (LPARAM)&insert);
}

// A root shows its button before it has children, so that children can be added on expanding.
HTREEITEM NQ_TreeView_AddRoot(HWND hwnd, const std::wstring& text) { return NQ_TreeView_Insert(hwnd, TVI_ROOT, text, true); }

// Adds the child as the last one and then marks the parent as having children, so that a parent
// which was itself added as a child gets its expand button.
HTREEITEM NQ_TreeView_AddChild(HWND hwnd, HTREEITEM parent, const std::wstring& text) {
    if (!hwnd || !parent)
        return NULL;
    HTREEITEM child = NQ_TreeView_Insert(hwnd, parent, text, false);
    TVITEMW item = {};
    item.mask = TVIF_CHILDREN;
    item.hItem = parent;
    item.cChildren = 1;
    SendMessageW(hwnd, TVM_SETITEMW, 0, (LPARAM)&item);
    InvalidateRect(hwnd, NULL, TRUE);
    return child;
}

void NQ_TreeView_DeleteItem(HWND hwnd, HTREEITEM item) { SendMessageW(hwnd, TVM_DELETEITEM, 0, (LPARAM)item); }
// Deleting TVI_ROOT removes every item of the tree.
void NQ_TreeView_Clear(HWND hwnd) { SendMessageW(hwnd, TVM_DELETEITEM, 0, (LPARAM)TVI_ROOT); }
void NQ_TreeView_Expand(HWND hwnd, HTREEITEM item) { SendMessageW(hwnd, TVM_EXPAND, TVE_EXPAND, (LPARAM)item); }
void NQ_TreeView_Collapse(HWND hwnd, HTREEITEM item) { SendMessageW(hwnd, TVM_EXPAND, TVE_COLLAPSE, (LPARAM)item); }

// Texts longer than 1023 characters come back cut; an invalid item gives an empty string.
std::wstring NQ_TreeView_GetItemText(HWND hwnd, HTREEITEM item) {
    wchar_t buffer[1024] = {0};
    TVITEMW entry = {};
    entry.mask = TVIF_TEXT;
    entry.hItem = item;
    entry.pszText = buffer;
    entry.cchTextMax = 1024;
    if (!SendMessageW(hwnd, TVM_GETITEMW, 0, (LPARAM)&entry))
        return std::wstring();
    return buffer;
}

void NQ_TreeView_SetItemText(HWND hwnd, HTREEITEM item, const std::wstring& text) {
    // A writable copy for the structure, cut to the length that NQ_TreeView_GetItemText can read
    // back.
    std::wstring copy = text.substr(0, 1023);
    TVITEMW entry = {};
    entry.mask = TVIF_TEXT;
    entry.hItem = item;
    entry.pszText = &copy[0];
    SendMessageW(hwnd, TVM_SETITEMW, 0, (LPARAM)&entry);
}

HTREEITEM NQ_TreeView_GetSelected(HWND hwnd) { return (HTREEITEM)SendMessageW(hwnd, TVM_GETNEXTITEM, TVGN_CARET, 0); }
void NQ_TreeView_SetSelected(HWND hwnd, HTREEITEM item) { SendMessageW(hwnd, TVM_SELECTITEM, TVGN_CARET, (LPARAM)item); }
HTREEITEM NQ_TreeView_GetParent(HWND hwnd, HTREEITEM item) {
    return (HTREEITEM)SendMessageW(hwnd, TVM_GETNEXTITEM, TVGN_PARENT, (LPARAM)item);
}
// Top-level items have no parent item, so the control answers null for them.
bool NQ_TreeView_IsRoot(HWND hwnd, HTREEITEM item) { return NQ_TreeView_GetParent(hwnd, item) == NULL; }
// NQ_RUNTIME_SECTION: tree-view-check-boxes
// Check states: 0 not ticked, 1 ticked, 2 partly ticked, kept as state images 1, 2 and 3.
std::map<HWND, bool> g_treeViewAutoSyncCheckbox;

void NQ_TreeView_SetAutoSyncCheckbox(HWND hwnd, bool on) { g_treeViewAutoSyncCheckbox[hwnd] = on; }
void NQ_TreeView_SetAutoSyncCheckbox(intptr_t hwnd, bool on) { NQ_TreeView_SetAutoSyncCheckbox((HWND)hwnd, on); }

// A tree view without an entry does not synchronise: ticking an item then leaves its children and
// parents alone.
bool NQ_TreeView_GetAutoSyncCheckbox(HWND hwnd) {
    std::map<HWND, bool>::const_iterator found = g_treeViewAutoSyncCheckbox.find(hwnd);
    return found != g_treeViewAutoSyncCheckbox.end() && found->second;
}
bool NQ_TreeView_GetAutoSyncCheckbox(intptr_t hwnd) { return NQ_TreeView_GetAutoSyncCheckbox((HWND)hwnd); }

intptr_t NQ_TreeView_GetCheckState(HWND hwnd, HTREEITEM item) {
    if (!item)
        return 0;
    // The control keeps the state image number in bits 12 to 15. A state of 0x2000 gives image 2
    // and so check state 1. Image 0 means that no box is shown and counts as not ticked.
    const UINT image = ((UINT)SendMessageW(hwnd, TVM_GETITEMSTATE, (WPARAM)item, TVIS_STATEIMAGEMASK) >> 12) & 0xF;
    return image == 0 ? 0 : (int)image - 1;
}
intptr_t NQ_TreeView_GetCheckState(intptr_t hwnd, intptr_t item) { return NQ_TreeView_GetCheckState((HWND)hwnd, (HTREEITEM)item); }

// Changes this one item only; the overload taking integers also synchronises children and parents.
// State 1 is stored as image 2, that is 0x2000, and the mask keeps other state bits such as
// selection and expansion unchanged.
void NQ_TreeView_SetCheckState(HWND hwnd, HTREEITEM item, int state) {
    if (!item)
        return;
    TVITEMW entry = {};
    entry.mask = TVIF_STATE;
    entry.hItem = item;
    entry.stateMask = TVIS_STATEIMAGEMASK;
    entry.state = INDEXTOSTATEIMAGEMASK(state + 1);
    SendMessageW(hwnd, TVM_SETITEMW, 0, (LPARAM)&entry);
}

// A null parent stands for the tree itself and gives its first top-level item, which lets the
// walks below cover the whole tree.
static HTREEITEM NQ_TreeView_FirstChild(HWND hwnd, HTREEITEM parent) {
    return (HTREEITEM)SendMessageW(hwnd, TVM_GETNEXTITEM, parent ? TVGN_CHILD : TVGN_ROOT, (LPARAM)parent);
}

static HTREEITEM NQ_TreeView_NextSibling(HWND hwnd, HTREEITEM item) {
    return (HTREEITEM)SendMessageW(hwnd, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)item);
}

// Sets all descendants, depth first, but not `parent` itself. A null parent reaches every item.
// The recursion is as deep as the tree.
void NQ_TreeView_SetChildrenCheckState(HWND hwnd, HTREEITEM parent, int state) {
    for (HTREEITEM child = NQ_TreeView_FirstChild(hwnd, parent); child; child = NQ_TreeView_NextSibling(hwnd, child)) {
        NQ_TreeView_SetCheckState(hwnd, child, state);
        NQ_TreeView_SetChildrenCheckState(hwnd, child, state);
    }
}

// A parent is partly ticked when a child is, or when ticked and unticked children are mixed; then
// the same for its own parent, up to the root.
void NQ_TreeView_UpdateParentCheckState(HWND hwnd, HTREEITEM item) {
    // Starts at the item's parent and leaves the item alone, so its own state must be set before
    // this is called.
    for (HTREEITEM parent = NQ_TreeView_GetParent(hwnd, item); parent; parent = NQ_TreeView_GetParent(hwnd, parent)) {
        // Counts the direct children by state; clamping to 0 to 2 keeps an unexpected state image
        // inside the array. States 1, 1, 0 give counts 1, 2, 0 and a partly ticked parent; 1, 1
        // gives a ticked one.
        int counts[3] = {0, 0, 0};
        for (HTREEITEM child = NQ_TreeView_FirstChild(hwnd, parent); child; child = NQ_TreeView_NextSibling(hwnd, child))
            ++counts[std::min(2, std::max(0, (int)NQ_TreeView_GetCheckState(hwnd, child)))];
        const int state = counts[2] > 0 || (counts[1] > 0 && counts[0] > 0) ? 2 : counts[1] > 0 ? 1 : 0;
        // Written before the loop moves up, because the next level counts this parent as one of
        // its children.
        NQ_TreeView_SetCheckState(hwnd, parent, state);
    }
}

// Expects the item itself to have `state` already: the parents are worked out from the states
// stored in the control, not from the argument.
void NQ_TreeView_SyncCheckState(HWND hwnd, HTREEITEM item, int state) {
    if (!NQ_TreeView_GetAutoSyncCheckbox(hwnd))
        return;
    NQ_TreeView_SetChildrenCheckState(hwnd, item, state);
    NQ_TreeView_UpdateParentCheckState(hwnd, item);
}

void NQ_TreeView_SetCheckState(intptr_t hwnd, intptr_t item, int state) {
    // The handle overload called here does not synchronise, so the item is set first and the rest
    // of the tree follows from it.
    NQ_TreeView_SetCheckState((HWND)hwnd, (HTREEITEM)item, state);
    NQ_TreeView_SyncCheckState((HWND)hwnd, (HTREEITEM)item, state);
}

// Appends to `result` without clearing it, each item before its descendants. Partly ticked items
// are left out, but the walk still goes into them and finds the ticked ones below.
void NQ_TreeView_CollectCheckedItems(HWND hwnd, HTREEITEM parent, std::vector<intptr_t>& result) {
    for (HTREEITEM child = NQ_TreeView_FirstChild(hwnd, parent); child; child = NQ_TreeView_NextSibling(hwnd, child)) {
        if (NQ_TreeView_GetCheckState(hwnd, child) == 1)
            result.push_back((intptr_t)child);
        NQ_TreeView_CollectCheckedItems(hwnd, child, result);
    }
}

// The item handles are returned as integers, the form that the overloads with integer parameters
// accept.
std::vector<NQ_Any> NQ_TreeView_GetAllChecked(HWND hwnd) {
    std::vector<intptr_t> items;
    NQ_TreeView_CollectCheckedItems(hwnd, NULL, items);
    std::vector<NQ_Any> result;
    for (intptr_t item : items)
        result.push_back(NQ_Any((long long)item));
    return result;
}
std::vector<NQ_Any> NQ_TreeView_GetAllChecked(intptr_t hwnd) { return NQ_TreeView_GetAllChecked((HWND)hwnd); }

// Works whether or not synchronising is on and does not touch the parents of `parent`. With a null
// parent all items get the same state, so no parent needs to be worked out afterwards.
void NQ_TreeView_SetAllCheckState(HWND hwnd, HTREEITEM parent, int state) { NQ_TreeView_SetChildrenCheckState(hwnd, parent, state); }

void NQ_TreeView_CheckAll(HWND hwnd) { NQ_TreeView_SetAllCheckState(hwnd, NULL, 1); }
void NQ_TreeView_CheckAll(intptr_t hwnd) { NQ_TreeView_CheckAll((HWND)hwnd); }
void NQ_TreeView_UncheckAll(HWND hwnd) { NQ_TreeView_SetAllCheckState(hwnd, NULL, 0); }
void NQ_TreeView_UncheckAll(intptr_t hwnd) { NQ_TreeView_UncheckAll((HWND)hwnd); }
