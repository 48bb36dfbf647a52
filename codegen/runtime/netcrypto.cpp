// Network state, keyboard and mouse simulation, hashes, text encodings, the legacy ciphers, random
// keys, sound and the registry. Texts are hashed, encoded and enciphered as their UTF-8 bytes;
// results that are bytes come back as hexadecimal text. Random values come from the system's
// cryptographic generator only: when it fails, so does the function.
//
// The program writer pastes each section below a "NQ_RUNTIME_SECTION" line into its place in the
// program; this comment is not pasted.
// NQ_RUNTIME_SECTION: network-input

bool NQ_IsNetworkConnected() {
    // The answer comes from the system's own connection state and no host is contacted, so true
    // does not prove that a given server can be reached; NQ_Ping tests that.
    DWORD flags = 0;
    return InternetGetConnectedState(&flags, 0) != 0;
}

// Sorts the connection by its flags. The order of the tests matters: a machine with both the LAN
// and the modem flag set is reported as LAN, and one that is online with neither flag gets the
// last text.
std::wstring NQ_GetNetworkStatus() {
    DWORD flags = 0;
    if (!InternetGetConnectedState(&flags, 0))
        return L"\x672a\x8fde\x63a5";
    if (flags & INTERNET_CONNECTION_LAN)
        return L"\x5c40\x57df\x7f51";
    if (flags & INTERNET_CONNECTION_MODEM)
        return L"\x62e8\x53f7";
    return L"\x5df2\x8fde\x63a5";
}

// One ICMP echo of 32 bytes; the round trip in ms, -1 on any failure.
intptr_t NQ_Ping(const std::wstring& host, int timeout = 1000) {
    std::string name;
    for (wchar_t c : host)
        name += (char)c;
    addrinfo hints = {};
    // Asking for IPv4 is what makes the cast of ai_addr to sockaddr_in below valid, and
    // IcmpSendEcho takes an IPv4 address too. If a name has several addresses, the first one found
    // is pinged.
    hints.ai_family = AF_INET;
    addrinfo* found = NULL;
    WSADATA wsa;
    // The outcome is kept because WSACleanup has to balance a successful WSAStartup and must not
    // follow a failed one.
    const bool started = WSAStartup(MAKEWORD(2, 2), &wsa) == 0;
    int result = -1;
    if (started && getaddrinfo(name.c_str(), NULL, &hints, &found) == 0 && found) {
        const IPAddr address = ((sockaddr_in*)found->ai_addr)->sin_addr.s_addr;
        HANDLE icmp = IcmpCreateFile();
        if (icmp != INVALID_HANDLE_VALUE) {
            char payload[32] = "PingTest";
            // IcmpSendEcho needs room for the reply header, the echoed payload and 8 more bytes
            // for an ICMP error message; with a smaller buffer the call can fail.
            std::vector<unsigned char> reply(sizeof(ICMP_ECHO_REPLY) + sizeof payload + 8);
            if (IcmpSendEcho(icmp, address, payload, sizeof payload, NULL, &reply[0], (DWORD)reply.size(), (DWORD)timeout) > 0) {
                const ICMP_ECHO_REPLY* echo = (const ICMP_ECHO_REPLY*)&reply[0];
                // A reply alone is no success: a router's "unreachable" or "expired" answer is
                // counted as a reply too, so the status decides whether the time is taken.
                if (echo->Status == IP_SUCCESS)
                    result = (int)echo->RoundTripTime;
            }
            IcmpCloseHandle(icmp);
        }
    }
    // The address list is released before WSACleanup, while Winsock is still started. Both steps
    // run on the failure paths as well, which is why they test what was really obtained.
    if (found)
        freeaddrinfo(found);
    if (started)
        WSACleanup();
    return result;
}

// Presses, releases or does both. With up false the key stays held for the whole system until a
// later call releases it, so such calls must come in pairs.
void NQ_SendKey(int vkCode, bool down = true, bool up = true) {
    INPUT inputs[2] = {};
    UINT count = 0;
    if (down) {
        inputs[count].type = INPUT_KEYBOARD;
        inputs[count].ki.wVk = (WORD)vkCode;
        ++count;
    }
    if (up) {
        // Since count is the index, a release without a press lands in inputs[0] and SendInput
        // gets no blank first entry.
        inputs[count].type = INPUT_KEYBOARD;
        inputs[count].ki.wVk = (WORD)vkCode;
        inputs[count].ki.dwFlags = KEYEVENTF_KEYUP;
        ++count;
    }
    // Both events go out in one SendInput call, so input from the user or another program cannot
    // slip in between press and release.
    if (count > 0)
        SendInput(count, inputs, sizeof(INPUT));
}

