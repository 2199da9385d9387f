/*
 * Tests how the game window is found: the matching rules of FindChildWindow, the size limits of
 * FindGameWindowOnce for edition 0 (IE-style chain) and edition 1 (wrapper windows under a titled
 * frame), the background search that animates the control window's title, and the button that
 * starts searches again. The fixture adds the control window whose title is animated. Attempt runs
 * one search and then waits so that the size-warning worker can log its line. FoundLines builds
 * the lines expected after a successful find.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/activity_log.h"
#include "engine/game_globals.h"
#include "gamewindow/window_globals.h"
#include "gamewindow/window_search.h"
#include "platform/sim/virtual_clock.h"
#include "support/browser_windows.h"

using namespace testing_support;

namespace {

const std::string ControlTitle = "[Velmora]QuilletV2.2 bate版-Win7";
const std::string SizeWarning = "警告：     您游戏的尺寸不符合挂机要求，请关闭游戏左边的文字栏重新激活辅助";

struct WindowSearchTest : testing::Test {
    sim::SimDesktop desktop;
    sim::DesktopScope scope{desktop};

    void SetUp() override {
        ResetActivityLog();
        sim::SetLocalTime({2026, 12, 12, 6, 9, 5, 0});
        ControlWindow = desktop.AddWindow({0, "QuilletControl", ControlTitle, {100, 100, 555, 389}});
        GameWindow = 0;
        GameScreenRect.set({});
        BrowserEdition = 0;
    }
    void TearDown() override {
        platform::SleepMs(10);  // lets a size-warning worker finish
        GameWindow = 0;
        ControlWindow = 0;
        BrowserEdition = 0;
        ResetActivityLog();
    }

    // An attempt, then the time for the size warning worker to run.
    bool Attempt() {
        // The warning is written by a separate worker, so 10 ms of waiting lets its line land
        // before the log is checked.
        bool found = FindGameWindowOnce();
        platform::SleepMs(10);
        return found;
    }

    std::vector<std::string> FoundLines(int w, int h, bool warned) {
        // The width line comes first, then the height line, then the warning only when one is
        // expected.
        std::vector<std::string> lines = {"[9:5]游戏窗口宽为：" + std::to_string(w), "[9:5]游戏窗口高为：" + std::to_string(h)};
        if (warned) lines.push_back(SizeWarning);
        return lines;
    }
};

}  // namespace

TEST_F(WindowSearchTest, FindChildWindowLooksAtDirectChildrenOnly) {
    auto a = desktop.AddWindow({0, "Alpha", "Velmora - Tarnu游戏浏览器", {0, 0, 10, 10}});
    auto b = desktop.AddWindow({0, "Beta", "exact", {0, 0, 10, 10}});
    auto a2 = desktop.AddWindow({0, "Alpha", "second", {0, 0, 10, 10}});
    auto child = desktop.AddWindow({a, "Child", "", {0, 0, 5, 5}});
    desktop.AddWindow({child, "Grandchild", "", {0, 0, 5, 5}});

    struct Case {
        platform::WindowHandle parent, after;
        std::string className, title;
        bool contains;
        platform::WindowHandle expected;
    };
    const Case cases[] = {
        {0, 0, "Alpha", "", false, a},
        {0, a, "Alpha", "", false, a2},                      // starts after the given sibling
        {0, a2, "Alpha", "", false, 0},
        {0, 0, "", "- tarnu游戏浏览器", true, a},            // any class, letter case ignored
        {0, 0, "", "- tarnu游戏浏览器", false, 0},           // without contains: exact only
        {0, 0, "", "exact", false, b},
        {0, 0, "", "exact", true, b},
        {0, 0, "Alph", "", false, 0},                        // class names compare exactly
        {a, 0, "Child", "", false, child},
        {a, 0, "Grandchild", "", false, 0},                  // never descends
        {0, 0, "Child", "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className + " / " + c.title);
        EXPECT_EQ(FindChildWindow(c.parent, c.after, c.className, c.title, c.contains), c.expected);
    }
    // A null handle or one that is not a window gives an empty rectangle.
    EXPECT_EQ(WindowScreenRect(0), (Rect{}));
    EXPECT_EQ(WindowScreenRect(0x999999), (Rect{}));
}

TEST_F(WindowSearchTest, IeEditionAcceptsOnlyGameWindowsOfAtLeast900By400) {
    struct Case {
        Size game;
        bool found;
        bool warned;
    };
    const Case cases[] = {
        {{1000, 600}, true, false}, {{899, 600}, false, false}, {{900, 400}, true, true},
        {{900, 399}, false, false}, {{950, 700}, true, true},   {{951, 700}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.game.w << " x " << c.game.h);
        ResetActivityLog();
        GameWindow = 0;
        IeBrowser browser = AddIeBrowser(desktop, {0, 0, 1200, 900}, c.game);
        EXPECT_EQ(Attempt(), c.found);
        EXPECT_EQ(GameWindow.load(), c.found ? browser.plugin() : 0);
        Rect screen;
        desktop.ScreenRect(browser.plugin(), screen);
        // The game's screen rectangle is stored even when the window is rejected.
        EXPECT_EQ(GameScreenRect.get(), screen) << "measured either way";
        EXPECT_EQ(ActivityLogLines(), c.found ? FoundLines(c.game.w, c.game.h, c.warned) : std::vector<std::string>{});
        // Destroying the frame leaves the next case's browser as the only one on the desktop.
        desktop.DestroyWindow(browser.frame());
    }
}

// The geometry watch may zero GameScreenRect at any moment (its window handle is still 0 while
// the search finds the game): the found lines and the size warning tell the size just measured.
TEST_F(WindowSearchTest, FoundLinesAndWarningUseTheSizeJustMeasured) {
    struct Case {
        Size game;
        bool warned;
    };
    for (const Case& c : {Case{{1000, 600}, false}, Case{{940, 500}, true}}) {
        SCOPED_TRACE(c.game.w);
        ResetActivityLog();
        GameWindow = 0;
        IeBrowser browser = AddIeBrowser(desktop, {0, 0, 1200, 900}, c.game);
        // The listener zeroes GameScreenRect as soon as the width line is logged. The height line
        // and the warning must still show the real size, so they cannot be read back from the
        // global.
        SetActivityLogListener([](LogChange, const std::string& line) {
            if (line.find("游戏窗口宽为") != std::string::npos) GameScreenRect.set({});  // a geometry tick
        });
        EXPECT_TRUE(Attempt());
        EXPECT_EQ(ActivityLogLines(), FoundLines(c.game.w, c.game.h, c.warned));
        SetActivityLogListener(nullptr);
        desktop.DestroyWindow(browser.frame());
    }
}

TEST_F(WindowSearchTest, AMissingLinkAnywhereInTheChainFindsNothing) {
    // Plug-in windows of the right class lying about at the top level must not be taken instead.
    desktop.AddWindow({0, "MacromediaFlashPlayerActiveX", "", {0, 0, 1000, 600}});
    desktop.AddWindow({0, "NativeWindowClass", "", {0, 0, 1000, 600}});
    // Index 0 is skipped, so each case leaves out one inner link of the chain.
    for (int missing = 1; missing < int(IeChainClasses().size()); ++missing) {
        SCOPED_TRACE(IeChainClasses()[size_t(missing)]);
        IeBrowser browser = AddIeBrowser(desktop, {0, 0, 1200, 900}, {1000, 600}, missing);
        EXPECT_FALSE(Attempt());
        EXPECT_EQ(GameWindow.load(), 0u);
        desktop.DestroyWindow(browser.frame());
    }
    BrowserEdition = 1;
    // A browser frame with no plug-ins finds nothing and logs nothing.
    ChromeBrowser chrome = AddChromeBrowser(desktop, {0, 0, 1200, 900}, {});
    EXPECT_FALSE(Attempt());
    EXPECT_TRUE(ActivityLogLines().empty());
}

TEST_F(WindowSearchTest, ChromeEditionTriesTheFirstTwoWrappers) {
    struct Case {
        const char* name;
        std::vector<Size> plugins;
        int expectedPlugin;  // -1: none
    };
    // The cases show that only the first two wrappers are tried, that a second wrapper 899 wide is
    // rejected, and that a game in the first wrapper wins over a larger one after it.
    const Case cases[] = {
        {"game alone", {{1000, 600}}, 0},
        {"advertisement first", {{300, 250}, {1000, 600}}, 1},
        {"899 wide in the second wrapper", {{300, 250}, {899, 600}}, -1},
        {"game in the third wrapper", {{300, 250}, {300, 250}, {1000, 600}}, -1},
        {"game first, another after", {{1000, 600}, {1200, 700}}, 0},
    };
    BrowserEdition = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWindow = 0;
        ChromeBrowser browser = AddChromeBrowser(desktop, {0, 0, 1400, 1000}, c.plugins);
        EXPECT_EQ(Attempt(), c.expectedPlugin >= 0);
        EXPECT_EQ(GameWindow.load(), c.expectedPlugin >= 0 ? browser.plugins[size_t(c.expectedPlugin)] : 0);
        desktop.DestroyWindow(browser.frame);
    }
}

TEST_F(WindowSearchTest, ChromeFrameIsFoundByTitleOfAnyClassAndLetterCase) {
    BrowserEdition = 1;
    AddChromeBrowser(desktop, {0, 0, 1400, 1000}, {{1000, 600}}, "Velmora - TARNU游戏浏览器");
    EXPECT_TRUE(Attempt());

    GameWindow = 0;
    // The control window is the first top-level window, so it goes first. The loop then removes
    // the rest, so the old browser cannot be found again.
    desktop.DestroyWindow(desktop.FirstChild(0));  // the control window
    for (auto w = desktop.FirstChild(0); w; w = desktop.FirstChild(0)) desktop.DestroyWindow(w);
    AddChromeBrowser(desktop, {0, 0, 1400, 1000}, {{1000, 600}}, "Velmora Tarnu游戏浏览器");  // no " - "
    EXPECT_FALSE(Attempt());
}

TEST_F(WindowSearchTest, SearchAnimatesTheTitleUntilFoundThenRestoresItWithItsSuffix) {
    // Leaving out link 6 keeps the game plug-in absent, so the search keeps running.
    IeBrowser browser = AddIeBrowser(desktop, {0, 0, 1200, 900}, {1000, 600}, 6);  // page not at the game yet
    const int64_t start = platform::MonotonicMs();
    platform::Thread search = StartGameWindowSearch();

    struct Sample {
        int atMs;
        int marks;
    };
    // The samples fit one mark added every 200 ms and wrapping to none after seven, with the title
    // unchanged before the first step. For example, at 1700 ms, 8 steps mod 8 gives 0 marks, and
    // at 3500 ms, 17 mod 8 gives 1.
    for (Sample s : {Sample{100, -1}, {300, 1}, {500, 2}, {1500, 7}, {1700, 0}, {1900, 1}, {3500, 1}, {5100, 1}}) {
        platform::SleepMs(int(start + s.atMs - platform::MonotonicMs()));
        const std::string expected = s.marks < 0 ? ControlTitle : ControlTitle + "-正在寻找游戏" + std::string(size_t(s.marks), '>');
        EXPECT_EQ(desktop.Title(ControlWindow), expected) << "at " << s.atMs << " ms";
    }
    EXPECT_EQ(GameWindow.load(), 0u);
    EXPECT_FALSE(search.Finished());

    // Adding the plug-in under the last link completes the chain. Within 450 ms the search finds
    // it, ends and restores the plain title.
    desktop.AddWindow({browser.chain.back(), "MacromediaFlashPlayerActiveX", "", {0, 0, 1000, 600}});
    platform::SleepMs(450);
    EXPECT_NE(GameWindow.load(), 0u);
    EXPECT_TRUE(search.Finished());
    EXPECT_EQ(desktop.Title(ControlWindow), ControlTitle);
    search.Join();
}

TEST_F(WindowSearchTest, FindAgainTwiceRunsTwoSearchesThatBothEndWithOneReminder) {
    IeBrowser browser = AddIeBrowser(desktop, {0, 0, 1200, 900}, {1000, 600}, 6);
    platform::Thread first = 按钮_重新获取游戏窗口_Click();
    platform::SleepMs(450);  // the first search is animating the title by now
    // The second search starts while the first has marks in the title. If it saved that animated
    // title it would restore it at the end, which the final check catches.
    platform::Thread second = 按钮_重新获取游戏窗口_Click();
    platform::SleepMs(1000);
    EXPECT_FALSE(first.Finished());
    EXPECT_FALSE(second.Finished());

    desktop.AddWindow({browser.chain.back(), "MacromediaFlashPlayerActiveX", "", {0, 0, 1000, 600}});
    first.Join();
    second.Join();
    EXPECT_NE(GameWindow.load(), 0u);
    EXPECT_EQ(desktop.Title(ControlWindow), ControlTitle) << "the second search must not restore an animated title";
    const std::string reminder = "[9:5]Tarnu游戏浏览器提示您：请进入游戏使用辅助功能，不要重复获取游戏窗口哦！";
    std::vector<std::string> lines = ActivityLogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], reminder);
    // Two searches finish, yet the reminder is logged only once and before any other line.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), reminder), 1);
}
