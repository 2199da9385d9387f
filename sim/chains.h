// What the daily quest chains add to the world: travel that is not restarted by a second click,
// the guild's accept button, and the bounty board, where each ring's quest is chosen from offers
// with silver rewards.
#pragma once

#include <cstdint>

#include "sim/game_state.h"
#include "sim/scene.h"

namespace sim {

// A click on the quest's route while the character already walks there, fights there, or
// talks to the quest's NPC there, changes nothing (only the boots' teleport starts anew).
bool AlreadyUnderWay(const GameState& state, const TrackedQuest& quest, Point to, bool teleport);
// Whether the character stands where the quest's current stage happens: its step's place, or
// its giver.
bool ArrivedWhereQuestIs(const TrackedQuest& quest, Point position);

// After a ring was handed in: guild and bounty rings start at their giver again (the bounty
// board shows its next offers at once). False for the chains whose next step follows directly.
bool StartNextRing(GameState& state, TrackedQuest& quest, int64_t nowMs);

// The NPC dialog of the quest: whether it shows the bold "任务" option, and the guild's accept
// button with its "接受次数" line (t: the centre of where "任务" sits).
bool DialogShowsTask(const TrackedQuest& quest);
void AddChainDialogPieces(Scene& scene, const GameState& state, const TrackedQuest& quest, Point t);
void GuildAccept(GameState& state, int64_t nowMs);

// The open dialog is the bounty board's, with its quest at this stage.
bool IsBountyDialog(const GameState& state, QuestStage stage);
// The board's offers for the dialog's bounty quest (the dialog closes).
void OpenBountyOffers(GameState& state, int64_t nowMs);
// The offer chosen for the bounty quest waiting for one; false when the offers are no bounty's.
bool ChooseBountyOffer(GameState& state, int index, int64_t nowMs);

// The silver of the board's offers for a ring: six digits at most.
int64_t BountySilver(int ring, int offer);

}  // namespace sim
