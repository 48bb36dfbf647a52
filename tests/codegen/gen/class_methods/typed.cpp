// Calls cookie, request, download, property and broadcast methods on objects received by value, so
// the calls act on the parameters rather than directly on the caller's variables.
void _u7528(NQ_HttpRequestConfig _u914d_u7f6e, NQ_HttpClass _u7f51, NQ_ComObject _u5bf9_u8c61, NQ_UdpClass u) {
// DEBUG: Generated function 用 -> _u7528
    _u914d_u7f6e.SetCookie(std::wstring(L"a"), std::wstring(L"b")); // NQ_LINE:5
    _u7f51._u8bbe_u7f6eCookie(std::wstring(L"a"), std::wstring(L"b")); // NQ_LINE:6
    _u7f51.requestA(std::wstring(L"GET"), std::wstring(L"u"), &(_u7ed3_u679c)); // NQ_LINE:7
    _u7f51.downloadWithProgress(std::wstring(L"u"), std::wstring(L"p"), [](intptr_t __a, intptr_t __b){ _u8fdb_u5ea6(__a); }); // NQ_LINE:8
    // This handler takes both progress values, the second narrowed to int; the previous one
    // receives just the first.
    _u7f51.downloadWithProgress(std::wstring(L"u"), std::wstring(L"p"), [](intptr_t __a, intptr_t __b){ _u67d0_u51fd_u6570(__a, (int)__b); }); // NQ_LINE:9
    _u5bf9_u8c61.setPropertyBool(std::wstring(L"a"), false); // NQ_LINE:10
    u.setBroadcast(true); // NQ_LINE:11
    u._u542f_u7528_u5e7f_u64ad(true); // NQ_LINE:12
}
