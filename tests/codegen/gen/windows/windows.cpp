// Loads, shows, hides and runs a window addressed by its name, then converts a one-letter text
// between UTF-16 and narrow encodings. Results are kept as std::wstring, so helpers that take or
// return narrow strings are wrapped in lambdas called on the spot. These capture nothing and
// receive the text, and where needed the code page, as parameters.
intptr_t _u4e3b_u51fd_u6570() {
    NQ_LoadWindow(L"\u8bbe\u7f6e\u7a97\u53e3", false); // NQ_LINE:2
    NQ_LoadWindow(L"\u8bbe\u7f6e\u7a97\u53e3", true); // NQ_LINE:3
    NQ_Window_Show(L"\u8bbe\u7f6e\u7a97\u53e3", SW_SHOW); // NQ_LINE:4
    NQ_Window_Hide(L"\u8bbe\u7f6e\u7a97\u53e3"); // NQ_LINE:5
    NQ_Window_EndModal(L"\u8bbe\u7f6e\u7a97\u53e3", 0); // NQ_LINE:6
    NQ_Window_ShowModal(L"\u8bbe\u7f6e\u7a97\u53e3", NULL); // NQ_LINE:7
    NQ_Window_Show(NQ_Window_GetName(1), SW_SHOW); // NQ_LINE:8
    // The length -1 makes the first call count the terminator too: x gives len 2, so the string
    // gets 1 byte and the second call puts the terminator in the slot behind it. Empty text gives
    // len 1 and an empty string.
    std::wstring a = NQ_UTF8ToUTF16(([](const std::wstring& wstr) -> std::string { int len = WideCharToMultiByte(CP_UTF8, 0, wstr.c_str(), -1, NULL, 0, NULL, NULL); if (len <= 0) return std::string(); std::string utf8(len - 1, '\0'); WideCharToMultiByte(CP_UTF8, 0, wstr.c_str(), -1, &utf8[0], len, NULL, NULL); return utf8; })(std::wstring(L"x"))); // NQ_LINE:9
    std::wstring b = NQ_GB2312ToUTF16(([](const std::wstring& wstr) -> std::string { int len = WideCharToMultiByte(936, 0, wstr.c_str(), -1, NULL, 0, NULL, NULL); if (len <= 0) return std::string(); std::string narrow(len - 1, '\0'); WideCharToMultiByte(936, 0, wstr.c_str(), -1, &narrow[0], len, NULL, NULL); return narrow; })(std::wstring(L"x"))); // NQ_LINE:10
    // The opposite direction: the helper returns bytes, which are widened again with the same code
    // page 936. Reading through c_str() with -1 stops at the first zero byte.
    std::wstring c = ([](const std::wstring& wstr) -> std::wstring { std::string narrow = NQ_UTF16ToGB2312(wstr); int wlen = MultiByteToWideChar(936, 0, narrow.c_str(), -1, NULL, 0); if (wlen <= 0) return std::wstring(); std::wstring result(wlen - 1, L'\0'); MultiByteToWideChar(936, 0, narrow.c_str(), -1, &result[0], wlen); return result; })(std::wstring(L"x")); // NQ_LINE:11
    std::wstring d = ([](const std::wstring& wstr) -> std::wstring { std::string narrow = NQ_UTF16ToEncode(wstr); int wlen = MultiByteToWideChar(CP_UTF8, 0, narrow.c_str(), -1, NULL, 0); if (wlen <= 0) return std::wstring(); std::wstring result(wlen - 1, L'\0'); MultiByteToWideChar(CP_UTF8, 0, narrow.c_str(), -1, &result[0], wlen); return result; })(std::wstring(L"x")); // NQ_LINE:12
    intptr_t _u9875 = 936; // NQ_LINE:13
    // Both calls must use the same mapped code page, or the measured length would not fit the
    // second call.
    std::wstring e = ([](const std::wstring& wstr, int cp) -> std::wstring { std::string narrow = NQ_UTF16ToEncode(wstr, cp); int wlen = MultiByteToWideChar(NQ_ConversionCodePage(cp), 0, narrow.c_str(), -1, NULL, 0); if (wlen <= 0) return std::wstring(); std::wstring result(wlen - 1, L'\0'); MultiByteToWideChar(NQ_ConversionCodePage(cp), 0, narrow.c_str(), -1, &result[0], wlen); return result; })(std::wstring(L"x"), _u9875); // NQ_LINE:14
    std::wstring f = NQ_EncodeToUTF16(std::wstring(L"x")); // NQ_LINE:15
    // The lambda maps its own copy of cp once, while the outer call receives the unmapped 936.
    std::wstring g = NQ_EncodeToUTF16(([](const std::wstring& wstr, int cp) -> std::string { cp = (int)NQ_ConversionCodePage(cp); int len = WideCharToMultiByte(cp, 0, wstr.c_str(), -1, NULL, 0, NULL, NULL); if (len <= 0) return std::string(); std::string narrow(len - 1, '\0'); WideCharToMultiByte(cp, 0, wstr.c_str(), -1, &narrow[0], len, NULL, NULL); return narrow; })(std::wstring(L"x"), _u9875), _u9875); // NQ_LINE:16
    // Each wide character stands for one byte here, so 0x00E4 becomes 0xE4 and units from 256
    // upward are dropped.
    std::wstring h = ([](const std::wstring& wstr) -> std::wstring { std::string bytes; bytes.reserve(wstr.size()); for (wchar_t c : wstr) { if (c < 256) bytes.push_back((char)c); } std::string gbk = NQ_UTF8ToGBK(bytes); int wlen = MultiByteToWideChar(936, 0, gbk.c_str(), -1, NULL, 0); if (wlen <= 0) return std::wstring(); std::wstring result(wlen - 1, L'\0'); MultiByteToWideChar(936, 0, gbk.c_str(), -1, &result[0], wlen); return result; })(std::wstring(L"x")); // NQ_LINE:17
    // The cast through unsigned char avoids sign extension: byte 0xE4 becomes 0x00E4, not 0xFFE4.
    std::wstring i = ([](const std::wstring& wstr) -> std::wstring { int len = WideCharToMultiByte(936, 0, wstr.c_str(), -1, NULL, 0, NULL, NULL); std::string narrow; if (len > 0) { narrow.assign(len - 1, '\0'); WideCharToMultiByte(936, 0, wstr.c_str(), -1, &narrow[0], len, NULL, NULL); } std::string utf8 = NQ_GBKToUTF8(narrow); std::wstring result; result.reserve(utf8.size()); for (char c : utf8) result.push_back((wchar_t)(unsigned char)c); return result; })(std::wstring(L"x")); // NQ_LINE:18
    return 0; // NQ_LINE:19
}
