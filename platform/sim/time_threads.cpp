// Time, threads and events of the simulated desktop, all on the virtual clock.
#include <atomic>
#include <cstdio>
#include <exception>
#include <thread>

#include "platform/per_thread.h"
#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/virtual_clock.h"

namespace platform {

// Each event owns its own wait list, so Set or Reset wakes only the tasks waiting on this event
// and no others.
struct EventState {
    sim::WaitList* waiters = sim::NewWaitList();
    bool set = false;  // read and written under the clock's lock
    ~EventState() { sim::DeleteWaitList(waiters); }
};

struct ThreadState {
    std::thread* thread = nullptr;
    Event finished;
    std::atomic<bool> joined{false};
    // A std::thread that is still joinable when destroyed ends the process, so a thread nobody
    // joined is detached before it is deleted.
    ~ThreadState() {
        if (thread && thread->joinable()) thread->detach();
        delete thread;
    }
};

LocalTime LocalNow() { return sim::ClockLocalTime(); }
int64_t MonotonicMs() { return sim::ClockNowMs(); }
void SleepMs(int ms) { sim::ClockSleep(ms); }

// Hashes the standard thread id, so the value is stable for the thread's life but is not a number
// the operating system assigns.
uint64_t CurrentThreadId() { return std::hash<std::thread::id>()(std::this_thread::get_id()); }

Event::Event() : state_(new EventState) {}
Event::~Event() { delete state_; }

// The flag is changed inside NotifyWaiters, under the clock's lock, so a waiter can never test it
// between the change and its wake-up.
void Event::Set() {
    sim::NotifyWaiters(state_->waiters, [this] { state_->set = true; });
}

// Reset goes through NotifyWaiters too, only to change the flag under the clock's lock; woken
// waiters see it clear and wait again.
void Event::Reset() {
    sim::NotifyWaiters(state_->waiters, [this] { state_->set = false; });
}

bool Event::IsSet() const {
    bool set = false;
    // The predicate always holds and the time-out is 0, so this never blocks; it only reads the
    // flag under the clock's lock.
    sim::WaitOn(state_->waiters, [&] { return set = state_->set, true; }, 0);
    return set;
}

void Event::Wait() { sim::WaitOn(state_->waiters, [this] { return state_->set; }, -1); }

// A negative time-out is turned into 0, which checks once and never blocks; only Wait waits
// without limit.
bool Event::WaitFor(int ms) { return sim::WaitOn(state_->waiters, [this] { return state_->set; }, ms < 0 ? 0 : ms); }

Thread StartThread(std::function<void()> body) {
    // A pending start failure gives an empty Thread, whose Join returns at once and whose Finished
    // is false.
    if (sim::CurrentDesktop().TakeThreadStartFailure()) return Thread();
    auto state = std::make_shared<ThreadState>();
    // The thread keeps its own state alive until it has said it is finished.
    state->thread = sim::StartScheduledThread(
        [body = std::move(body)] {
            // An exception is printed and ends here, so the exit step that sets `finished` still
            // runs and a joiner is not left waiting forever.
            try {
                RunThreadBody(body);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "thread ended by an exception: %s\n", e.what());
            } catch (...) {
                std::fprintf(stderr, "thread ended by an exception\n");
            }
        },
        [state] { state->finished.Set(); });
    return Thread(state);
}

void Thread::Join() {
    if (!state_) return;
    state_->finished.Wait();
    // The exchange lets only the first caller join the std::thread; any later joiner returns once
    // `finished` is set.
    if (!state_->joined.exchange(true) && state_->thread->joinable()) state_->thread->join();
}

bool Thread::Finished() const { return state_ && state_->finished.IsSet(); }

}  // namespace platform
