/*
 * Tests the order and rules of the dispatcher's RunTaskList. Most tests call OnePass, which leaves
 * the loop box cleared, so RunTaskList makes a single pass on the test thread and then returns.
 * Loop tests start it on a run thread and stop it instead. The cases check the dungeon table, the
 * order of steps, which boxes win over others, the two numbers read at start, the escort count,
 * the dungeon flag reset, routines that are not available and the one-click fill button "按钮3".
 */
#include <gtest/gtest.h>

#include "engine/engine_fixture.h"
#include "engine/game_globals.h"
#include "gamewindow/settings_globals.h"
#include "platform/messages.h"
#include "run/run_controller.h"
#include "run/task_dispatcher.h"
#include "run_fixture.h"

using testing_support::PanelFixture;
using Calls = std::vector<std::string>;

namespace {

// Adds a single-pass helper to the panel fixture, whose routines only record their calls.
struct Dispatcher : PanelFixture {
    // Runs one pass (loop box cleared) on the test thread and returns the calls made.
    Calls OnePass(const std::vector<std::string>& boxes) {
        TickOnly(boxes);
        RunTaskList();
        return record.Get();
    }
};

}  // namespace

TEST_F(Dispatcher, DungeonTableKeepsItsOrderNamesAndRepeatedMaterialRows) {
    // The table has 28 rows, and rows 16 and 17 share the check boxes of rows 14 and 15; these
    // repeated material rows give the second middle and high runs checked in the next test.
    ASSERT_EQ(DungeonTable.size(), 28u);
    EXPECT_STREQ(DungeonTable[16].checkBox, DungeonTable[14].checkBox);
    EXPECT_STREQ(DungeonTable[17].checkBox, DungeonTable[15].checkBox);
    // Row 23's name and check-box name are pinned exactly as given, character for character.
    EXPECT_STREQ(DungeonTable[23].name, "双煞境穴[难][组]");
    EXPECT_STREQ(DungeonTable[23].checkBox, "选择框_双煞镜穴难组");
    // Every row's check box must exist on the panel.
    for (const DungeonRow& row : DungeonTable) EXPECT_TRUE(HasControl(row.checkBox)) << row.checkBox;
}

TEST_F(Dispatcher, MaterialDungeonsRunLowMiddleHighMiddleHigh) {
    // The order the boxes are ticked in does not matter. Calls follow the table: low, middle and
    // high, then rows 16 and 17 repeat middle and high, each run twice.
    EXPECT_EQ(OnePass({"选择框_高级材料", "选择框_初级材料", "选择框_中级材料"}),
              (Calls{"初级材料x2", "中级材料x2", "高级材料x2", "中级材料x2", "高级材料x2"}));
}

TEST_F(Dispatcher, StepsComeInTheirFixedOrder) {
    // With "1" in 编辑框1 there is one escort call. Both main quest boxes ticked give "主线+护送". The
    // dungeons come last, in table order, each with its own run count.
    SetControlText("编辑框1", "1");
    EXPECT_EQ(OnePass({"选择框_磨练之塔", "选择框_每日悬赏", "选择框_跑商", "选择框_每日珍品", "选择框_宠物天堂",
                       "选择框_立即护送", "选择框_开启主线", "选择框_主线护送仙女", "选择框_经验副本", "选择框_情深深组"}),
              (Calls{"主线+护送", "护送", "宠物天堂", "跑商", "每日珍品", "每日悬赏", "经验试炼x2", "情深深[组]x1",
                     "磨练之塔x1"}));
}

TEST_F(Dispatcher, AllDailiesBoxWinsOverTheSevenDailyBoxes) {
    // The all-dailies routine is called instead of the daily and weekly loop boxes, which are
    // ticked but make no call.
    EXPECT_EQ(OnePass({"选择框_完成所有日常", "选择框_每日珍品", "选择框_每日循环", "选择框_每周循环"}),
              (Calls{"所有日常"}));
}

TEST_F(Dispatcher, StartReadsTheTwoNumbersAndLogsThem) {
    // An unreadable "x" gives 0 and overwrites the earlier 9. The two values read are logged as
    // the only two lines.
    SetControlText("编辑框_丰厚度", "7");
    SetControlText("编辑框_副死次", "x");
    DeathLimit = 9;
    OnePass({});
    EXPECT_EQ(RewardThreshold, 7);
    EXPECT_EQ(DeathLimit, 0);
    const std::vector<std::string> lines = ActivityLogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("]提示奖励代码段设置开关:7"), std::string::npos);
    EXPECT_NE(lines[1].find("]副本死亡最大次数设置为:0"), std::string::npos);
}

