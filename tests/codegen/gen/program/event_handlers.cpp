// User function forward declarations (after Array3D / before rest of runtime; stdlib inserted after Array3D by compiler)
intptr_t _u4e3b_u51fd_u6570();
...
// User-defined functions
// Global variables initialization function
void __NQ_InitGlobalVariables() {
}

// User function forward declarations
intptr_t _u4e3b_u51fd_u6570() {
    return 0; // NQ_LINE:2
}

// A program without windows runs 主函数 and ends with its result.
int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {
    g_hInstance = hInstance;
    g_mainThreadId = GetCurrentThreadId();
    // Initialize global variables (if any have function call initializers)
    __NQ_InitGlobalVariables();
    return (int)_u4e3b_u51fd_u6570();
}

void _u4e3b_u7a97_u53e3__u521b_u5efa_u5b8c_u6bd5() {
    NQ_Print(NQ_ToOutputStr(std::wstring(L"已创建"))); // NQ_LINE:6
}

void _u6309_u94ae1__u88ab_u5355_u51fb(intptr_t _u6b21_u6570) {
    NQ_AddAssign(_u6b21_u6570, 1, 10, L"+"); // NQ_LINE:10
}

