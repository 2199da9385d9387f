#include "run/task_dispatcher.h"

#include "engine/activity_log.h"
#include "engine/click_helpers.h"
#include "engine/run_control.h"
#include "engine/text_search.h"
#include "gamewindow/settings_globals.h"
#include "run/controls.h"
#include "run/routines.h"
#include "run/stray_windows.h"

const std::array<DungeonRow, 28> DungeonTable = {{
    {"选择框_经验副本", "经验试炼", 2},
    {"选择框_金钱宝库", "金钱宝库", 2},
    {"选择框_时装幻街", "时装幻街", 3},
    {"选择框_宠物仙境", "宠物仙境", 3},
    {"选择框_羽翼神域", "羽翼神域", 3},
    {"选择框_海贼世界", "海贼世界", 1},
    {"选择框_冰寒绝境普", "冰寒绝境[普]", 2},
    {"选择框_冰寒绝境精", "冰寒绝境[精]", 2},
    {"选择框_冰寒绝境难", "冰寒绝境[难]", 2},
    {"选择框_塔防法阵普", "塔防法阵[普]", 2},
    {"选择框_塔防法阵精", "塔防法阵[精]", 2},
    {"选择框_塔防法阵难", "塔防法阵[难]", 2},
    {"选择框_连斩之王", "连斩之王", 1},
    {"选择框_初级材料", "初级材料", 2},
    {"选择框_中级材料", "中级材料", 2},
    {"选择框_高级材料", "高级材料", 2},
    {"选择框_中级材料", "中级材料", 2},
    {"选择框_高级材料", "高级材料", 2},
    {"选择框_时空幻境", "时空幻境", 1},
    {"选择框_情深深组", "情深深[组]", 1},
    {"选择框_魔神塔防难组", "魔神塔防[难][组]", 1},
    {"选择框_魔神塔防精组", "魔神塔防[精][组]", 1},
    {"选择框_魔神塔防普组", "魔神塔防[普][组]", 1},
    {"选择框_双煞镜穴难组", "双煞境穴[难][组]", 2},
    {"选择框_双煞镜穴精组", "双煞境穴[精][组]", 2},
    {"选择框_双煞镜穴普组", "双煞境穴[普][组]", 2},
    {"选择框_星宫遗迹", "星宫遗迹", 1},
    {"选择框_磨练之塔", "磨练之塔", 1},
}};

namespace {

struct DailyStep {
    const char* checkBox;
    std::function<void()> RoutineTable::*routine;
};

const std::array<DailyStep, 7> DailySteps = {{
    {"选择框_每日珍品", &RoutineTable::dailyTreasure},
    {"选择框_每日屠魔", &RoutineTable::dailyDemonHunt},
    {"选择框_每日进修", &RoutineTable::dailyStudy},
    {"选择框_每日循环", &RoutineTable::dailyLoop},
    {"选择框_每日公会", &RoutineTable::dailyGuild},
    {"选择框_每周循环", &RoutineTable::weeklyLoop},
    {"选择框_每日悬赏", &RoutineTable::dailyBounty},
}};

// Between passes of the loop: an empty pass would otherwise spin without ever reaching a wait,
// where a stop takes effect.
constexpr int PassPauseMs = 1000;

// Between routines: a window the last one left open (a lost click on its close button, a routine
// given up or stopped inside) would cover the next one's activity panel.
void Reset(StrayWindowNotes& notes) {
    InDungeonFlag = 0;
    CloseStrayWindows(notes);
}

// Up to n escort runs, n from "编辑框1"; the box keeps the player's number for the next run
// start. Stops early once the routine reports the day's escorts done (that call made none).
void EscortBlock() {
    const int32_t wanted = ControlInteger("编辑框1");
    int made = 0;
    for (int32_t call = 0; call < wanted; ++call) {
        if (Routines().escortRun()) break;
        made += 1;
    }
    AppendLog("立即护送本轮完成" + std::to_string(made) + "次");
}

void PetParadiseStep() {
    Routines().petParadise();
    Delay(700);
    Point p;
    if (FindText(TopHalfRect(), "英雄", false, p)) ClickAt(p, 100, 581, -25);  // closes the hero panel
}

void TradeRunsStep() {
    Routines().tradeRuns();
    Point p;
    if (FindText(TopHalfRect(), "场景地图", false, p)) ClickAt(p, 100, 653, -26);  // closes the scene map
    Delay(700);
}

void DailyBlock(StrayWindowNotes& notes) {
    if (IsTicked("选择框_完成所有日常")) {
        Routines().allDailies();
        return;
    }
    for (const DailyStep& step : DailySteps) {
        if (!IsTicked(step.checkBox)) continue;
        (Routines().*step.routine)();
        Reset(notes);
    }
}

void DungeonBlock() {
    for (const DungeonRow& row : DungeonTable)
        if (IsTicked(row.checkBox)) Routines().runDungeon(row.name, row.runs);
}

}  // namespace

void RunTaskList() {
    RewardThreshold = ControlInteger("编辑框_丰厚度");
    AppendLog("提示奖励代码段设置开关:" + std::to_string(RewardThreshold.load()));
    DeathLimit = ControlInteger("编辑框_副死次");
    AppendLog("副本死亡最大次数设置为:" + std::to_string(DeathLimit.load()));

    StrayWindowNotes notes;
    CloseStrayWindows(notes);  // left by a run stopped inside a routine
    if (IsTicked("选择框_一键占补")) {
        OneClickFill();
        Reset(notes);
    }
    if (IsTicked("选择框_开启主线")) {
        Routines().mainQuest(IsTicked("选择框_主线护送仙女"));
        Reset(notes);
    }
    if (IsTicked("选择框_立即护送")) EscortBlock();
    if (IsTicked("选择框_宠物天堂")) {
        PetParadiseStep();
        Reset(notes);
    }
    if (IsTicked("选择框_跑商")) {
        TradeRunsStep();
        Reset(notes);
    }
    for (;;) {
        DailyBlock(notes);
        DungeonBlock();
        Reset(notes);
        if (!IsTicked("选择框_循环执行")) return;
        Delay(PassPauseMs);
    }
}
