// The quest-panel steps one by one against the game: the activity panel, the panel's quest start,
// the tracker search, the dialog button and the choice among offered quests.
#include <gtest/gtest.h>

#include "chain_fixture.h"
#include "routines/daily/quest_panel.h"
#include "routines/daily/screen_regions.h"

using routines_fixture::BotOnGame;
using sim::GameState;

namespace {

// Each string is a click as the simulated game records it. 772 is 1000 - 228: the same offset from
// the right that FollowTheWindowSize checks, where a width of 1001 gives 773.
const std::string IconClick = "click 772,27";
const std::string ScrollUpClick = "click 982,276";
const std::string ScrollDownClick = "click 982,431";

}  // namespace

// An odd size, 1001 × 603, shows the rounding. Halves come out as 500 and 301, and quarters as 250
// and 150. Rects on the left start at 2, so LeftHalfRect's height is 603 - 2 = 601.
TEST(ScreenRegions, FollowTheWindowSize) {
    BotOnGame g;
    GameRect.set({0, 0, 1001, 603});
    EXPECT_EQ(BottomRightQuarterRect(), (Rect{500, 301, 500, 301}));
    EXPECT_EQ(BottomCentreRect(), (Rect{250, 301, 500, 301}));
    EXPECT_EQ(CentreRect(), (Rect{250, 150, 500, 301}));
    EXPECT_EQ(LeftHalfRect(), (Rect{2, 2, 500, 601}));
    EXPECT_EQ(TopLeftQuarterRect(), (Rect{2, 2, 500, 301}));
    EXPECT_EQ(PointFromRight(228, 27), (Point{773, 27}));
    EXPECT_EQ(RectAt({5, 6}, 7, 8), (Rect{5, 6, 7, 8}));
    const Point p{100, 200};
    // Direction 1 moves up and left, 2 up and right, 3 down and left, 4 down and right. A
    // direction outside 1 to 4, here 7, gives the same point as 1.
    EXPECT_EQ(OffsetPoint(p, 1, 3, 4), (Point{97, 196}));
    EXPECT_EQ(OffsetPoint(p, 2, 3, 4), (Point{103, 196}));
    EXPECT_EQ(OffsetPoint(p, 3, 3, 4), (Point{97, 204}));
    EXPECT_EQ(OffsetPoint(p, 4, 3, 4), (Point{103, 204}));
    EXPECT_EQ(OffsetPoint(p, 7, 3, 4), (Point{97, 196}));
}

// The panel starts on another tab. One icon click opens it on the daily tab, and the anchor
// returned is the "活跃度" caption's centre within a pixel. Starting the entry closes the panel, adds
// the "珍" quest to the tracker and sets the character travelling.
TEST(ActivityPanel, OpensOnTheDailyTabAndStartsTheEntry) {
    BotOnGame g;
    g.Change([](GameState& s) { s.panelTab = 1; });
    const Point anchor = OpenActivityPanel("日常任务");
    EXPECT_NEAR(anchor.x, g.CentreOf("活跃度").x, 1);
    EXPECT_NEAR(anchor.y, g.CentreOf("活跃度").y, 1);
    EXPECT_EQ(g.State().panelTab, 0);
    EXPECT_EQ(g.Events(IconClick), 1);
    EXPECT_TRUE(StartPanelQuest(anchor, "每日珍品", "20/", FindTextOnBrightPixels));
    const GameState s = g.State();
    EXPECT_FALSE(s.panelOpen);
    ASSERT_EQ(s.tracker.size(), 1u);
    EXPECT_EQ(s.tracker[0].tag, "珍");
    EXPECT_TRUE(s.travelling);
}

// A panel that never appears costs five icon clicks and then returns {0, 0}. The close click is
// still made relative to that anchor, at (687, -26), and nothing reaches the tracker.
TEST(ActivityPanel, NeverShowingGivesAnchorZeroAndTheCloseClickThere) {
    BotOnGame g;
    g.Change([](GameState& s) { s.faults.panelLateMs = 100'000'000; });
    const Point anchor = OpenActivityPanel("日常任务");
    EXPECT_EQ(anchor, (Point{0, 0}));
    EXPECT_EQ(g.Events(IconClick), 5);
    EXPECT_FALSE(StartPanelQuest(anchor, "每日循环", "20/", FindText));
    EXPECT_EQ(g.Events("click 687,-26"), 1);
    EXPECT_TRUE(g.State().tracker.empty());
}

