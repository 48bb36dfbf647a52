// User function forward declarations (after Array3D / before rest of runtime; stdlib inserted after Array3D by compiler)
struct NQ_User__u70b9_t;
intptr_t _u957f_u5ea6(NQ_User__u70b9_t p);
intptr_t _u4e3b_u51fd_u6570();
...
// User-defined functions
// User-defined classes
struct NQ_User__u70b9_t {
    intptr_t x = 0;
    intptr_t y = 0;
};


// Global variables initialization function
void __NQ_InitGlobalVariables() {
}

// User function forward declarations
// DEBUG: Generating declaration for _u957f_u5ea6(NQ_User__u70b9_t p)
intptr_t _u957f_u5ea6(NQ_User__u70b9_t p);

intptr_t _u957f_u5ea6(NQ_User__u70b9_t p) {
// DEBUG: Generated function 长度 -> _u957f_u5ea6
    return (p.x + p.y); // NQ_LINE:7
}

intptr_t _u4e3b_u51fd_u6570() {
    NQ_User__u70b9_t q; // NQ_LINE:11
    return _u957f_u5ea6(q); // NQ_LINE:12
}

// A program without windows runs 主函数 and ends with its result.
int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {
    g_hInstance = hInstance;
    g_mainThreadId = GetCurrentThreadId();
    // Initialize global variables (if any have function call initializers)
    __NQ_InitGlobalVariables();
    return (int)_u4e3b_u51fd_u6570();
}

