// The world map, the scene map and the trade as the bot's engine sees them: captions where its
// offsets expect them, travel that shows in the position read-out, the NPC's dialog pages, the
// ticket's money around its slash, the shops with their "-", and the day's count.
#include <gtest/gtest.h>

#include "engine/click_helpers.h"
#include "engine/engine.h"
#include "game_fixture.h"
#include "sim/scenarios.h"
#include "sim/trade.h"
#include "sim/world_map.h"

using sim::GameState;

namespace {

const Rect Whole{};
const Rect TopHalf{2, 2, 998, 300};
const Rect BottomHalf{2, 300, 998, 300};
const Rect RightHalf{500, 2, 500, 598};
const Rect LeftHalf{2, 2, 500, 598};
const Rect BottomRightQuarter{500, 300, 500, 300};
const Rect TopLeftQuarter{2, 2, 500, 300};

struct TradeGame : GameOnDesktop {
    TradeGame() {
        GameWindow = window();
        GameRect.set({0, 0, 1000, 600});
        PrepareTemplates();
    }
    ~TradeGame() {
        GameWindow = 0;
        GameRect.set({});
    }
    int PositionCode() { return ReadNumber({1000 - 150, 130, 40, 25}, 4) * 1000 + ReadNumber({1000 - 103, 130, 40, 25}, 4); }
    bool Shows(Rect area, const std::string& text, Point& at) { return FindText(area, text, false, at); }
    bool Shows(Rect area, const std::string& text) {
        Point at;
        return FindText(area, text, false, at);
    }
    // The ticket's money, read the way the routine reads it.
    int TicketMoney() {
        Point t, d;
        if (!Shows(BottomRightQuarter, "跑商商票", t)) return -1;
        if (!Shows({t.x + 25, t.y - 14, 150, 30}, "/", d)) return -2;
        return ReadNumber({d.x - 70, d.y - 14, 68, 30}, 8);
    }
    void WalkUntilStill() { platform::SleepMs(10000); }
};

}  // namespace

TEST(TradeGameMaps, WorldMapTravelShowsInTheReadOutAndEndsOnTheSceneMap) {
    TradeGame g;
    const int start = g.PositionCode();
    EXPECT_EQ(start, 120085);
    EXPECT_FALSE(g.Shows(TopHalf, "世界地图"));
    g.Key(0x4D);
    Point m;
    ASSERT_TRUE(g.Shows(TopHalf, "世界地图", m));
    ClickAt(m, 100, 0, 0);  // the title takes the click and does nothing
    ClickAt(m, 100, 184, 190);
    EXPECT_TRUE(g.Happened("world travel to 皓月城"));
    // On the way the read-out moves; while the maps change it shows nothing.
    platform::SleepMs(1500);
    const int onTheWay = g.PositionCode();
    EXPECT_NE(onTheWay, start);
    EXPECT_NE(onTheWay, 0);
    ClickAt(m, 100, 184, 190);  // clicking on keeps the travel going
    platform::SleepMs(sim::ToMapEdgeMs);
    EXPECT_EQ(g.State().worldMap.travel, sim::WorldTravel::Loading);
    EXPECT_EQ(g.PositionCode(), 0);
    ClickAt(m, 100, 184, 190);  // the loading screen takes no clicks
    platform::SleepMs(sim::LoadingMs + sim::IntoCityMs);
    const GameState s = g.State();
    EXPECT_EQ(s.worldMap.city, sim::TradeCity);
    EXPECT_FALSE(s.worldMap.open);
    EXPECT_TRUE(s.worldMap.sceneMapOpen);
    EXPECT_EQ(g.PositionCode(), 212286);  // the scene map leaves the read-out free
    Point scene;
    ASSERT_TRUE(g.Shows(TopHalf, "场景地图", scene));
    EXPECT_FALSE(g.Shows(TopHalf, "世界地图"));
    // Clicks where the city was on the world map land on the scene map and do nothing.
    ClickAt(m, 100, 184, 190);
    EXPECT_EQ(g.State().position.x, 212);
    // In the city already: the city on the world map opens its scene map at once.
    ClickAt(scene, 100, 653, -26);
    EXPECT_FALSE(g.State().worldMap.sceneMapOpen);
    g.Key(0x4D);
    ClickAt(m, 100, 184, 190);
    EXPECT_TRUE(g.State().worldMap.sceneMapOpen);
    EXPECT_EQ(g.State().worldMap.travel, sim::WorldTravel::None);
    EXPECT_EQ(g.PositionCode(), 212286);
}

