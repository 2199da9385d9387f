/*
 * Checks that game events stay in the same order and at the same times on every run, even when two
 * bot threads drive the game at once. The first run must be long enough and must show the threads
 * taking turns. Four later runs must then match it event by event, by name and by time.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

// Two bot threads in virtual time: one clicks the activity icon and its close button, the
// other presses keys, on their own cadences; the game's events carry the virtual times.
std::vector<sim::GameEvent> RunTwoBotThreads() {
    GameOnDesktop g;
    platform::Thread clicker = platform::StartThread([&] {
        for (int i = 0; i < 6; ++i) {
            g.Click({1000 - 228, 27});
            platform::SleepMs(350);
            const Point anchor = g.CentreOf("活跃度");
            // The close button is found by its offset from the "活跃度" caption, and clicked only
            // when the caption was found, since CentreOf gives x = -1 for text that isn't shown.
            if (anchor.x >= 0) g.Click({anchor.x + 687, anchor.y - 26});
            platform::SleepMs(70);
        }
    });
    platform::Thread keys = platform::StartThread([&] {
        for (int i = 0; i < 10; ++i) {
            g.Key(i % 2 ? 0x5A : 0x4D);
            platform::SleepMs(113);
        }
    });
    clicker.Join();
    keys.Join();
    std::vector<sim::GameEvent> events = sim::GameEvents(*g.game);
    // Times are shifted so the first event sits at 0, so runs can be compared even if they start
    // at different clock values; an empty list leaves nothing to shift.
    const int64_t start = events.empty() ? 0 : events.front().ms;
    for (sim::GameEvent& e : events) e.ms -= start;
    return events;
}

}  // namespace

TEST(GameThreads, TwoBotThreadsGiveTheSameEventOrderOnEveryRun) {
    const std::vector<sim::GameEvent> first = RunTwoBotThreads();
    ASSERT_GT(first.size(), 30u);
    bool interleaved = false;
    for (size_t i = 1; i < first.size(); ++i)
        interleaved |= first[i - 1].what.rfind("key", 0) == 0 && first[i].what.rfind("click", 0) == 0;
    EXPECT_TRUE(interleaved) << "the two threads should take turns";
    for (int run = 0; run < 4; ++run) {
        const std::vector<sim::GameEvent> again = RunTwoBotThreads();
        ASSERT_EQ(again.size(), first.size()) << "run " << run;
        for (size_t i = 0; i < first.size(); ++i) {
            EXPECT_EQ(again[i].what, first[i].what) << "run " << run << " event " << i;
            EXPECT_EQ(again[i].ms, first[i].ms) << "run " << run << " event " << i;
        }
    }
}
