// Memory blocks, the clipboard, byte arrays, files as raw bytes and the program's error log.
//
// Narvo code never holds a memory address: runtime code that hands it a block registers the block
// and gives out a handle, a number of this table. A handle the table does not know is refused, so
// a wrong number is never read, written or freed.
//
// The program writer pastes each section below a "NQ_RUNTIME_SECTION" line into its place in the
// program (the memory blocks with the foundation, before the library modules, which register their
// blocks in it); this comment is not pasted.
// NQ_RUNTIME_SECTION: memory-blocks

#include <mutex>

struct NQ_MemoryBlock {
    void* data;
    size_t size;
    void (*release)(void*);
};

static std::mutex& NQ_MemoryBlockLock() {
    static std::mutex lock;
    return lock;
}

static std::map<intptr_t, NQ_MemoryBlock>& NQ_MemoryBlocks() {
    static std::map<intptr_t, NQ_MemoryBlock> blocks;
    return blocks;
}

// Registers a block of `size` bytes that Narvo code may name, and returns its handle (never 0; 0
// for no block). `release` frees the block when it is taken over or released; code that allocated
// it with malloc passes free. The http module's byte request returns such a handle, which
// NQ_ByteArrayFromMemory takes over.
intptr_t NQ_RegisterMemoryBlock(void* data, size_t size, void (*release)(void*) = free) {
    if (data == NULL)
        return 0;
    std::lock_guard<std::mutex> guard(NQ_MemoryBlockLock());
    static intptr_t lastHandle = 0;
    const intptr_t handle = ++lastHandle;
    NQ_MemoryBlocks()[handle] = NQ_MemoryBlock{data, size, release};
    return handle;
}

// A copy of the record of a live block, which `take` removes from the table (the caller owns the
// block then); false for an unknown handle.
static bool NQ_LookUpMemoryBlock(intptr_t handle, NQ_MemoryBlock* block, bool take) {
    std::lock_guard<std::mutex> guard(NQ_MemoryBlockLock());
    const auto it = NQ_MemoryBlocks().find(handle);
    if (it == NQ_MemoryBlocks().end())
        return false;
    *block = it->second;
    if (take)
        NQ_MemoryBlocks().erase(it);
    return true;
}

// Frees a registered block; false for an unknown handle.
bool NQ_ReleaseMemoryBlock(intptr_t handle) {
    NQ_MemoryBlock block;
    if (!NQ_LookUpMemoryBlock(handle, &block, true))
        return false;
    if (block.release)
        block.release(block.data);
    return true;
}

// NQ_RUNTIME_SECTION: clipboard

std::wstring NQ_GetClipboardText() { return NQ_GetClipboard(); }

bool NQ_SetClipboardText(const std::wstring& text) { return NQ_SetClipboard(text); }

// Another program may hold the clipboard for a moment: eight tries, 25 ms apart.
static bool NQ_OpenClipboardPatiently() {
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (OpenClipboard(NULL))
            return true;
        Sleep(25);
    }
    return false;
}

bool NQ_ClearClipboard() {
    if (!NQ_OpenClipboardPatiently())
        return false;
    const bool ok = EmptyClipboard() != 0;
    CloseClipboard();
    return ok;
}

bool NQ_ClipboardHasText() {
    return IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(CF_TEXT);
}

bool NQ_ClipboardHasImage() {
    return IsClipboardFormatAvailable(CF_BITMAP) || IsClipboardFormatAvailable(CF_DIB);
}

bool NQ_ClipboardHasFiles() { return IsClipboardFormatAvailable(CF_HDROP) != 0; }

NQ_Array NQ_GetClipboardFiles() {
    NQ_Array files;
    if (!IsClipboardFormatAvailable(CF_HDROP) || !OpenClipboard(NULL))
        return files;
    HDROP drop = (HDROP)GetClipboardData(CF_HDROP);
    if (drop) {
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, NULL, 0);
        for (UINT i = 0; i < count; ++i) {
            wchar_t path[MAX_PATH] = {0};
            if (DragQueryFileW(drop, i, path, MAX_PATH))
                files.push_back(NQ_Any(std::wstring(path)));
        }
    }
    CloseClipboard();
    return files;
}

// Places `memory` on the emptied clipboard as `format`; frees it when that fails.
static bool NQ_PlaceOnClipboard(UINT format, HGLOBAL memory, bool empty) {
    if (memory == NULL)
        return false;
    if (!NQ_OpenClipboardPatiently()) {
        GlobalFree(memory);
        return false;
    }
    if (empty)
        EmptyClipboard();
    const bool ok = SetClipboardData(format, memory) != NULL;
    if (!ok)
        GlobalFree(memory);
    CloseClipboard();
    return ok;
}

// A movable block holding the bytes.
static HGLOBAL NQ_GlobalCopy(const void* bytes, size_t size) {
    HGLOBAL memory = GlobalAlloc(GHND, size);
    void* locked = memory ? GlobalLock(memory) : NULL;
    if (!locked) {
        if (memory)
            GlobalFree(memory);
        return NULL;
    }
    memcpy(locked, bytes, size);
    GlobalUnlock(memory);
    return memory;
}

// The non-empty texts of the array as a CF_HDROP list.
bool NQ_SetClipboardFiles(const NQ_Array& fa) {
    std::wstring list;
    for (const NQ_Any& value : fa) {
        if (value.type == NQ_Any::TypeString && !value.strVal.empty())
            list += value.strVal + L'\0';
    }
    if (list.empty())
        return false;
    list += L'\0';
    std::vector<unsigned char> block(sizeof(DROPFILES) + list.size() * sizeof(wchar_t), 0);
    DROPFILES* header = (DROPFILES*)&block[0];
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    memcpy(&block[sizeof(DROPFILES)], list.data(), list.size() * sizeof(wchar_t));
    return NQ_PlaceOnClipboard(CF_HDROP, NQ_GlobalCopy(&block[0], block.size()), true);
}

static UINT NQ_HtmlClipboardFormat() {
    static const UINT format = RegisterClipboardFormatW(L"HTML Format");
    return format;
}

