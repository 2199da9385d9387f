// Trade runs of the simulated game ("跑商"). The trade NPC "商会掌柜" in 皓月城 greets with the
// day's count ("今天跑商次数") and the option "跑商", which leads to "开始跑商", drawn light on a
// busy button. Starting hands out a trade ticket ("跑商商票") with starting money and a load of
// goods. The ticket shows its money and the goal around a slash and the six merchants as underlined
// path links; a link walks the character to that merchant, whose shop window opens on arrival:
// "购买单价" and the bold "购买" on its left, its close button "X" on its top edge, the price it
// pays for the goods carried (a "-" when it does not buy them) and the bold "出售" on its right,
// and the bold "完成跑商" once the money has reached the goal. Goods bought at one merchant sell
// higher at another, so the money grows over several merchants. Handing in counts the run for the
// day, up to "6/6"; the day's count of the run under way shows in bold at the top left.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

namespace sim {

struct GameState;
struct Scene;

inline constexpr const char* TradeCity = "皓月城";
inline constexpr const char* TradeNpc = "商会掌柜";
inline constexpr int TradeDailyLimit = 6;
inline constexpr int64_t TradeStartMoney = 10000;
inline constexpr const char* TradeStartGoods = "杂货";
inline constexpr int TradeStartUnits = 10;

struct GoodsPrice {
    const char* goods = nullptr;
    int64_t price = 0;
};
struct MerchantInfo {
    const char* name;
    GoodsPrice sells;    // the goods it sells and their unit price
    GoodsPrice buys[2];  // the goods it buys and what it pays a unit
};
// In the ring's order. Nobody buys his own goods; 邹老板 does not buy 林老板's.
inline constexpr MerchantInfo Merchants[] = {
    {"张老板", {"丝绸", 1000}, {{"皮毛", 2340}, {"杂货", 1000}}},
    {"李老板", {"瓷器", 1200}, {{"丝绸", 1300}, {}}},
    {"童老板", {"茶叶", 1500}, {{"瓷器", 1560}, {}}},
    {"林老板", {"药材", 2000}, {{"茶叶", 1950}, {}}},
    {"邹老板", {"铁器", 1600}, {{"丝绸", 1250}, {}}},
    {"洪老板", {"皮毛", 1800}, {{"药材", 2600}, {"铁器", 2100}}},
};
inline constexpr int MerchantCount = 6;

// The money the ticket asks for before it can be handed in: 120,000 below level 60.
int64_t TradeGoal(int level);
// What the merchant pays a unit of the goods; 0 when he does not buy them.
int64_t MerchantPays(int merchant, const std::string& goods);

enum class TradeDialog { Closed, Greeting, StartPage };

// The shop window's layout is the game's own: its close box may sit anywhere along its top edge,
// its sell button anywhere in its right part. Offsets from the window's top-left corner; the
// window is 540 wide and 270 high.
struct ShopKnobs {
    int closeX = 512;           // the close box's left edge, 6 .. 514
    bool closeMarked = true;    // false: the close box is a plain red square without its "X"
    Point sellAt{440, 200};     // the sell button's top-left corner (60 x 24)
};

struct Trade {
    int doneToday = 0;
    bool underWay = false;  // the character holds a ticket
    int64_t money = 0;      // the ticket's money
    std::string goods;      // the goods carried, and how many
    int units = 0;
    TradeDialog dialog = TradeDialog::Closed;
    int shop = -1;          // the merchant whose shop window is open
    int seenArrivals = 0;   // the last arrival looked at (WorldMap::arrivals)
    ShopKnobs shopKnobs;
};

// The trade's buttons and links, as the index of the game's trade action.
enum class TradeButton : int { Talk, Start, Sell, Buy, HandIn, CloseShop, Link };  // Link + k: merchant k's path link

void TradeAction(GameState& state, int index, int64_t nowMs);
void AdvanceTrade(GameState& state, int64_t nowMs);
// The day's count of a run under way belongs to the screen itself: windows open over it (it sits
// where the activity panel has its title). The ticket, the NPC's dialog and the shop are windows.
// The ticket is handed out when the run starts, after the maps that led there, and stays up for
// the whole run: the quest dialogs that open meanwhile show over it.
void AddTradeStatus(Scene& scene, const GameState& state);
void AddTradeTicket(Scene& scene, const GameState& state);
void AddTrade(Scene& scene, const GameState& state);
// Esc: the shop window, or else the NPC's dialog, closes; false when neither was open.
bool CloseTradeWindow(GameState& state, int64_t nowMs);

// Scenario helpers. The character is in 皓月城 for all of them.
void TradeDayDone(GameState& state, int done);
// A run under way with this money and load, the character somewhere in the city.
void TradeUnderWay(GameState& state, int64_t money, const std::string& goods, int units);
// ... standing at this merchant with his shop window open.
void AtMerchant(GameState& state, int merchant);
// Standing at the trade NPC with its greeting open.
void AtTradeNpc(GameState& state);

}  // namespace sim
