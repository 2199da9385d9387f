// The watcher beside the dungeon runner on the bot thread: an event never lands in the middle of
// the runner's way in, nor between the press and the release of the list's scroll arrow.
#include <gtest/gtest.h>

#include "routines/events/dungeon_runner.h"
#include "sim/dungeons.h"
#include "timed_events_fixture.h"

using sim::GameState;
using timed_fixture::TimedEventsBot;

namespace {

struct EventsBesideDungeon : TimedEventsBot {
    EventsBesideDungeon() { DeathLimit = 3; }
    ~EventsBesideDungeon() { DeathLimit = 0; }

    bool ListArrowHeld(sim::DungeonButton arrow) {
        const GameState s = State();
        return s.pressedAction == int(sim::Action::Dungeon) && s.pressedIndex == int(arrow);
    }
    // The runner's click on the dungeon's name in the entrance dialog is under way.
    bool EntryClickUnderWay() {
        const GameState s = State();
        return s.pressedAction == int(sim::Action::Dungeon) && s.pressedIndex >= sim::EntranceNameBase;
    }
};

}  // namespace

// The map event's hour begins while the runner holds the list's up arrow (the list scrolled away
// from its start): the event waits for the release, the list scrolls for the whole hold, and the
// runner finds its dungeon after the event.
TEST(TimedEventsBesideDungeon, EventWaitsForTheListArrowToBeReleased) {
    EventsBesideDungeon g;
    g.Tick("选择框_星耀");
    g.At(11, 0, 0);
    g.Change([](GameState& s) {
        s.timed.mapEvents = true;
        s.dungeon.listScroll = 14;
    });
    g.StartBot([] { RunDungeon("金钱宝库", 1); });
    for (int k = 0; k < 3000 && !g.ListArrowHeld(sim::DungeonButton::ListUp); ++k) g.Play(10);
    ASSERT_TRUE(g.ListArrowHeld(sim::DungeonButton::ListUp));
    g.At(12, 59, 0);
    g.StartWatcher();  // its first look at the clock comes a second into the hold
    g.Play(3 * 60'000);

    const std::vector<sim::GameEvent> holds = g.EventsStartingWith("dungeon list up held ");
    ASSERT_EQ(holds.size(), 1u);
    const int64_t held = std::stoll(holds[0].what.substr(std::string("dungeon list up held ").size()));
    EXPECT_GE(held, 2500);
    EXPECT_LT(held, 3000);
    const int64_t joined = g.FirstAt("joined 星耀");
    ASSERT_GT(joined, 0);
    EXPECT_GT(g.FirstAt("world map opened"), holds[0].ms) << "the event's input comes after the release";
    EXPECT_EQ(g.log.count("找不到副本，跳出金钱宝库"), 0);
    EXPECT_EQ(g.log.count("寻路中：金钱宝库"), 1);
    EXPECT_GT(g.FirstAt("entered 金钱宝库"), joined) << "the runner goes on after the event";
}

// The map event's hour begins as the runner clicks the dungeon's name in the entrance dialog,
// with the watcher's passes at every phase of a second against that click (some look while the
// click is under way and the runner is not yet marked inside): the event never runs while the
// runner is inside, and it runs after the visit, within its hour.
TEST(TimedEventsBesideDungeon, EventNeverRunsInsideADungeonEnteredAsItBegan) {
    for (int phase = 0; phase < 1000; phase += 100) {
        SCOPED_TRACE("watcher started " + std::to_string(phase) + " ms after the runner");
        EventsBesideDungeon g;
        g.Tick("选择框_星耀");
        g.At(11, 0, 0);
        g.Change([](GameState& s) { s.timed.mapEvents = true; });
        g.StartBot([] { RunDungeon("金钱宝库", 1); });
        g.Play(phase);
        g.StartWatcher();
        for (int k = 0; k < 6000 && !g.EntryClickUnderWay(); ++k) g.Play(10);
        ASSERT_TRUE(g.EntryClickUnderWay());
        g.At(12, 0, 0);
        g.Play(65 * 60'000);  // past the event's hour

        const int64_t entered = g.FirstAt("entered 金钱宝库");
        const int64_t left = g.FirstAt("left 金钱宝库: leave");
        ASSERT_GT(entered, 0);
        ASSERT_GT(left, entered);
        EXPECT_EQ(g.log.count("刷完：金钱宝库"), 1);
        for (const char* event : {"world map opened", "joined 星耀"}) {
            const int64_t at = g.FirstAt(event);
            EXPECT_GT(at, left) << event;
        }
        EXPECT_FALSE(IsRunThreadPaused(DispatcherThread.get()));
    }
}
