// Text boxes of a generated program: the grey hint text and the single-line edit subclass that
// aligns the text vertically and reports mouse, focus and key events to the parent window. The
// program writer pastes each section below a "NQ_RUNTIME_SECTION" line into its place in the
// generated program; these comments are not pasted.
// NQ_RUNTIME_SECTION: edit-banner
#ifndef EM_SETCUEBANNER
#define EM_SETCUEBANNER 0x1501
#endif

void NQ_Edit_SetCueBanner(HWND hwnd, const std::wstring& text, bool showWhenFocused) {
    SendMessageW(hwnd, EM_SETCUEBANNER, showWhenFocused ? TRUE : FALSE, (LPARAM)text.c_str());
}

// NQ_RUNTIME_SECTION: single-line-edit
// 0 top, 1 centre, 2 bottom; the property holds the mode plus 1 so that a missing one reads as top.
static int SingleLineEdit_GetVerticalMode(HWND hwnd) {
    const int stored = (int)(uintptr_t)GetPropW(hwnd, L"NQ_SLEVerticalAlign");
    return stored >= 1 && stored <= 3 ? stored - 1 : 0;
}

static int SingleLineEdit_TextHeight(HWND hwnd) {
    HDC dc = GetDC(hwnd);
    HFONT font = (HFONT)SendMessageW(hwnd, WM_GETFONT, 0, 0);
    HGDIOBJ previous = font ? SelectObject(dc, font) : NULL;
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    if (previous)
        SelectObject(dc, previous);
    ReleaseDC(hwnd, dc);
    return metrics.tmHeight + 4;
}

void SingleLineEdit_ApplyFormatRect(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    RECT format = client;
    const int clientHeight = client.bottom - client.top;
    const int textHeight = SingleLineEdit_TextHeight(hwnd);
    if (clientHeight > textHeight) {
        const int mode = SingleLineEdit_GetVerticalMode(hwnd);
        const int gap = mode == 1 ? (clientHeight - textHeight) / 2 : mode == 2 ? clientHeight - textHeight : 0;
        format.top = client.top + gap;
        format.bottom = format.top + textHeight;
    }
    SendMessageW(hwnd, EM_SETRECTNP, 0, (LPARAM)&format);
    InvalidateRect(hwnd, NULL, TRUE);
}

LRESULT CALLBACK SingleLineEditSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WNDPROC oldProc = (WNDPROC)GetPropW(hwnd, L"NQ_OldEditProc");
    const auto previous = [&]() -> LRESULT {
        return oldProc ? CallWindowProcW(oldProc, hwnd, msg, wParam, lParam) : DefWindowProcW(hwnd, msg, wParam, lParam);
    };
    switch (msg) {
    case WM_KEYDOWN:
        if (wParam == 'A' && (GetKeyState(VK_CONTROL) & 0x8000)) {
            SendMessageW(hwnd, EM_SETSEL, 0, -1);
            return 0;
        }
        NQ_NotifyParent(hwnd, 0x0214, (LPARAM)wParam);
        if (wParam == VK_RETURN)
            NQ_NotifyParent(hwnd, 0x0216, (LPARAM)hwnd);
        break;
    case WM_CHAR:
        // Ctrl+A arrives as character 1 after the key; the edit would beep at it.
        if (wParam == 1)
            return 0;
        break;
    case WM_KEYUP:
        NQ_NotifyParent(hwnd, 0x0215, (LPARAM)wParam);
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
    case WM_MOUSEMOVE:
        NQ_NotifyParent(hwnd, 0x0212, NQ_PackMouse(lParam, (wParam & MK_RBUTTON) ? 1 : (wParam & MK_MBUTTON) ? 2 : 0));
        break;
    case WM_SIZE:
    case WM_SHOWWINDOW:
    case WM_SETFONT: {
        const LRESULT result = previous();
        SingleLineEdit_ApplyFormatRect(hwnd);
        return result;
    }
    case WM_NCDESTROY: {
        const LRESULT result = previous();
        RemovePropW(hwnd, L"NQ_OldEditProc");
        RemovePropW(hwnd, L"NQ_SLEVerticalAlign");
        return result;
    }
    default:
        break;
    }
    return previous();
}
