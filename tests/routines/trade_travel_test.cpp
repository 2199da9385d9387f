// The way to the trade NPC: the world map travel with its count of unchanged position readings,
// and the scene map when the world map does not open.
#include <gtest/gtest.h>

#include "trade_fixture.h"

using sim::GameState;
using trade_fixture::TradeBot;

// The loading screen between maps hides the read-out for more than 8 readings, and after it the
// read-out blinks: readings of 0 must neither count as unchanged nor restart the count.
TEST(TradeTravel, UnreadablePositionsNeitherCountNorRestartTheCount) {
    TradeBot g;
    g.Change([](GameState& s) {
        sim::TradeDayDone(s, 5);
        s.worldMap.readoutBlinkMs = 900;
    });
    ASSERT_TRUE(g.RunTrade());
    EXPECT_EQ(g.log.count("到达皓月城"), 1);
    EXPECT_EQ(g.log.count("开始跑商"), 1);
    EXPECT_EQ(g.log.all().back(), "跑商已经完成");
    // Clicks on the city after the character had arrived: 8 readings or more.
    const auto arrived = g.EventsStartingWith("arrived in 皓月城");
    ASSERT_EQ(arrived.size(), 1u);
    const Point m = sim::WorldMapTitleCentre(g.State());
    const std::string cityClick = "click " + std::to_string(m.x + 185) + "," + std::to_string(m.y + 191);
    int clicksAfter = 0;
    for (const sim::GameEvent& e : g.EventsStartingWith("click "))
        clicksAfter += e.ms > arrived[0].ms && e.what == cityClick;
    EXPECT_GE(clicksAfter, 8);
}

TEST(TradeTravel, WorldMapThatDoesNotOpenLeavesTheSceneMapToGoOn) {
    for (bool sceneMapOpen : {true, false}) {
        SCOPED_TRACE(sceneMapOpen);
        TradeBot g;
        g.Change([&](GameState& s) {
            sim::TradeDayDone(s, 5);
            sim::InCity(s, sim::TradeCity, sceneMapOpen);
            s.worldMap.blocked = true;
        });
        ASSERT_TRUE(g.RunTrade());
        EXPECT_EQ(g.EventsStartingWith("world map blocked").size(), 2u);
        EXPECT_TRUE(g.EventsStartingWith("world travel").empty());
        EXPECT_EQ(g.log.count("到达皓月城"), 0);
        if (sceneMapOpen) {
            EXPECT_EQ(g.State().trade.doneToday, 6);
            EXPECT_EQ(g.log.all(), (std::vector<std::string>{"未发现跑商界面 前去寻路..", "开始跑商", "跑商已经完成"}));
        } else {
            EXPECT_EQ(g.log.all(), (std::vector<std::string>{"未发现跑商界面 前去寻路..", "未知错误 结束跑商"}));
        }
    }
}
