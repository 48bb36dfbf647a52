// File, directory and path commands. Paths are wide text throughout; files opened by 打开文件
// are keys into a table of streams, so an unknown or closed number is an error result.
#include <windows.h>
#include <shlobj.h>
#include <io.h>
#include <fcntl.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>
#pragma comment(lib, "shell32.lib")

#ifndef NQ_ENCODING_FUNCS_DEFINED
#define NQ_ENCODING_FUNCS_DEFINED
// Text conversions between wide text and the bytes of a code page; the file, http and network
// runtimes each carry them, and the first one in the program defines them.
inline std::wstring NQ_BytesToWide(const std::string& bytes, UINT codePage) {
    if (bytes.empty())
        return std::wstring();
    // The first call only measures: with no output buffer it returns the number of UTF-16 units
    // needed. The second call must get the same page, flags and input, or the buffer sized here
    // would not fit. Passing the byte count instead of -1 means embedded zero bytes are converted
    // too and no terminator is counted.
    const int length = MultiByteToWideChar(codePage, 0, bytes.data(), (int)bytes.size(), NULL, 0);
    // An unknown code page makes the measuring call return 0, so the caller gets empty text and no
    // separate error.
    if (length <= 0)
        return std::wstring();
    std::wstring text((size_t)length, L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), (int)bytes.size(), &text[0], length);
    return text;
}
// The reverse of NQ_BytesToWide, with the same two steps of measuring and then filling. With flags
// 0 and no default character given, a character the code page lacks is replaced and does not make
// the call fail.
inline std::string NQ_WideToBytes(const std::wstring& text, UINT codePage) {
    if (text.empty())
        return std::string();
    const int length = WideCharToMultiByte(codePage, 0, text.data(), (int)text.size(), NULL, 0, NULL, NULL);
    if (length <= 0)
        return std::string();
    std::string bytes((size_t)length, '\0');
    WideCharToMultiByte(codePage, 0, text.data(), (int)text.size(), &bytes[0], length, NULL, NULL);
    return bytes;
}
inline std::wstring NQ_Utf8ToWide(const std::string& bytes) { return NQ_BytesToWide(bytes, CP_UTF8); }
inline std::string NQ_WideToUtf8(const std::wstring& text) { return NQ_WideToBytes(text, CP_UTF8); }
inline std::wstring NQ_GbkToWide(const std::string& bytes) { return NQ_BytesToWide(bytes, 936); }
inline std::string NQ_WideToGbk(const std::wstring& text) { return NQ_WideToBytes(text, 936); }
#endif

// ---- Whole files

static bool NQ_FileRt_ReadAll(const std::wstring& path, std::string* bytes) {
    // Sharing both read and write lets a file be read while another program still has it open for
    // writing, such as a growing log.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    // The size limit keeps the count within the DWORD of ReadFile and the int that the text
    // conversions take; a larger file counts as a failed read.
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart < 0x7FFFFFFF;
    if (ok) {
        bytes->assign((size_t)size.QuadPart, '\0');
        DWORD read = 0;
        // An empty file succeeds without a ReadFile call. Otherwise a short read is a failure even
        // if ReadFile itself succeeds, so callers get the whole file or a false result.
        ok = bytes->empty() || (ReadFile(file, &(*bytes)[0], (DWORD)bytes->size(), &read, NULL) && read == bytes->size());
    }
    CloseHandle(file);
    return ok;
}

// Both modes create a missing file, even when there are no bytes to write. Without append, an
// existing file is emptied on opening, so its old content is gone even if the write then fails.
static bool NQ_FileRt_WriteAll(const std::wstring& path, const std::string& bytes, bool append) {
    // FILE_APPEND_DATA without general write access makes the system put the bytes at the end of
    // the file, so no seek is needed. FILE_SHARE_READ lets others read meanwhile but refuses a
    // second writer.
    HANDLE file = CreateFileW(path.c_str(), append ? FILE_APPEND_DATA : GENERIC_WRITE, FILE_SHARE_READ, NULL,
                              append ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = bytes.empty() || (WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, NULL) && written == bytes.size());
    CloseHandle(file);
    return ok;
}

