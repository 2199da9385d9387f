// The weekly loop: a hundred rings in one go, and five failed tracker searches survived.
#include <gtest/gtest.h>

#include "chain_fixture.h"
#include "routines/daily/quest_chains.h"

using routines_fixture::BotOnGame;
using sim::GameState;

TEST(WeeklyLoop, RunsItsHundredRingsFromAFreshWeek) {
    BotOnGame g;
    ASSERT_TRUE(g.Run(WeeklyLoop, 4 * 3'600'000));
    const GameState s = g.State();
    EXPECT_EQ(s.dailies[4].name, "每周循环");
    EXPECT_EQ(s.dailies[4].done, 100);
    EXPECT_EQ(g.Events("handed in 每周循环 ring ", true), 100);
    EXPECT_EQ(g.Events("finished 每周循环"), 1);
    // Lost after the hundredth ring: the sixth failed search ends the chain.
    EXPECT_EQ(g.ScrollUpClicksAfter("finished 每周循环"), 6 * 8);
    const std::vector<std::string> lines = g.log.withoutTrackerLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "未在任务栏找到任务");
    EXPECT_EQ(lines.back(), "周环已经跑完 哈哈");
}

TEST(WeeklyLoop, QuestBackInTheTrackerAfterFiveFailedSearchesIsFollowedAgain) {
    BotOnGame g;
    // The quest shows again while the sixth search looks: five failed searches did not end the loop.
    g.Change([](GameState& s) { sim::SetDailyDone(s, "周", 98); });
    RunThread thread = StartRunThread(WeeklyLoop);
    bool readded = false;
    for (int k = 0; k < 18000 && IsRunThreadRunning(thread); ++k) {
        platform::SleepMs(200);
        if (!readded && g.ScrollUpClicksAfter("finished 每周循环") >= 6 * 8) {
            g.Change([](GameState& s) { sim::TrackQuest(s, "周", "每周循环", 100, 100, sim::QuestStage::ToGiver); });
            readded = true;
        }
    }
    ASSERT_FALSE(IsRunThreadRunning(thread));
    WaitForRunThread(thread);
    EXPECT_TRUE(readded);
    EXPECT_EQ(g.Events("finished 每周循环"), 2);
    EXPECT_EQ(g.log.count("未在任务栏找到任务"), 1);
}
