// The class library: HTTP类, JSON类, TCP类, UDP类, WebSocket类, 对象类 (COM automation through
// IDispatch with plain BSTR and VARIANT values) and 定时器类. The network and json runtimes come
// before this one in every program that uses it; their functions do the work.
// Each class keeps its properties as data members under the mangled Chinese names that member
// reads name, and answers method calls the generator leaves untranslated through aliases of the
// same kind. Copies of a socket or COM object share it; the last copy closes or releases it.
#ifndef NQ_CLASSES_RUNTIME_CPP
#define NQ_CLASSES_RUNTIME_CPP
#include <windows.h>
#include <windowsx.h>
#include <shellapi.h>
#include <objbase.h>
#include <oleauto.h>
#include <commctrl.h>
#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>
#pragma comment(lib, "comctl32.lib")
#pragma comment(lib, "ole32.lib")
#pragma comment(lib, "oleaut32.lib")

// Used from the json runtime.
intptr_t NQ_JSON_Parse(const std::wstring& text);
bool NQ_JSON_Free(intptr_t handle);
std::wstring NQ_JSON_Stringify(intptr_t handle, const std::wstring& path);
std::wstring NQ_JSON_Format(const std::wstring& text, intptr_t indent);
std::wstring NQ_JSON_GetString(intptr_t handle, const std::wstring& path, const std::wstring& fallback);
intptr_t NQ_JSON_GetInt(intptr_t handle, const std::wstring& path, intptr_t fallback);
double NQ_JSON_GetDouble(intptr_t handle, const std::wstring& path, double fallback);
bool NQ_JSON_GetBool(intptr_t handle, const std::wstring& path, bool fallback);
bool NQ_JSON_SetValue(intptr_t handle, const std::wstring& path, const std::wstring& text);
bool NQ_JSON_SetInt(intptr_t handle, const std::wstring& path, intptr_t number);
bool NQ_JSON_SetDouble(intptr_t handle, const std::wstring& path, double number);
bool NQ_JSON_SetBool(intptr_t handle, const std::wstring& path, bool flag);
bool NQ_JSON_Delete(intptr_t handle, const std::wstring& path);
intptr_t NQ_JSON_ArrayLength(intptr_t handle, const std::wstring& path);
std::vector<NQ_Any> NQ_JSON_GetKeys(intptr_t handle, const std::wstring& path);
bool NQ_JSON_HasKey(intptr_t handle, const std::wstring& path);
std::wstring NQ_JSON_GetType(intptr_t handle, const std::wstring& path);
// NQ_JsonClass owns the handle it gets from this function, from NQ_JSON_Clone, NQ_JSON_Parse or
// NQ_JSON_LoadFile: it holds one at a time and gives it up through NQ_JSON_Free, either when
// another document replaces it or in the destructor.
intptr_t NQ_JSON_CreateObject();
intptr_t NQ_JSON_Clone(intptr_t handle);
intptr_t NQ_JSON_LoadFile(const std::wstring& path);
bool NQ_JSON_SaveFile(intptr_t handle, const std::wstring& path, bool formatted);
std::wstring NQ_JSON_GetLastError();

// Defines a second name for a method as a forwarding template. decltype(auto) keeps a reference
// result a reference, so a setter called by its alias can still be chained. Default arguments and
// overloads work because the real method is called with just the arguments given. A braced list
// cannot go through an alias, since the parameter pack has no type to deduce from it, and the
// alias is not const, so a const object has to use the plain name.
#define NQ_CLASS_ALIAS(alias, method)                                                                                   \
    template <typename... A> decltype(auto) alias(A&&... a) { return method(std::forward<A>(a)...); }

// ---- HTTP类

class NQ_HttpClass
{
public:
    // A setting rather than a result: exchange reads this member when a request starts, so
    // assigning it directly has the same effect as calling setDisableRedirect, and clear leaves it
    // as it is.
    bool _u7981_u6b62_u91cd_u5b9a_u5411 = false;   // 禁止重定向
    // From here down the properties are a snapshot of the last exchange. They are overwritten
    // together after a request, failed or not, so a program must read them before it sends the
    // next one through the same object.
    intptr_t _u72b6_u6001_u7801 = 0;              // 状态码
    std::wstring _u54cd_u5e94_u5185_u5bb9;        // 响应内容
    std::wstring _u54cd_u5e94_u5934;              // 响应头
    std::wstring Cookies;
    // Holds the same text as Cookies; exchange assigns both in one statement, so that either name
    // reads the same value.
    std::wstring Cookie;
    std::wstring _u9519_u8bef_u4fe1_u606f;        // 错误信息
    bool _u662f_u5426_u6210_u529f = false;         // 是否成功
    double _u4e0b_u8f7d_u901f_u5ea6 = 0;           // 下载速度, bytes per second
    intptr_t _u5df2_u4e0b_u8f7d_u5b57_u8282 = 0;  // 已下载字节
    intptr_t _u4e0b_u8f7d_u603b_u5927_u5c0f = 0;  // 下载总大小

    // Adds a header or replaces the value of one already set; the list is sent with later requests
    // too, until clear. A name that is empty or holds a colon, space or line break is ignored
    // without an error, as is a value with a line break. exchange joins the headers into lines of
    // "name: value", so such characters would move the split between name and value or start
    // another header.
    NQ_HttpClass& setHeader(const std::wstring& name, const std::wstring& value) {
        if (name.empty() || name.find_first_of(L": \r\n") != std::wstring::npos || value.find_first_of(L"\r\n") != std::wstring::npos)
            return *this;
        for (auto& header : m_headers)
            if (NQ_NetRt_SameName(header.first, name)) {
                // Replacing in place keeps one entry per name and leaves its position in the list
                // unchanged. An empty value is stored like any other; it does not remove the
                // header.
                header.second = value;
                return *this;
            }
        m_headers.emplace_back(name, value);
        return *this;
    }
    // Takes rows of name and value. A row with fewer than two cells is skipped and cells after the
    // second are ignored; the rest go through setHeader, so its checks apply and the later of two
    // rows with the same name wins.
    NQ_HttpClass& setHeaderArray(const NQ_Array2D& headers) {
        for (const auto& row : headers)
            if (row.size() >= 2)
                setHeader(row[0].toStr(), row[1].toStr());
        return *this;
    }
    NQ_HttpClass& setProxy(const std::wstring& proxy, const std::wstring& user = L"", const std::wstring& password = L"") {
        m_proxy = proxy;
        m_proxyUser = user;
        m_proxyPassword = password;
        return *this;
    }
    // Zero or a negative number brings back the default of 15000 ms, where the socket classes
    // refuse such a value and keep the old one.
    NQ_HttpClass& setTimeout(intptr_t milliseconds) {
        m_timeout = milliseconds > 0 ? (int)milliseconds : 15000;
        return *this;
    }
    NQ_HttpClass& setDisableRedirect(bool disable) {
        _u7981_u6b62_u91cd_u5b9a_u5411 = disable;
        return *this;
    }
    // The body of the next request only.
    NQ_HttpClass& setPostData(const std::wstring& data) {
        // Kept until the next exchange, which empties it whether or not it used it. After
        // setPostData("a=1"), a post with data "b=2" sends "b=2", and a further post without data
        // sends an empty body, not "a=1".
        m_postData = data;
        return *this;
    }
    std::wstring get(const std::wstring& url) { return request(L"GET", url); }
    std::wstring post(const std::wstring& url, const std::wstring& data = L"") { return request(L"POST", url, data); }
    // Returns the body decoded to text. A failed request shows in the success flag and the error
    // text, as an empty result can also be a genuine empty answer.
    std::wstring request(const std::wstring& method, const std::wstring& url, const std::wstring& data = L"") {
        exchange(method, url, data, std::wstring(), nullptr);
        return _u54cd_u5e94_u5185_u5bb9;
    }
    // The body's bytes as they came into result; the number of bytes.
    intptr_t requestA(const std::wstring& method, const std::wstring& url, NQ_ByteArray* result) {
        const std::string body = exchange(method, url, std::wstring(), std::wstring(), nullptr);
        if (result)
            *result = NQ_ByteArray((const unsigned char*)body.data(), body.size());
        return (intptr_t)body.size();
    }
    std::wstring getHeader(const std::wstring& name) { return NQ_NetRt_HeaderValue(_u54cd_u5e94_u5934, name); }
    // Hands path to exchange as the save path, which the text and byte requests leave empty. The
    // outcome is the success flag that the exchange has just set, with the reason for a failure in
    // the error property.
    bool download(const std::wstring& url, const std::wstring& path) {
        exchange(L"GET", url, std::wstring(), path, nullptr);
        return _u662f_u5426_u6210_u529f;
    }
    bool downloadWithProgress(const std::wstring& url, const std::wstring& path) { return download(url, path); }
    template <typename F>
    bool downloadWithProgress(const std::wstring& url, const std::wstring& path, F callback) {
        // Wraps whatever callable was passed into the progress function that exchange expects. The
        // overload without a callback goes through download, which passes an empty function
        // instead.
        exchange(L"GET", url, std::wstring(), path, NQ_NetRt_Progress(callback));
        return _u662f_u5426_u6210_u529f;
    }
    // Forgets the headers, body and outcome; the time limit, proxy and redirect setting stay.
    void clear() {
        m_headers.clear();
        m_postData.clear();
        _u72b6_u6001_u7801 = 0;
        _u54cd_u5e94_u5185_u5bb9.clear();
        _u54cd_u5e94_u5934.clear();
        Cookies.clear();
        Cookie.clear();
        _u9519_u8bef_u4fe1_u606f.clear();
        _u662f_u5426_u6210_u529f = false;
        _u4e0b_u8f7d_u901f_u5ea6 = 0;
        _u5df2_u4e0b_u8f7d_u5b57_u8282 = 0;
        _u4e0b_u8f7d_u603b_u5927_u5c0f = 0;
    }

