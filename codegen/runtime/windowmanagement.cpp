// The window management of generated programs: operations on any top-level window by handle
// (also by integer handle, as Narvo code keeps handles as numbers), the registry of the named
// windows of a multi-window program with its modal loop and window events, and windows created at
// run time. The designed windows register themselves here from their creation code. The program
// writer pastes the section below its "NQ_RUNTIME_SECTION" line; this comment is not pasted.
// NQ_RUNTIME_SECTION: multi-window
#include <set>

// Values for the eventId of NQ_Window_SendEvent and NQ_Window_PostEvent. MAKEWPARAM keeps the low
// 16 bits of the id, so an id of a program's own must lie within 0 .. 65535 to arrive unchanged.
#define NQ_EVENT_SHOW 1
#define NQ_EVENT_HIDE 2
#define NQ_EVENT_CLOSE 3
#define NQ_EVENT_CUSTOM 4

// ---- Windows by handle ----

// A title given alone is looked for among the visible top-level windows without owner, first as
// an exact title, then as a part of one, windows of other processes first.
struct NQ_EnumWindowData {
    // Search state on the stack of NQ_FindWindowByPartialTitle, handed to the callback through
    // lParam. That works because EnumWindows returns only after its last callback.
    std::wstring searchTitle;
    HWND foundHwnd;
    bool partialMatch;
    DWORD currentProcessId;
    // While true, windows of currentProcessId are passed over; the second pass turns it off.
    bool preferForeignProcess;
};

// TRUE asks EnumWindows for the next window and FALSE stops it, so the first window that meets the
// conditions wins and foundHwnd is written once per search.
static BOOL CALLBACK NQ_EnumWindowProc(HWND hwnd, LPARAM lParam) {
    NQ_EnumWindowData* data = (NQ_EnumWindowData*)lParam;
    if (!IsWindowVisible(hwnd) || GetWindow(hwnd, GW_OWNER) != NULL)
        return TRUE;
    // Titles are compared by their first 511 characters. For a window of another process
    // GetWindowTextW reads the stored caption without sending a message, so a hung program does
    // not block the search.
    wchar_t title[512] = {0};
    GetWindowTextW(hwnd, title, 512);
    const std::wstring text(title);
    const bool matches = data->partialMatch ? text.find(data->searchTitle) != std::wstring::npos : text == data->searchTitle;
    // An untitled window is no result, whatever the search text is.
    if (!matches || text.empty())
        return TRUE;
    DWORD processId = 0;
    GetWindowThreadProcessId(hwnd, &processId);
    if (data->preferForeignProcess && processId == data->currentProcessId)
        return TRUE;
    data->foundHwnd = hwnd;
    return FALSE;
}

static HWND NQ_FindWindowByPartialTitle(const std::wstring& title) {
    // An empty text is a part of every title, so the search would return an arbitrary window.
    if (title.empty())
        return NULL;
    NQ_EnumWindowData data = {title, NULL, true, GetCurrentProcessId(), true};
    EnumWindows(NQ_EnumWindowProc, (LPARAM)&data);
    if (!data.foundHwnd) {
        // The second pass accepts windows of this process too. foundHwnd is still NULL here, so
        // the same data can be used again.
        data.preferForeignProcess = false;
        EnumWindows(NQ_EnumWindowProc, (LPARAM)&data);
    }
    return data.foundHwnd;
}

HWND NQ_FindWindow() { return GetForegroundWindow(); }
HWND NQ_FindWindow(const std::wstring& title) { return FindWindowW(NULL, title.c_str()); }
// FindWindowW takes NULL as "matches everything", while an empty string would match only an empty
// title. An empty argument therefore drops that condition, and two empty ones accept whichever
// top-level window comes first.
HWND NQ_FindWindow(const std::wstring& className, const std::wstring& title) {
    return FindWindowW(className.empty() ? NULL : className.c_str(), title.empty() ? NULL : title.c_str());
}
intptr_t NQ_FindWindowInt() { return (intptr_t)NQ_FindWindow(); }
// The exact title is tried first through FindWindowW; only if that fails are parts of titles
// compared. "Notepad" thus also finds "Untitled - Notepad", unless a window is titled exactly
// "Notepad". 0 means nothing was found.
intptr_t NQ_FindWindowInt(const std::wstring& title) {
    HWND found = NQ_FindWindow(title);
    return (intptr_t)(found ? found : NQ_FindWindowByPartialTitle(title));
}
// With a class name given there is no fallback to a part of the title.
intptr_t NQ_FindWindowInt(const std::wstring& className, const std::wstring& title) {
    return (intptr_t)NQ_FindWindow(className, title);
}
intptr_t NQ_GetWindowHandleInt() { return NQ_FindWindowInt(); }
intptr_t NQ_GetWindowHandleInt(const std::wstring& title) { return NQ_FindWindowInt(title); }
// The parameters come in the opposite order to NQ_FindWindowInt: here the title is first and the
// class second, so they are swapped in the call.
intptr_t NQ_GetWindowHandleInt(const std::wstring& title, const std::wstring& className) {
    return NQ_FindWindowInt(className, title);
}

std::wstring NQ_GetWindowTitle(HWND hwnd) {
    const int length = GetWindowTextLengthW(hwnd);
    if (length <= 0)
        return std::wstring();
    // GetWindowTextLengthW leaves out the NUL, hence the extra character. It may also report more
    // than the real length, so the text is cut at its first NUL afterwards: a reported 10 with 7
    // real characters gives a buffer of 11, resized to 7.
    std::wstring title((size_t)length + 1, L'\0');
    GetWindowTextW(hwnd, &title[0], length + 1);
    title.resize(wcslen(title.c_str()));
    return title;
}
std::wstring NQ_GetWindowTitle(intptr_t hwnd) { return NQ_GetWindowTitle((HWND)hwnd); }
void NQ_SetWindowTitle(HWND hwnd, const std::wstring& title) { SetWindowTextW(hwnd, title.c_str()); }
void NQ_SetWindowTitle(intptr_t hwnd, const std::wstring& title) { NQ_SetWindowTitle((HWND)hwnd, title); }

