// Text in controls of generated programs: setting and appending text on every kind of control,
// loading text and RTF files, and the rich edit's line navigation, line highlight and search,
// with the dispatchers that send each call to the virtual text box or to the rich edit. A program
// without rich edit and virtual text box gets stubs of the rich edit functions, so that the
// dispatchers still compile. The program writer pastes each section below a
// "NQ_RUNTIME_SECTION" line into its place in the generated program; these comments are not
// pasted.
// NQ_RUNTIME_SECTION: set-text
bool NQ_IsRichEdit(HWND hwnd) {
    wchar_t className[64] = {0};
    GetClassNameW(hwnd, className, 64);
    return wcsstr(className, L"RICHEDIT") || wcsstr(className, L"RichEdit") || wcsstr(className, L"Msftedit");
}

// Text fed to EM_STREAMIN from memory.
struct NQ_StreamData {
    const wchar_t* text;
    size_t len;
    size_t pos;
};

DWORD CALLBACK NQ_StreamCallback(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* pcb) {
    NQ_StreamData* data = (NQ_StreamData*)cookie;
    const size_t wanted = (size_t)std::max<LONG>(cb, 0) / sizeof(wchar_t);
    const size_t count = std::min(wanted, data->len - data->pos);
    memcpy(buffer, data->text + data->pos, count * sizeof(wchar_t));
    data->pos += count;
    *pcb = (LONG)(count * sizeof(wchar_t));
    return 0;
}

// Streams UTF-16 text into a rich edit, replacing its content or, with SFF_SELECTION in `flags`,
// the selection; redraw, undo and change notifications are off meanwhile. False when the stream
// reports an error.
static bool NQ_StreamTextIn(HWND hwnd, const std::wstring& text, WPARAM flags) {
    SendMessageW(hwnd, WM_SETREDRAW, FALSE, 0);
    SendMessageW(hwnd, EM_SETUNDOLIMIT, 0, 0);
    const LRESULT mask = SendMessageW(hwnd, EM_GETEVENTMASK, 0, 0);
    SendMessageW(hwnd, EM_SETEVENTMASK, 0, 0);
    NQ_StreamData data = {text.c_str(), text.size(), 0};
    EDITSTREAM stream = {};
    stream.dwCookie = (DWORD_PTR)&data;
    stream.pfnCallback = NQ_StreamCallback;
    SendMessageW(hwnd, EM_STREAMIN, SF_TEXT | SF_UNICODE | flags, (LPARAM)&stream);
    SendMessageW(hwnd, EM_SETEVENTMASK, 0, mask);
    SendMessageW(hwnd, EM_SETUNDOLIMIT, 100, 0);
    SendMessageW(hwnd, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hwnd, NULL, TRUE);
    return stream.dwError == 0;
}

void NQ_SetTextFast(HWND hwnd, const std::wstring& text) {
    if (NQ_IsVirtualTextBox(hwnd))
        NQ_VTB_SetText(hwnd, text);
    else if (text.empty() || !NQ_IsRichEdit(hwnd))
        SetWindowTextW(hwnd, text.c_str());
    else
        NQ_StreamTextIn(hwnd, text, 0);
}

// The colour a transparent static control shows behind its text: its own, else a solid class
// brush of its parent, else the dialog colour.
static COLORREF NQ_StaticBackground(HWND hwnd) {
    const COLORREF own = (COLORREF)(uintptr_t)GetPropW(hwnd, L"NQ_BgColor");
    if (own != 0 && own != CLR_INVALID)
        return own;
    HBRUSH brush = (HBRUSH)GetClassLongPtrW(GetParent(hwnd), GCLP_HBRBACKGROUND);
    LOGBRUSH info = {};
    if (brush && brush != (HBRUSH)(COLOR_BTNFACE + 1) && GetObjectW(brush, sizeof(info), &info) && info.lbStyle == BS_SOLID)
        return info.lbColor;
    return GetSysColor(COLOR_BTNFACE);
}

