// The label and group-box runtime of windowed programs: the label window class that paints its
// text and frame itself from window properties the program stores at creation ("NQ_BgColor",
// "NQ_BorderStyle", "NQ_TextShadow" and their kin), and the group-box subclass that fills its
// own background. The program writer pastes the section below the "NQ_RUNTIME_SECTION" line; this
// comment is not pasted.
// NQ_RUNTIME_SECTION: labels-group-boxes
static int NQ_LabelProp(HWND hwnd, const wchar_t* name) { return (int)(intptr_t)GetPropW(hwnd, name); }

// The background the label's parent would give a static control, else the dialog colour.
static COLORREF NQ_LabelParentBackground(HWND hwnd) {
    // find is used rather than the index operator, which would add an entry for a parent that has
    // no colour of its own.
    std::map<HWND, COLORREF>::iterator own = g_controlBgColors.find(GetParent(hwnd));
    if (own != g_controlBgColors.end())
        return own->second;
    return GetSysColor(COLOR_BTNFACE);
}

// Paints one line per pixel along the chosen direction, so an empty rectangle draws nothing. The
// first line has exactly the colour `from` and the last exactly `to`: red 0 to 100 over 5 pixels
// gives 0, 25, 50, 75, 100.
static void NQ_LabelGradient(HDC hdc, const RECT& rect, COLORREF from, COLORREF to, bool vertical) {
    const int span = vertical ? rect.bottom - rect.top : rect.right - rect.left;
    for (int i = 0; i < span; ++i) {
        // The divisor is span - 1 so that the last step reaches `to`; a span of 1 divides by 1
        // instead of 0. The differences are signed, so falling channels work too: 200 to 100 over
        // 5 pixels gives 175 at step 1.
        const int r = GetRValue(from) + (GetRValue(to) - GetRValue(from)) * i / (span > 1 ? span - 1 : 1);
        const int g = GetGValue(from) + (GetGValue(to) - GetGValue(from)) * i / (span > 1 ? span - 1 : 1);
        const int b = GetBValue(from) + (GetBValue(to) - GetBValue(from)) * i / (span > 1 ? span - 1 : 1);
        RECT line = rect;
        if (vertical) { line.top = rect.top + i; line.bottom = line.top + 1; }
        else { line.left = rect.left + i; line.right = line.left + 1; }
        HBRUSH brush = CreateSolidBrush(RGB(r, g, b));
        FillRect(hdc, &line, brush);
        DeleteObject(brush);
    }
}

