// The chains as the dispatcher calls them: through the routine table the program installs.
#include <gtest/gtest.h>

#include "app/core/installed_routines.h"
#include "chain_fixture.h"
#include "run/routines.h"

using routines_fixture::BotOnGame;
using sim::GameState;

// Each entry pairs a RoutineTable member with its key, its limit and the log line expected last
// when the chain starts at that limit.
TEST(InstalledChains, EveryTableEntryRunsItsChain) {
    const struct {
        std::function<void()> RoutineTable::*entry;
        const char* key;
        int limit;
        const char* line;
    } entries[] = {
        {&RoutineTable::dailyTreasure, "珍", 20, "刷完20次每日珍品"},
        {&RoutineTable::dailyDemonHunt, "屠", 20, "刷完20次每日屠魔"},
        {&RoutineTable::dailyStudy, "修", 10, "刷完10次每日进修"},
        {&RoutineTable::dailyLoop, "日", 20, "刷完20次每日循环 "},
        {&RoutineTable::weeklyLoop, "周", 100, "已经刷完100次每周循环"},
        {&RoutineTable::dailyBounty, "悬", 20, "刷完20次每日悬赏"},
        {&RoutineTable::dailyGuild, "公", 10, "每日公会执行完了"},  // no quest: lost at once
    };
    // The table must be installed before Routines() is read; each entry gets a new BotOnGame, so
    // no game state or log carries over between entries.
    InstallRoutines();
    for (const auto& e : entries) {
        SCOPED_TRACE(e.key);
        BotOnGame g;
        g.Change([&](GameState& s) { sim::SetDailyDone(s, e.key, e.limit); });
        ASSERT_TRUE(g.Run(Routines().*e.entry, 600'000));
        EXPECT_EQ(g.log.all().back(), e.line);
    }
    {
        BotOnGame g;
        g.Change([](GameState& s) { sim::TrackQuest(s, "珍", "每日珍品", 3, 20); });
        // allDailies never ends by itself, so Run returns false after ten seconds; the 【珍】 line
        // shows that it reached the tracked quest.
        EXPECT_FALSE(g.Run(Routines().allDailies, 10'000));
        EXPECT_GE(g.log.count("【珍】矩形画出完毕"), 1);
    }
    // The unavailable table is put back so that later tests do not run the installed routines.
    Routines() = UnavailableRoutines();
}
