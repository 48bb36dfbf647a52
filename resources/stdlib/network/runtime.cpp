// Network commands: HTTP requests through WinHTTP (the last response for the HTTP获取… commands,
// and responses kept as keys into a table for the HTTP响应… commands), TCP and UDP sockets, URL and
// Base64 helpers, and the WebSocket protocol the classes runtime builds its class on.
// Sockets are the operating system's numbers: a wrong number makes the call fail, never crash.
// Every wait on a peer has a time limit where the command allows one, and what a peer sends is
// bounded (WebSocket handshakes and frames), so a peer that sends garbage or stops half-way ends
// in an error result. HTTPS certificates are always checked by WinHTTP; nothing turns that off.
#ifndef NQ_NETWORK_RUNTIME_CPP
#define NQ_NETWORK_RUNTIME_CPP
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <wincrypt.h>
#include <iphlpapi.h>
#include <icmpapi.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>
#pragma comment(lib, "ws2_32.lib")
#pragma comment(lib, "winhttp.lib")
#pragma comment(lib, "crypt32.lib")
#pragma comment(lib, "advapi32.lib")
#pragma comment(lib, "iphlpapi.lib")

// Generated programs include wininet.h, whose URL and scheme types clash with WinHTTP's; WinHTTP's
// declarations live in a namespace of their own (its functions keep their C names).
namespace NQ_WinHttp {
#include <winhttp.h>
}
using NQ_WinHttp::WinHttpAddRequestHeaders;
using NQ_WinHttp::WinHttpCloseHandle;
using NQ_WinHttp::WinHttpConnect;
using NQ_WinHttp::WinHttpCrackUrl;
using NQ_WinHttp::WinHttpOpen;
using NQ_WinHttp::WinHttpOpenRequest;
using NQ_WinHttp::WinHttpQueryHeaders;
using NQ_WinHttp::WinHttpReadData;
using NQ_WinHttp::WinHttpReceiveResponse;
using NQ_WinHttp::WinHttpSendRequest;
using NQ_WinHttp::WinHttpSetOption;
using NQ_WinHttp::WinHttpSetTimeouts;

#ifndef NQ_ENCODING_FUNCS_DEFINED
#define NQ_ENCODING_FUNCS_DEFINED
// Text conversions between wide text and the bytes of a code page; the file, http and network
// runtimes each carry them, and the first one in the program defines them.
inline std::wstring NQ_BytesToWide(const std::string& bytes, UINT codePage) {
    if (bytes.empty())
        return std::wstring();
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

// ---- Sockets

static bool NQ_NetRt_Startup() {
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

static std::wstring NQ_NetRt_SocketError(const wchar_t* what) {
    return std::wstring(what) + L"（错误码 " + std::to_wstring(WSAGetLastError()) + L"）";
}

// True when the socket has something to read (or has closed) within the time limit; a negative
// limit waits without end.
static bool NQ_NetRt_Readable(SOCKET s, int timeoutMs) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval limit;
    limit.tv_sec = timeoutMs / 1000;
    limit.tv_usec = (timeoutMs % 1000) * 1000;
    return select(0, &set, NULL, NULL, timeoutMs < 0 ? NULL : &limit) > 0;
}

static bool NQ_NetRt_SendAll(SOCKET s, const char* data, size_t length) {
    while (length > 0) {
        const int sent = send(s, data, (int)std::min<size_t>(length, 1 << 20), 0);
        if (sent <= 0)
            return false;
        data += sent;
        length -= (size_t)sent;
    }
    return true;
}

// Reads exactly length bytes before the deadline; false when the peer closes, fails or is late.
static bool NQ_NetRt_RecvExact(SOCKET s, char* buffer, size_t length, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (length > 0) {
        const long long left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0 || !NQ_NetRt_Readable(s, (int)left))
            return false;
        const int got = recv(s, buffer, (int)std::min<size_t>(length, 1 << 20), 0);
        if (got <= 0)
            return false;
        buffer += got;
        length -= (size_t)got;
    }
    return true;
}

static bool NQ_NetRt_Resolve(const std::wstring& host, int port, int socketType, sockaddr_storage* address,
                             int* addressLength) {
    if (!NQ_NetRt_Startup())
        return false;
    addrinfoW hints;
    memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    hints.ai_socktype = socketType;
    addrinfoW* found = NULL;
    const std::wstring service = std::to_wstring(port);
    if (GetAddrInfoW(host.c_str(), service.c_str(), &hints, &found) != 0 || !found)
        return false;
    memcpy(address, found->ai_addr, found->ai_addrlen);
    *addressLength = (int)found->ai_addrlen;
    FreeAddrInfoW(found);
    return true;
}

static std::wstring NQ_NetRt_AddressText(const sockaddr_in& address) {
    wchar_t text[64] = L"";
    InetNtopW(AF_INET, (void*)&address.sin_addr, text, 64);
    return text;
}

// A connected TCP socket, or INVALID_SOCKET with the reason; the connect waits at most timeoutMs.
static SOCKET NQ_NetRt_ConnectTcp(const std::wstring& host, int port, int timeoutMs, std::wstring* error) {
    sockaddr_storage address;
    int length = 0;
    if (!NQ_NetRt_Resolve(host, port, SOCK_STREAM, &address, &length)) {
        *error = L"无法解析地址：" + host;
        return INVALID_SOCKET;
    }
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
        *error = NQ_NetRt_SocketError(L"创建套接字失败");
        return s;
    }
    u_long nonBlocking = 1;
    ioctlsocket(s, FIONBIO, &nonBlocking);
    connect(s, (sockaddr*)&address, length);
    fd_set writable, failed;
    FD_ZERO(&writable);
    FD_SET(s, &writable);
    FD_ZERO(&failed);
    FD_SET(s, &failed);
    timeval limit;
    limit.tv_sec = timeoutMs / 1000;
    limit.tv_usec = (timeoutMs % 1000) * 1000;
    const bool connected = select(0, NULL, &writable, &failed, &limit) > 0 && FD_ISSET(s, &writable);
    nonBlocking = 0;
    ioctlsocket(s, FIONBIO, &nonBlocking);
    if (!connected) {
        closesocket(s);
        *error = L"连接 " + host + L":" + std::to_wstring(port) + L" 失败";
        return INVALID_SOCKET;
    }
    return s;
}

static SOCKET NQ_NetRt_ListenTcp(int port, int backlog, std::wstring* error) {
    if (!NQ_NetRt_Startup()) {
        *error = L"网络初始化失败";
        return INVALID_SOCKET;
    }
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
        *error = NQ_NetRt_SocketError(L"创建套接字失败");
        return s;
    }
    BOOL exclusive = TRUE;
    setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, (const char*)&exclusive, sizeof exclusive);
    sockaddr_in address;
    memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons((u_short)port);
    if (bind(s, (sockaddr*)&address, sizeof address) != 0 || listen(s, backlog > 0 ? backlog : SOMAXCONN) != 0) {
        *error = NQ_NetRt_SocketError(L"监听端口失败");
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

static int NQ_NetRt_LocalPort(SOCKET s) {
    sockaddr_in address;
    int length = sizeof address;
    if (getsockname(s, (sockaddr*)&address, &length) != 0)
        return 0;
    return ntohs(address.sin_port);
}

static void NQ_NetRt_SetTimeouts(SOCKET s, int sendMs, int receiveMs) {
    DWORD sendLimit = (DWORD)std::max(sendMs, 0), receiveLimit = (DWORD)std::max(receiveMs, 0);
    setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, (const char*)&sendLimit, sizeof sendLimit);
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, (const char*)&receiveLimit, sizeof receiveLimit);
}

// ---- Base64, URL encoding, SHA-1

