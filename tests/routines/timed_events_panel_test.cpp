// The timed events from the control panel with the routines the program installs: "按钮2" runs
// the boss fight on a worker thread of its own, and a whole day of the run with the watcher, the
// bot and the auto-shout side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/core/control_panel.h"
#include "app/core/installed_routines.h"
#include "platform/sim/dialogs.h"
#include "run/button_runs.h"
#include "run/controls.h"
#include "run/routines.h"
#include "run/run_controller.h"
#include "run/run_fixture.h"
#include "timed_events_fixture.h"

using sim::GameState;
using timed_fixture::BossAt;

namespace {

struct TimedEventsOnPanel : timed_fixture::TimedEventsBot {
    std::string folder = testing_support::FreshFolder("timed-events-panel");

    TimedEventsOnPanel() {
        sim::SetProgramFolder(folder);
        sim::SetAppDataFolder(folder);
        CreateControlPanel();
        InstallRoutines();
        log.Listen();
    }
    ~TimedEventsOnPanel() {
        if (ControlText("按钮_开始挂机") == StopCaption) ClickControl("按钮_开始挂机");
        StopButtonRoutines();
        while (ButtonRoutineRunning(BossButton)) platform::SleepMs(100);
        for (Shared<RunThread>* slot : {&DispatcherThread, &ShoutThread, &BossThread}) {
            RunThread thread = slot->get();
            StopRunThread(thread);
            WaitForRunThread(thread);
            slot->set(RunThread{});
        }
        Routines() = UnavailableRoutines();
        ClearControls();
        AutoShoutFlag = false;
        std::filesystem::remove_all(folder);
    }
    void TickOnly(const std::vector<std::string>& boxes) {
        for (const std::string& name : ControlNames())
            if (ControlStateOf(name).kind == ControlKind::CheckBox && IsTicked(name)) ClickControl(name);
        for (const std::string& box : boxes) ClickControl(box);
    }
    bool AllRunThreadsEnded() {
        for (Shared<RunThread>* slot : {&DispatcherThread, &ShoutThread, &BossThread})
            if (IsRunThreadRunning(slot->get())) return false;
        return true;
    }
};

}  // namespace