    // The getters return the same members that a program can read as properties, so they too
    // describe the last exchange and send nothing themselves.
    bool getDisableRedirect() const { return _u7981_u6b62_u91cd_u5b9a_u5411; }
    intptr_t getStatusCode() const { return _u72b6_u6001_u7801; }
    std::wstring getBody() const { return _u54cd_u5e94_u5185_u5bb9; }
    std::wstring getHeaders() const { return _u54cd_u5e94_u5934; }
    std::wstring getCookies() const { return Cookies; }
    std::wstring getError() const { return _u9519_u8bef_u4fe1_u606f; }
    bool isSuccess() const { return _u662f_u5426_u6210_u529f; }
    double getDownloadSpeed() const { return _u4e0b_u8f7d_u901f_u5ea6; }
    intptr_t getDownloadedBytes() const { return _u5df2_u4e0b_u8f7d_u5b57_u8282; }
    intptr_t getDownloadTotal() const { return _u4e0b_u8f7d_u603b_u5927_u5c0f; }

    NQ_CLASS_ALIAS(_u8bbe_u7f6e_u534f_u8bae_u5934, setHeader)                 // 设置协议头
    NQ_CLASS_ALIAS(_u8bbe_u7f6e_u534f_u8bae_u5934_u6570_u7ec4, setHeaderArray) // 设置协议头数组
    NQ_CLASS_ALIAS(_u8bbe_u7f6e_u4ee3_u7406, setProxy)                        // 设置代理
    NQ_CLASS_ALIAS(_u8bbe_u7f6e_u8d85_u65f6, setTimeout)                      // 设置超时
    NQ_CLASS_ALIAS(_u8bbe_u7f6e_u7981_u6b62_u91cd_u5b9a_u5411, setDisableRedirect) // 设置禁止重定向
    NQ_CLASS_ALIAS(_u63d0_u4ea4_u6570_u636e, setPostData)                     // 提交数据
    NQ_CLASS_ALIAS(GET, get)
    NQ_CLASS_ALIAS(POST, post)
    NQ_CLASS_ALIAS(_u8bf7_u6c42, request)                                     // 请求
    NQ_CLASS_ALIAS(_u8bf7_u6c42A, requestA)                                   // 请求A
    NQ_CLASS_ALIAS(_u53d6_u54cd_u5e94_u5934, getHeader)                       // 取响应头
    NQ_CLASS_ALIAS(_u4e0b_u8f7d, download)                                    // 下载
    NQ_CLASS_ALIAS(_u4e0b_u8f7d_u5e26_u8fdb_u5ea6, downloadWithProgress)      // 下载带进度
    NQ_CLASS_ALIAS(_u6e05_u7a7a, clear)                                       // 清空

private:
    // The single path for requests and downloads: it picks the body, joins the headers, runs the
    // request with the object's settings and copies the response into the properties. It returns
    // the undecoded body bytes, which requestA needs and the text methods ignore.
    std::string exchange(const std::wstring& method, const std::wstring& url, const std::wstring& data,
                         const std::wstring& savePath, const std::function<void(long long, long long)>& progress) {
        // An empty data argument means "none given", so the stored body is used. The copy must be
        // made before m_postData is cleared on the next line, or the stored body would be lost
        // before it was sent.
        const std::wstring body = data.empty() ? m_postData : data;
        m_postData.clear();
        std::wstring lines;
        for (const auto& header : m_headers)
            lines += header.first + L": " + header.second + L"\n";
        // The body goes out as UTF-8, and whether there is one is judged by these bytes: the flag
        // passed with the header lines is true just when at least one byte will be sent.
        const std::string bytes = NQ_WideToUtf8(body);
        auto response = NQ_NetRt_HttpExchange(method, url, bytes, NQ_NetRt_RequestHeaders(lines, L"", !bytes.empty()),
                                              m_timeout, _u7981_u6b62_u91cd_u5b9a_u5411, m_proxy, m_proxyUser,
                                              m_proxyPassword, 1, savePath, progress, 100);
        NQ_NetRt_SetLast(response);
        _u72b6_u6001_u7801 = response->statusCode;
        // The text depends on the content type the server gave, while the return value below stays
        // the raw bytes. Code that needs the exact bytes should use requestA and not convert this
        // text back.
        _u54cd_u5e94_u5185_u5bb9 = NQ_NetRt_BodyText(response->body, response->contentType);
        _u54cd_u5e94_u5934 = response->headers;
        Cookies = Cookie = NQ_NetRt_Cookies(response->headers, L"");
        _u9519_u8bef_u4fe1_u606f = response->error;
        _u662f_u5426_u6210_u529f = response->success;
        _u4e0b_u8f7d_u901f_u5ea6 = (double)response->speed;
        _u5df2_u4e0b_u8f7d_u5b57_u8282 = (intptr_t)response->downloaded;
        _u4e0b_u8f7d_u603b_u5927_u5c0f = (intptr_t)response->total;
        return response->body;
    }

    std::vector<std::pair<std::wstring, std::wstring>> m_headers;
    std::wstring m_proxy, m_proxyUser, m_proxyPassword, m_postData;
    int m_timeout = 15000;
};

// ---- JSON类

class NQ_JsonClass
{
public:
    // True while the object holds a document and the last parse or load did not fail. It is a
    // stored copy, updated by refresh and take, and assigning it from outside does not change the
    // document.
    bool _u662f_u5426_u6709_u6548 = false;     // 是否有效
    std::wstring _u9519_u8bef_u4fe1_u606f;    // 错误信息
    intptr_t _u6570_u91cf = 0;                // 数量, of the root

    // Starts with an empty object rather than no document, so values can be set straight away; the
    // count is 0 and the object is valid.
    NQ_JsonClass() : m_handle(NQ_JSON_CreateObject()) { refresh(); }
    // Clones the document, so a change to one copy does not show in the other. The handle itself
    // must not be copied, because both destructors would then free the same document. The error
    // text is carried over, while validity and count are worked out again from the clone.
    NQ_JsonClass(const NQ_JsonClass& other)
        : _u9519_u8bef_u4fe1_u606f(other._u9519_u8bef_u4fe1_u606f), m_handle(NQ_JSON_Clone(other.m_handle)) {
        refresh();
    }
    NQ_JsonClass& operator=(const NQ_JsonClass& other) {
        if (this != &other) {
            // The clone is made before replace frees the document held so far. The self-assignment
            // check above spares a pointless clone of the object's own document.
            replace(NQ_JSON_Clone(other.m_handle));
            _u9519_u8bef_u4fe1_u606f = other._u9519_u8bef_u4fe1_u606f;
        }
        return *this;
    }
    ~NQ_JsonClass() { NQ_JSON_Free(m_handle); }

    // A failed parse makes 是否有效 false and gives the reason in 错误信息; the previous document
    // stays readable.
    bool parse(const std::wstring& text) { return take(NQ_JSON_Parse(text)); }
    // Works like parse: a file that cannot be loaded leaves the earlier document in place, with
    // the flag false and the reason in the error text.
    bool loadFile(const std::wstring& path) { return take(NQ_JSON_LoadFile(path)); }
    bool saveFile(const std::wstring& path, bool formatted = true) { return NQ_JSON_SaveFile(m_handle, path, formatted); }
    // The getters pass fallback on for a path that gives no value, so a caller that must tell a
    // missing value from one equal to the fallback should ask exists first.
    std::wstring getString(const std::wstring& path, const std::wstring& fallback = L"") const {
        return NQ_JSON_GetString(m_handle, path, fallback);
    }
    intptr_t getInt(const std::wstring& path, intptr_t fallback = 0) const { return NQ_JSON_GetInt(m_handle, path, fallback); }
    double getDouble(const std::wstring& path, double fallback = 0.0) const { return NQ_JSON_GetDouble(m_handle, path, fallback); }
    bool getBool(const std::wstring& path, bool fallback = false) const { return NQ_JSON_GetBool(m_handle, path, fallback); }
    // Text is stored as a JSON string, whatever it looks like.
    NQ_JsonClass& setString(const std::wstring& path, const std::wstring& value) {
        NQ_JSON_SetValue(m_handle, path, value);
        return refreshed();
    }
    NQ_JsonClass& setInt(const std::wstring& path, intptr_t value) {
        NQ_JSON_SetInt(m_handle, path, value);
        return refreshed();
    }
    NQ_JsonClass& setDouble(const std::wstring& path, double value) {
        NQ_JSON_SetDouble(m_handle, path, value);
        return refreshed();
    }
    NQ_JsonClass& setBool(const std::wstring& path, bool value) {
        NQ_JSON_SetBool(m_handle, path, value);
        return refreshed();
    }
    bool exists(const std::wstring& path) const { return NQ_JSON_HasKey(m_handle, path); }
    // The outcome is kept in a local because refresh must run after the deletion and before the
    // return, or the stored count would still include the removed member.
    bool remove(const std::wstring& path) {
        const bool removed = NQ_JSON_Delete(m_handle, path);
        refresh();
        return removed;
    }
    // The empty path stands for the root, so the whole document is written. Formatting is a second
    // pass over the compact text with an indent of 2.
    std::wstring toString(bool formatted = false) const {
        const std::wstring text = NQ_JSON_Stringify(m_handle, L"");
        return formatted ? NQ_JSON_Format(text, 2) : text;
    }
    // Elements of an array or keys of an object; 0 for anything else.
    intptr_t getCount(const std::wstring& path = L"") const {
        const std::wstring type = NQ_JSON_GetType(m_handle, path);
        if (type == L"array")
            return NQ_JSON_ArrayLength(m_handle, path);
        if (type == L"object")
            return (intptr_t)NQ_JSON_GetKeys(m_handle, path).size();
        return 0;
    }
    bool isValid() const { return _u662f_u5426_u6709_u6548; }
    std::wstring getError() const { return _u9519_u8bef_u4fe1_u606f; }

