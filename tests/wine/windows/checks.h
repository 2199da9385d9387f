// The check groups of wine_windows_test, and the windows they share.
#pragma once

#include <windows.h>

#include "platform/platform.h"

namespace windowstest {

inline platform::WindowHandle HandleOf(HWND window) { return reinterpret_cast<platform::WindowHandle>(window); }

// A plain framed top-level window with the given client size.
HWND MakeTopLevel(const wchar_t* title, int x, int y, int clientWidth, int clientHeight);

void CheckWindowTree();
void CheckWindowControl();
void CheckMessages();
void CheckInputState();
void CheckDesktopServices();
void CheckPictureFiles();

}  // namespace windowstest
