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

