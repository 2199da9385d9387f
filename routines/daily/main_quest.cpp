#include "routines/daily/main_quest.h"

#include "engine/engine.h"
#include "routines/daily/main_quest_steps.h"
#include "routines/daily/quest_panel.h"
#include "routines/daily/screen_regions.h"
#include "routines/escort/start_escort.h"

std::atomic<bool> PetDeployedFlag{false};

namespace {

constexpr int EscortWaitTurns = 1000;
constexpr int EscKey = 0x1B;
constexpr Point CutScenePoint{30, 30};

// A story cut-scene turns the whole window black; exactly 0, a near-black pixel is game scenery.
void SkipBlackScreen() {
    uint32_t colour = 0;
    if (!PixelColourAt(GameWindow.load(), CutScenePoint, colour) || colour != 0) return;
    ClickAt(CutScenePoint, 100, 0, 0);
    GameInput.KeyPress(GameWindow.load(), EscKey);
}

void ClickBoldCaption(Rect area, const char* caption) {
    Point at;
    if (FindBoldText(area, caption, false, at)) ClickAt(at, 100, 0, 0);
}

// The escort of the level-37 story: started with the panel's refresh option, then followed until
// the game's "确定" at its end.
void EscortStep() {
    Point q;
    if (!FindBoldTextAt14(BottomHalfRect(), "开始护送", false, q)) return;
    StartEscort(q);
    for (int turn = 0; turn < EscortWaitTurns; ++turn) {
        PressDialogButton();
        Point ok;
        if (FindBoldText(CentreRect(), "确定", false, ok)) {
            ClickAt(ok, 100, 0, 0);
            return;
        }
        Delay(500);
    }
}

// The skill fruit, the skill window's arrow, then learn or upgrade and close the window.
void SkillsStep() {
    Point at;
    if (FindBoldTextAt14(BottomHalfRect(), "果", false, at)) ClickAt(at, 100, 0, 0);
    if (FindPicture(SkillUpgradeTemplate, BottomHalfRect(), at)) {
        ClickAt(at, 100, 0, 0);
        Delay(300);
    }
    Point q;
    if (FindBoldTextAt14(BottomHalfRect(), "升级", false, q) || FindBoldTextAt14(BottomHalfRect(), "学习", false, q)) {
        ClickAt(q, 100, 0, 35);
        ClickAt(q, 100, 94, -426);  // closes the skill window
    }
}

// The bag's reward button, then the window it opens closed again.
void CollectStep() {
    Point at;
    if (FindPicture(BagItemButton, BottomHalfRect(), at)) ClickAt(at, 100, 0, 0);
    Point a;
    if (FindText(TopHalfRect(), "全部", false, a)) ClickAt(a, 100, 350, -25);
}

}  // namespace

// The story's row can be scrolled out of the tracker's view by the chains' searches: then neither
// its link nor the level wall shows, and the turns would go on for ever. After so many turns
// without the story's tag the tracker is scrolled to its top; after so many scrolls in a row in
// vain the routine gives up. A gap the story comes back from (a cut-scene played out, a window
// over the tracker for a while) starts the count again: over a long story they are many.
constexpr int TurnsWithoutStory = 20;
constexpr int ScrollsWithoutStory = 3;

bool StoryInTracker() {
    Rect tagColumn = QuestTrackerRect();
    tagColumn.w = 40;
    Point at;
    return FindText(tagColumn, "主", false, at);
}

void MainQuest(bool escortFairy) {
    int turnsWithout = 0;
    int scrolls = 0;
    for (int turn = 0;; ++turn) {
        Point wall;
        if (FindText(QuestTrackerRect(), "等级达到", false, wall)) {
            AppendLog("任务等级不够了");
            return;
        }
        if (StoryInTracker()) {
            turnsWithout = 0;
            scrolls = 0;
        } else {
            turnsWithout += 1;
        }
        if (turnsWithout >= TurnsWithoutStory) {
            if (scrolls == ScrollsWithoutStory) {
                AppendLog("任务栏中没有主线任务");
                return;
            }
            ScrollTrackerToTop();
            scrolls += 1;
            turnsWithout = 0;
            continue;
        }
        if (ClickQuestTrackerEntry("")) CountInRun(Tally::StoryStep);
        PressDialogButton();
        if (SideTaskDue(turn, StoryDungeonPeriod)) StoryDungeonStep();
        SkipBlackScreen();
        if (SideTaskDue(turn, EquipPeriod)) ClickBoldCaption(RightHalfRect(), "装备");
        if (SideTaskDue(turn, UsePeriod)) ClickBoldCaption(RightHalfRect(), "使用");
        if (SideTaskDue(turn, SkillsPeriod)) SkillsStep();
        if (SideTaskDue(turn, CollectPeriod)) CollectStep();
        PressDialogButton();
        if (escortFairy) EscortStep();
        Delay(500);
    }
}
