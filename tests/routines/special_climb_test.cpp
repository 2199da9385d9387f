// The chain climb on the simulated chain of "冰寒绝境".
#include <gtest/gtest.h>

#include "special_fixture.h"

using special_fixture::SpecialRunGame;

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
        for (auto& l : g.log.all()) printf("%s\n", l.c_str());
        for (auto& e : sim::GameEvents(*g.game)) if (e.what.rfind("key ",0)!=0) printf("%lld %s\n", (long long)e.ms, e.what.c_str());
    }
}
