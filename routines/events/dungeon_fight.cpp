// The fight watch of the dungeon runner: counters, the automatic fight, prompts, presence, deaths,
// weak revival and each dungeon's extras, pass after pass.
#include <algorithm>
#include <array>
#include <vector>

#include "engine/engine.h"
#include "gamewindow/settings_globals.h"
#include "routines/daily/screen_regions.h"
#include "routines/events/dungeon_steps.h"
#include "routines/events/special_runs.h"

namespace {

constexpr int WatchPasses = 100000;
constexpr int PresenceTries = 9;
constexpr int RevivalConfirmLooks = 3;
constexpr int RevivalWaitLimitMs = 5 * 60'000;

// A counter reads zero: its label is in the right half and the number beside it reads 0.
bool CounterReadsZero(const char* label) {
    Point p;
    return FindText(RightHalfRect(), label, false, p) && ReadNumber({p.x + 10, p.y - 13, 36, 26}, 3) == 0;
}

bool AllReadZero(const std::vector<const char*>& labels) {
    for (const char* label : labels)
        if (!CounterReadsZero(label)) return false;
    return true;
}

// Both readings zero, 2 s apart: the dungeon is done, and "开" leaves it.
void LeaveWhenCountersReadZero(const std::vector<const char*>& labels) {
    if (!AllReadZero(labels)) return;
    Delay(2000);
    Point leave;
    if (AllReadZero(labels) && FindLeaveControl(leave)) ClickAt(leave, 100, 0, 0);
}

// Nine looks for "开", 300 ms apart.
bool StillInside() {
    for (int look = 0; look < PresenceTries; ++look) {
        if (look > 0) Delay(300);
        Point leave;
        if (FindLeaveControl(leave)) return true;
    }
    return false;
}

// Until the revival prompt has been gone for three looks in a row: true. False once it has shown
// for five minutes: a revival that does not come would otherwise hold the dungeon flag, and with
// it every timed event, for as long as the prompt shows.
bool WaitForRevival() {
    int misses = 0;
    for (int shownMs = 0; InDungeonFlag == 1;) {
        Point prompt;
        if (FindText(BottomHalfRect(), "地复活", false, prompt)) {
            misses = 0;
            if (shownMs >= RevivalWaitLimitMs) return false;
            Delay(1000);
            shownMs += 1000;
            continue;
        }
        if (++misses == RevivalConfirmLooks) return true;
        Delay(300);
    }
    return true;
}

// "开", then "确定" of the game's question whether to leave: true once both were pressed.
bool LeaveByControl() {
    Point leave, confirm;
    if (!FindLeaveControl(leave)) return false;
    ClickAt(leave, 100, 0, 0);
    Delay(1500);
    if (!FindBoldText(BottomHalfRect(), "确定", false, confirm)) return false;
    ClickAt(confirm, 100, 0, 0);
    AppendLog("退出副本");
    InDungeonFlag = 0;
    return true;
}

bool LeaveAfterDeaths() {
    AppendLog("副本死亡次数达到设置值:" + std::to_string(DeathLimit.load()) + ";执行退出副本操作");
    CountInRun(Tally::DeathLimit);
    return LeaveByControl();
}

bool WeakRevivalOffered(const DungeonCall& call, Point& at) {
    return !call.traits.ignoresWeakRevival && FindText(RightHalfRect(), "虚弱复活", false, at);
}

void TowerDefenceExtras() {
    Point at;
    if (FindPicture(ChestRewardButton, CentreRect(), at)) {
        AppendLog("领取宝箱宝物");
        ClickAt(at, 100, 0, 0);
    }
    Delay(200);
    if (FindPicture(TowerSkillIcon, RightHalfRect(), at)) {
        AppendLog("#技 AND 逆袭之女神跪地");
        ClickAt(at, 100, 0, 0);
    }
}

void RuinsExtras() {
    Point at;
    if (FindPicture(RuinsChestIcon, BottomHalfRect(), at)) {
        AppendLog("星宫宝箱");
        ClickAt(at, 100, 0, 0);
        Delay(500);
    }
    if (FindBoldTextSized(RightHalfRect(), "下一层", false, at, -14)) {
        AppendLog("去下一层玩了去");
        ClickAt(at, 100, 0, 0);
        Delay(800);
        ClickAndPressZ();
    }
}

void PetDungeonExtras() {
    Point at;
    if (FindPicture(PetDungeonIcon, RightHalfRect(), at)) ClickAt(at, 100, 0, 0);
}

// Each dungeon's own step of the pass; the first entry whose name matches is the one.
struct DungeonExtra {
    const char* name;
    bool bySubstring;  // all levels of the dungeon ("[普]", "[精]", "[难]")
    void (*run)();
};
constexpr std::array<DungeonExtra, 5> Extras = {{
    {"冰寒绝境", true, ChainClimbFromDungeon},
    {"塔防法阵", true, TowerDefenceExtras},
    {"星宫遗迹", false, RuinsExtras},
    {"宠物仙境", false, PetDungeonExtras},
    {"海贼世界", false, RunPirateTrials},
}};

void RunExtras(const std::string& name) {
    for (const DungeonExtra& extra : Extras) {
        const bool match = extra.bySubstring ? name.find(extra.name) != std::string::npos : name == extra.name;
        if (!match) continue;
        extra.run();
        return;
    }
}

// FindBoldText of `text` in `area` on one picture of the game window in which the bold `other`,
// found at `otherAt`, is painted over, so that no part of it can match.
bool FindBoldTextOtherThan(Rect area, const std::string& text, const std::string& other, Point otherAt, Point& at) {
    at = {};
    Rect whole{};
    PixelImage picture;
    if (!CaptureImage(GameWindow.load(), whole, picture)) return false;
    const TextTemplate cover = MakeTextTemplate(other, GameFontFace, GameFontHeight, true);
    const Point corner{otherAt.x - cover.centre().x - 1, otherAt.y - cover.centre().y - 1};
    for (int y = std::max(0, corner.y); y < std::min(picture.height, corner.y + cover.height()); ++y)
        for (int x = std::max(0, corner.x); x < std::min(picture.width, corner.x + cover.width()); ++x) picture.at(x, y) = 0;
    const TextTemplate tmpl = MakeTextTemplate(text, GameFontFace, GameFontHeight, true);
    // The candidates of a search of the captured area alone start one pixel inside it.
    return FindTemplateInPicture(picture, tmpl, -1, {area.x + 1, area.y + 1, area.w - 1, area.h - 1}, TopDown, at);
}

}  // namespace

