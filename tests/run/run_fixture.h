// A control panel on a simulated desktop, the settings and log files in a fresh folder, and a
// routine table that records what the dispatcher calls.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "app/core/control_panel.h"
#include "engine/activity_log.h"
#include "engine/run_control.h"
#include "platform/sim/dialogs.h"
#include "platform/sim/sim_desktop.h"
#include "run/controls.h"
#include "run/routines.h"

namespace testing_support {

// The folder name joins the test name, the run's random seed and the address of the name argument.
// The folder is removed and then created, so it always starts empty.
inline std::string FreshFolder(const std::string& name) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("quillet-" + name + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                    "-" + std::to_string(reinterpret_cast<uintptr_t>(&name)));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

// Calls recorded by name, e.g. "每日珍品" or "副本:中级材料x2".
struct CallRecord {
    // The lock is needed because routines add calls on run threads while the test thread reads
    // them.
    std::mutex lock;
    std::vector<std::string> calls;
    void Add(const std::string& call) {
        std::lock_guard<std::mutex> hold(lock);
        calls.push_back(call);
    }
    // Returns a copy taken under the lock, so the caller can inspect it while routines keep
    // adding.
    std::vector<std::string> Get() {
        std::lock_guard<std::mutex> hold(lock);
        return calls;
    }
};

// Members start in declaration order: the desktop exists before the scope that installs it, and
// the scope ends before the desktop is destroyed.
struct PanelFixture : ::testing::Test {
    sim::SimDesktop desktop;
    sim::DesktopScope scope{desktop};
    std::string folder;
    CallRecord record;
    int routineMs = 100;  // how long each recorded routine takes

    // The routine table is replaced before the panel is created, so nothing the panel starts can
    // reach the table that was there before.
    void SetUp() override {
        ResetActivityLog();
        sim::ResetDialogs();
        folder = FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder + "/program");
        std::filesystem::create_directories(folder + "/appdata");
        sim::SetProgramFolder(folder + "/program");
        sim::SetAppDataFolder(folder + "/appdata");
        Routines() = RecordingRoutines();
        CreateControlPanel();
    }

    // Run threads are stopped and waited for first, so none is still reading the controls or the
    // routine table when those are cleared.
    void TearDown() override {
        StopRunThreads();
        ResetActivityLog();
        ClearControls();
        Routines() = UnavailableRoutines();
        sim::ResetDialogs();
        std::filesystem::remove_all(folder);
    }

    void StopRunThreads() {
        // The three thread slots in turn: each thread is stopped, then waited for before the next
        // slot.
        for (Shared<RunThread>* slot : {&DispatcherThread, &ShoutThread, &BossThread}) {
            RunThread thread = slot->get();
            StopRunThread(thread);
            WaitForRunThread(thread);
        }
    }

    // routineMs is read through this when the routine runs, not when it is built, so a test that
    // sets routineMs before starting changes each call's length.
    std::function<void()> Recording(const std::string& name) {
        return [this, name] {
            record.Add(name);
            Delay(routineMs);
        };
    }

    // Built on UnavailableRoutines, so any entry not set here keeps its unavailable behaviour.
    RoutineTable RecordingRoutines() {
        RoutineTable t = UnavailableRoutines();
        // Records "主线+护送" when the fairy escort flag is set, otherwise "主线".
        t.mainQuest = [this](bool fairy) {
            record.Add(fairy ? "主线+护送" : "主线");
            Delay(routineMs);
        };
        t.escortRun = [this] {
            record.Add("护送");
            Delay(routineMs);
            // Returning false means this recorded escort never reports the day done, so the
            // dispatcher goes on to its next escort call.
            return false;
        };
        t.petParadise = Recording("宠物天堂");
        t.tradeRuns = Recording("跑商");
        t.allDailies = Recording("所有日常");
        t.dailyTreasure = Recording("每日珍品");
        t.dailyDemonHunt = Recording("每日屠魔");
        t.dailyStudy = Recording("每日进修");
        t.dailyLoop = Recording("每日循环");
        t.dailyGuild = Recording("每日公会");
        t.weeklyLoop = Recording("每周循环");
        t.dailyBounty = Recording("每日悬赏");
        // Dungeons are recorded as name, "x" and the run count, e.g. "初级材料x2".
        t.runDungeon = [this](const std::string& name, int runs) {
            record.Add(name + "x" + std::to_string(runs));
            Delay(routineMs);
        };
        t.autoShout = [] {};
        t.watchTimedEvents = [] {};
        return t;
    }

    // Ticks exactly these boxes of the run (all others, the loop box too, cleared).
    void TickOnly(const std::vector<std::string>& boxes) {
        // Clears every check box on the panel, then ticks the listed ones.
        for (const std::string& name : ControlNames())
            if (ControlStateOf(name).kind == ControlKind::CheckBox) SetTicked(name, false);
        for (const std::string& box : boxes) SetTicked(box, true);
    }
};

}  // namespace testing_support
