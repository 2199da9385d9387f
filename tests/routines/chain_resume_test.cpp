// A chain resumed after a fault finds its quest already taken. The dialog of another quest may
// have been left open over the tracker (a click that went astray while the game was away): the
// routine goes on through the activity panel, whose go button sets off to the taken quest, and
// plays the chain to its end.
#include <gtest/gtest.h>

#include "chain_fixture.h"
#include "routines/daily/quest_chains.h"

using routines_fixture::BotOnGame;
using sim::GameState;
using sim::QuestStage;

namespace {

constexpr int64_t Minute = 60'000;

struct Resumed {
    const char* key;
    const char* name;
    int limit;
    QuestStage stage;  // where the fault left the quest
    void (*routine)();
    const char* lastRing;
    const char* lastLine;
};

const Resumed Cases[] = {
    {"日", "每日循环", 20, QuestStage::HandIn, DailyLoop, "handed in 每日循环 ring 20", "每日循环执行完了"},
    {"日", "每日循环", 20, QuestStage::Step, DailyLoop, "handed in 每日循环 ring 20", "每日循环执行完了"},
    {"屠", "每日屠魔", 20, QuestStage::Step, DailyDemonHunt, "handed in 每日屠魔 ring 20", "每日屠魔执行完了"},
};

}  // namespace

TEST(ChainResumed, AnotherQuestsDialogLeftOverTheTrackerDoesNotEndIt) {
    for (const Resumed& c : Cases) {
        SCOPED_TRACE(std::string(c.key) + (c.stage == QuestStage::Step ? " step" : " hand-in"));
        BotOnGame g;
        g.Change([&](GameState& s) {
            sim::SetDailyDone(s, c.key, 16);
            sim::TrackQuest(s, c.key, c.name, 17, c.limit, c.stage);
            sim::AtQuestGiver(s, sim::TrackQuest(s, "公", "每日公会", 1, 10, QuestStage::ToGiver));
        });
        ASSERT_TRUE(g.Run(c.routine, 30 * Minute));
        EXPECT_EQ(g.Events(c.lastRing), 1);
        EXPECT_EQ(g.log.withoutTrackerLines().back(), c.lastLine);
        EXPECT_EQ(g.Events("accepted from panel ", true), 0);  // the quest taken before, not a new one
    }
}
