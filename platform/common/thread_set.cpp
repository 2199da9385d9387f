// A set of started threads, ended together with a bounded wait.
#include "platform/thread_set.h"

#include <algorithm>

namespace platform {

namespace {

constexpr int EndPollMs = 10;

void DropEnded(ThreadSet& set) {
    std::erase_if(set.threads, [](const Thread& t) { return t.Finished(); });
}

}  // namespace

Thread AddToThreadSet(ThreadSet& set, Thread thread) {
    if (!thread.joinable()) return thread;
    std::lock_guard<std::mutex> hold(set.lock);
    DropEnded(set);
    set.threads.push_back(thread);
    return thread;
}

bool EndThreadSet(ThreadSet& set, int waitMs) {
    const int64_t deadline = MonotonicMs() + std::max(waitMs, 0);
    set.ending.Set();
    for (;;) {
        {
            std::lock_guard<std::mutex> hold(set.lock);
            DropEnded(set);
            // Cleared only once all have ended, and under the lock: a thread still on its way out
            // must see the end, one added just after must not.
            if (set.threads.empty()) {
                set.ending.Reset();
                return true;
            }
        }
        if (MonotonicMs() >= deadline) return false;
        SleepHandlingMessages(EndPollMs);
    }
}

}  // namespace platform