// Styles 2 and 3 are system edges that ignore colour, width, radius and sides. Styles 4, 5 and 6
// are broken lines, 0 draws nothing, and any other number is a solid line.
static void NQ_LabelBorder(HWND hwnd, HDC hdc, const RECT& rect) {
    const int style = NQ_LabelProp(hwnd, L"NQ_BorderStyle");
    if (style == 0)
        return;
    if (style == 2 || style == 3) {
        RECT edge = rect;
        DrawEdge(hdc, &edge, style == 2 ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        return;
    }
    const COLORREF colour = GetPropW(hwnd, L"NQ_HasBorderColor") ? (COLORREF)(uintptr_t)GetPropW(hwnd, L"NQ_BorderColor")
                                                                 : RGB(0, 0, 0);
    int width = NQ_LabelProp(hwnd, L"NQ_BorderWidth");
    if (width <= 0)
        width = 1;
    const int penStyle = style == 4 ? PS_DASH : style == 5 ? PS_DOT : style == 6 ? PS_DASHDOT : PS_SOLID;
    // Cosmetic pens draw dashes only one pixel wide.
    HPEN pen = CreatePen(penStyle, penStyle == PS_SOLID ? width : 1, colour);
    HGDIOBJ oldPen = SelectObject(hdc, pen);
    // The null brush keeps RoundRect from filling the inside, which already holds the background
    // and the text.
    HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
    // A pen is centred on its path, so the path is moved inwards to keep the whole stroke inside
    // the label. With width 3 in a label 100 wide, left is 1 and right is 98, and the strokes
    // cover pixels 0 to 2 and 97 to 99.
    const int half = width / 2;
    const int left = rect.left + half, top = rect.top + half, right = rect.right - 1 - (width - 1 - half),
              bottom = rect.bottom - 1 - (width - 1 - half);
    const int radius = NQ_LabelProp(hwnd, L"NQ_BorderRadius");
    // A bit set: 1 top, 2 bottom, 4 left, 8 right, so 5 draws top and left. 0 means all four, and
    // only then are rounded corners possible.
    int sides = NQ_LabelProp(hwnd, L"NQ_BorderSides");
    if (radius > 0 && sides == 0) {
        // RoundRect leaves out the right and bottom edge of its rectangle, hence the + 1, and
        // takes the corner ellipse's full width and height, hence twice the radius.
        RoundRect(hdc, left, top, right + 1, bottom + 1, radius * 2, radius * 2);
    } else {
        if (sides == 0)
            sides = 15;
        // LineTo does not draw its end point, so each line runs one pixel further to close the
        // corners.
        if (sides & 1) { MoveToEx(hdc, left, top, NULL); LineTo(hdc, right + 1, top); }
        if (sides & 2) { MoveToEx(hdc, left, bottom, NULL); LineTo(hdc, right + 1, bottom); }
        if (sides & 4) { MoveToEx(hdc, left, top, NULL); LineTo(hdc, left, bottom + 1); }
        if (sides & 8) { MoveToEx(hdc, right, top, NULL); LineTo(hdc, right, bottom + 1); }
    }
    // The pen has to leave the device context before it is deleted; a selected pen cannot be
    // deleted.
    SelectObject(hdc, oldBrush);
    SelectObject(hdc, oldPen);
    DeleteObject(pen);
}

// Draws the same text several times in layers, from back to front: glow, shadow, 3D side, stroke,
// then the text itself. `rect` is a copy, so padding and vertical placement do not reach the
// caller, which uses the full rectangle for the border.
static void NQ_LabelText(HWND hwnd, HDC hdc, RECT rect) {
    const int length = GetWindowTextLengthW(hwnd);
    if (length <= 0)
        return;
    std::wstring text(length + 1, L'\0');
    GetWindowTextW(hwnd, &text[0], length + 1);
    // The reported length may be larger than the real text, so the string is cut at the first
    // terminator.
    text.resize(wcslen(text.c_str()));
    const int padding = NQ_LabelProp(hwnd, L"NQ_Padding");
    if (padding > 0)
        InflateRect(&rect, -padding, -padding);
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    UINT format = DT_NOPREFIX;
    const LONG_PTR align = style & SS_TYPEMASK;
    format |= align == SS_CENTER ? DT_CENTER : align == SS_RIGHT ? DT_RIGHT : DT_LEFT;
    const bool wrap = GetPropW(hwnd, L"NQ_WordWrap") != NULL;
    if (GetPropW(hwnd, L"NQ_Ellipsis"))
        format |= DT_END_ELLIPSIS;
    const int vertical = NQ_LabelProp(hwnd, L"NQ_VerticalAlign");
    if (wrap) {
        format |= DT_WORDBREAK;
        if (vertical != 0) {
            // DrawText places only single lines vertically: measure the wrapped block first.
            RECT measure = rect;
            DrawTextW(hdc, text.c_str(), -1, &measure, format | DT_CALCRECT);
            // With 100 pixels of height and a wrapped block of 40, 60 are free: bottom alignment
            // moves the text down 60, centring 30. A block taller than the label stays at the top,
            // so that its beginning remains visible.
            const int free = (rect.bottom - rect.top) - (measure.bottom - measure.top);
            if (free > 0)
                rect.top += vertical == 2 ? free : free / 2;
        }
    } else {
        // DrawText honours DT_VCENTER and DT_BOTTOM only together with DT_SINGLELINE.
        format |= DT_SINGLELINE | (vertical == 0 ? DT_TOP : vertical == 2 ? DT_BOTTOM : DT_VCENTER);
    }
    // An entry in the map wins over the colour property, and that over the system colour. A
    // disabled label is grey whatever was chosen.
    std::map<HWND, COLORREF>::iterator own = g_controlTextColors.find(hwnd);
    COLORREF colour = own != g_controlTextColors.end() ? own->second
                      : GetPropW(hwnd, L"NQ_HasTextColor") ? (COLORREF)(uintptr_t)GetPropW(hwnd, L"NQ_TextColor")
                                                           : GetSysColor(COLOR_WINDOWTEXT);
    if (!IsWindowEnabled(hwnd))
        colour = GetSysColor(COLOR_GRAYTEXT);
    // With an opaque background each shifted copy would paint a box over the layers below it.
    SetBkMode(hdc, TRANSPARENT);
    const auto drawAt = [&](int dx, int dy, COLORREF c) {
        RECT moved = rect;
        OffsetRect(&moved, dx, dy);
        SetTextColor(hdc, c);
        DrawTextW(hdc, text.c_str(), -1, &moved, format);
    };
    if (GetPropW(hwnd, L"NQ_TextGlow")) {
        const COLORREF glow = GetPropW(hwnd, L"NQ_TextGlowColor") ? (COLORREF)(uintptr_t)GetPropW(hwnd, L"NQ_TextGlowColor")
                                                                : RGB(255, 255, 160);
        const int size = NQ_LabelProp(hwnd, L"NQ_TextGlowSize");
        // Copies are placed on a disc around the text, without the centre: size 1 draws 4 copies,
        // size 2 draws 12. The number of draws grows with the square of the size.
        for (int dy = -size; dy <= size; ++dy)
            for (int dx = -size; dx <= size; ++dx)
                if (dx * dx + dy * dy <= size * size && (dx || dy))
                    drawAt(dx, dy, glow);
    }
    if (GetPropW(hwnd, L"NQ_TextShadow")) {
        const COLORREF shadow = GetPropW(hwnd, L"NQ_TextShadowColor")
                                    ? (COLORREF)(uintptr_t)GetPropW(hwnd, L"NQ_TextShadowColor")
                                    : RGB(128, 128, 128);
        const int dx = NQ_LabelProp(hwnd, L"NQ_TextShadowOffsetX");
        const int dy = NQ_LabelProp(hwnd, L"NQ_TextShadowOffsetY");
        const int blur = NQ_LabelProp(hwnd, L"NQ_TextShadowBlur");
        // The blur is made of extra copies towards the lower right, the furthest first. Blur 4
        // adds 2, 1, 1 and 0 pixels to the offset, and the plain shadow follows.
        for (int spread = blur; spread > 0; --spread)
            drawAt(dx + spread / 2, dy + spread / 2, shadow);
        drawAt(dx, dy, shadow);
    }
    if (GetPropW(hwnd, L"NQ_Text3D")) {
        const int depth = NQ_LabelProp(hwnd, L"NQ_Text3DDepth");
        // Halving and adding 64 keeps each channel between 64 and 191, so black text gets a dark
        // grey side and white text a light grey one, without overflowing a byte.
        const COLORREF side = RGB(GetRValue(colour) / 2 + 64, GetGValue(colour) / 2 + 64, GetBValue(colour) / 2 + 64);
        for (int step = depth; step > 0; --step)
            drawAt(step, step, side);
    }
    if (GetPropW(hwnd, L"NQ_TextStroke")) {
        const COLORREF stroke = GetPropW(hwnd, L"NQ_TextStrokeColor")
                                    ? (COLORREF)(uintptr_t)GetPropW(hwnd, L"NQ_TextStrokeColor")
                                    : RGB(0, 0, 0);
        const int width = NQ_LabelProp(hwnd, L"NQ_TextStrokeWidth");
        // Unlike the glow this fills the whole square, corners included: width 1 draws 8 copies,
        // width 2 draws 24.
        for (int dy = -width; dy <= width; ++dy)
            for (int dx = -width; dx <= width; ++dx)
                if (dx || dy)
                    drawAt(dx, dy, stroke);
    }
    drawAt(0, 0, colour);
}

// Composes the label in a memory bitmap in a fixed order: background colour or gradient, image,
// text, border. Later steps cover earlier ones, and only the finished picture is copied to
// `target`.
static void NQ_LabelPaint(HWND hwnd, HDC target) {
    RECT client;
    GetClientRect(hwnd, &client);
    const int width = client.right, height = client.bottom;
    if (width <= 0 || height <= 0)
        return;
    // Drawn off screen so that the layered effects do not flicker.
    HDC hdc = CreateCompatibleDC(target);
    // The bitmap is made for `target`, since a new memory context holds a monochrome bitmap and
    // would give a monochrome canvas.
    HBITMAP canvas = CreateCompatibleBitmap(target, width, height);
    HGDIOBJ oldCanvas = SelectObject(hdc, canvas);

    std::map<HWND, COLORREF>::iterator own = g_controlBgColors.find(hwnd);
    // The separate flag is needed because black is 0, and a property holding 0 reads like one that
    // is absent.
    const COLORREF background = own != g_controlBgColors.end() ? own->second
                                : GetPropW(hwnd, L"NQ_HasBgColor") ? (COLORREF)(uintptr_t)GetPropW(hwnd, L"NQ_BgColor")
                                                                   : NQ_LabelParentBackground(hwnd);
    if (GetPropW(hwnd, L"NQ_HasBgColor2")) {
        NQ_LabelGradient(hdc, client, background, (COLORREF)(uintptr_t)GetPropW(hwnd, L"NQ_BgColor2"),
                         NQ_LabelProp(hwnd, L"NQ_BgGradientDir") == 1);
    } else {
        HBRUSH brush = CreateSolidBrush(background);
        FillRect(hdc, &client, brush);
        DeleteObject(brush);
    }
    // The property holds a pointer, not the text, so the path must stay valid for as long as the
    // label can paint.
    const wchar_t* imagePath = (const wchar_t*)GetPropW(hwnd, L"NQ_BgImage");
    if (imagePath && imagePath[0]) {
        HBITMAP image = NQ_LoadImageToBitmapScaled(imagePath, width, height);
        if (image) {
            HDC imageDc = CreateCompatibleDC(hdc);
            HGDIOBJ oldImage = SelectObject(imageDc, image);
            BitBlt(hdc, 0, 0, width, height, imageDc, 0, 0, SRCCOPY);
            SelectObject(imageDc, oldImage);
            DeleteDC(imageDc);
            DeleteObject(image);
        }
    }
    // The font belongs to whoever sent WM_SETFONT and is not deleted here.
    HFONT font = (HFONT)GetPropW(hwnd, L"NQ_LabelFont");
    HGDIOBJ oldFont = SelectObject(hdc, font ? (HGDIOBJ)font : GetStockObject(DEFAULT_GUI_FONT));
    NQ_LabelText(hwnd, hdc, client);
    SelectObject(hdc, oldFont);
    NQ_LabelBorder(hwnd, hdc, client);

    BitBlt(target, 0, 0, width, height, hdc, 0, 0, SRCCOPY);
    SelectObject(hdc, oldCanvas);
    DeleteObject(canvas);
    DeleteDC(hdc);
}

// Labels report presses, double clicks and the mouse entering and leaving to their parent as
// WM_COMMAND with the private codes 0x0201, 0x0204, 0x0202 and 0x0203.
static LRESULT CALLBACK NQ_OwnerDrawLabelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // SendMessageW returns only after the parent has handled the notification. Control id and code
    // share wParam as in the standard control notifications.
    const auto notify = [hwnd](WORD code) {
        SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code), (LPARAM)hwnd);
    };
    switch (msg) {
    case WM_SETFONT:
        SetPropW(hwnd, L"NQ_LabelFont", (HANDLE)wParam);
        if (LOWORD(lParam))
            InvalidateRect(hwnd, NULL, FALSE);
        return 0;
    case WM_GETFONT:
        return (LRESULT)GetPropW(hwnd, L"NQ_LabelFont");
    // The default procedure stores the new text or state first; the repaint requested afterwards
    // reads it back.
    case WM_SETTEXT:
    case WM_ENABLE: {
        const LRESULT result = DefWindowProcW(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, NULL, FALSE);
        return result;
    }
    case WM_SIZE:
        InvalidateRect(hwnd, NULL, FALSE);
        return 0;
    // Reports the background as erased, because the paint step covers the whole client area and a
    // separate erase would flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        NQ_LabelPaint(hwnd, hdc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        notify(0x0201);
        return 0;
    // The second press of a double click arrives as this message instead of WM_LBUTTONDOWN, so the
    // parent gets 0x0201 once and then 0x0204.
    case WM_LBUTTONDBLCLK:
        notify(0x0204);
        return 0;
    case WM_MOUSEMOVE:
        // The property makes entering a single event however often the mouse moves. Leave tracking
        // ends once WM_MOUSELEAVE has been sent, so it is requested anew at each entry.
        if (!GetPropW(hwnd, L"NQ_LabelHover")) {
            SetPropW(hwnd, L"NQ_LabelHover", (HANDLE)1);
            TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, hwnd, 0};
            TrackMouseEvent(&track);
            notify(0x0202);
        }
        return 0;
    case WM_MOUSELEAVE:
        RemovePropW(hwnd, L"NQ_LabelHover");
        notify(0x0203);
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

