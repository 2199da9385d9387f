#include "routines/daily/pet_paradise.h"

#include <string>

#include "engine/engine.h"
#include "gamewindow/settings_globals.h"

namespace {

constexpr int PanelTries = 2;
constexpr int StageTurns = 10000;
constexpr int PresenceLooks = 9;
constexpr const char* StoppedLine = "战斗力不足停止宠物天堂";

enum class StageEnd { Left, Stopped };

bool FindHero(Point& h) { return FindText(TopHalfRect(), "英雄", false, h); }

// The leave control of the stage's side panel: while it shows, the character is inside.
bool FindLeaveControl(Point& at) { return FindBoldText(RightHalfRect(), "开", false, at); }

// The remaining-monster counter; true when it shows and reads 0 (or cannot be read).
bool CounterReadsZero() {
    Point m;
    if (!FindText(RightHalfRect(), "余怪物", false, m)) return false;
    return ReadNumber(MakeRect(m.x + 10, m.y - 13, 36, 26), 3) == 0;
}

// Enters the panel in hero mode; false when neither the panel nor its icon could be found.
bool EnterPanel(Point& h) {
    h = {};
    for (int attempt = 0; attempt < PanelTries; ++attempt) {
        if (FindHero(h)) {
            ClickAt(h, 100, 0, 0);
            Delay(400);
            ClickAt(h, 100, -95, 38);  // the panel's first page
            Delay(400);
            AppendLog("进入宠物天堂成功");
            break;
        }
        Point icon;
        if (!FindPicture(PetParadiseIconTemplate, RightHalfRect(), icon)) {
            AppendLog("没找到宠物天堂" + MissPicture());
            return false;
        }
        ClickAt(icon, 100, 0, 0);
        Delay(800);
    }
    if (h.x == 0) AppendLog("进入宠物天堂失败" + MissPicture());
    return true;
}

StageEnd FightStage(int stage) {
    for (int turn = 0; turn < StageTurns; ++turn) {
        Point at;
        if (!FindPicture(TopBarMarker, TopHalfRect(), at)) ClickAndPressZ();
        // A wave can read 0 for a moment before the next one shows: only a second 0 a second
        // later counts as cleared.
        if (CounterReadsZero()) {
            Delay(1000);
            if (CounterReadsZero()) {
                Delay(800);
                if (FindLeaveControl(at)) {
                    ClickAt(at, 100, 0, 0);
                    Delay(800);
                    AppendLog("刷完第" + std::to_string(stage) + "关");
                    CountInRun(Tally::PetStage);
                    return StageEnd::Left;
                }
            }
        }
        bool inside = false;
        for (int look = 0; look < PresenceLooks && !inside; ++look) {
            inside = FindLeaveControl(at);
            if (!inside) Delay(300);
        }
        if (FindBoldText(RightHalfRect(), "虚弱复活", false, at)) {
            // Revive before stopping, so that the character is not left dead.
            ClickAt(at, 100, 0, 0);
            AppendLog(StoppedLine);
            InDungeonFlag = 0;
            return StageEnd::Stopped;
        }
        if (!inside) {
            AppendLog(StoppedLine);
            InDungeonFlag = 0;
            return StageEnd::Stopped;
        }
        Delay(500);
    }
    return StageEnd::Left;
}

// One page of twelve slots from the anchor; false when a stage stopped the routine. `entered`
// counts the stages entered in this call.
bool WalkGrid(Point h, int& entered) {
    for (int row = 0; row < PetParadiseRows; ++row) {
        for (int column = 0; column < PetParadiseColumns; ++column) {
            const Point slot{h.x + PetParadiseFirstSlotDx + PetParadiseColumnStep * column,
                             h.y + PetParadiseFirstSlotDy + PetParadiseRowStep * row};
            // A click lost on its way leaves the panel showing just as a closed slot does: a
            // second click keeps the stage from being lost for the day.
            Point still;
            ClickAt(slot, 100, 0, 0);
            if (FindHero(still)) ClickAt(slot, 100, 0, 0);
            if (FindHero(still)) continue;  // the stage did not open
            InDungeonFlag = 1;
            entered += 1;
            if (FightStage(entered) == StageEnd::Stopped) return false;
            InDungeonFlag = 0;
        }
    }
    return true;
}

}  // namespace

void PetParadise() {
    Point h;
    if (!EnterPanel(h)) return;
    int entered = 0;
    if (!WalkGrid(h, entered)) return;
    if (entered <= 1) return;
    if (!FindHero(h)) return;
    ClickAt(h, 100, 174, 36);  // the panel's second page
    Delay(500);
    WalkGrid(h, entered);
}
