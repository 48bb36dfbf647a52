// The virtual text box of generated programs: a self-drawn editor window that keeps the whole text
// in memory with an index of line starts and paints only the lines in view, with a line-number
// gutter, syntax colouring, caret, selection, clipboard and input-method composition. A program
// without a virtual text box gets the stubs instead: the same functions, doing nothing, so that
// every call still compiles. The program writer pastes each section below a
// "NQ_RUNTIME_SECTION" line into its place in the generated program; these comments are not
// pasted.
// NQ_RUNTIME_SECTION: virtual-text-box
#include <set>

// Token kinds returned by VTB_GetSyntaxType and turned into colours by VTB_TokenColor. A kind
// without a case of its own there is painted in the plain text colour.
enum SyntaxType { SYNTAX_NONE = 0, SYNTAX_KEYWORD, SYNTAX_STRING, SYNTAX_NUMBER, SYNTAX_COMMENT, SYNTAX_FUNCTION, SYNTAX_OPERATOR };

// State of one text box window. cursorPos, selStart, selEnd and the line starts are indexes into
// content, counted in wchar_t units, so a change of content must be followed by VTB_ParseLines
// before anything looks up a line, and by new positions if the old ones could lie past the end.
struct VirtualTextData {
    std::wstring content;
    // Offset in content where each line starts, ascending. The first entry is 0 and exists even
    // for empty text, so there is at least one line and clamping to the last line index gives a
    // valid index.
    std::vector<size_t> lineOffsets;
    // Zero-based index of the line painted at the top of the window, not a pixel offset.
    int scrollY = 0;
    int scrollX = 0;
    int lineHeight = 18;
    // Whole lines that fit in the client area, set by VTB_UpdateScrollBar. Scroll limits and page
    // steps depend on it, so it has to be refreshed after a change of window size or line height.
    int visibleLines = 0;
    HFONT hFont = NULL;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bgColor = RGB(255, 255, 255);
    bool wordWrap = false;
    bool showLineNumbers = false;
    int lineNumberWidth = 0;
    COLORREF lineNumberColor = RGB(128, 128, 128);
    COLORREF lineNumberBgColor = RGB(240, 240, 240);
    // Zero-based line painted with the highlight background; -1 matches no line.
    int highlightLine = -1;
    COLORREF highlightColor = RGB(255, 255, 200);
    std::wstring searchText;
    // Start offsets of the matches of the last search, in ascending order; currentSearchIndex
    // points into this list and is -1 when the search found nothing.
    std::vector<size_t> searchResults;
    int currentSearchIndex = -1;
    COLORREF searchHighlightColor = RGB(255, 255, 0);
    bool readOnly = false;
    size_t cursorPos = 0;
    // The fixed end of the selection, while selEnd is the end that moves with the caret. After a
    // drag to the left selStart is the larger one, so code that needs a range takes the minimum
    // and maximum first. Equal values mean no selection.
    size_t selStart = 0;
    size_t selEnd = 0;
    bool hasFocus = false;
    // Blink phase, flipped by the timer. Typing keys, clicks and gaining focus set it to true so
    // that the caret shows at once at its new place.
    bool caretVisible = true;
    bool syntaxHighlight = true;
    // Words coloured as keywords, held separately for each box. The lookup is case-sensitive and
    // compares a whole token, so "If" or "iffy" does not match "if".
    std::set<std::wstring> keywords = {
        L"\u5982\u679C", L"\u5426\u5219", L"\u5FAA\u73AF", L"\u5F53", L"\u8DF3\u51FA", L"\u7EE7\u7EED", L"\u8FD4\u56DE",
        L"\u6574\u6570", L"\u5C0F\u6570", L"\u6587\u672C", L"\u903B\u8F91", L"\u6570\u7EC4", L"\u53D8\u91CF", L"\u771F",
        L"\u5047", L"\u7A7A", L"\u51FD\u6570", L"\u4E8B\u4EF6", L"\u7ED3\u675F", L"\u5E76\u4E14", L"\u6216\u8005",
        L"\u4E0D\u662F", L"\u7B49\u4E8E", L"\u5927\u4E8E", L"\u5C0F\u4E8E",
        L"if", L"else", L"for", L"while", L"break", L"continue", L"return", L"int", L"double", L"string", L"bool",
        L"var", L"function", L"true", L"false", L"null", L"and", L"or", L"not"};
    COLORREF keywordColor = RGB(0, 0, 200);
    COLORREF stringColor = RGB(163, 21, 21);
    COLORREF numberColor = RGB(128, 0, 128);
    COLORREF commentColor = RGB(0, 128, 0);
    COLORREF functionColor = RGB(128, 0, 0);
    bool isDragging = false;
};

// Maps each live text box to its state. WM_CREATE adds the entry and WM_DESTROY removes and
// deletes it, so being in this map is also the test for whether a window is a virtual text box.
std::map<HWND, VirtualTextData*> g_virtualTextBoxes;

// Uses find rather than the index operator, which would add a null entry for any foreign window
// that is asked about. The public functions rely on the NULL result to ignore such windows.
static VirtualTextData* VTB_Data(HWND hwnd) {
    std::map<HWND, VirtualTextData*>::iterator it = g_virtualTextBoxes.find(hwnd);
    return it == g_virtualTextBoxes.end() ? NULL : it->second;
}

static int VTB_LineCount(const VirtualTextData* data) { return (int)data->lineOffsets.size(); }

// Four digits at least, eight pixels a digit and room for the margins.
static void VTB_UpdateLineNumberWidth(VirtualTextData* data) {
    if (!data->showLineNumbers) {
        data->lineNumberWidth = 0;
        return;
    }
    int digits = 1;
    // Counts decimal digits by repeated division: 12345 lines pass through 1234, 123, 12 and 1,
    // giving 5 digits and a width of 5 * 8 + 20 = 60. With 800 lines the minimum of four digits
    // applies and the width is 52.
    for (size_t lines = data->lineOffsets.size(); lines >= 10; lines /= 10)
        ++digits;
    data->lineNumberWidth = std::max(4, digits) * 8 + 20;
}

// A line starts after each "\n", after each "\r\n" (once) and after each lone "\r".
static void VTB_ParseLines(VirtualTextData* data) {
    // The whole index is rebuilt on each call. For "a\r\nb" the result is {0, 3}; for empty text
    // it is {0}; text that ends in a line break gets a last, empty line.
    data->lineOffsets.assign(1, 0);
    const std::wstring& text = data->content;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r') {
            if (i + 1 < text.size() && text[i + 1] == L'\n')
                ++i;
            data->lineOffsets.push_back(i + 1);
        } else if (text[i] == L'\n') {
            data->lineOffsets.push_back(i + 1);
        }
    }
    // The gutter depends on the number of digits in the line count, so it is brought up to date
    // together with the index.
    VTB_UpdateLineNumberWidth(data);
}

// Returns the line without its line break, or empty text for an index out of range. Columns are
// therefore limited to the visible characters, and the caret is placed before the break rather
// than inside it.
static std::wstring VTB_GetLine(const VirtualTextData* data, int lineIndex) {
    if (lineIndex < 0 || lineIndex >= VTB_LineCount(data))
        return std::wstring();
    const size_t start = data->lineOffsets[lineIndex];
    size_t end = lineIndex + 1 < VTB_LineCount(data) ? data->lineOffsets[lineIndex + 1] : data->content.size();
    while (end > start && (data->content[end - 1] == L'\r' || data->content[end - 1] == L'\n'))
        --end;
    return data->content.substr(start, end - start);
}

