// Every chain from a fresh day with one click in twenty lost by the game.
#include <gtest/gtest.h>

#include "chain_fixture.h"
#include "routines/daily/quest_chains.h"

using routines_fixture::BotOnGame;
using sim::GameState;

namespace {

// The key tags the panel entry, and the name is the tracked quest's name, matched in the
// "finished" event.
struct Lossy {
    const char* key;
    const char* name;
    int limit;
    void (*routine)();
};

// The weekly loop is included here with 100 rings, which is why the run below allows six hours.
const Lossy Chains[] = {
    {"珍", "每日珍品", 20, DailyTreasure}, {"屠", "每日屠魔", 20, DailyDemonHunt}, {"修", "每日进修", 10, DailyStudy},
    {"日", "每日循环", 20, DailyLoop},     {"公", "每日公会", 10, DailyGuild},     {"周", "每周循环", 100, WeeklyLoop},
    {"悬", "每日悬赏", 20, DailyBounty},
};

}  // namespace

class ChainWithLostClicks : public ::testing::TestWithParam<Lossy> {};

TEST_P(ChainWithLostClicks, StillCompletes) {
    const Lossy& c = GetParam();
    BotOnGame g;
    g.Change([&](GameState& s) {
        // A value of 5 percent loses one click in twenty; the guild quest has to be tracked
        // beforehand at its giver stage.
        s.faults.lostClickPercent = 5;
        if (std::string(c.key) == "公") sim::TrackQuest(s, c.key, c.name, 1, c.limit, sim::QuestStage::ToGiver);
    });
    ASSERT_TRUE(g.Run(c.routine, 6 * 3'600'000));
    // At least one lost click must have happened, otherwise the run proves nothing about the
    // faults.
    EXPECT_GT(g.Events("lost click ", true), 0);
    const GameState s = g.State();
    for (const sim::PanelEntry& e : s.dailies) {
        if (e.tag == c.key) {
            EXPECT_EQ(e.done, c.limit);
        }
    }
    EXPECT_EQ(g.Events("finished " + std::string(c.name)), 1);
    // After the last ring, the chain must still end through its lost-quest line.
    EXPECT_EQ(g.log.withoutTrackerLines().back(), QuestChainByKey(c.key).lostLine);
}

// Instances are named by their index in Chains.
INSTANTIATE_TEST_SUITE_P(Chains, ChainWithLostClicks, ::testing::ValuesIn(Chains),
                         [](const ::testing::TestParamInfo<Lossy>& info) { return std::to_string(info.index); });
