// Threads: the body runs on its own thread, Join waits for its end, a dropped thread runs on.
#include <windows.h>

#include <atomic>
#include <memory>
#include <vector>

#include "platform/per_thread.h"
#include "platform/platform.h"
#include "support/check.h"
#include "threads/checks.h"

namespace threadstest {

namespace {

// A per-thread object that sees at its end whether its storage is still its own: the runtime's
// own thread_local objects with destructors find theirs freed and reused by then.
std::atomic<int> probesEnded{0};
std::atomic<int> probesBroken{0};
constexpr uint64_t ProbeMark = 0x5155494C4C455421;
struct Probe {
    uint64_t mark = ProbeMark;
    std::vector<int> cells = std::vector<int>(4096, 1);
    ~Probe() {
        probesBroken += mark != ProbeMark || cells.size() != 4096 || cells[4095] != 1;
        ++probesEnded;
    }
};

// Per-thread objects are deleted whole when their threads end, while other threads keep the heap
// busy; the thread's end runs before Join returns.
void CheckPerThreadObjects() {
    constexpr int Rounds = 20, Threads = 4;
    for (int round = 0; round < Rounds; ++round) {
        std::vector<platform::Thread> threads;
        for (int i = 0; i < Threads; ++i)
            threads.push_back(platform::StartThread([] {
                platform::PerThread<Probe>();
                for (int n = 0; n < 200; ++n) delete[] new char[64 + n % 512];
            }));
        for (platform::Thread& thread : threads) thread.Join();
    }
    CHECK(probesEnded == Rounds * Threads);
    CHECK(probesBroken == 0);
}

}  // namespace

void CheckThreads() {
    platform::Thread none;
    CHECK(!none.joinable() && !none.Finished());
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

    // Copies of a Thread share one thread: any of them sees its end, and they may wait for it
    // from several threads at once.
    platform::Event finish;
    platform::Thread first = platform::StartThread([&finish] { finish.Wait(); });
    platform::Thread copy = first;
    std::atomic<int> joined{0};
    std::vector<platform::Thread> joiners;
    for (int i = 0; i < 3; ++i)
        joiners.push_back(platform::StartThread([copy, &joined]() mutable {
            copy.Join();
            ++joined;
        }));
    platform::SleepMs(50);
    CHECK(joined == 0 && !first.Finished());
    finish.Set();
    for (platform::Thread& joiner : joiners) joiner.Join();
    first.Join();
    CHECK(joined == 3 && first.Finished() && copy.Finished());

    // Giving way leaves the caller's priority as it was.
    const int priority = GetThreadPriority(GetCurrentThread());
    platform::YieldToOtherThreads();
    CHECK(GetThreadPriority(GetCurrentThread()) == priority);

    CheckPerThreadObjects();
}

}  // namespace threadstest