// Characters from 0x4E00 up count as word characters, which keeps a run of Chinese characters
// together as one token, as the Chinese keywords need.
static bool VTB_IsWordChar(wchar_t c) { return iswalnum(c) || c == L'_' || c >= 0x4E00; }

// The kind of the token that starts at `pos` of a line, and its length.
static SyntaxType VTB_GetSyntaxType(const VirtualTextData* data, const std::wstring& line, size_t pos, size_t& tokenLen) {
    const size_t size = line.size();
    const wchar_t c = line[pos];
    // The order of the tests matters: a comment takes the rest of the line, and digits are tested
    // before word characters because iswalnum accepts digits too. Each line is scanned on its own,
    // so no string or comment carries over to the next line.
    if (c == L'/' && pos + 1 < size && line[pos + 1] == L'/') {
        tokenLen = size - pos;
        return SYNTAX_COMMENT;
    }
    if (c == L'"' || c == L'\'') {
        size_t end = pos + 1;
        // A backslash skips the character after it, so an escaped quote does not end the string.
        // In "a\"b" the index goes 1, 2, 4, 5 and stops at the last quote, for a length of 6.
        while (end < size && line[end] != c)
            end += line[end] == L'\\' ? 2 : 1;
        // The skip can step past the end of the line and an unclosed string has no end quote, so
        // the end is limited to the line size. A string left open is coloured up to the end of its
        // line.
        tokenLen = std::min(end + 1, size) - pos;
        return SYNTAX_STRING;
    }
    if (iswdigit(c) || (c == L'.' && pos + 1 < size && iswdigit(line[pos + 1]))) {
        size_t end = pos;
        bool point = false;
        // Accepts one decimal point only. "1.2.3" gives the token "1.2", and the next call starts
        // at ".3", which is again a number because a digit follows the point.
        while (end < size && (iswdigit(line[end]) || (line[end] == L'.' && !point))) {
            point = point || line[end] == L'.';
            ++end;
        }
        tokenLen = end - pos;
        return SYNTAX_NUMBER;
    }
    if (VTB_IsWordChar(c)) {
        size_t end = pos;
        while (end < size && VTB_IsWordChar(line[end]))
            ++end;
        tokenLen = end - pos;
        if (data->keywords.count(line.substr(pos, tokenLen)))
            return SYNTAX_KEYWORD;
        // A word that is no keyword counts as a function when the next character after blanks is
        // an opening bracket. The blanks are only looked past and are not part of tokenLen.
        size_t next = end;
        while (next < size && (line[next] == L' ' || line[next] == L'\t'))
            ++next;
        return next < size && line[next] == L'(' ? SYNTAX_FUNCTION : SYNTAX_NONE;
    }
    // Any other character is a token of its own. The length must not be 0, since the painter
    // advances by it.
    tokenLen = 1;
    return SYNTAX_NONE;
}

static void VTB_GetCursorLineCol(const VirtualTextData* data, int& line, int& col) {
    const std::vector<size_t>& starts = data->lineOffsets;
    line = (int)(std::upper_bound(starts.begin(), starts.end(), data->cursorPos) - starts.begin()) - 1;
    if (line < 0)
        line = 0;
    col = (int)(data->cursorPos - starts[line]);
}

// The reverse of VTB_GetCursorLineCol, with both values clamped. Moving from column 40 to a line
// of 10 characters lands at its end, and a line beyond the text becomes the last one, so callers
// may pass results of plain arithmetic such as line - visibleLines.
static size_t VTB_GetPosFromLineCol(const VirtualTextData* data, int line, int col) {
    line = std::max(0, std::min(line, VTB_LineCount(data) - 1));
    const int length = (int)VTB_GetLine(data, line).size();
    col = std::max(0, std::min(col, length));
    return data->lineOffsets[line] + (size_t)col;
}

// Left edge of the text in client pixels: the gutter width, or a margin of 5 pixels. Painting, hit
// testing and the input-method position share it, so that clicks and caret agree with the drawn
// text.
static int VTB_TextStart(const VirtualTextData* data) { return data->showLineNumbers ? data->lineNumberWidth : 5; }

// Width of the first `length` characters in the font selected into the DC. The caller must have
// selected the control's font, or the result will not match what is painted.
static int VTB_TextWidth(HDC dc, const std::wstring& text, size_t length) {
    if (length == 0)
        return 0;
    SIZE extent = {0, 0};
    GetTextExtentPoint32W(dc, text.c_str(), (int)length, &extent);
    return extent.cx;
}

// Runs `measure` with a screen DC that has the control's font selected.
template <typename Measure>
static int VTB_Measure(HWND hwnd, const VirtualTextData* data, Measure measure) {
    HDC dc = GetDC(hwnd);
    HGDIOBJ oldFont = SelectObject(dc, data->hFont ? (HGDIOBJ)data->hFont : GetStockObject(DEFAULT_GUI_FONT));
    const int result = measure(dc);
    // The old font goes back in before the DC is released, so the control's font does not stay
    // selected in a DC that the control no longer holds.
    SelectObject(dc, oldFont);
    ReleaseDC(hwnd, dc);
    return result;
}

// Moves the composition window to the caret and the candidate list one line below it, so that the
// list does not cover the text being composed. It has to be called again after the caret has
// moved.
static void VTB_UpdateIMEPosition(HWND hwnd, VirtualTextData* data) {
    int line = 0, col = 0;
    VTB_GetCursorLineCol(data, line, col);
    const std::wstring text = VTB_GetLine(data, line);
    const int x = VTB_TextStart(data) - data->scrollX
                  + VTB_Measure(hwnd, data, [&](HDC dc) { return VTB_TextWidth(dc, text, (size_t)col); });
    const int y = (line - data->scrollY) * data->lineHeight;
    // NULL means the window has no input context, and there is nothing to place. A context that
    // was obtained must be given back with ImmReleaseContext.
    HIMC imc = ImmGetContext(hwnd);
    if (!imc)
        return;
    COMPOSITIONFORM composition = {};
    composition.dwStyle = CFS_POINT;
    composition.ptCurrentPos.x = x;
    composition.ptCurrentPos.y = y;
    ImmSetCompositionWindow(imc, &composition);
    CANDIDATEFORM candidate = {};
    candidate.dwIndex = 0;
    candidate.dwStyle = CFS_CANDIDATEPOS;
    candidate.ptCurrentPos.x = x;
    candidate.ptCurrentPos.y = y + data->lineHeight;
    ImmSetCandidateWindow(imc, &candidate);
    ImmReleaseContext(hwnd, imc);
}

// WM_COMMAND to the parent with notification code 1.
static void VTB_NotifyContentChanged(HWND hwnd) {
    // The control id sits in the low word of wParam and the code 1 in the high word. SendMessage
    // returns only after the parent has handled the message, so the parent's code runs in the
    // middle of the calling function.
    SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), 1), (LPARAM)hwnd);
}

