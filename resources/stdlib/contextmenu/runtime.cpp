// Pop-up (context) menus. Menus and sub-menus are keys into a table; a menu bound to a control
// pops up when the control gets WM_CONTEXTMENU, through a window procedure put in front of the
// control's own.
#include <windows.h>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// The declarations a build puts before a program that names these functions; with the marker
// here, the build leaves them to this file, so the default arguments are given once.
// __NQ_IDE_CTXMENU_DECL__
intptr_t NQ_ContextMenu_Create();
bool NQ_ContextMenu_Destroy(intptr_t);
bool NQ_ContextMenu_AddItem(intptr_t, const std::wstring&, int, const std::function<void(intptr_t,int)>& = std::function<void(intptr_t,int)>());
bool NQ_ContextMenu_AddSeparator(intptr_t);
intptr_t NQ_ContextMenu_AddSubmenu(intptr_t, const std::wstring&);
intptr_t NQ_ContextMenu_TrackAt(intptr_t, intptr_t, int, int);
bool NQ_ContextMenu_InvokeItemCallback(intptr_t, intptr_t, int);
intptr_t NQ_ContextMenu_Show(intptr_t, intptr_t, int, int);
void NQ_ContextMenu_ApplyBoundEditSelection(intptr_t, int);
bool NQ_ContextMenu_Bind(intptr_t, intptr_t);
bool NQ_ContextMenu_Unbind(intptr_t);
void NQ_ContextMenu_DestroyAll();

struct NQ_CtxMenuEntry {
    HMENU menu = NULL;
    intptr_t parent = 0; // the menu a sub-menu belongs to; 0 for a top menu
    std::vector<intptr_t> submenus;
    std::map<int, std::function<void(intptr_t, int)>> callbacks; // by command id
};

struct NQ_CtxMenuBinding {
    intptr_t menu = 0;
    WNDPROC previous = NULL;
};

static std::recursive_mutex g_NQ_CtxMenuLock;
static std::map<intptr_t, NQ_CtxMenuEntry> g_NQ_CtxMenus;
static std::map<HWND, NQ_CtxMenuBinding> g_NQ_CtxMenuBindings;
static intptr_t g_NQ_CtxMenuNext = 1;
static intptr_t g_NQ_CtxMenuLastShown = 0;

// The value of an omitted coordinate of 右键菜单弹出: the mouse position is used.
static const int kNQ_CtxMenuOmitted = -2147483646;

static NQ_CtxMenuEntry* NQ_CtxMenuRt_Find(intptr_t menu) {
    const auto found = g_NQ_CtxMenus.find(menu);
    return found == g_NQ_CtxMenus.end() ? NULL : &found->second;
}

static intptr_t NQ_CtxMenuRt_Root(intptr_t menu) {
    NQ_CtxMenuEntry* entry = NQ_CtxMenuRt_Find(menu);
    while (entry && entry->parent != 0) {
        menu = entry->parent;
        entry = NQ_CtxMenuRt_Find(menu);
    }
    return menu;
}

// Forgets a menu and its sub-menus; the HMENUs themselves go with DestroyMenu of the top one.
static void NQ_CtxMenuRt_Forget(intptr_t menu) {
    NQ_CtxMenuEntry* entry = NQ_CtxMenuRt_Find(menu);
    if (!entry)
        return;
    const std::vector<intptr_t> submenus = entry->submenus;
    g_NQ_CtxMenus.erase(menu);
    for (intptr_t submenu : submenus)
        NQ_CtxMenuRt_Forget(submenu);
}

intptr_t NQ_ContextMenu_Create() {
    HMENU menu = CreatePopupMenu();
    if (menu == NULL)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(g_NQ_CtxMenuLock);
    const intptr_t key = g_NQ_CtxMenuNext++;
    g_NQ_CtxMenus[key].menu = menu;
    return key;
}

