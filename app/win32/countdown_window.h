// The countdown before the end-of-day sleep or shut down: a small window in front of every other,
// saying how long is left, with a cancel button.
#pragma once

#include <windows.h>

// Shows the window (shown) or takes it away; only on the control window's thread.
void ShowCountdownWindow(HINSTANCE instance, bool shown);
