// The simulated game in its browser with the bot's engine pointed at it: the routines under test
// run on a run thread in virtual time, every logged text is collected, and the settings globals
// start from the control panel's defaults.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "gamewindow/settings_globals.h"
#include "sim/game_fixture.h"
#include "support/collected_log.h"

namespace routines_fixture {

using testing_support::CollectedLog;

struct BotOnGame : GameOnDesktop {
    CollectedLog log;

    explicit BotOnGame(int height = 600, int width = 1000) : GameOnDesktop(sim::BrowserKind::InternetExplorer, width, height) {
        GameWindow = window();
        GameRect.set({0, 0, width, height});
        PrepareTemplates();
        RewardUpgradeMode = RewardUpgrade::Rings;
        RewardThreshold = 0;
        选择框_无限飞 = false;
        LastStepKind.set("");
    }
    ~BotOnGame() {
        GameWindow = 0;
        GameRect.set({});
        LastStepKind.set("");
    }

    // Runs the routine on a run thread for at most maxMs of virtual time, then stops it. True
    // when the routine ended by itself.
    // `until`, when given, is asked every second of game time and stops the routine early.
    bool Run(const std::function<void()>& routine, int64_t maxMs, const std::function<bool()>& until = {}) {
        RunThread thread = StartRunThread(routine);
        const int64_t end = platform::MonotonicMs() + maxMs;
        while (IsRunThreadRunning(thread) && platform::MonotonicMs() < end && !(until && until())) platform::SleepMs(1000);
        const bool ended = !IsRunThreadRunning(thread);
        StopRunThread(thread);
        WaitForRunThread(thread);
        return ended;
    }

    // Game events with this text, or starting with it when `prefix` is set.
    int Events(const std::string& what, bool prefix = false) {
        int n = 0;
        for (const sim::GameEvent& e : sim::GameEvents(*game)) n += prefix ? e.what.rfind(what, 0) == 0 : e.what == what;
        return n;
    }
    // Clicks on the tracker's scroll-up arrow after the first event with this text.
    int ScrollUpClicksAfter(const std::string& what) {
        const std::string up = "click " + std::to_string(1000 - 18) + ",276";
        int n = 0;
        bool after = false;
        for (const sim::GameEvent& e : sim::GameEvents(*game)) {
            after = after || e.what == what;
            n += after && e.what == up;
        }
        return n;
    }
};

}  // namespace routines_fixture
