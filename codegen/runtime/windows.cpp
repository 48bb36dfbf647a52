// The runtime of windowed programs: the window-level state the main window procedure reads
// (background brushes and images, borderless frames, the self-drawn title bar),
// the queue of work posted to the GUI thread, the button subclass that reports mouse and
// focus events, and the functions behind control geometry, state, colours, fonts, tool tips and
// alignment. The program writer pastes each section below a "NQ_RUNTIME_SECTION" line into its
// place; this comment is not pasted.
// NQ_RUNTIME_SECTION: window-frame
#include <mutex>

// Both ids lie in the WM_APP range, which Windows leaves to applications, so they cannot collide
// with system messages or with the WM_USER messages of the common controls.
#define WM_NQ_INVOKE_UI (WM_APP + 0x301)
#define WM_NQ_WINDOW_EVENT (WM_APP + 0x302)
#define NQ_NQWIN_CAPTION_HOT_TIMER_ID 0x4E51

// Keyed by any window handle, controls included: NQ_SetBgColor fills it, the main window's erase
// reads its own entry and NQ_MainWindowControlColors reads those of the controls. The map owns the
// brushes, so code that borrows one must not delete it.
std::map<HWND, HBRUSH> g_windowBgBrushes;
// The map owns each bitmap. NQ_SetWindowBackground deletes the old one when it replaces or removes
// it, and keeps the mode map in step, so a window has a mode only while it has an image.
std::map<HWND, HBITMAP> g_windowBackgrounds;
std::map<HWND, std::wstring> g_windowBackgroundModes;
std::map<HWND, bool> g_windowBorderless;
// True only together with the borderless flag; NQ_MainWindowHitTest offers the resizing edges from
// it.
std::map<HWND, bool> g_windowBorderResizable;

// The self-drawn main window: its colours, its title and the caption button under the mouse
// (1 minimise, 2 maximise, 3 close, 0 none).
bool g_nqwinSelfDrawActive = false;
COLORREF g_nqwinTitleBarColor = RGB(45, 45, 48);
COLORREF g_nqwinClientBgColor = RGB(32, 32, 32);
// While this is NULL, NQ_MainWindowControlColors gives controls without a colour of their own the
// system button-face brush instead. It has to be kept in the same colour as g_nqwinClientBgColor,
// because that colour is set behind the text.
HBRUSH g_nqwinClientBgBrush = NULL;
std::wstring g_nqwinWndTitle;
// Read only while the background is erased, so a change becomes visible once the title bar is
// invalidated.
int g_nqwinCaptionHot = 0;

// One caption-button glyph of the self-drawn title bar, centred in the rectangle: 1 minimise,
// 2 maximise (restore when zoomed), anything else close.
void NQ_NqwinDrawCaptionGlyphGdip(HDC hdc, int left, int top, int right, int bottom, int idx, BOOL zoomed) {
    // GDI+ must have been started before this runs. The wrapper draws on the caller's device
    // context and does not own it.
    Gdiplus::Graphics graphics(hdc);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    Gdiplus::Pen pen(Gdiplus::Color(235, 204, 204, 204), 1.35f);
    // Kept as float so that a cell of odd width is centred on a half pixel instead of leaning to
    // one side. A cell from 862 to 908 gives cx = 885.
    const float cx = (left + right) / 2.0f;
    const float cy = (top + bottom) / 2.0f;
    if (idx == 1) {
        graphics.DrawLine(&pen, cx - 5.0f, cy, cx + 5.0f, cy);
    } else if (idx == 2) {
        if (zoomed) {
            // The restore glyph is two squares of side 4.5, one shifted up and to the right, the
            // other down and to the left of the centre.
            graphics.DrawRectangle(&pen, cx - 1.5f, cy - 2.5f - 4.5f / 2, 4.5f, 4.5f);
            graphics.DrawRectangle(&pen, cx - 3.5f - 4.5f / 2, cy - 0.5f, 4.5f, 4.5f);
        } else {
            graphics.DrawRectangle(&pen, cx - 5.0f, cy - 5.0f, 10.0f, 10.0f);
        }
    } else {
        graphics.DrawLine(&pen, cx - 4.8f, cy - 4.8f, cx + 4.8f, cy + 4.8f);
        graphics.DrawLine(&pen, cx - 4.8f, cy + 4.8f, cx + 4.8f, cy - 4.8f);
    }
}

// Work that other threads hand to the GUI thread; the main window runs it on WM_NQ_INVOKE_UI.
std::mutex g_nqUiInvokeMutex;
// Touched only under g_nqUiInvokeMutex, by the posting threads as well as by the GUI thread.
std::vector<std::function<void()>> g_nqUiInvokeQueue;

// Returns as soon as the work is queued and does not wait for it to run. The callable is copied
// into the queue, but whatever it refers to by pointer or reference must still exist when the GUI
// thread reaches it.
void NQ_InvokeOnUI(const std::function<void()>& work) {
    {
        std::lock_guard<std::mutex> lock(g_nqUiInvokeMutex);
        g_nqUiInvokeQueue.push_back(work);
    }
    // Posted after the push, so the message can never arrive before its work is in the queue.
    // Posting rather than sending keeps the calling thread from blocking on the GUI thread.
    PostMessageW(g_hWndMain, WM_NQ_INVOKE_UI, 0, 0);
}

// Takes the whole queue in one go and runs it in the order of arrival. When several messages were
// posted before the first is handled, that first one runs all the work and the later ones find an
// empty queue, which is harmless.
void NQ_ProcessUIInvokeQueue() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(g_nqUiInvokeMutex);
        // The swap empties the shared queue while the lock is held, and the items run after it is
        // released. An item may therefore call NQ_InvokeOnUI itself; with the lock still held that
        // would deadlock, since std::mutex is not recursive. Work added that way waits for its own
        // message.
        work.swap(g_nqUiInvokeQueue);
    }
    for (const std::function<void()>& item : work)
        item();
}

// Closing goes through WM_CLOSE, so the window's close query and close events run; it is sent,
// so the window is closed (or hidden) when this returns. A hung window of another program is
// given five seconds.
void NQ_CloseWindow(HWND hwnd) {
    if (IsWindow(hwnd))
        SendMessageTimeoutW(hwnd, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 5000, NULL);
}
void NQ_CloseWindow(intptr_t hwnd) { NQ_CloseWindow((HWND)hwnd); }

