// The main quest line ("开启主线任务"): follow the story quest of the tracker turn by turn, press
// the dialogs, skip the black cut-scenes, and on a fixed cadence do what the story keeps asking
// for: clear a story dungeon, equip new gear, use new items, learn skills, collect rewards. Ends
// when the next story quest needs a higher level than the character has.
#pragma once

#include <atomic>

// Side tasks by period: a task with period p runs on the turns t with t mod p = 1.
inline constexpr int StoryDungeonPeriod = 2;
inline constexpr int EquipPeriod = 3;
inline constexpr int UsePeriod = 4;
inline constexpr int SkillsPeriod = 5;
inline constexpr int CollectPeriod = 6;

inline constexpr bool SideTaskDue(int turn, int period) { return turn % period == 1; }

// Whether the story dungeon's pet step has run: once per program run, over every bot start.
extern std::atomic<bool> PetDeployedFlag;

// escortFairy: "选择框_主线护送仙女", also make the escort of the level-37 story.
void MainQuest(bool escortFairy);
