#include "play/player.h"

#include <commctrl.h>

#include "support/x_input.h"

namespace play {
namespace {

using e2e::Expect;
using e2e::WaitUntil;
using e2e::Within;

struct Found {
    const wchar_t* className;
    HWND window = nullptr;
};

BOOL CALLBACK FindGameChild(HWND child, LPARAM data) {
    Found& found = *reinterpret_cast<Found*>(data);
    wchar_t name[64] = {};
    GetClassNameW(child, name, 64);
    RECT r = ScreenRectOf(child);
    // The Chrome edition's advertisement plug-in has the same class: the game's is the large one.
    if (lstrcmpW(name, found.className) == 0 && r.right - r.left >= 900) {
        found.window = child;
        return FALSE;
    }
    return TRUE;
}

POINT Centre(RECT r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

HWND ShownControl(Session& s, const std::string& caption) {
    HWND control = nullptr;
    WaitUntil([&] { return (control = e2e::ChildWithCaption(s.control, caption, L"Button")) && IsWindowVisible(control); },
              Within(s, 5000));
    return control && IsWindowVisible(control) ? control : nullptr;
}

int SelectedTab(HWND tabs) {
    DWORD_PTR tab = DWORD_PTR(-1);
    SendMessageTimeoutW(tabs, TCM_GETCURSEL, 0, 0, SMTO_ABORTIFHUNG, 2000, &tab);
    return int(tab);
}

}  // namespace

RECT ScreenRectOf(HWND window) {
    RECT r = {};
    GetWindowRect(window, &r);
    return r;
}

HWND GameWindowOf(const Session& s) {
    Found found{s.edition == e2e::Edition::Chrome ? L"NativeWindowClass" : L"MacromediaFlashPlayerActiveX"};
    if (s.browserWindow) EnumChildWindows(s.browserWindow, FindGameChild, LPARAM(&found));
    return found.window;
}

bool MoveControlWindowOffTheGame(Session& s) {
    HWND game = GameWindowOf(s);
    if (!Expect(s, game != nullptr, "the game's window is found in the browser")) return false;
    const RECT gameRect = ScreenRectOf(game);
    const RECT before = ScreenRectOf(s.control);
    // A point of the title bar right of the title's start, clear of the icon and the buttons.
    const int captionMiddle = GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    const POINT grip = {before.left + 200, before.top + captionMiddle};
    const POINT to = {grip.x, grip.y + (gameRect.bottom + 2 - before.top)};
    const bool dragged = xinput::Drag(grip, to);
    RECT after = {};
    RECT overlap = {};
    const bool moved = WaitUntil(
        [&] {
            after = ScreenRectOf(s.control);
            return !IntersectRect(&overlap, &after, &gameRect);
        },
        Within(s, 5000));
    return Expect(s, dragged && moved, "the control window is dragged by its title bar off the game",
                  "now at " + std::to_string(after.left) + "," + std::to_string(after.top) + ", the game ends at y " +
                      std::to_string(gameRect.bottom));
}

namespace {

// Where the tab's header is on the screen: asked of the tab control in quillet's own process, in
// memory lent there for the answer (the message's rectangle is not carried between processes).
bool TabHeaderOnScreen(const Session& s, HWND tabs, int tab, RECT& out) {
    void* remote = VirtualAllocEx(s.quillet.handle, nullptr, sizeof(RECT), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!remote) return false;
    DWORD_PTR ok = 0;
    SIZE_T read = 0;
    const bool got = SendMessageTimeoutW(tabs, TCM_GETITEMRECT, WPARAM(tab), LPARAM(remote), SMTO_ABORTIFHUNG, 2000, &ok) &&
                     ok && ReadProcessMemory(s.quillet.handle, remote, &out, sizeof out, &read) && read == sizeof out;
    VirtualFreeEx(s.quillet.handle, remote, 0, MEM_RELEASE);
    if (!got) return false;
    MapWindowPoints(tabs, nullptr, reinterpret_cast<POINT*>(&out), 2);
    return true;
}

}  // namespace

// A click on the tab's own header, as a player reaches a tab. (Wine's tab control takes no more
// clicks once its arrow keys have moved the selection, so the keys are left alone.)
bool SelectTab(Session& s, int tab) {
    HWND tabs = FindWindowExW(s.control, nullptr, L"SysTabControl32", nullptr);
    if (!Expect(s, tabs != nullptr, "the tab control is there")) return false;
    RECT header = {};
    if (!Expect(s, TabHeaderOnScreen(s, tabs, tab, header), "the tab control tells where its header is")) return false;
    bool clicked = true;
    for (int click = 0; click < 3 && (click == 0 || SelectedTab(tabs) != tab); ++click) {
        clicked = xinput::ClickAt(Centre(header)) && clicked;
        WaitUntil([&] { return SelectedTab(tabs) == tab; }, Within(s, 2000));
    }
    return Expect(s, clicked && SelectedTab(tabs) == tab, ("a click on its header shows tab " + std::to_string(tab)).c_str(),
                  "shown: " + std::to_string(SelectedTab(tabs)));
}

bool SetTicked(Session& s, const std::string& caption, bool ticked) {
    HWND box = ShownControl(s, caption);
    if (!Expect(s, box != nullptr, ("\"" + caption + "\" shows on its tab").c_str())) return false;
    if (e2e::IsChecked(box) != ticked) {
        const RECT r = ScreenRectOf(box);
        xinput::ClickAt({r.left + 7, (r.top + r.bottom) / 2});  // the box itself
    }
    const bool done = WaitUntil([&] { return e2e::IsChecked(box) == ticked; }, Within(s, 5000));
    return Expect(s, done, ("a click " + std::string(ticked ? "ticks" : "clears") + " \"" + caption + "\"").c_str());
}

bool ClickButton(Session& s, const std::string& caption) {
    HWND button = ShownControl(s, caption);
    if (!Expect(s, button != nullptr, ("the button \"" + caption + "\" shows").c_str())) return false;
    return Expect(s, xinput::ClickAt(Centre(ScreenRectOf(button))), ("a click on \"" + caption + "\"").c_str());
}

namespace {

bool ToggleRun(Session& s, const char* from, const char* to, const char* what) {
    HWND button = ShownControl(s, from);
    if (!Expect(s, button != nullptr, (std::string("the start button shows \"") + from + "\"").c_str())) return false;
    xinput::ClickAt(Centre(ScreenRectOf(button)));
    const bool changed = WaitUntil([&] { return e2e::TitleOf(button) == to; }, Within(s, 10000));
    return Expect(s, changed, what, e2e::TitleOf(button));
}

}  // namespace

bool StartRun(Session& s) { return ToggleRun(s, "开始挂机", "停止挂机", "a click on the start button starts a run"); }

bool StopRun(Session& s) { return ToggleRun(s, "停止挂机", "开始挂机", "a click on the start button stops the run"); }

bool ClickTrayIcon() {
    // Without a desktop's tray, Wine shows the icons in a small window of its own.
    HWND tray = FindWindowW(nullptr, L"Wine System Tray");
    if (!tray || !IsWindowVisible(tray)) return false;
    HWND icon = GetWindow(tray, GW_CHILD);
    POINT at = {};
    if (icon) {
        at = Centre(ScreenRectOf(icon));
    } else {
        const int size = GetSystemMetrics(SM_CXSMICON);
        at = {size / 2 + 2, size / 2 + 2};  // the first icon's place in the tray's client area
        ClientToScreen(tray, &at);
    }
    return xinput::ClickAt(at);
}

bool PressF10() {
    // Wine sees a key only in one of its windows: the player's keyboard is on the game browser,
    // which stays mapped (and so can have the focus) also while it is off the screen.
    return xinput::Shell("id=$(xdotool search --name 'Tarnu' | head -n 1) && [ -n \"$id\" ] && "
                         "xdotool windowfocus --sync \"$id\" sleep 0.2 key F10 sleep 0.2");
}

}  // namespace play
