intptr_t _u4e3b_u51fd_u6570() {
    NQ_SQLite_Exec(1); // NQ_LINE:6
    NQ_SQLite_Insert(1); // NQ_LINE:7
    NQ_SQLite_Delete(1, 0, std::wstring(L"x")); // NQ_LINE:8
    0; // NQ_LINE:9
    std::wstring t = std::wstring(); // NQ_LINE:10
    std::wstring j = NQ_JSON_GetString(1, 0, L""); // NQ_LINE:11
    intptr_t a = _u52a0(/* ERROR: no argument for parameter a */ 0, 3); // NQ_LINE:12
    intptr_t b = _u52a0(/* ERROR: no argument for parameter a */ 0, 2); // NQ_LINE:13
    NQ_ThreadPool_Submit(1); // NQ_LINE:14
    return 0; // NQ_LINE:15
}