static std::string NQ_NetRt_Base64(const std::string& bytes) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = ((unsigned char)bytes[i] << 16) | ((unsigned char)bytes[i + 1] << 8) | (unsigned char)bytes[i + 2];
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    if (i < bytes.size()) {
        unsigned v = (unsigned char)bytes[i] << 16;
        if (i + 1 < bytes.size())
            v |= (unsigned char)bytes[i + 1] << 8;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// False for a character outside the alphabet (blanks and line ends are skipped).
static bool NQ_NetRt_Unbase64(const std::wstring& text, std::string* out) {
    unsigned buffer = 0;
    int bits = 0;
    for (wchar_t c : text) {
        int value;
        if (c >= L'A' && c <= L'Z') value = c - L'A';
        else if (c >= L'a' && c <= L'z') value = c - L'a' + 26;
        else if (c >= L'0' && c <= L'9') value = c - L'0' + 52;
        else if (c == L'+' || c == L'-') value = 62;
        else if (c == L'/' || c == L'_') value = 63;
        else if (c == L'=') break;
        else if (c == L' ' || c == L'\r' || c == L'\n' || c == L'\t') continue;
        else return false;
        buffer = (buffer << 6) | (unsigned)value;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out->push_back((char)((buffer >> bits) & 0xFF));
        }
    }
    return true;
}

static std::string NQ_NetRt_Sha1(const std::string& bytes) {
    std::string digest;
    HCRYPTPROV provider = 0;
    HCRYPTHASH hash = 0;
    if (CryptAcquireContextW(&provider, NULL, NULL, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) {
        if (CryptCreateHash(provider, CALG_SHA1, 0, 0, &hash)) {
            BYTE value[20];
            DWORD length = sizeof value;
            if (CryptHashData(hash, (const BYTE*)bytes.data(), (DWORD)bytes.size(), 0)
                && CryptGetHashParam(hash, HP_HASHVAL, value, &length, 0))
                digest.assign((const char*)value, length);
            CryptDestroyHash(hash);
        }
        CryptReleaseContext(provider, 0);
    }
    return digest;
}

static std::string NQ_NetRt_RandomBytes(size_t count) {
    std::string bytes(count, '\0');
    HCRYPTPROV provider = 0;
    bool filled = false;
    if (CryptAcquireContextW(&provider, NULL, NULL, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) {
        filled = CryptGenRandom(provider, (DWORD)count, (BYTE*)&bytes[0]) != 0;
        CryptReleaseContext(provider, 0);
    }
    if (!filled)
        for (char& b : bytes)
            b = (char)(GetTickCount() * 2654435761u >> 24) ^ (char)rand();
    return bytes;
}

std::wstring NQ_URL_Encode(const std::wstring& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::wstring out;
    for (unsigned char c : NQ_WideToUtf8(text)) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
            || c == '.' || c == '~') {
            out += (wchar_t)c;
        } else {
            out += L'%';
            out += (wchar_t)hex[c >> 4];
            out += (wchar_t)hex[c & 15];
        }
    }
    return out;
}

std::wstring NQ_URL_Decode(const std::wstring& text) {
    auto hexValue = [](wchar_t c) {
        return c >= L'0' && c <= L'9' ? c - L'0' : c >= L'a' && c <= L'f' ? c - L'a' + 10 : c >= L'A' && c <= L'F' ? c - L'A' + 10 : -1;
    };
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            bytes.push_back((char)(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else if (c == L'+') {
            bytes.push_back(' ');
        } else {
            bytes += NQ_WideToUtf8(std::wstring(1, c));
        }
    }
    return NQ_Utf8ToWide(bytes);
}

std::wstring NQ_Base64_Encode(const std::wstring& text) {
    const std::string encoded = NQ_NetRt_Base64(NQ_WideToUtf8(text));
    return std::wstring(encoded.begin(), encoded.end());
}

// Empty text for input that is not Base64.
std::wstring NQ_Base64_Decode(const std::wstring& text) {
    std::string bytes;
    if (!NQ_NetRt_Unbase64(text, &bytes))
        return std::wstring();
    return NQ_Utf8ToWide(bytes);
}

// ---- HTTP through WinHTTP

struct NQ_HTTP_Response
{
    int statusCode = 0;
    bool success = false;
    std::wstring headers; // as received, one "名称: 值" per line
    std::string body;
    std::wstring finalUrl;
    std::wstring contentType;
    long long contentLength = -1;
    std::wstring error;
    unsigned long errorCode = 0; // of WinHTTP, 0 when the exchange itself worked
    long long downloaded = 0;
    long long total = 0;
    long long speed = 0; // bytes per second
};

// A response body as text: the charset of its content type, else UTF-8 when the bytes are valid
// UTF-8, else GBK.
static std::wstring NQ_NetRt_BodyText(const std::string& body, const std::wstring& contentType) {
    std::wstring type = contentType;
    std::transform(type.begin(), type.end(), type.begin(), ::towlower);
    if (type.find(L"charset=gb") != std::wstring::npos)
        return NQ_GbkToWide(body);
    if (type.find(L"charset=utf-8") == std::wstring::npos && !body.empty()
        && MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, body.data(), (int)body.size(), NULL, 0) == 0)
        return NQ_GbkToWide(body);
    std::wstring text = NQ_Utf8ToWide(body);
    if (!text.empty() && text[0] == 0xFEFF)
        text.erase(0, 1);
    return text;
}

static std::wstring NQ_NetRt_Trim(const std::wstring& text) {
    const size_t first = text.find_first_not_of(L" \t\r\n");
    if (first == std::wstring::npos)
        return std::wstring();
    return text.substr(first, text.find_last_not_of(L" \t\r\n") - first + 1);
}

