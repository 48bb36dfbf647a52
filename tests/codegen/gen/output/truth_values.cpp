// Prints comparisons as text, singly, in a list and under a negation; the last argument of NQ_Div
// equals the number in its trailing line marker.
intptr_t _u4e3b_u51fd_u6570() {
    NQ_Print(NQ_ToOutputStr((NQ_GetDiskFree(std::wstring(L"C:")) > 0))); // NQ_LINE:3
    NQ_PrintValues({NQ_ToOutputStr((NQ_GetYear(std::wstring(L"2024-01-01")) == 2024)), NQ_ToOutputStr(!((NQ_GetDiskTotal(std::wstring(L"C:")) < 1)))}); // NQ_LINE:4
    NQ_Print(NQ_ToOutputStr((long long)(NQ_Div(NQ_GetDiskFree(std::wstring(L"C:")), 1024, 5)))); // NQ_LINE:5
    NQ_SetWindowTopmost((intptr_t)0, true); // NQ_LINE:6
    NQ_CloseWindow((intptr_t)0); // NQ_LINE:7
    return 0; // NQ_LINE:8
}
