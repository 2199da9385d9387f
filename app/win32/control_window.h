// The real control window: Win32 controls built from the control table, kept in step with the
// controls' states both ways.
#pragma once

#include <windows.h>

// Builds the panel's states (settings file included), then the window with every control of
// the table, shown at (x, y). Null when the window cannot be made.
HWND CreateControlWindow(HINSTANCE instance, int x, int y);
// Shows the tab (0..6) as if the player had clicked it.
void ShowControlTab(HWND window, int tab);
