// The game's screen, built from the world's state: every piece placed where the bot's offsets
// expect it relative to its anchor caption (the activity icon at (W - 228, 27), the tracker's
// column at W - 230, the panel's close button at its "活跃度" caption + (687, -26), ...).
#pragma once

#include <string>

#include "sim/game_state.h"
#include "sim/scene.h"

namespace sim {

// Resource files the game draws.
constexpr const char* FlyingBootsPicture = "FlyingBootsTemplate.bmp";
constexpr const char* TopBarMarkerPicture = "TopBarMarker.bmp";
constexpr const char* ButtonCornerPicture = "ButtonCornerTemplate1.bmp";

constexpr uint32_t LinkYellow = 0xFFE100;

// Tracker rows: the first row's text top, the spacing, how many show at once.
constexpr int TrackerTop = 256;
constexpr int TrackerRowHeight = 40;
constexpr int TrackerVisibleRows = 5;

Scene BuildScene(const GameState& state);

}  // namespace sim
