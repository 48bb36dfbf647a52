// HTTP请求_文本, HTTP请求_字节集 and HTTP请求_流式下载 with the request configuration object
// (headers, cookies, proxy, time limit, retries) that also receives the outcome. The exchange
// itself is the network runtime's, which every program using this module carries after it.
// The bytes request hands its result to generated code as a block plus a length: the block is
// taken back, and freed, only through NQ_ByteArrayFromMemory.
#include <windows.h>
#include <process.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#ifndef NQ_ENCODING_FUNCS_DEFINED
#define NQ_ENCODING_FUNCS_DEFINED
// Text conversions between wide text and the bytes of a code page; the file, http and network
// runtimes each carry them, and the first one in the program defines them.
inline std::wstring NQ_BytesToWide(const std::string& bytes, UINT codePage) {
    // The Windows conversion functions report a length of zero as an error, so empty input returns
    // before either call is made.
    if (bytes.empty())
        return std::wstring();
    // The first call only measures and the second fills a string of exactly that size. Passing the
    // byte count instead of -1 leaves the terminator out of the result and lets zero bytes inside
    // the data through: the two UTF-8 bytes of "é" give a length of 1.
    const int length = MultiByteToWideChar(codePage, 0, bytes.data(), (int)bytes.size(), NULL, 0);
    if (length <= 0)
        return std::wstring();
    std::wstring text((size_t)length, L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), (int)bytes.size(), &text[0], length);
    return text;
}
inline std::string NQ_WideToBytes(const std::wstring& text, UINT codePage) {
    if (text.empty())
        return std::string();
    // The last two arguments have to stay NULL, because the call fails for CP_UTF8 when either is
    // set. For a code page such as 936, a character it cannot hold becomes the system's default
    // character, so that direction can lose text.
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

// The body of a bytes request goes to generated code as a number: a block registered in the
// program's table of memory blocks, which NQ_ByteArrayFromMemory takes over (copies and frees); a
// wrong number gives an empty byte array.
inline intptr_t NQ_ByteBlock_Register(const std::string& bytes) {
    // An empty body still gets a one-byte block, so it can be registered like any other. The
    // caller can then tell "empty body" (a handle with length 0) from "no block" (handle 0).
    void* block = malloc(bytes.empty() ? 1 : bytes.size());
    if (!block)
        return 0;
    if (!bytes.empty())
        memcpy(block, bytes.data(), bytes.size());
    // The size registered is the real one, 0 for an empty body, not the single byte allocated for
    // it. free goes along as the release function because the block came from malloc; the two must
    // be changed together.
    const intptr_t handle = NQ_RegisterMemoryBlock(block, bytes.size(), free);
    // Without a handle nobody else knows the block, so it is released here. Once a handle exists
    // the block must no longer be freed by this function.
    if (!handle)
        free(block);
    return handle;
}

// Defined by the network runtime.
intptr_t NQ_NetRt_HttpExchangeKept(const std::wstring& method, const std::wstring& url, const std::string& body,
                                   const std::wstring& headerLines, int timeoutMs, bool noRedirect,
                                   const std::wstring& proxy, const std::wstring& proxyUser,
                                   const std::wstring& proxyPassword, int retries, const std::wstring& savePath,
                                   const std::function<void(long long, long long)>& progress, int progressIntervalMs);
std::string NQ_NetRt_ResponseBytes(intptr_t handle);
// The results come back through the pointers; exchange() sets its variables to zero before the
// call.
void NQ_NetRt_ResponseTransfer(intptr_t handle, long long* downloaded, long long* total, long long* speed,
                               unsigned long* errorCode);
std::wstring NQ_HTTP_Response_GetBody(intptr_t handle);
intptr_t NQ_HTTP_Response_GetStatusCode(intptr_t handle);
std::wstring NQ_HTTP_Response_GetHeaders(intptr_t handle);
std::wstring NQ_HTTP_Response_GetError(intptr_t handle);
bool NQ_HTTP_Response_IsSuccess(intptr_t handle);
bool NQ_HTTP_Response_Free(intptr_t handle);

// Members keep their calls' forms under the mangled Chinese names too, which member reads and
// calls the generator does not rename use.
#define NQ_HTTP_ALIAS(alias, method)                                                                                    \
    template <typename... A> decltype(auto) alias(A&&... a) { return method(std::forward<A>(a)...); }

// Holds the settings of a request and the outcome of the last one. Settings stay in force from one
// request to the next, while exchange() overwrites the outcome members each time, so a caller
// reusing one object has to read the outcome before the next request. The setters return the
// object itself so that calls can be chained, and input they refuse is dropped without an error.
class NQ_HttpRequestConfig
{
public:
    // What the last request through this configuration gave (the properties, by their names).
    bool _u662f_u5426_u6210_u529f = false;                 // 是否成功
    intptr_t _u72b6_u6001_u7801 = 0;                      // 状态码
    std::wstring _u9519_u8bef_u4fe1_u606f;                // 错误信息
    // The one setting among these properties: exchange() reads it and never writes it, so
    // assigning it directly works the same as SetNoRedirect.
    bool _u7981_u6b62_u91cd_u5b9a_u5411 = false;          // 禁止重定向
    // This, the total and the percentage change while a transfer runs, through the tracker in
    // exchange(), and are set once more from the final figures when it ends.
    intptr_t _u5df2_u4e0b_u8f7d_u5b57_u8282 = 0;          // 已下载字节
    intptr_t _u603b_u5b57_u8282 = 0;                      // 总字节
    intptr_t _u4e0b_u8f7d_u8fdb_u5ea6 = 0;                // 下载进度, in percent
    intptr_t _u4e0b_u8f7d_u901f_u5ea6 = 0;                // 下载速度, bytes per second
    intptr_t _u9519_u8bef_u7c7b_u578b = 0;                // 错误类型: 0 none, 1 connection, 2 status, 3 file
    intptr_t _u9519_u8bef_u4ee3_u7801 = 0;                // 错误代码: WinHTTP's, else the status

    // A name that is already present, in whatever case, gets the new value but keeps its place and
    // first spelling: setting "accept" after "Accept" still sends "Accept". This keeps m_headers
    // free of duplicate names.
    NQ_HttpRequestConfig& SetHeader(const std::wstring& name, const std::wstring& value) {
        if (!validHeader(name, value))
            return *this;
        for (auto& header : m_headers)
            if (sameName(header.first, name)) {
                header.second = value;
                return *this;
            }
        m_headers.emplace_back(name, value);
        return *this;
    }
    // Rows with fewer than two columns are skipped and further columns ignored. The rows are added
    // to the headers already set, with the same checks and replacement as SetHeader.
    NQ_HttpRequestConfig& SetHeadersArray(const NQ_Array2D& headers) {
        for (const auto& row : headers)
            if (row.size() >= 2)
                SetHeader(row[0].toStr(), row[1].toStr());
        return *this;
    }
    // All three values are replaced together, so calling it with a proxy alone also clears a user
    // and password set earlier.
    NQ_HttpRequestConfig& SetProxy(const std::wstring& proxy, const std::wstring& user = L"", const std::wstring& password = L"") {
        m_proxy = proxy;
        m_proxyUser = user;
        m_proxyPassword = password;
        return *this;
    }
    NQ_HttpRequestConfig& SetNoRedirect(bool noRedirect) {
        _u7981_u6b62_u91cd_u5b9a_u5411 = noRedirect;
        return *this;
    }
    // Zero or a negative number restores the default of 15000 ms; it does not mean "no limit".
    NQ_HttpRequestConfig& SetTimeout(intptr_t milliseconds) {
        m_timeout = milliseconds > 0 ? (int)milliseconds : 15000;
        return *this;
    }
    // Cookie names are compared exactly, unlike header names. "=" is refused in the name but
    // allowed in the value, since the first "=" is the separator; ";" and line breaks are refused
    // in both because they would end the cookie or the header line.
    NQ_HttpRequestConfig& SetCookie(const std::wstring& name, const std::wstring& value) {
        if (name.empty() || name.find_first_of(L"=;\r\n") != std::wstring::npos || value.find_first_of(L";\r\n") != std::wstring::npos)
            return *this;
        for (auto& cookie : m_cookies)
            if (cookie.first == name) {
                cookie.second = value;
                return *this;
            }
        m_cookies.emplace_back(name, value);
        return *this;
    }
    // "a=1; b=2"
    NQ_HttpRequestConfig& SetCookieString(const std::wstring& text) {
        // For "a=1; b=2" the first pass takes 0 to 3 ("a=1"), the second starts at 4 and takes "
        // b=2", which trim cleans; start then becomes 9, past the size of 8, and the loop ends.
        // Parts without "=" are skipped. Cookies set before stay, and one of the same name gets
        // the new value.
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find(L';', start);
            if (end == std::wstring::npos)
                end = text.size();
            const std::wstring pair = text.substr(start, end - start);
            const size_t equals = pair.find(L'=');
            if (equals != std::wstring::npos)
                SetCookie(trim(pair.substr(0, equals)), trim(pair.substr(equals + 1)));
            start = end + 1;
        }
        return *this;
    }
    // Removes only the headers set by the caller: the cookies and the built-in headers are kept
    // apart and are still sent.
    NQ_HttpRequestConfig& ClearHeaders() {
        m_headers.clear();
        return *this;
    }
    NQ_HttpRequestConfig& SetProgressInterval(intptr_t milliseconds) {
        m_progressInterval = milliseconds > 0 ? (int)milliseconds : 0;
        return *this;
    }
    // Values below 1 become 1, which is also the default.
    NQ_HttpRequestConfig& SetRetryCount(intptr_t count) {
        m_retries = count > 0 ? (int)count : 1;
        return *this;
    }
    // Drops the automatic Content-Type as well as the Accept lines, so a request with a body then
    // carries a Content-Type only if SetHeader gave one.
    NQ_HttpRequestConfig& DisableBuiltinHeaders() {
        m_builtinHeaders = false;
        return *this;
    }
    NQ_HttpRequestConfig& EnableBuiltinHeaders() {
        m_builtinHeaders = true;
        return *this;
    }

    // Of the last response.
    std::wstring GetResponseHeader(const std::wstring& name) const {
        // A header that occurs several times gives all its values joined by "; " in the order
        // received; a missing one gives an empty text.
        std::wstring values;
        for (const auto& header : responseHeaders())
            if (sameName(header.first, name))
                values += (values.empty() ? L"" : L"; ") + header.second;
        return values;
    }
    NQ_Array GetAllHeaderNames() const {
        // Names are listed as often as they occur, so a response with two Set-Cookie lines has
        // that name twice here.
        NQ_Array names;
        for (const auto& header : responseHeaders())
            names.push_back(NQ_Any(header.first));
        return names;
    }
    std::wstring GetResponseCookie(const std::wstring& name) const {
        // The first cookie of that exact name wins. An empty result can mean a missing cookie or
        // one with an empty value; GetAllCookieNames tells the two apart.
        for (const auto& cookie : responseCookies())
            if (cookie.first == name)
                return cookie.second;
        return std::wstring();
    }
    NQ_Array GetAllCookieNames() const {
        NQ_Array names;
        for (const auto& cookie : responseCookies())
            names.push_back(NQ_Any(cookie.first));
        return names;
    }

    bool isSuccess() const { return _u662f_u5426_u6210_u529f; }
    intptr_t getStatusCode() const { return _u72b6_u6001_u7801; }
    std::wstring getErrorMessage() const { return _u9519_u8bef_u4fe1_u606f; }
    bool getNoRedirect() const { return _u7981_u6b62_u91cd_u5b9a_u5411; }
    intptr_t getDownloadedBytes() const { return _u5df2_u4e0b_u8f7d_u5b57_u8282; }
    intptr_t getTotalBytes() const { return _u603b_u5b57_u8282; }
    intptr_t getDownloadProgress() const { return _u4e0b_u8f7d_u8fdb_u5ea6; }
    intptr_t getDownloadSpeed() const { return _u4e0b_u8f7d_u901f_u5ea6; }
    intptr_t getErrorType() const { return _u9519_u8bef_u7c7b_u578b; }
    intptr_t getErrorCode() const { return _u9519_u8bef_u4ee3_u7801; }

    // The aliases forward their arguments unchanged and return exactly what the method returns. A
    // setter reached this way still gives the reference needed for chaining, and the default
    // arguments of SetProxy still apply.
    NQ_HTTP_ALIAS(_u8bbe_u7f6e_u534f_u8bae_u5934, SetHeader)                                   // 设置协议头
    NQ_HTTP_ALIAS(_u8bbe_u7f6e_u534f_u8bae_u5934_u6570_u7ec4, SetHeadersArray)                 // 设置协议头数组
    NQ_HTTP_ALIAS(_u8bbe_u7f6e_u4ee3_u7406, SetProxy)                                          // 设置代理
    NQ_HTTP_ALIAS(_u8bbe_u7f6e_u7981_u6b62_u91cd_u5b9a_u5411, SetNoRedirect)                   // 设置禁止重定向
    NQ_HTTP_ALIAS(_u8bbe_u7f6e_u8d85_u65f6, SetTimeout)                                        // 设置超时
    NQ_HTTP_ALIAS(_u8bbe_u7f6eCookie, SetCookie)                                               // 设置Cookie
    NQ_HTTP_ALIAS(_u8bbe_u7f6eCookie_u5b57_u7b26_u4e32, SetCookieString)                       // 设置Cookie字符串
    NQ_HTTP_ALIAS(_u53d6_u534f_u8bae_u5934, GetResponseHeader)                                 // 取协议头
    NQ_HTTP_ALIAS(_u53d6_u6240_u6709_u534f_u8bae_u5934_u540d_u79f0, GetAllHeaderNames)         // 取所有协议头名称
    NQ_HTTP_ALIAS(_u53d6Cookie, GetResponseCookie)                                             // 取Cookie
    NQ_HTTP_ALIAS(_u53d6_u6240_u6709Cookie_u540d_u79f0, GetAllCookieNames)                     // 取所有Cookie名称
    NQ_HTTP_ALIAS(_u6e05_u9664_u534f_u8bae_u5934, ClearHeaders)                                // 清除协议头
    NQ_HTTP_ALIAS(_u8bbe_u7f6e_u8fdb_u5ea6_u56de_u8c03_u95f4_u9694, SetProgressInterval)       // 设置进度回调间隔
    NQ_HTTP_ALIAS(_u8bbe_u7f6e_u91cd_u8bd5_u6b21_u6570, SetRetryCount)                         // 设置重试次数
    NQ_HTTP_ALIAS(_u7981_u7528_u5185_u7f6e_u534f_u8bae_u5934, DisableBuiltinHeaders)           // 禁用内置协议头
    NQ_HTTP_ALIAS(_u542f_u7528_u5185_u7f6e_u534f_u8bae_u5934, EnableBuiltinHeaders)            // 启用内置协议头

    // One request through this configuration; the outcome lands in the members above. The
    // response stays in the network runtime's table until the caller frees it.
    intptr_t exchange(const std::wstring& method, const std::wstring& url, const std::wstring& data,
                      const std::wstring& savePath, const std::function<void(long long, long long)>& progress) {
        // Converted before the header lines are built, because whether a body exists decides on
        // the Content-Type below. The UTF-8 bytes also match the charset that line announces.
        const std::string body = NQ_WideToUtf8(data);
        std::wstring lines;
        if (m_builtinHeaders) {
            lines += L"Accept: */*\nAccept-Language: zh-CN,zh;q=0.9\n";
            if (!body.empty() && !hasHeader(L"Content-Type"))
                lines += L"Content-Type: application/x-www-form-urlencoded; charset=UTF-8\n";
        }
        // Headers travel as one text with a line for each. That is why SetHeader refuses line
        // breaks: a value such as "x\nCookie: a=1" would turn into a second header here.
        for (const auto& header : m_headers)
            lines += header.first + L": " + header.second + L"\n";
        // The cookies share a single header line, such as "Cookie: a=1; b=2".
        if (!m_cookies.empty()) {
            lines += L"Cookie: ";
            for (size_t i = 0; i < m_cookies.size(); ++i)
                lines += (i ? L"; " : L"") + m_cookies[i].first + L"=" + m_cookies[i].second;
            lines += L"\n";
        }
        // Reset before the transfer so that the percentage of an earlier request does not show
        // while this one has not reported anything yet.
        _u4e0b_u8f7d_u8fdb_u5ea6 = 0;
        // Updates the members before calling the program's function, so a callback that reads the
        // configuration sees the same figures it was passed. It holds progress by reference and
        // must therefore not be called after this method returns. With 50 of 200 bytes the
        // percentage is 50 * 100 / 200 = 25; an unknown total gives 0.
        auto track = [this, &progress](long long done, long long total) {
            _u5df2_u4e0b_u8f7d_u5b57_u8282 = (intptr_t)done;
            _u603b_u5b57_u8282 = (intptr_t)total;
            _u4e0b_u8f7d_u8fdb_u5ea6 = total > 0 ? (intptr_t)(done * 100 / total) : 0;
            if (progress)
                progress(done, total);
        };
        // An empty method means GET. The tracker is passed even when the program gave no progress
        // function, since the members need it too.
        const intptr_t response = NQ_NetRt_HttpExchangeKept(method.empty() ? L"GET" : method, url, body, lines, m_timeout,
                                                            _u7981_u6b62_u91cd_u5b9a_u5411, m_proxy, m_proxyUser,
                                                            m_proxyPassword, m_retries, savePath, track, m_progressInterval);
        long long downloaded = 0, total = 0, speed = 0;
        unsigned long errorCode = 0;
        NQ_NetRt_ResponseTransfer(response, &downloaded, &total, &speed, &errorCode);
        _u662f_u5426_u6210_u529f = NQ_HTTP_Response_IsSuccess(response);
        _u72b6_u6001_u7801 = NQ_HTTP_Response_GetStatusCode(response);
        _u9519_u8bef_u4fe1_u606f = NQ_HTTP_Response_GetError(response);
        _u5df2_u4e0b_u8f7d_u5b57_u8282 = (intptr_t)downloaded;
        _u603b_u5b57_u8282 = (intptr_t)total;
        // Without a known total no ratio can be formed, so a finished success counts as 100 and a
        // failure as 0. This differs from the tracker, which reports 0 as long as the total is
        // unknown.
        _u4e0b_u8f7d_u8fdb_u5ea6 = total > 0 ? (intptr_t)(downloaded * 100 / total) : (_u662f_u5426_u6210_u529f ? 100 : 0);
        _u4e0b_u8f7d_u901f_u5ea6 = (intptr_t)speed;
        // The order of the tests decides the type. A failure with a status is type 2 and its code
        // is that status, so a failed request answered with 404 gives 2 and 404. Only without a
        // status does the transfer's error code count: nonzero gives type 1, zero gives type 3
        // with code 0.
        if (_u662f_u5426_u6210_u529f) {
            _u9519_u8bef_u7c7b_u578b = 0;
            _u9519_u8bef_u4ee3_u7801 = 0;
        } else if (_u72b6_u6001_u7801 != 0) {
            _u9519_u8bef_u7c7b_u578b = 2;
            _u9519_u8bef_u4ee3_u7801 = _u72b6_u6001_u7801;
        } else {
            _u9519_u8bef_u7c7b_u578b = errorCode != 0 ? 1 : 3;
            _u9519_u8bef_u4ee3_u7801 = (intptr_t)errorCode;
        }
        // Kept as a copy in the configuration, so the header and cookie getters still work after
        // the caller has freed the response.
        m_responseHeaders = NQ_HTTP_Response_GetHeaders(response);
        return response;
    }

private:
    static bool sameName(const std::wstring& a, const std::wstring& b) {
        // The sizes are compared first because _wcsnicmp looks at only a.size() characters;
        // without that test "Accept" would match "Accept-Language".
        return a.size() == b.size() && _wcsnicmp(a.c_str(), b.c_str(), a.size()) == 0;
    }
    static std::wstring trim(const std::wstring& text) {
        const size_t first = text.find_first_not_of(L" \t\r\n");
        // For " a b " the first kept character is at 1 and the last at 3, so 3 - 1 + 1 = 3
        // characters remain: "a b". Text of nothing but blanks has no first character and gives an
        // empty text.
        return first == std::wstring::npos ? std::wstring() : text.substr(first, text.find_last_not_of(L" \t\r\n") - first + 1);
    }
    // A header a value could split into two is refused.
    static bool validHeader(const std::wstring& name, const std::wstring& value) {
        // A colon or blank in the name is refused too, since the name ends at the first colon once
        // the line is put together.
        return !name.empty() && name.find_first_of(L": \r\n") == std::wstring::npos
               && value.find_first_of(L"\r\n") == std::wstring::npos;
    }
    bool hasHeader(const std::wstring& name) const {
        for (const auto& header : m_headers)
            if (sameName(header.first, name))
                return true;
        return false;
    }
    // The response's header lines after its status line, as (name, value) pairs.
    std::vector<std::pair<std::wstring, std::wstring>> responseHeaders() const {
        std::vector<std::pair<std::wstring, std::wstring>> headers;
        size_t start = 0;
        while (start < m_responseHeaders.size()) {
            size_t end = m_responseHeaders.find(L'\n', start);
            if (end == std::wstring::npos)
                end = m_responseHeaders.size();
            const std::wstring line = m_responseHeaders.substr(start, end - start);
            start = end + 1;
            const size_t colon = line.find(L':');
            if (colon != std::wstring::npos && line.compare(0, 5, L"HTTP/") != 0)
                headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
        }
        return headers;
    }
    std::vector<std::pair<std::wstring, std::wstring>> responseCookies() const {
        std::vector<std::pair<std::wstring, std::wstring>> cookies;
        for (const auto& header : responseHeaders()) {
            if (!sameName(header.first, L"Set-Cookie"))
                continue;
            // Only the part before the first ";" is the cookie; the rest are attributes. "sid=abc;
            // Path=/" gives the pair (sid, abc). Without a ";" find returns npos and substr keeps
            // the whole value.
            const std::wstring pair = header.second.substr(0, header.second.find(L';'));
            const size_t equals = pair.find(L'=');
            if (equals != std::wstring::npos)
                cookies.emplace_back(trim(pair.substr(0, equals)), trim(pair.substr(equals + 1)));
        }
        return cookies;
    }

    // Both lists keep the order in which names were first set, and the setters keep names unique:
    // headers regardless of case, cookies by exact spelling.
    std::vector<std::pair<std::wstring, std::wstring>> m_headers;
    std::vector<std::pair<std::wstring, std::wstring>> m_cookies;
    std::wstring m_proxy, m_proxyUser, m_proxyPassword;
    // Raw header text of the last response, replaced by each exchange and parsed only when a
    // getter asks.
    std::wstring m_responseHeaders;
    int m_timeout = 15000;
    int m_progressInterval = 200;
    int m_retries = 1;
    bool m_builtinHeaders = true;
};
#undef NQ_HTTP_ALIAS

