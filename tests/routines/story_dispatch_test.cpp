// The main quest line and pet paradise as the dispatcher runs them, through the installed
// routine table: a fresh character's story to the level wall, then the hero stages its level
// opens, and the stage panel closed afterwards.
#include <gtest/gtest.h>

#include "app/core/control_table.h"
#include "app/core/installed_routines.h"
#include "run/controls.h"
#include "run/routines.h"
#include "run/task_dispatcher.h"
#include "story_fixture.h"

using story_fixture::StoryGame;
using sim::GameState;

TEST(StoryDispatch, MainQuestThenPetParadiseFromTheirBoxes) {
    StoryGame g;
    for (const ControlSpec& control : ControlTable()) {
        ControlState state;
        state.kind = control.kind;
        state.text = control.caption;
        state.radioGroup = control.radioGroup;  // every box cleared
        DefineControl(control.name, state);
    }
    for (const char* box : {"选择框_开启主线", "选择框_主线护送仙女", "选择框_宠物天堂"}) SetTicked(box, true);
    InstallRoutines();
    g.Change([](GameState& s) { sim::FreshCharacter(s); });

    ASSERT_TRUE(g.Run(RunTaskList, 3'600'000));
    const GameState s = g.State();
    EXPECT_EQ(s.story.quest, 12);
    EXPECT_EQ(s.level, 37);
    // Hero stages need 30, 32, 34, 36, ...: four open at level 37.
    EXPECT_EQ(s.petParadise.visits,
              (std::vector<std::string>{"第1关: cleared", "第2关: cleared", "第3关: cleared", "第4关: cleared"}));
    EXPECT_FALSE(s.petParadise.panelOpen);
    EXPECT_TRUE(g.Happened("pet paradise closed"));
    std::vector<std::string> routineLines;
    for (const std::string& line : g.log.all())
        if (line.find("设置") == std::string::npos) routineLines.push_back(line);
    ASSERT_GE(routineLines.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(routineLines.end() - 6, routineLines.end()),
              (std::vector<std::string>{"任务等级不够了", "进入宠物天堂成功", "刷完第1关", "刷完第2关", "刷完第3关", "刷完第4关"}));
    EXPECT_EQ(InDungeonFlag, 0);
    Routines() = UnavailableRoutines();
    ClearControls();
}
