// User function forward declarations (after Array3D / before rest of runtime; stdlib inserted after Array3D by compiler)
intptr_t _u4e3b_u51fd_u6570();
...
// User-defined functions
// User-defined classes
struct NQ_User__u884c_u8005_t {
    intptr_t _u6b65_u957f = 3;
    intptr_t _u4f4d_u7f6e = 0;
    intptr_t _u53d6_u6b65_u957f();
    intptr_t _u8d70(intptr_t n, intptr_t m);
    intptr_t _u8d70() { return _u8d70(_u6b65_u957f, _u53d6_u6b65_u957f()); }
    intptr_t _u8d70(intptr_t n) { return _u8d70(n, _u53d6_u6b65_u957f()); }
    void _u8df3(intptr_t a, std::wstring b = std::wstring(L"步"), intptr_t c = -1);
};


// User class methods
inline intptr_t NQ_User__u884c_u8005_t::_u53d6_u6b65_u957f() {
    return _u6b65_u957f; // NQ_LINE:5
}

inline intptr_t NQ_User__u884c_u8005_t::_u8d70(intptr_t n, intptr_t m) {
    _u4f4d_u7f6e = ((_u4f4d_u7f6e + n) + m); // NQ_LINE:8
    return _u4f4d_u7f6e; // NQ_LINE:9
}

inline void NQ_User__u884c_u8005_t::_u8df3(intptr_t a, std::wstring b, intptr_t c) {
    NQ_PrintValues({NQ_ToOutputStr(a), NQ_ToOutputStr(b), NQ_ToOutputStr(c)}); // NQ_LINE:12
}

// Global variables initialization function
void __NQ_InitGlobalVariables() {
}

// User function forward declarations
intptr_t _u4e3b_u51fd_u6570() {
    NQ_User__u884c_u8005_t _u5f20_u4e09; // NQ_LINE:17
    _u5f20_u4e09._u8df3(_u5f20_u4e09._u8d70(1)); // NQ_LINE:18
    return _u5f20_u4e09._u8d70(); // NQ_LINE:19
}

// A program without windows runs 主函数 and ends with its result.
int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {
    g_hInstance = hInstance;
    g_mainThreadId = GetCurrentThreadId();
    // Initialize global variables (if any have function call initializers)
    __NQ_InitGlobalVariables();
    return (int)_u4e3b_u51fd_u6570();
}

