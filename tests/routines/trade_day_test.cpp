// Whole days of trade runs: six runs from a fresh day, and the same with clicks lost.
#include <gtest/gtest.h>

#include "trade_fixture.h"

using sim::GameState;
using trade_fixture::TradeBot;

namespace {

void ExpectWholeDay(TradeBot& g) {
    const GameState s = g.State();
    EXPECT_EQ(s.trade.doneToday, 6);
    EXPECT_FALSE(s.trade.underWay);
    EXPECT_EQ(g.EventsStartingWith("trade handed in ").size(), 6u);
    EXPECT_EQ(g.log.count("结束一次跑商"), 5);
    EXPECT_EQ(g.log.all().back(), "跑商已经完成");
}

}  // namespace

TEST(TradeDay, AFreshDayMakesSixRunsFromOutsideTheCity) {
    TradeBot g;
    ASSERT_TRUE(g.RunTrade());
    ExpectWholeDay(g);
    EXPECT_EQ(g.EventsStartingWith("trade run started ").size(), 6u);
    EXPECT_EQ(g.EventsStartingWith("world travel to 皓月城").size(), 1u);  // later runs start in the city
    EXPECT_EQ(g.log.count("未发现跑商界面 前去寻路.."), 6);
    EXPECT_EQ(g.log.count("到达皓月城"), 6);
    EXPECT_EQ(g.log.count("开始跑商"), 6);
    EXPECT_EQ(g.EventsStartingWith("scene map closed").size(), 6u);  // by every run once it has started
    EXPECT_FALSE(g.State().worldMap.sceneMapOpen);
    // Every run passes 240000 before it is handed in.
    for (const sim::GameEvent& e : g.EventsStartingWith("trade handed in "))
        EXPECT_GT(std::stoll(e.what.substr(16)), 240000) << e.what;
}

TEST(TradeDay, AWholeDayWithFivePercentOfClicksLost) {
    TradeBot g;
    g.Change([](GameState& s) { s.faults.lostClickPercent = 5; });
    ASSERT_TRUE(g.RunTrade(2 * 3'600'000));
    EXPECT_GT(g.EventsStartingWith("lost click").size(), 20u);
    ExpectWholeDay(g);
}