std::wstring NQ_GetClipboardHTML() {
    const UINT format = NQ_HtmlClipboardFormat();
    if (!IsClipboardFormatAvailable(format) || !OpenClipboard(NULL))
        return std::wstring();
    std::wstring text;
    HANDLE data = GetClipboardData(format);
    const char* locked = data ? (const char*)GlobalLock(data) : NULL;
    if (locked) {
        const size_t size = GlobalSize(data);
        text = NQ_DecodeBytes(locked, strnlen(locked, size), CP_UTF8);
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// The fragment wrapped in a document, behind the header with the byte offsets of both.
bool NQ_SetClipboardHTML(const std::wstring& html, const std::wstring& plainText = L"") {
    std::string fragment;
    if (!NQ_EncodeText(html, CP_UTF8, false, &fragment))
        return false;
    const std::string before = "<html><head><meta charset=\"UTF-8\"></head><body><div><!--StartFragment-->";
    const std::string after = "<!--EndFragment--></div></body></html>";
    const char* headerFormat = "Version:0.9\r\nStartHTML:%010d\r\nEndHTML:%010d\r\nStartFragment:%010d\r\nEndFragment:%010d\r\n";
    char header[160];
    const int headerLength = snprintf(header, sizeof header, headerFormat, 0, 0, 0, 0);
    const int startFragment = headerLength + (int)before.size();
    const int endFragment = startFragment + (int)fragment.size();
    const int endHtml = endFragment + (int)after.size();
    snprintf(header, sizeof header, headerFormat, headerLength, endHtml, startFragment, endFragment);
    const std::string document = header + before + fragment + after;
    if (!NQ_PlaceOnClipboard(NQ_HtmlClipboardFormat(), NQ_GlobalCopy(document.c_str(), document.size() + 1), true))
        return false;
    if (plainText.empty())
        return true;
    return NQ_PlaceOnClipboard(CF_UNICODETEXT,
                               NQ_GlobalCopy(plainText.c_str(), (plainText.size() + 1) * sizeof(wchar_t)), false);
}

// The clipboard's bitmap as a new temporary .bmp file; empty when there is none.
std::wstring NQ_GetClipboardImage() {
    if (!IsClipboardFormatAvailable(CF_BITMAP) || !OpenClipboard(NULL))
        return std::wstring();
    std::wstring result;
    HBITMAP bitmap = (HBITMAP)GetClipboardData(CF_BITMAP);
    BITMAP info;
    if (bitmap && GetObjectW(bitmap, sizeof info, &info)) {
        WORD bits = (WORD)(info.bmPlanes * info.bmBitsPixel);
        bits = bits <= 1 ? 1 : bits <= 4 ? 4 : bits <= 8 ? 8 : bits <= 24 ? 24 : 32;
        const DWORD colours = bits <= 8 ? (1u << bits) : 0;
        std::vector<unsigned char> head(sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD), 0);
        BITMAPINFOHEADER* bih = (BITMAPINFOHEADER*)&head[0];
        bih->biSize = sizeof(BITMAPINFOHEADER);
        bih->biWidth = info.bmWidth;
        bih->biHeight = info.bmHeight;
        bih->biPlanes = 1;
        bih->biBitCount = bits;
        bih->biCompression = BI_RGB;
        const DWORD stride = (DWORD)(((info.bmWidth * bits + 31) / 32) * 4);
        bih->biSizeImage = stride * (DWORD)std::abs(info.bmHeight);
        bih->biClrUsed = colours;
        std::vector<unsigned char> pixels(bih->biSizeImage);
        HDC dc = GetDC(NULL);
        const int lines = pixels.empty() ? 0
            : GetDIBits(dc, bitmap, 0, (UINT)std::abs(info.bmHeight), &pixels[0], (BITMAPINFO*)bih, DIB_RGB_COLORS);
        ReleaseDC(NULL, dc);
        wchar_t folder[MAX_PATH];
        wchar_t path[MAX_PATH];
        if (lines > 0 && GetTempPathW(MAX_PATH, folder) && GetTempFileNameW(folder, L"nq_", 0, path)) {
            const std::wstring bmpPath = std::wstring(path) + L".bmp";
            DeleteFileW(path);
            BITMAPFILEHEADER bfh = {};
            bfh.bfType = 0x4D42;
            bfh.bfOffBits = (DWORD)(sizeof bfh + head.size());
            bfh.bfSize = bfh.bfOffBits + (DWORD)pixels.size();
            HANDLE file = CreateFileW(bmpPath.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
            if (file != INVALID_HANDLE_VALUE) {
                DWORD written = 0;
                const bool ok = WriteFile(file, &bfh, sizeof bfh, &written, NULL)
                    && WriteFile(file, &head[0], (DWORD)head.size(), &written, NULL)
                    && WriteFile(file, &pixels[0], (DWORD)pixels.size(), &written, NULL);
                CloseHandle(file);
                if (ok)
                    result = bmpPath;
                else
                    DeleteFileW(bmpPath.c_str());
            }
        }
    }
    CloseClipboard();
    return result;
}

// The clipboard's bitmap saved as a .bmp file at `path` (replacing a file there); false when the
// clipboard has none or the file cannot be written.
bool NQ_SaveClipboardImage(const std::wstring& path) {
    const std::wstring saved = NQ_GetClipboardImage();
    if (saved.empty())
        return false;
    if (MoveFileExW(saved.c_str(), NQ_WindowsPath(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED))
        return true;
    DeleteFileW(saved.c_str());
    return false;
}

// The image as CF_BITMAP and as a packed CF_DIB (header, then the pixels, bottom-up, 32 bits).
bool NQ_SetClipboardImageFromFile(const std::wstring& imagePath) {
    if (imagePath.empty())
        return false;
    NQ_InitGdiPlus();
    HBITMAP bitmap = NULL;
    Gdiplus::Bitmap* image = Gdiplus::Bitmap::FromFile(imagePath.c_str());
    if (image && image->GetLastStatus() == Gdiplus::Ok)
        image->GetHBITMAP(Gdiplus::Color(255, 255, 255, 255), &bitmap);
    delete image;
    if (!bitmap)
        bitmap = (HBITMAP)LoadImageW(NULL, imagePath.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    if (!bitmap)
        return false;
    BITMAP info;
    GetObjectW(bitmap, sizeof info, &info);
    BITMAPINFOHEADER bih = {};
    bih.biSize = sizeof bih;
    bih.biWidth = info.bmWidth;
    bih.biHeight = info.bmHeight;
    bih.biPlanes = 1;
    bih.biBitCount = 32;
    bih.biCompression = BI_RGB;
    bih.biSizeImage = (DWORD)(info.bmWidth * 4 * std::abs(info.bmHeight));
    std::vector<unsigned char> dib(sizeof bih + bih.biSizeImage);
    memcpy(&dib[0], &bih, sizeof bih);
    HDC dc = GetDC(NULL);
    GetDIBits(dc, bitmap, 0, (UINT)std::abs(info.bmHeight), &dib[sizeof bih], (BITMAPINFO*)&dib[0], DIB_RGB_COLORS);
    ReleaseDC(NULL, dc);
    HBITMAP copy = (HBITMAP)CopyImage(bitmap, IMAGE_BITMAP, 0, 0, 0);
    DeleteObject(bitmap);
    HGLOBAL packed = NQ_GlobalCopy(&dib[0], dib.size());
    if (!copy || !packed || !NQ_OpenClipboardPatiently()) {
        if (copy)
            DeleteObject(copy);
        if (packed)
            GlobalFree(packed);
        return false;
    }
    EmptyClipboard();
    const bool placedBitmap = SetClipboardData(CF_BITMAP, copy) != NULL;
    const bool placedDib = SetClipboardData(CF_DIB, packed) != NULL;
    if (!placedBitmap)
        DeleteObject(copy);
    if (!placedDib)
        GlobalFree(packed);
    CloseClipboard();
    return placedBitmap || placedDib;
}

bool NQ_SetClipboardImage(const std::wstring& imagePath) { return NQ_SetClipboardImageFromFile(imagePath); }

// A monitor given by a name alone has no function to call, so it cannot start, and says so.
bool NQ_StartClipboardMonitor(const std::wstring& = L"") { return false; }

// Watching runs on a thread of its own: a message-only window that the system tells of every
// change of the clipboard calls the watcher's function there. One watcher at a time.
static HWND _NQ_ClipboardListenerHwnd = NULL;
static HANDLE _NQ_ClipboardListenerThread = NULL;
static std::function<void()> _NQ_ClipboardListenerCallback;

static LRESULT CALLBACK NQ_ClipboardListenerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLIPBOARDUPDATE:
        if (_NQ_ClipboardListenerCallback)
            _NQ_ClipboardListenerCallback();
        return 0;
    case WM_CLOSE:
        RemoveClipboardFormatListener(hwnd);
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// Signals `started` once the window listens (or could not be made), then runs its messages.
static DWORD WINAPI NQ_ClipboardListenerMain(LPVOID started) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = NQ_ClipboardListenerProc;
    windowClass.hInstance = GetModuleHandleW(NULL);
    windowClass.lpszClassName = L"NQ_ClipboardListener";
    RegisterClassW(&windowClass);
    HWND hwnd = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL,
                                windowClass.hInstance, NULL);
    if (hwnd && !AddClipboardFormatListener(hwnd)) {
        DestroyWindow(hwnd);
        hwnd = NULL;
    }
    _NQ_ClipboardListenerHwnd = hwnd;
    SetEvent((HANDLE)started);
    if (!hwnd)
        return 1;
    MSG message;
    while (GetMessageW(&message, NULL, 0, 0) > 0)
        DispatchMessageW(&message);
    return 0;
}

bool NQ_StopClipboardMonitor() {
    if (_NQ_ClipboardListenerHwnd)
        SendMessageW(_NQ_ClipboardListenerHwnd, WM_CLOSE, 0, 0);
    // Stopped from the watcher's own function, the thread ends when that function returns.
    if (_NQ_ClipboardListenerThread) {
        if (GetThreadId(_NQ_ClipboardListenerThread) != GetCurrentThreadId())
            WaitForSingleObject(_NQ_ClipboardListenerThread, INFINITE);
        CloseHandle(_NQ_ClipboardListenerThread);
    }
    _NQ_ClipboardListenerHwnd = NULL;
    _NQ_ClipboardListenerThread = NULL;
    return true;
}

// Calls `callback` after every change of the clipboard until NQ_StopClipboardMonitor; false when
// watching cannot start.
bool NQ_WatchClipboard(std::function<void()> callback) {
    NQ_StopClipboardMonitor();
    _NQ_ClipboardListenerCallback = callback;
    HANDLE started = CreateEventW(NULL, TRUE, FALSE, NULL);
    if (!started)
        return false;
    HANDLE thread = CreateThread(NULL, 0, NQ_ClipboardListenerMain, started, 0, NULL);
    if (thread)
        WaitForSingleObject(started, INFINITE);
    CloseHandle(started);
    if (!thread)
        return false;
    if (!_NQ_ClipboardListenerHwnd) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        return false;
    }
    _NQ_ClipboardListenerThread = thread;
    return true;
}

// NQ_RUNTIME_SECTION: byte-arrays
#if defined(__has_include)
#if __has_include(<zlib.h>)
#include <zlib.h>
#define NQ_HAVE_ZLIB 1
#pragma comment(lib, "zlib.lib")
#endif
#endif

// Byte indexes are 0-based; where a negative index is allowed it counts from the end.
static size_t NQ_ClampedCount(intptr_t value, size_t limit) {
    return value < 0 ? limit : std::min((size_t)value, limit);
}

NQ_ByteArray NQ_CreateByteArray(intptr_t size, intptr_t fillValue = 0) {
    NQ_ByteArray bytes;
    if (size > 0)
        bytes.data.assign((size_t)size, (unsigned char)(fillValue & 0xFF));
    return bytes;
}

intptr_t NQ_ByteArrayLength(const NQ_ByteArray& bytes) { return (intptr_t)bytes.size(); }
bool NQ_ByteArrayIsEmpty(const NQ_ByteArray& bytes) { return bytes.empty(); }
void NQ_ByteArrayClear(NQ_ByteArray& bytes) { bytes.clear(); }

void NQ_ByteArrayResize(NQ_ByteArray& bytes, intptr_t newSize, intptr_t fillValue = 0) {
    bytes.data.resize(newSize > 0 ? (size_t)newSize : 0, (unsigned char)(fillValue & 0xFF));
}

// The position of an index that may count from the end; false outside the array.
static bool NQ_ByteIndex(const NQ_ByteArray& bytes, intptr_t index, size_t* position) {
    const intptr_t size = (intptr_t)bytes.size();
    const intptr_t resolved = index < 0 ? size + index : index;
    if (resolved < 0 || resolved >= size)
        return false;
    *position = (size_t)resolved;
    return true;
}

intptr_t NQ_ByteArrayGetByte(const NQ_ByteArray& bytes, intptr_t index) {
    size_t position = 0;
    return NQ_ByteIndex(bytes, index, &position) ? bytes[position] : 0;
}

bool NQ_ByteArraySetByte(NQ_ByteArray& bytes, intptr_t index, intptr_t value) {
    size_t position = 0;
    if (!NQ_ByteIndex(bytes, index, &position))
        return false;
    bytes[position] = (unsigned char)(value & 0xFF);
    return true;
}

void NQ_ByteArrayAppendByte(NQ_ByteArray& bytes, intptr_t byteValue, intptr_t count = 1) {
    if (count > 0)
        bytes.data.insert(bytes.data.end(), (size_t)count, (unsigned char)(byteValue & 0xFF));
}

void NQ_ByteArrayAppend(NQ_ByteArray& target, const NQ_ByteArray& source) { target.append(source); }

void NQ_ByteArrayInsert(NQ_ByteArray& target, intptr_t pos, const NQ_ByteArray& source) {
    const size_t at = pos < 0 ? 0 : std::min((size_t)pos, target.size());
    target.data.insert(target.data.begin() + at, source.data.begin(), source.data.end());
}

void NQ_ByteArrayDelete(NQ_ByteArray& bytes, intptr_t start, intptr_t length = -1) {
    if (start < 0 || (size_t)start >= bytes.size())
        return;
    const size_t count = NQ_ClampedCount(length, bytes.size() - (size_t)start);
    bytes.data.erase(bytes.data.begin() + start, bytes.data.begin() + start + count);
}

// Encodings of the byte-array commands: 0 UTF-8, 1 GBK, 2 UTF-16LE, 3 UTF-16BE, 4 ANSI; reading
// also 5, UTF-8 (mark skipped) when well-formed, else GBK. The language's encoding constants are
// code pages (65001, 936, 20936, 1200, 0 is ANSI there), so larger numbers are read as code pages.
// Encodings are the language's constants, which are code pages (0 the program's ANSI page,
// 65001 UTF-8, 936 GBK, ...), and the small numbers 1 GBK, 2 UTF-16LE, 3 UTF-16BE, 4 ANSI and,
// for reading, 5: UTF-8 when well-formed, else GBK.
static std::string NQ_EncodeBytes(const std::wstring& text, intptr_t encoding) {
    std::string bytes;
    switch (encoding) {
    case 0: return NQ_EncodeBytes(text, 4);
    case 1: NQ_EncodeText(text, 936, false, &bytes); break;
    case 2: NQ_EncodeText(text, 1200, false, &bytes); break;
    case 3:
        for (wchar_t c : text) {
            bytes.push_back((char)((c >> 8) & 0xFF));
            bytes.push_back((char)(c & 0xFF));
        }
        break;
    case 4: NQ_EncodeText(text, 0, false, &bytes); break;
    case 1201: return NQ_EncodeBytes(text, 3);
    default: NQ_EncodeText(text, encoding > 5 ? (int)encoding : CP_UTF8, false, &bytes); break;
    }
    return bytes;
}

static std::wstring NQ_DecodeByteText(const unsigned char* bytes, size_t size, intptr_t encoding) {
    switch (encoding) {
    case 0: return NQ_DecodeByteText(bytes, size, 4);
    case 1: return NQ_DecodeBytes((const char*)bytes, size, 936);
    case 2: return NQ_DecodeUtf16(bytes, size, false);
    case 3: return NQ_DecodeUtf16(bytes, size, true);
    case 4: return NQ_DecodeBytes((const char*)bytes, size, CP_ACP);
    case 5:
        if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
            return NQ_DecodeBytes((const char*)bytes + 3, size - 3, CP_UTF8);
        return NQ_DecodeBytes((const char*)bytes, size, NQ_IsWellFormedUtf8(bytes, size) ? CP_UTF8 : 936);
    default: return encoding > 5 ? NQ_DecodeFileBytes(bytes, size, (int)encoding, false) : std::wstring();
    }
}

NQ_ByteArray NQ_TextToByteArray(const std::wstring& text, intptr_t encoding = CP_UTF8) {
    const std::string bytes = NQ_EncodeBytes(text, encoding);
    return NQ_ByteArray((const unsigned char*)bytes.data(), bytes.size());
}

std::wstring NQ_ByteArrayToText(const NQ_ByteArray& bytes, intptr_t encoding = CP_UTF8) {
    return NQ_DecodeByteText(bytes.ptr(), bytes.size(), encoding);
}

NQ_ByteArray NQ_ByteArrayConvertEncoding(const NQ_ByteArray& bytes, intptr_t from, intptr_t to) {
    return NQ_TextToByteArray(NQ_ByteArrayToText(bytes, from), to);
}

// Decodes up to `size` bytes of a registered block; empty for an unknown handle.
std::wstring NQ_ByteArrayToTextFromMemory(intptr_t handle, intptr_t size, intptr_t encoding = 5) {
    NQ_MemoryBlock block;
    if (size <= 0 || !NQ_LookUpMemoryBlock(handle, &block, false))
        return std::wstring();
    return NQ_DecodeByteText((const unsigned char*)block.data, std::min((size_t)size, block.size), encoding);
}

std::wstring NQ_ByteArrayToHex(const NQ_ByteArray& bytes, bool upperCase = true, const std::wstring& separator = L"",
                               intptr_t bytesPerLine = 0) {
    std::wstring text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            text += bytesPerLine > 0 && i % (size_t)bytesPerLine == 0 ? std::wstring(L"\n") : separator;
        text += NQ_HexOf(&bytes[i], 1, upperCase);
    }
    return text;
}

