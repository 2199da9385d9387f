// The watcher: about once a second it tidies the chest window away; outside dungeon runs it opens
// bag rewards, answers the game's notices (joining the world boss in its windows) and runs the map
// events and the escort in their hours, each with the bot thread held still.
#include "routines/events/timed_events.h"

#include "engine/engine.h"
#include "gamewindow/settings_globals.h"
#include "routines/daily/screen_regions.h"
#include "routines/escort/escort_run.h"
#include "routines/escort/start_escort.h"
#include "routines/events/timed_event_steps.h"

namespace {

// The events as the boxes were ticked when the watcher started; an event's flag is cleared once
// it has run, so each runs once per start in its window. Bag rewards repeat.
struct EventFlags {
    bool bagRewards = false;
    bool worldBoss1 = false;  // 15:30 to 16:29
    bool worldBoss2 = false;  // hour 22
    bool star = false;        // "星耀", hour 12
    bool holyLight = false;   // "圣光", hour 18
    bool escort = false;      // 15:00 to 15:59
};

EventFlags ReadEventFlags() {
    EventFlags flags;
    flags.bagRewards = EventBoxTicked("选择框_开启背包");
    flags.worldBoss1 = EventBoxTicked("选择框_世界boss1");
    flags.worldBoss2 = EventBoxTicked("选择框_世界boss2");
    flags.star = EventBoxTicked("选择框_星耀");
    flags.holyLight = EventBoxTicked("选择框_圣光");
    flags.escort = EventBoxTicked("选择框_护送仙女");
    return flags;
}

constexpr int EscortRunsPerEvent = 3;

// hour * 100 + minute of the local clock.
int ClockTime() {
    const platform::LocalTime now = platform::LocalNow();
    return now.hour * 100 + now.minute;
}
int ClockHour() { return platform::LocalNow().hour; }

Rect TopRightQuarterRect() {
    const Rect g = GameRect.get();
    return {g.w / 2, 2, g.w / 2, g.h / 2};
}

// Runs an event with the bot thread held still, and clears its flag afterwards. The bot stands
// still only at its next wait, and by then the dungeon runner may have gone in: then the bot goes
// on, the event is left for a later pass in its window, and false ends this pass.
template <typename Event>
bool RunTimedEvent(bool& flag, Event event) {
    {
        BotHeldStill still;
        if (InDungeonFlag) return false;
        event();
    }
    CountInRun(Tally::TimedEvent);
    flag = false;
    return true;
}

// The chest window: its chest opened, the window closed, the closing confirmed.
void TidyChestWindow() {
    Point q;
    if (!FindText(TopRightQuarterRect(), "使用帮助", true, q)) return;
    const platform::WindowHandle window = GameWindow.load();
    for (int k = 0; k < 2; ++k) GameInput.LeftClick(window, {q.x - 227, q.y + 283});
    for (int k = 0; k < 2; ++k) GameInput.LeftClick(window, {q.x + 105, q.y - 21});
    Delay(400);
    Point ok;
    if (!FindBoldText(BottomHalfRect(), "确定", false, ok)) return;
    ClickAt(ok, 100, 0, 0);
    AppendLog("关闭宝箱界面");
}

// The prompt of a bag reward, the item it opens, and the use of all of it. The item's click and
// the use's, lost on their way, would leave the bag open over the screen (the world map's title
// under it at a map event's hour) until the bot's next sweep: each is made again while the window
// it ends still shows.
void OpenBagRewards() {
    Point at;
    if (!FindBoldText(BottomRightQuarterRect(), "往开", false, at)) return;
    ClickAt(at, 100, 0, 0);
    if (!FindPicture(BagItemButton, GameRect.get(), at)) return;
    ClickAt(at, 100, 0, 0);
    Point all;
    if (!FindText(TopHalfRect(), "全部", false, all)) {
        ClickAt(at, 100, 0, 0);
        if (!FindText(TopHalfRect(), "全部", false, all)) return;
    }
    const Point use = OffsetPoint(all, 2, 350, 25);
    ClickAt(use, 100, 0, 0);
    if (FindText(TopHalfRect(), "全部", false, all)) ClickAt(use, 100, 0, 0);
}

bool AnnouncesWorldBoss() {
    Point at;
    return FindText(CentreRect(), "世界B", false, at);
}

// A join click lost on its way leaves the announcement up: the fight would find no boss and end
// at once, the notice would then be closed, and the day's boss was lost. The click is made again
// while the announcement shows.
constexpr int JoinClicks = 3;
constexpr int JoinWaitMs = 500;

bool JoinWorldBoss(bool& flag, Point notice) {
    return RunTimedEvent(flag, [notice] {
        const Point join = OffsetPoint(notice, 3, 78, 164);
        ClickAt(join, 100, 0, 0);
        AppendLog("参加boss");
        for (int click = 1; click < JoinClicks; ++click) {
            Delay(JoinWaitMs);
            Point still;
            if (!FindNotice(still) || !AnnouncesWorldBoss()) break;
            ClickAt(join, 100, 0, 0);
        }
        FightWorldBoss();
    });
}

// An open notice: the world boss joined when it is announced in one of the ticked windows; the
// notice is closed afterwards, or left as it is when the runner went into a dungeon (false).
bool AnswerNotice(EventFlags& flags) {
    Point notice;
    if (!FindNotice(notice)) return true;
    const int t = ClockTime();
    if (flags.worldBoss1 && t >= 1530 && t < 1630 && AnnouncesWorldBoss() && !JoinWorldBoss(flags.worldBoss1, notice))
        return false;
    if (flags.worldBoss2 && ClockHour() == 22 && AnnouncesWorldBoss() && !JoinWorldBoss(flags.worldBoss2, notice))
        return false;
    CloseNotice(notice);
    return true;
}

// The escort's runs of the afternoon; once the panel offers no more, further calls are no use.
void AfternoonEscorts() {
    for (int run = 0; run < EscortRunsPerEvent; ++run)
        if (RunEscort()) return;
}

// The steps of a pass outside dungeon runs, up to an event that finds the runner gone in.
void EventSteps(EventFlags& flags, int count) {
    if (flags.bagRewards && count % 10 == 0) OpenBagRewards();
    if (count % 9 == 0 && !AnswerNotice(flags)) return;
    if (flags.star && ClockHour() == 12 && !RunTimedEvent(flags.star, [] { RunMapEvent(12); })) return;
    if (flags.holyLight && ClockHour() == 18 && !RunTimedEvent(flags.holyLight, [] { RunMapEvent(18); })) return;
    const int t = ClockTime();
    if (flags.escort && t >= 1500 && t < 1600) RunTimedEvent(flags.escort, AfternoonEscorts);
}

}  // namespace

void WatchTimedEvents() {
    EventFlags flags = ReadEventFlags();
    for (int count = 0;;) {
        Delay(500);
        TidyChestWindow();
        count += 1;
        Delay(500);
        if (InDungeonFlag) continue;  // no events during a dungeon run
        EventSteps(flags, count);
    }
}
