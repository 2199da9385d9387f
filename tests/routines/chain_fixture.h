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

namespace routines_fixture {

// Every logged text without its time stamp, also those the log's 100-line clearing drops.
struct CollectedLog {
    std::mutex lock;
    std::vector<std::string> texts;

    CollectedLog() {
        ResetActivityLog();
        SetActivityLogListener([this](LogChange change, const std::string& line) {
            if (change != LogChange::LineAdded) return;
            std::lock_guard<std::mutex> hold(lock);
            const size_t stamp = line.find(']');
            texts.push_back(stamp == std::string::npos ? line : line.substr(stamp + 1));
        });
    }
    ~CollectedLog() { ResetActivityLog(); }

    std::vector<std::string> all() {
        std::lock_guard<std::mutex> hold(lock);
        return texts;
    }
    int count(const std::string& text) {
        int n = 0;
        for (const std::string& t : all()) n += t == text;
        return n;
    }
    // The texts without the tracker's "【x】矩形画出完毕" lines.
    std::vector<std::string> withoutTrackerLines() {
        std::vector<std::string> out;
        for (const std::string& t : all())
            if (t.find("矩形画出完毕") == std::string::npos) out.push_back(t);
        return out;
    }
};

struct BotOnGame : GameOnDesktop {
    CollectedLog log;

    BotOnGame() {
        GameWindow = window();
        GameRect.set({0, 0, 1000, 600});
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
