// A trade run on a game that stops answering ends with its line within the bound; a stop ends
// the routine at once; the dispatcher's entry closes the scene map the routine leaves open.
#include <gtest/gtest.h>

#include "app/core/installed_routines.h"
#include "run/routines.h"
#include "run/task_dispatcher.h"
#include "trade_fixture.h"

using sim::GameState;
using trade_fixture::TradeBot;

namespace {

constexpr const char* StallLine = "跑商长时间没有进展 结束跑商";

// Starts the routine and waits (in game time) for the game event.
RunThread StartAndWaitFor(TradeBot& g, const std::string& event) {
    RunThread thread = StartRunThread(TradeRuns);
    for (int k = 0; k < 3000 && !g.Happened(event); ++k) platform::SleepMs(100);
    EXPECT_TRUE(g.Happened(event)) << event;
    return thread;
}

}  // namespace

TEST(TradeStall, GameThatStopsAnsweringEndsTheRoutineWithinTheBound) {
    // Frozen while talking to the NPC, and while walking between merchants.
    for (const char* freezeAt : {"trade greeting", "walk to 李老板"}) {
        SCOPED_TRACE(freezeAt);
        TradeBot g;
        g.Change([](GameState& s) { sim::TradeDayDone(s, 5); });
        RunThread thread = StartAndWaitFor(g, freezeAt);
        g.Change([](GameState& s) {
            s.faults.redrawLagMs = 24 * 3'600'000;
            s.faults.lostClickPercent = 100;
        });
        const int64_t frozenAt = platform::MonotonicMs();
        while (IsRunThreadRunning(thread) && platform::MonotonicMs() - frozenAt < 2 * TradeStallMs) platform::SleepMs(1000);
        EXPECT_FALSE(IsRunThreadRunning(thread));
        const int64_t endedAt = platform::MonotonicMs();
        StopRunThread(thread);
        WaitForRunThread(thread);
        EXPECT_LE(endedAt - frozenAt, TradeStallMs + 2000);
        EXPECT_EQ(g.log.all().back(), StallLine);
        EXPECT_EQ(g.log.count(StallLine), 1);
    }
}

TEST(TradeStall, StopEndsTheRoutineAtOnce) {
    TradeBot g;
    RunThread thread = StartAndWaitFor(g, "trade shop 童老板");
    const size_t lines = g.log.all().size();
    const int64_t stoppedAt = platform::MonotonicMs();
    StopRunThread(thread);
    WaitForRunThread(thread);
    EXPECT_LE(platform::MonotonicMs() - stoppedAt, 1000);
    EXPECT_EQ(g.log.all().size(), lines);
    EXPECT_TRUE(g.State().trade.underWay);
}

// A call on a day whose six runs are done talks to the NPC in vain until the bound; the
// dispatcher then closes the scene map the routine left open.
TEST(TradeStall, DispatcherClosesTheSceneMapAfterTheRoutine) {
    TradeBot g;
    InstallRoutines();
    ControlState box;
    box.kind = ControlKind::CheckBox;
    box.ticked = true;
    DefineControl("选择框_跑商", box);
    g.Change([](GameState& s) { sim::TradeDayDone(s, 6); });
    ASSERT_TRUE(g.Run(RunTaskList, 2 * TradeStallMs));
    EXPECT_TRUE(g.Happened("scene map closed"));
    EXPECT_FALSE(g.State().worldMap.sceneMapOpen);
    EXPECT_EQ(g.log.all().back(), StallLine);
    EXPECT_EQ(g.State().trade.doneToday, 6);
    Routines() = UnavailableRoutines();
}
