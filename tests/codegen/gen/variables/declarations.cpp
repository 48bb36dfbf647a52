// User function forward declarations (after Array3D / before rest of runtime; stdlib inserted after Array3D by compiler)
intptr_t _u4e3b_u51fd_u6570();
...
// User-defined functions
// Global variables initialization function
void __NQ_InitGlobalVariables() {
}

// User function forward declarations
intptr_t _u4e3b_u51fd_u6570() {
    intptr_t a = 1; // NQ_LINE:2
    intptr_t b; // NQ_LINE:3
    double c = 2.5; // NQ_LINE:4
    float f = 1.5; // NQ_LINE:5
    std::wstring s = std::wstring(L"x"); // NQ_LINE:6
    bool ok = true; // NQ_LINE:7
    NQ_Any _u4efb_u610f = 1; // NQ_LINE:8
    NQ_ByteArray _u6570_u636e; // NQ_LINE:9
    std::vector<NQ_Any> _u5217_u8868(10); // NQ_LINE:10
    std::vector<NQ_Any> _u7a7a_u5217_u8868 = std::vector<NQ_Any>{}; // NQ_LINE:11
    NQ_Array2D _u8868 = std::vector<std::vector<NQ_Any>>{std::vector<NQ_Any>{NQ_Any(1), NQ_Any(2)}, std::vector<NQ_Any>{NQ_Any(3), NQ_Any(4)}}; // NQ_LINE:12
    NQ_Array3D _u4f53; // NQ_LINE:13
    auto v = a; // NQ_LINE:14
    return 0; // NQ_LINE:15
}

// A program without windows runs 主函数 and ends with its result.
int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {
    g_hInstance = hInstance;
    g_mainThreadId = GetCurrentThreadId();
    // Initialize global variables (if any have function call initializers)
    __NQ_InitGlobalVariables();
    return (int)_u4e3b_u51fd_u6570();
}

