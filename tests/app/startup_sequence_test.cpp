/*
 * Drives StartupSequence on the simulated desktop and checks what follows from it: where the
 * control window lands, which globals it sets, which programs it launches and waits for, which
 * dialogs it shows and when the program ends. StartupSequenceTest shows a splash window before
 * each test. It passes a factory that makes the control window and records the time, so a test can
 * compare that time with the launches. Several tests loop over cases within one fixture, so each
 * case first resets the dialog records, the program folder and the windows the previous case left
 * behind. The searches for the game window run on their own threads, so tests poll GameWindow or
 * sleep before they check the title the search restores.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/core/control_panel.h"
#include "app/core/control_table.h"
#include "app/core/startup.h"
#include "app/core/startup_config.h"
#include "app/startup_fixture.h"
#include "engine/templates.h"
#include "gamewindow/window_search.h"
#include "run/controls.h"
#include "support/browser_windows.h"

using namespace testing_support;

namespace {

// The exact question shown when no browser window is found; every case of the no-browser test
// compares the message box with it.
const std::string MissingText = "此辅助必须使用Tarnu浏览器才能正常使用，立即前去下载浏览器并使用吗？";

// controlWindow stays 0 until the factory runs, which is how a test tells whether start-up got
// that far.
struct StartupSequenceTest : StartupFixture {
    platform::WindowHandle controlWindow = 0;
    int64_t controlCreatedAt = -1;

    void SetUp() override {
        StartupFixture::SetUp();
        // The splash has to exist before start-up runs, because start-up hides it on failure and
        // leaves it to a later geometry watch on success.
        SplashWindow = desktop.AddWindow({0, "QuilletSplash", SplashTitle, {50, 50, 129, 145}});
    }

    // Writes the install path into the simulated registry and creates the executable under it, so
    // the browser check finds a browser to launch; returns the path that launch is expected to
    // use.
    std::string InstallIe() {
        sim::SetRegistryText("SOFTWARE\\TarnuBrowser", "InstallPath", folder + "/");
        const std::string path = folder + "/TarnuBrowser\\Tarnu.exe";
        Touch(path);
        return path;
    }
    // What the Windows program does: make the window (its creation event follows).
    platform::WindowHandle CreateControlWindow() {
        // Uses ControlWindowTitle, to which the game-window search later appends the OS suffix.
        controlWindow = desktop.AddWindow({0, "QuilletControl", ControlWindowTitle, {300, 300, 555, 389}});
        // Lets the timing test measure how long after the start of Run the window was made.
        controlCreatedAt = platform::MonotonicMs();
        return controlWindow;
    }
    // Runs the whole start-up on the calling thread; it returns once the control window exists or
    // the program has been ended.
    void Run() {
        StartupSequence([this] { return CreateControlWindow(); });
    }
};

TEST_F(StartupSequenceTest, WithTheBrowserOpenTheControlWindowComesUpWithItsWorkersAndHotKey) {
    InstallIe();
    IeBrowser browser = AddIeBrowser(desktop, {0, 0, 1200, 900}, {1000, 600});
    desktop.SetOsVersion({6, 1});
    // Set to Threshold first, so the check below proves that start-up without restored settings
    // switches it to Rings.
    RewardUpgradeMode = RewardUpgrade::Threshold;
    Run();

    ASSERT_NE(controlWindow, 0u);
    EXPECT_EQ(ControlWindow.load(), controlWindow);
    EXPECT_EQ(BrowserWindow.load(), browser.frame());
    EXPECT_EQ(BrowserEdition.load(), 0);
    EXPECT_TRUE(desktop.Maximised(browser.frame()));
    Rect placed;
    ASSERT_TRUE(desktop.ScreenRect(controlWindow, placed));
    // The first two values move from 300, 300 to 5, 125, while the last two keep the values the
    // window was created with.
    EXPECT_EQ(placed, (Rect{5, 125, 555, 389})) << "the browser is not measured yet";
    EXPECT_EQ(RewardUpgradeMode.load(), RewardUpgrade::Rings);
    // OS 6.1 gives variant 1 and, once the search has run, the "-Win7" title suffix checked below.
    EXPECT_EQ(OsVariant.load(), 1);
    const auto hotKeys = desktop.HotKeys();
    // Exactly one hot key is registered, on the control window and with no modifiers.
    ASSERT_EQ(hotKeys.size(), 1u);
    EXPECT_EQ(hotKeys[0].window, controlWindow);
    EXPECT_EQ(hotKeys[0].modifiers, 0u);
    EXPECT_EQ(hotKeys[0].virtualKey, 0x79u);
    EXPECT_TRUE(desktop.Visible(SplashWindow.load())) << "the geometry watch hides the splash later";

    // The search finds the game and puts back the title it saved: the suffix must be in it.
    for (int i = 0; i < 20 && GameWindow.load() == 0; ++i) platform::SleepMs(100);
    // The loop above waits up to 20 × 100 ms for the search thread, which must settle on the
    // plugin child rather than the browser frame.
    EXPECT_EQ(GameWindow.load(), browser.plugin());
    // Gives the search time to restore the title it saved; the restored title then carries the
    // suffix.
    platform::SleepMs(300);
    EXPECT_EQ(desktop.Title(controlWindow), std::string(ControlWindowTitle) + "-Win7");
    // Template loading runs on a worker; waiting for it here keeps it from outliving the test.
    WaitForTemplates();
    EXPECT_TRUE(TemplatesReady());
    EXPECT_TRUE(sim::Dialogs().messageBoxes.empty());
    // ProgramEnds counts requests to end the program, so zero means start-up went through.
    EXPECT_EQ(desktop.ProgramEnds(), 0);
}

TEST_F(StartupSequenceTest, TheUpdaterIsWaitedForBeforeTheBrowserCheckAndSkippedWhenAbsent) {
    // Two passes in one fixture: with the updater file present it is launched and waited for
    // before the browser check; without it only the browser is launched.
    for (bool updaterThere : {true, false}) {
        SCOPED_TRACE(updaterThere ? "updater there" : "no updater");
        const std::string updater = folder + "/program/LiveUpdate.exe";
        // Removed first, so a file left by the previous pass does not count.
        std::filesystem::remove(updater);
        if (updaterThere) Touch(updater);
        const std::string browser = InstallIe();
        // The updater runs 4 s; the browser opens when launched.
        desktop.SetProcessRunner([this](const sim::SimDesktop::ProcessLaunch& launch) {
            // The runner returns how long the launched process runs: 4000 ms for the updater,
            // while a browser launch adds the browser windows and returns 0.
            if (launch.file.find("LiveUpdate") != std::string::npos) return 4000;
            AddIeBrowser(desktop, {0, 0, 1200, 900}, {1000, 600});
            return 0;
        });
        const size_t before = desktop.Launches().size();
        const int64_t start = platform::MonotonicMs();
        Run();

        auto launches = desktop.Launches();
        // Launches pile up on the desktop across passes; dropping the earlier ones leaves only
        // this pass's.
        launches.erase(launches.begin(), launches.begin() + long(before));
        ASSERT_EQ(launches.size(), updaterThere ? 2u : 1u);
        if (updaterThere) {
            EXPECT_EQ(launches[0].file, updater);
            EXPECT_TRUE(launches[0].waited);
            // Compared exactly: the browser is launched 4000 ms after the start, the updater's
            // whole run time, which proves the wait.
            EXPECT_EQ(launches[1].timeMs - start, 4000) << "the browser check waits for the updater";
        }
        EXPECT_EQ(launches.back().file, browser);
        EXPECT_FALSE(launches.back().waited);
        // The window is made 500 ms after the browser check: at 4500 ms with the updater and at
        // 500 ms without it.
        EXPECT_EQ(controlCreatedAt - start, (updaterThere ? 4000 : 0) + 500);
        ASSERT_NE(controlWindow, 0u);
        // Lets the search find the game and restore the title before the pass is torn down.
        for (int i = 0; i < 20 && GameWindow.load() == 0; ++i) platform::SleepMs(100);
        platform::SleepMs(300);
        // Removes the control window and the browser frame, so the second pass starts with no
        // browser window and has to launch one again; the walk stops at the first frame it finds.
        desktop.DestroyWindow(controlWindow);
        for (auto w = desktop.FirstChild(0); w; w = desktop.NextSibling(w))
            if (desktop.ClassName(w) == "_New_Tarnu") {
                desktop.DestroyWindow(w);
                break;
            }
        // Reset so that the next pass's checks see only what its own Run does.
        controlWindow = 0;
        GameWindow = 0;
    }
    // Waits for the template loading that either pass started.
    WaitForTemplates();
}

TEST_F(StartupSequenceTest, WithoutABrowserThePlayerIsAskedOnceAndTheProgramEnds) {
    struct Case {
        const char* name;
        bool installed;  // installed, but its window never appears
        int answer;
        bool searchOpened;
    };
    // OK opens the search page and Cancel opens nothing; an installed browser whose window never
    // appears counts as no browser. Each case ends the program exactly once and makes no control
    // window.
    for (const Case& c : {Case{"nothing installed, OK", false, platform::MessageResultOk, true},
                          Case{"nothing installed, Cancel", false, platform::MessageResultCancel, false},
                          Case{"installed, no window, Cancel", true, platform::MessageResultCancel, false}}) {
        SCOPED_TRACE(c.name);
        sim::ResetDialogs();
        // Set again after the dialog records are reset, in the same order SetUp uses.
        sim::SetProgramFolder(folder + "/program");
        if (c.installed) InstallIe();
        // Shown again because the previous case hid it; the check below then proves this case hid
        // it too.
        desktop.SetVisible(SplashWindow.load(), true);
        const int endsBefore = desktop.ProgramEnds();
        // Queued before Run, since the message box takes its answer from this queue when start-up
        // asks.
        sim::QueueMessageBoxAnswer(c.answer);
        Run();

        const sim::DialogRecords records = sim::Dialogs();
        ASSERT_EQ(records.messageBoxes.size(), 1u);
        EXPECT_EQ(records.messageBoxes[0].caption, "Tarnu提示您");
        EXPECT_EQ(records.messageBoxes[0].text, MissingText);
        EXPECT_EQ(records.messageBoxes[0].buttons, platform::MessageButtons::OkCancel);
        // On this path the splash is hidden because no control window follows it.
        EXPECT_FALSE(desktop.Visible(SplashWindow.load()));
        if (c.searchOpened) {
            ASSERT_EQ(records.shellOpens.size(), 1u);
            // Taken from BrowserSearchPageAddress, so the expected address follows any configured
            // search page.
            EXPECT_EQ(records.shellOpens[0].file, BrowserSearchPageAddress());
        } else {
            EXPECT_TRUE(records.shellOpens.empty());
        }
        EXPECT_EQ(desktop.ProgramEnds(), endsBefore + 1);
        EXPECT_EQ(controlWindow, 0u) << "no control window without a browser";
    }
}

// A restart with "记忆配置": the panel shows what the settings file holds, and the window's
// creation must not undo it. The threshold mode is the one in use; a docked window stays docked.
TEST_F(StartupSequenceTest, RestoredThresholdModeIsUsedAndADockedWindowComesBackDocked) {
    InstallIe();
    IeBrowser browser = AddIeBrowser(desktop, {0, 0, 1200, 900}, {1000, 600});
    // The settings file in the program folder ticks 单选框1, clears 单选框_每日循环提升 and sets 选择框_靠边; these
    // names must match what CreateControlPanel reads.
    std::ofstream(folder + "/program/Tarnu_kqpdn.ini", std::ios::binary)
        << "[Quillet]\r\n单选框1=1\r\n单选框_每日循环提升=0\r\n选择框_靠边=1\r\n";
    // The panel is made before Run, so start-up sees the restored choices instead of the defaults.
    CreateControlPanel();
    Run();
    EXPECT_TRUE(IsTicked("单选框1"));
    // Threshold survives here, unlike the first test, where start-up without restored settings
    // chose Rings.
    EXPECT_EQ(RewardUpgradeMode.load(), RewardUpgrade::Threshold);
    Rect placed;
    ASSERT_TRUE(desktop.ScreenRect(controlWindow, placed));
    // Docked: the same top-left as the undocked case, but the last two values become 80, 60.
    EXPECT_EQ(placed, (Rect{5, 125, 80, 60})) << "docked, where the window opens";
    // Removes the panel's controls so they do not carry over into other tests.
    ClearControls();
}

// A thread or the control window that cannot be made: the start-up's message, then the end,
// never an exception out of the start-up (nor a splash window left with nothing behind it).
TEST_F(StartupSequenceTest, AWorkerOrTheWindowThatCannotBeMadeEndsTheProgramWithItsMessage) {
    struct Case {
        const char* what;
        int skippedStarts;  // thread starts that succeed first: the update check, the templates
        bool windowMade;
    };
    // One browser serves every case and is destroyed after the loop.
    IeBrowser browser = AddIeBrowser(desktop, {0, 0, 1200, 900}, {1000, 600});
    // The cases fail the second thread start (the template worker) or the third (the game-window
    // search), or let the factory return 0 while no thread start fails.
    for (const Case& c : {Case{"template worker", 1, true}, Case{"game-window search", 2, true},
                          Case{"control window", 0, false}}) {
        SCOPED_TRACE(c.what);
        sim::ResetDialogs();
        sim::SetProgramFolder(folder + "/program");
        InstallIe();
        desktop.SetVisible(SplashWindow.load(), true);
        const int endsBefore = desktop.ProgramEnds();
        // Fails one thread start after c.skippedStarts successful ones; the window case fails
        // nothing here, and its factory returns 0 instead.
        if (c.windowMade) desktop.FailThreadStarts(1, c.skippedStarts);
        // A factory result of 0 is what start-up treats as a window that could not be made.
        EXPECT_NO_THROW(StartupSequence([&] { return c.windowMade ? CreateControlWindow() : 0; }));
        // Turned off straight away, so the next case and TearDown's worker shutdown can start
        // threads normally.
        desktop.FailThreadStarts(0);

        const sim::DialogRecords records = sim::Dialogs();
        ASSERT_EQ(records.messageBoxes.size(), 1u);
        EXPECT_EQ(records.messageBoxes[0].text, "非常抱歉,初始化失败(非常罕见的...)请重新启动...");
        EXPECT_EQ(records.messageBoxes[0].buttons, platform::MessageButtons::Ok);
        EXPECT_EQ(desktop.ProgramEnds(), endsBefore + 1);
        EXPECT_FALSE(desktop.Visible(SplashWindow.load()));
        // No hot key is left registered, whichever step failed.
        EXPECT_TRUE(desktop.HotKeys().empty());
        // In the thread cases the window was made before the failure; it is destroyed so the next
        // case starts without it.
        if (controlWindow != 0) desktop.DestroyWindow(controlWindow);
        controlWindow = 0;
    }
    desktop.DestroyWindow(browser.frame());
}

// Closing the window while the game never came: the searches (start-up's and one more from the
// button) end and put the title back, so nothing goes on searching while the program is taken down.
TEST_F(StartupSequenceTest, ClosingTheControlWindowEndsTheSearchesForAGameThatNeverCame) {
    InstallIe();
    // The trailing 6 keeps the page away from the game, so no plugin window exists and every
    // search keeps trying.
    IeBrowser browser = AddIeBrowser(desktop, {0, 0, 1200, 900}, {1000, 600}, 6);  // page not at the game
    desktop.SetOsVersion({6, 1});
    CreateControlPanel();
    Run();
    ASSERT_NE(controlWindow, 0u);
    // 450 ms lets the start-up search begin before the button starts a second one.
    platform::SleepMs(450);
    按钮_重新获取游戏窗口_Click();
    platform::SleepMs(1000);
    const std::string resting = std::string(ControlWindowTitle) + "-Win7";
    // rfind at position 0 tests that the title starts with the searching suffix.
    EXPECT_EQ(desktop.Title(controlWindow).rfind(resting + "-正在寻找游戏", 0), 0u) << "searching";

    const int64_t closedAt = platform::MonotonicMs();
    // Closing has to stop both searches and restore the title before it returns.
    ControlWindowCloseRequest();
    EXPECT_LE(platform::MonotonicMs() - closedAt, 200) << "a search ends within its wait between attempts";
    EXPECT_EQ(desktop.Title(controlWindow), resting);
    // The plugin appears only after the close, under the last window of the browser's chain; a
    // search still running would find it and set GameWindow.
    const platform::WindowHandle plugin =
        desktop.AddWindow({browser.chain.back(), "MacromediaFlashPlayerActiveX", "", {0, 0, 1000, 600}});
    platform::SleepMs(1000);
    EXPECT_EQ(GameWindow.load(), 0u) << "no search is left to find the game";
    EXPECT_EQ(desktop.Title(controlWindow), resting);

    // The next start of the program searches as usual.
    platform::Thread search = StartGameWindowSearch();
    search.Join();
    EXPECT_EQ(GameWindow.load(), plugin);
    EXPECT_EQ(desktop.Title(controlWindow), resting);
    ClearControls();
}

// The default address holds the encoded search term; an [Update] BrowserSearchPage value in
// QuilletUpdate.ini replaces it, without the blanks around '='.
TEST_F(StartupSequenceTest, TheSearchPageIsConfigurationAndItsDefaultSearchesForTheBrowser) {
    EXPECT_NE(BrowserSearchPageAddress().find("Tarnu%E6%B8%B8%E6%88%8F%E6%B5%8F%E8%A7%88%E5%99%A8"), std::string::npos);
    std::ofstream(folder + "/program/QuilletUpdate.ini") << "[Update]\r\nBrowserSearchPage = https://search.example.org/?q=Tarnu\r\n";
    EXPECT_EQ(BrowserSearchPageAddress(), "https://search.example.org/?q=Tarnu");
}

TEST_F(StartupSequenceTest, WindowsVersionGivesTheTitleSuffixAndOsVariant) {
    struct Case {
        platform::OsVersionNumber version;
        const char* suffix;
        int32_t variant;
    };
    // Major 5 gives "-Xp" and variant 0; major 6 and above give "-Win7" and 1, whatever the minor.
    for (const Case& c : {Case{{5, 1}, "-Xp", 0}, Case{{5, 2}, "-Xp", 0}, Case{{6, 0}, "-Win7", 1}, Case{{6, 1}, "-Win7", 1},
                          Case{{10, 0}, "-Win7", 1}}) {
        SCOPED_TRACE(std::to_string(c.version.major) + "." + std::to_string(c.version.minor));
        desktop.SetOsVersion(c.version);
        // Starts at the other value, so each case proves that OsVariantStep writes the variant and
        // did not find it already set.
        OsVariant = 1 - c.variant;
        EXPECT_EQ(OsVariantStep(), c.suffix);
        EXPECT_EQ(OsVariant.load(), c.variant);
    }
}

}  // namespace
