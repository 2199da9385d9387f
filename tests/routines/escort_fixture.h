// The game in its browser on a simulated desktop for the escort routines: the engine pointed at
// the game window, the escort's three radio buttons from the control table, and every log text
// collected.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/core/control_table.h"
#include "engine/activity_log.h"
#include "engine/game_globals.h"
#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"
#include "routines/escort/start_escort.h"
#include "run/controls.h"
#include "sim/escort.h"
#include "sim/game.h"
#include "sim/game_browser.h"
#include "sim/interface.h"
#include "sim/scenarios.h"

namespace escort_fixture {

inline constexpr const char* NoRefresh = "单选框_不刷新";
inline constexpr const char* RefreshOnce = "单选框_只刷一次";
inline constexpr const char* TryMythic = "单选框_刷出神话";

struct EscortGame : ::testing::Test {
    sim::SimDesktop desktop;
    sim::DesktopScope scope{desktop};
    std::shared_ptr<sim::Game> game = sim::NewGame();
    sim::GameBrowser browser;
    std::mutex logLock;
    std::vector<std::string> logTexts;  // time stamps removed; the log's 100-line clearing does not lose any

    void SetUp() override {
        ResetActivityLog();
        SetActivityLogListener([this](LogChange change, const std::string& line) {
            if (change != LogChange::LineAdded) return;
            std::lock_guard<std::mutex> hold(logLock);
            logTexts.push_back(line.substr(line.find(']') + 1));
        });
        browser = sim::OpenGameBrowser(desktop, game, sim::BrowserKind::InternetExplorer, 1000, 600);
        GameWindow.store(browser.gameWindow);
        GameRect.set({1, 1, 1000, 600});
        Change([](sim::GameState& s) { sim::StandardPanel(s); });
        for (const char* name : {NoRefresh, RefreshOnce, TryMythic}) {
            const ControlSpec* control = FindControlSpec(name);
            ASSERT_NE(control, nullptr) << name;
            ControlState state;
            state.kind = control->kind;
            state.text = control->caption;
            state.ticked = control->ticked;
            state.radioGroup = control->radioGroup;
            DefineControl(name, state);
        }
        SetEscortRadioReader([](const std::string& name) { return IsTicked(name); });
    }

    void TearDown() override {
        SetEscortRadioReader(nullptr);
        ClearControls();
        GameWindow.store(0);
        GameRect.set({});
        ResetActivityLog();
    }

    void Choose(const char* radio) { SetTicked(radio, true); }
    void Change(const std::function<void(sim::GameState&)>& change) { sim::ChangeGame(*game, change); }
    sim::GameState State() { return sim::ReadGame(*game); }

    std::vector<std::string> Log() {
        std::lock_guard<std::mutex> hold(logLock);
        return logTexts;
    }
    // The game's events whose text starts with this, in order.
    std::vector<sim::GameEvent> Events(const std::string& prefix) {
        std::vector<sim::GameEvent> out;
        for (const sim::GameEvent& e : sim::GameEvents(*game))
            if (e.what.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }
    // The clicks the game received within 2 px of p, in order.
    std::vector<sim::GameEvent> ClicksAt(Point p) {
        std::vector<sim::GameEvent> out;
        for (const sim::GameEvent& e : Events("click ")) {
            int x = 0, y = 0;
            if (std::sscanf(e.what.c_str(), "click %d,%d", &x, &y) == 2 && std::abs(x - p.x) <= 2 && std::abs(y - p.y) <= 2)
                out.push_back(e);
        }
        return out;
    }
    // Where the escort giver's window draws "开始护送" (whether or not it shows now).
    Point StartCaptionCentre() {
        sim::GameState offered = State();
        sim::EscortOffered(offered, 0, 0);
        const sim::Scene scene = sim::BuildScene(offered);
        const sim::Element* e = sim::FindCaption(scene, "开始护送");
        return e ? sim::TextCentre(*e) : Point{-1, -1};
    }
    std::vector<sim::GameEvent> RefreshClicks() {
        const Point q = StartCaptionCentre();
        return ClicksAt({q.x + 106, q.y - 80});
    }
    int64_t FirstEventAt(const std::string& prefix) {
        const auto found = Events(prefix);
        return found.empty() ? -1 : found[0].ms;
    }
    // Where the game draws a caption now: its centre, or (-1, -1).
    Point CentreOf(const std::string& caption) {
        const sim::Scene scene = sim::BuildScene(State());
        const sim::Element* e = sim::FindCaption(scene, caption);
        return e ? sim::TextCentre(*e) : Point{-1, -1};
    }
};

}  // namespace escort_fixture
