// Local and monotonic time, sleeping, threads and manual-reset events.
#include <windows.h>

#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/per_thread.h"
#include "platform/platform.h"

namespace platform {

LocalTime LocalNow() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    LocalTime out;
    out.year = now.wYear;
    out.month = now.wMonth;
    out.day = now.wDay;
    out.weekday = now.wDayOfWeek;
    out.hour = now.wHour;
    out.minute = now.wMinute;
    out.second = now.wSecond;
    return out;
}

int64_t MonotonicMs() { return int64_t(GetTickCount64()); }

void SleepMs(int ms) { Sleep(DWORD(ms > 0 ? ms : 0)); }

// The thread's end is recorded in a flag the body shares, so that it outlives a ThreadState
// dropped while the thread still runs.
struct ThreadState {
    std::thread thread;
    std::mutex joining;  // copies of a Thread may wait for it from several threads at once
    std::shared_ptr<std::atomic<bool>> finished = std::make_shared<std::atomic<bool>>(false);

    ~ThreadState() {
        // Nobody waited for it: the thread runs on by itself.
        if (thread.joinable()) thread.detach();
    }
};

Thread StartThread(std::function<void()> body) {
    auto state = std::make_shared<ThreadState>();
    try {
        state->thread = std::thread([body = std::move(body), finished = state->finished] {
            struct MarkFinished {
                std::atomic<bool>& flag;
                ~MarkFinished() { flag = true; }
            } mark{*finished};
            RunThreadBody(body);
        });
    } catch (const std::system_error&) {
        return Thread();  // no thread could be made: the caller sees a Thread that is not joinable
    }
    return Thread(std::move(state));
}

void Thread::Join() {
    if (!state_) return;
    std::lock_guard<std::mutex> hold(state_->joining);
    if (!state_->thread.joinable()) return;
    if (state_->thread.get_id() == std::this_thread::get_id()) return;  // a thread cannot wait for itself
    state_->thread.join();
}

// A Thread that never started has not finished anything, as on the simulated desktop.
bool Thread::Finished() const { return state_ && *state_->finished; }

uint64_t CurrentThreadId() { return GetCurrentThreadId(); }

struct EventState {
    HANDLE handle = nullptr;
};

Event::Event() : state_(new EventState) { state_->handle = CreateEventW(nullptr, TRUE, FALSE, nullptr); }

Event::~Event() {
    if (state_->handle) CloseHandle(state_->handle);
    delete state_;
}

void Event::Set() { SetEvent(state_->handle); }

void Event::Reset() { ResetEvent(state_->handle); }

bool Event::IsSet() const { return WaitForSingleObject(state_->handle, 0) == WAIT_OBJECT_0; }

void Event::Wait() { WaitForSingleObject(state_->handle, INFINITE); }

bool Event::WaitFor(int ms) {
    return WaitForSingleObject(state_->handle, DWORD(ms > 0 ? ms : 0)) == WAIT_OBJECT_0;
}

}  // namespace platform