TEST(TradeGameMaps, BlockedWorldMapAndBlinkingReadOut) {
    TradeGame g;
    g.Change([](GameState& s) {
        s.worldMap.blocked = true;
        s.worldMap.readoutBlinkMs = 600;
    });
    g.Key(0x4D);
    EXPECT_FALSE(g.Shows(TopHalf, "世界地图"));
    EXPECT_TRUE(g.Happened("world map blocked"));
    std::vector<int> codes;
    for (int k = 0; k < 4; ++k) {
        codes.push_back(g.PositionCode());
        platform::SleepMs(600);
    }
    EXPECT_EQ(codes[0] == 0, codes[1] != 0);
    EXPECT_EQ(codes[0], codes[2]);
    EXPECT_EQ(codes[1], codes[3]);
    EXPECT_EQ(codes[0] + codes[1], 120085);
}

TEST(TradeGameNpc, SceneMapWalksToTheNpcWhoseDialogLeadsToTheStart) {
    TradeGame g;
    g.Change([](GameState& s) {
        sim::InCity(s, sim::TradeCity, true);
        sim::TradeDayDone(s, 2);
    });
    Point s;
    ASSERT_TRUE(g.Shows(TopHalf, "场景地图", s));
    DoubleClickAt(s, 100, 0, 0);
    for (int k = 0; k < 3; ++k) ClickAt(s, 200, 619, 362);
    EXPECT_TRUE(g.Happened("walk to 商会掌柜"));
    EXPECT_EQ(g.State().trade.dialog, sim::TradeDialog::Closed);
    g.WalkUntilStill();
    EXPECT_EQ(g.State().trade.dialog, sim::TradeDialog::Greeting);
    ClickAt(s, 200, 619, 362);  // standing there: no new greeting
    EXPECT_TRUE(g.Shows(Whole, "今天跑商次数"));
    EXPECT_TRUE(g.Shows(Whole, "2/6"));
    // The option, not the count line, is the "跑商" in the right half.
    Point talk;
    ASSERT_TRUE(g.Shows(RightHalf, "跑商", talk));
    DoubleClickAt(talk, 100, 0, 0);
    EXPECT_EQ(g.State().trade.dialog, sim::TradeDialog::StartPage);
    EXPECT_FALSE(g.Shows(RightHalf, "跑商"));
    Point start;
    ASSERT_TRUE(FindTextOnBrightPixels(Whole, "开始跑商", false, start));
    DoubleClickAt(start, 100, 0, 0);
    const GameState after = g.State();
    EXPECT_TRUE(after.trade.underWay);
    EXPECT_EQ(after.trade.money, sim::TradeStartMoney);
    EXPECT_TRUE(g.Happened("trade run started 3"));
    EXPECT_TRUE(g.Shows(Whole, "跑商次数"));
    Point count;
    EXPECT_TRUE(FindBoldText(TopLeftQuarter, "3/6", false, count));
    ASSERT_TRUE(g.Shows(TopHalf, "场景地图", s));  // the day's count leaves the title free
    ClickAt(s, 100, 653, -26);
    EXPECT_FALSE(g.State().worldMap.sceneMapOpen);
}

TEST(TradeGameNpc, NoStartOnceTheDayIsFull) {
    TradeGame g;
    g.Change([](GameState& s) {
        sim::TradeDayDone(s, 6);
        sim::AtTradeNpc(s);
    });
    Point talk;
    ASSERT_TRUE(g.Shows(RightHalf, "跑商", talk));
    DoubleClickAt(talk, 100, 0, 0);
    Point start;
    EXPECT_FALSE(FindTextOnBrightPixels(Whole, "开始跑商", false, start));
}

// The NPC's dialog is a talk: a quest's walk from the tracker takes the character away and ends
// it. Left open, it lay over the guild steward's accept line and the world map's cities all day.
TEST(TradeGameNpc, DialogEndsWhenAQuestWalkLeavesTheNpc) {
    TradeGame g;
    g.Change([](GameState& s) {
        sim::TradeDayDone(s, 6);
        sim::AtTradeNpc(s);
        sim::TrackQuest(s, "公", "每日公会", 1, 10, sim::QuestStage::ToGiver);
    });
    Point talk;
    ASSERT_TRUE(g.Shows(RightHalf, "跑商", talk));
    ASSERT_TRUE(ClickQuestTrackerEntry("公"));
    Delay(500);
    EXPECT_FALSE(g.Shows(RightHalf, "跑商"));
    EXPECT_EQ(g.State().trade.dialog, sim::TradeDialog::Closed);
}

// Esc closes the topmost window: the NPC's dialog, drawn over the activity panel, before the
// panel; a merchant's shop likewise.
TEST(TradeGameNpc, EscClosesTheDialogThenWhatLayUnderIt) {
    TradeGame g;
    const uint32_t Esc = 0x1B;
    g.Change([](GameState& s) {
        sim::TradeDayDone(s, 6);
        sim::AtTradeNpc(s);
        s.panelOpen = true;
    });
    ASSERT_TRUE(g.Shows(Whole, "今天跑商次数"));
    GameInput.KeyPress(g.window(), Esc);
    EXPECT_EQ(g.State().trade.dialog, sim::TradeDialog::Closed);
    EXPECT_FALSE(g.Shows(Whole, "今天跑商次数"));
    EXPECT_TRUE(g.State().panelOpen);
    GameInput.KeyPress(g.window(), Esc);
    EXPECT_FALSE(g.State().panelOpen);

    g.Change([](GameState& s) {
        sim::TradeUnderWay(s, 60000, "丝绸", 10);
        sim::AtMerchant(s, 1);
    });
    ASSERT_TRUE(g.Shows(LeftHalf, "购买单价"));
    GameInput.KeyPress(g.window(), Esc);
    EXPECT_EQ(g.State().trade.shop, -1);
    EXPECT_FALSE(g.Shows(LeftHalf, "购买单价"));
}

