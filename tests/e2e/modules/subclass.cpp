    // Control styling on a window of this body's own: each styled control is drawn in its colours,
    // read back from the window's pixels; a custom draw callback paints its label; a control
    // whose styling is removed draws as the system does again. The client area is also written to
    // subclass.bmp beside the program, for a look at it.
    struct Window {
        // Empties the queue twenty times with 10 ms pauses, so about 200 ms pass at least:
        // messages that arrive after one round are still dispatched before the caller reads
        // pixels.
        static void pump() {
            MSG message;
            for (int round = 0; round < 20; ++round) {
                while (PeekMessageW(&message, NULL, 0, 0, PM_REMOVE)) {
                    TranslateMessage(&message);
                    DispatchMessageW(&message);
                }
                Sleep(10);
            }
        }
        static HWND control(const wchar_t* kind, const wchar_t* text, DWORD style, int x, int y, int width, int height,
                            HWND parent) {
            HWND window = CreateWindowExW(0, kind, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent, NULL,
                                          GetModuleHandleW(NULL), NULL);
            SendMessageW(window, WM_SETFONT, (WPARAM)GetStockObject(DEFAULT_GUI_FONT), TRUE);
            return window;
        }
    };
    // Registers the progress bar's window class, which must exist before a control of that class
    // is created.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(NULL);
    windowClass.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"NqSubclassTest";
    RegisterClassW(&windowClass);
    RECT frame = {0, 0, 320, 240};
    // Grows the rectangle by border and caption so that the client area is 320 by 240, the size
    // the bitmap and the sampled points rely on. Left and top turn negative, hence the
    // subtractions below.
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    HWND window = CreateWindowExW(0, L"NqSubclassTest", L"subclass", WS_OVERLAPPEDWINDOW, 0, 0, frame.right - frame.left,
                                  frame.bottom - frame.top, NULL, NULL, windowClass.hInstance, NULL);
    HWND button = Window::control(L"BUTTON", L"OK", BS_PUSHBUTTON, 20, 20, 120, 36, window);
    HWND gradient = Window::control(L"BUTTON", L"", BS_PUSHBUTTON, 20, 64, 120, 40, window);
    HWND label = Window::control(L"STATIC", L"ab", 0, 160, 20, 140, 20, window);
    HWND painted = Window::control(L"STATIC", L"", 0, 160, 50, 60, 30, window);
    HWND edit = Window::control(L"EDIT", L"", WS_BORDER, 160, 90, 140, 24, window);
    HWND check = Window::control(L"BUTTON", L"", BS_AUTOCHECKBOX, 160, 124, 140, 20, window);
    HWND progress = Window::control(PROGRESS_CLASSW, L"", 0, 20, 160, 280, 18, window);
    // Half of the default range 0 to 100: the bar spans x 20 to 300, so its filled part ends near
    // 160, between the points 40 and 280 sampled later.
    SendMessageW(progress, PBM_SETPOS, 50, 0);
    ShowWindow(window, SW_SHOW);
    Window::pump();

    const NQ_Array styles = NQ_Subclass_GetStyleList();
    NQ_Print(styles.size() >= 2, styles[0].toStr(), styles[1].toStr());
    NQ_Print(NQ_Subclass_SetGlobalStyle(L"\x4e0d\x5b58\x5728"), NQ_Subclass_SetGlobalStyleIndex(999), NQ_Subclass_SetGlobalStyleIndex(1));
    NQ_Print(NQ_Subclass_Button(0), NQ_Subclass_Button((intptr_t)button, -1, -1, -1, L"\x4e0d\x5b58\x5728"));

    int calls = 0;
    NQ_Print(NQ_Subclass_Window_Hex((intptr_t)window, L"#102030", L"#F0F0F0"));
    NQ_Print(NQ_Subclass_Button((intptr_t)button, RGB(200, 30, 30), RGB(255, 255, 255), RGB(0, 0, 0)));
    NQ_Print(NQ_Subclass_Button_Gradient((intptr_t)gradient, RGB(0, 0, 255), RGB(0, 255, 0)));
    NQ_Print(NQ_Subclass_Label_Hex((intptr_t)label, L"#00FF00", L"#000000"));
    // The square covers client x 170 to 210 and y 55 to 75: (190, 65) is its centre, while (163,
    // 52) stays outside it and shows what lies behind. The brush is deleted in each call, or every
    // repaint would leak one. calls is captured by reference and outlives the window, which is
    // destroyed before this body returns.
    NQ_Print(NQ_Subclass_Label_SetDrawCallback((intptr_t)painted, [&calls](intptr_t, intptr_t dc) {
        ++calls;
        RECT square = {10, 5, 50, 25};
        HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
        FillRect((HDC)dc, &square, magenta);
        DeleteObject(magenta);
    }));
    NQ_Print(NQ_Subclass_Edit((intptr_t)edit, RGB(255, 255, 0), RGB(0, 0, 0), RGB(255, 0, 0)));
    NQ_Print(NQ_Subclass_CheckBox_Hex((intptr_t)check, L"#00FFFF", L"not a colour"));
    NQ_Print(NQ_Subclass_ProgressBar((intptr_t)progress, RGB(0, 0, 255), RGB(255, 255, 255)));
    // Marks the whole client area for erasing and repainting; the painting itself happens in the
    // pump that follows.
    InvalidateRect(window, NULL, TRUE);
    Window::pump();

    // The client area, read back.
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 320;
    // A negative height stores the top row first, so that row y starts at y * 320; a positive one
    // would turn the picture upside down for shows.
    info.bmiHeader.biHeight = -240;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = NULL;
    // GDI draws straight into the memory at bits, which belongs to the bitmap and is valid only
    // until the bitmap is deleted.
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    SelectObject(memory, bitmap);
    auto capture = [&]() {
        BitBlt(memory, 0, 0, 320, 240, screen, 0, 0, SRCCOPY);
        // GDI may batch drawing calls; without the flush, bits could be read before the copy has
        // reached them.
        GdiFlush();
    };
    // Tests one pixel of the latest capture. The channels are taken apart because the bitmap keeps
    // red in the high byte and COLORREF in the low one: RGB(200, 30, 30) is 0xC81E1E here but
    // 0x1E1EC8 as a COLORREF. The margin of 39 per channel lets a gradient be sampled near its
    // ends: 3 rows into 40, a linear blend is off by about 19.
    auto shows = [&](int x, int y, COLORREF colour) {
        const uint32_t pixel = ((const uint32_t*)bits)[y * 320 + x];
        const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        return abs(r - GetRValue(colour)) < 40 && abs(g - GetGValue(colour)) < 40 && abs(b - GetBValue(colour)) < 40;
    };
    capture();
    NQ_Print(L"window", shows(5, 5, RGB(0x10, 0x20, 0x30)), shows(310, 230, RGB(0x10, 0x20, 0x30)));
    // Both points lie near the button's sides, clear of the centred caption.
    NQ_Print(L"button", shows(30, 38, RGB(200, 30, 30)), shows(130, 30, RGB(200, 30, 30)));
    NQ_Print(L"gradient", shows(80, 67, RGB(0, 0, 255)), shows(80, 100, RGB(0, 255, 0)));
    // The text starts at the label's left edge, so x 290 meets background only.
    NQ_Print(L"label", shows(290, 30, RGB(0, 255, 0)));
    NQ_Print(L"callback", calls > 0, shows(190, 65, RGB(255, 0, 255)), shows(163, 52, RGB(0x10, 0x20, 0x30)));
    NQ_Print(L"edit", shows(280, 102, RGB(255, 255, 0)));
    NQ_Print(L"check", shows(290, 134, RGB(0, 255, 255)));
    NQ_Print(L"progress", shows(40, 169, RGB(0, 0, 255)), shows(280, 169, RGB(255, 255, 255)));

    // Written for a look; the checks above do not depend on it.
    {
        wchar_t path[MAX_PATH];
        const DWORD length = GetModuleFileNameW(NULL, path, MAX_PATH);
        std::wstring file(path, length);
        // Keeps the folder with its last separator; with none, npos + 1 wraps to 0 and the bare
        // file name remains.
        file = file.substr(0, file.find_last_of(L"\\/") + 1) + L"subclass.bmp";
        BITMAPFILEHEADER header = {};
        header.bfType = 0x4D42;
        // The pixels follow the two headers, 14 + 40 = 54 bytes in; with 320 * 240 * 4 = 307200
        // bytes of pixels the file has 307254. Rows of 32-bit pixels need no padding.
        header.bfOffBits = sizeof header + sizeof info.bmiHeader;
        header.bfSize = header.bfOffBits + 320 * 240 * 4;
        FILE* out = _wfopen(file.c_str(), L"wb");
        if (out) {
            fwrite(&header, sizeof header, 1, out);
            fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out);
            fwrite(bits, 320 * 240 * 4, 1, out);
            fclose(out);
        }
    }

    // Removed, the button is drawn by the system again; the window, restyled from its text
    // colours, follows a global style and refresh.
    NQ_Print(NQ_Subclass_Remove((intptr_t)button));
    NQ_Print(NQ_Subclass_Remove((intptr_t)button));
    NQ_Print(NQ_Subclass_Window((intptr_t)window));
    // The style must be registered before it can be chosen by name; its first colour is the
    // background expected at (5, 5) once refresh, pump and capture have run in that order.
    NQ_Print(NQ_Subclass_RegisterStyle(L"\x6d4b\x8bd5", RGB(128, 0, 128), RGB(255, 255, 255), RGB(0, 0, 0)));
    NQ_Print(NQ_Subclass_RegisterStyle(L"", 0, 0, 0));
    NQ_Print(NQ_Subclass_SetGlobalStyle(L"\x6d4b\x8bd5"));
    NQ_Subclass_RefreshAll();
    Window::pump();
    capture();
    // Asks for the old red at a point that was tested while the button was styled, so false is the
    // sign that the styling has gone.
    NQ_Print(L"removed", shows(30, 38, RGB(200, 30, 30)));
    NQ_Print(L"global", shows(5, 5, RGB(128, 0, 128)));

    // Every control of a window at once: the two buttons, two labels, edit, check box and progress bar.
    NQ_Subclass_RemoveAll();
    NQ_Print(NQ_Subclass_WindowAll((intptr_t)window, L"\x84dd\x8272"));
    NQ_Print(NQ_Subclass_WindowAll(0));
    // The choice is random and cannot be printed as a fixed result; only its presence in the style
    // list is.
    const std::wstring chosen = NQ_Subclass_WindowAllRandom((intptr_t)window);
    bool known = false;
    for (const NQ_Any& name : NQ_Subclass_GetStyleList())
        known = known || name.toStr() == chosen;
    NQ_Print(known);
    NQ_Subclass_RemoveAll();
    NQ_Print(NQ_Subclass_Remove((intptr_t)edit));
    // The context goes first: a bitmap still selected into one cannot be deleted.
    DeleteDC(memory);
    DeleteObject(bitmap);
    ReleaseDC(window, screen);
    DestroyWindow(window);
    return 0;
