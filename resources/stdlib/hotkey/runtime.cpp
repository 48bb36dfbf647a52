// Hot keys. A global one is registered with the system on the program's main window, whose
// window procedure calls NQ_Hotkey_OnHotKey for WM_HOTKEY. A local one only answers while a
// window of the program has the keyboard focus: a keyboard hook on the main window's thread
// sees the key and calls NQ_Hotkey_OnHotKey in the same way.
#ifndef NQ_HOTKEY_RUNTIME_CPP
#define NQ_HOTKEY_RUNTIME_CPP

#include <windows.h>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

extern HWND g_hWndMain;

struct NQ_HotkeyEntry {
    int id = 0;
    UINT modifiers = 0; // MOD_ALT 1, MOD_CONTROL 2, MOD_SHIFT 4, MOD_WIN 8
    UINT key = 0;
    bool global = false;
    HWND window = NULL; // the window a global hot key was registered on
    std::function<void()> callback;
};

static std::recursive_mutex g_NQ_HotkeyLock;
static std::map<int, NQ_HotkeyEntry> g_NQ_Hotkeys;
static int g_NQ_HotkeyNextId = 1;
static HHOOK g_NQ_HotkeyHook = NULL;

void NQ_Hotkey_OnHotKey(int id) {
    std::function<void()> callback;
    {
        std::lock_guard<std::recursive_mutex> lock(g_NQ_HotkeyLock);
        const auto found = g_NQ_Hotkeys.find(id);
        if (found == g_NQ_Hotkeys.end())
            return;
        callback = found->second.callback;
    }
    if (callback)
        callback();
}

static UINT NQ_HotkeyRt_PressedModifiers() {
    UINT modifiers = 0;
    if (GetKeyState(VK_MENU) & 0x8000)
        modifiers |= MOD_ALT;
    if (GetKeyState(VK_CONTROL) & 0x8000)
        modifiers |= MOD_CONTROL;
    if (GetKeyState(VK_SHIFT) & 0x8000)
        modifiers |= MOD_SHIFT;
    if ((GetKeyState(VK_LWIN) & 0x8000) || (GetKeyState(VK_RWIN) & 0x8000))
        modifiers |= MOD_WIN;
    return modifiers;
}

// A key going down for the first time (not a repeat) that matches a local hot key runs it and
// goes no further.
static LRESULT CALLBACK NQ_HotkeyRt_KeyboardHook(int code, WPARAM key, LPARAM flags) {
    const bool firstPress = (flags & 0x80000000) == 0 && (flags & 0x40000000) == 0;
    if (code == HC_ACTION && firstPress) {
        int match = 0;
        {
            std::lock_guard<std::recursive_mutex> lock(g_NQ_HotkeyLock);
            const UINT modifiers = NQ_HotkeyRt_PressedModifiers();
            for (const auto& entry : g_NQ_Hotkeys) {
                if (!entry.second.global && entry.second.key == (UINT)key && entry.second.modifiers == modifiers)
                    match = entry.first;
            }
        }
        if (match != 0) {
            NQ_Hotkey_OnHotKey(match);
            return 1;
        }
    }
    return CallNextHookEx(g_NQ_HotkeyHook, code, key, flags);
}

static int NQ_HotkeyRt_Add(NQ_HotkeyEntry entry) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_HotkeyLock);
    // Ids of RegisterHotKey for an application lie between 0x0000 and 0xBFFF.
    if (g_NQ_HotkeyNextId > 0xBFFF)
        return 0;
    entry.id = g_NQ_HotkeyNextId++;
    g_NQ_Hotkeys[entry.id] = entry;
    return entry.id;
}

// The hot key's id; 0 when another program holds the key already.
intptr_t NQ_Hotkey_RegisterGlobal(intptr_t modifiers, intptr_t key, const std::function<void()>& callback) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_HotkeyLock);
    NQ_HotkeyEntry entry;
    entry.modifiers = (UINT)modifiers & (MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN);
    entry.key = (UINT)key;
    entry.global = true;
    entry.window = g_hWndMain;
    entry.callback = callback;
    const int id = NQ_HotkeyRt_Add(entry);
    if (id == 0)
        return 0;
    if (!RegisterHotKey(entry.window, id, entry.modifiers | MOD_NOREPEAT, entry.key)) {
        g_NQ_Hotkeys.erase(id);
        return 0;
    }
    return id;
}

// The hot key's id; 0 when the keyboard hook cannot be installed.
intptr_t NQ_Hotkey_RegisterLocal(intptr_t modifiers, intptr_t key, const std::function<void()>& callback) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_HotkeyLock);
    if (g_NQ_HotkeyHook == NULL) {
        const DWORD thread = g_hWndMain ? GetWindowThreadProcessId(g_hWndMain, NULL) : GetCurrentThreadId();
        g_NQ_HotkeyHook = SetWindowsHookExW(WH_KEYBOARD, NQ_HotkeyRt_KeyboardHook, NULL, thread);
        if (g_NQ_HotkeyHook == NULL)
            return 0;
    }
    NQ_HotkeyEntry entry;
    entry.modifiers = (UINT)modifiers & (MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN);
    entry.key = (UINT)key;
    entry.callback = callback;
    return NQ_HotkeyRt_Add(entry);
}

// False for an id that is not registered (never, or already unregistered).
bool NQ_Hotkey_Unregister(intptr_t id) {
    std::lock_guard<std::recursive_mutex> lock(g_NQ_HotkeyLock);
    const auto found = g_NQ_Hotkeys.find((int)id);
    if (id <= 0 || id > 0xBFFF || found == g_NQ_Hotkeys.end())
        return false;
    const NQ_HotkeyEntry entry = found->second;
    g_NQ_Hotkeys.erase(found);
    if (entry.global)
        return UnregisterHotKey(entry.window, entry.id) != FALSE;
    bool localLeft = false;
    for (const auto& other : g_NQ_Hotkeys)
        localLeft = localLeft || !other.second.global;
    if (!localLeft && g_NQ_HotkeyHook != NULL) {
        UnhookWindowsHookEx(g_NQ_HotkeyHook);
        g_NQ_HotkeyHook = NULL;
    }
    return true;
}

#endif