// The cast selects the HWND overload. Without it the call would resolve to this same function and
// recurse without end; this holds for the other number forms that share a name with their HWND
// form.
bool NQ_SetWindowTopmost(intptr_t hwnd, bool topMost) { return NQ_SetWindowTopmost((HWND)hwnd, topMost); }
void NQ_CenterWindow(intptr_t hwnd) { NQ_CenterWindow((HWND)hwnd); }

void NQ_MaximizeWindow(HWND hwnd) { ShowWindow(hwnd, SW_MAXIMIZE); }
void NQ_MinimizeWindow(HWND hwnd) { ShowWindow(hwnd, SW_MINIMIZE); }
void NQ_RestoreWindow(HWND hwnd) { ShowWindow(hwnd, SW_RESTORE); }
void NQ_HideWindow(HWND hwnd) { ShowWindow(hwnd, SW_HIDE); }
void NQ_ShowWindow(HWND hwnd) { ShowWindow(hwnd, SW_SHOW); }
void NQ_MaximizeWindow(intptr_t hwnd) { NQ_MaximizeWindow((HWND)hwnd); }
void NQ_MinimizeWindow(intptr_t hwnd) { NQ_MinimizeWindow((HWND)hwnd); }
void NQ_RestoreWindow(intptr_t hwnd) { NQ_RestoreWindow((HWND)hwnd); }
void NQ_HideWindow(intptr_t hwnd) { NQ_HideWindow((HWND)hwnd); }
void NQ_ShowWindow(intptr_t hwnd) { NQ_ShowWindow((HWND)hwnd); }

bool NQ_IsWindow(HWND hwnd) { return IsWindow(hwnd) != FALSE; }
bool NQ_IsWindow(intptr_t hwnd) { return NQ_IsWindow((HWND)hwnd); }
HWND NQ_GetDesktopWindow() { return GetDesktopWindow(); }
HWND NQ_GetForegroundWindow() { return GetForegroundWindow(); }
intptr_t NQ_GetDesktopWindowInt() { return (intptr_t)GetDesktopWindow(); }
intptr_t NQ_GetForegroundWindowInt() { return (intptr_t)GetForegroundWindow(); }
bool NQ_SetForegroundWindow(HWND hwnd) { return SetForegroundWindow(hwnd) != FALSE; }
// A number that is no window gives false before Windows is asked to change the foreground.
bool NQ_SetForegroundWindow(intptr_t hwnd) { return IsWindow((HWND)hwnd) && NQ_SetForegroundWindow((HWND)hwnd); }

// A negative colour is black.
void NQ_WriteScreenText(intptr_t x, intptr_t y, const std::wstring& text, intptr_t color) {
    HDC screen = GetDC(NULL);
    if (!screen)
        return;
    SetBkMode(screen, TRANSPARENT);
    SetTextColor(screen, color < 0 ? RGB(0, 0, 0) : (COLORREF)color);
    TextOutW(screen, (int)x, (int)y, text.c_str(), (int)text.size());
    // A DC from GetDC has to be given back with the same window argument, NULL here, or it leaks.
    ReleaseDC(NULL, screen);
}
void NQ_WriteScreenText(const std::wstring& text, intptr_t x, intptr_t y, intptr_t color) {
    NQ_WriteScreenText(x, y, text, color);
}

