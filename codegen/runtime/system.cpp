// System information, programs, the environment, INI files, network addresses, drives and
// processes of generated programs. Failure is false, -1, 0 or empty text.
// NQ_RUNTIME_SECTION: system

// The real version: GetVersionEx reports what the program's manifest allows, RtlGetVersion not.
static RTL_OSVERSIONINFOW NQ_RealVersion() {
    // The function is looked up at run time in ntdll, which is loaded in every Win32 process. If
    // the lookup fails, info keeps its zeros: NQ_GetOS then answers plain "Windows" and
    // NQ_GetOSVersion "0.0.0".
    typedef LONG(WINAPI * GetVersionFunction)(RTL_OSVERSIONINFOW*);
    RTL_OSVERSIONINFOW info = {};
    // RtlGetVersion reads this size to learn which structure it is filling, so it must be set
    // before the call.
    info.dwOSVersionInfoSize = sizeof(info);
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const GetVersionFunction getVersion =
        ntdll ? (GetVersionFunction)(void*)GetProcAddress(ntdll, "RtlGetVersion") : NULL;
    if (getVersion)
        getVersion(&info);
    return info;
}

std::wstring NQ_GetOS() {
    const RTL_OSVERSIONINFOW v = NQ_RealVersion();
    if (v.dwMajorVersion == 10)
        return v.dwBuildNumber >= 22000 ? L"Windows 11" : L"Windows 10";
    if (v.dwMajorVersion == 6) {
        switch (v.dwMinorVersion) {
        case 3:
            return L"Windows 8.1";
        case 2:
            return L"Windows 8";
        case 1:
            return L"Windows 7";
        case 0:
            return L"Windows Vista";
        }
    }
    return L"Windows";
}

// Gives the three numbers joined by dots, for example "10.0.22631". Three unsigned 32-bit numbers
// need at most 32 characters with their dots, so 64 leave ample room.
std::wstring NQ_GetOSVersion() {
    const RTL_OSVERSIONINFOW v = NQ_RealVersion();
    wchar_t buffer[64];
    swprintf(buffer, 64, L"%lu.%lu.%lu", v.dwMajorVersion, v.dwMinorVersion, v.dwBuildNumber);
    return buffer;
}

// The user's interface language by its display name. If the system has no name for it, the
// language id is returned as four hex digits, for example 0x0804.
std::wstring NQ_GetSystemLanguage() {
    const LANGID language = GetUserDefaultUILanguage();
    wchar_t name[128];
    if (GetLocaleInfoW(MAKELCID(language, SORT_DEFAULT), LOCALE_SLANGUAGE, name, 128) > 0)
        return name;
    return NQ_FormatNumber(L"0x%04X", (unsigned int)language);
}

std::wstring NQ_GetComputerName() {
    wchar_t buffer[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
    // On success length counts the characters without the closing zero, so it can serve directly
    // as the length of the string.
    return GetComputerNameW(buffer, &length) ? std::wstring(buffer, length) : std::wstring();
}

std::wstring NQ_GetUserName() {
    wchar_t buffer[257];
    DWORD length = 257;
    // Here the returned length includes the closing zero, unlike GetComputerNameW. The string is
    // therefore built up to the zero; using length would append a zero character to the name.
    return GetUserNameW(buffer, &length) ? std::wstring(buffer) : std::wstring();
}

// Counts logical processors, so a core with two hardware threads counts twice. NQ_GetProcessCPU
// uses this number too.
intptr_t NQ_GetCPUCores() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return (int)info.dwNumberOfProcessors;
}

// GlobalMemoryStatusEx fails unless dwLength is set first. After a failure the other fields are
// still zero, so the memory functions below return 0.
static MEMORYSTATUSEX NQ_MemoryStatus() {
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof(status);
    GlobalMemoryStatusEx(&status);
    return status;
}

long long NQ_GetTotalMemory() { return (long long)NQ_MemoryStatus().ullTotalPhys; }
long long NQ_GetAvailMemory() { return (long long)NQ_MemoryStatus().ullAvailPhys; }
// Whole mebibytes, with the remainder dropped: 17,179,869,184 bytes give 16384.
long long NQ_GetTotalMemoryMB() { return (long long)(NQ_MemoryStatus().ullTotalPhys / (1024 * 1024)); }
// Width and height are those of the primary monitor, not of the whole desktop across several
// monitors.
intptr_t NQ_GetScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
intptr_t NQ_GetScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