    NQ_CLASS_ALIAS(_u89e3_u6790, parse)                 // 解析
    NQ_CLASS_ALIAS(_u8bfb_u6587_u4ef6, loadFile)        // 读文件
    NQ_CLASS_ALIAS(_u5199_u6587_u4ef6, saveFile)        // 写文件
    NQ_CLASS_ALIAS(_u53d6_u6587_u672c, getString)       // 取文本
    NQ_CLASS_ALIAS(_u53d6_u6574_u6570, getInt)          // 取整数
    NQ_CLASS_ALIAS(_u53d6_u5c0f_u6570, getDouble)       // 取小数
    NQ_CLASS_ALIAS(_u53d6_u903b_u8f91, getBool)         // 取逻辑
    NQ_CLASS_ALIAS(_u7f6e_u6587_u672c, setString)       // 置文本
    NQ_CLASS_ALIAS(_u7f6e_u6574_u6570, setInt)          // 置整数
    NQ_CLASS_ALIAS(_u7f6e_u5c0f_u6570, setDouble)       // 置小数
    NQ_CLASS_ALIAS(_u7f6e_u903b_u8f91, setBool)         // 置逻辑
    NQ_CLASS_ALIAS(_u8bbe_u6587_u672c, setString)       // 设文本
    NQ_CLASS_ALIAS(_u8bbe_u6574_u6570, setInt)          // 设整数
    NQ_CLASS_ALIAS(_u8bbe_u5c0f_u6570, setDouble)       // 设小数
    NQ_CLASS_ALIAS(_u8bbe_u903b_u8f91, setBool)         // 设逻辑
    NQ_CLASS_ALIAS(_u5b58_u5728, exists)                // 存在
    NQ_CLASS_ALIAS(_u5220_u9664, remove)                // 删除
    NQ_CLASS_ALIAS(_u5230_u6587_u672c, toString)        // 到文本
    NQ_CLASS_ALIAS(_u53d6_u6570_u91cf, getCount)        // 取数量

private:
    // Takes over a handle from parse or loadFile. Zero means failure: the reason is fetched at
    // once, before another json call can change it, and m_handle is not touched. A good handle
    // goes to replace, and the error text of an earlier failure is cleared.
    bool take(intptr_t handle) {
        if (handle == 0) {
            _u9519_u8bef_u4fe1_u606f = NQ_JSON_GetLastError();
            _u662f_u5426_u6709_u6548 = false;
            return false;
        }
        replace(handle);
        _u9519_u8bef_u4fe1_u606f.clear();
        return true;
    }
    // Frees the current document before storing the new handle. The handle passed in must be a
    // different one that nothing else owns, as this object will free it later.
    void replace(intptr_t handle) {
        NQ_JSON_Free(m_handle);
        m_handle = handle;
        refresh();
    }
    // Recomputes the two stored properties from m_handle. It must follow each change of the
    // document. It looks at the handle alone and leaves the error text untouched, so take sets the
    // flag itself after a failed parse.
    void refresh() {
        _u662f_u5426_u6709_u6548 = m_handle != 0;
        _u6570_u91cf = getCount();
    }
    NQ_JsonClass& refreshed() {
        refresh();
        return *this;
    }

    intptr_t m_handle = 0;
};

// ---- Sockets shared by copies

struct NQ_ClassRt_Socket
{
    // Owns one socket. The TCP, UDP and WebSocket classes hold it through a shared_ptr, so copies
    // of those objects use one connection and the socket is closed when the last of them lets go.
    SOCKET s = INVALID_SOCKET;
    explicit NQ_ClassRt_Socket(SOCKET socket) : s(socket) {}
    ~NQ_ClassRt_Socket() {
        if (s != INVALID_SOCKET)
            closesocket(s);
    }
    // A copy of this struct would close the same handle a second time, and by then Windows may
    // have given that number to another socket. Sharing therefore goes through the shared_ptr.
    NQ_ClassRt_Socket(const NQ_ClassRt_Socket&) = delete;
    NQ_ClassRt_Socket& operator=(const NQ_ClassRt_Socket&) = delete;
};

// Gives the peer's IPv4 address as text and writes its port to *port, which must not be null. The
// port arrives in network byte order and ntohs turns it round: the bytes 1F 90 become 8080. When
// the socket has no peer, the result is empty text and port 0.
static std::wstring NQ_ClassRt_PeerAddress(SOCKET s, intptr_t* port) {
    sockaddr_in address;
    // getpeername reads this as the size of the buffer and writes back the length it used, so it
    // has to be set before the call.
    int length = sizeof address;
    if (getpeername(s, (sockaddr*)&address, &length) != 0) {
        *port = 0;
        return std::wstring();
    }
    *port = ntohs(address.sin_port);
    return NQ_NetRt_AddressText(address);
}

// ---- TCP类

class NQ_TcpClass
{
public:
    // The properties belong to the object, not to the shared socket. If one copy finds the
    // connection lost, its own flag turns false, while another copy finds out at its next send or
    // receive. For a listening object the flag stays false.
    bool _u662f_u5426_u5df2_u8fde_u63a5 = false;   // 是否已连接
    std::wstring _u8fdc_u7a0b_u5730_u5740;        // 远程地址
    intptr_t _u8fdc_u7a0b_u7aef_u53e3 = 0;        // 远程端口
    intptr_t _u672c_u5730_u7aef_u53e3 = 0;        // 本地端口
    // A plain number for reading. The socket's life is governed by m_socket, so closing it through
    // this number would leave the copies with a dead handle that they later close again.
    intptr_t _u5957_u63a5_u5b57_u53e5_u67c4 = 0;  // 套接字句柄
    std::wstring _u9519_u8bef_u4fe1_u606f;        // 错误信息

    // Drops the earlier socket first, so after a failed attempt the object is unconnected and does
    // not fall back to the old connection. Other copies that share the old socket keep it open.
    bool connect(const std::wstring& address, intptr_t port) {
        close();
        std::wstring error;
        const SOCKET s = NQ_NetRt_ConnectTcp(address, (int)port, m_timeout, &error);
        if (s == INVALID_SOCKET)
            return fail(error);
        adopt(s, true);
        return true;
    }
    // Puts the object in the listening role: adopt stores the socket as not connected, so send and
    // receive refuse to use it, and m_listening, set afterwards, opens the way for accept. As with
    // connect, a previous socket is dropped first.
    bool listen(intptr_t port, intptr_t backlog = 10) {
        close();
        std::wstring error;
        const SOCKET s = NQ_NetRt_ListenTcp((int)port, (int)backlog, &error);
        if (s == INVALID_SOCKET)
            return fail(error);
        adopt(s, false);
        m_listening = true;
        return true;
    }
    bool startListen(intptr_t port) { return listen(port, 10); }
    // Waits for a client without end; an object that is not listening gives an unconnected one.
    NQ_TcpClass accept() { return acceptWithin(-1); }
    // Does not take the client; it just tells whether one is waiting. A negative time is raised to
    // 0, so this call cannot wait without end as acceptWithin does for a negative number. An
    // object that is not listening answers false at once.
    bool hasPendingConnection(intptr_t timeoutMs = 0) const {
        return m_listening && m_socket && NQ_NetRt_Readable(m_socket->s, (int)std::max<intptr_t>(timeoutMs, 0));
    }
    // Looks once and returns without waiting. The result is an object in either case, so the
    // caller checks its connected flag, and its error text says why no client was there.
    NQ_TcpClass tryAccept() { return acceptWithin(0); }
    // Returns the number of UTF-8 bytes sent, not of characters: "中a" gives 4, since 中 takes three
    // bytes. A failure gives -1, and empty text on an open connection gives 0.
    intptr_t send(const std::wstring& data) { return sendRaw(NQ_WideToUtf8(data)); }
    intptr_t sendBytes(const NQ_ByteArray& data) { return sendRaw(std::string(data.data.begin(), data.data.end())); }
    // Empty when nothing arrives within the time limit or the peer closed.
    std::wstring receive(intptr_t maxLength = 4096) { return NQ_Utf8ToWide(receiveRaw(maxLength)); }
    NQ_ByteArray receiveBytes(intptr_t maxLength = 4096) {
        const std::string bytes = receiveRaw(maxLength);
        return NQ_ByteArray((const unsigned char*)bytes.data(), bytes.size());
    }
    // Lets go of this object's share; the socket closes when no copy holds it. The flags and the
    // handle are reset, but the error text, the addresses and the ports keep their last values and
    // can still be read.
    void close() {
        m_socket.reset();
        m_listening = false;
        _u662f_u5426_u5df2_u8fde_u63a5 = false;
        _u5957_u63a5_u5b57_u53e5_u67c4 = 0;
    }
    bool setTimeout(intptr_t milliseconds) {
        // Refusing zero and negative numbers matters because the time limit goes to waiting calls,
        // and the previous limit stays in force when false is returned.
        if (milliseconds <= 0)
            return false;
        m_timeout = (int)milliseconds;
        return true;
    }

    bool isConnected() const { return _u662f_u5426_u5df2_u8fde_u63a5; }
    std::wstring getRemoteAddress() const { return _u8fdc_u7a0b_u5730_u5740; }
    intptr_t getRemotePort() const { return _u8fdc_u7a0b_u7aef_u53e3; }
    intptr_t getLocalPort() const { return _u672c_u5730_u7aef_u53e3; }
    intptr_t getSocketHandle() const { return _u5957_u63a5_u5b57_u53e5_u67c4; }
    std::wstring getError() const { return _u9519_u8bef_u4fe1_u606f; }

