// Thin wrappers of Win32: windows, messages, keyboard and mouse, GDI drawing, and the memory of
// another process. Window, device-context and GDI handles are the system's own (a wrong one makes
// the call fail, which the commands report); process handles of the memory commands are keys into
// a table, and every access goes through ReadProcessMemory / WriteProcessMemory, so a wrong
// address is an error result, never a crash.
#include <windows.h>
#include <tlhelp32.h>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>
#pragma comment(lib, "user32.lib")
#pragma comment(lib, "gdi32.lib")

extern HINSTANCE g_hInstance;

// ---- Windows and messages

intptr_t NQ_Win_MessageBox(const std::wstring& text, const std::wstring& title = L"", intptr_t type = 0) {
    return MessageBoxW(NULL, text.c_str(), title.c_str(), (UINT)type);
}

// The window's handle; 0 when it could not be created. A child control needs its parent.
intptr_t NQ_Win_CreateWindow(const std::wstring& className, const std::wstring& title, intptr_t style, intptr_t left,
                             intptr_t top, intptr_t width, intptr_t height, intptr_t parent = 0, intptr_t exStyle = 0) {
    return (intptr_t)CreateWindowExW((DWORD)exStyle, className.c_str(), title.c_str(), (DWORD)style, (int)left, (int)top,
                                     (int)width, (int)height, (HWND)parent, NULL, g_hInstance, NULL);
}

intptr_t NQ_Win_SendMessage(intptr_t window, intptr_t message, intptr_t wParam = 0, intptr_t lParam = 0) {
    return (intptr_t)SendMessageW((HWND)window, (UINT)message, (WPARAM)wParam, (LPARAM)lParam);
}

bool NQ_Win_PostMessage(intptr_t window, intptr_t message, intptr_t wParam = 0, intptr_t lParam = 0) {
    return PostMessageW((HWND)window, (UINT)message, (WPARAM)wParam, (LPARAM)lParam) != FALSE;
}

// True when the window exists (ShowWindow's own result is the window's earlier visibility).
bool NQ_Win_ShowWindow(intptr_t window, intptr_t command = 5) {
    if (!IsWindow((HWND)window))
        return false;
    ShowWindow((HWND)window, (int)command);
    return true;
}

// `order`: 0 top, -1 always on top, -2 no longer always on top, else the window to go behind.
bool NQ_Win_SetWindowPos(intptr_t window, intptr_t left, intptr_t top, intptr_t width, intptr_t height, intptr_t order = 0,
                         intptr_t flags = 0) {
    return SetWindowPos((HWND)window, (HWND)order, (int)left, (int)top, (int)width, (int)height, (UINT)flags) != FALSE;
}

intptr_t NQ_Win_GetForegroundWindow() { return (intptr_t)GetForegroundWindow(); }
bool NQ_Win_SetForegroundWindow(intptr_t window) { return SetForegroundWindow((HWND)window) != FALSE; }
intptr_t NQ_Win_GetSystemMetrics(intptr_t index) { return GetSystemMetrics((int)index); }
intptr_t NQ_Win_GetModuleHandle() { return (intptr_t)GetModuleHandleW(NULL); }
intptr_t NQ_Win_GetCurrentProcessId() { return (intptr_t)GetCurrentProcessId(); }
intptr_t NQ_Win_GetTickCount() { return (intptr_t)GetTickCount64(); }
intptr_t NQ_Win_GetKeyState(intptr_t key) { return GetKeyState((int)key); }
intptr_t NQ_Win_GetAsyncKeyState(intptr_t key) { return GetAsyncKeyState((int)key); }

intptr_t NQ_Win_GetCursorX() {
    POINT point = {0, 0};
    GetCursorPos(&point);
    return point.x;
}

intptr_t NQ_Win_GetCursorY() {
    POINT point = {0, 0};
    GetCursorPos(&point);
    return point.y;
}

bool NQ_Win_SetCursorPos(intptr_t x, intptr_t y) { return SetCursorPos((int)x, (int)y) != FALSE; }

struct NQ_WinRt_ProcessWindow {
    DWORD process;
    HWND found;
};

