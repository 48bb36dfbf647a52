// Debugging aids: levelled logging to the debugger and a log file, assertions, timers, memory
// figures and a few facts about the process. Timers and snapshots are keys into tables, so an
// unknown one gives an error result.
#include <windows.h>
#include <psapi.h>
#include <dbghelp.h>
#include <shlobj.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <vector>
#pragma comment(lib, "psapi.lib")
#pragma comment(lib, "dbghelp.lib")

// Funnels failed assertions, stopped timers, snapshot comparisons, watched values and enter/leave
// traces through one log routine, which filters by level, fills in a line template and writes the
// result out. One lock covers the log handle and the tables. It is recursive because several
// functions hold it while calling another that takes it again: stopping a timer, for instance,
// also reads the elapsed time and logs it. A timer must be started, or a snapshot taken, before
// the calls that use its name or handle. Call depth is kept per thread and needs no lock.
static std::recursive_mutex g_NQ_DebugLock;
static int g_NQ_DebugLevel = 0;
static int g_NQ_DebugAssertMode = 0;
static HANDLE g_NQ_DebugLogFile = INVALID_HANDLE_VALUE;
// The three braced tokens are the ones NQ_Debug_Log replaces with the time, the level name and the
// message. A custom format must spell them exactly the same; a token left out simply drops that
// part from the line.
static std::wstring g_NQ_DebugFormat = L"[{\x65f6\x95f4}] [{\x7ea7\x522b}] {\x5185\x5bb9}";
static std::map<std::wstring, LARGE_INTEGER> g_NQ_DebugTimers;
static std::map<intptr_t, LARGE_INTEGER> g_NQ_DebugHighResTimers;
static std::map<intptr_t, long long> g_NQ_DebugSnapshots;
// Shared by high-resolution timers and snapshots, so a number handed out for one is never also a
// valid key for the other.
static intptr_t g_NQ_DebugNextHandle = 1;
static thread_local intptr_t g_NQ_DebugCallDepth = 0;

// 跟踪 调试 信息 警告 错误 致命
static const wchar_t* const kNQ_DebugLevelNames[] = {L"\x8ddf\x8e2a", L"\x8c03\x8bd5", L"\x4fe1\x606f",
                                                      L"\x8b66\x544a", L"\x9519\x8bef", L"\x81f4\x547d"};

static std::wstring NQ_DebugRt_Replace(std::wstring text, const std::wstring& placeholder, const std::wstring& value) {
    size_t at = 0;
    while ((at = text.find(placeholder, at)) != std::wstring::npos) {
        text.replace(at, placeholder.size(), value);
        // Skips past the inserted value, so a value that itself contains the placeholder is not
        // expanded again, which could otherwise loop forever.
        at += value.size();
    }
    return text;
}

static std::wstring NQ_DebugRt_Now() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t text[40];
    swprintf(text, 40, L"%04d-%02d-%02d %02d:%02d:%02d.%03d", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
             now.wSecond, now.wMilliseconds);
    return text;
}

static long long NQ_DebugRt_Ticks() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

static double NQ_DebugRt_Microseconds(long long ticks) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    // Converts to double before multiplying, so a large tick count cannot overflow an integer.
    // With a frequency of 10,000,000 per second, 25,000 ticks give 2,500 microseconds.
    return (double)ticks * 1000000.0 / (double)frequency.QuadPart;
}

void NQ_Debug_Log(const std::wstring& content, intptr_t level = 0) {
    // Clamping keeps the level a valid index into the six level names: -3 is logged as 0 and 9 as
    // 5.
    if (level < 0)
        level = 0;
    if (level > 5)
        level = 5;
    // Held until the line is written, so lines from different threads cannot mix in the file and
    // the handle cannot be closed halfway through.
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DebugLock);
    if (level < g_NQ_DebugLevel)
        return;
    std::wstring line = NQ_DebugRt_Replace(g_NQ_DebugFormat, L"{\x65f6\x95f4}", NQ_DebugRt_Now());
    line = NQ_DebugRt_Replace(line, L"{\x7ea7\x522b}", kNQ_DebugLevelNames[level]);
    // The message goes in last, so text in it that looks like the time or level token is logged as
    // it stands.
    line = NQ_DebugRt_Replace(line, L"{\x5185\x5bb9}", content) + L"\r\n";
    OutputDebugStringW(line.c_str());
    if (g_NQ_DebugLogFile == INVALID_HANDLE_VALUE)
        return;
    // The first call only measures the UTF-8 size, the second fills the buffer. Passing the length
    // explicitly keeps a terminating null out of the file.
    const int length = WideCharToMultiByte(CP_UTF8, 0, line.data(), (int)line.size(), NULL, 0, NULL, NULL);
    if (length <= 0)
        return;
    std::string bytes((size_t)length, '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.data(), (int)line.size(), &bytes[0], length, NULL, NULL);
    DWORD written = 0;
    WriteFile(g_NQ_DebugLogFile, bytes.data(), (DWORD)bytes.size(), &written, NULL);
}