// A progress function of the program, called with (received, total, user value) or, when it
// takes two values, with (received, total).
template <typename F>
std::function<void(long long, long long)> NQ_HttpRt_Progress(F callback, intptr_t user) {
    // A literal nullptr gives an empty function, which exchange() tests for before calling. The
    // branch has to be chosen at compile time, because the calls below would not compile for
    // nullptr_t.
    if constexpr (std::is_same<F, std::nullptr_t>::value) {
        (void)callback;
        (void)user;
        return nullptr;
    } else {
        // The callback and the user value are captured by copy, as this function has returned by
        // the time progress arrives. The form with three values is preferred whenever the callback
        // accepts it; otherwise the user value is dropped.
        return [callback, user](long long done, long long total) {
            if constexpr (std::is_invocable<F, intptr_t, intptr_t, intptr_t>::value)
                callback((intptr_t)done, (intptr_t)total, user);
            else
                callback((intptr_t)done, (intptr_t)total);
        };
    }
}

static std::wstring NQ_HttpRt_Text(NQ_HttpRequestConfig& config, const std::wstring& method, const std::wstring& url,
                                   const std::wstring& data, const std::function<void(long long, long long)>& progress) {
    // The three steps must stay in this order: the body is read through the handle, which is no
    // longer usable once freed. The outcome has already been copied into config by exchange().
    const intptr_t response = config.exchange(method, url, data, std::wstring(), progress);
    const std::wstring text = NQ_HTTP_Response_GetBody(response);
    NQ_HTTP_Response_Free(response);
    return text;
}

