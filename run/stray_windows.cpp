#include "run/stray_windows.h"

#include "engine/engine.h"
#include "routines/daily/screen_regions.h"

namespace {

struct StrayWindow {
    const char* caption;  // what shows while the window is open
    Rect (*area)();
    Point close;          // the close button, from the caption's centre
};

const StrayWindow StrayWindows[] = {
    {"英雄", TopHalfRect, {581, -25}},       // pet paradise's stage panel
    {"场景地图", TopHalfRect, {653, -26}},   // the scene map of the trade runs
    {"购买单价", LeftHalfRect, {468, -40}},  // a merchant's shop, left by a trade run given up or stopped
};

constexpr int CloseTries = 3;
constexpr int CloseWaitMs = 500;

}  // namespace

void CloseStrayWindows() {
    for (const StrayWindow& w : StrayWindows) {
        for (int attempt = 0; attempt < CloseTries; ++attempt) {
            Point at;
            if (!FindText(w.area(), w.caption, false, at)) break;
            ClickAt(at, 100, w.close.x, w.close.y);
            Delay(CloseWaitMs);
        }
    }
}
