// The bot on the simulated game for the trade runs: the trade limit's two radio buttons from the
// control table (clicked as the player clicks them), and the game's trade events at hand.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "app/core/control_panel.h"
#include "app/core/control_table.h"
#include "chain_fixture.h"
#include "routines/daily/trade_runs.h"
#include "run/controls.h"
#include "sim/trade.h"
#include "sim/world_map.h"

namespace trade_fixture {

inline constexpr const char* Limit120k = "单选框2";
inline constexpr const char* Limit240k = "单选框_24万";

// The two radio buttons as the control table defines them, "单选框_24万" clicked.
inline void DefineTradeLimitButtons() {
    for (const char* name : {Limit120k, Limit240k}) {
        const ControlSpec* control = FindControlSpec(name);
        ControlState state;
        state.kind = control->kind;
        state.text = control->caption;
        state.ticked = control->ticked;
        state.radioGroup = control->radioGroup;
        DefineControl(name, state);
    }
    ClickControl(Limit240k);
}
inline void ClearTradeLimitButtons() {
    ClearControls();
    TradeLimitFlag = false;
}

struct TradeBot : routines_fixture::BotOnGame {
    TradeBot() { DefineTradeLimitButtons(); }
    ~TradeBot() { ClearTradeLimitButtons(); }

    // A whole call of the routine, ended by itself within this much game time.
    bool RunTrade(int64_t maxMs = 3'600'000) { return Run(TradeRuns, maxMs); }

    std::vector<sim::GameEvent> EventsStartingWith(const std::string& prefix) {
        std::vector<sim::GameEvent> out;
        for (const sim::GameEvent& e : sim::GameEvents(*game))
            if (e.what.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }
    // The merchants whose shop windows opened, in order.
    std::vector<std::string> ShopsOpened() {
        std::vector<std::string> out;
        for (const sim::GameEvent& e : EventsStartingWith("trade shop ")) out.push_back(e.what.substr(11));
        return out;
    }
    // The game events between the opening of the n-th shop window (from 0) and the next one.
    std::vector<std::string> AtShop(size_t n) {
        std::vector<std::string> out;
        size_t shops = 0;
        for (const sim::GameEvent& e : sim::GameEvents(*game)) {
            if (e.what.rfind("trade shop ", 0) == 0) ++shops;
            else if (shops == n + 1 && e.what.rfind("trade ", 0) == 0) out.push_back(e.what);
        }
        return out;
    }
};

}  // namespace trade_fixture