std::wstring NQ_HTTP_RequestText(const std::wstring& method, const std::wstring& url, const std::wstring& data = L"") {
    // This form uses a temporary configuration with the default settings, so status and error text
    // are gone when it returns; a caller needing them passes its own object.
    NQ_HttpRequestConfig config;
    return NQ_HttpRt_Text(config, method, url, data, nullptr);
}
std::wstring NQ_HTTP_RequestText(const std::wstring& method, const std::wstring& url, const std::wstring& data,
                                 NQ_HttpRequestConfig& config) {
    return NQ_HttpRt_Text(config, method, url, data, nullptr);
}
template <typename F>
std::wstring NQ_HTTP_RequestText(const std::wstring& method, const std::wstring& url, const std::wstring& data,
                                 NQ_HttpRequestConfig& config, F progress, intptr_t user = 0) {
    return NQ_HttpRt_Text(config, method, url, data, NQ_HttpRt_Progress(progress, user));
}

// The body as a registered block (see NQ_ByteArrayFromMemory); its length goes to length.
static intptr_t NQ_HttpRt_Bytes(NQ_HttpRequestConfig& config, const std::wstring& method, const std::wstring& url,
                                const std::wstring& data, intptr_t& length,
                                const std::function<void(long long, long long)>& progress) {
    const intptr_t response = config.exchange(method, url, data, std::wstring(), progress);
    // The bytes are copied out before the response is freed, and no code page conversion touches
    // them, which suits binary content.
    const std::string bytes = NQ_NetRt_ResponseBytes(response);
    NQ_HTTP_Response_Free(response);
    const intptr_t block = NQ_ByteBlock_Register(bytes);
    // If registering failed the length is 0 as well, so the length never describes a block that
    // does not exist.
    length = block ? (intptr_t)bytes.size() : 0;
    return block;
}

