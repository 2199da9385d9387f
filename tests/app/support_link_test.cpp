/*
 * Tests how support links are opened through the browser executable: which addresses are accepted,
 * how the executable path is chosen from the registry and the program arguments, and what the
 * support view opens once the panel is built from the configuration file. PanelFixture is used
 * under the name SupportLink, and each test reads the shell-open records that the simulated
 * dialogs keep.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/core/startup_config.h"
#include "app/core/support_link.h"
#include "gamewindow/window_globals.h"
#include "run/run_fixture.h"

using testing_support::PanelFixture;

namespace {
using SupportLink = PanelFixture;
}

// Accepted: an http or https scheme in any case, followed by a host, with no quote and no space
// anywhere, since the address is passed as one quoted argument.
TEST_F(SupportLink, OnlyHttpAddressesAreOpenedAsOneQuotedArgument) {
    struct Case {
        const char* address;
        bool opened;
    };
    const Case cases[] = {
        {"https://quillet.example.com/support?a=1&b=2", true},
        {"HTTP://example.com", true},
        {"ftp://example.com/file", false},
        {"javascript:alert(1)", false},
        {"file:///C:/Windows/system32/calc.exe", false},
        {"https://example.com\" -new-window \"C:\\x.exe", false},
        {"https://example.com /x", false},
        {"https://", false},
        {"", false},
    };
    sim::SetRegistryText("SOFTWARE\\TarnuBrowser", "InstallPath", "C:\\Tarnu\\");
    BrowserWindow = 0x4242;
    for (const Case& c : cases) {
        sim::ResetDialogs();
        // Set again after each reset, like the paths the fixtures restore after resetting the
        // dialogs.
        sim::SetRegistryText("SOFTWARE\\TarnuBrowser", "InstallPath", "C:\\Tarnu\\");
        EXPECT_EQ(OpenSupportLink(c.address), c.opened) << c.address;
        const auto opens = sim::Dialogs().shellOpens;
        ASSERT_EQ(opens.size(), c.opened ? 1u : 0u) << c.address;
        if (!c.opened) continue;
        // The install path from the registry with the executable's relative path appended.
        EXPECT_EQ(opens[0].file, "C:\\Tarnu\\TarnuBrowser\\Tarnu.exe");
        EXPECT_EQ(opens[0].parameters, std::string("\"") + c.address + "\"");
        // The owner is whatever BrowserWindow holds, here the 0x4242 set above, which is cleared
        // after the loop so other tests do not see it.
        EXPECT_EQ(opens[0].owner, platform::WindowHandle(0x4242));
    }
    BrowserWindow = 0;
}

// Only the exact argument list {"/chrome"}, matched with case, takes the executable from the
// second registry key; any other list falls back to the relative path, left bare because this test
// writes no install path for the first key.
TEST_F(SupportLink, ChromeArgumentAloneChoosesTheChromeEdition) {
    sim::SetRegistryText("SOFTWARE\\TarnuChrome", "InstallPath", "D:\\TC\\");
    struct Case {
        std::vector<std::string> arguments;
        const char* executable;
    };
    const Case cases[] = {
        {{"/chrome"}, "D:\\TC\\TarnuChrome.exe"},
        {{}, "TarnuBrowser\\Tarnu.exe"},  // no registry value: the bare name
        {{"/chrome", "x"}, "TarnuBrowser\\Tarnu.exe"},
        {{"/CHROME"}, "TarnuBrowser\\Tarnu.exe"},
    };
    for (const Case& c : cases) {
        sim::SetProgramArguments(c.arguments);
        EXPECT_EQ(LinkBrowserExecutable(), c.executable);
    }
}

// The support page is configuration with no default: the view holds the configured address,
// and without one there is nothing to open.
TEST_F(SupportLink, ClickingTheSupportViewOpensTheConfiguredAddress) {
    // With nothing configured the view is empty, and a click opens nothing.
    EXPECT_EQ(ControlText("超文本浏览框_技术支持"), "");
    ClickControl("超文本浏览框_技术支持");
    EXPECT_TRUE(sim::Dialogs().shellOpens.empty());

    // A [Support] Page value in the configuration file; the blanks around '=' are not kept.
    std::ofstream(folder + "/program/" + StartupConfigFileName, std::ios::binary)
        << "[Update]\r\nUpdateServer=\r\n[Support]\r\nPage = https://support.example.org/velmora\r\n";
    // The panel is rebuilt so the view reads the new file.
    ClearControls();
    CreateControlPanel();
    EXPECT_EQ(ControlText("超文本浏览框_技术支持"), "https://support.example.org/velmora");
    ClickControl("超文本浏览框_技术支持");
    const auto opens = sim::Dialogs().shellOpens;
    ASSERT_EQ(opens.size(), 1u);
    // The configured address goes out as one quoted argument, like any support link.
    EXPECT_EQ(opens[0].parameters, "\"https://support.example.org/velmora\"");
}
