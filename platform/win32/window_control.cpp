// Window control, shell services and input state over the real Win32 API.
#include <windows.h>
#include <shellapi.h>

#include <cstring>
#include <map>
#include <mutex>

#include "platform/platform.h"
#include "platform/win32/gdi_handles.h"
#include "platform/win32/utf16.h"

namespace platform {

using win32::FromHwnd;
using win32::ToHwnd;

namespace {

// Each window has at most one tray icon and it always uses this id, so showing, changing and
// removing the icon all address it by window and id.
constexpr UINT TrayIconId = 1;

// Icons made for tray icons, destroyed when their icon is removed.
std::mutex& TrayIconsLock() {
    // The lock and the map are allocated once and never deleted, so no destructor tears them down
    // at program exit while a tray icon is still being shown or removed.
    static auto* lock = new std::mutex;
    return *lock;
}
// Maps each window that has a tray icon to the icon SmallIconFromFile made for it, or to null when
// the stock icon was used; ShowTrayIcon and RemoveTrayIcon use it only while holding
// TrayIconsLock.
std::map<HWND, HICON>& TrayIcons() {
    static auto* icons = new std::map<HWND, HICON>;
    return *icons;
}

// These read little-endian values, the order .ico fields are stored in; the caller must make sure
// 2 or 4 bytes are there. Example: the bytes 01 00 read as 1.
uint16_t Read16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Read32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// The 16-pixel image of an .ico file (else its first image) as an icon; null for bad bytes.
HICON SmallIconFromFile(const std::vector<uint8_t>& file) {
    const size_t headerSize = 6, entrySize = 16;
    // The header is 6 bytes: a reserved 0, the type 1 for icons, and the image count. Each 16-byte
    // directory entry follows it.
    if (file.size() < headerSize || Read16(&file[0]) != 0 || Read16(&file[2]) != 1) return nullptr;
    const size_t count = Read16(&file[4]);
    // Example: 3 images need at least 6 + 3 * 16 = 54 bytes before any entry is read.
    if (count == 0 || file.size() < headerSize + count * entrySize) return nullptr;
    size_t chosen = 0;
    // An entry's first byte is the image width. The last 16-wide entry is chosen, and entry 0 is
    // kept when no entry is 16 wide.
    for (size_t i = 0; i < count; ++i)
        if (file[headerSize + i * entrySize] == 16) chosen = i;
    const uint8_t* entry = &file[headerSize + chosen * entrySize];
    // Entry bytes 8 to 11 hold the image's byte size and bytes 12 to 15 its offset from the start
    // of the file.
    const uint32_t size = Read32(entry + 8), offset = Read32(entry + 12);
    // The size is checked against the room left after the offset rather than by adding the two, so
    // a huge pair cannot wrap around and pass. Example: in a 100-byte file, offset 90 with size 20
    // is rejected because 20 > 10.
    if (size == 0 || offset > file.size() || size > file.size() - offset) return nullptr;
    // The chosen image is loaded at 16 by 16; if the bytes do not form an icon, this call gives
    // null too.
    return CreateIconFromResourceEx(const_cast<PBYTE>(file.data() + offset), size, TRUE, 0x00030000, 16, 16,
                                    LR_DEFAULTCOLOR);
}

}  // namespace

bool MoveResizeWindow(WindowHandle window, int x, int y, int width, int height) {
    // A zero handle is refused before the API is called; the final TRUE makes the window repaint
    // at its new place.
    return window != 0 && MoveWindow(ToHwnd(window), x, y, width, height, TRUE) != 0;
}

int WindowDpi(WindowHandle window) {
    // Windows 10 scales each monitor on its own; earlier systems have one scale for the screen.
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    // The call is looked up by name only on the first call, so the program still runs where user32
    // lacks it; the pointer is then null and the screen's DPI is used.
    static const auto getDpi = reinterpret_cast<GetDpiForWindowFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpi && window != 0 && IsWindow(ToHwnd(window))) {
        const UINT dpi = getDpi(ToHwnd(window));
        if (dpi > 0) return int(dpi);
    }
    // As a fallback, the screen's horizontal pixels per logical inch are used, and 96 when even
    // those cannot be read.
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

int SystemDpi() {
    // This program is aware of the scale, so the screen's device context tells the real one.
    using GetDpiForSystemFunction = UINT(WINAPI*)();
    // This is resolved once on the first call, as in WindowDpi, and stays null where the call does
    // not exist.
    static const auto getDpi = reinterpret_cast<GetDpiForSystemFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForSystem")));
    if (getDpi) {
        const UINT dpi = getDpi();
        if (dpi > 0) return int(dpi);
    }
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

DpiAwareness WindowDpiAwareness(WindowHandle window) {
    if (window == 0 || !IsWindow(ToHwnd(window))) return DpiAwareness::Unknown;
    // One mapping serves both the per-window path and the per-process path; a level outside 0 to 2
    // gives Unknown.
    const auto fromLevel = [](int level) {
        switch (level) {
            case 0: return DpiAwareness::Unaware;
            case 1: return DpiAwareness::SystemAware;
            case 2: return DpiAwareness::PerMonitor;
            default: return DpiAwareness::Unknown;
        }
    };
    // Windows 10 (1607 on): the window's own awareness.
    using ContextOfWindow = void*(WINAPI*)(HWND);
    using AwarenessOfContext = int(WINAPI*)(void*);
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    // Both pointers are resolved on the first call only, and both must exist for the per-window
    // path.
    static const auto contextOf = reinterpret_cast<ContextOfWindow>(
        reinterpret_cast<void (*)()>(GetProcAddress(user32, "GetWindowDpiAwarenessContext")));
    static const auto awarenessOf = reinterpret_cast<AwarenessOfContext>(
        reinterpret_cast<void (*)()>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
    if (contextOf && awarenessOf) {
        void* context = contextOf(ToHwnd(window));
        // A null context falls through to the process query instead of giving Unknown.
        if (context) return fromLevel(awarenessOf(context));
    }
    // Windows 8.1: the awareness of the window's process.
    using ProcessAwareness = HRESULT(WINAPI*)(HANDLE, int*);
    // The library and the call are looked up only on the first call; if either is missing, the
    // pointer stays null and the process step is skipped.
    static const auto processAwareness = [] {
        HMODULE shcore = LoadLibraryW(L"shcore.dll");  // kept for the program's life
        return shcore ? reinterpret_cast<ProcessAwareness>(reinterpret_cast<void (*)()>(
                            GetProcAddress(shcore, "GetProcessDpiAwareness")))
                      : nullptr;
    }();
    if (processAwareness) {
        DWORD processId = 0;
        GetWindowThreadProcessId(ToHwnd(window), &processId);
        // Limited query rights are enough to ask for the awareness; a process that cannot be
        // opened leaves the answer Unknown.
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
        if (process) {
            int level = -1;
            const HRESULT result = processAwareness(process, &level);
            // The handle is closed before the result is examined, so every path releases it.
            CloseHandle(process);
            if (SUCCEEDED(result)) return fromLevel(level);
        }
    }
    // Before that only a program's own awareness can be asked.
    return DpiAwareness::Unknown;
}

WindowHandle WindowAbove(WindowHandle window) {
    if (window == 0 || !IsWindow(ToHwnd(window))) return 0;
    // GW_HWNDPREV gives the sibling just before this window in z-order, the one drawn directly
    // above it.
    return FromHwnd(GetWindow(ToHwnd(window), GW_HWNDPREV));
}

bool ShowWindowShown(WindowHandle window, bool shown) {
    if (window == 0 || !IsWindow(ToHwnd(window))) return false;
    // ShowWindow reports the earlier visibility, not success, so true here only means the window
    // existed.
    ShowWindow(ToHwnd(window), shown ? SW_SHOW : SW_HIDE);
    return true;
}

bool MinimiseWindow(WindowHandle window, bool minimised) {
    if (window == 0 || !IsWindow(ToHwnd(window))) return false;
    ShowWindow(ToHwnd(window), minimised ? SW_MINIMIZE : SW_RESTORE);
    return true;
}

bool EnableWindowInput(WindowHandle window, bool enabled) {
    if (window == 0 || !IsWindow(ToHwnd(window))) return false;
    EnableWindow(ToHwnd(window), enabled ? TRUE : FALSE);
    return true;
}

bool IsWindowEnabled(WindowHandle window) { return window != 0 && ::IsWindowEnabled(ToHwnd(window)) != 0; }

bool SetOwnerWindow(WindowHandle window, WindowHandle owner) {
    if (window == 0 || !IsWindow(ToHwnd(window))) return false;
    SetLastError(0);
    // SetWindowLongPtrW also returns 0 when the window had no owner before, so the last error is
    // cleared first and read back afterwards to tell failure from that case.
    SetWindowLongPtrW(ToHwnd(window), GWLP_HWNDPARENT, LONG_PTR(owner));
    return GetLastError() == 0;
}

WindowHandle OwnerWindow(WindowHandle window) {
    if (window == 0) return 0;
    // Unlike the calls above, this one does not check IsWindow first; GetWindow's own result is
    // passed on as it is.
    return FromHwnd(GetWindow(ToHwnd(window), GW_OWNER));
}

bool ShowTrayIcon(WindowHandle window, const std::string& tip, const std::vector<uint8_t>& iconFile) {
    if (window == 0 || !IsWindow(ToHwnd(window))) return false;
    HWND hwnd = ToHwnd(window);
    // The icon made from iconFile replaces the stock icon when its bytes can be read;
    // TrayIconMessage is what the window receives for the icon's events.
    HICON made = SmallIconFromFile(iconFile);
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = hwnd;
    data.uID = TrayIconId;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = TrayIconMessage;
    data.hIcon = made ? made : LoadIconW(nullptr, MAKEINTRESOURCEW(32512));  // the application icon
    std::wstring wide = win32::Widen(tip);
    // At most one character fewer than the buffer holds is copied, and the zeroed struct keeps the
    // last character a terminator, so a long tip is cut short rather than overrunning.
    wcsncpy(data.szTip, wide.c_str(), sizeof data.szTip / sizeof data.szTip[0] - 1);

    std::lock_guard<std::mutex> hold(TrayIconsLock());
    auto& icons = TrayIcons();
    // A window already in the map has its icon modified instead of being added a second time.
    bool shown = icons.count(hwnd) ? Shell_NotifyIconW(NIM_MODIFY, &data) : Shell_NotifyIconW(NIM_ADD, &data);
    // On failure only the new icon is destroyed; the map keeps the earlier icon, which the shell
    // still shows.
    if (!shown) {
        if (made) DestroyIcon(made);
        return false;
    }
    // The old icon is destroyed only after the shell has taken the new one, so the icon on display
    // is never destroyed first.
    if (icons.count(hwnd) && icons[hwnd]) DestroyIcon(icons[hwnd]);
    icons[hwnd] = made;
    return true;
}

bool RemoveTrayIcon(WindowHandle window) {
    HWND hwnd = ToHwnd(window);
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = hwnd;
    data.uID = TrayIconId;
    // The shell call runs outside the lock. The map entry is dropped and its icon destroyed even
    // when the shell reports failure, and the return value reflects only the shell's answer.
    bool removed = Shell_NotifyIconW(NIM_DELETE, &data) != 0;
    std::lock_guard<std::mutex> hold(TrayIconsLock());
    auto& icons = TrayIcons();
    auto it = icons.find(hwnd);
    if (it != icons.end()) {
        if (it->second) DestroyIcon(it->second);
        icons.erase(it);
    }
    return removed;
}

bool SetScreensaverActive(bool active) {
    // SPIF_SENDWININICHANGE broadcasts the setting change to top-level windows.
    return SystemParametersInfoW(SPI_SETSCREENSAVEACTIVE, active ? TRUE : FALSE, nullptr, SPIF_SENDWININICHANGE) != 0;
}

bool ScreensaverActive() {
    BOOL active = FALSE;
    // True only when the query succeeds and the setting is on.
    return SystemParametersInfoW(SPI_GETSCREENSAVEACTIVE, 0, &active, 0) && active;
}

bool RegisterHotKey(WindowHandle window, int id, uint32_t modifiers, uint32_t virtualKey) {
    return ::RegisterHotKey(ToHwnd(window), id, modifiers, virtualKey) != 0;
}

bool UnregisterHotKey(WindowHandle window, int id) { return ::UnregisterHotKey(ToHwnd(window), id) != 0; }

uint64_t WindowThreadId(WindowHandle window) {
    if (window == 0) return 0;
    return GetWindowThreadProcessId(ToHwnd(window), nullptr);
}

bool JoinThreadInput(uint64_t thread, uint64_t withThread, bool join) {
    // Zero ids, or a thread paired with itself, are refused before the API is called; passing
    // false for join undoes an earlier attachment.
    if (thread == 0 || withThread == 0 || thread == withThread) return false;
    return AttachThreadInput(DWORD(thread), DWORD(withThread), join ? TRUE : FALSE) != 0;
}

bool SetThreadKeyboardState(const KeyboardState& state) {
    BYTE keys[256];
    // Exactly 256 bytes are copied, one per virtual key, into the array SetKeyboardState takes.
    std::memcpy(keys, state.data(), sizeof keys);
    return SetKeyboardState(keys) != 0;
}

uint32_t ScanCodeOfVirtualKey(uint32_t virtualKey) { return MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC); }

bool CursorScreenPosition(Point& out) {
    POINT at{0, 0};
    bool ok = GetCursorPos(&at) != 0;
    // out is written even on failure, and then holds 0, 0.
    out = {at.x, at.y};
    return ok;
}

bool SetCursorScreenPosition(Point at) { return SetCursorPos(at.x, at.y) != 0; }

bool SetClipboardText(const std::string& text) {
    std::wstring wide = win32::Widen(text);
    // The block has room for the text plus the terminating wide zero that CF_UNICODETEXT text
    // needs.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
    if (!memory) return false;
    void* bytes = GlobalLock(memory);
    if (!bytes) {
        GlobalFree(memory);
        return false;
    }
    std::memcpy(bytes, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    // The memory is freed on this path because it has not yet been handed to the clipboard.
    if (!OpenClipboard(nullptr)) {
        GlobalFree(memory);
        return false;
    }
    // Emptying the clipboard drops every format it held, so afterwards only this text is on it.
    EmptyClipboard();
    bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    if (!set) GlobalFree(memory);  // the clipboard owns it only when set
    return set;
}

std::string ClipboardText() {
    if (!OpenClipboard(nullptr)) return {};
    std::string text;
    if (HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
        if (auto* wide = static_cast<const wchar_t*>(GlobalLock(memory))) {
            // The length is capped at the block size, so clipboard text without a terminator is
            // not read past its end.
            size_t limit = GlobalSize(memory) / sizeof(wchar_t), length = 0;
            while (length < limit && wide[length]) ++length;
            text = win32::Narrow(wide, int(length));
            GlobalUnlock(memory);
        }
    }
    CloseClipboard();
    return text;
}

void YieldToOtherThreads() {
    HANDLE self = GetCurrentThread();
    int previous = GetThreadPriority(self);
    // Dropping to idle priority during the switch lets any other ready thread run first; the
    // earlier priority is then restored.
    SetThreadPriority(self, THREAD_PRIORITY_IDLE);
    SwitchToThread();
    SetThreadPriority(self, previous);
}

void SleepHandlingMessages(int ms) {
    if (ms < 0) ms = 0;
    // A manual-reset waitable timer is used instead of a wait timeout, so time spent handling
    // messages does not lengthen the total sleep: the due time is fixed once here.
    HANDLE timer = CreateWaitableTimerW(nullptr, TRUE, nullptr);
    LARGE_INTEGER due;
    // A negative due time means relative time. Example: 250 ms becomes -2,500,000.
    due.QuadPart = -int64_t(ms) * 10000;  // relative, in 100-nanosecond units
    if (!timer || !SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
        if (timer) CloseHandle(timer);
        // Without a timer this falls back to a plain sleep, which handles no messages meanwhile.
        Sleep(DWORD(ms));
        return;
    }
    for (;;) {
        // WAIT_OBJECT_0 + 1 means messages or input arrived, not that the timer fired.
        DWORD woken = MsgWaitForMultipleObjects(1, &timer, FALSE, INFINITE, QS_ALLINPUT);
        if (woken != WAIT_OBJECT_0 + 1) break;  // the timer fired (or the wait failed)
        ProcessPendingMessages();
        // A quit stays queued for the thread's message loop: the wait ends so that it is reached.
        MSG quit;
        if (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) break;
    }
    CloseHandle(timer);
}

}  // namespace platform
