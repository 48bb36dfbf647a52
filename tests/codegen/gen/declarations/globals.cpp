// User function forward declarations (after Array3D / before rest of runtime; stdlib inserted after Array3D by compiler)
intptr_t _u52a0_u500d(intptr_t x);
intptr_t _u4e3b_u51fd_u6570();
...
// User-defined functions
// User global variables
intptr_t _u4e0a_u9650 = 10;
auto _u540d_u79f0 = std::wstring(L"张三");
intptr_t _u53cc_u500d;
std::wstring _u95ee_u5019;
bool _u5f00_u5173;
std::decay_t<decltype(NQ_StrLen(_u540d_u79f0, true))> _u957f_u5ea6;

// Global variables initialization function
void __NQ_InitGlobalVariables() {
    _u957f_u5ea6 = NQ_StrLen(_u540d_u79f0, true);
    _u53cc_u500d = _u52a0_u500d(_u4e0a_u9650);
    _u95ee_u5019 = (std::wstring(L"你好") + NQ_ToStr(_u4e0a_u9650));
}

// User function forward declarations
// DEBUG: Generating declaration for _u52a0_u500d(intptr_t x)
intptr_t _u52a0_u500d(intptr_t x);

intptr_t _u52a0_u500d(intptr_t x) {
// DEBUG: Generated function 加倍 -> _u52a0_u500d
    return (x * 2); // NQ_LINE:9
}

intptr_t _u4e3b_u51fd_u6570() {
    return _u53cc_u500d; // NQ_LINE:13
}

// A program without windows runs 主函数 and ends with its result.
int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {
    g_hInstance = hInstance;
    g_mainThreadId = GetCurrentThreadId();
    // Initialize global variables (if any have function call initializers)
    __NQ_InitGlobalVariables();
    return (int)_u4e3b_u51fd_u6570();
}

