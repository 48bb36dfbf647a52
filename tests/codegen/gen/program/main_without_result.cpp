// User function forward declarations (after Array3D / before rest of runtime; stdlib inserted after Array3D by compiler)
intptr_t _u52a0_u500d(intptr_t x);
void _u4e3b_u51fd_u6570();
...
// User-defined functions
// Global variables initialization function
void __NQ_InitGlobalVariables() {
}

// User function forward declarations
// DEBUG: Generating declaration for _u52a0_u500d(intptr_t x)
intptr_t _u52a0_u500d(intptr_t x);

intptr_t _u52a0_u500d(intptr_t x) {
// DEBUG: Generated function 加倍 -> _u52a0_u500d
    return (x * 2); // NQ_LINE:6
}

void _u4e3b_u51fd_u6570() {
    NQ_Print(NQ_ToOutputStr(_u52a0_u500d(21))); // NQ_LINE:2
}

// A program without windows runs 主函数 and ends with its result.
int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {
    g_hInstance = hInstance;
    g_mainThreadId = GetCurrentThreadId();
    // Initialize global variables (if any have function call initializers)
    __NQ_InitGlobalVariables();
    _u4e3b_u51fd_u6570();
    return 0;
}

