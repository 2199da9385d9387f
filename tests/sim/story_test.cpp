// The story and pet paradise of the simulated game as a player meets them.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "sim/pet_paradise.h"
#include "sim/story.h"

using sim::GameState;

namespace {

const sim::TrackedQuest& StoryRow(const GameState& s) { return s.tracker.front(); }

}  // namespace

// The cut-scene covers the whole window in its colour and takes every click; Esc ends it.
TEST(Story, CutSceneCoversTheWindowUntilEsc) {
    for (uint32_t colour : {0x000000u, 0x000001u}) {
        GameOnDesktop g;
        g.Change([&](GameState& s) {
            sim::StoryAt(s, 1);
            s.story.knobs.cutSceneColour = colour;
            s.story.cutSceneEnd = platform::MonotonicMs() + 10000;
        });
        const PixelImage frame = g.Frame();
        EXPECT_EQ(frame.at(30, 30), colour);
        EXPECT_EQ(frame.at(g.State().width - 30, 300), colour);
        g.Click({g.State().width - 228, 27});  // the activity icon, under the black
        platform::SleepMs(600);
        EXPECT_FALSE(g.State().panelOpen);
        g.Key(0x1B);
        EXPECT_TRUE(g.Happened("story cut-scene skipped"));
        EXPECT_NE(g.Frame().at(30, 30), colour);
    }
}

// A quest above the character's level shows its requirement instead of a link, until the level
// is reached.
TEST(Story, LevelWallHoldsTheQuestUntilTheLevelIsReached) {
    GameOnDesktop g;
    g.Change([](GameState& s) { sim::StoryAt(s, 12, 37); });
    EXPECT_EQ(StoryRow(g.State()).stepKind, "等级达到38级");
    EXPECT_EQ(g.CentreOf("仙女"), (Point{-1, -1}));
    g.Change([](GameState& s) { s.level = 38; });
    EXPECT_EQ(StoryRow(g.State()).stepKind, "找到");
    EXPECT_NE(g.CentreOf("仙女"), (Point{-1, -1}));
}

// A stage is counted when every wave fell; one left early opens again, a cleared one not today.
TEST(PetParadiseGame, OnlyAStageWhoseWavesAllFellIsCleared) {
    GameOnDesktop g;
    g.Change([](GameState& s) {
        s.level = sim::PetStageLevel(1, 0);
        sim::PetParadiseOpen(s, 1, 0);
        s.petParadise.knobs.waveGapMs = 5000;
    });
    const Point h = sim::PetParadiseHeroCentre(g.State());
    const Point slot{h.x - 94, h.y + 145};
    const Point leave = g.CentreOf("开");  // not shown before entering
    EXPECT_EQ(leave, (Point{-1, -1}));
    for (int visit = 0; visit < 2; ++visit) {
        g.Click(slot);
        ASSERT_TRUE(g.State().petParadise.interior.inside) << visit;
        g.Key(0x5A);  // the automatic fight
        // The first wave only, or every wave.
        platform::SleepMs(visit == 0 ? 3000 : 20000);
        g.Click(g.CentreOf("开"));
        EXPECT_TRUE(g.State().petParadise.panelOpen);
    }
    EXPECT_EQ(g.State().petParadise.visits, (std::vector<std::string>{"第1关: left between waves", "第1关: cleared"}));
    g.Click(slot);
    EXPECT_FALSE(g.State().petParadise.interior.inside);
    EXPECT_TRUE(g.Happened("pet stage closed 第1关"));
}