static BOOL CALLBACK NQ_WinRt_FindProcessWindow(HWND window, LPARAM parameter) {
    NQ_WinRt_ProcessWindow* search = (NQ_WinRt_ProcessWindow*)parameter;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != search->process || GetWindow(window, GW_OWNER) != NULL)
        return TRUE;
    if (search->found == NULL)
        search->found = window;
    if (IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// The main window of a process: its first visible top-level window without owner, else its first
// top-level window without owner; 0 when it has none.
intptr_t NQ_取进程窗口句柄(intptr_t processId) {
    NQ_WinRt_ProcessWindow search = {(DWORD)processId, NULL};
    EnumWindows(NQ_WinRt_FindProcessWindow, (LPARAM)&search);
    return (intptr_t)search.found;
}

// ---- Drawing

intptr_t NQ_绘图_取窗口场景(intptr_t window) { return (intptr_t)GetDC((HWND)window); }
intptr_t NQ_绘图_取屏幕场景() { return (intptr_t)GetDC(NULL); }
bool NQ_绘图_释放场景(intptr_t window, intptr_t dc) { return ReleaseDC((HWND)window, (HDC)dc) == 1; }

// `style`: 0 solid, 1 dashed, 2 dotted.
intptr_t NQ_绘图_创建画笔(intptr_t colour, intptr_t width = 1, intptr_t style = 0) {
    const int penStyle = style == 1 ? PS_DASH : style == 2 ? PS_DOT : PS_SOLID;
    return (intptr_t)CreatePen(penStyle, (int)width, (COLORREF)colour);
}

intptr_t NQ_绘图_创建实心画刷(intptr_t colour) { return (intptr_t)CreateSolidBrush((COLORREF)colour); }
intptr_t NQ_绘图_选入对象(intptr_t dc, intptr_t object) { return (intptr_t)SelectObject((HDC)dc, (HGDIOBJ)object); }
bool NQ_绘图_删除图形对象(intptr_t object) { return DeleteObject((HGDIOBJ)object) != FALSE; }
bool NQ_绘图_移到点(intptr_t dc, intptr_t x, intptr_t y) { return MoveToEx((HDC)dc, (int)x, (int)y, NULL) != FALSE; }
bool NQ_绘图_画线到(intptr_t dc, intptr_t x, intptr_t y) { return LineTo((HDC)dc, (int)x, (int)y) != FALSE; }

bool NQ_绘图_画矩形(intptr_t dc, intptr_t left, intptr_t top, intptr_t right, intptr_t bottom) {
    return Rectangle((HDC)dc, (int)left, (int)top, (int)right, (int)bottom) != FALSE;
}

bool NQ_绘图_画椭圆(intptr_t dc, intptr_t left, intptr_t top, intptr_t right, intptr_t bottom) {
    return Ellipse((HDC)dc, (int)left, (int)top, (int)right, (int)bottom) != FALSE;
}

// The colour the pixel really got; -1 when it could not be set.
intptr_t NQ_绘图_画点(intptr_t dc, intptr_t x, intptr_t y, intptr_t colour) {
    const COLORREF set = SetPixel((HDC)dc, (int)x, (int)y, (COLORREF)colour);
    return set == (COLORREF)-1 ? -1 : (intptr_t)set;
}

intptr_t NQ_绘图_设置背景色(intptr_t dc, intptr_t colour) { return (intptr_t)SetBkColor((HDC)dc, (COLORREF)colour); }
intptr_t NQ_绘图_设置文字颜色(intptr_t dc, intptr_t colour) { return (intptr_t)SetTextColor((HDC)dc, (COLORREF)colour); }

bool NQ_绘图_画文字(intptr_t dc, intptr_t x, intptr_t y, const std::wstring& text) {
    return TextOutW((HDC)dc, (int)x, (int)y, text.c_str(), (int)text.size()) != FALSE;
}

intptr_t NQ_绘图_RGB(intptr_t red, intptr_t green, intptr_t blue) {
    return (intptr_t)RGB((BYTE)(red & 0xFF), (BYTE)(green & 0xFF), (BYTE)(blue & 0xFF));
}

intptr_t NQ_绘图_取客户区宽度(intptr_t window) {
    RECT rect = {0, 0, 0, 0};
    return GetClientRect((HWND)window, &rect) ? rect.right - rect.left : 0;
}

intptr_t NQ_绘图_取客户区高度(intptr_t window) {
    RECT rect = {0, 0, 0, 0};
    return GetClientRect((HWND)window, &rect) ? rect.bottom - rect.top : 0;
}

bool NQ_绘图_重画窗口(intptr_t window) {
    return InvalidateRect((HWND)window, NULL, TRUE) != FALSE && UpdateWindow((HWND)window) != FALSE;
}

bool NQ_绘图_画线(intptr_t dc, intptr_t x1, intptr_t y1, intptr_t x2, intptr_t y2, intptr_t colour = 0, intptr_t width = 1) {
    HPEN pen = CreatePen(PS_SOLID, (int)width, (COLORREF)colour);
    if (pen == NULL)
        return false;
    HGDIOBJ old = SelectObject((HDC)dc, pen);
    const bool ok = old != NULL && MoveToEx((HDC)dc, (int)x1, (int)y1, NULL) && LineTo((HDC)dc, (int)x2, (int)y2);
    if (old != NULL)
        SelectObject((HDC)dc, old);
    DeleteObject(pen);
    return ok;
}

// A rectangle or an ellipse in a box, with a border colour and a fill colour (-1: not filled).
static bool NQ_WinRt_DrawShape(intptr_t dc, intptr_t left, intptr_t top, intptr_t width, intptr_t height, intptr_t border,
                               intptr_t fill, bool ellipse) {
    HPEN pen = CreatePen(PS_SOLID, 1, (COLORREF)border);
    HGDIOBJ brush = fill < 0 ? GetStockObject(NULL_BRUSH) : (HGDIOBJ)CreateSolidBrush((COLORREF)fill);
    HGDIOBJ oldPen = SelectObject((HDC)dc, pen);
    HGDIOBJ oldBrush = SelectObject((HDC)dc, brush);
    const int right = (int)(left + width);
    const int bottom = (int)(top + height);
    bool ok = oldPen != NULL && oldBrush != NULL;
    if (ok)
        ok = (ellipse ? Ellipse((HDC)dc, (int)left, (int)top, right, bottom) : Rectangle((HDC)dc, (int)left, (int)top, right, bottom))
             != FALSE;
    if (oldPen != NULL)
        SelectObject((HDC)dc, oldPen);
    if (oldBrush != NULL)
        SelectObject((HDC)dc, oldBrush);
    DeleteObject(pen);
    if (fill >= 0)
        DeleteObject(brush);
    return ok;
}

bool NQ_绘图_画矩形Ex(intptr_t dc, intptr_t left, intptr_t top, intptr_t width, intptr_t height, intptr_t border = 0,
                    intptr_t fill = -1) {
    return NQ_WinRt_DrawShape(dc, left, top, width, height, border, fill, false);
}

bool NQ_绘图_画椭圆Ex(intptr_t dc, intptr_t left, intptr_t top, intptr_t width, intptr_t height, intptr_t border = 0,
                    intptr_t fill = -1) {
    return NQ_WinRt_DrawShape(dc, left, top, width, height, border, fill, true);
}

bool NQ_绘图_填充矩形(intptr_t dc, intptr_t left, intptr_t top, intptr_t width, intptr_t height, intptr_t colour) {
    HBRUSH brush = CreateSolidBrush((COLORREF)colour);
    if (brush == NULL)
        return false;
    const RECT rect = {(LONG)left, (LONG)top, (LONG)(left + width), (LONG)(top + height)};
    const bool ok = FillRect((HDC)dc, &rect, brush) != 0;
    DeleteObject(brush);
    return ok;
}

// Memory scenes keep the bitmap they draw on, which goes with them.
struct NQ_WinRt_MemoryScene {
    HBITMAP bitmap;
    HGDIOBJ previous;
};
static std::mutex g_NQ_WinMemoryScenesLock;
static std::map<HDC, NQ_WinRt_MemoryScene> g_NQ_WinMemoryScenes;

intptr_t NQ_绘图_创建内存场景(intptr_t dc, intptr_t width, intptr_t height) {
    if (width <= 0 || height <= 0)
        return 0;
    HDC scene = CreateCompatibleDC((HDC)dc);
    if (scene == NULL)
        return 0;
    // A screen-compatible bitmap: one compatible with the new DC would have a single colour bit.
    HDC screen = dc ? (HDC)dc : GetDC(NULL);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, (int)width, (int)height);
    if (!dc)
        ReleaseDC(NULL, screen);
    if (bitmap == NULL) {
        DeleteDC(scene);
        return 0;
    }
    std::lock_guard<std::mutex> lock(g_NQ_WinMemoryScenesLock);
    g_NQ_WinMemoryScenes[scene] = {bitmap, SelectObject(scene, bitmap)};
    return (intptr_t)scene;
}

