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
// Talks to the trade NPC whose dialog is open until "开始跑商" has been pressed, or until a run
// shows under way after all. False when the run stalled.
bool TalkToTradeNpc(TradeProgress& progress);

// Whether the game shows a run under way: its ticket in the bottom-right quarter, or the day's
// count of the run in bold at the top left ("n/6"). Either may lie under another window for a
// while; the trade NPC's dialog may cover the ticket for as long as it is open.
bool TradeRunShows();

enum class MerchantLoopEnd { HandedIn, DayDone, Stalled };

// Visits the merchants from the first of the ring, selling and buying, until the ticket's money
// passes the target and the run is handed in.
MerchantLoopEnd VisitMerchants(TradeProgress& progress);
