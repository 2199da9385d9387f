/*
 * Tests GeometryWatchTick, one pass of the watch over the game and browser windows, and
 * SetWindowGeometry, which moves and sizes a window. The fixture adds a splash window and clears
 * the shared geometry globals. Browser() adds a simulated browser and publishes its frame and
 * plug-in handles as the browser and game windows. Each tick's effect is judged by the browser's
 * new rectangle, the stored game rectangles and the exact log lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/activity_log.h"
#include "engine/game_globals.h"
#include "gamewindow/geometry_watch.h"
#include "gamewindow/window_globals.h"
#include "platform/sim/virtual_clock.h"
#include "support/browser_windows.h"

using namespace testing_support;

namespace {

// Expected log lines, each with the timestamp that the fixed clock gives.
const std::string TooSmall = "[9:5]XXXX[游戏窗口太小]或者[当前游戏窗口获取失败], 请重开辅助XXXX";
const std::string Fixed = "[9:5]修复窗口过大错误";
std::string Changed(int w, int h) { return "[9:5]游戏窗口矩形变了: " + std::to_string(w) + ", " + std::to_string(h); }

struct GeometryWatchTest : testing::Test {
    sim::SimDesktop desktop;
    sim::DesktopScope scope{desktop};
    platform::WindowHandle splash = 0;

    void SetUp() override {
        ResetActivityLog();
        sim::SetLocalTime({2026, 12, 12, 6, 9, 5, 0});
        splash = desktop.AddWindow({0, "Splash", "辅助启动中...", {50, 50, 129, 145}});
        SplashWindow = splash;
        // Clearing the last size makes the first tick report the game's size as a change.
        LastGameSize.set({});
        GameWindow = 0;
        BrowserWindow = 0;
    }
    void TearDown() override {
        GameWindow = 0;
        BrowserWindow = 0;
        SplashWindow = 0;
        GameRect.set({});
        GameScreenRect.set({});
        LastGameSize.set({});
        ResetActivityLog();
    }
    IeBrowser Browser(Rect rect, Size game) {
        IeBrowser b = AddIeBrowser(desktop, rect, game);
        BrowserWindow = b.frame();
        GameWindow = b.plugin();
        return b;
    }
    Rect BrowserRect() const {
        Rect r;
        desktop.ScreenRect(BrowserWindow, r);
        return r;
    }
};

}  // namespace

TEST_F(GeometryWatchTest, TooLargeGameShrinksTheBrowserSoTheGameBecomes1440By840) {
    // The game is 1600×900, 160 wider and 60 taller than 1440×840. The browser shrinks by the same
    // amounts, from 1700×1000 to 1540×940, so the game becomes 1440×840.
    Browser({0, 0, 1700, 1000}, {1600, 900});
    GeometryWatchTick();
    EXPECT_EQ(BrowserRect(), (Rect{0, 0, 1540, 940}));
    EXPECT_EQ(BrowserScreenRect.get(), (Rect{0, 0, 1700, 1000})) << "measured before the shrink";
    // GameRect keeps the size measured before the shrink, and the tick also hides the splash
    // window.
    EXPECT_EQ(GameRect.get(), (Rect{1, 1, 1600, 900}));
    EXPECT_EQ(ActivityLogLines(), (std::vector<std::string>{Fixed, Changed(1600, 900)}));
    EXPECT_FALSE(desktop.Visible(splash));
}

TEST_F(GeometryWatchTest, AMinimisedBrowserIsNotResizedFromAnEmptyRectangle) {
    Browser({0, 0, 1700, 1000}, {1600, 900});
    // A minimised browser is left at its size, though the game's size change is still logged.
    desktop.SetMinimised(BrowserWindow, true);
    GeometryWatchTick();
    EXPECT_EQ(BrowserRect(), (Rect{0, 0, 1700, 1000}));
    EXPECT_EQ(ActivityLogLines(), (std::vector<std::string>{Changed(1600, 900)}));
}

TEST_F(GeometryWatchTest, WithoutAGameWindowTheTooSmallLineComesOnceAndNoSizeChange) {
    for (int tick = 0; tick < 5; ++tick) GeometryWatchTick();
    // With no game window the rectangle is empty at (1, 1). Five ticks log the too-small line only
    // once.
    EXPECT_EQ(GameRect.get(), (Rect{1, 1, 0, 0}));
    EXPECT_EQ(ActivityLogLines(), (std::vector<std::string>{TooSmall}));
}

TEST_F(GeometryWatchTest, SizeChangesAreLoggedOnceEach) {
    IeBrowser b = Browser({0, 0, 1300, 800}, {1000, 600});
    GeometryWatchTick();
    // The second tick sees no change and logs nothing.
    GeometryWatchTick();
    desktop.MoveWindow(b.plugin(), {0, 0, 1100, 650});
    GeometryWatchTick();
    desktop.MoveWindow(b.plugin(), {0, 0, 799, 650});
    // 799 wide logs the too-small line before the change line. The 1100×650 change logged no
    // warning.
    GeometryWatchTick();
    EXPECT_EQ(ActivityLogLines(),
              (std::vector<std::string>{Changed(1000, 600), Changed(1100, 650), TooSmall, Changed(799, 650)}));
    EXPECT_EQ(GameScreenRect.get().w, 799);
}

TEST_F(GeometryWatchTest, SetWindowGeometryKeepsWhatIsOmittedAndIgnoresNonWindows) {
    auto w = desktop.AddWindow({0, "Any", "", {10, 20, 300, 200}});
    // The return value is 1 when a window was moved. Arguments that are left out keep the window's
    // current position or size.
    EXPECT_EQ(SetWindowGeometry(w, 1920, 1), 1);
    Rect r;
    desktop.ScreenRect(w, r);
    EXPECT_EQ(r, (Rect{1920, 1, 300, 200}));
    EXPECT_EQ(SetWindowGeometry(w, std::nullopt, std::nullopt, 80, 60), 1);
    desktop.ScreenRect(w, r);
    EXPECT_EQ(r, (Rect{1920, 1, 80, 60}));
    // Handle 0 and a handle that is not a window both give 0.
    EXPECT_EQ(SetWindowGeometry(0, 1, 1), 0);
    EXPECT_EQ(SetWindowGeometry(0x123457, 1, 1), 0);
}