bool NQ_绘图_释放内存场景(intptr_t scene) {
    std::lock_guard<std::mutex> lock(g_NQ_WinMemoryScenesLock);
    const auto found = g_NQ_WinMemoryScenes.find((HDC)scene);
    if (found == g_NQ_WinMemoryScenes.end())
        return false;
    SelectObject((HDC)scene, found->second.previous);
    DeleteObject(found->second.bitmap);
    g_NQ_WinMemoryScenes.erase(found);
    return DeleteDC((HDC)scene) != FALSE;
}

bool NQ_绘图_复制场景(intptr_t target, intptr_t targetX, intptr_t targetY, intptr_t width, intptr_t height, intptr_t source,
                  intptr_t sourceX = 0, intptr_t sourceY = 0) {
    return BitBlt((HDC)target, (int)targetX, (int)targetY, (int)width, (int)height, (HDC)source, (int)sourceX, (int)sourceY,
                  SRCCOPY)
           != FALSE;
}

intptr_t NQ_绘图_屏幕转客户X(intptr_t window, intptr_t screenX) {
    POINT point = {(LONG)screenX, 0};
    ScreenToClient((HWND)window, &point);
    return point.x;
}

intptr_t NQ_绘图_屏幕转客户Y(intptr_t window, intptr_t screenY) {
    POINT point = {0, (LONG)screenY};
    ScreenToClient((HWND)window, &point);
    return point.y;
}