// With the limit "20/", a progress of 20 refuses the start while 19 and 0 go ahead. The panel is
// closed either way.
TEST(ActivityPanel, ProgressCellAtItsLimitStopsTheStart) {
    const struct {
        int done;
        bool started;
    } cases[] = {{20, false}, {19, true}, {0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.done);
        BotOnGame g;
        g.Change([&](GameState& s) { sim::SetDailyDone(s, "日", c.done); });
        const Point anchor = OpenActivityPanel("日常任务");
        EXPECT_EQ(StartPanelQuest(anchor, "每日循环", "20/", FindText), c.started);
        const GameState s = g.State();
        EXPECT_FALSE(s.panelOpen);
        EXPECT_EQ(s.tracker.size(), c.started ? 1u : 0u);
        EXPECT_FALSE(g.Happened("no more today: 每日循环"));  // the go button is not even tried
    }
}

// An entry the panel lacks makes the start fail, but the panel is still closed behind it.
TEST(ActivityPanel, MissingEntryClosesThePanel) {
    BotOnGame g;
    const Point anchor = OpenActivityPanel("日常任务");
    EXPECT_FALSE(StartPanelQuest(anchor, "每日探宝", "20/", FindTextOnBrightPixels));
    EXPECT_FALSE(g.State().panelOpen);
    EXPECT_TRUE(g.Happened("activity panel closed"));
}

// A missing key costs eight up clicks and eight down clicks, leaving the scroll at 2. With restore
// on, eight more up clicks bring the scroll back to 0. Nothing is clicked, so no travel starts.
TEST(TrackerSearch, AbsentKeyMakesItsScrollClicksAndFails) {
    for (bool restore : {false, true}) {
        SCOPED_TRACE(restore);
        BotOnGame g;
        g.Change([](GameState& s) {
            for (const char* tag : {"主", "日", "周", "屠", "珍", "公", "修"}) sim::TrackQuest(s, tag, "任务", 1, 1);
        });
        EXPECT_FALSE(FindTrackerQuest("悬", restore));
        EXPECT_EQ(g.Events(ScrollUpClick), restore ? 16 : 8);
        EXPECT_EQ(g.Events(ScrollDownClick), 8);
        EXPECT_EQ(g.State().trackerScroll, restore ? 0 : 2);
        EXPECT_FALSE(g.State().travelling);
    }
}

// The scroll starts at 2, yet eight up clicks come first, so the search always begins at the top
// of the column.
TEST(TrackerSearch, ScrollsDownToAKeyBelowTheVisibleRowsAndClicksIt) {
    BotOnGame g;
    g.Change([](GameState& s) {
        for (const char* tag : {"主", "日", "周", "屠", "珍", "公", "修"}) sim::TrackQuest(s, tag, "任务", 1, 1);
        s.trackerScroll = 2;
    });
    // The search column holds four rows: "公", the sixth, shows there only after scrolling.
    EXPECT_TRUE(FindTrackerQuest("公", false));
    EXPECT_EQ(g.Events(ScrollUpClick), 8);
    EXPECT_EQ(g.Events(ScrollDownClick), 2);  // the first look missed it
    EXPECT_TRUE(g.State().travelling);
    // Clicking the found row also outlines it once in the log.
    EXPECT_EQ(g.log.count("【公】矩形画出完毕"), 1);
}

// With no dialog showing, nothing is pressed. Once a quest giver's dialog is up, one call presses
// its button and the dialog closes.
TEST(DialogButton, PressesTheOrangeButtonOnlyWhenItShows) {
    BotOnGame g;
    PressDialogButton();
    EXPECT_FALSE(g.Happened("dialog button"));
    g.Change([](GameState& s) { sim::AtQuestGiver(s, sim::TrackQuest(s, "珍", "每日珍品", 2, 20)); });
    PressDialogButton();
    EXPECT_TRUE(g.Happened("dialog button"));
    EXPECT_FALSE(g.State().dialog.open);
}

