// The window tree, window geometry and the messages the program sends and posts.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/gdi_handles.h"
#include "platform/win32/utf16.h"

namespace platform {

using win32::FromHwnd;
using win32::ToHwnd;

WindowHandle DesktopWindow() { return FromHwnd(GetDesktopWindow()); }

WindowHandle FirstChild(WindowHandle parent) {
    // A zero parent stands for the desktop, so FirstChild(0) gives the first top-level window, and
    // NextSibling walks the rest.
    HWND of = parent == 0 ? GetDesktopWindow() : ToHwnd(parent);
    return FromHwnd(GetWindow(of, GW_CHILD));
}

WindowHandle NextSibling(WindowHandle window) {
    if (window == 0) return 0;
    return FromHwnd(GetWindow(ToHwnd(window), GW_HWNDNEXT));
}

WindowHandle ParentWindow(WindowHandle window) {
    if (window == 0) return 0;
    // The real parent, not the owner that GetParent reports for pop-ups.
    HWND parent = GetAncestor(ToHwnd(window), GA_PARENT);
    // A top-level window reports no parent here, matching FirstChild's use of zero for the
    // desktop.
    if (parent == GetDesktopWindow()) return 0;
    return FromHwnd(parent);
}

WindowHandle TopLevelWindow(WindowHandle window) {
    if (window == 0) return 0;
    // GA_ROOT follows parents, not owners, up to the window just below the desktop.
    return FromHwnd(GetAncestor(ToHwnd(window), GA_ROOT));
}

bool IsWindowAlive(WindowHandle window) { return window != 0 && IsWindow(ToHwnd(window)); }

std::string WindowClassName(WindowHandle window) {
    if (window == 0) return {};
    wchar_t name[257];
    // The buffer holds 256 characters, the longest class name, plus a terminator; on failure the
    // length is 0 and the result is empty.
    int length = GetClassNameW(ToHwnd(window), name, 257);
    return win32::Narrow(name, length);
}

std::string WindowTitle(WindowHandle window) {
    if (window == 0) return {};
    HWND hwnd = ToHwnd(window);
    int length = GetWindowTextLengthW(hwnd);
    if (length <= 0) return {};
    // The buffer gets one extra place for the terminator. The count GetWindowTextW actually
    // copied, not the length asked for first, decides what is converted, since the title may
    // change or come out shorter.
    std::wstring title(size_t(length) + 1, L'\0');
    int copied = GetWindowTextW(hwnd, title.data(), length + 1);
    return win32::Narrow(title.data(), copied);
}

bool SetWindowTitle(WindowHandle window, const std::string& title) {
    if (window == 0) return false;
    return SetWindowTextW(ToHwnd(window), win32::Widen(title).c_str()) != 0;
}

bool IsWindowVisible(WindowHandle window) { return window != 0 && ::IsWindowVisible(ToHwnd(window)) != 0; }

bool IsWindowMinimised(WindowHandle window) {
    if (window == 0) return false;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    // A window whose placement cannot be read counts as not minimised.
    if (!GetWindowPlacement(ToHwnd(window), &placement)) return false;
    return placement.showCmd == SW_SHOWMINIMIZED;
}

bool GetWindowScreenRect(WindowHandle window, Rect& out) {
    out = {};
    RECT r;
    if (window == 0 || !GetWindowRect(ToHwnd(window), &r)) return false;
    // The edges become an origin and a size. Example: left 10 and right 110 give a width of 100.
    out = {r.left, r.top, r.right - r.left, r.bottom - r.top};
    return true;
}

bool GetClientArea(WindowHandle window, Rect& out) {
    out = {};
    RECT r;
    if (window == 0 || !GetClientRect(ToHwnd(window), &r)) return false;
    // Client coordinates always start at 0, 0, so only the size carries information.
    out = {0, 0, r.right - r.left, r.bottom - r.top};
    return true;
}

bool ClientOriginOnScreen(WindowHandle window, Point& out) {
    out = {};
    POINT origin{0, 0};
    if (window == 0 || !ClientToScreen(ToHwnd(window), &origin)) return false;
    out = {origin.x, origin.y};
    return true;
}

bool PostWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (window == 0) return false;
    return PostMessageW(ToHwnd(window), message, WPARAM(wParam), LPARAM(lParam)) != 0;
}

bool SendWindowMessageTimeout(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam,
                              int timeoutMs) {
    if (window == 0) return false;
    DWORD_PTR result = 0;
    // SMTO_ABORTIFHUNG returns at once from a hung receiver instead of waiting out the timeout.
    // The reply itself is dropped; only whether the send completed is returned.
    return SendMessageTimeoutW(ToHwnd(window), message, WPARAM(wParam), LPARAM(lParam), SMTO_ABORTIFHUNG,
                               UINT(timeoutMs > 0 ? timeoutMs : 0), &result) != 0;
}

void ProcessPendingMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The program is ending: the quit is for the thread's own message loop, which a wait
            // inside a button's routine must not swallow.
            PostQuitMessage(int(message.wParam));
            // Messages queued after the quit stay in the queue for that loop as well.
            return;
        }
        // TranslateMessage turns key presses into character messages before dispatch.
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace platform