TEST_F(Dispatcher, LoopBoxAloneSpinsWithoutCallingAnythingUntilStopped) {
    // Only two log lines after 10 s of passes shows the numbers are logged once per start, not
    // once per pass.
    TickOnly({"选择框_循环执行"});
    InDungeonFlag = 1;
    RunThread run = StartRunThread(RunTaskList);
    platform::SleepMs(10000);
    EXPECT_TRUE(IsRunThreadRunning(run));
    EXPECT_TRUE(record.Get().empty());
    EXPECT_EQ(InDungeonFlag, 0) << "each pass ends with a reset";
    EXPECT_EQ(ActivityLogLines().size(), 2u);
    StopRunThread(run);
    WaitForRunThread(run);
}

TEST_F(Dispatcher, LoopRepeatsOnlyTheDailyAndDungeonBlocks) {
    // 主线 comes only once, at the start, while the guild daily and 金钱宝库x2 alternate. With 100 ms
    // routines, 3.5 s gives at least five calls.
    TickOnly({"选择框_循环执行", "选择框_开启主线", "选择框_每日公会", "选择框_金钱宝库"});
    RunThread run = StartRunThread(RunTaskList);
    platform::SleepMs(3500);
    StopRunThread(run);
    WaitForRunThread(run);
    const Calls calls = record.Get();
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(calls[0], "主线");
    for (size_t i = 1; i < calls.size(); ++i) EXPECT_EQ(calls[i], i % 2 ? "每日公会" : "金钱宝库x2") << i;
}

TEST_F(Dispatcher, EscortTickedDuringARunWaitsForTheNextStart) {
    TickOnly({"选择框_循环执行", "选择框_每日屠魔"});
    Routines().dailyDemonHunt = [this] {
        record.Add("每日屠魔");
        // The escort box is ticked while the run is already under way.
        SetTicked("选择框_立即护送", true);
        Delay(100);
    };
    StartButtonClick();
    platform::SleepMs(5000);
    Calls calls = record.Get();
    EXPECT_GE(calls.size(), 3u);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "护送"), 0);
    // The click only asks for the stop; StopRunThreads then waits for every thread before the next
    // start.
    StartButtonClick();  // stop
    StopRunThreads();
    StartButtonClick();  // start again: now the escort step sees its box
    platform::SleepMs(1000);
    StopRunThreads();
    calls = record.Get();
    // After the restart, the run makes three escort calls before any other step.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "护送"), 3) << "编辑框1 holds 3";
}

// "编辑框1" is the player's number of escorts for every run start: never counted down, so the
// next run (or the next day's) makes its escorts too. A call that reports the day done made none.
TEST_F(Dispatcher, EscortBlockMakesUpToTheBoxesNumberEveryRunStartAndSaysHowMany) {
    // Each box value runs two run starts, so the box must be read afresh every start and never
    // counted down. The log's third line, after the two number lines, gives the count made. For
    // "5" with the day reported done on call 2, there are 2 calls but 1 made, since the reporting
    // call makes none.
    struct Case {
        const char* box;
        int doneOnCall;  // the call that reports the day done; 0: never
        int calls;
        int made;
    };
    const Case cases[] = {
        {"3", 0, 3, 3}, {"5", 2, 2, 1}, {"0", 0, 0, 0}, {"-1", 0, 0, 0}, {"abc", 0, 0, 0}, {"1", 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        for (int start = 0; start < 2; ++start) {
            ResetActivityLog();
            int calls = 0;
            // The routine returns true only on the doneOnCall-th call; with 0 it never does, since
            // calls is already 1 on the first call.
            Routines().escortRun = [&] { return ++calls == c.doneOnCall; };
            SetControlText("编辑框1", c.box);
            OnePass({"选择框_立即护送"});
            EXPECT_EQ(calls, c.calls) << "run start " << start;
            EXPECT_EQ(ControlText("编辑框1"), c.box);
            const std::vector<std::string> lines = ActivityLogLines();
            ASSERT_EQ(lines.size(), 3u);
            EXPECT_NE(lines[2].find("]立即护送本轮完成" + std::to_string(c.made) + "次"), std::string::npos) << lines[2];
        }
    }
}

TEST_F(Dispatcher, ResetClearsTheDungeonFlagAfterEachDailyStep) {
    // Study sets the flag to 1, yet the loop step after it sees 0, so the flag is reset between
    // the daily steps.
    std::vector<int> seen;
    Routines().dailyStudy = [&] {
        seen.push_back(InDungeonFlag);
        InDungeonFlag = 1;
    };
    Routines().dailyLoop = [&] { seen.push_back(InDungeonFlag); };
    OnePass({"选择框_每日进修", "选择框_每日循环"});
    EXPECT_EQ(seen, (std::vector<int>{0, 0}));
}

TEST_F(Dispatcher, UnavailableRoutinesSayItOnceAndTheRunGoesOn) {
    // Each unavailable routine logs one line after the two number lines: its name plus
    // NotAvailableSuffix, with dungeons named "副本" plus the row name. The pass still goes on to
    // the next step.
    Routines() = UnavailableRoutines();
    OnePass({"选择框_跑商", "选择框_经验副本"});
    const std::vector<std::string> lines = ActivityLogLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[2].find(std::string("跑商") + NotAvailableSuffix), std::string::npos);
    EXPECT_NE(lines[3].find(std::string("副本经验试炼") + NotAvailableSuffix), std::string::npos);
}

