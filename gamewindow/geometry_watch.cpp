/*
 * Keeps the shared window rectangles current. Each tick re-reads the browser and game screen
 * rectangles and publishes GameRect as the game's size placed at (1, 1). It shrinks a browser
 * whose game is too large through SetWindowGeometry, and logs small games and size changes.
 */
#include "gamewindow/geometry_watch.h"

#include <string>

#include "engine/activity_log.h"
#include "engine/capture.h"
#include "engine/game_globals.h"
#include "gamewindow/window_globals.h"
#include "gamewindow/window_search.h"

Shared<GameSize> LastGameSize;

namespace {
constexpr int MinGameWidth = 800;
constexpr int MaxGameWidth = 1440;
constexpr int MaxGameHeight = 840;
}  // namespace

int SetWindowGeometry(platform::WindowHandle window, std::optional<int> x, std::optional<int> y,
                      std::optional<int> width, std::optional<int> height) {
    Rect now;
    // A dead window, or one whose rectangle cannot be read, gives 0 before anything is moved.
    if (window == 0 || !platform::IsWindowAlive(window) || !platform::GetWindowScreenRect(window, now)) return 0;
    return platform::MoveResizeWindow(window, x.value_or(now.x), y.value_or(now.y), width.value_or(now.w),
                                      height.value_or(now.h))
               ? 1
               : 0;
}

void GeometryWatchTick() {
    const platform::WindowHandle browser = BrowserWindow.load();
    BrowserScreenRect.set(WindowScreenRect(browser));
    const Rect game = WindowScreenRect(GameWindow.load());
    GameScreenRect.set(game);
    const Rect g{1, 1, game.w, game.h};
    GameRect.set(g);

    // A missing game window measures 0 wide, so it gets this warning too.
    if (g.w < MinGameWidth) AppendLog(GameWindowLostLine);

    if (g.w > MaxGameWidth || g.h > MaxGameHeight) {
        // A minimised (or vanished) browser has no rectangle to shrink from: sizes computed from
        // zeros would be negative, so that tick leaves it alone.
        Rect b;
        if (WindowArea(browser, b, AreaScreen)) {
            // Example: a 1500 x 900 game shrinks a 1600 x 1000 browser to 1540 x 940, taking off
            // the 60 and 60 of excess.
            SetWindowGeometry(browser, b.x, b.y, b.w - (g.w - MaxGameWidth), b.h - (g.h - MaxGameHeight));
            AppendLog("修复窗口过大错误");
        }
    }

    const GameSize size{g.w, g.h};
    if (!(LastGameSize.get() == size)) {
        LastGameSize.set(size);
        AppendLog("游戏窗口矩形变了: " + std::to_string(g.w) + ", " + std::to_string(g.h));
    }

    if (platform::WindowHandle splash = SplashWindow.load()) platform::ShowWindowShown(splash, false);
}
