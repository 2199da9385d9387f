// The game browser's window chains on the simulated desktop, in both editions, down to the
// plug-in window that holds the game.
#pragma once

#include <string>
#include <vector>

#include "platform/sim/sim_desktop.h"

namespace testing_support {

struct Size {
    int w = 0;
    int h = 0;
};

// The IE-engine edition: "_New_Tarnu" > "_New_ActiveWnd" > "ActiveXWnd" > "Shell Embedding" >
// "Shell DocObject View" > "Internet Explorer_Server" > "MacromediaFlashPlayerActiveX".
struct IeBrowser {
    std::vector<platform::WindowHandle> chain;  // top-level window first, plug-in last
    platform::WindowHandle frame() const { return chain.front(); }
    platform::WindowHandle plugin() const { return chain.back(); }
};

inline const std::vector<std::string>& IeChainClasses() {
    static const std::vector<std::string> classes = {"_New_Tarnu",      "_New_ActiveWnd",       "ActiveXWnd",
                                                     "Shell Embedding", "Shell DocObject View", "Internet Explorer_Server",
                                                     "MacromediaFlashPlayerActiveX"};
    return classes;
}

// `missing`: the index of a chain link to leave out (with everything below it), or -1.
inline IeBrowser AddIeBrowser(sim::SimDesktop& desktop, Rect browser, Size game, int missing = -1) {
    IeBrowser b;
    platform::WindowHandle parent = 0;
    const auto& classes = IeChainClasses();
    for (size_t i = 0; i < classes.size(); ++i) {
        if (int(i) == missing) break;
        sim::WindowSpec shape;
        shape.parent = parent;
        shape.className = classes[i];
        shape.title = i == 0 ? "Tarnu游戏浏览器" : "";
        if (i == 0) {
            shape.rect = browser;
            shape.frame = {8, 30, 8, 8};
        } else if (i + 1 == classes.size()) {
            shape.rect = {0, 0, game.w, game.h};
        } else {
            shape.rect = {0, 0, browser.w - 16, browser.h - 38};
        }
        parent = desktop.AddWindow(shape);
        b.chain.push_back(parent);
    }
    return b;
}

// The Chrome-engine edition: a frame titled "... - Tarnu游戏浏览器" > "Chrome_WidgetWin_0" >
// "Chrome_RenderWidgetHostHWND" > one "WrapperNativeWindowClass" per plug-in, each holding a
// "NativeWindowClass" plug-in window.
struct ChromeBrowser {
    platform::WindowHandle frame = 0;
    platform::WindowHandle host = 0;
    std::vector<platform::WindowHandle> wrappers;
    std::vector<platform::WindowHandle> plugins;
};

// One wrapper per plug-in size, in sibling order; an advertisement is a small first plug-in.
inline ChromeBrowser AddChromeBrowser(sim::SimDesktop& desktop, Rect browser, std::vector<Size> plugins,
                                      std::string title = "Velmora - Tarnu游戏浏览器") {
    ChromeBrowser b;
    sim::WindowSpec frame;
    frame.className = "Chrome_WidgetWin_1";
    frame.title = std::move(title);
    frame.rect = browser;
    frame.frame = {8, 30, 8, 8};
    b.frame = desktop.AddWindow(frame);
    const Rect inside{0, 0, browser.w - 16, browser.h - 38};
    platform::WindowHandle widget = desktop.AddWindow({b.frame, "Chrome_WidgetWin_0", "", inside});
    b.host = desktop.AddWindow({widget, "Chrome_RenderWidgetHostHWND", "", inside});
    int y = 0;
    for (Size size : plugins) {
        platform::WindowHandle wrapper =
            desktop.AddWindow({b.host, "WrapperNativeWindowClass", "", {0, y, size.w, size.h}});
        b.wrappers.push_back(wrapper);
        b.plugins.push_back(desktop.AddWindow({wrapper, "NativeWindowClass", "", {0, 0, size.w, size.h}}));
        y += size.h;
    }
    return b;
}

}  // namespace testing_support