static bool NQ_NetRt_SameName(const std::wstring& a, const std::wstring& b) {
    return a.size() == b.size() && _wcsnicmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// The values of every header line with that name, joined by "; " (Set-Cookie lines by line feeds).
static std::wstring NQ_NetRt_HeaderValue(const std::wstring& headers, const std::wstring& name) {
    std::wstring result;
    size_t start = 0;
    while (start < headers.size()) {
        size_t end = headers.find(L'\n', start);
        if (end == std::wstring::npos)
            end = headers.size();
        const std::wstring line = headers.substr(start, end - start);
        start = end + 1;
        const size_t colon = line.find(L':');
        if (colon == std::wstring::npos || !NQ_NetRt_SameName(NQ_NetRt_Trim(line.substr(0, colon)), name))
            continue;
        if (!result.empty())
            result += L"; ";
        result += NQ_NetRt_Trim(line.substr(colon + 1));
    }
    return result;
}

// The cookies a response sets: all as "名称=值" joined by "; ", or the value of one.
static std::wstring NQ_NetRt_Cookies(const std::wstring& headers, const std::wstring& name) {
    std::wstring all;
    size_t start = 0;
    while (start < headers.size()) {
        size_t end = headers.find(L'\n', start);
        if (end == std::wstring::npos)
            end = headers.size();
        const std::wstring line = NQ_NetRt_Trim(headers.substr(start, end - start));
        start = end + 1;
        const size_t colon = line.find(L':');
        if (colon == std::wstring::npos || !NQ_NetRt_SameName(NQ_NetRt_Trim(line.substr(0, colon)), L"Set-Cookie"))
            continue;
        std::wstring pair = NQ_NetRt_Trim(line.substr(colon + 1));
        pair = NQ_NetRt_Trim(pair.substr(0, pair.find(L';')));
        const size_t equals = pair.find(L'=');
        if (!name.empty()) {
            if (equals != std::wstring::npos && NQ_NetRt_Trim(pair.substr(0, equals)) == name)
                return NQ_NetRt_Trim(pair.substr(equals + 1));
            continue;
        }
        if (!all.empty())
            all += L"; ";
        all += pair;
    }
    return name.empty() ? all : std::wstring();
}

static std::wstring NQ_NetRt_WinHttpError(DWORD code) {
    switch (code) {
    case ERROR_WINHTTP_TIMEOUT: return L"请求超时";
    case ERROR_WINHTTP_NAME_NOT_RESOLVED: return L"无法解析服务器名称";
    case ERROR_WINHTTP_CANNOT_CONNECT: return L"无法连接到服务器";
    case ERROR_WINHTTP_CONNECTION_ERROR: return L"连接被重置或中断";
    case ERROR_WINHTTP_INVALID_URL:
    case ERROR_WINHTTP_UNRECOGNIZED_SCHEME: return L"网址无效";
    case ERROR_WINHTTP_SECURE_FAILURE:
    case ERROR_WINHTTP_SECURE_INVALID_CA:
    case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
    case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID: return L"服务器证书无效";
    case ERROR_WINHTTP_SECURE_CHANNEL_ERROR: return L"安全连接失败（证书不可信或加密协商失败）";
    default: return L"HTTP 请求失败（错误码 " + std::to_wstring(code) + L"）";
    }
}

// Defaults every request starts from (HTTP配置), and the headers of HTTP设置协议头.
struct NQ_NetRt_HttpDefaults
{
    std::wstring userAgent = L"Mozilla/5.0 (Windows NT 10.0; Win64; x64) Narvo";
    int timeout = 15000;
    std::wstring proxy;
    std::vector<std::pair<std::wstring, std::wstring>> headers;
};

static std::mutex g_NQ_HttpLock;
static NQ_NetRt_HttpDefaults g_NQ_HttpDefaults;
static std::shared_ptr<NQ_HTTP_Response> g_NQ_HttpLast = std::make_shared<NQ_HTTP_Response>();
static std::map<intptr_t, std::shared_ptr<NQ_HTTP_Response>> g_NQ_HttpResponses;
static intptr_t g_NQ_HttpNextResponse = 1;

// One exchange without following redirects: method, address, body, header lines ("名称: 值",
// one per line), limits and proxy. The body goes to savePath when one is given, else into the
// response. progress gets the bytes received and the total (0 when the server does not say) at
// most every progressIntervalMs. Failures of the connection are tried again, up to retries
// attempts in all.
static std::shared_ptr<NQ_HTTP_Response> NQ_NetRt_HttpOnce(
    const std::wstring& method, const std::wstring& url, const std::string& body, const std::wstring& headerLines,
    int timeoutMs, const std::wstring& proxy, const std::wstring& proxyUser, const std::wstring& proxyPassword,
    int retries, const std::wstring& savePath, const std::function<void(long long, long long)>& progress,
    int progressIntervalMs) {
    auto response = std::make_shared<NQ_HTTP_Response>();
    NQ_WinHttp::URL_COMPONENTS parts;
    memset(&parts, 0, sizeof parts);
    parts.dwStructSize = sizeof parts;
    parts.dwSchemeLength = parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = (DWORD)-1;
    if (url.empty() || !WinHttpCrackUrl(url.c_str(), (DWORD)url.size(), 0, &parts)
        || (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)) {
        response->error = L"网址无效：" + url;
        return response;
    }
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
    path += std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (path.empty())
        path = L"/";
    std::wstring agent;
    int timeout = timeoutMs;
    std::wstring proxyName = proxy;
    {
        std::lock_guard<std::mutex> lock(g_NQ_HttpLock);
        agent = g_NQ_HttpDefaults.userAgent;
        if (timeout <= 0)
            timeout = g_NQ_HttpDefaults.timeout;
        if (proxyName.empty())
            proxyName = g_NQ_HttpDefaults.proxy;
    }
    const int attempts = std::max(retries, 1);
    for (int attempt = 0; attempt < attempts; ++attempt) {
        *response = NQ_HTTP_Response();
        NQ_WinHttp::HINTERNET session = WinHttpOpen(agent.c_str(),
                                        proxyName.empty() ? WINHTTP_ACCESS_TYPE_DEFAULT_PROXY : WINHTTP_ACCESS_TYPE_NAMED_PROXY,
                                        proxyName.empty() ? WINHTTP_NO_PROXY_NAME : proxyName.c_str(),
                                        WINHTTP_NO_PROXY_BYPASS, 0);
        NQ_WinHttp::HINTERNET connection = session ? WinHttpConnect(session, host.c_str(), parts.nPort, 0) : NULL;
        NQ_WinHttp::HINTERNET request =
            connection ? WinHttpOpenRequest(connection, method.empty() ? L"GET" : method.c_str(), path.c_str(), NULL,
                                            WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                            parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0)
                       : NULL;
        bool sent = false;
        if (request) {
            WinHttpSetTimeouts(request, timeout, timeout, timeout, timeout);
            DWORD feature = WINHTTP_DISABLE_REDIRECTS;
            WinHttpSetOption(request, WINHTTP_OPTION_DISABLE_FEATURE, &feature, sizeof feature);
            if (!proxyUser.empty()) {
                WinHttpSetOption(request, WINHTTP_OPTION_PROXY_USERNAME, (void*)proxyUser.c_str(), (DWORD)proxyUser.size());
                WinHttpSetOption(request, WINHTTP_OPTION_PROXY_PASSWORD, (void*)proxyPassword.c_str(),
                                 (DWORD)proxyPassword.size());
            }
            size_t start = 0;
            while (start < headerLines.size()) {
                size_t end = headerLines.find(L'\n', start);
                if (end == std::wstring::npos)
                    end = headerLines.size();
                const std::wstring line = NQ_NetRt_Trim(headerLines.substr(start, end - start));
                start = end + 1;
                if (line.find(L':') != std::wstring::npos)
                    WinHttpAddRequestHeaders(request, line.c_str(), (DWORD)line.size(),
                                             WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE);
            }
            sent = WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                                      body.empty() ? WINHTTP_NO_REQUEST_DATA : (void*)body.data(), (DWORD)body.size(),
                                      (DWORD)body.size(), 0)
                   && WinHttpReceiveResponse(request, NULL);
        }
        if (!sent) {
            response->errorCode = GetLastError();
            response->error = NQ_NetRt_WinHttpError(response->errorCode);
        } else {
            DWORD status = 0, size = sizeof status;
            WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                                &status, &size, WINHTTP_NO_HEADER_INDEX);
            response->statusCode = (int)status;
            size = 0;
            WinHttpQueryHeaders(request, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, NULL, &size,
                                WINHTTP_NO_HEADER_INDEX);
            if (size > 0) {
                std::wstring raw(size / sizeof(wchar_t) + 1, L'\0');
                if (WinHttpQueryHeaders(request, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, &raw[0],
                                        &size, WINHTTP_NO_HEADER_INDEX)) {
                    raw.resize(size / sizeof(wchar_t));
                    response->headers = NQ_NetRt_Trim(raw);
                }
            }
            response->contentType = NQ_NetRt_HeaderValue(response->headers, L"Content-Type");
            const std::wstring length = NQ_NetRt_HeaderValue(response->headers, L"Content-Length");
            response->contentLength = length.empty() ? -1 : _wtoi64(length.c_str());
            response->total = std::max(response->contentLength, 0LL);
            response->finalUrl = url;

            FILE* file = NULL;
            if (!savePath.empty() && _wfopen_s(&file, savePath.c_str(), L"wb") != 0) {
                file = NULL;
                response->error = L"无法写入文件：" + savePath;
            }
            bool complete = savePath.empty() || file;
            const auto begin = std::chrono::steady_clock::now();
            auto lastReport = begin - std::chrono::hours(1);
            std::vector<char> buffer(64 * 1024);
            while (complete) {
                DWORD got = 0;
                if (!WinHttpReadData(request, buffer.data(), (DWORD)buffer.size(), &got)) {
                    response->errorCode = GetLastError();
                    response->error = NQ_NetRt_WinHttpError(response->errorCode);
                    complete = false;
                    break;
                }
                if (got == 0)
                    break;
                if (file ? fwrite(buffer.data(), 1, got, file) != got : false) {
                    response->error = L"无法写入文件：" + savePath;
                    complete = false;
                    break;
                }
                if (!file)
                    response->body.append(buffer.data(), got);
                response->downloaded += got;
                const auto now = std::chrono::steady_clock::now();
                const long long elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - begin).count();
                response->speed = elapsed > 0 ? response->downloaded * 1000 / elapsed : response->downloaded;
                if (progress && now - lastReport >= std::chrono::milliseconds(progressIntervalMs)) {
                    lastReport = now;
                    progress(response->downloaded, response->total);
                }
            }
            if (file)
                fclose(file);
            if (complete && progress)
                progress(response->downloaded, response->total);
            response->success = complete && response->statusCode >= 200 && response->statusCode < 400;
            // A failed download leaves no file behind.
            if (file && !response->success)
                _wremove(savePath.c_str());
            if (complete && !response->success)
                response->error = L"服务器返回状态码 " + std::to_wstring(response->statusCode);
        }
        if (request)
            WinHttpCloseHandle(request);
        if (connection)
            WinHttpCloseHandle(connection);
        if (session)
            WinHttpCloseHandle(session);
        // Only a failed exchange is tried again; an answer of the server is final.
        if (response->statusCode != 0)
            break;
    }
    return response;
}

