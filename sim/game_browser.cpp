/*
 * Builds the simulated browser's window tree on a SimDesktop and wires its plug-in window to a
 * shared Game. OpenGameBrowser adds the top-level frame and walks the edition's chain of single
 * children below it. AddGameWindow then puts the plug-in window at the end of the chain, with a
 * picture taker and a message handler that both hold the Game. The scale and zoom faults replace
 * those two callbacks: the new ones draw the game at its own size, stretch it with Stretch, and
 * map mouse positions back onto the game's pixels. The close, reload and resize faults act only
 * through the handles kept in GameBrowser.
 */
#include "sim/game_browser.h"

#include <algorithm>
#include <span>

namespace sim {
namespace {

// A window class and title to create, used for the chain entries and for the plug-in and advert
// windows.
struct ChainLink {
    const char* className;
    const char* title;
};

// Below the top-level frame, each window the only child of the one before.
const ChainLink InternetExplorerChain[] = {
    {"_New_ActiveWnd", ""}, {"ActiveXWnd", ""}, {"Shell Embedding", ""}, {"Shell DocObject View", ""},
    {"Internet Explorer_Server", ""},
};
const ChainLink ChromeChain[] = {
    {"Chrome_WidgetWin_0", ""}, {"Chrome_RenderWidgetHostHWND", "Chrome Legacy Window"}, {"WrapperNativeWindowClass", ""},
};

// Adds one child of `parent` with the link's class and title at `rect`, and returns the handle the
// desktop gives it.
WindowHandle AddChild(SimDesktop& desktop, WindowHandle parent, const ChainLink& link, Rect rect) {
    WindowSpec shape;
    shape.parent = parent;
    shape.className = link.className;
    shape.title = link.title;
    shape.rect = rect;
    return desktop.AddWindow(shape);
}

// The plug-in window that shows the game, in the page's plug-in parent.
void AddGameWindow(GameBrowser& browser, Rect page) {
    browser.gameWindow = AddChild(*browser.desktop, browser.pluginParent, {browser.pluginClass, ""}, page);
    // Each callback captures the shared pointer by value, so the game lives as long as the desktop
    // keeps the callbacks, whatever happens to the GameBrowser value.
    const std::shared_ptr<Game> game = browser.game;
    // The world takes the window's size, so the painter and the scene lay out at the window's
    // client size.
    ChangeGame(*game, [&](GameState& s) {
        s.width = page.w;
        s.height = page.h;
    });
    // The desktop asks for a taker per picture and passes the size it wants.
    browser.desktop->SetPictureTaker(browser.gameWindow,
                                     [game](int width, int height) { return TakeGamePicture(game, width, height); });
    browser.desktop->SetMessageHandler(browser.gameWindow,
                                       [game](uint32_t m, uintptr_t w, intptr_t l) { HandleGameMessage(*game, m, w, l); });
}

// The picture `from` stretched to width x height, each pixel the blend of the four nearest, as
// the system stretches the picture of a program unaware of the display's scale.
PixelImage Stretch(const PixelImage& from, int width, int height) {
    PixelImage to;
    to.resize(width, height);
    const auto channel = [](uint32_t c, int shift) { return int((c >> shift) & 0xFF); };
    for (int y = 0; y < height; ++y) {
        // The source row under the centre of destination row y, in 1/256 of a pixel and moved back
        // half a pixel. Example: rows 600 to 750, y = 1: 3*600*128/750 = 307, minus 128 gives 179,
        // so row 0 and row 1 are blended with weight 179/256 on row 1. At y = 0 the value is
        // clamped from -26 to 0.
        const int sy256 = std::max(0, (2 * y + 1) * from.height * 128 / height - 128);
        // The clamp on y1 makes the last source row blend with itself at the bottom edge; x1 does
        // the same at the right edge.
        const int y0 = std::min(sy256 >> 8, from.height - 1), y1 = std::min(y0 + 1, from.height - 1), fy = sy256 & 0xFF;
        for (int x = 0; x < width; ++x) {
            const int sx256 = std::max(0, (2 * x + 1) * from.width * 128 / width - 128);
            const int x0 = std::min(sx256 >> 8, from.width - 1), x1 = std::min(x0 + 1, from.width - 1), fx = sx256 & 0xFF;
            const uint32_t a = from.row(y0)[x0], b = from.row(y0)[x1], c = from.row(y1)[x0], d = from.row(y1)[x1];
            uint32_t out = 0;
            // Only the channels at shifts 0, 8 and 16 are blended, so the top byte of every output
            // pixel is zero.
            for (int shift = 0; shift <= 16; shift += 8) {
                const int top = channel(a, shift) * (256 - fx) + channel(b, shift) * fx;
                const int bottom = channel(c, shift) * (256 - fx) + channel(d, shift) * fx;
                // Each weight pair sums to 256, so the blended value is in 1/65536 units and the
                // shift by 16 brings it back to 0–255.
                out |= uint32_t((top * (256 - fy) + bottom * fy) >> 16) << shift;
            }
            to.row(y)[x] = out;
        }
    }
    return to;
}

// The game drawn at drawnWidth x drawnHeight, the part `shown` of it stretched onto the whole
// window; clicks on the window land on the game's pixels under them.
void DrawGameStretched(GameBrowser& browser, int drawnWidth, int drawnHeight, Rect shown) {
    const std::shared_ptr<Game> game = browser.game;
    browser.desktop->SetPictureTaker(browser.gameWindow, [game, drawnWidth, drawnHeight, shown](int width, int height) {
        PixelImage drawn;
        drawn.resize(shown.w, shown.h);  // black where the page shows no game
        // The part of `shown` that lies outside the drawn game is clipped off and stays black.
        // Example: a zoom of 50% gives shown 2000x1200, and right becomes min(2000, 1000) = 1000.
        const int right = std::min(shown.x + shown.w, drawnWidth), bottom = std::min(shown.y + shown.h, drawnHeight);
        if (right > shown.x && bottom > shown.y)
            TakeGamePicture(game, drawnWidth, drawnHeight)({shown.x, shown.y, right - shown.x, bottom - shown.y}, drawn, {0, 0});
        // The game is taken and stretched once per picture request; the returned drawer only
        // copies the asked-for area out of this image.
        auto stretched = std::make_shared<PixelImage>(Stretch(drawn, width, height));
        return AreaDrawer([stretched](const Rect& area, PixelImage& out, Point at) {
            for (int y = 0; y < area.h; ++y)
                std::copy(stretched->row(area.y + y) + area.x, stretched->row(area.y + y) + area.x + area.w,
                          out.row(at.y + y) + at.x);
        });
    });
    Rect window;
    // The client size read here is what the handler scales mouse positions by.
    browser.desktop->ClientSize(browser.gameWindow, window);
    browser.desktop->SetMessageHandler(browser.gameWindow, [game, shown, window](uint32_t m, uintptr_t w, intptr_t l) {
        // Mouse positions are scaled from window pixels to game pixels. Example: shown.w 1000 and
        // window.w 1250 map x 625 to 625*1000/1250 = 500.
        if (m >= msg::MouseMove && m <= msg::MouseWheel && window.w > 0 && window.h > 0) {
            const int x = shown.x + msg::MouseX(l) * shown.w / window.w;
            const int y = shown.y + msg::MouseY(l) * shown.h / window.h;
            // The position is repacked with x in the low 16 bits and y in the high 16 bits of
            // lParam.
            l = intptr_t(uint32_t(x & 0xFFFF) | uint32_t(y & 0xFFFF) << 16);
        }
        HandleGameMessage(*game, m, w, l);
    });
}

}  // namespace

// The world keeps its 96-dpi size. Example: dpi 120 with a 1000x600 game gives a 1250x750 window,
// and the frame grows by 250 and 150 so its borders and tool bar keep their size.
void ShowBrowserUnawareOfScale(GameBrowser& browser, int dpi) {
    if (!browser.gameWindow || dpi <= 0) return;
    SimDesktop& desktop = *browser.desktop;
    desktop.SetDpi(dpi);
    desktop.SetDpiAwareness(browser.frame, platform::DpiAwareness::Unaware);
    const GameState s = ReadGame(*browser.game);
    const int width = s.width * dpi / 96, height = s.height * dpi / 96;
    Rect frame;
    if (desktop.ScreenRect(browser.frame, frame))
        desktop.MoveWindow(browser.frame, {frame.x, frame.y, frame.w - s.width + width, frame.h - s.height + height});
    desktop.MoveWindow(browser.gameWindow, {0, 0, width, height});
    DrawGameStretched(browser, s.width, s.height, {0, 0, s.width, s.height});
}

// The part shown is the game's size scaled by 100/percent. At 125% that is {0, 0, 800, 480}, the
// top-left part stretched onto the window; at 50% it is 2000x1200, with black right of and below
// the game.
void ZoomGamePage(GameBrowser& browser, int percent) {
    if (!browser.gameWindow || percent <= 0) return;
    const GameState s = ReadGame(*browser.game);
    DrawGameStretched(browser, s.width, s.height, {0, 0, s.width * 100 / percent, s.height * 100 / percent});
}

GameBrowser OpenGameBrowser(SimDesktop& desktop, std::shared_ptr<Game> game, BrowserKind kind, int width, int height,
                            bool withAdvert) {
    GameBrowser browser;
    browser.desktop = &desktop;
    browser.game = game;
    const bool ie = kind == BrowserKind::InternetExplorer;
    WindowSpec top;
    top.className = ie ? "_New_Tarnu" : "Chrome_WidgetWin_1";
    top.title = ie ? "Tarnu游戏浏览器" : "Velmora - Tarnu游戏浏览器";
    top.frame = {4, 26, 4, 4};
    top.rect = {40, 20, width + 8, height + 70};
    browser.frame = desktop.AddWindow(top);
    // The page sits below the browser's own tool bar.
    WindowHandle parent = browser.frame;
    // Only the first window of the chain sits 40 pixels down, below the tool bar; each later
    // window fills its parent from 0, 0.
    Rect page{0, 40, width, height};
    for (const ChainLink& link : ie ? std::span<const ChainLink>(InternetExplorerChain) : std::span<const ChainLink>(ChromeChain)) {
        // The advert wrapper and its 300x250 NativeWindowClass child are added to the same parent
        // before the game's wrapper. That child has the same class as the game's plug-in window.
        if (withAdvert && !ie && std::string(link.className) == "WrapperNativeWindowClass") {
            const WindowHandle advert = AddChild(desktop, parent, link, {0, 0, 300, 250});
            AddChild(desktop, advert, {"NativeWindowClass", ""}, {0, 0, 300, 250});
        }
        parent = AddChild(desktop, parent, link, page);
        page = {0, 0, width, height};
    }
    // After the loop, parent is the chain's last window, and the plug-in window goes into it.
    browser.pluginParent = parent;
    browser.pluginClass = ie ? "MacromediaFlashPlayerActiveX" : "NativeWindowClass";
    AddGameWindow(browser, page);
    return browser;
}

// Clearing the handle makes the resize, zoom and scale faults return early until a reload adds a
// new window.
void CloseGameWindow(GameBrowser& browser) {
    if (browser.gameWindow) browser.desktop->DestroyWindow(browser.gameWindow);
    browser.gameWindow = 0;
}

// A reload needs the plug-in parent to still exist. The new window takes the game's current size,
// and AddGameWindow installs the plain, unstretched callbacks again.
void ReloadGamePage(GameBrowser& browser) {
    if (!browser.pluginParent || !browser.desktop->Alive(browser.pluginParent)) return;
    CloseGameWindow(browser);
    const GameState s = ReadGame(*browser.game);
    AddGameWindow(browser, {0, 0, s.width, s.height});
}

// Only the frame is destroyed here. All three handles are cleared, so every fault function
// afterwards returns early.
void CloseGameBrowser(GameBrowser& browser) {
    if (browser.frame) browser.desktop->DestroyWindow(browser.frame);
    browser.frame = 0;
    browser.gameWindow = 0;
    browser.pluginParent = 0;
}

// The window and the world's size change together, so the next picture is laid out at the new
// size.
void ResizeGameWindow(GameBrowser& browser, int width, int height) {
    if (!browser.gameWindow) return;
    browser.desktop->MoveWindow(browser.gameWindow, {0, 0, width, height});
    ChangeGame(*browser.game, [&](GameState& s) {
        s.width = width;
        s.height = height;
    });
}

}  // namespace sim