// ---- Memory of another process

struct NQ_WinRt_Process {
    HANDLE handle;
    DWORD id;
    size_t pointerSize; // of the process, which may differ from ours
};

static std::mutex g_NQ_WinProcessesLock;
static std::map<intptr_t, NQ_WinRt_Process> g_NQ_WinProcesses;
static intptr_t g_NQ_WinNextProcess = 1;

// The value the program passes for an offset it left out (a written 0 is a real offset).
static const intptr_t kNQ_MemoryOmitted = INTPTR_MIN;

static bool NQ_WinRt_FindProcess(intptr_t key, NQ_WinRt_Process* process) {
    std::lock_guard<std::mutex> lock(g_NQ_WinProcessesLock);
    const auto found = g_NQ_WinProcesses.find(key);
    if (found == g_NQ_WinProcesses.end())
        return false;
    *process = found->second;
    return true;
}

// The process's handle for the memory commands; 0 when it cannot be opened. The default access
// reads, writes and changes memory; the right to query the process is asked for besides.
intptr_t NQ_内存_打开进程(intptr_t processId, intptr_t access = 0x38) {
    HANDLE handle = OpenProcess((DWORD)access | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, (DWORD)processId);
    if (handle == NULL)
        handle = OpenProcess((DWORD)access, FALSE, (DWORD)processId);
    if (handle == NULL)
        return 0;
    NQ_WinRt_Process process = {handle, (DWORD)processId, sizeof(void*)};
    BOOL wow64 = FALSE;
    if (sizeof(void*) == 8 && IsWow64Process(handle, &wow64) && wow64)
        process.pointerSize = 4;
    std::lock_guard<std::mutex> lock(g_NQ_WinProcessesLock);
    const intptr_t key = g_NQ_WinNextProcess++;
    g_NQ_WinProcesses[key] = process;
    return key;
}

bool NQ_内存_关闭(intptr_t process) {
    std::lock_guard<std::mutex> lock(g_NQ_WinProcessesLock);
    const auto found = g_NQ_WinProcesses.find(process);
    if (found == g_NQ_WinProcesses.end())
        return false;
    CloseHandle(found->second.handle);
    g_NQ_WinProcesses.erase(found);
    return true;
}

// The load address of a module of the process (the program itself for an empty name), plus
// `offset`; 0 when the process has no such module.
intptr_t NQ_内存_取模块基址(intptr_t process, const std::wstring& moduleName, intptr_t offset = 0) {
    NQ_WinRt_Process target;
    if (!NQ_WinRt_FindProcess(process, &target))
        return 0;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32, target.id);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    intptr_t base = 0;
    MODULEENTRY32W module;
    module.dwSize = sizeof(module);
    for (BOOL more = Module32FirstW(snapshot, &module); more && base == 0; more = Module32NextW(snapshot, &module)) {
        if (moduleName.empty() || lstrcmpiW(module.szModule, moduleName.c_str()) == 0)
            base = (intptr_t)module.modBaseAddr;
    }
    CloseHandle(snapshot);
    return base == 0 ? 0 : base + offset;
}

