/*
 * Checks what follows the end of a hang-up run: the end action chosen by radio button, a countdown
 * before a sleep or shutdown that can be cancelled, and a summary line in the activity log. Per
 * the cases table, the four radio choices lead to nothing, one browser close, one sleep or one
 * shutdown. The DayEnd fixture leaves only one routine ticked so a run ends by itself, adds a
 * simulated browser window, and counts countdown display changes through a callback. Time moves
 * through TickFor, one ScheduleTick per simulated second, so countdown lengths are counted in
 * ticks.
 */
#include <gtest/gtest.h>

#include "app/core/day_end.h"
#include "app/core/schedule.h"
#include "engine/run_tally.h"
#include "gamewindow/window_globals.h"
#include "platform/sim/dialogs.h"
#include "platform/sim/sim_desktop.h"
#include "run/run_controller.h"
#include "run/run_fixture.h"

using testing_support::PanelFixture;

namespace {

// Message id that BrowserCloses looks for in the browser's posted messages; the close-browser
// action is expected to post it exactly once.
constexpr uint32_t WindowCloseMessage = 0x0010;

// countdownShown and countdownTakenAway count the display callback's calls with true and false, so
// tests can see the countdown window appear and go.
struct DayEnd : PanelFixture {
    platform::WindowHandle browser = 0;
    int countdownShown = 0;
    int countdownTakenAway = 0;

    void SetUp() override {
        PanelFixture::SetUp();
        TickOnly({"选择框_每日珍品"});  // the loop box cleared: the run ends by itself
        // Each run's routine lasts five seconds, which the first TickFor(10) in a test outlasts.
        routineMs = 5000;
        sim::WindowSpec shape;
        shape.className = "Chrome_WidgetWin_1";
        shape.title = "Velmora - Tarnu游戏浏览器";
        shape.rect = {0, 0, 1000, 700};
        browser = desktop.AddWindow(shape);
        // The end action reaches the browser through the BrowserWindow global; TearDown clears it
        // so no later test sees this window's handle.
        BrowserWindow = browser;
        // The lambda captures this, so TearDown must unset it before the fixture is destroyed.
        SetCountdownDisplay([this](bool shown) { (shown ? countdownShown : countdownTakenAway) += 1; });
    }
    void TearDown() override {
        SetCountdownDisplay(nullptr);
        BrowserWindow = 0;
        PanelFixture::TearDown();
    }
    // Each tick also sleeps ScheduleTickMs of real time, so the run's worker threads get to move
    // between ticks.
    static void TickFor(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            ScheduleTick();
            platform::SleepMs(ScheduleTickMs);
        }
    }
    int BrowserCloses() const {
        int closes = 0;
        for (const sim::PostedMessage& m : desktop.Messages(browser)) closes += m.message == WindowCloseMessage;
        return closes;
    }
    // Zero means neither simulated system action ran, whichever one a case chose.
    int SystemCalls() const { return sim::Dialogs().sleeps + sim::Dialogs().shutdowns; }
};

}  // namespace

TEST_F(DayEnd, EachActionFollowsARunThatEndedByItself) {
    struct Case {
        const char* radio;
        int closes, sleeps, shutdowns;
    };
    const Case cases[] = {
        {"单选框_结束后无操作", 0, 0, 0},
        {"单选框_结束后关闭浏览器", 1, 0, 0},
        {"单选框_结束后睡眠", 0, 1, 0},
        {"单选框_结束后关机", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio);
        // The fixture lives across all four cases, so dialogs, browser messages and the shown
        // count are reset for each one.
        sim::ResetDialogs();
        desktop.ClearMessages(browser);
        countdownShown = 0;
        ClickControl(c.radio);
        ClickControl("按钮_开始挂机");
        TickFor(10);  // the run's five-second routine done
        // Only sleep and shutdown get a countdown: the close-browser case (1, 0, 0) gives false
        // and acts without one.
        const bool countdown = c.sleeps + c.shutdowns > 0;
        EXPECT_EQ(CountdownRunning(), countdown);
        EXPECT_EQ(countdownShown, countdown ? 1 : 0);
        // This brings the total ticks to CountdownSeconds; the countdown began only after the
        // five-second run ended, so it cannot have run out yet, and the next ten ticks carry it
        // past its end.
        TickFor(CountdownSeconds - 10);
        EXPECT_EQ(SystemCalls(), 0) << "not before the countdown's end";
        TickFor(10);
        EXPECT_EQ(BrowserCloses(), c.closes);
        EXPECT_EQ(sim::Dialogs().sleeps, c.sleeps);
        EXPECT_EQ(sim::Dialogs().shutdowns, c.shutdowns);
        EXPECT_FALSE(CountdownRunning());
        // Without this the next case's start click would act as a stop, since the button still
        // reads as stop.
        ClickControl("按钮_开始挂机");  // the button still showed the stop caption: back to idle
        TickFor(2);
    }
}

