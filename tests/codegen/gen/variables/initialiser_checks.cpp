// User function forward declarations (after Array3D / before rest of runtime; stdlib inserted after Array3D by compiler)
NQ_Any _u53d6_u8868();
intptr_t _u4e3b_u51fd_u6570();
...
// User-defined functions
// Global variables initialization function
void __NQ_InitGlobalVariables() {
}

// User function forward declarations
// DEBUG: Generating declaration for _u53d6_u8868()
NQ_Any _u53d6_u8868();

NQ_Any _u53d6_u8868() {
// DEBUG: Generated function 取表 -> _u53d6_u8868
    return 0; // NQ_LINE:20
}

intptr_t _u4e3b_u51fd_u6570() {
    std::vector<NQ_Any> a = std::wstring(L"x"); // NQ_LINE:2
    NQ_Array2D m = std::vector<NQ_Any>{NQ_Any(1), NQ_Any(2)}; // NQ_LINE:3
    double d = 1; // NQ_LINE:4
    float f = 1.5; // NQ_LINE:5
    intptr_t i = 2.5; // NQ_LINE:6
    std::wstring t = 1; // NQ_LINE:7
    bool b = std::wstring(L"真"); // NQ_LINE:8
    std::vector<NQ_Any> c = 5; // NQ_LINE:9
    NQ_Any any = std::wstring(L"ok"); // NQ_LINE:10
    auto v = 1.5; // NQ_LINE:11
    NQ_Array2D n = std::vector<std::vector<NQ_Any>>{std::vector<NQ_Any>{NQ_Any(1)}, std::vector<NQ_Any>{NQ_Any(2)}}; // NQ_LINE:12
    std::vector<NQ_Any> p = std::vector<std::vector<NQ_Any>>{std::vector<NQ_Any>{NQ_Any(1)}}; // NQ_LINE:13
    NQ_Array3D q = _u53d6_u8868(); // NQ_LINE:14
    NQ_Array2D r = std::wstring(L"xy"); // NQ_LINE:15
    return 0; // NQ_LINE:16
}

// A program without windows runs 主函数 and ends with its result.
int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {
    g_hInstance = hInstance;
    g_mainThreadId = GetCurrentThreadId();
    // Initialize global variables (if any have function call initializers)
    __NQ_InitGlobalVariables();
    return (int)_u4e3b_u51fd_u6570();
}