// An address a Location header gives, taken relative to the address that gave it.
static std::wstring NQ_NetRt_ResolveLocation(const std::wstring& base, const std::wstring& location) {
    const size_t schemeEnd = base.find(L"://");
    if (location.find(L"://") != std::wstring::npos || schemeEnd == std::wstring::npos)
        return location;
    if (location.compare(0, 2, L"//") == 0)
        return base.substr(0, schemeEnd + 1) + location;
    const size_t pathStart = base.find(L'/', schemeEnd + 3);
    const std::wstring origin = base.substr(0, pathStart);
    if (!location.empty() && location[0] == L'/')
        return origin + location;
    std::wstring folder = pathStart == std::wstring::npos ? L"/" : base.substr(pathStart, base.find_first_of(L"?#", pathStart) - pathStart);
    folder.erase(folder.rfind(L'/') + 1);
    return origin + folder + location;
}

// A request that follows up to ten redirects itself (unless noRedirect), so that the final
// address is known; 303, and 301 or 302 after a POST, go on as a GET without body.
static std::shared_ptr<NQ_HTTP_Response> NQ_NetRt_HttpExchange(
    const std::wstring& method, const std::wstring& url, const std::string& body, const std::wstring& headerLines,
    int timeoutMs, bool noRedirect, const std::wstring& proxy, const std::wstring& proxyUser,
    const std::wstring& proxyPassword, int retries, const std::wstring& savePath,
    const std::function<void(long long, long long)>& progress, int progressIntervalMs) {
    std::wstring currentMethod = method.empty() ? L"GET" : method;
    std::wstring currentUrl = url;
    std::string currentBody = body;
    for (int hop = 0;; ++hop) {
        auto response = NQ_NetRt_HttpOnce(currentMethod, currentUrl, currentBody, headerLines, timeoutMs, proxy, proxyUser,
                                          proxyPassword, retries, savePath, progress, progressIntervalMs);
        const int status = response->statusCode;
        const std::wstring location = NQ_NetRt_HeaderValue(response->headers, L"Location");
        if (noRedirect || status < 300 || status > 308 || status == 304 || location.empty())
            return response;
        if (hop == 10) {
            response->success = false;
            response->error = L"重定向次数过多";
            return response;
        }
        currentUrl = NQ_NetRt_ResolveLocation(currentUrl, location);
        if (status == 303 || ((status == 301 || status == 302) && currentMethod == L"POST")) {
            currentMethod = L"GET";
            currentBody.clear();
        }
    }
}

// The exchange for the http runtime, which comes before this one in a program: the response is
// kept in the table of the HTTP响应… commands and its handle returned.
intptr_t NQ_NetRt_HttpExchangeKept(const std::wstring& method, const std::wstring& url, const std::string& body,
                                   const std::wstring& headerLines, int timeoutMs, bool noRedirect,
                                   const std::wstring& proxy, const std::wstring& proxyUser,
                                   const std::wstring& proxyPassword, int retries, const std::wstring& savePath,
                                   const std::function<void(long long, long long)>& progress, int progressIntervalMs);

static const wchar_t* const kNQ_HttpMethods[] = {L"GET", L"POST", L"PUT", L"DELETE", L"HEAD", L"PATCH"};

static std::wstring NQ_NetRt_MethodName(intptr_t method) {
    return method >= 0 && method < 6 ? kNQ_HttpMethods[method] : L"GET";
}

// The header lines of a request: the shared ones of HTTP设置协议头, then the given lines, a cookie
// line, and a content type for a body that names none.
static std::wstring NQ_NetRt_RequestHeaders(const std::wstring& headers, const std::wstring& cookie, bool hasBody) {
    std::wstring lines;
    {
        std::lock_guard<std::mutex> lock(g_NQ_HttpLock);
        for (const auto& header : g_NQ_HttpDefaults.headers)
            lines += header.first + L": " + header.second + L"\n";
    }
    std::wstring given = headers;
    std::replace(given.begin(), given.end(), L'\r', L'\n');
    lines += given + L"\n";
    if (!cookie.empty())
        lines += L"Cookie: " + cookie + L"\n";
    if (hasBody && NQ_NetRt_HeaderValue(lines, L"Content-Type").empty())
        lines += L"Content-Type: application/x-www-form-urlencoded; charset=UTF-8\n";
    return lines;
}

static void NQ_NetRt_SetLast(const std::shared_ptr<NQ_HTTP_Response>& response) {
    std::lock_guard<std::mutex> lock(g_NQ_HttpLock);
    g_NQ_HttpLast = response;
}

static std::shared_ptr<NQ_HTTP_Response> NQ_NetRt_Last() {
    std::lock_guard<std::mutex> lock(g_NQ_HttpLock);
    return g_NQ_HttpLast;
}

static intptr_t NQ_NetRt_KeepResponse(const std::shared_ptr<NQ_HTTP_Response>& response) {
    std::lock_guard<std::mutex> lock(g_NQ_HttpLock);
    g_NQ_HttpResponses[g_NQ_HttpNextResponse] = response;
    return g_NQ_HttpNextResponse++;
}

intptr_t NQ_NetRt_HttpExchangeKept(const std::wstring& method, const std::wstring& url, const std::string& body,
                                   const std::wstring& headerLines, int timeoutMs, bool noRedirect,
                                   const std::wstring& proxy, const std::wstring& proxyUser,
                                   const std::wstring& proxyPassword, int retries, const std::wstring& savePath,
                                   const std::function<void(long long, long long)>& progress, int progressIntervalMs) {
    auto response = NQ_NetRt_HttpExchange(method, url, body, headerLines, timeoutMs, noRedirect, proxy, proxyUser,
                                          proxyPassword, retries, savePath, progress, progressIntervalMs);
    NQ_NetRt_SetLast(response);
    return NQ_NetRt_KeepResponse(response);
}

// The kept response of a handle; an unknown handle gives an empty failed response.
static std::shared_ptr<NQ_HTTP_Response> NQ_NetRt_Response(intptr_t handle) {
    std::lock_guard<std::mutex> lock(g_NQ_HttpLock);
    const auto entry = g_NQ_HttpResponses.find(handle);
    if (entry != g_NQ_HttpResponses.end())
        return entry->second;
    auto unknown = std::make_shared<NQ_HTTP_Response>();
    unknown->error = L"无效的响应句柄";
    return unknown;
}

static std::shared_ptr<NQ_HTTP_Response> NQ_NetRt_FullRequest(
    const std::wstring& url, intptr_t method, const std::wstring& data, const std::wstring& headers,
    const std::wstring& cookie, intptr_t timeout, bool noRedirect, const std::wstring& proxy, const std::wstring& proxyUser,
    const std::wstring& proxyPassword, intptr_t retries) {
    const std::string body = NQ_WideToUtf8(data);
    auto response = NQ_NetRt_HttpExchange(NQ_NetRt_MethodName(method), url, body,
                                          NQ_NetRt_RequestHeaders(headers, cookie, !body.empty()), (int)timeout,
                                          noRedirect, proxy, proxyUser, proxyPassword, (int)retries, std::wstring(),
                                          nullptr, 0);
    NQ_NetRt_SetLast(response);
    return response;
}

std::wstring NQ_HTTP_Request_Full(const std::wstring& url, intptr_t method = 0, const std::wstring& data = L"",
                                  const std::wstring& headers = L"", const std::wstring& cookie = L"",
                                  intptr_t timeout = 15000, bool noRedirect = false, const std::wstring& proxy = L"",
                                  const std::wstring& proxyUser = L"", const std::wstring& proxyPassword = L"",
                                  intptr_t retries = 1) {
    auto response =
        NQ_NetRt_FullRequest(url, method, data, headers, cookie, timeout, noRedirect, proxy, proxyUser, proxyPassword, retries);
    return NQ_NetRt_BodyText(response->body, response->contentType);
}

