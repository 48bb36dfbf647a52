/*
 * Apart from CDuiString, which really compares its text, the concrete methods ignore their
 * arguments and return fixed values; the casts to void keep unused parameters from raising
 * warnings. A program's window derives from WindowImplBase and can be instantiated only once it
 * overrides the three pure virtual functions: window class name, skin folder and skin file. Each
 * body is inline, so a program needs no library to link with.
 */
#pragma once

// A stand-in for the DuiLib header, for the syntax check of generated DuiLib programs only: the
// names and signatures such a program uses, with no behaviour. No DuiLib is installed here.

#include <windows.h>

namespace DuiLib {

enum UILIB_RESOURCETYPE { UILIB_FILE = 1, UILIB_ZIP, UILIB_RESOURCE, UILIB_ZIPRESOURCE };

class CDuiString
{
public:
    CDuiString(LPCTSTR text) : m_text(text) {}
    // lstrcmpW takes wide text, so this compiles only where UNICODE makes LPCTSTR a wide pointer.
    bool operator==(LPCTSTR other) const { return lstrcmpW(m_text, other) == 0; }

private:
    // Borrowed, not copied: the text must outlive the object, as a literal does.
    LPCTSTR m_text;
};

class CControlUI
{
public:
    virtual ~CControlUI() {}
    virtual CDuiString GetName() const { return CDuiString(L""); }
    virtual void SetVisible(bool visible = true) { (void)visible; }
};

struct TNotifyUI
{
    CControlUI *pSender;
};

class CPaintManagerUI
{
public:
    CControlUI *FindControl(LPCTSTR name) const { (void)name; return nullptr; }
    static void SetInstance(HINSTANCE instance) { (void)instance; }
    static void SetCurrentPath(LPCTSTR path) { (void)path; }
    static void SetResourcePath(LPCTSTR path) { (void)path; }
    static void MessageLoop() {}
};

class CWindowWnd
{
public:
    virtual ~CWindowWnd() {}
    HWND Create(HWND parent, LPCTSTR name, DWORD style, DWORD exStyle, int x, int y, int cx, int cy)
    {
        (void)parent, (void)name, (void)style, (void)exStyle, (void)x, (void)y, (void)cx, (void)cy;
        return nullptr;
    }
    void CenterWindow() {}
    void Close(UINT result = IDOK) { (void)result; }
    // windows.h defines SendMessage as a macro, so this method's real name carries the W or A
    // suffix; callers that include the header are renamed alike.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        (void)message, (void)wParam, (void)lParam;
        return 0;
    }

protected:
    virtual LPCTSTR GetWindowClassName() const = 0;
    virtual void OnFinalMessage(HWND window) { (void)window; }
    HWND m_hWnd = nullptr;
};

class WindowImplBase : public CWindowWnd
{
public:
    virtual CDuiString GetSkinFolder() = 0;
    virtual CDuiString GetSkinFile() = 0;
    virtual UILIB_RESOURCETYPE GetResourceType() const { return UILIB_FILE; }
    virtual void InitWindow() {}
    virtual void OnClick(TNotifyUI &msg) { (void)msg; }
    virtual LRESULT OnSize(UINT message, WPARAM wParam, LPARAM lParam, BOOL &handled)
    {
        (void)message, (void)wParam, (void)lParam, (void)handled;
        return 0;
    }
    void OnFinalMessage(HWND window) override { (void)window; }

protected:
    CPaintManagerUI m_pm;
};

} // namespace DuiLib
