// The first section of every generated Win32 program: build macros, the Windows and C++ headers,
// the linked libraries, the common-controls manifest, the macros of the mangled parameter names of
// event stubs, and the GDI+ declarations. The program writer pastes each section below a
// "NQ_RUNTIME_SECTION" line by name; this comment is not pasted.
// NQ_RUNTIME_SECTION: preamble
#ifndef _CRT_SECURE_NO_WARNINGS
#define _CRT_SECURE_NO_WARNINGS
#endif
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
// MinGW's winsock2.h warns about a defined _WINSOCKAPI_ and needs no guard against winsock.h.
#if !defined(_WINSOCKAPI_) && !defined(__MINGW32__)
#define _WINSOCKAPI_
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <windowsx.h>
#include <shlobj.h>
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <mmsystem.h>
#include <richedit.h>
#ifndef TBM_SETBKCOLOR
#define TBM_SETBKCOLOR (WM_USER + 25)
#endif
#ifndef DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
DECLARE_HANDLE(DPI_AWARENESS_CONTEXT);
#define DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2 ((DPI_AWARENESS_CONTEXT)-4)
#endif
#include <string>
#include <vector>
#include <initializer_list>
#include <algorithm>
#include <ctime>
#include <cstdlib>
#include <cstdio>
#include <cwchar>
#include <iostream>
#include <io.h>
#include <fcntl.h>
#include <new>
#include <regex>
#include <tlhelp32.h>
#include <iphlpapi.h>
#include <icmpapi.h>
#include <wininet.h>
#include <wincrypt.h>
#include <psapi.h>
#include <rpc.h>
#include <map>
#include <functional>
#include <memory>
#include <atomic>
#include <utility>
#include <cmath>
#include <type_traits>
#pragma comment(lib, "comdlg32.lib")
#pragma comment(lib, "shell32.lib")
#pragma comment(lib, "iphlpapi.lib")
#pragma comment(lib, "ws2_32.lib")
#pragma comment(lib, "wininet.lib")
#pragma comment(lib, "advapi32.lib")
#pragma comment(lib, "winmm.lib")
#pragma comment(lib, "ole32.lib")
#pragma comment(lib, "psapi.lib")
#pragma comment(lib, "imm32.lib")
#pragma comment(lib, "rpcrt4.lib")
#pragma comment(lib, "msimg32.lib")
#pragma comment(linker,"\"/manifestdependency:type='win32' name='Microsoft.Windows.Common-Controls' version='6.0.0.0' processorArchitecture='*' publicKeyToken='6595b64144ccf1df' language='*'\"")

// The event stubs name these parameters in English; Narvo code names them in Chinese.
#define _u8282_u70b9 _node
#define _u884c _row
#define _u5217 _col
#define _u5f53_u524d_u7d22_u5f15 _currentIndex
#define _u5f53_u524d_u6587_u672c _currentText
#include <imm.h>
#include <gdiplus.h>
#pragma comment(lib, "gdiplus.lib")

ULONG_PTR g_gdiplusToken = 0;
void NQ_SetWindowBorderless(HWND hwnd, bool borderless, bool resizable);
