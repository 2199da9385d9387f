// The game window as every routine sees it: found by the window discovery, measured by the
// geometry watch, read by every capture and click.
#pragma once

#include <atomic>

#include "engine/shared.h"
#include "platform/platform.h"
#include "platform/types.h"

// The game's plug-in window; 0 while not found.
extern std::atomic<platform::WindowHandle> GameWindow;
// Screen rectangle {left, top, width, height} of the game window.
extern Shared<Rect> GameScreenRect;
// {x, y, w, h} of the game window for the recognition engine; w and h are the client size.
extern Shared<Rect> GameRect;
