// Manual-reset events: set stays set for every waiter until reset; waits with a time limit
// give up after about that long.
#include <atomic>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/check.h"
#include "threads/checks.h"

namespace threadstest {

void CheckEvents() {
    platform::Event event;
    CHECK(!event.IsSet());
    const int64_t before = platform::MonotonicMs();
    CHECK(!event.WaitFor(60));
    const int64_t waited = platform::MonotonicMs() - before;
    CHECK_SAID(waited >= 60 - 16 && waited < 2000, std::to_string(waited) + " ms");
    CHECK(!event.WaitFor(0) && !event.WaitFor(-1));

    event.Set();
    CHECK(event.IsSet());
    CHECK(event.WaitFor(0));
    event.Wait();
    CHECK(event.IsSet());  // waiting does not reset it
    event.Reset();
    CHECK(!event.IsSet() && !event.WaitFor(10));

    // One Set releases every waiter.
    platform::Event gate;
    std::atomic<int> released{0};
    std::vector<platform::Thread> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.push_back(platform::StartThread([&] {
            gate.Wait();
            ++released;
        }));
    platform::SleepMs(50);
    CHECK(released == 0);
    gate.Set();
    for (platform::Thread& waiter : waiters) waiter.Join();
    CHECK_SAID(released == 3, std::to_string(released.load()));

    // A wait with a limit ends early when the event is set meanwhile.
    platform::Event later;
    platform::Thread setter = platform::StartThread([&] {
        platform::SleepMs(50);
        later.Set();
    });
    const int64_t start = platform::MonotonicMs();
    CHECK(later.WaitFor(5000));
    CHECK(platform::MonotonicMs() - start < 4000);
    setter.Join();
}

}  // namespace threadstest
