    // Each dialog is answered by a helper thread: it waits for the dialog's window, reads what the
    // dialog shows, and presses a button or a key the way a user would. The main thread prints
    // what the runtime function returned and what the dialog showed.
    static std::wstring shown;
    struct Answer {
        const wchar_t* windowClass;
        const wchar_t* title; // NULL: any
        std::function<void(HWND)> act;
        HANDLE thread;
        static DWORD WINAPI wait(LPVOID self) {
            const Answer* answer = (const Answer*)self;
            for (int attempt = 0; attempt < 500; ++attempt) {
                HWND window = FindWindowW(answer->windowClass, answer->title);
                if (window && IsWindowVisible(window)) {
                    Sleep(50);
                    answer->act(window);
                    return 0;
                }
                Sleep(20);
            }
            shown = L"no window";
            return 0;
        }
        Answer(const wchar_t* windowClass_, const wchar_t* title_, std::function<void(HWND)> act_)
            : windowClass(windowClass_), title(title_), act(act_), thread(CreateThread(NULL, 0, wait, this, 0, NULL)) {}
        ~Answer() {
            WaitForSingleObject(thread, INFINITE);
            CloseHandle(thread);
        }
    };
    const auto pressButton = [](int id) {
        return [id](HWND box) {
            wchar_t text[256] = {0};
            GetDlgItemTextW(box, 0xFFFF, text, 256);
            shown = text;
            PostMessageW(box, WM_COMMAND, id, 0);
        };
    };
    struct Line {
        std::wstring text;
        explicit Line(const std::wstring& label) : text(label) {}
        ~Line() { NQ_Print(text); }
        Line& operator<<(const NQ_Any& value) {
            text += L", " + NQ_ToOutputStr(value);
            return *this;
        }
    };

    // Answers of NQ_MsgBox: 1 for Yes, OK and Retry, 0 for No, -1 for Cancel.
    const struct {
        int buttons;
        int pressed;
    } answers[] = {{MB_OK, IDOK},           {MB_RETRYCANCEL, IDRETRY}, {MB_RETRYCANCEL, IDCANCEL},
                   {MB_YESNOCANCEL, IDYES}, {MB_YESNOCANCEL, IDNO},    {MB_YESNOCANCEL, IDCANCEL}};
    for (const auto& row : answers) {
        int result = 0;
        {
            Answer answer(L"#32770", L"MsgBox", pressButton(row.pressed));
            result = NQ_MsgBox(L"question", L"MsgBox", row.buttons, MB_ICONQUESTION);
        }
        Line(L"MsgBox " + NQ_Str(row.buttons) + L" " + NQ_Str(row.pressed)) << result << shown;
    }
    {
        int yes = 0;
        int cancelled = 0;
        {
            Answer answer(L"#32770", L"\x8be2\x95ee", pressButton(IDYES));
            yes = NQ_AskBox(NQ_Any(L"ask"));
        }
        {
            Answer answer(L"#32770", L"\x786e\x8ba4", pressButton(IDCANCEL));
            cancelled = NQ_ConfirmBox(NQ_Any(2.5));
        }
        Line(L"AskBox ConfirmBox") << yes << cancelled;
    }

    // What NQ_MessageBox shows for each kind of value, under the default title.
    NQ_Array values;
    values.push_back(NQ_Any(1));
    values.push_back(NQ_Any(L"two"));
    values.push_back(NQ_Any(true));
    struct UserType {};
    const std::vector<std::function<void()>> boxes = {
        [] { NQ_MessageBox(std::wstring(L"text")); },
        [] { NQ_MessageBox(L"wide literal"); },
        [] { NQ_MessageBox((long long)-5); },
        [] { NQ_MessageBox(0.1 + 0.2); },
        [] { NQ_MessageBox(false); },
        [] { NQ_MessageBox(std::string("\xE4\xB8\xAD")); },
        [] { NQ_MessageBox(std::string("\xFF")); },
        [values] { NQ_MessageBox(values); },
        [] { NQ_MessageBox(NQ_HexToByteArray(L"0AFF")); },
        [] { NQ_MessageBox(UserType()); },
    };
    for (const auto& box : boxes) {
        {
            Answer answer(L"#32770", L"\x63d0\x793a", pressButton(IDOK));
            box();
        }
        Line(L"MessageBox") << shown;
    }

    // The input box: Return confirms the typed text, Escape and the close button cancel; the
    // default text is the answer when nothing is typed.
    const auto inputBox = [](std::function<void(HWND box, HWND edit)> act) {
        return [act](HWND box) {
            RECT frame;
            GetWindowRect(box, &frame);
            wchar_t prompt[64] = {0};
            GetWindowTextW(FindWindowExW(box, NULL, L"STATIC", NULL), prompt, 64);
            shown = std::wstring(prompt) + L" " + NQ_Str((int)(frame.right - frame.left)) + L"x"
                    + NQ_Str((int)(frame.bottom - frame.top));
            act(box, GetDlgItem(box, 1001));
        };
    };
    const auto key = [](WPARAM vk) {
        return [vk](HWND, HWND edit) { PostMessageW(edit, WM_KEYDOWN, vk, 0); };
    };
    const struct {
        const wchar_t* name;
        std::function<void(HWND, HWND)> act;
    } inputs[] = {
        {L"typed and Return", [](HWND, HWND edit) {
             SendMessageW(edit, WM_SETTEXT, 0, (LPARAM)L"\x4f60\x597d");
             PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
         }},
        {L"default and OK", [](HWND box, HWND) { PostMessageW(box, WM_COMMAND, IDOK, 0); }},
        {L"Escape", key(VK_ESCAPE)},
        {L"close button", [](HWND box, HWND) { PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const auto& row : inputs) {
        NQ_InputBoxResult result;
        {
            Answer answer(L"NQInputBox", L"\x8f93\x5165", inputBox(row.act));
            result = NQ_InputBoxEx(L"prompt", L"\x8f93\x5165", L"default");
        }
        Line(L"InputBox " + std::wstring(row.name)) << result.text << result.code << shown << NQ_GetInputBoxText()
                                                    << NQ_GetInputBoxCode();
    }

    // A quit the program is asked for while the box is open cancels the box and is kept for the
    // program's own loop.
    const DWORD mainThread = GetCurrentThreadId();
    std::wstring quitText;
    {
        Answer answer(L"NQInputBox", L"Q", [mainThread](HWND) { PostThreadMessageW(mainThread, WM_QUIT, 7, 0); });
        quitText = NQ_InputBox(L"prompt", L"Q", L"kept?");
    }
    MSG message;
    const bool quitKept = PeekMessageW(&message, NULL, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
    Line(L"InputBox quit") << quitText << NQ_GetInputBoxCode() << quitKept << (long long)message.wParam;

    // The colour dialog: OK keeps the starting colour (its low 24 bits), Cancel gives -1.
    int colour = 0;
    {
        Answer answer(L"#32770", NULL, pressButton(IDOK));
        colour = NQ_ColorDialog(0x7F123456);
    }
    int noColour = 0;
    {
        Answer answer(L"#32770", NULL, pressButton(IDCANCEL));
        noColour = NQ_ColorDialog();
    }
    Line(L"ColorDialog") << colour << noColour;
    return 0;