    NQ_CLASS_ALIAS(_u8fde_u63a5, connect)                                  // 连接
    NQ_CLASS_ALIAS(_u76d1_u542c, listen)                                   // 监听
    NQ_CLASS_ALIAS(_u542f_u52a8, startListen)                              // 启动
    NQ_CLASS_ALIAS(_u7b49_u5f85_u8fde_u63a5, accept)                       // 等待连接
    NQ_CLASS_ALIAS(_u6709_u5f85_u63a5_u53d7_u8fde_u63a5, hasPendingConnection) // 有待接受连接
    NQ_CLASS_ALIAS(_u5c1d_u8bd5_u63a5_u53d7_u8fde_u63a5, tryAccept)        // 尝试接受连接
    NQ_CLASS_ALIAS(_u53d1_u9001, send)                                     // 发送
    NQ_CLASS_ALIAS(_u53d1_u9001_u5b57_u8282_u96c6, sendBytes)              // 发送字节集
    NQ_CLASS_ALIAS(_u63a5_u6536, receive)                                  // 接收
    NQ_CLASS_ALIAS(_u63a5_u6536_u5b57_u8282_u96c6, receiveBytes)           // 接收字节集
    NQ_CLASS_ALIAS(_u5173_u95ed, close)                                    // 关闭
    NQ_CLASS_ALIAS(_u8bbe_u7f6e_u8d85_u65f6, setTimeout)                   // 设置超时

private:
    bool fail(const std::wstring& error) {
        _u9519_u8bef_u4fe1_u606f = error;
        return false;
    }
    // Makes a fresh socket the object's own and sets the properties from it. The caller must hand
    // over a valid socket that nothing else closes. The remote address and port are read just for
    // a connection, as a listening socket has no peer. The error text is cleared last, so success
    // leaves no old message.
    void adopt(SOCKET s, bool connected) {
        m_socket = std::make_shared<NQ_ClassRt_Socket>(s);
        _u5957_u63a5_u5b57_u53e5_u67c4 = (intptr_t)s;
        _u672c_u5730_u7aef_u53e3 = NQ_NetRt_LocalPort(s);
        _u662f_u5426_u5df2_u8fde_u63a5 = connected;
        if (connected)
            _u8fdc_u7a0b_u5730_u5740 = NQ_ClassRt_PeerAddress(s, &_u8fdc_u7a0b_u7aef_u53e3);
        _u9519_u8bef_u4fe1_u606f.clear();
    }
    // Common path of accept and tryAccept. A negative time skips the check for a waiting client
    // and lets the system call block; zero or more waits at most that long. The returned object is
    // unconnected, with the reason in its error text, unless a client was really accepted.
    NQ_TcpClass acceptWithin(int timeoutMs) {
        NQ_TcpClass client;
        if (!m_listening || !m_socket) {
            // A call on an object that is not listening is the caller's mistake, so the message
            // goes into both objects. The failures further down are recorded in the returned
            // object alone.
            client._u9519_u8bef_u4fe1_u606f = _u9519_u8bef_u4fe1_u606f = L"没有在监听";
            return client;
        }
        if (timeoutMs >= 0 && !NQ_NetRt_Readable(m_socket->s, timeoutMs)) {
            client._u9519_u8bef_u4fe1_u606f = L"没有待接受的连接";
            return client;
        }
        // The leading :: is needed because the member function accept would otherwise hide the
        // Winsock one. The NULL arguments skip the peer's address here, as adopt asks the socket
        // for it.
        const SOCKET s = ::accept(m_socket->s, NULL, NULL);
        if (s == INVALID_SOCKET) {
            client._u9519_u8bef_u4fe1_u606f = NQ_NetRt_SocketError(L"接受连接失败");
            return client;
        }
        // The accepted client takes over the listener's time limit, so setTimeout on the listener
        // covers clients accepted afterwards but not those already handed out.
        client.m_timeout = m_timeout;
        client.adopt(s, true);
        return client;
    }
    // Both send methods end here. A failed send marks the connection as gone, because part of the
    // bytes may already have left and the stream could not be continued correctly. The shared
    // socket itself stays held until close or the next connect.
    intptr_t sendRaw(const std::string& bytes) {
        if (!m_socket || !_u662f_u5426_u5df2_u8fde_u63a5) {
            fail(L"没有连接");
            return -1;
        }
        if (!NQ_NetRt_SendAll(m_socket->s, bytes.data(), bytes.size())) {
            _u662f_u5426_u5df2_u8fde_u63a5 = false;
            fail(NQ_NetRt_SocketError(L"发送失败"));
            return -1;
        }
        return (intptr_t)bytes.size();
    }
    // Waits up to the time limit for data and returns what one recv gives. TCP is a stream, so two
    // sends may arrive together and one may arrive in pieces; a caller that needs a whole message
    // has to collect it. Empty means an error, a timeout or a closed peer, told apart by the error
    // text and the connected flag.
    std::string receiveRaw(intptr_t maxLength) {
        if (!m_socket || !_u662f_u5426_u5df2_u8fde_u63a5) {
            fail(L"没有连接");
            return std::string();
        }
        // A timeout leaves the connected flag alone, so the caller can simply receive again on the
        // same connection.
        if (!NQ_NetRt_Readable(m_socket->s, m_timeout)) {
            fail(L"接收超时");
            return std::string();
        }
        // Keeps the buffer between 1 byte and 16 << 20, that is 16777216 bytes. A length of 0 or
        // -5 becomes 1, as recv with an empty buffer would return 0 and look like a closed peer; a
        // length of 20000000 becomes 16777216.
        std::string buffer((size_t)std::max<intptr_t>(std::min<intptr_t>(maxLength, 16 << 20), 1), '\0');
        const int got = recv(m_socket->s, &buffer[0], (int)buffer.size(), 0);
        // recv gives 0 when the peer has closed its side and a negative number on an error. Both
        // end the connection for this object.
        if (got <= 0) {
            _u662f_u5426_u5df2_u8fde_u63a5 = false;
            fail(L"连接已关闭");
            return std::string();
        }
        // Cuts the buffer to the bytes received, or the zero bytes it was filled with would follow
        // the data.
        buffer.resize((size_t)got);
        return buffer;
    }

    std::shared_ptr<NQ_ClassRt_Socket> m_socket;
    bool m_listening = false;
    // Milliseconds for connecting and for waiting on data. Waiting for a client does not use it.
    int m_timeout = 10000;
};

// ---- UDP类

class NQ_UdpClass
{
public:
    // The sender's address and port describe the last datagram that was received; a failed receive
    // leaves them as they were.
    std::wstring _u53d1_u9001_u65b9_u5730_u5740;  // 发送方地址
    intptr_t _u53d1_u9001_u65b9_u7aef_u53e3 = 0;  // 发送方端口
    intptr_t _u672c_u5730_u7aef_u53e3 = 0;        // 本地端口
    std::wstring _u9519_u8bef_u4fe1_u606f;        // 错误信息

    // Replaces the socket held so far. Port 0 lets the system choose a free port, and the number
    // it chose is then read back into the local port property. A failed bind leaves the object
    // without a socket.
    bool bind(intptr_t port) {
        m_socket.reset();
        const intptr_t s = NQ_UDP_Create(port);
        // NQ_UDP_Create reports failure as 0, not as INVALID_SOCKET like the TCP helpers, so this
        // test must not be changed to match theirs.
        if (s == 0) {
            _u9519_u8bef_u4fe1_u606f = NQ_NetRt_SocketError(L"绑定端口失败");
            return false;
        }
        m_socket = std::make_shared<NQ_ClassRt_Socket>((SOCKET)s);
        // The limits live in the socket, so a time set before bind has to be applied to the new
        // socket here. setTimeout applies it directly when there already is one.
        NQ_NetRt_SetTimeouts((SOCKET)s, m_timeout, m_timeout);
        _u672c_u5730_u7aef_u53e3 = NQ_NetRt_LocalPort((SOCKET)s);
        _u9519_u8bef_u4fe1_u606f.clear();
        return true;
    }
    intptr_t sendTo(const std::wstring& address, intptr_t port, const std::wstring& data) {
        return sendRaw(address, port, NQ_WideToUtf8(data));
    }
    intptr_t sendBytesTo(const std::wstring& address, intptr_t port, const NQ_ByteArray& data) {
        return sendRaw(address, port, std::string(data.data.begin(), data.data.end()));
    }
    std::wstring receiveFrom(intptr_t maxLength = 4096) { return NQ_Utf8ToWide(receiveRaw(maxLength)); }
    NQ_ByteArray receiveBytesFrom(intptr_t maxLength = 4096) {
        const std::string bytes = receiveRaw(maxLength);
        return NQ_ByteArray((const unsigned char*)bytes.data(), bytes.size());
    }
    void close() {
        // The senders table is keyed by the socket number. The last holder erases its entry before
        // the socket closes, because Windows may give the same number to a new socket, which would
        // then start with a stranger's sender. With other copies still holding the socket the
        // entry stays, as they may ask for it.
        if (m_socket && m_socket.use_count() == 1) {
            std::lock_guard<std::mutex> lock(g_NQ_UdpLock);
            g_NQ_UdpSenders.erase((intptr_t)m_socket->s);
        }
        m_socket.reset();
        _u672c_u5730_u7aef_u53e3 = 0;
    }
    // Creates a socket on a free port when there is none yet, so broadcasting can be allowed
    // before the first send. Binding to another port afterwards makes a new socket, on which it
    // has to be allowed again.
    bool setBroadcast(bool allow) { return ready() && NQ_UDP_SetBroadcast((intptr_t)m_socket->s, allow); }
    bool enableBroadcast(bool allow = true) { return setBroadcast(allow); }
    // Sets one limit for sending and receiving. Without a socket the number is just remembered and
    // bind applies it.
    bool setTimeout(intptr_t milliseconds) {
        if (milliseconds <= 0)
            return false;
        m_timeout = (int)milliseconds;
        if (m_socket)
            NQ_NetRt_SetTimeouts(m_socket->s, m_timeout, m_timeout);
        return true;
    }

    std::wstring getSenderAddress() const { return _u53d1_u9001_u65b9_u5730_u5740; }
    intptr_t getSenderPort() const { return _u53d1_u9001_u65b9_u7aef_u53e3; }
    intptr_t getLocalPort() const { return _u672c_u5730_u7aef_u53e3; }
    std::wstring getError() const { return _u9519_u8bef_u4fe1_u606f; }

