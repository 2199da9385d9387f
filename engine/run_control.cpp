#include "engine/run_control.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "engine/long_miss_watch.h"

Shared<RunThread> DispatcherThread;
Shared<RunThread> ShoutThread;
Shared<RunThread> BossThread;
std::atomic<uint64_t> UiThreadId{0};

namespace {
thread_local RunThreadControl* currentControl = nullptr;

// While the UI thread waits inside a stoppable action, a stop is looked at this often.
constexpr int UiWaitSliceMs = 50;
constexpr int StopPollMs = 10;
// How often a thread waiting for another to park looks again.
constexpr int ParkPollMs = 10;

bool Stopped(const RunThreadControl& c) { return c.stopRequested.load(); }
bool Paused(const RunThreadControl& c) { return c.pauseCount.load() > 0; }
bool OnUiThread() { return UiThreadId.load() != 0 && platform::CurrentThreadId() == UiThreadId.load(); }
// Inside posted input a pause waits for the method's end, and with a button or key held down for
// its release: parked in a hold's wait, the thread would leave it down for the whole pause.
bool MayPark(const RunThreadControl& c) { return c.inputUnderWay.load() == 0 && c.inputHeldDown.load() == 0; }

// Every run thread and stoppable action that may still run, so that closing the program can stop
// them all, whoever started them.
struct LiveRuns {
    std::mutex lock;
    std::vector<RunThread> runs;
};
LiveRuns& Live() {
    static auto* live = new LiveRuns;  // never destroyed: threads may outlive main
    return *live;
}

void Register(const RunThread& run) {
    LiveRuns& live = Live();
    std::lock_guard<std::mutex> hold(live.lock);
    std::erase_if(live.runs, [](const RunThread& r) { return r.thread.joinable() && r.thread.Finished(); });
    live.runs.push_back(run);
}

void Unregister(const RunThreadControl* control) {
    LiveRuns& live = Live();
    std::lock_guard<std::mutex> hold(live.lock);
    std::erase_if(live.runs, [control](const RunThread& r) { return r.control.get() == control; });
}

void RunExitActions(RunThreadControl& control) {
    std::vector<std::function<void()>> actions;
    actions.swap(control.exitActions);
    for (const std::function<void()>& action : actions) {
        try {
            action();
        } catch (const RunStopped&) {
            // an exit action that waited anyway: the others still run
        }
    }
}
}  // namespace

RunThread StartRunThread(std::function<void()> body) {
    RunThread run;
    run.control = std::make_shared<RunThreadControl>();
    run.thread = platform::StartThread([control = run.control, body = std::move(body)] {
        currentControl = control.get();
        try {
            body();
        } catch (const RunStopped&) {
            // the normal end of a stopped thread: everything it held is released by now
        }
        RunExitActions(*control);
        currentControl = nullptr;
    });
    if (run.thread.joinable()) Register(run);
    return run;
}

void RunStoppableHere(const std::function<void()>& action) {
    RunThread run;
    run.control = std::make_shared<RunThreadControl>();
    Register(run);
    RunThreadControl* outer = currentControl;
    currentControl = run.control.get();
    try {
        action();
    } catch (const RunStopped&) {
        // stopped: the program is closing
    }
    RunExitActions(*run.control);
    currentControl = outer;
    Unregister(run.control.get());
}

bool StopEveryRunThread(int waitMs) {
    std::vector<RunThread> runs;
    {
        LiveRuns& live = Live();
        std::lock_guard<std::mutex> hold(live.lock);
        runs = live.runs;
    }
    for (const RunThread& run : runs) StopRunThread(run);
    const int64_t end = platform::MonotonicMs() + std::max(waitMs, 0);
    for (;;) {
        const bool allEnded = std::all_of(runs.begin(), runs.end(), [](const RunThread& r) {
            return !r.thread.joinable() || r.thread.Finished();
        });
        if (allEnded) return true;
        if (platform::MonotonicMs() >= end) return false;
        platform::SleepMs(StopPollMs);
    }
}

