// A merchant's shop left open between routines: its layout is the game's own, so it is closed only
// by a close box the sweep has found, wherever that lies along its top edge, and never by a click
// at a place where the close box might be: there may be the sell button, and a sale there spends
// the run's goods.
#include <gtest/gtest.h>

#include <ostream>

#include "chain_fixture.h"
#include "run/stray_windows.h"
#include "sim/trade.h"

using routines_fixture::BotOnGame;
using sim::GameState;

namespace {

constexpr const char* LeftOpenLine = "未发现货铺关闭按钮 货铺界面未关闭";

struct ShopLayout {
    const char* what;
    sim::ShopKnobs knobs;
    bool closable;  // its close box shows its "X"
};
void PrintTo(const ShopLayout& layout, std::ostream* out) { *out << layout.what; }

constexpr sim::ShopKnobs At(int closeX, bool marked = true, Point sellAt = {440, 200}) { return {closeX, marked, sellAt}; }
constexpr Point SellTopRight{470, 4};

const ShopLayout Layouts[] = {
    {"close box at the top right corner", At(512), true},
    {"close box at the top left corner", At(6), true},
    {"close box in the middle of the top edge", At(260), true},
    {"sell button at the top right corner, close box at the top left", At(6, true, SellTopRight), true},
    {"close box without its X", At(512, false), false},
    {"close box without its X, sell button at the top right corner", At(200, false, SellTopRight), false},
};

}  // namespace

class StrayShop : public ::testing::TestWithParam<ShopLayout> {};

// Three sweeps, as the dispatcher makes between routines (each routine logging its own lines); the
// first close click is lost. Whatever the sweep does, the shop sells and buys nothing.
TEST_P(StrayShop, IsClosedOnlyByItsOwnCloseBox) {
    const ShopLayout& layout = GetParam();
    BotOnGame g;
    g.Change([&](GameState& s) {
        sim::TradeUnderWay(s, 60000, "丝绸", 10);
        sim::AtMerchant(s, 1);  // he buys silk
        s.trade.shopKnobs = layout.knobs;
        s.faults.lostClicks = 1;
    });
    ASSERT_TRUE(g.Run([] {
        StrayWindowNotes notes;
        for (int sweep = 0; sweep < 3; ++sweep) {
            CloseStrayWindows(notes);
            AppendLog("下一个任务");  // stands for the lines of the routine between two sweeps
        }
    }, 120'000));

    const GameState s = g.State();
    for (const char* deal : {"trade sold", "trade bought", "trade sell refused", "trade buy refused", "trade handed in"})
        EXPECT_EQ(g.Events(deal, true), 0) << layout.what << ": " << deal;
    EXPECT_EQ(s.trade.money, 60000) << layout.what;
    EXPECT_EQ(s.trade.units, 10) << layout.what;
    if (layout.closable) {
        EXPECT_EQ(s.trade.shop, -1) << layout.what;
        EXPECT_EQ(g.Events("trade shop closed"), 1) << layout.what;
        EXPECT_EQ(g.log.count(LeftOpenLine), 0) << layout.what;
    } else {
        EXPECT_EQ(s.trade.shop, 1) << layout.what;
        EXPECT_EQ(g.Events("click ", true), 0) << layout.what;
        EXPECT_EQ(g.log.count(LeftOpenLine), 1) << layout.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, StrayShop, ::testing::ValuesIn(Layouts),
                         [](const ::testing::TestParamInfo<ShopLayout>& info) { return std::to_string(info.index); });

// Once the shop has gone and is left open again later, that is said again.
TEST(StrayShopLine, IsSaidAgainForAShopLeftOpenAnew) {
    BotOnGame g;
    auto openShop = [](GameState& s) {
        sim::TradeUnderWay(s, 60000, "丝绸", 10);
        sim::AtMerchant(s, 1);
        s.trade.shopKnobs = At(512, false);
    };
    StrayWindowNotes notes;
    auto sweep = [&notes] {
        CloseStrayWindows(notes);
        AppendLog("下一个任务");
    };
    g.Change(openShop);
    ASSERT_TRUE(g.Run(sweep, 60'000));
    g.Change([](GameState& s) { s.trade.shop = -1; });
    ASSERT_TRUE(g.Run(sweep, 60'000));
    g.Change(openShop);
    ASSERT_TRUE(g.Run(sweep, 60'000));
    EXPECT_EQ(g.log.count(LeftOpenLine), 2);
}
