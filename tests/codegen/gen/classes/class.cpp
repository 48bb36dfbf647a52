// User function forward declarations (after Array3D / before rest of runtime; stdlib inserted after Array3D by compiler)
intptr_t _u4e3b_u51fd_u6570();
...
// User-defined functions
// User-defined classes
struct NQ_User__u5b66_u751f_t {
    std::wstring _u540d_u5b57 = L"";
    intptr_t _u5e74_u9f84 = 18;
    double _u6210_u7ee9 = 0.0;
    bool _u5728_u6821 = false;
    NQ_Any _u5907_u6ce8;
    NQ_User__u5b66_u751f_t() = default;
    NQ_User__u5b66_u751f_t(std::wstring _u540d_u5b57_u503c, intptr_t _u5e74_u9f84_u503c);
    std::wstring _u8bf4_u8bdd(std::wstring _u5185_u5bb9);
    void _u957f_u5927();
};


// User class methods
inline std::wstring NQ_User__u5b66_u751f_t::_u8bf4_u8bdd(std::wstring _u5185_u5bb9) {
    return (_u540d_u5b57 + _u5185_u5bb9); // NQ_LINE:3
}

inline NQ_User__u5b66_u751f_t::NQ_User__u5b66_u751f_t(std::wstring _u540d_u5b57_u503c, intptr_t _u5e74_u9f84_u503c) {
    _u540d_u5b57 = _u540d_u5b57_u503c; // NQ_LINE:11
    _u5e74_u9f84 = _u5e74_u9f84_u503c; // NQ_LINE:12
}

inline void NQ_User__u5b66_u751f_t::_u957f_u5927() {
    NQ_AddAssign(_u5e74_u9f84, 1, 15, L"+"); // NQ_LINE:15
}

// Global variables initialization function
void __NQ_InitGlobalVariables() {
}

// User function forward declarations
intptr_t _u4e3b_u51fd_u6570() {
    NQ_User__u5b66_u751f_t _u5f20_u4e09; // NQ_LINE:20
    _u5f20_u4e09._u957f_u5927(); // NQ_LINE:21
    return _u5f20_u4e09._u5e74_u9f84; // NQ_LINE:22
}

// A program without windows runs 主函数 and ends with its result.
int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {
    g_hInstance = hInstance;
    g_mainThreadId = GetCurrentThreadId();
    // Initialize global variables (if any have function call initializers)
    __NQ_InitGlobalVariables();
    return (int)_u4e3b_u51fd_u6570();
}

