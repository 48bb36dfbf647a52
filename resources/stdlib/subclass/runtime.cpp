// Control styling: controls are subclassed (SetWindowSubclass) and drawn in the colours of a
// preset or custom style, or of colours given per control. Buttons are drawn entirely here (GDI+
// for rounded and gradient faces); the other controls keep their own drawing and take their
// colours from the WM_CTLCOLOR* answers of their parent, which is subclassed as well, or from
// their own colour messages (list view, tree view, progress bar). Colours are COLORREF values;
// -1 (or "" in the "_Hex" forms) takes the colour from the style. A control styled without a
// style name follows the global style, so changing it and refreshing restyles those controls.
#include <windows.h>
#include <commctrl.h>
#include <uxtheme.h>
#include <gdiplus.h>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#pragma comment(lib, "user32.lib")
#pragma comment(lib, "gdi32.lib")
#pragma comment(lib, "comctl32.lib")
#pragma comment(lib, "gdiplus.lib")
#pragma comment(lib, "uxtheme.lib")

// Restyles Win32 controls by keeping one record per window and hooking window procedures. The
// public calls for single controls go through NQ_SubclassRt_Style, which stores the record,
// installs the control hook and hooks the window that receives the control's colour messages. At
// paint time both hooks look the record up and resolve colours: a value given per control wins,
// then the named style, then the global style. Style changes therefore show up at the next
// repaint, except for colours that list views, tree views and progress bars store themselves;
// NQ_Subclass_Refresh sends those again. Records and their brushes go away on removal or when the
// window is destroyed.
struct NQ_SubclassStyle
{
    std::wstring name;
    COLORREF background;
    COLORREF text;
    COLORREF border;
    // Face of a button under the mouse; other kinds do not read it.
    COLORREF hover;
    // Face of a button held down, and of the selected tab in a tab control.
    COLORREF pressed;
};

// The kind decides which messages NQ_SubclassRt_ControlProc answers itself and which settings
// NQ_Subclass_Remove has to undo.
enum NQ_SubclassKind {
    NQ_SC_Window, NQ_SC_Button, NQ_SC_Label, NQ_SC_Edit, NQ_SC_MultiEdit, NQ_SC_ComboBox, NQ_SC_ListBox,
    NQ_SC_RadioButton, NQ_SC_CheckBox, NQ_SC_ListView, NQ_SC_TreeView, NQ_SC_ProgressBar, NQ_SC_Tab
};

// What is known about one styled window. The record owns its brush, so whoever erases a record
// deletes the brush first.
struct NQ_SubclassControl
{
    int kind = NQ_SC_Window;
    std::wstring style;             // empty: the global style
    // Wider than a COLORREF so that -1 stays apart from real colours; 0 is black and counts as
    // given.
    long long background = -1;      // -1: the style's
    long long text = -1;
    long long border = -1;
    // Read for buttons only; a gradient replaces the plain face.
    bool gradient = false;
    COLORREF gradientStart = 0;
    COLORREF gradientEnd = 0;
    bool vertical = true;
    // Consulted only when the kind is a label.
    std::function<void(intptr_t, intptr_t)> drawCallback;
    HBRUSH brush = NULL;            // of the background, answered to WM_CTLCOLOR*
    COLORREF brushColour = 0;
    // Whether the mouse is over the button; also shows that a leave message has been requested.
    bool hot = false;
};

// The list grows when a style is registered, and growing can move its elements, so pointers and
// references to a style must not be kept across a registration. The order matters as well, because
// styles are also chosen by index.
static std::vector<NQ_SubclassStyle>& NQ_SubclassRt_Styles() {
    static std::vector<NQ_SubclassStyle> styles = {
        {L"浅色", RGB(245, 245, 245), RGB(33, 33, 33), RGB(200, 200, 200), RGB(229, 241, 251), RGB(204, 228, 247)},
        {L"深色", RGB(43, 43, 43), RGB(255, 255, 255), RGB(85, 85, 85), RGB(62, 62, 62), RGB(30, 30, 30)},
        {L"蓝色", RGB(33, 118, 210), RGB(255, 255, 255), RGB(21, 88, 170), RGB(66, 145, 230), RGB(18, 80, 160)},
        {L"绿色", RGB(56, 142, 60), RGB(255, 255, 255), RGB(37, 110, 41), RGB(76, 175, 80), RGB(27, 94, 32)},
        {L"紫色", RGB(103, 58, 183), RGB(255, 255, 255), RGB(74, 40, 140), RGB(126, 87, 194), RGB(69, 39, 160)},
        {L"橙色", RGB(245, 124, 0), RGB(255, 255, 255), RGB(200, 95, 0), RGB(255, 152, 0), RGB(230, 81, 0)},
        {L"红色", RGB(211, 47, 47), RGB(255, 255, 255), RGB(170, 30, 30), RGB(229, 57, 53), RGB(183, 28, 28)},
        {L"粉色", RGB(252, 228, 236), RGB(136, 14, 79), RGB(240, 98, 146), RGB(248, 187, 208), RGB(244, 143, 177)},
    };
    return styles;
}

// An index and not a pointer, so it survives growth of the list. It stays in range because styles
// are added or overwritten but not taken out.
static size_t g_NQ_SubclassGlobalStyle = 0;
// A std::map keeps its entries in place, so a reference to one record stays valid while others are
// added or erased.
static std::map<HWND, NQ_SubclassControl> g_NQ_SubclassControls;
static std::map<HWND, bool> g_NQ_SubclassParents; // parents that answer WM_CTLCOLOR* for their children

// A subclass is identified by its procedure and ID together. A styled window carries both hooks,
// one as a control and one as the parent of its children.
static const UINT_PTR NQ_SUBCLASS_CONTROL_ID = 0x4E51;
static const UINT_PTR NQ_SUBCLASS_PARENT_ID = 0x4E52;