TEST_F(Dispatcher, OneClickFillWithNothingOnScreenRestoresItsCaption) {
    std::vector<std::string> captions;
    // Records each caption change of 按钮3. With no game window, the fill shows its busy caption and
    // then puts "一键占补" back.
    SetControlListener([&](const std::string& name, ControlChange change) {
        if (name == "按钮3" && change == ControlChange::Text) captions.push_back(ControlText(name));
    });
    ClickControl("按钮3");
    EXPECT_EQ(captions, (std::vector<std::string>{"重复点会出错", "一键占补"}));
    EXPECT_EQ(ControlText("按钮3"), "一键占补");
}

// The button's fill handles the window's messages while it waits: a second click meanwhile must
// not start a second fill inside the first (two fills clicking the game at once).
TEST_F(Dispatcher, OneClickFillClickedAgainWhileItRunsIsIgnored) {
    // A 1000 by 600 game window painted with an underlined "历练值" at (300, 450), so the fill finds
    // the ranking open.
    const platform::WindowHandle game = desktop.AddWindow({0, "Game", "", {0, 0, 1000, 600}});
    desktop.SetPainter(game, [](PixelImage& client) {
        engine_fixture::TextStyle underlined;
        underlined.underline = true;
        engine_fixture::DrawTextAt(client, 300, 450, "历练值", 0xF8F8F8, underlined);  // the ranking is open
    });
    GameWindow = game;
    GameRect.set({1, 1, 1000, 600});
    // Counts the left-button-down messages posted to the game window so far.
    auto leftDowns = [&] {
        size_t n = 0;
        for (const sim::PostedMessage& m : desktop.Messages(game)) n += m.message == msg::LeftDown;
        return n;
    };

    // The first click runs on its own thread; 3 s later its busy caption shows it is still
    // filling.
    platform::Thread first = platform::StartThread([] { ClickControl("按钮3"); });
    platform::SleepMs(3000);
    ASSERT_EQ(ControlText("按钮3"), "重复点会出错") << "the first fill is under way";
    const int64_t clickedAt = platform::MonotonicMs();
    ClickControl("按钮3");
    // The second click must return with no time passing on the clock.
    EXPECT_EQ(platform::MonotonicMs() - clickedAt, 0) << "the second click returns at once";
    EXPECT_EQ(ControlText("按钮3"), "重复点会出错") << "and leaves the first fill's caption";
    first.Join();
    EXPECT_EQ(ControlText("按钮3"), "一键占补");
    // 41 = ten rounds of three tries and a closing click, 10 × 4 = 40, plus 1 last click; a second
    // fill inside the first would have added more.
    EXPECT_EQ(leftDowns(), 41u) << "one fill: ten rounds of three tries and a closing click, and the last click";

    ClickControl("按钮3");  // a later click fills again
    // Exactly twice 41, so a click after the first fill has ended runs a whole fill again.
    EXPECT_EQ(leftDowns(), 82u);
    // Cleared so no later test sends clicks to this window.
    GameWindow = 0;
}
