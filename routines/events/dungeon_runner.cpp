#include "routines/events/dungeon_runner.h"

#include "engine/engine.h"
#include "gamewindow/settings_globals.h"
#include "routines/daily/quest_panel.h"
#include "routines/daily/screen_regions.h"
#include "routines/events/dungeon_steps.h"

namespace {

constexpr DungeonTraits Traits[] = {
    // name, dialog line, no counters, "挑战" entry, weak revival ends, ignores weak revival
    {"星宫遗迹", nullptr, true, true, true, false},
    {"磨练之塔", nullptr, true, false, false, false},
    {"海贼世界", "海贼副本", false, false, false, true},
};
constexpr DungeonTraits NoTraits{"", nullptr, false, false, false, false};

constexpr int ListSearches = 4;
constexpr int ScrollToStartMs = 2500;
constexpr int ScrollStepMs = 800;
constexpr int ArrivalPasses = 1000;
constexpr int32_t StallLimit = 10;
// About two minutes of looks for the open world or the leave control after the leave control went.
constexpr int AfterVisitLooks = 20;
constexpr int AfterVisitLookMs = 3000;

// The list's scroll arrows, from the panel's anchor.
Point ListUpArrow(Point anchor) { return {anchor.x + 456, anchor.y + 60}; }
Point ListDownArrow(Point anchor) { return {anchor.x + 456, anchor.y + 360}; }

// The list scrolls while its arrow is held.
void HoldLeftButton(Point at, int ms) {
    const platform::WindowHandle window = GameWindow.load();
    GameInput.PostMouseMove(window, at);
    GameInput.LeftDown(window, at);
    Delay(ms);
    GameInput.LeftUp(window, at);
}

void ClosePanel(Point anchor) { ClickAt(anchor, 100, 687, -26); }

bool SearchEntry(const DungeonCall& call, Point& at) {
    return SearchTemplate(GameWindow.load(), call.entry, -1, call.list, TopDown, at);
}

int64_t ReadPosition() {
    const int64_t x = ReadNumber(PositionXRect(), 7);
    const int64_t y = ReadNumber(PositionYRect(), 7);
    return x * 10000 + y;
}

// The entrance dialog lists the dungeon's name up to 400 px left of and 110 px above its marker.
bool EnterFromDialog(DungeonCall& call) {
    Point marker;
    if (!FindPicture(EntryDialogMarker, BottomRightQuarterRect(), marker)) return false;
    Point e;
    if (!FindTemplateOnBrightPixels({marker.x - 400, marker.y - 110, 400, 110}, call.entry, e)) return false;
    AppendLog("进入副本：" + call.name);
    ClickAt(e, 100, 0, 0);
    InDungeonFlag = 1;
    Delay(1000);
    Point button;
    if (FindBoldText(CentreRect(), "确定", false, button)) {
        ClickAt(button, 100, 0, 0);
        Delay(3000);
    } else {
        ClickAndPressZ();
        Delay(3000);
        if (FindBoldText(CentreRect(), "取消", false, button)) {
            ClickAt(button, 100, 0, 0);
            Delay(3000);
        }
    }
    return true;
}

bool EnterByChallenge() {
    Point challenge;
    if (!FindBoldTextSized(GameRect.get(), "挑战", false, challenge, -14)) return false;
    AppendLog("进入星宫遗迹");
    ClickAt(challenge, 100, 0, 0);
    InDungeonFlag = 1;
    Delay(1000);
    ClickAndPressZ();
    return true;
}

// VisitEnded: the leave control went after the character had been inside.
enum class Cycle { VisitEnded, NewCycle, End };

Cycle AfterWatch(WatchEnd end) {
    switch (end) {
        case WatchEnd::Completed: return Cycle::VisitEnded;
        case WatchEnd::NewCycle: return Cycle::NewCycle;
        case WatchEnd::End: return Cycle::End;
    }
    return Cycle::End;
}

// From the open list: to the entrance, inside, and through the fight watch.
Cycle RunCycleFromList(DungeonCall& call) {
    if (!FindListEntry(call) || !EntryEnterable(call) || !TravelToEntrance(call)) return Cycle::End;
    if (call.traits.dialogLine) call.entry = MakeTextTemplate(call.traits.dialogLine);
    if (WaitForArrival(call) == Arrival::Stalled) {
        AppendLog("寻路中");
        return Cycle::NewCycle;
    }
    Point label;
    if (FindText(RightHalfRect(), "余怪物", false, label)) call.oneCounter = true;  // never switched back
    call.deaths = 0;
    return AfterWatch(WatchFight(call, false));
}

enum class AfterVisit { Left, StillInside, Unsure };

// The leave control gone is not yet the dungeon left: a window may lie over it for longer than
// the presence check looks. The visit is over once the activity panel opens with no leave control
// beside it; the leave control seen again means the character is still inside.
AfterVisit LookAfterVisit(DungeonCall& call) {
    for (int look = 0; look < AfterVisitLooks; ++look) {
        if (look > 0) Delay(AfterVisitLookMs);
        Point leave;
        if (FindLeaveControl(leave)) return AfterVisit::StillInside;
        OpenDungeonList(call);
        if (call.anchor == Point{}) continue;  // the panel did not show
        if (!FindLeaveControl(leave)) return AfterVisit::Left;
        ClosePanel(call.anchor);
        return AfterVisit::StillInside;
    }
    return AfterVisit::Unsure;
}

}  // namespace

