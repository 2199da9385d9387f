// Trade runs beside the timed-events watcher: an event that holds the bot still in the middle of
// a run (a map event for the rest of its hour, a world boss for its fight) is no stall; the run
// goes on afterwards and the day ends at 6/6.
#include <gtest/gtest.h>

#include "timed_events_fixture.h"
#include "trade_fixture.h"

using sim::GameState;
using timed_fixture::BossAt;
using timed_fixture::TimedEventsBot;

namespace {

struct TradeBesideEvents : TimedEventsBot {
    TradeBesideEvents() { trade_fixture::DefineTradeLimitButtons(); }
    ~TradeBesideEvents() { trade_fixture::ClearTradeLimitButtons(); }
};

struct EventCase {
    const char* what;
    const char* box;
    int hour, minute;    // the local clock when the trade starts
    const char* joined;  // the game event of the event's start
    int64_t heldAtLeastMs;
};

void PlayTradeDayBeside(const EventCase& c) {
    TradeBesideEvents g;
    g.Tick(c.box);
    g.At(c.hour, c.minute, 0);
    g.Change([](GameState& s) {
        s.timed.mapEvents = true;
        sim::AddCalendarEntry(s, BossAt(16, 0, 4));
    });
    g.StartBot(TradeRuns);
    g.StartWatcher();
    for (int minute = 0; minute < 3 * 60 && IsRunThreadRunning(DispatcherThread.get()); ++minute) g.Play(60'000);
    EXPECT_FALSE(IsRunThreadRunning(DispatcherThread.get()));

    const GameState s = g.State();
    EXPECT_EQ(s.trade.doneToday, 6);
    EXPECT_EQ(g.log.count("跑商长时间没有进展 结束跑商"), 0);
    EXPECT_EQ(g.log.all().back(), "跑商已经完成");
    // The event came in the middle of the day's first run and held the bot long past the bound.
    const int64_t joined = g.FirstAt(c.joined);
    const std::vector<sim::GameEvent> handedIn = g.EventsStartingWith("trade handed in ");
    ASSERT_EQ(handedIn.size(), 6u);
    EXPECT_GT(joined, g.FirstAt("trade run started 1"));
    EXPECT_LT(joined, handedIn[0].ms);
    int64_t longestGap = 0;
    const std::vector<sim::GameEvent> trade = g.EventsStartingWith("trade ");
    for (size_t k = 1; k < trade.size(); ++k) longestGap = std::max(longestGap, trade[k].ms - trade[k - 1].ms);
    EXPECT_GE(longestGap, c.heldAtLeastMs);
    EXPECT_GT(longestGap, TradeStallMs);
}

}  // namespace

TEST(TradeBesideEvents, RunHeldStillByAnEventGoesOnAndTheDayEndsAtSixOfSix) {
    const EventCase cases[] = {
        {"map event", "选择框_星耀", 11, 59, "joined 星耀", 55 * 60'000},
        {"world boss", "选择框_世界boss1", 15, 59, "joined world boss", 210'000},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.what);
        PlayTradeDayBeside(c);
    }
}