// The click returns at once and the fight runs beside the panel under its busy caption; a second
// click meanwhile starts no second fight; the caption comes back when the boss event is over. A
// stop of the bot ends a fight at its next wait.
TEST(TimedEventsPanel, Button2FightsTheBossOnItsOwnThread) {
    {
        TimedEventsOnPanel g;
        g.Change([](GameState& s) { sim::InWorldBossInstance(s, platform::MonotonicMs(), BossAt(0, 0, 3)); });
        const int64_t clicked = platform::MonotonicMs();
        ClickControl(BossButton);
        EXPECT_EQ(platform::MonotonicMs(), clicked);
        g.Play(90'000);
        EXPECT_TRUE(ButtonRoutineRunning(BossButton));
        EXPECT_EQ(ControlText(BossButton), "重复点会出错");
        ClickControl(BossButton);
        ClickControl("选择框_自动喊话");  // the panel takes clicks meanwhile
        EXPECT_TRUE(IsTicked("选择框_自动喊话"));
        for (int k = 0; k < 20 && ButtonRoutineRunning(BossButton); ++k) g.Play(30'000);
        EXPECT_FALSE(ButtonRoutineRunning(BossButton));
        EXPECT_EQ(ControlText(BossButton), "已在boss副本内");
        EXPECT_EQ(g.log.count("世界boss已经结束"), 1);
        EXPECT_EQ(g.log.count("发现boss使用技能"), 1) << "one fight";
        EXPECT_EQ(g.State().timed.boss.skillsEscaped, 1) << "the panel's speed-skill key 4";
    }
    {
        TimedEventsOnPanel g;
        g.Change([](GameState& s) { sim::InWorldBossInstance(s, platform::MonotonicMs(), BossAt(0, 0, 10)); });
        ClickControl(BossButton);
        g.Play(30'000);
        SetControlText("按钮_开始挂机", StopCaption);  // as while a run is on
        ClickControl("按钮_开始挂机");
        platform::SleepMs(60);
        EXPECT_FALSE(ButtonRoutineRunning(BossButton));
        EXPECT_EQ(ControlText(BossButton), "已在boss副本内");
    }
}

// A day of the run from the start button: the daily loop and study chains on the bot thread, the
// auto-shout, and every timed event ticked, with 5% of the clicks lost. Nothing crashes or hangs,
// every event runs once in its window, and the stop ends all three threads at once.
TEST(TimedEventsPanel, WatcherBotAndShoutSideBySideForADay) {
    TimedEventsOnPanel g;
    g.TickOnly({"选择框_世界boss1", "选择框_世界boss2", "选择框_星耀", "选择框_圣光", "选择框_护送仙女", "选择框_开启背包",
                "选择框_每日循环", "选择框_每日进修", "选择框_自动喊话"});
    EditControlText("编辑框_喊话内容1", "组队打世界BOSS");
    g.Change([](GameState& s) {
        sim::StandardCalendar(s);
        for (sim::CalendarEntry& e : s.timed.calendar) e.bossMinutes = 5;
        s.faults.lostClickPercent = 5;
    });
    g.At(11, 50, 0);
    ClickControl("按钮_开始挂机");
    ASSERT_EQ(ControlText("按钮_开始挂机"), StopCaption);
    for (int minute = 0; minute < 11 * 60; ++minute) g.Play(60'000);  // to 22:50
    ClickControl("按钮_开始挂机");
    const int64_t stopped = platform::MonotonicMs();
    while (!g.AllRunThreadsEnded() && platform::MonotonicMs() - stopped < 10'000) platform::SleepMs(10);
    EXPECT_TRUE(g.AllRunThreadsEnded()) << "a run thread did not stop";
    EXPECT_LT(platform::MonotonicMs() - stopped, 1000);

    const GameState s = g.State();
    auto timesOf = [&](const std::string& what) {
        std::vector<std::string> out;
        for (const sim::GameEvent& e : g.EventsStartingWith(what)) out.push_back(g.LocalAt(e.ms));
        return out;
    };
    // Both bosses joined in their minute (a join click lost on its way is made again).
    const Point n = sim::NoticeTitleCentre(s);
    std::vector<std::string> joins;
    for (const sim::GameEvent& e : sim::GameEvents(*g.game)) {
        int x = 0, y = 0;
        const bool click = std::sscanf(e.what.c_str(), "click %d,%d", &x, &y) == 2 ||
                           std::sscanf(e.what.c_str(), "lost click %d,%d", &x, &y) == 2;
        if (click && std::abs(x - (n.x - 78)) <= 2 && std::abs(y - (n.y + 164)) <= 2) joins.push_back(g.LocalAt(e.ms));
    }
    joins.erase(std::unique(joins.begin(), joins.end()), joins.end());
    EXPECT_EQ(joins, (std::vector<std::string>{"16:00", "22:30"}));
    EXPECT_EQ(g.log.count("参加boss"), 2);
    EXPECT_EQ(s.timed.bossesJoined, 2);
    EXPECT_EQ(timesOf("joined 星耀"), std::vector<std::string>{"12:00"});
    EXPECT_EQ(timesOf("joined 圣光"), std::vector<std::string>{"18:00"});
    ASSERT_EQ(s.timed.mapEventsDone.size(), 2u);
    for (const std::string& done : s.timed.mapEventsDone) EXPECT_GE(done.substr(done.find(' ') + 1), "50");
    const std::vector<std::string> escorts = timesOf("escort started: ");
    ASSERT_EQ(escorts.size(), 3u);
    for (const std::string& at : escorts) EXPECT_EQ(at.substr(0, 3), "15:");
    EXPECT_EQ(s.dailies[7].done, 3);
    EXPECT_EQ(timesOf("bag opened").size(), 6u) << "every bag gift's prompt answered";
    EXPECT_FALSE(s.timed.bag.prompt);
    EXPECT_TRUE(s.timed.notices.empty());
    EXPECT_FALSE(s.timed.chest.open);
    EXPECT_GE(s.timed.chestsClosed, 4);
    EXPECT_EQ(g.log.count("每日循环执行完了"), 1);
    EXPECT_EQ(g.log.count("每日进修执行完了"), 1);
    EXPECT_EQ(s.dailies[3].done, 20);
    EXPECT_EQ(s.dailies[2].done, 10);
    EXPECT_GE(s.chat.size(), 600u) << "the auto-shout went on beside the others";
}
