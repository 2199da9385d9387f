// The escort run against the simulated game: from the activity panel to the first "继续护送",
// with each refresh option, and its ends when the day's escorts are done.
#include <gtest/gtest.h>

#include "app/core/installed_routines.h"
#include "engine/engine.h"
#include "engine/frozen_game.h"
#include "escort_fixture.h"
#include "routines/escort/escort_run.h"
#include "run/routines.h"

using escort_fixture::EscortGame;
using escort_fixture::NoRefresh;
using escort_fixture::RefreshOnce;
using escort_fixture::TryMythic;

namespace {

constexpr const char* LimitLine = "刷完三次护送任务 或没有达到等级";

struct EscortRun : EscortGame {
    void Prepare(int doneToday, int items, std::vector<int> rolls = {}) {
        Change([&](sim::GameState& s) {
            sim::SetDailyDone(s, "护", doneToday);
            s.escort.refreshItems = items;
            s.escort.rolls = rolls;
        });
    }
    // The run ended right after its click on "继续护送", with the route's second stage under way.
    void ExpectFollowedToTheFirstContinue(int64_t returnedAt) {
        const sim::GameState s = State();
        EXPECT_FALSE(s.panelOpen);
        EXPECT_EQ(s.escort.phase, sim::EscortPhase::OnRoute);
        EXPECT_EQ(s.escort.stage, 1);
        const int64_t continued = FirstEventAt("escort continued");
        ASSERT_GE(continued, 0);
        EXPECT_GE(continued - FirstEventAt("escort started: "), sim::EscortRoute[0].ms);
        EXPECT_LT(returnedAt - continued, 1000);
    }
};

struct RunCase {
    const char* name;
    const char* radio;
    int items;
    std::vector<int> rolls;
    int refreshClicks;
    std::string startedGrade;
    std::vector<std::string> log;
};

struct EscortRunOption : EscortRun, ::testing::WithParamInterface<RunCase> {};

}  // namespace

