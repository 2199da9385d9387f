#include "sim/game_browser.h"

#include <span>

namespace sim {
namespace {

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
    const std::shared_ptr<Game> game = browser.game;
    ChangeGame(*game, [&](GameState& s) {
        s.width = page.w;
        s.height = page.h;
    });
    browser.desktop->SetPictureTaker(browser.gameWindow,
                                     [game](int width, int height) { return TakeGamePicture(game, width, height); });
    browser.desktop->SetMessageHandler(browser.gameWindow,
                                       [game](uint32_t m, uintptr_t w, intptr_t l) { HandleGameMessage(*game, m, w, l); });
}

}  // namespace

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
    Rect page{0, 40, width, height};
    for (const ChainLink& link : ie ? std::span<const ChainLink>(InternetExplorerChain) : std::span<const ChainLink>(ChromeChain)) {
        if (withAdvert && !ie && std::string(link.className) == "WrapperNativeWindowClass") {
            const WindowHandle advert = AddChild(desktop, parent, link, {0, 0, 300, 250});
            AddChild(desktop, advert, {"NativeWindowClass", ""}, {0, 0, 300, 250});
        }
        parent = AddChild(desktop, parent, link, page);
        page = {0, 0, width, height};
    }
    browser.pluginParent = parent;
    browser.pluginClass = ie ? "MacromediaFlashPlayerActiveX" : "NativeWindowClass";
    AddGameWindow(browser, page);
    return browser;
}

void CloseGameWindow(GameBrowser& browser) {
    if (browser.gameWindow) browser.desktop->DestroyWindow(browser.gameWindow);
    browser.gameWindow = 0;
}

void ReloadGamePage(GameBrowser& browser) {
    if (!browser.pluginParent || !browser.desktop->Alive(browser.pluginParent)) return;
    CloseGameWindow(browser);
    const GameState s = ReadGame(*browser.game);
    AddGameWindow(browser, {0, 0, s.width, s.height});
}

void CloseGameBrowser(GameBrowser& browser) {
    if (browser.frame) browser.desktop->DestroyWindow(browser.frame);
    browser.frame = 0;
    browser.gameWindow = 0;
    browser.pluginParent = 0;
}

void ResizeGameWindow(GameBrowser& browser, int width, int height) {
    if (!browser.gameWindow) return;
    browser.desktop->MoveWindow(browser.gameWindow, {0, 0, width, height});
    ChangeGame(*browser.game, [&](GameState& s) {
        s.width = width;
        s.height = height;
    });
}

}  // namespace sim
