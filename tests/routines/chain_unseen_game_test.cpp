// A chain that cannot see the game (its window lost, the game hung) says so and never claims the
// chain done: neither the limit line of a panel it could not read nor the lost line of a tracker it
// could not see.
#include <gtest/gtest.h>

#include "chain_fixture.h"
#include "gamewindow/geometry_watch.h"
#include "routines/daily/quest_chains.h"

using routines_fixture::BotOnGame;
using sim::GameState;

namespace {

constexpr int64_t Minute = 60'000;

struct Chain {
    const char* key;
    void (*routine)();
    const char* limitLine;
    const char* lostLine;
    const char* panelEntry;  // "" for the guild, which has no panel step
};

const Chain Chains[] = {
    {"珍", DailyTreasure, "刷完20次每日珍品", "珍品已经跑完 嘿嘿!", "每日珍品"},
    {"日", DailyLoop, "刷完20次每日循环 ", "每日循环执行完了", "每日循环"},
    {"公", DailyGuild, "", "每日公会执行完了", ""},
    {"周", WeeklyLoop, "已经刷完100次每周循环", "周环已经跑完 哈哈", "每周循环"},
    {"悬", DailyBounty, "刷完20次每日悬赏", "每日悬赏执行完了", "每日悬赏"},
};

void ExpectNoDoneClaim(BotOnGame& g, const Chain& c) {
    if (*c.limitLine) {
        EXPECT_EQ(g.log.count(c.limitLine), 0);
    }
    EXPECT_EQ(g.log.count(c.lostLine), 0);
    EXPECT_EQ(g.log.count("未在任务栏找到任务"), 0);
}

// The ways the game window is lost to the bot before a chain starts.
struct LostWindow {
    const char* how;
    void (*lose)(BotOnGame& g);
};

const LostWindow LostWindows[] = {
    {"closed", [](BotOnGame& g) { sim::CloseGameWindow(g.browser); }},
    {"minimised", [](BotOnGame& g) { g.desktop.SetMinimised(g.window(), true); }},
    {"squeezed to nothing", [](BotOnGame& g) { g.desktop.MoveWindow(g.window(), {0, 0, 0, 0}); }},
    {"never found", [](BotOnGame&) { GameWindow = 0; }},
};

}  // namespace

TEST(ChainWithoutTheGame, ALostWindowBeforeTheStartIsToldAsSuch) {
    for (const LostWindow& lost : LostWindows) {
        for (const Chain& c : Chains) {
            SCOPED_TRACE(std::string(lost.how) + " " + c.key);
            BotOnGame g;
            if (*c.panelEntry == 0) g.Change([](GameState& s) { sim::TrackQuest(s, "公", "每日公会", 1, 10, sim::QuestStage::ToGiver); });
            lost.lose(g);
            ASSERT_TRUE(g.Run(c.routine, 10 * Minute));
            ExpectNoDoneClaim(g, c);
            EXPECT_EQ(g.log.withoutTrackerLines(), std::vector<std::string>{GameWindowLostLine});
        }
    }
}

TEST(ChainWithoutTheGame, AWindowLostInTheMiddleOfTheChainEndsItWithoutClaimingItDone) {
    BotOnGame g;
    g.Change([](GameState& s) { sim::DailyLoopAccepted(s, 3, 20, 2); });
    bool closed = false;
    ASSERT_TRUE(g.Run(DailyLoop, 20 * Minute, [&] {
        if (!closed && g.Events("handed in 每日循环 ring 4") == 1) {
            sim::CloseGameWindow(g.browser);
            closed = true;
        }
        return false;
    }));
    ASSERT_TRUE(closed);
    ExpectNoDoneClaim(g, Chains[1]);
    EXPECT_EQ(g.log.withoutTrackerLines().back(), GameWindowLostLine);
    // The quest is still the game's: the next pass picks it up.
    EXPECT_EQ(g.State().tracker.size(), 1u);
}

TEST(ChainWithoutTheGame, AHungGameWhosePanelNeverOpensSkipsTheChain) {
    for (const Chain& c : Chains) {
        if (*c.panelEntry == 0) continue;
        SCOPED_TRACE(c.key);
        BotOnGame g;
        g.Change([](GameState& s) { s.faults.frozenUntilMs = platform::MonotonicMs() + 30 * Minute; });
        ASSERT_TRUE(g.Run(c.routine, 10 * Minute));
        ExpectNoDoneClaim(g, c);
        EXPECT_EQ(g.log.withoutTrackerLines(), std::vector<std::string>{std::string("活跃度界面没有打开 跳过") + c.panelEntry});
        EXPECT_TRUE(g.State().tracker.empty());
    }
}
