// "按钮1" and "按钮4" of the control panel with the routines the program installs: each run on a
// worker thread of its own, its caption changed meanwhile, a second click ignored while it runs,
// and ended by the bot's stop or by closing the program.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/core/control_panel.h"
#include "app/core/installed_routines.h"
#include "platform/sim/dialogs.h"
#include "run/button_runs.h"
#include "run/controls.h"
#include "run/routines.h"
#include "run/run_controller.h"
#include "run/run_fixture.h"
#include "special_fixture.h"

namespace {

struct PanelButtons : special_fixture::SpecialRunGame {
    std::string folder = testing_support::FreshFolder("special-buttons");

    PanelButtons() {
        sim::SetProgramFolder(folder);
        sim::SetAppDataFolder(folder);
        CreateControlPanel();
        InstallRoutines();
    }
    ~PanelButtons() {
        StopButtonRoutines();
        for (const char* button : {"按钮1", "按钮4"})
            while (ButtonRoutineRunning(button)) platform::SleepMs(100);
        Routines() = UnavailableRoutines();
        ClearControls();
        AutoShoutFlag = false;
        std::filesystem::remove_all(folder);
    }
    // Waits until the button's run is over, at most maxMs of game time.
    void WaitForButton(const char* button, int64_t maxMs) {
        const int64_t end = platform::MonotonicMs() + maxMs;
        while (ButtonRoutineRunning(button) && platform::MonotonicMs() < end) platform::SleepMs(500);
    }
};

}  // namespace

// The click returns at once; the climb runs beside the panel with its caption, and the caption
// comes back when it is done.
TEST(PanelButtons, Button1ClimbsTheChainOnItsOwnThread) {
    PanelButtons g;
    g.OnChainCourse();
    const int64_t clicked = platform::MonotonicMs();
    ClickControl("按钮1");
    EXPECT_EQ(platform::MonotonicMs(), clicked);
    platform::SleepMs(2000);
    EXPECT_TRUE(ButtonRoutineRunning("按钮1"));
    EXPECT_EQ(ControlText("按钮1"), "重复点击会出错");
    ClickControl("选择框_自动喊话");  // the panel takes clicks meanwhile
    EXPECT_TRUE(IsTicked("选择框_自动喊话"));
    g.WaitForButton("按钮1", 600'000);
    ASSERT_FALSE(ButtonRoutineRunning("按钮1"));
    EXPECT_TRUE(g.State().course.finished);
    EXPECT_EQ(ControlText("按钮1"), "寒冰一键爬链子");
}

// A second click while the trials run starts nothing; one after they ended runs them again.
TEST(PanelButtons, Button4RunsThePirateTrialsOncePerRun) {
    PanelButtons g;
    g.OnPirateCourse();
    int calls = 0;
    Routines().pirateTrials = [&calls] {
        ++calls;
        RunPirateTrials();
    };
    ClickControl("按钮4");
    platform::SleepMs(3000);
    EXPECT_EQ(ControlText("按钮4"), "重复点会出错");
    ClickControl("按钮4");
    g.WaitForButton("按钮4", 600'000);
    EXPECT_EQ(calls, 1);
    EXPECT_GE(g.State().position.x, 2200);
    EXPECT_EQ(ControlText("按钮4"), "海贼闯关");
    ClickControl("按钮4");
    g.WaitForButton("按钮4", 600'000);
    EXPECT_EQ(calls, 2);
}

// The bot's stop and closing the window end a button's run at its next wait: the caption comes
// back and no key stays down.
TEST(PanelButtons, TheBotsStopAndClosingEndAButtonsRun) {
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "closing" : "stop");
        PanelButtons g;
        g.OnPirateCourse();
        ClickControl("按钮4");
        platform::SleepMs(5000);
        ASSERT_TRUE(ButtonRoutineRunning("按钮4"));
        if (close) {
            ControlWindowCloseRequest();
        } else {
            SetControlText("按钮_开始挂机", StopCaption);  // as while a run is on
            ClickControl("按钮_开始挂机");
        }
        platform::SleepMs(20);  // longer than any wait of the trials but the 500 ms after a hold
        EXPECT_FALSE(ButtonRoutineRunning("按钮4"));
        EXPECT_LT(g.State().position.x, 2200);
        EXPECT_EQ(ControlText("按钮4"), "海贼闯关");
        EXPECT_TRUE(g.NoKeyDown());
    }
}
