// The merchant loop of a trade run: at each merchant's shop sell the load (unless he shows "-"
// for it), hand the run in once the ticket's money passes the target, else buy his goods; then
// follow the path link to the next merchant of the ring.
#include <optional>

#include "engine/engine.h"
#include "routines/daily/screen_regions.h"
#include "routines/daily/trade_runs.h"
#include "routines/daily/trade_steps.h"

namespace {

constexpr int HandInClicks = 3;

int NextMerchant(int merchant) { return (merchant + 1) % int(MerchantRing.size()); }

// The ticket shows its money and the goal around a slash; the money is left of the slash.
std::optional<int32_t> ReadTicketMoney() {
    Point t, d;
    if (!FindText(BottomRightQuarterRect(), "跑商商票", false, t)) return std::nullopt;
    if (!FindText(MakeRect(t.x + 25, t.y - 14, 150, 30), "/", false, d)) return std::nullopt;
    return ReadNumber(MakeRect(d.x - 70, d.y - 14, 68, 30), 8);
}

// A lost click on "完成跑商" would count a run the game has not counted: click until the button
// has gone.
void HandIn(Point f) {
    for (int click = 0; click < HandInClicks; ++click) {
        ClickAt(f, 100, 0, 0);
        Delay(300);
        if (!FindBoldText(RightHalfRect(), "完成跑商", false, f)) return;
    }
}

// Watches the run's progress: a shop window that was not there at the look before (a merchant
// reached), and a money reading that differs from the one before.
struct ShopWatch {
    bool shopWasOpen = false;
    std::optional<int32_t> money;

    void Shop(bool open, TradeProgress& progress) {
        if (open && !shopWasOpen) progress.Made();
        shopWasOpen = open;
    }
    void Money(int32_t reading, TradeProgress& progress) {
        if (money != reading) progress.Made();
        money = reading;
    }
};

enum class ShopVisit { Stay, MoveOn, HandedIn, DayDone };

// At an open shop window: sell, check the money, hand in or buy.
ShopVisit AtShop(ShopWatch& watch, TradeProgress& progress) {
    Point b, buy;
    if (!FindBoldText(RightHalfRect(), "出售", false, b)) {
        if (!FindBoldText(LeftHalfRect(), "购买", false, buy)) return ShopVisit::Stay;
        ClickAt(buy, 100, 0, 0);
        return ShopVisit::MoveOn;
    }
    Delay(250);
    Point dash;
    if (FindText(MakeRect(b.x - 150, b.y - 20, 50, 25), "-", false, dash)) return ShopVisit::MoveOn;  // he does not buy the load
    ClickAt(b, 100, 0, 0);
    Delay(200);
    const std::optional<int32_t> money = ReadTicketMoney();
    if (money) watch.Money(*money, progress);
    Point f;
    if (money && *money > TradeMoneyTarget() && FindBoldText(RightHalfRect(), "完成跑商", false, f)) {
        Point sixth;
        const bool dayDone = FindBoldText(TopLeftQuarterRect(), "6/6", false, sixth);
        HandIn(f);
        return dayDone ? ShopVisit::DayDone : ShopVisit::HandedIn;
    }
    if (FindBoldText(LeftHalfRect(), "购买", false, buy)) ClickAt(buy, 100, 0, 0);
    return ShopVisit::MoveOn;
}

// The merchant's underlined path link on the ticket, clicked a little above its centre.
void FollowPathLink(int merchant) {
    Point n;
    if (!FindText(BottomHalfRect(), MerchantRing[size_t(merchant)], true, n)) return;
    GameInput.LeftClick(GameWindow.load(), MakePoint(n.x, n.y - 5));
    Delay(500);
}

}  // namespace

bool TradeRunShows() {
    Point at;
    return FindText(BottomRightQuarterRect(), "跑商商票", false, at) || FindBoldText(TopLeftQuarterRect(), "/6", false, at);
}

MerchantLoopEnd VisitMerchants(TradeProgress& progress) {
    int merchant = 0;
    ShopWatch watch;
    for (;;) {
        if (progress.Stalled()) return MerchantLoopEnd::Stalled;
        Point shop;
        const bool shopOpen = FindText(LeftHalfRect(), "购买单价", false, shop);
        watch.Shop(shopOpen, progress);
        if (shopOpen) {
            switch (AtShop(watch, progress)) {
                case ShopVisit::Stay: break;
                case ShopVisit::MoveOn: merchant = NextMerchant(merchant); break;
                case ShopVisit::HandedIn: return MerchantLoopEnd::HandedIn;
                case ShopVisit::DayDone: AppendLog("跑商已经完成"); return MerchantLoopEnd::DayDone;
            }
        }
        FollowPathLink(merchant);
        Delay(200);
    }
}
