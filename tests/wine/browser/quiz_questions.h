// The game's quiz made from the stored question bank, as the game would ask it.
#pragma once

#include <vector>

#include "sim/game_state.h"

namespace testbrowser {

// `count` bank questions, each shown with its own answer among three other bank answers. A
// question is taken only when no earlier bank question is part of its text and no choice is part
// of another, so that each has one right reading. Loads the bank first; empty when it cannot.
std::vector<sim::QuizQuestion> QuizFromBank(int count);

}  // namespace testbrowser