// Only the areas passed in are searched. The top half alone misses the caption and leaves the
// dialog open, while adding the bottom half hands in ring 3. The only log line is the acceptance
// line.
TEST(QuestDialog, NoTaskCaptionInTheAreasIsNoAnswer) {
    BotOnGame g;
    g.Change([](GameState& s) { sim::AtQuestGiver(s, sim::TrackQuest(s, "屠", "每日屠魔", 3, 20)); });
    bool exhausted = false;
    EXPECT_FALSE(AnswerQuestDialog({TopHalfRect()}, {}, "屠", exhausted));
    EXPECT_TRUE(g.State().dialog.open);
    EXPECT_TRUE(AnswerQuestDialog({TopHalfRect(), BottomHalfRect()}, {}, "屠", exhausted));
    EXPECT_TRUE(g.Happened("handed in 每日屠魔 ring 3"));
    EXPECT_EQ(g.log.all(), std::vector<std::string>{"接受完成任务"});
}

namespace {

// silver holds one amount per offer in display order. slots are the completion slots shown beside
// the offers. claimed is the number of rewards expected to be taken.
struct OfferCase {
    const char* what;
    std::vector<int64_t> silver;
    std::vector<sim::OfferSlot> slots;
    int chosen;  // -1: none
    int claimed;
};

// The two slot states the cases use: one with a reward waiting, and one already finished.
const sim::OfferSlot Claimable{false, false, 500};
const sim::OfferSlot Finished{true, false, 0};

}  // namespace

// The largest amount wins, and a tie goes to the upper offer. A waiting reward is claimed before
// the choice. Two finished slots still allow a choice, but three leave the offers open with none
// chosen.
TEST(OfferedQuest, TheRichestOfferIsChosen) {
    const OfferCase cases[] = {
        {"richest last", {5200, 88000, 190345}, {}, 2, 0},
        {"equal amounts: the upper", {88000, 5200, 88000}, {}, 0, 0},
        {"equal at the top of five", {1000, 2000, 999999, 999999, 30}, {}, 2, 0},
        {"richest first", {700000, 1, 2, 3, 4}, {}, 0, 0},
        {"one offer", {42}, {}, 0, 0},
        {"reward claimed first", {3000, 9000}, {Claimable, Finished}, 1, 1},
        {"two finished slots", {3000, 9000, 4000}, {Finished, Finished}, 1, 0},
        {"three finished slots: no choice", {3000, 9000}, {Finished, Finished, Finished}, -1, 0},
    };
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.what);
        BotOnGame g;
        std::vector<sim::Offer> offers;
        for (size_t i = 0; i < c.silver.size(); ++i) offers.push_back({"悬赏" + std::to_string(i + 1), "悬", c.silver[i]});
        g.Change([&](GameState& s) { sim::ShowOffers(s, offers, c.slots); });
        SelectOfferedQuest();
        if (c.chosen < 0) {
            EXPECT_TRUE(g.State().offers.open);
            EXPECT_EQ(g.Events("chose ", true), 0);
        } else {
            // The event names the chosen offer and its amount, so a pick with the right amount but
            // the wrong offer still fails.
            EXPECT_EQ(g.Events("chose " + offers[size_t(c.chosen)].name + " silver " + std::to_string(c.silver[size_t(c.chosen)])), 1);
            EXPECT_EQ(g.Events("chose ", true), 1);
        }
        EXPECT_EQ(g.Events("reward claimed ", true), c.claimed);
        EXPECT_EQ(g.log.count("领取一个奖励"), c.claimed);
        EXPECT_EQ(g.Events("complete now ", true), 0);  // finished slots are never clicked
    }
}

// Without the offers dialog, not a single click is made and nothing is logged.
TEST(OfferedQuest, NoDialogNoClick) {
    BotOnGame g;
    SelectOfferedQuest();
    EXPECT_EQ(g.Events("click ", true), 0);
    EXPECT_TRUE(g.log.all().empty());
}