// The encoding names the commands accept, upper-cased: UTF-8, GBK (GB2312, ANSI) and UTF-16.
enum NQ_FileRt_Encoding { NQ_FileRt_Auto, NQ_FileRt_Utf8, NQ_FileRt_Gbk, NQ_FileRt_Utf16 };

// Dashes, underscores and blanks are dropped before comparing, so "utf-8", "UTF_8" and "Utf 8" all
// become "UTF8". An empty or unknown name gives NQ_FileRt_Auto, which means detection when reading
// and UTF-8 when writing.
static NQ_FileRt_Encoding NQ_FileRt_EncodingOf(const std::wstring& name) {
    std::wstring upper;
    for (wchar_t c : name) {
        if (c != L'-' && c != L'_' && c != L' ')
            upper += (wchar_t)towupper(c);
    }
    if (upper == L"UTF8")
        return NQ_FileRt_Utf8;
    if (upper == L"GBK" || upper == L"GB2312" || upper == L"ANSI" || upper == L"GB18030")
        return NQ_FileRt_Gbk;
    if (upper == L"UTF16" || upper == L"UTF16LE" || upper == L"UNICODE")
        return NQ_FileRt_Utf16;
    return NQ_FileRt_Auto;
}

static bool NQ_FileRt_IsUtf8(const std::string& bytes) {
    // The strict flag makes the conversion fail on the first malformed sequence instead of
    // replacing it. Empty input needs its own test because the call returns 0 for zero bytes,
    // which looks the same as a failure.
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), (int)bytes.size(), NULL, 0) > 0 || bytes.empty();
}

// Picks the encoding in order of certainty: a UTF-8 mark wins over any name given, a UTF-16 mark
// wins over every name but the GBK ones, then the name counts, and only without a usable name is
// the content examined.
static std::wstring NQ_FileRt_Decode(const std::string& bytes, const std::wstring& encoding) {
    NQ_FileRt_Encoding kind = NQ_FileRt_EncodingOf(encoding);
    const bool utf8Mark = bytes.size() >= 3 && (unsigned char)bytes[0] == 0xEF && (unsigned char)bytes[1] == 0xBB
                          && (unsigned char)bytes[2] == 0xBF;
    const bool utf16Mark = bytes.size() >= 2 && (unsigned char)bytes[0] == 0xFF && (unsigned char)bytes[1] == 0xFE;
    if (utf8Mark)
        return NQ_Utf8ToWide(bytes.substr(3));
    // Under a GBK name the bytes FF FE are left as ordinary content; with UTF-8 or no name they
    // switch the decoding to UTF-16.
    if (utf16Mark && kind != NQ_FileRt_Gbk)
        kind = NQ_FileRt_Utf16;
    // UTF-8 is tried first because GBK text with Chinese characters rarely forms valid UTF-8,
    // while GBK decoding would accept most UTF-8 bytes and give wrong characters. Pure ASCII
    // passes as UTF-8 and reads the same either way.
    if (kind == NQ_FileRt_Auto)
        kind = NQ_FileRt_IsUtf8(bytes) ? NQ_FileRt_Utf8 : NQ_FileRt_Gbk;
    if (kind == NQ_FileRt_Gbk)
        return NQ_GbkToWide(bytes);
    if (kind == NQ_FileRt_Utf16) {
        const size_t start = utf16Mark ? 2 : 0;
        // wchar_t is two bytes on Windows in little-endian order, so the bytes can be taken as
        // they are. The division drops an odd last byte: 7 bytes with a mark give (7 - 2) / 2 = 2
        // units.
        return std::wstring((const wchar_t*)(bytes.data() + start), (bytes.size() - start) / 2);
    }
    return NQ_Utf8ToWide(bytes);
}

