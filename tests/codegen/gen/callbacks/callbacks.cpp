// Runs the request, download and context-menu calls with differing callback shapes. Small
// captureless lambdas adapt the arguments each call supplies to what the handler accepts. The byte
// requests share one pattern: a lambda invoked on the spot sends the request, then builds a byte
// array from the returned handle and count. Results stay in locals and the function returns 0.
intptr_t _u4e3b_u51fd_u6570() {
    NQ_HttpRequestConfig _u914d_u7f6e; // NQ_LINE:15
    intptr_t _u7528_u6237 = 7; // NQ_LINE:16
    intptr_t _u957f_u5ea6 = 0; // NQ_LINE:17
    // The lambda accepts three values but forwards two, since this handler takes no third; the
    // next request passes on all three.
    std::wstring t = NQ_HTTP_RequestText(std::wstring(L"GET"), std::wstring(L"u"), std::wstring(L""), _u914d_u7f6e, [](intptr_t __a, intptr_t __b, intptr_t __c){ _u8fdb_u5ea6(__a, __b); }); // NQ_LINE:18
    std::wstring t2 = NQ_HTTP_RequestText(std::wstring(L"GET"), std::wstring(L"u"), std::wstring(L""), _u914d_u7f6e, [](intptr_t __a, intptr_t __b, intptr_t __c){ _u67d0_u56de_u8c03(__a, __b, __c); }); // NQ_LINE:19
    NQ_HTTP_DownloadWithProgress(std::wstring(L"u"), std::wstring(L"p"), [](intptr_t __a, intptr_t __b){ _u8fdb_u5ea6(__a, __b); }); // NQ_LINE:20
    NQ_ContextMenu_AddItem(1, std::wstring(L"项"), 2, [](intptr_t __a, intptr_t __b){ _u65e0_u53c2(); }); // NQ_LINE:21
    // The second value is narrowed to int before the handler sees it.
    NQ_ContextMenu_AddItem(1, std::wstring(L"项"), 2, [](intptr_t __a, intptr_t __b){ _u8fdb_u5ea6(__a, (int)__b); }); // NQ_LINE:22
    // An empty std::function stands for no handler; it tests false, and invoking it would throw
    // std::bad_function_call.
    NQ_ContextMenu_AddItem(1, std::wstring(L"项"), 2, std::function<void(intptr_t,int)>()); // NQ_LINE:23
    // The count is local to the lambda and starts at 0. The request must run before the
    // conversion, which reads both handle and count.
    auto b1 = ([=](){ intptr_t __nq_http_bc=0; intptr_t __h=NQ_HTTP_RequestBytes(std::wstring(std::wstring(L"GET")), std::wstring(std::wstring(L"u")), std::wstring(L""), __nq_http_bc, nullptr, 0); return NQ_ByteArrayFromMemory(__h, __nq_http_bc); })(); // NQ_LINE:24
    // Capturing the configuration by reference makes the address passed that of the outer object;
    // a by-value capture would give the address of the lambda's own const copy.
    auto b2 = ([=, &_u914d_u7f6e](){ intptr_t __nq_http_bc=0; intptr_t __h=NQ_HTTP_RequestBytes(std::wstring(std::wstring(L"GET")), std::wstring(std::wstring(L"u")), std::wstring(std::wstring(L"")), (void*)&(_u914d_u7f6e), __nq_http_bc, nullptr, 0); return NQ_ByteArrayFromMemory(__h, __nq_http_bc); })(); // NQ_LINE:25
    auto b3 = ([=](){ intptr_t __nq_http_bc=0; intptr_t __h=NQ_HTTP_RequestBytes(std::wstring(std::wstring(L"GET")), std::wstring(std::wstring(L"u")), std::wstring(std::wstring(L"")), (void*)&(_u53d6_u914d_u7f6e()), __nq_http_bc, nullptr, 0); return NQ_ByteArrayFromMemory(__h, __nq_http_bc); })(); // NQ_LINE:26
    // The last argument carries 7, captured by value; the callback itself captures nothing.
    auto b4 = ([=, &_u914d_u7f6e](){ intptr_t __nq_http_bc=0; intptr_t __h=NQ_HTTP_RequestBytes(std::wstring(std::wstring(L"GET")), std::wstring(std::wstring(L"u")), std::wstring(std::wstring(L"")), (void*)&(_u914d_u7f6e), __nq_http_bc, [](intptr_t __a, intptr_t __b, intptr_t __c){ _u4e09_u503c(__a, __b, __c); }, _u7528_u6237); return NQ_ByteArrayFromMemory(__h, __nq_http_bc); })(); // NQ_LINE:27
    auto b5 = ([=, &_u914d_u7f6e](){ intptr_t __nq_http_bc=0; intptr_t __h=NQ_HTTP_RequestBytes(std::wstring(std::wstring(L"GET")), std::wstring(std::wstring(L"u")), std::wstring(std::wstring(L"")), (void*)&(_u914d_u7f6e), __nq_http_bc, [](intptr_t __a, intptr_t __b, intptr_t __c){ _u8fdb_u5ea6(__a, __b); }, 0); return NQ_ByteArrayFromMemory(__h, __nq_http_bc); })(); // NQ_LINE:28
    auto b6 = ([=](){ intptr_t __nq_http_bc=0; intptr_t __h=NQ_HTTP_RequestBytes(std::wstring(std::wstring(L"GET")), std::wstring(std::wstring(L"u")), std::wstring(std::wstring(L"")), __nq_http_bc, [](intptr_t __a, intptr_t __b, intptr_t __c){ _u8fdb_u5ea6(__a, __b); }, 0); return NQ_ByteArrayFromMemory(__h, __nq_http_bc); })(); // NQ_LINE:29
    auto e1 = NQ_HTTP_RequestEx_Bytes(std::wstring(L"GET"), std::wstring(L"u"), &(_u957f_u5ea6), L"", L"", L"", false, 0, 0, L"", L"", L"", 1, 15000); // NQ_LINE:30
    auto e2 = NQ_HTTP_RequestEx_Bytes(std::wstring(L"GET"), std::wstring(L"u"), 0, L"", L"", L"", false, 0, 0, L"", L"", L"", 1, 15000); // NQ_LINE:31
    return 0; // NQ_LINE:32
}
