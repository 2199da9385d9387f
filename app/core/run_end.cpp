/*
 * Turns the dispatcher thread's running state, polled each tick, into one end-of-run event. It
 * remembers the run last seen working; once that run stops, it logs the run's summary and reports
 * whether the run ended without a stop request.
 */
#include "app/core/run_end.h"

#include <mutex>

#include "app/core/day_end.h"
#include "engine/activity_log.h"
#include "engine/run_control.h"
#include "engine/run_tally.h"

namespace {

struct Watch {
    std::mutex lock;
    RunThread watched;  // the dispatcher of the run last seen working
};

Watch& State() {
    static auto* watch = new Watch;
    return *watch;
}

void RunEnded(bool byItself) {
    AppendLog(RunSummaryLine());
    DayEndAfterRun(byItself);
}

}  // namespace

void NoticeRunEnd() {
    bool ended = false;
    bool byItself = false;
    {
        std::lock_guard<std::mutex> hold(State().lock);
        RunThread& watched = State().watched;
        if (watched.control && !IsRunThreadRunning(watched)) {
            ended = true;
            byItself = !watched.control->stopRequested.load();
            // Cleared before a new run is picked up, so an ended run is reported only once, and a
            // new run can be watched from the same tick.
            watched = RunThread{};
        }
        if (!watched.control) {
            const RunThread current = DispatcherThread.get();
            if (IsRunThreadRunning(current)) watched = current;
        }
    }
    // Reported outside the lock, since DayEndAfterRun logs and may show the countdown.
    if (ended) RunEnded(byItself);
}

void ResetRunEndWatch() {
    std::lock_guard<std::mutex> hold(State().lock);
    State().watched = RunThread{};
}