void NQ_Debug_Trace(const std::wstring& content) { NQ_Debug_Log(content, 0); }
void NQ_Debug_Debug(const std::wstring& content) { NQ_Debug_Log(content, 1); }
void NQ_Debug_Info(const std::wstring& content) { NQ_Debug_Log(content, 2); }
void NQ_Debug_Warning(const std::wstring& content) { NQ_Debug_Log(content, 3); }
void NQ_Debug_Error(const std::wstring& content) { NQ_Debug_Log(content, 4); }
void NQ_Debug_Fatal(const std::wstring& content) { NQ_Debug_Log(content, 5); }

void NQ_Debug_SetLevel(intptr_t level) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DebugLock);
    // Messages below this level are dropped. Because message levels are clamped to 5, a threshold
    // of 6 or more silences even fatal ones, while 0 or less lets everything through.
    g_NQ_DebugLevel = (int)level;
}

void NQ_Debug_CloseLogFile() {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DebugLock);
    if (g_NQ_DebugLogFile != INVALID_HANDLE_VALUE)
        CloseHandle(g_NQ_DebugLogFile);
    // Resetting the handle makes a second close harmless and tells NQ_Debug_Log to write to the
    // debugger only.
    g_NQ_DebugLogFile = INVALID_HANDLE_VALUE;
}

// Appends to the file; each line is flushed as written, so a crash keeps what came before.
bool NQ_Debug_SetLogFile(const std::wstring& path) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DebugLock);
    // The old file is closed before the new one is opened, so if opening fails, file logging stays
    // off rather than going on in the old file.
    NQ_Debug_CloseLogFile();
    // Append-only access puts each write at the current end of the file, and the sharing flags let
    // other programs read or write the log while it is open.
    g_NQ_DebugLogFile = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, NULL);
    return g_NQ_DebugLogFile != INVALID_HANDLE_VALUE;
}

void NQ_Debug_SetFormat(const std::wstring& format) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DebugLock);
    g_NQ_DebugFormat = format;
}

// ---- Assertions

// 0 log only, 1 message box, 2 break into a debugger (log when none is attached), 3 end the program.
static void NQ_DebugRt_AssertFailed(const std::wstring& what, const std::wstring& message) {
    std::wstring text = L"\x65ad\x8a00\x5931\x8d25: " + what; // 断言失败
    if (!message.empty())
        text += L" - " + message;
    // Logged before the mode is acted on, so the failure is recorded even if the process ends
    // next. As an error line, it is still dropped when the threshold is above 4.
    NQ_Debug_Log(text, 4);
    switch (g_NQ_DebugAssertMode) {
    case 1:
        MessageBoxW(NULL, text.c_str(), L"\x65ad\x8a00\x5931\x8d25", MB_OK | MB_ICONERROR);
        break;
    case 2:
        // DebugBreak without a debugger raises an exception that would normally end the process,
        // so the check turns this mode into log only.
        if (IsDebuggerPresent())
            DebugBreak();
        break;
    case 3:
        ExitProcess(3);
    default:
        break;
    }
}

void NQ_Debug_Assert(bool condition, const std::wstring& message = L"") {
    if (!condition)
        NQ_DebugRt_AssertFailed(L"\x6761\x4ef6\x4e0d\x6210\x7acb", message); // 条件不成立
}

void NQ_Debug_AssertEqual(intptr_t actual, intptr_t expected, const std::wstring& message = L"") {
    if (actual != expected)
        NQ_DebugRt_AssertFailed(std::to_wstring((long long)actual) + L" != " + std::to_wstring((long long)expected), message);
}

