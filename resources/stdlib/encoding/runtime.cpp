// Number bases and text encodings. The encoding commands work on bytes: a std::string holds the
// bytes of a code page, a std::wstring is UTF-16 text; the generated program turns Narvo text
// into bytes and back around each call.
#ifndef NQ_ENCODING_RUNTIME_CPP
#define NQ_ENCODING_RUNTIME_CPP

#include <windows.h>
#include <cstdint>
#include <string>

// The code-page constants #编码_ASCII ... #编码_EUCKR as the program names them; #编码_UTF8,
// #编码_GBK and #编码_GB2312 are constants of the program itself, which also converts GB2312
// (NQ_ConversionCodePage, NQ_KeepGB2312).
const int __u7f16_u7801_ASCII = 20127;
const int __u7f16_u7801_BIG5 = 950;
const int __u7f16_u7801_UTF16 = 1200;
const int __u7f16_u7801_UTF16BE = 1201;
const int __u7f16_u7801_UTF32 = 12000;
const int __u7f16_u7801_UTF32BE = 12001;
const int __u7f16_u7801_ShiftJIS = 932;
const int __u7f16_u7801_EUCKR = 949;

// ---- Number bases

static const wchar_t kNQ_EncodingDigits[] = L"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Upper-case digits; a negative value has a minus sign before its magnitude. Empty for a base
// outside 2 to 36.
std::wstring NQ_IntToBase(intptr_t value, intptr_t base) {
    if (base < 2 || base > 36)
        return std::wstring();
    unsigned long long magnitude = value < 0 ? 0ULL - (unsigned long long)(long long)value : (unsigned long long)value;
    std::wstring digits;
    do {
        digits.insert(digits.begin(), kNQ_EncodingDigits[magnitude % (unsigned long long)base]);
        magnitude /= (unsigned long long)base;
    } while (magnitude != 0);
    return value < 0 ? L"-" + digits : digits;
}

// The whole text must be digits of the base (either letter case), after blanks, an optional sign
// and, for base 16, 2 or 8, an optional 0x, 0b or 0o prefix; anything else gives 0.
intptr_t NQ_BaseToInt(const std::wstring& text, intptr_t base) {
    if (base < 2 || base > 36)
        return 0;
    size_t start = text.find_first_not_of(L" \t\r\n");
    const size_t end = text.find_last_not_of(L" \t\r\n");
    if (start == std::wstring::npos)
        return 0;
    bool negative = false;
    if (text[start] == L'-' || text[start] == L'+') {
        negative = text[start] == L'-';
        ++start;
    }
    if (start + 1 <= end && text[start] == L'0') {
        const wchar_t marker = (wchar_t)towlower(text[start + 1]);
        if ((base == 16 && marker == L'x') || (base == 2 && marker == L'b') || (base == 8 && marker == L'o'))
            start += 2;
    }
    if (start > end)
        return 0;
    unsigned long long value = 0;
    for (size_t i = start; i <= end; ++i) {
        const wchar_t c = (wchar_t)towupper(text[i]);
        int digit = -1;
        if (c >= L'0' && c <= L'9')
            digit = c - L'0';
        else if (c >= L'A' && c <= L'Z')
            digit = c - L'A' + 10;
        if (digit < 0 || digit >= base)
            return 0;
        value = value * (unsigned long long)base + (unsigned long long)digit;
    }
    return negative ? (intptr_t)(0ULL - value) : (intptr_t)value;
}

std::wstring NQ_IntToHex(intptr_t value) { return NQ_IntToBase(value, 16); }
std::wstring NQ_IntToHexWithPrefix(intptr_t value) {
    const std::wstring digits = NQ_IntToHex(value);
    return value < 0 ? L"-0x" + digits.substr(1) : L"0x" + digits;
}
intptr_t NQ_HexToInt(const std::wstring& text) { return NQ_BaseToInt(text, 16); }
std::wstring NQ_IntToBinary(intptr_t value) { return NQ_IntToBase(value, 2); }
intptr_t NQ_BinaryToInt(const std::wstring& text) { return NQ_BaseToInt(text, 2); }
std::wstring NQ_IntToOctal(intptr_t value) { return NQ_IntToBase(value, 8); }
intptr_t NQ_OctalToInt(const std::wstring& text) { return NQ_BaseToInt(text, 8); }

// ---- Encodings

// UTF-16 and UTF-32 in either byte order, which MultiByteToWideChar does not convert.
static std::wstring NQ_EncodingRt_FromUnicodeBytes(const std::string& bytes, int codePage) {
    const bool wide32 = codePage == 12000 || codePage == 12001;
    const bool bigEndian = codePage == 1201 || codePage == 12001;
    const size_t unit = wide32 ? 4 : 2;
    std::wstring text;
    for (size_t i = 0; i + unit <= bytes.size(); i += unit) {
        unsigned long value = 0;
        for (size_t b = 0; b < unit; ++b) {
            const unsigned long byte = (unsigned char)bytes[i + (bigEndian ? b : unit - 1 - b)];
            value = (value << 8) | byte;
        }
        if (value >= 0x10000 && value <= 0x10FFFF) {
            value -= 0x10000;
            text += (wchar_t)(0xD800 + (value >> 10));
            text += (wchar_t)(0xDC00 + (value & 0x3FF));
        } else {
            text += (wchar_t)value;
        }
    }
    return text;
}