// Button 1 is the right one, 2 the middle one, any other the left one.
void NQ_MouseClick(int button = 0, int x = -1, int y = -1) {
    // A negative x or y, as in the defaults, leaves the pointer alone and the click lands where it
    // already is. The move has to come first because the mouse events carry no position of their
    // own.
    if (x >= 0 && y >= 0)
        SetCursorPos(x, y);
    DWORD downFlag = MOUSEEVENTF_LEFTDOWN;
    DWORD upFlag = MOUSEEVENTF_LEFTUP;
    if (button == 1) {
        downFlag = MOUSEEVENTF_RIGHTDOWN;
        upFlag = MOUSEEVENTF_RIGHTUP;
    } else if (button == 2) {
        downFlag = MOUSEEVENTF_MIDDLEDOWN;
        upFlag = MOUSEEVENTF_MIDDLEUP;
    }
    INPUT inputs[2] = {};
    inputs[0].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = downFlag;
    inputs[1].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = upFlag;
    SendInput(2, inputs, sizeof(INPUT));
}

// Screen coordinates, not those of a window. The point starts at zero, so a failed GetCursorPos
// gives 0.
intptr_t NQ_GetMouseX() {
    POINT point = {0, 0};
    GetCursorPos(&point);
    return point.x;
}

intptr_t NQ_GetMouseY() {
    POINT point = {0, 0};
    GetCursorPos(&point);
    return point.y;
}

void NQ_MoveMouse(int x, int y) { SetCursorPos(x, y); }

// The high bit says that the key is down at this moment. The low bit, which hints at a press since
// an earlier query, is masked out because other programs' queries influence it.
bool NQ_GetKeyState(int vkCode) { return (GetAsyncKeyState(vkCode) & 0x8000) != 0; }

// NQ_RUNTIME_SECTION: hashes-encodings

static std::string NQ_Utf8(const std::wstring& text) {
    std::string bytes;
    NQ_EncodeText(text, CP_UTF8, false, &bytes);
    return bytes;
}

// Little-endian unless asked; byteCount from 1 to 8.
static void NQ_PutInteger(unsigned char* out, unsigned long long value, size_t byteCount, bool bigEndian) {
    // Byte i of the value, counted from its low end, goes to the front or the back: 0x0102 in two
    // bytes is 02 01 little-endian and 01 02 big-endian. Bits above byteCount bytes are dropped,
    // and a count above 8 would shift past the 64-bit value.
    for (size_t i = 0; i < byteCount; ++i)
        out[bigEndian ? byteCount - 1 - i : i] = (unsigned char)((value >> (8 * i)) & 0xFF);
}

// The reverse of NQ_PutInteger, with the same limits: bytes 01 02 read big-endian give 258. The
// byte is widened before the shift, because as a plain int it would overflow in the upper
// positions.
static unsigned long long NQ_GetInteger(const unsigned char* in, size_t byteCount, bool bigEndian) {
    unsigned long long value = 0;
    for (size_t i = 0; i < byteCount; ++i)
        value |= (unsigned long long)in[bigEndian ? byteCount - 1 - i : i] << (8 * i);
    return value;
}