    NQ_CLASS_ALIAS(_u7ed1_u5b9a, bind)                                  // 绑定
    NQ_CLASS_ALIAS(_u53d1_u9001_u5230, sendTo)                          // 发送到
    NQ_CLASS_ALIAS(_u53d1_u9001_u5b57_u8282_u96c6_u5230, sendBytesTo)   // 发送字节集到
    NQ_CLASS_ALIAS(_u63a5_u6536_u81ea, receiveFrom)                     // 接收自
    NQ_CLASS_ALIAS(_u63a5_u6536_u5b57_u8282_u96c6_u81ea, receiveBytesFrom) // 接收字节集自
    NQ_CLASS_ALIAS(_u5173_u95ed, close)                                 // 关闭
    NQ_CLASS_ALIAS(_u8bbe_u7f6e_u5e7f_u64ad, setBroadcast)              // 设置广播
    NQ_CLASS_ALIAS(_u542f_u7528_u5e7f_u64ad, enableBroadcast)           // 启用广播
    NQ_CLASS_ALIAS(_u8bbe_u7f6e_u8d85_u65f6, setTimeout)                // 设置超时

private:
    // Sending first binds to a free port, so the peer can answer.
    bool ready() { return m_socket || bind(0); }
    // Returns the count from the send or a negative number on failure. UDP gives no sign that the
    // datagram arrived, so a count of bytes means no more than that it was handed to the network.
    intptr_t sendRaw(const std::wstring& address, intptr_t port, const std::string& bytes) {
        if (!ready())
            return -1;
        const intptr_t sent = NQ_NetRt_UdpSend((intptr_t)m_socket->s, address, port, bytes);
        if (sent < 0)
            _u9519_u8bef_u4fe1_u606f = NQ_NetRt_SocketError(L"发送失败");
        return sent;
    }
    // Needs a bound socket and does not create one, unlike sending: on a port chosen this moment
    // no peer could know where to write. After a successful receive the sender's address and port
    // are fetched for the same socket, so a reply can go straight back with sendTo.
    std::string receiveRaw(intptr_t maxLength) {
        std::string bytes;
        if (!m_socket) {
            _u9519_u8bef_u4fe1_u606f = L"没有绑定端口";
            return bytes;
        }
        if (!NQ_NetRt_UdpReceive((intptr_t)m_socket->s, maxLength, &bytes)) {
            _u9519_u8bef_u4fe1_u606f = L"接收超时或失败";
            return bytes;
        }
        _u53d1_u9001_u65b9_u5730_u5740 = NQ_UDP_GetSenderAddress((intptr_t)m_socket->s);
        _u53d1_u9001_u65b9_u7aef_u53e3 = NQ_UDP_GetSenderPort((intptr_t)m_socket->s);
        return bytes;
    }

    std::shared_ptr<NQ_ClassRt_Socket> m_socket;
    int m_timeout = 5000;
};

// ---- WebSocket类

class NQ_WebSocketClass
{
public:
    bool _u662f_u5426_u5df2_u8fde_u63a5 = false;   // 是否已连接
    // Moves from 0 to 1 in connect once the address has been accepted, to 2 in adopt and back to 0
    // on failure, loss or close. A listening object stays at 0, so this does not tell whether it
    // is listening.
    intptr_t _u72b6_u6001 = 0;                    // 状态: 0 closed, 1 connecting, 2 open, 3 closing
    intptr_t _u5957_u63a5_u5b57_u53e5_u67c4 = 0;  // 套接字句柄
    std::wstring _u9519_u8bef_u4fe1_u606f;        // 错误信息

    // ws://host[:port][/path]; encrypted wss:// connections are not offered.
    bool connect(const std::wstring& url) {
        // Ends an earlier connection, with its close frame, before the new address is even looked
        // at. A bad address therefore also leaves the object unconnected.
        close();
        std::wstring rest;
        if (url.compare(0, 5, L"ws://") == 0)
            rest = url.substr(5);
        else
            return fail(url.compare(0, 6, L"wss://") == 0 ? L"不支持 wss:// 加密连接" : L"WebSocket 网址无效：" + url);
        const size_t slash = rest.find(L'/');
        const std::wstring path = slash == std::wstring::npos ? L"/" : rest.substr(slash);
        std::wstring host = rest.substr(0, slash);
        int port = 80;
        const size_t colon = host.rfind(L':');
        if (colon != std::wstring::npos) {
            // _wtoi gives 0 for text that does not start with a number, so "host:" and "host:abc"
            // end up as port 0 and are refused by the range check below.
            port = _wtoi(host.c_str() + colon + 1);
            host = host.substr(0, colon);
        }
        if (host.empty() || port <= 0 || port > 65535)
            return fail(L"WebSocket 网址无效：" + url);
        _u72b6_u6001 = 1;
        std::wstring error;
        const SOCKET s = NQ_NetRt_ConnectTcp(host, port, m_timeout, &error);
        if (s == INVALID_SOCKET)
            return fail(error);
        // The socket gets its owner before the handshake, so that the early return after a failed
        // handshake closes it. The object's own members are not changed until adopt.
        auto socket = std::make_shared<NQ_ClassRt_Socket>(s);
        std::wstring headers;
        // The stored headers are sent with the opening request and stay for later connects; close
        // does not remove them. Each one is ended by the line break that HTTP uses.
        for (const auto& header : m_headers)
            headers += header.first + L": " + header.second + L"\r\n";
        if (!NQ_WebSocket_ClientHandshake(s, host, port, path, headers, m_timeout, &error))
            return fail(error);
        adopt(socket, true);
        return true;
    }
    // Sets the members itself instead of calling adopt, because adopt would mark the object as
    // connected and in state 2. A listening socket carries no messages; these go through the
    // objects that accepting returns.
    bool listen(intptr_t port) {
        close();
        std::wstring error;
        const SOCKET s = NQ_NetRt_ListenTcp((int)port, SOMAXCONN, &error);
        if (s == INVALID_SOCKET)
            return fail(error);
        m_socket = std::make_shared<NQ_ClassRt_Socket>(s);
        m_listening = true;
        _u5957_u63a5_u5b57_u53e5_u67c4 = (intptr_t)s;
        return true;
    }
    // Waits for a client without end, then for its handshake as long as the time limit allows;
    // a client that sends no valid handshake gives an unconnected object with the reason.
    NQ_WebSocketClass acceptWebSocket() { return acceptWithin(-1); }
    bool hasPendingConnection(intptr_t timeoutMs = 0) const {
        return m_listening && m_socket && NQ_NetRt_Readable(m_socket->s, (int)std::max<intptr_t>(timeoutMs, 0));
    }
    // Does not wait for a client, but once one is there its handshake can still take up to the
    // object's time limit, so the call may not return at once.
    NQ_WebSocketClass tryAcceptWebSocket() { return acceptWithin(0); }
    // Refuses the same characters as the HTTP class, as a line break would start another header in
    // the opening request. Setting a name twice adds a second entry and does not replace the
    // first, and calls after connect count for the next connection.
    NQ_WebSocketClass& setHeader(const std::wstring& name, const std::wstring& value) {
        if (!name.empty() && name.find_first_of(L": \r\n") == std::wstring::npos && value.find_first_of(L"\r\n") == std::wstring::npos)
            m_headers.emplace_back(name, value);
        return *this;
    }
    bool setTimeout(intptr_t milliseconds) {
        if (milliseconds <= 0)
            return false;
        m_timeout = (int)milliseconds;
        return true;
    }
    bool send(const std::wstring& message) { return sendFrame(NQ_WS_Text, NQ_WideToUtf8(message)); }
    bool sendBytes(const NQ_ByteArray& data) { return sendFrame(NQ_WS_Binary, std::string(data.data.begin(), data.data.end())); }
    // The next message (text or binary) as text; empty when none came in time or the connection ended.
    std::wstring receive(intptr_t timeoutMs = 5000) { return NQ_Utf8ToWide(receiveRaw(timeoutMs)); }
    NQ_ByteArray receiveBytes(intptr_t timeoutMs = 5000) {
        const std::string bytes = receiveRaw(timeoutMs);
        return NQ_ByteArray((const unsigned char*)bytes.data(), bytes.size());
    }
    // Tells the peer before the socket goes, and does not wait for its answer. There is no
    // destructor that does this: an object that just goes out of scope drops its share of the
    // socket without a close frame. Calling it twice is harmless, since the second call finds no
    // connection.
    void close() {
        if (m_socket && _u662f_u5426_u5df2_u8fde_u63a5) {
            _u72b6_u6001 = 3;
            // The two bytes are the close code with its high byte first: 3 * 256 + 232 = 1000,
            // which the WebSocket protocol defines as normal closure. The length is given
            // explicitly because these are binary data and not text.
            NQ_WebSocket_SendFrame(m_socket->s, NQ_WS_Close, std::string("\x03\xE8", 2), m_client);
        }
        m_socket.reset();
        m_listening = false;
        _u662f_u5426_u5df2_u8fde_u63a5 = false;
        _u72b6_u6001 = 0;
        _u5957_u63a5_u5b57_u53e5_u67c4 = 0;
    }
    bool Ping() { return sendFrame(NQ_WS_Ping, "Narvo"); }

    bool isConnected() const { return _u662f_u5426_u5df2_u8fde_u63a5; }
    intptr_t getState() const { return _u72b6_u6001; }
    intptr_t getSocketHandle() const { return _u5957_u63a5_u5b57_u53e5_u67c4; }
    std::wstring getError() const { return _u9519_u8bef_u4fe1_u606f; }

