// Trade runs ("跑商"): take goods and a trade ticket from the trade NPC in the trade city, travel
// the ring of six merchants selling and buying until the ticket's money passes the target, and
// hand the run in; up to six runs a call, and the day's sixth run ends the routine.
#pragma once

#include <array>
#include <cstdint>

// The merchants in the order they are visited; every run starts again at the first.
inline constexpr std::array<const char*, 6> MerchantRing = {"张老板", "李老板", "童老板", "林老板", "邹老板", "洪老板"};

// The money the ticket must pass before the run is handed in: 240000 while "单选框_24万" is the
// selected trade limit, 120000 otherwise.
int32_t TradeMoneyTarget();

// A run that shows no progress for this long (no merchant reached, no change of the money, no
// step on the way to the NPC) ends the routine: the game is not answering. A walk between two
// merchants takes seconds, the whole way from anywhere to the NPC well under a minute.
inline constexpr int64_t TradeStallMs = 180'000;

// Up to six trade runs. Called by the dispatcher, which closes the scene map afterwards.
void TradeRuns();