// Runs "cmd.exe /c" and the command without a window. With `wait` the command's standard output
// and error, read through one pipe until it closes, decoded from the OEM code page.
std::wstring NQ_ExecCommand(const std::wstring& cmd, bool wait = true) {
    // TRUE makes both pipe ends inheritable, because the command can write to the pipe only
    // through a handle it inherits.
    SECURITY_ATTRIBUTES inherit = {sizeof(SECURITY_ATTRIBUTES), NULL, TRUE};
    HANDLE readEnd = NULL;
    HANDLE writeEnd = NULL;
    if (wait) {
        if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
            return std::wstring();
        // The read end stays private to this process; the command needs nothing but the write end.
        SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    }
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    // Without wait the standard handles are not passed on, so the NULL write end set below is
    // ignored and the function returns empty text.
    startup.dwFlags = STARTF_USESHOWWINDOW | (wait ? STARTF_USESTDHANDLES : 0);
    startup.wShowWindow = SW_HIDE;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into its command line, so it gets a modifiable string rather than a
    // literal or c_str().
    std::wstring line = L"cmd.exe /c " + cmd;
    const BOOL started = CreateProcessW(NULL, &line[0], NULL, NULL, wait ? TRUE : FALSE, CREATE_NO_WINDOW, NULL,
                                        NULL, &startup, &process);
    // Our copy of the write end must be closed before reading. ReadFile reports the end of the
    // pipe only when no write handle is left, so an open copy here would make the loop below wait
    // forever.
    if (writeEnd)
        CloseHandle(writeEnd);
    if (!started) {
        if (readEnd)
            CloseHandle(readEnd);
        return std::wstring();
    }
    std::string output;
    if (wait) {
        char buffer[4096];
        DWORD read = 0;
        // The pipe is drained before waiting for the process. In the other order, a command with
        // more output than the pipe holds would block on writing while this side blocked on its
        // end. A child of the command that inherited the write end also keeps this loop running
        // until it closes it.
        while (ReadFile(readEnd, buffer, 4095, &read, NULL) && read > 0)
            output.append(buffer, read);
        CloseHandle(readEnd);
        WaitForSingleObject(process.hProcess, INFINITE);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // The bytes are decoded in one go after the last read, since a double-byte character may be
    // split between two reads.
    return NQ_DecodeBytes(output.data(), output.size(), CP_OEMCP);
}

// Opens the path through the shell, so it can be a document as well as a program. The result tells
// whether the start worked, not how the program ended.
bool NQ_RunProgram(const std::wstring& path, const std::wstring& args = L"", bool wait = false, bool show = true) {
    // This local string must live until ShellExecuteExW returns, because info holds only a pointer
    // to its text.
    const std::wstring file = NQ_WindowsPath(path);
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    // A program that cannot start is reported by the result, never by a dialog of the shell.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = file.c_str();
    info.lpParameters = args.empty() ? NULL : args.c_str();
    info.nShow = show ? SW_SHOWNORMAL : SW_HIDE;
    if (!ShellExecuteExW(&info))
        return false;
    // The shell can succeed without giving a process handle, for instance when a running program
    // takes over the document. There is then nothing to wait for, and the result is true at once
    // even with wait set.
    if (info.hProcess) {
        if (wait)
            WaitForSingleObject(info.hProcess, INFINITE);
        CloseHandle(info.hProcess);
    }
    return true;
}

// Makes a single attempt to open the clipboard, unlike NQ_SetClipboard. Empty text can mean that
// it was busy, that it holds no text or that the text itself is empty.
std::wstring NQ_GetClipboard() {
    if (!OpenClipboard(NULL))
        return std::wstring();
    std::wstring text;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const wchar_t* locked = data ? (const wchar_t*)GlobalLock(data) : NULL;
    if (locked) {
        // The memory belongs to the clipboard, so the text is copied while it is locked and open,
        // and the handle is not freed here.
        text = locked;
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// Another program may hold the clipboard for a moment: eight tries, 25 ms apart.
bool NQ_SetClipboard(const std::wstring& text) {
    // The pause follows each failed try, the last one included, so a clipboard that stays busy
    // costs about 200 ms before the result is false.
    bool opened = false;
    for (int attempt = 0; attempt < 8 && !opened; ++attempt) {
        opened = OpenClipboard(NULL) != 0;
        if (!opened)
            Sleep(25);
    }
    if (!opened)
        return false;
    // The old content is removed before the new memory is requested, so a failure after this point
    // leaves the clipboard empty.
    EmptyClipboard();
    // The closing zero is included, as CF_UNICODETEXT requires: "abc" takes 4 characters, 8 bytes.
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    void* locked = memory ? GlobalLock(memory) : NULL;
    bool ok = false;
    if (locked) {
        memcpy(locked, text.c_str(), bytes);
        GlobalUnlock(memory);
        ok = SetClipboardData(CF_UNICODETEXT, memory) != NULL;
    }
    // After a successful SetClipboardData the system owns the memory and it must not be freed
    // here. Only a block that was not handed over is released.
    if (!ok && memory)
        GlobalFree(memory);
    CloseClipboard();
    return ok;
}

std::wstring NQ_GetEnv(const std::wstring& name) {
    // Asked without a buffer, the function returns the size including the closing zero; the second
    // call returns the length without it. For the value "abc" that is 4 and then 3.
    const DWORD length = GetEnvironmentVariableW(name.c_str(), NULL, 0);
    if (length == 0)
        return std::wstring();
    std::wstring value((size_t)length, L'\0');
    const DWORD written = GetEnvironmentVariableW(name.c_str(), &value[0], length);
    // A result that is not below length means the value grew between the two calls and was not
    // copied, so the answer becomes empty text.
    value.resize(written < length ? written : 0);
    return value;
}

// Changes the environment of this process, which programs started later inherit. Other running
// programs and the stored system settings are not affected.
bool NQ_SetEnv(const std::wstring& name, const std::wstring& value) {
    return SetEnvironmentVariableW(name.c_str(), value.c_str()) != 0;
}

std::wstring NQ_ReadIni(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                        const std::wstring& defaultValue = L"") {
    const std::wstring path = NQ_WindowsPath(file);
    // A result of size - 1 means the value may have been cut, so the read is repeated with four
    // times the room: 1024, 4096, 16384 and so on. At 1,048,576 characters the loop ends and
    // returns what fitted. A value of exactly 1023 characters costs one extra read.
    for (DWORD size = 1024;; size *= 4) {
        std::wstring value((size_t)size, L'\0');
        const DWORD length = GetPrivateProfileStringW(section.c_str(), key.c_str(), defaultValue.c_str(), &value[0],
                                                      size, path.c_str());
        if (length < size - 1 || size >= 1024 * 1024) {
            value.resize(length);
            return value;
        }
    }
}

// An empty value still writes the key, with nothing after the equals sign. Removing it takes a
// NULL pointer, as in the two functions below.
bool NQ_WriteIni(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                 const std::wstring& value) {
    return WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), NQ_WindowsPath(file).c_str()) != 0;
}

// A NULL value tells the profile function to remove the key; the rest of the section stays.
bool NQ_DeleteIni(const std::wstring& file, const std::wstring& section, const std::wstring& key) {
    return WritePrivateProfileStringW(section.c_str(), key.c_str(), NULL, NQ_WindowsPath(file).c_str()) != 0;
}

// A NULL key removes the section with all its keys, so a caller must not get here with a single
// key in mind.
bool NQ_DeleteIniSection(const std::wstring& file, const std::wstring& section) {
    return WritePrivateProfileStringW(section.c_str(), NULL, NULL, NQ_WindowsPath(file).c_str()) != 0;
}

// The profile functions list names as texts ended by a zero each, the list by one more; a list that
// fills the buffer was cut, and is read again into a larger one.
static NQ_Array NQ_IniNames(const std::wstring& file, const wchar_t* section) {
    const std::wstring path = NQ_WindowsPath(file);
    for (DWORD size = 4096;; size *= 4) {
        std::vector<wchar_t> buffer((size_t)size, L'\0');
        // A NULL key asks for the key names of the section; a NULL section argument of this helper
        // asks for the section names of the file. Both calls signal a cut list by returning size -
        // 2.
        const DWORD length = section ? GetPrivateProfileStringW(section, NULL, L"", &buffer[0], size, path.c_str())
                                     : GetPrivateProfileSectionNamesW(&buffer[0], size, path.c_str());
        if (length >= size - 2 && size < 16 * 1024 * 1024)
            continue;
        NQ_Array names;
        // Each step skips one name and its zero. In "ab", zero, "cd", zero, zero the pointer moves
        // by 3 twice and then stops at the empty name. The limit by length stops it as well, and
        // an empty list ends at once.
        for (const wchar_t* name = &buffer[0]; *name && name < &buffer[0] + length; name += wcslen(name) + 1)
            names.push_back(NQ_Any(std::wstring(name)));
        return names;
    }
}

NQ_Array NQ_GetIniSections(const std::wstring& file) { return NQ_IniNames(file, NULL); }

NQ_Array NQ_GetIniKeys(const std::wstring& file, const std::wstring& section) {
    return NQ_IniNames(file, section.c_str());
}

// Compares without regard to case, as the profile functions do. A key with an empty value counts
// as present, which NQ_ReadIni alone cannot tell from a missing one.
bool NQ_IniKeyExists(const std::wstring& file, const std::wstring& section, const std::wstring& key) {
    for (const NQ_Any& name : NQ_GetIniKeys(file, section)) {
        if (_wcsicmp(name.strVal.c_str(), key.c_str()) == 0)
            return true;
    }
    return false;
}

// The first IPv4 address of the local host name other than 127.0.0.1.
std::wstring NQ_GetLocalIP(bool preferIPv4 = true) {
    WSADATA wsa;
    // Each successful WSAStartup needs one WSACleanup, so from here on the function leaves only
    // through its end.
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0)
        return std::wstring();
    std::wstring result;
    char host[256];
    addrinfo hints = {};
    hints.ai_family = preferIPv4 ? AF_INET : AF_UNSPEC;
    addrinfo* found = NULL;
    if (gethostname(host, sizeof(host)) == 0 && getaddrinfo(host, NULL, &hints, &found) == 0) {
        for (addrinfo* entry = found; entry && result.empty(); entry = entry->ai_next) {
            if (entry->ai_family != AF_INET)
                continue;
            const unsigned char* b = (const unsigned char*)&((sockaddr_in*)entry->ai_addr)->sin_addr;
            wchar_t text[32];
            swprintf(text, 32, L"%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
            if (std::wstring(text) != L"127.0.0.1")
                result = text;
        }
        freeaddrinfo(found);
    }
    WSACleanup();
    return result;
}

std::wstring NQ_GetLocalMAC() {
    IP_ADAPTER_INFO adapters[16];
    ULONG size = sizeof(adapters);
    // Takes the first adapter in the system's order and writes its six bytes as two hex digits
    // each, such as 00:1A:2B:0C:0D:0E. If there is no adapter, or the list does not fit the
    // sixteen entries, the call fails and the result is empty.
    if (GetAdaptersInfo(adapters, &size) != ERROR_SUCCESS)
        return std::wstring();
    const BYTE* a = adapters[0].Address;
    wchar_t text[32];
    swprintf(text, 32, L"%02X:%02X:%02X:%02X:%02X:%02X", a[0], a[1], a[2], a[3], a[4], a[5]);
    return text;
}

// When the system started: now minus the time it has been running.
std::wstring NQ_GetBootTime(const std::wstring& format = L"YYYY-MM-DD HH:mm:ss") {
    // The milliseconds are cut to whole seconds first. With the clock at 1,700,000,000 and
    // 3,600,500 ms of running time, the start is 1,699,996,400.
    const long long boot = (long long)time(NULL) - (long long)(GetTickCount64() / 1000);
    return NQ_ApplyTimeFormat(NQ_PartsFromTimestamp(boot), format);
}
// These overloads take literals and NQ_Any values and pass them on as strings. They have no
// default argument, because a second one would make a call without arguments ambiguous.
std::wstring NQ_GetBootTime(const wchar_t* format) { return NQ_GetBootTime(NQ_Str(format)); }
std::wstring NQ_GetBootTime(const NQ_Any& format) { return NQ_GetBootTime(format.toStr()); }

// The time the system has been running in 毫秒/ms, 秒/s, 分/m, 时/h or 天/d; else seconds.
double NQ_GetUptime(const std::wstring& unit = L"\x79d2") {
    // Fractions are kept: 5,400,000 ms are 90 minutes or 1.5 hours. Units are compared exactly, so
    // "H" is not recognised and gives seconds.
    const double ms = (double)GetTickCount64();
    if (unit == L"\x6beb\x79d2" || unit == L"ms")
        return ms;
    if (unit == L"\x5206" || unit == L"m")
        return ms / 60000.0;
    if (unit == L"\x65f6" || unit == L"h")
        return ms / 3600000.0;
    if (unit == L"\x5929" || unit == L"d")
        return ms / 86400000.0;
    return ms / 1000.0;
}
double NQ_GetUptime(const wchar_t* unit) { return NQ_GetUptime(NQ_Str(unit)); }
double NQ_GetUptime(const NQ_Any& unit) { return NQ_GetUptime(unit.toStr()); }

NQ_Array NQ_GetDrives() {
    NQ_Array drives;
    wchar_t buffer[512];
    const DWORD length = GetLogicalDriveStringsW(511, buffer);
    // On success length excludes the final zero. A larger value than 511 is the room that would be
    // needed, and the buffer then holds no usable list.
    if (length == 0 || length > 511)
        return drives;
    // The roots follow each other with a zero after each, and an empty one ends the list: "C:\",
    // "D:\", then the end.
    for (const wchar_t* root = buffer; *root; root += wcslen(root) + 1)
        drives.push_back(NQ_Any(std::wstring(root)));
    return drives;
}

// "C:" and "C:\..." name the volume through its root "C:\".
static std::wstring NQ_VolumeRoot(const std::wstring& path) {
    // Examples: "D:\data\x" becomes "D:\", and "\\server\share" gets a closing backslash. A path
    // without a drive letter keeps its folders, and an empty one stays empty.
    std::wstring root = NQ_WindowsPath(path);
    if (root.size() >= 2 && root[1] == L':')
        root = root.substr(0, 2) + L"\\";
    else if (!root.empty() && root.back() != L'\\')
        root += L"\\";
    return root;
}

// The two results may be read only after true. The space available to the current user, which a
// quota can lower, is fetched but dropped; free is the free space of the whole volume.
static bool NQ_DiskSpace(const std::wstring& path, ULARGE_INTEGER& total, ULARGE_INTEGER& free) {
    ULARGE_INTEGER available;
    return GetDiskFreeSpaceExW(NQ_VolumeRoot(path).c_str(), &available, &total, &free) != 0;
}

long long NQ_GetDiskTotal(const std::wstring& path) {
    ULARGE_INTEGER total, free;
    return NQ_DiskSpace(path, total, free) ? (long long)total.QuadPart : 0;
}

long long NQ_GetDiskFree(const std::wstring& path) {
    ULARGE_INTEGER total, free;
    return NQ_DiskSpace(path, total, free) ? (long long)free.QuadPart : 0;
}

long long NQ_GetDiskUsed(const std::wstring& path) {
    ULARGE_INTEGER total, free;
    return NQ_DiskSpace(path, total, free) ? (long long)(total.QuadPart - free.QuadPart) : 0;
}

// Percent of the capacity in use; 0 for a disk that cannot be read.
double NQ_GetDiskUsage(const std::wstring& path) {
    ULARGE_INTEGER total, free;
    // The test for 0 avoids a division by zero. With 500 GB in total and 125 GB free, the result
    // is 75.
    if (!NQ_DiskSpace(path, total, free) || total.QuadPart == 0)
        return 0;
    return 100.0 * (double)(total.QuadPart - free.QuadPart) / (double)total.QuadPart;
}

// A drive without a medium (an empty card reader or disc drive) has no volume to read.
bool NQ_IsDiskReady(const std::wstring& path) {
    // Without this mode Windows may show a dialog asking for a disk and hold up the program. The
    // mode applies to the whole process, so the previous one is restored before returning.
    const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS);
    const bool ready = GetVolumeInformationW(NQ_VolumeRoot(path).c_str(), NULL, 0, NULL, NULL, NULL, NULL, 0) != 0;
    SetErrorMode(previous);
    return ready;
}