    NQ_CLASS_ALIAS(_u8fde_u63a5, connect)                                      // 连接
    NQ_CLASS_ALIAS(_u76d1_u542c, listen)                                       // 监听
    NQ_CLASS_ALIAS(_u7b49_u5f85_u8fde_u63a5, acceptWebSocket)                  // 等待连接
    NQ_CLASS_ALIAS(_u6709_u5f85_u63a5_u53d7_u8fde_u63a5, hasPendingConnection) // 有待接受连接
    NQ_CLASS_ALIAS(_u5c1d_u8bd5_u63a5_u53d7_u8fde_u63a5, tryAcceptWebSocket)   // 尝试接受连接
    NQ_CLASS_ALIAS(_u8bbe_u7f6e_u534f_u8bae_u5934, setHeader)                  // 设置协议头
    NQ_CLASS_ALIAS(_u8bbe_u7f6e_u8d85_u65f6, setTimeout)                       // 设置超时
    NQ_CLASS_ALIAS(_u53d1_u9001, send)                                         // 发送
    NQ_CLASS_ALIAS(_u53d1_u9001_u5b57_u8282_u96c6, sendBytes)                  // 发送字节集
    NQ_CLASS_ALIAS(_u63a5_u6536, receive)                                      // 接收
    NQ_CLASS_ALIAS(_u63a5_u6536_u5b57_u8282_u96c6, receiveBytes)               // 接收字节集
    NQ_CLASS_ALIAS(_u5173_u95ed, close)                                        // 关闭

private:
    // Records a problem that does not itself end the connection. The state is derived from the
    // connected flag: a receive that timed out on an open connection stays at 2, while a connect
    // that got as far as 1 falls back to 0.
    bool fail(const std::wstring& error) {
        _u9519_u8bef_u4fe1_u606f = error;
        _u72b6_u6001 = _u662f_u5426_u5df2_u8fde_u63a5 ? 2 : 0;
        return false;
    }
    // Called after the handshake has succeeded, for both sides of a connection. client tells which
    // side this object is, and it must be right, because the protocol requires masked frames from
    // a client and unmasked ones from a server.
    void adopt(const std::shared_ptr<NQ_ClassRt_Socket>& socket, bool client) {
        m_socket = socket;
        m_client = client;
        _u662f_u5426_u5df2_u8fde_u63a5 = true;
        _u72b6_u6001 = 2;
        _u5957_u63a5_u5b57_u53e5_u67c4 = (intptr_t)socket->s;
        _u9519_u8bef_u4fe1_u606f.clear();
    }
    // Used when the connection itself is broken. Unlike fail it lets go of the socket, and it
    // sends no close frame, as nothing can be expected to get through. m_listening is not touched,
    // since a listening object does not reach this method.
    void lost(const std::wstring& error) {
        m_socket.reset();
        _u662f_u5426_u5df2_u8fde_u63a5 = false;
        _u72b6_u6001 = 0;
        _u5957_u63a5_u5b57_u53e5_u67c4 = 0;
        _u9519_u8bef_u4fe1_u606f = error;
    }
    // Works in two stages: the wait for a client, ruled by timeoutMs with a negative number
    // meaning without end, and then the handshake, ruled by m_timeout. Whatever fails, the caller
    // gets an unconnected object that holds the reason.
    NQ_WebSocketClass acceptWithin(int timeoutMs) {
        NQ_WebSocketClass peer;
        peer.m_timeout = m_timeout;
        if (!m_listening || !m_socket) {
            peer._u9519_u8bef_u4fe1_u606f = _u9519_u8bef_u4fe1_u606f = L"没有在监听";
            return peer;
        }
        if (timeoutMs >= 0 && !NQ_NetRt_Readable(m_socket->s, timeoutMs)) {
            peer._u9519_u8bef_u4fe1_u606f = L"没有待接受的连接";
            return peer;
        }
        const SOCKET s = ::accept(m_socket->s, NULL, NULL);
        if (s == INVALID_SOCKET) {
            peer._u9519_u8bef_u4fe1_u606f = NQ_NetRt_SocketError(L"接受连接失败");
            return peer;
        }
        // Owned before the handshake, so a client that fails it is disconnected when this method
        // returns. The listening socket is not affected and can accept the next client.
        auto socket = std::make_shared<NQ_ClassRt_Socket>(s);
        std::wstring error;
        if (!NQ_WebSocket_ServerHandshake(s, m_timeout, &error)) {
            peer._u9519_u8bef_u4fe1_u606f = _u9519_u8bef_u4fe1_u606f = error;
            return peer;
        }
        // false marks this end as the server, so its frames go out and are read with the server's
        // side of the masking rules.
        peer.adopt(socket, false);
        return peer;
    }
    bool sendFrame(int opcode, const std::string& payload) {
        if (!m_socket || !_u662f_u5426_u5df2_u8fde_u63a5)
            return fail(L"没有连接");
        if (!NQ_WebSocket_SendFrame(m_socket->s, opcode, payload, m_client)) {
            // The error text is built before lost runs, as arguments are evaluated before the
            // call. That order is needed: lost may close the socket, and closing could overwrite
            // the socket error that the text reports.
            lost(NQ_NetRt_SocketError(L"发送失败"));
            return false;
        }
        return true;
    }
    std::string receiveRaw(intptr_t timeoutMs) {
        std::string payload;
        if (!m_socket || !_u662f_u5426_u5df2_u8fde_u63a5) {
            fail(L"没有连接");
            return payload;
        }
        std::wstring error;
        // The result sorts the outcome: 0 is a timeout and keeps the connection, a negative number
        // means it ended and the socket is dropped, and a positive one is a message in payload. A
        // negative timeoutMs is raised to 0, so it does not mean waiting without end.
        const int kind = NQ_WebSocket_ReadMessage(m_socket->s, !m_client, (int)std::max<intptr_t>(timeoutMs, 0), &payload, &error);
        if (kind == 0)
            fail(L"接收超时");
        else if (kind < 0)
            lost(error);
        return payload;
    }

    std::shared_ptr<NQ_ClassRt_Socket> m_socket;
    std::vector<std::pair<std::wstring, std::wstring>> m_headers;
    bool m_listening = false;
    bool m_client = true;
    // Milliseconds for connecting and for the handshake on either side. Accepted objects start
    // with the listener's value.
    int m_timeout = 5000;
};

// ---- 对象类

class NQ_ComObject
{
public:
    bool _u662f_u5426_u6709_u6548 = false;    // 是否有效
    std::wstring _u9519_u8bef_u4fe1_u606f;   // 错误信息

    // Starts without an object. Method calls then fail with an error text and give empty text, 0
    // or false, so a program can go on and check validity later.
    NQ_ComObject() {}
    // Both objects refer to the same COM object and each holds its own reference. A property set
    // through one copy is seen through the other, and releasing one leaves the other usable.
    NQ_ComObject(const NQ_ComObject& other) { assign(other.m_dispatch, other._u9519_u8bef_u4fe1_u606f); }
    NQ_ComObject& operator=(const NQ_ComObject& other) {
        if (this != &other)
            assign(other.m_dispatch, other._u9519_u8bef_u4fe1_u606f);
        return *this;
    }
    ~NQ_ComObject() { release(); }

