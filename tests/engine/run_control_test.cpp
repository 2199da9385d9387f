#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "engine/capture.h"
#include "engine/run_control.h"
#include "platform/platform.h"
#include "platform/sim/virtual_clock.h"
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

// The clock of a routine's bound on time without progress leaves out the time the thread stood
// held by a pause; outside run threads it is the monotonic clock.
TEST(RunControl, ActiveClockLeavesOutTheTimeHeldByAPause) {
    OneWindowDesktop d;
    std::atomic<int64_t> active{-1}, wall{-1};
    RunThread run = StartRunThread([&] {
        const int64_t activeStart = ActiveMs(), wallStart = platform::MonotonicMs();
        for (int k = 0; k < 20; ++k) Delay(100);
        active = ActiveMs() - activeStart;
        wall = platform::MonotonicMs() - wallStart;
    });
    platform::SleepMs(1050);
    PauseRunThread(run);
    platform::SleepMs(60'000);
    ResumeRunThread(run);
    WaitForRunThread(run);
    EXPECT_GE(wall, 61'000);
    EXPECT_GE(active, 2000);
    EXPECT_LE(active, 2100);
    EXPECT_EQ(ActiveMs(), platform::MonotonicMs());
}

// A pause that comes between the two halves of posted input (a click's down and up) takes effect
// at the first wait after it: the thread reports itself parked only there, and nothing of it
// moves until it is resumed.
TEST(RunControl, PausedThreadParksAfterItsPostedInput) {
    OneWindowDesktop d;
    std::atomic<int> halves{0};
    RunThread run = StartRunThread([&] {
        for (;;) {
            {
                InputUnderWay click;
                halves += 1;
                Delay(200);
                halves += 1;
                Delay(200);
            }
            Delay(50);
        }
    });
    const int64_t start = platform::MonotonicMs();
    platform::SleepMs(100);
    PauseRunThread(run);
    EXPECT_FALSE(IsRunThreadParked(run));
    WaitUntilParked(run);
    // Threads that wake together run side by side in concurrent mode: the look at 400 may come
    // just before the thread parks, and the next look sees it.
    EXPECT_GE(platform::MonotonicMs() - start, 400) << "parked once the click was over";
    EXPECT_LE(platform::MonotonicMs() - start, sim::IsConcurrent() ? 410 : 400) << "seen parked at once";
    EXPECT_TRUE(IsRunThreadParked(run));
    EXPECT_EQ(halves, 2);
    platform::SleepMs(10'000);
    EXPECT_EQ(halves, 2);
    EXPECT_TRUE(IsRunThreadParked(run));
    ResumeRunThread(run);
    platform::SleepMs(500);
    EXPECT_GE(halves, 3);
    EXPECT_FALSE(IsRunThreadParked(run) && IsRunThreadPaused(run));
    StopRunThread(run);
    WaitForRunThread(run);
}

// A paused thread that is already waiting counts as parked at once; one that ends instead of
// parking, or is resumed meanwhile, ends the wait for it too.
TEST(RunControl, WaitUntilParkedEndsForAWaitingEndedOrResumedThread) {
    OneWindowDesktop d;
    RunThread waiting = StartRunThread([] { Delay(60'000); });
    platform::SleepMs(10);
    PauseRunThread(waiting);
    const int64_t before = platform::MonotonicMs();
    WaitUntilParked(waiting);
    EXPECT_EQ(platform::MonotonicMs(), before);
    StopRunThread(waiting);
    WaitForRunThread(waiting);

    std::atomic<bool> go{false};
    RunThread ending = StartRunThread([&] {
        while (!go) platform::SleepMs(5);  // a wait of its own, outside Delay
    });
    PauseRunThread(ending);
    platform::SleepMs(20);
    go = true;
    WaitUntilParked(ending);
    EXPECT_FALSE(IsRunThreadRunning(ending));

    RunThread resumed = StartRunThread([&] {
        for (;;) {
            InputUnderWay holding;  // never parks
            Delay(100);
        }
    });
    PauseRunThread(resumed);
    RunThread resumer = StartRunThread([&] {
        Delay(300);
        ResumeRunThread(resumed);
    });
    WaitUntilParked(resumed);
    EXPECT_FALSE(IsRunThreadParked(resumed));
    for (RunThread* r : {&resumed, &resumer}) {
        StopRunThread(*r);
        WaitForRunThread(*r);
    }
}

// Closing the program stops whatever runs: the run's threads, whoever started them, and a
// routine that a button runs on the calling (UI) thread, each at its next Delay.
TEST(RunControl, StopEveryRunThreadEndsThreadsAndStoppableActionsAlike) {
    OneWindowDesktop d;
    CountingThread first, second;
    std::atomic<bool> actionEnded{false}, actionRanOn{false}, exitRan{false};
    platform::Thread ui = platform::StartThread([&] {
        RunStoppableHere([&] {
            AtRunThreadExit([&] { exitRan = true; });
            Delay(3'600'000);
            actionRanOn = true;
        });
        actionEnded = true;
    });
    platform::SleepMs(500);
    EXPECT_FALSE(actionEnded);
    const int64_t stoppedAt = platform::MonotonicMs();
    EXPECT_TRUE(StopEveryRunThread(3000));
    EXPECT_LT(platform::MonotonicMs() - stoppedAt, 100);
    EXPECT_FALSE(IsRunThreadRunning(first.run));
    EXPECT_FALSE(IsRunThreadRunning(second.run));
    ui.Join();
    EXPECT_TRUE(actionEnded);
    EXPECT_FALSE(actionRanOn);
    EXPECT_TRUE(exitRan);
    EXPECT_EQ(CurrentRunThreadControl(), nullptr);
}