std::wstring NQ_GetDiskType(const std::wstring& path) {
    switch (GetDriveTypeW(NQ_VolumeRoot(path).c_str())) {
    case DRIVE_REMOVABLE:
        return L"\x53ef\x79fb\x52a8\x78c1\x76d8";
    case DRIVE_FIXED:
        return L"\x56fa\x5b9a\x78c1\x76d8";
    case DRIVE_REMOTE:
        return L"\x7f51\x7edc\x78c1\x76d8";
    case DRIVE_CDROM:
        return L"\x5149\x9a71";
    case DRIVE_RAMDISK:
        return L"\x5185\x5b58\x76d8";
    // Covers both a type that Windows cannot determine and a root that does not exist.
    default:
        return L"\x672a\x77e5";
    }
}

// Gives the name of the file system, such as NTFS or FAT32, or empty text when the volume cannot
// be read.
std::wstring NQ_GetDiskFS(const std::wstring& path) {
    wchar_t name[MAX_PATH + 1];
    if (!GetVolumeInformationW(NQ_VolumeRoot(path).c_str(), NULL, 0, NULL, NULL, NULL, name, MAX_PATH + 1))
        return std::wstring();
    return name;
}

intptr_t NQ_GetCurrentPID() { return (int)GetCurrentProcessId(); }

