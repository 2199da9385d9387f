// The windows the game-window services work on, beside the game window globals of the engine.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/shared.h"
#include "platform/platform.h"
#include "platform/types.h"

// The game browser's top-level window; 0 = not found.
extern std::atomic<platform::WindowHandle> BrowserWindow;
// 1: the Chrome-engine edition; anything else: the IE-engine edition.
extern std::atomic<int32_t> BrowserEdition;
// Screen rectangle {left, top, width, height} of the browser, refreshed by the geometry watch.
extern Shared<Rect> BrowserScreenRect;

// The program's own windows and the controls these services change.
extern std::atomic<platform::WindowHandle> ControlWindow;
extern std::atomic<platform::WindowHandle> SplashWindow;
extern std::atomic<platform::WindowHandle> 按钮_后台;     // caption "后台/F10" or "前台/10"
extern std::atomic<platform::WindowHandle> 选择框_靠边;
extern std::atomic<platform::WindowHandle> 高级选项架1;  // the tab control
// Mirrors the check box: move the browser off the screen too in background mode.
extern std::atomic<bool> 选择框_后台浏览器;

// Which running copy of the program this is (1: the first, which keeps the plain file names),
// taken at start-up, and whether this copy holds the F10 hot key (only one copy can).
extern std::atomic<int> InstanceNumber;
extern std::atomic<bool> HoldsBackgroundHotKey;
