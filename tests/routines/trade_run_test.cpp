// One trade run: the money target of each radio button (strictly greater ends the selling), the
// merchant ring with its "-" skips and the wrap from "洪老板" to "张老板", and the day's sixth
// run ending the call.
#include <gtest/gtest.h>

#include "trade_fixture.h"

using sim::GameState;
using trade_fixture::Limit120k;
using trade_fixture::Limit240k;
using trade_fixture::TradeBot;

namespace {

struct TargetCase {
    const char* name;
    std::vector<const char*> clicks;  // radio buttons clicked, in order
    int level;
    int64_t money;                    // on the ticket at the first merchant, nothing carried
    const char* handedInAt;
    int64_t handedInMoney;
};

struct TradeTarget : ::testing::TestWithParam<TargetCase> {};

}  // namespace

// The day's sixth run: the call ends after it with "跑商已经完成", whatever the money.
TEST_P(TradeTarget, SellingEndsOnlyAboveTheTargetOfTheRadioButtonShown) {
    const TargetCase& c = GetParam();
    TradeBot g;
    for (const char* radio : c.clicks) ClickControl(radio);
    g.Change([&](GameState& s) {
        s.level = c.level;
        sim::TradeDayDone(s, 5);
        sim::TradeUnderWay(s, c.money, "", 0);
        sim::AtMerchant(s, 0);
    });
    ASSERT_TRUE(g.RunTrade());
    const auto handedIn = g.EventsStartingWith("trade handed in ");
    ASSERT_EQ(handedIn.size(), 1u);
    EXPECT_EQ(handedIn[0].what, "trade handed in " + std::to_string(c.handedInMoney) + " run 6 at " + c.handedInAt);
    EXPECT_EQ(g.log.all(), (std::vector<std::string>{"跑商已经完成"}));
}

INSTANTIATE_TEST_SUITE_P(
    Trade, TradeTarget,
    ::testing::Values(
        // At the target the run buys at 张老板 and sells higher at 李老板.
        TargetCase{"At240000", {}, 60, 240000, "李老板", 240 * 1300},
        TargetCase{"Above240000", {}, 60, 240001, "张老板", 240001},
        TargetCase{"At120000", {Limit120k}, 50, 120000, "李老板", 120 * 1300},
        TargetCase{"Above120000", {Limit120k}, 50, 120001, "张老板", 120001},
        // The target follows the button shown, also when the other one was clicked before.
        TargetCase{"Back to 120000", {Limit240k, Limit120k}, 50, 120001, "张老板", 120001},
        TargetCase{"Back to 240000", {Limit120k, Limit240k}, 60, 240000, "李老板", 240 * 1300}),
    [](const ::testing::TestParamInfo<TargetCase>& info) {
        std::string name;
        for (char ch : std::string(info.param.name))
            if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
        return name;
    });

TEST(TradeRun, RingSkipsMerchantsShowingADashAndWrapsToTheFirst) {
    TradeBot g;
    // Carrying 药材 from the start: 张老板 to 林老板 do not buy it, 邹老板 neither; 洪老板 does.
    g.Change([](GameState& s) {
        sim::TradeDayDone(s, 5);
        sim::TradeUnderWay(s, 1000, "药材", 30);
    });
    ASSERT_TRUE(g.RunTrade());
    const std::vector<std::string> shops = g.ShopsOpened();
    const std::vector<std::string> ring = {"张老板", "李老板", "童老板", "林老板", "邹老板", "洪老板", "张老板", "李老板"};
    ASSERT_GE(shops.size(), ring.size());
    EXPECT_EQ(std::vector<std::string>(shops.begin(), shops.begin() + long(ring.size())), ring);
    for (size_t k = 0; k < 5; ++k) EXPECT_EQ(g.AtShop(k), std::vector<std::string>{}) << shops[k];  // neither sold nor bought
    EXPECT_EQ(g.AtShop(5), (std::vector<std::string>{"trade sold 药材 x30 at 洪老板 for 78000", "trade bought 皮毛 x43 at 洪老板"}));
    EXPECT_EQ(g.AtShop(6), (std::vector<std::string>{"trade sold 皮毛 x43 at 张老板 for 100620", "trade bought 丝绸 x102 at 张老板"}));
    EXPECT_EQ(g.State().trade.doneToday, 6);
    EXPECT_EQ(g.log.all().back(), "跑商已经完成");
}

TEST(TradeRun, RunUnderWayIsTakenUpWithoutTheNpcAndTheCallEndsAfterTheSixthRun) {
    TradeBot g;
    g.Change([](GameState& s) {
        sim::TradeDayDone(s, 4);
        sim::TradeUnderWay(s, 200000, "丝绸", 100);
        sim::AtMerchant(s, 3);
    });
    ASSERT_TRUE(g.RunTrade());
    const GameState s = g.State();
    EXPECT_EQ(s.trade.doneToday, 6);
    EXPECT_EQ(g.EventsStartingWith("trade run started ").size(), 1u);  // the sixth
    EXPECT_EQ(g.EventsStartingWith("trade handed in ").size(), 2u);
    // The first run: on from 张老板, who does not buy silk; 李老板 does.
    EXPECT_EQ(g.EventsStartingWith("trade handed in ")[0].what, "trade handed in 330000 run 5 at 李老板");
    EXPECT_EQ(g.log.all(), (std::vector<std::string>{"结束一次跑商", "未发现跑商界面 前去寻路..", "到达皓月城", "开始跑商",
                                                     "跑商已经完成"}));
}