intptr_t NQ_HTTP_RequestEx(const std::wstring& url, intptr_t method = 0, const std::wstring& data = L"",
                           const std::wstring& headers = L"", const std::wstring& cookie = L"", intptr_t timeout = 15000,
                           bool noRedirect = false, const std::wstring& proxy = L"", const std::wstring& proxyUser = L"",
                           const std::wstring& proxyPassword = L"", intptr_t retries = 1) {
    return NQ_NetRt_KeepResponse(
        NQ_NetRt_FullRequest(url, method, data, headers, cookie, timeout, noRedirect, proxy, proxyUser, proxyPassword, retries));
}

intptr_t NQ_HTTP_RequestEx2(const std::wstring& method, const std::wstring& url, const std::wstring& data = L"",
                            const std::wstring& headers = L"", intptr_t timeout = 15000) {
    const std::string body = NQ_WideToUtf8(data);
    auto response = NQ_NetRt_HttpExchange(method, url, body, NQ_NetRt_RequestHeaders(headers, L"", !body.empty()),
                                          (int)timeout, false, L"", L"", L"", 1, std::wstring(), nullptr, 0);
    NQ_NetRt_SetLast(response);
    return NQ_NetRt_KeepResponse(response);
}

// The progress callback and user value are reserved and not called.
NQ_ByteArray NQ_HTTP_RequestEx_Bytes(const std::wstring& method = L"GET", const std::wstring& url = L"",
                                     intptr_t* receivedLength = 0, const std::wstring& data = L"",
                                     const std::wstring& headers = L"", const std::wstring& cookie = L"",
                                     bool noRedirect = false, intptr_t progressCallback = 0, intptr_t userData = 0,
                                     const std::wstring& proxy = L"", const std::wstring& proxyUser = L"",
                                     const std::wstring& proxyPassword = L"", intptr_t retries = 1,
                                     intptr_t timeout = 15000) {
    (void)progressCallback;
    (void)userData;
    const std::string body = NQ_WideToUtf8(data);
    auto response = NQ_NetRt_HttpExchange(method.empty() ? L"GET" : method, url, body,
                                          NQ_NetRt_RequestHeaders(headers, cookie, !body.empty()), (int)timeout,
                                          noRedirect, proxy, proxyUser, proxyPassword, (int)retries, std::wstring(),
                                          nullptr, 0);
    NQ_NetRt_SetLast(response);
    if (receivedLength)
        *receivedLength = (intptr_t)response->body.size();
    return NQ_ByteArray(std::vector<unsigned char>(response->body.begin(), response->body.end()));
}

void NQ_HTTP_Config(const std::wstring& userAgent = L"", intptr_t timeout = 15000, const std::wstring& proxy = L"") {
    std::lock_guard<std::mutex> lock(g_NQ_HttpLock);
    g_NQ_HttpDefaults.userAgent = userAgent.empty() ? NQ_NetRt_HttpDefaults().userAgent : userAgent;
    g_NQ_HttpDefaults.timeout = timeout > 0 ? (int)timeout : 15000;
    g_NQ_HttpDefaults.proxy = proxy;
}

intptr_t NQ_HTTP_GetStatusCode() { return NQ_NetRt_Last()->statusCode; }
std::wstring NQ_HTTP_GetResponseHeader(const std::wstring& name = L"") {
    auto last = NQ_NetRt_Last();
    return name.empty() ? last->headers : NQ_NetRt_HeaderValue(last->headers, name);
}
std::wstring NQ_HTTP_GetResponseCookie(const std::wstring& name = L"") { return NQ_NetRt_Cookies(NQ_NetRt_Last()->headers, name); }
std::wstring NQ_HTTP_GetFinalUrl() { return NQ_NetRt_Last()->finalUrl; }
std::wstring NQ_HTTP_GetError() { return NQ_NetRt_Last()->error; }
bool NQ_HTTP_IsSuccess() { return NQ_NetRt_Last()->success; }
intptr_t NQ_HTTP_GetContentLength() { return (intptr_t)NQ_NetRt_Last()->contentLength; }
std::wstring NQ_HTTP_GetContentType() { return NQ_NetRt_Last()->contentType; }
intptr_t NQ_HTTP_GetDownloadedBytes() { return (intptr_t)NQ_NetRt_Last()->downloaded; }
intptr_t NQ_HTTP_GetDownloadTotal() { return (intptr_t)NQ_NetRt_Last()->total; }
intptr_t NQ_HTTP_GetDownloadSpeed() { return (intptr_t)NQ_NetRt_Last()->speed; }

bool NQ_HTTP_DownloadFile(const std::wstring& url, const std::wstring& path, const std::wstring& headers = L"",
                          intptr_t timeout = 60000, const std::wstring& proxy = L"") {
    auto response = NQ_NetRt_HttpExchange(L"GET", url, std::string(), NQ_NetRt_RequestHeaders(headers, L"", false),
                                          (int)timeout, false, proxy, L"", L"", 1, path, nullptr, 0);
    NQ_NetRt_SetLast(response);
    return response->success;
}

// Calls a progress function with (received, total) or, when it takes three values, with 0 after them.
template <typename F>
static std::function<void(long long, long long)> NQ_NetRt_Progress(F callback) {
    return [callback](long long done, long long total) {
        if constexpr (std::is_invocable<F, intptr_t, intptr_t>::value)
            callback((intptr_t)done, (intptr_t)total);
        else
            callback((intptr_t)done, (intptr_t)total, (intptr_t)0);
    };
}

static bool NQ_NetRt_DownloadWithProgress(const std::wstring& url, const std::wstring& path,
                                          const std::function<void(long long, long long)>& progress) {
    auto response = NQ_NetRt_HttpExchange(L"GET", url, std::string(), NQ_NetRt_RequestHeaders(L"", L"", false), 60000,
                                          false, L"", L"", L"", 1, path, progress, 100);
    NQ_NetRt_SetLast(response);
    return response->success;
}

bool NQ_HTTP_DownloadWithProgress(const std::wstring& url, const std::wstring& path) {
    return NQ_NetRt_DownloadWithProgress(url, path, nullptr);
}
template <typename F>
bool NQ_HTTP_DownloadWithProgress(const std::wstring& url, const std::wstring& path, F callback) {
    return NQ_NetRt_DownloadWithProgress(url, path, NQ_NetRt_Progress(callback));
}

// multipart/form-data with one file field; the server's answer as text.
std::wstring NQ_HTTP_UploadFile(const std::wstring& url, const std::wstring& path, const std::wstring& field = L"file",
                                const std::wstring& headers = L"") {
    FILE* file = NULL;
    if (_wfopen_s(&file, path.c_str(), L"rb") != 0 || !file) {
        auto failed = std::make_shared<NQ_HTTP_Response>();
        failed->error = L"无法读取文件：" + path;
        NQ_NetRt_SetLast(failed);
        return std::wstring();
    }
    std::string content;
    char buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0)
        content.append(buffer, got);
    fclose(file);
    std::wstring name = path.substr(path.find_last_of(L"\\/") == std::wstring::npos ? 0 : path.find_last_of(L"\\/") + 1);
    std::replace(name.begin(), name.end(), L'"', L'_');
    std::wstring fieldName = field;
    std::replace(fieldName.begin(), fieldName.end(), L'"', L'_');
    const std::string boundary = "----NarvoBoundary" + NQ_NetRt_Base64(NQ_NetRt_RandomBytes(12));
    std::string body = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + NQ_WideToUtf8(fieldName)
                       + "\"; filename=\"" + NQ_WideToUtf8(name) + "\"\r\nContent-Type: application/octet-stream\r\n\r\n"
                       + content + "\r\n--" + boundary + "--\r\n";
    const std::wstring type = L"Content-Type: multipart/form-data; boundary=" + std::wstring(boundary.begin(), boundary.end());
    auto response = NQ_NetRt_HttpExchange(L"POST", url, body, NQ_NetRt_RequestHeaders(headers, L"", false) + type,
                                          60000, false, L"", L"", L"", 1, std::wstring(), nullptr, 0);
    NQ_NetRt_SetLast(response);
    return NQ_NetRt_BodyText(response->body, response->contentType);
}