// The ids of the processes whose executable has this name (without regard to case), or of every
// process; all of them, or only the first.
static std::vector<DWORD> NQ_ProcessIds(const std::wstring& name, bool firstOnly, bool anyName = false) {
    std::vector<DWORD> ids;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return ids;
    PROCESSENTRY32W entry = {};
    // Process32FirstW fails when dwSize is not set, and the list would then come out empty.
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        // szExeFile is the file name with its extension and without a folder, so "notepad" does
        // not match "notepad.exe". With anyName the name is not looked at.
        if (!anyName && _wcsicmp(entry.szExeFile, name.c_str()) != 0)
            continue;
        ids.push_back(entry.th32ProcessID);
        if (firstOnly)
            break;
    }
    CloseHandle(snapshot);
    return ids;
}

bool NQ_ProcessExists(const std::wstring& name) { return !NQ_ProcessIds(name, true).empty(); }
bool NQ_ProcessExists(const wchar_t* name) { return NQ_ProcessExists(NQ_Str(name)); }
bool NQ_ProcessExists(const NQ_Any& name) { return NQ_ProcessExists(name.toStr()); }

// The first match in snapshot order; several processes may share the name. The result 0 stands for
// none, and the functions that take a name rely on OpenProcess refusing the id 0.
intptr_t NQ_GetProcessID(const std::wstring& name) {
    const std::vector<DWORD> ids = NQ_ProcessIds(name, true);
    return ids.empty() ? 0 : (int)ids[0];
}
intptr_t NQ_GetProcessID(const wchar_t* name) { return NQ_GetProcessID(NQ_Str(name)); }
intptr_t NQ_GetProcessID(const NQ_Any& name) { return NQ_GetProcessID(name.toStr()); }

