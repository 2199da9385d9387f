#include "routines/escort/escort_run.h"

#include "engine/engine.h"
#include "routines/daily/quest_panel.h"
#include "routines/daily/screen_regions.h"
#include "routines/escort/start_escort.h"

namespace {

constexpr int PhaseTurns = 1000;

// Until an escort has been started; a turn that sees the caption again applies the refresh
// option again.
bool StartPhase() {
    for (int turn = 0; turn < PhaseTurns; ++turn) {
        Point q;
        if (FindBoldTextAt14(BottomHalfRect(), "开始护送", false, q) && StartEscort(q)) return true;
        Delay(300);
    }
    LogMissPicture("没有找到开始护送");
    return false;
}

// Until the first stage of the route is done and "继续护送" has been clicked; a start caption
// still showing is pressed on the way. The phase ends when the pressed caption has gone: a press
// lost on its way leaves it showing, and the escort would wait for the player all day, its pop-up
// over the middle of the activity panel, with no escort after it.
void FollowPhase() {
    bool pressed = false;
    for (int turn = 0; turn < PhaseTurns; ++turn) {
        Point at;
        if (FindText(CentreRect(), "继续护送", false, at)) {
            ClickAt(at, 100, 0, 0);
            pressed = true;
        } else if (pressed) {
            return;
        } else if (FindBoldTextAt14(BottomHalfRect(), "开始护送", false, at)) {
            ClickAt(at, 100, 0, 0);
        }
        Delay(500);
    }
    if (!pressed) LogMissPicture("没有找到继续护送");
}

}  // namespace

bool RunEscort() {
    const Point anchor = OpenActivityPanel("日常任务");
    if (!StartPanelQuest(anchor, "每日护送", "3/", FindTextOnBrightPixels)) {
        AppendLog("刷完三次护送任务 或没有达到等级" + MissPicture());
        return true;
    }
    if (StartPhase()) {
        CountInRun(Tally::Escort);
        FollowPhase();
    }
    return false;
}
