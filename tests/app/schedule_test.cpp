/*
 * Checks timed starts and the --start command-line option. ScheduleTick, called once per simulated
 * second, starts a run at each ticked slot time, starts no second run while one is active, makes
 * up once a time missed while the machine slept if it is less than 30 minutes late, waits up to
 * WindowWaitMs for the game window, and reports bad time text once. ParseClockTime's accepted
 * formats and the keeping of slots in the settings file are checked too. The fixture's replaced
 * dailyTreasure routine writes the clock time each run begins into record, so record lists the
 * starts that happened.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/core/command_line.h"
#include "app/core/schedule.h"
#include "app/core/settings_file.h"
#include "engine/game_globals.h"
#include "platform/sim/dialogs.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/virtual_clock.h"
#include "run/run_controller.h"
#include "run/run_fixture.h"

using testing_support::PanelFixture;

namespace {

struct Schedule : PanelFixture {
    platform::WindowHandle game = 0;

    void SetUp() override {
        PanelFixture::SetUp();
        TickOnly({"选择框_每日珍品"});
        sim::WindowSpec shape;
        shape.className = "Game";
        shape.rect = {0, 0, 900, 600};
        game = desktop.AddWindow(shape);
        // With the game window set, a start at a slot time need not wait for a window.
        GameWindow = game;
        // Each run's first routine notes the time it began.
        Routines().dailyTreasure = [this] {
            const platform::LocalTime now = platform::LocalNow();
            // ClockTimeText zero-pads both parts, so a run begun at 9:10 records "09:10".
            record.Add(ClockTimeText({now.hour, now.minute}));
            Delay(routineMs);
        };
        // A one-second routine lets each run end by itself long before the next slot.
        routineMs = 1000;
    }
    void TearDown() override {
        GameWindow = 0;
        PanelFixture::TearDown();
    }

    void SetSlot(int slot, bool ticked, const std::string& time) {
        // Slots are counted from 0 here, while the control names count from 1: slot 1 is
        // "选择框_定时2".
        SetTicked(ScheduleSlotBoxes[size_t(slot)].tickBox, ticked);
        SetControlText(ScheduleSlotBoxes[size_t(slot)].timeBox, time);
    }
    // Sets the virtual clock to this time on one fixed day, so every test sees the same date.
    static void At(int hour, int minute, int second = 0) { sim::SetLocalTime({2026, 12, 14, 1, hour, minute, second}); }
    // The control window's timer, for so many seconds.
    static void TickFor(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            ScheduleTick();
            platform::SleepMs(ScheduleTickMs);
        }
    }
    static bool LogHas(const std::string& text) {
        const std::vector<std::string> lines = ActivityLogLines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
};

}  // namespace

// Spaces around the parts are allowed; the hour must be 0 to 23 and the minute 0 to 59, each with
// one or two digits, joined by a colon or the escaped separator in the fourth case, with nothing
// before or after.
TEST(ScheduleTime, ReadsHourAndMinute) {
    struct Case {
        const char* text;
        bool ok;
        int hour, minute;
    };
    const Case cases[] = {
        {"09:00", true, 9, 0},  {"9:05", true, 9, 5},  {" 21 : 30 ", true, 21, 30}, {"7\xEF\xBC\x9A" "45", true, 7, 45},
        {"0:0", true, 0, 0},    {"23:59", true, 23, 59}, {"24:00", false, 0, 0},   {"12:60", false, 0, 0},
        {"1200", false, 0, 0},  {"", false, 0, 0},     {"9:", false, 0, 0},        {"009:00", false, 0, 0},
        {"9:00pm", false, 0, 0}, {"-1:00", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting at -1 makes a success that leaves a field unwritten fail the check.
        ClockTime time{-1, -1};
        EXPECT_EQ(ParseClockTime(c.text, time), c.ok) << c.text;
        if (c.ok) {
            // Both parts are compared as one number: 21:30 gives 2130.
            EXPECT_EQ(time.hour * 100 + time.minute, c.hour * 100 + c.minute) << c.text;
        }
    }
}

TEST_F(Schedule, StartsAtEachTickedTimeOnly) {
    SetSlot(0, true, "09:00");
    SetSlot(1, false, "09:05");
    SetSlot(2, true, "9:10");
    // Twelve minutes from 8:59:30 run to 9:11:30, passing 9:00, the unticked 9:05 and 9:10.
    At(8, 59, 30);
    TickFor(12 * 60);
    // The first run ended by itself between the two (its workers still on): the second time
    // starts a new one all the same.
    EXPECT_EQ(record.Get(), (std::vector<std::string>{"09:00", "09:10"}));
    EXPECT_TRUE(LogHas("定时开始挂机(09:10)"));
    // A run that ended by itself leaves the stop caption on the button, as in the day-end tests.
    EXPECT_EQ(ControlText("按钮_开始挂机"), StopCaption);
}

TEST_F(Schedule, NoSecondStartWhileARunIsActive) {
    // A twenty-minute routine keeps the 9:00 run active when 9:10 comes.
    routineMs = 20 * 60 * 1000;
    SetSlot(0, true, "09:00");
    SetSlot(1, true, "09:10");
    At(8, 59, 50);
    TickFor(12 * 60);
    EXPECT_EQ(record.Get(), (std::vector<std::string>{"09:00"}));
    EXPECT_TRUE(LogHas("定时09:10已到,正在挂机,不重复开始"));
    EXPECT_TRUE(RunIsActive());
}

TEST_F(Schedule, ATimeSleptThroughIsMadeUpOnceWithinHalfAnHour) {
    SetSlot(0, true, "09:00");
    At(8, 50);
    TickFor(5);
    // The clock jumps from 8:50:05 to 9:29:50, so the 9:00 tick was never reached; 29 minutes 50
    // seconds late is within 30 minutes.
    At(9, 29, 50);  // the machine slept from 8:50 and woke 29 minutes 50 seconds after the time
    TickFor(5 * 60);
    // The made-up run records the time it really began, and five more minutes of ticks start no
    // second one.
    EXPECT_EQ(record.Get(), (std::vector<std::string>{"09:29"}));
    EXPECT_TRUE(LogHas("定时开始挂机(09:00,睡眠中错过,补开一次)"));
}

TEST_F(Schedule, ATimeSleptThroughLongerIsNotMadeUp) {
    SetSlot(0, true, "09:00");
    At(8, 50);
    TickFor(5);
    // This time the jump lands 30 minutes 10 seconds after the slot, past the limit.
    At(9, 30, 10);
    TickFor(60);
    EXPECT_TRUE(record.Get().empty());
    EXPECT_FALSE(RunIsActive());
    EXPECT_TRUE(LogHas("定时09:00在电脑睡眠中错过超过30分钟,不再补开"));
}

TEST_F(Schedule, WaitsForTheGameWindowAndSaysWhenItNeverComes) {
    SetSlot(0, true, "09:00");
    SetSlot(1, true, "10:00");
    // The window is destroyed and the global cleared, so no game window can be found.
    desktop.DestroyWindow(game);
    GameWindow = 0;
    At(8, 59, 55);
    TickFor(60);
    // One minute after 9:00 the start is still waiting for a window, and no run has begun.
    EXPECT_TRUE(RunStartPending());
    EXPECT_TRUE(record.Get().empty());
    // After the whole wait the pending start is given up and the failure logged.
    TickFor(WindowWaitMs / 1000);
    EXPECT_FALSE(RunStartPending());
    EXPECT_FALSE(RunIsActive());
    EXPECT_TRUE(LogHas("仍未找到游戏窗口,未开始挂机"));

    // At the next time the game is open, found a little later: the run starts then.
    At(9, 59, 55);
    // This reaches 10:00:25; the window added then is found within the wait, and the run records
    // 10:00.
    TickFor(30);
    sim::WindowSpec shape;
    shape.className = "Game";
    shape.rect = {0, 0, 900, 600};
    GameWindow = desktop.AddWindow(shape);
    TickFor(10);
    EXPECT_EQ(record.Get(), (std::vector<std::string>{"10:00"}));
}

// The unreadable text is logged only once, though 120 ticks pass the would-be time.
TEST_F(Schedule, BadTimeTextIsSaidOnceAndStartsNothing) {
    SetSlot(0, true, "9点");
    At(8, 59);
    TickFor(120);
    EXPECT_TRUE(record.Get().empty());
    int said = 0;
    // The message numbers slots from 1, so slot 0 is named 定时1.
    for (const std::string& line : ActivityLogLines()) said += line.find("定时1的时间\"9点\"无法识别") != std::string::npos;
    EXPECT_EQ(said, 1);
}

TEST_F(Schedule, TimesAreKeptInTheSettingsFile) {
    // The remember box must be ticked for SaveSettings to keep the slots; CreateControlPanel then
    // reads them back.
    SetTicked("选择框_记忆配置", true);
    SetSlot(1, true, "06:30");
    SaveSettings();
    CreateControlPanel();
    EXPECT_TRUE(IsTicked("选择框_定时2"));
    EXPECT_EQ(ControlText("编辑框_定时2"), "06:30");
    // Slot 0 was never ticked, so it stays clear.
    EXPECT_FALSE(IsTicked("选择框_定时1"));
}

TEST_F(Schedule, CommandLineStartWaitsForTheGameWindow) {
    desktop.DestroyWindow(game);
    GameWindow = 0;
    At(7, 0);
    sim::SetProgramArguments({"--start"});
    StartFromCommandLine();
    // For 20 seconds there is no game window, so the command-line start keeps waiting.
    TickFor(20);
    EXPECT_TRUE(record.Get().empty());
    sim::WindowSpec shape;
    shape.className = "Game";
    shape.rect = {0, 0, 900, 600};
    GameWindow = desktop.AddWindow(shape);
    TickFor(3);
    EXPECT_EQ(record.Get(), (std::vector<std::string>{"07:00"}));
    EXPECT_TRUE(LogHas("命令行--start开始挂机"));
}

TEST_F(Schedule, CommandLineStartSaysWhenNoGameWindowComes) {
    desktop.DestroyWindow(game);
    GameWindow = 0;
    sim::SetProgramArguments({"--start"});
    StartFromCommandLine();
    // The full window wait plus two seconds' margin.
    TickFor(WindowWaitMs / 1000 + 2);
    EXPECT_FALSE(RunIsActive());
    EXPECT_TRUE(LogHas("仍未找到游戏窗口,未开始挂机"));
}

TEST_F(Schedule, WithoutTheOptionNothingStarts) {
    // An argument other than --start starts nothing, while the help text still names the option.
    sim::SetProgramArguments({"/chrome"});
    StartFromCommandLine();
    TickFor(5);
    EXPECT_FALSE(RunStartPending());
    EXPECT_TRUE(record.Get().empty());
    EXPECT_NE(CommandLineHelpText().find("--start"), std::string::npos);
}
