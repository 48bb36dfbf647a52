// Message boxes, the input box and the common dialogs of generated programs. Message boxes and the
// input box are owned by the main window (none in a program without one); the common dialogs by
// the active window. A cancelled dialog gives empty text, an empty list or -1.
//
// The program writer pastes each section below a "NQ_RUNTIME_SECTION" line into its place in the
// program; this comment is not pasted.
// NQ_RUNTIME_SECTION: message-boxes

static int NQ_ShowMessageBox(const std::wstring& text, const std::wstring& title, UINT style) {
    // Blocks until a button is pressed and returns that button's ID. MessageBoxW runs its own
    // message loop, so the program's windows go on handling messages meanwhile, and the owner is
    // disabled until the box closes.
    return MessageBoxW(g_hWndMain, text.c_str(), title.c_str(), style);
}

void NQ_MessageBox(const std::wstring& msg, const std::wstring& title = L"\x63d0\x793a") {
    NQ_ShowMessageBox(msg, title, MB_OK);
}
void NQ_MessageBox(const wchar_t* msg, const std::wstring& title = L"\x63d0\x793a") { NQ_MessageBox(NQ_Str(msg), title); }
// The number types have overloads of their own because the template further down matches any type
// exactly. Without the one for unsigned int, for example, the template would beat a conversion to
// another number type and show "(user type)".
void NQ_MessageBox(int n, const std::wstring& title = L"\x63d0\x793a") { NQ_MessageBox(NQ_Str(n), title); }
void NQ_MessageBox(long n, const std::wstring& title = L"\x63d0\x793a") { NQ_MessageBox(NQ_Str((long long)n), title); }
void NQ_MessageBox(long long n, const std::wstring& title = L"\x63d0\x793a") { NQ_MessageBox(NQ_Str(n), title); }
void NQ_MessageBox(unsigned long long n, const std::wstring& title = L"\x63d0\x793a") { NQ_MessageBox(NQ_Str((long long)n), title); }
void NQ_MessageBox(unsigned long n, const std::wstring& title = L"\x63d0\x793a") { NQ_MessageBox(NQ_Str((long long)n), title); }
void NQ_MessageBox(unsigned int n, const std::wstring& title = L"\x63d0\x793a") { NQ_MessageBox(NQ_Str((long long)n), title); }
void NQ_MessageBox(double n, const std::wstring& title = L"\x63d0\x793a") { NQ_MessageBox(NQ_Str(n), title); }
void NQ_MessageBox(float n, const std::wstring& title = L"\x63d0\x793a") { NQ_MessageBox(NQ_Str((double)n), title); }
void NQ_MessageBox(const NQ_Any& val, const std::wstring& title = L"\x63d0\x793a") { NQ_MessageBox(val.toStr(), title); }
void NQ_MessageBox(bool b, const std::wstring& title = L"\x63d0\x793a") { NQ_MessageBox(NQ_Str(b), title); }
// A window handle is shown as a number. Going through INT_PTR keeps the full width of the pointer.
void NQ_MessageBox(HWND hwnd, const std::wstring& title = L"\x63d0\x793a") { NQ_MessageBox(NQ_Str((long long)(INT_PTR)hwnd), title); }

// UTF-8 text; empty when it is not UTF-8.
void NQ_MessageBox(const std::string& msg, const std::wstring& title = L"\x63d0\x793a") {
    // The first call has no buffer and only measures. The byte count is passed, so no terminator
    // is counted, and MB_ERR_INVALID_CHARS makes malformed bytes give 0. Empty text is sorted out
    // beforehand because the function rejects a length of 0.
    const int length = msg.empty() ? 0 : MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, msg.data(), (int)msg.size(), NULL, 0);
    std::wstring text((size_t)(length > 0 ? length : 0), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, msg.data(), (int)msg.size(), &text[0], length);
    NQ_MessageBox(text, title);
}

// Elements joined by ", " in brackets, texts in double quotes.
void NQ_MessageBox(const std::vector<NQ_Any>& arr, const std::wstring& title = L"\x63d0\x793a") {
    std::wstring text = L"[";
    for (size_t i = 0; i < arr.size(); ++i) {
        if (i > 0)
            text += L", ";
        // The quotes tell the text "1" from the number 1: the two together show as [1, "1"].
        // Quotes inside a text are not escaped, and an empty array shows as [].
        text += arr[i].type == NQ_Any::TypeString ? L"\"" + arr[i].strVal + L"\"" : arr[i].toStr();
    }
    NQ_MessageBox(text + L"]", title);
}

