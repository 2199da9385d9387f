/*
 * Runs the trade loop of the simulated game: TradeAction turns clicks on the trade's elements into
 * changes of GameState::trade, AdvanceTrade opens and closes the NPC's dialog and the shop window
 * as the world map reports where the character stands, and the Add functions draw that state as
 * elements whose action and index lead back to TradeAction. A run goes from the greeting to the
 * start page, starts with TradeStartMoney and a load, then sells and buys at merchants until the
 * money reaches TradeGoal and is handed in. Windows open only on arrivals that AdvanceTrade has
 * not yet seen, tracked by seenArrivals. Every change is logged through Record.
 */
#include "sim/trade.h"

#include <algorithm>

#include "sim/game.h"
#include "sim/interface.h"
#include "sim/scene.h"
#include "sim/world_map.h"

namespace sim {
namespace {

// Bold and Underlined share their first value and differ only in which of the two flags is set.
constexpr TextStyle Normal{};
constexpr TextStyle Bold{-12, true, false};
constexpr TextStyle Underlined{-12, false, true};
// Colour of the merchants' links on the ticket, in the same packed form as the other colours here.
constexpr uint32_t TradeLinkColour = 0x60E0F8;

int A(Action action) { return int(action); }
// Element actions and indices are plain ints; B adds k so that merchant k's link gets index Link +
// k, for example Link + 2 for 童老板.
int B(TradeButton button, int k = 0) { return int(button) + k; }

// Text for a load: "丝绸×10" for ten units, or "无" when units is 0 or below.
std::string Units(const std::string& goods, int units) {
    return units > 0 ? goods + "×" + std::to_string(units) : std::string("无");
}

// A text whose ink ends at x = right.
Element TextEndingAt(int right, int y, const std::string& text, uint32_t colour) {
    // Lays the text out once at x = 0 to measure its ink, then shifts it so the ink's right edge
    // lands on right: ink spanning 1..41 at x 0 gives x = right - 41.
    const Element probe = TextElement(0, y, text, colour);
    const Rect b = ElementBounds(probe);
    return TextElement(right - (b.x + b.w), y, text, colour);
}

// Sells the whole load at the open shop for MerchantPays per unit: ten 丝绸 at 李老板 (1300 a unit) add
// 13000 to the ticket's money. It refuses, and only logs, when nothing is carried or the merchant
// does not buy these goods.
void Sell(GameState& s, int64_t now) {
    Trade& t = s.trade;
    const MerchantInfo& m = Merchants[t.shop];
    const int64_t pays = MerchantPays(t.shop, t.goods);
    if (t.units <= 0 || pays <= 0) {
        Record(s, now, std::string("trade sell refused at ") + m.name);
        return;
    }
    const int64_t sum = pays * t.units;
    t.money += sum;
    Record(s, now, "trade sold " + t.goods + " x" + std::to_string(t.units) + " at " + m.name + " for " + std::to_string(sum));
    // The load is gone after a sale, which is what lets Buy take a new one.
    t.goods.clear();
    t.units = 0;
}

// Buys as many units of the merchant's own goods as the money pays for, and the remainder stays on
// the ticket: 10000 at 张老板 (1000 a unit) buys 10 丝绸 and leaves 0.
void Buy(GameState& s, int64_t now) {
    Trade& t = s.trade;
    const MerchantInfo& m = Merchants[t.shop];
    const int64_t units = t.money / m.sells.price;
    // A price above the money gives zero units, and that is refused as well.
    if (t.units > 0 || units <= 0) {  // one load at a time
        Record(s, now, std::string("trade buy refused at ") + m.name);
        return;
    }
    t.money -= units * m.sells.price;
    t.goods = m.sells.goods;
    t.units = int(units);
    Record(s, now, "trade bought " + t.goods + " x" + std::to_string(units) + " at " + m.name);
}

// Ends the run once the money has reached the goal. The day's count rises, capped at
// TradeDailyLimit, and the character earns a twentieth of the money in silver: 6000 for 120000.
// Below the goal nothing happens, not even a log entry.
void HandIn(GameState& s, int64_t now) {
    Trade& t = s.trade;
    if (t.money < TradeGoal(s.level)) return;
    t.doneToday = std::min(TradeDailyLimit, t.doneToday + 1);
    s.silver += t.money / 20;
    Record(s, now, "trade handed in " + std::to_string(t.money) + " run " + std::to_string(t.doneToday) + " at " +
                       Merchants[t.shop].name);
    // Clearing underWay also hides the status line and the ticket, since AddTradeStatus and
    // AddTradeTicket draw only during a run.
    t.underWay = false;
    t.money = 0;
    t.goods.clear();
    t.units = 0;
    t.shop = -1;
}

// The day's count of the run under way, at the top left, below the scene map's title.
void AddStatus(Scene& scene, const GameState& s) {
    // Shows doneToday + 1 because the run under way is not yet counted: the day's first run reads
    // 1/6.
    scene.elements.push_back(BoxElement({4, 84, 130, 24}, 0x201810, 0x382A1C));
    Element label = TextElement(10, 90, "今天跑商次数", 0xF0E0C0);
    // The count starts 6 px after the label's measured ink, so it follows whatever width the font
    // gives the label.
    const int x = TextRight(label) + 6;
    scene.elements.push_back(label);
    scene.elements.push_back(TextElement(x, 90, std::to_string(s.trade.doneToday + 1) + "/" + std::to_string(TradeDailyLimit),
                                         0xF8D048, Bold));
}

// The ticket in the bottom-right quarter: from its title's centre t, the money ends before
// t.x + 100 and the slash follows; the merchants' links below.
void AddTicket(Scene& scene, const GameState& s) {
    const Trade& tr = s.trade;
    // Anchored to the window's centre, so the ticket moves with the window size.
    const int x0 = s.width / 2 + 10, y0 = s.height / 2 + 110;
    scene.elements.push_back(BoxElement({x0, y0, 232, 130}, 0x3A2E1C, 0x4A3A24));
    Element title = TextElement(x0 + 10, y0 + 8, "跑商商票", 0xF8E0A0);
    const Point t = TextCentre(title);
    scene.elements.push_back(title);
    // The money is right-aligned to t.x + 100, so a number of any length ends just before the
    // slash at t.x + 103.
    scene.elements.push_back(TextEndingAt(t.x + 100, y0 + 8, std::to_string(tr.money), 0xF8F8F8));
    Element slash = TextElement(t.x + 103, y0 + 8, "/", 0xF8F8F8);
    // The goal starts 3 px after the slash's measured ink.
    const int goalX = TextRight(slash) + 3;
    scene.elements.push_back(slash);
    scene.elements.push_back(TextElement(goalX, y0 + 8, std::to_string(TradeGoal(s.level)), 0xF8F8F8));
    for (int k = 0; k < MerchantCount; ++k) {
        // Three links to a row, 76 px apart, with rows 26 px apart: merchant 4 (邹老板) sits in the
        // second row, second column.
        const int x = x0 + 12 + 76 * (k % 3), y = y0 + 40 + 26 * (k / 3);
        scene.elements.push_back(TextElement(x, y, Merchants[k].name, TradeLinkColour, Underlined, A(Action::Trade), B(TradeButton::Link, k)));
    }
    scene.elements.push_back(TextElement(x0 + 12, y0 + 100, "货物：" + Units(tr.goods, tr.units), 0xE0E0E0));
}

// The NPC's dialog: the day's count left of the centre line, the option "跑商" right of it; the
// second page's "开始跑商" light on a dark busy button, left of the centre line.
void AddNpcDialog(Scene& scene, const GameState& s) {
    const Trade& t = s.trade;
    const int cx = s.width / 2, cy = s.height / 2;
    scene.elements.push_back(BoxElement({cx - 160, cy - 50, 400, 200}, 0x2A2018, 0x3E3024));
    scene.elements.push_back(TextElement(cx - 145, cy - 40, TradeNpc, 0xF0C878));
    // The greeting shows doneToday itself, the runs already finished, unlike the status line's
    // doneToday + 1.
    if (t.dialog == TradeDialog::Greeting) {
        Element label = TextElement(cx - 145, cy - 12, "今天跑商次数", 0xE8E0D0);
        const int x = TextRight(label) + 4;
        scene.elements.push_back(label);
        scene.elements.push_back(TextElement(x, cy - 12, "：" + std::to_string(t.doneToday) + "/" + std::to_string(TradeDailyLimit), 0xE8E0D0));
        scene.elements.push_back(TextElement(cx - 145, cy + 12, "少侠，商会的买卖可有兴趣？", 0xE8E0D0));
        scene.elements.push_back(TextElement(cx + 90, cy + 50, "跑商", 0x60D0F8, Normal, A(Action::Trade), B(TradeButton::Talk)));
        return;
    }
    scene.elements.push_back(TextElement(cx - 145, cy - 12, "领了商票与货物，往来六位老板之间，", 0xE8E0D0));
    scene.elements.push_back(TextElement(cx - 145, cy + 8, "银两够数便可交付。", 0xE8E0D0));
    // The start button is withheld when the day is used up or a run is already going;
    // TradeAction's Start case refuses under the same conditions.
    if (t.doneToday >= TradeDailyLimit || t.underWay) {
        scene.elements.push_back(TextElement(cx - 145, cy + 100, "今日次数已满，明日再来。", 0xF08080));
        return;
    }
    // The box and its text share the Start index, so a click on either one starts the run.
    scene.elements.push_back(BoxElement({cx - 140, cy + 90, 84, 26}, 0x503020, 0x2A1810, A(Action::Trade), B(TradeButton::Start)));
    scene.elements.push_back(TextElement(cx - 130, cy + 97, "开始跑商", 0xF8F0E0, Normal, A(Action::Trade), B(TradeButton::Start)));
}

// The shop window: buying on the left, selling on the right. From the sell button's centre b,
// the price paid for the load shows in {b.x - 150, b.y - 20, 50, 25}.
void AddShop(Scene& scene, const GameState& s) {
    const Trade& t = s.trade;
    // t.shop must lie in 0..MerchantCount-1, which AddTrade checks before calling.
    const MerchantInfo& m = Merchants[t.shop];
    const ShopKnobs& k = t.shopKnobs;
    const int cx = s.width / 2, x0 = cx - 290, y0 = 100;
    scene.elements.push_back(BoxElement({x0, y0, 540, 270}, 0x2C2418, 0x40341F));
    // The close box's left edge is clamped to 6..514 of the 540-wide window, which keeps its 20 px
    // box inside: at 514 it ends 6 px before the right edge.
    const int closeX = x0 + std::clamp(k.closeX, 6, 514);
    // With closeX 40 the title moves to x0 + 70; the default 512 leaves it at x0 + 20.
    const int titleX = closeX < x0 + 110 ? closeX + 30 : x0 + 20;  // the title beside a close box at the left
    scene.elements.push_back(TextElement(titleX, y0 + 12, std::string(m.name) + "的货铺", 0xF0D890));
    const int close = B(TradeButton::CloseShop);
    scene.elements.push_back(BoxElement({closeX, y0 + 6, 20, 20}, 0xA03020, 0x802010, A(Action::Trade), close));
    // Without closeMarked only the red box is drawn, and the box alone carries the close index.
    if (k.closeMarked) scene.elements.push_back(TextElement(closeX + 7, y0 + 10, "X", 0xF8F8F8, Normal, A(Action::Trade), close));
    scene.elements.push_back(TextElement(cx - 260, y0 + 50, "购买单价", 0xE0D0A0));
    scene.elements.push_back(TextElement(cx - 260, y0 + 76, m.sells.goods, 0xF0F0F0));
    scene.elements.push_back(TextElement(cx - 200, y0 + 76, std::to_string(m.sells.price), 0xF8F080));
    const int buy = B(TradeButton::Buy), sell = B(TradeButton::Sell);
    scene.elements.push_back(BoxElement({cx - 250, y0 + 200, 60, 24}, 0x3060C0, 0x2048A0, A(Action::Trade), buy));
    scene.elements.push_back(TextElement(cx - 232, y0 + 206, "购买", 0xF8F8F8, Bold, A(Action::Trade), buy));

    // The sell text is built early so its centre can place the price row, and it is pushed after
    // its box so that it draws over it.
    const Point sellAt{x0 + k.sellAt.x, y0 + k.sellAt.y};
    Element sellText = TextElement(sellAt.x + 18, sellAt.y + 6, "出售", 0xF8F8F8, Bold, A(Action::Trade), sell);
    const Point b = TextCentre(sellText);
    scene.elements.push_back(TextElement(cx + 40, y0 + 50, "携带", 0xE0D0A0));
    scene.elements.push_back(TextElement(cx + 40, y0 + 76, Units(t.goods, t.units), 0xF0F0F0));
    // The price shows 0 when nothing is carried and "-" when the load is goods this merchant does
    // not buy.
    const int64_t pays = t.units > 0 ? MerchantPays(t.shop, t.goods) : 0;
    const Rect digit = ElementBounds(TextElement(0, 0, "0", 0));
    // Measuring "0" at y 0 gives the offset of a text's ink centre from its y; subtracting that
    // offset puts the price's ink centre at b.y - 8. If the digit's ink spans 3..15, rowY is b.y -
    // 17.
    const int rowY = b.y - 8 - (digit.y + digit.h / 2);  // the cell's ink centred 8 px above the button's
    scene.elements.push_back(TextElement(b.x - 210, rowY, "收购价", 0xE0D0A0));
    // The label and the price sit 210 and 144 px left of the sell text's centre, so they move with
    // the sell button.
    scene.elements.push_back(TextElement(b.x - 144, rowY, t.units > 0 && pays == 0 ? "-" : std::to_string(pays), 0xF8F080));
    scene.elements.push_back(BoxElement({sellAt.x, sellAt.y, 60, 24}, 0xC06018, 0xA04810, A(Action::Trade), sell));
    scene.elements.push_back(sellText);
    // The hand-in button appears only at the goal, and HandIn checks the goal again on the click.
    if (t.money >= TradeGoal(s.level)) {
        const int handIn = B(TradeButton::HandIn);
        scene.elements.push_back(BoxElement({cx + 100, y0 + 236, 84, 24}, 0xE08020, 0xC06010, A(Action::Trade), handIn));
        scene.elements.push_back(TextElement(cx + 112, y0 + 242, "完成跑商", 0x201008, Bold, A(Action::Trade), handIn));
    }
}

}  // namespace

// Level 59 needs 120000; level 60 and above need 240000.
int64_t TradeGoal(int level) { return level < 60 ? 120000 : 240000; }

// Looks the goods up among the two the merchant buys, skipping empty slots whose goods are null.
// An out-of-range merchant, or goods he does not buy, pay 0, which Sell and the shop window treat
// as "does not buy".
int64_t MerchantPays(int merchant, const std::string& goods) {
    if (merchant < 0 || merchant >= MerchantCount) return 0;
    for (const GoodsPrice& p : Merchants[merchant].buys)
        if (p.goods && goods == p.goods) return p.price;
    return 0;
}

// Indices from Link upward are merchant links, and the rest map one to one onto TradeButton. Each
// case re-checks the state it needs, so a click on an element from an older scene does nothing.
void TradeAction(GameState& s, int index, int64_t now) {
    Trade& t = s.trade;
    if (index >= B(TradeButton::Link)) {
        const int k = index - B(TradeButton::Link);
        // Links work only during a run, and indices past the last merchant are ignored.
        if (!t.underWay || k >= MerchantCount) return;
        // Standing at the merchant already, the link opens his shop again.
        if (s.worldMap.standingAt == Merchants[k].name && s.worldMap.city == TradeCity) {
            // Logs only when switching to another shop, so clicking the open shop's link again is
            // silent.
            if (t.shop != k) Record(s, now, std::string("trade shop ") + Merchants[k].name);
            t.shop = k;
            return;
        }
        // Otherwise the character walks there, and AdvanceTrade opens the shop once it sees the
        // arrival.
        WalkToPerson(s, Merchants[k].name, now);
        return;
    }
    switch (TradeButton(index)) {
        case TradeButton::Talk:
            if (t.dialog != TradeDialog::Greeting) break;
            t.dialog = TradeDialog::StartPage;
            Record(s, now, "trade talk");
            break;
        case TradeButton::Start:
            // Start needs the start page and a free run of the day; the dialog then closes and the
            // ticket gets its starting money and load.
            if (t.dialog != TradeDialog::StartPage || t.underWay || t.doneToday >= TradeDailyLimit) break;
            t.dialog = TradeDialog::Closed;
            t.underWay = true;
            t.money = TradeStartMoney;
            t.goods = TradeStartGoods;
            t.units = TradeStartUnits;
            // The log names the run's number for the day, doneToday + 1.
            Record(s, now, "trade run started " + std::to_string(t.doneToday + 1));
            break;
        case TradeButton::Sell:
            if (t.shop >= 0) Sell(s, now);
            break;
        case TradeButton::Buy:
            if (t.shop >= 0) Buy(s, now);
            break;
        case TradeButton::HandIn:
            // Hand-in needs an open shop and a run under way; HandIn also checks the goal.
            if (t.shop >= 0 && t.underWay) HandIn(s, now);
            break;
        case TradeButton::CloseShop:
            if (t.shop < 0) break;
            t.shop = -1;
            Record(s, now, "trade shop closed");
            break;
        case TradeButton::Link: break;
    }
}

// Called from AdvanceWorld after AdvanceWorldMap. It first closes the dialog or the shop once the
// character no longer stands at its owner in the trade city. It then acts once per new arrival,
// comparing the world map's arrivals counter with seenArrivals.
void AdvanceTrade(GameState& s, int64_t now) {
    Trade& t = s.trade;
    const WorldMap& m = s.worldMap;
    const bool inCity = m.city == TradeCity;
    // Walking away closes the dialog and the shop.
    if (t.dialog != TradeDialog::Closed && (!inCity || m.standingAt != TradeNpc)) t.dialog = TradeDialog::Closed;
    if (t.shop >= 0 && (!inCity || m.standingAt != Merchants[t.shop].name)) t.shop = -1;
    // Without a new arrival nothing opens, so a window closed by Esc stays closed while the
    // character stays put.
    if (m.arrivals == t.seenArrivals) return;
    t.seenArrivals = m.arrivals;
    // Outside the trade city an arrival is only marked as seen.
    if (!inCity) return;
    if (m.standingAt == TradeNpc) {
        t.dialog = TradeDialog::Greeting;
        Record(s, now, "trade greeting");
        return;
    }
    // A merchant's shop opens on arrival only during a run; without one, standing at him opens
    // nothing.
    for (int k = 0; k < MerchantCount; ++k) {
        if (m.standingAt != Merchants[k].name || !t.underWay) continue;
        t.shop = k;
        Record(s, now, std::string("trade shop ") + Merchants[k].name);
    }
}

// Closes one window per call, the shop before the dialog. seenArrivals is left alone, so the
// window does not reopen until the character arrives again.
bool CloseTradeWindow(GameState& s, int64_t now) {
    Trade& t = s.trade;
    if (t.shop >= 0) {
        t.shop = -1;
        Record(s, now, "trade shop closed");
        return true;
    }
    if (t.dialog == TradeDialog::Closed) return false;
    t.dialog = TradeDialog::Closed;
    Record(s, now, "trade dialog closed");
    return true;
}

// The status line and the ticket are drawn only while a run is under way.
void AddTradeStatus(Scene& scene, const GameState& s) {
    if (s.trade.underWay) AddStatus(scene, s);
}

void AddTradeTicket(Scene& scene, const GameState& s) {
    if (s.trade.underWay) AddTicket(scene, s);
}

void AddTrade(Scene& scene, const GameState& s) {
    const Trade& t = s.trade;
    if (t.dialog != TradeDialog::Closed) AddNpcDialog(scene, s);
    // The range check guards AddShop, which indexes Merchants with t.shop.
    if (t.shop >= 0 && t.shop < MerchantCount) AddShop(scene, s);
}

// Clamps to 0..TradeDailyLimit: 9 becomes 6, and -1 becomes 0.
void TradeDayDone(GameState& s, int done) { s.trade.doneToday = std::clamp(done, 0, TradeDailyLimit); }

// Moves the character into the trade city first if needed. A unit count of 0 or below leaves no
// goods and 0 units, so the load reads "无".
void TradeUnderWay(GameState& s, int64_t money, const std::string& goods, int units) {
    if (s.worldMap.city != TradeCity) InCity(s, TradeCity, false);
    Trade& t = s.trade;
    t.underWay = true;
    t.money = money;
    t.goods = units > 0 ? goods : std::string();
    t.units = std::max(0, units);
    t.dialog = TradeDialog::Closed;
    t.shop = -1;
}

// seenArrivals is set after StandAt so that AdvanceTrade sees no new arrival from this placement.
// The shop is opened directly, even with no run under way.
void AtMerchant(GameState& s, int merchant) {
    if (merchant < 0 || merchant >= MerchantCount) return;
    if (s.worldMap.city != TradeCity) InCity(s, TradeCity, false);
    StandAt(s, Merchants[merchant].name);
    s.trade.seenArrivals = s.worldMap.arrivals;
    s.trade.shop = merchant;
}

// As with AtMerchant, seenArrivals is synced so the greeting set here is not opened a second time
// by AdvanceTrade.
void AtTradeNpc(GameState& s) {
    if (s.worldMap.city != TradeCity) InCity(s, TradeCity, false);
    StandAt(s, TradeNpc);
    s.trade.seenArrivals = s.worldMap.arrivals;
    s.trade.dialog = TradeDialog::Greeting;
}

}  // namespace sim
