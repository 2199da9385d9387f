// What the story's files share: the story quest in the tracker, the end of its step, the fairy's
// escort and the story dungeons.
#pragma once

#include <cstdint>
#include <string>

#include "sim/story.h"

namespace sim {

TrackedQuest* StoryTracked(GameState& state);
const TrackedQuest* StoryTracked(const GameState& state);
// The step of the story quest is done: back to its giver to hand it in.
void StoryStepDone(GameState& state, int64_t nowMs);
// The same when the quest's step is of this kind and about this target (empty: any).
void StepDoneIf(GameState& state, StoryStep step, const std::string& target, int64_t nowMs);

// The fairy's window: the escort giver's, with "开始护送" and the refresh options.
void OfferStoryEscort(GameState& state, int64_t nowMs);
void AdvanceStoryEscort(GameState& state, int64_t nowMs);
// The banner on the way and the "护送完成" pop-up with its "确定".
void AddStoryEscort(Scene& scene, const GameState& state);

// The story dungeon of the quest's step, when the step is one; else null.
const StoryDungeon* StepDungeon(const GameState& state);
void AdvanceStoryDungeon(GameState& state, int64_t nowMs);
void StoryDungeonAction(GameState& state, int index, int64_t nowMs);
// Outside: the portal or the "点击进入" banner where the step is. Inside: the dungeon.
void AddStoryDungeon(Scene& scene, const GameState& state);

}  // namespace sim
