// What a player does with the real control window, through real X input (xdotool): drags it by
// its title bar, reaches a tab by a click on its header, ticks boxes and presses buttons by
// clicking them, and presses F10. Each step checks that it took effect.
#pragma once

#include <windows.h>

#include <string>

#include "e2e/session.h"

namespace play {

using e2e::Session;

// The game's plug-in window and where it is on the screen.
HWND GameWindowOf(const Session& s);
RECT ScreenRectOf(HWND window);

// Drags the control window by its title bar to just below the game, where it no longer covers it.
bool MoveControlWindowOffTheGame(Session& s);
// Shows the tab at this index of the tab control (0 "主线,日常" .. 5 "技术支持").
bool SelectTab(Session& s, int tab);
// Clicks the check box or radio button with this caption until it shows `ticked`.
bool SetTicked(Session& s, const std::string& caption, bool ticked);
// Clicks the button showing this caption.
bool ClickButton(Session& s, const std::string& caption);
// The start button: a run begins ("停止挂机" shows) or ends ("开始挂机" shows).
bool StartRun(Session& s);
bool StopRun(Session& s);
// F10 pressed while the game browser has the keyboard.
bool PressF10();
// A left click on the program's tray icon.
bool ClickTrayIcon();

}  // namespace play