// Two digits for each byte with leading zeros kept, so 0x0A gives "0A" and the text is exactly
// twice as long as the input. No input gives empty text, which is how a failed digest reaches the
// callers as empty.
static std::wstring NQ_HexOf(const unsigned char* bytes, size_t size, bool upperCase) {
    const wchar_t* digits = upperCase ? L"0123456789ABCDEF" : L"0123456789abcdef";
    std::wstring text;
    text.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

// The digit's value from 0 to 15 in either case, or -1. The decoders rely on the negative value to
// recognise malformed input.
static int NQ_HexDigitValue(wchar_t c) {
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// Bytes from the system's cryptographic generator; false when it cannot give them.
static bool NQ_SecureRandomBytes(unsigned char* bytes, size_t size) {
    // CRYPT_VERIFYCONTEXT asks for a provider without a stored key container, and CRYPT_SILENT
    // keeps it from showing any dialog.
    HCRYPTPROV provider = 0;
    if (!CryptAcquireContextW(&provider, NULL, NULL, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT | CRYPT_SILENT))
        return false;
    // CryptGenRandom takes a 32-bit length; the check stops a larger size from being cut down
    // silently, which would leave the end of the buffer unfilled. The context is released on
    // either outcome.
    const bool ok = size <= 0xFFFFFFFF && CryptGenRandom(provider, (DWORD)size, bytes);
    CryptReleaseContext(provider, 0);
    return ok;
}

// A CryptoAPI digest: MD5 and SHA-1 from the base provider, SHA-256 and SHA-512 from the AES one.
struct NQ_Digest {
    // The order of use is construct, add as often as needed, then finish once. ok gathers the
    // failure of any earlier step, so callers need to look at the result of finish alone.
    HCRYPTPROV provider;
    HCRYPTHASH hash;
    bool ok;

    explicit NQ_Digest(ALG_ID algorithm) : provider(0), hash(0), ok(false) {
        // The base provider does not offer the SHA-2 algorithms, so the provider type has to
        // follow the algorithm. If acquiring fails, the hash is not created and stays 0 for the
        // destructor.
        const DWORD type = algorithm == CALG_MD5 || algorithm == CALG_SHA1 ? PROV_RSA_FULL : PROV_RSA_AES;
        ok = CryptAcquireContextW(&provider, NULL, NULL, type, CRYPT_VERIFYCONTEXT | CRYPT_SILENT)
             && CryptCreateHash(provider, algorithm, 0, 0, &hash);
    }
    // The hash belongs to its provider and has to go first. Handles that were not obtained are
    // still 0 and are passed over.
    ~NQ_Digest() {
        if (hash)
            CryptDestroyHash(hash);
        if (provider)
            CryptReleaseContext(provider, 0);
    }
    // A copy would share the two handles and release them a second time.
    NQ_Digest(const NQ_Digest&) = delete;
    NQ_Digest& operator=(const NQ_Digest&) = delete;

    // Successive calls hash the joined bytes, as NQ_Hmac and NQ_FileDigest need. Adding nothing
    // leaves the state untouched, so empty input still yields its regular digest and not a
    // failure.
    void add(const void* bytes, size_t size) {
        if (size > 0)
            ok = ok && size <= 0xFFFFFFFF && CryptHashData(hash, (const BYTE*)bytes, (DWORD)size, 0);
    }
    // The digest; empty when any step failed.
    std::string finish() {
        // The size is asked first because it differs by algorithm: 16 bytes for MD5, 20 for SHA-1,
        // 32 for SHA-256 and 64 for SHA-512. Reading the value closes the hash, so no data can be
        // added afterwards.
        DWORD length = 0;
        DWORD lengthSize = sizeof length;
        if (!ok || !CryptGetHashParam(hash, HP_HASHSIZE, (BYTE*)&length, &lengthSize, 0))
            return std::string();
        std::string value(length, '\0');
        if (!CryptGetHashParam(hash, HP_HASHVAL, (BYTE*)&value[0], &length, 0))
            return std::string();
        return value;
    }
};

static std::string NQ_DigestBytes(ALG_ID algorithm, const void* bytes, size_t size) {
    NQ_Digest digest(algorithm);
    digest.add(bytes, size);
    return digest.finish();
}

// Lower-case hexadecimal digest; empty on a CryptoAPI failure.
static std::wstring NQ_DigestText(ALG_ID algorithm, const void* bytes, size_t size) {
    const std::string value = NQ_DigestBytes(algorithm, bytes, size);
    return NQ_HexOf((const unsigned char*)value.data(), value.size(), false);
}

static std::wstring NQ_TextDigest(ALG_ID algorithm, const std::wstring& text) {
    const std::string bytes = NQ_Utf8(text);
    return NQ_DigestText(algorithm, bytes.data(), bytes.size());
}

std::wstring NQ_MD5(const std::wstring& text) { return NQ_TextDigest(CALG_MD5, text); }
std::wstring NQ_SHA1(const std::wstring& text) { return NQ_TextDigest(CALG_SHA1, text); }
std::wstring NQ_SHA256(const std::wstring& text) { return NQ_TextDigest(CALG_SHA_256, text); }
std::wstring NQ_SHA512(const std::wstring& text) { return NQ_TextDigest(CALG_SHA_512, text); }

// The file is read in pieces; empty when it cannot be opened or read.
static std::wstring NQ_FileDigest(ALG_ID algorithm, const std::wstring& filePath) {
    // Other readers are admitted but writers are not: opening fails while another handle has the
    // file open for writing, and the content cannot be changed that way during the reading.
    HANDLE file = CreateFileW(NQ_WindowsPath(filePath).c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return std::wstring();
    NQ_Digest digest(algorithm);
    std::vector<char> piece(64 * 1024);
    DWORD read = 0;
    bool ok = true;
    // The end of the file shows as a successful read of 0 bytes, while a failed read sets ok to
    // false. That difference lets the code below throw away the digest of a half-read file. An
    // empty file gives the digest of empty input.
    while ((ok = ReadFile(file, &piece[0], (DWORD)piece.size(), &read, NULL) != 0) && read > 0)
        digest.add(&piece[0], read);
    CloseHandle(file);
    const std::string value = ok ? digest.finish() : std::string();
    return NQ_HexOf((const unsigned char*)value.data(), value.size(), false);
}

std::wstring NQ_FileMD5(const std::wstring& filePath) { return NQ_FileDigest(CALG_MD5, filePath); }
std::wstring NQ_FileSHA1(const std::wstring& filePath) { return NQ_FileDigest(CALG_SHA1, filePath); }
std::wstring NQ_FileSHA256(const std::wstring& filePath) { return NQ_FileDigest(CALG_SHA_256, filePath); }

// HMAC with a 64-byte block; a longer key is hashed first.
static std::wstring NQ_Hmac(ALG_ID algorithm, const std::wstring& text, const std::wstring& key) {
    std::string keyBytes = NQ_Utf8(key);
    if (keyBytes.size() > 64)
        keyBytes = NQ_DigestBytes(algorithm, keyBytes.data(), keyBytes.size());
    // Zero bytes fill the key up to the block size; a key of exactly 64 bytes is used as it is.
    // The block size fits MD5, SHA-1 and SHA-256, whereas SHA-512 works with 128 bytes and could
    // not be passed here unchanged.
    keyBytes.resize(64, '\0');
    std::string inner(keyBytes);
    std::string outer(keyBytes);
    // The two constants are those of the HMAC standard. A key byte 0x6B becomes 0x5D in the inner
    // pad and 0x37 in the outer one; the zero padding turns into 0x36 and 0x5C.
    for (size_t i = 0; i < 64; ++i) {
        inner[i] = (char)(inner[i] ^ 0x36);
        outer[i] = (char)(outer[i] ^ 0x5C);
    }
    const std::string message = NQ_Utf8(text);
    // The inner digest covers the inner pad and then the message; the outer one covers the outer
    // pad and then the raw inner digest, not its hexadecimal text. For SHA-256 the outer input is
    // therefore 64 + 32 = 96 bytes.
    NQ_Digest innerDigest(algorithm);
    innerDigest.add(inner.data(), inner.size());
    innerDigest.add(message.data(), message.size());
    const std::string innerValue = innerDigest.finish();
    if (innerValue.empty())
        return std::wstring();
    NQ_Digest outerDigest(algorithm);
    outerDigest.add(outer.data(), outer.size());
    outerDigest.add(innerValue.data(), innerValue.size());
    const std::string value = outerDigest.finish();
    return NQ_HexOf((const unsigned char*)value.data(), value.size(), false);
}

std::wstring NQ_HMAC_MD5(const std::wstring& text, const std::wstring& key) { return NQ_Hmac(CALG_MD5, text, key); }
std::wstring NQ_HMAC_SHA1(const std::wstring& text, const std::wstring& key) { return NQ_Hmac(CALG_SHA1, text, key); }
std::wstring NQ_HMAC_SHA256(const std::wstring& text, const std::wstring& key) { return NQ_Hmac(CALG_SHA_256, text, key); }

// CRC-32 with the reflected polynomial 0xEDB88320; the table is built on first use.
static unsigned int _NQ_CRC32Table[256];
static bool _NQ_CRC32TableInit = false;

static void _NQ_InitCRC32Table() {
    // Entry n is what eight single-bit steps make of the byte n. Working them out beforehand lets
    // NQ_CRC32Of handle a whole byte with one lookup.
    for (unsigned int n = 0; n < 256; ++n) {
        unsigned int c = n;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        _NQ_CRC32Table[n] = c;
    }
    _NQ_CRC32TableInit = true;
}

// The usual start value is 0xFFFFFFFF. Because the result is inverted at the end, a checksum is
// continued over further bytes by passing the earlier result inverted again as initValue.
static unsigned int NQ_CRC32Of(const unsigned char* bytes, size_t size, unsigned int initValue) {
    if (!_NQ_CRC32TableInit)
        _NQ_InitCRC32Table();
    unsigned int crc = initValue;
    for (size_t i = 0; i < size; ++i)
        crc = _NQ_CRC32Table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

intptr_t NQ_CRC32(const std::wstring& text) {
    const std::string bytes = NQ_Utf8(text);
    // The unsigned value is widened without a sign in a 64-bit program. Where intptr_t has 32
    // bits, a checksum from 0x80000000 upwards turns negative.
    return (intptr_t)NQ_CRC32Of((const unsigned char*)bytes.data(), bytes.size(), 0xFFFFFFFFu);
}

static std::wstring NQ_Base64EncodeBytes(const unsigned char* bytes, size_t size, bool urlSafe) {
    const char* alphabet = urlSafe ? "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"
                                   : "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::wstring text;
    for (size_t i = 0; i < size; i += 3) {
        // Three bytes form 24 bits that are cut into four groups of 6; missing bytes count as zero
        // and their places are written as "=". The single byte "M" (77) gives the indexes 19 and
        // 16, hence "TQ==".
        const unsigned int group = (unsigned int)bytes[i] << 16 | (i + 1 < size ? (unsigned int)bytes[i + 1] << 8 : 0)
                                   | (i + 2 < size ? bytes[i + 2] : 0);
        text += (wchar_t)alphabet[(group >> 18) & 63];
        text += (wchar_t)alphabet[(group >> 12) & 63];
        text += i + 1 < size ? (wchar_t)alphabet[(group >> 6) & 63] : L'=';
        text += i + 2 < size ? (wchar_t)alphabet[group & 63] : L'=';
    }
    return text;
}

// Stops at "=", skips characters outside the alphabet; both alphabets are read.
static std::string NQ_Base64DecodeBytes(const std::wstring& text) {
    std::string bytes;
    unsigned int group = 0;
    int bits = 0;
    for (wchar_t c : text) {
        int value = -1;
        if (c >= L'A' && c <= L'Z')
            value = c - L'A';
        else if (c >= L'a' && c <= L'z')
            value = c - L'a' + 26;
        else if (c >= L'0' && c <= L'9')
            value = c - L'0' + 52;
        else if (c == L'+' || c == L'-')
            value = 62;
        else if (c == L'/' || c == L'_')
            value = 63;
        else if (c == L'=')
            break;
        if (value < 0)
            continue;
        // Old bits may run out at the top of group, which does no harm: fewer than 8 bits are
        // still pending and the mask below removes the rest. For "TQ", 19 * 64 + 16 = 1232 holds
        // 12 bits; shifted right by 4 it gives 77, "M", and the 4 bits left over are dropped.
        group = (group << 6) | (unsigned int)value;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += (char)((group >> bits) & 0xFF);
        }
    }
    return bytes;
}

std::wstring NQ_Base64Encode(const std::wstring& text) {
    const std::string bytes = NQ_Utf8(text);
    return NQ_Base64EncodeBytes((const unsigned char*)bytes.data(), bytes.size(), false);
}

std::wstring NQ_Base64Decode(const std::wstring& text) {
    const std::string bytes = NQ_Base64DecodeBytes(text);
    return NQ_DecodeBytes(bytes.data(), bytes.size(), CP_UTF8);
}

std::wstring NQ_URLEncode(const std::wstring& text) {
    const std::string bytes = NQ_Utf8(text);
    std::wstring encoded;
    // The byte is unsigned because isalnum accepts no negative values other than EOF. A character
    // outside ASCII takes one escape per UTF-8 byte, so U+00E9 becomes "%C3%A9", and a blank
    // becomes "%20".
    for (unsigned char byte : bytes) {
        if (isalnum(byte) || byte == '-' || byte == '_' || byte == '.' || byte == '~') {
            encoded += (wchar_t)byte;
        } else {
            encoded += L'%';
            encoded += NQ_HexOf(&byte, 1, true);
        }
    }
    return encoded;
}

// "%XX" becomes its byte and "+" a blank; a "%" without two digits stays as it is.
std::wstring NQ_URLDecode(const std::wstring& text) {
    // Escapes are resolved to bytes first and read as UTF-8 at the end, because one character may
    // be spread over several escapes.
    const std::string bytes = NQ_Utf8(text);
    std::string decoded;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Both digits must lie inside the text: "%41" at its very end still passes, as 0 + 2 < 3,
        // and gives 4 * 16 + 1 = 65, "A". The output is not scanned again, so "%2541" becomes
        // "%41".
        const int high = i + 2 < bytes.size() ? NQ_HexDigitValue((wchar_t)(unsigned char)bytes[i + 1]) : -1;
        const int low = i + 2 < bytes.size() ? NQ_HexDigitValue((wchar_t)(unsigned char)bytes[i + 2]) : -1;
        if (bytes[i] == '%' && high >= 0 && low >= 0) {
            decoded += (char)(high * 16 + low);
            i += 2;
        } else {
            decoded += bytes[i] == '+' ? ' ' : bytes[i];
        }
    }
    return NQ_DecodeBytes(decoded.data(), decoded.size(), CP_UTF8);
}

// Characters above U+007F become "&#x" and at least four upper-case digits of their code point.
std::wstring NQ_HTMLEncode(const std::wstring& text) {
    std::wstring encoded;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        // The continue statements belong to the for loop, so a character replaced here skips the
        // numeric part below.
        switch (c) {
        case L'<': encoded += L"&lt;"; continue;
        case L'>': encoded += L"&gt;"; continue;
        case L'&': encoded += L"&amp;"; continue;
        case L'"': encoded += L"&quot;"; continue;
        case L'\'': encoded += L"&#39;"; continue;
        default: break;
        }
        if (c <= 0x7F) {
            encoded += c;
            continue;
        }
        unsigned int codePoint = c;
        // A surrogate pair is joined into one code point, since a reference has to name the
        // character and not its halves. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        // A half without its partner is written with its own number.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            codePoint = 0x10000 + ((c - 0xD800u) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        }
        wchar_t reference[16];
        swprintf(reference, 16, L"&#x%04X;", codePoint);
        encoded += reference;
    }
    return encoded;
}

// Numeric references (hexadecimal and decimal) and &lt; &gt; &amp; &quot; &#39; &nbsp;; anything
// else stays as written.
std::wstring NQ_HTMLDecode(const std::wstring& text) {
    static const struct {
        const wchar_t* name;
        wchar_t character;
    } named[] = {{L"&lt;", L'<'}, {L"&gt;", L'>'}, {L"&amp;", L'&'}, {L"&quot;", L'"'}, {L"&nbsp;", L' '}};
    std::wstring decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'&') {
            decoded += text[i];
            continue;
        }
        bool replaced = false;
        for (const auto& entry : named) {
            // compare shortens the range at the end of the text, so a cut-off entity simply does
            // not match. Names are case-sensitive.
            if (text.compare(i, wcslen(entry.name), entry.name) == 0) {
                decoded += entry.character;
                // One less than the length, because the loop adds the last step. The replacement
                // is not read again: "&amp;lt;" becomes "&lt;" and not "<".
                i += wcslen(entry.name) - 1;
                replaced = true;
                break;
            }
        }
        const size_t end = text.find(L';', i);
        // The distance limit keeps a stray "&#" from pairing with a semicolon far off in the text;
        // the longest hexadecimal reference, "&#x10FFFF;", has its semicolon at distance 9.
        if (!replaced && i + 2 < text.size() && text[i + 1] == L'#' && end != std::wstring::npos && end - i <= 10) {
            const bool hex = text[i + 2] == L'x' || text[i + 2] == L'X';
            // The digits lie between the prefix and the semicolon: for "&#x41;" they start at 3
            // and number 5 - 3 = 2, for "&#39;" they start at 2 and number 4 - 2 = 2.
            const std::wstring digits = text.substr(i + (hex ? 3 : 2), end - i - (hex ? 3 : 2));
            wchar_t* stop = NULL;
            const unsigned long codePoint = digits.empty() ? 0 : wcstoul(digits.c_str(), &stop, hex ? 16 : 10);
            // The whole text between has to be used up by the conversion, so "&#12ab;" stays as
            // written, as do zero and numbers beyond the last Unicode code point.
            if (!digits.empty() && stop && *stop == 0 && codePoint > 0 && codePoint <= 0x10FFFF) {
                if (codePoint >= 0x10000) {
                    // UTF-16 needs two units here: 0x1F600 less 0x10000 is 0xF600, whose upper
                    // bits 0x3D give D83D and whose lower ten bits 0x200 give DE00.
                    decoded += (wchar_t)(0xD800 + ((codePoint - 0x10000) >> 10));
                    decoded += (wchar_t)(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
                } else {
                    decoded += (wchar_t)codePoint;
                }
                i = end;
                replaced = true;
            }
        }
        if (!replaced)
            decoded += text[i];
    }
    return decoded;
}

