// The game browser's windows: the top-level frame and the chain of child windows of the IE-engine
// or the Chrome-engine edition down to the plug-in window that shows the game.
#pragma once

#include <windows.h>

namespace testbrowser {

enum class Edition { InternetExplorer, Chrome };

struct BrowserWindows {
    HWND frame = nullptr;
    HWND plugin = nullptr;  // the game's plug-in window
    HWND advert = nullptr;  // the Chrome edition's small advertisement plug-in
};

// Registers the classes with these procedures and builds the windows, shown.
BrowserWindows BuildBrowserWindows(HINSTANCE instance, Edition edition, WNDPROC frameProcedure, WNDPROC pluginProcedure);

}  // namespace testbrowser
