// The bot on the simulated game for the timed events: the panel's boxes the watcher reads, the
// local clock set where a scenario needs it, the watcher beside a bot thread of the scenario's
// choice, and the game's events with their local times.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "chain_fixture.h"
#include "platform/sim/virtual_clock.h"
#include "routines/escort/start_escort.h"
#include "routines/events/special_runs.h"
#include "routines/events/timed_events.h"
#include "sim/timed_events.h"

namespace timed_fixture {

inline sim::CalendarEntry BossAt(int hour, int minute, int minutes = 20, bool appears = true) {
    return {hour, minute, sim::CalendarKind::WorldBoss, "", minutes, 0, appears};
}

struct TimedEventsBot : routines_fixture::BotOnGame {
    std::mutex lock;
    std::set<std::string> ticked;
    int32_t skillDigit = 4;  // "编辑框2"
    std::vector<std::string> captions;  // "按钮2=..." in the order shown
    RunThread watcher;
    int64_t clockBase = 0;  // virtual ms at which the local clock was set ...
    int localBaseSeconds = 0;  // ... to this second of the day

    explicit TimedEventsBot(int height = 600, int width = 1000) : BotOnGame(height, width) {
        SetTimedEventControls({[this](const std::string& box) {
                                   std::lock_guard<std::mutex> hold(lock);
                                   return ticked.count(box) > 0;
                               },
                               [this](const std::string&) {
                                   std::lock_guard<std::mutex> hold(lock);
                                   return skillDigit;
                               }});
        SetSpecialRunControls({[this](const std::string& button, const std::string& caption) {
                                   std::lock_guard<std::mutex> hold(lock);
                                   captions.push_back(button + "=" + caption);
                               },
                               {}});
        SetEscortRadioReader([](const std::string&) { return false; });
        InDungeonFlag = 0;
    }
    ~TimedEventsBot() {
        StopAll();
        SetTimedEventControls({});
        SetSpecialRunControls({});
        SetEscortRadioReader(nullptr);
        InDungeonFlag = 0;
    }

    void Tick(const std::string& box) {
        std::lock_guard<std::mutex> hold(lock);
        ticked.insert(box);
    }
    void SetSkillDigit(int32_t digit) {
        std::lock_guard<std::mutex> hold(lock);
        skillDigit = digit;
    }
    std::vector<std::string> Captions() {
        std::lock_guard<std::mutex> hold(lock);
        return captions;
    }

    // The local clock reads this time of day now (a Monday).
    void At(int hour, int minute, int second) {
        sim::SetLocalTime({2026, 1, 5, 1, hour, minute, second});
        clockBase = platform::MonotonicMs();
        localBaseSeconds = hour * 3600 + minute * 60 + second;
    }
    // The local time of day of a game event's ms, as "hh:mm".
    std::string LocalAt(int64_t ms) const {
        const int seconds = int(localBaseSeconds + (ms - clockBase) / 1000) % 86400;
        char text[8];
        std::snprintf(text, sizeof text, "%02d:%02d", seconds / 3600, seconds / 60 % 60);
        return text;
    }

    // The watcher on its thread, and the bot thread the run controller would start.
    void StartWatcher() { watcher = StartRunThread(WatchTimedEvents); }
    void StartBot(std::function<void()> bot) { DispatcherThread.set(StartRunThread(std::move(bot))); }
    void StopAll() {
        for (RunThread thread : {watcher, DispatcherThread.get()}) {
            StopRunThread(thread);
            WaitForRunThread(thread);
        }
        DispatcherThread.set(RunThread{});
    }
    // Lets virtual time run for ms while the threads play.
    static void Play(int64_t ms) { platform::SleepMs(int(ms)); }

    std::vector<sim::GameEvent> EventsStartingWith(const std::string& prefix) {
        std::vector<sim::GameEvent> out;
        for (const sim::GameEvent& e : sim::GameEvents(*game))
            if (e.what.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }
    int64_t FirstAt(const std::string& what) {
        for (const sim::GameEvent& e : sim::GameEvents(*game))
            if (e.what == what) return e.ms;
        return -1;
    }
};

}  // namespace timed_fixture