void NQ_CenterWindow(HWND hwnd) {
    RECT window;
    if (!IsWindow(hwnd) || !GetWindowRect(hwnd, &window))
        return;
    // The size field must be filled in before the call, or GetMonitorInfoW refuses the structure.
    MONITORINFO monitor = {sizeof(MONITORINFO)};
    GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor);
    // The work area leaves out the task bar. Its left and top are added below because a monitor
    // other than the primary one does not start at 0, 0.
    const RECT& area = monitor.rcWork;
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    // With a work area of 1920 by 1040 at the origin, a window of 800 by 600 lands at 560, 220.
    // The zeros for the size are ignored because of SWP_NOSIZE.
    SetWindowPos(hwnd, NULL, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void NQ_SetWindowBorderless(HWND hwnd, bool borderless, bool resizable) {
    if (!IsWindow(hwnd))
        return;
    g_windowBorderless[hwnd] = borderless;
    // Resizability is recorded only for a borderless window, since a normal one gets its sizing
    // frame back through WS_THICKFRAME.
    g_windowBorderResizable[hwnd] = borderless && resizable;
    LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    if (borderless)
        style = (style & ~(WS_CAPTION | WS_THICKFRAME | WS_SYSMENU)) | WS_POPUP;
    else
        style = (style & ~WS_POPUP) | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    SetWindowLongPtrW(hwnd, GWL_STYLE, style);
    // Windows caches the frame, so a changed style shows only after SWP_FRAMECHANGED makes it
    // recalculate the non-client area. Position, size and stacking order stay as they are.
    SetWindowPos(hwnd, NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

void NQ_SetWindowIcon(HWND hwnd, const std::wstring& path) {
    // Each size is loaded on its own, so if one fails the other is still set, and the window keeps
    // its present icon for the size that failed.
    HICON big = (HICON)LoadImageW(NULL, path.c_str(), IMAGE_ICON, 32, 32, LR_LOADFROMFILE);
    HICON smallIcon = (HICON)LoadImageW(NULL, path.c_str(), IMAGE_ICON, 16, 16, LR_LOADFROMFILE);
    if (big)
        SendMessageW(hwnd, WM_SETICON, ICON_BIG, (LPARAM)big);
    if (smallIcon)
        SendMessageW(hwnd, WM_SETICON, ICON_SMALL, (LPARAM)smallIcon);
}

// mode: 拉伸 or "stretch" stretches the image over the client area, 平铺 or "tile" repeats it from
// the top-left, 居中 or "center" centres it at its own size, 缩放 or "zoom" draws the largest copy
// of unchanged proportions, centred; any other mode stretches. An empty path removes the image.
void NQ_SetWindowBackground(HWND hwnd, const std::wstring& imagePath, const std::wstring& mode) {
    // A NULL from the loader is treated like an empty path: the old image goes and no new one
    // takes its place.
    HBITMAP image = imagePath.empty() ? NULL : NQ_LoadImageToBitmap(imagePath);
    std::map<HWND, HBITMAP>::iterator old = g_windowBackgrounds.find(hwnd);
    if (old != g_windowBackgrounds.end()) {
        // The bitmap is selected into a device context only during NQ_DrawWindowBackground, which
        // deselects it before returning, so it can be deleted here.
        DeleteObject(old->second);
        g_windowBackgrounds.erase(old);
    }
    if (image) {
        g_windowBackgrounds[hwnd] = image;
        g_windowBackgroundModes[hwnd] = mode;
    } else {
        g_windowBackgroundModes.erase(hwnd);
    }
    // Asking for an erase matters, because the image is painted in answer to WM_ERASEBKGND and not
    // in WM_PAINT.
    InvalidateRect(hwnd, NULL, TRUE);
}

void NQ_DrawWindowBackground(HWND hwnd, HDC hdc) {
    std::map<HWND, HBITMAP>::const_iterator it = g_windowBackgrounds.find(hwnd);
    if (it == g_windowBackgrounds.end())
        return;
    RECT client;
    GetClientRect(hwnd, &client);
    BITMAP info;
    GetObjectW(it->second, sizeof(info), &info);
    // An empty bitmap would make the tiling loops below run forever and the zoom divide by zero;
    // an empty client area, as in a minimised window, has nothing to draw.
    if (info.bmWidth <= 0 || info.bmHeight <= 0 || client.right <= 0 || client.bottom <= 0)
        return;
    HDC memory = CreateCompatibleDC(hdc);
    HGDIOBJ previous = SelectObject(memory, it->second);
    const std::wstring& mode = g_windowBackgroundModes[hwnd];
    const bool tile = mode == L"平铺" || mode == L"tile";
    const bool centre = mode == L"居中" || mode == L"center";
    const bool zoom = mode == L"缩放" || mode == L"zoom";
    // These two modes can leave margins beside the image, so the client area is filled first.
    // Tiling and stretching cover all of it.
    if (centre || zoom) {
        HBRUSH grey = CreateSolidBrush(RGB(240, 240, 240));
        FillRect(hdc, &client, grey);
        DeleteObject(grey);
    }
    if (tile) {
        for (int y = 0; y < client.bottom; y += info.bmHeight)
            for (int x = 0; x < client.right; x += info.bmWidth)
                BitBlt(hdc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    } else if (centre) {
        // An image larger than the client area gets a negative offset, so it is cropped equally on
        // opposite sides.
        BitBlt(hdc, (client.right - info.bmWidth) / 2, (client.bottom - info.bmHeight) / 2, info.bmWidth,
               info.bmHeight, memory, 0, 0, SRCCOPY);
    } else {
        int width = client.right;
        int height = client.bottom;
        // Client 800 by 600 and image 400 by 200: 800 * 200 = 160000 is not more than 600 * 400 =
        // 240000, so the width limits the scale and the height becomes 200 * 800 / 400 = 400,
        // drawn from y = 100. The products are 64-bit so that large sizes cannot overflow.
        if (zoom) {
            // The side that limits the scale fills the client area; the other keeps the proportions.
            if ((long long)client.right * info.bmHeight <= (long long)client.bottom * info.bmWidth)
                height = (int)((long long)info.bmHeight * client.right / info.bmWidth);
            else
                width = (int)((long long)info.bmWidth * client.bottom / info.bmHeight);
        }
        SetStretchBltMode(hdc, HALFTONE);
        // Setting HALFTONE requires the brush origin to be set again afterwards, or the brush
        // pattern can come out misaligned.
        SetBrushOrgEx(hdc, 0, 0, NULL);
        StretchBlt(hdc, (client.right - width) / 2, (client.bottom - height) / 2, width, height, memory, 0, 0,
                   info.bmWidth, info.bmHeight, SRCCOPY);
    }
    // A bitmap can be selected into only one device context at a time and cannot be deleted while
    // selected, so it is released here for the next drawing or replacement.
    SelectObject(memory, previous);
    DeleteDC(memory);
}

// opacity in percent, 0 .. 100.
void NQ_SetWindowOpacity(HWND hwnd, int opacity) {
    // Out-of-range values are clamped, so the product below stays within a byte: 50 gives 127, 100
    // gives 255.
    opacity = std::max(0, std::min(100, opacity));
    // The layered style has to be present before SetLayeredWindowAttributes can work. It stays on
    // even at 100 percent.
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, GetWindowLongPtrW(hwnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    SetLayeredWindowAttributes(hwnd, 0, (BYTE)(opacity * 255 / 100), LWA_ALPHA);
}

bool NQ_SetWindowTopmost(HWND hwnd, bool topMost) {
    return SetWindowPos(hwnd, topMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE) != 0;
}

// Buttons with mouse or focus handlers report those events to their parent as WM_COMMAND with
// private notification codes: 0x0202 enter, 0x0203 leave, 0x0204 double click, 0x0205 focus,
// 0x0206 focus lost, 0x0210 / 0x0211 / 0x0212 button down / up / move (x in the low word of
// lParam, y in the low 14 bits of the high word, the button in its top 2 bits), 0x0214 / 0x0215
// key down / up (lParam the virtual key).
static void NQ_NotifyParent(HWND hwnd, WORD code, LPARAM value) {
    // Sent, not posted, so the parent's handler has finished before the button itself processes
    // the message. The control id in the low word tells the parent which button it was.
    SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code), value);
}

// Folds a position and a button number into one lParam. For x = 10, y = 20 and button 1 the high
// word is 20 | 0x4000 = 0x4014, and the result is 0x4014000A. Coordinates are masked, so the sign
// of a negative one is lost, and y wraps at 16384.
static LPARAM NQ_PackMouse(LPARAM lParam, int button) {
    const int x = GET_X_LPARAM(lParam) & 0xFFFF;
    const int y = GET_Y_LPARAM(lParam) & 0x3FFF;
    return (LPARAM)(x | ((y | (button << 14)) << 16));
}

LRESULT CALLBACK ButtonSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The original procedure is kept as a window property, so this one function can serve many
    // buttons. It must be read before the switch, because WM_NCDESTROY removes the property while
    // the call at the end still needs the pointer.
    WNDPROC oldProc = (WNDPROC)GetPropW(hwnd, L"NQ_OldButtonProc");
    switch (msg) {
    case WM_MOUSEMOVE:
        // The property marks that the pointer is inside. It turns the stream of move messages into
        // a single enter notification, until the leave clears it.
        if (!GetPropW(hwnd, L"NQ_MouseInside")) {
            SetPropW(hwnd, L"NQ_MouseInside", (HANDLE)1);
            TRACKMOUSEEVENT track = {sizeof(TRACKMOUSEEVENT), TME_LEAVE, hwnd, 0};
            // Windows sends WM_MOUSELEAVE only when asked, and one request yields one message, so
            // tracking is requested anew at each entry.
            TrackMouseEvent(&track);
            NQ_NotifyParent(hwnd, 0x0202, (LPARAM)hwnd);
        }
        // Reports the button held during the move: 1 for the right one, which wins over 2 for the
        // middle one. 0 stands for the left button as well as for none at all.
        NQ_NotifyParent(hwnd, 0x0212, NQ_PackMouse(lParam, (wParam & MK_RBUTTON) ? 1 : (wParam & MK_MBUTTON) ? 2 : 0));
        break;
    case WM_MOUSELEAVE:
        // Cleared before the parent is told, so the next move counts as a new entry.
        RemovePropW(hwnd, L"NQ_MouseInside");
        NQ_NotifyParent(hwnd, 0x0203, (LPARAM)hwnd);
        break;
    case WM_LBUTTONDBLCLK:
        NQ_NotifyParent(hwnd, 0x0204, (LPARAM)hwnd);
        break;
    case WM_SETFOCUS:
        NQ_NotifyParent(hwnd, 0x0205, (LPARAM)hwnd);
        break;
    case WM_KILLFOCUS:
        NQ_NotifyParent(hwnd, 0x0206, (LPARAM)hwnd);
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        NQ_NotifyParent(hwnd, 0x0210, NQ_PackMouse(lParam, msg == WM_LBUTTONDOWN ? 0 : msg == WM_RBUTTONDOWN ? 1 : 2));
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        NQ_NotifyParent(hwnd, 0x0211, NQ_PackMouse(lParam, msg == WM_LBUTTONUP ? 0 : msg == WM_RBUTTONUP ? 1 : 2));
        break;
    case WM_KEYDOWN:
        NQ_NotifyParent(hwnd, 0x0214, (LPARAM)wParam);
        break;
    case WM_KEYUP:
        NQ_NotifyParent(hwnd, 0x0215, (LPARAM)wParam);
        break;
    case WM_NCDESTROY:
        // This is the last message a window receives, so the properties are taken off and the
        // original procedure put back here. The message is then still passed on to that procedure
        // below.
        RemovePropW(hwnd, L"NQ_OldButtonProc");
        RemovePropW(hwnd, L"NQ_MouseInside");
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, (LONG_PTR)oldProc);
        break;
    }
    return oldProc ? CallWindowProcW(oldProc, hwnd, msg, wParam, lParam) : DefWindowProcW(hwnd, msg, wParam, lParam);
}

// NQ_RUNTIME_SECTION: control-appearance
std::map<HWND, COLORREF> g_controlBgColors;
// Both colour maps are consulted when an owner-drawn button is painted and when a control asks for
// its colours. A missing entry means the default colour, which a stored black does not.
std::map<HWND, COLORREF> g_controlTextColors;
std::map<HWND, HBITMAP> g_buttonImages;
// Holds only the fonts made by NQ_ApplyLogFont, which is why that function may delete them.
std::map<HWND, HFONT> g_hwndFontMap;

// Gives the left edge in the client coordinates of the parent, which is what SetWindowPos expects
// for a child window. Without a parent it is the screen coordinate.
intptr_t NQ_GetX(HWND hwnd) {
    RECT rect;
    GetWindowRect(hwnd, &rect);
    HWND parent = GetParent(hwnd);
    if (parent)
        MapWindowPoints(HWND_DESKTOP, parent, (LPPOINT)&rect, 2);
    return rect.left;
}

intptr_t NQ_GetY(HWND hwnd) {
    RECT rect;
    GetWindowRect(hwnd, &rect);
    HWND parent = GetParent(hwnd);
    if (parent)
        MapWindowPoints(HWND_DESKTOP, parent, (LPPOINT)&rect, 2);
    return rect.top;
}

intptr_t NQ_GetWidth(HWND hwnd) {
    RECT rect;
    GetWindowRect(hwnd, &rect);
    return rect.right - rect.left;
}

intptr_t NQ_GetHeight(HWND hwnd) {
    RECT rect;
    GetWindowRect(hwnd, &rect);
    return rect.bottom - rect.top;
}

// SetWindowPos takes position and size together, so each setter below reads the other three values
// back through the getters and passes them on unchanged. Stacking order and activation are left
// alone.
static void NQ_MoveKeeping(HWND hwnd, int x, int y, int width, int height) {
    SetWindowPos(hwnd, NULL, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void NQ_SetX(HWND hwnd, int x) { NQ_MoveKeeping(hwnd, x, NQ_GetY(hwnd), NQ_GetWidth(hwnd), NQ_GetHeight(hwnd)); }
void NQ_SetY(HWND hwnd, int y) { NQ_MoveKeeping(hwnd, NQ_GetX(hwnd), y, NQ_GetWidth(hwnd), NQ_GetHeight(hwnd)); }
void NQ_SetWidth(HWND hwnd, int width) { NQ_MoveKeeping(hwnd, NQ_GetX(hwnd), NQ_GetY(hwnd), width, NQ_GetHeight(hwnd)); }
void NQ_SetHeight(HWND hwnd, int height) { NQ_MoveKeeping(hwnd, NQ_GetX(hwnd), NQ_GetY(hwnd), NQ_GetWidth(hwnd), height); }

bool NQ_IsVisible(HWND hwnd) { return IsWindowVisible(hwnd) != FALSE; }
void NQ_SetVisible(HWND hwnd, bool visible) { ShowWindow(hwnd, visible ? SW_SHOW : SW_HIDE); }

bool NQ_IsEnabled(HWND hwnd) { return IsWindowEnabled(hwnd) != FALSE; }
// Returns the state asked for, not the previous one. False therefore means either that the control
// is now disabled or that the handle is no window.
bool NQ_SetEnabled(HWND hwnd, bool enabled) {
    if (!IsWindow(hwnd))
        return false;
    EnableWindow(hwnd, enabled ? TRUE : FALSE);
    InvalidateRect(hwnd, NULL, TRUE);
    return enabled;
}

// An indeterminate box counts as not checked; NQ_GetCheckState tells the two apart.
bool NQ_IsChecked(HWND hwnd) { return SendMessageW(hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED; }
void NQ_SetChecked(HWND hwnd, bool checked) { SendMessageW(hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0); }

void NQ_SetCheckBoxThreeState(HWND hwnd, bool enable) {
    // The low four bits of a button's style are a number naming its kind, not separate flags, so
    // they are cleared as a whole before the new kind is put in. The other style bits survive.
    LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE) & ~(LONG_PTR)0x0F;
    style |= enable ? BS_AUTO3STATE : BS_AUTOCHECKBOX;
    SetWindowLongPtrW(hwnd, GWL_STYLE, style);
    // The button takes its new kind through this message, which carries only the low word of the
    // style.
    SendMessageW(hwnd, BM_SETSTYLE, (WPARAM)(style & 0xFFFF), TRUE);
    SetWindowPos(hwnd, NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    InvalidateRect(hwnd, NULL, TRUE);
}

bool NQ_IsCheckBoxThreeState(HWND hwnd) {
    const LONG_PTR type = GetWindowLongPtrW(hwnd, GWL_STYLE) & 0x0F;
    return type == BS_3STATE || type == BS_AUTO3STATE;
}

// 0 clear, 1 ticked, 2 indeterminate.
intptr_t NQ_GetCheckState(HWND hwnd) {
    const LRESULT state = SendMessageW(hwnd, BM_GETCHECK, 0, 0);
    return state == BST_CHECKED ? 1 : state == BST_INDETERMINATE ? 2 : 0;
}

void NQ_SetCheckState(HWND hwnd, int state) {
    // Values outside the range go to the nearest state: -1 clears the box and 5 makes it
    // indeterminate.
    state = std::max(0, std::min(2, state));
    SendMessageW(hwnd, BM_SETCHECK, state == 1 ? BST_CHECKED : state == 2 ? BST_INDETERMINATE : BST_UNCHECKED, 0);
}

// 1 means the box stands to the right of its text, 0 to the left. The setter treats every value
// but 1 as left.
intptr_t NQ_GetCheckAlign(HWND hwnd) { return (GetWindowLongPtrW(hwnd, GWL_STYLE) & BS_RIGHTBUTTON) ? 1 : 0; }
void NQ_SetCheckAlign(HWND hwnd, int align) {
    LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    style = align == 1 ? (style | BS_RIGHTBUTTON) : (style & ~(LONG_PTR)BS_RIGHTBUTTON);
    SetWindowLongPtrW(hwnd, GWL_STYLE, style);
    InvalidateRect(hwnd, NULL, TRUE);
}

// Colour text: blanks trimmed; "#RRGGBB"; "#RGB" (each digit times 17); six characters starting
// with a hexadecimal digit as RRGGBB; anything else a C number (decimal, 0x hexadecimal, leading-0
// octal) taken as a COLORREF 0x00BBGGRR. "#" with any other length is black.
COLORREF NQ_ParseColorStr(const std::wstring& colorStr) {
    const size_t first = colorStr.find_first_not_of(L" \t\r\n");
    // Empty text and text of blanks only give black. The check also guarantees that text[0] below
    // exists.
    if (first == std::wstring::npos)
        return 0;
    const size_t last = colorStr.find_last_not_of(L" \t\r\n");
    const std::wstring text = colorStr.substr(first, last - first + 1);
    if (text[0] == L'#') {
        const std::wstring digits = text.substr(1);
        if (digits.size() == 6) {
            // The text has red first while a COLORREF has red in its lowest byte, so the bytes are
            // taken apart and put together again: "#1E90FF" becomes RGB(30, 144, 255).
            const unsigned long value = wcstoul(digits.c_str(), NULL, 16);
            return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
        }
        if (digits.size() == 3) {
            // Multiplying by 17 repeats the digit, as F becomes FF. "#F80" gives 15 * 17 = 255, 8
            // * 17 = 136 and 0.
            const unsigned long value = wcstoul(digits.c_str(), NULL, 16);
            return RGB(((value >> 8) & 0xF) * 17, ((value >> 4) & 0xF) * 17, (value & 0xF) * 17);
        }
        return 0;
    }
    // This test comes before the general number, so a decimal number of exactly six digits is read
    // as RRGGBB: "123456" has red 0x12, green 0x34 and blue 0x56.
    const wchar_t lead = text[0];
    if (text.size() == 6 && ((lead >= L'0' && lead <= L'9') || (lead >= L'a' && lead <= L'f') || (lead >= L'A' && lead <= L'F'))) {
        const unsigned long value = wcstoul(text.c_str(), NULL, 16);
        return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    }
    // Here the byte order is that of a COLORREF. "1234567" is 0x12D687, hence red 0x87, green 0xD6
    // and blue 0x12. Text that is no number gives 0, black.
    return (COLORREF)wcstoul(text.c_str(), NULL, 0);
}

// A plain push button cannot take colours: it becomes owner-drawn, keeping its caption.
static void NQ_MakeButtonOwnerDrawn(HWND hwnd) {
    // The class is checked first because the same low style bits mean other things in other
    // controls; in a static control, for example, they select its alignment.
    wchar_t className[32] = {0};
    GetClassNameW(hwnd, className, 32);
    if (_wcsicmp(className, L"BUTTON") != 0)
        return;
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    // Check boxes, radio buttons and group boxes share the class and are left alone. A button that
    // is already owner-drawn returns here too, so a second colour change does not store the
    // caption again.
    const LONG_PTR type = style & 0x0F;
    if (type == BS_OWNERDRAW || (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON))
        return;
    const int length = GetWindowTextLengthW(hwnd);
    std::wstring* caption = new std::wstring(length, L'\0');
    // The count passed includes the terminating null, which goes into the extra element a wstring
    // keeps behind its text.
    if (length > 0)
        GetWindowTextW(hwnd, &(*caption)[0], length + 1);
    SetPropW(hwnd, L"NQ_ButtonText", (HANDLE)caption);
    SetWindowLongPtrW(hwnd, GWL_STYLE, (style & ~(LONG_PTR)0x0F) | BS_OWNERDRAW);
}

// Records the colour in three forms: a brush for filling, a COLORREF for the drawing code and a
// window property for NQ_GetBgColor. Push buttons are made owner-drawn first, since they would
// ignore the colour otherwise.
intptr_t NQ_SetBgColor(HWND hwnd, int color) {
    NQ_MakeButtonOwnerDrawn(hwnd);
    std::map<HWND, HBRUSH>::iterator old = g_windowBgBrushes.find(hwnd);
    if (old != g_windowBgBrushes.end())
        DeleteObject(old->second);
    HBRUSH brush = CreateSolidBrush((COLORREF)color);
    g_windowBgBrushes[hwnd] = brush;
    g_controlBgColors[hwnd] = (COLORREF)color;
    SetPropW(hwnd, L"NQ_BgColor", (HANDLE)(uintptr_t)(COLORREF)color);
    wchar_t className[32] = {0};
    GetClassNameW(hwnd, className, 32);
    if (_wcsicmp(className, L"Edit") != 0)
        SetClassLongPtrW(hwnd, GCLP_HBRBACKGROUND, (LONG_PTR)brush);
    InvalidateRect(hwnd, NULL, TRUE);
    return color;
}

// The result is the parsed COLORREF, so "#FF0000" returns 255.
intptr_t NQ_SetBgColor(HWND hwnd, const std::wstring& colorStr) { return NQ_SetBgColor(hwnd, (int)NQ_ParseColorStr(colorStr)); }
// The overloads that take the handle as an integer check it first. For a handle that is no window
// they change nothing and return the given colour, or 0 when the colour came as text.
intptr_t NQ_SetBgColor(intptr_t hwnd, int color) { return IsWindow((HWND)hwnd) ? NQ_SetBgColor((HWND)hwnd, color) : color; }
intptr_t NQ_SetBgColor(intptr_t hwnd, const std::wstring& colorStr) {
    return IsWindow((HWND)hwnd) ? NQ_SetBgColor((HWND)hwnd, colorStr) : 0;
}

intptr_t NQ_SetTextColor(HWND hwnd, int color) {
    NQ_MakeButtonOwnerDrawn(hwnd);
    g_controlTextColors[hwnd] = (COLORREF)color;
    SetPropW(hwnd, L"NQ_TextColor", (HANDLE)(uintptr_t)(COLORREF)color);
    InvalidateRect(hwnd, NULL, TRUE);
    return color;
}

intptr_t NQ_SetTextColor(HWND hwnd, const std::wstring& colorStr) { return NQ_SetTextColor(hwnd, (int)NQ_ParseColorStr(colorStr)); }
intptr_t NQ_SetTextColor(intptr_t hwnd, int color) { return IsWindow((HWND)hwnd) ? NQ_SetTextColor((HWND)hwnd, color) : color; }
intptr_t NQ_SetTextColor(intptr_t hwnd, const std::wstring& colorStr) {
    return IsWindow((HWND)hwnd) ? NQ_SetTextColor((HWND)hwnd, colorStr) : 0;
}

// A control whose colour was never set has no property and gives 0, the same value as black.
intptr_t NQ_GetBgColor(HWND hwnd) { return (int)(uintptr_t)GetPropW(hwnd, L"NQ_BgColor"); }
intptr_t NQ_GetTextColor(HWND hwnd) { return (int)(uintptr_t)GetPropW(hwnd, L"NQ_TextColor"); }

// The control's current font, or the defaults (height -12, normal weight, 宋体) without one.
static LOGFONTW NQ_CurrentLogFont(HWND hwnd) {
    LOGFONTW font = {};
    // A control that uses the system font answers NULL to WM_GETFONT, which leads to the defaults
    // below.
    HFONT current = (HFONT)SendMessageW(hwnd, WM_GETFONT, 0, 0);
    if (!current || GetObjectW(current, sizeof(font), &font) == 0) {
        font = LOGFONTW();
        font.lfHeight = -12;
        font.lfWeight = FW_NORMAL;
        font.lfCharSet = DEFAULT_CHARSET;
        wcsncpy(font.lfFaceName, L"宋体", LF_FACESIZE - 1);
    }
    return font;
}

// Every font setter reads the current description, changes one field and ends here, so the other
// attributes carry over. If the font cannot be created, the control keeps the one it has.
static void NQ_ApplyLogFont(HWND hwnd, const LOGFONTW& font) {
    HFONT created = CreateFontIndirectW(&font);
    if (!created)
        return;
    // The control must have the new font before the old one is deleted, or it could draw with a
    // handle that no longer exists.
    SendMessageW(hwnd, WM_SETFONT, (WPARAM)created, TRUE);
    std::map<HWND, HFONT>::iterator old = g_hwndFontMap.find(hwnd);
    // Only a font made by an earlier call is deleted. The font the control came with may be shared
    // with other controls and is not in the map.
    if (old != g_hwndFontMap.end())
        DeleteObject(old->second);
    g_hwndFontMap[hwnd] = created;
}

static int NQ_ScreenDpiY() {
    HDC screen = GetDC(NULL);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(NULL, screen);
    return dpi > 0 ? dpi : 96;
}

void NQ_SetFontName(HWND hwnd, const std::wstring& fontName) {
    LOGFONTW font = NQ_CurrentLogFont(hwnd);
    // strncpy-style copying does not terminate a name that fills the field, so the last element is
    // set by hand. Names are cut to 31 characters.
    wcsncpy(font.lfFaceName, fontName.c_str(), LF_FACESIZE - 1);
    font.lfFaceName[LF_FACESIZE - 1] = L'\0';
    NQ_ApplyLogFont(hwnd, font);
}

std::wstring NQ_GetFontName(HWND hwnd) { return NQ_CurrentLogFont(hwnd).lfFaceName; }

void NQ_SetFontSize(HWND hwnd, int points) {
    LOGFONTW font = NQ_CurrentLogFont(hwnd);
    // A negative height asks for the character height without internal leading, which is how point
    // sizes are measured. 9 points at 96 dpi give -(9 * 96 / 72) = -12, the default used above.
    font.lfHeight = -MulDiv(points, NQ_ScreenDpiY(), 72);
    NQ_ApplyLogFont(hwnd, font);
}

intptr_t NQ_GetFontSize(HWND hwnd) {
    if (!SendMessageW(hwnd, WM_GETFONT, 0, 0))
        return 9;
    // MulDiv rounds to the nearest value, so sizes survive the way there and back: 10 points at 96
    // dpi are stored as 13 pixels, and 13 * 72 / 96 = 9.75 reads as 10. The sign is dropped
    // because a font may carry a height of either sign.
    const int points = MulDiv(std::abs((int)NQ_CurrentLogFont(hwnd).lfHeight), 72, NQ_ScreenDpiY());
    return points > 0 ? points : 9;
}

void NQ_SetFontBold(HWND hwnd, bool bold) {
    LOGFONTW font = NQ_CurrentLogFont(hwnd);
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    NQ_ApplyLogFont(hwnd, font);
}

// Weights above FW_BOLD count as bold as well.
bool NQ_IsFontBold(HWND hwnd) { return NQ_CurrentLogFont(hwnd).lfWeight >= FW_BOLD; }

void NQ_SetFontItalic(HWND hwnd, bool italic) {
    LOGFONTW font = NQ_CurrentLogFont(hwnd);
    font.lfItalic = italic ? TRUE : FALSE;
    NQ_ApplyLogFont(hwnd, font);
}

bool NQ_IsFontItalic(HWND hwnd) { return NQ_CurrentLogFont(hwnd).lfItalic != FALSE; }

// One tool-tip window serves the whole program.
void NQ_SetTooltip(HWND hwnd, const std::wstring& text) {
    static HWND tooltip = NULL;
    // The control's tool-tip text lives on the heap and hangs on the control as a property. The
    // old string is only taken off here and is deleted at the end, after the tool tip has dropped
    // its tool.
    std::wstring* previous = (std::wstring*)GetPropW(hwnd, L"NQ_Tooltip");
    RemovePropW(hwnd, L"NQ_Tooltip");
    std::wstring* stored = NULL;
    if (!text.empty()) {
        stored = new std::wstring(text);
        SetPropW(hwnd, L"NQ_Tooltip", (HANDLE)stored);
    }
    // Created at the first call, whichever control that is for, and reused afterwards. Its owner
    // is that control's top-level window.
    if (!tooltip) {
        HWND owner = GetAncestor(hwnd, GA_ROOT);
        if (!owner)
            owner = GetParent(hwnd) ? GetParent(hwnd) : hwnd;
        tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, NULL, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, NULL,
                                  g_hInstance, NULL);
    }
    if (tooltip) {
        TOOLINFOW tool = {};
        tool.cbSize = sizeof(TOOLINFOW);
        // TTF_IDISHWND says that uId is the control's handle rather than a number, and
        // TTF_SUBCLASS lets the tool tip watch the control's mouse messages itself, so no messages
        // need relaying.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = GetParent(hwnd) ? GetParent(hwnd) : hwnd;
        tool.uId = (UINT_PTR)hwnd;
        // A tool is identified by hwnd and uId, which must match those used when it was added.
        // Deleting first avoids a second tool for the same control, and does nothing when there
        // was none. With empty text it ends there, which is how a tool tip is removed.
        SendMessageW(tooltip, TTM_DELTOOLW, 0, (LPARAM)&tool);
        if (stored) {
            tool.lpszText = (LPWSTR)stored->c_str();
            SendMessageW(tooltip, TTM_ADDTOOLW, 0, (LPARAM)&tool);
            // Setting a maximum width also makes the tool tip break long text into several lines.
            SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, 400);
        }
    }
    delete previous;
}

std::wstring NQ_GetTooltip(HWND hwnd) {
    std::wstring* stored = (std::wstring*)GetPropW(hwnd, L"NQ_Tooltip");
    return stored ? *stored : std::wstring();
}

// 0 left, 1 centre, 2 right, as both the static and the edit alignment.
void NQ_SetTextAlign(HWND hwnd, int align) {
    // The static and edit constants share their values, 1 for centre and 2 for right, so the same
    // bits serve both classes. Both are cleared first, and any other align value leaves the text
    // on the left.
    LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE) & ~(LONG_PTR)(SS_CENTER | SS_RIGHT | ES_CENTER | ES_RIGHT);
    if (align == 1)
        style |= SS_CENTER | ES_CENTER;
    else if (align == 2)
        style |= SS_RIGHT | ES_RIGHT;
    SetWindowLongPtrW(hwnd, GWL_STYLE, style);
    InvalidateRect(hwnd, NULL, TRUE);
}

void NQ_SetTextAlign(HWND hwnd, const std::wstring& alignStr) {
    // Text that matches none of the names leaves the alignment as it is.
    if (alignStr == L"左对齐" || alignStr == L"left")
        NQ_SetTextAlign(hwnd, 0);
    else if (alignStr == L"居中" || alignStr == L"居中对齐" || alignStr == L"center")
        NQ_SetTextAlign(hwnd, 1);
    else if (alignStr == L"右对齐" || alignStr == L"right")
        NQ_SetTextAlign(hwnd, 2);
}

void NQ_SetWordWrap(HWND hwnd, bool wrap) {
    LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    style = wrap ? (style & ~(LONG_PTR)WS_HSCROLL) : (style | WS_HSCROLL);
    SetWindowLongPtrW(hwnd, GWL_STYLE, style);
    SetWindowPos(hwnd, NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

void NQ_SetAutoSize(HWND hwnd, bool autoSize) {
    // Fits the control to its present text once; a later change of text or font needs another
    // call. Empty text or a false argument leaves the size alone.
    const int length = GetWindowTextLengthW(hwnd);
    if (!autoSize || length == 0)
        return;
    std::wstring text(length, L'\0');
    GetWindowTextW(hwnd, &text[0], length + 1);
    HDC dc = GetDC(hwnd);
    // A fresh device context carries the system font, so the control's own font is selected to
    // make the measurement match what is drawn.
    HGDIOBJ previous = SelectObject(dc, (HFONT)SendMessageW(hwnd, WM_GETFONT, 0, 0));
    SIZE extent = {};
    // Measures the text as one line, since line breaks are not interpreted here.
    GetTextExtentPoint32W(dc, text.c_str(), length, &extent);
    SelectObject(dc, previous);
    ReleaseDC(hwnd, dc);
    // The extra 4 and 2 pixels leave some air around the text: an extent of 50 by 12 makes a
    // control of 54 by 14.
    SetWindowPos(hwnd, NULL, 0, 0, extent.cx + 4, extent.cy + 2, SWP_NOMOVE | SWP_NOZORDER);
}

void NQ_SetReadOnly(HWND hwnd, bool readOnly) { SendMessageW(hwnd, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0); }

void NQ_SetPasswordMode(HWND hwnd, bool password) {
    LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    SetWindowLongPtrW(hwnd, GWL_STYLE, password ? (style | ES_PASSWORD) : (style & ~(LONG_PTR)ES_PASSWORD));
    // The message makes the edit control mask its text, and a character of 0 shows it again. The
    // style bit is what NQ_GetPasswordMode reads, so the two are changed together.
    SendMessageW(hwnd, EM_SETPASSWORDCHAR, password ? (WPARAM)L'*' : 0, 0);
    InvalidateRect(hwnd, NULL, TRUE);
}

bool NQ_GetPasswordMode(HWND hwnd) { return (GetWindowLongPtrW(hwnd, GWL_STYLE) & ES_PASSWORD) != 0; }

// Also switches the mode: empty text turns masking off, anything else turns it on. Only the first
// character is used.
void NQ_SetPasswordChar(HWND hwnd, const std::wstring& ch) {
    LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    if (ch.empty()) {
        SetWindowLongPtrW(hwnd, GWL_STYLE, style & ~(LONG_PTR)ES_PASSWORD);
        SendMessageW(hwnd, EM_SETPASSWORDCHAR, 0, 0);
    } else {
        SetWindowLongPtrW(hwnd, GWL_STYLE, style | ES_PASSWORD);
        SendMessageW(hwnd, EM_SETPASSWORDCHAR, (WPARAM)ch[0], 0);
    }
    InvalidateRect(hwnd, NULL, TRUE);
}

std::wstring NQ_GetPasswordChar(HWND hwnd) {
    const wchar_t ch = (wchar_t)SendMessageW(hwnd, EM_GETPASSWORDCHAR, 0, 0);
    return ch ? std::wstring(1, ch) : std::wstring();
}

// Set by wWinMain when the process became per-monitor DPI aware; only then is scaling needed.
BOOL g_nqDpiAware = FALSE;

static UINT NQ_GetDpiForScaling(HWND hwnd, BOOL useY) {
    // Without per-monitor awareness the factor must be 1, because Windows itself stretches such a
    // program's windows and scaling here too would enlarge them twice.
    if (!g_nqDpiAware)
        return 96;
    typedef UINT(WINAPI * GetDpiForWindowFn)(HWND);
    typedef UINT(WINAPI * GetDpiForSystemFn)();
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (hwnd && user32) {
        // Looked up at run time because older systems lack these functions, and a direct import
        // would keep the program from starting there. The same holds for GetDpiForSystem below.
        GetDpiForWindowFn forWindow = (GetDpiForWindowFn)(void*)GetProcAddress(user32, "GetDpiForWindow");
        if (forWindow) {
            const UINT dpi = forWindow(hwnd);
            if (dpi != 0 && dpi != 96)
                return dpi;
        }
    }
    if (user32) {
        GetDpiForSystemFn forSystem = (GetDpiForSystemFn)(void*)GetProcAddress(user32, "GetDpiForSystem");
        if (forSystem) {
            const UINT dpi = forSystem();
            if (dpi != 0)
                return dpi;
        }
    }
    // The last resort when neither function gave an answer, and the only place where useY makes a
    // difference.
    HDC screen = GetDC(NULL);
    const int dpi = GetDeviceCaps(screen, useY ? LOGPIXELSY : LOGPIXELSX);
    ReleaseDC(NULL, screen);
    return dpi != 0 ? (UINT)dpi : 96;
}

// 96 dpi is the unscaled size, so at 144 dpi a length of 46 becomes 69. With the fallback of 96
// the value comes back unchanged.
int NQ_ScaleX(HWND hwnd, int x) { return MulDiv(x, (int)NQ_GetDpiForScaling(hwnd, FALSE), 96); }
int NQ_ScaleY(HWND hwnd, int y) { return MulDiv(y, (int)NQ_GetDpiForScaling(hwnd, TRUE), 96); }

// The main window procedure's drawing and hit testing, which are the same for every program: they
// are compiled once with the runtime, so the window procedure's own unit, which changes with every
// control, compiles in a fraction of the time.

// The main window's background (WM_ERASEBKGND): the self-drawn title bar and client area, else the
// window's background image or colour, else the dialog colour.
LRESULT NQ_MainWindowEraseBackground(HWND hwnd, HDC hdc) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    if (g_nqwinSelfDrawActive && hwnd == g_hWndMain) {
        // The title bar height and the button width have to equal those in NQ_MainWindowHitTest,
        // or the mouse would hit other places than those drawn.
        const int th = NQ_ScaleY(hwnd, 40);
        const int bw = NQ_ScaleX(hwnd, 46);
        // Pairs with the RestoreDC at the end of this branch, so the changed text colour and
        // background mode do not leak into later drawing on the same context.
        const int saved = SaveDC(hdc);
        RECT band = {0, 0, rc.right, th};
        HBRUSH titleBrush = CreateSolidBrush(g_nqwinTitleBarColor);
        FillRect(hdc, &band, titleBrush);
        DeleteObject(titleBrush);
        RECT body = {0, th, rc.right, rc.bottom};
        HBRUSH bodyBrush = CreateSolidBrush(g_nqwinClientBgColor);
        FillRect(hdc, &body, bodyBrush);
        DeleteObject(bodyBrush);
        HPEN outline = CreatePen(PS_SOLID, 1, RGB(70, 70, 74));
        HGDIOBJ oldPen = SelectObject(hdc, outline);
        HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
        // Two nested rectangles give an outline two pixels wide. The null brush keeps them from
        // painting over the title bar and the body filled before.
        Rectangle(hdc, 0, 0, rc.right, rc.bottom);
        Rectangle(hdc, 1, 1, rc.right - 1, rc.bottom - 1);
        SelectObject(hdc, oldBrush);
        SelectObject(hdc, oldPen);
        DeleteObject(outline);
        const int side = NQ_ScaleX(hwnd, 16);
        const int badgeLeft = NQ_ScaleX(hwnd, 8);
        const int badgeTop = (th - side) / 2;
        HBRUSH badgeBrush = CreateSolidBrush(RGB(0, 122, 204));
        // A region leaves out its right and bottom edge, so one pixel is added to cover the full
        // side.
        HRGN badge = CreateRoundRectRgn(badgeLeft, badgeTop, badgeLeft + side + 1, badgeTop + side + 1,
                                        NQ_ScaleX(hwnd, 6), NQ_ScaleX(hwnd, 6));
        RECT badgeRect = {badgeLeft, badgeTop, badgeLeft + side, badgeTop + side};
        if (badge) {
            FillRgn(hdc, badge, badgeBrush);
            DeleteObject(badge);
        } else {
            FillRect(hdc, &badgeRect, badgeBrush);
        }
        DeleteObject(badgeBrush);
        SetBkMode(hdc, TRANSPARENT);
        HFONT badgeFont = CreateFontW(-8, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                                      DEFAULT_PITCH | FF_DONTCARE, L"Consolas");
        HGDIOBJ oldFont = SelectObject(hdc, badgeFont);
        SetTextColor(hdc, RGB(255, 255, 255));
        DrawTextW(hdc, L"NQ", -1, &badgeRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        HFONT titleFont = CreateFontW(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                                      DEFAULT_PITCH | FF_DONTCARE, L"Microsoft YaHei UI");
        SelectObject(hdc, titleFont);
        SetTextColor(hdc, RGB(204, 204, 204));
        // Ends where the three caption buttons begin, so a long title is cut with an ellipsis
        // instead of running under them.
        RECT titleRect = {NQ_ScaleX(hwnd, 36), 0, rc.right - 3 * bw, th};
        DrawTextW(hdc, g_nqwinWndTitle.c_str(), -1, &titleRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        // The context's first font goes back in before both fonts are deleted, because a GDI
        // object must not be deleted while it is selected.
        SelectObject(hdc, oldFont);
        DeleteObject(badgeFont);
        DeleteObject(titleFont);
        for (int button = 1; button <= 3; ++button) {
            // Cells are counted from the right edge. With a width of 1000 and bw = 46 the buttons
            // lie at 862 to 908, 908 to 954 and 954 to 1000.
            RECT cell = {rc.right - (4 - button) * bw, 0, rc.right - (3 - button) * bw, th};
            if (button == g_nqwinCaptionHot) {
                HBRUSH hot = CreateSolidBrush(button == 3 ? RGB(232, 17, 35) : RGB(60, 60, 64));
                FillRect(hdc, &cell, hot);
                DeleteObject(hot);
            }
            NQ_NqwinDrawCaptionGlyphGdip(hdc, cell.left, cell.top, cell.right, cell.bottom, button, IsZoomed(hwnd));
        }
        RestoreDC(hdc, saved);
        return 1;
    }
    // An image wins over a plain colour. Each branch returns 1 to tell Windows that the background
    // is done.
    if (g_windowBackgrounds.count(hwnd)) {
        NQ_DrawWindowBackground(hwnd, hdc);
        return 1;
    }
    std::map<HWND, HBRUSH>::iterator brush = g_windowBgBrushes.find(hwnd);
    if (brush != g_windowBgBrushes.end()) {
        FillRect(hdc, &rc, brush->second);
        return 1;
    }
    // FillRect accepts a system colour index plus one in place of a brush; the one keeps index 0
    // from looking like a null handle.
    FillRect(hdc, &rc, (HBRUSH)(COLOR_BTNFACE + 1));
    return 1;
}

// An owner-drawn button of the main window (WM_DRAWITEM), with its image, colours, alignment and
// corner radius; false when the button is left to the system.
bool NQ_MainWindowDrawButton(LPDRAWITEMSTRUCT dis) {
    if (dis->CtlType != ODT_BUTTON)
        return false;
    HWND button = dis->hwndItem;
    std::map<HWND, HBITMAP>::iterator image = g_buttonImages.find(button);
    const bool hasImage = image != g_buttonImages.end();
    const bool hasText = g_controlTextColors.count(button) != 0;
    const bool hasBg = g_controlBgColors.count(button) != 0;
    const bool hasAlign = GetPropW(button, L"NQ_ButtonTextAlign") != NULL;
    // An owner-drawn button must be painted here even without any colour or image, since the
    // system draws nothing for it.
    const bool ownerDrawn = (GetWindowLongPtrW(button, GWL_STYLE) & 0x0F) == BS_OWNERDRAW;
    // Stored as the radius plus one, so that a missing property, which reads as 0, differs from a
    // radius of 0. The value 1 thus selects the flat style with square corners, and 9 a radius of
    // 8.
    const int radiusProperty = (int)(uintptr_t)GetPropW(button, L"NQ_ButtonCornerRadius");
    if (!hasImage && !hasText && !hasBg && !hasAlign && !ownerDrawn && radiusProperty == 0)
        return false;
    HDC hdc = dis->hDC;
    RECT rc = dis->rcItem;
    const bool pressed = (dis->itemState & ODS_SELECTED) != 0;
    const bool disabled = (dis->itemState & ODS_DISABLED) != 0;
    // Room for 256 characters and the terminating null; a longer caption is drawn cut off.
    wchar_t text[257] = {0};
    GetWindowTextW(button, text, 257);
    COLORREF bg = hasBg ? g_controlBgColors[button] : RGB(225, 225, 225);
    if (radiusProperty > 0) {
        // Radii above 64 are reduced to 64. The calls below take the width and height of the
        // corner ellipse, hence the doubling.
        const int radius = std::max(0, std::min(64, radiusProperty - 1));
        COLORREF fill = bg;
        if (pressed)
            fill = RGB(GetRValue(bg) * 85 / 100, GetGValue(bg) * 85 / 100, GetBValue(bg) * 85 / 100);
        HBRUSH fillBrush = CreateSolidBrush(fill);
        HRGN region = CreateRoundRectRgn(rc.left, rc.top, rc.right + 1, rc.bottom + 1, radius * 2, radius * 2);
        if (region) {
            FillRgn(hdc, region, fillBrush);
            DeleteObject(region);
        } else {
            FillRect(hdc, &rc, fillBrush);
        }
        DeleteObject(fillBrush);
        // The outline is derived from the fill, so it darkens along with it. The default 225 gives
        // 225 * 85 / 100 = 191 when pressed, and an outline of 191 * 72 / 100 = 137.
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(GetRValue(fill) * 72 / 100, GetGValue(fill) * 72 / 100, GetBValue(fill) * 72 / 100));
        HGDIOBJ oldPen = SelectObject(hdc, pen);
        HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
        RoundRect(hdc, rc.left, rc.top, rc.right, rc.bottom, radius * 2, radius * 2);
        SelectObject(hdc, oldBrush);
        SelectObject(hdc, oldPen);
        DeleteObject(pen);
    } else {
        HBRUSH fillBrush = CreateSolidBrush(bg);
        FillRect(hdc, &rc, fillBrush);
        DeleteObject(fillBrush);
        // The square style gets a raised edge, light at the top left and dark at the bottom right.
        // Pressing makes the top left the darker one, so the button looks sunken.
        COLORREF topLeft = pressed ? RGB(128, 128, 128) : (disabled ? RGB(200, 200, 200) : RGB(255, 255, 255));
        COLORREF bottomRight = pressed ? RGB(200, 200, 200) : (disabled ? RGB(160, 160, 160) : RGB(128, 128, 128));
        HPEN light = CreatePen(PS_SOLID, 1, topLeft);
        HPEN dark = CreatePen(PS_SOLID, 1, bottomRight);
        HGDIOBJ oldPen = SelectObject(hdc, light);
        MoveToEx(hdc, rc.left, rc.bottom - 1, NULL);
        LineTo(hdc, rc.left, rc.top);
        LineTo(hdc, rc.right - 1, rc.top);
        SelectObject(hdc, dark);
        // Goes on from the top right corner, where the light line ended, so only the pen changes
        // between the two halves.
        LineTo(hdc, rc.right - 1, rc.bottom - 1);
        LineTo(hdc, rc.left, rc.bottom - 1);
        SelectObject(hdc, oldPen);
        DeleteObject(light);
        DeleteObject(dark);
    }
    // Image and text share this inset area, and both move one pixel right and down while the
    // button is pressed.
    RECT content = {rc.left + 4, rc.top + 4, rc.right - 4, rc.bottom - 4};
    if (pressed)
        OffsetRect(&content, 1, 1);
    if (hasImage) {
        BITMAP info;
        GetObjectW(image->second, sizeof(info), &info);
        HDC memory = CreateCompatibleDC(hdc);
        HGDIOBJ previous = SelectObject(memory, image->second);
        SetStretchBltMode(hdc, HALFTONE);
        // The image keeps its own size and is centred; source and target sizes are equal, so
        // nothing is scaled.
        StretchBlt(hdc, content.left + (content.right - content.left - info.bmWidth) / 2,
                   content.top + (content.bottom - content.top - info.bmHeight) / 2, info.bmWidth, info.bmHeight,
                   memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
        SelectObject(memory, previous);
        DeleteDC(memory);
    }
    // On a button with an image the caption appears only if an alignment was set; otherwise the
    // image stands alone.
    if (text[0] && (!hasImage || hasAlign)) {
        SetTextColor(hdc, disabled ? RGB(128, 128, 128) : (hasText ? g_controlTextColors[button] : RGB(0, 0, 0)));
        SetBkMode(hdc, TRANSPARENT);
        // Stored plus one, like the radius: 1 is left, 2 centre and 3 right. A missing property
        // gives -1 here, which falls to centre.
        const int align = (int)(uintptr_t)GetPropW(button, L"NQ_ButtonTextAlign") - 1;
        const UINT format = align == 0 ? DT_LEFT : align == 2 ? DT_RIGHT : DT_CENTER;
        DrawTextW(hdc, text, -1, &content, format | DT_VCENTER | DT_SINGLELINE);
    }
    // Drawn last so that neither fill nor image covers it.
    if (dis->itemState & ODS_FOCUS) {
        RECT focus = {rc.left + 3, rc.top + 3, rc.right - 3, rc.bottom - 3};
        DrawFocusRect(hdc, &focus);
    }
    return true;
}

// The colours and brush of a control of the main window (WM_CTLCOLORSTATIC and the like).
LRESULT NQ_MainWindowControlColors(HDC hdc, HWND control) {
    HWND hParent = GetParent(control);
    const bool selfDrawnParent = g_nqwinSelfDrawActive && hParent == g_hWndMain;
    std::map<HWND, COLORREF>::iterator background = g_controlBgColors.find(control);
    // The control's own colour comes first, then the self-drawn window's client colour, then the
    // system's button face. The value is used only to judge the contrast of the text below.
    const COLORREF bg = background != g_controlBgColors.end() ? background->second
                        : selfDrawnParent ? g_nqwinClientBgColor : GetSysColor(COLOR_BTNFACE);
    std::map<HWND, COLORREF>::iterator text = g_controlTextColors.find(control);
    if (text != g_controlTextColors.end()) {
        // For example, text of RGB(204, 204, 204) sums to 612 and a background of RGB(225, 225,
        // 225) to 675. Both are over their limits, so the system's window text colour is used. On
        // a dark background the light text stays.
        COLORREF color = text->second;
        // Near-white text on a light background would not be read.
        if (GetRValue(color) + GetGValue(color) + GetBValue(color) > 600 && GetRValue(bg) + GetGValue(bg) + GetBValue(bg) > 400)
            color = GetSysColor(COLOR_WINDOWTEXT);
        SetTextColor(hdc, color);
    } else {
        SetTextColor(hdc, selfDrawnParent ? RGB(204, 204, 204) : RGB(0, 0, 0));
    }
    if (background != g_controlBgColors.end()) {
        // The colour behind the characters and the brush that fills the rest must agree, or the
        // text would stand in a box of another shade. The control only borrows the returned brush,
        // which stays with the map.
        SetBkColor(hdc, background->second);
        std::map<HWND, HBRUSH>::iterator brush = g_windowBgBrushes.find(control);
        if (brush != g_windowBgBrushes.end())
            return (LRESULT)brush->second;
    }
    if (selfDrawnParent && g_nqwinClientBgBrush) {
        SetBkColor(hdc, g_nqwinClientBgColor);
        return (LRESULT)g_nqwinClientBgBrush;
    }
    SetBkColor(hdc, GetSysColor(COLOR_BTNFACE));
    // A system colour brush belongs to Windows, so returning it on every call leaks nothing.
    return (LRESULT)GetSysColorBrush(COLOR_BTNFACE);
}

// Where a point lies on a borderless main window (WM_NCHITTEST): its resizing edges, its caption
// buttons and the caption it is dragged by; HTNOWHERE when the default procedure answers.
LRESULT NQ_MainWindowHitTest(HWND hwnd, LPARAM lParam) {
    if (!g_windowBorderless[hwnd])
        return HTNOWHERE;
    // In client pixels: in a window 800 wide the right edge begins at x = 792.
    const int BORDER_WIDTH = 8;
    const int kNqwinTH = NQ_ScaleY(hwnd, 40);
    const int kNqwinBW = NQ_ScaleX(hwnd, 46);
    // These macros keep the sign, which matters on a monitor left of or above the primary one,
    // where screen coordinates are negative.
    POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(hwnd, &pt);
    RECT rc;
    GetClientRect(hwnd, &rc);
    const bool selfDrawn = g_nqwinSelfDrawActive && hwnd == g_hWndMain;
    // Comes before the edges, so the caption buttons stay clickable right up to the window's
    // border. HTCLIENT makes their mouse input arrive as ordinary client messages.
    if (selfDrawn && pt.y >= 0 && pt.y < kNqwinTH && pt.x >= rc.right - 3 * kNqwinBW)
        return HTCLIENT;
    if (g_windowBorderResizable[hwnd]) {
        const bool left = pt.x < BORDER_WIDTH, right = pt.x >= rc.right - BORDER_WIDTH;
        const bool top = pt.y < BORDER_WIDTH, bottom = pt.y >= rc.bottom - BORDER_WIDTH;
        // The corners go first because a point in a corner also satisfies the tests for both of
        // its edges.
        if (top && left) return HTTOPLEFT;
        if (top && right) return HTTOPRIGHT;
        if (bottom && left) return HTBOTTOMLEFT;
        if (bottom && right) return HTBOTTOMRIGHT;
        if (left) return HTLEFT;
        if (right && !(selfDrawn && pt.y < kNqwinTH)) return HTRIGHT;
        if (top) return HTTOP;
        if (bottom) return HTBOTTOM;
    }
    // The window itself comes back when no child lies under the point, so any bare part of the
    // client area drags the window. Over a child the default procedure decides.
    HWND child = ChildWindowFromPoint(hwnd, pt);
    if (child == NULL || child == hwnd)
        return HTCAPTION;
    return HTNOWHERE;
}

// NQ_RUNTIME_SECTION: progress-bar-extras
#ifndef PBST_NORMAL
#define PBST_NORMAL 1
#define PBST_ERROR 2
#define PBST_PAUSED 3
#endif
#ifndef PBM_SETSTATE
// Defined here only when the SDK headers in use do not already provide it.
#define PBM_SETSTATE (WM_USER + 16)
#define PBM_GETSTATE (WM_USER + 17)
#endif

// A progress bar drawn with visual styles ignores this colour and the background colour below;
// they take effect in the classic look.
void NQ_ProgressBar_SetBarColor(HWND hwnd, COLORREF color) { SendMessageW(hwnd, PBM_SETBARCOLOR, 0, (LPARAM)color); }
void NQ_ProgressBar_SetBarColor(HWND hwnd, const std::wstring& color) { NQ_ProgressBar_SetBarColor(hwnd, NQ_ParseColorStr(color)); }
// The overloads with an integer handle only cast it, without the window check that NQ_SetBgColor
// makes.
void NQ_ProgressBar_SetBarColor(intptr_t hwnd, COLORREF color) { NQ_ProgressBar_SetBarColor((HWND)hwnd, color); }
void NQ_ProgressBar_SetBarColor(intptr_t hwnd, const std::wstring& color) { NQ_ProgressBar_SetBarColor((HWND)hwnd, color); }
void NQ_ProgressBar_SetBkColor(HWND hwnd, COLORREF color) { SendMessageW(hwnd, PBM_SETBKCOLOR, 0, (LPARAM)color); }
void NQ_ProgressBar_SetBkColor(HWND hwnd, const std::wstring& color) { NQ_ProgressBar_SetBkColor(hwnd, NQ_ParseColorStr(color)); }
void NQ_ProgressBar_SetBkColor(intptr_t hwnd, COLORREF color) { NQ_ProgressBar_SetBkColor((HWND)hwnd, color); }
void NQ_ProgressBar_SetBkColor(intptr_t hwnd, const std::wstring& color) { NQ_ProgressBar_SetBkColor((HWND)hwnd, color); }

// Takes one of the PBST_ values above; the three named setters further down are shorthands for it.
void NQ_ProgressBar_SetState(HWND hwnd, int state) { SendMessageW(hwnd, PBM_SETSTATE, (WPARAM)state, 0); }
void NQ_ProgressBar_SetState(intptr_t hwnd, int state) { NQ_ProgressBar_SetState((HWND)hwnd, state); }
intptr_t NQ_ProgressBar_GetState(HWND hwnd) { return (int)SendMessageW(hwnd, PBM_GETSTATE, 0, 0); }
intptr_t NQ_ProgressBar_GetState(intptr_t hwnd) { return NQ_ProgressBar_GetState((HWND)hwnd); }
void NQ_ProgressBar_SetNormal(HWND hwnd) { NQ_ProgressBar_SetState(hwnd, PBST_NORMAL); }
void NQ_ProgressBar_SetNormal(intptr_t hwnd) { NQ_ProgressBar_SetState((HWND)hwnd, PBST_NORMAL); }
void NQ_ProgressBar_SetError(HWND hwnd) { NQ_ProgressBar_SetState(hwnd, PBST_ERROR); }
void NQ_ProgressBar_SetError(intptr_t hwnd) { NQ_ProgressBar_SetState((HWND)hwnd, PBST_ERROR); }
void NQ_ProgressBar_SetPaused(HWND hwnd) { NQ_ProgressBar_SetState(hwnd, PBST_PAUSED); }
void NQ_ProgressBar_SetPaused(intptr_t hwnd) { NQ_ProgressBar_SetState((HWND)hwnd, PBST_PAUSED); }

// NQ_RUNTIME_SECTION: button-note
void NQ_Button_SetNote(HWND hwnd, const std::wstring& note) { SendMessageW(hwnd, BCM_SETNOTE, 0, (LPARAM)note.c_str()); }
void NQ_Button_SetNote(intptr_t hwnd, const std::wstring& note) { NQ_Button_SetNote((HWND)hwnd, note); }

std::wstring NQ_Button_GetNote(HWND hwnd) {
    const DWORD length = (DWORD)SendMessageW(hwnd, BCM_GETNOTELENGTH, 0, 0);
    if (length == 0)
        return std::wstring();
    std::vector<wchar_t> buffer(length + 1, L'\0');
    // Read by the button as the capacity of the buffer in characters, including the terminating
    // null that BCM_GETNOTELENGTH does not count. The message takes its address, so it has to be a
    // variable.
    DWORD size = length + 1;
    SendMessageW(hwnd, BCM_GETNOTE, (WPARAM)&size, (LPARAM)buffer.data());
    // Built from the pointer, so the string ends at the first null and does not take in the rest
    // of the buffer.
    return std::wstring(buffer.data());
}
std::wstring NQ_Button_GetNote(intptr_t hwnd) { return NQ_Button_GetNote((HWND)hwnd); }

// Has an effect only on split buttons, whose arrow part it shows as pressed or released.
void NQ_Button_SetDropDownState(HWND hwnd, bool dropped) { SendMessageW(hwnd, BCM_SETDROPDOWNSTATE, dropped ? TRUE : FALSE, 0); }
void NQ_Button_SetDropDownState(intptr_t hwnd, bool dropped) { NQ_Button_SetDropDownState((HWND)hwnd, dropped); }
