// Several copies of the program at once, one per game browser: numbers, files, the hot key and
// start-up of a copy after the first. Copies are simulated processes of the desktop.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/core/control_table.h"
#include "app/core/instance.h"
#include "app/core/log_file.h"
#include "app/core/settings_file.h"
#include "app/core/startup.h"
#include "app/startup_fixture.h"
#include "engine/recognition_pictures.h"
#include "gamewindow/background.h"
#include "gamewindow/window_search.h"
#include "run/controls.h"
#include "run/run_fixture.h"
#include "support/browser_windows.h"

using namespace testing_support;

namespace {

std::string NameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

struct CopyFilesTest : PanelFixture {
    void TearDown() override {
        InstanceNumber = 1;
        PanelFixture::TearDown();
    }
    // This copy ends (its settings saved) and the given process starts the program.
    void CloseAndStartAs(uint64_t process) {
        ControlWindowCloseRequest();
        desktop.SetCurrentProcess(process);
        TakeInstanceNumber();
        ResetActivityLog();
        ClearControls();
        CreateControlPanel();
    }
};

}  // namespace

TEST_F(CopyFilesTest, TheFirstCopyKeepsItsFileNamesAndEachOtherCopyKeepsItsOwnBesideThem) {
    EXPECT_EQ(TakeInstanceNumber(), 1);
    CloseAndStartAs(1);  // the panel of a first copy, as start-up builds it
    struct Names {
        std::string settings, log, pictures;
    };
    auto names = [] { return Names{NameOf(SettingsFile()), NameOf(LogFilePath()), NameOf(RecognitionPictureFolder())}; };
    const Names first = names();
    EXPECT_EQ(first.settings, "Tarnu_kqpdn.ini");
    EXPECT_EQ(first.log, "quillet_log.txt");
    EXPECT_EQ(first.pictures, "识别截图");
    ClickControl("选择框_情深深组");
    EditControlText("编辑框_副死次", "7");

    // A second copy while the first runs: its own files beside the first one's, defaults at first.
    CloseAndStartAs(2);
    EXPECT_EQ(InstanceNumber.load(), 2);
    const Names second = names();
    EXPECT_EQ(second.settings, "Tarnu_kqpdn_2.ini");
    EXPECT_EQ(second.log, "quillet_log_2.txt");
    EXPECT_EQ(second.pictures, "识别截图_2");
    EXPECT_EQ(std::filesystem::path(LogFilePath()).parent_path(), std::filesystem::path(folder + "/program"));
    EXPECT_FALSE(IsTicked("选择框_情深深组"));
    EXPECT_EQ(ControlText("编辑框_副死次"), "3");
    ClickControl("选择框_每日进修");
    AppendLog("第二个辅助的日志");

    // Each copy gets its settings back after a restart. The first copy's process is killed: its
    // number is free again and the next copy started takes it, with its files.
    CloseAndStartAs(2);
    EXPECT_TRUE(IsTicked("选择框_每日进修"));
    EXPECT_FALSE(IsTicked("选择框_情深深组"));
    desktop.EndProcess(1);
    desktop.SetCurrentProcess(3);
    EXPECT_EQ(TakeInstanceNumber(), 1);
    ResetActivityLog();
    ClearControls();
    CreateControlPanel();
    EXPECT_EQ(NameOf(SettingsFile()), "Tarnu_kqpdn.ini");
    EXPECT_TRUE(IsTicked("选择框_情深深组"));
    EXPECT_EQ(ControlText("编辑框_副死次"), "7");
    EXPECT_FALSE(IsTicked("选择框_每日进修"));

    std::ifstream secondLog(folder + "/program/quillet_log_2.txt", std::ios::binary);
    const std::string secondText(std::istreambuf_iterator<char>(secondLog), {});
    EXPECT_NE(secondText.find("第二个辅助的日志"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder + "/program/quillet_log.txt") &&
                 [&] {
                     std::ifstream firstLog(folder + "/program/quillet_log.txt", std::ios::binary);
                     return std::string(std::istreambuf_iterator<char>(firstLog), {}).find("第二个辅助的日志") !=
                            std::string::npos;
                 }());
}