NQ_Array NQ_GetAllProcessIDs(const std::wstring& name) {
    NQ_Array ids;
    for (DWORD id : NQ_ProcessIds(name, false))
        ids.push_back(NQ_Any((int)id));
    return ids;
}
NQ_Array NQ_GetAllProcessIDs(const wchar_t* name) { return NQ_GetAllProcessIDs(NQ_Str(name)); }
NQ_Array NQ_GetAllProcessIDs(const NQ_Any& name) { return NQ_GetAllProcessIDs(name.toStr()); }
// The list for every process includes id 0, the idle process, which cannot be opened like the
// others.
NQ_Array NQ_GetAllProcessIDs() {
    NQ_Array ids;
    for (DWORD id : NQ_ProcessIds(std::wstring(), false, true))
        ids.push_back(NQ_Any((int)id));
    return ids;
}

// The process is ended with exit code 1 and gets no chance to save or clean up. Termination
// completes in the background, so a caller that needs the process gone should follow with
// NQ_WaitProcess.
bool NQ_KillProcess(int pid) {
    HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, (DWORD)pid);
    if (!process)
        return false;
    const bool ok = TerminateProcess(process, 1) != 0;
    CloseHandle(process);
    return ok;
}

// Ends just the first process with this name. To end all of them, go through NQ_GetAllProcessIDs
// and end each id.
bool NQ_KillProcess(const std::wstring& name) {
    const int pid = NQ_GetProcessID(name);
    return pid != 0 && NQ_KillProcess(pid);
}

