// The Tarnu game browser on the simulated desktop: the window chain of its IE-engine or
// Chrome-engine edition down to the plug-in window that shows the game.
#pragma once

#include <memory>

#include "platform/messages.h"

#include "platform/sim/sim_desktop.h"
#include "sim/game.h"

namespace sim {

enum class BrowserKind { InternetExplorer, Chrome };

struct GameBrowser {
    SimDesktop* desktop = nullptr;
    std::shared_ptr<Game> game;
    WindowHandle frame = 0;       // the browser's top-level window
    WindowHandle gameWindow = 0;  // the plug-in window
    WindowHandle pluginParent = 0;
    const char* pluginClass = "";
};

// Opens the browser with the game's plug-in window of the given client size. With an advert,
// the Chrome edition's page holds a small advertisement plug-in in a wrapper before the game's.
GameBrowser OpenGameBrowser(SimDesktop& desktop, std::shared_ptr<Game> game, BrowserKind kind, int width = 1000,
                            int height = 600, bool withAdvert = false);

// Faults of the window itself.
void CloseGameWindow(GameBrowser& browser);  // the plug-in window vanishes
void ResizeGameWindow(GameBrowser& browser, int width, int height);
// The page is loaded again: a new plug-in window shows the same game where the old one was.
void ReloadGamePage(GameBrowser& browser);
// The player closes the browser with everything in it.
void CloseGameBrowser(GameBrowser& browser);

// The display scaled to `dpi` (120: 125%, 144: 150%) while the browser is not aware of scaling:
// the browser still draws the game at its size in 96-dpi pixels, and the system stretches that
// picture (smoothly) onto a window `dpi`/96 times larger on the screen.
void ShowBrowserUnawareOfScale(GameBrowser& browser, int dpi);
// The browser's page zoom at `percent`: the window keeps its size and the game is drawn larger
// (only its top-left part shows) or smaller (black beside it) in it, smoothed.
void ZoomGamePage(GameBrowser& browser, int percent);

}  // namespace sim