// Exact, case-sensitive comparison. The pointer leads into the style list and is meant for
// immediate use.
static const NQ_SubclassStyle* NQ_SubclassRt_FindStyle(const std::wstring& name) {
    for (const NQ_SubclassStyle& style : NQ_SubclassRt_Styles()) {
        if (style.name == name)
            return &style;
    }
    return nullptr;
}

// An empty name and a name that is not found both lead to the global style, so the result is
// always a usable style.
static const NQ_SubclassStyle& NQ_SubclassRt_StyleOf(const NQ_SubclassControl& control) {
    const NQ_SubclassStyle* style = control.style.empty() ? nullptr : NQ_SubclassRt_FindStyle(control.style);
    return style ? *style : NQ_SubclassRt_Styles()[g_NQ_SubclassGlobalStyle];
}

// Like the two functions after it, takes any value from 0 up as given and asks the style only for
// negative ones.
static COLORREF NQ_SubclassRt_Background(const NQ_SubclassControl& control) {
    return control.background >= 0 ? (COLORREF)control.background : NQ_SubclassRt_StyleOf(control).background;
}
static COLORREF NQ_SubclassRt_Text(const NQ_SubclassControl& control) {
    return control.text >= 0 ? (COLORREF)control.text : NQ_SubclassRt_StyleOf(control).text;
}
static COLORREF NQ_SubclassRt_Border(const NQ_SubclassControl& control) {
    return control.border >= 0 ? (COLORREF)control.border : NQ_SubclassRt_StyleOf(control).border;
}

