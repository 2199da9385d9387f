// A chain started when today's count is already at its limit: the panel is closed again, the
// limit line is the only line, and no turn is played.
#include <gtest/gtest.h>

#include "chain_fixture.h"
#include "routines/daily/quest_chains.h"

using routines_fixture::BotOnGame;
using sim::GameState;

namespace {

struct AtLimit {
    const char* key;
    int limit;
    void (*routine)();
    const char* line;
};

// The guild chain has no panel step and no limit line.
const AtLimit Chains[] = {
    {"珍", 20, DailyTreasure, "刷完20次每日珍品"},   {"屠", 20, DailyDemonHunt, "刷完20次每日屠魔"},
    {"修", 10, DailyStudy, "刷完10次每日进修"},      {"日", 20, DailyLoop, "刷完20次每日循环 "},
    {"周", 100, WeeklyLoop, "已经刷完100次每周循环"}, {"悬", 20, DailyBounty, "刷完20次每日悬赏"},
};

}  // namespace

TEST(ChainAtItsLimit, ClosesThePanelAndLogsOnlyItsLimitLine) {
    for (const AtLimit& c : Chains) {
        SCOPED_TRACE(c.key);
        BotOnGame g;
        g.Change([&](GameState& s) { sim::SetDailyDone(s, c.key, c.limit); });
        ASSERT_TRUE(g.Run(c.routine, 60'000));
        const GameState s = g.State();
        EXPECT_FALSE(s.panelOpen);
        EXPECT_TRUE(g.Happened("activity panel closed"));
        EXPECT_TRUE(s.tracker.empty());
        EXPECT_EQ(g.log.all(), std::vector<std::string>{c.line});
        EXPECT_EQ(g.Events("click 982,276"), 8);  // only the start's tracker search
    }
}

TEST(ChainAtItsLimit, OneBelowTheLimitPlaysTheLastRing) {
    BotOnGame g;
    g.Change([](GameState& s) { sim::SetDailyDone(s, "修", 9); });
    ASSERT_TRUE(g.Run(DailyStudy, 600'000));
    EXPECT_EQ(g.Events("handed in 每日进修 ring 10"), 1);
    EXPECT_EQ(g.Events("handed in ", true), 1);
    EXPECT_EQ(g.log.count("刷完10次每日进修"), 0);
    EXPECT_EQ(g.log.withoutTrackerLines().back(), "每日进修执行完了");
}