std::wstring NQ_HexEncode(const std::wstring& text) {
    const std::string bytes = NQ_Utf8(text);
    return NQ_HexOf((const unsigned char*)bytes.data(), bytes.size(), true);
}

// Pairs of digits up to the first pair that is none.
std::wstring NQ_HexDecode(const std::wstring& text) {
    std::string bytes;
    // Stepping by whole pairs leaves out a single digit at the end.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const int high = NQ_HexDigitValue(text[i]);
        const int low = NQ_HexDigitValue(text[i + 1]);
        if (high < 0 || low < 0)
            break;
        bytes += (char)(high * 16 + low);
    }
    return NQ_DecodeBytes(bytes.data(), bytes.size(), CP_UTF8);
}

std::wstring NQ_UnicodeEncode(const std::wstring& text) {
    std::wstring encoded;
    for (wchar_t c : text) {
        if (c < 0x80 && iswalnum(c)) {
            encoded += c;
        } else {
            wchar_t escape[8];
            swprintf(escape, 8, L"\\u%04X", (unsigned int)c);
            encoded += escape;
        }
    }
    return encoded;
}

std::wstring NQ_UnicodeDecode(const std::wstring& text) {
    std::wstring decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        // Six characters are needed, from the backslash to the fourth digit. If one of the four is
        // no hexadecimal digit, the backslash is copied as it stands and the scan goes on with the
        // next character.
        if (text[i] == L'\\' && i + 5 < text.size() && (text[i + 1] == L'u' || text[i + 1] == L'U')) {
            int value = 0;
            bool digits = true;
            for (size_t k = 2; k < 6 && digits; ++k) {
                const int digit = NQ_HexDigitValue(text[i + k]);
                digits = digit >= 0;
                value = value * 16 + digit;
            }
            if (digits) {
                decoded += (wchar_t)value;
                i += 5;
                continue;
            }
        }
        decoded += text[i];
    }
    return decoded;
}