// "#RRGGBB" or "RRGGBB" as a COLORREF; -1 for anything else.
static long long NQ_SubclassRt_Hex(const std::wstring& text) {
    std::wstring digits = !text.empty() && text[0] == L'#' ? text.substr(1) : text;
    // Short forms such as "#FFF" and an empty string end here. Since -1 means "from the style", a
    // mistyped colour falls back to the style's.
    if (digits.size() != 6 || digits.find_first_not_of(L"0123456789abcdefABCDEF") != std::wstring::npos)
        return -1;
    const unsigned long value = wcstoul(digits.c_str(), nullptr, 16);
    // A COLORREF holds red in the low byte, the reverse of the written order: "#FF8000" splits
    // into 255, 128, 0 and becomes 0x000080FF.
    return (long long)RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

// Caches one brush per record, as colour messages arrive on each repaint. The record keeps
// ownership, so callers must not delete the result.
static HBRUSH NQ_SubclassRt_Brush(NQ_SubclassControl& control) {
    const COLORREF colour = NQ_SubclassRt_Background(control);
    // The resolved colour is compared, so a changed global style is noticed here without anyone
    // resetting the brush.
    if (!control.brush || control.brushColour != colour) {
        if (control.brush)
            DeleteObject(control.brush);
        control.brush = CreateSolidBrush(colour);
        control.brushColour = colour;
    }
    return control.brush;
}

// Starts GDI+ at the first button painted and once per process. After a failed start the next call
// tries again, and meanwhile buttons get the plain GDI face.
static bool NQ_SubclassRt_GdiplusReady() {
    static ULONG_PTR token = 0;
    static bool started = false;
    if (!started) {
        Gdiplus::GdiplusStartupInput input;
        started = Gdiplus::GdiplusStartup(&token, &input, NULL) == Gdiplus::Ok;
    }
    return started;
}

// GDI+ wants an alpha value as well; 255 is opaque.
static Gdiplus::Color NQ_SubclassRt_Colour(COLORREF colour) {
    return Gdiplus::Color(255, GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// Look of a disabled control: brightness weighted 30/59/11, then averaged with 160 to lower the
// contrast. Black becomes 80 and white 207, so results stay between these two.
static COLORREF NQ_SubclassRt_Grey(COLORREF colour) {
    const int grey = (GetRValue(colour) * 30 + GetGValue(colour) * 59 + GetBValue(colour) * 11) / 100;
    return RGB((grey + 160) / 2, (grey + 160) / 2, (grey + 160) / 2);
}

// Draws the button completely, from the corners to the caption, because WM_PAINT does not go on to
// the system for buttons.
static void NQ_SubclassRt_PaintButton(HWND window, NQ_SubclassControl& control) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    const NQ_SubclassStyle& style = NQ_SubclassRt_StyleOf(control);
    // The button itself tracks whether it is held down, by mouse or keyboard, so it is asked at
    // paint time.
    const bool pressed = (SendMessageW(window, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
    const bool enabled = IsWindowEnabled(window) != FALSE;
    COLORREF face = NQ_SubclassRt_Background(control);
    // Hover and pressed faces belong to the style. A button with its own background keeps that
    // colour in every state, and a disabled one does not react to the mouse.
    if (control.background < 0 && enabled)
        face = pressed ? style.pressed : control.hot ? style.hover : style.background;

    // The parent's background around the rounded corners.
    HWND parent = GetParent(window);
    // The corners outside the rounded path must look like the parent. If the parent is styled its
    // current background is used, otherwise the system's button face.
    auto parentRecord = g_NQ_SubclassControls.find(parent);
    HBRUSH around = parentRecord != g_NQ_SubclassControls.end() ? NQ_SubclassRt_Brush(parentRecord->second)
                                                               : GetSysColorBrush(COLOR_BTNFACE);
    FillRect(dc, &client, around);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (NQ_SubclassRt_GdiplusReady()) {
        Gdiplus::Graphics graphics(dc);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        Gdiplus::GraphicsPath path;
        // Smaller corners for low buttons: radius 4 below a height of 24, otherwise 6.
        const int radius = height < 24 ? 4 : 6;
        // Left edge of the right-hand arcs. The 1 keeps the outline inside the client area: width
        // 100 and radius 6 give 87, and the 12 wide arc ends at 99, the last pixel column.
        const int right = width - 1 - 2 * radius;
        const int bottom = height - 1 - 2 * radius;
        // Four quarter circles, clockwise from the top left. AddArc joins each to the previous one
        // with a straight line, so the order of the calls draws the sides.
        path.AddArc(0, 0, 2 * radius, 2 * radius, 180, 90);
        path.AddArc(right, 0, 2 * radius, 2 * radius, 270, 90);
        path.AddArc(right, bottom, 2 * radius, 2 * radius, 0, 90);
        path.AddArc(0, bottom, 2 * radius, 2 * radius, 90, 90);
        path.CloseFigure();
        if (control.gradient) {
            COLORREF start = control.gradientStart;
            COLORREF end = control.gradientEnd;
            // Reversing the two colours makes the button look pushed in.
            if (pressed)
                std::swap(start, end);
            Gdiplus::LinearGradientBrush brush(Gdiplus::Point(0, 0),
                                               control.vertical ? Gdiplus::Point(0, height) : Gdiplus::Point(width, 0),
                                               NQ_SubclassRt_Colour(start), NQ_SubclassRt_Colour(end));
            graphics.FillPath(&brush, &path);
        } else {
            Gdiplus::SolidBrush brush(NQ_SubclassRt_Colour(enabled ? face : NQ_SubclassRt_Grey(face)));
            graphics.FillPath(&brush, &path);
        }
        Gdiplus::Pen pen(NQ_SubclassRt_Colour(NQ_SubclassRt_Border(control)), 1.0f);
        graphics.DrawPath(&pen, &path);
    } else {
        // Without GDI+ the face is a plain rectangle.
        HBRUSH brush = CreateSolidBrush(face);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
    }

    // Holds 511 characters and the terminator; a longer caption is cut.
    wchar_t text[512] = {0};
    GetWindowTextW(window, text, 512);
    HFONT font = (HFONT)SendMessageW(window, WM_GETFONT, 0, 0);
    // WM_GETFONT answers NULL when the button uses the system font, which the device context
    // starts with, so nothing is selected then.
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : NULL;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, enabled ? NQ_SubclassRt_Text(control) : NQ_SubclassRt_Grey(NQ_SubclassRt_Text(control)));
    RECT textRect = client;
    // The caption moves one pixel right and down with the push.
    if (pressed)
        OffsetRect(&textRect, 1, 1);
    // DT_NOPREFIX draws an & as it is and not as an underline mark.
    DrawTextW(dc, text, -1, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The button's font must not stay selected in a device context that is handed back.
    if (oldFont)
        SelectObject(dc, oldFont);
    EndPaint(window, &paint);
}

// The border of an edit, combo box or list box in the border colour, over the one the system drew.
static void NQ_SubclassRt_PaintBorder(HWND window, NQ_SubclassControl& control) {
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    const LONG_PTR extended = GetWindowLongPtrW(window, GWL_EXSTYLE);
    // A control created without a border has no frame area to colour; drawing anyway would cover
    // its content.
    if (!(style & WS_BORDER) && !(extended & WS_EX_CLIENTEDGE))
        return;
    // The border lies outside the client area, which GetDC would not reach.
    HDC dc = GetWindowDC(window);
    RECT bounds;
    GetWindowRect(window, &bounds);
    // The window's device context starts at the window's own corner, so the screen rectangle is
    // moved to the origin: (100,50)-(300,80) becomes (0,0)-(200,30).
    OffsetRect(&bounds, -bounds.left, -bounds.top);
    HBRUSH border = CreateSolidBrush(NQ_SubclassRt_Border(control));
    FrameRect(dc, &bounds, border);
    DeleteObject(border);
    // A client edge is two pixels thick by default. The outer ring has the border colour; the
    // inner one is painted in the background to hide the rest of the sunken edge.
    if (extended & WS_EX_CLIENTEDGE) {
        InflateRect(&bounds, -1, -1);
        FrameRect(dc, &bounds, NQ_SubclassRt_Brush(control));
    }
    ReleaseDC(window, dc);
}

// Colours the controls keep in themselves.
static void NQ_SubclassRt_ApplyOwnColours(HWND window, NQ_SubclassControl& control) {
    const COLORREF background = NQ_SubclassRt_Background(control);
    const COLORREF text = NQ_SubclassRt_Text(control);
    // These controls store a copy of the colours, so this has to run again after a style changes.
    // Other kinds are asked about at paint time and need nothing here.
    switch (control.kind) {
    case NQ_SC_ListView:
        SendMessageW(window, LVM_SETBKCOLOR, 0, (LPARAM)background);
        // The area behind item text has a colour of its own in a list view; left out, it would
        // show as differently coloured boxes.
        SendMessageW(window, LVM_SETTEXTBKCOLOR, 0, (LPARAM)background);
        SendMessageW(window, LVM_SETTEXTCOLOR, 0, (LPARAM)text);
        break;
    case NQ_SC_TreeView:
        SendMessageW(window, TVM_SETBKCOLOR, 0, (LPARAM)background);
        SendMessageW(window, TVM_SETTEXTCOLOR, 0, (LPARAM)text);
        break;
    case NQ_SC_ProgressBar:
        // Of a progress bar, "text" is the bar and "background" the track.
        SendMessageW(window, PBM_SETBARCOLOR, 0, (LPARAM)text);
        SendMessageW(window, PBM_SETBKCOLOR, 0, (LPARAM)background);
        break;
    default:
        break;
    }
}

// Hook of a styled control. Messages it does not finish itself go to DefSubclassProc, which keeps
// the control's normal behaviour.
static LRESULT CALLBACK NQ_SubclassRt_ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                                  DWORD_PTR) {
    // Looked up per message, because the record can be gone while messages still arrive, for
    // instance during NQ_Subclass_Remove.
    auto record = g_NQ_SubclassControls.find(window);
    if (record == g_NQ_SubclassControls.end())
        return DefSubclassProc(window, message, wParam, lParam);
    NQ_SubclassControl& control = record->second;
    switch (message) {
    case WM_PAINT:
        if (control.kind == NQ_SC_Button) {
            NQ_SubclassRt_PaintButton(window, control);
            return 0;
        }
        if (control.kind == NQ_SC_Label && control.drawCallback) {
            PAINTSTRUCT paint;
            // BeginPaint also marks the area as painted; returning 0 without it would make Windows
            // send WM_PAINT again and again.
            HDC dc = BeginPaint(window, &paint);
            RECT client;
            GetClientRect(window, &client);
            FillRect(dc, &client, NQ_SubclassRt_Brush(control));
            // A copy, because the callback may restyle or remove this very label. That could
            // destroy the stored function while it runs, so `control` is not touched after the
            // call.
            const std::function<void(intptr_t, intptr_t)> callback = control.drawCallback;
            callback((intptr_t)window, (intptr_t)dc);
            EndPaint(window, &paint);
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        // Claims the background is done. The paint code covers the whole client area anyway, and
        // erasing first would flicker.
        if (control.kind == NQ_SC_Button)
            return 1;
        if (control.kind == NQ_SC_Window || control.kind == NQ_SC_Tab) {
            RECT client;
            GetClientRect(window, &client);
            FillRect((HDC)wParam, &client, NQ_SubclassRt_Brush(control));
            return 1;
        }
        break;
    case WM_MOUSEMOVE:
        // Windows reports leaving only on request and once per request. The flag makes the request
        // on the first move and skips the following ones; WM_MOUSELEAVE clears it, so the next
        // entry asks again.
        if (control.kind == NQ_SC_Button && !control.hot) {
            control.hot = true;
            TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, window, 0};
            TrackMouseEvent(&track);
            InvalidateRect(window, NULL, FALSE);
        }
        break;
    case WM_MOUSELEAVE:
        if (control.kind == NQ_SC_Button) {
            control.hot = false;
            InvalidateRect(window, NULL, FALSE);
        }
        break;
    case WM_NCPAINT: {
        // The system draws its border first; in the other order it would paint over the coloured
        // one.
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        if (control.kind == NQ_SC_Edit || control.kind == NQ_SC_MultiEdit || control.kind == NQ_SC_ComboBox ||
            control.kind == NQ_SC_ListBox || control.kind == NQ_SC_ListView)
            NQ_SubclassRt_PaintBorder(window, control);
        return result;
    }
    case WM_NCDESTROY:
        // Last message of the window, so the record is released here. `control` and `record` are
        // invalid after the erase; the message still goes on to the next procedure below.
        if (control.brush)
            DeleteObject(control.brush);
        g_NQ_SubclassControls.erase(record);
        RemoveWindowSubclass(window, NQ_SubclassRt_ControlProc, NQ_SUBCLASS_CONTROL_ID);
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

// Hook of a window whose children are styled. It answers for children that have a record and
// leaves the others to the default handling.
static LRESULT CALLBACK NQ_SubclassRt_ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                                 DWORD_PTR) {
    switch (message) {
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN: {
        // For colour messages lParam is the child and wParam its device context. The lookup goes
        // from the child itself to an owning combo box and then, for static controls, to this
        // window.
        auto child = g_NQ_SubclassControls.find((HWND)lParam);
        // A combo box's drop-down list reports itself; its colours are the combo box's.
        if (child == g_NQ_SubclassControls.end() && message == WM_CTLCOLORLISTBOX) {
            // GetComboBoxInfo requires the size field to be filled in before the call.
            COMBOBOXINFO info = {sizeof info};
            for (auto it = g_NQ_SubclassControls.begin(); it != g_NQ_SubclassControls.end(); ++it) {
                if (it->second.kind == NQ_SC_ComboBox && GetComboBoxInfo(it->first, &info) && info.hwndList == (HWND)lParam)
                    child = it;
            }
        }
        // Plain labels of a styled window take the window's colours.
        if (child == g_NQ_SubclassControls.end() && message == WM_CTLCOLORSTATIC)
            child = g_NQ_SubclassControls.find(window);
        // An unstyled child keeps the system's colours.
        if (child == g_NQ_SubclassControls.end())
            break;
        HDC dc = (HDC)wParam;
        SetTextColor(dc, NQ_SubclassRt_Text(child->second));
        // The background colour fills behind the letters and the returned brush the rest, so both
        // have to come from the same record or the text stands in a box.
        SetBkColor(dc, NQ_SubclassRt_Background(child->second));
        // The system uses the brush after this returns and does not delete it, which is why it is
        // the record's cached one.
        return (LRESULT)NQ_SubclassRt_Brush(child->second);
    }
    // Reaches the parent because styling a tab control makes it owner-drawn; each tab arrives as
    // an item of its own.
    case WM_DRAWITEM: {
        const DRAWITEMSTRUCT* item = (const DRAWITEMSTRUCT*)lParam;
        auto child = item ? g_NQ_SubclassControls.find(item->hwndItem) : g_NQ_SubclassControls.end();
        if (child == g_NQ_SubclassControls.end() || child->second.kind != NQ_SC_Tab)
            break;
        NQ_SubclassControl& control = child->second;
        const NQ_SubclassStyle& style = NQ_SubclassRt_StyleOf(control);
        const bool selected = (item->itemState & ODS_SELECTED) != 0;
        // The selected tab takes the control's own background if one was given, otherwise the
        // style's pressed colour. Unselected tabs take the ordinary background.
        HBRUSH face = CreateSolidBrush(selected ? (control.background >= 0 ? (COLORREF)control.background : style.pressed)
                                                : NQ_SubclassRt_Background(control));
        FillRect(item->hDC, &item->rcItem, face);
        DeleteObject(face);
        // The tab control copies its caption into this buffer, at most 255 characters and the
        // terminator.
        wchar_t text[256] = {0};
        TCITEMW tab = {};
        tab.mask = TCIF_TEXT;
        tab.pszText = text;
        tab.cchTextMax = 256;
        SendMessageW(item->hwndItem, TCM_GETITEMW, item->itemID, (LPARAM)&tab);
        SetBkMode(item->hDC, TRANSPARENT);
        SetTextColor(item->hDC, NQ_SubclassRt_Text(control));
        RECT rect = item->rcItem;
        DrawTextW(item->hDC, text, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        return TRUE;
    }
    case WM_NCDESTROY:
        // Forgetting the handle matters because Windows can reuse its value; a new window with it
        // would otherwise count as hooked already.
        g_NQ_SubclassParents.erase(window);
        RemoveWindowSubclass(window, NQ_SubclassRt_ParentProc, NQ_SUBCLASS_PARENT_ID);
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

// May be called for every child of a window, as a window already hooked is skipped. The hook stays
// until the window is destroyed, even when its styled children are removed.
static void NQ_SubclassRt_WatchParent(HWND window) {
    if (!window || g_NQ_SubclassParents.count(window))
        return;
    // Recorded only on success, so the next styled child tries again.
    if (SetWindowSubclass(window, NQ_SubclassRt_ParentProc, NQ_SUBCLASS_PARENT_ID, 0))
        g_NQ_SubclassParents[window] = true;
}

// Styles a control of a kind; false when the handle is no window or the style name is unknown.
static bool NQ_SubclassRt_Style(intptr_t handle, int kind, long long background, long long text, long long border,
                                const std::wstring& style) {
    HWND window = (HWND)handle;
    // Both checks come before any change, so a call with a wrong style name leaves an existing
    // styling as it was.
    if (!IsWindow(window) || (!style.empty() && !NQ_SubclassRt_FindStyle(style)))
        return false;
    // Has to be read before the next line, where operator[] creates a missing record.
    const bool isNew = g_NQ_SubclassControls.count(window) == 0;
    NQ_SubclassControl& control = g_NQ_SubclassControls[window];
    control.kind = kind;
    control.style = style;
    control.background = background;
    control.text = text;
    control.border = border;
    // Styling again drops an earlier gradient, and NQ_Subclass_Button_Gradient sets its own
    // afterwards. Draw callback, cached brush and hover state carry over.
    control.gradient = false;
    // A record without a hook would count as styled but not be drawn, so it is taken out again.
    if (isNew && !SetWindowSubclass(window, NQ_SubclassRt_ControlProc, NQ_SUBCLASS_CONTROL_ID, 0)) {
        g_NQ_SubclassControls.erase(window);
        return false;
    }
    // Visual styles ignore the colours a parent answers; the control is drawn classically.
    if (kind == NQ_SC_RadioButton || kind == NQ_SC_CheckBox || kind == NQ_SC_ProgressBar || kind == NQ_SC_Tab)
        SetWindowTheme(window, L" ", L" ");
    // Makes the tab control send WM_DRAWITEM to its parent, where the tabs are painted.
    if (kind == NQ_SC_Tab)
        SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) | TCS_OWNERDRAWFIXED);
    // Colour messages go to the parent of a control. A window is hooked itself, to answer for its
    // children; a control has its parent hooked.
    if (kind == NQ_SC_Window)
        NQ_SubclassRt_WatchParent(window);
    else
        NQ_SubclassRt_WatchParent(GetParent(window));
    // After the theme is switched off, because a themed progress bar ignores the colours it is
    // sent.
    NQ_SubclassRt_ApplyOwnColours(window, control);
    // RDW_FRAME brings a WM_NCPAINT for the border, and the children are included because labels
    // may take the window's colours.
    RedrawWindow(window, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return true;
}

// Changes the choice but repaints nothing; NQ_Subclass_RefreshAll makes it visible at once. An
// unknown name leaves the current style in place.
bool NQ_Subclass_SetGlobalStyle(const std::wstring& name) {
    std::vector<NQ_SubclassStyle>& styles = NQ_SubclassRt_Styles();
    for (size_t i = 0; i < styles.size(); ++i) {
        if (styles[i].name == name) {
            g_NQ_SubclassGlobalStyle = i;
            return true;
        }
    }
    return false;
}

// Counts from 0 in the order of NQ_Subclass_GetStyleList.
bool NQ_Subclass_SetGlobalStyleIndex(intptr_t index) {
    if (index < 0 || (size_t)index >= NQ_SubclassRt_Styles().size())
        return false;
    g_NQ_SubclassGlobalStyle = (size_t)index;
    return true;
}

NQ_Array NQ_Subclass_GetStyleList() {
    NQ_Array names;
    for (const NQ_SubclassStyle& style : NQ_SubclassRt_Styles())
        names.push_back(NQ_Any(style.name));
    return names;
}

// A custom style of an existing name replaces it.
bool NQ_Subclass_RegisterStyle(const std::wstring& name, intptr_t background, intptr_t text, intptr_t border,
                               intptr_t hover = -1, intptr_t pressed = -1) {
    // The three base colours have to be given; -1 stands for "automatic" in hover and pressed
    // only.
    if (name.empty() || background < 0 || text < 0 || border < 0)
        return false;
    const COLORREF face = (COLORREF)background;
    // Automatic hover and pressed faces: a little lighter and a little darker.
    const auto shade = [face](int step) {
        // Keeps a channel within 0 to 255: 245 with step 20 would be 265 and becomes 255, 10 with
        // step -25 becomes 0.
        const auto part = [step](int value) { return value + step < 0 ? 0 : value + step > 255 ? 255 : value + step; };
        return RGB(part(GetRValue(face)), part(GetGValue(face)), part(GetBValue(face)));
    };
    const NQ_SubclassStyle style = {name, face, (COLORREF)text, (COLORREF)border,
                                    hover >= 0 ? (COLORREF)hover : shade(20), pressed >= 0 ? (COLORREF)pressed : shade(-25)};
    std::vector<NQ_SubclassStyle>& styles = NQ_SubclassRt_Styles();
    for (NQ_SubclassStyle& existing : styles) {
        // Overwritten in place, so the index stays the same and a global style of this name takes
        // the new colours.
        if (existing.name == name) {
            existing = style;
            return true;
        }
    }
    styles.push_back(style);
    return true;
}

// A window has no border colour here, so -1 is stored for it. Only this kind also lends its
// colours to unstyled labels inside.
bool NQ_Subclass_Window(intptr_t handle, intptr_t background = -1, intptr_t text = -1, const std::wstring& style = L"") {
    return NQ_SubclassRt_Style(handle, NQ_SC_Window, background, text, -1, style);
}
bool NQ_Subclass_Window_Hex(intptr_t handle, const std::wstring& background = L"", const std::wstring& text = L"",
                            const std::wstring& style = L"") {
    return NQ_SubclassRt_Style(handle, NQ_SC_Window, NQ_SubclassRt_Hex(background), NQ_SubclassRt_Hex(text), -1, style);
}

bool NQ_Subclass_Button(intptr_t handle, intptr_t background = -1, intptr_t text = -1, intptr_t border = -1,
                        const std::wstring& style = L"") {
    return NQ_SubclassRt_Style(handle, NQ_SC_Button, background, text, border, style);
}
bool NQ_Subclass_Button_Hex(intptr_t handle, const std::wstring& background = L"", const std::wstring& text = L"",
                            const std::wstring& border = L"", const std::wstring& style = L"") {
    return NQ_SubclassRt_Style(handle, NQ_SC_Button, NQ_SubclassRt_Hex(background), NQ_SubclassRt_Hex(text),
                               NQ_SubclassRt_Hex(border), style);
}

// Start and end are used as given; the border comes from the global style.
bool NQ_Subclass_Button_Gradient(intptr_t handle, intptr_t start, intptr_t end, bool vertical = true, intptr_t text = -1) {
    if (!NQ_SubclassRt_Style(handle, NQ_SC_Button, -1, text, -1, L""))
        return false;
    // The record exists, since the styling above succeeded. The gradient has to be set after that
    // call, which clears it.
    NQ_SubclassControl& control = g_NQ_SubclassControls[(HWND)handle];
    control.gradient = true;
    control.gradientStart = (COLORREF)start;
    control.gradientEnd = (COLORREF)end;
    control.vertical = vertical;
    InvalidateRect((HWND)handle, NULL, TRUE);
    return true;
}

bool NQ_Subclass_Label(intptr_t handle, intptr_t background = -1, intptr_t text = -1, const std::wstring& style = L"") {
    return NQ_SubclassRt_Style(handle, NQ_SC_Label, background, text, -1, style);
}
bool NQ_Subclass_Label_Hex(intptr_t handle, const std::wstring& background = L"", const std::wstring& text = L"",
                           const std::wstring& style = L"") {
    return NQ_SubclassRt_Style(handle, NQ_SC_Label, NQ_SubclassRt_Hex(background), NQ_SubclassRt_Hex(text), -1, style);
}

// The callback gets the label and the device context of its paint.
bool NQ_Subclass_Label_SetDrawCallback(intptr_t handle, const std::function<void(intptr_t, intptr_t)>& callback) {
    HWND window = (HWND)handle;
    // An empty callback is refused, as it could not be called. A handle without a record becomes a
    // label in the global style; one that has a record keeps its kind and colours.
    if (!callback || (!g_NQ_SubclassControls.count(window) && !NQ_SubclassRt_Style(handle, NQ_SC_Label, -1, -1, -1, L"")))
        return false;
    g_NQ_SubclassControls[window].drawCallback = callback;
    InvalidateRect(window, NULL, TRUE);
    return true;
}

// Each kind's two forms are written out, not made by a macro: a build that splits the runtime
// into units reads its functions' definitions from the text as written.
static bool NQ_SubclassRt_StyleHex(intptr_t handle, int kind, const std::wstring& background, const std::wstring& text,
                                   const std::wstring& border, const std::wstring& style) {
    return NQ_SubclassRt_Style(handle, kind, NQ_SubclassRt_Hex(background), NQ_SubclassRt_Hex(text),
                               NQ_SubclassRt_Hex(border), style);
}
// The kinds whose two forms take background, text, border and style.
bool NQ_Subclass_Edit(intptr_t handle, intptr_t background = -1, intptr_t text = -1, intptr_t border = -1,
        const std::wstring& style = L"") {
    return NQ_SubclassRt_Style(handle, NQ_SC_Edit, background, text, border, style);
}
bool NQ_Subclass_Edit_Hex(intptr_t handle, const std::wstring& background = L"", const std::wstring& text = L"",
        const std::wstring& border = L"", const std::wstring& style = L"") {
    // The texts are converted in NQ_SubclassRt_StyleHex, where empty or malformed ones become -1.
    return NQ_SubclassRt_StyleHex(handle, NQ_SC_Edit, background, text, border, style);
}
bool NQ_Subclass_MultiEdit(intptr_t handle, intptr_t background = -1, intptr_t text = -1, intptr_t border = -1,
        const std::wstring& style = L"") {
    // Drawn like a single-line edit; the separate kind records which sort it is.
    return NQ_SubclassRt_Style(handle, NQ_SC_MultiEdit, background, text, border, style);
}
bool NQ_Subclass_MultiEdit_Hex(intptr_t handle, const std::wstring& background = L"", const std::wstring& text = L"",
        const std::wstring& border = L"", const std::wstring& style = L"") {
    return NQ_SubclassRt_StyleHex(handle, NQ_SC_MultiEdit, background, text, border, style);
}
bool NQ_Subclass_ComboBox(intptr_t handle, intptr_t background = -1, intptr_t text = -1, intptr_t border = -1,
        const std::wstring& style = L"") {
    return NQ_SubclassRt_Style(handle, NQ_SC_ComboBox, background, text, border, style);
}
bool NQ_Subclass_ComboBox_Hex(intptr_t handle, const std::wstring& background = L"", const std::wstring& text = L"",
        const std::wstring& border = L"", const std::wstring& style = L"") {
    return NQ_SubclassRt_StyleHex(handle, NQ_SC_ComboBox, background, text, border, style);
}
bool NQ_Subclass_ListBox(intptr_t handle, intptr_t background = -1, intptr_t text = -1, intptr_t border = -1,
        const std::wstring& style = L"") {
    return NQ_SubclassRt_Style(handle, NQ_SC_ListBox, background, text, border, style);
}
bool NQ_Subclass_ListBox_Hex(intptr_t handle, const std::wstring& background = L"", const std::wstring& text = L"",
        const std::wstring& border = L"", const std::wstring& style = L"") {
    return NQ_SubclassRt_StyleHex(handle, NQ_SC_ListBox, background, text, border, style);
}
bool NQ_Subclass_ListView(intptr_t handle, intptr_t background = -1, intptr_t text = -1, intptr_t border = -1,
        const std::wstring& style = L"") {
    // The border shows only if the list view has one, while the other colours are sent to the
    // control by NQ_SubclassRt_ApplyOwnColours.
    return NQ_SubclassRt_Style(handle, NQ_SC_ListView, background, text, border, style);
}
bool NQ_Subclass_ListView_Hex(intptr_t handle, const std::wstring& background = L"", const std::wstring& text = L"",
        const std::wstring& border = L"", const std::wstring& style = L"") {
    return NQ_SubclassRt_StyleHex(handle, NQ_SC_ListView, background, text, border, style);
}
// The kinds whose two forms take background, text and style.
bool NQ_Subclass_RadioButton(intptr_t handle, intptr_t background = -1, intptr_t text = -1, const std::wstring& style = L"") {
    return NQ_SubclassRt_Style(handle, NQ_SC_RadioButton, background, text, -1, style);
}
bool NQ_Subclass_RadioButton_Hex(intptr_t handle, const std::wstring& background = L"", const std::wstring& text = L"",
        const std::wstring& style = L"") {
    // The empty border text becomes -1, which matches the plain form above.
    return NQ_SubclassRt_StyleHex(handle, NQ_SC_RadioButton, background, text, L"", style);
}
bool NQ_Subclass_CheckBox(intptr_t handle, intptr_t background = -1, intptr_t text = -1, const std::wstring& style = L"") {
    return NQ_SubclassRt_Style(handle, NQ_SC_CheckBox, background, text, -1, style);
}
bool NQ_Subclass_CheckBox_Hex(intptr_t handle, const std::wstring& background = L"", const std::wstring& text = L"",
        const std::wstring& style = L"") {
    return NQ_SubclassRt_StyleHex(handle, NQ_SC_CheckBox, background, text, L"", style);
}
bool NQ_Subclass_TreeView(intptr_t handle, intptr_t background = -1, intptr_t text = -1, const std::wstring& style = L"") {
    // The tree view gets both colours by message and stores them, so a later change of the global
    // style needs a refresh to reach it.
    return NQ_SubclassRt_Style(handle, NQ_SC_TreeView, background, text, -1, style);
}
bool NQ_Subclass_TreeView_Hex(intptr_t handle, const std::wstring& background = L"", const std::wstring& text = L"",
        const std::wstring& style = L"") {
    return NQ_SubclassRt_StyleHex(handle, NQ_SC_TreeView, background, text, L"", style);
}
bool NQ_Subclass_Tab(intptr_t handle, intptr_t background = -1, intptr_t text = -1, const std::wstring& style = L"") {
    return NQ_SubclassRt_Style(handle, NQ_SC_Tab, background, text, -1, style);
}
bool NQ_Subclass_Tab_Hex(intptr_t handle, const std::wstring& background = L"", const std::wstring& text = L"",
        const std::wstring& style = L"") {
    return NQ_SubclassRt_StyleHex(handle, NQ_SC_Tab, background, text, L"", style);
}

// Of a progress bar the first colour is the bar's, the second the track's.
bool NQ_Subclass_ProgressBar(intptr_t handle, intptr_t bar = -1, intptr_t track = -1, const std::wstring& style = L"") {
    // The arguments change places: the track is stored as background and the bar as text, the way
    // NQ_SubclassRt_ApplyOwnColours reads them.
    return NQ_SubclassRt_Style(handle, NQ_SC_ProgressBar, track, bar, -1, style);
}
bool NQ_Subclass_ProgressBar_Hex(intptr_t handle, const std::wstring& bar = L"", const std::wstring& track = L"",
                                 const std::wstring& style = L"") {
    return NQ_SubclassRt_Style(handle, NQ_SC_ProgressBar, NQ_SubclassRt_Hex(track), NQ_SubclassRt_Hex(bar), -1, style);
}

// Undoes NQ_SubclassRt_Style for one control; false when it was not styled. The hook on the parent
// stays.
bool NQ_Subclass_Remove(intptr_t handle) {
    HWND window = (HWND)handle;
    auto record = g_NQ_SubclassControls.find(window);
    if (record == g_NQ_SubclassControls.end())
        return false;
    // Copied out, because the record is erased before the kind is needed to undo the settings.
    const int kind = record->second.kind;
    if (record->second.brush)
        DeleteObject(record->second.brush);
    // The record goes before the hook and the messages below, so whatever arrives meanwhile gets
    // the control's default handling.
    g_NQ_SubclassControls.erase(record);
    RemoveWindowSubclass(window, NQ_SubclassRt_ControlProc, NQ_SUBCLASS_CONTROL_ID);
    if (kind == NQ_SC_RadioButton || kind == NQ_SC_CheckBox || kind == NQ_SC_ProgressBar || kind == NQ_SC_Tab)
        SetWindowTheme(window, NULL, NULL);
    // Without this the tabs would stay blank, as they would still wait for a parent to draw them.
    if (kind == NQ_SC_Tab)
        SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) & ~(LONG_PTR)TCS_OWNERDRAWFIXED);
    if (kind == NQ_SC_ListView) {
        // A list view is given the current system colours explicitly, unlike the other two kinds,
        // whose special values below mean "default".
        SendMessageW(window, LVM_SETBKCOLOR, 0, (LPARAM)GetSysColor(COLOR_WINDOW));
        SendMessageW(window, LVM_SETTEXTBKCOLOR, 0, (LPARAM)GetSysColor(COLOR_WINDOW));
        SendMessageW(window, LVM_SETTEXTCOLOR, 0, (LPARAM)GetSysColor(COLOR_WINDOWTEXT));
    } else if (kind == NQ_SC_TreeView) {
        // For a tree view -1 means going back to the system colours.
        SendMessageW(window, TVM_SETBKCOLOR, 0, (LPARAM)-1);
        SendMessageW(window, TVM_SETTEXTCOLOR, 0, (LPARAM)-1);
    } else if (kind == NQ_SC_ProgressBar) {
        SendMessageW(window, PBM_SETBARCOLOR, 0, (LPARAM)CLR_DEFAULT);
        SendMessageW(window, PBM_SETBKCOLOR, 0, (LPARAM)CLR_DEFAULT);
    }
    RedrawWindow(window, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return true;
}

// Sends the stored colours again and repaints before returning, because of RDW_UPDATENOW. A handle
// without a record is ignored.
void NQ_Subclass_Refresh(intptr_t handle) {
    HWND window = (HWND)handle;
    auto record = g_NQ_SubclassControls.find(window);
    if (record == g_NQ_SubclassControls.end())
        return;
    NQ_SubclassRt_ApplyOwnColours(window, record->second);
    RedrawWindow(window, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void NQ_Subclass_RemoveAll() {
    // Handles are copied first, since NQ_Subclass_Remove erases from the map and would invalidate
    // the loop's iterator.
    std::vector<HWND> windows;
    for (const auto& entry : g_NQ_SubclassControls)
        windows.push_back(entry.first);
    for (HWND window : windows)
        NQ_Subclass_Remove((intptr_t)window);
}

void NQ_Subclass_RefreshAll() {
    // Copied as well, because refreshing paints at once and a label's draw callback may add or
    // remove styled controls. A handle removed meanwhile is skipped by NQ_Subclass_Refresh.
    std::vector<HWND> windows;
    for (const auto& entry : g_NQ_SubclassControls)
        windows.push_back(entry.first);
    for (HWND window : windows)
        NQ_Subclass_Refresh((intptr_t)window);
}

// The kind of a control by its window class and button style; -1 for one that is not styled.
static int NQ_SubclassRt_KindOf(HWND window) {
    wchar_t name[64] = {0};
    GetClassNameW(window, name, 64);
    const std::wstring className = name;
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    // Window class names are not case-sensitive, hence _wcsicmp.
    if (_wcsicmp(name, L"Button") == 0) {
        // Push buttons, check boxes and radio buttons share one class; the type bits of the style
        // tell them apart.
        switch (style & BS_TYPEMASK) {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON: return NQ_SC_Button;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE: return NQ_SC_CheckBox;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return NQ_SC_RadioButton;
        // Group boxes and owner-drawn buttons, among others, are left alone.
        default: return -1;
        }
    }
    static const struct { const wchar_t* className; int kind; } kinds[] = {
        {L"Static", NQ_SC_Label},          {L"ComboBox", NQ_SC_ComboBox},     {L"ListBox", NQ_SC_ListBox},
        {WC_LISTVIEWW, NQ_SC_ListView},    {WC_TREEVIEWW, NQ_SC_TreeView},    {PROGRESS_CLASSW, NQ_SC_ProgressBar},
        {WC_TABCONTROLW, NQ_SC_Tab},
    };
    // Not in the table, because one class stands for two kinds and the style decides between them.
    if (_wcsicmp(name, L"Edit") == 0)
        return (style & ES_MULTILINE) ? NQ_SC_MultiEdit : NQ_SC_Edit;
    for (const auto& row : kinds) {
        if (_wcsicmp(name, row.className) == 0)
            return row.kind;
    }
    return -1;
}

// `list` carries the address of the caller's vector. TRUE continues the enumeration; FALSE would
// end it.
static BOOL CALLBACK NQ_SubclassRt_Collect(HWND child, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
    return TRUE;
}

// The window and every control in it that has a kind; the number of controls styled (the window
// not counted).
intptr_t NQ_Subclass_WindowAll(intptr_t handle, const std::wstring& style = L"") {
    HWND window = (HWND)handle;
    // The window comes first; if its handle or the style name is wrong, no child is touched and
    // the result is 0.
    if (!NQ_SubclassRt_Style(handle, NQ_SC_Window, -1, -1, -1, style))
        return 0;
    std::vector<HWND> children;
    // Reaches nested children too, not just direct ones. They are gathered first and styled
    // afterwards, outside the enumeration.
    EnumChildWindows(window, NQ_SubclassRt_Collect, (LPARAM)&children);
    intptr_t styled = 0;
    for (HWND child : children) {
        // The edit inside a combo box belongs to the combo box.
        wchar_t parentClass[64] = {0};
        GetClassNameW(GetParent(child), parentClass, 64);
        // Styling that inner edit too would give it a record and a border apart from its combo
        // box.
        if (_wcsicmp(parentClass, L"ComboBox") == 0)
            continue;
        const int kind = NQ_SubclassRt_KindOf(child);
        // A child that could not be styled is left out of the count and does not stop the others.
        if (kind >= 0 && NQ_SubclassRt_Style((intptr_t)child, kind, -1, -1, -1, style))
            ++styled;
    }
    return styled;
}

std::wstring NQ_Subclass_WindowAllRandom(intptr_t handle) {
    if (!IsWindow((HWND)handle))
        return std::wstring();
    const std::vector<NQ_SubclassStyle>& styles = NQ_SubclassRt_Styles();
    // The presets keep the list from being empty, so the remainder is a valid index; registered
    // styles can be drawn as well. The name is copied, so it does not depend on the list
    // afterwards.
    const std::wstring name = styles[(size_t)(GetTickCount() ^ (DWORD)rand()) % styles.size()].name;
    // The controls are tied to this name, so a later change of the global style does not affect
    // them.
    NQ_Subclass_WindowAll(handle, name);
    return name;
}