std::wstring NQ_HTTP_Response_GetBody(intptr_t handle) {
    auto response = NQ_NetRt_Response(handle);
    return NQ_NetRt_BodyText(response->body, response->contentType);
}
intptr_t NQ_HTTP_Response_GetStatusCode(intptr_t handle) { return NQ_NetRt_Response(handle)->statusCode; }
std::wstring NQ_HTTP_Response_GetHeaders(intptr_t handle) { return NQ_NetRt_Response(handle)->headers; }
std::wstring NQ_HTTP_Response_GetHeader(intptr_t handle, const std::wstring& name) {
    return NQ_NetRt_HeaderValue(NQ_NetRt_Response(handle)->headers, name);
}
std::wstring NQ_HTTP_Response_GetCookies(intptr_t handle) { return NQ_NetRt_Cookies(NQ_NetRt_Response(handle)->headers, L""); }
std::wstring NQ_HTTP_Response_GetContentType(intptr_t handle) { return NQ_NetRt_Response(handle)->contentType; }
intptr_t NQ_HTTP_Response_GetContentLength(intptr_t handle) { return (intptr_t)NQ_NetRt_Response(handle)->contentLength; }
std::wstring NQ_HTTP_Response_GetFinalUrl(intptr_t handle) { return NQ_NetRt_Response(handle)->finalUrl; }
std::wstring NQ_HTTP_Response_GetError(intptr_t handle) { return NQ_NetRt_Response(handle)->error; }
bool NQ_HTTP_Response_IsSuccess(intptr_t handle) { return NQ_NetRt_Response(handle)->success; }

// What the http runtime and the classes read of a kept response besides its texts.
std::string NQ_NetRt_ResponseBytes(intptr_t handle) { return NQ_NetRt_Response(handle)->body; }
void NQ_NetRt_ResponseTransfer(intptr_t handle, long long* downloaded, long long* total, long long* speed,
                               unsigned long* errorCode) {
    auto response = NQ_NetRt_Response(handle);
    *downloaded = response->downloaded;
    *total = response->total;
    *speed = response->speed;
    *errorCode = response->errorCode;
}
bool NQ_HTTP_Response_Free(intptr_t handle) {
    std::lock_guard<std::mutex> lock(g_NQ_HttpLock);
    return g_NQ_HttpResponses.erase(handle) > 0;
}
void NQ_HTTP_Response_FreeAll() {
    std::lock_guard<std::mutex> lock(g_NQ_HttpLock);
    g_NQ_HttpResponses.clear();
}

// Header names are checked so that a value cannot add lines of its own.
static bool NQ_NetRt_ValidHeader(const std::wstring& name, const std::wstring& value) {
    if (name.empty() || name.find_first_of(L":\r\n") != std::wstring::npos)
        return false;
    return value.find_first_of(L"\r\n") == std::wstring::npos;
}

void NQ_HTTP_SetHeader(const std::wstring& name, const std::wstring& value) {
    const std::wstring key = NQ_NetRt_Trim(name);
    if (!NQ_NetRt_ValidHeader(key, value))
        return;
    std::lock_guard<std::mutex> lock(g_NQ_HttpLock);
    for (auto& header : g_NQ_HttpDefaults.headers)
        if (NQ_NetRt_SameName(header.first, key)) {
            header.second = value;
            return;
        }
    g_NQ_HttpDefaults.headers.emplace_back(key, value);
}

void NQ_HTTP_RemoveHeader(const std::wstring& name) {
    std::lock_guard<std::mutex> lock(g_NQ_HttpLock);
    auto& headers = g_NQ_HttpDefaults.headers;
    headers.erase(std::remove_if(headers.begin(), headers.end(),
                                 [&](const std::pair<std::wstring, std::wstring>& h) { return NQ_NetRt_SameName(h.first, NQ_NetRt_Trim(name)); }),
                  headers.end());
}

void NQ_HTTP_ClearHeaders() {
    std::lock_guard<std::mutex> lock(g_NQ_HttpLock);
    g_NQ_HttpDefaults.headers.clear();
}

void NQ_HTTP_SetHeadersArray(const NQ_Array2D& headers) {
    for (const auto& row : headers)
        if (row.size() >= 2)
            NQ_HTTP_SetHeader(row[0].toStr(), row[1].toStr());
}

// ---- TCP

// Sockets of the TCP commands wait at most five seconds for a peer unless TCP设置超时 says otherwise.
intptr_t NQ_TCP_CreateClient() {
    if (!NQ_NetRt_Startup())
        return 0;
    const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET)
        return 0;
    NQ_NetRt_SetTimeouts(s, 5000, 5000);
    return (intptr_t)s;
}

// Connects a socket made by TCP创建客户端 (waits at most 10 seconds).
bool NQ_TCP_Connect(intptr_t s, const std::wstring& address, intptr_t port) {
    sockaddr_storage target;
    int length = 0;
    if (!NQ_NetRt_Resolve(address, (int)port, SOCK_STREAM, &target, &length))
        return false;
    u_long nonBlocking = 1;
    if (ioctlsocket((SOCKET)s, FIONBIO, &nonBlocking) != 0)
        return false;
    connect((SOCKET)s, (sockaddr*)&target, length);
    fd_set writable;
    FD_ZERO(&writable);
    FD_SET((SOCKET)s, &writable);
    timeval limit = {10, 0};
    const bool connected = select(0, NULL, &writable, NULL, &limit) > 0;
    nonBlocking = 0;
    ioctlsocket((SOCKET)s, FIONBIO, &nonBlocking);
    return connected;
}

intptr_t NQ_TCP_Send(intptr_t s, const std::wstring& data) {
    const std::string bytes = NQ_WideToUtf8(data);
    return NQ_NetRt_SendAll((SOCKET)s, bytes.data(), bytes.size()) ? (intptr_t)bytes.size() : -1;
}

// Waits for data as long as the socket's receive time limit allows; empty text on close or time-out.
std::wstring NQ_TCP_Receive(intptr_t s, intptr_t maxLength = 4096) {
    std::string buffer((size_t)std::max<intptr_t>(std::min<intptr_t>(maxLength, 16 << 20), 1), '\0');
    const int got = recv((SOCKET)s, &buffer[0], (int)buffer.size(), 0);
    if (got <= 0)
        return std::wstring();
    buffer.resize((size_t)got);
    return NQ_Utf8ToWide(buffer);
}

bool NQ_TCP_Close(intptr_t s) { return closesocket((SOCKET)s) == 0; }

intptr_t NQ_TCP_CreateServer(intptr_t port, intptr_t maxConnections = 10) {
    std::wstring error;
    const SOCKET s = NQ_NetRt_ListenTcp((int)port, (int)maxConnections, &error);
    return s == INVALID_SOCKET ? 0 : (intptr_t)s;
}

intptr_t NQ_TCP_Accept(intptr_t server) {
    const SOCKET client = accept((SOCKET)server, NULL, NULL);
    if (client == INVALID_SOCKET)
        return 0;
    NQ_NetRt_SetTimeouts(client, 5000, 5000);
    return (intptr_t)client;
}

std::wstring NQ_TCP_GetClientAddress(intptr_t s) {
    sockaddr_in address;
    int length = sizeof address;
    if (getpeername((SOCKET)s, (sockaddr*)&address, &length) != 0)
        return std::wstring();
    return NQ_NetRt_AddressText(address) + L":" + std::to_wstring(ntohs(address.sin_port));
}

bool NQ_TCP_SetTimeout(intptr_t s, intptr_t sendMs = 5000, intptr_t receiveMs = 5000) {
    DWORD sendLimit = (DWORD)std::max<intptr_t>(sendMs, 0), receiveLimit = (DWORD)std::max<intptr_t>(receiveMs, 0);
    return setsockopt((SOCKET)s, SOL_SOCKET, SO_SNDTIMEO, (const char*)&sendLimit, sizeof sendLimit) == 0
           && setsockopt((SOCKET)s, SOL_SOCKET, SO_RCVTIMEO, (const char*)&receiveLimit, sizeof receiveLimit) == 0;
}

