// The quest-choice dialog: rewards to claim, finished slots, and the offers with their silver.
#include "engine/engine.h"
#include "routines/daily/quest_panel.h"

namespace {

constexpr int SlotLooks = 3;
constexpr int MaxOffers = 5;
constexpr int SilverDigits = 7;

int SilverAt(Point label) { return ReadNumber(MakeRect(label.x, label.y - 15, 60, 28), SilverDigits); }

// Where the next "银币+" label below this one is looked for.
Rect BelowLabel(Point label, Point title) { return {label.x - 50, label.y, 120, GameRect.get().h - title.y - 2}; }

void ClaimRewards(Rect list) {
    for (int look = 0; look < SlotLooks; ++look) {
        Point at;
        if (!FindText(list, "领取奖励", true, at)) return;
        ClickAt(at, 100, 0, 0);
        AppendLog("领取一个奖励");
        Delay(3000);
    }
}

// Moves the list area below each "立即完成" slot (those are never clicked); true when all three
// looks found one.
bool SkipFinishedSlots(Rect& list) {
    for (int look = 0; look < SlotLooks; ++look) {
        Point f;
        if (!FindText(list, "立即完成", true, f)) return false;
        list.h -= f.y - list.y;
        list.y = f.y + 10;
        Delay(200);
    }
    return true;
}

}  // namespace

void SelectOfferedQuest() {
    Point s;  // the dialog's underlined title
    if (!FindText(GameRect.get(), "领取任务", true, s)) return;
    Rect list{s.x - 100, s.y + 150, 200, 200};
    ClaimRewards(list);
    if (SkipFinishedSlots(list)) return;

    Point v;
    if (!FindText(GameRect.get(), "银币+", false, v)) return;
    Rect next = BelowLabel(v, s);
    int best = SilverAt(v);
    int bestY = v.y;
    for (int offer = 2; offer <= MaxOffers; ++offer) {
        int amount = 0;
        if (FindText(next, "银币+", false, v)) {
            next = BelowLabel(v, s);
            amount = SilverAt(v);
        }
        if (amount > best) {  // equal amounts keep the upper offer
            best = amount;
            bestY = v.y;
        }
    }
    if (FindText(GameRect.get(), "领取任务", true, s)) ClickAt({s.x, bestY}, 100, 0, 0);
}
