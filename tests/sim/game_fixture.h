// The game in its browser on a simulated desktop, with the clicks and keys a bot would post.
#pragma once

#include <memory>
#include <string>

#include "platform/messages.h"
#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"
#include "sim/game.h"
#include "sim/game_browser.h"
#include "sim/interface.h"
#include "sim/scenarios.h"

// Member order matters here. desktop is built before scope, which takes it, and C++ destroys
// members in reverse order, so desktop outlives scope. The browser opened in the constructor shows
// game in that desktop.
struct GameOnDesktop {
    sim::SimDesktop desktop;
    sim::DesktopScope scope{desktop};
    std::shared_ptr<sim::Game> game = sim::NewGame();
    sim::GameBrowser browser;

    // The standard panel is applied after the browser is opened, as the first change each test
    // sees.
    explicit GameOnDesktop(sim::BrowserKind kind = sim::BrowserKind::InternetExplorer, int width = 1000, int height = 600) {
        browser = sim::OpenGameBrowser(desktop, game, kind, width, height);
        Change([](sim::GameState& s) { sim::StandardPanel(s); });
    }

    platform::WindowHandle window() const { return browser.gameWindow; }
    // Every change the tests make to the game goes through ChangeGame on the shared game.
    void Change(const std::function<void(sim::GameState&)>& change) { sim::ChangeGame(*game, change); }
    // Returns a copy, so tests must read the state again after each action to see its effect.
    sim::GameState State() { return sim::ReadGame(*game); }
    bool Happened(const std::string& what) { return sim::HasEvent(*game, what); }

    // The point is packed into the message's position parameter, and wParam carries any button
    // flag.
    void Post(uint32_t message, Point at, uintptr_t wParam = 0) {
        platform::PostWindowMessage(window(), message, wParam, msg::MouseParam(at.x, at.y));
    }
    // The 16 ms gaps after the press and after the release give the game time to handle each
    // message before the next one.
    void Click(Point at) {
        Post(msg::LeftDown, at, msg::ButtonLeft);
        platform::SleepMs(16);
        Post(msg::LeftUp, at);
        platform::SleepMs(16);
    }
    // The second press is sent as LeftDoubleClick, not LeftDown. The lost-click test relies on
    // this order, since dropping the first pair still leaves the double-click.
    void DoubleClick(Point at) {
        Post(msg::LeftDown, at, msg::ButtonLeft);
        platform::SleepMs(1);
        Post(msg::LeftUp, at);
        platform::SleepMs(16);
        Post(msg::LeftDoubleClick, at, msg::ButtonLeft);
        platform::SleepMs(1);
        Post(msg::LeftUp, at);
        platform::SleepMs(2);
    }
    // The key-up message carries a different last parameter from the key-down, and both are
    // followed by 16 ms pauses.
    void Key(uint32_t code) {
        platform::PostWindowMessage(window(), msg::KeyDown, code, 1);
        platform::SleepMs(16);
        platform::PostWindowMessage(window(), msg::KeyUp, code, intptr_t(0xC0000001u));
        platform::SleepMs(16);
    }
    void Type(const std::u16string& text) {
        // Each UTF-16 unit is sent on its own, so a character made of a surrogate pair takes two
        // messages. Each send waits at most 128 of the platform's timeout units.
        for (char16_t unit : text) platform::SendWindowMessageTimeout(window(), msg::ImeChar, unit, 1, 128);
    }

    // The scene is built from the current state and not from the rendered frame, so it can be
    // ahead of a lagging picture.
    sim::Scene Scene() { return sim::BuildScene(State()); }
    // Centre of the first text showing exactly this caption; (-1, -1) when none does.
    Point CentreOf(const std::string& caption) {
        const sim::Scene scene = Scene();
        const sim::Element* e = sim::FindCaption(scene, caption);
        return e ? sim::TextCentre(*e) : Point{-1, -1};
    }
    // When no caption matches, the result is an empty Rect, and Contains rejects that because it
    // requires w > 0.
    Rect BoundsOf(const std::string& caption) {
        const sim::Scene scene = Scene();
        const sim::Element* e = sim::FindCaption(scene, caption);
        return e ? sim::ElementBounds(*e) : Rect{};
    }
    // The result of RenderClient is not checked. On failure the frame is returned as it was
    // default-built.
    PixelImage Frame() {
        PixelImage frame;
        desktop.RenderClient(window(), frame);
        return frame;
    }
    // Opens the activity panel the way a player does and waits for it.
    Point OpenPanel() {
        // The icon's x comes from the state's current width, so it follows a resized window. The
        // wait is a fixed 600 ms, and the result is (-1, -1) if "活跃度" is not shown by then.
        Click({State().width - 228, 27});
        platform::SleepMs(600);
        return CentreOf("活跃度");
    }
};

// Checks that inner is non-empty and lies wholly inside area, edges included. For example, inner
// {990, 590, 10, 10} fits area {500, 300, 500, 300}, because 990 + 10 ≤ 1000 and 590 + 10 ≤ 600.
inline bool Contains(Rect area, Rect inner) {
    return inner.w > 0 && inner.x >= area.x && inner.y >= area.y && inner.x + inner.w <= area.x + area.w &&
           inner.y + inner.h <= area.y + area.h;
}