TEST(TradeGameShops, TicketLinksShopsSellBuyAndHandIn) {
    TradeGame g;
    g.Change([](GameState& s) {
        sim::TradeDayDone(s, 5);
        sim::TradeUnderWay(s, 123456, "丝绸", 20);
    });
    EXPECT_EQ(g.TicketMoney(), 123456);
    Point n;
    ASSERT_TRUE(FindText(BottomHalf, "李老板", true, n));
    GameInput.LeftClick(GameWindow, {n.x, n.y - 5});
    EXPECT_TRUE(g.Happened("walk to 李老板"));
    g.WalkUntilStill();
    EXPECT_TRUE(g.Happened("trade shop 李老板"));
    EXPECT_TRUE(g.Shows(LeftHalf, "购买单价"));
    Point b, buy, none;
    ASSERT_TRUE(FindBoldText(RightHalf, "出售", false, b));
    ASSERT_TRUE(FindBoldText(LeftHalf, "购买", false, buy));
    EXPECT_FALSE(g.Shows({b.x - 150, b.y - 20, 50, 25}, "-"));
    EXPECT_EQ(ReadNumber({b.x - 150, b.y - 20, 50, 25}, 5), 1300);
    EXPECT_FALSE(FindBoldText(RightHalf, "完成跑商", false, none));  // below the goal of level 60
    EXPECT_TRUE(FindBoldText(TopLeftQuarter, "6/6", false, none));
    ClickAt(b, 100, 0, 0);
    EXPECT_EQ(g.TicketMoney(), 123456 + 20 * 1300);
    ClickAt(buy, 100, 0, 0);
    EXPECT_TRUE(g.Happened("trade bought 瓷器 x124 at 李老板"));
    EXPECT_EQ(g.TicketMoney(), 149456 - 124 * 1200);
    // At the goal the hand-in shows; it counts the run for the day.
    g.Change([](GameState& s) { s.trade.money = 240000; });
    Point f;
    ASSERT_TRUE(FindBoldText(RightHalf, "完成跑商", false, f));
    ClickAt(f, 100, 0, 0);
    const GameState s = g.State();
    EXPECT_FALSE(s.trade.underWay);
    EXPECT_EQ(s.trade.doneToday, 6);
    EXPECT_EQ(s.trade.shop, -1);
    EXPECT_FALSE(g.Shows(Whole, "跑商次数"));
    EXPECT_FALSE(g.Shows(LeftHalf, "购买单价"));
}

TEST(TradeGameShops, PriceCellShowsADashWhereTheMerchantDoesNotBuyTheLoad) {
    struct Case {
        int merchant;
        const char* goods;
        int units;
        bool dash;
        int price;
    };
    const Case cases[] = {
        {4, "药材", 21, true, 0},   {4, "丝绸", 3, false, 1250}, {4, "铁器", 9, true, 0},  // 邹老板, his own goods too
        {5, "药材", 21, false, 2600}, {0, "丝绸", 0, false, 0},                             // nothing carried
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(sim::Merchants[c.merchant].name) + c.goods + std::to_string(c.units));
        TradeGame g;
        g.Change([&](GameState& s) {
            sim::TradeUnderWay(s, 5000, c.goods, c.units);
            sim::AtMerchant(s, c.merchant);
        });
        Point b;
        ASSERT_TRUE(FindBoldText(RightHalf, "出售", false, b));
        const Rect cell{b.x - 150, b.y - 20, 50, 25};
        EXPECT_EQ(g.Shows(cell, "-"), c.dash);
        if (!c.dash) {
            EXPECT_EQ(ReadNumber(cell, 5), c.price);
        }
        ClickAt(b, 100, 0, 0);
        EXPECT_EQ(g.State().trade.money, 5000 + c.units * c.price);
    }
}

TEST(TradeGameShops, LevelFiftyHandsInAtOneHundredTwentyThousand) {
    TradeGame g;
    g.Change([](GameState& s) {
        s.level = 50;
        sim::TradeUnderWay(s, 120000, "", 0);
        sim::AtMerchant(s, 2);
    });
    Point f;
    EXPECT_TRUE(FindBoldText(RightHalf, "完成跑商", false, f));
    EXPECT_TRUE(g.Shows(BottomRightQuarter, "120000"));
}
