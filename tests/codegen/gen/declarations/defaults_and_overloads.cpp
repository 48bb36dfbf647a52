// User function forward declarations (after Array3D / before rest of runtime; stdlib inserted after Array3D by compiler)
intptr_t _u52a0(intptr_t a, intptr_t b);
std::wstring _u8fde_u63a5(std::wstring a, std::wstring b, std::wstring c);
intptr_t _u4e3b_u51fd_u6570();
...
// User-defined functions
// Global variables initialization function
void __NQ_InitGlobalVariables() {
}

// User function forward declarations
// DEBUG: Generating declaration for _u52a0(intptr_t a, intptr_t b)
intptr_t _u52a0(intptr_t a, intptr_t b);
// DEBUG: Generating declaration for _u8fde_u63a5(std::wstring a, std::wstring b, std::wstring c)
std::wstring _u8fde_u63a5(std::wstring a, std::wstring b, std::wstring c);

intptr_t _u52a0(intptr_t a, intptr_t b) {
// DEBUG: Generated function 加 -> _u52a0
    return (a + b); // NQ_LINE:2
}

std::wstring _u8fde_u63a5(std::wstring a, std::wstring b, std::wstring c) {
// DEBUG: Generated function 连接 -> _u8fde_u63a5
    return ((a + b) + c); // NQ_LINE:6
}

intptr_t _u4e3b_u51fd_u6570() {
    intptr_t x = _u52a0(1, 2); // NQ_LINE:10
    intptr_t y = _u52a0(1, 5); // NQ_LINE:11
    std::wstring s = _u8fde_u63a5(std::wstring(L"a"), std::wstring(L"-"), std::wstring(L"+")); // NQ_LINE:12
    std::wstring t = _u8fde_u63a5(std::wstring(L"a"), std::wstring(L"-"), std::wstring(L"!")); // NQ_LINE:13
    return (x + y); // NQ_LINE:14
}

// A program without windows runs 主函数 and ends with its result.
int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {
    g_hInstance = hInstance;
    g_mainThreadId = GetCurrentThreadId();
    // Initialize global variables (if any have function call initializers)
    __NQ_InitGlobalVariables();
    return (int)_u4e3b_u51fd_u6570();
}