// The leave control is a bold "开" anywhere in the right half. A bag reward's prompt "前往开启" at the
// bottom right has one too, and the watcher leaves the prompt alone while the runner is inside: taken
// for the leave control, it held the runner in the dungeon for as long as it showed. So while the
// prompt shows, its caption does not count, and the search goes on past it.
bool FindLeaveControl(Point& at) {
    Point prompt;
    if (!FindBoldText(BottomRightQuarterRect(), "往开", false, prompt)) return FindBoldText(RightHalfRect(), "开", false, at);
    return FindBoldTextOtherThan(RightHalfRect(), "开", "往开", prompt, at);
}

WatchEnd WatchFight(DungeonCall& call, bool inside) {
    bool sawInside = inside;
    for (int pass = 0; pass < WatchPasses; ++pass) {
        if (!call.traits.noCounters) {
            if (call.oneCounter) LeaveWhenCountersReadZero({"余怪物"});
            else LeaveWhenCountersReadZero({"怪剩余", "SS剩余"});
        }
        Point at;
        if (!FindPicture(TopBarMarker, TopHalfRect(), at)) ClickAndPressZ();  // the automatic fight
        if (FindBoldText(BottomHalfRect(), "取消", false, at)) ClickAt(at, 100, 0, 0);
        Delay(300);
        if (!StillInside()) {
            AppendLog("副本已退出");
            InDungeonFlag = 0;
            Delay(1000);
            return sawInside ? WatchEnd::Completed : WatchEnd::NewCycle;
        }
        sawInside = true;
        Delay(300);
        if (FindText(BottomHalfRect(), "地复活", false, at)) {
            AppendLog("死亡状态等待复活");
            const bool revived = WaitForRevival();
            if (!revived) AppendLog("复活等待超过5分钟 再次尝试复活");
            const bool atLimit = ++call.deaths >= DeathLimit.load();
            if (atLimit && LeaveAfterDeaths()) return WatchEnd::End;
            // Still lying there: the weak revival below takes the character out where the dungeon
            // offers it; elsewhere the dungeon is left as at the death limit.
            if (!revived && !atLimit && !WeakRevivalOffered(call, at) && LeaveByControl()) return WatchEnd::End;
        }
        if (WeakRevivalOffered(call, at)) {
            ClickAt(at, 100, 0, 0);
            AppendLog("虚弱复活退出副本");
            InDungeonFlag = 0;
            if (call.traits.weakRevivalEnds) {
                AppendLog("星宫遗迹打不过了  ");
                return WatchEnd::End;
            }
            Delay(1000);
            return WatchEnd::NewCycle;
        }
        RunExtras(call.name);
    }
    Delay(1000);
    InDungeonFlag = 0;
    return WatchEnd::NewCycle;
}
