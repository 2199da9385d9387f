// The steps of one trade run, used by TradeRuns: reaching the trade NPC and the merchant loop.
#pragma once

#include <cstdint>

#include "routines/daily/position_watch.h"

// When the run last made progress; a run without any for TradeStallMs is given up.
struct TradeProgress {
    int64_t lastMs;  // ActiveMs: the clock stands still while the bot is held for a timed event

    TradeProgress();
    void Made();
    bool Stalled() const;
};

// Per call: the position code remembered over all travels of the call.
struct TradeCall {
    StillnessCount stillness;
};

// Travels over the world map to the trade city (two tries at opening the map), walks to the
// trade NPC on the scene map and talks to it until the run starts. False when the run stalled.
bool ReachTradeNpc(TradeCall& call, TradeProgress& progress);

enum class MerchantLoopEnd { HandedIn, DayDone, Stalled };

// Visits the merchants from the first of the ring, selling and buying, until the ticket's money
// passes the target and the run is handed in.
MerchantLoopEnd VisitMerchants(TradeProgress& progress);
