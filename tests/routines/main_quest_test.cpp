// The main quest line against the simulated game's story: the side tasks' cadence, the black
// screen, the escort argument, the once-per-program pet step, and whole stories to the level wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "story_fixture.h"

using story_fixture::StoryGame;
using sim::GameState;

namespace {

constexpr const char* WallLine = "任务等级不够了";
constexpr int TrialCave = 4;  // the story quest whose step is the portal's dungeon
constexpr int FairyEscort = 11;
constexpr int TheWall = 12;

std::vector<std::string> Many(const char* what, int n) { return std::vector<std::string>(size_t(n), what); }

}  // namespace

// Every side task leaves a trace in the game each time it runs: a portal that takes no one, gear,
// items and skill fruits to spare, and a reward for time online that is always waiting. A turn
// begins with the walk the tracker's link starts.
TEST(MainQuest, SideTasksRunOnTheTurnsOfTheirPeriods) {
    StoryGame g;
    g.Change([](GameState& s) {
        sim::StoryQuestTaken(s, TrialCave);
        s.story.knobs.dungeonSealed = true;
        s.story.knobs.onlineRewardEveryMs = 400;
        s.story.gearWaiting = Many("木剑", 20);
        s.story.itemsWaiting = Many("面包", 20);
        s.story.fruits = 20;
    });
    g.Run([] { MainQuest(false); }, 90'000);

    const std::vector<std::pair<const char*, int>> tasks = {
        {"story dungeon sealed", StoryDungeonPeriod}, {"equipped ", EquipPeriod}, {"used ", UsePeriod},
        {"ate a skill fruit", SkillsPeriod},         {"rewards collected", CollectPeriod},
    };
    std::vector<std::set<std::string>> turns;
    for (const sim::GameEvent& e : sim::GameEvents(*g.game)) {
        if (e.what.rfind("walk to ", 0) == 0) turns.emplace_back();
        for (const auto& [task, period] : tasks)
            if (!turns.empty() && e.what.rfind(task, 0) == 0) turns.back().insert(task);
    }
    ASSERT_GE(turns.size(), 14u);
    for (int t = 0; t < 14; ++t) {
        std::set<std::string> expected;
        for (const auto& [task, period] : tasks)
            if (t % period == 1) expected.insert(task);
        EXPECT_EQ(turns[size_t(t)], expected) << "turn " << t;
    }
    EXPECT_TRUE(turns[0].empty());
    EXPECT_EQ(turns[1].size(), tasks.size());
    EXPECT_EQ(turns[7], (std::set<std::string>{"story dungeon sealed", "equipped ", "rewards collected"}));
}

struct CutSceneCase {
    uint32_t colour;
    bool skipped;
};

class MainQuestCutScene : public ::testing::TestWithParam<CutSceneCase> {};

// Only a pixel of exactly 0 at {30, 30} is a black screen; a near-black scene plays to its end.
TEST_P(MainQuestCutScene, SkipsOnlyABlackScreen) {
    const CutSceneCase& c = GetParam();
    StoryGame g;
    g.Change([&](GameState& s) {
        sim::StoryAt(s, 1);
        s.story.knobs.cutSceneColour = c.colour;
        s.story.cutSceneEnd = platform::MonotonicMs() + s.story.knobs.cutSceneMs;
    });
    g.Run([] { MainQuest(false); }, 15'000);
    EXPECT_EQ(g.Happened("story cut-scene skipped"), c.skipped);
    EXPECT_EQ(g.Happened("story cut-scene over"), !c.skipped);
    EXPECT_EQ(g.Events("key Esc"), c.skipped ? 1 : 0);
    EXPECT_EQ(g.ClicksAt({30, 30}), c.skipped ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Colours, MainQuestCutScene,
                         ::testing::Values(CutSceneCase{0x000000, true}, CutSceneCase{0x000001, false}));

TEST(MainQuest, WithTheEscortArgumentTheFairysEscortIsMadeAndTheStoryGoesOnToTheWall) {
    StoryGame g;
    g.Change([](GameState& s) { sim::StoryAt(s, FairyEscort); });
    ASSERT_TRUE(g.Run([] { MainQuest(true); }, 600'000));
    EXPECT_TRUE(g.Happened("story escort started"));
    EXPECT_TRUE(g.Happened("story escort arrived"));
    EXPECT_TRUE(g.Happened("story handed in 护送仙女"));
    EXPECT_EQ(g.State().story.quest, TheWall);
    EXPECT_EQ(g.log.all(), std::vector<std::string>{WallLine});
}

TEST(MainQuest, WithoutTheEscortArgumentTheEscortStartIsIgnored) {
    StoryGame g;
    g.Change([](GameState& s) { sim::StoryAt(s, FairyEscort); });
    EXPECT_FALSE(g.Run([] { MainQuest(false); }, 180'000));
    EXPECT_TRUE(g.Happened("story escort offered"));
    EXPECT_EQ(g.Events("escort started", true), 0);
    const GameState s = g.State();
    EXPECT_EQ(s.escort.phase, sim::EscortPhase::Offered);
    EXPECT_EQ(s.story.quest, FairyEscort);
    EXPECT_TRUE(g.log.all().empty());
}

// Two bot starts in one program run, each through the story dungeon with the pet called back in
// between: the pet window opens in the first only.
TEST(MainQuest, PetStepRunsOncePerProgramRun) {
    StoryGame g;
    auto stepDone = [&] { return g.State().story.quest != TrialCave; };
    for (int start = 0; start < 2; ++start) {
        g.Change([](GameState& s) {
            sim::StoryQuestTaken(s, TrialCave);
            s.story.petOut = false;
        });
        g.Run([] { MainQuest(false); }, 300'000, stepDone);
        ASSERT_EQ(g.State().story.dungeon.visits, std::vector<std::string>{"试炼洞穴: done"});
        EXPECT_EQ(g.Events("pet window"), 1) << "start " << start;
        EXPECT_EQ(g.State().story.petOut, start == 0);
    }
    EXPECT_TRUE(PetDeployedFlag);
}

TEST(MainQuest, StopsAtOnceAtTheLevelWall) {
    StoryGame g;
    g.Change([](GameState& s) { sim::StoryAt(s, 5, 12); });
    ASSERT_TRUE(g.Run([] { MainQuest(true); }, 10'000));
    EXPECT_EQ(g.log.all(), std::vector<std::string>{WallLine});
    EXPECT_EQ(g.Events("click ", true), 0);
}

class MainQuestFromAFreshCharacter : public ::testing::TestWithParam<int> {};

// The whole story: dialogs, fights, cut-scenes, the three story dungeons (portal, banner with a
// pet to catch, tower defence), gear, items, skills, rewards and the escort, up to the wall.
TEST_P(MainQuestFromAFreshCharacter, PlaysTheStoryUpToTheLevelWall) {
    StoryGame g;
    g.Change([](GameState& s) {
        sim::FreshCharacter(s);
        s.faults.lostClickPercent = GetParam();
    });
    ASSERT_TRUE(g.Run([] { MainQuest(true); }, 3'600'000));
    if (GetParam() > 0) {
        EXPECT_GT(g.Events("lost click ", true), 0);
    }
    const GameState s = g.State();
    EXPECT_EQ(g.log.all().back(), WallLine);
    EXPECT_EQ(s.story.quest, TheWall);
    EXPECT_EQ(s.level, 37);
    ASSERT_FALSE(s.tracker.empty());
    EXPECT_EQ(s.tracker[0].stepKind, sim::LevelWallText(38));
    for (int k = 0; k < TheWall; ++k) EXPECT_TRUE(g.Happened(std::string("story handed in ") + sim::StoryQuests[k].name)) << k;
    EXPECT_EQ(s.story.equipped, (std::vector<std::string>{"布衣", "铁剑", "皮甲", "护腕"}));
    EXPECT_EQ(s.story.used, (std::vector<std::string>{"新手礼包", "回春丹", "经验丹"}));
    EXPECT_EQ(s.story.skills, (std::vector<std::string>{"秘技2", "烈焰斩", "秘技9"}));
    EXPECT_EQ(s.story.upgrades, 2);
    EXPECT_EQ(s.story.rewardWaiting, 0);
    EXPECT_EQ(s.story.pets, 2);  // the caught one out of its egg
    EXPECT_TRUE(s.story.petOut);
    EXPECT_GE(s.story.dungeon.chests, 1);
    int dungeonsDone = 0;
    for (const std::string& visit : s.story.dungeon.visits) dungeonsDone += visit.find(": done") != std::string::npos;
    EXPECT_EQ(dungeonsDone, 3);
    EXPECT_GE(g.Events("story cut-scene skipped"), 1);
    EXPECT_EQ(InDungeonFlag, 0);
}

INSTANTIATE_TEST_SUITE_P(LostClicks, MainQuestFromAFreshCharacter, ::testing::Values(0, 5),
                         [](const ::testing::TestParamInfo<int>& info) { return "Lost" + std::to_string(info.param); });

// The chains' tracker searches leave it scrolled down, the story's row (here at the wall) out of
// view: the routine scrolls the tracker back to its top and ends at the wall, instead of turning
// for ever without a click.
TEST(MainQuest, ScrollsTheTrackerBackToFindTheStory) {
    StoryGame g;
    g.Change([](GameState& s) {
        sim::StoryAt(s, TheWall, 37);
        for (const char* tag : {"日", "周", "修", "屠", "珍", "悬"}) sim::TrackQuest(s, tag, std::string("每日") + tag, 1, 20);
        s.trackerScroll = 2;
    });
    ASSERT_TRUE(g.Run([] { MainQuest(true); }, 120'000));
    EXPECT_EQ(g.log.all(), std::vector<std::string>{WallLine});
    EXPECT_EQ(g.State().trackerScroll, 0);
}

// Without any story quest in the tracker the routine gives up with its line.
TEST(MainQuest, GivesUpWithoutAStoryInTheTracker) {
    StoryGame g;
    g.Change([](GameState& s) {
        s.tracker.clear();
        sim::TrackQuest(s, "日", "每日循环", 1, 20);
    });
    ASSERT_TRUE(g.Run([] { MainQuest(false); }, 600'000));
    EXPECT_EQ(g.log.all().back(), "任务栏中没有主线任务");
}

// Each of the story's four cut-scenes plays out in full (near-black: no skip) and hides the
// tracker for more than twenty turns. Each gap on its own is a short one the routine scrolls past;
// the story comes back after each, and it is played on to the wall, not given up after the fourth.
TEST(MainQuest, SeparateGapsInTheTrackerDoNotAddUp) {
    StoryGame g;
    g.Change([](GameState& s) {
        sim::FreshCharacter(s);
        s.story.knobs.cutSceneColour = 0x000001;
        s.story.knobs.cutSceneMs = 18'000;
    });
    ASSERT_TRUE(g.Run([] { MainQuest(true); }, 3'600'000));
    EXPECT_EQ(g.Events("story cut-scene over"), 4);
    EXPECT_EQ(g.ClicksAt({1000 - 18, 276}), 4 * 8);  // each gap long enough for one scroll to the top
    EXPECT_EQ(g.State().story.quest, TheWall);
    EXPECT_EQ(g.log.all().back(), WallLine);
    const std::vector<std::string> lines = g.log.all();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "任务栏中没有主线任务"), 0);
}
