// The simulated Velmora game: its world behind its own lock, a painter that draws the window's
// pixels from it, and a handler for the mouse and key messages posted to the window.
//
// The game has no threads of its own. Whatever takes time (walking, a fight, a panel opening,
// the next quiz question) is worked out from the platform clock whenever the game is painted or
// receives input, so virtual time in the tests drives it exactly as the wall clock would.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sim/game_state.h"
#include "sim/scene.h"
#include "sim/scene_canvas.h"

namespace sim {

struct Game {
    std::mutex lock;
    GameState state;
    // The last picture's scene and when it was taken, for the redraw-lag fault.
    std::shared_ptr<const Scene> lastScene;
    int lastWidth = 0;
    int lastHeight = 0;
    int64_t lastFrameMs = -1;
    // The frame kept between pictures, so that each redraws only what changed.
    Canvas canvas;
};

// Game processes.
constexpr int WalkUnitsPerSecond = 200;
constexpr int TeleportMs = 300;
constexpr int FightMs = 3000;
constexpr int PanelOpenMs = 300;
constexpr int NextQuestionMs = 800;
constexpr int CutSceneMs = 8000;
constexpr size_t MaxGameEvents = 100000;

// The time a walk or a fight of `ms` takes at the game's speed.
inline int64_t AtSpeed(const GameState& s, int64_t ms) { return s.speed > 1 ? std::max<int64_t>(1, ms / s.speed) : ms; }

std::shared_ptr<Game> NewGame();

// The painter: brings the world up to the clock and draws it into the client area.
void PaintGame(Game& game, PixelImage& client);
// The same picture, taken now and drawn part by part when asked for (the simulated desktop's
// picture taker).
std::function<void(const Rect& area, PixelImage& out, Point at)> TakeGamePicture(const std::shared_ptr<Game>& game,
                                                                                  int width, int height);
// The message handler for posted mouse and key messages.
void HandleGameMessage(Game& game, uint32_t message, uintptr_t wParam, intptr_t lParam);

// A test's or the demo's look at and change of the world, under the game's lock, with the world
// brought up to the clock first.
GameState ReadGame(Game& game);
void ChangeGame(Game& game, const std::function<void(GameState&)>& change);
std::vector<GameEvent> GameEvents(Game& game);
// True when an event with exactly this text happened.
bool HasEvent(Game& game, const std::string& what);

// The world's processes up to `nowMs` (lock held).
void AdvanceWorld(GameState& state, int64_t nowMs);
// What a click on an element with this action does (lock held).
void DoAction(GameState& state, Action action, int index, int64_t nowMs);

void Record(GameState& state, int64_t nowMs, std::string what);

}  // namespace sim
