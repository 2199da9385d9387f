// Real input from outside, as a player's mouse and keyboard give it: X events made by xdotool on
// the display Wine draws on, not window messages posted by the test. Wine starts the Linux shell
// as it is; each call waits for it.
#pragma once

#include <windows.h>

#include <string>

namespace xinput {

// Runs the shell command on the X display; false when it failed or did not end within timeoutMs.
// The calling thread's messages are handled meanwhile.
bool Shell(const std::string& command, int timeoutMs = 20000);

// A left click at the screen point (Wine's screen is the X screen).
bool ClickAt(POINT screen);
// The left button pressed at `from`, moved to `to` in steps, and let go there.
bool Drag(POINT from, POINT to);
// Key presses in xdotool's names: "F10", "Right Right".
bool PressKeys(const std::string& keys);

}  // namespace xinput