static bool VTB_HasSelection(const VirtualTextData* data) { return data->selStart != data->selEnd; }

static void VTB_CollapseSelection(VirtualTextData* data) { data->selStart = data->selEnd = data->cursorPos; }

// Deletes the selection, or one character (a "\r\n" together) after or before the caret.
static void VTB_DeleteText(VirtualTextData* data, bool forward) {
    std::wstring& text = data->content;
    if (VTB_HasSelection(data)) {
        // With a selection the direction plays no part: the range is erased and the caret goes to
        // its start.
        const size_t from = std::min(data->selStart, data->selEnd);
        const size_t to = std::min(std::max(data->selStart, data->selEnd), text.size());
        text.erase(from, to - from);
        data->cursorPos = from;
    } else if (forward && data->cursorPos < text.size()) {
        const bool pair = text[data->cursorPos] == L'\r' && data->cursorPos + 1 < text.size()
                          && text[data->cursorPos + 1] == L'\n';
        text.erase(data->cursorPos, pair ? 2 : 1);
    } else if (!forward && data->cursorPos > 0) {
        // Backspace at offset 3 of "a\r\nb" sees "\n" before the caret and "\r" before that,
        // erases two characters from offset 1 and leaves the caret at 1. Removing only one of them
        // would leave a lone "\r", which still counts as a line break.
        const bool pair = text[data->cursorPos - 1] == L'\n' && data->cursorPos >= 2 && text[data->cursorPos - 2] == L'\r';
        const size_t count = pair ? 2 : 1;
        text.erase(data->cursorPos - count, count);
        data->cursorPos -= count;
    }
    VTB_CollapseSelection(data);
    VTB_ParseLines(data);
}

// Replaces the selection, if there is one, and puts the caret behind the new text. It neither
// checks readOnly nor notifies the parent or repaints; those steps belong to the callers.
static void VTB_InsertText(VirtualTextData* data, const std::wstring& text) {
    if (VTB_HasSelection(data))
        VTB_DeleteText(data, true);
    const size_t at = std::min(data->cursorPos, data->content.size());
    data->content.insert(at, text);
    data->cursorPos = at + text.size();
    VTB_CollapseSelection(data);
    VTB_ParseLines(data);
}

// The highest top line that still fills the window: 100 lines with 20 visible give 80. When all
// lines fit it is 0.
static int VTB_MaxScroll(const VirtualTextData* data) { return std::max(0, VTB_LineCount(data) - data->visibleLines); }

static int VTB_ClampScroll(const VirtualTextData* data, int line) { return std::max(0, std::min(line, VTB_MaxScroll(data))); }

// Recomputes visibleLines and passes range, page and position to the scroll bar. With 100 lines
// and 20 visible, nMax is 99 and nPage 20, so Windows lets the thumb reach 99 - 20 + 1 = 80, the
// same limit as VTB_MaxScroll.
static void VTB_UpdateScrollBar(HWND hwnd, VirtualTextData* data) {
    RECT client;
    GetClientRect(hwnd, &client);
    data->visibleLines = data->lineHeight > 0 ? (client.bottom - client.top) / data->lineHeight : 0;
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = std::max(0, VTB_LineCount(data) - 1);
    info.nPage = (UINT)std::max(0, data->visibleLines);
    info.nPos = data->scrollY;
    SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
}

static void VTB_Refresh(HWND hwnd, VirtualTextData* data) {
    VTB_UpdateScrollBar(hwnd, data);
    // The FALSE asks for no background erase, because VTB_Paint covers the whole client area
    // itself.
    InvalidateRect(hwnd, NULL, FALSE);
}

static COLORREF VTB_TokenColor(const VirtualTextData* data, SyntaxType type) {
    switch (type) {
    case SYNTAX_KEYWORD:
        return data->keywordColor;
    case SYNTAX_STRING:
        return data->stringColor;
    case SYNTAX_NUMBER:
        return data->numberColor;
    case SYNTAX_COMMENT:
        return data->commentColor;
    case SYNTAX_FUNCTION:
        return data->functionColor;
    default:
        return data->textColor;
    }
}

