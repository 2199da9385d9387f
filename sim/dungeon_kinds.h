// What each kind of daily dungeon adds to its instance: how many monsters a floor holds, the
// tower-defence chests and skill, the ruins' floor chests and "下一层", the trial tower's floors,
// the pet dungeon's object and the end of the pirate course.
#pragma once

#include <cstdint>

#include "sim/dungeons.h"

namespace sim {

// The monsters of the dungeon's floor (1 for the dungeons without floors).
void KindMonsters(const DungeonInfo& info, const DungeonKnobs& knobs, int floor, int& monsters, int& bosses);
// On entering: the kind's pieces from the start.
void StartKindPieces(GameState& state, DungeonWorld& dungeon, const DungeonInfo& info, int64_t nowMs);
// The kind's processes due by nowMs; the instance has been advanced to nowMs.
void AdvanceKindPieces(GameState& state, DungeonWorld& dungeon, const DungeonInfo& info, int64_t nowMs);
// When the kind's next process is due (the instance has to be advanced that far first); -1: none.
int64_t NextKindEvent(const DungeonWorld& dungeon, const DungeonInfo& info);
void AddKindPieces(Scene& scene, const GameState& state, const DungeonWorld& dungeon, const DungeonInfo& info);
void KindAction(GameState& state, DungeonWorld& dungeon, const DungeonInfo& info, DungeonButton button, int64_t nowMs);

}  // namespace sim
