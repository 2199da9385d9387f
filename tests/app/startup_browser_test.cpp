/*
 * Checks BrowserCheck, which finds or launches the game browser and sets BrowserWindow and
 * BrowserEdition. Registry values name the install folders of an IE edition and a Chrome edition;
 * an edition with its executable present counts as installed. Per the cases table, an open window
 * of an installed edition is taken, Chrome first, otherwise an installed edition is launched,
 * Chrome first, with 500 ms for its window to appear; a found window is maximised, and the edition
 * is 0 for IE, 1 for Chrome and -1 for none. The fixture installs editions, opens their windows,
 * and with OpenOnLaunch makes each launch open the matching window.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "app/core/startup.h"
#include "app/startup_fixture.h"
#include "support/browser_windows.h"

using namespace testing_support;

namespace {

enum class Browser { None, Ie, Chrome };

struct BrowserCheckTest : StartupFixture {
    platform::WindowHandle ieWindow = 0;
    platform::WindowHandle chromeWindow = 0;

    // The registry names the install folder; the executables are files in it. On this side the
    // IE edition's relative name "TarnuBrowser\Tarnu.exe" is one file name with a backslash.
    std::string Install(Browser browser) {
        const bool ie = browser == Browser::Ie;
        const std::string installPath = folder + (ie ? "/ie/" : "/chrome/");
        std::filesystem::create_directories(installPath);
        sim::SetRegistryText(ie ? "SOFTWARE\\TarnuBrowser" : "SOFTWARE\\TarnuChrome", "InstallPath", installPath);
        // The executable is created as a file so the edition counts as installed; its path is
        // returned for comparing with the launch.
        const std::string executable = installPath + (ie ? "TarnuBrowser\\Tarnu.exe" : "TarnuChrome.exe");
        Touch(executable);
        return executable;
    }
    void Open(Browser browser) {
        if (browser == Browser::Ie) ieWindow = AddIeBrowser(desktop, {0, 0, 1200, 900}, {1000, 600}).frame();
        if (browser == Browser::Chrome) chromeWindow = AddChromeBrowser(desktop, {10, 10, 1200, 900}, {{1000, 600}}).frame;
    }
    // A launched browser opens its window at once.
    void OpenOnLaunch() {
        // A launch whose file name contains "TarnuChrome" opens a Chrome window; any other opens
        // an IE window.
        desktop.SetProcessRunner([this](const sim::SimDesktop::ProcessLaunch& launch) {
            Open(launch.file.find("TarnuChrome") != std::string::npos ? Browser::Chrome : Browser::Ie);
            return 0;
        });
    }
};

TEST_F(BrowserCheckTest, RunningInstalledBrowsersAreFoundChromeFirstOtherwiseTheInstalledOneIsLaunched) {
    struct Case {
        const char* name;
        bool ieInstalled, chromeInstalled;
        bool ieOpen, chromeOpen;
        // found names whose window BrowserWindow should hold, and edition the expected
        // BrowserEdition.
        Browser launched;  // None: nothing launched
        Browser found;
        int32_t edition;
    };
    const Case cases[] = {
        {"both open", true, true, true, true, Browser::None, Browser::Chrome, 1},
        {"only IE open", true, true, true, false, Browser::None, Browser::Ie, 0},
        {"only IE installed and open", true, false, true, false, Browser::None, Browser::Ie, 0},
        {"Chrome open, only IE installed", true, false, false, true, Browser::Ie, Browser::Ie, 0},
        {"neither open, both installed", true, true, false, false, Browser::Chrome, Browser::Chrome, 1},
        {"neither open, only IE installed", true, false, false, false, Browser::Ie, Browser::Ie, 0},
        {"neither open, only Chrome installed", false, true, false, false, Browser::Chrome, Browser::Chrome, 1},
        {"nothing installed, IE open", false, false, true, false, Browser::None, Browser::None, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no top-level windows: the first child is destroyed until none is
        // left.
        for (auto w = desktop.FirstChild(0); w; w = desktop.FirstChild(0)) desktop.DestroyWindow(w);
        sim::ResetDialogs();
        ieWindow = chromeWindow = 0;
        desktop.SetProcessRunner(nullptr);
        const std::string iePath = c.ieInstalled ? Install(Browser::Ie) : "";
        const std::string chromePath = c.chromeInstalled ? Install(Browser::Chrome) : "";
        if (c.ieOpen) Open(Browser::Ie);
        if (c.chromeOpen) Open(Browser::Chrome);
        OpenOnLaunch();
        // Launches accumulate over all cases, so each case counts only those after this point.
        const size_t launchesBefore = desktop.Launches().size();
        // A case that finds nothing must leave this at -1.
        BrowserEdition = -1;

        const int64_t start = platform::MonotonicMs();
        BrowserCheck();

        const auto launches = desktop.Launches();
        if (c.launched == Browser::None) {
            EXPECT_EQ(launches.size(), launchesBefore);
            // Without a launch the simulated clock must not move at all.
            EXPECT_EQ(platform::MonotonicMs(), start);
        } else {
            ASSERT_EQ(launches.size(), launchesBefore + 1);
            EXPECT_EQ(launches.back().file, c.launched == Browser::Ie ? iePath : chromePath);
            EXPECT_FALSE(launches.back().waited);
            // The launch is not waited for; the check spends exactly 500 ms for the window to
            // open.
            EXPECT_EQ(platform::MonotonicMs() - start, 500) << "the browser gets 500 ms to open its window";
        }
        const platform::WindowHandle expected = c.found == Browser::Ie ? ieWindow : c.found == Browser::Chrome ? chromeWindow : 0;
        EXPECT_EQ(BrowserWindow.load(), expected);
        EXPECT_EQ(BrowserEdition.load(), c.edition);
        if (expected != 0) {
            EXPECT_TRUE(desktop.Maximised(expected));
        }
        // The install folders go, so the next case has only the executables it lists.
        std::filesystem::remove_all(folder + "/ie");
        std::filesystem::remove_all(folder + "/chrome");
    }
}

// Chrome is launched without OpenOnLaunch, so no window appears: BrowserWindow stays 0 while the
// edition is still set to 1.
TEST_F(BrowserCheckTest, ALaunchedBrowserWhoseWindowDoesNotAppearLeavesNoWindow) {
    Install(Browser::Chrome);
    BrowserCheck();
    ASSERT_EQ(desktop.Launches().size(), 1u);
    EXPECT_EQ(BrowserWindow.load(), 0u);
    EXPECT_EQ(BrowserEdition.load(), 1);
}

// Without registry values the paths are the bare names, found in the current folder.
TEST_F(BrowserCheckTest, WithoutRegistryValuesTheBareNameInTheCurrentFolderCounts) {
    // The current folder belongs to the whole process, so it is put back before any check can stop
    // the test.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    Touch("TarnuChrome.exe");
    OpenOnLaunch();
    BrowserCheck();
    std::filesystem::current_path(previous);

    const auto launches = desktop.Launches();
    ASSERT_EQ(launches.size(), 1u);
    // With no registry value the launched file is the bare name, found in the current folder.
    EXPECT_EQ(launches[0].file, "TarnuChrome.exe");
    EXPECT_EQ(BrowserWindow.load(), chromeWindow);
    EXPECT_EQ(BrowserEdition.load(), 1);
}

TEST_F(BrowserCheckTest, ChromeWindowIsFoundByTitleAndClassOnly) {
    Install(Browser::Chrome);
    // Right title, wrong class; right class, wrong title: neither is the browser.
    desktop.AddWindow({0, "Chrome_WidgetWin_2", "Velmora - Tarnu游戏浏览器", {0, 0, 800, 600}});
    desktop.AddWindow({0, "Chrome_WidgetWin_1", "Velmora - Chrome", {0, 0, 800, 600}});
    const platform::WindowHandle real = desktop.AddWindow({0, "Chrome_WidgetWin_1", "x - TARNU游戏浏览器", {0, 0, 800, 600}});
    BrowserCheck();
    EXPECT_EQ(BrowserWindow.load(), real);
    // A window was found, so nothing is launched.
    EXPECT_TRUE(desktop.Launches().empty());
}

}  // namespace
