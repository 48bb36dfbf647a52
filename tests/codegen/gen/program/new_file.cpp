#ifndef _CRT_SECURE_NO_WARNINGS
...
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
...
#pragma comment(linker,"\"/manifestdependency:type='win32' name='Microsoft.Windows.Common-Controls' version='6.0.0.0' processorArchitecture='*' publicKeyToken='6595b64144ccf1df' language='*'\"")
...
#define _u5f53_u524d_u6587_u672c _currentText
#include <imm.h>
#include <gdiplus.h>
#pragma comment(lib, "gdiplus.lib")

ULONG_PTR g_gdiplusToken = 0;
void NQ_SetWindowBorderless(HWND hwnd, bool borderless, bool resizable);
...
struct NQ_Any {
...
// Control IDs

// Global variables
HINSTANCE g_hInstance;
HWND g_hWndMain;
DWORD g_mainThreadId = 0;

// Built-in constants
const int NQ_ENCODING_UTF8 = 65001;
...
const int NQ_BORDER_DASHDOT = 6;
typedef std::vector<NQ_Any> NQ_Array;
typedef std::vector<std::vector<NQ_Any>> NQ_Array2D;
typedef std::vector<std::vector<std::vector<NQ_Any>>> NQ_Array3D;
// User function forward declarations (after Array3D / before rest of runtime; stdlib inserted after Array3D by compiler)
intptr_t _u4e3b_u51fd_u6570();
...
// User-defined functions
// Global variables initialization function
void __NQ_InitGlobalVariables() {
}

// User function forward declarations
intptr_t _u4e3b_u51fd_u6570() {
    NQ_Print(NQ_ToOutputStr(std::wstring(L"你好，世界！"))); // NQ_LINE:4
    return 0; // NQ_LINE:5
}

// A program without windows runs 主函数 and ends with its result.
int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {
    g_hInstance = hInstance;
    g_mainThreadId = GetCurrentThreadId();
    // Initialize global variables (if any have function call initializers)
    __NQ_InitGlobalVariables();
    return (int)_u4e3b_u51fd_u6570();
}

