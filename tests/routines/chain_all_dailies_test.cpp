// The all-dailies routine follows whichever of the six daily quests the tracker shows, and never
// ends by itself.
#include <gtest/gtest.h>

#include "chain_fixture.h"
#include "routines/daily/quest_chains.h"

using routines_fixture::BotOnGame;
using sim::GameState;

TEST(AllDailies, MovesOnToTheNextKeyInTheTrackerWhenItsQuestIsGone) {
    BotOnGame g;
    g.Change([](GameState& s) {
        sim::TrackQuest(s, "周", "每周循环", 1, 2, sim::QuestStage::ToGiver);
        sim::TrackQuest(s, "修", "每日进修", 1, 2, sim::QuestStage::ToGiver);
    });
    const auto bothFinished = [&] { return g.Happened("finished 每周循环") && g.Happened("finished 每日进修"); };
    EXPECT_FALSE(g.Run(AllDailies, 600'000, bothFinished)) << "it ended by itself";
    EXPECT_EQ(g.Events("finished 每周循环"), 1);
    EXPECT_EQ(g.Events("finished 每日进修"), 1);
    EXPECT_TRUE(g.State().tracker.empty());
    // "日" first, then "周" found by trying the keys, then "修" once "周" was gone.
    EXPECT_GE(g.log.count("【周】矩形画出完毕"), 1);
    EXPECT_GE(g.log.count("【修】矩形画出完毕"), 1);
    EXPECT_EQ(g.log.count("【日】矩形画出完毕"), 0);
    EXPECT_GE(g.log.count("接受完成任务"), 1);
}

TEST(AllDailies, KeepsLookingWhenNoDailyQuestIsThere) {
    BotOnGame g;
    g.Change([](GameState& s) { sim::TrackQuest(s, "主", "主线任务", 1, 1); });
    EXPECT_FALSE(g.Run(AllDailies, 120'000));
    // The scroll searches go on to the end of the two minutes.
    int lateSearchClicks = 0;
    for (const sim::GameEvent& e : sim::GameEvents(*g.game))
        lateSearchClicks += e.ms > platform::MonotonicMs() - 20'000 && e.what == "click 982,276";
    EXPECT_GT(lateSearchClicks, 16);
    EXPECT_TRUE(g.log.all().empty());
    EXPECT_FALSE(g.State().travelling);
}

TEST(AllDailies, AnswersTheDialogAndTheOfferedQuestChoice) {
    BotOnGame g;
    g.Change([](GameState& s) {
        sim::AtQuestGiver(s, sim::TrackQuest(s, "屠", "每日屠魔", 5, 20));
        sim::ShowOffers(s, {{"悬赏一", "珍", 3000}, {"悬赏二", "珍", 7000}});
    });
    EXPECT_FALSE(g.Run(AllDailies, 10'000));
    EXPECT_EQ(g.Events("handed in 每日屠魔 ring 5"), 1);
    EXPECT_EQ(g.Events("chose 悬赏二 silver 7000"), 1);
}