// RC4 and XOR are legacy obfuscation kept for data that relies on them, not encryption. An empty
// key gives empty text.
std::wstring NQ_RC4Encrypt(const std::wstring& text, const std::wstring& key) {
    const std::string keyBytes = NQ_Utf8(key);
    if (keyBytes.empty())
        return std::wstring();
    unsigned char state[256];
    for (int i = 0; i < 256; ++i)
        state[i] = (unsigned char)i;
    // The key schedule: the key is repeated over 256 steps and shuffles the table by swaps, so it
    // stays a permutation of 0 to 255. Key bytes after the 256th have no influence.
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + state[i] + (unsigned char)keyBytes[(size_t)i % keyBytes.size()]) & 0xFF;
        std::swap(state[i], state[j]);
    }
    std::string bytes = NQ_Utf8(text);
    int i = 0;
    int j = 0;
    // The key stream runs over the UTF-8 bytes, and the table is changed before each stream byte
    // is taken from it. Moving the swap behind the lookup would yield a different stream and no
    // longer match existing data.
    for (char& byte : bytes) {
        i = (i + 1) & 0xFF;
        j = (j + state[i]) & 0xFF;
        std::swap(state[i], state[j]);
        byte = (char)(byte ^ state[(state[i] + state[j]) & 0xFF]);
    }
    return NQ_HexOf((const unsigned char*)bytes.data(), bytes.size(), true);
}