static std::string NQ_FileRt_Encode(const std::wstring& text, const std::wstring& encoding) {
    switch (NQ_FileRt_EncodingOf(encoding)) {
    case NQ_FileRt_Gbk:
        return NQ_WideToGbk(text);
    case NQ_FileRt_Utf16:
        // The units are written in memory order, little-endian, with no byte order mark in front.
        // Reading such a file back therefore needs the UTF-16 name, since detection relies on the
        // mark.
        return std::string((const char*)text.data(), text.size() * sizeof(wchar_t));
    default:
        return NQ_WideToUtf8(text);
    }
}

// A file that cannot be read and an empty file both give empty text; NQ_File_Exists or
// NQ_File_GetSize can tell them apart.
std::wstring NQ_File_ReadText(const std::wstring& path, const std::wstring& encoding = L"") {
    std::string bytes;
    if (!NQ_FileRt_ReadAll(path, &bytes))
        return std::wstring();
    return NQ_FileRt_Decode(bytes, encoding);
}

// Splits at line feeds and strips one carriage return before each, so "a\r\n\r\nb\n" gives "a", ""
// and "b". A final line break adds no empty line. The default name is UTF-8, so without an
// argument there is no fallback to GBK as in NQ_File_ReadText.
std::vector<NQ_Any> NQ_File_ReadLines(const std::wstring& path, const std::wstring& encoding = L"UTF-8") {
    std::vector<NQ_Any> lines;
    const std::wstring text = NQ_File_ReadText(path, encoding);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        lines.push_back(NQ_Any(line));
        // When no line feed was left, end is text.size(), so start moves one past it and the loop
        // ends.
        start = end + 1;
    }
    return lines;
}

std::vector<uint8_t> NQ_File_ReadBytes(const std::wstring& path) {
    std::string bytes;
    if (!NQ_FileRt_ReadAll(path, &bytes))
        return std::vector<uint8_t>();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

bool NQ_File_WriteText(const std::wstring& path, const std::wstring& content, const std::wstring& encoding = L"UTF-8") {
    return NQ_FileRt_WriteAll(path, NQ_FileRt_Encode(content, encoding), false);
}

bool NQ_File_AppendText(const std::wstring& path, const std::wstring& content, const std::wstring& encoding = L"UTF-8") {
    return NQ_FileRt_WriteAll(path, NQ_FileRt_Encode(content, encoding), true);
}

bool NQ_File_WriteBytes(const std::wstring& path, const std::vector<uint8_t>& data) {
    return NQ_FileRt_WriteAll(path, std::string(data.begin(), data.end()), false);
}
bool NQ_File_WriteBytes(const std::wstring& path, const NQ_ByteArray& data) { return NQ_File_WriteBytes(path, data.data); }

// ---- Files

bool NQ_File_Exists(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A directory has attributes too, so it must be excluded here; NQ_Dir_Exists is the
    // counterpart that demands the directory bit.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool NQ_File_Delete(const std::wstring& path) { return DeleteFileW(path.c_str()) != FALSE; }

bool NQ_File_Copy(const std::wstring& source, const std::wstring& target, bool overwrite = true) {
    // The flag is inverted because the last argument of CopyFileW means "fail if the target
    // exists".
    return CopyFileW(source.c_str(), target.c_str(), overwrite ? FALSE : TRUE) != FALSE;
}

bool NQ_File_Move(const std::wstring& source, const std::wstring& target) {
    // Without a replace flag the move fails when the target exists. MOVEFILE_COPY_ALLOWED lets a
    // file go to another volume by copying and deleting, and MOVEFILE_WRITE_THROUGH delays the
    // return until the move has reached the disk.
    return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH) != FALSE;
}

// Gives -1 for a missing path and for a directory, so 0 always means an empty file.
intptr_t NQ_File_GetSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return -1;
    // The high half is widened before the shift, because shifting a 32-bit value by 32 places is
    // undefined.
    return (intptr_t)(((unsigned long long)data.nFileSizeHigh << 32) | data.nFileSizeLow);
}

