// The chain climb of "冰寒绝境": stand under the chain, then a fixed sequence of held arrow keys
// and jumps takes the character up; the X read-out past 1700 means it reached the top.
#include <string>

#include "engine/engine.h"
#include "routines/daily/screen_regions.h"
#include "routines/events/hold_keys.h"
#include "routines/events/special_controls.h"
#include "routines/events/special_runs.h"

namespace {

constexpr int Attempts = 10;
constexpr int ApproachTries = 15;
constexpr int TopX = 1700;  // the read-out passes this only at the top

bool UnderChain(int x) { return x >= 201 && x <= 239; }

// Walks to the chain's foot by clicking the ground below it; after 15 misses the climb is tried
// from wherever the character stands.
void ApproachChain() {
    for (int tries = 0; tries < ApproachTries; ++tries) {
        if (UnderChain(ReadNumber(PositionXRect(), 4))) {
            AppendLog("到达链子下面");
            return;
        }
        const int H = GameRect.get().h;
        ClickAt(MakePoint(220, H - (H + 1) / 2), 100, 0, 0);
        Delay(400);
    }
}

void ClimbSequence() {
    HoldKeys(UpKey, 5000);
    Jump();
    HoldKeys(UpKey, 1000);
    Jump();
    for (int i = 0; i < 10; ++i) TapRightTwice();
    HoldKeys(UpKey, 800);
    Jump();
    HoldKeys(RightKey, 1000);
    for (int i = 0; i < 15; ++i) TapRightTwice();
    Jump();
    HoldKeys(UpKey, 500);
    HoldKeys(DownKey, 250);
    Jump();
    HoldKeys(UpKey, 300);
    HoldKeys(DownKey, 180);
    for (int i = 0; i < 4; ++i) Jump();
}

}  // namespace

void ChainClimbFromDungeon() {
    Point cancel;
    if (!FindBoldTextSized(RightHalfRect(), "取消", false, cancel, -14)) return;
    ClickAt(cancel, 100, 0, 0);
    Delay(800);
    // The boss is not fought: the climb starts once one monster is left.
    for (int i = 0; i < 400; ++i) {
        Point label;
        if (FindText(RightHalfRect(), "怪剩余", false, label) && ReadNumber(MakeRect(label.x + 10, label.y - 13, 36, 26), 3) == 1)
            break;
        Delay(100);
    }
    Delay(2000);
    ClimbChain();
}

void ClimbChain() {
    ButtonCaptionWhileRunning caption(ChainClimbButton, ChainClimbBusyCaption, ChainClimbCaption);
    for (int attempt = 1; attempt <= Attempts; ++attempt) {
        ApproachChain();
        Delay(500);
        ClickAt(MakePoint(80, 30), 100, 0, 0);
        Delay(500);
        ClimbSequence();
        if (ReadNumber(PositionXRect(), 4) > TopX) {
            AppendLog("爬链子成功");
            ClickAndPressZ();
            return;
        }
        AppendLog("尝试第" + std::to_string(attempt) + "遍");
    }
}