namespace {

struct SecondCopyStartupTest : StartupFixture {
    platform::WindowHandle controlWindow = 0;

    void SetUp() override {
        StartupFixture::SetUp();
        SplashWindow = desktop.AddWindow({0, "QuilletSplash", SplashTitle, {50, 50, 129, 145}});
        sim::SetRegistryText("SOFTWARE\\TarnuBrowser", "InstallPath", folder + "/");
        Touch(folder + "/TarnuBrowser\\Tarnu.exe");
        desktop.SetOsVersion({6, 1});
    }
    void TearDown() override {
        按钮_后台 = 0;
        选择框_后台浏览器 = false;
        InstanceNumber = 1;
        HoldsBackgroundHotKey = true;
        StartupFixture::TearDown();
    }
    void Run() {
        StartupSequence([this] {
            controlWindow = desktop.AddWindow({0, "QuilletControl", ControlWindowTitle, {300, 300, 555, 389}});
            return controlWindow;
        });
    }
};

}  // namespace

TEST_F(SecondCopyStartupTest, ASecondCopyNumbersItselfTakesTheOtherGameAndLeavesTheFirstCopysBrowserAlone) {
    IeBrowser first = AddIeBrowser(desktop, {0, 0, 1200, 900}, {1000, 600});
    IeBrowser second = AddIeBrowser(desktop, {600, 100, 1200, 900}, {1000, 620});
    // The first copy runs: its number, its game and F10 are taken.
    desktop.SetCurrentProcess(1);
    EXPECT_EQ(TakeInstanceNumber(), 1);
    ASSERT_TRUE(platform::TakeClaim(GameWindowClaimName(first.plugin())));
    const platform::WindowHandle firstControl = desktop.AddWindow({0, "QuilletControl", "first", {0, 0, 555, 389}});
    ASSERT_TRUE(platform::RegisterHotKey(firstControl, BackgroundHotKeyId, 0, BackgroundHotKey));

    desktop.SetCurrentProcess(2);
    Run();
    EXPECT_EQ(InstanceNumber.load(), 2);
    for (int i = 0; i < 20 && GameWindow.load() == 0; ++i) platform::SleepMs(100);
    EXPECT_EQ(GameWindow.load(), second.plugin());
    EXPECT_EQ(BrowserWindow.load(), second.frame());
    platform::SleepMs(300);
    EXPECT_EQ(desktop.Title(controlWindow), std::string(ControlWindowTitle) + "-Win7-2号");
    EXPECT_TRUE(desktop.Launches().empty()) << "a game browser runs already";
    EXPECT_FALSE(desktop.Maximised(first.frame())) << "the first copy's browser may be in the background";

    // F10 stays with the first copy: said once; the button and the tray icon still toggle.
    EXPECT_FALSE(HoldsBackgroundHotKey.load());
    int hotKeyLines = 0;
    for (const std::string& line : ActivityLogLines()) hotKeyLines += line.find("F10已被另一个辅助占用") != std::string::npos;
    EXPECT_EQ(hotKeyLines, 1);
    ASSERT_EQ(desktop.HotKeys().size(), 1u);
    EXPECT_EQ(desktop.HotKeys()[0].window, firstControl);

    // Background mode moves this copy's browser only, and the tray tip names the copy.
    按钮_后台 = desktop.AddWindow({controlWindow, "Button", "后台/F10", {0, 0, 80, 20}});
    选择框_后台浏览器 = true;
    Rect firstBefore, secondAfter, firstAfter;
    ASSERT_TRUE(desktop.ScreenRect(first.frame(), firstBefore));
    ToggleBackground();
    ASSERT_TRUE(desktop.ScreenRect(first.frame(), firstAfter));
    ASSERT_TRUE(desktop.ScreenRect(second.frame(), secondAfter));
    EXPECT_EQ(firstAfter, firstBefore);
    EXPECT_EQ(secondAfter.x, desktop.displayWidth());
    sim::SimDesktop::TrayIcon tray;
    ASSERT_TRUE(desktop.FindTrayIcon(controlWindow, tray));
    EXPECT_EQ(tray.tip, "Velmora辅助2号正在后台运行(点击图标再次呼出)");
    ToggleBackground();
}
