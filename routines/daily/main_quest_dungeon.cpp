// The story dungeon of the main quest line, and its once-per-program pet step.
#include "engine/engine.h"
#include "gamewindow/settings_globals.h"
#include "routines/daily/main_quest.h"
#include "routines/daily/main_quest_steps.h"
#include "routines/daily/screen_regions.h"

namespace {

// StoryDungeonStep enters the dungeon by its entry marker or its prompt, sets InDungeonFlag, then
// runs up to 10000 turns of checks: ClickAndPressZ when the top-bar marker is missing, a presence
// check, the pet steps, the chest and the tower skill. It returns when presence is lost or the
// "开副本" control is clicked, and clears InDungeonFlag in both cases; if all turns run out, the flag
// stays 1. PetDeployedFlag is shared across every call in the program run.
constexpr int DungeonTurns = 10000;
constexpr int PresenceLooks = 9;
constexpr int PetWindowKey = 0x4E;  // N
constexpr Point BesideTheCharacterPanel{80, 30};

bool Inside() {
    Point at;
    // Up to nine looks, with 300 ms after each miss: about 2.7 s without the control before the
    // character counts as outside.
    for (int look = 0; look < PresenceLooks; ++look) {
        if (FindBoldText(RightHalfRect(), "开", false, at)) return true;
        Delay(300);
    }
    return false;
}

void OpenPetWindow() {
    ClickAt(BesideTheCharacterPanel, 100, 0, 0);
    GameInput.KeyPress(GameWindow.load(), PetWindowKey);
}

// Sends a pet out when none is: its deploy button in the pet window, then the window's close.
void DeployPetOnce() {
    if (PetDeployedFlag) return;
    Point at;
    if (!FindPicture(PetOutTemplate, TopLeftQuarterRect(), at)) {
        OpenPetWindow();
        Delay(1500);
        Point b;
        if (FindPicture(ButtonCornerTemplates[0], RightHalfRect(), b) ||
            FindPicture(ButtonCornerTemplates[1], RightHalfRect(), b)) {
            ClickAt(b, 100, 0, 0);
            Delay(300);
            ClickAt(b, 100, 101, -157);
        }
    }
    // Set even when no deploy button was found, so the pet step is tried only once per program
    // run.
    PetDeployedFlag = true;
}

// The capture prompt, then the new pet's egg opened from the pet window.
void CapturePet() {
    Point c;
    if (!FindBoldText(TopHalfRect(), "点击抓捕", false, c)) return;
    ClickAt(c, 100, 140, 0);
    Delay(1800);
    Point egg;
    if (!FindBoldText(BottomRightQuarterRect(), "点击打开", false, egg)) return;
    OpenPetWindow();
    Delay(1000);
    Point s;
    if (!FindBoldText(TopHalfRect(), "选", false, s)) return;
    for (int dx : {64, 49, 34}) ClickAt(s, 100, dx, -136);
}

}  // namespace

void StoryDungeonStep() {
    Point d, e;
    if (!FindPicture(DungeonEntryTemplate, LeftHalfRect(), d) && !FindBoldText(RightHalfRect(), "点击进入", false, e))
        return;
    // Finding the marker skips the prompt search, so e is not searched then and the marker's point
    // is clicked instead.
    if (e.x != 0) ClickAt(e, 100, -250, 0);
    else ClickAt(d, 100, 25, 4);
    InDungeonFlag = 1;
    AppendLog("进入副本");
    Delay(1000);
    for (int turn = 0; turn < DungeonTurns; ++turn) {
        Point at;
        if (!FindPicture(TopBarMarker, TopHalfRect(), at)) ClickAndPressZ();
        Delay(300);
        if (!Inside()) {
            AppendLog("副本已退出");
            InDungeonFlag = 0;
            return;
        }
        DeployPetOnce();
        Delay(200);
        CapturePet();
        if (FindPicture(ChestRewardButton, CentreRect(), at)) {
            AppendLog("领取宝箱宝物");
            ClickAt(at, 100, 0, 0);
        }
        Delay(200);
        if (FindPicture(TowerSkillIcon, RightHalfRect(), at)) {
            AppendLog("#技 AND 逆袭之女神跪地");
            ClickAt(at, 100, 0, 0);
        }
        Delay(200);
        if (FindBoldText(RightHalfRect(), "开副本", false, at)) {
            ClickAt(at, 100, 115, 0);
            InDungeonFlag = 0;
            return;
        }
        Delay(200);
    }
}
