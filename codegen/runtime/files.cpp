// Files and folders of generated programs. Paths may use "/" or "\"; text encodings are Windows
// code pages: 65001 UTF-8 (the default), 936 GBK, 0 the system ANSI page, 1200 UTF-16LE. Failure
// is false, -1, 0 or empty text; nothing is shown to the user.
//
// A write that replaces a file writes a temporary file beside it and renames it over the old one,
// so a write that fails leaves the old file as it was.
// NQ_RUNTIME_SECTION: files

// The path with "\" as its only separator.
static std::wstring NQ_WindowsPath(const std::wstring& path) {
    std::wstring result(path);
    std::replace(result.begin(), result.end(), L'/', L'\\');
    return result;
}

static DWORD NQ_Attributes(const std::wstring& path) { return GetFileAttributesW(NQ_WindowsPath(path).c_str()); }

bool NQ_FileExists(const std::wstring& path) {
    const DWORD attributes = NQ_Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool NQ_DirExists(const std::wstring& path) {
    const DWORD attributes = NQ_Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

static std::wstring NQ_DecodeBytes(const char* bytes, size_t size, UINT codePage) {
    if (size == 0 || size > 0x7FFFFFFF)
        return std::wstring();
    codePage = NQ_ConversionCodePage(codePage);
    const int length = MultiByteToWideChar(codePage, 0, bytes, (int)size, NULL, 0);
    if (length <= 0)
        return std::wstring();
    std::wstring text((size_t)length, L'\0');
    MultiByteToWideChar(codePage, 0, bytes, (int)size, &text[0], length);
    return text;
}

static std::wstring NQ_DecodeUtf16(const unsigned char* bytes, size_t size, bool bigEndian) {
    std::wstring text(size / 2, L'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char first = bytes[2 * i];
        const unsigned char second = bytes[2 * i + 1];
        text[i] = bigEndian ? (wchar_t)((first << 8) | second) : (wchar_t)((second << 8) | first);
    }
    return text;
}

// Whether the bytes are well-formed UTF-8; a sequence cut off by the end of the sample counts as
// well-formed.
static bool NQ_IsWellFormedUtf8(const unsigned char* bytes, size_t size) {
    for (size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        size_t follow = 0;
        if (lead < 0x80)
            follow = 0;
        else if (lead >= 0xC2 && lead <= 0xDF)
            follow = 1;
        else if (lead >= 0xE0 && lead <= 0xEF)
            follow = 2;
        else if (lead >= 0xF0 && lead <= 0xF4)
            follow = 3;
        else
            return false;
        for (size_t k = 1; k <= follow; ++k) {
            if (i + k >= size)
                return true;
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
        }
        i += follow + 1;
    }
    return true;
}

// The text of a file's bytes. With detection (asked for, and the encoding UTF-8 or -1): a
// byte-order mark decides (UTF-8, UTF-16LE, UTF-16BE); otherwise the first 4096 bytes are tested:
// well-formed UTF-8 stays UTF-8, bytes from 0x80 up that are not UTF-8 are read as GBK (936).
static std::wstring NQ_DecodeFileBytes(const unsigned char* bytes, size_t size, int encoding, bool autoDetect) {
    if (autoDetect && (encoding == 65001 || encoding == -1)) {
        if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
            return NQ_DecodeBytes((const char*)bytes + 3, size - 3, CP_UTF8);
        if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
            return NQ_DecodeUtf16(bytes + 2, size - 2, false);
        if (size >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF)
            return NQ_DecodeUtf16(bytes + 2, size - 2, true);
        const size_t sample = std::min(size, (size_t)4096);
        return NQ_DecodeBytes((const char*)bytes, size, NQ_IsWellFormedUtf8(bytes, sample) ? CP_UTF8 : 936);
    }
    if (encoding == 1200 || encoding == 1201) {
        const bool bigEndian = encoding == 1201;
        const bool marked = size >= 2 && bytes[0] == (bigEndian ? 0xFE : 0xFF) && bytes[1] == (bigEndian ? 0xFF : 0xFE);
        return marked ? NQ_DecodeUtf16(bytes + 2, size - 2, bigEndian) : NQ_DecodeUtf16(bytes, size, bigEndian);
    }
    return NQ_DecodeBytes((const char*)bytes, size, encoding == -1 ? CP_UTF8 : (UINT)encoding);
}

// Lone line feeds or carriage returns become CR LF (texts up to 1 Mi characters whose first 4096
// characters have one); without `preserveFormat` every line end is removed.
static std::wstring NQ_ShapeLineEnds(const std::wstring& text, bool preserveFormat) {
    if (!preserveFormat) {
        std::wstring joined;
        for (wchar_t c : text) {
            if (c != L'\r' && c != L'\n')
                joined += c;
        }
        return joined;
    }
    if (text.size() > 1024 * 1024)
        return text;
    bool lone = false;
    const size_t sample = std::min(text.size(), (size_t)4096);
    for (size_t i = 0; i < sample && !lone; ++i) {
        if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r'))
            lone = true;
        if (text[i] == L'\r' && (i + 1 >= text.size() || text[i + 1] != L'\n'))
            lone = true;
    }
    if (!lone)
        return text;
    std::wstring shaped;
    shaped.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r') {
            shaped += L"\r\n";
            if (i + 1 < text.size() && text[i + 1] == L'\n')
                ++i;
        } else if (text[i] == L'\n') {
            shaped += L"\r\n";
        } else {
            shaped += text[i];
        }
    }
    return shaped;
}

