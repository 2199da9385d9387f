// Scenario helpers: a test puts the game into the state it needs in a few lines, e.g.
//   ChangeGame(game, [](GameState& s) { DailyLoopAccepted(s, 9, 20, 0); });
// for "daily loop accepted, ring 9 of 20, upgrade items: 0".
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "sim/game_state.h"

namespace sim {

// The activity panel's lists as the game shows them each day, all counts at 0.
void StandardPanel(GameState& s);
// The game as a player leaves it in the morning (the demo's and the Wine test browser's start):
// the day's panel with the treasure chain done, the daily loop under way at ring 3 with two
// upgrade items, the main quest in the tracker; no escort, trade run or study ring made yet.
void MorningOfTheDay(GameState& s);
// Today's count of the panel entry whose quests carry this tag.
void SetDailyDone(GameState& s, const std::string& tag, int done);
// A quest in the tracker at the given ring and stage; returns its id.
int TrackQuest(GameState& s, const std::string& tag, const std::string& name, int ring, int limit,
               QuestStage stage = QuestStage::Step);
// The daily loop taken from the panel and under way at `ring` (its count at ring - 1).
int DailyLoopAccepted(GameState& s, int ring, int limit, int upgradeItems);
// The character stands at the quest's giver with its dialog open.
void AtQuestGiver(GameState& s, int questId);
// The quest-choice dialog with these offers and reward slots.
void ShowOffers(GameState& s, const std::vector<Offer>& offers, const std::vector<OfferSlot>& slots = {});
void OpenQuiz(GameState& s, const std::vector<QuizQuestion>& questions);
// Quiz questions as the game asks them from a question bank's texts, kept slot by slot (a slot's
// question and its answer at the same index): every tenth slot from `first` that holds a question,
// `count` at most, each answer among the answers of the next three slots. `answerAt(slot)` gives
// the answer's place among the four choices (0 to 3).
std::vector<QuizQuestion> QuizQuestionsFromBank(std::span<const std::string> questions,
                                                std::span<const std::string> answers, int first, int count,
                                                const std::function<int(int slot)>& answerAt);
// A cut-scene that plays for `ms` from `nowMs` (platform::MonotonicMs()).
void PlayCutScene(GameState& s, int64_t nowMs, int ms);
// The character dies where it stands: travel and fights stop until it revives.
void KillCharacter(GameState& s);

}  // namespace sim
