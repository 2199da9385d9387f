// The runner in the two dungeons played by keyboard: "冰寒绝境" with its chain climb, and
// "海贼世界" with its pirate trials, each on the game's course.
#include <gtest/gtest.h>

#include "dungeon_fixture.h"
#include "sim/courses.h"

using dungeon_fixture::DungeonGame;
using sim::GameState;
using Lines = std::vector<std::string>;

namespace {

int64_t FirstAt(DungeonGame& g, const std::string& what) {
    for (const sim::GameEvent& e : sim::GameEvents(*g.game))
        if (e.what == what) return e.ms;
    return -1;
}

}  // namespace

// The boss offer cancelled, the fight down to the one monster left at the top, then the climb;
// at the top the automatic fight clears the rest and the runner leaves.
TEST(DungeonCourses, ChainClimbStartsFromTheRunnersIceDungeonOnceOneMonsterIsLeft) {
    for (const char* name : {"冰寒绝境[普]", "冰寒绝境[难]"}) {
        SCOPED_TRACE(name);
        DungeonGame g;
        g.Change([](GameState& s) { s.level = 80; });
        ASSERT_TRUE(g.RunFor(name, 1));
        const std::string n = name;
        EXPECT_EQ(g.log.all(), (Lines{"寻路中：" + n, "进入副本：" + n, "到达链子下面", "爬链子成功", "副本已退出", "刷完：" + n}));
        const int64_t cancelled = FirstAt(g, "boss offer cancelled"), oneLeft = FirstAt(g, "the rest of " + n + " out of reach"),
                      firstUp = FirstAt(g, "key Up"), top = FirstAt(g, "top of the chains reached"),
                      cleared = FirstAt(g, "cleared " + n);
        ASSERT_GE(cancelled, 0);
        EXPECT_LT(cancelled, oneLeft);
        EXPECT_LT(oneLeft, firstUp);
        EXPECT_LT(firstUp, top);
        EXPECT_LT(top, cleared);
        EXPECT_EQ(g.Visits(), Lines{n + ": leave"});
        EXPECT_EQ(g.State().course.kind, sim::CourseKind::None);
    }
}

TEST(DungeonCourses, PirateTrialsRunTheRunnersPirateWorldPast2200ToItsGoal) {
    DungeonGame g;
    ASSERT_TRUE(g.RunFor("海贼世界", 1));
    EXPECT_EQ(g.log.all(), (Lines{"寻路中：海贼世界", "进入副本：海贼世界", "副本已退出", "刷完：海贼世界"}));
    EXPECT_GE(FirstAt(g, "pirate course cleared"), 0);
    EXPECT_EQ(g.Visits(), Lines{"海贼世界: finished"});
}

// A death there offers only the weak revival, which the runner leaves alone: the trials go on.
TEST(DungeonCourses, PirateWorldNeverPressesTheWeakRevival) {
    DungeonGame g;
    g.Knobs([](sim::DungeonKnobs& k) { k.fight.weakRevivalOnly = true; });
    bool killed = false;
    ASSERT_TRUE(g.Run([] { RunDungeon("海贼世界", 1); }, 1'200'000, [&] {
        if (!killed && g.State().dungeon.interior.inside) {
            g.Change([](GameState& s) { sim::DieInInterior(s, s.dungeon.interior, platform::MonotonicMs()); });
            killed = true;
        }
        return false;
    }));
    EXPECT_TRUE(killed);
    EXPECT_EQ(g.log.count("虚弱复活退出副本"), 0);
    EXPECT_EQ(g.Visits(), Lines{"海贼世界: finished"});
}