template <typename F>
intptr_t NQ_HTTP_RequestBytes(const std::wstring& method, const std::wstring& url, const std::wstring& data,
                              void* config, intptr_t& length, F progress, intptr_t user = 0) {
    NQ_HttpRequestConfig fresh;
    // config may be null, in which case a temporary configuration serves this call. Any other
    // pointer must really point to an NQ_HttpRequestConfig, because the cast cannot check it.
    NQ_HttpRequestConfig& used = config ? *static_cast<NQ_HttpRequestConfig*>(config) : fresh;
    return NQ_HttpRt_Bytes(used, method, url, data, length, NQ_HttpRt_Progress(progress, user));
}
template <typename F>
intptr_t NQ_HTTP_RequestBytes(const std::wstring& method, const std::wstring& url, const std::wstring& data,
                              intptr_t& length, F progress, intptr_t user = 0) {
    NQ_HttpRequestConfig config;
    return NQ_HttpRt_Bytes(config, method, url, data, length, NQ_HttpRt_Progress(progress, user));
}

static bool NQ_HttpRt_Download(NQ_HttpRequestConfig& config, const std::wstring& url, const std::wstring& path,
                               const std::function<void(long long, long long)>& progress) {
    // Passing a path is what makes this a download to a file; the text and bytes requests pass an
    // empty one. The method is fixed to GET and no body is sent.
    const intptr_t response = config.exchange(L"GET", url, std::wstring(), path, progress);
    // Success is asked of the response before it is freed; afterwards the handle must not be used.
    const bool success = NQ_HTTP_Response_IsSuccess(response);
    NQ_HTTP_Response_Free(response);
    return success;
}

// Streams the body to a file as it arrives; a failed download leaves no file behind.
bool NQ_HTTP_RequestStreamDownload(const std::wstring& url, const std::wstring& path) {
    NQ_HttpRequestConfig config;
    return NQ_HttpRt_Download(config, url, path, nullptr);
}
bool NQ_HTTP_RequestStreamDownload(const std::wstring& url, const std::wstring& path, NQ_HttpRequestConfig& config) {
    // The configuration supplies headers, proxy and time limit, and afterwards tells why a
    // download failed through its error type and code.
    return NQ_HttpRt_Download(config, url, path, nullptr);
}
template <typename F>
bool NQ_HTTP_RequestStreamDownload(const std::wstring& url, const std::wstring& path, NQ_HttpRequestConfig& config,
                                   F progress, intptr_t user = 0) {
    return NQ_HttpRt_Download(config, url, path, NQ_HttpRt_Progress(progress, user));
}
