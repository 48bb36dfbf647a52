    // Started again by itself with --sleep, the program waits to be suspended, resumed and killed.
    if (wcsstr(GetCommandLineW(), L"--sleep")) {
        // The sleep only has to outlast the parent's checks. After a minute the process ends by
        // itself, so a child whose kill failed does not linger.
        Sleep(60000);
        return 0;
    }

    // One printed line: the label, then each value. Unlike the arguments of one call, the
    // operands of << run in order, so a line may write a file and then read it.
    struct Line {
        std::wstring text;
        explicit Line(const std::wstring& label) : text(label) {}
        // A Line is a temporary that dies at the semicolon, after its last << has run, so the
        // destructor prints the finished text once.
        ~Line() { NQ_Print(text); }
        // Returning the same Line keeps the chain on one object. Bools, numbers and texts all
        // arrive here by conversion to NQ_Any.
        Line& operator<<(const NQ_Any& value) {
            text += L", " + NQ_ToOutputStr(value);
            return *this;
        }
        Line& operator<<(const NQ_Array& values) {
            text += L", " + NQ_ToOutputStr(values);
            return *this;
        }
    };

    // Every file is made in a folder of its own; raw bytes are written without the runtime.
    const std::wstring dir = NQ_GetTempDir() + L"nq_files_" + NQ_Str((int)GetCurrentProcessId()) + L"_"
                             + NQ_Str((long long)GetTickCount64());
    // The folder is made with forward slashes and looked up with backslashes, so both spellings
    // must name the same place. The last value asks whether a folder counts as a file.
    Line(L"CreateDir") << NQ_CreateDir(dir + L"/sub/deeper") << NQ_DirExists(dir + L"\\sub\\deeper")
                       << NQ_FileExists(dir);
    const auto path = [&](const std::wstring& name) { return dir + L"\\" + name; };
    // The length comes from the string's size and not from a terminator, so the zero bytes of the
    // UTF-16 samples are written too.
    const auto writeBytes = [&](const std::wstring& name, const std::string& bytes) {
        HANDLE file
            = CreateFileW(path(name).c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
        DWORD written = 0;
        WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, NULL);
        CloseHandle(file);
    };
    // Gives at most the first 16 bytes as two upper-case digits each, so the bytes 78 0D 0A become
    // 780D0A. A file that cannot be opened gives an empty text.
    const auto hexBytes = [&](const std::wstring& name) {
        std::wstring hex;
        HANDLE file = CreateFileW(path(name).c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
        unsigned char bytes[16];
        DWORD read = 0;
        if (file != INVALID_HANDLE_VALUE && ReadFile(file, bytes, 16, &read, NULL)) {
            for (DWORD i = 0; i < read; ++i)
                hex += NQ_FormatNumber(L"%02X", (unsigned int)bytes[i]);
        }
        CloseHandle(file);
        return hex;
    };

    // Encoding detection: the byte-order marks, UTF-8 without a mark, GBK, ASCII.
    const struct {
        const wchar_t* name;
        std::string bytes;
    } encoded[] = {
        {L"utf8.txt", "\xE4\xB8\xAD\xE6\x96\x87 ok"},
        {L"utf8bom.txt", "\xEF\xBB\xBF\xE4\xB8\xAD\xE6\x96\x87 ok"},
        {L"utf16le.txt", std::string("\xFF\xFE\x2D\x4E\x87\x65 \0o\0k\0", 12)},
        {L"utf16be.txt", std::string("\xFE\xFF\x4E\x2D\x65\x87\0 \0o\0k", 12)},
        {L"gbk.txt", "\xD6\xD0\xCE\xC4 ok"},
        {L"ascii.txt", "plain ok"},
    };
    // The first five files hold the same text in different encodings, so a wrong guess shows up as
    // a printed line that differs from its neighbours.
    for (const auto& file : encoded) {
        writeBytes(file.name, file.bytes);
        Line(std::wstring(L"ReadFile ") + file.name) << NQ_ReadFile(path(file.name));
    }
    // Here the page is passed in: 936 is GBK and 1200 is UTF-16LE. Page 0 is tried on plain ASCII.
    Line(L"ReadFile given page") << NQ_ReadFile(path(L"gbk.txt"), 936, true, false)
                                 << NQ_ReadFile(path(L"utf16le.txt"), 1200, true, false)
                                 << NQ_ReadFile(path(L"ascii.txt"), 0, true, false);
    // A UTF-8 character cut by the end of the 4096-byte sample is still UTF-8.
    writeBytes(L"cut.txt", std::string(4095, 'a') + "\xE4\xB8\xAD");
    // The file has 4098 bytes, and only the first byte of the three-byte character falls inside
    // the sample. Read as UTF-8 it gives 4096 characters ending in 中; another guess would change
    // these values.
    Line(L"ReadFile sample cut") << NQ_StrLen(NQ_ReadFile(path(L"cut.txt")))
                                 << NQ_StrRight(NQ_ReadFile(path(L"cut.txt")), 1);

    // Line ends: lone LF or CR become CR LF; without format every line end goes.
    writeBytes(L"lines.txt", "a\nb\rc\r\nd");
    // The first result is compared instead of printed, because its line ends would split the
    // output line. The unformatted read should give abcd.
    Line(L"line ends") << (NQ_ReadFile(path(L"lines.txt")) == L"a\r\nb\r\nc\r\nd")
                       << NQ_ReadFile(path(L"lines.txt"), 65001, false) << NQ_ReadFile(path(L"missing.txt")).empty();
    writeBytes(L"list.txt", "l1\r\n\r\nl3\nl4");
    // list.txt holds four lines, l1, an empty one, l3 and l4, ended by both CR LF and LF, so the
    // printed arrays show what the flag and the count change.
    Line(L"ReadFileLines") << NQ_ReadFileLines(path(L"list.txt")) << NQ_ReadFileLines(path(L"list.txt"), 65001, true)
                           << NQ_ReadFileLines(path(L"list.txt"), 65001, false, 2);
    // Both writes go to the same file, so each hex dump has to come straight after its own write.
    // The second array is shorter, which would also reveal bytes left over from the first.
    Line(L"WriteFileLines") << NQ_WriteFileLines(path(L"out.txt"), NQ_Array{L"x", 2}) << hexBytes(L"out.txt")
                            << NQ_WriteFileLines(path(L"out.txt"), NQ_Array{L"y"}, 65001, L"\n")
                            << hexBytes(L"out.txt");

    // Writing: UTF-8 without a mark, UTF-16LE with one (appends add none), GBK.
    Line(L"WriteFile UTF-8") << NQ_WriteFile(path(L"w.txt"), L"中文") << hexBytes(L"w.txt")
                             << NQ_ReadFile(path(L"w.txt"));
    // The dump should grow from FFFE2D4E8765 to FFFE2D4E87652100: the append adds the two bytes of
    // the exclamation mark and no second FFFE.
    Line(L"WriteFile UTF-16") << NQ_WriteFile(path(L"w16.txt"), L"中文", NQ_ENCODING_UNICODE) << hexBytes(L"w16.txt")
                              << NQ_AppendFile(path(L"w16.txt"), L"!", 1200) << hexBytes(L"w16.txt")
                              << NQ_ReadFile(path(L"w16.txt"));
    // The first append has to create new.txt and the second to extend it, giving ab. Writing an
    // empty text must then leave a file of 0 bytes, not the old content.
    Line(L"WriteFile GBK, append") << NQ_WriteFile(path(L"gbk-out.txt"), L"中", NQ_ENCODING_GBK)
                                   << hexBytes(L"gbk-out.txt") << NQ_AppendFile(path(L"new.txt"), L"a")
                                   << NQ_AppendFile(path(L"new.txt"), L"b") << NQ_ReadFile(path(L"new.txt"))
                                   << NQ_WriteFile(path(L"new.txt"), L"") << NQ_FileSize(path(L"new.txt"));
    // A replace that fails (a code page that does not exist, a read-only file, a missing folder)
    // leaves the old file, and no temporary file behind.
    NQ_WriteFile(path(L"kept.txt"), L"old");
    // The bad code page is tried while the file is still writable, so that failure cannot come
    // from the read-only attribute, which is set only afterwards.
    Line(L"failed replace") << NQ_WriteFile(path(L"kept.txt"), L"new", 12345) << NQ_ReadFile(path(L"kept.txt"))
                            << NQ_SetReadOnly(path(L"kept.txt"), true) << NQ_WriteFile(path(L"kept.txt"), L"new")
                            << NQ_ReadFile(path(L"kept.txt")) << NQ_GetFileList(dir, L"*.tmp")
                            << NQ_WriteFile(dir + L"\\no-such-folder\\x.txt", L"x");
    NQ_SetReadOnly(path(L"kept.txt"), false);
    // Windows refuses to open a hidden file with CREATE_ALWAYS and normal attributes, so a hidden
    // target is a case of its own. The last value below tells whether the attribute outlived the
    // replace.
    NQ_SetHidden(path(L"kept.txt"), true);
    Line(L"replace") << NQ_WriteFile(path(L"kept.txt"), L"new", 65001, NQ_MODE_WRITE) << NQ_ReadFile(path(L"kept.txt"))
                     << NQ_IsHidden(path(L"kept.txt"));

    // Sizes beyond 32 bits (a sparse file of 5 GiB).
    HANDLE big
        = CreateFileW(path(L"big.bin").c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    LARGE_INTEGER bigSize;
    // This is 5,368,709,120, above the 4,294,967,295 that 32 bits can hold. The LL suffix matters,
    // since the shift would overflow an int.
    bigSize.QuadPart = 5LL << 30;
    // Moving the pointer and then setting the end there gives the file its size without writing 5
    // GiB of data.
    SetFilePointerEx(big, bigSize, NULL, FILE_BEGIN);
    SetEndOfFile(big);
    // The handle was opened without sharing, so the file has to be closed before other calls can
    // open or delete it.
    CloseHandle(big);
    Line(L"FileSize") << NQ_FileSize(path(L"big.bin")) << NQ_FormatFileSize(NQ_FileSize(path(L"big.bin")))
                      << NQ_FileSize(path(L"utf8.txt")) << NQ_FileSize(path(L"missing.txt"));
    NQ_DeleteFile(path(L"big.bin"));
    // The inputs sit around the unit steps: 1536 is one and a half times 1024, 512 stays below the
    // first step, and the last is 2048 times 2^40, beyond the terabyte range.
    Line(L"FormatFileSize") << NQ_FormatFileSize(1536) << NQ_FormatFileSize(512) << NQ_FormatFileSize(1048576)
                            << NQ_FormatFileSize(1536, 0) << NQ_FormatFileSize(0)
                            << NQ_FormatFileSize(1099511627776LL * 2048);

    // Paths.
    Line(L"CombinePath") << NQ_CombinePath(L"C:\\dir\\", L"file") << NQ_CombinePath(L"a/b", L"c")
                         << NQ_CombinePath(L"", L"x") << NQ_CombinePath(L"a", L"\\b") << NQ_CombinePath(L"C:\\", L"x")
                         << NQ_CombinePath(L"a", L"b", L"c", L"d");
    // In C:/x.d/y the only dot belongs to the folder, so a search for the last dot of the whole
    // path would find a false extension. The brackets make an empty result visible.
    Line(L"path parts") << NQ_GetFileName(L"C:/x/y.tar.gz") << NQ_GetFileName(L"C:/x/y.tar.gz", false)
                        << NQ_GetFileExt(L"C:/x/y.tar.gz") << NQ_GetFileExt(L"y.tar.gz", true)
                        << L"[" + NQ_GetFileExt(L"C:/x.d/y") + L"]" << NQ_GetDirPath(L"C:/x/y.txt")
                        << L"[" + NQ_GetDirPath(L"y") + L"]";

    // Folders, copies, moves, attributes, times.
    NQ_WriteFile(dir + L"\\sub\\1.txt", L"1");
    NQ_WriteFile(dir + L"\\sub\\deeper\\2.txt", L"2");
    NQ_WriteFile(dir + L"\\sub\\deeper\\3.log", L"3");
    NQ_Array direct = NQ_GetFileList(dir + L"\\sub", L"*.txt");
    NQ_Array all = NQ_GetFileList(dir + L"\\sub", L"*.*", true);
    NQ_Array full = NQ_GetFileList(dir + L"\\sub", L"*.txt", true, true);
    // Windows promises no order for a folder listing, so the arrays are sorted before they are
    // printed or indexed. In full, sub\1.txt then comes before sub\deeper\2.txt, which makes
    // full[1] the second file.
    NQ_ArraySort(all);
    NQ_ArraySort(full);
    // The folder's name changes with each run, so full paths are checked by prefix or cut to the
    // file name to keep the output constant.
    Line(L"GetFileList") << direct << all << NQ_StrStartsWith(full[0].strVal, dir + L"\\sub\\")
                         << NQ_GetFileName(full[1].strVal);
    Line(L"GetDirList") << NQ_GetDirList(dir) << NQ_GetDirList(dir, true)
                        << (NQ_GetDirList(dir, false, true)[0].strVal == dir + L"\\sub");
    // The first call meets a folder that still has content, and the second, with the flag, is to
    // remove it with everything inside.
    Line(L"DeleteDir") << NQ_DeleteDir(dir + L"\\sub") << NQ_DeleteDir(dir + L"/sub", true)
                       << NQ_DirExists(dir + L"\\sub");
    // Each step needs the files left by the one before. m.txt exists when utf8.txt is moved onto
    // it, first without and then with the overwrite flag, so r.txt should hold the text of
    // utf8.txt. The second delete finds nothing.
    Line(L"copy, move, rename, delete") << NQ_CopyFile(path(L"ascii.txt"), path(L"c.txt"))
                                        << NQ_CopyFile(path(L"ascii.txt"), path(L"c.txt"), false)
                                        << NQ_MoveFile(path(L"c.txt"), path(L"m.txt"))
                                        << NQ_MoveFile(path(L"utf8.txt"), path(L"m.txt"))
                                        << NQ_MoveFile(path(L"utf8.txt"), path(L"m.txt"), true)
                                        << NQ_RenameFile(path(L"m.txt"), L"r.txt") << NQ_ReadFile(path(L"r.txt"))
                                        << NQ_DeleteFile(path(L"r.txt")) << NQ_DeleteFile(path(L"r.txt"));
    Line(L"attributes") << NQ_IsReadOnly(path(L"ascii.txt")) << NQ_SetReadOnly(path(L"ascii.txt"), true)
                        << NQ_IsReadOnly(path(L"ascii.txt")) << NQ_SetReadOnly(path(L"ascii.txt"), false)
                        << NQ_IsHidden(path(L"ascii.txt")) << NQ_SetHidden(path(L"ascii.txt"), true)
                        << NQ_IsHidden(path(L"ascii.txt")) << NQ_GetFileAttr(path(L"missing.txt"))
                        << NQ_SetReadOnly(path(L"missing.txt"), true);
    Line(L"file times") << (NQ_GetFileModTime(path(L"ascii.txt"), L"YYYY-MM-DD") == NQ_GetDate())
                        << NQ_StrLen(NQ_GetFileCreateTime(path(L"ascii.txt")))
                        << NQ_GetFileModTime(path(L"ascii.txt"), L"HH:mm:ss").size()
                        << L"[" + NQ_GetFileModTime(path(L"missing.txt")) + L"]";

    // Folders of the system and of the program.
    const std::wstring appDir = NQ_GetAppDir();
    // Saved so that the next line can go back. Windows does not remove a folder that is a
    // process's current directory, so staying in dir would block the clean-up at the end.
    const std::wstring previous = NQ_GetCurrentDir();
    Line(L"folders") << NQ_SetCurrentDir(dir) << (NQ_GetCurrentDir() == dir) << NQ_SetCurrentDir(previous)
                     << NQ_FileExists(appDir + L"\\runtime_files_system.exe") << NQ_StrEndsWith(NQ_GetTempDir(), L"\\")
                     << (NQ_GetSystemDir() == NQ_GetSystem32Dir()) << NQ_DirExists(NQ_GetWindowsDir())
                     << NQ_DirExists(NQ_GetUserDir()) << !NQ_GetDesktopPath().empty() << !NQ_GetDocumentsPath().empty()
                     << !NQ_GetDownloadsPath().empty();

    // Processes: a command's output read through its pipe, exit codes, this program itself.
    Line(L"ExecCommand") << NQ_Trim(NQ_ExecCommand(L"echo hello")) << NQ_Trim(NQ_ExecCommand(L"echo oops 1>&2"))
                         << L"[" + NQ_ExecCommand(L"echo later", false) + L"]";
    Line(L"CreateProcess") << NQ_CreateProcess(L"cmd.exe", L"/c exit 7", true, false)
                           << NQ_CreateProcess(L"no-such-program.exe")
                           << NQ_RunProgram(L"cmd.exe", L"/c exit 0", true, false)
                           << NQ_RunProgram(L"no-such-program.exe");
    const int self = NQ_GetCurrentPID();
    const std::wstring selfName = L"runtime_files_system.exe";
    // This has to run before the child below is started: with two processes of the same name, the
    // lookup by name could return the other one's ID. Memory sizes vary, so they are only compared
    // with zero.
    Line(L"this process") << NQ_ProcessExists(selfName) << NQ_ProcessExists(NQ_Any(L"RUNTIME_FILES_SYSTEM.EXE"))
                          << (NQ_GetProcessID(selfName) == self)
                          << NQ_ArrayContains(NQ_GetAllProcessIDs(selfName), self)
                          << NQ_ArrayContains(NQ_GetProcessList(), selfName) << NQ_GetFileName(NQ_GetProcessPath(self))
                          << (NQ_GetProcessMemory(self, L"B") > 0) << (NQ_GetProcessMemory(NQ_Any(self), L"KB") > 0)
                          << (NQ_GetProcessMemory(selfName) > 0) << NQ_GetProcessCPU(self)
                          << NQ_ProcessExists(L"no-such-program.exe") << NQ_GetProcessID(L"no-such-program.exe");
    Line(L"priority") << NQ_GetProcessPriority(self) << NQ_SetProcessPriority(self, 3) << NQ_GetProcessPriority(self)
                      << NQ_SetProcessPriority(self, 2) << NQ_GetProcessPriority(self);
    // Without waiting, NQ_CreateProcess gives the process ID that the next line works with,
    // whereas the waiting call above was made for the exit code 7.
    const int child = NQ_CreateProcess(appDir + L"\\runtime_files_system.exe", L"--sleep", false, false);
    // The 200 ms wait should run out, because the child is asleep. Killing a process does not end
    // it at once, so the long wait comes after the kill and confirms that the child is gone.
    Line(L"child") << (child > 0) << NQ_WaitProcess(child, 200) << NQ_SuspendProcess(child) << NQ_ResumeProcess(child)
                   << NQ_KillProcess(child) << NQ_WaitProcess(child, 10000) << NQ_GetProcessWindow(self);

    // The environment, INI files, system information.
    Line(L"environment") << NQ_SetEnv(L"NQ_TEST_VALUE", L"值") << NQ_GetEnv(L"NQ_TEST_VALUE")
                         << L"[" + NQ_GetEnv(L"NQ_NO_SUCH_VALUE") + L"]";
    Line(L"INI") << NQ_WriteIni(path(L"t.ini"), L"s", L"k", L"v") << NQ_ReadIni(path(L"t.ini"), L"s", L"k")
                 << NQ_ReadIni(path(L"t.ini"), L"s", L"none", L"d") << NQ_DeleteIni(path(L"t.ini"), L"s", L"k")
                 << L"[" + NQ_ReadIni(path(L"t.ini"), L"s", L"k") + L"]";
    // The addresses are read once, so both halves of each test judge the same value. Empty is
    // accepted for a machine without a network, and a MAC of 17 characters is six pairs of digits
    // with five separators.
    const std::wstring ip = NQ_GetLocalIP();
    const std::wstring mac = NQ_GetLocalMAC();
    Line(L"system") << NQ_StrStartsWith(NQ_GetOS(), L"Windows") << NQ_StrCount(NQ_GetOSVersion(), L".")
                    << (NQ_GetCPUCores() > 0) << (NQ_GetTotalMemory() >= NQ_GetAvailMemory() && NQ_GetAvailMemory() > 0)
                    << !NQ_GetComputerName().empty() << !NQ_GetUserName().empty() << !NQ_GetSystemLanguage().empty()
                    << (ip.empty() || NQ_StrCount(ip, L".") == 3) << (mac.empty() || mac.size() == 17);
    // Taken before the other uptimes, so the later reading in milliseconds cannot be smaller. The
    // reading in minutes is multiplied by 60 and may differ by less than a second.
    const double seconds = NQ_GetUptime();
    Line(L"uptime") << NQ_StrLen(NQ_GetBootTime()) << (NQ_ToInt(NQ_GetBootTime(L"YYYY")) >= 1970)
                    << (NQ_GetBootTime(NQ_Any(L"YYYY")) == NQ_GetBootTime(L"YYYY"))
                    << (NQ_Abs(NQ_GetUptime(L"分") * 60 - seconds) < 1) << (NQ_GetUptime(L"ms") >= seconds * 1000);
    // The test counts on a drive C: and, for the last value, on Q: being absent. C:\x need not
    // exist, as only its drive matters.
    Line(L"drives") << NQ_ArrayContains(NQ_GetDrives(), L"C:\\") << NQ_GetDiskType(L"C:")
                    << (NQ_GetDiskTotal(L"C:\\x") > 0)
                    << (NQ_GetDiskTotal(L"C:") >= NQ_GetDiskUsed(L"C:") && NQ_GetDiskFree(L"C:") > 0)
                    << !NQ_GetDiskFS(L"C:").empty() << NQ_GetDiskTotal(L"Q:");

    // This comes last because every path above lies in dir.
    Line(L"clean up") << NQ_DeleteDir(dir, true) << NQ_DirExists(dir);
    return 0;
