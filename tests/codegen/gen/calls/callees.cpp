// Passes literals, temporaries, moved objects and call results to user functions and runtime
// calls. Locals hold the results, and the function ends with 0.
intptr_t _u4e3b_u51fd_u6570() {
    NQ_TcpClass _u5ba2_u6237; // NQ_LINE:17
    // Ownership moves into the call, so give this client a new value before relying on its
    // contents again.
    _u53d1(std::move(_u5ba2_u6237)); // NQ_LINE:18
    _u53d1(NQ_TcpClass()); // NQ_LINE:19
    intptr_t s = _u52a0(1, 2); // NQ_LINE:20
    NQ_User__u70b9_t p = NQ_User__u70b9_t(1, 2); // NQ_LINE:21
    NQ_Thread_Sleep(10); // NQ_LINE:22
    std::wstring u = NQ_URLEncode(std::wstring(L"a b")); // NQ_LINE:23
    // The first call returns a callable, which is then invoked with 2.
    intptr_t r = _u53d6_u51fd_u6570()(2); // NQ_LINE:24
    NQ_MaximizeWindow((intptr_t)0); // NQ_LINE:25
    intptr_t n = NQ_Random(0, 100); // NQ_LINE:26
    std::wstring j = NQ_JSON_GetString(1, std::wstring(L"a"), L""); // NQ_LINE:27
    intptr_t m = NQ_MySQL_Connect(std::wstring(L"h"), std::wstring(L"u"), std::wstring(L"p"), std::wstring(L"d"), 0, std::wstring(L"x")); // NQ_LINE:28
    NQ_AddItem(hwnd_u5217_u8868_u68461, std::wstring(L"甲")); // NQ_LINE:29
    NQ_AddItem(_u5217_u8868_u6846A, std::wstring(L"乙")); // NQ_LINE:30
    return 0; // NQ_LINE:31
}
