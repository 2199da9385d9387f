// Each chain from a fresh day: taken from the activity panel (the guild's from the tracker),
// played ring by ring to its limit, and ended when its quest leaves the tracker.
#include <gtest/gtest.h>

#include "chain_fixture.h"
#include "routines/daily/quest_chains.h"
#include "sim/quests.h"

using routines_fixture::BotOnGame;
using sim::GameState;

namespace {

struct FreshDay {
    const char* key;
    const char* name;  // the panel entry and the tracked quest's name
    int limit;
    void (*routine)();
    int lostSearches;  // failed tracker searches before the chain gives up
};

const FreshDay Days[] = {
    {"珍", "每日珍品", 20, DailyTreasure, 4}, {"屠", "每日屠魔", 20, DailyDemonHunt, 4},
    {"修", "每日进修", 10, DailyStudy, 4},    {"日", "每日循环", 20, DailyLoop, 4},
    {"公", "每日公会", 10, DailyGuild, 4},    {"悬", "每日悬赏", 20, DailyBounty, 4},
};

}  // namespace

class ChainFreshDay : public ::testing::TestWithParam<FreshDay> {};

TEST_P(ChainFreshDay, RunsToItsLimitAndEndsWithItsLines) {
    const FreshDay& day = GetParam();
    BotOnGame g;
    if (std::string(day.key) == "公")  // the guild quest is taken from its NPC, not the panel
        g.Change([&](GameState& s) { sim::TrackQuest(s, day.key, day.name, 1, day.limit, sim::QuestStage::ToGiver); });

    ASSERT_TRUE(g.Run(day.routine, 3'600'000)) << "still running after an hour of game time";

    const GameState s = g.State();
    for (const sim::PanelEntry& e : s.dailies)
        if (e.tag == day.key) {
            EXPECT_EQ(e.done, day.limit);
        }
    for (const sim::TrackedQuest& q : s.tracker) EXPECT_NE(q.tag, day.key);
    EXPECT_EQ(g.Events("finished " + std::string(day.name)), 1);
    EXPECT_EQ(g.Events("handed in " + std::string(day.name) + " ring ", true), day.limit);
    const int searchClicksAfter = g.ScrollUpClicksAfter("finished " + std::string(day.name));
    EXPECT_EQ(searchClicksAfter, 8 * day.lostSearches);
    // Beyond the start's search, the tracker is searched now and then while the quest is there:
    // the turns without a tracker click add up.
    EXPECT_GT(g.Events("click 982,276") - searchClicksAfter, 8);

    const QuestChainKind& chain = QuestChainByKey(day.key);
    const std::vector<std::string> lines = g.log.withoutTrackerLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "未在任务栏找到任务");
    EXPECT_EQ(lines.back(), chain.lostLine);
    EXPECT_EQ(g.log.count("未在任务栏找到任务"), 1);
    if (!chain.limitLine.empty()) {
        EXPECT_EQ(g.log.count(chain.limitLine), 0);
    }
    if (chain.after != AfterDialog::DialogButtonThenOffers) {
        EXPECT_GE(g.log.count("接受完成任务"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Chains, ChainFreshDay, ::testing::ValuesIn(Days),
                         [](const ::testing::TestParamInfo<FreshDay>& info) { return std::to_string(info.index); });