    // A new object of a program identifier such as "Scripting.Dictionary".
    bool create(const std::wstring& progId) {
        release();
        CLSID clsid;
        if (!startCom() || FAILED(CLSIDFromProgID(progId.c_str(), &clsid)))
            return fail(L"未知的程序标识：" + progId);
        IDispatch* dispatch = NULL;
        const HRESULT result = CoCreateInstance(clsid, NULL, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch, (void**)&dispatch);
        if (FAILED(result) || !dispatch)
            return fail(L"无法创建对象：" + progId + hresultText(result));
        // CoCreateInstance has already counted a reference for the caller, and take keeps it
        // without adding one. Using assign here would leave a reference that nobody releases.
        take(dispatch);
        return true;
    }
    // The running object of a program; false when the program is not running.
    bool connect(const std::wstring& progId) {
        release();
        CLSID clsid;
        if (!startCom() || FAILED(CLSIDFromProgID(progId.c_str(), &clsid)))
            return fail(L"未知的程序标识：" + progId);
        IUnknown* unknown = NULL;
        if (FAILED(GetActiveObject(clsid, NULL, &unknown)) || !unknown)
            return fail(L"程序没有运行：" + progId);
        IDispatch* dispatch = NULL;
        const HRESULT result = unknown->QueryInterface(IID_IDispatch, (void**)&dispatch);
        // QueryInterface counts a reference of its own for dispatch, so the one on unknown is
        // given back at once, whether or not the query worked.
        unknown->Release();
        if (FAILED(result) || !dispatch)
            return fail(L"对象不支持自动化：" + progId);
        take(dispatch);
        return true;
    }
    // The object a property names; names may be joined by dots ("ActiveWorkbook.ActiveSheet").
    NQ_ComObject getObject(const std::wstring& name) {
        NQ_ComObject current(*this);
        size_t start = 0;
        while (start <= name.size() && current.m_dispatch) {
            size_t end = name.find(L'.', start);
            if (end == std::wstring::npos)
                end = name.size();
            VARIANT value;
            VariantInit(&value);
            // Both flags are given because some objects offer a member as a property and others as
            // a method without arguments. On failure the reason is copied into this object as well
            // as into the returned one.
            if (!current.call(name.substr(start, end - start), DISPATCH_PROPERTYGET | DISPATCH_METHOD, {}, &value)) {
                NQ_ComObject failed;
                failed._u9519_u8bef_u4fe1_u606f = _u9519_u8bef_u4fe1_u606f = current._u9519_u8bef_u4fe1_u606f;
                return failed;
            }
            NQ_ComObject next;
            // assign adds its own reference, so the VariantClear below can release the one in
            // value. A result that is not an object leaves next empty, which ends the loop and
            // returns next with its message.
            if (value.vt == VT_DISPATCH && value.pdispVal)
                next.assign(value.pdispVal, L"");
            else
                next._u9519_u8bef_u4fe1_u606f = L"「" + name.substr(start, end - start) + L"」不是对象";
            VariantClear(&value);
            current = next;
            start = end + 1;
        }
        return current;
    }
    template <typename... A>
    std::wstring invoke(const std::wstring& method, const A&... arguments) {
        return textOf(callMethod(method, {NQ_Any(arguments)...}));
    }
    template <typename... A>
    intptr_t invokeInt(const std::wstring& method, const A&... arguments) {
        return (intptr_t)numberOf(callMethod(method, {NQ_Any(arguments)...}));
    }
    template <typename... A>
    bool invokeBool(const std::wstring& method, const A&... arguments) {
        return numberOf(callMethod(method, {NQ_Any(arguments)...})) != 0;
    }
    // Ignores the outcome of call because value then stays empty and textOf gives empty text; the
    // reason is in the error property. An object as a value also gives empty text and has to be
    // read with getObject.
    std::wstring getProperty(const std::wstring& name) {
        VARIANT value;
        VariantInit(&value);
        call(name, DISPATCH_PROPERTYGET, {}, &value);
        return textOf(value);
    }
    bool setProperty(const std::wstring& name, const std::wstring& value) { return put(name, NQ_Any(value)); }
    bool setPropertyInt(const std::wstring& name, intptr_t value) { return put(name, NQ_Any((long long)value)); }
    bool setPropertyBool(const std::wstring& name, bool value) { return put(name, NQ_Any(value)); }
    bool setPropertyDouble(const std::wstring& name, double value) { return put(name, NQ_Any(value)); }
    bool setProperty(const std::wstring& name, const NQ_Any& value) { return put(name, value); }
    // Gives up this object's reference; the COM object lives on while others hold it. Clearing the
    // pointer makes a second release harmless, which the destructor relies on. The error text is
    // kept.
    void release() {
        if (m_dispatch)
            m_dispatch->Release();
        m_dispatch = NULL;
        _u662f_u5426_u6709_u6548 = false;
    }
    bool save() { return succeeded(L"Save", {}); }
    bool saveAs(const std::wstring& path) { return succeeded(L"SaveAs", {NQ_Any(path)}); }
    // Saves a document that has a path, else saves it under the given one.
    bool smartSave(const std::wstring& path = L"") {
        const std::wstring current = getProperty(L"Path");
        if (!current.empty())
            return save();
        if (path.empty())
            return fail(L"新文档需要给出保存路径");
        return saveAs(path);
    }
    // Passes its flag as the first argument of the object's Close method, so with the default
    // false unsaved changes are given up.
    bool closeDocument(bool saveChanges = false) { return succeeded(L"Close", {NQ_Any(saveChanges)}); }
    void quit() { succeeded(L"Quit", {}); }
    void setDisplayAlerts(bool show) { put(L"DisplayAlerts", NQ_Any(show)); }
    void setVisible(bool visible) { put(L"Visible", NQ_Any(visible)); }
    std::wstring getCurrentFilePath() { return getProperty(L"FullName"); }
    // Gives 0 both for an empty collection and for an object without a usable Count; the error
    // text shows which it was.
    intptr_t getCount() {
        VARIANT value;
        VariantInit(&value);
        call(L"Count", DISPATCH_PROPERTYGET | DISPATCH_METHOD, {}, &value);
        return (intptr_t)numberOf(value);
    }
    // How index is read, as a position or a key, and whether positions start at 0 or 1, is up to
    // the COM object. If the call fails, the reason is in this object while the returned one is
    // just invalid; the same goes for an item that is a plain value and not an object.
    NQ_ComObject getItem(const NQ_Any& index) {
        NQ_ComObject item;
        VARIANT value;
        VariantInit(&value);
        if (call(L"Item", DISPATCH_PROPERTYGET | DISPATCH_METHOD, {index}, &value) && value.vt == VT_DISPATCH && value.pdispVal)
            item.assign(value.pdispVal, L"");
        VariantClear(&value);
        return item;
    }
    // The names of the object's methods and properties, one per line.
    std::wstring showHelp() {
        if (!m_dispatch)
            return std::wstring();
        ITypeInfo* info = NULL;
        TYPEATTR* attributes = NULL;
        if (FAILED(m_dispatch->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info)) || !info)
            return std::wstring();
        std::wstring names;
        if (SUCCEEDED(info->GetTypeAttr(&attributes))) {
            for (UINT i = 0; i < attributes->cFuncs; ++i) {
                FUNCDESC* function = NULL;
                if (FAILED(info->GetFuncDesc(i, &function)))
                    continue;
                BSTR name = NULL;
                UINT count = 0;
                if (SUCCEEDED(info->GetNames(function->memid, &name, 1, &count)) && name) {
                    // The names are kept as lines so that a whole name can be searched for between
                    // two line breaks. With "Items" already listed, a search for "Item" finds no
                    // match and adds it, while a second "Items" is skipped.
                    const std::wstring text(name, SysStringLen(name));
                    // A property has a get and a put function; it is listed once.
                    if ((L"\n" + names).find(L"\n" + text + L"\n") == std::wstring::npos)
                        names += text + L"\n";
                    SysFreeString(name);
                }
                info->ReleaseFuncDesc(function);
            }
            info->ReleaseTypeAttr(attributes);
        }
        info->Release();
        return names;
    }

    bool isValid() const { return _u662f_u5426_u6709_u6548; }
    std::wstring getError() const { return _u9519_u8bef_u4fe1_u606f; }

    NQ_CLASS_ALIAS(_u521b_u5efa, create)                                     // 创建
    NQ_CLASS_ALIAS(_u8fde_u63a5, connect)                                    // 连接
    NQ_CLASS_ALIAS(_u53d6_u5bf9_u8c61, getObject)                            // 取对象
    NQ_CLASS_ALIAS(_u8c03_u7528, invoke)                                     // 调用
    NQ_CLASS_ALIAS(_u53d6_u5c5e_u6027, getProperty)                          // 取属性
    NQ_CLASS_ALIAS(_u8bbe_u7f6e_u5c5e_u6027, setProperty)                    // 设置属性
    NQ_CLASS_ALIAS(_u91ca_u653e, release)                                    // 释放
    NQ_CLASS_ALIAS(_u4fdd_u5b58, save)                                       // 保存
    NQ_CLASS_ALIAS(_u53e6_u5b58_u4e3a, saveAs)                               // 另存为
    NQ_CLASS_ALIAS(_u667a_u80fd_u4fdd_u5b58, smartSave)                      // 智能保存
    NQ_CLASS_ALIAS(_u5173_u95ed_u6587_u6863, closeDocument)                  // 关闭文档
    NQ_CLASS_ALIAS(_u9000_u51fa, quit)                                       // 退出
    NQ_CLASS_ALIAS(_u8bbe_u7f6e_u663e_u793a_u8b66_u544a, setDisplayAlerts)   // 设置显示警告
    NQ_CLASS_ALIAS(_u8bbe_u7f6e_u53ef_u89c1, setVisible)                     // 设置可见
    NQ_CLASS_ALIAS(_u53d6_u5f53_u524d_u6587_u4ef6_u8def_u5f84, getCurrentFilePath) // 取当前文件路径
    NQ_CLASS_ALIAS(_u8c03_u7528_u6574_u6570, invokeInt)                      // 调用整数
    NQ_CLASS_ALIAS(_u8c03_u7528_u903b_u8f91, invokeBool)                     // 调用逻辑
    NQ_CLASS_ALIAS(_u67e5_u770b, showHelp)                                   // 查看
    NQ_CLASS_ALIAS(_u53d6_u6570_u91cf, getCount)                             // 取数量
    NQ_CLASS_ALIAS(_u53d6_u9879_u76ee, getItem)                              // 取项目