// Empty for a file that cannot be opened, is empty or is larger than 500 MiB. Files over 1 MiB
// are read through a file mapping.
std::wstring NQ_ReadFile(const std::wstring& path, int encoding = 65001, bool preserveFormat = true,
                         bool autoDetect = true) {
    HANDLE file = CreateFileW(NQ_WindowsPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return std::wstring();
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size) || size.QuadPart == 0 || size.QuadPart > 500LL * 1024 * 1024) {
        CloseHandle(file);
        return std::wstring();
    }
    const size_t length = (size_t)size.QuadPart;
    std::wstring text;
    if (length > 1024 * 1024) {
        HANDLE mapping = CreateFileMappingW(file, NULL, PAGE_READONLY, 0, 0, NULL);
        const void* view = mapping ? MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0) : NULL;
        if (view)
            text = NQ_DecodeFileBytes((const unsigned char*)view, length, encoding, autoDetect);
        if (view)
            UnmapViewOfFile(view);
        if (mapping)
            CloseHandle(mapping);
    } else {
        std::vector<unsigned char> bytes(length);
        DWORD read = 0;
        if (ReadFile(file, bytes.data(), (DWORD)length, &read, NULL) && read == length)
            text = NQ_DecodeFileBytes(bytes.data(), length, encoding, autoDetect);
    }
    CloseHandle(file);
    while (!text.empty() && text.back() == L'\0')
        text.pop_back();
    return NQ_ShapeLineEnds(text, preserveFormat);
}

// The bytes of a text in a code page: 1200 is UTF-16LE, with its byte-order mark when `withMark`;
// 0 is the ANSI page. False when the text cannot be converted.
static bool NQ_EncodeText(const std::wstring& content, int encoding, bool withMark, std::string* bytes) {
    bytes->clear();
    if (encoding == 1200) {
        if (withMark)
            bytes->append("\xFF\xFE", 2);
        for (wchar_t c : content) {
            bytes->push_back((char)(c & 0xFF));
            bytes->push_back((char)((c >> 8) & 0xFF));
        }
        return true;
    }
    if (content.empty())
        return true;
    const UINT codePage = encoding == 0 ? CP_ACP : NQ_ConversionCodePage(encoding);
    const int length = WideCharToMultiByte(codePage, 0, content.data(), (int)content.size(), NULL, 0, NULL, NULL);
    if (length <= 0)
        return false;
    bytes->resize((size_t)length);
    WideCharToMultiByte(codePage, 0, content.data(), (int)content.size(), &(*bytes)[0], length, NULL, NULL);
    if (encoding == NQ_ENCODING_GB2312)
        NQ_KeepGB2312(bytes);
    return true;
}

static bool NQ_WriteAll(HANDLE file, const std::string& bytes) {
    DWORD written = 0;
    return bytes.empty() || (WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, NULL) && written == bytes.size());
}