// Pairs of digits; blanks, "-", ":", ",", tabs, line ends and "0x" prefixes are skipped. A lone
// last digit or any other character ends the reading.
NQ_ByteArray NQ_HexToByteArray(const std::wstring& hex) {
    NQ_ByteArray bytes;
    for (size_t i = 0; i < hex.size();) {
        const wchar_t c = hex[i];
        if (c == L' ' || c == L'-' || c == L':' || c == L',' || c == L'\t' || c == L'\r' || c == L'\n') {
            ++i;
            continue;
        }
        if (c == L'0' && i + 1 < hex.size() && (hex[i + 1] == L'x' || hex[i + 1] == L'X')) {
            i += 2;
            continue;
        }
        const int high = NQ_HexDigitValue(c);
        const int low = i + 1 < hex.size() ? NQ_HexDigitValue(hex[i + 1]) : -1;
        if (high < 0 || low < 0)
            break;
        bytes.append((unsigned char)(high * 16 + low));
        i += 2;
    }
    return bytes;
}

NQ_ByteArray NQ_Base64ToByteArray(const std::wstring& text) {
    const std::string bytes = NQ_Base64DecodeBytes(text);
    return NQ_ByteArray((const unsigned char*)bytes.data(), bytes.size());
}

std::wstring NQ_ByteArrayToBase64(const NQ_ByteArray& bytes, bool urlSafe = false) {
    return NQ_Base64EncodeBytes(bytes.ptr(), bytes.size(), urlSafe);
}

