// The trial ranking of the simulated game, the page of "一键占补": a coin icon in the top bar
// opens it; its header shows the underlined "历练值", and the "占位" button on the header's
// right takes one free place of the ranking per click.
#pragma once

#include <cstdint>

namespace sim {

struct GameState;
struct Scene;

struct TrialRanking {
    bool iconShown = false;  // the top bar shows the coin icon (the player's level allows it)
    bool open = false;
    int freePlaces = 10;
    int placesTaken = 0;
};

// What a click on one of the ranking's elements is (the index of Action::TrialRanking).
enum class TrialRankingButton : int { Icon = 0, TakePlace = 1, Close = 2 };

void AddTrialRanking(Scene& scene, const GameState& s);
void TrialRankingAction(GameState& s, int index, int64_t nowMs);

}  // namespace sim
