// A map event ("星耀" at 12, "圣光" at 18): over the world map to the city where it takes place,
// the map closed, the event joined with X, and a stay until its hour is over.
#include "engine/engine.h"
#include "routines/daily/position_watch.h"
#include "routines/daily/screen_regions.h"
#include "routines/events/timed_events.h"

namespace {

constexpr int MapKey = 0x4D;
constexpr int JoinKey = 0x58;
// Readings of an unchanged position that tell the character has arrived.
constexpr int StillReadings = 8;
constexpr Point EventPlaceOffset{184, 190};  // from the world map's title

int ClockHour() { return platform::LocalNow().hour; }

void PressAfterFocusClick(int key) {
    ClickAt(MakePoint(80, 30), 100, 0, 0);
    GameInput.KeyPress(GameWindow.load(), key);
}

}  // namespace

void RunMapEvent(int hour) {
    PressAfterFocusClick(MapKey);
    Delay(800);
    Point title;
    if (!FindText(TopHalfRect(), "世界地图", false, title)) return;
    ClickAt(title, 100, 0, 0);
    Delay(800);
    const Point target{title.x + EventPlaceOffset.x, title.y + EventPlaceOffset.y};
    // A read-out that never settles must not hold the bot beyond the event's hour.
    for (StillnessCount still; still.count < StillReadings && ClockHour() == hour;) {
        still.Add(ReadPositionCode());
        ClickAt(target, 100, 0, 0);
        Delay(600);
    }
    PressAfterFocusClick(MapKey);
    Delay(800);
    PressAfterFocusClick(JoinKey);
    while (ClockHour() == hour) Delay(3000);
}