void NQ_MessageBox(const NQ_ByteArray& bytes, const std::wstring& title = L"\x63d0\x793a") {
    NQ_MessageBox(NQ_ByteArrayText(bytes), title);
}

// Catches types without an overload of their own, so showing one compiles. The functions above win
// when they match equally well, because a plain function is preferred to a template.
template <typename T>
void NQ_MessageBox(const T&, const std::wstring& title = L"\x63d0\x793a") {
    NQ_MessageBox(std::wstring(L"(user type)"), title);
}

// 1 for Yes, OK or Retry, 0 for No, -1 for anything else.
static int NQ_MessageBoxAnswer(int pressed) {
    if (pressed == IDYES || pressed == IDOK || pressed == IDRETRY)
        return 1;
    // A box with Yes, No and Cancel therefore gives 1, 0 and -1.
    return pressed == IDNO ? 0 : -1;
}

intptr_t NQ_MsgBox(const std::wstring& msg, const std::wstring& title = L"\x63d0\x793a", int buttons = MB_OK, int icon = 0) {
    // Button set and icon occupy separate bits of the style, so they can be combined; an icon of 0
    // shows none.
    return NQ_MessageBoxAnswer(NQ_ShowMessageBox(msg, title, (UINT)(buttons | icon)));
}

intptr_t NQ_MsgBox(const wchar_t* msg, const std::wstring& title = L"\x63d0\x793a", int buttons = MB_OK, int icon = 0) {
    return NQ_MsgBox(NQ_Str(msg), title, buttons, icon);
}

intptr_t NQ_MsgBox(const NQ_Any& val, const std::wstring& title = L"\x63d0\x793a", int buttons = MB_OK, int icon = 0) {
    return NQ_MsgBox(val.toStr(), title, buttons, icon);
}

void NQ_InfoBox(const NQ_Any& msg, const std::wstring& title = L"\x4fe1\x606f") {
    NQ_ShowMessageBox(msg.toStr(), title, MB_OK | MB_ICONINFORMATION);
}

void NQ_WarnBox(const NQ_Any& msg, const std::wstring& title = L"\x8b66\x544a") {
    NQ_ShowMessageBox(msg.toStr(), title, MB_OK | MB_ICONWARNING);
}

void NQ_ErrorBox(const NQ_Any& msg, const std::wstring& title = L"\x9519\x8bef") {
    NQ_ShowMessageBox(msg.toStr(), title, MB_OK | MB_ICONERROR);
}

intptr_t NQ_AskBox(const NQ_Any& msg, const std::wstring& title = L"\x8be2\x95ee") {
    // Gives only 1 or 0, without the -1 that NQ_MsgBox has.
    return NQ_ShowMessageBox(msg.toStr(), title, MB_YESNO | MB_ICONQUESTION) == IDYES ? 1 : 0;
}

intptr_t NQ_ConfirmBox(const NQ_Any& msg, const std::wstring& title = L"\x786e\x8ba4") {
    // Cancel, Escape and closing the box all count as 0.
    return NQ_ShowMessageBox(msg.toStr(), title, MB_OKCANCEL | MB_ICONQUESTION) == IDOK ? 1 : 0;
}

// NQ_RUNTIME_SECTION: input-box

struct NQ_InputBoxResult {
    std::wstring text;
    int code; // 1 confirmed, 0 cancelled
};

// The box's state is shared through these variables because the window procedure and the message
// loop have no other link, so only one input box can be open at a time. Result and return code
// outlive the box and serve NQ_GetInputBoxText and NQ_GetInputBoxCode.
static std::wstring g_inputBoxResult;
static std::wstring g_inputBoxDefault;
static std::wstring g_inputBoxPrompt;
// Both handles are valid only while a box is open and go back to NULL when it is destroyed.
static HWND g_hInputEdit = NULL;
static HWND g_hInputDlg = NULL;
static int g_inputBoxReturnCode = 0;
// Ends the input box's own message loop. A WM_QUIT would end it too, but would also take away a
// quit that the program asked for.
static bool g_inputBoxDone = false;