// One entry per process, so a program that runs three times appears three times.
NQ_Array NQ_GetProcessList() {
    NQ_Array names;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return names;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        names.push_back(NQ_Any(std::wstring(entry.szExeFile)));
    CloseHandle(snapshot);
    return names;
}

bool NQ_IsAdmin() {
    SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
    PSID administrators = NULL;
    // Builds the identifier of the built-in Administrators group. It is allocated by the system
    // and must be released with FreeSid.
    if (!AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0,
                                  0, &administrators))
        return false;
    BOOL member = FALSE;
    // Tests the token in effect for this thread and counts the group only if it is enabled there.
    // An administrator whose program runs without elevation under User Account Control therefore
    // gets false.
    if (!CheckTokenMembership(NULL, administrators, &member))
        member = FALSE;
    FreeSid(administrators);
    return member != FALSE;
}

// Starts the program again with administrator rights and ends this process; false when the new
// one does not start.
bool NQ_RestartAsAdmin(const std::wstring& args = L"") {
    wchar_t path[MAX_PATH * 4];
    if (GetModuleFileNameW(NULL, path, MAX_PATH * 4) == 0)
        return false;
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"runas";
    info.lpFile = path;
    info.lpParameters = args.empty() ? NULL : args.c_str();
    info.nShow = SW_SHOWNORMAL;
    // The "runas" verb makes Windows ask for consent. If the user declines, the call fails and the
    // current program simply goes on.
    if (!ShellExecuteExW(&info))
        return false;
    // ExitProcess does not return, and objects on the stack are not destroyed. Anything that must
    // be saved has to be saved before this function is called.
    ExitProcess(0);
    return true;
}

// The token of the current process (pid 0) or of another one.
static HANDLE NQ_ProcessToken(int pid, DWORD access) {
    // GetCurrentProcess gives a pseudo handle that needs no closing, which is why the CloseHandle
    // below is skipped for pid 0. The token stays valid after the process handle is closed, and
    // the caller must close it.
    HANDLE process = pid == 0 ? GetCurrentProcess() : OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, (DWORD)pid);
    if (!process)
        return NULL;
    HANDLE token = NULL;
    if (!OpenProcessToken(process, access, &token))
        token = NULL;
    if (pid != 0)
        CloseHandle(process);
    return token;
}

// Switches on a privilege that the token already holds; it cannot add one that was never granted.
bool NQ_EnablePrivilege(const std::wstring& privilegeName, int pid = 0) {
    HANDLE token = NQ_ProcessToken(pid, TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY);
    if (!token)
        return false;
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    // AdjustTokenPrivileges also returns success when the token lacks the privilege and tells so
    // only through the last error. GetLastError must therefore follow it directly, before another
    // call can change the value.
    bool ok = LookupPrivilegeValueW(NULL, privilegeName.c_str(), &privileges.Privileges[0].Luid)
              && AdjustTokenPrivileges(token, FALSE, &privileges, sizeof(privileges), NULL, NULL)
              && GetLastError() == ERROR_SUCCESS;
    CloseHandle(token);
    return ok;
}

// Asks whether the privilege is enabled now. One that is held but switched off gives false until
// NQ_EnablePrivilege has turned it on.
bool NQ_CheckPrivilege(const std::wstring& privilegeName, int pid = 0) {
    HANDLE token = NQ_ProcessToken(pid, TOKEN_QUERY);
    if (!token)
        return false;
    PRIVILEGE_SET set = {};
    set.PrivilegeCount = 1;
    set.Control = PRIVILEGE_SET_ALL_NECESSARY;
    BOOL enabled = FALSE;
    const bool ok = LookupPrivilegeValueW(NULL, privilegeName.c_str(), &set.Privilege[0].Luid)
                    && PrivilegeCheck(token, &set, &enabled);
    CloseHandle(token);
    return ok && enabled;
}

std::wstring NQ_GetProcessPath(int pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, (DWORD)pid);
    if (!process)
        return std::wstring();
    wchar_t path[MAX_PATH * 4];
    // On entry length is the room in the buffer, on success the number of characters without the
    // closing zero.
    DWORD length = MAX_PATH * 4;
    const bool ok = QueryFullProcessImageNameW(process, 0, path, &length) != 0;
    CloseHandle(process);
    return ok ? std::wstring(path, length) : std::wstring();
}

// An unknown name becomes id 0, which OpenProcess refuses, so the result is empty text.
std::wstring NQ_GetProcessPath(const std::wstring& name) { return NQ_GetProcessPath(NQ_GetProcessID(name)); }

