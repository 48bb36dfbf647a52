    // Each dialog is answered by a helper thread: it waits for a window of the dialog's thread,
    // reads what the dialog shows, and presses a button or a key the way a user would. Wine takes
    // about two seconds to close a window on a display without a window manager, so dialogs that
    // need no shared state run at once, each on a thread of its own.
    struct Answer {
        DWORD dialogThread;
        std::function<std::wstring(HWND)> act;
        std::wstring shown;
        HANDLE thread;
        static BOOL CALLBACK take(HWND window, LPARAM found) {
            wchar_t name[64] = {0};
            GetClassNameW(window, name, 64);
            if (wcscmp(name, L"#32770") != 0 && wcscmp(name, L"NQInputBox") != 0)
                return TRUE;
            *(HWND*)found = window;
            return FALSE;
        }
        // How long a dialog may take to show: the test harness says (NARVO_TEST_SOON_MS), a minute
        // otherwise.
        static ULONGLONG patience() {
            wchar_t value[32] = {0};
            const DWORD length = GetEnvironmentVariableW(L"NARVO_TEST_SOON_MS", value, 32);
            const long milliseconds = length > 0 && length < 32 ? wcstol(value, NULL, 10) : 0;
            return milliseconds > 0 ? (ULONGLONG)milliseconds : 60000;
        }
        static DWORD WINAPI wait(LPVOID self) {
            Answer* answer = (Answer*)self;
            const ULONGLONG deadline = GetTickCount64() + patience();
            while (GetTickCount64() < deadline) {
                HWND window = NULL;
                EnumThreadWindows(answer->dialogThread, take, (LPARAM)&window);
                if (window && IsWindowVisible(window)) {
                    Sleep(50);
                    answer->shown = answer->act(window);
                    return 0;
                }
                Sleep(20);
            }
            answer->shown = L"no window";
            return 0;
        }
        // Answers the next dialog of the calling thread.
        explicit Answer(std::function<std::wstring(HWND)> act_)
            : dialogThread(GetCurrentThreadId()), act(act_), thread(CreateThread(NULL, 0, wait, this, 0, NULL)) {}
        ~Answer() { WaitForSingleObject(thread, INFINITE); CloseHandle(thread); }
        // Waits for the answer; what the dialog showed.
        std::wstring done() {
            WaitForSingleObject(thread, INFINITE);
            return shown;
        }
    };
    struct Together {
        static DWORD WINAPI run(LPVOID job) {
            (*(std::function<void()>*)job)();
            return 0;
        }
        // Runs the jobs at once and waits for all of them.
        static void all(std::vector<std::function<void()>>& jobs) {
            std::vector<HANDLE> threads;
            for (auto& job : jobs)
                threads.push_back(CreateThread(NULL, 0, run, &job, 0, NULL));
            WaitForMultipleObjects((DWORD)threads.size(), &threads[0], TRUE, INFINITE);
            for (HANDLE thread : threads)
                CloseHandle(thread);
        }
    };
    // Reads the box's title and text, then presses the button.
    const auto pressButton = [](int id) {
        return [id](HWND box) {
            wchar_t title[64] = {0};
            wchar_t text[256] = {0};
            GetWindowTextW(box, title, 64);
            GetDlgItemTextW(box, 0xFFFF, text, 256);
            PostMessageW(box, WM_COMMAND, id, 0);
            return std::wstring(title) + L": " + text;
        };
    };
    // One row of dialogs run together: what the function returned, what the dialog showed.
    struct Outcome {
        NQ_Any result;
        std::wstring shown;
    };

    // Answers of the message-box functions: 1 for Yes, OK and Retry, 0 for No, -1 for Cancel.
    const struct {
        const wchar_t* name;
        int pressed;
        std::function<int()> show;
    } answers[] = {
        {L"MsgBox OK", IDOK, [] { return NQ_MsgBox(L"question", L"MsgBox"); }},
        {L"MsgBox Retry", IDRETRY, [] { return NQ_MsgBox(L"question", L"MsgBox", MB_RETRYCANCEL, MB_ICONQUESTION); }},
        {L"MsgBox RetryCancel Cancel", IDCANCEL, [] { return NQ_MsgBox(NQ_Any(3), L"MsgBox", MB_RETRYCANCEL); }},
        {L"MsgBox Yes", IDYES, [] { return NQ_MsgBox(L"question", L"MsgBox", MB_YESNOCANCEL); }},
        {L"MsgBox No", IDNO, [] { return NQ_MsgBox(L"question", L"MsgBox", MB_YESNOCANCEL); }},
        {L"MsgBox YesNoCancel Cancel", IDCANCEL, [] { return NQ_MsgBox(L"question", L"MsgBox", MB_YESNOCANCEL); }},
        {L"AskBox Yes", IDYES, [] { return NQ_AskBox(NQ_Any(L"ask")); }},
        {L"AskBox No", IDNO, [] { return NQ_AskBox(NQ_Any(L"ask")); }},
        {L"ConfirmBox OK", IDOK, [] { return NQ_ConfirmBox(NQ_Any(2.5)); }},
        {L"ConfirmBox Cancel", IDCANCEL, [] { return NQ_ConfirmBox(NQ_Any(2.5)); }},
    };
    // What NQ_MessageBox shows for each kind of value, under the default title.
    NQ_Array values;
    values.push_back(NQ_Any(1));
    values.push_back(NQ_Any(L"two"));
    values.push_back(NQ_Any(true));
    struct UserType {};
    const std::vector<std::function<void()>> boxes = {
        [] { NQ_MessageBox(L"wide literal"); },
        [] { NQ_MessageBox((long long)-5, L"long long"); },
        [] { NQ_MessageBox(0.1 + 0.2); },
        [] { NQ_MessageBox(false); },
        [] { NQ_MessageBox(std::string("\xE4\xB8\xAD")); },
        [] { NQ_MessageBox(std::string("\xFF")); },
        [values] { NQ_MessageBox(values); },
        [] { NQ_MessageBox(NQ_HexToByteArray(L"0AFF")); },
        [] { NQ_MessageBox(UserType()); },
    };
    const size_t answerCount = sizeof answers / sizeof answers[0];
    std::vector<Outcome> outcomes(answerCount + boxes.size());
    std::vector<std::function<void()>> jobs;
    for (size_t i = 0; i < answerCount; ++i) {
        jobs.push_back([&, i] {
            Answer answer(pressButton(answers[i].pressed));
            outcomes[i].result = answers[i].show();
            outcomes[i].shown = answer.done();
        });
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
        jobs.push_back([&, i] {
            Answer answer(pressButton(IDOK));
            boxes[i]();
            outcomes[answerCount + i].shown = answer.done();
        });
    }
    Together::all(jobs);
    for (size_t i = 0; i < answerCount; ++i)
        PrintedLine(answers[i].name) << outcomes[i].result << outcomes[i].shown;
    for (size_t i = 0; i < boxes.size(); ++i)
        PrintedLine(L"MessageBox") << outcomes[answerCount + i].shown;

    // The input box, one at a time (its state is the program's): Return confirms the typed text,
    // Escape and the close button cancel; the default text is the answer when nothing is typed.
    const auto inputBox = [](std::function<void(HWND box, HWND edit)> act) {
        return [act](HWND box) {
            RECT frame;
            GetWindowRect(box, &frame);
            wchar_t title[64] = {0};
            wchar_t prompt[64] = {0};
            GetWindowTextW(box, title, 64);
            GetWindowTextW(FindWindowExW(box, NULL, L"STATIC", NULL), prompt, 64);
            act(box, GetDlgItem(box, 1001));
            return std::wstring(title) + L": " + prompt + L" " + NQ_Str((int)(frame.right - frame.left)) + L"x"
                   + NQ_Str((int)(frame.bottom - frame.top));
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
        Answer answer(inputBox(row.act));
        const NQ_InputBoxResult result = NQ_InputBoxEx(L"prompt", L"\x8f93\x5165", L"default");
        PrintedLine(L"InputBox " + std::wstring(row.name)) << result.text << result.code << answer.done() << NQ_GetInputBoxText()
                                                    << NQ_GetInputBoxCode();
    }

    // A quit the program is asked for while the box is open cancels the box and is kept for the
    // program's own loop.
    {
        const DWORD mainThread = GetCurrentThreadId();
        Answer answer([mainThread](HWND) {
            PostThreadMessageW(mainThread, WM_QUIT, 7, 0);
            return std::wstring();
        });
        const std::wstring text = NQ_InputBox(L"prompt", L"Q", L"kept?");
        answer.done();
        MSG message;
        const bool quitKept = PeekMessageW(&message, NULL, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
        PrintedLine(L"InputBox quit") << text << NQ_GetInputBoxCode() << quitKept << (long long)message.wParam;
    }

    // The common dialogs, one at a time (file dialogs opened together do not all show under Wine):
    // the colour dialog keeps its starting colour (the low 24 bits) on OK and gives -1 on Cancel.
    // For the file dialogs the helper reads the selected file type and the file name box, types
    // names and presses OK; the commands pass the filter second, and a filter index picks an entry.
    wchar_t temporary[MAX_PATH];
    GetTempPathW(MAX_PATH, temporary);
    const std::wstring dir = std::wstring(temporary) + L"nq_dialogs_" + NQ_Str((int)GetCurrentProcessId());
    CreateDirectoryW(dir.c_str(), NULL);
    for (const wchar_t* name : {L"\\a.txt", L"\\b.txt"})
        NQ_WriteFileByteArray(dir + name, NQ_HexToByteArray(L"61"));
    const auto chooseFile = [](std::wstring typed) {
        return [typed](HWND dialog) {
            wchar_t type[64] = {0};
            wchar_t name[64] = {0};
            GetDlgItemTextW(dialog, 0x470, type, 64); // the file type box
            GetDlgItemTextW(dialog, 0x47C, name, 64); // the file name box
            if (typed.empty()) {
                PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            } else {
                SetDlgItemTextW(dialog, 0x47C, typed.c_str());
                PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            }
            return std::wstring(type) + L" [" + name + L"]";
        };
    };
    // The colour dialog's title is in the language of the system.
    const auto colourButton = [](int id) {
        return [id](HWND dialog) {
            PostMessageW(dialog, WM_COMMAND, id, 0);
            return std::wstring();
        };
    };
    const struct {
        const wchar_t* name;
        std::function<std::wstring(HWND)> act;
        std::function<NQ_Any()> open;
    } dialogs[] = {
        {L"ColorDialog OK", colourButton(IDOK), [] { return NQ_Any(NQ_ColorDialog(0x7F123456)); }},
        {L"ColorDialog Cancel", colourButton(IDCANCEL), [] { return NQ_Any(NQ_ColorDialog()); }},
        {L"open, filter second", chooseFile(dir + L"\\a.txt"), [] { return NQ_Any(NQ_OpenFileDialog(L"F", L"Text|*.txt|All|*.*")); }},
        {L"open, second entry", chooseFile(L"b.txt"), [dir] { return NQ_Any(NQ_OpenFileDialog(L"F", dir, L"Text|*.txt|All|*.*", 1)); }},
        {L"open, cancelled", chooseFile(L""), [] { return NQ_Any(NQ_OpenFileDialog()); }},
        {L"save, name third", chooseFile(L""), [] { return NQ_Any(NQ_SaveFileDialog(L"F", L"Text|*.txt", L"saved.txt")); }},
        {L"multiple", chooseFile(L"\"a.txt\" \"b.txt\""), [dir] { return NQ_Any(NQ_ToOutputStr(NQ_MultiSelectFileDialog(L"F", dir))); }},
    };
    for (const auto& row : dialogs) {
        Answer answer(row.act);
        std::wstring text = row.open().toStr();
        for (size_t at; (at = text.find(dir)) != std::wstring::npos;)
            text.replace(at, dir.size(), L"DIR");
        PrintedLine(row.name) << text << answer.done();
    }
    for (const wchar_t* name : {L"\\a.txt", L"\\b.txt"})
        DeleteFileW((dir + name).c_str());
    RemoveDirectoryW(dir.c_str());
    return 0;
