// "一键占补": opens the trial ranking and takes the free places, ten rounds of clicks.
#include <atomic>

#include "engine/click_helpers.h"
#include "engine/pictures.h"
#include "engine/run_control.h"
#include "engine/text_search.h"
#include "run/controls.h"
#include "run/task_dispatcher.h"

namespace {

constexpr const char* FillButton = "按钮3";

bool FindTrialValue(Point& p) { return FindText(BottomHalfRect(), "历练值", true, p); }

// The ranking is open when "历练值" shows; the fill icon opens it. False when neither is there.
bool OpenRanking() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        Point p;
        if (FindTrialValue(p)) return true;
        Point icon;
        if (!FindPicture(FillIcon, TopHalfRect(), icon)) return false;
        ClickAt(icon, 100, 0, 0);
        Delay(800);
    }
    return true;
}

void FillRounds() {
    Point last;  // (0, 0) until "历练值" has been seen
    for (int cycle = 0; cycle < 10; ++cycle) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            Point p;
            if (FindTrialValue(p)) {
                last = p;
                ClickAt(p, 100, 180, 0);
                Delay(2000);
            }
            Point cancel;
            if (FindBoldText(RightHalfRect(), "取消", false, cancel)) {
                ClickAt(cancel, 100, 0, 0);
                Delay(500);
                break;
            }
        }
        ClickAt(last, 100, 360, -15);
    }
    Point p;
    if (FindTrialValue(p)) ClickAt(p, 100, 484, 364);
}

// Puts the caption back also when the run is stopped inside.
struct CaptionRestore {
    ~CaptionRestore() { SetControlText(FillButton, "一键占补"); }
};

// One fill at a time: the button's fill handles the window's messages while it waits, so a second
// click would otherwise start a second fill inside the first.
std::atomic<bool> filling{false};
struct FillingFlag {
    ~FillingFlag() { filling = false; }
};

}  // namespace

void OneClickFill() {
    if (filling.exchange(true)) return;  // a fill is under way: this click is ignored
    FillingFlag done;
    SetControlText(FillButton, "重复点会出错");
    CaptionRestore restore;
    if (OpenRanking()) FillRounds();
}