static std::wstring NQ_FolderOf(const std::wstring& windowsPath) {
    const size_t slash = windowsPath.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring(L".") : windowsPath.substr(0, slash + 1);
}

// Writes the bytes to a temporary file in the file's folder and renames it over the file, which
// keeps its attributes. A read-only file or a folder is never replaced, as writing into it would
// fail.
static bool NQ_ReplaceFileContent(const std::wstring& windowsPath, const std::string& bytes) {
    const DWORD attributes = GetFileAttributesW(windowsPath.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return false;
    wchar_t temporary[MAX_PATH + 16];
    if (!GetTempFileNameW(NQ_FolderOf(windowsPath).c_str(), L"nqw", 0, temporary))
        return false;
    HANDLE file = CreateFileW(temporary, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    bool ok = file != INVALID_HANDLE_VALUE && NQ_WriteAll(file, bytes) && FlushFileBuffers(file);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    ok = ok && MoveFileExW(temporary, windowsPath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok)
        DeleteFileW(temporary);
    else if (attributes != INVALID_FILE_ATTRIBUTES)
        SetFileAttributesW(windowsPath.c_str(), attributes);
    return ok;
}

// Mode 1 appends (creating the file when needed), any other mode replaces the file. The text is
// written without a terminating NUL; UTF-16 (1200) starts with its byte-order mark in a new or
// empty file. False when the text cannot be converted or the file cannot be written.
bool NQ_WriteFile(const std::wstring& path, const std::wstring& content, int encoding = 65001, int mode = 0) {
    const std::wstring windowsPath = NQ_WindowsPath(path);
    std::string bytes;
    if (mode != 1)
        return NQ_EncodeText(content, encoding, true, &bytes) && NQ_ReplaceFileContent(windowsPath, bytes);
    HANDLE file = CreateFileW(windowsPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, NULL, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    const bool empty = GetFileSizeEx(file, &size) && size.QuadPart == 0;
    bool ok = NQ_EncodeText(content, encoding, empty, &bytes);
    LARGE_INTEGER zero = {};
    ok = ok && SetFilePointerEx(file, zero, NULL, FILE_END) && NQ_WriteAll(file, bytes);
    CloseHandle(file);
    return ok;
}

bool NQ_AppendFile(const std::wstring& path, const std::wstring& content, int encoding = 65001) {
    return NQ_WriteFile(path, content, encoding, 1);
}

bool NQ_DeleteFile(const std::wstring& path) { return DeleteFileW(NQ_WindowsPath(path).c_str()) != 0; }

bool NQ_CopyFile(const std::wstring& src, const std::wstring& dst, bool overwrite = true) {
    return CopyFileW(NQ_WindowsPath(src).c_str(), NQ_WindowsPath(dst).c_str(), overwrite ? FALSE : TRUE) != 0;
}

bool NQ_MoveFile(const std::wstring& src, const std::wstring& dst, bool overwrite = false) {
    const DWORD flags = MOVEFILE_COPY_ALLOWED | (overwrite ? MOVEFILE_REPLACE_EXISTING : 0);
    return MoveFileExW(NQ_WindowsPath(src).c_str(), NQ_WindowsPath(dst).c_str(), flags) != 0;
}

// The new name stays in the file's folder.
bool NQ_RenameFile(const std::wstring& path, const std::wstring& newName) {
    const std::wstring from = NQ_WindowsPath(path);
    const size_t slash = from.find_last_of(L'\\');
    const std::wstring to = (slash == std::wstring::npos ? std::wstring() : from.substr(0, slash + 1)) + newName;
    return MoveFileExW(from.c_str(), to.c_str(), 0) != 0;
}

// The size in bytes, all 64 bits of it; -1 when the file cannot be opened.
long long NQ_FileSize(const std::wstring& path) {
    HANDLE file = CreateFileW(NQ_WindowsPath(path).c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    LARGE_INTEGER size;
    const bool ok = GetFileSizeEx(file, &size) != 0;
    CloseHandle(file);
    return ok ? (long long)size.QuadPart : -1;
}

// Recursive: every folder on the way is created (drive roots are skipped).
bool NQ_CreateDir(const std::wstring& path, bool recursive = true) {
    const std::wstring full = NQ_WindowsPath(path);
    if (!recursive)
        return CreateDirectoryW(full.c_str(), NULL) != 0;
    for (size_t pos = full.find(L'\\'); pos != std::wstring::npos; pos = full.find(L'\\', pos + 1)) {
        const std::wstring prefix = full.substr(0, pos + 1);
        if (prefix.size() <= 3 && prefix.find(L':') != std::wstring::npos)
            continue;
        CreateDirectoryW(prefix.c_str(), NULL);
    }
    CreateDirectoryW(full.c_str(), NULL);
    return NQ_DirExists(full);
}

// Recursive: the contents go first, depth first.
bool NQ_DeleteDir(const std::wstring& path, bool recursive = false) {
    const std::wstring full = NQ_WindowsPath(path);
    if (recursive) {
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW((full + L"\\*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = data.cFileName;
                if (name == L"." || name == L"..")
                    continue;
                const std::wstring child = full + L"\\" + name;
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    NQ_DeleteDir(child, true);
                else
                    DeleteFileW(child.c_str());
            } while (FindNextFileW(find, &data));
            FindClose(find);
        }
    }
    return RemoveDirectoryW(full.c_str()) != 0;
}

// Names (or full paths) of the entries of `dir` matching `filter` that are (not) folders.
static void NQ_ListEntries(const std::wstring& dir, const std::wstring& filter, bool folders, bool fullPath,
                           NQ_Array& names) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((dir + L"\\" + filter).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L".." || ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) != folders)
            continue;
        names.push_back(NQ_Any(fullPath ? dir + L"\\" + name : name));
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

// The folder's files, then, when recursive, those of every sub-folder, depth first.
NQ_Array NQ_GetFileList(const std::wstring& dir, const std::wstring& filter = L"*.*", bool recursive = false,
                        bool fullPath = false) {
    const std::wstring root = NQ_WindowsPath(dir);
    NQ_Array files;
    NQ_ListEntries(root, filter, false, fullPath, files);
    if (!recursive)
        return files;
    NQ_Array folders;
    NQ_ListEntries(root, L"*", true, false, folders);
    for (const NQ_Any& folder : folders) {
        const NQ_Array inner = NQ_GetFileList(root + L"\\" + folder.strVal, filter, true, fullPath);
        files.insert(files.end(), inner.begin(), inner.end());
    }
    return files;
}

NQ_Array NQ_GetDirList(const std::wstring& dir, bool recursive = false, bool fullPath = false) {
    const std::wstring root = NQ_WindowsPath(dir);
    NQ_Array folders;
    NQ_ListEntries(root, L"*", true, fullPath, folders);
    if (!recursive)
        return folders;
    NQ_Array names;
    NQ_ListEntries(root, L"*", true, false, names);
    for (const NQ_Any& name : names) {
        const NQ_Array inner = NQ_GetDirList(root + L"\\" + name.strVal, true, fullPath);
        folders.insert(folders.end(), inner.begin(), inner.end());
    }
    return folders;
}

std::wstring NQ_GetFileName(const std::wstring& path, bool withExt = true) {
    const std::wstring full = NQ_WindowsPath(path);
    const size_t slash = full.find_last_of(L'\\');
    std::wstring name = slash == std::wstring::npos ? full : full.substr(slash + 1);
    const size_t dot = name.find_last_of(L'.');
    if (!withExt && dot != std::wstring::npos && dot > 0)
        name.erase(dot);
    return name;
}

// The text after the last point, on the path as written.
std::wstring NQ_GetFileExt(const std::wstring& path, bool withDot = false) {
    const size_t dot = path.find_last_of(L'.');
    const size_t slash = path.find_last_of(L"\\/");
    if (dot == std::wstring::npos || (slash != std::wstring::npos && slash > dot))
        return std::wstring();
    return path.substr(withDot ? dot : dot + 1);
}

std::wstring NQ_GetDirPath(const std::wstring& path) {
    const std::wstring full = NQ_WindowsPath(path);
    const size_t slash = full.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : full.substr(0, slash);
}

// The parts joined with exactly one "\" between them.
std::wstring NQ_CombinePath(const std::wstring& p1, const std::wstring& p2) {
    std::wstring head = NQ_WindowsPath(p1);
    std::wstring tail = NQ_WindowsPath(p2);
    if (head.empty())
        return tail;
    while (!head.empty() && head.back() == L'\\' && !(head.size() == 1 || (head.size() == 3 && head[1] == L':')))
        head.pop_back();
    const size_t first = tail.find_first_not_of(L'\\');
    tail = first == std::wstring::npos ? std::wstring() : tail.substr(first);
    return head.back() == L'\\' ? head + tail : head + L"\\" + tail;
}

std::wstring NQ_CombinePath(const std::wstring& p1, const std::wstring& p2, const std::wstring& p3) {
    return NQ_CombinePath(NQ_CombinePath(p1, p2), p3);
}

std::wstring NQ_CombinePath(const std::wstring& p1, const std::wstring& p2, const std::wstring& p3,
                            const std::wstring& p4) {
    return NQ_CombinePath(NQ_CombinePath(p1, p2, p3), p4);
}

// A file time in local time, in the format's YYYY MM DD HH mm ss tokens; empty when missing.
static std::wstring NQ_FileTimeText(const std::wstring& path, bool modified, const std::wstring& format) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(NQ_WindowsPath(path).c_str(), GetFileExInfoStandard, &data))
        return std::wstring();
    FILETIME local;
    SYSTEMTIME t;
    if (!FileTimeToLocalFileTime(modified ? &data.ftLastWriteTime : &data.ftCreationTime, &local)
        || !FileTimeToSystemTime(&local, &t))
        return std::wstring();
    return NQ_ApplyTimeFormat({t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond}, format);
}

std::wstring NQ_GetFileModTime(const std::wstring& path, const std::wstring& format = L"YYYY-MM-DD HH:mm:ss") {
    return NQ_FileTimeText(path, true, format);
}

std::wstring NQ_GetFileCreateTime(const std::wstring& path, const std::wstring& format = L"YYYY-MM-DD HH:mm:ss") {
    return NQ_FileTimeText(path, false, format);
}

intptr_t NQ_GetFileAttr(const std::wstring& path) {
    const DWORD attributes = NQ_Attributes(path);
    return attributes == INVALID_FILE_ATTRIBUTES ? -1 : (int)attributes;
}

static bool NQ_HasAttribute(const std::wstring& path, DWORD flag) {
    const DWORD attributes = NQ_Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & flag);
}