void NQ_Debug_AssertEqualText(const std::wstring& actual, const std::wstring& expected, const std::wstring& message = L"") {
    // The quotes in the message make empty strings and stray spaces visible.
    if (actual != expected)
        NQ_DebugRt_AssertFailed(L"\"" + actual + L"\" != \"" + expected + L"\"", message);
}

void NQ_Debug_AssertNotEmpty(const std::wstring& value, const std::wstring& message = L"") {
    if (value.empty())
        NQ_DebugRt_AssertFailed(L"\x6587\x672c\x4e3a\x7a7a", message); // 文本为空
}

void NQ_Debug_AssertRange(intptr_t value, intptr_t minimum, intptr_t maximum, const std::wstring& message = L"") {
    // Both bounds are inclusive: with 1 to 5, the values 1 and 5 pass while 0 and 6 fail. If the
    // minimum exceeds the maximum, every value fails.
    if (value < minimum || value > maximum)
        NQ_DebugRt_AssertFailed(std::to_wstring((long long)value) + L" \x4e0d\x5728 [" + std::to_wstring((long long)minimum)
                                    + L", " + std::to_wstring((long long)maximum) + L"]", // 不在
                                message);
}

void NQ_Debug_SetAssertMode(intptr_t mode) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DebugLock);
    g_NQ_DebugAssertMode = (int)mode;
}

// ---- Timers

void NQ_Debug_StartTimer(const std::wstring& name) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DebugLock);
    LARGE_INTEGER now;
    now.QuadPart = NQ_DebugRt_Ticks();
    // Starting a name that is already running restarts it from now.
    g_NQ_DebugTimers[name] = now;
}

// Milliseconds since the timer started; -1 for a name that was never started.
intptr_t NQ_Debug_GetTimerElapsed(const std::wstring& name) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DebugLock);
    const auto found = g_NQ_DebugTimers.find(name);
    if (found == g_NQ_DebugTimers.end())
        return -1;
    // The cast drops the fraction, so 1,999 microseconds are reported as 1 ms, and 0 is a valid
    // result for a short interval.
    return (intptr_t)(NQ_DebugRt_Microseconds(NQ_DebugRt_Ticks() - found->second.QuadPart) / 1000.0);
}

intptr_t NQ_Debug_StopTimer(const std::wstring& name) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DebugLock);
    // The lock taken above spans both lookup and erase, so no other thread can restart or stop
    // this timer in between.
    const intptr_t elapsed = NQ_Debug_GetTimerElapsed(name);
    if (elapsed < 0)
        return -1;
    g_NQ_DebugTimers.erase(name);
    NQ_Debug_Log(L"\x8ba1\x65f6 " + name + L": " + std::to_wstring((long long)elapsed) + L" ms", 2); // 计时
    return elapsed;
}

intptr_t NQ_Debug_HighResStart() {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DebugLock);
    const intptr_t handle = g_NQ_DebugNextHandle++;
    LARGE_INTEGER now;
    // Read after the lock is obtained, so time spent waiting for it is not counted;
    // NQ_Debug_HighResStop reads the counter before locking for the same reason.
    now.QuadPart = NQ_DebugRt_Ticks();
    g_NQ_DebugHighResTimers[handle] = now;
    return handle;
}

// Microseconds since the start; -1 for an unknown or already stopped handle.
double NQ_Debug_HighResStop(intptr_t handle) {
    const long long now = NQ_DebugRt_Ticks();
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DebugLock);
    const auto found = g_NQ_DebugHighResTimers.find(handle);
    if (found == g_NQ_DebugHighResTimers.end())
        return -1.0;
    const double elapsed = NQ_DebugRt_Microseconds(now - found->second.QuadPart);
    g_NQ_DebugHighResTimers.erase(found);
    return elapsed;
}

// ---- Memory

static PROCESS_MEMORY_COUNTERS NQ_DebugRt_Memory() {
    PROCESS_MEMORY_COUNTERS counters;
    // Zeroing first means a failed query yields figures of 0 rather than stack garbage.
    ZeroMemory(&counters, sizeof(counters));
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return counters;
}

