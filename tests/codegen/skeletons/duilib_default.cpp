/*
 * Runs a frameless DuiLib window whose layout comes from an XML skin beside the executable.
 * wWinMain sets DPI awareness, COM and OLE, common controls and the resource paths before it
 * creates the window, because the skin is loaded during creation. The window class then answers
 * title bar clicks and size changes until a quit message ends the loop.
 */
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif

#include <windows.h>
#include <commctrl.h>
#include <string>
#include "UIlib.h"

using namespace DuiLib;

#pragma comment(lib, "comctl32.lib")

#ifndef DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
// Needed for Windows SDK headers that do not define this name yet.
#define DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2 ((HANDLE)-4)
#endif

// ===================================================================
// NQ 窗口 — 基于 WindowImplBase 的无边框美化窗口
// ===================================================================
class NQUI_MainWindow : public WindowImplBase
{
public:
    // 皮肤目录：程序所在目录（含末尾分隔符）
    CDuiString GetSkinFolder()
    {
        wchar_t modulePath[MAX_PATH] = {0};
        DWORD length = GetModuleFileNameW(nullptr, modulePath, MAX_PATH);
        // GetModuleFileNameW returns 0 on failure and the full buffer size when it had to cut the
        // path, so neither result is used.
        if (length == 0 || length >= MAX_PATH)
            return CDuiString(L"");
        std::wstring folder(modulePath, length);
        size_t separator = folder.find_last_of(L"\\/");
        if (separator == std::wstring::npos)
            return CDuiString(L"");
        // The + 1 keeps the separator: for C:\App\tool.exe it is found at 6, and the first 7
        // characters give C:\App\.
        return CDuiString(folder.substr(0, separator + 1).c_str());
    }

    // 皮肤文件：与设计器保存的主窗口同名
    CDuiString GetSkinFile()
    {
        return CDuiString(L"\u4e3b\u7a97\u53e3.xml");
    }

    LPCTSTR GetWindowClassName() const
    {
        return L"NQUI_MainWindow";
    }

    // 皮肤从文件系统加载
    UILIB_RESOURCETYPE GetResourceType() const
    {
        return UILIB_FILE;
    }

    void InitWindow()
    {
    }

    // 标题栏按钮
    void OnClick(TNotifyUI& msg)
    {
        // Buttons are recognised by the name the skin gives them, so renaming one in the XML
        // disables its branch here.
        CDuiString name = msg.pSender->GetName();
        if (name == L"closebtn") {
            // 结束进程，IDE 才能恢复运行与编译按钮
            Close();
            PostQuitMessage(0);
            return;
        }
        if (name == L"minbtn") {
            SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
            return;
        }
        if (name == L"maxbtn") {
            SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
            return;
        }
        if (name == L"restorebtn") {
            SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
            return;
        }
        // Clicks on other controls still reach the base class.
        WindowImplBase::OnClick(msg);
    }

    // 最大化时显示还原按钮，否则显示最大化按钮
    LRESULT OnSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled)
    {
        // The base class handles the new size first; its result is returned unchanged.
        LRESULT result = WindowImplBase::OnSize(uMsg, wParam, lParam, bHandled);
        CControlUI* maxButton = m_pm.FindControl(L"maxbtn");
        CControlUI* restoreButton = m_pm.FindControl(L"restorebtn");
        // A skin may lack either button, and FindControl then returns null.
        if (maxButton && restoreButton) {
            bool zoomed = ::IsZoomed(m_hWnd) != FALSE;
            maxButton->SetVisible(!zoomed);
            restoreButton->SetVisible(zoomed);
        }
        return result;
    }

    // 无论窗口如何关闭，进程都随之结束
    void OnFinalMessage(HWND hWnd)
    {
        WindowImplBase::OnFinalMessage(hWnd);
        PostQuitMessage(0);
    }
};

int APIENTRY wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int nCmdShow)
{
    // 按显示器感知 DPI，窗口大小与设计器中一致
    typedef BOOL (WINAPI *SetDpiAwarenessContextFunction)(HANDLE);
    // The module handle is borrowed without adding a reference, so it must not be freed.
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (user32) {
        // Looked up at run time because older Windows versions do not export it, and a direct
        // import would stop the program from starting there. It has to run before the first window
        // exists.
        SetDpiAwarenessContextFunction setDpiAwarenessContext = reinterpret_cast<SetDpiAwarenessContextFunction>(
            GetProcAddress(user32, "SetProcessDpiAwarenessContext"));
        if (setDpiAwarenessContext)
            setDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    }

    HRESULT comResult = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // RPC_E_CHANGED_MODE means COM is already running on this thread in another mode, so a second
    // attempt would not help.
    if (FAILED(comResult) && comResult != RPC_E_CHANGED_MODE)
        CoInitialize(nullptr);
    OleInitialize(nullptr);

    INITCOMMONCONTROLSEX commonControls = {0};
    commonControls.dwSize = sizeof(commonControls);
    commonControls.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
    InitCommonControlsEx(&commonControls);
    CPaintManagerUI::SetInstance(hInstance);

    // 皮肤与资源都从程序所在目录读取
    wchar_t modulePath[MAX_PATH] = {0};
    DWORD length = GetModuleFileNameW(nullptr, modulePath, MAX_PATH);
    if (length > 0 && length < MAX_PATH) {
        std::wstring folder(modulePath, length);
        size_t separator = folder.find_last_of(L"\\/");
        if (separator != std::wstring::npos) {
            folder = folder.substr(0, separator + 1);
            // Relative file names now resolve beside the executable, wherever the program was
            // started from.
            SetCurrentDirectoryW(folder.c_str());
            CPaintManagerUI::SetCurrentPath(folder.c_str());
            CPaintManagerUI::SetResourcePath(folder.c_str());
        }
    }

    NQUI_MainWindow* pFrame = new NQUI_MainWindow();
    if (!pFrame) {
        OleUninitialize();
        CoUninitialize();
        return 0;
    }

    // 无边框弹出窗口：标题栏、边框与按钮都来自皮肤
    HWND hWnd = pFrame->Create(
        nullptr, L"NQ \u7a97\u53e3", WS_POPUP | WS_CLIPCHILDREN, WS_EX_WINDOWEDGE,
        CW_USEDEFAULT, CW_USEDEFAULT, 960, 640);
    if (!hWnd) {
        // From here on each exit undoes the set-up in reverse order, OLE before COM.
        delete pFrame;
        OleUninitialize();
        CoUninitialize();
        return 0;
    }

    pFrame->CenterWindow();
    ::ShowWindow(hWnd, nCmdShow);
    ::UpdateWindow(hWnd);
    CPaintManagerUI::MessageLoop();

    // The frame may only go once the loop has ended, since messages are delivered to it until
    // then.
    delete pFrame;
    OleUninitialize();
    CoUninitialize();
    return 0;
}
