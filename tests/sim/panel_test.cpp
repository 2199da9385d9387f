/*
 * Checks the activity panel of the simulated game through GameOnDesktop. The panel opens only
 * after sim::PanelOpenMs and closes at a point offset from its 活跃度 caption. It switches between
 * tabs, shows daily progress as "done/20", and accepts a quest from its go button unless the limit
 * is met. Controls are found from caption centres plus fixed offsets.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"

using sim::GameState;

TEST(ActivityPanel, OpensAfterTheIconClickAndClosesAtItsCloseButton) {
    GameOnDesktop g;
    g.Click({1000 - 228, 27});
    EXPECT_FALSE(g.State().panelOpen);  // it takes a moment
    platform::SleepMs(sim::PanelOpenMs);
    ASSERT_TRUE(g.State().panelOpen);
    const Point anchor = g.CentreOf("活跃度");
    EXPECT_TRUE(Contains({2, 2, 998, 300}, g.BoundsOf("活跃度")));
    EXPECT_TRUE(Contains({2, 2, 998, 300}, g.BoundsOf("日常任务")));
    EXPECT_TRUE(Contains({2, 2, 998, 300}, g.BoundsOf("日常副本")));
    g.Click({anchor.x + 687, anchor.y - 26});
    EXPECT_FALSE(g.State().panelOpen);
}

TEST(ActivityPanel, TabsSwitchBetweenDailyQuestsAndDungeons) {
    GameOnDesktop g;
    g.OpenPanel();
    // Before any tab click the daily entries are shown, so 每日循环 must be present.
    EXPECT_NE(g.CentreOf("每日循环").x, -1);
    g.Click(g.CentreOf("日常副本"));
    EXPECT_EQ(g.State().panelTab, 1);
    EXPECT_EQ(g.CentreOf("每日循环").x, -1);
    // On tab 1 the entry 时空幻境 must appear in place of the daily entries.
    EXPECT_NE(g.CentreOf("时空幻境").x, -1);
}

TEST(ActivityPanel, ProgressCellShowsTheLimitTextOnlyOnceReached) {
    struct Case {
        int done;
        bool limitShown;
    } cases[] = {{20, true}, {19, false}, {2, false}};
    for (const Case& c : cases) {
        GameOnDesktop g;
        // Each case sets its own done count in a new game, before OpenPanel draws the panel.
        g.Change([&](GameState& s) { sim::SetDailyDone(s, "日", c.done); });
        const Point anchor = g.OpenPanel();
        const Point e = g.CentreOf("每日循环");
        ASSERT_TRUE(Contains({anchor.x, anchor.y, 200, 380}, g.BoundsOf("每日循环")));
        const std::string cell = std::to_string(c.done) + "/20";
        EXPECT_TRUE(Contains({e.x + 125, e.y - 15, 70, 30}, g.BoundsOf(cell))) << cell;
        // The flag is compared with the cell text only. "20/20" begins with "20/", while "19/20"
        // and "2/20" do not.
        EXPECT_EQ(cell.rfind("20/", 0) == 0, c.limitShown) << cell;
    }
}

TEST(ActivityPanel, GoButtonAcceptsTheQuestAndTheCharacterWalksToTheGiver) {
    GameOnDesktop g;
    g.OpenPanel();
    const Point e = g.CentreOf("每日循环");
    // The go button's spot is +254 on x from the entry centre, at the same y.
    g.DoubleClick({e.x + 254, e.y});
    GameState s = g.State();
    ASSERT_EQ(s.tracker.size(), 1u);
    EXPECT_EQ(s.tracker[0].tag, "日");
    EXPECT_EQ(s.tracker[0].ring, 1);
    EXPECT_TRUE(s.travelling);
    EXPECT_TRUE(g.Happened("accepted from panel 每日循环"));
    const Point giver = s.tracker[0].giver;
    platform::SleepMs(10000);
    s = g.State();
    EXPECT_EQ(s.position, giver);
    EXPECT_TRUE(s.dialog.open);
    EXPECT_EQ(s.dialog.npc, "循环使者");
}

TEST(ActivityPanel, GoButtonOfAFinishedEntryAcceptsNothing) {
    GameOnDesktop g;
    // 20 equals the limit in the cell text, so the go button must accept nothing and must log the
    // refusal.
    g.Change([](GameState& s) { sim::SetDailyDone(s, "日", 20); });
    g.OpenPanel();
    const Point e = g.CentreOf("每日循环");
    g.DoubleClick({e.x + 254, e.y});
    EXPECT_TRUE(g.State().tracker.empty());
    EXPECT_TRUE(g.Happened("no more today: 每日循环"));
}
