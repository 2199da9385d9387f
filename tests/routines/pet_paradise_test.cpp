// Pet paradise against the simulated game's stage panel: the panel reached by its caption or its
// icon, the grid of stage slots on one or two pages, the waves' counter read twice, deaths.
#include <gtest/gtest.h>

#include "routines/daily/pet_paradise.h"
#include "story_fixture.h"

using story_fixture::StoryGame;
using sim::GameState;

namespace {

constexpr const char* Entered = "进入宠物天堂成功";
constexpr const char* Stopped = "战斗力不足停止宠物天堂";

// The hero stages open from level 30, one more every two levels.
int LevelOpeningHeroStages(int count) { return sim::PetStageLevel(1, count - 1); }

std::vector<std::string> StageLines(int from, int to) {
    std::vector<std::string> lines;
    for (int k = from; k <= to; ++k) lines.push_back("刷完第" + std::to_string(k) + "关");
    return lines;
}

std::vector<std::string> Cleared(int count) {
    std::vector<std::string> visits;
    for (int k = 1; k <= count; ++k) visits.push_back("第" + std::to_string(k) + "关: cleared");
    return visits;
}

struct PetParadiseGame : StoryGame {
    Point Hero() { return sim::PetParadiseHeroCentre(State()); }
    Point Slot(int k) { return {Hero().x - 94 + 130 * (k % 4), Hero().y + 145 + 110 * (k / 4)}; }
    Point PageTwo() { return {Hero().x + 174, Hero().y + 36}; }
};

}  // namespace

struct WaveGapCase {
    int gapMs;
    std::vector<std::string> visits;
};

class PetParadiseWaveGap : public ::testing::TestWithParam<WaveGapCase> {};

