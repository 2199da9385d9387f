#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/per_thread.h"
#include "platform/platform.h"

namespace {

std::vector<std::string> deleted;  // written only by the one thread under test at a time

struct Counter {
    int value = 0;
    ~Counter() { deleted.push_back("counter " + std::to_string(value)); }
};
struct Buffer {
    std::vector<int> cells = std::vector<int>(1000, 7);
    ~Buffer() { deleted.push_back("buffer"); }
};
// Made only by another per-thread object's end.
struct MadeLate {
    ~MadeLate() { deleted.push_back("made late"); }
};
struct MakesAnotherAtItsEnd {
    ~MakesAnotherAtItsEnd() {
        platform::PerThread<MadeLate>();
        deleted.push_back("maker");
    }
};

}  // namespace

// Each thread has its own objects; they are deleted when its body ends, the last made first,
// also when the body ends by an exception.
TEST(PerThread, EachThreadOwnsItsObjectsUntilItsBodyEnds) {
    deleted.clear();
    for (int run = 1; run <= 2; ++run) {
        platform::Thread thread = platform::StartThread([run] {
            EXPECT_EQ(platform::PerThread<Counter>().value, 0);  // not the last thread's
            platform::PerThread<Counter>().value = run;
            platform::PerThread<Buffer>().cells[999] = run;
            EXPECT_EQ(platform::PerThread<Counter>().value, run);  // the same object on each use
            if (run == 2) throw std::runtime_error("the body fails");
        });
        thread.Join();
    }
    EXPECT_EQ(deleted, (std::vector<std::string>{"buffer", "counter 1", "buffer", "counter 2"}));
}

// An object's end that uses another per-thread object still gets that one deleted.
TEST(PerThread, AnObjectMadeByAnotherOnesEndIsDeletedToo) {
    deleted.clear();
    platform::StartThread([] { platform::PerThread<MakesAnotherAtItsEnd>(); }).Join();
    EXPECT_EQ(deleted, (std::vector<std::string>{"maker", "made late"}));
}

// The calling thread was not started by StartThread: its objects live as long as the program.
TEST(PerThread, AThreadNotStartedHereKeepsItsObjects) {
    deleted.clear();
    platform::PerThread<Counter>().value = 5;
    platform::StartThread([] {}).Join();
    EXPECT_TRUE(deleted.empty());
    EXPECT_EQ(platform::PerThread<Counter>().value, 5);
}
