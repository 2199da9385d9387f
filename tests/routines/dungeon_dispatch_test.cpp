// The whole "副本挑战" page from the dispatcher against the simulated game: every row of the
// dungeon table, each ending with its own line.
#include <gtest/gtest.h>

#include "app/core/control_panel.h"
#include "app/core/control_table.h"
#include "app/core/installed_routines.h"
#include "dungeon_fixture.h"
#include "run/controls.h"
#include "run/routines.h"
#include "run/task_dispatcher.h"

using dungeon_fixture::DungeonGame;
using sim::GameState;

namespace {

// The page's boxes that "一键选择所有" leaves alone.
const char* const OtherBoxes[] = {
    "选择框_海贼世界",       "选择框_时空幻境",       "选择框_情深深组",       "选择框_魔神塔防难组",
    "选择框_魔神塔防精组",   "选择框_魔神塔防普组",   "选择框_双煞镜穴难组",   "选择框_双煞镜穴精组",
    "选择框_双煞镜穴普组",
};

bool IsEndLine(const std::string& line) {
    for (const char* start : {"刷完：", "找不到副本，跳出", "副本无法进入 跳出", "退出副本", "星宫遗迹打不过了"})
        if (line.rfind(start, 0) == 0) return true;
    return false;
}

struct DispatchedPage : DungeonGame {
    DispatchedPage() {
        for (const ControlSpec& control : ControlTable()) {
            ControlState state;
            state.kind = control.kind;
            state.text = control.caption;
            state.radioGroup = control.radioGroup;  // every box starts cleared, the loop box too
            DefineControl(control.name, state);
        }
        ClickControl("选择框_一键选择所有");
        for (const char* box : OtherBoxes) SetTicked(box, true);
        InstallRoutines();
        Change([](GameState& s) { s.level = 80; });
    }
    ~DispatchedPage() {
        Routines() = UnavailableRoutines();
        ClearControls();
    }

    std::vector<std::string> EndLines() {
        std::vector<std::string> ends;
        for (const std::string& line : log.all())
            if (IsEndLine(line)) ends.push_back(line);
        return ends;
    }
};

// Each dungeon's count for the day is as many visits as its row asks, so the material rows that
// come twice find their dungeon gone from the list the second time.
const std::vector<std::string> ExpectedEnds = {
    "刷完：经验试炼",        "刷完：金钱宝库",        "刷完：时装幻街",        "刷完：宠物仙境",
    "刷完：羽翼神域",        "刷完：海贼世界",        "刷完：冰寒绝境[普]",    "刷完：冰寒绝境[精]",
    "刷完：冰寒绝境[难]",    "刷完：塔防法阵[普]",    "刷完：塔防法阵[精]",    "刷完：塔防法阵[难]",
    "刷完：连斩之王",        "刷完：初级材料",        "刷完：中级材料",        "刷完：高级材料",
    "找不到副本，跳出中级材料", "找不到副本，跳出高级材料", "刷完：时空幻境",    "刷完：情深深[组]",
    "刷完：魔神塔防[难][组]", "刷完：魔神塔防[精][组]", "刷完：魔神塔防[普][组]", "刷完：双煞境穴[难][组]",
    "刷完：双煞境穴[精][组]", "刷完：双煞境穴[普][组]", "刷完：星宫遗迹",        "刷完：磨练之塔",
};

void ExpectEveryDungeonDone(DispatchedPage& g) {
    const GameState s = g.State();
    for (const sim::PanelEntry& e : s.dungeons) EXPECT_EQ(e.done, e.limit) << e.name;
    int completed = 0;
    for (const sim::DungeonInfo& info : sim::Dungeons) completed += info.dailyLimit;
    EXPECT_EQ(int(s.dungeon.visits.size()), completed);
    EXPECT_FALSE(s.dungeon.interior.inside);
    EXPECT_EQ(InDungeonFlag.load(), 0);
}

}  // namespace

TEST(DungeonPage, EveryRowRunsFromTheDispatcherAndEndsWithItsLine) {
    DispatchedPage g;
    ASSERT_EQ(ExpectedEnds.size(), DungeonTable.size());
    ASSERT_TRUE(g.Run(RunTaskList, 4 * 3600'000));
    EXPECT_EQ(g.EndLines(), ExpectedEnds);
    ExpectEveryDungeonDone(g);
    const GameState s = g.State();
    EXPECT_GT(s.dungeon.chestsOpened, 0);  // tower-defence chests and ruins chests
    EXPECT_GT(s.dungeon.skillsUsed, 0);
    EXPECT_GT(s.dungeon.petsCaught, 0);
}

TEST(DungeonPage, EveryDungeonStillCompletesItsVisitsWithLostClicksAndASlowWalk) {
    DispatchedPage g;
    g.Change([](GameState& s) {
        s.faults.lostClickPercent = 5;
        s.dungeon.knobs.walkUnitsPerSecond = 40;
    });
    ASSERT_TRUE(g.Run(RunTaskList, 8 * 3600'000));
    EXPECT_EQ(g.EndLines(), ExpectedEnds);
    ExpectEveryDungeonDone(g);
    EXPECT_GT(g.Events("lost click", true), 0);
}
