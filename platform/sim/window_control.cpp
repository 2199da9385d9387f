// Window control, shell services and input state of the simulated desktop. The desktop only
// records what a real system would change, so tests can look at it.
#include <algorithm>
#include <utility>

#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/virtual_clock.h"

namespace sim {

// Records which thread a window belongs to, whether or not the window exists yet.
void SimDesktop::SetWindowThread(WindowHandle window, uint64_t thread) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    controls_.threads[window] = thread;
}

// Gives 0 for a window the desktop does not know, and DesktopUiThread for a known window with no
// recorded thread.
uint64_t SimDesktop::WindowThread(WindowHandle window) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (!Find(window)) return 0;
    auto it = controls_.threads.find(window);
    return it == controls_.threads.end() ? DesktopUiThread : it->second;
}

// The flag is stored as disabled, so a window never passed here counts as enabled.
void SimDesktop::SetEnabled(WindowHandle window, bool enabled) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    controls_.disabled[window] = !enabled;
}

// A window Find does not know is never enabled, even when a flag was recorded for it.
bool SimDesktop::Enabled(WindowHandle window) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    auto it = controls_.disabled.find(window);
    return Find(window) && (it == controls_.disabled.end() || !it->second);
}

void SimDesktop::SetOwner(WindowHandle window, WindowHandle owner) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    controls_.owners[window] = owner;
}

// Gives 0 when no owner was recorded; it does not check that the window exists.
WindowHandle SimDesktop::Owner(WindowHandle window) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    auto it = controls_.owners.find(window);
    return it == controls_.owners.end() ? 0 : it->second;
}

// One icon per window: a second call replaces the first.
void SimDesktop::SetTrayIcon(WindowHandle window, const TrayIcon& icon) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    controls_.trayIcons[window] = icon;
}

void SimDesktop::RemoveTrayIcon(WindowHandle window) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    controls_.trayIcons.erase(window);
}

bool SimDesktop::FindTrayIcon(WindowHandle window, TrayIcon& out) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    auto it = controls_.trayIcons.find(window);
    if (it == controls_.trayIcons.end()) return false;
    out = it->second;
    return true;
}

// Only a window with a tray icon gets the click; the mouse message goes as the second message
// argument, with 0 as the first.
bool SimDesktop::ClickTrayIcon(WindowHandle window, intptr_t mouseMessage) {
    TrayIcon icon;
    if (!FindTrayIcon(window, icon)) return false;
    return Deliver(window, platform::TrayIconMessage, 0, mouseMessage, false);
}

void SimDesktop::SetScreensaverActive(bool active) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    controls_.screensaverActive = active;
}

bool SimDesktop::ScreensaverActive() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return controls_.screensaverActive;
}

// Refuses a modifier and key pair that any window already holds, and an id the same window already
// uses. Example: window 5 holds id 1 on Ctrl+F1; window 6 asking for Ctrl+F1 is refused, and so is
// window 5 asking for id 1 on Alt+X. A refusal leaves the list unchanged.
bool SimDesktop::AddHotKey(const HotKey& hotKey) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    for (const HotKey& k : controls_.hotKeys) {
        bool sameKey = k.modifiers == hotKey.modifiers && k.virtualKey == hotKey.virtualKey;
        bool sameId = k.window == hotKey.window && k.id == hotKey.id;
        if (sameKey || sameId) return false;  // taken, as by another program
    }
    controls_.hotKeys.push_back(hotKey);
    return true;
}

// AddHotKey keeps window and id pairs unique, so at most one entry matches and is erased.
bool SimDesktop::RemoveHotKey(WindowHandle window, int id) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    auto& keys = controls_.hotKeys;
    auto it = std::find_if(keys.begin(), keys.end(), [&](const HotKey& k) { return k.window == window && k.id == id; });
    if (it == keys.end()) return false;
    keys.erase(it);
    return true;
}

// Returns a copy, so the caller can read it after the lock is released.
std::vector<SimDesktop::HotKey> SimDesktop::HotKeys() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return controls_.hotKeys;
}

