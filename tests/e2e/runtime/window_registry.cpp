// The named-window registry and the window operations, on windows of this program.
static int g_createEvents = 0;
static int g_eventId = 0;
static LPARAM g_eventParameters = 0;
static std::wstring g_receivedText;

// The designed windows' Create events; here it counts the calls.
void NQ_CallWindowCreateEvent(const std::wstring& name) {
    ++g_createEvents;
    NQ_Print(L"创建事件：" + name);
}

static LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NQ_WINDOW_EVENT) {
        g_eventId = LOWORD(wParam);
        g_eventParameters = lParam;
        return 0;
    }
    if (msg == WM_COPYDATA) {
        const COPYDATASTRUCT* data = (const COPYDATASTRUCT*)lParam;
        g_receivedText = std::wstring((const wchar_t*)data->lpData);
        return TRUE;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// The alpha of a layered window, 255 for one that is not layered.
static int AlphaOf(HWND hwnd) {
    if (!(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED))
        return 255;
    BYTE alpha = 0;
    DWORD flags = 0;
    GetLayeredWindowAttributes(hwnd, NULL, &alpha, &flags);
    return alpha;
}

// A red image of the size given, as a 24-bit BMP file.
static void WriteRedBitmap(const wchar_t* path, int width, int height) {
    const int stride = (width * 3 + 3) & ~3;
    std::vector<unsigned char> file(54 + stride * height, 0);
    BITMAPFILEHEADER* fileHeader = (BITMAPFILEHEADER*)&file[0];
    BITMAPINFOHEADER* info = (BITMAPINFOHEADER*)&file[sizeof(BITMAPFILEHEADER)];
    fileHeader->bfType = 0x4D42;
    fileHeader->bfSize = (DWORD)file.size();
    fileHeader->bfOffBits = 54;
    info->biSize = sizeof(BITMAPINFOHEADER);
    info->biWidth = width;
    info->biHeight = height;
    info->biPlanes = 1;
    info->biBitCount = 24;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            file[54 + y * stride + x * 3 + 2] = 255;
    HANDLE out = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    DWORD written = 0;
    WriteFile(out, &file[0], (DWORD)file.size(), &written, NULL);
    CloseHandle(out);
}

// Pixels of a device context as "r,g,b" texts.
static std::wstring PixelsOf(HDC dc, const std::vector<POINT>& points) {
    std::wstring text;
    for (const POINT& point : points) {
        const COLORREF colour = GetPixel(dc, point.x, point.y);
        text += (text.empty() ? L"" : L" ") + NQ_Str((int)GetRValue(colour)) + L"," + NQ_Str((int)GetGValue(colour)) + L","
                + NQ_Str((int)GetBValue(colour));
    }
    return text;
}

// End the modal loop of 甲 with an answer, and by hiding it.
static void CALLBACK AnswerLater(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(NULL, id);
    NQ_Window_EndModal(L"甲", 7);
}
static void CALLBACK HideLater(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(NULL, id);
    NQ_Window_Hide(L"甲");
}

static void CALLBACK QuitLater(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(NULL, id);
        PostQuitMessage(7);
    }
// entry
    // A window made at run time is registered under its name; closing only hides it.
    HWND w = NQ_CreateWindow(L"甲", L"甲窗口", 200, 100);
    NQ_Print(NQ_Window_Exists(L"甲"), NQ_Window_GetByName(L"甲") == w, NQ_Window_GetName(w));
    NQ_Window_Show(L"甲");
    NQ_Print(NQ_Window_IsVisible(L"甲"), NQ_Window_IsVisible(w));
    NQ_Window_Close(L"甲");
    NQ_Print(NQ_Window_IsVisible(L"甲"), NQ_Window_Exists(L"甲"));

    // Opacity in percent by handle, as alpha by name; 255 is opaque again.
    NQ_SetWindowOpacity(w, 50);
    NQ_Print(AlphaOf(w), NQ_GetWindowOpacity(w));
    NQ_Window_SetOpacity(L"甲", 50);
    NQ_Print(AlphaOf(w), NQ_GetWindowOpacity(w));
    NQ_Window_SetOpacity(w, 255);
    NQ_Print(AlphaOf(w), NQ_GetWindowOpacity(w));

    // Window events carry the low 16 bits of their parameters; text arrives whole.
    WNDCLASSW wc = {};
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.lpszClassName = L"Recorder";
    RegisterClassW(&wc);
    HWND recorder = CreateWindowExW(0, L"Recorder", L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, NULL, NULL, wc.hInstance, NULL);
    NQ_Window_Register(L"乙", recorder);
    NQ_Window_SendEvent(L"乙", NQ_EVENT_CUSTOM, 70000, 3);
    NQ_Print(g_eventId, (int)LOWORD(g_eventParameters), (int)HIWORD(g_eventParameters));
    NQ_Window_SendEvent(recorder, NQ_EVENT_SHOW, -1);
    NQ_Print(g_eventId, (int)LOWORD(g_eventParameters), (int)HIWORD(g_eventParameters));
    NQ_Window_SendText(L"乙", L"你好，窗口");
    NQ_Print(g_receivedText);
    NQ_Window_SendText(recorder, L"按句柄");
    NQ_Print(g_receivedText);

    // By handle as by name: on top, shown.
    NQ_Window_SetTopMost(w, true);
    NQ_Print((GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0);
    NQ_Window_SetTopMost(L"甲", false);
    NQ_Print((GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0);
    NQ_Window_SwitchTo(w);
    NQ_Print(NQ_Window_IsVisible(w));
    NQ_Window_Hide(w);

    // The command form without a name registers the window under its title.
    const intptr_t made = NQ_CreateWindow_Int(L"丙窗口", 120, 80);
    NQ_Print(NQ_Window_GetName(made), NQ_GetWindowTitle(made));
    NQ_DestroyWindow(made);

    // Loading runs the Create event once, and again after an unload, and gives 0; an unknown
    // name is -1.
    // (The arguments of one call are evaluated in no fixed order, so each load is a statement.)
    NQ_Print(NQ_LoadWindow(L"甲"));
    NQ_Print(NQ_LoadWindow(L"甲"));
    NQ_Print(g_createEvents, NQ_Window_IsVisible(L"甲"));
    NQ_UnloadWindow(L"甲");
    NQ_Print(NQ_Window_IsVisible(L"甲"));
    NQ_Print(NQ_LoadWindow(L"甲"));
    NQ_Print(g_createEvents);
    NQ_Print(NQ_LoadWindow(L"无此窗口"));
    NQ_Print(NQ_Window_ShowModal(L"无此窗口"));

    // A modal loop gives what NQ_Window_EndModal gave the window, 0 when it was hidden otherwise;
    // an answer given while it was not shown modally is not kept.
    NQ_Window_EndModal(L"甲", 5);
    SetTimer(NULL, 0, 100, AnswerLater);
    NQ_Print(NQ_Window_ShowModal(L"甲"));
    SetTimer(NULL, 0, 100, HideLater);
    NQ_Print(NQ_Window_ShowModal(L"甲"));

    // A quit that arrives during a modal loop ends the loop and is posted again.
    SetTimer(NULL, 0, 100, QuitLater);
    NQ_Print(NQ_Window_ShowModal(L"甲"));
    MSG msg = {};
    const bool quit = PeekMessageW(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
    NQ_Print(quit, (int)msg.wParam);

    // Backgrounds of a 200 x 100 image on a 400 x 400 client area, sampled above, inside and
    // below the middle of a zoomed copy (400 x 200 at (0, 100)), a centred one (200 x 100 at
    // (100, 150)), a tiled and a stretched one.
    WriteRedBitmap(L"nq_window_background.bmp", 200, 100);
    HWND canvas = CreateWindowExW(0, L"Recorder", L"", WS_POPUP, 0, 0, 400, 400, NULL, NULL, wc.hInstance, NULL);
    HDC screen = GetDC(NULL);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP target = CreateCompatibleBitmap(screen, 400, 400);
    ReleaseDC(NULL, screen);
    HGDIOBJ previousTarget = SelectObject(dc, target);
    const wchar_t* modes[] = {L"zoom", L"缩放", L"center", L"居中", L"tile", L"stretch"};
    for (const wchar_t* mode : modes) {
        NQ_SetWindowBackground(canvas, L"nq_window_background.bmp", mode);
        NQ_DrawWindowBackground(canvas, dc);
        NQ_Print(std::wstring(mode) + L": " + PixelsOf(dc, {{200, 95}, {200, 105}, {200, 295}, {200, 305}, {95, 200}, {105, 200}}));
    }
    SelectObject(dc, previousTarget);
    DeleteObject(target);
    DeleteDC(dc);
    DestroyWindow(canvas);

    // Destroying a window takes it out of the registry.
    NQ_Print(NQ_Window_GetRegisteredAll());
    NQ_DestroyWindow(L"甲");
    NQ_Print(NQ_Window_Exists(L"甲"), NQ_Window_GetRegisteredAll());
    return 0;
