// The chain climb on the simulated chain of "冰寒绝境", the character placed on the course.
#include <gtest/gtest.h>

#include "special_fixture.h"

using special_fixture::SpecialRunGame;

namespace {

const std::vector<std::string> ClimbCaptions = {"按钮1=重复点击会出错", "按钮1=寒冰一键爬链子"};

}  // namespace

// From the cave entrance, whatever the clock's phase at the start: the walk to the chain, one
// attempt, "爬链子成功", the fight switched back on, the caption back, no key left down.
TEST(ChainClimb, ClimbsFromTheEntranceInOneAttempt) {
    for (int phase : {0, 300, 990}) {
        SCOPED_TRACE(phase);
        SpecialRunGame g;
        g.OnChainCourse();
        g.SleepToPhase(phase);
        ASSERT_TRUE(g.Run(ClimbChain, 600'000));
        const sim::GameState s = g.State();
        EXPECT_TRUE(s.course.finished);
        EXPECT_EQ(s.course.falls, 0);
        EXPECT_GT(s.position.x, 1700);
        EXPECT_EQ(g.log.all(), (std::vector<std::string>{"到达链子下面", "爬链子成功"}));
        EXPECT_EQ(g.Events("walk to 220"), 1);
        EXPECT_TRUE(s.autoFight);
        EXPECT_EQ(g.Captions(), ClimbCaptions);
        EXPECT_TRUE(g.NoKeyDown());
    }
}

// The read-out counts as under the chain from 201 to 239 only: elsewhere the approach clicks the
// ground below the chain first. A character that never gets there is clicked for 15 times, and
// the climb is tried anyway.
TEST(ChainClimb, ApproachBoundsAndItsFifteenTries) {
    for (int x : {200, 201, 239, 240}) {
        SCOPED_TRACE(x);
        SpecialRunGame g;
        g.OnChainCourse();
        g.Change([&](sim::GameState& s) { s.course.x = x; });
        g.Run(ClimbChain, 1000);
        const bool under = x == 201 || x == 239;
        EXPECT_EQ(g.Events("click 220,300"), under ? 0 : 1);
        EXPECT_EQ(g.log.count("到达链子下面"), 1);
    }
    SpecialRunGame g;  // in town, where a click on the ground does not reach the chain
    g.Run(ClimbChain, 60'000, [&] { return g.Events("key Up") > 0; });
    EXPECT_EQ(g.Events("click 220,300"), 15);
    EXPECT_EQ(g.log.count("到达链子下面"), 0);
}

// Only a read-out past 1700 is the top: a top ledge ending at 1700 fails all ten attempts, each
// with its line, and the caption comes back; ending at 1701 succeeds.
TEST(ChainClimb, ReadOut1700FailsTenTimesAnd1701Succeeds) {
    {
        SpecialRunGame g;
        g.OnChainCourse(1700);
        ASSERT_TRUE(g.Run(ClimbChain, 1'800'000));
        std::vector<std::string> expected;
        for (int a = 1; a <= 10; ++a) {
            expected.push_back("到达链子下面");
            expected.push_back("尝试第" + std::to_string(a) + "遍");
        }
        EXPECT_EQ(g.log.all(), expected);
        EXPECT_EQ(g.State().position.x, 1700);
        EXPECT_EQ(g.Captions(), ClimbCaptions);
        EXPECT_FALSE(g.State().autoFight);
    }
    SpecialRunGame g;
    g.OnChainCourse(1701);
    ASSERT_TRUE(g.Run(ClimbChain, 600'000));
    EXPECT_EQ(g.State().position.x, 1701);
    EXPECT_EQ(g.log.count("爬链子成功"), 1);
    EXPECT_EQ(g.log.countStartingWith("尝试第"), 0);
}

// A stop in the middle of the climb ends it at once, with the caption back and no key left down.
TEST(ChainClimb, AStopEndsItWithTheCaptionBack) {
    SpecialRunGame g;
    g.OnChainCourse();
    EXPECT_FALSE(g.Run(ClimbChain, 4000));  // in the first hold up the chain
    EXPECT_EQ(g.State().course.section, 1);
    EXPECT_EQ(g.Captions(), ClimbCaptions);
    EXPECT_TRUE(g.NoKeyDown());
}

// From the dungeon's entry without its "取消" showing, nothing is done.
TEST(ChainClimb, FromTheDungeonWithoutCancelDoesNothing) {
    SpecialRunGame g;
    g.OnChainCourse();
    ASSERT_TRUE(g.Run(ChainClimbFromDungeon, 10'000));
    EXPECT_EQ(g.Events("click ", true), 0);
    EXPECT_EQ(g.Events("key ", true), 0);
    EXPECT_TRUE(g.Captions().empty());
}
