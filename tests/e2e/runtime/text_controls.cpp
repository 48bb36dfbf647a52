// kinds: 8 9
    // The text controls on a window that is never shown: a virtual text box, an edit and a rich
    // edit. Line ends are printed as \r and \n.
    LoadLibraryW(L"Msftedit.dll");
    // The parent uses the system class STATIC, so no class has to be registered. Without
    // WS_VISIBLE it stays hidden, and messages are sent straight to the controls, so none of them
    // needs the focus.
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, NULL, NULL, NULL, NULL);
    HWND vtb = NQ_CreateVirtualTextBox(0, 0, 300, 200, parent, 101);
    HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | ES_MULTILINE, 0, 0, 300, 200, parent, (HMENU)102, NULL, NULL);
    HWND rich = CreateWindowExW(0, MSFTEDIT_CLASS, L"", WS_CHILD | ES_MULTILINE, 0, 0, 300, 200, parent, (HMENU)103, NULL,
                                NULL);
    // The edit takes its limit in wParam, the rich edit below in lParam. The rich edit's default
    // is 32767 characters, fewer than the 100000 appended further down.
    SendMessageW(edit, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
    SendMessageW(rich, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
    HWND label = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 100, 20, parent, (HMENU)104, NULL, NULL);
    // Spells the line ends out, so that a text with several lines still prints as one line of
    // output.
    const auto shown = [](const std::wstring& text) {
        std::wstring result;
        for (wchar_t c : text)
            result += c == L'\r' ? std::wstring(L"\\r") : c == L'\n' ? std::wstring(L"\\n") : std::wstring(1, c);
        return result;
    };
    const auto windowText = [](HWND hwnd) {
        // The length excludes the closing null that GetWindowTextW writes, hence the + 1. It also
        // keeps &text[0] valid for an empty window. The resize then cuts the string to the
        // characters copied: "kept" needs a buffer of 5 and ends at 4.
        std::wstring text(GetWindowTextLengthW(hwnd) + 1, L'\0');
        text.resize(GetWindowTextW(hwnd, &text[0], (int)text.size()));
        return text;
    };
    // Line ends of every form as "\n", to compare the text of controls that store them apart.
    const auto lines = [](const std::wstring& text) {
        std::wstring result;
        for (size_t i = 0; i < text.size(); ++i) {
            // The "\r" of a pair is dropped and its "\n" is copied on the next pass, so
            // "a\r\nb\rc" becomes "a\nb\nc". The bounds test makes a "\r" at the very end count as
            // a lone one.
            if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
                continue;
            result += text[i] == L'\r' ? L'\n' : text[i];
        }
        return result;
    };
    const auto yes = [](bool value) { return std::wstring(value ? L"yes" : L"no"); };
    // A pointer to the control's own record, not a copy: the reads below see what the calls before
    // them changed.
    VirtualTextData* data = g_virtualTextBoxes[vtb];
    // The plain edit is the counterexample, a real control that was not made as a virtual text
    // box.
    NQ_Print(L"registered: " + yes(NQ_IsVirtualTextBox(vtb)) + L" " + yes(NQ_IsVirtualTextBox(edit)));

    // Line index: "\r\n" once, lone "\r" and "\n"; the last line is empty.
    NQ_VTB_SetText(vtb, L"a\r\nb\rc\n");
    std::wstring starts;
    // In the string given, "a", "b", "c" and the empty last line begin at indices 0, 3, 5 and 7.
    for (size_t start : data->lineOffsets)
        starts += NQ_Str((long long)start) + L" ";
    NQ_Print(L"lines: " + NQ_Str(NQ_VTB_GetLineCount(vtb)) + L", starts " + starts + L"| " + NQ_VTB_GetLineText(vtb, 1)
             + NQ_VTB_GetLineText(vtb, 2) + NQ_VTB_GetLineText(vtb, 3) + L"[" + NQ_VTB_GetLineText(vtb, 4) + L"]["
             + NQ_VTB_GetLineText(vtb, 5) + L"]");
    NQ_VTB_SetCursorPos(vtb, 2, 5);
    const int clampedColumn = NQ_VTB_GetCurrentColumn(vtb);
    NQ_VTB_SetCursorPos(vtb, 9, 1);
    NQ_Print(L"cursor: line 2 column " + NQ_Str(clampedColumn) + L", past the end line " + NQ_Str(NQ_VTB_GetCurrentLine(vtb)));

    // The gutter: four digits at least, eight pixels each, 20 more; hidden again by the word for false.
    NQ_VTB_SetText(vtb, std::wstring(12344, L'\n'));
    // 12344 line feeds make 12345 lines, so five digits: 5 * 8 + 20 = 60 pixels.
    NQ_VTB_ShowLineNumbers(vtb, true);
    const int wide = data->lineNumberWidth;
    // Nine line feeds make ten lines. Two digits fall under the minimum of four, so 4 * 8 + 20 =
    // 52 pixels. Each width is copied to a local because the next call may change the field.
    NQ_VTB_SetText(vtb, std::wstring(9, L'\n'));
    const int narrow = data->lineNumberWidth;
    // Asks for less than the minimum, to see which width the control keeps.
    NQ_VTB_SetLineNumberWidth(vtb, 10);
    const int least = data->lineNumberWidth;
    NQ_VTB_ShowLineNumbers(vtb, std::wstring(L"\u5047"));
    const int hidden = data->lineNumberWidth;
    // The gutter is already hidden here, so the flag printed below shows how a word other than the
    // one for false is read.
    NQ_VTB_ShowLineNumbers(vtb, std::wstring(L"no"));
    NQ_Print(L"gutter: " + NQ_Str(wide) + L" " + NQ_Str(narrow) + L" " + NQ_Str(least)
             + L" " + NQ_Str(hidden) + L" " + yes(data->showLineNumbers));

    // Search: case-insensitive unless asked, matches do not overlap, next and previous wrap.
    NQ_VTB_SetText(vtb, L"abab\r\nxAB aaa");
    // The operands of + run in no fixed order: each call that changes the box is a statement.
    std::wstring found = NQ_Str(NQ_VTB_Find(vtb, L"AB"));
    // highlightLine counts from 0 and the printed line from 1.
    found += L" " + NQ_VTB_GetSelectedText(vtb) + L" line " + NQ_Str(data->highlightLine + 1);
    for (int step = 0; step < 3; ++step) {
        NQ_VTB_FindNext(vtb);
        found += L", " + NQ_Str(NQ_VTB_GetCurrentLine(vtb)) + L":" + NQ_Str(NQ_VTB_GetCurrentColumn(vtb));
    }
    NQ_VTB_FindPrev(vtb);
    found += L", back " + NQ_Str(NQ_VTB_GetCurrentLine(vtb)) + L":" + NQ_Str(NQ_VTB_GetCurrentColumn(vtb));
    // With case only the "AB" of "xAB" matches. "aaa" below holds "aa" at two places that overlap,
    // which count as one.
    found += L"; case " + NQ_Str(NQ_VTB_Find(vtb, L"AB", true));
    found += L", overlapping " + NQ_Str(NQ_VTB_Find(vtb, L"aa"));
    found += L", none " + NQ_Str(NQ_VTB_Find(vtb, L"q"));
    // Asks for the next match after a search that found none.
    NQ_Print(L"find: " + found + L" " + yes(NQ_VTB_FindNext(vtb)));

    // Replace every match by typing over the selected one; a read-only box takes no typing.
    int replaced = 0;
    // Each pass searches again, since typing has changed the text, and the typed "cd" does not
    // match "ab". The bound of 10 ends the loop should typing leave the match in place.
    while (NQ_VTB_Find(vtb, L"ab") > 0 && replaced < 10) {
        // The first character replaces the selected match and the second is inserted after it.
        for (wchar_t c : std::wstring(L"cd"))
            SendMessageW(vtb, WM_CHAR, c, 0);
        ++replaced;
    }
    // Return and Backspace go in as key presses, printable characters as WM_CHAR. SendMessageW
    // bypasses TranslateMessage, so a key press sent this way yields no WM_CHAR of its own.
    SendMessageW(vtb, WM_KEYDOWN, VK_RETURN, 0);
    SendMessageW(vtb, WM_CHAR, L'!', 0);
    NQ_Print(L"replace: " + NQ_Str(replaced) + L" " + shown(NQ_VTB_GetText(vtb)));
    // One press for the "!" and one for the line break before it.
    SendMessageW(vtb, WM_KEYDOWN, VK_BACK, 0);
    SendMessageW(vtb, WM_KEYDOWN, VK_BACK, 0);
    NQ_VTB_SetReadOnly(vtb, true);
    SendMessageW(vtb, WM_CHAR, L'?', 0);
    SendMessageW(vtb, WM_KEYDOWN, VK_BACK, 0);
    NQ_VTB_SetReadOnly(vtb, false);
    NQ_Print(L"backspace, read-only: " + shown(NQ_VTB_GetText(vtb)));

    // Text setting on every kind of control.
    NQ_SetText(label, L"A&B");
    // A static control treats "&" as the mark of an access key unless it has SS_NOPREFIX, which is
    // why the label's style is printed too. An edit has no such rule.
    NQ_SetText(edit, L"A&B");
    NQ_AppendText(edit, NQ_Any(7));
    NQ_SetText(vtb, 42);
    // The text is collected after each call because the next one overwrites it.
    std::wstring set = NQ_VTB_GetText(vtb);
    NQ_SetText(vtb, 2.5);
    set += L" " + NQ_VTB_GetText(vtb);
    // The cast comes before the shift, as 1 << 40 would overflow an int. The value, 1099511627776,
    // needs 64 bits.
    NQ_SetText(vtb, (long long)1 << 40);
    set += L" " + NQ_VTB_GetText(vtb);
    NQ_SetText(vtb, NQ_Any(true));
    set += L" " + NQ_VTB_GetText(vtb);
    NQ_AppendText(vtb, L"!");
    NQ_Print(L"set text: label " + windowText(label) + L" "
             + yes((GetWindowLongPtrW(label, GWL_STYLE) & SS_NOPREFIX) != 0) + L", edit " + windowText(edit)
             + L", virtual " + set + L" " + NQ_VTB_GetText(vtb));
    NQ_SetText(rich, L"");
    // More than 32768 characters are streamed in, fewer replace the selection. Lines of 64
    // characters: Wine's rich edit takes minutes to wrap one line of that length.
    const auto block = [](size_t size, wchar_t c) {
        std::wstring text(size, c);
        // Overwrites every 64th character instead of inserting one, so the block keeps the size
        // asked for: 40000 characters are exactly 625 lines of 64, line feed included.
        for (size_t i = 63; i < size; i += 64)
            text[i] = L'\n';
        return text;
    };
    // The sizes cross the limit up and down again: replace, stream, replace. The last append shows
    // that text still goes to the end after a streamed one.
    NQ_AppendText(rich, block(30000, L'x'));
    NQ_AppendText(rich, block(40000, L'y'));
    NQ_AppendText(rich, block(30000, L'z'));
    // The rich edit reports its line ends in its own form, so they are reduced to "\n" before the
    // size and the content are compared with the 100000 characters.
    const std::wstring richText = lines(windowText(rich));
    NQ_Print(L"append to a rich edit: " + NQ_Str((long long)richText.size()) + L" "
             + yes(richText == block(30000, L'x') + block(40000, L'y') + block(30000, L'z')));

    // Loading files: byte-order marks, unmarked UTF-16 and UTF-8, GBK; each into all three
    // controls, which must show the same text.
    const std::wstring dir = NQ_GetTempDir() + L"nq_text_" + NQ_Str((int)GetCurrentProcessId());
    CreateDirectoryW(dir.c_str(), NULL);
    const auto write = [&](const std::wstring& name, const std::string& bytes) {
        // The share mode is 0, so the file must be closed before a control can load it.
        HANDLE file = CreateFileW((dir + L"\\" + name).c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        DWORD written = 0;
        WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, NULL);
        CloseHandle(file);
        // The path goes back with a forward slash, so the loads below also get paths of mixed
        // separators.
        return dir + L"/" + name;
    };
    const struct {
        const wchar_t* name;
        // The UTF-16 entries contain zero bytes, so their length is given: 14 bytes of text, 16
        // with the mark. The "2" is a literal of its own, since "\02" would be read as one octal
        // escape.
        std::string bytes;
    } files[] = {
        {L"utf8.txt", "\xE4\xB8\xAD\xE6\x96\x87 ok\r\n2"},
        {L"utf8bom.txt", "\xEF\xBB\xBF\xE4\xB8\xAD\xE6\x96\x87 ok\n2"},
        {L"utf16le-bom.txt", std::string("\xFF\xFE\x2D\x4E\x87\x65 \0o\0k\0\n\0" "2\0", 16)},
        {L"utf16be-bom.txt", std::string("\xFE\xFF\x4E\x2D\x65\x87\0 \0o\0k\0\n\0" "2", 16)},
        {L"utf16le.txt", std::string("\x2D\x4E\x87\x65 \0o\0k\0\n\0" "2\0", 14)},
        {L"utf16be.txt", std::string("\x4E\x2D\x65\x87\0 \0o\0k\0\n\0" "2", 14)},
        {L"gbk.txt", "\xD6\xD0\xCE\xC4 ok\n2"},
        {L"empty.txt", ""},
    };
    for (const auto& file : files) {
        const std::wstring path = write(file.name, file.bytes);
        // Each result has its own variable: calls joined by && would skip the remaining controls
        // after the first failure.
        const bool intoVirtual = NQ_LoadFile(vtb, path);
        const bool intoEdit = NQ_LoadFile(edit, path);
        const bool intoRich = NQ_LoadFile(rich, path);
        const std::wstring text = NQ_VTB_GetText(vtb);
        // The virtual text box serves as the reference and its text is printed with its line ends;
        // the other two are compared with line ends made equal.
        NQ_Print(std::wstring(L"load ") + file.name + L": " + yes(intoVirtual && intoEdit && intoRich) + L" "
                 + shown(text) + L", same in the edit " + yes(lines(windowText(edit)) == lines(text))
                 + L" and the rich edit " + yes(lines(windowText(rich)) == lines(text)));
    }
    const std::wstring gbk = dir + L"\\gbk.txt";
    const std::wstring utf8bom = dir + L"\\utf8bom.txt";
    NQ_LoadFile(vtb, gbk, 936);
    std::wstring given = NQ_VTB_GetLineText(vtb, 1);
    NQ_LoadFile(vtb, utf8bom, 65001);
    given += L" " + NQ_VTB_GetLineText(vtb, 1);
    NQ_Print(L"load with a code page: " + given);

    // A load that fails keeps the text.
    NQ_SetText(vtb, L"kept");
    NQ_SetText(edit, L"kept");
    NQ_SetText(rich, L"kept");
    const std::wstring missing = dir + L"\\missing.txt";
    // Besides a file that was not written, the edit gets an empty path.
    const std::wstring failed = yes(NQ_LoadFile(vtb, missing)) + yes(NQ_LoadFile(edit, missing))
                                + yes(NQ_LoadFile(rich, missing)) + yes(NQ_LoadFile(edit, L""));
    NQ_Print(L"failed load: " + failed + L" " + NQ_VTB_GetText(vtb) + L" " + windowText(edit) + L" " + windowText(rich)
             + L", path " + NQ_NormalizePath(L"C:/a/b\\c"));

    // The rich edit: lines, search forward only, go to a line, highlight a line and clear it.
    NQ_SetText(rich, L"one\r\ntwo One\r\nthree one");
    CHARRANGE selection;
    std::wstring richFind = NQ_Str(NQ_GetLineCount(rich)) + L" lines, " + NQ_Str(NQ_Find(rich, L"ONE")) + L" found";
    for (int step = 0; step < 4; ++step) {
        // Alternates next and previous, starting with next. The selection is read after each step,
        // so the output shows whether the call moved it.
        const bool next = step % 2 ? NQ_FindPrev(rich) : NQ_FindNext(rich);
        SendMessageW(rich, EM_EXGETSEL, 0, (LPARAM)&selection);
        richFind += L", " + yes(next) + L" " + NQ_Str((int)selection.cpMin);
    }
    NQ_Print(L"rich edit find: " + richFind + L"; case " + NQ_Str(NQ_Find(rich, L"One", true)) + L", empty "
             + NQ_Str(NQ_Find(rich, L"")));
    NQ_GotoLine(rich, 3);
    SendMessageW(rich, EM_EXGETSEL, 0, (LPARAM)&selection);
    const int lineStart = (int)selection.cpMin;
    NQ_HighlightLine(rich, 2, RGB(255, 0, 0));
    // NQ_HighlightLine counts lines from 1 and NQ_RE_LineIndex from 0, so both mean "two One". The
    // range covers one character inside that line, because EM_GETCHARFORMAT reports on the
    // selection.
    CHARRANGE second = {NQ_RE_LineIndex(rich, 1) + 1, NQ_RE_LineIndex(rich, 1) + 2};
    SendMessageW(rich, EM_EXSETSEL, 0, (LPARAM)&second);
    CHARFORMAT2W format = {};
    format.cbSize = sizeof(format);
    SendMessageW(rich, EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&format);
    // While CFE_AUTOBACKCOLOR is set the background is the default one and crBackColor does not
    // count, so both are tested.
    const bool red = !(format.dwEffects & CFE_AUTOBACKCOLOR) && format.crBackColor == RGB(255, 0, 0);
    NQ_HighlightLine(rich, 0);
    NQ_Print(L"rich edit lines: line 3 starts at " + NQ_Str(lineStart) + L", highlighted " + yes(red) + L", cleared "
             + NQ_Str(g_richEditData[rich]->highlightLine));

    // Destroying the parent destroys its children too. The text box gets no call of its own, and
    // the next line asks whether its registration went with it.
    DestroyWindow(parent);
    NQ_Print(L"destroyed: " + yes(NQ_IsVirtualTextBox(vtb)));
    return 0;
