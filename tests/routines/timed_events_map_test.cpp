// The map events and the afternoon escort, run by the watcher with the bot held still: the travel
// over the world map, the stay until the hour is over, the return at once without the map, and
// the escort's three runs in their hour.
#include <gtest/gtest.h>

#include "timed_events_fixture.h"

using sim::GameState;
using timed_fixture::TimedEventsBot;

namespace {

// A bot that notes the virtual time of each of its passes, one a second.
struct NotingBot {
    std::mutex lock;
    std::vector<int64_t> passes;
    std::function<void()> Body() {
        return [this] {
            for (;;) {
                Delay(1000);
                std::lock_guard<std::mutex> hold(lock);
                passes.push_back(platform::MonotonicMs());
            }
        };
    }
    // The longest stretch without a pass.
    int64_t LongestHold() {
        std::lock_guard<std::mutex> hold(lock);
        int64_t longest = 0;
        for (size_t i = 1; i < passes.size(); ++i) longest = std::max(longest, passes[i] - passes[i - 1]);
        return longest;
    }
};

}  // namespace

// At 12:00 "星耀": the character travels to the city, joins, stays there until 13:00 with the bot
// held, and the watcher goes on afterwards (the chest the event left is tidied).
TEST(TimedEventsMap, MapEventTravelsStaysUntilItsHourIsOverAndReturns) {
    TimedEventsBot g;
    NotingBot bot;
    g.Tick("选择框_星耀");
    g.At(11, 59, 40);
    g.Change([](GameState& s) { s.timed.mapEvents = true; });
    g.StartBot(bot.Body());
    g.StartWatcher();
    g.Play(65 * 60'000);
    const GameState s = g.State();
    EXPECT_EQ(s.worldMap.city, "皓月城");
    EXPECT_EQ(g.LocalAt(g.FirstAt("joined 星耀")), "12:00");
    ASSERT_EQ(s.timed.mapEventsDone.size(), 1u);
    EXPECT_GE(s.timed.mapEventsDone[0], "星耀 58");
    EXPECT_TRUE(g.EventsStartingWith("world map opened").size() == 1 && g.EventsStartingWith("scene map closed").size() == 1);
    EXPECT_FALSE(s.worldMap.open || s.worldMap.sceneMapOpen);
    EXPECT_EQ(s.timed.chestsClosed, 1);
    EXPECT_EQ(g.log.all(), std::vector<std::string>{"关闭宝箱界面"});
    // The bot stood still for the hour, and only for it.
    EXPECT_GE(bot.LongestHold(), 59 * 60'000);
    EXPECT_LE(bot.LongestHold(), 61 * 60'000);
    EXPECT_GE(bot.passes.size(), 4u * 60);
    EXPECT_EQ(g.EventsStartingWith("key X").size(), 1u) << "the event ran once";
}

// Without the world map's title the event is over at once, and counts as run: not tried again in
// its hour.
TEST(TimedEventsMap, MissingMapTitleReturnsAtOnce) {
    TimedEventsBot g;
    NotingBot bot;
    g.Tick("选择框_圣光");
    g.At(17, 59, 40);
    g.Change([](GameState& s) {
        s.timed.mapEvents = true;
        s.worldMap.blocked = true;
    });
    g.StartBot(bot.Body());
    g.StartWatcher();
    g.Play(62 * 60'000);
    EXPECT_EQ(g.EventsStartingWith("world map blocked").size(), 1u);
    EXPECT_EQ(g.LocalAt(g.EventsStartingWith("world map blocked")[0].ms), "18:00");
    EXPECT_TRUE(g.EventsStartingWith("key X").empty());
    EXPECT_LE(bot.LongestHold(), 3000);
    EXPECT_EQ(g.State().timed.mapEventsDone, std::vector<std::string>{"圣光 0"});
}

// "护送仙女(15-16)": three escorts between 15:00 and 15:59, with the bot held meanwhile.
TEST(TimedEventsMap, EscortEventMakesItsThreeRunsInItsHour) {
    TimedEventsBot g;
    NotingBot bot;
    g.Tick("选择框_护送仙女");
    g.At(14, 59, 40);
    g.StartBot(bot.Body());
    g.StartWatcher();
    g.Play(70 * 60'000);
    const GameState s = g.State();
    EXPECT_EQ(s.dailies[7].done, 3);
    const auto started = g.EventsStartingWith("escort started: ");
    ASSERT_EQ(started.size(), 3u);
    for (const sim::GameEvent& e : started) {
        EXPECT_GE(g.LocalAt(e.ms), "15:00");
        EXPECT_LE(g.LocalAt(e.ms), "15:59");
    }
    EXPECT_EQ(g.EventsStartingWith("escort finished: ").size(), 3u);
    EXPECT_GE(bot.LongestHold(), 90'000);
    EXPECT_TRUE(g.log.all().empty());
}