std::wstring NQ_XOREncrypt(const std::wstring& text, const std::wstring& key) {
    const std::string keyBytes = NQ_Utf8(key);
    if (keyBytes.empty())
        return std::wstring();
    std::string bytes = NQ_Utf8(text);
    // The key repeats along the text: "A" (0x41) with the key "k" (0x6B) gives "2A".
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = (char)(bytes[i] ^ keyBytes[i % keyBytes.size()]);
    return NQ_HexOf((const unsigned char*)bytes.data(), bytes.size(), true);
}

// Letters and digits, each from a random byte below 248 (four times 62), so every character is
// equally likely; empty text when the system's generator fails.
std::wstring NQ_GenerateRandomKey(intptr_t length = 16) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::wstring key;
    unsigned char pool[64];
    // Rejected bytes may leave the key short after one pool, so the pool is refilled until the
    // length is reached. A length of zero or less gives empty text without asking the generator.
    while (length > 0 && (intptr_t)key.size() < length) {
        if (!NQ_SecureRandomBytes(pool, sizeof pool))
            return std::wstring();
        for (size_t i = 0; i < sizeof pool && (intptr_t)key.size() < length; ++i) {
            // 247 % 62 is 61, the last character, while 248 to 255 are dropped: they would favour
            // the first eight characters.
            if (pool[i] < 248)
                key += (wchar_t)alphabet[pool[i] % 62];
        }
    }
    return key;
}