// CS_DBLCLKS is what makes double clicks arrive at all. The redraw styles repaint the whole label
// on a size change, since alignment and gradient depend on the size. The returned name is a
// literal and outlives `wc`.
static const wchar_t* NQ_RegisterOwnerDrawLabelClass() {
    WNDCLASSW wc = {};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = NQ_OwnerDrawLabelProc;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.lpszClassName = L"NQ_OwnerDrawLabel";
    RegisterClassW(&wc);
    return wc.lpszClassName;
}

// The initialiser registers the class at program start, before a window procedure or the main
// function can create a label.
const wchar_t* g_ownerDrawLabelClassName = NQ_RegisterOwnerDrawLabelClass();

// A group box draws only its frame and caption; its inside gets the colour in "NQ_BgColor".
LRESULT CALLBACK GroupBoxSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Read before WM_NCDESTROY removes the property below, so that this last message still reaches
    // the original procedure.
    WNDPROC oldProc = (WNDPROC)GetPropW(hwnd, L"NQ_OldGroupBoxProc");
    if (msg == WM_ERASEBKGND) {
        RECT client;
        GetClientRect(hwnd, &client);
        // The colour must be stored before the first erase: an absent property reads as 0, which
        // is black.
        HBRUSH brush = CreateSolidBrush((COLORREF)(uintptr_t)GetPropW(hwnd, L"NQ_BgColor"));
        FillRect((HDC)wParam, &client, brush);
        DeleteObject(brush);
        return 1;
    }
    if (msg == WM_NCDESTROY)
        RemovePropW(hwnd, L"NQ_OldGroupBoxProc");
    return oldProc ? CallWindowProcW(oldProc, hwnd, msg, wParam, lParam) : DefWindowProcW(hwnd, msg, wParam, lParam);
}