static bool NQ_WinRt_Read(const NQ_WinRt_Process& process, uintptr_t address, void* buffer, size_t size) {
    SIZE_T read = 0;
    return address != 0 && ReadProcessMemory(process.handle, (LPCVOID)address, buffer, size, &read) && read == size;
}

static bool NQ_WinRt_Write(const NQ_WinRt_Process& process, uintptr_t address, const void* buffer, size_t size) {
    SIZE_T written = 0;
    return address != 0 && WriteProcessMemory(process.handle, (LPVOID)address, buffer, size, &written) && written == size;
}

// The address of a pointer chain: from the base, each given offset reads the pointer at the
// current address and adds the offset to it.
static bool NQ_WinRt_Address(intptr_t key, intptr_t base, const intptr_t (&offsets)[10], NQ_WinRt_Process* process,
                             uintptr_t* address) {
    if (!NQ_WinRt_FindProcess(key, process))
        return false;
    *address = (uintptr_t)base;
    for (intptr_t offset : offsets) {
        if (offset == kNQ_MemoryOmitted)
            continue;
        unsigned long long pointer = 0;
        if (!NQ_WinRt_Read(*process, *address, &pointer, process->pointerSize))
            return false;
        *address = (uintptr_t)pointer + (uintptr_t)offset;
    }
    return true;
}

template <typename T>
static bool NQ_WinRt_ReadValue(intptr_t key, intptr_t base, const intptr_t (&offsets)[10], T* value) {
    NQ_WinRt_Process process;
    uintptr_t address = 0;
    return NQ_WinRt_Address(key, base, offsets, &process, &address) && NQ_WinRt_Read(process, address, value, sizeof(T));
}

template <typename T>
static bool NQ_WinRt_WriteValue(intptr_t key, intptr_t base, const intptr_t (&offsets)[10], const T& value) {
    NQ_WinRt_Process process;
    uintptr_t address = 0;
    return NQ_WinRt_Address(key, base, offsets, &process, &address) && NQ_WinRt_Write(process, address, &value, sizeof(T));
}

#define NQ_MEMORY_OFFSETS                                                                                             \
    intptr_t o1 = kNQ_MemoryOmitted, intptr_t o2 = kNQ_MemoryOmitted, intptr_t o3 = kNQ_MemoryOmitted,               \
             intptr_t o4 = kNQ_MemoryOmitted, intptr_t o5 = kNQ_MemoryOmitted, intptr_t o6 = kNQ_MemoryOmitted,      \
             intptr_t o7 = kNQ_MemoryOmitted, intptr_t o8 = kNQ_MemoryOmitted, intptr_t o9 = kNQ_MemoryOmitted,      \
             intptr_t o10 = kNQ_MemoryOmitted
#define NQ_MEMORY_OFFSET_LIST {o1, o2, o3, o4, o5, o6, o7, o8, o9, o10}

// Reads give 0 (empty text, no bytes) and writes false when the handle is unknown or any address
// of the chain cannot be read or written.
intptr_t NQ_内存_读整数(intptr_t process, intptr_t base, NQ_MEMORY_OFFSETS) {
    int32_t value = 0;
    return NQ_WinRt_ReadValue(process, base, NQ_MEMORY_OFFSET_LIST, &value) ? value : 0;
}

bool NQ_内存_写整数(intptr_t process, intptr_t base, intptr_t value, NQ_MEMORY_OFFSETS) {
    return NQ_WinRt_WriteValue(process, base, NQ_MEMORY_OFFSET_LIST, (int32_t)value);
}

intptr_t NQ_内存_读长整数(intptr_t process, intptr_t base, NQ_MEMORY_OFFSETS) {
    int64_t value = 0;
    return NQ_WinRt_ReadValue(process, base, NQ_MEMORY_OFFSET_LIST, &value) ? (intptr_t)value : 0;
}

bool NQ_内存_写长整数(intptr_t process, intptr_t base, intptr_t value, NQ_MEMORY_OFFSETS) {
    return NQ_WinRt_WriteValue(process, base, NQ_MEMORY_OFFSET_LIST, (int64_t)value);
}

