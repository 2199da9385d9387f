// Threads a part of the program starts and leaves running on their own, kept together so that
// closing the program can end them and wait for them, for a bounded time.
#pragma once

#include <mutex>
#include <vector>

#include "platform/platform.h"

namespace platform {

struct ThreadSet {
    std::mutex lock;
    std::vector<Thread> threads;  // those that have ended are dropped as others come and go
    Event ending;                 // set while the set is being ended: threads that run until told watch it
};

// Adds the started thread to the set and gives it back; a thread that is not joinable (it could
// not be made) is only given back.
Thread AddToThreadSet(ThreadSet& set, Thread thread);

// Sets `ending` and waits up to waitMs for every thread of the set to end, handling the calling
// thread's window messages meanwhile: a thread on its way out may need the caller's windows. True
// when all have ended; `ending` is then cleared, so threads added afterwards run as usual. When
// the time runs out, `ending` stays set for the threads still on their way out.
bool EndThreadSet(ThreadSet& set, int waitMs);

}  // namespace platform
