#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "engine/capture.h"
#include "engine/run_control.h"
#include "platform/platform.h"
#include "support/sim_fixture.h"

using testing_support::OneWindowDesktop;

namespace {

// A run thread that counts its passes through a loop of Delay(100) until stopped.
struct CountingThread {
    std::atomic<int> passes{0};
    RunThread run;

    CountingThread() {
        run = StartRunThread([this] {
            for (;;) {
                Delay(100);
                passes += 1;
            }
        });
    }
    ~CountingThread() {
        StopRunThread(run);
        WaitForRunThread(run);
    }
};

}  // namespace

TEST(RunControl, PausedThreadMakesNoProgressUntilResumed) {
    OneWindowDesktop d;
    CountingThread counter;
    platform::SleepMs(1050);
    EXPECT_EQ(counter.passes, 10);

    PauseRunThread(counter.run);
    platform::SleepMs(150);  // it finishes the Delay it is in, then holds in the next one
    const int atPause = counter.passes;
    platform::SleepMs(60'000);
    EXPECT_EQ(counter.passes, atPause);
    EXPECT_TRUE(IsRunThreadPaused(counter.run));
    EXPECT_TRUE(IsRunThreadRunning(counter.run));

    ResumeRunThread(counter.run);
    platform::SleepMs(1000);
    EXPECT_GE(counter.passes, atPause + 9);
}

TEST(RunControl, PausesNestAndEachNeedsItsResume) {
    OneWindowDesktop d;
    CountingThread counter;
    PauseRunThread(counter.run);  // e.g. the timed-events watcher
    PauseRunThread(counter.run);  // and the background toggle around a browser move
    platform::SleepMs(150);
    const int atPause = counter.passes;

    ResumeRunThread(counter.run);
    platform::SleepMs(2000);
    EXPECT_EQ(counter.passes, atPause) << "one pause is still in force";

    ResumeRunThread(counter.run);
    ResumeRunThread(counter.run);  // one resume too many changes nothing
    platform::SleepMs(1000);
    EXPECT_GE(counter.passes, atPause + 9);
    EXPECT_FALSE(IsRunThreadPaused(counter.run));
}

TEST(RunControl, StopEndsALongDelayAtOnceAndNoRoutineCatchSwallowsIt) {
    OneWindowDesktop d;
    std::atomic<bool> ranOn{false}, swallowed{false};
    RunThread run = StartRunThread([&] {
        try {
            Delay(3'600'000);
        } catch (const std::exception&) {
            swallowed = true;
        }
        ranOn = true;
    });
    platform::SleepMs(500);
    const int64_t stoppedAt = platform::MonotonicMs();
    StopRunThread(run);
    WaitForRunThread(run);
    EXPECT_LT(platform::MonotonicMs() - stoppedAt, 10);
    EXPECT_FALSE(ranOn);
    EXPECT_FALSE(swallowed);
    EXPECT_FALSE(IsRunThreadRunning(run));
}

TEST(RunControl, StopOfAPausedThreadUnwindsIt) {
    OneWindowDesktop d;
    CountingThread counter;
    PauseRunThread(counter.run);
    platform::SleepMs(500);
    StopRunThread(counter.run);
    WaitForRunThread(counter.run);
    EXPECT_FALSE(IsRunThreadRunning(counter.run));
}

TEST(RunControl, ResumeDuringADelayDoesNotShortenIt) {
    OneWindowDesktop d;
    std::atomic<int64_t> endedAt{-1};
    RunThread run = StartRunThread([&] {
        Delay(1000);
        endedAt = platform::MonotonicMs();
    });
    const int64_t start = platform::MonotonicMs();
    platform::SleepMs(100);
    PauseRunThread(run);
    platform::SleepMs(100);
    ResumeRunThread(run);
    WaitForRunThread(run);
    EXPECT_EQ(endedAt - start, 1000);
}

TEST(RunControl, DelayOutsideARunThreadIsAPlainWait) {
    OneWindowDesktop d;
    const int64_t start = platform::MonotonicMs();
    Delay(250);
    EXPECT_EQ(platform::MonotonicMs() - start, 250);
    EXPECT_NO_THROW(CheckRunState());
}

// The fault that made threads cooperative: a thread killed while the game window renders itself
// into memory held the capture lock for ever, and every later capture hung.
TEST(RunControl, ThreadStoppedInsideACaptureReleasesTheCaptureLock) {
    OneWindowDesktop d(200, 120);
    std::atomic<bool> insideCapture{false};
    d.Paint([&](PixelImage& client) {
        client.at(0, 0) = 0x00F80000;
        if (CurrentRunThreadControl()) {  // only the run thread meets a slow redraw
            insideCapture = true;
            Delay(5000);
        }
    });

    RunThread run = StartRunThread([&] {
        for (;;) {
            Rect area;
            PixelImage image;
            CaptureImage(d.window, area, image);
        }
    });
    platform::SleepMs(100);
    ASSERT_TRUE(insideCapture);
    ASSERT_FALSE(CaptureLock().try_lock()) << "the run thread should be holding the lock";

    StopRunThread(run);
    WaitForRunThread(run);
    ASSERT_TRUE(CaptureLock().try_lock());
    CaptureLock().unlock();

    Rect area;
    PixelImage image;
    ASSERT_TRUE(CaptureImage(d.window, area, image));
    EXPECT_EQ(image.at(0, 0), 0x00F80000u);
}
