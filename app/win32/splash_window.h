// The small window shown while the program starts: a title and an animated picture, nothing to
// click. Its creation runs the start-up sequence.
#pragma once

#include <windows.h>

#include <functional>

// Creates and shows the splash window at its fixed place. `onCreated` runs once the window is on
// the screen (posted from its creation, so that the window is drawn while start-up works).
HWND CreateSplashWindow(HINSTANCE instance, std::function<void()> onCreated);
