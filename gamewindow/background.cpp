#include "gamewindow/background.h"

#include <string>
#include <vector>

#include "engine/activity_log.h"
#include "engine/run_control.h"
#include "gamewindow/geometry_watch.h"
#include "gamewindow/window_globals.h"
#include "resources/embedded.h"

namespace {

const std::string InFrontCaption = "后台/F10";
const std::string InBackgroundCaption = "前台/10";
// The first copy's tip is the plain one; another copy names its number, and one without F10 says
// how it comes back instead.
std::string TrayTip() {
    const int number = InstanceNumber.load();
    const std::string copy = number > 1 ? std::to_string(number) + "号" : std::string();
    const std::string back = HoldsBackgroundHotKey.load() ? "(按F10再次呼出)" : "(点击图标再次呼出)";
    return "Velmora辅助" + copy + "正在后台运行" + back;
}
constexpr int BrowserMoveWaitMs = 800;

// Holds the dispatcher and the timed-events watcher still while the browser moves, so that no
// click lands on a moving window; lets them go again on the way out.
class RunThreadsHeld {
public:
    RunThreadsHeld() {
        for (Shared<RunThread>* slot : {&DispatcherThread, &BossThread}) {
            RunThread thread = slot->get();
            if (!IsRunThreadRunning(thread)) continue;
            PauseRunThread(thread);
            paused_.push_back(thread);
        }
    }
    ~RunThreadsHeld() {
        for (const RunThread& thread : paused_) ResumeRunThread(thread);
    }
    RunThreadsHeld(const RunThreadsHeld&) = delete;
    RunThreadsHeld& operator=(const RunThreadsHeld&) = delete;

private:
    std::vector<RunThread> paused_;
};

std::vector<uint8_t> TrayIconFile() {
    auto bytes = EmbeddedResource("quillet.ico");
    return {bytes.begin(), bytes.end()};
}

void GoToBackground(platform::WindowHandle control, platform::WindowHandle button, int screenWidth) {
    platform::ShowWindowShown(control, false);
    if (选择框_后台浏览器.load()) {
        RunThreadsHeld held;
        const platform::WindowHandle browser = BrowserWindow.load();
        SetWindowGeometry(browser, screenWidth, 1);
        platform::SetOwnerWindow(browser, platform::DesktopWindow());
        Delay(BrowserMoveWaitMs);
    }
    platform::ShowTrayIcon(control, TrayTip(), TrayIconFile());
    platform::SetWindowTitle(button, InBackgroundCaption);
}

void ComeToFront(platform::WindowHandle control, platform::WindowHandle button) {
    platform::ShowWindowShown(control, true);
    if (选择框_后台浏览器.load()) {
        RunThreadsHeld held;
        const platform::WindowHandle browser = BrowserWindow.load();
        platform::SetOwnerWindow(browser, 0);
        SetWindowGeometry(browser, 1, 1);
        Delay(BrowserMoveWaitMs);
    }
    platform::SetWindowTitle(button, InFrontCaption);
    platform::RemoveTrayIcon(control);
}

// What each tray-icon mouse event does: releases toggle, the double click itself does not.
struct TrayEventAction {
    intptr_t mouseMessage;
    bool toggles;
};
constexpr TrayEventAction TrayEventActions[] = {
    {platform::TrayLeftUp, true},
    {platform::TrayRightUp, true},
    {platform::TrayContextMenu, true},
    {platform::TrayLeftDoubleClick, false},
};

}  // namespace

void ToggleBackground() {
    const platform::WindowHandle button = 按钮_后台.load();
    if (!platform::IsWindowEnabled(button)) return;  // a toggle is in progress
    platform::EnableWindowInput(button, false);
    const int screenWidth = platform::DisplayWidth();
    const platform::WindowHandle control = ControlWindow.load();
    if (platform::WindowTitle(button) == InFrontCaption)
        GoToBackground(control, button, screenWidth);
    else
        ComeToFront(control, button);
    platform::EnableWindowInput(button, true);
}

void OnTrayIconEvent(intptr_t mouseMessage) {
    for (const TrayEventAction& a : TrayEventActions)
        if (a.mouseMessage == mouseMessage && a.toggles) ToggleBackground();
}

void 选择框_保持在线_Click(bool ticked) {
    platform::SetScreensaverActive(!ticked);
    AppendLog(ticked ? "成功开启屏幕保护拦截" : "已经关闭屏幕保护拦截");
}

namespace {
// Sizes are given at 100%; the window is built at the display's scale, so they are scaled alike.
int Scaled(int value, int dpi) { return int((int64_t(value) * dpi + 48) / 96); }
}  // namespace

void 选择框_靠边_Click(bool ticked) {
    const DockLayout& layout = ticked ? DockedLayout : UndockedLayout;
    const platform::WindowHandle control = ControlWindow.load();
    const int dpi = platform::WindowDpi(control);
    SetWindowGeometry(control, std::nullopt, std::nullopt, Scaled(layout.windowWidth, dpi),
                      Scaled(layout.windowHeight, dpi));
    platform::MoveResizeWindow(选择框_靠边.load(), Scaled(layout.box.x, dpi), Scaled(layout.box.y, dpi),
                               Scaled(layout.box.w, dpi), Scaled(layout.box.h, dpi));
    platform::ShowWindowShown(高级选项架1.load(), layout.tabsShown);
}