// The working set in "B"/字节, "KB"/千字节, "GB"/吉字节, else MB; 1024-based.
double NQ_GetProcessMemory(int pid, const std::wstring& unit = L"MB") {
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, (DWORD)pid);
    if (!process)
        return 0;
    PROCESS_MEMORY_COUNTERS counters = {};
    const bool ok = GetProcessMemoryInfo(process, &counters, sizeof(counters)) != 0;
    CloseHandle(process);
    if (!ok)
        return 0;
    // Example: 52,428,800 bytes are 51200 KB or 50 MB. Units are compared exactly, so "kb" falls
    // through to MB.
    const double bytes = (double)counters.WorkingSetSize;
    if (unit == L"B" || unit == L"\x5b57\x8282")
        return bytes;
    if (unit == L"KB" || unit == L"\x5343\x5b57\x8282")
        return bytes / 1024.0;
    if (unit == L"GB" || unit == L"\x5409\x5b57\x8282")
        return bytes / (1024.0 * 1024.0 * 1024.0);
    return bytes / (1024.0 * 1024.0);
}

double NQ_GetProcessMemory(const std::wstring& name, const std::wstring& unit = L"MB") {
    return NQ_GetProcessMemory(NQ_GetProcessID(name), unit);
}

// An integer value is a process id, any other value's text a name.
double NQ_GetProcessMemory(const NQ_Any& process, const std::wstring& unit = L"MB") {
    // The type decides, not the content: the text "1234" is looked up as a program name, while the
    // integer 1234 is an id.
    return process.type == NQ_Any::TypeInt ? NQ_GetProcessMemory((int)process.intVal, unit)
                                           : NQ_GetProcessMemory(process.toStr(), unit);
}

// NtSuspendProcess and NtResumeProcess of ntdll, looked up once.
static bool NQ_CallNtProcessFunction(const char* name, int pid) {
    typedef LONG(NTAPI * NtProcessFunction)(HANDLE);
    static HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    static const NtProcessFunction suspend =
        ntdll ? (NtProcessFunction)(void*)GetProcAddress(ntdll, "NtSuspendProcess") : NULL;
    static const NtProcessFunction resume =
        ntdll ? (NtProcessFunction)(void*)GetProcAddress(ntdll, "NtResumeProcess") : NULL;
    // Any name other than "NtSuspendProcess" selects the resume function, so a third function
    // would need its own test here.
    const NtProcessFunction function = strcmp(name, "NtSuspendProcess") == 0 ? suspend : resume;
    if (!function)
        return false;
    HANDLE process = OpenProcess(PROCESS_SUSPEND_RESUME, FALSE, (DWORD)pid);
    if (!process)
        return false;
    // The functions return an NTSTATUS, in which negative values are errors.
    const bool ok = function(process) >= 0;
    CloseHandle(process);
    return ok;
}

// Windows counts suspensions per thread, so two suspend calls need two resume calls before the
// process runs again. Called with the program's own id, it stops the caller too.
bool NQ_SuspendProcess(int pid) { return NQ_CallNtProcessFunction("NtSuspendProcess", pid); }
bool NQ_ResumeProcess(int pid) { return NQ_CallNtProcessFunction("NtResumeProcess", pid); }

// Starts "path" args (hidden unless `showWindow`); the process id, or with `wait` the exit code
// once it has ended; 0 when it does not start.
intptr_t NQ_CreateProcess(const std::wstring& path, const std::wstring& args = L"", bool wait = false,
                     bool showWindow = true) {
    // The quotes keep a path with spaces in one piece: C:\My App\a.exe with -x becomes "C:\My
    // App\a.exe" -x. Arguments are appended as they are, so the caller must quote those that
    // contain spaces.
    std::wstring line = L"\"" + NQ_WindowsPath(path) + L"\"" + (args.empty() ? std::wstring() : L" " + args);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = showWindow ? SW_SHOWNORMAL : SW_HIDE;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(NULL, &line[0], NULL, NULL, FALSE, showWindow ? 0 : CREATE_NO_WINDOW, NULL, NULL, &startup,
                        &process))
        return 0;
    int result = (int)process.dwProcessId;
    if (wait) {
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD exitCode = 0;
        GetExitCodeProcess(process.hProcess, &exitCode);
        // Exit codes with the top bit set come out negative: 0xC0000005 is returned as
        // -1073741819.
        result = (int)exitCode;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result;
}

// True when the process ended within the time-out (0 or less waits without limit), and when it
// cannot be opened (it is gone).
bool NQ_WaitProcess(int pid, int timeout = 0) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, (DWORD)pid);
    if (!process)
        return true;
    // The time-out is in milliseconds. Because 0 means no limit, a quick check whether the process
    // has ended needs at least 1.
    const bool ended = WaitForSingleObject(process, timeout <= 0 ? INFINITE : (DWORD)timeout) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

// The index is the level used by the two functions below. The Windows constants do not rise with
// the priority, so levels are translated through this table, and its order and its length of 6
// must match the limits in both functions.
static const DWORD kNQ_PriorityClasses[] = {IDLE_PRIORITY_CLASS, BELOW_NORMAL_PRIORITY_CLASS, NORMAL_PRIORITY_CLASS,
                                            ABOVE_NORMAL_PRIORITY_CLASS, HIGH_PRIORITY_CLASS,
                                            REALTIME_PRIORITY_CLASS};