// The entry is copied and the lock released before delivery, so the window's handler runs without
// the desktop's lock held and may change the hot-key list. A pair with no registration returns
// false and delivers nothing.
bool SimDesktop::PressHotKey(uint32_t modifiers, uint32_t virtualKey) {
    HotKey found;
    {
        std::lock_guard<std::recursive_mutex> hold(lock_);
        auto& keys = controls_.hotKeys;
        auto it = std::find_if(keys.begin(), keys.end(), [&](const HotKey& k) {
            return k.modifiers == modifiers && k.virtualKey == virtualKey;
        });
        if (it == keys.end()) return false;
        found = *it;
    }
    return Deliver(found.window, platform::HotKeyMessage, uintptr_t(found.id), 0, false);
}

// Changes are only appended in order and never applied; tests read them back and clear them.
void SimDesktop::RecordInputState(const InputStateChange& change) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    controls_.inputChanges.push_back(change);
}

std::vector<SimDesktop::InputStateChange> SimDesktop::InputStateChanges() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return controls_.inputChanges;
}

void SimDesktop::ClearInputStateChanges() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    controls_.inputChanges.clear();
}

// The point is stored as given, with no clamping to the screen.
void SimDesktop::SetCursor(Point at) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    controls_.cursor = at;
}

Point SimDesktop::Cursor() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return controls_.cursor;
}

void SimDesktop::SetClipboard(const std::string& text) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    controls_.clipboard = text;
}

std::string SimDesktop::Clipboard() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return controls_.clipboard;
}

}  // namespace sim

