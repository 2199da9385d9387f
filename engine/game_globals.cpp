/*
 * Defines the game window globals; the window handle starts at 0, meaning not found.
 */
#include "engine/game_globals.h"

std::atomic<platform::WindowHandle> GameWindow{0};
Shared<Rect> GameScreenRect;
Shared<Rect> GameRect;
