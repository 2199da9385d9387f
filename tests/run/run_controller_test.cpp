/*
 * Tests the start button and the controller helpers on the fixture's panel. Each test here runs
 * with only the loop box and the daily treasure box ticked, so a started dispatcher keeps calling
 * Routines().dailyTreasure. Tests swap that entry to watch what a run can see. The cases cover
 * what a start sets, a quick second click, a stop inside a routine, the font check's two dialogs,
 * ConfirmBox's return value and a run that starts before the templates are built.
 */
#include <gtest/gtest.h>

#include "engine/capture.h"
#include "engine/pictures.h"
#include "gamewindow/settings_globals.h"
#include "run/run_controller.h"
#include "run_fixture.h"

using testing_support::PanelFixture;

namespace {

// With the loop box ticked, the dispatcher repeats its pass until stopped, so every start below
// needs the next click or TearDown's StopRunThreads to end it.
struct RunController : PanelFixture {
    void SetUp() override {
        PanelFixture::SetUp();
        TickOnly({"选择框_循环执行", "选择框_每日珍品"});
    }
};

}  // namespace

TEST_F(RunController, StartShowsTheStatusTabAndAStopCaption) {
    AppendLog("old line");
    SetControlSelection("高级选项架1", 1);
    InDungeonFlag = 1;
    StartButtonClick();
    EXPECT_EQ(ControlText("按钮_开始挂机"), "停止挂机");
    // The selection moves from 1 to 4, the status tab, whatever was selected before.
    EXPECT_EQ(ControlSelection("高级选项架1"), 4);
    EXPECT_EQ(InDungeonFlag, 0);
    // Log lines written before the start must all be gone from the activity log.
    for (const std::string& line : ActivityLogLines()) EXPECT_EQ(line.find("old line"), std::string::npos);
    platform::SleepMs(500);
    // After 500 ms the dispatcher is still looping, and the 100 ms recording routine has had time
    // to log at least one call.
    EXPECT_TRUE(IsRunThreadRunning(DispatcherThread.get()));
    EXPECT_FALSE(record.Get().empty());
}

TEST_F(RunController, SecondQuickClickStopsTheRunJustStarted) {
    // A minute-long routine, so a stop that waited for the routine to finish would take far longer
    // than the 1000 ms allowed below.
    routineMs = 60000;
    StartButtonClick();
    StartButtonClick();
    EXPECT_EQ(ControlText("按钮_开始挂机"), "开始挂机") << "the button is ready again at once";
    RunThread dispatcher = DispatcherThread.get();
    const int64_t before = platform::MonotonicMs();
    WaitForRunThread(dispatcher);
    EXPECT_LT(platform::MonotonicMs() - before, 1000) << "stopped at its wait, not after the minute-long routine";
    // The stop may land before or just after the first call is entered, so zero or one recorded
    // call are both accepted.
    EXPECT_LE(record.Get().size(), 1u);
}

TEST_F(RunController, StoppedInsideARoutineLeavesNoLockHeld) {
    // A routine stopped while it holds the capture lock: the lock goes with the unwinding.
    Routines().dailyTreasure = [] {
        // The lock is taken and then held through a 60 s delay, so it can only be let go by the
        // stop unwinding the routine.
        std::lock_guard<std::mutex> hold(CaptureLock());
        Delay(60000);
    };
    StartButtonClick();
    platform::SleepMs(100);
    // This second click, 100 ms after the start, stops the run while the routine is still in its
    // delay.
    StartButtonClick();

    sim::WindowSpec shape;
    shape.className = "Game";
    shape.rect = {0, 0, 60, 40};
    // A 60 by 40 window of class "Game" for the next run to capture from.
    const platform::WindowHandle window = desktop.AddWindow(shape);
    std::atomic<bool> captured{false};
    Routines().dailyTreasure = [&] {
        Rect area;
        PixelImage image;
        // The result is stored in an atomic because the routine runs on the dispatcher thread
        // while the test thread reads it.
        captured = CaptureImage(window, area, image);
        Delay(100);
    };
    StartButtonClick();
    platform::SleepMs(200);
    // A capture within 200 ms of the new start is the sign that no lock was left held by the
    // stopped routine.
    EXPECT_TRUE(captured);
}