// "YYYY-MM-DD HH:MM:SS" in local time; type 0 creation, 1 last write, 2 last access.
std::wstring NQ_File_GetTime(const std::wstring& path, intptr_t type = 1) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return std::wstring();
    // Any type other than 0 and 2 falls through to the last write time.
    const FILETIME& time = type == 0 ? data.ftCreationTime : type == 2 ? data.ftLastAccessTime : data.ftLastWriteTime;
    FILETIME local;
    SYSTEMTIME parts;
    if (!FileTimeToLocalFileTime(&time, &local) || !FileTimeToSystemTime(&local, &parts))
        return std::wstring();
    wchar_t text[32];
    swprintf(text, 32, L"%04d-%02d-%02d %02d:%02d:%02d", parts.wYear, parts.wMonth, parts.wDay, parts.wHour, parts.wMinute,
             parts.wSecond);
    return text;
}

intptr_t NQ_File_GetAttributes(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes == INVALID_FILE_ATTRIBUTES ? -1 : (intptr_t)attributes;
}

bool NQ_File_SetAttributes(const std::wstring& path, intptr_t attributes) {
    // Windows expresses "no attributes" as FILE_ATTRIBUTE_NORMAL, so 0 is turned into that value.
    return SetFileAttributesW(path.c_str(), attributes == 0 ? FILE_ATTRIBUTE_NORMAL : (DWORD)attributes) != FALSE;
}

// ---- Paths

static size_t NQ_FileRt_NameStart(const std::wstring& path) {
    const size_t separator = path.find_last_of(L"\\/:");
    return separator == std::wstring::npos ? 0 : separator + 1;
}

std::wstring NQ_Path_GetExtension(const std::wstring& path) {
    const size_t start = NQ_FileRt_NameStart(path);
    const size_t dot = path.rfind(L'.');
    // A dot before the name belongs to a folder: in "C:\v1.2\readme" the dot is at 5 and the name
    // starts at 8, so there is no extension. The result includes the dot.
    return dot == std::wstring::npos || dot < start ? std::wstring() : path.substr(dot);
}

std::wstring NQ_Path_GetFileName(const std::wstring& path, bool withExtension = true) {
    std::wstring name = path.substr(NQ_FileRt_NameStart(path));
    if (!withExtension) {
        const size_t dot = name.rfind(L'.');
        // Only the last extension goes, so "a.tar.gz" becomes "a.tar". A dot in first place does
        // not count, which keeps a name like ".profile" from becoming empty.
        if (dot != std::wstring::npos && dot > 0)
            name.erase(dot);
    }
    return name;
}

std::wstring NQ_Path_GetDirectory(const std::wstring& path) {
    const size_t start = NQ_FileRt_NameStart(path);
    if (start == 0)
        return std::wstring();
    std::wstring directory = path.substr(0, start);
    // "C:\" keeps its separator: without it the text names the current folder of drive C.
    if (directory.size() > 1 && (directory.back() == L'\\' || directory.back() == L'/')
        && !(directory.size() == 3 && directory[1] == L':'))
        directory.pop_back();
    return directory;
}

// Joins with exactly one separator when at most one stands on each side of the joint: "a\" and
// "\b" give "a\b", and so do "a" and "b". An empty part returns the other one unchanged, with no
// separator added.
std::wstring NQ_Path_Combine(const std::wstring& directory, const std::wstring& name) {
    if (directory.empty())
        return name;
    if (name.empty())
        return directory;
    const bool endsWithSeparator = directory.back() == L'\\' || directory.back() == L'/';
    const bool startsWithSeparator = name.front() == L'\\' || name.front() == L'/';
    if (endsWithSeparator && startsWithSeparator)
        return directory + name.substr(1);
    if (endsWithSeparator || startsWithSeparator)
        return directory + name;
    return directory + L"\\" + name;
}

std::wstring NQ_Path_GetAppPath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(NULL, &buffer[0], (DWORD)buffer.size());
        if (length == 0)
            return std::wstring();
        // A path that does not fit is cut and the buffer size is returned, so only a smaller
        // length proves the path is complete. Otherwise the buffer doubles, from 260 to 520 and so
        // on, and the call is repeated.
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::wstring NQ_Path_GetAppDir() { return NQ_Path_GetDirectory(NQ_Path_GetAppPath()); }

