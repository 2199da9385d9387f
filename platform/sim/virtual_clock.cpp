#include "platform/sim/virtual_clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <list>
#include <mutex>
#include <thread>

namespace sim {
namespace {

struct Task {
    enum class State { Running, Ready, Waiting };
    State state = State::Running;
    int64_t wake = 0;       // virtual time at which a Ready or timed Waiting task may run
    bool timed = false;     // a Waiting task with a time-out
    uint64_t order = 0;     // ties between equal wake times go to the earlier one
    WaitList* waitingOn = nullptr;
    bool active = false;    // holds a turn: the clock stands still until it yields
    bool go = false;
    std::condition_variable wakeUp;
};

struct Schedule {
    std::mutex lock;
    // Written under the lock only; read without it, so that reading the clock orders nothing
    // between threads (ThreadSanitizer must not take a clock read for a hand-over).
    std::atomic<int64_t> now{0};
    uint64_t nextOrder = 0;
    std::list<Task*> tasks;
    int active = 0;  // tasks holding a turn
    bool concurrent = false;
    std::atomic<bool> realTime{false};
    std::atomic<int64_t> realStartNs{0};  // steady clock at the switch to real time
    std::atomic<int64_t> realBase{0};
    std::atomic<int64_t> localBaseSeconds{0};  // local time (seconds since 1970, as if UTC) at virtual 0
};

// QUILLET_SIM_CLOCK=concurrent or =realtime picks the mode a process starts in.
Schedule* NewSchedule() {
    auto* s = new Schedule;
    if (const char* mode = std::getenv("QUILLET_SIM_CLOCK")) {
        if (std::strcmp(mode, "concurrent") == 0) s->concurrent = true;
        if (std::strcmp(mode, "realtime") == 0) s->realTime = true;
    }
    return s;
}

Schedule& S() {
    static Schedule* schedule = NewSchedule();  // never destroyed: threads may still sleep while the process exits
    return *schedule;
}

int64_t SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(int64_t(yoe) + era * 400 + (m <= 2));
}

int64_t Now(Schedule& s) {
    if (s.realTime.load(std::memory_order_relaxed))
        return s.realBase.load(std::memory_order_relaxed) +
               (SteadyNs() - s.realStartNs.load(std::memory_order_relaxed)) / 1'000'000;
    return s.now.load(std::memory_order_relaxed);
}

// The calling thread's place in the schedule, made on first use and removed at thread exit.
struct Membership {
    Task* task = nullptr;
    ~Membership();
};
thread_local Membership membership;

void DispatchLocked(Schedule& s);

Task* SelfLocked(Schedule& s) {
    if (!membership.task) {
        membership.task = new Task;
        membership.task->state = Task::State::Running;  // it was running unseen until now
        s.tasks.push_back(membership.task);
    }
    return membership.task;
}

bool Eligible(const Task* t) {
    return t->state == Task::State::Ready || (t->state == Task::State::Waiting && t->timed);
}

void GiveTurnLocked(Schedule& s, Task* t) {
    t->state = Task::State::Running;
    t->waitingOn = nullptr;
    t->go = true;
    t->active = true;
    ++s.active;
    t->wakeUp.notify_one();
}

void EndTurnLocked(Schedule& s, Task* t) {
    if (!t->active) return;
    t->active = false;
    --s.active;
}

// One turn at a time: the clock goes to the earliest ready task when nobody runs.
void DispatchOneLocked(Schedule& s) {
    if (s.active > 0) return;
    Task* next = nullptr;
    for (Task* t : s.tasks) {
        if (!Eligible(t)) continue;
        if (!next || t->wake < next->wake || (t->wake == next->wake && t->order < next->order)) next = t;
    }
    if (!next) return;
    if (next->wake > s.now) s.now = next->wake;
    GiveTurnLocked(s, next);
}

// Concurrent turns: every task that is due runs at once, side by side with whoever runs; the
// clock still moves only when nobody runs, to the earliest wake-up, and wakes all due then.
void DispatchAllDueLocked(Schedule& s) {
    if (s.active == 0) {
        int64_t earliest = INT64_MAX;
        for (Task* t : s.tasks)
            if (Eligible(t)) earliest = std::min(earliest, t->wake);
        if (earliest == INT64_MAX) return;
        if (earliest > s.now) s.now = earliest;
    }
    for (Task* t : s.tasks)
        if (Eligible(t) && t->wake <= s.now) GiveTurnLocked(s, t);
}

void DispatchLocked(Schedule& s) {
    if (s.concurrent)
        DispatchAllDueLocked(s);
    else
        DispatchOneLocked(s);
}

// Gives up the turn and waits until dispatched again.
void YieldLocked(Schedule& s, Task* self, std::unique_lock<std::mutex>& hold) {
    EndTurnLocked(s, self);
    self->go = false;
    DispatchLocked(s);
    self->wakeUp.wait(hold, [&] { return self->go; });
    self->go = false;
}

Membership::~Membership() {
    if (!task) return;
    Schedule& s = S();
    std::lock_guard<std::mutex> hold(s.lock);
    s.tasks.remove(task);
    EndTurnLocked(s, task);
    delete task;
    task = nullptr;
    DispatchLocked(s);
}

}  // namespace