bool NQ_ContextMenu_Destroy(intptr_t menu) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_CtxMenuLock);
    NQ_CtxMenuEntry* entry = NQ_CtxMenuRt_Find(menu);
    if (!entry)
        return false;
    bool destroyed = false;
    if (NQ_CtxMenuEntry* parent = NQ_CtxMenuRt_Find(entry->parent)) {
        // A sub-menu is removed from its parent, which destroys it.
        const int count = GetMenuItemCount(parent->menu);
        for (int i = 0; i < count && !destroyed; ++i) {
            if (GetSubMenu(parent->menu, i) == entry->menu)
                destroyed = DeleteMenu(parent->menu, (UINT)i, MF_BYPOSITION) != FALSE;
        }
        for (size_t i = 0; i < parent->submenus.size(); ++i) {
            if (parent->submenus[i] == menu) {
                parent->submenus.erase(parent->submenus.begin() + (std::ptrdiff_t)i);
                break;
            }
        }
    } else {
        destroyed = DestroyMenu(entry->menu) != FALSE;
    }
    NQ_CtxMenuRt_Forget(menu);
    for (auto& binding : g_NQ_CtxMenuBindings) {
        if (g_NQ_CtxMenus.find(binding.second.menu) == g_NQ_CtxMenus.end())
            binding.second.menu = 0;
    }
    return destroyed;
}

bool NQ_ContextMenu_AddItem(intptr_t menu, const std::wstring& title, int commandId,
                            const std::function<void(intptr_t, int)>& callback) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_CtxMenuLock);
    NQ_CtxMenuEntry* entry = NQ_CtxMenuRt_Find(menu);
    if (!entry || commandId <= 0 || commandId > 0xFFFF)
        return false;
    if (!AppendMenuW(entry->menu, MF_STRING, (UINT_PTR)commandId, title.c_str()))
        return false;
    if (callback)
        entry->callbacks[(int)commandId] = callback;
    return true;
}

bool NQ_ContextMenu_AddSeparator(intptr_t menu) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_CtxMenuLock);
    NQ_CtxMenuEntry* entry = NQ_CtxMenuRt_Find(menu);
    return entry && AppendMenuW(entry->menu, MF_SEPARATOR, 0, NULL) != FALSE;
}

// The sub-menu's handle, to add items to; 0 for an unknown menu.
intptr_t NQ_ContextMenu_AddSubmenu(intptr_t menu, const std::wstring& title) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_CtxMenuLock);
    NQ_CtxMenuEntry* entry = NQ_CtxMenuRt_Find(menu);
    if (!entry)
        return 0;
    HMENU submenu = CreatePopupMenu();
    if (submenu == NULL)
        return 0;
    if (!AppendMenuW(entry->menu, MF_POPUP, (UINT_PTR)submenu, title.c_str())) {
        DestroyMenu(submenu);
        return 0;
    }
    const intptr_t key = g_NQ_CtxMenuNext++;
    entry->submenus.push_back(key);
    NQ_CtxMenuEntry& created = g_NQ_CtxMenus[key];
    created.menu = submenu;
    created.parent = menu;
    return key;
}

// Finds the callback of `commandId` in `menu` and its sub-menus.
static bool NQ_CtxMenuRt_Callback(intptr_t menu, int commandId, std::function<void(intptr_t, int)>* callback) {
    NQ_CtxMenuEntry* entry = NQ_CtxMenuRt_Find(menu);
    if (!entry)
        return false;
    const auto found = entry->callbacks.find(commandId);
    if (found != entry->callbacks.end()) {
        *callback = found->second;
        return true;
    }
    for (intptr_t submenu : entry->submenus) {
        if (NQ_CtxMenuRt_Callback(submenu, commandId, callback))
            return true;
    }
    return false;
}

