// The reward upgrade of the daily loop's quest dialogs: at rings 10 and 20 in rings mode, below
// the richness threshold in threshold mode until the game first asks for gold.
#include <gtest/gtest.h>

#include <set>

#include "chain_fixture.h"
#include "routines/daily/quest_chains.h"

using routines_fixture::BotOnGame;
using sim::GameState;

namespace {

// The ring handed in next after each game event with this text.
std::vector<int> RingsOf(BotOnGame& g, const std::string& what) {
    // RingsOf counts each event equal to what and, at the next "handed in" event, records that
    // hand-in's ring once per counted event; for example, a "gold prompt" followed by "handed in
    // 每日循环 ring 10" yields {10}, while events after the last hand-in are dropped.
    const std::string handIn = "handed in 每日循环 ring ";
    std::vector<int> rings;
    int pending = 0;
    for (const sim::GameEvent& e : sim::GameEvents(*g.game)) {
        if (e.what == what) ++pending;
        if (e.what.rfind(handIn, 0) == 0) {
            // The ring number is parsed from the text after the prefix, so two matching events
            // before one hand-in record its ring twice.
            for (; pending > 0; --pending) rings.push_back(std::stoi(e.what.substr(handIn.size())));
        }
    }
    return rings;
}

}  // namespace

TEST(RewardUpgrade, RingsModeUpgradesAtRingsTenAndTwentyEvenAfterAGoldPrompt) {
    BotOnGame g;
    // Rings mode upgrades only at rings 10 and 20, so the threshold can be anything here.
    RewardUpgradeMode = RewardUpgrade::Rings;
    RewardThreshold = 100;  // not consulted in rings mode
    // The chain starts at ring 8 of 20 with no upgrade items, so rings 10 and 20 each meet the
    // gold prompt, which the bot cancels.
    g.Change([](GameState& s) { sim::DailyLoopAccepted(s, 8, 20, 0); });
    ASSERT_TRUE(g.Run(DailyLoop, 3'600'000));
    EXPECT_EQ(RingsOf(g, "gold prompt"), (std::vector<int>{10, 20}));
    EXPECT_EQ(g.Events("gold prompt cancelled"), 2);
    EXPECT_EQ(g.log.count("提升奖励"), 2);
    EXPECT_EQ(g.log.count("取消金币提示,不在使用道具"), 2);
    EXPECT_EQ(g.State().gold, 100);
    EXPECT_EQ(g.State().dailies[3].done, 20);
}

TEST(RewardUpgrade, RingsModeUsesItemsAtTheSameRings) {
    BotOnGame g;
    // Five items and two upgrades, at rings 10 and 20, leave three.
    g.Change([](GameState& s) { sim::DailyLoopAccepted(s, 9, 20, 5); });
    ASSERT_TRUE(g.Run(DailyLoop, 3'600'000));
    EXPECT_EQ(RingsOf(g, "reward upgraded"), (std::vector<int>{10, 20}));
    EXPECT_EQ(g.State().upgradeItems, 3);
    EXPECT_EQ(g.log.count("取消金币提示,不在使用道具"), 0);
}

TEST(RewardUpgrade, ThresholdModeUpgradesBelowTheThresholdUntilTheFirstGoldPrompt) {
    // Richness of the hand-in dialogs of rings 15 to 20: 55, 62, 69, 36, 43, 50.
    const struct {
        int threshold;
        int items;
        std::vector<int> upgraded;
        std::vector<int> prompted;
    } cases[] = {
        {60, 10, {15, 18, 19, 20}, {}},
        {100, 2, {15, 16}, {17}},
        {60, 1, {15}, {18}},
        {0, 10, {}, {}},
    };
    // Take threshold 100 with 2 items: rings 15 (55) and 16 (62) use both items, and ring 17 (69)
    // then meets the gold prompt, which stops further upgrades. Threshold 0 never upgrades because
    // no richness lies below it.
    for (const auto& c : cases) {
        // The label packs both values, e.g. 10002 for threshold 100 with 2 items.
        SCOPED_TRACE(c.threshold * 100 + c.items);
        BotOnGame g;
        RewardUpgradeMode = RewardUpgrade::Threshold;
        RewardThreshold = c.threshold;
        g.Change([&](GameState& s) { sim::DailyLoopAccepted(s, 15, 20, c.items); });
        ASSERT_TRUE(g.Run(DailyLoop, 3'600'000));
        EXPECT_EQ(RingsOf(g, "reward upgraded"), c.upgraded);
        EXPECT_EQ(RingsOf(g, "gold prompt"), c.prompted);
        EXPECT_EQ(g.log.count("取消金币提示,不在使用道具"), int(c.prompted.size()));
        EXPECT_EQ(g.State().dailies[3].done, 20);
    }
}

TEST(RewardUpgrade, GuildLogsItsOwnGoldPromptLine) {
    BotOnGame g;
    RewardUpgradeMode = RewardUpgrade::Threshold;
    RewardThreshold = 100;
    g.Change([](GameState& s) {
        s.upgradeItems = 0;
        // Ring 9 of 10 with no items gives two hand-ins and one gold prompt.
        sim::TrackQuest(s, "公", "每日公会", 9, 10, sim::QuestStage::ToGiver);
    });
    ASSERT_TRUE(g.Run(DailyGuild, 3'600'000));
    EXPECT_EQ(g.Events("gold prompt"), 1);
    EXPECT_EQ(g.log.count("没有道具，不在尝试，取消金币提示"), 1);
    EXPECT_EQ(g.Events("handed in 每日公会 ring ", true), 2);
}

TEST(RewardUpgrade, RingsModeLeavesTheWeeklyLoopAlone) {
    BotOnGame g;
    RewardUpgradeMode = RewardUpgrade::Rings;
    g.Change([](GameState& s) {
        // Rings 98 to 100 of the week give three hand-ins, none of them upgraded.
        sim::SetDailyDone(s, "周", 97);
        sim::TrackQuest(s, "周", "每周循环", 98, 100);
    });
    ASSERT_TRUE(g.Run(WeeklyLoop, 3'600'000));
    EXPECT_EQ(g.Events("handed in 每周循环 ring ", true), 3);
    EXPECT_EQ(g.log.count("提升奖励"), 0);
    EXPECT_EQ(g.Events("gold prompt"), 0);
}