static bool NQ_SetAttribute(const std::wstring& path, DWORD flag, bool on) {
    const DWORD attributes = NQ_Attributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    const DWORD changed = on ? (attributes | flag) : (attributes & ~flag);
    return SetFileAttributesW(NQ_WindowsPath(path).c_str(), changed) != 0;
}

bool NQ_IsReadOnly(const std::wstring& path) { return NQ_HasAttribute(path, FILE_ATTRIBUTE_READONLY); }
bool NQ_SetReadOnly(const std::wstring& path, bool readOnly) {
    return NQ_SetAttribute(path, FILE_ATTRIBUTE_READONLY, readOnly);
}
bool NQ_IsHidden(const std::wstring& path) { return NQ_HasAttribute(path, FILE_ATTRIBUTE_HIDDEN); }
bool NQ_SetHidden(const std::wstring& path, bool hidden) { return NQ_SetAttribute(path, FILE_ATTRIBUTE_HIDDEN, hidden); }

std::wstring NQ_GetCurrentDir() {
    wchar_t buffer[MAX_PATH * 4];
    const DWORD length = GetCurrentDirectoryW(MAX_PATH * 4, buffer);
    return length > 0 && length < MAX_PATH * 4 ? std::wstring(buffer, length) : std::wstring();
}

