// A call that finds the trade NPC's greeting open ("今天跑商次数" shows, the character stands at
// him): with no run under way it talks to him and starts one; over a run under way (the dialog
// covers the run's ticket) it goes on with that run; on a day whose runs are done it talks in
// vain until the bound, as on arriving there, and closes the dialog it leaves.
#include <gtest/gtest.h>

#include "trade_fixture.h"

using sim::GameState;
using trade_fixture::TradeBot;
using Lines = std::vector<std::string>;

TEST(TradeGreeting, OpenGreetingStartsARunOnlyWhenNoneIsUnderWay) {
    const struct {
        const char* what;
        int done;
        bool underWay;
        Lines log;
    } cases[] = {
        {"no run under way", 4, false,
         {"开始跑商", "结束一次跑商", "未发现跑商界面 前去寻路..", "到达皓月城", "开始跑商", "跑商已经完成"}},
        {"a run under way", 4, true, {"结束一次跑商", "未发现跑商界面 前去寻路..", "到达皓月城", "开始跑商", "跑商已经完成"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TradeBot g;
        g.Change([&](GameState& s) {
            sim::TradeDayDone(s, c.done);
            if (c.underWay) sim::TradeUnderWay(s, 200000, "丝绸", 100);
            sim::AtTradeNpc(s);
        });
        ASSERT_TRUE(g.RunTrade());
        EXPECT_EQ(g.State().trade.doneToday, 6);
        EXPECT_EQ(g.log.all(), c.log);
        EXPECT_EQ(g.Events("trade talk"), c.underWay ? 1 : 2);  // at the NPC, and after the first run's travel
        EXPECT_EQ(g.EventsStartingWith("trade run started ").size(), c.underWay ? 1u : 2u);
        EXPECT_EQ(g.EventsStartingWith("trade handed in ").size(), 2u);
    }
}

TEST(TradeGreeting, DayDoneTalksUntilTheBoundThenClosesTheDialog) {
    TradeBot g;
    g.Change([](GameState& s) {
        sim::TradeDayDone(s, 6);
        sim::AtTradeNpc(s);
    });
    const int64_t start = platform::MonotonicMs();
    ASSERT_TRUE(g.RunTrade());
    EXPECT_LE(platform::MonotonicMs() - start, TradeStallMs + 2000);
    EXPECT_EQ(g.log.all(), Lines{"跑商长时间没有进展 结束跑商"});
    EXPECT_EQ(g.State().trade.doneToday, 6);
    EXPECT_TRUE(g.EventsStartingWith("trade run started ").empty());
    EXPECT_EQ(g.State().trade.dialog, sim::TradeDialog::Closed);
    EXPECT_TRUE(g.Happened("trade dialog closed"));
}
