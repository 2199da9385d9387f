/*
 * Checks the simulated clock behind the platform layer. Sleeps advance a virtual monotonic time at
 * once, local time runs on from a value the test sets, threads sleeping on the clock are scheduled
 * in a repeatable order, and events wake and time out against it. In concurrent mode, threads due
 * at the same moment run together while virtual time stands still. Each test compares
 * platform::MonotonicMs differences, so the clock's absolute starting value never matters.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <mutex>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/virtual_clock.h"

// Three virtual hours (10,800,000 ms) must show up exactly on the monotonic clock while the real
// steady clock moves less than a second, so the sleep only advances simulated time.
TEST(VirtualClock, SleepingHoursTakesNoRealTime) {
    auto realStart = std::chrono::steady_clock::now();
    int64_t start = platform::MonotonicMs();
    platform::SleepMs(3 * 3600 * 1000);
    EXPECT_EQ(platform::MonotonicMs() - start, 3 * 3600 * 1000);
    EXPECT_LT(std::chrono::steady_clock::now() - realStart, std::chrono::seconds(1));
}

TEST(VirtualClock, LocalTimeRunsFromWhatTheTestSets) {
    // Starting thirty seconds before the year ends, 45 s carries over second, minute, hour, day,
    // month and year together, landing fifteen seconds into the next year.
    sim::SetLocalTime({2026, 12, 31, 0, 23, 59, 30});
    platform::SleepMs(45 * 1000);
    platform::LocalTime t = platform::LocalNow();
    EXPECT_EQ(t.year, 2027);
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.weekday, 5);  // a Friday
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.minute, 0);
    EXPECT_EQ(t.second, 15);
}

namespace {
// Two threads that sleep different lengths and note what they do, with the virtual time.
std::vector<std::string> RunTwoThreads() {
    std::mutex lock;
    std::vector<std::string> events;
    int64_t start = platform::MonotonicMs();
    // Every event is stamped with the virtual milliseconds since start; the mutex keeps the two
    // threads' pushes apart if they ever run together.
    auto note = [&](const std::string& what) {
        std::lock_guard<std::mutex> hold(lock);
        events.push_back(what + "@" + std::to_string(platform::MonotonicMs() - start));
    };
    // Thread a notes at 0, 30, 60, 90 and 120 and b at 0, 45, 90, 135 and 180, so they tie at 0
    // and 90; the order at those ties is what the determinism test pins down.
    platform::Thread a = platform::StartThread([&] {
        for (int i = 0; i < 5; ++i) {
            note("a" + std::to_string(i));
            platform::SleepMs(30);
        }
    });
    platform::Thread b = platform::StartThread([&] {
        for (int i = 0; i < 5; ++i) {
            note("b" + std::to_string(i));
            platform::SleepMs(45);
        }
    });
    a.Join();
    b.Join();
    return events;
}
}  // namespace

TEST(VirtualClock, ThreadsRunInTheSameOrderEveryTime) {
    // Ties only have a fixed order in sequential mode, so the test is skipped when concurrent mode
    // is on.
    if (sim::IsConcurrent()) GTEST_SKIP() << "threads due together run side by side: no fixed order";
    std::vector<std::string> first = RunTwoThreads();
    ASSERT_EQ(first.size(), 10u);
    // Both threads are due at 0 and a notes first; a's 30 ms wake then comes before b's 45 ms
    // wake.
    EXPECT_EQ(first[0], "a0@0");
    EXPECT_EQ(first[1], "b0@0");
    EXPECT_EQ(first[2], "a1@30");
    EXPECT_EQ(first[3], "b1@45");
    // Five more runs must repeat the whole sequence, including the tie at 90 ms.
    for (int run = 0; run < 5; ++run) EXPECT_EQ(RunTwoThreads(), first);
}

TEST(VirtualClock, EventsWakeWaitersAndTimeOut) {
    platform::Event ready;
    int64_t start = platform::MonotonicMs();
    // Nobody sets the event, so WaitFor returns false only after the full 250 virtual ms.
    EXPECT_FALSE(ready.WaitFor(250));
    EXPECT_EQ(platform::MonotonicMs() - start, 250);

    int64_t wokeAt = -1;
    platform::Thread waiter = platform::StartThread([&] {
        ready.Wait();
        wokeAt = platform::MonotonicMs() - start;
    });
    // The main thread's 1000 ms sleep lets virtual time pass while the waiter blocks; wokeAt still
    // at -1 shows that Wait did not return early.
    platform::SleepMs(1000);
    EXPECT_EQ(wokeAt, -1);
    ready.Set();
    waiter.Join();
    // 250 ms from the timed wait plus 1000 ms slept gives 1250: the waiter wakes at the moment of
    // Set, with no virtual time added.
    EXPECT_EQ(wokeAt, 1250);
    EXPECT_TRUE(ready.IsSet());
    // The event stays set after waking the waiter, so a later timed wait succeeds.
    EXPECT_TRUE(ready.WaitFor(10));
    EXPECT_TRUE(waiter.Finished());
}

// In concurrent mode threads due at the same moment are inside at once (each waits, in real time,
// to see the other there), and the clock stands still while any of them is busy.
TEST(VirtualClock, ConcurrentModeRunsThreadsDueTogetherSideBySide) {
    // Concurrent mode is a global setting, so the old value is kept and put back after the threads
    // finish.
    const bool wasConcurrent = sim::IsConcurrent();
    sim::SetConcurrent(true);
    std::atomic<int> inside{0};
    std::atomic<int> sawBoth{0};
    std::atomic<int64_t> busyClock{-1};
    const int64_t start = platform::MonotonicMs();
    auto body = [&] {
        platform::SleepMs(100);
        const int64_t arrived = platform::MonotonicMs();
        inside += 1;
        // A real-time spin capped at 5 s: inside reaches 2 only if both threads are running at
        // once, and the cap stops a sequential scheduler from hanging the test.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (inside.load() < 2 && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
        if (inside.load() == 2) sawBoth += 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // busy: no virtual time passes
        // Zero here means the 20 ms real sleep added no virtual time while the threads were busy.
        busyClock = platform::MonotonicMs() - arrived;
    };
    platform::Thread a = platform::StartThread(body);
    platform::Thread b = platform::StartThread(body);
    a.Join();
    b.Join();
    sim::SetConcurrent(wasConcurrent);
    EXPECT_EQ(sawBoth.load(), 2);
    EXPECT_EQ(busyClock.load(), 0);
    // Both threads slept their 100 ms side by side, so the total is 100 rather than 200.
    EXPECT_EQ(platform::MonotonicMs() - start, 100);
}