// Runs the callback of the item `commandId`, as for a WM_COMMAND of a menu of `window`: the menu
// given (0 for none), then the menu shown last, then every menu is searched. The callback gets the
// top menu's handle and the id. False when no item of that id has a callback.
bool NQ_ContextMenu_InvokeItemCallback(intptr_t menu, intptr_t window, int commandId) {
    (void)window;
    std::function<void(intptr_t, int)> callback;
    intptr_t root = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(g_NQ_CtxMenuLock);
        if (menu != 0 && NQ_CtxMenuRt_Callback(NQ_CtxMenuRt_Root(menu), commandId, &callback)) {
            root = NQ_CtxMenuRt_Root(menu);
        } else if (NQ_CtxMenuRt_Callback(g_NQ_CtxMenuLastShown, commandId, &callback)) {
            root = g_NQ_CtxMenuLastShown;
        } else {
            for (const auto& entry : g_NQ_CtxMenus) {
                if (entry.second.parent == 0 && NQ_CtxMenuRt_Callback(entry.first, commandId, &callback)) {
                    root = entry.first;
                    break;
                }
            }
        }
    }
    if (!callback)
        return false;
    callback(root, commandId);
    return true;
}

// Shows the menu at a screen position (the mouse position for an omitted coordinate) and waits
// for the choice; the chosen item's callback runs before its id is returned. 0 when nothing was
// chosen or the menu is unknown.
intptr_t NQ_ContextMenu_Show(intptr_t menu, intptr_t window, int x = kNQ_CtxMenuOmitted,
                             int y = kNQ_CtxMenuOmitted) {
    HMENU handle = NULL;
    {
        std::lock_guard<std::recursive_mutex> lock(g_NQ_CtxMenuLock);
        NQ_CtxMenuEntry* entry = NQ_CtxMenuRt_Find(menu);
        if (!entry)
            return 0;
        handle = entry->menu;
        g_NQ_CtxMenuLastShown = NQ_CtxMenuRt_Root(menu);
    }
    POINT cursor = {0, 0};
    GetCursorPos(&cursor);
    if (x == kNQ_CtxMenuOmitted)
        x = cursor.x;
    if (y == kNQ_CtxMenuOmitted)
        y = cursor.y;
    HWND owner = (HWND)window;
    // A menu of a window that is not in front would stay open after a click elsewhere.
    if (owner)
        SetForegroundWindow(owner);
    const int chosen = (int)TrackPopupMenuEx(handle, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, (int)x, (int)y, owner, NULL);
    if (owner)
        PostMessageW(owner, WM_NULL, 0, 0);
    if (chosen != 0)
        NQ_ContextMenu_InvokeItemCallback(menu, window, chosen);
    return chosen;
}