intptr_t NQ_Debug_MemoryUsage() { return (intptr_t)NQ_DebugRt_Memory().WorkingSetSize; }
intptr_t NQ_Debug_PeakMemoryUsage() { return (intptr_t)NQ_DebugRt_Memory().PeakWorkingSetSize; }

intptr_t NQ_Debug_MemorySnapshot() {
    const long long usage = (long long)NQ_DebugRt_Memory().WorkingSetSize;
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DebugLock);
    const intptr_t handle = g_NQ_DebugNextHandle++;
    // Entries stay after a comparison, so one baseline can be compared with many later snapshots.
    g_NQ_DebugSnapshots[handle] = usage;
    return handle;
}

// The bytes the second snapshot holds more than the first; 0, with an error line in the log,
// when either is unknown.
intptr_t NQ_Debug_CompareSnapshot(intptr_t first, intptr_t second) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DebugLock);
    const auto a = g_NQ_DebugSnapshots.find(first);
    const auto b = g_NQ_DebugSnapshots.find(second);
    if (a == g_NQ_DebugSnapshots.end() || b == g_NQ_DebugSnapshots.end()) {
        NQ_Debug_Log(L"\x5185\x5b58\x5feb\x7167\x4e0d\x5b58\x5728", 4); // 内存快照不存在
        return 0;
    }
    // Negative when memory use fell: 5,000,000 bytes followed by 4,200,000 gives -800,000.
    const long long growth = b->second - a->second;
    NQ_Debug_Log(L"\x5185\x5b58\x53d8\x5316: " + std::to_wstring(growth) + L" bytes", 2); // 内存变化
    return (intptr_t)growth;
}

// ---- Debugger and process

void NQ_Debug_OutputDebugString(const std::wstring& content) { OutputDebugStringW(content.c_str()); }

intptr_t NQ_Debug_MessageBox(const std::wstring& content, const std::wstring& title = L"\x8c03\x8bd5") {
    return MessageBoxW(NULL, content.c_str(), title.c_str(), MB_OK | MB_ICONINFORMATION);
}

void NQ_Debug_Watch(const std::wstring& name, const NQ_Any& value) { NQ_Debug_Log(name + L" = " + value.toStr(), 1); }

// One line per frame: the function name when symbols are present, else the address.
std::wstring NQ_Debug_StackTrace() {
    void* frames[62];
    // Skips one frame, this function's own, so the trace starts at the caller. At most 62 frames
    // are returned.
    const USHORT count = CaptureStackBackTrace(1, 62, frames, NULL);
    // DbgHelp functions are not thread-safe, so symbol setup and lookups here run under the lock.
    std::lock_guard<std::recursive_mutex> lock(g_NQ_DebugLock);
    HANDLE process = GetCurrentProcess();
    static bool symbolsReady = false;
    // Set up once per process. A failed attempt leaves the flag false, so the next call tries
    // again and this one prints addresses.
    if (!symbolsReady)
        symbolsReady = SymInitialize(process, NULL, TRUE) != FALSE;
    std::wstring text;
    for (USHORT i = 0; i < count; ++i) {
        // SYMBOL_INFO ends in a variable-length name, so the extra bytes provide room for it.
        // MaxNameLen must stay within that room.
        char buffer[sizeof(SYMBOL_INFO) + 256];
        SYMBOL_INFO* symbol = (SYMBOL_INFO*)buffer;
        ZeroMemory(buffer, sizeof(buffer));
        symbol->SizeOfStruct = sizeof(SYMBOL_INFO);
        symbol->MaxNameLen = 255;
        wchar_t line[400];
        DWORD64 displacement = 0;
        if (symbolsReady && SymFromAddr(process, (DWORD64)(uintptr_t)frames[i], &displacement, symbol))
            swprintf(line, 400, L"#%u %hs + 0x%llx\n", (unsigned)i, symbol->Name, (unsigned long long)displacement);
        else
            swprintf(line, 400, L"#%u 0x%p\n", (unsigned)i, frames[i]);
        text += line;
    }
    return text;
}

