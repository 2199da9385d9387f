// What the end-to-end driver may ask of the test browser: WM_COPYDATA sent to the browser's
// top-level window, carrying one UTF-8 command line.
//   "quiz N"          opens the game's quiz window with N questions of the stored question bank
//   "report PATH"     writes the game's whole state to PATH as "key=value" lines (game_report.h)
//                     with the last 20 of the game's events
//   "events PATH"     the same with all of the game's events
//   "trade N"         today's first N trade runs made (0 to 5), as a player may have made them
//   "picture PATH"    writes the game's current frame to PATH as a PNG
//   "ranking"         shows the trial ranking's icon in the top bar (the one-click fill's page)
//   "dailyloop N"     today's activity panel, and the daily loop under way at ring N of 20
//   "story N"         the main story at its quest N in the tracker (0: a fresh character at level
//                     1, else at the level that quest needs)
//   "worldboss M"     the game announces a world boss now, its event lasting M minutes (at the
//                     game's speed)
// The reply (the message's result) is 1 when the command was done, else 0.
#pragma once

namespace testbrowser {

constexpr unsigned long CommandTag = 0x51455442;  // COPYDATASTRUCT::dwData of a command

// The game window's client size in both editions; the advertisement plug-in's size.
constexpr int GameWidth = 1000;
constexpr int GameHeight = 600;
constexpr int AdvertWidth = 468;
constexpr int AdvertHeight = 60;
constexpr int ToolBarHeight = 40;

}  // namespace testbrowser