// For a handle that is no window the rectangle stays all zero, so the position and size functions
// built on it report 0 instead of failing.
static RECT NQ_WindowRect(HWND hwnd) {
    RECT rect = {0, 0, 0, 0};
    if (IsWindow(hwnd))
        GetWindowRect(hwnd, &rect);
    return rect;
}
static std::wstring NQ_PairText(long first, long second) {
    // Two 32-bit numbers take at most 11 characters each with the sign; with the comma and the NUL
    // that makes 24, well within 48.
    wchar_t text[48];
    swprintf(text, 48, L"%ld,%ld", first, second);
    return text;
}
std::wstring NQ_GetWindowPos(HWND hwnd) {
    const RECT rect = NQ_WindowRect(hwnd);
    return NQ_PairText(rect.left, rect.top);
}
// The outer size, including the frame and title bar, not the client area. A window from left 100
// to right 500 and top 50 to bottom 350 gives "400,300".
std::wstring NQ_GetWindowSize(HWND hwnd) {
    const RECT rect = NQ_WindowRect(hwnd);
    return NQ_PairText(rect.right - rect.left, rect.bottom - rect.top);
}
std::wstring NQ_GetWindowPos(intptr_t hwnd) { return NQ_GetWindowPos((HWND)hwnd); }
std::wstring NQ_GetWindowSize(intptr_t hwnd) { return NQ_GetWindowSize((HWND)hwnd); }
// The same as arrays, [left, top] and [width, height], of a handle given as a number only (so that
// a literal 0 is no ambiguous call).
NQ_Array NQ_GetWindowPosArray(intptr_t hwnd) {
    const RECT rect = NQ_WindowRect((HWND)hwnd);
    return NQ_Array{NQ_Any((long long)rect.left), NQ_Any((long long)rect.top)};
}
NQ_Array NQ_GetWindowSizeArray(intptr_t hwnd) {
    const RECT rect = NQ_WindowRect((HWND)hwnd);
    return NQ_Array{NQ_Any((long long)(rect.right - rect.left)), NQ_Any((long long)(rect.bottom - rect.top))};
}
// SWP_NOSIZE makes Windows ignore the two zeros and SWP_NOZORDER the NULL, so only the position
// changes. NQ_SetWindowSize does the reverse with SWP_NOMOVE.
void NQ_SetWindowPos(HWND hwnd, int x, int y) { SetWindowPos(hwnd, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }
void NQ_SetWindowSize(HWND hwnd, int width, int height) {
    SetWindowPos(hwnd, NULL, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
}
void NQ_SetWindowPos(intptr_t hwnd, int x, int y) { NQ_SetWindowPos((HWND)hwnd, x, y); }
void NQ_SetWindowSize(intptr_t hwnd, int width, int height) { NQ_SetWindowSize((HWND)hwnd, width, height); }
intptr_t NQ_GetWindowX(HWND hwnd) { return (int)NQ_WindowRect(hwnd).left; }
intptr_t NQ_GetWindowY(HWND hwnd) { return (int)NQ_WindowRect(hwnd).top; }
intptr_t NQ_GetWindowWidth(HWND hwnd) {
    const RECT rect = NQ_WindowRect(hwnd);
    return (int)(rect.right - rect.left);
}
intptr_t NQ_GetWindowHeight(HWND hwnd) {
    const RECT rect = NQ_WindowRect(hwnd);
    return (int)(rect.bottom - rect.top);
}
intptr_t NQ_GetWindowX(intptr_t hwnd) { return NQ_GetWindowX((HWND)hwnd); }
intptr_t NQ_GetWindowY(intptr_t hwnd) { return NQ_GetWindowY((HWND)hwnd); }
intptr_t NQ_GetWindowWidth(intptr_t hwnd) { return NQ_GetWindowWidth((HWND)hwnd); }
intptr_t NQ_GetWindowHeight(intptr_t hwnd) { return NQ_GetWindowHeight((HWND)hwnd); }

void NQ_SetWindowOpacity(intptr_t hwnd, int opacity) { NQ_SetWindowOpacity((HWND)hwnd, opacity); }
// The alpha of a layered window in percent; 100 for a window that is not layered or no window.
intptr_t NQ_GetWindowOpacity(HWND hwnd) {
    if (!IsWindow(hwnd) || !(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED))
        return 100;
    BYTE alpha = 255;
    DWORD flags = 0;
    // The call fails for a layered window that never had its attributes set, and without LWA_ALPHA
    // the window uses only a colour key. In both cases there is no alpha to report.
    if (!GetLayeredWindowAttributes(hwnd, NULL, &alpha, &flags) || !(flags & LWA_ALPHA))
        return 100;
    // The division drops the fraction: alpha 128 gives 12800 / 255 = 50, alpha 127 gives 49. A
    // percentage converted to alpha and read back may therefore come out one lower.
    return alpha * 100 / 255;
}
intptr_t NQ_GetWindowOpacity(intptr_t hwnd) { return NQ_GetWindowOpacity((HWND)hwnd); }
// The alpha of a layered window, 0 .. 255, as NQ_Window_SetOpacity sets it; 255 for a window that
// is not layered or no window.
intptr_t NQ_GetWindowAlpha(HWND hwnd) {
    if (!IsWindow(hwnd) || !(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED))
        return 255;
    BYTE alpha = 255;
    DWORD flags = 0;
    if (!GetLayeredWindowAttributes(hwnd, NULL, &alpha, &flags) || !(flags & LWA_ALPHA))
        return 255;
    return alpha;
}

void NQ_SetShowInTaskbar(HWND hwnd, bool show) {
    LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    // WS_EX_APPWINDOW forces a taskbar button and WS_EX_TOOLWINDOW prevents one. Setting one
    // clears the other, so the two never stand together, and the remaining extended style bits are
    // kept.
    style = show ? ((style | WS_EX_APPWINDOW) & ~WS_EX_TOOLWINDOW) : ((style | WS_EX_TOOLWINDOW) & ~WS_EX_APPWINDOW);
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, style);
    // Windows caches style data, so a changed style takes full effect only after SetWindowPos with
    // SWP_FRAMECHANGED. The other flags keep position, size and order as they are.
    SetWindowPos(hwnd, NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}
void NQ_SetShowInTaskbar(intptr_t hwnd, bool show) { NQ_SetShowInTaskbar((HWND)hwnd, show); }

// One saved placement for the whole program: entering full screen fills it and leaving reads it,
// so one window has to leave full screen before another enters. The length member must be set
// before GetWindowPlacement or SetWindowPlacement is called.
WINDOWPLACEMENT g_wpPrev = {sizeof(WINDOWPLACEMENT)};
// Goes with g_wpPrev; 0 means that no style has been saved yet.
LONG g_styleBeforeFullscreen = 0;

void NQ_SetFullscreen(HWND hwnd, bool fullscreen) {
    if (!IsWindow(hwnd))
        return;
    if (fullscreen) {
        // GetMonitorInfoW fails unless the size member is filled in beforehand.
        MONITORINFO monitor = {sizeof(MONITORINFO)};
        // The placement is saved while the window still has its normal frame and size. If either
        // call fails, the function returns before it has touched the window.
        if (!GetWindowPlacement(hwnd, &g_wpPrev) || !GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY), &monitor))
            return;
        g_styleBeforeFullscreen = (LONG)GetWindowLongPtrW(hwnd, GWL_STYLE);
        // Takes away the caption, system menu, sizing frame and the minimize and maximize boxes;
        // other bits, such as WS_VISIBLE, stay.
        SetWindowLongPtrW(hwnd, GWL_STYLE, g_styleBeforeFullscreen & ~WS_OVERLAPPEDWINDOW);
        // rcMonitor is the whole monitor, where rcWork would leave out the taskbar. Its origin is
        // not 0,0 on a secondary monitor, so left and top must be passed on.
        const RECT& area = monitor.rcMonitor;
        SetWindowPos(hwnd, HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top,
                     SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    } else {
        // The frame comes back before the placement, because the saved rectangle belongs to the
        // window with its frame.
        if (g_styleBeforeFullscreen)
            SetWindowLongPtrW(hwnd, GWL_STYLE, g_styleBeforeFullscreen);
        SetWindowPlacement(hwnd, &g_wpPrev);
        SetWindowPos(hwnd, NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    }
}
void NQ_SetFullscreen(intptr_t hwnd, bool fullscreen) { NQ_SetFullscreen((HWND)hwnd, fullscreen); }

HWND NQ_GetParentWindow(HWND hwnd) { return GetParent(hwnd); }
intptr_t NQ_GetParentWindow(intptr_t hwnd) { return (intptr_t)GetParent((HWND)hwnd); }
std::wstring NQ_GetWindowClassName(HWND hwnd) {
    wchar_t name[256] = {0};
    GetClassNameW(hwnd, name, 256);
    return name;
}
std::wstring NQ_GetWindowClassName(intptr_t hwnd) { return NQ_GetWindowClassName((HWND)hwnd); }
intptr_t NQ_GetWindowProcessId(HWND hwnd) {
    // Stays 0 when the handle is no window, since GetWindowThreadProcessId then writes nothing
    // useful.
    DWORD processId = 0;
    GetWindowThreadProcessId(hwnd, &processId);
    return (intptr_t)processId;
}
intptr_t NQ_GetWindowProcessId(intptr_t hwnd) { return NQ_GetWindowProcessId((HWND)hwnd); }
intptr_t NQ_GetWindowThreadId(HWND hwnd) { return (intptr_t)GetWindowThreadProcessId(hwnd, NULL); }
intptr_t NQ_GetWindowThreadId(intptr_t hwnd) { return NQ_GetWindowThreadId((HWND)hwnd); }
void NQ_EnableWindow(HWND hwnd, bool enable) { EnableWindow(hwnd, enable ? TRUE : FALSE); }
void NQ_EnableWindow(intptr_t hwnd, bool enable) { NQ_EnableWindow((HWND)hwnd, enable); }
bool NQ_IsWindowEnabled(HWND hwnd) { return IsWindowEnabled(hwnd) != FALSE; }
bool NQ_IsWindowEnabled(intptr_t hwnd) { return NQ_IsWindowEnabled((HWND)hwnd); }
bool NQ_IsWindowVisible(HWND hwnd) { return IsWindowVisible(hwnd) != FALSE; }
bool NQ_IsWindowVisible(intptr_t hwnd) { return NQ_IsWindowVisible((HWND)hwnd); }
bool NQ_IsWindowMaximized(HWND hwnd) { return IsZoomed(hwnd) != FALSE; }
bool NQ_IsWindowMaximized(intptr_t hwnd) { return NQ_IsWindowMaximized((HWND)hwnd); }
bool NQ_IsWindowMinimized(HWND hwnd) { return IsIconic(hwnd) != FALSE; }
bool NQ_IsWindowMinimized(intptr_t hwnd) { return NQ_IsWindowMinimized((HWND)hwnd); }
// InvalidateRect only marks the client area, background included, for repainting. UpdateWindow
// then sends WM_PAINT at once instead of waiting until the message queue is empty.
void NQ_RefreshWindow(HWND hwnd) {
    InvalidateRect(hwnd, NULL, TRUE);
    UpdateWindow(hwnd);
}
void NQ_RefreshWindow(intptr_t hwnd) { NQ_RefreshWindow((HWND)hwnd); }
// Returns only after the window procedure has handled the message, and gives its result.
// NQ_PostMessage returns at once, and its true says only that the message was queued.
intptr_t NQ_SendMessage(HWND hwnd, intptr_t msg, intptr_t wParam, intptr_t lParam) {
    return (intptr_t)SendMessageW(hwnd, (UINT)msg, (WPARAM)wParam, (LPARAM)lParam);
}
intptr_t NQ_SendMessage(intptr_t hwnd, intptr_t msg, intptr_t wParam, intptr_t lParam) {
    return NQ_SendMessage((HWND)hwnd, msg, wParam, lParam);
}
bool NQ_PostMessage(HWND hwnd, intptr_t msg, intptr_t wParam, intptr_t lParam) {
    return PostMessageW(hwnd, (UINT)msg, (WPARAM)wParam, (LPARAM)lParam) != FALSE;
}
bool NQ_PostMessage(intptr_t hwnd, intptr_t msg, intptr_t wParam, intptr_t lParam) {
    return NQ_PostMessage((HWND)hwnd, msg, wParam, lParam);
}

// ---- Named windows ----

struct NQ_WindowInfo {
    // One registry entry. The handle is not owned: removing the entry leaves the window alive.
    HWND hwnd;
    std::wstring name;
    std::wstring className;
    bool isModal;
    HWND parentHwnd;
    bool createEventCalled;  // cleared whenever the window is closed, so the next show runs it again
};
// Name to window, and below it window to name. NQ_Window_Register and NQ_Window_Unregister are the
// places that write both maps, so changes should go through them to keep the two in step.
std::map<std::wstring, NQ_WindowInfo> g_windowRegistry;
std::map<HWND, std::wstring> g_hwndToName;
// The windows whose modal loops are running, the innermost last. A window's index here is also its
// index in g_modalResults.
std::vector<HWND> g_modalStack;
// Beside each window of the modal stack, the answer NQ_Window_EndModal gave it (0 until it gives
// one). A plain array: a container of its own would add its template code to every program.
const size_t NQ_MODAL_DEPTH = 64;
int g_modalResults[NQ_MODAL_DEPTH] = {};
HWND g_activeWindow = NULL;

// Runs the Create event of a designed window; written with the event stubs of the program.
void NQ_CallWindowCreateEvent(const std::wstring& name);

// Stores the window in both maps. An entry of the same name is replaced, and createEventCalled
// starts as false, so the first NQ_LoadWindow runs the Create event.
void NQ_Window_Register(const std::wstring& name, HWND hwnd, HWND parent = NULL, bool isModal = false) {
    NQ_WindowInfo info = {hwnd, name, std::wstring(), isModal, parent, false};
    g_windowRegistry[name] = info;
    g_hwndToName[hwnd] = name;
}

void NQ_Window_Unregister(const std::wstring& name) {
    std::map<std::wstring, NQ_WindowInfo>::iterator it = g_windowRegistry.find(name);
    if (it == g_windowRegistry.end())
        return;
    std::map<HWND, std::wstring>::iterator reverse = g_hwndToName.find(it->second.hwnd);
    // A handle registered under two names belongs to the later one in the reverse map. After
    // registering "a" and then "b" for one window, unregistering "a" must leave the entry "b"
    // there.
    if (reverse != g_hwndToName.end() && reverse->second == name)
        g_hwndToName.erase(reverse);
    g_windowRegistry.erase(it);
}

HWND NQ_Window_GetByName(const std::wstring& name) {
    // find is used because operator[] would add an empty entry for an unknown name, which
    // NQ_Window_Exists would then report as a window.
    std::map<std::wstring, NQ_WindowInfo>::const_iterator it = g_windowRegistry.find(name);
    return it == g_windowRegistry.end() ? NULL : it->second.hwnd;
}
std::wstring NQ_Window_GetName(HWND hwnd) {
    std::map<HWND, std::wstring>::const_iterator it = g_hwndToName.find(hwnd);
    return it == g_hwndToName.end() ? std::wstring() : it->second;
}
std::wstring NQ_Window_GetName(intptr_t hwnd) { return NQ_Window_GetName((HWND)hwnd); }

// Registration and look-up with the handle as a number (only: with an HWND overload beside it, a
// literal 0 would fit both): a number that is no window is not registered (false); an unknown name
// gives 0.
bool NQ_Window_RegisterHandle(const std::wstring& name, intptr_t hwnd) {
    if (!IsWindow((HWND)hwnd))
        return false;
    NQ_Window_Register(name, (HWND)hwnd);
    return true;
}
intptr_t NQ_Window_HandleByName(const std::wstring& name) { return (intptr_t)NQ_Window_GetByName(name); }

void NQ_Window_Show(HWND hwnd, int showCmd = SW_SHOW) {
    if (!IsWindow(hwnd))
        return;
    ShowWindow(hwnd, showCmd);
    SetForegroundWindow(hwnd);
}
// An unknown name becomes NULL, which IsWindow rejects in the HWND form, so the call does nothing.
// The other functions that take a name and pass it to a form with this check behave the same way.
void NQ_Window_Show(const std::wstring& name, int showCmd = SW_SHOW) { NQ_Window_Show(NQ_Window_GetByName(name), showCmd); }
void NQ_Window_Show(intptr_t hwnd, int showCmd = SW_SHOW) { NQ_Window_Show((HWND)hwnd, showCmd); }
void NQ_Window_Hide(HWND hwnd) {
    if (IsWindow(hwnd))
        ShowWindow(hwnd, SW_HIDE);
}
void NQ_Window_Hide(const std::wstring& name) { NQ_Window_Hide(NQ_Window_GetByName(name)); }
void NQ_Window_Hide(intptr_t hwnd) { NQ_Window_Hide((HWND)hwnd); }
// Only asks the window to close, and waits until its procedure has answered. What closing means is
// decided there: NQ_SubWindowProc hides the window and keeps it registered.
void NQ_Window_Close(HWND hwnd) {
    if (IsWindow(hwnd))
        SendMessageW(hwnd, WM_CLOSE, 0, 0);
}
void NQ_Window_Close(const std::wstring& name) { NQ_Window_Close(NQ_Window_GetByName(name)); }
void NQ_Window_Close(intptr_t hwnd) { NQ_Window_Close((HWND)hwnd); }

static void NQ_CenterOn(HWND hwnd, HWND parent) {
    RECT window;
    RECT area;
    if (!GetWindowRect(hwnd, &window))
        return;
    // Without a visible parent the window is centred in the work area of the primary monitor,
    // which leaves out the taskbar.
    if (!parent || !IsWindow(parent) || !IsWindowVisible(parent) || !GetWindowRect(parent, &area))
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    // Half of the free space goes on either side: an area from 100 to 900 and a window 300 wide
    // give 100 + (800 - 300) / 2 = 350. If the window is larger than the area, the offset is
    // negative and it sticks out equally on both sides.
    SetWindowPos(hwnd, NULL, area.left + (area.right - area.left - width) / 2, area.top + (area.bottom - area.top - height) / 2,
                 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// Runs a local message loop while the window is shown, its owner disabled. A WM_QUIT met here
// (the main window died meanwhile) ends the loop and is posted again, so the program's own loop
// sees it and the program ends. The result is what NQ_Window_EndModal gave the window, 0 when it
// was closed another way.
intptr_t NQ_Window_ShowModal(HWND hwnd, HWND parent = NULL) {
    // -1 tells a handle that is no window apart from a window that was closed without an answer,
    // which gives 0.
    if (!IsWindow(hwnd))
        return -1;
    if (!parent)
        parent = g_hWndMain;
    // A window must not be its own owner here: it would be disabled and could not be used to end
    // its own loop.
    if (parent == hwnd)
        parent = NULL;
    if (parent)
        EnableWindow(parent, FALSE);
    g_modalStack.push_back(hwnd);
    // The level is remembered because a modal window opened from this one pushes its own entry
    // above it.
    const size_t level = g_modalStack.size() - 1;
    // Clears the answer that an earlier modal window left at this depth; otherwise closing this
    // one without an answer would return the old value.
    if (level < NQ_MODAL_DEPTH)
        g_modalResults[level] = 0;
    NQ_CenterOn(hwnd, parent);
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    MSG msg;
    // Checked after every message, so hiding the window ends the loop just as destroying it does.
    while (IsWindow(hwnd) && IsWindowVisible(hwnd)) {
        // The NULL window filter fetches messages for all windows of this thread, so the others go
        // on painting and their timers keep running.
        const BOOL got = GetMessageW(&msg, NULL, 0, 0);
        if (got == 0) {
            // wParam of WM_QUIT holds the exit code, so the program still ends with the code it
            // was given.
            PostQuitMessage((int)msg.wParam);
            break;
        }
        // An error leaves no valid message in msg, so nothing may be dispatched.
        if (got == -1)
            break;
        // Gives the window dialog keys such as Tab between controls. A message it has handled must
        // not be translated or dispatched a second time.
        if (!IsDialogMessageW(hwnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    const int result = level < NQ_MODAL_DEPTH ? g_modalResults[level] : 0;
    if (!g_modalStack.empty() && g_modalStack.back() == hwnd)
        g_modalStack.pop_back();
    // The owner may have been destroyed during the loop. It was still disabled when the modal
    // window vanished, so Windows may have activated some other window; SetForegroundWindow brings
    // the owner back.
    if (parent && IsWindow(parent)) {
        EnableWindow(parent, TRUE);
        SetForegroundWindow(parent);
    }
    return result;
}
intptr_t NQ_Window_ShowModal(const std::wstring& name, HWND parent = NULL) {
    HWND hwnd = NQ_Window_GetByName(name);
    return hwnd ? NQ_Window_ShowModal(hwnd, parent) : -1;
}
intptr_t NQ_Window_ShowModal(intptr_t hwnd, HWND parent = NULL) { return NQ_Window_ShowModal((HWND)hwnd, parent); }

// Hiding the window ends its modal loop, which returns the result.
void NQ_Window_EndModal(HWND hwnd, int result = 0) {
    // Goes from the innermost loop outwards: with three entries the levels are 2, 1, 0. A window
    // that is not on the stack gets no result stored and is simply hidden.
    for (size_t level = g_modalStack.size(); level-- > 0;) {
        if (g_modalStack[level] == hwnd) {
            if (level < NQ_MODAL_DEPTH)
                g_modalResults[level] = result;
            break;
        }
    }
    // The loop notices the hidden window only when control returns to it, so the rest of the event
    // handler that called this still runs before NQ_Window_ShowModal returns.
    NQ_Window_Hide(hwnd);
}
void NQ_Window_EndModal(const std::wstring& name, int result = 0) { NQ_Window_EndModal(NQ_Window_GetByName(name), result); }
void NQ_Window_EndModal(intptr_t hwnd, int result = 0) { NQ_Window_EndModal((HWND)hwnd, result); }

// Shows a designed window; its Create event runs on the first show and again after every close.
// A modal window runs its Create event before its modal loop starts. The result is 0 (after the
// modal loop, for a modal window); -1 for a name no window has.
intptr_t NQ_LoadWindow(const std::wstring& name, bool modal = false) {
    std::map<std::wstring, NQ_WindowInfo>::iterator it = g_windowRegistry.find(name);
    if (it == g_windowRegistry.end()) {
        OutputDebugStringW((L"NQ_LoadWindow: no window named " + name + L"\n").c_str());
        return -1;
    }
    const bool createPending = !it->second.createEventCalled;
    // Set before the event runs, so a Create event that loads its own window again does not start
    // itself a second time.
    it->second.createEventCalled = true;
    // The handle is copied because the Create event is program code that may change the registry;
    // the iterator is not used after this point.
    const HWND hwnd = it->second.hwnd;
    if (modal) {
        if (createPending)
            NQ_CallWindowCreateEvent(name);
        // The answer of the window is dropped here. Code that needs it calls NQ_Window_ShowModal
        // itself.
        NQ_Window_ShowModal(hwnd, g_hWndMain);
        return 0;
    }
    // Without a modal loop the window is shown and painted first, so its Create event already
    // works on a visible window.
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    SetForegroundWindow(hwnd);
    if (createPending)
        NQ_CallWindowCreateEvent(name);
    return 0;
}

void NQ_UnloadWindow(const std::wstring& name) {
    std::map<std::wstring, NQ_WindowInfo>::iterator it = g_windowRegistry.find(name);
    if (it == g_windowRegistry.end())
        return;
    // Hides the window directly, without WM_CLOSE, so its procedure is not asked. If its modal
    // loop is running, this ends it.
    ShowWindow(it->second.hwnd, SW_HIDE);
    it->second.createEventCalled = false;
}

// The create event runs again the next time the window is shown (the window procedures of
// designed windows call this when they hide on WM_CLOSE).
void NQ_Window_RearmCreateEvent(const std::wstring& name) {
    std::map<std::wstring, NQ_WindowInfo>::iterator it = g_windowRegistry.find(name);
    if (it != g_windowRegistry.end())
        it->second.createEventCalled = false;
}

void NQ_Window_SwitchTo(HWND hwnd) {
    if (!IsWindow(hwnd))
        return;
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    BringWindowToTop(hwnd);
}
void NQ_Window_SwitchTo(const std::wstring& name) { NQ_Window_SwitchTo(NQ_Window_GetByName(name)); }
void NQ_Window_SwitchTo(intptr_t hwnd) { NQ_Window_SwitchTo((HWND)hwnd); }
// Does not show a hidden window; NQ_Window_SwitchTo does that as well.
void NQ_Window_Activate(const std::wstring& name) {
    HWND hwnd = NQ_Window_GetByName(name);
    if (!hwnd)
        return;
    SetActiveWindow(hwnd);
    SetForegroundWindow(hwnd);
}

// The active window of the calling thread, NULL when none of its windows is active.
// NQ_GetForegroundWindow, in contrast, also sees windows of other programs.
HWND NQ_Window_GetActiveHwnd() { return GetActiveWindow(); }
// Empty when no window is active or the active one is not registered.
std::wstring NQ_Window_GetActive() { return NQ_Window_GetName(GetActiveWindow()); }

// The event's parameters travel in the low 16 bits of each half of lParam.
static LPARAM NQ_WindowEventParameters(intptr_t param1, intptr_t param2) {
    // The receiver reads param1 with LOWORD and param2 with HIWORD. Larger values lose their upper
    // bits: 70000 arrives as 4464, and -1 as 65535 unless the receiver casts it to short.
    return MAKELPARAM((WORD)(param1 & 0xFFFF), (WORD)(param2 & 0xFFFF));
}
// Waits until the window has handled the event, whereas NQ_Window_PostEvent only queues it and the
// handler runs later from the message loop.
void NQ_Window_SendEvent(HWND hwnd, int eventId, intptr_t param1 = 0, intptr_t param2 = 0) {
    if (IsWindow(hwnd))
        SendMessageW(hwnd, WM_NQ_WINDOW_EVENT, MAKEWPARAM(eventId, 0), NQ_WindowEventParameters(param1, param2));
}
void NQ_Window_SendEvent(const std::wstring& name, int eventId, intptr_t param1 = 0, intptr_t param2 = 0) {
    NQ_Window_SendEvent(NQ_Window_GetByName(name), eventId, param1, param2);
}
void NQ_Window_SendEvent(intptr_t hwnd, int eventId, intptr_t param1 = 0, intptr_t param2 = 0) {
    NQ_Window_SendEvent((HWND)hwnd, eventId, param1, param2);
}
void NQ_Window_PostEvent(HWND hwnd, int eventId, intptr_t param1 = 0, intptr_t param2 = 0) {
    // PostMessageW with a NULL window would put the message into the queue of the calling thread,
    // so an unknown name must be stopped here.
    if (IsWindow(hwnd))
        PostMessageW(hwnd, WM_NQ_WINDOW_EVENT, MAKEWPARAM(eventId, 0), NQ_WindowEventParameters(param1, param2));
}
void NQ_Window_PostEvent(const std::wstring& name, int eventId, intptr_t param1 = 0, intptr_t param2 = 0) {
    NQ_Window_PostEvent(NQ_Window_GetByName(name), eventId, param1, param2);
}
void NQ_Window_PostEvent(intptr_t hwnd, int eventId, intptr_t param1 = 0, intptr_t param2 = 0) {
    NQ_Window_PostEvent((HWND)hwnd, eventId, param1, param2);
}

// The text with its terminating NUL, as WM_COPYDATA with dwData 0; false when there is no such
// window.
bool NQ_Window_SendText(HWND hwnd, const std::wstring& text) {
    if (!IsWindow(hwnd))
        return false;
    COPYDATASTRUCT data;
    data.dwData = 0;
    // The size is in bytes, not characters: "abc" takes (3 + 1) * 2 = 8.
    data.cbData = (DWORD)((text.size() + 1) * sizeof(wchar_t));
    // Points into the caller's string, although the cast drops the const. The receiver must only
    // read it, and must copy what it needs before it returns.
    data.lpData = (PVOID)text.c_str();
    // Has to be sent, not posted: Windows carries the data across to the receiver only for the
    // duration of the call.
    SendMessageW(hwnd, WM_COPYDATA, 0, (LPARAM)&data);
    // Says that the window existed, not that it made use of the text.
    return true;
}
bool NQ_Window_SendText(const std::wstring& name, const std::wstring& text) { return NQ_Window_SendText(NQ_Window_GetByName(name), text); }
bool NQ_Window_SendText(intptr_t hwnd, const std::wstring& text) { return NQ_Window_SendText((HWND)hwnd, text); }

// The names come sorted, as the map keeps them, not in the order of registration.
std::vector<NQ_Any> NQ_Window_GetRegisteredAll() {
    std::vector<NQ_Any> names;
    for (std::map<std::wstring, NQ_WindowInfo>::const_iterator it = g_windowRegistry.begin(); it != g_windowRegistry.end(); ++it)
        names.push_back(NQ_Any(it->first));
    return names;
}

struct NQ_EnumAllWindowsData {
    // Keeps the order in which the windows were met, which the sorted set beside it would lose.
    std::vector<NQ_Any> titles;
    std::set<std::wstring> seen;
};
static BOOL CALLBACK NQ_EnumAllWindowsProc(HWND hwnd, LPARAM lParam) {
    NQ_EnumAllWindowsData* data = (NQ_EnumAllWindowsData*)lParam;
    // The same choice of windows as in NQ_EnumWindowProc: visible and without an owner.
    if (!IsWindowVisible(hwnd) || GetWindow(hwnd, GW_OWNER) != NULL)
        return TRUE;
    const std::wstring title = NQ_GetWindowTitle(hwnd);
    // insert reports false in second for a title already present, so two windows with the same
    // title give one entry.
    if (!title.empty() && data->seen.insert(title).second)
        data->titles.push_back(NQ_Any(title));
    return TRUE;
}
std::vector<NQ_Any> NQ_Window_GetAll() {
    NQ_EnumAllWindowsData data;
    EnumWindows(NQ_EnumAllWindowsProc, (LPARAM)&data);
    return data.titles;
}

// Tells only that the name is registered; the window may well be hidden.
bool NQ_Window_Exists(const std::wstring& name) { return g_windowRegistry.find(name) != g_windowRegistry.end(); }
bool NQ_Window_IsVisible(HWND hwnd) { return IsWindow(hwnd) && IsWindowVisible(hwnd); }
bool NQ_Window_IsVisible(const std::wstring& name) { return NQ_Window_IsVisible(NQ_Window_GetByName(name)); }
bool NQ_Window_IsVisible(intptr_t hwnd) { return NQ_Window_IsVisible((HWND)hwnd); }

void NQ_Window_SetTopMost(HWND hwnd, bool topMost) {
    if (IsWindow(hwnd))
        NQ_SetWindowTopmost(hwnd, topMost);
}
void NQ_Window_SetTopMost(const std::wstring& name, bool topMost) { NQ_Window_SetTopMost(NQ_Window_GetByName(name), topMost); }
void NQ_Window_SetTopMost(intptr_t hwnd, bool topMost) { NQ_Window_SetTopMost((HWND)hwnd, topMost); }

// Unlike NQ_SetWindowOpacity (percent), the opacity is an alpha value 0 .. 255; 255 makes the
// window opaque and no longer layered.
void NQ_Window_SetOpacity(HWND hwnd, int alpha) {
    if (!IsWindow(hwnd))
        return;
    // Limits the value first, as the cast to BYTE below would wrap it: 256 would become 0 and make
    // the window invisible.
    alpha = std::max(0, std::min(255, alpha));
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    if (alpha >= 255) {
        SetWindowLongPtrW(hwnd, GWL_EXSTYLE, style & ~WS_EX_LAYERED);
        return;
    }
    // SetLayeredWindowAttributes works only on a window that already has WS_EX_LAYERED, so the
    // style comes first.
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, style | WS_EX_LAYERED);
    SetLayeredWindowAttributes(hwnd, 0, (BYTE)alpha, LWA_ALPHA);
}
void NQ_Window_SetOpacity(const std::wstring& name, int alpha) { NQ_Window_SetOpacity(NQ_Window_GetByName(name), alpha); }
void NQ_Window_SetOpacity(intptr_t hwnd, int alpha) { NQ_Window_SetOpacity((HWND)hwnd, alpha); }

// ---- Designed windows besides the main one ----

// Fills the client area with the window's background brush and draws its background image;
// false when it has neither.
bool NQ_SubWindow_EraseBackground(HWND hwnd, HDC hdc) {
    std::map<HWND, HBRUSH>::const_iterator brush = g_windowBgBrushes.find(hwnd);
    const bool image = g_windowBackgrounds.find(hwnd) != g_windowBackgrounds.end();
    if (brush == g_windowBgBrushes.end() && !image)
        return false;
    RECT client;
    GetClientRect(hwnd, &client);
    // With an image but no brush the area still gets the button colour first, so parts the image
    // leaves free do not show old pixels.
    FillRect(hdc, &client, brush != g_windowBgBrushes.end() ? brush->second : GetSysColorBrush(COLOR_BTNFACE));
    NQ_DrawWindowBackground(hwnd, hdc);
    return true;
}

// A control without a background colour of its own shows the window's background brush behind
// a transparent text background; NULL when either has its own colouring.
HBRUSH NQ_SubWindow_ControlBrush(HWND hwnd, HDC hdc, HWND control) {
    std::map<HWND, HBRUSH>::const_iterator brush = g_windowBgBrushes.find(hwnd);
    if (brush == g_windowBgBrushes.end() || g_controlBgColors.find(control) != g_controlBgColors.end())
        return NULL;
    std::map<HWND, COLORREF>::const_iterator text = g_controlTextColors.find(control);
    // The text colour is set on each call: the control's own if it has one, otherwise black.
    SetTextColor(hdc, text != g_controlTextColors.end() ? text->second : RGB(0, 0, 0));
    SetBkMode(hdc, TRANSPARENT);
    // The handle kept in the map, not a copy, so the caller must not delete it.
    return brush->second;
}

// ---- Windows created at run time ----

bool g_subWindowClassRegistered = false;

// Closing hides the window (it stays registered and can be shown again); destroying it removes
// it from the registry.
LRESULT CALLBACK NQ_SubWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CLOSE:
        // Returning 0 keeps the message from DefWindowProcW, which would destroy the window.
        ShowWindow(hwnd, SW_HIDE);
        return 0;
    case WM_DESTROY: {
        // Still found at this point because the maps are changed only by the call below. The
        // message does not post WM_QUIT, so destroying such a window does not end the program.
        const std::wstring name = NQ_Window_GetName(hwnd);
        if (!name.empty())
            NQ_Window_Unregister(name);
        return 0;
    }
    case WM_ERASEBKGND:
        // 1 tells Windows that the background is done. Otherwise DefWindowProcW fills it with the
        // brush of the window class.
        if (NQ_SubWindow_EraseBackground(hwnd, (HDC)wParam))
            return 1;
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void NQ_RegisterSubWindowClass() {
    if (g_subWindowClassRegistered)
        return;
    WNDCLASSW wc = {};
    // Repaints the whole client area on every change of size, not just the newly uncovered strip.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = NQ_SubWindowProc;
    wc.hInstance = GetModuleHandleW(NULL);
    // A class takes a system colour as its index plus 1, so that index 0 is not mistaken for no
    // brush.
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.lpszClassName = L"NQSubWnd";
    // If registration fails the flag stays false, and the next window created tries again.
    g_subWindowClassRegistered = RegisterClassW(&wc) != 0;
}

static HWND NQ_CreateSubWindow(const std::wstring& name, const std::wstring& title, DWORD style, DWORD exStyle, int x,
                               int y, int width, int height, bool isModal) {
    NQ_RegisterSubWindowClass();
    // For a window without WS_CHILD the parent argument sets the owner: the window stays above the
    // main window and is destroyed with it. The styles passed in lack WS_VISIBLE, so it stays
    // hidden until it is shown.
    HWND hwnd = CreateWindowExW(exStyle, L"NQSubWnd", title.c_str(), style, x, y, width, height, g_hWndMain, NULL,
                                GetModuleHandleW(NULL), NULL);
    // Registered only after creation has succeeded, so during the messages sent while it is being
    // created NQ_Window_GetName still gives an empty name.
    if (hwnd)
        NQ_Window_Register(name, hwnd, g_hWndMain, isModal);
    return hwnd;
}

static DWORD NQ_SubWindowStyle(bool resizable) {
    // The fixed form loses the sizing frame and the maximize box but keeps the caption, system
    // menu and minimize box.
    return resizable ? WS_OVERLAPPEDWINDOW : (WS_OVERLAPPEDWINDOW & ~(WS_THICKFRAME | WS_MAXIMIZEBOX));
}

HWND NQ_CreateWindow(const std::wstring& name, const std::wstring& title, int x, int y, int width, int height,
                     bool resizable = true, bool showInTaskbar = true, bool topMost = false) {
    const DWORD exStyle = (showInTaskbar ? 0 : WS_EX_TOOLWINDOW) | (topMost ? WS_EX_TOPMOST : 0);
    return NQ_CreateSubWindow(name, title, NQ_SubWindowStyle(resizable), exStyle, x, y, width, height, false);
}
HWND NQ_CreateWindow(const std::wstring& name, const std::wstring& title, int width, int height, bool resizable = true,
                     bool showInTaskbar = true) {
    // CW_USEDEFAULT leaves the position to Windows, which is allowed for overlapped windows such
    // as these.
    return NQ_CreateWindow(name, title, CW_USEDEFAULT, CW_USEDEFAULT, width, height, resizable, showInTaskbar, false);
}
// Creates the dialog hidden and centred and records it as modal. Its modal loop starts only when
// NQ_Window_ShowModal or NQ_LoadWindow is called for it.
HWND NQ_CreateDialog(const std::wstring& name, const std::wstring& title, int width, int height) {
    HWND hwnd = NQ_CreateSubWindow(name, title, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME,
                                   CW_USEDEFAULT, CW_USEDEFAULT, width, height, true);
    if (hwnd)
        NQ_CenterOn(hwnd, g_hWndMain);
    return hwnd;
}
intptr_t NQ_CreateWindow_Int(const std::wstring& name, const std::wstring& title, int width, int height,
                             bool resizable = true, bool showInTaskbar = true) {
    return (intptr_t)NQ_CreateWindow(name, title, width, height, resizable, showInTaskbar);
}
intptr_t NQ_CreateDialog_Int(const std::wstring& name, const std::wstring& title, int width, int height) {
    return (intptr_t)NQ_CreateDialog(name, title, width, height);
}
// The command forms without a name: the window is registered under its title.
intptr_t NQ_CreateWindow_Int(const std::wstring& title, int width, int height) {
    return NQ_CreateWindow_Int(title, title, width, height);
}
intptr_t NQ_CreateDialog_Int(const std::wstring& title, int width, int height) {
    return NQ_CreateDialog_Int(title, title, width, height);
}

// A window of another thread is not destroyed: false.
bool NQ_DestroyWindow(HWND hwnd) { return IsWindow(hwnd) && DestroyWindow(hwnd) != 0; }
bool NQ_DestroyWindow(const std::wstring& name) { return NQ_DestroyWindow(NQ_Window_GetByName(name)); }
bool NQ_DestroyWindow(intptr_t hwnd) { return NQ_DestroyWindow((HWND)hwnd); }

