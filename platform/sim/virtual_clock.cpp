#include "platform/sim/virtual_clock.h"

#include <chrono>
#include <condition_variable>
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
    bool go = false;
    std::condition_variable wakeUp;
};

struct Schedule {
    std::mutex lock;
    int64_t now = 0;
    uint64_t nextOrder = 0;
    std::list<Task*> tasks;
    Task* running = nullptr;
    bool realTime = false;
    std::chrono::steady_clock::time_point realStart;
    int64_t realBase = 0;
    int64_t localBaseSeconds = 0;  // local time (seconds since 1970, as if UTC) at virtual 0
};

Schedule& S() {
    static auto* schedule = new Schedule;  // threads may still sleep while the process exits
    return *schedule;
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

int64_t NowLocked(Schedule& s) {
    if (s.realTime)
        return s.realBase + std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - s.realStart).count();
    return s.now;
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

// Hands the clock to the earliest ready task when nobody runs.
void DispatchLocked(Schedule& s) {
    if (s.running) return;
    Task* next = nullptr;
    for (Task* t : s.tasks) {
        bool eligible = t->state == Task::State::Ready || (t->state == Task::State::Waiting && t->timed);
        if (!eligible) continue;
        if (!next || t->wake < next->wake || (t->wake == next->wake && t->order < next->order)) next = t;
    }
    if (!next) return;
    if (next->wake > s.now) s.now = next->wake;
    next->state = Task::State::Running;
    next->waitingOn = nullptr;
    next->go = true;
    s.running = next;
    next->wakeUp.notify_one();
}

// Gives up the turn and waits until dispatched again.
void YieldLocked(Schedule& s, Task* self, std::unique_lock<std::mutex>& hold) {
    if (s.running == self) s.running = nullptr;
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
    if (s.running == task) s.running = nullptr;
    delete task;
    task = nullptr;
    DispatchLocked(s);
}

}  // namespace

struct WaitList {
    int unused = 0;
};

int64_t ClockNowMs() {
    Schedule& s = S();
    std::lock_guard<std::mutex> hold(s.lock);
    return NowLocked(s);
}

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
    self->wake = s.now + ms;
    self->order = s.nextOrder++;
    YieldLocked(s, self, hold);
}

void SetRealTime(bool realTime) {
    Schedule& s = S();
    std::lock_guard<std::mutex> hold(s.lock);
    if (s.realTime == realTime) return;
    if (realTime) {
        s.realBase = s.now;
        s.realStart = std::chrono::steady_clock::now();
    } else {
        s.now = NowLocked(s);
    }
    s.realTime = realTime;
}

bool IsRealTime() {
    Schedule& s = S();
    std::lock_guard<std::mutex> hold(s.lock);
    return s.realTime;
}

void SetLocalTime(const platform::LocalTime& at) {
    Schedule& s = S();
    std::lock_guard<std::mutex> hold(s.lock);
    int64_t seconds = DaysFromCivil(at.year, unsigned(at.month), unsigned(at.day)) * 86400 +
                      at.hour * 3600 + at.minute * 60 + at.second;
    s.localBaseSeconds = seconds - NowLocked(s) / 1000;
}

platform::LocalTime ClockLocalTime() {
    Schedule& s = S();
    int64_t seconds;
    {
        std::lock_guard<std::mutex> hold(s.lock);
        if (s.localBaseSeconds == 0)  // a Monday morning unless a test says otherwise
            s.localBaseSeconds = DaysFromCivil(2026, 1, 5) * 86400 + 10 * 3600;
        seconds = s.localBaseSeconds + NowLocked(s) / 1000;
    }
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
    const int64_t deadline = s.now + (timeoutMs < 0 ? 0 : timeoutMs);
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
            t->wake = s.now;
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
            if (!s.running) s.running = starter;
            task->state = Task::State::Ready;
            task->wake = s.now;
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