// Each case queues the answers to the dialogs and states how many boxes appear, how many files are
// set for deletion and how many restarts follow. No case may leave a run going or the caption
// changed.
TEST_F(RunController, FontCheckAsksTwiceSchedulesDeletionsAndStartsNothing) {
    struct Case {
        const char* what;
        std::vector<int> answers;
        size_t deletions;
        int restarts;
        size_t boxes;
    };
    const Case cases[] = {
        {"OK then Cancel", {platform::MessageResultOk, platform::MessageResultCancel}, 2, 0, 2},
        {"OK then OK", {platform::MessageResultOk, platform::MessageResultOk}, 2, 1, 2},
        {"Cancel", {platform::MessageResultCancel}, 0, 0, 1},
    };
    for (const Case& c : cases) {
        sim::ResetDialogs();
        // Two of the three fonts carry the msyh name in either case, and those two are the ones
        // that must be set for deletion; arial.ttf must never be.
        sim::SetFontFiles({"msyh.ttf", "arial.ttf", "MSYHBD.TTF"});
        for (int answer : c.answers) sim::QueueMessageBoxAnswer(answer);
        StartButtonClick();
        const sim::DialogRecords seen = sim::Dialogs();
        ASSERT_EQ(seen.messageBoxes.size(), c.boxes) << c.what;
        EXPECT_EQ(seen.messageBoxes[0].text,
                  "您的系统中存在雅黑字体会无法使用辅助 点确定将重启删除雅黑字体 或手动删除msyh*.ttf重启");
        EXPECT_EQ(seen.messageBoxes[0].buttons, platform::MessageButtons::OkCancel);
        if (c.boxes == 2) {
            EXPECT_EQ(seen.messageBoxes[1].text, "提示 点确定将马上重启");
        }
        EXPECT_EQ(seen.scheduledDeletions.size(), c.deletions) << c.what;
        for (const std::string& path : seen.scheduledDeletions) EXPECT_EQ(path.find("arial"), std::string::npos);
        // A restart follows only when both boxes are answered OK; Cancel at either box ends it.
        EXPECT_EQ(seen.restarts, c.restarts) << c.what;
        EXPECT_EQ(ControlText("按钮_开始挂机"), "开始挂机") << c.what;
        EXPECT_FALSE(IsRunThreadRunning(DispatcherThread.get())) << c.what;
    }
}

// OK gives 0 and Cancel gives 1. The second call also passes a caption, owner 7 and a 3000 ms
// timeout, which must reach the box unchanged.
TEST_F(RunController, ConfirmBoxGivesTheButtonNumberFromZero) {
    sim::QueueMessageBoxAnswer(platform::MessageResultOk);
    sim::QueueMessageBoxAnswer(platform::MessageResultCancel);
    EXPECT_EQ(ConfirmBox("a", platform::MessageButtons::OkCancel), 0);
    EXPECT_EQ(ConfirmBox("b", platform::MessageButtons::OkCancel, "标题", 7, 3000), 1);
    const sim::DialogRecords seen = sim::Dialogs();
    ASSERT_EQ(seen.messageBoxes.size(), 2u);
    // With no caption given, the box uses ConfirmBoxCaption.
    EXPECT_EQ(seen.messageBoxes[0].caption, ConfirmBoxCaption);
    EXPECT_EQ(seen.messageBoxes[1].caption, "标题");
    EXPECT_EQ(seen.messageBoxes[1].owner, 7u);
    EXPECT_EQ(seen.messageBoxes[1].timeoutMs, 3000);
}

// The templates are built by a worker of the window's creation that nothing else waits for: a run
// started at once must wait for them rather than read them half-written. Meaningful in a process
// where nothing has built them yet (ctest runs it so, on its own).
TEST_F(RunController, RunThreadsStartOnlyOnceTheTemplatesAreBuilt) {
    // Once anything in this process has built the templates, the wait can no longer be seen, so
    // the test skips.
    if (TemplatesReady()) GTEST_SKIP() << "an earlier test of this process built the templates";
    std::atomic<int> readyAtStart{-1};
    Routines().dailyTreasure = [&] {
        // The value is 1 only if, at the moment the routine runs, the templates are ready and
        // FillIcon is already valid; -1 would mean the routine never ran.
        readyAtStart = TemplatesReady() && FillIcon.valid() ? 1 : 0;
        Delay(100);
    };
    StartButtonClick();
    platform::SleepMs(500);
    EXPECT_EQ(readyAtStart, 1);
}
