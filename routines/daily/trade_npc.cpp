// Reaching the trade NPC: over the world map to the trade city, over the scene map to the NPC,
// and the talk that starts the run.
#include "engine/engine.h"
#include "routines/daily/screen_regions.h"
#include "routines/daily/trade_steps.h"

namespace {

constexpr int MapKey = 0x4D;  // M
// The game closes its topmost window with Esc, as the world boss fight clears the screen with it.
constexpr int EscKey = 0x1B;
constexpr int TravelTries = 2;
constexpr int StillReadings = 8;
// The trade city on the world map, and the NPC on the city's scene map, from the maps' titles.
constexpr Point TradeCityOnWorldMap{184, 190};
constexpr Point NpcOnSceneMap{619, 362};
constexpr int NpcClicks = 12;

// Clicks the trade city on the world map until the position has stayed the same for 8 readings.
// False when the run stalled on the way.
bool TravelToTradeCity(TradeCall& call, TradeProgress& progress) {
    for (int attempt = 0; attempt < TravelTries; ++attempt) {
        ClickAt(MakePoint(80, 30), 100, 0, 0);
        GameInput.KeyPress(GameWindow.load(), MapKey);
        Delay(800);
        Point m;
        if (!FindText(TopHalfRect(), "世界地图", false, m)) continue;
        ClickAt(m, 100, 0, 0);
        Delay(800);
        const Point city{m.x + TradeCityOnWorldMap.x, m.y + TradeCityOnWorldMap.y};
        call.stillness.count = 0;
        while (call.stillness.count < StillReadings) {
            if (call.stillness.Add(ReadPositionCode())) progress.Made();
            ClickAt(city, 100, 0, 0);
            Delay(500);
            platform::ProcessPendingMessages();
            if (progress.Stalled()) return false;
        }
        AppendLog("到达皓月城");
        return true;
    }
    return true;  // no world map: on to the scene map from wherever the character is
}

// False when the scene map is not open.
bool WalkToTradeNpc() {
    Point s;
    if (!FindText(TopHalfRect(), "场景地图", false, s)) return false;
    DoubleClickAt(s, 100, 0, 0);
    Delay(400);
    if (FindText(TopHalfRect(), "场景地图", false, s)) DoubleClickAt(s, 100, 0, 0);  // s is {0, 0} when not
    Delay(400);
    for (int k = 0; k < NpcClicks; ++k) ClickAt(s, 200, NpcOnSceneMap.x, NpcOnSceneMap.y);
    return true;
}

}  // namespace

bool TalkToTradeNpc(TradeProgress& progress) {
    for (;;) {
        Delay(200);
        if (TradeRunShows()) return true;  // under way after all: what shows it was covered before
        Point at;
        if (FindText(RightHalfRect(), "跑商", false, at)) DoubleClickAt(at, 100, 0, 0);
        Delay(200);
        if (FindTextOnBrightPixels(Rect{}, "开始跑商", false, at)) {
            DoubleClickAt(at, 100, 0, 0);
            AppendLog("开始跑商");
            Delay(800);
            return true;
        }
        if (progress.Stalled()) {
            // The NPC's dialog, left open by a talk in vain (the day's runs all made), would lie
            // over the activity panel's lower entries and the quest dialogs until midnight.
            GameInput.KeyPress(GameWindow.load(), EscKey);
            return false;
        }
    }
}

bool ReachTradeNpc(TradeCall& call, TradeProgress& progress) {
    if (!TravelToTradeCity(call, progress)) return false;
    if (!WalkToTradeNpc()) return true;  // the trade count check that follows tells
    return TalkToTradeNpc(progress);
}
