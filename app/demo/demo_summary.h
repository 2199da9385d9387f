// The game's state at the end of a demo run, as a few lines: the rings of the daily chains, the
// escorts, the trade runs, the dungeons and the quiz answers. The demo prints them last and the run
// report shows them.
#pragma once

#include <string>
#include <vector>

#include "sim/game_state.h"

std::vector<std::string> GameSummary(const sim::GameState& state);
