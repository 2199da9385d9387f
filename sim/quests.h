// The quest kinds of the world: who gives them, where their steps are, what the tracker shows.
#pragma once

#include <string>

#include "sim/game_state.h"

namespace sim {

struct QuestKind {
    const char* tag;
    const char* giver;
    Point giverAt;
    const char* killTarget;
    const char* gatherTarget;
    Point stepAt;
};

// The kind of a tag; unknown tags get the main quest's.
const QuestKind& QuestKindOf(const std::string& tag);

// A tracked quest of that kind at the given ring, on its way to the giver.
TrackedQuest NewQuest(GameState& state, const std::string& tag, const std::string& name, int ring, int limit);
// Its step for the ring: odd rings kill, even rings gather.
void SetStep(TrackedQuest& quest);
void SetReturnToGiver(TrackedQuest& quest);

TrackedQuest* QuestById(GameState& state, int id);
PanelEntry* PanelEntryForTag(GameState& state, const std::string& tag);

}  // namespace sim