TEST_P(EscortRunOption, TakesTheEscortFromThePanelStartsItAndFollowsItToTheFirstContinue) {
    const RunCase& c = GetParam();
    Choose(c.radio);
    Prepare(1, c.items, c.rolls);
    EXPECT_FALSE(RunEscort());
    const int64_t returnedAt = platform::MonotonicMs();
    EXPECT_TRUE(sim::HasEvent(*game, "escort: to the giver"));
    EXPECT_EQ(int(RefreshClicks().size()), c.refreshClicks);
    EXPECT_TRUE(sim::HasEvent(*game, "escort started: " + c.startedGrade));
    EXPECT_EQ(Log(), c.log);
    EXPECT_EQ(State().gold, 100);
    ExpectFollowedToTheFirstContinue(returnedAt);
    // The game walks the rest of the route by itself and counts the escort.
    platform::SleepMs(sim::EscortRoute[1].ms);
    const sim::GameState s = State();
    EXPECT_EQ(s.escort.phase, sim::EscortPhase::None);
    EXPECT_EQ(s.dailies[7].name, "每日护送");
    EXPECT_EQ(s.dailies[7].done, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Escort, EscortRunOption,
    ::testing::Values(RunCase{"NoRefresh", NoRefresh, 5, {3}, 0, "普通", {}},
                      RunCase{"RefreshOnce", RefreshOnce, 5, {2}, 1, "精良", {"刷新一次执行完毕"}},
                      RunCase{"MythicWithoutItems", TryMythic, 0, {}, 1, "普通", {"没有道具 未能刷出神话"}},
                      RunCase{"MythicWithItemsButNoLuck", TryMythic, 10, {}, 7, "史诗", {}},
                      RunCase{"MythicReached", TryMythic, 10, {2, 4}, 2, "神话", {"刷神话执行完毕"}}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

TEST_F(EscortRun, MythicWithoutItemsShowsThePromptOnceAndStartsAtOnce) {
    Choose(TryMythic);
    Prepare(0, 0);
    EXPECT_FALSE(RunEscort());
    const auto clicks = RefreshClicks();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(Events("escort gold prompt").size(), 1u);
    const int64_t started = FirstEventAt("escort started: ");
    EXPECT_GE(started - clicks[0].ms, 300);
    EXPECT_LT(started - clicks[0].ms, 1000);
    EXPECT_EQ(Log(), std::vector<std::string>{"没有道具 未能刷出神话"});
}

TEST_F(EscortRun, MythicWithItemsButNoLuckRefreshesSevenTimesAbout2800MsApart) {
    Choose(TryMythic);
    Prepare(0, 7);
    EXPECT_FALSE(RunEscort());
    const auto clicks = RefreshClicks();
    ASSERT_EQ(clicks.size(), 7u);
    for (size_t i = 1; i < clicks.size(); ++i) {
        EXPECT_GE(clicks[i].ms - clicks[i - 1].ms, 2800) << i;
        EXPECT_LT(clicks[i].ms - clicks[i - 1].ms, 3300) << i;
    }
    EXPECT_GT(FirstEventAt("escort started: "), clicks.back().ms);
    EXPECT_EQ(State().escort.refreshItems, 0);
    EXPECT_TRUE(Log().empty());
}

// "3/3" in the progress cell, or no escort entry (level too low): one line, the panel closed, and
// nothing done with an escort.
TEST_F(EscortRun, EndsBeforeAnyEscortActionAtThreeOfThree) {
    Choose(TryMythic);
    Prepare(3, 5);
    EXPECT_TRUE(RunEscort());
    EXPECT_TRUE(Events("escort").empty());
    EXPECT_TRUE(RefreshClicks().empty());
    EXPECT_TRUE(sim::HasEvent(*game, "activity panel closed"));
    EXPECT_FALSE(State().panelOpen);
    EXPECT_EQ(State().escort.refreshItems, 5);
    EXPECT_EQ(Log(), std::vector<std::string>{LimitLine});
}

TEST_F(EscortRun, EndsWithTheSameLineWhenTheEntryIsNotOffered) {
    Change([](sim::GameState& s) { s.dailies.pop_back(); });
    EXPECT_TRUE(RunEscort());
    EXPECT_TRUE(Events("escort").empty());
    EXPECT_FALSE(State().panelOpen);
    EXPECT_EQ(Log(), std::vector<std::string>{LimitLine});
}

TEST_F(EscortRun, ThreeRunsMakeTheDaysEscortsAndTheFourthEnds) {
    for (int run = 1; run <= 3; ++run) {
        EXPECT_FALSE(RunEscort()) << run;
        platform::SleepMs(sim::EscortRoute[1].ms + 1000);
        EXPECT_EQ(State().dailies[7].done, run);
    }
    EXPECT_TRUE(RunEscort());
    EXPECT_EQ(Log(), std::vector<std::string>{LimitLine});
    EXPECT_EQ(Events("escort finished: ").size(), 3u);
}

// The character stands at a quest's giver, its dialog open (a story step that went to him): the
// walk to the escort's giver leaves that dialog behind, and the escort starts and runs.
TEST_F(EscortRun, AQuestDialogOpenAtTheStartIsLeftBehindOnTheWalk) {
    Change([](sim::GameState& s) { sim::AtQuestGiver(s, sim::TrackQuest(s, "公", "公会任务", 1, 10, sim::QuestStage::ToGiver)); });
    ASSERT_TRUE(State().dialog.open);
    EXPECT_FALSE(RunEscort());
    platform::SleepMs(sim::EscortRoute[1].ms + 1000);
    EXPECT_EQ(State().dailies[7].done, 1);
    EXPECT_FALSE(State().dialog.open);
}

// An escort already on its route when the run starts: the giver's window never shows, and the
// start phase gives up after its 1000 turns without a line, leaving the "继续护送" that came up
// meanwhile alone.
TEST_F(EscortRun, GivesUpSilentlyWhenTheStartCaptionNeverShows) {
    Change([](sim::GameState& s) { sim::EscortOnRoute(s, 2, platform::MonotonicMs()); });
    const int64_t began = platform::MonotonicMs();
    EXPECT_FALSE(RunEscort());
    EXPECT_GE(platform::MonotonicMs() - began, 1000 * 300);
    EXPECT_TRUE(sim::HasEvent(*game, "escort under way"));
    EXPECT_TRUE(Events("escort continued").empty());
    EXPECT_EQ(State().escort.phase, sim::EscortPhase::WaitContinue);
    EXPECT_TRUE(Log().empty());
}

// The start press made but lost on the way: the follow phase presses the caption that still shows,
// and ends at the route's "继续护送".
TEST_F(EscortRun, FollowPhasePressesAStartCaptionStillShowingThenContinues) {
    Choose(RefreshOnce);
    Prepare(0, 3, {2});
    Change([](sim::GameState& s) { s.escort.missedStarts = 1; });
    EXPECT_FALSE(RunEscort());
    const int64_t returnedAt = platform::MonotonicMs();
    const Point q = StartCaptionCentre();
    EXPECT_EQ(ClicksAt(q).size(), 2u);
    EXPECT_EQ(Events("escort start missed").size(), 1u);
    EXPECT_EQ(RefreshClicks().size(), 1u);  // the follow phase does not refresh
    EXPECT_EQ(Log(), std::vector<std::string>{"刷新一次执行完毕"});
    ExpectFollowedToTheFirstContinue(returnedAt);
}

// The press on "继续护送" lost on its way: the pop-up still shows at the next look and is pressed
// again. Taken as done, the escort would wait for the player all day, its pop-up over the middle
// of the activity panel, and no escort after it could start.
TEST_F(EscortRun, ContinueWhosePressIsLostIsPressedAgain) {
    Prepare(0, 0);
    bool armed = false;
    RunThread thread = StartRunThread([] { RunEscort(); });
    const int64_t end = platform::MonotonicMs() + 600'000;
    while (IsRunThreadRunning(thread) && platform::MonotonicMs() < end) {
        if (!armed && State().escort.phase == sim::EscortPhase::WaitContinue) {
            Change([](sim::GameState& s) { s.faults.lostClicks = 1; });
            armed = true;
        }
        platform::SleepMs(50);
    }
    const bool ended = !IsRunThreadRunning(thread);
    StopRunThread(thread);
    WaitForRunThread(thread);
    ASSERT_TRUE(ended);
    ASSERT_TRUE(armed);
    const int64_t returnedAt = platform::MonotonicMs();
    EXPECT_EQ(Events("lost click ").size(), 1u);
    EXPECT_EQ(Events("escort continued").size(), 1u);
    ExpectFollowedToTheFirstContinue(returnedAt);
    platform::SleepMs(sim::EscortRoute[1].ms);
    EXPECT_EQ(State().escort.phase, sim::EscortPhase::None);
    EXPECT_EQ(State().dailies[7].done, 1);
}

// The start never takes: the follow phase keeps pressing it and gives up after its 1000 turns of
// at least 500 ms, without a line of its own.
TEST_F(EscortRun, FollowPhaseGivesUpSilentlyWhenContinueNeverShows) {
    Change([](sim::GameState& s) { s.escort.missedStarts = 1000000; });
    const int64_t began = platform::MonotonicMs();
    EXPECT_FALSE(RunEscort());
    EXPECT_GE(platform::MonotonicMs() - began, 1000 * 500);
    EXPECT_EQ(ClicksAt(StartCaptionCentre()).size(), 1001u);
    EXPECT_TRUE(Events("escort continued").empty());
    // The routine says nothing; minutes of presses that change nothing on screen give the
    // frozen-game warning.
    EXPECT_EQ(Log(), std::vector<std::string>{FrozenGameLine});
}

// Installed in the routine table, the escort run reads the control panel's radio buttons and
// reports the day's escorts done to the dispatcher.
TEST_F(EscortRun, InstalledRoutineReadsTheControlPanel) {
    SetEscortRadioReader(nullptr);  // the installed routine brings its own
    InstallRoutines();
    Choose(RefreshOnce);
    Prepare(2, 3, {1});
    EXPECT_FALSE(Routines().escortRun());
    EXPECT_EQ(RefreshClicks().size(), 1u);
    EXPECT_TRUE(sim::HasEvent(*game, "escort started: 优秀"));
    platform::SleepMs(sim::EscortRoute[1].ms + 1000);
    EXPECT_TRUE(Routines().escortRun());
    EXPECT_EQ(Log(), (std::vector<std::string>{"刷新一次执行完毕", LimitLine}));
    Routines() = UnavailableRoutines();
}
