/*
 * Tests the simulated game browsers' window trees. Walk goes down a list of window class names
 * from the top-level windows. For each browser kind, the end of the chain must be the game window,
 * with the game's size and pixels. With the Chrome advert plugin on, the render host holds two
 * plugin windows, and the game is the second and wider one.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

// Down the chain, each class a child of the one before, from the top-level windows.
platform::WindowHandle Walk(const std::vector<std::string>& classes) {
    // Parent 0 makes the first step search the top-level windows. At each level the first child
    // with the wanted class is taken, and any level without a match gives 0.
    platform::WindowHandle parent = 0;
    for (const std::string& name : classes) {
        platform::WindowHandle found = 0;
        for (platform::WindowHandle w = platform::FirstChild(parent); w && !found; w = platform::NextSibling(w))
            if (platform::WindowClassName(w) == name) found = w;
        if (!found) return 0;
        parent = found;
    }
    return parent;
}

}  // namespace

TEST(GameBrowser, EachEditionBuildsTheWindowChainDownToTheGame) {
    struct Case {
        sim::BrowserKind kind;
        std::vector<std::string> chain;
    } cases[] = {
        {sim::BrowserKind::InternetExplorer,
         {"_New_Tarnu", "_New_ActiveWnd", "ActiveXWnd", "Shell Embedding", "Shell DocObject View", "Internet Explorer_Server",
          "MacromediaFlashPlayerActiveX"}},
        {sim::BrowserKind::Chrome,
         {"Chrome_WidgetWin_1", "Chrome_WidgetWin_0", "Chrome_RenderWidgetHostHWND", "WrapperNativeWindowClass", "NativeWindowClass"}},
    };
    for (const Case& c : cases) {
        GameOnDesktop g(c.kind, 1000, 600);
        const platform::WindowHandle found = Walk(c.chain);
        // The chain's end must be the very window the fixture reports as the game's.
        EXPECT_EQ(found, g.window());
        Rect screen;
        ASSERT_TRUE(platform::GetWindowScreenRect(found, screen));
        EXPECT_EQ(screen.w, 1000);
        EXPECT_EQ(screen.h, 600);
        if (c.kind == sim::BrowserKind::Chrome) {
            // Only the Chrome frame's title is checked for the browser name.
            EXPECT_NE(platform::WindowTitle(g.browser.frame).find("- Tarnu游戏浏览器"), std::string::npos);
        }
        // The game window's pixels are the game's.
        EXPECT_EQ(g.Frame().width, 1000);
        // The pixel at (772, 27) must not be 0, so the window shows the game's frame rather than
        // an empty one.
        EXPECT_NE(g.Frame().at(1000 - 228, 27), 0u);
    }
}

TEST(GameBrowser, ChromeAdvertPluginComesFirstAndIsSmall) {
    sim::SimDesktop desktop;
    sim::DesktopScope scope(desktop);
    const sim::GameBrowser browser =
        sim::OpenGameBrowser(desktop, sim::NewGame(), sim::BrowserKind::Chrome, 1000, 600, true);
    const platform::WindowHandle host =
        Walk({"Chrome_WidgetWin_1", "Chrome_WidgetWin_0", "Chrome_RenderWidgetHostHWND"});
    std::vector<Rect> plugins;
    for (platform::WindowHandle w = platform::FirstChild(host); w; w = platform::NextSibling(w)) {
        // Every child of the host must be a wrapper holding a NativeWindowClass plugin.
        ASSERT_EQ(platform::WindowClassName(w), "WrapperNativeWindowClass");
        const platform::WindowHandle plugin = platform::FirstChild(w);
        ASSERT_EQ(platform::WindowClassName(plugin), "NativeWindowClass");
        Rect r;
        ASSERT_TRUE(platform::GetWindowScreenRect(plugin, r));
        plugins.push_back(r);
        if (plugins.size() == 2) {
            EXPECT_EQ(plugin, browser.gameWindow);
        }
    }
    ASSERT_EQ(plugins.size(), 2u);
    // The first plugin is the advert, narrower than 900; the second is the game, at the full 1000.
    EXPECT_LT(plugins[0].w, 900);
    EXPECT_EQ(plugins[1].w, 1000);
}
