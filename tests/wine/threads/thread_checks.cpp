// Threads: the body runs on its own thread, Join waits for its end, a dropped thread runs on.
#include <windows.h>

#include <atomic>
#include <memory>

#include "platform/platform.h"
#include "support/check.h"
#include "threads/checks.h"

namespace threadstest {

void CheckThreads() {
    platform::Thread none;
    CHECK(!none.joinable() && none.Finished());
    none.Join();  // nothing to wait for

    platform::Event release;
    std::atomic<uint64_t> bodyThread{0};
    std::atomic<int> result{0};
    platform::Thread thread = platform::StartThread([&] {
        bodyThread = platform::CurrentThreadId();
        release.Wait();
        result = 42;
    });
    CHECK(thread.joinable());
    platform::SleepMs(50);
    CHECK(!thread.Finished());
    CHECK(bodyThread != 0 && bodyThread != platform::CurrentThreadId());
    release.Set();
    thread.Join();
    CHECK(thread.Finished());
    CHECK(result == 42);
    thread.Join();  // a second wait returns at once

    // A thread nobody waits for runs on after its Thread is gone.
    auto done = std::make_shared<platform::Event>();
    auto go = std::make_shared<platform::Event>();
    {
        platform::Thread dropped = platform::StartThread([done, go] {
            go->Wait();
            done->Set();
        });
    }
    go->Set();
    CHECK(done->WaitFor(5000));

    // Copies of a Thread share one thread: any of them sees its end.
    platform::Thread first = platform::StartThread([] { platform::SleepMs(20); });
    platform::Thread copy = first;
    copy.Join();
    CHECK(first.Finished() && copy.Finished());

    // Giving way leaves the caller's priority as it was.
    const int priority = GetThreadPriority(GetCurrentThread());
    platform::YieldToOtherThreads();
    CHECK(GetThreadPriority(GetCurrentThread()) == priority);
}

}  // namespace threadstest
