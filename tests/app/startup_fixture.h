// A simulated desktop with a fresh program folder, the dialog records cleared and the start-up
// globals back at their program-start values.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/core/startup.h"
#include "engine/activity_log.h"
#include "engine/game_globals.h"
#include "gamewindow/settings_globals.h"
#include "gamewindow/window_globals.h"
#include "platform/sim/dialogs.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/virtual_clock.h"

namespace testing_support {

struct StartupFixture : ::testing::Test {
    static constexpr int EndWaitMs = 5000;
    sim::SimDesktop desktop;
    sim::DesktopScope scope{desktop};
    std::string folder;

    void SetUp() override {
        ResetActivityLog();
        sim::ResetDialogs();
        sim::SetLocalTime({2026, 12, 12, 6, 9, 5, 0});
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = (std::filesystem::temp_directory_path() /
                  ("quillet-start-" + std::string(test->test_suite_name()) + "-" + test->name()))
                     .string();
        for (char& c : folder)
            if (c == '\\') c = '-';
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder + "/program");
        sim::SetProgramFolder(folder + "/program");
        sim::SetAppDataFolder(folder);
        ResetGlobals();
    }
    void TearDown() override {
        // What closing the program does: nothing start-up began may outlive this desktop.
        EXPECT_TRUE(EndLifelongWorkers(EndWaitMs)) << "a worker of the start-up is still running";
        ResetGlobals();
        ResetActivityLog();
        sim::ResetDialogs();
        std::filesystem::remove_all(folder);
    }
    static void ResetGlobals() {
        BrowserWindow = 0;
        BrowserEdition = 0;
        ControlWindow = 0;
        SplashWindow = 0;
        GameWindow = 0;
        OsVariant = 0;
    }

    // An empty file at the path (the sim only asks whether it exists).
    static void Touch(const std::string& path) { std::ofstream(path, std::ios::binary) << "MZ"; }
};

}  // namespace testing_support