static bool NQ_ValidByteCount(intptr_t byteCount) { return byteCount >= 1 && byteCount <= 8; }

// Whether `count` bytes from `pos` lie inside the array.
static bool NQ_RangeFits(const NQ_ByteArray& bytes, intptr_t pos, size_t count) {
    return pos >= 0 && (size_t)pos <= bytes.size() && bytes.size() - (size_t)pos >= count;
}

NQ_ByteArray NQ_IntToByteArray(intptr_t value, intptr_t byteCount = 4, bool bigEndian = false) {
    if (!NQ_ValidByteCount(byteCount))
        return NQ_ByteArray();
    NQ_ByteArray bytes((size_t)byteCount);
    NQ_PutInteger(bytes.ptr(), (unsigned long long)(long long)value, (size_t)byteCount, bigEndian);
    return bytes;
}

NQ_ByteArray NQ_FloatToByteArray(double value, bool doublePrecision = false, bool bigEndian = false) {
    unsigned long long raw = 0;
    if (doublePrecision) {
        memcpy(&raw, &value, 8);
    } else {
        const float single = (float)value;
        unsigned int bits = 0;
        memcpy(&bits, &single, 4);
        raw = bits;
    }
    NQ_ByteArray bytes(doublePrecision ? 8 : 4);
    NQ_PutInteger(bytes.ptr(), raw, bytes.size(), bigEndian);
    return bytes;
}