static std::string NQ_EncodingRt_ToUnicodeBytes(const std::wstring& text, int codePage) {
    const bool wide32 = codePage == 12000 || codePage == 12001;
    const bool bigEndian = codePage == 1201 || codePage == 12001;
    const size_t unit = wide32 ? 4 : 2;
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned long value = (unsigned short)text[i];
        if (wide32 && value >= 0xD800 && value <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00
            && text[i + 1] <= 0xDFFF) {
            value = 0x10000 + ((value - 0xD800) << 10) + ((unsigned long)text[i + 1] - 0xDC00);
            ++i;
        }
        for (size_t b = 0; b < unit; ++b) {
            const size_t shift = 8 * (bigEndian ? unit - 1 - b : b);
            bytes += (char)((value >> shift) & 0xFF);
        }
    }
    return bytes;
}

static bool NQ_EncodingRt_IsUnicodePage(int codePage) {
    return codePage == 1200 || codePage == 1201 || codePage == 12000 || codePage == 12001;
}

// Text of the bytes in `codePage`; empty for a code page the system does not know.
std::wstring NQ_EncodeToUTF16(const std::string& bytes, intptr_t codePage) {
    if (NQ_EncodingRt_IsUnicodePage((int)codePage))
        return NQ_EncodingRt_FromUnicodeBytes(bytes, (int)codePage);
    if (bytes.empty())
        return std::wstring();
    const UINT page = NQ_ConversionCodePage(codePage);
    const int length = MultiByteToWideChar(page, 0, bytes.data(), (int)bytes.size(), NULL, 0);
    if (length <= 0)
        return std::wstring();
    std::wstring text((size_t)length, L'\0');
    MultiByteToWideChar(page, 0, bytes.data(), (int)bytes.size(), &text[0], length);
    return text;
}

// The bytes of the text in `codePage`; characters the code page lacks become its default
// character. Empty for a code page the system does not know.
std::string NQ_UTF16ToEncode(const std::wstring& text, intptr_t codePage = 65001) {
    if (NQ_EncodingRt_IsUnicodePage((int)codePage))
        return NQ_EncodingRt_ToUnicodeBytes(text, (int)codePage);
    if (text.empty())
        return std::string();
    const UINT page = NQ_ConversionCodePage(codePage);
    const int length = WideCharToMultiByte(page, 0, text.data(), (int)text.size(), NULL, 0, NULL, NULL);
    if (length <= 0)
        return std::string();
    std::string bytes((size_t)length, '\0');
    WideCharToMultiByte(page, 0, text.data(), (int)text.size(), &bytes[0], length, NULL, NULL);
    if (codePage == NQ_ENCODING_GB2312)
        NQ_KeepGB2312(&bytes);
    return bytes;
}

std::wstring NQ_UTF8ToUTF16(const std::string& bytes) { return NQ_EncodeToUTF16(bytes, CP_UTF8); }
std::string NQ_UTF16ToUTF8(const std::wstring& text) { return NQ_UTF16ToEncode(text, CP_UTF8); }
std::wstring NQ_GBKToUTF16(const std::string& bytes) { return NQ_EncodeToUTF16(bytes, 936); }
std::string NQ_UTF16ToGBK(const std::wstring& text) { return NQ_UTF16ToEncode(text, 936); }
std::wstring NQ_GB2312ToUTF16(const std::string& bytes) { return NQ_EncodeToUTF16(bytes, NQ_ENCODING_GB2312); }
std::string NQ_UTF16ToGB2312(const std::wstring& text) { return NQ_UTF16ToEncode(text, NQ_ENCODING_GB2312); }

// Seven-bit ASCII: anything else becomes "?".
std::wstring NQ_ASCIIToUTF16(const std::string& bytes) {
    std::wstring text;
    for (char c : bytes)
        text += (unsigned char)c < 0x80 ? (wchar_t)c : L'?';
    return text;
}
std::string NQ_UTF16ToASCII(const std::wstring& text) {
    std::string bytes;
    for (wchar_t c : text)
        bytes += c < 0x80 ? (char)c : '?';
    return bytes;
}

std::string NQ_UTF8ToGBK(const std::string& utf8) { return NQ_UTF16ToGBK(NQ_UTF8ToUTF16(utf8)); }
std::string NQ_GBKToUTF8(const std::string& gbk) { return NQ_UTF16ToUTF8(NQ_GBKToUTF16(gbk)); }

#endif
