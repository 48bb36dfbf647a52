// Prints dates, drive data and literals, shows message boxes, and stores rounding and timestamp
// results in locals. Values pass through NQ_ToOutputStr before most output calls.
intptr_t _u4e3b_u51fd_u6570() {
    NQ_Print(NQ_ToOutputStr((long long)(NQ_GetYear(std::wstring(L"2024-01-01"))))); // NQ_LINE:2
    NQ_Print(NQ_GetDrives()); // NQ_LINE:3
    NQ_Print(NQ_ToOutputStr((long long)(NQ_GetDiskTotal(std::wstring(L"C:"))))); // NQ_LINE:4
    // Each value is converted separately, so the braced list holds uniform output strings despite
    // the differing source types.
    NQ_PrintValues({NQ_ToOutputStr(1), NQ_ToOutputStr((long long)(NQ_GetMonth(std::wstring(L"x"))))}); // NQ_LINE:5
    double n = NQ_RoundTo(1.5, 1); // NQ_LINE:6
    double m = NQ_Round(1.5); // NQ_LINE:7
    NQ_MessageBox(NQ_ToOutputStr(5), L"\u63D0\u793A"); // NQ_LINE:8
    NQ_Win_MessageBox(NQ_ToOutputStr((long long)(NQ_GetYear(std::wstring(L"x")))), L"", 0); // NQ_LINE:9
    intptr_t s = NQ_TimeToTimestamp(std::wstring(L"2024")); // NQ_LINE:10
    std::vector<NQ_Any> a = std::vector<NQ_Any>{NQ_Any(1)}; // NQ_LINE:11
    NQ_Print(NQ_ToOutputStr(L"")); // NQ_LINE:12
    NQ_Print(NQ_ToOutputStr(L"")); // NQ_LINE:13
    return 0; // NQ_LINE:14
}
