// The game hangs in the middle of the daily loop: one warning line within its minutes, the bot
// clicking it no faster than before; a normal run of the same chain gives none.
#include <gtest/gtest.h>

#include <mutex>

#include "chain_fixture.h"
#include "engine/frozen_game.h"
#include "routines/daily/quest_chains.h"

using routines_fixture::BotOnGame;
using sim::GameState;

namespace {

constexpr int64_t Minute = 60'000;

struct TimedLog {
    std::mutex lock;
    std::vector<std::pair<int64_t, std::string>> lines;
    TimedLog() {
        ResetFrozenGameWatch();
        SetActivityLogListener([this](LogChange change, const std::string& line) {
            if (change != LogChange::LineAdded) return;
            std::lock_guard<std::mutex> hold(lock);
            lines.push_back({platform::MonotonicMs(), line.substr(line.find(']') + 1)});
        });
    }
    std::vector<int64_t> Warnings() {
        std::lock_guard<std::mutex> hold(lock);
        std::vector<int64_t> at;
        for (const auto& [ms, text] : lines)
            if (text == FrozenGameLine) at.push_back(ms);
        return at;
    }
};

// The game's clicks (taken or lost to the freeze) between the two times.
int ClicksBetween(BotOnGame& g, int64_t from, int64_t to) {
    int n = 0;
    for (const sim::GameEvent& e : sim::GameEvents(*g.game))
        if (e.ms >= from && e.ms < to && (e.what.rfind("click ", 0) == 0 || e.what.rfind("frozen: click lost", 0) == 0)) ++n;
    return n;
}

}  // namespace

TEST(FrozenGameScenario, AHungGameGivesOneWarningWithinItsMinutes) {
    BotOnGame g;
    TimedLog log;
    const int64_t start = platform::MonotonicMs();
    const int64_t freezeAt = start + 3 * Minute, thawAt = freezeAt + 12 * Minute;
    bool frozen = false;
    g.Run(DailyLoop, 40 * Minute, [&] {
        if (!frozen && platform::MonotonicMs() >= freezeAt) {
            g.Change([&](GameState& s) { s.faults.frozenUntilMs = thawAt; });
            frozen = true;
        }
        return platform::MonotonicMs() >= thawAt + 3 * Minute;
    });
    const std::vector<int64_t> warnings = log.Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_GE(warnings[0], freezeAt + FrozenGameMinutes * Minute);
    EXPECT_LE(warnings[0], freezeAt + FrozenGameMinutes * Minute + 2 * FrozenGameCheckMs);
    EXPECT_GT(g.Events("frozen: click lost", true), 0);

    // Clicks a minute while hung, against the minutes before the freeze.
    const double before = ClicksBetween(g, start, freezeAt) / 3.0;
    const double hung = ClicksBetween(g, freezeAt, thawAt) / 12.0;
    std::printf("clicks a minute: %.1f before the freeze, %.1f while hung\n", before, hung);
    EXPECT_LE(hung, before * 1.25);
}

TEST(FrozenGameScenario, ANormalRunGivesNone) {
    BotOnGame g;
    TimedLog log;
    EXPECT_TRUE(g.Run(DailyLoop, 6 * 60 * Minute));
    EXPECT_EQ(g.Events("finished 每日循环"), 1);
    EXPECT_TRUE(log.Warnings().empty());
}
