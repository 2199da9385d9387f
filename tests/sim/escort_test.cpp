// The game's daily escort: the giver's window laid out around its "开始护送" caption, refreshes
// with items or the gold prompt, and the route with its "继续护送".
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "sim/escort.h"

using sim::GameState;

namespace {

// q holds the centre of "开始护送" as set by Offer. Refresh and the tests' clicks are placed from it,
// so Offer must run first.
struct Escort : ::testing::Test {
    GameOnDesktop g;
    Point q;

    // rolls lists grades for refreshes to draw in order. The ASSERT_NE on a missing caption ends
    // only this helper, and the calling test goes on running.
    void Offer(int grade, int items, std::vector<int> rolls = {}) {
        g.Change([&](GameState& s) { sim::EscortOffered(s, grade, items, rolls); });
        q = g.CentreOf("开始护送");
        ASSERT_NE(q.x, -1);
    }
    // The refresh button is at q + (106, -80).
    Point Refresh() const { return {q.x + 106, q.y - 80}; }
};

}  // namespace

TEST_F(Escort, PanelEntryShowsItsCountAndSendsTheCharacterToTheGiver) {
    g.Change([](GameState& s) { sim::SetDailyDone(s, "护", 2); });
    const Point anchor = g.OpenPanel();
    const Point e = g.CentreOf("每日护送");
    EXPECT_TRUE(Contains({anchor.x, anchor.y, 200, 380}, g.BoundsOf("每日护送")));
    // With two escorts done, the count next to the entry reads "2/3", 125 px right of the entry's
    // centre.
    EXPECT_TRUE(Contains({e.x + 125, e.y - 15, 70, 30}, g.BoundsOf("2/3")));
    g.DoubleClick({e.x + 254, e.y});
    g.Click({anchor.x + 687, anchor.y - 26});
    EXPECT_EQ(g.State().escort.phase, sim::EscortPhase::ToGiver);
    // While the character walks to the giver, the escort window is not shown.
    EXPECT_EQ(g.CentreOf("开始护送").x, -1);
    platform::SleepMs(sim::EscortWalkMs);
    EXPECT_EQ(g.State().escort.phase, sim::EscortPhase::Offered);
    EXPECT_TRUE(Contains({2, 300, 998, 300}, g.BoundsOf("开始护送")));
}

TEST_F(Escort, GradeAndPromptSitWhereTheStartStepLooks) {
    // With no refresh items, a refresh can only open the gold prompt.
    Offer(sim::MythicGrade, 0);
    EXPECT_TRUE(Contains({q.x - 200, q.y - 100, 200, 100}, g.BoundsOf("神话")));
    g.Click(Refresh());
    ASSERT_TRUE(g.State().escort.goldPrompt);
    EXPECT_TRUE(Contains({q.x, q.y - 200, 150, 100}, g.BoundsOf("不再显示")));
    // The prompt leaves the grade and the start button free.
    EXPECT_TRUE(Contains({q.x - 200, q.y - 100, 200, 100}, g.BoundsOf("神话")));
    // Starting the escort while the prompt is open closes the prompt without paying. Gold stays at
    // 100.
    g.Click(q);
    EXPECT_EQ(g.State().escort.phase, sim::EscortPhase::OnRoute);
    EXPECT_FALSE(g.State().escort.goldPrompt);
    EXPECT_EQ(g.State().gold, 100);
}

TEST_F(Escort, RefreshUsesAnItemAndRollsTheGrade) {
    // Two items and one pre-set roll of 3. The first refresh uses the roll, and the second uses
    // the last item after the rolls have run out.
    Offer(0, 2, {3});
    g.Click(Refresh());
    EXPECT_EQ(g.State().escort.grade, 3);
    EXPECT_NE(g.CentreOf("史诗").x, -1);
    g.Click(Refresh());  // no luck left: the next grade below the mythic one
    EXPECT_EQ(g.State().escort.grade, 0);
    EXPECT_EQ(g.State().escort.refreshItems, 0);
    EXPECT_FALSE(g.State().escort.goldPrompt);
    g.Click(Refresh());
    EXPECT_TRUE(g.State().escort.goldPrompt);
    // Only the two item refreshes are counted, and the prompt that opens afterwards adds none.
    EXPECT_EQ(g.State().escort.refreshes, 2);
}