intptr_t NQ_ByteArrayGetUInt(const NQ_ByteArray& bytes, intptr_t pos, intptr_t byteCount = 4, bool bigEndian = false) {
    if (!NQ_ValidByteCount(byteCount) || !NQ_RangeFits(bytes, pos, (size_t)byteCount))
        return 0;
    return (intptr_t)NQ_GetInteger(bytes.ptr() + pos, (size_t)byteCount, bigEndian);
}

// Signed: the highest bit of the last byte read is the sign.
intptr_t NQ_ByteArrayGetInt(const NQ_ByteArray& bytes, intptr_t pos, intptr_t byteCount = 4, bool bigEndian = false) {
    if (!NQ_ValidByteCount(byteCount) || !NQ_RangeFits(bytes, pos, (size_t)byteCount))
        return 0;
    unsigned long long value = NQ_GetInteger(bytes.ptr() + pos, (size_t)byteCount, bigEndian);
    if (byteCount < 8 && (value >> (8 * byteCount - 1)) & 1)
        value |= ~0ULL << (8 * byteCount);
    return (intptr_t)(long long)value;
}

bool NQ_ByteArraySetInt(NQ_ByteArray& bytes, intptr_t pos, intptr_t value, intptr_t byteCount = 4, bool bigEndian = false) {
    if (!NQ_ValidByteCount(byteCount) || !NQ_RangeFits(bytes, pos, (size_t)byteCount))
        return false;
    NQ_PutInteger(bytes.ptr() + pos, (unsigned long long)(long long)value, (size_t)byteCount, bigEndian);
    return true;
}

double NQ_ByteArrayGetFloat(const NQ_ByteArray& bytes, intptr_t pos, bool doublePrecision = false, bool bigEndian = false) {
    const size_t count = doublePrecision ? 8 : 4;
    if (!NQ_RangeFits(bytes, pos, count))
        return 0;
    const unsigned long long raw = NQ_GetInteger(bytes.ptr() + pos, count, bigEndian);
    if (doublePrecision) {
        double value = 0;
        memcpy(&value, &raw, 8);
        return value;
    }
    const unsigned int bits = (unsigned int)raw;
    float value = 0;
    memcpy(&value, &bits, 4);
    return value;
}

bool NQ_ByteArraySetFloat(NQ_ByteArray& bytes, intptr_t pos, double value, bool doublePrecision = false, bool bigEndian = false) {
    const NQ_ByteArray encoded = NQ_FloatToByteArray(value, doublePrecision, bigEndian);
    if (!NQ_RangeFits(bytes, pos, encoded.size()))
        return false;
    std::copy(encoded.data.begin(), encoded.data.end(), bytes.data.begin() + pos);
    return true;
}

// Eight bytes, little-endian.
NQ_ByteArray NQ_DoubleToByteArray(double value) { return NQ_FloatToByteArray(value, true); }
double NQ_ByteArrayGetDouble(const NQ_ByteArray& bytes, intptr_t pos) { return NQ_ByteArrayGetFloat(bytes, pos, true); }
bool NQ_ByteArraySetDouble(NQ_ByteArray& bytes, intptr_t pos, double value) {
    return NQ_ByteArraySetFloat(bytes, pos, value, true);
}

NQ_ByteArray NQ_ByteArrayMid(const NQ_ByteArray& bytes, intptr_t start, intptr_t length = -1) {
    if (start < 0 || (size_t)start >= bytes.size())
        return NQ_ByteArray();
    const size_t count = NQ_ClampedCount(length, bytes.size() - (size_t)start);
    return NQ_ByteArray(bytes.ptr() + start, count);
}

NQ_ByteArray NQ_ByteArrayLeft(const NQ_ByteArray& bytes, intptr_t length) {
    return NQ_ByteArray(bytes.ptr(), length <= 0 ? 0 : std::min((size_t)length, bytes.size()));
}

NQ_ByteArray NQ_ByteArrayRight(const NQ_ByteArray& bytes, intptr_t length) {
    const size_t count = length <= 0 ? 0 : std::min((size_t)length, bytes.size());
    return NQ_ByteArray(bytes.ptr() + (bytes.size() - count), count);
}

NQ_ByteArray NQ_ByteArrayMerge(const NQ_ByteArray& first, const NQ_ByteArray& second) { return first + second; }
NQ_ByteArray NQ_ByteArrayCopy(const NQ_ByteArray& bytes) { return bytes; }

NQ_ByteArray NQ_ByteArrayReverse(const NQ_ByteArray& bytes) {
    return NQ_ByteArray(std::vector<unsigned char>(bytes.data.rbegin(), bytes.data.rend()));
}

NQ_ByteArray NQ_ByteArrayRepeat(const NQ_ByteArray& bytes, intptr_t count) {
    NQ_ByteArray result;
    for (intptr_t i = 0; i < count; ++i)
        result.append(bytes);
    return result;
}

static unsigned char NQ_FoldAsciiCase(unsigned char byte) {
    return byte >= 'A' && byte <= 'Z' ? (unsigned char)(byte + 32) : byte;
}

intptr_t NQ_ByteArrayCompare(const NQ_ByteArray& b1, const NQ_ByteArray& b2, bool caseSensitive = true) {
    const size_t common = std::min(b1.size(), b2.size());
    for (size_t i = 0; i < common; ++i) {
        const unsigned char x = caseSensitive ? b1[i] : NQ_FoldAsciiCase(b1[i]);
        const unsigned char y = caseSensitive ? b2[i] : NQ_FoldAsciiCase(b2[i]);
        if (x != y)
            return (intptr_t)x - (intptr_t)y;
    }
    return (intptr_t)b1.size() - (intptr_t)b2.size();
}

bool NQ_ByteArrayEquals(const NQ_ByteArray& b1, const NQ_ByteArray& b2) { return b1 == b2; }

// -1, 0 or 1 as the first array sorts before, with or after the second.
intptr_t NQ_ByteArrayOrder(const NQ_ByteArray& b1, const NQ_ByteArray& b2) {
    const intptr_t difference = NQ_ByteArrayCompare(b1, b2);
    return difference < 0 ? -1 : difference > 0 ? 1 : 0;
}

// Whether the pattern is found at `pos`.
static bool NQ_BytesMatchAt(const NQ_ByteArray& bytes, const NQ_ByteArray& pattern, size_t pos) {
    return pos + pattern.size() <= bytes.size() && std::equal(pattern.data.begin(), pattern.data.end(), bytes.data.begin() + pos);
}

