// A trade run left under way keeps its ticket on the screen; the quest dialogs that open later
// show over it, so the chains are played beside it.
#include <gtest/gtest.h>

#include "chain_fixture.h"
#include "routines/daily/quest_chains.h"
#include "sim/trade.h"

using routines_fixture::BotOnGame;
using sim::GameState;

TEST(ChainBesideATradeRun, ItsDialogsShowOverTheTicketAndTheChainRunsToItsLimit) {
    BotOnGame g;
    g.Change([](GameState& s) {
        sim::TradeUnderWay(s, 50000, "丝绸", 10);
        sim::DailyLoopAccepted(s, 17, 20, 2);
    });
    ASSERT_TRUE(g.Run(DailyLoop, 30 * 60'000));
    EXPECT_EQ(g.Events("handed in 每日循环 ring 20"), 1);
    EXPECT_EQ(g.log.withoutTrackerLines().back(), "每日循环执行完了");
    const GameState s = g.State();
    EXPECT_TRUE(s.trade.underWay);  // the ticket is the trade run's, untouched
    EXPECT_EQ(s.trade.money, 50000);
}

// The trade NPC's dialog left open (a run the day's count refused) lies over the quest dialogs; the
// chain's first walk takes the character away from the NPC, which closes it.
TEST(ChainBesideATradeRun, TheTradeNpcsDialogLeftOpenClosesAsTheChainWalksAway) {
    BotOnGame g;
    g.Change([](GameState& s) {
        sim::AtTradeNpc(s);
        sim::TrackQuest(s, "公", "每日公会", 8, 10, sim::QuestStage::ToGiver);
        sim::SetDailyDone(s, "公", 7);
    });
    ASSERT_NE(g.State().trade.dialog, sim::TradeDialog::Closed);
    ASSERT_TRUE(g.Run(DailyGuild, 30 * 60'000));
    EXPECT_EQ(g.Events("handed in 每日公会 ring 10"), 1);
    EXPECT_EQ(g.log.withoutTrackerLines().back(), "每日公会执行完了");
    EXPECT_EQ(g.State().trade.dialog, sim::TradeDialog::Closed);
}