// Lower case with dashes (removed when asked); empty text when no identifier can be made.
std::wstring NQ_GenerateUUID(bool withDash = true) {
    unsigned char bytes[16];
    UUID uuid;
    const RPC_STATUS status = UuidCreate(&uuid);
    if (status == RPC_S_OK) {
        // The first three fields are numbers in the machine's byte order. Written big-endian,
        // their bytes stand in the order in which the text form shows them.
        NQ_PutInteger(bytes, uuid.Data1, 4, true);
        NQ_PutInteger(bytes + 4, uuid.Data2, 2, true);
        NQ_PutInteger(bytes + 6, uuid.Data3, 2, true);
        memcpy(bytes + 8, uuid.Data4, 8);
    } else if (NQ_SecureRandomBytes(bytes, sizeof bytes)) {
        // The fallback marks its random bytes as a version 4 identifier: the upper half of byte 6
        // becomes 4 and the top two bits of byte 8 become 10, so 0xAB turns into 0x4B and 0xFF
        // into 0xBF.
        bytes[6] = (unsigned char)((bytes[6] & 0x0F) | 0x40);
        bytes[8] = (unsigned char)((bytes[8] & 0x3F) | 0x80);
    } else {
        return std::wstring();
    }
    const std::wstring hex = NQ_HexOf(bytes, sizeof bytes, false);
    if (!withDash)
        return hex;
    return hex.substr(0, 8) + L"-" + hex.substr(8, 4) + L"-" + hex.substr(12, 4) + L"-" + hex.substr(16, 4) + L"-"
           + hex.substr(20);
}

// NQ_RUNTIME_SECTION: sound-registry

bool NQ_PlaySound(const std::wstring& path, bool async = true) {
    // SND_NODEFAULT keeps the system's default sound from playing when the file is not found.
    // Without async the call returns after the sound has ended and blocks the calling thread until
    // then.
    return PlaySoundW(path.c_str(), NULL, SND_FILENAME | SND_NODEFAULT | (async ? SND_ASYNC : SND_SYNC)) != 0;
}

void NQ_StopSound() { PlaySoundW(NULL, NULL, 0); }

void NQ_Beep(int freq = 750, int duration = 300) { Beep((DWORD)freq, (DWORD)duration); }

// The root named at the path's beginning; HKEY_CURRENT_USER for any other.
HKEY _NQ_ParseRegRoot(const std::wstring& path) {
    static const struct {
        const wchar_t* name;
        HKEY root;
    } roots[] = {
        {L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE}, {L"HKLM", HKEY_LOCAL_MACHINE},
        {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},   {L"HKCU", HKEY_CURRENT_USER},
        {L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},   {L"HKCR", HKEY_CLASSES_ROOT},
        {L"HKEY_USERS", HKEY_USERS},                 {L"HKU", HKEY_USERS},
    };
    // The whole first part is compared, without regard to case. Without a backslash, find gives
    // npos and substr takes the entire path, so a root name alone is recognised as well.
    const std::wstring first = path.substr(0, path.find(L'\\'));
    for (const auto& entry : roots) {
        if (_wcsicmp(first.c_str(), entry.name) == 0)
            return entry.root;
    }
    return HKEY_CURRENT_USER;
}

