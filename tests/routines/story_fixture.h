// The main quest line and pet paradise against the simulated game: the bot's engine on the game,
// and where the game draws the pieces the routines click.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "chain_fixture.h"
#include "routines/daily/main_quest.h"
#include "sim/pet_paradise.h"
#include "sim/story.h"

namespace story_fixture {

struct StoryGame : routines_fixture::BotOnGame {
    StoryGame() {
        PetDeployedFlag = false;
        InDungeonFlag = 0;
    }
    ~StoryGame() {
        PetDeployedFlag = false;
        InDungeonFlag = 0;
    }

    // The game's events with exactly this text, or starting with it.
    std::vector<sim::GameEvent> Matching(const std::string& what, bool prefix = true) {
        std::vector<sim::GameEvent> out;
        for (const sim::GameEvent& e : sim::GameEvents(*game))
            if (prefix ? e.what.rfind(what, 0) == 0 : e.what == what) out.push_back(e);
        return out;
    }
    // Clicks the game received within 3 px of p.
    int ClicksAt(Point p) {
        int n = 0;
        for (const sim::GameEvent& e : Matching("click ")) {
            int x = 0, y = 0;
            if (std::sscanf(e.what.c_str(), "click %d,%d", &x, &y) == 2 && std::abs(x - p.x) <= 3 && std::abs(y - p.y) <= 3) ++n;
        }
        return n;
    }
};

}  // namespace story_fixture