struct WaitList {
    int unused = 0;
};

int64_t ClockNowMs() { return Now(S()); }

void ClockSleep(int ms) {
    if (ms < 0) ms = 0;
    Schedule& s = S();
    std::unique_lock<std::mutex> hold(s.lock);
    if (s.realTime) {
        hold.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    Task* self = SelfLocked(s);
    self->state = Task::State::Ready;
    self->wake = s.now.load() + ms;
    self->order = s.nextOrder++;
    YieldLocked(s, self, hold);
}

void SetRealTime(bool realTime) {
    Schedule& s = S();
    std::lock_guard<std::mutex> hold(s.lock);
    if (s.realTime == realTime) return;
    if (realTime) {
        s.realBase = s.now.load();
        s.realStartNs = SteadyNs();
    } else {
        s.now = Now(s);
    }
    s.realTime = realTime;
}

bool IsRealTime() { return S().realTime.load(); }

void SetConcurrent(bool concurrent) {
    Schedule& s = S();
    std::lock_guard<std::mutex> hold(s.lock);
    s.concurrent = concurrent;
    DispatchLocked(s);
}

bool IsConcurrent() {
    Schedule& s = S();
    std::lock_guard<std::mutex> hold(s.lock);
    return s.concurrent;
}

void SetLocalTime(const platform::LocalTime& at) {
    Schedule& s = S();
    std::lock_guard<std::mutex> hold(s.lock);
    int64_t seconds = DaysFromCivil(at.year, unsigned(at.month), unsigned(at.day)) * 86400 +
                      at.hour * 3600 + at.minute * 60 + at.second;
    s.localBaseSeconds = seconds - Now(s) / 1000;
}

platform::LocalTime ClockLocalTime() {
    Schedule& s = S();
    int64_t base = s.localBaseSeconds.load(std::memory_order_relaxed);
    if (base == 0) {  // a Monday morning unless a test says otherwise
        int64_t expected = 0;
        base = DaysFromCivil(2026, 1, 5) * 86400 + 10 * 3600;
        if (!s.localBaseSeconds.compare_exchange_strong(expected, base, std::memory_order_relaxed)) base = expected;
    }
    const int64_t seconds = base + Now(s) / 1000;
    platform::LocalTime t;
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    CivilFromDays(days, t.year, t.month, t.day);
    t.weekday = int((days % 7 + 11) % 7);  // 1970-01-01 was a Thursday
    t.hour = int(rest / 3600);
    t.minute = int(rest / 60 % 60);
    t.second = int(rest % 60);
    return t;
}

WaitList* NewWaitList() { return new WaitList; }
void DeleteWaitList(WaitList* list) { delete list; }

bool WaitOn(WaitList* list, const std::function<bool()>& ready, int timeoutMs) {
    Schedule& s = S();
    std::unique_lock<std::mutex> hold(s.lock);
    if (ready()) return true;
    if (s.realTime) {
        // Real time: poll briefly; the waits this serves are rare and short.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!ready()) {
            if (timeoutMs >= 0 && std::chrono::steady_clock::now() >= deadline) return false;
            hold.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            hold.lock();
        }
        return true;
    }
    Task* self = SelfLocked(s);
    const int64_t deadline = s.now.load() + (timeoutMs < 0 ? 0 : timeoutMs);
    while (!ready()) {
        if (timeoutMs >= 0 && s.now >= deadline) return false;
        self->state = Task::State::Waiting;
        self->waitingOn = list;
        self->timed = timeoutMs >= 0;
        self->wake = deadline;
        self->order = s.nextOrder++;
        YieldLocked(s, self, hold);
        self->timed = false;
    }
    return true;
}

void NotifyWaiters(WaitList* list, const std::function<void()>& change) {
    Schedule& s = S();
    std::lock_guard<std::mutex> hold(s.lock);
    change();
    for (Task* t : s.tasks) {
        if (t->state == Task::State::Waiting && t->waitingOn == list) {
            t->state = Task::State::Ready;
            t->timed = false;
            t->wake = s.now.load();
            t->order = s.nextOrder++;
        }
    }
    DispatchLocked(s);
}

std::thread* StartScheduledThread(std::function<void()> body, std::function<void()> atExit) {
    Schedule& s = S();
    Task* task = new Task;
    {
        std::lock_guard<std::mutex> hold(s.lock);
        if (!s.realTime) {
            // The starting thread takes part from now on too: otherwise the clock could jump
            // ahead for the new thread's waits while the starter is still busy.
            Task* starter = SelfLocked(s);
            if ((s.active == 0 || s.concurrent) && !starter->active) {
                starter->active = true;
                ++s.active;
            }
            task->state = Task::State::Ready;
            task->wake = s.now.load();
            task->order = s.nextOrder++;
            s.tasks.push_back(task);
        }
    }
    return new std::thread([task, body = std::move(body), atExit = std::move(atExit)] {
        Schedule& s = S();
        {
            std::unique_lock<std::mutex> hold(s.lock);
            if (!s.realTime) {
                membership.task = task;
                DispatchLocked(s);
                task->wakeUp.wait(hold, [&] { return task->go; });
                task->go = false;
            } else {
                delete task;
            }
        }
        body();
        atExit();
    });
}

}  // namespace sim