intptr_t NQ_ByteArrayFind(const NQ_ByteArray& bytes, const NQ_ByteArray& pattern, intptr_t start = 0, bool reverse = false) {
    if (pattern.empty() || pattern.size() > bytes.size())
        return -1;
    const size_t first = start < 0 ? 0 : (size_t)start;
    const size_t last = bytes.size() - pattern.size();
    if (first > last)
        return -1;
    if (reverse) {
        for (size_t pos = last + 1; pos-- > first;) {
            if (NQ_BytesMatchAt(bytes, pattern, pos))
                return (intptr_t)pos;
        }
        return -1;
    }
    for (size_t pos = first; pos <= last; ++pos) {
        if (NQ_BytesMatchAt(bytes, pattern, pos))
            return (intptr_t)pos;
    }
    return -1;
}

bool NQ_ByteArrayContains(const NQ_ByteArray& bytes, const NQ_ByteArray& pattern) {
    return NQ_ByteArrayFind(bytes, pattern) >= 0;
}

bool NQ_ByteArrayStartsWith(const NQ_ByteArray& bytes, const NQ_ByteArray& prefix) {
    return NQ_BytesMatchAt(bytes, prefix, 0);
}

bool NQ_ByteArrayEndsWith(const NQ_ByteArray& bytes, const NQ_ByteArray& suffix) {
    return suffix.size() <= bytes.size() && NQ_BytesMatchAt(bytes, suffix, bytes.size() - suffix.size());
}

// Positions of the matches, each advancing by `step` (the pattern's length, or 1 for overlaps),
// at most `maxCount` when that is positive.
static std::vector<size_t> NQ_BytePositions(const NQ_ByteArray& bytes, const NQ_ByteArray& pattern, size_t step,
                                            intptr_t maxCount) {
    std::vector<size_t> positions;
    if (pattern.empty())
        return positions;
    for (size_t pos = 0; pos + pattern.size() <= bytes.size();) {
        if (maxCount > 0 && positions.size() >= (size_t)maxCount)
            break;
        if (NQ_BytesMatchAt(bytes, pattern, pos)) {
            positions.push_back(pos);
            pos += step;
        } else {
            ++pos;
        }
    }
    return positions;
}

NQ_Array NQ_ByteArrayFindAll(const NQ_ByteArray& bytes, const NQ_ByteArray& pattern, intptr_t maxCount = 0) {
    NQ_Array result;
    for (size_t pos : NQ_BytePositions(bytes, pattern, pattern.size(), maxCount))
        result.push_back(NQ_Any((long long)pos));
    return result;
}

intptr_t NQ_ByteArrayCount(const NQ_ByteArray& bytes, const NQ_ByteArray& pattern, bool allowOverlap = false) {
    return (intptr_t)NQ_BytePositions(bytes, pattern, allowOverlap ? 1 : pattern.size(), 0).size();
}

// A dynamic value holds no bytes, so each part is given as its upper-case hexadecimal text, which
// NQ_HexToByteArray turns back into the part. An empty delimiter gives the whole array as one part.
NQ_Array NQ_ByteArraySplit(const NQ_ByteArray& bytes, const NQ_ByteArray& delimiter, intptr_t maxCount = 0) {
    NQ_Array parts;
    size_t from = 0;
    for (size_t pos : NQ_BytePositions(bytes, delimiter, delimiter.size(), maxCount > 0 ? maxCount - 1 : 0)) {
        parts.push_back(NQ_Any(NQ_ByteArrayToHex(NQ_ByteArray(bytes.ptr() + from, pos - from))));
        from = pos + delimiter.size();
    }
    parts.push_back(NQ_Any(NQ_ByteArrayToHex(NQ_ByteArray(bytes.ptr() + from, bytes.size() - from))));
    return parts;
}

NQ_ByteArray NQ_ByteArrayReplace(const NQ_ByteArray& bytes, const NQ_ByteArray& find, const NQ_ByteArray& replace,
                                 intptr_t maxCount = 0) {
    NQ_ByteArray result;
    size_t from = 0;
    for (size_t pos : NQ_BytePositions(bytes, find, find.size(), maxCount)) {
        result.append(NQ_ByteArray(bytes.ptr() + from, pos - from));
        result.append(replace);
        from = pos + find.size();
    }
    result.append(NQ_ByteArray(bytes.ptr() + from, bytes.size() - from));
    return result;
}

void NQ_ByteArrayFill(NQ_ByteArray& bytes, intptr_t value, intptr_t start = 0, intptr_t length = -1) {
    if (start < 0 || (size_t)start >= bytes.size())
        return;
    const size_t count = NQ_ClampedCount(length, bytes.size() - (size_t)start);
    std::fill(bytes.data.begin() + start, bytes.data.begin() + start + count, (unsigned char)(value & 0xFF));
}

NQ_ByteArray NQ_ByteArrayTrim(const NQ_ByteArray& bytes, intptr_t byteValue = 0) {
    const unsigned char trimmed = (unsigned char)(byteValue & 0xFF);
    size_t first = 0;
    size_t end = bytes.size();
    while (first < end && bytes[first] == trimmed)
        ++first;
    while (end > first && bytes[end - 1] == trimmed)
        --end;
    return NQ_ByteArray(bytes.ptr() + first, end - first);
}

// Zero bytes and ASCII white space (blank, tab, line feed, vertical tab, form feed, carriage return).
NQ_ByteArray NQ_ByteArrayTrimBlank(const NQ_ByteArray& bytes) {
    const auto blank = [](unsigned char byte) { return byte == 0 || byte == ' ' || (byte >= '\t' && byte <= '\r'); };
    size_t first = 0;
    size_t end = bytes.size();
    while (first < end && blank(bytes[first]))
        ++first;
    while (end > first && blank(bytes[end - 1]))
        --end;
    return NQ_ByteArray(bytes.ptr() + first, end - first);
}

// Byte-wise with the key repeated; an empty key leaves the bytes as they are.
template <typename Combine>
static NQ_ByteArray NQ_CombineBytes(const NQ_ByteArray& bytes, const NQ_ByteArray& key, Combine combine) {
    if (key.empty())
        return bytes;
    NQ_ByteArray result(bytes);
    for (size_t i = 0; i < result.size(); ++i)
        result[i] = combine(result[i], key[i % key.size()]);
    return result;
}

static NQ_ByteArray NQ_SingleByte(long long value) {
    NQ_ByteArray byte;
    byte.append((unsigned char)(value & 0xFF));
    return byte;
}

static unsigned char NQ_XorByte(unsigned char a, unsigned char b) { return (unsigned char)(a ^ b); }
static unsigned char NQ_AndByte(unsigned char a, unsigned char b) { return (unsigned char)(a & b); }
static unsigned char NQ_OrByte(unsigned char a, unsigned char b) { return (unsigned char)(a | b); }