void NQ_SetText(HWND hwnd, const std::wstring& text) {
    if (NQ_IsVirtualTextBox(hwnd)) {
        NQ_VTB_SetText(hwnd, text);
        return;
    }
    wchar_t className[64] = {0};
    GetClassNameW(hwnd, className, 64);
    // The owner-drawn label paints its window text itself.
    if (wcscmp(className, L"NQ_OwnerDrawLabel") == 0) {
        SendMessageW(hwnd, WM_SETTEXT, 0, (LPARAM)text.c_str());
        InvalidateRect(hwnd, NULL, TRUE);
        UpdateWindow(hwnd);
        return;
    }
    if (wcsstr(className, L"STATIC") || wcsstr(className, L"Static")) {
        const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
        if (!(style & SS_NOPREFIX))
            SetWindowLongPtrW(hwnd, GWL_STYLE, style | SS_NOPREFIX);
        // A transparent label would keep the old text under the new one.
        SendMessageW(hwnd, WM_SETTEXT, 0, (LPARAM)L"");
        HDC dc = GetDC(hwnd);
        RECT client;
        GetClientRect(hwnd, &client);
        HBRUSH brush = CreateSolidBrush(NQ_StaticBackground(hwnd));
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        SendMessageW(hwnd, WM_ERASEBKGND, (WPARAM)dc, 0);
        ReleaseDC(hwnd, dc);
        RedrawWindow(hwnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        SendMessageW(hwnd, WM_SETTEXT, 0, (LPARAM)text.c_str());
        RedrawWindow(hwnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    } else {
        SetWindowTextW(hwnd, text.c_str());
    }
    InvalidateRect(hwnd, NULL, TRUE);
    UpdateWindow(hwnd);
}

// Literals and whole numbers of every width would otherwise find two forms equally good.
void NQ_SetText(HWND hwnd, const wchar_t* text) { NQ_SetText(hwnd, std::wstring(text ? text : L"")); }
void NQ_SetText(HWND hwnd, int value) { NQ_SetText(hwnd, NQ_FormatNumber(L"%d", value)); }
void NQ_SetText(HWND hwnd, long long value) { NQ_SetText(hwnd, NQ_FormatNumber(L"%lld", value)); }
void NQ_SetText(HWND hwnd, double value) { NQ_SetText(hwnd, NQ_FormatNumber(L"%.15g", value)); }
void NQ_SetText(HWND hwnd, const NQ_Any& value) { NQ_SetText(hwnd, value.toStr()); }

void NQ_AppendText(HWND hwnd, const std::wstring& text) {
    if (NQ_IsVirtualTextBox(hwnd)) {
        NQ_VTB_AppendText(hwnd, text);
        return;
    }
    if (text.empty())
        return;
    if (GetWindowTextLengthW(hwnd) == 0) {
        NQ_SetTextFast(hwnd, text);
        return;
    }
    const int end = GetWindowTextLengthW(hwnd);
    // Large appends to a rich edit are streamed into the selection at the end.
    if (NQ_IsRichEdit(hwnd) && text.size() > 32768) {
        SendMessageW(hwnd, EM_SETSEL, end, end);
        NQ_StreamTextIn(hwnd, text, SFF_SELECTION);
    } else {
        SendMessageW(hwnd, WM_SETREDRAW, FALSE, 0);
        SendMessageW(hwnd, EM_SETUNDOLIMIT, 0, 0);
        const LRESULT mask = SendMessageW(hwnd, EM_GETEVENTMASK, 0, 0);
        SendMessageW(hwnd, EM_SETEVENTMASK, 0, 0);
        SendMessageW(hwnd, EM_SETSEL, end, end);
        SendMessageW(hwnd, EM_REPLACESEL, FALSE, (LPARAM)text.c_str());
        SendMessageW(hwnd, EM_SETEVENTMASK, 0, mask);
        SendMessageW(hwnd, EM_SETUNDOLIMIT, 100, 0);
        SendMessageW(hwnd, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(hwnd, NULL, TRUE);
    }
    SendMessageW(hwnd, EM_SCROLLCARET, 0, 0);
}

void NQ_AppendText(HWND hwnd, const wchar_t* text) { NQ_AppendText(hwnd, std::wstring(text ? text : L"")); }
void NQ_AppendText(HWND hwnd, const NQ_Any& value) { NQ_AppendText(hwnd, value.toStr()); }

std::wstring NQ_NormalizePath(const std::wstring& path) {
    std::wstring result(path);
    std::replace(result.begin(), result.end(), L'/', L'\\');
    return result;
}

// NQ_RUNTIME_SECTION: file-loading
// Defined with the file functions further on.
static std::wstring NQ_DecodeFileBytes(const unsigned char* bytes, size_t size, int encoding, bool autoDetect);
static std::wstring NQ_ShapeLineEnds(const std::wstring& text, bool preserveFormat);

// The whole file; false when it cannot be opened, sized or read, or is larger than 500 MiB.
static bool NQ_ReadFileBytes(const std::wstring& path, std::string* bytes) {
    HANDLE file = CreateFileW(NQ_NormalizePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    bool read = GetFileSizeEx(file, &size) && size.QuadPart <= 500LL * 1024 * 1024;
    if (read) {
        bytes->assign((size_t)size.QuadPart, '\0');
        for (size_t done = 0; read && done < bytes->size();) {
            DWORD count = 0;
            const DWORD chunk = (DWORD)std::min<size_t>(bytes->size() - done, 64 * 1024 * 1024);
            read = ReadFile(file, &(*bytes)[done], chunk, &count, NULL) && count > 0;
            done += count;
        }
    }
    CloseHandle(file);
    return read;
}

// UTF-16 without a byte-order mark: text files in a byte encoding hold no zero bytes, UTF-16 text
// with Latin letters, digits or blanks does. The side that holds more zeros is the high byte.
static int NQ_UnmarkedUtf16(const std::string& bytes) {
    const size_t sample = std::min(bytes.size(), (size_t)4096) & ~(size_t)1;
    size_t evenZeros = 0, oddZeros = 0;
    for (size_t i = 0; i < sample; ++i) {
        if (bytes[i] == '\0')
            ++(i % 2 ? oddZeros : evenZeros);
    }
    if (bytes.size() % 2 != 0 || evenZeros + oddZeros == 0)
        return 0;
    return oddZeros >= evenZeros ? 1200 : 1201;
}

// The text of a file's bytes: 65001 UTF-8, 936 GBK, 0 detected (byte-order marks, unmarked
// UTF-16, well-formed UTF-8, else GBK). False when bytes give no text in any of them.
static bool NQ_DecodeLoadedText(const std::string& bytes, int encoding, std::wstring* text) {
    const unsigned char* data = (const unsigned char*)bytes.data();
    if (encoding == 0) {
        const int utf16 = NQ_UnmarkedUtf16(bytes);
        const bool marked = bytes.size() >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF));
        *text = utf16 && !marked ? NQ_DecodeFileBytes(data, bytes.size(), utf16, false)
                                 : NQ_DecodeFileBytes(data, bytes.size(), -1, true);
        if (text->empty())
            *text = NQ_DecodeFileBytes(data, bytes.size(), 936, false);
    } else {
        *text = NQ_DecodeFileBytes(data, bytes.size(), encoding, false);
        if (!text->empty() && (*text)[0] == 0xFEFF)
            text->erase(0, 1);
    }
    while (!text->empty() && text->back() == L'\0')
        text->pop_back();
    return bytes.empty() || !text->empty();
}

// The control keeps its text when the file cannot be read or decoded.
bool NQ_LoadFile(HWND hwnd, const std::wstring& path, int encoding = 0) {
    if (path.empty() || !IsWindow(hwnd))
        return false;
    std::string bytes;
    std::wstring text;
    if (!NQ_ReadFileBytes(path, &bytes) || !NQ_DecodeLoadedText(bytes, encoding, &text))
        return false;
    if (NQ_IsVirtualTextBox(hwnd)) {
        NQ_VTB_SetText(hwnd, text);
        return true;
    }
    bool loaded = true;
    if (NQ_IsRichEdit(hwnd) && !text.empty())
        loaded = NQ_StreamTextIn(hwnd, text, 0);
    else
        SetWindowTextW(hwnd, NQ_ShapeLineEnds(text, true).c_str()); // an edit breaks lines only at CR LF
    SendMessageW(hwnd, EM_SETSEL, 0, 0);
    SendMessageW(hwnd, EM_SCROLLCARET, 0, 0);
    return loaded;
}

DWORD CALLBACK NQ_BytesStreamCallback(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* pcb) {
    std::pair<const std::string*, size_t>* source = (std::pair<const std::string*, size_t>*)cookie;
    const size_t count = std::min((size_t)std::max<LONG>(cb, 0), source->first->size() - source->second);
    memcpy(buffer, source->first->data() + source->second, count);
    source->second += count;
    *pcb = (LONG)count;
    return 0;
}

// RTF reaches only a rich edit; the control keeps its text when the file cannot be read.
bool NQ_LoadRTF(HWND hwnd, const std::wstring& path) {
    std::string bytes;
    if (path.empty() || !NQ_IsRichEdit(hwnd) || !NQ_ReadFileBytes(path, &bytes))
        return false;
    std::pair<const std::string*, size_t> source(&bytes, 0);
    EDITSTREAM stream = {};
    stream.dwCookie = (DWORD_PTR)&source;
    stream.pfnCallback = NQ_BytesStreamCallback;
    SendMessageW(hwnd, EM_STREAMIN, SF_RTF, (LPARAM)&stream);
    return stream.dwError == 0;
}

void NQ_ScrollToBottom(HWND hwnd) {
    if (NQ_IsVirtualTextBox(hwnd)) {
        NQ_VTB_ScrollToBottom(hwnd);
        return;
    }
    const int end = GetWindowTextLengthW(hwnd);
    SendMessageW(hwnd, EM_SETSEL, end, end);
    SendMessageW(hwnd, EM_SCROLLCARET, 0, 0);
}

void NQ_ScrollToTop(HWND hwnd) {
    if (NQ_IsVirtualTextBox(hwnd)) {
        NQ_VTB_ScrollToTop(hwnd);
        return;
    }
    SendMessageW(hwnd, EM_SETSEL, 0, 0);
    SendMessageW(hwnd, EM_SCROLLCARET, 0, 0);
}

// NQ_RUNTIME_SECTION: rich-edit-stubs
// No rich edit and no virtual text box in this program.
intptr_t NQ_RE_GetLineCount(HWND) { return 0; }
intptr_t NQ_RE_LineIndex(HWND, int) { return 0; }
void NQ_RE_GotoLine(HWND, int) {}
void NQ_RE_HighlightLine(HWND, int, COLORREF = RGB(255, 255, 200)) {}
void NQ_RE_ClearHighlight(HWND) {}
intptr_t NQ_RE_Find(HWND, const std::wstring&, bool = false) { return -1; }
bool NQ_RE_FindNext(HWND, const std::wstring&, bool = false) { return false; }

// NQ_RUNTIME_SECTION: rich-edit
// The highlighted line of a rich edit, 1-based, -1 for none.
struct RichEditLineData {
    int highlightLine;
    COLORREF highlightColor;
    WNDPROC oldProc;
};

std::map<HWND, RichEditLineData*> g_richEditData;

intptr_t NQ_RE_GetLineCount(HWND hwnd) { return (int)SendMessageW(hwnd, EM_GETLINECOUNT, 0, 0); }

intptr_t NQ_RE_LineIndex(HWND hwnd, int line) { return (int)SendMessageW(hwnd, EM_LINEINDEX, (WPARAM)line, 0); }

void NQ_RE_GotoLine(HWND hwnd, int line) {
    line = std::max(1, std::min(line, (int)NQ_RE_GetLineCount(hwnd)));
    const int start = NQ_RE_LineIndex(hwnd, line - 1);
    SendMessageW(hwnd, EM_SETSEL, start, start);
    RECT client;
    GetClientRect(hwnd, &client);
    const int page = (client.bottom - client.top) / 20;
    const int first = (int)SendMessageW(hwnd, EM_GETFIRSTVISIBLELINE, 0, 0);
    SendMessageW(hwnd, EM_LINESCROLL, 0, std::max(0, line - 1 - page / 2) - first);
}

// Sets the background of one line's characters; the selection is kept.
static void NQ_RE_SetLineBackground(HWND hwnd, int line, COLORREF color, bool automatic) {
    if (line < 1 || line > NQ_RE_GetLineCount(hwnd))
        return;
    CHARRANGE kept;
    SendMessageW(hwnd, EM_EXGETSEL, 0, (LPARAM)&kept);
    const int start = NQ_RE_LineIndex(hwnd, line - 1);
    const int length = (int)SendMessageW(hwnd, EM_LINELENGTH, (WPARAM)start, 0);
    CHARRANGE range = {start, start + length};
    SendMessageW(hwnd, EM_EXSETSEL, 0, (LPARAM)&range);
    CHARFORMAT2W format = {};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_BACKCOLOR;
    format.dwEffects = automatic ? CFE_AUTOBACKCOLOR : 0;
    format.crBackColor = color;
    SendMessageW(hwnd, EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&format);
    SendMessageW(hwnd, EM_EXSETSEL, 0, (LPARAM)&kept);
}

void NQ_RE_ClearHighlight(HWND hwnd) {
    std::map<HWND, RichEditLineData*>::iterator it = g_richEditData.find(hwnd);
    if (it == g_richEditData.end())
        return;
    NQ_RE_SetLineBackground(hwnd, it->second->highlightLine, 0, true);
    it->second->highlightLine = -1;
}

// One highlighted line at a time; the caret goes to its start.
void NQ_RE_HighlightLine(HWND hwnd, int line, COLORREF bgColor = RGB(255, 255, 200)) {
    NQ_RE_ClearHighlight(hwnd);
    RichEditLineData*& data = g_richEditData[hwnd];
    if (!data)
        data = new RichEditLineData{-1, bgColor, NULL};
    data->highlightLine = line;
    data->highlightColor = bgColor;
    if (line < 1 || line > NQ_RE_GetLineCount(hwnd))
        return;
    NQ_RE_SetLineBackground(hwnd, line, bgColor, false);
    const int start = NQ_RE_LineIndex(hwnd, line - 1);
    SendMessageW(hwnd, EM_SETSEL, start, start);
}

static bool NQ_RE_Search(HWND hwnd, const std::wstring& text, bool caseSensitive, LONG from, LONG to, CHARRANGE* found) {
    FINDTEXTEXW find = {};
    find.chrg.cpMin = from;
    find.chrg.cpMax = to;
    find.lpstrText = text.c_str();
    const WPARAM flags = FR_DOWN | (caseSensitive ? FR_MATCHCASE : 0);
    if (SendMessageW(hwnd, EM_FINDTEXTEXW, flags, (LPARAM)&find) < 0)
        return false;
    *found = find.chrgText;
    return true;
}

static void NQ_RE_ShowMatch(HWND hwnd, const CHARRANGE& match) {
    CHARRANGE range = match;
    SendMessageW(hwnd, EM_EXSETSEL, 0, (LPARAM)&range);
    SendMessageW(hwnd, EM_SCROLLCARET, 0, 0);
}

// The number of matches; the first is selected.
intptr_t NQ_RE_Find(HWND hwnd, const std::wstring& text, bool caseSensitive = false) {
    if (text.empty())
        return 0;
    int count = 0;
    CHARRANGE first = {0, 0};
    CHARRANGE match = {0, 0};
    for (LONG from = 0; NQ_RE_Search(hwnd, text, caseSensitive, from, -1, &match) && match.cpMax > from; from = match.cpMax) {
        if (count++ == 0)
            first = match;
    }
    if (count > 0)
        NQ_RE_ShowMatch(hwnd, first);
    return count;
}

// From the end of the selection on, then from the start up to the selection.
bool NQ_RE_FindNext(HWND hwnd, const std::wstring& text, bool caseSensitive = false) {
    if (text.empty())
        return false;
    CHARRANGE selection;
    SendMessageW(hwnd, EM_EXGETSEL, 0, (LPARAM)&selection);
    CHARRANGE match;
    if (!NQ_RE_Search(hwnd, text, caseSensitive, selection.cpMax, -1, &match)
        && !NQ_RE_Search(hwnd, text, caseSensitive, 0, selection.cpMin, &match))
        return false;
    NQ_RE_ShowMatch(hwnd, match);
    return true;
}

// NQ_RUNTIME_SECTION: text-navigation
// The last text searched for in each control that is no virtual text box.
std::map<HWND, std::wstring> g_richEditSearchText;

void NQ_GotoLine(HWND hwnd, int line) {
    if (NQ_IsVirtualTextBox(hwnd))
        NQ_VTB_GotoLine(hwnd, line);
    else
        NQ_RE_GotoLine(hwnd, line);
}

// Line 0 or less clears the highlight of a rich edit.
void NQ_HighlightLine(HWND hwnd, int line, COLORREF color = RGB(255, 255, 200)) {
    if (NQ_IsVirtualTextBox(hwnd))
        NQ_VTB_HighlightLine(hwnd, line);
    else if (line > 0)
        NQ_RE_HighlightLine(hwnd, line, color);
    else
        NQ_RE_ClearHighlight(hwnd);
}

void NQ_ClearHighlight(HWND hwnd) {
    if (NQ_IsVirtualTextBox(hwnd))
        NQ_VTB_HighlightLine(hwnd, 0);
    else
        NQ_RE_ClearHighlight(hwnd);
}

intptr_t NQ_Find(HWND hwnd, const std::wstring& text, bool caseSensitive = false) {
    if (NQ_IsVirtualTextBox(hwnd))
        return NQ_VTB_Find(hwnd, text, caseSensitive);
    g_richEditSearchText[hwnd] = text;
    return NQ_RE_Find(hwnd, text, caseSensitive);
}

bool NQ_FindNext(HWND hwnd) {
    if (NQ_IsVirtualTextBox(hwnd))
        return NQ_VTB_FindNext(hwnd);
    std::map<HWND, std::wstring>::iterator it = g_richEditSearchText.find(hwnd);
    return it != g_richEditSearchText.end() && NQ_RE_FindNext(hwnd, it->second, false);
}

// Controls other than the virtual text box search forward only.
bool NQ_FindPrev(HWND hwnd) { return NQ_IsVirtualTextBox(hwnd) ? NQ_VTB_FindPrev(hwnd) : NQ_FindNext(hwnd); }

intptr_t NQ_GetLineCount(HWND hwnd) {
    return NQ_IsVirtualTextBox(hwnd) ? NQ_VTB_GetLineCount(hwnd) : (int)SendMessageW(hwnd, EM_GETLINECOUNT, 0, 0);
}
