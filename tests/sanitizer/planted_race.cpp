// A race planted on purpose, for the ThreadSanitizer tree only: two run threads, started and timed
// by the program's own thread and clock machinery, add to one counter without a lock. Run with
// QUILLET_SIM_CLOCK=concurrent, ThreadSanitizer must report it (the check fails when it does not);
// on the one-at-a-time clock the hand-overs order the two threads and it goes unseen.
#include <cstdio>

#include "engine/run_control.h"
#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/virtual_clock.h"

namespace {

long unguarded = 0;  // shared without a lock: the planted fault

void AddInSteps() {
    for (int step = 0; step < 200; ++step) {
        for (int i = 0; i < 1000; ++i) unguarded = unguarded + 1;
        Delay(10);  // both threads wake at the same moments of the clock
    }
}

}  // namespace

int main() {
    sim::SimDesktop desktop;
    sim::DesktopScope scope(desktop);
    std::printf("clock: %s\n", sim::IsConcurrent() ? "concurrent" : sim::IsRealTime() ? "real time" : "one at a time");
    RunThread first = StartRunThread(AddInSteps);
    RunThread second = StartRunThread(AddInSteps);
    WaitForRunThread(first);
    WaitForRunThread(second);
    std::printf("counter: %ld\n", unguarded);
    return 0;
}
