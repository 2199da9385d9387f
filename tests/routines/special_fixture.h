// The bot on the simulated game for the runs played by keyboard: the character placed on a
// course, the buttons' captions recorded as the runs show them.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "chain_fixture.h"
#include "routines/events/special_runs.h"
#include "sim/courses.h"

namespace special_fixture {

struct SpecialRunGame : routines_fixture::BotOnGame {
    std::mutex captionLock;
    std::vector<std::string> captions;  // "按钮1=..." in the order shown
    int shoutInterval = 30;

    SpecialRunGame() {
        SetSpecialRunControls({[this](const std::string& button, const std::string& caption) {
                                   std::lock_guard<std::mutex> hold(captionLock);
                                   captions.push_back(button + "=" + caption);
                               },
                               [this] { return shoutInterval; }});
    }
    ~SpecialRunGame() { SetSpecialRunControls({}); }

    std::vector<std::string> Captions() {
        std::lock_guard<std::mutex> hold(captionLock);
        return captions;
    }
    void OnChainCourse(int topEnd = sim::ChainTopEnd) {
        Change([&](sim::GameState& s) { sim::EnterChainCourse(s, platform::MonotonicMs(), topEnd); });
    }
    void OnPirateCourse() {
        Change([](sim::GameState& s) { sim::EnterPirateCourse(s, platform::MonotonicMs()); });
    }
    // Lets virtual time run on to `ms` past a whole second of the clock.
    static void SleepToPhase(int ms) {
        const int64_t now = platform::MonotonicMs();
        platform::SleepMs(int((ms - now % 1000 + 2000) % 1000));
    }
    // No key is held down in the game.
    bool NoKeyDown() {
        const sim::GameState s = State();
        for (bool down : s.keyboard.down)
            if (down) return false;
        return true;
    }
};

}  // namespace special_fixture