// Between two waves the counter reads 0: a gap shorter than the second's re-read does not end the
// stage; a longer one does, and the stage is left with monsters still to come.
TEST_P(PetParadiseWaveGap, OnlyASecondZeroReadingEndsTheStage) {
    const WaveGapCase& c = GetParam();
    PetParadiseGame g;
    g.Change([&](GameState& s) {
        s.level = LevelOpeningHeroStages(1);
        s.petParadise.knobs.waveGapMs = c.gapMs;
        sim::PetParadiseOpen(s, 1, 0);
    });
    ASSERT_TRUE(g.Run(PetParadise, 600'000));
    EXPECT_EQ(g.State().petParadise.visits, c.visits);
    EXPECT_EQ(g.log.all(), (std::vector<std::string>{Entered, "刷完第1关"}));
    EXPECT_EQ(InDungeonFlag, 0);
}

INSTANTIATE_TEST_SUITE_P(Gaps, PetParadiseWaveGap,
                         ::testing::Values(WaveGapCase{800, {"第1关: cleared"}},
                                           WaveGapCase{2500, {"第1关: left between waves"}}));

// One stage entered on page one: page two is not tried; every closed slot costs two clicks (the
// second for a click that might have been lost).
TEST(PetParadise, ClosedSlotsCostTwoClicksAndOneStageKeepsToPageOne) {
    PetParadiseGame g;
    g.Change([](GameState& s) {
        s.level = LevelOpeningHeroStages(1);
        sim::PetParadiseOpen(s, 0, 1);  // left in normal mode on page two
    });
    ASSERT_TRUE(g.Run(PetParadise, 600'000));
    EXPECT_EQ(g.Events("entered ", true), 1);
    for (int k = 1; k < sim::PetStagesPerPage; ++k) EXPECT_EQ(g.ClicksAt(g.Slot(k)), 2) << k;
    EXPECT_EQ(g.Events("pet stage closed ", true), 2 * (sim::PetStagesPerPage - 1));
    EXPECT_EQ(g.ClicksAt(g.PageTwo()), 0);
    EXPECT_EQ(g.State().petParadise.visits, Cleared(1));
}

TEST(PetParadise, ClearsEveryStageTheCharacterCanEnterOnBothPages) {
    PetParadiseGame g;
    g.Change([](GameState& s) {
        s.level = LevelOpeningHeroStages(16);
        sim::PetParadiseOpen(s, 1, 0);
    });
    ASSERT_TRUE(g.Run(PetParadise, 3'600'000));
    const GameState s = g.State();
    EXPECT_EQ(s.petParadise.visits, Cleared(16));
    EXPECT_EQ(g.ClicksAt(g.PageTwo()), 1);
    std::vector<std::string> log{Entered};
    for (const std::string& line : StageLines(1, 16)) log.push_back(line);
    EXPECT_EQ(g.log.all(), log);
    EXPECT_FALSE(s.petParadise.interior.inside);
    EXPECT_EQ(InDungeonFlag, 0);
}

// A stage too hard for the character: it dies, the routine presses the weak revival and stops.
TEST(PetParadise, DeathPressesTheRevivalAndStops) {
    PetParadiseGame g;
    g.Change([](GameState& s) {
        s.level = LevelOpeningHeroStages(6);
        s.petParadise.knobs.deadlyFrom = 2;
        sim::PetParadiseOpen(s, 1, 0);
    });
    ASSERT_TRUE(g.Run(PetParadise, 600'000));
    const GameState s = g.State();
    EXPECT_EQ(s.petParadise.visits, (std::vector<std::string>{"第1关: cleared", "第2关: cleared", "第3关: weak revival"}));
    EXPECT_FALSE(s.petParadise.interior.inside);
    EXPECT_FALSE(s.petParadise.interior.dead);
    EXPECT_EQ(g.log.all(), (std::vector<std::string>{Entered, "刷完第1关", "刷完第2关", Stopped}));
    EXPECT_EQ(InDungeonFlag, 0);
}

struct PanelCase {
    const char* name;
    int level;
    bool iconWorks;
    std::vector<std::string> log;
};

class PetParadisePanel : public ::testing::TestWithParam<PanelCase> {};

// From a closed panel: its icon opens it; without the icon the routine ends; an icon that opens
// nothing leaves the grid to offsets of {0, 0}, where no stage shows, and presence is lost at once.
TEST_P(PetParadisePanel, IsReachedByItsIcon) {
    const PanelCase& c = GetParam();
    PetParadiseGame g;
    g.Change([&](GameState& s) {
        s.level = c.level;
        s.petParadise.knobs.iconWorks = c.iconWorks;
    });
    ASSERT_TRUE(g.Run(PetParadise, 600'000));
    EXPECT_EQ(g.log.all(), c.log);
    EXPECT_EQ(InDungeonFlag, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, PetParadisePanel,
    ::testing::Values(PanelCase{"ByIcon", LevelOpeningHeroStages(1), true, {Entered, "刷完第1关"}},
                      PanelCase{"NoIcon", 20, true, {"没找到宠物天堂"}},
                      PanelCase{"IconOpensNothing", LevelOpeningHeroStages(1), false, {"进入宠物天堂失败", Stopped}}),
    [](const ::testing::TestParamInfo<PanelCase>& info) { return info.param.name; });

// A slot click lost on its way leaves the panel showing, as a closed slot does: the slot gets a
// second click, and its stage is not lost for the day.
TEST(PetParadise, ASlotWhoseClickIsLostIsClickedAgain) {
    PetParadiseGame g;
    g.Change([](GameState& s) {
        s.level = LevelOpeningHeroStages(2);
        sim::PetParadiseOpen(s, 0, 1);  // left in normal mode on page two
    });
    bool armed = false;
    RunThread thread = StartRunThread(PetParadise);
    const int64_t end = platform::MonotonicMs() + 600'000;
    while (IsRunThreadRunning(thread) && platform::MonotonicMs() < end) {
        const GameState now = g.State();
        if (!armed && now.petParadise.mode == 1 && now.petParadise.page == 0) {  // the next click is the first slot's
            g.Change([](GameState& s) { s.faults.lostClicks = 1; });
            armed = true;
        }
        platform::SleepMs(50);
    }
    const bool ended = !IsRunThreadRunning(thread);
    StopRunThread(thread);
    WaitForRunThread(thread);
    ASSERT_TRUE(ended);
    ASSERT_TRUE(armed);
    const auto lost = g.Matching("lost click ");
    ASSERT_EQ(lost.size(), 1u);
    const auto entered = g.Matching("entered ");
    ASSERT_FALSE(entered.empty());
    EXPECT_LT(entered[0].ms - lost[0].ms, 1000);  // the second click, not a later pass
    EXPECT_EQ(g.State().petParadise.visits, Cleared(2));
    EXPECT_EQ(g.log.all(), (std::vector<std::string>{Entered, "刷完第1关", "刷完第2关"}));
}

// One click in twenty lost: a lost slot click costs a second click, a lost leave click a second
// pass through the cleared stage; the run still ends by itself with every stage it entered cleared.
TEST(PetParadise, CompletesWithLostClicks) {
    PetParadiseGame g;
    g.Change([](GameState& s) {
        s.level = LevelOpeningHeroStages(16);
        s.faults.lostClickPercent = 5;
        sim::PetParadiseOpen(s, 1, 0);
    });
    ASSERT_TRUE(g.Run(PetParadise, 3'600'000));
    EXPECT_GT(g.Events("lost click ", true), 0);
    const GameState s = g.State();
    EXPECT_GE(s.petParadise.visits.size(), 12u);
    for (const std::string& visit : s.petParadise.visits) EXPECT_NE(visit.find(": cleared"), std::string::npos) << visit;
    EXPECT_FALSE(s.petParadise.interior.inside);
    EXPECT_EQ(g.log.all().front(), Entered);
    EXPECT_EQ(InDungeonFlag, 0);
}
