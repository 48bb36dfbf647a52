// User function forward declarations (after Array3D / before rest of runtime; stdlib inserted after Array3D by compiler)
intptr_t _u4e3b_u51fd_u6570();
...
// User-defined functions
// User-defined classes
struct NQ_User__u5b66_u751f_t {
    std::wstring _u540d_u5b57 = L"";
};

struct NQ_User__u73ed_u7ea7_t {
    NQ_User__u5b66_u751f_t _u73ed_u957f;
    void _u6362_u73ed_u957f(NQ_User__u5b66_u751f_t _u65b0_u73ed_u957f);
};


// User class methods
inline void NQ_User__u73ed_u7ea7_t::_u6362_u73ed_u957f(NQ_User__u5b66_u751f_t _u65b0_u73ed_u957f) {
    _u73ed_u957f = _u65b0_u73ed_u957f; // NQ_LINE:4
}

// Global variables initialization function
void __NQ_InitGlobalVariables() {
}

// User function forward declarations
intptr_t _u4e3b_u51fd_u6570() {
    return 0; // NQ_LINE:13
}

// A program without windows runs 主函数 and ends with its result.
int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {
    g_hInstance = hInstance;
    g_mainThreadId = GetCurrentThreadId();
    // Initialize global variables (if any have function call initializers)
    __NQ_InitGlobalVariables();
    return (int)_u4e3b_u51fd_u6570();
}

