#include <gtest/gtest.h>

#include "routines/chain_fixture.h"
#include "run/task_dispatcher.h"

// "一键占补" on the game: the coin icon opens the trial ranking, and the rounds of clicks beside
// "历练值" take its free places.
TEST(OneClickFillOnTheGame, OpensTheRankingByItsIconAndTakesTheFreePlaces) {
    routines_fixture::BotOnGame bot;
    bot.Change([](sim::GameState& s) { s.trialRanking.iconShown = true; });
    EXPECT_TRUE(bot.Run(OneClickFill, 5 * 60'000));
    const sim::GameState s = bot.State();
    EXPECT_EQ(bot.Events("trial ranking opened"), 1);
    EXPECT_EQ(s.trialRanking.placesTaken, 10);
    EXPECT_EQ(s.trialRanking.freePlaces, 0);
}