private:
    // Makes COM ready on the calling thread. A thread where it is already running reports success
    // too, and RPC_E_CHANGED_MODE means that it runs there in the other threading mode, which
    // still allows objects to be created, so neither stops the caller.
    static bool startCom() {
        const HRESULT result = CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
        return SUCCEEDED(result) || result == RPC_E_CHANGED_MODE;
    }
    // Pads the code to eight hexadecimal digits, the form in which HRESULT values are usually
    // looked up.
    static std::wstring hresultText(HRESULT result) {
        wchar_t code[32];
        swprintf(code, 32, L"（0x%08lX）", (unsigned long)result);
        return code;
    }
    bool fail(const std::wstring& error) {
        _u9519_u8bef_u4fe1_u606f = error;
        return false;
    }
    // Takes over a reference that the caller already owns, without adding one. The previous object
    // must have been released before, as the pointer is simply overwritten; create and connect do
    // so in their first step.
    void take(IDispatch* dispatch) {
        m_dispatch = dispatch;
        _u662f_u5426_u6709_u6548 = true;
        _u9519_u8bef_u4fe1_u606f.clear();
    }
    // Shares a pointer that someone else owns, so it adds a reference of its own. That happens
    // before release: if both pointers are the same object, dropping the old reference first could
    // destroy it. A null pointer makes this object invalid while still passing on the error text.
    void assign(IDispatch* dispatch, const std::wstring& error) {
        if (dispatch)
            dispatch->AddRef();
        release();
        m_dispatch = dispatch;
        _u662f_u5426_u6709_u6548 = dispatch != NULL;
        _u9519_u8bef_u4fe1_u606f = error;
    }
    // Fills an uninitialised VARIANT from a value. The result may own a string, so the caller has
    // to clear it, as call does after Invoke.
    static void toVariant(const NQ_Any& value, VARIANT* variant) {
        VariantInit(variant);
        switch (value.type) {
        case NQ_Any::TypeInt:
            // VT_I4 holds 32 bits. Larger numbers are sent as a double, which older automation
            // servers accept: 3000000000 goes out as 3000000000.0. Beyond 9007199254740992 a
            // double can no longer hold each whole number exactly.
            if (value.intVal >= INT32_MIN && value.intVal <= INT32_MAX) {
                variant->vt = VT_I4;
                variant->lVal = (LONG)value.intVal;
            } else {
                variant->vt = VT_R8;
                variant->dblVal = (double)value.intVal;
            }
            break;
        case NQ_Any::TypeDouble:
            variant->vt = VT_R8;
            variant->dblVal = value.doubleVal;
            break;
        case NQ_Any::TypeString:
            variant->vt = VT_BSTR;
            // The length is passed along, so text with a zero character inside is not cut off
            // there.
            variant->bstrVal = SysAllocStringLen(value.strVal.data(), (UINT)value.strVal.size());
            break;
        case NQ_Any::TypeBool:
            variant->vt = VT_BOOL;
            variant->boolVal = value.boolVal ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        default:
            variant->vt = VT_ERROR;
            // The automation convention for an optional argument that was left out, so an empty
            // value in the middle of a list makes the server use its own default.
            variant->scode = DISP_E_PARAMNOTFOUND;
        }
    }
    // Both take the value over and clear it.
    static std::wstring textOf(VARIANT value) {
        std::wstring text;
        // Handled apart from the conversion because VARIANT_TRUE is stored as -1, which should not
        // reach the program as a number. 0x0409 in the branch below is the US English locale, so a
        // decimal number has a point whatever the user's settings are.
        if (value.vt == VT_BOOL) {
            text = value.boolVal ? L"真" : L"假";
        } else if (value.vt != VT_EMPTY && value.vt != VT_NULL && value.vt != VT_DISPATCH && value.vt != VT_UNKNOWN
                   && SUCCEEDED(VariantChangeTypeEx(&value, &value, 0x0409, 0, VT_BSTR)) && value.bstrVal) {
            text.assign(value.bstrVal, SysStringLen(value.bstrVal));
        }
        VariantClear(&value);
        return text;
    }
    // Converts text as well as numbers, with the same fixed locale, so "1.5" is read alike on each
    // machine. True counts as 1 and not as its stored -1; what cannot be converted gives 0.
    static double numberOf(VARIANT value) {
        double number = 0;
        if (value.vt == VT_BOOL)
            number = value.boolVal ? 1 : 0;
        else if (value.vt != VT_EMPTY && SUCCEEDED(VariantChangeTypeEx(&value, &value, 0x0409, 0, VT_R8)))
            number = value.dblVal;
        VariantClear(&value);
        return number;
    }
    // The one place that talks to IDispatch: it looks up the member's number by name, converts the
    // arguments, invokes it and records the outcome. A result that comes back belongs to the
    // caller, who must have initialised the VARIANT beforehand; result may be NULL, as in put.
    bool call(const std::wstring& name, WORD flags, const std::vector<NQ_Any>& arguments, VARIANT* result) {
        if (!m_dispatch)
            return fail(L"对象无效");
        LPOLESTR member = const_cast<LPOLESTR>(name.c_str());
        DISPID id = 0;
        if (FAILED(m_dispatch->GetIDsOfNames(IID_NULL, &member, 1, LOCALE_USER_DEFAULT, &id)))
            return fail(L"对象没有成员「" + name + L"」");
        // IDispatch takes its arguments last first.
        std::vector<VARIANT> values(arguments.size());
        // For three arguments a, b and c, i = 0 puts a at 3 - 1 - 0 = 2, b goes to 1 and c to 0.
        // toVariant initialises each element it fills, so the loop leaves none unset.
        for (size_t i = 0; i < arguments.size(); ++i)
            toVariant(arguments[i], &values[arguments.size() - 1 - i]);
        DISPPARAMS parameters = {values.empty() ? NULL : values.data(), NULL, (UINT)values.size(), 0};
        DISPID named = DISPID_PROPERTYPUT;
        // Automation requires the new value of a property to be marked with the special number
        // DISPID_PROPERTYPUT; servers refuse the assignment otherwise. named is declared outside
        // this block because parameters keeps a pointer to it until Invoke.
        if (flags & DISPATCH_PROPERTYPUT) {
            parameters.rgdispidNamedArgs = &named;
            parameters.cNamedArgs = 1;
        }
        EXCEPINFO exception;
        // The texts in this structure are freed below even if the server filled in none of them.
        // Zeroing makes those pointers null, which SysFreeString accepts.
        memset(&exception, 0, sizeof exception);
        const HRESULT outcome = m_dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters, result, &exception, NULL);
        // The arguments stay the caller's property in a call to Invoke, so they are cleared here
        // on success and failure alike, before the outcome is looked at.
        for (VARIANT& value : values)
            VariantClear(&value);
        if (FAILED(outcome)) {
            std::wstring reason = L"调用「" + name + L"」失败" + hresultText(outcome);
            if (exception.bstrDescription)
                reason += L"：" + std::wstring(exception.bstrDescription, SysStringLen(exception.bstrDescription));
            // The server allocates these three texts and leaves them to the caller. They must go
            // after reason has copied the description.
            SysFreeString(exception.bstrDescription);
            SysFreeString(exception.bstrSource);
            SysFreeString(exception.bstrHelpFile);
            return fail(reason);
        }
        _u9519_u8bef_u4fe1_u606f.clear();
        return true;
    }
    // For calls whose result is wanted. After a failure the value is normally still empty, and
    // textOf or numberOf turns that into empty text or 0; the caller has to pass it to one of them
    // so that it is cleared.
    VARIANT callMethod(const std::wstring& name, const std::vector<NQ_Any>& arguments) {
        VARIANT value;
        VariantInit(&value);
        call(name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, arguments, &value);
        return value;
    }
    // For calls where just success counts. It still receives the result and clears it, because a
    // method such as Close may return a value that would otherwise not be released.
    bool succeeded(const std::wstring& name, const std::vector<NQ_Any>& arguments) {
        VARIANT value;
        VariantInit(&value);
        const bool done = call(name, DISPATCH_METHOD, arguments, &value);
        VariantClear(&value);
        return done;
    }
    bool put(const std::wstring& name, const NQ_Any& value) { return call(name, DISPATCH_PROPERTYPUT, {value}, NULL); }

    IDispatch* m_dispatch = NULL;
};

// ---- 定时器类

// Timers run on the thread that starts them, while it handles messages (a window's message loop,
// or any wait of the runtime that pumps messages).
class NQ_TimerClass
{
public:
    // True while this object has at least one timer. start and stop keep it in step with m_timers.
    bool _u662f_u5426_u8fd0_u884c = false;   // 是否运行

    NQ_TimerClass() {}
    // A copy owns no timers: a timer belongs to the object that started it.
    NQ_TimerClass(const NQ_TimerClass&) {}
    // Leaves the target's own timers running and takes none from the source. Copying the list
    // would let two objects stop the same timers.
    NQ_TimerClass& operator=(const NQ_TimerClass&) { return *this; }
    // Stops the object's timers, so their handlers, which may refer to things that go away with
    // the object, are not called later. The object should end on the thread that started them,
    // since a timer without a window belongs to that thread.
    ~NQ_TimerClass() { stop(); }

    // The timer's number, or 0 when none could be made.
    intptr_t start(intptr_t intervalMs, std::function<void()> handler) {
        if (!handler)
            return 0;
        // Without a window the system picks the number itself, so the id cannot be known until
        // SetTimer returns. Intervals below USER_TIMER_MINIMUM, 10 ms, are raised to it, negative
        // ones included.
        const UINT_PTR id = SetTimer(NULL, 0, (UINT)std::max<intptr_t>(intervalMs, USER_TIMER_MINIMUM), &NQ_TimerClass::tick);
        if (id == 0)
            return 0;
        {
            // The handler is stored after the timer exists, which is early enough: tick runs when
            // this same thread handles messages, and it does not do so between the two steps.
            std::lock_guard<std::mutex> lock(handlersLock());
            handlers()[id] = std::make_shared<std::function<void()>>(std::move(handler));
        }
        m_timers.push_back(id);
        _u662f_u5426_u8fd0_u884c = true;
        return (intptr_t)id;
    }
    void stop() { stop(std::vector<intptr_t>()); }
    // The listed timers of this object; all of them when the list is empty.
    void stop(const std::vector<intptr_t>& ids) {
        std::vector<UINT_PTR> kept;
        for (UINT_PTR id : m_timers) {
            if (!ids.empty() && std::find(ids.begin(), ids.end(), (intptr_t)id) == ids.end()) {
                kept.push_back(id);
                continue;
            }
            // A timer message that is already in the queue can still arrive after KillTimer.
            // Removing the handler as well makes tick find nothing and do nothing.
            KillTimer(NULL, id);
            std::lock_guard<std::mutex> lock(handlersLock());
            handlers().erase(id);
        }
        m_timers.swap(kept);
        _u662f_u5426_u8fd0_u884c = !m_timers.empty();
    }
    bool isRunning() const { return _u662f_u5426_u8fd0_u884c; }

    NQ_CLASS_ALIAS(_u542f_u52a8, start)   // 启动
    NQ_CLASS_ALIAS(_u505c_u6b62, stop)    // 停止

private:
    // Guards the handler table, which is shared by the timer objects of all threads. It is not
    // recursive, so no handler may be called while it is held.
    static std::mutex& handlersLock() {
        static std::mutex lock;
        return lock;
    }
    // A table for the whole program, because the system passes tick a timer number but no object.
    // A static inside a function is created at its first use, so the order in which global objects
    // are set up does not matter.
    static std::map<UINT_PTR, std::shared_ptr<std::function<void()>>>& handlers() {
        static std::map<UINT_PTR, std::shared_ptr<std::function<void()>>> table;
        return table;
    }
    static void CALLBACK tick(HWND, UINT, UINT_PTR id, DWORD) {
        std::shared_ptr<std::function<void()>> handler;
        {
            // The lock covers just the lookup and is gone before the handler runs, since a handler
            // may call start or stop, which take the same lock. The copied shared_ptr keeps the
            // function alive even when the handler stops its own timer and so erases its entry.
            std::lock_guard<std::mutex> lock(handlersLock());
            const auto entry = handlers().find(id);
            if (entry != handlers().end())
                handler = entry->second;
        }
        if (handler)
            (*handler)();
    }

    // The numbers of the timers this object started and has not stopped. The handlers themselves
    // are in the shared table under the same numbers.
    std::vector<UINT_PTR> m_timers;
};

#undef NQ_CLASS_ALIAS
#endif