std::wstring NQ_Debug_SystemInfo() {
    // The native variant reports the machine's real architecture even to a 32-bit process running
    // on 64-bit Windows.
    SYSTEM_INFO system;
    GetNativeSystemInfo(&system);
    MEMORYSTATUSEX memory;
    memory.dwLength = sizeof(memory);
    GlobalMemoryStatusEx(&memory);
    // GetVersionEx reports the compatibility version; the kernel's own numbers are the real ones.
    typedef LONG(WINAPI * RtlGetVersionFunction)(OSVERSIONINFOW*);
    OSVERSIONINFOW version;
    // If RtlGetVersion cannot be found, the version prints as 0.0.0.
    ZeroMemory(&version, sizeof(version));
    version.dwOSVersionInfoSize = sizeof(version);
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    RtlGetVersionFunction getVersion =
        ntdll ? (RtlGetVersionFunction)(void*)GetProcAddress(ntdll, "RtlGetVersion") : NULL;
    if (getVersion)
        getVersion(&version);
    const wchar_t* architecture = system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64   ? L"x64"
                                  : system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_INTEL ? L"x86"
                                  : system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_ARM64 ? L"ARM64"
                                                                                                  : L"?";
    wchar_t text[400];
    // 系统版本 / 处理器 / 核心数 / 物理内存 / 可用内存
    swprintf(text, 400,
             L"\x7cfb\x7edf\x7248\x672c: Windows %lu.%lu.%lu\n\x5904\x7406\x5668: %ls\n\x6838\x5fc3\x6570: %lu\n"
             L"\x7269\x7406\x5185\x5b58: %llu MB\n\x53ef\x7528\x5185\x5b58: %llu MB\n",
             version.dwMajorVersion, version.dwMinorVersion, version.dwBuildNumber, architecture,
             system.dwNumberOfProcessors, (unsigned long long)(memory.ullTotalPhys / (1024 * 1024)),
             (unsigned long long)(memory.ullAvailPhys / (1024 * 1024)));
    return text;
}

void NQ_Debug_EnterFunction(const std::wstring& name) {
    ++g_NQ_DebugCallDepth;
    // The depth is raised first but the indent uses the old value: the outermost call gets no
    // spaces, the one inside it two.
    NQ_Debug_Log(std::wstring((size_t)(g_NQ_DebugCallDepth - 1) * 2, L' ') + L"\x8fdb\x5165 " + name, 0); // 进入
}

void NQ_Debug_LeaveFunction(const std::wstring& name) {
    // Ignores an unmatched leave; a negative depth would turn into an enormous space count in the
    // cast below. Lowering the depth before logging lines the text up with its matching enter
    // line.
    if (g_NQ_DebugCallDepth > 0)
        --g_NQ_DebugCallDepth;
    NQ_Debug_Log(std::wstring((size_t)g_NQ_DebugCallDepth * 2, L' ') + L"\x79bb\x5f00 " + name, 0); // 离开
}

intptr_t NQ_Debug_GetCallDepth() { return g_NQ_DebugCallDepth; }

bool NQ_Debug_IsDebuggerPresent() { return IsDebuggerPresent() != FALSE; }

void NQ_Debug_ConditionalBreak(bool condition) {
    if (condition && IsDebuggerPresent())
        DebugBreak();
}

void NQ_Debug_Break() {
    if (IsDebuggerPresent())
        DebugBreak();
}

// "错误代码 N: the system's text for it".
std::wstring NQ_Debug_GetLastError() {
    // Must come first, since later calls here may overwrite the thread's error code.
    const DWORD code = GetLastError();
    wchar_t* message = NULL;
    // The system allocates the buffer and stores its address in message, which is why a pointer to
    // the pointer is passed. Ignoring inserts matters because some system texts contain %1 markers
    // and no arguments are supplied. If no text is found, message stays null and the result ends
    // after the colon.
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, code, 0,
                   (LPWSTR)&message, 0, NULL);
    std::wstring text = L"\x9519\x8bef\x4ee3\x7801 " + std::to_wstring((unsigned long)code) + L": ";
    if (message) {
        std::wstring description = message;
        // System messages usually end in a line break, which would split a log line.
        while (!description.empty() && (description.back() == L'\n' || description.back() == L'\r' || description.back() == L' '))
            description.pop_back();
        text += description;
        LocalFree(message);
    }
    // Puts the code back, so the caller can still read the same error afterwards.
    SetLastError(code);
    return text;
}