intptr_t NQ_内存_读短整数(intptr_t process, intptr_t base, NQ_MEMORY_OFFSETS) {
    int16_t value = 0;
    return NQ_WinRt_ReadValue(process, base, NQ_MEMORY_OFFSET_LIST, &value) ? value : 0;
}

bool NQ_内存_写短整数(intptr_t process, intptr_t base, intptr_t value, NQ_MEMORY_OFFSETS) {
    return NQ_WinRt_WriteValue(process, base, NQ_MEMORY_OFFSET_LIST, (int16_t)value);
}

intptr_t NQ_内存_读字节(intptr_t process, intptr_t base, NQ_MEMORY_OFFSETS) {
    uint8_t value = 0;
    return NQ_WinRt_ReadValue(process, base, NQ_MEMORY_OFFSET_LIST, &value) ? value : 0;
}

bool NQ_内存_写字节(intptr_t process, intptr_t base, intptr_t value, NQ_MEMORY_OFFSETS) {
    return NQ_WinRt_WriteValue(process, base, NQ_MEMORY_OFFSET_LIST, (uint8_t)value);
}

double NQ_内存_读小数(intptr_t process, intptr_t base, NQ_MEMORY_OFFSETS) {
    double value = 0;
    return NQ_WinRt_ReadValue(process, base, NQ_MEMORY_OFFSET_LIST, &value) ? value : 0.0;
}

bool NQ_内存_写小数(intptr_t process, intptr_t base, double value, NQ_MEMORY_OFFSETS) {
    return NQ_WinRt_WriteValue(process, base, NQ_MEMORY_OFFSET_LIST, value);
}

// UTF-16 text of at most `length` characters, ending at a NUL character.
std::wstring NQ_内存_读文本(intptr_t process, intptr_t base, intptr_t length = 256, NQ_MEMORY_OFFSETS) {
    NQ_WinRt_Process target;
    uintptr_t address = 0;
    std::wstring text;
    if (length <= 0 || !NQ_WinRt_Address(process, base, NQ_MEMORY_OFFSET_LIST, &target, &address))
        return text;
    std::vector<wchar_t> buffer((size_t)length);
    if (NQ_WinRt_Read(target, address, buffer.data(), buffer.size() * sizeof(wchar_t))) {
        text.assign(buffer.data(), buffer.size());
    } else {
        // The text may end close to the last readable page: read it a character at a time.
        wchar_t c = 0;
        for (intptr_t i = 0; i < length && NQ_WinRt_Read(target, address + (uintptr_t)i * sizeof(wchar_t), &c, sizeof(c)); ++i)
            text += c;
    }
    const size_t end = text.find(L'\0');
    if (end != std::wstring::npos)
        text.resize(end);
    return text;
}

// Writes the text as UTF-16 with its terminating NUL character.
bool NQ_内存_写文本(intptr_t process, intptr_t base, const std::wstring& text, NQ_MEMORY_OFFSETS) {
    NQ_WinRt_Process target;
    uintptr_t address = 0;
    return NQ_WinRt_Address(process, base, NQ_MEMORY_OFFSET_LIST, &target, &address)
           && NQ_WinRt_Write(target, address, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

std::vector<uint8_t> NQ_内存_读字节集(intptr_t process, intptr_t base, intptr_t length, NQ_MEMORY_OFFSETS) {
    NQ_WinRt_Process target;
    uintptr_t address = 0;
    std::vector<uint8_t> bytes(length > 0 ? (size_t)length : 0);
    if (bytes.empty() || !NQ_WinRt_Address(process, base, NQ_MEMORY_OFFSET_LIST, &target, &address)
        || !NQ_WinRt_Read(target, address, bytes.data(), bytes.size()))
        return std::vector<uint8_t>();
    return bytes;
}

bool NQ_内存_写字节集(intptr_t process, intptr_t base, const std::vector<uint8_t>& bytes, NQ_MEMORY_OFFSETS) {
    NQ_WinRt_Process target;
    uintptr_t address = 0;
    return !bytes.empty() && NQ_WinRt_Address(process, base, NQ_MEMORY_OFFSET_LIST, &target, &address)
           && NQ_WinRt_Write(target, address, bytes.data(), bytes.size());
}

bool NQ_内存_写字节集(intptr_t process, intptr_t base, const NQ_ByteArray& bytes, NQ_MEMORY_OFFSETS) {
    return NQ_内存_写字节集(process, base, bytes.data, o1, o2, o3, o4, o5, o6, o7, o8, o9, o10);
}