// In an edit control, a right click outside the selection moves the caret to the click, as the
// Windows shell does, so that the menu's commands act where the user pointed. `screenPoint` is
// the point as WM_CONTEXTMENU packs it.
void NQ_ContextMenu_ApplyBoundEditSelection(intptr_t controlHandle, int screenPoint) {
    HWND control = (HWND)controlHandle;
    const int screenX = (short)LOWORD(screenPoint);
    const int screenY = (short)HIWORD(screenPoint);
    wchar_t className[32] = {0};
    GetClassNameW(control, className, 32);
    if (lstrcmpiW(className, L"Edit") != 0)
        return;
    POINT point = {screenX, screenY};
    ScreenToClient(control, &point);
    const LRESULT result = SendMessageW(control, EM_CHARFROMPOS, 0, MAKELPARAM(point.x, point.y));
    const int position = (int)LOWORD(result);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(control, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    if ((DWORD)position < start || (DWORD)position > end)
        SendMessageW(control, EM_SETSEL, (WPARAM)position, (LPARAM)position);
    SetFocus(control);
}

// What the program does for WM_CONTEXTMENU of a control at a screen position (-1, -1 from the
// keyboard): pops up `menu`, or the menu bound to the control when it is 0. The chosen id; 0 when
// nothing was chosen or no menu is bound.
intptr_t NQ_ContextMenu_TrackAt(intptr_t controlHandle, intptr_t menu, int screenX, int screenY) {
    HWND control = (HWND)controlHandle;
    if (menu == 0) {
        std::lock_guard<std::recursive_mutex> lock(g_NQ_CtxMenuLock);
        const auto found = g_NQ_CtxMenuBindings.find(control);
        if (found == g_NQ_CtxMenuBindings.end() || found->second.menu == 0)
            return 0;
        menu = found->second.menu;
    }
    if (screenX == -1 && screenY == -1) {
        RECT rect;
        GetWindowRect(control, &rect);
        screenX = rect.left + 4;
        screenY = rect.top + 4;
    } else {
        NQ_ContextMenu_ApplyBoundEditSelection(controlHandle, (int)MAKELPARAM(screenX, screenY));
    }
    return NQ_ContextMenu_Show(menu, (intptr_t)GetAncestor(control, GA_ROOT), screenX, screenY);
}

static LRESULT CALLBACK NQ_CtxMenuRt_BoundProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC previous = NULL;
    {
        std::lock_guard<std::recursive_mutex> lock(g_NQ_CtxMenuLock);
        const auto found = g_NQ_CtxMenuBindings.find(control);
        if (found != g_NQ_CtxMenuBindings.end())
            previous = found->second.previous;
    }
    if (message == WM_CONTEXTMENU && previous) {
        bool bound = false;
        {
            std::lock_guard<std::recursive_mutex> lock(g_NQ_CtxMenuLock);
            const auto found = g_NQ_CtxMenuBindings.find(control);
            bound = found != g_NQ_CtxMenuBindings.end() && found->second.menu != 0;
        }
        if (bound) {
            NQ_ContextMenu_TrackAt((intptr_t)control, 0, (short)LOWORD(lParam), (short)HIWORD(lParam));
            return 0;
        }
    }
    if (message == WM_NCDESTROY) {
        std::lock_guard<std::recursive_mutex> lock(g_NQ_CtxMenuLock);
        g_NQ_CtxMenuBindings.erase(control);
        SetWindowLongPtrW(control, GWLP_WNDPROC, (LONG_PTR)previous);
    }
    return previous ? CallWindowProcW(previous, control, message, wParam, lParam)
                    : DefWindowProcW(control, message, wParam, lParam);
}

bool NQ_ContextMenu_Bind(intptr_t control, intptr_t menu) {
    HWND window = (HWND)control;
    std::lock_guard<std::recursive_mutex> lock(g_NQ_CtxMenuLock);
    if (!IsWindow(window) || !NQ_CtxMenuRt_Find(menu))
        return false;
    const auto found = g_NQ_CtxMenuBindings.find(window);
    if (found != g_NQ_CtxMenuBindings.end()) {
        found->second.menu = menu;
        return true;
    }
    NQ_CtxMenuBinding binding;
    binding.menu = menu;
    g_NQ_CtxMenuBindings[window] = binding;
    const LONG_PTR previous = SetWindowLongPtrW(window, GWLP_WNDPROC, (LONG_PTR)NQ_CtxMenuRt_BoundProc);
    if (previous == 0) {
        g_NQ_CtxMenuBindings.erase(window);
        return false;
    }
    g_NQ_CtxMenuBindings[window].previous = (WNDPROC)previous;
    return true;
}

bool NQ_ContextMenu_Unbind(intptr_t control) {
    HWND window = (HWND)control;
    std::lock_guard<std::recursive_mutex> lock(g_NQ_CtxMenuLock);
    const auto found = g_NQ_CtxMenuBindings.find(window);
    if (found == g_NQ_CtxMenuBindings.end())
        return false;
    if (IsWindow(window))
        SetWindowLongPtrW(window, GWLP_WNDPROC, (LONG_PTR)found->second.previous);
    g_NQ_CtxMenuBindings.erase(found);
    return true;
}

// Destroys every menu and takes every binding back; the program calls it as it ends.
void NQ_ContextMenu_DestroyAll() {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_CtxMenuLock);
    while (!g_NQ_CtxMenuBindings.empty())
        NQ_ContextMenu_Unbind((intptr_t)g_NQ_CtxMenuBindings.begin()->first);
    for (const auto& entry : g_NQ_CtxMenus) {
        if (entry.second.parent == 0)
            DestroyMenu(entry.second.menu);
    }
    g_NQ_CtxMenus.clear();
    g_NQ_CtxMenuLastShown = 0;
}