static void VTB_FillRect(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
    RECT rect = {left, top, right, bottom};
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// One visible line at y: highlight, number, selection and the text in its colours.
static void VTB_PaintLine(HDC dc, const VirtualTextData* data, int lineIndex, int y, int right, int caretLine) {
    // Order matters in this function: backgrounds are filled first and text is drawn over them in
    // transparent mode. Filling the selection after the text would hide it.
    const int textStart = VTB_TextStart(data);
    const std::wstring line = VTB_GetLine(data, lineIndex);
    const bool hasSelection = VTB_HasSelection(data);
    // The caret's line is marked only while the box has focus and nothing is selected. It shares
    // highlightColor with the line set through highlightLine.
    const bool caretHighlight = data->hasFocus && !hasSelection && lineIndex == caretLine;
    if (caretHighlight || lineIndex == data->highlightLine)
        VTB_FillRect(dc, textStart - 2, y, right, y + data->lineHeight, data->highlightColor);
    if (data->showLineNumbers) {
        const std::wstring number = std::to_wstring(lineIndex + 1);
        RECT numberRect = {5, y, data->lineNumberWidth - 10, y + data->lineHeight};
        SetTextColor(dc, data->hasFocus && lineIndex == caretLine ? data->textColor : data->lineNumberColor);
        DrawTextW(dc, number.c_str(), (int)number.size(), &numberRect, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
    }
    const int x0 = textStart - data->scrollX;
    const size_t lineStart = data->lineOffsets[lineIndex];
    const size_t lineEnd = lineStart + line.size();
    // Starting with an empty range at the line end lets the loop that whitens selected characters
    // do nothing for a line without selection.
    size_t selFrom = lineEnd, selTo = lineEnd;
    if (hasSelection) {
        const size_t from = std::min(data->selStart, data->selEnd);
        const size_t to = std::max(data->selStart, data->selEnd);
        // True when the selection touches this line. The part inside the line is then cut to the
        // line's own bounds, so selFrom and selTo remain valid indexes after lineStart is
        // subtracted.
        if (from <= lineEnd && to > lineStart) {
            selFrom = std::max(from, lineStart);
            selTo = std::min(to, lineEnd);
            const int left = x0 + VTB_TextWidth(dc, line, selFrom - lineStart);
            int width = VTB_TextWidth(dc, line, selTo - lineStart) - (left - x0);
            // The selection goes past the end of this line, so its line break is selected too. One
            // extra letter width shows that, and makes a selected empty line visible at all.
            if (to > lineEnd)
                width += VTB_TextWidth(dc, L"A", 1);
            VTB_FillRect(dc, left, y, left + width, y + data->lineHeight, RGB(51, 153, 255));
        }
    }
    // Colour of every character, then one TextOut per run of one colour.
    std::vector<COLORREF> colors(line.size(), data->textColor);
    if (data->syntaxHighlight) {
        for (size_t pos = 0; pos < line.size();) {
            size_t length = 1;
            const COLORREF color = VTB_TokenColor(data, VTB_GetSyntaxType(data, line, pos, length));
            for (size_t k = pos; k < pos + length && k < line.size(); ++k)
                colors[k] = color;
            pos += std::max<size_t>(length, 1);
        }
    }
    // Runs after the syntax colouring so that white replaces the token colours on the blue
    // selection background.
    for (size_t k = selFrom - lineStart; k < selTo - lineStart; ++k)
        colors[k] = RGB(255, 255, 255);
    for (size_t run = 0; run < line.size();) {
        size_t end = run + 1;
        while (end < line.size() && colors[end] == colors[run])
            ++end;
        SetTextColor(dc, colors[run]);
        // Each run starts at the measured width of all text before it, not at the sum of the run
        // widths. That is also how the caret and the selection are placed, so they line up with
        // the glyphs.
        TextOutW(dc, x0 + VTB_TextWidth(dc, line, run), y, line.c_str() + run, (int)(end - run));
        run = end;
    }
}

// Draws everything into a bitmap in memory and copies it to the window in one step, which avoids
// flicker. Together with WM_ERASEBKGND returning 1, the window is not shown blank between two
// paints.
static void VTB_Paint(HWND hwnd, VirtualTextData* data) {
    PAINTSTRUCT ps;
    HDC windowDc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    HDC dc = width > 0 && height > 0 ? CreateCompatibleDC(windowDc) : NULL;
    HBITMAP bitmap = dc ? CreateCompatibleBitmap(windowDc, width, height) : NULL;
    // Reached with a client area of zero size or when a GDI object could not be created. EndPaint
    // is still needed, because each BeginPaint must be paired with one.
    if (!bitmap) {
        if (dc)
            DeleteDC(dc);
        EndPaint(hwnd, &ps);
        return;
    }
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    VTB_FillRect(dc, 0, 0, width, height, data->bgColor);
    HGDIOBJ oldFont = SelectObject(dc, data->hFont ? (HGDIOBJ)data->hFont : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    if (data->showLineNumbers) {
        VTB_FillRect(dc, 0, 0, data->lineNumberWidth - 5, height, data->lineNumberBgColor);
        VTB_FillRect(dc, data->lineNumberWidth - 5, 0, data->lineNumberWidth - 4, height, RGB(200, 200, 200));
    }
    int caretLine = 0, caretCol = 0;
    VTB_GetCursorLineCol(data, caretLine, caretCol);
    // The "<=" takes in one line more than fits completely, so that a partly visible line at the
    // bottom is painted as well.
    for (int line = data->scrollY; line <= data->scrollY + data->visibleLines && line < VTB_LineCount(data); ++line)
        VTB_PaintLine(dc, data, line, (line - data->scrollY) * data->lineHeight, width, caretLine);
    // The caret is drawn by hand as a bar two pixels wide instead of using the system caret. A
    // read-only box shows none.
    if (data->hasFocus && !data->readOnly && data->caretVisible && caretLine >= data->scrollY
        && caretLine <= data->scrollY + data->visibleLines) {
        const int y = (caretLine - data->scrollY) * data->lineHeight;
        const int x = VTB_TextStart(data) - data->scrollX + VTB_TextWidth(dc, VTB_GetLine(data, caretLine), (size_t)caretCol);
        VTB_FillRect(dc, x, y + 2, x + 2, y + data->lineHeight - 2, data->textColor);
    }
    BitBlt(windowDc, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    // The original font and bitmap go back into the DC first, since a bitmap cannot be deleted
    // while it is selected into a DC.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    EndPaint(hwnd, &ps);
}

// The text offset under a client point; `line` receives its line (before clamping to the view).
static size_t VTB_HitTest(HWND hwnd, VirtualTextData* data, int x, int y, int& line) {
    // Rounds down for points above the window as well. With a line height of 18, y = -1 gives -((1
    // + 17) / 18) = -1, whereas plain division would give 0 and a drag just above the top edge
    // would not scroll.
    const int row = y >= 0 ? y / data->lineHeight : -((-y + data->lineHeight - 1) / data->lineHeight);
    line = data->scrollY + row;
    const int target = std::max(0, std::min(line, VTB_LineCount(data) - 1));
    const std::wstring text = VTB_GetLine(data, target);
    const int clickX = x - VTB_TextStart(data) + data->scrollX;
    const int col = VTB_Measure(hwnd, data, [&](HDC dc) {
        // Takes the first column whose left edge is at or right of the click, so a click inside a
        // character puts the caret behind it. A click in the margin gives column 0, and one beyond
        // the text gives the line end.
        for (size_t k = 0; k <= text.size(); ++k) {
            if (VTB_TextWidth(dc, text, k) >= clickX)
                return (int)k;
        }
        return (int)text.size();
    });
    return VTB_GetPosFromLineCol(data, target, col);
}

static void VTB_ScrollCaretIntoView(VirtualTextData* data) {
    int line = 0, col = 0;
    VTB_GetCursorLineCol(data, line, col);
    if (line < data->scrollY)
        data->scrollY = line;
    else if (data->visibleLines > 0 && line >= data->scrollY + data->visibleLines)
        data->scrollY = line - data->visibleLines + 1;
    data->scrollY = std::max(0, data->scrollY);
}

// The caret goes to `to`, the moving end of the selection. Callers pass offsets that lie within
// the text.
static void VTB_Select(VirtualTextData* data, size_t from, size_t to) {
    data->selStart = from;
    data->selEnd = to;
    data->cursorPos = to;
}

// Declared here because VTB_HandleKey calls them before their definitions further down.
bool NQ_VTB_Copy(HWND hwnd);
bool NQ_VTB_Cut(HWND hwnd);
bool NQ_VTB_Paste(HWND hwnd);
void NQ_VTB_SelectAll(HWND hwnd);

// Arrows, Home, End, pages, deletion, Return, Tab and the four Ctrl shortcuts. False when the
// shortcut handled the key entirely.
static bool VTB_HandleKey(HWND hwnd, VirtualTextData* data, WPARAM key) {
    int line = 0, col = 0;
    VTB_GetCursorLineCol(data, line, col);
    if (GetKeyState(VK_CONTROL) & 0x8000) {
        switch (key) {
        case 'A':
            NQ_VTB_SelectAll(hwnd);
            return false;
        case 'C':
            NQ_VTB_Copy(hwnd);
            return false;
        case 'X':
            NQ_VTB_Cut(hwnd);
            return false;
        case 'V':
            NQ_VTB_Paste(hwnd);
            return false;
        default:
            break;
        }
    }
    // Common frame of the editing keys: does nothing in a read-only box, otherwise makes the
    // change and then tells the parent. Scrolling and repainting follow in the WM_KEYDOWN case.
    const auto edit = [&](const std::function<void()>& change) {
        if (data->readOnly)
            return;
        change();
        VTB_NotifyContentChanged(hwnd);
    };
    switch (key) {
    case VK_LEFT:
        // From column 0 the caret jumps to the end of the previous line's text, passing over the
        // whole line break. A step of one would land between "\r" and "\n".
        if (data->cursorPos > 0)
            data->cursorPos = line > 0 && col == 0 ? data->lineOffsets[line - 1] + VTB_GetLine(data, line - 1).size()
                                                   : data->cursorPos - 1;
        break;
    case VK_RIGHT:
        // The mirror of the left arrow: at the end of the text of a line it goes straight to the
        // start of the next one, whether the break is one or two characters long.
        if (col < (int)VTB_GetLine(data, line).size())
            ++data->cursorPos;
        else if (line + 1 < VTB_LineCount(data))
            data->cursorPos = data->lineOffsets[line + 1];
        break;
    case VK_UP:
        if (line > 0)
            data->cursorPos = VTB_GetPosFromLineCol(data, line - 1, col);
        break;
    case VK_DOWN:
        if (line + 1 < VTB_LineCount(data))
            data->cursorPos = VTB_GetPosFromLineCol(data, line + 1, col);
        break;
    case VK_HOME:
        data->cursorPos = data->lineOffsets[line];
        break;
    case VK_END:
        data->cursorPos = VTB_GetPosFromLineCol(data, line, (int)VTB_GetLine(data, line).size());
        break;
    case VK_PRIOR:
        // Caret and view move by the same number of lines, so the caret keeps its row in the
        // window as long as neither is clamped at the start or end of the text.
        data->cursorPos = VTB_GetPosFromLineCol(data, line - data->visibleLines, col);
        data->scrollY = VTB_ClampScroll(data, data->scrollY - data->visibleLines);
        break;
    case VK_NEXT:
        data->cursorPos = VTB_GetPosFromLineCol(data, line + data->visibleLines, col);
        data->scrollY = VTB_ClampScroll(data, data->scrollY + data->visibleLines);
        break;
    case VK_DELETE:
        edit([&] { VTB_DeleteText(data, true); });
        break;
    case VK_BACK:
        edit([&] { VTB_DeleteText(data, false); });
        break;
    case VK_RETURN:
        edit([&] { VTB_InsertText(data, L"\r\n"); });
        break;
    case VK_TAB:
        edit([&] { VTB_InsertText(data, L"    "); });
        break;
    default:
        break;
    }
    return true;
}

// Inserts typed or composed text unless the box is read-only.
static void VTB_Type(HWND hwnd, VirtualTextData* data, const std::wstring& text) {
    if (data->readOnly || text.empty())
        return;
    VTB_InsertText(data, text);
    VTB_ScrollCaretIntoView(data);
    VTB_NotifyContentChanged(hwnd);
    VTB_UpdateIMEPosition(hwnd, data);
    VTB_Refresh(hwnd, data);
}

static void VTB_SelectWordAtCaret(VirtualTextData* data) {
    // Unlike VTB_IsWordChar, the range of Chinese characters ends at 0x9FFF, so full-width
    // punctuation such as U+FF08 ends a word here.
    const auto isWord = [](wchar_t c) { return iswalnum(c) || c == L'_' || (c >= 0x4E00 && c <= 0x9FFF); };
    const std::wstring& text = data->content;
    size_t from = std::min(data->cursorPos, text.size());
    size_t to = from;
    // Widens to both sides of the caret. If neither neighbour is a word character, from and to
    // stay equal and the selection is empty.
    while (from > 0 && isWord(text[from - 1]))
        --from;
    while (to < text.size() && isWord(text[to]))
        ++to;
    VTB_Select(data, from, to);
}

static LRESULT CALLBACK VTB_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The state is created here, so messages that arrive earlier find no entry in the map and get
    // default processing through the NULL check below.
    if (msg == WM_CREATE) {
        VirtualTextData* created = new VirtualTextData();
        created->hFont = (HFONT)GetStockObject(DEFAULT_GUI_FONT);
        created->lineOffsets.assign(1, 0);
        // The map takes ownership; the matching delete is in WM_DESTROY.
        g_virtualTextBoxes[hwnd] = created;
        VTB_UpdateScrollBar(hwnd, created);
        // Timer 1 fires every 500 milliseconds and drives the blinking of the caret.
        SetTimer(hwnd, 1, 500, NULL);
        return 0;
    }
    VirtualTextData* data = VTB_Data(hwnd);
    if (!data)
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_DESTROY:
        KillTimer(hwnd, 1);
        // The entry goes before the state is deleted, so messages that still arrive after
        // WM_DESTROY, such as WM_NCDESTROY, find nothing and go to DefWindowProcW.
        g_virtualTextBoxes.erase(hwnd);
        delete data;
        return 0;
    case WM_TIMER:
        if (wParam == 1 && data->hasFocus) {
            data->caretVisible = !data->caretVisible;
            InvalidateRect(hwnd, NULL, FALSE);
        }
        return 0;
    case WM_SETFOCUS:
        data->hasFocus = true;
        data->caretVisible = true;
        VTB_UpdateIMEPosition(hwnd, data);
        InvalidateRect(hwnd, NULL, FALSE);
        return 0;
    case WM_KILLFOCUS:
        data->hasFocus = false;
        InvalidateRect(hwnd, NULL, FALSE);
        return 0;
    case WM_GETDLGCODE:
        // Asks a dialog's keyboard handling to leave arrows, Tab and Return to the box, where they
        // move the caret or insert text instead of changing the focus or pressing the default
        // button.
        return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_LBUTTONDOWN: {
        SetFocus(hwnd);
        // With the mouse captured, movement is still reported when the pointer leaves the window,
        // which is what makes scrolling during a drag possible.
        SetCapture(hwnd);
        data->isDragging = true;
        int line = 0;
        data->cursorPos = VTB_HitTest(hwnd, data, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), line);
        VTB_CollapseSelection(data);
        data->caretVisible = true;
        VTB_UpdateIMEPosition(hwnd, data);
        InvalidateRect(hwnd, NULL, FALSE);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (data->isDragging) {
            int line = 0;
            data->cursorPos = VTB_HitTest(hwnd, data, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), line);
            // Only selEnd follows the mouse; selStart keeps the offset where the button went down,
            // so the selection can grow in either direction.
            data->selEnd = data->cursorPos;
            if (line < data->scrollY)
                data->scrollY = VTB_ClampScroll(data, line);
            else if (line >= data->scrollY + data->visibleLines)
                data->scrollY = VTB_ClampScroll(data, line - data->visibleLines + 1);
            VTB_Refresh(hwnd, data);
        }
        return 0;
    case WM_LBUTTONUP:
        data->isDragging = false;
        ReleaseCapture();
        return 0;
    case WM_LBUTTONDBLCLK:
        // No hit test is needed, because the first click of the double click has already put the
        // caret there.
        VTB_SelectWordAtCaret(data);
        InvalidateRect(hwnd, NULL, FALSE);
        return 0;
    case WM_KEYDOWN:
        if (!VTB_HandleKey(hwnd, data, wParam))
            return 0;
        VTB_CollapseSelection(data);
        data->caretVisible = true;
        VTB_ScrollCaretIntoView(data);
        VTB_UpdateIMEPosition(hwnd, data);
        VTB_Refresh(hwnd, data);
        return 0;
    case WM_CHAR:
        // Backspace, Tab and Return also arrive here, as codes 8, 9 and 13. They were handled in
        // WM_KEYDOWN, so letting them through would insert them a second time.
        if (wParam >= 32)
            VTB_Type(hwnd, data, std::wstring(1, (wchar_t)wParam));
        return 0;
    case WM_IME_STARTCOMPOSITION:
        VTB_UpdateIMEPosition(hwnd, data);
        break;
    case WM_IME_COMPOSITION:
        if (lParam & GCS_RESULTSTR) {
            HIMC imc = ImmGetContext(hwnd);
            if (imc) {
                // The first call asks for the size, which is in bytes and not in characters, hence
                // the division by sizeof(wchar_t). A negative value reports an error and leaves
                // the text empty, which VTB_Type ignores.
                const LONG bytes = ImmGetCompositionStringW(imc, GCS_RESULTSTR, NULL, 0);
                std::wstring text(bytes > 0 ? (size_t)bytes / sizeof(wchar_t) : 0, L'\0');
                if (bytes > 0)
                    ImmGetCompositionStringW(imc, GCS_RESULTSTR, &text[0], (DWORD)bytes);
                ImmReleaseContext(hwnd, imc);
                VTB_Type(hwnd, data, text);
                // Default processing would send the same text again as WM_CHAR.
                return 0;
            }
        }
        break;
    case WM_PAINT:
        VTB_Paint(hwnd, data);
        return 0;
    case WM_SIZE:
        // A new height changes visibleLines, so it is recomputed here before the next paint uses
        // it.
        VTB_UpdateScrollBar(hwnd, data);
        InvalidateRect(hwnd, NULL, FALSE);
        return 0;
    case WM_VSCROLL: {
        int target = data->scrollY;
        switch (LOWORD(wParam)) {
        case SB_LINEUP: target -= 1; break;
        case SB_LINEDOWN: target += 1; break;
        case SB_PAGEUP: target -= data->visibleLines; break;
        case SB_PAGEDOWN: target += data->visibleLines; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO info = {};
            info.cbSize = sizeof(info);
            info.fMask = SIF_TRACKPOS;
            GetScrollInfo(hwnd, SB_VERT, &info);
            target = info.nTrackPos;
            break;
        }
        case SB_TOP: target = 0; break;
        case SB_BOTTOM: target = VTB_MaxScroll(data); break;
        default: break;
        }
        data->scrollY = VTB_ClampScroll(data, target);
        VTB_Refresh(hwnd, data);
        return 0;
    }
    case WM_MOUSEWHEEL:
        data->scrollY = VTB_ClampScroll(data, data->scrollY - (GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA) * 3);
        VTB_Refresh(hwnd, data);
        return 0;
    case WM_SETFONT: {
        data->hFont = wParam ? (HFONT)wParam : (HFONT)GetStockObject(DEFAULT_GUI_FONT);
        // The new font must already be stored in hFont, since VTB_Measure selects it from there.
        // The minimum of 1 keeps the divisions by lineHeight valid even if the metrics come back
        // as zero.
        data->lineHeight = std::max(1, VTB_Measure(hwnd, data, [](HDC dc) {
            TEXTMETRICW metrics = {};
            GetTextMetricsW(dc, &metrics);
            return (int)(metrics.tmHeight + metrics.tmExternalLeading);
        }));
        VTB_UpdateScrollBar(hwnd, data);
        if (LOWORD(lParam))
            InvalidateRect(hwnd, NULL, FALSE);
        return 0;
    }
    case WM_GETFONT:
        return (LRESULT)data->hFont;
    // Claims the background as erased; VTB_Paint fills it in its own bitmap.
    case WM_ERASEBKGND:
        return 1;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void NQ_RegisterVirtualTextBox() {
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = VTB_WndProc;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.hCursor = LoadCursorW(NULL, IDC_IBEAM);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = L"NQ_VirtualTextBox";
    // The flag is set only on success, so a failed registration is tried again with the next box.
    registered = RegisterClassExW(&wc) != 0;
}

HWND NQ_CreateVirtualTextBox(int x, int y, int w, int h, HWND parent, int id) {
    NQ_RegisterVirtualTextBox();
    // For a child window the menu argument carries the control id, the one that
    // VTB_NotifyContentChanged later reads with GetDlgCtrlID.
    return CreateWindowExW(WS_EX_CLIENTEDGE, L"NQ_VirtualTextBox", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL, x, y, w, h,
                           parent, (HMENU)(intptr_t)id, GetModuleHandleW(NULL), NULL);
}

bool NQ_IsVirtualTextBox(HWND hwnd) { return VTB_Data(hwnd) != NULL; }

void NQ_VTB_SetText(HWND hwnd, const std::wstring& text) {
    VirtualTextData* data = VTB_Data(hwnd);
    if (!data)
        return;
    data->content = text;
    // Scroll position, caret and selection go back to the start, because the old values may lie
    // beyond the end of the new text.
    data->scrollY = data->scrollX = 0;
    data->cursorPos = data->selStart = data->selEnd = 0;
    VTB_ParseLines(data);
    VTB_Refresh(hwnd, data);
    VTB_NotifyContentChanged(hwnd);
}

// Works like a log: the view jumps to the last lines, while caret and selection keep their
// offsets, which stay valid because the text only grows at the end.
void NQ_VTB_AppendText(HWND hwnd, const std::wstring& text) {
    VirtualTextData* data = VTB_Data(hwnd);
    if (!data)
        return;
    data->content += text;
    VTB_ParseLines(data);
    data->scrollY = VTB_MaxScroll(data);
    VTB_Refresh(hwnd, data);
    VTB_NotifyContentChanged(hwnd);
}

std::wstring NQ_VTB_GetText(HWND hwnd) {
    VirtualTextData* data = VTB_Data(hwnd);
    return data ? data->content : std::wstring();
}

intptr_t NQ_VTB_GetLineCount(HWND hwnd) {
    VirtualTextData* data = VTB_Data(hwnd);
    return data ? VTB_LineCount(data) : 0;
}

void NQ_VTB_Clear(HWND hwnd) {
    VirtualTextData* data = VTB_Data(hwnd);
    if (!data)
        return;
    data->content.clear();
    data->scrollY = data->scrollX = 0;
    data->cursorPos = data->selStart = data->selEnd = 0;
    VTB_ParseLines(data);
    VTB_Refresh(hwnd, data);
    VTB_NotifyContentChanged(hwnd);
}

// Here `line` is a zero-based index of the line to show at the top, limited to the scroll range.
void NQ_VTB_ScrollToLine(HWND hwnd, int line) {
    VirtualTextData* data = VTB_Data(hwnd);
    if (!data)
        return;
    data->scrollY = VTB_ClampScroll(data, line);
    VTB_Refresh(hwnd, data);
}

void NQ_VTB_ScrollToTop(HWND hwnd) { NQ_VTB_ScrollToLine(hwnd, 0); }

void NQ_VTB_ScrollToBottom(HWND hwnd) {
    VirtualTextData* data = VTB_Data(hwnd);
    if (data)
        NQ_VTB_ScrollToLine(hwnd, VTB_MaxScroll(data));
}

void NQ_VTB_ShowLineNumbers(HWND hwnd, bool show) {
    VirtualTextData* data = VTB_Data(hwnd);
    if (!data)
        return;
    data->showLineNumbers = show;
    // The width is 0 while the gutter is hidden, so it has to be computed when the gutter is
    // switched on.
    VTB_UpdateLineNumberWidth(data);
    InvalidateRect(hwnd, NULL, FALSE);
}

// False for empty text, "0", "false" and the word for false; true otherwise.
void NQ_VTB_ShowLineNumbers(HWND hwnd, const std::wstring& show) {
    NQ_VTB_ShowLineNumbers(hwnd, !(show.empty() || show == L"0" || show == L"false" || show == L"\u5047"));
}

// A literal would otherwise take the bool form.
void NQ_VTB_ShowLineNumbers(HWND hwnd, const wchar_t* show) { NQ_VTB_ShowLineNumbers(hwnd, std::wstring(show ? show : L"")); }

void NQ_VTB_HighlightLine(HWND hwnd, int line) {
    VirtualTextData* data = VTB_Data(hwnd);
    if (!data)
        return;
    // Lines are counted from 1 by the caller and from 0 inside. Passing 0 stores -1, which removes
    // the highlight.
    data->highlightLine = line - 1;
    InvalidateRect(hwnd, NULL, FALSE);
}

void NQ_VTB_GotoLine(HWND hwnd, int line) {
    VirtualTextData* data = VTB_Data(hwnd);
    if (!data)
        return;
    const int target = std::max(0, std::min(line - 1, VTB_LineCount(data) - 1));
    data->scrollY = VTB_ClampScroll(data, target - data->visibleLines / 2);
    data->highlightLine = target;
    VTB_Refresh(hwnd, data);
}

// Selects the current match with the caret at its end, then brings the caret's line into view
// through NQ_VTB_GotoLine, which highlights that line too. currentSearchIndex must be a valid
// index into searchResults.
static void VTB_ShowMatch(HWND hwnd, VirtualTextData* data) {
    const size_t start = data->searchResults[(size_t)data->currentSearchIndex];
    VTB_Select(data, start, start + data->searchText.size());
    int line = 0, col = 0;
    VTB_GetCursorLineCol(data, line, col);
    NQ_VTB_GotoLine(hwnd, line + 1);
}

// Case-insensitive unless asked; matches do not overlap. The first match is selected.
intptr_t NQ_VTB_Find(HWND hwnd, const std::wstring& text, bool caseSensitive = false) {
    VirtualTextData* data = VTB_Data(hwnd);
    if (!data || text.empty())
        return 0;
    data->searchText = text;
    data->searchResults.clear();
    data->currentSearchIndex = -1;
    const auto fold = [caseSensitive](wchar_t c) { return caseSensitive ? c : (wchar_t)towlower(c); };
    const std::wstring& content = data->content;
    // The addition on the left side avoids the unsigned wrap-around that content.size() -
    // text.size() would suffer when the searched text is longer than the content.
    for (size_t pos = 0; pos + text.size() <= content.size();) {
        size_t k = 0;
        while (k < text.size() && fold(content[pos + k]) == fold(text[k]))
            ++k;
        if (k == text.size()) {
            data->searchResults.push_back(pos);
            // Skips the whole match, so "aa" is found twice in "aaaa", at 0 and 2, and not at 1.
            pos += text.size();
        } else {
            ++pos;
        }
    }
    if (data->searchResults.empty())
        return 0;
    data->currentSearchIndex = 0;
    VTB_ShowMatch(hwnd, data);
    return (int)data->searchResults.size();
}

static bool VTB_StepMatch(HWND hwnd, int step) {
    VirtualTextData* data = VTB_Data(hwnd);
    if (!data || data->searchResults.empty())
        return false;
    const int count = (int)data->searchResults.size();
    // Wraps at both ends. The remainder of a negative number is negative or zero in C++, hence the
    // extra + count: with 3 matches, a step of -1 from index 0 gives (-1 + 3) % 3 = 2, the last
    // match.
    data->currentSearchIndex = ((data->currentSearchIndex + step) % count + count) % count;
    VTB_ShowMatch(hwnd, data);
    return true;
}

bool NQ_VTB_FindNext(HWND hwnd) { return VTB_StepMatch(hwnd, 1); }

bool NQ_VTB_FindPrev(HWND hwnd) { return VTB_StepMatch(hwnd, -1); }

// The member pointer picks the colour field, so the setters below share the lookup and the
// repaint. The number is taken as a COLORREF, with red in the lowest byte.
static void VTB_SetColor(HWND hwnd, COLORREF VirtualTextData::*field, int color) {
    VirtualTextData* data = VTB_Data(hwnd);
    if (!data)
        return;
    data->*field = (COLORREF)color;
    InvalidateRect(hwnd, NULL, FALSE);
}

void NQ_VTB_SetTextColor(HWND hwnd, int color) { VTB_SetColor(hwnd, &VirtualTextData::textColor, color); }
void NQ_VTB_SetBgColor(HWND hwnd, int color) { VTB_SetColor(hwnd, &VirtualTextData::bgColor, color); }
void NQ_VTB_SetHighlightColor(HWND hwnd, int color) { VTB_SetColor(hwnd, &VirtualTextData::highlightColor, color); }
void NQ_VTB_SetSearchHighlightColor(HWND hwnd, int color) {
    VTB_SetColor(hwnd, &VirtualTextData::searchHighlightColor, color);
}

void NQ_VTB_SetReadOnly(HWND hwnd, bool readOnly) {
    VirtualTextData* data = VTB_Data(hwnd);
    if (!data)
        return;
    data->readOnly = readOnly;
    InvalidateRect(hwnd, NULL, FALSE);
}

void NQ_VTB_SetSyntaxHighlight(HWND hwnd, bool enable) {
    VirtualTextData* data = VTB_Data(hwnd);
    if (!data)
        return;
    data->syntaxHighlight = enable;
    InvalidateRect(hwnd, NULL, FALSE);
}

void NQ_VTB_AddKeyword(HWND hwnd, const std::wstring& keyword) {
    VirtualTextData* data = VTB_Data(hwnd);
    if (!data)
        return;
    // Compared with whole tokens, so only a keyword made entirely of word characters can match.
    // Adding a word that is already present changes nothing in the set.
    data->keywords.insert(keyword);
    InvalidateRect(hwnd, NULL, FALSE);
}

std::wstring NQ_VTB_GetSelectedText(HWND hwnd) {
    VirtualTextData* data = VTB_Data(hwnd);
    if (!data || !VTB_HasSelection(data))
        return std::wstring();
    // Puts the two ends in order, since a selection dragged backwards has selStart behind selEnd,
    // and limits the end to the text.
    const size_t from = std::min(data->selStart, data->selEnd);
    const size_t to = std::min(std::max(data->selStart, data->selEnd), data->content.size());
    return data->content.substr(from, to - from);
}

intptr_t NQ_VTB_GetCurrentLine(HWND hwnd) {
    VirtualTextData* data = VTB_Data(hwnd);
    // Line and column count from 1, and 1 is also the answer for a window that is not a virtual
    // text box.
    if (!data)
        return 1;
    int line = 0, col = 0;
    VTB_GetCursorLineCol(data, line, col);
    return line + 1;
}

intptr_t NQ_VTB_GetCurrentColumn(HWND hwnd) {
    VirtualTextData* data = VTB_Data(hwnd);
    if (!data)
        return 1;
    int line = 0, col = 0;
    VTB_GetCursorLineCol(data, line, col);
    return col + 1;
}

// Line and column count from 1 and are clamped to the text; a column past the line end lands at
// the end. The view moves only if the target line is outside it, and then shows that line near the
// middle.
void NQ_VTB_SetCursorPos(HWND hwnd, int line, int col) {
    VirtualTextData* data = VTB_Data(hwnd);
    if (!data)
        return;
    const int target = std::max(0, std::min(line - 1, VTB_LineCount(data) - 1));
    data->cursorPos = VTB_GetPosFromLineCol(data, target, std::max(0, col - 1));
    VTB_CollapseSelection(data);
    if (target < data->scrollY || target >= data->scrollY + data->visibleLines)
        data->scrollY = std::max(0, target - data->visibleLines / 2);
    VTB_Refresh(hwnd, data);
}

void NQ_VTB_SelectAll(HWND hwnd) {
    VirtualTextData* data = VTB_Data(hwnd);
    if (!data)
        return;
    VTB_Select(data, 0, data->content.size());
    InvalidateRect(hwnd, NULL, FALSE);
}

bool NQ_VTB_Copy(HWND hwnd) {
    const std::wstring text = NQ_VTB_GetSelectedText(hwnd);
    // With nothing selected the clipboard is left untouched, so its earlier content survives.
    if (text.empty() || !OpenClipboard(hwnd))
        return false;
    EmptyClipboard();
    bool copied = false;
    // One extra character for the terminating zero that CF_UNICODETEXT requires. The clipboard
    // needs a moveable memory block.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (memory) {
        void* target = GlobalLock(memory);
        if (target) {
            memcpy(target, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
            GlobalUnlock(memory);
            copied = SetClipboardData(CF_UNICODETEXT, memory) != NULL;
        }
        // After a successful SetClipboardData the system owns the block and it must not be freed
        // here. It still belongs to this function if locking or handing it over failed.
        if (!copied)
            GlobalFree(memory);
    }
    CloseClipboard();
    return copied;
}

bool NQ_VTB_Cut(HWND hwnd) {
    VirtualTextData* data = VTB_Data(hwnd);
    // The text is deleted only after it has reached the clipboard, so a failed copy loses nothing.
    // Success also proves that there is a selection, so the deletion below removes that and not
    // the character after the caret.
    if (!data || data->readOnly || !NQ_VTB_Copy(hwnd))
        return false;
    VTB_DeleteText(data, true);
    VTB_Refresh(hwnd, data);
    VTB_NotifyContentChanged(hwnd);
    return true;
}

bool NQ_VTB_Paste(HWND hwnd) {
    VirtualTextData* data = VTB_Data(hwnd);
    if (!data || data->readOnly || !OpenClipboard(hwnd))
        return false;
    std::wstring text;
    HANDLE memory = GetClipboardData(CF_UNICODETEXT);
    const wchar_t* source = memory ? (const wchar_t*)GlobalLock(memory) : NULL;
    if (source) {
        // The text is copied while the clipboard is open, because the memory belongs to the
        // clipboard and must not be used after it is closed. The copy ends at the first zero
        // character.
        text = source;
        GlobalUnlock(memory);
    }
    CloseClipboard();
    if (!text.empty()) {
        VTB_InsertText(data, text);
        VTB_ScrollCaretIntoView(data);
        VTB_Refresh(hwnd, data);
        VTB_NotifyContentChanged(hwnd);
    }
    // True means that the box could be edited and the clipboard was opened, even if it held no
    // text and nothing was inserted.
    return true;
}

std::wstring NQ_VTB_GetLineText(HWND hwnd, int lineNum) {
    VirtualTextData* data = VTB_Data(hwnd);
    // Line numbers start at 1; 0 or a number past the end gives empty text through the range check
    // in VTB_GetLine.
    return data ? VTB_GetLine(data, lineNum - 1) : std::wstring();
}

void NQ_VTB_SetLineNumberWidth(HWND hwnd, int width) {
    VirtualTextData* data = VTB_Data(hwnd);
    if (!data || !data->showLineNumbers)
        return;
    // Has an effect only while line numbers are shown. The minimum of 30 pixels leaves room for
    // the margins, as the numbers are drawn between 5 and width - 10.
    data->lineNumberWidth = std::max(30, width);
    InvalidateRect(hwnd, NULL, FALSE);
}

// NQ_RUNTIME_SECTION: virtual-text-box-stubs
// No virtual text box in this program: the same functions, doing nothing.
void NQ_RegisterVirtualTextBox() {}
// With NULL as the window, calls that follow in the generated program simply reach the other
// stubs.
HWND NQ_CreateVirtualTextBox(int, int, int, int, HWND, int) { return NULL; }
bool NQ_IsVirtualTextBox(HWND) { return false; }
void NQ_VTB_SetText(HWND, const std::wstring&) {}
void NQ_VTB_AppendText(HWND, const std::wstring&) {}
std::wstring NQ_VTB_GetText(HWND) { return std::wstring(); }
intptr_t NQ_VTB_GetLineCount(HWND) { return 0; }
void NQ_VTB_Clear(HWND) {}
void NQ_VTB_ScrollToLine(HWND, int) {}
void NQ_VTB_ScrollToTop(HWND) {}
void NQ_VTB_ScrollToBottom(HWND) {}
// All three overloads exist here as well, so that a bool, a string or a literal argument picks the
// same form as with the real functions.
void NQ_VTB_ShowLineNumbers(HWND, bool) {}
void NQ_VTB_ShowLineNumbers(HWND, const std::wstring&) {}
void NQ_VTB_ShowLineNumbers(HWND, const wchar_t*) {}
void NQ_VTB_HighlightLine(HWND, int) {}
void NQ_VTB_GotoLine(HWND, int) {}
void NQ_VTB_SetTextColor(HWND, int) {}
void NQ_VTB_SetBgColor(HWND, int) {}
void NQ_VTB_SetHighlightColor(HWND, int) {}
void NQ_VTB_SetSearchHighlightColor(HWND, int) {}
void NQ_VTB_SetReadOnly(HWND, bool) {}
void NQ_VTB_SetSyntaxHighlight(HWND, bool) {}
void NQ_VTB_AddKeyword(HWND, const std::wstring&) {}
std::wstring NQ_VTB_GetSelectedText(HWND) { return std::wstring(); }
// 1, not 0, as the real function answers for a window that is not a virtual text box.
intptr_t NQ_VTB_GetCurrentLine(HWND) { return 1; }
intptr_t NQ_VTB_GetCurrentColumn(HWND) { return 1; }
void NQ_VTB_SetCursorPos(HWND, int, int) {}
void NQ_VTB_SelectAll(HWND) {}
bool NQ_VTB_Copy(HWND) { return false; }
bool NQ_VTB_Cut(HWND) { return false; }
bool NQ_VTB_Paste(HWND) { return false; }
std::wstring NQ_VTB_GetLineText(HWND, int) { return std::wstring(); }
void NQ_VTB_SetLineNumberWidth(HWND, int) {}

// NQ_RUNTIME_SECTION: virtual-text-box-find-stubs
// Search without a virtual text box: -1 and false.
intptr_t NQ_VTB_Find(HWND, const std::wstring&, bool = false) { return -1; }
// The same answer that the real function gives when there are no search results to step through.
bool NQ_VTB_FindNext(HWND) { return false; }
bool NQ_VTB_FindPrev(HWND) { return false; }
