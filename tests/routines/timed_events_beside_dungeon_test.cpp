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