bool NQ_SetCurrentDir(const std::wstring& path) { return SetCurrentDirectoryW(NQ_WindowsPath(path).c_str()) != 0; }

// The executable's folder, without a trailing separator.
std::wstring NQ_GetAppDir() {
    wchar_t buffer[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(NULL, buffer, MAX_PATH * 4);
    if (length == 0 || length >= MAX_PATH * 4)
        return std::wstring();
    return NQ_GetDirPath(std::wstring(buffer, length));
}

std::wstring NQ_GetTempDir() {
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    return length > 0 && length <= MAX_PATH ? std::wstring(buffer, length) : std::wstring();
}

static std::wstring NQ_ShellFolder(int csidl) {
    wchar_t buffer[MAX_PATH];
    return SUCCEEDED(SHGetFolderPathW(NULL, csidl, NULL, 0, buffer)) ? std::wstring(buffer) : std::wstring();
}

std::wstring NQ_GetDesktopPath() { return NQ_ShellFolder(CSIDL_DESKTOP); }
std::wstring NQ_GetDocumentsPath() { return NQ_ShellFolder(CSIDL_PERSONAL); }
std::wstring NQ_GetMusicPath() { return NQ_ShellFolder(CSIDL_MYMUSIC); }
std::wstring NQ_GetPicturesPath() { return NQ_ShellFolder(CSIDL_MYPICTURES); }
std::wstring NQ_GetVideosPath() { return NQ_ShellFolder(CSIDL_MYVIDEO); }
std::wstring NQ_GetUserDir() { return NQ_ShellFolder(CSIDL_PROFILE); }

// The Downloads known folder where the system has one (looked up at run time, so the program
// starts on systems without it), else the profile folder's Downloads.
std::wstring NQ_GetDownloadsPath() {
    typedef HRESULT(WINAPI * KnownFolderPath)(const GUID&, DWORD, HANDLE, PWSTR*);
    static const GUID downloads = {0x374DE290, 0x123F, 0x4565, {0x91, 0x64, 0x39, 0xC4, 0x92, 0x5E, 0x46, 0x7B}};
    HMODULE shell = GetModuleHandleW(L"shell32.dll");
    const KnownFolderPath lookUp =
        shell ? (KnownFolderPath)(void*)GetProcAddress(shell, "SHGetKnownFolderPath") : NULL;
    PWSTR path = NULL;
    if (lookUp && SUCCEEDED(lookUp(downloads, 0, NULL, &path)) && path) {
        const std::wstring result(path);
        CoTaskMemFree(path);
        return result;
    }
    const std::wstring profile = NQ_GetUserDir();
    return profile.empty() ? std::wstring() : profile + L"\\Downloads";
}

std::wstring NQ_GetSystemDir() {
    wchar_t buffer[MAX_PATH];
    const UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(buffer, length) : std::wstring();
}

std::wstring NQ_GetSystem32Dir() { return NQ_GetSystemDir(); }

std::wstring NQ_GetWindowsDir() {
    wchar_t buffer[MAX_PATH];
    const UINT length = GetWindowsDirectoryW(buffer, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(buffer, length) : std::wstring();
}

// The file's lines, cut at CR, LF or CR LF; a last line without a line end counts when not empty.
NQ_Array NQ_ReadFileLines(const std::wstring& path, int encoding = 65001, bool skipEmpty = false, int maxLines = 0) {
    const std::wstring text = NQ_ReadFile(path, encoding, true);
    NQ_Array lines;
    std::wstring line;
    const auto add = [&] {
        if (!(skipEmpty && line.empty()) && (maxLines <= 0 || lines.size() < (size_t)maxLines))
            lines.push_back(NQ_Any(line));
        line.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' || text[i] == L'\n') {
            if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
                ++i;
            add();
        } else {
            line += text[i];
        }
    }
    if (!line.empty())
        add();
    return lines;
}

bool NQ_WriteFileLines(const std::wstring& path, const NQ_Array& lines, int encoding = 65001,
                       const std::wstring& lineEnd = L"\r\n") {
    std::wstring text;
    for (const NQ_Any& line : lines)
        text += line.toStr() + lineEnd;
    return NQ_WriteFile(path, text, encoding, 0);
}

// 512 B, 1.50 KB, ... up to TB, with `decimals` places above bytes.
std::wstring NQ_FormatFileSize(long long bytes, int decimals = 2) {
    static const wchar_t* const units[] = {L"B", L"KB", L"MB", L"GB", L"TB"};
    double size = (double)bytes;
    int unit = 0;
    while (size >= 1024.0 && unit < 4) {
        size /= 1024.0;
        ++unit;
    }
    if (unit == 0)
        return NQ_Str(bytes) + L" B";
    wchar_t buffer[96];
    swprintf(buffer, 96, L"%.*f %ls", std::max(0, std::min(decimals, 15)), size, units[unit]);
    return buffer;
}
