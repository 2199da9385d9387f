// Several copies of the program on one desktop, one per game browser: each follows its own game
// window. The copies are simulated processes of the desktop; the test plays them one at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/activity_log.h"
#include "engine/click_helpers.h"
#include "engine/game_globals.h"
#include "gamewindow/window_globals.h"
#include "gamewindow/window_search.h"
#include "platform/sim/virtual_clock.h"
#include "support/browser_windows.h"

using namespace testing_support;

namespace {

struct TwoBrowsers {
    std::vector<platform::WindowHandle> frames;
    std::vector<platform::WindowHandle> games;
};

TwoBrowsers AddTwoIe(sim::SimDesktop& desktop) {
    IeBrowser a = AddIeBrowser(desktop, {0, 0, 1200, 900}, {1000, 600});
    IeBrowser b = AddIeBrowser(desktop, {600, 100, 1200, 900}, {1000, 620});
    return {{a.frame(), b.frame()}, {a.plugin(), b.plugin()}};
}

TwoBrowsers AddTwoChrome(sim::SimDesktop& desktop) {
    // The second browser's first plug-in is an advertisement: its game is in the second wrapper.
    ChromeBrowser a = AddChromeBrowser(desktop, {0, 0, 1200, 900}, {{1000, 600}});
    ChromeBrowser b = AddChromeBrowser(desktop, {600, 100, 1200, 900}, {{300, 100}, {1000, 620}}, "账号二 - Tarnu游戏浏览器");
    return {{a.frame, b.frame}, {a.plugins[0], b.plugins[1]}};
}

struct CopiesTest : testing::Test {
    sim::SimDesktop desktop;
    sim::DesktopScope scope{desktop};

    void SetUp() override {
        ResetActivityLog();
        sim::SetLocalTime({2026, 12, 12, 6, 9, 5, 0});
        GameWindow = 0;
        BrowserWindow = 0;
        BrowserEdition = 0;
    }
    void TearDown() override {
        platform::SleepMs(10);  // lets a size-warning worker finish
        GameWindow = 0;
        BrowserWindow = 0;
        BrowserEdition = 0;
        ResetActivityLog();
    }

    // One discovery attempt as the given copy; what it found, 0 for nothing.
    platform::WindowHandle AttemptAs(uint64_t copy) {
        desktop.SetCurrentProcess(copy);
        GameWindow = 0;
        FindGameWindowOnce();
        platform::SleepMs(10);
        return GameWindow.load();
    }

    static int Count(const std::string& line) {
        const std::vector<std::string> lines = ActivityLogLines();
        return int(std::count_if(lines.begin(), lines.end(),
                                 [&](const std::string& l) { return l.find(line) != std::string::npos; }));
    }
};

}  // namespace

TEST_F(CopiesTest, EachCopyTakesItsOwnGameWindowAndAKilledCopyFreesItsWindow) {
    struct Edition {
        const char* name;
        int edition;
        TwoBrowsers (*add)(sim::SimDesktop&);
    };
    for (const Edition& e : {Edition{"IE", 0, AddTwoIe}, Edition{"Chrome", 1, AddTwoChrome}}) {
        SCOPED_TRACE(e.name);
        sim::SimDesktop fresh;
        sim::DesktopScope freshScope(fresh);
        ResetActivityLog();
        BrowserEdition = e.edition;
        const TwoBrowsers b = e.add(fresh);
        auto attempt = [&](uint64_t copy) {
            fresh.SetCurrentProcess(copy);
            GameWindow = 0;
            FindGameWindowOnce();
            platform::SleepMs(10);
            return GameWindow.load();
        };

        EXPECT_EQ(attempt(1), b.games[0]);
        EXPECT_EQ(BrowserWindow.load(), b.frames[0]);
        EXPECT_EQ(attempt(2), b.games[1]);
        EXPECT_EQ(BrowserWindow.load(), b.frames[1]) << "background mode moves this copy's browser only";
        EXPECT_EQ(attempt(1), b.games[0]) << "a copy searching again keeps its own window";

        // A third copy finds both taken: it says so once and keeps looking.
        EXPECT_EQ(attempt(3), 0u);
        EXPECT_EQ(attempt(3), 0u);
        EXPECT_EQ(Count(EveryGameWindowClaimedLine), 1);

        // Copy 1 is killed: the system frees its claim and copy 3 takes that window.
        fresh.EndProcess(1);
        EXPECT_EQ(attempt(3), b.games[0]);
        EXPECT_EQ(attempt(2), b.games[1]);
        EXPECT_EQ(fresh.ClaimOwner(GameWindowClaimName(b.games[0])), 3u);
    }
}

TEST_F(CopiesTest, NothingOfOneCopysInputReachesTheOtherCopysGame) {
    const TwoBrowsers b = AddTwoIe(desktop);
    ASSERT_EQ(AttemptAs(1), b.games[0]);
    const platform::WindowHandle firstCopysGame = GameWindow.load();
    ClickAt({200, 150}, 0, 0, 0);
    ASSERT_EQ(AttemptAs(2), b.games[1]);
    ClickAt({300, 250}, 0, 0, 0);
    platform::SleepMs(200);

    // Every message a game got came from its own copy's click.
    auto clicksAt = [&](platform::WindowHandle game, intptr_t at) {
        const auto messages = desktop.Messages(game);
        EXPECT_FALSE(messages.empty());
        for (const sim::PostedMessage& m : messages)
            if (m.message >= 0x200 && m.message <= 0x20E) {
                EXPECT_EQ(m.lParam, at) << std::hex << m.message;
            }
    };
    clicksAt(firstCopysGame, intptr_t(150 << 16 | 200));
    clicksAt(b.games[1], intptr_t(250 << 16 | 300));
    for (platform::WindowHandle frame : b.frames) EXPECT_TRUE(desktop.Messages(frame).empty());
}
