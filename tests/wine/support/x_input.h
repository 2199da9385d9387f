// Real input from outside, as a player's mouse and keyboard give it: X events made by xdotool on
// the display Wine draws on, not window messages posted by the test. Wine starts the Linux shell
// as it is; each call waits for it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace xinput {

// Runs the shell command on the X display; false when it failed or did not end within timeoutMs.
// The calling thread's messages are handled meanwhile.
bool Shell(const std::string& command, int timeoutMs = 20000);

// A left click at the screen point (Wine's screen is the X screen). Two clicks at one place are
// kept far enough apart in time not to make a double click.
bool ClickAt(POINT screen);
bool ClickCentreOf(HWND window);
// The left button pressed at `from`, moved to `to` in steps, and let go there.
bool Drag(POINT from, POINT to);
// Key presses in xdotool's names: "F10", "Right Right", "shift+Home".
bool PressKeys(const std::string& keys);
// Types one character (UTF-8) as a key press. For a character the keyboard has no key for (a
// Chinese one), xdotool gives a spare key that character for the press, as a keyboard layout
// holding it would; the press is held long enough for the receiving program to read the key.
bool TypeCharacter(const std::string& character);
// The text's characters, each a UTF-8 string.
std::vector<std::string> Characters(const std::string& text);

}  // namespace xinput