NQ_ByteArray NQ_ByteArrayXor(const NQ_ByteArray& bytes, const NQ_ByteArray& key) { return NQ_CombineBytes(bytes, key, NQ_XorByte); }
NQ_ByteArray NQ_ByteArrayXor(const NQ_ByteArray& bytes, long long key) { return NQ_ByteArrayXor(bytes, NQ_SingleByte(key)); }
NQ_ByteArray NQ_ByteArrayAnd(const NQ_ByteArray& bytes, const NQ_ByteArray& mask) { return NQ_CombineBytes(bytes, mask, NQ_AndByte); }
NQ_ByteArray NQ_ByteArrayAnd(const NQ_ByteArray& bytes, long long mask) { return NQ_ByteArrayAnd(bytes, NQ_SingleByte(mask)); }
NQ_ByteArray NQ_ByteArrayOr(const NQ_ByteArray& bytes, const NQ_ByteArray& mask) { return NQ_CombineBytes(bytes, mask, NQ_OrByte); }
NQ_ByteArray NQ_ByteArrayOr(const NQ_ByteArray& bytes, long long mask) { return NQ_ByteArrayOr(bytes, NQ_SingleByte(mask)); }

// Byte by byte over the length of the shorter array; the rest of the longer one is dropped.
template <typename Combine>
static NQ_ByteArray NQ_PairBytes(const NQ_ByteArray& b1, const NQ_ByteArray& b2, Combine combine) {
    NQ_ByteArray result(std::min(b1.size(), b2.size()));
    for (size_t i = 0; i < result.size(); ++i)
        result[i] = combine(b1[i], b2[i]);
    return result;
}

NQ_ByteArray NQ_ByteArrayBitAnd(const NQ_ByteArray& b1, const NQ_ByteArray& b2) { return NQ_PairBytes(b1, b2, NQ_AndByte); }
NQ_ByteArray NQ_ByteArrayBitOr(const NQ_ByteArray& b1, const NQ_ByteArray& b2) { return NQ_PairBytes(b1, b2, NQ_OrByte); }

NQ_ByteArray NQ_ByteArrayNot(const NQ_ByteArray& bytes) {
    NQ_ByteArray result(bytes);
    for (unsigned char& byte : result.data)
        byte = (unsigned char)~byte;
    return result;
}

// Every byte on its own, by bits modulo 8; no bit moves into the next byte.
NQ_ByteArray NQ_ByteArrayShiftLeft(const NQ_ByteArray& bytes, long long bits) {
    NQ_ByteArray result(bytes);
    const int shift = (int)(((bits % 8) + 8) % 8);
    for (unsigned char& byte : result.data)
        byte = (unsigned char)((byte << shift) & 0xFF);
    return result;
}

NQ_ByteArray NQ_ByteArrayShiftRight(const NQ_ByteArray& bytes, long long bits) {
    NQ_ByteArray result(bytes);
    const int shift = (int)(((bits % 8) + 8) % 8);
    for (unsigned char& byte : result.data)
        byte = (unsigned char)(byte >> shift);
    return result;
}

intptr_t NQ_ByteArrayCRC32(const NQ_ByteArray& bytes, intptr_t initValue = 0xFFFFFFFF) {
    return (intptr_t)NQ_CRC32Of(bytes.ptr(), bytes.size(), (unsigned int)initValue);
}

std::wstring NQ_ByteArrayMD5(const NQ_ByteArray& bytes, bool = false) { return NQ_ToUpper(NQ_DigestText(CALG_MD5, bytes.ptr(), bytes.size())); }
std::wstring NQ_ByteArraySHA1(const NQ_ByteArray& bytes, bool = false) { return NQ_ToUpper(NQ_DigestText(CALG_SHA1, bytes.ptr(), bytes.size())); }
std::wstring NQ_ByteArraySHA256(const NQ_ByteArray& bytes, bool = false) { return NQ_ToUpper(NQ_DigestText(CALG_SHA_256, bytes.ptr(), bytes.size())); }
std::wstring NQ_ByteArraySHA512(const NQ_ByteArray& bytes, bool = false) { return NQ_ToUpper(NQ_DigestText(CALG_SHA_512, bytes.ptr(), bytes.size())); }
// The hash commands give lower case, as those of text do.
std::wstring NQ_MD5OfBytes(const NQ_ByteArray& bytes) { return NQ_DigestText(CALG_MD5, bytes.ptr(), bytes.size()); }
std::wstring NQ_SHA1OfBytes(const NQ_ByteArray& bytes) { return NQ_DigestText(CALG_SHA1, bytes.ptr(), bytes.size()); }
std::wstring NQ_SHA256OfBytes(const NQ_ByteArray& bytes) { return NQ_DigestText(CALG_SHA_256, bytes.ptr(), bytes.size()); }

// zlib's format (RFC 1950). Where the program is built without zlib, the program's own container
// instead: "NQCM", the length as 32 bits little-endian, the bytes unchanged.
NQ_ByteArray NQ_ByteArrayCompress(const NQ_ByteArray& bytes, intptr_t level = 6) {
    NQ_ByteArray result;
#if NQ_HAVE_ZLIB
    uLongf size = compressBound((uLong)bytes.size());
    result.data.resize(size);
    const int zlibLevel = level < 0 || level > 9 ? Z_DEFAULT_COMPRESSION : (int)level;
    if (compress2(result.ptr(), &size, bytes.ptr(), (uLong)bytes.size(), zlibLevel) != Z_OK)
        return NQ_ByteArray();
    result.data.resize(size);
#else
    (void)level;
    result.data = {'N', 'Q', 'C', 'M', 0, 0, 0, 0};
    NQ_PutInteger(result.ptr() + 4, bytes.size() & 0xFFFFFFFFu, 4, false);
    result.append(bytes);
#endif
    return result;
}

// zlib's format, or the "NQCM" container of earlier programs; anything else (or a container whose
// length field promises more bytes than follow) gives an empty byte array. estimatedSize is only
// where the output buffer starts.
NQ_ByteArray NQ_ByteArrayDecompress(const NQ_ByteArray& bytes, intptr_t estimatedSize = 0) {
    if (bytes.size() >= 8 && memcmp(bytes.ptr(), "NQCM", 4) == 0) {
        const size_t length = (size_t)NQ_GetInteger(bytes.ptr() + 4, 4, false);
        return length > bytes.size() - 8 ? NQ_ByteArray() : NQ_ByteArray(bytes.ptr() + 8, length);
    }
#if NQ_HAVE_ZLIB
    if (bytes.empty())
        return NQ_ByteArray();
    z_stream stream;
    memset(&stream, 0, sizeof(stream));
    if (inflateInit(&stream) != Z_OK)
        return NQ_ByteArray();
    NQ_ByteArray result;
    result.data.resize(std::max<size_t>(estimatedSize > 0 ? (size_t)estimatedSize : 0, bytes.size() * 4 + 64));
    stream.next_in = const_cast<Bytef*>(bytes.ptr());
    stream.avail_in = (uInt)bytes.size();
    int status = Z_OK;
    while (status == Z_OK) {
        if (stream.total_out == result.size())
            result.data.resize(result.size() * 2);
        stream.next_out = result.ptr() + stream.total_out;
        stream.avail_out = (uInt)std::min<size_t>(result.size() - stream.total_out, 0x40000000u);
        status = inflate(&stream, Z_NO_FLUSH);
    }
    const size_t produced = stream.total_out;
    inflateEnd(&stream);
    // Only a stream that ends where the bytes end is data that this command made.
    if (status != Z_STREAM_END || stream.avail_in != 0)
        return NQ_ByteArray();
    result.data.resize(produced);
    return result;
#else
    (void)estimatedSize;
    return NQ_ByteArray();
#endif
}

