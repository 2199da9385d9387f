// The dungeon runner against the simulated game: the bot's engine on the game window, the death
// limit at the panel's default, and helpers to look at the game's dungeons.
#pragma once

#include <string>
#include <vector>

#include "chain_fixture.h"
#include "gamewindow/settings_globals.h"
#include "routines/events/dungeon_runner.h"
#include "sim/dungeons.h"

namespace dungeon_fixture {

struct DungeonGame : routines_fixture::BotOnGame {
    DungeonGame() {
        DeathLimit = 3;
        InDungeonFlag = 0;
    }
    ~DungeonGame() {
        DeathLimit = 0;
        InDungeonFlag = 0;
    }

    // Runs the dungeon for at most maxMs of game time; true when the routine ended by itself.
    bool RunFor(const std::string& name, int runs, int64_t maxMs = 1'200'000) {
        return Run([name, runs] { RunDungeon(name, runs); }, maxMs);
    }
    void Knobs(const std::function<void(sim::DungeonKnobs&)>& change) {
        Change([&](sim::GameState& s) { change(s.dungeon.knobs); });
    }
    std::vector<std::string> Visits() { return State().dungeon.visits; }
    // How long each hold of the list's arrow lasted ("up" or "down"), in order.
    std::vector<int64_t> Holds(const std::string& arrow) {
        std::vector<int64_t> held;
        const std::string prefix = "dungeon list " + arrow + " held ";
        for (const sim::GameEvent& e : sim::GameEvents(*game))
            if (e.what.rfind(prefix, 0) == 0) held.push_back(std::stoll(e.what.substr(prefix.size())));
        return held;
    }
    // When the game first recorded this event; -1 when it did not.
    int64_t FirstAt(const std::string& what) {
        for (const sim::GameEvent& e : sim::GameEvents(*game))
            if (e.what == what) return e.ms;
        return -1;
    }
    int Done(const std::string& name) {
        sim::GameState s = State();
        const sim::PanelEntry* e = sim::DungeonEntry(s, name);
        return e ? e->done : -1;
    }
};

}  // namespace dungeon_fixture