// Connected while the peer is known and has not closed (a readable socket with no data has).
bool NQ_TCP_IsConnected(intptr_t s) {
    sockaddr_in address;
    int length = sizeof address;
    if (getpeername((SOCKET)s, (sockaddr*)&address, &length) != 0)
        return false;
    if (!NQ_NetRt_Readable((SOCKET)s, 0))
        return true;
    char probe;
    return recv((SOCKET)s, &probe, 1, MSG_PEEK) > 0;
}

// ---- UDP

struct NQ_NetRt_UdpSender
{
    std::wstring address;
    int port = 0;
};
static std::mutex g_NQ_UdpLock;
static std::map<intptr_t, NQ_NetRt_UdpSender> g_NQ_UdpSenders;

intptr_t NQ_UDP_Create(intptr_t port = 0) {
    if (!NQ_NetRt_Startup())
        return 0;
    const SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET)
        return 0;
    sockaddr_in address;
    memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons((u_short)port);
    if (bind(s, (sockaddr*)&address, sizeof address) != 0) {
        closesocket(s);
        return 0;
    }
    NQ_NetRt_SetTimeouts(s, 5000, 5000);
    return (intptr_t)s;
}

static intptr_t NQ_NetRt_UdpSend(intptr_t s, const std::wstring& address, intptr_t port, const std::string& bytes) {
    sockaddr_storage target;
    int length = 0;
    if (!NQ_NetRt_Resolve(address, (int)port, SOCK_DGRAM, &target, &length))
        return -1;
    const int sent = sendto((SOCKET)s, bytes.data(), (int)bytes.size(), 0, (sockaddr*)&target, length);
    return sent < 0 ? -1 : sent;
}

intptr_t NQ_UDP_Send(intptr_t s, const std::wstring& address, intptr_t port, const std::wstring& data) {
    return NQ_NetRt_UdpSend(s, address, port, NQ_WideToUtf8(data));
}

// One datagram, or false on time-out or error; the sender is kept for UDP获取发送方….
static bool NQ_NetRt_UdpReceive(intptr_t s, intptr_t maxLength, std::string* bytes) {
    bytes->assign((size_t)std::max<intptr_t>(std::min<intptr_t>(maxLength, 65536), 1), '\0');
    sockaddr_in from;
    int fromLength = sizeof from;
    const int got = recvfrom((SOCKET)s, &(*bytes)[0], (int)bytes->size(), 0, (sockaddr*)&from, &fromLength);
    if (got < 0) {
        bytes->clear();
        return false;
    }
    bytes->resize((size_t)got);
    std::lock_guard<std::mutex> lock(g_NQ_UdpLock);
    g_NQ_UdpSenders[s] = NQ_NetRt_UdpSender{NQ_NetRt_AddressText(from), ntohs(from.sin_port)};
    return true;
}

std::wstring NQ_UDP_Receive(intptr_t s, intptr_t maxLength = 4096) {
    std::string bytes;
    NQ_NetRt_UdpReceive(s, maxLength, &bytes);
    return NQ_Utf8ToWide(bytes);
}

std::wstring NQ_UDP_GetSenderAddress(intptr_t s) {
    std::lock_guard<std::mutex> lock(g_NQ_UdpLock);
    const auto entry = g_NQ_UdpSenders.find(s);
    return entry == g_NQ_UdpSenders.end() ? std::wstring() : entry->second.address;
}

intptr_t NQ_UDP_GetSenderPort(intptr_t s) {
    std::lock_guard<std::mutex> lock(g_NQ_UdpLock);
    const auto entry = g_NQ_UdpSenders.find(s);
    return entry == g_NQ_UdpSenders.end() ? 0 : entry->second.port;
}

bool NQ_UDP_Close(intptr_t s) {
    {
        std::lock_guard<std::mutex> lock(g_NQ_UdpLock);
        g_NQ_UdpSenders.erase(s);
    }
    return closesocket((SOCKET)s) == 0;
}

bool NQ_UDP_SetBroadcast(intptr_t s, bool allow = true) {
    BOOL value = allow ? TRUE : FALSE;
    return setsockopt((SOCKET)s, SOL_SOCKET, SO_BROADCAST, (const char*)&value, sizeof value) == 0;
}

// ---- Host information

std::wstring NQ_Network_GetHostName() {
    if (!NQ_NetRt_Startup())
        return std::wstring();
    wchar_t name[256] = L"";
    return GetHostNameW(name, 256) == 0 ? std::wstring(name) : std::wstring();
}

// The first IPv4 address of this computer that is not a loopback address, else 127.0.0.1.
std::wstring NQ_Network_GetLocalIP() {
    const std::wstring host = NQ_Network_GetHostName();
    addrinfoW hints;
    memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    addrinfoW* found = NULL;
    std::wstring result = L"127.0.0.1";
    if (!host.empty() && GetAddrInfoW(host.c_str(), NULL, &hints, &found) == 0) {
        for (addrinfoW* entry = found; entry; entry = entry->ai_next) {
            const sockaddr_in* address = (const sockaddr_in*)entry->ai_addr;
            if ((ntohl(address->sin_addr.s_addr) >> 24) != 127) {
                result = NQ_NetRt_AddressText(*address);
                break;
            }
        }
        FreeAddrInfoW(found);
    }
    return result;
}

// The IPv4 addresses of a name, joined by line feeds; empty when it does not resolve.
std::wstring NQ_Network_ResolveHost(const std::wstring& host) {
    if (!NQ_NetRt_Startup())
        return std::wstring();
    addrinfoW hints;
    memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfoW* found = NULL;
    if (host.empty() || GetAddrInfoW(host.c_str(), NULL, &hints, &found) != 0)
        return std::wstring();
    std::wstring result;
    for (addrinfoW* entry = found; entry; entry = entry->ai_next) {
        const std::wstring address = NQ_NetRt_AddressText(*(const sockaddr_in*)entry->ai_addr);
        if (result.find(address) == std::wstring::npos)
            result += (result.empty() ? L"" : L"\n") + address;
    }
    FreeAddrInfoW(found);
    return result;
}

bool NQ_Network_CheckPort(const std::wstring& host, intptr_t port, intptr_t timeout = 3000) {
    std::wstring error;
    const SOCKET s = NQ_NetRt_ConnectTcp(host, (int)port, (int)timeout, &error);
    if (s == INVALID_SOCKET)
        return false;
    closesocket(s);
    return true;
}

// Round trip in milliseconds, or -1 when the host does not resolve or does not answer in time.
intptr_t NQ_Network_Ping(const std::wstring& host, intptr_t timeout = 3000) {
    sockaddr_storage target;
    int length = 0;
    if (!NQ_NetRt_Resolve(host, 0, SOCK_RAW, &target, &length))
        return -1;
    HANDLE icmp = IcmpCreateFile();
    if (icmp == INVALID_HANDLE_VALUE)
        return -1;
    char payload[32] = "Narvo";
    std::vector<char> reply(sizeof(ICMP_ECHO_REPLY) + sizeof payload + 8);
    const DWORD answers = IcmpSendEcho(icmp, ((sockaddr_in*)&target)->sin_addr.s_addr, payload, sizeof payload, NULL,
                                       reply.data(), (DWORD)reply.size(), (DWORD)std::max<intptr_t>(timeout, 1));
    IcmpCloseHandle(icmp);
    const ICMP_ECHO_REPLY* echo = (const ICMP_ECHO_REPLY*)reply.data();
    return answers > 0 && echo->Status == IP_SUCCESS ? (intptr_t)echo->RoundTripTime : -1;
}

// ---- WebSocket (RFC 6455)

static const char kNQ_WebSocketGuid[] = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
static const size_t kNQ_WebSocketMaxHandshake = 16 * 1024;
static const unsigned long long kNQ_WebSocketMaxMessage = 16ull << 20;

