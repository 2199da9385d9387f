// The pirate trials of "海贼世界": jump to the right until the X read-out reaches 550, run until
// it reaches 2200, then three jumps over the last obstacles.
#include <string>

#include "engine/engine.h"
#include "routines/daily/screen_regions.h"
#include "routines/events/hold_keys.h"
#include "routines/events/special_controls.h"
#include "routines/events/special_runs.h"

namespace {

constexpr int JumpsMark = 550;
constexpr int RunMark = 2200;
// The course needs a handful of jumps and about a dozen runs; a character held up far longer
// (stuck, or not on the course at all) is not helped by going on.
constexpr int MaxJumps = 100;
constexpr int MaxRuns = 300;

int PositionX() { return ReadNumber(PositionXRect(), 4); }

}  // namespace

void RunPirateTrials() {
    ButtonCaptionWhileRunning caption(PirateTrialsButton, PirateTrialsBusyCaption, PirateTrialsCaption);
    // An unreadable read-out (0) counts as not there yet.
    for (int jumps = 0; PositionX() < JumpsMark; ++jumps) {
        if (jumps == MaxJumps) {
            AppendLog("海贼闯关：跳跃" + std::to_string(MaxJumps) + "次仍未到" + std::to_string(JumpsMark) + "，停止" + MissPicture());
            return;
        }
        Jump();
    }
    for (int runs = 0; PositionX() < RunMark; ++runs) {
        if (runs == MaxRuns) {
            AppendLog("海贼闯关：前进" + std::to_string(MaxRuns) + "次仍未到" + std::to_string(RunMark) + "，停止" + MissPicture());
            return;
        }
        HoldKeys(RightKey, 100);
    }
    for (int i = 0; i < 3; ++i) Jump();
}
