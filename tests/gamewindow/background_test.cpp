/*
 * Tests switching between foreground and background mode, the tray icon and F10 paths into that
 * switch, screensaver blocking and docking, all on a simulated desktop with a virtual clock. The
 * fixture builds a control window holding a toggle button, a dock box and a tab control, adds a
 * simulated browser, and writes their handles into the globals that the code under test reads.
 * TearDown stops any run threads the test started and zeroes those globals, so no state carries
 * into the next test. Whether the program is in background mode is read from the toggle button's
 * title.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "engine/activity_log.h"
#include "engine/run_control.h"
#include "gamewindow/background.h"
#include "gamewindow/window_globals.h"
#include "platform/sim/virtual_clock.h"
#include "support/browser_windows.h"

using namespace testing_support;

namespace {

// The control window with the controls background mode and docking touch, and a browser.
struct BackgroundTest : testing::Test {
    // The expected parked position in the first test starts at x 1920, the right edge of this
    // desktop's width.
    sim::SimDesktop desktop{1920, 1080};
    sim::DesktopScope scope{desktop};
    platform::WindowHandle control = 0, button = 0, dockBox = 0, tabs = 0;
    IeBrowser browser;

    void SetUp() override {
        ResetActivityLog();
        // A fixed local time makes every activity log line carry the same timestamp prefix,
        // "[9:5]".
        sim::SetLocalTime({2026, 12, 12, 6, 9, 5, 0});
        control = desktop.AddWindow({0, "QuilletControl", "[Velmora]QuilletV2.2 bate版-Win7", {200, 150, 555, 389}});
        button = desktop.AddWindow({control, "Button", "后台/F10", {460, 330, 80, 24}});
        dockBox = desktop.AddWindow({control, "Button", "靠边", {350, 4, 48, 16}});
        tabs = desktop.AddWindow({control, "SysTabControl32", "", {0, 24, 555, 340}});
        // Tray clicks and hot-key presses only reach the code under test through this handler,
        // which sends them to the same entry points the program uses.
        desktop.SetMessageHandler(control, [](uint32_t message, uintptr_t, intptr_t lParam) {
            if (message == platform::TrayIconMessage) OnTrayIconEvent(lParam);
            if (message == platform::HotKeyMessage) ToggleBackground();
        });
        // The browser starts at (30, 40), so the tests can tell "left where it was" apart from
        // "brought back to (1, 1)".
        browser = AddIeBrowser(desktop, {30, 40, 1200, 900}, {1000, 600});
        ControlWindow = control;
        按钮_后台 = button;
        选择框_靠边 = dockBox;
        高级选项架1 = tabs;
        BrowserWindow = browser.frame();
        // The background-browser box starts unticked, so only tests that set it move the browser.
        选择框_后台浏览器 = false;
    }
    void TearDown() override {
        // Each slot is stopped, then waited on, then cleared, so a thread has ended before its
        // slot is emptied. The counting threads have no exit of their own.
        for (Shared<RunThread>* slot : {&DispatcherThread, &BossThread}) {
            RunThread t = slot->get();
            StopRunThread(t);
            WaitForRunThread(t);
            slot->set({});
        }
        ControlWindow = 按钮_后台 = 选择框_靠边 = 高级选项架1 = BrowserWindow = 0;
        选择框_后台浏览器 = false;
        ResetActivityLog();
    }

    // The button starts titled "后台/F10" and reads "前台/10" only while in background mode.
    bool InBackground() const { return desktop.Title(button) == "前台/10"; }
    Rect ScreenRect(platform::WindowHandle w) const {
        Rect r;
        desktop.ScreenRect(w, r);
        return r;
    }
};

// Each pass waits 100 ms and then counts one, so the counter shows whether the thread was allowed
// to run during a span of time. The loop never ends by itself.
RunThread CountingThread(std::atomic<int>& passes) {
    return StartRunThread([&passes] {
        for (;;) {
            Delay(100);
            passes += 1;
        }
    });
}

}  // namespace

TEST_F(BackgroundTest, BackgroundModeWithTheBrowserMovesItOffScreenWhileTheRunHoldsStill) {
    选择框_后台浏览器 = true;
    std::atomic<int> dispatcherPasses{0}, bossPasses{0};
    DispatcherThread.set(CountingThread(dispatcherPasses));
    BossThread.set(CountingThread(bossPasses));
    // The boss thread is paused before the toggle, as the watcher would leave it. The test checks
    // that the toggle's own pause and resume does not undo this pause.
    PauseRunThread(BossThread.get());  // held by the timed-events watcher already
    // 1050 ms gives the dispatcher about ten passes before the toggle.
    platform::SleepMs(1050);
    const int before = dispatcherPasses;
    const int bossBefore = bossPasses;

    const int64_t start = platform::MonotonicMs();
    ToggleBackground();
    // Moving the browser takes exactly 800 ms of virtual time, and the dispatcher must make no
    // pass during that time.
    EXPECT_EQ(platform::MonotonicMs() - start, 800);
    // In concurrent mode the resumed thread may already make the pass that follows the move.
    EXPECT_LE(dispatcherPasses, before + (sim::IsConcurrent() ? 1 : 0)) << "no progress while the browser moved";
    EXPECT_GE(dispatcherPasses, before);
    EXPECT_FALSE(IsRunThreadPaused(DispatcherThread.get()));
    EXPECT_TRUE(IsRunThreadPaused(BossThread.get())) << "the watcher's own pause stays";

    EXPECT_TRUE(InBackground());
    EXPECT_TRUE(platform::IsWindowEnabled(button));
    EXPECT_FALSE(desktop.Visible(control));
    // The browser is parked just past the right edge at y 1 and keeps its size. Its owner becomes
    // the desktop window.
    EXPECT_EQ(ScreenRect(browser.frame()), (Rect{1920, 1, 1200, 900}));
    EXPECT_EQ(desktop.Owner(browser.frame()), platform::DesktopWindow());
    sim::SimDesktop::TrayIcon icon;
    ASSERT_TRUE(desktop.FindTrayIcon(control, icon));
    EXPECT_EQ(icon.tip, "Velmora辅助正在后台运行(按F10再次呼出)");

    // Once resumed, the dispatcher should make about ten passes in 1000 ms; nine are required,
    // which leaves room for one. The boss count stays fixed because its pause remains.
    platform::SleepMs(1000);
    EXPECT_GE(dispatcherPasses, before + 9);
    EXPECT_EQ(bossPasses, bossBefore);

    ToggleBackground();
    EXPECT_FALSE(InBackground());
    EXPECT_TRUE(desktop.Visible(control));
    // Coming back places the browser at (1, 1), not at its first place (30, 40), and clears its
    // owner and the tray icon.
    EXPECT_EQ(ScreenRect(browser.frame()), (Rect{1, 1, 1200, 900}));
    EXPECT_EQ(desktop.Owner(browser.frame()), 0u);
    EXPECT_FALSE(desktop.FindTrayIcon(control, icon));
}

TEST_F(BackgroundTest, WithoutTheBrowserBoxOnlyTheControlWindowGoes) {
    const int64_t start = platform::MonotonicMs();
    ToggleBackground();
    // Without the browser box nothing is moved, so the toggle takes no virtual time.
    EXPECT_EQ(platform::MonotonicMs(), start);
    EXPECT_TRUE(InBackground());
    EXPECT_FALSE(desktop.Visible(control));
    EXPECT_EQ(ScreenRect(browser.frame()), (Rect{30, 40, 1200, 900}));

    选择框_后台浏览器 = false;  // unticked in the background: the browser is not brought back either
    ToggleBackground();
    EXPECT_TRUE(desktop.Visible(control));
    EXPECT_EQ(ScreenRect(browser.frame()), (Rect{30, 40, 1200, 900}));
}

TEST_F(BackgroundTest, AToggleWhileAToggleIsInProgressDoesNothing) {
    选择框_后台浏览器 = true;
    platform::Thread first = platform::StartThread(ToggleBackground);
    platform::SleepMs(100);
    // At 100 ms the first toggle is still moving the browser, and the button stays disabled until
    // it ends.
    EXPECT_FALSE(platform::IsWindowEnabled(button));
    const int64_t start = platform::MonotonicMs();
    ToggleBackground();                 // e.g. F10 pressed meanwhile
    desktop.PressHotKey(0, 0x79);       // not registered: nothing at all
    EXPECT_EQ(platform::MonotonicMs(), start) << "returns at once";
    first.Join();
    // Only the first thread's toggle took effect, so the end state is background mode.
    EXPECT_TRUE(InBackground()) << "exactly one toggle happened";
    EXPECT_TRUE(platform::IsWindowEnabled(button));
}

TEST_F(BackgroundTest, TrayIconReleasesToggleAndTheDoubleClickDoesNot) {
    struct Case {
        const char* name;
        intptr_t mouseMessage;
        bool toggles;
    };
    const Case cases[] = {
        {"left button released", platform::TrayLeftUp, true},
        {"right button released", platform::TrayRightUp, true},
        {"context-menu key", platform::TrayContextMenu, true},
        {"left double click", platform::TrayLeftDoubleClick, false},
        {"left button pressed", 0x0201, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts in background mode. A case that toggles returns to the foreground, so
        // the next case switches back first; a case that does not toggle leaves background mode
        // on.
        if (!InBackground()) ToggleBackground();
        ASSERT_TRUE(desktop.ClickTrayIcon(control, c.mouseMessage));
        EXPECT_EQ(InBackground(), !c.toggles);
    }
}

TEST_F(BackgroundTest, TheF10HotKeyReachesTheToggle) {
    // 0x79 is the F10 virtual key code. Registering the same key a second time must fail.
    ASSERT_TRUE(platform::RegisterHotKey(control, 1, 0, 0x79));
    EXPECT_FALSE(platform::RegisterHotKey(control, 2, 0, 0x79)) << "a key is registered once";
    ASSERT_TRUE(desktop.PressHotKey(0, 0x79));
    EXPECT_TRUE(InBackground());
    ASSERT_TRUE(desktop.PressHotKey(0, 0x79));
    EXPECT_FALSE(InBackground());
}

TEST_F(BackgroundTest, ScreensaverBlockingFollowsTheBox) {
    // Ticking the box blocks the screensaver and unticking restores it; each step logs one line.
    选择框_保持在线_Click(true);
    EXPECT_FALSE(desktop.ScreensaverActive());
    选择框_保持在线_Click(false);
    EXPECT_TRUE(desktop.ScreensaverActive());
    EXPECT_EQ(ActivityLogLines(), (std::vector<std::string>{"[9:5]成功开启屏幕保护拦截", "[9:5]已经关闭屏幕保护拦截"}));
}

// The window is built at the display's scale, so docking and undocking scale their sizes and
// places the same way: at 150% the undocked window is large enough for what it holds again, and
// the box sits where the scaled layout put it.
TEST_F(BackgroundTest, DockThenUndockGives555By395ScaledLikeTheWindow) {
    struct Case {
        int dpi;
        Rect docked, dockedBox, undocked, undockedBox;  // on screen; the control window's client starts at its corner here
    };
    // Sizes scale by dpi/96 and round halves up. For example, at 120 dpi, 555×1.25 = 693.75 gives
    // 694 wide, and the box's x offset 350×1.25 = 437.5 gives 438, so the box sits at 200 + 438 =
    // 638. At 96 dpi the undocked height is 395, not the 389 the window was created with.
    const Case cases[] = {
        {96, {200, 150, 80, 60}, {201, 151, 48, 16}, {200, 150, 555, 395}, {550, 154, 48, 16}},
        {120, {200, 150, 100, 75}, {201, 151, 60, 20}, {200, 150, 694, 494}, {638, 155, 60, 20}},
        {144, {200, 150, 120, 90}, {202, 152, 72, 24}, {200, 150, 833, 593}, {725, 156, 72, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        desktop.SetDpi(c.dpi);
        // Docking shrinks the window to 80×60 (scaled), moves the box to the client's corner and
        // hides the tabs.
        选择框_靠边_Click(true);
        EXPECT_EQ(ScreenRect(control), c.docked);
        EXPECT_EQ(ScreenRect(dockBox), c.dockedBox);
        EXPECT_FALSE(desktop.Visible(tabs));

        选择框_靠边_Click(false);
        EXPECT_EQ(ScreenRect(control), c.undocked);
        EXPECT_EQ(ScreenRect(dockBox), c.undockedBox);
        EXPECT_TRUE(desktop.Visible(tabs));
    }
}