std::wstring NQ_Path_GetTempDir() {
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    std::wstring directory(buffer, length);
    // GetTempPathW ends its result with a backslash, which is removed to match
    // NQ_Path_GetDirectory. The size test keeps a bare root such as "C:\" whole.
    if (directory.size() > 3 && (directory.back() == L'\\' || directory.back() == L'/'))
        directory.pop_back();
    return directory;
}

std::wstring NQ_Path_GetSpecialFolder(intptr_t csidl) {
    wchar_t buffer[MAX_PATH];
    if (FAILED(SHGetFolderPathW(NULL, (int)csidl, NULL, SHGFP_TYPE_CURRENT, buffer)))
        return std::wstring();
    return buffer;
}

std::wstring NQ_Path_GetDesktopDir() { return NQ_Path_GetSpecialFolder(CSIDL_DESKTOPDIRECTORY); }
std::wstring NQ_Path_GetDocumentsDir() { return NQ_Path_GetSpecialFolder(CSIDL_PERSONAL); }

std::wstring NQ_Path_GetAbsolute(const std::wstring& path) {
    // With no buffer the call returns the size including the terminating zero; the second call
    // returns the length without it, so the resize cuts that zero off. The path need not exist.
    const DWORD length = GetFullPathNameW(path.c_str(), 0, NULL, NULL);
    if (length == 0)
        return std::wstring();
    std::wstring buffer((size_t)length, L'\0');
    const DWORD written = GetFullPathNameW(path.c_str(), length, &buffer[0], NULL);
    buffer.resize(written);
    return buffer;
}