const DungeonTraits& TraitsOf(const std::string& name) {
    for (const DungeonTraits& t : Traits)
        if (name == t.name) return t;
    return NoTraits;
}

bool TravelStall::Note(int64_t reading) {
    if (reading == 0) return false;
    if (reading == last) return ++count > StallLimit;
    count = 0;
    last = reading;
    return false;
}

void OpenDungeonList(DungeonCall& call) {
    call.anchor = OpenActivityPanel("日常副本");
    call.list = RectAt(call.anchor, 200, 380);
    call.entry = MakeTextTemplate(call.name);
}

bool FindListEntry(DungeonCall& call) {
    Point at;
    if (SearchEntry(call, at)) return true;
    if (!FindText(call.list, "时空幻境", false, at)) HoldLeftButton(ListUpArrow(call.anchor), ScrollToStartMs);
    for (int search = 1; search <= ListSearches; ++search) {
        if (SearchEntry(call, at)) return true;
        if (search < ListSearches) HoldLeftButton(ListDownArrow(call.anchor), ScrollStepMs);
    }
    AppendLog("找不到副本，跳出" + call.name + MissPicture());
    InDungeonFlag = 0;
    return false;
}

bool EntryEnterable(DungeonCall& call) {
    Point at;
    if (FindTemplateOnBrightPixels(call.list, call.entry, at)) return true;
    AppendLog("副本无法进入 跳出" + call.name + MissPicture());
    InDungeonFlag = 0;
    return false;
}

bool TravelToEntrance(DungeonCall& call) {
    Point at;
    if (!SearchEntry(call, at)) {
        AppendLog("刷完：" + call.name + MissPicture());
        CountInRun(Tally::DungeonVisit);
        ClosePanel(call.anchor);
        InDungeonFlag = 0;
        return false;
    }
    DoubleClickAt(at, 100, 254, 0);
    ClosePanel(call.anchor);
    AppendLog("寻路中：" + call.name);
    return true;
}

Arrival WaitForArrival(DungeonCall& call) {
    call.stall.count = 0;
    for (int pass = 0; pass < ArrivalPasses; ++pass) {
        if (call.stall.Note(ReadPosition())) return Arrival::Stalled;
        Point leave;
        if (FindLeaveControl(leave)) {  // already inside
            InDungeonFlag = 1;
            return Arrival::Entered;
        }
        Delay(400);
        if (call.traits.challengeEntry ? EnterByChallenge() : EnterFromDialog(call)) return Arrival::Entered;
    }
    return Arrival::WaitedOut;
}

void RunDungeon(const std::string& name, int runs) {
    DungeonCall call;
    call.name = name;
    call.traits = TraitsOf(name);
    Cycle cycle = Cycle::NewCycle;
    for (int left = runs; left > 0;) {
        if (cycle == Cycle::VisitEnded) {
            switch (LookAfterVisit(call)) {
                case AfterVisit::StillInside:  // a window lay over the leave control
                    InDungeonFlag = 1;
                    cycle = AfterWatch(WatchFight(call, true));
                    if (cycle == Cycle::End) return;
                    continue;
                case AfterVisit::Left:  // with the list open
                    if (--left > 0) break;
                    AppendLog("刷完：" + name);
                    CountInRun(Tally::DungeonVisit);
                    ClosePanel(call.anchor);
                    InDungeonFlag = 0;
                    return;
                case AfterVisit::Unsure: break;  // the cycle goes on from the list, if it shows
            }
        } else {
            OpenDungeonList(call);
        }
        cycle = RunCycleFromList(call);
        if (cycle == Cycle::End) return;
    }
}
