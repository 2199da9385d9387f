// A window left open over the game by a routine that was given up or stopped inside, or whose
// close click was lost, is cleared away between routines; the next routine then finds its
// activity panel and plays its chain.
#include <gtest/gtest.h>

#include "chain_fixture.h"
#include "routines/daily/main_quest.h"
#include "routines/daily/quest_chains.h"
#include "run/stray_windows.h"
#include "sim/pet_paradise.h"
#include "sim/scenarios.h"
#include "sim/story.h"
#include "sim/timed_events.h"
#include "sim/trade.h"
#include "sim/world_map.h"

using routines_fixture::BotOnGame;
using sim::GameState;

namespace {

struct LeftOpen {
    const char* what;
    void (*open)(GameState& s);
    bool (*isOpen)(const GameState& s);
    bool ticketHeld;  // the trade run's ticket stays over the quest dialogs: the chain only starts
};

const LeftOpen Windows[] = {
    {"a merchant's shop of a trade run under way",
     [](GameState& s) {
         sim::TradeUnderWay(s, 60000, "丝绸", 10);
         sim::AtMerchant(s, 1);
     },
     [](const GameState& s) { return s.trade.shop >= 0; }, true},
    {"pet paradise's stage panel", [](GameState& s) { sim::PetParadiseOpen(s, 1, 0); },
     [](const GameState& s) { return s.petParadise.panelOpen; }, false},
    {"the scene map", [](GameState& s) { sim::InCity(s, sim::TradeCity, true); },
     [](const GameState& s) { return s.worldMap.sceneMapOpen; }, false},
    // A trade run's travel that came to nothing (its city under another window) leaves the
    // world map over the activity panel's tab.
    {"the world map", [](GameState& s) { s.worldMap.open = true; },
     [](const GameState& s) { return s.worldMap.open; }, false},
    // The main quest line's skill step opens the window and looks for its button while an NPC
    // dialog of the story lies over it: the window stays open when the routine ends.
    {"the skill window with a point left",
     [](GameState& s) {
         s.story.skillPoints = 1;
         s.story.skillWindowOpen = true;
     },
     [](const GameState& s) { return s.story.skillWindowOpen; }, false},
    {"the skill window with a skill to learn",
     [](GameState& s) {
         s.story.skillsWaiting = {"秘技9"};
         s.story.skillWindowOpen = true;
     },
     [](const GameState& s) { return s.story.skillWindowOpen; }, false},
    // The watcher's bag gift, its last click lost among the dispatcher's own clicks.
    {"the bag and its gift's batch use",
     [](GameState& s) {
         s.timed.bag.bagOpen = true;
         s.timed.bag.useOpen = true;
     },
     [](const GameState& s) { return s.timed.bag.bagOpen || s.timed.bag.useOpen; }, false},
    {"the bag, its gift not yet clicked", [](GameState& s) { s.timed.bag.bagOpen = true; },
     [](const GameState& s) { return s.timed.bag.bagOpen || s.timed.bag.useOpen; }, false},
    // Stacked: the skill window over pet paradise's panel hides its "英雄".
    {"the skill window over pet paradise's stage panel",
     [](GameState& s) {
         sim::PetParadiseOpen(s, 0, 0);
         s.story.skillPoints = 1;
         s.story.skillWindowOpen = true;
     },
     [](const GameState& s) { return s.story.skillWindowOpen || s.petParadise.panelOpen; }, false},
    // And the bag gift's bag over it.
    {"the bag over pet paradise's stage panel",
     [](GameState& s) {
         sim::PetParadiseOpen(s, 0, 0);
         s.timed.bag.bagOpen = true;
     },
     [](const GameState& s) { return s.timed.bag.bagOpen || s.petParadise.panelOpen; }, false},
};

}  // namespace

class StrayWindow : public ::testing::TestWithParam<LeftOpen> {};

// Over the activity panel the window hides the chain's entry: without the clearing the study
// chain takes no quest at all. The first close click is lost, as one click in twenty is.
TEST_P(StrayWindow, IsClosedAndTheNextChainPlaysToItsLimit) {
    const LeftOpen& window = GetParam();
    BotOnGame g;
    g.Change([&](GameState& s) {
        window.open(s);
        s.faults.lostClicks = 1;
    });
    ASSERT_TRUE(window.isOpen(g.State())) << window.what;

    g.Run([] {
        StrayWindowNotes notes;
        CloseStrayWindows(notes);
        DailyStudy();
    }, 600'000);

    const GameState s = g.State();
    EXPECT_FALSE(window.isOpen(s)) << window.what;
    EXPECT_EQ(g.Events("accepted from panel 每日进修"), 1) << window.what;
    if (!window.ticketHeld) {
        EXPECT_EQ(g.Events("handed in 每日进修 ring ", true), 10) << window.what;
    }
}

INSTANTIATE_TEST_SUITE_P(LeftOpen, StrayWindow, ::testing::ValuesIn(Windows),
                         [](const ::testing::TestParamInfo<LeftOpen>& info) { return std::to_string(info.index); });

// Nothing open: nothing is clicked.
TEST(StrayWindows, NothingOpenMeansNoClick) {
    BotOnGame g;
    ASSERT_TRUE(g.Run([] {
        StrayWindowNotes notes;
        CloseStrayWindows(notes);
    }, 60'000));
    EXPECT_EQ(g.Events("click ", true), 0);
}

// A run stopped inside a routine that had the activity panel open (the player's restart in the
// middle of the dungeon list) leaves the panel over the tracker's left part, tags included. The
// next run's main quest line then sees neither its level wall nor its tag and follows the first
// link of the window, the guild's, into the steward's dialog, which lies over the panel from then
// on: no escort could start. Cleared away at the run's start, the story stops at its wall.
TEST(StrayWindows, ActivityPanelLeftOpenIsClosedBeforeTheStoryLooksAtTheTracker) {
    BotOnGame g;
    g.Change([](GameState& s) {
        sim::StandardPanel(s);
        sim::StoryAt(s, sim::StoryQuestCount - 1, 37);
        sim::TrackQuest(s, "公", "每日公会", 1, 10, sim::QuestStage::ToGiver);
        s.panelOpen = true;
        s.panelTab = 1;
    });
    ASSERT_TRUE(g.Run([] {
        StrayWindowNotes notes;
        CloseStrayWindows(notes);
        MainQuest(false);
    }, 600'000));
    const GameState s = g.State();
    EXPECT_FALSE(s.panelOpen);
    EXPECT_FALSE(s.dialog.open);
    EXPECT_EQ(g.Events("walk to 公会管事"), 0);
    EXPECT_EQ(g.log.all(), std::vector<std::string>{"任务等级不够了"});
}