// Accepts a drive with a separator, such as "C:\a", and a double separator, such as
// "\\server\share". "C:a" and "\a" are not absolute, since they still depend on the current folder
// or the current drive.
bool NQ_Path_IsAbsolute(const std::wstring& path) {
    if (path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/'))
        return true;
    return path.size() >= 2 && (path[0] == L'\\' || path[0] == L'/') && (path[1] == L'\\' || path[1] == L'/');
}

// ---- Directories

bool NQ_Dir_Exists(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Creates missing parents first by calling itself on the directory part, and stops at the first
// one that fails. A directory that already exists counts as success.
bool NQ_Dir_Create(const std::wstring& path) {
    if (path.empty())
        return false;
    if (NQ_Dir_Exists(path))
        return true;
    const std::wstring parent = NQ_Path_GetDirectory(path);
    // A root such as "C:\" is its own directory part, so without the comparison with path a
    // missing drive would recurse without end.
    if (!parent.empty() && parent != path && !NQ_Dir_Exists(parent) && !NQ_Dir_Create(parent))
        return false;
    // The second test covers a directory that came into being meanwhile. That happens with a
    // trailing separator: for "a\b\" the parent is "a\b", which the recursion has just created.
    return CreateDirectoryW(path.c_str(), NULL) != FALSE || NQ_Dir_Exists(path);
}

// Without withContents only an empty directory can be removed. With it, results for single entries
// are not checked: anything that could not be deleted makes the final RemoveDirectoryW fail, and
// that gives the result.
bool NQ_Dir_Delete(const std::wstring& path, bool withContents = false) {
    if (withContents) {
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW(NQ_Path_Combine(path, L"*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = found.cFileName;
                // Every listing of a subfolder holds these two entries; following them would lead
                // back into this folder or out into its parent.
                if (name == L"." || name == L"..")
                    continue;
                const std::wstring child = NQ_Path_Combine(path, name);
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    NQ_Dir_Delete(child, true);
                } else {
                    // DeleteFileW refuses a read-only file, so the attributes are reset first.
                    SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                    DeleteFileW(child.c_str());
                }
            } while (FindNextFileW(search, &found));
            // The search handle must be closed before the folder is removed, because an open one
            // keeps the directory in use.
            FindClose(search);
        }
    }
    return RemoveDirectoryW(path.c_str()) != FALSE;
}

// Names in the order the file system gives them, sorted so that results do not depend on it.
static void NQ_FileRt_Enumerate(const std::wstring& directory, const std::wstring& prefix, const std::wstring& pattern,
                                bool recursive, bool directories, std::vector<std::wstring>* names) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(NQ_Path_Combine(directory, pattern).c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            const bool isDirectory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            if (name != L"." && name != L".." && isDirectory == directories)
                names->push_back(prefix + name);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    // A failed search does not end the method, since a folder without a match can still have
    // subfolders with some.
    if (!recursive)
        return;
    std::vector<std::wstring> children;
    // Subfolders are listed separately with "*", because the caller's pattern, such as "*.txt",
    // would hide most of them. The prefix carries the path below the starting folder, so a match
    // in "sub" is reported as "sub\a.txt".
    NQ_FileRt_Enumerate(directory, std::wstring(), L"*", false, true, &children);
    for (const std::wstring& child : children)
        NQ_FileRt_Enumerate(NQ_Path_Combine(directory, child), prefix + child + L"\\", pattern, true, directories, names);
}

static std::vector<NQ_Any> NQ_FileRt_SortedArray(std::vector<std::wstring> names) {
    // Orders by character code, not by language rules, so "B.txt" comes before "a.txt".
    std::sort(names.begin(), names.end());
    std::vector<NQ_Any> result;
    for (const std::wstring& name : names)
        result.push_back(NQ_Any(name));
    return result;
}

std::vector<NQ_Any> NQ_Dir_EnumFiles(const std::wstring& path, const std::wstring& pattern = L"*.*", bool recursive = false) {
    std::vector<std::wstring> names;
    // An empty pattern is treated as "*". The default "*.*" also matches names without a dot on
    // Windows.
    NQ_FileRt_Enumerate(path, std::wstring(), pattern.empty() ? L"*" : pattern, recursive, false, &names);
    return NQ_FileRt_SortedArray(names);
}

std::vector<NQ_Any> NQ_Dir_EnumDirs(const std::wstring& path) {
    std::vector<std::wstring> names;
    NQ_FileRt_Enumerate(path, std::wstring(), L"*", false, true, &names);
    return NQ_FileRt_SortedArray(names);
}

std::wstring NQ_Dir_GetCurrent() {
    const DWORD length = GetCurrentDirectoryW(0, NULL);
    if (length == 0)
        return std::wstring();
    std::wstring buffer((size_t)length, L'\0');
    buffer.resize(GetCurrentDirectoryW(length, &buffer[0]));
    return buffer;
}

// The current folder belongs to the whole process, so this changes how relative paths resolve on
// all threads.
bool NQ_Dir_SetCurrent(const std::wstring& path) { return SetCurrentDirectoryW(path.c_str()) != FALSE; }

// ---- Streams: always binary underneath; text is written and read as UTF-8.

static std::mutex g_NQ_FileStreamsLock;
static std::map<intptr_t, FILE*> g_NQ_FileStreams;
// Numbers start at 1 and are not reused after closing, so 0 can mean failure and an old number
// does not reach a newer stream.
static intptr_t g_NQ_FileNextStream = 1;

// The lock covers only the lookup; callers use the stream after it is released.
static FILE* NQ_FileRt_Stream(intptr_t number) {
    std::lock_guard<std::mutex> lock(g_NQ_FileStreamsLock);
    const auto found = g_NQ_FileStreams.find(number);
    return found == g_NQ_FileStreams.end() ? NULL : found->second;
}

// Rebuilds the mode from the letters it knows: the last of r, w and a wins, a plus anywhere
// counts, and the rest is ignored. "rb+" and "r+t" both become "r+b", so the stream is always
// binary. Gives 0 for a mode without such a letter or a file that cannot be opened.
intptr_t NQ_File_Open(const std::wstring& path, const std::wstring& mode = L"r") {
    std::wstring base;
    bool plus = false;
    for (wchar_t c : mode) {
        if (c == L'+')
            plus = true;
        else if (c == L'r' || c == L'w' || c == L'a')
            base = c;
    }
    if (base.empty())
        return 0;
    FILE* stream = _wfopen(path.c_str(), (base + (plus ? L"+b" : L"b")).c_str());
    if (stream == NULL)
        return 0;
    std::lock_guard<std::mutex> lock(g_NQ_FileStreamsLock);
    const intptr_t number = g_NQ_FileNextStream++;
    g_NQ_FileStreams[number] = stream;
    return number;
}

bool NQ_File_Close(intptr_t number) {
    FILE* stream = NULL;
    {
        std::lock_guard<std::mutex> lock(g_NQ_FileStreamsLock);
        const auto found = g_NQ_FileStreams.find(number);
        if (found == g_NQ_FileStreams.end())
            return false;
        stream = found->second;
        // Removing the entry under the lock means that only one caller gets the stream, so it is
        // closed once. The fclose below runs after the lock is released, and its flush does not
        // hold up other streams.
        g_NQ_FileStreams.erase(found);
    }
    return fclose(stream) == 0;
}

// `length` characters of UTF-8 text from the current position; -1 reads to the end.
std::wstring NQ_File_Read(intptr_t number, intptr_t length = -1) {
    FILE* stream = NQ_FileRt_Stream(number);
    if (stream == NULL)
        return std::wstring();
    std::string bytes;
    intptr_t characters = 0;
    int c;
    while ((length < 0 || characters < length) && (c = fgetc(stream)) != EOF) {
        bytes += (char)c;
        const unsigned char lead = (unsigned char)c;
        // The first byte of a UTF-8 sequence tells how many follow: 0xE4 is at least 0xE0 but
        // below 0xF0, so two more are read. Taking whole sequences leaves the position at the
        // start of a character. As a four-byte one counts as two, the result can exceed length by
        // one unit.
        const int following = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        for (int i = 0; i < following && (c = fgetc(stream)) != EOF; ++i)
            bytes += (char)c;
        characters += following == 3 ? 2 : 1; // a character outside the BMP takes two UTF-16 units
    }
    return NQ_Utf8ToWide(bytes);
}

// Returns the number of UTF-8 bytes written, not characters: "é" gives 2. An unknown number gives
// -1. On a stream opened with a plus, the C library requires a seek between reading and writing.
intptr_t NQ_File_Write(intptr_t number, const std::wstring& content) {
    FILE* stream = NQ_FileRt_Stream(number);
    if (stream == NULL)
        return -1;
    const std::string bytes = NQ_WideToUtf8(content);
    return (intptr_t)fwrite(bytes.data(), 1, bytes.size(), stream);
}

// The offset counts bytes, not characters, from the start (0), the current position (1) or the end
// (2). An offset that does not come from NQ_File_Tell can land inside a UTF-8 sequence.
bool NQ_File_Seek(intptr_t number, intptr_t offset, intptr_t origin = 0) {
    FILE* stream = NQ_FileRt_Stream(number);
    if (stream == NULL || origin < 0 || origin > 2)
        return false;
    return _fseeki64(stream, offset, origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END) == 0;
}

intptr_t NQ_File_Tell(intptr_t number) {
    FILE* stream = NQ_FileRt_Stream(number);
    return stream == NULL ? -1 : (intptr_t)_ftelli64(stream);
}

// Tries to read a byte and puts it back, because the C library's own end flag is set only after a
// read has failed. An unknown number counts as the end, so a loop that reads until then stops.
bool NQ_File_IsEOF(intptr_t number) {
    FILE* stream = NQ_FileRt_Stream(number);
    if (stream == NULL)
        return true;
    const int c = fgetc(stream);
    if (c == EOF)
        return true;
    ungetc(c, stream);
    return false;
}

bool NQ_File_Flush(intptr_t number) {
    FILE* stream = NQ_FileRt_Stream(number);
    return stream != NULL && fflush(stream) == 0;
}