namespace platform {
namespace {

// The current desktop is looked up on every call, never kept.
sim::SimDesktop& D() { return sim::CurrentDesktop(); }

// Scan codes of a US keyboard layout, as the layout service maps virtual keys.
struct ScanCodeEntry {
    uint32_t virtualKey;
    uint32_t scanCode;
};
// Searched in order by ScanCodeOfVirtualKey; the first entry for a virtual key wins, and a key
// with no entry gives 0.
constexpr ScanCodeEntry ScanCodes[] = {
    {0x08, 0x0E}, {0x09, 0x0F}, {0x0D, 0x1C}, {0x10, 0x2A}, {0x11, 0x1D}, {0x12, 0x38}, {0x14, 0x3A},
    {0x1B, 0x01}, {0x20, 0x39}, {0x21, 0x49}, {0x22, 0x51}, {0x23, 0x4F}, {0x24, 0x47}, {0x25, 0x4B},
    {0x26, 0x48}, {0x27, 0x4D}, {0x28, 0x50}, {0x2D, 0x52}, {0x2E, 0x53},
    {0x30, 0x0B}, {0x31, 0x02}, {0x32, 0x03}, {0x33, 0x04}, {0x34, 0x05}, {0x35, 0x06}, {0x36, 0x07},
    {0x37, 0x08}, {0x38, 0x09}, {0x39, 0x0A},
    {0x41, 0x1E}, {0x42, 0x30}, {0x43, 0x2E}, {0x44, 0x20}, {0x45, 0x12}, {0x46, 0x21}, {0x47, 0x22},
    {0x48, 0x23}, {0x49, 0x17}, {0x4A, 0x24}, {0x4B, 0x25}, {0x4C, 0x26}, {0x4D, 0x32}, {0x4E, 0x31},
    {0x4F, 0x18}, {0x50, 0x19}, {0x51, 0x10}, {0x52, 0x13}, {0x53, 0x1F}, {0x54, 0x14}, {0x55, 0x16},
    {0x56, 0x2F}, {0x57, 0x11}, {0x58, 0x2D}, {0x59, 0x15}, {0x5A, 0x2C},
    {0x70, 0x3B}, {0x71, 0x3C}, {0x72, 0x3D}, {0x73, 0x3E}, {0x74, 0x3F}, {0x75, 0x40}, {0x76, 0x41},
    {0x77, 0x42}, {0x78, 0x43}, {0x79, 0x44}, {0x7A, 0x57}, {0x7B, 0x58},
    {0x90, 0x45}, {0xA0, 0x2A}, {0xA1, 0x36}, {0xA2, 0x1D}, {0xA3, 0x1D}, {0xA4, 0x38}, {0xA5, 0x38},
};

}  // namespace

// Fails only for a window that is no longer alive; the rectangle is recorded with no check on its
// size.
bool MoveResizeWindow(WindowHandle window, int x, int y, int width, int height) {
    if (!D().Alive(window)) return false;
    D().MoveWindow(window, {x, y, width, height});
    return true;
}

// The window is ignored: every window reports the desktop's single DPI.
int WindowDpi(WindowHandle) { return D().Dpi(); }
int SystemDpi() { return D().Dpi(); }
DpiAwareness WindowDpiAwareness(WindowHandle window) { return D().DpiAwareness(window); }
WindowHandle WindowAbove(WindowHandle window) { return D().Above(window); }

// Like the calls below it, this checks that the window is alive, records the change on the desktop
// and reports success.
bool ShowWindowShown(WindowHandle window, bool shown) {
    if (!D().Alive(window)) return false;
    D().SetVisible(window, shown);
    return true;
}

bool MinimiseWindow(WindowHandle window, bool minimised) {
    if (!D().Alive(window)) return false;
    D().SetMinimised(window, minimised);
    return true;
}

bool EnableWindowInput(WindowHandle window, bool enabled) {
    if (!D().Alive(window)) return false;
    D().SetEnabled(window, enabled);
    return true;
}

// False for a window the desktop does not know.
bool IsWindowEnabled(WindowHandle window) { return D().Enabled(window); }

bool SetOwnerWindow(WindowHandle window, WindowHandle owner) {
    if (!D().Alive(window)) return false;
    D().SetOwner(window, owner);
    return true;
}

WindowHandle OwnerWindow(WindowHandle window) { return D().Owner(window); }

bool ShowTrayIcon(WindowHandle window, const std::string& tip, const std::vector<uint8_t>& iconFile) {
    if (!D().Alive(window)) return false;
    // Only the tip and the icon file's size in bytes are kept; an empty file is stored as size 0
    // and still succeeds.
    D().SetTrayIcon(window, {tip, iconFile.size()});
    return true;
}

// Fails when the window has no icon, so a second removal returns false; there is no liveness
// check, so a dead window's icon can still go.
bool RemoveTrayIcon(WindowHandle window) {
    sim::SimDesktop::TrayIcon icon;
    if (!D().FindTrayIcon(window, icon)) return false;
    D().RemoveTrayIcon(window);
    return true;
}

// Always succeeds; the desktop only records the flag.
bool SetScreensaverActive(bool active) {
    D().SetScreensaverActive(active);
    return true;
}

bool ScreensaverActive() { return D().ScreensaverActive(); }

// False for a window that is not alive, or when AddHotKey finds the pair or id already taken.
bool RegisterHotKey(WindowHandle window, int id, uint32_t modifiers, uint32_t virtualKey) {
    if (!D().Alive(window)) return false;
    return D().AddHotKey({window, id, modifiers, virtualKey});
}

bool UnregisterHotKey(WindowHandle window, int id) { return D().RemoveHotKey(window, id); }

uint64_t WindowThreadId(WindowHandle window) { return D().WindowThread(window); }

// Rejects an id of 0 and joining a thread with itself, as in (7, 7, true). Otherwise the request
// is only recorded; whether either thread exists is never checked.
bool JoinThreadInput(uint64_t thread, uint64_t withThread, bool join) {
    if (thread == 0 || withThread == 0 || thread == withThread) return false;
    using Change = sim::SimDesktop::InputStateChange;
    D().RecordInputState({join ? Change::Join : Change::Unjoin, thread, withThread, {}});
    return true;
}

// Records the whole state under the calling thread's hashed id, with 0 as the second thread.
bool SetThreadKeyboardState(const KeyboardState& state) {
    using Change = sim::SimDesktop::InputStateChange;
    D().RecordInputState({Change::Keyboard, CurrentThreadId(), 0, state});
    return true;
}

uint32_t ScanCodeOfVirtualKey(uint32_t virtualKey) {
    for (const ScanCodeEntry& e : ScanCodes)
        if (e.virtualKey == virtualKey) return e.scanCode;
    return 0;
}

// Always succeeds, giving the last position set, or the desktop's initial one.
bool CursorScreenPosition(Point& out) {
    out = D().Cursor();
    return true;
}

bool SetCursorScreenPosition(Point at) {
    D().SetCursor(at);
    return true;
}

bool SetClipboardText(const std::string& text) {
    D().SetClipboard(text);
    return true;
}

std::string ClipboardText() { return D().Clipboard(); }

// Does nothing: a thread in the schedule hands over its turn only by sleeping or waiting through
// the clock.
void YieldToOtherThreads() {}

// The simulated desktop delivers messages as they are posted, so there is nothing to handle.
void SleepHandlingMessages(int ms) { sim::ClockSleep(ms); }

}  // namespace platform