// Must run while the edit control still exists, as the text is read from it here. Any code other
// than 1 leaves the result empty. The window itself stays; NQ_InputBoxEx destroys it once its loop
// has seen the flag.
static void NQ_EndInputBox(int code) {
    g_inputBoxResult.clear();
    if (code == 1 && g_hInputEdit) {
        // Holds 1023 characters and the terminator; GetWindowTextW cuts longer input.
        wchar_t buffer[1024] = {0};
        GetWindowTextW(g_hInputEdit, buffer, 1024);
        g_inputBoxResult = buffer;
    }
    g_inputBoxReturnCode = code;
    g_inputBoxDone = true;
}

static LRESULT CALLBACK InputBoxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND:
        // The low word is the ID of the control, or the value the message loop sends for Enter and
        // Escape, so buttons and keys end the box the same way.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            NQ_EndInputBox(LOWORD(wParam) == IDOK ? 1 : 0);
            return 0;
        }
        break;
    case WM_CLOSE:
        // Handled here rather than by DefWindowProcW, which would destroy the window while
        // NQ_InputBoxEx still uses it.
        NQ_EndInputBox(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// A quit that arrives while the box is open cancels it and is posted again for the program's own
// message loop.
NQ_InputBoxResult NQ_InputBoxEx(const std::wstring& prompt, const std::wstring& title = L"\x8f93\x5165",
                                const std::wstring& defaultVal = L"") {
    // A window class can be registered only once per process. The flag is set from the outcome, so
    // a failed registration is tried again on the next call.
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = InputBoxWndProc;
        wc.hInstance = GetModuleHandleW(NULL);
        wc.hCursor = LoadCursor(NULL, IDC_ARROW);
        wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
        wc.lpszClassName = L"NQInputBox";
        registered = RegisterClassExW(&wc) != 0;
    }
    g_inputBoxPrompt = prompt;
    g_inputBoxDefault = defaultVal;
    // Clears what the previous box left, so a failure further down reports cancelled with empty
    // text and not an old answer.
    g_inputBoxResult.clear();
    g_inputBoxReturnCode = 0;
    g_inputBoxDone = false;

    const HINSTANCE instance = GetModuleHandleW(NULL);
    // Created hidden at 0,0 and shown only after it has been centred, so it does not jump on
    // screen.
    g_hInputDlg = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, L"NQInputBox", title.c_str(),
                                  WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 350, 140, g_hWndMain, NULL, instance, NULL);
    if (!g_hInputDlg)
        return NQ_InputBoxResult{std::wstring(), 0};
    const HWND label = CreateWindowExW(0, L"STATIC", prompt.c_str(), WS_CHILD | WS_VISIBLE, 10, 10, 320, 20,
                                       g_hInputDlg, NULL, instance, NULL);
    // For a child window the menu parameter carries the control's ID.
    g_hInputEdit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", defaultVal.c_str(),
                                   WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 10, 35, 320, 22, g_hInputDlg,
                                   (HMENU)(INT_PTR)1001, instance, NULL);
    // The IDs IDOK and IDCANCEL are what InputBoxWndProc tests for.
    const HWND ok = CreateWindowExW(0, L"BUTTON", L"\x786e\x5b9a", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                                    170, 70, 75, 25, g_hInputDlg, (HMENU)(INT_PTR)IDOK, instance, NULL);
    const HWND cancel = CreateWindowExW(0, L"BUTTON", L"\x53d6\x6d88", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                        255, 70, 75, 25, g_hInputDlg, (HMENU)(INT_PTR)IDCANCEL, instance, NULL);
    // A negative height asks for a character height of 14 pixels rather than a cell height. The
    // controls only borrow the font, so it has to live until they are destroyed.
    HFONT font = CreateFontW(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Microsoft YaHei");
    for (HWND child : {label, g_hInputEdit, ok, cancel})
        SendMessageW(child, WM_SETFONT, (WPARAM)font, TRUE);

    RECT box;
    RECT around;
    GetWindowRect(g_hInputDlg, &box);
    // Centres on the main window, or on the desktop's work area when there is none. Over an area
    // 1000 wide starting at 100, the 350 wide box goes to 100 + (1000 - 350) / 2 = 425.
    if (!g_hWndMain || !GetWindowRect(g_hWndMain, &around))
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &around, 0);
    SetWindowPos(g_hInputDlg, NULL, around.left + ((around.right - around.left) - (box.right - box.left)) / 2,
                 around.top + ((around.bottom - around.top) - (box.bottom - box.top)) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(g_hInputDlg, SW_SHOW);
    SetFocus(g_hInputEdit);
    // Selects the whole default text, so typing replaces it.
    SendMessageW(g_hInputEdit, EM_SETSEL, 0, -1);
    if (g_hWndMain)
        EnableWindow(g_hWndMain, FALSE);

    bool quitArrived = false;
    WPARAM quitCode = 0;
    MSG msg;
    while (!g_inputBoxDone) {
        // With no window filter this takes the messages of the whole thread, so the program's
        // other windows still paint and their timers run while the box is open.
        const BOOL got = GetMessageW(&msg, NULL, 0, 0);
        // 0 means WM_QUIT, which has now left the queue. Its exit code is kept so that it can be
        // posted again after clean-up.
        if (got == 0) {
            quitArrived = true;
            quitCode = msg.wParam;
            NQ_EndInputBox(0);
            break;
        }
        // -1 is an error. Leaving the loop here keeps the cleared state, which reads as cancelled.
        if (got == -1)
            break;
        const bool inBox = msg.hwnd == g_hInputDlg || IsChild(g_hInputDlg, msg.hwnd);
        // Looks at the two keys before the dialog handling does, so Enter confirms even while the
        // Cancel button has the focus. Only messages for the box or its children count.
        if (inBox && msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE)) {
            // SendMessageW returns after the command has been handled, so g_inputBoxDone is
            // already set when the loop tests it again.
            SendMessageW(g_hInputDlg, WM_COMMAND, msg.wParam == VK_RETURN ? IDOK : IDCANCEL, 0);
            continue;
        }
        // Provides Tab movement between the controls. When it returns true the message has been
        // dealt with and must not be dispatched a second time.
        if (!IsDialogMessageW(g_hInputDlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    if (g_hWndMain) {
        // The owner is enabled before the box is destroyed. The other way round, Windows would
        // find it disabled and could activate another program's window.
        EnableWindow(g_hWndMain, TRUE);
        SetForegroundWindow(g_hWndMain);
    }
    DestroyWindow(g_hInputDlg);
    g_hInputDlg = NULL;
    g_hInputEdit = NULL;
    // Only now are the controls that used the font gone.
    DeleteObject(font);
    // Posted after the box's own loop has ended, so the program's main loop receives it.
    if (quitArrived)
        PostQuitMessage((int)quitCode);
    return NQ_InputBoxResult{g_inputBoxResult, g_inputBoxReturnCode};
}

std::wstring NQ_InputBox(const std::wstring& prompt, const std::wstring& title = L"\x8f93\x5165",
                         const std::wstring& defaultVal = L"") {
    return NQ_InputBoxEx(prompt, title, defaultVal).text;
}

intptr_t NQ_InputBoxCode(const std::wstring& prompt, const std::wstring& title = L"\x8f93\x5165",
                    const std::wstring& defaultVal = L"") {
    return NQ_InputBoxEx(prompt, title, defaultVal).code;
}

// Reports on the last box opened, and 0 before the first one.
intptr_t NQ_GetInputBoxCode() { return g_inputBoxReturnCode; }
std::wstring NQ_GetInputBoxText() { return g_inputBoxResult; }

// NQ_RUNTIME_SECTION: common-dialogs

// "name|pattern|name|pattern" as the NUL-separated list the dialogs take, ending in two NULs.
static std::wstring NQ_DialogFilter(const std::wstring& filter) {
    // "Text|*.txt" becomes Text, NUL, *.txt, NUL, NUL. The string carries the NULs inside it, so
    // its length must come from the object and not from wcslen.
    std::wstring list(filter);
    std::replace(list.begin(), list.end(), L'|', L'\0');
    list += L'\0';
    list += L'\0';
    return list;
}

static const wchar_t* const kNQ_AllFilesFilter = L"\x6240\x6709\x6587\x4ef6 (*.*)|*.*";

// The pointer belongs to the text passed in, which must outlive the dialog call. NULL makes the
// dialog use its own default.
static const wchar_t* NQ_OrDefault(const std::wstring& text) { return text.empty() ? NULL : text.c_str(); }

// The language's dialog commands pass the filter second, where these functions take the starting
// folder. No folder or file name holds a "|", so a second argument with one is the filter, and
// what follows it moves up one place too.
static void NQ_PlaceDialogFilter(std::wstring* initialDir, std::wstring* filter, std::wstring* fileName = NULL) {
    // Without a "|" the arguments already stand in the order of the function and stay as they are.
    if (initialDir->find(L'|') == std::wstring::npos)
        return;
    // Kept before the filter is overwritten. A save call with "Text|*.txt" and "a.txt" ends with
    // that filter, the file name "a.txt" and no starting folder.
    const std::wstring third = *filter;
    *filter = *initialDir;
    initialDir->clear();
    // A third argument with a "|" is a filter, often just the default one, and not a name. A file
    // name the caller gave in its own place is kept.
    if (fileName && third.find(L'|') == std::wstring::npos && fileName->empty())
        *fileName = third;
}

std::wstring NQ_OpenFileDialog(const std::wstring& title = L"\x6253\x5f00\x6587\x4ef6", std::wstring initialDir = L"",
                               std::wstring filter = kNQ_AllFilesFilter, int filterIndex = 0) {
    NQ_PlaceDialogFilter(&initialDir, &filter);
    // The dialog shows what this buffer holds as the initial file name, so it has to start empty.
    wchar_t path[MAX_PATH] = {0};
    // A named variable, because the dialog structure keeps only a pointer into it until the call
    // returns.
    const std::wstring filters = NQ_DialogFilter(filter);
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = GetActiveWindow();
    ofn.lpstrFilter = filters.c_str();
    // The dialog counts filters from 1, the parameter from 0.
    ofn.nFilterIndex = (DWORD)(filterIndex + 1);
    ofn.lpstrFile = path;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrInitialDir = NQ_OrDefault(initialDir);
    ofn.lpstrTitle = NQ_OrDefault(title);
    ofn.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR;
    // Cancelling and failing both give empty text; the two are not told apart.
    return GetOpenFileNameW(&ofn) ? std::wstring(path) : std::wstring();
}

std::wstring NQ_SaveFileDialog(const std::wstring& title = L"\x4fdd\x5b58\x6587\x4ef6", std::wstring initialDir = L"",
                               std::wstring filter = kNQ_AllFilesFilter, std::wstring defaultFileName = L"",
                               bool confirmOverwrite = true) {
    NQ_PlaceDialogFilter(&initialDir, &filter, &defaultFileName);
    wchar_t path[MAX_PATH] = {0};
    // Copies at most MAX_PATH - 1 characters. wcsncpy writes no terminator when it cuts, so the
    // zero left in the last place ends the text.
    wcsncpy(path, defaultFileName.c_str(), MAX_PATH - 1);
    const std::wstring filters = NQ_DialogFilter(filter);
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = GetActiveWindow();
    ofn.lpstrFilter = filters.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = path;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrInitialDir = NQ_OrDefault(initialDir);
    ofn.lpstrTitle = NQ_OrDefault(title);
    // OFN_NOCHANGEDIR has the dialog restore the current directory, on which the program's
    // relative paths depend.
    ofn.Flags = OFN_NOCHANGEDIR | (confirmOverwrite ? OFN_OVERWRITEPROMPT : 0);
    return GetSaveFileNameW(&ofn) ? std::wstring(path) : std::wstring();
}

std::wstring NQ_SelectDirectoryDialog(const std::wstring& title = L"\x9009\x62e9\x76ee\x5f55", const std::wstring& = L"",
                                      bool showNewFolderButton = true) {
    // The new dialog style needs COM in a single-threaded apartment on this thread.
    const HRESULT com = CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
    BROWSEINFOW info = {};
    info.hwndOwner = GetActiveWindow();
    info.lpszTitle = title.c_str();
    // The flag hides the button, so the parameter is applied the other way round.
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | (showNewFolderButton ? 0 : BIF_NONEWFOLDERBUTTON);
    std::wstring result;
    LPITEMIDLIST chosen = SHBrowseForFolderW(&info);
    if (chosen) {
        wchar_t path[MAX_PATH] = {0};
        // Fails for a chosen item without a file system path, and the result then stays empty.
        if (SHGetPathFromIDListW(chosen, path))
            result = path;
        // The shell allocates the item list and leaves it to the caller to free.
        CoTaskMemFree(chosen);
    }
    // A thread where COM was already running also reports success and needs the matching release.
    // When the thread is in another threading mode the call fails, and releasing would then take
    // away a reference this function does not hold.
    if (SUCCEEDED(com))
        CoUninitialize();
    return result;
}

// The chosen colour, or -1 when cancelled.
intptr_t NQ_ColorDialog(int initialColor = 0xFFFFFF) {
    // Static, so the custom colours the user mixes are still there the next time the dialog opens.
    static COLORREF customColors[16] = {0};
    CHOOSECOLORW choose = {};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = GetActiveWindow();
    // Keeps the 24 colour bits, which a COLORREF holds with red in the lowest byte. A chosen
    // colour therefore lies within 0 to 0xFFFFFF and cannot be mistaken for -1.
    choose.rgbResult = (COLORREF)(initialColor & 0xFFFFFF);
    choose.lpCustColors = customColors;
    choose.Flags = CC_FULLOPEN | CC_RGBINIT;
    return ChooseColorW(&choose) ? (int)choose.rgbResult : -1;
}

// The chosen face name; the dialog keeps its own title.
std::wstring NQ_FontDialog(const std::wstring& initialFontName = L"", int initialSize = 12,
                           const std::wstring& = L"\x9009\x62e9\x5b57\x4f53") {
    LOGFONTW font = {};
    HDC screen = GetDC(NULL);
    // Converts points to pixels at the screen's resolution: 12 points at 96 dpi are 16 pixels. The
    // minus sign selects character height.
    font.lfHeight = -MulDiv(initialSize, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(NULL, screen);
    wcsncpy(font.lfFaceName, initialFontName.c_str(), LF_FACESIZE - 1);
    CHOOSEFONTW choose = {};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = GetActiveWindow();
    choose.lpLogFont = &font;
    // CF_INITTOLOGFONTSTRUCT makes the dialog start from the name and size set above.
    choose.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
    return ChooseFontW(&choose) ? std::wstring(font.lfFaceName) : std::wstring();
}

// The chosen face and size in points as "name,size"; empty text when cancelled.
std::wstring NQ_FontDialogText() {
    LOGFONTW font = {};
    CHOOSEFONTW choose = {};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = GetActiveWindow();
    choose.lpLogFont = &font;
    choose.Flags = CF_SCREENFONTS;
    if (!ChooseFontW(&choose))
        return std::wstring();
    // iPointSize is in tenths of a point, so 120 gives 12, and a size of 10.5 comes out as 10.
    return std::wstring(font.lfFaceName) + L"," + std::to_wstring(choose.iPointSize / 10);
}

// One chosen file gives its full path; several give the folder joined with each name.
NQ_Array NQ_MultiSelectFileDialog(const std::wstring& title = L"\x9009\x62e9\x6587\x4ef6", std::wstring initialDir = L"",
                                  std::wstring filter = std::wstring(kNQ_AllFilesFilter) + L"|") {
    NQ_PlaceDialogFilter(&initialDir, &filter);
    // All chosen names share this one buffer, so it is far larger than a single path. It is filled
    // with zeros and therefore starts without a file name.
    std::vector<wchar_t> buffer(65536, L'\0');
    const std::wstring filters = NQ_DialogFilter(filter);
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = g_hWndMain;
    ofn.lpstrFilter = filters.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = &buffer[0];
    ofn.nMaxFile = (DWORD)buffer.size();
    ofn.lpstrInitialDir = NQ_OrDefault(initialDir);
    ofn.lpstrTitle = NQ_OrDefault(title);
    // OFN_EXPLORER makes the dialog separate several names with NULs, which the reading below
    // relies on.
    ofn.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR;
    NQ_Array files;
    if (!GetOpenFileNameW(&ofn))
        return files;
    const std::wstring first(&buffer[0]);
    // Steps over the first string and its terminator. With one file the first string is the full
    // path and an empty string follows; with several it is the folder and the names follow.
    const wchar_t* next = &buffer[0] + first.size() + 1;
    if (*next == L'\0') {
        files.push_back(NQ_Any(first));
        return files;
    }
    // Walks the names until the empty string that ends the list. The folder C:\docs followed by
    // a.txt and b.txt gives C:\docs\a.txt and C:\docs\b.txt.
    for (; *next; next += wcslen(next) + 1)
        files.push_back(NQ_Any(first + L"\\" + next));
    return files;
}
