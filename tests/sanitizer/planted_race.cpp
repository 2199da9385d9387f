// A race planted on purpose, for the ThreadSanitizer tree only: two run threads, started and timed
// by the program's own thread and clock machinery, add to one counter without a lock. Run with
// QUILLET_SIM_CLOCK=concurrent, ThreadSanitizer must report it (the check fails when it does not);
// on the one-at-a-time clock the hand-overs order the two threads and it goes unseen.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/run_control.h"
#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/virtual_clock.h"

namespace {

constexpr int Steps = 20;
long unguarded = 0;  // shared without a lock: the planted fault
// Relaxed: counting arrivals must not order the two threads' writes for the sanitizer.
std::atomic<int> arrived{0};

void AddInSteps() {
    for (int step = 1; step <= Steps; ++step) {
        // Both threads wake at the same moments of the clock. Each waits, in real time, until the
        // other is awake too, so that on a busy machine they still overlap; on the one-at-a-time
        // clock the other never comes and the wait gives up.
        arrived.fetch_add(1, std::memory_order_relaxed);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        while (arrived.load(std::memory_order_relaxed) < 2 * step && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
        for (int i = 0; i < 1000; ++i) unguarded = unguarded + 1;
        Delay(10);
    }
}

}  // namespace

int main() {
    sim::SimDesktop desktop;
    sim::DesktopScope scope(desktop);
    std::printf("clock: %s\n", sim::IsConcurrent() ? "concurrent" : sim::IsRealTime() ? "real time" : "one at a time");
    std::fflush(stdout);
    RunThread first = StartRunThread(AddInSteps);
    RunThread second = StartRunThread(AddInSteps);
    WaitForRunThread(first);
    WaitForRunThread(second);
    std::printf("counter: %ld\n", unguarded);
    return 0;
}
