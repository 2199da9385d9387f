// The escort's start step against the simulated game: the refresh option of the control panel,
// the mythic attempts, and the press on "开始护送".
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "escort_fixture.h"

using escort_fixture::EscortGame;
using escort_fixture::NoRefresh;
using escort_fixture::RefreshOnce;
using escort_fixture::TryMythic;

namespace {

struct StartStep : EscortGame {
    Point q;  // "开始护送" as the game draws it

    void Offer(int grade, int items, std::vector<int> rolls = {}) {
        Change([&](sim::GameState& s) { sim::EscortOffered(s, grade, items, rolls); });
        q = CentreOf("开始护送");
        ASSERT_NE(q.x, -1);
    }
    int64_t StartedAt() { return FirstEventAt("escort started: "); }
};

}  // namespace

TEST_F(StartStep, FindsTheStartCaptionOnlyInBold14) {
    Offer(0, 0);
    Point at;
    ASSERT_TRUE(FindBoldTextAt14(BottomHalfRect(), "开始护送", false, at));
    EXPECT_LE(std::abs(at.x - q.x), 1);
    EXPECT_LE(std::abs(at.y - q.y), 1);
    EXPECT_FALSE(FindBoldText(BottomHalfRect(), "开始护送", false, at));
    EXPECT_FALSE(FindText(BottomHalfRect(), "开始护送", false, at));
    EXPECT_FALSE(FindBoldTextAt14(TopHalfRect(), "开始护送", false, at));
    EXPECT_EQ(at, Point{});
}

// Each refresh option with the game's items and luck: the refresh clicks, the grade started,
// the log, and the gold left untouched (the pay-with-gold prompt is never confirmed).
struct RefreshCase {
    const char* name;
    const char* radio;
    int items;
    std::vector<int> rolls;
    int refreshClicks;
    std::string startedGrade;
    std::vector<std::string> log;
    int itemsLeft;
};

struct RefreshOption : StartStep, ::testing::WithParamInterface<RefreshCase> {};

TEST_P(RefreshOption, ClicksStartsAndLogs) {
    const RefreshCase& c = GetParam();
    Choose(c.radio);
    Offer(0, c.items, c.rolls);
    EXPECT_TRUE(StartEscort(q));
    const sim::GameState s = State();
    EXPECT_EQ(int(RefreshClicks().size()), c.refreshClicks);
    EXPECT_EQ(s.escort.phase, sim::EscortPhase::OnRoute);
    EXPECT_TRUE(sim::HasEvent(*game, "escort started: " + c.startedGrade));
    EXPECT_EQ(Log(), c.log);
    EXPECT_EQ(s.escort.refreshItems, c.itemsLeft);
    EXPECT_EQ(s.gold, 100);
}

INSTANTIATE_TEST_SUITE_P(
    Escort, RefreshOption,
    ::testing::Values(RefreshCase{"NoRefresh", NoRefresh, 3, {3}, 0, "普通", {}, 3},
                      RefreshCase{"RefreshOnce", RefreshOnce, 3, {2}, 1, "精良", {"刷新一次执行完毕"}, 2},
                      RefreshCase{"RefreshOnceWithoutItems", RefreshOnce, 0, {2}, 1, "普通", {"刷新一次执行完毕"}, 0},
                      RefreshCase{"MythicWithoutItems", TryMythic, 0, {}, 1, "普通", {"没有道具 未能刷出神话"}, 0},
                      RefreshCase{"MythicOnTheThirdRefresh", TryMythic, 9, {1, 3, 4, 2}, 3, "神话", {"刷神话执行完毕"}, 6},
                      RefreshCase{"MythicWithItemsButNoLuck", TryMythic, 9, {}, 7, "史诗", {}, 2},
                      RefreshCase{"ItemsRunOutBeforeTheMythic", TryMythic, 2, {1, 2}, 3, "精良", {"没有道具 未能刷出神话"}, 0}),
    [](const ::testing::TestParamInfo<RefreshCase>& info) { return std::string(info.param.name); });

TEST_F(StartStep, WithoutItemsTheMythicAttemptStopsAtTheFirstPromptAndStartsAtOnce) {
    Choose(TryMythic);
    Offer(1, 0);
    ASSERT_TRUE(StartEscort(q));
    const auto clicks = RefreshClicks();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_TRUE(sim::HasEvent(*game, "escort gold prompt"));
    // The 300 ms look for the prompt, then straight to the start: no 2.5 s wait for the grade.
    EXPECT_GE(StartedAt() - clicks[0].ms, 300);
    EXPECT_LT(StartedAt() - clicks[0].ms, 1000);
    EXPECT_TRUE(sim::HasEvent(*game, "escort started: 优秀"));
}

TEST_F(StartStep, SevenRefreshesWithoutLuckAreAbout2800MsApart) {
    Choose(TryMythic);
    Offer(0, 20);
    ASSERT_TRUE(StartEscort(q));
    const auto clicks = RefreshClicks();
    ASSERT_EQ(clicks.size(), 7u);
    for (size_t i = 1; i < clicks.size(); ++i) {
        EXPECT_GE(clicks[i].ms - clicks[i - 1].ms, 2800) << i;
        EXPECT_LT(clicks[i].ms - clicks[i - 1].ms, 3300) << i;
    }
    EXPECT_GE(StartedAt() - clicks.back().ms, 2800);
    EXPECT_EQ(State().escort.refreshes, 7);
    EXPECT_TRUE(Log().empty());
}

TEST_F(StartStep, RefreshOnceWaitsThreeSecondsBeforeTheStart) {
    Choose(RefreshOnce);
    Offer(0, 5, {4});
    ASSERT_TRUE(StartEscort(q));
    const auto clicks = RefreshClicks();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_GE(StartedAt() - clicks[0].ms, 3000);
    EXPECT_TRUE(sim::HasEvent(*game, "escort started: 神话"));
}

// The option is read from the panel at each start step, not once.
TEST_F(StartStep, TheRadioButtonIsReadAtEachStart) {
    Choose(RefreshOnce);
    Offer(0, 5, {2});
    ASSERT_TRUE(StartEscort(q));
    EXPECT_EQ(RefreshClicks().size(), 1u);
    Choose(NoRefresh);
    Offer(0, 5, {3});
    ASSERT_TRUE(StartEscort(q));
    EXPECT_EQ(RefreshClicks().size(), 1u);  // still the one from the first start
    EXPECT_TRUE(sim::HasEvent(*game, "escort started: 普通"));
}

TEST_F(StartStep, NoStartPressWhenTheCaptionIsGone) {
    Offer(0, 3);
    Change([](sim::GameState& s) { s.escort = sim::Escort{}; });  // the window closed meanwhile
    EXPECT_FALSE(StartEscort(q));
    EXPECT_TRUE(Events("escort started").empty());
}
