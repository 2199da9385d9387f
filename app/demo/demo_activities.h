// The activities the demo can run against the game, by name. Each routine issue adds its own
// routine here; until then the demo shows the engine at work on the game window.
#pragma once

#include <string>
#include <vector>

#include "sim/game.h"

struct DemoActivity {
    const char* name;
    const char* what;
    bool byDefault;            // run when no activities are named
    void (*run)(sim::Game& game);  // the game is there for what the player does by hand
};

const std::vector<DemoActivity>& DemoActivities();
void RunSomeDungeons(sim::Game& game);  // demo_dungeons.cpp
const DemoActivity* FindDemoActivity(const std::string& name);
