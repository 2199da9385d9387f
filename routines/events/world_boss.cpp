// The world boss fight: walk towards the boss until it shows, fight it with the automatic fight,
// run from its big skill when the alert shows (the speed skill from the tenth step on), wait out
// the deaths, and end once the damage table has gone.
#include <string>

#include "engine/engine.h"
#include "routines/daily/screen_regions.h"
#include "routines/escort/start_escort.h"
#include "routines/events/special_controls.h"
#include "routines/events/timed_event_steps.h"
#include "routines/events/timed_events.h"

namespace {

constexpr int SearchPasses = 10'000;
constexpr int FightPasses = 10'000;
constexpr int FleeClicks = 18;
constexpr int SkillFromClick = 10;
// Windows up to this height show the boss's alert as the red blink in the top half.
constexpr int RedAlertMaxHeight = 660;
constexpr int EscKey = 0x1B;
constexpr const char* SkillKeyBox = "编辑框2";
constexpr int32_t DefaultSkillDigit = 4;
// A death notice goes with the revival. A notice still there after a minute may be another one
// (the game's announcements come at any time, and the watcher that would close them is the one
// fighting): it is closed once, by its close button. After two minutes the fight goes on around a
// notice that stays.
constexpr int NoticeCloseAfterMs = 60'000;
constexpr int NoticeWaitLimitMs = 120'000;

struct BossFight {
    int passes = 0;     // of both phases, never reset within one fight
    int skillKey = -1;  // the speed skill's digit key; -1: none
    bool noticeOutlasted = false;  // the notice showing now was waited for to the limit
};

// The digit key of "编辑框2"; a number outside 0 to 9 names no key, and the fight says so.
int SpeedSkillKey() {
    const int32_t n = EditBoxNumber(SkillKeyBox, DefaultSkillDigit);
    if (n >= 0 && n <= 9) return '0' + n;
    AppendLog("逃跑加速技能按键" + std::to_string(n) + "无效(应为0-9)，不使用加速技能");
    return -1;
}

// The event is over once "伤害" is gone for three looks 800 ms apart.
bool BossEventOver() {
    for (int look = 0; look < 3; ++look) {
        if (look > 0) Delay(800);
        Point at;
        if (FindText(RightHalfRect(), "伤害", false, at)) return false;
    }
    AppendLog("世界boss已经结束");
    return true;
}

bool BossShows() {
    Point at;
    return FindPicture(BossMarkerA, GameRect.get(), at) || FindPicture(BossMarkerB, GameRect.get(), at);
}

// The red blink in the top half of windows up to 660 px high; the white star in the top of
// taller ones, and anywhere in smaller ones when the red blink is not seen.
bool AlertShows() {
    const Rect g = GameRect.get();
    Point at;
    if (g.h <= RedAlertMaxHeight && FindPicture(BossAlertRed, TopHalfRect(), at)) return true;
    const Rect whiteArea = MakeRect(2, 2, g.w - 2, g.h > RedAlertMaxHeight ? g.h - 550 : 0);
    return FindPicture(BossAlertWhite, whiteArea, at);
}

// The close button of the notice found at `notice`, by its caption, where the watcher clicks to
// close notices. A death notice has none: a button pressed blindly there could be another one.
bool FindNoticeClose(Point notice, Point& at) {
    const Point button = OffsetPoint(notice, 4, 78, 164);
    return FindText({button.x - 45, button.y - 16, 90, 32}, "关闭", false, at);
}

void WaitOutNotice(BossFight& fight, bool (*find)(Point& at)) {
    Point notice;
    bool closed = false;
    for (int waited = 0; find(notice); waited += 1000) {
        if (waited >= NoticeWaitLimitMs) {
            fight.noticeOutlasted = true;
            return;
        }
        Point close;
        if (!closed && waited >= NoticeCloseAfterMs && FindNoticeClose(notice, close)) {
            ClickAt(close, 100, 0, 0);
            AppendLog("关闭提示");
            closed = true;
        }
        Delay(1000);
    }
}

bool FindNoticeTitle(Point& at) { return FindBoldTextAt14(TopHalfRect(), "提示", false, at); }

// Walks towards the boss by the minimap's boss icon until the boss shows, then starts the
// automatic fight. False when the event turned out to be over.
bool SearchPhase(BossFight& fight) {
    for (int pass = 0; pass < SearchPasses; ++pass) {
        if (BossShows()) {
            AppendLog("发现boss");
            ClickAndPressZ();
            return true;
        }
        Delay(20);
        GameInput.LeftClick(GameWindow.load(), PointFromRight(100, 190));
        fight.passes += 1;
        if (fight.passes % 100 == 45 && BossEventOver()) return false;
    }
    return true;
}

void RunFromTheSkill(const BossFight& fight) {
    AppendLog("发现boss使用技能");
    const platform::WindowHandle window = GameWindow.load();
    for (int click = 1; click <= FleeClicks; ++click) {
        GameInput.LeftClick(window, {100, 120});
        if (click >= SkillFromClick && fight.skillKey >= 0) GameInput.KeyPress(window, fight.skillKey);
        Delay(100);
    }
    Delay(1000);
}

// Fights until the alert (run from the skill) or a death (wait it out). False when the event
// turned out to be over.
bool FightPhase(BossFight& fight) {
    Point notice;
    for (int pass = 0; pass < FightPasses; ++pass) {
        if (AlertShows()) {
            RunFromTheSkill(fight);
            return true;
        }
        if (!FindNotice(notice)) {
            fight.noticeOutlasted = false;
        } else if (!fight.noticeOutlasted) {
            AppendLog("被boss打死了");
            WaitOutNotice(fight, FindNotice);
            return true;
        }
        fight.passes += 1;
        Delay(50);
        if (fight.passes % 50 == 49 && BossEventOver()) return false;
    }
    return true;
}

}  // namespace

void FightWorldBoss() {
    Delay(800);
    BossFight fight;
    fight.skillKey = SpeedSkillKey();
    const platform::WindowHandle window = GameWindow.load();
    GameInput.KeyPress(window, EscKey);
    GameInput.KeyPress(window, EscKey);
    for (;;) {
        if (!SearchPhase(fight) || !FightPhase(fight)) return;
        Point notice;
        if (!fight.noticeOutlasted && FindNoticeTitle(notice)) {
            AppendLog("被boss打死了");
            WaitOutNotice(fight, FindNoticeTitle);
            Delay(1000);
        }
    }
}

void FightWorldBossFromButton() {
    ButtonCaptionWhileRunning caption(BossButton, BossButtonBusyCaption, BossButtonCaption);
    FightWorldBoss();
}
