// Addresses the start-up sequence, the update check and the support tab use. Each is
// configuration: the default here, or its key in "QuilletUpdate.ini" next to the program (section
// "[Update]", and "[Support]" for the support page). The update server and the support page have
// no default: without an update server no check is made, without a support page the support tab
// says so.
#pragma once

#include <string>

constexpr const char* StartupConfigFileName = "QuilletUpdate.ini";
constexpr const char* StartupConfigSection = "Update";
// Larger files are no configuration of ours.
constexpr long long StartupConfigFileLimit = 64 * 1024;

// The update server's address, e.g. "https://update.example.com"; empty: no update check.
std::string UpdateServerAddress();
// The distributor's download-centre page, offered to players of the Chrome-engine browser.
std::string DownloadCentreAddress();
// The web search for "Tarnu游戏浏览器" offered when no game browser is installed.
std::string BrowserSearchPageAddress();
// The distributor's support page shown in the support tab ("Page" in section "[Support]").
std::string SupportPageAddress();
