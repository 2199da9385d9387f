#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/thread_set.h"

// Threads that watch `ending` are told to end, and ending waits for each of them.
TEST(ThreadSet, EndingTellsTheThreadsAndWaitsForThem) {
    platform::ThreadSet set;
    bool ended[2] = {false, false};
    for (bool& flag : ended) {
        platform::AddToThreadSet(set, platform::StartThread([&set, &flag] {
            set.ending.Wait();
            platform::SleepMs(50);  // on its way out for a while
            flag = true;
        }));
    }
    platform::AddToThreadSet(set, platform::Thread());  // one that could not be made is not waited for
    EXPECT_TRUE(platform::EndThreadSet(set, 1000));
    EXPECT_TRUE(ended[0]);
    EXPECT_TRUE(ended[1]);
    EXPECT_FALSE(set.ending.IsSet());  // threads added now run as usual
}

// A thread that does not end in time is left running with the end still set; it is waited for
// again once it has ended.
TEST(ThreadSet, TheWaitIsBoundedAndTheEndStaysSetForAThreadStillRunning) {
    platform::ThreadSet set;
    platform::Event release;
    platform::Thread slow = platform::AddToThreadSet(set, platform::StartThread([&release] { release.Wait(); }));
    const int64_t start = platform::MonotonicMs();
    EXPECT_FALSE(platform::EndThreadSet(set, 300));
    const int64_t waited = platform::MonotonicMs() - start;
    EXPECT_GE(waited, 300);
    EXPECT_LT(waited, 350);
    EXPECT_TRUE(set.ending.IsSet());
    EXPECT_FALSE(slow.Finished());

    release.Set();
    EXPECT_TRUE(platform::EndThreadSet(set, 300));
    EXPECT_TRUE(slow.Finished());
    EXPECT_FALSE(set.ending.IsSet());
}