// 0 idle, 1 below normal, 2 normal, 3 above normal, 4 high, 5 realtime; -1 when it cannot be
// opened.
intptr_t NQ_GetProcessPriority(int pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, (DWORD)pid);
    if (!process)
        return -1;
    const DWORD priority = GetPriorityClass(process);
    CloseHandle(process);
    for (int level = 0; level < 6; ++level) {
        if (kNQ_PriorityClasses[level] == priority)
            return level;
    }
    // A failed query returns class 0, which is not in the table, and is therefore reported as
    // normal, like an unknown class.
    return 2;
}

bool NQ_SetProcessPriority(int pid, int priority) {
    HANDLE process = OpenProcess(PROCESS_SET_INFORMATION, FALSE, (DWORD)pid);
    if (!process)
        return false;
    // A level outside 0 to 5 sets normal priority instead of failing.
    const DWORD priorityClass = priority >= 0 && priority < 6 ? kNQ_PriorityClasses[priority] : NORMAL_PRIORITY_CLASS;
    const bool ok = SetPriorityClass(process, priorityClass) != 0;
    CloseHandle(process);
    return ok;
}

// One sample of running totals in units of 100 ns. A single sample says nothing about the current
// load; the difference between two does.
struct ProcessCPUInfo {
    ULONGLONG systemTime;
    ULONGLONG kernelTime;
    ULONGLONG userTime;
    ULONGLONG tick;
};

// The last sample for each process id, kept between calls of NQ_GetProcessCPU. Access is not
// locked, so those calls belong on one thread.
static std::map<int, ProcessCPUInfo> g_cpuInfoMap;

static ULONGLONG NQ_FileTimeValue(const FILETIME& time) {
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 5 give 4,294,967,301.
    return ((ULONGLONG)time.dwHighDateTime << 32) | time.dwLowDateTime;
}

// The share of the processor time the process took since the last call for it, in percent of
// all processors; 0 on the first call.
double NQ_GetProcessCPU(int pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, (DWORD)pid);
    if (!process)
        return 0;
    FILETIME created, exited, kernel, user, idle, systemKernel, systemUser;
    const bool ok = GetProcessTimes(process, &created, &exited, &kernel, &user)
                    && GetSystemTimes(&idle, &systemKernel, &systemUser);
    CloseHandle(process);
    // A failed query leaves the map untouched, so the next successful call measures from the last
    // good sample.
    if (!ok)
        return 0;
    const ProcessCPUInfo now = {NQ_FileTimeValue(systemKernel) + NQ_FileTimeValue(systemUser),
                                NQ_FileTimeValue(kernel), NQ_FileTimeValue(user), GetTickCount64()};
    const auto last = g_cpuInfoMap.find(pid);
    double usage = 0;
    if (last != g_cpuInfoMap.end()) {
        // Two calls in quick succession can see the same system totals. The test below then leaves
        // the usage at 0 instead of dividing by zero.
        const ULONGLONG system = now.systemTime - last->second.systemTime;
        const ULONGLONG used = (now.kernelTime - last->second.kernelTime) + (now.userTime - last->second.userTime);
        if (system > 0)
            usage = 100.0 * (double)used / (double)system / (double)NQ_GetCPUCores();
    }
    // The sample is replaced after the calculation, because last refers to this same map entry;
    // storing it earlier would make all differences 0.
    g_cpuInfoMap[pid] = now;
    return usage;
}

double NQ_GetProcessCPU(const std::wstring& name) { return NQ_GetProcessCPU(NQ_GetProcessID(name)); }

// Carries the wanted process id into EnumWindowsCallback and the window found back out of it.
struct EnumWindowData {
    DWORD pid;
    HWND hwnd;
};

static BOOL CALLBACK EnumWindowsCallback(HWND hwnd, LPARAM lParam) {
    EnumWindowData* data = (EnumWindowData*)lParam;
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    // TRUE continues with the next window. Windows with an owner, such as most dialogs, are passed
    // over so that the program's main window is found.
    if (owner != data->pid || !IsWindowVisible(hwnd) || GetWindow(hwnd, GW_OWNER) != NULL)
        return TRUE;
    data->hwnd = hwnd;
    // FALSE ends the enumeration at the first match. EnumWindows then returns FALSE as well, so
    // NQ_GetProcessWindow reads hwnd rather than that result.
    return FALSE;
}

// The first visible window of the process that has no owner, as a number; 0 when none.
intptr_t NQ_GetProcessWindow(int pid) {
    EnumWindowData data = {(DWORD)pid, NULL};
    EnumWindows(EnumWindowsCallback, (LPARAM)&data);
    // Window handles carry 32 significant bits even in 64-bit programs, so the cast to int loses
    // nothing. The number can be negative, so compare it with 0 for equality.
    return (int)(INT_PTR)data.hwnd;
}
