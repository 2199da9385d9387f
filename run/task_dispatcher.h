// The body of the run's main thread: walks the ticked activities in their fixed order and, while
// "选择框_循环执行" is ticked, repeats the daily and dungeon blocks.
#pragma once

#include <array>
#include <string>

struct DungeonRow {
    const char* checkBox;
    const char* name;  // as the dungeon runner knows it
    int runs;
};

// In dispatch order. The material dungeons of rows 15 and 16 come twice, so a ticked box runs
// its dungeon twice per pass; the twin-fiend dungeons are named "境穴" by the runner.
extern const std::array<DungeonRow, 28> DungeonTable;

void RunTaskList();
// "一键占补": fills the free places of the trial ranking.
void OneClickFill();