// From the system's cryptographic generator only; empty when it fails.
NQ_ByteArray NQ_RandomByteArray(intptr_t length) {
    if (length <= 0)
        return NQ_ByteArray();
    NQ_ByteArray bytes((size_t)length);
    if (!NQ_SecureRandomBytes(bytes.ptr(), bytes.size()))
        return NQ_ByteArray();
    return bytes;
}

NQ_Array NQ_ByteArrayToArray(const NQ_ByteArray& bytes) {
    NQ_Array values;
    for (unsigned char byte : bytes.data)
        values.push_back(NQ_Any((int)byte));
    return values;
}

NQ_ByteArray NQ_ArrayToByteArray(const NQ_Array& values) {
    NQ_ByteArray bytes;
    for (const NQ_Any& value : values)
        bytes.append((unsigned char)(NQ_ToInt(value) & 0xFF));
    return bytes;
}

// NQ_RUNTIME_SECTION: raw-files-error-log

static bool NQ_ReadWholeFile(const std::wstring& path, std::string* bytes) {
    HANDLE file = CreateFileW(NQ_WindowsPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart < 0x7FFFFFFF;
    if (ok) {
        bytes->resize((size_t)size.QuadPart);
        DWORD read = 0;
        ok = bytes->empty() || (ReadFile(file, &(*bytes)[0], (DWORD)bytes->size(), &read, NULL) && read == bytes->size());
    }
    CloseHandle(file);
    return ok;
}

NQ_ByteArray NQ_ReadFileByteArray(const std::wstring& path, intptr_t start = 0, intptr_t length = -1) {
    std::string bytes;
    if (!NQ_ReadWholeFile(path, &bytes))
        return NQ_ByteArray();
    const size_t first = start > 0 ? std::min((size_t)start, bytes.size()) : 0;
    const size_t count = NQ_ClampedCount(length, bytes.size() - first);
    return NQ_ByteArray((const unsigned char*)bytes.data() + first, count);
}

// Mode 1 appends (creating the file when needed); any other mode replaces the file.
static bool NQ_WriteBytes(const std::wstring& path, const unsigned char* bytes, size_t size, bool append) {
    const std::string content(bytes ? (const char*)bytes : "", size);
    const std::wstring windowsPath = NQ_WindowsPath(path);
    if (!append)
        return NQ_ReplaceFileContent(windowsPath, content);
    HANDLE file = CreateFileW(windowsPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, NULL, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool ok = NQ_WriteAll(file, content);
    CloseHandle(file);
    return ok;
}

bool NQ_WriteFileByteArray(const std::wstring& path, const NQ_ByteArray& bytes, intptr_t mode = 0) {
    return NQ_WriteBytes(path, bytes.ptr(), bytes.size(), mode == 1);
}

// Takes a registered block over: its first `size` bytes (all of it when size is larger), then the
// block is released. An unknown handle gives an empty array.
NQ_ByteArray NQ_ByteArrayFromMemory(intptr_t handle, intptr_t size) {
    NQ_MemoryBlock block;
    if (!NQ_LookUpMemoryBlock(handle, &block, true))
        return NQ_ByteArray();
    NQ_ByteArray bytes((const unsigned char*)block.data, size <= 0 ? 0 : std::min((size_t)size, block.size));
    if (block.release)
        block.release(block.data);
    return bytes;
}

// Writes the first byteCount bytes of a registered block; false for an unknown handle or a count
// beyond the block.
bool NQ_WriteFileFromHandleAndSize(const std::wstring& path, intptr_t memHandle, intptr_t byteCount) {
    NQ_MemoryBlock block;
    if (byteCount < 0 || !NQ_LookUpMemoryBlock(memHandle, &block, false) || (size_t)byteCount > block.size)
        return false;
    return NQ_WriteBytes(path, (const unsigned char*)block.data, (size_t)byteCount, false);
}

bool NQ_WriteFileFromMemory(const std::wstring& path, const NQ_ByteArray& bytes, const std::wstring& = L"UTF8",
                            bool overwrite = true) {
    return !bytes.empty() && NQ_WriteBytes(path, bytes.ptr(), bytes.size(), !overwrite);
}

// "NQerror.log" beside the executable: records of a 32-bit little-endian length and a payload of
// "NQE", a level byte, an 8-byte hint and Base64 text. The scrambling of that text only keeps the
// record format that writers of the log use: it hides nothing, and the log must hold no secret.
static const char kNQ_ErrorLogScramble[] = "NQLogFmt1";

// The text of a level-2 record's payload (head already checked).
static std::wstring NQ_ErrorLogRecordText(const unsigned char* payload, size_t size) {
    const std::wstring base64((const char*)payload + 12, (const char*)payload + size);
    std::string bytes = NQ_Base64DecodeBytes(base64);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char byte = (unsigned char)bytes[i];
        const unsigned char rotated = (unsigned char)((byte >> 3) | (byte << 5));
        bytes[i] = (char)(rotated ^ (unsigned char)kNQ_ErrorLogScramble[i % 8]);
    }
    return NQ_DecodeBytes(bytes.data(), bytes.size(), CP_UTF8);
}

// The texts of the level-2 records, joined with line feeds. Reading stops at a length field that
// is cut off, 0, above 10 MiB or longer than what follows; other records are skipped.
std::wstring NQ_ReadErrorLog() {
    std::string log;
    if (!NQ_ReadWholeFile(NQ_CombinePath(NQ_GetAppDir(), L"NQerror.log"), &log))
        return std::wstring();
    const unsigned char* bytes = (const unsigned char*)log.data();
    std::wstring text;
    bool first = true;
    for (size_t pos = 0; log.size() - pos >= 4;) {
        const size_t length = (size_t)NQ_GetInteger(bytes + pos, 4, false);
        pos += 4;
        if (length == 0 || length > 10 * 1024 * 1024 || length > log.size() - pos)
            break;
        if (length >= 12 && memcmp(bytes + pos, "NQE", 3) == 0 && bytes[pos + 3] == 2) {
            text += (first ? L"" : L"\n") + NQ_ErrorLogRecordText(bytes + pos, length);
            first = false;
        }
        pos += length;
    }
    return text;
}