std::wstring _NQ_ParseRegSubKey(const std::wstring& path) {
    // "HKCU\Software\App" gives "Software\App". A root alone gives empty text, which opens the
    // root itself and which NQ_RegDelete refuses as a key to delete.
    const size_t slash = path.find(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(slash + 1);
}

std::wstring NQ_RegRead(const std::wstring& path, const std::wstring& name, const std::wstring& defValue = L"") {
    HKEY key = NULL;
    if (RegOpenKeyExW(_NQ_ParseRegRoot(path), _NQ_ParseRegSubKey(path).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return defValue;
    std::wstring result = defValue;
    wchar_t buffer[4097] = {0};
    DWORD type = 0;
    // One character less than the buffer is offered, so the text stays terminated. A value larger
    // than these 8192 bytes makes the query fail and gives defValue, as do types not handled
    // below.
    DWORD size = sizeof buffer - sizeof(wchar_t);
    if (RegQueryValueExW(key, name.c_str(), NULL, &type, (BYTE*)buffer, &size) == ERROR_SUCCESS) {
        if (type == REG_SZ || type == REG_EXPAND_SZ) {
            // The stored size may or may not include a terminating zero, depending on who wrote
            // the value, so zeros at the end are removed afterwards. REG_EXPAND_SZ text comes back
            // with its variables unexpanded.
            result.assign(buffer, size / sizeof(wchar_t));
            while (!result.empty() && result.back() == L'\0')
                result.pop_back();
        } else if (type == REG_DWORD && size == sizeof(DWORD)) {
            DWORD value = 0;
            memcpy(&value, buffer, sizeof value);
            // The number is read as unsigned: -1 written by NQ_RegWrite comes back as
            // "4294967295".
            result = NQ_FormatNumber(L"%lu", (unsigned long)value);
        }
    }
    RegCloseKey(key);
    return result;
}

static bool NQ_RegSetValue(const std::wstring& path, const std::wstring& name, DWORD type, const void* data, DWORD size) {
    HKEY key = NULL;
    // Creates the key, with missing keys above it, or opens it if it exists, so writing needs no
    // preparation.
    if (RegCreateKeyExW(_NQ_ParseRegRoot(path), _NQ_ParseRegSubKey(path).c_str(), 0, NULL, 0, KEY_WRITE, NULL, &key, NULL)
        != ERROR_SUCCESS)
        return false;
    const bool ok = RegSetValueExW(key, name.c_str(), 0, type, (const BYTE*)data, size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

bool NQ_RegWrite(const std::wstring& path, const std::wstring& name, const std::wstring& value) {
    // The size is in bytes and counts the terminating zero, as REG_SZ requires: "abc" is stored
    // with 8 bytes.
    return NQ_RegSetValue(path, name, REG_SZ, value.c_str(), (DWORD)((value.size() + 1) * sizeof(wchar_t)));
}

bool NQ_RegWrite(const std::wstring& path, const std::wstring& name, int value) {
    const DWORD dword = (DWORD)value;
    return NQ_RegSetValue(path, name, REG_DWORD, &dword, sizeof dword);
}

// Narvo integers are intptr_t; a registry number is 32 bits.
bool NQ_RegWrite(const std::wstring& path, const std::wstring& name, long long value) {
    // The cast picks the int overload and keeps the lower 32 bits: 4294967295 is stored as
    // 0xFFFFFFFF.
    return NQ_RegWrite(path, name, (int)value);
}

bool NQ_RegKeyExists(const std::wstring& path) {
    HKEY key = NULL;
    // Opening for reading is the test, so a key that the user may not read counts as absent.
    if (RegOpenKeyExW(_NQ_ParseRegRoot(path), _NQ_ParseRegSubKey(path).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// An empty name deletes the whole key with everything below it; otherwise the value.
bool NQ_RegDelete(const std::wstring& path, const std::wstring& name = L"") {
    const HKEY root = _NQ_ParseRegRoot(path);
    const std::wstring subKey = _NQ_ParseRegSubKey(path);
    if (name.empty()) {
        // RegDeleteTreeW takes the key itself too on some systems and leaves it on others.
        if (subKey.empty() || RegDeleteTreeW(root, subKey.c_str()) != ERROR_SUCCESS)
            return false;
        // The result is ignored on purpose, since the key may be gone already; the check that
        // follows decides.
        RegDeleteKeyW(root, subKey.c_str());
        return !NQ_RegKeyExists(path);
    }
    HKEY key = NULL;
    // Asks for no more than the right that deleting a value needs. A missing key or a missing
    // value gives false.
    if (RegOpenKeyExW(root, subKey.c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return false;
    const bool ok = RegDeleteValueW(key, name.c_str()) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}