TEST_F(Escort, GoldPromptPaysOrCancels) {
    // The single roll is the mythic grade, so the paid refresh below is known to give it.
    Offer(0, 0, {sim::MythicGrade});
    g.Click(Refresh());
    g.Click(g.CentreOf("取消"));
    EXPECT_FALSE(g.State().escort.goldPrompt);
    EXPECT_EQ(g.State().gold, 100);
    g.Click(Refresh());
    g.Click(g.CentreOf("确定"));
    // Confirming takes EscortGoldPerRefresh from the 100 gold and then applies the roll.
    EXPECT_EQ(g.State().gold, 100 - sim::EscortGoldPerRefresh);
    EXPECT_EQ(g.State().escort.grade, sim::MythicGrade);
}

TEST_F(Escort, RouteWaitsForContinueThenFinishesAndCounts) {
    Offer(2, 0);
    g.Click(q);
    platform::SleepMs(sim::EscortRoute[0].ms);
    ASSERT_EQ(g.State().escort.phase, sim::EscortPhase::WaitContinue);
    const Point c = g.CentreOf("继续护送");
    EXPECT_TRUE(Contains({250, 150, 500, 300}, g.BoundsOf("继续护送")));
    // The route does not go on by itself, even after a whole minute.
    platform::SleepMs(60000);  // the game waits for the click
    EXPECT_EQ(g.State().escort.phase, sim::EscortPhase::WaitContinue);
    g.Click(c);
    EXPECT_EQ(g.State().escort.phase, sim::EscortPhase::OnRoute);
    platform::SleepMs(sim::EscortRoute[1].ms);
    const GameState s = g.State();
    EXPECT_EQ(s.escort.phase, sim::EscortPhase::None);
    // Escorts are counted in daily slot 7. The silver paid comes from the grade's entry in
    // EscortGrades.
    EXPECT_EQ(s.dailies[7].done, 1);
    EXPECT_EQ(s.silver, sim::EscortGrades[2].silver);
    EXPECT_TRUE(g.Happened("escort finished: 精良"));
}

TEST_F(Escort, GoButtonDuringAnEscortStartsNoOther) {
    // An escort of grade 1 is already on its route, with its start time set to now.
    g.Change([](GameState& s) { sim::EscortOnRoute(s, 1, platform::MonotonicMs()); });
    const Point anchor = g.OpenPanel();
    const Point e = g.CentreOf("每日护送");
    g.DoubleClick({e.x + 254, e.y});
    EXPECT_TRUE(g.Happened("escort under way"));
    g.Click({anchor.x + 687, anchor.y - 26});
    // The phase and the grade are unchanged, so no new escort has replaced the running one.
    EXPECT_EQ(g.State().escort.phase, sim::EscortPhase::OnRoute);
    EXPECT_EQ(g.State().escort.grade, 1);
}

// On the route's last leg the player is free: the go button then sends the character to the
// giver once the leg is done, unless that escort was the day's last.
TEST_F(Escort, GoButtonOnTheLastLegLeadsToTheGiverAfterIt) {
    // 0 and 2 are the counts done before this escort. With 2 done, the escort that finishes is the
    // third of the limit of 3, so the phase ends at None. With 0 done, the character walks back
    // and a new offer appears.
    for (const int doneBefore : {0, 2}) {
        SCOPED_TRACE(doneBefore);
        GameOnDesktop game;
        game.Change([&](GameState& s) {
            sim::SetDailyDone(s, "护", doneBefore);
            sim::EscortWaitingToContinue(s, 1);
        });
        game.Click(game.CentreOf("继续护送"));
        const Point anchor = game.OpenPanel();
        const Point e = game.CentreOf("每日护送");
        game.DoubleClick({e.x + 254, e.y});
        game.Click({anchor.x + 687, anchor.y - 26});
        EXPECT_EQ(game.State().escort.phase, sim::EscortPhase::OnRoute);
        // The wait covers the last leg plus the walk to the giver.
        platform::SleepMs(sim::EscortRoute[1].ms + sim::EscortWalkMs);
        const GameState s = game.State();
        EXPECT_EQ(s.dailies[7].done, doneBefore + 1);
        EXPECT_EQ(s.escort.phase, doneBefore + 1 < 3 ? sim::EscortPhase::Offered : sim::EscortPhase::None);
    }
}
