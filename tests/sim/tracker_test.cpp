/*
 * Checks that the simulated quest tracker and position read-out draw where the bot's searches
 * look. It covers where the rows are laid out, that a link click walks, fights and hands in up to
 * the daily loop's limit, how far the scroll arrows can move, and where the coordinate digits sit.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"

using sim::GameState;

TEST(QuestTracker, RowsSitWhereTheTrackerSearchesLook) {
    GameOnDesktop g;
    g.Change([](GameState& s) {
        sim::TrackQuest(s, "主", "主线任务", 1, 1);
        sim::TrackQuest(s, "日", "每日循环", 3, 20);
        sim::TrackQuest(s, "周", "每周循环", 9, 100, sim::QuestStage::HandIn);
    });
    const int W = 1000;
    const sim::Scene scene = g.Scene();
    for (const char* tag : {"主", "日", "周"}) {
        const sim::Element* t = sim::FindCaption(scene, tag);
        ASSERT_TRUE(t) << tag;
        const Point tc = sim::TextCentre(*t);
        // Each tag must lie in a strip 40 px wide starting 230 px from the window's right edge,
        // between y = 250 and y = 400.
        EXPECT_TRUE(Contains({W - 230, 250, 40, 150}, sim::ElementBounds(*t))) << tag;
        // The row below the tag holds the step kind and the yellow underlined link.
        const Rect row{tc.x - 30, tc.y, 180, 30};
        const GameState s = g.State();
        for (const sim::TrackedQuest& q : s.tracker) {
            if (q.tag != tag) continue;
            const sim::Element* kind = nullptr;
            const sim::Element* link = nullptr;
            for (const sim::Element& e : scene.elements) {
                if (e.kind != sim::Element::Kind::Text) continue;
                const Rect b = sim::ElementBounds(e);
                if (!Contains(row, b)) continue;
                // The step kind is matched by its text alone; the link must also be underlined and
                // drawn in the link yellow, so plain text with the target's name doesn't count.
                if (e.text == q.stepKind) kind = &e;
                if (e.text == q.target && e.style.underline && e.colour == sim::LinkYellow) link = &e;
            }
            EXPECT_TRUE(kind) << tag;
            ASSERT_TRUE(link) << tag;
            EXPECT_GE(sim::ElementBounds(*link).w, 21) << "the underline template is 21 wide";
        }
    }
    // The same area is checked through the fixture's BoundsOf, which gives a second way of finding
    // the "日" tag.
    EXPECT_TRUE(Contains({W - 230, 250, 40, 150}, g.BoundsOf("日")));
}

TEST(QuestTracker, LinkClickWalksAndTheRingGoesRoundToTheLimit) {
    GameOnDesktop g;
    int id = 0;
    // The loop starts at ring 19 of 20, so two rounds reach the limit, and the finished loop is
    // then recorded in dailies[3].
    g.Change([&](GameState& s) { id = sim::DailyLoopAccepted(s, 19, 20, 3); });
    for (int ring = 19; ring <= 20; ++ring) {
        // To the step: a fight, then back to the giver, then hand in.
        const Point link = g.CentreOf(g.State().tracker[0].target);
        g.Click(link);
        // Waits for the walk to the step and the fight that follows, after which the step turns
        // back to "找到" the giver.
        platform::SleepMs(10000 + sim::FightMs);
        EXPECT_EQ(g.State().tracker[0].stepKind, "找到");
        g.Click(g.CentreOf(g.State().tracker[0].target));
        platform::SleepMs(10000);
        ASSERT_TRUE(g.State().dialog.open);
        g.Click(g.CentreOf("任务"));
        EXPECT_TRUE(g.Happened("handed in 每日循环 ring " + std::to_string(ring)));
    }
    const GameState s = g.State();
    EXPECT_TRUE(s.tracker.empty());
    EXPECT_TRUE(g.Happened("finished 每日循环"));
    EXPECT_EQ(s.dailies[3].name, "每日循环");
    EXPECT_EQ(s.dailies[3].done, 20);
}

TEST(QuestTracker, ScrollArrowsMoveTheListWithinItsLength) {
    GameOnDesktop g;
    g.Change([](GameState& s) {
        for (const char* tag : {"主", "日", "周", "屠", "珍", "公", "修"}) sim::TrackQuest(s, tag, "任务", 1, 1);
    });
    EXPECT_EQ(g.CentreOf("修").x, -1);  // the seventh is below the visible rows
    // Four clicks on the down arrow with seven rows leave the scroll at 2, so the list can't move
    // past its length.
    for (int i = 0; i < 4; ++i) g.Click({1000 - 18, 431});
    EXPECT_EQ(g.State().trackerScroll, 2);
    EXPECT_NE(g.CentreOf("修").x, -1);
    // Eight clicks on the up arrow stop at 0 and never go below it.
    for (int i = 0; i < 8; ++i) g.Click({1000 - 18, 276});
    EXPECT_EQ(g.State().trackerScroll, 0);
}

TEST(Position, ReadOutDigitsSitInTheirAreas) {
    GameOnDesktop g;
    g.Change([](GameState& s) { s.position = {1234, 567}; });
    // The x and y digits have their own boxes, whose left edges are 47 px apart.
    EXPECT_TRUE(Contains({1000 - 150, 130, 40, 25}, g.BoundsOf("1234")));
    EXPECT_TRUE(Contains({1000 - 103, 130, 40, 25}, g.BoundsOf("567")));
}