void AtRunThreadExit(std::function<void()> action) {
    if (RunThreadControl* c = currentControl) c->exitActions.push_back(std::move(action));
}

void StopRunThread(const RunThread& thread) {
    if (!thread.control) return;
    thread.control->stopRequested = true;
    thread.control->wake.Set();
}

void PauseRunThread(const RunThread& thread) {
    if (!thread.control) return;
    thread.control->pauseCount.fetch_add(1);
}

void ResumeRunThread(const RunThread& thread) {
    if (!thread.control) return;
    RunThreadControl& c = *thread.control;
    int count = c.pauseCount.load();
    while (count > 0 && !c.pauseCount.compare_exchange_weak(count, count - 1)) {
    }
    if (!Paused(c)) c.wake.Set();
}

bool IsRunThreadRunning(const RunThread& thread) { return thread.thread.joinable() && !thread.thread.Finished(); }

bool IsRunThreadPaused(const RunThread& thread) { return thread.control && Paused(*thread.control); }

bool IsRunThreadParked(const RunThread& thread) { return thread.control && thread.control->parked.load(); }

void WaitUntilParked(const RunThread& thread) {
    while (IsRunThreadRunning(thread) && IsRunThreadPaused(thread) && !IsRunThreadParked(thread)) Delay(ParkPollMs);
}

InputUnderWay::InputUnderWay() : control_(currentControl) {
    if (control_) control_->inputUnderWay.fetch_add(1);
}

InputUnderWay::~InputUnderWay() {
    if (control_) control_->inputUnderWay.fetch_sub(1);
}

void WaitForRunThread(RunThread& thread) { thread.thread.Join(); }

RunThreadControl* CurrentRunThreadControl() { return currentControl; }

int64_t ActiveMs() {
    const RunThreadControl* c = currentControl;
    return platform::MonotonicMs() - (c ? c->heldByPausesMs : 0);
}

void CheckRunState() {
    RunThreadControl* c = currentControl;
    if (!c) return;
    const bool mayPark = MayPark(*c);
    int64_t heldSince = -1;
    for (;;) {
        // Cleared before the pause is looked at: whoever paused the thread and then saw it parked
        // saw it held here or in a wait that comes back here.
        c->parked = false;
        if (heldSince >= 0) c->heldByPausesMs += platform::MonotonicMs() - std::exchange(heldSince, -1);
        if (Stopped(*c)) throw RunStopped{};
        if (!mayPark || !Paused(*c)) return;
        c->parked = true;
        c->wake.Reset();
        // A resume or stop between the check and the reset would be lost without this re-check.
        if (Stopped(*c) || !Paused(*c)) continue;
        heldSince = platform::MonotonicMs();
        c->wake.Wait();
    }
}

void Delay(int ms) {
    platform::YieldToOtherThreads();
    CheckRunState();
    RunLongMissHandlerIfDue();
    RunThreadControl* c = currentControl;
    if (OnUiThread()) {
        if (!c) {
            platform::SleepHandlingMessages(ms);
        } else {
            // The window keeps answering, and closing it (a stop) ends the wait soon.
            const int64_t end = platform::MonotonicMs() + (ms > 0 ? ms : 0);
            for (int64_t left = end - platform::MonotonicMs(); left > 0 && !Stopped(*c);
                 left = end - platform::MonotonicMs())
                platform::SleepHandlingMessages(int(std::min<int64_t>(left, UiWaitSliceMs)));
        }
    } else if (c) {
        // Waiting on the thread's wake event lets a stop end the wait at once; a resume that
        // wakes it early must not shorten the wait.
        const int64_t end = platform::MonotonicMs() + (ms > 0 ? ms : 0);
        c->parked = MayPark(*c);  // until CheckRunState looks at a pause again
        for (int64_t left = end - platform::MonotonicMs(); left > 0; left = end - platform::MonotonicMs()) {
            c->wake.Reset();
            if (Stopped(*c)) break;
            c->wake.WaitFor(int(left));
            if (Stopped(*c)) break;
        }
    } else {
        platform::SleepMs(ms);
    }
    CheckRunState();
    platform::ProcessPendingMessages();
}
