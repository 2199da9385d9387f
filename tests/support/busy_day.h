// The busy day: the game as a player leaves it in the morning, then the daily loop played to its
// limit, the daily study chain and an escort tried for the mythic grade, all on the calling
// thread in virtual time. The determinism test and the simulation benchmark both play it; what
// it leaves behind (the activity log, the game's events and its final state, as lines of text)
// must be the same on every run.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/activity_log.h"
#include "engine/engine.h"
#include "gamewindow/settings_globals.h"
#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"
#include "routines/daily/quest_chains.h"
#include "routines/escort/escort_run.h"
#include "routines/escort/start_escort.h"
#include "sim/escort.h"
#include "sim/game.h"
#include "sim/game_browser.h"
#include "sim/scenarios.h"

namespace busy_day {

struct Record {
    std::vector<std::string> log;     // activity log texts, time stamps removed
    std::vector<std::string> events;  // "<ms since the start> <what>"
    std::vector<std::string> state;   // the final game state, one fact a line
    int64_t gameMs = 0;               // game time the day took
};

inline void MorningGame(sim::GameState& s) {
    sim::StandardPanel(s);
    sim::DailyLoopAccepted(s, 14, 20, 2);
    sim::TrackQuest(s, "主", "主线任务", 1, 1);
    sim::SetDailyDone(s, "珍", 20);
    sim::SetDailyDone(s, "修", 6);
    sim::SetDailyDone(s, "护", 2);
    s.escort.refreshItems = 2;
    s.escort.rolls = {1, 2};
}

inline std::vector<std::string> StateLines(const sim::GameState& s) {
    auto line = [](const std::string& name, int64_t value) { return name + " " + std::to_string(value); };
    std::vector<std::string> out = {
        line("position.x", s.position.x), line("position.y", s.position.y), line("level", s.level),
        line("silver", s.silver),         line("gold", s.gold),             line("upgradeItems", s.upgradeItems),
        line("panelOpen", s.panelOpen),   line("dialogOpen", s.dialog.open), line("offersOpen", s.offers.open),
        line("escort.phase", int(s.escort.phase)), line("escort.grade", s.escort.grade),
        line("escort.stage", s.escort.stage),      line("escort.refreshItems", s.escort.refreshItems),
        line("escort.refreshes", s.escort.refreshes), line("trackerScroll", s.trackerScroll),
    };
    for (const sim::PanelEntry& e : s.dailies) out.push_back("daily " + e.name + " " + line(e.tag, e.done));
    for (const sim::TrackedQuest& q : s.tracker)
        out.push_back("tracked " + q.tag + " " + q.name + " " + std::to_string(q.ring) + "/" + std::to_string(q.limit) +
                      " stage " + std::to_string(int(q.stage)));
    return out;
}

inline Record PlayBusyDay() {
    Record record;
    std::mutex lock;
    sim::SimDesktop desktop;
    sim::DesktopScope scope(desktop);
    auto game = sim::NewGame();
    sim::ChangeGame(*game, MorningGame);
    const sim::GameBrowser browser = sim::OpenGameBrowser(desktop, game, sim::BrowserKind::InternetExplorer, 1000, 600);

    ResetActivityLog();
    SetActivityLogListener([&](LogChange change, const std::string& line) {
        if (change != LogChange::LineAdded) return;
        std::lock_guard<std::mutex> hold(lock);
        const size_t stamp = line.find(']');
        record.log.push_back(stamp == std::string::npos ? line : line.substr(stamp + 1));
    });
    GameWindow = browser.gameWindow;
    GameRect.set({0, 0, 1000, 600});
    PrepareTemplates();
    RewardUpgradeMode = RewardUpgrade::Rings;
    RewardThreshold = 0;
    选择框_无限飞 = false;
    LastStepKind.set("");
    SetEscortRadioReader([](const std::string& name) { return name == "单选框_刷出神话"; });

    platform::SleepMs(0);  // take part in the virtual schedule from here
    const int64_t start = platform::MonotonicMs();
    DailyLoop();
    DailyStudy();
    RunEscort();
    Delay(sim::EscortRoute[1].ms + 1000);  // the game walks the escort to its end
    record.gameMs = platform::MonotonicMs() - start;

    SetEscortRadioReader(nullptr);
    SetActivityLogListener(nullptr);
    ResetActivityLog();
    GameWindow = 0;
    GameRect.set({});
    LastStepKind.set("");

    const sim::GameState s = sim::ReadGame(*game);
    for (const sim::GameEvent& e : s.events)
        record.events.push_back(std::to_string(e.ms - start) + " " + e.what);
    record.state = StateLines(s);
    return record;
}

}  // namespace busy_day