// A run the player stops must be followed by no end action, not even once the countdown's length
// has gone by.
TEST_F(DayEnd, NothingFollowsThePlayersStop) {
    for (const char* radio : {"单选框_结束后关闭浏览器", "单选框_结束后睡眠", "单选框_结束后关机"}) {
        SCOPED_TRACE(radio);
        ClickControl(radio);
        // An hour-long routine means the run cannot end by itself here; the player's stop is its
        // only end.
        routineMs = 60 * 60 * 1000;
        ClickControl("按钮_开始挂机");
        TickFor(5);
        ClickControl("按钮_开始挂机");  // the player stops the run
        // Waiting past the countdown's whole length shows that nothing was merely delayed.
        TickFor(CountdownSeconds + 10);
        EXPECT_FALSE(CountdownRunning());
        EXPECT_EQ(countdownShown, 0);
        EXPECT_EQ(BrowserCloses(), 0);
        EXPECT_EQ(SystemCalls(), 0);
    }
}

TEST_F(DayEnd, TheCountdownsCancelKeepsTheMachineOn) {
    ClickControl("单选框_结束后关机");
    ClickControl("按钮_开始挂机");
    TickFor(10);
    ASSERT_TRUE(CountdownRunning());
    // The countdown text carries the shutdown wording, since the shutdown radio was chosen.
    EXPECT_NE(CountdownText().find("秒后关机"), std::string::npos);
    CancelCountdown();  // the countdown window's "取消"
    // Cancelling takes the countdown display away exactly once through the callback.
    EXPECT_EQ(countdownTakenAway, 1);
    TickFor(CountdownSeconds + 10);
    EXPECT_EQ(SystemCalls(), 0);
    // The cancel itself is written as the last log line.
    const std::vector<std::string> lines = ActivityLogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("已取消挂机结束后的关机"), std::string::npos);
}

TEST_F(DayEnd, ARunsEndSumsUpWhatTheRoutinesDid) {
    // This routine counts the ring tag "珍" three times, one escort and one frozen game, then ends
    // after one second, well within TickFor(5).
    Routines().dailyTreasure = [] {
        for (int i = 0; i < 3; ++i) CountRing("珍");
        CountInRun(Tally::Escort);
        CountInRun(Tally::FrozenGame);
        Delay(1000);
    };
    // The study routine takes an hour, so the second run can only end through the stop click.
    Routines().dailyStudy = [] {
        CountRing("修");
        Delay(60 * 60 * 1000);
    };
    TickOnly({"选择框_每日珍品"});
    ClickControl("按钮_开始挂机");
    TickFor(5);
    std::vector<std::string> lines = ActivityLogLines();
    ASSERT_FALSE(lines.empty());
    // The expected summary lists ring counts per tag, then the escort count, then the problems
    // found.
    EXPECT_NE(lines.back().find("本次挂机小结: 环数 珍3; 护送1次; 问题: 游戏卡死1次"), std::string::npos) << lines.back();

    // The next run counts afresh, and a stop sums up too.
    ClickControl("按钮_开始挂机");
    // The first run ended by itself and the click above returned the button to idle, so this click
    // starts a fresh run with only the study routine.
    TickOnly({"选择框_每日进修"});
    ClickControl("按钮_开始挂机");
    TickFor(3);
    // Stopping also writes a summary, holding only this run's one ring and no problem, so the
    // first run's counts were not carried over.
    ClickControl("按钮_开始挂机");
    TickFor(2);
    lines = ActivityLogLines();
    EXPECT_NE(lines.back().find("本次挂机小结: 环数 修1; 无问题"), std::string::npos) << lines.back();
}
