// User function forward declarations (after Array3D / before rest of runtime; stdlib inserted after Array3D by compiler)
std::wstring _u5168_u90e8(intptr_t a, intptr_t b, double c, double d, std::wstring e, bool f, NQ_ByteArray g, NQ_Any h, NQ_Any _u65e0_u7c7b_u578b);
intptr_t _u957f_u7ed3_u679c();
double _u6d6e_u70b9_u7ed3_u679c();
NQ_Any _u901a_u7528_u7ed3_u679c();
void _u7a7a_u7ed3_u679c();
intptr_t _u4e3b_u51fd_u6570();
...
// User-defined functions
// Global variables initialization function
void __NQ_InitGlobalVariables() {
}

// User function forward declarations
// DEBUG: Generating declaration for _u5168_u90e8(intptr_t a, intptr_t b, double c, double d, std::wstring e, bool f, NQ_ByteArray g, NQ_Any h, NQ_Any _u65e0_u7c7b_u578b)
std::wstring _u5168_u90e8(intptr_t a, intptr_t b, double c, double d, std::wstring e, bool f, NQ_ByteArray g, NQ_Any h, NQ_Any _u65e0_u7c7b_u578b);
// DEBUG: Generating declaration for _u957f_u7ed3_u679c()
intptr_t _u957f_u7ed3_u679c();
// DEBUG: Generating declaration for _u6d6e_u70b9_u7ed3_u679c()
double _u6d6e_u70b9_u7ed3_u679c();
// DEBUG: Generating declaration for _u901a_u7528_u7ed3_u679c()
NQ_Any _u901a_u7528_u7ed3_u679c();
// DEBUG: Generating declaration for _u7a7a_u7ed3_u679c()
void _u7a7a_u7ed3_u679c();

std::wstring _u5168_u90e8(intptr_t a, intptr_t b, double c, double d, std::wstring e, bool f, NQ_ByteArray g, NQ_Any h, NQ_Any _u65e0_u7c7b_u578b) {
// DEBUG: Generated function 全部 -> _u5168_u90e8
    return e; // NQ_LINE:2
}

intptr_t _u957f_u7ed3_u679c() {
// DEBUG: Generated function 长结果 -> _u957f_u7ed3_u679c
    return 1; // NQ_LINE:6
}

double _u6d6e_u70b9_u7ed3_u679c() {
// DEBUG: Generated function 浮点结果 -> _u6d6e_u70b9_u7ed3_u679c
    return 1.5; // NQ_LINE:10
}

NQ_Any _u901a_u7528_u7ed3_u679c() {
// DEBUG: Generated function 通用结果 -> _u901a_u7528_u7ed3_u679c
    return 1; // NQ_LINE:14
}

void _u7a7a_u7ed3_u679c() {
// DEBUG: Generated function 空结果 -> _u7a7a_u7ed3_u679c
}

intptr_t _u4e3b_u51fd_u6570() {
    return 0; // NQ_LINE:21
}

// A program without windows runs 主函数 and ends with its result.
int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {
    g_hInstance = hInstance;
    g_mainThreadId = GetCurrentThreadId();
    // Initialize global variables (if any have function call initializers)
    __NQ_InitGlobalVariables();
    return (int)_u4e3b_u51fd_u6570();
}