enum NQ_WebSocketOpcode { NQ_WS_Continuation = 0, NQ_WS_Text = 1, NQ_WS_Binary = 2, NQ_WS_Close = 8, NQ_WS_Ping = 9, NQ_WS_Pong = 10 };

static std::string NQ_NetRt_WebSocketAccept(const std::string& key) {
    return NQ_NetRt_Base64(NQ_NetRt_Sha1(key + kNQ_WebSocketGuid));
}

// The head of an HTTP message up to its blank line, read one byte at a time so nothing of the
// first frame is taken; false when it is too long, the peer closes or the time runs out.
static bool NQ_NetRt_ReadHead(SOCKET s, int timeoutMs, std::string* head) {
    head->clear();
    char c;
    while (head->size() < kNQ_WebSocketMaxHandshake) {
        if (!NQ_NetRt_RecvExact(s, &c, 1, timeoutMs))
            return false;
        head->push_back(c);
        if (head->size() >= 4 && head->compare(head->size() - 4, 4, "\r\n\r\n") == 0)
            return true;
    }
    return false;
}

static std::string NQ_NetRt_HeadValue(const std::string& head, const std::string& name) {
    size_t start = head.find("\r\n");
    while (start != std::string::npos && start + 2 < head.size()) {
        start += 2;
        const size_t end = head.find("\r\n", start);
        const std::string line = head.substr(start, end - start);
        const size_t colon = line.find(':');
        if (colon != std::string::npos && colon == name.size() && _strnicmp(line.c_str(), name.c_str(), colon) == 0) {
            size_t from = colon + 1;
            while (from < line.size() && line[from] == ' ')
                ++from;
            return line.substr(from);
        }
        start = end;
    }
    return std::string();
}

// The client side of the opening handshake over a connected socket.
static bool NQ_WebSocket_ClientHandshake(SOCKET s, const std::wstring& host, int port, const std::wstring& path,
                                         const std::wstring& extraHeaders, int timeoutMs, std::wstring* error) {
    const std::string key = NQ_NetRt_Base64(NQ_NetRt_RandomBytes(16));
    std::string request = "GET " + NQ_WideToUtf8(path) + " HTTP/1.1\r\nHost: " + NQ_WideToUtf8(host) + ":"
                          + std::to_string(port) + "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + key
                          + "\r\nSec-WebSocket-Version: 13\r\n" + NQ_WideToUtf8(extraHeaders) + "\r\n";
    std::string head;
    if (!NQ_NetRt_SendAll(s, request.data(), request.size()) || !NQ_NetRt_ReadHead(s, timeoutMs, &head)) {
        *error = L"WebSocket 握手没有得到回答";
        return false;
    }
    if (head.compare(0, 12, "HTTP/1.1 101") != 0 || NQ_NetRt_HeadValue(head, "Sec-WebSocket-Accept") != NQ_NetRt_WebSocketAccept(key)) {
        *error = L"服务器拒绝了 WebSocket 握手";
        return false;
    }
    return true;
}

// The server side: a valid upgrade request gets its 101 answer, anything else a 400 and false.
static bool NQ_WebSocket_ServerHandshake(SOCKET s, int timeoutMs, std::wstring* error) {
    std::string head;
    if (!NQ_NetRt_ReadHead(s, timeoutMs, &head)) {
        *error = L"客户端没有发来完整的 WebSocket 握手";
        return false;
    }
    const std::string key = NQ_NetRt_HeadValue(head, "Sec-WebSocket-Key");
    if (head.compare(0, 4, "GET ") != 0 || key.empty() || key.size() > 64) {
        static const char refusal[] = "HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
        NQ_NetRt_SendAll(s, refusal, sizeof refusal - 1);
        *error = L"客户端发来的不是 WebSocket 握手";
        return false;
    }
    const std::string answer = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                               "Sec-WebSocket-Accept: " + NQ_NetRt_WebSocketAccept(key) + "\r\n\r\n";
    return NQ_NetRt_SendAll(s, answer.data(), answer.size());
}

// Clients mask what they send, servers do not.
static bool NQ_WebSocket_SendFrame(SOCKET s, int opcode, const std::string& payload, bool masked) {
    std::string frame;
    frame.push_back((char)(0x80 | opcode));
    const unsigned char maskBit = masked ? 0x80 : 0;
    if (payload.size() < 126) {
        frame.push_back((char)(maskBit | payload.size()));
    } else if (payload.size() < 65536) {
        frame.push_back((char)(maskBit | 126));
        frame.push_back((char)(payload.size() >> 8));
        frame.push_back((char)(payload.size() & 0xFF));
    } else {
        frame.push_back((char)(maskBit | 127));
        for (int shift = 56; shift >= 0; shift -= 8)
            frame.push_back((char)(((unsigned long long)payload.size() >> shift) & 0xFF));
    }
    if (!masked) {
        frame += payload;
    } else {
        const std::string mask = NQ_NetRt_RandomBytes(4);
        frame += mask;
        for (size_t i = 0; i < payload.size(); ++i)
            frame.push_back((char)(payload[i] ^ mask[i % 4]));
    }
    return NQ_NetRt_SendAll(s, frame.data(), frame.size());
}

// The next data message: its opcode (text or binary) with the payload, 0 when nothing arrived in
// time, -1 when the connection closed or the peer broke the protocol (error says which). Pings are
// answered and a close is returned before the connection counts as closed.
static int NQ_WebSocket_ReadMessage(SOCKET s, bool fromClient, int timeoutMs, std::string* payload, std::wstring* error) {
    payload->clear();
    int messageOpcode = -1;
    if (!NQ_NetRt_Readable(s, timeoutMs))
        return 0;
    while (true) {
        unsigned char head[2];
        if (!NQ_NetRt_RecvExact(s, (char*)head, 2, timeoutMs)) {
            *error = L"连接已关闭或消息不完整";
            return -1;
        }
        const int opcode = head[0] & 0x0F;
        const bool final = (head[0] & 0x80) != 0;
        const bool masked = (head[1] & 0x80) != 0;
        unsigned long long length = head[1] & 0x7F;
        if (length >= 126) {
            unsigned char extended[8];
            const int size = length == 126 ? 2 : 8;
            if (!NQ_NetRt_RecvExact(s, (char*)extended, (size_t)size, timeoutMs)) {
                *error = L"消息不完整";
                return -1;
            }
            length = 0;
            for (int i = 0; i < size; ++i)
                length = (length << 8) | extended[i];
        }
        if ((head[0] & 0x70) != 0 || masked != fromClient || length > kNQ_WebSocketMaxMessage
            || payload->size() + length > kNQ_WebSocketMaxMessage || (opcode >= 8 && (length > 125 || !final))
            || (opcode != NQ_WS_Continuation && opcode != NQ_WS_Text && opcode != NQ_WS_Binary && opcode < 8)
            || opcode > 10 || (opcode == NQ_WS_Continuation && messageOpcode < 0)
            || ((opcode == NQ_WS_Text || opcode == NQ_WS_Binary) && messageOpcode >= 0)) {
            *error = L"对方发来的 WebSocket 帧不合法";
            return -1;
        }
        unsigned char mask[4] = {0, 0, 0, 0};
        if (masked && !NQ_NetRt_RecvExact(s, (char*)mask, 4, timeoutMs)) {
            *error = L"消息不完整";
            return -1;
        }
        std::string data((size_t)length, '\0');
        if (length > 0 && !NQ_NetRt_RecvExact(s, &data[0], (size_t)length, timeoutMs)) {
            *error = L"消息不完整";
            return -1;
        }
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = (char)(data[i] ^ mask[i % 4]);
        if (opcode == NQ_WS_Ping) {
            NQ_WebSocket_SendFrame(s, NQ_WS_Pong, data, !fromClient);
            continue;
        }
        if (opcode == NQ_WS_Pong)
            continue;
        if (opcode == NQ_WS_Close) {
            NQ_WebSocket_SendFrame(s, NQ_WS_Close, data.substr(0, 2), !fromClient);
            *error = L"对方关闭了连接";
            return -1;
        }
        if (opcode != NQ_WS_Continuation)
            messageOpcode = opcode;
        *payload += data;
        if (final)
            return messageOpcode;
    }
}
#endif
